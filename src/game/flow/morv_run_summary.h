// The run told at its end: how long the player played, how often they were caught and how many notebooks
// they found ("Time 3:12   Caught 1   Notebooks 7 / 7"), written into the end menus' texts as the run ends
// in game over or at the finish. Play time is game time in play or caught, not behind a menu.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/flow/morv_menu_manager.h"

namespace engine {
class Text;
}

namespace game {

class MorvRunSummary : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> Texts;  // one on each end menu

    double playSeconds() const { return playSeconds_; }
    int catches() const { return catches_; }
    const std::string& summary() const { return summary_; }

    void Update() override;

private:
    void Write();

    RunPhase phase_ = RunPhase::Playing;
    double playSeconds_ = 0;
    int catches_ = 0;
    std::string summary_;
};

void RegisterRunSummaryTypes();

}  // namespace game
