// The loader's test table of malformed scene files, with the types they are written against: one table for
// every tool that must report a bad file in the loader's words (the loader itself, hideout --check).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/registration.h"

namespace testing_support {

// Gives tests a component, a record and an enumeration to read from scene files, and a table of
// broken scene texts with the message due for each. A test calls RegisterHolder, writes a case's
// text into a data folder, runs the loader or a tool on it and compares the result with
// ExpectedMessage. Registration has to come first, because a case that names Tests.Holder would
// otherwise stop at an unknown type and not reach its own fault. The types' ranges and names are
// quoted in the messages, so they change together.
enum class Mood { Calm, Angry };

// A record, not a component: Holder::entries stores it by value, and the RecordAsComponent case
// relies on its being refused as a component's type.
struct Entry {
    std::string label;
    float weight = 1;
};

// Holds plain values, a vector, an enumeration, a list of records, references to an object, a node
// and a component, a list of references and a prefab, so the table below needs no other component
// type.
class Holder : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    // Sixteen unsigned bits give the range 0 to 65535. The cases try -1 and 18446744073709551615,
    // which is 2^64 - 1 and would turn into -1 if it passed through a signed 64-bit integer; the
    // message must still show the number as written.
    std::uint16_t small = 0;
    float speed = 1;
    std::string text;
    glm::vec3 offset{0};
    Mood mood = Mood::Calm;
    std::vector<Entry> entries;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Node> anchor;
    // Names a component through its object: "b" asks for the Holder on object b, and
    // "a:Tests.Holder[1]" for the second one on object a, since the index counts from 0.
    engine::Ref<Holder> other;
    std::vector<engine::Ref<Holder>> others;
    engine::Prefab item;
    // One list for all Holders, in the order they woke. The class only appends to it, so names
    // from an earlier world stay until the list is cleared.
    static inline std::vector<std::string> woken;
    static inline int classWide = 0;
    void Wake() override { woken.push_back(object().name()); }
};

// SceneToolsTest calls this in its constructor, so it runs once per test in the same process and
// has to stay repeatable.
inline void RegisterHolder() {
    // Calm is 0 and Angry is 1, hence the "(0 to 1)" in the enumeration messages; a third value
    // would change those messages and the "one of Calm, Angry" of the listing.
    engine::RegisterEnum<Mood>({{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}});
    engine::Register<Entry>("Tests.Entry").Field("label", &Entry::label).Field("weight", &Entry::weight);
    // The listing prints fields in the order given here, and the expected text in the tools test
    // follows it.
    engine::Register<Holder>("Tests.Holder")
        .Field("flag", &Holder::flag)
        .Field("count", &Holder::count)
        .Field("small", &Holder::small)
        .Field("speed", &Holder::speed)
        .Field("text", &Holder::text)
        .Field("offset", &Holder::offset)
        .Field("mood", &Holder::mood)
        .Field("entries", &Holder::entries)
        .Field("target", &Holder::target)
        .Field("anchor", &Holder::anchor)
        .Field("other", &Holder::other)
        .Field("others", &Holder::others)
        .Field("item", &Holder::item);
}

struct BadFile {
    // Also becomes part of a parameterised test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* text;
    const char* message;  // expected message after the file name; {data} stands for the data folder
};

// The whole message the loader gives for the case written to `file` in the data folder `data`.
inline std::string ExpectedMessage(const BadFile& bad, const std::filesystem::path& file,
                                   const std::filesystem::path& data) {
    std::string expected = bad.message;
    // Replaces the first placeholder only, which is enough while a message holds one at most, as
    // MissingPrefab's does.
    if (const size_t at = expected.find("{data}"); at != std::string::npos) {
        expected.replace(at, 6, data.string());
    }
    return file.string() + ": " + expected;
}

