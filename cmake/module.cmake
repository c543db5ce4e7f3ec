# hideout_module(name DEPENDS ... [INTERNAL header ...] [INSTALL component]): a library target hideout::name
# from src/name/**/*.cpp and a test program from tests/name/**/*.cpp. A module without sources yet gets no
# targets. INSTALL: the install component (cmake/install.cmake) that holds its library and headers; the
# game's own modules are installed only inside the game.
#
# The module exports only its own folder: its include root in the build tree holds src/name alone (as a
# link), so `#include "name/..."` finds its headers and those of the modules it depends on, and an include of
# any other module does not compile. INTERNAL headers (paths below src/name) are for the module's own
# sources and tests: they are not installed, and tests/layering checks that no other module includes them.
function(hideout_module name)
  cmake_parse_arguments(MOD "" "INSTALL" "DEPENDS;INTERNAL" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(include_root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${include_root}/${name} SYMBOLIC)

  add_library(hideout_${name} STATIC ${sources})
  add_library(hideout::${name} ALIAS hideout_${name})
  target_include_directories(hideout_${name} PUBLIC $<BUILD_INTERFACE:${include_root}>
                                                   $<INSTALL_INTERFACE:${HIDEOUT_INSTALL_INCLUDEDIR}>)
  target_link_libraries(hideout_${name} PUBLIC ${MOD_DEPENDS})
  if(name STREQUAL "engine")
    target_link_libraries(hideout_${name} PRIVATE hideout_deps_engine_private)
  endif()
  hideout_warnings(hideout_${name})
  set_property(GLOBAL APPEND PROPERTY HIDEOUT_MODULES hideout::${name})
  if(MOD_INSTALL)
    hideout_install_library(hideout_${name} ${name} ${MOD_INSTALL})
    set(internal_patterns)
    foreach(header IN LISTS MOD_INTERNAL)
      list(APPEND internal_patterns PATTERN ${header} EXCLUDE)
    endforeach()
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/${name}/ DESTINATION ${HIDEOUT_INSTALL_INCLUDEDIR}/${name}
            COMPONENT ${MOD_INSTALL} FILES_MATCHING PATTERN "*.h" ${internal_patterns})
  endif()

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
    target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE hideout::${name} hideout_test_support GTest::gtest)
    hideout_warnings(${name}_tests)
    gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
