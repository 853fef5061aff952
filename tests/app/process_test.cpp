// Runs the real lexifuse binary, the way scripts and outside tools do, and checks the command
// line's contract: exit statuses, messages, the trace, dumps and what stays in the store.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "process_fixture.h"

namespace {

using namespace process_test;

// Compares the whole of standard error, so an extra message or a lost newline fails just as a
// wrong word does.
TEST_F(ProcessTest, BadArgumentsEndWithStatus2AndOneLine) {
    // The script is valid, so the case that passes it can fail only because --headless is absent.
    const fs::path script = writeScript("frames 1\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "lexifuse: unknown option '--bogus'\n"},
        {{"--headless", "--seed", "x"},
         "lexifuse: --seed needs a whole number of 0 or more, not 'x'\n"},
        {{"--headless", "--ads", "sometimes"},
         "lexifuse: --ads takes off or demo, not 'sometimes'\n"},
        {{"--headless", "--now"}, "lexifuse: --now needs a value\n"},
        {{"--script", script.string()}, "lexifuse: --script needs --headless\n"},
        {{"--headless", "--data-dir", dataDir().string(), "extra"},
         "lexifuse: unexpected argument 'extra'\n"},
    };
    for (const Case& c : cases) {
        const Finished finished = run(c.arguments);
        EXPECT_EQ(finished.status, 2) << c.message;
        EXPECT_EQ(finished.err, c.message);
        EXPECT_EQ(finished.out, "");
    }
    // Only the last case names this folder. A started run would create it, so its absence shows
    // that the stray word was refused before the store was opened.
    EXPECT_FALSE(fs::exists(dataDir())) << "nothing may run after bad arguments";
}

// Text from the user is repeated in messages by four routes: an option's value, an unknown option,
// a stray word, and a word inside a script.
TEST_F(ProcessTest, EchoedArgumentsStayOnOneShortLine) {
    // Far beyond the 250 characters allowed below, so an uncut echo is sure to show, yet under the
    // 128 KiB that Linux accepts for one argument, so the program can still be started.
    const std::string longWord(100000, 'w');
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--seed", "1\nlexifuse: forged line\x1b[2J"},
          std::vector<std::string>{"--bogus\r\x07"}, std::vector<std::string>{longWord},
          std::vector<std::string>{"--headless", "--script", writeScript("frames " + longWord)}}) {
        const Finished finished = run(arguments);
        EXPECT_EQ(finished.status, 2);
        const auto errors = linesOf(finished.err);
        // The newline inside the --seed value would give a second line here if it were printed as
        // it is. The assertion also guards the use of errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << finished.err.substr(0, 300);
        EXPECT_LT(errors[0].size(), 250u) << errors[0].substr(0, 300);
        // Control characters are looked for in the raw text, because an escape sequence or a bell
        // adds no line and the count above would miss it.
        EXPECT_EQ(finished.err.find('\x1b'), std::string::npos);
        EXPECT_EQ(finished.err.find('\x07'), std::string::npos);
        EXPECT_EQ(finished.err.find('\r'), std::string::npos);
    }
}

// Covers two kinds of failure: a missing file cannot be opened, while on Linux a folder can be
// opened for reading and fails only when it is read.
TEST_F(ProcessTest, AnUnreadableScriptIsABadArgument) {
    const fs::path folder = dataDir("folder");
    fs::create_directories(folder);
    for (const fs::path& script : {dataDir("missing.txt"), folder}) {
        const Finished finished =
            run({"--headless", "--data-dir", dataDir().string(), "--script", script.string()});
        EXPECT_EQ(finished.status, 2) << script;
        // Only the start is fixed, up to and including the path; what follows may differ between
        // the two cases.
        EXPECT_TRUE(finished.err.starts_with("lexifuse: cannot read script " + script.string()))
            << finished.err;
        EXPECT_EQ(linesOf(finished.err).size(), 1u);
    }
    // The script has to be read before the store is opened, since opening the store creates this
    // folder.
    EXPECT_FALSE(fs::exists(dataDir()));
}

