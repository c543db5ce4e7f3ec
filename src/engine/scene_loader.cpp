#include "engine/scene_loader.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/file_guard.h"
#include "engine/prefab_cache.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

namespace {

const char* JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

void RequireKeys(LoadContext& context, const Json& object, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            LoadContext::PathScope scope(context, key);
            context.Fail("unknown key \"" + key + "\"");
        }
    }
}

template <class T>
void ReadOptional(LoadContext& context, const Json& object, const char* key, T& out) {
    if (auto found = object.find(key); found != object.end()) {
        LoadContext::PathScope scope(context, key);
        FieldCodec<T>::Read(FieldReader(*found, context), out);
    }
}

// The most derived registered class that `component` is, outside the registered chain of `type`: a base
// its registration did not name. Null when the chain knows all of them.
const TypeInfo* UnnamedBase(const TypeInfo& type, const Component& component) {
    const TypeInfo* best = nullptr;
    for (const TypeInfo* candidate : Types().All()) {
        if (candidate->Holds(component) && !type.IsA(*candidate) && (!best || candidate->IsA(*best))) {
            best = candidate;
        }
    }
    return best;
}

// A base class registered nowhere, or one the registration does not name, hides its fields: say so rather
// than blame the file alone.
std::string UnknownField(const std::string& key, const TypeInfo& type, const Component* component) {
    std::string message = "unknown field \"" + key + "\" of " + type.fullName();
    if (const TypeInfo* orphan = type.MissingBase()) {
        return message + " (the base class of " + orphan->fullName() + " is not registered)";
    }
    const TypeInfo* base = component ? UnnamedBase(type, *component) : nullptr;
    if (base && base->FieldOwner(key)) {
        const TypeInfo* top = &type;
        while (top->base()) {
            top = top->base();
        }
        message += " (it is a " + base->fullName() + ", which has that field, but the registration of " +
                   top->fullName() + " lacks .Base<...>() naming its base)";
    }
    return message;
}

}  // namespace

// Builds one file's objects; throws SceneError on the first fault.
class SceneLoader::Builder {
public:
    Builder(Scene& scene, LoadContext& context) : scene_(scene), context_(context) {}

    void Build(const Json& root, SceneBuild& build) {
        if (!root.is_object()) {
            context_.Fail("expected an object with an array \"objects\"");
        }
        RequireKeys(context_, root, {"name", "navigation", "objects"});
        std::string sceneName;  // the scene is named after its file; the entry is for readers of the file
        ReadOptional(context_, root, "name", sceneName);
        ReadNavigation(root, build.navigation);
        const auto objects = root.find("objects");
        if (objects == root.end() || !objects->is_array()) {
            context_.Fail("expected an array \"objects\"");
        }
        {
            LoadContext::PathScope scope(context_, "objects");
            for (size_t i = 0; i < objects->size(); ++i) {
                LoadContext::PathScope item(context_, std::to_string(i));
                build.objects.push_back(&ReadObject((*objects)[i]));
            }
            for (size_t i = 0; i < objects->size(); ++i) {
                LoadContext::PathScope item(context_, std::to_string(i));
                PlaceObject((*objects)[i], *build.objects[i]);
            }
        }
        ResolveReferences();
    }

private:
    // Reads the object under `key` of `parent`, when there is one, with `read`; the object may hold only
    // `keys`, and faults name its path.
    template <class Read>
    void ReadSection(const Json& parent, const char* key, std::initializer_list<std::string_view> keys,
                     Read read) {
        const auto found = parent.find(key);
        if (found == parent.end()) {
            return;
        }
        LoadContext::PathScope scope(context_, key);
        if (!found->is_object()) {
            context_.Fail("expected an object");
        }
        RequireKeys(context_, *found, keys);
        read(*found);
    }

    void ReadNavigation(const Json& root, NavBakeSettings& settings) {
        ReadSection(root, "navigation",
                    {"cellSize", "cellHeight", "agentRadius", "agentHeight", "agentMaxClimb", "agentMaxSlope",
                     "crowd"},
                    [&](const Json& found) {
                        ReadOptional(context_, found, "cellSize", settings.cellSize);
                        ReadOptional(context_, found, "cellHeight", settings.cellHeight);
                        ReadOptional(context_, found, "agentRadius", settings.agentRadius);
                        ReadOptional(context_, found, "agentHeight", settings.agentHeight);
                        ReadOptional(context_, found, "agentMaxClimb", settings.agentMaxClimb);
                        ReadOptional(context_, found, "agentMaxSlope", settings.agentMaxSlope);
                        if (settings.cellSize <= 0 || settings.cellHeight <= 0 || settings.agentHeight <= 0 ||
                            settings.agentRadius < 0) {
                            context_.Fail(
                                "cell sizes and agent height must be above 0, the agent radius not below 0");
                        }
                        ReadCrowd(found, settings.crowd);
                    });
    }

