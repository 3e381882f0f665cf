#include "platform/boucle/Boucle.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/I_TaskbarNotifications.h"
#include "ui/base/ServicesInactiviteIhm.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/tests/support/FichesEssai.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLMessagesTest {

using namespace Quorlin;
using R = TRepondeurBoites;

class QLMessages : public TEssaiIhm {
protected:
  void TearDown() override {
    for (auto* c : FContenus) delete c;
    TEssaiIhm::TearDown();
  }
  // The caller's content, its caption as the message's text.
  TCustomPanel* Texte(const char16_t* ATexte) {
    auto* p = Nouveau<TCustomPanel>(nullptr);
    p->SetBounds(0, 0, 300, 100);
    p->SetCaption(ATexte);
    FContenus.push_back(p);
    return p;
  }
  TQLInformation* Information(const char16_t* ATexte) { return Nouveau<TQLInformation>(nullptr, Texte(ATexte)); }
  TQLConfirmation* Confirmation(const char16_t* ATexte, TQLBDBoutons ABoutons = {QLBYes, QLBNo, QLBInfo}) {
    return Nouveau<TQLConfirmation>(nullptr, ABoutons, Texte(ATexte));
  }
  std::vector<TCustomPanel*> FContenus;
};

// An information box executed without waiting while a confirmation is open
// is queued and returns at once; two such boxes show, one after the other
// and each modally, in the order they came, once the confirmation closed,
// and each is freed once shown.
TEST_F(QLMessages, InformationsMisesEnAttentePendantUneConfirmation) {
  TQLConfirmation* conf = Confirmation(u"Supprimer ?");
  TPointeurFaible<TQLInformation> a, b;
  R repondeur({R::Avec(R::Clic(QLBYes),
                       [&](auto*) {
                         a = Information(u"Premier");
                         b = Information(u"Second");
                         EXPECT_EQ(a->Executer(false), mrNone);
                         EXPECT_EQ(b->Executer(false), mrNone);
                         EXPECT_FALSE(a->Visible());
                         EXPECT_EQ(PileMessagesEnAttente()->NombreEnAttente(), 2u);
                       }),
               R::Avec(R::Clic(QLBFermer),
                       [&](auto* AB) {
                         EXPECT_FALSE(conf->Visible());
                         EXPECT_TRUE(AB->FormState().Contient(fsModal));
                         EXPECT_FALSE(b->Visible());
                       }),
               R::Avec(R::Clic(QLBFermer), [&](auto* AB) {
                 EXPECT_FALSE(a) << "the first box is freed once shown";
                 EXPECT_TRUE(AB->FormState().Contient(fsModal));
               })});
  EXPECT_EQ(conf->Executer(false), mrYes);
  ASSERT_EQ(repondeur.Textes(), (std::vector<String>{u"Supprimer ?", u"Premier", u"Second"}));
  EXPECT_EQ(repondeur.Vues()[1].Classe, u"TQLInformation");
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(PileMessagesEnAttente()->ContientMessagesEnAttente());
  conf->Free();
}

// Executed with waiting while a confirmation is shown, an information box
// returns only once it was itself shown and closed.
TEST_F(QLMessages, InformationAvecAttente) {
  TQLConfirmation* conf = Confirmation(u"Continuer ?");
  TQLInformation* info = Information(u"Fait");
  bool lancee = false, revenue = false;
  TModalResult resultat = -1;
  R repondeur({// The information button leaves the confirmation open.
               R::Avec(R::Clic(QLBInfo),
                       [&](auto*) {
                         TBoucle::DuThread().Poster([&] {
                           lancee = true;
                           resultat = info->Executer(true);
                           revenue = true;
                         });
                       }),
               R::Quand([&] { return lancee; }, R::Avec(R::Clic(QLBYes), [&](auto*) { EXPECT_FALSE(revenue); })),
               R::Avec(R::Clic(QLBFermer), [&](auto* AB) {
                 EXPECT_EQ(AB, info);
                 EXPECT_FALSE(revenue);
                 EXPECT_FALSE(conf->Visible());
               })});
  EXPECT_EQ(conf->Executer(false), mrYes);
  EXPECT_TRUE(revenue);
  EXPECT_EQ(resultat, mrOk);
  EXPECT_EQ(repondeur.Textes(), (std::vector<String>{u"Continuer ?", u"Continuer ?", u"Fait"}));
  info->Free();
  conf->Free();
}

