#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include "engine/faults.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

namespace {

btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBullet(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(glm::quat q) {
    return IsFinite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w);
}

// The finaliser of splitmix64. It is a bijection, so changing any one input of a chain of mixes changes the
// result.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Changes whenever the node or one of its ancestors is moved, turned, scaled or re-parented. A sum of change
// counts would not do: re-parenting changes which counts are summed.
uint64_t PlacementStamp(const Node& node) {
    uint64_t stamp = 0;
    for (const Node* link = &node; link; link = link->parent()) {
        stamp = Mix(stamp ^ reinterpret_cast<uintptr_t>(link));
        stamp = Mix(stamp ^ link->changeCount());
    }
    return stamp;
}

// The collider settings that shape its body, compared bit for bit so that a setting that is not a number
// counts as unchanged (and is reported once, not every frame).
struct ShapeSettings {
    explicit ShapeSettings(const Collider& collider)
        : center(collider.center),
          size(collider.size),
          radius(collider.radius),
          height(collider.height),
          direction(collider.direction) {}
    bool operator==(const ShapeSettings& other) const {
        return std::memcmp(this, &other, sizeof(*this)) == 0;
    }

    glm::vec3 center;
    glm::vec3 size;
    float radius;
    float height;
    int direction;
};
static_assert(sizeof(ShapeSettings) == 9 * sizeof(float), "compared bit for bit, so it must have no padding");

struct BodyPlacement {
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 scale;
};

// Why a collider cannot be placed, or null when it can.
const char* Fault(Collider::Shape shape, const ShapeSettings& settings, const BodyPlacement& placement) {
    if (!IsFinite(settings.center) || !IsFinite(settings.size) || !std::isfinite(settings.radius) ||
        !std::isfinite(settings.height)) {
        return "its centre or size is not a finite number";
    }
    if (!IsFinite(placement.center) || !IsFinite(placement.rotation) || !IsFinite(placement.scale)) {
        return "its node's position, rotation or scale is not a finite number";
    }
    if (shape == Collider::Shape::Capsule && (settings.direction < 0 || settings.direction > 2)) {
        return "its direction is not 0 (X), 1 (Y) or 2 (Z)";
    }
    return nullptr;
}

using CapsuleAlongX = btCapsuleShapeX;
using CapsuleAlongY = btCapsuleShape;
using CapsuleAlongZ = btCapsuleShapeZ;

// A collider's part of the collision world.
struct Body {
    Body(Collider& owner, uint64_t id) : collider(&owner), node(&owner.node()), id(id), settings(owner) {
        object.setUserPointer(this);
    }

