/*
 * Reads the calls a scene binds to a widget and carries them out when the widget is used. While
 * loading, the codecs turn JSON into bound calls and refuse unknown types and operations, going by
 * the fields that RegisterWidgetEventTypes registers. In play, an event runs its calls in order,
 * and each goes by its type name to the application, the target object or a component on it. Names
 * are looked up again at each call, and a call that cannot be made is logged on the source and
 * skipped.
 */
#include "engine/media/widget_event.h"

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/log.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

namespace {

// The first match in component order wins, so of two components of the type the later one is not
// called. Components whose type() is null are passed over.
Component* FirstOfType(const SceneObject& object, const TypeInfo& type) {
    for (const auto& component : object.components()) {
        const TypeInfo* own = component->type();
        if (own && own->IsA(type)) {
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace

void BoundCall::Invoke(const Component& source, const std::any& eventValue) const {
    const auto skip = [&](const std::string& why) {
        source.log().Error(FaultLine(source, "cannot call " + type + "." + operation + ": " + why));
    };
    // A fixed argument outranks the event's value: a toggle that reports true still passes false
    // when the scene fixed false. With neither, the operation receives an empty value.
    const std::any& value = argument.value.has_value() ? argument.value : eventValue;
    // Handled before the target is looked at, because application calls need none.
    if (type == kApplicationType) {
        InvokeOnApplication(source, value, skip);
        return;
    }
    SceneObject* object = target.get();
    if (!object) {
        skip("its target object is missing");
        return;
    }
    if (type == kSceneObjectType) {
        InvokeOnObject(*object, value, skip);
        return;
    }
    const TypeInfo* info = Types().Find(type);
    // An unknown type and an unknown operation end in the same message. Past this check `info` is
    // known not to be null, which the component search below relies on.
    const OperationInfo* found = info ? info->FindOperation(operation) : nullptr;
    if (!found) {
        skip("no such registered operation");
        return;
    }
    Component* component = FirstOfType(*object, *info);
    if (!component) {
        skip("'" + object->name() + "' has no such component");
        return;
    }
    found->call(*component, value);
}

bool BoundCall::IsBuiltInType(std::string_view type) {
    return type == kSceneObjectType || type == kApplicationType;
}

// The codec accepts built-in operations by this list, while InvokeOnObject and InvokeOnApplication
// compare the names themselves. A new operation has to be added in both places, or it is refused
// at load or skipped when called.
bool BoundCall::IsBuiltInOperation(std::string_view type, std::string_view operation) {
    return (type == kSceneObjectType && operation == "SetActive") ||
           (type == kApplicationType &&
            (operation == "LoadScene" || operation == "Quit" || operation == "OpenSettings" ||
             operation == "SaveRecording"));
}

template <class Skip>
void BoundCall::InvokeOnObject(SceneObject& object, const std::any& value, const Skip& skip) const {
    // The pointer form of any_cast gives null for another type or an empty value instead of
    // throwing. The type must match exactly: an int 1 does not count as true.
    const bool* active = std::any_cast<bool>(&value);
    if (operation != "SetActive") {
        skip("no such operation");
    } else if (!active) {
        skip("it needs true or false");
    } else {
        object.SetActive(*active);
    }
}

template <class Skip>
void BoundCall::InvokeOnApplication(const Component& source, const std::any& value, const Skip& skip) const {
    World& world = source.world();
    if (operation == "Quit") {
        world.RequestQuit();
    } else if (operation == "OpenSettings") {
        world.settingsRequested()();
    } else if (operation == "SaveRecording") {
        world.RequestRecordingSave();
    } else if (operation != "LoadScene") {
        skip("no such operation");
    } else if (const int* index = std::any_cast<int>(&value);
               // A scene run from its file has not needed the build list yet.
               (world.buildList().empty() && !world.LoadBuildList().ok()) || !index || *index < 0 ||
               *index >= static_cast<int>(world.buildList().size())) {
        // The condition above first fills an empty build list, then tests the argument's type and
        // range. With three scenes, 0 to 2 are loaded, while 3, -1 or a float ends here, as does a
        // build list that cannot be loaded.
        skip("it needs the index of a scene in the build list");
    } else {
        world.RequestSceneLoad(*index);
    }
}

void WidgetEvent::Invoke(const Component& source, const std::any& eventValue) const {
    // A call that is skipped does not keep the later ones from running.
    for (const BoundCall& call : calls) {
        call.Invoke(source, eventValue);
    }
}

namespace {

// {"bool": true}, {"int": 2}, {"float": 2}, {"string": "A"}: an argument whose type the value cannot show.
std::any ForcedArgument(const FieldReader& r) {
    const Json& v = r.value();
    if (v.size() != 1) {
        r.Fail("expected one of \"bool\", \"int\", \"float\" or \"string\" with its value");
    }
    const std::string& kind = v.begin().key();
    LoadContext::PathScope scope(r.context(), kind);
    const FieldReader value(v.begin().value(), r.context());
    if (kind == "bool") {
        bool flag = false;
        FieldCodec<bool>::Read(value, flag);
        return flag;
    }
    if (kind == "int") {
        int number = 0;
        FieldCodec<int>::Read(value, number);
        return number;
    }
    if (kind == "float") {
        float number = 0;
        FieldCodec<float>::Read(value, number);
        return number;
    }
    if (kind == "string") {
        std::string text;
        FieldCodec<std::string>::Read(value, text);
        return text;
    }
    // Nothing is returned after this, so the function counts on Fail not coming back.
    r.Fail("unknown argument type \"" + kind + "\"");
}

}  // namespace

void FieldCodec<CallArgument, void>::Read(const FieldReader& r, CallArgument& out) {
    const Json& v = r.value();
    // Null leaves the argument empty, the same as leaving it out: Invoke then passes the event's
    // value.
    if (v.is_null()) {
        out.value.reset();
    } else if (v.is_boolean()) {
        // Integers must be tested before numbers in general, since is_number is true for both. So
        // 2 becomes an int and 2.0 a float; a float written as 2 needs the {"float": 2} form.
        out.value = v.get<bool>();
    } else if (v.is_number_integer()) {
        // emplace puts a fresh int into the argument and returns a reference to it, which the
        // codec fills in place.
        FieldCodec<int>::Read(r, out.value.emplace<int>());
    } else if (v.is_number()) {
        FieldCodec<float>::Read(r, out.value.emplace<float>());
    } else if (v.is_string()) {
        out.value = v.get<std::string>();
    } else {
        ExpectType(r, v.is_object(), "a bool, number, string or {\"float\": value}");
        out.value = ForcedArgument(r);
    }
}

void FieldCodec<BoundCall, void>::Read(const FieldReader& r, BoundCall& out) {
    // Fills all the fields first; the checks below need the type and operation together.
    ReadRecord(RecordType(typeid(BoundCall), r), &out, r);
    // This asks whether the scene names a target at all. One that is gone by the time of the call
    // is reported by Invoke.
    if (out.type != BoundCall::kApplicationType &&
        (!r.value().contains("target") || r.value()["target"].is_null())) {
        r.Fail("a bound call needs a \"target\" object");
    }
    // Built-in types are matched by name and return here, before the registry is asked for them.
    if (BoundCall::IsBuiltInType(out.type)) {
        if (!BoundCall::IsBuiltInOperation(out.type, out.operation)) {
            r.Fail(out.type + " has no operation \"" + out.operation + "\"");
        }
        return;
    }
    // Component types must therefore be registered before a scene that binds calls to them is
    // read.
    const TypeInfo* type = Types().Find(out.type);
    if (!type) {
        r.Fail("unknown type \"" + out.type + "\"");
    }
    if (!type->FindOperation(out.operation)) {
        r.Fail(out.type + " has no operation \"" + out.operation + "\"");
    }
}

void FieldCodec<WidgetEvent, void>::Read(const FieldReader& r, WidgetEvent& out) {
    // An event has no record of its own in the file: its JSON is the bare array of calls.
    FieldCodec<std::vector<BoundCall>>::Read(r, out.calls);
}

void RegisterWidgetEventTypes() {
    Register<BoundCall>("BoundCall")
        .Field("target", &BoundCall::target)
        .Field("type", &BoundCall::type)
        .Field("operation", &BoundCall::operation)
        .Field("argument", &BoundCall::argument);
}

}  // namespace engine
