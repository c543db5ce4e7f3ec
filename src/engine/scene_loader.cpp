/*
 * Builds scene objects from parsed JSON, both for whole scene files and for prefabs instantiated
 * while the game runs. The work goes in passes: objects, components and nested prefab copies are
 * read first, then parents and placements are applied, then references are bound and deferred
 * checks run, so an entry may refer to an object listed further down. A fault throws SceneError
 * with the JSON path kept in the shared LoadContext; BuildParsed catches it, removes the objects
 * built so far and returns a failed Status. Waking is a separate step: Build, BuildText and
 * BuildParsed leave it to a later call of Wake, while Instantiate makes that call itself.
 */
#include "engine/scene_loader.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/file_guard.h"
#include "engine/prefab_cache.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

namespace {

// Supplies the "found ..." half of ExpectType's message. Signed and unsigned integers are separate
// kinds to the JSON library but read the same to the author of a file, so they share a text.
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

// Rejects misspelt keys, which ReadOptional would otherwise pass over in silence, leaving the
// default in place. The key is pushed on the path before failing, so the message points at the key
// itself and not at the object around it.
void RequireKeys(LoadContext& context, const Json& object, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            LoadContext::PathScope scope(context, key);
            context.Fail("unknown key \"" + key + "\"");
        }
    }
}

