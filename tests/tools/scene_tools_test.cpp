// The scene tools of a game's own program: --check reports a bad file in the loader's own words, with every
// fault of every file and the pictures it names; --list-types shows each field's form, the default a
// component really starts with and its meaning; a reference page groups types by their base; the schema
// accepts what the loader reads and refuses what it refuses; the command line offers the three tools.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/png_header.h"
#include "support/scene_loader_cases.h"
#include "support/test_world.h"
#include "tools/tools.h"

namespace {

using testing_support::BadFile;
using testing_support::TempFolder;

// A class whose constructor gives its base's field another default than the base's own.
class FastHolder : public testing_support::Holder {
public:
    // Runs after Holder's own initialiser has set speed to 1, so a new FastHolder starts with 4. A
    // listing that took the base's default would wrongly print 1.
    FastHolder() { speed = 4; }
    float boost = 0.5f;
};

// Holder goes first because FastHolder names it as its base; through that base a FastHolder also
// has fields such as count and mood.
void RegisterTestTypes() {
    testing_support::RegisterHolder();
    engine::Register<FastHolder>("Tests.FastHolder")
        .Base<testing_support::Holder>()
        .Field("boost", &FastHolder::boost);
}

struct Checked {
    // The tool's exit code: 0 for success, 1 when a checked file has a fault, 2 for a misused
    // command line, and -1 when RunTool returned no code. From Validate it is the script's own
    // exit code.
    int code;
    std::string out;
};

// The tool run as a game's program runs it, on the arguments after its name.
Checked Tool(const std::vector<std::string>& arguments) {
    std::ostringstream out, errors;
    const std::optional<int> code = tools::RunTool(arguments, out, errors);
    return {code.value_or(-1), out.str() + errors.str()};
}

// Builds the command line --check, the files, then --data and its folder, taking the list by value
// because it adds to it. An empty dataFolder leaves the option out.
Checked Check(std::vector<std::string> files, const std::string& dataFolder = "") {
    files.insert(files.begin(), "--check");
    if (!dataFolder.empty()) {
        files.insert(files.end(), {"--data", dataFolder});
    }
    return Tool(files);
}

class SceneToolsTest : public ::testing::Test {
protected:
    SceneToolsTest() { RegisterTestTypes(); }
    TempFolder data;
};

class CheckBadFileTest : public SceneToolsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(CheckBadFileTest, ReportsTheLoadersMessageAndFails) {
    const std::filesystem::path file = data.Write("scenes/test.json", GetParam().text);
    const Checked checked = Check({file.string()}, data.path().string());
    // Compares the whole output of both streams, so a second fault line or a stray notice fails
    // the test as well as a wrong message.
    EXPECT_EQ(checked.out, ExpectedMessage(GetParam(), file, data.path()) + "\n");
    EXPECT_EQ(checked.code, 1);
}

// Makes a test of each table row, such as
// Malformed/CheckBadFileTest.ReportsTheLoadersMessageAndFails/Truncated, so a new row needs no
// change here.
INSTANTIATE_TEST_SUITE_P(Malformed, CheckBadFileTest, ::testing::ValuesIn(testing_support::kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneToolsTest, EveryFaultyFileGetsItsLineAndACleanOneNone) {
    data.Write("scenes.json", R"({"scenes": []})");
    const auto clean =
        data.Write("scenes/clean.json", R"({"objects": [{"components": [{"type": "Tests.Holder"}]}]})");
    const auto unknown =
        data.Write("scenes/unknown.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    const auto dangling = data.Write("prefabs/dangling.json", R"({"objects": [{"parent": "ghost"}]})");
    // The clean file stands between two faulty ones: the tool has to carry on after the first
    // fault, print nothing for the clean file, keep the order of the arguments and still return 1.
    const Checked checked = Check({unknown.string(), clean.string(), dangling.string()});
    EXPECT_EQ(checked.out, unknown.string() + ": /objects/0/components/0/type: unknown type \"Nope\"\n" +
                               dangling.string() + ": /objects/0/parent: no object has the id \"ghost\"\n");
    EXPECT_EQ(checked.code, 1);
}

TEST_F(SceneToolsTest, ADeviceIsRefusedByNameNotReadForever) {
    // /dev/zero has no end, so a tool that read it as an ordinary file would hang here.
    const Checked checked = Check({"/dev/zero"}, data.path().string());
    // rfind with position 0 matches only at the start, so this pins the name in front and leaves
    // the wording of the reason open.
    EXPECT_EQ(checked.out.rfind("/dev/zero: ", 0), 0u) << checked.out;
    EXPECT_EQ(checked.code, 1);
}

TEST_F(SceneToolsTest, AnAnimatorControllerFileIsReadAsTheAnimatorReadsIt) {
    const auto good = data.Write("animators/good.json", R"({"states": [{"name": "Idle", "length": 1}]})");
    const auto bad = data.Write("animators/bad.json", R"({"states": [{"name": "Idle", "lenght": 1}]})");
    // Neither file has the objects array that a scene must have, yet the good one gets no line:
    // controller files are read by their own rules.
    const Checked checked = Check({good.string(), bad.string()}, data.path().string());
    EXPECT_EQ(checked.out,
              bad.string() + ": /states/0/lenght: unknown field \"lenght\" of AnimatorControllerState\n");
    EXPECT_EQ(checked.code, 1);
}

// The components text may hold several components separated by commas, and the fault starts with
// the index of the one at fault, so 3/sprite is the fourth component.
struct PictureCheck {
    const char* name;
    const char* components;  // of the scene's one object
    const char* fault;       // after "<scene>: /objects/0/components/"; empty when the file is clean
};

TEST_F(SceneToolsTest, EveryPictureASceneNamesIsCheckedAsTheWindowLoadsIt) {
    data.Write("sprites/button.png", pictures_testing::PngHeader(64, 64));
    data.Write("sprites/huge.png", pictures_testing::PngHeader(12000, 12000));
    // Half and half2 have 8192 x 4096 = 33554432 pixels each, together 67108864, exactly the
    // shared budget, so both fit. The last case names half twice; counted twice, it would push
    // half2 over at index 2. Counted once, quarter's 4096 x 4096 = 16777216 pixels are the first
    // past the limit, at index 3.
    data.Write("sprites/half.png", pictures_testing::PngHeader(8192, 4096));
    data.Write("sprites/half2.png", pictures_testing::PngHeader(8192, 4096));
    data.Write("sprites/quarter.png", pictures_testing::PngHeader(4096, 4096));
    data.Write("sprites/text.png", "not a picture");
    const std::string sprites = (data.path() / "sprites").string();
    const PictureCheck cases[] = {
        {"pictures that load", R"({"type": "Image", "sprite": "button"},
             {"type": "MeshRenderer", "material": {"texture": "sprites/button.png"}})",
         ""},
        {"missing sprite", R"({"type": "Image", "sprite": "ghost"})",
         "0/sprite: picture \"ghost\" not loaded ({sprites}/ghost.png: cannot open the file)"},
        {"missing texture", R"({"type": "MeshRenderer", "material": {"texture": "walls/brick.png"}})",
         "0/material/texture: picture \"walls/brick.png\" not loaded ({data}/walls/brick.png: cannot open "
         "the "
         "file)"},
        {"too large", R"({"type": "Image", "sprite": "sprites/huge.png"})",
         "0/sprite: picture \"sprites/huge.png\" not loaded ({sprites}/huge.png: 12000 x 12000 pixels, more "
         "than 8192 on a side)"},
        {"not a picture", R"({"type": "Image", "sprite": "text"})",
         "0/sprite: picture \"text\" not loaded ({sprites}/text.png: not a picture (unknown image type))"},
        {"past the budget together",
         R"({"type": "Image", "sprite": "half"}, {"type": "Image", "sprite": "half"},
             {"type": "Image", "sprite": "half2"}, {"type": "Image", "sprite": "quarter"})",
         "3/sprite: picture \"quarter\" not loaded ({sprites}/quarter.png: its 16777216 pixels would take "
         "the "
         "pictures past the 67108864 they may hold together)"},
    };
    for (const PictureCheck& test : cases) {
        const auto file = data.Write("scenes/pictures.json", std::string(R"({"objects": [{"components": [)") +
                                                                 test.components + "]}]}");
        std::string expected = test.fault;
        // The first pair spells out its type so that the list's element type can be deduced. A
        // placeholder the message lacks is passed over.
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"{sprites}", sprites}, {"{data}", data.path().string()}}) {
            if (const size_t at = expected.find(key); at != std::string::npos) {
                expected.replace(at, key.size(), value);
            }
        }
        const Checked checked = Check({file.string()}, data.path().string());
        // An empty fault means a clean file: no output at all and code 0.
        EXPECT_EQ(checked.out,
                  expected.empty() ? "" : file.string() + ": /objects/0/components/" + expected + "\n")
            << test.name;
        EXPECT_EQ(checked.code, expected.empty() ? 0 : 1) << test.name;
    }
}

