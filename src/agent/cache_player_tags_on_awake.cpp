#include "agent/cache_player_tags_on_awake.h"

#include "agent/mindrels.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

void CachePlayerTagsOnAwake::Wake() {
    std::vector<Mindrels*> brains;
    scene().FindObjectsOfType(brains);
    for (Mindrels* brain : brains) {
        // Only the call matching the finder's own cache point refreshes it, so it refreshes exactly once.
        for (CachePoint point : {CachePoint::AtWake, CachePoint::StateChanged, CachePoint::EveryFrame}) {
            brain->objectFinder->CacheTransforms(point);
        }
    }
}

void RegisterCachePlayerTagsOnAwakeTypes() {
    engine::Register<CachePlayerTagsOnAwake>("Mindrel.CachePlayerTagsOnAwake");
}

}  // namespace Mindrel
