/*
 * Simulates a fixed pool of canvas images as flying confetti. Awake creates the pieces inactive,
 * Play gives each one a random start and activates it, and Update moves, fades and finally
 * deactivates them. An image's active flag marks its piece as flying, while _live holds the count
 * that lets Update return early and IsPlaying answer. Play needs the pool from Awake; before that
 * it has nothing to throw.
 */
#include "game/ui/UiParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float DEGREES_TO_RADIANS = 0.01745329252f;
}

// Its own little generator, so confetti never moves the game's seeded random numbers.
float UiParticleBurst::Next01() {
    // A 32-bit xorshift step. The state must not be zero, because zero would only ever produce
    // zero; a nonzero state never becomes zero.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return static_cast<float>(_seed >> 8) / 16777216.0f;
}

void UiParticleBurst::Awake() {
    engine::RectTransform& self = engine::RectTransform::Of(GetSceneObject());
    // A negative count gives an empty pool instead of a huge unsigned size.
    _pieces.resize(static_cast<std::size_t>(std::max(0, _count)));
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        engine::RectTransform& rect =
            engine::RectTransform::Create("Piece (" + std::to_string(i) + ")", &self);
        rect.GetSceneObject().SetLayer(GetSceneObject().Layer());
        rect.SetSizeDelta(_pieceSize);
        auto& image = rect.GetSceneObject().AddComponent<engine::Image>();
        // Pieces fly over the windows, so they must not catch touches meant for the buttons below.
        image.SetRaycastTarget(false);
        image.SetCornerRadius(_cornerRadius);
        // Colours repeat in order: with three colours, piece 4 takes colour 1. With none set, the
        // image keeps its own colour.
        if (!_colors.empty()) image.SetColor(_colors[i % _colors.size()]);
        _pieces[i].image = &image;
        rect.GetSceneObject().SetActive(false);
    }
}

void UiParticleBurst::Play() {
    ++_plays;
    // Read at each Play, so rain fits the rectangle's present size.
    const engine::Vec2 size = engine::RectTransform::Of(GetSceneObject()).Size();
    _live = 0;
    for (Piece& p : _pieces) {
        engine::Image* image = p.image.Get();
        if (!image) continue;
        const float speed = _speedMin + (_speedMax - _speedMin) * Next01();
        if (_rain) {
            // Rain starts between the top edge and 200 units above it, so the pieces do not arrive
            // in one line. At speed 1000 the sideways velocity is within 250 either way and the
            // fall starts at 0 to 300.
            p.position = {(Next01() - 0.5f) * size.x, size.y * 0.5f + Next01() * 200.0f};
            p.velocity = {(Next01() - 0.5f) * speed * 0.5f, -speed * 0.3f * Next01()};
        } else {
            const float a = (Next01() * 2.0f - 1.0f) * _spreadAngle * DEGREES_TO_RADIANS;
            p.position = {0.0f, 0.0f};
            // Sine goes to x and cosine to y because the angle is measured from straight up: 30
            // degrees at speed 1000 gives about (500, 866).
            p.velocity = {std::sin(a) * speed, std::cos(a) * speed};
        }
        p.angle = Next01() * 360.0f;
        p.spin = (Next01() * 2.0f - 1.0f) * _spinMax;
        p.age = 0.0f;
        p.life = _lifeMin + (_lifeMax - _lifeMin) * Next01();
        image->SetAlpha(1.0f);
        image->GetSceneObject().SetActive(true);
        Place(p);
        ++_live;
    }
}

void UiParticleBurst::Stop() {
    for (Piece& p : _pieces)
        if (engine::Image* image = p.image.Get()) image->GetSceneObject().SetActive(false);
    _live = 0;
}

void UiParticleBurst::Place(Piece& p) {
    engine::Image* image = p.image.Get();
    if (!image) return;
    engine::RectTransform& rect = image->Rect();
    rect.SetAnchoredPosition(p.position);
    image->GetTransform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, p.angle));
}

void UiParticleBurst::Update() {
    if (_live == 0) return;
    const float dt = engine::Time::DeltaTime();
    // Returning before _live is reset keeps IsPlaying true while time stands still.
    if (dt <= 0.0f) return;
    // The exponential makes the drag independent of the frame rate: two half steps slow a piece as
    // much as one whole step. At drag 1.2 and 1/60 s the factor is about 0.98.
    const float keep = std::exp(-_drag * dt);
    // Counted afresh below, so expired pieces and lost images drop out by themselves.
    _live = 0;
    for (Piece& p : _pieces) {
        engine::Image* image = p.image.Get();
        if (!image || !image->GetSceneObject().ActiveSelf()) continue;
        p.age += dt;
        if (p.age >= p.life) {
            image->GetSceneObject().SetActive(false);
            continue;
        }
        p.velocity = p.velocity * keep;
        p.velocity.y += _gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.angle += p.spin * dt;
        const float fadeFrom = p.life * (2.0f / 3.0f);
        // A life of 1.5 s stays opaque until 1.0 s and is at half alpha at 1.25 s. The divisor is
        // above zero, since a piece with no life left was put away above.
        image->SetAlpha(p.age < fadeFrom ? 1.0f : 1.0f - (p.age - fadeFrom) / (p.life - fadeFrom));
        Place(p);
        ++_live;
    }
}

void UiParticleBurst::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<UiParticleBurst>("UiParticleBurst")
        .Field("_count", &UiParticleBurst::_count)
        .Field("_colors", &UiParticleBurst::_colors)
        .Field("_pieceSize", &UiParticleBurst::_pieceSize)
        .Field("_cornerRadius", &UiParticleBurst::_cornerRadius)
        .Field("_speedMin", &UiParticleBurst::_speedMin)
        .Field("_speedMax", &UiParticleBurst::_speedMax)
        .Field("_spreadAngle", &UiParticleBurst::_spreadAngle)
        .Field("_gravity", &UiParticleBurst::_gravity)
        .Field("_drag", &UiParticleBurst::_drag)
        .Field("_lifeMin", &UiParticleBurst::_lifeMin)
        .Field("_lifeMax", &UiParticleBurst::_lifeMax)
        .Field("_spinMax", &UiParticleBurst::_spinMax)
        .Field("_rain", &UiParticleBurst::_rain);
}

CATCHBACK_REGISTER_TYPE(UiParticleBurst);

}  // namespace game
