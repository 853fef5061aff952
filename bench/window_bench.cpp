// The desktop window on an X display (bench/window_bench.sh starts an Xvfb for it):
//   - start to first frame: from starting the process to the first drawn pixel of the board
//     in its window, read back from the X server (target: under 200 ms, compare the median);
//   - rest: the CPU the window uses over 10 s with an item cooldown counting on screen (target:
//     under 1 % of a core; /proc/PID/stat utime + stime), and its peak memory (VmHWM; target
//     with the software renderer: under 60 MB).
// Each runs with the default renderer choice, the software one and the accelerated one
// (LEXIFUSE_RENDERER); the rest also with the sound muted. And side by side with the desktop's
// own puzzle and an empty SDL window (SideBySideWithPeer, see there). Needs DISPLAY; skipped
// without it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game (or another program), started without a shell and with its output thrown away.
class Game {
public:
    Game(const std::vector<std::string>& arguments, const std::string& renderer)
        : Game(LEXIFUSE_BINARY, arguments, rendererSetting(renderer)) {}
    // Any program (another game to compare with), with `environment` added to this one's.
    Game(const std::string& program, const std::vector<std::string>& arguments,
         const std::vector<std::string>& environment = {})
        : process_(program, arguments,
                   support::environmentWithout({"LEXIFUSE_RENDERER"}, environment), "/dev/null",
                   "/dev/null") {}
    // Asked to quit as a desktop session would; killed if it has not after 10 s.
    ~Game() {
        process_.signal(SIGTERM);
        process_.waitFor(std::chrono::seconds(10));
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t pid() const { return process_.pid(); }

    // utime + stime in clock ticks, or -1.
    long cpuTicks() const {
        std::ifstream in("/proc/" + std::to_string(pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto end = text.rfind(')');
        if (end == std::string::npos) return -1;
        std::istringstream fields(text.substr(end + 2));
        std::string field;
        long utime = 0, stime = 0;
        // Fields after the name start at the state (field 3); utime is 14, stime 15.
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index == 14) utime = std::stol(field);
            if (index == 15) stime = std::stol(field);
        }
        return utime + stime;
    }

    // Context switches of each of its threads so far (each is a sleep that ended, or a
    // preemption: its wake-ups), by thread id; empty when it has ended.
    std::map<std::string, long> contextSwitches() const {
        std::map<std::string, long> byThread;
        std::error_code error;
        for (const auto& task :
             fs::directory_iterator("/proc/" + std::to_string(pid()) + "/task", error)) {
            std::ifstream in(task.path() / "status");
            for (std::string line; std::getline(in, line);) {
                if (line.starts_with("voluntary_ctxt_switches:") ||
                    line.starts_with("nonvoluntary_ctxt_switches:")) {
                    byThread[task.path().filename().string()] +=
                        std::stol(line.substr(line.find(':') + 1));
                }
            }
        }
        return byThread;
    }

    // VmHWM in kB, or -1.
    long peakMemoryKb() const {
        std::ifstream in("/proc/" + std::to_string(pid()) + "/status");
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
        }
        return -1;
    }

private:
    static std::vector<std::string> rendererSetting(const std::string& renderer) {
        if (renderer.empty()) return {};
        return {"LEXIFUSE_RENDERER=" + renderer};
    }

    support::ChildProcess process_;
};

// The X display, read back to see the window's pixels.
class DisplayProbe {
public:
    DisplayProbe() : display_(XOpenDisplay(nullptr)) {
        // A window of the previous run may vanish while it is being looked at: not an error.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~DisplayProbe() {
        if (display_) XCloseDisplay(display_);
    }
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;
    bool open() const { return display_ != nullptr; }

    // Whether a top-level window of that title shows anything but black at its centre.
    bool windowDrawn(const char* title) {
        const Window window = windowTitled(title);
        return window != 0 && centreLit(window);
    }

    // Clicks the left button at the centre of the window of that title (a press and a release
    // sent to the window, as the X server would send them); false without such a window.
    bool clickCentre(const char* title) {
        const Window window = windowTitled(title);
        XWindowAttributes attributes{};
        if (window == 0 || !XGetWindowAttributes(display_, window, &attributes)) return false;
        for (const int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.display = display_;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display_);
            event.xbutton.x = attributes.width / 2;
            event.xbutton.y = attributes.height / 2;
            event.xbutton.button = Button1;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            event.xbutton.same_screen = True;
            event.xbutton.time = CurrentTime;
            const long mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
            XSendEvent(display_, window, True, mask, &event);
        }
        XFlush(display_);
        return true;
    }

