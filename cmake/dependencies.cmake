# Third-party libraries from Debian packages (cmake/HideoutDependencies.cmake). Only engine sources include
# Bullet, Recast/Detour, tinygltf and stb, never a public header.
include(${CMAKE_CURRENT_LIST_DIR}/HideoutDependencies.cmake)

# Recordings name the libraries a run's story rests on; Recast's headers do not say their version, so it is
# the Debian package's, as installed when the build was configured.
execute_process(COMMAND dpkg-query -W -f=\${Version} librecast-dev OUTPUT_VARIABLE RECAST_VERSION
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE recast_query)
if(NOT recast_query EQUAL 0 OR NOT RECAST_VERSION)
  set(RECAST_VERSION unknown)
endif()
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/engine/build_versions.cpp PROPERTIES
                            COMPILE_DEFINITIONS HIDEOUT_RECAST_VERSION="${RECAST_VERSION}")


# What every module's headers include: GLM, and the JSON library's declarations.
add_library(hideout_deps_engine INTERFACE)
target_link_libraries(hideout_deps_engine INTERFACE glm::glm nlohmann_json::nlohmann_json)

# Private to the engine's sources.
add_library(hideout_deps_engine_private INTERFACE)
target_link_libraries(hideout_deps_engine_private INTERFACE hideout_external::bullet hideout_external::recast
                      hideout_external::tinygltf hideout_external::stb)
target_compile_definitions(hideout_deps_engine_private INTERFACE GLM_ENABLE_EXPERIMENTAL)

function(hideout_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${HIDEOUT_WERROR}>:-Werror>)
endfunction()

if(HIDEOUT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(HIDEOUT_SANITIZE)
  # GCC's "undefined" leaves out float-to-integer conversions that overflow; they are undefined all the same.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
