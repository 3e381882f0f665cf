// The console's simple messages: the box of each kind, the buttons of each
// bit, the answer of each button, the default answers of a message not
// shown, the width fitted to the text, a content control given back, the
// countdown's silent answer, and the device-deletion question.
#include "console/core/ConfirmerSuppressionAppareils.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"

#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLUtilitairesAffichage.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::MessagesSimplesTest {

using namespace Quorlin;
using R = TRepondeurBoites;

// Drives the message manager without a user: a test prepares answers in a responder, asks for a
// message, then checks the returned code and what the responder recorded of the box, such as its
// class and buttons. The kind and the button bits choose the box; a content control, a countdown
// or the HTML option alters it. Several tests hook code into the responder to read or change the
// box while it is open, copying what they need into locals. The later tests go through the
// application's free functions and the device-deletion question.
class MessagesSimples : public TEssaiIhm {
protected:
  TRef<TGestionMessageSimpleSkin> FGestion{Nouveau<TGestionMessageSimpleSkin>(1)};
  // The first argument passed on asks for the box to be shown, and the seventh leaves its width
  // unfitted. Tests that need other settings call FGestion directly.
  int32_t Afficher(uint8_t AGenre, uint16_t ABoutons, const String& AMessage = u"Le message",
                   const String& ATitre = u"Le titre", void* AControle = nullptr) {
    return FGestion->AfficherMessage(true, AMessage, ATitre, AGenre, ABoutons, AControle, false, true, 0, 0);
  }
};

// With false as first argument no box opens and the kind alone decides the answer: the bits are 3
// (yes and no) each time, yet kinds 0, 3 and 4 answer mrOk. A question nobody saw, kind 1, counts
// as refused, while kind 2 and a kind used nowhere else here, 9, answer mrYes.
TEST_F(MessagesSimples, NonAfficheReponseParGenre) {
  R repondeur;
  const std::pair<uint8_t, int32_t> cas[] = {{0, mrOk}, {1, mrNo}, {2, mrYes}, {3, mrOk}, {4, mrOk}, {9, mrYes}};
  for (auto [genre, reponse] : cas)
    EXPECT_EQ(FGestion->AfficherMessage(false, u"m", u"t", genre, 3, nullptr, false, true, 0, 0), reponse)
        << int(genre);
  EXPECT_TRUE(repondeur.Vues().empty());
  // The level is the one given to the constructor in the fixture.
  EXPECT_EQ(FGestion->GetNiveauGestion(), 1);
}

TEST_F(MessagesSimples, BoutonsEtReponsesParGenre) {
  struct TCas {
    const char* Nom;
    uint8_t Genre;
    uint16_t Bits;
    R::TReponse Reponse;
    TQLBDBoutons Boutons;
    const char16_t* Classe;
    int32_t Attendu;
  };
  // Bits to buttons: 1 is yes, 2 no, 4 OK, 16 retry, 64 yes to all, 128 no to all. 8 is Cancel
  // beside OK (12 = 4 + 8) but Close when alone, and Close answers mrOk. 32 and 256 add nothing,
  // so 1 | 32 | 256 shows Yes only. Kinds 0 and 3 show Close alone whatever the bits here, 3 or
  // 12, and Escape then gives mrOk rather than mrCancel.
  const TCas cas[] = {
      {"12 : OK et Annuler", 2, 12, R::Clic(QLBOK), {QLBOK, QLBCancel}, u"TQLSkinBoiteDeDialogueNCheckBox", mrOk},
      {"8 : Fermer seul", 2, 8, R::Clic(QLBFermer), {QLBFermer}, u"TQLSkinBoiteDeDialogueNCheckBox", mrOk},
      {"bits 5 et 8 : rien", 1, 1 | 32 | 256, R::Clic(QLBYes), {QLBYes}, u"TQLConfirmationNCheckBox", mrYes},
      {"oui, non", 1, 3, R::Clic(QLBNo), {QLBYes, QLBNo}, u"TQLConfirmationNCheckBox", mrNo},
      {"réessayer et les tous", 2, 16 | 64 | 128, R::Clic(QLBNoToAll), {QLBRetry, QLBYesToAll, QLBNoToAll},
       u"TQLSkinBoiteDeDialogueNCheckBox", mrNoToAll},
      {"Échap annule", 2, 12, R::Echap(), {QLBOK, QLBCancel}, u"TQLSkinBoiteDeDialogueNCheckBox", mrCancel},
      {"erreur : Fermer seul", 0, 3, R::Clic(QLBFermer), {QLBFermer}, u"TQLInformationNCheckBox", mrOk},
      {"information : Fermer seul", 3, 12, R::Echap(), {QLBFermer}, u"TQLInformationNCheckBox", mrOk},
      {"fiche sans contrôle : boîte générale", 4, 8, R::Clic(QLBFermer), {QLBFermer},
       u"TQLSkinBoiteDeDialogueNCheckBox", mrOk},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // One responder per case, so that Vues holds only the box of that case.
    R repondeur({c.Reponse});
    EXPECT_EQ(Afficher(c.Genre, c.Bits), c.Attendu);
    ASSERT_EQ(repondeur.Vues().size(), 1u);
    const R::TVue& v = repondeur.Vues()[0];
    EXPECT_EQ(v.Classe, c.Classe);
    EXPECT_EQ(v.Boutons, c.Boutons);
    // The general box is captioned by the title; the others show it above
    // the message.
    if (c.Genre == 2 || c.Genre == 4) {
      EXPECT_EQ(v.Caption, u"Le titre");
    }
  }
}

