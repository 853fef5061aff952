// The window's services: the rating button opens the rating page through the desktop's
// xdg-open, once, with the URL as its only argument (a fake xdg-open first on PATH records how
// it was run).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/desktop_services.h"
#include "app/session/game_session.h"
#include "engine/core/element.h"
#include "game/board/game.h"
#include "support/saved_games.h"
#include "support/temp_dir.h"

namespace {

// PATH with `folder` first, for the life of the object.
class PathFirst {
public:
    explicit PathFirst(const std::filesystem::path& folder) {
        const char* old = std::getenv("PATH");
        old_ = old ? old : "";
        setenv("PATH", (folder.string() + ":" + old_).c_str(), 1);
    }
    ~PathFirst() { setenv("PATH", old_.c_str(), 1); }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    std::string old_;
};

// An xdg-open that writes its argument count and each argument on a line of `record`.
void writeFakeOpener(const std::filesystem::path& folder, const std::filesystem::path& record) {
    const std::filesystem::path opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << record.string()
                          << "'\n";
    chmod(opener.c_str(), 0700);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of `file` once it is there and not empty (an opener writes it while the test runs).
std::string waitForLine(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string text = readFile(file);
    while (text.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        text = readFile(file);
    }
    return text;
}

TEST(DesktopServices, TheRatingButtonRunsXdgOpenOnceWithTheUrl) {
    support::TempDir folder;
    const std::filesystem::path record = folder.path() / "calls.txt";
    writeFakeOpener(folder.path(), record);
    PathFirst path(folder.path());

    app::CommandLine line;
    line.mute = true;
    line.ads = app::AdsMode::Off;
    std::string page;
    {
        app::DesktopServices desktop(line);
        app::SessionOptions options;
        options.stored = support::gameWithOneCellLeft(6);
        app::GameSession session(std::move(options), desktop.services());
        session.frames(3);
        Game::_instance->Next();  // fills the last cell
        session.frames(1);
        ASSERT_TRUE(session.scene().find("GameOver")->activeSelf());
        ASSERT_TRUE(session.tap("GameOver/Rate"));
        session.frames(1);
        const std::vector<std::string> opened = session.traceLines("url ");
        ASSERT_EQ(opened.size(), 1u);
        page = opened[0].substr(4);
    }  // the opener may still be running: the device does not wait for it
    EXPECT_TRUE(page.starts_with("https://")) << page;
    EXPECT_EQ(waitForLine(record), "1\n" + page + "\n");
}

// An xdg-open that writes its process id to `record` and then takes its time.
void writeSlowOpener(const std::filesystem::path& folder, const std::filesystem::path& record) {
    const std::filesystem::path opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\necho $$ > '" << record.string() << ".part' && mv '"
                          << record.string() << ".part' '" << record.string()
                          << "'\nexec sleep 60\n";
    chmod(opener.c_str(), 0700);
}

TEST(DesktopServices, QuittingDoesNotWaitForTheUrlOpener) {
    support::TempDir folder;
    const std::filesystem::path record = folder.path() / "pid.txt";
    writeSlowOpener(folder.path(), record);
    PathFirst path(folder.path());
    app::CommandLine line;
    line.mute = true;
    line.ads = app::AdsMode::Off;
    {
        app::DesktopServices desktop(line);
        app::GameSession session(app::SessionOptions{}, desktop.services());
        ASSERT_TRUE(session.device().openUrl("https://example.org/rate"));
        session.frames(1);
    }  // the end of the run, with the opener still at work
    const pid_t opener = static_cast<pid_t>(std::stol(waitForLine(record)));
    EXPECT_EQ(::kill(opener, 0), 0) << "the opener was waited for, or ended";
    ::kill(opener, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(opener, &status, 0), opener);
}

}  // namespace
