// The box of an exception that reached the main loop: closed, nothing is
// sent; the report button sends the report with the user's comments and
// the box's form, unless he cancels the comments; the classes shown as a
// message only or ignored; the exception forgotten once the box is gone.
#include "console/core/GestionRapportErreurAppGraphique.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "console/core/SaisirMemo.h"

#include "foundation/DictionnaireExtensions.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace QuorlinTest::RapportErreurAppGraphiqueTest {

using namespace Quorlin;
using R = TRepondeurBoites;

namespace {

// Two distinct classes, so that the manager can tell them apart by their class descriptors and
// treat each in its own way.
QL_EXCEPTION(EErreurMessageSeul, Exception)
QL_EXCEPTION(EErreurIgnoree, Exception)

// Records the reports instead of sending them.
class TRapportsEssai : public TGestionRapportErreurAppGraphique {
public:
  // The third argument lists the ignored classes, the fourth those shown as a plain message;
  // swapping them would break the last test.
  TRapportsEssai()
      : TGestionRapportErreurAppGraphique(nullptr, {}, {&EErreurIgnoree::Classe()}, {&EErreurMessageSeul::Classe()}) {}
  // Class name, message and comments are held as strings, so they can be checked after the
  // exception and the windows are gone. Fiche is a bare pointer, to be compared but not followed
  // once the box has closed.
  struct TRapport {
    String Classe;
    String Message;
    String Commentaire;
    TObjet* Fiche;
  };
  void EnvoyerRapport(const Exception& AException, int64_t, const String& ACommentaire, TObjet* AFiche) override {
    Rapports.push_back({String(AException.ClassName()), AException.Message(), ACommentaire, AFiche});
  }
  std::vector<TRapport> Rapports;
};

// Queues an action for this thread's loop. It has to be queued before the call that opens a modal
// window, because that call returns only once the window is closed.
void Poster(std::function<void()> AAction) { TBoucle::DuThread().Poster(std::move(AAction)); }

// Takes the first visible box in the stacking order. Null means that none is open, which the tests
// use to check that the box has closed; a hidden one does not count.
TQLInformationNCheckBox* BoiteErreur() {
  for (TCustomForm* f : Screen->OrdreEmpilement())
    if (auto* b = dynamic_cast<TQLInformationNCheckBox*>(f); b && b->Visible()) return b;
  return nullptr;
}

TFicheMemo* FicheMemo() {
  for (TCustomForm* f : Screen->OrdreEmpilement())
    if (auto* m = dynamic_cast<TFicheMemo*>(f); m && m->Visible()) return m;
  return nullptr;
}

} // namespace

class RapportErreur : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // Creating the manager installs Application->OnException, which Lever then calls.
    FRapports = Nouveau<TRapportsEssai>();
  }
  void TearDown() override {
    // Releasing the manager also removes its handler, so it goes before the base class tears the
    // application down. The pointer can be null, as the last test clears it for a moment.
    if (FRapports) FRapports->Liberer();
    TEssaiIhm::TearDown();
  }
  // The exception reaches the application's handler while AActions run in
  // the box it opens.
  void Lever(const Exception& AException, std::function<void(TQLInformationNCheckBox*)> AActions) {
    // Runs inside the box's own modal loop. The pending exception and the buttons are copied now
    // because both are gone when OnException returns, and AActions is captured by value so that
    // the queued action owns it.
    Poster([this, AActions] {
      TQLInformationNCheckBox* boite = BoiteErreur();
      ASSERT_NE(boite, nullptr);
      FPendant = FRapports->ExceptionCourante();
      FBoutons = boite->Boutons();
      AActions(boite);
    });
    ASSERT_TRUE(Application->OnException);
    // Stands in for the main loop handing over what it caught; it returns once the box has been
    // closed by AActions.
    Application->OnException(nullptr, AException);
  }
  TRapportsEssai* FRapports = nullptr;
  const Exception* FPendant = nullptr;
  TQLBDBoutons FBoutons;
};

TEST_F(RapportErreur, FermerNEnvoieRien) {
  const Exception erreur(u"Index hors limites");
  Lever(erreur, [](TQLInformationNCheckBox* B) { B->Bouton(QLBFermer)->Click(); });
  // Same address: the manager points to the caller's exception and does not copy it, which is why
  // it must forget it when the box goes.
  EXPECT_EQ(FPendant, &erreur);
  EXPECT_EQ(FBoutons, (TQLBDBoutons{QLBFermer, QLBRappErr}));
  EXPECT_TRUE(FRapports->Rapports.empty());
  EXPECT_EQ(FRapports->ExceptionCourante(), nullptr);
  EXPECT_EQ(FRapports->DateErreur(), 0);
  EXPECT_EQ(BoiteErreur(), nullptr);
}

