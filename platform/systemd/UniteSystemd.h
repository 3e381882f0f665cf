// The unit file of a service of the product family: written in one piece
// into the service manager's folder, enabled by its "wants" link, read back
// for the listing.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct TypeDefinitionUnite {
  String Nom;           // without ".service"
  String Titre;         // Description=
  String Description;   // kept under X-Description=, which the manager ignores
  String Executable;
  String Parametres;    // command-line text, split by the manager as a shell would
  String Utilisateur;   // User=, none for root
  String Groupe;        // Group=, none for the user's own
  String DossierEtat;       // StateDirectory=: a name below /var/lib, made for the service
  String DossierExecution;  // RuntimeDirectory=: a name below /run, made at each start, and
                            // the service's XDG_RUNTIME_DIR
  uint32_t ModeDossierExecution = 0;  // RuntimeDirectoryMode=, 0 for the manager's default
  std::vector<String> Dependances;
  bool DebutDiffere = false;  // after the network is up
  bool Active = false;        // read back: started at boot
  String ExecStart;           // read back, as written
};

// The folder of the unit files ("/etc/systemd/system" unless told otherwise).
String DossierUnitesSystemd();
void DefinirDossierUnitesSystemd(const String& ADossier);
String NomFichierUnite(const String& ANom);

// The file's text; false when a value cannot be written safely (a control
// character, a trailing backslash, blanks in a single word, a folder that is
// not a plain relative name, a mode beyond 0777).
bool TexteUnite(const TypeDefinitionUnite& ADefinition, std::string& ATexte);
// Writes the file atomically and its "wants" link.  False when the text
// cannot be made; raises on an I/O error.
bool InstallerFichierUnite(const TypeDefinitionUnite& ADefinition);
// Writes the file and has the manager read it again; when the manager cannot,
// the file is removed.  False when the text cannot be made or the file
// written, or when the manager refused it.
bool InstallerEtRechargerUnite(const TypeDefinitionUnite& ADefinition);
// False when there was no such file or it could not be removed.
bool SupprimerFichierUnite(const String& ANom);
// False when there is no such file.
bool LireFichierUnite(const String& ANom, TypeDefinitionUnite& ADefinition);
// Replaces the X-Description= line.  False when the file is missing or the
// text cannot be written.
bool ChangerDescriptionUnite(const String& ANom, const String& ADescription);

} // namespace Quorlin
