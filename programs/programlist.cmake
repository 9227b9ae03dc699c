# Reads programs.list into PROGRAMS (the targets) and, for each target, the
# variables <target>_NAME, _VARIANT, _CREDIT, _TITLE, _ENGLISH, _TOPIC,
# _KEYWORD, _COMMENT and _SCREENSHOT; and writes the list as a table for the
# scripts, programs/programs.tsv in the build folder: a header row naming the
# columns (target first), then a row a program, the fields separated by tabs.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/programs.list program_lines REGEX "^[^#]" ENCODING UTF-8)
set(program_fields NAME VARIANT CREDIT TITLE ENGLISH TOPIC KEYWORD COMMENT SCREENSHOT)
set(PROGRAMS "")
string(TOLOWER "target;${program_fields}" program_table)
list(JOIN program_table "\t" program_table)
foreach(line IN LISTS program_lines)
    string(REPLACE "|" ";" fields "${line}")
    list(POP_FRONT fields target)
    list(APPEND PROGRAMS ${target})
    foreach(field IN LISTS program_fields)
        list(POP_FRONT fields ${target}_${field})
    endforeach()
    string(REPLACE "|" "\t" row "${line}")
    string(APPEND program_table "\n${row}")
endforeach()
# cmake-lint: disable=E1126
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/programs/programs.tsv CONTENT "${program_table}\n" @ONLY)
if(WIN32)
    set(PROGRAMS_DATA_DIR examples)
else()
    set(PROGRAMS_DATA_DIR ${CMAKE_INSTALL_DATADIR}/chemistry-tests)
endif()
