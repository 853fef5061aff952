/*
 * Text goes through two stages: the runs are first cut into words, spaces and forced breaks, and
 * these are then placed one by one, each line taking as much as fits. Punctuation rules are
 * settled in the first stage by gluing characters into one word, so the filling stage needs to
 * know only widths. Words too wide for a line come back to be cut between characters. Balanced
 * breaking repeats the whole process at narrower widths, paragraph by paragraph, and keeps the
 * narrowest result with the same number of lines.
 */
#include "backend/text/line_breaker.h"

#include <algorithm>

#include "backend/text/utf8.h"

namespace backend {
namespace {

using engine::TextRun;

// The part of a unit that lies in one run. A word whose style changes midway has several fragments
// but still counts as one word.
struct Fragment {
    std::size_t run = 0;
    std::string text;
};

// The pieces between break opportunities.
struct Unit {
    // "Hi 世界。" becomes the word "Hi", a space, the word "世" and the word "界。", whose full stop may
    // not start a line.
    enum class Kind { Word, Space, Break };
    Kind kind = Kind::Word;
    std::vector<Fragment> fragments;
    std::size_t run = 0;  // the run it starts in
    // Zero until LineFiller measures the unit.
    float width = 0;
};

// Characters that must not start a line (closing punctuation, small kana, prolonged sound).
bool mayNotStartLine(char32_t c) {
    static constexpr std::u32string_view kClosers =
        U"、。，．！？：；）」』】〉》〕｝］〙〗・ー々〜…‥”’"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶゝゞヽヾ"
        U".,!?:;)]}%";
    return kClosers.find(c) != std::u32string_view::npos;
}

// Characters that must not end a line (opening brackets and quotes).
bool mayNotEndLine(char32_t c) {
    static constexpr std::u32string_view kOpeners = U"（「『【〈《〔｛［〘〖“‘([{";
    return kOpeners.find(c) != std::u32string_view::npos;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Neighbouring characters of one run share a fragment, so they are later measured as one string
// rather than letter by letter.
void appendToUnit(Unit& unit, std::size_t run, char32_t c) {
    if (unit.fragments.empty() || unit.fragments.back().run != run) {
        unit.fragments.push_back({run, {}});
    }
    appendUtf8(unit.fragments.back().text, c);
}

Unit newUnit(Unit::Kind kind, std::size_t run) {
    Unit unit;
    unit.kind = kind;
    unit.run = run;
    return unit;
}

std::vector<Unit> splitUnits(const std::vector<TextRun>& runs) {
    std::vector<Unit> units;
    // Both flags live outside the loop over the runs, so a change of style inside a word or after
    // a bracket does not open a place to break.
    bool wordOpen = false;  // the last unit is a Latin word that the next letter continues
    bool glueNext = false;  // the last character may not end a line
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::string& text = runs[run].text;
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t c = nextCodePoint(text, pos);
            // Dropped, so that "\r\n" makes one break.
            if (c == U'\r') continue;
            if (c == U'\n' || isSpace(c)) {
                // Every space is a unit of its own; a break carries no text, only the run it
                // stands in.
                units.push_back(newUnit(c == U'\n' ? Unit::Kind::Break : Unit::Kind::Space, run));
                if (c != U'\n') appendToUnit(units.back(), run, c);
                wordOpen = glueNext = false;
                continue;
            }
            const bool cjk = isCjk(c);
            const bool afterWord = !units.empty() && units.back().kind == Unit::Kind::Word;
            // A character joins the word before it after an opener, if it may not start a line, or
            // if it continues a Latin word. In "「A」B" the A is held by the opening bracket and the
            // closing bracket by its own rule; B then starts a new word, since the last character
            // was CJK.
            const bool attach = afterWord && (glueNext || mayNotStartLine(c) || (!cjk && wordOpen));
            if (!attach) units.push_back(newUnit(Unit::Kind::Word, run));
            appendToUnit(units.back(), run, c);
            wordOpen = !cjk;
            glueNext = mayNotEndLine(c);
        }
    }
    return units;
}

// A word too wide for any line, cut between characters wherever punctuation allows.
std::vector<Unit> splitIntoCharacters(const Unit& word) {
    std::vector<Unit> pieces;
    bool glueNext = false;
    for (const Fragment& fragment : word.fragments) {
        for (std::size_t pos = 0; pos < fragment.text.size();) {
            const char32_t c = nextCodePoint(fragment.text, pos);
            if (pieces.empty() || !(glueNext || mayNotStartLine(c))) {
                pieces.push_back(newUnit(Unit::Kind::Word, fragment.run));
            }
            appendToUnit(pieces.back(), fragment.run, c);
            glueNext = mayNotEndLine(c);
        }
    }
    return pieces;
}

// Fills lines greedily. There is always a current line, the last in lines_, until finish() moves
// them out. The runs and the measure are held by reference and must outlive the filler.
class LineFiller {
public:
    LineFiller(const std::vector<TextRun>& runs, float maxWidth, const MeasureText& measure)
        : runs_(runs), maxWidth_(maxWidth), measure_(measure) {
        startLine(false);
    }