    // Valid while the body exists: a collider leaves the physics scene in OnDisable, before it can be
    // destroyed. Held directly because every step and query looks at every body.
    Collider* collider;
    const Node* node;
    uint64_t id;  // enabling order, which is the order trigger events are delivered in
    // What the collider and its node were when last synced.
    uint64_t placement = 0;
    ShapeSettings settings;
    bool isTrigger = false;
    glm::vec3 scale{0};
    bool inWorld = false;
    std::variant<btSphereShape, btBoxShape, CapsuleAlongX, CapsuleAlongY, CapsuleAlongZ> shape{
        std::in_place_type<btSphereShape>, btScalar(0)};
    btCollisionObject object;
};

btConvexShape& ShapeOf(Body& body) {
    return std::visit([](auto& shape) -> btConvexShape& { return shape; }, body.shape);
}

Body& BodyOf(const btCollisionObject& object) {
    return *static_cast<Body*>(object.getUserPointer());
}
Body& BodyOf(const btBroadphaseProxy& proxy) {
    return BodyOf(*static_cast<const btCollisionObject*>(proxy.m_clientObject));
}

void BuildShape(Body& body, Collider::Shape kind, const ShapeSettings& settings, glm::vec3 scale) {
    const glm::vec3 stretch = glm::abs(scale);
    switch (kind) {
        case Collider::Shape::Box:
            body.shape.emplace<btBoxShape>(ToBullet(0.5f * glm::abs(settings.size) * stretch));
            break;
        case Collider::Shape::Sphere:
            body.shape.emplace<btSphereShape>(std::abs(settings.radius) *
                                              std::max({stretch.x, stretch.y, stretch.z}));
            break;
        case Collider::Shape::Capsule: {
            const int axis = settings.direction;
            const float radius =
                std::abs(settings.radius) * std::max(stretch[(axis + 1) % 3], stretch[(axis + 2) % 3]);
            const float betweenCaps = std::max(0.0f, std::abs(settings.height) * stretch[axis] - 2 * radius);
            if (axis == 0) {
                body.shape.emplace<CapsuleAlongX>(radius, betweenCaps);
            } else if (axis == 1) {
                body.shape.emplace<CapsuleAlongY>(radius, betweenCaps);
            } else {
                body.shape.emplace<CapsuleAlongZ>(radius, betweenCaps);
            }
            break;
        }
    }
    body.object.setCollisionShape(&ShapeOf(body));
}

// Ignores trigger volumes and colliders on layers the mask leaves out.
bool Blocks(const btBroadphaseProxy& proxy, int layerMask) {
    const Body& body = BodyOf(proxy);
    return !body.isTrigger && MaskHasLayer(layerMask, body.collider->object().layer());
}

// How far a ray from `from` along the unit `direction` goes before it enters the sphere, or a negative number
// when it misses the sphere or starts inside it.
btScalar EnterSphere(const btVector3& from, const btVector3& direction, const btVector3& centre,
                     btScalar radius) {
    const btVector3 offset = from - centre;
    const btScalar along = offset.dot(direction);
    const btScalar outside = offset.length2() - radius * radius;
    const btScalar discriminant = along * along - outside;
    if (outside <= 0 || along > 0 || discriminant < 0) {
        return -1;
    }
    return -along - btSqrt(discriminant);
}

// Where a ray from `from` along the unit `direction` enters the capsule of the segment `a`–`b` (a sphere when
// they are one point): false when it misses it or starts inside it. The capsule is its side and its two end
// spheres; the ray comes to whichever it enters first, as it cannot reach an end face without entering its
// sphere.
bool EnterCapsule(const btVector3& from, const btVector3& direction, const btVector3& a, const btVector3& b,
                  btScalar radius, btScalar& distance, btVector3& normal) {
    const btVector3 axis = b - a;
    const btScalar axisLength2 = axis.length2();
    const auto nearestOnAxis = [&](const btVector3& point) {
        return axisLength2 > 0
                   ? a + axis * btClamped((point - a).dot(axis) / axisLength2, btScalar(0), btScalar(1))
                   : a;
    };
    if ((from - nearestOnAxis(from)).length2() <= radius * radius) {
        return false;
    }
    btScalar nearest = BT_LARGE_FLOAT;
    for (const btVector3* end : {&a, &b}) {
        if (const btScalar entry = EnterSphere(from, direction, *end, radius); entry >= 0) {
            nearest = std::min(nearest, entry);
        }
    }
    if (axisLength2 > 0) {
        // The side: the parts of the ray's start and direction across the axis meet the radius.
        const btVector3 unitAxis = axis / btSqrt(axisLength2);
        const btVector3 offset = from - a;
        const btVector3 offsetAcross = offset - unitAxis * offset.dot(unitAxis);
        const btVector3 directionAcross = direction - unitAxis * direction.dot(unitAxis);
        const btScalar speed2 = directionAcross.length2();
        const btScalar along = offsetAcross.dot(directionAcross);
        const btScalar discriminant = along * along - speed2 * (offsetAcross.length2() - radius * radius);
        if (speed2 > 0 && discriminant >= 0) {
            const btScalar entry = (-along - btSqrt(discriminant)) / speed2;
            const btScalar height = (offset + direction * entry).dot(unitAxis);
            if (entry >= 0 && height >= 0 && height * height <= axisLength2) {
                nearest = std::min(nearest, entry);
            }
        }
    }
    if (nearest == BT_LARGE_FLOAT) {
        return false;
    }
    distance = nearest;
    const btVector3 point = from + direction * nearest;
    normal = (point - nearestOnAxis(point)).normalized();
    return true;
}

// Walks the broadphase along a ray and keeps the nearest hit. Boxes, the common collider, are cut by slabs in
// their own frame; spheres and capsules are met in closed form; any other shape goes through Bullet's convex
// ray test. A collider the ray starts inside is not hit.
class RayQuery : public btBroadphaseRayCallback {
public:
    RayQuery(const btVector3& from, const btVector3& to, int layerMask)
        : nearest(from, to), layerMask_(layerMask) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (Blocks(*proxy, layerMask_)) {
            Test(*static_cast<btCollisionObject*>(proxy->m_clientObject));
        }
        return true;
    }

