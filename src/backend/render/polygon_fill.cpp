#include "backend/render/polygon_fill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace backend {

// Where the channels sit in a 32-bit pixel of the target. The byte that holds no colour (alpha,
// or the padding of a format without alpha) is written as opaque.
struct PixelLayout {
    int red, green, blue, alpha;

    // The four byte shifts 0, 8, 16 and 24 add up to 48, so subtracting the three colour shifts
    // leaves the fourth: 16, 8 and 0 give 24. This holds only for formats with one whole byte per
    // channel.
    explicit PixelLayout(const SDL_PixelFormat& format)
        : red(format.Rshift),
          green(format.Gshift),
          blue(format.Bshift),
          alpha(48 - format.Rshift - format.Gshift - format.Bshift) {}

    std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
        return (r << red) | (g << green) | (b << blue) | (255u << alpha);
    }
    // A recorded pixel: the colour as pack() has it with its blending alpha in the alpha byte.
    std::uint32_t withAlpha(std::uint32_t packed, std::uint32_t a) const {
        return (packed & ~(255u << alpha)) | (a << alpha);
    }
};

namespace {

// Blends `source` (an opaque packed pixel) over `target` with `alpha`, two channels at a time:
// bytes 0 and 2 in one word, bytes 1 and 3 in another. The alpha byte comes out as
// alpha + target alpha x (1 - alpha), as SDL_BLENDMODE_BLEND has it.
struct Blend {
    std::uint32_t evenTerm, oddTerm, keep;

    // The source's share is the same for every pixel, so it is multiplied once here. A product is
    // at most 255 * 255 = 65025, which fits the 16 bits each channel has in its word.
    Blend(std::uint32_t source, std::uint32_t alpha)
        : evenTerm((source & 0x00FF00FFu) * alpha),
          oddTerm(((source >> 8) & 0x00FF00FFu) * alpha),
          keep(255 - alpha) {}

