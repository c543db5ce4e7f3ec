// The registry of the level's enemies, which stops, hides and resets them all at once.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "game/flow/morv_ai.h"

namespace game {

// The registry of every enemy of the level; group operations walk MorvAIsInstances in list order.
class MorvAiManager : public engine::Component {
public:
    std::vector<engine::Ref<MorvAI>> MorvAIsInstances;

    static MorvAiManager* Instance() { return instance_.get(); }

    void Wake() override;
    void StopAi(bool stop);
    void Enabling(bool active);
    void ActivateGameOverCamera(bool active);
    // Every enemy vanishes now and is back at its start 5 s of real time later.
    void ResetAisPosition();

private:
    friend void RegisterAiManagerTypes();
    friend void ResetAiManagerStatics();

    engine::Routine ResetingAIs();
    // Calls `step` on each listed enemy; an entry whose enemy is gone is skipped with one line per walk.
    template <class Step>
    void ForEachEnemy(Step step);

    static engine::Ref<MorvAiManager> instance_;
};

void RegisterAiManagerTypes();
void ResetAiManagerStatics();

}  // namespace game
