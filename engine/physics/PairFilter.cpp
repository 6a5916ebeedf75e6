/*
 * Decides which colliders may meet and applies that at two levels of Bullet. The broadphase
 * callback lets two objects through if at least one pair of their colliders is allowed; the
 * wrapped creation functions then refuse single child shapes within such a pair. Both rest on
 * Allowed, which combines ownership, body kind, joints, layers and ignored pairs. The ignored and
 * joined lists are kept sorted for binary search.
 */
#include "engine/physics/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool IsDynamic(const BodyState* b) {
    return b && !b->rb->IsKinematic();
}

// The colliders a Bullet object stands for: a body's solid children, or one collider.
void Members(const btCollisionObject* o, ColliderState* const*& list, std::size_t& n,
             ColliderState*& single) {
    // The tag tells which type the user pointer has. For a lone collider, list points at the
    // caller's single, so that variable must live as long as list is used.
    if (o->getUserIndex() == BODY_TAG) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        list = b->solids.data();
        n = b->solids.size();
    } else {
        single = static_cast<ColliderState*>(o->getUserPointer());
        list = &single;
        n = single ? 1 : 0;
    }
}

}  // namespace

// Wraps Bullet's algorithm for a pair of shapes; a refused pair of child shapes gets an empty one.
struct PairFilter::FilteringCreateFunc : btCollisionAlgorithmCreateFunc {
    const PairFilter* filter = nullptr;
    btCollisionAlgorithmCreateFunc* inner = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        auto* ca = static_cast<ColliderState*>(a->getCollisionShape()->getUserPointer());
        auto* cb = static_cast<ColliderState*>(b->getCollisionShape()->getUserPointer());
        if (ca && cb && !filter->Allowed(*ca, *cb)) {
            // The empty algorithm produces no contacts. Its memory comes from the dispatcher
            // because Bullet hands algorithms back there when it frees them. Bullet keeps the
            // algorithm with the pair, so a later rule change takes effect only once the pair is
            // made anew.
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btEmptyAlgorithm));
            return new (mem) btEmptyAlgorithm(ci);
        }
        return inner->CreateCollisionAlgorithm(ci, a, b);
    }
};

PairFilter::PairFilter(const std::array<std::uint32_t, 32>& layerMatrix) : _layerMatrix(layerMatrix) {}

PairFilter::~PairFilter() = default;

void PairFilter::Install(btOverlappingPairCache& pairs, btCollisionDispatcher& dispatcher,
                         btCollisionConfiguration& config) {
    pairs.setOverlapFilterCallback(this);
    const int types[] = {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};
    for (int a : types)
        for (int b : types) {
            auto f = std::make_unique<FilteringCreateFunc>();
            f->filter = this;
            // The inner function comes from the configuration, not the dispatcher, so a wrapper
            // does not end up wrapping another. The dispatcher stores raw pointers, and
            // _createFuncs keeps their targets alive.
            f->inner = config.getCollisionAlgorithmCreateFunc(a, b);
            dispatcher.registerCollisionCreateFunc(a, b, f.get());
            _createFuncs.push_back(std::move(f));
        }
}

bool PairFilter::Allowed(const ColliderState& a, const ColliderState& b) const {
    if (&a == &b) return false;
    if (a.owner && a.owner == b.owner) return false;
    if (a.trigger || b.trigger) {
        // A trigger needs a body on at least one side, and a kinematic one will do. This branch
        // bypasses the joint test, so jointed bodies can still set off each other's triggers.
        if (!a.owner && !b.owner) return false;
    } else if (!IsDynamic(a.owner) && !IsDynamic(b.owner)) {
        return false;
    } else if (a.owner && b.owner && !_joined.empty() &&
               std::binary_search(_joined.begin(), _joined.end(), MakeKey(a.owner->id, b.owner->id))) {
        return false;
    }
    if (a.layer < 0 || a.layer > 31 || b.layer < 0 || b.layer > 31) return false;
    // Reads bit b.layer of row a.layer: layers 3 and 5 test bit 5 of row 3. The answer is the same
    // in either order only if the matrix is symmetric.
    if (!((_layerMatrix[a.layer] >> b.layer) & 1u)) return false;
    return !IsIgnored(MakeKey(a.id, b.id));
}

bool PairFilter::ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    ColliderState* const* la;
    ColliderState* const* lb;
    std::size_t na, nb;
    ColliderState* sa;
    ColliderState* sb;
    Members(a, la, na, sa);
    Members(b, lb, nb, sb);
    // A body with no solid colliders gives an empty list and so never interacts here.
    for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = 0; j < nb; ++j)
            if (Allowed(*la[i], *lb[j])) return true;
    return false;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return ObjectsMayInteract(a, b);
}

bool PairFilter::IsIgnored(const PairKey& key) const {
    return std::binary_search(_ignored.begin(), _ignored.end(), key);
}

bool PairFilter::SetIgnored(const PairKey& key, bool ignore) {
    auto it = std::lower_bound(_ignored.begin(), _ignored.end(), key);
    bool present = it != _ignored.end() && *it == key;
    // False means nothing changed, so the list holds a key at most once.
    if (ignore == present) return false;
    if (ignore)
        _ignored.insert(it, key);
    else
        _ignored.erase(it);
    return true;
}

void PairFilter::SetJoined(const PairKey& bodies, bool joined) {
    auto it = std::lower_bound(_joined.begin(), _joined.end(), bodies);
    // Unlike the ignored list, this one takes duplicates: two joints between the same bodies add
    // two entries, and removing one joint leaves the other still keeping them apart.
    if (joined)
        _joined.insert(it, bodies);
    else if (it != _joined.end() && *it == bodies)
        _joined.erase(it);
}

}  // namespace engine
