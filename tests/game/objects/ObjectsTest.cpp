// Level objects that react to balls: the oil drum and its chain reaction, the collapsing wood
// scaffold, and the drum's lock-on display.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/objects/OilDrum.h"
#include "game/objects/WoodScaffold.h"
#include "game/player/LockOnTarget.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::OilDrum;

namespace {

// Strikes, locks and unlocks level objects by calling their methods directly instead of throwing
// balls, then steps the world and reads back health, active flags and body state. The objects are
// made from templates by name, and WriteTestContent supplies the scaffold's. Simulated time has to
// pass between a hit and a health check, because blasts and falling planks do their damage as the
// world steps.
class ObjectsTest : public testsupport::GameWorld {
  protected:
    // The support box fills heights 0 to 2, and the planks, 0.2 thick around 2.2, sit from 2.1 to
    // 2.3. Each damage box is 0.6 tall and so reaches 0.2 past its plank above and below. The
    // paths in _damageAreas must match the child names.
    void WriteTestContent(testsupport::TempAssets& a) override {
        // Two planks on a support; each plank hurts the enemies its damage area touches.
        a.Write("templates/TestScaffold.template.json", R"json({
            "name": "TestScaffold", "layer": "InteractiveObject", "tag": "WoodScaffold",
            "components": [{"type": "WoodScaffold", "_groundColliders": ["Support"],
                            "_damageAreas": ["Plank (0)/Damage", "Plank (1)/Damage"]}],
            "children": [
                {"name": "Support", "layer": "InteractiveObject", "transform": {"position": [0, 1, 0]},
                 "components": [{"type": "BoxCollider", "_size": [2, 2, 2]}]},
                {"name": "Plank (0)", "layer": "InteractiveObject", "transform": {"position": [-0.5, 2.2, 0]},
                 "components": [{"type": "Rigidbody", "_kinematic": true}, {"type": "BoxCollider", "_size": [1, 0.2, 2]}],
                 "children": [{"name": "Damage", "layer": "GimmickDamageArea",
                               "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [1.2, 0.6, 2.2]},
                                              {"type": "WoodScaffoldPart"}]}]},
                {"name": "Plank (1)", "layer": "InteractiveObject", "transform": {"position": [0.5, 2.2, 0]},
                 "components": [{"type": "Rigidbody", "_kinematic": true}, {"type": "BoxCollider", "_size": [1, 0.2, 2]}],
                 "children": [{"name": "Damage", "layer": "GimmickDamageArea",
                               "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [1.2, 0.6, 2.2]},
                                              {"type": "WoodScaffoldPart"}]}]}]})json");
    }
    int Health(game::EnemyCore& e) { return e.GetComponent<game::EnemyHealth>()->CurrentHealth(); }
};

TEST_F(ObjectsTest, DrumBlastKillsWhateverTheHealthAndSetsOffTheNextDrum) {
    Ground();
    OilDrum& first = *Make("Objects/OilDrum", {0, 0, 10}).GetComponent<OilDrum>();
    OilDrum& second = *Make("Objects/OilDrum", {2.5f, 0, 10}).GetComponent<OilDrum>();
    game::EnemyCore& strong = Enemy({-1.5f, 0, 10}, 3);
    // Stands 12 units from the first drum and 9.5 from the second, so its full health also shows
    // that the chained blast stays short of it.
    game::EnemyCore& far = Enemy({12, 0, 10}, 3);
    Steps(2);
    first.OnHitBall();
    // Only the first drum is hit, so the second can only have been set off by the blast 2.5 units
    // away.
    Seconds(0.2f);
    EXPECT_TRUE(strong.IsDead());  // 99 from the drum whatever its health
    EXPECT_TRUE(second.HasExploded());
    EXPECT_FALSE(far.IsDead());
    EXPECT_EQ(Health(far), 3);
    // A burst drum is no longer lockable and has no solid collider left.
    auto* target = first.GetSceneObject().GetTransform().Find("LockOn")->GetSceneObject().GetComponent<game::LockOnTarget>();
    EXPECT_FALSE(target->Lockable());
    Seconds(1.0f);
    // The blast is over: a new enemy walking into where it was is safe.
    game::EnemyCore& late = Enemy({0.5f, 0, 10}, 3);
    Seconds(0.3f);
    EXPECT_EQ(Health(late), 3);
}

TEST_F(ObjectsTest, DrumIsLockableFromTheStartAndShowsItsMarkerWhileLocked) {
    OilDrum& drum = *Make("Objects/OilDrum", {0, 0, 10}).GetComponent<OilDrum>();
    auto& marker = drum.GetSceneObject().GetTransform().Find("AimMarker")->GetSceneObject();
    auto* target = drum.GetSceneObject().GetTransform().Find("LockOn")->GetSceneObject().GetComponent<game::LockOnTarget>();
    EXPECT_TRUE(target->Lockable());
    EXPECT_FALSE(marker.ActiveSelf());
    drum.OnLocked();
    EXPECT_TRUE(target->IsLocked());
    EXPECT_TRUE(marker.ActiveSelf());
    drum.OnUnlocked(false);
    // The marker outlasts the unlock: the two waits bracket its hiding between 0.4 s and 0.6 s
    // without fixing the exact delay.
    Seconds(0.4f);
    EXPECT_TRUE(marker.ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(marker.ActiveSelf());
}

TEST_F(ObjectsTest, CollapsingScaffoldHurtsEnemiesUnderItForFiveSecondsThenFreezes) {
    Ground();
    engine::SceneObject& scaffold = Make("TestScaffold", {0, 0, 10});
    // This spot is inside the support's box and below the seam of the planks at x = 0, so either
    // plank can come down on it.
    game::EnemyCore& under = Enemy({0, 0, 10.3f}, 3);
    Steps(2);
    scaffold.GetComponent<game::WoodScaffold>()->OnHitBall();
    // No step has run since the hit, so OnHitBall itself must remove the support and release the
    // planks.
    EXPECT_FALSE(scaffold.GetTransform().Find("Support")->GetSceneObject().ActiveSelf());
    auto* plank = scaffold.GetTransform().Find("Plank (0)")->GetSceneObject().GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(plank->IsKinematic());
    Seconds(1.5f);
    EXPECT_LT(Health(under), 3);  // a falling plank reached it
    // Together with the 1.5 s above this makes 5.1 s, just past the five seconds.
    Seconds(3.6f);
    EXPECT_TRUE(plank->IsKinematic());  // the wreck stays where it fell
}

}  // namespace
