#include <string>

#include "engine/engine_types.h"
#include "engine/file_guard.h"
#include "engine/media/media.h"
#include "engine/registration.h"

namespace engine {

namespace {

Json ReadJsonFile(const FieldReader& r, const std::string& name) {
    std::string text;
    if (Status read = ReadDataFile(ReadDataPath(r), text); !read.ok()) {
        r.Fail("cannot open \"" + name + "\" (" + read.message() + ")");
    }
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        r.Fail("\"" + name + "\" is not valid JSON");
    }
    return json;
}

// A controller in its own file is read with its own paths, so that a fault names the place in that file.
void ReadControllerFile(const FieldReader& r, AnimatorController& out) {
    const std::string name = r.value().get<std::string>();
    const Json json = ReadJsonFile(r, name);
    LoadContext own(r.context().world(), r.context().dataFolder());
    try {
        ReadRecord(RecordType(typeid(AnimatorController), r), &out, FieldReader(json, own));
    } catch (const SceneError& error) {
        r.Fail(name + ": " + error.path() + ": " + error.what());
    }
}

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
    r.Fail("unknown argument type \"" + kind + "\"");
}

}  // namespace

void FieldCodec<AudioClipPtr, void>::Read(const FieldReader& r, AudioClipPtr& out) {
    out = nullptr;
    if (r.value().is_null()) {
        return;
    }
    ExpectType(r, r.value().is_string(), "the name of a WAV file");
    if (Status status = AudioClip::Load(ReadDataPath(r), out); !status.ok()) {
        r.Fail(status.message());
    }
}

void FieldCodec<AnimatorController, void>::Read(const FieldReader& r, AnimatorController& out) {
    if (r.value().is_string()) {
        ReadControllerFile(r, out);
    } else {
        ReadRecord(RecordType(typeid(AnimatorController), r), &out, r);
    }
    if (Status status = out.Validate(); !status.ok()) {
        r.Fail(status.message());
    }
}

// A sprite's name is a picture file under the data folder (sprites/<name>.png, or the name itself when it has
// an extension), so it may not leave the folder either.
void FieldCodec<Sprite, void>::Read(const FieldReader& r, Sprite& out) {
    out = {};
    if (!r.value().is_null()) {
        FieldCodec<std::string>::Read(r, out.name);
    }
    if (std::string fault = out.name.empty() ? "" : DataPathFault(out.name); !fault.empty()) {
        r.Fail("\"" + out.name + "\" is " + fault);
    }
}