    void add(Unit unit) {
        measureUnit(unit);
        switch (unit.kind) {
            case Unit::Kind::Break:
                // Noted before the line ends, so that an empty line takes its height from the run
                // holding its '\n'.
                noteRun(unit.run);
                startLine(false);
                return;
            case Unit::Kind::Space:
                // Spaces the writer put at the start of a line stay; those where a line
                // wraps go.
                if (!line().spans.empty()) {
                    // Held back until a word follows on the same line. If the line wraps or ends
                    // instead, the spaces are dropped and add nothing to its width.
                    pending_.push_back(std::move(unit));
                } else if (!wrapped_) {
                    place(unit);
                }
                return;
            case Unit::Kind::Word:
                addWord(unit);
                return;
        }
    }

    // Must be the last call, as it gives the lines away. If the text ends in '\n', the empty last
    // line gets its height from the run noted last.
    std::vector<TextLine> finish() {
        if (!tallestKnown_) line().tallestRun = lastRun_;
        return std::move(lines_);
    }

private:
    TextLine& line() { return lines_.back(); }

    void startLine(bool wrapped) {
        if (!lines_.empty() && !tallestKnown_) line().tallestRun = lastRun_;
        lines_.emplace_back();
        pending_.clear();
        wrapped_ = wrapped;
        tallestKnown_ = false;
    }

    void measureUnit(Unit& unit) const {
        unit.width = 0;
        for (const Fragment& fragment : unit.fragments) {
            unit.width += measure_(fragment.run, fragment.text);
        }
    }

    // The waiting spaces count too: with a limit of 100, a line of 60, a space of 5 and a word of
    // 35 just fit. The 0.01 absorbs rounding in the summed widths.
    bool fits(float width) const {
        float pendingWidth = 0;
        for (const Unit& space : pending_)
            pendingWidth += space.width;
        return maxWidth_ <= 0 || lines_.back().width + pendingWidth + width <= maxWidth_ + 0.01f;
    }

    void addWord(const Unit& word) {
        // Wrapping comes before cutting, so an overlong word starts on a fresh line. An empty line
        // never wraps, which would only leave a blank line behind.
        if (!line().spans.empty() && !fits(word.width)) startLine(true);
        if (maxWidth_ > 0 && word.width > maxWidth_) {
            std::vector<Unit> pieces = splitIntoCharacters(word);
            // Each piece goes through addWord() again and wraps by itself: at a limit of 100,
            // "abcd" with 30 units a letter leaves "abc" on one line and "d" on the next. A piece
            // that cannot be cut further is placed even if it sticks out; without this test it
            // would recurse forever.
            if (pieces.size() > 1) {
                for (Unit& piece : pieces) {
                    measureUnit(piece);
                    addWord(piece);
                }
                return;
            }
        }
        // Only now is it certain that the word stays on this line, so the spaces before it become
        // part of the line.
        for (const Unit& space : pending_)
            place(space);
        pending_.clear();
        place(word);
    }

    void place(const Unit& unit) {
        for (const Fragment& fragment : unit.fragments) {
            const float width = measure_(fragment.run, fragment.text);
            TextLine& current = line();
            // Text of the same run extends the last span, so "Hi there" in one style ends as one
            // span instead of three. Its width is the sum of the parts as measured.
            if (!current.spans.empty() && current.spans.back().run == fragment.run) {
                current.spans.back().text += fragment.text;
                current.spans.back().width += width;
            } else {
                // The line's width so far is the new span's x, so it must be read before the width
                // grows.
                current.spans.push_back({fragment.run, fragment.text, current.width, width});
            }
            current.width += width;
            noteRun(fragment.run);
        }
    }

    void noteRun(std::size_t run) {
        TextLine& current = line();
        // The first run noted on a line is taken without comparing, because tallestRun's initial 0
        // may name a run that is not on it. Among equal sizes the earlier run stays.
        if (!tallestKnown_ || runs_[run].size > runs_[current.tallestRun].size) {
            current.tallestRun = run;
        }
        tallestKnown_ = true;
        lastRun_ = run;
    }

