// What --lang (and the page's ?lang= and browser languages) may say: a system-language name
// such as "Japanese", or a BCP 47 language tag such as "ja-JP", "zh-Hant-TW" or "en-GB".
#pragma once

#include <string>
#include <string_view>

namespace app {

// The system-language name for a --lang value. A tag gives the name of its language and
// region ("zh-TW" and "zh-Hant" give "ChineseTraditional", "zh-SG" "ChineseSimplified", "ja-JP"
// "Japanese"), whatever the letters' case; anything else (a name, a tag of no language the
// game knows) is kept as given, and the game then reads it as it reads any name.
std::string languageOfArgument(std::string_view value);

}  // namespace app
