// Runs the headless script tests/app/scripts/first_run_to_first_merge.txt with the real binary
// on an empty data folder: the whole tutorial, its finish, and the first merge of the first
// real game, checked through the trace, the dumps and the store left on disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/board/board_rules.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScript =
    fs::path(LEXIFUSE_SOURCE_DIR) / "tests/app/scripts/first_run_to_first_merge.txt";

struct Finished {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;
};

// The binary with `arguments`, no shell, its output in files of `dir`.
Finished runBinary(const std::vector<std::string>& arguments, const fs::path& dir) {
    const std::vector<std::string> environment = {"HOME=" + dir.string(), "PATH=/usr/bin:/bin",
                                                  "LC_ALL=C"};
    const support::Finished finished =
        support::runProgram(LEXIFUSE_BINARY, arguments, environment, dir);
    if (!finished.started) ADD_FAILURE() << "cannot start " << LEXIFUSE_BINARY;
    return {finished.status, support::linesOf(finished.out), finished.err};
}

bool startsWith(const std::string& line, std::string_view prefix) {
    return line.rfind(prefix, 0) == 0;
}

// The index of the first line equal to `wanted` at or after `from`, or lines.size().
std::size_t find(const std::vector<std::string>& lines, std::string_view wanted,
                 std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == wanted) return i;
    }
    return lines.size();
}

std::vector<std::string> cuesBetween(const std::vector<std::string>& lines, std::size_t from,
                                     std::size_t to) {
    std::vector<std::string> cues;
    for (std::size_t i = from; i < to && i < lines.size(); ++i) {
        if (startsWith(lines[i], "cue ")) cues.push_back(lines[i].substr(4));
    }
    return cues;
}

class FirstRunScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_ / "data");
        run_ =
            runBinary({"--headless", "--data-dir", (dir_ / "data").string(), "--seed", "1", "--now",
                       "1800000000", "--lang", "English", "--trace", "--script", kScript.string()},
                      dir_);
    }
    support::TempDir temp_{"lexifuse_first_run."};
    const fs::path dir_ = temp_.path();
    Finished run_;
};

TEST_F(FirstRunScript, GoesFromAFreshStoreThroughTheTutorialToTheFirstMerge) {
    ASSERT_EQ(run_.status, 0) << run_.err;
    const std::vector<std::string>& lines = run_.lines;
    auto hasLineStarting = [&](std::string_view prefix) {
        for (const std::string& line : lines) {
            if (startsWith(line, prefix)) return true;
        }
        return false;
    };

    // The opening: lesson 1's pointer and instruction.
    EXPECT_TRUE(hasLineStarting("element Teach/Lesson1/ClickPos/HandPointer shown at 0 "));
    EXPECT_TRUE(hasLineStarting("element Tip shown at 0 -556 text \"Click on the 1 empty grid"));
    EXPECT_TRUE(hasLineStarting("element Teach/Finish shown"));

    // The lessons: a refusal, then five merges with their lesson openings, then the finish.
    const std::size_t finished = find(lines, "store teached 1");
    ASSERT_LT(finished, lines.size()) << "the tutorial was never finished";
    EXPECT_EQ(cuesBetween(lines, 0, finished),
              (std::vector<std::string>{"restart", "noMerge", "click", "merge", "restart", "click",
                                        "merge", "click", "merge", "restart", "click", "merge",
                                        "restart", "click", "merge", "button", "restart"}));

    // The first real game: buttons in the game layout, then one merge of two "A".
    EXPECT_TRUE(hasLineStarting("element Buttons/Next shown at 348 -850"));
    board::Board dealt{};
    const std::size_t button = find(lines, "cue button");
    for (std::size_t i = button; i < finished; ++i) {
        int cell = 0, level = 0;
        if (std::sscanf(lines[i].c_str(), "store %d %d", &cell, &level) == 2 && cell >= 0 &&
            cell < 25) {
            dealt[cell] = level;
        }
    }
    EXPECT_EQ(board::anyMergeableCell(dealt), 3)
        << "the script taps cell 3, the first mergeable cell of the seed-1 deal";
    EXPECT_EQ(cuesBetween(lines, finished, lines.size()),
              (std::vector<std::string>{"click", "merge"}));
    EXPECT_LT(find(lines, "store score 100", finished), lines.size());
    EXPECT_TRUE(hasLineStarting("element Board/Cell3/LetterB shown"));

    // What stays on disk.
    engine::Log log;
    const auto store = engine::SettingsStore::openDirectory(dir_ / "data", log, 0);
    EXPECT_EQ(store->getInt("teached"), 1);
    EXPECT_EQ(store->getInt("virgin"), 0);
    EXPECT_EQ(store->getInt("score"), 100);
    EXPECT_EQ(store->getInt("bestScore"), 100);
    EXPECT_EQ(store->getInt("clearATimes"), 0);
    EXPECT_EQ(store->getInt("swapTimes"), 0);
    const std::int32_t start = store->getInt("startTime");
    EXPECT_GT(start, 1'800'000'000);
    for (const char* key : {"swapStartTime", "clearATimeGo", "swapTimeGo"}) {
        EXPECT_EQ(store->getInt(key), start) << key;
    }
    EXPECT_EQ(store->getInt("3"), 2) << "the merged \"B\" is stored";
}

}  // namespace
