// What a run's arithmetic rests on beyond our own code: the physics and navigation libraries, the C and C++
// runtimes (their maths functions), the compiler, and the word sizes the state hash sees. A recording names
// them, so that a replay on another machine can say where the two differ.
#pragma once

#include <map>
#include <string>

namespace engine {

// By name: "bullet", "recast", "c", "c++", "compiler", "pointerBits", "hashWordBits" (e.g. "bullet" is
// "3.24", "c" is "glibc 2.36").
std::map<std::string, std::string> BuildVersions();

}  // namespace engine
