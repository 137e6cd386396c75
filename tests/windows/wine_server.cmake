# The Wine server of a test run, running from the first Wine test to the
# last (the cleanup test ends it with `wineserver -k`):
#   cmake -DWINE=PATH -DWINESERVER=PATH -P wine_server.cmake
# Wine ends a server as soon as its last program has ended (Debian's
# wineserver starts it with -p0), and a program that starts while it is
# ending can fail at once; a new server then has to start the prefix's
# services again. A server kept for the run does neither. One left from a
# run that was cut short goes first.
if(NOT DEFINED ENV{WINEPREFIX})
  message(FATAL_ERROR "WINEPREFIX must be set to the prefix of the tests")
endif()
# Either ends a server of the prefix, or finds none, which is as good.
execute_process(COMMAND ${WINESERVER} -k ERROR_QUIET)
execute_process(COMMAND ${WINESERVER} -w)
# The server, and the prefix's services, which its first program starts
# and which then stay with it, are detached from every test's output: the
# test run reads a test's output to its end.
foreach(step "${WINESERVER};-p" "${WINE};cmd;/c;exit")
  execute_process(COMMAND ${step} RESULT_VARIABLE result
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed for the prefix $ENV{WINEPREFIX} (${result})")
  endif()
endforeach()
