// Registration: a class may register before its base or its companions, and a base registered nowhere, or
// one a registration does not name, is named when the loader meets a field it hides.
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/registration.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;
using testing_support::WorldTest;

// Registers small component classes in several orders and with gaps, loads scenes that use them,
// and checks the values read or the message of a refusal. A registration gives a class and its
// fields the names a scene uses, so each test registers before it loads. The remaining tests check
// how values are written as JSON and how the names of an enumeration map to its values.
class Part : public engine::Component {
public:
    float weight = 1;
};

class Machine : public engine::Component {
public:
    int gears = 0;
};

// RequiredComponents names Part as the companion: loading a Crane adds a Part too, which the order
// test checks with a scene that does not list one.
class Crane : public Machine {
public:
    using RequiredComponents = std::tuple<Part>;
    float reach = 0;
};

// No test registers this class, so a registration that names it as a base points at a type the
// registry does not know.
class Hidden : public engine::Component {
public:
    int secret = 0;
};

class Orphan : public Hidden {
public:
    int own = 0;
};

class Switchboard : public engine::Component {
public:
    // Starts with one flag, so that loading an empty array shows the default is replaced, not
    // kept.
    std::vector<bool> switches{true};
};

void RegisterMachine() {
    engine::Register<Machine>("Tests.Machine").Field("gears", &Machine::gears);
}
// Names Machine by its C++ type, so this can run before Machine has been registered; the link to
// the base then has to be made later.
void RegisterCrane() {
    engine::Register<Crane>("Tests.Crane").Base<Machine>().Field("reach", &Crane::reach);
}
void RegisterPart() {
    engine::Register<Part>("Tests.Part").Field("weight", &Part::weight);
}

struct Order {
    const char* name;
    void (*first)();
    void (*second)();
    void (*third)();
};

class RegistrationTest : public WorldTest {
protected:
    engine::Status Load(const std::string& text) {
        return world.LoadScene(data.Write("scenes/test.json", text));
    }
    TempFolder data;
};

class RegistrationOrder : public RegistrationTest, public testing::WithParamInterface<Order> {};

TEST_P(RegistrationOrder, GivesTheDerivedClassItsBaseFieldsAndCompanions) {
    GetParam().first();
    GetParam().second();
    GetParam().third();
    ASSERT_TRUE(Load(R"({"objects": [{"name": "C", "components": [
        {"type": "Tests.Crane", "gears": 3, "reach": 2.5}]}]})")
                    .ok());
    engine::SceneObject* crane = world.scene().Find("C");
    ASSERT_NE(crane->GetComponent<Crane>(), nullptr);
    EXPECT_EQ(crane->GetComponent<Crane>()->gears, 3);
    EXPECT_EQ(crane->GetComponent<Crane>()->reach, 2.5f);
    EXPECT_NE(crane->GetComponent<Part>(), nullptr) << "the companion is added";
    EXPECT_TRUE(engine::Types().Find<Crane>()->IsA(*engine::Types().Find<Machine>()));
}

// The rows differ in what is already there when Crane registers: both base and companion, neither
// of them, or the companion alone.
INSTANTIATE_TEST_SUITE_P(
    Orders, RegistrationOrder,
    testing::Values(Order{"BaseAndCompanionFirst", RegisterMachine, RegisterPart, RegisterCrane},
                    Order{"DerivedFirst", RegisterCrane, RegisterMachine, RegisterPart},
                    Order{"DerivedBetween", RegisterPart, RegisterCrane, RegisterMachine}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistrationTest, ABaseRegisteredNowhereIsNamedWithTheUnknownField) {
    // Accepted although Hidden is unknown; the gap shows only when a scene uses one of its fields.
    // The message gives no name for the base, as names come from registrations.
    engine::Register<Orphan>("Tests.Orphan").Base<Hidden>().Field("own", &Orphan::own);
    const engine::Status status =
        Load(R"({"objects": [{"components": [{"type": "Tests.Orphan", "secret": 1}]}]})");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(),
              (data.path() / "scenes/test.json").string() +
                  ": /objects/0/components/0/secret: unknown field \"secret\" of Tests.Orphan (the base "
                  "class of Tests.Orphan is not registered)");
}

