// A small least-recently-used cache of textures made from text, so a frame that shows the same
// texts as the last one renders none of them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backend/render/sdl_handles.h"

namespace backend {

struct CachedTexture {
    TexturePtr texture;  // null: the text draws nothing (remembered so it is not laid out again)
    SurfacePtr pixels;   // the texture's pixels, where a software canvas blends them itself
    int width = 0;
    int height = 0;
    float anchorX = 0;  // a point of the texture, in its pixels, that the caller places
    float anchorY = 0;
    float extentX = 0;  // any extra size the caller needs (a text's layout box)
    float extentY = 0;
};

template <typename Key, typename Hash>
class TextureCache {
public:
    TextureCache(std::size_t maxEntries, std::size_t maxPixels)
        : maxEntries_(maxEntries), maxPixels_(maxPixels) {
        // One more than the bound: an entry is inserted before trim() drops the oldest.
        entries_.reserve(maxEntries_ + 1);
    }

    // The entry for `key`, marked as used now; null when absent.
    const CachedTexture* find(const Key& key) {
        auto found = entries_.find(key);
        if (found == entries_.end()) return nullptr;
        found->second.lastUse = ++clock_;
        return &found->second.texture;
    }

    const CachedTexture* insert(const Key& key, CachedTexture texture) {
        if (auto old = entries_.find(key); old != entries_.end()) {
            pixels_ -= pixelCount(old->second.texture);
            entries_.erase(old);
        }
        pixels_ += pixelCount(texture);
        if (spare_.empty()) {
            auto position = entries_.emplace(key, Entry{std::move(texture), ++clock_}).first;
            return &position->second.texture;
        }
        // The node of an entry trim() dropped takes the new one, so a full cache that replaces
        // its oldest text allocates nothing.
        spare_.key() = key;
        spare_.mapped() = Entry{std::move(texture), ++clock_};
        return &entries_.insert(std::move(spare_)).position->second.texture;
    }

    // Drops the least recently used entries until the cache is within its bounds. Pointers from
    // find() and insert() stay valid until the next trim().
    void trim() {
        while (!entries_.empty() && (entries_.size() > maxEntries_ || pixels_ > maxPixels_)) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            }
            pixels_ -= pixelCount(oldest->second.texture);
            spare_ = entries_.extract(oldest);
            spare_.mapped().texture = CachedTexture{};
        }
    }

    std::size_t size() const { return entries_.size(); }
    void clear() {
        entries_.clear();
        spare_ = {};
        pixels_ = 0;
    }

private:
    struct Entry {
        CachedTexture texture;
        std::uint64_t lastUse = 0;
    };
    static std::size_t pixelCount(const CachedTexture& texture) {
        return static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
    }

    std::size_t maxEntries_;
    std::size_t maxPixels_;
    std::size_t pixels_ = 0;
    std::uint64_t clock_ = 0;
    std::unordered_map<Key, Entry, Hash> entries_;
    typename std::unordered_map<Key, Entry, Hash>::node_type spare_;  // a dropped entry's node
};

}  // namespace backend
