/*
 * Turns a byte string into a finished QR symbol in one pass from encodeQrBytesLevelM. It picks the
 * smallest version that fits, packs the text into data codewords, adds Reed-Solomon bytes per
 * block and interleaves them. Symbol then holds the grid: its constructor draws the fixed patterns
 * and marks those modules as reserved, so placing codewords and masking touch only the rest. The
 * eight masks are tried in turn on the same grid, each undone after scoring, and the winner is
 * applied last. The free functions share no state; they agree through the version number, which
 * indexes both tables.
 */
#include "scene/qr_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "scene/qr_code.h"

namespace scene {

namespace {

constexpr int kMinVersion = 1;
constexpr int kMaxVersion = 40;

// Level M: error correction codewords per block and the number of blocks, by version.
constexpr std::array<int, 41> kEccPerBlock = {
    0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
    26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28};
// Slot 0 of both tables is filler so that a version indexes them directly; a version above 40
// would read past the end.
constexpr std::array<int, 41> kBlocks = {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,
                                         9,  10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25,
                                         26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49};

// Version 1 gives 21 modules and version 40 gives 177. The side is always one more than a multiple
// of four, which placeCodewords relies on for its directions.
int sideOf(int version) {
    return version * 4 + 17;
}

// Modules left for data and error correction once the function patterns are placed.
int rawDataModules(int version) {
    // Version 2 gives 384 - 25 = 359 modules, that is 44 whole codewords and 7 spare modules. The
    // alignment term counts 25 modules for each pattern, leaves out the three finder corners and
    // adds back what overlaps the timing lines. The 36 are the two 18-module version areas.
    int result = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int aligns = version / 7 + 2;
        result -= (25 * aligns - 10) * aligns - 55;
        if (version >= 7) result -= 36;
    }
    return result;
}

// Version 1 has 208 / 8 = 26 codewords, less 10 for error correction, leaving 16. The division
// drops any spare modules.
int dataCodewords(int version) {
    return rawDataModules(version) / 8 - kEccPerBlock[version] * kBlocks[version];
}

std::vector<int> alignmentCentres(int version) {
    if (version == 1) return {};
    const int count = version / 7 + 2;
    // The step is rounded to an even number so that the centres stay on dark timing modules.
    // Version 7 gives 35 / 4 * 2 = 16. For version 32 the formula would give 28, but the standard
    // uses 26.
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> centres(static_cast<std::size_t>(count));
    centres[0] = 6;
    // Filled from the far edge backwards, so any uneven gap falls between the first two centres.
    // Version 7 has side 45 and yields 6, 22, 38.
    int position = sideOf(version) - 7;
    for (int i = count - 1; i >= 1; --i, position -= step)
        centres[static_cast<std::size_t>(i)] = position;
    return centres;
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
std::uint8_t gfMultiply(std::uint8_t x, std::uint8_t y) {
    // Works from the top bit of y down: double z, reduce it if it left eight bits, then add x when
    // the bit is set. For x = 0x80 and y = 0x02, z becomes 0x80, then 0x100 ^ 0x11D = 0x1D.
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((y >> i) & 1) * x;
    }
    return static_cast<std::uint8_t>(z);
}

// Builds the product of (x - 2^i) for i below degree, highest power first, with the leading 1 left
// out. Degree 2 goes from {0, 1} to {1, 1} to {3, 2}, meaning x^2 + 3x + 2. The degree must be at
// least 1, since back() needs an element.
std::vector<std::uint8_t> reedSolomonDivisor(int degree) {
    std::vector<std::uint8_t> result(static_cast<std::size_t>(degree), 0);
    result.back() = 1;
    std::uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (std::size_t j = 0; j < result.size(); ++j) {
            result[j] = gfMultiply(result[j], root);
            if (j + 1 < result.size()) result[j] ^= result[j + 1];
        }
        root = gfMultiply(root, 0x02);
    }
    return result;
}