    btCollisionWorld::ClosestRayResultCallback nearest;

private:
    void Test(btCollisionObject& object) {
        const btTransform& place = object.getWorldTransform();
        const btCollisionShape& shape = *object.getCollisionShape();
        const btVector3& from = nearest.m_rayFromWorld;
        const btVector3& to = nearest.m_rayToWorld;
        if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE ||
            shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            TestRound(object);
            return;
        }
        if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &object, &shape,
                                            place, nearest);
            return;
        }
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        btScalar fraction = nearest.m_closestHitFraction;
        btVector3 normal(0, 0, 0);
        // A ray starting inside the box enters it at 0 through no face, so with no normal. The normal comes
        // back pointing into the box.
        if (btRayAabb(place.invXform(from), place.invXform(to), -half, half, fraction, normal) &&
            !normal.isZero()) {
            nearest.m_closestHitFraction = fraction;
            nearest.m_collisionObject = &object;
            nearest.m_hitNormalWorld = place.getBasis() * -normal;
            nearest.m_hitPointWorld.setInterpolate3(from, to, fraction);
        }
    }

    // A sphere is a capsule whose segment is one point.
    void TestRound(btCollisionObject& object) {
        const btTransform& place = object.getWorldTransform();
        const btCollisionShape& shape = *object.getCollisionShape();
        btVector3 half(0, 0, 0);
        btScalar radius;
        if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            half[capsule.getUpAxis()] = capsule.getHalfHeight();
            radius = capsule.getRadius();
        } else {
            radius = static_cast<const btSphereShape&>(shape).getRadius();
        }
        const btVector3& from = nearest.m_rayFromWorld;
        const btVector3 ray = nearest.m_rayToWorld - from;
        const btScalar length = ray.length();
        btScalar distance;
        btVector3 normal;
        if (EnterCapsule(from, ray / length, place * -half, place * half, radius, distance, normal) &&
            distance < nearest.m_closestHitFraction * length) {
            nearest.m_closestHitFraction = distance / length;
            nearest.m_collisionObject = &object;
            nearest.m_hitNormalWorld = normal;
            nearest.m_hitPointWorld = from + ray * nearest.m_closestHitFraction;
        }
    }

    int layerMask_;
};

// The gap between two shapes, negative when they overlap, infinite when GJK cannot tell. GJK runs on the
// shapes' cores (a sphere's centre, a capsule's segment, a box shrunk by its margin): the gap is what the
// margins leave of the cores' distance, and cores that meet overlap, which needs no penetration depth. A
// box's edges are rounded by its margin here, at most 4 cm.
btScalar Separation(const btConvexShape& shapeA, const btTransform& placeA, const btConvexShape& shapeB,
                    const btTransform& placeB) {
    btGjkEpaSolver2::sResults results;
    if (btGjkEpaSolver2::Distance(&shapeA, placeA, &shapeB, placeB, placeB.getOrigin() - placeA.getOrigin(),
                                  results)) {
        return results.distance - (shapeA.getMargin() + shapeB.getMargin());
    }
    return results.status == btGjkEpaSolver2::sResults::Penetrating ? -BT_LARGE_FLOAT : BT_LARGE_FLOAT;
}

// How close Bullet's sweep comes to what it hits before it reports the contact.
constexpr btScalar kSweepContactGap = 0.001f;

// What the capsule overlaps or touches where it starts is not in its way, as a ray is not stopped by a
// collider it starts inside. Bullet's sweep would find that out too, but only through its penetration
// solver, which costs more than the rest of the sweep (a player's sweeps all start inside its own collider),
// so such colliders are left out before the sweep by a GJK distance.
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btConvexShape& shape, const btTransform& from, const btTransform& to, int layerMask)
        : ClosestConvexResultCallback(from.getOrigin(), to.getOrigin()),
          shape(&shape),
          from(from),
          layerMask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Blocks(*proxy, layerMask)) {
            return false;
        }
        Body& body = BodyOf(*proxy);
        return Separation(*shape, from, ShapeOf(body), body.object.getWorldTransform()) > kSweepContactGap;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction <= 0) {
            return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btConvexShape* shape;
    btTransform from;
    int layerMask;
};

