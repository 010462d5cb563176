# Fails unless the program carries the initialiser of the embedded databases, which a
# static link would drop if nothing referenced it.
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "program ${PROGRAM} not built")
endif()
execute_process(COMMAND nm --defined-only "${PROGRAM}"
                OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM} (${rc}): ${errors}")
endif()
string(FIND "${symbols}" "qInitResources_tovu_thermo" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} does not embed the default databases")
endif()
