/*
 * Turns an image's settings into quads: a textured one when it has a sprite, otherwise a shape
 * with rounded corners, a border and an optional shadow. The setters bring a value into range,
 * compare it with the old one and mark the mesh dirty only on a change. BuildMesh then reads all
 * the settings at once and trims the quad to the fill amount. MeshOutdated covers the case no
 * setter sees, an atlas that grew after the sprite's coordinates were taken.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetCornerRadius(float r) {
    // Clamping before the comparison means that a negative radius on an image with square corners
    // causes no rebuild.
    r = std::max(r, 0.0f);
    if (r == _cornerRadius) return;
    _cornerRadius = r;
    SetVerticesDirty();
}

void Image::SetBorderWidth(float w) {
    w = std::max(w, 0.0f);
    if (w == _borderWidth) return;
    _borderWidth = w;
    SetVerticesDirty();
}

void Image::SetBorderColor(Rgba c) {
    if (c == _borderColor) return;
    _borderColor = c;
    SetVerticesDirty();
}

void Image::SetShadowColor(Rgba c) {
    if (c == _shadowColor) return;
    _shadowColor = c;
    SetVerticesDirty();
}

void Image::SetShadowOffset(Vec2 v) {
    if (v == _shadowOffset) return;
    _shadowOffset = v;
    SetVerticesDirty();
}

void Image::SetShadowSoftness(float s) {
    s = std::max(s, 0.0f);
    if (s == _shadowSoftness) return;
    _shadowSoftness = s;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == _fillMethod) return;
    _fillMethod = m;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN ends as 0 like any amount below the range.
    amount = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    SetVerticesDirty();
}

// Horizontal and vertical fills only tell 1 from the rest; the full range of 0 to 3 matters to the
// radial fill.
void Image::SetFillOrigin(int origin) {
    origin = std::clamp(origin, 0, 3);
    if (origin == _fillOrigin) return;
    _fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool on) {
    if (on == _fillClockwise) return;
    _fillClockwise = on;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
    if (on == _preserveAspect) return;
    _preserveAspect = on;
    SetVerticesDirty();
}

// The sprite's own size in pixels, whatever width is offered. A plain shape has no size to
// suggest.
Vec2 Image::PreferredSize(float) const {
    if (!_sprite) return {};
    return {static_cast<float>(_sprite->Width()), static_cast<float>(_sprite->Height())};
}

bool Image::MeshOutdated() const {
    // A plain shape holds no atlas coordinates, so growth of the atlas cannot make it stale.
    if (!_sprite || !Engine::HasCurrent()) return false;
    UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
    return ui && ui->Atlas().Generation() != _atlasGeneration;
}

// Quads are added back to front, the shadow before the body. The early returns below therefore
// drop only the body.
void Image::BuildMesh(UiMesh& mesh, const engine::Rect& rectIn) {
    engine::Rect rect = rectIn;
    Sprite::Source source;
    if (_sprite) {
        GlyphAtlas& atlas = Engine::Current().GetSystem<UiSystem>().Atlas();
        source = _sprite->Resolve(atlas);
        // Read after Resolve, which is handed the atlas to work on: should it grow there, the
        // number kept still belongs to the coordinates just returned.
        _atlasGeneration = atlas.Generation();
        if (_preserveAspect && _sprite->Width() > 0 && _sprite->Height() > 0 && rect.width > 0 &&
            rect.height > 0) {
            // Shrinks the side that is too long and centres the result. A 200 x 100 sprite has
            // aspect 2; in a 300 x 100 rectangle (ratio 3) the width becomes 200, with 50 free on
            // each side.
            float aspect = static_cast<float>(_sprite->Width()) / static_cast<float>(_sprite->Height());
            Vec2 c = rect.Center();
            if (rect.width / rect.height > aspect)
                rect.width = rect.height * aspect;
            else
                rect.height = rect.width / aspect;
            rect.x = c.x - rect.width * 0.5f;
            rect.y = c.y - rect.height * 0.5f;
        }
    }
    const Vec2 center = rect.Center();
    const Vec2 half = rect.Size() * 0.5f;

    // Only plain shapes cast a shadow. It follows the whole rectangle and ignores the fill, so it
    // stays complete even at amount 0.
    if (_shadowColor.a > 0.0f && !_sprite) {
        // The shadow is the same shape, moved and with a wide soft edge; its quad grows by the
        // softness so the fall-off is not cut.
        UiQuad s;
        const float grow = _shadowSoftness;
        s.min = rect.Min() + _shadowOffset - Vec2{grow, grow};
        s.max = rect.Max() + _shadowOffset + Vec2{grow, grow};
        s.color = _shadowColor;
        s.shade = UiShade::Shape;
        s.p0 = _cornerRadius;
        s.p2 = _shadowSoftness;
        // The shape keeps its true centre and half size; only the quad around it has grown.
        s.shapeCenter = center + _shadowOffset;
        s.shapeHalf = half;
        mesh.Add(s);
    }

    UiQuad q;
    q.min = rect.Min();
    q.max = rect.Max();
    q.color = Color();
    // These describe the whole rectangle and stay as they are when a fill trims the quad, so a
    // part-filled bar is cut off straight and its rounded corners are not squeezed into the rest.
    q.shapeCenter = center;
    q.shapeHalf = half;
    if (_sprite) {
        // Without a texture for the sprite nothing is drawn; it does not fall back to a plain
        // shape.
        if (!source.texture) return;
        mesh.SetTexture(source.texture);
        q.shade = UiShade::Textured;
        q.uvMin = source.uvMin;
        q.uvMax = source.uvMax;
    } else {
        q.shade = UiShade::Shape;
        q.p0 = _cornerRadius;
        q.p1 = _borderWidth;
        q.color2 = _borderColor;
    }

    const float a = _fillAmount;
    switch (_fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal: {
            if (a <= 0.0f) return;
            float cut = rect.width * a;
            // Texture coordinates shrink by the same share as the quad, so the picture is cropped
            // and not squashed. At amount 0.25, a 200 wide quad with u from 0.2 to 0.6 keeps 50
            // units and u from 0.2 to 0.3.
            Vec2 uvSpan = q.uvMax - q.uvMin;
            // Origin 1 holds the right edge and uncovers leftwards; any other value starts at the
            // left.
            if (_fillOrigin == 1) {
                q.min.x = rect.XMax() - cut;
                q.uvMin.x = q.uvMax.x - uvSpan.x * a;
            } else {
                q.max.x = rect.x + cut;
                q.uvMax.x = q.uvMin.x + uvSpan.x * a;
            }
            break;
        }
        case FillMethod::Vertical: {
            if (a <= 0.0f) return;
            float cut = rect.height * a;
            Vec2 uvSpan = q.uvMax - q.uvMin;
            // Origin 1 holds the top edge; any other value fills upwards from the bottom.
            if (_fillOrigin == 1) {
                q.min.y = rect.YMax() - cut;
                q.uvMin.y = q.uvMax.y - uvSpan.y * a;
            } else {
                q.max.y = rect.y + cut;
                q.uvMax.y = q.uvMin.y + uvSpan.y * a;
            }
            break;
        }
        case FillMethod::Radial360:
            // Gets the untrimmed quad and adds its own pieces to the mesh, so the return keeps the
            // full quad from being drawn over them.
            mesh.AddRadial(q, a, _fillOrigin, _fillClockwise);
            return;
    }
    mesh.Add(q);
}

void Image::RegisterType(TypeRegistry& r) {
    r.AddEnum<FillMethod>("FillMethod", {{"None", FillMethod::None},
                                         {"Horizontal", FillMethod::Horizontal},
                                         {"Vertical", FillMethod::Vertical},
                                         {"Radial360", FillMethod::Radial360}});
    auto b = r.AddComponent<Image>("Image").Requires<RectTransform>();
    AddGraphicFields(b);
    // Fields are bound to the setters, so loaded values get the same limits as values set in code
    // and mark the mesh dirty too.
    b.Field("_sprite", &Image::GetSprite, &Image::SetSprite)
        .Field("_cornerRadius", &Image::CornerRadius, &Image::SetCornerRadius)
        .Field("_borderWidth", &Image::BorderWidth, &Image::SetBorderWidth)
        .Field("_borderColor", &Image::BorderColor, &Image::SetBorderColor)
        .Field("_shadowColor", &Image::ShadowColor, &Image::SetShadowColor)
        .Field("_shadowOffset", &Image::ShadowOffset, &Image::SetShadowOffset)
        .Field("_shadowSoftness", &Image::ShadowSoftness, &Image::SetShadowSoftness)
        .Field("_fillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
        .Field("_fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Field("_fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin)
        .Field("_fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise)
        .Field("_preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
}
CATCHBACK_REGISTER_TYPE(Image);

}  // namespace engine