// Long division one byte at a time: the result is a shift register whose front, combined with the
// incoming byte, says how many times to subtract the divisor. Its length equals the divisor's, so
// it is the block's error correction as it stands.
std::vector<std::uint8_t> reedSolomonRemainder(const std::vector<std::uint8_t>& data,
                                               const std::vector<std::uint8_t>& divisor) {
    std::vector<std::uint8_t> result(divisor.size(), 0);
    for (std::uint8_t byte : data) {
        const std::uint8_t factor = byte ^ result.front();
        result.erase(result.begin());
        result.push_back(0);
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] ^= gfMultiply(divisor[i], factor);
    }
    return result;
}

// The data codewords: mode, length, the bytes, terminator and padding.
std::vector<std::uint8_t> dataCodewordsFor(std::string_view text, int version) {
    std::vector<bool> bits;
    auto append = [&bits](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1u) != 0);
    };
    append(0b0100, 4);
    // The width of the length field must match the one bitsNeeded assumes when the version is
    // chosen.
    append(static_cast<unsigned>(text.size()), version <= 9 ? 8 : 16);
    for (char c : text)
        append(static_cast<unsigned char>(c), 8);
    const std::size_t capacity = static_cast<std::size_t>(dataCodewords(version)) * 8;
    append(0, static_cast<int>(std::min<std::size_t>(4, capacity - bits.size())));
    append(0, static_cast<int>((8 - bits.size() % 8) % 8));
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        std::uint8_t byte = 0;
        for (std::size_t j = 0; j < 8; ++j)
            byte = static_cast<std::uint8_t>((byte << 1) | (bits[i + j] ? 1 : 0));
        bytes.push_back(byte);
    }
    // The xor flips the padding between 0xEC and 0x11, starting with 0xEC.
    for (std::uint8_t pad = 0xEC; bytes.size() < capacity / 8; pad ^= 0xEC ^ 0x11)
        bytes.push_back(pad);
    return bytes;
}

// Splits the data into blocks, adds each block's error correction and interleaves them.
std::vector<std::uint8_t> withErrorCorrection(const std::vector<std::uint8_t>& data, int version) {
    const int blocks = kBlocks[version];
    const int eccLength = kEccPerBlock[version];
    const int rawCodewords = rawDataModules(version) / 8;
    // When the codewords don't divide evenly, the last blocks each take one more data byte.
    // Version 8 has 242 codewords in 4 blocks, so two blocks hold 38 data bytes and two hold 39;
    // all four have 22 of error correction.
    const int shortBlocks = blocks - rawCodewords % blocks;
    const int shortLength = rawCodewords / blocks;
    const std::vector<std::uint8_t> divisor = reedSolomonDivisor(eccLength);
    std::vector<std::vector<std::uint8_t>> dataBlocks;
    std::vector<std::vector<std::uint8_t>> eccBlocks;
    std::size_t at = 0;
    for (int i = 0; i < blocks; ++i) {
        const std::size_t length =
            static_cast<std::size_t>(shortLength - eccLength + (i < shortBlocks ? 0 : 1));
        dataBlocks.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                                data.begin() + static_cast<std::ptrdiff_t>(at + length));
        eccBlocks.push_back(reedSolomonRemainder(dataBlocks.back(), divisor));
        at += length;
    }
    std::vector<std::uint8_t> result;
    // The bound is inclusive to reach the extra byte of the longer blocks; the size check skips
    // the short ones on that last round.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(shortLength - eccLength); ++i) {
        for (const auto& block : dataBlocks) {
            if (i < block.size()) result.push_back(block[i]);
        }
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(eccLength); ++i) {
        for (const auto& block : eccBlocks)
            result.push_back(block[i]);
    }
    return result;
}

// A square grid with two parallel arrays, one for colour and one for reserved modules. Codewords
// must be placed before masking, and a mask must be removed before another is tried.
class Symbol {
public:
    explicit Symbol(int version)
        : version_(version),
          side_(sideOf(version)),
          dark_(static_cast<std::size_t>(side_ * side_), 0),
          function_(dark_.size(), 0) {
        drawFunctionPatterns();
    }

