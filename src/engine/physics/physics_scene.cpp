#include "engine/physics/physics_scene.h"

namespace engine {

struct PhysicsScene::Impl {};

PhysicsScene::PhysicsScene(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {}
PhysicsScene::~PhysicsScene() = default;

bool PhysicsScene::Raycast(glm::vec3, glm::vec3, RaycastHit&, float, int) { return false; }
bool PhysicsScene::Linecast(glm::vec3, glm::vec3, RaycastHit&, int) { return false; }
bool PhysicsScene::CapsuleCast(glm::vec3, glm::vec3, float, glm::vec3, float, int) { return false; }
void PhysicsScene::Step() {}
void PhysicsScene::Add(Collider&) {}
void PhysicsScene::Remove(Collider&) {}

}  // namespace engine
