#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class TypeRegistry;
}  // namespace engine

namespace game {

/// Confetti and sparkles drawn by the canvas, so they show over the windows (a 3D particle effect
/// would be hidden under them): a fixed pool of small rounded pieces, made once when it wakes,
/// that Play throws out from the object's centre (a burst) or drops along the top of its
/// rectangle (rain). Pieces fly under gravity, spin, fade in the last third of their life and are
/// put away; nothing is made or freed while they play.
class UiParticleBurst : public engine::Behaviour {
  public:
    /// Throws out every piece again from the start.
    void Play();
    /// Puts every piece away at once.
    void Stop();
    /// Whether some piece is still flying.
    bool IsPlaying() const { return _live > 0; }
    /// How many times Play was called (tests and tools read it).
    int PlayCount() const { return _plays; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Piece {
        engine::Ref<engine::Image> image;
        engine::Vec2 position, velocity;
        float angle = 0, spin = 0, age = 0, life = 1;
    };
    float Next01();
    void Place(Piece& p);

    int _count = 40;
    std::vector<engine::Rgba> _colors;
    engine::Vec2 _pieceSize{26.0f, 16.0f};
    float _cornerRadius = 4.0f;
    float _speedMin = 700.0f;
    float _speedMax = 1500.0f;
    /// Degrees either side of straight up that a burst throws into (180: every way).
    float _spreadAngle = 180.0f;
    float _gravity = -2200.0f;
    float _drag = 1.2f;
    float _lifeMin = 1.2f;
    float _lifeMax = 2.0f;
    float _spinMax = 720.0f;
    bool _rain = false;

    std::vector<Piece> _pieces;
    int _live = 0;
    int _plays = 0;
    std::uint32_t _seed = 0x9e3779b9u;
};

}  // namespace game
