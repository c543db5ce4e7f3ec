/*
 * Drives buttons, sliders, toggles and dropdowns from code and checks which bound calls they make.
 * The fixture puts a recorder into the scene and builds bindings to it by operation name; a
 * widget's event then runs those bindings, and the recorder's list shows which operations ran, in
 * what order and with what value. Faulty bindings are checked through the log instead. The last
 * test leaves events aside and computes a rectangle inside its parent.
 */
#include "engine/media/widgets.h"

#include <gtest/gtest.h>

#include "engine/media/media_test_util.h"
#include "support/test_world.h"

namespace {

using engine::BoundCall;
using engine::CallArgument;

using media_test::Recorder;

class WidgetTest : public testing_support::WorldTest {
protected:
    WidgetTest() : recorder(scene->Create("Menu").AddComponent<Recorder>()) {
        // Bindings name the type and operation as text, so the registration has to be in place
        // before a widget fires.
        media_test::RegisterRecorder();
    }

    // An empty argument means that the binding fixes none, which leaves the widget's own value, if
    // it has one, to be passed.
    BoundCall Call(const char* operation, std::any argument = {}) {
        return BoundCall{recorder.object(), "Tests.Recorder", operation, CallArgument{std::move(argument)}};
    }

    Recorder& recorder;
};

struct ClickCase {
    const char* name;
    const char* operation;
    // Held as std::any so that one table can carry every argument type; the stored type must be
    // the one the operation takes, hence the explicit std::string in the table.
    std::any argument;
    const char* received;
};

class ButtonTest : public WidgetTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonTest, ClickCallsTheBoundOperationWithItsArgument) {
    const ClickCase& c = GetParam();
    auto& button = scene->Create("Button").AddComponent<engine::Button>();
    button.onClick.calls.push_back(Call(c.operation, c.argument));
    button.Click();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{c.received});
}

// The last case binds an operation that needs an int without giving one; a button has no value to
// pass, so the operation receives 0.
INSTANTIATE_TEST_SUITE_P(Arguments, ButtonTest,
                         testing::Values(ClickCase{"None", "Ping", {}, "Ping"},
                                         ClickCase{"Bool", "TakeBool", true, "true"},
                                         ClickCase{"Int", "TakeInt", 3, "int 3"},
                                         ClickCase{"Float", "TakeFloat", 0.5f, "float 0.500000"},
                                         ClickCase{"String", "TakeString", std::string("A"), "string A"},
                                         ClickCase{"MissingMeansDefault", "TakeInt", {}, "int 0"}),
                         [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST_F(WidgetTest, ButtonCallsEveryBindingInOrderOnlyWhileUsable) {
    auto& button = scene->Create("Button").AddComponent<engine::Button>();
    button.onClick.calls = {Call("Ping"), Call("TakeInt", 7)};
    button.Click();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Ping", "int 7"}));

    recorder.calls.clear();
    // Each of the two clicks breaks one condition alone: first the button is not interactable,
    // then it is interactable again but its object is inactive.
    button.interactable = false;
    button.Click();
    button.interactable = true;
    button.object().SetActive(false);
    button.Click();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(WidgetTest, AMissingTargetIsSkippedWithOneErrorLine) {
    auto& button = scene->Create("Button").AddComponent<engine::Button>();
    button.onClick.calls = {Call("Ping"), Call("Ping")};
    // The two bindings fail for different reasons, one without a target and one with an unknown
    // operation. Two error lines therefore mean one for each, and show that the first failure does
    // not stop the second binding from being tried.
    button.onClick.calls[0].target = nullptr;
    button.onClick.calls[1].operation = "Pong";
    button.Click();
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(media_test::HasError(world.log(), "target object is missing"));
    EXPECT_TRUE(recorder.calls.empty());
}

struct SliderCase {
    const char* name;
    bool wholeNumbers;
    float set;
    float value;
    bool fires;
};

class SliderTest : public WidgetTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, SettingTheValueFiresOnlyOnChange) {
    const SliderCase& c = GetParam();
    auto& slider = scene->Create("Sensitivity").AddComponent<engine::Slider>();
    slider.minValue = 0.5f;
    slider.maxValue = 10;
    slider.wholeNumbers = c.wholeNumbers;
    // Gives every case the same start of 2. The limits are set first so that 2 is judged against
    // them, and the binding is added afterwards.
    slider.SetValueWithoutNotify(2);
    slider.onValueChanged.calls.push_back(Call("TakeFloat"));

    slider.SetValue(c.set);

    EXPECT_FLOAT_EQ(slider.value(), c.value);
    const std::vector<std::string> expected =
        c.fires ? std::vector<std::string>{"float " + std::to_string(c.value)} : std::vector<std::string>{};
    EXPECT_EQ(recorder.calls, expected);
}

// The new value is compared after clamping and rounding: 12 becomes 10 and fires, while 2.2 in
// whole numbers becomes 2, which is already held, and stays silent. NaN leaves the value alone.
INSTANTIATE_TEST_SUITE_P(Values, SliderTest,
                         testing::Values(SliderCase{"Changes", false, 3.25f, 3.25f, true},
                                         SliderCase{"Unchanged", false, 2, 2, false},
                                         SliderCase{"ClampedAbove", false, 12, 10, true},
                                         SliderCase{"ClampedBelow", false, 0.2f, 0.5f, true},
                                         SliderCase{"Rounded", true, 3.4f, 3, true},
                                         SliderCase{"RoundsToTheSame", true, 2.2f, 2, false},
                                         SliderCase{"NotANumberIgnored", false, NAN, 2, false}),
                         [](const testing::TestParamInfo<SliderCase>& info) { return info.param.name; });

TEST_F(WidgetTest, FixedArgumentWinsOverTheWidgetsValue) {
    auto& slider = scene->Create("Slider").AddComponent<engine::Slider>();
    // The slider moves to 0.75, yet the first operation gets its fixed 9. Ping takes no argument
    // and is still called when the event carries one.
    slider.onValueChanged.calls = {Call("TakeFloat", 9.0f), Call("Ping")};
    slider.SetValue(0.75f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"float 9.000000", "Ping"}));
}