    // Divides both 16-bit halves by 255, rounding to nearest. For 255 at alpha 128 over 0, the sum
    // is 32640; adding 128 gives 32768, adding its high byte 128 gives 32896, and the shift leaves
    // 128. The masks stop bits of the upper half from running into the lower.
    static std::uint32_t divide255(std::uint32_t pair) {
        pair += 0x00800080u;
        return ((pair + ((pair >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    }

    // The weights alpha and keep add up to 255, so each channel's sum stays within 65025 and
    // cannot carry into the next.
    std::uint32_t over(std::uint32_t target) const {
        const std::uint32_t even = divide255(evenTerm + (target & 0x00FF00FFu) * keep);
        const std::uint32_t odd = divide255(oddTerm + ((target >> 8) & 0x00FF00FFu) * keep);
        return even | (odd << 8);
    }
};

// Four pixels at a time through GCC/Clang vector types (plain SSE2 on x86-64, NEON on ARM).
// Each pixel's channels sit in 16-bit lanes, where a channel times 255 still fits.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));

// The same rounding as Blend::divide255, so both paths give equal results. Separate lanes need no
// masks, and 65025 + 128 + 254 still fits 16 bits.
inline Lanes8 divide255(Lanes8 lanes) {
    lanes += 128;
    return (lanes + (lanes >> 8)) >> 8;
}

void fillPixels(std::uint32_t* pixels, int count, std::uint32_t value) {
    const Pixels4 four = {value, value, value, value};
    int i = 0;
    // Copied with memcpy because a run may start at any pixel, not just on a 16-byte boundary. Ten
    // pixels make two blocks and two single writes.
    for (; i + 4 <= count; i += 4)
        std::memcpy(pixels + i, &four, sizeof four);
    for (; i < count; ++i)
        pixels[i] = value;
}

// One colour, blended over a run of pixels.
struct SolidSpan {
    // Packed as opaque, with the real opacity kept apart in `alpha`: Blend multiplies the 255 in
    // the alpha byte by it.
    std::uint32_t packed;
    std::uint32_t alpha;

    void record(std::uint32_t* pixels, int count, const PixelLayout& layout) const {
        fillPixels(pixels, count, layout.withAlpha(packed, alpha));
    }

    void paint(std::uint32_t* pixels, int count) const {
        // An opaque colour replaces the target, so the pixels need not be read.
        if (alpha == 255) {
            fillPixels(pixels, count, packed);
            return;
        }
        const Blend blend(packed, alpha);
        int i = 0;
        if (count >= 4) {
            const Pixels4 evenTerms = {blend.evenTerm, blend.evenTerm, blend.evenTerm,
                                       blend.evenTerm};
            const Pixels4 oddTerms = {blend.oddTerm, blend.oddTerm, blend.oddTerm, blend.oddTerm};
            // Each 32-bit term holds two products of at most 16 bits, so it can be read as two
            // lanes without changing a value.
            const Lanes8 evenTerm = std::bit_cast<Lanes8>(evenTerms);
            const Lanes8 oddTerm = std::bit_cast<Lanes8>(oddTerms);
            const auto keep = static_cast<std::uint16_t>(blend.keep);
            for (; i + 4 <= count; i += 4) {
                Pixels4 target;
                std::memcpy(&target, pixels + i, sizeof target);
                const Pixels4 evenPixels = target & 0x00FF00FFu;
                const Pixels4 oddPixels = (target >> 8) & 0x00FF00FFu;
                const Lanes8 even = divide255(std::bit_cast<Lanes8>(evenPixels) * keep + evenTerm);
                const Lanes8 odd = divide255(std::bit_cast<Lanes8>(oddPixels) * keep + oddTerm);
                const Pixels4 out =
                    std::bit_cast<Pixels4>(even) | (std::bit_cast<Pixels4>(odd) << 8);
                std::memcpy(pixels + i, &out, sizeof out);
            }
        }
        // Takes the last one to three pixels, or the whole of a shorter run.
        for (; i < count; ++i)
            pixels[i] = blend.over(pixels[i]);
    }
};

// Blends recorded pixels (each with its own alpha in the alpha byte) over `pixels`, exactly as
// the filler paints a partly clear pixel; four at a time where it can.
void blendPixels(std::uint32_t* pixels, const std::uint32_t* source, int count, int alphaShift) {
    const std::uint32_t opaque = 255u << alphaShift;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Pixels4 from, target;
        std::memcpy(&from, source + i, sizeof from);
        std::memcpy(&target, pixels + i, sizeof target);
        const Pixels4 alpha = (from >> alphaShift) & 255u;
        // Each pixel's alpha in both 16-bit lanes of its word, and what is kept of the target.
        const Lanes8 alphas = std::bit_cast<Lanes8>(alpha | (alpha << 16));
        const Lanes8 keep = 255 - alphas;
        const Pixels4 colour = from | opaque;
        const Lanes8 even = divide255(std::bit_cast<Lanes8>(colour & 0x00FF00FFu) * alphas +
                                      std::bit_cast<Lanes8>(target & 0x00FF00FFu) * keep);
        const Lanes8 odd = divide255(std::bit_cast<Lanes8>((colour >> 8) & 0x00FF00FFu) * alphas +
                                     std::bit_cast<Lanes8>((target >> 8) & 0x00FF00FFu) * keep);
        const Pixels4 out = std::bit_cast<Pixels4>(even) | (std::bit_cast<Pixels4>(odd) << 8);
        std::memcpy(pixels + i, &out, sizeof out);
    }
    for (; i < count; ++i)
        pixels[i] = Blend(source[i] | opaque, (source[i] >> alphaShift) & 255u).over(pixels[i]);
}

// A colour that changes linearly over the polygon: value = base + dx * x + dy * y per channel.
struct ColorPlane {
    // Indexed red, green, blue, alpha, as in channel(). `base` is the value at the surface's
    // origin, not at a corner of the polygon.
    float base[4] = {};
    float dx[4] = {};
    float dy[4] = {};
};

float channel(const SDL_Color& color, int index) {
    const Uint8 values[4] = {color.r, color.g, color.b, color.a};
    return values[index];
}

// Fits the plane through the three corners that span the largest triangle (the most stable).
ColorPlane fitPlane(const SDL_Vertex* vertices, int count) {
    int best = 1;
    float bestArea = 0;
    const SDL_FPoint origin = vertices[0].position;
    // Tries the triangles of the fan around vertex 0. The areas are doubled, which does not matter
    // for comparing them.
    for (int k = 1; k + 1 < count; ++k) {
        const SDL_FPoint a = vertices[k].position, b = vertices[k + 1].position;
        const float area =
            std::abs((a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y));
        if (area > bestArea) {
            bestArea = area;
            best = k;
        }
    }
    ColorPlane plane;
    const SDL_Vertex& v0 = vertices[0];
    const SDL_Vertex& v1 = vertices[best];
    const SDL_Vertex& v2 = vertices[best + 1];
    const float d1x = v1.position.x - v0.position.x, d1y = v1.position.y - v0.position.y;
    const float d2x = v2.position.x - v0.position.x, d2y = v2.position.y - v0.position.y;
    const float det = d1x * d2y - d2x * d1y;
    for (int c = 0; c < 4; ++c) {
        const float c0 = channel(v0.color, c);
        const float e1 = channel(v1.color, c) - c0, e2 = channel(v2.color, c) - c0;
        // Solves for the two slopes by Cramer's rule. Values 0 at (0,0), 100 at (10,0) and 50 at
        // (0,10) give det 100, dx 10 and dy 5. For a polygon with almost no area the slopes stay 0
        // and the first corner's colour is used throughout.
        if (std::abs(det) > 1e-6f) {
            plane.dx[c] = (e1 * d2y - e2 * d1y) / det;
            plane.dy[c] = (e2 * d1x - e1 * d2x) / det;
        }
        plane.base[c] = c0 - plane.dx[c] * v0.position.x - plane.dy[c] * v0.position.y;
    }
    return plane;
}

void paintShaded(std::uint32_t* pixels, int count, float x, float y, const ColorPlane& plane,
                 const PixelLayout& layout, bool record) {
    float value[4];
    for (int c = 0; c < 4; ++c)
        value[c] = plane.base[c] + plane.dx[c] * x + plane.dy[c] * y;
    for (int i = 0; i < count; ++i) {
        auto byte = [&](int c) {
            return static_cast<std::uint32_t>(std::clamp(value[c], 0.0f, 255.0f) + 0.5f);
        };
        const std::uint32_t alpha = byte(3);
        if (record) {
            if (alpha != 0)
                pixels[i] = layout.withAlpha(layout.pack(byte(0), byte(1), byte(2)), alpha);
        } else if (alpha == 255) {
            pixels[i] = layout.pack(byte(0), byte(1), byte(2));
        } else if (alpha != 0) {
            pixels[i] = Blend(layout.pack(byte(0), byte(1), byte(2)), alpha).over(pixels[i]);
        }
        for (int c = 0; c < 4; ++c)
            value[c] += plane.dx[c];
    }
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The first pixel whose centre is at or right of (or below) a coordinate: ceil(x - 0.5),
// without a library call. Coordinates are far inside the int range once clipped below.
int firstPixelFrom(float x) {
    // The clamp keeps the conversion to int defined for huge coordinates.
    const float shifted = std::clamp(x - 0.5f, -1e8f, 1e8f);
    // Truncation already rounds negative numbers up, so only a positive fraction needs the extra
    // 1: 2.6 shifts to 2.1 and gives 3, -0.7 shifts to -1.2 and gives -1.
    const int truncated = static_cast<int>(shifted);
    return truncated + (static_cast<float>(truncated) < shifted ? 1 : 0);
}

}  // namespace

// Overwrites without blending; `pixel` must already be packed in the surface's format. Other pixel
// sizes, an empty overlap and a failed lock all leave the surface as it was.
void fillSurfaceRect(SDL_Surface& surface, const SDL_Rect& rect, Uint32 pixel) {
    if (surface.format->BytesPerPixel != 4) return;
    const SDL_Rect bounds{0, 0, surface.w, surface.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &bounds, &area)) return;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return;
    for (int row = area.y; row < area.y + area.h; ++row) {
        // The pitch counts bytes and may include padding after the last pixel, so rows are stepped
        // on a byte pointer before the cast.
        auto* line = reinterpret_cast<std::uint32_t*>(
            static_cast<Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(row) * surface.pitch);
        fillPixels(line + area.x, area.w, pixel);
    }
    if (locked) SDL_UnlockSurface(&surface);
}

namespace {

// One pixel as SDL's generated blitters blend a modulated ARGB8888 source: the colour and alpha
// are scaled by the modulation and the colour by the alpha (each truncated), then blended with
// truncating divisions.
struct ModulatedPixel {
    std::uint32_t red, green, blue, alpha;
    bool keepsAlpha;  // the target has an alpha byte; without one it is written as 0

    std::uint32_t over(std::uint32_t target) const {
        if (alpha == 255) return (keepsAlpha ? 0xFF000000u : 0) | (red << 16) | (green << 8) | blue;
        const std::uint32_t keep = 255 - alpha;
        const std::uint32_t r = red + keep * ((target >> 16) & 255u) / 255;
        const std::uint32_t g = green + keep * ((target >> 8) & 255u) / 255;
        const std::uint32_t b = blue + keep * (target & 255u) / 255;
        const std::uint32_t a = keepsAlpha ? alpha + keep * (target >> 24) / 255 : 0;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
};

ModulatedPixel modulate(std::uint32_t source, SDL_Color modulation, bool keepsAlpha) {
    std::uint32_t red = (source >> 16) & 255u, green = (source >> 8) & 255u, blue = source & 255u;
    std::uint32_t alpha = source >> 24;
    if (modulation.r != 255 || modulation.g != 255 || modulation.b != 255) {
        red = red * modulation.r / 255;
        green = green * modulation.g / 255;
        blue = blue * modulation.b / 255;
    }
    if (modulation.a != 255) alpha = alpha * modulation.a / 255;
    if (alpha < 255) {
        red = red * alpha / 255;
        green = green * alpha / 255;
        blue = blue * alpha / 255;
    }
    return {red, green, blue, alpha, keepsAlpha};
}

// One pixel as SDL's blitter for an unmodulated ARGB8888 source blends it: clear pixels leave
// the target, opaque ones replace it, the others add source x alpha and target x (255 - alpha),
// each divided by 256 (the source's alpha byte counting as 255).
std::uint32_t blendPlain(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t alpha = source >> 24;
    if (alpha == 0) return target;
    if (alpha == 255) return source;
    const std::uint32_t keep = 255 - alpha;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t from = shift == 24 ? 255 : (source >> shift) & 255u;
        out |= (((from * alpha) >> 8) + ((((target >> shift) & 255u) * keep) >> 8)) << shift;
    }
    return out;
}

// blendPlain() for four pixels at once.
void blendPlainFour(std::uint32_t* target, const std::uint32_t* source) {
    Pixels4 from, to;
    std::memcpy(&from, source, sizeof from);
    std::memcpy(&to, target, sizeof to);
    const Pixels4 alpha = from >> 24;
    const Lanes8 alphas = std::bit_cast<Lanes8>(alpha | (alpha << 16));
    const Lanes8 keep = 255 - alphas;
    const Pixels4 colour = from | 0xFF000000u;
    const Lanes8 even = ((std::bit_cast<Lanes8>(colour & 0x00FF00FFu) * alphas) >> 8) +
                        ((std::bit_cast<Lanes8>(to & 0x00FF00FFu) * keep) >> 8);
    const Lanes8 odd = ((std::bit_cast<Lanes8>((colour >> 8) & 0x00FF00FFu) * alphas) >> 8) +
                       ((std::bit_cast<Lanes8>((to >> 8) & 0x00FF00FFu) * keep) >> 8);
    const Pixels4 blended = std::bit_cast<Pixels4>(even) | (std::bit_cast<Pixels4>(odd) << 8);
    const Pixels4 clear = std::bit_cast<Pixels4>(alpha == 0);
    const Pixels4 opaque = std::bit_cast<Pixels4>(alpha == 255);
    const Pixels4 out = (blended & ~(clear | opaque)) | (to & clear) | (from & opaque);
    std::memcpy(target, &out, sizeof out);
}

void blendPlainRow(std::uint32_t* target, const std::uint32_t* source, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4)
        blendPlainFour(target + i, source + i);
    for (; i < count; ++i)
        target[i] = blendPlain(source[i], target[i]);
}

}  // namespace

bool blitModulated(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& source, int x,
                   int y, SDL_Color modulation) {
    const Uint32 format = target.format->format;
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_XRGB8888) ||
        source.format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    const bool plain =
        modulation.r == 255 && modulation.g == 255 && modulation.b == 255 && modulation.a == 255;
    const SDL_Rect bounds{0, 0, target.w, target.h};
    const SDL_Rect placed{x, y, source.w, source.h};
    SDL_Rect inClip, area;
    if (!SDL_IntersectRect(&clip, &bounds, &inClip) ||
        !SDL_IntersectRect(&placed, &inClip, &area)) {
        return true;
    }
    const bool keepsAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    // Rendered letters are white with their coverage in the alpha byte: what a white pixel of
    // each alpha becomes is worked out once.
    std::array<ModulatedPixel, 256> white{};
    if (!plain) {
        for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
            white[alpha] = modulate((alpha << 24) | 0xFFFFFFu, modulation, keepsAlpha);
    }
    const bool locked = SDL_MUSTLOCK(&target);
    if (locked && SDL_LockSurface(&target) != 0) return false;
    for (int row = area.y; row < area.y + area.h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
                               static_cast<const Uint8*>(source.pixels) +
                               static_cast<std::ptrdiff_t>(row - y) * source.pitch) -
                           x;
        auto* to = reinterpret_cast<std::uint32_t*>(
            static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(row) * target.pitch);
        if (plain) {
            blendPlainRow(to + area.x, from + area.x, area.w);
            continue;
        }
        for (int column = area.x; column < area.x + area.w; ++column) {
            const std::uint32_t pixel = from[column];
            if ((pixel >> 24) == 0) {
                // The target stays, but for the padding byte of XRGB8888, written as 0.
                if (!keepsAlpha) to[column] &= 0x00FFFFFFu;
            } else if ((pixel | 0xFF000000u) == 0xFFFFFFFFu) {
                to[column] = white[pixel >> 24].over(to[column]);
            } else {
                to[column] = modulate(pixel, modulation, keepsAlpha).over(to[column]);
            }
        }
    }
    if (locked) SDL_UnlockSurface(&target);
    return true;
}

