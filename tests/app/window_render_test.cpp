// The window's renderer in pictures: textures on walls and models, a skinned figure's walk, the shadow a
// spot light casts, the mirror's inset view; and headless runs, which never decode a model's pictures.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "app/window_shots.h"
#include "engine/media/gltf_fixture.h"

namespace {

using namespace window_shots;

// A lamp over the camera's shoulder, so that what faces the camera is lit.
const char* const kLamp = R"({"id": "lamp", "name": "Lamp", "position": [0.2, 1.6, 1.2],
     "components": [{"type": "Light", "intensity": 0.7, "range": 8}]})";

// Whether the colour is mostly of one channel (0 red, 1 green, 2 blue); says what it is when it is not.
testing::AssertionResult Dominant(glm::vec3 c, int channel) {
    if (c[channel] > c[(channel + 1) % 3] + 0.25f && c[channel] > c[(channel + 2) % 3] + 0.25f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the colour is " << c.x << ", " << c.y << ", " << c.z;
}

class RenderShots : public WindowScreenshots {
protected:
    // A picture file of the test's data folder: the left half red, the right half blue.
    void WriteHalvesPicture(const std::string& name) const {
        constexpr int kSize = 64;
        std::vector<unsigned char> pixels;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool left = x < kSize / 2;
                pixels.insert(pixels.end(), {static_cast<unsigned char>(left ? 230 : 20), 20,
                                             static_cast<unsigned char>(left ? 20 : 230), 255});
            }
        }
        stbi_write_png((folder_ / name).string().c_str(), kSize, kSize, 4, pixels.data(), kSize * 4);
    }
    // The code-built figure's textured quad as a plain, opaque model: red, green, blue and white quarters.
    void WriteQuadModel(const std::string& name, bool corruptPicture = false) const {
        gltf_fixture::Builder figure = gltf_fixture::Figure();
        tinygltf::Material& material = figure.model.materials[0];
        material.pbrMetallicRoughness.baseColorFactor = {1, 1, 1, 1};
        material.emissiveFactor = {0, 0, 0};
        material.alphaMode = "OPAQUE";
        std::string glb = figure.Glb();
        if (corruptPicture) {
            // The picture travels as base64 in the file; a PNG whose first chunk is zeroed (its signature,
            // the first eight bytes, left alone) does not decode.
            const std::string uri = "data:image/png;base64,";
            const size_t at = glb.find(uri);
            ASSERT_NE(at, std::string::npos);
            glb.replace(at + uri.size() + 12, 8, "AAAAAAAA");
        }
        fs::create_directories((folder_ / name).parent_path());
        std::ofstream(folder_ / name, std::ios::binary) << glb;
    }
};

// The wall on the left is a box with a picture of two halves; the model on the right shows its texture's
// four quarters (the top left red, top right green, bottom left blue, bottom right white).
TEST_F(RenderShots, AWallAndAModelShowTheirTextures) {
    WriteHalvesPicture("halves.png");
    WriteQuadModel("models/quad.glb");
    const char* const wall =
        R"({"id": "wall", "name": "Wall", "position": [-0.8, 1, 3], "scale": [1.2, 1.2, 0.1],
         "components": [{"type": "MeshRenderer", "material": {"texture": "halves.png"}}]})";
    const char* const model = R"({"id": "quad", "name": "Quad", "position": [0.9, 0, 3],
         "components": [{"type": "MeshRenderer", "model": "models/quad.glb"}]})";
    SHOOT_OR_SKIP(shot, WriteScene("textured", {kCamera, kLamp, wall, model}));
    // 208 pixels a unit at 3 units.
    EXPECT_TRUE(Dominant(shot.Mean(404, 350, 420, 370), 0)) << "the wall's left half is red";
    EXPECT_TRUE(Dominant(shot.Mean(528, 350, 544, 370), 2)) << "the wall's right half is blue";
    EXPECT_TRUE(Dominant(shot.Mean(768, 198, 784, 214), 0)) << "the model's top left is red";
    EXPECT_TRUE(Dominant(shot.Mean(870, 198, 886, 214), 1)) << "its top right green";
    EXPECT_TRUE(Dominant(shot.Mean(768, 300, 784, 316), 2)) << "its bottom left blue";
    const glm::vec3 white = shot.Mean(870, 300, 886, 316);
    EXPECT_GT(std::min({white.x, white.y, white.z}), 0.45f) << "its bottom right white";
}

