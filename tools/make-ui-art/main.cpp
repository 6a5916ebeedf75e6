// Draws the game's small UI pictures (switches, the tutorial's dashed circle, the rank badge, the
// coin, the reward's rays) into PNGs under assets/resources/UI:
//   make-ui-art [ASSET_DIR]        (default: assets)
// Each picture gets its Sprite resource beside it (UI/Coin.png is the sprite "UI/Coin").
// Every picture is worked out per pixel from signed distances, so edges are smooth at any size
// the canvas shows them; run it again after changing a colour or a shape here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/platform/Window.h"

namespace {

using engine::Rgba;

constexpr float PI = 3.14159265f;

// A picture of straight (not premultiplied) colours, drawn back to front.
class Picture {
  public:
    Picture(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w) * h, Rgba::Clear()) {}

    // Paints `colour` over every pixel by the coverage a signed distance (in pixels, negative
    // inside) gives it, one pixel of soft edge.
    void Fill(const std::function<float(float x, float y)>& distance,
              const std::function<Rgba(float x, float y)>& colour, float softness = 1.0f) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float d = distance(px, py);
                const float cover = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Over(x, y, colour(px, py), cover);
            }
    }
    void Fill(const std::function<float(float, float)>& distance, Rgba colour, float softness = 1.0f) {
        Fill(
            distance, [colour](float, float) { return colour; }, softness);
    }

    bool Save(const std::string& path) const {
        std::vector<std::uint8_t> out(_px.size() * 4);
        for (std::size_t i = 0; i < _px.size(); ++i) {
            const Rgba& c = _px[i];
            out[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            out[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            out[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            out[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
        return engine::WritePng(path, _w, _h, out);
    }
    int W() const { return _w; }
    int H() const { return _h; }

  private:
    void Over(int x, int y, Rgba src, float cover) {
        Rgba& dst = _px[static_cast<std::size_t>(y) * _w + x];
        const float a = src.a * cover;
        const float outA = a + dst.a * (1.0f - a);
        if (outA <= 0.0f) return;
        auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
    }

    int _w, _h;
    std::vector<Rgba> _px;
};

Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba Lerp(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distances (pixels; y grows downwards in the picture).
float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// A regular hexagon with a flat top and bottom... turned so a corner points up, radius r.
float Hexagon(float x, float y, float cx, float cy, float r, float round) {
    // Inigo Quilez's hexagon distance, with the corner up (x and y swapped).
    const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
    float px = std::fabs(y - cy), py = std::fabs(x - cx);
    const float d = 2.0f * std::min(kx * px + ky * py, 0.0f);
    px -= d * kx;
    py -= d * ky;
    const float rr = r - round;
    px -= std::clamp(px, -kz * rr, kz * rr);
    py -= rr;
    return std::hypot(px, py) * (py < 0 ? -1.0f : 1.0f) - round;
}
// A five-pointed star (Inigo Quilez), point up, outer radius r, inner ratio rf.
float Star5(float x, float y, float cx, float cy, float r, float rf) {
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    const float k2x = -k1x, k2y = k1y;
    float px = std::fabs(x - cx), py = (y - cy);
    float d1 = 2.0f * std::max(k1x * px + k1y * py, 0.0f);
    px -= d1 * k1x;
    py -= d1 * k1y;
    float d2 = 2.0f * std::max(k2x * px + k2y * py, 0.0f);
    px -= d2 * k2x;
    py -= d2 * k2y;
    px = std::fabs(px);
    py -= r;
    const float bax = rf * -k1y - 0.0f, bay = rf * k1x - 1.0f;
    const float ba_x = bax * r, ba_y = bay * r;
    const float h = std::clamp((px * ba_x + py * ba_y) / (ba_x * ba_x + ba_y * ba_y), 0.0f, r);
    const float ex = px - ba_x * h, ey = py - ba_y * h;
    return std::hypot(ex, ey) * ((py * ba_x - px * ba_y) > 0 ? 1.0f : -1.0f);
}
// Dashes along a circle of radius `radius`: `count` dashes covering `fill` of the ring, each
// `width` wide with round ends.
float DashedRing(float x, float y, float cx, float cy, float radius, float width, int count, float fill) {
    const float dx = x - cx, dy = y - cy;
    const float a = std::atan2(dy, dx);
    const float step = 2.0f * PI / count;
    const float nearest = std::round(a / step) * step;
    const float half = step * fill * 0.5f;
    const float off = a - nearest;
    const float hw = width * 0.5f;
    if (std::fabs(off) <= half) return std::fabs(std::hypot(dx, dy) - radius) - hw;
    const float end = nearest + (off > 0 ? half : -half);
    return std::hypot(dx - std::cos(end) * radius, dy - std::sin(end) * radius) - hw;
}

bool Switch(const std::string& path, bool on) {
    Picture p(256, 136);
    const float cx = 128, cy = 68;
    // A soft shadow, the track with a darker rim, and the knob.
    p.Fill([&](float x, float y) { return RoundedBox(x, y - 6, cx, cy, 118, 56, 56); }, Hex(0x1b2a5a, 0.25f),
           10.0f);
    const Rgba track = on ? Hex(0x3ccf6e) : Hex(0xb9c0d6);
    const Rgba rim = on ? Hex(0x23a052) : Hex(0x8d95ad);
    p.Fill([&](float x, float y) { return RoundedBox(x, y, cx, cy, 118, 56, 56); }, rim);
    p.Fill([&](float x, float y) { return RoundedBox(x, y, cx, cy, 110, 48, 48); },
           [&](float, float y) { return Lerp(Lerp(track, Hex(0xffffff), 0.18f), track, (y - 20) / 96); });
    const float kx = on ? cx + 62 : cx - 62;
    p.Fill([&](float x, float y) { return Circle(x, y - 4, kx, cy, 42); }, Hex(0x1b2a5a, 0.3f), 6.0f);
    p.Fill([&](float x, float y) { return Circle(x, y, kx, cy, 42); },
           [&](float, float y) { return Lerp(Hex(0xffffff), Hex(0xe3e7f2), (y - 26) / 84); });
    return p.Save(path);
}

bool DashedCircle(const std::string& path) {
    Picture p(256, 256);
    // A dark halo keeps the white dashes readable over sky and ground alike.
    p.Fill([](float x, float y) { return DashedRing(x, y, 128, 128, 104, 20, 14, 0.6f); },
           Hex(0x1b2a5a, 0.45f), 5.0f);
    p.Fill([](float x, float y) { return DashedRing(x, y, 128, 128, 104, 14, 14, 0.6f); }, Hex(0xffffff));
    p.Fill([](float x, float y) { return Circle(x, y, 128, 128, 86); }, Hex(0xffffff, 0.18f), 2.0f);
    return p.Save(path);
}

bool RankBadge(const std::string& path) {
    Picture p(256, 256);
    const float c = 128;
    p.Fill([&](float x, float y) { return Hexagon(x, y - 8, c, c, 114, 18); }, Hex(0x5a3200, 0.35f), 12.0f);
    p.Fill([&](float x, float y) { return Hexagon(x, y, c, c, 114, 18); }, Hex(0xb36b00));
    p.Fill([&](float x, float y) { return Hexagon(x, y, c, c, 100, 14); },
           [&](float, float y) { return Lerp(Hex(0xffe27a), Hex(0xffa41c), (y - 30) / 190); });
    p.Fill([&](float x, float y) { return Hexagon(x, y, c, c, 82, 10); },
           [&](float, float y) { return Lerp(Hex(0xffc53d), Hex(0xf08a00), (y - 50) / 150); });
    // A glint on the upper left.
    p.Fill([&](float x, float y) { return RoundedBox(x, y, c - 34, c - 52, 22, 7, 7); }, Hex(0xffffff, 0.55f),
           2.0f);
    return p.Save(path);
}

bool Coin(const std::string& path) {
    Picture p(128, 128);
    const float c = 64;
    p.Fill([&](float x, float y) { return Circle(x, y - 4, c, c, 58); }, Hex(0x5a3200, 0.3f), 6.0f);
    p.Fill([&](float x, float y) { return Circle(x, y, c, c, 58); }, Hex(0xc77800));
    p.Fill([&](float x, float y) { return Circle(x, y, c, c, 51); },
           [&](float, float y) { return Lerp(Hex(0xffe066), Hex(0xffa81f), (y - 14) / 100); });
    p.Fill([&](float x, float y) { return Circle(x, y, c, c, 40); }, Hex(0xf29a0c, 0.55f));
    p.Fill([&](float x, float y) { return Star5(x, -y + 2 * c + 3, c, c, 27, 0.45f); }, Hex(0xfff3c4));
    return p.Save(path);
}

bool Rays(const std::string& path) {
    Picture p(256, 256);
    p.Fill(
        [](float x, float y) {
            const float dx = x - 128, dy = y - 128;
            const float a = std::atan2(dy, dx);
            const float r = std::hypot(dx, dy);
            // Twelve wedges, as a distance in pixels across the wedge's edge.
            const float wedge = std::cos(a * 12.0f) - 0.35f;
            return r > 126 ? 1e3f : -wedge * r * 0.2f;
        },
        [](float x, float y) {
            const float r = std::hypot(x - 128, y - 128) / 128.0f;
            return Hex(0xfff2a8, std::clamp(0.85f * (1.0f - r), 0.0f, 1.0f));
        });
    p.Fill([](float x, float y) { return Circle(x, y, 128, 128, 70); },
           [](float x, float y) {
               const float r = std::hypot(x - 128, y - 128) / 70.0f;
               return Hex(0xfffbe0, 0.7f * (1.0f - r * r));
           },
           30.0f);
    return p.Save(path);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
    const std::filesystem::path dir = assets / "resources" / "UI";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Job {
        const char* name;
        std::function<bool(const std::string&)> draw;
    } jobs[] = {
        {"SwitchOn.png", [](const std::string& f) { return Switch(f, true); }},
        {"SwitchOff.png", [](const std::string& f) { return Switch(f, false); }},
        {"DashedCircle.png", DashedCircle},
        {"RankBadge.png", RankBadge},
        {"Coin.png", Coin},
        {"Rays.png", Rays},
    };
    int failed = 0;
    for (const Job& job : jobs) {
        const std::string file = (dir / job.name).string();
        const std::string stem = std::filesystem::path(job.name).stem().string();
        if (job.draw(file)) {
            std::ofstream(dir / (stem + ".json"), std::ios::trunc)
                << "{\"type\": \"Sprite\", \"_image\": \"UI/" << job.name << "\"}\n";
            std::printf("wrote %s\n", file.c_str());
        } else {
            std::fprintf(stderr, "make-ui-art: cannot write %s\n", file.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
