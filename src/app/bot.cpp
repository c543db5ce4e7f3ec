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
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/enemy_catch.h"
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
#include "kit/player_start_location.h"
#include "touch/touch_input.h"

namespace app {

namespace {

constexpr float kStandOff = 0.9f;        // the bot stands this far in front of what it uses
constexpr float kUseSlack = 0.4f;        // and at most this far from that spot
constexpr float kUseSeconds = 4.0f;      // facing it this long without reaching it: give up
constexpr float kReachSlack = 1.8f;      // a path ending this close to a goal still reaches it
constexpr float kCornerReached = 0.12f;  // a path corner this close is passed
constexpr float kOffTheMesh = 0.25f;     // a plan starting this far from the bot starts off the mesh
constexpr float kPlanEvery = 0.25f;      // seconds of game time between path plans
constexpr float kStuckSeconds = 8.0f;    // no progress for this long on the way: give up
constexpr float kCalmSeconds = 4.0f;     // no enemy hunting for this long: leave the hiding place
constexpr float kSafeDistance = 9.0f;    // and none nearer than this
constexpr float kFacedDegrees = 4.0f;    // close enough to facing a point to walk or use it
constexpr float kWaryMargin = 0.5f;      // an enemy this much beyond its sight distance will see it soon
constexpr float kViewMargin = 20.0f;     // degrees beside an enemy's view that it may turn to any moment
constexpr float kKeepAway = 4.5f;        // the bot waits rather than walk this near to an enemy
constexpr float kLookAhead = 5.0f;       // how much of the way ahead it checks for enemies
constexpr float kWaitSeconds = 12.0f;    // it waits at most this long before going on anyway
constexpr float kDetour = 40.0f;         // metres a way past an enemy counts extra when choosing a goal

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

// Whether the event shows the object holding the question board.
bool OpensBoard(const engine::WidgetEvent& event) {
    return std::any_of(event.calls.begin(), event.calls.end(), [](const engine::BoundCall& call) {
        const bool* shown = std::any_cast<bool>(&call.argument.value);
        return call.type == engine::BoundCall::kSceneObjectType && call.operation == "SetActive" && shown &&
               *shown && call.target && call.target->GetComponent<game::MorvQuestionningManager>();
    });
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

std::vector<Mindrel::Mindrels*> Enemies(const engine::Scene& scene) {
    std::vector<Mindrel::Mindrels*> brains;
    scene.FindObjectsOfType(brains);
    return brains;
}

float PathLength(const engine::NavMeshPath& path) {
    float length = 0;
    for (size_t c = 1; c < path.corners.size(); ++c) {
        length += glm::distance(path.corners[c - 1], path.corners[c]);
    }
    return length;
}

// Points every half metre along the path, from its start up to `reach` metres along it.
std::vector<glm::vec3> PointsAlong(const engine::NavMeshPath& path, float reach) {
    std::vector<glm::vec3> points;
    float walked = 0;
    for (size_t c = 1; c < path.corners.size() && walked < reach; ++c) {
        const glm::vec3 from = path.corners[c - 1];
        const float length = glm::distance(from, path.corners[c]);
        for (float along = 0; along < length && walked + along < reach; along += 0.5f) {
            points.push_back(from + (path.corners[c] - from) * (along / length));
        }
        walked += length;
    }
    if (!path.corners.empty() && walked < reach) {
        points.push_back(path.corners.back());
    }
    return points;
}

// Whether the enemy's eye has a clear line to the chest of a player standing at `feet`: what the player
// sees as "it can see me". The player's own body does not block it.
bool ClearLine(engine::Scene& scene, const Mindrel::Mindrels& enemy, glm::vec3 feet) {
    engine::RaycastHit hit;
    if (!scene.physics().Linecast(enemy.GetSightPosition(), feet + glm::vec3(0, 1, 0), hit,
                                  enemy.raycastLayers)) {
        return true;
    }
    const kit::Player* player = kit::Player::Instance();
    return (player && hit.node == &player->node()) || hit.node == &enemy.node() ||
           hit.node == enemy.aiTransform.get();
}

// Whether the point is in the enemy's view, or nearly: it turns as it walks.
bool Facing(const Mindrel::Mindrels& enemy, glm::vec3 point) {
    const glm::vec2 to = Flat(point - enemy.node().position());
    const glm::vec2 ahead = Flat(enemy.GetSightDirection());
    if (glm::length(to) < 1e-3f || glm::length(ahead) < 1e-3f) {
        return true;
    }
    const float cosine = glm::dot(glm::normalize(to), glm::normalize(ahead));
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))) < enemy.sightFOV / 2 + kViewMargin;
}

