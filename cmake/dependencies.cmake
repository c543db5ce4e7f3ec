# Third-party libraries from Debian packages. Only engine sources include them, never a public header.
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Bullet REQUIRED)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  list(APPEND RECAST_LIBRARIES ${RECAST_${lib}_LIBRARY})
endforeach()
# Recordings name the libraries a run's story rests on; Recast's headers do not say their version, so it is
# the Debian package's, as installed when the build was configured.
execute_process(COMMAND dpkg-query -W -f=\${Version} librecast-dev OUTPUT_VARIABLE RECAST_VERSION
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE recast_query)
if(NOT recast_query EQUAL 0 OR NOT RECAST_VERSION)
  set(RECAST_VERSION unknown)
endif()
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/engine/build_versions.cpp PROPERTIES
                            COMPILE_DEFINITIONS HIDEOUT_RECAST_VERSION="${RECAST_VERSION}")

# glTF models (tinygltf, built by Debian with its stb and nlohmann-json); model images decode with stb_image,
# Ogg Vorbis sound with stb_vorbis (Debian's libstb holds their code).
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
find_library(TINYGLTF_LIBRARY tinygltf REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)

add_library(hideout_deps_engine INTERFACE)
target_link_libraries(hideout_deps_engine INTERFACE glm::glm)
target_compile_definitions(hideout_deps_engine INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Private to the engine's sources.
add_library(hideout_deps_engine_private INTERFACE)
target_include_directories(hideout_deps_engine_private SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR}
                           ${TINYGLTF_INCLUDE_DIR} ${STB_INCLUDE_DIR})
target_link_libraries(hideout_deps_engine_private INTERFACE nlohmann_json::nlohmann_json ${BULLET_LIBRARIES}
                      ${RECAST_LIBRARIES} ${TINYGLTF_LIBRARY} ${STB_LIBRARY})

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