// Leaves `out` untouched when the key is absent, so callers put the default in `out` first. A key
// that is present but null still goes to the codec, which decides whether null is a value.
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
    // Keeps the deepest match whatever order the types are listed in: a later candidate replaces
    // `best` only when it derives from it. If the component is both an A and a B, with B derived
    // from A, B wins whether it comes before or after A.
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
    // Used for components and for plain records alike; a record passes a null `component`, which
    // skips the search for a base class its registration left out.
    std::string message = "unknown field \"" + key + "\" of " + type.fullName();
    if (const TypeInfo* orphan = type.MissingBase()) {
        return message + " (the base class of " + orphan->fullName() + " is not registered)";
    }
    const TypeInfo* base = component ? UnnamedBase(type, *component) : nullptr;
    // The hint is given only when that base really has the field; otherwise the key is simply
    // unknown and the short message stands.
    if (base && base->FieldOwner(key)) {
        // The missing link is at the root of the registered chain, so the walk goes up to the type
        // that names no base: that is the registration to be completed.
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

// Builds one file's objects, with the copies of prefabs it places; throws SceneError on the first fault.
class SceneLoader::Builder {
public:
    // An instantiated prefab starts the chain of prefabs under expansion, so a copy of itself
    // further down is found as a cycle. A scene file passes an empty path and starts with an empty
    // chain.
    Builder(Scene& scene, LoadContext& context, std::string prefabPath) : scene_(scene), context_(context) {
        if (!prefabPath.empty()) {
            expanding_.push_back(std::move(prefabPath));
        }
    }

    // The order of the passes matters. Reading fills ids_, placed_ and the context's references
    // and checks; placing needs every id known; the checks come last so that they see parents,
    // placements and bound references. `root` must outlive the call, since the later passes read
    // through pointers into it.
    void Build(const Json& root, SceneBuild& build) {
        const Json& objects = ReadRoot(root, build.navigation);
        {
            LoadContext::PathScope scope(context_, "objects");
            ReadObjects(objects, nullptr);
        }
        for (const Placed& placed : placed_) {
            PlaceObject(placed);
        }
        ResolveReferences();
        RunChecks();
        build.objects = built_;
    }

    // Outside the private part because BuildParsed reads it after a throw, to know which objects
    // to remove from the scene.
    std::vector<SceneObject*> built_;

private:
    // A value a prefab copy gives one of its objects or components instead of the prefab's: `target` is
    // "id" or "id:Type[n]" within the copy.
    struct Override {
        // Relative to the copy that holds the override: ReadCopy strips the copy's id when it
        // hands an override inward, so "door/handle" becomes "handle" inside the copy "door".
        std::string target;
        const Json* value;
        std::string path;
        // Shared by every handed-on version of the same override, so a match deep inside nested
        // copies also counts for the copy that wrote it.
        bool* used;
    };
    // A copy of a prefab placed by the file: its objects' ids are `scope` + their own; its placement applies
    // to the prefab's objects without a parent, and further out when the copy has no parent either.
    struct Copy {
        std::string scope;
        std::string path;
        // The scope of the file that placed the copy. The copy's `parent` is an id of that file,
        // so it is looked up from here and not from `scope`.
        std::string outerScope;
        const Json* parent = nullptr;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        // Null for a copy placed by the file being built itself; following it leads from the
        // innermost copy outwards.
        const Copy* outer = nullptr;
        std::vector<Override> overrides;  // the copy's own, then those of the copies around it
    };
    // An object read, and what the second pass needs to place it.
    struct Placed {
        // Points into the parsed document, the file's own or a cached prefab's, so that document
        // has to stay in place until the placing pass is over.
        const Json* json;
        SceneObject* object;
        std::string path;
        std::string scope;
        const Copy* copy;
        std::vector<const Override*> overrides;
    };

    // Counts objects across all nested copies. With ten copies at each level, six levels of
    // nesting around a one-object prefab give exactly 1,000,000, which still passes; the next
    // object fails.
    static constexpr size_t kMaxObjects = 1'000'000;  // copies of copies multiply

    // The file's own keys; its objects array.
    const Json& ReadRoot(const Json& root, NavBakeSettings& navigation) {
        if (!root.is_object()) {
            context_.Fail("expected an object with an array \"objects\"");
        }
        // Prefab files come through here as well as scene files, so both accept the same top-level
        // keys.
        RequireKeys(context_, root, {"name", "navigation", "layers", "objects"});
        std::string sceneName;  // the scene is named after its file; the entry is for readers of the file
        ReadOptional(context_, root, "name", sceneName);
        ReadNavigation(root, navigation);
        // Has to come before the objects are read: their "layer" keys and layer masks may use
        // these names, and a name is looked up at the moment it is read.
        ReadLayers(root);
        const auto objects = root.find("objects");
        if (objects == root.end() || !objects->is_array()) {
            context_.Fail("expected an array \"objects\"");
        }
        return *objects;
    }

    void ReadObjects(const Json& objects, const Copy* copy) {
        for (size_t i = 0; i < objects.size(); ++i) {
            // The index becomes a path segment, so a fault in the fourth entry is reported under
            // "/objects/3".
            LoadContext::PathScope item(context_, std::to_string(i));
            const Json& entry = objects[i];
            // The presence of "prefab" alone decides how an entry is read. The two kinds accept
            // different keys: a copy has no "scale" or "components", for example, and an object
            // has no "overrides".
            if (entry.is_object() && entry.contains("prefab")) {
                ReadCopy(entry, copy);
            } else {
                ReadObject(entry, copy);
            }
        }
    }

    void ReadLayers(const Json& root) {
        // The empty key list lets any key through, since here the keys are the layer names
        // themselves.
        ReadSection(root, "layers", {}, [&](const Json& layers) {
            for (const auto& [name, value] : layers.items()) {
                LoadContext::PathScope scope(context_, name);
                int layer = 0;
                FieldCodec<int>::Read(FieldReader(value, context_), layer);
                if (layer < 0 || layer > 31) {
                    context_.Fail("a layer is a number from 0 to 31");
                }
                if (std::string fault = context_.NameLayer(name, layer); !fault.empty()) {
                    context_.Fail(fault);
                }
            }
        });
    }

    // Reads the object under `key` of `parent`, when there is one, with `read`; the object may hold only
    // `keys` (any when there are none), and faults name its path.
    template <class Read>
    void ReadSection(const Json& parent, const char* key, std::initializer_list<std::string_view> keys,
                     Read read) {
        // An absent section is not a fault: `read` is not called and the settings keep the values
        // they came with. A section that is present must be an object, so null is refused.
        const auto found = parent.find(key);
        if (found == parent.end()) {
            return;
        }
        LoadContext::PathScope scope(context_, key);
        if (!found->is_object()) {
            context_.Fail("expected an object");
        }
        if (keys.size() > 0) {
            RequireKeys(context_, *found, keys);
        }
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
                        // Checked after all keys are read, so the test covers the final mix of
                        // values from the file and values the settings already had. Zero is
                        // allowed for the agent radius only, as the other three are sizes that
                        // cannot be empty.
                        if (settings.cellSize <= 0 || settings.cellHeight <= 0 || settings.agentHeight <= 0 ||
                            settings.agentRadius < 0) {
                            context_.Fail(
                                "cell sizes and agent height must be above 0, the agent radius not below 0");
                        }
                        // The crowd section sits inside "navigation", so it is reached only when
                        // that section exists.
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
                        // Tests the settings as a whole once the section is read, and reports the
                        // fault at the path of the "crowd" section.
                        if (Status checked = CheckCrowdSettings(settings); !checked.ok()) {
                            context_.Fail(checked.message());
                        }
                    });
    }

    // The object's key, and then what an override of the object gives it instead.
    template <class T>
    void ReadKey(const Json& json, const std::vector<const Override*>& overrides, const char* key, T& out) {
        // Later values replace earlier ones: the object's own key first, then the overrides in
        // list order. The overrides of outer copies stand last in the list, so the outermost file
        // has the final word. The object's own value is still read and must be valid even when it
        // is replaced.
        ReadOptional(context_, json, key, out);
        for (const Override* change : overrides) {
            LoadContext::AtPath at(context_, change->path);
            ReadOptional(context_, *change->value, key, out);
        }
    }

    // The overrides of the copy addressed to the object `id`, checked for what an object's override holds.
    std::vector<const Override*> ObjectOverrides(const Copy* copy, const std::string& id) {
        std::vector<const Override*> found;
        // An object outside any copy has nothing to override it, and one without an id cannot be
        // addressed.
        if (!copy || id.empty()) {
            return found;
        }
        for (const Override& change : copy->overrides) {
            // An exact match takes only overrides of the object itself; "handle:Light" is not
            // equal to "handle" and is left to ApplyComponentOverrides.
            if (change.target == id) {
                LoadContext::AtPath at(context_, change.path);
                if (!change.value->is_object()) {
                    context_.Fail("expected an object of the object's keys to change");
                }
                RequireKeys(
                    context_, *change.value,
                    {"name", "tag", "layer", "active", "navigationStatic", "position", "rotation", "scale"});
                *change.used = true;
                // Points into the copy's own list, which ReadCopy fills completely before
                // expanding the prefab. Adding to that list later could move its elements and
                // leave this pointer dangling.
                found.push_back(&change);
            }
        }
        return found;
    }

    // Creates the object and reads all but its parent and placement, which wait in placed_ until
    // every id is known. An id is optional; without one, neither references nor overrides can
    // reach the object.
    SceneObject& ReadObject(const Json& json, const Copy* copy) {
        if (!json.is_object()) {
            context_.Fail("expected an object");
        }
        RequireKeys(context_, json,
                    {"id", "name", "tag", "layer", "active", "navigationStatic", "position", "rotation",
                     "scale", "parent", "components"});
        if (built_.size() >= kMaxObjects) {
            context_.Fail("the file builds more than " + std::to_string(kMaxObjects) + " objects");
        }
        std::string id;
        ReadOptional(context_, json, "id", id);
        const std::vector<const Override*> overrides = ObjectOverrides(copy, id);
        std::string name = "GameObject";
        ReadKey(json, overrides, "name", name);
        SceneObject& object = scene_.Create(std::move(name));
        // Recorded straight after creation and before anything else can fail, so a fault in a
        // later key still lets BuildParsed remove this object.
        built_.push_back(&object);
        // Ids are unique within a scope and not across the whole build: "lamp" in the copies "a"
        // and "b" is stored as "a/lamp" and "b/lamp". The scope is empty for the file's own
        // objects.
        if (!id.empty() && !ids_.emplace(context_.scope() + id, &object).second) {
            LoadContext::PathScope scope(context_, "id");
            context_.Fail("duplicate id \"" + id + "\"");
        }
        std::string tag = "Untagged";
        ReadKey(json, overrides, "tag", tag);
        object.SetTag(std::move(tag));
        object.SetLayer(ReadLayer(json, overrides));
        bool flag = true;
        ReadKey(json, overrides, "active", flag);
        // Set on the fields directly while the object has neither components nor a parent. The
        // refresh brings the activity in the hierarchy in line; Wake reads it later.
        object.active_ = flag;
        object.RefreshActiveInHierarchy();
        flag = false;
        ReadKey(json, overrides, "navigationStatic", flag);
        object.SetNavigationStatic(flag);
        // Comes after name, tag, layer and activity are settled, so the fields and checks of
        // components meet an object with its final values for these.
        ReadComponents(json, object, copy, id);
        // Path and scope are saved with the object because the placing pass runs outside the
        // scopes active now, yet must report faults and look up ids as if it were still here.
        placed_.push_back({&json, &object, context_.path(), context_.scope(), copy, overrides});
        return object;
    }

    // A layer by number or by name.
    int ReadLayer(const Json& json, const std::vector<const Override*>& overrides) {
        int layer = 0;
        // Takes one JSON object and leaves `layer` alone when it has no "layer" key. It runs on
        // the object and then on each override, so the last one that names a layer wins; with
        // none, the layer stays 0.
        const auto read = [&](const Json& from) {
            const auto found = from.find("layer");
            if (found == from.end()) {
                return;
            }
            LoadContext::PathScope scope(context_, "layer");
            if (found->is_string()) {
                const std::optional<int> named = context_.LayerNamed(found->get<std::string>());
                if (!named) {
                    context_.Fail("unknown layer \"" + found->get<std::string>() +
                                  "\" (named layers: " + context_.LayerNames() + ")");
                }
                layer = *named;
                return;
            }
            FieldCodec<int>::Read(FieldReader(*found, context_), layer);
            if (layer < 0 || layer > 31) {
                context_.Fail("a layer is a number from 0 to 31, or a layer's name");
            }
        };
        read(json);
        for (const Override* change : overrides) {
            LoadContext::AtPath at(context_, change->path);
            read(*change->value);
        }
        return layer;
    }

    // Works in a fixed order: listed components, their companions, overrides, then checks.
    // Companions must exist before the overrides, which may address them, and the checks must
    // judge the values the overrides leave behind.
    void ReadComponents(const Json& json, SceneObject& object, const Copy* copy, const std::string& id) {
        const auto components = json.find("components");
        size_t listed = 0;
        if (components != json.end()) {
            LoadContext::PathScope scope(context_, "components");
            if (!components->is_array()) {
                context_.Fail("expected an array");
            }
            listed = components->size();
            for (size_t i = 0; i < listed; ++i) {
                LoadContext::PathScope item(context_, std::to_string(i));
                ReadComponent((*components)[i], object);
            }
        }
        // The size is read again on each turn because AddCompanions appends to this list, so the
        // companions of companions are reached too. It ends because a type already present is not
        // added again: if A requires B and B requires A, an object listing A gets one B and no
        // more.
        for (size_t i = 0; i < object.components().size(); ++i) {
            AddCompanions(object, *object.components()[i]->type());
        }
        ApplyComponentOverrides(object, copy, id);
        // Only the components written in the file are checked. They were attached first and in
        // file order, so index i is both the component's place on the object and its place in the
        // file, and a fault names the right entry.
        for (size_t i = 0; i < listed; ++i) {
            LoadContext::PathScope scope(context_, "components");
            LoadContext::PathScope item(context_, std::to_string(i));
            Component& component = *object.components()[i];
            if (std::string fault = component.type()->Check(component); !fault.empty()) {
                context_.Fail(fault);
            }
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
        // Attached but not woken: the fields, references and parents of the file are not complete
        // yet, and a rejected file must leave without callbacks.
        object.Attach(type->Create(), false);
        // Attach puts the new component at the end of the list, so back() is the one just created.
        ReadFields(*object.components().back(), json);
    }

    // The component's fields from `json` (its "type" aside).
    void ReadFields(Component& component, const Json& json) {
        const TypeInfo& type = *component.type();
        LoadContext::Reading reading(context_, component);
        for (const auto& [key, value] : json.items()) {
            if (key == "type") {
                continue;
            }
            LoadContext::PathScope scope(context_, key);
            // Handled ahead of the registered fields, as it belongs to every component; a
            // registered field called "enabled" would not be reached from a file.
            if (key == "enabled") {
                FieldCodec<bool>::Read(FieldReader(value, context_), component.enabled_);
                continue;
            }
            // The field may belong to a base class. The reader is taken from the type that owns
            // the field and the component is cast to that type, since a reader works on the
            // address of its own class's part.
            const TypeInfo* owner = type.FieldOwner(key);
            if (!owner) {
                context_.Fail(UnknownField(key, type, &component));
            }
            owner->FindField(key)->read(owner->Cast(component), FieldReader(value, context_));
        }
    }

    // "id:Type[n]" overrides of the object's components, each read where the override is written.
    void ApplyComponentOverrides(SceneObject& object, const Copy* copy, const std::string& id) {
        if (!copy || id.empty()) {
            return;
        }
        for (const Override& change : copy->overrides) {
            // The colon is part of the prefix, so the id "lamp" does not pick up "lamp2:Light".
            // For "lamp:Light[1]" the text handed to NamedComponent is "Light[1]".
            if (!change.target.starts_with(id + ":")) {
                continue;
            }
            LoadContext::AtPath at(context_, change.path);
            *change.used = true;
            Component* component =
                NamedComponent(object, std::string_view(change.target).substr(id.size() + 1));
            if (!change.value->is_object()) {
                context_.Fail("expected an object of the component's fields to change");
            }
            if (change.value->contains("type")) {
                LoadContext::PathScope scope(context_, "type");
                context_.Fail("an override cannot change a component's type");
            }
            ReadFields(*component, *change.value);
        }
    }

    // Reads the copy's own keys, gathers the overrides that apply inside it, and only then expands
    // the prefab, because objects take up their overrides while they are read.
    void ReadCopy(const Json& json, const Copy* outer) {
        RequireKeys(context_, json, {"prefab", "id", "position", "rotation", "parent", "overrides"});
        Prefab prefab;
        ReadOptional(context_, json, "prefab", prefab);
        // Reached when the key is null or an empty path; a name that leads to no file has already
        // failed in the codec.
        if (prefab.empty()) {
            LoadContext::PathScope scope(context_, "prefab");
            context_.Fail("expected a prefab file name");
        }
        std::string id;
        ReadOptional(context_, json, "id", id);
        // Copies have their own set of ids, since a copy is not an object that a reference can
        // name. Its id serves as a prefix: "door/handle" names the object "handle" inside the copy
        // "door".
        if (!id.empty() && !copyIds_.insert(context_.scope() + id).second) {
            LoadContext::PathScope scope(context_, "id");
            context_.Fail("duplicate id \"" + id + "\"");
        }
        Copy& copy = copies_.emplace_back();
        // A copy without an id gets a number from the count of copies so far, itself included: a
        // third copy at the top of the file gets "#3/". Each such copy thus has its own scope and
        // equal ids in two copies do not clash.
        copy.scope = context_.scope() + (id.empty() ? "#" + std::to_string(copies_.size()) : id) + "/";
        copy.path = context_.path();
        copy.outerScope = context_.scope();
        copy.outer = outer;
        if (const auto parent = json.find("parent"); parent != json.end() && !parent->is_null()) {
            // Only the place of the value is kept here. The parent may be listed further down, so
            // it is looked up in PlaceInCopy; null counts as no parent.
            copy.parent = &*parent;
        }
        ReadOptional(context_, json, "position", copy.position);
        ReadOptional(context_, json, "rotation", copy.rotation);
        const size_t ownOverrides = ReadOverrides(json, copy);
        // Overrides from further out are handed on with this copy's id removed. If "house" is
        // overridden with "door/handle" and its prefab places a copy "door", that copy receives
        // "handle". They go behind the copy's own, so they are applied later and win. A copy
        // without an id cannot be reached this way.
        if (outer && !id.empty()) {
            for (const Override& change : outer->overrides) {
                if (change.target.starts_with(id + "/")) {
                    copy.overrides.push_back(
                        {change.target.substr(id.size() + 1), change.value, change.path, change.used});
                }
            }
        }
        ExpandCopy(prefab, copy);
        // Only the copy's own overrides, the first `ownOverrides` in the list, are judged here.
        // Those handed in are judged by the copy that wrote them, so the message points at the
        // place where the unmatched target stands.
        for (size_t i = 0; i < ownOverrides; ++i) {
            if (!*copy.overrides[i].used) {
                LoadContext::AtPath at(context_, copy.overrides[i].path);
                context_.Fail("the prefab has no object \"" + copy.overrides[i].target + "\"");
            }
        }
    }

    // The copy's own overrides; how many.
    size_t ReadOverrides(const Json& json, Copy& copy) {
        size_t count = 0;
        ReadSection(json, "overrides", {}, [&](const Json& overrides) {
            for (const auto& [target, value] : overrides.items()) {
                LoadContext::PathScope scope(context_, target);
                // The part before the colon, or the whole target when there is none. Only its
                // presence is tested here, so ":Light" fails at once; whether the id exists is
                // known after expansion.
                const std::string id = target.substr(0, target.find(':'));
                if (id.empty()) {
                    context_.Fail("an override names an object id, or \"id:Type\" for one of its components");
                }
                copy.overrides.push_back({target, &value, context_.path(), &used_.emplace_back(false)});
                ++count;
            }
        });
        return count;
    }

    // Builds the prefab's objects as part of this file, in the copy's scope.
    void ExpandCopy(const Prefab& prefab, const Copy& copy) {
        // expanding_ holds only the prefabs open at the moment, so two copies of one prefab side
        // by side are fine. A cycle is one that meets itself on the way down: a places b, which
        // places a, and the message reads "a → b → a".
        if (std::find(expanding_.begin(), expanding_.end(), prefab.path) != expanding_.end()) {
            LoadContext::PathScope scope(context_, "prefab");
            std::string chain;
            for (const std::string& path : expanding_) {
                chain += path + " → ";
            }
            context_.Fail("the prefab copies itself: " + chain + prefab.path);
        }
        Status status = Status::Ok();
        const Json* parsed = scene_.world().prefabs().Find(context_.dataFolder() / prefab.path, status);
        if (!parsed) {
            LoadContext::PathScope scope(context_, "prefab");
            context_.Fail(status.message());
        }
        expanding_.push_back(prefab.path);
        // The prefab's name goes on the path in brackets, so a fault inside it shows both where
        // the copy is placed and where in the prefab's own file the fault lies.
        LoadContext::PathScope inPrefab(context_, "(" + prefab.path + ")");
        LoadContext::IdScope ids(context_, copy.scope);
        LoadContext::LayerScope layers(context_);
        // The section is still read and checked, so a prefab with faulty navigation settings is
        // rejected even though the values are dropped.
        NavBakeSettings unused;  // a prefab's navigation settings are not a scene's
        const Json& objects = ReadRoot(*parsed, unused);
        LoadContext::PathScope scope(context_, "objects");
        // The same pass that reads the file's own entries, now with `copy` set; copies inside the
        // prefab come back through ReadCopy and nest to any depth the object limit allows.
        ReadObjects(objects, &copy);
        // Takes the prefab off the chain so that a later sibling may use it again. A fault skips
        // this, which does no harm as the builder is not used after a throw.
        expanding_.pop_back();
    }

    // A component of a derived type counts, so a required base type is met by any of its
    // specialisations.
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

    // Runs after all objects exist, so a parent may be listed after its child. Path and id scope
    // are put back to those of the object's own entry first.
    void PlaceObject(const Placed& placed) {
        LoadContext::AtPath at(context_, placed.path);
        LoadContext::IdScope ids(context_, placed.scope);
        const Json& json = *placed.json;
        glm::vec3 position{0}, scale{1};
        glm::quat rotation{1, 0, 0, 0};
        ReadKey(json, placed.overrides, "position", position);
        ReadKey(json, placed.overrides, "rotation", rotation);
        ReadKey(json, placed.overrides, "scale", scale);
        if (const auto parent = json.find("parent"); parent != json.end() && !parent->is_null()) {
            LoadContext::PathScope scope(context_, "parent");
            SetParent(*placed.object, *parent);
        } else {
            // Only an object without a parent in its own file takes the copy's placement. One with
            // a parent moves along with that parent, and applying the placement again would shift
            // it twice.
            PlaceInCopy(placed, position, rotation);
        }
        // Written after the parent is set, so the values are taken as local to the final parent.
        placed.object->node().SetLocalPosition(position);
        placed.object->node().SetLocalRotation(rotation);
        placed.object->node().SetLocalScale(scale);
    }

    // A prefab's object without a parent stands where its copy puts it, and where the copies around that
    // one put theirs, up to the first with a parent.
    void PlaceInCopy(const Placed& placed, glm::vec3& position, glm::quat& rotation) {
        for (const Copy* copy = placed.copy; copy; copy = copy->outer) {
            // Rotates first, then moves, one copy at a time outwards. An object at (1,0,0) in a
            // copy turned 180 degrees about Y and placed at (5,0,0) comes to (-1,0,0) and then
            // (4,0,0). An outer copy at (0,2,0) without rotation makes that (4,2,0).
            position = copy->rotation * position + copy->position;
            rotation = copy->rotation * rotation;
            // With a parent the placement is now relative to it, so the walk stops: the copies
            // further out act on the object through that parent. Without one the walk goes on to
            // the outermost copy and the object stays a root.
            if (copy->parent) {
                LoadContext::AtPath atCopy(context_, copy->path);
                LoadContext::IdScope copyIds(context_, copy->outerScope);
                LoadContext::PathScope scope(context_, "parent");
                SetParent(*placed.object, *copy->parent);
                return;
            }
        }
    }

    void SetParent(SceneObject& object, const Json& parent) {
        if (!parent.is_string()) {
            context_.Fail("expected an object id");
        }
        // Looked up from the scope currently in the context, which the caller must have set to
        // that of the file where the parent is written.
        SceneObject& parentObject = FindId(parent.get<std::string>(), context_.scope());
        if (!object.node().SetParent(&parentObject.node(), false)) {
            context_.Fail("the parent chain comes back to this object");
        }
    }

    // The object of `id` seen from `scope`: the scope's own ids first, then those of the scopes around it.
    SceneObject& FindId(const std::string& id, std::string scope) {
        // Each turn drops the innermost part of the scope. From "house/door/" the final slash
        // goes, then all behind the last slash left, giving "house/"; the next turn finds no
        // slash, so npos + 1 is 0 and the scope becomes empty. A prefab can thus refer to objects
        // of the files around it, and an id of its own hides an equal one further out.
        for (;;) {
            if (const auto found = ids_.find(scope + id); found != ids_.end()) {
                return *found->second;
            }
            if (scope.empty()) {
                context_.Fail("no object has the id \"" + id + "\"");
            }
            scope.pop_back();
            scope.erase(scope.find_last_of('/') + 1);
        }
    }

    // "id", "id:Type" or "id:Type[n]": the object, or the n-th of its components of that type.
    Component* NamedComponent(SceneObject& object, std::string_view typeText) {
        // Stays 0 without brackets, so a bare type name means the first match.
        size_t index = 0;
        if (const size_t open = typeText.find('['); open != std::string_view::npos) {
            // The digits between the brackets. For "Light[12]" the bracket is at 5 and the size is
            // 9, so two characters are taken. When nothing follows the bracket the text is empty
            // and the test below refuses it.
            const std::string digits(typeText.substr(open + 1, typeText.size() - open - 2));
            if (typeText.back() != ']' || digits.empty() ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                context_.Fail("a component index is written [n]");
            }
            // The characters are known to be digits here, so the only failure left is a number
            // that does not fit size_t.
            if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc{}) {
                context_.Fail("the component index " + digits + " is too large");
            }
            typeText = typeText.substr(0, open);
        }
        for (const auto& component : object.components()) {
            // Accepts the full name, the short name, or any registered type the component derives
            // from, so "Collider" can also find a component of a derived type. The index counts
            // all of these matches together, in the object's component order.
            const TypeInfo* type = component->type();
            const bool matches = type && (type->fullName() == typeText || type->shortName() == typeText ||
                                          (Types().Find(typeText) && type->IsA(*Types().Find(typeText))));
            // The count goes down only on a match, as && stops before it otherwise. With
            // "Light[1]", the first Light takes the index from 1 to 0 and the second is returned.
            if (matches && index-- == 0) {
                return component.get();
            }
        }
        context_.Fail("the object has no such component \"" + std::string(typeText) + "\"");
    }

    void ResolveReferences() {
        // Fields that name another object only left a record while they were read, since that
        // object might not have existed yet. Each record carries the scope it was read in, so an
        // id in a prefab copy finds that copy's own object first.
        for (const LoadContext::Reference& reference : context_.references()) {
            LoadContext::AtPath at(context_, reference.path);
            // Without a colon this is npos, and the substr below takes the whole text as the id;
            // the binder then gets a null component and has to work with the object alone.
            const size_t colon = reference.text.find(':');
            SceneObject& object = FindId(reference.text.substr(0, colon), reference.scope);
            Component* named =
                colon == std::string::npos
                    ? nullptr
                    : NamedComponent(object, std::string_view(reference.text).substr(colon + 1));
            if (std::string error = reference.binder(object, named); !error.empty()) {
                context_.Fail("\"" + reference.text + "\": " + error);
            }
        }
    }

    void RunChecks() {
        // Checks that fields put off while reading, because their answer needs the finished
        // objects. The path is set only on a fault, as a passing check reports nothing.
        for (const LoadContext::Check& check : context_.checks()) {
            if (std::string fault = check.check(); !fault.empty()) {
                LoadContext::AtPath at(context_, check.path);
                context_.Fail(fault);
            }
        }
    }

    Scene& scene_;
    LoadContext& context_;
    // Keyed by scope and id together, such as "house/door/handle", which lets FindId search
    // outwards by shortening the prefix.
    std::map<std::string, SceneObject*> ids_;
    std::set<std::string> copyIds_;
    std::vector<Placed> placed_;
    // A deque because appending leaves references to its elements valid. ReadCopy holds a Copy&
    // while nested copies are appended, and placed_ keeps pointers into it until the end.
    std::deque<Copy> copies_;
    // Its elements are pointed to by the overrides, so they must not move. A vector<bool> would
    // not do either, as it packs its values and has no bool to point to.
    std::deque<bool> used_;
    std::vector<std::string> expanding_;  // the prefabs whose copies are being built, outermost first
};

