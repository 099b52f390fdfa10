/*
 * Moves rigid bodies, mostly through Bullet, and finds trigger overlaps and ray hits in trees of
 * its own. Static colliders sit in groups, each with a tree in its root's frame; colliders that
 * have a body share one tree in world space. A fixed step syncs moved transforms, steps the
 * bodies, writes their poses back, then detects overlapping pairs, compares them with the last
 * step's and runs the trigger callbacks, in that order. A change to a body takes it apart and
 * keeps its velocities; it is rebuilt at the next sync or when first asked about. Ray casts see
 * poses as of the last sync.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/EngineInternal.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/render/Mesh.h"

namespace engine {

using namespace detail;

namespace {

// The same key whichever way round the ids come: (7, 3) and (3, 7) both give 3 in the high half
// and 7 in the low. Sorting by key therefore sorts by the lower id, then by the higher.
uint64_t PairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a; }

btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// A quaternion and its negative are the same rotation, so the size of the dot product is compared
// with 1, not its sign. The length is squared: 1e-10 stands for 1e-5 units.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// The tolerance grows with the value in a and never falls below 1e-6: at a scale of 100 a
// difference of about 1e-4 still counts as the same.
bool SameScale(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= 1e-6f * (1 + std::fabs(a.x)) &&
           std::fabs(a.y - b.y) <= 1e-6f * (1 + std::fabs(a.y)) && std::fabs(a.z - b.z) <= 1e-6f * (1 + std::fabs(a.z));
}

// Longer casts, infinite ones included, are cut to this so that the distances worked out along the
// ray stay finite.
constexpr float kMaxRayDistance = 1e6f;

const char* CallbackName(TriggerKind k) {
    switch (k) {
        case TriggerKind::Enter:
            return "OnTriggerEnter";
        case TriggerKind::Stay:
            return "OnTriggerStay";
        case TriggerKind::Exit:
            return "OnTriggerExit";
    }
    // Reached only by a value outside the enum; each named kind has returned by now.
    return "OnTrigger";
}

}  // namespace

// ---------------------------------------------------------------- the private side

PhysicsWorld::Impl::Impl() {
    // Each Bullet object keeps plain pointers to the ones handed to it, so the configuration comes
    // before the dispatcher and the world comes last.
    dynConfig = std::make_unique<btDefaultCollisionConfiguration>();
    dynDispatcher = std::make_unique<btCollisionDispatcher>(dynConfig.get());
    dynBroadphase = std::make_unique<DynamicsBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dynDispatcher.get(), dynBroadphase.get(), solver.get(),
                                                         dynConfig.get());
    // Bullet then refreshes the boxes of active objects alone during a step. Code here that moves
    // a solid or teleports a body calls updateSingleAabb itself.
    dynamics->setForceUpdateAllAabbs(false);
    // Group 0 is the world group. It has no root or key, is never erased by Sync, and is what
    // GroupFor falls back on, so it must stay at the front.
    groups.push_back(std::make_unique<StaticGroup>());
    groups.back()->world = true;
}

PhysicsWorld::Impl::~Impl() { Clear(); }

// Returns the world to its state after construction. Colliders go before bodies, because taking
// out a dynamic collider still invalidates its body and so needs the BodyEntry alive.
void PhysicsWorld::Impl::Clear() {
    // The scene's objects are gone by now: their transforms are not touched.
    for (auto& g : groups) {
        // With no key, Leave skips the part that lets go of an emptied group's root, which would
        // reach for its transform.
        g->root = nullptr;
        g->key = nullptr;
    }
    // Leave swaps a carried collider's watch back on its transform; clearing the flag first keeps
    // it from doing so here.
    for (auto& s : slots) s.entry->carried = false;
    for (auto& s : slots) {
        ColliderEntry* e = s.entry;
        RemoveObjects(*e);
        if (e->desc.mesh) e->desc.mesh->Unwatch();
        if (e->owner) {
            // The component forgets its entry, so a later Unregister for it returns at once
            // instead of using a pooled entry.
            e->owner->entry_ = nullptr;
            e->owner->world_ = nullptr;
        }
        entryPool.Give(e);
    }
    slots.clear();
    meshEntries.clear();
    watched.clear();
    moved.clear();
    toSettle.clear();
    // Only the world group is kept, and it is replaced by a fresh one so that its tree and member
    // lists start empty.
    groups.resize(1);
    groups[0] = std::make_unique<StaticGroup>();
    groups[0]->world = true;
    for (auto& b : bodies) {
        DropBody(*b);
        if (b->owner) {
            b->owner->entry_ = nullptr;
            b->owner->world_ = nullptr;
        }
    }
    bodies.clear();
    freeBodies.clear();
    dirtyBodies.clear();
    bodyByObject.clear();
    pairs.clear();
}

// Finds the nearest body at or above the transform, so a body on a child wins over one on its
// parent. Null means the collider is static.
BodyEntry* PhysicsWorld::Impl::ResolveBody(const Transform* t) const {
    if (bodyByObject.empty()) return nullptr;
    for (; t; t = t->parent()) {
        auto it = bodyByObject.find(&t->gameObject());
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

// The position is that of the collider's centre, taken through the full transform with its scale,
// not the transform's own origin.
void PhysicsWorld::Impl::ComputePose(ColliderEntry& e) const {
    e.position = e.transform->TransformPoint(e.owner->center());
    e.rotation = e.transform->rotation();
}

// Works out everything about an entry from its component and its body, then adds it to the world.
// e.body must be set already, and an earlier build must have been undone with RemoveObjects.
void PhysicsWorld::Impl::Build(ColliderEntry& e) {
    e.role = !e.body ? Role::Static : (e.body->kinematic ? Role::Kinematic : Role::Dynamic);
    e.trigger = e.owner->isTrigger();
    // The old mesh is held until the new description is in, so the two can be compared. Watch and
    // Unwatch are called only when the mesh differs, which leaves one watch per entry however
    // often it is rebuilt.
    std::shared_ptr<Mesh> was = std::move(e.desc.mesh);
    e.desc = e.owner->shape();
    if (e.desc.mesh != was) {
        if (was) was->Unwatch();
        if (e.desc.mesh) e.desc.mesh->Watch();
    }
    e.kind = e.desc.kind;
    ComputePose(e);
    // The scale goes into the shape itself, which is why Place has to rebuild when the scale
    // changes and not just move the collider.
    BuildShape(e, e.transform->lossyScale());
    AddObjects(e);
}

void PhysicsWorld::Impl::Rebuild(ColliderEntry& e) {
    RemoveObjects(e);
    Build(e);
}

// Puts a built entry where it can be found: static ones into a group's tree, ones with a body into
// bodyTree and movers. Solid ones also reach Bullet, either as a collision object of their own or
// as part of a dynamic body.
void PhysicsWorld::Impl::AddObjects(ColliderEntry& e) {
    if (!e.shape) return;
    const bool isStatic = e.role == Role::Static;
    if (isStatic) {
        Join(e);
    } else {
        btVector3 lo, hi;
        e.shape->getAabb(PoseOf(e), lo, hi);
        e.leaf = bodyTree.insert(btDbvtVolume::FromMM(lo, hi), &e);
        // The place in movers is kept so that RemoveObjects can take the entry out without a
        // search.
        e.moverIndex = movers.size();
        movers.push_back(&e);
    }
    const btTransform pose = PoseOf(e);
    // Triggers get no Bullet object. Detect finds their overlaps through the trees, and nothing
    // collides with them.
    if (e.trigger) return;
    if (e.role == Role::Dynamic) {
        // The shape becomes part of the body when EnsureBuilt next puts it together; until then
        // the body is out of the simulation.
        InvalidateBody(*e.body);
        return;
    }
    // Solid static and kinematic colliders are what dynamic bodies land on.
    PrepareForBullet(e);
    e.solid = std::make_unique<btCollisionObject>();
    e.solid->setCollisionShape(e.shape.get());
    e.solid->setUserPointer(&e);
    e.solid->setWorldTransform(pose);
    if (isStatic) {
        // Static solids meet everything but other static ones. Bullet wants both sides to accept a
        // pair, so the kinematic mask below also rules out static against kinematic.
        e.solid->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        dynamics->addCollisionObject(e.solid.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Join ran before the solid existed and could not list it, so it is entered among the
        // group's solids here.
        e.solidIndex = static_cast<uint32_t>(e.group->solids.size());
        e.group->solids.push_back(&e);
    } else {
        e.solid->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic solid stays active, so Bullet goes on refreshing its box even though forced
        // updates are off.
        e.solid->forceActivationState(DISABLE_DEACTIVATION);
        dynamics->addCollisionObject(
            e.solid.get(), btBroadphaseProxy::KinematicFilter,
            btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
    }
}

// Undoes AddObjects, skipping whatever was not added. The order matters: the body, the group and
// the Bullet object let go first, and the shape they point at is freed last.
void PhysicsWorld::Impl::RemoveObjects(ColliderEntry& e) {
    // A compound must let go of a shape before the shape goes.
    if (e.role == Role::Dynamic && e.body && !e.trigger) InvalidateBody(*e.body);
    e.childIndex = -1;
    if (e.leaf) {
        bodyTree.remove(e.leaf);
        // The last mover fills the gap and learns its new index. If e is itself the last, it is
        // written over itself and then popped.
        movers[e.moverIndex] = movers.back();
        movers[e.moverIndex]->moverIndex = e.moverIndex;
        movers.pop_back();
        e.moverIndex = SIZE_MAX;
        e.leaf = nullptr;
    }
    // Done while e.solid still exists; Leave also takes the entry off the group's list of solids,
    // which MoveGroup walks without checking for null.
    if (e.group) Leave(e);
    e.query.reset();
    if (e.solid) {
        // The dynamics world holds a plain pointer to the object, so it is taken out before it is
        // destroyed.
        dynamics->removeCollisionObject(e.solid.get());
        e.solid.reset();
    }
    e.shape.reset();
    e.triangles.reset();
}

// Moves a collider to another body, or to none. RemoveObjects runs while e.body is still the old
// one so that body is invalidated; Build then reads the new one to choose the role and invalidates
// that body in turn.
void PhysicsWorld::Impl::Rebind(ColliderEntry& e, BodyEntry* body) {
    RemoveObjects(e);
    if (e.body) std::erase(e.body->colliders, &e);
    e.body = body;
    if (body) body->colliders.push_back(&e);
    Build(e);
}

// Brings an entry to where its transform is now. movedWithBody is true when WriteBody has just
// moved the body and its parts together, so their places within the body cannot have changed.
void PhysicsWorld::Impl::Place(ColliderEntry& e, bool movedWithBody) {
    if (!SameScale(e.transform->lossyScale(), e.scale)) {
        Rebuild(e);
        return;
    }
    ComputePose(e);
    if (e.role == Role::Static && e.shape) {
        if (!e.group) {
            Join(e);  // taken out of its group to join another
        } else {
            // The local pose is taken before the tree hears of the move, since the tree is kept in
            // the group's frame.
            TakeLocalPose(e);
            e.group->tree.Moved(e);
        }
    }
    const btTransform pose = PoseOf(e);
    if (e.leaf) UpdateLeaf(e, pose);
    if (e.solid) {
        e.solid->setWorldTransform(pose);
        // Bullet would otherwise go on pairing the solid by the box of its old place.
        dynamics->updateSingleAabb(e.solid.get());
    }
    if (!movedWithBody && e.role == Role::Dynamic && !e.trigger && e.body && e.body->body && e.childIndex >= 0) {
        // Moved against its body: shift the part within the body.
        BodyEntry& b = *e.body;
        // The part's pose as seen from the body. With the body at x = 10 and the part at 11 this
        // is 1; if both are moved by 10 it is still 1, and nothing needs changing.
        const btTransform local = Pose(b.transform->position(), b.transform->rotation()).inverse() * pose;
        if (!b.compound) {
            // A body with one part has its frame at that part, so a shift changes the offset and
            // the body has to be built again. A compound can move the one child.
            if (!SamePose(local, b.offset)) InvalidateBody(b);
            return;
        }
        if (SamePose(local, b.compound->getChildTransform(e.childIndex))) return;
        // The last argument has Bullet recompute the compound's own bounds to take in the moved
        // child.
        b.compound->updateChildTransform(e.childIndex, local, true);
        b.body->activate(true);
    }
}

void PhysicsWorld::Impl::UpdateLeaf(ColliderEntry& e, const btTransform& pose) {
    btVector3 lo, hi;
    e.shape->getAabb(pose, lo, hi);
    btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    bodyTree.update(e.leaf, box);
}

// Takes a body out of the simulation and marks it to be rebuilt. The velocities are saved for
// EnsureBuilt to restore, so changing a collider or a setting does not stop a moving body.
void PhysicsWorld::Impl::InvalidateBody(BodyEntry& b) {
    b.dirty = true;
    // dirty and queued are separate: a query may rebuild the body and clear dirty while it still
    // stands in dirtyBodies. The flag keeps it from being listed twice, and Sync passes quickly
    // over one already built.
    if (!b.queued) {
        b.queued = true;
        dirtyBodies.push_back(&b);
    }
    if (b.freeIndex >= 0) DropFree(b);
    // A second call finds nothing built and returns here, leaving the velocities saved by the
    // first as they are.
    if (!b.body) return;
    b.savedVelocity = FromBt(b.body->getLinearVelocity());
    b.savedAngular = FromBt(b.body->getAngularVelocity());
    // Taken out of the world before it is destroyed, and the body goes before the compound it uses
    // as its shape.
    dynamics->removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    --dynamicBodies;
}

void PhysicsWorld::Impl::DropBody(BodyEntry& b) {
    InvalidateBody(b);
    // Keeps the body from being built again. It may still be listed in dirtyBodies, which Clear
    // empties afterwards.
    b.dirty = false;
}

// Builds a dirty body from its colliders and settings. Sync calls it for each queued body, and the
// velocity, force and sleep calls use it so that they work between steps too.
void PhysicsWorld::Impl::EnsureBuilt(BodyEntry& b) {
    if (!b.dirty) return;
    b.dirty = false;
    // A kinematic body has no btRigidBody; its solid colliders are collision objects of their own.
    if (b.kinematic || !b.owner) return;
    const Rigidbody& rb = *b.owner;
    const btTransform bodyPose = Pose(b.transform->position(), b.transform->rotation());
    const btTransform toLocal = bodyPose.inverse();
    std::vector<ColliderEntry*> parts;
    for (ColliderEntry* e : b.colliders)
        if (!e->trigger && e->shape && e->role == Role::Dynamic) parts.push_back(e);
    btCollisionShape* shape = nullptr;
    b.offset = btTransform::getIdentity();
    if (parts.size() == 1) {
        // One part: the body is that shape, framed at it. This keeps the
        // centre of mass at the part and lets continuous detection work
        // (Bullet sweeps only convex bodies).
        parts[0]->childIndex = 0;
        // With the object at x = 10 and its part at 12 the offset is +2. Bullet then simulates a
        // body at 12, and WriteBack takes the offset off again to put the transform at 10.
        b.offset = toLocal * Pose(parts[0]->position, parts[0]->rotation);
        shape = parts[0]->shape.get();
    } else if (parts.size() > 1) {
        // The first argument gives the compound a tree over its children, the second makes room
        // for them all at once.
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (ColliderEntry* e : parts) {
            // The index is read before the child is added and so is the place it will have; Place
            // uses it to move the part later.
            e->childIndex = b.compound->getNumChildShapes();
            b.compound->addChildShape(toLocal * Pose(e->position, e->rotation), e->shape.get());
        }
        shape = b.compound.get();
    }
    float mass = rb.mass();
    // Written as a negated test so that NaN is caught along with zero and negative masses.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::WarningOnce("Rigidbody on '" + rb.name() + "' has mass " + std::to_string(mass) + "; 1 is used");
        mass = 1.0f;
    }
    if (parts.empty()) {
        // A body with no solid parts still falls; it just touches nothing.
        MakeFree(b, rb, mass);
        return;
    }
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    // There is no motion state: WriteBack reads the pose from the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose * b.offset;
    info.m_linearDamping = Clamp01(rb.drag());
    info.m_angularDamping = Clamp01(rb.angularDrag());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(nullptr);
    b.body->setLinearVelocity(ToBt(b.savedVelocity));
    b.body->setAngularVelocity(ToBt(b.savedAngular));
    if (!rb.useGravity()) {
        // Without the flag addRigidBody would give the body the world's gravity, as would a later
        // change of gravity, so setting zero alone would not last.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    // Thin bodies could pass through others between two steps, so the sweep is sized by the
    // smallest half extent. A plate with half extents 1, 1 and 0.05 is swept once it moves over
    // 0.025 in a step, with a sphere of radius 0.02. The floor of 1e-3 keeps the threshold above
    // zero, which Bullet takes as off.
    if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        float smallest = std::max(1e-3f, std::min(ext.x(), std::min(ext.y(), ext.z())));
        b.body->setCcdMotionThreshold(smallest * 0.5f);
        b.body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    dynamics->addRigidBody(b.body.get());
    // No pose written by a step stands for this body any more, so Follow will not take a recorded
    // move for its own.
    b.written = false;
    ++dynamicBodies;
}

// Puts a body where its transform was set. The velocity is kept, and a sleeping body wakes. It
// must already be built or free, which Follow checks first.
void PhysicsWorld::Impl::Teleport(BodyEntry& b) {
    if (b.freeIndex >= 0) {
        FreeBody& f = freeBodies[static_cast<size_t>(b.freeIndex)];
        f.position = b.transform->position();
        f.rotation = b.transform->rotation();
        f.sleeping = false;
        f.stillFor = 0.0f;
        b.written = false;
        return;
    }
    // Bullet's body sits at the offset from the object, so the offset is applied here just as when
    // the body was built.
    const btTransform pose = Pose(b.transform->position(), b.transform->rotation()) * b.offset;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    dynamics->updateSingleAabb(b.body.get());
    b.written = false;
}

// Brings the physics side up to date with the scene in a fixed order: orphaned groups, moved
// transforms, placing of colliders, edited meshes, then bodies. Bodies come last because each
// earlier stage may invalidate some.
void PhysicsWorld::Impl::Sync() {
    // A new number makes every entry count as not yet queued, with no flags to reset.
    ++syncCount;
    toSettle.clear();
    for (auto& g : groups) {
        if (g->world || !g->key || g->root) continue;
        // The root is gone while colliders taken from below it were still
        // in the group: they join what they are under now.
        std::vector<ColliderEntry*> left = g->members;
        // Walks a copy, as Leave takes each collider out of g->members. The last one to leave
        // clears the group's key, and the group is then erased below.
        for (ColliderEntry* e : left) {
            Leave(*e);
            Queue(*e, true);
        }
    }
    // Groups emptied since the last sync go now that nothing points at them.
    std::erase_if(groups, [](const std::unique_ptr<StaticGroup>& g) { return !g->world && !g->key; });
    // Only what moved is looked at: the transforms set since the last sync,
    // and what hangs below them. Groups are moved first, so that colliders
    // moved within them take their poses in the groups' new frames.
    EngineInternal::TakeMovedTransforms(*engine, moved);
    for (const MovedTransform& m : moved)
        if (Transform* t = m.transform.get()) Follow(*t, m.reparented);
    moved.clear();
    // Placing starts only when all moves have been followed, so each collider is placed once and
    // against the final frames of the groups.
    for (size_t i = 0; i < toSettle.size(); ++i) Settle(*toSettle[i].first, toSettle[i].second);
    toSettle.clear();
    // Must come before the loop over dirtyBodies, as rebuilding a mesh collider can invalidate its
    // body.
    RebuildEditedMeshes();
    // Building may not queue more (only invalidating does).
    for (BodyEntry* b : dirtyBodies) {
        b->queued = false;
        EnsureBuilt(*b);
    }
    dirtyBodies.clear();
}

namespace {
// Static colliders moved together by one transform that make it worth
// keeping them as a group of their own.
constexpr size_t kGroupMinimum = 32;
}  // namespace

// Walks down from a moved transform and queues the colliders that moved with it. Whole groups are
// moved by their frame instead, and branches with nothing watched are skipped. It uses a stack of
// its own, so deep hierarchies do not recurse.
void PhysicsWorld::Impl::Follow(Transform& root, bool reparented) {
    loose.clear();
    followStack.clear();
    followStack.push_back({&root, nullptr});
    while (!followStack.empty()) {
        FollowItem item = followStack.back();
        followStack.pop_back();
        Transform* t = item.transform;
        // Transforms nobody watches have neither a body nor colliders on them, so the map lookups
        // are spared.
        if (t->watchCount() > 0) {
            if (!bodyByObject.empty()) {
                auto it = bodyByObject.find(&t->gameObject());
                if (it != bodyByObject.end()) {
                    BodyEntry& b = *it->second;
                    // A body is moved where its transform was put, unless
                    // that is where the last step left it.
                    const bool stayed =
                        b.written && t->position() == b.writtenPosition && t->rotation() == b.writtenRotation;
                    if ((b.body || b.freeIndex >= 0) && !stayed) Teleport(b);
                }
            }
            if (auto it = watched.find(t); it != watched.end()) {
                if (StaticGroup* g = it->second.group; g && g->root.get() == t) {
                    // Everything in the group moved with it.
                    item.passed = g;
                    // The group goes into item.passed, which the children inherit, so its members
                    // further down are not queued one by one.
                    MoveGroup(*g);
                    // Under a body now: the group's colliders belong to it.
                    if (reparented && ResolveBody(t))
                        for (ColliderEntry* e : g->members) Queue(*e, true);
                }
                for (ColliderEntry* e = it->second.colliders; e; e = e->nextOnTransform) {
                    // A member of a group already moved keeps its place in that group's frame.
                    // Colliders of other groups are still queued.
                    if (item.passed && e->group == item.passed) continue;
                    Queue(*e, reparented);
                    if (!reparented && e->group && !e->body) loose.push_back(e);
                }
            }
        }
        // Below a group's root, what moved with the group is passed by.
        const bool withCarried = item.passed == nullptr;
        if (t->watchedBelow(withCarried) > static_cast<uint32_t>(t->watchCount(withCarried)))
            for (Transform* c : t->children())
                if (c->watchedBelow(withCarried) > 0) followStack.push_back({c, item.passed});
    }
    // Many static colliders moved by this transform: from now on they move as
    // its group. They are taken into it as they are settled.
    if (loose.size() >= kGroupMinimum && !ResolveBody(&root)) {
        // Example: 40 static colliders under a crate are placed one by one when it first moves.
        // They leave their old group here, Place has them join the new one, and from the next move
        // on MoveGroup shifts a single frame for all of them.
        StaticGroup* g = MakeGroup(root);
        for (ColliderEntry* e : loose)
            if (e->group && e->group != g) Leave(*e);
    }
}

// Lists a collider for placing at most once per sync. If it comes up again the reparented flags
// are combined: a plain move followed by a new parent gives one entry that is settled as
// reparented.
void PhysicsWorld::Impl::Queue(ColliderEntry& e, bool reparented) {
    if (e.placedInSync == syncCount) {
        toSettle[e.settleIndex].second |= reparented;
        return;
    }
    e.placedInSync = syncCount;
    e.settleIndex = toSettle.size();
    toSettle.push_back({&e, reparented});
}

// Places one queued collider. The search up the hierarchy for a body or group is made only after a
// change of parent; a plain move cannot alter the answer.
void PhysicsWorld::Impl::Settle(ColliderEntry& e, bool reparented) {
    if (reparented) {
        // Only a new parent can bring a collider to another body or group.
        if (BodyEntry* body = ResolveBody(e.transform); body != e.body) {
            // Rebind builds the collider anew at its present pose, so there is nothing left to
            // place.
            Rebind(e, body);
            return;
        }
        // Being without a group is what tells Place to call Join, which picks the right one.
        if (e.group && GroupFor(e.transform) != e.group) Leave(e);
    }
    Place(e, false);
}

// Finds the nearest group root at or above the transform, or else the world group. With the world
// group alone there is nothing to look for and the climb is skipped.
StaticGroup* PhysicsWorld::Impl::GroupFor(const Transform* t) const {
    if (groups.size() > 1)
        for (; t; t = t->parent())
            if (t->watchCount() > 0)
                if (auto it = watched.find(t); it != watched.end() && it->second.group) {
                    StaticGroup* g = it->second.group;
                    // The record must belong to a group whose root is this very transform and
                    // still alive.
                    if (g->root.get() == t) return g;
                }
    return groups.front().get();
}

// Makes the transform the root of a group, or returns the group it already has. The new group is
// empty; colliders come into it through Join.
StaticGroup* PhysicsWorld::Impl::MakeGroup(Transform& root) {
    Watched& w = watched[&root];
    if (w.group && w.group->root.get() == &root) return w.group;
    auto g = std::make_unique<StaticGroup>();
    g->root = &root;
    // root turns null when its object is gone. The plain pointer stays as the key under which
    // Leave finds the record in watched, and is not followed.
    g->key = &root;
    g->position = root.position();
    g->rotation = root.rotation();
    g->inverse = Quat::Inverse(g->rotation);
    g->scale = root.lossyScale();
    g->stamp = 1;
    // Has Follow stop at the root when it moves; Leave gives this watch back when the group
    // empties.
    root.Watch();
    w.group = g.get();
    groups.push_back(std::move(g));
    return w.group;
}

// Takes a group to its root's new pose. Local poses and the tree stay as they are, so the cost
// depends on the solids in the group and not on all its members.
void PhysicsWorld::Impl::MoveGroup(StaticGroup& g) {
    const Transform& root = *g.root;
    const Vec3 p = root.position();
    const Quat r = root.rotation();
    const Vec3 s = root.lossyScale();
    // A group's frame holds only position and rotation, so a new scale changes the local poses and
    // shapes. The members are queued, and the frame is still updated below.
    if (!SameScale(s, g.scale)) {
        // Scaling stretches the group: every collider is placed anew.
        g.scale = s;
        for (ColliderEntry* e : g.members) Queue(*e, false);
    }
    if (p == g.position && r == g.rotation) return;
    g.position = p;
    g.rotation = r;
    g.inverse = Quat::Inverse(r);
    // Members whose stamp is now behind have an outdated world pose. MakeCurrent is called before
    // such a pose is used.
    ++g.stamp;
    // What dynamic bodies land on moves at once.
    for (ColliderEntry* e : g.solids) {
        // Bullet works in world space, so solids cannot wait until someone asks for their pose as
        // triggers do.
        MakeCurrent(*e);
        e->solid->setWorldTransform(PoseOf(*e));
        dynamics->updateSingleAabb(e->solid.get());
    }
}

// Stores the collider's pose in its group's frame, from the world pose that ComputePose has just
// set. In the world group, or when the root is gone, the two are the same.
void PhysicsWorld::Impl::TakeLocalPose(ColliderEntry& e) {
    StaticGroup& g = *e.group;
    const Transform* root = g.root.get();
    if (g.world || !root) {
        e.localPosition = e.position;
        e.localRotation = e.rotation;
        e.stamp = g.stamp;
        return;
    }
    // In the root's frame as it stands now: the group's pose may be from the
    // last sync, before the root moved.
    const Vec3 rootPosition = root->position();
    const Quat rootRotation = root->rotation();
    const Quat inverse = Quat::Inverse(rootRotation);
    // With an unturned root at x = 10 and a collider at 12 the local position is 2, and it stays 2
    // wherever the root goes.
    e.localPosition = inverse * (e.position - rootPosition);
    // Normalized so that rounding in the product does not leave a rotation that is no longer of
    // unit length.
    e.localRotation = (inverse * e.rotation).normalized();
    // Its world pose stands until the group next moves, as for a collider
    // changed since the last step anywhere: seen at once where it is.
    e.stamp = g.stamp;
}

// Adds a static collider to the group it lies under. The caller has made sure it is in none, and
// its world pose must be current.
void PhysicsWorld::Impl::Join(ColliderEntry& e) {
    StaticGroup& g = *GroupFor(e.transform);
    e.group = &g;
    e.groupIndex = static_cast<uint32_t>(g.members.size());
    g.members.push_back(&e);
    // Below a root the plain watch is swapped for a carried one, which Follow leaves out of its
    // counts once it has passed the group. The new watch is taken before the old is dropped, so
    // the count does not touch zero in between.
    if (!g.world) {
        // The group's root answers for the collider's moves from above.
        e.transform->Watch(true);
        e.transform->Unwatch(false);
        e.carried = true;
    }
    // True for a collider that changes groups with its solid kept. A newly built one has no solid
    // yet and is listed by AddObjects.
    if (e.solid) {
        e.solidIndex = static_cast<uint32_t>(g.solids.size());
        g.solids.push_back(&e);
    }
    TakeLocalPose(e);
    // Comes after the local pose is set, since the tree holds the collider in the group's frame.
    g.tree.Added(e);
}

// Takes a collider out of its group, and lets go of the root when it was the last member. The
// Bullet object, if any, stays in the world so that Join can list it again.
void PhysicsWorld::Impl::Leave(ColliderEntry& e) {
    StaticGroup& g = *e.group;
    g.tree.Removed(e);
    // Moves the last item into the gap and corrects its index. The check at the top passes over a
    // collider that is not in the list, such as a trigger among the solids.
    auto drop = [&e](std::vector<ColliderEntry*>& list, uint32_t ColliderEntry::*index) {
        const uint32_t i = e.*index;
        if (i >= list.size() || list[i] != &e) return;
        list[i] = list.back();
        list[i]->*index = i;
        list.pop_back();
        e.*index = UINT32_MAX;
    };
    drop(g.members, &ColliderEntry::groupIndex);
    drop(g.solids, &ColliderEntry::solidIndex);
    e.group = nullptr;
    // The reverse of the swap in Join, so that Unwatch later finds a plain watch to give back.
    if (e.carried) {
        e.transform->Watch(false);
        e.transform->Unwatch(true);
        e.carried = false;
    }
    if (g.key && g.members.empty()) {
        // The group's root stops being one; the group itself goes at the
        // next sync.
        auto it = watched.find(g.key);
        if (it != watched.end() && it->second.group == &g) {
            // The record stays while colliders sit on the root itself; it goes only when it serves
            // neither purpose.
            it->second.group = nullptr;
            if (!it->second.colliders) watched.erase(it);
        }
        // Gives back the watch taken in MakeGroup, unless the root no longer exists.
        if (Transform* root = g.root.get()) root->Unwatch();
        g.root = nullptr;
        g.key = nullptr;
    }
}

// Has to run before the group trees are searched; Detect, Raycast and RaycastAll each call it
// first.
void PhysicsWorld::Impl::RefreshTrees() {
    for (auto& g : groups) g->tree.Refresh(g->members);
}

// The edit count covers the watched meshes together, so when it has not changed the entries need
// no look. When it has, versions show which colliders use an edited mesh.
void PhysicsWorld::Impl::RebuildEditedMeshes() {
    const uint64_t edits = Mesh::watchedEdits();
    if (edits == meshEditsSeen) return;
    meshEditsSeen = edits;
    for (ColliderEntry* e : meshEntries) {
        const Mesh* m = e->desc.mesh.get();
        if (m && m->version() != e->meshVersion) Rebuild(*e);
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        // A sleeping body has not moved since it was last written, so its transform and colliders
        // are left alone.
        if (!b.body || !b.body->isActive()) continue;
        // Takes off the offset between Bullet's frame and the object's, the reverse of the start
        // pose in EnsureBuilt.
        const btTransform tr = b.body->getWorldTransform() * b.offset.inverse();
        WriteBody(b, FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
    }
}

// Gives a stepped body's pose to its transform and places its colliders to match, so that Detect
// sees them where the step left them.
void PhysicsWorld::Impl::WriteBody(BodyEntry& b, const Vec3& p, const Quat& q) {
    Transform& t = *b.transform;
    // Nothing to follow below but the body's own colliders, placed here:
    // the move is not recorded. Otherwise it is, for what else is watched
    // below, and the body knows to stay where it was put.
    if (t.watchedBelow() == 1 + b.colliders.size()) {
        // Example: a body with three colliders accounts for four watches, its own and theirs. If
        // there are exactly four, recording the move would only make the next Sync place the same
        // colliders again.
        t.SetPositionAndRotationUnrecorded(p, q);
        b.written = false;
    } else {
        t.SetPositionAndRotation(p, q);
        b.written = true;
        // Read back from the transform, because its stored pose may round differently from p and q
        // and Follow compares for exact equality.
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
    }
    for (ColliderEntry* e : b.colliders) Place(*e, true);
}

namespace {
// Bullet's defaults for putting a body to sleep.
constexpr float kSleepingSpeed = 0.8f;         // units per second
constexpr float kSleepingTurn = 1.0f;          // radians per second
constexpr float kSleepingTime = 2.0f;          // seconds
constexpr float kFreeSphereRadius = 0.01f;     // the shape a body with nothing solid would have had
constexpr float kMaxTurnPerStep = 0.25f * kPi;  // Bullet's limit on one step's turn
}  // namespace

// Sets up a body with no solid parts to be moved by StepFree instead of Bullet. It starts at its
// transform's pose with the saved velocities.
void PhysicsWorld::Impl::MakeFree(BodyEntry& b, const Rigidbody& rb, float mass) {
    FreeBody f;
    f.entry = &b;
    f.position = b.transform->position();
    f.rotation = b.transform->rotation();
    f.velocity = b.savedVelocity;
    f.angular = b.savedAngular;
    f.inverseMass = 1.0f / mass;
    // The inertia of a solid sphere, 2/5 of mass times radius squared. For a mass of 1 that is 0.4
    // * 0.0001 = 4e-5, so its inverse is 25000.
    const float inertia = 0.4f * mass * kFreeSphereRadius * kFreeSphereRadius;
    // For a very small mass the product can come out as zero. Torques then have no effect, where
    // dividing would give infinity.
    f.inverseInertia = inertia != 0.0f ? 1.0f / inertia : 0.0f;
    f.linearDamping = Clamp01(rb.drag());
    f.angularDamping = Clamp01(rb.angularDrag());
    f.gravity = rb.useGravity();
    b.freeIndex = static_cast<int>(freeBodies.size());
    freeBodies.push_back(f);
    b.offset = btTransform::getIdentity();
    b.written = false;
    dynBroadphase->SkipProxyId();
}

// Ends a body's free state and hands its velocities to the entry. The last free body moves into
// the gap and its entry is told the new index, which is why others refer to free bodies by index
// and not by pointer.
void PhysicsWorld::Impl::DropFree(BodyEntry& b) {
    const size_t i = static_cast<size_t>(b.freeIndex);
    b.savedVelocity = freeBodies[i].velocity;
    b.savedAngular = freeBodies[i].angular;
    b.freeIndex = -1;
    if (i + 1 != freeBodies.size()) {
        freeBodies[i] = freeBodies.back();
        freeBodies[i].entry->freeIndex = static_cast<int>(i);
    }
    freeBodies.pop_back();
}

// Applies a push as AddBodyForce does for Bullet bodies. Force and Acceleration add up until the
// next StepFree; Impulse and VelocityChange alter the velocity at once. For a mass of 2, an
// acceleration of 3 adds a force of 6, and an impulse of 3 adds a speed of 1.5.
void PhysicsWorld::Impl::PushFree(FreeBody& f, const Vec3& v, ForceMode mode, bool torque) {
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                f.force = f.force + v;
                break;
            case ForceMode::Acceleration:
                f.force = f.force + v / f.inverseMass;
                break;
            case ForceMode::Impulse:
                f.velocity = f.velocity + v * f.inverseMass;
                break;
            case ForceMode::VelocityChange:
                f.velocity = f.velocity + v;
                break;
        }
    } else {
        // Angular accelerations and velocity changes come in degrees and are turned to radians
        // here. Torques and angular impulses are used as given.
        const Vec3 rad = v * kDeg2Rad;
        switch (mode) {
            case ForceMode::Force:
                f.torque = f.torque + v;
                break;
            case ForceMode::Acceleration:
                if (f.inverseInertia != 0.0f) f.torque = f.torque + rad / f.inverseInertia;
                break;
            case ForceMode::Impulse:
                f.angular = f.angular + v * f.inverseInertia;
                break;
            case ForceMode::VelocityChange:
                f.angular = f.angular + rad;
                break;
        }
    }
    // A push wakes the body and restarts the count towards sleep, or StepFree would drop the force
    // unused.
    f.sleeping = false;
    f.stillFor = 0.0f;
}

// Moves the free bodies by one step: damping, then forces, then position and turn. FixedStep
// writes the results to the transforms afterwards.
void PhysicsWorld::Impl::StepFree(float dt) {
    for (FreeBody& f : freeBodies) {
        if (f.sleeping) {
            f.force = f.torque = Vec3{};
            continue;
        }
        // The powers are worked out again only when the step length changes. Damping is per
        // second: 0.1 with a step of 0.02 keeps 0.9^0.02, about 0.9979, each step and so 0.9 after
        // fifty.
        if (f.dampedFor != dt) {
            f.dampedFor = dt;
            f.linearKeep = std::pow(1.0f - f.linearDamping, dt);
            f.angularKeep = std::pow(1.0f - f.angularDamping, dt);
        }
        // Gravity goes in as mass times acceleration, so the multiplication by the inverse mass
        // below makes all bodies fall alike.
        if (f.gravity) f.force = f.force + gravity * (1.0f / f.inverseMass);
        f.velocity = f.velocity * f.linearKeep;
        f.angular = f.angular * f.angularKeep;
        if (f.stillFor > kSleepingTime) {
            // Still for long enough at the last step: asleep now, where it is.
            f.sleeping = true;
            f.velocity = f.angular = f.force = f.torque = Vec3{};
            continue;
        }
        // The velocity is updated first and the new one moves the body. From rest, with gravity of
        // -10 and a step of 0.1, the speed becomes -1 and the body moves by -0.1 in that same
        // step.
        f.velocity = f.velocity + f.force * f.inverseMass * dt;
        f.angular = f.angular + f.torque * f.inverseInertia * dt;
        f.force = f.torque = Vec3{};
        f.position = f.position + f.velocity * dt;
        const float turn2 = f.angular.sqrMagnitude();
        if (turn2 > 0.0f) {
            // The turn of the step about the angular velocity, as Bullet
            // integrates it.
            float turn = turn2 > kEpsilon ? std::sqrt(turn2) : 0.0f;
            // At a step of 0.02 the rate used is held to about 39.3 radians per second. The stored
            // angular velocity is not changed.
            if (turn * dt > kMaxTurnPerStep) turn = kMaxTurnPerStep / dt;
            // For very slow turns the sine is replaced by the first terms of its series, which
            // avoids dividing by a rate at or near zero.
            const Vec3 axis = turn < 0.001f
                                  ? f.angular * (0.5f * dt - (dt * dt * dt) * 0.020833333333f * turn * turn)
                                  : f.angular * (std::sin(0.5f * turn * dt) / turn);
            const Quat step{axis.x, axis.y, axis.z, std::cos(turn * dt * 0.5f)};
            // The step stands on the left because the angular velocity is in world space.
            // Normalizing keeps small errors from adding up over many steps.
            f.rotation = (step * f.rotation).normalized();
        }
        const bool still = f.velocity.sqrMagnitude() < kSleepingSpeed * kSleepingSpeed &&
                           f.angular.sqrMagnitude() < kSleepingTurn * kSleepingTurn;
        // Both speeds must stay low without a break; one faster step starts the count again. With
        // steps of 0.02 it takes about a hundred still ones to fall asleep.
        f.stillFor = still ? f.stillFor + dt : 0.0f;
    }
}

namespace {

// Boxes that merely touch count as meeting.
bool Intersects(const btDbvtVolume& a, const btDbvtVolume& b) {
    const btVector3 &alo = a.Mins(), &ahi = a.Maxs(), &blo = b.Mins(), &bhi = b.Maxs();
    return alo.x() <= bhi.x() && blo.x() <= ahi.x() && alo.y() <= bhi.y() && blo.y() <= ahi.y() && alo.z() <= bhi.z() &&
           blo.z() <= ahi.z();
}

// Calls fn for every leaf of the tree whose box meets the query box.
template <class Fn>
void ForEachLeafIn(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& stack, Fn&& fn) {
    if (!tree.m_root) return;
    // The stack belongs to the caller and keeps its room between searches. While a search runs, fn
    // must neither use the same stack nor change the tree, as nodes still wait on it.
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        if (!Intersects(n->volume, box)) continue;
        if (n->isleaf()) {
            fn(EntryOf(n));
        } else {
            stack.push_back(n->childs[0]);
            stack.push_back(n->childs[1]);
        }
    }
}

}  // namespace

namespace {

// A world box in a group's frame, grown for the rounding of the change.
StaticTree::Box BoxInGroup(const StaticGroup& g, const btDbvtVolume& box) {
    const Vec3 lo = FromBt(box.Mins()), hi = FromBt(box.Maxs());
    if (g.world) return {lo, hi};
    const Vec3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const Vec3 c = g.inverse * (centre - g.position);
    // These are the world's axes seen from the group. Each adds its share of the half extents to
    // the new box: turned by 45 degrees about z, half extents of 1 give about 0.707 + 0.707 =
    // 1.414 along x and y and 1 along z.
    const Vec3 ax = g.inverse * Vec3{1, 0, 0}, ay = g.inverse * Vec3{0, 1, 0}, az = g.inverse * Vec3{0, 0, 1};
    Vec3 h;
    for (int i = 0; i < 3; ++i)
        h[i] = std::fabs(ax[i]) * half.x + std::fabs(ay[i]) * half.y + std::fabs(az[i]) * half.z;
    // Rounding errors grow with the size of the numbers, so the margin does too: for a group 1000
    // units out it is at least 0.01.
    const float slack = 1e-5f * (1.0f + g.position.magnitude() + c.magnitude() + half.magnitude());
    h = h + Vec3{slack, slack, slack};
    return {c - h, c + h};
}

}  // namespace

// Lists the pairs that overlap now and have at least one trigger, sorted by key as Diff needs. It
// relies on the leaves and group frames being current, so it runs after Sync and after bodies are
// written back.
void PhysicsWorld::Impl::Detect() {
    found.clear();
    // An empty list is a proper result: Diff then ends whatever pairs were left from the last
    // step.
    if (movers.empty()) return;
    RefreshTrees();
    // Only colliders with a body look; each looks at every group's tree and
    // the body tree. A pair of two body colliders is taken from the side with
    // the lower id.
    for (ColliderEntry* m : movers) {
        const btDbvtVolume& box = m->leaf->volume;
        // A static collider (one from a group's tree) has no body.
        auto consider = [&](ColliderEntry* o, bool isStatic) {
            if (o == m || !(m->trigger || o->trigger)) return;
            if (!isStatic && o->body) {
                // Parts of one body do not trigger each other. Of two colliders on different
                // bodies, each finds the other, and only the find made from the lower id is kept,
                // so no key appears twice.
                if (o->body == m->body || o->id < m->id) return;
            }
            if (!ShapesOverlap(*m, *o, *dynamics)) return;
            ColliderEntry* a = m;
            ColliderEntry* b = o;
            // The lower id is put first, so a and b name the same colliders in every step and the
            // entered flags stay with the right side.
            if (a->id > b->id) std::swap(a, b);
            found.push_back({PairKey(a->id, b->id), a, b, false, false});
        };
        // A box (a blade) is first checked against a mesh's box, turned as
        // the mesh is, in the group's frame: most pieces whose bounds meet
        // the blade's lie well clear of it. Only a part of the box is
        // looked at, so a little slack keeps rounding from hiding a touch.
        const bool blade = m->kind == ColliderShape::Kind::Box;
        for (const auto& g : groups) {
            if (g->members.empty()) continue;
            Vec3 centre = m->position;
            Quat turn = m->rotation;
            // Moves the collider into the group's frame, where the poses held by the tree are, so
            // pieces that are turned away need no world pose.
            if (!g->world) {
                centre = g->inverse * (m->position - g->position);
                turn = g->inverse * m->rotation;
            }
            const Vec3 axes[3] = {turn * Vec3::right(), turn * Vec3::up(), turn * Vec3::forward()};
            const float slack = 1e-4f * (m->halfExtents.magnitude() + 0.1f) + 1e-5f * (1.0f + centre.magnitude());
            g->tree.Overlapping(BoxInGroup(*g, box), [&](const RayShape& s) {
                if (blade && s.kind == ColliderShape::Kind::Mesh) {
                    const Vec3 at = s.position + s.rotation * s.centre;
                    const Vec3 meshAxes[3] = {s.rotation * Vec3::right(), s.rotation * Vec3::up(),
                                              s.rotation * Vec3::forward()};
                    if (!BoxesMayMeet(centre, axes, m->halfExtents, at, meshAxes, s.halfExtents,
                                      slack + 1e-4f * s.halfExtents.magnitude()))
                        return;
                }
                // ShapesOverlap works from the entry, whose world pose may be older than the
                // group's last move. Updating it here, past the box test, spares the pieces
                // already ruled out.
                MakeCurrent(*s.entry);
                consider(s.entry, true);
            });
        }
        ForEachLeafIn(bodyTree, box, stack, [&](ColliderEntry* o) { consider(o, false); });
    }
    // Diff walks this list alongside the last step's, so both must be in key order. It also makes
    // the order of callbacks independent of the order of the trees.
    std::sort(found.begin(), found.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

namespace {
Ref<GameObject> BodyObjectOf(const ColliderEntry* e) {
    return e && e->body ? Ref<GameObject>(e->body->object) : Ref<GameObject>();
}
}  // namespace

void PhysicsWorld::Impl::Diff() {
    // Exits first, so leaving one volume and entering the next in the same
    // step ends in the state of the one entered; then enters, then stays;
    // each kind in key order. Exits go straight to the list, the others wait
    // in lists of their own that keep their room from step to step.
    events.clear();
    // Compares the last step's pairs with those just found, in one walk over two sorted lists.
    // With old keys 1 and 3 and found keys 3 and 5, key 1 exits, 3 stays, 5 enters, and the new
    // list is 3 and 5.
    enters.clear();
    stays.clear();
    merged.clear();
    size_t i = 0, j = 0;
    auto exitEvent = [&](const Pair& p) {
        // A pair neither side was told about, as when callbacks were muted, ends without a word.
        if (p.enteredA || p.enteredB)
            events.push_back({TriggerKind::Exit, p.key, Ref<Collider>(p.a->owner), Ref<Collider>(p.b->owner),
                              BodyObjectOf(p.a), BodyObjectOf(p.b), p.enteredA, p.enteredB});
    };
    auto liveEvent = [&](TriggerKind k, const Pair& p) {
        (k == TriggerKind::Enter ? enters : stays)
            .push_back({k, p.key, Ref<Collider>(p.a->owner), Ref<Collider>(p.b->owner), BodyObjectOf(p.a),
                        BodyObjectOf(p.b), true, true});
    };
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
            exitEvent(pairs[i++]);
        } else if (i == pairs.size() || found[j].key < pairs[i].key) {
            // Starts with both entered flags false; Deliver sets them as each side is told.
            merged.push_back(found[j]);
            liveEvent(TriggerKind::Enter, found[j++]);
        } else {
            const Pair& p = pairs[i];
            // The old pair is kept and not the found one, as it carries the entered flags.
            merged.push_back(p);
            // If one side has not had its Enter yet, the pair is announced as entering again
            // instead of staying.
            liveEvent(p.enteredA && p.enteredB ? TriggerKind::Stay : TriggerKind::Enter, p);
            ++i;
            ++j;
        }
    }
    // Done before any callback runs, so FindPair and ExitAll work on this step's pairs.
    pairs.swap(merged);
    events.insert(events.end(), std::make_move_iterator(enters.begin()), std::make_move_iterator(enters.end()));
    events.insert(events.end(), std::make_move_iterator(stays.begin()), std::make_move_iterator(stays.end()));
    enters.clear();
    stays.clear();
}

// A binary search, so pairs must stay sorted by key. The pointer holds only until pairs changes,
// which any callback may cause.
Pair* PhysicsWorld::Impl::FindPair(uint64_t key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

// Calls the matching trigger method on the object's components that have one. Both sides are held
// through Ref, so their going away during a callback is noticed.
void PhysicsWorld::Impl::Notify(TriggerKind kind, GameObject* obj, Collider& other) {
    // A strand of hair has nothing listening: its components are not read.
    if (!obj || !obj->hasTriggerReceivers()) return;
    Ref<GameObject> keep(obj);
    Ref<Collider> otherAlive(&other);
    const char* name = CallbackName(kind);
    for (size_t i = 0;; ++i) {
        // Callbacks may deactivate either side or add components; check each time.
        if (!keep || !otherAlive || !obj->activeInHierarchy()) return;
        // The list is fetched again on each turn and walked by index, because a callback may add
        // components and move the storage an iterator would point into.
        const auto& comps = obj->components();
        if (i >= comps.size()) return;
        Component* c = comps[i].get();
        if (!(c->engineState().callbacks & kCbTrigger)) continue;
        if (c->engineState().destroyPending || !c->alive()) continue;
        EngineInternal::Guard(*engine, c, name, [&] {
            switch (kind) {
                case TriggerKind::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case TriggerKind::Stay:
                    c->OnTriggerStay(other);
                    break;
                case TriggerKind::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
        });
    }
}

// Tells one side of a pair: first the collider's own object, then the object holding its body if
// that is another one. other is checked in between, as the first callback may have destroyed it.
void PhysicsWorld::Impl::NotifySide(TriggerKind kind, Collider* self, GameObject* bodyObject, Collider* other) {
    if (!self || !other) return;
    GameObject* own = &self->gameObject();
    Notify(kind, own, *other);
    if (bodyObject && bodyObject != own && other->alive()) Notify(kind, bodyObject, *other);
}

// Sends out the events that Diff collected. The entered flags are kept in step with what has been
// sent, so each side gets an Exit only after an Enter.
void PhysicsWorld::Impl::Deliver() {
    if (muted) {
        events.clear();
        return;
    }
    // Callbacks can raise further physics work (unregistering, new steps are
    // not possible); the batch is taken out first.
    std::vector<TriggerEvent> batch;
    batch.swap(events);
    for (TriggerEvent& ev : batch) {
        if (ev.kind == TriggerKind::Exit) {
            if (ev.toA) NotifySide(ev.kind, ev.a.get(), ev.aBody.get(), ev.b.get());
            if (ev.toB) NotifySide(ev.kind, ev.b.get(), ev.bBody.get(), ev.a.get());
            continue;
        }
        // An earlier callback in the batch may have unregistered one of the colliders. ExitAll has
        // then removed the pair, and this event no longer applies.
        Pair* p = FindPair(ev.key);
        if (!p) continue;
        // Set before the callback runs. If the callback ends the pair, this side is sent its Exit,
        // and the other, not yet told of the Enter, is not.
        if (ev.kind == TriggerKind::Enter) p->enteredA = true;
        NotifySide(ev.kind, ev.a.get(), ev.aBody.get(), ev.b.get());
        // The first side's callbacks may have ended the pair.
        p = FindPair(ev.key);
        if (!p) continue;
        if (ev.kind == TriggerKind::Enter) p->enteredB = true;
        NotifySide(ev.kind, ev.b.get(), ev.bBody.get(), ev.a.get());
    }
    if (events.empty()) events.swap(batch);  // keep the buffer
}

// Ends each pair a departing collider is part of. The exits are gathered and the pairs erased
// first, since the callbacks sent afterwards may change pairs themselves.
void PhysicsWorld::Impl::ExitAll(ColliderEntry& e) {
    std::vector<TriggerEvent> exits;
    for (size_t i = 0; i < pairs.size();) {
        Pair& p = pairs[i];
        if (p.a != &e && p.b != &e) {
            ++i;
            continue;
        }
        if (p.enteredA || p.enteredB)
            exits.push_back({TriggerKind::Exit, p.key, Ref<Collider>(p.a->owner), Ref<Collider>(p.b->owner),
                             BodyObjectOf(p.a), BodyObjectOf(p.b), p.enteredA, p.enteredB});
        // Erased in place, not swapped with the last, because FindPair needs the order kept.
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The pairs are gone in either case; muting only withholds the callbacks.
    if (muted) return;
    for (TriggerEvent& ev : exits) {
        if (ev.toA) NotifySide(ev.kind, ev.a.get(), ev.aBody.get(), ev.b.get());
        if (ev.toB) NotifySide(ev.kind, ev.b.get(), ev.bBody.get(), ev.a.get());
    }
}

// ---------------------------------------------------------------- the service

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine_;
    // Gravity is held by the service, by Impl for StepFree and by Bullet, so SetGravity has to
    // change all three.
    impl_->gravity = gravity_;
    impl_->dynamics->setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vec3& g) {
    // A single NaN or infinity would spread into the velocity and position of every body that
    // falls, so the whole vector is refused.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Error("gravity must be finite; it stays as it was");
        return;
    }
    gravity_ = g;
    impl_->gravity = g;
    impl_->dynamics->setGravity(ToBt(g));
}

size_t PhysicsWorld::colliderCount() const { return impl_->slots.size(); }
size_t PhysicsWorld::overlapCount() const { return impl_->pairs.size(); }

void PhysicsWorld::BeginFrame() { impl_->muted = false; }
// Keeps trigger callbacks quiet while a scene is taken down. BeginFrame or the next FixedStep lets
// them through again.
void PhysicsWorld::OnSceneUnloading() { impl_->muted = true; }
void PhysicsWorld::Shutdown() {
    impl_->muted = true;
    impl_->Clear();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

// One whole step of the physics. Syncing first puts bodies where scripts left them, and detection
// comes last so that overlaps are judged by the poses after the move.
void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    m.muted = false;
    m.Sync();
    if (m.dynamicBodies > 0 && dt > 0.0f) {
        // One substep of exactly the engine's fixed step.
        m.dynamics->stepSimulation(dt, 0, dt);
        m.WriteBack();
    }
    // Free bodies are stepped apart from Bullet's and before Detect, so trigger colliders on them
    // are also found at their new place.
    if (!m.freeBodies.empty() && dt > 0.0f) {
        m.StepFree(dt);
        for (FreeBody& f : m.freeBodies)
            if (!f.sleeping) m.WriteBody(*f.entry, f.position, f.rotation);
    }
    m.Detect();
    m.Diff();
    m.Deliver();
}

// Adds a collider to the world; a second call for the same one does nothing. The order of the
// steps matters, as Build relies on the body and on the watch set before it.
void PhysicsWorld::Register(Collider& c) {
    if (c.entry_) return;
    Impl& m = *impl_;
    ColliderEntry* e = m.entryPool.Take();
    e->owner = &c;
    e->object = &c.gameObject();
    e->transform = &c.transform();
    // Ids rise and are not reused while the world lasts. They order the pairs and settle ties
    // between ray hits, so registration order decides both.
    e->id = m.nextId++;
    e->body = m.ResolveBody(e->transform);
    if (e->body) e->body->colliders.push_back(e);
    e->slot = m.slots.size();
    m.slots.push_back({e});
    // Comes before Build, because Join may swap this watch for a carried one and needs it to be
    // there.
    m.Watch(*e);
    c.entry_ = e;
    c.world_ = this;
    m.Build(*e);
    // The kind is known only after Build has read the component's shape.
    if (e->kind == ColliderShape::Kind::Mesh) {
        e->meshIndex = m.meshEntries.size();
        m.meshEntries.push_back(e);
    }
}

void PhysicsWorld::Impl::Watch(ColliderEntry& e) {
    e.transform->Watch();
    // Colliders on the same transform form a linked list through nextOnTransform, with the newest
    // at the front.
    ColliderEntry*& first = watched[e.transform].colliders;
    e.nextOnTransform = first;
    first = &e;
}

// The reverse of Watch. RemoveObjects must have run before, so that a carried watch has been
// turned back into the plain one given up here.
void PhysicsWorld::Impl::Unwatch(ColliderEntry& e) {
    auto it = watched.find(e.transform);
    if (it != watched.end()) {
        // Walks the links themselves and not the entries, so the first item needs no case of its
        // own.
        for (ColliderEntry** link = &it->second.colliders; *link; link = &(*link)->nextOnTransform)
            if (*link == &e) {
                *link = e.nextOnTransform;
                break;
            }
        // A record may also mark the root of a group, and then it outlives the colliders on it.
        if (!it->second.colliders && !it->second.group) watched.erase(it);
    }
    e.nextOnTransform = nullptr;
    e.transform->Unwatch();
}

namespace {
void RemoveMeshEntry(std::vector<ColliderEntry*>& list, ColliderEntry& e) {
    // An entry outside the list has an index of SIZE_MAX and is passed over here.
    if (e.meshIndex >= list.size()) return;
    list[e.meshIndex] = list.back();
    list[e.meshIndex]->meshIndex = e.meshIndex;
    list.pop_back();
    e.meshIndex = SIZE_MAX;
}
}  // namespace

// Takes a collider out of everything that refers to it and then sends its exits. The entry goes
// back to the pool last, because the pairs read by ExitAll still point to it.
void PhysicsWorld::Unregister(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    Impl& m = *impl_;
    // Runs while e->body is still set, so that a dynamic body is invalidated and lets go of the
    // shape.
    m.RemoveObjects(*e);
    if (e->body) std::erase(e->body->colliders, e);
    const size_t slot = e->slot;
    if (slot + 1 != m.slots.size()) {
        m.slots[slot] = m.slots.back();
        m.slots[slot].entry->slot = slot;
    }
    m.slots.pop_back();
    RemoveMeshEntry(m.meshEntries, *e);
    m.Unwatch(*e);
    if (e->desc.mesh) e->desc.mesh->Unwatch();
    // Cleared before the exits are sent, so a callback that unregisters the same collider finds
    // nothing to do.
    c.entry_ = nullptr;
    m.ExitAll(*e);
    m.entryPool.Give(e);
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    if (ColliderEntry* e = c.entry_) {
        // The new shape may be of another kind, so the kinds before and after are compared to keep
        // meshEntries to mesh colliders.
        const bool wasMesh = e->kind == ColliderShape::Kind::Mesh;
        impl_->Rebuild(*e);
        const bool isMesh = e->kind == ColliderShape::Kind::Mesh;
        if (wasMesh && !isMesh) RemoveMeshEntry(impl_->meshEntries, *e);
        if (!wasMesh && isMesh) {
            e->meshIndex = impl_->meshEntries.size();
            impl_->meshEntries.push_back(e);
        }
    }
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.entry_) return;
    Impl& m = *impl_;
    GameObject& obj = rb.gameObject();
    // Colliders find their body by object, so an object can hold just one. The refused component
    // keeps a null entry, and the other calls treat it as having no body.
    if (m.bodyByObject.count(&obj)) {
        Log::Error("'" + obj.name() + "' already has a Rigidbody; the second one is ignored");
        return;
    }
    auto be = std::make_unique<BodyEntry>();
    be->owner = &rb;
    be->object = &obj;
    be->transform = &obj.transform();
    be->kinematic = rb.isKinematic();
    be->savedVelocity = rb.velocity_;
    // The component holds angular velocity in degrees, the entry in radians.
    be->savedAngular = rb.angularVelocity_ * kDeg2Rad;
    BodyEntry* raw = be.get();
    raw->index = m.bodies.size();
    m.bodies.push_back(std::move(be));
    m.bodyByObject[&obj] = raw;
    // Put straight on the list, so the next Sync reaches the new body without InvalidateBody being
    // called for it.
    raw->queued = true;
    m.dirtyBodies.push_back(raw);
    obj.transform().Watch();
    rb.entry_ = raw;
    rb.world_ = this;
    // Colliders below that have no nearer body now move with this one.
    for (Collider* c : obj.GetComponentsInChildren<Collider>())
        if (ColliderEntry* e = c->entry_)
            if (BodyEntry* nb = m.ResolveBody(e->transform); nb != e->body) m.Rebind(*e, nb);
}

// Removes a body and hands its colliders to the next one above, or makes them static.
void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyEntry* be = rb.entry_;
    if (!be) return;
    Impl& m = *impl_;
    // Saves the current velocities, which then go back to the component so they are not lost if it
    // is registered again.
    m.InvalidateBody(*be);
    rb.velocity_ = be->savedVelocity;
    rb.angularVelocity_ = be->savedAngular * kRad2Deg;
    // Erased before the colliders are rebound, or ResolveBody would find this same body again.
    m.bodyByObject.erase(be->object);
    be->transform->Unwatch();
    // A copy, since Rebind erases each collider from be->colliders.
    std::vector<ColliderEntry*> cols = be->colliders;
    for (ColliderEntry* e : cols) m.Rebind(*e, m.ResolveBody(e->transform));
    // Comes after the rebinding, which invalidates the body and may put it back on the list.
    if (be->queued) std::erase(m.dirtyBodies, be);
    rb.entry_ = nullptr;
    const size_t i = be->index;
    if (i + 1 != m.bodies.size()) {
        m.bodies[i] = std::move(m.bodies.back());
        m.bodies[i]->index = i;
    }
    m.bodies.pop_back();
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    BodyEntry* be = rb.entry_;
    if (!be) return;
    Impl& m = *impl_;
    m.InvalidateBody(*be);
    if (be->kinematic != rb.isKinematic()) {
        // Set before the rebuild, as Build reads it to choose between the kinematic and the
        // dynamic role.
        be->kinematic = rb.isKinematic();
        std::vector<ColliderEntry*> cols = be->colliders;
        for (ColliderEntry* e : cols) m.Rebuild(*e);
    }
}

// The velocity may be in one of four places: the component for unregistered and kinematic bodies,
// a FreeBody, the Bullet body, or the saved value. Building first means a change made since the
// last step does not hide it.
Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    BodyEntry* be = rb.entry_;
    if (!be || be->kinematic) return rb.velocity_;
    impl_->EnsureBuilt(*be);
    if (be->freeIndex >= 0) return impl_->freeBodies[static_cast<size_t>(be->freeIndex)].velocity;
    return be->body ? FromBt(be->body->getLinearVelocity()) : be->savedVelocity;
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    BodyEntry* be = rb.entry_;
    if (!be || be->kinematic) return rb.angularVelocity_;
    impl_->EnsureBuilt(*be);
    if (be->freeIndex >= 0) return impl_->freeBodies[static_cast<size_t>(be->freeIndex)].angular * kRad2Deg;
    return (be->body ? FromBt(be->body->getAngularVelocity()) : be->savedAngular) * kRad2Deg;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3& v, const Vec3& w) {
    BodyEntry* be = rb.entry_;
    if (!be) return;
    // Saved before EnsureBuilt, so a body that is only now built starts with the new velocity. One
    // already built gets it directly below.
    be->savedVelocity = v;
    be->savedAngular = w * kDeg2Rad;
    if (be->kinematic) return;
    impl_->EnsureBuilt(*be);
    if (be->freeIndex >= 0) {
        FreeBody& f = impl_->freeBodies[static_cast<size_t>(be->freeIndex)];
        f.velocity = v;
        f.angular = w * kDeg2Rad;
        f.sleeping = false;
        f.stillFor = 0.0f;
        return;
    }
    if (!be->body) return;
    be->body->setLinearVelocity(ToBt(v));
    be->body->setAngularVelocity(ToBt(w * kDeg2Rad));
    be->body->activate(true);
}

// Pushes a body and wakes it; kinematic and unregistered ones ignore the call. For a Bullet body,
// forces and torques wait for the next step while impulses and velocity changes act at once.
void PhysicsWorld::AddBodyForce(Rigidbody& rb, const Vec3& f, ForceMode mode, bool torque) {
    BodyEntry* be = rb.entry_;
    if (!be || be->kinematic) return;
    impl_->EnsureBuilt(*be);
    if (be->freeIndex >= 0) {
        impl_->PushFree(impl_->freeBodies[static_cast<size_t>(be->freeIndex)], f, mode, torque);
        return;
    }
    btRigidBody* b = be->body.get();
    if (!b) return;
    const btVector3 v = ToBt(f);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                b->applyCentralForce(v);
                break;
            case ForceMode::Acceleration:
                // Dividing by the inverse mass multiplies by the mass, so the force gives the
                // wanted acceleration whatever the body weighs.
                b->applyCentralForce(v / b->getInvMass());
                break;
            case ForceMode::Impulse:
                b->applyCentralImpulse(v);
                break;
            case ForceMode::VelocityChange:
                b->setLinearVelocity(b->getLinearVelocity() + v);
                break;
        }
    } else {
        const btVector3 rad = v * kDeg2Rad;
        switch (mode) {
            case ForceMode::Force:
                b->applyTorque(v);
                break;
            case ForceMode::Acceleration:
                // Inverting the inverse tensor gives the inertia in world space; inertia times the
                // wanted angular acceleration is the torque that causes it.
                b->applyTorque(b->getInvInertiaTensorWorld().inverse() * rad);
                break;
            case ForceMode::Impulse:
                b->applyTorqueImpulse(v);
                break;
            case ForceMode::VelocityChange:
                b->setAngularVelocity(b->getAngularVelocity() + rad);
                break;
        }
    }
    // Bullet does not move sleeping bodies, so without this a push on one at rest would do
    // nothing.
    b->activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    BodyEntry* be = rb.entry_;
    if (!be || be->kinematic) return false;
    impl_->EnsureBuilt(*be);
    if (be->freeIndex >= 0) return impl_->freeBodies[static_cast<size_t>(be->freeIndex)].sleeping;
    return be->body && !be->body->isActive();
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    BodyEntry* be = rb.entry_;
    if (!be || be->kinematic) return;
    impl_->EnsureBuilt(*be);
    if (be->freeIndex >= 0) {
        FreeBody& f = impl_->freeBodies[static_cast<size_t>(be->freeIndex)];
        f.sleeping = false;
        f.stillFor = 0.0f;
    }
    if (be->body) be->body->activate(true);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    return c.entry_ && c.entry_->body ? c.entry_->body->owner : nullptr;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) const {
    ColliderEntry* e = c.entry_;
    // Without a shape the bounds are a point at the transform.
    if (!e || !e->shape) return Bounds{c.transform().position(), Vec3{}};
    // A group may have moved since this collider's world pose was last worked out.
    MakeCurrent(*e);
    btVector3 lo, hi;
    e->shape->getAabb(Pose(e->position, e->rotation), lo, hi);
    return Bounds{FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

// ---------------------------------------------------------------- ray casts

namespace {

bool PrepareRay(const Ray& ray, float maxDistance, uint32_t mask, bool triggers, RayQuery& q) {
    const float len = ray.direction.magnitude();
    // Negated so that a NaN length fails as well. The distance test below works the same way, so a
    // NaN distance hits nothing.
    if (!(len > 1e-12f) || !std::isfinite(len)) {
        Log::WarningOnce("ray cast with a zero or invalid direction; it hits nothing");
        return false;
    }
    if (!(maxDistance > 0.0f)) return false;
    q.origin = ray.origin;
    // Distances along the ray are then in world units, whatever length the caller's direction had.
    q.dir = ray.direction / len;
    // A huge finite stand-in for 1/0 keeps the slab products free of NaN.
    for (int i = 0; i < 3; ++i) q.inv[i] = q.dir[i] == 0.0f ? 1e30f : 1.0f / q.dir[i];
    q.maxDistance = std::min(maxDistance, kMaxRayDistance);
    q.mask = mask;
    q.triggers = triggers;
    return true;
}

// Entry distance of the ray into a box, or a negative value when it misses
// it within limit.
float SlabEnter(const RayQuery& q, const btDbvtVolume& v, float limit) {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    const float ax = (lo.x() - q.origin.x) * q.inv.x, bx = (hi.x() - q.origin.x) * q.inv.x;
    const float ay = (lo.y() - q.origin.y) * q.inv.y, by = (hi.y() - q.origin.y) * q.inv.y;
    const float az = (lo.z() - q.origin.z) * q.inv.z, bz = (hi.z() - q.origin.z) * q.inv.z;
    // The ray is in the box from the last slab entered to the first one left. Going along x from 0
    // towards a box from 2 to 3 gives 2; with a limit of 1.5 the exit comes before the entry and
    // the result is -1. A start inside the box gives 0.
    const float t0 = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.0f));
    const float t1 = std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::min(std::max(az, bz), limit));
    return t0 <= t1 ? t0 : -1.0f;
}

bool Accepts(const RayQuery& q, const ColliderEntry& e) { return (!e.trigger || q.triggers) && LayerAccepts(q, e); }

// Nearest first: children are visited in order of entry distance and any
// box entered beyond the best hit so far is skipped.
void NearestInTree(const btDbvt& tree, const RayQuery& q, RayHitRecord& best,
                   std::vector<std::pair<const btDbvtNode*, float>>& stack) {
    if (!tree.m_root) return;
    float t = SlabEnter(q, tree.m_root->volume, best.t);
    if (t < 0.0f) return;
    stack.clear();
    stack.push_back({tree.m_root, t});
    while (!stack.empty()) {
        auto [n, enter] = stack.back();
        stack.pop_back();
        // A nearer hit may have been found since this node was pushed. A box at exactly the best
        // distance is still opened, so that Beats can settle the tie.
        if (enter > best.t) continue;
        if (n->isleaf()) {
            ColliderEntry* e = EntryOf(n);
            if (e->trigger && !q.triggers) continue;
            const RayShape s = RayShapeOf(*e);
            float hit;
            Vec3 normal;
            // The shape test first: it rejects most candidates without
            // touching the object for its layer.
            if (RayTestShape(s, q.origin, q.dir, NarrowLimit(s, q, best), hit, normal) && Beats(hit, s.id, best) &&
                LayerAccepts(q, *e)) {
                best = {e, hit, normal, s.id};
            }
            continue;
        }
        float t0 = SlabEnter(q, n->childs[0]->volume, best.t);
        float t1 = SlabEnter(q, n->childs[1]->volume, best.t);
        const btDbvtNode* c0 = n->childs[0];
        const btDbvtNode* c1 = n->childs[1];
        // The farther child is pushed first, so the nearer one is popped next. Finding a close hit
        // early lets more boxes be skipped.
        if (t0 >= 0.0f && t1 >= 0.0f && t1 < t0) {
            std::swap(t0, t1);
            std::swap(c0, c1);
        }
        if (t1 >= 0.0f) stack.push_back({c1, t1});
        if (t0 >= 0.0f) stack.push_back({c0, t0});
    }
}

void AllInTree(const btDbvt& tree, const RayQuery& q, std::vector<RayHitRecord>& out,
               std::vector<std::pair<const btDbvtNode*, float>>& stack) {
    if (!tree.m_root) return;
    stack.clear();
    stack.push_back({tree.m_root, 0.0f});
    while (!stack.empty()) {
        const btDbvtNode* n = stack.back().first;
        stack.pop_back();
        // The limit stays at the full distance, as every hit is wanted. Hits come out in no useful
        // order, and RaycastAll sorts them.
        if (SlabEnter(q, n->volume, q.maxDistance) < 0.0f) continue;
        if (n->isleaf()) {
            ColliderEntry* e = EntryOf(n);
            float hit;
            Vec3 normal;
            if (Accepts(q, *e) && RayTestEntry(*e, q.origin, q.dir, q.maxDistance, hit, normal))
                out.push_back({e, hit, normal, e->id});
            continue;
        }
        stack.push_back({n->childs[0], 0.0f});
        stack.push_back({n->childs[1], 0.0f});
    }
}

void FillHit(RaycastHit& hit, ColliderEntry* e, const Vec3& origin, const Vec3& dir, float t, const Vec3& n) {
    hit.collider = e->owner;
    // With a body the transform is the body's, which may be a parent of the object hit; the
    // collider still names the exact part.
    if (e->body) hit.transform = e->body->transform;
    else hit.transform = e->transform;
    hit.rigidbody = e->body ? e->body->owner : nullptr;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = n;
}

}  // namespace

namespace {

// The ray in a group's frame: the direction turned, lengths kept.
RayQuery RayInGroup(const StaticGroup& g, const RayQuery& q, float& slack) {
    slack = 0.0f;
    if (g.world) return q;
    RayQuery local = q;
    // Only a shift and a turn are undone, with no scaling, so distances along the ray are the same
    // in every group and best can be carried from one to the next.
    local.origin = g.inverse * (q.origin - g.position);
    local.dir = g.inverse * q.dir;
    for (int i = 0; i < 3; ++i) local.inv[i] = local.dir[i] == 0.0f ? 1e30f : 1.0f / local.dir[i];
    // The margin grows with the distances involved, as the rounding of the change of frame does.
    slack = 1e-5f * (1.0f + g.position.magnitude() + (q.origin - g.position).magnitude());
    return local;
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask, bool hitTriggers) {
    RayQuery q;
    if (!PrepareRay(ray, maxDistance, layerMask, hitTriggers, q)) return false;
    impl_->RefreshTrees();
    // The record starts at the full distance with no entry, so the search limit is in place from
    // the first box and a null entry at the end means a miss.
    RayHitRecord best{nullptr, q.maxDistance, {}, 0};
    for (const auto& g : impl_->groups) {
        if (g->members.empty()) continue;
        float slack;
        const RayQuery local = RayInGroup(*g, q, slack);
        g->tree.Nearest(TreeRay{local, slack, g->world ? nullptr : &g->rotation}, best);
    }
    // Comes after the groups and starts from their best hit, so only body colliders that could be
    // nearer are tested.
    NearestInTree(impl_->bodyTree, q, best, impl_->rayStack);
    if (!best.entry) return false;
    FillHit(hit, best.entry, q.origin, q.dir, best.t, best.normal);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> out;
    RayQuery q;
    if (!PrepareRay(ray, maxDistance, layerMask, hitTriggers, q)) return out;
    impl_->RefreshTrees();
    std::vector<RayHitRecord> hits;
    for (const auto& g : impl_->groups) {
        if (g->members.empty()) continue;
        float slack;
        const RayQuery local = RayInGroup(*g, q, slack);
        g->tree.All(TreeRay{local, slack, g->world ? nullptr : &g->rotation}, hits);
    }
    AllInTree(impl_->bodyTree, q, hits, impl_->rayStack);
    // Nearest first; equal distances go by id, so the order does not depend on how the trees are
    // laid out.
    std::sort(hits.begin(), hits.end(), [](const RayHitRecord& x, const RayHitRecord& y) {
        return x.t != y.t ? x.t < y.t : x.entry->id < y.entry->id;
    });
    out.resize(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) FillHit(out[i], hits[i].entry, q.origin, q.dir, hits[i].t, hits[i].normal);
    return out;
}

// Tests a single collider with no tree search. Layers are not filtered and triggers count, as the
// caller has named the collider it wants.
bool PhysicsWorld::RaycastOne(const Collider& c, const Ray& ray, float maxDistance, RaycastHit& hit) const {
    ColliderEntry* e = c.entry_;
    RayQuery q;
    if (!e || !PrepareRay(ray, maxDistance, LayerMask::kEverything, true, q)) return false;
    MakeCurrent(*e);
    float t;
    Vec3 n;
    if (!RayTestEntry(*e, q.origin, q.dir, q.maxDistance, t, n)) return false;
    FillHit(hit, e, q.origin, q.dir, t, n);
    return true;
}

}  // namespace engine