TEST_F(ProcessTest, VersionAndHelpPrintAndSucceed) {
    const Finished version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // LEXIFUSE_VERSION has to be a string literal: the compiler joins it with its two neighbours
    // into one text.
    EXPECT_EQ(version.out, "lexifuse " LEXIFUSE_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const Finished help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: lexifuse")) << help.out;
    // One option stands for the list, so the help can be reworded without touching this test.
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

// With no script to follow, a headless run has to end by itself; otherwise runBinary kills it
// after a minute and reports a failure.
TEST_F(ProcessTest, AHeadlessRunWithoutScriptSucceedsQuietly) {
    const Finished finished =
        run({"--headless", "--data-dir", dataDir().string(), "--lang", "English"});
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.out, "") << "without --trace or dump nothing is printed";
    // Even a run that prints nothing opens the store and leaves its file behind.
    EXPECT_TRUE(fs::exists(dataDir() / "settings.db"));
}

TEST_F(ProcessTest, ABadScriptLineStopsEverythingBeforeItRuns) {
    const fs::path script = writeScript("frames 1\n# fine so far\ntapp Board/Cell0\nframes 1\n");
    const Finished finished =
        run({"--headless", "--trace", "--data-dir", dataDir().string(), "--script", script});
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.err, "lexifuse: " + script.string() + ":3: unknown command 'tapp'\n");
    EXPECT_EQ(finished.out, "") << "not even the first frame ran";
    EXPECT_FALSE(fs::exists(dataDir()));
}

// Unlike a misspelt command, a path can be looked up only while the game runs. The commands before
// the bad tap therefore take effect, and those after it do not.
TEST_F(ProcessTest, ATapOnAMissingElementStopsTheScriptThere) {
    const Finished finished = runScript("frames 1\ntap Nowhere/Thing\ndump Buttons\n", dataDir());
    EXPECT_EQ(finished.status, 2);
    // runScript does not hand back the script's path, so it is rebuilt here: each test has its own
    // fixture, whose counter goes from 0 to 1 for the first script.
    const std::string script = (dataDir().parent_path() / "script1.txt").string();
    EXPECT_EQ(finished.err, "lexifuse: " + script + ":2: no element at 'Nowhere/Thing'\n");
    EXPECT_TRUE(hasLine(finished.out, "store version 1")) << "the first frame ran";
    EXPECT_TRUE(linesStartingWith(finished.out, "element ").empty()) << "the dump did not run";
}

TEST_F(ProcessTest, AFreshStoreShowsTheTutorialAndDealsNothing) {
    const Finished finished = runScript("frames 2\ndump Buttons\n", dataDir());
    ASSERT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_TRUE(hasLine(finished.out, "store teached 0")) << finished.out;
    EXPECT_TRUE(hasLine(finished.out, "store version 1"));
    // The space that ends the prefix keeps longer key names out; in "store 12 " it makes the match
    // cell 12 alone.
    EXPECT_TRUE(linesStartingWith(finished.out, "store NumNext1 ").empty()) << "nothing dealt";
    EXPECT_TRUE(linesStartingWith(finished.out, "store 12 ").empty()) << "nothing dealt";
    for (std::string_view button : {"Buttons/Next", "Buttons/ClearA", "Buttons/Swap"}) {
        // The closing space limits the match to the button itself. Without it, elements below the
        // button, whose paths begin the same way, would be counted too.
        const auto lines = linesStartingWith(finished.out, "element " + std::string(button) + " ");
        ASSERT_EQ(lines.size(), 1u) << button;
        EXPECT_TRUE(lines[0].starts_with("element " + std::string(button) + " hidden at "))
            << lines[0];
    }
    // The trace tells what the run set; reading the store after the process has ended tells what
    // was really kept. A missing key makes at() throw, which fails the test.
    const Values stored = storedValues(dataDir());
    EXPECT_EQ(stored.at("teached"), 0);
    EXPECT_EQ(stored.at("version"), 1);
}

