// The smart search edit in a real window offscreen, on the manual clock:
// typed into, its drop-down list placed, moved through by the keyboard and
// the mouse, chosen from and closed.
#include "platform/boucle/Boucle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLSmartSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorlinTest::QLSmartSearchTest {

using namespace Quorlin;

// What the owner of the edit was told, in order.
struct TJournal {
  std::vector<String> Recherches;        // OnSearchDone's text
  std::vector<size_t> NombresResultats;  // and its result count
  std::vector<String> Choix;             // OnItemSelected: the selected string
  std::vector<TObjet*> ObjetsChoisis;
  std::vector<String> Changements;  // OnDropDownChange's row string
};

class SmartSearch : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 200);
    FAutre = Nouveau<TEdit>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(10, 150, 100, 20);
    FEdit = Nouveau<TQLSmartSearch>(FForme);
    FEdit->SetParent(FForme);
    FEdit->SetBounds(10, 10, 200, 20);
    FEdit->OnSearchDone = [this](TQLSmartSearch*, const String& AText, const TSearchResults& AResultats) {
      FJournal.Recherches.push_back(AText);
      FJournal.NombresResultats.push_back(AResultats.size());
    };
    FEdit->OnItemSelected = [this](TObjet*) {
      FJournal.Choix.push_back(FEdit->SelectedString());
      FJournal.ObjetsChoisis.push_back(FEdit->SelectedObject());
    };
    FEdit->OnDropDownChange = [this](TQLSmartSearch*, const String& AItem, TObjet*, TObjet*, int32_t&) {
      FJournal.Changements.push_back(AItem);
    };
    FForme->Show();
    Application->ProcessMessages();
    FEdit->SetFocus();
    Application->ProcessMessages();
  }
  // The posted messages between the edit and its list.
  static void Pomper() {
    Application->ProcessMessages();
    TBoucle::DuThread().Traiter(0);
    Application->ProcessMessages();
  }
  // Types the text and lets the search delay run out.
  void Chercher(const String& ATexte) {
    TaperTexte(FEdit, ATexte);
    THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
    Pomper();
  }
  void Touche(uint16_t AVk, const String& ATexte = String()) {
    TaperTouche(FEdit, AVk, {}, ATexte);
    Pomper();
  }
  // Thirty cities, each with its rank as object.
  void TrenteVilles() {
    for (int32_t i = 1; i <= 30; ++i) {
      const String nom = u"Ville " + String(i < 10 ? u"0" : u"") + IntToStr(i);
      FObjets.push_back(std::make_unique<TObjet>());
      FEdit->Ajouter(nom, FObjets.back().get());
    }
  }
  TQLListBox* ListBox() const { return FEdit->DropDown()->ListBox(); }
  std::vector<String> Lignes() const { return ListBox()->Items(); }

  TForm* FForme = nullptr;
  TEdit* FAutre = nullptr;
  TQLSmartSearch* FEdit = nullptr;
  TJournal FJournal;
  std::vector<std::unique_ptr<TObjet>> FObjets;
};

TEST_F(SmartSearch, ValeursInitiales) {
  // One default for the number of rows, at construction as in storage.
  EXPECT_EQ(FEdit->MaxResults(), 8);
  EXPECT_EQ(TQLSmartSearch::MaxResultsDefaut, 8);
  EXPECT_EQ(FEdit->MinSearchLength(), 2);
  EXPECT_EQ(FEdit->DropDownItemHeight(), 16);
  EXPECT_EQ(FEdit->SearchDepth(), sdPosIndependant);
  EXPECT_TRUE(FEdit->AcceptDropDown());
  EXPECT_TRUE(FEdit->HighLightWords());
  EXPECT_TRUE(FEdit->AutosizeListWidth());
  EXPECT_FALSE(FEdit->AutoComplete());
  EXPECT_FALSE(FEdit->ListeVisible());
  FEdit->SetDropDownItemHeight(10);
  EXPECT_EQ(FEdit->DropDownItemHeight(), 16) << "never below 16";
  // The list form: its list box and its preview panel, by name.
  TQLListBoxForm* f = FEdit->DropDown();
  EXPECT_EQ(ListBox()->Name(), u"ListBox");
  EXPECT_EQ(f->Preview()->Name(), u"Preview");
  EXPECT_EQ(ListBox()->Align(), alClient);
  EXPECT_EQ(ListBox()->Style(), lbOwnerDrawFixed);
  EXPECT_FALSE(f->Preview()->Visible());
  // The interface of the candidates.
  IAccesSmartSearch* acces = nullptr;
  ASSERT_EQ(FEdit->QueryInterface(IAccesSmartSearch::IID, reinterpret_cast<void**>(&acces)), 0);
  acces->DebutMiseAJour();
  acces->Ajouter(u"Lyon", nullptr);
  acces->Ajouter(u"Lille", nullptr);
  acces->FinMiseAJour();
  EXPECT_EQ(FEdit->Items().size(), 2u);
  acces->Vider();
  EXPECT_TRUE(FEdit->Items().empty());
}