// An error and an information share their box, not their look: the
// caption and the title bar's colour say which it is, on every path (with
// and without a content control, with a countdown).
TEST_F(MessagesSimples, UneErreurSeDitErreurUneInformationInformation) {
  auto* forme = Nouveau<TForm>(nullptr);
  auto* contenu = Nouveau<TCustomPanel>(forme);
  contenu->SetParent(forme);
  struct TVu {
    String Caption;
    TColor Couleur = 0;
  };
  // Runs one display and returns how the box looked. The hook copies caption and colour into v
  // while the box is open, so nothing needs the box after the call.
  const auto vu = [&](const std::function<void()>& AAfficher) {
    TVu v;
    R repondeur({R::Avec(R::Fermeture(), [&](TQLCustomBoiteDeDialogue* B) {
      v.Caption = B->Caption();
      v.Couleur = dynamic_cast<TQLCustomMessage*>(B)->CouleurTitre();
    })});
    AAfficher();
    return v;
  };
  for (int chemin = 0; chemin < 3; ++chemin) {
    SCOPED_TRACE(chemin);
    const auto afficher = [&](uint8_t AGenre) {
      // AGenre is captured by value because the returned function runs after afficher has
      // returned, when a reference to its parameter would dangle.
      return [&, AGenre] {
        if (chemin == 0) Afficher(AGenre, 8);
        else if (chemin == 1) Afficher(AGenre, 8, u"ignoré", u"Titre", contenu);
        else FGestion->AfficherMessageAvecDelai(u"m", u"t", 0, AGenre, 8, true, 0, 0);
      };
    };
    const TVu erreur = vu(afficher(0));
    const TVu information = vu(afficher(3));
    EXPECT_TRUE(StartsStr(u"Erreur - ", erreur.Caption)) << U8(erreur.Caption);
    EXPECT_TRUE(StartsStr(u"Information - ", information.Caption)) << U8(information.Caption);
    // Only the difference counts: the colours themselves can change without touching this test.
    EXPECT_NE(erreur.Couleur, information.Couleur);
  }
  forme->Free();
}

TEST_F(MessagesSimples, TitreEtTexteHtmlDuMessage) {
  String titre, texte;
  bool html = false;
  R repondeur({R::Avec(R::Clic(QLBYes), [&](TQLCustomBoiteDeDialogue* B) {
    TRef<INCheckBoxable> n = Supports<INCheckBoxable>(static_cast<TComponent*>(B));
    titre = n->GetTitreMessage();
    texte = n->GetTexteMessage();
    html = n->GetDisplayHTML();
  })});
  EXPECT_EQ(FGestion->AfficherMessage(true, u"<b>Supprimer</b> ?", u"Question", 1, 3, nullptr, false, true, 0,
                                      KOptionMessageHtml),
            mrYes);
  EXPECT_EQ(titre, u"Question");
  // The text reaches the box with its tags as given, neither escaped nor stripped; the separate
  // HTML flag says how to read it.
  EXPECT_EQ(texte, u"<b>Supprimer</b> ?");
  EXPECT_TRUE(html);
}

