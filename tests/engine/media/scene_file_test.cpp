/*
 * Loads scene files with animation, audio, rendering, particle and widget components and checks
 * the values they end up with, then drives the widgets to see their event bindings run. The
 * fixture prepares a sound, an animator controller and a recorder component in a temporary data
 * folder, and each test supplies the objects of its scene as JSON. Bindings are followed from the
 * file to their effect: a click or a changed value calls an operation on a target object or on the
 * application. The closing cases each load one faulty component and look for the reason in the
 * returned message.
 */
#include <gtest/gtest.h>

#include "engine/media/media.h"
#include "engine/media/media_test_util.h"
#include "engine/media/wav_bytes.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;

// Media components and assets as a scene file gives them.
class MediaSceneTest : public testing_support::WorldTest {
protected:
    // The recorder type is registered before a scene can name "Tests.Recorder", and the data
    // folder is set before a scene asks for a file in it. The controller leaves out its default
    // state and the transition's duration and condition mode on purpose: the tests rely on what
    // the reader fills in.
    MediaSceneTest() {
        media_test::RegisterRecorder();
        world.SetDataFolder(folder.path());
        folder.Write("sounds/step.wav", wav_bytes::Wav({wav_bytes::kPcm, 1, 16, 22050}, {0.5f, -0.5f}));
        folder.Write("animators/enemy.json", R"({
            "states": [{"name": "Idle"}, {"name": "Walk", "length": 2}],
            "parameters": [{"name": "IsWalking", "type": "Bool"}],
            "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsWalking"}]}]
        })");
    }

    // Takes the scene's objects separated by commas, without the enclosing brackets, and
    // overwrites scene.json at each call.
    engine::Status Load(const std::string& objects) {
        return world.LoadScene(folder.Write("scene.json", R"({"objects": [)" + objects + "]}"));
    }

    // Looks the object up by its name, not its id: "Menu", where bindings say "menu". The checks
    // are EXPECT because ASSERT can stand only in a function that returns void. The object and its
    // component have to be in the loaded scene.
    template <class T>
    T& Get(const char* object) {
        engine::SceneObject* found = world.scene().Find(object);
        EXPECT_NE(found, nullptr) << object;
        T* component = found ? found->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << object;
        return *component;
    }

    TempFolder folder;
};

