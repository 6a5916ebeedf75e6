#pragma once

#include <functional>

#include "engine/platform/PlatformOptions.h"

namespace engine {

class Engine;

/// Opens the window (off screen when asked or when there is no display), then runs frames
/// until the engine is asked to quit or the window is closed: events into the input system,
/// one engine frame, the picture shown, frames paced to the target frame rate and vertical
/// sync. With a screenshot path, frame `atFrame` is written as PNG and the loop quits; those
/// runs step fixed 1/60 s frames so the picture is the same every time (as do `fixedStep` runs).
/// Returns the process exit code (0, or 1 when the window or the screenshot failed). In the
/// browser, where a loop cannot block, it logs an error and returns 1: use RunBrowserLoop.
int RunPlatformLoop(Engine& engine, const PlatformOptions& options);

#if defined(__EMSCRIPTEN__)
/// The browser's loop: the browser calls one frame per animation frame, so this returns only by
/// unwinding the caller (main) and never to it. The engine and everything the frames use must
/// therefore live on the heap. When the loop stops (quit, `maxFrames`, a screenshot taken or a
/// failure) `finish` gets the loop's exit code and returns the program's, which is handed to the
/// page (ReportExitToPage).
[[noreturn]] void RunBrowserLoop(Engine& engine, const PlatformOptions& options,
                                 std::function<int(int)> finish);

/// Tells the page the program's exit code (Module.onCatchbackExit).
void ReportExitToPage(int code);

/// Copies the data folder to the browser's storage (IndexedDB) now; several calls while a copy
/// runs make one more copy after it.
void SyncPersistentData();
#endif

}  // namespace engine
