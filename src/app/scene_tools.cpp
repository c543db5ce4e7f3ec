#include "app/scene_tools.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <utility>

#include "app/headless.h"
#include "engine/engine.h"
#include "engine/media/animator.h"
#include "engine/media/picture_file.h"
#include "engine/nav/navigation.h"
#include "engine/prefab_cache.h"
#include "engine/printable_text.h"
#include "engine/registration.h"
#include "engine/scene_loader.h"

namespace app {

namespace {

using engine::FieldInfo;
using engine::FieldShape;
using engine::Json;
using engine::TypeInfo;
using Kind = FieldShape::Kind;

// --- checking ---

// The same test as the schema's.
bool IsAnimatorController(const Json& file) {
    return file.is_object() && !file.contains("objects") && file.contains("states");
}

std::string CheckAnimatorController(engine::World& world, const Json& file) {
    engine::LoadContext context(world, world.dataFolder());
    engine::AnimatorController controller;
    try {
        engine::FieldCodec<engine::AnimatorController>::Read(engine::FieldReader(file, context), controller);
    } catch (const engine::SceneError& error) {
        return error.path() + ": " + error.what();
    }
    return {};
}

// The first picture the file names that the window would not load, alone or with the ones before it, in
// the loader's form; empty when all of them load.
std::string CheckPictures(const std::string& file, const engine::SceneBuild& build,
                          const std::filesystem::path& dataFolder) {
    engine::PictureBudget budget;
    std::set<std::filesystem::path> taken;
    for (const engine::NamedPicture& named : build.pictures) {
        const std::filesystem::path path = dataFolder / engine::PictureFile(named.name);
        if (!taken.insert(path).second) {
            continue;
        }
        engine::EncodedPicture picture;
        engine::Status usable = engine::ReadPictureFile(path, picture);
        if (usable.ok()) {
            usable = budget.Take(path, picture.size);
        }
        if (!usable.ok()) {
            return file + ": " + named.path + ": picture \"" + named.name + "\" not loaded (" +
                   usable.message() + ")";
        }
    }
    return {};
}

// The file's fault in the loader's words; empty when it is clean.
std::string CheckFile(const std::string& file, const Options& options) {
    Options forFile = options;
    forFile.scene = file;
    engine::World world;
    world.SetDataFolder(FindDataFolder(forFile));
    // Read through the loader's guard (no devices, no huge files); a file it refuses is reported by the
    // scene build below in the same words.
    if (Json parsed; engine::ReadJsonFile(file, parsed).ok() && IsAnimatorController(parsed)) {
        const std::string fault = CheckAnimatorController(world, parsed);
        return fault.empty() ? fault : file + ": " + fault;
    }
    engine::Scene& scene = world.NewScene();
    engine::SceneBuild build;
    if (const engine::Status built = engine::SceneLoader::Build(scene, file, build); !built.ok()) {
        return built.message();
    }
    if (std::string fault = CheckPictures(file, build, world.dataFolder()); !fault.empty()) {
        return fault;
    }
    const bool hasStatic =
        std::any_of(build.objects.begin(), build.objects.end(),
                    [](const engine::SceneObject* object) { return object->navigationStatic(); });
    if (hasStatic) {
        if (const engine::Status baked = scene.navigation().Bake(build.navigation); !baked.ok()) {
            return file + ": navigation mesh: " + baked.message();
        }
    }
    return {};
}

// --- describing types ---

std::string Describe(const FieldShape& shape) {
    switch (shape.kind) {
        case Kind::Boolean:
            return "boolean";
        case Kind::Integer:
            return "integer from " + std::to_string(shape.minimum) + " to " + std::to_string(shape.maximum);
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Enumeration: {
            const std::vector<engine::EnumValue>* values = engine::Types().EnumValues(shape.type);
            std::string text = "one of";
            for (size_t i = 0; values && i < values->size(); ++i) {
                text += (i == 0 ? " " : ", ") + (*values)[i].name;
            }
            return text + " (or its number)";
        }
        case Kind::Vector:
            return std::to_string(shape.size) + " numbers";
        case Kind::Rotation:
            return "rotation: 3 angles in degrees";
        case Kind::LayerMask:
            return "layer mask: a number of layer bits, or a list of layer names";
        case Kind::Reference: {
            if (shape.type == typeid(engine::SceneObject)) {
                return "reference to an object";
            }
            if (shape.type == typeid(engine::Node)) {
                return "reference to an object's node";
            }
            const TypeInfo* target = engine::Types().Find(shape.type);
            const std::string byName =
                *shape.byName ? std::string(", or {\"") + shape.byName + "\": name}" : "";
            return "reference to a " + (target ? target->fullName() : std::string("component")) + byName;
        }
        case Kind::File:
            return std::string(shape.file) + " file";
        case Kind::Record: {
            const TypeInfo* record = engine::Types().Find(shape.type);
            return (record ? record->fullName() : std::string("unregistered")) + " record";
        }
        case Kind::List:
            return "list of " + Describe(*shape.element);
        case Kind::Other:
            break;
    }
    return "a form of its own (docs/scene-format.md)";
}

// A default-made object of a type, to read its fields' defaults from; nothing for abstract classes.
class Prototype {
public:
    explicit Prototype(const TypeInfo& type)
        : component_(type.Create()), record_(type.isRecord() ? type.CreateRecord() : nullptr) {}