TEST_F(RapportErreur, BoutonDuRapportAvecOuSansCommentaires) {
  struct TCas {
    const char* Nom;
    bool Valider;
    size_t Rapports;
  };
  const TCas cas[] = {{"commentaires validés", true, 1}, {"commentaires annulés : rien d'envoyé", false, 0}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Both rows share one manager, so the first row's report would otherwise be counted in the
    // second.
    FRapports->Rapports.clear();
    const Exception erreur(u"Accès refusé");
    TObjet* boiteVue = nullptr;
    String caption, aide;
    // Capturing locals by reference works here because Lever returns after the box, and the memo
    // opened from it, have closed.
    Lever(erreur, [&](TQLInformationNCheckBox* B) {
      boiteVue = B;
      // The comment window opens from the button.
      Poster([&] {
        TFicheMemo* memo = FicheMemo();
        ASSERT_NE(memo, nullptr);
        caption = memo->Caption();
        aide = memo->LabelRetourALaLigne()->Caption();
        TaperTexte(memo->MemoTexte(), u"J'ouvrais la liste");
        // Enter must break the line in the memo rather than validate it; the break arrives in the
        // report as \r\n.
        TaperTouche(memo->MemoTexte(), VK_RETURN, {}, u"\r");
        TaperTexte(memo->MemoTexte(), u"des utilisateurs");
        if (c.Valider) memo->BtnValider()->Click();
        else memo->BtnAnnule()->Click();
      });
      // The click opens the memo modally and blocks, so the action that fills and closes the memo
      // was queued just before it.
      B->Bouton(QLBRappErr)->Click();
    });
    EXPECT_EQ(caption, u"Envoi du rapport d'erreur");
    EXPECT_EQ(aide, Res(RS_AideRapportErreur)) << "Enter breaks the line: no hint about it";
    // Stops the test on a wrong count, before the first report is indexed below.
    ASSERT_EQ(FRapports->Rapports.size(), c.Rapports);
    if (c.Valider) {
      EXPECT_EQ(FRapports->Rapports[0].Classe, u"Exception");
      EXPECT_EQ(FRapports->Rapports[0].Message, u"Accès refusé");
      EXPECT_EQ(FRapports->Rapports[0].Commentaire, u"J'ouvrais la liste\r\ndes utilisateurs");
      EXPECT_EQ(FRapports->Rapports[0].Fiche, boiteVue);
    }
    // Either way the box closed and the exception is forgotten.
    EXPECT_EQ(BoiteErreur(), nullptr);
    EXPECT_EQ(FRapports->ExceptionCourante(), nullptr);
  }
}

TEST_F(RapportErreur, ClassesMessageSeulEtIgnorees) {
  TRef<TGestionMessageSimpleSkin> gestion(Nouveau<TGestionMessageSimpleSkin>(1));
  TRef<TPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(gestion.Get()));
  // Message-only exceptions are shown through this registered extension. The dictionary is a
  // singleton that outlives the test, so the entry is removed below while pile still holds the
  // object.
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                     static_cast<IPileGestionMessageSimple*>(pile.Get()));
  String titre, texte;
  // Title and text are read while the box is open, then Fermer is clicked to let OnException
  // return.
  R repondeur({R::Avec(R::Clic(QLBFermer), [&](TQLCustomBoiteDeDialogue* B) {
    TRef<INCheckBoxable> n = Supports<INCheckBoxable>(static_cast<TComponent*>(B));
    titre = n->GetTitreMessage();
    texte = n->GetTexteMessage();
  })});
  Application->OnException(nullptr, EErreurMessageSeul(u"Le port est déjà pris"));
  // An empty message opens no box, even for a class on the message-only list.
  Application->OnException(nullptr, EErreurMessageSeul(u""));
  Application->OnException(nullptr, EErreurIgnoree(u"Ignorée"));
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  // One error message for the first alone, no report box at all.
  ASSERT_EQ(repondeur.Vues().size(), 1u);
  EXPECT_EQ(repondeur.Vues()[0].Boutons, TQLBDBoutons{QLBFermer});
  EXPECT_EQ(texte, u"Le port est déjà pris");
  EXPECT_EQ(titre, u"Une erreur est survenue");
  EXPECT_TRUE(FRapports->Rapports.empty());

  // The handler goes with the manager.
  FRapports->Liberer();
  // TearDown releases whatever this field points to, so it must not keep the manager just
  // released.
  FRapports = nullptr;
  EXPECT_FALSE(Application->OnException);
  FRapports = Nouveau<TRapportsEssai>();
}

} // namespace QuorlinTest::RapportErreurAppGraphiqueTest
