/*
 * Reduces a draw list to one 64-bit number by feeding its background, command count and commands
 * through a running hash. drawListHash visits each command, and the addCommand overload for its
 * type feeds the fields in a fixed order. Since the state depends on that order, the same commands
 * in another order normally give another value.
 */
#include "backend/sdl/draw_list_hash.h"

#include <bit>
#include <string_view>
#include <variant>

namespace backend {

namespace {

// FNV-1a over the fields, fed one value at a time.
class Fingerprint {
public:
    // Always feeds eight bytes, lowest first, taken by shifting, so the result does not depend on
    // the machine's byte order.
    void add(std::uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            hash_ ^= (value >> shift) & 0xFF;
            hash_ *= kPrime;
        }
    }
    // Hashes the bit pattern, so 0.0 and -0.0 count as different although they compare equal.
    void add(float value) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void add(engine::Vec2 value) {
        add(value.x);
        add(value.y);
    }
    void add(engine::Color value) {
        add(value.r);
        add(value.g);
        add(value.b);
        add(value.a);
    }
    void add(std::string_view text) {
        // The length goes first to mark where the text ends and the next field begins.
        add(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= kPrime;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void addCommand(Fingerprint& print, const engine::DrawImage& image) {
    // The leading 1 or 2 tells images from texts.
    print.add(std::uint64_t{1});
    // The address stands for the sprite, so hashes are comparable only within one run, while the
    // sprites stay alive.
    print.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(image.sprite.get())));
    print.add(image.centre);
    print.add(image.size);
    print.add(image.rotationDeg);
    print.add(image.tint);
}

void addCommand(Fingerprint& print, const engine::DrawText& text) {
    print.add(std::uint64_t{2});
    print.add(std::string_view(text.text));
    print.add(text.centre);
    print.add(text.size);
    print.add(text.fontSize);
    print.add(text.scale);
    print.add(text.color);
    print.add(static_cast<std::uint64_t>(text.align));
    // Two flags share one value: wrap alone is 1, bold alone 2, both 3.
    print.add(static_cast<std::uint64_t>((text.wrap ? 1 : 0) | (text.bold ? 2 : 0)));
}

}  // namespace

std::uint64_t drawListHash(const engine::DrawList& list) {
    Fingerprint print;
    print.add(list.background);
    print.add(static_cast<std::uint64_t>(list.commands.size()));
    for (const auto& command : list.commands) {
        std::visit([&print](const auto& drawn) { addCommand(print, drawn); }, command);
    }
    return print.value();
}

}  // namespace backend