// The generated test figure, seen from its side; its walk swings the legs together and apart.
TEST_F(RenderShots, ASkinnedFigureMovesItsLimbsAsItsWalkPlays) {
    fs::create_directories(folder_ / "models");
    fs::copy_file("data/models/test_figure.glb", folder_ / "models/figure.glb");
    const std::string scene = WriteScene(
        "figure",
        {R"({"id": "camera", "name": "Camera", "tag": "MainCamera", "position": [3, 1, 0], "rotation": [0, -90, 0],
             "components": [{"type": "Camera", "fieldOfView": 50}]})",
         R"({"id": "lamp", "name": "Lamp", "position": [2, 2.5, 1],
             "components": [{"type": "Light", "intensity": 1.5, "range": 8}]})",
         R"({"id": "figure", "name": "Figure",
             "components": [{"type": "MeshRenderer", "model": "models/figure.glb"},
                            {"type": "Animation", "clip": "Walk",
                             "clips": [{"name": "Walk", "length": 1, "wrapMode": "Loop"}]}]})"});
    SHOOT_OR_SKIP(together, scene, "", "", 0.25f);
    SHOOT_OR_SKIP(apart, scene, "", "", 0.5f);
    const auto figure = [](const Picture& picture, int x, int y) { return picture.At(x, y).x > 0.2f; };
    int legsTogether = 0, legsApart = 0, differing = 0;
    for (int y = 400; y < 640; ++y) {
        for (int x = 400; x < 880; ++x) {
            legsTogether += figure(together, x, y) ? 1 : 0;
            legsApart += figure(apart, x, y) ? 1 : 0;
            differing += figure(together, x, y) != figure(apart, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(legsTogether, 3000) << "the legs are drawn";
    EXPECT_GT(legsApart, 3000);
    EXPECT_GT(differing, 4000) << "the silhouette of the legs changes as the walk plays";
}

// A box between a spot light, held up and to the right of the eye, and a wall: its shadow falls down and to
// the left of it.
TEST_F(RenderShots, AnObjectInTheFlashlightsConeShadowsTheWallBehindIt) {
    const auto scene = [&](const char* shadows) {
        return WriteScene(
            shadows,
            {std::string(R"({"id": "camera", "name": "Camera", "tag": "MainCamera", "position": [0, 1, 0],
                 "components": [{"type": "Camera", "fieldOfView": 60},
                   {"type": "Light", "kind": "Spot", "intensity": 3, "range": 20, "spotAngle": 70,
                    "offset": [0.6, 0.5, 0], "shadows": ")") +
                 shadows + R"("}]})",
             R"({"id": "wall", "name": "Wall", "position": [0, 1, 6], "scale": [8, 6, 0.2],
                 "components": [{"type": "MeshRenderer", "material": {"color": [0.8, 0.8, 0.8, 1]}}]})",
             R"({"id": "box", "name": "Box", "position": [0, 1, 3], "scale": [0.6, 0.6, 0.6],
                 "components": [{"type": "MeshRenderer", "material": {"color": [0.8, 0.2, 0.2, 1]}}]})"});
    };
    SHOOT_OR_SKIP(lit, scene("None"));
    SHOOT_OR_SKIP(shadowed, scene("Soft"));
    const float behindLit = lit.Brightness(530, 440, 560, 470),
                behindShadowed = shadowed.Brightness(530, 440, 560, 470);
    EXPECT_LT(behindShadowed, behindLit * 0.6f) << "the wall is dark where the box hides it from the light";
    const float besideShadowed = shadowed.Brightness(760, 440, 790, 470);
    EXPECT_GT(besideShadowed, behindShadowed * 1.5f) << "and lit beside the shadow";
    EXPECT_NEAR(besideShadowed, lit.Brightness(760, 440, 790, 470), 0.03f);
}

// The player looks at a red wall; behind them stands a green one, which the mirror's inset at the top
// right shows.
TEST_F(RenderShots, TheMirrorShowsTheViewBehindThePlayer) {
    const char* const ahead =
        R"({"id": "ahead", "name": "Ahead", "position": [0, 1, 5], "scale": [20, 10, 0.2],
         "components": [{"type": "MeshRenderer", "material": {"color": [0.9, 0.1, 0.1, 1]}}]})";
    const char* const behind =
        R"({"id": "behind", "name": "Behind", "position": [0, 1, -5], "scale": [20, 10, 0.2],
         "components": [{"type": "MeshRenderer", "material": {"color": [0.1, 0.9, 0.1, 1]}}]})";
    const char* const mirror =
        R"({"id": "mirror", "name": "Mirror Camera", "position": [0, 1, 0], "rotation": [0, 180, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "rect": [0.6875, 0.678, 0.3, 0.3]}]})";
    SHOOT_OR_SKIP(withMirror, WriteScene("mirror", {kCamera, ahead, behind, mirror}));
    SHOOT_OR_SKIP(without, WriteScene("plain", {kCamera, ahead, behind}));
    // The inset: 384 × 216 pixels, 16 from the top and right edges.
    EXPECT_TRUE(Dominant(withMirror.Mean(960, 60, 1180, 180), 1)) << "the mirror shows the green wall behind";
    EXPECT_TRUE(Dominant(without.Mean(960, 60, 1180, 180), 0)) << "without it, the red wall ahead is there";
    EXPECT_TRUE(Dominant(withMirror.Mean(400, 300, 800, 500), 0)) << "the view ahead is the player's";
}

// The same scene of a model whose picture is broken: the window says so, a headless run never reads it.
TEST_F(RenderShots, OnlyTheWindowDecodesAModelsPictures) {
    WriteQuadModel("models/broken.glb", true);
    const std::string scene =
        WriteScene("broken", {kCamera, kLamp, R"({"id": "quad", "name": "Quad", "position": [0, 0, 3],
         "components": [{"type": "MeshRenderer", "model": "models/broken.glb"}]})"});
    const fs::path log = folder_ / "headless.log";
    const std::string headless = "'" + std::string(HIDEOUT_EXECUTABLE) + "' --headless --scene '" + scene +
                                 "' --data '" + folder_.string() + "' --seconds 0.5 >'" + log.string() +
                                 "' 2>&1";
    const int status = std::system(headless.c_str());
    std::ifstream headlessLog(log);
    const std::string said((std::istreambuf_iterator<char>(headlessLog)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << said;
    EXPECT_EQ(said.find("decode"), std::string::npos) << said;
    SHOOT_OR_SKIP(shot, scene);
    EXPECT_NE(output_.find("does not decode"), std::string::npos) << output_;
}

}  // namespace
