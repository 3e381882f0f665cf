// The print engine: printables laid out on pages through a target, pages
// removed when nothing was drawn on them, orientation and duplex pages, the
// run after a preview, the PDF documents of a report and their protection.
#include "foundation/FabriqueProgression.h"
#include "foundation/SauvegardeurProprietes.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "tests/support/Support.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportImage.h"
#include "ui/printing/Document.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsImprimable.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"
#include "ui/printing/SourceImprimableCourrier.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Draws a title and a rule in each of its blocks, AVides of them left
// blank; its blocks are a third of the zone high unless it takes the page.
class TImprimableEssai : public TImprimable {
  QL_CLASSE(TImprimableEssai, TImprimable)
public:
  TImprimableEssai(TRapport* ARapport, String ATexte, int ABlocs = 1) : TImprimable(ARapport), Texte(std::move(ATexte)), Blocs(ABlocs) {}

  String Texte;
  int Blocs;
  bool Dessine = true;
  // When set, a block asks for a third of the inherited height, so that several can share a page;
  // otherwise the inherited size is kept.
  bool TiersDePage = false;
  // Left empty, the printable follows the orientation given by its base class.
  std::optional<TPrinterOrientation> OrientationVoulue;
  // Blocks done for the current pass. Initialiser puts it back to 0, unlike Dessins, which keeps
  // adding up until a test clears it and so reveals pages drawn twice.
  int Faits = 0;
  int Dessins = 0;
  // Message of the refusal met when a second block is asked for during drawing; stays empty if
  // nothing was drawn.
  String ErreurSecondBloc;
  TSourceImprimable* SourceAbandonnee = nullptr;

  bool ImprimerBloc(TBlocImpression* ABloc, bool) override {
    // The first test matters: SourceAbandonnee is null by default, and without a current source
    // two null pointers would compare equal and abandon the run. The throw comes before the
    // counter moves, so an abandoned source adds no drawing.
    if (SourceCourante && SourceCourante == SourceAbandonnee) throw EAbortImpressionSource(u"abandon");
    // Returning false reports the block as blank, which lets the engine reuse its place or drop
    // its page.
    if (!Dessine) return false;
    ++Dessins;
    TCanvas& c = *ABloc->Canvas();
    const TRect r = ABloc->Rect();
    c.Font()->SetName(u"Arial");
    c.Font()->SetSize(14);
    c.Font()->SetColor(clBlack);
    c.SetBkMode(TRANSPARENT);
    // Suivant has not run yet for this block, hence the + 1: the first block of "Lettre" reads
    // "Lettre 1".
    c.TextOut(r.Left, r.Top, Texte + u" " + IntToStr(Faits + 1));
    c.Pen()->SetColor(clBlack);
    c.Pen()->SetWidth(6);
    c.MoveTo(r.Left, r.Top + 200);
    c.LineTo(r.Right, r.Top + 200);
    try {
      // Asks for another block while this one is still lent. The exception is kept here so that
      // the drawing under way goes on and a test can read the message later.
      Rapport->GetBloc(nullptr, {10, 10}, false);
    } catch (const EExceptionImpression& e) {
      ErreurSecondBloc = e.Message();
    }
    return true;
  }
  void Suivant() override { ++Faits; }
  // With Blocs at 0 the printable is finished before its first block, so it never draws.
  bool EstTermine() override { return Faits >= Blocs; }
  void Initialiser() override {
    // The count starts again for each source; otherwise the printable would be finished after the
    // first one and the others would give no page.
    TImprimable::Initialiser();
    Faits = 0;
  }
  void NomDocument(int32_t, String& ANom) override { ANom = Texte; }
  TPrinterOrientation Orientation() override { return OrientationVoulue ? *OrientationVoulue : TImprimable::Orientation(); }
  TSize TailleBloc(bool ADebutDePage, bool APourRenvois, TypeContraintesBloc& AContraintes) override {
    TSize t = TImprimable::TailleBloc(ADebutDePage, APourRenvois, AContraintes);
    if (TiersDePage) t.cy /= 3;
    return t;
  }
};