TEST_F(SmartSearch, UneRechercheApresLeDernierCaractereEtLaListeSousLeChamp) {
  TrenteVilles();
  TaperTexte(FEdit, u"vil");
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs - 1);
  Pomper();
  EXPECT_TRUE(FJournal.Recherches.empty()) << "the delay restarts at each character";
  EXPECT_TRUE(FEdit->RechercheEnAttente());
  TaperTexte(FEdit, u"le");
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs - 1);
  Pomper();
  EXPECT_TRUE(FJournal.Recherches.empty());
  THorlogeIhm::Avancer(1);
  Pomper();
  ASSERT_EQ(FJournal.Recherches, std::vector<String>{u"ville"});
  EXPECT_EQ(FJournal.NombresResultats, std::vector<size_t>{30});
  EXPECT_FALSE(FEdit->RechercheEnAttente());

  // Thirty matches, eight rows, best first; the first row selected.
  ASSERT_TRUE(FEdit->ListeVisible());
  const std::vector<String> attendues = {u"Ville 01", u"Ville 02", u"Ville 03", u"Ville 04",
                                         u"Ville 05", u"Ville 06", u"Ville 07", u"Ville 08"};
  EXPECT_EQ(Lignes(), attendues);
  EXPECT_EQ(ListBox()->ItemIndex(), 0);
  EXPECT_EQ(FEdit->Text(), u"ville") << "a row shown is not a row chosen";

  // Under the field, 2 px to its left, overlapping its bottom line; as wide
  // as the field (no scroll-bar width: the rows all fit); 8 rows of 16 px
  // and 2 px.
  const TPoint o = FEdit->ClientToScreen({0, 0});
  const TRect r = FEdit->DropDown()->BoundsRect();
  EXPECT_EQ(r.Left, o.X - 2);
  EXPECT_EQ(r.Top, o.Y + FEdit->Height() - 1);
  EXPECT_EQ(r.Width(), FEdit->Width());
  EXPECT_EQ(r.Height(), 8 * 16 + 2);
  EXPECT_EQ(ListBox()->ItemHeight(), 16);
  EXPECT_FALSE(ListBox()->BarreVerticaleVisible());
  EXPECT_TRUE(FEdit->Focused()) << "the list never takes the focus";
}

TEST_F(SmartSearch, TropCourtOuVide) {
  FEdit->Ajouter(u"Avignon", nullptr);
  FEdit->Ajouter(u"Arles", nullptr);
  // One character, two wanted: nothing listed.
  Chercher(u"a");
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_EQ(ListBox()->Count(), 0);
  Chercher(u"r");
  ASSERT_TRUE(FEdit->ListeVisible());
  EXPECT_EQ(Lignes(), std::vector<String>{u"Arles"});
  // Back to one character: the results of "ar" are not reported for "a".
  Touche(VK_BACK, u"\b");
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  EXPECT_EQ(FJournal.Recherches.back(), u"a");
  EXPECT_EQ(FJournal.NombresResultats.back(), 0u);
  EXPECT_FALSE(FEdit->ListeVisible());

  // Emptying the text after a search that listed rows: the list emptied
  // and hidden, then the owner told of no row and no selection.
  Chercher(u"r");
  ASSERT_TRUE(FEdit->ListeVisible());
  FJournal.Choix.clear();
  FJournal.Changements.clear();
  FEdit->SetText(String());
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_EQ(ListBox()->Count(), 0);
  EXPECT_EQ(FJournal.Changements, std::vector<String>{String()});
  EXPECT_EQ(FJournal.Choix, std::vector<String>{String()});
  EXPECT_EQ(FEdit->SelectedObject(), nullptr);
  EXPECT_EQ(FJournal.Recherches.back(), String()) << "the emptied text is searched once";
  // After that, an empty text searches nothing more.
  const size_t recherches = FJournal.Recherches.size();
  FEdit->Relancer();
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  EXPECT_EQ(FJournal.Recherches.size(), recherches);
}

