#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

/// A program of the build (the game, the asset checker), which sits at the top of the build
/// folder, one level above the test programs. Empty when the path cannot be read.
inline std::filesystem::path ProgramInBuild(const std::string& name) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path().parent_path() / name;
}

/// Runs `program` with `arguments` (already quoted as needed) through the shell; appends what it
/// prints (stdout and stderr) to `output` and returns its exit status, -1 if it did not exit.
inline int RunProgram(const std::filesystem::path& program, const std::string& arguments,
                      std::string& output) {
    std::string command = "'" + program.string() + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// RunProgram with `folder` as the working folder (the game reads the "assets" found there).
inline int RunProgramIn(const std::filesystem::path& folder, const std::filesystem::path& program,
                        const std::string& arguments, std::string& output) {
    std::string command = "cd '" + folder.string() + "' && '" + program.string() + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
