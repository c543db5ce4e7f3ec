// Checking scene files without running them: each is built as the loader builds a scene or a prefab,
// with the types the program has registered, and every fault is printed in the loader's words.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// The data folder a file's paths are relative to.
using DataFolderOf = std::function<std::filesystem::path(const std::string& file)>;

// The nearest folder at or above `start` that holds `data` with a build list ("scenes.json") in it; empty
// when none does.
std::filesystem::path FindUpwards(std::filesystem::path start, const std::filesystem::path& data);

// The nearest folder above the file holding a build list, else the file's own folder.
std::filesystem::path DataFolderAbove(const std::string& file);

// Builds each file without waking anything or stepping a frame (the navigation mesh is baked when the file
// has navigation-static objects, as a load does), and checks the pictures it names as the window loads
// them. An animator controller file (an object with "states") is read as the Animator's "controller" field
// reads it. Prints each fault on one line in the loader's words, control characters escaped: the file, the
// JSON path and what is wrong. The loader stops at a file's first fault, so that is the one line a faulty
// file gets. Returns 0 when every file is clean, else 1.
int CheckFiles(const std::vector<std::string>& files, const DataFolderOf& dataFolderOf, std::ostream& out);

}  // namespace tools
