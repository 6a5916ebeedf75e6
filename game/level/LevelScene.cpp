#include "game/level/LevelScene.h"

#include <algorithm>
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/SceneName.h"
#include "game/core/SceneNo.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/PlacedBallCannon.h"
#include "game/level/LevelManager.h"
#include "game/level/PhaseTrigger.h"

namespace game {

namespace {

// Depth first over `object` and what is switched on below it, by the objects' own flags (the
// checker looks at scenes that were built but never woken).
void ForEachOn(const engine::SceneObject& object,
               const std::function<void(const engine::SceneObject&)>& visit) {
    if (!object.ActiveSelf()) return;
    visit(object);
    for (engine::Transform* child : object.GetTransform().Children())
        ForEachOn(child->GetSceneObject(), visit);
}

template <class T>
bool HasOnOrBelow(const engine::SceneObject& object) {
    bool found = false;
    ForEachOn(object, [&](const engine::SceneObject& o) { found = found || o.GetComponent<T>() != nullptr; });
    return found;
}

const engine::SceneObject* FindTagged(const engine::SceneObject& root, std::string_view tag) {
    const engine::SceneObject* found = nullptr;
    ForEachOn(root, [&](const engine::SceneObject& o) {
        if (!found && o.CompareTag(tag)) found = &o;
    });
    return found;
}

}  // namespace

bool LevelScene::IsLevelName(std::string_view name) {
    const auto first = SceneName::ALL.begin() + SceneNo::STAGE_TEST_HEAVY_BALL;
    return std::find(first, SceneName::ALL.end(), name) != SceneName::ALL.end();
}

engine::SceneObject* LevelScene::FindRoot(const engine::Scene& scene) {
    for (engine::SceneObject* root : scene.RootObjects())
        if (root->Name() == ROOT_NAME) return root;
    return nullptr;
}

std::string LevelScene::PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetSceneObject().Name() + "/" + path;
    return path;
}

std::vector<LevelScene::Fault> LevelScene::Faults(const engine::SceneObject& root) {
    std::vector<Fault> faults;
    auto fault = [&](const engine::SceneObject& at, std::string what, std::string field = {}) {
        faults.push_back({&at, std::move(field), std::move(what)});
    };
    const LevelManager* manager = root.GetComponent<LevelManager>();
    if (!manager) fault(root, "the level root needs a LevelManager; without one the level never starts");
    if (!FindTagged(root, TagName::PLAYER_SPAWN_POINT))
        fault(root,
              "the level has no object tagged \"PlayerSpawnPoint\", so the player is never put in it "
              "and the level never starts");
    const engine::SceneObject* routes = FindTagged(root, TagName::ROUTE_CHECK_POINTS);
    if (!routes)
        fault(root,
              "the level has no object tagged \"RouteCheckPoints\", so the player has no route and "
              "the level never starts");
    const engine::SceneObject* phases = manager ? manager->EnemiesPerPhase() : nullptr;
    if (manager && !phases)
        fault(root, "the LevelManager needs its _enemiesPerPhase, the parent of the phase groups",
              "_enemiesPerPhase");
    if (!phases) return faults;

    const int phaseCount = phases->GetTransform().ChildCount();
    if (phaseCount == 0) fault(*phases, "the level has no phase group, so it can never be won");
    if (routes && routes->GetTransform().ChildCount() != phaseCount)
        fault(*phases, "the level has " + std::to_string(phaseCount) + " phase groups and " +
                           std::to_string(routes->GetTransform().ChildCount()) +
                           " route groups; it needs one route group per phase, or it ends early or never");

    int triggers = 0;
    ForEachOn(root, [&](const engine::SceneObject& o) {
        if (!o.GetComponent<PhaseTrigger>()) return;
        const engine::Collider* collider = o.GetComponent<engine::Collider>();
        if (collider && collider->IsTrigger() && collider->Enabled())
            ++triggers;
        else
            fault(o,
                  "a phase trigger needs an enabled trigger collider on its object, or the player walks "
                  "through it and the next phase never starts");
    });
    if (triggers < phaseCount - 1)
        fault(root, "the level has " + std::to_string(triggers) + " phase triggers for " +
                        std::to_string(phaseCount) +
                        " phases; every phase after the first starts at a trigger on its route");

    for (engine::Transform* group : phases->GetTransform().Children())
        for (engine::Transform* member : group->Children()) {
            const engine::SceneObject& o = member->GetSceneObject();
            if (!o.ActiveSelf() || HasOnOrBelow<EnemyCore>(o) || o.GetComponent<PlacedBallCannon>()) continue;
            fault(o, "a phase group holds only enemies and placed ball cannons; '" + o.Name() +
                         "' is neither, so its phase could never end");
        }
    return faults;
}

}  // namespace game