// Long runs of one value are kept as that value; the pixels between them as they are.
template <typename Emit>
void RecordedShape::scanRuns(const SDL_Rect& bounds, const std::vector<std::uint32_t>& pixels,
                             int alphaShift, Emit emit) {
    constexpr int kSolidRun = 8;
    const auto alphaOf = [alphaShift](std::uint32_t pixel) { return (pixel >> alphaShift) & 255u; };
    for (int y = 0; y < bounds.h; ++y) {
        const std::uint32_t* line = pixels.data() + static_cast<std::size_t>(y) * bounds.w;
        // The end of the run of pixels equal to the one at `x`.
        const auto sameUntil = [&](int x) {
            int end = x + 1;
            while (end < bounds.w && line[end] == line[x])
                ++end;
            return end;
        };
        for (int x = 0; x < bounds.w;) {
            const std::uint32_t alpha = alphaOf(line[x]);
            const int same = sameUntil(x);
            if (alpha == 0 || same - x >= kSolidRun) {
                if (alpha != 0)
                    emit(Run{bounds.y + y, bounds.x + x, same - x, Run::Kind::Solid, line[x]},
                         line + x);
                x = same;
                continue;
            }
            // Opaque or partly clear pixels up to the next clear one, solid run or change of kind.
            const bool opaque = alpha == 255;
            int end = x + 1;
            while (end < bounds.w && alphaOf(line[end]) != 0 &&
                   (alphaOf(line[end]) == 255) == opaque && sameUntil(end) - end < kSolidRun) {
                ++end;
            }
            emit(Run{bounds.y + y, bounds.x + x, end - x,
                     opaque ? Run::Kind::Copy : Run::Kind::Blend, 0},
                 line + x);
            x = end;
        }
    }
}

