#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Panneaux.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinForm.h"
#include "platform/ihm/Bitmap.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSmartSearch.h"

#include "ui/base/tests/PoliceIconesEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLPopupMenuTest {

using namespace Quorlin;

class QLPopupMenu : public TEssaiIhm {
public:
  TPoliceIconesEssai FPolice;
  void SetUp() override {
    TEssaiIhm::SetUp();
    ASSERT_NE(FPolice.Handle(), 0u);  // registered as the console does at start-up
    FMenu = Nouveau<TQLPopupMenu>(nullptr);
  }
  void TearDown() override {
    FMenu->Free();
    TEssaiIhm::TearDown();
  }
  TNotifyEvent Clic(String ANom) {
    return [this, ANom](TObjet*) { FClics.push_back(ANom); };
  }
  // ANombre clickable items at the top level.
  void Remplir(TMenuItem* AParent, int32_t ANombre, const String& APrefixe = u"Element ") {
    for (int32_t i = 0; i < ANombre; ++i) {
      auto* item = Nouveau<TMenuItem>(AParent);
      item->SetCaption(APrefixe + IntToStr(i));
      item->OnClick = Clic(item->Caption());
    }
  }
  // Shows the menu and closes it again.
  void Montrer(int32_t X, int32_t Y) {
    FMenu->Popup(X, Y);
    FermerMenu();
  }
  std::vector<String> Captions() const {
    std::vector<String> r;
    for (int32_t i = 0; i < FMenu->Items()->Count(); ++i) r.push_back(FMenu->Items()->Items(i)->Caption());
    return r;
  }
  // The search window on screen and its field.
  static TCustomForm* FenetreRecherche() { return Screen->ActiveForm(); }
  static TQLSmartSearch* ChampDe(TCustomForm* AForme) {
    for (int32_t i = 0; AForme && i < AForme->ComponentCount(); ++i)
      if (auto* champ = dynamic_cast<TQLSmartSearch*>(AForme->Components(i))) return champ;
    return nullptr;
  }
  static TQLFlatBoutonImage* BoutonFermerDe(TCustomForm* AForme) {
    for (int32_t i = 0; AForme && i < AForme->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TQLFlatBoutonImage*>(AForme->Components(i))) return b;
    return nullptr;
  }
  // Types ATexte into the field and runs the search its timer would start;
  // the list's first row is selected once the posted messages are handled.
  static void Chercher(TQLSmartSearch* AChamp, const String& ATexte) {
    TaperTexte(AChamp, ATexte);
    AChamp->ExecuterRecherche();
    Traiter();
  }
  static void Traiter() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
  }
  TQLPopupMenu* FMenu = nullptr;
  std::vector<String> FClics;
};

