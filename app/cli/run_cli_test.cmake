# velmora-cli run as a service manager stops it: SIGTERM (and SIGINT) end the
# run cleanly between ticks, with status 0 and the settings saved. Called by
# CTest with -DCLI=<the built tool> -DWORK=<a scratch folder>.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/Spat4Velmora.INI "[PrivateInfo]\r\nID=12345678\r\nBirth=1970/01/01\r\n")
file(WRITE ${WORK}/VelmoraTimeEvent.txt ";no events\r\n")

foreach(signal TERM INT)
  execute_process(
    COMMAND timeout --preserve-status -s ${signal} 1 ${CLI} --home ${WORK} run --tick-seconds 0.1
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "SIG${signal}: status ${status}\n${out}\n${err}")
  endif()
  string(FIND "${out}" "run: 停止: " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "SIG${signal}: no clean stop in:\n${out}\n${err}")
  endif()
  file(READ ${WORK}/Spat4Velmora.INI saved)
  string(FIND "${saved}" "[Position]" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "SIG${signal}: the settings were not saved")
  endif()
endforeach()
