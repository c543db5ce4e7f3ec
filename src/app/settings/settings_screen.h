// The settings screen over the menus, opened by a menu's Settings button: sound, picture and controls, a page
// each, the key of every action of the binding table, and the brightness check of the first start. It
// keeps the settings (read from and saved to its file), changes them as the player uses its controls,
// applies them to the scenes (the kit's look sensitivity and keys, the player's camera, the volumes) and
// follows the pause menu's sensitivity slider; the front end applies the rest (window, picture, texts,
// captions) from settings() whenever revision() moves on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/settings/key_bindings.h"
#include "app/settings/settings.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_widgets.h"
#include "engine/component.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace app {

class SettingsScreen : public engine::Component {
public:
    // The text sizes offered, smallest first.
    static constexpr std::array<float, 4> kTextSizes{0.8f, 1, 1.25f, 1.5f};
    // Settings are saved once they have stood this long (seconds of real time), and when the screen closes.
    static constexpr double kSettleSeconds = 0.5;
    // A volume being dragged is stored at most this often (seconds of real time).
    static constexpr double kVolumeSeconds = 0.1;

    // A hidden screen on a new object of `scene` (the world's persistent one) with the settings `file` holds,
    // offering those window sizes; on the first start it opens on the brightness check.
    static SettingsScreen& Create(engine::Scene& scene, SettingsFile file,
                                  std::vector<glm::ivec2> resolutions);

    const Settings& settings() const { return settings_; }
    // Moves on with every change of settings().
    uint64_t revision() const { return revision_; }
    bool open() const;
    // Whether it waits for the player to press the key for an action.
    bool awaitingKey() const { return awaitedAction_.has_value(); }

    // Shows the pages (a menu's Settings button, through the world).
    void Open();
    // Esc: leaves the dialog, the brightness check or the screen, whichever is in front.
    void Back();
    void ShowPage(int page);
    // A slider, toggle or dropdown of the screen was changed.
    void Changed();
    // An action's key button: waits for the key to give it.
    void AwaitKeyFor(int action);
    // The key the player pressed while awaited (its engine code; -1 for one the game cannot read).
    void TakeKey(int key);
    // The dialog of a key another action has: the two actions swap their keys.
    void SwapKeys();
    void ResetKeys();
    void CheckBrightness();

    // Before each frame: a scene that has woken since gets the settings, a change of the look sensitivity
    // made in the pause menu is taken, and settings that have settled are saved.
    void Follow();

    void Wake() override;
    // Saves what has not been saved yet.
    void OnDestroy() override;

private:
    void ShowValues();
    void ShowKeys();
    void SetSettings(const Settings& next);
    void ApplyToScene(bool changed);
    void Save();
    // Stores the volumes the sliders moved, when the last were stored long enough ago or `now`.
    void StoreVolumes(bool now);
    // The dialog over the pages: a line, and the swap button for a key another action has.
    void ShowDialog(const std::string& text, bool offerSwap);
    void CloseDialog();
    void Say(const std::string& line);
    std::string LabelOf(kit::Action action) const;

    SettingsFile file_;
    Settings settings_;
    uint64_t revision_ = 0;
    BindingTable defaults_{};
    std::vector<glm::ivec2> resolutions_;
    int page_ = 0;
    bool checkingFromPages_ = false;  // the brightness check goes back to the pages, not out of the screen
    std::optional<kit::Action> awaitedAction_;
    std::optional<std::pair<kit::Action, int>> offeredSwap_;
    bool unsaved_ = false;
    double changedAt_ = 0;
    std::array<std::optional<float>, 3> pendingVolumes_;  // master, music, effects
    double volumesStoredAt_ = -kVolumeSeconds;
    engine::FaultLatch saveFault_;

    // What was applied to the scene, to tell a new scene and a change made elsewhere.
    engine::Ref<kit::InputManager> appliedInput_;
    engine::Ref<engine::Camera> appliedCamera_;
    float appliedSensitivity_ = 0;

    SettingsWidgets widgets_;
};

void RegisterSettingsTypes();

}  // namespace app
