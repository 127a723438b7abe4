# The time-dependent suites once more in zones far from Japan's on either
# side: race time is Japan time, so no test may notice the machine's zone.
# One CTest entry per test program and zone, running the named suites only;
# an entry whose filter runs no test fails, so a renamed suite is noticed.

set(VELMORA_FAR_ZONES "Etc/GMT+12" "Pacific/Kiritimati")

# velmora_zone_tests(<test program> <gtest filter>)
function(velmora_zone_tests target filter)
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(zone IN LISTS VELMORA_FAR_ZONES)
    string(MAKE_C_IDENTIFIER "${zone}" id)
    add_test(NAME ${target}.zone.${id} COMMAND ${target} --gtest_filter=${filter})
    set_tests_properties(${target}.zone.${id} PROPERTIES
      ENVIRONMENT "TZ=${zone};QT_QPA_PLATFORM=offscreen"
      FAIL_REGULAR_EXPRESSION "Running 0 tests"
      LABELS zone)
  endforeach()
endfunction()

if(VELMORA_BUILD_TESTS)
  velmora_zone_tests(core_tests "JapanTime.*:DateTime.*:RacePaths.*:FileFixture.ChangeFileTime*:LogFixture.*")
  velmora_zone_tests(spat4_tests "KaisaiCheckFixture.*:KaisaiFixture.*")
  velmora_zone_tests(automation_tests
    "LzhArchiveTest.ReadsOlderHeaderLevels:*LzhExternalTest.KeepsTheModificationTime*:ArchiveFixture.*:SchedulerFixture.*")
  velmora_zone_tests(program_tests "MainFixture.*:FreshStart.*")
  velmora_zone_tests(windowlogic_tests "DownloadList.*:Schedule.*:MainTitle.*")
  velmora_zone_tests(spat4sim_tests "SimClockSpec.*:SimCommandLine.*")
  velmora_zone_tests(cli_tests "ToolInFarZone.*:CalendarCommand.*:ParseCliDate.*:CliDownload.DownloadsARaceAndTellsWhatFailed")
endif()