TEST_F(SmartSearch, ClavierDansLaListe) {
  TrenteVilles();
  Chercher(u"ville");
  ASSERT_TRUE(FEdit->ListeVisible());
  struct TPas {
    uint16_t Touche;
    int32_t Ligne;  // selected afterwards
    bool Visible;
  };
  const std::vector<TPas> pas = {
      {VK_DOWN, 1, true}, {VK_DOWN, 2, true}, {VK_NEXT, 7, true},  {VK_DOWN, 7, true},
      {VK_PRIOR, 0, true}, {VK_NEXT, 7, true}, {VK_UP, 6, true},
  };
  for (const auto& p : pas) {
    Touche(p.Touche);
    EXPECT_EQ(ListBox()->ItemIndex(), p.Ligne) << "key " << p.Touche;
    EXPECT_EQ(FEdit->ListeVisible(), p.Visible) << "key " << p.Touche;
  }
  EXPECT_EQ(FEdit->Text(), u"ville");
  EXPECT_TRUE(FJournal.Choix.empty());

  // Enter chooses the row: its text in the field without a new search,
  // its object told.
  const size_t recherches = FJournal.Recherches.size();
  Touche(VK_RETURN, u"\r");
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_EQ(FEdit->Text(), u"Ville 07");
  EXPECT_EQ(FEdit->SelStart(), 8);
  EXPECT_EQ(FJournal.Choix, std::vector<String>{u"Ville 07"});
  EXPECT_EQ(FJournal.ObjetsChoisis, std::vector<TObjet*>{FObjets[6].get()});
  EXPECT_FALSE(FEdit->RechercheEnAttente());
  THorlogeIhm::Avancer(1000);
  Pomper();
  EXPECT_EQ(FJournal.Recherches.size(), recherches);

  // Down with rows and the list closed opens it again.
  Touche(VK_DOWN);
  EXPECT_TRUE(FEdit->ListeVisible());
  // Up on the first row closes the list; the text stays.
  Touche(VK_PRIOR);
  ASSERT_EQ(ListBox()->ItemIndex(), 0);
  Touche(VK_UP);
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_EQ(FEdit->Text(), u"Ville 07");
  EXPECT_EQ(FJournal.Choix.size(), 1u);

  // Escape closes it without choosing and puts the caret at the end.
  Touche(VK_DOWN);
  ASSERT_TRUE(FEdit->ListeVisible());
  FEdit->SetSelStart(0);
  Touche(VK_DOWN);
  Touche(VK_ESCAPE, u"\x1b");
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_EQ(FEdit->Text(), u"Ville 07");
  EXPECT_EQ(FEdit->SelStart(), 8);
  EXPECT_EQ(FJournal.Choix.size(), 1u);

  // Without drop-down accepted, Down opens nothing.
  FEdit->SetAcceptDropDown(false);
  Touche(VK_DOWN);
  EXPECT_FALSE(FEdit->ListeVisible());
}

