// Files and values a hostile or careless user can hand the engine: things that are not regular files or
// are too large, paths that leave the data folder, numbers beyond their field's type, geometry beyond the
// navigation grid, names with control characters and files to be written over. Each is refused with the file,
// JSON path and fault, or runs on with one error line; none crashes or hangs.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/file_guard.h"
#include "engine/printable_text.h"
#include "engine/registration.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;
using testing_support::WorldTest;

// Writes bad files into temporary folders, hands them to the engine and compares the returned
// status or the log with the expected text. Most tests walk a table of cases, so a new bad input
// is usually one more row with its message. The fixture registers this component and sets the data
// folder before a scene loads, because scene text can then name the type and its file names
// resolve in that folder. The component exists to give scenes a prefab path, a float and a
// reference to get wrong. The atomic-write and preferences tests need no world and instead check
// what is left on disk.
class Spawner : public engine::Component {
public:
    engine::Prefab item;
    // Being a float, it cannot hold the 1e300 that one scene gives it, although that number is
    // valid JSON.
    float speed = 1;
    // Written in scenes as text such as "a:Tests.Spawner[1]": an object id, a component type and
    // an index.
    engine::Ref<Spawner> other;
};

// Builds the bad files anew for each test, so a test may add to the folder or point the world
// elsewhere without touching the next one.
class HostileInputTest : public WorldTest {
protected:
    HostileInputTest() {
        engine::Register<Spawner>("Tests.Spawner")
            .Field("item", &Spawner::item)
            .Field("speed", &Spawner::speed)
            .Field("other", &Spawner::other);
        world.SetDataFolder(data.path());
        data.Write("prefabs/item.json", R"({"objects": [{"name": "Item"}]})");
        // Directories with a .json ending: the name looks right, so only a check of the file's
        // kind can tell them apart.
        std::filesystem::create_directories(data.path() / "prefabs/folder.json");
        std::filesystem::create_directories(data.path() / "scenes/folder.json");
        // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
        // loader that opened it before checking its kind would hang the test.
        mkfifo((data.path() / "scenes/pipe.json").c_str(), 0600);
        // One byte past the limit, 67108864 + 1 = 67108865, is the smallest size that must be
        // refused. Resizing extends the empty file without the test having to build 64 MB of text.
        std::filesystem::resize_file(data.Write("scenes/huge.json", ""), engine::kMaxDataFileBytes + 1);
    }
    // The full path as text, since error messages begin with the file as it was given to the
    // loader.
    std::string Path(const std::string& name) const { return (data.path() / name).string(); }

    TempFolder data;
};

struct RefusedFile {
    const char* name;
    const char* file;     // under the data folder, or absolute
    const char* message;  // after "<file>: "
};

// The whole message is compared, so a change to its wording fails here too. A check that came
// after reading would never finish on /dev/zero, which has no end.
TEST_F(HostileInputTest, FilesThatAreNotRegularOrTooLargeAreRefusedByNameBeforeTheyAreOpened) {
    std::filesystem::create_directories(data.path() / "animators");
    mkfifo((data.path() / "animators/pipe.json").c_str(), 0600);
    const RefusedFile cases[] = {
        {"directory", "scenes/folder.json", "a directory, not a file"},
        {"pipe that never ends", "scenes/pipe.json", "not a regular file (a device, pipe or socket)"},
        {"endless device", "/dev/zero", "not a regular file (a device, pipe or socket)"},
        {"above the limit", "scenes/huge.json",
         "the file holds 67108865 bytes, more than the 64 MB a data file may hold"},
        {"missing", "scenes/none.json", "cannot open the file"},
    };
    for (const RefusedFile& test : cases) {
        // A leading slash marks a row that already holds a full path; the others are placed under
        // the data folder.
        const std::string file = test.file[0] == '/' ? std::string(test.file) : Path(test.file);
        const engine::Status status = world.LoadScene(file);
        EXPECT_EQ(status.message(), file + ": " + test.message) << test.name;
    }
}

