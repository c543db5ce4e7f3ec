/*
 * Writes a complete small game into a temporary data folder and gives the tests shortcuts for
 * driving it. The constructor stores what is the same for every test (sounds, menu scene, scene
 * list); LoadLevel adds the advert settings and the level scene made from the options, loads it
 * and runs one frame. The scene text is glued together from raw strings, in which lowercase ids
 * link objects to each other while names are what the tests look up. The lookup helpers search the
 * current scene at each call, so they need a loaded level and keep working after a reload.
 */
#include "game/flow/flow_level.h"

#include <cstdint>
#include <string>

#include "game/flow/morv_ai.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_cam_follow.h"
#include "game/flow/morv_finish_trigger.h"
#include "game/flow/morv_menu_manager.h"
#include "kit/interaction_manager.h"
#include "touch/keys.h"
#include "touch/touch_input.h"

namespace flow_test {

namespace {

// A tenth of a second of silence as 16-bit mono PCM.
std::string SilentWav() {
    constexpr uint32_t kRate = 8000;
    constexpr uint32_t kSamples = 800;
    std::string bytes;
    // Appends the low `size` bytes of the value, lowest first, as RIFF files store numbers: 8000
    // (0x1F40) in four bytes becomes 40 1F 00 00.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    bytes += "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of remaining headers plus 1600 bytes
    // of samples, 1636 in all.
    put(36 + kSamples * 2, 4);
    bytes += "WAVEfmt ";
    // Length of the format block, which must match the six fields below: 2 + 2 + 4 + 4 + 2 + 2 =
    // 16 bytes.
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kRate, 4);
    // Bytes per second: 8000 samples of two bytes in one channel give 16000. The next two fields,
    // bytes per sample frame and bits per sample, have to agree with it.
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(kSamples * 2, 4);
    bytes.append(kSamples * 2, '\0');
    return bytes;
}

// The two kinds of advert fill independently, so a test can take away the rewarded video alone. A
// duration of 1 is what tests must outwait before a shown video counts as watched.
std::string AdsSettings(const LevelOptions& options) {
    auto fills = [](bool on) { return on ? std::string("true") : std::string("false"); };
    return R"({"interstitial": {"fills": )" + fills(options.interstitialFills) +
           R"(, "loadDelay": 0, "duration": 1}, "rewarded": {"fills": )" + fills(options.rewardedVideoFills) +
           R"(, "loadDelay": 0, "duration": 1}, "completes": "Always"})";
}

// One enemy at x on the floor: brain, animator, agent, trigger volume, catch component, its start point,
// camera target and game-over camera (which follows the registry's list).
std::string EnemyObjects(int index, float x) {
    // Prefix of the ids of everything belonging to this enemy: for index 0 these are enemy0,
    // enemy0-states, enemy0-start, enemy0-target and enemy0-camera. The ids must stay unique per
    // index, because the components refer to each other through them.
    const std::string e = "enemy" + std::to_string(index);
    const std::string n = std::to_string(index);
    const std::string at = std::to_string(x);
    // The brain's two states have the same type, so references tell them apart by position: [0] is
    // Watch, [1] is Idle. The target is a child of the enemy, 1.2 in front of it and turned by 180
    // degrees, so it looks back at the enemy and moves along with it. The start point lies 6 along
    // Z from where the enemy is placed, which makes a return to it visible. The text ends with a
    // comma, so another object must follow.
    return R"(
    {"id": ")" +
           e + R"(", "name": "Enemy)" + n + R"(", "tag": "Enemy", "position": [)" + at + R"(, 0, 0],
     "components": [
      {"type": "NavMeshAgent"},
      {"type": "Mindrel.Mindrels", "initialState": ")" +
           e + R"(-states:Mindrel.IdleState[0]",
       "states": [")" +
           e + R"(-states:Mindrel.IdleState[0]", ")" + e + R"(-states:Mindrel.IdleState[1]"]},
      {"type": "Animator", "controller": {
        "states": [{"name": "Stand"}, {"name": "Attack", "loop": false}, {"name": "Restart", "loop": false}],
        "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Restart", "type": "Trigger"}],
        "transitions": [
          {"from": "Any State", "to": "Attack", "conditions": [{"parameter": "Attack"}], "duration": 0},
          {"from": "Any State", "to": "Restart", "conditions": [{"parameter": "Restart"}], "duration": 0}]}},
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1], "center": [0, 1, 0]},
      {"type": "game.MorvAI", "AiStartPosition": ")" +
           e + R"(-start", "GameOverTarget": ")" + e + R"(-target", "AIindex": )" + n +
           R"(, "GameOverCamera": ")" + e + R"(-camera"}]},
    {"id": ")" +
           e + R"(-states", "name": "States", "parent": ")" + e + R"(", "components": [
      {"type": "Mindrel.IdleState", "name": "Watch"}, {"type": "Mindrel.IdleState", "name": "Idle"}]},
    {"id": ")" +
           e + R"(-start", "name": "Start)" + n + R"(", "position": [)" + at + R"(, 0, 6]},
    {"id": ")" +
           e + R"(-target", "name": "Target)" + n + R"(", "parent": ")" + e +
           R"(", "position": [0, 1.5, 1.2], "rotation": [0, 180, 0]},
    {"id": ")" +
           e + R"(-camera", "name": "GameOverCamera)" + n + R"(", "components": [
      {"type": "game.Morv_Cam_Follow", "MorvAIs": ["enemy0", "enemy1"], "morvrotationDamping": 15}]},)";
}

