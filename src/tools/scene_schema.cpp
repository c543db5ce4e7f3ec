/*
 * Writes a draft-07 JSON schema for scene, prefab and animator controller files from the types in
 * the registry. Field shapes become small schemas, fields are gathered into one definition for
 * each component or record, and fixed definitions describe objects, prefab copies and the file
 * itself. The definitions point to one another by name and are put together at the end. The
 * registry is read during the call, so types have to be registered before it.
 */
#include "tools/scene_schema.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/media/animator.h"
#include "engine/registration.h"
#include "engine/type_registry.h"
#include "tools/type_description.h"

namespace tools {

namespace {

using engine::FieldInfo;
using engine::FieldShape;
using engine::Json;
using engine::TypeInfo;
using Kind = FieldShape::Kind;

// These names share one table with the full names of registered types and must differ from all of
// them, or one definition would overwrite another.
const char* const kObjectDefinition = "_object";
const char* const kComponentDefinition = "_component";
const char* const kSceneDefinition = "_scene";
const char* const kCopyDefinition = "_copy";

// Only builds the pointer: "_copy" gives "#/definitions/_copy". SceneSchema has to add a
// definition under the same name, or the pointer leads nowhere.
Json Reference(const std::string& definition) {
    return {{"$ref", "#/definitions/" + definition}};
}

// Equal lower and upper limits fix the length, so Numbers(3) refuses arrays of two or four.
Json Numbers(int count) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", count}, {"maxItems", count}};
}

// Calls itself only for the element of a list; a record is pointed to by name instead, so records
// that contain each other cannot make it run forever. A shape it cannot describe gives an empty
// schema, which accepts any value.
Json ShapeSchema(const FieldShape& shape) {
    switch (shape.kind) {
        case Kind::Boolean:
            return {{"type", "boolean"}};
        case Kind::Integer:
            return {{"type", "integer"}, {"minimum", shape.minimum}, {"maximum", shape.maximum}};
        case Kind::Number:
            return {{"type", "number"}};
        case Kind::String:
            return {{"type", "string"}};
        case Kind::Enumeration: {
            // A value may be written by its name or by its number, so both lists are filled side
            // by side from the registered values.
            Json names = Json::array(), numbers = Json::array();
            if (const std::vector<engine::EnumValue>* values = engine::Types().EnumValues(shape.type)) {
                for (const engine::EnumValue& value : *values) {
                    names.push_back(value.name);
                    numbers.push_back(value.value);
                }
            }
            const Json byName = {{"enum", names}};
            const Json byNumber = {{"type", "integer"}, {"enum", numbers}};
            return {{"anyOf", Json::array({byName, byNumber})}};
        }
        case Kind::Vector:
            return Numbers(shape.size);
        case Kind::Rotation:
            return Numbers(3);
        case Kind::LayerMask:
            // Either a number or a list of strings. The range is that of a signed 32-bit integer,
            // so a mask with all 32 bits set is written as -1.
            return {
                {"anyOf", Json::array({{{"type", "integer"}, {"minimum", INT32_MIN}, {"maximum", INT32_MAX}},
                                       {{"type", "array"}, {"items", {{"type", "string"}}}}})}};
        case Kind::Reference:
            // With a non-empty key the reference may also be an object holding just that key and a
            // string; otherwise only a string or null is accepted. The pointer itself is read here
            // and must not be null.
            if (*shape.byName) {
                const Json byName = {{"type", "object"},
                                     {"properties", {{shape.byName, {{"type", "string"}}}}},
                                     {"required", Json::array({shape.byName})},
                                     {"additionalProperties", false}};
                return {{"anyOf", Json::array({{{"type", Json::array({"string", "null"})}}, byName})}};
            }
            return {{"type", Json::array({"string", "null"})}};
        case Kind::File:
            return {{"type", Json::array({"string", "null"})}};
        case Kind::Record:
            // A record type that is not registered has no definition to point to, so it falls
            // through to the schema that accepts anything.
            if (const TypeInfo* record = engine::Types().Find(shape.type); record && record->isRecord()) {
                return Reference(record->fullName());
            }
            return Json::object();
        case Kind::List:
            return {{"type", "array"}, {"items", ShapeSchema(*shape.element)}};
        case Kind::Other:
            break;
    }
    return Json::object();
}

// What the field means, then its form: "game seconds until it fires (number)".
std::string Meaning(const FieldInfo& field) {
    const std::string form = Describe(field.shape);
    return field.description.empty() ? form : field.description + " (" + form + ")";
}

Json FieldSchema(const FieldInfo& field, const std::string& defaultText) {
    Json schema = ShapeSchema(field.shape);
    if (!schema.contains("$ref")) {  // draft-07 ignores what stands beside a reference
        schema["description"] = Meaning(field);
        if (!defaultText.empty()) {
            // The text has to be valid JSON, since parse throws on anything else; a string default
            // therefore needs its own quotes. Empty text means that no default is shown.
            schema["default"] = Json::parse(defaultText);
        }
    }
    return schema;
}

// Unknown keys are refused, so every key the file may use must be listed here, including "type"
// and "enabled", which are not among the registered fields. The defaults are asked of one
// prototype of the type, made once for all its fields.
Json TypeSchema(const TypeInfo& type) {
    const Prototype prototype(type);
    Json properties = Json::object();
    if (type.isComponent()) {
        properties["type"] = {{"const", type.fullName()}};
        properties["enabled"] = {{"type", "boolean"}, {"default", true}};
    }
    ForEachField(type, [&](const TypeInfo& owner, const FieldInfo& field) {
        properties[field.name] = FieldSchema(field, prototype.Default(owner, field));
    });
    Json schema = {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
    if (type.isComponent()) {
        // Records have no "type" key, and none of their fields is required.
        schema["required"] = Json::array({"type"});
    }
    return schema;
}

// Any registered component, held to the fields of the one its "type" names.
Json ComponentSchema() {
    Json names = Json::array();
    Json byType = Json::array();
    for (const TypeInfo* type : engine::Types().All()) {
        if (type->isComponent()) {
            names.push_back(type->fullName());
            // Each branch binds only when its "if" matches: for "kit.Player" that one definition
            // applies and the others pass untouched. The "required" inside the "if" matters,
            // because "properties" says nothing about a missing key, and a component without
            // "type" would otherwise match every branch.
            byType.push_back({{"if",
                               {{"properties", {{"type", {{"const", type->fullName()}}}}},
                                {"required", Json::array({"type"})}}},
                              {"then", Reference(type->fullName())}});
        }
    }
    // Extra keys are not refused at this level, since the fields are known only to the definition
    // that the branch leads to.
    return {{"type", "object"},
            {"required", Json::array({"type"})},
            {"properties", {{"type", {{"enum", names}}}}},
            {"allOf", byType}};
}

// No key is required, so an empty object is valid. A layer given as a string is accepted whatever
// it says; the schema does not compare it with the file's "layers".
Json ObjectSchema() {
    return {
        {"type", "object"},
        {"properties",
         {{"id", {{"type", "string"}, {"description", "what references and \"parent\" name the object by"}}},
          {"name", {{"type", "string"}, {"default", "GameObject"}}},
          {"tag", {{"type", "string"}, {"default", "Untagged"}}},
          {"layer",
           {{"anyOf",
             Json::array({{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}, {{"type", "string"}}})},
            {"default", 0},
            {"description", "a layer's number, or a name the file's \"layers\" gives it"}}},
          {"active", {{"type", "boolean"}, {"default", true}}},
          {"navigationStatic", {{"type", "boolean"}, {"default", false}}},
          {"position", Numbers(3)},
          {"rotation", Numbers(3)},
          {"scale", Numbers(3)},
          {"parent", {{"type", Json::array({"string", "null"})}}},
          {"components", {{"type", "array"}, {"items", Reference(kComponentDefinition)}}}}},
        {"additionalProperties", false}};
}

// A copy of a prefab placed among the objects, with what it changes.
Json CopySchema() {
    // Only "prefab" is required. The keys of "overrides" are ids chosen by the file, so they are
    // left open and each value is only held to being an object.
    return {
        {"type", "object"},
        {"properties",
         {{"prefab", {{"type", "string"}, {"description", "the prefab file copied"}}},
          {"id", {{"type", "string"}, {"description", "references name the copy's objects \"id/theirs\""}}},
          {"position", Numbers(3)},
          {"rotation", Numbers(3)},
          {"parent", {{"type", Json::array({"string", "null"})}}},
          {"overrides",
           {{"type", "object"},
            {"additionalProperties", {{"type", "object"}}},
            {"description", "\"id\": object keys, or \"id:Type[n]\": component fields, to change"}}}}},
        {"required", Json::array({"prefab"})},
        {"additionalProperties", false}};
}

// Turns a pair such as {"cellSize", "number"} into a property of that type. Every setting may be
// left out, but a misspelt one is refused.
Json SettingsSchema(std::initializer_list<std::pair<const char*, const char*>> settings) {
    Json properties = Json::object();
    for (const auto& [setting, type] : settings) {
        properties[setting] = {{"type", type}};
    }
    return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

Json NavigationSchema() {
    Json schema = SettingsSchema({{"cellSize", "number"},
                                  {"cellHeight", "number"},
                                  {"agentRadius", "number"},
                                  {"agentHeight", "number"},
                                  {"agentMaxClimb", "number"},
                                  {"agentMaxSlope", "number"}});
    // Added afterwards because the helper takes only plain type names. It has to go inside
    // "properties", or the ban on additional keys would refuse "crowd".
    schema["properties"]["crowd"] = SettingsSchema({{"collisionQueryRange", "number"},
                                                    {"pathOptimizationRange", "number"},
                                                    {"optimizeVisibility", "boolean"},
                                                    {"optimizeTopology", "boolean"},
                                                    {"obstacleAvoidance", "boolean"},
                                                    {"avoidanceDivisions", "integer"},
                                                    {"avoidanceRings", "integer"},
                                                    {"avoidanceDepth", "integer"}});
    return schema;
}

Json SceneFileSchema() {
    // An entry with a "prefab" key is judged as a copy and any other as an object, so one that has
    // both "prefab" and "components" is refused. Choosing by "if" gives errors from the one form
    // that was meant.
    return {{"type", "object"},
            {"properties",
             {{"name", {{"type", "string"}}},
              {"navigation", NavigationSchema()},
              {"layers",
               {{"type", "object"},
                {"additionalProperties", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                {"description", "names of layers: {\"Floor\": 8}"}}},
              {"objects",
               {{"type", "array"},
                {"items",
                 {{"if", {{"required", Json::array({"prefab"})}}},
                  {"then", Reference(kCopyDefinition)},
                  {"else", Reference(kObjectDefinition)}}}}}}},
            {"required", Json::array({"objects"})},
            {"additionalProperties", false}};
}

}  // namespace

std::string SceneSchema() {
    Json definitions = {{kObjectDefinition, ObjectSchema()},
                        {kCopyDefinition, CopySchema()},
                        {kComponentDefinition, ComponentSchema()}};
    for (const TypeInfo* type : engine::Types().All()) {
        // Only components and records are pointed to by name; enumerations are written out in each
        // field that uses them.
        if (type->isComponent() || type->isRecord()) {
            definitions[type->fullName()] = TypeSchema(*type);
        }
    }
    definitions[kSceneDefinition] = SceneFileSchema();
    // Animator controllers live among the prefabs; --check tells them apart by the same test.
    const Json controller = {{"required", Json::array({"states"})},
                             {"not", {{"required", Json::array({"objects"})}}}};
    // A file with "states" and no "objects" goes to the controller definition and everything else
    // to the scene. The controller type must be registered, as the result of Find is used without
    // a test, and it needs a definition from the loop above for the pointer to resolve.
    const Json schema = {{"$schema", "http://json-schema.org/draft-07/schema#"},
                         {"title", "Scene, prefab or animator controller"},
                         {"if", controller},
                         {"then", Reference(engine::Types().Find<engine::AnimatorController>()->fullName())},
                         {"else", Reference(kSceneDefinition)},
                         {"definitions", definitions}};
    return schema.dump(2) + '\n';
}

}  // namespace tools
