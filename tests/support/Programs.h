#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testsupport {

/// A program of the build (the game, the asset checker), which sits at the top of the build
/// folder, one level above the test programs. Empty when the path cannot be read.
inline std::filesystem::path ProgramInBuild(const std::string& name) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path().parent_path() / name;
}

/// Runs a shell command; appends what it writes to its standard output to `output` and returns its
/// exit status, -1 if it did not exit.
inline int RunCommand(const std::string& command, std::string& output) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs `program` with `arguments` (already quoted as needed) through the shell; appends what it
/// prints (stdout and stderr) to `output` and returns its exit status, -1 if it did not exit.
inline int RunProgram(const std::filesystem::path& program, const std::string& arguments,
                      std::string& output) {
    return RunCommand("'" + program.string() + "' " + arguments + " 2>&1", output);
}

/// As RunProgram, but keeps only what the program writes to stderr.
inline int RunProgramErrors(const std::filesystem::path& program, const std::string& arguments,
                            std::string& errors) {
    return RunCommand("'" + program.string() + "' " + arguments + " 2>&1 >/dev/null", errors);
}

/// How a program run ended.
struct ProgramRun {
    /// The exit status, -1 if it did not exit (a signal, or it could not be started).
    int exitCode = -1;
    /// What it printed, stdout and stderr interleaved as written.
    std::string output;
    /// The most memory it held at once (peak resident set), in kilobytes.
    long peakKilobytes = 0;
};

/// Runs `program` with `arguments` (no shell involved) under `conditions` and waits for it.
inline ProgramRun RunProgramUnder(const std::filesystem::path& program,
                                  const std::vector<std::string>& arguments,
                                  const ChildConditions& conditions = {}) {
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[1]);
        std::string error = ApplyChildConditions(conditions);
        if (!error.empty()) {
            std::fprintf(stderr, "child: %s\n", error.c_str());
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        std::fprintf(stderr, "child: cannot run %s\n", argv[0]);
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

/// RunProgram with `folder` as the working folder (the game reads the "assets" found there).
inline int RunProgramIn(const std::filesystem::path& folder, const std::filesystem::path& program,
                        const std::string& arguments, std::string& output) {
    return RunCommand("cd '" + folder.string() + "' && '" + program.string() + "' " + arguments + " 2>&1",
                      output);
}

}  // namespace testsupport