TEST_F(SmartSearch, ChoixALaSouris) {
  TrenteVilles();
  Chercher(u"ville 1");
  ASSERT_TRUE(FEdit->ListeVisible());
  ASSERT_GE(ListBox()->Count(), 3);
  const String troisieme = Lignes()[2];
  const int32_t h = ListBox()->ItemHeight();
  Cliquer(ListBox(), {10, 2 * h + h / 2}, mbLeft, TGenreClic::Appui);
  EXPECT_TRUE(FEdit->DropDown()->ClicDansListe);
  Cliquer(ListBox(), {10, 2 * h + h / 2}, mbLeft, TGenreClic::Relache);
  Pomper();
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_FALSE(FEdit->DropDown()->ClicDansListe);
  EXPECT_EQ(FEdit->Text(), troisieme);
  EXPECT_EQ(FJournal.Choix, std::vector<String>{troisieme});
  EXPECT_TRUE(FEdit->Focused());

  // Hovering selects the row under the mouse only when the hints show (or
  // a preview is wanted); it chooses nothing.
  FEdit->SetTexteSansRecherche(u"ville");
  FEdit->Relancer();
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  ASSERT_TRUE(FEdit->ListeVisible());
  ASSERT_EQ(ListBox()->ItemIndex(), 0);
  Deplacer(ListBox(), {10, 3 * h + h / 2});
  Pomper();
  EXPECT_EQ(ListBox()->ItemIndex(), 0);
  FEdit->SetShowHint(true);
  FEdit->FermerListe(false);
  Touche(VK_DOWN);
  ASSERT_TRUE(FEdit->ListeVisible());
  Deplacer(ListBox(), {10, 3 * h + h / 2});
  Pomper();
  EXPECT_EQ(ListBox()->ItemIndex(), 3);
  EXPECT_EQ(FJournal.Choix.size(), 1u);
  EXPECT_TRUE(FEdit->ListeVisible());
}

// The keys the list moves with never reach the edit's own key handling,
// whether the list is shown or not; other keys do.
TEST_F(SmartSearch, TouchesDeLaListeGardeesParLeChamp) {
  std::vector<uint16_t> vues;
  FEdit->OnKeyDown = [&](TObjet*, uint16_t& AKey, TShiftState) { vues.push_back(AKey); };
  for (uint16_t t : {VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}) Touche(t);
  FEdit->SetAcceptDropDown(false);
  Touche(VK_DOWN);
  EXPECT_TRUE(vues.empty());
  Touche(VK_HOME);
  EXPECT_EQ(vues, std::vector<uint16_t>{VK_HOME});
}

// With a previewer, the preview panel stands left of the list, the owner
// sizing it for the selected row.
TEST_F(SmartSearch, ApercuAGauche) {
  TrenteVilles();
  TObjet apercu;
  std::vector<TObjet*> objets;
  FEdit->OnDropDownChange = [&](TQLSmartSearch*, const String& AItem, TObjet* AObjet, TObjet* APreviewer,
                                int32_t& AHauteur) {
    FJournal.Changements.push_back(AItem);
    objets.push_back(AObjet);
    EXPECT_EQ(APreviewer, &apercu);
    AHauteur = 200;
  };
  FForme->SetBounds(400, 100, 400, 200);
  Pomper();
  TQLListBoxForm* f = FEdit->DropDown();
  f->SetPreviewer(&apercu);
  f->Preview()->SetWidth(120);
  f->Preview()->SetAlign(alLeft);
  Chercher(u"ville 2");
  ASSERT_TRUE(FEdit->ListeVisible());
  EXPECT_TRUE(f->Preview()->Visible());
  ASSERT_FALSE(FJournal.Changements.empty());
  EXPECT_EQ(FJournal.Changements.back(), Lignes()[0]);
  EXPECT_EQ(objets.back(), FObjets[19].get()) << "Ville 20";
  const TPoint o = FEdit->ClientToScreen({0, 0});
  const TRect r = f->BoundsRect();
  EXPECT_EQ(r.Left, o.X - 120 - 1);
  EXPECT_EQ(r.Width(), FEdit->Width() + 120);
  EXPECT_EQ(r.Height(), 200 + 2) << "the preview's height and the margin";
  // Another row: the owner asked again.
  Touche(VK_DOWN);
  EXPECT_EQ(FJournal.Changements.back(), Lignes()[1]);
}

TEST_F(SmartSearch, LaListeSeFermeQuandLeFocusPart) {
  TrenteVilles();
  Chercher(u"ville");
  ASSERT_TRUE(FEdit->ListeVisible());
  // The offscreen platform activates every window it shows, the list's
  // too; a window manager leaves the activation with the form.
  SetActiveWindow(FForme->Handle());
  Pomper();
  ASSERT_TRUE(FEdit->ListeVisible());
  ASSERT_TRUE(FEdit->Focused());
  FAutre->SetFocus();
  Pomper();
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_TRUE(FAutre->Focused()) << "closing the list leaves the focus where the user put it";

  // Another application activated: closed, nothing chosen.
  FEdit->SetFocus();
  Pomper();
  FEdit->Relancer();
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  ASSERT_TRUE(FEdit->ListeVisible());
  PasserAutreApplication();
  Pomper();
  EXPECT_FALSE(FEdit->ListeVisible());
  EXPECT_TRUE(FJournal.Choix.empty()) << "closed without choosing";
  EXPECT_EQ(FEdit->Text(), u"ville");
}