// A segment that already begins with a slash is a path in itself and is joined as it stands;
// others get a slash in front. "objects" and "3" give "/objects/3", and no segments at all give
// "/".
std::string LoadContext::path() const {
    std::string joined;
    for (const std::string& segment : path_) {
        joined += segment.starts_with('/') ? segment : "/" + segment;
    }
    return joined.empty() ? "/" : joined;
}

// Keeps names and numbers paired one to one and returns the fault as text, empty on success. With
// "Water" on layer 4, naming it 4 again passes, "Water" as 5 is refused, and so is "Lava" as 4.
std::string LoadContext::NameLayer(const std::string& name, int layer) {
    for (const auto& [known, number] : layers_) {
        if (known == name && number != layer) {
            return "the name \"" + name + "\" is already layer " + std::to_string(number) + "'s";
        }
        if (known != name && number == layer) {
            return "layer " + std::to_string(layer) + " is already named \"" + known + "\"";
        }
    }
    if (name.empty()) {
        return "a layer's name is not empty";
    }
    // The loop has turned away every conflict, so a name already known has this very number and is
    // not added twice.
    if (!LayerNamed(name)) {
        layers_.emplace_back(name, layer);
    }
    return {};
}

std::optional<int> LoadContext::LayerNamed(std::string_view name) const {
    for (const auto& [known, number] : layers_) {
        if (known == name) {
            return number;
        }
    }
    return std::nullopt;
}

