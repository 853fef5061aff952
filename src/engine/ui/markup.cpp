/*
 * Turns marked-up text into styled runs in three passes: the source is cut into literals and
 * well-formed tags, tags that pair up are flagged, and a walk with a stack of styles emits the
 * runs. Tags left unflagged are emitted as ordinary text. Tokens are views into the caller's text,
 * which must stay alive during the parse, while the runs own copies.
 */
#include "engine/ui/markup.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/decimal_number.h"

namespace engine {
namespace {

enum class TagKind { Color, Size };

// One piece of the source text: a literal stretch or a well-formed tag.
struct Token {
    enum class Type { Literal, Open, Close };
    Type type = Type::Literal;
    TagKind kind = TagKind::Color;
    std::string_view source;  // the exact characters, used when the tag turns out unmatched
    Color color;              // Open Color
    float size = 0;           // Open Size
    // Set on both ends of a pair by matchTags; a tag where it stays false is printed from
    // `source`.
    bool matched = false;
};

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> parseHexColor(std::string_view value) {
    // Both lengths leave an even number of digits after the '#', so reading value[i + 1] below
    // stays in range. With six digits the alpha keeps its initial 1: "#FF8000" gives 1, 128/255,
    // 0, 1.
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    if (value[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, channel = 0; i < value.size(); i += 2, ++channel) {
        auto high = hexDigit(value[i]);
        auto low = hexDigit(value[i + 1]);
        if (!high || !low) return std::nullopt;
        channels[channel] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A non-negative decimal number such as "72" or "40.5".
std::optional<float> parseSize(std::string_view value) {
    if (value.empty()) return std::nullopt;
    // Signs, spaces and exponents are refused here, so "-5" and "1e3" never reach parseDecimal.
    for (char c : value) {
        if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    }
    const std::optional<double> size = parseDecimal(value);
    // Checked while still a double, since converting a value beyond float's range is undefined
    // behaviour.
    if (!size || *size > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*size);
}

// Reads a tag that starts at text[0] == '<'; nullopt when it is not one we know.
std::optional<Token> readTag(std::string_view text) {
    std::size_t close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view source = text.substr(0, close + 1);
    std::string_view inner = text.substr(1, close - 1);
    Token token;
    token.source = source;
    if (inner == "/color" || inner == "/size") {
        token.type = Token::Type::Close;
        token.kind = inner == "/color" ? TagKind::Color : TagKind::Size;
        return token;
    }
    constexpr std::string_view kColor = "color=";
    constexpr std::string_view kSize = "size=";
    token.type = Token::Type::Open;
    if (inner.starts_with(kColor)) {
        auto color = parseHexColor(inner.substr(kColor.size()));
        if (!color) return std::nullopt;
        token.kind = TagKind::Color;
        token.color = *color;
        return token;
    }
    if (inner.starts_with(kSize)) {
        auto size = parseSize(inner.substr(kSize.size()));
        if (!size) return std::nullopt;
        token.kind = TagKind::Size;
        token.size = *size;
        return token;
    }
    return std::nullopt;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t literalStart = 0;
    auto flushLiteral = [&](std::size_t end) {
        if (end > literalStart) {
            tokens.push_back({Token::Type::Literal,
                              TagKind::Color,
                              text.substr(literalStart, end - literalStart),
                              {},
                              0,
                              true});
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A '<' that starts no known tag is passed over by one character only, so a real tag
            // after it is still found: in "a<b <size=10>" the first '<' fails with "b <size=10"
            // and the second one succeeds.
            if (auto tag = readTag(text.substr(i))) {
                flushLiteral(i);
                i += tag->source.size();
                literalStart = i;
                tokens.push_back(*tag);
                continue;
            }
        }
        ++i;
    }
    flushLiteral(text.size());
    return tokens;
}

// Pairs each closing tag with the innermost open tag, if that one is of the same kind.
void matchTags(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for their closing tag. A closing tag of the wrong kind
    // leaves the stack alone: in "<size=10><color=#FF0000>x</size></color>" only the colour pair
    // matches, and both size tags stay in the text.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.type == Token::Type::Open) {
            open.push_back(i);
        } else if (token.type == Token::Type::Close && !open.empty() &&
                   tokens[open.back()].kind == token.kind) {
            token.matched = true;
            tokens[open.back()].matched = true;
            open.pop_back();
        }
    }
}

struct Style {
    Color color;
    float size;
};

void appendRun(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    // Literals and unmatched tags arrive as separate tokens; joining equal styles puts such text
    // back into one run.
    if (!runs.empty() && runs.back().color == style.color && runs.back().size == style.size) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), style.color, style.size});
}

}  // namespace

std::vector<TextRun> parseMarkup(std::string_view text, Color defaultColor, float defaultSize) {
    std::vector<Token> tokens = tokenize(text);
    matchTags(tokens);
    std::vector<TextRun> runs;
    // The bottom entry holds the defaults and is never popped: a matched closing tag always
    // follows the matched opening tag that pushed its style.
    std::vector<Style> styles{{defaultColor, defaultSize}};
    for (const Token& token : tokens) {
        if (token.type == Token::Type::Literal || !token.matched) {
            appendRun(runs, token.source, styles.back());
        } else if (token.type == Token::Type::Open) {
            // Starts from the enclosing style, so a size tag inside a colour tag keeps the colour.
            Style style = styles.back();
            if (token.kind == TagKind::Color) style.color = token.color;
            if (token.kind == TagKind::Size) style.size = token.size;
            styles.push_back(style);
        } else {
            styles.pop_back();
        }
    }
    return runs;
}

// Goes through parseMarkup so that both agree on what counts as a tag; the colour and size passed
// have no effect on the joined text.
std::string stripMarkup(std::string_view text) {
    std::string plain;
    for (const TextRun& run : parseMarkup(text, Color{}, 0))
        plain += run.text;
    return plain;
}

}  // namespace engine
