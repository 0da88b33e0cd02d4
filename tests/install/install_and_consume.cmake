# Installs the build into a fresh prefix and builds and runs a consumer.
file(REMOVE_RECURSE ${ZR_WORK_DIR})
set(prefix ${ZR_WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${ZR_BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
    message(FATAL_ERROR "install failed: ${rc}")
endif()
set(flags "")
if(ZR_SANITIZE)
    set(flags "-fsanitize=address,undefined")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${ZR_CONSUMER_DIR} -B ${ZR_WORK_DIR}/consumer
        -G ${ZR_GENERATOR} -DCMAKE_CXX_COMPILER=${ZR_CXX} -DCMAKE_PREFIX_PATH=${prefix}
        -DCMAKE_CXX_FLAGS=${flags} -DCMAKE_EXE_LINKER_FLAGS=${flags}
    RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "consumer configure failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${ZR_WORK_DIR}/consumer RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "consumer build failed: ${rc}")
endif()
execute_process(COMMAND ${ZR_WORK_DIR}/consumer/consumer RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message(STATUS "${out}")
if(rc OR NOT out MATCHES "consumer ok")
    message(FATAL_ERROR "consumer run failed: ${rc}")
endif()