    // Walks two-module columns from the right edge, zigzagging up and down, and writes each
    // codeword from its top bit into the free modules. Modules left over when the bits run out
    // stay light here, but masking still applies to them.
    void placeCodewords(const std::vector<std::uint8_t>& codewords) {
        std::size_t bit = 0;
        for (int right = side_ - 1; right >= 1; right -= 2) {
            if (right == 6) right = 5;  // the vertical timing line
            for (int step = 0; step < side_; ++step) {
                for (int j = 0; j < 2; ++j) {
                    const int x = right - j;
                    // The first pair starts at a multiple of four and so goes upward, and each
                    // step of two flips the direction. The jump from 6 to 5 keeps the alternation:
                    // 8 is upward, 5 downward.
                    const bool upward = ((right + 1) & 2) == 0;
                    const int y = upward ? side_ - 1 - step : step;
                    if (function_[at(x, y)] || bit >= codewords.size() * 8) continue;
                    dark_[at(x, y)] = (codewords[bit >> 3] >> (7 - (bit & 7))) & 1;
                    ++bit;
                }
            }
        }
    }

    void applyMask(int mask) {
        for (int y = 0; y < side_; ++y) {
            for (int x = 0; x < side_; ++x) {
                if (!function_[at(x, y)] && masked(mask, x, y)) dark_[at(x, y)] ^= 1;
            }
        }
    }

    // Can be called repeatedly, as each call overwrites both copies of the format bits. The mask
    // must be 0 to 7 to fit its three bits.
    void drawFormatBits(int mask) {
        const int data = (0b00 << 3) | mask;  // level M is 00
        int remainder = data;
        for (int i = 0; i < 10; ++i)
            remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
        // Five data bits are followed by their ten-bit BCH remainder. The fixed xor keeps the area
        // from being blank: mask 0 has data and remainder 0, and is drawn as 0x5412.
        const int bits = ((data << 10) | remainder) ^ 0x5412;
        auto bitAt = [bits](int i) { return ((bits >> i) & 1) != 0; };
        for (int i = 0; i <= 5; ++i)
            setFunction(8, i, bitAt(i));
        // Row 6 is skipped because the timing line runs through it.
        setFunction(8, 7, bitAt(6));
        setFunction(8, 8, bitAt(7));
        setFunction(7, 8, bitAt(8));
        for (int i = 9; i < 15; ++i)
            setFunction(14 - i, 8, bitAt(i));
        // The second copy is split between the top-right and bottom-left finders, so the format
        // can be read if one area is damaged.
        for (int i = 0; i < 8; ++i)
            setFunction(side_ - 1 - i, 8, bitAt(i));
        for (int i = 8; i < 15; ++i)
            setFunction(8, side_ - 15 + i, bitAt(i));
        setFunction(8, side_ - 8, true);  // always dark
    }

    // The penalty score libqrencode gives a masked symbol, so that both encoders choose the
    // same mask: runs and finder-like patterns along every row and column, 2 x 2 blocks of one
    // colour, and the share of dark modules rounded to a whole percent.
    long penalty() const {
        long score = 0;
        for (int line = 0; line < side_; ++line) {
            score += runsPenalty(runLengths([&](int i) { return dark(i, line); }));
            score += runsPenalty(runLengths([&](int i) { return dark(line, i); }));
        }
        for (int y = 0; y + 1 < side_; ++y) {
            for (int x = 0; x + 1 < side_; ++x) {
                const bool colour = dark(x, y);
                if (colour == dark(x + 1, y) && colour == dark(x, y + 1) &&
                    colour == dark(x + 1, y + 1)) {
                    score += 3;
                }
            }
        }
        const long total = static_cast<long>(dark_.size());
        const long darkCount = std::count(dark_.begin(), dark_.end(), 1);
        // Adding half before dividing rounds to nearest: 245 dark of 441 gives 49441 / 441 = 112,
        // then 56 percent. That is 6 away from 50, which costs one step of 10.
        const long percent = (200 * darkCount + total) / total / 2;
        return score + std::labs(percent - 50) / 5 * 10;
    }

