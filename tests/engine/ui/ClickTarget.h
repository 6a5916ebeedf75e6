/*
 * Records UI calls as text for tests to compare. ClickTarget is reached by method name from
 * authored data and writes to one static journal, while PointerRecorder gets pointer events
 * through the handler interfaces and writes to a vector its creator passes in. Both put the
 * object's name first, so one list shows who was called and in what order. The static journal
 * outlives every engine, so a test must clear it before relying on its contents.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class TypeRegistry;
}

namespace uitest {

/// What the UI tests' buttons and toggles call by name (registered as "UiTestClickTarget").
class ClickTarget : public engine::Behaviour {
  public:
    /// Where every call is written down.
    static std::vector<std::string>& Journal();

    void OnClickPlay() { Journal().push_back(Name() + ".play"); }
    void OnToggled(bool on) { Journal().push_back(Name() + (on ? ".on" : ".off")); }
    // Takes an integer argument: on an object "Logic", index 2 writes "Logic.level 2".
    void OnLevel(int index) { Journal().push_back(Name() + ".level " + std::to_string(index)); }
    // Throws before anything is written, so the call leaves no journal entry.
    void Boom() { throw std::runtime_error("boom"); }

    static void RegisterType(engine::TypeRegistry& registry);
};

/// Writes "<object>.<Event>" for every pointer event it gets.
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
  public:
    // Keeps a reference, not a copy: the vector must outlive every event this component can still
    // get.
    explicit PointerRecorder(std::vector<std::string>& journal) : _journal(journal) {}
    void OnPointerEnter(const engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const engine::PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(const engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const engine::PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(const engine::PointerEventData&) override { Note("EndDrag"); }

  private:
    void Note(const char* what) { _journal.push_back(Name() + "." + what); }
    std::vector<std::string>& _journal;
};

}  // namespace uitest
