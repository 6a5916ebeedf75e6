#pragma once

// Private to engine/physics: the joints of one world, the Bullet constraints behind them and the
// pairs of bodies they keep apart.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace engine {

class Joint;
class PairFilter;
class Rigidbody;

struct JointState {
    Joint* joint = nullptr;
    std::uint64_t id = 0;
    BodyState* own = nullptr;        // the body on the joint's object
    BodyState* connected = nullptr;  // the body it is tied to
    // The joint's frame (pivot and axes) in each object's frame, taken at the rest pose.
    btTransform ownFrame = btTransform::getIdentity();
    btTransform connectedFrame = btTransform::getIdentity();
    bool dirty = false;
    bool ignoring = false;  // the two bodies are kept apart
    PairKey ignored{};
    std::unique_ptr<btTypedConstraint> constraint;  // only while it holds
};

/// Keeps each joint's record, takes its rest pose from the transforms, and (re)builds its Bullet
/// constraint whenever one of its bodies changes: a constraint exists only while at least one of
/// the two bodies is dynamic.
class JointLinks {
  public:
    JointLinks(btDiscreteDynamicsWorld& world, PairFilter& filter) : _world(world), _filter(filter) {}
    ~JointLinks();
    JointLinks(const JointLinks&) = delete;
    JointLinks& operator=(const JointLinks&) = delete;

    /// A new record, its rest pose taken now; it is built at the next refresh.
    JointState& Add(Joint& joint);
    /// Drops the record and its constraint.
    void Remove(JointState& state);
    /// The joint changed: its rest pose is taken again (`recapture`) and it is rebuilt.
    void Changed(JointState& state, bool recapture);
    /// A body was rebuilt (shape, mass, kinematic...): its joints are rebuilt at the next refresh.
    void BodyChanged(BodyState& body);
    /// A body leaves the simulation: its constraints go at once (Bullet must not see it again).
    void BodyRemoved(BodyState& body);
    /// A body entered the simulation: the joints on its object or tied to it are bound anew.
    void BodyAdded(const Rigidbody& body);
    /// Every record, by id.
    std::vector<JointState*> All() const;

    /// Records that need a refresh; TakeDirty hands them over and empties the list.
    bool HasDirty() const { return !_dirty.empty(); }
    std::vector<JointState*>& TakeDirty();
    /// Points the record at its bodies. True when the pair of bodies kept apart changed: the
    /// colliders of the bodies it had and has must be filtered again.
    bool Bind(JointState& state, BodyState* own, BodyState* connected);
    /// Makes the constraint anew when it should hold.
    void Build(JointState& state);

  private:
    void Drop(JointState& state);
    void Unlink(JointState& state);
    void MarkDirty(JointState& state);

    btDiscreteDynamicsWorld& _world;
    PairFilter& _filter;
    std::vector<std::unique_ptr<JointState>> _joints;  // by id
    std::vector<JointState*> _dirty;
    std::vector<JointState*> _taken;
};

}  // namespace engine
