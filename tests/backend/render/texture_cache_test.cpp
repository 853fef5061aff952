// The least-recently-used cache of text textures: what it keeps and drops, also once it reuses
// the storage of dropped entries for new ones.
#include "backend/render/texture_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace backend {
namespace {

using Cache = TextureCache<std::string, std::hash<std::string>>;

CachedTexture sized(int width) {
    CachedTexture texture;
    texture.width = width;
    texture.height = 1;
    return texture;
}

TEST(TextureCache, DropsTheLeastRecentlyUsedAndReusesItsPlaceForTheNext) {
    Cache cache(3, 1000);
    cache.insert("a long text that does not fit in a short string", sized(1));
    cache.insert("b", sized(2));
    cache.insert("c", sized(3));
    ASSERT_NE(cache.find("a long text that does not fit in a short string"), nullptr);
    cache.insert("d", sized(4));
    cache.trim();  // "b" is the least recently used
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.find("b"), nullptr);
    // The next insert takes the dropped entry's storage: a new key with its own texture, and
    // the others as they were.
    cache.insert("e", sized(5));
    ASSERT_NE(cache.find("e"), nullptr);
    EXPECT_EQ(cache.find("e")->width, 5);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(cache.find("a long text that does not fit in a short string")->width, 1);
    EXPECT_EQ(cache.find("c")->width, 3);
    EXPECT_EQ(cache.find("d")->width, 4);
    cache.trim();
    EXPECT_EQ(cache.size(), 3u);
}

TEST(TextureCache, KeepsWithinItsPixelsAndReplacesAKeyInsertedAgain) {
    Cache cache(10, 100);
    cache.insert("x", sized(60));
    cache.insert("y", sized(30));
    cache.insert("x", sized(50));  // replaces the first "x"
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find("x")->width, 50);
    cache.insert("z", sized(40));
    cache.trim();  // 120 pixels: "y" goes, the least recently used
    EXPECT_EQ(cache.find("y"), nullptr);
    EXPECT_EQ(cache.find("x")->width, 50);
    EXPECT_EQ(cache.find("z")->width, 40);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    cache.insert("w", sized(1));
    EXPECT_EQ(cache.find("w")->width, 1);
}

}  // namespace
}  // namespace backend