// A registration without .Base<...>() loads, but the fields of its bases are unknown: the message says why.
class Winch : public Machine {
public:
    float pull = 0;
};
// One step further down: its own registration names Winch, so the missing link lies above it.
class PowerWinch : public Winch {};

TEST_F(RegistrationTest, ARegistrationThatLacksItsBaseIsNamedWithTheBasesField) {
    RegisterMachine();
    engine::Register<Winch>("Tests.Winch").Field("pull", &Winch::pull);
    engine::Register<PowerWinch>("Tests.PowerWinch").Base<Winch>();
    const std::string file = (data.path() / "scenes/test.json").string();
    const auto load = [&](const char* type, const char* field) {
        return Load(std::string(R"({"objects": [{"components": [{"type": ")") + type + R"(", ")" + field +
                    R"(": 1}]}]})")
            .message();
    };
    // Machine is registered and has gears, so the loader can tell that only the link from Winch is
    // missing.
    EXPECT_EQ(load("Tests.Winch", "gears"),
              file +
                  ": /objects/0/components/0/gears: unknown field \"gears\" of Tests.Winch (it is a "
                  "Tests.Machine, which has that field, but the registration of Tests.Winch lacks "
                  ".Base<...>() naming its base)");
    // The blame goes to Tests.Winch, where the chain of bases breaks, and not to the type in the
    // scene, whose own registration names its base.
    EXPECT_EQ(load("Tests.PowerWinch", "gears"),
              file +
                  ": /objects/0/components/0/gears: unknown field \"gears\" of Tests.PowerWinch (it is a "
                  "Tests.Machine, which has that field, but the registration of Tests.Winch lacks "
                  ".Base<...>() naming its base)");
    EXPECT_EQ(load("Tests.Winch", "gear"),
              file + ": /objects/0/components/0/gear: unknown field \"gear\" of Tests.Winch")
        << "a field no base has is only unknown";
    EXPECT_TRUE(Load(R"({"objects": [{"components": [{"type": "Tests.PowerWinch", "pull": 2}]}]})").ok());
}

// Defaults are written as the JSON library writes values, without the library in every registering file.
TEST(FieldFormTest, WritesValuesAsTheJsonLibraryDoes) {
    // The texts cover the quote and backslash, control characters with a short escape and without
    // one, and UTF-8 beyond ASCII.
    for (const std::string text : {"plain", "", "quote \" and \\ backslash", "tab\tline\nfeed\rbell\x07\x1f",
                                   "caf\xc3\xa9 \xe2\x86\x92"}) {
        EXPECT_EQ(engine::JsonString(text), nlohmann::json(text).dump()) << text;
    }
    for (const float value :
         {0.0f, -0.0f, 0.1f, 1.0f / 3, 100.0f, 1.5e-5f, 1e20f, -3.4028235e38f, 16777216.0f}) {
        char text[64];
        // to_chars gives the shortest digits that read back as the same float, so 0.1f is expected
        // as 0.1 and not as the longer digits of its value as a double. It writes no terminating
        // zero, hence the string is built up to written.ptr.
        const auto written = std::to_chars(text, text + sizeof text, value);
        EXPECT_EQ(engine::JsonReal(value, true), nlohmann::json::parse(std::string(text, written.ptr)).dump())
            << value;
    }
    // JSON has no infinity; null is what the library writes for it.
    EXPECT_EQ(engine::JsonReal(std::numeric_limits<float>::infinity(), true), "null");
    EXPECT_EQ(engine::FieldForm<std::vector<glm::vec2>>::Write({{1, 2}, {0.5f, -4}}), "[[1,2],[0.5,-4]]");
}

