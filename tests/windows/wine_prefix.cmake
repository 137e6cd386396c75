# The Wine prefix of the test runs, in the build:
#   cmake -DACTION=make -DPREFIX=DIR -DWINE=PATH -DWINEBOOT=PATH -DWINESERVER=PATH
#         -P wine_prefix.cmake
#     makes it, unless the prefix there was made whole by the same Wine: the
#     build makes it once beside compiling, and the test runs reuse it;
#   cmake -DACTION=stop -DPREFIX=DIR -DWINESERVER=PATH -P wine_prefix.cmake
#     ends its Wine server and the Windows services that Wine ran in it.
# WINEPREFIX=DIR must be set in the environment, so that no Wine program
# ever falls back to the prefix in the user's home.
if(NOT PREFIX OR NOT "$ENV{WINEPREFIX}" STREQUAL PREFIX)
  message(FATAL_ERROR "WINEPREFIX must be set to PREFIX (${PREFIX})")
endif()

if(ACTION STREQUAL "make")
  # Written last, once the server has saved the registry: the prefix is whole.
  set(made ${PREFIX}/korvandel-made-by)
  execute_process(COMMAND ${WINE} --version OUTPUT_VARIABLE version ERROR_QUIET
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(EXISTS ${made} AND EXISTS ${PREFIX}/drive_c/windows/system32)
    file(READ ${made} made_by)
    if(made_by STREQUAL version)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE ${PREFIX})
  execute_process(COMMAND ${WINEBOOT} -i RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${PREFIX}/drive_c/windows/system32)
    message(FATAL_ERROR "wineboot -i could not make the prefix ${PREFIX} (${result})")
  endif()
  execute_process(COMMAND ${WINESERVER} -w)
  file(WRITE ${made} "${version}")
elseif(ACTION STREQUAL "stop")
  # The server may have ended by itself already, which is just as good.
  execute_process(COMMAND ${WINESERVER} -k)
else()
  message(FATAL_ERROR "ACTION must be make or stop")
endif()
