#include "game/admode/HandPoseKeys.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"

namespace game {

void HandPoseKeys::Apply(engine::Animator& animator, bool leftHand) {
    for (const Row& row : ROWS) {
        const engine::Key key = leftHand ? row.leftHand : row.rightHand;
        if (engine::Input::GetKeyDown(key)) animator.SetBool(row.parameter, true);
        // After the down, so a press inside one frame still ends released.
        if (engine::Input::GetKeyUp(key)) animator.SetBool(row.parameter, false);
    }
}

}  // namespace game