// Whether the first `reach` metres of a way from `here` come nearer an enemy than `here` is, and too near.
bool PassesEnemy(engine::World& world, glm::vec3 here, const engine::NavMeshPath& path,
                 float reach = std::numeric_limits<float>::max()) {
    const std::vector<Mindrel::Mindrels*> enemies = Enemies(world.scene());
    const std::vector<glm::vec3> ahead = PointsAlong(path, reach);
    return std::any_of(enemies.begin(), enemies.end(), [&](const Mindrel::Mindrels* enemy) {
        const glm::vec3 at = enemy->node().position();
        return std::any_of(ahead.begin(), ahead.end(), [&](glm::vec3 p) {
            return FlatDistance(p, at) < kKeepAway && FlatDistance(p, at) < FlatDistance(here, at);
        });
    });
}

// The Hide spot the player reaches soonest on a way that does not lead toward an enemy; when every way
// does, the spot whose way keeps farthest from them.
engine::Ref<engine::Node> SafestHidingPlace(engine::World& world, glm::vec3 here) {
    std::vector<game::MorvTeleportTrigger*> spots;
    world.scene().FindObjectsOfType(spots);
    const std::vector<Mindrel::Mindrels*> enemies = Enemies(world.scene());
    // How near the point brings the bot to an enemy, counting only an enemy it brings the bot nearer to.
    const auto clearance = [&](glm::vec3 at) {
        float nearest = kKeepAway;
        for (const Mindrel::Mindrels* enemy : enemies) {
            const float distance = FlatDistance(enemy->node().position(), at);
            if (distance < FlatDistance(enemy->node().position(), here)) {
                nearest = std::min(nearest, distance);
            }
        }
        return nearest;
    };
    engine::NavMeshPath path;
    engine::Ref<engine::Node> best;
    float bestClearance = -1;
    float bestLength = std::numeric_limits<float>::max();
    for (const game::MorvTeleportTrigger* spot : spots) {
        const glm::vec3 at = spot->node().position();
        if (spot->type != game::MorvTeleportTrigger::Type::Hide ||
            !world.scene().navigation().CalculatePath(here, at, engine::kAllAreas, path) ||
            path.status != engine::NavMeshPathStatus::PathComplete) {
            continue;
        }
        const float length = PathLength(path);
        // A hunting enemy nearer the spot than the bot is by its way gets there first.
        const bool cutOff = std::any_of(enemies.begin(), enemies.end(), [&](const Mindrel::Mindrels* enemy) {
            return Hunting(*enemy) && FlatDistance(enemy->node().position(), at) < length;
        });
        float wayClearance = cutOff ? 0 : clearance(at);
        for (glm::vec3 point : PointsAlong(path, length)) {
            wayClearance = std::min(wayClearance, clearance(point));
        }
        if (wayClearance > bestClearance || (wayClearance == bestClearance && length < bestLength)) {
            bestClearance = wayClearance;
            bestLength = length;
            best = spot->node();
        }
    }
    return best;
}

bool PlayerAtTheStart() {
    const kit::Player* player = kit::Player::Instance();
    const engine::SceneObject* start = player ? kit::PlayerStartLocation::Find(player->scene()) : nullptr;
    return start && FlatDistance(player->node().position(), start->node().position()) < 0.3f;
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
    CheckEnemiesBack();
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
    enemiesShown_.clear();
    phase_ = static_cast<int>(game::RunPhase::Playing);
    firstChance_ = game::MorvAdsController::IsFirstChance;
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

// Enemies leave the level during a second chance's reset and come back: where they come back to.
void GameEvents::CheckEnemiesBack() {
    const game::MorvAiManager* registry = game::MorvAiManager::Instance();
    if (!registry) {
        return;
    }
    const auto& enemies = registry->MorvAIsInstances;
    enemiesShown_.resize(enemies.size(), true);
    for (size_t i = 0; i < enemies.size(); ++i) {
        const game::MorvAI* enemy = enemies[i].get();
        const bool shown = enemy && enemy->object().activeSelf();
        if (shown == enemiesShown_[i]) {
            continue;
        }
        enemiesShown_[i] = shown;
        if (!shown) {
            say_("gone: " + enemy->object().name());
        } else if (enemy->AiStartPosition &&
                   FlatDistance(enemy->node().position(), enemy->AiStartPosition->position()) < 0.5f) {
            say_("back at its start point: " + enemy->object().name());
        } else {
            say_("back, away from its start point: " + enemy->object().name());
        }
    }
}

void GameEvents::CheckPhase() {
    if (firstChance_ && !game::MorvAdsController::IsFirstChance) {
        firstChance_ = false;
        say_("reward: second chance");
    }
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
            say_(PlayerAtTheStart() ? "playing, at the start" : "playing");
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
        caught_ = caught_ || (flow && flow->phase() == game::RunPhase::Caught);
        Stop(world);
        return;
    }
    if (caught_) {
        ForgetTheWay(world);  // a second chance: back at the start, every plan made before is void
    }
    if (scene_->FindObjectOfType<game::MorvQuestionningManager>() && kit::InteractionManager::Instance() &&
        kit::InteractionManager::Instance()->inCutScene()) {
        Stop(world);
        AnswerBoard();
        return;
    }
    if (hidden_) {
        StayHidden(world);
    } else if (mode_ == BotMode::Caught && game::MorvAdsController::IsFirstChance) {
        GetCaught(world);
    } else if (hideSpot_ || InDanger(world)) {
        Hide(world);
    } else {
        PlayObjectives(world);
    }
}

