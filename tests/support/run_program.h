// Running a program the way outside tools do: exact arguments and environment, no shell, its
// standard output and error caught in files; waited for, or left running and signalled.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace support {

// A program started the way outside tools start it: exact arguments (after the program's own
// name) and environment (absent: this process's), no shell, standard input from /dev/null and
// standard output and error in the files `out` and `err`. One still running when the object
// goes is killed and reaped.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::optional<std::vector<std::string>>& environment,
                 const std::filesystem::path& out, const std::filesystem::path& err) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> argvText = {program.string()};
        argvText.insert(argvText.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : argvText)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText = environment.value_or(std::vector<std::string>{});
        std::vector<char*> envp;
        for (std::string& variable : envText)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(),
                        environment ? envp.data() : environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int number) const {
        if (running()) kill(pid_, number);
    }
    // The raw wait status once the program has ended, or nullopt if it still runs after `limit`.
    std::optional<int> waitFor(std::chrono::steady_clock::duration limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running()) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return status_;
    }

private:
    bool running() const { return started() && !status_; }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct Finished {
    bool started = false;  // false when the program could not be started at all
    bool killed = false;   // it was still running at the deadline and was killed
    int status = -1;       // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` as ChildProcess does, with standard output and error in `dir`/stdout.txt and
// `dir`/stderr.txt, and waits for it to end. One still running after `limit` is killed.
inline Finished runProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::optional<std::vector<std::string>>& environment,
                           const std::filesystem::path& dir,
                           std::chrono::seconds limit = std::chrono::minutes(1)) {
    const std::filesystem::path outFile = dir / "stdout.txt";
    const std::filesystem::path errFile = dir / "stderr.txt";
    Finished finished;
    std::optional<int> waitStatus;
    {
        ChildProcess child(program, arguments, environment, outFile, errFile);
        if (!child.started()) return finished;
        finished.started = true;
        waitStatus = child.waitFor(limit);
        finished.killed = !waitStatus;
    }  // a program still running is killed here
    if (waitStatus && WIFEXITED(*waitStatus)) finished.status = WEXITSTATUS(*waitStatus);
    finished.out = readFile(outFile);
    finished.err = readFile(errFile);
    return finished;
}

// This process's environment without the variables named in `dropped`, plus `extra`.
inline std::vector<std::string> environmentWithout(const std::vector<std::string_view>& dropped,
                                                   const std::vector<std::string>& extra = {}) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view text(*variable);
        const std::string_view name = text.substr(0, text.find('='));
        if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) {
            environment.emplace_back(text);
        }
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// The first executable called `name` in the folders of PATH (/usr/bin:/bin when it is unset).
inline std::optional<std::filesystem::path> findProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// The lines of `text`, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace support
