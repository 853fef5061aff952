// Clips synthesised after start-up: named and silent until filled, then the same samples as the
// clips made at once; the sound source fills them in the frame after its start, or before the
// first cue when one plays sooner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "scene/sounds.h"
#include "support/bare_scene.h"

namespace {

TEST(DeferredSounds, NamedAndSilentUntilFilledThenAsSynthesisedInPlace) {
    scene::DeferredSounds deferred(22050);
    const auto before = scene::allSounds(deferred.sounds());
    const auto made = scene::allSounds(scene::synthesizeSounds(22050));
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(made[i]->name);
        EXPECT_EQ(before[i]->name, made[i]->name);
        EXPECT_TRUE(before[i]->samples.empty());
    }
    EXPECT_FALSE(deferred.filled());
    deferred.fill();
    deferred.fill();  // once only
    const auto after = scene::allSounds(deferred.sounds());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(made[i]->name);
        EXPECT_EQ(after[i], before[i]);  // the same clip objects
        EXPECT_EQ(after[i]->sampleRate, made[i]->sampleRate);
        EXPECT_EQ(after[i]->samples, made[i]->samples);
    }
}

struct HeardAudio : engine::AudioSink {
    std::vector<std::string> heard;  // each clip's name, with "(silent)" for an empty one
    void play(const engine::AudioClipPtr& clip) override {
        heard.push_back(clip->name + (clip->samples.empty() ? "(silent)" : ""));
    }
};

// A source whose preparation gives its clip samples; `playAtStart` plays it in the first frame.
struct SourceFixture {
    explicit SourceFixture(bool playAtStart) {
        clip->name = "click";
        engine::Element& holder = scene.createElement("Audio");
        auto& source = holder.addComponent<engine::AudioSource>();
        source.setPreparation([this] {
            ++prepared;
            clip->samples.assign(8, 0.5f);
        });
        if (playAtStart) holder.addComponent<PlayAtStart>(source, clip);
    }
    struct PlayAtStart : engine::Component {
        PlayAtStart(engine::AudioSource& s, engine::AudioClipPtr c)
            : source(s), clip(std::move(c)) {}
        void start() override { source.playOneShot(clip); }
        engine::AudioSource& source;
        engine::AudioClipPtr clip;
    };

    support::BareServices services;
    HeardAudio audio;
    std::shared_ptr<engine::AudioClip> clip = std::make_shared<engine::AudioClip>();
    engine::Scene scene{
        engine::SceneServices{services.log, *services.store, services.device, audio, 1}};
    int prepared = 0;
};

TEST(DeferredSounds, SourcePreparesAfterTheFirstFrameOrBeforeAnEarlierCue) {
    SourceFixture quiet(false);
    quiet.scene.tick(1.0f / 30);
    EXPECT_EQ(quiet.prepared, 0);  // the first frame does not wait for it
    quiet.scene.tick(1.0f / 30);
    EXPECT_EQ(quiet.prepared, 1);
    quiet.scene.tick(1.0f / 30);
    EXPECT_EQ(quiet.prepared, 1);

    SourceFixture early(true);
    early.scene.tick(1.0f / 30);
    EXPECT_EQ(early.prepared, 1);
    EXPECT_EQ(early.audio.heard, (std::vector<std::string>{"click"}));  // not silent
    early.scene.tick(1.0f / 30);
    EXPECT_EQ(early.prepared, 1);
}

}  // namespace
