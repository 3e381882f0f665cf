// The questions with check boxes, through INCheckBoxable and IDelai: the
// controls by name, the inputs of an HTML message, the information's Close
// button, and the countdown that closes a box without a pressed button.
#include "platform/boucle/Boucle.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/QLMessagesAvecDelai.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinCadreNCheckBox.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"

#include "platform/ihm/MinuterieFenetre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace QuorlinTest::QLMessagesNCheckBoxTest {

using namespace Quorlin;

class MessagesNCheckBox : public TEssaiIhm {};

TEST_F(MessagesNCheckBox, ControlesParInterface) {
  auto* boite = Nouveau<TQLSkinBoiteDeDialogueNCheckBox>(nullptr, TQLBDBoutons{QLBOK, QLBCancel}, u"Question");
  TRef<INCheckBoxable> n = Supports<INCheckBoxable>(static_cast<TComponent*>(boite));
  ASSERT_TRUE(n);
  int clics = 0;
  n->AjouterUneCheckBox(u"Sans nom", 0, String(), -1, true, nullptr);
  n->AjouterUnRadioButton(u"Radio", 1, u"r", 0, false, [&](TObjet*) { ++clics; });
  n->AjouterUnBouton(u"Choisir", u"b", 99, nullptr);
  EXPECT_EQ(n->GetNbCheckBox(), 3);
  EXPECT_EQ(n->GetNomIemeCheckBoxVisible(0), u"r");
  EXPECT_EQ(n->GetNomIemeCheckBoxVisible(1), u"Sans nom");
  EXPECT_EQ(n->GetNomIemeCheckBoxVisible(2), u"b");
  EXPECT_TRUE(n->GetCheckBoxChecked(u"Sans nom"));
  n->SetCheckBoxChecked(u"r", true);
  EXPECT_TRUE(n->GetCheckBoxChecked(u"r"));
  EXPECT_EQ(clics, 1);
  n->SetCheckBoxEnabled(u"b", false);
  EXPECT_FALSE(n->GetCheckBoxEnabled(u"b"));
  // A name never added: nothing to read, nothing changed.
  EXPECT_FALSE(n->GetCheckBoxChecked(u"inconnu"));
  EXPECT_FALSE(n->GetCheckBoxOnClick(u"inconnu"));
  n->SetCheckBoxChecked(u"inconnu", true);

  n->SetTexteMessage(u"Un message");
  EXPECT_EQ(n->GetTexteMessage(), u"Un message");
  // Each change resizes the box to at least its minimum content.
  EXPECT_GE(boite->TailleContenu().cx, 450);
  EXPECT_GE(boite->TailleContenu().cy, 80);
  // Components are not counted: the reference goes before the box.
  n = nullptr;
  boite->Free();
}

TEST_F(MessagesNCheckBox, CasesDuMessageHtml) {
  auto* boite = Nouveau<TQLConfirmationNCheckBox>(nullptr, TQLBDBoutons{QLBYes, QLBNo});
  boite->SetDisplayHTML(true);
  boite->SetTexteMessage(u"<input type=\"checkbox\" id=\"c\" checked=\"checked\" /> oui "
                         u"<input type=\"checkbox\" id=\"d\" /> non <input type=\"text\" id=\"t\" />");
  EXPECT_TRUE(boite->NCheckBox().GetHtmlNodeChecked(u"c"));
  EXPECT_FALSE(boite->NCheckBox().GetHtmlNodeChecked(u"d"));
  EXPECT_FALSE(boite->NCheckBox().GetHtmlNodeChecked(u"t"));
  EXPECT_FALSE(boite->NCheckBox().GetHtmlNodeChecked(u"absent"));
  boite->Free();
}

