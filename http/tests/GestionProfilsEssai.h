// The user base's manager as the profiles service sees it: its file in a
// test folder, and merges that record what they were given and what the
// file held.
#pragma once

#include "platform/rtl/Chaine.h"
#include "userbase/GestionBaseUtilisateurs.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

class TGestionProfilsEssai : public TImplemente<TObjetInterfacable, IGestionNetBaseUtilisateurs> {
  QL_CLASSE(TGestionProfilsEssai, TObjetInterfacable)
public:
  explicit TGestionProfilsEssai(String AFichier) : Fichier(std::move(AFichier)) {}
  TRef<IInformationApplication> InformationApplication() override { return nullptr; }
  TBaseXiUTI* BaseXiUTI() override { return nullptr; }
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
    Fusions.push_back("remplacer " + U8(ANomFichier));
    return true;
  }
  // "chemin politiques|sans: contenu".
  bool FusionnerBase(const String& ANomFichier, bool AAvecPolitiquesSecurite) override {
    std::ostringstream contenu;
    contenu << std::ifstream(U8(ANomFichier)).rdbuf();
    Fusions.push_back(U8(ANomFichier) + (AAvecPolitiquesSecurite ? " politiques: " : " sans: ") + contenu.str());
    return Reussite;
  }
  bool Enregistrer() override { return true; }
  TStream* FluxFichier() override { return nullptr; }

  String Fichier;
  bool Reussite = true;
  std::vector<std::string> Fusions;
};

} // namespace QuorlinTest
