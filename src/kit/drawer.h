// A drawer: slides by slideOffset (in its parent's axes) when open.
#pragma once

#include <glm/glm.hpp>

#include "kit/openable.h"

namespace kit {

class Drawer : public Openable {
public:
    glm::vec3 slideOffset{0, 0, 0.4f};  // not zero
    float clearance = 0.5f;  // how far the player must stand beyond and beside the open drawer; not negative

    void Wake() override;

protected:
    void Place(float amount) override;
    bool ClearOfSweep(glm::vec3 position, glm::vec3& clearPosition) const override;

private:
    glm::vec3 closedPosition_{0};
};

void RegisterDrawerTypes();

}  // namespace kit
