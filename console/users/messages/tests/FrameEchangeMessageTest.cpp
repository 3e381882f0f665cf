// The message window on a form: which commands it offers, and what each
// hand-over does when clicked.
#include "console/users/messages/FrameEchangeMessage.h"

#include "mail/smtp/EnvoiCourriersHtml.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/PressePapiers.h"
#include "ui/base/QLLabel.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/QLSkinCadreNCheckBox.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"

#include "console/users/messages/tests/LettreEssai.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FrameEchangeMessageTest {

// The provider of a test: mail possible as told; the stored settings
// refused with a message.
class TGestionEssai : public TImplemente<TObjetInterfacable, IGestionEchangeMessage> {
  QL_CLASSE(TGestionEssai, TObjetInterfacable)
public:
  typeInfoDestinataireEchange Destinataire;
  bool MailPossible = true;
  bool SMSPossible = true;
  int LecturesParametres = 0;
  TRef<IInformationApplication> GetInformationApplication() override { return nullptr; }
  typeInfoDestinataireEchange GetInfoDestinataire() override { return Destinataire; }
  void GetParametresStockes(TypeParametresEmail&) override {
    ++LecturesParametres;
    throw Exception(u"serveur de messagerie injoignable");
  }
  bool EnvoiMailPossible() override { return MailPossible; }
  bool EnvoiSMSPossible() override { return SMSPossible; }
  String GetNomDocument() override { return u"PIN"; }
};

typeInfoDestinataireEchange Destinataire(const String& AAdresse, bool AAccepteMail) {
  typeInfoDestinataireEchange d;
  d.Civilite = u"Mme";
  d.Prenom = u"Anne";
  d.Nom = u"Durand";
  d.AccepteMail = AAccepteMail;
  d.AccepteSMS = true;
  d.AdresseMail = AAdresse;
  return d;
}

class FrameEchangeMessage : public TEssaiIhm {
protected:
  TFrameEchangeMessage* Creer(TGestionEssai* AGestion, TypeTextesEchangeMessage ATextes) {
    Fiche = Nouveau<TForm>(nullptr);
    Fiche->SetBounds(0, 0, 600, 400);
    auto* frame = Nouveau<TFrameEchangeMessage>(Fiche, u"Objet", HtmlFenetreCodePIN(u"482913"), AGestion, ATextes);
    frame->SetParent(Fiche);
    Fiche->Show();
    return frame;
  }
  static TypeTextesEchangeMessage Textes() {
    return TextesCodePIN(Destinataire(u"anne.durand@exemple.fr", true), u"Produit", u"482913");
  }
  static THtmlInLine* BoutonCopie(TFrameEchangeMessage* AFrame) {
    for (THtmlContent* n : AFrame->HTMLViewerMessage()->Document()->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiInput}) && n->AsInLine()->Name() == u"BtnCopie")
        return n->AsInLine();
    return nullptr;
  }
  TForm* Fiche = nullptr;
};

TEST_F(FrameEchangeMessage, LeBoutonMailDemandeUneAdresseUtilisableAccepteeEtDesParametres) {
  struct {
    const char16_t* Adresse;
    bool Accepte;
    bool Possible;
    bool Vu;
  } cas[] = {
      {u"anne.durand@exemple.fr", true, true, true},
      {u"", true, true, false},
      {u"pas une adresse", true, true, false},
      {u"anne.durand@exemple.fr", false, true, false},
      {u"anne.durand@exemple.fr", true, false, false},
  };
  for (const auto& c : cas) {
    TRef<TGestionEssai> g(Nouveau<TGestionEssai>());
    g->Destinataire = Destinataire(c.Adresse, c.Accepte);
    g->MailPossible = c.Possible;
    TFrameEchangeMessage* f = Creer(g.Get(), Textes());
    EXPECT_EQ(c.Vu, f->BtnMail()->Visible()) << U8(c.Adresse) << c.Accepte << c.Possible;
    EXPECT_TRUE(f->BtnImprimer()->Visible());
    // No text message for the PIN, whatever the provider says.
    EXPECT_FALSE(f->BtnSMS()->Visible());
    EXPECT_EQ(u"  Envoyer par e-mail", f->BtnMail()->Caption());
    EXPECT_EQ(u"  Générer un PDF pour l'imprimer", f->BtnImprimer()->Caption());
    // The commands, then the line that says the copy is made.
    EXPECT_EQ(f->HTMLViewerMessage()->Height() + (c.Vu ? 60 : 30) + f->LabelCopie()->Height(), f->Height());
    Fiche->Free();
  }
}