// Two colliders touching, one of them a trigger volume; ids in ascending order.
struct Pair {
    uint64_t firstId;
    uint64_t secondId;
    Ref<Collider> first;
    Ref<Collider> second;
    bool operator<(const Pair& other) const {
        return std::tie(firstId, secondId) < std::tie(other.firstId, other.secondId);
    }
};

Pair MakePair(const Body& a, const Body& b) {
    return a.id < b.id ? Pair{a.id, b.id, a.collider, b.collider} : Pair{b.id, a.id, b.collider, a.collider};
}

bool Overlapping(Body& a, Body& b) {
    return Separation(ShapeOf(a), a.object.getWorldTransform(), ShapeOf(b), b.object.getWorldTransform()) < 0;
}

// Collects the colliders whose boxes meet a trigger volume's and that touch it. Two volumes meeting are
// found from both sides; the older one keeps the pair.
struct OverlapQuery : btBroadphaseAabbCallback {
    OverlapQuery(Body& trigger, std::vector<Pair>& out) : trigger(&trigger), out(&out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        Body& other = BodyOf(*proxy);
        if ((!other.isTrigger || other.id > trigger->id) &&
            &other.collider->object() != &trigger->collider->object() && Overlapping(*trigger, other)) {
            out->push_back(MakePair(*trigger, other));
        }
        return true;
    }
    Body* trigger;
    std::vector<Pair>* out;
};

// The world needs a dispatcher, but queries and trigger tests never draw on its pools, which Bullet sizes by
// default for thousands of contacts.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

using TriggerHook = void (Component::*)(Collider&);

}  // namespace

struct PhysicsScene::Impl {
    explicit Impl(Scene& scene) : scene(&scene) {
        broadphase.m_deferedcollide = true;  // pairs are never tracked (see FindOverlaps), so never collided
    }

    void Add(Collider& collider) {
        if (collider.proxy_ >= 0) {
            return;
        }
        collider.proxy_ = static_cast<int>(bodies.size());
        bodies.push_back(std::make_unique<Body>(collider, nextId++));
        Sync(*bodies.back());
    }

    void Remove(Collider& collider) {
        if (collider.proxy_ < 0) {
            return;
        }
        const size_t index = static_cast<size_t>(collider.proxy_);
        Leave(*bodies[index]);
        const uint64_t id = bodies[index]->id;
        std::erase_if(pairs, [id](const Pair& pair) { return pair.firstId == id || pair.secondId == id; });
        std::swap(bodies[index], bodies.back());
        bodies.pop_back();
        if (index < bodies.size()) {
            bodies[index]->collider->proxy_ = static_cast<int>(index);
        }
        collider.proxy_ = -1;
    }

    void SyncMoved() {
        for (const auto& body : bodies) {
            const Collider& collider = *body->collider;
            if (body->placement != PlacementStamp(*body->node) ||
                !(body->settings == ShapeSettings(collider)) || body->isTrigger != collider.isTrigger) {
                Sync(*body);
            }
        }
    }

    // Before a query only the bodies below nodes that moved since the last sync are placed again; collider
    // settings changed meanwhile are taken up by the next step.
    void SyncMovedNodes() {
        scene->DrainMovedNodes([this](Node& node) { SyncBelow(node); });
    }

    void SyncBelow(Node& node) {
        for (const auto& component : node.object().components()) {
            if (auto* collider = dynamic_cast<Collider*>(component.get());
                collider && collider->proxy_ >= 0) {
                Sync(*bodies[static_cast<size_t>(collider->proxy_)]);
            }
        }
        for (Node* child : node.children()) {
            SyncBelow(*child);
        }
    }

