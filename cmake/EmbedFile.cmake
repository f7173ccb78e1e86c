# Turns a file into a C++ source holding its bytes as a constant array:
#
#   cmake -DINPUT=file -DOUTPUT=out.cpp -DSYMBOL=kName [-DHEADER=path/decl.h] -P EmbedFile.cmake
#
# defines lumo::kName (const unsigned char[]) and lumo::kNameSize (std::size_t,
# the file's exact length). HEADER, when given, is included so the compiler
# checks the definitions against their declarations.
foreach(var INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedFile.cmake: ${var} is required")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")

set(text "// Generated from ${INPUT} by cmake/EmbedFile.cmake; do not edit.\n")
string(APPEND text "#include <cstddef>\n")
if(DEFINED HEADER)
  string(APPEND text "#include \"${HEADER}\"\n")
endif()
string(APPEND text "\nnamespace lumo {\n\n")
if(size EQUAL 0)
  # An array cannot be empty; the size still says 0.
  string(APPEND text "extern const unsigned char ${SYMBOL}[] = {0};\n")
else()
  string(APPEND text "extern const unsigned char ${SYMBOL}[] = {\n  ${bytes}\n};\n")
endif()
string(APPEND text "extern const std::size_t ${SYMBOL}Size = ${size};\n\n}  // namespace lumo\n")

# Rewrite only on change, so dependants rebuild only when the bytes change.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
