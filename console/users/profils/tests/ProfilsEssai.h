// The user base of the profiles' tests: its profile service the
// controller's own, the rights manager over it, a ruvuvere to assign
// users on.
#pragma once

#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"
#include "userbase/tests/ServicesBaseUTIEssai.h"

#include <string>

namespace ProfilsEssai {

using namespace Quorlin;

class TAccesBaseEssai : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  QL_CLASSE(TAccesBaseEssai, TObjetInterfacable)
public:
  explicit TAccesBaseEssai(TBaseXiUTI* ABase) : Base(ABase) {}
  TBaseXiUTI* GetBaseUTI() override { return Base; }
  TBaseXiUTI* Base;
};

struct TBaseProfilsEssai {
  EssaiServicesBaseUTI::TServicesBaseUTIOuverte B;
  TRef<QuorlinTest::TGestionBaseSimpleEssai> Gestion{Nouveau<QuorlinTest::TGestionBaseSimpleEssai>(B.Base())};
  TRef<TGestionDroitsFonctionnelsAdmin> Droits{
      Nouveau<TGestionDroitsFonctionnelsAdmin>(TRef<IAccesseurBaseUTI>(Nouveau<TAccesBaseEssai>(B.Base())).Get())};
  uint32_t Serveur = 0;

  // A new user assigned to the profile on the base's one ruvuvere.
  void Affecter(uint32_t AProfil) {
    if (Serveur == 0)
      Serveur = EssaiBaseXiUTI::NouveauServeurUTI(B.Base(), u"{5D0C2C8E-3B41-4A3C-9A65-9C1F55E0B1A1}", u"Ruvuvere");
    TypeAffectationUtilisateur a;
    B.Base()->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroServeurDonnees = Serveur;
    a.NumeroGroupeUtilisateurs = AProfil;
    a.NumeroUtilisateur = B.NouvelUtilisateur(u"affecté " + Utf8VersChaine(std::to_string(AProfil)));
    B.Base()->AffectationUtilisateur()->CreerArticle(a);
  }
};

} // namespace ProfilsEssai
