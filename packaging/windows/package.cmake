# Makes the Windows installer and the portable zip of the programs installed
# in STAGE with all they load (cmake -P, from tools/windows-package.sh):
# writes the installer's lists of files and shortcuts, runs makensis, and
# packs the zip.
#
# Given: STAGE, OUTPUT_DIR, VERSION, PRODUCT, COMPANY, PROGRAMS_TABLE (the
# build's table of the programs, programs/programs.tsv), ICON (the programs'
# icon file) and MAKENSIS.
cmake_minimum_required(VERSION 3.25)
set(package chemistry-tests-${VERSION})

# The table: a header row naming the columns, target first, then a row a
# program, the fields separated by tabs; read into PROGRAMS (the targets) and
# <target>_<column> for each.
file(STRINGS ${PROGRAMS_TABLE} rows ENCODING UTF-8)
list(POP_FRONT rows header)
string(REPLACE "\t" ";" columns "${header}")
set(PROGRAMS "")
foreach(row IN LISTS rows)
    string(REPLACE "\t" ";" fields "${row}")
    list(GET fields 0 target)
    list(APPEND PROGRAMS ${target})
    foreach(column IN LISTS columns)
        list(POP_FRONT fields ${target}_${column})
    endforeach()
endforeach()

# The installer's lists: the files by folder, a shortcut for each program
# that starts it in its sample test's folder, examples/<topic>, and one for
# each of the teacher's tools.
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
# Every folder that holds a file, and every folder above it.
set(folders "")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    while(NOT folder IN_LIST folders)
        list(APPEND folders "${folder}")
        if(folder STREQUAL "")
            break()
        endif()
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
list(SORT folders)
set(install "")
set(remove "")
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "\\${folder}")
    if(folder STREQUAL "")
        set(windows_folder "")
    endif()
    string(APPEND install "    SetOutPath \"$INSTDIR${windows_folder}\"\n")
    foreach(file IN LISTS files)
        get_filename_component(file_folder "${file}" DIRECTORY)
        if(file_folder STREQUAL folder)
            get_filename_component(name "${file}" NAME)
            string(APPEND install "    File \"${STAGE}/${file}\"\n")
            string(APPEND remove "    Delete \"$INSTDIR${windows_folder}\\${name}\"\n")
        endif()
    endforeach()
endforeach()
list(REVERSE folders)
foreach(folder IN LISTS folders)
    if(folder)
        string(REPLACE "/" "\\" windows_folder "${folder}")
        string(APPEND remove "    RMDir \"$INSTDIR\\${windows_folder}\"\n")
    endif()
endforeach()
set(shortcuts "    CreateDirectory \"$SMPROGRAMS\\${PRODUCT}\"\n")
set(remove_shortcuts "")
foreach(target IN LISTS PROGRAMS)
    set(link "$SMPROGRAMS\\${PRODUCT}\\${${target}_title}.lnk")
    string(APPEND shortcuts "    SetOutPath \"$INSTDIR\\examples\\${${target}_topic}\"\n"
                            "    CreateShortcut \"${link}\" \"$INSTDIR\\${${target}_name}.exe\"\n")
    string(APPEND remove_shortcuts "    Delete \"${link}\"\n")
endforeach()
# The teacher's tools: testcheck, which started from the menu says how to
# use it; the same with --open, which shows a test dropped on it as the
# students will see it, in the browser; and the Russian guide.
foreach(tool "Проверка теста|testcheck.exe|" "Посмотреть тест|testcheck.exe|--open"
        "Руководство для учителя|руководство.html|")
    string(REPLACE "|" ";" tool "${tool}")
    list(GET tool 0 title)
    list(GET tool 1 file)
    list(GET tool 2 arguments)
    set(link "$SMPROGRAMS\\${PRODUCT}\\${title}.lnk")
    string(APPEND shortcuts "    SetOutPath \"$INSTDIR\"\n"
                            "    CreateShortcut \"${link}\" \"$INSTDIR\\${file}\" \"${arguments}\"\n")
    string(APPEND remove_shortcuts "    Delete \"${link}\"\n")
endforeach()
string(APPEND remove_shortcuts "    RMDir \"$SMPROGRAMS\\${PRODUCT}\"\n")
list(GET PROGRAMS 0 first)
file(WRITE ${OUTPUT_DIR}/lists/install.nsh
    "!define ICON_PROGRAM \"${${first}_name}.exe\"\n"
    "!define ICON_FILE \"${ICON}\"\n"
    "!macro InstallFiles\n${install}!macroend\n"
    "!macro RemoveFiles\n${remove}!macroend\n"
    "!macro CreateShortcuts\n${shortcuts}!macroend\n"
    "!macro RemoveShortcuts\n${remove_shortcuts}!macroend\n")

set(installer ${OUTPUT_DIR}/${package}-setup.exe)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
    ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DPRODUCT=${PRODUCT} -DCOMPANY=${COMPANY}
        -DLISTS=${OUTPUT_DIR}/lists -DOUTFILE=${installer} ${CMAKE_CURRENT_LIST_DIR}/installer.nsi
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Windows installer: ${installer}")

# The zip holds one folder named for the version. CMake's archiver marks its
# names UTF-8, as Windows reads them (Info-ZIP's zip 3.0 does not).
set(archive ${OUTPUT_DIR}/${package}-windows.zip)
file(REMOVE ${archive})
file(REMOVE_RECURSE ${OUTPUT_DIR}/zip)
file(COPY ${STAGE}/ DESTINATION ${OUTPUT_DIR}/zip/${package})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip
        ${package}
    WORKING_DIRECTORY ${OUTPUT_DIR}/zip COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${OUTPUT_DIR}/zip)
message(STATUS "Windows zip: ${archive}")
