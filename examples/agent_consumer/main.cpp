// Loads a scene with one guard and steps it for two seconds: the agent package in another game's loop.
#include <iostream>
#include <string>

#include "agent/agent.h"
#include "agent/agent_types.h"
#include "engine/engine.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: agent_consumer SCENE\n";
        return 2;
    }
    engine::RegisterEngineTypes();
    Mindrel::RegisterAgentTypes();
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
    world.RunFor(2, 1.0f / 60);
    std::cout << brain->object().name() << " is in state " << (brain->currentState() ? brain->currentState()->name : std::string("none")) << '\n';
    return 0;
}
