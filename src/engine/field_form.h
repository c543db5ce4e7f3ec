// How a field of type T looks in a scene file, for the tools that describe the format: its shape and its
// value written as JSON text (for defaults). Included by engine/registration.h, which fills each registered
// field's shape and writer from it. A value this cannot write is written as an empty text.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/layer_mask.h"
#include "engine/math.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

namespace engine {

// JSON text of the common forms, as the JSON library writes it compactly.
std::string JsonBoolean(bool value);
std::string JsonInteger(std::int64_t value);
std::string JsonUnsigned(std::uint64_t value);
// With the fewest digits that read back as the same value of its type: 0.1, not 0.10000000149011612; null
// when it is not finite.
std::string JsonReal(double value, bool single);
std::string JsonString(std::string_view text);
// The value's registered name, else its number.
std::string JsonEnum(std::type_index type, std::int64_t value);
// An array of the elements' texts; empty when one of them is.
std::string JsonArray(const std::vector<std::string>& elements);
// An object of the record's written fields, by name.
std::string JsonRecord(const TypeInfo& type, const void* record);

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
    static std::string Write(const T& value) {
        const TypeInfo* type = Types().Find(typeid(T));
        return kRecord && type ? JsonRecord(*type, &value) : std::string();
    }
};

template <>
struct FieldForm<bool> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Boolean); }
    static std::string Write(bool value) { return JsonBoolean(value); }
};
template <class T>
struct FieldForm<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static FieldShape Shape() {
        FieldShape shape(FieldShape::Kind::Integer);
        shape.minimum = std::numeric_limits<T>::min();
        shape.maximum = std::numeric_limits<T>::max();
        return shape;
    }
    static std::string Write(T value) {
        if constexpr (std::is_signed_v<T>) {
            return JsonInteger(value);
        } else {
            return JsonUnsigned(value);
        }
    }
};
template <class T>
struct FieldForm<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Number); }
    static std::string Write(T value) { return JsonReal(value, sizeof(T) == sizeof(float)); }
};
template <>
struct FieldForm<std::string> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::String); }
    static std::string Write(const std::string& value) { return JsonString(value); }
};
template <class T>
struct FieldForm<T, std::enable_if_t<std::is_enum_v<T>>> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Enumeration, typeid(T)); }
    static std::string Write(T value) { return JsonEnum(typeid(T), static_cast<std::int64_t>(value)); }
};
template <glm::length_t N>
struct FieldForm<glm::vec<N, float, glm::defaultp>> {
    static FieldShape Shape() {
        FieldShape shape(FieldShape::Kind::Vector);
        shape.size = N;
        return shape;
    }
    static std::string Write(const glm::vec<N, float, glm::defaultp>& value) {
        std::vector<std::string> numbers;
        for (glm::length_t i = 0; i < N; ++i) {
            numbers.push_back(JsonReal(value[i], true));
        }
        return JsonArray(numbers);
    }
};
template <>
struct FieldForm<glm::quat> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Rotation); }
    static std::string Write(const glm::quat& value) {
        return FieldForm<glm::vec3>::Write(QuatToEuler(value));
    }
};
template <class T>
struct FieldForm<std::vector<T>> {
    static FieldShape Shape() { return FieldShape::ListOf(FieldForm<T>::Shape()); }
    static std::string Write(const std::vector<T>& values) {
        std::vector<std::string> elements;
        for (const auto& value : values) {
            elements.push_back(FieldForm<T>::Write(value));
        }
        return JsonArray(elements);
    }
};
template <>
struct FieldForm<Prefab> {
    static FieldShape Shape() { return FieldShape::File("prefab"); }
    static std::string Write(const Prefab& value) { return value.empty() ? "null" : JsonString(value.path); }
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
    static std::string Write(const Ref<T>&) { return "null"; }
};
template <>
struct FieldForm<LayerMask> {
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::LayerMask); }
    static std::string Write(LayerMask value) { return JsonInteger(value.bits); }
};

}  // namespace engine
