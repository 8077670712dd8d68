# Whether libraries carry the test hooks: the account driver on standard
# input (app/account/account_test_hook.*) and the route log
# (app/shell/route_log_hook.*), found by the names of their environment
# variables and of their functions, as the symbol tables and the strings of
# the libraries hold them.
#   cmake -DEXPECT=none|all -P cmake/test_hooks_check.cmake <library>...
# EXPECT=none: fails when any library holds any of them (a tree without the
# tests). EXPECT=all: fails when the libraries together miss one (the test
# tree's app.so), which keeps the names below those of the hooks.
set(hook_names KALTOR_ACCOUNT_TEST_HOOK account_test_hook KALTOR_TEST_ROUTE_LOG installRouteLogIfRequested)

set(libraries)
set(after_script FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_script)
    list(APPEND libraries "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    set(after_script TRUE)
  endif()
endforeach()
list(POP_FRONT libraries)  # the script itself
if(NOT libraries)
  message(FATAL_ERROR "test_hooks_check: no library given")
endif()

list(JOIN hook_names "|" pattern)
set(present)
set(found_anywhere)
foreach(library IN LISTS libraries)
  if(NOT EXISTS "${library}")
    message(FATAL_ERROR "test_hooks_check: no library at '${library}'")
  endif()
  file(STRINGS "${library}" found REGEX "${pattern}")
  foreach(name IN LISTS hook_names)
    string(FIND "${found}" "${name}" at)
    if(NOT at EQUAL -1)
      list(APPEND present "${name} in ${library}")
      list(APPEND found_anywhere ${name})
    endif()
  endforeach()
endforeach()

if(EXPECT STREQUAL "none")
  if(present)
    list(JOIN present "\n  " listed)
    message(FATAL_ERROR "Test hooks where only a test tree (KALTOR_BUILD_TESTS=ON) may have them:\n  ${listed}")
  endif()
elseif(EXPECT STREQUAL "all")
  set(missing ${hook_names})
  if(found_anywhere)
    list(REMOVE_ITEM missing ${found_anywhere})
  endif()
  if(missing)
    message(FATAL_ERROR "The test tree's hooks are not found by these names: ${missing}")
  endif()
else()
  message(FATAL_ERROR "test_hooks_check: EXPECT must be none or all")
endif()
