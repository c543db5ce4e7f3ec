// Tools for level authors: checking scene files without running them, and describing every registered type,
// as a listing and as a JSON Schema that editors complete and check scene files with.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

// Builds each file as the loader builds a scene or a prefab, without waking anything or stepping a frame
// (the navigation mesh is baked when the file has navigation-static objects, as a load does), and checks
// the pictures it names as the window loads them. An animator controller file (an object with "states") is
// read as the Animator's "controller" field reads it. Prints each fault on one line in the loader's words,
// control characters escaped: the file, the JSON path and what is wrong. The loader stops at a file's
// first fault, so that is the one line a faulty file gets. Returns 0 when every file is clean.
int CheckFiles(const std::vector<std::string>& files, const Options& options, std::ostream& out);

// Every registered type, by full name: components, abstract bases and records, each with all its fields
// (its bases' first), their types and defaults.
void ListTypes(std::ostream& out);

// A family of types in a reference: every type based on `base` (the full name of a registered class).
struct ReferenceGroup {
    std::string title;
    std::string base;
};

// What a reference covers: the registered types whose full names start with `prefix`, in groups, then the
// rest of them under `othersTitle`.
struct ReferencePage {
    std::string title;
    std::string introduction;
    std::string prefix;
    std::vector<ReferenceGroup> groups;
    std::string othersTitle;
};

// A Markdown page with a section per type: its kind, its base and a table of its own fields with their
// forms, defaults and meanings.
void WriteReference(std::ostream& out, const ReferencePage& page);

// The reference of the agent package's types (docs/agent-reference.md).
ReferencePage AgentReferencePage();

// A JSON Schema (draft-07) of scene and prefab files holding every registered type.
std::string SceneSchema();

// Runs the tool the options ask for (--check, --list-types, --schema, --agent-reference), writing to `out`;
// its exit code, or nothing when no tool was asked for.
std::optional<int> RunSceneTool(const Options& options, std::ostream& out);

}  // namespace app
