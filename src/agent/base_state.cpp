/*
 * Runs the part of a state's life that is common to all states. InitState prepares the clock,
 * finder and triggers, calls the derived Init, and then applies the entry effects: animation,
 * items and variable changes. In a frame, HandleReason refreshes the finder and lets the triggers
 * switch away before the derived Reason is asked; HandleAction then updates deltaTime and calls
 * the derived Action. The finder is shared state: it is either the brain's or the state's own, and
 * the triggers receive whichever the state ended up with.
 */
#include "agent/base_state.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <numbers>

#include "agent/base_trigger.h"
#include "agent/mindrels.h"
#include "engine/log.h"
#include "engine/message.h"
#include "engine/random.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace Mindrel {

namespace {
// The first float past the int range. The largest float below it, 2147483520, still fits an int,
// so testing with >= keeps the later cast in SpawnItems defined.
constexpr float kItemCountLimit = 2147483648.0f;
}

float BaseState::difficulty = 1;

void BaseState::Constructed() {
    objectFinder.MakeWhenNeeded(*this);
}

void BaseState::Wake() {
    objectFinder.Wake(scene());
}

// The order matters: the finder must be settled before the triggers, which are handed it, and both
// are ready when the derived Init runs. Variable changes come last, so Init and the triggers' Init
// still see the values from before this state's changes.
void BaseState::InitState(Mindrels& fsm) {
    // Restarts the clock so that the first action measures from entry. A state last active at time
    // 4 and entered again at 10 would otherwise begin with a delta of about 6 seconds.
    lastActionTime = time().time();
    deltaTime = 0;
    InitObjectFinder(fsm);
    InitTriggers(fsm);
    Init(fsm);
    if (playAnimation()) {
        PlayRandomAnimation(fsm);
    }
    if (spawnItemsOnStateEnter) {
        SpawnItems(fsm);
    }
    ChangeVars(fsm);
}

void BaseState::InitObjectFinder(Mindrels& fsm) {
    // The brain refreshed its own finder at the start of the switch; only a finder of our own needs it.
    if (objectFinder.Adopt(fsm.objectFinder, ownsObjectFinder)) {
        objectFinder->CacheTransforms(CachePoint::StateChanged);
    }
}

void BaseState::InitTriggers(Mindrels& fsm) {
    // By index: a trigger's Init may switch states, and the list must be re-read after it.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (BaseTrigger* trigger = triggers[i].get()) {
            trigger->HandleInit(fsm, objectFinder);
        } else {
            // The message names the brain's current state; this state stands in when the brain has
            // none.
            const BaseState* entered = fsm.currentState() ? fsm.currentState() : this;
            log().Error("Null subTrigger in state: " + entered->GetDisplayName());
        }
    }
}

// The refresh comes first so that triggers and Reason work with this frame's transforms if the
// finder caches every frame. Once a trigger has fired, Reason is not called and the false result
// keeps this state from acting.
bool BaseState::HandleReason(Mindrels& fsm) {
    objectFinder->CacheTransforms(CachePoint::EveryFrame);
    if (CheckTriggers(fsm)) {
        return false;
    }
    return Reason(fsm);
}

// The list order is a priority: triggers after the first that fires are not evaluated in that
// frame. The size is read again on each pass, as in InitTriggers.
bool BaseState::CheckTriggers(Mindrels& fsm) {
    for (size_t i = 0; i < triggers.size(); ++i) {
        BaseTrigger* trigger = triggers[i].get();
        if (trigger && trigger->HandleEvaluate(fsm)) {
            return true;
        }
    }
    return false;
}

// The clock is updated first because Action may read deltaTime.
void BaseState::HandleAction(Mindrels& fsm) {
    CalculateDeltaTime(fsm);
    Action(fsm);
}

void BaseState::CalculateDeltaTime(const Mindrels& fsm) {
    // The brain's clock is the state's (one world), read where the frame's work already is.
    const float now = fsm.time().time();
    // Measures from the last action, not the last frame: with actions at 12.0 and 12.5 and none
    // between, the delta is 0.5.
    deltaTime = now - lastActionTime;
    lastActionTime = now;
}

// Returning the brain's own position means no movement; states that move override this.
glm::vec3 BaseState::GetNextMovement(Mindrels& fsm) {
    return fsm.node().position();
}

void BaseState::PlayRandomAnimation(Mindrels& fsm) {
    if (animationStates.empty()) {
        return;
    }
    const size_t count = animationStates.size();
    // Scales the draw to an index: with 3 entries, 0.5 gives 1.5 and so entry 1. A draw of exactly
    // 1 would give 3, one past the end, which the min below brings back to 2.
    const auto index = static_cast<size_t>(random().Value() * static_cast<float>(count));
    fsm.PlayAnimation(animationStates[std::min(index, count - 1)].get());
}

