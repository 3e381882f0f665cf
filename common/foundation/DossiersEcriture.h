// The folders an administrator may point the program's writes at from a
// console or the administration site: its data folder and what lies below,
// and the folders the machine's administrator opens to them in the
// program's settings file, one "DOSSIER" element each in the section
// "DOSSIERSECRITUREAUTORISES" (absolute paths; the program stopped while the
// file is edited).  A listed folder that is a link, or that anybody but the
// program's account or root may write into, is ignored: its writer could
// plant the links the program would then follow.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <utility>
#include <vector>

namespace Quorlin {

struct IPersistanceParametresApplicatif;

inline constexpr char16_t SectionDossiersEcritureAutorises[] = u"DOSSIERSECRITUREAUTORISES";
inline constexpr char16_t ElementDossierEcritureAutorise[] = u"DOSSIER";

QL_RESSOURCE(DossiersEcriture, RS_DossierEcritureRefuse_SS,
             u"Le dossier \"%s\" est refusé : le contrôleur n'écrit que sous son dossier de données (%s) et sous les "
             u"dossiers que l'administrateur de la machine lui ouvre (section DOSSIERSECRITUREAUTORISES de son "
             u"fichier de paramètres).")
QL_RESSOURCE(DossiersEcriture, RS_DossierEcritureIgnore_SS,
             u" Le dossier \"%s\" de DOSSIERSECRITUREAUTORISES est ignoré : %s.")

// The data folder first, then the listed folders that pass; AIgnores, when
// given, gets the others with why ("path: cause").
std::vector<String> DossiersEcritureAutorises(const String& ADossierDonnees, IPersistanceParametresApplicatif* AParametres,
                                              std::vector<std::pair<String, String>>* AIgnores = nullptr);
// Raises EArgumentException, naming the folders allowed and those ignored,
// unless AChemin is a folder below one of them (DossierSousRacine: absolute,
// no "." or "..", no link leading out).
void VerifierDossierEcriture(const String& AChemin, const String& ADossierDonnees,
                             IPersistanceParametresApplicatif* AParametres);

} // namespace Quorlin
