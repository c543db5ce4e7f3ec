// What the tools say about a registered type: a field's form in words, the defaults a new object of the
// type starts with, and the fields a file may give it. Shared by the listing, the reference and the schema.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/field_shape.h"
#include "engine/type_registry.h"

namespace tools {

// "number", "list of reference to a Mindrel.BaseState", "one of Once, Loop (or its number)".
std::string Describe(const engine::FieldShape& shape);

// "component, based on Mindrel.BaseState", "record", "abstract component".
std::string KindOf(const engine::TypeInfo& type);

// A default-made object of a type, to read its fields' defaults from; nothing for abstract classes.
class Prototype {
public:
    explicit Prototype(const engine::TypeInfo& type);

    // The field's default as JSON text; empty when it is not known.
    std::string Default(const engine::TypeInfo& owner, const engine::FieldInfo& field) const;

private:
    std::unique_ptr<engine::Component> component_;
    std::shared_ptr<void> record_;
};

// Every field a file may give the type, its bases' first, with the class that registered it.
void ForEachField(
    const engine::TypeInfo& type,
    const std::function<void(const engine::TypeInfo& owner, const engine::FieldInfo& field)>& visit);

}  // namespace tools
