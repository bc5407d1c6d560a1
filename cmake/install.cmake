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

# The package shell, copied into the build folder beside the programs it
# starts.
configure_file(${CMAKE_SOURCE_DIR}/scripts/package-shell.sh ${CMAKE_BINARY_DIR}/pmfir-shell COPYONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/pmfir-shell DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS pmfir pmfir_select pmfir_workspace RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A manual page for every installed command.
file(GLOB PMFIR_MANUAL_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/*.1)
install(FILES ${PMFIR_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME pmfir)
set(CPACK_PACKAGE_VENDOR "pmfir developers")
set(CPACK_PACKAGE_CONTACT "pmfir developers <pmfir@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive linear-phase FIR filter design (Parks-McClellan)")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pmfir)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# pmfir-print draws its pages in fontconfig's monospaced font; the package
# names the font it is tested with (the libraries come from shlibdeps).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "bash, fonts-dejavu-core")
find_program(PMFIR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PMFIR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