// Asks for blocks of the sizes given (fractions of the zone computed at its
// first block), draws nothing in those marked blank, and notes where each
// block fell and on which page.
class TImprimableBlocs : public TImprimable {
  QL_CLASSE(TImprimableBlocs, TImprimable)
public:
  struct TDemande {
    // A function rather than a size, because the zone is known only once the layout has begun.
    std::function<TSize(TSize)> Taille;
    bool Vide = false;
  };
  struct TPlace {
    int Page;
    TRect Rect;
  };
  TImprimableBlocs(TRapport* ARapport, std::vector<TDemande> ADemandes)
      : TImprimable(ARapport), Demandes(std::move(ADemandes)) {
    // Without gutters the blocks touch, so the expected rectangles follow from the zone alone.
    Options->GouttieresBlocs.SetHorizontal(0);
    Options->GouttieresBlocs.SetVertical(0);
  }
  std::vector<TDemande> Demandes;
  std::vector<TPlace> Places;
  TPoint Origine;
  TSize Zone;
  size_t Suivante = 0;

  TSize TailleBloc(bool, bool, TypeContraintesBloc& AContraintes) override {
    AContraintes = {TypeContrainteBloc::cbHauteurFixe};
    // The origin and zone are noted before the first block is placed and then stay put, so all the
    // sizes derive from the same zone even after a page change.
    if (Suivante == 0 && Places.empty()) {
      Origine = Rapport->OriginePage();
      Zone = Rapport->TaillePage();
    }
    // No bounds check: the index is valid only while EstTermine returns false.
    return Demandes[Suivante].Taille(Zone);
  }
  bool ImprimerBloc(TBlocImpression* ABloc, bool) override {
    // Blank blocks are noted as well, so Places has one entry for each block offered. The page
    // being filled is the last one, which makes the page count its number.
    Places.push_back({Rapport->NombrePagesApercu(), ABloc->Rect()});
    return !Demandes[Suivante].Vide;
  }
  // Nothing sets this index back to 0, so the printable serves for a single pass, without several
  // sources.
  void Suivant() override { ++Suivante; }
  bool EstTermine() override { return Suivante >= Demandes.size(); }
};

// A source that gives a copy of itself.
class TSourceCopiable : public TImplemente<TSourceImprimable, ISourceImprimableDestinataire> {
  QL_CLASSE(TSourceCopiable, TSourceImprimable)
public:
  void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) override { ADestinataire.Nom = u"Copiable"; }
  // Gives a new object, which lets a test tell the copy from the source by its address.
  TObjet* Copier() override { return Nouveau<TSourceCopiable>(); }
};

// An image target that counts its outputs.
class TCibleEssai : public TCibleRapportImage {
  QL_CLASSE(TCibleEssai, TCibleRapportImage)
public:
  using TCibleRapportImage::TCibleRapportImage;
  int Sorties = 0;
  int PagesVues = 0;
  bool Lancer() override {
    ++Sorties;
    // Read during the output, because the pages are released by the time the run returns.
    PagesVues = Rapport->NombrePagesApercu();
    return true;
  }
};

// A report that archives what it outputs.
class TRapportArchive : public TRapport {
  QL_CLASSE(TRapportArchive, TRapport)
public:
  std::vector<std::pair<String, TBytes>> Archives;
  int Lots = 0;
  bool EstImpressionArchivee() override { return true; }
  void ArchiverDocuments(TypeFluxDocuments& AFluxDocuments) override {
    ++Lots;
    // The bytes are copied out of the batch so that the test can still read them once the run is
    // over.
    for (auto& [flux, document] : AFluxDocuments) Archives.emplace_back(document->Nom, flux);
  }
};

// A progress indicator the user interrupts once it has advanced AArret times.
class TProgressionEssai : public TImplemente<TObjetInterfacable, IProgression> {
  QL_CLASSE(TProgressionEssai, TObjetInterfacable)
public:
  explicit TProgressionEssai(int AArret) : Arret(AArret) {}
  int Arret;
  int Avances = 0;
  // With Arret at 2 the answer turns true after two steps of 1 and stays true, since the position
  // only grows with such steps.
  bool Interrompue() override { return Avances >= Arret; }
  void Actualiser() override {}
  void SetTexte(const String&) override {}
  void SetTexteSecondaire(const String&) override {}
  int32_t GetPosition() override { return Avances; }
  void SetPosition(int32_t) override {}
  int32_t GetMin() override { return 0; }
  void SetMin(int32_t) override {}
  int32_t GetMax() override { return 0; }
  void SetMax(int32_t) override {}
  void Avancer(int32_t APas) override { Avances += APas; }
  TQLPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TQLPatienceOptions) override {}
  bool GetEnCours() override { return true; }
  TGUID GetIdentifiant() override { return {}; }
  void Demarrer() override {}
  void Arreter() override {}
};