private:
    // The top-level window of that title, or 0.
    Window windowTitled(const char* title) {
        Window root = DefaultRootWindow(display_), parent = 0, unusedRoot = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, root, &unusedRoot, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            if (!XFetchName(display_, children[i], &name) || !name) continue;
            if (std::strcmp(name, title) == 0) found = children[i];
            XFree(name);
        }
        if (children) XFree(children);
        return found;
    }

    bool centreLit(Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes) ||
            attributes.map_state != IsViewable) {
            return false;
        }
        XImage* image = XGetImage(display_, window, attributes.width / 2, attributes.height / 2, 1,
                                  1, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return (pixel & 0xFFFFFF) != 0;
    }

    Display* display_;
};

// A game in progress; with `cooling`, its clear-A item cools down for 15 minutes and its timer
// counts on screen.
bool prepareStore(const fs::path& data, bool cooling = true) {
    const fs::path script = data.parent_path() / "deal.txt";
    std::ofstream(script) << "frames 2\n";
    {
        engine::Log log;
        auto store = engine::SettingsStore::openDirectory(data, log, 0);
        for (const auto& [key, value] :
             {std::pair<const char*, int>{"teached", 1},
              {"isGameOver", 1},
              {"version", 1},
              {"itemsHint", 1}}) {  // a player past the first game: the hint has been seen
            store->setInt(key, value);
        }
        store->commit();
    }
    // A headless run deals the game and stores it.
    const support::Finished dealt = support::runProgram(
        LEXIFUSE_BINARY,
        {"--headless", "--data-dir", data.string(), "--seed", "3", "--script", script.string()},
        std::nullopt, data.parent_path());
    if (dealt.status != 0) return false;
    if (!cooling) return true;
    engine::Log log;
    auto store = engine::SettingsStore::openDirectory(data, log, 0);
    const auto now = static_cast<std::int32_t>(std::time(nullptr));
    store->setInt("clearATimes", 1);
    store->setInt("startTime", now - 5);
    store->commit();
    return true;
}

std::vector<std::string> gameArguments(const fs::path& data, bool muted = false) {
    std::vector<std::string> arguments = {"--data-dir", data.string(), "--seed", "3"};
    if (muted) arguments.push_back("--mute");
    return arguments;
}

std::optional<Clock::duration> timeToFirstFrame(DisplayProbe& screen, const fs::path& data,
                                                const std::string& renderer) {
    const auto start = Clock::now();
    Game game(gameArguments(data), renderer);
    if (game.pid() <= 0) return std::nullopt;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (screen.windowDrawn("Lexifuse")) return Clock::now() - start;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::nullopt;
}

const char* rendererOf(int choice) {
    switch (choice) {
        case 1:
            return "software";
        case 2:
            return "accelerated";
        default:
            return "";
    }
}

// The label of a renderer choice: its name, or "default" for the automatic one.
std::string rendererLabel(int choice) {
    return *rendererOf(choice) ? rendererOf(choice) : "default";
}

// Opens the display and writes the store both window benchmarks start from; false after marking
// the benchmark skipped.
bool readyToRun(benchmark::State& state, DisplayProbe& screen, const fs::path& data) {
    if (!screen.open()) {
        state.SkipWithError("no X display (run bench/window_bench.sh)");
        return false;
    }
    if (!prepareStore(data)) {
        state.SkipWithError("cannot prepare the store");
        return false;
    }
    return true;
}

void WindowStartToFirstFrame(benchmark::State& state) {
    DisplayProbe screen;
    support::TempDir folder{"lexifuse_window."};
    const fs::path data = folder.path() / "data";
    if (!readyToRun(state, screen, data)) return;
    state.SetLabel(rendererLabel(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const auto elapsed = timeToFirstFrame(screen, data, rendererOf(state.range(0)));
        if (!elapsed) {
            state.SkipWithError("the window never showed the board");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*elapsed).count());
    }
}