    void Sync(Body& body) {
        Collider& collider = *body.collider;
        const Node& node = *body.node;
        const BodyPlacement placement{node.TransformPoint(collider.center), node.rotation(),
                                      node.lossyScale()};
        const ShapeSettings settings(collider);
        const bool reshape = !(settings == body.settings) || placement.scale != body.scale || !body.inWorld;
        body.placement = PlacementStamp(node);
        body.settings = settings;
        body.isTrigger = collider.isTrigger;
        body.scale = placement.scale;
        if (const char* fault = Fault(collider.shape(), settings, placement)) {
            scene->world().log().Error(
                FaultLine(collider, std::string("takes no part in physics until mended: ") + fault));
            Leave(body);
            return;
        }
        if (reshape) {
            BuildShape(body, collider.shape(), settings, placement.scale);
        }
        body.object.setWorldTransform(btTransform(ToBullet(placement.rotation), ToBullet(placement.center)));
        if (body.inWorld) {
            world.updateSingleAabb(&body.object);
        } else {
            Join(body);
        }
        btVector3 min, max;
        body.object.getCollisionShape()->getAabb(body.object.getWorldTransform(), min, max);
        collider.boundsMin_ = ToGlm(min);
        collider.boundsMax_ = ToGlm(max);
    }

    void Join(Body& body) {
        world.addCollisionObject(&body.object);
        body.inWorld = true;
    }

    void Leave(Body& body) {
        if (body.inWorld) {
            world.removeCollisionObject(&body.object);
            body.inWorld = false;
        }
    }

    // Whether the collider is still enabled as the same registration (not disabled, or disabled and enabled
    // again, since the pair was found).
    bool Registered(const Ref<Collider>& ref, uint64_t id) const {
        const Collider* collider = ref.get();
        return collider && collider->proxy_ >= 0 && bodies[static_cast<size_t>(collider->proxy_)]->id == id;
    }

    void Step() {
        scene->DrainMovedNodes([](Node&) {});
        SyncMoved();
        FindOverlaps(current);
        exits.clear();
        enters.clear();
        std::set_difference(pairs.begin(), pairs.end(), current.begin(), current.end(),
                            std::back_inserter(exits));
        std::set_difference(current.begin(), current.end(), pairs.begin(), pairs.end(),
                            std::back_inserter(enters));
        pairs.swap(current);
        Deliver(exits, &Component::OnTriggerExit);
        Deliver(enters, &Component::OnTriggerEnter);
    }

    // Only pairs with a trigger volume matter, so each volume asks the broadphase what its box meets, rather
    // than the broadphase tracking every pair of boxes that meet.
    void FindOverlaps(std::vector<Pair>& out) {
        out.clear();
        for (const auto& body : bodies) {
            if (body->inWorld && body->isTrigger) {
                const btBroadphaseProxy& proxy = *body->object.getBroadphaseHandle();
                OverlapQuery query(*body, out);
                broadphase.aabbTest(proxy.m_aabbMin, proxy.m_aabbMax, query);
            }
        }
        std::sort(out.begin(), out.end());
    }

    // Callbacks may enable, disable, move or destroy anything: each half of an event is delivered only while
    // both colliders are still enabled as they were when the pair was found.
    void Deliver(const std::vector<Pair>& events, TriggerHook hook) {
        for (const Pair& pair : events) {
            Notify(pair, pair.first, pair.second, hook);
            Notify(pair, pair.second, pair.first, hook);
        }
    }

    void Notify(const Pair& pair, const Ref<Collider>& receiver, const Ref<Collider>& other,
                TriggerHook hook) {
        if (!Registered(pair.first, pair.firstId) || !Registered(pair.second, pair.secondId)) {
            return;
        }
        SceneObject& object = receiver->object();
        const size_t count =
            object.components().size();  // a component added by a callback is not yet running
        for (size_t i = 0; i < count; ++i) {
            Component& component = *object.components()[i];
            if (component.isRunning() && object.activeInHierarchy() && !object.destroyRequested()) {
                (component.*hook)(*other);
            }
        }
    }

