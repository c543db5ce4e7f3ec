// The advert on screen as widgets for the front end to draw over the game: a full-screen panel with the
// advert's title, its countdown and the button that closes an interstitial or skips a rewarded video. The
// mediation keeps one in the world's persistent scene, shown while an advert is.
#pragma once

#include <string>

#include "ads/test_network.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace ads {

class AdvertPanel : public engine::Component {
public:
    // A hidden panel with its widgets, on a new object of `scene`.
    static AdvertPanel& Create(engine::Scene& scene);

    // Shows the panel for an advert of `kind` with `secondsLeft` of its countdown.
    void Show(AdvertKind kind, float secondsLeft);
    void Hide();
    // The panel's button: closes the interstitial on screen or skips the rewarded video.
    void Close();

private:
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Text> buttonLabel_;
    AdvertKind kind_ = AdvertKind::Interstitial;
};

void RegisterAdvertPanelTypes();

}  // namespace ads