void WindowAtRest(benchmark::State& state) {
    DisplayProbe screen;
    support::TempDir folder{"lexifuse_window."};
    const fs::path data = folder.path() / "data";
    if (!readyToRun(state, screen, data)) return;
    const bool muted = state.range(1) != 0;
    state.SetLabel(rendererLabel(static_cast<int>(state.range(0))) +
                   (muted ? ", muted" : ", sound on"));
    constexpr double kSeconds = 10;
    double cpuPercent = 0;
    long peakKb = 0;
    for (auto _ : state) {
        Game game(gameArguments(data, muted), rendererOf(state.range(0)));
        const auto start = Clock::now();
        while (!screen.windowDrawn("Lexifuse") && Clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Past the start-up and the entrance animations; the looping ones rest after 8 s.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long before = game.cpuTicks();
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const long after = game.cpuTicks();
        const double wall = std::chrono::duration<double>(Clock::now() - from).count();
        if (before < 0 || after < 0) {
            state.SkipWithError("the game ended early");
            return;
        }
        cpuPercent = 100.0 * static_cast<double>(after - before) /
                     static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
        peakKb = game.peakMemoryKb();
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent"] = cpuPercent;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

// What strace -c counted for a process: calls and failed calls per system call.
struct CallCounts {
    struct Count {
        long calls = 0;
        long errors = 0;
    };
    std::map<std::string, Count> bySystemCall;
    bool measured = false;

    long total() const {
        long sum = 0;
        for (const auto& [name, count] : bySystemCall)
            sum += count.calls;
        return sum;
    }
    long errorsOf(const char* name) const {
        const auto found = bySystemCall.find(name);
        return found == bySystemCall.end() ? 0 : found->second.errors;
    }
};

// Reads strace -c's table: "% time  seconds  usecs/call  calls  [errors]  syscall" lines.
CallCounts readCallTable(const fs::path& report) {
    CallCounts counts;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.size() < 5 || words.size() > 6 || !std::isdigit(words[3][0])) continue;
        if (words.back() == "total") continue;
        CallCounts::Count& count = counts.bySystemCall[words.back()];
        count.calls = std::stol(words[3]);
        if (words.size() == 6) count.errors = std::stol(words[4]);
    }
    counts.measured = true;
    return counts;
}

// System calls that `pid` makes over `seconds`, counted by strace -c (threads included);
// unmeasured without strace.
CallCounts systemCallsDuring(pid_t pid, double seconds, const fs::path& report) {
    if (access("/usr/bin/strace", X_OK) != 0) return {};
    fs::remove(report);
    support::ChildProcess strace("/usr/bin/strace",
                                 {"-c", "-f", "-p", std::to_string(pid), "-o", report.string()},
                                 std::nullopt, "/dev/null", "/dev/null");
    if (!strace.started()) return {};
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    strace.signal(SIGINT);
    strace.waitFor(std::chrono::seconds(10));
    return readCallTable(report);
}

// CPU (percent of a core) and system calls of a process over 10 s.
struct Stretch {
    double cpuPercent = -1;
    long wakeUps = -1;
    CallCounts calls;
};

constexpr double kStretchSeconds = 10;

// Measures CPU and, with `traced`, system calls together (a process at rest makes next to no
// calls, so strace costs it nothing).
Stretch measureStretch(const Game& process, const fs::path& report, bool traced = true) {
    Stretch stretch;
    const long before = process.cpuTicks();
    const std::map<std::string, long> switchesBefore = process.contextSwitches();
    const auto from = Clock::now();
    if (traced) {
        stretch.calls = systemCallsDuring(process.pid(), kStretchSeconds, report);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(kStretchSeconds));
    }
    const long after = process.cpuTicks();
    const std::map<std::string, long> switchesAfter = process.contextSwitches();
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    if (!switchesBefore.empty() && !switchesAfter.empty()) {
        // Threads that ended in between take their counts with them: only the threads there at
        // the end are counted (from zero for those that began in between).
        stretch.wakeUps = 0;
        for (const auto& [thread, switches] : switchesAfter) {
            const auto earlier = switchesBefore.find(thread);
            stretch.wakeUps += switches - (earlier == switchesBefore.end() ? 0 : earlier->second);
        }
    }
    if (before >= 0 && after >= 0) {
        stretch.cpuPercent = 100.0 * static_cast<double>(after - before) /
                             static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
    }
    return stretch;
}

