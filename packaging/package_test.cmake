# The Debian package as a user gets it: made by cpack from the build tree,
# unpacked with dpkg-deb into a scratch folder, its files checked where a
# desktop expects them and its tool run. Called by CTest with
#   -DBUILD=<build tree> -DWORK=<scratch folder> -DVERSION=<x.y.z> -DWITH_UI=ON|OFF

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: status ${status}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ScriptChecks.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The DEB generator alone, its staging folder in the scratch folder.
execute_process(COMMAND cpack -G DEB -B ${WORK} --config ${BUILD}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(deb ${WORK}/velmora_${VERSION}_amd64.deb)
if(NOT status EQUAL 0 OR NOT EXISTS ${deb})
  message(FATAL_ERROR "cpack made no ${deb} (status ${status})\n${out}\n${err}")
endif()

# What apt needs to bring on a fresh machine: the libraries the programs
# link (found by dpkg-shlibdeps) and what they load or open by name.
run(dpkg-deb --field ${deb} Package Version Architecture Depends)
set(control "${out}")
foreach(field "Package: velmora" "Version: ${VERSION}" "Architecture: amd64"
              qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk ca-certificates libcurl4 libicu72 libc6)
  expect_in("${control}" "${field}")
endforeach()
if(WITH_UI)
  foreach(lib libqt6widgets6 libqt6charts6)
    expect_in("${control}" "${lib}")
  endforeach()
endif()

set(root ${WORK}/root)
run(dpkg-deb -x ${deb} ${root})
set(files
  usr/bin/velmora-cli
  usr/share/applications/org.velmora.Velmora.desktop
  usr/share/metainfo/org.velmora.Velmora.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/velmora.svg
  usr/share/doc/velmora/README.md
  usr/share/doc/velmora/docs/ARCHITECTURE.md
  usr/share/doc/velmora/examples/VelmoraTimeEvent.txt
  usr/lib/systemd/user/velmora-run.service
  usr/lib/systemd/user/velmora-run.timer)
if(WITH_UI)
  list(APPEND files usr/bin/velmora)
endif()
foreach(f ${files})
  if(NOT EXISTS ${root}/${f})
    run(dpkg-deb --contents ${deb})
    message(FATAL_ERROR "${f} is not in the package; it holds:\n${out}")
  endif()
endforeach()
# Only what belongs to the program: no test, benchmark or simulator programs.
file(GLOB programs RELATIVE ${root}/usr/bin ${root}/usr/bin/*)
list(SORT programs)
set(expected velmora-cli)
if(WITH_UI)
  set(expected velmora velmora-cli)
endif()
if(NOT programs STREQUAL expected)
  message(FATAL_ERROR "programs in the package: ${programs}, expected ${expected}")
endif()

# The service starts the installed tool with the guard time; the timer is
# a timer of the user's session; the menu entry starts the installed program.
file(READ ${root}/usr/lib/systemd/user/velmora-run.service service)
expect_in("${service}" "ExecStart=/usr/bin/velmora-cli run --until ")
file(READ ${root}/usr/lib/systemd/user/velmora-run.timer timer)
expect_in("${timer}" "WantedBy=timers.target")
file(READ ${root}/usr/share/applications/org.velmora.Velmora.desktop desktop)
expect_in("${desktop}" "Exec=velmora\n")
expect_in("${desktop}" "Icon=velmora\n")
expect_in("${desktop}" "Comment[ja]=大井・船橋・川崎・浦和のオッズ")

# The desktop's own checkers, where installed (scripts/install-deps does).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run(${DESKTOP_FILE_VALIDATE} ${root}/usr/share/applications/org.velmora.Velmora.desktop)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate --no-net ${root}/usr/share/metainfo/org.velmora.Velmora.metainfo.xml)
endif()
find_program(SYSTEMD_ANALYZE systemd-analyze)
if(SYSTEMD_ANALYZE)
  # Checks the units' syntax; the tool is named by its path in the package,
  # so the check runs on copies that point at the unpacked tool.
  file(READ ${root}/usr/lib/systemd/user/velmora-run.service unit)
  string(REPLACE "/usr/bin/velmora-cli" "${root}/usr/bin/velmora-cli" unit "${unit}")
  file(WRITE ${WORK}/units/velmora-run.service "${unit}")
  file(COPY ${root}/usr/lib/systemd/user/velmora-run.timer DESTINATION ${WORK}/units)
  run(${SYSTEMD_ANALYZE} verify --man=no ${WORK}/units/velmora-run.service ${WORK}/units/velmora-run.timer)
endif()

# The unpacked tool runs (no test support, no build tree needed).
run(${root}/usr/bin/velmora-cli --help)
expect_in("${out}" "使い方: velmora-cli")
expect_in("${out}" "run [--tick-seconds N] [--until HH:MM]")

# An installed tool keeps its data in the per-user folder, not beside
# itself (the unpacked bin folder is writable, as ~/.local/bin would be),
# and its first run says where that is.
set(folder ${WORK}/home/.local/share/velmora)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${WORK}/home
                        ${root}/usr/bin/velmora-cli settings
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "velmora-cli settings: status ${status}\n${out}\n${err}")
endif()
expect_in("${err}" "初めての起動です。設定、データ、ログは ${folder} に置きます")
expect_in("${out}" "プログラムフォルダ: ${folder}")
if(NOT EXISTS ${folder}/Spat4Velmora.INI OR EXISTS ${root}/usr/bin/Spat4Velmora.INI)
  message(FATAL_ERROR "the settings file is not in ${folder} alone")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${WORK}/home
                        ${root}/usr/bin/velmora-cli settings
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "a second run: status ${status}, said:\n${err}")
endif()