// Fifteen clickable entries are not enough for a search entry; sixteen,
// however they are spread over sub-menus, are.  Invisible items (and what
// they hold), separators and items without a click handler do not count; a
// disabled item does.
TEST_F(QLPopupMenu, SeuilDeLEntreeDeRecherche) {
  struct TCas {
    const char* Nom;
    std::function<void(QLPopupMenu&, TMenuItem*)> Construire;
    bool Recherche;
  };
  const TCas cas[] = {
      {"15 at the top", [](QLPopupMenu& T, TMenuItem* R) { T.Remplir(R, 15); }, false},
      {"16 at the top", [](QLPopupMenu& T, TMenuItem* R) { T.Remplir(R, 16); }, true},
      {"10 + 6 in a sub-menu",
       [](QLPopupMenu& T, TMenuItem* R) {
         T.Remplir(R, 10);
         auto* sous = Nouveau<TMenuItem>(R);
         sous->SetCaption(u"Outils");
         T.Remplir(sous, 6);
       },
       true},
      {"16 with one invisible sub-menu of 6",
       [](QLPopupMenu& T, TMenuItem* R) {
         T.Remplir(R, 10);
         auto* sous = Nouveau<TMenuItem>(R);
         sous->SetCaption(u"Outils");
         sous->SetVisible(false);
         T.Remplir(sous, 6);
       },
       false},
      {"15 + a separator + a title without click",
       [](QLPopupMenu& T, TMenuItem* R) {
         T.Remplir(R, 15);
         Nouveau<TMenuItem>(R)->SetCaption(u"-");
         Nouveau<TMenuItem>(R)->SetCaption(u"Titre");
       },
       false},
      {"16 with one disabled",
       [](QLPopupMenu& T, TMenuItem* R) {
         T.Remplir(R, 16);
         R->Items(3)->SetEnabled(false);
       },
       true},
  };
  for (const TCas& c : cas) {
    FMenu->Free();
    FMenu = Nouveau<TQLPopupMenu>(nullptr);
    c.Construire(*this, FMenu->Items());
    const int32_t avant = FMenu->Items()->Count();
    Montrer(100, 100);
    if (!c.Recherche) {
      EXPECT_EQ(FMenu->Items()->Count(), avant) << c.Nom;
      EXPECT_EQ(FMenu->EntreeRecherche(), nullptr) << c.Nom;
      continue;
    }
    ASSERT_EQ(FMenu->Items()->Count(), avant + 2) << c.Nom;
    auto* entree = dynamic_cast<TDrawMenuItem*>(FMenu->Items()->Items(0));
    ASSERT_NE(entree, nullptr) << c.Nom;
    EXPECT_EQ(entree, FMenu->EntreeRecherche()) << c.Nom;
    EXPECT_EQ(entree->Caption(), u"Chercher dans ce menu...") << c.Nom;
    EXPECT_EQ(entree->Tag(), TQLPopupMenu::KMarqueRecherche) << c.Nom;
    EXPECT_TRUE(entree->StylePolice().Contient(fsItalic)) << c.Nom;
    EXPECT_EQ(entree->InfoChar().FCodeChar, TypeCodeChar(0xF002)) << c.Nom;
    EXPECT_TRUE(FMenu->Items()->Items(1)->EstSeparateur()) << c.Nom;
  }
  // As the user sees it.
  FMenu->Popup(100, 100);
  std::vector<TElementMenuMontre> montres;
  TPoint ecran;
  ASSERT_TRUE(MenuMontre(montres, ecran));
  ASSERT_GE(montres.size(), 3u);
  EXPECT_EQ(montres[0].Libelle, "Chercher dans ce menu...");
  EXPECT_EQ(montres[1].Libelle, "-");
  FermerMenu();
}

// The entry is added once however often the menu pops up; when the owner
// rebuilds the top of the menu before it shows, so that the old entry
// moves down, a fresh one goes to the top and the old one leaves with its
// line.
TEST_F(QLPopupMenu, UneSeuleEntreeDeRecherche) {
  Remplir(FMenu->Items(), 16);
  for (int32_t i = 0; i < 3; ++i) Montrer(10, 10);
  std::vector<String> attendu = Captions();
  ASSERT_EQ(attendu.size(), 18u);
  EXPECT_EQ(attendu[0], u"Chercher dans ce menu...");
  EXPECT_EQ(attendu[1], u"-");
  EXPECT_EQ(attendu[2], u"Element 0");

  TMenuItem* ancienne = FMenu->EntreeRecherche();
  FMenu->OnInitBeforePopup = [this](TObjet*) {
    auto* nouveau = Nouveau<TMenuItem>(FMenu->Items());
    nouveau->SetCaption(u"Nouveau");
    nouveau->OnClick = Clic(u"Nouveau");
    FMenu->Items()->Insert(0, nouveau);
  };
  Montrer(10, 10);
  const std::vector<String> vu = Captions();
  ASSERT_EQ(vu.size(), 19u);
  EXPECT_EQ(vu[0], u"Chercher dans ce menu...");
  EXPECT_EQ(vu[1], u"-");
  EXPECT_EQ(vu[2], u"Nouveau");
  EXPECT_EQ(vu[3], u"Element 0");
  EXPECT_NE(FMenu->EntreeRecherche(), ancienne);
  int32_t entrees = 0;
  for (int32_t i = 0; i < FMenu->Items()->Count(); ++i)
    entrees += FMenu->Items()->Items(i)->Tag() == TQLPopupMenu::KMarqueRecherche;
  EXPECT_EQ(entrees, 1);
}

