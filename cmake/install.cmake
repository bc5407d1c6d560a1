# Installing pmfir: the programs, the package's commands, the manual page and
# the README; and a Debian package of the same files through CPack.
#
#   cmake --install build --prefix PREFIX
#   (cd build && cpack -G DEB)
#
# The build folder holds the same commands under the same names (pmfir,
# pmfir-select, pmfir-workspace, pmfir-shell), so that everything also runs
# from there uninstalled. A companion program adds its own install(TARGETS).
include(GNUInstallDirs)

# The package's shell commands, copied into the build folder beside the
# programs they start.
set(PMFIR_COMMANDS
  ${CMAKE_SOURCE_DIR}/tools/pmfir-workspace=pmfir-workspace
  ${CMAKE_SOURCE_DIR}/scripts/package-shell.sh=pmfir-shell)
foreach(_command IN LISTS PMFIR_COMMANDS)
  string(REPLACE "=" ";" _parts ${_command})
  list(GET _parts 0 _source)
  list(GET _parts 1 _name)
  configure_file(${_source} ${CMAKE_BINARY_DIR}/${_name} COPYONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/${_name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

install(TARGETS pmfir pmfir_select RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/pmfir.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME pmfir)
set(CPACK_PACKAGE_VENDOR "pmfir developers")
set(CPACK_PACKAGE_CONTACT "pmfir developers <pmfir@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive linear-phase FIR filter design (Parks-McClellan)")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pmfir)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "bash")
find_program(PMFIR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PMFIR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
