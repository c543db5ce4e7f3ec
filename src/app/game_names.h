// The names in the game's scenes that the bot and the timeline go by: the enemy states they watch, the
// operations the level's interactables and buttons call, and the on-screen buttons the bot presses. A scene
// that renames one of them is no longer played or followed; they are read from here, and nowhere else.
#pragma once

#include <string_view>

namespace Mindrel {
class Mindrels;
}

namespace app::names {

// Enemy states: hunting the player, and looking for it where it was last seen.
inline constexpr std::string_view kSeek = "Seek";
inline constexpr std::string_view kAttack = "Attack";
inline constexpr std::string_view kSearch = "Search";

// What using one of the level's interactables does: count a notebook, open a lock, show an object, unlock
// another interactable (the chalk, the board).
inline constexpr std::string_view kNoteBookFound = "NoteBookFound";
inline constexpr std::string_view kUnlockLock = "UnlockLock";
inline constexpr std::string_view kSetActive = "SetActive";
inline constexpr std::string_view kUnlock = "Unlock";

// What the menus' and the question board's buttons call.
inline constexpr std::string_view kDenyConsent = "DenyConsent";
inline constexpr std::string_view kLoadScene = "LoadScene";
inline constexpr std::string_view kResumeGame = "ResumeGame";
inline constexpr std::string_view kShowRewardedVideoAds = "ShowRewardedVideoAds";
inline constexpr std::string_view kValidateAnswer = "ValidateAnswer";
inline constexpr std::string_view kEnterText = "EnterText";
inline constexpr std::string_view kClearAnswer = "ClearAnswer";

// On-screen buttons the bot presses besides those of the hiding spots.
inline constexpr std::string_view kInteractButton = "Interact";
inline constexpr std::string_view kRunButton = "Run";

// Whether a state of that name hunts the player.
bool HuntingState(std::string_view state);
// Whether the enemy hunts the player now.
bool Hunting(const Mindrel::Mindrels& enemy);
// Whether the enemy looks for the player where it lost it.
bool Searching(const Mindrel::Mindrels& enemy);

}  // namespace app::names
