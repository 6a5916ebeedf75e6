// Context ids and command-line parsing: the platform pieces with no SDL in them.
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/GraphicsContext.h"
#include "engine/platform/PlatformOptions.h"

namespace engine {

namespace {
// Zero means no context is current, which is what IsAvailable tests for.
std::uint64_t gContextId = 0;
bool gContextEs = false;
// Starts at 1 so the first id handed out differs from the 0 that stands for no context.
std::atomic<std::uint64_t> gNextContextId{1};

// Succeeds only if the number uses up the whole text: "12px" stops at the p and fails, though
// `out` already holds 12 by then. A leading space or plus sign is refused too, while a minus sign
// parses.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::uint64_t GraphicsContext::CurrentId() {
    return gContextId;
}
bool GraphicsContext::IsEs() {
    return gContextEs;
}
void GraphicsContext::SetCurrent(std::uint64_t id, bool es) {
    gContextId = id;
    gContextEs = es;
}
// Hands out the counter's old value and moves it on; the id becomes current only through
// SetCurrent.
std::uint64_t GraphicsContext::NextId() {
    return gNextContextId++;
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    // With nothing after the x, substr starts exactly at the end and gives an empty text, which
    // ParseInt refuses. A second x, as in "540x960x2", fails because "960x2" is not a whole
    // number. Parsing into locals leaves the caller's size untouched on failure.
    if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

bool ParsePlatformArgs(int argc, const char* const* argv, PlatformOptions& options,
                       std::vector<std::string>& rest, std::string& error) {
    rest.clear();
    // Flags are matched from index 1 on, so argv[0] goes to `rest` whatever it says. Flags handled
    // before a malformed one stay applied in `options`.
    for (int i = 0; i < argc; ++i) {
        std::string_view a = argv[i];
        // Advances `i` past the value, so the loop does not read it again as a flag. The next
        // argument is taken even when it starts with dashes.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (i > 0 && a == "--offscreen") {
            options.offscreen = true;
        } else if (i > 0 && a == "--fullscreen") {
            options.fullscreen = true;
        } else if (i > 0 && a == "--fixed-step") {
            options.fixedStep = true;
        } else if (i > 0 && a == "--windowed") {
            if (!value(v)) return false;
            if (!ParseWindowSize(v, options.width, options.height)) {
                error = "--windowed expects WIDTHxHEIGHT (16 to 16384), got '" + std::string(v) + "'";
                return false;
            }
            // Of --windowed and --fullscreen, the later one on the command line wins.
            options.fullscreen = false;
        } else if (i > 0 && a == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshotPath = std::string(v);
        } else if (i > 0 && a == "--record-frames") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--record-frames needs a folder";
                return false;
            }
            options.recordFramesDir = std::string(v);
        } else if (i > 0 && a == "--at-frame") {
            if (!value(v)) return false;
            int n = 0;
            if (!ParseInt(v, n) || n < 1) {
                error = "--at-frame expects a frame number of 1 or more, got '" + std::string(v) + "'";
                return false;
            }
            options.atFrame = n;
        } else {
            rest.emplace_back(a);
        }
    }
    return true;
}

std::string RecordedFramePath(const std::string& dir, std::uint64_t frame) {
    // Fits the longest case: 6 characters of prefix, 20 digits, 4 of extension and the terminator
    // make 31.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    return dir + "/" + name;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    return (x && *x) || (w && *w);
}

}  // namespace engine