// Lets a unique_ptr give the target up through Liberer instead of delete.
struct TLibereur {
  void operator()(TObjetInterfacable* A) const { if (A) A->Liberer(); }
};

class MoteurImpression : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Rapport = std::make_unique<TRapport>();
    Rapport->Options()->Orientation = poPortrait;
    // The first page is compared with a stored image, so it must not vary with the day.
    Rapport->Options()->AvecDate = false;
  }
  void TearDown() override {
    // The report goes before the base class undoes its own set-up. The target, a member, lives
    // until the fixture itself is destroyed.
    Rapport.reset();
    TEssaiIhm::TearDown();
  }
  // A PDF generation target, A4, as the report's PDF target.
  TCibleRapportGenerationPDF& CiblePDF() {
    // The fixture owns the target and the report receives a plain pointer. A test that replaces
    // the report must call this again, as the target is tied to the report it was built with.
    Cible.reset(Nouveau<TCibleRapportGenerationPDF>(Rapport.get()));
    Rapport->SetCibleRapport(Cible.get(), TypeCibleRapport::impCiblePDF);
    return static_cast<TCibleRapportGenerationPDF&>(*Cible);
  }
  TCibleEssai& CibleEssai() {
    Cible.reset(Nouveau<TCibleEssai>(Rapport.get()));
    // Fixes the sheet, so that page sizes and page counts do not depend on a default format.
    static_cast<TCibleEssai&>(*Cible).OptionsImage()->RenduImage().FormatDocument = TypeFormatDocument::impA4;
    // Registered as the printer target although it makes images: its Lancer only counts, so no
    // printer is needed.
    Rapport->SetCibleRapport(Cible.get(), TypeCibleRapport::impCibleImprimante);
    return static_cast<TCibleEssai&>(*Cible);
  }
  TImprimableEssai* Imprimable(const String& ATexte, int ABlocs = 1) {
    // The printable joins the report through its constructor, so the order of these calls is the
    // printing order. The tests never release the pointer.
    return Nouveau<TImprimableEssai>(Rapport.get(), ATexte, ABlocs);
  }
  // The whole report as one PDF.
  TBytes PDF() {
    // The pages must be laid out before they can be written as PDF, and the bytes stay valid after
    // the preview is released.
    Rapport->LancerApercu();
    TBytes pdf = Rapport->GenererStreamPDFDocument(&Cible->Documents->DocumentUnique(), false);
    Rapport->LibererApercu();
    return pdf;
  }

  std::unique_ptr<TRapport> Rapport;
  std::unique_ptr<TCibleRapport, TLibereur> Cible;
  TDossierTemporaire Dossier;
};

TEST_F(MoteurImpression, UnRapportDeNImprimablesDonneNPagesA4) {
  CiblePDF().OptionsPDF()->PDFModifiable = true;
  for (int i = 1; i <= 3; ++i) Imprimable(u"Imprimable " + IntToStr(i));
  const TBytes pdf = PDF();
  const auto chemin = EcrireFichier(Dossier.Chemin(), "rapport.pdf", pdf);
  const TSortieOutil info = ExecuterOutil("pdfinfo", {chemin.string()});
  ASSERT_EQ(0, info.Code) << info.Texte;
  EXPECT_EQ("3", ValeurPdfInfo(info, "Pages"));
  // An A4 sheet in points: 210 mm x 72 / 25.4 is about 595, and 297 mm gives about 842. At 72 dpi
  // a point is a pixel, hence the same numbers for the image below.
  EXPECT_EQ("595 x 842 pts (A4)", ValeurPdfInfo(info, "Page size"));

  // Page 1 at 72 dpi, as pdftoppm renders it.
  const TSortieOutil rendu =
      ExecuterOutil("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", chemin.string(),
                                 (Dossier.Chemin() / "page1").string()});
  ASSERT_EQ(0, rendu.Code) << rendu.Texte;
  TBitmap page;
  ASSERT_TRUE(page.LoadFromFile(U((Dossier.Chemin() / "page1.png").string())));
  EXPECT_EQ(595, page.Width());
  EXPECT_EQ(842, page.Height());
  // Comes after the size checks, so that a wrong format shows up as numbers and not just as a
  // different image.
  EXPECT_TRUE(ConformeAReference(page, DossierReferences() / "RapportTroisImprimables-page1.png"));
}

