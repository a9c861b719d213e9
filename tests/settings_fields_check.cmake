# The committed description of the settings keys is the one the host's table
# gives: run with -DTOOL=<qorvex_settings_fields> -DDESCRIPTION=<settings_fields.json>.
execute_process(COMMAND ${TOOL} OUTPUT_VARIABLE described RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${status}")
endif()
file(READ ${DESCRIPTION} committed)
if(NOT described STREQUAL committed)
  message(FATAL_ERROR "${DESCRIPTION} no longer matches the settings table; regenerate it:\n"
                      "  ${TOOL} > ${DESCRIPTION}\nThe table gives:\n${described}")
endif()
