// Common base of the agent brain, its states and its triggers: a display name and a save identifier.
#pragma once

#include <string>

#include "engine/component.h"

namespace Mindrel {

// Hands out save identifiers that never repeat within a run: explicit ones push the counter forward.
class SaveIdDistributor {
public:
    static int currentId;

    // A fresh identifier for -1 (the first is 1); any other id comes back unchanged.
    static int GetId(int id);
    static void SetId(int id);
};

class AIComponent : public engine::Component {
public:
    int saveId = -1;

    // Sets the display name from DefaultDisplayName(); derived classes that override this call it first.
    void Constructed() override;

    // The registered full name of the class ("Mindrel.Mindrels"); concrete states and triggers return their
    // own literal ("Seek", "Timer").
    virtual std::string DefaultDisplayName() const;
    virtual std::string GetDisplayName() const { return displayName; }
    virtual void SetDisplayName(std::string newDisplayName) { displayName = std::move(newDisplayName); }

    int GetSaveID();
    void SetSaveID(int id);

protected:
    std::string displayName;
};

void RegisterAIComponentTypes();

}  // namespace Mindrel