TEST_F(MoteurImpression, LesBlocsRemplissentLaZoneEnRangees) {
  CibleEssai();
  using T = TImprimableBlocs;
  auto* p = Nouveau<T>(Rapport.get(), std::vector<T::TDemande>{
      {[](TSize z) { return TSize{z.cx / 2, z.cy / 4}; }},
      // Left blank: the next block takes its place.
      {[](TSize z) { return TSize{z.cx / 2, z.cy / 4}; }, true},
      {[](TSize z) { return TSize{z.cx / 2, z.cy / 4}; }},
      // Wider than the rest of the row: a new row at the left edge.
      {[](TSize z) { return TSize{z.cx / 2 + 1, z.cy / 4}; }},
      // Higher than the rest of the page: a new page.
      {[](TSize z) { return TSize{z.cx, z.cy}; }},
      // Larger than a whole page: a page of its own, the zone exactly.
      {[](TSize z) { return TSize{z.cx + 10, z.cy + 10}; }},
  });
  Rapport->LancerApercu();
  EXPECT_EQ(3, Rapport->NombrePagesApercu());
  const TPoint o = p->Origine;
  const TSize z = p->Zone;
  ASSERT_GT(z.cx, 0);
  // The same integer divisions as in the requests, so that rounding cannot put the rectangles a
  // unit apart.
  const int l = z.cx / 2, h = z.cy / 4;
  // The second and third rectangles are the same: the blank block gave its place back. The fourth
  // starts one row lower, at o.Y + h, and the last is cut from z + 10 to the zone.
  const std::vector<std::pair<int, TRect>> attendues = {
      {1, Bounds(o.X, o.Y, l, h)},         {1, Bounds(o.X + l, o.Y, l, h)},   {1, Bounds(o.X + l, o.Y, l, h)},
      {1, Bounds(o.X, o.Y + h, l + 1, h)}, {2, Bounds(o.X, o.Y, z.cx, z.cy)}, {3, Bounds(o.X, o.Y, z.cx, z.cy)},
  };
  // Must hold before the loop, which indexes both lists with the same i.
  ASSERT_EQ(attendues.size(), p->Places.size());
  for (size_t i = 0; i < attendues.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(attendues[i].first, p->Places[i].Page);
    EXPECT_EQ(attendues[i].second, p->Places[i].Rect);
  }
}

TEST_F(MoteurImpression, UnImprimableQuiNeDessineRienNeLaissePasDePageVide) {
  CibleEssai();
  Imprimable(u"Premier");
  Imprimable(u"Muet")->Dessine = false;
  Imprimable(u"Dernier");
  Rapport->LancerApercu();
  EXPECT_EQ(2, Rapport->NombrePagesApercu());
  EXPECT_EQ(2, Cible->Documents->DocumentUnique().Pages().Count());
  // Preview pages are numbered from 1; 0 and numbers past the last page give null rather than an
  // error.
  EXPECT_NE(nullptr, Rapport->GetPageApercu(2));
  EXPECT_EQ(nullptr, Rapport->GetPageApercu(3));
  EXPECT_EQ(nullptr, Rapport->GetPageApercu(0));
  Rapport->LibererApercu();
  EXPECT_EQ(0, Rapport->NombrePagesApercu());
}

TEST_F(MoteurImpression, RienDessineDonneAucuneDonneeAImprimer) {
  CibleEssai();
  // Two ways to have no content: this printable has no block at all, the next is offered a block
  // and leaves it blank.
  Imprimable(u"Vide", 0);
  Imprimable(u"Muet")->Dessine = false;
  try {
    Rapport->LancerApercu();
    FAIL() << "no error";
  } catch (const EExceptionImpressionAucuneDonnee& e) {
    EXPECT_EQ(u"Aucune donnée à imprimer !", e.Message());
  }
  // The page opened for the blank block does not survive the failed run.
  EXPECT_EQ(0, Rapport->NombrePagesApercu());
  // The report stays usable; the printables without content leave no page.
  Imprimable(u"Enfin");
  // Both empty printables are still in the report, so the single page comes from the new one.
  Rapport->LancerApercu();
  EXPECT_EQ(1, Rapport->NombrePagesApercu());
}

