// Preferences that survive crashes and corrupt files, and the browser that opens only web addresses.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;

TEST(PreferencesTest, EntriesPersistAcrossOpens) {
    TempFolder folder;
    engine::Log log;
    // The "config" folder does not exist yet; nothing in the test creates it, so saving has to.
    const auto file = folder.path() / "config/preferences.json";
    {
        // The inner block ends this object's life before the file is opened again, so the values
        // read below can only come from disk.
        engine::Preferences preferences;
        ASSERT_TRUE(preferences.Open(file, log).ok());
        ASSERT_TRUE(preferences.SetInt("UserConsent", 1).ok());
        ASSERT_TRUE(preferences.SetFloat("Volume", 0.25f).ok());
        ASSERT_TRUE(preferences.SetString("Name", "Morv").ok());
    }
    engine::Preferences reopened;
    ASSERT_TRUE(reopened.Open(file, log).ok());
    // The fallback differs from the stored value, so a lost entry cannot pass for a saved one.
    EXPECT_EQ(reopened.GetInt("UserConsent", -1), 1);
    // 0.25 is exact in binary, so it can go through text and back and still be compared with plain
    // equality.
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(reopened.GetString("Name"), "Morv");
    EXPECT_EQ(reopened.GetInt("Missing", 7), 7);
    EXPECT_EQ(reopened.GetInt("Name", 3), 3) << "an entry of another kind reads as the fallback";
    ASSERT_TRUE(reopened.DeleteKey("Name").ok());
    EXPECT_FALSE(reopened.HasKey("Name"));
}

TEST(PreferencesTest, CrashBetweenWriteAndRenameKeepsTheLastCompleteFile) {
    TempFolder folder;
    engine::Log log;
    const auto file = folder.path() / "preferences.json";
    {
        engine::Preferences preferences;
        ASSERT_TRUE(preferences.Open(file, log).ok());
        ASSERT_TRUE(preferences.SetInt("CcpaConsent", 0).ok());
    }
    // A crash mid-write leaves a half-written temporary file beside the real one.
    std::ofstream(file.string() + ".tmp") << "{\"CcpaConsent\": 1, \"Us";
    engine::Preferences reopened;
    ASSERT_TRUE(reopened.Open(file, log).ok());
    // Three outcomes can be told apart: 0 comes from the complete file, 1 would come from the
    // temporary one, and -1 would mean that the entry was lost.
    EXPECT_EQ(reopened.GetInt("CcpaConsent", -1), 0);
    // The leftover is not taken for a corrupt preferences file, which would have been reported
    // with a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST(PreferencesTest, CorruptFileIsSetAsideWithAWarning) {
    TempFolder folder;
    engine::Log log;
    const auto file = folder.Write("preferences.json", "{not json");
    engine::Preferences preferences;
    // Bad content does not make Open fail: the game starts with empty preferences and the old
    // bytes are kept under another name.
    ASSERT_TRUE(preferences.Open(file, log).ok());
    EXPECT_FALSE(preferences.HasKey("UserConsent"));
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        // Only the start of the name is compared, because what follows "corrupt-" is not fixed.
        if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) {
            std::ifstream in(entry.path());
            // The extra parentheses around the first iterator keep the line from being parsed as a
            // function declaration. The empty braces make the end-of-stream iterator.
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "{not json");
            ++asideFiles;
        }
    }
    EXPECT_EQ(asideFiles, 1);
    // Moving the bad file away freed its name, so the next change creates a new file under the
    // original path.
    ASSERT_TRUE(preferences.SetInt("UserConsent", 1).ok());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(PreferencesTest, APathThatIsNotAFileIsRefused) {
    TempFolder folder;
    engine::Log log;
    engine::Preferences preferences;
    // The path given is the folder itself. Unlike a corrupt or unreadable file, which Open
    // accepts, this makes Open fail.
    const engine::Status status = preferences.Open(folder.path(), log);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), folder.path().string() + ": the preferences path is not a file");
}

