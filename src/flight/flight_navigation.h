// The scene's provider of flight paths. The provided answer is the straight line to the destination; a real
// path planner derives from this class and overrides GetPath.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/ref.h"
#include "flight/flight_area.h"

namespace Mindrel {

class FlightNavigation : public engine::Component {
public:
    // The waypoints in flight order, the first being the start point. The span lives only for the call.
    using GotPathDelegate = engine::Delegate<std::span<const glm::vec3> /*path*/>;
    using GotPathFailedDelegate = engine::Delegate<glm::vec3 /*attemptedDestination*/>;

    std::vector<engine::Ref<FlightArea>> flightAreas;

    // Answers with exactly one of the two callbacks, now or later. The provided answer comes at once: the
    // two-point path (startPoint, destination) to onGotPath; it never fails.
    virtual void GetPath(glm::vec3 startPoint, glm::vec3 destination, const GotPathDelegate& onGotPath,
                         const GotPathFailedDelegate& onGotPathFailed);

    // Every area of `flightAreas`.
    void DrawGizmos(engine::Gizmos& gizmos) const override;
};

void RegisterFlightNavigationTypes();

}  // namespace Mindrel