TEST_F(ProcessTest, AfterAGameOverANewBoardIsDealtAndTheNextRunResumesIt) {
    preload(dataDir(), endedGame());
    const Finished first = runScript("frames 5\ndump Board\n", dataDir());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(hasLine(first.out, "store isGameOver 0"));
    EXPECT_FALSE(linesStartingWith(first.out, "store NumNext1 ").empty()) << "a new deal";
    EXPECT_TRUE(hasLine(first.out, "cue restart"));
    const Values dealt = storedValues(dataDir());
    EXPECT_EQ(dealt.at("isGameOver"), 0);
    EXPECT_EQ(dealt.at("bestScore"), 10) << "the best score stays";

    // Both runs use seed 7, so an equal board alone could also come from dealing the same game
    // twice. The missing NumNext1 line is what tells resuming from dealing.
    const Finished second = runScript("frames 5\ndump Board\n", dataDir());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(hasLine(second.out, "cue restart")) << "a resumed game plays restart";
    EXPECT_TRUE(linesStartingWith(second.out, "store NumNext1 ").empty()) << "nothing dealt";
    const auto board = linesStartingWith(first.out, "element Board");
    // There are 25 cells, so more than 25 lines means the cells and something besides. It also
    // keeps the next comparison from passing on two empty lists.
    EXPECT_GT(board.size(), 25u);
    EXPECT_EQ(linesStartingWith(second.out, "element Board"), board);
    // The whole map is compared, so a resumed run may not change, add or drop any stored value.
    EXPECT_EQ(storedValues(dataDir()), dealt);
}

TEST_F(ProcessTest, TheSameSeedGivesTheSameGame) {
    std::vector<std::string> dumps;
    for (const std::string seed : {"11", "11", "12", "13"}) {
        // The number of dumps so far names the folder, data0 to data3. Each run gets its own
        // store, so none resumes the board of the one before.
        const fs::path data = dataDir("data" + std::to_string(dumps.size()));
        preload(data, endedGame());
        const Finished finished =
            runScript("frames 3\ndump\n", data, {"--seed", seed});  // the last --seed counts
        ASSERT_EQ(finished.status, 0) << finished.err;
        dumps.push_back(finished.out);
    }
    // The two runs have different data folders and script files, so equal output also requires
    // that neither path is printed.
    EXPECT_EQ(dumps[0], dumps[1]);
    // Two other seeds are tried because a single one might happen to deal the same board; the test
    // fails only if both match seed 11.
    EXPECT_FALSE(dumps[0] == dumps[2] && dumps[0] == dumps[3]) << "the seed decides the deal";
}

TEST_F(ProcessTest, ADamagedStoreIsKeptAsideAndTheGameStartsAfresh) {
    fs::create_directories(dataDir());
    // The C++ standard fixes the sequence of mt19937 for a given seed, so the garbage is the same
    // in every run of the test.
    std::mt19937 random(5);
    std::string garbage(8192, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random() & 0xff);
    writeFile(dataDir() / "settings.db", garbage);

    const Finished finished = runScript("frames 1\n", dataDir());
    // A damaged store is reported but does not count as a failed run: the status stays 0 and the
    // game goes on with a new store.
    EXPECT_EQ(finished.status, 0);
    const auto errors = linesOf(finished.err);
    ASSERT_EQ(errors.size(), 1u) << finished.err;
    EXPECT_TRUE(errors[0].starts_with("lexifuse: error: ")) << errors[0];
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    EXPECT_EQ(linesStartingWith(finished.out, "log error ").size(), 1u) << "also in the log";

    // The folder is searched by prefix because the end of the name is not fixed. This comes before
    // storedValues opens the store, so the listing shows only what the run itself left.
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        if (entry.path().filename().string().starts_with("settings.db.damaged-")) {
            // The old bytes must survive unchanged, since the copy set aside is all that is left
            // of the player's data.
            EXPECT_EQ(readFile(entry.path()), garbage);
            ++keptAside;
        }
    }
    EXPECT_EQ(keptAside, 1);
    EXPECT_EQ(storedValues(dataDir()).at("version"), 1) << "a fresh store took its place";
}

TEST_F(ProcessTest, AnUnwritableDataFolderKeepsNothingButThePlayGoesOn) {
    // A regular file stands where a parent folder is needed, so creating the data folder fails for
    // every user. Taking away write permission would not stop root.
    const fs::path blocker = dataDir("blocker");
    writeFile(blocker, "a regular file");
    const Finished finished = runScript("frames 2\n", blocker / "data");
    EXPECT_EQ(finished.status, 0);
    const auto errors = linesOf(finished.err);
    ASSERT_EQ(errors.size(), 1u) << finished.err;
    EXPECT_TRUE(errors[0].starts_with("lexifuse: error: ")) << errors[0];
    EXPECT_NE(errors[0].find("will not be kept"), std::string::npos) << errors[0];
    EXPECT_TRUE(hasLine(finished.out, "store version 1")) << "the game still runs";
    EXPECT_EQ(readFile(blocker), "a regular file");
}

