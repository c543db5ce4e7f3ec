#include "app/bot.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ads/mediation.h"
#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "engine/engine.h"
#include "engine/media/widgets.h"
#include "engine/nav/navigation.h"
#include "game/flow/morv_menu_manager.h"
#include "game/hiding/teleport.h"
#include "game/objectives/notebooks.h"
#include "game/objectives/question_board.h"
#include "kit/activatable.h"
#include "kit/door.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "touch/touch_input.h"

namespace app {

namespace {

constexpr float kStandOff = 0.9f;        // the bot stands this far in front of what it uses
constexpr float kUseSlack = 0.4f;        // and at most this far from that spot
constexpr float kUseSeconds = 4.0f;      // facing it this long without reaching it: give up
constexpr float kReachSlack = 1.8f;      // a path ending this close to a goal still reaches it
constexpr float kCornerReached = 0.12f;  // a path corner this close is passed
constexpr float kPlanEvery = 0.25f;      // seconds of game time between path plans
constexpr float kStuckSeconds = 8.0f;    // no progress for this long on the way: give up
constexpr float kCalmSeconds = 4.0f;     // no enemy hunting for this long: leave the hiding place
constexpr float kSafeDistance = 9.0f;    // and none nearer than this
constexpr float kFacedDegrees = 4.0f;    // close enough to facing a point to walk or use it

bool Active(const engine::Ref<engine::SceneObject>& object) {
    return object && object->activeInHierarchy();
}

glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(Flat(a) - Flat(b));
}

// Degrees to turn right to face `direction` from `forward`, both flat.
float TurnTowards(glm::vec2 forward, glm::vec2 direction) {
    const float cross = forward.y * direction.x - forward.x * direction.y;
    return glm::degrees(std::atan2(cross, glm::dot(forward, direction)));
}

// Where the bot looks to use an interactable: the middle of its collider, else its node.
glm::vec3 AimPoint(const kit::Interactable& target) {
    if (const auto* collider = target.object().GetComponent<engine::Collider>()) {
        return (collider->boundsMin() + collider->boundsMax()) * 0.5f;
    }
    return target.node().position();
}

bool Hunting(const Mindrel::Mindrels& brain) {
    const Mindrel::BaseState* state = brain.currentState();
    return state && (state->name == "Seek" || state->name == "Attack");
}

bool Searching(const Mindrel::Mindrels& brain) {
    const Mindrel::BaseState* state = brain.currentState();
    return state && state->name == "Search";
}

bool CallsOperation(const engine::WidgetEvent& event, std::string_view operation) {
    return std::any_of(event.calls.begin(), event.calls.end(),
                       [&](const engine::BoundCall& call) { return call.operation == operation; });
}

const std::string* TextArgument(const engine::BoundCall& call) {
    return std::any_cast<std::string>(&call.argument.value);
}

// The shown button whose click calls `operation` (with the text `argument`, when one is given).
engine::Button* ButtonCalling(const engine::Scene& scene, std::string_view operation,
                              const std::string* argument = nullptr) {
    std::vector<engine::Button*> buttons;
    scene.FindObjectsOfType(buttons);
    for (engine::Button* button : buttons) {
        for (const engine::BoundCall& call : button->onClick.calls) {
            const std::string* text = TextArgument(call);
            if (call.operation == operation && (!argument || (text && *text == *argument))) {
                return button;
            }
        }
    }
    return nullptr;
}

bool Click(const engine::Scene& scene, std::string_view operation, const std::string* argument = nullptr) {
    engine::Button* button = ButtonCalling(scene, operation, argument);
    if (button) {
        button->Click();
    }
    return button != nullptr;
}

// The on-screen button a hiding-spot volume of this kind shows.
const char* KindButton(game::MorvTeleportTrigger::Type kind) {
    switch (kind) {
        case game::MorvTeleportTrigger::Type::Hide:
            return "Hide";
        case game::MorvTeleportTrigger::Type::Expose:
            return "Expose";
        default:
            return "Teleport";
    }
}

bool KindButtonShown(game::MorvTeleportTrigger::Type kind) {
    const game::MorvTeleportManager* spots = game::MorvTeleportManager::Instance();
    if (!spots) {
        return false;
    }
    switch (kind) {
        case game::MorvTeleportTrigger::Type::Hide:
            return Active(spots->HideButton);
        case game::MorvTeleportTrigger::Type::Expose:
            return Active(spots->ExposeButton);
        default:
            return Active(spots->TeleportBtn);
    }
}

// Whether the player standing at `feet` is inside the volume.
bool Contains(const game::MorvTeleportTrigger& volume, glm::vec3 feet) {
    const auto* collider = volume.object().GetComponent<engine::Collider>();
    const glm::vec3 body = feet + glm::vec3(0, 0.5f, 0);
    return collider && glm::all(glm::greaterThanEqual(body, collider->boundsMin())) &&
           glm::all(glm::lessThanEqual(body, collider->boundsMax()));
}

// A hiding place is a volume of the Hide kind, or one that takes the player where no enemy can walk to
// from the volume (an enclosed wardrobe). The nearest one the player can walk to.
engine::Ref<engine::Node> NearestHidingPlace(engine::World& world, glm::vec3 here) {
    std::vector<game::MorvTeleportTrigger*> triggers;
    world.scene().FindObjectsOfType(triggers);
    const engine::Navigation& navigation = world.scene().navigation();
    engine::NavMeshPath path;
    engine::Ref<engine::Node> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (game::MorvTeleportTrigger* volume : triggers) {
        const glm::vec3 at = volume->node().position();
        const bool reachable = navigation.CalculatePath(here, at, engine::kAllAreas, path) &&
                               path.status == engine::NavMeshPathStatus::PathComplete;
        const bool enclosed =
            volume->Destination &&
            (!navigation.CalculatePath(at, volume->Destination->position(), engine::kAllAreas, path) ||
             path.status != engine::NavMeshPathStatus::PathComplete);
        const bool hides = volume->type == game::MorvTeleportTrigger::Type::Hide || enclosed;
        if (reachable && hides && FlatDistance(here, at) < bestDistance) {
            bestDistance = FlatDistance(here, at);
            best = volume->node();
        }
    }
    return best;
}

std::string Stamp(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "[%9.3f] ", seconds);
    return text;
}

}  // namespace

