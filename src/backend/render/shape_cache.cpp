/*
 * Chooses, for each shape drawn, between blending recorded pixels, filling the mesh straight and
 * making a new record. A draw hashes its key and asks find(); only a miss builds the mesh and
 * reaches drawMissed(), which fills a newcomer and records a shape whose hash is still in the ring
 * of recent misses. Records carry the use clock's value, by which trim() picks what to drop, and
 * pixels_ must follow each record made, replaced or dropped, or the pixel bound drifts.
 */
#include "backend/render/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace backend {
namespace {

// The seed is shifted and multiplied at each step, so the result depends on the order of the
// values as well as on the values.
std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    return seed * 0xff51afd7ed558ccdull;
}

// Widened to 64 bits so that hashOf() can shift the result left by 32. Since the raw bits count,
// 0.0 and -0.0 hash apart, just as operator== tells them apart.
std::uint64_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The pixels whose centres the mesh can cover, inside `limit`.
SDL_Rect meshBounds(const Mesh& mesh, const SDL_Rect& limit) {
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const SDL_Vertex& vertex : mesh.vertices()) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        top = std::min(top, vertex.position.y);
        bottom = std::max(bottom, vertex.position.y);
    }
    // Converting a float outside int's range is undefined, so the edges are held to a range that
    // fits, widths included.
    const auto clamp = [](float value) { return std::clamp(value, -1e8f, 1e8f); };
    // With x from 10.2 to 14.5 the box starts at 10 and is 15 - 10 + 1 = 6 wide, covering columns
    // 10 to 15.
    const SDL_Rect box{static_cast<int>(std::floor(clamp(left))),
                       static_cast<int>(std::floor(clamp(top))),
                       static_cast<int>(std::ceil(clamp(right)) - std::floor(clamp(left))) + 1,
                       static_cast<int>(std::ceil(clamp(bottom)) - std::floor(clamp(top))) + 1};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&box, &limit, &inside)) return {};
    return inside;
}

}  // namespace

ShapeCache::ShapeCache(std::size_t maxEntries, std::size_t maxPixels, std::size_t maxEntryPixels)
    : maxEntries_(maxEntries), maxPixels_(maxPixels), maxEntryPixels_(maxEntryPixels) {
    // One more than the bound: a record is made before trim() drops the oldest.
    entries_.reserve(maxEntries_ + 1);
}

void ShapeCache::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) {
        // The ring is wiped with the records, so after switching back on a shape must again be met
        // twice before it is recorded.
        entries_.clear();
        pixels_ = 0;
        recent_.fill(0);
    }
}

bool operator==(const ShapeKey& a, const ShapeKey& b) {
    return a.kind == b.kind && a.rgba == b.rgba &&
           std::memcmp(a.values.data(), b.values.data(), sizeof a.values) == 0;
}

std::uint64_t ShapeCache::hashOf(const ShapeKey& key, const SDL_Surface& surface) {
    std::uint64_t seed = mix(surface.format->format, key.kind);
    seed = mix(seed, key.rgba);
    // Two floats go into each step, twelve values in six steps. With an odd count the last would
    // be left out of the hash, though operator== would still compare it.
    for (std::size_t i = 0; i + 1 < key.values.size(); i += 2)
        seed = mix(seed, bitsOf(key.values[i]) | (bitsOf(key.values[i + 1]) << 32));
    return seed == 0 ? 1 : seed;  // 0 marks an empty slot of the recent shapes
}

const RecordedShape* ShapeCache::find(std::uint64_t hash, const ShapeKey& key,
                                      const SDL_Surface& surface) {
    if (!enabled_ || surface.format->BytesPerPixel != 4) return nullptr;
    const auto found = entries_.find(hash);
    // Different keys can share a hash, so the stored key and pixel format must match too;
    // otherwise the wrong shape would be blended.
    if (found == entries_.end() || !(found->second.key == key) ||
        found->second.format != surface.format->format) {
        return nullptr;
    }
    found->second.lastUse = ++clock_;
    ++counts_.blended;
    return &found->second.shape;
}

bool ShapeCache::seenBefore(std::uint64_t hash) {
    // A hit does not renew its place in the ring: a hash is overwritten once 128 newer ones have
    // been added.
    if (std::find(recent_.begin(), recent_.end(), hash) != recent_.end()) return true;
    recent_[nextRecent_] = hash;
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return false;
}

void ShapeCache::drawMissed(std::uint64_t hash, const ShapeKey& key, SDL_Surface& surface,
                            const SDL_Rect& clip, const SDL_Rect& limit, const Mesh& mesh,
                            PolygonFiller& filler) {
    if (mesh.empty()) return;
    // seenBefore() also writes to the ring, so it comes last: with the cache off or another pixel
    // size, nothing is remembered. When record() declines, the shape is filled below.
    if (enabled_ && surface.format->BytesPerPixel == 4 && seenBefore(hash)) {
        if (const Entry* entry = record(hash, key, surface, limit, mesh, filler)) {
            entry->shape.blend(surface, clip);
            return;
        }
    }
    ++counts_.filled;
    filler.fill(surface, clip, mesh);
}

const ShapeCache::Entry* ShapeCache::record(std::uint64_t hash, const ShapeKey& key,
                                            SDL_Surface& surface, const SDL_Rect& limit,
                                            const Mesh& mesh, PolygonFiller& filler) {
    // Bounded by `limit` rather than the current clip, so the record also serves later draws whose
    // clip shows more of the shape.
    const SDL_Rect bounds = meshBounds(mesh, limit);
    const std::size_t area =
        static_cast<std::size_t>(bounds.w) * static_cast<std::size_t>(bounds.h);
    if (area == 0 || area > maxEntryPixels_) return nullptr;
    // On a hash collision this returns the other shape's entry, which is overwritten; its area
    // leaves the total first.
    Entry& entry = entries_.try_emplace(hash, &memory_).first->second;
    pixels_ -= entry.shape.area();
    entry.key = key;
    entry.format = surface.format->format;
    // Recorded in bands of rows, so that a large panel never needs its whole box at once, into
    // storage kept from record to record; the entry then takes a copy of just the size it needs.
    building_.clear(*surface.format);
    constexpr int kBandPixels = 16 << 10;
    // A box 300 wide and 120 high gives 16384 / 300 = 54 rows a band, so bands of 54, 54 and 12. A
    // box wider than 16384 still gets one row at a time.
    const int bandRows = std::max(1, kBandPixels / bounds.w);
    for (int top = bounds.y; top < bounds.y + bounds.h; top += bandRows) {
        const SDL_Rect band{bounds.x, top, bounds.w, std::min(bandRows, bounds.y + bounds.h - top)};
        // Zeroed for each band, so no pixels of the previous band carry over.
        scratch_.assign(static_cast<std::size_t>(band.w) * static_cast<std::size_t>(band.h), 0);
        filler.record(*surface.format, mesh, band, scratch_.data());
        building_.append(band, scratch_);
    }
    entry.shape.copyFrom(building_);
    entry.lastUse = ++clock_;
    pixels_ += area;
    ++counts_.recorded;
    return &entry;
}

void ShapeCache::trim() {
    while (!entries_.empty() && (entries_.size() > maxEntries_ || pixels_ > maxPixels_)) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        // The area is read before erase(), which destroys the entry.
        pixels_ -= oldest->second.shape.area();
        entries_.erase(oldest);
    }
}

}  // namespace backend
