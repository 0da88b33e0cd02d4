# The docs target: Doxygen over the installed (public) headers. A warning on
# any of them fails the target, and the Docs.NoWarnings test runs the same
# check.
find_package(Doxygen)
if(NOT DOXYGEN_FOUND)
    message(STATUS "Doxygen not found: no docs target")
    return()
endif()
set(zr_docs_dirs
    ${PROJECT_SOURCE_DIR}/COMMON/INCLUDE
    ${PROJECT_SOURCE_DIR}/shapefile
    ${PROJECT_SOURCE_DIR}/dialogs
    ${PROJECT_SOURCE_DIR}/ZRDLL/INCLUDE
    ${PROJECT_SOURCE_DIR}/usersim/include)
# The installed stand-ins (build-only helpers under platform/ are not public).
foreach(p win owl zrstream gridkit editkit bde chart)
    list(APPEND zr_docs_dirs ${PROJECT_SOURCE_DIR}/platform/${p}/include)
endforeach()
list(APPEND zr_docs_dirs ${PROJECT_SOURCE_DIR}/presenter/include)
set(ZR_DOCS_INCLUDE_ROOTS ${zr_docs_dirs})
list(APPEND zr_docs_dirs ${PROJECT_BINARY_DIR}/include ${PROJECT_SOURCE_DIR}/docs/mainpage.md)
string(REPLACE ";" " " ZR_DOCS_INPUT "${zr_docs_dirs}")
string(REPLACE ";" " " ZR_DOCS_INCLUDE_ROOTS "${ZR_DOCS_INCLUDE_ROOTS}")
# Export macros and the class library's table macro expand to nothing.
set(zr_docs_macros "DECLARE_RESPONSE_TABLE(x)=")
foreach(t ${zr_targets})
    string(TOUPPER ${t} T)
    list(APPEND zr_docs_macros ${T}_EXPORT= ${T}_NO_EXPORT= ${T}_DEPRECATED=)
endforeach()
string(REPLACE ";" " " ZR_DOCS_PREDEFINED "${zr_docs_macros}")

# zr_doxyfile(<output-dir>): a Doxyfile writing into that folder.
function(zr_doxyfile out)
    set(ZR_DOCS_OUTPUT ${out})
    configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${out}/Doxyfile @ONLY)
endfunction()
set(zr_docs_check ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE})
set(zr_docs_script -P ${PROJECT_SOURCE_DIR}/cmake/ZrDocsCheck.cmake)
zr_doxyfile(${PROJECT_BINARY_DIR}/docs)
add_custom_target(docs
    COMMAND ${zr_docs_check} -DOUT=${PROJECT_BINARY_DIR}/docs ${zr_docs_script}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "API reference in ${PROJECT_BINARY_DIR}/docs/html"
    VERBATIM)
if(ZR_BUILD_TESTS)
    zr_doxyfile(${PROJECT_BINARY_DIR}/docs-check)
    add_test(NAME Docs.NoWarnings
        COMMAND ${zr_docs_check} -DOUT=${PROJECT_BINARY_DIR}/docs-check ${zr_docs_script}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(Docs.NoWarnings PROPERTIES LABELS docs TIMEOUT 300)
endif()