TEST_F(SceneToolsTest, FaultsArePrintedWithTheirControlCharactersEscaped) {
    const auto file =
        data.Write("scenes/raw.json", R"({"objects": [{"components": [{"type": "Nope\u001b[2J"}]}]})");
    const Checked checked = Check({file.string()}, data.path().string());
    EXPECT_EQ(checked.out, file.string() + ": /objects/0/components/0/type: unknown type \"Nope\\x1b[2J\"\n");
}

TEST_F(SceneToolsTest, TheCommandLineOffersTheToolsAndLeavesOtherArgumentsToTheGame) {
    const auto clean =
        data.Write("clean.json", R"({"objects": [{"components": [{"type": "Tests.FastHolder"}]}]})");
    EXPECT_EQ(Check({clean.string()}).code, 0);
    const Checked listed = Tool({"--list-types"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_NE(listed.out.find("Tests.FastHolder (component, based on Tests.Holder)\n"), std::string::npos);
    EXPECT_EQ(Tool({"--schema"}).out, tools::SceneSchema());
    const std::string usage = tools::kToolUsage;
    // Misuse gives code 2, apart from the 1 of a faulty file, and prints the reason followed by
    // the whole usage text. The file named here is a clean one, so the code can't come from a
    // fault in it.
    const std::pair<std::vector<std::string>, std::string> misused[] = {
        {{"--check"}, "--check needs at least one file\n"},
        {{"--check", clean.string(), "--data"}, "--data needs a folder\n"},
        {{"--check", clean.string(), "--fast"}, "unknown argument \"--fast\" of --check\n"},
        {{"--schema", "out.json"}, "--schema takes no further arguments\n"},
    };
    for (const auto& [arguments, message] : misused) {
        const Checked checked = Tool(arguments);
        EXPECT_EQ(checked.code, 2) << message;
        EXPECT_EQ(checked.out, message + usage);
    }
    std::ostringstream out, errors;
    // Called directly, not through Tool, because the point is the empty optional. A returned 0
    // would fail here too, as the optional would then hold a value.
    EXPECT_FALSE(tools::RunTool({}, out, errors));
    EXPECT_FALSE(tools::RunTool({"--seconds", "5"}, out, errors)) << "the game's own arguments";
}

TEST_F(SceneToolsTest, ListsEveryFieldWithItsTypeAndTheDefaultTheClassStartsWith) {
    std::ostringstream out;
    tools::ListTypes(out);
    const std::string listing = out.str();
    // Searched for piece by piece, so other registered types may stand between them. FastHolder is
    // covered by its start, middle and end: inherited fields come first, speed has the
    // constructor's 4, and its own boost follows item.
    for (const char* expected : {
             "Tests.Entry (record)\n  label: string = \"\"\n  weight: number = 1\n",
             "Tests.Holder (component)\n  flag: boolean = false\n"
             "  count: integer from -2147483648 to 2147483647 = 0\n"
             "  small: integer from 0 to 65535 = 0\n"
             "  speed: number = 1\n  text: string = \"\"\n  offset: 3 numbers = [0,0,0]\n"
             "  mood: one of Calm, Angry (or its number) = \"Calm\"\n"
             "  entries: list of Tests.Entry record = []\n  target: reference to an object = null\n"
             "  anchor: reference to an object's node = null\n  other: reference to a Tests.Holder = null\n"
             "  others: list of reference to a Tests.Holder = []\n  item: prefab file = null\n",
             "Tests.FastHolder (component, based on Tests.Holder)\n  flag: boolean = false\n",
             "  speed: number = 4\n  text: string = \"\"\n",
             "  item: prefab file = null\n  boost: number = 0.5\n",
         }) {
        EXPECT_NE(listing.find(expected), std::string::npos) << expected;
    }
}

TEST_F(SceneToolsTest, AFieldsMeaningIsListedAfterItsFormAndIsItsSchemaDescription) {
    std::ostringstream out;
    tools::ListTypes(out);
    EXPECT_NE(out.str().find("  duration: number = 1 — game seconds until it fires\n"), std::string::npos);
    // The x in the raw string's delimiter is needed because the text itself contains a bracket
    // followed by a quote, which would end a plain raw string early.
    EXPECT_NE(tools::SceneSchema().find(R"x("description": "game seconds until it fires (number)")x"),
              std::string::npos);
}

TEST_F(SceneToolsTest, AReferenceGroupsTypesByBaseAndTablesTheirOwnFields) {
    std::ostringstream out;
    // Tests.FastHolder is based on Tests.Holder, so it belongs under Holders; Tests.Entry has no
    // such base and falls to the last section, Others.
    tools::WriteReference(
        out, {"Test types", "Made for the test.", "Tests.", {{"Holders", "Tests.Holder"}}, "Others"});
    const std::string page = out.str();
    const size_t holders = page.find("## Holders\n");
    const size_t fast = page.find("### Tests.FastHolder\n");
    const size_t others = page.find("## Others\n");
    const size_t entry = page.find("### Tests.Entry\n");
    ASSERT_NE(holders, std::string::npos);
    EXPECT_LT(holders, fast);
    EXPECT_LT(fast, others);
    EXPECT_LT(others, entry);
    // The table starts at boost: it lists the fields a type adds and leaves flag, speed and the
    // rest to the link to the base. A field without a meaning gets an empty last cell.
    EXPECT_NE(page.find("Component, based on [Tests.Holder](#testsholder), whose fields it has too.\n\n"
                        "| field | form | default | meaning |\n|---|---|---|---|\n"
                        "| `boost` | number | `0.5` |  |\n"),
              std::string::npos)
        << page;
}

// Runs python3-jsonschema over the files; its output, or nothing when it is not installed.
std::optional<Checked> Validate(const std::filesystem::path& schema, const std::vector<std::string>& files) {
    // The script's path is relative, so the tests have to run from the folder that holds tests/.
    // The quotes keep a path with spaces one argument.
    std::string command = "python3 tests/tools/validate_schema.py '" + schema.string() + "'";
    for (const std::string& file : files) {
        command += " '" + file + "'";
    }
    const auto output = schema.parent_path() / "validation.txt";
    const int status = std::system((command + " >'" + output.string() + "' 2>&1").c_str());
    // 127 is the shell's code for a command it can't find, and 3 is taken the same way. Other exit
    // codes are returned, so Python's 2 for a script it can't open fails the caller's comparison
    // instead of skipping the test.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 127) {
        return std::nullopt;
    }
    std::ifstream in(output);
    return Checked{WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST_F(SceneToolsTest, TheSchemaAcceptsWhatTheLoaderReadsAndRefusesWhatItRefuses) {
    const auto schema = data.Write("schema.json", tools::SceneSchema());
    const auto good = data.Write("good.json", R"({"navigation": {"cellSize": 0.2}, "objects": [
        {"id": "a", "layer": 3, "rotation": [0, 90, 0], "components": [
          {"type": "Tests.FastHolder", "enabled": false, "count": 4, "speed": 2.5, "mood": "Angry", "boost": 1,
           "entries": [{"label": "x", "weight": 2}], "target": "a", "others": ["a"], "item": null}]}]})");
    // This first run also finds out whether the validator is there. The later calls use their
    // result without checking for nothing, and depend on the skip below for that.
    const std::optional<Checked> valid = Validate(schema, {good.string()});
    if (!valid) {
        GTEST_SKIP() << "python3-jsonschema is not installed";
    }
    EXPECT_EQ(valid->code, 0) << valid->out;
    // This test writes no prefabs/guard.json: the schema judges the form of a file and does not
    // follow the path. The forms tried include layers by name, a prefab instance, and overrides
    // keyed by object or by object and type.
    const auto authored = data.Write("authored.json", R"({"layers": {"Floor": 8}, "objects": [
        {"id": "g", "layer": "Floor", "components": [
          {"type": "Mindrel.Mindrels", "raycastLayers": ["Default", "Floor"], "initialState": {"state": "Patrol"}},
          {"type": "Mindrel.TimerTrigger", "transitionState": {"state": "Patrol"}}]},
        {"prefab": "prefabs/guard.json", "id": "g2", "position": [1, 0, 0], "parent": "g",
         "overrides": {"guard": {"name": "Second"}, "guard:Mindrel.Mindrels": {"sightDistance": 3}}}]})");
    EXPECT_EQ(Validate(schema, {authored.string()})->code, 0) << Validate(schema, {authored.string()})->out;
    // Faults that show in the form of the file. Several repeat rows of kBadFiles, such as sped and
    // layer 32; faults that come from comparing objects, such as a duplicate id or a parent cycle,
    // are not in this list.
    for (
        const char* refused : {
            R"({"objects": [{"components": [{"type": "Tests.Holder", "sped": 1}]}]})",
            R"({"objects": [{"components": [{"type": "Tests.Holder", "count": 1.5}]}]})",
            R"({"objects": [{"components": [{"type": "Tests.Holder", "small": -1}]}]})",
            R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": "Sad"}]}]})",
            R"({"objects": [{"components": [{"type": "Tests.Holder", "entries": [{"size": 1}]}]}]})",
            R"({"objects": [{"components": [{"type": "Tests.Entry"}]}]})",
            R"({"objects": [{"components": [{"type": "Nope"}]}]})",
            R"({"objects": [{"position": [1, 2]}]})",
            R"({"objects": [{"layer": 32}]})",
            R"({"layers": {"Sky": 32}, "objects": []})",
            R"({"objects": [{"prefab": "prefabs/guard.json", "scale": [1, 1, 1]}]})",
            R"({"objects": [{"components": [{"type": "Mindrel.TimerTrigger", "transitionState": {"name": "x"}}]}]})",
            R"({"objects": [{"components": [{"type": "Mindrel.Mindrels", "raycastLayers": [3]}]}]})",
            R"({"objects": [], "gravity": 1})",
            R"({"objects": [{"components": [{"type": "Mindrel.Mindrels", "objectFinder": {"tag": "x"}}]}]})",
            R"({"objects": [{"components": [{"type": "Button", "onClick": [{"operation": 1}]}]}]})",
            R"({"objects": [{"components": [{"type": "Button", "onClick": {"type": "Application"}}]}]})",
            R"({"objects": [{"components": [{"type": "kit.InventoryItem", "pickUpSound": 3}]}]})",
        }) {
        const auto bad = data.Write("bad.json", refused);
        // Asks for exactly 1, so a script that broke down with another code does not pass as a
        // refusal.
        EXPECT_EQ(Validate(schema, {bad.string()})->code, 1) << refused;
    }
}

}  // namespace