// The content grows with what it holds, up to its unscaled limit of 450 px
// for the texts and the controls together.
TEST_F(MessagesNCheckBox, TailleSelonLeContenu) {
  auto* boite = Nouveau<TQLConfirmationNCheckBox>(nullptr, TQLBDBoutons{QLBYes, QLBNo});
  boite->SetTexteMessage(u"Un message");
  const TSize petite = boite->TailleContenu();
  EXPECT_EQ(petite.cx, 450);
  EXPECT_EQ(petite.cy, 80);
  for (int i = 0; i < 4; ++i) boite->AjouterUneCheckBox(u"Case " + IntToStr(i), 0, String(), -1, false, nullptr);
  TFrameNCheckBox* cadre = boite->NCheckBox().Frame();
  const TControl* panel = cadre->PanelCheckBox();
  EXPECT_GT(boite->TailleContenu().cy, petite.cy);
  EXPECT_EQ(cadre->Height(), boite->TailleContenu().cy);
  EXPECT_GE(cadre->Height(), panel->Top() + panel->Height()) << "every added control shows";

  String longue;
  for (int i = 0; i < 60; ++i) longue += u"Ligne " + IntToStr(i) + u"\n";
  boite->SetTexteQuestion(longue);
  EXPECT_EQ(boite->TailleContenu().cy, TFrameNCheckBox::HauteurMaximale);
  EXPECT_EQ(cadre->Height(), TFrameNCheckBox::HauteurMaximale);
  boite->Free();
}

// Laid out at 96 dpi, the content takes the DPI of the box it is placed
// in, once: its margins and the minimum content follow, the texts' limit
// does not, nor its text's font, already at the screen's DPI (the size of
// the buttons' and nearly the title's).
TEST_F(MessagesNCheckBox, BoiteAUnAutreDPI) {
  FixerDPI(144);
  auto* boite = Nouveau<TQLConfirmationNCheckBox>(nullptr, TQLBDBoutons{QLBYes, QLBNo});
  TFrameNCheckBox* cadre = boite->NCheckBox().Frame();
  ASSERT_EQ(boite->CurrentPPI(), 144);
  EXPECT_EQ(cadre->CurrentPPI(), 144);
  boite->SetTexteMessage(u"Un message");
  boite->AjouterUneCheckBox(u"Une case", 1, u"c", -1, false, nullptr);
  EXPECT_EQ(cadre->Padding().Left(), 23);
  EXPECT_EQ(cadre->PanelCheckBox()->Margins().Left(), 23);
  EXPECT_EQ(cadre->PanelCheckBox()->Margins().Top(), 5);
  EXPECT_EQ(cadre->HTMLViewer()->Margins().Top(), 5);
  EXPECT_EQ(cadre->CheckBoxBas()->Margins().Top(), 23);
  EXPECT_EQ(cadre->Constraints().MaxHeight(), TFrameNCheckBox::HauteurMaximale);
  EXPECT_EQ(cadre->HTMLViewer()->Font()->Height(), boite->Bouton(QLBYes)->Font()->Height());
  EXPECT_LT(-cadre->HTMLViewer()->Font()->Height(), -boite->PanelTitre()->Font()->Height());
  EXPECT_EQ(boite->TailleContenu().cx, 675);
  EXPECT_EQ(boite->TailleContenu().cy, 120);
  boite->Free();
}

// A caption wider than the minimum content widens the box after its text
// was laid out: the text is laid out again at the width it ends up with,
// and the box takes the height it needs there, at any DPI.
TEST_F(MessagesNCheckBox, TexteMesureALaLargeurFinale) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto* boite = Nouveau<TQLConfirmationNCheckBox>(nullptr, TQLBDBoutons{QLBYes, QLBNo});
    boite->SetCaption(u"Confirmation - Administration d'un contrôleur dont le nom est vraiment très, très long, plus long que tout ce qu'on a vu");
    String texte;
    for (int i = 0; i < 12; ++i) texte += u"Une phrase assez longue pour occuper une bonne partie de la ligne. ";
    boite->SetTexteMessage(texte);
    TFrameNCheckBox* cadre = boite->NCheckBox().Frame();
    TQLHTMLViewer* viewer = cadre->HTMLViewer();
    ASSERT_GT(boite->TailleContenu().cx, (dpi * 450 + 48) / 96) << "the caption widens the box";
    EXPECT_EQ(viewer->Width(), cadre->ClientWidth() - cadre->Padding().Left() - cadre->Padding().Right());
    TRect besoin;
    viewer->MesurerDocument(besoin, viewer->Width());
    EXPECT_EQ(viewer->Height(), besoin.Bottom) << "laid out at its final width";
    EXPECT_EQ(cadre->Height(), boite->TailleContenu().cy);
    EXPECT_GE(cadre->Height(), viewer->Top() + viewer->Height()) << "the whole text shows";
    boite->Free();
  }
}