TEST(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // /proc/self/mem is a regular file whose first page cannot be read, even by root.
    const std::filesystem::path file = "/proc/self/mem";
    engine::Log log;
    engine::Preferences preferences;
    // Open still succeeds, so the game can run with values held in memory only. The single error
    // in the log is what tells the user.
    ASSERT_TRUE(preferences.Open(file, log).ok());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines().back().text,
              file.string() + " exists but cannot be read; it is left as it is and changes are not saved");
    // The status reports that the change was not saved, yet the value is kept in memory, as the
    // next check shows. A failed Set therefore does not mean that the old value is still in force.
    EXPECT_FALSE(preferences.SetInt("UserConsent", 1).ok());
    EXPECT_EQ(preferences.GetInt("UserConsent"), 1) << "the change still holds for this run";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "said once";
}

TEST(PreferencesTest, TwoWritersOfOneFileDoNotFailEachOther) {
    TempFolder folder;
    engine::Log log;
    const auto file = folder.path() / "preferences.json";
    engine::Preferences first;
    engine::Preferences second;
    ASSERT_TRUE(first.Open(file, log).ok());
    ASSERT_TRUE(second.Open(file, log).ok());
    // Two processes writing at once, as two threads here.
    auto writeMany = [](engine::Preferences& preferences, const char* key, int& failures) {
        for (int i = 0; i < 200; ++i) {
            failures += preferences.SetInt(key, i).ok() ? 0 : 1;
        }
    };
    int firstFailures = 0;
    int secondFailures = 0;
    // std::thread copies its arguments, so std::ref is needed to make the thread work on the real
    // Preferences object and counter.
    std::thread other(writeMany, std::ref(second), "CcpaConsent", std::ref(secondFailures));
    writeMany(first, "UserConsent", firstFailures);
    other.join();
    EXPECT_EQ(firstFailures + secondFailures, 0);
    // After 400 saves the folder must hold only the final file. Which writer's entries ended up in
    // it is not checked, only that neither writer failed and nothing was left over.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename(), "preferences.json") << "no temporary file is left behind";
    }
}

TEST(PreferencesTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    TempFolder folder;
    engine::Log log;
    const auto target = folder.Write("real/preferences.json", "{\"UserConsent\": 2}");
    const auto link = folder.path() / "preferences.json";
    std::filesystem::create_symlink(target, link);
    engine::Preferences preferences;
    ASSERT_TRUE(preferences.Open(link, log).ok());
    EXPECT_EQ(preferences.GetInt("UserConsent"), 2);
    ASSERT_TRUE(preferences.SetInt("CcpaConsent", 2).ok());
    // Saving by renaming a temporary file over the link would turn the link into a regular file
    // and leave the target with its old content. The link must be resolved before the rename.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Opening the target directly proves that the new entry arrived there, beside the one it
    // already held.
    engine::Preferences reopened;
    ASSERT_TRUE(reopened.Open(target, log).ok());
    EXPECT_EQ(reopened.GetInt("CcpaConsent"), 2);
    EXPECT_EQ(reopened.GetInt("UserConsent"), 2);
}

TEST(BrowserTest, OnlyWebAddressesAreOpened) {
    // An address passes only with a lower-case http or https scheme and a host. An empty host, a
    // host that starts with a dash (which a program could read as an option), and spaces or line
    // breaks are refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://-flag", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"ftp://example.com", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases) {
        EXPECT_EQ(engine::Browser::IsAllowed(address), allowed) << address;
    }
    // No mode is set here, so this part checks what Open logs and remembers. Launching a program
    // is covered by the fixture further down.
    engine::Browser browser;
    engine::Log log;
    EXPECT_FALSE(browser.Open("file:///etc/passwd", log).ok());
    // Counted before the allowed address is opened, so the one error belongs to the refused
    // address.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(browser.Open("https://example.com/privacy", log).ok());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Open address: https://example.com/privacy"));
    EXPECT_EQ(browser.lastOpened(), "https://example.com/privacy");
}

