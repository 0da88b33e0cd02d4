# Steps shared by the install checks (cmake -P scripts).

# Runs a command; stops the check with its output when it fails.
#   zr_run(<out-var> COMMAND <args...>)
function(zr_run out)
    cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
    execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE stdout
        ERROR_VARIABLE stderr)
    if(NOT rc EQUAL 0)
        string(REPLACE ";" " " cmd "${ARG_COMMAND}")
        message(FATAL_ERROR "failed (${rc}): ${cmd}\n${stdout}\n${stderr}")
    endif()
    set(${out} "${stdout}" PARENT_SCOPE)
endfunction()

# Fails unless `text` matches `regex`.
function(zr_expect_match text regex what)
    if(NOT text MATCHES "${regex}")
        message(FATAL_ERROR "${what}: expected to match '${regex}', got:\n${text}")
    endif()
endfunction()

# The sanitizer flags a consumer needs when the libraries were built with them.
set(zr_consumer_flags "")
if(ZR_SANITIZE)
    set(zr_consumer_flags -fsanitize=address,undefined)
endif()

# Builds the consumer with CMake's find_package against `prefix` and runs it.
function(zr_consumer_cmake prefix work)
    string(REPLACE ";" " " flags "${zr_consumer_flags}")
    zr_run(out COMMAND ${CMAKE_COMMAND} -S ${ZR_CONSUMER_DIR} -B ${work}
        -G ${ZR_GENERATOR} -DCMAKE_CXX_COMPILER=${ZR_CXX} -DCMAKE_PREFIX_PATH=${prefix}
        -DZR_VERSION=${ZR_VERSION} -DCMAKE_CXX_FLAGS=${flags} -DCMAKE_EXE_LINKER_FLAGS=${flags})
    zr_run(out COMMAND ${CMAKE_COMMAND} --build ${work})
    zr_run(out COMMAND ${work}/consumer)
    zr_expect_match("${out}" "consumer ok ${ZR_VERSION}" "CMake consumer")
endfunction()

# Builds the consumer with the compiler and `pkg-config --cflags --libs`
# over the .pc files in `pcdir` and runs it.
function(zr_consumer_pkg_config pcdir libdir work)
    file(MAKE_DIRECTORY ${work})
    set(pc ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcdir} PKG_CONFIG_LIBDIR=${pcdir} pkg-config)
    file(GLOB pcfiles ${pcdir}/*.pc)
    list(LENGTH pcfiles n)
    if(n LESS 12)
        message(FATAL_ERROR "expected a .pc file per library in ${pcdir}, found ${n}")
    endif()
    foreach(f ${pcfiles})
        get_filename_component(module ${f} NAME_WE)
        zr_run(version COMMAND ${pc} --modversion ${module})
        zr_expect_match("${version}" "^${ZR_VERSION}\n$" "${module}.pc version")
    endforeach()
    zr_run(flags COMMAND ${pc} --cflags --libs zravshp zrdialog zrutils)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    zr_run(out COMMAND ${ZR_CXX} -std=c++20 ${zr_consumer_flags} ${ZR_CONSUMER_DIR}/main.cpp
        ${flags} -Wl,-rpath,${libdir} -o ${work}/consumer)
    zr_run(out COMMAND ${work}/consumer)
    zr_expect_match("${out}" "consumer ok ${ZR_VERSION}" "pkg-config consumer")
endfunction()

# Runs the installed import tool with no library path of the caller's.
function(zr_tool_runs bindir)
    zr_run(out COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
        ${bindir}/zrimport --version)
    zr_expect_match("${out}" "^zrimport ${ZR_VERSION}\n$" "installed zrimport --version")
    zr_run(out COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
        ${bindir}/zrimport info ${ZR_SAMPLE})
    zr_expect_match("${out}" "shapes: 6\n" "installed zrimport info")
    if(ZR_PRESENTER)
        # The presenter is loaded from beside the other libraries when asked
        # for: with a display that cannot be opened, the display is the reason.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH DISPLAY=:7734
            ${bindir}/zrimport import ${ZR_SAMPLE} --coef Name --show --csv -
            RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
        zr_expect_match("${rc}" "^1$" "installed zrimport --show without a display: exit")
        zr_expect_match("${stderr}" "cannot show the field matching dialog: "
            "installed zrimport --show without a display")
        if(stderr MATCHES "cannot be loaded")
            message(FATAL_ERROR "installed zrimport cannot load its presenter:\n${stderr}")
        endif()
    endif()
endfunction()
