/*
 * Turns authored layer rules into a symmetric matrix of 32 rows of 32 bits. The setters resolve
 * layer names to numbers at once and keep both forms: the rules as given for the getters, the
 * numbers for LayerMatrix. The layer names must therefore be known when rules are set, and a later
 * change to them is not noticed.
 */
#include "engine/physics/PhysicsSettings.h"

#include <stdexcept>
#include <string>

#include "engine/assets/TagsAndLayers.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

namespace {
// Also turns away numbers outside 0..31, since Resolve shifts 1u by the result and a shift of 32
// or more is undefined.
int LayerNumber(const TagsAndLayers& names, const std::string& name, std::size_t index) {
    int n = names.LayerFromName(name);
    if (n < 0 || n > 31)
        throw std::invalid_argument("rule " + std::to_string(index) + ": no layer named '" + name +
                                    "' in TagsAndLayers");
    return n;
}
}  // namespace

std::vector<PhysicsSettings::ResolvedRule> PhysicsSettings::Resolve(
    const std::vector<LayerCollisionRule>& rules) {
    const TagsAndLayers& names = TagsAndLayers::Current();
    std::vector<ResolvedRule> out;
    out.reserve(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        ResolvedRule r;
        r.layer = LayerNumber(names, rules[i].Layer, i);
        for (const std::string& other : rules[i].With)
            r.with |= 1u << LayerNumber(names, other, i);
        out.push_back(r);
    }
    return out;
}

void PhysicsSettings::SetCollideOnly(const std::vector<LayerCollisionRule>& rules) {
    auto resolved = Resolve(rules);  // throws before anything changes
    _collideOnly = rules;
    _resolvedCollideOnly = std::move(resolved);
}

void PhysicsSettings::SetIgnore(const std::vector<LayerCollisionRule>& rules) {
    auto resolved = Resolve(rules);
    _ignore = rules;
    _resolvedIgnore = std::move(resolved);
}

std::array<std::uint32_t, 32> PhysicsSettings::LayerMatrix() const {
    std::array<std::uint32_t, 32> m;
    m.fill(0xffffffffu);
    // Clears a pair from both rows, which keeps the matrix symmetric. Layer 2 with others 0b1000
    // loses bit 3 in row 2 and bit 2 in row 3.
    auto clear = [&m](int a, std::uint32_t others) {
        m[a] &= ~others;
        for (int b = 0; b < 32; ++b)
            if (others & (1u << b)) m[b] &= ~(1u << a);
    };
    // Whatever is not listed goes: a rule for layer 3 that lists just layer 0 leaves row 3 as 1,
    // so layer 3 no longer meets itself either.
    for (const ResolvedRule& r : _resolvedCollideOnly)
        clear(r.layer, ~r.with);
    for (const ResolvedRule& r : _resolvedIgnore)
        clear(r.layer, r.with);
    return m;
}

void PhysicsSettings::RegisterType(TypeRegistry& registry) {
    registry.AddRecord<LayerCollisionRule>("LayerCollisionRule")
        .Field("Layer", &LayerCollisionRule::Layer)
        .Field("With", &LayerCollisionRule::With);
    registry.AddResource<PhysicsSettings>("PhysicsSettings")
        .Field("_gravity", &PhysicsSettings::Gravity, &PhysicsSettings::SetGravity)
        .Field("_collideOnly", &PhysicsSettings::CollideOnly, &PhysicsSettings::SetCollideOnly)
        .Field("_ignore", &PhysicsSettings::Ignore, &PhysicsSettings::SetIgnore);
}

}  // namespace engine
