// Common base of the agent brain, its states and its triggers: a display name and a save identifier.
#pragma once

#include <memory>
#include <string>

#include "agent/tagged_object_finder.h"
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

    ~AIComponent() override;

    // The registered full name of the class ("Mindrel.Mindrels"); concrete states and triggers return their
    // own literal ("Seek", "Timer").
    virtual std::string DefaultDisplayName() const;
    // DefaultDisplayName() until SetDisplayName gives another.
    virtual std::string GetDisplayName() const;
    virtual void SetDisplayName(std::string newDisplayName);
    // The finder the brain, a state or a trigger makes for itself: a new one with its defaults.
    virtual TaggedObjectFinderPtr CreateObjectFinder() { return std::make_shared<TaggedObjectFinder>(); }

    int GetSaveID();
    void SetSaveID(int id);

private:
    // A name given by SetDisplayName is kept aside, by component, so that the many that keep their class's
    // name carry no string: the fields a frame reads come sooner after the component's header.
    bool hasOwnDisplayName_ = false;
};

void RegisterAIComponentTypes();

}  // namespace Mindrel