TEST_F(HostileInputTest, ABuildListControllerOrSettingsFileThatIsNotAFileIsRefusedToo) {
    // The build list's own name is taken by a directory, so the loader finds something there but
    // not a file.
    std::filesystem::create_directories(data.path() / "scenes.json");
    EXPECT_EQ(world.LoadBuildList().message(), Path("scenes.json") + ": a directory, not a file");

    std::filesystem::create_directories(data.path() / "animators");
    mkfifo((data.path() / "animators/pipe.json").c_str(), 0600);
    const engine::Status status = world.LoadScene(data.Write(
        "scenes/animated.json",
        R"({"objects": [{"components": [{"type": "Animator", "controller": "animators/pipe.json"}]}]})"));
    // Two places are named: the scene file with the JSON path of the field, then in brackets the
    // resolved controller file with its own fault.
    EXPECT_EQ(status.message(),
              Path("scenes/animated.json") +
                  ": /objects/0/components/0/controller: cannot open \"animators/pipe.json\" (" +
                  Path("animators/pipe.json") + ": not a regular file (a device, pipe or socket))");
}

// Uses a data folder one level below the temporary root, so that outside.json really exists. The
// refusal must then come from the path itself and not from a missing file.
TEST_F(HostileInputTest, ABuildListNamingAFileOutsideTheDataFolderIsRefusedWhole) {
    TempFolder root;
    root.Write("outside.json", R"({"objects": [{"name": "Outside"}]})");
    root.Write("data/scenes/inside.json", R"({"objects": [{"name": "Inside"}]})");
    world.SetDataFolder(root.path() / "data");
    const RefusedFile cases[] = {
        {"climbing out", "../outside.json", "a path that leaves the data folder"},
        {"climbing out from inside", "scenes/../../outside.json", "a path that leaves the data folder"},
        {"absolute", "/etc/hostname", "an absolute path; file names are relative to the data folder"},
    };
    for (const RefusedFile& test : cases) {
        // The first entry is valid and the second is bad, which is why the fault is reported at
        // /scenes/1. In the second row "scenes/.." returns to the data folder and the next ".."
        // leaves it.
        const auto list = root.Write(
            "data/scenes.json", std::string(R"({"scenes": ["scenes/inside.json", ")") + test.file + "\"]}");
        EXPECT_EQ(world.LoadSceneByIndex(1).message(),
                  list.string() + ": /scenes/1: \"" + test.file + "\" is " + test.message)
            << test.name;
        // The valid first entry must not survive either: a list with one bad name leaves no scenes
        // behind.
        EXPECT_TRUE(world.buildList().empty()) << test.name;
    }
}

// Reads byte for byte: binary mode and stream-buffer iterators keep line ends and spaces that
// formatted reading would skip. A file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files in `folder` besides those named.
int OtherFiles(const std::filesystem::path& folder, std::initializer_list<const char*> named) {
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The entry's name is a path, so each comparison is by text and not by pointer. Names that
        // were listed but are absent do not change the count.
        others += std::find(named.begin(), named.end(), entry.path().filename()) == named.end() ? 1 : 0;
    }
    return others;
}

// The count of other files at the end catches a temporary file left beside the target.
TEST(AtomicWriteTest, ReplacesAFileWholeKeepingItsPermissionsAndLeavingNothingBeside) {
    TempFolder folder;
    const auto file = folder.Write("shot.png", "old");
    // Owner read and write plus group read (0640), a mix chosen explicitly so that the check does
    // not depend on the default permissions of a new file.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(engine::WriteFileAtomically(file, "new picture").ok());
    EXPECT_EQ(Contents(file), "new picture");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(OtherFiles(folder.path(), {"shot.png"}), 0);
}

// Opening a pipe for writing normally waits for a reader, so a writer that tried it would hang
// here.
TEST(AtomicWriteTest, RefusesTargetsThatAreNotRegularFilesWithoutOpeningThem) {
    TempFolder folder;
    const auto pipe = folder.path() / "pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directories(folder.path() / "folder.png");
    const RefusedFile cases[] = {
        {"pipe nobody reads", "pipe.png", "not a regular file (a device, pipe or socket)"},
        {"directory", "folder.png", "a directory, not a file"},
        {"no such folder", "missing/shot.png", "cannot write beside the file (No such file or directory)"},
    };
    for (const RefusedFile& test : cases) {
        const auto target = folder.path() / test.file;
        EXPECT_EQ(engine::WriteFileAtomically(target, "picture").message(),
                  target.string() + ": " + test.message)
            << test.name;
    }
    // The pipe must still be a pipe: renaming a finished file over it would have replaced it
    // without ever opening it.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(OtherFiles(folder.path(), {"pipe.png", "folder.png"}), 0);
}

