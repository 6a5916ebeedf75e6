/*
 * Ties the member names used in asset files to the C++ members of the test classes, and implements
 * the shared journal and the Survivor hooks. Each RegisterType describes its class to the registry
 * under a text name, and the macro after it names the class for registration. Hooks append to one
 * journal, so a test can read back which ran and in what order.
 */
#include "tests/engine/assets/TestTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace assettest {

// One list for the whole process, built on first use. Entries stay until a caller removes them
// through the returned reference, so a test that compares the journal has to start from a known
// state.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Tuning::RegisterType(engine::TypeRegistry& registry) {
    registry.AddResource<Tuning>("Tuning")
        .Field("_throwPower", &Tuning::_throwPower)
        .Field("_priorities", &Tuning::_priorities);
}
CATCHBACK_REGISTER_TYPE(Tuning);

void OtherTuning::RegisterType(engine::TypeRegistry& registry) {
    registry.AddResource<OtherTuning>("OtherTuning").Field("_unused", &OtherTuning::_unused);
}
CATCHBACK_REGISTER_TYPE(OtherTuning);

void Sampler::RegisterType(engine::TypeRegistry& registry) {
    // Names map to values, not positions: Jumping is third in this list but has the value 7.
    registry.AddEnum<Kind>(
        "Kind",
        {{"Immovable", Kind::Immovable}, {"Patrolling", Kind::Patrolling}, {"Jumping", Kind::Jumping}});
    registry.AddRecord<Waypoint>("Waypoint")
        .Field("Label", &Waypoint::Label)
        .Field("Position", &Waypoint::Position)
        .Field("Wait", &Waypoint::Wait);
    // Fields bind straight to their members except _health, which goes through its getter and
    // setter: setting 5 stores 50, and reading gives 5 again.
    registry.AddComponent<Sampler>("Sampler")
        .Order(-5)
        .Field("_flag", &Sampler::_flag)
        .Field("_count", &Sampler::_count)
        .Field("_speed", &Sampler::_speed)
        .Field("_label", &Sampler::_label)
        .Field("_offset", &Sampler::_offset)
        .Field("_direction", &Sampler::_direction)
        .Field("_turn", &Sampler::_turn)
        .Field("_tint", &Sampler::_tint)
        .Field("_hexTint", &Sampler::_hexTint)
        .Field("_kind", &Sampler::_kind)
        .Field("_numbers", &Sampler::_numbers)
        .Field("_kinds", &Sampler::_kinds)
        .Field("_points", &Sampler::_points)
        .Field("_home", &Sampler::_home)
        .Field("_route", &Sampler::_route)
        .Field("_target", &Sampler::_target)
        .Field("_anchor", &Sampler::_anchor)
        .Field("_partner", &Sampler::_partner)
        .Field("_marker", &Sampler::_marker)
        .Field("_group", &Sampler::_group)
        .Field("_spawn", &Sampler::_spawn)
        .Field("_tuning", &Sampler::_tuning)
        .Field("_onClick", &Sampler::_onClick)
        .Field("_onToggle", &Sampler::_onToggle)
        .Field("_health", &Sampler::Health, &Sampler::SetHealth);
}
CATCHBACK_REGISTER_TYPE(Sampler);

void Health::RegisterType(engine::TypeRegistry& registry) {
    // _shielded is not registered as a field; its registered way in is the SetShielded method.
    registry.AddComponent<Health>("Health")
        .Field("_hp", &Health::_hp)
        .Field("_head", &Health::_head)
        .Method("Heal", &Health::Heal)
        .Method("SetShielded", &Health::SetShielded);
}
CATCHBACK_REGISTER_TYPE(Health);

// Returned by reference because Awake assigns to it; the slot is shared by all Survivors and
// outlives any one engine.
engine::Ref<Survivor>& Survivor::First() {
    static engine::Ref<Survivor> first;
    return first;
}

void Survivor::Awake() {
    Journal().push_back(GetSceneObject().Name() + ".Survivor.Awake");
    // The journal entry comes first, so copies that are not kept are logged too. With two
    // Survivors that both have _keep set, the first to wake takes the slot and the second finds it
    // filled and stays unmarked. One with _keep off never takes it.
    if (_keep && !First()) {
        First() = engine::Ref<Survivor>(this);
        engine::DontDestroyOnLoad(GetSceneObject());
    }
}

void Survivor::OnDestroy() {
    Journal().push_back(GetSceneObject().Name() + ".Survivor.OnDestroy");
}

void Survivor::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<Survivor>("Survivor").Field("_keep", &Survivor::_keep);
}
CATCHBACK_REGISTER_TYPE(Survivor);

}  // namespace assettest
