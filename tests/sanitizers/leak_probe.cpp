// A leak of our own, on purpose: a world made and never destroyed. Under the asan preset's leak detection
// and its suppressions (which name only system libraries) this must still be reported.
#include "engine/world.h"

int main() {
    auto* world = new engine::World(1);
    world->NewScene();
    world = nullptr;
    return 0;
}
