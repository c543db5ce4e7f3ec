// The difficulty and dark-mode controls of the menu.
#pragma once

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"

namespace engine {
class RenderSettings;
}

namespace game {

// Binds the difficulty dropdown to the agents' difficulty factor (index × 0.5 + 0.5) and the dark-mode
// toggle to MorvSettings::IsFog and the scene's fog, every frame while it exists.
class MorvDifficultyManager : public engine::Component {
public:
    engine::Ref<engine::Dropdown> DifficultyOptions;
    engine::Ref<engine::Toggle> DarkMode;

    // The controls show the choices left from before: the factor read back as an index, the fog flag.
    void Wake() override;
    void Update() override;

    // The dropdown index a difficulty factor reads back as: 0 below 0.8, 2 above 1.2, 1 otherwise.
    static int DifficultyIndex(float difficulty);

private:
    engine::RenderSettings& Fog();

    engine::Ref<engine::RenderSettings> fog_;
    engine::FaultLatch missingControls_;
};

void RegisterDifficultyManagerTypes();

}  // namespace game