std::string LevelScene(const LevelOptions& options) {
    // One option feeds both axes of the kit's look sensitivity.
    const std::string sensitivity = std::to_string(options.lookSensitivity);
    // The block brings its own trailing comma, so the object list stays valid JSON when the option
    // is off and nothing is inserted.
    const std::string start = options.playerStart
                                  ? R"({"id": "start", "name": "PlayerStart", "position": [2, 0, -6],
      "rotation": [0, 90, 0], "components": [{"type": "kit.PlayerStartLocation"}]},)"
                                  : "";
    // Three menus are active here and the HUD is not, the reverse of what start-up should leave,
    // so a test can see that start-up really switched them. The finish at z = 15 is clear of both
    // enemies and their start points. The object "last" has no comma after it and closes the list
    // after the enemies' blocks.
    return R"({"name": "FlowLevel",
  "navigation": {"cellSize": 0.2, "cellHeight": 0.1, "agentRadius": 0.4, "agentHeight": 2},
  "objects": [
    {"id": "floor", "name": "Floor", "navigationStatic": true, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"id": "kit", "name": "Kit", "components": [
      {"type": "kit.InputManager", "lookSensitivity": [)" +
           sensitivity + ", " + sensitivity + R"(]},
      {"type": "kit.InteractionManager", "playerCamera": "camera", "audio": "kit"},
      {"type": "AudioSource", "playOnAwake": false}]},
    {"id": "player", "name": "Player", "tag": "Player", "position": [0, 0, -10],
     "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
                    {"type": "kit.Player"}, {"type": "kit.PlayerController"},
                    {"type": "kit.LookController", "camera": "camera"}]},
    {"id": "camera", "name": "MainCamera", "tag": "MainCamera", "position": [0, 1.6, -10]},
    )" + start +
           R"(
    {"id": "canvas", "name": "TouchControls", "components": [{"type": "touch.TouchControls"}]},
    {"id": "crouch", "name": "CrouchButton", "parent": "canvas",
     "components": [{"type": "Image"}, {"type": "touch.ButtonSprite"}]},
    {"id": "reward", "name": "RewardPanel", "active": false},
    {"id": "gameover", "name": "GameOverMenu"},
    {"id": "pause", "name": "PauseMenu"},
    {"id": "end", "name": "TheEndMenu"},
    {"id": "interact", "name": "InteractBtn", "active": false},
    {"id": "drop", "name": "DropBtn", "active": false},
    {"id": "hud", "name": "PauseBtnAndHUD", "active": false},
    {"id": "slider", "name": "Sensitivity", "components": [
      {"type": "Slider", "minValue": 0.5, "maxValue": 10, "value": 5,
       "onValueChanged": [{"target": "flow", "type": "game.MorvMenuManager", "operation": "UpdateSensitivity"}]}]},
    {"id": "flow", "name": "Flow", "components": [
      {"type": "game.MorvMenuManager", "RewardPanel": "reward", "GameOverMenu": "gameover", "PauseMenu": "pause",
       "TheEndMenu": "end", "TouchControlsCanvas": "canvas", "InteractBtn": "interact", "DropBtn": "drop",
       "PauseBtnAndHUD": "hud", "Sensitivity": "slider"},
      {"type": "game.MorvAiManager", "MorvAIsInstances": ["enemy0", "enemy1"]},
      {"type": "game.MorvAudioManager", "musics": [
        {"audioClip": "sounds/level.wav", "loopAudio": true},
        {"audioClip": "sounds/caught.wav", "audioVolume": 0.8, "audioPitch": 1.1}]},
      {"type": "game.MorvSettings", "CrouchBtn": "canvas", "Stand": "sprites/stand.png",
       "Crouch": "sprites/crouch.png"},
      {"type": "game.MorvAdsController"}]},
    {"id": "finish", "name": "Finish", "position": [0, 0, 15], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
      {"type": "game.MorvFinishTrigger"}]},)" +
           EnemyObjects(0, -4) + EnemyObjects(1, 4) + R"(
    {"id": "last", "name": "Last"}
  ]})";
}

