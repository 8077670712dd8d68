# The check of KALTOR_UPDATE_PUBLIC_KEY: empty, or a 32-byte Ed25519 key as 64
# hex digits or as 44 characters of base64 (43 and one "=").
# CMake's regular expressions have no {n} counts, so lengths are checked apart.
# Also runs as a script: cmake -DKEY=<key> -P cmake/update_key.cmake
function(kaltor_check_update_key key)
  if(key STREQUAL "")
    return()
  endif()
  string(LENGTH "${key}" length)
  if(length EQUAL 64 AND key MATCHES "^[0-9A-Fa-f]+$")
    return()
  endif()
  if(length EQUAL 44 AND key MATCHES "^[A-Za-z0-9+/]+=$")
    return()
  endif()
  message(FATAL_ERROR "KALTOR_UPDATE_PUBLIC_KEY must be a 32-byte key as 64 hex digits or base64 (got ${length} characters)")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kaltor_check_update_key("${KEY}")
endif()