    // How far a cast from `origin` needs to look: `maxDistance`, but no farther than the farthest corner of
    // the colliders' bounds (plus `padding` for the cast shape), so that an endless cast stays finite.
    float Reach(glm::vec3 origin, float maxDistance, float padding) const {
        btVector3 min, max;
        broadphase.getBroadphaseAabb(min, max);
        const glm::vec3 farthest = glm::max(glm::abs(origin - ToGlm(min)), glm::abs(origin - ToGlm(max)));
        return std::min(maxDistance, glm::length(farthest) + padding + 1.0f);
    }

    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
        hit = {};
        const glm::vec3 unit = SafeNormalize(direction);
        if (!IsFinite(origin) || !IsFinite(unit) || unit == glm::vec3(0) || !(maxDistance > 0)) {
            return false;
        }
        SyncMovedNodes();
        const float length = Reach(origin, maxDistance, 0);
        const btVector3 from = ToBullet(origin);
        const btVector3 to = ToBullet(origin + unit * length);
        RayQuery ray(from, to, layerMask);
        broadphase.rayTest(from, to, ray);
        if (!ray.nearest.hasHit()) {
            return false;
        }
        Collider& collider = *BodyOf(*ray.nearest.m_collisionObject).collider;
        hit = {ToGlm(ray.nearest.m_hitPointWorld), ToGlm(ray.nearest.m_hitNormalWorld),
               float(ray.nearest.m_closestHitFraction) * length, &collider, &collider.node()};
        return true;
    }

    bool CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction, RaycastHit& hit,
                     float maxDistance, int layerMask) {
        hit = {};
        const glm::vec3 unit = SafeNormalize(direction);
        const glm::vec3 axis = point2 - point1;
        const float betweenCaps = glm::length(axis);
        if (!IsFinite(point1) || !IsFinite(point2) || !IsFinite(unit) || unit == glm::vec3(0) ||
            !(radius >= 0) || !(maxDistance > 0)) {
            return false;
        }
        SyncMovedNodes();
        const glm::vec3 center = 0.5f * (point1 + point2);
        const float length = Reach(center, maxDistance, radius + 0.5f * betweenCaps);
        const btCapsuleShape capsule(radius, betweenCaps);
        const btQuaternion turn = betweenCaps > 0
                                      ? shortestArcQuat(btVector3(0, 1, 0), ToBullet(axis / betweenCaps))
                                      : btQuaternion::getIdentity();
        const btTransform from(turn, ToBullet(center));
        const btTransform to(turn, ToBullet(center + unit * length));
        SweepFilter sweep(capsule, from, to, layerMask);
        world.convexSweepTest(&capsule, from, to, sweep);
        if (!sweep.hasHit()) {
            return false;
        }
        Collider& collider = *BodyOf(*sweep.m_hitCollisionObject).collider;
        hit = {ToGlm(sweep.m_hitPointWorld), ToGlm(sweep.m_hitNormalWorld),
               float(sweep.m_closestHitFraction) * length, &collider, &collider.node()};
        return true;
    }

    Scene* scene;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btNullPairCache noPairs;  // see FindOverlaps
    btDbvtBroadphase broadphase{&noPairs};
    // Declared before the world, which takes the bodies' objects out of the broadphase when it goes.
    std::vector<std::unique_ptr<Body>> bodies;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    uint64_t nextId = 1;
    // Trigger pairs of the last step (sorted), and the step's scratch lists.
    std::vector<Pair> pairs;
    std::vector<Pair> current;
    std::vector<Pair> exits;
    std::vector<Pair> enters;
};

PhysicsScene::PhysicsScene(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsScene::~PhysicsScene() = default;

bool PhysicsScene::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    return impl_->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool PhysicsScene::Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, int layerMask) {
    return impl_->Raycast(start, end - start, hit, glm::length(end - start), layerMask);
}

bool PhysicsScene::CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                               float maxDistance, int layerMask) {
    RaycastHit hit;
    return impl_->CapsuleCast(point1, point2, radius, direction, hit, maxDistance, layerMask);
}

bool PhysicsScene::CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                               RaycastHit& hit, float maxDistance, int layerMask) {
    return impl_->CapsuleCast(point1, point2, radius, direction, hit, maxDistance, layerMask);
}

void PhysicsScene::Step() {
    impl_->Step();
}
void PhysicsScene::Add(Collider& collider) {
    impl_->Add(collider);
}
void PhysicsScene::Remove(Collider& collider) {
    impl_->Remove(collider);
}

}  // namespace engine
