/*
 * Gives agent components a save identifier and a display name. Identifiers come from one counter
 * shared by the process, and custom names sit in one shared map keyed by component address.
 */
#include "agent/ai_component.h"

#include <unordered_map>

#include "engine/registration.h"
#include "engine/type_registry.h"

namespace Mindrel {

int SaveIdDistributor::currentId = 0;

int SaveIdDistributor::GetId(int id) {
    return id == -1 ? ++currentId : id;
}

void SaveIdDistributor::SetId(int id) {
    // The counter only rises: at 3, an id of 7 moves it to 7 and the next fresh one is 8, while an
    // id of 5 afterwards changes nothing.
    if (currentId < id) {
        currentId = id;
    }
}

namespace {
// The display names given by SetDisplayName, each removed with its component.
std::unordered_map<const AIComponent*, std::string>& OwnDisplayNames() {
    static std::unordered_map<const AIComponent*, std::string> names;
    return names;
}
}  // namespace

AIComponent::~AIComponent() {
    // The flag is true exactly when the map has an entry for this component, which spares unnamed
    // ones the lookup and lets GetDisplayName use at() without a missing key.
    if (hasOwnDisplayName_) {
        OwnDisplayNames().erase(this);
    }
}

std::string AIComponent::GetDisplayName() const {
    return hasOwnDisplayName_ ? OwnDisplayNames().at(this) : DefaultDisplayName();
}

void AIComponent::SetDisplayName(std::string newDisplayName) {
    OwnDisplayNames()[this] = std::move(newDisplayName);
    // Set after the insertion, so a failed insertion leaves no flag without an entry.
    hasOwnDisplayName_ = true;
}

std::string AIComponent::DefaultDisplayName() const {
    const engine::TypeInfo* info = type();
    return info ? info->fullName() : std::string();
}

int AIComponent::GetSaveID() {
    // The drawn identifier is stored, so later calls return the same one.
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