// The main menu: the settings controls and the fog they apply.
constexpr const char* kMenuScene = R"({"name": "FlowMenu", "objects": [
    {"id": "difficulty", "name": "Difficulty", "components": [
      {"type": "Dropdown", "options": ["Easy", "Normal", "Hard"], "value": 1}]},
    {"id": "dark", "name": "DarkMode", "components": [{"type": "Toggle"}]},
    {"id": "settings", "name": "Settings", "components": [
      {"type": "game.MorvDifficultyManager", "DifficultyOptions": "difficulty", "DarkMode": "dark"}]}]})";

}  // namespace

FlowTest::FlowTest() {
    world.SetDataFolder(data.path());
    data.Write("sounds/level.wav", SilentWav());
    data.Write("sounds/caught.wav", SilentWav());
    data.Write("scenes/menu.json", kMenuScene);
    // The order sets the build indices: the menu is 0 and the level 1, the index LoadLevel asks
    // for. The level's file does not exist yet; LoadLevel writes it before the list is loaded.
    data.Write("scenes.json", R"({"scenes": ["scenes/menu.json", "scenes/level.json"]})");
}

// May be called again within a test: the files are rewritten and the level starts afresh. A failed
// ASSERT here leaves only this function, so the calling test carries on.
void FlowTest::LoadLevel(const LevelOptions& options) {
    data.Write("ads.json", AdsSettings(options));
    data.Write("scenes/level.json", LevelScene(options));
    ASSERT_TRUE(world.LoadBuildList().ok());
    const engine::Status loaded = world.LoadSceneByIndex(1);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    Frames(1);
}

void FlowTest::RealSeconds(float seconds) {
    constexpr float kFrame = 0.05f;
    // The half frame absorbs rounding in the running sum: for 1.6 s it stops after 32 steps, even
    // if the sum lands slightly below 1.6. Anything up to half a frame runs no step.
    for (float passed = 0; passed + kFrame / 2 < seconds; passed += kFrame) {
        world.Step(kFrame);
    }
}

// Returns the first match, so names should be unique within the scene. The failure is non-fatal
// and a reference has to be returned, hence the first object as a fallback, which requires a scene
// that is not empty.
engine::SceneObject& FlowTest::Object(std::string_view name) {
    for (const auto& object : world.scene().objects()) {
        if (object->name() == name) {
            return *object;
        }
    }
    ADD_FAILURE() << "no object " << name;
    return *world.scene().objects().front();
}

game::MorvMenuManager& FlowTest::Menu() {
    return *Object("Flow").GetComponent<game::MorvMenuManager>();
}

game::MorvAI& FlowTest::Enemy(int index) {
    return *Object("Enemy" + std::to_string(index)).GetComponent<game::MorvAI>();
}

void FlowTest::TouchEnemy(int index) {
    // The enemy's origin is at floor level, and its trigger box reaches from 0 to 2 above it, so
    // the player's 1.8 high capsule stands inside.
    Object("Player").node().SetPosition(Enemy(index).node().position());
}

void FlowTest::PressPause() {
    touch::SetKey(world, touch::keys::Escape, true);
    Frames(1);
    touch::SetKey(world, touch::keys::Escape, false);
    // The release needs a frame of its own, or a second call would not be seen as a new press.
    Frames(1);
}

bool FlowTest::Held() {
    bool enemiesStopped = true;
    for (int i = 0; i < 2; ++i) {
        // Once one enemy is found moving, the left operand stays false and the remaining agents
        // are not asked.
        enemiesStopped =
            enemiesStopped && Enemy(i).object().GetComponent<engine::NavMeshAgent>()->isStopped();
    }
    return kit::InteractionManager::Instance()->inCutScene() && !Shown("TouchControls") && enemiesStopped;
}

bool FlowTest::Animating(int index, std::string_view state) {
    const auto* animator = Object("Enemy" + std::to_string(index)).GetComponent<engine::Animator>();
    // During a transition the state being entered is reported as the next one, so both are
    // compared; only layer 0 is looked at.
    return animator->GetCurrentAnimatorStateInfo(0).IsName(state) ||
           (animator->IsInTransition(0) && animator->GetNextAnimatorStateInfo(0).IsName(state));
}

}  // namespace flow_test