// The control takes the place of the message: the text found is its label's, not the one passed,
// and the box classes are those without NCheckBox. The manager only borrows the control, moving it
// out of its form for the display. One control serves the four boxes in turn, so each case relies
// on the previous one having given it back.
TEST_F(MessagesSimples, ControleDuContenuRenduApres) {
  auto* forme = Nouveau<TForm>(nullptr);
  auto* contenu = Nouveau<TCustomPanel>(forme);
  contenu->SetParent(forme);
  contenu->SetAlign(alClient);
  auto* libelle = Nouveau<TQLLabel>(contenu);
  libelle->SetParent(contenu);
  libelle->SetCaption(u"Contenu");
  struct TCas {
    uint8_t Genre;
    const char16_t* Classe;
    TQLBDBoutons Boutons;
  };
  const TCas cas[] = {{0, u"TQLInformation", {QLBFermer}},
                      {1, u"TQLConfirmation", {QLBYes, QLBNo}},
                      {4, u"TQLMrFiche", {QLBFermer}},
                      {2, u"TQLBoiteDeDialogueGenerale", {QLBYes, QLBNo}}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(int(c.Genre));
    TWinControl* parentPendant = nullptr;
    // The parent is noted while the box is open, since it is already restored when Afficher
    // returns.
    R repondeur({R::Avec(R::Fermeture(), [&](TQLCustomBoiteDeDialogue*) { parentPendant = contenu->Parent(); })});
    Afficher(c.Genre, 3, u"ignoré", u"Titre", contenu);
    ASSERT_EQ(repondeur.Vues().size(), 1u);
    EXPECT_EQ(repondeur.Vues()[0].Classe, c.Classe);
    EXPECT_EQ(repondeur.Vues()[0].Boutons, c.Boutons);
    EXPECT_EQ(repondeur.Vues()[0].Texte, u"Contenu");
    EXPECT_NE(parentPendant, forme);
    EXPECT_EQ(contenu->Parent(), forme);
    // The alignment must come back with the parent, or the control would no longer fill its form.
    EXPECT_EQ(contenu->Align(), alClient);
  }
  forme->Free();
}

// The expected width is the widest line plus 30, and at least 300, so the minimum holds for lines
// up to 270. The message is split at line ends, a lone carriage return included, and measured in
// the normal font; the title is measured in bold.
TEST_F(MessagesSimples, LargeurAjusteeAuTexteEtAuTitre) {
  TFont normale;
  InitialiserPolice(&normale, {}, 9, clWindowText);
  TFont grasse;
  InitialiserPolice(&grasse, {fsBold}, 9, clWindowText);
  auto largeur = [](const TFont& F, const String& T) { return TQLRetaillageObjet::LargeurTexteSelonPolice(&F, T); };
  String longue;
  for (int i = 0; i < 6; ++i) longue += u"Tortues rouges ";
  // Both conditions keep the cases meaningful: at 270 or less, longue would give the minimum of
  // 300, and with equal widths a title measured in the wrong font would go unnoticed.
  ASSERT_GT(largeur(normale, longue), 270);
  ASSERT_GT(largeur(grasse, longue), largeur(normale, longue));
  struct TCas {
    const char* Nom;
    String Message;
    String Titre;
    int32_t Attendu;
  };
  const TCas cas[] = {
      {"vide", u"", u"", 300},
      {"ligne courte", u"Oui", u"Titre", 300},
      {"ligne plus large que 270", longue, u"", largeur(normale, longue) + 30},
      {"la plus longue des lignes", u"court\r\n" + longue + u"\rfin", u"", largeur(normale, longue) + 30},
      {"le titre en gras", u"court", longue, largeur(grasse, longue) + 30},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(LargeurMessageAjustee(c.Message, c.Titre), c.Attendu);
  }

  // The box's content takes it (beyond the box's own least width).
  const String tresLongue(120, u'W');
  int32_t contenu = 0;
  R repondeur({R::Avec(R::Clic(QLBOK), [&](TQLCustomBoiteDeDialogue* B) { contenu = B->TailleContenu().cx; })});
  // The seventh argument is true here, unlike in Afficher, and the content then takes the fitted
  // width.
  FGestion->AfficherMessage(true, tresLongue, u"", 2, 12, nullptr, true, true, 0, 0);
  EXPECT_EQ(contenu, largeur(normale, tresLongue) + 30);
}

