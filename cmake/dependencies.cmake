# Third-party libraries from Debian packages. Only engine sources include them, never a public header.
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Bullet REQUIRED)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  list(APPEND RECAST_LIBRARIES ${RECAST_${lib}_LIBRARY})
endforeach()

add_library(hideout_deps_engine INTERFACE)
target_link_libraries(hideout_deps_engine INTERFACE glm::glm)
target_compile_definitions(hideout_deps_engine INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Private to the engine's sources.
add_library(hideout_deps_engine_private INTERFACE)
target_include_directories(hideout_deps_engine_private SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR})
target_link_libraries(hideout_deps_engine_private INTERFACE nlohmann_json::nlohmann_json ${BULLET_LIBRARIES}
                      ${RECAST_LIBRARIES})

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