std::string LoadContext::LayerNames() const {
    std::string names;
    for (const auto& [known, number] : layers_) {
        names += (names.empty() ? "" : ", ") + known;
    }
    return names;
}

// Takes either the raw bits as a number or a list of names. The names must have been declared
// before the mask is read, which ReadRoot ensures by reading "layers" before the objects.
void FieldCodec<LayerMask>::Read(const FieldReader& r, LayerMask& out) {
    if (!r.value().is_array()) {
        ExpectType(r, r.value().is_number_integer(), "a layer mask (a number, or a list of layer names)");
        FieldCodec<int>::Read(r, out.bits);
        return;
    }
    // Cleared first, so a list replaces the earlier mask and does not add to it; an empty list
    // gives a mask with no layer.
    out = 0;
    for (size_t i = 0; i < r.value().size(); ++i) {
        LoadContext::PathScope scope(r.context(), std::to_string(i));
        const FieldReader element(r.value()[i], r.context());
        std::string name;
        FieldCodec<std::string>::Read(element, name);
        const std::optional<int> layer = r.context().LayerNamed(name);
        if (!layer) {
            element.Fail("unknown layer \"" + name + "\" (named layers: " + r.context().LayerNames() + ")");
        }
        // Layers 0 and 3 give 1 | 8 = 9. The shift is done on an unsigned value because layer 31
        // uses the top bit, which is the sign bit of the int it is stored in.
        out.bits |= static_cast<int>(1u << *layer);
    }
}

