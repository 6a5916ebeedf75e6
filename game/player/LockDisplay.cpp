/*
 * Keeps a target's locked flag and its two visuals, outline and aim marker, in step with the aim.
 * Attach must come first, since it fills the references the other methods use; a part that was not
 * found is skipped.
 */
#include "game/player/LockDisplay.h"

#include "engine/render/Outline.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/player/AimMarker.h"
#include "game/player/LockOnTarget.h"

namespace game {

void LockDisplay::Attach(engine::Behaviour& owner, LockOnTarget* target) {
    _target = target;
    _outline = owner.GetComponentInChildren<engine::Outline>();
    _marker = owner.GetComponentInChildren<AimMarker>();
    Hide();
}

void LockDisplay::Locked() {
    if (LockOnTarget* target = _target.Get()) target->SetIsLocked(true);
    if (engine::Outline* outline = _outline.Get()) outline->SetEnabled(true);
    if (AimMarker* marker = _marker.Get()) marker->GetSceneObject().SetActive(true);
}

void LockDisplay::Unlocked(engine::Behaviour& owner, bool instantly) {
    // The flag drops at once even when the visuals stay on for the delay.
    if (LockOnTarget* target = _target.Get()) target->SetIsLocked(false);
    if (!instantly) {
        // The callback holds a plain pointer to this display, which must still exist when the
        // delay ends.
        owner.Invoke("HideAimUI", HIDE_DELAY, [this] { Hide(); });
        return;
    }
    // Drops a hide still waiting from an earlier delayed unlock, as it is done right here.
    owner.CancelInvoke("HideAimUI");
    Hide();
}

void LockDisplay::Hide() {
    if (engine::Outline* outline = _outline.Get()) outline->SetEnabled(false);
    if (AimMarker* marker = _marker.Get()) marker->GetSceneObject().SetActive(false);
}

}  // namespace game