// All refusals come before the first copy is made, so a refused entry spawns nothing at all.
void BaseState::SpawnItems(Mindrels& fsm) {
    if (spawnableItems.empty()) {
        log().Warning("No items in the item list");
        return;
    }
    // Scattered placement never uses the node, so it may be missing there.
    if (exactPosition && itemSpawnMode == ItemSpawnMode::Transform && !itemSpawnTfm) {
        log().Error("The item spawn node of '" + object().name() + "' is missing; no items are spawned");
        return;
    }
    const glm::vec3 spawnPoint = ItemSpawnPosition();
    // Written as a negation so that NaN, for which every comparison is false, also leaves here
    // along with zero and negative amounts.
    if (!(totalAmount > 0)) {
        return;
    }
    // An endless amount, or one past any count an int holds (2^31), would never finish the entry sequence.
    if (totalAmount >= kItemCountLimit) {
        log().Warning("The item amount of '" + object().name() + "' is endless; no items are spawned");
        return;
    }
    // Rounds up, so 2.5 spawns 3 items and 0.2 spawns 1.
    int itemCount = static_cast<int>(std::ceil(totalAmount));
    if (itemCount > kItemsPerEntry) {
        log().Warning("The item amount of '" + object().name() + "' is " + std::to_string(itemCount) +
                      "; one entry spawns at most " + std::to_string(kItemsPerEntry) + " items");
        itemCount = kItemsPerEntry;
    }
    for (int k = 0; k < itemCount; ++k) {
        const engine::Prefab& item =
            spawnableItems[random().Range(0, static_cast<int>(spawnableItems.size()))];
        engine::SceneObject* copy = scene().Instantiate(item);
        // A failed copy uses up its turn; the remaining items are still tried.
        if (!copy) {
            continue;
        }
        if (exactPosition) {
            copy->node().SetPosition(spawnPoint);
        } else {
            // Position of this item in the series, as a share of a full turn: with an amount of 4,
            // item 1 has u = 0.25 and a = pi / 2.
            const float u = std::clamp(static_cast<float>(k) / totalAmount, 0.0f, 1.0f);
            const float a = 2 * std::numbers::pi_v<float> * u;
            const float step = std::numbers::pi_v<float> / (totalAmount + 1);
            const float r1 = random().Value();
            const float r2 = random().Value();
            // Offsets stay within 0.5 sideways and are always 2 up. For the first item a is 0, so
            // whatever the draws it lands at (0.5, 2, 0) from the state's object.
            const glm::vec3 scatter{0.5f * std::cos(a * r1 * step), 2, 0.5f * std::sin(step * a * r2)};
            copy->node().SetPosition(node().position() + scatter);
        }
        // Sent after placement, so a receiver finds the copy already in position. The std::any
        // holds a Mindrels*, and a receiver has to cast to exactly that type.
        engine::SendMessage(*copy, "OnItemSpawned", std::any(&fsm), false);
    }
}

glm::vec3 BaseState::ItemSpawnPosition() const {
    switch (itemSpawnMode) {
        case ItemSpawnMode::Transform:
            // Only exact placement uses the point; SpawnItems refuses it without the node.
            return itemSpawnTfm ? itemSpawnTfm->position() : glm::vec3(0);
        case ItemSpawnMode::SpawnPoint:
            return itemSpawnPoint;
        case ItemSpawnMode::AIPosition:
            return node().position();
    }
    // Reached only with a mode value outside the enumerators.
    return glm::vec3(0);
}

void BaseState::ChangeVars(Mindrels& fsm) {
    // Changes see the results of earlier ones: a variable at 5 with IncreaseBy 2 and then
    // DecreaseBy 1 ends at 6.
    for (const Variable& change : variables) {
        // Guards the indexing below, since the index comes from the state's data and the list
        // belongs to whichever brain enters.
        if (change.selectedIndex < 0 || change.selectedIndex >= static_cast<int>(fsm.userVariables.size())) {
            log().Warning("The variable change of '" + object().name() + "' names user variable " +
                          std::to_string(change.selectedIndex) + ", which '" + fsm.object().name() +
                          "' does not have; it is skipped");
            continue;
        }
        MindrelVariable& variable = fsm.userVariables[static_cast<size_t>(change.selectedIndex)];
        const float c = change.changingValue;
        switch (change.changeVariableMode) {
            case ChangeVariableMode::ChangeTo:
                // A boolean is true only for exactly 1, so 0.5 or 2 writes "False".
                variable.value = variable.IsBoolean() ? (c == 1.0f ? "True" : "False") : FloatText(c);
                break;
            case ChangeVariableMode::IncreaseBy:
                variable.value = FloatText(variable.GetFloatValue() + c);
                break;
            case ChangeVariableMode::DecreaseBy:
                variable.value = FloatText(variable.GetFloatValue() - c);
                break;
        }
    }
}

