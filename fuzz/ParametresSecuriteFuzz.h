// What the two readers of the security settings' fuzzers share: an engine
// with its level and storage, and the check that the settings read survive
// a write and a read of the current layout unchanged.
#pragma once

#include "sessions/blacklistage/StockageParametresSecurite.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace FuzzParametresSecurite {

using namespace Quorlin;

struct TMoteur {
  TBlackListageClientServeur Moteur{
      TypeGenresApplicationsQuorlin{TypeGenreApplicationQuorlin::GAQ_ServeurDonnees},
      TypeGenresApplicationsQuorlin{TypeGenreApplicationQuorlin::GAQ_Client}, nullptr, String()};
  int32_t Niveau = 3;
  TStockageParametresSecurite Stockage{nullptr, &Moteur, &Niveau, nullptr};
};

inline void Verifier(bool ACondition) {
  if (!ACondition) std::abort();
}

inline bool MemesBlocs(const TypeBlocsIpBlacklistage& A, const TypeBlocsIpBlacklistage& B) {
  for (size_t genre = 0; genre < A.size(); ++genre) {
    if (A[genre].size() != B[genre].size()) return false;
    for (size_t i = 0; i < A[genre].size(); ++i)
      if (A[genre][i].NombreBits != B[genre][i].NombreBits || A[genre][i].Plage.Debut != B[genre][i].Plage.Debut ||
          A[genre][i].Plage.Fin != B[genre][i].Plage.Fin)
        return false;
  }
  return true;
}

inline void VerifierAllerRetour(TMoteur& ALu) {
  // Every list the reader built is sorted and without overlaps.
  for (const TypeBlocsIp& blocs : ALu.Moteur.BlocsIpBlacklistage())
    for (size_t i = 1; i < blocs.size(); ++i)
      Verifier(ComparerAdressesIp(blocs[i - 1].Plage.Fin, blocs[i].Plage.Debut) < 0);
  TDocumentXml document = TDocumentXml::DepuisTexte(u"<ParametresSecuriteClientServeur/>");
  TNoeudXml section = document.Racine();
  ALu.Stockage.EcrireSection(section);
  TMoteur relu;
  relu.Niveau = 1;
  Verifier(relu.Stockage.LireSectionV2(section));
  // The level is kept only within 1..4; the rest comes back as it was.
  if (ALu.Niveau >= 1 && ALu.Niveau <= 4) Verifier(relu.Niveau == ALu.Niveau);
  Verifier(MemesBlocs(relu.Moteur.BlocsIpBlacklistage(), ALu.Moteur.BlocsIpBlacklistage()));
  Verifier(relu.Moteur.InterdictionApplication() == ALu.Moteur.InterdictionApplication());
  Verifier(relu.Moteur.FiltrageDesApplications() == ALu.Moteur.FiltrageDesApplications());
  Verifier(relu.Moteur.GererParInterdiction() == ALu.Moteur.GererParInterdiction());
  Verifier(relu.Moteur.ModePasDeBlacklistage() == ALu.Moteur.ModePasDeBlacklistage());
  Verifier(relu.Moteur.ModeBlackListageMachine() == ALu.Moteur.ModeBlackListageMachine());
}

} // namespace FuzzParametresSecurite
