// The family editor on screen over a user base whose services are the
// controller's own: families by name, the sub-families of exactly one
// selected family, the input of a first sub-family started after a family
// is created, and the window as it shows.
#include "console/users/familles/FicheEditionFamillesBU.h"

#include "application/GestionTraitementDiffere.h"
#include "console/users/familles/ContenusFamillesBU.h"
#include "console/users/familles/tests/FamillesEssai.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FicheEditionFamillesBUTest {

using namespace Quorlin;
using FamillesEssai::TBaseFamillesEssai;

// Each test starts with the editor already shown over two families: Niveaux, holding 6e and 5e,
// and Langues, holding none. Work the editor defers lands in File, where it waits until a test
// runs it by calling Traiter, so a test decides when that happens.
class FicheEditionFamilles : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    File = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
    // Registered before the editor exists, so that what it defers reaches this queue. The
    // registration outlives the fixture unless TearDown withdraws it.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       static_cast<IGestionTraitementDiffere*>(File.Get()));
    // Niveaux is created before Langues and 6e before 5e, the reverse of their order by name, so
    // the expected lists prove sorting and not mere creation order.
    Niveaux = F.Famille(u"Niveaux");
    F.SousFamille(u"6e", Niveaux);
    F.SousFamille(u"5e", Niveaux);
    F.Famille(u"Langues");
    Fiche = Nouveau<TFicheEditionFamillesBU>(nullptr, F.Gestion.Get());
    Fiche->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The editor goes first, while the queue and the user base it works with still exist. The
    // pointer is null if SetUp stopped before creating it.
    if (Fiche) Fiche->Free();
    // Withdrawn before File is stopped and released, so that no lookup can return a finished
    // queue.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
    File->Arreter();
    File = nullptr;
    TEssaiIhm::TearDown();
  }
  // Texts of column 0 in row order, read through the list's content.
  std::vector<String> Lignes(TListeSelec* AListe) {
    std::vector<String> r;
    for (int32_t e = 0; e < AListe->NombreElements(); ++e) r.push_back(AListe->Contenu()->GetTexteCellule(AListe, 0, e));
    return r;
  }
  // Takes row indexes, not family numbers: row 0 is Langues and row 1 is Niveaux. The handler is
  // called directly, so the sub-family side is up to date when this returns.
  void Selectionner(const std::vector<int32_t>& AElements) {
    Fiche->ListeFamilles()->SetSelection(AElements, {});
    Fiche->SurChangementSelection(nullptr);
  }

  TMessagesInstalles FMessages;
  TBaseFamillesEssai F;
  TRef<TGestionTraitementDiffere> File;
  TFicheEditionFamillesBU* Fiche = nullptr;
  uint32_t Niveaux = 0;
};

TEST_F(FicheEditionFamilles, LesRubriquesDUneSeuleFamille) {
  EXPECT_EQ(Fiche->Caption(), u"Familles");
  EXPECT_EQ(Fiche->BtnFermer()->Caption(), u"Fermer");
  EXPECT_EQ(Lignes(Fiche->ListeFamilles()), (std::vector<String>{u"Langues", u"Niveaux"}));
  EXPECT_FALSE(Fiche->ListeSousFamilles()->Visible());
  EXPECT_EQ(Fiche->PanelListeSousFamilles()->Caption(), u"Sélectionnez une seule famille pour voir ses rubriques.");

  Selectionner({1});
  EXPECT_TRUE(Fiche->ListeSousFamilles()->Visible());
  EXPECT_EQ(Lignes(Fiche->ListeSousFamilles()), (std::vector<String>{u"5e", u"6e"}));
  EXPECT_EQ(Fiche->PanelListeSousFamilles()->Caption(), u"");
  // Two families give the same result as none: the sub-family list is hidden.
  Selectionner({0, 1});
  EXPECT_FALSE(Fiche->ListeSousFamilles()->Visible());
  Selectionner({});
  EXPECT_FALSE(Fiche->ListeSousFamilles()->Visible());
  EXPECT_EQ(Fiche->PanelListeSousFamilles()->Caption(), u"Sélectionnez une seule famille pour voir ses rubriques.");
}

TEST_F(FicheEditionFamilles, UneFamilleCreeeOuvreLaSaisieDeSaPremiereRubrique) {
  // The family typed on the creation row, then from the main loop its first
  // sub-family, then (the list iterating) the next one, given up.
  TScriptSaisieEnPlace script({[&] {
                                 ChampEnSaisie()->SetText(u"Options");
                                 TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
                               },
                               [&] {
                                 ChampEnSaisie()->SetText(u"Latin");
                                 TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
                               },
                               [&] { TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b"); }});
  ASSERT_TRUE(Fiche->ListeFamilles()->ValiderCreation(0, TRect(), true));
  const uint32_t options = F.B.Base()->FamilleBU()->NumeroParNom(u"Options");
  // Zero means that no family has this name; going on would look for Latin under a family that
  // does not exist.
  ASSERT_NE(options, 0u);
  EXPECT_TRUE(Fiche->ListeSousFamilles()->Visible()) << "the new family alone selected";
  // Repeated until Traiter returns true. The sub-family input runs in here, after ValiderCreation
  // has returned, so Latin can only be checked below.
  while (!File->Traiter(true)) {
  }
  EXPECT_NE(F.B.Base()->SousFamilleBU()->NumeroParFamilleEtNom(options, u"Latin"), 0u);
  // Exactly one line: the input given up with Escape added nothing.
  EXPECT_EQ(Lignes(Fiche->ListeSousFamilles()), std::vector<String>{u"Latin"});

  // Renaming a family starts nothing.
  Fiche->SurModification(nullptr, 1, 0);
  // The loop above emptied the queue, so anything pending here would come from this call.
  EXPECT_FALSE(File->TraitementEnAttente());
}

TEST_F(FicheEditionFamilles, Ecran) {
  // Niveaux is selected so that the picture shows both lists filled.
  Selectionner({1});
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(Fiche);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheEditionFamillesBU.png"));
}

} // namespace QuorlinTest::FicheEditionFamillesBUTest
