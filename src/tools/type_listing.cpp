#include "tools/type_listing.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "engine/type_registry.h"
#include "tools/type_description.h"

namespace tools {

namespace {

using engine::FieldInfo;
using engine::TypeInfo;

// A Markdown anchor as the usual renderers make it from a heading: lower case, dots dropped.
std::string Anchor(const std::string& fullName) {
    std::string anchor;
    for (const char c : fullName) {
        if (c != '.') {
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return anchor;
}

std::string Linked(const TypeInfo& type) {
    return "[" + type.fullName() + "](#" + Anchor(type.fullName()) + ")";
}

// A table cell: a bar would end it.
std::string Cell(std::string text) {
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) {
        text.replace(at, 1, "\\|");
    }
    return text;
}

// The field's default in the type, or for an abstract type in every component made of a class based on it
// ("varies" when they differ); empty when it is not known.
std::string SharedDefault(const TypeInfo& type, const FieldInfo& field) {
    if (type.isComponent() || type.isRecord()) {
        return Prototype(type).Default(type, field);
    }
    std::string shared;
    for (const TypeInfo* derived : engine::Types().All()) {
        if (!derived->isComponent() || !derived->IsA(type)) {
            continue;
        }
        const std::string value = Prototype(*derived).Default(type, field);
        if (!shared.empty() && value != shared) {
            return "varies";
        }
        shared = value;
    }
    return shared;
}

void WriteReferenceType(std::ostream& out, const TypeInfo& type) {
    out << "### " << type.fullName() << "\n\n";
    std::string kind = type.isComponent() ? "Component" : type.isRecord() ? "Record" : "Abstract component";
    out << kind << (type.base() ? ", based on " + Linked(*type.base()) + ", whose fields it has too" : "")
        << ".";
    if (type.fields().empty()) {
        out << " No fields of its own.\n\n";
        return;
    }
    out << "\n\n| field | form | default | meaning |\n|---|---|---|---|\n";
    for (const FieldInfo& field : type.fields()) {
        const std::string value = SharedDefault(type, field);
        out << "| `" << field.name << "` | " << Cell(Describe(field.shape)) << " | "
            << (value.empty() || value == "varies" ? value : "`" + Cell(value) + "`") << " | "
            << Cell(field.description) << " |\n";
    }
    out << '\n';
}

}  // namespace

void ListTypes(std::ostream& out) {
    for (const TypeInfo* type : engine::Types().All()) {
        out << type->fullName() << " (" << KindOf(*type) << ")\n";
        const Prototype prototype(*type);
        ForEachField(*type, [&](const TypeInfo& owner, const FieldInfo& field) {
            const std::string value = prototype.Default(owner, field);
            out << "  " << field.name << ": " << Describe(field.shape) << (value.empty() ? "" : " = " + value)
                << (field.description.empty() ? "" : " — " + field.description) << '\n';
        });
    }
}

void WriteReference(std::ostream& out, const ReferencePage& page) {
    std::vector<const TypeInfo*> types;
    for (const TypeInfo* type : engine::Types().All()) {
        if (type->fullName().starts_with(page.prefix)) {
            types.push_back(type);
        }
    }
    out << "# " << page.title << "\n\n" << page.introduction << "\n\n";
    std::vector<const TypeInfo*> written;
    const auto writeGroup = [&](const std::string& title, const auto& belongs) {
        out << "## " << title << "\n\n";
        for (const TypeInfo* type : types) {
            if (belongs(*type) && std::find(written.begin(), written.end(), type) == written.end()) {
                WriteReferenceType(out, *type);
                written.push_back(type);
            }
        }
    };
    for (const ReferenceGroup& group : page.groups) {
        const TypeInfo* base = engine::Types().Find(group.base);
        writeGroup(group.title, [base](const TypeInfo& type) { return base && type.IsA(*base); });
    }
    writeGroup(page.othersTitle, [](const TypeInfo&) { return true; });
}

}  // namespace tools
