// The finishing of report pages: the header's texts, the footer lines and
// the room they take, a page repeated on its sheet for cutting.  The pages
// are read back as PDF text with pdftotext.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "tests/support/Support.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportImage.h"
#include "ui/printing/Document.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"
#include "ui/printing/RepartiteurBloc.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Quorlin;
using namespace QuorlinTest;

namespace MiseEnPageTest {

// Writes its text once in one block of the whole zone, and notes the zone
// the layout gave it.
class TImprimableTexte : public TImprimable {
  QL_CLASSE(TImprimableTexte, TImprimable)
public:
  TImprimableTexte(TRapport* ARapport, String ATexte) : TImprimable(ARapport), Texte(std::move(ATexte)) {}
  String Texte;
  // Set by Suivant once the last block is done; EstTermine hands it to the layout as the end of
  // the printable.
  bool Fait = false;
  TPoint Origine;
  TSize Zone;
  // Blocks of a whole page each, one more page per block.
  int Pages = 1;
  int Faites = 0;
  // Each page reserves the rectangle of its number.
  bool ReserverNumero = false;

  // Notes the origin and size of the page at the moment the layout asks for a block, then leaves
  // the sizing to the base class. Each call overwrites both fields, so a test that compares two
  // layouts must copy them in between.
  TSize TailleBloc(bool ADebutDePage, bool APourRenvois, TypeContraintesBloc& AContraintes) override {
    Origine = Rapport->OriginePage();
    Zone = Rapport->TaillePage();
    return TImprimable::TailleBloc(ADebutDePage, APourRenvois, AContraintes);
  }
  bool ImprimerBloc(TBlocImpression* ABloc, bool) override {
    TCanvas& c = *ABloc->Canvas();
    c.Font()->SetName(u"Arial");
    c.Font()->SetSize(14);
    c.Font()->SetColor(clBlack);
    c.SetBkMode(TRANSPARENT);
    c.TextOut(ABloc->Rect().Left, ABloc->Rect().Top, Texte);
    if (ReserverNumero) {
      const TRect r = ABloc->Rect();
      // Reserves the bottom right corner of the block, 800 wide and 200 high, filed under the
      // current count of preview pages.
      Rapport->ReservationRectsNumeroPage()->Ajouter(Rapport->NombrePagesApercu(),
                                                     {r.Right - 800, r.Bottom - 200, r.Right, r.Bottom});
    }
    return true;
  }
  // Counts the block first, then compares: with Pages at 2, the first call leaves Fait false and
  // the second sets it.
  void Suivant() override { Fait = ++Faites >= Pages; }
  bool EstTermine() override { return Fait; }
  void Initialiser() override {
    TImprimable::Initialiser();
    // Without this reset a second generation would find the printable already finished. Pages and
    // ReserverNumero are settings and keep their values.
    Fait = false;
    Faites = 0;
  }
};

// Lets a unique_ptr hold the target while giving it up through Liberer instead of delete.
struct TLibereur {
  void operator()(TObjetInterfacable* A) const { if (A) A->Liberer(); }
};

// Lays out a one-text report on a PDF target. Tests set the options, call Generer, then read
// either the noted zone or the extracted text, and call LibererApercu before generating again.
class MiseEnPage : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Rapport = std::make_unique<TRapport>();
    Options().Orientation = poPortrait;
    // The date is off by default, which keeps the header's text independent of the clock. The test
    // of the header's parts turns it back on.
    Options().AvecDate = false;
    Cible.reset(Nouveau<TCibleRapportGenerationPDF>(Rapport.get()));
    Rapport->SetCibleRapport(Cible.get(), TypeCibleRapport::impCiblePDF);
    static_cast<TCibleRapportGenerationPDF&>(*Cible).OptionsPDF()->PDFModifiable = true;
    Imprimable = Nouveau<TImprimableTexte>(Rapport.get(), u"Contenu");
  }
  void TearDown() override {
    // The report was given a bare pointer to the target, so it is destroyed here, while the target
    // still exists. Left to the members' order, the target would go first.
    Rapport.reset();
    TEssaiIhm::TearDown();
  }
  TOptionsRapport& Options() { return *Rapport->Options(); }

  // Generates the pages; the text of the whole report when asked.
  std::string Generer(bool ATexte = false) {
    // The layout always runs, but the PDF is made only on request. Without ATexte the returned
    // string is empty, so a test that some text is absent would prove nothing with it.
    Rapport->LancerApercu();
    std::string texte;
    if (ATexte) {
      const TBytes pdf = Rapport->GenererStreamPDFDocument(&Cible->Documents->DocumentUnique(), false);
      const auto chemin = EcrireFichier(Dossier.Chemin(), "rapport.pdf", pdf);
      // The final "-" sends the text to standard output, and -layout keeps the page's arrangement,
      // on which the checks of order rely.
      const TSortieOutil sortie = ExecuterOutil("pdftotext", {"-layout", chemin.string(), "-"});
      // Not a fatal assertion, because those need a function returning void. On failure the tool's
      // output is still returned as the text.
      EXPECT_EQ(0, sortie.Code) << sortie.Texte;
      texte = sortie.Texte;
    }
    return texte;
  }
  static int Occurrences(const std::string& ATexte, const std::string& AMotif) {
    int n = 0;
    // Advances by one character after each match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t p = ATexte.find(AMotif); p != std::string::npos; p = ATexte.find(AMotif, p + 1)) ++n;
    return n;
  }

  std::unique_ptr<TRapport> Rapport;
  std::unique_ptr<TCibleRapport, TLibereur> Cible;
  TImprimableTexte* Imprimable = nullptr;
  TDossierTemporaire Dossier;
};

