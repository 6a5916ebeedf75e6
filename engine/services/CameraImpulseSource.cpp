/*
 * Turns a call for a shake into one entry in the rig system's impulse list, made of the shape, the
 * gain at that moment and a fresh seed.
 */
#include "engine/services/CameraImpulseSource.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/services/CameraImpulseShape.h"
#include "engine/services/CameraRigSystem.h"

namespace engine {

// The count does not move when the shape is missing, so a call that only warns leaves the noise of
// later impulses as it was. With _seed 1, the first impulse gets 1 ^ 0x9E3779B9 = 0x9E3779B8.
void CameraImpulseSource::GenerateImpulse() {
    if (!_shape) {
        Log::Warning("CameraImpulseSource on '" + Name() + "' has no shape; no impulse");
        return;
    }
    // Consecutive impulses get unrelated noise: the count is spread over the seed's bits.
    const std::uint32_t seed = _seed ^ (++_emitted * 0x9E3779B9u);
    Engine::Current().GetSystem<CameraRigSystem>().AddImpulse(_shape, _amplitudeGain, seed);
}

void CameraImpulseSource::RegisterType(TypeRegistry& registry) {
    registry.AddComponent<CameraImpulseSource>("CameraImpulseSource")
        .Field("_shape", &CameraImpulseSource::_shape)
        .Field("_amplitudeGain", &CameraImpulseSource::_amplitudeGain)
        .Field("_seed", &CameraImpulseSource::Seed, &CameraImpulseSource::SetSeed)
        .Method("GenerateImpulse", &CameraImpulseSource::GenerateImpulse);
}

CATCHBACK_REGISTER_TYPE(CameraImpulseSource);

}  // namespace engine
