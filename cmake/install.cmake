# What `cmake --install` puts in place, by component:
#   agent  the engine, agent and flight libraries with their headers under include/hideout and the package
#          configuration (find_package(Hideout COMPONENTS agent) → hideout::agent): what another game builds on
#   tools  the scene tools' library (hideout::tools) and headers, for a game's own --check, --list-types, --schema
#   debug  the same libraries with their debug information, in lib/hideout-debug; a game that sets
#          HIDEOUT_DEBUG_INFO before find_package(Hideout) links those
#   game   the game with its data, desktop entry and icon, which is also what the .deb holds (its debug
#          information goes into the separate debug-symbols package)
# The libraries of agent and tools are installed without debug information.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(HIDEOUT_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/hideout)
set(HIDEOUT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Hideout)
set(HIDEOUT_INSTALL_DEBUGDIR ${CMAKE_INSTALL_LIBDIR}/hideout-debug)
# The game's data, relative to the executable's folder: the runner looks there when no --data is given.
set(HIDEOUT_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/hideout/data)

# hideout_install_library(target export-name component): installs a library into the component's export
# set; a static library goes stripped of its debug information, and as built into the debug component.
function(hideout_install_library target export_name component)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  install(TARGETS ${target} EXPORT Hideout_${component} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT ${component})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>\"
                  COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT ${component})
    install(FILES $<TARGET_FILE:${target}> DESTINATION ${HIDEOUT_INSTALL_DEBUGDIR} COMPONENT debug)
  endif()
  set_property(GLOBAL APPEND PROPERTY HIDEOUT_INSTALLED_COMPONENTS ${component})
endfunction()

# Called once every module exists.
function(hideout_install_package)
  hideout_install_library(hideout_deps_engine deps_engine agent)
  hideout_install_library(hideout_deps_engine_private deps_engine_private agent)
  get_property(components GLOBAL PROPERTY HIDEOUT_INSTALLED_COMPONENTS)
  list(REMOVE_DUPLICATES components)
  foreach(component IN LISTS components)
    install(EXPORT Hideout_${component} NAMESPACE hideout:: FILE Hideout_${component}.cmake
            DESTINATION ${HIDEOUT_INSTALL_CMAKEDIR} COMPONENT ${component})
  endforeach()
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/HideoutConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/HideoutConfig.cmake
                                INSTALL_DESTINATION ${HIDEOUT_INSTALL_CMAKEDIR}
                                PATH_VARS HIDEOUT_INSTALL_DEBUGDIR)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/HideoutConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/HideoutConfig.cmake ${PROJECT_BINARY_DIR}/HideoutConfigVersion.cmake
                ${PROJECT_SOURCE_DIR}/cmake/HideoutDependencies.cmake
          DESTINATION ${HIDEOUT_INSTALL_CMAKEDIR} COMPONENT agent)
endfunction()

# The game: executable, data, desktop entry, icon; and the .deb made of them (scripts/package), stripped, with
# its debug information in the debug-symbols package beside it (hideout-dbgsym).
function(hideout_install_game)
  install(TARGETS hideout RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${HIDEOUT_INSTALL_DATADIR} COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/hideout.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/hideout.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps COMPONENT game)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME hideout)
  set(CPACK_PACKAGE_VENDOR "Hideout")
  set(CPACK_PACKAGE_CONTACT "Hideout developers <hideout@localhost>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person horror escape game")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL game)
  set(CPACK_DEBIAN_GAME_PACKAGE_NAME hideout)
  set(CPACK_DEBIAN_GAME_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_GAME_DEBUGINFO_PACKAGE ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
  include(CPack)
endfunction()