// Flags are read one by one (a packed bool array has no element references); a bad one is named by its index.
TEST_F(RegistrationTest, AFlagArrayIsReadWholeOrRefusedAtTheBadFlag) {
    engine::Register<Switchboard>("Tests.Switchboard").Field("switches", &Switchboard::switches);
    const auto scene = [](const std::string& switches) {
        return R"({"objects": [{"name": "S", "components": [{"type": "Tests.Switchboard", "switches": )" +
               switches + "}]}]}";
    };
    ASSERT_TRUE(Load(scene("[false, true, false]")).ok());
    EXPECT_EQ(world.scene().Find("S")->GetComponent<Switchboard>()->switches,
              (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(Load(scene("[]")).ok());
    EXPECT_EQ(world.scene().Find("S")->GetComponent<Switchboard>()->switches, std::vector<bool>{});

    const std::string file = (data.path() / "scenes/test.json").string();
    // A bad element is named by its index, counted from 0; a value that is no array at all is
    // reported at the field itself.
    const std::pair<const char*, std::string> refused[] = {
        {"[true, 1]", file + ": /objects/0/components/0/switches/1: expected a boolean, found an integer"},
        {"true", file + ": /objects/0/components/0/switches: expected an array, found a boolean"},
    };
    for (const auto& [switches, message] : refused) {
        EXPECT_EQ(Load(scene(switches)).message(), message) << switches;
    }
}

// Each name says its value, so values may skip and the order of the list does not matter; a value or a
// name given twice is a mistake in the registration, refused at once.
enum class Gear { Reverse = -1, Neutral = 0, Top = 5 };

class Gearbox : public engine::Component {
public:
    Gear gear = Gear::Neutral;
};

TEST_F(RegistrationTest, EnumerationNamesSayTheirValues) {
    engine::RegisterEnum<Gear>({{Gear::Top, "Top"}, {Gear::Reverse, "Reverse"}, {Gear::Neutral, "Neutral"}});
    engine::Register<Gearbox>("Tests.Gearbox").Field("gear", &Gearbox::gear);
    const auto scene = [](const std::string& gear) {
        return R"({"objects": [{"name": "G", "components": [{"type": "Tests.Gearbox", "gear": )" + gear +
               "}]}]}";
    };
    // Either a name or its number is read. The raw strings keep their quotes, so "Top" arrives as
    // a JSON string and 5 as a number.
    const std::pair<const char*, Gear> read[] = {
        {R"("Top")", Gear::Top}, {R"("Reverse")", Gear::Reverse}, {"5", Gear::Top}, {"-1", Gear::Reverse}};
    for (const auto& [gear, value] : read) {
        ASSERT_TRUE(Load(scene(gear)).ok()) << gear;
        EXPECT_EQ(world.scene().Find("G")->GetComponent<Gearbox>()->gear, value) << gear;
    }
    EXPECT_EQ(engine::FieldForm<Gear>::Write(Gear::Top), R"("Top")");
    const std::string file = (data.path() / "scenes/test.json").string();
    // 1 lies between the lowest and the highest value but has no name, so a range check would not
    // be enough. The message lists the values ascending, whatever the order of registration.
    EXPECT_EQ(Load(scene("1")).message(),
              file + ": /objects/0/components/0/gear: 1 is not a value of the enumeration (-1, 0, 5)");
    // This is 2^64 - 1, whose bits read as a signed 64-bit integer are -1, the value of Reverse;
    // it has to be refused before any such conversion.
    EXPECT_EQ(Load(scene("18446744073709551615")).message(),
              file +
                  ": /objects/0/components/0/gear: 18446744073709551615 is not a value of the enumeration "
                  "(-1, 0, 5)");

    // Value 5 given twice leaves no single name to write; a name given twice, in the next check,
    // leaves no single value to read.
    EXPECT_THROW(engine::RegisterEnum<Gear>({{Gear::Top, "Top"}, {Gear::Top, "Fifth"}}),
                 std::invalid_argument);
    EXPECT_THROW(engine::RegisterEnum<Gear>({{Gear::Top, "Top"}, {Gear::Neutral, "Top"}}),
                 std::invalid_argument);
}

}  // namespace