TEST_F(ProcessTest, WithoutDataDirTheStoreLivesInTheUsersDataFolder) {
    // The process gets exactly these variables, so an XDG_DATA_HOME set on the machine that runs
    // the tests cannot reach it.
    const std::vector<std::string> base = {"PATH=/usr/bin:/bin", "LC_ALL=C"};
    std::vector<std::string> homeOnly = base;
    homeOnly.push_back("HOME=" + home().string());
    ASSERT_EQ(run({"--headless"}, homeOnly).status, 0);
    EXPECT_TRUE(fs::exists(home() / ".local/share/lexifuse/settings.db"));

    const fs::path xdg = dataDir("xdg");
    // HOME stays set beside XDG_DATA_HOME, so this run also shows which of the two wins.
    std::vector<std::string> withXdg = homeOnly;
    withXdg.push_back("XDG_DATA_HOME=" + xdg.string());
    ASSERT_EQ(run({"--headless"}, withXdg).status, 0);
    EXPECT_TRUE(fs::exists(xdg / "lexifuse/settings.db"));
}

TEST_F(ProcessTest, WithoutTraceOnlyDumpsArePrinted) {
    // The arguments are written out here because scriptArguments always adds --trace.
    const Finished finished = run({"--headless", "--data-dir", dataDir().string(), "--script",
                                   writeScript("frames 1\ndump Buttons\n")});
    ASSERT_EQ(finished.status, 0) << finished.err;
    const auto lines = linesOf(finished.out);
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 tries a match only at the start of the line, so it works as a prefix
    // test. The assertion above is needed because front() on an empty list is undefined.
    EXPECT_EQ(lines.front().rfind("element Buttons ", 0), 0u) << lines.front();
    for (const std::string& line : lines)
        EXPECT_TRUE(line.starts_with("element ")) << line;
}

TEST_F(ProcessTest, KillDuringAMergeFlightResumesTheBoardBeforeTheTap) {
    // Without the kill the merge completes and is stored: cell 12 holds a "B".
    preload(dataDir("control"), gameWithAPairAroundCell12());
    // The control run shows that this tap really merges on this board, so an unchanged board
    // further down is due to the kill. Three frames last 0.1 s, so 30 frames last 1 s, well past
    // the 0.4 s flight.
    const Finished control =
        runScript("frames 5\ntap-cell 12\nframes 30\nquit\n", dataDir("control"));
    ASSERT_EQ(control.status, 0) << control.err;
    const Values merged = storedValues(dataDir("control"));
    EXPECT_EQ(merged.at("12"), 2);
    EXPECT_EQ(merged.at("11"), 0);
    EXPECT_EQ(merged.at("13"), 0);

    // Killed 0.1 s into the 0.4 s flight: the next run comes back to the board before the tap.
    preload(dataDir(), gameWithAPairAroundCell12());
    // The 30 frames after the kill must not run: they would finish the flight and store the merge,
    // as in the control run. The dump stands before the tap to serve as the reference.
    const Finished killed =
        runScript("frames 5\ndump Board\ntap-cell 12\nframes 3\nkill\nframes 30\n", dataDir());
    ASSERT_EQ(killed.status, 0) << killed.err;
    const auto before = linesStartingWith(killed.out, "element Board");
    EXPECT_GT(before.size(), 25u) << "the dump before the kill is printed";
    // Both letters, the target cell and the score are checked, because a half-stored move, such as
    // 11 and 13 emptied with 12 still empty, would lose letters.
    const Values stored = storedValues(dataDir());
    EXPECT_EQ(stored.at("11"), 1);
    EXPECT_EQ(stored.at("12"), 0);
    EXPECT_EQ(stored.at("13"), 1);
    EXPECT_EQ(stored.at("score"), 0);

    const Finished resumed = runScript("frames 5\ndump Board\n", dataDir());
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    // Both boards are dumped after 5 frames, so they are compared at the same point after the
    // start.
    EXPECT_EQ(linesStartingWith(resumed.out, "element Board"), before);
}

