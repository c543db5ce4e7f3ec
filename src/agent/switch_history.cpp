/*
 * Collects the state switches of followed brains and prints them as text. Following a brain adds
 * one entry to each list of the record and subscribes a handler, which appends to the agent at its
 * own index. Entries are not removed or reordered, so those indices stay right while more brains
 * are added.
 */
#include "agent/switch_history.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "agent/base_state.h"
#include "agent/base_trigger.h"
#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/ref.h"
#include "engine/scene.h"

namespace Mindrel {

std::string SwitchText(const BaseState* previous, const BaseState* next, const BaseTrigger* cause) {
    const auto name = [](const BaseState* state) {
        return state ? Mindrels::TraceName(*state) : std::string("none");
    };
    return name(previous) + " -> " + name(next) + (cause ? " (" + cause->GetDisplayName() + ")" : "");
}

struct SwitchHistory::Record {
    std::vector<Agent> agents;
    std::vector<engine::Ref<Mindrels>> followed;  // in the order of `agents`
    std::vector<std::string> objectNames;         // likewise, as they were when followed
};

SwitchHistory::SwitchHistory() : record_(std::make_shared<Record>()) {}

void SwitchHistory::Follow(engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        std::vector<Mindrels*> brains;
        object->GetComponents(brains);
        for (Mindrels* brain : brains) {
            Follow(*brain);
        }
    }
}

void SwitchHistory::Follow(Mindrels& brain) {
    std::vector<engine::Ref<Mindrels>>& followed = record_->followed;
    // A second handler on the same brain would record each switch twice, so following a scene
    // again adds only its new brains.
    if (std::find(followed.begin(), followed.end(), engine::Ref<Mindrels>(brain)) != followed.end()) {
        return;
    }
    const std::string& name = brain.object().name();
    // Counts plain object names, not the numbered ones: a third "Guard" finds two earlier and
    // becomes "Guard #3", where the numbered names would show only one match.
    const auto namesakes = std::count(record_->objectNames.begin(), record_->objectNames.end(), name);
    record_->agents.push_back({namesakes == 0 ? name : name + " #" + std::to_string(namesakes + 1), {}});
    record_->objectNames.push_back(name);
    followed.emplace_back(brain);
    const size_t index = record_->agents.size() - 1;
    // The handler keeps an index because a later push_back may move the agents and leave a
    // reference dangling.
    brain.onStateChanged.Add(
        [record = record_, index, ref = engine::Ref<Mindrels>(brain)](BaseState* next, BaseState* previous) {
            if (const Mindrels* self = ref.get()) {
                record->agents[index].switches.push_back({self->time().frameCount, self->time().gameTime,
                                                          SwitchText(previous, next, self->switchCause())});
            }
        });
}

const std::vector<SwitchHistory::Agent>& SwitchHistory::agents() const {
    return record_->agents;
}

void SwitchHistory::Write(std::ostream& out) const {
    for (const Agent& agent : record_->agents) {
        out << agent.name << '\n';
        for (const Switch& change : agent.switches) {
            char stamp[64];
            // The fixed text and a 20-digit frame number take 36 characters, which leaves 27 for
            // the time; snprintf cuts off a longer stamp rather than overrun the buffer.
            std::snprintf(stamp, sizeof stamp,
                          "  frame %llu at %.3f s: ", static_cast<unsigned long long>(change.frame),
                          change.gameTime);
            out << stamp << change.text << '\n';
        }
    }
}

}  // namespace Mindrel
