# Embeds the page scripts (platform/webkit/js) in a C++ header, after checking that the names in
# the operations' switch are exactly those of PageOperation.h, so that a misspelt operation on
# either side does not build.
#   cmake -DSCRIPTS=dir -DOPERATIONS=PageOperation.h [-DOUTPUT=header] -P PageScripts.cmake
# Without OUTPUT only the check runs.
cmake_minimum_required(VERSION 3.25)
foreach(var SCRIPTS OPERATIONS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PageScripts.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${SCRIPTS}/Operations.js" operations)
file(READ "${OPERATIONS}" header)

string(REGEX MATCHALL "\n *case '[A-Za-z]+':" labels "${operations}")
set(script_names "")
foreach(label ${labels})
  string(REGEX REPLACE ".*case '([A-Za-z]+)':" "\\1" name "${label}")
  list(APPEND script_names ${name})
endforeach()
string(REGEX MATCHALL "X\\([A-Za-z]+, \"[A-Za-z]+\"\\)" entries "${header}")
set(enum_names "")
foreach(entry ${entries})
  string(REGEX REPLACE ".*\"([A-Za-z]+)\".*" "\\1" name "${entry}")
  list(APPEND enum_names ${name})
endforeach()

set(problems "")
foreach(list_name script_names enum_names)
  set(seen "")
  foreach(name ${${list_name}})
    if(name IN_LIST seen)
      string(APPEND problems "\n  '${name}' appears twice in ${list_name}")
    endif()
    list(APPEND seen ${name})
  endforeach()
endforeach()
foreach(name ${script_names})
  if(NOT name IN_LIST enum_names)
    string(APPEND problems "\n  the script's operation '${name}' has no PageOperation value")
  endif()
endforeach()
foreach(name ${enum_names})
  if(NOT name IN_LIST script_names)
    string(APPEND problems "\n  PageOperation '${name}' has no case in Operations.js")
  endif()
endforeach()
if(NOT enum_names)
  string(APPEND problems "\n  no operations found in ${OPERATIONS}")
endif()
if(problems)
  message(FATAL_ERROR "The page operations do not match:${problems}")
endif()
if(NOT DEFINED OUTPUT)
  return()
endif()

file(READ "${SCRIPTS}/Hex.js" hex)
file(READ "${SCRIPTS}/Content.js" content)
file(READ "${SCRIPTS}/DocumentStart.js" start)
file(READ "${SCRIPTS}/Dispatch.js" dispatch)

# The call's body is what lies inside the wrapper of Dispatch.js.
set(wrapper_open "(function (op, doc, id, s, n, limits) {\n")
set(wrapper_close "});\n")
string(FIND "${dispatch}" "${wrapper_open}" open)
string(LENGTH "${dispatch}" dispatch_length)
string(LENGTH "${wrapper_close}" close_length)
math(EXPR close "${dispatch_length} - ${close_length}")
if(open LESS 0 OR close LESS open)
  message(FATAL_ERROR "Dispatch.js must hold one function written as '(function (op, doc, id, s, n, limits) {' ... '});'")
endif()
string(SUBSTRING "${dispatch}" ${close} -1 tail)
if(NOT tail STREQUAL wrapper_close)
  message(FATAL_ERROR "Dispatch.js must end with '});'")
endif()
string(LENGTH "${wrapper_open}" open_length)
math(EXPR body_start "${open} + ${open_length}")
math(EXPR body_length "${close} - ${body_start}")
string(SUBSTRING "${dispatch}" ${body_start} ${body_length} dispatch_body)

# The helpers are block-scoped, so that nothing but `__pelvorik` is left in the world's globals.
set(start_script "${start}{\n${hex}${content}${operations}}\n")
set(dispatch_script "${hex}${dispatch_body}")

set(delimiter "PELVORIK_JS")
foreach(text start_script dispatch_script)
  string(FIND "${${text}}" ")${delimiter}\"" clash)
  if(NOT clash LESS 0)
    message(FATAL_ERROR "A page script holds the header's delimiter )${delimiter}\"")
  endif()
endforeach()

set(generated "// Made from platform/webkit/js by cmake/PageScripts.cmake when building.
#pragma once

namespace webkit::js {

// DocumentStart.js, then Hex.js, Content.js and Operations.js in a block.
inline constexpr char kDocumentStartScript[] = R\"${delimiter}(${start_script})${delimiter}\";

// Hex.js and the body of Dispatch.js.
inline constexpr char kDispatchBody[] = R\"${delimiter}(${dispatch_script})${delimiter}\";

}  // namespace webkit::js
")
# Written only when changed, so that the sources including it are not rebuilt for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL generated)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${generated}")