// The closing notice follows every popup that showed something; an empty
// menu shows nothing and notices nothing after the preparation; a failure
// while opening still notices the closing.
TEST_F(QLPopupMenu, NotificationsAutourDeLAffichage) {
  std::vector<String> ordre;
  FMenu->OnInitBeforePopup = [&](TObjet* S) {
    EXPECT_EQ(S, FMenu);
    ordre.push_back(u"init");
  };
  FMenu->OnPopupClosed = [&](TObjet* S) {
    EXPECT_EQ(S, FMenu);
    ordre.push_back(u"ferme");
  };
  Montrer(0, 0);
  EXPECT_EQ(ordre, (std::vector<String>{u"init"}));
  Remplir(FMenu->Items(), 2);
  Montrer(0, 0);
  EXPECT_EQ(ordre, (std::vector<String>{u"init", u"init", u"ferme"}));
  // A failure while the menu opens is still followed by the notice.
  FMenu->OnPopup = [](TObjet*) { throw Exception(u"panne"); };
  EXPECT_THROW(FMenu->Popup(0, 0), Exception);
  EXPECT_EQ(ordre, (std::vector<String>{u"init", u"init", u"ferme", u"init", u"ferme"}));
}

// The search lists each clickable, visible and enabled item by its path,
// accelerator marks removed; the search entry itself is not offered.  From
// the menu on screen: the entry opens the search window, one typed letter
// already searches, Enter runs the row's item once the window has closed.
TEST_F(QLPopupMenu, CandidatsEtChoixDeLaRecherche) {
  auto* principale = Nouveau<TQLSkinForm>(nullptr);
  principale->SetBounds(0, 0, 1280, 800);
  Application->SetMainForm(principale);
  principale->Show();
  Remplir(FMenu->Items(), 14);
  auto* outils = Nouveau<TMenuItem>(FMenu->Items());
  outils->SetCaption(u"O&utils");
  auto* fichier = Nouveau<TMenuItem>(outils);
  fichier->SetCaption(u"&Fichier");
  fichier->OnClick = Clic(u"Fichier");
  auto* grise = Nouveau<TMenuItem>(outils);
  grise->SetCaption(u"Grisé");
  grise->OnClick = Clic(u"Grisé");
  grise->SetEnabled(false);
  auto* cache = Nouveau<TMenuItem>(outils);
  cache->SetCaption(u"Caché");
  cache->OnClick = Clic(u"Caché");
  cache->SetVisible(false);
  Nouveau<TMenuItem>(outils)->SetCaption(u"-");
  auto* tout = Nouveau<TMenuItem>(outils);
  tout->SetCaption(u"Tout && rien");
  tout->OnClick = Clic(u"Tout");

  struct TVu {
    std::vector<TCandidatRecherche> Candidats;
    int32_t MaxResults = 0, MinSearchLength = 0;
    bool RemplirListe = false;
    String Filigrane;
    std::vector<String> Lignes;
  } vu;
  TBoucle::DuThread().Poster([&vu] {
    TQLSmartSearch* champ = ChampDe(FenetreRecherche());
    ASSERT_NE(champ, nullptr);
    vu.Candidats = champ->Items();
    vu.MaxResults = champ->MaxResults();
    vu.MinSearchLength = champ->MinSearchLength();
    vu.RemplirListe = champ->RemplirListe();
    vu.Filigrane = champ->TexteFiligrane();
    Chercher(champ, u"f");
    vu.Lignes = champ->DropDown()->ListBox()->Items();
    TaperTouche(champ, VK_RETURN, {}, u"\r");
  });
  FMenu->Popup(40, 50);
  ASSERT_TRUE(ChoisirDansMenu("Chercher dans ce menu..."));
  Traiter();

  ASSERT_EQ(vu.Candidats.size(), 16u);
  EXPECT_EQ(vu.Candidats[0].Texte, u"Element 0");
  EXPECT_EQ(vu.Candidats[14].Texte, u"Outils > Fichier");
  EXPECT_EQ(vu.Candidats[14].Objet, fichier);
  EXPECT_EQ(vu.Candidats[15].Texte, u"Outils > Tout & rien");
  EXPECT_EQ(vu.MaxResults, 10);
  EXPECT_EQ(vu.MinSearchLength, 1);
  EXPECT_TRUE(vu.RemplirListe);
  EXPECT_EQ(vu.Filigrane, u"Validez avec la touche \"Entrée\"");
  EXPECT_EQ(vu.Lignes, (std::vector<String>{u"Outils > Fichier"}));
  EXPECT_EQ(FClics, (std::vector<String>{u"Fichier"}));
  EXPECT_NE(Screen->ActiveForm(), nullptr);
  EXPECT_EQ(ChampDe(Screen->ActiveForm()), nullptr) << "the search window is gone";
}

