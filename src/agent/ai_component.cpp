#include "agent/ai_component.h"

#include "engine/registration.h"
#include "engine/type_registry.h"

namespace Mindrel {

int SaveIdDistributor::currentId = 0;

int SaveIdDistributor::GetId(int id) {
    return id == -1 ? ++currentId : id;
}

void SaveIdDistributor::SetId(int id) {
    if (currentId < id) {
        currentId = id;
    }
}

void AIComponent::Constructed() {
    displayName = DefaultDisplayName();
}

std::string AIComponent::DefaultDisplayName() const {
    const engine::TypeInfo* info = type();
    return info ? info->fullName() : std::string();
}

int AIComponent::GetSaveID() {
    saveId = SaveIdDistributor::GetId(saveId);
    return saveId;
}

void AIComponent::SetSaveID(int id) {
    saveId = id;
    SaveIdDistributor::SetId(id);
}

void RegisterAIComponentTypes() {
    engine::Register<AIComponent>("Mindrel.AIComponent")
        .Field("saveId", &AIComponent::saveId,
               "identifier kept in saved games; -1 draws a fresh one that no other component of the run has");
}

}  // namespace Mindrel