TEST_F(MoteurImpression, UnChangementDOrientationCommenceUnePageDansLeNouveauSens) {
  CibleEssai();
  auto* source = Nouveau<TSourceImprimable>();
  Rapport->AjouterSourceImprimable(source);
  // The two portrait blocks share page 1, so the count of 2 shows that the landscape block alone
  // opened another page.
  for (const char16_t* texte : {u"Un", u"Deux"}) Imprimable(texte)->TiersDePage = true;
  auto* paysage = Imprimable(u"Paysage");
  paysage->TiersDePage = true;
  paysage->OrientationVoulue = poLandscape;
  Rapport->LancerApercu();
  ASSERT_EQ(2, Rapport->NombrePagesApercu());
  // A4 in hundredths of a millimetre, then the same sheet turned.
  EXPECT_EQ(21000, Rapport->GetPageApercu(1)->MMWidth());
  EXPECT_EQ(29700, Rapport->GetPageApercu(1)->MMHeight());
  EXPECT_EQ(29700, Rapport->GetPageApercu(2)->MMWidth());
  EXPECT_EQ(21000, Rapport->GetPageApercu(2)->MMHeight());
  // The turn was asked for by the printable; the source does not take it over.
  EXPECT_FALSE(source->Paysage);
  // This list is indexed from 0, so pages[1] is the page that GetPageApercu calls 2.
  const auto pages = Cible->Documents->DocumentUnique().Pages().Items();
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ(poLandscape, pages[1].Orientation);
  // The orientation of the options is given back after the generation.
  EXPECT_EQ(poPortrait, Rapport->Options()->Orientation);
}

TEST_F(MoteurImpression, SeulesLesSourcesRetenuesSImpriment) {
  CibleEssai();
  TSourceImprimable* sources[3];
  // The loop variable is a reference, so each new source is stored in the array as well as given
  // to the report.
  for (auto*& s : sources) Rapport->AjouterSourceImprimable(s = Nouveau<TSourceImprimable>());
  auto* p = Imprimable(u"Lettre");
  // Two of the three sources are kept, so a printable of one block draws twice.
  Rapport->FiltresSourcesImprimable() = {sources[0], sources[2]};
  Rapport->LancerApercu();
  EXPECT_EQ(2, Rapport->NombrePagesApercu());
  EXPECT_EQ(2, p->Dessins);
  Rapport->LibererApercu();

  // A source given up by its printable while it held a block: the next one,
  // on the same page, is printed all the same.
  Rapport->FiltresSourcesImprimable().clear();
  // The sources no longer force a page of their own, so the one given up leaves its block to the
  // next.
  for (auto* s : sources) s->NouvellePageAuDebut = false;
  p->Dessins = 0;
  // Three sources less the one given up make two drawings, and each block takes the whole height,
  // hence two pages.
  p->SourceAbandonnee = sources[1];
  Rapport->LancerApercu();
  EXPECT_EQ(2, p->Dessins);
  EXPECT_EQ(2, Rapport->NombrePagesApercu());
  Rapport->LibererApercu();
}

TEST_F(MoteurImpression, LeRectoVersoAjouteUnePageBlancheApresUneSourceImpaire) {
  struct TCas {
    int BlocsParSource, Sources;
    bool RectoVerso;
    int Pages;
  };
  // In duplex, three sources of one page take 2 x 3 = 6 pages, the last one being completed too.
  // Two pages per source are already even and give 4, and a source on its own gets no blank page.
  const TCas cas[] = {{1, 3, true, 6}, {2, 2, true, 4}, {1, 3, false, 3}, {1, 1, true, 1}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.BlocsParSource << " " << c.Sources << " " << c.RectoVerso);
    // A new report for each case, as the sources and printables of the previous one would
    // otherwise add to the count.
    Rapport = std::make_unique<TRapport>();
    Rapport->Options()->Orientation = poPortrait;
    Rapport->Options()->GestionRectoVerso = c.RectoVerso;
    // Called after the report is replaced, because the target is built on the current one.
    CibleEssai();
    for (int i = 0; i < c.Sources; ++i) Rapport->AjouterSourceImprimable(Nouveau<TSourceImprimable>());
    Imprimable(u"Lettre", c.BlocsParSource);
    Rapport->LancerApercu();
    EXPECT_EQ(c.Pages, Rapport->NombrePagesApercu());
    Rapport->LibererApercu();
  }
}