TEST_F(MediaSceneTest, ReadsAnimationAudioRenderingAndFog) {
    // The two animators take their controllers in the two ways a scene allows: written in place,
    // or as the name of a file. The "Speed" parameter gives no type and is read as a float.
    const engine::Status status = Load(R"(
        {"name": "Enemy", "components": [
            {"type": "Animation", "clip": "Walk", "cullingType": "BasedOnRenderers",
             "clips": [{"name": "Walk", "length": 1.5, "wrapMode": "Loop"},
                       {"name": "Attack", "length": 0.8, "wrapMode": "Once", "speed": 2}]},
            {"type": "Animator", "speed": 1.5, "controller": {
                "defaultState": "Run",
                "states": [{"name": "Idle"}, {"name": "Run", "length": 0.5, "loop": false}],
                "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Speed", "defaultFloat": 2}],
                "transitions": [{"from": "Any State", "to": "Idle", "duration": 0,
                                 "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 1}]}]}},
            {"type": "AudioSource", "clip": "sounds/step.wav", "loop": true, "volume": 0.5,
             "rolloffMode": "Linear", "minDistance": 2, "maxDistance": 20, "playOnAwake": false},
            {"type": "SkinnedMeshRenderer", "material": {"name": "Skin", "color": [1, 0, 0, 1], "texture": "skin"},
             "localBounds": {"center": [0, 1, 0], "extents": [0.5, 1, 0.5]}}]},
        {"name": "Second", "components": [{"type": "Animator", "controller": "animators/enemy.json"}]},
        {"name": "Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "fieldOfView": 70, "farClipPlane": 50}]},
        {"name": "Environment", "components": [{"type": "RenderSettings", "fog": true, "fogDensity": 0.05}]},
        {"name": "Dust", "components": [{"type": "ParticleSystem", "duration": 2, "loop": false},
                                        {"type": "ParticleSystemRenderer", "material": {"name": "Dust"}}]},
        {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Capsule"}]})");
    ASSERT_TRUE(status.ok()) << status.message();

    auto& animation = Get<engine::Animation>("Enemy");
    ASSERT_EQ(animation.GetClipCount(), 2);
    EXPECT_EQ(animation["Attack"]->wrapMode, engine::WrapMode::Once);
    EXPECT_FLOAT_EQ(animation["Attack"]->speed, 2);
    EXPECT_FLOAT_EQ(animation["Walk"]->length, 1.5f);
    EXPECT_EQ(animation.cullingType, engine::AnimationCullingType::BasedOnRenderers);

    auto& animator = Get<engine::Animator>("Enemy");
    // "Run" is named as the default state, so it wins over "Idle", which is listed first.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2);
    EXPECT_FLOAT_EQ(animator.speed, 1.5f);
    auto& second = Get<engine::Animator>("Second");
    // This controller names no default state, so it starts in the first one listed.
    EXPECT_TRUE(second.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Setting the condition does not move the state at once; the transition starts in the step
    // further down.
    second.SetBool("IsWalking", true);

    auto& source = Get<engine::AudioSource>("Enemy");
    // An ASSERT, since the lines below go through this pointer.
    ASSERT_NE(source.clip, nullptr);
    EXPECT_EQ(source.clip->frequency(), 22050);
    // The two values written by the fixture, at one channel, are two samples.
    EXPECT_EQ(source.clip->samples(), 2);
    EXPECT_EQ(source.rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(source.maxDistance, 20);
    EXPECT_FALSE(source.isPlaying());

    auto& skin = Get<engine::SkinnedMeshRenderer>("Enemy");
    EXPECT_EQ(skin.material, (engine::Material{"Skin", {1, 0, 0, 1}, "skin"}));
    EXPECT_EQ(Get<engine::MeshRenderer>("Crate").mesh, engine::PrimitiveType::Capsule);
    // The main camera is the object tagged "MainCamera" in the file.
    EXPECT_FLOAT_EQ(engine::Camera::main(world.scene())->farClipPlane, 50);
    EXPECT_TRUE(engine::RenderSettings::Of(world.scene()).fog);
    // The particle system finds its renderer as a separate component on the same object.
    EXPECT_EQ(Get<engine::ParticleSystem>("Dust").renderer()->material.name, "Dust");
    EXPECT_TRUE(Get<engine::ParticleSystem>("Dust").isPlaying());

    // One step of 0.05 s is enough to start the clip and the transition, yet short enough that the
    // transition is still running when it is looked at.
    world.Step(0.05f);
    EXPECT_TRUE(animation.IsPlaying("Walk"));
    EXPECT_TRUE(second.GetNextAnimatorStateInfo(0).IsName("Walk")) << "blending over the default duration";
}

TEST_F(MediaSceneTest, WidgetEventsCallTheirBindings) {
    // The slider's binding gives no argument and so passes on the slider's own value. The button's
    // bindings bring theirs from the file, in both forms: an object that names the type, and a
    // bare string.
    const engine::Status status = Load(R"(
        {"id": "menu", "name": "Menu", "components": [{"type": "Tests.Recorder"}]},
        {"name": "Ui", "components": [
            {"type": "Slider", "value": 30, "minValue": 0.5, "maxValue": 10, "onValueChanged": [
                {"target": "menu", "type": "Tests.Recorder", "operation": "TakeFloat"}]},
            {"type": "Button", "onClick": [
                {"target": "menu", "type": "Tests.Recorder", "operation": "TakeFloat", "argument": {"float": 2}},
                {"target": "menu", "type": "Tests.Recorder", "operation": "TakeString", "argument": "A"}]},
            {"type": "Toggle", "isOn": true},
            {"type": "Dropdown", "options": ["Easy", "Normal", "Hard"], "value": 1},
            {"type": "Text", "text": "Found NoteBook 0 /7", "color": [1, 1, 0, 1]},
            {"type": "Image", "sprite": "sprites/right.png"},
            {"type": "RectTransform", "anchorMin": [0, 0], "sizeDelta": [200, 50]}]})");
    ASSERT_TRUE(status.ok()) << status.message();

    auto& slider = Get<engine::Slider>("Ui");
    // The file says 30 with a maximum of 10.
    EXPECT_FLOAT_EQ(slider.value(), 10) << "a scene value is brought into the range";
    slider.SetValue(4);
    Get<engine::Button>("Ui").Click();
    // Calls arrive in the order of the actions, and for one click in the order the file lists
    // them. There is no "float 10" in front: bringing the value into range while loading does not
    // raise the event.
    EXPECT_EQ(Get<media_test::Recorder>("Menu").calls,
              (std::vector<std::string>{"float 4.000000", "float 2.000000", "string A"}));

    EXPECT_TRUE(Get<engine::Toggle>("Ui").isOn());
    EXPECT_EQ(Get<engine::Dropdown>("Ui").value(), 1);
    EXPECT_EQ(Get<engine::Text>("Ui").text, "Found NoteBook 0 /7");
    EXPECT_EQ(Get<engine::Image>("Ui").sprite, engine::Sprite{"sprites/right.png"});
    EXPECT_EQ(Get<engine::RectTransform>("Ui").sizeDelta, glm::vec2(200, 50));
}

TEST_F(MediaSceneTest, BuiltInCallsShowObjectsLoadScenesSaveTheRecordingAndQuit) {
    // LoadScene takes a position in this list, counted from 0, so argument 1 is scenes/b.json. The
    // file for position 0 is never written; being listed does not require it to exist.
    folder.Write("scenes.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    folder.Write("scenes/b.json", R"({"name": "B", "objects": []})");
    // Nothing reads the build list before a button needs it, as in a scene run from its file.
    const engine::Status status = Load(R"(
        {"id": "board", "name": "Board", "active": false},
        {"name": "Ui", "components": [
            {"type": "Button", "onClick": [{"target": "board", "type": "SceneObject", "operation": "SetActive",
                                            "argument": true}]},
            {"type": "Toggle", "onValueChanged": [{"target": "board", "type": "SceneObject",
                                                   "operation": "SetActive"}]}]},
        {"name": "Start", "components": [
            {"type": "Button", "onClick": [{"type": "Application", "operation": "LoadScene", "argument": 1}]}]},
        {"name": "Past", "components": [
            {"type": "Button", "onClick": [{"type": "Application", "operation": "LoadScene", "argument": 5}]}]},
        {"name": "Report", "components": [
            {"type": "Button", "onClick": [{"type": "Application", "operation": "SaveRecording"}]}]},
        {"name": "Quit", "components": [
            {"type": "Button", "onClick": [{"type": "Application", "operation": "Quit"}]}]})");
    ASSERT_TRUE(status.ok()) << status.message();

    // Taking the object from the button's own binding also shows that the id "board" was resolved
    // while loading, although the object is inactive.
    const engine::Ref<engine::SceneObject> board = Get<engine::Button>("Ui").onClick.calls[0].target;
    ASSERT_TRUE(board);
    Get<engine::Button>("Ui").Click();
    EXPECT_TRUE(board->activeSelf());
    // Turned on and then off, so the last call is a change whatever state the toggle began in.
    // With no argument in the file, SetActive receives that state.
    Get<engine::Toggle>("Ui").SetIsOn(true);
    Get<engine::Toggle>("Ui").SetIsOn(false);
    EXPECT_FALSE(board->activeSelf()) << "the toggle's state reaches the object";

    // Index 5 is past the end of a list of two: the call logs an error and the scene stays, so the
    // buttons below can still be used.
    Get<engine::Button>("Past").Click();
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Error,
        "Button on 'Past': cannot call Application.LoadScene: it needs the index of a scene in "
        "the build list"));
    // Asked before the click as well, to show that the click is what makes the request.
    EXPECT_FALSE(world.TakeRecordingSaveRequest());
    Get<engine::Button>("Report").Click();
    EXPECT_TRUE(world.TakeRecordingSaveRequest());
    EXPECT_FALSE(world.TakeRecordingSaveRequest()) << "a request is taken once";
    EXPECT_FALSE(world.quitRequested());
    // Quit only raises a flag that the world's owner can read, so the test can carry on after it.
    Get<engine::Button>("Quit").Click();
    EXPECT_TRUE(world.quitRequested());
    // This button comes last because the step after it replaces the scene that holds the others.
    Get<engine::Button>("Start").Click();
    world.Step(0.02f);
    // The name is "b", after the file, although the file's own "name" field says "B".
    EXPECT_EQ(world.scene().name(), "b") << "loaded at the end of the frame";
}

struct BadCase {
    const char* name;
    const char* component;
    // A part of the expected message, so a case does not depend on the words around it.
    const char* fault;
};

class BadMediaSceneTest : public MediaSceneTest, public testing::WithParamInterface<BadCase> {};

// The component under test is placed second, after a recorder on the object with id "menu". Button
// cases can thus point at a real target, and what fails is the one thing they get wrong.
TEST_P(BadMediaSceneTest, IsRejectedWithAMessage) {
    const BadCase& c = GetParam();
    folder.Write("sounds/noise.wav", "not a sound");
    // Valid JSON with a string where a number belongs, so the fault lies in reading the controller
    // and not in parsing the file.
    folder.Write("animators/bad.json", R"({"states": [{"name": "A", "length": "long"}]})");
    const engine::Status status = Load(R"({"id": "menu", "components": [{"type": "Tests.Recorder"}, )" +
                                       std::string(c.component) + "]}");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.fault), std::string::npos) << status.message();
}

// Some cases rest on defaults: in ConditionOfTheWrongKind the parameter has no type and is
// therefore a float, which the mode "If" cannot test. A fault inside a controller file is reported
// with that file's name and the path within it, as in "animators/bad.json: /states/0/length".
// "Renderer" is refused because it is a base for other components and cannot be added itself.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadMediaSceneTest,
    testing::Values(
        BadCase{"UnknownWrapMode",
                R"({"type": "Animation", "clips": [{"name": "A", "wrapMode": "Forever"}]})",
                "unknown value \"Forever\""},
        BadCase{"TransitionToNowhere",
                R"({"type": "Animator", "controller": {"states": [{"name": "A"}], "parameters": [{"name": "p",
                    "type": "Bool"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "p"}]}]}})",
                "transition 0: no state named \"B\""},
        BadCase{
            "ConditionOfTheWrongKind",
            R"({"type": "Animator", "controller": {"states": [{"name": "A"}], "parameters": [{"name": "p"}],
                    "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "p", "mode": "If"}]}]}})",
            "does not fit a float"},
        BadCase{"MissingControllerFile", R"({"type": "Animator", "controller": "animators/none.json"})",
                "cannot open \"animators/none.json\""},
        BadCase{"FaultInControllerFile", R"({"type": "Animator", "controller": "animators/bad.json"})",
                "animators/bad.json: /states/0/length: expected a number"},
        BadCase{"MissingSound", R"({"type": "AudioSource", "clip": "sounds/none.wav"})",
                "cannot open the file"},
        BadCase{"NotASound", R"({"type": "AudioSource", "clip": "sounds/noise.wav"})", "not a WAV file"},
        BadCase{
            "UnknownOperation",
            R"({"type": "Button", "onClick": [{"target": "menu", "type": "Tests.Recorder", "operation": "Pong"}]})",
            "Tests.Recorder has no operation \"Pong\""},
        BadCase{
            "UnknownType",
            R"({"type": "Button", "onClick": [{"target": "menu", "type": "Tests.Nobody", "operation": "Ping"}]})",
            "unknown type \"Tests.Nobody\""},
        BadCase{"NoTarget",
                R"({"type": "Button", "onClick": [{"type": "Tests.Recorder", "operation": "Ping"}]})",
                "needs a \"target\""},
        BadCase{
            "UnknownArgumentType",
            R"({"type": "Button", "onClick": [{"target": "menu", "type": "Tests.Recorder", "operation": "Ping",
                    "argument": {"double": 2}}]})",
            "unknown argument type \"double\""},
        BadCase{
            "UnknownBuiltInOperation",
            R"({"type": "Button", "onClick": [{"target": "menu", "type": "SceneObject", "operation": "Hide"}]})",
            "SceneObject has no operation \"Hide\""},
        BadCase{"BuiltInObjectCallWithoutTarget",
                R"({"type": "Button", "onClick": [{"type": "SceneObject", "operation": "SetActive"}]})",
                "needs a \"target\""},
        BadCase{"AbstractRenderer", R"({"type": "Renderer"})", "not a component type"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

}  // namespace