std::optional<BotMode> ParseBotMode(std::string_view text) {
    for (BotMode mode : {BotMode::Win, BotMode::Caught, BotMode::Idle}) {
        if (text == BotModeName(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

const char* BotModeName(BotMode mode) {
    switch (mode) {
        case BotMode::Win:
            return "win";
        case BotMode::Caught:
            return "caught";
        case BotMode::Idle:
            return "idle";
    }
    return "?";
}

const char* BotOutcomeName(BotOutcome outcome) {
    switch (outcome) {
        case BotOutcome::Running:
            return "time is up";
        case BotOutcome::Finished:
            return "finished";
        case BotOutcome::GameOver:
            return "game over";
        case BotOutcome::GaveUp:
            return "gave up";
    }
    return "?";
}

// ---- the event timeline ------------------------------------------------------------------------------

void GameEvents::Check(engine::World& world) {
    CheckScene(world);
    CheckObjectives();
    CheckEnemies();
    CheckPhase();
}

bool SceneWatch::Changed(engine::World& world) {
    if (marker_ || !world.hasScene()) {
        return false;
    }
    const auto& objects = world.scene().objects();
    if (objects.empty()) {
        return false;
    }
    marker_ = objects.front().get();
    return true;
}

void GameEvents::CheckScene(engine::World& world) {
    scene_ = &world.scene();
    if (!watch_.Changed(world)) {
        return;
    }
    say_(sceneName_ == scene_->name() ? "restart: " + sceneName_ : "scene: " + scene_->name());
    sceneName_ = scene_->name();
    notebooks_ = game::MorvNoteBookManager::FoundNotebook;
    locks_.clear();
    boardAnswered_ = false;
    enemyStates_.clear();
    phase_ = static_cast<int>(game::RunPhase::Playing);
}

void GameEvents::CheckObjectives() {
    if (game::MorvNoteBookManager::FoundNotebook != notebooks_) {
        notebooks_ = game::MorvNoteBookManager::FoundNotebook;
        say_("notebook found " + std::to_string(notebooks_) + "/7");
    }
    if (const auto* lockSet = scene_->FindObjectOfType<game::MorvDoorUnlocker>()) {
        const std::vector<bool>& flags = lockSet->flags();
        locks_.resize(flags.size(), false);
        for (size_t i = 0; i < flags.size(); ++i) {
            if (flags[i] && !locks_[i]) {
                locks_[i] = true;
                const auto open = std::count(locks_.begin(), locks_.end(), true);
                say_("lock opened " + std::to_string(i) + " (" + std::to_string(open) + "/" +
                     std::to_string(flags.size()) + ")");
            }
        }
    }
    const auto* board = scene_->FindObjectOfType<game::MorvQuestionningManager>();
    if (board && !boardAnswered_ && board->questionIndex() >= game::MorvQuestionningManager::kQuestionCount) {
        boardAnswered_ = true;
        say_("board answered");
    }
}

void GameEvents::CheckEnemies() {
    std::vector<Mindrel::Mindrels*> brains;
    scene_->FindObjectsOfType(brains);
    enemyStates_.resize(std::max(enemyStates_.size(), brains.size()));
    for (size_t i = 0; i < brains.size(); ++i) {
        const Mindrel::BaseState* state = brains[i]->currentState();
        const std::string name = state ? state->name : "";
        const std::string& before = enemyStates_[i];
        if (Hunting(*brains[i]) && before != "Seek" && before != "Attack") {
            say_("seen by " + brains[i]->object().name());
        }
        enemyStates_[i] = name;
    }
}

void GameEvents::CheckPhase() {
    const game::MorvMenuManager* flow = game::MorvMenuManager::Instance();
    if (!flow || static_cast<int>(flow->phase()) == phase_) {
        return;
    }
    phase_ = static_cast<int>(flow->phase());
    switch (flow->phase()) {
        case game::RunPhase::Caught:
            say_("caught");
            break;
        case game::RunPhase::Playing:
            say_("playing");
            break;
        default:
            say_(game::RunPhaseName(flow->phase()));
            break;
    }
}

// ---- the bot --------------------------------------------------------------------------------------------

void Bot::Think(engine::World& world) {
    if (!pressed_.empty()) {
        touch::Release(world, pressed_);
        pressed_.clear();
    }
    // Only a level with the kit's player is the bot's to play; other scenes run by themselves.
    if (mode_ == BotMode::Idle || outcome_ != BotOutcome::Running || !kit::Player::Instance()) {
        return;
    }
    scene_ = &world.scene();
    if (watch_.Changed(world)) {
        StartLevel();
    }
    HandleMenus();
    if (outcome_ != BotOutcome::Running) {
        return;
    }
    const game::MorvMenuManager* flow = game::MorvMenuManager::Instance();
    if ((flow && flow->phase() != game::RunPhase::Playing) || ads::Mediation::Get().advertShowing()) {
        Stop(world);
        return;
    }
    if (scene_->FindObjectOfType<game::MorvQuestionningManager>() && kit::InteractionManager::Instance() &&
        kit::InteractionManager::Instance()->inCutScene()) {
        Stop(world);
        AnswerBoard();
        return;
    }
    if (hidden_) {
        StayHidden(world);
    } else if (mode_ == BotMode::Win && ThreatNear(world)) {
        Hide(world);
    } else {
        PlayObjectives(world);
    }
}

void Bot::StartLevel() {
    goals_.clear();
    goal_.reset();
    hidden_ = false;
    std::vector<kit::ActivatableInteractable*> usable;
    scene_->FindObjectsOfType(usable);
    for (kit::ActivatableInteractable* item : usable) {
        const char* kind = CallsOperation(item->onActivate, "NoteBookFound") ? "notebook "
                           : CallsOperation(item->onActivate, "UnlockLock")  ? "lock "
                           : CallsOperation(item->onActivate, "OpenBoard")   ? "board "
                                                                             : nullptr;
        if (kind) {
            goals_.push_back({kind + item->object().name(), engine::Ref<kit::Interactable>(item), {}});
        }
    }
}

void Bot::HandleMenus() {
    const engine::Scene& scene = *scene_;
    if (Click(scene, "AcceptConsent")) {
        say_("bot: consent accepted");
        return;
    }
    if (Click(scene, "StartGame")) {
        say_("bot: start pressed");
        return;
    }
    const game::MorvMenuManager* flow = game::MorvMenuManager::Instance();
    if (!flow || ads::Mediation::Get().advertShowing()) {
        return;
    }
    switch (flow->phase()) {
        case game::RunPhase::Paused:
            Click(scene, "ResumeGame");
            break;
        case game::RunPhase::RewardOffer:
            if (Click(scene, "ShowRewardedVideoAds")) {
                say_("bot: watching the rewarded video");
            }
            break;
        case game::RunPhase::GameOver:
            outcome_ = BotOutcome::GameOver;
            break;
        case game::RunPhase::Finished:
            outcome_ = BotOutcome::Finished;
            break;
        default:
            break;
    }
}

bool Bot::ThreatNear(engine::World& world) const {
    std::vector<Mindrel::Mindrels*> brains;
    world.scene().FindObjectsOfType(brains);
    return std::any_of(brains.begin(), brains.end(), [](const Mindrel::Mindrels* b) { return Hunting(*b); });
}

void Bot::Hide(engine::World& world) {
    kit::Player* player = kit::Player::Instance();
    if (!hideSpot_) {
        hideSpot_ = NearestHidingPlace(world, player->node().position());
    }
    const auto* spot = hideSpot_ ? hideSpot_->object().GetComponent<game::MorvTeleportTrigger>() : nullptr;
    if (!spot) {
        PlayObjectives(world);
        return;
    }
    if (Contains(*spot, player->node().position()) && KindButtonShown(spot->type)) {
        PressOnce(world, KindButton(spot->type));
        hidden_ = true;
        calmSince_ = world.time().gameTime;
        say_("hid: " + spot->object().name());
        return;
    }
    WalkTo(world, hideSpot_->position(), 0.2f);
}

void Bot::StayHidden(engine::World& world) {
    Stop(world);
    std::vector<Mindrel::Mindrels*> brains;
    world.scene().FindObjectsOfType(brains);
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const bool calm = std::none_of(brains.begin(), brains.end(), [&](const Mindrel::Mindrels* b) {
        return Hunting(*b) || Searching(*b) || FlatDistance(b->node().position(), here) < kSafeDistance;
    });
    if (!calm) {
        calmSince_ = world.time().gameTime;
        return;
    }
    if (world.time().gameTime - calmSince_ < kCalmSeconds) {
        return;
    }
    std::vector<game::MorvTeleportTrigger*> triggers;
    scene_->FindObjectsOfType(triggers);
    for (const game::MorvTeleportTrigger* way : triggers) {
        if (Contains(*way, here) && KindButtonShown(way->type)) {
            PressOnce(world, KindButton(way->type));
            hidden_ = false;
            hideSpot_ = {};
            goal_.reset();
            say_("left the hiding place");
            return;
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
    kit::Player* player = kit::Player::Instance();
    if (!player) {
        GiveUp("no player in the scene");
        return;
    }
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
    const glm::vec3 stand = aim + target->node().forward() * kStandOff;
    if (FlatDistance(player->node().position(), stand) > kUseSlack) {
        WalkTo(world, stand, kUseSlack * 0.5f);
        useSince_ = world.time().gameTime;
        return;
    }
    Stop(world);
    FaceTowards(world, aim, true);
    kit::InteractionManager* hands = kit::InteractionManager::Instance();
    if (hands && hands->interactableInReach() == target) {
        PressOnce(world, "Interact");
        say_("bot: used " + goal_->what);
        goal_.reset();
    } else if (world.time().gameTime - useSince_ > kUseSeconds) {
        GiveUp("cannot use " + goal_->what + " from where it stands");
    }
}

void Bot::PickNextGoal(engine::World& world) {
    kit::Player* player = kit::Player::Instance();
    if (!player) {
        return;
    }
    const glm::vec3 here = player->node().position();
    if (!goals_.empty()) {
        // The nearest first, by walking distance; a goal with no path is what stops the run.
        engine::NavMeshPath path;
        size_t best = goals_.size();
        float bestLength = std::numeric_limits<float>::max();
        for (size_t i = 0; i < goals_.size(); ++i) {
            if (!goals_[i].use) {
                continue;
            }
            const glm::vec3 spot = AimPoint(*goals_[i].use) + goals_[i].use->node().forward() * kStandOff;
            const bool found = world.scene().navigation().CalculatePath(here, spot, engine::kAllAreas, path);
            if (!found || path.corners.empty() || FlatDistance(path.corners.back(), spot) > kReachSlack) {
                GiveUp("no path to " + goals_[i].what);
                return;
            }
            float length = 0;
            for (size_t c = 1; c < path.corners.size(); ++c) {
                length += glm::distance(path.corners[c - 1], path.corners[c]);
            }
            if (length < bestLength) {
                bestLength = length;
                best = i;
            }
        }
        if (best < goals_.size()) {
            goal_ = goals_[best];
            goals_.erase(goals_.begin() + static_cast<std::ptrdiff_t>(best));
            return;
        }
        goals_.clear();
    }
    const game::MorvNoteBookManager* notebooks = scene_->FindObjectOfType<game::MorvNoteBookManager>();
    kit::Door* exit = notebooks ? notebooks->ExitDoor.get() : nullptr;
    if (exit && !exit->isOpen()) {
        if (!exit->isLocked()) {
            goal_ = Goal{"exit door", engine::Ref<kit::Interactable>(exit), {}};
        } else {
            Stop(world);  // the door opens once the last lock's check has run
        }
        return;
    }
    const game::MorvFinishTrigger* finish = scene_->FindObjectOfType<game::MorvFinishTrigger>();
    if (!finish) {
        GiveUp("no finish area in the level");
        return;
    }
    goal_ = Goal{"finish", {}, engine::Ref<engine::Node>(finish->node())};
}

void Bot::WalkTo(engine::World& world, glm::vec3 target, float stopDistance) {
    kit::Player* player = kit::Player::Instance();
    const glm::vec3 here = player->node().position();
    const double now = world.time().gameTime;
    if (now >= nextPlan_ || glm::distance(target, pathTarget_) > 0.1f) {
        pathTarget_ = target;
        nextPlan_ = now + kPlanEvery;
        if (!world.scene().navigation().CalculatePath(here, target, engine::kAllAreas, path_)) {
            path_.Clear();
        }
    }
    if (FlatDistance(here, lastPosition_) > 0.5f) {
        lastPosition_ = here;
        stuckSince_ = now;
    } else if (now - stuckSince_ > kStuckSeconds) {
        GiveUp("stuck on the way to " + (goal_ ? goal_->what : std::string("a hiding place")));
        return;
    }
    // The first corner is where the plan started; the bot heads for the next one it has not reached.
    glm::vec3 next = target;
    for (size_t i = 1; i < path_.corners.size(); ++i) {
        if (FlatDistance(here, path_.corners[i]) > kCornerReached) {
            next = path_.corners[i];
            break;
        }
    }
    if (FlatDistance(here, target) <= stopDistance) {
        Stop(world);
        return;
    }
    FaceTowards(world, next, false);
    const float turn = TurnTowards(Flat(player->node().forward()), Flat(next - here));
    const float forward = std::abs(turn) < 45 ? 1.0f : 0.0f;
    touch::SetStick(world, touch::Stick::Move, {0, forward});
}

void Bot::FaceTowards(engine::World& world, glm::vec3 point, bool pitchToo) {
    kit::Player* player = kit::Player::Instance();
    const kit::InputManager* input = kit::InputManager::Instance();
    if (!player || !input) {
        return;
    }
    // A full stick turns this many degrees in one frame; the bot tilts it just enough to land on target.
    const float dt = std::max(world.time().deltaTime, 1e-4f);
    const glm::vec2 perFrame = input->stickDegreesPerSecond * input->lookSensitivity * dt;
    const glm::vec3 here = player->node().position();
    const float turn = TurnTowards(Flat(player->node().forward()), Flat(point - here));
    glm::vec2 look{turn / perFrame.x, 0};
    const kit::LookController* view = player->lookController();
    if (pitchToo && view && view->camera) {
        const glm::vec3 eye = view->camera->position();
        const glm::vec3 seen = view->camera->forward();
        const float current = glm::degrees(std::asin(std::clamp(seen.y, -1.0f, 1.0f)));
        const float wanted = glm::degrees(std::atan2(point.y - eye.y, FlatDistance(point, eye)));
        look.y = (wanted - current) / perFrame.y;
    }
    if (std::abs(turn) < kFacedDegrees * 0.25f) {
        look.x = 0;
    }
    touch::SetStick(world, touch::Stick::Look, glm::clamp(look, -1.0f, 1.0f));
}

void Bot::AnswerBoard() {
    const game::MorvQuestionningManager* board = scene_->FindObjectOfType<game::MorvQuestionningManager>();
    const int index = board->questionIndex();
    if (index >= game::MorvQuestionningManager::kQuestionCount ||
        static_cast<size_t>(index) >= board->Answers.size()) {
        return;
    }
    const std::string& answer = board->Answers[static_cast<size_t>(index)];
    const std::string& typed = board->typedAnswer();
    if (typed == answer) {
        Click(*scene_, "ValidateAnswer");
    } else if (answer.compare(0, typed.size(), typed) == 0) {
        const std::string key(1, answer[typed.size()]);
        if (!Click(*scene_, "EnterText", &key)) {
            GiveUp("the board has no key \"" + key + "\"");
        }
    } else {
        Click(*scene_, "ClearAnswer");
    }
}

void Bot::PressOnce(engine::World& world, std::string_view button) {
    touch::Press(world, button);
    pressed_ = button;
}

void Bot::Stop(engine::World& world) {
    touch::SetStick(world, touch::Stick::Move, {0, 0});
    touch::SetStick(world, touch::Stick::Look, {0, 0});
}

void Bot::GiveUp(const std::string& why) {
    outcome_ = BotOutcome::GaveUp;
    say_("bot: giving up: " + why);
}

BotOutcome RunBot(engine::World& world, BotMode mode, float seconds, float dt, const TimelineSink& say,
                  const std::function<void()>& sceneLoaded) {
    const auto stamped = [&](const std::string& line) { say(Stamp(world.time().gameTime) + line); };
    GameEvents events(stamped);
    Bot bot(mode, stamped);
    SceneWatch followed;
    followed.Changed(world);
    const double end = world.time().gameTime + seconds;
    events.Check(world);
    while (world.time().gameTime < end - dt * 0.5 && bot.outcome() == BotOutcome::Running &&
           !world.quitRequested()) {
        bot.Think(world);
        world.Step(dt);
        if (followed.Changed(world)) {
            sceneLoaded();
        }
        events.Check(world);
    }
    return bot.outcome();
}

}  // namespace app