// A confirmation opened over another is shown at once, unless it was asked
// to wait its turn.
TEST_F(QLMessages, ConfirmationMiseEnAttenteSurDemandeSeulement) {
  TQLConfirmation* a = Confirmation(u"A");
  TQLConfirmation* b = Confirmation(u"B");
  TPointeurFaible<TQLConfirmation> c = Confirmation(u"C");
  TModalResult resultatB = -1;
  bool lancee = false, finie = false;
  R repondeur({R::Avec(R::Clic(QLBInfo),
                       [&](auto*) {
                         TBoucle::DuThread().Poster([&] {
                           lancee = true;
                           resultatB = b->Executer(false);
                           c->SetEnAttente(true);
                           EXPECT_EQ(c->Executer(false), mrNone);
                           EXPECT_EQ(PileMessagesEnAttente()->NombreEnAttente(), 1u);
                           finie = true;
                         });
                       }),
               R::Quand([&] { return lancee; }, R::Clic(QLBNo)), R::Quand([&] { return finie; }, R::Clic(QLBYes)),
               R::Clic(QLBYes)});
  EXPECT_EQ(a->Executer(false), mrYes);
  EXPECT_EQ(resultatB, mrNo);
  EXPECT_EQ(repondeur.Textes(), (std::vector<String>{u"A", u"B", u"A", u"C"}));
  EXPECT_FALSE(c) << "queued without waiting, the box goes once shown";
  a->Free();
  b->Free();
}

// Queued while no message is shown, an information box shows at the next
// idle pass and is freed once closed.
TEST_F(QLMessages, InformationMontreeAuPassageInactif) {
  BrancherServicesApplication(Application);
  struct TDebrancher {
    ~TDebrancher() { DebrancherServicesApplication(Application); }
  } debrancher;
  TPointeurFaible<TQLInformation> info = Information(u"Plus tard");
  R repondeur({R::Clic(QLBFermer)});
  EXPECT_EQ(info->Executer(false), mrNone);
  EXPECT_TRUE(repondeur.Vues().empty());
  EXPECT_TRUE(Application->AttendreQue([&] { return !info; }));
  EXPECT_EQ(repondeur.Textes(), (std::vector<String>{u"Plus tard"}));
}

// The kinds: title, colour of the title bar, buttons, queueing, and the
// button focused when shown.
TEST_F(QLMessages, GenresDeMessages) {
  TQLInformation* info = Information(u"i");
  TQLConfirmation* conf = Confirmation(u"c", {QLBOK, QLBCancel});
  auto* fiche = Nouveau<TQLMrFiche>(nullptr, u"Aide", Texte(u"f"));
  EXPECT_TRUE(info->EnAttente());
  EXPECT_FALSE(conf->EnAttente());
  EXPECT_FALSE(fiche->EnAttente());
  EXPECT_EQ(info->CouleurTitre(), TColor(0x65941B));
  // A question is blue, an error red: a plain question does not look like a failure.
  EXPECT_EQ(conf->CouleurTitre(), TColor(0xC17D2F));
  EXPECT_EQ(fiche->CouleurTitre(), TColor(0x198FF3));
  EXPECT_TRUE(info->PanelTitre()->Caption().starts_with(u"Information - "));
  EXPECT_TRUE(conf->PanelTitre()->Caption().starts_with(u"Confirmation - "));
  EXPECT_EQ(fiche->PanelTitre()->Caption(), u"Aide");
  EXPECT_EQ(info->Boutons(), TQLBDBoutons{QLBFermer});
  EXPECT_EQ(fiche->Boutons(), TQLBDBoutons{QLBFermer});
  // Close alone is focused; on [OK, Cancel] nothing is, and Escape cancels.
  R repondeur({R::Avec(R::Echap(), [](auto* AB) { EXPECT_EQ(AB->ActiveControl(), nullptr); }),
               R::Avec(R::Clic(QLBFermer), [](auto* AB) { EXPECT_EQ(AB->ActiveControl(), AB->Bouton(QLBFermer)); })});
  EXPECT_EQ(conf->Executer(false), mrCancel);
  EXPECT_EQ(fiche->Executer(false), mrOk);
  info->Free();
  conf->Free();
  fiche->Free();
}