TEST_F(MoteurImpression, LancerApresUnApercuNeRegenerePasLesPages) {
  TCibleEssai& cible = CibleEssai();
  // Two blocks for each of the two sources make the 4 drawings and 4 pages expected below.
  auto* imprimable = Imprimable(u"Une fois", 2);
  Rapport->AjouterSourceImprimable(Nouveau<TSourceCopiable>());
  Rapport->AjouterSourceImprimable(Nouveau<TSourceImprimable>());
  Rapport->LancerApercu();
  EXPECT_EQ(4, imprimable->Dessins);
  EXPECT_EQ(4, Rapport->NombrePagesApercu());
  // A second block asked while one is lent is refused.
  EXPECT_EQ(u"Bloc verrouillé demandé pour impression", imprimable->ErreurSecondBloc);
  // Kept only to compare addresses: the source may be gone after the run, so the pointer must not
  // be followed.
  const TSourceImprimable* avant = Rapport->SourcesImprimable()[0].get();

  EXPECT_TRUE(Rapport->Lancer());
  // Still 4, where a second layout would have brought the count to 8.
  EXPECT_EQ(4, imprimable->Dessins) << "the pages of the preview were generated again";
  EXPECT_EQ(1, cible.Sorties);
  EXPECT_EQ(4, cible.PagesVues);
  // The run ends with the pages released and, as sources, the copies alone.
  EXPECT_EQ(0, Rapport->NombrePagesApercu());
  // Of the two sources only the first can be copied, so one remains, at another address.
  ASSERT_EQ(1u, Rapport->SourcesImprimable().size());
  EXPECT_NE(avant, Rapport->SourcesImprimable()[0].get());
  EXPECT_TRUE(Est<TSourceCopiable>(Rapport->SourcesImprimable()[0].get()));
}

TEST_F(MoteurImpression, UnRapportArchiveGardeUnPDFParDocument) {
  Rapport = std::make_unique<TRapportArchive>();
  Rapport->Options()->Orientation = poPortrait;
  // The archive is a PDF even though the report's own target makes images.
  CibleEssai();
  Imprimable(u"Lettre", 2);
  Imprimable(u"Annexe");
  ASSERT_TRUE(Rapport->Lancer());
  const auto& r = static_cast<TRapportArchive&>(*Rapport);
  // Both documents arrive in a single call, not one call each.
  EXPECT_EQ(1, r.Lots);
  ASSERT_EQ(2u, r.Archives.size());
  const char* pages[] = {"2", "1"};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(i == 0 ? u"Lettre" : u"Annexe", r.Archives[i].first);
    // Both rounds use the same file name, so each archive is examined before the next is written.
    const auto chemin = EcrireFichier(Dossier.Chemin(), "archive.pdf", r.Archives[i].second);
    const TSortieOutil info = ExecuterOutil("pdfinfo", {chemin.string()});
    EXPECT_EQ(pages[i], ValeurPdfInfo(info, "Pages")) << info.Texte;
    // Archives may be printed, not changed.
    EXPECT_EQ("yes (print:yes copy:no change:no addNotes:no algorithm:AES-256)", ValeurPdfInfo(info, "Encrypted"));
  }
}

TEST_F(MoteurImpression, LUtilisateurInterromptLaProductionDuPDF) {
  CiblePDF().OptionsPDF()->PDFModifiable = true;
  Imprimable(u"Long", 5);
  // Five pages are planned and the interruption comes after two, well before the end.
  TRef<IProgression> progression(Nouveau<TProgressionEssai>(2));
  Rapport->SetProgression(progression.Get());
  Rapport->LancerApercu();
  try {
    // The preview has completed with the same indicator; it is the writing of pages that advances
    // it and meets the interruption.
    Rapport->GenererStreamPDFDocument(&Cible->Documents->DocumentUnique(), false);
    FAIL() << "not interrupted";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(u"Interruption impression utilisateur", e.Message());
  }
  EXPECT_EQ(2, progression->GetPosition()) << "two pages written, then the interruption";
  // The interruption stops the PDF but leaves the preview pages in place, to be released here.
  Rapport->LibererApercu();
}

