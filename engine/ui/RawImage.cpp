/*
 * Draws one textured quad over the component's rectangle. The setters ignore an unchanged value
 * and otherwise mark the vertices dirty; BuildMesh then picks the texture through GetTexture.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/RenderTextureAsset.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::shared_ptr<Texture> RawImage::GetTexture() const {
    // A texture set in code hides the render texture asset until it is set back to null. With
    // neither, the result is null.
    if (_texture) return _texture;
    return _renderTexture ? _renderTexture->Get() : nullptr;
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetRenderTexture(std::shared_ptr<const RenderTextureAsset> asset) {
    if (asset == _renderTexture) return;
    _renderTexture = std::move(asset);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const engine::Rect& r) {
    if (r == _uvRect) return;
    _uvRect = r;
    SetVerticesDirty();
}

void RawImage::BuildMesh(UiMesh& mesh, const engine::Rect& rect) {
    std::shared_ptr<Texture> tex = GetTexture();
    // Without a texture no quad is added, so nothing is drawn.
    if (!tex) return;
    // The shared pointer is held by this component or its asset, so the raw one stays valid
    // as long as the quads do (a new texture marks them dirty).
    mesh.SetTexture(tex.get());
    UiQuad q;
    q.min = rect.Min();
    q.max = rect.Max();
    // The chosen part is stretched over the whole rectangle: a uv rectangle of {0.5, 0, 0.5, 1}
    // runs from (0.5, 0) to (1, 1) and shows the right half.
    q.uvMin = _uvRect.Min();
    q.uvMax = _uvRect.Max();
    q.color = Color();
    q.shade = UiShade::Textured;
    q.shapeCenter = rect.Center();
    q.shapeHalf = rect.Size() * 0.5f;
    mesh.Add(q);
}

void RawImage::RegisterType(TypeRegistry& r) {
    // The _uvRect field below is of this record type. A texture set in code is not registered as a
    // field.
    r.AddRecord<engine::Rect>("Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    auto b = r.AddComponent<RawImage>("RawImage").Requires<RectTransform>();
    AddGraphicFields(b);
    b.Field("_renderTexture", &RawImage::GetRenderTexture, &RawImage::SetRenderTexture)
        .Field("_uvRect", &RawImage::UvRect, &RawImage::SetUvRect);
}
CATCHBACK_REGISTER_TYPE(RawImage);

}  // namespace engine
