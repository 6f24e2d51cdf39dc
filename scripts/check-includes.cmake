# Fails when a file of a target (library, test program, benchmark, fuzz
# target) includes a header the target may not use: one from a folder of
# src/ that it does not link, or a Qt header written with its module path
# (<QtWidgets/QWidget>) of a module it does not link. A plain <QWidget> needs
# no check: without the module the compiler does not find it. Nor one of a
# folder's widget headers ("canvas/cardcanvas.h") when the target does not
# link that folder's widgets library: they are listed in DENIED.
#   cmake -DTARGET=<target> -DFILES=<a,b,...> -DFOLDERS=<all src folders>
#         -DALLOWED=<folders it may use> -DDENIED=<folder/header.h,...>
#         -DQT=<Qt modules it may use>
#         -DSTAMP=<file written on success> -P check-includes.cmake
cmake_minimum_required(VERSION 3.25)
foreach(_var FILES FOLDERS ALLOWED DENIED QT)
  string(REPLACE "," ";" ${_var} "${${_var}}")
endforeach()

set(_bad "")
foreach(_file IN LISTS FILES)
  file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z0-9_]+/")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCH "[<\"]([A-Za-z0-9_]+)/([^>\"]*)" _match "${_line}")
    set(_top "${CMAKE_MATCH_1}")
    set(_path "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    if(_top IN_LIST FOLDERS AND NOT _top IN_LIST ALLOWED)
      list(APPEND _bad "${_file}: ${_line} (${TARGET} does not link ${_top}/)")
    elseif(_path IN_LIST DENIED)
      list(APPEND _bad "${_file}: ${_line} (${TARGET} does not link velmora_${_top}_widgets)")
    elseif(_top MATCHES "^Qt([A-Z][A-Za-z0-9]*)$" AND NOT CMAKE_MATCH_1 IN_LIST QT)
      list(APPEND _bad "${_file}: ${_line} (${TARGET} does not link Qt ${CMAKE_MATCH_1})")
    endif()
  endforeach()
endforeach()

if(_bad)
  list(JOIN _bad "\n  " _msg)
  message(FATAL_ERROR "Includes outside what ${TARGET} links:\n  ${_msg}")
endif()
file(TOUCH "${STAMP}")