// A disk that fills part-way, played by a limit on the size of the files this process may write: exits 3
// when the write fails as it should.
[[noreturn]] void WriteWithAFullDisk(const std::filesystem::path& file) {
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with "File too large", so the error path runs.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 16 bytes, far below the 1000 written. The limit holds for the
    // whole process, so this function must run only in a death test's child.
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    const engine::Status status = engine::WriteFileAtomically(file, std::string(1000, 'x'));
    // Exit code 4 means that the write succeeded or failed with another message, which the parent
    // sees as a failed expectation.
    std::exit(status.message() == file.string() + ": write failed (File too large)" ? 3 : 4);
}

TEST(AtomicWriteDeathTest, AWriteCutShortFailsAndLeavesTheOldFileWhole) {
    TempFolder folder;
    const auto file = folder.Write("preferences.json", "old and whole");
    // The child does the writing; the parent, whose file size limit is untouched, then looks at
    // the folder they share.
    EXPECT_EXIT(WriteWithAFullDisk(file), testing::ExitedWithCode(3), "");
    EXPECT_EQ(Contents(file), "old and whole");
    EXPECT_EQ(OtherFiles(folder.path(), {"preferences.json"}), 0);
}

// One bad scene and its error. "{data}" in a message stands for the temporary folder, known only
// at run time, and an empty message means that only the place of the fault is checked.
struct RefusedScene {
    const char* name;
    const char* text;
    const char* message;  // after "<file>: "
};

TEST_F(HostileInputTest, PathsLeavingTheDataFolderAndNumbersBeyondTheirTypeAreSceneErrors) {
    const RefusedScene cases[] = {
        {"prefab climbing out", R"({"objects": [{"components": [{"type": "Tests.Spawner",
             "item": "../../../../etc/hostname"}]}]})",
         "/objects/0/components/0/item: \"../../../../etc/hostname\" is a path that leaves the data folder"},
        {"prefab climbing out from inside", R"({"objects": [{"components": [{"type": "Tests.Spawner",
             "item": "prefabs/../../item.json"}]}]})",
         "/objects/0/components/0/item: \"prefabs/../../item.json\" is a path that leaves the data folder"},
        {"absolute prefab", R"({"objects": [{"components": [{"type": "Tests.Spawner",
             "item": "/etc/hostname"}]}]})",
         "/objects/0/components/0/item: \"/etc/hostname\" is an absolute path; file names are relative to "
         "the "
         "data folder"},
        {"prefab that is a folder", R"({"objects": [{"components": [{"type": "Tests.Spawner",
             "item": "prefabs/folder.json"}]}]})",
         "/objects/0/components/0/item: prefab \"prefabs/folder.json\" not found in {data}"},
        {"controller climbing out", R"({"objects": [{"components": [{"type": "Animator",
             "controller": "../animators/a.json"}]}]})",
         "/objects/0/components/0/controller: \"../animators/a.json\" is a path that leaves the data folder"},
        {"clip from an absolute path", R"({"objects": [{"components": [{"type": "AudioSource",
             "clip": "/dev/zero"}]}]})",
         "/objects/0/components/0/clip: \"/dev/zero\" is an absolute path; file names are relative to the "
         "data folder"},
        {"sprite from outside the folder", R"({"objects": [{"components": [{"type": "Image",
             "sprite": "../../secret.png"}]}]})",
         "/objects/0/components/0/sprite: \"../../secret.png\" is a path that leaves the data folder"},
        {"texture from an absolute path", R"({"objects": [{"components": [{"type": "MeshRenderer",
             "material": {"texture": "/etc/shadow.png"}}]}]})",
         "/objects/0/components/0/material/texture: \"/etc/shadow.png\" is an absolute path; file names are "
         "relative to the data folder"},
        {"real beyond a float",
         R"({"objects": [{"components": [{"type": "Tests.Spawner", "speed": 1e300}]}]})",
         "/objects/0/components/0/speed: 1e+300 is outside the range of a float"},
        {"position beyond a float", R"({"objects": [{"position": [0, -1e39, 0]}]})",
         "/objects/0/position: -1e+39 is outside the range of a float"},
        {"component index beyond any integer", R"({"objects": [{"id": "a", "components": [
             {"type": "Tests.Spawner"}, {"type": "Tests.Spawner", "other": "a:Tests.Spawner[99999999999999999999]"}]}]})",
         ""},
        {"scene name that is not text", R"({"name": 7, "objects": []})",
         "/name: expected a string, found an integer"},
    };
    for (const RefusedScene& test : cases) {
        // Puts a known scene in place before each load, so the end of the loop can tell whether a
        // refused file left the current scene alone.
        world.NewScene("Before").Create("Before");
        const std::string file = data.Write("scenes/bad.json", test.text).string();
        const engine::Status status = world.LoadScene(file);
        ASSERT_FALSE(status.ok()) << test.name;
        // For the index too large for a 64-bit integer, only the file and the second component's
        // JSON path are compared, not the wording that follows.
        if (std::string(test.message).empty()) {
            EXPECT_TRUE(status.message().starts_with(file + ": /objects/0/components/1/"))
                << status.message();
            continue;
        }
        std::string expected = test.message;
        if (const size_t at = expected.find("{data}"); at != std::string::npos) {
            // The placeholder "{data}" is 6 characters long, hence the count.
            expected.replace(at, 6, data.path().string());
        }
        EXPECT_EQ(status.message(), file + ": " + expected) << test.name;
        EXPECT_NE(world.scene().Find("Before"), nullptr) << test.name;
    }
}

