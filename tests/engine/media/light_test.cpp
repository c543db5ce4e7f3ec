// Lights as a scene file gives them.
#include <gtest/gtest.h>

#include "engine/media/light.h"
#include "support/test_world.h"

namespace {

class LightSceneTest : public testing_support::WorldTest {
protected:
    // Takes the JSON objects without the enclosing list, separated by commas when there are
    // several, and wraps them into a whole scene file before loading it.
    engine::Status Load(const std::string& objects) {
        return world.LoadScene(folder.Write("scene.json", R"({"objects": [)" + objects + "]}"));
    }
    // Finds the object by name, then its Light; both checks add the name to a failure, so a test
    // reading several lights shows which one was absent.
    const engine::Light& LightOf(const char* name) {
        const engine::SceneObject* object = world.scene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        const engine::Light* light = object ? object->GetComponent<engine::Light>() : nullptr;
        EXPECT_NE(light, nullptr) << name;
        return *light;
    }

    testing_support::TempFolder folder;
};

TEST_F(LightSceneTest, ReadsItsFieldsAndKeepsTheDefaultsOfTheRest) {
    // Lamp sets every field checked below to a chosen value, Moon gives its kind as a number, and
    // Bulb gives nothing but the type, so its values are the defaults.
    const engine::Status status = Load(R"(
        {"name": "Lamp", "components": [{"type": "Light", "kind": "Spot", "color": [1, 0.8, 0.5, 1],
                                         "intensity": 0.7, "range": 6, "spotAngle": 50, "enabled": false}]},
        {"name": "Moon", "components": [{"type": "Light", "kind": 2}]},
        {"name": "Bulb", "components": [{"type": "Light"}]})");
    ASSERT_TRUE(status.ok()) << status.message();
    const engine::Light& lamp = LightOf("Lamp");
    EXPECT_EQ(lamp.type, engine::LightType::Spot);
    EXPECT_EQ(lamp.color, glm::vec4(1, 0.8f, 0.5f, 1));
    EXPECT_FLOAT_EQ(lamp.intensity, 0.7f);
    EXPECT_FLOAT_EQ(lamp.range, 6);
    EXPECT_FLOAT_EQ(lamp.spotAngle, 50);
    EXPECT_FALSE(lamp.enabled());
    // Kind 2 in the scene reads as Directional, so a kind may be given by number as well as by
    // name.
    EXPECT_EQ(LightOf("Moon").type, engine::LightType::Directional);
    const engine::Light& bulb = LightOf("Bulb");
    EXPECT_EQ(bulb.type, engine::LightType::Point);
    EXPECT_EQ(bulb.color, glm::vec4(1));
    EXPECT_TRUE(bulb.enabled());
}

TEST_F(LightSceneTest, RefusesAKindItDoesNotKnow) {
    const engine::Status status =
        Load(R"({"name": "Lamp", "components": [{"type": "Light", "kind": "Area"}]})");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("kind"), std::string::npos) << status.message();
}

}  // namespace
