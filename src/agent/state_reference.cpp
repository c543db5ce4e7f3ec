/*
 * Reads a state reference from a scene file and, when it is given by name, looks the state up in a
 * second step. Read leaves such a target empty and defers BindByName, which searches the scene for
 * the brain holding the component and then that brain's states. The string BindByName returns is
 * its verdict: empty when there is nothing to refuse, otherwise the reason for refusal.
 */
#include "agent/state_reference.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/base_state.h"
#include "agent/base_trigger.h"
#include "agent/mindrels.h"
#include "engine/log.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace engine {

namespace {

using Mindrel::BaseState;
using Mindrel::BaseTrigger;
using Mindrel::Mindrels;

// Compares identity, not name or type, and follows subTriggers to any depth, so the nesting must
// not loop back on itself.
bool HoldsTrigger(const std::vector<Ref<BaseTrigger>>& triggers, const Component& holder) {
    return std::any_of(triggers.begin(), triggers.end(), [&](const Ref<BaseTrigger>& trigger) {
        return trigger && (trigger.get() == &holder || HoldsTrigger(trigger->subTriggers, holder));
    });
}

// Whether `holder` is the brain, one of its states, or a trigger of the brain or of one of its states.
bool BelongsTo(const Mindrels& brain, const Component& holder) {
    if (&brain == &holder || HoldsTrigger(brain.triggers, holder)) {
        return true;
    }
    return std::any_of(brain.states.begin(), brain.states.end(), [&](const Ref<BaseState>& state) {
        return state && (state.get() == &holder || HoldsTrigger(state->triggers, holder));
    });
}

// Objects are tried in scene order, so if several brains hold the component, the first one found
// is used.
const Mindrels* BrainOf(const Component& holder) {
    for (const auto& object : holder.scene().objects()) {
        for (const auto& component : object->components()) {
            const auto* brain = dynamic_cast<const Mindrels*>(component.get());
            if (brain && BelongsTo(*brain, holder)) {
                return brain;
            }
        }
    }
    return nullptr;
}

std::string StateNames(const Mindrels& brain) {
    std::string names;
    for (const Ref<BaseState>& state : brain.states) {
        if (state) {
            names += (names.empty() ? "\"" : ", \"") + state->name + "\"";
        }
    }
    return names.empty() ? "none" : names;
}

// Binds `target` to the state called `name` in the brain `holder` belongs to; what is wrong when it cannot.
std::string BindByName(const Component& holder, Ref<BaseState>& target, const std::string& name) {
    const Mindrels* brain = BrainOf(holder);
    if (!brain) {
        // Logged rather than returned, so this case does not refuse the file; the target stays
        // empty as Read left it.
        holder.log().Error(holder.type()->fullName() + " on '" + holder.object().name() + "': the state \"" +
                           name + "\" is named by name, but no brain holds this component, so it names none");
        return {};
    }
    const std::vector<Ref<BaseState>>& states = brain->states;
    // True when the target is itself an entry of the brain's states. A name there would be looked
    // up in the very list it belongs to, and could at best repeat another entry.
    if (&target >= states.data() && &target < states.data() + states.size()) {
        return "a brain's states are named by reference; names find states among them";
    }
    // Of several states with the same name, the first in the list is taken.
    for (const Ref<BaseState>& state : states) {
        if (state && state->name == name) {
            target = state;
            return {};
        }
    }
    return "no state is named \"" + name + "\" among the states of the brain on '" + brain->object().name() +
           "' (" + StateNames(*brain) + ")";
}

}  // namespace

void FieldCodec<Ref<BaseState>, void>::Read(const FieldReader& r, Ref<BaseState>& out) {
    if (!r.value().is_object()) {
        ReadReference(r, out);
        return;
    }
    const Json& value = r.value();
    // The name must be the only key: {"state": "Patrol", "x": 1} fails, and so does {"state": 3}.
    if (value.size() != 1 || !value.contains("state") || !value["state"].is_string()) {
        r.Fail("expected a state reference, or {\"state\": name}");
    }
    const Component* holder = r.context().component();
    if (!holder) {
        r.Fail("a state is found by name only from a component's field");
    }
    out = nullptr;
    // The name is copied, but the holder and the target are kept as pointers, so both must stay in
    // place until the check runs.
    r.context().DeferCheck([holder, target = &out, name = value["state"].get<std::string>()] {
        return BindByName(*holder, *target, name);
    });
}

// byName has to match the key that Read accepts.
FieldShape FieldCodec<Ref<BaseState>, void>::Shape() {
    FieldShape shape(FieldShape::Kind::Reference, typeid(BaseState));
    shape.byName = "state";
    return shape;
}

}  // namespace engine