    const std::vector<TextRun>& runs_;
    float maxWidth_;
    const MeasureText& measure_;
    std::vector<TextLine> lines_;
    std::vector<Unit> pending_;
    bool wrapped_ = false;       // the current line began where a line wrapped
    bool tallestKnown_ = false;  // the current line's tallestRun has been set
    std::size_t lastRun_ = 0;
};

}  // namespace

// Curly quotes and the ellipsis (U+2018 to U+2026) lie outside these ranges and count as Latin
// here; the two punctuation tables handle them.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303F) ||  // CJK radicals, symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||  // Hiragana, Katakana
           (c >= 0x3100 && c <= 0x31FF) ||  // Bopomofo, Katakana extensions
           (c >= 0x3200 && c <= 0x4DBF) ||  // enclosed CJK, compatibility, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // half- and full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // extensions B and later
}

std::vector<TextLine> breakLines(const std::vector<TextRun>& runs, float maxWidth,
                                 const MeasureText& measure) {
    // No runs give no lines, whereas a run with empty text still gives one empty line.
    if (runs.empty()) return {};
    LineFiller filler(runs, maxWidth, measure);
    for (Unit& unit : splitUnits(runs))
        filler.add(std::move(unit));
    return filler.finish();
}

namespace {

// One paragraph (no line breaks) at the narrowest width that keeps its number of lines.
std::vector<TextLine> balancedParagraph(const std::vector<TextRun>& runs, float maxWidth,
                                        const MeasureText& measure) {
    std::vector<TextLine> best = breakLines(runs, maxWidth, measure);
    if (best.size() < 2) return best;
    // The widest line sets the narrowest width worth trying; a pixel is close enough.
    float fits = 0;
    for (const TextLine& line : best)
        fits = std::max(fits, line.width);
    // The search keeps two bounds: `fits` is known to give the wanted number of lines, and
    // `tooNarrow` is treated as failing. With a limit of 100 and lines of 95 and 10, it starts
    // between 50 and 95 and tries 72.5 first. `best` always belongs to the latest width that
    // succeeded.
    float tooNarrow = maxWidth / 2;
    while (fits - tooNarrow > 1) {
        const float width = (fits + tooNarrow) / 2;
        std::vector<TextLine> lines = breakLines(runs, width, measure);
        if (lines.size() == best.size()) {
            best = std::move(lines);
            fits = width;
        } else {
            tooNarrow = width;
        }
    }
    return best;
}

}  // namespace

std::vector<TextLine> breakBalancedLines(const std::vector<TextRun>& runs, float maxWidth,
                                         const MeasureText& measure) {
    if (maxWidth <= 0 || runs.empty()) return breakLines(runs, maxWidth, measure);
    // Each paragraph is evened out on its own; its runs keep their indices in `runs`.
    std::vector<TextLine> lines;
    std::vector<TextRun> paragraph;
    // Maps a paragraph's run numbers back to the caller's. For the runs "A", "B\nC" and "D", the
    // second paragraph holds "C" and "D" as runs 0 and 1, and origin is {1, 2}.
    std::vector<std::size_t> origin;
    const MeasureText paragraphMeasure = [&](std::size_t run, std::string_view text) {
        return measure(origin[run], text);
    };
    auto endParagraph = [&](std::size_t breakRun) {
        // Two '\n' in a row make a blank line, as tall as the run of the second one.
        if (paragraph.empty()) {
            TextLine empty;
            empty.tallestRun = breakRun;
            lines.push_back(std::move(empty));
            return;
        }
        for (TextLine& line : balancedParagraph(paragraph, maxWidth, paragraphMeasure)) {
            // Spans and tallestRun still count within the paragraph and must both be translated
            // before origin is cleared.
            for (LineSpan& span : line.spans)
                span.run = origin[span.run];
            line.tallestRun = origin[line.tallestRun];
            lines.push_back(std::move(line));
        }
        paragraph.clear();
        origin.clear();
    };
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::string_view text = runs[run].text;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find('\n', start);
            // Without a further '\n', `end` is npos and the huge length is cut to the rest of the
            // text by substr.
            const std::string_view piece = text.substr(start, end - start);
            // Empty pieces are left out, so that an empty paragraph reliably means a blank line.
            if (!piece.empty()) {
                paragraph.push_back({std::string(piece), runs[run].color, runs[run].size});
                origin.push_back(run);
            }
            if (end == std::string_view::npos) break;
            endParagraph(run);
            start = end + 1;
        }
    }
    // The last paragraph has no '\n' to end it. Text that does end in one adds no further line
    // here.
    if (!paragraph.empty()) endParagraph(runs.size() - 1);
    return lines;
}

}  // namespace backend
