# Checks shared by the CMake-script tests (run with cmake -P).

function(expect_in text pattern)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${pattern}\" in:\n${text}")
  endif()
endfunction()

function(expect_not_in text pattern)
  string(FIND "${text}" "${pattern}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "\"${pattern}\" must not appear in:\n${text}")
  endif()
endfunction()
