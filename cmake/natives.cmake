# The rows of the native definition (src/host/native_list.h) made from the
# game's list, game-data/natives.tsv, which is the only place a native's
# hash, name and signature are written. The list is read whenever it
# changes: the build configures anew first.
set(KORVANDEL_NATIVES_TSV ${PROJECT_SOURCE_DIR}/game-data/natives.tsv)
set(KORVANDEL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVANDEL_NATIVES_TSV})

file(STRINGS ${KORVANDEL_NATIVES_TSV} native_lines REGEX "^0x")
set(native_rows "")
foreach(line ${native_lines})
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields field_count)
  # The sixth field, the public reference the row was checked against, is
  # for the reader.
  if(field_count LESS 5 OR field_count GREATER 6)
    message(FATAL_ERROR "${KORVANDEL_NATIVES_TSV}: not five or six fields: ${line}")
  endif()
  list(GET fields 0 hash)
  list(GET fields 1 name_space)
  list(GET fields 2 name)
  list(GET fields 3 parameters)
  list(GET fields 4 result)
  string(APPEND native_rows
    "    X(${hash}, ${name_space}, ${name}, \"${parameters}\", \"${result}\") \\\n")
endforeach()
file(CONFIGURE OUTPUT ${KORVANDEL_GENERATED_DIR}/host/native_rows.h CONTENT
"// Made by the build from game-data/natives.tsv: edit that list, not this.
// X(HASH, NAMESPACE, NAME, \"PARAMETERS\", \"RESULT\")
// clang-format off
#define KORVANDEL_NATIVES(X) \\
@native_rows@
// clang-format on
" @ONLY)
include_directories(${KORVANDEL_GENERATED_DIR})