    QrMatrix matrix() const {
        QrMatrix result;
        result.width = side_;
        result.modules = dark_;
        return result;
    }

private:
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y * side_ + x); }
    bool dark(int x, int y) const { return dark_[at(x, y)] != 0; }

    // The one place that reserves modules. Later calls may overwrite a module's colour, which lets
    // finders replace the ends of the timing lines.
    void setFunction(int x, int y, bool isDark) {
        dark_[at(x, y)] = isDark ? 1 : 0;
        function_[at(x, y)] = 1;
    }

    // Says whether the mask flips a module, with x as the column and y as the row. Multiplication
    // and remainder group from the left, so x * y % 3 is the product's remainder.
    static bool masked(int mask, int x, int y) {
        switch (mask) {
            case 0:
                return (x + y) % 2 == 0;
            case 1:
                return y % 2 == 0;
            case 2:
                return x % 3 == 0;
            case 3:
                return (x + y) % 3 == 0;
            case 4:
                return (x / 3 + y / 2) % 2 == 0;
            case 5:
                return x * y % 2 + x * y % 3 == 0;
            case 6:
                return (x * y % 2 + x * y % 3) % 2 == 0;
            default:
                return ((x + y) % 2 + x * y % 3) % 2 == 0;
        }
    }

    // Everything reserved has to be drawn before codewords are placed, or data would land in these
    // areas and be overwritten.
    void drawFunctionPatterns() {
        for (int i = 0; i < side_; ++i) {
            setFunction(6, i, i % 2 == 0);
            setFunction(i, 6, i % 2 == 0);
        }
        drawFinder(3, 3);
        drawFinder(side_ - 4, 3);
        drawFinder(3, side_ - 4);
        const std::vector<int> centres = alignmentCentres(version_);
        // Version 1 has no centres, so the loops below do nothing. Version 2 has 6 and 18, and
        // only the pair (18, 18) survives the finder check.
        const std::size_t last = centres.empty() ? 0 : centres.size() - 1;
        for (std::size_t i = 0; i < centres.size(); ++i) {
            for (std::size_t j = 0; j < centres.size(); ++j) {
                const bool besideFinder =
                    (i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0);
                if (!besideFinder) drawAlignment(centres[i], centres[j]);
            }
        }
        drawFormatBits(0);  // reserves the area; the chosen mask's bits are drawn later
        drawVersionBits();
    }

    void drawFinder(int cx, int cy) {
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                // Distance from the centre in rings: 0, 1 and 3 are dark, 2 is light, and 4 is the
                // light separator, which is clipped where it leaves the symbol.
                const int distance = std::max(std::abs(dx), std::abs(dy));
                const int x = cx + dx;
                const int y = cy + dy;
                if (x >= 0 && x < side_ && y >= 0 && y < side_)
                    setFunction(x, y, distance != 2 && distance != 4);
            }
        }
    }

    void drawAlignment(int cx, int cy) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx)
                setFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    }

    void drawVersionBits() {
        if (version_ < 7) return;
        // The version's six bits are followed by a twelve-bit BCH remainder, 18 bits in all. They
        // fill a 3 by 6 block beside the top-right finder and its mirror image beside the
        // bottom-left one.
        int remainder = version_;
        for (int i = 0; i < 12; ++i)
            remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
        const long bits = static_cast<long>(version_) << 12 | remainder;
        for (int i = 0; i < 18; ++i) {
            const bool bit = ((bits >> i) & 1) != 0;
            const int a = side_ - 11 + i % 3;
            const int b = i / 3;
            setFunction(a, b, bit);
            setFunction(b, a, bit);
        }
    }

    // The lengths of the runs of one colour along a row or column, light runs at even places
    // and dark ones at odd places: a line that starts dark gets a light run of -1 first.
    template <class DarkAt>
    std::vector<int> runLengths(DarkAt darkAt) const {
        std::vector<int> runs;
        // The -1 cannot score: it is below five and never equals a part length, which is at least
        // 1.
        if (darkAt(0)) runs.push_back(-1);
        runs.push_back(1);
        for (int i = 1; i < side_; ++i) {
            if (darkAt(i) == darkAt(i - 1)) {
                ++runs.back();
            } else {
                runs.push_back(1);
            }
        }
        return runs;
    }

    // Rule 1 (runs of five or more) and rule 3 (a dark run of three parts between dark and light
    // runs of one part each, 1:1:3:1:1, with a light run of four parts or the symbol's edge on
    // at least one side) as libqrencode counts them.
    static long runsPenalty(const std::vector<int>& runs) {
        long score = 0;
        const int count = static_cast<int>(runs.size());
        const auto run = [&runs](int i) { return runs[static_cast<std::size_t>(i)]; };
        for (int i = 0; i < count; ++i) {
            // A run of 5 costs 3 and each further module 1, so a run of 7 costs 5.
            if (run(i) >= 5) score += 3 + (run(i) - 5);
            // Odd places are dark. The bounds guarantee two runs on both sides, so the reads below
            // stay inside the vector.
            const bool centre = i % 2 == 1 && i >= 3 && i < count - 2 && run(i) % 3 == 0;
            if (!centre) continue;
            const int part = run(i) / 3;
            if (run(i - 2) != part || run(i - 1) != part || run(i + 1) != part ||
                run(i + 2) != part) {
                continue;
            }
            // At i == 3 the run before the pattern is the line's first, so it touches the edge
            // whatever its length. The test after the pattern mirrors this, and its bound is
            // checked before run(i + 3) is read.
            const bool lightBefore = i == 3 || run(i - 3) >= 4 * part;
            const bool lightAfter = i + 4 >= count || run(i + 3) >= 4 * part;
            if (lightBefore || lightAfter) score += 40;
        }
        return score;
    }

    // Declaration order matters: the side is computed from the version, and the arrays are sized
    // from the side.
    int version_;
    int side_;
    std::vector<std::uint8_t> dark_;
    std::vector<std::uint8_t> function_;
};

}  // namespace