// An empty result means the path is allowed. A ".." is no fault in itself:
// "prefabs/../prefabs/item.json" steps back only as far as the data folder.
TEST(DataPathTest, OnlyPathsThatStayInTheDataFolderMayBeRead) {
    EXPECT_EQ(engine::DataPathFault("prefabs/item.json"), "");
    EXPECT_EQ(engine::DataPathFault("prefabs/../prefabs/item.json"), "");
    EXPECT_EQ(engine::DataPathFault("./sounds/a.wav"), "");
    EXPECT_EQ(engine::DataPathFault(""), "an empty file name");
    EXPECT_EQ(engine::DataPathFault(".."), "a path that leaves the data folder");
    // The explicit length carries the string past its embedded NUL: 14 characters, the NUL, 7 more
    // and the literal's closing NUL make 23. Without it the string would end at "prefabs/a.json"
    // and pass as a good name.
    EXPECT_EQ(engine::DataPathFault(std::string("prefabs/a.json\0../../x", 23)),
              "a file name with a NUL character");
}

struct NavigationCase {
    const char* name;
    const char* text;
    const char* error;  // the one error line after "<file>: navigation mesh: "
};

// The counts follow from extent divided by cell size: a floor 20 wide at 0.2 gives 100 cells, and
// one scaled by 1e-7 gives 0. An agent 100 high at a cell height of 0.001 needs 100000 cells, over
// the 8191 allowed. The floor at z = 1e7 reaches 10 further, hence 10000010.
TEST_F(HostileInputTest, GeometryBeyondTheNavigationGridRunsOnWithOneErrorLine) {
    const NavigationCase cases[] = {
        {"collider far outside the grid", R"({"objects": [
             {"navigationStatic": true, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
             {"navigationStatic": true, "position": [1e30, 1, 20], "components": [{"type": "BoxCollider"}]}]})",
         "the navigation-static colliders span 5000000000731525134921471361024 x 152 cells, too many for a "
         "cell "
         "size of 0.200000"},
        {"tiny cell size", R"({"navigation": {"cellSize": 1e-7, "agentRadius": 0}, "objects": [
             {"navigationStatic": true, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})",
         "the navigation-static colliders span 199999998 x 199999998 cells, too many for a cell size of "
         "0.000000"},
        {"collider far above the floor", R"({"objects": [
             {"navigationStatic": true, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
             {"navigationStatic": true, "position": [0, 1e30, 0], "components": [{"type": "BoxCollider"}]}]})",
         "the navigation-static colliders rise 1000000000146305026984294272204 cells, more than the 8191 a "
         "height "
         "field holds at a cell height of 0.100000"},
        {"collider far from the origin", R"({"objects": [{"navigationStatic": true, "position": [0, 0, 1e7],
             "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})",
         "the navigation-static colliders lie 10000010 from the origin; cells of 0.200000 x 0.100000 need "
         "them "
         "within 104858 across and 52429 up"},
        {"floor of width 0", R"({"objects": [
             {"navigationStatic": true, "components": [{"type": "BoxCollider", "size": [0, 1, 20]}]}]})",
         "the navigation-static colliders span 0 x 100 cells, narrower than one cell of 0.200000"},
        {"floor scaled flat", R"({"objects": [{"navigationStatic": true, "scale": [1, 1, 1e-7],
             "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})",
         "the navigation-static colliders span 100 x 0 cells, narrower than one cell of 0.200000"},
        {"sphere of radius 0", R"({"objects": [
             {"navigationStatic": true, "components": [{"type": "SphereCollider", "radius": 0}]}]})",
         "the navigation-static colliders span 0 x 0 cells, narrower than one cell of 0.200000"},
        {"agent taller than a height field", R"({"navigation": {"cellHeight": 0.001, "agentHeight": 100},
             "objects": [{"navigationStatic": true, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})",
         "the agent must be at most 8191 cells high and 127 cells in radius"},
    };
    for (const NavigationCase& test : cases) {
        const std::string file = data.Write("scenes/nav.json", test.text).string();
        // Drops lines from earlier rows, so the count of one error belongs to this scene alone.
        world.log().Clear();
        // The load itself succeeds: a navigation mesh that cannot be built is logged and does not
        // refuse the scene.
        ASSERT_TRUE(world.LoadScene(file).ok()) << test.name;
        ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1u) << test.name;
        EXPECT_EQ(world.log().Lines().back().text, file + ": navigation mesh: " + test.error) << test.name;
        EXPECT_FALSE(world.scene().navigation().hasMesh()) << test.name;
        // Runs one frame with no mesh, to show that the scene still steps without it.
        world.Step(1.0f / 60);
    }
}

