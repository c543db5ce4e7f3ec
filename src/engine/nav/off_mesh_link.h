// A connection between two points of the navigation mesh that agents cross by jumping or climbing. It becomes
// part of the mesh when the mesh is baked; moving its nodes later changes nothing until the next bake.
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
    float radius =
        0.5f;      // how near (across) a point of the mesh each end must be; vertically the agent climb
    int area = 0;  // 0 to 14, as area masks count them
};

void RegisterOffMeshLinkTypes();

}  // namespace engine