// A path or a command alone on its line is laid out whole: the box widens
// for it as far as its maximum; past that, a path breaks after its "/"
// only, a command between its arguments only; sentences, even with a "/"
// in them, leave the box as it was.
TEST_F(MessagesNCheckBox, LigneDeCheminOuDeCommandeEntiere) {
  const String chemin = u"/tmp/quorlin-controleur-laxDey/etat/Quorlin/VARNELLE/RODURUZIVA/VERSION 2026-0/FR";
  const String fichier = u"\"D/CertificatAdministrationADistance.pem\"";
  const String commande = u"openssl x509 -noout -fingerprint -sha256 -in " + fichier;
  // Wider than any box, blanks inside its folders' names.
  String cheminLong;
  for (int i = 0; i < 20; ++i) cheminLong += u"/dossier-numero " + IntToStr(i);
  cheminLong += u"/fin";
  String commandeLongue = u"openssl x509 -in " + fichier;
  for (int i = 0; i < 20; ++i) commandeLongue += u" -option-" + IntToStr(i);
  struct TCas {
    String Texte;
    String Ligne;    // the line looked at
    bool Entiere;    // laid out on one line
    bool Elargie;    // the box wider than its minimum
  };
  const TCas cas[] = {
      {u"Aucun gestionnaire de fichiers n'est installé sur ce poste pour ouvrir le dossier :\n" + chemin, chemin, true,
       true},
      {u"Sur le poste du contrôleur, la commande suivante :\n" + commande + u"\npuis cliquez sur « Valider ».", commande,
       true, false},
      {u"Le dossier :\n" + cheminLong, cheminLong, false, true},
      {u"La commande :\n" + commandeLongue, commandeLongue, false, true},
      {u"Une phrase qui parle des utilisateurs et/ou des profils, assez longue pour passer à la ligne dans la boîte.",
       u"Une phrase", false, false},
  };
  for (const int dpi : {96, 144}) {
    FixerDPI(dpi);
    for (const TCas& c : cas) {
      SCOPED_TRACE(U8(c.Ligne) + " @" + std::to_string(dpi));
      auto* boite = Nouveau<TQLInformationNCheckBox>(nullptr, TQLBDBoutons{});
      boite->SetTexteMessage(c.Texte);
      TFrameNCheckBox* cadre = boite->NCheckBox().Frame();
      TQLHTMLViewer* viewer = cadre->HTMLViewer();
      const int32_t minimum = (dpi * 450 + 48) / 96;
      if (c.Elargie) EXPECT_GT(boite->TailleContenu().cx, minimum);
      else if (c.Ligne == u"Une phrase") EXPECT_EQ(boite->TailleContenu().cx, minimum);
      EXPECT_LE(cadre->Width(), cadre->LargeurMaximale());
      EXPECT_EQ(boite->TailleContenu().cx, cadre->Width()) << "the box holds its content";
      THtmlInLine* ligne = nullptr;
      for (THtmlContent* n : viewer->Document()->FlatChildNodes())
        if (THtmlInLine* i = n->AsInLine(); i && i->InLineType() == TypeHtmlInLine::hiText &&
                                            i->FClearText.find(c.Ligne) != String::npos)
          ligne = i;
      ASSERT_NE(ligne, nullptr);
      const std::vector<String>& pieces = ligne->TextArray();
      const std::vector<TRect>& rects = ligne->Rects();
      ASSERT_EQ(pieces.size(), rects.size());
      // The pieces that end a line.
      std::vector<String> finsDeLigne;
      for (size_t k = 0; k + 1 < rects.size(); ++k)
        if (rects[k + 1].Top != rects[k].Top) finsDeLigne.push_back(pieces[k]);
      if (c.Entiere) {
        EXPECT_TRUE(finsDeLigne.empty()) << U8(finsDeLigne.front());
        continue;
      }
      ASSERT_FALSE(finsDeLigne.empty());
      if (c.Elargie) EXPECT_EQ(cadre->Width(), cadre->LargeurMaximale()) << "as wide as the box may be";
      for (const String& fin : finsDeLigne) {
        if (c.Ligne == cheminLong) EXPECT_EQ(fin.back(), u'/') << U8(fin);
        if (c.Ligne == commandeLongue) EXPECT_EQ(fin.back(), u' ') << U8(fin);
      }
      // Neither an option nor the quoted file is cut.
      for (const String& piece : pieces) EXPECT_NE(TrimRight(piece).back(), u'-') << U8(piece);
      if (c.Ligne == commandeLongue)
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), fichier + u" "), pieces.end());
      TRect besoin;
      viewer->MesurerDocument(besoin, viewer->Width());
      EXPECT_EQ(viewer->Height(), besoin.Bottom) << "laid out at its final width";
      boite->Free();
    }
  }
}

