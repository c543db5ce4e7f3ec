#include "engine/nav/navigation.h"

namespace engine {

struct Navigation::Impl {};

Navigation::Navigation(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {}
Navigation::~Navigation() = default;

Status Navigation::Bake(const NavBakeSettings&) { return Status::Ok(); }
bool Navigation::hasMesh() const { return false; }
bool Navigation::CalculatePath(glm::vec3, glm::vec3, int, NavMeshPath& path) const {
    path.Clear();
    return false;
}
std::optional<glm::vec3> Navigation::SamplePosition(glm::vec3, float) const { return std::nullopt; }
void Navigation::Step(float) {}

}  // namespace engine
