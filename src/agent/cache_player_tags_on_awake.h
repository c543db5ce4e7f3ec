// A scene component that makes every active brain's finder refresh once when it wakes, whatever the
// finder's cache point.
#pragma once

#include "engine/component.h"

namespace Mindrel {

class CachePlayerTagsOnAwake : public engine::Component {
public:
    void Wake() override;
};

void RegisterCachePlayerTagsOnAwakeTypes();

}  // namespace Mindrel