    void ReadCrowd(const Json& navigation, NavCrowdSettings& settings) {
        ReadSection(navigation, "crowd",
                    {"collisionQueryRange", "pathOptimizationRange", "optimizeVisibility", "optimizeTopology",
                     "obstacleAvoidance", "avoidanceDivisions", "avoidanceRings", "avoidanceDepth"},
                    [&](const Json& found) {
                        ReadOptional(context_, found, "collisionQueryRange", settings.collisionQueryRange);
                        ReadOptional(context_, found, "pathOptimizationRange",
                                     settings.pathOptimizationRange);
                        ReadOptional(context_, found, "optimizeVisibility", settings.optimizeVisibility);
                        ReadOptional(context_, found, "optimizeTopology", settings.optimizeTopology);
                        ReadOptional(context_, found, "obstacleAvoidance", settings.obstacleAvoidance);
                        ReadOptional(context_, found, "avoidanceDivisions", settings.avoidanceDivisions);
                        ReadOptional(context_, found, "avoidanceRings", settings.avoidanceRings);
                        ReadOptional(context_, found, "avoidanceDepth", settings.avoidanceDepth);
                        if (Status checked = CheckCrowdSettings(settings); !checked.ok()) {
                            context_.Fail(checked.message());
                        }
                    });
    }

    SceneObject& ReadObject(const Json& json) {
        if (!json.is_object()) {
            context_.Fail("expected an object");
        }
        RequireKeys(context_, json,
                    {"id", "name", "tag", "layer", "active", "navigationStatic", "position", "rotation",
                     "scale", "parent", "components"});
        std::string name = "GameObject";
        ReadOptional(context_, json, "name", name);
        SceneObject& object = scene_.Create(std::move(name));
        built_.push_back(&object);
        std::string id;
        ReadOptional(context_, json, "id", id);
        if (!id.empty() && !ids_.emplace(id, &object).second) {
            LoadContext::PathScope scope(context_, "id");
            context_.Fail("duplicate id \"" + id + "\"");
        }
        std::string tag = "Untagged";
        ReadOptional(context_, json, "tag", tag);
        object.SetTag(std::move(tag));
        int layer = 0;
        ReadOptional(context_, json, "layer", layer);
        if (layer < 0 || layer > 31) {
            LoadContext::PathScope scope(context_, "layer");
            context_.Fail("a layer is a number from 0 to 31");
        }
        object.SetLayer(layer);
        bool flag = true;
        ReadOptional(context_, json, "active", flag);
        object.active_ = flag;
        object.RefreshActiveInHierarchy();
        flag = false;
        ReadOptional(context_, json, "navigationStatic", flag);
        object.SetNavigationStatic(flag);
        ReadComponents(json, object);
        return object;
    }

    void ReadComponents(const Json& json, SceneObject& object) {
        const auto components = json.find("components");
        if (components == json.end()) {
            return;
        }
        LoadContext::PathScope scope(context_, "components");
        if (!components->is_array()) {
            context_.Fail("expected an array");
        }
        for (size_t i = 0; i < components->size(); ++i) {
            LoadContext::PathScope item(context_, std::to_string(i));
            ReadComponent((*components)[i], object);
        }
        for (size_t i = 0; i < object.components().size(); ++i) {
            AddCompanions(object, *object.components()[i]->type());
        }
    }

