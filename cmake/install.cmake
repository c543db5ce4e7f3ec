# What `cmake --install` puts in place: the module libraries with their headers under include/hideout and
# a package configuration (find_package(Hideout COMPONENTS agent) → hideout::agent), component "dev"; the
# game with its data, desktop entry and icon, component "game", which is also what the .deb holds.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(HIDEOUT_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/hideout)
set(HIDEOUT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Hideout)
# The game's data, relative to the executable's folder: the runner looks there when no --data is given.
set(HIDEOUT_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/hideout/data)

# hideout_install_library(target export-name): installs a library into the package's export set.
function(hideout_install_library target export_name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  install(TARGETS ${target} EXPORT HideoutTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
endfunction()

# Called once every module exists.
function(hideout_install_package)
  hideout_install_library(hideout_deps_engine deps_engine)
  hideout_install_library(hideout_deps_engine_private deps_engine_private)
  hideout_install_library(hideout_all all)
  install(FILES ${PROJECT_SOURCE_DIR}/src/register_all_types.h DESTINATION ${HIDEOUT_INSTALL_INCLUDEDIR}
          COMPONENT dev)
  install(EXPORT HideoutTargets NAMESPACE hideout:: DESTINATION ${HIDEOUT_INSTALL_CMAKEDIR} COMPONENT dev)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/HideoutConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/HideoutConfig.cmake
                                INSTALL_DESTINATION ${HIDEOUT_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/HideoutConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/HideoutConfig.cmake ${PROJECT_BINARY_DIR}/HideoutConfigVersion.cmake
          DESTINATION ${HIDEOUT_INSTALL_CMAKEDIR} COMPONENT dev)
endfunction()

# The game: executable, data, desktop entry, icon; and the .deb made of them (scripts/package).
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
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
  include(CPack)
endfunction()
