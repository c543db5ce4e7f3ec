/*
 * Keeps a node's local placement and derives its world placement through the chain of parents.
 * World setters convert to local values and end in Changed, which marks only this node; world
 * reads go through RefreshWorld, which brings the ancestors up to date first and recomputes only
 * what is stale. Parent and child pointers mirror each other, so SetParent and the destructor
 * update both sides.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/math.h"
#include "engine/scene.h"

namespace engine {

namespace {
// Stamps every recomputation of a cached world placement, in every scene and world: a child computed after
// its parent carries the higher stamp.
uint64_t worldComputations = 0;
}  // namespace

// Children outlive their parent and become roots, so their local values now count as world values.
// They must be marked stale here, because RefreshWorld compares stamps only when there is a
// parent.
Node::~Node() {
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->worldStale_ = true;
    }
}

const std::string& Node::name() const {
    return owner_->name();
}

void Node::Changed() {
    ++changeCount_;
    worldStale_ = true;
    // A node already listed is not listed again, however often it changes, though the count still
    // rises each time.
    if (!moved_) {
        moved_ = true;
        owner_->scene().NoteMoved(*this);
    }
}

void Node::RefreshWorld() const {
    if (parent_) {
        // Only a parent that is an up-to-date root can skip the call; with a grandparent above, a
        // change further up shows only by walking there.
        if (parent_->parent_ || parent_->worldStale_) {
            parent_->RefreshWorld();
        }
        // Say the parent was computed at stamp 5 and this node at 6. The parent moves and is
        // recomputed at 7, and as 7 > 6 this node is recomputed too.
        worldStale_ = worldStale_ || parent_->worldComputedAt_ > worldComputedAt_;
    }
    if (!worldStale_) {
        return;
    }
    // The same arithmetic, in the same order, as walking the chain on every read, so cached and walked
    // placements are the same floats.
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    // Taken after the parent's refresh, so this stamp is higher than the parent's.
    worldComputedAt_ = ++worldComputations;
    worldStale_ = false;
}

glm::vec3 Node::position() const {
    // A root read again since its last change, the most common read, skips the call (here, in rotation()
    // and for the parent in RefreshWorld).
    if (parent_ || worldStale_) {
        RefreshWorld();
    }
    return worldPosition_;
}

void Node::SetPosition(glm::vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Node::rotation() const {
    if (parent_ || worldStale_) {
        RefreshWorld();
    }
    return worldRotation_;
}

void Node::SetRotation(glm::quat rotation) {
    // World rotation is parent * local, so the local one is the parent's inverse applied from the
    // left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Node::eulerAngles() const {
    return QuatToEuler(rotation());
}

void Node::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}

// The order does not matter: each setter converts through the parent alone, not through this
// node's other values.
void Node::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Node::SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    Changed();
}

void Node::SetLocalRotation(glm::quat rotation) {
    // Keeps the rotation at unit length, so that rounding errors do not build up over repeated
    // turns.
    localRotation_ = glm::normalize(rotation);
    Changed();
}

void Node::SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    Changed();
}

glm::vec3 Node::lossyScale() const {
    // Scales are multiplied axis by axis without regard to rotation. Under a parent scaled (2, 1,
    // 1), an unscaled child turned 90 degrees about Z still reports (2, 1, 1), although its own Y
    // axis is the stretched one.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Node::forward() const {
    return rotation() * kForward;
}
glm::vec3 Node::right() const {
    return rotation() * kRight;
}
glm::vec3 Node::up() const {
    return rotation() * kUp;
}

void Node::LookAt(glm::vec3 point, glm::vec3 worldUp) {
    const glm::vec3 direction = point - position();
    // A point at the node's own position gives no direction, so the rotation stays.
    if (SquaredLength(direction) > 0) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

void Node::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    if (eulerDegrees == glm::vec3(0)) {
        return;  // nothing turns, so nothing is marked as moved
    }
    const glm::quat turn = EulerToQuat(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the node's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Node::Rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    const glm::vec3 unit = SafeNormalize(axis);
    if (unit == glm::vec3(0)) {
        return;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), unit);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Node::Translate(glm::vec3 offset, Space relativeTo) {
    // An offset in the node's own space is rotated but not scaled, so its length is in world
    // units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

glm::vec3 Node::TransformPoint(glm::vec3 localPoint) const {
    // Scale, then rotation, then position: with scale 2 at (5, 0, 0) and no turn, (1, 0, 0)
    // becomes (7, 0, 0). InverseTransformPoint undoes the steps in reverse, from the root down.
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

glm::vec3 Node::InverseTransformPoint(glm::vec3 worldPoint) const {
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A scale of zero flattens the axis and its coordinate cannot be recovered, so it becomes 0
    // instead of infinity.
    auto divide = [](float value, float scale) { return scale != 0 ? value / scale : 0.0f; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

glm::vec3 Node::TransformDirection(glm::vec3 localDirection) const {
    return rotation() * localDirection;
}

glm::vec3 Node::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

glm::mat4 Node::localToWorldMatrix() const {
    glm::mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns of the rotation applies scale before rotation, matching TransformPoint.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Node::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

bool Node::SetParent(Node* parent, bool keepWorldPlacement) {
    if (parent == parent_) {
        return true;
    }
    // A cycle would make every walk up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        return false;
    }
    // Read before the links change, while the old parent still defines the world placement.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    // Stamps cannot reveal a new parent, which may have been computed before this node was.
    worldStale_ = true;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    // Only position and rotation are restored; the local scale stays, so the world scale can
    // change.
    if (keepWorldPlacement) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    owner_->RefreshActiveInHierarchy();
    // Without keepWorldPlacement no setter has run, so the change is counted and listed here.
    Changed();
    return true;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* node = parent_; node; node = node->parent_) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

Node* Node::FindChild(std::string_view name) const {
    // Looks at direct children only and returns the first match in child order.
    for (Node* child : children_) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

Node& Node::root() {
    Node* node = this;
    while (node->parent_) {
        node = node->parent_;
    }
    return *node;
}

}  // namespace engine
