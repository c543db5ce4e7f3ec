/*
 * Turns a scene given as JSON text into pixels a test can measure. SetUp makes a folder for the
 * test, WriteScene puts a scene file in it, and Shoot has Launch run the game through a shell and
 * then decodes the PNG it left. Launch reports a machine that cannot open a window through
 * skipped_, which callers must check before they trust the exit code or the picture.
 */
#include "app/window_shots.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <iterator>
#include <sstream>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

namespace window_shots {

// Both corners count, hence the + 1 in the divisor: (395, 345) to (420, 375) averages 26 × 31 =
// 806 pixels. The rectangle must lie inside the picture, as At checks no bounds.
glm::vec3 Picture::Mean(int x0, int y0, int x1, int y1) const {
    glm::vec3 sum(0);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            sum += At(x, y);
        }
    }
    return sum / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
}

// The test is a plain function pointer, so a lambda passed here cannot capture anything.
int Picture::CountWhere(bool (*test)(glm::vec3)) const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            count += test(At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

std::string Fog(bool on) {
    return std::string(
               R"({"id": "look", "name": "Look", "components": [{"type": "RenderSettings", "fog": )") +
           (on ? "true" : "false") + R"(, "fogColor": [0, 0, 0, 1], "fogDensity": 0.15}]})";
}

void WindowScreenshots::SetUp() {
    // The process id keeps test processes running at once apart. A parameterized test's name
    // contains a slash, which gives a nested folder.
    folder_ = fs::temp_directory_path() / ("hideout_window_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "scenes");
    std::ofstream(folder_ / "scenes.json") << R"({"scenes": ["scenes/test.json"]})";
}

std::string WindowScreenshots::WriteScene(const std::string& name,
                                          const std::vector<std::string>& objects) const {
    std::string joined;
    for (const std::string& object : objects) {
        // Each string is pasted in unparsed, so one entry may hold several objects separated by
        // commas, as kBoxes does.
        joined += (joined.empty() ? "" : ",\n") + object;
    }
    const fs::path file = folder_ / "scenes" / (name + ".json");
    std::ofstream(file) << R"({"name": ")" << name << R"(", "objects": [)" << joined << "]}";
    return file.string();
}

WindowScreenshots::Ran WindowScreenshots::Launch(const std::string& scene, const fs::path& target,
                                                 const std::string& extra, const std::string& data, float seconds,
                                                 const std::string& limits) {
    const fs::path log = folder_ / "run.log";
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    if (!haveDisplay && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        skipped_ = "no display and no xvfb-run: the window cannot be tested here";
        return {};
    }
    std::ostringstream command;
    // The limits run as shell statements before the command, so they must end with a semicolon;
    // they bind this shell and its children, not the test process.
    command << limits << " SDL_AUDIODRIVER=dummy ";
    if (!haveDisplay) {
        command << "xvfb-run -a -s '-screen 0 " << kWidth << "x" << kHeight << "x24' ";
    }
    command << "timeout 120 '" << HIDEOUT_EXECUTABLE << "' --scene '" << scene << "' --data '"
            << (data.empty() ? folder_.string() : data) << "' --preferences '" << (folder_ / "prefs.json").string()
            << "' --seconds " << seconds << " --screenshot '" << target.string() << "' " << extra << " >'"
            << log.string() << "' 2>&1";
    const int status = std::system(command.str().c_str());
    std::ifstream logFile(log);
    // A shell that did not exit normally gives -1, which no real exit code equals.
    Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>())};
    if (ran.output.find("--screenshot needs a window") != std::string::npos) {
        skipped_ = "no OpenGL 3.3 context here: " + ran.output.substr(0, ran.output.find('\n'));
    }
    return ran;
}

Picture WindowScreenshots::Shoot(const std::string& scene, const std::string& extra, const std::string& data,
                                 float seconds) {
    const fs::path png = folder_ / "shot.png";
    // Without this, a run that wrote nothing would pass off the previous shot as its own.
    fs::remove(png);
    const Ran ran = Launch(scene, png, extra, data, seconds);
    output_ = ran.output;
    if (!skipped_.empty()) {
        return {};
    }
    EXPECT_EQ(ran.code, 0) << output_;
    Picture picture;
    int channels = 0;
    // Asking for 4 channels makes stb_image expand to RGBA whatever the file holds, matching the
    // stride of 4 in At.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 4), stbi_image_free);
    EXPECT_TRUE(pixels) << "no screenshot written; the run said:\n" << output_;
    if (pixels) {
        picture.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(picture.width * picture.height * 4));
    }
    return picture;
}

}  // namespace window_shots
