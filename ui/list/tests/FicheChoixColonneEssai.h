// A stand-in column chooser and its factory: it records what a list offers
// (descriptors, title, groupings) and answers what the test sets.
#pragma once

#include "ui/list/I_FicheCPColonne.h"

#include "foundation/ObjetInterfacable.h"

#include <functional>
#include <map>
#include <vector>

namespace QuorlinTest::FicheChoixColonneEssai {

using namespace Quorlin;

// Lets a test play the user of the column chooser without a window. Initialiser copies what the
// list passes into public fields, ShowModal returns Reponse at once, and GetResultat hands over
// Resultat. The test therefore sets its answers before the list opens the chooser and reads the
// recorded fields afterwards. TInstanciateurEssai hands out the chooser the test put in Fiche, so
// both sides work on one object.
class TFicheEssai : public TImplemente<TObjetInterfacable, IFicheCPChoixColonne> {
public:
  std::vector<TypeDescriptifColonne> Descriptifs;
  String Titre;
  int32_t NombreCumulMax = -1;
  // Left at 2, the choice is not confirmed: a test of the confirmed path must set 1.
  int32_t Reponse = 2;  // 1: confirmed
  TypeResultatChoixColonnes Resultat;
  // Independent of Resultat: a test that needs the two to agree sets both.
  int32_t NombreCumulsChoisi = 0;
  bool BoutonDefaut = false;
  // Kept without being run; the test calls it to press the button. Empty until the list offers the
  // button, and calling it then throws std::bad_function_call.
  std::function<void()> ActionDefaut;
  // Not owned: it must outlive the calls that note into it.
  std::vector<String>* Journal = nullptr;  // optional

  void Initialiser(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t, const String& ATitre, bool,
                   int32_t, int32_t ANombreCumulMax, uint8_t) override {
    Descriptifs = ADescriptifs;
    Titre = ATitre;
    NombreCumulMax = ANombreCumulMax;
  }
  void AfficherBoutonLargeursParDefaut(std::function<void()> AAction) override {
    BoutonDefaut = true;
    ActionDefaut = std::move(AAction);
  }
  void SetDecorateur(const TRef<IDecorateurChoixColonne>&) override {}
  void RetirerDecorateur() override { Noter(u"RetirerDecorateur"); }
  void Vider() override {}
  void SetCumulsHorsOrdre(bool) override {}
  void SetAvecSurcolonnes(bool) override {}
  void SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>&, bool) override {}
  int32_t GetResultat(TypeResultatChoixColonnes& AResultat) override {
    AResultat = Resultat;
    return 0;
  }
  std::vector<String> GetNomsColonnesAffichees() override { return {}; }
  std::vector<TypeDescriptifColonne> GetDescriptifsResultat() override { return {}; }
  int32_t GetNombreCumuls() override { return NombreCumulsChoisi; }
  int32_t GetNombreCumulMax() override { return NombreCumulMax; }
  bool GetToutesFixes() override { return false; }
  String GetNomColonne(int32_t, int32_t) override { return {}; }
  std::vector<String> GetColonnesCumulees() override { return {}; }
  std::map<String, TypeDescriptifColonne> GetDescriptifs() override { return {}; }
  int32_t ShowModal() override {
    Noter(u"ShowModal");
    return Reponse;
  }
  bool GetCumulsHorsOrdre() override { return false; }

private:
  void Noter(const String& A) {
    if (Journal) Journal->push_back(A);
  }
};

class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurFicheChoixColonne> {
public:
  TRef<TFicheEssai> Fiche;
  // Repeated calls share one chooser, so answers and records carry over from one opening to the
  // next.
  TRef<IFicheCPChoixColonne> CreerFiche(TControl*) override { return TRef<IFicheCPChoixColonne>(Fiche.Get()); }
  // Gives null even when Fiche is set.
  TRef<IFicheCPChoixColonne> CreerFicheDynamique(TControl*,
                                                 const std::vector<TRef<IUtilitaireAffichageColonneDynamique>>&) override {
    return nullptr;
  }
};

} // namespace QuorlinTest::FicheChoixColonneEssai
