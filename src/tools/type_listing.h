// Describing the registered types to people: a listing of every type with its fields, their forms,
// defaults and meanings, and a Markdown reference page of a family of types.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// Every registered type, by full name: components, abstract bases and records, each with all its fields
// (its bases' first), their forms, defaults and meanings.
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

}  // namespace tools
