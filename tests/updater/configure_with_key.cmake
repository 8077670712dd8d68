# A configure of the whole project with an update key, as a release build
# makes it: it must succeed and hand the key to the updater's compilation.
#   cmake -DSOURCE=<source folder> -DBINARY=<scratch build folder> -P configure_with_key.cmake
cmake_minimum_required(VERSION 3.25)
set(key "KIZ1FPtnCHQbJAijSfQINgvBfeVEYuC5nzFr3GkqPmE=")
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
          -DKALTOR_BUILD_BENCH=OFF "-DKALTOR_UPDATE_PUBLIC_KEY=${key}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the configure with an update key failed:\n${err}")
endif()
file(STRINGS "${BINARY}/build.ninja" lines REGEX "KALTOR_UPDATE_PUBLIC_KEY=")
string(REPLACE "+" "\\+" pattern "${key}")
if(NOT lines MATCHES "KALTOR_UPDATE_PUBLIC_KEY=\\\\\"${pattern}\\\\\"")
  message(FATAL_ERROR "the key does not reach the updater's compile definitions")
endif()
file(REMOVE_RECURSE "${BINARY}")
