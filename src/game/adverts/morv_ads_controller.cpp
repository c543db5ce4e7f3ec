/*
 * Decides at each of four game moments whether an interstitial is shown. A moment first passes a
 * gate: an available advert, and for the hide-out and button moments also the minimum interval.
 * Then its own counter is tested against its frequency and stepped. Advert results come back
 * through callbacks that look the controller up again, and the rewarded video's result goes on to
 * the menu manager as a reward or a skip.
 */
#include "game/adverts/morv_ads_controller.h"

#include "ads/mediation.h"
#include "engine/faults.h"
#include "engine/instance_slot.h"
#include "engine/registration.h"
#include "game/flow/morv_menu_manager.h"

namespace game {

namespace {

constexpr float kInitialTimeWhenLastAdsShown = -30;

}  // namespace

float MorvAdsController::TimeWhenLastAdsShown = kInitialTimeWhenLastAdsShown;
int MorvAdsController::Adsincrementmenu = 1;
int MorvAdsController::AdsIncrementHideout = 1;
int MorvAdsController::AdsIncrementGameOver = 1;
int MorvAdsController::AdsIncrementBtns = 1;
bool MorvAdsController::IsFirstChance = true;
engine::Ref<MorvAdsController> MorvAdsController::instance_;

void MorvAdsController::Wake() {
    engine::ClaimInstance(instance_, *this);
}

void MorvAdsController::Start() {
    ads::Mediation::Get().Initialize(world());
}

bool MorvAdsController::FrequencySaysShow(int counter, int frequency) {
    // Counters start at 1, so a frequency of 3 gives remainders 1, 2, 0 and shows on the third
    // passed gate. A frequency of 0 would divide by zero, so the counter itself stands in;
    // counting up from 1, it is not 0 and nothing shows.
    const int remainder = frequency == 0 ? counter : counter % frequency;
    return remainder == 0;
}

bool MorvAdsController::RunMoment(int frequency, int& counter) {
    const bool show = FrequencySaysShow(counter, frequency);
    if (show) {
        ShowAds();
    }
    // Steps whether or not an advert was shown; stepping only on a show would leave a frequency
    // above 1 stuck at counter 1.
    ++counter;
    return show;
}

void MorvAdsController::ShowAdsOnMenu() {
    if (ads::Mediation::Get().IsInterstitialAvailable()) {
        RunMoment(MenuAdsFrequency, Adsincrementmenu);
    }
}

void MorvAdsController::ShowAdsOnHideOut() {
    // The gate comes first: while it is closed the counter stands still, so such a visit does not
    // count toward the frequency.
    if (!IsShowAdsReady() || !RunMoment(HideOutAdsFrequency, AdsIncrementHideout)) {
        return;
    }
    if (MorvMenuManager* menu = Need<MorvMenuManager>(*this)) {
        menu->PauseGame();
    }
}

void MorvAdsController::ShowAdsOnGameOver() {
    if (ads::Mediation::Get().IsInterstitialAvailable()) {
        RunMoment(GameOverAdsFrequency, AdsIncrementGameOver);
    }
}

void MorvAdsController::ShowBtnAds() {
    if (IsShowAdsReady()) {
        RunMoment(ButtonsAdsFrequency, AdsIncrementBtns);
    }
}

bool MorvAdsController::IsShowAdsReady() {
    const float elapsed = now() - TimeWhenLastAdsShown;
    if (!(elapsed > AdsIntervalTime)) {
        return false;
    }
    ads::Mediation& mediation = ads::Mediation::Get();
    if (mediation.IsInterstitialAvailable()) {
        return true;
    }
    // The question has a side effect: with the interval over but no interstitial available, it
    // calls Initialize again and lets this moment pass.
    mediation.Initialize(world());
    return false;
}

void MorvAdsController::ShowAds() {
    // The package calls back in a later frame, when this scene may be gone: the controller of that moment
    // takes the call.
    ads::Mediation::Get().ShowInterstitial([] {
        if (MorvAdsController* controller = Instance()) {
            controller->InterstitialClosed();
        }
    });
    // Stamped here and again in InterstitialClosed, so once the close is reported the interval
    // runs from there.
    TimeWhenLastAdsShown = now();
}

void MorvAdsController::InterstitialClosed() {
    TimeWhenLastAdsShown = now();
}

void MorvAdsController::ShowRewardedVideoAds() {
    ads::Mediation& mediation = ads::Mediation::Get();
    if (!mediation.IsRewardedVideoAvailable()) {
        return;
    }
    mediation.ShowRewardedVideo([](bool watched) {
        if (MorvAdsController* controller = Instance()) {
            controller->CompleteMethod(watched);
        }
    });
}

void MorvAdsController::CompleteMethod(bool completed) {
    // The chance is spent before the menu lookup, so it is gone even when no menu manager is
    // found.
    if (completed) {
        IsFirstChance = false;
    }
    MorvMenuManager* menu = Need<MorvMenuManager>(*this);
    if (!menu) {
        return;
    }
    if (completed) {
        menu->GiveReward();
    } else {
        menu->OnRewardSkip();
    }
}

float MorvAdsController::now() const {
    return time().realtimeSinceStartup();
}

void ResetAdvertStatics() {
    MorvAdsController::TimeWhenLastAdsShown = kInitialTimeWhenLastAdsShown;
    MorvAdsController::Adsincrementmenu = 1;
    MorvAdsController::AdsIncrementHideout = 1;
    MorvAdsController::AdsIncrementGameOver = 1;
    MorvAdsController::AdsIncrementBtns = 1;
    MorvAdsController::IsFirstChance = true;
    // With the slot cleared too, a callback arriving after the reset finds no controller.
    MorvAdsController::instance_ = nullptr;
}

void RegisterAdvertTypes() {
    engine::Register<MorvAdsController>("game.MorvAdsController")
        .Field("AdsIntervalTime", &MorvAdsController::AdsIntervalTime)
        .Field("MenuAdsFrequency", &MorvAdsController::MenuAdsFrequency)
        .Field("HideOutAdsFrequency", &MorvAdsController::HideOutAdsFrequency)
        .Field("GameOverAdsFrequency", &MorvAdsController::GameOverAdsFrequency)
        .Field("ButtonsAdsFrequency", &MorvAdsController::ButtonsAdsFrequency)
        .Operation("ShowAdsOnMenu", &MorvAdsController::ShowAdsOnMenu)
        .Operation("ShowAdsOnHideOut", &MorvAdsController::ShowAdsOnHideOut)
        .Operation("ShowAdsOnGameOver", &MorvAdsController::ShowAdsOnGameOver)
        .Operation("ShowBtnAds", &MorvAdsController::ShowBtnAds)
        .Operation("IsShowAdsReady", &MorvAdsController::IsShowAdsReady)
        .Operation("ShowAds", &MorvAdsController::ShowAds)
        .Operation("InterstitialClosed", &MorvAdsController::InterstitialClosed)
        .Operation("ShowRewardedVideoAds", &MorvAdsController::ShowRewardedVideoAds)
        .Operation("CompleteMethod", &MorvAdsController::CompleteMethod);
}

}  // namespace game
