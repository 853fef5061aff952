// QR codes made at run time (libqrencode, or the program's own encoder where it is missing): the
// matrix of a text and a sprite that draws it on a white quiet zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"

namespace scene {

// A square QR symbol: `width` x `width` modules, row-major, top row first, 1 = dark.
struct QrMatrix {
    int width = 0;
    std::vector<std::uint8_t> modules;

    bool dark(int column, int row) const {
        return modules[static_cast<std::size_t>(row * width + column)] != 0;
    }
};

// The light margin a reader needs around a symbol, in modules.
inline constexpr int kQuietZoneModules = 4;

// Encodes `text` as bytes (8-bit mode) with error correction level M in the smallest version
// that holds it. Nothing for an empty text, a text with a NUL byte or one too long for a code.
std::optional<QrMatrix> encodeQr(std::string_view text);

// A square sprite: white background, the symbol's dark modules in black, `quietZone` light
// modules around it. The Cells part covers the whole sprite, quiet zone included.
engine::SpritePtr qrSprite(const QrMatrix& matrix, int quietZone = kQuietZoneModules);

}  // namespace scene
