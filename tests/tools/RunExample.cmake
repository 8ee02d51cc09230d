# Assembles an example of docs/examples with pv27-as and runs it through RunFirmware.cmake, so that
# the firmware the documentation shows keeps assembling and doing what it says.
#   AS, SOURCE and everything RunFirmware.cmake takes (ROM is set here)
set(ROM ${WORKDIR}.rom.bin)
execute_process(COMMAND ${AS} ${SOURCE} -o ${ROM} --rom RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pv27-as ${SOURCE} failed (${status}):\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/RunFirmware.cmake)
