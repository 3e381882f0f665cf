/*
 * Decides which folders the program may be told to write into, and refuses the others.
 * DossiersEcritureAutorises builds the list of roots again at each call, and
 * VerifierDossierEcriture accepts a path as soon as one root holds it. The causes gathered for
 * ignored folders serve only to complete the refusal message.
 */
#include "common/foundation/DossiersEcriture.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "platform/rtl/Format.h"
#include "platform/systeme/DossierSur.h"

namespace Quorlin {

std::vector<String> DossiersEcritureAutorises(const String& ADossierDonnees, IPersistanceParametresApplicatif* AParametres,
                                              std::vector<std::pair<String, String>>* AIgnores) {
  std::vector<String> dossiers;
  // The data folder is taken as given; only the listed folders go through the checks below.
  if (!ADossierDonnees.empty()) dossiers.push_back(ADossierDonnees);
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // Only the program's own file: a shared model is not the machine's word.
  if (!AParametres || !AParametres->AtteindreNoeud(SectionDossiersEcritureAutorises, section, modele, version) ||
      !section || modele)
    return dossiers;
  for (const TNoeudXml& f : section.Fils()) {
    if (f.Genre() != TypeNoeudXml::nxElement || f.Nom() != ElementDossierEcritureAutorise) continue;
    // Final separators are then dropped, "/a/b//" becoming "/a/b", but a lone "/" keeps its
    // character.
    String dossier = f.Texte();
    while (dossier.size() > 1 && dossier.back() == u'/') dossier.pop_back();
    // An empty cause means the folder passed.
    std::string cause =
        dossier.empty() || dossier.front() != u'/' ? std::string("chemin non absolu") : CauseDossierNonSur(U8(dossier));
    if (cause.empty())
      dossiers.push_back(dossier);
    else if (AIgnores)
      AIgnores->emplace_back(dossier, U(cause));
  }
  return dossiers;
}

void VerifierDossierEcriture(const String& AChemin, const String& ADossierDonnees,
                             IPersistanceParametresApplicatif* AParametres) {
  std::vector<std::pair<String, String>> ignores;
  for (const String& racine : DossiersEcritureAutorises(ADossierDonnees, AParametres, &ignores))
    if (DossierSousRacine(U8(AChemin), U8(racine))) return;
  String message = Format(Res(RS_DossierEcritureRefuse_SS), {AChemin, ADossierDonnees});
  for (const auto& [dossier, cause] : ignores) message += Format(Res(RS_DossierEcritureIgnore_SS), {dossier, cause});
  throw EArgumentException(message);
}

} // namespace Quorlin
