// Shapes rasterised once. A software canvas paints each sprite part as a small mesh; most parts
// (the letter tiles, button faces and panels) come back frame after frame with the same mesh at
// the same place, so the pixels it paints are recorded once and blended from the record after.
// A record is keyed by everything its mesh is made from (the part's box, corner radius and
// stroke, its colour after the tint, the image's size, place and turn on the output), so any
// change of size, colour, theme, radius, stroke, rotation or place draws the shape anew.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "backend/render/mesh.h"
#include "backend/render/polygon_fill.h"

namespace backend {

// What a shape's mesh is made from, compared bit for bit.
struct ShapeKey {
    std::uint32_t kind = 0;
    std::uint32_t rgba = 0;
    std::array<float, 12> values{};
    friend bool operator==(const ShapeKey& a, const ShapeKey& b);
};

class ShapeCache {
public:
    struct Counts {
        std::size_t blended = 0;   // draws served from a record
        std::size_t recorded = 0;  // records made
        std::size_t filled = 0;    // draws filled straight onto the target
    };

    // At most `maxEntries` records of at most `maxPixels` pixels in all; a shape larger than
    // `maxEntryPixels` is always filled straight.
    ShapeCache(std::size_t maxEntries, std::size_t maxPixels, std::size_t maxEntryPixels);

    // Paints the shape `key` names onto `surface` inside `clip`, as PolygonFiller::fill() paints
    // the mesh `build` makes into `mesh`. A shape met for the first time is filled straight (a
    // moving or resizing shape never comes back); met again within the last few distinct
    // shapes it is recorded, inside `limit` (the part of the output that can ever be drawn
    // on), and blended from the record from then on.
    template <typename Build>
    void draw(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Rect& limit,
              const ShapeKey& key, Mesh& mesh, PolygonFiller& filler, Build build) {
        const std::uint64_t hash = hashOf(key, surface);
        if (const RecordedShape* shape = find(hash, key, surface)) {
            shape->blend(surface, clip);
            return;
        }
        mesh.clear();
        build(mesh);
        drawMissed(hash, key, surface, clip, limit, mesh, filler);
        mesh.clear();
    }

    // Drops the least recently used records until the bounds hold. Call between frames.
    void trim();

    void setEnabled(bool enabled);
    std::size_t size() const { return entries_.size(); }
    const Counts& counts() const { return counts_; }

private:
    struct Entry {
        explicit Entry(RecordMemory* memory) : shape(memory) {}
        ShapeKey key;
        Uint32 format = 0;
        RecordedShape shape;
        std::uint64_t lastUse = 0;
    };
    static std::uint64_t hashOf(const ShapeKey& key, const SDL_Surface& surface);
    const RecordedShape* find(std::uint64_t hash, const ShapeKey& key, const SDL_Surface& surface);
    void drawMissed(std::uint64_t hash, const ShapeKey& key, SDL_Surface& surface,
                    const SDL_Rect& clip, const SDL_Rect& limit, const Mesh& mesh,
                    PolygonFiller& filler);
    // Marks `hash` as seen; true when it was seen before among the recent ones.
    bool seenBefore(std::uint64_t hash);
    const Entry* record(std::uint64_t hash, const ShapeKey& key, SDL_Surface& surface,
                        const SDL_Rect& limit, const Mesh& mesh, PolygonFiller& filler);

    static constexpr std::size_t kRecentShapes = 128;

    std::size_t maxEntries_;
    std::size_t maxPixels_;
    std::size_t maxEntryPixels_;
    std::size_t pixels_ = 0;
    std::uint64_t clock_ = 0;
    bool enabled_ = true;
    // The records' runs, pixels and map nodes: what a dropped record gave back serves the next.
    RecordMemory memory_;
    using EntryAllocator = RecordAllocator<std::pair<const std::uint64_t, Entry>>;
    std::unordered_map<std::uint64_t, Entry, std::hash<std::uint64_t>, std::equal_to<>,
                       EntryAllocator>
        entries_{0, std::hash<std::uint64_t>{}, std::equal_to<>{}, EntryAllocator(&memory_)};
    std::vector<std::uint32_t> scratch_;  // a band of a shape's box while it is recorded
    RecordedShape building_;              // the shape being recorded
    std::array<std::uint64_t, kRecentShapes> recent_{};
    std::size_t nextRecent_ = 0;
    Counts counts_;
};

}  // namespace backend
