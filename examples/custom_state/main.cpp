// A guard that patrols, hears a noise, investigates it and returns to its patrol: a state and a trigger of
// the game's own, used from a scene file next to the package's. Prints each switch with its game time; with
// --check, --list-types or --schema it runs the scene tools instead, which then know the game's types.
#include <cstdio>
#include <iostream>
#include <optional>

#include "agent/agent.h"
#include "agent/agent_types.h"
#include "engine/engine.h"
#include "heard_noise_trigger.h"
#include "investigate_state.h"
#include "tools/tools.h"

int main(int argc, char** argv) {
    engine::RegisterEngineTypes();
    Mindrel::RegisterAgentTypes();
    Guards::RegisterInvestigateState();  // before loading: the scene names these types
    Guards::RegisterHeardNoiseTrigger();
    // With the game's types registered, the scene tools know them too: custom_state --check guards.json,
    // custom_state --list-types, custom_state --schema > schema.json.
    if (const std::optional<int> tool = tools::RunTool({argv + 1, argv + argc}, std::cout, std::cerr)) {
        return *tool;
    }
    if (argc != 2) {
        std::cerr << "usage: custom_state SCENE\n" << tools::kToolUsage;
        return 2;
    }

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
