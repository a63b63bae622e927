# Runs the program once and checks what a person would check: it exits with 0,
# prints its summary line, and writes a PNG of a sensible size.
#   cmake -DPROGRAM=... -DARGS="a;b" -DPNG=path [-DWRAPPER="xvfb-run;-a"] -P run_program.cmake
file(REMOVE "${PNG}")
execute_process(COMMAND ${WRAPPER} ${PROGRAM} ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}")
endif()
if(NOT out MATCHES "mivocats: scene [^,]+, [0-9]+ frames")
  message(FATAL_ERROR "no summary line")
endif()
if(NOT EXISTS "${PNG}")
  message(FATAL_ERROR "no screenshot at ${PNG}")
endif()
file(SIZE "${PNG}" size)
if(size LESS 2000)
  message(FATAL_ERROR "screenshot of ${size} bytes: nothing drawn")
endif()
