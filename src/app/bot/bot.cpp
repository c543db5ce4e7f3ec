#include "app/bot/bot.h"

#include <algorithm>
#include <cstdio>

#include "ads/mediation.h"
#include "agent/mindrels.h"
#include "app/floor_plan.h"
#include "app/game_names.h"
#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/morv_menu_manager.h"
#include "game/objectives/morv_questionning_manager.h"
#include "kit/interaction_manager.h"
#include "kit/player.h"
#include "touch/touch_input.h"

namespace app {

std::unique_ptr<Driver> MakeBot(BotMode mode, TimelineSink say, Hands& hands) {
    if (mode == BotMode::Idle) {
        return nullptr;
    }
    return std::make_unique<Bot>(mode, std::move(say), hands);
}

const char* Bot::ended() const {
    switch (outcome_) {
        case Outcome::Finished:
            return "finished";
        case Outcome::GameOver:
            return "game over";
        case Outcome::GaveUp:
            return "gave up";
        case Outcome::Playing:
            break;
    }
    return nullptr;
}

void Bot::Think(engine::World& world) {
    if (!pressed_.empty()) {
        touch::Release(world, pressed_);
        pressed_.clear();
    }
    if (mode_ != Mode::Halted && world.hasScene() && watch_.Changed(world)) {
        StartScene(world);
    }
    if (mode_ == Mode::Halted || !world.hasScene()) {
        return;
    }
    if (mode_ == Mode::Menu) {
        PlayMenu(world);
        return;
    }
    if (!kit::Player::Instance()) {
        GiveUp("the player is gone");
        return;
    }
    HandleMenus();
    if (mode_ == Mode::Halted) {
        return;
    }
    const game::MorvMenuManager* flow = game::MorvMenuManager::Instance();
    if ((flow && flow->phase() != game::RunPhase::Playing) || ads::Mediation::Get().advertShowing()) {
        plansVoid_ = plansVoid_ || (flow && flow->phase() == game::RunPhase::Caught);
        legs_.Stop(world);
        return;
    }
    if (plansVoid_) {
        ForgetTheWay(world);  // a second chance: back at the start, every plan made before is void
    }
    const game::MorvQuestionningManager* board = index_.board();
    if (board && Shown(*board) && kit::InteractionManager::Instance() &&
        kit::InteractionManager::Instance()->inCutScene()) {
        legs_.Stop(world);
        AnswerBoard();
        return;
    }
    switch (mode_) {
        case Mode::Hidden:
            StayHidden(world);
            break;
        case Mode::BeingCaught:
            GetCaught(world);
            break;
        case Mode::Fleeing:
            Flee(world);
            break;
        case Mode::Objectives:
            NoticesHunter() ? Flee(world) : PlayObjectives(world);
            break;
        case Mode::Menu:
        case Mode::Halted:
            break;
    }
}

// Halted is for good: whatever the bot was about to do after it, it does nothing more.
void Bot::Enter(Mode next) {
    if (mode_ != Mode::Halted) {
        mode_ = next;
    }
}

// What the bot does in the level while nothing hunts it.
Bot::Mode Bot::PlayingMode() const {
    return caughtFirst_ && game::MorvAdsController::IsFirstChance ? Mode::BeingCaught : Mode::Objectives;
}

void Bot::StartScene(engine::World& world) {
    index_.Gather(world.scene());
    sceneFrame_ = world.time().frameCount;
    sceneStartedAt_ = world.time().realTime;
    lastUse_ = world.time().gameTime;
    goals_.clear();
    goal_.reset();
    waiting_ = false;
    hideSpot_ = {};
    plansVoid_ = false;
    startPressed_ = false;
    // A scene without the kit's player is a menu, which the bot finds its way into the level through; one
    // without buttons either (the agent sandbox) has nothing for it to play.
    Enter(kit::Player::Instance() ? PlayingMode() : index_.HasButtons() ? Mode::Menu : Mode::Halted);
    GatherGoals(world.scene());
}

// The menu, once it has started: the consent popup is declined (a bot cannot consent for the person whose
// machine it runs on, so it gives the answer that shares nothing), then Start is pressed, once. A menu that
// shows no Start button for a while has none.
void Bot::PlayMenu(engine::World& world) {
    if (world.time().frameCount == sceneFrame_) {
        return;  // the menu shows its popup as it starts, in its first frame
    }
    if (index_.Click(hands_, names::kDenyConsent)) {
        say_("bot: consent declined");
        return;
    }
    if (startPressed_) {
        return;
    }
    if (index_.Click(hands_, names::kLoadScene)) {
        startPressed_ = true;
        say_("bot: start pressed");
    } else if (world.time().realTime - sceneStartedAt_ > kMenuPatience) {
        GiveUp("the menu shows no button that starts the level");
    }
}

void Bot::HandleMenus() {
    const game::MorvMenuManager* flow = game::MorvMenuManager::Instance();
    if (!flow || ads::Mediation::Get().advertShowing()) {
        return;
    }
    switch (flow->phase()) {
        case game::RunPhase::Paused:
            index_.Click(hands_, names::kResumeGame);
            break;
        case game::RunPhase::RewardOffer:
            if (index_.Click(hands_, names::kShowRewardedVideoAds)) {
                say_("bot: watching the rewarded video");
            }
            break;
        case game::RunPhase::GameOver:
            outcome_ = Outcome::GameOver;
            Enter(Mode::Halted);
            break;
        case game::RunPhase::Finished:
            outcome_ = Outcome::Finished;
            Enter(Mode::Halted);
            break;
        default:
            break;
    }
}

void Bot::ForgetTheWay(engine::World& world) {
    if (goal_ && goal_->use) {
        goals_.push_back(*goal_);
    }
    goal_.reset();
    waiting_ = false;
    hideSpot_ = {};
    plansVoid_ = false;
    legs_.ForgetTheWay();
    legs_.SetRunning(world, false);
    Enter(PlayingMode());
}

// The caught run: walk up to the nearest enemy and let it catch the bot.
void Bot::GetCaught(engine::World& world) {
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    const auto nearest = std::min_element(enemies.begin(), enemies.end(), [&](const auto* a, const auto* b) {
        return FlatDistance(a->node().position(), here) < FlatDistance(b->node().position(), here);
    });
    if (nearest == enemies.end()) {
        legs_.Stop(world);
        return;
    }
    WalkTo(world, (*nearest)->node().position(), 0);
}

// Walks there; gives up, with where and on the way to what, once the bot has stayed put too long.
void Bot::WalkTo(engine::World& world, glm::vec3 target, float stopDistance) {
    if (legs_.WalkTo(world, target, stopDistance)) {
        return;
    }
    const glm::vec3 here = kit::Player::Instance()->node().position();
    char at[48];
    std::snprintf(at, sizeof at, " at (%.1f, %.1f)", here.x, here.z);
    GiveUp("stuck" + std::string(at) + " on the way to " + Heading());
}

// What the bot is on its way to.
std::string Bot::Heading() const {
    if (goal_) {
        return goal_->what;
    }
    return hideSpot_ ? hideSpot_->object().name() : "the next goal";
}

void Bot::PressOnce(engine::World& world, std::string_view button) {
    touch::Press(world, button);
    pressed_ = button;
}

void Bot::GiveUp(const std::string& why) {
    outcome_ = Outcome::GaveUp;
    Enter(Mode::Halted);
    say_("bot: giving up: " + why);
}

}  // namespace app
