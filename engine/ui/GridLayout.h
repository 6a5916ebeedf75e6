#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TypeRegistry;
class RectTransform;

/// Space kept free inside a layout's rectangle, in canvas units.
struct Padding {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

/// Which corner a grid fills from.
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
/// Whether a grid fills rows first (Horizontal) or columns first.
enum class GridAxis { Horizontal, Vertical };
/// What fixes the number of columns or rows.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Places the active children of its object in cells of one size, in child order: from the
/// start corner along the start axis, wrapping when the row (or column) is full. Children get
/// top-left anchors and the cell size; the block of cells sits in the padded rectangle by the
/// child alignment. The canvas arranges before it draws; Arrange does it at once.
class GridLayout : public Behaviour {
  public:
    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 v) { _cellSize = v; }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 v) { _spacing = v; }
    const engine::Padding& GetPadding() const { return _padding; }
    void SetPadding(const engine::Padding& p) { _padding = p; }
    GridCorner StartCorner() const { return _startCorner; }
    void SetStartCorner(GridCorner c) { _startCorner = c; }
    GridAxis StartAxis() const { return _startAxis; }
    void SetStartAxis(GridAxis a) { _startAxis = a; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint c) { _constraint = c; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int n) { _constraintCount = n < 1 ? 1 : n; }

    /// Places the children now.
    void Arrange();
    /// The size of the whole block of cells plus padding (for a ContentSizeFitter).
    Vec2 PreferredSize() const;

    ~GridLayout() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    int ActiveChildCount() const;
    void Shape(int count, float width, float height, int& columns, int& rows) const;

    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
    engine::Padding _padding;
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
    Ref<RectTransform> _rect;
};

}  // namespace engine