TEST_F(MiseEnPage, LeTexteDroitDeLEnTeteOmetLesPartiesAbsentesEtLeurSeparateur) {
  struct TCas {
    bool Date, Page, Base;
    const char* Attendu;  // a regular expression
  };
  // Six combinations of the three parts. The expected text contains " - " only between two parts
  // that are present.
  const TCas cas[] = {
      {true, true, true, R"(\d\d/\d\d/\d{4} \d\d:\d\d - Page 1 - Base Essai)"},
      {false, true, true, "Page 1 - Base Essai"},
      {true, false, true, R"(\d\d/\d\d/\d{4} \d\d:\d\d - Base Essai)"},
      {true, true, false, R"(\d\d/\d\d/\d{4} \d\d:\d\d - Page 1)"},
      {false, false, true, "Base Essai"},
      {false, true, false, "Page 1"},
  };
  Options().NomBase = u"Base Essai";
  for (const TCas& k : cas) {
    Options().AvecDate = k.Date;
    Options().AvecPage = k.Page;
    Options().AvecBase = k.Base;
    Generer();
    const std::string texte = U8(Rapport->TexteEnteteDroite());
    // regex_match must cover the whole text, so a separator left at either end fails the case.
    EXPECT_TRUE(std::regex_match(texte, std::regex(k.Attendu))) << texte << " / " << k.Attendu;
    Rapport->LibererApercu();
  }
}

TEST_F(MiseEnPage, LEnTeteEtLePiedSontEcritsSurLaPage) {
  Options().AvecBase = true;
  Options().NomBase = u"Base Essai";
  Options().EnteteGauche = u"Lycée Essai";
  Options().Pied = {u"Premier pied", u"Second pied"};
  const std::string texte = Generer(true);
  EXPECT_NE(std::string::npos, texte.find("Page 1 - Base Essai")) << texte;
  EXPECT_NE(std::string::npos, texte.find("Lycée Essai")) << texte;
  EXPECT_NE(std::string::npos, texte.find("Premier pied")) << texte;
  EXPECT_NE(std::string::npos, texte.find("Second pied")) << texte;
  // The footer lines in their order, below the content.
  EXPECT_LT(texte.find("Contenu"), texte.find("Premier pied"));
  EXPECT_LT(texte.find("Premier pied"), texte.find("Second pied"));
}

TEST_F(MiseEnPage, LesLignesDePiedPrennentLeurHauteurSeulementAvecLePied) {
  // The height of one footer line, in the same pixels as the noted zone.
  const int h = Options().PolicePied.TailleSouhaiteeEnPixels();
  Generer();
  // Kept as a copy, since the next generation overwrites Zone.
  const TSize sansLignes = Imprimable->Zone;
  Rapport->LibererApercu();

  Options().Pied = {u"Ligne un", u"Ligne deux", u"Ligne trois"};
  const std::string avec = Generer(true);
  // Three footer lines take exactly three line heights from the zone, and nothing more.
  EXPECT_EQ(sansLignes.cy - 3 * h, Imprimable->Zone.cy);
  EXPECT_NE(std::string::npos, avec.find("Ligne trois"));
  Rapport->LibererApercu();

  // The three lines stay in the options. With the footer off they must neither be printed nor take
  // any room.
  Options().AvecPied = false;
  const std::string sans = Generer(true);
  EXPECT_EQ(sansLignes.cy, Imprimable->Zone.cy);
  EXPECT_EQ(std::string::npos, sans.find("Ligne"));
}