    void ReadComponent(const Json& json, SceneObject& object) {
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            context_.Fail("expected an object with a \"type\"");
        }
        const std::string typeName = json["type"].get<std::string>();
        const TypeInfo* type = Types().Find(typeName);
        if (!type) {
            LoadContext::PathScope scope(context_, "type");
            context_.Fail("unknown type \"" + typeName + "\"");
        }
        if (!type->isComponent()) {
            LoadContext::PathScope scope(context_, "type");
            context_.Fail("\"" + typeName + "\" is not a component type");
        }
        object.Attach(type->Create(), false);
        Component& component = *object.components().back();
        for (const auto& [key, value] : json.items()) {
            if (key == "type") {
                continue;
            }
            LoadContext::PathScope scope(context_, key);
            if (key == "enabled") {
                FieldCodec<bool>::Read(FieldReader(value, context_), component.enabled_);
                continue;
            }
            const TypeInfo* owner = type->FieldOwner(key);
            if (!owner) {
                context_.Fail(UnknownField(key, *type, &component));
            }
            owner->FindField(key)->read(owner->Cast(component), FieldReader(value, context_));
        }
        if (std::string fault = type->Check(component); !fault.empty()) {
            context_.Fail(fault);
        }
    }

    static bool HasComponentOf(const SceneObject& object, const TypeInfo& type) {
        return std::any_of(object.components().begin(), object.components().end(),
                           [&](const auto& component) {
                               const TypeInfo* own = component->type();
                               return own && own->IsA(type);
                           });
    }

    void AddCompanions(SceneObject& object, const TypeInfo& type) {
        for (const TypeInfo* companion : type.required()) {
            if (!companion) {
                context_.Fail("a companion component of " + type.fullName() + " is not registered");
            }
            if (!HasComponentOf(object, *companion)) {
                object.Attach(companion->Create(), false);
            }
        }
    }

    void PlaceObject(const Json& json, SceneObject& object) {
        if (const auto parent = json.find("parent"); parent != json.end() && !parent->is_null()) {
            LoadContext::PathScope scope(context_, "parent");
            if (!parent->is_string()) {
                context_.Fail("expected an object id");
            }
            SceneObject& parentObject = FindId(parent->get<std::string>());
            if (!object.node().SetParent(&parentObject.node(), false)) {
                context_.Fail("the parent chain comes back to this object");
            }
        }
        glm::vec3 position{0}, scale{1};
        glm::quat rotation{1, 0, 0, 0};
        ReadOptional(context_, json, "position", position);
        ReadOptional(context_, json, "rotation", rotation);
        ReadOptional(context_, json, "scale", scale);
        object.node().SetLocalPosition(position);
        object.node().SetLocalRotation(rotation);
        object.node().SetLocalScale(scale);
    }

    SceneObject& FindId(const std::string& id) {
        const auto found = ids_.find(id);
        if (found == ids_.end()) {
            context_.Fail("no object has the id \"" + id + "\"");
        }
        return *found->second;
    }

    // "id", "id:Type" or "id:Type[n]": the object, or the n-th of its components of that type.
    Component* NamedComponent(SceneObject& object, std::string_view typeText) {
        size_t index = 0;
        if (const size_t open = typeText.find('['); open != std::string_view::npos) {
            const std::string digits(typeText.substr(open + 1, typeText.size() - open - 2));
            if (typeText.back() != ']' || digits.empty() ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                context_.Fail("a component index is written [n]");
            }
            if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc{}) {
                context_.Fail("the component index " + digits + " is too large");
            }
            typeText = typeText.substr(0, open);
        }
        for (const auto& component : object.components()) {
            const TypeInfo* type = component->type();
            const bool matches = type && (type->fullName() == typeText || type->shortName() == typeText ||
                                          (Types().Find(typeText) && type->IsA(*Types().Find(typeText))));
            if (matches && index-- == 0) {
                return component.get();
            }
        }
        context_.Fail("the object has no such component \"" + std::string(typeText) + "\"");
    }

    void ResolveReferences() {
        for (const LoadContext::Reference& reference : context_.references()) {
            LoadContext::PathScope at(context_, reference.path);
            const size_t colon = reference.text.find(':');
            SceneObject& object = FindId(reference.text.substr(0, colon));
            Component* named =
                colon == std::string::npos
                    ? nullptr
                    : NamedComponent(object, std::string_view(reference.text).substr(colon + 1));
            if (std::string error = reference.binder(object, named); !error.empty()) {
                context_.Fail("\"" + reference.text + "\": " + error);
            }
        }
    }

public:
    std::vector<SceneObject*> built_;

private:
    Scene& scene_;
    LoadContext& context_;
    std::map<std::string, SceneObject*> ids_;
};

std::string LoadContext::path() const {
    std::string joined;
    for (const std::string& segment : path_) {
        joined += segment.starts_with('/') ? segment : "/" + segment;
    }
    return joined.empty() ? "/" : joined;
}

void ExpectType(const FieldReader& reader, bool matches, const char* expected) {
    if (!matches) {
        reader.Fail(std::string("expected ") + expected + ", found " + JsonTypeName(reader.value()));
    }
}

namespace {

// "0 to 3" for values that run on without a gap, else each of them: "0, 2, 5".
std::string DescribeValues(const std::vector<EnumValue>& values) {
    std::vector<int64_t> numbers;
    for (const EnumValue& value : values) {
        numbers.push_back(value.value);
    }
    std::sort(numbers.begin(), numbers.end());
    if (numbers.back() - numbers.front() == static_cast<int64_t>(numbers.size()) - 1) {
        return std::to_string(numbers.front()) + " to " + std::to_string(numbers.back());
    }
    std::string text;
    for (const int64_t number : numbers) {
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    }
    return text;
}

}  // namespace

