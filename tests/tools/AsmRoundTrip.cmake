# Command-line checks of pv27-as and pv27-dis --source, run as cmake -P with
#   -DAS=pv27-as -DDIS=pv27-dis -DWORKDIR=scratch folder, and either
#   -DSOURCE=file: assemble it, list it with --source, assemble that and compare the two images;
#   or -DMODE=errors: a faulty source must give status 1, its messages, and no image.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "errors")
  file(WRITE ${WORKDIR}/bad.s "nop\n1: nop\n\tbr nowhere\n")
  # Relative names in the messages, as given on the command line.
  execute_process(COMMAND ${AS} bad.s -o bad.bin WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status ERROR_VARIABLE err)
  set(expected "bad.s:2:1: a label must start with a letter, '_' or '.' (a local label is digits and '$')\n    1: nop\n    ^\nbad.s:3:5: undefined name nowhere\n     br nowhere\n        ^\n")
  if(NOT status EQUAL 1 OR NOT err STREQUAL expected)
    message(FATAL_ERROR "status ${status}, messages:\n${err}\nexpected:\n${expected}")
  endif()
  if(EXISTS ${WORKDIR}/bad.bin)
    message(FATAL_ERROR "an image was written despite the errors")
  endif()
  # A fault in an included file is named by the path to it from the working folder.
  file(WRITE ${WORKDIR}/main.s ".include \"part/row.s\"\n")
  file(WRITE ${WORKDIR}/part/row.s "nop\n.byte 100\n")
  execute_process(COMMAND ${AS} main.s -o main.bin WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status ERROR_VARIABLE err)
  set(expected "part/row.s:2:7: the value 100 does not fit in a byte\n    .byte 100\n          ^\n")
  if(NOT status EQUAL 1 OR NOT err STREQUAL expected OR EXISTS ${WORKDIR}/main.bin)
    message(FATAL_ERROR "included file: status ${status}, messages:\n${err}\nexpected:\n${expected}")
  endif()
  return()
endif()

run(${AS} ${SOURCE} -o ${WORKDIR}/first.bin --list ${WORKDIR}/first.lst)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pv27-as ${SOURCE}: status ${status}\n${err}")
endif()
run(${DIS} ${WORKDIR}/first.bin --source)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pv27-dis --source: status ${status}\n${err}")
endif()
file(WRITE ${WORKDIR}/back.s "${out}")
run(${AS} ${WORKDIR}/back.s -o ${WORKDIR}/second.bin)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pv27-as of the listing: status ${status}\n${err}")
endif()
run(${CMAKE_COMMAND} -E compare_files ${WORKDIR}/first.bin ${WORKDIR}/second.bin)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the image assembled from pv27-dis --source differs from the first")
endif()
