#include "app/session/language_tag.h"

#include <cctype>
#include <vector>

#include "engine/platform/device.h"

namespace app {
namespace {

bool allLetters(std::string_view text) {
    for (const char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool allAlphanumeric(std::string_view text) {
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The subtags of a tag split at '-' or '_'; empty when `value` is not shaped as a tag (a
// primary subtag of two or three letters, then subtags of one to eight letters or digits).
std::vector<std::string> subtagsOf(std::string_view value) {
    std::vector<std::string> subtags(1);
    for (const char c : value) {
        if (c == '-' || c == '_') {
            subtags.emplace_back();
        } else {
            subtags.back() += c;
        }
    }
    const std::string& primary = subtags.front();
    if (primary.size() < 2 || primary.size() > 3 || !allLetters(primary)) return {};
    for (const std::string& subtag : subtags) {
        if (subtag.empty() || subtag.size() > 8 || !allAlphanumeric(subtag)) return {};
    }
    return subtags;
}

// A subtag in the case BCP 47 writes it: the language in lower case, a script ("Hant") in
// title case, a region ("TW") in upper case.
std::string casedSubtag(std::string subtag, bool primary) {
    const bool region = !primary && subtag.size() == 2;
    const bool script = !primary && subtag.size() == 4 && allLetters(subtag);
    for (std::size_t i = 0; i < subtag.size(); ++i) {
        const auto c = static_cast<unsigned char>(subtag[i]);
        const bool upper = region || (script && i == 0);
        subtag[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return subtag;
}

}  // namespace

std::string languageOfArgument(std::string_view value) {
    const std::vector<std::string> subtags = subtagsOf(value);
    if (subtags.empty()) return std::string(value);
    // The locale names of the environment are written as tags are, with '_': "zh_Hant_TW".
    std::string locale;
    for (std::size_t i = 0; i < subtags.size(); ++i) {
        if (i > 0) locale += '_';
        locale += casedSubtag(subtags[i], i == 0);
    }
    const std::string language = engine::languageFromLocale(locale);
    return language == "Unknown" ? std::string(value) : language;
}

}  // namespace app
