// Elements the scene keeps for reuse (Scene::recycle and Scene::instantiatePooled): a kept
// element reads as destroyed to everyone who knew it, leaves every phase of the frame, and
// comes back shown under its new parent without being built or awoken again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene_harness.h"

namespace {

using testing_support::Probe;
using testing_support::SceneHarness;
using Journal = std::vector<std::string>;

class SceneRecycleTest : public ::testing::Test {
protected:
    Journal journal_;  // first: the scene's teardown still writes to it
    SceneHarness harness_;
    engine::Scene& scene_ = harness_.scene;
    int built_ = 0;
    // A tile with a probe, and a child with a probe of its own.
    engine::Template tile_{"Tile", [this](engine::Element& element) {
                               ++built_;
                               element.addComponent<Probe>(journal_, "tile");
                               engine::Element& child = scene_.createElement("Mark", &element);
                               child.addComponent<Probe>(journal_, "mark");
                           }};
    engine::Template other_{"Other", [](engine::Element&) {}};

    engine::Element& parent(const std::string& name) { return scene_.createElement(name); }
    Journal take() {
        Journal taken;
        taken.swap(journal_);
        return taken;
    }
};

TEST_F(SceneRecycleTest, KeptElementReadsAsGoneAndComesBackUnbuiltUnderItsNewParent) {
    engine::Element& first = parent("First");
    engine::Element& second = parent("Second");
    engine::Element& tile = scene_.instantiate(tile_, &first);
    tile.localPosition = {5, 6, 7};
    scene_.tick(0.1f);
    take();
    const engine::ElementRef before(tile);

    scene_.recycle(tile, tile_);
    EXPECT_TRUE(tile.isDestroyed());
    EXPECT_EQ(first.child("Tile"), nullptr);
    scene_.tick(0.1f);
    EXPECT_FALSE(before);
    EXPECT_EQ(before.get(), nullptr);
    EXPECT_TRUE(before.assigned());
    EXPECT_TRUE(first.children().empty());
    // Updated in the frame it went, as a destroyed element is; not torn down, and out of the
    // update phase while kept.
    EXPECT_EQ(take(), (Journal{"tile:update", "mark:update"}));
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{}));

    engine::Element& sibling = scene_.createElement("Sibling", &second);
    bool reused = false;
    engine::Element& again = scene_.instantiatePooled(tile_, &second, &reused);
    EXPECT_TRUE(reused);
    EXPECT_EQ(&again, &tile);
    EXPECT_EQ(built_, 1);
    EXPECT_FALSE(again.isDestroyed());
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.parent(), &second);
    EXPECT_EQ(second.children().back().get(), &again);  // last in draw order
    EXPECT_EQ(second.children().front().get(), &sibling);
    EXPECT_EQ(again.localPosition, (engine::Vec3{}));
    EXPECT_FALSE(before);  // an old reference stays empty
    EXPECT_TRUE(engine::ElementRef(again));
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"tile:update", "mark:update"}));
}

TEST_F(SceneRecycleTest, InstantiatesWhenNothingOfThatTemplateIsKept) {
    engine::Element& holder = parent("Holder");
    bool reused = true;
    scene_.instantiatePooled(tile_, &holder, &reused);
    EXPECT_FALSE(reused);
    EXPECT_EQ(built_, 1);

    scene_.recycle(*holder.child("Tile"), tile_);
    scene_.tick(0.1f);
    scene_.instantiatePooled(other_, &holder, &reused);
    EXPECT_FALSE(reused);  // only its own template's instances come back
    scene_.instantiatePooled(tile_, &holder, &reused);
    EXPECT_TRUE(reused);
    scene_.instantiatePooled(tile_, &holder, &reused);
    EXPECT_FALSE(reused);  // the one kept is taken
    EXPECT_EQ(built_, 2);
}

TEST_F(SceneRecycleTest, ElementsThatCannotBeKeptAreDestroyed) {
    struct Case {
        const char* what;
        int tiles;
        bool destroyParent;
        int expectedTeardowns;  // tile probes torn down in the frame
    };
    const Case cases[] = {
        {"below a destroyed element it goes with it", 1, true, 1},
        {"beyond the number kept the rest are destroyed", int(engine::Scene::kKeptPerTemplate) + 2,
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Element& holder = parent("Holder");
        std::vector<engine::Element*> tiles;
        for (int i = 0; i < c.tiles; ++i)
            tiles.push_back(&scene_.instantiate(tile_, &holder));
        scene_.tick(0.1f);
        take();
        for (engine::Element* tile : tiles)
            scene_.recycle(*tile, tile_);
        if (c.destroyParent) scene_.destroy(holder);
        scene_.tick(0.1f);
        const Journal journal = take();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "tile:destroy"), c.expectedTeardowns);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "mark:destroy"), c.expectedTeardowns);
        // Empty the kept instances for the next case.
        bool reused = true;
        while (reused)
            scene_.destroy(scene_.instantiatePooled(tile_, nullptr, &reused));
        scene_.tick(0.1f);
        take();
    }
}

TEST_F(SceneRecycleTest, StartAgainStartsTheSubtreeInTheNextFrameAsANewInstanceWould) {
    // Asked during an update, as a popup taken from the kept ones is: nothing of the subtree
    // runs again in that frame, and a pause between frames does not reach it.
    auto& early = scene_.createElement("Early").addComponent<Probe>(journal_, "early");
    engine::Element& tile = scene_.instantiate(tile_);
    scene_.tick(0.1f);
    take();
    early.onUpdate = [&](Probe&) { scene_.startAgain(tile); };
    scene_.tick(0.1f);
    early.onUpdate = nullptr;
    EXPECT_EQ(take(), (Journal{"early:update"}));
    scene_.notifyPause(true);
    EXPECT_EQ(take(), (Journal{"early:pause"}));
    scene_.tick(0.1f);
    EXPECT_EQ(take(),
              (Journal{"tile:start", "mark:start", "early:update", "tile:update", "mark:update"}));
    scene_.tick(0.1f);
    EXPECT_EQ(take(), (Journal{"early:update", "tile:update", "mark:update"}));
}

TEST_F(SceneRecycleTest, KeptElementsDropTheirTasksAndAreTornDownWithTheScene) {
    Journal journal;
    {
        SceneHarness harness;
        engine::Template recipe{"Tile", [&journal](engine::Element& element) {
                                    element.addComponent<Probe>(journal, "tile");
                                }};
        engine::Element& tile = harness.scene.instantiate(recipe);
        harness.scene.tick(0.1f);
        auto& probe = *tile.getComponent<Probe>();
        probe.runAfter(0.15f, [&journal] { journal.push_back("task"); });
        harness.scene.recycle(tile, recipe);
        harness.scene.tick(0.1f);
        harness.scene.instantiatePooled(recipe, nullptr);
        harness.scene.tick(0.1f);
        harness.scene.tick(0.1f);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "task"), 0);
        harness.scene.recycle(tile, recipe);
        harness.scene.tick(0.1f);
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"tile:destroy"}));
}

}  // namespace
