/*
 * Gives each test a clean world and, where needed, a throwaway folder of files. The class-wide
 * values are reset before the scene is made, so nothing from an earlier test leaks into it.
 */
#include "support/test_world.h"

#include <fstream>
#include <random>

#include "register_all_types.h"

namespace testing_support {

WorldTest::WorldTest() : scene(nullptr) {
    hideout::ResetAllStatics();
    scene = &world.NewScene("Test");
}

void WorldTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        world.Step(dt);
    }
}

TempFolder::TempFolder() {
    std::random_device device;
    // The random number keeps test programs running at the same time out of each other's folders.
    path_ = std::filesystem::temp_directory_path() / ("hideout-test-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code error;
    // The overload with an error code reports a failed removal there and does not throw it out of
    // the destructor.
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = path_ / name;
    // A name may contain folders, as in "scenes/level.json", and opening a stream does not create
    // them.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read at once.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace testing_support
