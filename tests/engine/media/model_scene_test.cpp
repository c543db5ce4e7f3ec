/*
 * Loads small scene files whose MeshRenderer components name .glb models, and checks either what
 * the renderers then hold or how the load is refused. The fixture writes a whole model and a
 * truncated one into a temporary folder and makes that the world's data folder, which must happen
 * before a scene is loaded because model paths are relative to it. Each test wraps its own
 * component JSON in a scene with a single object "A", loads it and fetches the renderers back by
 * position.
 */
#include <gtest/gtest.h>

#include "engine/media/gltf_fixture.h"
#include "engine/media/media.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;

// Renderers naming models in scene files.
class ModelSceneTest : public testing_support::WorldTest {
protected:
    ModelSceneTest() {
        world.SetDataFolder(folder.path());
        folder.Write("models/figure.glb", gltf_fixture::Figure().Glb());
        folder.Write("models/broken.glb", gltf_fixture::Figure().Glb().substr(0, 100));
    }

    // Takes the component objects separated by commas, without the enclosing brackets. Each call
    // overwrites the same scene.json, so one test can load several times.
    engine::Status Load(const std::string& components) {
        return world.LoadScene(folder.Write(
            "scene.json", R"({"objects": [{"id": "a", "name": "A", "components": [)" + components + "]}]}"));
    }

    // The index counts the MeshRenderers of "A" alone, so an Animation listed before them does not
    // shift it. An index past the last one throws from at().
    engine::MeshRenderer& Renderer(size_t index) {
        std::vector<engine::MeshRenderer*> found;
        world.scene().Find("A")->GetComponents(found);
        return *found.at(index);
    }

    TempFolder folder;
};

TEST_F(ModelSceneTest, RenderersShareTheModelTheyName) {
    ASSERT_TRUE(
        Load(R"({"type": "MeshRenderer", "model": "models/figure.glb", "material": {"color": [1, 0, 0, 1]}},
                        {"type": "MeshRenderer", "model": "models/figure.glb", "node": "Body"},
                        {"type": "MeshRenderer", "mesh": "Sphere"})")
            .ok());
    const engine::MeshRenderer& whole = Renderer(0);
    const engine::MeshRenderer& body = Renderer(1);
    ASSERT_NE(whole.model(), nullptr);
    // This compares the pointers: two components naming one file hold one model.
    EXPECT_EQ(whole.model(), body.model());
    EXPECT_EQ(whole.nodeIndex(), -1);
    EXPECT_EQ(body.nodeIndex(), gltf_fixture::kBody);
    EXPECT_EQ(whole.meshNodes(), std::vector<int>{gltf_fixture::kBody});
    EXPECT_EQ(whole.MeshBounds().min(), glm::vec3(-0.5f, 1, 0));
    EXPECT_EQ(whole.material.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Renderer(2).model(), nullptr);
    EXPECT_EQ(Renderer(2).MeshBounds().extents, glm::vec3(0.5f));
    // The rest pose is there before anything animates it.
    EXPECT_EQ(whole.pose().JointMatrices(0).size(), 2u);
}

struct BadRenderer {
    const char* name;
    const char* component;
    const char* path;    // where in the scene file
    const char* reason;  // what is wrong there
};

// The parameter comes through WithParamInterface because TestWithParam would bring in a second
// testing::Test base beside the fixture's.
class ModelSceneRefusalTest : public ModelSceneTest, public testing::WithParamInterface<BadRenderer> {};

TEST_P(ModelSceneRefusalTest, RefusesTheSceneAtTheField) {
    const engine::Status status = Load(GetParam().component);
    ASSERT_FALSE(status.ok());
    // The ": " after the path pins its end: a fault expected at /objects/0/components/0 is not met
    // by one reported at /objects/0/components/0/model.
    EXPECT_NE(status.message().find(std::string("scene.json: ") + GetParam().path + ": "), std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find(GetParam().reason), std::string::npos) << status.message();
    EXPECT_EQ(world.scene().Find("A"), nullptr);
}

// A bad "model" value is reported at that field; a node that cannot be resolved is reported at the
// component.
const BadRenderer kBadRenderers[] = {
    {"MissingFile", R"({"type": "MeshRenderer", "model": "models/wardrobe.glb"})",
     "/objects/0/components/0/model", "wardrobe.glb: cannot open the file"},
    {"CorruptFile", R"({"type": "MeshRenderer", "model": "models/broken.glb"})",
     "/objects/0/components/0/model", "broken.glb: not a glTF 2.0 binary file"},
    {"OutsideTheDataFolder", R"({"type": "MeshRenderer", "model": "../figure.glb"})",
     "/objects/0/components/0/model", "\"../figure.glb\" is "},
    {"NodeNotInTheModel", R"({"type": "MeshRenderer", "model": "models/figure.glb", "node": "Wardrobe"})",
     "/objects/0/components/0", "figure.glb has no node \"Wardrobe\""},
    {"NodeWithoutAModel", R"({"type": "MeshRenderer", "node": "Body"})", "/objects/0/components/0",
     "a node (\"Body\") needs a model to be in"},
    {"ModelNotAString", R"({"type": "MeshRenderer", "model": 3})", "/objects/0/components/0/model",
     "the name of a .glb file"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModelSceneRefusalTest, testing::ValuesIn(kBadRenderers),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed read must not be remembered under the file's name, or the second load would be refused
// too.
TEST_F(ModelSceneTest, AFileMendedAfterARefusalIsReadAgain) {
    EXPECT_FALSE(Load(R"({"type": "MeshRenderer", "model": "models/broken.glb"})").ok());
    folder.Write("models/broken.glb", gltf_fixture::Figure().Glb());
    EXPECT_TRUE(Load(R"({"type": "MeshRenderer", "model": "models/broken.glb"})").ok());
}

TEST_F(ModelSceneTest, AnAnimationPlaysTheModelsClipsOfItsClipsNames) {
    ASSERT_TRUE(
        Load(
            R"({"type": "Animation", "clip": "Walk", "clips": [{"name": "Walk", "length": 2, "wrapMode": "Loop"}]},
                        {"type": "MeshRenderer", "model": "models/figure.glb"})")
            .ok());
    // 30 frames of 1/60 s are a quarter of the 2 s clip, and a quarter of the way from x 0 to 2 is
    // 0.5.
    Frames(30);
    // Half a second into Walk: the hips have slid half a unit.
    EXPECT_NEAR(Renderer(0).pose().placements()[gltf_fixture::kHips].translation.x, 0.5f, 1e-4f);
}

}  // namespace