// The confirmation and information kinds keep their base's title colour
// and queueing: an information executed without waiting while a
// confirmation is open shows once it closes, and then frees itself.
TEST_F(MessagesNCheckBox, GenresDeLeurBase) {
  using R = TRepondeurBoites;
  auto* conf = Nouveau<TQLConfirmationNCheckBox>(nullptr, TQLBDBoutons{QLBYes, QLBNo});
  auto* confSimple = Nouveau<TQLConfirmation>(nullptr, TQLBDBoutons{QLBYes}, nullptr);
  EXPECT_EQ(conf->CouleurTitre(), confSimple->CouleurTitre());
  confSimple->Free();
  conf->SetTexteQuestion(u"Continuer ?");
  TPointeurFaible<TQLInformationNCheckBox> info;
  R repondeur({R::Avec(R::Clic(QLBYes),
                       [&](auto*) {
                         info = Nouveau<TQLInformationNCheckBox>(nullptr, TQLBDBoutons{});
                         auto* simple = Nouveau<TQLInformation>(nullptr, nullptr);
                         EXPECT_EQ(info->CouleurTitre(), simple->CouleurTitre());
                         simple->Free();
                         info->SetTexteMessage(u"Fait");
                         EXPECT_EQ(info->Executer(false), mrNone);
                         EXPECT_FALSE(info->Visible());
                       }),
               R::Avec(R::Clic(QLBFermer), [&](auto* AB) {
                 EXPECT_EQ(AB, info.Get());
                 EXPECT_FALSE(conf->Visible());
               })});
  EXPECT_EQ(conf->Executer(false), mrYes);
  ASSERT_EQ(repondeur.Vues().size(), 2u);
  EXPECT_EQ(repondeur.Vues()[1].Classe, u"TQLInformationNCheckBox");
  EXPECT_FALSE(info) << "freed once shown";
  conf->Free();
}

// Close is always there, whatever the set given.
TEST_F(MessagesNCheckBox, InformationAvecFermer) {
  for (TQLBDBoutons donnes : {TQLBDBoutons{}, TQLBDBoutons{QLBOK}}) {
    auto* boite = Nouveau<TQLInformationNCheckBox>(nullptr, donnes);
    EXPECT_TRUE(boite->Boutons().Contient(QLBFermer));
    ASSERT_NE(boite->Bouton(QLBFermer), nullptr);
    EXPECT_TRUE(boite->PanelBoutons()->Visible());
    EXPECT_EQ(boite->Boutons().Contient(QLBOK), donnes.Contient(QLBOK));
    boite->Free();
  }
}

// The countdown closes each kind of box as its title bar would: no button
// was pressed, the answer is mrNone.
TEST_F(MessagesNCheckBox, FermetureParLeDelai) {
  struct TCas {
    const char* Nom;
    std::function<TQLCustomBoiteDeDialogue*()> Creer;
  };
  const TCas cas[] = {
      {"dialogue", [] { return Nouveau<TQLSkinBoiteDeDialogueNCheckBoxAvecDelai>(nullptr, TQLBDBoutons{QLBOK}, u"Q"); }},
      {"confirmation", [] { return Nouveau<TQLConfirmationNCheckBoxAvecDelai>(nullptr, TQLBDBoutons{QLBYes, QLBNo}); }},
      {"information", [] { return Nouveau<TQLInformationNCheckBoxAvecDelai>(nullptr, TQLBDBoutons{}); }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TQLCustomBoiteDeDialogue* boite = c.Creer();
    TRef<IDelai> delai = Supports<IDelai>(static_cast<TComponent*>(boite));
    ASSERT_TRUE(delai);
    bool ouverteAvant = false;
    TBoucle::DuThread().Poster([&] {
      delai->SetDelai(2000);
      THorlogeIhm::Avancer(1999);
      ouverteAvant = boite->Visible();
      THorlogeIhm::Avancer(1);
    });
    EXPECT_EQ(boite->Executer(true), mrNone);
    EXPECT_TRUE(ouverteAvant);
    EXPECT_EQ(boite->BoutonClique(), QLBAucun);
    delai = nullptr;
    boite->Free();
  }
}

} // namespace QuorlinTest::QLMessagesNCheckBoxTest