void RecordedShape::clear(const SDL_PixelFormat& format) {
    alphaShift_ = PixelLayout(format).alpha;
    runs_.clear();
    pixels_.clear();
    area_ = 0;
}

void RecordedShape::append(const SDL_Rect& bounds, const std::vector<std::uint32_t>& pixels) {
    area_ += static_cast<std::size_t>(bounds.w) * static_cast<std::size_t>(bounds.h);
    scanRuns(bounds, pixels, alphaShift_, [&](Run run, const std::uint32_t* first) {
        if (run.kind != Run::Kind::Solid) {
            run.value = static_cast<std::uint32_t>(pixels_.size());
            pixels_.insert(pixels_.end(), first, first + run.count);
        }
        runs_.push_back(run);
    });
}

void RecordedShape::copyFrom(const RecordedShape& other) {
    // Assigning into an empty vector allocates exactly its size, where append() grew by halves.
    runs_.assign(other.runs_.begin(), other.runs_.end());
    pixels_.assign(other.pixels_.begin(), other.pixels_.end());
    area_ = other.area_;
    alphaShift_ = other.alphaShift_;
}

void RecordedShape::blend(SDL_Surface& surface, const SDL_Rect& clip) const {
    if (surface.format->BytesPerPixel != 4 || runs_.empty()) return;
    const SDL_Rect surfaceBounds{0, 0, surface.w, surface.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &surfaceBounds, &area)) return;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return;
    const std::uint32_t opaque = 255u << alphaShift_;
    const int right = area.x + area.w;
    auto run = std::lower_bound(runs_.begin(), runs_.end(), area.y,
                                [](const Run& r, int row) { return r.row < row; });
    for (; run != runs_.end() && run->row < area.y + area.h; ++run) {
        const int left = std::max(run->x, area.x);
        const int end = std::min(run->x + run->count, right);
        if (left >= end) continue;
        auto* line =
            reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) +
                                             static_cast<std::ptrdiff_t>(run->row) * surface.pitch);
        if (run->kind == Run::Kind::Solid) {
            const SolidSpan span{run->value | opaque, (run->value >> alphaShift_) & 255u};
            span.paint(line + left, end - left);
            continue;
        }
        const std::uint32_t* source = pixels_.data() + run->value + (left - run->x);
        if (run->kind == Run::Kind::Copy) {
            std::memcpy(line + left, source, static_cast<std::size_t>(end - left) * 4);
            continue;
        }
        blendPixels(line + left, source, end - left, alphaShift_);
    }
    if (locked) SDL_UnlockSurface(&surface);
}

