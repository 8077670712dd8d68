# How our targets compile fast: a unity build in batches of sources, and a
# precompiled header of the Qt and standard headers (with GoogleTest's for the
# tests) made once and reused by every target.
#
# kaltor_build_speed(<target> [TEST])
option(KALTOR_UNITY_BUILD "Compile our targets as unity builds, in batches of sources" ON)
option(KALTOR_PRECOMPILED_HEADERS "Reuse one precompiled header of Qt (and GoogleTest) in our targets" ON)
set(KALTOR_UNITY_BATCH_SIZE 8 CACHE STRING "Sources of ours per unity batch")
# The C++ that Qt compiles our QML into is the largest part of the build. A
# tree that is only built to be tested can compile it cheaper (the sanitizer
# tree: "-fno-sanitize=all;-O0;-g0"); those sources then parse their headers
# without the precompiled header, made with the target's own flags.
set(KALTOR_QMLCACHE_COMPILE_OPTIONS "" CACHE STRING "Compile options added for Qt's compiled QML only")
# The same for the GoogleTest programs (their precompiled header included):
# the sanitizer tree compiles them at -O0, the code under test keeps its level.
set(KALTOR_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options added for the GoogleTest programs only")

# Only headers that every target of ours can see (Qt Core, the standard
# library, nlohmann-json, GoogleTest) go in: a target whose flags differ from
# the header's falls back to the plain headers, which must still be found.
set(kaltor_pch_headers
  <QByteArray> <QDateTime> <QHash> <QList> <QMap> <QObject> <QPointer> <QString> <QStringList>
  <QTimer> <QUrl> <QVariant>
  <algorithm> <functional> <memory> <optional> <string> <vector>
  <nlohmann/json.hpp>)

if(KALTOR_PRECOMPILED_HEADERS)
  set(stub ${CMAKE_BINARY_DIR}/kaltor_pch_stub.cpp)
  file(WRITE ${stub} "// The precompiled headers' own translation unit.\n")
  add_library(kaltor_pch STATIC ${stub})
  target_link_libraries(kaltor_pch PRIVATE Qt6::Core nlohmann_json::nlohmann_json)
  target_precompile_headers(kaltor_pch PRIVATE ${kaltor_pch_headers})
  if(KALTOR_BUILD_TESTS)
    add_library(kaltor_pch_test STATIC ${stub})
    target_link_libraries(kaltor_pch_test PRIVATE Qt6::Core nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    target_precompile_headers(kaltor_pch_test PRIVATE ${kaltor_pch_headers} <gtest/gtest.h> <gmock/gmock.h>)
    target_compile_options(kaltor_pch_test PRIVATE ${KALTOR_TEST_COMPILE_OPTIONS})
  endif()
endif()

function(kaltor_build_speed target)
  cmake_parse_arguments(A "TEST" "" "" ${ARGN})
  if(A_TEST)
    target_compile_options(${target} PRIVATE ${KALTOR_TEST_COMPILE_OPTIONS})
  endif()
  if(KALTOR_QMLCACHE_COMPILE_OPTIONS)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/.*\\.cpp$")
    if(sources)
      set_source_files_properties(${sources} PROPERTIES
        COMPILE_OPTIONS "${KALTOR_QMLCACHE_COMPILE_OPTIONS}" SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
  if(KALTOR_UNITY_BUILD)
    # Our own sources only, in groups of KALTOR_UNITY_BATCH_SIZE; what Qt
    # generates for the target (moc, QML type registrations, compiled QML)
    # compiles on its own as before.
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(count 0)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} generated)
      if(generated)
        continue()
      endif()
      math(EXPR batch "${count} / ${KALTOR_UNITY_BATCH_SIZE}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${target}_${batch}")
      math(EXPR count "${count} + 1")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  if(KALTOR_PRECOMPILED_HEADERS)
    if(A_TEST)
      target_precompile_headers(${target} REUSE_FROM kaltor_pch_test)
    else()
      target_precompile_headers(${target} REUSE_FROM kaltor_pch)
    endif()
  endif()
endfunction()
