// What a registered field holds in a scene file, for the tools that describe the format to level authors
// (hideout --list-types, --schema). The loader never reads it: the field's reader is the only judge.
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>

namespace engine {

struct FieldShape {
    enum class Kind {
        Other,  // a form of its own (documented in docs/scene-format.md)
        Boolean,
        Integer,  // between `minimum` and `maximum`
        Number,
        String,
        Enumeration,  // a name registered for `type`, or its number
        Vector,       // `size` numbers
        Rotation,     // Euler angles in degrees
        Reference,    // an object id naming a thing of `type`: an object, a node or a component
        Prefab,       // a scene fragment's file under the data folder
        Record,       // an object with the fields registered for `type`
        List,         // an array of `element`
    };

    explicit FieldShape(Kind kind = Kind::Other, std::type_index type = typeid(void))
        : kind(kind), type(type) {}

    Kind kind;
    std::type_index type;
    std::int64_t minimum = 0;
    std::uint64_t maximum = 0;
    int size = 0;
    std::shared_ptr<const FieldShape> element;
};

}  // namespace engine