int64_t ReadEnumValue(const FieldReader& reader, std::type_index type) {
    const std::vector<EnumValue>* values = Types().EnumValues(type);
    if (!values || values->empty()) {
        reader.Fail("this enumeration has no scene-file names");
    }
    const Json& json = reader.value();
    if (json.is_number_integer()) {
        const bool fits = !json.is_number_unsigned() || std::in_range<int64_t>(json.get<std::uint64_t>());
        const auto found = std::find_if(values->begin(), values->end(), [&](const EnumValue& value) {
            return fits && value.value == json.get<std::int64_t>();
        });
        if (found == values->end()) {
            reader.Fail(json.dump() + " is not a value of the enumeration (" + DescribeValues(*values) + ")");
        }
        return found->value;
    }
    ExpectType(reader, json.is_string(), "an enumeration name or number");
    const std::string name = json.get<std::string>();
    const auto found = std::find_if(values->begin(), values->end(),
                                    [&](const EnumValue& value) { return value.name == name; });
    if (found == values->end()) {
        reader.Fail("unknown value \"" + name + "\"");
    }
    return found->value;
}

const TypeInfo& RecordType(std::type_index type, const FieldReader& reader) {
    const TypeInfo* info = Types().Find(type);
    if (!info) {
        reader.Fail("this field has no scene-file form");
    }
    return *info;
}

void ReadRecord(const TypeInfo& type, void* target, const FieldReader& reader) {
    ExpectType(reader, reader.value().is_object(), "an object");
    for (const auto& [key, value] : reader.value().items()) {
        LoadContext::PathScope scope(reader.context(), key);
        const FieldInfo* field = type.FindField(key);
        if (!field || type.FieldOwner(key) != &type) {
            reader.Fail(UnknownField(key, type, nullptr));
        }
        field->read(target, FieldReader(value, reader.context()));
    }
}

void FieldCodec<Prefab>::Read(const FieldReader& r, Prefab& out) {
    if (r.value().is_null()) {
        out = {};
        return;
    }
    ExpectType(r, r.value().is_string(), "a prefab file name");
    const std::filesystem::path file = ReadDataPath(r);
    out.path = r.value().get<std::string>();
    if (!std::filesystem::is_regular_file(file)) {
        r.Fail("prefab \"" + out.path + "\" not found in " + r.context().dataFolder().string());
    }
}

Status SceneLoader::BuildText(Scene& scene, const std::string& text, const std::string& fileName,
                              SceneBuild& build) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return Status::Fail(fileName + ": not valid JSON");
    }
    return BuildParsed(scene, root, fileName, build);
}

Status SceneLoader::BuildParsed(Scene& scene, const Json& root, const std::string& fileName,
                                SceneBuild& build) {
    LoadContext context(scene.world(), scene.world().dataFolder());
    Builder builder(scene, context);
    try {
        builder.Build(root, build);
    } catch (const SceneError& error) {
        // Nothing of a rejected file woke, so its objects go without any callback.
        std::erase_if(scene.objects_, [&](const auto& object) {
            return std::find(builder.built_.begin(), builder.built_.end(), object.get()) !=
                   builder.built_.end();
        });
        scene.frameObjectsStale_ = true;
        build.objects.clear();
        return Status::Fail(fileName + ": " + error.path() + ": " + error.what());
    }
    return Status::Ok();
}

Status SceneLoader::Build(Scene& scene, const std::filesystem::path& file, SceneBuild& build) {
    Json root;
    if (Status read = ReadJsonFile(file, root); !read.ok()) {
        return read;
    }
    return BuildParsed(scene, root, file.string(), build);
}

void SceneLoader::Wake(const SceneBuild& build) {
    for (SceneObject* object : build.objects) {
        if (object->activeInHierarchy()) {
            object->WakeComponents();
        }
    }
}

Status SceneLoader::Instantiate(Scene& scene, const Prefab& prefab, SceneObject*& root,
                                const std::optional<Placement>& placement) {
    const std::filesystem::path file = scene.world().dataFolder() / prefab.path;
    Status status = Status::Ok();
    const Json* parsed = scene.world().prefabs().Find(file, status);
    if (!parsed) {
        return status;
    }
    SceneBuild build;
    if (Status built = BuildParsed(scene, *parsed, file.string(), build); !built.ok()) {
        return built;
    }
    const auto first = std::find_if(build.objects.begin(), build.objects.end(),
                                    [](SceneObject* object) { return object->node().parent() == nullptr; });
    root = first == build.objects.end() ? nullptr : *first;
    if (root && placement) {
        root->node().SetParent(placement->parent, false);
        root->node().SetPosition(placement->position);
        root->node().SetRotation(placement->rotation);
    }
    scene.MarkSpawned(build.objects);
    Wake(build);
    return root ? Status::Ok() : Status::Fail(prefab.path + ": the prefab has no objects");
}

}  // namespace engine