// The hook moves the interface clock by the full 1500 while the box is open, so the test does not
// wait. The result is 0, not the mrOk of an information box that was answered, which lets a caller
// tell silence from an answer.
TEST_F(MessagesSimples, BoiteAvecDelaiExpireeRepondZero) {
  // The countdown runs out while the box shows.
  R repondeur({R::Avec(R::Fermeture(), [](TQLCustomBoiteDeDialogue*) { THorlogeIhm::Avancer(1500); }),
               R::Clic(QLBYes)});
  EXPECT_EQ(FGestion->AfficherMessageAvecDelai(u"Fermeture dans 1,5 s", u"", 1500, 3, 8, true, 1, 0), 0);
  EXPECT_EQ(repondeur.Vues()[0].Classe, u"TQLInformationNCheckBoxAvecDelai");
  // Answered in time: the button's answer.
  EXPECT_EQ(FGestion->AfficherMessageAvecDelai(u"Continuer ?", u"", 1500, 1, 3, true, 0, 0), mrYes);
  // One responder serves both calls and uses its answers in order, so this second box is at index
  // 1.
  EXPECT_EQ(repondeur.Vues()[1].Classe, u"TQLConfirmationNCheckBoxAvecDelai");
  EXPECT_EQ(repondeur.Vues()[1].Boutons, (TQLBDBoutons{QLBYes, QLBNo}));
}

// PoserQuestionOuiNon and AfficherMessageErreur are given no manager: they reach FGestion through
// the stack registered in the extension dictionary under its interface's IID.
TEST_F(MessagesSimples, FonctionsDeLApplicationParLaPile) {
  TRef<TPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(FGestion.Get()));
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                     static_cast<IPileGestionMessageSimple*>(pile.Get()));
  R repondeur({R::Clic(QLBYes), R::Clic(QLBFermer)});
  EXPECT_EQ(PoserQuestionOuiNon(u"Continuer ?", u"Question"), mrYes);
  EXPECT_EQ(AfficherMessageErreur(u"Échec", u"Erreur"), mrOk);
  // Removed before the ASSERT below, which could leave the test early: the dictionary is shared,
  // and the entry would otherwise remain after the test.
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  ASSERT_EQ(repondeur.Vues().size(), 2u);
  EXPECT_EQ(repondeur.Vues()[0].Boutons, (TQLBDBoutons{QLBYes, QLBNo}));
  EXPECT_EQ(repondeur.Vues()[1].Boutons, TQLBDBoutons{QLBFermer});
}

// The function returns yes or no and reports the check box through its second argument. The box
// starts checked, so a yes that leaves it alone gives true for both; the other case unchecks it
// and answers no.
TEST_F(MessagesSimples, SuppressionDesAppareilsRapporteLaCase) {
  String source;
  struct TCas {
    const char* Nom;
    R::TReponse Reponse;
    bool Decocher;
    bool Oui;
    bool Appareils;
  };
  const TCas cas[] = {{"oui, case laissée", R::Clic(QLBYes), false, true, true},
                      {"non, case décochée", R::Clic(QLBNo), true, false, false}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    R repondeur({R::Avec(c.Reponse, [&](TQLCustomBoiteDeDialogue* B) {
      auto* n = dynamic_cast<TQLConfirmationNCheckBox*>(B);
      // In this lambda a failed ASSERT leaves the hook only, and the test goes on.
      ASSERT_NE(n, nullptr);
      source = n->NCheckBox().Frame()->SourceHtml();
      if (c.Decocher) {
        // Unchecks by rewriting the page: the text before checked/> is kept, /> closes the tag,
        // and the rest resumes 9 characters further, the length of checked/>. source itself keeps
        // the page as first shown.
        TQLHTMLViewer* viewer = n->NCheckBox().GetHtmlViewer();
        viewer->AfficherHTML(source.substr(0, source.find(u"checked/>")) + u"/>" +
                             source.substr(source.find(u"checked/>") + 9));
      }
    })});
    // Starts at the opposite of the expected value, so the case fails if the function leaves its
    // argument untouched.
    bool appareils = !c.Appareils;
    EXPECT_EQ(ConfirmerSuppressionAppareils(u"Réinitialiser le code de <Dupont> ?", appareils), c.Oui);
    EXPECT_EQ(appareils, c.Appareils);
  }
  // The message is escaped; the labels are the program's.
  EXPECT_NE(source.find(u"Réinitialiser le code de &lt;Dupont&gt; ?"), String::npos);
  // source comes from the last case, read before its box was unchecked.
  EXPECT_NE(source.find(u"Supprimer également tous les appareils ou navigateurs enregistrés"), String::npos);
}

} // namespace QuorlinTest::MessagesSimplesTest
