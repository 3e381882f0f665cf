// The HTML sheets: their JSON read key by key with its defaults, the window
// of each kind, a page laid out at the sheet's width and cut at 768 pixels,
// the answers, and what a missing or unreadable sheet gives (its help
// button greyed); the picture of an information sheet against its
// reference; the HTML error window.
#include "application/MessageSimple.h"
#include "console/core/FrameAfficHtml.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "foundation/DictionnaireExtensions.h"
#include "console/core/ImplMonsieurFiche.h"
#include "console/core/QLTraductionEditeur.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Flux.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace QuorlinTest::FichesHtmlTest {

using namespace Quorlin;
using R = TRepondeurBoites;

namespace {

// A sheet embedded for the test, under a name of its own.
void InscrireFiche(const char16_t* ANom, const std::string& AJson) {
  static std::deque<std::string> GTextes;
  GTextes.push_back(AJson);
  InscrireRessource(ANom, KTypeRessourceFiche, reinterpret_cast<const uint8_t*>(GTextes.back().data()),
                    GTextes.back().size());
}

std::string Fiche(int ATypeFiche, const std::string& ABoutons = "", int ALargeur = 300,
                  const std::string& APage = "<p>Une page de la fiche.</p>") {
  std::string json = R"({"html": {"_T": 23, "V": ")" + APage + R"("}, "titre": "Le titre de la fiche", "type": )" +
                     std::to_string(ATypeFiche) + R"(, "width": )" + std::to_string(ALargeur);
  if (!ABoutons.empty()) json += R"(, "boutons": )" + ABoutons;
  return json + "}";
}

} // namespace

TEST(LectureFicheHtml, ClesFormesEtDefauts) {
  struct TCas {
    const char* Nom;
    const char* Json;
    int32_t Type;
    TQLBDBoutons Boutons;
  };
  const TCas cas[] = {
      {"type 2", R"({"type": 2})", 2, {}},
      {"sans type", R"({"titre": "t"})", 0, {}},
      {"type non entier", R"({"type": 2.5})", 0, {}},
      {"type en texte", R"({"type": "2"})", 0, {}},
      {"boutons 1034", R"({"boutons": {"_T": 18, "V": "1034"}})", 0, {QLBYes, QLBNo, QLBFermer}},
      {"boutons en nombre", R"({"boutons": {"_T": 18, "V": 1034}})", 0, {QLBYes, QLBNo, QLBFermer}},
      {"boutons de type 17", R"({"boutons": {"_T": 17, "V": "1034"}})", 0, {}},
      {"boutons négatifs", R"({"boutons": {"_T": 18, "V": "-2"}})", 0, {}},
      {"boutons au-delà de 32 bits", R"({"boutons": {"_T": 18, "V": "4294967298"}})", 0, {}},
      {"boutons illisibles", R"({"boutons": {"_T": 18, "V": "12a"}})", 0, {}},
      {"pas un objet", R"([1, 2])", 0, {}},
      {"pas du JSON", "type: 2", 0, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TypeFicheHtml f = LireFicheHtml(U(c.Json));
    EXPECT_EQ(f.Type, c.Type);
    EXPECT_EQ(f.Boutons, c.Boutons);
  }
  const TypeFicheHtml f = LireFicheHtml(
      uR"({"html": {"_T": 23, "V": "<b>é</b>"}, "titre": "Un\ndeux\r\ntrois", "width": 420, "height": 77})");
  EXPECT_EQ(f.Html, u"<b>é</b>");
  EXPECT_EQ(f.Titre, u"Un\r\ndeux\r\ntrois");
  EXPECT_EQ(f.Largeur, 420);
  EXPECT_EQ(LireFicheHtml(uR"({"html": {"_T": 22, "V": "<b>x</b>"}})").Html, u"") << "a page of another type";
  String long_(20000, u'x');
  EXPECT_EQ(LireFicheHtml(u"{\"titre\": \"" + long_ + u"\"}").Titre.size(), 10000u);
}

class FichesHtml : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
  }
  TRef<TMonsieurFiche> FFiches{Nouveau<TMonsieurFiche>()};
};

