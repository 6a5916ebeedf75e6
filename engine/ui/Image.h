#pragma once

#include <memory>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Graphic.h"

namespace engine {

class TypeRegistry;
class Sprite;

/// How much of an Image is drawn: all of it, or a part given by the fill amount.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// A panel, a picture or a plain block of colour. Without a sprite it is a rectangle worked
/// out per pixel: rounded corners, a border and a soft shadow cost nothing extra and batch with
/// everything else. With a sprite it shows the picture tinted by the colour. A fill method cuts
/// it (a timer ring, a progress bar): horizontally from the left (origin 0) or right (1),
/// vertically from the bottom (0) or top (1), or round from the bottom, right, top or left
/// (origin 0 to 3), clockwise or not.
class Image : public Graphic {
  public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    /// Corner radius in canvas units (shapes only).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r);
    /// Border width inside the edge, and its colour (shapes only).
    float BorderWidth() const { return _borderWidth; }
    void SetBorderWidth(float w);
    Rgba BorderColor() const { return _borderColor; }
    void SetBorderColor(Rgba c);
    /// A soft shadow drawn under the shape; a clear colour draws none.
    Rgba ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Rgba c);
    Vec2 ShadowOffset() const { return _shadowOffset; }
    void SetShadowOffset(Vec2 v);
    float ShadowSoftness() const { return _shadowSoftness; }
    void SetShadowSoftness(float s);

    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m);
    /// 0 (nothing) to 1 (all).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on);
    /// Keeps a sprite's proportions inside the rectangle.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);

    /// A sprite's pixel size; zero without one.
    Vec2 PreferredSize(float width) const override;
    bool MeshOutdated() const override;

    static void RegisterType(TypeRegistry& registry);

  protected:
    void BuildMesh(UiMesh& mesh, const engine::Rect& rect) override;

  private:
    std::shared_ptr<const Sprite> _sprite;
    float _cornerRadius = 0.0f;
    float _borderWidth = 0.0f;
    Rgba _borderColor = Rgba::Black();
    Rgba _shadowColor = Rgba::Clear();
    Vec2 _shadowOffset{0.0f, -8.0f};
    float _shadowSoftness = 16.0f;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    std::uint64_t _atlasGeneration = 0;
};

}  // namespace engine