void PolygonFiller::fill(SDL_Surface& surface, const SDL_Rect& clip, const Mesh& mesh) {
    if (surface.format->BytesPerPixel != 4) return;
    SDL_Rect bounds{0, 0, surface.w, surface.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &bounds, &area)) return;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return;
    const Target target{static_cast<Uint8*>(surface.pixels), surface.pitch, 0, 0, false};
    const PixelLayout layout(*surface.format);
    for (const Mesh::Polygon& polygon : mesh.polygons()) {
        fillPolygon(target, layout, area, mesh.vertices().data() + polygon.first, polygon.count);
    }
    if (locked) SDL_UnlockSurface(&surface);
}

void PolygonFiller::record(const SDL_PixelFormat& format, const Mesh& mesh, const SDL_Rect& bounds,
                           std::uint32_t* pixels) {
    const Target target{reinterpret_cast<Uint8*>(pixels),
                        static_cast<int>(bounds.w * sizeof(std::uint32_t)), bounds.x, bounds.y,
                        true};
    const PixelLayout layout(format);
    for (const Mesh::Polygon& polygon : mesh.polygons()) {
        fillPolygon(target, layout, bounds, mesh.vertices().data() + polygon.first, polygon.count);
    }
}

void PolygonFiller::fillPolygon(const Target& target, const PixelLayout& layout,
                                const SDL_Rect& clip, const SDL_Vertex* vertices, int count) {
    edges_.clear();
    int firstRow = clip.y + clip.h, endRow = clip.y;
    bool uniform = true;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint a = vertices[i].position;
        const SDL_FPoint b = vertices[(i + 1) % count].position;
        uniform = uniform && sameColor(vertices[i].color, vertices[0].color);
        if (a.y == b.y) continue;
        // Each edge is always taken from its upper end, so that two polygons sharing it
        // compute exactly the same crossings.
        const SDL_FPoint top = a.y < b.y ? a : b;
        const SDL_FPoint bottom = a.y < b.y ? b : a;
        Edge edge{top.x, top.y, (bottom.x - top.x) / (bottom.y - top.y), firstPixelFrom(top.y),
                  firstPixelFrom(bottom.y)};
        if (edge.firstRow >= edge.endRow) continue;
        firstRow = std::min(firstRow, edge.firstRow);
        endRow = std::max(endRow, edge.endRow);
        edges_.push_back(edge);
    }
    firstRow = std::max(firstRow, clip.y);
    endRow = std::min(endRow, clip.y + clip.h);
    if (edges_.size() < 2 || firstRow >= endRow) return;

    const SDL_Color solid = vertices[0].color;
    const ColorPlane plane = uniform ? ColorPlane{} : fitPlane(vertices, count);
    const SolidSpan solidSpan{layout.pack(solid.r, solid.g, solid.b), solid.a};
    if (uniform && solid.a == 0) return;
    const int clipRight = clip.x + clip.w;
    // Edges sorted by their first row; `active` holds those that cross the current row.
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
    active_.clear();
    std::size_t next = 0;
    for (int row = firstRow; row < endRow; ++row) {
        while (next < edges_.size() && edges_[next].firstRow <= row) {
            if (edges_[next].endRow > row) active_.push_back(&edges_[next]);
            ++next;
        }
        std::erase_if(active_, [row](const Edge* edge) { return edge->endRow <= row; });
        const float y = static_cast<float>(row) + 0.5f;
        crossings_.clear();
        for (const Edge* edge : active_)
            crossings_.push_back(edge->topX + (y - edge->topY) * edge->slope);
        if (crossings_.size() == 2) {
            if (crossings_[1] < crossings_[0]) std::swap(crossings_[0], crossings_[1]);
        } else {
            std::sort(crossings_.begin(), crossings_.end());
        }
        auto* line = reinterpret_cast<std::uint32_t*>(
            target.pixels + static_cast<std::ptrdiff_t>(row - target.originY) * target.pitch);
        for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
            const int left = std::max(firstPixelFrom(crossings_[k]), clip.x);
            const int right = std::min(firstPixelFrom(crossings_[k + 1]), clipRight);
            if (left >= right) continue;
            if (uniform && target.record) {
                solidSpan.record(line + (left - target.originX), right - left, layout);
            } else if (uniform) {
                solidSpan.paint(line + (left - target.originX), right - left);
            } else {
                paintShaded(line + (left - target.originX), right - left,
                            static_cast<float>(left) + 0.5f, y, plane, layout, target.record);
            }
        }
    }
}

}  // namespace backend
