// A connection between two points of the navigation mesh that agents cross by jumping or climbing.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {

class Node;

class OffMeshLink : public Component {
public:
    Ref<Node> startTransform;
    Ref<Node> endTransform;
    bool biDirectional = true;
    float radius = 0.5f;  // how near a point of the mesh each end must be
    int area = 0;
};

}  // namespace engine
