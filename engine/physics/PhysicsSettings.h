#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/Resource.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerCollisionRule.h"

namespace engine {

class TypeRegistry;

/// The authored physics settings (resource "PhysicsSettings"): gravity and which layers collide
/// and overlap. Every pair of layers collides unless a rule removes it; rules only ever remove
/// pairs, so their order does not matter:
/// - `_collideOnly`: the layer keeps only the pairs with the layers listed (an empty list: none);
/// - `_ignore`: the layer and each layer listed never touch.
/// Pairs are symmetric. Layer names are checked against "TagsAndLayers" when the file is read.
class PhysicsSettings : public Resource {
  public:
    /// The resource name the physics world loads when it is made.
    static constexpr std::string_view RESOURCE_NAME = "PhysicsSettings";

    /// World gravity ((0, -9.81, 0) unless set).
    Vec3 Gravity() const { return _gravity; }
    void SetGravity(const Vec3& gravity) { _gravity = gravity; }
    /// Layers restricted to the layers listed with them; an unknown layer name throws.
    const std::vector<LayerCollisionRule>& CollideOnly() const { return _collideOnly; }
    void SetCollideOnly(const std::vector<LayerCollisionRule>& rules);
    /// Pairs of layers that never touch; an unknown layer name throws.
    const std::vector<LayerCollisionRule>& Ignore() const { return _ignore; }
    void SetIgnore(const std::vector<LayerCollisionRule>& rules);

    /// Row a of the matrix has bit b set when layers a and b collide.
    std::array<std::uint32_t, 32> LayerMatrix() const;

    /// Declares the class to the data files.
    static void RegisterType(TypeRegistry& registry);

  private:
    /// A rule with its names turned into layer numbers.
    struct ResolvedRule {
        int layer = 0;
        std::uint32_t with = 0;
    };
    static std::vector<ResolvedRule> Resolve(const std::vector<LayerCollisionRule>& rules);

    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::vector<LayerCollisionRule> _collideOnly;
    std::vector<LayerCollisionRule> _ignore;
    std::vector<ResolvedRule> _resolvedCollideOnly;
    std::vector<ResolvedRule> _resolvedIgnore;
};

}  // namespace engine