bool isPngOfSize(const std::string& bytes, std::uint32_t width, std::uint32_t height) {
    // A PNG begins with an 8-byte signature, a 4-byte chunk length and the name "IHDR" at 12, then
    // the width at 16 and the height at 20. That takes 24 bytes, so this length check keeps all
    // the reads below in range.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    // Takes the highest byte first: 1080 is stored as 00 00 04 38, which gives 4 * 256 + 56. The
    // cast matters where char is signed: in 1920, stored as 00 00 07 80, the byte 80 would
    // otherwise become negative and set all the higher bits.
    const auto bigEndian = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return bytes.compare(12, 4, "IHDR") == 0 && bigEndian(16) == width && bigEndian(20) == height;
}

TEST_F(ProcessTest, AScreenshotIsWrittenWhenTheRunEnds) {
    const fs::path png = dataDir("shot.png");
    const Finished finished = runScript("frames 3\n", dataDir(), {"--screenshot", png.string()});
    ASSERT_EQ(finished.status, 0) << finished.err;
    EXPECT_TRUE(isPngOfSize(readFile(png), 1080, 1920));

    // No folder on this path exists, and the program is not expected to create one.
    const fs::path nowhere = dataDir("no/such/folder/shot.png");
    const Finished failed = runScript("frames 1\n", dataDir(), {"--screenshot", nowhere.string()});
    // Status 1 marks a run that was asked for correctly but could not deliver; bad arguments and
    // bad scripts end with 2.
    EXPECT_EQ(failed.status, 1);
    const auto errors = linesOf(failed.err);
    ASSERT_EQ(errors.size(), 1u) << failed.err;
    EXPECT_TRUE(errors[0].starts_with("lexifuse: cannot write screenshot ")) << errors[0];
    EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace

namespace {

// The colour of the screenshot's pixel at (x, y), 0..255 per channel.
std::array<int, 3> pixelOf(const fs::path& png, int x, int y) {
    png_image image{};
    // libpng's simplified interface requires the version to be set, and the rest of the structure
    // zeroed, before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return {-1, -1, -1};
    // Set after the header has been read, because that call fills in the file's own format.
    // PNG_IMAGE_SIZE depends on it, so the buffer can be sized only afterwards, at 3 bytes a
    // pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, which the index below relies on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {-1, -1, -1};
    }
    // For (12, 1500) in a picture 1080 wide this is (1500 * 1080 + 12) * 3 = 4860036. The caller
    // has to keep x and y inside the picture.
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

TEST_F(ProcessTest, TheSoundSwitchIsStoredAndTheNextRunStartsWithIt) {
    preload(dataDir(), gameWithAPairAroundCell12());
    // The first tap comes before any frame, so the settings button must exist as soon as the
    // script starts. The frame after it lets the panel open; a tap on an element that is not there
    // would end the run with status 2.
    const Finished off = runScript(
        "tap Buttons/Settings\nframes 1\ntap SettingsPanel/Sound\n"
        "frames 1\n",
        dataDir());
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_TRUE(hasLine(off.out, "store soundOn 0")) << off.out;
    EXPECT_EQ(storedValues(dataDir()).at("soundOn"), 0);

    // The next run reads it: the panel shows the sound off, and the cues are still traced.
    const Finished next = runScript(
        "frames 2\ntap Buttons/Settings\nframes 1\ndump SettingsPanel/Sound/Value\n", dataDir());
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(hasLine(next.out, "cue restart")) << next.out;
    // The word can be expected in English because scriptArguments sets --lang, and the dump is
    // narrowed to the one element that shows the value.
    EXPECT_NE(next.out.find("text \"Off\""), std::string::npos) << next.out;
}

TEST_F(ProcessTest, MuteSilencesOneRunWithoutStoringAnything) {
    // Tries both a store without the key and one that holds 1, since muting must neither create
    // the value nor overwrite it.
    for (const std::optional<std::int32_t> stored : {std::optional<std::int32_t>{}, {1}}) {
        Values values = gameWithAPairAroundCell12();
        if (stored) values["soundOn"] = *stored;
        const fs::path data = dataDir(stored ? "stored-on" : "never-set");
        preload(data, values);
        // The merge gives the run something to store, and one second outlasts its flight of 0.4 s,
        // so a mute that leaked into the settings would have its chance to be saved.
        const Finished muted = runScript("frames 3\ntap-cell 12\nwait 1\n", data, {"--mute"});
        ASSERT_EQ(muted.status, 0) << muted.err;
        EXPECT_TRUE(linesStartingWith(muted.out, "store soundOn").empty()) << muted.out;
        const Values after = storedValues(data);
        EXPECT_EQ(after.contains("soundOn"), stored.has_value());
        if (stored) {
            EXPECT_EQ(after.at("soundOn"), 1);
        }
    }
}

TEST_F(ProcessTest, TheDarkThemeDrawsADarkCanvas) {
    struct Case {
        const char* name;
        int taps;  // taps on the theme row: system -> light -> dark
        bool dark;
    };
    for (const Case c : {Case{"light", 1, false}, Case{"dark", 2, true}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = dataDir(c.name);
        // These values have no "theme" key, so the taps are counted from the system setting.
        preload(data, gameWithAPairAroundCell12());
        std::string script = "tap Buttons/Settings\nframes 1\n";
        for (int tap = 0; tap < c.taps; ++tap)
            script += "tap SettingsPanel/Theme\nframes 1\n";
        // The panel is closed before the script ends because the screenshot is taken at the end of
        // the run and should show the canvas without it.
        script += "tap SettingsPanel/Close\nframes 2\n";
        const fs::path png = data / "shot.png";
        const Finished finished = runScript(script, data, {"--screenshot", png.string()});
        ASSERT_EQ(finished.status, 0) << finished.err;
        // The number of taps is also the stored value: one tap stores 1 for light, two store 2 for
        // dark.
        EXPECT_EQ(storedValues(data).at("theme"), c.taps);
        // Below the board, left of the item bar: the canvas itself.
        const std::array<int, 3> canvas = pixelOf(png, 12, 1500);
        // Using the brightest channel means a dark canvas must be low in all three, while a light
        // one needs only one above 200 and may be tinted.
        const int brightest = std::max({canvas[0], canvas[1], canvas[2]});
        if (c.dark) {
            EXPECT_LT(brightest, 60) << canvas[0] << " " << canvas[1] << " " << canvas[2];
        } else {
            EXPECT_GT(brightest, 200) << canvas[0] << " " << canvas[1] << " " << canvas[2];
        }
    }
}

// LEXIFUSE_DOWNLOAD_URL names the download page of one run (the QR code, its address line and
// the share link) when it is an address the game may open; otherwise the build's stays.
TEST_F(ProcessTest, TheEnvironmentNamesTheDownloadPageOfARun) {
    struct Case {
        const char* given;
        const char* shown;
    };
    // Has to equal the address the binary was built with, since the refused cases fall back to it.
    // The cases keep pointers into this string, so it must outlive the loop.
    const std::string build = "https://lexifuse.example.org/download";
    // One address is accepted; the other two are refused, one for its scheme and one for the space
    // inside it.
    for (const Case c : {Case{"http://127.0.0.1:8123/", "http://127.0.0.1:8123/"},
                         Case{"file:///etc/passwd", build.c_str()},
                         Case{"https://a.example/x y", build.c_str()}}) {
        SCOPED_TRACE(c.given);
        const fs::path data = dataDir();
        // All rounds share one folder, so the game is written back before each run.
        preload(data, gameWithAPairAroundCell12());
        std::vector<std::string> withAddress = environment();
        withAddress.push_back(std::string("LEXIFUSE_DOWNLOAD_URL=") + c.given);
        std::vector<std::string> arguments = scriptArguments(
            "frames 2\ntap Share\nwait 1\ndump QR/Card/Address\ntap QR/Card/ShareLink\nframes 2\n",
            data);
        // runScript would pass the plain environment, so the arguments are built first and run
        // with the longer one.
        const Finished finished = run(arguments, withAddress);
        ASSERT_EQ(finished.status, 0) << finished.err;
        const auto address = linesStartingWith(finished.out, "element QR/Card/Address ");
        ASSERT_EQ(address.size(), 1u) << finished.out;
        // The closing quote is part of the match, so an address with anything added at its end
        // fails.
        EXPECT_TRUE(address[0].ends_with(std::string(" text \"") + c.shown + "\"")) << address[0];
        // Tapping the link traces the address it opens, which must be the same one the card shows.
        EXPECT_TRUE(hasLine(finished.out, std::string("url ") + c.shown)) << finished.out;
    }
}

}  // namespace
