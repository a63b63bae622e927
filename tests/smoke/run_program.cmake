# Runs the program once and checks what a person would check: it exits with 0,
# prints its summary line, and writes a PNG of a sensible size.
#   cmake -DPROGRAM=... -DARGS="a;b" -DPNG=path [-DWRAPPER="xvfb-run;-a"] [-DSUMMARY=regex]
#         [-DFRESH_DIR=folder] [-DSECONDS=n] -P run_program.cmake
# FRESH_DIR is removed first: a data folder for a first run. SECONDS: how long the
# program may run (120 unless said).
if(NOT DEFINED SECONDS)
  set(SECONDS 120)
endif()
file(REMOVE "${PNG}")
if(DEFINED FRESH_DIR)
  file(REMOVE_RECURSE "${FRESH_DIR}")
endif()
execute_process(COMMAND ${WRAPPER} ${PROGRAM} ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${SECONDS})
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}")
endif()
if(NOT out MATCHES "mivocats: (scene|song) [^,]+, ")
  message(FATAL_ERROR "no summary line")
endif()
if(DEFINED SUMMARY AND NOT out MATCHES "${SUMMARY}")
  message(FATAL_ERROR "the summary does not say '${SUMMARY}'")
endif()
if(NOT EXISTS "${PNG}")
  message(FATAL_ERROR "no screenshot at ${PNG}")
endif()
file(SIZE "${PNG}" size)
if(size LESS 2000)
  message(FATAL_ERROR "screenshot of ${size} bytes: nothing drawn")
endif()
