# Misspells one operation of the script and one of the enum in copies, and expects the build's
# check to name each mistake.
cmake_minimum_required(VERSION 3.25)
foreach(var SCRIPTS OPERATIONS WORK CHECK)
  if(NOT ${var})
    message(FATAL_ERROR "MisspeltOperation.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SCRIPTS}/" DESTINATION "${WORK}/js")
file(READ "${WORK}/js/Operations.js" script)
string(REPLACE "case 'formSubmit':" "case 'formSubmt':" misspelt "${script}")
if(misspelt STREQUAL script)
  message(FATAL_ERROR "Operations.js has no case 'formSubmit' to misspell")
endif()
file(WRITE "${WORK}/js/Operations.js" "${misspelt}")
file(READ "${OPERATIONS}" header)
string(REPLACE "\"setFieldValue\"" "\"setFieldValu\"" misspeltHeader "${header}")
file(WRITE "${WORK}/PageOperation.h" "${misspeltHeader}")

execute_process(COMMAND ${CMAKE_COMMAND} -DSCRIPTS=${WORK}/js -DOPERATIONS=${WORK}/PageOperation.h
                        -DOUTPUT=${WORK}/PageScriptText.h -P ${CHECK}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status EQUAL 0 OR EXISTS "${WORK}/PageScriptText.h")
  message(FATAL_ERROR "The misspelt operations were accepted")
endif()
foreach(expected
        "the script's operation 'formSubmt' has no PageOperation value"
        "PageOperation 'formSubmit' has no case in Operations.js"
        "the script's operation 'setFieldValue' has no PageOperation value"
        "PageOperation 'setFieldValu' has no case in Operations.js")
  string(FIND "${errors}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "The check did not say \"${expected}\":\n${errors}")
  endif()
endforeach()