TEST_F(FichesHtml, FenetreDeChaqueGenre) {
  InscrireFiche(u"FicheGenerale", Fiche(1, R"({"_T": 18, "V": "1034"})"));
  InscrireFiche(u"FicheInformation", Fiche(2, R"({"_T": 18, "V": "1034"})"));
  InscrireFiche(u"FicheConfirmation", Fiche(3, R"({"_T": 18, "V": "1034"})"));
  InscrireFiche(u"FicheCarte", Fiche(4));
  InscrireFiche(u"FicheSansFenetre", Fiche(5));
  InscrireFiche(u"FicheVide", "");
  struct TCas {
    const char16_t* Nom;
    R::TReponse Reponse;
    const char16_t* Classe;
    TQLBDBoutons Boutons;
    bool CaptionTitre;
    int32_t Attendu;
  };
  const TCas cas[] = {
      {u"FicheGenerale", R::Clic(QLBNo), u"TQLBoiteDeDialogueGenerale", {QLBYes, QLBNo, QLBFermer}, true, mrNo},
      {u"FicheInformation", R::Clic(QLBFermer), u"TQLInformation", {QLBFermer}, false, mrOk},
      {u"FicheConfirmation", R::Clic(QLBYes), u"TQLConfirmation", {QLBYes, QLBNo, QLBFermer}, false, mrYes},
      {u"FicheCarte", R::Clic(QLBFermer), u"TQLMrFiche", {QLBFermer}, true, mrOk},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Nom));
    R repondeur({c.Reponse});
    EXPECT_EQ(FFiches->AfficherFiche(c.Nom), c.Attendu);
    ASSERT_EQ(repondeur.Vues().size(), 1u);
    EXPECT_EQ(repondeur.Vues()[0].Classe, c.Classe);
    EXPECT_EQ(repondeur.Vues()[0].Boutons, c.Boutons);
    EXPECT_EQ(repondeur.Vues()[0].Caption == u"Le titre de la fiche", c.CaptionTitre);
    EXPECT_EQ(FFiches->TitreFiche(c.Nom), u"Le titre de la fiche");
  }
  // Nothing shown, 0 answered: no window for the kind, an empty sheet, no
  // name.
  R repondeur;
  for (const char16_t* nom : {u"FicheSansFenetre", u"FicheVide", u""})
    EXPECT_EQ(FFiches->AfficherFiche(nom), 0) << ChaineVersUtf8(nom);
  EXPECT_TRUE(repondeur.Vues().empty());
  // A sheet the program does not hold: its help button says so in a box,
  // then 0.
  {
    TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(
        TRef<IGestionMessageSimple>(Nouveau<TGestionMessageSimpleSkin>(1)).Get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
    String texte;
    R absente({R::Avec(R::Clic(QLBFermer), [&texte](TQLCustomBoiteDeDialogue* B) {
      texte = Supports<INCheckBoxable>(static_cast<TComponent*>(B))->GetTexteMessage();
    })});
    EXPECT_EQ(FFiches->AfficherFiche(u"FicheAbsente"), 0);
    ASSERT_EQ(absente.Vues().size(), 1u);
    EXPECT_EQ(absente.Vues()[0].Classe, u"TQLInformationNCheckBox");
    EXPECT_EQ(texte, u"Aucune aide n'est installée pour cet écran.");
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // No title either: an empty sheet, a sheet the program does not hold.
  EXPECT_EQ(FFiches->TitreFiche(u"FicheVide"), u"");
  EXPECT_EQ(FFiches->TitreFiche(u"FicheAbsente"), u"");
  // Which sheets the program holds, as its help buttons ask.
  EXPECT_TRUE(FFiches->FicheInstallee(u"FicheGenerale"));
  EXPECT_FALSE(FFiches->FicheInstallee(u"FicheAbsente"));
  EXPECT_FALSE(FFiches->FicheInstallee(u""));
}

// A help button set for its sheet: enabled with the sheet's title as hint
// when the program holds it, greyed with the reason otherwise (no sheet,
// no name, no provider).
TEST_F(FichesHtml, BoutonAideGriseSansSaFiche) {
  InscrireFiche(u"FicheBouton", Fiche(4));
  auto* bouton = Nouveau<TQLLabel>(nullptr);
  struct TCas {
    const char16_t* Nom;
    IMonsieurFiche* Fiches;
    bool Actif;
    const char16_t* Hint;
  };
  const TCas cas[] = {{u"FicheBouton", FFiches.Get(), true, u"Le titre de la fiche"},
                      {u"FicheAbsente", FFiches.Get(), false, u"Aucune aide n'est installée pour cet écran."},
                      {u"", FFiches.Get(), false, u"Aucune aide n'est installée pour cet écran."},
                      {u"FicheBouton", nullptr, false, u"Aucune aide n'est installée pour cet écran."},
                      {u"FicheBouton", FFiches.Get(), true, u"Le titre de la fiche"}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Nom));
    const String titre = c.Fiches ? c.Fiches->TitreFiche(c.Nom) : String();
    EXPECT_EQ(PreparerBoutonAide(bouton, c.Fiches, c.Nom, titre), c.Actif);
    EXPECT_EQ(bouton->Enabled(), c.Actif);
    EXPECT_EQ(bouton->Hint(), c.Hint);
    EXPECT_TRUE(bouton->ShowHint());
  }
  // Greyed by its screen for another reason, a button with its sheet is
  // left so; without it, greyed with the reason.
  bouton->SetEnabled(false);
  bouton->SetHint(u"Lecture seule");
  EXPECT_TRUE(GriserBoutonAideSansFiche(bouton, FFiches.Get(), u"FicheBouton"));
  EXPECT_FALSE(bouton->Enabled());
  EXPECT_EQ(bouton->Hint(), u"Lecture seule");
  bouton->SetEnabled(true);
  EXPECT_FALSE(GriserBoutonAideSansFiche(bouton, FFiches.Get(), u"FicheAbsente"));
  EXPECT_FALSE(bouton->Enabled());
  EXPECT_EQ(bouton->Hint(), u"Aucune aide n'est installée pour cet écran.");
  bouton->Free();
}

