// Shared test helpers: a world whose class-wide values start fresh, and scene files written on the fly.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace testing_support {

// A fixture with a fresh world and scene; class-wide values are reset before each test.
class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    void Frames(int count, float dt = 1.0f / 60);

    engine::World world;
    engine::Scene* scene;
};

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to `name` under the folder and returns the full path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
