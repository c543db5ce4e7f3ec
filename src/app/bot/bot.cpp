#include "app/bot/bot.h"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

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
#include "kit/player_controller.h"
#include "kit/player_start_location.h"
#include "touch/touch_input.h"

namespace app {

namespace {

constexpr float kStandOff = 0.9f;        // the bot stands this far in front of what it uses
constexpr float kUseSlack = 0.4f;        // and at most this far from that spot
constexpr float kUseSeconds = 4.0f;      // facing it this long without reaching it: give up
constexpr float kReachSlack = 1.8f;      // a path ending this close to a goal still reaches it
constexpr float kCornerReached = 0.12f;  // a path corner this close is passed
constexpr float kOffTheMesh = 0.05f;     // a plan starting this far from the bot starts off the mesh
constexpr float kHeldStep = 0.01f;       // metres a frame's push moves the bot at least, when not held
constexpr int kHeldFrames = 30;          // frames held before it tries another way round
constexpr float kPlanEvery = 0.25f;      // seconds of game time between path plans
constexpr float kLookEvery = 0.25f;      // and between looks at what the enemies will see
constexpr float kStuckSeconds = 8.0f;    // no progress for this long on the way: give up
constexpr float kCalmSeconds = 1.0f;     // the way out of a hiding place safe this long: leave it
constexpr float kPatience = 45.0f;       // seconds without using anything before it takes bolder ways
constexpr float kBoldForesight = 1.2f;   // seconds ahead a bold way is kept out of reach
constexpr float kFacedDegrees = 4.0f;    // close enough to facing a point to walk or use it
constexpr float kKeepAway = 4.5f;        // a way to a hiding place this near a hunting enemy is cut off
constexpr float kDetour = 40.0f;         // metres a way an enemy may see counts extra when choosing a goal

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

// ---- what the bot and the timeline look at ----------------------------------------------------------------

namespace {

template <class T>
void GatherAll(const engine::Scene& scene, std::vector<engine::Ref<T>>& into) {
    std::vector<T*> found;
    for (const auto& object : scene.objects()) {
        object->GetComponents(found);
    }
    into.assign(found.begin(), found.end());
}

template <class T>
engine::Ref<T> GatherFirst(const engine::Scene& scene) {
    std::vector<engine::Ref<T>> all;
    GatherAll(scene, all);
    return all.empty() ? engine::Ref<T>() : all.front();
}

template <class T>
bool Shown(const T& component) {
    return component.object().activeInHierarchy() && !component.object().destroyRequested();
}

// The shown ones of `all`, into `into`.
template <class T>
const std::vector<T*>& KeepShown(const std::vector<engine::Ref<T>>& all, std::vector<T*>& into) {
    into.clear();
    for (const engine::Ref<T>& each : all) {
        if (each && Shown(*each)) {
            into.push_back(each.get());
        }
    }
    return into;
}

}  // namespace

void SceneIndex::Gather(const engine::Scene& scene) {
    GatherAll(scene, enemies_);
    GatherAll(scene, spots_);
    GatherAll(scene, buttons_);
    notebooks_ = GatherFirst<game::MorvNoteBookManager>(scene);
    lockSet_ = GatherFirst<game::MorvDoorUnlocker>(scene);
    board_ = GatherFirst<game::MorvQuestionningManager>(scene);
    finish_ = GatherFirst<game::MorvFinishTrigger>(scene);
}

const std::vector<Mindrel::Mindrels*>& SceneIndex::Enemies() {
    return KeepShown(enemies_, shownEnemies_);
}

const std::vector<Mindrel::Mindrels*>& SceneIndex::AllEnemies() {
    allEnemies_.clear();
    for (const engine::Ref<Mindrel::Mindrels>& enemy : enemies_) {
        if (enemy) {
            allEnemies_.push_back(enemy.get());
        }
    }
    return allEnemies_;
}

const std::vector<game::MorvTeleportTrigger*>& SceneIndex::Spots() {
    return KeepShown(spots_, shownSpots_);
}

engine::Button* SceneIndex::ButtonCalling(std::string_view operation, const std::string* argument) const {
    for (const engine::Ref<engine::Button>& button : buttons_) {
        if (!button || !Shown(*button)) {
            continue;
        }
        for (const engine::BoundCall& call : button->onClick.calls) {
            const std::string* text = TextArgument(call);
            if (call.operation == operation && (!argument || (text && *text == *argument))) {
                return button.get();
            }
        }
    }
    return nullptr;
}

bool SceneIndex::Click(std::string_view operation, const std::string* argument) const {
    engine::Button* button = ButtonCalling(operation, argument);
    if (button) {
        button->Click();
    }
    return button != nullptr;
}

game::MorvNoteBookManager* SceneIndex::notebooks() const {
    return notebooks_.get();
}

game::MorvDoorUnlocker* SceneIndex::lockSet() const {
    return lockSet_.get();
}

game::MorvQuestionningManager* SceneIndex::board() const {
    return board_.get();
}

game::MorvFinishTrigger* SceneIndex::finish() const {
    return finish_.get();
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
    if (!watch_.Changed(world)) {
        return;
    }
    const engine::Scene& scene = world.scene();
    index_.Gather(scene);
    say_(sceneName_ == scene.name() ? "restart: " + sceneName_ : "scene: " + scene.name());
    sceneName_ = scene.name();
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
    if (const game::MorvDoorUnlocker* lockSet = index_.lockSet()) {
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
    const game::MorvQuestionningManager* board = index_.board();
    if (board && !boardAnswered_ && board->questionIndex() >= game::MorvQuestionningManager::kQuestionCount) {
        boardAnswered_ = true;
        say_("board answered");
    }
}

void GameEvents::CheckEnemies() {
    const std::vector<Mindrel::Mindrels*>& brains = index_.Enemies();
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

glm::vec3 Bot::Goal::StandPoint() const {
    if (const kit::Interactable* target = use.get()) {
        return AimPoint(*target) + target->node().forward() * kStandOff;
    }
    return place ? place->position() : glm::vec3(0);
}

void Bot::Think(engine::World& world) {
    if (!pressed_.empty()) {
        touch::Release(world, pressed_);
        pressed_.clear();
    }
    if (mode_ == BotMode::Idle || outcome_ != BotOutcome::Running || !world.hasScene()) {
        return;
    }
    if (watch_.Changed(world)) {
        StartScene(world.scene());
        sceneFrame_ = world.time().frameCount;
        lastUse_ = world.time().gameTime;
    }
    // A scene without the kit's player is a menu: the bot finds its way into the level through it.
    if (!kit::Player::Instance()) {
        PlayMenu(world);
        return;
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
    const game::MorvQuestionningManager* board = index_.board();
    if (board && Shown(*board) && kit::InteractionManager::Instance() &&
        kit::InteractionManager::Instance()->inCutScene()) {
        Stop(world);
        AnswerBoard();
        return;
    }
    if (hidden_) {
        StayHidden(world);
    } else if (mode_ == BotMode::Caught && game::MorvAdsController::IsFirstChance) {
        GetCaught(world);
    } else if (hideSpot_ || Hunted()) {
        Hide(world);
    } else {
        PlayObjectives(world);
    }
}

void Bot::StartScene(const engine::Scene& scene) {
    index_.Gather(scene);
    goals_.clear();
    goal_.reset();
    hidden_ = false;
    waiting_ = false;
    hideSpot_ = {};
    caught_ = false;
    startPressed_ = false;
    std::vector<kit::ActivatableInteractable*> usable;
    scene.FindObjectsOfType(usable);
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

// The menu, once it has started: the consent popup is declined (a bot cannot consent for the person whose
// machine it runs on, so it gives the answer that shares nothing), then Start is pressed, once.
void Bot::PlayMenu(engine::World& world) {
    if (world.time().frameCount == sceneFrame_) {
        return;  // the menu shows its popup as it starts, in its first frame
    }
    if (index_.Click("DenyConsent")) {
        say_("bot: consent declined");
        return;
    }
    if (!startPressed_ && index_.Click("LoadScene")) {
        startPressed_ = true;
        say_("bot: start pressed");
    }
}

void Bot::ForgetTheWay(engine::World& world) {
    if (goal_ && goal_->use) {
        goals_.push_back(*goal_);
    }
    goal_.reset();
    hidden_ = false;
    waiting_ = false;
    hideSpot_ = {};
    caught_ = false;
    path_.Clear();
    SetRunning(world, false);
}

void Bot::HandleMenus() {
    const game::MorvMenuManager* flow = game::MorvMenuManager::Instance();
    if (!flow || ads::Mediation::Get().advertShowing()) {
        return;
    }
    switch (flow->phase()) {
        case game::RunPhase::Paused:
            index_.Click("ResumeGame");
            break;
        case game::RunPhase::RewardOffer:
            if (index_.Click("ShowRewardedVideoAds")) {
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

// An enemy has seen the bot and hunts it.
bool Bot::Hunted() {
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    return std::any_of(enemies.begin(), enemies.end(),
                       [](const Mindrel::Mindrels* enemy) { return Hunting(*enemy); });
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
        if (spot->type == game::MorvTeleportTrigger::Type::Teleport) {
            hideSpot_ = {};  // away to the other end of the house, where nobody has seen it
            say_("escaped: " + spot->object().name());
            return;
        }
        hidden_ = true;
        waiting_ = false;
        calmSince_ = -1;
        say_("hid: " + spot->object().name());
        return;
    }
    WalkTo(world, hideSpot_->position(), 0.2f);
}

// The hiding place the player reaches soonest on a way that keeps clear of the enemies that hunt it and that
// none of the others may see or reach; failing that, the one whose way keeps farthest from the hunters, then
// the one whose way stays unseen longest. A teleport to the other end of the house serves when it is safer
// than every hiding place.
engine::Ref<engine::Node> Bot::SafestHidingPlace(engine::World& world, glm::vec3 here) {
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    lookout_.Watch(index_.AllEnemies());
    // How near the point brings the bot to a hunter, counting only a hunter it brings the bot nearer to.
    const auto clearance = [&](glm::vec3 at) {
        float nearest = kKeepAway;
        for (const Mindrel::Mindrels* enemy : enemies) {
            const float distance = FlatDistance(enemy->node().position(), at);
            if (Hunting(*enemy) && distance < FlatDistance(enemy->node().position(), here)) {
                nearest = std::min(nearest, distance);
            }
        }
        return nearest;
    };
    engine::Ref<engine::Node> best;
    float bestClearance = -1;
    bool bestHides = false;
    float bestSighting = -1;
    float bestLength = std::numeric_limits<float>::max();
    for (const game::MorvTeleportTrigger* spot : index_.Spots()) {
        const glm::vec3 at = spot->node().position();
        if (spot->type == game::MorvTeleportTrigger::Type::Expose ||
            !world.scene().navigation().CalculatePath(here, at, engine::kAllAreas, way_) ||
            way_.status != engine::NavMeshPathStatus::PathComplete) {
            continue;
        }
        const float length = PathLength(way_);
        // A hunter nearer the spot than the bot is by its way gets there first.
        const bool cutOff = std::any_of(enemies.begin(), enemies.end(), [&](const Mindrel::Mindrels* enemy) {
            return Hunting(*enemy) && FlatDistance(enemy->node().position(), at) < length;
        });
        // Nor may the way lead into an enemy that has not seen the bot, or a teleport put it beside one.
        float wayClearance =
            cutOff ? 0 : std::min(clearance(at), lookout_.NearestApproach(way_.corners, Speed()));
        if (spot->type == game::MorvTeleportTrigger::Type::Teleport && spot->Destination) {
            const std::array<glm::vec3, 1> there{spot->Destination->position()};
            wayClearance = std::min({wayClearance, clearance(there[0]), lookout_.NearestApproach(there, 0)});
        }
        for (glm::vec3 point : PointsAlong(way_, length)) {
            wayClearance = std::min(wayClearance, clearance(point));
        }
        const float sighting =
            Hunted() ? Lookout::kForesight : lookout_.FirstSighting(world.scene(), way_.corners, Speed());
        const bool hides = spot->type == game::MorvTeleportTrigger::Type::Hide;
        const auto rank = std::make_tuple(wayClearance, sighting, hides, -length);
        if (rank > std::make_tuple(bestClearance, bestSighting, bestHides, -bestLength)) {
            bestClearance = wayClearance;
            bestHides = hides;
            bestSighting = sighting;
            bestLength = length;
            best = spot->node();
        }
    }
    return best;
}

// Waits in the hiding place until no enemy hunts or searches and none will come near the place just outside,
// for a while; then comes out.
void Bot::StayHidden(engine::World& world) {
    Stop(world);
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const std::vector<game::MorvTeleportTrigger*>& spots = index_.Spots();
    const auto way = std::find_if(spots.begin(), spots.end(), [&](const game::MorvTeleportTrigger* spot) {
        return spot->type == game::MorvTeleportTrigger::Type::Expose && Contains(*spot, here) &&
               spot->Destination;
    });
    if (way == spots.end()) {
        hidden_ = false;  // put out of the hiding place by something else: no reason left to go back in
        hideSpot_ = {};
        return;
    }
    const double now = world.time().gameTime;
    if (now < nextLookout_) {
        return;
    }
    nextLookout_ = now + kLookEvery;
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    lookout_.Watch(index_.AllEnemies());
    const bool calm =
        std::none_of(enemies.begin(), enemies.end(),
                     [](const Mindrel::Mindrels* enemy) { return Hunting(*enemy) || Searching(*enemy); }) &&
        lookout_.SafeToStay(world.scene(), (*way)->Destination->position());
    if (!calm) {
        calmSince_ = -1;
        return;
    }
    if (calmSince_ < 0) {
        calmSince_ = now;
    }
    if (now - calmSince_ >= kCalmSeconds && KindButtonShown((*way)->type)) {
        PressOnce(world, KindButton((*way)->type));
        hidden_ = false;
        hideSpot_ = {};
        nextLookout_ = now;  // look before the first step out
        say_("left the hiding place");
    }
}

// The caught run: walk up to the nearest enemy and let it catch the bot.
void Bot::GetCaught(engine::World& world) {
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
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
    if (world.time().gameTime >= nextLookout_) {
        nextLookout_ = world.time().gameTime + kLookEvery;
        LookOut(world);
        if (hideSpot_ || !goal_ || outcome_ != BotOutcome::Running) {
            return;
        }
    }
    if (waiting_) {
        Stop(world);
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
    Stop(world);
    FaceTowards(world, aim, true);
    kit::InteractionManager* hands = kit::InteractionManager::Instance();
    if (hands && hands->interactableInReach() == target) {
        PressOnce(world, "Interact");
        lastUse_ = world.time().gameTime;
        say_("bot: used " + goal_->what);
        goal_.reset();
    } else if (world.time().gameTime - useSince_ > kUseSeconds) {
        GiveUp("cannot use " + goal_->what + " from where it stands");
    }
}

// The way to the goal is checked against where the enemies will walk: when one will come near the bot on it,
// the bot takes another goal whose way is safe, else waits where it stands if no enemy will see it there
// either, else hides. Seen while it waited, it would hide as each round of a patrol came by and come out into
// the next.
void Bot::LookOut(engine::World& world) {
    lookout_.Watch(index_.AllEnemies());
    const bool wasWaiting = waiting_;
    waiting_ = false;
    // Long without using anything, the bot stops waiting for a way no enemy comes near for the whole
    // foresight and goes where none will for a shorter while, looking again as it goes.
    const bool bold = world.time().gameTime - lastUse_ > kPatience;
    if (SafeWayTo(world, *goal_, bold ? kBoldForesight : Lookout::kForesight) || SwitchGoal(world) ||
        outcome_ != BotOutcome::Running) {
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
}

bool Bot::SafeWayTo(engine::World& world, const Goal& goal, float foresight) {
    const glm::vec3 here = kit::Player::Instance()->node().position();
    return world.scene().navigation().CalculatePath(here, goal.StandPoint(), engine::kAllAreas, way_) &&
           lookout_.Safe(world.scene(), way_, Speed(), foresight);
}

// Another goal may have a safe way while this one's has not: true when the bot heads for another.
bool Bot::SwitchGoal(engine::World& world) {
    const std::optional<size_t> other = goal_->use ? NearestGoal(world, true) : std::nullopt;
    if (!other) {
        return false;
    }
    std::swap(*goal_, goals_[*other]);
    path_.Clear();
    return true;
}

// The goal of the list the bot reaches soonest by its way, a way an enemy may see counting kDetour metres
// longer; with `safeOnly`, only goals whose way is safe. A goal with no way at all gives the run up.
std::optional<size_t> Bot::NearestGoal(engine::World& world, bool safeOnly) {
    const glm::vec3 here = kit::Player::Instance()->node().position();
    std::optional<size_t> best;
    float bestLength = std::numeric_limits<float>::max();
    for (size_t i = 0; i < goals_.size() && outcome_ == BotOutcome::Running; ++i) {
        if (!goals_[i].use) {
            continue;
        }
        const glm::vec3 spot = goals_[i].StandPoint();
        const bool found = world.scene().navigation().CalculatePath(here, spot, engine::kAllAreas, way_);
        if (!found || way_.corners.empty() || FlatDistance(way_.corners.back(), spot) > kReachSlack) {
            GiveUp("no path to " + goals_[i].what);
            return std::nullopt;
        }
        const bool safe = lookout_.Safe(world.scene(), way_, Speed());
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
        if (outcome_ != BotOutcome::Running) {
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
            Stop(world);  // the door opens once the last lock's check has run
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

void Bot::WalkTo(engine::World& world, glm::vec3 target, float stopDistance) {
    kit::Player* player = kit::Player::Instance();
    const glm::vec3 here = player->node().position();
    const double now = world.time().gameTime;
    // Held on the corner of a door frame, the bot steps back onto the mesh, by a plan made from here.
    const bool held = pushing_ && FlatDistance(here, lastStep_) < kHeldStep;
    lastStep_ = here;
    if (held || now >= nextPlan_ || glm::distance(target, pathTarget_) > 0.1f) {
        Plan(world, here, target, held);
    }
    if (GivesUpStuck(here, now)) {
        return;
    }
    // The bot heads for the next corner of the plan, passing each in turn, never back to one behind it.
    // Held a moment, it pushes on for the nearest point of the mesh; held longer, for the corner after it.
    heldFrames_ = held ? heldFrames_ + 1 : 0;
    const bool heldLong = heldFrames_ > kHeldFrames;
    const float reached = heldLong ? kHeldStep : kCornerReached;
    while ((!held || heldLong) && nextCorner_ < path_.corners.size() &&
           FlatDistance(here, path_.corners[nextCorner_]) <= reached) {
        ++nextCorner_;
    }
    const glm::vec3 next = nextCorner_ < path_.corners.size() ? path_.corners[nextCorner_] : target;
    if (FlatDistance(here, target) <= stopDistance) {
        Stop(world);
        return;
    }
    SetRunning(world, true);
    FaceTowards(world, next, false);
    const float turn = TurnTowards(Flat(player->node().forward()), Flat(next - here));
    // The stick pushed toward the corner, as a thumb does, so that the bot walks straight at it while it
    // still turns toward it.
    const glm::vec2 move{std::sin(glm::radians(turn)), std::cos(glm::radians(turn))};
    // Held longer still, it steps back a frame and comes at the corner again from there.
    touch::SetStick(world, touch::Stick::Move, heldFrames_ > 2 * kHeldFrames ? -move : move);
    pushing_ = true;
}

// A plan from `here`. It starts at the nearest point of the mesh, which is not where the bot stands when it
// stands closer to a wall than an enemy could: that point comes first, or the bot would cut across the corner
// of a doorway.
void Bot::Plan(engine::World& world, glm::vec3 here, glm::vec3 target, bool held) {
    pathTarget_ = target;
    nextPlan_ = world.time().gameTime + kPlanEvery;
    if (!world.scene().navigation().CalculatePath(here, target, engine::kAllAreas, path_)) {
        path_.Clear();
    }
    const bool offTheMesh = !path_.corners.empty() && FlatDistance(here, path_.corners[0]) > kOffTheMesh;
    nextCorner_ = offTheMesh || held ? 0 : 1;
}

// Gives up, with where and on the way to what, once the bot has stayed within half a metre too long.
bool Bot::GivesUpStuck(glm::vec3 here, double now) {
    if (FlatDistance(here, lastPosition_) > 0.5f) {
        lastPosition_ = here;
        stuckSince_ = now;
        return false;
    }
    if (now - stuckSince_ <= kStuckSeconds) {
        return false;
    }
    char at[48];
    std::snprintf(at, sizeof at, " at (%.1f, %.1f)", here.x, here.z);
    GiveUp("stuck" + std::string(at) + " on the way to " +
           (goal_       ? goal_->what
            : hideSpot_ ? hideSpot_->object().name()
                        : std::string("the next goal")));
    return true;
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
    const game::MorvQuestionningManager* board = index_.board();
    const int index = board->questionIndex();
    if (index >= game::MorvQuestionningManager::kQuestionCount ||
        static_cast<size_t>(index) >= board->Answers.size()) {
        return;
    }
    const std::string& answer = board->Answers[static_cast<size_t>(index)];
    const std::string& typed = board->typedAnswer();
    if (typed == answer) {
        index_.Click("ValidateAnswer");
    } else if (answer.compare(0, typed.size(), typed) == 0) {
        const std::string key(1, answer[typed.size()]);
        if (!index_.Click("EnterText", &key)) {
            GiveUp("the board has no key \"" + key + "\"");
        }
    } else {
        index_.Click("ClearAnswer");
    }
}

void Bot::PressOnce(engine::World& world, std::string_view button) {
    touch::Press(world, button);
    pressed_ = button;
}

// The bot runs wherever it goes: the enemies walk slower than a player runs.
float Bot::Speed() const {
    const kit::Player* player = kit::Player::Instance();
    const auto* legs = player ? player->object().GetComponent<kit::PlayerController>() : nullptr;
    return legs ? legs->runSpeed : 0;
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
    pushing_ = false;
    touch::SetStick(world, touch::Stick::Look, {0, 0});
    lastPosition_ = kit::Player::Instance()->node().position();
    stuckSince_ = world.time().gameTime;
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