std::optional<QrMatrix> encodeQrBytesLevelM(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int version = kMinVersion;
    const auto bitsNeeded = [&text](int v) {
        return 4 + (v <= 9 ? 8 : 16) + 8 * static_cast<long>(text.size());
    };
    // The bound is tested first so that the tables are not read for version 41. Version 1 holds
    // 128 bits, so 14 bytes need 12 + 112 = 124 and fit, while 15 move on to version 2. Version 40
    // holds at most 2331 bytes.
    while (version <= kMaxVersion && bitsNeeded(version) > dataCodewords(version) * 8L)
        ++version;
    if (version > kMaxVersion) return std::nullopt;

    const std::vector<std::uint8_t> codewords =
        withErrorCorrection(dataCodewordsFor(text, version), version);
    Symbol symbol(version);
    symbol.placeCodewords(codewords);
    int bestMask = 0;
    // Penalties are not negative, so -1 means that no mask has been scored yet. The strict
    // comparison below keeps the lowest mask number on a tie.
    long bestPenalty = -1;
    for (int mask = 0; mask < 8; ++mask) {
        symbol.applyMask(mask);
        // Drawn before scoring because the format bits count towards the penalty too.
        symbol.drawFormatBits(mask);
        const long score = symbol.penalty();
        if (bestPenalty < 0 || score < bestPenalty) {
            bestPenalty = score;
            bestMask = mask;
        }
        symbol.applyMask(mask);  // a mask is its own inverse
    }
    symbol.applyMask(bestMask);
    // The grid still carries the format bits of mask 7 from the loop, so they must be redrawn for
    // the chosen mask.
    symbol.drawFormatBits(bestMask);
    return symbol.matrix();
}

}  // namespace scene
