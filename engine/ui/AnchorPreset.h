#pragma once

namespace engine {

/// Common anchor settings of a RectTransform: a point of the parent (TopLeft ... BottomRight), a
/// stretch along one edge or the middle line, or the whole parent (Stretch). Custom is anything
/// else.
enum class AnchorPreset {
    Custom,
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    StretchTop,
    StretchMiddle,
    StretchBottom,
    StretchLeft,
    StretchCenter,
    StretchRight,
    Stretch,
};

}  // namespace engine