// The structure report: one row per item, depth first, indented by depth;
// invisible branches in red, disabled items in grey, titles centred and
// bold, captions escaped, a key combination in a cell of its own.
TEST_F(QLPopupMenu, DescriptionHtml) {
  EXPECT_EQ(TQLPopupMenu::DecrireEnHtml(FMenu), u"");
  auto* titre = Nouveau<TMenuItem>(FMenu->Items());
  titre->SetCaption(u"A<b>");
  auto* sous = Nouveau<TMenuItem>(FMenu->Items());
  sous->SetCaption(u"&Sous");
  sous->SetVisible(false);
  auto* enfant = Nouveau<TMenuItem>(sous);
  enfant->SetCaption(u"Enfant");
  enfant->OnClick = Clic(u"Enfant");
  Nouveau<TMenuItem>(FMenu->Items())->SetCaption(u"-");
  auto* gris = Nouveau<TMenuItem>(FMenu->Items());
  gris->SetCaption(u"Gris");
  gris->OnClick = Clic(u"Gris");
  gris->SetEnabled(false);
  gris->SetTexteRaccourci(u"Ctrl+G");

  const String bord0 = u"border-color: gray; padding-left: 5px; padding-right: 5px;border-width: 0 1 0 1px;";
  const String bord1 = u"border-color: gray; padding-left: 5px; padding-right: 5px;border-width: 0 1 1 1px;";
  auto ligne = [](const String& A, const String& B, const String& C, const String& ARaccourci = String()) {
    return u"<tr><td style=\"" + A + u"\"><div style=\"" + B + u"\">" + C + u"</div></td>" + ARaccourci + u"</tr>";
  };
  const String attendu =
      u"<table cellpadding=\"0\">" +
      ligne(u"padding-left: 0px;text-align: center; font-weight: bold;border-top: 1px;", bord0, u"A&lt;b&gt;") +
      ligne(u"padding-left: 0px;color: red;", bord1, u"Sous") +
      ligne(u"padding-left: 20px;color: red;", bord1, u"Enfant") +
      ligne(u"padding-left: 0px;text-align: center; font-weight: bold;", bord0, u"-----------------") +
      ligne(u"padding-left: 0px;color: gray;", bord1, u"Gris", u"<td>Ctrl+G</td>") + u"</table>";
  EXPECT_EQ(TQLPopupMenu::DecrireEnHtml(FMenu), attendu);
}

