// Pictures of the window under a display (Xvfb with Mesa's software GL where there is none): scenes written
// into a test's own folder, run with `hideout --screenshot`, read back as pixels. A test skips, saying why,
// where no OpenGL 3.3 context can be had.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace window_shots {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    glm::vec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return glm::vec3{rgba[i], rgba[i + 1], rgba[i + 2]} / 255.0f;
    }
    // The mean colour of the pixels from (x0, y0) to (x1, y1), top-left origin, corners included.
    glm::vec3 Mean(int x0, int y0, int x1, int y1) const;
    float Brightness(int x0, int y0, int x1, int y1) const {
        const glm::vec3 mean = Mean(x0, y0, x1, y1);
        return (mean.x + mean.y + mean.z) / 3;
    }
    int CountWhere(bool (*test)(glm::vec3)) const;
};

// A world unit from the camera at (0, 1, 0) looking along +Z, seen in a 1280 × 720 window at 60°.
inline const char* const kCamera =
    R"({"id": "camera", "name": "Camera", "tag": "MainCamera", "position": [0, 1, 0],
     "components": [{"type": "Camera", "fieldOfView": 60}]})";

// A white box close by on the left and a large one far ahead, on the screen around (406, 360) and
// (671, 360).
inline const char* const kBoxes = R"({"id": "near", "name": "Near", "position": [-1.5, 1, 4],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": {"color": [1, 1, 1, 1]}}]},
    {"id": "far", "name": "Far", "position": [1.5, 1, 30], "scale": [4, 4, 1],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": {"color": [1, 1, 1, 1]}}]})";

// The scene's look: fog in the dark mode's black, or none.
std::string Fog(bool on);

class WindowScreenshots : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { fs::remove_all(folder_); }

    std::string WriteScene(const std::string& name, const std::vector<std::string>& objects) const;

    struct Ran {
        int code = 0;
        std::string output;
    };
    // Runs the game in the window for a moment, its screenshot going to `target`, under the shell's
    // `limits`; sets skipped_ when no window can open here.
    Ran Launch(const std::string& scene, const fs::path& target, const std::string& extra = "",
               const std::string& data = "", float seconds = 0.5f, const std::string& limits = "");
    // Runs the game for a moment and reads the picture it wrote; skips the test when no window can open.
    // What the run printed is kept in `output_`.
    Picture Shoot(const std::string& scene, const std::string& extra = "", const std::string& data = "",
                  float seconds = 0.5f);

    fs::path folder_;
    std::string skipped_;
    std::string output_;
};

}  // namespace window_shots

#define SHOOT_OR_SKIP(picture, ...)             \
    const Picture picture = Shoot(__VA_ARGS__); \
    if (!skipped_.empty()) {                    \
        GTEST_SKIP() << skipped_;               \
    }                                           \
    ASSERT_EQ(picture.width, kWidth);           \
    ASSERT_EQ(picture.height, kHeight)
