/*
 * Answers the lookups behind reflection. The registry owns one record per full name and also
 * indexes it by C++ type; a record answers questions about its class by walking from itself up
 * through its bases. Links between classes are stored as C++ types and resolved through the global
 * registry on first use, then cached, while a lookup that fails is tried again on the next call.
 * Name searches start at the most derived class, so its entries hide those of its bases.
 */
#include "engine/type_registry.h"

#include "engine/component.h"

namespace engine {

TypeInfo::TypeInfo(std::string fullName, std::type_index type) : fullName_(std::move(fullName)), type_(type) {
    // Reads the member because the parameter has been moved from. In "Shop.Counter" the last dot
    // is at 4, which leaves "Counter".
    const size_t dot = fullName_.rfind('.');
    shortName_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

const TypeInfo* TypeInfo::base() const {
    if (!base_ && baseType_) {
        base_ = Types().Find(*baseType_);
    }
    return base_;
}

const TypeInfo* TypeInfo::MissingBase() const {
    for (const TypeInfo* info = this; info; info = info->base()) {
        // A null base() alone could also mean a class that declares no base; baseType_ tells the
        // two apart.
        if (info->baseType_ && !info->base()) {
            return info;
        }
    }
    return nullptr;
}

const std::vector<const TypeInfo*>& TypeInfo::required() const {
    // Growing adds null entries and keeps resolved ones, so only companions still missing are
    // looked up.
    required_.resize(requiredTypes_.size());
    for (size_t i = 0; i < required_.size(); ++i) {
        if (!required_[i]) {
            required_[i] = Types().Find(requiredTypes_[i]);
        }
    }
    return required_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* info = this; info; info = info->base()) {
        if (info == &other) {
            return true;
        }
    }
    return false;
}

// Searches in the same order as FindField, so this type's Cast gives the address that field's
// reader expects.
const TypeInfo* TypeInfo::FieldOwner(std::string_view name) const {
    for (const TypeInfo* info = this; info; info = info->base()) {
        for (const FieldInfo& field : info->fields_) {
            if (field.name == name) {
                return info;
            }
        }
    }
    return nullptr;
}

std::string TypeInfo::Check(Component& component) const {
    for (const TypeInfo* info = this; info; info = info->base()) {
        if (info->check_) {
            if (std::string fault = info->check_(component); !fault.empty()) {
                return fault;
            }
        }
    }
    return {};
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* info = this; info; info = info->base()) {
        for (const FieldInfo& field : info->fields_) {
            if (field.name == name) {
                return &field;
            }
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* info = this; info; info = info->base()) {
        for (const OperationInfo& operation : info->operations_) {
            if (operation.name == name) {
                return &operation;
            }
        }
    }
    return nullptr;
}

std::unique_ptr<Component> TypeInfo::Create() const {
    return factory_ ? factory_() : nullptr;
}

// A repeated name assigns into the existing record, so its address and the base pointers other
// classes cached stay valid, while its fields, operations and caches start empty.
TypeInfo& TypeRegistry::Add(std::string fullName, std::type_index type) {
    auto found = byName_.find(fullName);
    if (found == byName_.end()) {
        auto info = std::make_unique<TypeInfo>(fullName, type);
        found = byName_.emplace(std::move(fullName), std::move(info)).first;
    } else {
        // Registering again replaces the earlier registration, so registration functions can run twice.
        *found->second = TypeInfo(fullName, type);
    }
    byType_.insert_or_assign(type, found->second.get());
    return *found->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
    auto found = byName_.find(fullName);
    return found == byName_.end() ? nullptr : found->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const std::vector<std::string>* TypeRegistry::EnumNames(std::type_index type) const {
    auto found = enums_.find(type);
    return found == enums_.end() ? nullptr : &found->second;
}

TypeRegistry& Types() {
    static TypeRegistry registry;
    return registry;
}

}  // namespace engine