// Fail throws, so code after this call can rely on the JSON having the expected type.
void ExpectType(const FieldReader& reader, bool matches, const char* expected) {
    if (!matches) {
        reader.Fail(std::string("expected ") + expected + ", found " + JsonTypeName(reader.value()));
    }
}

namespace {

// "0 to 3" for values that run on without a gap, else each of them: "0, 2, 5".
std::string DescribeValues(const std::vector<EnumValue>& values) {
    // `values` must not be empty, since front() and back() are read below; ReadEnumValue tests for
    // that before it calls.
    std::vector<int64_t> numbers;
    for (const EnumValue& value : values) {
        numbers.push_back(value.value);
    }
    std::sort(numbers.begin(), numbers.end());
    // Compares the spread with the count. For 0, 1, 2, 3 the spread is 3 and the count less one is
    // 3, so a range is written; for 0, 2, 5 the spread is 5 against 2, so each number is listed.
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
        // Guards against wrap-around: an unsigned number above the int64_t range would turn
        // negative when converted, and 18446744073709551615 would pass for an enumerator of -1.
        // Such a number matches nothing and is reported with its original digits.
        const bool fits = !json.is_number_unsigned() || std::in_range<int64_t>(json.get<std::uint64_t>());
        const auto found = std::find_if(values->begin(), values->end(), [&](const EnumValue& value) {
            return fits && value.value == json.get<std::int64_t>();
        });
        if (found == values->end()) {
            reader.Fail(json.dump() + " is not a value of the enumeration (" + DescribeValues(*values) + ")");
        }
        return found->value;
    }
    // A float such as 1.0 ends here too and is refused, as only integers and names are accepted.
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

// Reads into a plain struct, by way of the `target` address. Members the JSON leaves out keep the
// values they had.
void ReadRecord(const TypeInfo& type, void* target, const FieldReader& reader) {
    ExpectType(reader, reader.value().is_object(), "an object");
    for (const auto& [key, value] : reader.value().items()) {
        LoadContext::PathScope scope(reader.context(), key);
        const FieldInfo* field = type.FindField(key);
        // Only fields declared by this very type are accepted. `target` is handed to the field's
        // reader without a cast, so it must be the address of the type that owns the field;
        // ReadFields casts and can therefore take inherited ones.
        if (!field || type.FieldOwner(key) != &type) {
            reader.Fail(UnknownField(key, type, nullptr));
        }
        field->read(target, FieldReader(value, reader.context()));
    }
}

// Null clears the reference and is a valid value. Any other value must name a file that exists
// now, so a missing prefab is reported when the scene loads and not at its first use; its contents
// are not read here.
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
    // Exceptions are turned off for the parse, so bad text comes back as a discarded value and is
    // reported through Status like other failures.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return Status::Fail(fileName + ": not valid JSON");
    }
    return BuildParsed(scene, root, fileName, build);
}

