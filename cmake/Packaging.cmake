# Installing and packaging: `cmake --install` lays the programs out as a
# Linux desktop program (GNUInstallDirs), `cpack -G DEB` makes
# velmora_<version>_amd64.deb from the same layout.
#
# Qt's own Japanese texts come from Debian's qt6-translations-l10n (the
# program loads qtbase_ja from Qt's translations folder), the fonts from
# fonts-noto-cjk and the window system plugins from qt6-qpa-plugins: the
# package declares them instead of carrying copies. The shared libraries
# are found by dpkg-shlibdeps (dpkg-dev).
include(GNUInstallDirs)

set(VELMORA_SYSTEMD_USER_UNIT_DIR "lib/systemd/user" CACHE STRING
    "Where the systemd user units go, relative to the install prefix")
set(_velmora_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_velmora_id org.velmora.Velmora)

install(TARGETS velmora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VELMORA_BUILD_UI)
  install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${_velmora_packaging}/${_velmora_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_velmora_packaging}/${_velmora_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_velmora_packaging}/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES README.md CONTRIBUTING.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES examples/VelmoraTimeEvent.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The unattended mode's service names the tool by its installed path, known
# only when installing (cpack installs into /usr, a plain install wherever
# CMAKE_INSTALL_PREFIX says): the unit is written then. The timer is
# installed, not enabled.
install(FILES ${_velmora_packaging}/velmora-run.timer DESTINATION ${VELMORA_SYSTEMD_USER_UNIT_DIR})
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(_velmora_bin "${CMAKE_INSTALL_BINDIR}")
else()
  set(_velmora_bin "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
endif()
install(CODE "
  set(VELMORA_BIN \"${_velmora_bin}\")
  set(_unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELMORA_SYSTEMD_USER_UNIT_DIR}/velmora-run.service\")
  message(STATUS \"Installing: \${_unit}\")
  configure_file(\"${_velmora_packaging}/velmora-run.service.in\" \"\${_unit}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_unit}\")
")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SPAT4 odds of the Minami-Kanto local horse races")
set(CPACK_PACKAGE_DESCRIPTION
    "Logs in to SPAT4, downloads the day's meetings, race cards, odds of all nine bet types and results for Oi, Funabashi, Kawasaki and Urawa, shows a race in an odds browser, exports odds for PAT98 and PAT V50 readers and as CSV, and runs unattended on a timetable (velmora-cli run, started by a systemd user timer).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk, ca-certificates")
include(CPack)

if(VELMORA_BUILD_TESTS)
  # The package built from this build tree, unpacked and run.
  add_test(NAME velmora_package
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DWORK=${PROJECT_BINARY_DIR}/package-test
            -DVERSION=${PROJECT_VERSION} -DWITH_UI=${VELMORA_BUILD_UI}
            -P ${_velmora_packaging}/package_test.cmake)
  set_tests_properties(velmora_package PROPERTIES LABELS package TIMEOUT 300)
endif()
