// The profile kind and user status choices run modally, and the category
// column's class-wide list.
#include "console/users/profils/EcrChoixStatutUtilisateur.h"
#include "console/users/profils/InfoColonneVNCategorieUtilisateur.h"

#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/tests/AttenteSelecEssai.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorlin;
using QuorlinTest::PendantAttenteSelec;
using FU = TypeFonctionUtilisateur;
using GA = TypeGenreAutorisation;

// The two choices tested here are modal dialogs, so this fixture sets a 1920 by 1080 screen, whose
// work area is 40 pixels shorter, before a test opens one.
class ChoixProfilEtStatut : public QuorlinTest::TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
  }
  void TearDown() override {
    // Cleared before the base teardown, so that an idle handler still installed at the end of a
    // test cannot be called while the base takes things down.
    Application->OnIdle = nullptr;
    TEssaiIhm::TearDown();
  }
};

TEST_F(ChoixProfilEtStatut, LeStatutOuvertSurCeluiDeLUtilisateur) {
  struct Cas {
    FU Statut;
    int32_t Rang;
  };
  // A status no row shows (a director) opens on "Utilisateur".
  for (const Cas& c : {Cas{FU::FU_SuperAdministrateur, 0}, Cas{FU::FU_AdminBasePotentiel, 1},
                       Cas{FU::FU_Directeur, 2}}) {
    std::vector<int32_t> selection;
    String titre;
    std::vector<String> textes;
    // Registered before the choice is opened: ChoisirStatutUtilisateur returns only once its
    // dialog is closed, so this callback has to read the list and click the button from inside
    // that call. It fills the locals above by reference, and they are checked after the return.
    PendantAttenteSelec([&](TQLSelec* f) {
      selection = f->Liste()->GetElementsSelectionnes();
      titre = f->Caption();
      for (int32_t e = 0; e < f->Liste()->NombreElements(); ++e)
        textes.push_back(f->Liste()->Contenu()->GetTexteCellule(f->Liste(), 0, e));
      f->BoutonValider()->Click();
    });
    FU statut = c.Statut;
    EXPECT_TRUE(ChoisirStatutUtilisateur(statut));
    EXPECT_EQ(selection, std::vector<int32_t>{c.Rang});
    EXPECT_EQ(titre, u"Statut de l'utilisateur");
    EXPECT_EQ(textes, (std::vector<String>{u"Super-administrateur", u"Administrateur de base", u"Utilisateur"}));
    // The dialog is validated without moving the selection, so the status comes from the row it
    // opened on. A director opens on row 2 and comes back as FU_UtilisateurBase; the other two
    // come back unchanged.
    EXPECT_EQ(statut, c.Rang == 2 ? FU::FU_UtilisateurBase : c.Statut);
  }
  // Cancelled: the status stays.
  PendantAttenteSelec([](TQLSelec* f) { f->BoutonFermer()->Click(); });
  // A director shows the difference best: validating would have turned it into FU_UtilisateurBase,
  // as in the loop above, so an unchanged value means that nothing was written.
  FU statut = FU::FU_Directeur;
  EXPECT_FALSE(ChoisirStatutUtilisateur(statut));
  EXPECT_EQ(statut, FU::FU_Directeur);
}

TEST_F(ChoixProfilEtStatut, LesGlyphesDesStatuts) {
  TContenuSelecEnumStatutUtilisateur contenu;
  TypeOptionsAffichageImageCellule options;
  EXPECT_EQ(contenu.GetInfoCharCellule(nullptr, 0, 0, options).FCodeChar, C_icon_super_administrateur);
  EXPECT_EQ(contenu.GetInfoCharCellule(nullptr, 0, 1, options).FCodeChar, C_icon_administrateur_base);
  EXPECT_EQ(contenu.GetInfoCharCellule(nullptr, 0, 2, options).FCodeChar, C_icon_uniF2C0);
  // Rank 3 is one past the three rows and gives code 0 instead of a glyph.
  EXPECT_EQ(contenu.GetInfoCharCellule(nullptr, 0, 3, options).FCodeChar, TypeCodeChar(0));
}

TEST_F(ChoixProfilEtStatut, LeGenreChoisiOuAnnule) {
  std::vector<String> textes;
  String titre;
  PendantAttenteSelec([&](TQLSelec* f) {
    titre = f->Caption();
    for (int32_t e = 0; e < f->Liste()->NombreElements(); ++e)
      textes.push_back(f->Liste()->Contenu()->GetTexteCellule(f->Liste(), 0, e));
    // Row 2 is "Consultation" while the kind starts as GA_Admin, so the GA_Consult read below can
    // only come from this selection.
    f->Liste()->SetElementsSelectionnes({2});
    f->BoutonValider()->Click();
  });
  GA genre = GA::GA_Admin;
  EXPECT_TRUE(ChoisirGenreAutorisation(genre));
  EXPECT_EQ(genre, GA::GA_Consult);
  EXPECT_EQ(titre, u"Transformer en...");
  EXPECT_EQ(textes, (std::vector<String>{u"Administration", u"Modification", u"Consultation"}));

  PendantAttenteSelec([](TQLSelec* f) { f->BoutonFermer()->Click(); });
  genre = GA::GA_Admin;
  EXPECT_FALSE(ChoisirGenreAutorisation(genre));
}

TEST(InfoColonneVNCategorieUtilisateur, UneCategoriePourToutesLesColonnes) {
  using C = TInfoColonneVNCategorieUtilisateur;
  // The category is set on the class, with no column object, so each check below depends on the
  // last SetCategorie before it.
  C::SetCategorie(TypeUtilisateurCategorie::TUC_Consult);
  EXPECT_EQ(C::GetNbElement(), 10);
  // The second data row.
  EXPECT_EQ(C::TexteElement(1), u"Import / Export");
  // The ten consultation elements are numbered 0 to 9, so 10 is the first one past the end and
  // gives an empty text.
  EXPECT_EQ(C::TexteElement(10), u"");
  C::SetCategorie(TypeUtilisateurCategorie::TUC_Admin);
  EXPECT_EQ(C::GetNbElement(), 15);
  // Element 1 was "Import / Export" under the consultation category: the text follows the category
  // as well as the index.
  EXPECT_EQ(C::TexteElement(1), u"Administration");
  C::SetCategorie(TypeUtilisateurCategorie::TUC_Modif);
  EXPECT_EQ(C::GetNbElement(), 15);
}

} // namespace
