/*
 * Times each frame and turns the collected samples into a text table. BeginFrame must precede
 * EndFrame, which subtracts the render system's own drawing time from the elapsed time and appends
 * one sample. Summary splits the samples into one list per figure and lets Line sort and print
 * each.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {
// Sixty frames a second for an hour.
constexpr std::size_t RESERVED_FRAMES = 60 * 60 * 60;

// Takes the values by copy because it sorts them. For an even count the median is the upper middle
// one: 1, 2, 3, 4 gives 3. An empty list prints nothing.
template <class T>
void Line(std::string& out, const char* name, std::vector<T> values, const char* format) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    const T median = values[values.size() / 2];
    char buffer[160];
    // `format` is pasted in three times, so it must match T: %lld for long long, a floating-point
    // form for double.
    const std::string f =
        std::string("%-12s min ") + format + "  median " + format + "  max " + format + "\n";
    std::snprintf(buffer, sizeof buffer, f.c_str(), name, values.front(), median, values.back());
    out += buffer;
}
}  // namespace

FrameStats::FrameStats() {
    _samples.reserve(RESERVED_FRAMES);
}

void FrameStats::BeginFrame() {
    _begin = std::chrono::steady_clock::now();
}

void FrameStats::EndFrame(const Engine& engine) {
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _begin).count();
    Sample sample;
    // Without a render system the drawing figures stay zero and the whole frame counts as
    // simulation.
    if (const RenderSystem* render = engine.FindSystem<RenderSystem>()) {
        const RenderStats& stats = render->Stats();
        sample.drawCalls = stats.drawCalls;
        sample.shadowDrawCalls = stats.shadowDrawCalls;
        sample.triangles = stats.triangles;
        sample.renderMs = stats.seconds * 1000.0;
    }
    // A 10 ms frame with 4 ms of drawing leaves 6 ms; the clamp prevents a negative time, as the
    // two durations are measured separately.
    sample.simulationMs = std::max(0.0, frameMs - sample.renderMs);
    _samples.push_back(sample);
}

std::string FrameStats::Summary() const {
    std::string out = "frames       " + std::to_string(_samples.size()) + "\n";
    // Counts are widened to long long to suit the %lld passed below.
    std::vector<long long> draws, shadowDraws, triangles;
    std::vector<double> simulation, render;
    for (const Sample& s : _samples) {
        draws.push_back(s.drawCalls);
        shadowDraws.push_back(s.shadowDrawCalls);
        triangles.push_back(s.triangles);
        simulation.push_back(s.simulationMs);
        render.push_back(s.renderMs);
    }
    Line(out, "draw calls", draws, "%lld");
    Line(out, "shadow draws", shadowDraws, "%lld");
    Line(out, "triangles", triangles, "%lld");
    Line(out, "simulation", simulation, "%.3f ms");
    Line(out, "render", render, "%.3f ms");
    return out;
}

}  // namespace engine
