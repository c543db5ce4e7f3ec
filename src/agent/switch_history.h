// What each agent did: every completed state switch of the brains it follows, with the trigger that made
// it, stamped with the world's frame count (the frames --hash-every prints the state hash at) and game time,
// kept until the program asks for it. A program follows a scene's brains once they are loaded, runs, and
// prints the history, or reads it, when it likes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace Mindrel {

class BaseState;
class BaseTrigger;
class Mindrels;

// A switch as traces show it: "Patrol -> Seek (Line Of Sight)", states by their trace names, "none" for no
// state, and the trigger's display name when a trigger made the switch.
std::string SwitchText(const BaseState* previous, const BaseState* next, const BaseTrigger* cause);

class SwitchHistory {
public:
    struct Switch {
        uint64_t frame;
        double gameTime;
        std::string text;  // SwitchText
    };
    struct Agent {
        std::string name;              // its object's name, with " #2", " #3"... for later agents of a name
        std::vector<Switch> switches;  // in frame order
    };

    SwitchHistory();

    // Follows every brain of the scene that it does not follow yet; call again for brains made later (a
    // loaded scene's, an instantiated prefab's).
    void Follow(engine::Scene& scene);
    void Follow(Mindrels& brain);

    // In the order the agents were followed.
    const std::vector<Agent>& agents() const;
    // Each agent under its name, then its switches, one a line: "  frame 312 at 5.200 s: Patrol -> Seek
    // (Line Of Sight)".
    void Write(std::ostream& out) const;

private:
    struct Record;
    std::shared_ptr<Record> record_;  // shared with the brains' handlers, which may outlive this object
};

}  // namespace Mindrel