// The processes whose parent is this one, running or finished and not yet reaped.
std::vector<int> OurChildren() {
    std::vector<int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries of /proc that are not processes have no such line and are skipped, as is a
        // process that ended during the walk.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // A stat line reads "pid (name) state parent ...", and the name may itself hold spaces and
        // brackets. Reading on from the last ')' avoids them: "12 (a) b) S 7" leaves " S 7", so
        // the state is S and the parent is 7.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        int parent = 0;
        if (fields >> state >> parent && parent == getpid()) {
            // The folder name is the process id here. Names such as "self" also lead to a readable
            // stat, but it shows this process's own parent, so they don't pass the test above and
            // never reach stoi.
            children.push_back(std::stoi(entry.path().filename().string()));
        }
    }
    return children;
}

// A stand-in xdg-open first on PATH, for the length of a test: it writes its arguments to a file and ends.
class SystemBrowserTest : public testing::Test {
protected:
    // getenv returns null for a variable that is not set, and a std::string must not be built from
    // null.
    SystemBrowserTest() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // The script writes the argument count and then one argument per line to a partial file,
        // which it renames when complete, so a test polling for the final name never reads half of
        // it. mv is called by its full path because PATH no longer leads to it.
        const auto program = folder.Write("xdg-open",
                                          "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.partial\"\n"
                                          "/bin/mv \"$0.partial\" \"$0.arguments\"\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        setenv("PATH", folder.path().c_str(), 1);
        browser.SetMode(engine::Browser::Mode::System);
    }
    // The environment belongs to the whole test process, so later tests would otherwise run with a
    // PATH that leads to a deleted folder.
    ~SystemBrowserTest() override { setenv("PATH", oldPath_.c_str(), 1); }

    // What the stand-in was given, once it has written it (it runs on its own; not a measure of speed).
    std::string ArgumentsGiven() const {
        const auto file = folder.path() / "xdg-open.arguments";
        // Waits at most about 10 s (1000 tries of 10 ms). If the file never appears the result is
        // empty, so the caller's comparison fails and the test does not hang.
        for (int tries = 0; tries < 1000 && !std::filesystem::exists(file); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder;
    engine::Browser browser;
    engine::Log log;

private:
    std::string oldPath_;
};

TEST_F(SystemBrowserTest, TheAddressIsOneArgumentAndNoChildIsLeftBehind) {
    const std::vector<int> before = OurChildren();
    // The address is full of shell syntax but has no space, so it passes the address check. A
    // shell would expand it or split it at the semicolon, and the recorded text would differ.
    const std::string address = "https://example.com/?q=$(touch${IFS}x);echo";
    ASSERT_TRUE(browser.Open(address, log).ok());
    // Checked right after Open returns, without waiting. Any helper process that Open starts must
    // already be reaped by then, as OurChildren also lists finished ones.
    EXPECT_EQ(OurChildren(), before) << "the browser belongs to the system, not to the game";
    // The leading 1 is the argument count from the script.
    EXPECT_EQ(ArgumentsGiven(), "1\n" + address + "\n") << "passed whole, never to a shell";
}

TEST_F(SystemBrowserTest, AProgramThatCannotStartIsReported) {
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> cases[] = {
        {"missing", [](const std::filesystem::path& program) { std::filesystem::remove(program); }},
        {"not a program",
         [](const std::filesystem::path& program) {
             std::ofstream(program) << "neither a script nor a binary";
         }},
    };
    for (const auto& [name, spoil] : cases) {
        spoil(folder.path() / "xdg-open");
        const std::vector<int> before = OurChildren();
        // Both cases expect the same message, so without clearing the log the second could pass on
        // the error of the first.
        log.Clear();
        EXPECT_FALSE(browser.Open("https://example.com/privacy", log).ok()) << name;
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Error, "Cannot start xdg-open for https://example.com/privacy"))
            << name;
        EXPECT_EQ(OurChildren(), before) << name;
    }
}

}  // namespace
