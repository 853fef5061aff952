// A fingerprint of a draw list, so the window presents a frame only when what it shows changed.
#pragma once

#include <cstdint>

#include "engine/render/draw_list.h"

namespace backend {

// A 64-bit hash of everything that affects the pixels: the background and every command's
// fields, in order. Sprites count by identity (they are immutable and shared).
std::uint64_t drawListHash(const engine::DrawList& list);

}  // namespace backend
