// The controller's user-base manager as the services that call it see it:
// the test's base and file name; replacements and merges are written down
// in Appels ("Remplacer <file>", "Fusionner <file>[ +politiques]"), a
// replacement runs Remplacement, a merge answers Reussite.
#pragma once

#include "userbase/GestionBaseUtilisateurs.h"

#include <functional>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

// The user-base manager of a base that is only read (a console's copy, a
// base made by a test): its base and nothing else.
class TGestionBaseSimpleEssai : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
  QL_CLASSE(TGestionBaseSimpleEssai, TObjetInterfacable)
public:
  explicit TGestionBaseSimpleEssai(TBaseXiUTI* ABase = nullptr) : Base(ABase) {}
  TRef<IInformationApplication> InformationApplication() override { return nullptr; }
  TBaseXiUTI* BaseXiUTI() override { return Base; }
  bool BaseDeTravailCreee() override { return false; }
  bool OptionConstruction() override { return false; }
  TBaseXiUTI* Base;
};

class TGestionBaseUtilisateursEssai : public TImplemente<TObjetInterfacable, IGestionNetBaseUtilisateurs> {
  QL_CLASSE(TGestionBaseUtilisateursEssai, TObjetInterfacable)
public:
  explicit TGestionBaseUtilisateursEssai(TBaseXiUTI* ABase, String AFichier = String())
      : Fichier(std::move(AFichier)), FBase(ABase) {}
  TRef<IInformationApplication> InformationApplication() override { return nullptr; }
  TBaseXiUTI* BaseXiUTI() override { return FBase; }
  bool BaseDeTravailCreee() override { return false; }
  bool OptionConstruction() override { return false; }
  TNetBaseUTI* NetBaseUTI() override { return nullptr; }
  String GetNomFichier() override { return Fichier; }
  void SetNomFichier(const String& ANom) override { Fichier = ANom; }
  TGestionnaireInvocateursMultiples* InvocateursMultiples() override { return nullptr; }
  void CreerBase() override {}
  void LibererBase() override {}
  void CreerBaseDeTravail(TBaseXiUTI*&, TNetBaseUTI*&) override {}
  int32_t OuvrirBase(bool, bool, bool) override { return robuLue; }
  void EcrireDansFlux(TStream*) override {}
  void LireDepuisFlux(TStream*) override {}
  bool RemplacerBase(const String& ANomFichier) override {
    Appels.push_back(u"Remplacer " + ANomFichier);
    if (Remplacement) Remplacement();
    return true;
  }
  bool FusionnerBase(const String& ANomFichier, bool AAvecPolitiquesSecurite, String* ARefus = nullptr) override {
    Appels.push_back(u"Fusionner " + ANomFichier + (AAvecPolitiquesSecurite ? u" +politiques" : u""));
    if (ARefus) *ARefus = Refus;
    return Reussite;
  }
  bool Enregistrer() override { return true; }
  TStream* FluxFichier() override { return nullptr; }

  String Fichier;
  bool Reussite = true;
  String Refus;  // what a merge says the base refused
  std::vector<String> Appels;
  std::function<void()> Remplacement;

private:
  TBaseXiUTI* FBase;
};

} // namespace QuorlinTest
