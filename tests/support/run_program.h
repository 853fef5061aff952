// Running a program the way outside tools do: exact arguments and environment, no shell, its
// standard output and error caught in files.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct Finished {
    bool started = false;  // false when the program could not be started at all
    bool killed = false;   // it was still running at the deadline and was killed
    int status = -1;       // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Starts `program` with `arguments` (after the program's own name) and `environment` (absent:
// this process's), standard input from /dev/null and standard output and error in
// `dir`/stdout.txt and `dir`/stderr.txt; waits for it to end. One still running after `limit`
// is killed.
inline Finished runProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::optional<std::vector<std::string>>& environment,
                           const std::filesystem::path& dir,
                           std::chrono::seconds limit = std::chrono::minutes(1)) {
    const std::filesystem::path outFile = dir / "stdout.txt";
    const std::filesystem::path errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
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

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                    environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    Finished finished;
    if (spawned != 0) return finished;
    finished.started = true;
    int waitStatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &waitStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            finished.killed = true;
            kill(pid, SIGKILL);
            waitpid(pid, &waitStatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(waitStatus)) finished.status = WEXITSTATUS(waitStatus);
    finished.out = readFile(outFile);
    finished.err = readFile(errFile);
    return finished;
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
