# Runs one conformance program through the script runner ("RUNNER script run
# NAME.pas" in the programs folder) and compares:
#   standard output with NAME.out (exactly);
#   with NAME.err: a non-zero exit and standard error containing its first line;
#   without it: exit code 0 and nothing on standard error.
# NAME.in, when present, is fed to standard input.
# Inputs: RUNNER, PROGRAM_DIR, PROGRAM_NAME.

set(base ${PROGRAM_DIR}/${PROGRAM_NAME})
set(input_args)
if(EXISTS ${base}.in)
  set(input_args INPUT_FILE ${base}.in)
endif()
execute_process(
  COMMAND ${RUNNER} script run ${PROGRAM_NAME}.pas
  WORKING_DIRECTORY ${PROGRAM_DIR}
  ${input_args}
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE exit_code
  TIMEOUT 60)

if(NOT EXISTS ${base}.out)
  message(FATAL_ERROR "${PROGRAM_NAME}.out is missing (run programs/generate-expected.sh)")
endif()
file(READ ${base}.out expected_out)
if(NOT actual_out STREQUAL expected_out)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${PROGRAM_NAME}.actual.out "${actual_out}")
  message(FATAL_ERROR "standard output differs from ${PROGRAM_NAME}.out\n--- expected\n${expected_out}\n--- actual\n${actual_out}\n--- standard error\n${actual_err}")
endif()

if(EXISTS ${base}.err)
  # the first line; read whole because file(STRINGS) would split it at ";"
  file(READ ${base}.err expected_err)
  string(REGEX REPLACE "\n.*" "" expected_err "${expected_err}")
  if(exit_code EQUAL 0)
    message(FATAL_ERROR "expected a failure with \"${expected_err}\", the run succeeded")
  endif()
  string(FIND "${actual_err}" "${expected_err}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "standard error lacks \"${expected_err}\"\n--- actual\n${actual_err}")
  endif()
else()
  if(NOT exit_code EQUAL 0 OR NOT actual_err STREQUAL "")
    message(FATAL_ERROR "exit code ${exit_code}, standard error:\n${actual_err}")
  endif()
endif()