TEST_F(MoteurImpression, LaPlageDePagesResteDansLesPagesGenerees) {
  CibleEssai();
  Imprimable(u"Page", 3)->TiersDePage = false;
  Rapport->LancerApercu();
  ASSERT_EQ(3, Rapport->NombrePagesApercu());
  struct TCas {
    int Premiere, Derniere, PremiereAttendue, DerniereAttendue;
  };
  // With three pages, a last page of 99 comes down to 3 and a first page of -5 goes up to 0, while
  // 0 is kept as it is.
  for (const TCas& c : {TCas{2, 99, 2, 3}, TCas{-5, 2, 0, 2}, TCas{0, 0, 0, 0}}) {
    Rapport->SetRangePage(c.Premiere, c.Derniere);
    EXPECT_EQ(c.PremiereAttendue, Cible->Options->LimiteNumeroPremierePage());
    EXPECT_EQ(c.DerniereAttendue, Cible->Options->LimiteNumeroDernierePage());
  }
  // The PDF of the whole report keeps the pages of the range; one document
  // per resource keeps every page.
  struct TCasPDF {
    bool UnParRessource;
    const char* Pages;
  };
  for (const TCasPDF& c : {TCasPDF{false, "2"}, TCasPDF{true, "3"}}) {
    // The range is set with this option off in both cases, so that only the generation sees the
    // difference.
    Cible->Options->UnDocumentParRessource = false;
    Rapport->SetRangePage(2, 3);
    Cible->Options->UnDocumentParRessource = c.UnParRessource;
    // From the range 2 to 3, the first case keeps two pages and the second all three.
    const TBytes pdf = Rapport->GenererStreamPDFDocument(&Cible->Documents->DocumentUnique(), true);
    const auto chemin = EcrireFichier(Dossier.Chemin(), "plage.pdf", pdf);
    EXPECT_EQ(c.Pages, ValeurPdfInfo(ExecuterOutil("pdfinfo", {chemin.string()}), "Pages")) << c.UnParRessource;
  }
}

TEST_F(MoteurImpression, LeNombreDeDocumentsEstimeCompteLesCouplesSourceImprimable) {
  Imprimable(u"A");
  Imprimable(u"B");
  // Without a source each printable counts once. With three sources the estimate is 2 x 3 = 6, and
  // with two retained 2 x 2 = 4. Neither a target nor a preview is needed.
  EXPECT_EQ(2, Rapport->NombreDocumentEstime());
  TSourceImprimable* sources[3];
  for (auto*& s : sources) Rapport->AjouterSourceImprimable(s = Nouveau<TSourceImprimable>());
  EXPECT_EQ(6, Rapport->NombreDocumentEstime());
  Rapport->FiltresSourcesImprimable() = {sources[0], sources[2]};
  EXPECT_EQ(4, Rapport->NombreDocumentEstime());
}

TEST_F(MoteurImpression, LesOptionsEcritesSeRelisentParRang) {
  // Each printable gets a different change, so that options read back into the wrong one would
  // show.
  Imprimable(u"A")->Options->Police.TailleSouhaitee = 11;
  Imprimable(u"B")->Options->GestionRenvois = TypeGestionRenvoisImp::impRenvoisApresPage;
  Rapport->Options()->AvecPied = false;
  Rapport->Options()->SetZoomApercu(poLandscape, 150);
  TProprietes arbre;
  ASSERT_TRUE(Rapport->EcrireOptions(&arbre));
  // The same nodes again are refused by the tree: writing fails quietly.
  EXPECT_FALSE(Rapport->EcrireOptions(&arbre));

  TRapport relu;
  // The printables must be created again in the order they were written, since their options are
  // found by rank.
  Nouveau<TImprimableEssai>(&relu, u"A");
  Nouveau<TImprimableEssai>(&relu, u"B");
  ASSERT_TRUE(relu.LireOptions(&arbre));
  EXPECT_FALSE(relu.Options()->AvecPied);
  EXPECT_EQ(150, relu.Options()->GetZoomApercu(poLandscape));
  EXPECT_EQ(11, relu.GetImprimable(0)->Options->Police.TailleSouhaitee);
  // B kept its size of 8 when written, which shows that the 11 of A did not spill over.
  EXPECT_EQ(8, relu.GetImprimable(1)->Options->Police.TailleSouhaitee);
  EXPECT_EQ(TypeGestionRenvoisImp::impRenvoisApresPage, relu.GetImprimable(1)->Options->GestionRenvois);

  // A printable without its node raises the tree's error.
  Nouveau<TImprimableEssai>(&relu, u"C");
  // The third printable has no third node to read. Unlike the second write, which just returned
  // false, the failure reaches the caller.
  EXPECT_THROW(relu.LireOptions(&arbre), EExceptionPropriete);
}

