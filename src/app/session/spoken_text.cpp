/*
 * Builds spoken strings from patterns in the text table, keeping no state between calls.
 * Substitution goes through fill(), which filled() and duration() rest on, while sentences() and
 * list() differ only in the break they hand to joined().
 */
#include "app/session/spoken_text.h"

#include "engine/ui/markup.h"

namespace app::spoken {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) {
        // Skipping empties before the separator test avoids doubled breaks: "A", "", "B" with ", "
        // gives "A, B".
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

}  // namespace

// One pass over the pattern: inserted values are not scanned again, so a "{2}" inside a value
// stays literal.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        // The length test must come before the reads ahead. Only one digit fits, so "{10}" is
        // copied as it stands.
        const bool placeholder = c == '{' && at + 2 < pattern.size() && pattern[at + 2] == '}' &&
                                 pattern[at + 1] >= '1' && pattern[at + 1] <= '9';
        const auto index = placeholder ? static_cast<std::size_t>(pattern[at + 1] - '1') : 0;
        // A number beyond the values stays visible: "{3}" with two values has index 2 and is
        // copied.
        if (placeholder && index < values.size()) {
            out += *(values.begin() + index);
            // The loop's own increment passes the third character.
            at += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string filled(texts::TextId id, int lan, std::initializer_list<std::string_view> values) {
    return fill(texts::text(id, lan), values);
}

std::string letter(int level) {
    if (level < 1 || level > 7) return "?";
    return std::string(1, static_cast<char>('A' + level - 1));
}

std::string duration(int seconds, int lan) {
    using texts::TextId;
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    const std::string minutesText =
        minutes == 1 ? std::string(texts::text(TextId::SpokenOneMinute, lan))
                     : filled(TextId::SpokenMinutes, lan, {std::to_string(minutes)});
    const std::string secondsText =
        rest == 1 ? std::string(texts::text(TextId::SpokenOneSecond, lan))
                  : filled(TextId::SpokenSeconds, lan, {std::to_string(rest)});
    // Tested before the seconds, so 0 still gives a seconds text; 60 gives the minute alone.
    if (minutes == 0) return secondsText;
    if (rest == 0) return minutesText;
    return filled(TextId::SpokenDuration, lan, {minutesText, secondsText});
}

std::string plain(std::string_view text) {
    std::string out = engine::stripMarkup(text);
    for (char& c : out) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    std::string squeezed;
    for (const char c : out) {
        // Drops leading and repeated spaces, so "a \n b" becomes "a b" and at most one space is
        // left at the end.
        if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
        squeezed += c;
    }
    while (!squeezed.empty() && squeezed.back() == ' ')
        squeezed.pop_back();
    return squeezed;
}

std::string sentences(const std::vector<std::string>& parts, int lan) {
    return joined(parts, texts::text(texts::TextId::SpokenSentenceBreak, lan));
}

std::string list(const std::vector<std::string>& parts, int lan) {
    return joined(parts, texts::text(texts::TextId::SpokenListBreak, lan));
}

}  // namespace app::spoken
