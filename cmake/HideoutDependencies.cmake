# The libraries the engine is built on, found on this machine as imported targets. The build includes this
# file, and so does the installed package's configuration: a game links the libraries of the machine it is
# built on, never paths of the machine the package was made on. In a package configuration a library that
# is missing makes find_package(Hideout) fail with its name; in the build it is an error.
include_guard(GLOBAL)

macro(hideout_require found what)
  if(NOT ${found})
    if(DEFINED CMAKE_FIND_PACKAGE_NAME)
      set(${CMAKE_FIND_PACKAGE_NAME}_FOUND FALSE)
      set(${CMAKE_FIND_PACKAGE_NAME}_NOT_FOUND_MESSAGE "${what} was not found")
      return()
    endif()
    message(FATAL_ERROR "${what} was not found")
  endif()
endmacro()

# hideout_external(name INCLUDE dir... LIBRARIES library...): an imported target hideout_external::name.
function(hideout_external name)
  cmake_parse_arguments(EXT "" "" "INCLUDE;LIBRARIES" ${ARGN})
  if(NOT TARGET hideout_external::${name})
    add_library(hideout_external::${name} INTERFACE IMPORTED)
    set_target_properties(hideout_external::${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${EXT_INCLUDE}"
                                                               INTERFACE_LINK_LIBRARIES "${EXT_LIBRARIES}")
  endif()
endfunction()

# What the public headers include.
find_package(glm QUIET)
hideout_require(glm_FOUND "GLM (libglm-dev)")
find_package(nlohmann_json 3 QUIET)
hideout_require(nlohmann_json_FOUND "nlohmann-json 3 (nlohmann-json3-dev)")

# What the engine's sources use, linked into a game with the engine.
find_package(Bullet QUIET)
hideout_require(BULLET_FOUND "Bullet (libbullet-dev)")
hideout_external(bullet INCLUDE ${BULLET_INCLUDE_DIRS} LIBRARIES ${BULLET_LIBRARIES})

find_path(HIDEOUT_RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
set(recast_libraries)
foreach(lib Recast Detour DetourCrowd)
  find_library(HIDEOUT_${lib}_LIBRARY ${lib})
  hideout_require(HIDEOUT_${lib}_LIBRARY "Recast/Detour's ${lib} (librecast-dev)")
  list(APPEND recast_libraries ${HIDEOUT_${lib}_LIBRARY})
endforeach()
hideout_require(HIDEOUT_RECAST_INCLUDE_DIR "Recast/Detour's headers (librecast-dev)")
hideout_external(recast INCLUDE ${HIDEOUT_RECAST_INCLUDE_DIR} LIBRARIES ${recast_libraries})

# glTF models (tinygltf, built by Debian with its stb and nlohmann-json); model images decode with stb_image.
find_path(HIDEOUT_TINYGLTF_INCLUDE_DIR tiny_gltf.h)
find_library(HIDEOUT_TINYGLTF_LIBRARY tinygltf)
hideout_require(HIDEOUT_TINYGLTF_LIBRARY "tinygltf (libtinygltf-dev)")
hideout_external(tinygltf INCLUDE ${HIDEOUT_TINYGLTF_INCLUDE_DIR} LIBRARIES ${HIDEOUT_TINYGLTF_LIBRARY})
find_path(HIDEOUT_STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb)
find_library(HIDEOUT_STB_LIBRARY stb)
hideout_require(HIDEOUT_STB_LIBRARY "stb (libstb-dev)")
hideout_external(stb INCLUDE ${HIDEOUT_STB_INCLUDE_DIR} LIBRARIES ${HIDEOUT_STB_LIBRARY})
