// Registering classes with the type registry, and reading their fields from scene files. Included only by
// source files; public headers include type_registry.h. It declares the JSON library without bringing it in,
// so that a file registering its types compiles quickly.
#pragma once

#include <algorithm>
#include <any>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/field_form.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

using Json = nlohmann::json;

// A scene file fault; the loader turns it into one message naming the file and the JSON path.
class SceneError : public std::runtime_error {
public:
    SceneError(std::string path, const std::string& what)
        : std::runtime_error(what), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What one load knows while it reads fields: where in the file it is, and the references to resolve once
// every object is built.
class LoadContext {
public:
    // Resolves a reference once the objects exist; `named` is the component of an "id:Type[n]" reference.
    // Returns an empty string when it could bind the reference, else what is wrong.
    using Binder = std::function<std::string(SceneObject& object, Component* named)>;

    LoadContext(World& world, std::filesystem::path dataFolder)
        : world_(&world), dataFolder_(std::move(dataFolder)) {}

    World& world() const { return *world_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    [[noreturn]] void Fail(const std::string& what) const { throw SceneError(path(), what); }
    std::string path() const;

    // Keeps `segment` on the JSON path while it lives.
    class PathScope {
    public:
        PathScope(LoadContext& context, std::string segment) : context_(&context) {
            context_->path_.push_back(std::move(segment));
        }
        ~PathScope() { context_->path_.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        LoadContext* context_;
    };

    // Puts the path aside for `path` (a whole JSON path) while it lives: for values read where another part
    // of the file says, such as a prefab copy's overrides.
    class AtPath {
    public:
        AtPath(LoadContext& context, std::string path)
            : context_(&context), saved_(std::move(context.path_)) {
            context_->path_ = {std::move(path)};
        }
        ~AtPath() { context_->path_ = std::move(saved_); }
        AtPath(const AtPath&) = delete;
        AtPath& operator=(const AtPath&) = delete;

    private:
        LoadContext* context_;
        std::vector<std::string> saved_;
    };

    // The ids that references read meanwhile name: those of a prefab copy ("guard-7/" names its objects
    // "guard-7/<id>"), then those of the scopes around it. Empty: the file's own ids.
    class IdScope {
    public:
        IdScope(LoadContext& context, std::string scope) : context_(&context), saved_(context.scope_) {
            context_->scope_ = std::move(scope);
        }
        ~IdScope() { context_->scope_ = std::move(saved_); }
        IdScope(const IdScope&) = delete;
        IdScope& operator=(const IdScope&) = delete;

    private:
        LoadContext* context_;
        std::string saved_;
    };
    const std::string& scope() const { return scope_; }

    // The component whose fields are being read while it lives.
    class Reading {
    public:
        Reading(LoadContext& context, Component& component)
            : context_(&context), saved_(std::exchange(context.component_, &component)) {}
        ~Reading() { context_->component_ = saved_; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        LoadContext* context_;
        Component* saved_;
    };
    // Null outside a component (a record read on its own, an animator controller file).
    Component* component() const { return component_; }

    struct Reference {
        std::string text;
        std::string path;
        std::string scope;
        Binder binder;
    };
    void DeferReference(std::string reference, Binder binder) {
        references_.push_back({std::move(reference), path(), scope_, std::move(binder)});
    }
    const std::vector<Reference>& references() const { return references_; }

    // Checks run once every reference of the file is bound, in the order they were deferred; a non-empty
    // answer refuses the file at the path where the check was deferred.
    struct Check {
        std::string path;
        std::function<std::string()> check;
    };
    void DeferCheck(std::function<std::string()> check) { checks_.push_back({path(), std::move(check)}); }
    const std::vector<Check>& checks() const { return checks_; }

    // Layer names: "Default" (0) and "Ignore Raycast" (2), and those the file names, and inside a prefab's
    // copy those the prefab names too. A name already given to another layer, or a layer already named
    // otherwise, is refused.
    std::string NameLayer(const std::string& name, int layer);
    // The names given meanwhile are known only while it lives.
    class LayerScope {
    public:
        explicit LayerScope(LoadContext& context) : context_(&context), known_(context.layers_.size()) {}
        ~LayerScope() { context_->layers_.resize(known_); }
        LayerScope(const LayerScope&) = delete;
        LayerScope& operator=(const LayerScope&) = delete;

    private:
        LoadContext* context_;
        size_t known_;
    };
    std::optional<int> LayerNamed(std::string_view name) const;
    // The known names, for messages: "Default, Ignore Raycast, Floor".
    std::string LayerNames() const;

    // A picture the file names, for the tools: the load itself never reads it (the front end does).
    void NotePicture(std::string name) { pictures_.push_back({std::move(name), path()}); }
    std::vector<NamedPicture> TakePictures() { return std::move(pictures_); }

private:
    World* world_;
    std::filesystem::path dataFolder_;
    std::vector<std::string> path_;
    std::string scope_;
    Component* component_ = nullptr;
    std::vector<Reference> references_;
    std::vector<Check> checks_;
    std::vector<std::pair<std::string, int>> layers_{{"Default", 0}, {"Ignore Raycast", 2}};
    std::vector<NamedPicture> pictures_;
};

// A field's JSON value and the load it belongs to. The JSON library is only declared here: the readers of
// the common forms below are defined in a source file, and a module's reader of a form of its own includes
// <nlohmann/json.hpp> where it is defined.
class FieldReader {
public:
    FieldReader(const Json& value, LoadContext& context) : value_(value), context_(context) {}
    const Json& value() const { return value_; }
    LoadContext& context() const { return context_; }
    [[noreturn]] void Fail(const std::string& what) const { context_.Fail(what); }

    bool IsNull() const;
    // The number of elements of an array; refuses any other value.
    size_t ArraySize() const;
    // The i-th element of the array.
    FieldReader Element(size_t i) const;

private:
    const Json& value_;
    LoadContext& context_;
};

void ReadRecord(const TypeInfo& type, void* target, const FieldReader& reader);
const TypeInfo& RecordType(std::type_index type, const FieldReader& reader);
void ExpectType(const FieldReader& reader, bool matches, const char* expected);
// A value of the enumeration, read from one of its registered names or values.
int64_t ReadEnumValue(const FieldReader& reader, std::type_index type);
// The common forms, each refusing what its type cannot hold rather than wrapping or rounding it away.
bool ReadBoolean(const FieldReader& reader);
std::int64_t ReadSigned(const FieldReader& reader, std::int64_t minimum, std::int64_t maximum);
std::uint64_t ReadUnsigned(const FieldReader& reader, std::uint64_t maximum);
double ReadReal(const FieldReader& reader, bool single);
std::string ReadText(const FieldReader& reader);
// `count` numbers into `out`.
void ReadNumbers(const FieldReader& reader, float* out, int count);
// A reference's text; nothing for null.
std::optional<std::string> ReadReferenceText(const FieldReader& reader);

// How a value of type T is read from JSON: by default a record registered with its fields. Modules
// specialise it for their own asset types.
template <class T, class = void>
struct FieldCodec {
    static constexpr bool kReadsRecord = true;  // so that FieldForm describes T as a record
    static void Read(const FieldReader& r, T& out) { ReadRecord(RecordType(typeid(T), r), &out, r); }
};

template <>
struct FieldCodec<bool> {
    static void Read(const FieldReader& r, bool& out) { out = ReadBoolean(r); }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const FieldReader& r, T& out) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<T>(ReadSigned(r, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else {
            out = static_cast<T>(ReadUnsigned(r, std::numeric_limits<T>::max()));
        }
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const FieldReader& r, T& out) {
        out = static_cast<T>(ReadReal(r, sizeof(T) == sizeof(float)));
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const FieldReader& r, std::string& out) { out = ReadText(r); }
};
// Enumerations: a value name registered with RegisterEnum, or the number of one.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const FieldReader& r, T& out) { out = static_cast<T>(ReadEnumValue(r, typeid(T))); }
};
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Read(const FieldReader& r, glm::vec<N, float, glm::defaultp>& out) {
        float numbers[N];
        ReadNumbers(r, numbers, N);
        for (glm::length_t i = 0; i < N; ++i) {
            out[i] = numbers[i];
        }
    }
};
// Rotations: Euler angles in degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static void Read(const FieldReader& r, glm::quat& out) {
        glm::vec3 euler;
        FieldCodec<glm::vec3>::Read(r, euler);
        out = EulerToQuat(euler);
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const FieldReader& r, std::vector<T>& out) {
        out.assign(r.ArraySize(), T{});  // sized once, so deferred references into it stay valid
        for (size_t i = 0; i < out.size(); ++i) {
            LoadContext::PathScope scope(r.context(), std::to_string(i));
            FieldCodec<T>::Read(r.Element(i), out[i]);
        }
    }
};
// A packed bool array cannot hand out element references, so each flag is read into a bool of its own.
template <>
struct FieldCodec<std::vector<bool>> {
    static void Read(const FieldReader& r, std::vector<bool>& out) {
        out.assign(r.ArraySize(), false);
        for (size_t i = 0; i < out.size(); ++i) {
            LoadContext::PathScope scope(r.context(), std::to_string(i));
            out[i] = ReadBoolean(r.Element(i));
        }
    }
};
template <>
struct FieldCodec<Prefab> {
    static void Read(const FieldReader& r, Prefab& out);
};

