// Writes the game's sound effects as small WAV files (mono, 22,050 Hz, 16-bit):
//   synth-sounds [OUTPUT_FOLDER]     (default: assets/resources/SE of the source tree)
// Everything is synthesised from fixed seeds, so the files are the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr float PI = 3.14159265358979f;

/// Deterministic white noise in [-1, 1].
struct Noise {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

/// One-pole low-pass: rounds the hiss of noise into a dull slap.
struct LowPass {
    float a, y = 0;
    LowPass(float cutoffHz) : a(1.0f - std::exp(-2.0f * PI * cutoffHz / RATE)) {}
    float Run(float x) { return y += a * (x - y); }
};

/// A punch: a pitched body that drops in pitch (the thump), a noise transient (the smack), and
/// an optional low rumble tail; weight scales all of them.
struct Hit {
    float seconds;
    float bodyStartHz, bodyEndHz, bodyDecay;  // decay: 1/e time in seconds
    float smackCutoffHz, smackDecay, smackLevel;
    float crunch;  // soft clipping amount
    float rumbleHz, rumbleDecay, rumbleLevel;
    std::uint32_t seed;
};

std::vector<float> Render(const Hit& h) {
    int n = static_cast<int>(h.seconds * RATE);
    std::vector<float> out(n);
    Noise noise{h.seed};
    LowPass smackFilter(h.smackCutoffHz), rumbleFilter(h.rumbleHz * 2.0f);
    float phase = 0, rumblePhase = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / RATE;
        // Exponential pitch glide gives the "thwump" of a hit.
        float hz = h.bodyEndHz + (h.bodyStartHz - h.bodyEndHz) * std::exp(-t / (h.bodyDecay * 0.35f));
        phase += 2.0f * PI * hz / RATE;
        float attack = std::min(1.0f, t / 0.002f);  // 2 ms: no click, still sharp
        float body = std::sin(phase) * std::exp(-t / h.bodyDecay) * attack;
        float smack = smackFilter.Run(noise.Next()) * std::exp(-t / h.smackDecay) * h.smackLevel * 3.0f;
        rumblePhase += 2.0f * PI * h.rumbleHz / RATE;
        float rumble = (std::sin(rumblePhase) * 0.6f + rumbleFilter.Run(noise.Next()) * 2.0f) *
                       std::exp(-t / std::max(h.rumbleDecay, 1e-3f)) * h.rumbleLevel * attack;
        float s = body + smack + rumble;
        s = std::tanh(s * (1.0f + h.crunch)) / std::tanh(1.0f + h.crunch);
        // A short fade at the very end so the file never ends on a step.
        float tail = std::min(1.0f, (h.seconds - t) / 0.01f);
        out[i] = s * tail;
    }
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    if (peak > 0)
        for (float& s : out)
            s *= 0.89f / peak;
    return out;
}

void Put16(std::FILE* f, std::uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}
void Put32(std::FILE* f, std::uint32_t v) {
    Put16(f, v & 0xFFFF);
    Put16(f, v >> 16);
}

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, RATE);
    Put32(f, RATE * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (float s : samples) {
        int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1
                                    ? std::filesystem::path(argv[1])
                                    : std::filesystem::path(CATCHBACK_SOURCE_DIR) / "assets/resources/SE";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    struct Sound {
        const char* name;
        Hit hit;
    } sounds[] = {
        // A ball smacking into a glove: a tight leathery slap over a short, low pop.
        {"Soccer Ball Catch 09", {0.26f, 210, 95, 0.045f, 2600, 0.018f, 0.9f, 0.6f, 60, 0.03f, 0.15f, 9}},
        // Three hits of rising weight: each lower, longer, crunchier and with more rumble.
        {"Special Hit 1_3", {0.32f, 320, 140, 0.06f, 5200, 0.03f, 0.8f, 1.2f, 80, 0.06f, 0.25f, 13}},
        {"Special Hit 3_4", {0.5f, 220, 80, 0.1f, 3800, 0.045f, 0.75f, 2.0f, 55, 0.14f, 0.45f, 17}},
        {"Special Hit 4_2", {0.8f, 170, 48, 0.17f, 3000, 0.06f, 0.8f, 3.0f, 38, 0.3f, 0.7f, 23}},
    };
    int failures = 0;
    for (const Sound& s : sounds) {
        std::filesystem::path path = dir / (std::string(s.name) + ".wav");
        if (WriteWav(path.string(), Render(s.hit))) {
            std::printf("wrote %s (%llu bytes)\n", path.string().c_str(),
                        static_cast<unsigned long long>(std::filesystem::file_size(path)));
        } else {
            std::fprintf(stderr, "synth-sounds: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
