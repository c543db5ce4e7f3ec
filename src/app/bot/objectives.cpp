// The bot's objectives: every notebook, lock and the board as goals, and what unlocks one of them (the
// board's chalk), the nearest safe one that is not locked first; then the exit door and the finish. The way
// to each is checked against the lookout as the bot goes.
#include <algorithm>
#include <any>
#include <array>
#include <limits>

#include "agent/mindrels.h"
#include "app/bot/bot.h"
#include "app/floor_plan.h"
#include "app/game_names.h"
#include "engine/engine.h"
#include "engine/media/widgets.h"
#include "engine/nav/navigation.h"
#include "game/flow/morv_finish_trigger.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/objectives/morv_questionning_manager.h"
#include "kit/activatable.h"
#include "kit/door.h"
#include "kit/interaction_manager.h"
#include "kit/player.h"

namespace app {

namespace {

constexpr float kStandOff = 0.9f;       // the bot stands this far in front of what it uses
constexpr float kUseSlack = 0.4f;       // and at most this far from that spot
constexpr float kUseSeconds = 4.0f;     // facing it this long without reaching it: give up
constexpr float kReachSlack = 1.8f;     // a path ending this close to a goal still reaches it
constexpr float kPatience = 45.0f;      // seconds without using anything before it takes bolder ways
constexpr float kBoldForesight = 1.2f;  // seconds ahead a bold way is kept out of reach
constexpr float kDetour = 40.0f;        // metres a way an enemy may see counts extra when choosing a goal

// Where the bot looks to use an interactable: the middle of its collider, else its node.
glm::vec3 AimPoint(const kit::Interactable& target) {
    if (const auto* collider = target.object().GetComponent<engine::Collider>()) {
        return (collider->boundsMin() + collider->boundsMax()) * 0.5f;
    }
    return target.node().position();
}

bool CallsOperation(const engine::WidgetEvent& event, std::string_view operation) {
    return std::any_of(event.calls.begin(), event.calls.end(),
                       [&](const engine::BoundCall& call) { return call.operation == operation; });
}

// Whether the event shows the object holding the question board.
bool OpensBoard(const engine::WidgetEvent& event) {
    return std::any_of(event.calls.begin(), event.calls.end(), [](const engine::BoundCall& call) {
        const bool* shown = std::any_cast<bool>(&call.argument.value);
        return call.type == engine::BoundCall::kSceneObjectType && call.operation == names::kSetActive &&
               shown && *shown && call.target && call.target->GetComponent<game::MorvQuestionningManager>();
    });
}

}  // namespace

glm::vec3 Bot::Goal::StandPoint() const {
    if (const kit::Interactable* target = use.get()) {
        return AimPoint(*target) + target->node().forward() * kStandOff;
    }
    return place ? place->position() : glm::vec3(0);
}

void Bot::GatherGoals(const engine::Scene& scene) {
    std::vector<kit::ActivatableInteractable*> usable;
    scene.FindObjectsOfType(usable);
    for (kit::ActivatableInteractable* item : usable) {
        const char* kind = CallsOperation(item->onActivate, names::kNoteBookFound) ? "notebook "
                           : CallsOperation(item->onActivate, names::kUnlockLock)  ? "lock "
                           : OpensBoard(item->onActivate)                          ? "board "
                           : CallsOperation(item->onActivate, names::kUnlock)      ? "key "
                                                                                   : nullptr;
        if (kind) {
            goals_.push_back({kind + item->object().name(), engine::Ref<kit::Interactable>(item), {}});
        }
    }
}

void Bot::PlayObjectives(engine::World& world) {
    if (!goal_) {
        PickNextGoal(world);
        if (!goal_) {
            return;
        }
    }
    if (!naive_ && world.time().gameTime >= nextLookout_) {
        nextLookout_ = world.time().gameTime + kLookEvery;
        LookOut(world);
        if (mode_ != Mode::Objectives || !goal_) {
            return;
        }
    }
    if (waiting_) {
        legs_.Stop(world);
        return;
    }
    kit::Player* player = kit::Player::Instance();
    if (goal_->place) {
        WalkTo(world, goal_->place->position(), 0.3f);
        return;
    }
    kit::Interactable* target = goal_->use.get();
    if (!target) {
        goal_.reset();
        return;
    }
    const glm::vec3 aim = AimPoint(*target);
    if (FlatDistance(player->node().position(), goal_->StandPoint()) > kUseSlack) {
        WalkTo(world, goal_->StandPoint(), kUseSlack * 0.5f);
        useSince_ = world.time().gameTime;
        return;
    }
    legs_.Stop(world);
    legs_.FaceTowards(world, aim, true);
    kit::InteractionManager* hands = kit::InteractionManager::Instance();
    if (hands && hands->interactableInReach() == target) {
        PressOnce(world, names::kInteractButton);
        lastUse_ = world.time().gameTime;
        say_("bot: used " + goal_->what);
        goal_.reset();
    } else if (world.time().gameTime - useSince_ > kUseSeconds) {
        GiveUp("cannot use " + goal_->what + " from where it stands");
    }
}

// The way to the goal is checked against where the enemies will walk: when one will come near the bot on it,
// the bot takes another goal whose way is safe, else waits where it stands if no enemy will see it there
// either, else flees to a hiding place. Seen while it waited, it would hide as each round of a patrol came by
// and come out into the next.
void Bot::LookOut(engine::World& world) {
    lookout_.Watch(index_.AllEnemies());
    const bool wasWaiting = waiting_;
    waiting_ = false;
    // Long without using anything, the bot stops waiting for a way no enemy comes near for the whole
    // foresight and goes where none will for a shorter while, looking again as it goes.
    const bool bold = world.time().gameTime - lastUse_ > kPatience;
    if (SafeWayTo(world, *goal_, bold ? kBoldForesight : Lookout::kForesight) || SwitchGoal(world) ||
        mode_ == Mode::Halted) {
        return;
    }
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const std::array<glm::vec3, 1> standing{here};
    if (lookout_.FirstSighting(world.scene(), standing, 0) >= Lookout::kForesight) {
        waiting_ = true;
        if (!wasWaiting) {
            say_("bot: waiting for an enemy to pass");
        }
        return;
    }
    hideSpot_ = SafestHidingPlace(world, here);
    if (hideSpot_) {
        Enter(Mode::Fleeing);
    }
}

bool Bot::SafeWayTo(engine::World& world, const Goal& goal, float foresight) {
    const glm::vec3 here = kit::Player::Instance()->node().position();
    return world.scene().navigation().CalculatePath(here, goal.StandPoint(), engine::kAllAreas, way_) &&
           lookout_.Safe(world.scene(), way_, legs_.Speed(), foresight);
}

// Another goal may have a safe way while this one's has not: true when the bot heads for another.
bool Bot::SwitchGoal(engine::World& world) {
    const std::optional<size_t> other = goal_->use ? NearestGoal(world, true) : std::nullopt;
    if (!other) {
        return false;
    }
    std::swap(*goal_, goals_[*other]);
    legs_.ForgetTheWay();
    return true;
}

// The goal of the list the bot reaches soonest by its way, a way an enemy may see counting kDetour metres
// longer (naive, it does not look); with `safeOnly`, only goals whose way is safe; never one still locked.
// A goal with no way at all gives the run up.
std::optional<size_t> Bot::NearestGoal(engine::World& world, bool safeOnly) {
    const glm::vec3 here = kit::Player::Instance()->node().position();
    std::optional<size_t> best;
    float bestLength = std::numeric_limits<float>::max();
    for (size_t i = 0; i < goals_.size() && mode_ != Mode::Halted; ++i) {
        const auto* usable = dynamic_cast<const kit::ActivatableInteractable*>(goals_[i].use.get());
        if (!goals_[i].use || (usable && usable->locked)) {
            continue;  // gone, or for later, once what unlocks it is used
        }
        const glm::vec3 spot = goals_[i].StandPoint();
        const bool found = world.scene().navigation().CalculatePath(here, spot, engine::kAllAreas, way_);
        if (!found || way_.corners.empty() || FlatDistance(way_.corners.back(), spot) > kReachSlack) {
            GiveUp("no path to " + goals_[i].what);
            return std::nullopt;
        }
        const bool safe = naive_ || lookout_.Safe(world.scene(), way_, legs_.Speed());
        const float length = PathLength(way_) + (safe ? 0 : kDetour);
        if ((safe || !safeOnly) && length < bestLength) {
            bestLength = length;
            best = i;
        }
    }
    return best;
}

void Bot::PickNextGoal(engine::World& world) {
    if (!kit::Player::Instance()) {
        return;
    }
    lookout_.Watch(index_.AllEnemies());
    if (!goals_.empty()) {
        const std::optional<size_t> best = NearestGoal(world, false);
        if (best) {
            goal_ = goals_[*best];
            goals_.erase(goals_.begin() + static_cast<std::ptrdiff_t>(*best));
            return;
        }
        if (mode_ == Mode::Halted) {
            return;
        }
        goals_.clear();
    }
    const game::MorvNoteBookManager* notebooks = index_.notebooks();
    kit::Door* exit = notebooks ? notebooks->ExitDoor.get() : nullptr;
    if (exit && !exit->isOpen()) {
        if (!exit->isLocked()) {
            goal_ = Goal{"exit door", engine::Ref<kit::Interactable>(exit), {}};
        } else {
            legs_.Stop(world);  // the door opens once the last lock's check has run
        }
        return;
    }
    const game::MorvFinishTrigger* finish = index_.finish();
    if (!finish) {
        GiveUp("no finish area in the level");
        return;
    }
    goal_ = Goal{"finish", {}, engine::Ref<engine::Node>(finish->node())};
}

void Bot::AnswerBoard() {
    const game::MorvQuestionningManager* board = index_.board();
    const int index = board->questionIndex();
    constexpr int kQuestions = game::MorvQuestionningManager::kQuestionCount;
    if (index >= kQuestions) {
        return;
    }
    if (static_cast<size_t>(index) >= board->Answers.size()) {
        GiveUp("the board has " + std::to_string(board->Answers.size()) + " answers for its " +
               std::to_string(kQuestions) + " questions");
        return;
    }
    const std::string& answer = board->Answers[static_cast<size_t>(index)];
    const std::string& typed = board->typedAnswer();
    if (typed == answer) {
        index_.Click(hands_, names::kValidateAnswer);
    } else if (answer.compare(0, typed.size(), typed) == 0) {
        const std::string key(1, answer[typed.size()]);
        if (!index_.Click(hands_, names::kEnterText, &key)) {
            GiveUp("the board has no key \"" + key + "\"");
        }
    } else {
        index_.Click(hands_, names::kClearAnswer);
    }
}

}  // namespace app
