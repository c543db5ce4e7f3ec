// Prefabs: parsed once per world, and a prefab that would build itself again while its own instantiation
// is under way is stopped with one error line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/registration.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;
using testing_support::WorldTest;

// Instantiates its offspring prefab when it wakes or when it starts.
class Breeder : public engine::Component {
public:
    engine::Prefab offspring;
    // Selects which of the two callbacks breeds, so one instance breeds at most once by itself.
    bool atStart = false;
    // Both fields are read here, so the waking cases rely on the loader having filled them in
    // before it wakes the component.
    void Wake() override {
        if (!atStart) {
            Breed();
        }
    }
    void Start() override {
        if (atStart) {
            Breed();
        }
    }

private:
    void Breed() {
        // A breeder with no offspring is a plain leaf. The result of the instantiation is ignored,
        // so a refused copy simply ends the chain.
        if (!offspring.empty()) {
            scene().Instantiate(offspring);
        }
    }
};

class PrefabTest : public WorldTest {
protected:
    PrefabTest() {
        // The type must be registered before a prefab is loaded, because the JSON refers to it by
        // this name. The data folder then makes paths such as prefabs/a.json resolve inside the
        // temporary folder.
        engine::Register<Breeder>("Tests.Breeder")
            .Field("offspring", &Breeder::offspring)
            .Field("atStart", &Breeder::atStart);
        world.SetDataFolder(data.path());
    }
    size_t Count(const std::string& name) {
        size_t count = 0;
        for (const auto& object : world.scene().objects()) {
            count += object->name() == name ? 1 : 0;
        }
        return count;
    }

    TempFolder data;
};

TEST_F(PrefabTest, IsParsedOnceAndNotReadAgainWhenTheFileChanges) {
    data.Write("prefabs/item.json", R"({"objects": [{"name": "Item"}]})");
    ASSERT_NE(scene->Instantiate(engine::Prefab{"prefabs/item.json"}), nullptr);
    // The same path now holds other content, so a second read of the file would produce an object
    // named Changed.
    data.Write("prefabs/item.json", R"({"objects": [{"name": "Changed"}]})");
    ASSERT_NE(scene->Instantiate(engine::Prefab{"prefabs/item.json"}), nullptr);
    EXPECT_EQ(Count("Item"), 2u);
    EXPECT_EQ(Count("Changed"), 0u);
}

struct CycleCase {
    const char* name;
    const char* atStart;  // "false": the breeders breed as they wake; "true": as they start
    // One case spells this with a leading ./ while its expected chain has none, so the error must
    // show the normalized path.
    const char* offspringOfB;
    const char* chain;  // the instantiations under way, then the refused one
};

class PrefabCycle : public PrefabTest, public testing::WithParamInterface<CycleCase> {};

TEST_P(PrefabCycle, IsStoppedWithOneErrorLine) {
    // The component's JSON object is left open here; each prefab below adds its own offspring and
    // the closing brackets. A always breeds B, and B breeds what the case names.
    const std::string breeder = std::string(R"({"type": "Tests.Breeder", "atStart": )") + GetParam().atStart;
    data.Write("prefabs/a.json", R"({"objects": [{"name": "A", "components": [)" + breeder +
                                     R"(, "offspring": "prefabs/b.json"}]}]})");
    data.Write("prefabs/b.json", R"({"objects": [{"name": "B", "components": [)" + breeder +
                                     R"(, "offspring": ")" + GetParam().offspringOfB + R"("}]}]})");
    ASSERT_NE(scene->Instantiate(engine::Prefab{"prefabs/a.json"}), nullptr);
    // The waking cases are already over at this point, but the starting cases need frames before
    // their breeders start.
    Frames(3);
    const std::string chain = GetParam().chain;
    // The refused prefab is the last path of the chain, found after the last space, so the paths
    // in the cases must not contain spaces.
    const std::string refused = chain.substr(chain.rfind(' ') + 1);
    ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1u) << world.log().Lines().back().text;
    EXPECT_EQ(world.log().Lines().back().text,
              "Prefab " + refused + " is instantiated again while its own instantiation is under way (" +
                  chain + "); such copies are not built");
    // The longest case builds three: A outside any frame, then B when A starts, then a second A
    // when B starts, whose request for B is refused. Without the refusal the copies would go on
    // without end.
    EXPECT_LE(Count("A") + Count("B"), 3u);
}

// A prefab instantiated outside any frame starts in the next one, after its own instantiation is over.
INSTANTIATE_TEST_SUITE_P(Cycles, PrefabCycle,
                         testing::Values(CycleCase{"ItselfAsItWakes", "false", "prefabs/b.json",
                                                   "prefabs/a.json → prefabs/b.json → prefabs/b.json"},
                                         CycleCase{"ThroughAnotherAsItWakes", "false", "prefabs/a.json",
                                                   "prefabs/a.json → prefabs/b.json → prefabs/a.json"},
                                         CycleCase{"ItselfAsItStarts", "true", "prefabs/b.json",
                                                   "prefabs/b.json → prefabs/b.json"},
                                         CycleCase{"ThroughAnotherAsItStarts", "true", "./prefabs/a.json",
                                                   "prefabs/b.json → prefabs/a.json → prefabs/b.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, TheSamePrefabMayBeBuiltAgainOnceItsInstantiationIsOver) {
    data.Write("prefabs/a.json", R"({"objects": [{"name": "A"}]})");
    data.Write("prefabs/spawner.json",
               R"({"objects": [{"name": "S", "components": [
                   {"type": "Tests.Breeder", "atStart": true, "offspring": "prefabs/a.json"}]}]})");
    scene->Instantiate(engine::Prefab{"prefabs/spawner.json"});
    scene->Instantiate(engine::Prefab{"prefabs/spawner.json"});
    // Both spawners start in this frame and build the same prefab one after the other. That is no
    // cycle, because the first instantiation has ended before the second begins.
    Frames(1);
    scene->Instantiate(engine::Prefab{"prefabs/spawner.json"});
    Frames(1);
    // Two copies come from the first frame and one from the spawner added after it.
    EXPECT_EQ(Count("A"), 3u);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
