# Makes the Debian packages with CPack, unpacks them into a scratch root
# (dpkg -x, no root needed), checks their dependencies, and builds and runs
# the consumer and the tool against that root.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE ${ZR_WORK_DIR})
set(debs ${ZR_WORK_DIR}/debs)
set(root ${ZR_WORK_DIR}/root)
zr_run(arch COMMAND dpkg --print-architecture)
string(STRIP "${arch}" arch)
zr_run(out COMMAND cpack -G DEB --config ${ZR_BUILD_DIR}/CPackConfig.cmake -B ${debs})
file(GLOB packages ${debs}/*.deb)
foreach(name runtime dev tools)
    set(deb ${debs}/${ZR_DEB_${name}}_${ZR_VERSION}-1_${arch}.deb)
    if(NOT EXISTS ${deb})
        message(FATAL_ERROR "no package ${deb}; made: ${packages}")
    endif()
    zr_run(depends COMMAND dpkg-deb -f ${deb} Depends)
    set(depends_${name} "${depends}")
    zr_run(contents_${name} COMMAND dpkg-deb -c ${deb})
    zr_run(out COMMAND dpkg -x ${deb} ${root})
endforeach()
# Computed by dpkg-shlibdeps: the C++ runtime; and the libraries' own package.
zr_expect_match("${depends_runtime}" "libstdc\\+\\+6" "runtime Depends")
zr_expect_match("${depends_tools}" "libstdc\\+\\+6" "tools Depends")
# PROJ is loaded at run time, not linked: its package is named all the same.
zr_expect_match("${depends_tools}" "libproj[0-9]+" "tools Depends")
zr_expect_match("${depends_tools}" "${ZR_DEB_runtime} \\(= ${ZR_VERSION}-1\\)" "tools Depends")
zr_expect_match("${depends_dev}" "${ZR_DEB_runtime} \\(= ${ZR_VERSION}-1\\)" "dev Depends")

# Each file in the package it belongs to: headers and unversioned links only in
# -dev, shared objects only in the runtime package, programs only in the tools.
string(REGEX MATCH "[^\n]*/include/[^\n]*" stray "${contents_runtime}${contents_tools}")
string(REGEX MATCH "\\./[^ \n]*\\.so\\.[0-9][0-9.]*" stray_so "${contents_dev}${contents_tools}")
string(REGEX MATCH "[^\n]*/bin/[^\n]*" stray_bin "${contents_runtime}${contents_dev}")
if(stray OR stray_so OR stray_bin)
    message(FATAL_ERROR "a file in the wrong package: ${stray} ${stray_so} ${stray_bin}")
endif()

set(usr ${root}/usr)
foreach(f ${ZR_LIBDIR}/libzravshp.so ${ZR_LIBDIR}/libzravshp.so.${ZR_VERSION_MAJOR}
        include/zr/zr_version.h include/zr/shpread.h ${ZR_LIBDIR}/cmake/zr/zrConfig.cmake
        ${ZR_LIBDIR}/pkgconfig/zravshp.pc share/man/man1/zrimport.1
        share/doc/${ZR_DEB_runtime}/copyright)
    if(NOT EXISTS ${usr}/${f})
        message(FATAL_ERROR "the packages hold no ${f}")
    endif()
endforeach()
zr_consumer_cmake(${usr} ${ZR_WORK_DIR}/consumer-cmake)
zr_consumer_pkg_config(${usr}/${ZR_LIBDIR}/pkgconfig ${usr}/${ZR_LIBDIR}
    ${ZR_WORK_DIR}/consumer-pc)
zr_tool_runs(${usr}/${ZR_BINDIR})
# The gallery, when built, is in the tools package and finds every library.
if(ZR_GALLERY)
    zr_run(out COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
        ldd ${usr}/${ZR_BINDIR}/zrgallery)
    if(out MATCHES "not found")
        message(FATAL_ERROR "zrgallery from the package misses libraries:\n${out}")
    endif()
endif()