// Each text has one fault, since the tools test expects exactly one line. A message opens with the
// path to the faulty value, counted from 0, so /objects/1/parent is the second object's parent;
// Truncated has no path because there is no document to point into. The order of checks shows too:
// layer 99999999999 fails as an int, while 32 fits an int and fails the 0 to 31 rule. In
// ParentCycle a and b point at each other, yet the loop is reported once.
inline constexpr BadFile kBadFiles[] = {
    {"Truncated", R"({"objects": [{"name": )", "not valid JSON"},
    {"NotAnObject", R"([1, 2])", "/: expected an object with an array \"objects\""},
    {"NoObjects", R"({"name": "x"})", "/: expected an array \"objects\""},
    {"UnknownKey", R"({"objects": [], "gravity": 1})", "/gravity: unknown key \"gravity\""},
    {"UnknownObjectKey", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae: unknown key \"nmae\""},
    {"UnknownType", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type: unknown type \"Nope\""},
    {"RecordAsComponent", R"({"objects": [{"components": [{"type": "Tests.Entry"}]}]})",
     "/objects/0/components/0/type: \"Tests.Entry\" is not a component type"},
    {"UnknownField", R"({"objects": [{"components": [{"type": "Tests.Holder", "sped": 1}]}]})",
     "/objects/0/components/0/sped: unknown field \"sped\" of Tests.Holder"},
    {"WrongValueType", R"({"objects": [{"components": [{"type": "Tests.Holder", "count": "4"}]}]})",
     "/objects/0/components/0/count: expected an integer, found a string"},
    {"FractionForInteger", R"({"objects": [{"components": [{"type": "Tests.Holder", "count": 1.5}]}]})",
     "/objects/0/components/0/count: expected an integer, found a number"},
    {"IntegerAboveItsType",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "count": 2147483648}]}]})",
     "/objects/0/components/0/count: 2147483648 is outside the field's range -2147483648 to 2147483647"},
    {"IntegerBelowItsType",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "count": -2147483649}]}]})",
     "/objects/0/components/0/count: -2147483649 is outside the field's range -2147483648 to 2147483647"},
    {"NegativeForUnsigned", R"({"objects": [{"components": [{"type": "Tests.Holder", "small": -1}]}]})",
     "/objects/0/components/0/small: -1 is outside the field's range 0 to 65535"},
    {"HugeForUnsigned",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "small": 18446744073709551615}]}]})",
     "/objects/0/components/0/small: 18446744073709551615 is outside the field's range 0 to 65535"},
    {"LayerPastAnInt", R"({"objects": [{"layer": 99999999999}]})",
     "/objects/0/layer: 99999999999 is outside the field's range -2147483648 to 2147483647"},
    {"EnumNumberPastItsValues", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": 2}]}]})",
     "/objects/0/components/0/mood: 2 is not a value of the enumeration (0 to 1)"},
    {"NegativeEnumNumber", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": -1}]}]})",
     "/objects/0/components/0/mood: -1 is not a value of the enumeration (0 to 1)"},
    {"FractionForEnum", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": 0.5}]}]})",
     "/objects/0/components/0/mood: expected an enumeration name or number, found a number"},
    {"ComponentIndexPastAnyCount",
     R"({"objects": [{"id": "a", "components": [{"type": "Tests.Holder",
                                              "other": "a:Tests.Holder[99999999999999999999]"}]}]})",
     "/objects/0/components/0/other: the component index 99999999999999999999 is too large"},
    {"ShortVector", R"({"objects": [{"position": [1, 2]}]})",
     "/objects/0/position: expected an array of 3 numbers, found an array"},
    {"UnknownEnumValue", R"({"objects": [{"components": [{"type": "Tests.Holder", "mood": "Sad"}]}]})",
     "/objects/0/components/0/mood: unknown value \"Sad\""},
    {"BadRecordField",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "entries": [{"label": "x", "size": 1}]}]}]})",
     "/objects/0/components/0/entries/0/size: unknown field \"size\" of Tests.Entry"},
    {"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id: duplicate id \"a\""},
    {"DanglingReference", R"({"objects": [{"components": [{"type": "Tests.Holder", "target": "ghost"}]}]})",
     "/objects/0/components/0/target: no object has the id \"ghost\""},
    {"ReferenceToMissingComponent",
     R"({"objects": [{"id": "a", "components": [{"type": "Tests.Holder", "other": "b"}]}, {"id": "b"}]})",
     "/objects/0/components/0/other: \"b\": the object has no component of the field's type"},
    {"ComponentIndexOutOfRange",
     R"({"objects": [{"id": "a", "components": [{"type": "Tests.Holder", "other": "a:Tests.Holder[1]"}]}]})",
     "/objects/0/components/0/other: the object has no such component \"Tests.Holder\""},
    {"DanglingParent", R"({"objects": [{"parent": "nobody"}]})",
     "/objects/0/parent: no object has the id \"nobody\""},
    {"ParentCycle", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
     "/objects/1/parent: the parent chain comes back to this object"},
    {"LayerOutOfRange", R"({"objects": [{"layer": 32}]})",
     "/objects/0/layer: a layer is a number from 0 to 31, or a layer's name"},
    {"UnknownLayerName", R"({"objects": [{"layer": "Walls"}]})",
     "/objects/0/layer: unknown layer \"Walls\" (named layers: Default, Ignore Raycast)"},
    {"LayerNamedTwice", R"({"layers": {"Floor": 8, "Ground": 8}, "objects": []})",
     "/layers/Ground: layer 8 is already named \"Floor\""},
    {"BuiltInLayerNameMoved", R"({"layers": {"Default": 3}, "objects": []})",
     "/layers/Default: the name \"Default\" is already layer 0's"},
    {"NamedLayerOutOfRange", R"({"layers": {"Sky": 32}, "objects": []})",
     "/layers/Sky: a layer is a number from 0 to 31"},
    {"LayersNotAnObject", R"({"layers": ["Floor"], "objects": []})", "/layers: expected an object"},
    {"MissingPrefab",
     R"({"objects": [{"components": [{"type": "Tests.Holder", "item": "prefabs/none.json"}]}]})",
     "/objects/0/components/0/item: prefab \"prefabs/none.json\" not found in {data}"},
    {"BadNavigation", R"({"navigation": {"cellSize": 0}, "objects": []})",
     "/navigation: cell sizes and agent height must be above 0, the agent radius not below 0"},
    {"BadCrowdRange", R"({"navigation": {"crowd": {"collisionQueryRange": 0}}, "objects": []})",
     "/navigation/crowd: the crowd's collision query and path optimisation ranges must be numbers above 0"},
    {"BadCrowdAvoidance", R"({"navigation": {"crowd": {"avoidanceRings": 5}}, "objects": []})",
     "/navigation/crowd: the crowd's avoidance divisions must be 1 to 32, its rings 1 to 4 and its depth 1 "
     "to 8"},
    {"UnknownCrowdKey", R"({"navigation": {"crowd": {"neighbours": 3}}, "objects": []})",
     "/navigation/crowd/neighbours: unknown key \"neighbours\""},
};

}  // namespace testing_support