TEST_F(MoteurImpression, UnPDFProtegeSOuvreAvecSonMotDePasseEtRienNEstPermis) {
  TOptionsCiblePDF& o = *CiblePDF().OptionsPDF();
  o.PDFProtegeParMdp = true;
  o.PDFMotDePasse = u"Motdepasse-1";
  o.PDFImprimable = false;
  Imprimable(u"Confidentiel");
  const std::string chemin = EcrireFichier(Dossier.Chemin(), "protege.pdf", PDF()).string();

  // Revision 6 with AESv3 is the AES-256 form of PDF encryption. The texts are looked for as the
  // tool prints them, so they depend on its wording.
  EXPECT_TRUE(ProtegeParMotDePasse(chemin, "Motdepasse-1",
                                   {"R = 6", "stream encryption method: AESv3", "print high resolution: not allowed",
                                    "modify anything: not allowed", "extract for any purpose: not allowed"}));

  // The options saved hold no password.
  TProprietes arbre;
  // Written by the target itself: the flag that asks for protection is kept, so after a reload the
  // password has to be given again.
  Cible->EcrireOptions(&arbre);
  EXPECT_TRUE(arbre.ProprieteExiste(u"PDFProtegeParMdp"));
  EXPECT_FALSE(arbre.ProprieteExiste(u"PDFMdP"));
}

TEST_F(MoteurImpression, LesPermissionsDuPDFSuiventSesOptions) {
  struct TCas {
    bool Modifiable, Imprimable, Autorise;
    const char* Chiffre;
    const char* Impression;  // nullptr: not encrypted
  };
  // Only the first row, with all three rights given, leaves the file unencrypted; taking one away
  // is enough to encrypt it.
  const TCas cas[] = {
      {true, true, true, "no", nullptr},
      {false, true, true, "yes", "print high resolution: allowed"},
      {false, false, true, "yes", "print high resolution: not allowed"},
      // Without the general permission, neither printable nor modifiable.
      {true, true, false, "yes", "print high resolution: not allowed"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Modifiable << c.Imprimable << c.Autorise);
    Rapport = std::make_unique<TRapport>();
    Rapport->Options()->Orientation = poPortrait;
    TOptionsCiblePDF& o = *CiblePDF().OptionsPDF();
    o.PDFModifiable = c.Modifiable;
    o.PDFImprimable = c.Imprimable;
    o.AutorisePDFImprimable = c.Autorise;
    Imprimable(u"Droits");
    const std::string chemin = EcrireFichier(Dossier.Chemin(), "droits.pdf", PDF()).string();
    const TSortieOutil info = ExecuterOutil("pdfinfo", {chemin});
    ASSERT_EQ(0, info.Code) << info.Texte;
    // The tool adds the permissions in brackets after "yes", so only the first characters, as many
    // as the expected word has, are compared.
    EXPECT_EQ(c.Chiffre, ValeurPdfInfo(info, "Encrypted").substr(0, std::string(c.Chiffre).size()));
    if (!c.Impression) continue;
    const TSortieOutil s = ExecuterOutil("qpdf", {"--show-encryption", chemin});
    EXPECT_NE(std::string::npos, s.Texte.find(c.Impression)) << s.Texte;
    // Holds for the last row too, although PDFModifiable is true there: the missing general
    // permission outweighs it.
    EXPECT_NE(std::string::npos, s.Texte.find("modify anything: not allowed")) << s.Texte;
  }
}

TEST_F(MoteurImpression, UnDocumentSansPageNEcritRien) {
  TCibleRapportGenerationPDF& cible = CiblePDF();
  // GenererDocument is called directly here, outside a run, so the export is prepared by hand
  // first.
  cible.PreparerExport();
  TDocument vide;
  TBytes flux;
  // A document without pages and a null one are treated alike: false is returned, no exception,
  // and the buffer stays empty.
  EXPECT_FALSE(cible.GenererDocument(&vide, flux, {}));
  EXPECT_FALSE(cible.GenererDocument(nullptr, flux, {}));
  EXPECT_TRUE(flux.empty());
  // A run, by contrast, does not pass over the lack of pages quietly: no preview was generated,
  // and it throws.
  EXPECT_THROW(cible.Lancer(), EExceptionImpression);
}

} // namespace
