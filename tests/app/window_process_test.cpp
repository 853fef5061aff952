// The real program with its window, on a virtual X display of its own (Xvfb): it opens, runs
// frames, and ends on SIGTERM or SIGINT as a desktop user expects, with the store committed and
// the --screenshot written. Without a display it says so in one line and touches nothing.
// Unfocused, the window steps nothing and the time away counts once. The window tests are
// skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "support/run_program.h"
#include "support/saved_games.h"
#include "support/temp_dir.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using support::ChildProcess;
using support::readFile;
using support::TempDir;

// The environment of this test without any display, plus `extra`.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    return support::environmentWithout(
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LEXIFUSE_RENDERER", "LSAN_OPTIONS"},
        extra);
}

// Xvfb on a free display number, which it reports on a pipe (-displayfd).
class VirtualDisplay {
public:
    static std::unique_ptr<VirtualDisplay> start(const fs::path& logDir) {
        const auto xvfb = support::findProgram("Xvfb");
        if (!xvfb) return nullptr;
        int fds[2];
        // Made without O_CLOEXEC, so that Xvfb inherits the end it writes to.
        if (pipe(fds) != 0) return nullptr;
        auto display = std::unique_ptr<VirtualDisplay>(new VirtualDisplay());
        display->server_ = std::make_unique<ChildProcess>(
            *xvfb,
            std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp"},
            environmentWith({}), logDir / "xvfb.out", logDir / "xvfb.err");
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        if (!display->server_->started() || number.empty()) return nullptr;
        display->name_ = ":" + number;
        return display;
    }
    ~VirtualDisplay() {
        if (server_ && server_->started()) {
            server_->signal(SIGTERM);
            server_->waitFor(std::chrono::seconds(5));
        }
    }
    const std::string& name() const { return name_; }

private:
    VirtualDisplay() = default;
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

// Whether `file` gets a line that starts with `start` (`whole`: that is the line) in time.
bool waitForLine(const fs::path& file, std::string_view start, Clock::duration limit,
                 bool whole = true) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::istringstream text(readFile(file));
        for (std::string read; std::getline(text, read);) {
            if (whole ? read == start : read.starts_with(start)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Width and height from a PNG's header, or zeros when the file is no PNG.
std::array<std::uint32_t, 2> pngSize(const fs::path& file) {
    const std::string bytes = readFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = VirtualDisplay::start(folder_.path());
        if (!display_) GTEST_SKIP() << "Xvfb is not available";
    }

    // Starts the game in a window on the virtual display, with a fresh store.
    std::unique_ptr<ChildProcess> startGame(const std::vector<std::string>& environment = {}) {
        // In sanitizer builds the leak checker ignores what the D-Bus and OpenGL libraries keep
        // (see the file); full stacks let it tell the driver's allocations by their callers.
        std::vector<std::string> extra = {
            "DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
            "LSAN_OPTIONS=suppressions=" LEXIFUSE_SOURCE_DIR
            "/tests/app/window_lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"};
        extra.insert(extra.end(), environment.begin(), environment.end());
        return std::make_unique<ChildProcess>(
            LEXIFUSE_BINARY,
            std::vector<std::string>{"--data-dir", dataDir().string(), "--seed", "5", "--now",
                                     "1800000000", "--mute", "--trace", "--screenshot",
                                     shot().string()},
            environmentWith(extra), out(), err());
    }

    fs::path dataDir() const { return folder_.path() / "data"; }
    fs::path shot() const { return folder_.path() / "shot.png"; }
    fs::path out() const { return folder_.path() / "out.txt"; }
    fs::path err() const { return folder_.path() / "err.txt"; }

    // The second video service's first answer comes at a frame's start: frames are running.
    bool framesRunning() {
        return waitForLine(out(), "log info OnRewardedVideoLoaded()", std::chrono::seconds(30));
    }

    void expectNormalEnd(ChildProcess& game) {
        const std::optional<int> status = game.waitFor(std::chrono::seconds(30));
        ASSERT_TRUE(status.has_value()) << "the window did not close";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal, not as a normal quit";
        EXPECT_EQ(WEXITSTATUS(*status), 0) << readFile(err());
        EXPECT_EQ(readFile(err()), "");
        EXPECT_EQ(pngSize(shot()), (std::array<std::uint32_t, 2>{1080, 1920}));
        engine::Log log;
        const auto values = engine::SettingsStore::openDirectory(dataDir(), log, 0)->values();
        EXPECT_EQ(values.count("version"), 1u);
        EXPECT_EQ(values.count("teached"), 1u);
        // Every write the trace showed is in the store.
        std::istringstream trace(readFile(out()));
        for (std::string line; std::getline(trace, line);) {
            if (!line.starts_with("store ")) continue;
            std::istringstream fields(line.substr(6));
            std::string key;
            std::int32_t value = 0;
            fields >> key >> value;
            const auto stored = values.find(key);
            ASSERT_NE(stored, values.end()) << line;
            EXPECT_EQ(stored->second, value) << line;
        }
    }

    TempDir folder_{"lexifuse_window."};
    std::unique_ptr<VirtualDisplay> display_;
};

TEST_F(WindowRun, SigtermEndsItLikeClosingTheWindow) {
    auto game = startGame();
    ASSERT_TRUE(game->started());
    ASSERT_TRUE(framesRunning()) << readFile(err());
    game->signal(SIGTERM);
    expectNormalEnd(*game);
}

TEST_F(WindowRun, CtrlCInATerminalEndsItTheSameWay) {
    auto game = startGame({"LEXIFUSE_RENDERER=software"});
    ASSERT_TRUE(game->started());
    ASSERT_TRUE(framesRunning()) << readFile(err());
    game->signal(SIGINT);
    expectNormalEnd(*game);
}

// The window titled `name` on `display`, searched from `top` down; 0 when there is none.
::Window findWindow(Display* display, ::Window top, std::string_view name) {
    char* title = nullptr;
    if (XFetchName(display, top, &title) && title) {
        const bool found = name == title;
        XFree(title);
        if (found) return top;
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, top, &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindow(display, children[i], name);
    if (children) XFree(children);
    return found;
}

// Moves the X input focus away from the game's window and back, as another window taking the
// focus does (the virtual display has no window manager).
class FocusMover {
public:
    explicit FocusMover(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~FocusMover() {
        if (display_) XCloseDisplay(display_);
    }
    FocusMover(const FocusMover&) = delete;
    FocusMover& operator=(const FocusMover&) = delete;

    bool moveAway() { return focus(None); }
    bool giveBack() {
        const ::Window game = findWindow(display_, DefaultRootWindow(display_), "Lexifuse");
        return game != 0 && focus(game);
    }

private:
    bool focus(::Window window) {
        if (!display_) return false;
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        return true;
    }

    Display* display_;
};

// Both items 20 s from the end of their cooldown at the start, unfocused for 10 s in between.
// Counted once they end 20 s after the game read its clock; counted twice, 10 s after; not at
// all, 30 s after. The game reads its clock between `spawned` and `running`, so the bounds
// below keep several seconds of margin for a slow start on a loaded machine.
TEST_F(WindowRun, TimeUnfocusedCountsOnceTowardsTheCooldowns) {
    constexpr std::int32_t kNow = 1'800'000'000;
    {
        engine::Log log;
        auto store = engine::SettingsStore::openDirectory(dataDir(), log, 0);
        for (const auto& [key, value] : support::gameWithItemsCoolingDown(kNow - 880))
            store->setInt(key, value);
        store->commit();
    }
    const auto spawned = Clock::now();
    auto game = startGame();
    ASSERT_TRUE(game->started());
    ASSERT_TRUE(framesRunning()) << readFile(err());
    const auto running = Clock::now();
    FocusMover focus(display_->name());
    ASSERT_TRUE(focus.moveAway());
    ASSERT_TRUE(waitForLine(out(), "store clearATimeGo ", std::chrono::seconds(5), false))
        << "the window pauses the game when it loses the focus\n"
        << readFile(out());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    ASSERT_TRUE(focus.giveBack());
    ASSERT_TRUE(waitForLine(out(), "cue itemOk", std::chrono::seconds(40))) << readFile(out());
    const auto ended = Clock::now();
    EXPECT_GT(std::chrono::duration<double>(ended - running).count(), 14.0)
        << "the time away counted twice";
    EXPECT_LT(std::chrono::duration<double>(ended - spawned).count(), 26.0)
        << "the time away did not count";
    game->signal(SIGTERM);
    expectNormalEnd(*game);
}

// Presses keys in the game's window on `display`, as the window manager would hand them over.
class KeyPresser {
public:
    explicit KeyPresser(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~KeyPresser() {
        if (display_) XCloseDisplay(display_);
    }
    KeyPresser(const KeyPresser&) = delete;
    KeyPresser& operator=(const KeyPresser&) = delete;

    // The window titled `title`, searched for until `limit`.
    bool waitForWindow(const char* title, Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (display_ && Clock::now() < deadline) {
            window_ = findWindow(display_, DefaultRootWindow(display_), title);
            if (window_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Ctrl held, `key` pressed and released.
    void pressWithCtrl(KeySym key) {
        send(XK_Control_L, 0, KeyPress);
        send(key, ControlMask, KeyPress);
        send(key, ControlMask, KeyRelease);
        send(XK_Control_L, ControlMask, KeyRelease);
        XFlush(display_);
    }

private:
    void send(KeySym key, unsigned int state, int type) {
        XKeyEvent event{};
        event.type = type;
        event.display = display_;
        event.window = window_;
        event.root = DefaultRootWindow(display_);
        event.time = CurrentTime;
        event.same_screen = True;
        event.keycode = XKeysymToKeycode(display_, key);
        event.state = state;
        XSendEvent(display_, window_, True, KeyPressMask | KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&event));
    }

    Display* display_;
    ::Window window_ = 0;
};

TEST_F(WindowRun, CtrlQQuitsWithTheStoreCommitted) {
    auto game = startGame();
    ASSERT_TRUE(game->started());
    ASSERT_TRUE(framesRunning()) << readFile(err());
    KeyPresser keys(display_->name());
    ASSERT_TRUE(keys.waitForWindow("Lexifuse", std::chrono::seconds(10)));
    keys.pressWithCtrl(XK_q);
    expectNormalEnd(*game);
}

TEST_F(WindowRun, WithoutASoundDeviceOneLineSaysSoundIsOff) {
    // Sound on, through ALSA: where the machine has no sound card, ALSA fails to open one.
    const std::vector<std::string> environment = support::environmentWithout(
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LEXIFUSE_RENDERER", "LSAN_OPTIONS",
         "SDL_AUDIODRIVER"},
        {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=alsa",
         "LSAN_OPTIONS=suppressions=" LEXIFUSE_SOURCE_DIR
         "/tests/app/window_lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"});
    ChildProcess game(LEXIFUSE_BINARY,
                      {"--data-dir", dataDir().string(), "--trace", "--now", "1800000000"},
                      environment, out(), err());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(framesRunning()) << readFile(err());
    game.signal(SIGTERM);
    const std::optional<int> status = game.waitFor(std::chrono::seconds(30));
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << readFile(err());
    std::istringstream lines(readFile(err()));
    int soundLines = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with("lexifuse: ")) << "not a line of ours: " << line;
        soundLines += line.find("sound is off") != std::string::npos;
    }
    EXPECT_LE(soundLines, 1);
}

// The libraries of OpenGL that a process has loaded (its /proc maps), one name each.
std::vector<std::string> openGlLibraries(pid_t pid) {
    std::vector<std::string> found;
    std::istringstream maps(readFile("/proc/" + std::to_string(pid) + "/maps"));
    for (std::string line; std::getline(maps, line);) {
        const std::string name = line.substr(line.rfind('/') + 1);
        const bool openGl = name.starts_with("libGL") || name.starts_with("libEGL") ||
                            name.starts_with("libOpenGL") || name.starts_with("libgallium") ||
                            name.find("_dri.so") != std::string::npos;
        if (openGl && std::find(found.begin(), found.end(), name) == found.end()) {
            found.push_back(name);
        }
    }
    return found;
}

// The default window draws in software: it never loads OpenGL, which costs tens of megabytes
// and start-up time for nothing.
TEST_F(WindowRun, TheDefaultWindowLoadsNoOpenGl) {
    auto game = startGame();
    ASSERT_TRUE(game->started());
    ASSERT_TRUE(framesRunning()) << readFile(err());
    const std::vector<std::string> loaded = openGlLibraries(game->pid());
    EXPECT_TRUE(loaded.empty()) << "loaded " << loaded.front();
    game->signal(SIGTERM);
    expectNormalEnd(*game);
}

TEST(WindowWithoutDisplay, SaysSoInOneLineAndTouchesNothing) {
    TempDir folder{"lexifuse_window."};
    const fs::path data = folder.path() / "data";
    ChildProcess game(LEXIFUSE_BINARY, {"--data-dir", data.string(), "--mute"},
                      environmentWith({"SDL_AUDIODRIVER=dummy"}), folder.path() / "out.txt",
                      folder.path() / "err.txt");
    ASSERT_TRUE(game.started());
    const std::optional<int> status = game.waitFor(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    const std::string err = readFile(folder.path() / "err.txt");
    EXPECT_TRUE(err.starts_with("lexifuse: ")) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(readFile(folder.path() / "out.txt"), "");
    EXPECT_FALSE(fs::exists(data)) << "no store is opened without a window";
}

}  // namespace
