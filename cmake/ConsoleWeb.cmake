# Embeds a web console in a target: webconsole-pack reads the source tree
# declared by XML, and the files it writes (minified, module-wrapped scripts,
# resources, the JSON declaration) become resources of the target, each named
# as the production project looks it up.  Any error of the tree fails the
# build.
#   quorlin_console_web(target xml instance [RACINE folder] [DEPENDS item...])
# RACINE: the folder whose files are the tree's sources (the XML's own folder
# by default), its "out" folder left out: what a build step writes there is
# named in DEPENDS (a file or a target that the pack must follow).
function(quorlin_console_web cible xml instance)
  cmake_parse_arguments(PARSE_ARGV 3 QLCW "" "RACINE" "DEPENDS")
  if(QLCW_RACINE)
    set(racine ${QLCW_RACINE})
  else()
    get_filename_component(racine ${xml} DIRECTORY)
  endif()
  file(GLOB_RECURSE tous CONFIGURE_DEPENDS ${racine}/*)
  set(sources)
  foreach(f ${tous})
    string(FIND "${f}" "${racine}/out/" position)
    if(NOT position EQUAL 0)
      list(APPEND sources ${f})
    endif()
  endforeach()
  string(MAKE_C_IDENTIFIER "ql_web_${cible}_${instance}" prefixe)
  set(sortie ${CMAKE_CURRENT_BINARY_DIR}/consoleweb_${cible}_${instance})
  add_custom_command(OUTPUT ${sortie}/ressources.cpp
                     COMMAND webconsole-pack ${xml} ${instance} ${sortie} ${prefixe}
                     DEPENDS webconsole-pack ${sources} ${QLCW_DEPENDS}
                     COMMENT "Web console ${instance} of ${cible}"
                     VERBATIM)
  target_sources(${cible} PRIVATE ${sortie}/ressources.cpp)
  set_source_files_properties(${sortie}/ressources.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
