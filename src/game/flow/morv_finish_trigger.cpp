/*
 * Passes the player's arrival on to MorvMenuManager::FinishLevel, which accepts it only while the
 * run phase is Playing, so a caught player cannot finish the level.
 */
#include "game/flow/morv_finish_trigger.h"

#include "engine/faults.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "game/flow/morv_menu_manager.h"

namespace game {

void MorvFinishTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) {
        return;
    }
    if (MorvMenuManager* menu = Need<MorvMenuManager>(*this)) {
        menu->FinishLevel();
    }
}

void RegisterFinishTriggerTypes() {
    engine::Register<MorvFinishTrigger>("game.MorvFinishTrigger");
}

}  // namespace game
