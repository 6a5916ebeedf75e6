#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/FrameHook.h"
#include "engine/scene/SceneObject.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

// Appends "<label>.<hook>" for the per-frame hooks its subclasses override.
class Noting : public Behaviour {
  public:
    void Init(Journal& journal, std::string label) {
        _journal = &journal;
        _label = std::move(label);
    }

  protected:
    void Note(const char* hook) { _journal->push_back(_label + "." + hook); }

  private:
    Journal* _journal = nullptr;
    std::string _label;
};

struct UpdateOnly : Noting {
    void Update() override { Note("Update"); }
};
struct LateOnlyPrivate : Noting {
  private:
    void LateUpdate() override { Note("LateUpdate"); }
};
struct FixedAndLate : Noting {
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
};
// Overrides nothing itself: the hooks come from its base.
struct InheritsUpdate : UpdateOnly {};
struct Silent : Noting {};

constexpr auto UPDATE = static_cast<FrameHookSet>(FrameHook::Update);
constexpr auto FIXED = static_cast<FrameHookSet>(FrameHook::FixedUpdate);
constexpr auto LATE = static_cast<FrameHookSet>(FrameHook::LateUpdate);
static_assert(FrameHooksOf<Silent>() == 0);
static_assert(FrameHooksOf<UpdateOnly>() == UPDATE);
static_assert(FrameHooksOf<InheritsUpdate>() == UPDATE);
static_assert(FrameHooksOf<FixedAndLate>() == (FIXED | LATE));
static_assert(FrameHooksOf<LateOnlyPrivate>() & LATE, "an override that cannot be named is kept");

template <class T>
T& Make(const char* label, Journal& journal, int order = 0) {
    SceneObject::SetExecutionOrder(typeid(T), order);
    auto& c = SceneObject::Create(label).AddComponent<T>();
    c.Init(journal, label);
    return c;
}

}  // namespace

// Components of classes that override different hooks, with different execution orders: each
// hook runs for exactly the classes that override it, in execution order and then creation order.
TEST(FrameHooks, EachHookRunsForTheClassesThatOverrideItInOrder) {
    Journal journal;
    {
        Engine engine;
        Make<UpdateOnly>("a", journal);
        Make<FixedAndLate>("b", journal, -5);
        Make<LateOnlyPrivate>("c", journal);
        Make<InheritsUpdate>("d", journal, -5);
        Make<Silent>("e", journal);
        Make<UpdateOnly>("f", journal);
        engine.Step(1.0f / 50.0f);  // one fixed step
        EXPECT_EQ(journal, (Journal{"b.FixedUpdate", "d.Update", "a.Update", "f.Update", "b.LateUpdate",
                                    "c.LateUpdate"}));

        // Made during a frame: merged into each list in order at the next frame.
        journal.clear();
        Make<FixedAndLate>("g", journal, -10);
        Make<UpdateOnly>("h", journal, -10);
        engine.Step(1.0f / 50.0f);
        EXPECT_EQ(journal, (Journal{"g.FixedUpdate", "b.FixedUpdate", "h.Update", "d.Update", "a.Update",
                                    "f.Update", "g.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    }
    for (auto* type : {&typeid(UpdateOnly), &typeid(FixedAndLate), &typeid(LateOnlyPrivate),
                       &typeid(InheritsUpdate), &typeid(Silent)})
        SceneObject::SetExecutionOrder(*type, 0);
}

// The loader adds components already built, typed only as Component: their hooks are the ones
// recorded for the class, and all of them when nothing was recorded.
TEST(FrameHooks, ComponentsAddedAlreadyBuiltKeepTheirHooks) {
    struct Unrecorded : Noting {
        void Update() override { Note("Update"); }
        void FixedUpdate() override { Note("FixedUpdate"); }
        void LateUpdate() override { Note("LateUpdate"); }
    };
    struct Recorded : FixedAndLate {};
    SceneObject::SetFrameHooks(typeid(Recorded), FrameHooksOf<Recorded>());

    Journal journal;
    Engine engine;
    auto add = [&](std::unique_ptr<Noting> c, const char* label) {
        c->Init(journal, label);
        SceneObject::Create(label).AddComponent(std::move(c));
    };
    add(std::make_unique<Unrecorded>(), "u");
    add(std::make_unique<Recorded>(), "r");
    engine.Step(1.0f / 50.0f);
    EXPECT_EQ(journal,
              (Journal{"u.FixedUpdate", "r.FixedUpdate", "u.Update", "u.LateUpdate", "r.LateUpdate"}));
}