TEST_F(WidgetTest, ToggleAndDropdownPassTheirNewValue) {
    auto& toggle = scene->Create("DarkMode").AddComponent<engine::Toggle>();
    toggle.onValueChanged.calls.push_back(Call("TakeBool"));
    toggle.SetIsOn(true);
    // Repeats the state already held, so the list below has a single "true".
    toggle.SetIsOn(true);
    auto& dropdown = scene->Create("Difficulty").AddComponent<engine::Dropdown>();
    dropdown.options = {"Easy", "Normal", "Hard"};
    dropdown.onValueChanged.calls.push_back(Call("TakeInt"));
    dropdown.SetValue(1);
    // Past the end of three options, so it is brought down to the last index, 2.
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"true", "int 1", "int 2"}));
}

TEST(RectTransform, PlacesItselfInItsParent) {
    engine::World world;
    auto& rect = world.NewScene().Create("Panel").AddComponent<engine::RectTransform>();
    const engine::Rect screen{{0, 0}, {1920, 1080}};
    rect.anchoredPosition = {10, -20};
    // By default the rectangle is 100 by 100 with its anchors and pivot in the middle: half of
    // 1920 is 960, minus half the width, plus the offset of 10, gives 920. Vertically it is 540 -
    // 50 - 20 = 470.
    EXPECT_EQ(rect.RectIn(screen).position, glm::vec2(960 - 50 + 10, 540 - 50 - 20));
    EXPECT_EQ(rect.RectIn(screen).size, glm::vec2(100, 100));

    // With the anchors apart, sizeDelta is added to the span between them: 1920 - 20 = 1900 wide
    // and half of 1080, 540, high. The pivot at zero puts the rectangle's own corner at the
    // offset.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0.5f};
    rect.sizeDelta = {-20, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {10, 0};
    EXPECT_EQ(rect.RectIn(screen).position, glm::vec2(10, 0));
    EXPECT_EQ(rect.RectIn(screen).size, glm::vec2(1900, 540));
}

}  // namespace