TEST_F(FichesHtml, PageALaLargeurDeLaFicheCoupeeA768) {
  std::string longue;
  for (int i = 0; i < 120; ++i) longue += "<p>Ligne " + std::to_string(i) + "</p>";
  InscrireFiche(u"FicheLongue", Fiche(4, "", 400, longue));
  std::string paragraphe = "<p>";
  for (int i = 0; i < 40; ++i) paragraphe += "mot" + std::to_string(i) + " ";
  InscrireFiche(u"FicheCourte", Fiche(4, "", 400, paragraphe + "</p>"));
  for (bool espion : {false, true}) {
    OptionsLibrairies.EspionStructureQuorlin = espion;
    TSize longueTaille{}, courteTaille{};
    int32_t portee = 0, visible = 0;
    String caption;
    R repondeur({R::Avec(R::Clic(QLBFermer),
                         [&](TQLCustomBoiteDeDialogue* B) {
                           longueTaille = B->TailleContenu();
                           caption = B->Caption();
                           auto* viewer = dynamic_cast<TQLHTMLViewer*>(B->Controle());
                           ASSERT_NE(viewer, nullptr);
                           portee = viewer->VertScrollBar()->Range();
                           visible = viewer->ClientHeight();
                         }),
                 R::Avec(R::Clic(QLBFermer), [&](TQLCustomBoiteDeDialogue* B) { courteTaille = B->TailleContenu(); })});
    FFiches->AfficherFiche(u"FicheLongue");
    FFiches->AfficherFiche(u"FicheCourte");
    OptionsLibrairies.EspionStructureQuorlin = false;
    EXPECT_EQ(longueTaille.cy, 768);
    EXPECT_GT(portee, visible) << "the rest of the page scrolls";
    EXPECT_LT(courteTaille.cy, 768);
    // Laid out at the sheet's width, a scroll bar's room beside it.
    EXPECT_GT(courteTaille.cx, 300);
    EXPECT_LE(courteTaille.cx, 400);
    EXPECT_EQ(caption, espion ? u"[FicheLongue] Le titre de la fiche" : u"Le titre de la fiche");
  }
}

TEST_F(FichesHtml, EcranFicheInformation) {
  TPoliceIconesEssai police;
  ASSERT_NE(police.Handle(), 0u);
  InscrireFiche(u"FicheEcran",
                Fiche(2, "", 380,
                      "<p><b>Connexion au contrôleur</b></p><p>Le contrôleur n'a pas répondu dans le délai prévu. "
                      "Vérifiez qu'il est démarré et que le port est ouvert.</p>"));
  TQLSkinData skin{nullptr};
  skin.JeuCouleurs.Nom = u"NEUTRE";
  std::unique_ptr<TBitmap> image;
  R repondeur({R::Avec(R::Clic(QLBFermer), [&](TQLCustomBoiteDeDialogue* B) {
    auto* message = dynamic_cast<TQLCustomMessage*>(B);
    ASSERT_NE(message, nullptr);
    message->SetQLSkinData(&skin);
    // The application's name is the test program's: fixed for the picture.
    message->PanelTitre()->SetCaption(u"Information - Console");
    B->Repaint();
    image = Capturer(B);
  })});
  EXPECT_EQ(FFiches->AfficherFiche(u"FicheEcran"), mrOk);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheHtml_information.png"));
}

TEST_F(FichesHtml, FenetreErreurHtml) {
  R repondeur({R::Avec(R::Clic(QLBFermer), [&](TQLCustomBoiteDeDialogue* B) {
    auto* frame = dynamic_cast<TFrameAfficHtml*>(B->Controle());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ExplicationErreurComp()->Caption(), u"Le serveur a refusé la demande.");
    EXPECT_EQ(frame->MessageErreurComp()->Caption(), u"Erreur : 403");
    EXPECT_EQ(frame->HTMLViewer()->Align(), alClient) << "the viewer fills what the labels leave";
    EXPECT_GT(frame->HTMLViewer()->Top(), frame->MessageErreurComp()->Top());
  })});
  AfficherErreurHtml(u"Publication", u"Le serveur a refusé la demande.", u"403", u"<p>Accès refusé</p>");
  ASSERT_EQ(repondeur.Vues().size(), 1u);
  EXPECT_EQ(repondeur.Vues()[0].Caption, u"Publication");
  EXPECT_EQ(repondeur.Vues()[0].Boutons, TQLBDBoutons{QLBFermer});
}

} // namespace QuorlinTest::FichesHtmlTest
