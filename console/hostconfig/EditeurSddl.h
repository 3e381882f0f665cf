// The access-rule editor of the console: who may use a URL reservation,
// edited on the machine's users and groups instead of typed as SDDL.  The
// caller names the rights shown ("Écouter", "Déléguer"…); the editor gives
// back the SDDL the administrator built.
#pragma once

#include "http/hostconfig/AdminConfigHttp.h"
#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

class QWidget;

namespace Quorlin {

// Marks a right of the general page.
inline constexpr uint32_t SI_ACCESS_GENERAL = 0x20000;

struct TypeDroitAccesSddl {
  uint32_t Masque = 0;
  String Nom;
  uint32_t Drapeaux = 0;
};

// The rights of the URL-reservation page: listening and delegating.
std::vector<TypeDroitAccesSddl> DroitsReservationUrl();

// The machine's accounts offered by the editor: users then groups, by name,
// each with its SID ("S-1-22-1-<uid>", "S-1-22-2-<gid>").
struct TypeCompteLocal {
  String Nom;
  String Sid;
  bool Groupe = false;
};
std::vector<TypeCompteLocal> ComptesLocaux();

class TEditeurSddl {
public:
  // Runs the editor modally; ASddl always gets the editor's result.  True
  // when it differs from the SDDL given.
  bool Editer(QWidget* AParent, const String& ATitre, String& ASddl, const std::vector<TypeDroitAccesSddl>& ADroits);

private:
  uint32_t FDrapeaux = 0;
  String FNomObjet;
  String FSddl;
  std::vector<TypeDroitAccesSddl> FDroits;
};

} // namespace Quorlin
