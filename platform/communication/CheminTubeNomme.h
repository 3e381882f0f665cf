// Named pipes stand as local socket files: the pipe "\\.\pipe\Quorlin\A\B"
// is the socket "Quorlin/A/B" under a runtime folder, each separator of the
// name a sub-folder.  Servers listen in their own runtime folder; clients
// look there first, then in the service folder, where a controller running
// as a system service keeps its sockets.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorlin {

// $XDG_RUNTIME_DIR; else the service folder for root; else a folder of the
// user's own under /tmp.
std::string DossierExecutionUtilisateur();
// "/run/quorlin".
std::string DossierExecutionService();

QL_RESSOURCE(CheminTubeNomme, RS_ConseilDossierExecution,
             u"sans XDG_RUNTIME_DIR (su, runuser), ce dossier est pris par défaut : définissez XDG_RUNTIME_DIR sur "
             u"un dossier de ce compte seul (mode 0700)")
// What the refusal of ADossier adds when it is the fallback runtime folder
// below the temporary folder ("quorlin-<uid>", or a folder in it) because
// XDG_RUNTIME_DIR is unset: how to give the program a folder of its own,
// after " ; ".  Empty otherwise.
String ConseilDossierExecution(const std::string& ADossier);

// The socket file of a pipe name in ADossier.  Components are kept as they
// are, except that "/", "%" and NUL are written %XX and that "." and ".."
// cannot climb out of the folder.  A path too long for a socket address is
// replaced by a hash of the whole name, the same in every process.  Empty
// when the name has no component.
std::string CheminSocketTubeNomme(StringView ANom, const std::string& ADossier);
// Where a server listens.
std::string CheminEcouteTubeNomme(StringView ANom);
// Where a client looks, in order, without repeats.
std::vector<std::string> CheminsConnexionTubeNomme(StringView ANom);

// Creates the folders of a socket path that are missing below ADossier, with
// AModeDossier, and ADossier itself, 0700.  0 or the errno value.  Every folder
// of the path, created or found, must be one nobody else can write into
// (platform/systeme/DossierSur.h): otherwise EACCES, and ARefus (when
// given) names the folder and the cause.
int32_t CreerDossiersSocket(const std::string& AChemin, const std::string& ADossier, uint32_t AModeDossier,
                            std::string* ARefus = nullptr);

} // namespace Quorlin
