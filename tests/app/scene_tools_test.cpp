// The game's scene tools: --check finds the shipped data clean and the executable finds a file's data folder
// as a run of it would; the schema accepts the shipped scenes; the committed agent reference is current.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/sandbox.h"
#include "app/scene_tools.h"
#include "support/test_world.h"
#include "tools/tools.h"

namespace {

using testing_support::TempFolder;

// Every scene and prefab file shipped under data/.
std::vector<std::string> ShippedFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"data/scenes", "data/prefabs"}) {
        // The folder names are relative, so the tests count on running from the folder that holds
        // data/. A missing folder makes the iterator throw, and its test fails.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() == ".json") {
                files.push_back(entry.path().string());
            }
        }
    }
    return files;
}

struct Checked {
    int code;
    std::string out;
};

// Runs the tool inside the test's process, so the types the fixture registered are in force. The
// exit code comes back as a plain value beside the printed text.
Checked Check(const std::vector<std::string>& files) {
    app::Options options;
    options.check = files;
    std::ostringstream out;
    const int code = app::RunSceneTool(options, out).value();
    return {code, out.str()};
}

class GameSceneToolsTest : public ::testing::Test {
protected:
    // Runs before every test body: the check, the schema and the reference all depend on which
    // component types are registered.
    GameSceneToolsTest() { app::RegisterSandboxTypes(); }
    TempFolder data;
};

TEST_F(GameSceneToolsTest, ShippedScenesAndPrefabsAreClean) {
    const std::vector<std::string> files = ShippedFiles();
    // With no files to check, the clean result below would prove nothing.
    ASSERT_FALSE(files.empty());
    const Checked checked = Check(files);
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.code, 0);
}

TEST_F(GameSceneToolsTest, TheExecutableChecksFilesAndFindsTheirDataFolder) {
    // The temporary folder is laid out as a data folder, with the scene one level down in scenes/.
    // The executable is given the scene's path alone.
    data.Write("scenes.json", R"({"scenes": []})");
    data.Write("prefabs/item.json", R"({"objects": [{"name": "Item"}]})");
    const auto scene =
        data.Write("scenes/level.json",
                   R"({"objects": [{"components": [{"type": "Sandbox.Walker", "speed": "fast"}]}]})");
    const auto output = data.path() / "output.txt";
    // Each run truncates the output file and sends both streams to it, so messages are caught
    // whichever stream they use. WEXITSTATUS takes the exit code out of the wait status that
    // std::system returns.
    const auto run = [&](const std::string& arguments) {
        const std::string command =
            "'" + std::string(HIDEOUT_EXECUTABLE) + "' " + arguments + " >'" + output.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(output);
        return Checked{WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
    };
    const Checked shipped = run("--check data/scenes/menu.json data/scenes/level.json");
    EXPECT_EQ(shipped.code, 0) << shipped.out;
    const Checked faulty = run("--check '" + scene.string() + "'");
    // The whole output is compared, so the wrong speed has to be the only complaint. The path in
    // it counts from zero: first object, first component.
    EXPECT_EQ(faulty.out,
              scene.string() + ": /objects/0/components/0/speed: expected a number, found a string\n");
    EXPECT_EQ(faulty.code, 1);
    // Three codes are told apart: 0 for clean files, 1 for a fault found, 2 for --check with no
    // file named.
    EXPECT_EQ(run("--check").code, 2);
}

TEST_F(GameSceneToolsTest, TheCommittedAgentReferenceIsTheOneTheRegistryMakes) {
    std::ostringstream made;
    tools::WriteReference(made, app::AgentReferencePage());
    std::ifstream in("docs/agent-reference.md");
    const std::string committed(std::istreambuf_iterator<char>(in), {});
    // Comparing inside EXPECT_TRUE keeps both whole pages out of the failure message, which
    // EXPECT_EQ would print.
    EXPECT_TRUE(committed == made.str())
        << "docs/agent-reference.md is out of date: hideout --agent-reference > docs/agent-reference.md";
}

TEST_F(GameSceneToolsTest, TheSchemaAcceptsTheShippedScenes) {
    const auto schema = data.Write("schema.json", tools::SceneSchema());
    std::string command = "python3 tests/tools/validate_schema.py '" + schema.string() + "'";
    for (const std::string& file : ShippedFiles()) {
        command += " '" + file + "'";
    }
    const auto output = data.path() / "validation.txt";
    const int status = std::system((command + " >'" + output.string() + "' 2>&1").c_str());
    // 127 is the shell's code for a command it cannot find, and 3 is taken to mean the Python
    // package is missing. Both skip the test; any other code but 0 fails it below.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 127) {
        GTEST_SKIP() << "python3-jsonschema is not installed";
    }
    std::ifstream in(output);
    EXPECT_EQ(WEXITSTATUS(status), 0) << std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace
