/*
 * Lays out active children in a grid of equal cells. Enabling registers the layout on its
 * RectTransform and disabling removes it. Arrange and PreferredSize both count the children and
 * let Shape turn that count and the available space into columns and rows, so the measured block
 * and the placed one follow the same rules. Arrange then walks the children in order and sets each
 * one's anchors, size and position.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GridLayout::~GridLayout() {
    // The slot is cleared only while it still points here, so another layout that has taken it
    // over is left alone.
    if (RectTransform* r = _rect.Get(); r && r->_grid == this) r->_grid = nullptr;
}

void GridLayout::OnEnable() {
    RectTransform& r = RectTransform::Of(GetSceneObject());
    _rect = Ref<RectTransform>(&r);
    r._grid = this;
}

void GridLayout::OnDisable() {
    if (RectTransform* r = _rect.Get(); r && r->_grid == this) r->_grid = nullptr;
}

// The filter must match the one in Arrange: the cell numbers there are worked out from this count,
// and a child counted in one place only would shift or overflow the grid.
int GridLayout::ActiveChildCount() const {
    int n = 0;
    for (Transform* c : GetTransform().Children())
        if (c->GetSceneObject().ActiveSelf() && c->GetSceneObject().GetComponent<RectTransform>()) ++n;
    return n;
}

// Both results are at least 1 for a positive count and 0 otherwise, so callers must handle zero
// before dividing by them.
void GridLayout::Shape(int count, float width, float height, int& columns, int& rows) const {
    columns = rows = 1;
    if (count <= 0) {
        columns = rows = 0;
        return;
    }
    // n cells need n * cell + (n - 1) * gap, so adding one gap to the space lets a plain division
    // by the step find n: 320 units with cells of 100 and gaps of 10 give 330 / 110 = 3. The small
    // extra keeps an exact fit from losing a cell to rounding. Too little space, or a step that is
    // not positive, still gives one cell.
    auto fit = [](float space, float cell, float gap) {
        float step = cell + gap;
        return step > 0.0f ? std::max(1, static_cast<int>(std::floor((space + gap + 1e-3f) / step))) : 1;
    };
    switch (_constraint) {
        case GridConstraint::FixedColumnCount:
            // Fewer children than the fixed number shrink the block, so that alignment works on
            // the cells really used: 2 children with a limit of 5 make 2 columns.
            columns = std::min(_constraintCount, count);
            // Rounds up, so a part-filled row counts: 7 children in 3 columns need (7 + 2) / 3 = 3
            // rows.
            rows = (count + _constraintCount - 1) / _constraintCount;
            break;
        case GridConstraint::FixedRowCount:
            rows = std::min(_constraintCount, count);
            columns = (count + _constraintCount - 1) / _constraintCount;
            break;
        case GridConstraint::Flexible:
            if (_startAxis == GridAxis::Horizontal) {
                columns =
                    std::min(count, fit(width - _padding.Left - _padding.Right, _cellSize.x, _spacing.x));
                rows = (count + columns - 1) / columns;
            } else {
                rows = std::min(count, fit(height - _padding.Top - _padding.Bottom, _cellSize.y, _spacing.y));
                columns = (count + rows - 1) / rows;
            }
            break;
    }
}

// In Flexible mode the answer depends on the object's present size, because that decides where the
// lines wrap; with a fixed count the size plays no part.
Vec2 GridLayout::PreferredSize() const {
    Vec2 size = RectTransform::Of(const_cast<SceneObject&>(GetSceneObject())).Size();
    int columns = 0, rows = 0;
    Shape(ActiveChildCount(), size.x, size.y, columns, rows);
    // Gaps lie only between cells, so 3 cells of 100 with gaps of 10 span 320, and none span 0.
    auto span = [](int n, float cell, float gap) { return n > 0 ? n * cell + (n - 1) * gap : 0.0f; };
    return {_padding.Left + _padding.Right + span(columns, _cellSize.x, _spacing.x),
            _padding.Top + _padding.Bottom + span(rows, _cellSize.y, _spacing.y)};
}

void GridLayout::Arrange() {
    RectTransform& self = RectTransform::Of(GetSceneObject());
    Rect r = self.GetRect();
    const int count = ActiveChildCount();
    int columns = 0, rows = 0;
    Shape(count, r.width, r.height, columns, rows);
    // Must come before the cell arithmetic, which would divide by zero columns or rows.
    if (count == 0) return;

    // Where the block of cells starts, measured from the top-left corner of the padded area.
    const float blockW = columns * _cellSize.x + (columns - 1) * _spacing.x;
    const float blockH = rows * _cellSize.y + (rows - 1) * _spacing.y;
    // Negative when the cells need more room than there is; the alignment then decides on which
    // sides the block sticks out.
    const float freeW = r.width - _padding.Left - _padding.Right - blockW;
    const float freeH = r.height - _padding.Top - _padding.Bottom - blockH;
    const float startX = _padding.Left + freeW * HorizontalFraction(_childAlignment);
    // startY is measured downwards from the top, hence the one-minus on the vertical fraction.
    const float startY = _padding.Top + freeH * (1.0f - VerticalFraction(_childAlignment));
    const bool fromRight = _startCorner == GridCorner::UpperRight || _startCorner == GridCorner::LowerRight;
    const bool fromBottom = _startCorner == GridCorner::LowerLeft || _startCorner == GridCorner::LowerRight;

    int index = 0;
    for (Transform* c : GetTransform().Children()) {
        SceneObject& o = c->GetSceneObject();
        RectTransform* child = o.ActiveSelf() ? o.GetComponent<RectTransform>() : nullptr;
        if (!child) continue;
        // With 3 columns filled by rows, child 4 lands in column 1, row 1. With 2 rows filled by
        // columns, it lands in column 2, row 0.
        int col = _startAxis == GridAxis::Horizontal ? index % columns : index / rows;
        int row = _startAxis == GridAxis::Horizontal ? index / columns : index % rows;
        // Mirroring the finished cell number, not the child order, makes filling begin at the
        // chosen corner and leaves the empty cells of an unfinished line at the far end.
        if (fromRight) col = columns - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        // Advances only for children that take a cell, so inactive ones leave no hole.
        ++index;
        float x = startX + col * (_cellSize.x + _spacing.x);
        float y = startY + row * (_cellSize.y + _spacing.y);
        // Both anchors sit on the parent's top-left corner, so the size delta is the cell's plain
        // size and the position does not stretch with the parent.
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(_cellSize);
        // The child's pivot stays its own: place its pivot inside the cell.
        Vec2 pivot = child->Pivot();
        // y is negated because rows count down while the canvas counts up. A cell of 100 x 100 at
        // x 110, y 0 with a centred pivot is placed at (160, -50).
        child->SetAnchoredPosition({x + _cellSize.x * pivot.x, -(y + _cellSize.y * (1.0f - pivot.y))});
    }
}

void GridLayout::RegisterType(TypeRegistry& r) {
    r.AddRecord<engine::Padding>("Padding")
        .Field("Left", &Padding::Left)
        .Field("Right", &Padding::Right)
        .Field("Top", &Padding::Top)
        .Field("Bottom", &Padding::Bottom);
    r.AddEnum<GridCorner>("GridCorner", {{"UpperLeft", GridCorner::UpperLeft},
                                         {"UpperRight", GridCorner::UpperRight},
                                         {"LowerLeft", GridCorner::LowerLeft},
                                         {"LowerRight", GridCorner::LowerRight}});
    r.AddEnum<GridAxis>("GridAxis", {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
    r.AddEnum<GridConstraint>("GridConstraint", {{"Flexible", GridConstraint::Flexible},
                                                 {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                                 {"FixedRowCount", GridConstraint::FixedRowCount}});
    r.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                         {"UpperCenter", TextAnchor::UpperCenter},
                                         {"UpperRight", TextAnchor::UpperRight},
                                         {"MiddleLeft", TextAnchor::MiddleLeft},
                                         {"MiddleCenter", TextAnchor::MiddleCenter},
                                         {"MiddleRight", TextAnchor::MiddleRight},
                                         {"LowerLeft", TextAnchor::LowerLeft},
                                         {"LowerCenter", TextAnchor::LowerCenter},
                                         {"LowerRight", TextAnchor::LowerRight}});
    // The constraint count goes through its setter, unlike the other fields, so that loaded data
    // cannot bring in a value below 1, by which Shape would divide.
    r.AddComponent<GridLayout>("GridLayout")
        .Requires<RectTransform>()
        .Field("_cellSize", &GridLayout::_cellSize)
        .Field("_spacing", &GridLayout::_spacing)
        .Field("_padding", &GridLayout::_padding)
        .Field("_startCorner", &GridLayout::_startCorner)
        .Field("_startAxis", &GridLayout::_startAxis)
        .Field("_childAlignment", &GridLayout::_childAlignment)
        .Field("_constraint", &GridLayout::_constraint)
        .Field("_constraintCount", &GridLayout::ConstraintCount, &GridLayout::SetConstraintCount);
}
CATCHBACK_REGISTER_TYPE(GridLayout);

}  // namespace engine
