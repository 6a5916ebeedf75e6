#pragma once

namespace game {

/// A window told when it starts and finishes appearing or disappearing (from the window
/// manager's fade, never inside the call that asked for it).
class IGameWindow {
  public:
    virtual ~IGameWindow() = default;
    virtual void WindowWillAppear() = 0;
    virtual void WindowDidAppear() = 0;
    virtual void WindowWillDisappear() = 0;
    virtual void WindowDidDisappear() = 0;
};

}  // namespace game
