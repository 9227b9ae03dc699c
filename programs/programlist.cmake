# Reads programs.list into PROGRAMS (the targets) and, for each target, the
# variables <target>_NAME, _TITLE, _ENGLISH, _TOPIC, _KEYWORD, _COMMENT and _SCREENSHOT.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/programs.list program_lines REGEX "^[^#]" ENCODING UTF-8)
set(PROGRAMS "")
foreach(line IN LISTS program_lines)
    string(REPLACE "|" ";" fields "${line}")
    list(POP_FRONT fields target)
    list(APPEND PROGRAMS ${target})
    foreach(field NAME TITLE ENGLISH TOPIC KEYWORD COMMENT SCREENSHOT)
        list(POP_FRONT fields ${target}_${field})
    endforeach()
endforeach()
set(PROGRAMS_DATA_DIR ${CMAKE_INSTALL_DATADIR}/chemistry-tests)
