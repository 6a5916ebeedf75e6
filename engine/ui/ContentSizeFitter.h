#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class TypeRegistry;
class RectTransform;

/// How a ContentSizeFitter sizes one axis.
enum class FitMode { Unconstrained, PreferredSize };

/// Sizes its object's rectangle to what the content on it wants: the text's laid-out size or
/// the grid's. The canvas fits before it lays out the children; SetLayoutVertical fits at once
/// (grow a log's text, then scroll to its end).
class ContentSizeFitter : public Behaviour {
  public:
    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode m) { _horizontalFit = m; }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode m) { _verticalFit = m; }

    /// Fits both axes now.
    void Fit();
    /// Fits the width now.
    void SetLayoutHorizontal();
    /// Fits the height now (at the current width).
    void SetLayoutVertical();

    ~ContentSizeFitter() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    void FitAxis(int axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::PreferredSize;
    Ref<RectTransform> _rect;
};

}  // namespace engine
