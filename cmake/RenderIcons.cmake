# Renders the item icons; a machine without GL still builds (the game then shows empty
# pictures for the icons). Run as: cmake -DAUTHOR=... -DOUT=... -DSUPPRESSIONS=... -P RenderIcons.cmake
set(ENV{SDL_VIDEODRIVER} offscreen)
# Sanitizer builds: the GL driver's own leaks at exit are not ours.
set(ENV{LSAN_OPTIONS} "suppressions=${SUPPRESSIONS}:print_suppressions=0")
execute_process(
  COMMAND "${AUTHOR}" render-icons --out "${OUT}"
  RESULT_VARIABLE result
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  string(REGEX REPLACE "\n.*" "" first_line "${errors}")
  # Under CI (CONFETTO_CI=1) GL is part of the install: a missing icon is a broken step.
  if(DEFINED ENV{CONFETTO_CI} AND NOT "$ENV{CONFETTO_CI}" STREQUAL "" AND NOT "$ENV{CONFETTO_CI}" STREQUAL "0")
    message(FATAL_ERROR "icons were not rendered (exit ${result}): ${first_line}")
  endif()
  message(WARNING "icons were not rendered (exit ${result}): ${first_line}")
endif()
