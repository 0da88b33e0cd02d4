# Everything an installed copy carries besides the libraries: the version
# header, the CMake package, one pkg-config file per library, and the Debian
# packages CPack makes from the same install.
include(CMakePackageConfigHelpers)

# pkg-config file of one installed library. Requires lists what the target
# links PUBLIC (its headers expose those types, so a consumer links them too);
# Requires.private what it links PRIVATE.
function(zr_pkg_config target description)
    get_target_property(type ${target} TYPE)
    get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
    set(all "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(all ${target} LINK_LIBRARIES)
    endif()
    set(requires "")
    set(requires_private "")
    foreach(dep IN LISTS all public)
        # Only installed libraries have a .pc file; build-only helpers
        # (header-only, linked PRIVATE) leave nothing for a consumer to find.
        if(NOT dep IN_LIST zr_targets)
            continue()
        endif()
        if(dep IN_LIST public)
            list(APPEND requires ${dep})
        else()
            list(APPEND requires_private ${dep})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES requires)
    list(REMOVE_ITEM requires_private ${requires})
    list(REMOVE_DUPLICATES requires_private)
    set(ZR_PC_NAME ${target})
    set(ZR_PC_DESCRIPTION "${description}")
    string(REPLACE ";" ", " ZR_PC_REQUIRES "${requires}")
    string(REPLACE ";" ", " ZR_PC_REQUIRES_PRIVATE "${requires_private}")
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(ZR_PC_LIBS "")
    else()
        set(ZR_PC_LIBS "-L\${libdir} -l${target}")
    endif()
    file(RELATIVE_PATH ZR_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
    string(REGEX REPLACE "/$" "" ZR_PC_TO_PREFIX "${ZR_PC_TO_PREFIX}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/zr.pc.in
        ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endfunction()

# Installed libraries (the three and the stand-ins) with their CMake package:
# find_package(zr) gives zr::zrutils, zr::zravshp, zr::zrdialog and the
# stand-ins they link. Shared objects go to the runtime package, their
# unversioned links to -dev.
get_property(zr_targets GLOBAL PROPERTY ZR_INSTALLED_TARGETS)
install(TARGETS ${zr_targets} EXPORT zrTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zr)
install(EXPORT zrTargets NAMESPACE zr:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zr COMPONENT dev)
configure_package_config_file(cmake/zrConfig.cmake.in ${PROJECT_BINARY_DIR}/zrConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zr)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zrConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zrConfig.cmake ${PROJECT_BINARY_DIR}/zrConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zr COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/include/zr_version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zr COMPONENT dev)

set(zr_pc_zrutils "Arrays and string lists kept in record files, dates and times, grid controls")
set(zr_pc_zravshp "Shapefile reading, writing and projection, map objects, dBASE attributes")
set(zr_pc_zrdialog "Dialogs with a Help command, run-time layout and tabs")
set(zr_pc_zrwin "Stand-in: headless windows, messages and keyboard state")
set(zr_pc_zrowl "Stand-in: the GUI class library (modules, windows, dialogs, transfer)")
set(zr_pc_zrstream "Stand-in: text record streams")
set(zr_pc_zrgridkit "Stand-in: the spreadsheet grid control kit")
set(zr_pc_zreditkit "Stand-in: the date-time edit control kit")
set(zr_pc_zrbde "Stand-in: the database engine over dBASE tables")
set(zr_pc_zrmap "Stand-in: the map library's window, pens, brushes and shapes")
set(zr_pc_zrchart "Stand-in: the chart control (header only)")
set(zr_pc_zrpresent "On-screen presenter: shows the headless dialogs as FLTK widgets for a person to use")
set(zr_pc_zrusersim "Scripted users for driving dialogs, grids and edit controls in tests")
foreach(t ${zr_targets})
    if(NOT DEFINED zr_pc_${t})
        set(zr_pc_${t} "Part of the zr libraries")
    endif()
    zr_pkg_config(${t} "${zr_pc_${t}}")
endforeach()

# Each package carries the license as its copyright file.
foreach(component runtime dev tools)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZR_DEB_${component}} RENAME copyright
        COMPONENT ${component})
endforeach()

# Debian packages: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME zr)
set(CPACK_PACKAGE_VENDOR "the zr developers")
set(CPACK_PACKAGE_CONTACT "the zr developers <zr-dev@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shapefile, grid and dialog libraries")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools link the libraries of the runtime package, which is not installed
# while the packages are made: dpkg-shlibdeps looks for them in the build tree.
set(zr_lib_dirs "")
foreach(t ${zr_targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        get_target_property(dir ${t} BINARY_DIR)
        list(APPEND zr_lib_dirs ${dir})
    endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${zr_lib_dirs})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${ZR_DEB_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${ZR_DEB_dev})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${ZR_DEB_tools})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
# Libraries the tools load at run time (PROJ), which shlibdeps cannot see.
if(ZR_TOOLS_LOADED_PACKAGES)
    string(REPLACE ";" ", " CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${ZR_TOOLS_LOADED_PACKAGES}")
endif()
include(CPack)
cpack_add_component(runtime DISPLAY_NAME "Libraries"
    DESCRIPTION "The shared libraries zrutils, zravshp and zrdialog with the platform stand-ins and scripted users they and the tools load")
cpack_add_component(dev DISPLAY_NAME "Development files" DEPENDS runtime
    DESCRIPTION "Headers, unversioned library links, the CMake package and pkg-config files")
set(zr_tools_description "The shapefile import tool zrimport with its manual page")
if(TARGET zrgallery)
    string(APPEND zr_tools_description ", and the gallery zrgallery")
endif()
cpack_add_component(tools DISPLAY_NAME "Tools" DEPENDS runtime
    DESCRIPTION "${zr_tools_description}")
