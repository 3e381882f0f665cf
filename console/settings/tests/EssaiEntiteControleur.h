// The fixture of the tests of a controller's entity: the console's ground,
// and the entities made by the console's factory, freed with the test.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/tests/EntiteControleurEssai.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <functional>
#include <optional>

#include <memory>
#include <vector>

namespace QuorlinTest::EntiteControleurEssai {

class TEssaiEntiteControleur : public TEssaiConsole {
protected:
  // The entity on the started controller's local socket, up and logged in
  // as the first super administrator; from then on every box is closed
  // and its text noted in Messages.  Nil, with the test failed, otherwise.
  TGestionServeurAdministreRoduruzivaVN* EntiteConnectee(TControleurReel& AControleur) {
    FExecution.emplace(AControleur.Banc.Execution());
    FFabrique = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(AControleur.NomTube()));
    TGestionServeurAdministreRoduruzivaVN* entite = Entite(FFabrique.Get());
    if (!FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000)) {
      ADD_FAILURE() << U8(entite->DerniereErreur()) << AControleur.Sortie();
      return nullptr;
    }
    FRepondeur.emplace();
    for (int i = 0; i < 50; ++i) FRepondeur->Ajouter(Noter(TRepondeurBoites::Fermeture(), Messages));
    if (!ConnecterPremierAdministrateur(*FConsole, entite)) {
      ADD_FAILURE() << "login refused\n" << AControleur.Sortie();
      return nullptr;
    }
    return entite;
  }
  // A shown form of the skin's neutral colours, freed with the test.
  TQLSkinForm* Forme(int32_t ALargeur, int32_t AHauteur) {
    FSkin.JeuCouleurs.Nom = u"NEUTRE";
    FForme = Nouveau<TQLSkinForm>(nullptr);
    FForme->SetBounds(0, 0, ALargeur, AHauteur);
    FForme->SetQLSkinData(&FSkin);
    return FForme;
  }
  TGestionServeurAdministreRoduruzivaVN* Entite(IFabriqueConnecteursServicesCommunication* AFabrique) {
    TGestionServeurAdministreRoduruzivaVN* entite = CreerEntite(*FConsole, AFabrique);
    FEntites.emplace_back(entite);
    return entite;
  }
  void LibererEntites() {
    if (FConsole) FConsole->Verrou->Active = nullptr;
    FEntites.clear();
  }
  void TearDown() override {
    if (FForme) FForme->Free();
    FForme = nullptr;
    LibererEntites();
    FRepondeur.reset();
    FFabrique = nullptr;
    FExecution.reset();
    TEssaiConsole::TearDown();
  }

  // AOuvrir opens an in-place input: ATexte typed into its emptied field
  // and validated by Enter, or the input cancelled by Escape without one;
  // the console's idle services go on meanwhile.  False when no input
  // opened.
  static bool Saisir(const std::function<void()>& AOuvrir, const std::optional<String>& ATexte) {
    TIdleEvent services = Application->OnIdle;
    bool tape = false;
    Application->OnIdle = [&](TObjet* S, bool& Done) {
      if (TCustomEdit* champ = ChampEnSaisie(); champ && !tape) {
        tape = true;
        Done = false;
        if (ATexte) {
          // Typed key by key, so that the field's filters see each one.
          champ->SetText(String());
          TaperTexte(champ, *ATexte);
          TaperTouche(champ, VK_RETURN, {}, u"\r");
        } else {
          TaperTouche(champ, VK_ESCAPE, {}, u"\x1b");
        }
        return;
      }
      if (services) services(S, Done);
    };
    AOuvrir();
    Application->OnIdle = services;
    return tape;
  }

  std::vector<String> Messages;
  TQLSkinForm* FForme = nullptr;

private:
  TPoliceIconesEssai FPolice;
  TQLSkinData FSkin{nullptr};
  std::optional<TDossierExecutionEssai> FExecution;
  TRef<IFabriqueConnecteursServicesCommunication> FFabrique;
  std::optional<TRepondeurBoites> FRepondeur;
  struct TLibereur {
    void operator()(TGestionServeurAdministreRoduruzivaVN* A) const { A->Liberer(); }
  };
  std::vector<std::unique_ptr<TGestionServeurAdministreRoduruzivaVN, TLibereur>> FEntites;
};

} // namespace QuorlinTest::EntiteControleurEssai
