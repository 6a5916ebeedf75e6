#pragma once

// Internal to engine/assets: how the loader carries a fault in a file up to where it is reported.

#include <string>

namespace engine {

/// A fault in a file; `path` is a JSON pointer into it (absent for faults of the whole file).
struct LoadError {
    std::string file;
    std::string path;
    std::string message;
    bool hasPath = true;
    std::string context;

    /// "<file>: <JSON path>: <message> (<context>)", the form every content fault is shown in.
    std::string Text() const {
        std::string t = file + ": ";
        if (hasPath) t += (path.empty() ? std::string("/") : path) + ": ";
        t += message;
        if (!context.empty()) t += " (" + context + ")";
        return t;
    }
};

}  // namespace engine
