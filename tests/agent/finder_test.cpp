/*
 * Exercises the finder that lists scene objects by tag, alone and as part of a brain. A refresh
 * searches the scene and happens when the announced cache point equals the finder's own; between
 * refreshes, reading the list can drop entries but never adds new ones. Tests usually create
 * players after the finder or brain, so the list's size shows whether a refresh took place.
 * Counting subclasses then check how often a brain's finder is refreshed.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/cache_player_tags_on_awake.h"
#include "agent/mindrels.h"
#include "agent/tagged_object_finder.h"

namespace agent_test {
namespace {

using Mindrel::CachePoint;
using Mindrel::TaggedObjectFinder;

class Finder : public AgentArena {
protected:
    Finder() : AgentArena(kLoneBrain) {}
    TaggedObjectFinder MakeFinder(CachePoint point) {
        TaggedObjectFinder made;
        made.BindScene(*scene);
        made.cachePoint = point;
        return made;
    }
    // Reading through GetTransforms also drops entries that no longer qualify, so this call can
    // shorten the finder's list.
    static std::vector<engine::Node*> Nodes(TaggedObjectFinder& from) {
        std::vector<engine::Node*> nodes;
        for (const engine::Ref<engine::Node>& node : from.GetTransforms()) {
            nodes.push_back(node.get());
        }
        return nodes;
    }
};

TEST_F(Finder, DefaultsToThePlayerTagRefreshedAtWake) {
    TaggedObjectFinder fresh;
    EXPECT_FALSE(fresh.useCustomTags);
    EXPECT_EQ(fresh.tags, std::vector<std::string>{"Player"});
    EXPECT_EQ(fresh.cachePoint, CachePoint::AtWake);
}

// Pairs the point a finder is set to with the point announced to it.
struct RefreshCase {
    CachePoint cachePoint;
    CachePoint called;
    bool refreshed;
};

class RefreshPoint : public Finder, public testing::WithParamInterface<RefreshCase> {};

// The player appears after the finder is made, so a size of 1 can come only from this call.
TEST_P(RefreshPoint, RefreshesOnlyAtItsOwnPoint) {
    TaggedObjectFinder finder = MakeFinder(GetParam().cachePoint);
    AddPlayer({1, 0, 0});
    finder.CacheTransforms(GetParam().called);
    EXPECT_EQ(finder.GetTransforms().size(), GetParam().refreshed ? 1u : 0u);
}

// Points do not include one another: a finder set to EveryFrame ignores AtWake, and one set to
// AtWake ignores the frames.
INSTANTIATE_TEST_SUITE_P(Points, RefreshPoint,
                         testing::Values(RefreshCase{CachePoint::AtWake, CachePoint::AtWake, true},
                                         RefreshCase{CachePoint::AtWake, CachePoint::StateChanged, false},
                                         RefreshCase{CachePoint::AtWake, CachePoint::EveryFrame, false},
                                         RefreshCase{CachePoint::StateChanged, CachePoint::StateChanged,
                                                     true},
                                         RefreshCase{CachePoint::StateChanged, CachePoint::EveryFrame, false},
                                         RefreshCase{CachePoint::EveryFrame, CachePoint::EveryFrame, true},
                                         RefreshCase{CachePoint::EveryFrame, CachePoint::AtWake, false}));

TEST_F(Finder, TheBrainsFinderFollowsItsCachePoint) {
    // The brain woke before any player existed.
    ProbeState& a = AddState<ProbeState>("A");
    ProbeState& b = AddState<ProbeState>("B");
    brain->ChangeActiveState(&a);
    AddPlayer({1, 0, 0});
    Frames(1);
    EXPECT_TRUE(brain->objectFinder->GetTransforms().empty());  // AtWake: kept what it found at waking

    // Changing the cache point does not refresh by itself, and neither does a frame while it is
    // StateChanged. The switch to B refreshes at once, before another frame runs.
    brain->objectFinder->cachePoint = CachePoint::StateChanged;
    Frames(1);
    EXPECT_TRUE(brain->objectFinder->GetTransforms().empty());
    brain->ChangeActiveState(&b);
    EXPECT_EQ(brain->objectFinder->GetTransforms().size(), 1u);

    brain->objectFinder->cachePoint = CachePoint::EveryFrame;
    AddPlayer({2, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->objectFinder->GetTransforms().size(), 2u);
}

// The order of the tags comes before the order of creation, so the crate leads. Naming a tag twice
// lists its object twice, and nothing removes the repeat.
TEST_F(Finder, ListsTagsInOrderWithRepeatsAndSkipsInactiveObjects) {
    engine::SceneObject& player = AddPlayer({1, 0, 0});
    engine::SceneObject& crate = AddPlayer({2, 0, 0}, "Crate");
    AddPlayer({3, 0, 0}).SetActive(false);
    TaggedObjectFinder finder = MakeFinder(CachePoint::AtWake);
    finder.tags = {"Crate", "Player", "Player"};
    finder.CacheTransforms();
    EXPECT_EQ(Nodes(finder), (std::vector<engine::Node*>{&crate.node(), &player.node(), &player.node()}));
}

// Starts with four entries. The destroyed one goes after the frame ends, leaving three, and the
// retagged one goes at the next read, leaving two. Getting its old tag back does not restore it.
TEST_F(Finder, DropsDestroyedAndRetaggedObjectsWithoutARefreshKeepingTheOrder) {
    engine::SceneObject& first = AddPlayer({1, 0, 0});
    engine::SceneObject& second = AddPlayer({2, 0, 0});
    engine::SceneObject& third = AddPlayer({3, 0, 0});
    engine::SceneObject& fourth = AddPlayer({4, 0, 0});
    TaggedObjectFinder finder = MakeFinder(CachePoint::AtWake);
    finder.CacheTransforms();

    scene->Destroy(second);
    EXPECT_EQ(Nodes(finder).size(), 4u);  // destroyed at the end of the frame
    Frames(1);
    EXPECT_EQ(Nodes(finder), (std::vector<engine::Node*>{&first.node(), &third.node(), &fourth.node()}));

    first.SetTag("Dead");
    EXPECT_EQ(Nodes(finder), (std::vector<engine::Node*>{&third.node(), &fourth.node()}));
    AddPlayer({5, 0, 0});
    EXPECT_EQ(Nodes(finder).size(), 2u);  // found only at the next refresh
    first.SetTag("Player");
    EXPECT_EQ(Nodes(finder).size(), 2u);  // dropped for good until then
}

TEST_F(Finder, RefreshingEveryFrameReusesTheSameArray) {
    AddPlayer({1, 0, 0});
    AddPlayer({2, 0, 0});
    TaggedObjectFinder finder = MakeFinder(CachePoint::EveryFrame);
    finder.CacheTransforms();
    // Taken after the first refresh has sized the array. With the same two players, later
    // refreshes must refill it in place, so the address stays equal.
    const engine::Ref<engine::Node>* storage = finder.GetTransforms().data();
    for (int i = 0; i < 5; ++i) {
        finder.CacheTransforms(CachePoint::EveryFrame);
    }
    EXPECT_EQ(finder.GetTransforms().data(), storage);
}

// Without BindScene there is no scene to search, and a refresh leaves the list empty instead of
// failing.
TEST_F(Finder, AnUnboundFinderFindsNothing) {
    AddPlayer({1, 0, 0});
    TaggedObjectFinder unbound;
    unbound.CacheTransforms();
    EXPECT_TRUE(unbound.GetTransforms().empty());
}

// Counts the refreshes a brain's finder makes.
class CountingFinder : public TaggedObjectFinder {
public:
    int refreshes = 0;
    void CacheTransforms(CachePoint potentialCachePoint) override {
        // Calls for other points are not counted, because the base class does not refresh on them.
        refreshes += potentialCachePoint == cachePoint ? 1 : 0;
        TaggedObjectFinder::CacheTransforms(potentialCachePoint);
    }
};

class CountingBrain : public Mindrel::Mindrels {
public:
    Mindrel::TaggedObjectFinderPtr CreateObjectFinder() override {
        return std::make_shared<CountingFinder>();
    }
    // The cast is valid because CreateObjectFinder supplies this class; assigning another kind of
    // finder to objectFinder would break it.
    CountingFinder& finder() { return static_cast<CountingFinder&>(*objectFinder); }
};

class CachePoints : public Finder, public testing::WithParamInterface<CachePoint> {};

// The brain wakes and refreshes before the player exists, so its count is compared with a
// baseline. Adding the component refreshes it once more at once, whichever of the three points its
// finder is set to.
TEST_P(CachePoints, CachePlayerTagsOnAwakeRefreshesEveryBrainOnce) {
    engine::SceneObject& other = scene->Create("Other");
    auto& counting = other.AddComponent<CountingBrain>();
    counting.objectFinder->cachePoint = GetParam();
    const int before = counting.finder().refreshes;
    AddPlayer({1, 0, 0});
    scene->Create("Cache").AddComponent<Mindrel::CachePlayerTagsOnAwake>();
    EXPECT_EQ(counting.finder().refreshes, before + 1);
    EXPECT_EQ(counting.objectFinder->GetTransforms().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Points, CachePoints,
                         testing::Values(CachePoint::AtWake, CachePoint::StateChanged,
                                         CachePoint::EveryFrame));

// A count of 1 shows that the brain's own finder was already in place for the refresh at waking.
TEST_F(Finder, ADerivedBrainCanMakeItsOwnFinderClass) {
    engine::SceneObject& other = scene->Create("Other");
    auto& counting = other.AddComponent<CountingBrain>();
    EXPECT_NE(dynamic_cast<CountingFinder*>(counting.objectFinder.get()), nullptr);
    EXPECT_EQ(counting.finder().refreshes, 1);  // at waking
}

}  // namespace
}  // namespace agent_test
