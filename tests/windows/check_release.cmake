# The players' package holds exactly the expected files, each equal to the
# file it was made from; its texts have Windows line ends, no placeholder
# left unfilled, and the README names the version. Either the release zip
# is unpacked, or the build is installed with `cmake --install`:
#
#   cmake -DZIP=file.zip ... -P check_release.cmake
#   cmake -DINSTALL_FROM=build-folder ... -P check_release.cmake
#   with -DEXPECTED="a;b;c" -DSOURCES="path;path;path" -DVERSION=x.y.z -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(DEFINED ZIP)
  if(NOT EXISTS ${ZIP})
    message(FATAL_ERROR "no release package at ${ZIP}")
  endif()
  set(package ${ZIP})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${ZIP}")
  endif()
else()
  set(package "the installed folder ${WORK}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${INSTALL_FROM} --prefix ${WORK}
                  RESULT_VARIABLE installed)
  if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install ${INSTALL_FROM} failed")
  endif()
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${WORK} ${WORK}/*)
list(SORT found)
set(wanted ${EXPECTED})
list(SORT wanted)
if(NOT found STREQUAL wanted)
  message(FATAL_ERROR "${package} holds [${found}], not [${wanted}]")
endif()

foreach(name source IN ZIP_LISTS EXPECTED SOURCES)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${source}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${name} in ${package} differs from ${source}")
  endif()
  file(SIZE ${WORK}/${name} size)
  message(STATUS "${name}: ${size} bytes")
  if(name MATCHES "\\.asi$")
    continue()
  endif()

  # In hexadecimal, byte by byte: file(READ) as text drops the CRs.
  file(READ ${WORK}/${name} bytes HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
  string(REPLACE " 0d 0a" "" bytes "${bytes}")
  string(FIND "${bytes}" " 0a" bare_lf)
  if(NOT bare_lf EQUAL -1)
    message(FATAL_ERROR "${name} in ${package} has a line end without CR")
  endif()
  file(STRINGS ${WORK}/${name} placeholders REGEX "@[A-Za-z_]+@")
  if(placeholders)
    message(FATAL_ERROR "${name} in ${package} has unfilled placeholders: ${placeholders}")
  endif()
endforeach()

file(STRINGS ${WORK}/Korvandel-README.txt title LIMIT_COUNT 1)
if(NOT title STREQUAL "Korvandel ${VERSION}")
  message(FATAL_ERROR "the players' README begins \"${title}\", not \"Korvandel ${VERSION}\"")
endif()
