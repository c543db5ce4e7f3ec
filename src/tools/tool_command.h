// The scene tools as a game's own program offers them, after it has registered its types, so that the tools
// know them: main() hands its arguments over first and runs the game when they ask for no tool.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tools {

extern const char* const kToolUsage;

// Runs the tool the arguments (those after the program's name) ask for:
//   --check FILE... [--data DIR]  check scene, prefab and animator controller files
//   --list-types                  print every registered type with its fields
//   --schema                      print a JSON Schema of scene files
// and returns its exit code (--check: 1 when a file has a fault), or nothing when the first argument names
// no tool. A tool used wrongly prints a message and the usage on `errors` and returns 2.
std::optional<int> RunTool(const std::vector<std::string>& arguments, std::ostream& out,
                           std::ostream& errors);

}  // namespace tools
