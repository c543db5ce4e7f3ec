// The binding table as players read it: what --list-bindings prints is the table of a woken input manager,
// and the README's and the how-to-play page's key tables are that output (scripts/make-bindings-docs).
#include "app/bindings_list.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a wrong path shows
// up as a failed comparison in the caller.
std::string Read(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines between the file's <!-- bindings --> and <!-- /bindings --> lines; empty when it has none.
std::string MarkedTable(const std::string& file) {
    const std::string text = Read(file);
    // The opening marker takes its newline with it and the closing one does not, so the result
    // starts at the first row and keeps the last row's newline, as the printed table does.
    const std::string open = "<!-- bindings -->\n", close = "<!-- /bindings -->";
    const size_t start = text.find(open), end = text.find(close);
    // The order check keeps the unsigned length from wrapping. With markers at 100 and 150 and an
    // opening marker of 18 characters, 32 characters are returned.
    return start == std::string::npos || end == std::string::npos || end < start
               ? ""
               : text.substr(start + open.size(), end - start - open.size());
}

std::string Printed() {
    std::ostringstream out;
    app::PrintBindings(out);
    return out.str();
}

TEST(BindingsList, HasARowForEveryBoundActionWithItsKeyControllerAndTouchButton) {
    const std::string table = Printed();
    // Searching backwards from position 0 can only match at 0, so this checks that the table
    // starts with its heading.
    EXPECT_EQ(table.rfind("| key | controller | touch button | action | does |\n|---|---|---|---|---|\n", 0),
              0u);
    EXPECT_NE(table.find("| E | X | Interact | Interact | interact |\n"), std::string::npos) << table;
    EXPECT_NE(table.find("| Esc | Start | Pause | Pause | pause, and resume |\n"), std::string::npos);
    EXPECT_NE(table.find("| H | LB | Hide | MORV_HIDE | hide |\n"), std::string::npos) << "the game's rows";
    EXPECT_NE(table.find("| Q |  | Examine | Examine |"), std::string::npos) << "no controller button";
    // Two heading lines plus one line per action: adding or removing a button action changes the
    // 16.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2 + 16) << "sixteen button actions";
}

TEST(BindingsList, TheExecutablePrintsIt) {
    testing_support::TempFolder folder;
    const auto output = folder.path() / "bindings.md";
    const std::string command =
        "'" + std::string(HIDEOUT_EXECUTABLE) + "' --list-bindings >'" + output.string() + "'";
    // A non-zero status stops the test here, before partial output is compared.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Read(output.string()), Printed());
}

TEST(BindingsList, TheReadmeAndTheHowToPlayPageShowIt) {
    // Relative paths: the test has to run from the folder that holds the README.
    for (const char* file : {"README.md", "docs/how-to-play.md"}) {
        EXPECT_EQ(MarkedTable(file), Printed()) << file << " differs from --list-bindings: run "
                                                << "scripts/make-bindings-docs";
    }
}

}  // namespace
