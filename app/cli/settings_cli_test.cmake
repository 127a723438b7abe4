# velmora-cli settings, run as a user would. Called by CTest with
#   -DCLI=<the built tool> -DWORK=<a scratch folder>

function(run_cli expected_status)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "velmora-cli ${ARGN}: status ${status}, expected ${expected_status}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptChecks.cmake)


file(REMOVE_RECURSE ${WORK})

# First run on an empty program folder: folders and settings file made.
run_cli(0 --home ${WORK}/fresh settings)
expect_in("${out}" "ID=(未設定)")
expect_in("${out}" "Pass=(未設定)")
expect_in("${out}" "Data=${WORK}/fresh/data/")
foreach(made Spat4Velmora.INI Odds data archive log)
  if(NOT EXISTS ${WORK}/fresh/${made})
    message(FATAL_ERROR "first run did not make ${made}")
  endif()
endforeach()

# Personal data is masked, never printed (PIN 1234 scrambled).
file(WRITE ${WORK}/private/Spat4Velmora.INI
  "[PrivateInfo]\r\nID=87654321\r\nPass=01132137\r\nBirth=1971/02/03\r\n")
run_cli(0 settings --home ${WORK}/private)
expect_in("${out}" "ID=********")
expect_in("${out}" "Pass=********")
expect_in("${out}" "Birth=********")
foreach(secret 87654321 1234 1971)
  expect_not_in("${out}${err}" "${secret}")
endforeach()

# The login comes on standard input, never on the command line.
file(WRITE ${WORK}/login.txt "00345678\n1969-12-31\n2468\n")
execute_process(COMMAND ${CLI} --home ${WORK}/login settings --login INPUT_FILE ${WORK}/login.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "settings --login: status ${status}\n${out}\n${err}")
endif()
expect_in("${out}" "ID=********")
expect_in("${out}" "Birth=********")
file(READ ${WORK}/login/Spat4Velmora.INI ini)
expect_in("${ini}" "ID=345678")
expect_in("${ini}" "Birth=1969/12/31")
foreach(secret 345678 1969 2468)
  expect_not_in("${out}${err}" "${secret}")
endforeach()
run_cli(2 --home ${WORK}/login settings --id 12345678 --birth 1970-01-01)
expect_in("${err}" "--id は使えません。")
expect_in("${err}" "標準入力から読みます")
expect_not_in("${err}" "12345678")
file(READ ${WORK}/login/Spat4Velmora.INI after)
if(NOT after STREQUAL ini)
  message(FATAL_ERROR "a refused command line changed the settings file")
endif()
file(WRITE ${WORK}/login-long.txt "123456789\n1970-01-01\n")
execute_process(COMMAND ${CLI} --home ${WORK}/login settings --login INPUT_FILE ${WORK}/login-long.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "a nine-digit subscriber number was taken: ${status}\n${out}\n${err}")
endif()
expect_in("${err}" "1行目は加入者番号です")
expect_not_in("${err}" "123456789")

# Site overrides: https only.
run_cli(0 --home ${WORK}/fresh --site https://localhost:8443/keiba/pc settings)
expect_in("${out}" "SiteUrl=https://localhost:8443/keiba/pc")
run_cli(2 --home ${WORK}/fresh --site http://localhost/keiba/pc settings)
expect_in("${err}" "https")

run_cli(2 --home ${WORK}/fresh --site= settings)
expect_in("${err}" "--site の値がありません。")

# A Site.ini that cannot be read stops the tool, naming the file, instead of
# sending the login to the built-in address.
file(WRITE ${WORK}/badsite/Site.ini "\x01\x02 not an ini file\r\n")
run_cli(1 --home ${WORK}/badsite settings)
expect_in("${err}" "${WORK}/badsite/Site.ini")
file(REMOVE ${WORK}/badsite/Site.ini)
file(MAKE_DIRECTORY ${WORK}/badsite/Site.ini)
run_cli(1 --home ${WORK}/badsite settings)
expect_in("${err}" "Site.ini は読み込めるファイルではありません")

# Wrong command lines.
run_cli(2 --home ${WORK}/fresh nosuchcommand)
expect_in("${err}" "nosuchcommand というコマンドはありません。")
run_cli(2 --nosuchoption settings)
expect_in("${err}" "--nosuchoption というオプションはありません。")
run_cli(2 --home)
run_cli(2 --home ${WORK}/fresh settings extra)
expect_in("${err}" "velmora-cli: settings: オプションでない引数は使えません。\n使い方: velmora-cli settings [--login | --pin-stdin]")
run_cli(0 --help)
expect_in("${out}" "使い方: velmora-cli [オプション] コマンド [引数]")
expect_in("${out}" "settings")
