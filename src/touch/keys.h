// Key codes of the desktop keys the game reads, as engine::Input numbers them: a letter key is its
// lower-case character code ('e' is 101), a digit key its character code ('1' is 49); the keys without a
// character have the numbers below.
#pragma once

#include <string>
#include <string_view>

namespace touch::keys {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int UpArrow = 273;
inline constexpr int DownArrow = 274;
inline constexpr int RightArrow = 275;
inline constexpr int LeftArrow = 276;
inline constexpr int Shift = 304;
inline constexpr int Control = 306;

// The key of a letter: Letter('E') == Letter('e') == 101.
constexpr int Letter(char letter) {
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
}

// The key's name for people: "E", "1", "Esc", "Space", "Shift", "Up"; "" for -1 (no key).
std::string Name(int code);
// The key a name of Name's gives back (a letter in either case); -1 for a name no key has.
int FromName(std::string_view name);

}  // namespace touch::keys