TEST_F(SmartSearch, SaisieSemiAutomatique) {
  TrenteVilles();
  FEdit->SetAutoComplete(true);
  Chercher(u"ville 2");
  ASSERT_TRUE(FEdit->ListeVisible());
  EXPECT_EQ(ListBox()->ItemIndex(), -1) << "nothing selected at first";
  Touche(VK_DOWN);
  Touche(VK_DOWN);
  ASSERT_EQ(ListBox()->ItemIndex(), 1);
  // A row chosen leaves the typed text and gives the row's object.
  ASSERT_FALSE(FJournal.Choix.empty());
  EXPECT_EQ(FJournal.Choix.back(), u"ville 2");
  EXPECT_EQ(FJournal.ObjetsChoisis.back(), FObjets[20].get());
  EXPECT_EQ(FEdit->Text(), u"ville 2");
  // Validation appends a space: a new search follows.
  const size_t recherches = FJournal.Recherches.size();
  Touche(VK_RETURN, u"\r");
  EXPECT_EQ(FEdit->Text(), u"ville 2 ");
  EXPECT_EQ(FEdit->SelStart(), 8);
  EXPECT_TRUE(FEdit->RechercheEnAttente());
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  EXPECT_EQ(FJournal.Recherches.size(), recherches + 1);
}

TEST_F(SmartSearch, EcritureSansRechercheEtBoutonDeRemiseAZero) {
  TrenteVilles();
  FEdit->SetTexteSansRecherche(u"ville");
  EXPECT_FALSE(FEdit->RechercheEnAttente());
  THorlogeIhm::Avancer(1000);
  Pomper();
  EXPECT_TRUE(FJournal.Recherches.empty());
  EXPECT_FALSE(FEdit->ListeVisible());
  // Relancer searches the text as it stands.
  FEdit->Rafraichir();
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  EXPECT_EQ(FJournal.Recherches, std::vector<String>{u"ville"});

  // The reset button shows while there is text; a press empties the field,
  // closes the list and tells the owner of an empty search.
  ASSERT_TRUE(FEdit->ListeVisible());
  EXPECT_EQ(FEdit->BoutonGlyphe(), String(1, char16_t(C_icon_fermeture_widget)));
  EXPECT_EQ(FEdit->BoutonCouleur(), clNone) << "the edit's text colour";
  EXPECT_TRUE(FEdit->BoutonAffiche());
  const TRect b = FEdit->GetRectBouton();
  const TPoint centre{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  FixerPositionCurseur(FEdit->ClientToScreen(centre));
  Cliquer(FEdit, centre, mbLeft, TGenreClic::Appui);
  Cliquer(FEdit, centre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FEdit->Text(), String());
  EXPECT_EQ(FEdit->TexteDerniereRecherche(), String());
  EXPECT_FALSE(FEdit->ListeVisible());
  ASSERT_EQ(FJournal.Recherches.size(), 2u);
  EXPECT_EQ(FJournal.Recherches.back(), String());
  EXPECT_EQ(FJournal.NombresResultats.back(), 0u);
  EXPECT_FALSE(FEdit->BoutonAffiche());
  FEdit->SetAlwaysShowButton(true);
  EXPECT_TRUE(FEdit->BoutonAffiche());
  FEdit->SetShowResetButton(false);
  EXPECT_FALSE(FEdit->AvecBouton());
}

// Where the list opens: under the field, above it near the bottom of the
// monitor, shifted left near its right edge; a list of more rows than
// MaxResults (the candidates unfiltered) gets the scroll bar's width.
TEST_F(SmartSearch, PlacementDeLaListe) {
  struct TCas {
    const char* Nom;
    TPoint Forme;  // the form's position on a 1920 x 1080 screen
    bool AuDessus;
    bool Decalee;
  };
  const std::vector<TCas> cas = {
      {"ample place", {100, 100}, false, false},
      {"bas de l'écran", {100, 1080 - 60}, true, false},
      {"bord droit", {1920 - 150, 100}, false, true},
  };
  TrenteVilles();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    FEdit->FermerListe(false);
    FForme->SetBounds(c.Forme.X, c.Forme.Y, 400, 200);
    Pomper();
    FEdit->SetTexteSansRecherche(u"ville");
    FEdit->Relancer();
    THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
    Pomper();
    ASSERT_TRUE(FEdit->ListeVisible());
    const TPoint o = FEdit->ClientToScreen({0, 0});
    const TRect r = FEdit->DropDown()->BoundsRect();
    const int32_t hauteur = 8 * 16 + 2;
    EXPECT_EQ(r.Height(), hauteur);
    EXPECT_EQ(r.Top, c.AuDessus ? o.Y - hauteur : o.Y + FEdit->Height() - 1);
    EXPECT_EQ(r.Left, c.Decalee ? 1920 - r.Width() : o.X - 2);
    EXPECT_LE(r.Bottom, 1080);
  }

  FEdit->FermerListe(false);
  FForme->SetBounds(100, 100, 400, 200);
  Pomper();
  FEdit->Vider();
  for (int32_t i = 0; i < 10; ++i) FEdit->Ajouter(u"Ligne " + IntToStr(i), nullptr);
  FEdit->SetSearchDepth(sdCustom);
  FEdit->SetTexteSansRecherche(u"li");
  FEdit->Relancer();
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Pomper();
  ASSERT_TRUE(FEdit->ListeVisible());
  EXPECT_EQ(ListBox()->Count(), 10);
  EXPECT_EQ(FEdit->DropDown()->Width(), FEdit->Width() + GetSystemMetricsForDpi(SM_CXVSCROLL, 96));
}

