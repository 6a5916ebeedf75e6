#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace testsupport {

/// A behaviour that appends "<label>.<Hook>" to a shared journal for every hook, and runs an
/// optional action in any hook (for making objects, throwing, destroying from inside hooks).
class Recorder : public engine::Behaviour {
  public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : _journal(journal), _label(std::move(label)) {}

    std::function<void(const std::string& hook)> onHook;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    const std::string& Label() const { return _label; }

  private:
    void Note(const char* hook) {
        _journal.push_back(_label + "." + hook);
        if (onHook) onHook(hook);
    }
    std::vector<std::string>& _journal;
    std::string _label;
};

}  // namespace testsupport
