// The desktop window on an X display (bench/window_bench.sh starts an Xvfb for it):
//   - start to first frame: from starting the process to the first drawn pixel of the board
//     in its window, read back from the X server (target: under 200 ms, compare the median);
//   - rest: the CPU the window uses over 10 s with an item cooldown counting on screen (target:
//     under 1 % of a core; /proc/PID/stat utime + stime), and its peak memory (VmHWM; target
//     with the software renderer: under 60 MB).
// Each runs with the default renderer choice, the software one and the accelerated one
// (LEXIFUSE_RENDERER); the rest also with the sound muted. And side by side with the desktop's
// own puzzle (SideBySideWithPeer, see there). Needs DISPLAY; skipped without it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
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
        Window root = DefaultRootWindow(display_), parent = 0, unusedRoot = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, root, &unusedRoot, &parent, &children, &count)) return false;
        bool drawn = false;
        for (unsigned i = 0; i < count && !drawn; ++i) {
            char* name = nullptr;
            if (!XFetchName(display_, children[i], &name) || !name) continue;
            const bool match = std::strcmp(name, title) == 0;
            XFree(name);
            if (match) drawn = centreLit(children[i]);
        }
        if (children) XFree(children);
        return drawn;
    }

private:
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

// System calls that `pid` makes over `seconds`, counted by strace -c (threads included); -1
// without strace.
long systemCallsDuring(pid_t pid, double seconds, const fs::path& report) {
    if (access("/usr/bin/strace", X_OK) != 0) return -1;
    support::ChildProcess strace("/usr/bin/strace",
                                 {"-c", "-f", "-p", std::to_string(pid), "-o", report.string()},
                                 std::nullopt, "/dev/null", "/dev/null");
    if (!strace.started()) return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    strace.signal(SIGINT);
    strace.waitFor(std::chrono::seconds(10));
    // The summary's last line: "100.00 SECONDS USECS/CALL CALLS [ERRORS] total"; none when no
    // call was made at all.
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.size() >= 5 && words.back() == "total") return std::stol(words[3]);
    }
    return 0;
}

// One program's figures in one round of the side-by-side measure.
struct Figures {
    double firstFrameMs = -1;
    double peakMb = -1;
    double cpuPercent = -1;
    long systemCalls = -1;
};

// Starts `program`, waits for its window `title` to show a lit centre (the first drawn frame),
// lets it settle, then measures 10 s at rest: CPU and system calls together (a process at rest
// makes next to no calls, so strace costs it nothing).
Figures measureAtRest(DisplayProbe& screen, const std::string& program,
                      const std::vector<std::string>& arguments, const char* title,
                      const fs::path& report) {
    Figures figures;
    const auto start = Clock::now();
    Game process(program, arguments);
    if (process.pid() <= 0) return figures;
    while (!screen.windowDrawn(title) && Clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    figures.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Past the start-up and the entrance animations; the looping ones rest after 8 s.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const long before = process.cpuTicks();
    const auto from = Clock::now();
    figures.systemCalls = systemCallsDuring(process.pid(), 10, report);
    const long after = process.cpuTicks();
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    figures.cpuPercent = 100.0 * static_cast<double>(after - before) /
                         static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
    figures.peakMb = static_cast<double>(process.peakMemoryKb()) / 1024.0;
    return figures;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Lexifuse beside the desktop's own puzzle (WINDOW_BENCH_PEER, default Debian's gnome-2048, its
// window titled WINDOW_BENCH_PEER_TITLE), alternating in each round, default settings: first
// drawn frame, peak memory, and over 10 s at rest the CPU and the system calls, for Lexifuse
// with nothing counting and with a cooldown on screen. The counters are medians over the rounds
// (bench/side_by_side.sh runs it).
void SideBySideWithPeer(benchmark::State& state) {
    const char* peerVariable = std::getenv("WINDOW_BENCH_PEER");
    const char* titleVariable = std::getenv("WINDOW_BENCH_PEER_TITLE");
    const std::string peer = peerVariable ? peerVariable : "/usr/games/gnome-2048";
    const char* peerTitle = titleVariable ? titleVariable : "GNOME 2048";
    if (access(peer.c_str(), X_OK) != 0) {
        state.SkipWithError(("no " + peer + " to compare with").c_str());
        return;
    }
    DisplayProbe screen;
    support::TempDir folder{"lexifuse_window."};
    const fs::path still = folder.path() / "still";
    const fs::path cooling = folder.path() / "cooling";
    if (!screen.open() || !prepareStore(still, false) || !prepareStore(cooling, true)) {
        state.SkipWithError("no X display or no store (run bench/window_bench.sh)");
        return;
    }
    const fs::path report = folder.path() / "strace.txt";
    std::vector<Figures> ours, oursCooling, theirs;
    for (auto _ : state) {
        ours.push_back(
            measureAtRest(screen, LEXIFUSE_BINARY, gameArguments(still), "Lexifuse", report));
        theirs.push_back(measureAtRest(screen, peer, {}, peerTitle, report));
        oursCooling.push_back(
            measureAtRest(screen, LEXIFUSE_BINARY, gameArguments(cooling), "Lexifuse", report));
        state.SetIterationTime(1);
    }
    auto medianOf = [](const std::vector<Figures>& runs, double Figures::*field) {
        std::vector<double> values;
        for (const Figures& run : runs)
            values.push_back(run.*field);
        return median(values);
    };
    auto callsOf = [](const std::vector<Figures>& runs) {
        std::vector<double> values;
        for (const Figures& run : runs)
            values.push_back(static_cast<double>(run.systemCalls));
        return median(values);
    };
    auto& counters = state.counters;
    counters["first_frame_ms"] = medianOf(ours, &Figures::firstFrameMs);
    counters["peer_first_frame_ms"] = medianOf(theirs, &Figures::firstFrameMs);
    counters["first_frame_ratio"] = counters["first_frame_ms"] / counters["peer_first_frame_ms"];
    counters["peak_MB"] = medianOf(ours, &Figures::peakMb);
    counters["peer_peak_MB"] = medianOf(theirs, &Figures::peakMb);
    counters["peak_ratio"] = counters["peak_MB"] / counters["peer_peak_MB"];
    counters["cpu_percent_still"] = medianOf(ours, &Figures::cpuPercent);
    counters["cpu_percent_cooldown"] = medianOf(oursCooling, &Figures::cpuPercent);
    counters["peer_cpu_percent"] = medianOf(theirs, &Figures::cpuPercent);
    counters["syscalls_still"] = callsOf(ours);
    counters["syscalls_cooldown"] = callsOf(oursCooling);
    counters["peer_syscalls"] = callsOf(theirs);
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

// Five rounds, each about 75 s.
BENCHMARK(SideBySideWithPeer)->UseManualTime()->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
