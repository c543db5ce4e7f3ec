// A scene object's placement: local position, rotation and scale under an optional parent node.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/handle.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Node : public Tracked {
public:
    explicit Node(SceneObject& owner) : owner_(&owner) {}
    ~Node();

    SceneObject& object() const { return *owner_; }
    const std::string& name() const;

    glm::vec3 position() const;
    void SetPosition(glm::vec3 position);
    glm::quat rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Turns the node so that its forward axis points at `point`.
    void LookAt(glm::vec3 point, glm::vec3 worldUp = {0, 1, 0});
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);

    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    Node* parent() const { return parent_; }
    // Re-parents the node; with keepWorldPlacement the world position and rotation stay as they were.
    // Making a node a child of itself or of one of its descendants is refused (returns false).
    bool SetParent(Node* parent, bool keepWorldPlacement = true);
    const std::vector<Node*>& children() const { return children_; }
    bool IsChildOf(const Node& ancestor) const;
    Node* FindChild(std::string_view name) const;
    Node& root();

    // Counts every change to this node's placement; with parents' counts it tells whether a cached world
    // placement is stale.
    uint64_t changeCount() const { return changeCount_; }

private:
    friend class Scene;
    // Counts the change, marks the node's world placement stale and lists the node with its scene's moved
    // nodes. Its descendants are not visited: each finds out when it is read.
    void Changed();
    // Recomputes the cached world placement when the node itself changed or its parent's placement was
    // recomputed since, exactly as a walk up the parents would.
    void RefreshWorld() const;

    // The world placement a read returns comes first, next to the handle a Ref checks, so that reading a
    // node whose placement is known touches one cache line; the local placement a recomputation reads and
    // a move writes fills the next.
    Node* parent_ = nullptr;
    // World placement as of the last read; a read recomputes it only after something above moved. Moving
    // a node marks no child (a moving body would otherwise touch every child node each frame): a child's
    // placement is stale when its parent's was recomputed after it, which the stamps of one ever-rising
    // count tell.
    mutable uint64_t worldComputedAt_ = 0;
    mutable glm::vec3 worldPosition_{0};
    mutable bool worldStale_ = true;  // the node's own placement or its parent changed
    bool moved_ = false;              // listed with the scene's moved nodes
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    SceneObject* owner_;
    uint64_t changeCount_ = 0;
    std::vector<Node*> children_;
};

}  // namespace engine
