// What a registered field holds in a scene file, for the tools that describe the format to level authors
// (hideout --list-types, --schema). The loader never reads it: the field's reader is the only judge.
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>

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
        LayerMask,    // a number of layer bits, or a list of layer names
        Reference,    // an object id naming a thing of `type`: an object, a node or a component; also an
                      // object {`byName`: name} when `byName` is not empty
        File,         // a file under the data folder, holding what `file` names ("prefab", "WAV sound")
        Record,       // an object with the fields registered for `type`
        List,         // an array of `element`
    };

    explicit FieldShape(Kind kind = Kind::Other, std::type_index type = typeid(void))
        : kind(kind), type(type) {}

    static FieldShape File(const char* holding) {
        FieldShape shape(Kind::File);
        shape.file = holding;
        return shape;
    }
    static FieldShape ListOf(FieldShape element) {
        FieldShape shape(Kind::List);
        shape.element = std::make_shared<FieldShape>(std::move(element));
        return shape;
    }

    Kind kind;
    std::type_index type;
    std::int64_t minimum = 0;
    std::uint64_t maximum = 0;
    int size = 0;
    const char* file = "";
    const char* byName = "";
    std::shared_ptr<const FieldShape> element;
};

}  // namespace engine
