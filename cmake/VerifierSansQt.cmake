# Run by CTest (cmake -P): programs that must not need Qt.  Each program's
# DT_NEEDED entries name no libQt6 and it defines none of the symbols that
# only the Qt code of the interface's platform defines.
#   -DBINAIRES=<program>[,<program>...]
#   -DSYMBOLES=<regular expression of the forbidden symbols>
#   -DLIENS=<file listing the source folders of the libraries a single
#            program links> and -DINTERDIT=<a folder it must not link>
#            (optional)
cmake_minimum_required(VERSION 3.25)
if(NOT BINAIRES OR NOT SYMBOLES)
  message(FATAL_ERROR "BINAIRES and SYMBOLES are required")
endif()
string(REPLACE "," ";" BINAIRES "${BINAIRES}")
list(LENGTH BINAIRES nombre)
cmake_host_system_information(RESULT coeurs QUERY NUMBER_OF_LOGICAL_CORES)
if(nombre GREATER 1 AND coeurs GREATER 1 AND NOT LIENS)
  # Several programs: one check each, as many at once as there are cores
  # (reading the symbols of a big program takes about a second).  xargs
  # ends with a non-zero status when any of them failed.
  execute_process(COMMAND printf "%s\\n" ${BINAIRES}
                  COMMAND xargs -P ${coeurs} -I {} ${CMAKE_COMMAND} -DBINAIRES={} -DSYMBOLES=${SYMBOLES}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie RESULTS_VARIABLE statuts)
  message("${sortie}")
  list(GET statuts 1 statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "a program failed its check (xargs status ${statut}), see above")
  endif()
  return()
endif()
foreach(binaire ${BINAIRES})
  execute_process(COMMAND readelf -d ${binaire} OUTPUT_VARIABLE dynamique RESULT_VARIABLE statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${binaire}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" besoins "${dynamique}")
  if(NOT besoins)
    message(FATAL_ERROR "no DT_NEEDED entry read from ${binaire}")
  endif()
  set(qt)
  foreach(besoin ${besoins})
    if(besoin MATCHES "libQt6")
      list(APPEND qt "${besoin}")
    endif()
  endforeach()
  if(qt)
    message(FATAL_ERROR "${binaire} needs Qt: ${qt}")
  endif()
  if(LIENS)
    file(STRINGS ${LIENS} dossiers)
    if(INTERDIT IN_LIST dossiers)
      message(FATAL_ERROR "${binaire} links the library of ${INTERDIT}")
    endif()
  endif()
  # Nor any of its code, whatever the link lines say.
  # grep reads the symbols: a regular expression of CMake over all of them
  # takes seconds per program.
  execute_process(COMMAND nm -C --defined-only ${binaire} COMMAND grep -E -m1 "${SYMBOLES}"
                  OUTPUT_VARIABLE trouve RESULTS_VARIABLE statuts)
  if(trouve)
    message(FATAL_ERROR "${binaire} holds code of the interface's platform: ${trouve}")
  endif()
  # (nm stops early only when grep has found a line.)
  list(GET statuts 0 statut)
  if(NOT statut EQUAL 0)
    message(FATAL_ERROR "nm cannot read ${binaire}")
  endif()
  list(LENGTH besoins n)
  message(STATUS "${binaire}: ${n} shared libraries needed, none of Qt")
endforeach()