// The title's help button: shown with the card's title as hint when a card
// provider knows the box's topic; it shows the card, or runs the box's own
// help handler when no card can be shown.
TEST_F(QLMessages, BoutonAideDuTitre) {
  TQLConfirmation* conf = Confirmation(u"Supprimer ?");
  int aides = 0;
  conf->OnAide = [&](TObjet* S) {
    EXPECT_EQ(S, conf);
    ++aides;
  };
  conf->SetSujetAide(u"Utilisateurs");
  EXPECT_FALSE(conf->PanelTitre()->BoutonAide()) << "no provider";
  {
    TInscriptionFiches inscription;
    conf->SetSujetAide(u"");
    EXPECT_FALSE(conf->PanelTitre()->BoutonAide()) << "no topic";
    conf->SetSujetAide(u"Utilisateurs");
    ASSERT_TRUE(conf->PanelTitre()->BoutonAide());
    EXPECT_EQ(conf->PanelTitre()->GetBouton(5)->Hint(), u"Fiche Utilisateurs");
    R repondeur({R::Avec(R::Clic(QLBNo), [](auto* AB) {
      static_cast<TQLCustomMessage*>(AB)->PanelTitre()->GetBouton(5)->Click();
    })});
    EXPECT_EQ(conf->Executer(false), mrNo);
    EXPECT_EQ(inscription.Fiches->Affichees, std::vector<String>{u"Utilisateurs"});
    EXPECT_EQ(aides, 0);
    // A topic without its sheet: the button greyed, saying why.
    inscription.Fiches->Absentes = {u"Absente"};
    conf->SetSujetAide(u"Absente");
    ASSERT_TRUE(conf->PanelTitre()->BoutonAide());
    EXPECT_FALSE(conf->PanelTitre()->GetBouton(5)->Enabled());
    EXPECT_EQ(conf->PanelTitre()->GetBouton(5)->Hint(), u"Aucune aide n'est installée pour cet écran.");
    conf->SetSujetAide(u"Utilisateurs");
    EXPECT_TRUE(conf->PanelTitre()->GetBouton(5)->Enabled());
  }
  // The provider gone, the button left on screen runs the box's handler.
  conf->PanelTitre()->GetBouton(5)->Click();
  EXPECT_EQ(aides, 1);
  conf->SetSujetAide(u"Utilisateurs");
  EXPECT_FALSE(conf->PanelTitre()->BoutonAide());
  EXPECT_TRUE(conf->PanelTitre()->GetBouton(5) == nullptr || conf->PanelTitre()->GetBouton(5)->Hint().empty());
  conf->Free();
}

// The main form's task-bar button while a message waits: paused when the
// box shows, no progress once it is gone. A main form without a task-bar
// button is left alone.
class TFormeBarreEssai : public TImplemente<TForm, ITaskbarNotifications> {
  QL_CLASSE(TFormeBarreEssai, TForm)
public:
  using TImplemente::TImplemente;
  void ProgressionIndeterminee() override { Appels.push_back("indeterminee"); }
  void ProgressionNormale() override { Appels.push_back("normale"); }
  void ProgressionErreur() override { Appels.push_back("erreur"); }
  void ProgressionPause() override { Appels.push_back("pause"); }
  void SansProgression() override { Appels.push_back("sans"); }
  void SetProgressionMax(int32_t) override { Appels.push_back("max"); }
  void SetProgressionPosition(int32_t) override { Appels.push_back("position"); }
  std::vector<std::string> Appels;
};

TEST_F(QLMessages, BarreDesTachesDeLaFormePrincipale) {
  TCustomForm* precedente = Application->MainForm();
  auto* principale = Nouveau<TFormeBarreEssai>(nullptr);
  Application->SetMainForm(principale);
  struct TRestaurer {
    TCustomForm* F;
    ~TRestaurer() { Application->SetMainForm(F); }
  } restaurer{precedente};
  using V = std::vector<std::string>;
  const std::function<TQLCustomMessage*()> genres[] = {
      [&] { return Information(u"i"); }, [&] { return Confirmation(u"c"); },
      [&] { return Nouveau<TQLMrFiche>(nullptr, u"Aide", Texte(u"f")); }};
  for (const auto& creer : genres) {
    principale->Appels.clear();
    TQLCustomMessage* m = creer();
    m->SetEnAttente(false);
    EXPECT_EQ(principale->Appels, V{});
    R repondeur({R::Avec(R::Echap(), [&](auto* AB) { EXPECT_TRUE(AB->Visible());
      EXPECT_EQ(principale->Appels, V{"pause"});
    })});
    m->Executer(false);
    EXPECT_EQ(principale->Appels, V{"pause"});
    m->Free();
    EXPECT_EQ(principale->Appels, (V{"pause", "sans"}));
  }
  // Another main form: nothing asked of it, nothing broken.
  Application->SetMainForm(Nouveau<TForm>(nullptr));
  TQLConfirmation* c = Confirmation(u"c");
  R repondeur({R::Clic(QLBYes)});
  EXPECT_EQ(c->Executer(false), mrYes);
  c->Free();
  EXPECT_EQ(principale->Appels, (V{"pause", "sans"}));
}

} // namespace QuorlinTest::QLMessagesTest