// The items added with a pictogram are painted by the menu, on its window
// as it shows: the background tells the state (plain, selected, selected
// and greyed), the pictogram sits at the left; the other items are left to
// the system.
TEST_F(QLPopupMenu, DessinDesElements) {
  struct TMenuDessine : TQLPopupMenu {
    using TQLPopupMenu::TQLPopupMenu;
    using TQLPopupMenu::DessinerElement;
    std::vector<String> Dessines;
    void DessinerElement(TCanvas& C, TMenuItem* I, const TRect& R, bool S) override {
      Dessines.push_back(I->Caption());
      TQLPopupMenu::DessinerElement(C, I, R, S);
    }
  };
  auto* menu = Nouveau<TMenuDessine>(nullptr);
  TDrawMenuItem* image = menu->AjouterElementAvecImage(
      u"&Copier", TypeInfoChar::CreateBasic(0xF0C5, clBlack, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal),
      Clic(u"Copier"));
  image->SetTexteRaccourci(u"Ctrl+C");
  menu->AjouterElement(u"Coller", Clic(u"Coller"));
  menu->Popup(10, 10);
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  FermerMenu();
  EXPECT_NE(std::find(menu->Dessines.begin(), menu->Dessines.end(), u"&Copier"), menu->Dessines.end());
  EXPECT_EQ(std::find(menu->Dessines.begin(), menu->Dessines.end(), u"Coller"), menu->Dessines.end());

  struct TCas {
    bool Selectionne;
    bool Actif;
    TColor Fond;
  };
  const TCas cas[] = {{false, true, RGB(249, 249, 249)},
                      {true, true, RGB(145, 200, 247)},
                      {true, false, RGB(149, 203, 251)},
                      {false, false, RGB(249, 249, 249)}};
  for (const TCas& c : cas) {
    TBitmap b;
    b.SetSize(200, 22);
    image->SetEnabled(c.Actif);
    menu->DessinerElement(*b.Canvas(), image, Rect(0, 0, 200, 22), c.Selectionne);
    EXPECT_EQ(b.Pixel(199, 0), c.Fond) << c.Selectionne << c.Actif;
    int32_t encre = 0;
    for (int32_t x = 0; x < 26; ++x)
      for (int32_t y = 0; y < 22; ++y) encre += b.Pixel(x, y) != c.Fond;
    EXPECT_GT(encre, 10) << "the pictogram at the left";
  }
  menu->Free();

  // For plain items: a check mark's size (15 px at 96 dpi), the menu's
  // background, the pictogram in the middle.
  std::unique_ptr<TBitmap> b(TQLPopupMenu::BitmapPourInfoChar(
      TypeInfoChar::CreateBasic(0xF0C5, clBlack, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal)));
  ASSERT_EQ(b->Width(), 15);
  ASSERT_EQ(b->Height(), 15);
  EXPECT_EQ(b->Pixel(0, 0), RGB(249, 249, 249));
  const TRect encre = BoiteEncre(*b, RGB(249, 249, 249));
  EXPECT_FALSE(encre.IsEmpty());
  EXPECT_LE(std::abs((encre.Left + encre.Right) - 15), 2) << "centred across";
  EXPECT_LE(std::abs((encre.Top + encre.Bottom) - 15), 2) << "centred down";
}

