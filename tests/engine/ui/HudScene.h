#pragma once

#include "engine/math/Rgba.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

/// A playing-screen HUD on an overlay canvas scaled for 1080 x 1920, built in the current
/// engine: a level badge, an XP counter with an icon, a settings button, a progress bar, a
/// round timer, a half-transparent toast and the tap-to-play call. The picture test checks it
/// and render-preview --hud shows it over the arena.
struct HudScene {
    engine::Canvas* canvas = nullptr;
    engine::Image* levelBadge = nullptr;
    engine::Text* levelText = nullptr;
    engine::Image* xpPill = nullptr;
    engine::Text* xpText = nullptr;
    engine::Image* settingsButton = nullptr;
    engine::Image* barBack = nullptr;
    engine::Image* barFill = nullptr;
    engine::Image* timer = nullptr;
    engine::Image* toast = nullptr;
    engine::Text* toastText = nullptr;
    engine::Text* tapText = nullptr;

    static constexpr engine::Rgba BADGE{1.0f, 0.48f, 0.27f, 1};  // warm orange
    static constexpr engine::Rgba PILL{0.18f, 0.77f, 1.0f, 1};   // sky blue
    static constexpr engine::Rgba WHITE{1, 1, 1, 1};
    static constexpr engine::Rgba INK{0.16f, 0.12f, 0.36f, 1};      // deep violet for outlines
    static constexpr engine::Rgba FILL{0.49f, 0.94f, 0.35f, 1};     // fresh green
    static constexpr engine::Rgba TOAST{0.12f, 0.08f, 0.3f, 0.5f};  // half-transparent violet
};

HudScene BuildHudScene();