void Bot::StartLevel() {
    goals_.clear();
    goal_.reset();
    hidden_ = false;
    hideSpot_ = {};
    caught_ = false;
    std::vector<kit::ActivatableInteractable*> usable;
    scene_->FindObjectsOfType(usable);
    for (kit::ActivatableInteractable* item : usable) {
        const char* kind = CallsOperation(item->onActivate, "NoteBookFound") ? "notebook "
                           : CallsOperation(item->onActivate, "UnlockLock")  ? "lock "
                           : OpensBoard(item->onActivate)                    ? "board "
                                                                             : nullptr;
        if (kind) {
            goals_.push_back({kind + item->object().name(), engine::Ref<kit::Interactable>(item), {}});
        }
    }
}

void Bot::ForgetTheWay(engine::World& world) {
    if (goal_ && goal_->use) {
        goals_.push_back(*goal_);
    }
    goal_.reset();
    hidden_ = false;
    hideSpot_ = {};
    caught_ = false;
    waitingSince_ = -1;
    path_.Clear();
    SetRunning(world, false);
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

// An enemy hunts the bot, or stands near with a clear line to it and is about to.
bool Bot::InDanger(engine::World& world) const {
    const engine::Node& player = kit::Player::Instance()->node();
    const std::vector<Mindrel::Mindrels*> enemies = Enemies(world.scene());
    return std::any_of(enemies.begin(), enemies.end(), [&](const Mindrel::Mindrels* enemy) {
        const float distance = FlatDistance(enemy->node().position(), player.position());
        return Hunting(*enemy) ||
               (distance < enemy->sightDistance + kWaryMargin && Facing(*enemy, player.position()) &&
                ClearLine(world.scene(), *enemy, player.position()));
    });
}

void Bot::Hide(engine::World& world) {
    kit::Player* player = kit::Player::Instance();
    if (!hideSpot_) {
        hideSpot_ = SafestHidingPlace(world, player->node().position());
    }
    const auto* spot = hideSpot_ ? hideSpot_->object().GetComponent<game::MorvTeleportTrigger>() : nullptr;
    if (!spot) {
        hideSpot_ = {};
        PlayObjectives(world);
        return;
    }
    if (Contains(*spot, player->node().position()) && KindButtonShown(spot->type)) {
        PressOnce(world, KindButton(spot->type));
        SetRunning(world, false);
        hidden_ = true;
        calmSince_ = world.time().gameTime;
        say_("hid: " + spot->object().name());
        return;
    }
    SetRunning(world, true);
    WalkTo(world, hideSpot_->position(), 0.2f);
    if (WayBlocked(world)) {
        hideSpot_ = {};  // an enemy came in the way: choose again
    }
}

// Waits in the hiding place until no enemy hunts or searches, and none near would see the bot come out,
// for a while; then comes out.
void Bot::StayHidden(engine::World& world) {
    Stop(world);
    const glm::vec3 here = kit::Player::Instance()->node().position();
    std::vector<game::MorvTeleportTrigger*> spots;
    scene_->FindObjectsOfType(spots);
    const auto way = std::find_if(spots.begin(), spots.end(), [&](const game::MorvTeleportTrigger* spot) {
        return spot->type == game::MorvTeleportTrigger::Type::Expose && Contains(*spot, here) &&
               spot->Destination;
    });
    if (way == spots.end()) {
        hidden_ = false;  // put out of the hiding place by something else: no reason left to go back in
        hideSpot_ = {};
        return;
    }
    const glm::vec3 out = (*way)->Destination->position();
    const std::vector<Mindrel::Mindrels*> enemies = Enemies(world.scene());
    const bool calm = std::none_of(enemies.begin(), enemies.end(), [&](const Mindrel::Mindrels* enemy) {
        const float distance = FlatDistance(enemy->node().position(), out);
        return Hunting(*enemy) || Searching(*enemy) || distance < kKeepAway ||
               (distance < kSafeDistance && ClearLine(world.scene(), *enemy, out));
    });
    if (!calm) {
        calmSince_ = world.time().gameTime;
        return;
    }
    if (world.time().gameTime - calmSince_ >= kCalmSeconds && KindButtonShown((*way)->type)) {
        PressOnce(world, KindButton((*way)->type));
        hidden_ = false;
        hideSpot_ = {};
        say_("left the hiding place");
    }
}

// The caught run: walk up to the nearest enemy and let it catch the bot.
void Bot::GetCaught(engine::World& world) {
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const std::vector<Mindrel::Mindrels*> enemies = Enemies(world.scene());
    const auto nearest = std::min_element(enemies.begin(), enemies.end(), [&](const auto* a, const auto* b) {
        return FlatDistance(a->node().position(), here) < FlatDistance(b->node().position(), here);
    });
    if (nearest == enemies.end()) {
        Stop(world);
        return;
    }
    WalkTo(world, (*nearest)->node().position(), 0);
}

void Bot::PlayObjectives(engine::World& world) {
    if (!goal_) {
        PickNextGoal(world);
        if (!goal_) {
            return;
        }
    }
    kit::Player* player = kit::Player::Instance();
    if (!WayBlocked(world)) {
        waitingSince_ = -1;
    } else if (waitingSince_ < 0 && SwitchGoal(world)) {
        return;
    } else if (Wait(world)) {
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

// Another goal may have a quiet way while this one's passes an enemy: true when the bot heads for another.
bool Bot::SwitchGoal(engine::World& world) {
    if (!goal_->use || goals_.empty()) {
        return false;
    }
    const kit::Interactable* blocked = goal_->use.get();
    goals_.push_back(*goal_);
    goal_.reset();
    PickNextGoal(world);
    if (!goal_ || goal_->use.get() == blocked) {
        return false;
    }
    path_.Clear();
    return true;
}

// The next stretch of the planned way comes nearer an enemy than the bot is now, and too near.
bool Bot::WayBlocked(engine::World& world) const {
    return PassesEnemy(world, kit::Player::Instance()->node().position(), path_, kLookAhead);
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
            // A way past an enemy counts as a long detour: the quiet goals go first.
            const float length = PathLength(path) + (PassesEnemy(world, here, path) ? kDetour : 0);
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
        char at[48];
        std::snprintf(at, sizeof at, " at (%.1f, %.1f)", here.x, here.z);
        GiveUp("stuck" + std::string(at) + " on the way to " +
               (goal_       ? goal_->what
                : hideSpot_ ? hideSpot_->object().name()
                            : std::string("the next goal")));
        return;
    }
    // The bot heads for the first corner it has not reached. The plan starts at the nearest point of the
    // mesh, which is not where the bot stands when it stands closer to a wall than an enemy could: that point
    // comes first, or the bot would cut across the corner of a doorway.
    glm::vec3 next = target;
    const bool offTheMesh = !path_.corners.empty() && FlatDistance(here, path_.corners[0]) > kOffTheMesh;
    for (size_t i = offTheMesh ? 0 : 1; i < path_.corners.size(); ++i) {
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
    // Forward and sideways together, as a thumb on the stick does, so that the bot walks straight at the
    // corner while it still turns toward it.
    const glm::vec2 move = std::abs(turn) < 90
                               ? glm::vec2(std::sin(glm::radians(turn)), std::cos(glm::radians(turn)))
                               : glm::vec2(0);
    touch::SetStick(world, touch::Stick::Move, move);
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

void Bot::SetRunning(engine::World& world, bool run) {
    if (run == running_) {
        return;
    }
    running_ = run;
    if (run) {
        touch::Press(world, "Run");
    } else {
        touch::Release(world, "Run");
    }
}

// Standing still on purpose is no sign of being stuck.
void Bot::Stop(engine::World& world) {
    touch::SetStick(world, touch::Stick::Move, {0, 0});
    touch::SetStick(world, touch::Stick::Look, {0, 0});
    lastPosition_ = kit::Player::Instance()->node().position();
    stuckSince_ = world.time().gameTime;
}

// Stands still while the way is blocked, for a while: false once it has waited long enough and goes on.
bool Bot::Wait(engine::World& world) {
    const double now = world.time().gameTime;
    if (waitingSince_ < 0) {
        waitingSince_ = now;
        say_("bot: waiting for an enemy to pass");
    }
    if (now - waitingSince_ > kWaitSeconds) {
        return false;
    }
    Stop(world);
    return true;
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
    // Game time stands still while an advert covers the screen; real time bounds the run all the same.
    const double realEnd = world.time().realTime + 2.0 * seconds;
    events.Check(world);
    while (world.time().gameTime < end - dt * 0.5 && world.time().realTime < realEnd &&
           bot.outcome() == BotOutcome::Running && !world.quitRequested()) {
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
