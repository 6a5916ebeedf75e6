#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsState.h"
#include "engine/scene/Ref.h"

namespace engine {

class Component;
class Engine;
class PairFilter;

/// Keeps which pairs touch, finds the ones that began in a step and calls OnCollisionEnter and
/// OnTriggerEnter for them.
class ContactReporter {
  public:
    /// Reads Bullet's contact manifolds after a step and queues an event per side of every pair
    /// that began (sorted by collider id, lower id's side first).
    void Collect(btDispatcher& dispatcher, const PairFilter& filter);
    /// Calls the queued events' receivers, each inside the engine's failure boundary.
    void Dispatch(Engine& engine);

    /// Forgets every pair of a collider (it left the simulation).
    void ForgetCollider(std::uint64_t id);
    /// Forgets one pair (it may no longer touch).
    void ForgetPair(const PairKey& key);

  private:
    struct Record {
        PairKey key;
        ColliderState* lo;
        ColliderState* hi;
        Vec3 point;
        Vec3 normalTowardsLo;
        float separation;
        std::uint32_t seq;
    };

    struct Event {
        bool trigger = false;
        Ref<Collider> self;
        Ref<Collider> other;
        Collision collision;
    };

    Event& NextEvent();
    void FillSide(Event& e, bool trigger, ColliderState& self, ColliderState& other, const Record* first,
                  const Record* last, bool selfIsLo);

    std::vector<PairKey> _touching;  // sorted
    std::vector<Record> _records;
    std::vector<PairKey> _nextTouching;
    std::vector<Event> _events;
    std::size_t _eventCount = 0;
    std::vector<Ref<Component>> _recipients;
};

}  // namespace engine