// "Copier" has the room of a button around its caption, not its caption's
// width alone: in the PIN's window and in the password's.
TEST_F(FrameEchangeMessage, LeBoutonCopierALaPlaceDUnBouton) {
  TRef<TGestionEssai> g(Nouveau<TGestionEssai>());
  g->Destinataire = Destinataire(u"anne.durand@exemple.fr", true);
  TBitmap mesure(10, 10);
  for (const String& html : {HtmlFenetreCodePIN(u"482913"),
                             HtmlFenetreMotsDePasse({{Destinataire(u"a@b.fr", true), u"jdurand", u"S3cret!x"}})}) {
    Fiche = Nouveau<TForm>(nullptr);
    Fiche->SetBounds(0, 0, 600, 400);
    auto* f = Nouveau<TFrameEchangeMessage>(Fiche, u"Objet", html, g.Get(), Textes());
    f->SetParent(Fiche);
    Fiche->Show();
    THtmlInLine* b = BoutonCopie(f);
    ASSERT_TRUE(b);
    const TRect r = b->Rects().at(0);
    mesure.Canvas()->Font()->Assign(*f->HTMLViewerMessage()->Font());
    const TSize texte = mesure.Canvas()->TextExtent(u"Copier");
    EXPECT_GE(r.Width(), texte.cx + 2 * 12) << U8(html);
    EXPECT_GE(r.Height(), texte.cy + 2 * 3) << U8(html);
    Fiche->Free();
    Fiche = nullptr;
  }
}

// The password's window at 96 and 144 dpi: its text whole, without a
// scroll bar, above the commands, none of them over another, before and
// after the line that says the copy is made.
TEST_F(FrameEchangeMessage, LeTexteEntierEtAucuneCommandeSurUneAutre) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    TRef<TGestionEssai> g(Nouveau<TGestionEssai>());
    g->Destinataire = Destinataire(u"claire.bernard@exemple.fr", true);
    // In the box that shows it, whose font it takes.
    auto* f = Nouveau<TFrameEchangeMessage>(
        nullptr, u"Objet",
        HtmlFenetreMotsDePasse({{Destinataire(u"claire.bernard@exemple.fr", true), u"c.bernard", u"r!bx+5n#?tkX"}}),
        g.Get(), Textes());
    auto* boite = Nouveau<TQLInformation>(nullptr, f);
    boite->Show();
    const auto verifier = [&](const char* AQuand) {
      SCOPED_TRACE(AQuand);
      TQLCustomHTMLViewer* v = f->HTMLViewerMessage();
      v->Recalculer(0);
      EXPECT_FALSE(v->VertScrollBar()->Visible());
      EXPECT_GE(v->Zone()->Top() + v->Zone()->Height(), 0);
      EXPECT_LE(v->Zone()->Height(), v->ClientHeight());
      std::vector<TControl*> vus;
      for (TControl* c : {static_cast<TControl*>(v), static_cast<TControl*>(f->BtnMail()),
                          static_cast<TControl*>(f->BtnImprimer()), static_cast<TControl*>(f->LabelCopie())})
        if (c->Visible()) vus.push_back(c);
      for (size_t i = 0; i < vus.size(); ++i) {
        const TRect a = vus[i]->BoundsRect();
        EXPECT_LE(a.Bottom, f->ClientHeight()) << U8(vus[i]->Name());
        for (size_t j = i + 1; j < vus.size(); ++j) {
          TRect inter;
          EXPECT_FALSE(IntersectRect(inter, a, vus[j]->BoundsRect())) << U8(vus[i]->Name()) << " " << U8(vus[j]->Name());
        }
      }
      // The copy's line as high as its text.
      TBitmap mesure(10, 10);
      mesure.Canvas()->Font()->Assign(*f->LabelCopie()->Font());
      EXPECT_GE(f->LabelCopie()->Height(), mesure.Canvas()->TextExtent(u"Mot de passe copié").cy);
    };
    verifier("avant la copie");
    const int32_t hauteur = f->Height();
    THtmlInLine* b = BoutonCopie(f);
    ASSERT_TRUE(b);
    const TRect r = b->Rects().at(0);
    // The password apart from its button, by the same room as from its
    // caption.
    int32_t droite = 0;
    for (THtmlContent* n : f->HTMLViewerMessage()->Document()->FlatChildNodes()) {
      if (n == b) break;
      if (n->IsInLine() && n->TypeToString() == u"txt")
        for (const TRect& t : n->Rects())
          if (t.Top < r.Bottom && t.Bottom > r.Top) droite = std::max(droite, t.Right);
    }
    EXPECT_LE(droite, r.Left - 6 * dpi / 96) << "the password touches its button";
    const TPoint centre = Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Cliquer(f->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Appui);
    Cliquer(f->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Relache);
    ASSERT_FALSE(f->LabelCopie()->Caption().empty());
    verifier("après la copie");
    EXPECT_EQ(f->Height(), hauteur);
    boite->Free();
    f->Free();
    THorlogeIhm::Avancer(TUtilitaireEchangeMessage::DelaiEffacementPressePapiersMs);
  }
}

