# Runs `TOOL --vectors INPUT` (through standard input when STDIN is set) and checks the outcome:
#   EXPECTED=file     exit status 0 and standard output equal, as JSON, to the file's content;
#   STDERR_FILE=file  exit status 2, nothing on standard output, and the file's text (one line,
#   STDERR_TEXT=text  or the text itself) somewhere in the message on standard error.
if(STDIN)
  execute_process(COMMAND ${TOOL} --vectors - INPUT_FILE ${INPUT}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${TOOL} --vectors ${INPUT} WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()

if(EXPECTED)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status}, expected 0\n${err}")
  endif()
  file(READ ${EXPECTED} expected)
  string(JSON same ERROR_VARIABLE parseError EQUAL "${out}" "${expected}")
  if(NOT parseError STREQUAL "NOTFOUND")
    message(FATAL_ERROR "standard output is not JSON: ${parseError}\n--- got:\n${out}")
  endif()
  if(NOT same)
    message(FATAL_ERROR "results differ from ${EXPECTED}\n--- got:\n${out}")
  endif()
  return()
endif()

if(STDERR_FILE)
  file(STRINGS ${STDERR_FILE} STDERR_TEXT LIMIT_COUNT 1)
endif()
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, expected 2\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "standard output is not empty:\n${out}")
endif()
string(FIND "${err}" "${STDERR_TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "standard error lacks: ${STDERR_TEXT}\n--- got:\n${err}")
endif()
