#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// Conditions a test cannot set up inside its own process: a user for whom file permissions
/// hold (the tests may run as root) and a disk that takes no more bytes.
struct ChildConditions {
    /// When the tests run as root, the child runs as an unprivileged user instead, so that a
    /// folder or file without write permission is read-only for it too.
    bool unprivileged = false;
    /// The largest file offset the child may write, in bytes (-1: no limit). Writes past it fail
    /// as they would on a full disk.
    long long fileSizeLimit = -1;
    /// Environment variables the child runs without (DISPLAY, say).
    std::vector<std::string> unsetVariables;
    /// Environment variables the child runs with, as NAME and value.
    std::vector<std::pair<std::string, std::string>> setVariables;
};

/// The user and group a child of a root test runs as ("nobody" on Debian).
inline constexpr uid_t UNPRIVILEGED_ID = 65534;

/// Applies `conditions` to the calling process (a child); empty, or why it could not.
inline std::string ApplyChildConditions(const ChildConditions& conditions) {
    for (const std::string& name : conditions.unsetVariables)
        ::unsetenv(name.c_str());
    for (const auto& [name, value] : conditions.setVariables)
        ::setenv(name.c_str(), value.c_str(), 1);
    if (conditions.fileSizeLimit >= 0) {
        // A write past the limit then fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(conditions.fileSizeLimit),
                     static_cast<rlim_t>(conditions.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit: ") + std::strerror(errno);
    }
    if (conditions.unprivileged && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(UNPRIVILEGED_ID) != 0 || ::setuid(UNPRIVILEGED_ID) != 0)
            return std::string("cannot leave root: ") + std::strerror(errno);
    }
    return {};
}

/// Runs `body` in a forked child under `conditions` and returns the text it returned, or a text
/// starting with "child: " when the child could not run it.
inline std::string RunInChild(const ChildConditions& conditions, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "child: no pipe";
    pid_t pid = ::fork();
    if (pid < 0) return "child: no fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string text = ApplyChildConditions(conditions);
        text = text.empty() ? body() : "child: " + text;
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);  // no exit handlers or leak checks of the parent's state in the copy
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "child: ended by signal " + std::to_string(WTERMSIG(status)) + "; " + text;
    return text;
}

/// Whether a child run unprivileged is refused when it writes `path` (a file, or a new file in
/// a folder). False when the tests run as root and cannot change user: then permissions cannot
/// make anything read-only for the child.
inline bool WritesAreRefused(const std::filesystem::path& path) {
    ChildConditions unprivileged;
    unprivileged.unprivileged = true;
    std::string seen = RunInChild(unprivileged, [&]() -> std::string {
        const bool folder = std::filesystem::is_directory(path);
        const std::string target = folder ? (path / "write-probe").string() : path.string();
        int fd = ::open(target.c_str(), folder ? O_WRONLY | O_CREAT | O_EXCL : O_WRONLY, 0600);
        if (fd < 0) return "refused";
        ::close(fd);
        if (folder) ::unlink(target.c_str());
        return "written";
    });
    return seen == "refused";
}

}  // namespace testsupport