    // The field's default as JSON text; empty when it is not known.
    std::string Default(const TypeInfo& owner, const FieldInfo& field) const {
        if (component_) {
            return field.write(owner.Cast(*component_));
        }
        return record_ ? field.write(record_.get()) : std::string();
    }

private:
    std::unique_ptr<engine::Component> component_;
    std::shared_ptr<void> record_;
};

// Every field a file may give the type, its bases' first, with the class that registered it.
void ForEachField(const TypeInfo& type,
                  const std::function<void(const TypeInfo& owner, const FieldInfo& field)>& visit) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* info = &type; info; info = info->base()) {
        chain.insert(chain.begin(), info);
    }
    for (const TypeInfo* owner : chain) {
        for (const FieldInfo& field : owner->fields()) {
            visit(*owner, field);
        }
    }
}

std::string KindOf(const TypeInfo& type) {
    std::string kind = type.isComponent() ? "component" : type.isRecord() ? "record" : "abstract component";
    if (type.base()) {
        kind += ", based on " + type.base()->fullName();
    }
    return kind;
}

// --- the reference ---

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

// --- the schema ---

const char* const kObjectDefinition = "_object";
const char* const kComponentDefinition = "_component";
const char* const kSceneDefinition = "_scene";
const char* const kCopyDefinition = "_copy";

Json Reference(const std::string& definition) {
    return {{"$ref", "#/definitions/" + definition}};
}

Json Numbers(int count) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", count}, {"maxItems", count}};
}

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
            return {
                {"anyOf", Json::array({{{"type", "integer"}, {"minimum", INT32_MIN}, {"maximum", INT32_MAX}},
                                       {{"type", "array"}, {"items", {{"type", "string"}}}}})}};
        case Kind::Reference:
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
            schema["default"] = Json::parse(defaultText);
        }
    }
    return schema;
}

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
            byType.push_back({{"if",
                               {{"properties", {{"type", {{"const", type->fullName()}}}}},
                                {"required", Json::array({"type"})}}},
                              {"then", Reference(type->fullName())}});
        }
    }
    return {{"type", "object"},
            {"required", Json::array({"type"})},
            {"properties", {{"type", {{"enum", names}}}}},
            {"allOf", byType}};
}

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

int CheckFiles(const std::vector<std::string>& files, const Options& options, std::ostream& out) {
    int faulty = 0;
    for (const std::string& file : files) {
        if (const std::string fault = CheckFile(file, options); !fault.empty()) {
            out << engine::PrintableText(fault) << '\n';
            ++faulty;
        }
    }
    return faulty == 0 ? 0 : 1;
}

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

std::string SceneSchema() {
    Json definitions = {{kObjectDefinition, ObjectSchema()},
                        {kCopyDefinition, CopySchema()},
                        {kComponentDefinition, ComponentSchema()}};
    for (const TypeInfo* type : engine::Types().All()) {
        if (type->isComponent() || type->isRecord()) {
            definitions[type->fullName()] = TypeSchema(*type);
        }
    }
    definitions[kSceneDefinition] = SceneFileSchema();
    // Animator controllers live among the prefabs; --check tells them apart by the same test.
    const Json controller = {{"required", Json::array({"states"})},
                             {"not", {{"required", Json::array({"objects"})}}}};
    const Json schema = {{"$schema", "http://json-schema.org/draft-07/schema#"},
                         {"title", "Hideout scene, prefab or animator controller"},
                         {"if", controller},
                         {"then", Reference(engine::Types().Find<engine::AnimatorController>()->fullName())},
                         {"else", Reference(kSceneDefinition)},
                         {"definitions", definitions}};
    return schema.dump(2) + '\n';
}

ReferencePage AgentReferencePage() {
    return {"Agent package reference",
            "Every type of the agent package that a scene file can name, with its own fields: their form in "
            "the file (docs/scene-format.md), the default a new component starts with, and what they mean. "
            "A type based on another has its base's fields too. The concepts and a worked guard are in "
            "docs/agents.md. Generated from the type registry by "
            "`hideout --agent-reference > docs/agent-reference.md`; a test checks that it is current.",
            "Mindrel.",
            {{"States", "Mindrel.BaseState"}, {"Triggers", "Mindrel.BaseTrigger"}},
            "The brain, the finder, animation and flight"};
}

std::optional<int> RunSceneTool(const Options& options, std::ostream& out) {
    if (!options.check.empty()) {
        return CheckFiles(options.check, options, out);
    }
    if (options.listTypes) {
        ListTypes(out);
        return 0;
    }
    if (options.schema) {
        out << SceneSchema();
        return 0;
    }
    if (options.agentReference) {
        WriteReference(out, AgentReferencePage());
        return 0;
    }
    return std::nullopt;
}

}  // namespace app
