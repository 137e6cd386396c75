# cmake -DZIP=... -DEXPECTED="a;b;c" -DSOURCES="path;path;path" -DWORK=dir -P check_release.cmake
# The release zip holds exactly the expected files, each equal to the file
# it was made from.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT EXISTS ${ZIP})
  message(FATAL_ERROR "no release package at ${ZIP}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${WORK} ${WORK}/*)
list(SORT found)
set(wanted ${EXPECTED})
list(SORT wanted)
if(NOT found STREQUAL wanted)
  message(FATAL_ERROR "${ZIP} holds [${found}], not [${wanted}]")
endif()

foreach(name source IN ZIP_LISTS EXPECTED SOURCES)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${source}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${name} in ${ZIP} differs from ${source}")
  endif()
  file(SIZE ${WORK}/${name} size)
  message(STATUS "${name}: ${size} bytes")
endforeach()
