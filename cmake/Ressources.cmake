# Resource strings of the programs.  Each executable under programs/ gets a
# generated source that embeds the list of the resource strings declared in
# its sources and in those of the libraries it links (the "DRC" resource read
# by the translation dictionary), and next to it the program's resource
# library in its source language with the ".lng" file that names it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Source folders of a target and of the project libraries it links.
function(quorlin_dossiers_sources cible resultat)
  set(dossiers ${${resultat}})
  get_target_property(dossier ${cible} SOURCE_DIR)
  if(dossier IN_LIST dossiers)
    return()
  endif()
  list(APPEND dossiers ${dossier})
  set(liens)
  foreach(propriete LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(valeurs ${cible} ${propriete})
    if(valeurs)
      list(APPEND liens ${valeurs})
    endif()
  endforeach()
  foreach(lien ${liens})
    if(TARGET ${lien})
      get_target_property(type ${lien} TYPE)
      get_target_property(dossierLien ${lien} SOURCE_DIR)
      if(type STREQUAL "STATIC_LIBRARY" AND dossierLien MATCHES "^${PROJECT_SOURCE_DIR}/")
        quorlin_dossiers_sources(${lien} dossiers)
      endif()
    endif()
  endforeach()
  set(${resultat} ${dossiers} PARENT_SCOPE)
endfunction()

function(quorlin_ressources_programme cible)
  set(dossiers)
  quorlin_dossiers_sources(${cible} dossiers)
  set(sources)
  foreach(dossier ${dossiers})
    file(GLOB_RECURSE trouves CONFIGURE_DEPENDS ${dossier}/*.h ${dossier}/*.cpp)
    list(APPEND sources ${trouves})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/(tests|bench)/")
  set(script ${PROJECT_SOURCE_DIR}/cmake/GenererRessources.py)
  set(sortie ${PROJECT_BINARY_DIR}/ressources/${cible}_Ressources.cpp)
  # Programs are written to their folder's build directory.
  get_target_property(dossierProgramme ${cible} BINARY_DIR)
  add_custom_command(OUTPUT ${sortie} ${dossierProgramme}/${cible}.ressources ${dossierProgramme}/${cible}.lng
                     COMMAND Python3::Interpreter ${script} ${sortie}
                             --bibliotheque ${dossierProgramme} ${cible} ${PROJECT_VERSION}
                             ${dossiers}
                     DEPENDS ${script} ${sources}
                     COMMENT "Resource strings of ${cible}"
                     VERBATIM)
  add_custom_target(${cible}_ressources DEPENDS ${sortie})
  target_sources(${cible} PRIVATE ${sortie})
  add_dependencies(${cible} ${cible}_ressources)
endfunction()

# Run once every folder is known, so that the programs' link lists are complete.
function(quorlin_ressources_programmes)
  get_property(sous_dossiers DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(dossier ${sous_dossiers})
    if(dossier MATCHES "^${PROJECT_SOURCE_DIR}/programs/")
      get_property(cibles DIRECTORY ${dossier} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(cible ${cibles})
        get_target_property(type ${cible} TYPE)
        if(type STREQUAL "EXECUTABLE")
          quorlin_ressources_programme(${cible})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL quorlin_ressources_programmes)

# Embeds files in a target as RCDATA resources named after the files without
# their extension.  The generated source (sortie, in the target's build
# folder) defines void Quorlin::<fonction>(), which registers them once, on
# first use, so that the linker keeps them; the array of a file is named
# <prefixe><name>.
function(quorlin_fichiers_ressources cible sortie fonction prefixe)
  set(fichiers ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fichiers})
  set(texte "// Generated: the files embedded by ${fonction}.\n#include \"platform/rtl/Flux.h\"\n#include <mutex>\nnamespace Quorlin {\nnamespace {\n")
  set(inscriptions "")
  foreach(fichier IN LISTS fichiers)
    get_filename_component(nom ${fichier} NAME_WE)
    file(READ ${fichier} octets HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," octets "${octets}")
    string(APPEND texte "const unsigned char ${prefixe}${nom}[] = {${octets}};\n")
    string(APPEND inscriptions "    InscrireRessource(u\"${nom}\", u\"RCDATA\", ${prefixe}${nom}, sizeof ${prefixe}${nom});\n")
  endforeach()
  string(APPEND texte "} // namespace\nvoid ${fonction}() {\n  static std::once_flag fait;\n  std::call_once(fait, [] {\n${inscriptions}  });\n}\n} // namespace Quorlin\n")
  get_target_property(dossier ${cible} BINARY_DIR)
  file(CONFIGURE OUTPUT ${dossier}/${sortie} CONTENT "${texte}" @ONLY)
  target_sources(${cible} PRIVATE ${dossier}/${sortie})
  set_source_files_properties(${dossier}/${sortie} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
