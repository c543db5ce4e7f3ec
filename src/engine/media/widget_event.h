// What a widget does when it is used: bound calls, each naming an object, a component type on it and an
// operation of that type, called through the type registry with an optional fixed argument.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/ref.h"

namespace engine {

class Component;
class SceneObject;

// A bound call's fixed argument: nothing, or a bool, int, float or string.
struct CallArgument {
    std::any value;
};

// Besides the operations of registered component types, two built-in types serve every scene:
// "SceneObject" with SetActive(bool) on the target object itself, and "Application" with LoadScene(int)
// (an index of the build list, at the end of the frame), Quit(), OpenSettings() (the front end's settings
// screen) and SaveRecording() (the session's recording as a bug report, World::RequestRecordingSave), which
// need no target.
struct BoundCall {
    static constexpr const char* kSceneObjectType = "SceneObject";
    static constexpr const char* kApplicationType = "Application";

    Ref<SceneObject> target;
    std::string type;       // the component type's full name, e.g. "Shop.Counter"
    std::string operation;  // a registered operation of that type
    CallArgument argument;

    // Calls the operation on the target's first component of the type, with the fixed argument, or with
    // `eventValue` when there is none. A missing target, component or operation is one error line on
    // `source`'s log and the call is skipped.
    void Invoke(const Component& source, const std::any& eventValue) const;

    static bool IsBuiltInType(std::string_view type);
    static bool IsBuiltInOperation(std::string_view type, std::string_view operation);

private:
    template <class Skip>
    void InvokeOnObject(SceneObject& object, const std::any& value, const Skip& skip) const;
    template <class Skip>
    void InvokeOnApplication(const Component& source, const std::any& value, const Skip& skip) const;
};

// In scene files an event is an array of bound calls: {"target": id, "type": ..., "operation": ...,
// "argument": value}; the argument is optional and may force its type as {"float": 2}.
struct WidgetEvent {
    std::vector<BoundCall> calls;

    // Calls every bound call in order; widgets pass their new value (bool, int or float) or nothing.
    void Invoke(const Component& source, const std::any& eventValue = {}) const;
};

template <>
struct FieldCodec<CallArgument, void> {
    static void Read(const FieldReader& reader, CallArgument& out);
};
template <>
struct FieldCodec<BoundCall, void> {
    static void Read(const FieldReader& reader, BoundCall& out);
    static FieldShape Shape() { return FieldShape(FieldShape::Kind::Record, typeid(BoundCall)); }
};
template <>
struct FieldCodec<WidgetEvent, void> {
    static void Read(const FieldReader& reader, WidgetEvent& out);
    static FieldShape Shape() { return FieldShape::ListOf(FieldCodec<BoundCall, void>::Shape()); }
};

void RegisterWidgetEventTypes();

}  // namespace engine
