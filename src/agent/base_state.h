// Base of every agent state: its name, triggers, finder, speeds, entry animations, sounds, items spawned
// and user-variable changes on entry, and the protocol the brain drives (entry, per-frame reason and
// action, end, switch permission).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agent/ai_animation_state.h"
#include "agent/ai_component.h"
#include "agent/object_finder_slot.h"
#include "agent/state_reference.h"
#include "engine/media/audio_clip.h"
#include "engine/prefab.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

namespace Mindrel {

class BaseTrigger;
class Mindrels;

// Where exact item spawning places items: the state's own object, `itemSpawnPoint`, or `itemSpawnTfm`.
enum class ItemSpawnMode { AIPosition, SpawnPoint, Transform };
enum class ChangeVariableMode { ChangeTo, IncreaseBy, DecreaseBy };

// One sound the brain's PlayAudio may pick while the state is current.
struct Sound {
    engine::AudioClipPtr audioClip;
    float audioVolume = 1;
    float audioPitch = 1;
    float audioPitchRandomness = 0;
    bool loopAudio = false;
};

// A change made to one of the brain's user variables (by index) when the state is entered.
struct Variable {
    ChangeVariableMode changeVariableMode = ChangeVariableMode::ChangeTo;
    int selectedIndex = 0;
    float changingValue = 0;
};

// The fields a frame reads come first, so that they share the lines of the component's header: the
// triggers, the finder, the speeds and the action's clock; the name and the entry's settings after them.
class BaseState : public AIComponent {
public:
    bool isEnabled = true;
    bool ownsObjectFinder = false;
    std::vector<engine::Ref<BaseTrigger>> triggers;
    ObjectFinderSlot objectFinder;
    float movementSpeed = 1;
    float rotationSpeed = 360;

protected:
    // Game time between the last two actions (0 right after entry).
    float deltaTime = 0;

private:
    float lastActionTime = 0;

public:
    // The game's difficulty factor (0.5, 1 or 1.5), shared by all states.
    static float difficulty;
    std::string name;
    // Not read: the state picks its entries from `animationStates`; kept so scene files naming it load.
    engine::Ref<AIAnimationStates> animationStatesComponent;
    std::vector<engine::Ref<AIAnimationState>> animationStates{1};
    std::vector<Sound> sounds;
    // Items are not spawned (one line) when exact placement needs a missing `itemSpawnTfm`, or when
    // `totalAmount` is infinite or too large to count. One entry spawns at most kItemsPerEntry items (one
    // warning when the amount asks for more), so an entry always ends within its frame.
    static constexpr int kItemsPerEntry = 1000;
    bool spawnItemsOnStateEnter = false;
    ItemSpawnMode itemSpawnMode = ItemSpawnMode::AIPosition;
    glm::vec3 itemSpawnPoint{0};
    engine::Ref<engine::Node> itemSpawnTfm;
    bool exactPosition = false;
    float totalAmount = 1;
    // Each entry spawns a copy that is sent "OnItemSpawned" with the brain (a Mindrels*) as argument.
    std::vector<engine::Prefab> spawnableItems;
    // Applied in order on entry; an entry whose index is outside the brain's user variables is skipped with
    // a warning. Values are written as the shortest text that reads back to the same float.
    std::vector<Variable> variables;

    const std::string& ToString() const { return name; }

    // The state's own finder, made when first needed. Derived states that override this call it first.
    void Constructed() override;

    // Whether the entry sequence plays a random animation entry.
    virtual bool playAnimation() const { return true; }
    virtual void Init(Mindrels& fsm) = 0;
    // True lets the state act this frame; a state that has switched away returns false.
    virtual bool Reason(Mindrels& fsm) = 0;
    virtual void Action(Mindrels& fsm) = 0;
    virtual void StateEnded(Mindrels& fsm) = 0;
    // Refreshes the own finder at AtWake (once it is made); derived states that replace it do so too.
    void Wake() override;
    // The entry sequence: timing, finder, triggers, Init, animation, items, variable changes.
    virtual void InitState(Mindrels& fsm);
    // Timing, then Action.
    virtual void HandleAction(Mindrels& fsm);
    // Where the state moves next; by default the brain's own position.
    virtual glm::vec3 GetNextMovement(Mindrels& fsm);
    // While true, the brain's per-frame step turns the agent toward its rotation target.
    virtual bool RotatesTowardTarget() { return false; }
    virtual bool CanSwitchToState() { return true; }

    // Refreshes the finder and checks the triggers; true (go on to HandleAction) when none fired and
    // Reason allows it.
    bool HandleReason(Mindrels& fsm);
    void PlayRandomAnimation(Mindrels& fsm);

protected:
    // Evaluates the triggers in order up to the first that fires; empty entries are skipped here (the
    // entry sequence reports them).
    bool CheckTriggers(Mindrels& fsm);

private:
    void InitObjectFinder(Mindrels& fsm);
    void InitTriggers(Mindrels& fsm);
    void SpawnItems(Mindrels& fsm);
    glm::vec3 ItemSpawnPosition() const;
    void ChangeVars(Mindrels& fsm);
    void CalculateDeltaTime(const Mindrels& fsm);
};

void RegisterBaseStateTypes();

}  // namespace Mindrel