// The quoted names are what scene files refer to, so renaming one breaks the files that use it.
void RegisterBaseStateTypes() {
    engine::RegisterEnum<ItemSpawnMode>({{ItemSpawnMode::AIPosition, "AIPosition"},
                                         {ItemSpawnMode::SpawnPoint, "SpawnPoint"},
                                         {ItemSpawnMode::Transform, "Transform"}});
    engine::RegisterEnum<ChangeVariableMode>({{ChangeVariableMode::ChangeTo, "ChangeTo"},
                                              {ChangeVariableMode::IncreaseBy, "IncreaseBy"},
                                              {ChangeVariableMode::DecreaseBy, "DecreaseBy"}});
    engine::Register<Sound>("Mindrel.Sound")
        .Field("audioClip", &Sound::audioClip, "the WAV sound played")
        .Field("audioVolume", &Sound::audioVolume, "volume, 0 to 1")
        .Field("audioPitch", &Sound::audioPitch, "pitch; 1 plays the sound as recorded")
        .Field("audioPitchRandomness", &Sound::audioPitchRandomness,
               "the pitch varies by up to this much either way at each play")
        .Field("loopAudio", &Sound::loopAudio,
               "repeat the sound until the source is stopped or plays another");
    engine::Register<Variable>("Mindrel.Variable")
        .Field("changeVariableMode", &Variable::changeVariableMode,
               "how the user variable changes on entry: set to, increased by or decreased by the value")
        .Field("selectedIndex", &Variable::selectedIndex,
               "index of the user variable in the brain's userVariables")
        .Field("changingValue", &Variable::changingValue,
               "the value set, added or subtracted; set on a boolean variable, 1 is true and anything else "
               "false");
    engine::Register<BaseState>("Mindrel.BaseState")
        .Base<AIComponent>()
        .Field("isEnabled", &BaseState::isEnabled,
               "the state's own enabled flag; switching ignores it, a patrol reads it")
        .Field("ownsObjectFinder", &BaseState::ownsObjectFinder,
               "keep this state's own finder instead of taking the brain's at entry")
        .Field("triggers", &BaseState::triggers,
               "the state's triggers, evaluated in order every frame while it is current; the first that "
               "fires switches")
        .Field("objectFinder", &BaseState::objectFinder,
               "what the state looks for (by default objects tagged \"Player\"); the brain's unless it has "
               "custom tags")
        .Field("movementSpeed", &BaseState::movementSpeed,
               "speed asked of the navigation agent, times the difficulty where the state moves")
        .Field("rotationSpeed", &BaseState::rotationSpeed,
               "turning speed, degrees a second, passed with move and turn requests")
        .Field("name", &BaseState::name,
               "what traces, ChangeActiveStateByName and by-name references (\"transitionState\": "
               "{\"state\": ...}) know the state by; empty shows the display name in traces")
        .Field("animationStatesComponent", &BaseState::animationStatesComponent,
               "the animation list the entries were picked from; not read")
        .Field("animationStates", &BaseState::animationStates,
               "animation entries; one is picked at random and played on entry")
        .Field("sounds", &BaseState::sounds, "sounds the brain picks one of to play when the state asks")
        .Field("spawnItemsOnStateEnter", &BaseState::spawnItemsOnStateEnter,
               "spawn copies of spawnableItems on entry")
        .Field("itemSpawnMode", &BaseState::itemSpawnMode,
               "where exactly placed items go: at the agent, at itemSpawnPoint or at itemSpawnTfm")
        .Field("itemSpawnPoint", &BaseState::itemSpawnPoint, "world point items go to in SpawnPoint mode")
        .Field("itemSpawnTfm", &BaseState::itemSpawnTfm, "node whose position items go to in Transform mode")
        .Field("exactPosition", &BaseState::exactPosition,
               "place items exactly at the spawn point, else scattered around the state's own object")
        .Field("totalAmount", &BaseState::totalAmount, "number of items spawned; a fraction rounds up")
        .Field("spawnableItems", &BaseState::spawnableItems,
               "prefabs to copy; each item is one of them at random")
        .Field("variables", &BaseState::variables, "changes made to the brain's user variables on entry");
}

}  // namespace Mindrel
