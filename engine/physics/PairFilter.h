#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace engine {

/// Decides which colliders may touch: in the broadphase (per Bullet object) and again per child
/// shape when Bullet makes a collision algorithm, so a body's parts are judged one by one.
class PairFilter final : public btOverlapFilterCallback {
  public:
    /// Reads the layer matrix it is given (owned by the world) whenever it judges a pair.
    explicit PairFilter(const std::array<std::uint32_t, 32>& layerMatrix);
    ~PairFilter() override;

    /// Hooks the filter into the broadphase and the dispatcher's algorithms for our shapes.
    void Install(btOverlappingPairCache& pairs, btCollisionDispatcher& dispatcher,
                 btCollisionConfiguration& config);

    /// Never within one body; a trigger pair needs a body on one side; a solid pair needs a
    /// dynamic body and is never between two bodies a joint ties together; then the layer
    /// matrix and the ignored pairs.
    bool Allowed(const ColliderState& a, const ColliderState& b) const;
    /// Whether any collider of one Bullet object may touch any of the other's.
    bool ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const;
    /// The broadphase's question.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    /// Whether the pair is ignored through IgnoreCollision.
    bool IsIgnored(const PairKey& key) const;
    /// Adds or removes an ignored pair; returns whether anything changed.
    bool SetIgnored(const PairKey& key, bool ignore);
    /// Counts a joint between two bodies (their Rigidbody ids) in or out; solid pairs of bodies
    /// with a joint between them never touch.
    void SetJoined(const PairKey& bodies, bool joined);

  private:
    struct FilteringCreateFunc;

    const std::array<std::uint32_t, 32>& _layerMatrix;
    std::vector<PairKey> _ignored;  // sorted
    std::vector<PairKey> _joined;   // sorted, once per joint
    std::vector<std::unique_ptr<FilteringCreateFunc>> _createFuncs;
};

}  // namespace engine
