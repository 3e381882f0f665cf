// The city picker over the copy of the real controller's user base: a city
// typed in the creation row, renamed, refused as a duplicate and deleted
// through the controller's service, each change read back from the copy
// at the return of the call (the controller's notification comes before
// its reply), the copy itself never written by the picker.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/lieux/FicheCP_SelecLieuxBU.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "platform/ihm/Application.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"

#include <gtest/gtest.h>

namespace SelecLieuxControleurTest {

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::ServeurAdministreEssai;
using OL = TypeOptionListeSelec;

class SelecLieuxControleur : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    ASSERT_TRUE(FControleur.Demarrer());
    FCopie.emplace(*FConsole, FControleur);
    ASSERT_EQ(FCopie->Connecter(), "");
    ASSERT_EQ(FCopie->Ouvrir(FCopie->ClientCles().Get()), "");
    FBase = FCopie->CopieXi;
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 300);
    FListe = Nouveau<TListeSelec>(FForme, nullptr);
    FListe->SetParent(FForme);
    FForme->Show();
  }
  void TearDown() override {
    if (FForme) FForme->Free();
    FCopie.reset();
    TEssaiConsole::TearDown();
  }
  // Typed into the list's in-place field, Enter ending it; the console's
  // idle work (the link's replies) goes on beside.
  template <class F> bool Taper(const String& ATexte, F AEdition) {
    const auto precedent = Application->OnIdle;
    bool tape = false;
    Application->OnIdle = [&](TObjet* ASender, bool& ADone) {
      if (precedent) precedent(ASender, ADone);
      if (tape || !ChampEnSaisie()) return;
      tape = true;
      ADone = false;
      ChampEnSaisie()->SetText(ATexte);
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    };
    const bool r = AEdition();
    Application->OnIdle = precedent;
    EXPECT_TRUE(tape);
    return r;
  }
  std::vector<String> VillesDeLaCopie() {
    std::vector<String> r;
    for (uint32_t n : FBase->VilleBU()->GetNumeros()) r.push_back(FBase->VilleBU()->Get(n).Nom);
    std::sort(r.begin(), r.end());
    return r;
  }

  TControleurEssai FControleur;
  std::optional<CopieControleurReelEssai::TCopieControleurReel> FCopie;
  TBaseXiUTI* FBase = nullptr;
  TForm* FForme = nullptr;
  TListeSelec* FListe = nullptr;
};

TEST_F(SelecLieuxControleur, VilleCreeeRenommeeRefuseePuisSupprimeeParLeControleur) {
  // The messages recorded above the console's own boxes.
  struct TMessagesEmpiles {
    IPileGestionMessageSimple* Pile;
    TRef<TMessagesVus> Messages{Nouveau<TMessagesVus>()};
    explicit TMessagesEmpiles(IPileGestionMessageSimple* APile) : Pile(APile) { Pile->Empiler(Messages.Get()); }
    ~TMessagesEmpiles() { Pile->Depiler(); }
  } messages(FConsole->Pile.Get());
  TContenuVilleBU contenu(FBase, 0);
  contenu.SetLignesSpeciales({u"Aucune"}, {}, false);
  ASSERT_TRUE(FListe->SetContenu(&contenu, {OL::cSelecAvecMultiSelection, OL::cSelecAvecLigneNouveau,
                                            OL::cSelecEditableCrayon, OL::cSelecSupprPoubelle}));
  FListe->DefinirColonnes({0}, {200}, {});
  FListe->DefinirColonnesEditables({0}, {0});
  const std::vector<String> avant = VillesDeLaCopie();

  EXPECT_TRUE(Taper(u"  Rennes ", [&] { return FListe->ValiderCreation(0, {}, true); })) << FControleur.Sortie();
  std::vector<String> attendu = avant;
  attendu.push_back(u"Rennes");
  std::sort(attendu.begin(), attendu.end());
  EXPECT_EQ(VillesDeLaCopie(), attendu);
  ASSERT_EQ(FListe->GetElementsSelectionnes().size(), 1u);
  const int32_t ligne = FListe->GetElementsSelectionnes()[0];
  EXPECT_EQ(contenu.GetTexteCellule(FListe, 0, ligne), u"Rennes");

  EXPECT_TRUE(Taper(u"Quimper", [&] { return FListe->EditerCellule(ligne, 0, {}, false); }));
  std::replace(attendu.begin(), attendu.end(), String(u"Rennes"), String(u"Quimper"));
  std::sort(attendu.begin(), attendu.end());
  EXPECT_EQ(VillesDeLaCopie(), attendu);
  EXPECT_TRUE(messages.Messages->Vus.empty());

  // The controller's unique index refuses a second Quimper.
  Taper(u"quimper", [&] { return FListe->ValiderCreation(0, {}, true); });
  ASSERT_EQ(messages.Messages->Vus.size(), 1u) << FControleur.Sortie();
  EXPECT_EQ(messages.Messages->Vus[0].Texte, u"Cette ville est déjà dans la liste");
  EXPECT_EQ(messages.Messages->Vus[0].Titre, u"Création impossible !");
  EXPECT_EQ(VillesDeLaCopie(), attendu);

  messages.Messages->Vus.clear();
  messages.Messages->Reponses = {KReponseOui};
  FListe->Actualiser(true);
  int32_t quimper = -1;
  for (int32_t e = 0; e < FListe->NombreElements(); ++e)
    if (contenu.GetTexteCellule(FListe, 0, e) == u"Quimper") quimper = e;
  FListe->SetElementsSelectionnes({quimper});
  FListe->SupprimerSelection();
  EXPECT_EQ(messages.Messages->Textes(), std::vector<String>{u"Confirmez-vous cette suppression ?"});
  EXPECT_EQ(VillesDeLaCopie(), avant);
  FListe->DetacherContenu();
}

} // namespace SelecLieuxControleurTest
