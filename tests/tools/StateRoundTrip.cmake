# pv27-run's save states: a run of 12 ticks must end exactly as a run of 5 ticks saved to a state,
# then loaded by another run of 7 ticks.
#   TOOL, ROM, WORKDIR (made empty first)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(COPY_FILE ${ROM} ${WORKDIR}/rom.bin)

function(run out)
  execute_process(COMMAND ${TOOL} ${ARGN} WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pv27-run ${ARGN}: status ${status}\n${err}")
  endif()
  # The tick count differs by design: it counts from the start of each run.
  string(REGEX REPLACE "\"ticks\":[0-9]+," "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run(whole --ticks 12 --key 5@3+20 --type 1@1+2 --type 2@8+2 --lcd text --state json)
run(first --ticks 5 --key 5@3+20 --type 1@1+2 --save-state saved.state)
if(NOT EXISTS ${WORKDIR}/saved.state)
  message(FATAL_ERROR "--save-state wrote no file")
endif()
# The typed "2" goes down at tick 8 of the whole run, tick 3 after the state.
run(rest --load-state saved.state --ticks 7 --type 2@3+2 --lcd text --state json)
if(NOT whole STREQUAL rest)
  message(FATAL_ERROR "the run from the state differs:\n--- whole run:\n${whole}\n--- from the state:\n${rest}")
endif()
