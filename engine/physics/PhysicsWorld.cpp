/*
 * Keeps a Bullet dynamics world in step with the scene. Components register and get records; a
 * changed collider is marked dirty and later taken out and placed anew, which for a solid one
 * rebuilds its body. A fixed step binds joints, places dirty colliders, pushes moved transforms
 * in, applies pending pushes and moves, simulates, sweeps, writes poses back and then reports
 * contacts. Stamps of the transform chain and the last synced poses tell moves made by code from
 * those physics wrote, so the latter are not pushed in again. Raycasts flush and push first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BodySweeper.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactReporter.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointLinks.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// A dynamic body that MovePosition drives this step.
bool Driven(const ColliderState& c) {
    // PreStep sets `moving` for kinematic bodies too, so they have to be ruled out here. A static
    // collider has no owner at all.
    return c.owner && c.owner->moving && !c.owner->rb->IsKinematic();
}

// Contact materials: each side's collider decides, and the two are averaged. A dynamic body that
// MovePosition drives into something bounces off it fully: the pair really separates, so the next
// push back in is a new contact (a homing ball hits its target again each time). Bullet calls this
// for every point it finds, every step, before the solver reads the materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    // Place puts this pointer on the shape, not the object. For a compound the wrapper holds the
    // child being tested, so the collider that was touched is found rather than the whole body.
    // Without a pointer Bullet's own combined values stay.
    auto* ca = static_cast<ColliderState*>(a->getCollisionShape()->getUserPointer());
    auto* cb = static_cast<ColliderState*>(b->getCollisionShape()->getUserPointer());
    if (!ca || !cb) return false;
    // Friction 0.6 against 0.2 gives 0.4.
    cp.m_combinedFriction = 0.5f * (ca->col->Friction() + cb->col->Friction());
    cp.m_combinedRestitution =
        Driven(*ca) || Driven(*cb) ? 1.0f : 0.5f * (ca->col->Bounciness() + cb->col->Bounciness());
    return true;
}
}  // namespace

// Members are made from top to bottom and destroyed in reverse, so each may hold references to
// those above it: the world to its dispatcher, broadphase, solver and configuration, and the
// builder, sweeper and joints to the world. Moving one up or down can leave such a reference
// dangling.
struct PhysicsWorld::Impl {
    PhysicsWorld& self;
    PairFilter filter;  // first in, last out: Bullet calls it until the world is gone
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    BodyBuilder builder{world};
    BodySweeper sweeper{world, filter};
    ContactReporter contacts;

    std::vector<std::unique_ptr<BodyState>> bodies;         // by id
    std::vector<std::unique_ptr<ColliderState>> colliders;  // by id
    // Colliders waiting for Flush, each queued once because MarkDirty checks the flag. These are
    // raw pointers, so a record has to be erased from here before it is freed.
    std::vector<ColliderState*> dirty;
    std::vector<ColliderState*> awakeStatics;
    std::vector<BodyState*> written;  // nested dynamic bodies written back in this step
    // Last: its constraints leave the world before the bodies they tie go.
    JointLinks joints{world, filter};

    // The filter keeps a reference to the owner's layer matrix and so reads later changes without
    // being told. Pairs it has already judged are another matter: those need their colliders
    // marked dirty.
    explicit Impl(PhysicsWorld& owner) : self(owner), filter(owner._layerMatrix) {
        filter.Install(*broadphase.getOverlappingPairCache(), dispatcher, config);
        world.setGravity(ToBt(owner._gravity));
        // Bounds of what rests stay as they are; what code moves is updated where it is moved.
        world.setForceUpdateAllAabbs(false);
        // This hook is a Bullet global, shared by every world in the process. CombineMaterials
        // takes all it needs from its arguments, so several worlds can use it together.
        gContactAddedCallback = CombineMaterials;
    }

    ~Impl() {
        // Runs while the world member is still alive. A body's solid colliders have no object of
        // their own and leave with the body in the second loop.
        for (auto& c : colliders)
            if (c->object && c->placed) world.removeCollisionObject(c->object.get());
        for (auto& b : bodies)
            if (b->body) world.removeRigidBody(b->body.get());
    }

    // ---------------------------------------------------------------- lookup

    template <class S>
    static auto FindById(std::vector<std::unique_ptr<S>>& list, std::uint64_t id) {
        // Gives the first entry whose id is not below the one asked for, which is the match, the
        // place to insert, or end(). With ids 2, 5 and 9, asking for 6 yields the entry 9, so a
        // caller that wants a match must compare what it gets.
        return std::lower_bound(list.begin(), list.end(), id,
                                [](const std::unique_ptr<S>& s, std::uint64_t v) { return s->id < v; });
    }

    // The nearest body wins, starting at the collider's own object. A Rigidbody that is not
    // registered is passed over, and the search goes on to the next one up.
    BodyState* ResolveOwner(const Collider& c) const {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
            Rigidbody* rb = t->GetSceneObject().GetComponent<Rigidbody>();
            if (rb && rb->_state) return rb->_state;
        }
        return nullptr;
    }

    // Just queues the collider; until the next Flush it stays in the simulation as it was last
    // placed.
    void MarkDirty(ColliderState& c) {
        if (c.dirty) return;
        c.dirty = true;
        dirty.push_back(&c);
    }

    // ---------------------------------------------------------------- placement

    static btTransform ColliderWorldPose(const Collider& c) {
        // A btTransform holds no scale, so the collider's scale goes into its shape instead,
        // through MakeShape.
        const Transform& t = c.GetTransform();
        return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(c.Center())));
    }

    // Takes a collider out of wherever it is in the simulation.
    void Unplace(ColliderState& c) {
        if (!c.placed) return;
        c.placed = false;
        if (c.awake) {
            // RestStatics goes through each entry's object, and this one is about to lose its own.
            std::erase(awakeStatics, &c);
            c.awake = false;
        }
        if (c.object) {
            // Bullet holds a raw pointer to the object, so it leaves the world before it is freed.
            world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
        if (c.owner) {
            BodyState* b = c.owner;
            std::erase(b->members, &c);
            bool wasSolid = std::find(b->solids.begin(), b->solids.end(), &c) != b->solids.end();
            if (wasSolid) {
                std::erase(b->solids, &c);
                // The body may still be using this collider's shape, so c.shape is left alive
                // here; it is replaced in Place or freed with the record, after the body has been
                // rebuilt without it.
                RebuildBody(*b);
            }
        }
        c.owner = nullptr;
    }

    // Reads everything afresh from the component and the scene, so a change of layer, scale,
    // parent or trigger flag needs no more than MarkDirty. The collider must have been taken out
    // first. It ends up in one of two forms: a solid with an owner becomes part of its body's
    // shape, while a trigger or a collider without a body gets an object of its own.
    void Place(ColliderState& c) {
        Collider& col = *c.col;
        c.owner = ResolveOwner(col);
        c.trigger = col.IsTrigger();
        c.layer = col.GetSceneObject().Layer();
        c.scale = AbsScale(col.GetTransform());
        c.stamp = ChainStamp(col.GetTransform());
        c.shape = BodyBuilder::MakeShape(col, c.scale);
        c.shape->setUserPointer(&c);
        btTransform world = ColliderWorldPose(col);
        if (c.owner) {
            c.owner->members.push_back(&c);
            // The pose seen from the owner's object: with the object at (10, 0, 0), unrotated, and
            // the collider at (12, 0, 0), local is (2, 0, 0).
            c.local = WorldPose(c.owner->rb->GetTransform()).inverse() * world;
        }
        c.placed = true;
        if (c.owner && !c.trigger) {
            auto& s = c.owner->solids;
            // Kept sorted by id because a collider's index in solids has to equal its child index
            // in the compound; ColliderOfObject and the child update in PushTransforms both count
            // on that.
            s.insert(std::lower_bound(s.begin(), s.end(), &c,
                                      [](ColliderState* a, ColliderState* b) { return a->id < b->id; }),
                     &c);
            RebuildBody(*c.owner);
            return;
        }
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(world);
        c.object->setInterpolationWorldTransform(world);
        // A collider that still has an owner here is a trigger; it is kinematic because it travels
        // with its body. Bullet calls CombineMaterials just for contacts where one side carries
        // the custom material flag.
        int flags = (c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setUserPointer(&c);
        c.object->setUserIndex(COLLIDER_TAG);
        // `this->` is needed because the local pose above hides the member of the same name.
        this->world.addCollisionObject(c.object.get());
        if (!c.owner) Wake(c);
    }

    // A static collider rests between the steps in which it is placed or moved, so that Bullet
    // neither recomputes its bounds nor tests it against resting bodies every step; in those
    // steps it is awake, so that whatever it now overlaps is found.
    void Wake(ColliderState& c) {
        c.object->forceActivationState(ACTIVE_TAG);
        if (c.awake) return;
        c.awake = true;
        awakeStatics.push_back(&c);
    }

    void RestStatics() {
        for (ColliderState* c : awakeStatics) {
            c->object->forceActivationState(ISLAND_SLEEPING);
            c->awake = false;
        }
        awakeStatics.clear();
    }

    void RebuildBody(BodyState& b) {
        // Constraints are expressed in the body's own frame, which a different set of solids can
        // shift, so the joints are told after each rebuild.
        builder.Rebuild(b, b.rb->_velocity, b.rb->_angularVelocity);
        joints.BodyChanged(b);
    }

    // ---------------------------------------------------------------- joints

    void Refilter(BodyState* b) {
        // Null stands for a side of a joint that has no body. Placing the colliders anew is what
        // makes the broadphase find their pairs, and ask the filter, once more.
        if (!b) return;
        for (ColliderState* c : b->members)
            MarkDirty(*c);
    }

    // Binds changed joints to their bodies and builds their constraints; a joint whose pair of
    // bodies kept apart changed has the bodies' colliders placed anew, so that pairs found
    // before are judged again (which rebuilds the bodies and so the joint once more).
    void RefreshJoints() {
        if (!joints.HasDirty()) return;
        for (JointState* s : joints.TakeDirty()) {
            Rigidbody* own = s->joint->GetComponent<Rigidbody>();
            Rigidbody* connected = s->joint->ConnectedBody().Get();
            // Read before Bind gets the record: the bodies the joint lets go of need judging again
            // as much as those it now ties.
            BodyState* oldOwn = s->own;
            BodyState* oldConnected = s->connected;
            BodyState* o = own ? own->_state : nullptr;
            BodyState* c = connected ? connected->_state : nullptr;
            if (joints.Bind(*s, o, c)) {
                Refilter(oldOwn);
                Refilter(oldConnected);
                Refilter(o);
                Refilter(c);
            }
            joints.Build(*s);
        }
    }

    // ---------------------------------------------------------------- sync

    void Flush() {
        if (dirty.empty()) return;
        // Placing can mark more colliders; loop until settled, in id order for determinism.
        for (int pass = 0; pass < 8 && !dirty.empty(); ++pass) {
            // Moved out so that colliders marked while this batch is placed go into a fresh list
            // rather than the one being walked. If eight passes do not settle it, the rest waits
            // for the next Flush.
            auto batch = std::move(dirty);
            dirty.clear();
            std::sort(batch.begin(), batch.end(),
                      [](ColliderState* a, ColliderState* b) { return a->id < b->id; });
            for (ColliderState* c : batch) {
                // Cleared before the work, so that a change made while the collider is being
                // placed can queue it again.
                c->dirty = false;
                Unplace(*c);
                Place(*c);
            }
        }
    }

    // Puts the colliders of a body that stand alone (its triggers) where the body's object is.
    void MoveMembers(BodyState& b, const btTransform& objectPose) {
        for (ColliderState* c : b.members)
            if (c->object) {
                c->object->setWorldTransform(objectPose * c->local);
                // The step does not refresh the bounds of resting objects, as
                // setForceUpdateAllAabbs is off, so whatever is moved by hand must have its bounds
                // updated here.
                world.updateSingleAabb(c->object.get());
            }
    }

    void PushTransforms() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            const Transform& t = b.rb->GetTransform();
            std::uint64_t s = ChainStamp(t);
            // Skips bodies whose transform chain nobody touched since the last push or write-back.
            // WriteBack records the stamp after its own change, so that change does not count as a
            // move.
            if (s == b.stamp) continue;
            b.stamp = s;
            // From the object's frame to the body's: an unrotated object at x = 5 with its centre
            // of mass 1 along x puts the body at x = 6. WriteBack undoes this with the inverse.
            btTransform pose = WorldPose(t) * b.com;
            // A stamp can change with no real movement, for instance when a parent is set to the
            // pose it had. Leaving here keeps such a body asleep.
            if (SamePose(pose, b.synced)) continue;
            b.body->setWorldTransform(pose);
            // Bullet works out a kinematic body's velocity from the gap between its interpolation
            // pose and its world pose, so the old interpolation pose is left in place and the body
            // pushes what it meets. A dynamic body just jumps, keeping the velocity it had.
            if (!b.rb->_kinematic) b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            world.updateSingleAabb(b.body.get());
            b.synced = pose;
            // The body's triggers go along; their poses relative to the body are unchanged, so the
            // pass over colliders below would not move them.
            MoveMembers(b, WorldPose(t));
        }
        for (auto& cp : colliders) {
            ColliderState& c = *cp;
            // A dirty collider is placed from scratch by the Flush at the end, which reads its
            // transform again anyway.
            if (!c.placed || c.dirty) continue;
            const Transform& t = c.col->GetTransform();
            std::uint64_t s = ChainStamp(t);
            if (s == c.stamp) continue;
            c.stamp = s;
            Vec3 scale = AbsScale(t);
            bool scaleChanged = std::abs(scale.x - c.scale.x) > POSE_EPSILON ||
                                std::abs(scale.y - c.scale.y) > POSE_EPSILON ||
                                std::abs(scale.z - c.scale.z) > POSE_EPSILON;
            // The shape was built for one scale, and layer and owner were taken down when the
            // collider was placed, so a change to any of them needs a new placement rather than a
            // move.
            if (scaleChanged || c.col->GetSceneObject().Layer() != c.layer ||
                ResolveOwner(*c.col) != c.owner) {
                MarkDirty(c);
                continue;
            }
            if (c.owner && &t == &c.owner->rb->GetTransform()) continue;  // it moves with its body
            btTransform world = ColliderWorldPose(*c.col);
            if (c.owner) {
                // Relative to where the body's object stands, taken from the transforms, never from
                // the body's own frame: that frame is made from this pose, and feeding it back in
                // would grow each step's rounding until the pose is lost.
                btTransform objectPose = WorldPose(c.owner->rb->GetTransform());
                btTransform local = objectPose.inverse() * world;
                if (SamePose(local, c.local)) continue;
                c.local = local;
                if (c.object) {
                    c.object->setWorldTransform(objectPose * local);
                    this->world.updateSingleAabb(c.object.get());
                } else if (c.owner->shape) {
                    auto& s2 = c.owner->solids;
                    int index = static_cast<int>(std::find(s2.begin(), s2.end(), &c) - s2.begin());
                    // A body with a solid and a shape of its own has a compound, so the cast
                    // holds. Children sit in the body's frame, so the centre of mass is taken off:
                    // with com at x = 1 and local at x = 3, the child goes to x = 2. The last
                    // argument has the compound recompute its own bounds, which the next call
                    // reads.
                    static_cast<btCompoundShape*>(c.owner->shape.get())
                        ->updateChildTransform(index, c.owner->com.inverse() * local, true);
                    this->world.updateSingleAabb(c.owner->body.get());
                } else {
                    // The body is this collider's shape: its frame moves with the collider.
                    BodyState& b = *c.owner;
                    b.com = local;
                    joints.BodyChanged(b);
                    b.synced = objectPose * local;
                    b.body->setWorldTransform(b.synced);
                    if (!b.rb->_kinematic) b.body->setInterpolationWorldTransform(b.synced);
                    b.body->activate(true);
                    this->world.updateSingleAabb(b.body.get());
                }
            } else {
                c.object->setWorldTransform(world);
                this->world.updateSingleAabb(c.object.get());
                Wake(c);
            }
        }
        // Places the colliders marked in the loop above now, so that the step or ray that follows
        // already meets them in their new form.
        Flush();
    }

    // Where the body's frame is once its object's origin is at `position`, turned as it is now.
    static btTransform MoveTarget(const BodyState& b, const Vec3& position) {
        // Takes the centre of mass off to get the object's pose, swaps the origin, then puts it
        // back on. For an unrotated object sent to x = 10 with com at x = 1, the body's target is
        // x = 11.
        btTransform objectPose = b.body->getWorldTransform() * b.com.inverse();
        return btTransform(objectPose.getRotation(), ToBt(position)) * b.com;
    }

    void PreStep(float dt) {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            Rigidbody& rb = *b.rb;
            btRigidBody& body = *b.body;
            b.moving = false;
            if (rb._kinematic) {
                if (rb._hasMove) {
                    // The body travels there during the step, so it pushes what lies on the way.
                    body.setWorldTransform(MoveTarget(b, rb._moveTarget));
                    b.moving = true;
                }
            } else {
                bool pushed = rb._pendingAcceleration != Vec3{} || rb._pendingForce != Vec3{} ||
                              rb._pendingAngularAcceleration != Vec3{} || rb._pendingTorque != Vec3{};
                if (pushed) {
                    // Acceleration counts whatever the mass, force is divided by it: a force of 10
                    // on a mass of 2 with dt 0.02 adds 10 * 0.5 * 0.02 = 0.1. The linear factor
                    // then scales the change on each axis.
                    btVector3 dv =
                        (ToBt(rb._pendingAcceleration) + ToBt(rb._pendingForce) * body.getInvMass()) * dt;
                    body.setLinearVelocity(body.getLinearVelocity() + dv * body.getLinearFactor());
                    btVector3 dw = (ToBt(rb._pendingAngularAcceleration) +
                                    body.getInvInertiaTensorWorld() * ToBt(rb._pendingTorque)) *
                                   dt;
                    body.setAngularVelocity(ClampAngular(
                        body.getAngularVelocity() + dw * body.getAngularFactor(), rb._maxAngularVelocity));
                    body.activate(true);
                }
                // Taken with the pending pushes already in and before the solver alters it.
                b.preStepVelocity = body.getLinearVelocity();
                b.stepStart = body.getWorldTransform();
                if (rb._hasMove) {
                    b.savedVelocity = body.getLinearVelocity();
                    // The velocity that covers the distance in exactly one step: 1 unit with dt
                    // 0.02 needs 50. Gravity is switched off below, since it would add to this and
                    // carry the body past the target; PostStep restores both.
                    btVector3 v =
                        (MoveTarget(b, rb._moveTarget).getOrigin() - body.getWorldTransform().getOrigin()) /
                        dt;
                    body.setLinearVelocity(v * body.getLinearFactor());
                    body.setGravity(btVector3(0, 0, 0));
                    body.activate(true);
                    b.moving = true;
                    b.preStepVelocity = body.getLinearVelocity();  // what it meets things with
                }
            }
            // Requests last for one step. Pushes on a kinematic body are dropped here without
            // having had an effect.
            rb._hasMove = false;
            rb._pendingAcceleration = rb._pendingForce = rb._pendingAngularAcceleration = rb._pendingTorque =
                Vec3{};
        }
    }

    void PostStep() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            Rigidbody& rb = *b.rb;
            btRigidBody& body = *b.body;
            if (!rb._kinematic) {
                if (b.moving) {
                    // The velocity set in PreStep was just the means of reaching the target.
                    // Putting the old one back means that neither the move nor what the solver did
                    // to it during the step lingers.
                    body.setLinearVelocity(b.savedVelocity);
                    body.setGravity(rb._useGravity ? world.getGravity() : btVector3(0, 0, 0));
                }
                btVector3 w = body.getAngularVelocity();
                // Shortens the whole vector and so keeps the axis: a spin of (0, 20, 0) under a
                // limit of 7 becomes (0, 7, 0). A negative limit means none.
                btVector3 clamped = ClampAngular(w, rb._maxAngularVelocity);
                if (clamped != w) body.setAngularVelocity(clamped);
            }
            const btTransform& now = body.getWorldTransform();
            // A body at rest is not written, so its transform's version does not change and
            // nothing below it looks moved. Kinematic bodies sent by MovePosition do pass, which
            // is how their transforms follow.
            if (SamePose(now, b.synced)) continue;
            b.synced = now;
            WriteBack(b);
            if (!rb._kinematic && rb.GetTransform().Parent()) written.push_back(&b);
        }
        // A dynamic body nested under another one that was written after it (a ragdoll's arm
        // under its chest) was carried along by that write: put it back where physics has it.
        // Bodies made before their children are written first, so this seldom finds anything.
        for (int pass = 0; pass < 8 && !written.empty(); ++pass) {
            // WriteBack recorded each stamp, so one that differs means an ancestor was written
            // since. Putting a body back can in turn carry bodies nested below it, hence further
            // passes until one finds nothing.
            bool moved = false;
            for (BodyState* b : written)
                if (ChainStamp(b->rb->GetTransform()) != b->stamp) {
                    WriteBack(*b);
                    moved = true;
                }
            if (!moved) break;
        }
        written.clear();
    }

    // Puts the body's object (and its triggers) where the simulation has the body.
    void WriteBack(BodyState& b) {
        Transform& t = b.rb->GetTransform();
        btTransform objectPose = b.synced * b.com.inverse();
        t.SetPositionAndRotation(FromBt(objectPose.getOrigin()),
                                 FromBt(objectPose.getRotation()).Normalized());
        // Stamps are taken after the write, for the body and its colliders alike. Taken earlier,
        // they would make the next PushTransforms treat this write as a move made by code.
        b.stamp = ChainStamp(t);
        for (ColliderState* c : b.members)
            c->stamp = ChainStamp(c->col->GetTransform());
        MoveMembers(b, objectPose);
    }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    RegisterPhysicsTypes();  // also keeps the registrations linked into every program with physics
    _layerMatrix.fill(0xffffffffu);
    _impl = std::make_unique<Impl>(*this);
    // Comes after _impl is made, because applying settings reaches the colliders and Bullet's
    // gravity through it.
    LoadAuthoredSettings();
}

void PhysicsWorld::LoadAuthoredSettings() {
    AssetDatabase& db = _engine.GetSystem<AssetDatabase>();
    const std::string name(PhysicsSettings::RESOURCE_NAME);
    // The settings asset is optional: without one (tests, tools) every layer collides, and that
    // is not worth a warning.
    std::error_code ec;
    // The error_code overload returns false for a path that cannot be examined, where the other
    // one would throw.
    if (!std::filesystem::is_regular_file(db.Root() + "/resources/" + name + ".json", ec)) return;
    auto any = db.LoadResource(name);  // a faulty file is reported by the loader
    if (!any) return;
    // A resource of another type is reported and the defaults stay in force.
    if (auto settings = std::dynamic_pointer_cast<const PhysicsSettings>(any))
        ApplySettings(*settings);
    else
        db.Fault(db.Root() + "/resources/" + name + ".json: /type: expected a PhysicsSettings resource");
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    _layerMatrix = settings.LayerMatrix();
    for (auto& c : _impl->colliders)
        if (c->placed) _impl->MarkDirty(*c);
    SetGravity(settings.Gravity());
}

// This body runs before _impl is destroyed, so the records still lead to their components.
PhysicsWorld::~PhysicsWorld() {
    // Components that are still registered (an engine torn down oddly) must not point at us.
    for (JointState* j : _impl->joints.All())
        j->joint->_state = nullptr, j->joint->_world = nullptr;
    for (auto& c : _impl->colliders)
        c->col->_state = nullptr, c->col->_world = nullptr;
    for (auto& b : _impl->bodies)
        b->rb->_state = nullptr, b->rb->_world = nullptr;
}

void PhysicsWorld::OnFixedStep(float dt) {
    Impl& im = *_impl;
    // Goes before Flush because binding a joint can mark colliders dirty.
    im.RefreshJoints();
    im.Flush();
    im.PushTransforms();
    // PushTransforms can rebuild bodies or shift their frames, and both are reported to the
    // joints, so those are brought up to date again before the solver runs.
    im.RefreshJoints();
    im.PreStep(dt);
    // With no substeps allowed Bullet takes a single step of exactly dt and carries no time over,
    // so PreStep and PostStep bracket one step each.
    im.world.stepSimulation(dt, 0, dt);
    // Waits until the step is done, as the colliders had to be awake in it for their overlaps to
    // be found.
    im.RestStatics();
    // Comes before PostStep, which copies body poses to the transforms; a pose corrected after
    // that would reach them a step late.
    im.sweeper.Sweep(im.bodies);
    im.PostStep();
    im.contacts.Collect(im.dispatcher, im.filter);
    // The transforms hold the new poses by now, so code that runs from here sees the scene as the
    // step left it.
    im.contacts.Dispatch(_engine);
}

// Brings poses and colliders up to date without stepping. Joints wait for the next fixed step, as
// a ray does not meet them.
void PhysicsWorld::SyncTransforms() {
    _impl->Flush();
    _impl->PushTransforms();
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}
int PhysicsWorld::HoldingJointCount() const {
    int n = 0;
    for (JointState* j : _impl->joints.All())
        n += j->constraint ? 1 : 0;
    return n;
}

// Counts placed colliders, so one added since the last Flush is not in the number yet.
int PhysicsWorld::ColliderCount() const {
    int n = 0;
    for (auto& c : _impl->colliders)
        n += c->placed ? 1 : 0;
    return n;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // Bullet's world hands a new gravity just to bodies that are active, so sleeping ones are
    // given it here, and woken to feel it.
    for (auto& b : _impl->bodies)
        if (b->rb->_useGravity) {
            b->body->setGravity(ToBt(gravity));
            b->body->activate(true);
        }
}

// ---------------------------------------------------------------- layers and ignoring

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("SetLayerCollision: layers must be 0..31");
        return;
    }
    // The matrix is symmetric, so row a alone shows whether the call changed anything.
    std::uint32_t before = _layerMatrix[a];
    if (collide) {
        // For layers 3 and 5 this sets bit 5 in row 3 and the next line bit 3 in row 5, so either
        // row answers for the pair.
        _layerMatrix[a] |= 1u << b;
        _layerMatrix[b] |= 1u << a;
    } else {
        _layerMatrix[a] &= ~(1u << b);
        _layerMatrix[b] &= ~(1u << a);
    }
    if (before == _layerMatrix[a]) return;
    // Pairs already found by the broadphase keep their filtering result; start them afresh.
    for (auto& c : _impl->colliders)
        if (c->placed && (c->layer == a || c->layer == b)) _impl->MarkDirty(*c);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_layerMatrix[a] >> b) & 1u;
}

// Goes back to every layer colliding, not to the authored settings.
void PhysicsWorld::ResetLayerCollision() {
    _layerMatrix.fill(0xffffffffu);
    for (auto& c : _impl->colliders)
        if (c->placed) _impl->MarkDirty(*c);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // The key is the same whichever collider comes first, and it is made of instance ids, so a
    // pair can be ignored before either collider is registered.
    PairKey key = MakeKey(a.InstanceId(), b.InstanceId());
    // An unchanged pair stops here, which spares both colliders a needless new placement.
    if (!_impl->filter.SetIgnored(key, ignore)) return;
    if (a._state && a._state->placed) _impl->MarkDirty(*a._state);
    if (b._state && b._state->placed) _impl->MarkDirty(*b._state);
    if (ignore) _impl->contacts.ForgetPair(key);
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    return _impl->filter.IsIgnored(MakeKey(a.InstanceId(), b.InstanceId()));
}

// ---------------------------------------------------------------- raycasts

namespace {
struct NearestRay : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    ColliderState* hit = nullptr;
    btVector3 normal{0, 0, 0};

    // Layers belong to single colliders, and the solids of one body may be on different ones, so
    // each object passes here and the layer is tested per hit.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet reports the child's index in this field. With no shape info, -1
        // makes ColliderOfObject fall back on the body's one solid collider.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = ColliderOfObject(r.m_collisionObject, index);
        // Handing back the fraction unchanged tells Bullet to go on as if nothing was hit, so a
        // collider on a masked layer does not hide what lies behind it.
        if (!c || !((mask >> c->layer) & 1u) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    SyncTransforms();
    Vec3 dir = ray.direction.Normalized();
    // A normalised direction has a squared length of 1, so less than a half means there was none
    // to use. The negated comparison also turns away a NaN distance.
    if (dir.SqrMagnitude() < 0.5f || !(maxDistance > 0.0f)) return false;
    // Bullet needs a finite end point, so an infinite distance reaches 100000 units.
    float length = std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    NearestRay cb;
    cb.mask = layerMask;
    _impl->world.rayTest(from, to, cb);
    // On a miss the caller's hit is left as it was.
    if (!cb.hit) return false;
    hit.collider = cb.hit->col;
    hit.rigidbody = cb.hit->owner ? cb.hit->owner->rb : nullptr;
    // The fraction runs along the traced segment: 0.25 of a length of 40 is a distance of 10.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ray.origin + dir * hit.distance;
    // A hit with no usable normal reports the direction back towards the origin of the ray instead
    // of dividing by zero.
    hit.normal = cb.normal.length2() > 1e-12f ? FromBt(cb.normal.normalized()) : -dir;
    return true;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._state) return;
    auto state = std::make_unique<BodyState>();
    state->rb = &rb;
    state->id = rb.InstanceId();
    BodyState* b = state.get();
    auto& list = _impl->bodies;
    list.insert(Impl::FindById(list, b->id), std::move(state));
    rb._state = b;
    rb._world = this;
    // Builds the Bullet body at once, with no solids yet, because the accessors below go through
    // _state->body without testing it.
    _impl->RebuildBody(*b);
    _impl->joints.BodyAdded(rb);
    // Colliders below may belong to this body from now on.
    for (Collider* c : rb.GetSceneObject().GetComponentsInChildren<Collider>())
        if (c->_state && c->_state->placed) _impl->MarkDirty(*c->_state);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* b = rb._state;
    if (!b) return;
    // Kept on the component, from where RebuildBody hands them to the builder if the body is added
    // again.
    rb._velocity = FromBt(b->body->getLinearVelocity());
    rb._angularVelocity = FromBt(b->body->getAngularVelocity());
    auto members = b->members;
    for (ColliderState* c : members) {
        // Does by hand what Unplace would do, without its rebuild of a body that is about to go.
        // The colliders are queued, and the next Flush finds them another owner or makes them
        // static.
        if (c->object) {
            _impl->world.removeCollisionObject(c->object.get());
            c->object.reset();
        }
        c->placed = false;
        c->owner = nullptr;

        _impl->MarkDirty(*c);
    }
    b->members.clear();
    b->solids.clear();
    // Constraints refer to the Bullet body, so the joints let go before it leaves the world and is
    // freed.
    _impl->joints.BodyRemoved(*b);
    _impl->world.removeRigidBody(b->body.get());
    auto& list = _impl->bodies;
    auto it = Impl::FindById(list, b->id);
    rb._state = nullptr;
    if (it != list.end() && it->get() == b) list.erase(it);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    if (rb._state) _impl->RebuildBody(*rb._state);
}

// Reads through _state unchecked, as do the other body accessors below, so the body must be
// registered.
Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return FromBt(rb._state->body->getLinearVelocity());
}
Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return FromBt(rb._state->body->getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3& v) {
    btRigidBody& body = *rb._state->body;
    // A kinematic body's velocity comes from how it is moved, and Bullet would overwrite one set
    // here.
    if (rb._kinematic) return;
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    body.activate(true);
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const Vec3& w) {
    btRigidBody& body = *rb._state->body;
    if (rb._kinematic) return;
    body.setAngularVelocity(ClampAngular(ToBt(w) * body.getAngularFactor(), rb._maxAngularVelocity));
    body.activate(true);
}

// Takes effect at once rather than waiting for PreStep: an impulse of 6 on a mass of 3 adds 2 to
// the velocity.
void PhysicsWorld::ApplyImpulse(Rigidbody& rb, const Vec3& impulse) {
    btRigidBody& body = *rb._state->body;
    body.setLinearVelocity(body.getLinearVelocity() +
                           ToBt(impulse) * body.getInvMass() * body.getLinearFactor());
    body.activate(true);
}

void PhysicsWorld::ApplyTorqueImpulse(Rigidbody& rb, const Vec3& impulse) {
    btRigidBody& body = *rb._state->body;
    btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(impulse) * body.getAngularFactor();
    body.setAngularVelocity(ClampAngular(body.getAngularVelocity() + dw, rb._maxAngularVelocity));
    body.activate(true);
}

// The object's origin as the simulation has it, with the centre of mass taken off. A transform
// edit that has not been pushed yet does not show.
Vec3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    return FromBt((rb._state->body->getWorldTransform() * rb._state->com.inverse()).getOrigin());
}
Quat PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
    return FromBt((rb._state->body->getWorldTransform() * rb._state->com.inverse()).getRotation());
}
bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    return rb._state->body->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::WakeBody(Rigidbody& rb) {
    rb._state->body->activate(true);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._state) return;
    auto state = std::make_unique<ColliderState>();
    state->col = &c;
    state->id = c.InstanceId();
    // Starts out clean so that MarkDirty below really queues it; a record already flagged is
    // passed over there. The collider enters the simulation at the next Flush.
    state->dirty = false;
    ColliderState* s = state.get();
    auto& list = _impl->colliders;
    list.insert(Impl::FindById(list, s->id), std::move(state));
    c._state = s;
    c._world = this;
    _impl->MarkDirty(*s);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState* s = c._state;
    if (!s) return;
    // Whatever holds the raw pointer lets go before the record is freed: its body and the awake
    // list through Unplace, then the dirty queue.
    _impl->Unplace(*s);
    _impl->contacts.ForgetCollider(s->id);
    std::erase(_impl->dirty, s);
    auto& list = _impl->colliders;
    auto it = Impl::FindById(list, s->id);
    c._state = nullptr;
    if (it != list.end() && it->get() == s) list.erase(it);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // While registered this is the owner found when the collider was last placed, so a change of
    // parent shows after the next sync. Otherwise the hierarchy is searched.
    if (_state) return _state->owner ? _state->owner->rb : nullptr;
    return GetComponentInParent<Rigidbody>();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    // Several changes between two flushes cost a single new placement.
    if (c._state) _impl->MarkDirty(*c._state);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::AddJoint(Joint& j) {
    if (j._state) return;
    j._state = &_impl->joints.Add(j);
    j._world = this;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    JointState* s = j._state;
    if (!s) return;
    // The bodies' colliders are judged again: they may touch from now on.
    _impl->Refilter(s->own);
    // Both sides are read from the record before Remove gets it.
    _impl->Refilter(s->connected);
    _impl->joints.Remove(*s);
    j._state = nullptr;
}

void PhysicsWorld::JointChanged(Joint& j, bool frameChanged) {
    if (j._state) _impl->joints.Changed(*j._state, frameChanged);
}

bool PhysicsWorld::JointHolding(const Joint& j) const {
    // Being registered is not enough: a joint holds once its constraint has been built.
    return j._state && j._state->constraint;
}

}  // namespace engine
