# The forms of KALTOR_UPDATE_PUBLIC_KEY the configure takes and refuses, each
# checked by the configure's own check (cmake/update_key.cmake) in a script run.
#   cmake -DSOURCE=<source folder> -P update_key_forms.cmake
cmake_minimum_required(VERSION 3.25)
set(cases
  "ok|"
  "ok|0123456789abcdef0123456789abcdef0123456789abcdef0123456789ABCDEF"
  "ok|KIZ1FPtnCHQbJAijSfQINgvBfeVEYuC5nzFr3GkqPmE="
  "ok|+/+/+/+/+/+/+/+/+/+/+/+/+/+/+/+/+/+/+/+/+/8="
  "refused|0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde"
  "refused|0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef0"
  "refused|0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeg"
  "refused|KIZ1FPtnCHQbJAijSfQINgvBfeVEYuC5nzFr3GkqPmE"
  "refused|KIZ1FPtnCHQbJAijSfQINgvBfeVEYuC5nzFr3GkqPm=="
  "refused|KIZ1FPtnCHQbJAijSfQINgvBfeVEYuC5nzFr3GkqP-E="
  "refused|not a key")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 expected)
  list(LENGTH parts count)
  set(key "")
  if(count GREATER 1)
    list(GET parts 1 key)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} "-DKEY=${key}" -P "${SOURCE}/cmake/update_key.cmake"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(outcome ok)
  else()
    set(outcome refused)
  endif()
  if(NOT outcome STREQUAL expected)
    message(SEND_ERROR "key \"${key}\": ${outcome}, expected ${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} key form(s) handled wrongly")
endif()