// A password's window at 96 and 144 dpi, for a long name: the password and
// its "Copier" on one line, and the text as far from the box's edge as a
// plain information's.
TEST_F(FrameEchangeMessage, LeMotDePasseEtSonBoutonSurUneLigneAuRetraitDesAutresBoites) {
  // Where a viewer's first text begins, in the box's client coordinates.
  const auto debutTexte = [](TQLCustomHTMLViewer* AViewer, TWinControl* ABoite) {
    for (THtmlContent* n : AViewer->Document()->FlatChildNodes())
      if (n->IsInLine() && n->TypeToString() == u"txt" && !n->Rects().empty()) {
        const TRect& t = n->Rects().front();
        return ABoite->ScreenToClient(AViewer->Zone()->ClientToScreen({t.Left, t.Top})).X;
      }
    return -1;
  };
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    TRef<TGestionEssai> g(Nouveau<TGestionEssai>());
    typeInfoDestinataireEchange claire = Destinataire(u"claire.bernard@exemple.fr", true);
    claire.Prenom = u"Claire";
    claire.Nom = u"Bernard-Roche";
    g->Destinataire = claire;
    auto* f = Nouveau<TFrameEchangeMessage>(nullptr, u"Objet",
                                            HtmlFenetreMotsDePasse({{claire, u"c.bernard", u"t2?@$sQam5G3"}}), g.Get(),
                                            Textes());
    auto* boite = Nouveau<TQLInformation>(nullptr, f);
    boite->Show();
    Application->ProcessMessages();
    // Laid out as it shows.
    f->HTMLViewerMessage()->Recalculer(0);
    EXPECT_FALSE(f->HTMLViewerMessage()->VertScrollBar()->Visible());
    THtmlInLine* b = BoutonCopie(f);
    ASSERT_TRUE(b);
    const TRect r = b->Rects().at(0);
    bool surLaLigne = false;
    for (THtmlContent* n : f->HTMLViewerMessage()->Document()->FlatChildNodes())
      if (n->IsInLine() && n->TypeToString() == u"txt")
        for (const TRect& t : n->Rects())
          if (t.Top < r.Bottom && t.Bottom > r.Top && t.Right <= r.Left) surLaLigne = true;
    EXPECT_TRUE(surLaLigne) << "Copier is alone on its line";
    auto* simple = Nouveau<TQLInformationNCheckBox>(nullptr, TQLBDBoutons{});
    simple->SetTexteMessage(u"Le nouveau mot de passe de l'utilisateur est enregistré.");
    simple->Show();
    Application->ProcessMessages();
    const int32_t attendu = debutTexte(simple->NCheckBox().Frame()->HTMLViewer(), simple);
    ASSERT_GT(attendu, 0);
    EXPECT_NEAR(debutTexte(f->HTMLViewerMessage(), boite), attendu, 2 * dpi / 96);
    simple->Free();
    boite->Free();
    f->Free();
  }
}

