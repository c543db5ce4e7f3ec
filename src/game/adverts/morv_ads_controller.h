// Paces the interstitial adverts at the game's four moments (menu, hide-out, game over, buttons) by their
// frequencies and a minimum real-time interval, and runs the rewarded video that buys a run's second chance.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class MorvAdsController : public engine::Component {
public:
    float AdsIntervalTime = 30;
    int MenuAdsFrequency = 1;
    int HideOutAdsFrequency = 1;
    int GameOverAdsFrequency = 1;
    int ButtonsAdsFrequency = 1;

    // Class-wide pacing: they live as long as the process and carry across runs and scenes.
    static float TimeWhenLastAdsShown;
    static int Adsincrementmenu;
    static int AdsIncrementHideout;
    static int AdsIncrementGameOver;
    static int AdsIncrementBtns;
    static bool IsFirstChance;

    static MorvAdsController* Instance() { return instance_.get(); }

    void Wake() override;
    void Start() override;

    void ShowAdsOnMenu();
    // After showing an interstitial it pauses the game, so the player comes back to the pause menu.
    void ShowAdsOnHideOut();
    void ShowAdsOnGameOver();
    void ShowBtnAds();
    bool IsShowAdsReady();
    void ShowAds();
    void InterstitialClosed();
    void ShowRewardedVideoAds();
    void CompleteMethod(bool completed);

    // Whether counter c with frequency f shows an advert: c minus f times c / f truncated towards zero is 0,
    // a frequency of 0 never.
    static bool FrequencySaysShow(int counter, int frequency);

private:
    friend void ResetAdvertStatics();

    // A moment whose gate passed: the frequency rule, then the counter steps on. Returns whether it showed.
    bool RunMoment(int frequency, int& counter);
    float now() const;

    static engine::Ref<MorvAdsController> instance_;
};

void RegisterAdvertTypes();
// The pacing counters, the last-advert time and IsFirstChance back to their initial values (tests).
void ResetAdvertStatics();

}  // namespace game