// Binds a Ref<T> to what an object id names: the object, its node, or its first component of type T.
template <class T>
std::string BindReference(Ref<T>& out, SceneObject& object, Component* named) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        out = &object;
    } else if constexpr (std::is_same_v<T, Node>) {
        out = &object.node();
    } else {
        T* target = named ? dynamic_cast<T*>(named) : object.GetComponent<T>();
        if (!target) {
            return "the object has no component of the field's type";
        }
        out = target;
    }
    return {};
}

// References: null, or "id", or "id:Type" / "id:Type[n]" for the n-th component of that type on the object.
template <class T>
void ReadReference(const FieldReader& r, Ref<T>& out) {
    out = nullptr;
    std::optional<std::string> text = ReadReferenceText(r);
    if (!text) {
        return;
    }
    Ref<T>* target = &out;
    r.context().DeferReference(std::move(*text), [target](SceneObject& object, Component* named) {
        return BindReference(*target, object, named);
    });
}
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const FieldReader& r, Ref<T>& out) { ReadReference(r, out); }
};

// Layer masks: a number of layer bits, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static void Read(const FieldReader& r, LayerMask& out);
};

// The argument an operation taking an Arg gets from a message or a UI binding; null when it has none of
// that type. A missing argument reads as Arg's default value.
template <class Arg>
const Arg* AnyArgument(const std::any& argument) {
    static const Arg kDefault{};
    if (!argument.has_value()) {
        return &kDefault;
    }
    return std::any_cast<Arg>(&argument);
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {
        if constexpr (std::is_base_of_v<Component, T>) {
            info_.cast_ = [](Component& component) -> void* { return static_cast<T*>(&component); };
            info_.holds_ = [](const Component& component) { return dynamic_cast<const T*>(&component); };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info_.factory_ = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
            }
            if constexpr (HasRequiredComponents<T>) {
                AddRequired(static_cast<typename T::RequiredComponents*>(nullptr));
            }
        } else if constexpr (std::is_default_constructible_v<T>) {
            info_.recordFactory_ = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        }
    }

    // T derives from B; B's fields and operations apply to T. B may register before or after T.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseType_ = std::type_index(typeid(B));
        return *this;
    }

    // A scene-file field; `description` says in one line what it means, for the listings and the reference
    // that the tools make from the registry.
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member, std::string description = {}) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields_.push_back({std::move(name), std::move(description),
                                 [member](void* target, const FieldReader& reader) {
                                     FieldCodec<F>::Read(reader, static_cast<T*>(target)->*member);
                                 },
                                 FieldForm<F>::Shape(),
                                 [member](const void* target) {
                                     return FieldForm<F>::Write(static_cast<const T*>(target)->*member);
                                 }});
        return *this;
    }

    // A check of fields that only together can be wrong (a node name and the model it must be in): the
    // loader calls it once a scene file has set the component's fields, and refuses the file at the
    // component with what it returns, unless that is empty.
    TypeBuilder& Check(std::string (T::*check)() const) {
        info_.check_ = [check](Component& component) { return (static_cast<T&>(component).*check)(); };
        return *this;
    }

    template <class R, class C, class... A>
    TypeBuilder& Operation(std::string name, R (C::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations callable by name take at most one argument");
        return AddOperation<std::decay_t<A>...>(
            std::move(name), [method](T& self, const auto&... args) { (self.*method)(args...); });
    }
    template <class R, class C, class... A>
    TypeBuilder& Operation(std::string name, R (C::*method)(A...) const) {
        static_assert(sizeof...(A) <= 1, "operations callable by name take at most one argument");
        return AddOperation<std::decay_t<A>...>(
            std::move(name), [method](T& self, const auto&... args) { (self.*method)(args...); });
    }

private:
    template <class... Companions>
    void AddRequired(std::tuple<Companions...>*) {
        (info_.requiredTypes_.push_back(std::type_index(typeid(Companions))), ...);
    }

    template <class Call>
    TypeBuilder& AddOperation(std::string name, Call call) {
        info_.operations_.push_back({std::move(name), [call](Component& component, const std::any&) {
                                         call(static_cast<T&>(component));
                                     }});
        return *this;
    }
    template <class Arg, class Call>
    TypeBuilder& AddOperation(std::string name, Call call) {
        std::string operationName = name;
        info_.operations_.push_back(
            {std::move(name), [call, operationName](Component& component, const std::any& argument) {
                 if (const Arg* value = AnyArgument<Arg>(argument)) {
                     call(static_cast<T&>(component), *value);
                 } else {
                     component.log().Error("Operation " + operationName +
                                           " was called with an argument of the wrong type");
                 }
             }});
        return *this;
    }

    TypeInfo& info_;
};

// Registers the class T under its full name ("Shop.Counter"). Components get a factory when they can
// be constructed; other classes are records read field by field.
template <class T>
TypeBuilder<T> Register(std::string fullName) {
    return TypeBuilder<T>(Types().Add(std::move(fullName), typeid(T)));
}

// One value of the enumeration E with its scene-file name: RegisterEnum<Mode>({{Mode::Once, "Once"}, ...}).
template <class E>
struct EnumName {
    E value;
    const char* name;
};

// Registers the names of E's values; each name says its value, so the order of the list is only the order
// listings show.
template <class E>
void RegisterEnum(std::initializer_list<EnumName<E>> names) {
    std::vector<EnumValue> values;
    for (const EnumName<E>& entry : names) {
        values.push_back({static_cast<int64_t>(entry.value), entry.name});
    }
    Types().AddEnum(typeid(E), std::move(values));
}

}  // namespace engine
