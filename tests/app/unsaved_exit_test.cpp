// A run whose store stops writing in mid-game: the canvas says the game is not being kept, the
// steps wait in memory and are written once the store heals; a run that ends before it heals
// says so and exits 1.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "app/desktop/program_run.h"
#include "app/session/game_session.h"
#include "process_fixture.h"
#include "support/faulty_vfs.h"

namespace {

using namespace process_test;
using support::FaultyVfs;

// Standard error, kept while the object lives.
class CapturedErrors {
public:
    // rdbuf(new) installs the new buffer and returns the old one, so a single call both redirects
    // and remembers. text_ is declared before old_ and is therefore already built when its buffer
    // is handed over.
    CapturedErrors() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    // Runs before text_ is destroyed, so std::cerr is never left pointing at a dead buffer.
    ~CapturedErrors() { std::cerr.rdbuf(old_); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

class UnsavedExit : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a fault set on the shared instance does
    // not carry over into the next test.
    void TearDown() override { FaultyVfs::instance().clear(); }

    app::CommandLine line() const {
        app::CommandLine command;
        command.headless = true;
        command.dataDir = dir_.path();
        command.nowEpoch = 1'800'000'000;
        command.seed = 3;
        command.ads = app::AdsMode::Off;
        return command;
    }
    // A missing note fails the test here, and the null check then returns false instead of
    // dereferencing it.
    bool noteShown(app::GameSession& session) {
        engine::Element* note = session.scene().find("StoreHealth/NotKept");
        EXPECT_NE(note, nullptr);
        return note && note->activeInHierarchy();
    }
    // The merge around cell 12, which scores.
    void merge(app::GameSession& session) {
        session.tapCell(12);
        session.wait(2.0f);
    }
    support::TempDir dir_;
};

TEST_F(UnsavedExit, TheCanvasSaysSoAndTheStepsAreWrittenWhenTheStoreHeals) {
    preload(dir_.path(), gameWithAPairAroundCell12());
    const app::CommandLine command = line();
    // Declared before the run and the session, so it outlives both and also catches what their
    // destructors print.
    CapturedErrors errors;
    FaultyVfs::instance().install();
    app::ProgramRun run(command, app::ProgramRun::TraceFlush::Buffered);
    ASSERT_TRUE(run.takeDataFolder());
    app::GameSession session(run.sessionOptions());
    session.frames(5);
    EXPECT_FALSE(noteShown(session));

    // Set only after the first five frames, so the store opens normally and the failure comes in
    // mid-game.
    FaultyVfs::instance().failAt(FaultyVfs::Call::Write, 1, FaultyVfs::Lasting::UntilCleared);
    merge(session);
    EXPECT_TRUE(noteShown(session));
    // Read from the session while writes still fail; the same number is looked for in the file
    // after the end.
    const std::int32_t score = session.store().getInt("score");
    EXPECT_GT(score, 0) << "the step is played on";
    EXPECT_NE(errors.text().find("will not be kept"), std::string::npos) << errors.text();

    FaultyVfs::instance().clear();
    session.wait(3.0f);  // past the pause before the next try
    EXPECT_FALSE(noteShown(session));
    EXPECT_EQ(run.end(session), 0);
    // Read back from the folder, not from the session, so a score held only in memory would not
    // pass.
    EXPECT_EQ(storedValues(dir_.path()).at("score"), score);
    EXPECT_EQ(storedValues(dir_.path()).at("12"), 2);
}

TEST_F(UnsavedExit, AnEndWithStepsNotSavedSaysSoAndExits1) {
    preload(dir_.path(), gameWithAPairAroundCell12());
    const app::CommandLine command = line();
    CapturedErrors errors;
    FaultyVfs::instance().install();
    app::ProgramRun run(command, app::ProgramRun::TraceFlush::Buffered);
    ASSERT_TRUE(run.takeDataFolder());
    app::GameSession session(run.sessionOptions());
    session.frames(5);
    FaultyVfs::instance().failAt(FaultyVfs::Call::Write, 1, FaultyVfs::Lasting::UntilCleared);
    merge(session);
    // The fault is still set here, unlike in the test above, so the end cannot write the waiting
    // steps.
    EXPECT_EQ(run.end(session), 1);
    FaultyVfs::instance().clear();
    const std::string text = errors.text();
    EXPECT_NE(text.find("could not be saved"), std::string::npos) << text;
    EXPECT_EQ(storedValues(dir_.path()).at("score"), 0) << "the file holds the game as it was";
}

}  // namespace
