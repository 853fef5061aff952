// What a screen reader says, put together from the text table: texts with their values filled
// in, durations, letters and cell places, and the breaks between sentences and list items.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/texts/text_table.h"

namespace app::spoken {

// Text `id` in language code `lan` with {1}, {2}, ... replaced by `values` in order.
std::string filled(texts::TextId id, int lan, std::initializer_list<std::string_view> values);
// `pattern` with {1}, {2}, ... replaced by `values` in order; other braces are kept.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The letter of `level` ("A" for 1 ... "G" for 7; "?" outside them).
std::string letter(int level);
// "14 minutes 59 seconds", "1 minute", "45 seconds" (whole seconds, more than 0).
std::string duration(int seconds, int lan);
// A text as it is heard: mark-up taken out, line breaks as spaces, ends trimmed.
std::string plain(std::string_view text);

// `parts` as one announcement: sentences joined with the language's sentence break (or its
// list break), empty parts left out.
std::string sentences(const std::vector<std::string>& parts, int lan);
std::string list(const std::vector<std::string>& parts, int lan);

}  // namespace app::spoken
