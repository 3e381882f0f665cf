# Qt-free twins of the interface's libraries, for the programs that must run
# without Qt: the fuzz targets.  The interface's platform has a hand-made
# twin (platform/ihm/sansqt: a canvas and pictures without a device, text
# measured by the fixed metrics); every library that links platform_ihm,
# directly or through another library, gets a twin "<name>_sansqt" built
# from the same sources, which links the twins instead.  In a twin each unit
# is an object of its own (no batches), so that a program takes only the
# units it calls, and what those call.
#
# A library names its twin in its property QUORLIN_VARIANTE_SANS_QT; a
# twin names its original in QUORLIN_VARIANTE_DE (the layering check reads
# a twin as its original).  The twins are made only where they serve: in
# the fuzz targets' build (QUORLIN_FUZZ).

# The twin of a link when it has one, else the link.
function(quorlin_lien_sans_qt lien resultat)
  set(r ${lien})
  if(TARGET ${lien})
    get_target_property(jumeau ${lien} QUORLIN_VARIANTE_SANS_QT)
    if(jumeau)
      set(r ${jumeau})
    endif()
  endif()
  set(${resultat} ${r} PARENT_SCOPE)
endfunction()

# Called by quorlin_library once its library links what it links: when one
# of the links has a twin, the library gets one too, made at the end of its
# folder's file so that the sources added after the library (generated
# resources) are in.
function(quorlin_prevoir_variante_sans_qt nom)
  if(NOT QUORLIN_FUZZ)
    return()
  endif()
  get_target_property(liens ${nom} LINK_LIBRARIES)
  set(a_jumeau OFF)
  foreach(l ${liens})
    quorlin_lien_sans_qt(${l} v)
    if(NOT v STREQUAL l)
      set(a_jumeau ON)
    endif()
  endforeach()
  if(NOT a_jumeau)
    return()
  endif()
  set_target_properties(${nom} PROPERTIES QUORLIN_VARIANTE_SANS_QT ${nom}_sansqt)
  # A deferred call reads its arguments when it runs: the name goes in as text.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL quorlin_creer_variante_sans_qt [[${nom}]])")
endfunction()

function(quorlin_creer_variante_sans_qt nom)
  get_target_property(sources ${nom} SOURCES)
  get_target_property(liens ${nom} LINK_LIBRARIES)
  set(liens_jumeaux)
  foreach(l ${liens})
    quorlin_lien_sans_qt(${l} v)
    list(APPEND liens_jumeaux ${v})
  endforeach()
  set(jumeau ${nom}_sansqt)
  add_library(${jumeau} STATIC ${sources})
  set_target_properties(${jumeau} PROPERTIES UNITY_BUILD OFF QUORLIN_VARIANTE_DE ${nom})
  get_target_property(sans_pch ${nom} QUORLIN_SANS_PCH)
  if(NOT sans_pch)
    quorlin_pch(${jumeau})
  endif()
  target_include_directories(${jumeau} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${jumeau} PUBLIC ${liens_jumeaux})
endfunction()

# quorlin_test_sans_qt(<test name> <library>): a test that fails when the
# library's code needs a symbol of Qt (an undefined Q...:: or qt_ symbol).
function(quorlin_test_sans_qt nom bibliotheque)
  if(NOT QUORLIN_TESTS)
    return()
  endif()
  add_test(NAME ${nom}
           COMMAND sh -c "nm -C --undefined-only \"$1\" > \"$2\" && ! grep -E '^ *U (Q[A-Z][A-Za-z0-9_]*::|qt_)' \"$2\""
                   sh $<TARGET_FILE:${bibliotheque}> ${CMAKE_CURRENT_BINARY_DIR}/symboles-indefinis.txt)
endfunction()