TEST_F(FrameEchangeMessage, CopierMetLeCodeSeulEnSecret) {
  TRef<TGestionEssai> g(Nouveau<TGestionEssai>());
  g->Destinataire = Destinataire(u"anne.durand@exemple.fr", true);
  TFrameEchangeMessage* f = Creer(g.Get(), Textes());
  FixerTextePressePapiers(u"avant");
  THtmlInLine* b = BoutonCopie(f);
  ASSERT_TRUE(b);
  const TRect r = b->Rects().at(0);
  const TPoint centre = Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Cliquer(f->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Appui);
  Cliquer(f->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(u"482913", TextePressePapiers());
  EXPECT_TRUE(PressePapiersMarqueSecret());
  // The window says so, until the clipboard is cleared.
  EXPECT_NE(f->LabelCopie()->Caption().find(u"copié dans le presse-papiers"), String::npos) << U8(f->LabelCopie()->Caption());
  THorlogeIhm::Avancer(TUtilitaireEchangeMessage::DelaiEffacementPressePapiersMs);
  EXPECT_TRUE(TextePressePapiers().empty());
  EXPECT_TRUE(f->LabelCopie()->Caption().empty()) << U8(f->LabelCopie()->Caption());
  // Copied again, then the window closed: the clock still takes the code off.
  Cliquer(f->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Appui);
  Cliquer(f->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(u"482913", TextePressePapiers());
  Fiche->Free();
  THorlogeIhm::Avancer(TUtilitaireEchangeMessage::DelaiEffacementPressePapiersMs);
  EXPECT_TRUE(TextePressePapiers().empty());
}

TEST_F(FrameEchangeMessage, UnMailEnEchecEstSignaleEtLeBoutonResteInactif) {
  TMessagesInstalles messages;
  TRef<TGestionEssai> g(Nouveau<TGestionEssai>());
  g->Destinataire = Destinataire(u"anne.durand@exemple.fr", true);
  TFrameEchangeMessage* f = Creer(g.Get(), Textes());
  ASSERT_TRUE(f->BtnMail()->Visible());
  f->BtnMail()->Click();
  EXPECT_FALSE(f->BtnMail()->Enabled());
  EXPECT_EQ(1, g->LecturesParametres);
  ASSERT_EQ(1u, messages.Messages->Vus.size());
  EXPECT_EQ(u"serveur de messagerie injoignable", messages.Messages->Vus[0].Texte);
  EXPECT_EQ(u"Envoi d'e-mails", messages.Messages->Vus[0].Titre);
  // The letter stays available.
  std::string lu;
  TEnregistrementLettreEssai enregistrement;
  f->Utilitaire().EnregistrerSous = enregistrement.Reponse();
  f->Utilitaire().OuvrirPourImprimer = [&](const String& AChemin) { lu = U8(AChemin); };
  f->BtnImprimer()->Click();
  EXPECT_EQ("PIN_Anne_Durand.pdf", std::filesystem::path(lu).filename());
  EXPECT_EQ(1u, messages.Messages->Vus.size());
  Fiche->Free();
  // Saved where its user said: it stays.
  EXPECT_TRUE(std::filesystem::exists(lu));
}

// Several recipients: the mail button shows when one of them can be mailed;
// a click mails each of those once and tells of every failure and of the
// users left without a message.
TEST_F(FrameEchangeMessage, PlusieursDestinatairesUnMailChacunEtLesSansAdresseDits) {
  TMessagesInstalles messages;
  TRef<TGestionEssai> anne(Nouveau<TGestionEssai>()), sansAdresse(Nouveau<TGestionEssai>()), paul(Nouveau<TGestionEssai>());
  anne->Destinataire = Destinataire(u"anne.durand@exemple.fr", true);
  sansAdresse->Destinataire = Destinataire(u"", true);
  paul->Destinataire = Destinataire(u"paul.martin@exemple.fr", true);
  const auto creer = [&](std::vector<TGestionEssai*> AGestions) {
    std::vector<TypeMessageRemis> m;
    for (TGestionEssai* g : AGestions) m.push_back({TRef<IGestionEchangeMessage>(g), {String(), u"<p>lettre</p>", u"<p>lettre</p>", String()}});
    Fiche = Nouveau<TForm>(nullptr);
    auto* frame = Nouveau<TFrameEchangeMessage>(Fiche, u"Objet", HtmlFenetreCodePIN(u"1"), std::move(m), u"copie");
    frame->SetParent(Fiche);
    Fiche->Show();
    return frame;
  };
  TFrameEchangeMessage* f = creer({sansAdresse.Get()});
  EXPECT_FALSE(f->BtnMail()->Visible());
  EXPECT_TRUE(f->BtnImprimer()->Visible());
  Fiche->Free();

  f = creer({anne.Get(), sansAdresse.Get(), paul.Get()});
  ASSERT_TRUE(f->BtnMail()->Visible());
  f->BtnMail()->Click();
  f->BtnMail()->Click();
  EXPECT_FALSE(f->BtnMail()->Enabled());
  EXPECT_EQ(1, anne->LecturesParametres);
  EXPECT_EQ(0, sansAdresse->LecturesParametres);
  EXPECT_EQ(1, paul->LecturesParametres);
  ASSERT_EQ(2u, messages.Messages->Vus.size());
  EXPECT_EQ(u"serveur de messagerie injoignable\r\nserveur de messagerie injoignable", messages.Messages->Vus[0].Texte);
  EXPECT_EQ(u"Envoi d'e-mails", messages.Messages->Vus[0].Titre);
  EXPECT_EQ(u"1 utilisateur(s) sans adresse e-mail utilisable n'ont pas reçu de message.", messages.Messages->Vus[1].Texte);
  Fiche->Free();
}

} // namespace FrameEchangeMessageTest

namespace FrameEchangeMessageTest {

// The commands of the box read as enabled ones: their captions and
// pictograms dark on the light face, not in the pale grey of a disabled
// command; "Copier" in the message's text as well.
TEST_F(FrameEchangeMessage, LesCommandesSEcriventEnSombre) {
  TRef<TGestionEssai> g(Nouveau<TGestionEssai>());
  g->Destinataire = Destinataire(u"anne.durand@exemple.fr", true);
  TFrameEchangeMessage* f = Creer(g.Get(), Textes());
  for (TQLFlatBoutonImage* b : {f->BtnMail(), f->BtnImprimer()}) {
    ASSERT_TRUE(b->Visible()) << U8(b->Name());
    auto image = QuorlinTest::Capturer(b);
    // Inside the face's border: the ink of the caption and pictogram.
    int sombre = 255;
    for (int32_t y = 4; y < image->Height() - 4; ++y)
      for (int32_t x = 4; x < image->Width() - 4; ++x)
        sombre = std::min(sombre, int((image->PixelARGB(x, y) >> 8) & 0xFF));
    EXPECT_LT(sombre, 0x50) << U8(b->Name());
  }
  // "Copier", a button of the message's text: its caption as dark.
  f->HTMLViewerMessage()->Repaint();
  auto texte = QuorlinTest::Capturer(f->HTMLViewerMessage());
  THtmlInLine* copier = BoutonCopie(f);
  ASSERT_TRUE(copier);
  const TRect r = copier->ZoneRect();
  ASSERT_GT(r.Width(), 8);
  int sombre = 255;
  for (int32_t y = r.Top + 4; y < r.Bottom - 4; ++y)
    for (int32_t x = r.Left + 4; x < r.Right - 4; ++x)
      sombre = std::min(sombre, int((texte->PixelARGB(x, y) >> 8) & 0xFF));
  EXPECT_LT(sombre, 0x40);
  Fiche->Free();
}

} // namespace FrameEchangeMessageTest
