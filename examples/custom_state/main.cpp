// A guard that patrols, hears a noise, investigates it and returns to its patrol: a state and a trigger of
// the game's own, used from a scene file next to the package's. Prints each switch with its game time.
#include <cstdio>
#include <iostream>

#include "agent/agent.h"
#include "agent/agent_types.h"
#include "engine/engine.h"
#include "heard_noise_trigger.h"
#include "investigate_state.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: custom_state SCENE\n";
        return 2;
    }
    engine::RegisterEngineTypes();
    Mindrel::RegisterAgentTypes();
    Guards::RegisterInvestigateState();  // before loading: the scene names these types
    Guards::RegisterHeardNoiseTrigger();

    engine::World world;
    if (const engine::Status loaded = world.LoadScene(argv[1]); !loaded.ok()) {
        std::cerr << loaded.message() << '\n';
        return 1;
    }
    auto* brain = world.scene().FindObjectOfType<Mindrel::Mindrels>();
    if (!brain) {
        std::cerr << "the scene has no brain\n";
        return 1;
    }
    brain->onStateChanged.Add([&world](Mindrel::BaseState* now, Mindrel::BaseState* before) {
        std::printf("%5.1f s  %s -> %s\n", world.time().time(), before ? before->name.c_str() : "none",
                    now->name.c_str());
    });
    world.RunFor(20, 1.0f / 60);
    return 0;
}
