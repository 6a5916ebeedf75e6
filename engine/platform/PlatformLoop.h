#pragma once

#include "engine/platform/PlatformOptions.h"

namespace engine {

class Engine;

/// Opens the window (off screen when asked or when there is no display), then runs frames
/// until the engine is asked to quit or the window is closed: events into the input system,
/// one engine frame, the picture shown, frames paced to the target frame rate and vertical
/// sync. With a screenshot path, frame `atFrame` is written as PNG and the loop quits; those
/// runs step fixed 1/60 s frames so the picture is the same every time (as do `fixedStep` runs).
/// Returns the process exit code (0, or 1 when the window or the screenshot failed).
int RunPlatformLoop(Engine& engine, const PlatformOptions& options);

}  // namespace engine