// Two stretches of 10 s: the CPU and wake-ups without strace (which stops the process at every
// call: it costs an animating process more than its own work and counts as context switches),
// then the system calls. `before` (a tap, when given) starts each of them.
Stretch measureTwice(const Game& process, const fs::path& report,
                     const std::function<bool()>& before = {}) {
    if (before && !before()) return {};
    const Stretch untraced = measureStretch(process, report, false);
    if (before && !before()) return {};
    Stretch stretch = measureStretch(process, report);
    stretch.cpuPercent = untraced.cpuPercent;
    stretch.wakeUps = untraced.wakeUps;
    return stretch;
}

// One program's figures in one round of the side-by-side measure.
struct Figures {
    double firstFrameMs = -1;
    double peakMb = -1;
    Stretch rest;
    std::optional<Stretch> afterTap;
};

// Starts `program`, waits for its window `title` to show a lit centre (the first drawn frame),
// lets it settle, then measures rest (see measureTwice); with `tap`, then the 10 s after a tap
// at the window's centre.
Figures measureProgram(DisplayProbe& screen, const std::string& program,
                       const std::vector<std::string>& arguments, const char* title,
                       const fs::path& report, bool tap = false) {
    Figures figures;
    const auto start = Clock::now();
    Game process(program, arguments);
    if (process.pid() <= 0) return figures;
    while (!screen.windowDrawn(title) && Clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    figures.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Past the start-up and the entrance animations; the looping ones rest after 8 s.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    figures.rest = measureTwice(process, report);
    if (tap) {
        // The looping animations run again for 8 s after each tap.
        figures.afterTap =
            measureTwice(process, report, [&screen, title] { return screen.clickCentre(title); });
    }
    figures.peakMb = static_cast<double>(process.peakMemoryKb()) / 1024.0;
    return figures;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median over the rounds of one figure; -1 when no round has it.
double medianOf(const std::vector<Figures>& runs,
                const std::function<std::optional<double>(const Figures&)>& figure) {
    std::vector<double> values;
    for (const Figures& run : runs) {
        if (const std::optional<double> value = figure(run)) values.push_back(*value);
    }
    return median(values);
}

// The programs of the side-by-side table, in its column order.
struct Contender {
    std::string heading;
    std::string program;
    std::vector<std::string> arguments;
    std::string title;
    bool game = false;  // Lexifuse: also measured after a tap and with a cooldown on screen
    std::vector<Figures> runs;
    std::vector<Figures> coolingRuns;
};

// One row of the table: its label and how to read it from a program's runs.
struct Row {
    const char* label;
    const char* format;
    std::function<std::optional<double>(const Contender&, const Figures&)> read;
    bool fromCooling = false;
};

std::optional<double> given(double value) {
    return value >= 0 ? std::optional<double>(value) : std::nullopt;
}

std::vector<Row> tableRows(const Contender& floor) {
    const double floorFrame =
        medianOf(floor.runs, [](const Figures& run) { return given(run.firstFrameMs); });
    auto perSecond = [](long count) { return static_cast<double>(count) / kStretchSeconds; };
    return {
        {"first drawn frame (ms)", "%.1f",
         [](const Contender&, const Figures& run) { return given(run.firstFrameMs); }},
        {"  x the empty window's", "%.2f",
         [floorFrame](const Contender&, const Figures& run) {
             return floorFrame > 0 ? given(run.firstFrameMs / floorFrame) : std::nullopt;
         }},
        {"peak memory (MB)", "%.1f",
         [](const Contender&, const Figures& run) { return given(run.peakMb); }},
        {"rest: CPU (% of a core)", "%.2f",
         [](const Contender&, const Figures& run) { return given(run.rest.cpuPercent); }},
        {"rest: system calls / s", "%.1f",
         [perSecond](const Contender&, const Figures& run) -> std::optional<double> {
             if (!run.rest.calls.measured) return std::nullopt;
             return perSecond(run.rest.calls.total());
         }},
        {"rest: wake-ups / s", "%.1f",
         [perSecond](const Contender&, const Figures& run) -> std::optional<double> {
             if (run.rest.wakeUps < 0) return std::nullopt;
             return perSecond(run.rest.wakeUps);
         }},
        {"cooldown shown: CPU (%)", "%.2f",
         [](const Contender&, const Figures& run) { return given(run.rest.cpuPercent); }, true},
        {"cooldown shown: wake-ups / s", "%.1f",
         [perSecond](const Contender&, const Figures& run) -> std::optional<double> {
             if (run.rest.wakeUps < 0) return std::nullopt;
             return perSecond(run.rest.wakeUps);
         },
         true},
        {"10 s after a tap: CPU (%)", "%.2f",
         [](const Contender&, const Figures& run) -> std::optional<double> {
             if (!run.afterTap) return std::nullopt;
             return given(run.afterTap->cpuPercent);
         }},
        {"10 s after a tap: wake-ups / s", "%.1f",
         [perSecond](const Contender&, const Figures& run) -> std::optional<double> {
             if (!run.afterTap || run.afterTap->wakeUps < 0) return std::nullopt;
             return perSecond(run.afterTap->wakeUps);
         }},
        {"10 s after a tap: calls / s", "%.1f",
         [perSecond](const Contender&, const Figures& run) -> std::optional<double> {
             if (!run.afterTap || !run.afterTap->calls.measured) return std::nullopt;
             return perSecond(run.afterTap->calls.total());
         }},
        {"10 s after a tap: failed recvmsg", "%.0f",
         [](const Contender&, const Figures& run) -> std::optional<double> {
             if (!run.afterTap || !run.afterTap->calls.measured) return std::nullopt;
             return static_cast<double>(run.afterTap->calls.errorsOf("recvmsg"));
         }},
    };
}

// Prints the medians as one table, a column per program ("-" where a figure does not apply).
void printTable(const std::vector<Contender>& contenders, int rounds) {
    std::printf("\nSide by side (medians of %d rounds)\n%-34s", rounds, "");
    for (const Contender& contender : contenders)
        std::printf(" %16s", contender.heading.c_str());
    std::printf("\n");
    for (const Row& row : tableRows(contenders.back())) {
        std::printf("%-34s", row.label);
        for (const Contender& contender : contenders) {
            const std::vector<Figures>& runs =
                row.fromCooling ? contender.coolingRuns : contender.runs;
            const double value =
                medianOf(runs, [&](const Figures& run) { return row.read(contender, run); });
            char cell[32] = "-";
            if (value >= 0) std::snprintf(cell, sizeof cell, row.format, value);
            std::printf(" %16s", cell);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

const char* environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

int sideBySideRounds() {
    return std::max(1, std::atoi(environmentOr("SIDE_BY_SIDE_ROUNDS", "5")));
}

// The programs to compare: Lexifuse, an earlier build of it when WINDOW_BENCH_BEFORE names one,
// the desktop's own puzzle (WINDOW_BENCH_PEER, default Debian's gnome-2048, its window titled
// WINDOW_BENCH_PEER_TITLE) and, last, the empty window that is the floor.
std::vector<Contender> contenders(const fs::path& data) {
    auto contender = [](std::string heading, std::string program,
                        std::vector<std::string> arguments, std::string title, bool game) {
        Contender made;
        made.heading = std::move(heading);
        made.program = std::move(program);
        made.arguments = std::move(arguments);
        made.title = std::move(title);
        made.game = game;
        return made;
    };
    std::vector<Contender> list;
    list.push_back(contender("Lexifuse", LEXIFUSE_BINARY, gameArguments(data), "Lexifuse", true));
    if (const char* before = std::getenv("WINDOW_BENCH_BEFORE"); before && *before) {
        list.push_back(contender("Lexifuse before", before, gameArguments(data), "Lexifuse", true));
    }
    const std::string peer = environmentOr("WINDOW_BENCH_PEER", "/usr/games/gnome-2048");
    list.push_back(contender(fs::path(peer).filename().string(), peer, {},
                             environmentOr("WINDOW_BENCH_PEER_TITLE", "GNOME 2048"), false));
    list.push_back(contender("empty window", EMPTY_WINDOW_BINARY, {}, "Empty window", false));
    return list;
}

// Lexifuse beside the desktop's own puzzle and an empty SDL window, alternating in each round,
// default settings: first drawn frame, peak memory, 10 s at rest (CPU, system calls and
// wake-ups), and for Lexifuse the same with a cooldown counting on screen and in the 10 s after
// a tap. Prints one table of medians over the rounds and keeps the main ones as counters
// (bench/side_by_side.sh runs it).
void SideBySideWithPeer(benchmark::State& state) {
    support::TempDir folder{"lexifuse_window."};
    const fs::path still = folder.path() / "still";
    const fs::path cooling = folder.path() / "cooling";
    const fs::path round = folder.path() / "round";
    std::vector<Contender> programs = contenders(round);
    for (const Contender& contender : programs) {
        if (access(contender.program.c_str(), X_OK) != 0) {
            state.SkipWithError(("no " + contender.program + " to compare with").c_str());
            return;
        }
    }
    DisplayProbe screen;
    if (!screen.open() || !prepareStore(still, false) || !prepareStore(cooling, true)) {
        state.SkipWithError("no X display or no store (run bench/window_bench.sh)");
        return;
    }
    const fs::path report = folder.path() / "strace.txt";
    for (auto _ : state) {
        for (Contender& contender : programs) {
            // Every run starts from the same game (a tap may have changed the last one's).
            fs::remove_all(round);
            fs::copy(still, round, fs::copy_options::recursive);
            contender.runs.push_back(measureProgram(screen, contender.program, contender.arguments,
                                                    contender.title.c_str(), report,
                                                    contender.game));
            if (!contender.game) continue;
            contender.coolingRuns.push_back(measureProgram(screen, contender.program,
                                                           gameArguments(cooling),
                                                           contender.title.c_str(), report));
        }
        state.SetIterationTime(1);
    }
    printTable(programs, static_cast<int>(state.iterations()));
    auto firstFrame = [](const Figures& run) { return given(run.firstFrameMs); };
    const double ours = medianOf(programs.front().runs, firstFrame);
    auto& counters = state.counters;
    counters["first_frame_ms"] = ours;
    counters["empty_first_frame_ms"] = medianOf(programs.back().runs, firstFrame);
    counters["first_frame_ratio_to_empty"] = ours / counters["empty_first_frame_ms"];
    counters["peak_MB"] =
        medianOf(programs.front().runs, [](const Figures& run) { return given(run.peakMb); });
}

// Only the first drawn frame, for every program of the side-by-side table, alternating over
// many short runs (each ended at its first frame): a ratio to the empty window that a few slow
// starts on a busy machine do not move. Prints its medians as a table of its own.
void FirstFrameSideBySide(benchmark::State& state) {
    support::TempDir folder{"lexifuse_window."};
    const fs::path still = folder.path() / "still";
    DisplayProbe screen;
    if (!screen.open() || !prepareStore(still, false)) {
        state.SkipWithError("no X display or no store (run bench/window_bench.sh)");
        return;
    }
    std::vector<Contender> programs = contenders(still);
    std::erase_if(programs, [](const Contender& contender) {
        return access(contender.program.c_str(), X_OK) != 0;
    });
    std::vector<std::vector<double>> milliseconds(programs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const auto start = Clock::now();
            Game process(programs[i].program, programs[i].arguments);
            while (!screen.windowDrawn(programs[i].title.c_str()) &&
                   Clock::now() - start < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            milliseconds[i].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        state.SetIterationTime(1);
    }
    const double floor = median(milliseconds.back());
    std::printf("\nFirst drawn frame (medians of %d alternating starts)\n",
                static_cast<int>(state.iterations()));
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::printf("%-18s %8.1f ms %6.2fx the empty window's\n", programs[i].heading.c_str(),
                    median(milliseconds[i]), median(milliseconds[i]) / floor);
        state.counters[programs[i].heading + "_ms"] = median(milliseconds[i]);
    }
    std::fflush(stdout);
}

BENCHMARK(WindowStartToFirstFrame)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The second argument mutes the sound: then no audio device is opened at all.
BENCHMARK(WindowAtRest)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

// Five rounds (SIDE_BY_SIDE_ROUNDS), each about 160 s (240 s with a build to compare with).
BENCHMARK(SideBySideWithPeer)
    ->UseManualTime()
    ->Iterations(sideBySideRounds())
    ->Unit(benchmark::kSecond);

// 31 starts of each (SideBySideWithPeer's programs), about 20 s with gnome-2048.
BENCHMARK(FirstFrameSideBySide)->UseManualTime()->Iterations(31)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
