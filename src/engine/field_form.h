// How a field of type T looks in a scene file, for the tools that describe the format: its shape and its
// value written as JSON (for defaults). Included by engine/registration.h, which fills each registered
// field's shape and writer from it. A value this cannot write is the JSON "discarded" value.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/layer_mask.h"
#include "engine/math.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

namespace engine {

// By default a value is a record read with its registered fields, when its reader is the record reader;
// a type with a reader of its own says its shape beside that reader (a static Shape()), or has a form of
// its own.
template <class T, class = void>
struct FieldForm {
    static constexpr bool kRecord = requires { FieldCodec<T, void>::kReadsRecord; };

    static FieldShape Shape() {
        if constexpr (requires { FieldCodec<T, void>::Shape(); }) {
            return FieldCodec<T, void>::Shape();
        }
        return kRecord ? FieldShape(FieldShape::Kind::Record, typeid(T)) : FieldShape();
    }
    static nlohmann::json Write(const T& value) {
        const TypeInfo* type = Types().Find(typeid(T));
        if (!kRecord || !type) {
            return nlohmann::json::value_t::discarded;
        }
        nlohmann::json record = nlohmann::json::object();
        for (const FieldInfo& field : type->fields()) {
            if (std::string text = field.write(&value); !text.empty()) {
                record[field.name] = nlohmann::json::parse(text);
            }
        }
        return record;
    }
};

template <>
struct FieldForm<bool> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Boolean); }
    static nlohmann::json Write(bool value) { return value; }
};
template <class T>
struct FieldForm<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static FieldShape Shape() {
        FieldShape shape(FieldShape::Kind::Integer);
        shape.minimum = std::numeric_limits<T>::min();
        shape.maximum = std::numeric_limits<T>::max();
        return shape;
    }
    static nlohmann::json Write(T value) { return value; }
};
// Written with the fewest digits that read back as the same value: 0.1, not 0.10000000149011612.
template <class T>
struct FieldForm<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Number); }
    static nlohmann::json Write(T value) {
        if (!std::isfinite(value)) {
            return nullptr;
        }
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, value);
        return nlohmann::json::parse(std::string(text, written.ptr));
    }
};
template <>
struct FieldForm<std::string> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::String); }
    static nlohmann::json Write(const std::string& value) { return value; }
};
template <class T>
struct FieldForm<T, std::enable_if_t<std::is_enum_v<T>>> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Enumeration, typeid(T)); }
    static nlohmann::json Write(T value) {
        const auto number = static_cast<int64_t>(value);
        const std::string* name = Types().EnumName(typeid(T), number);
        return name ? nlohmann::json(*name) : nlohmann::json(number);
    }
};
template <glm::length_t N>
struct FieldForm<glm::vec<N, float, glm::defaultp>> {
    static FieldShape Shape() {
        FieldShape shape(FieldShape::Kind::Vector);
        shape.size = N;
        return shape;
    }
    static nlohmann::json Write(const glm::vec<N, float, glm::defaultp>& value) {
        nlohmann::json numbers = nlohmann::json::array();
        for (glm::length_t i = 0; i < N; ++i) {
            numbers.push_back(FieldForm<float>::Write(value[i]));
        }
        return numbers;
    }
};
template <>
struct FieldForm<glm::quat> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Rotation); }
    static nlohmann::json Write(const glm::quat& value) {
        return FieldForm<glm::vec3>::Write(QuatToEuler(value));
    }
};
template <class T>
struct FieldForm<std::vector<T>> {
    static FieldShape Shape() { return FieldShape::ListOf(FieldForm<T>::Shape()); }
    static nlohmann::json Write(const std::vector<T>& values) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& value : values) {
            list.push_back(FieldForm<T>::Write(value));
            if (list.back().is_discarded()) {
                return nlohmann::json::value_t::discarded;
            }
        }
        return list;
    }
};
template <>
struct FieldForm<Prefab> {
    static FieldShape Shape() { return FieldShape::File("prefab"); }
    static nlohmann::json Write(const Prefab& value) {
        return value.empty() ? nlohmann::json(nullptr) : nlohmann::json(value.path);
    }
};
// A reference is written as null: what it names exists only once a scene is built. A reader of its own may
// say that it also takes a name (FieldShape::byName).
template <class T>
struct FieldForm<Ref<T>> {
    static FieldShape Shape() {
        if constexpr (requires { FieldCodec<Ref<T>, void>::Shape(); }) {
            return FieldCodec<Ref<T>, void>::Shape();
        }
        return FieldShape(FieldShape::Kind::Reference, typeid(T));
    }
    static nlohmann::json Write(const Ref<T>&) { return nullptr; }
};
template <>
struct FieldForm<LayerMask> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::LayerMask); }
    static nlohmann::json Write(LayerMask value) { return value.bits; }
};

}  // namespace engine
