// A user base whose family services are the controller's own, reached as
// the console reaches its copy (IGestionBaseUtilisateurs), for the tests of
// the family lists and picker.
#pragma once

#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"
#include "userbase/tests/ServicesBaseUTIEssai.h"

namespace FamillesEssai {

using namespace Quorlin;
using namespace EssaiServicesBaseUTI;

using TGestionBaseEssai = QuorlinTest::TGestionBaseSimpleEssai;

// The base, its services and the families made through them.
struct TBaseFamillesEssai {
  TServicesBaseUTIOuverte B;
  TRef<TGestionBaseEssai> Gestion{Nouveau<TGestionBaseEssai>()};

  TBaseFamillesEssai() { Gestion->Base = B.Base(); }
  uint32_t Famille(const String& ANom,
                   TypeGenresFamillesBU AGenres = {TypeGenreFamilleBU::GFBU_Utilisateur}) {
    uint32_t n = 0;
    B.Familles->Creer(ANom, AGenres, n);
    return n;
  }
  uint32_t SousFamille(const String& ANom, uint32_t AFamille) {
    uint32_t n = 0;
    B.SousFamilles->Creer(ANom, AFamille, n);
    return n;
  }
  uint32_t Relier(uint32_t AUtilisateur, uint32_t ASousFamille) {
    uint32_t n = 0;
    B.Relations->Creer(TypeGenreFamilleBU::GFBU_Utilisateur, AUtilisateur, ASousFamille, n);
    return n;
  }
  // The sub-families of the user, ascending.
  std::vector<uint32_t> SousFamillesDe(uint32_t AUtilisateur) {
    std::vector<uint32_t> r;
    TXiRelationFamilleBU* relations = B.Base()->RelationFamilleBU();
    for (uint32_t n : relations->NumerosParElement(AUtilisateur, TypeGenreFamilleBU::GFBU_Utilisateur))
      r.push_back(relations->Get(n).NumeroSousFamille);
    std::sort(r.begin(), r.end());
    return r;
  }
};

} // namespace FamillesEssai
