// A flying agent over a path provider that records what it is asked, for the flight tests.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "agent/agent.h"
#include "agent/agent_arena.h"
#include "engine/engine.h"
#include "flight/flight.h"
#include "support/test_world.h"

namespace flight_testing {

// The provided straight-line answer, with every request recorded by frame.
class CountingNavigation : public Mindrel::FlightNavigation {
public:
    struct Request {
        uint64_t frame;
        glm::vec3 destination;
    };
    std::vector<Request> requests;

    void GetPath(glm::vec3 startPoint, glm::vec3 destination, const GotPathDelegate& onGotPath,
                 const GotPathFailedDelegate& onGotPathFailed) override {
        requests.push_back({time().frameCount, destination});
        FlightNavigation::GetPath(startPoint, destination, onGotPath, onGotPathFailed);
    }

    // Requests per frame, in frame order.
    std::map<uint64_t, int> PerFrame() const {
        std::map<uint64_t, int> counts;
        for (const Request& request : requests) {
            ++counts[request.frame];
        }
        return counts;
    }
};

// Frames of 1/16 s, so that flight and turn times land exactly on frames.
inline constexpr float kDt = 1.0f / 16;

// An agent "Bat" at the origin facing +Z, with its brain and navigator, over a recording path provider.
class FlightTest : public testing_support::WorldTest {
protected:
    FlightTest()
        : navigation(scene->Create("Flight Navigation").AddComponent<CountingNavigation>()),
          agent(scene->Create("Bat")),
          brain(agent.AddComponent<Mindrel::Mindrels>()),
          navigator(agent.AddComponent<Mindrel::FlightNavigator>()) {}

    void Step() { world.Step(kDt); }
    float Now() const { return world.time().time(); }
    // Steps until `elapsed` seconds of game time have passed since `t0`.
    void RunUntil(float t0, float elapsed) {
        while (Now() - t0 < elapsed - kDt / 2) {
            Step();
        }
    }
    glm::vec3 Position() const { return agent.node().position(); }
    // Steps until the flight ends; false if it does not within `limit` seconds.
    bool FlyToEnd(float limit = 60) {
        for (float waited = 0; navigator.flying; waited += kDt) {
            if (waited > limit) {
                return false;
            }
            Step();
        }
        return true;
    }
    // A solid box in the way of the sweeps; a frame runs so the physics world knows where it is.
    void AddBox(glm::vec3 position, glm::vec3 size) {
        agent_test::AddBox(*scene, "Box", position, size);
        Step();
    }

    CountingNavigation& navigation;
    engine::SceneObject& agent;
    Mindrel::Mindrels& brain;
    Mindrel::FlightNavigator& navigator;
};

}  // namespace flight_testing