// The search window: at the menu's point, twenty field heights wide, two
// high plus its padding, the close button at its top-right corner.  The
// close button closes it and runs nothing, whatever was typed, and so does
// Escape; Enter on a row runs its item.
TEST_F(QLPopupMenu, FenetreDeRecherche) {
  auto* principale = Nouveau<TQLSkinForm>(nullptr);
  principale->SetBounds(0, 0, 1920, 1080);
  Application->SetMainForm(principale);
  principale->Show();
  Remplir(FMenu->Items(), 16);
  Montrer(300, 200);
  struct TVu {
    TRect Forme;
    TRect Bouton;
    int32_t HauteurChamp = 0;
    bool FocusAuChamp = false;
    String Titre;
  } vu;
  TBoucle::DuThread().Poster([&vu] {
    TCustomForm* f = FenetreRecherche();
    ASSERT_NE(f, nullptr);
    TQLSmartSearch* champ = ChampDe(f);
    TQLFlatBoutonImage* bouton = BoutonFermerDe(f);
    ASSERT_NE(champ, nullptr);
    ASSERT_NE(bouton, nullptr);
    Traiter();
    vu.Forme = Rect(f->Left(), f->Top(), f->Left() + f->ClientWidth(), f->Top() + f->ClientHeight());
    vu.Bouton = Rect(bouton->Left(), bouton->Top(), bouton->Left() + bouton->Width(), bouton->Top() + bouton->Height());
    vu.HauteurChamp = champ->Height();
    if (auto* skin = dynamic_cast<TQLSkinForm*>(f)) vu.Titre = skin->ShowCaption();
    vu.FocusAuChamp = champ->Focused();
    Chercher(champ, u"Element 5");
    Cliquer(bouton, Point(7, 7), mbLeft, TGenreClic::Appui);
    Cliquer(bouton, Point(7, 7), mbLeft, TGenreClic::Relache);
  });
  FMenu->EntreeRecherche()->Click();
  ASSERT_GT(vu.HauteurChamp, 0);
  const int32_t h = vu.HauteurChamp;
  EXPECT_EQ(vu.Forme, Rect(300, 200, 300 + 20 * h, 200 + 2 * h + 12));
  EXPECT_EQ(vu.Bouton, Rect(20 * h - 14 - 6, 6, 20 * h - 6, 20));
  EXPECT_TRUE(vu.FocusAuChamp);
  EXPECT_EQ(vu.Titre, u"Chercher dans ce menu");
  EXPECT_TRUE(FClics.empty()) << "closed by its button";

  TBoucle::DuThread().Poster([] {
    TQLSmartSearch* champ = ChampDe(FenetreRecherche());
    ASSERT_NE(champ, nullptr);
    Chercher(champ, u"ment 7");
    ASSERT_TRUE(champ->ListeVisible());
    TaperTouche(champ, VK_RETURN, {}, u"\r");
  });
  FMenu->EntreeRecherche()->Click();
  EXPECT_EQ(FClics, (std::vector<String>{u"Element 7"}));

  // Escape, the list showing or not, closes the window as its button does.
  TBoucle::DuThread().Poster([] {
    TQLSmartSearch* champ = ChampDe(FenetreRecherche());
    ASSERT_NE(champ, nullptr);
    Chercher(champ, u"ment 9");
    ASSERT_TRUE(champ->ListeVisible());
    TaperTouche(champ, VK_ESCAPE, {}, u"\x1b");
  });
  FMenu->EntreeRecherche()->Click();
  EXPECT_EQ(FClics, (std::vector<String>{u"Element 7"}));
  EXPECT_EQ(ChampDe(Screen->ActiveForm()), nullptr) << "the search window is gone";
}

// A searchable menu as shown: the search entry with its magnifier and line
// at the top, pictogram items and plain ones, against its reference.
TEST_F(QLPopupMenu, EcranMenuAvecRecherche) {
  const TypeCodeChar glyphes[] = {C_icon_plus, C_icon_remove, C_icon_lock, C_icon_star};
  for (int32_t i = 0; i < 16; ++i) {
    const String caption = u"Action " + IntToStr(i + 1);
    if (i < 4)
      FMenu->AjouterElementAvecImage(caption,
                                     TypeInfoChar::CreateBasic(glyphes[i], clBlack, TypeQuorFontState::efsNormal,
                                                               TypeQuorFontRatio::rNormal),
                                     Clic(caption));
    else
      FMenu->AjouterElement(caption, Clic(caption));
  }
  FMenu->Popup(100, 100);
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  auto image = CapturerMenu();
  FermerMenu();
  ASSERT_GT(image->Width(), 0);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "MenuAvecRecherche.png"));
}

} // namespace QuorlinTest::QLPopupMenuTest