// 1e300 is beyond a float and 99999999999 beyond a 32-bit integer. Opening still succeeds, with
// one warning, and starts without the stored entries.
TEST(PreferencesRangeTest, EntriesBeyondTheirTypeMakeTheFileCorruptAndItIsSetAsideWhole) {
    for (const char* text : {R"({"UserConsent": 1, "Volume": 1e300})", R"({"UserConsent": 99999999999})"}) {
        TempFolder folder;
        engine::Log log;
        const auto file = folder.Write("preferences.json", text);
        engine::Preferences preferences;
        ASSERT_TRUE(preferences.Open(file, log).ok()) << text;
        // In the first text UserConsent is a valid 1, yet it is dropped with the bad Volume: the
        // file is taken whole or not at all.
        EXPECT_FALSE(preferences.HasKey("UserConsent")) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << text;
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            // Only the start of the name is compared, as the part after the dash is not fixed by
            // this test.
            if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) {
                std::ifstream in(entry.path());
                // The file set aside must hold the original text unchanged, so the player's
                // entries can still be recovered by hand.
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
                ++kept;
            }
        }
        EXPECT_EQ(kept, 1) << text;
    }
}

TEST_F(HostileInputTest, NamesWithControlCharactersReachTheLogEscaped) {
    // The length of 11 counts the NUL in the middle; without it the name would stop at "Guard".
    // The bytes after it, ESC and "[2J", would clear a terminal that printed them raw.
    const std::string name("Guard\0\x1b[2J\n", 11);
    EXPECT_EQ(engine::PrintableText(name), "Guard\\x00\\x1b[2J\\x0a");
    // Text beyond ASCII passes unchanged, so the bytes of "ü" are not mistaken for control
    // characters.
    EXPECT_EQ(engine::PrintableText("Plain name / ü"), "Plain name / ü");
    // The raw name goes in and the stored line comes out escaped, so callers need not escape names
    // before logging them.
    world.log().Error("no state for " + name);
    EXPECT_EQ(world.log().Lines().back().text, "no state for Guard\\x00\\x1b[2J\\x0a");
}

}  // namespace