// The matched characters of a row on the light blue, the others on the
// list's background; the selected row is drawn plain.
TEST_F(SmartSearch, MotsTrouvesSurlignes) {
  FEdit->Ajouter(u"Rue du Pont", nullptr);
  FEdit->Ajouter(u"Pont du Rhin", nullptr);
  Chercher(u"du pont");
  ASSERT_EQ(Lignes(), (std::vector<String>{u"Rue du Pont", u"Pont du Rhin"}));
  ASSERT_EQ(ListBox()->ItemIndex(), 0);
  auto image = Capturer(ListBox());
  const TColor bleu = TColor(0xE6D8AD);
  // Row 1, "Pont du Rhin": "Pont" and "du" highlighted, " " between them
  // and "Rhin" not.
  TCanvas& c = *ListBox()->Canvas();
  c.SetFont(*ListBox()->Font());
  const TRect ligne = ListBox()->ItemRect(1);
  const int32_t x0 = ligne.Left + 2;
  const int32_t y = ligne.Top + 1;
  auto milieu = [&](int32_t ADebut, int32_t ALongueur) {
    const String t = u"Pont du Rhin";
    return x0 + c.TextWidth(StringView(t).substr(0, size_t(ADebut))) +
           c.TextWidth(StringView(t).substr(size_t(ADebut), size_t(ALongueur))) / 2;
  };
  EXPECT_EQ(image->Pixel(milieu(0, 1), y), bleu) << "P";
  EXPECT_EQ(image->Pixel(milieu(5, 1), y), bleu) << "d";
  EXPECT_NE(image->Pixel(milieu(9, 1), y), bleu) << "h";
  EXPECT_NE(image->Pixel(milieu(4, 1), y), bleu) << "the blank between the words";
  // Row 0 is selected: no highlight on it.
  const TRect ligne0 = ListBox()->ItemRect(0);
  EXPECT_NE(image->Pixel(x0 + c.TextWidth(u"Rue d"), ligne0.Top + 1), bleu);
}

// Row heights and the margin follow the DPI (16 px rows at 96 dpi).
TEST_F(SmartSearch, ListeAuDPI) {
  TrenteVilles();
  FixerDPI(144);
  FForme->ChangeScale(144, 96);
  Chercher(u"ville");
  ASSERT_TRUE(FEdit->ListeVisible());
  EXPECT_EQ(ListBox()->ItemHeight(), 24);
  EXPECT_EQ(FEdit->DropDown()->Height(), 8 * 24 + 3);
  EXPECT_EQ(FEdit->DropDown()->Width(), FEdit->Width());
}