Status SceneLoader::BuildParsed(Scene& scene, const Json& root, const std::string& fileName,
                                SceneBuild& build, const std::string& prefabPath) {
    // Context and builder live for this one build, so ids, layer names and pending references do
    // not carry over from one file to the next.
    LoadContext context(scene.world(), scene.world().dataFolder());
    Builder builder(scene, context, prefabPath);
    try {
        builder.Build(root, build);
    } catch (const SceneError& error) {
        // Nothing of a rejected file woke, so its objects go without any callback.
        std::erase_if(scene.objects_, [&](const auto& object) {
            return std::find(builder.built_.begin(), builder.built_.end(), object.get()) !=
                   builder.built_.end();
        });
        // The frame walks keep raw pointers to components, and some may have gone with the erased
        // objects. The flag makes the next walk list them again before it reads any.
        scene.frameComponentsStale_ = true;
        build.objects.clear();
        return Status::Fail(fileName + ": " + error.path() + ": " + error.what());
    }
    // Taken over only on success; after a fault they go with the context.
    build.pictures = context.TakePictures();
    return Status::Ok();
}

Status SceneLoader::Build(Scene& scene, const std::filesystem::path& file, SceneBuild& build) {
    Json root;
    if (Status read = ReadJsonFile(file, root); !read.ok()) {
        return read;
    }
    return BuildParsed(scene, root, file.string(), build);
}

