# Runs a script logged in to the demo workspace ("RUNNER script run PROGRAM
# [ARGS] --workspace DEMO --user admin") with a data folder of its own, where
# the demo databases are built afresh, and compares standard output with
# EXPECTED exactly; the run must succeed without a word on standard error.
# Inputs: RUNNER, PROGRAM, EXPECTED, DATA_HOME, ARGS (a list, may be empty).

file(REMOVE_RECURSE ${DATA_HOME})
file(MAKE_DIRECTORY ${DATA_HOME})
set(ENV{XDG_DATA_HOME} ${DATA_HOME})
set(ENV{VENDIMAR_PASSWORD} admin)
execute_process(
  COMMAND ${RUNNER} script run ${PROGRAM} ${ARGS} --workspace DEMO --user admin
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE exit_code
  TIMEOUT 120)
file(READ ${EXPECTED} expected_out)
if(NOT exit_code EQUAL 0 OR NOT actual_err STREQUAL "")
  message(FATAL_ERROR "exit code ${exit_code}, standard error:\n${actual_err}\n--- standard output\n${actual_out}")
endif()
if(NOT actual_out STREQUAL expected_out)
  message(FATAL_ERROR "standard output differs from ${EXPECTED}\n--- expected\n${expected_out}\n--- actual\n${actual_out}")
endif()
