#include "engine/build_versions.h"

#include <cstddef>
#include <string>

#include <LinearMath/btScalar.h>
#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#ifndef HIDEOUT_RECAST_VERSION
#define HIDEOUT_RECAST_VERSION "unknown"
#endif

namespace engine {

namespace {

// The C library the process runs on, which may be newer than the one it was built against.
std::string CRuntime() {
#if defined(__GLIBC__)
    return std::string("glibc ") + gnu_get_libc_version();
#else
    return "unknown";
#endif
}

std::string CxxRuntime() {
#if defined(_LIBCPP_VERSION)
    return "libc++ " + std::to_string(_LIBCPP_VERSION);
#elif defined(__GLIBCXX__)
    return "libstdc++ " + std::to_string(_GLIBCXX_RELEASE) + " (" + std::to_string(__GLIBCXX__) + ")";
#else
    return "unknown";
#endif
}

std::string Compiler() {
#if defined(__clang__)
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown";
#endif
}

}  // namespace

std::map<std::string, std::string> BuildVersions() {
    return {
        {"bullet", std::to_string(BT_BULLET_VERSION / 100) + "." + std::to_string(BT_BULLET_VERSION % 100)},
        {"recast", HIDEOUT_RECAST_VERSION},
        {"c", CRuntime()},
        {"c++", CxxRuntime()},
        {"compiler", Compiler()},
        {"pointerBits", std::to_string(sizeof(void*) * 8)},
        // The state hash takes text lengths as size_t.
        {"hashWordBits", std::to_string(sizeof(size_t) * 8)},
    };
}

}  // namespace engine