// Call once, after the build has succeeded. Every object of the file exists and is linked by then,
// so a component that wakes can reach objects listed after its own. Activity is tested as each
// object's turn comes, so one switched off by an earlier wake is passed over.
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
    // The document comes from the world's prefab cache, which ExpandCopy uses as well, and the
    // build only reads it.
    const Json* parsed = scene.world().prefabs().Find(file, status);
    if (!parsed) {
        return status;
    }
    SceneBuild build;
    // Handing over the prefab's path lets the builder notice a copy of this prefab nested inside
    // itself.
    if (Status built = BuildParsed(scene, *parsed, file.string(), build, prefab.path); !built.ok()) {
        return built;
    }
    // The first object in file order without a parent stands for the whole instance and is what
    // the caller gets. Parent chains cannot loop, so a prefab with at least one object has such a
    // root.
    const auto first = std::find_if(build.objects.begin(), build.objects.end(),
                                    [](SceneObject* object) { return object->node().parent() == nullptr; });
    root = first == build.objects.end() ? nullptr : *first;
    // Applied before waking, so components see the final place in their first callback. The root's
    // position and rotation from the file are replaced, while its scale is kept.
    if (root && placement) {
        root->node().SetParent(placement->parent, false);
        root->node().SetPosition(placement->position);
        root->node().SetRotation(placement->rotation);
    }
    // Recorded before Wake, because a component may ask for the same prefab from its first
    // callback and the scene must by then know which instantiation built it.
    scene.MarkSpawned(build.objects);
    Wake(build);
    // A null root means the prefab's list of objects is empty: nothing was built or woken, and the
    // caller gets a failure instead of a null object with a good status.
    return root ? Status::Ok() : Status::Fail(prefab.path + ": the prefab has no objects");
}

}  // namespace engine
