// The one reflection mechanism: each registered class has its full name, factory, scene-file fields and
// operations callable by name (messages, delayed calls, UI bindings).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/field_shape.h"

namespace engine {

class Component;
class FieldReader;

struct OperationInfo {
    std::string name;
    // Calls the operation on the component; the argument is ignored by operations that take none.
    std::function<void(Component&, const std::any&)> call;
};

struct FieldInfo {
    std::string name;
    std::string description;  // what the field means, in one line; may be empty
    // Reads the field of the object at `target` (an object of the type that registered the field).
    std::function<void(void* target, const FieldReader&)> read;
    // What the field holds, and its value in the object at `target` as JSON text (empty when it has a
    // form of its own that cannot be written): for the tools that describe the scene format.
    FieldShape shape;
    std::function<std::string(const void* target)> write;
};

class TypeInfo {
public:
    TypeInfo(std::string fullName, std::type_index type);

    const std::string& fullName() const { return fullName_; }    // "Shop.Counter"
    const std::string& shortName() const { return shortName_; }  // "Counter"
    std::type_index type() const { return type_; }
    // Bases and companions are found by type when first asked for, so a class may register before its base
    // or its companions; null (base) or a null entry (companion) while that class is not registered.
    const TypeInfo* base() const;
    // The class of this chain whose declared base is not registered; null when the chain is whole.
    const TypeInfo* MissingBase() const;
    bool isComponent() const { return static_cast<bool>(factory_); }
    bool IsA(const TypeInfo& other) const;

    const FieldInfo* FindField(std::string_view name) const;
    // This class's own fields in registration order; its bases' come with base().
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const OperationInfo* FindOperation(std::string_view name) const;
    const std::vector<const TypeInfo*>& required() const;

    std::unique_ptr<Component> Create() const;
    // Records (registered classes that are not components) made default-constructed, so that tools can
    // read their fields' defaults; false and null for components.
    bool isRecord() const { return static_cast<bool>(recordFactory_); }
    std::shared_ptr<void> CreateRecord() const { return recordFactory_ ? recordFactory_() : nullptr; }
    // The address of this type's part of `component` (for reading fields this type registered).
    void* Cast(Component& component) const { return cast_(component); }
    // Whether `component` is of this class or one derived from it, whatever the registrations say.
    bool Holds(const Component& component) const { return holds_ && holds_(component); }
    // The owning type of `name`'s field, walking up the bases; null when no class in the chain has it.
    const TypeInfo* FieldOwner(std::string_view name) const;
    // What is wrong with a component of this type (or its bases) once a scene file has set its fields,
    // for faults that no one field shows; empty when nothing is.
    std::string Check(Component& component) const;

private:
    template <class T>
    friend class TypeBuilder;

    std::string fullName_;
    std::string shortName_;
    std::type_index type_;
    std::optional<std::type_index> baseType_;
    mutable const TypeInfo* base_ = nullptr;
    std::function<std::unique_ptr<Component>()> factory_;
    std::function<void*(Component&)> cast_;
    std::function<bool(const Component&)> holds_;
    std::function<std::shared_ptr<void>()> recordFactory_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::function<std::string(Component&)> check_;
    std::vector<std::type_index> requiredTypes_;
    mutable std::vector<const TypeInfo*> required_;
};

// One value of an enumeration and its name in scene files.
struct EnumValue {
    int64_t value = 0;
    std::string name;
};

class TypeRegistry {
public:
    // Registers (or returns the registration of) the class T under `fullName`.
    TypeInfo& Add(std::string fullName, std::type_index type);
    const TypeInfo* Find(std::string_view fullName) const;
    const TypeInfo* Find(std::type_index type) const;
    // Every registered class, by full name.
    std::vector<const TypeInfo*> All() const {
        std::vector<const TypeInfo*> all;
        for (const auto& [name, info] : byName_) {
            all.push_back(info.get());
        }
        return all;
    }
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // An enumeration's values with their names, for scene files that spell values out, in registration
    // order. Registering again replaces them. Two values of one name, or two names of one value, are a
    // mistake in the registration: std::invalid_argument.
    void AddEnum(std::type_index type, std::vector<EnumValue> values);
    const std::vector<EnumValue>* EnumValues(std::type_index type) const;
    // The name of an enumeration's value; null when it has none.
    const std::string* EnumName(std::type_index type, int64_t value) const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, std::vector<EnumValue>> enums_;
};

// The program's registry.
TypeRegistry& Types();

}  // namespace engine
