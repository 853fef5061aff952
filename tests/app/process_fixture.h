// The fixture of tests that run the real lexifuse binary, the way scripts and outside tools do:
// a temporary home and data folders, scripts in files, runs with exact arguments, and stored
// games prepared through the game's own store.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace process_test {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr std::string_view kNow = "1800000000";

using support::Finished;
using support::linesOf;
using support::readFile;
using support::writeFile;

inline std::vector<std::string> linesStartingWith(const std::string& text,
                                                  std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text)) {
        if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
}

inline bool hasLine(const std::string& text, std::string_view wanted) {
    for (const std::string& line : linesOf(text)) {
        if (line == wanted) return true;
    }
    return false;
}

// Starts the binary with exactly `arguments` and `environment` (no shell), its output in files
// of `dir`, and waits for it; a process still running after a minute is killed.
inline Finished runBinary(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, const fs::path& dir) {
    const Finished finished = support::runProgram(LEXIFUSE_BINARY, arguments, environment, dir);
    if (!finished.started) ADD_FAILURE() << "cannot start " << LEXIFUSE_BINARY;
    if (finished.killed) ADD_FAILURE() << "lexifuse did not end; it was killed";
    return finished;
}

// Stored values through the game's own store (it has its own tests).
inline void preload(const fs::path& dir, const Values& values) {
    engine::Log log;
    auto store = engine::SettingsStore::openDirectory(dir, log, 0);
    ASSERT_TRUE(store->isPersistent());
    for (const auto& [key, value] : values)
        store->setInt(key, value);
    store->commit();
}

inline Values storedValues(const fs::path& dir) {
    engine::Log log;
    return engine::SettingsStore::openDirectory(dir, log, 0)->values();
}

// A game in progress with only cells 11 and 13 holding an "A": tapping cell 12 merges them.
inline Values gameWithAPairAroundCell12() {
    Values values = {{"version", 1},
                     {"teached", 1},
                     {"virgin", 0},
                     {"isGameOver", 0},
                     {"score", 0},
                     {"bestScore", 10},
                     {"NumNext1", 1},
                     {"NumNext2", 1},
                     {"willLoadPosition1", 0},
                     {"willLoadPosition2", 99},
                     {"willCount", 1}};
    for (int cell = 0; cell < 25; ++cell)
        values[std::to_string(cell)] = 0;
    values["11"] = 1;
    values["13"] = 1;
    return values;
}

// A finished tutorial and an ended game: the next start deals a new board.
inline Values endedGame() {
    Values values = gameWithAPairAroundCell12();
    values["isGameOver"] = 1;
    return values;
}

class ProcessTest : public ::testing::Test {
protected:
    fs::path dataDir(std::string_view name = "data") const { return temp_.path() / name; }
    fs::path home() const { return temp_.path() / "home"; }

    std::vector<std::string> environment() const {
        return {"HOME=" + home().string(), "PATH=/usr/bin:/bin", "LC_ALL=C"};
    }

    Finished run(const std::vector<std::string>& arguments) {
        return run(arguments, environment());
    }
    Finished run(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment) {
        const fs::path dir = temp_.path() / ("run" + std::to_string(++runs_));
        fs::create_directories(dir);
        return runBinary(arguments, environment, dir);
    }

    // Another program (a wrapper such as setpriv that starts lexifuse) in the same environment.
    Finished runWrapped(const fs::path& program, const std::vector<std::string>& arguments) {
        const fs::path dir = temp_.path() / ("run" + std::to_string(++runs_));
        fs::create_directories(dir);
        const Finished finished = support::runProgram(program, arguments, environment(), dir);
        if (!finished.started) ADD_FAILURE() << "cannot start " << program;
        return finished;
    }

    fs::path writeScript(std::string_view text) {
        const fs::path file = temp_.path() / ("script" + std::to_string(++scripts_) + ".txt");
        writeFile(file, text);
        return file;
    }

    // The arguments of a headless, traced, repeatable run of `script` on the store in `data`.
    std::vector<std::string> scriptArguments(std::string_view script, const fs::path& data,
                                             const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments = {"--headless",      "--data-dir", data.string(),
                                              "--seed",          "7",          "--now",
                                              std::string(kNow), "--lang",     "English",
                                              "--trace",         "--script",   writeScript(script)};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    // Such a run, waited for.
    Finished runScript(std::string_view script, const fs::path& data,
                       const std::vector<std::string>& extra = {}) {
        return run(scriptArguments(script, data, extra));
    }

    // Such a run, started without waiting (support::waitForProgram ends it).
    struct Running {
        std::unique_ptr<support::ChildProcess> child;  // killed when it goes, if still running
        fs::path errFile;
    };
    Running startScript(std::string_view script, const fs::path& data) {
        const fs::path dir = temp_.path() / ("run" + std::to_string(++runs_));
        fs::create_directories(dir);
        return {std::make_unique<support::ChildProcess>(
                    LEXIFUSE_BINARY, scriptArguments(script, data), environment(),
                    dir / "stdout.txt", dir / "stderr.txt"),
                dir / "stderr.txt"};
    }

private:
    support::TempDir temp_{"lexifuse_process."};
    int runs_ = 0;
    int scripts_ = 0;
};

}  // namespace process_test
