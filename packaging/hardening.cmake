# A release build takes Debian's hardening flags (stack protector, fortified
# functions, read-only relocations, immediate binding) from dpkg-buildflags,
# as a Debian package's own build would; the optimisation and debugging
# flags stay those of the build type. Those flags are for this system's ELF
# programs: a build for another system does without them.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CMAKE_CROSSCOMPILING)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(DPKG_${kind} UNIX_COMMAND "${flags}")
        endforeach()
        add_compile_options(${DPKG_CPPFLAGS} ${DPKG_CXXFLAGS})
        add_link_options(${DPKG_LDFLAGS})
    endif()
endif()