// The owner may fill the candidates for the text being searched, and may
// keep the list empty while still hearing of the results.
TEST_F(SmartSearch, CandidatsFournisParLeProprietaire) {
  std::vector<String> demandes;
  FEdit->OnUpdateValueNeeded = [&](TQLSmartSearch* ASender, const String& AText) {
    demandes.push_back(AText);
    ASender->Vider();
    ASender->Ajouter(AText + u" (1)", nullptr);
    ASender->Ajouter(AText + u" (2)", nullptr);
  };
  Chercher(u"quai");
  EXPECT_EQ(demandes, std::vector<String>{u"quai"});
  EXPECT_EQ(Lignes(), (std::vector<String>{u"quai (1)", u"quai (2)"}));
  EXPECT_EQ(FJournal.NombresResultats.back(), 2u);

  FEdit->FermerListe(false);
  FEdit->SetRemplirListe(false);
  Chercher(u"s");
  EXPECT_EQ(demandes.back(), u"quais");
  EXPECT_EQ(FJournal.NombresResultats.back(), 2u) << "ranked and reported";
  EXPECT_FALSE(FEdit->ListeVisible()) << "but not listed";
}

// The owner draws a row itself, or lets the default drawing go on.
TEST_F(SmartSearch, DessinDesLignesParLeProprietaire) {
  TObjet marque;
  FEdit->Ajouter(u"Quai Ouest", &marque);
  FEdit->Ajouter(u"Quai Est", nullptr);
  struct TAppel {
    int32_t Index;
    String Texte;
    TObjet* Objet;
    TRect Rect;
  };
  std::vector<TAppel> appels;
  FEdit->OnDropDownDrawItem = [&](TQLSmartSearch*, TCanvas* ACnvs, int32_t AIndex, const String& AText,
                                  TObjet* AObjet, const TRect& ARect, TOwnerDrawState, TGraphic*&, TypeInfoChar&,
                                  bool& ADefaut) {
    appels.push_back({AIndex, AText, AObjet, ARect});
    if (AObjet) {
      ACnvs->Brush()->SetColor(clRed);
      ACnvs->FillRect(ARect);
      ADefaut = false;
    }
  };
  Chercher(u"quai");
  ASSERT_EQ(Lignes(), (std::vector<String>{u"Quai Est", u"Quai Ouest"}));
  auto image = Capturer(ListBox());
  ASSERT_GE(appels.size(), 2u);
  const auto& ouest = appels[1];
  EXPECT_EQ(ouest.Index, 1);
  EXPECT_EQ(ouest.Texte, u"Quai Ouest");
  EXPECT_EQ(ouest.Objet, &marque);
  EXPECT_EQ(ouest.Rect, ListBox()->ItemRect(1));
  // Row 1 is the owner's red alone; row 0 was drawn by default over it.
  const TRect r1 = ListBox()->ItemRect(1);
  EXPECT_EQ(image->Pixel(r1.Left + 4, r1.Top + r1.Height() / 2), clRed) << "no text over it";
  EXPECT_NE(image->Pixel(4, ListBox()->ItemRect(0).Top + 2), clRed);
}

// The edit freed with its list open, a selection still on its way and the
// next search pending: nothing reaches the freed windows.
TEST_F(SmartSearch, LibereListeOuverte) {
  TrenteVilles();
  TaperTexte(FEdit, u"ville");
  THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
  Application->ProcessMessages();
  ASSERT_TRUE(FEdit->ListeVisible());
  TaperTexte(FEdit, u" 1");
  ASSERT_TRUE(FEdit->RechercheEnAttente());
  FEdit->Free();
  FEdit = nullptr;
  Pomper();
  THorlogeIhm::Avancer(1000);
  Pomper();
  EXPECT_TRUE(FJournal.Choix.empty());
  EXPECT_EQ(FJournal.Recherches, std::vector<String>{u"ville"});
}

} // namespace QuorlinTest::QLSmartSearchTest
