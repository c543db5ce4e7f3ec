#include "tools/tool_command.h"

#include <filesystem>
#include <ostream>

#include "tools/scene_check.h"
#include "tools/scene_schema.h"
#include "tools/type_listing.h"

namespace tools {

const char* const kToolUsage =
    "  --check FILE... [--data DIR]  check scene, prefab and animator controller files without running "
    "them;\n"
    "                                DIR: their data folder (default: the folder above a file that holds\n"
    "                                scenes.json, else the file's own)\n"
    "  --list-types                  print every registered type with its fields, defaults and meanings\n"
    "  --schema                      print a JSON Schema of scene files, for editors\n";

namespace {

int Refuse(const std::string& message, std::ostream& errors) {
    errors << message << '\n' << kToolUsage;
    return 2;
}

int RunCheck(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    std::vector<std::string> files;
    std::filesystem::path dataFolder;
    for (size_t at = 1; at < arguments.size(); ++at) {
        if (arguments[at] == "--data") {
            if (++at == arguments.size()) {
                return Refuse("--data needs a folder", errors);
            }
            dataFolder = arguments[at];
        } else if (arguments[at].starts_with("--")) {
            return Refuse("unknown argument \"" + arguments[at] + "\" of --check", errors);
        } else {
            files.push_back(arguments[at]);
        }
    }
    if (files.empty()) {
        return Refuse("--check needs at least one file", errors);
    }
    return CheckFiles(
        files,
        [&](const std::string& file) { return dataFolder.empty() ? DataFolderAbove(file) : dataFolder; },
        out);
}

}  // namespace

std::optional<int> RunTool(const std::vector<std::string>& arguments, std::ostream& out,
                           std::ostream& errors) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    const std::string& tool = arguments.front();
    if (tool == "--check") {
        return RunCheck(arguments, out, errors);
    }
    if (tool != "--list-types" && tool != "--schema") {
        return std::nullopt;
    }
    if (arguments.size() > 1) {
        return Refuse(tool + " takes no further arguments", errors);
    }
    if (tool == "--list-types") {
        ListTypes(out);
    } else {
        out << SceneSchema();
    }
    return 0;
}

}  // namespace tools
