/*
 * Turns the contact points Bullet holds after a step into begin events and delivers them to
 * components. Collect flattens the manifolds into records, groups them by collider pair and
 * compares the groups with the sorted list of pairs already touching; a new pair queues two
 * events, one per side. Dispatch then walks that queue and calls the handlers, so Collect has to
 * run first, and another Collect before it discards the queue. Forgetting a pair makes a contact
 * that still exists count as new at the next Collect.
 */
#include "engine/physics/ContactReporter.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// A pair counts as having begun to touch once a point is this close; it counts as separated
// only when the simulation drops every point of the pair (at its breaking threshold), so a
// resting contact that jitters around zero does not report again and again.
constexpr float TOUCH_DISTANCE = 0.001f;

Vec3 VelocityOf(const ColliderState& c) {
    // A collider without a body counts as standing still. A dynamic body uses the velocity saved
    // before the step, because the solver has already changed the current one: a ball landing at 5
    // m/s would otherwise report its speed after the impact.
    if (!c.owner) return {};
    return FromBt(c.owner->rb->IsKinematic() ? c.owner->body->getLinearVelocity() : c.owner->preStepVelocity);
}

}  // namespace

void ContactReporter::ForgetCollider(std::uint64_t id) {
    // Erasing keeps the remaining keys in order, which the binary search in Collect relies on.
    std::erase_if(_touching, [id](const PairKey& k) { return k.lo == id || k.hi == id; });
}

void ContactReporter::ForgetPair(const PairKey& key) {
    std::erase(_touching, key);
}

ContactReporter::Event& ContactReporter::NextEvent() {
    // Slots from earlier steps are reused, which keeps the capacity of their contact lists.
    // Growing the vector can move the events, so use the returned reference before the next call.
    if (_eventCount == _events.size()) _events.emplace_back();
    Event& e = _events[_eventCount++];
    e.collision.contacts.clear();
    return e;
}

void ContactReporter::FillSide(Event& e, bool trigger, ColliderState& self, ColliderState& other,
                               const Record* first, const Record* last, bool selfIsLo) {
    e.trigger = trigger;
    e.self = self.col;
    e.other = other.col;
    // Trigger handlers receive just the other collider, so the collision part stays unfilled.
    if (trigger) return;
    e.collision.collider = other.col;
    e.collision.object = &other.col->GetSceneObject();
    e.collision.rigidbody = other.owner ? other.owner->rb : nullptr;
    e.collision.relativeVelocity = VelocityOf(self) - VelocityOf(other);
    for (const Record* r = first; r != last; ++r)
        e.collision.contacts.push_back(
            {r->point, selfIsLo ? r->normalTowardsLo : -r->normalTowardsLo, r->separation});
}

void ContactReporter::Collect(btDispatcher& dispatcher, const PairFilter& filter) {
    _records.clear();
    _eventCount = 0;
    std::uint32_t seq = 0;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderState* a = ColliderOfObject(o0, p.m_index0);
            ColliderState* b = ColliderOfObject(o1, p.m_index1);
            if (!a || !b || a == b) continue;
            bool aLo = a->id < b->id;
            Vec3 normal = FromBt(p.m_normalWorldOnB);  // points from b towards a
            // The normal is stored facing the lower id: with a = 9 and b = 4, lo is b and the
            // normal is negated.
            Record r{MakeKey(a->id, b->id),
                     aLo ? a : b,
                     aLo ? b : a,
                     FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                     aLo ? normal : -normal,
                     p.getDistance(),
                     seq++};
            _records.push_back(r);
        }
    }
    std::sort(_records.begin(), _records.end(), [](const Record& x, const Record& y) {
        if (!(x.key == y.key)) return x.key < y.key;
        // std::sort is not stable, so seq keeps the points of one pair in the order Bullet listed
        // them.
        return x.seq < y.seq;
    });
    _nextTouching.clear();
    for (std::size_t i = 0; i < _records.size();) {
        std::size_t j = i;
        bool touches = false;
        while (j < _records.size() && _records[j].key == _records[i].key) {
            touches = touches || _records[j].separation <= TOUCH_DISTANCE;
            ++j;
        }
        const Record& r = _records[i];
        // A refused pair is left out of the next list, so it begins afresh if it is allowed later
        // while still in contact.
        if (filter.Allowed(*r.lo, *r.hi)) {
            bool was = std::binary_search(_touching.begin(), _touching.end(), r.key);
            if (was) {
                // A known pair stays while it has a point, whatever the distance: a point at 0.01
                // keeps a pair but does not begin one.
                _nextTouching.push_back(r.key);
            } else if (touches) {
                _nextTouching.push_back(r.key);
                bool trigger = r.lo->trigger || r.hi->trigger;
                FillSide(NextEvent(), trigger, *r.lo, *r.hi, &_records[i], &_records[0] + j, true);
                FillSide(NextEvent(), trigger, *r.hi, *r.lo, &_records[i], &_records[0] + j, false);
            }
        }
        i = j;
    }
    _touching.swap(_nextTouching);
}

void ContactReporter::Dispatch(Engine& engine) {
    // Recipients are gathered right before each call, through weak references, so that a
    // callback may destroy or deactivate anything, its own object included.
    for (std::size_t i = 0; i < _eventCount; ++i) {
        Event& e = _events[i];
        Collider* self = e.self.Get();
        Collider* other = e.other.Get();
        if (!self || !other) continue;
        _recipients.clear();
        SceneObject& own = self->GetSceneObject();
        for (auto& c : own.Components())
            _recipients.emplace_back(c.get());
        Rigidbody* body = self->_state && self->_state->owner ? self->_state->owner->rb : nullptr;
        // A collider on a different object than its body also notifies the components beside the
        // body.
        if (body && &body->GetSceneObject() != &own)
            for (auto& c : body->GetSceneObject().Components())
                _recipients.emplace_back(c.get());
        for (auto& ref : _recipients) {
            Component* c = ref.Get();
            if (!c || !c->GetSceneObject().ActiveInHierarchy() || c->GetSceneObject().IsDestroyPending())
                continue;
            if (e.trigger) {
                Collider* o = e.other.Get();
                // An earlier handler may have destroyed the other collider, and the trigger call
                // needs a live reference.
                if (!o) break;
                engine.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*o); });
            } else {
                engine.Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(e.collision); });
            }
        }
    }
    for (std::size_t i = 0; i < _eventCount; ++i) {
        _events[i].self.Reset();
        _events[i].other.Reset();
        _events[i].collision.collider.Reset();
        _events[i].collision.object.Reset();
        _events[i].collision.rigidbody.Reset();
    }
    _recipients.clear();
    _eventCount = 0;
}

}  // namespace engine