TEST_F(MiseEnPage, SansEnTeteLaZoneCommenceSousLaMargeHaute) {
  Generer();
  const int32_t avecEntete = Imprimable->Origine.Y;
  Rapport->LibererApercu();
  Options().AvecPage = false;
  Options().AvecNomEtab = false;
  // The date is already off from SetUp. If any other part kept the header present, the positions
  // compared below would mean nothing.
  ASSERT_FALSE(Options().EnTetePagePresente());
  const std::string texte = Generer(true);
  EXPECT_EQ(Options().MargesPage.HautEnPixels(), Imprimable->Origine.Y);
  // The header takes exactly one line of its font: without it the zone starts that much higher,
  // right at the top margin.
  EXPECT_EQ(avecEntete - Options().PoliceEntete.TailleSouhaiteeEnPixels(), Imprimable->Origine.Y);
  EXPECT_EQ(std::string::npos, texte.find("Page"));
}

TEST_F(MiseEnPage, UnePageRepeteePourLeMassicotageRemplitSaGrille) {
  struct TCas {
    int Repetitions;
    TPrinterOrientation Orientation;
  };
  // A single copy serves as the plain case. Six copies are tried in both orientations, since the
  // grid is computed from the orientation as well.
  for (const TCas& k : {TCas{1, poPortrait}, TCas{4, poPortrait}, TCas{6, poPortrait}, TCas{6, poLandscape}}) {
    Options().NbRepetitionsPourMassicotage = k.Repetitions;
    Options().Orientation = k.Orientation;
    const std::string texte = Generer(true);
    const TSize feuille = Cible->GetTaillePageComplete();
    // The columns are in cx and the rows in cy. For a grid of 2 by 3, the zone would have to end
    // within half the sheet's width and a third of its height.
    const TSize grille = Rapport->RepartiteurBloc()->RepartirBlocs(k.Repetitions, k.Orientation);
    // The zone lies within one tile of the grid.
    EXPECT_LE(Imprimable->Origine.X + Imprimable->Zone.cx, feuille.cx / grille.cx) << k.Repetitions;
    EXPECT_LE(Imprimable->Origine.Y + Imprimable->Zone.cy, feuille.cy / grille.cy) << k.Repetitions;
    // The copies share one sheet: the page count stays at 1 while the content and the header each
    // appear once per copy.
    EXPECT_EQ(1, Rapport->NombrePagesApercu());
    EXPECT_EQ(k.Repetitions, Occurrences(texte, "Contenu")) << k.Repetitions << "\n" << texte;
    EXPECT_EQ(k.Repetitions, Occurrences(texte, "Page 1")) << k.Repetitions;
    Rapport->LibererApercu();
  }
}

TEST_F(MiseEnPage, LesNumerosDePageVontDansLeursRectanglesReserves) {
  // With the header's number off, "Page 1/2" can only come from the reserved rectangles.
  Options().AvecPage = false;
  Imprimable->Pages = 2;
  Imprimable->ReserverNumero = true;
  const std::string texte = Generer(true);
  ASSERT_EQ(2, Rapport->NombrePagesApercu());
  EXPECT_NE(std::string::npos, texte.find("Page 1/2")) << texte;
  EXPECT_NE(std::string::npos, texte.find("Page 2/2")) << texte;
  Rapport->LibererApercu();

  // A document of one page gets no number, unless asked.
  Imprimable->Pages = 1;
  EXPECT_EQ(std::string::npos, Generer(true).find("1/1"));
  Rapport->LibererApercu();
  // Asks for the number even on a single page, then drops the word "Page" and the total, so that
  // "Page 1/1" is reduced to "1".
  Rapport->ReservationRectsNumeroPage()->AvecPageDeDocumentUnique = true;
  Rapport->ReservationRectsNumeroPage()->LibellePage = false;
  Rapport->ReservationRectsNumeroPage()->AvecPageTotale = false;
  const std::string seul = Generer(true);
  EXPECT_EQ(std::string::npos, seul.find("Page"));
  // The printed content, "Contenu", holds no digit, so the "1" cannot come from it.
  EXPECT_NE(std::string::npos, seul.find("1")) << seul;
}

} // namespace MiseEnPageTest