void FieldCodec<CallArgument, void>::Read(const FieldReader& r, CallArgument& out) {
    const Json& v = r.value();
    if (v.is_null()) {
        out.value.reset();
    } else if (v.is_boolean()) {
        out.value = v.get<bool>();
    } else if (v.is_number_integer()) {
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
    ReadRecord(RecordType(typeid(BoundCall), r), &out, r);
    if (out.type != BoundCall::kApplicationType &&
        (!r.value().contains("target") || r.value()["target"].is_null())) {
        r.Fail("a bound call needs a \"target\" object");
    }
    if (BoundCall::IsBuiltInType(out.type)) {
        if (!BoundCall::IsBuiltInOperation(out.type, out.operation)) {
            r.Fail(out.type + " has no operation \"" + out.operation + "\"");
        }
        return;
    }
    const TypeInfo* type = Types().Find(out.type);
    if (!type) {
        r.Fail("unknown type \"" + out.type + "\"");
    }
    if (!type->FindOperation(out.operation)) {
        r.Fail(out.type + " has no operation \"" + out.operation + "\"");
    }
}

void FieldCodec<WidgetEvent, void>::Read(const FieldReader& r, WidgetEvent& out) {
    FieldCodec<std::vector<BoundCall>>::Read(r, out.calls);
}

// Registers the media types; a friend of the classes whose scene fields are private.
struct MediaRegistration {
    static void Animations() {
        RegisterEnum<WrapMode>({"Default", "Once", "Loop", "PingPong", "ClampForever"});
        RegisterEnum<AnimationCullingType>({"AlwaysAnimate", "BasedOnRenderers"});
        Register<AnimationState>("AnimationState")
            .Field("name", &AnimationState::name)
            .Field("length", &AnimationState::length)
            .Field("wrapMode", &AnimationState::wrapMode)
            .Field("speed", &AnimationState::speed)
            .Field("layer", &AnimationState::layer);
        Register<Animation>("Animation")
            .Field("clips", &Animation::states_)
            .Field("clip", &Animation::clip)
            .Field("playAutomatically", &Animation::playAutomatically)
            .Field("cullingType", &Animation::cullingType);
    }

    static void Animators() {
        RegisterEnum<AnimatorParameterType>({"Float", "Int", "Bool", "Trigger"});
        RegisterEnum<AnimatorConditionMode>({"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"});
        Register<AnimatorControllerState>("AnimatorControllerState")
            .Field("name", &AnimatorControllerState::name)
            .Field("length", &AnimatorControllerState::length)
            .Field("loop", &AnimatorControllerState::loop)
            .Field("speed", &AnimatorControllerState::speed);
        Register<AnimatorControllerParameter>("AnimatorControllerParameter")
            .Field("name", &AnimatorControllerParameter::name)
            .Field("type", &AnimatorControllerParameter::type)
            .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
            .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
            .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
        Register<AnimatorCondition>("AnimatorCondition")
            .Field("parameter", &AnimatorCondition::parameter)
            .Field("mode", &AnimatorCondition::mode)
            .Field("threshold", &AnimatorCondition::threshold);
        Register<AnimatorTransition>("AnimatorTransition")
            .Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("duration", &AnimatorTransition::duration);
        Register<AnimatorController>("AnimatorController")
            .Field("defaultState", &AnimatorController::defaultState)
            .Field("states", &AnimatorController::states)
            .Field("parameters", &AnimatorController::parameters)
            .Field("transitions", &AnimatorController::transitions);
        Register<Animator>("Animator")
            .Field("controller", &Animator::controller_)
            .Field("speed", &Animator::speed);
    }

    static void Sound() {
        RegisterEnum<AudioRolloffMode>({"Logarithmic", "Linear"});
        Register<AudioSource>("AudioSource")
            .Field("clip", &AudioSource::clip)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("loop", &AudioSource::loop)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("spatialBlend", &AudioSource::spatialBlend)
            .Field("rolloffMode", &AudioSource::rolloffMode)
            .Field("minDistance", &AudioSource::minDistance)
            .Field("maxDistance", &AudioSource::maxDistance)
            .Operation("Play", &AudioSource::Play)
            .Operation("Stop", &AudioSource::Stop);
    }

    static void Renderers() {
        RegisterEnum<PrimitiveType>({"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"});
        Register<Bounds>("Bounds").Field("center", &Bounds::center).Field("extents", &Bounds::extents);
        Register<Material>("Material")
            .Field("name", &Material::name)
            .Field("color", &Material::color)
            .Field("texture", &Material::texture);
        Register<Renderer>("Renderer").Field("material", &Renderer::material);
        Register<MeshRenderer>("MeshRenderer").Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
        Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
            .Base<Renderer>()
            .Field("localBounds", &SkinnedMeshRenderer::localBounds);
        Register<ParticleSystemRenderer>("ParticleSystemRenderer").Base<Renderer>();
        Register<ParticleSystem>("ParticleSystem")
            .Field("duration", &ParticleSystem::duration)
            .Field("loop", &ParticleSystem::loop)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Operation("Play", &ParticleSystem::Play)
            .Operation("Stop", &ParticleSystem::Stop);
        Register<Camera>("Camera")
            .Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane);
        Register<RenderSettings>("RenderSettings")
            .Field("fog", &RenderSettings::fog)
            .Field("fogColor", &RenderSettings::fogColor)
            .Field("fogDensity", &RenderSettings::fogDensity);
    }

    static void Widgets() {
        Register<BoundCall>("BoundCall")
            .Field("target", &BoundCall::target)
            .Field("type", &BoundCall::type)
            .Field("operation", &BoundCall::operation)
            .Field("argument", &BoundCall::argument);
        Register<RectTransform>("RectTransform")
            .Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
        Register<Graphic>("Graphic")
            .Field("color", &Graphic::color)
            .Field("raycastTarget", &Graphic::raycastTarget);
        Register<Text>("Text").Base<Graphic>().Field("text", &Text::text).Field("fontSize", &Text::fontSize);
        Register<Image>("Image").Base<Graphic>().Field("sprite", &Image::sprite);
        Register<Selectable>("Selectable").Field("interactable", &Selectable::interactable);
        Register<Button>("Button")
            .Base<Selectable>()
            .Field("onClick", &Button::onClick)
            .Operation("Click", &Button::Click);
        Register<Toggle>("Toggle")
            .Base<Selectable>()
            .Field("isOn", &Toggle::isOn_)
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Operation("SetIsOn", &Toggle::SetIsOn);
        Register<Slider>("Slider")
            .Base<Selectable>()
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("value", &Slider::value_)
            .Field("onValueChanged", &Slider::onValueChanged)
            .Operation("SetValue", &Slider::SetValue);
        Register<Dropdown>("Dropdown")
            .Base<Selectable>()
            .Field("options", &Dropdown::options)
            .Field("value", &Dropdown::value_)
            .Field("onValueChanged", &Dropdown::onValueChanged)
            .Operation("SetValue", &Dropdown::SetValue);
    }
};

void RegisterMediaTypes() {
    MediaRegistration::Animations();
    MediaRegistration::Animators();
    MediaRegistration::Sound();
    MediaRegistration::Renderers();
    RegisterLightTypes();
    MediaRegistration::Widgets();
}

void ResetMediaStatics() {
    Screen::width = Screen::kDefaultWidth;
    Screen::height = Screen::kDefaultHeight;
    Cursor::visible = true;
    Cursor::locked = false;
    AudioClip::ClearCache();
}

}  // namespace engine
