#include "tools/type_description.h"

#include <vector>

#include "engine/node.h"
#include "engine/scene_object.h"

namespace tools {

using engine::FieldInfo;
using engine::FieldShape;
using engine::TypeInfo;
using Kind = FieldShape::Kind;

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

Prototype::Prototype(const TypeInfo& type)
    : component_(type.Create()), record_(type.isRecord() ? type.CreateRecord() : nullptr) {}

std::string Prototype::Default(const TypeInfo& owner, const FieldInfo& field) const {
    if (component_) {
        return field.write(owner.Cast(*component_));
    }
    return record_ ? field.write(record_.get()) : std::string();
}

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

}  // namespace tools
