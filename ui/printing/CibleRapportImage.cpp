/*
 * Sizes and records report pages as metafiles, and gathers the recorded pages of a document into
 * PDF bytes. The image target takes the sheet from its rendering options and the orientation from
 * the report, and measures against either the report's printer or a fixed reference device.
 * GenererDocument drives the PDF side: it prepares the export object if there is none, begins a
 * document, adds the pages kept by the options and ends it. The export object holds the protection
 * settings between those steps, so BeginDoc must come before EndDoc.
 */
#include "ui/printing/CibleRapportImage.h"

#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/Document.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"

#include <algorithm>
#include <utility>

namespace Quorlin {

QL_RESSOURCE(CibleRapportImage, RS_PDFNeGerePasLancer, u"TCibleRapportGenerationPDF ne gère pas Lancer")
QL_RESSOURCE(CibleRapportImage, RS_Producteur, u"Quorlin")

// ---------------------------------------------------------------------------
// TCibleRapportImage

TCibleRapportImage::TCibleRapportImage(TRapport* ARapport)
    : TCibleRapport(ARapport), AvecImprimanteDeReference(ARapport && ARapport->PrinterHandle() != nullptr) {}

TCibleRapportImage::~TCibleRapportImage() = default;

TOptionsCibleImage* TCibleRapportImage::OptionsImage() const { return static_cast<TOptionsCibleImage*>(Options.get()); }

std::unique_ptr<TOptionsCible> TCibleRapportImage::CreerOptions() { return std::make_unique<TOptionsCibleImage>(); }

void TCibleRapportImage::GetTaillePage(TSize& ATaille) {
  ATaille = GetTaillePageComplete();
  Rapport->SetTaillePage(ATaille);
}

// Scales the document size from screen pixels to the reference device: 960 pixels at 96 per inch
// become 6000 at 600. A custom format keeps its sides as given, whatever the orientation.
TSize TCibleRapportImage::GetTaillePageComplete() {
  const TRenduImage& rendu = OptionsImage()->RenduImage();
  TSize t = rendu.TailleDocumentPixel();
  if (rendu.FormatDocument != TypeFormatDocument::impPersonnalise && Rapport->Options()->Orientation == poLandscape)
    std::swap(t.cx, t.cy);
  const TSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  const TSize resolution = Resolution();
  return {MulDiv(t.cx, resolution.cx, ecran.cx), MulDiv(t.cy, resolution.cy, ecran.cy)};
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImage::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(TypeGenreHandleConvertisseur::ghcImprimante, Rapport->PrinterHandle());
}

// Must choose the same device as Resolution, or pages would be laid out at one resolution and
// recorded at another. The fallback points into this target, which keeps ownership of it.
HDC TCibleRapportImage::Reference() {
  HDC imprimante = AvecImprimanteDeReference ? Rapport->PrinterHandle() : nullptr;
  return imprimante ? imprimante : &FReferenceFixe;
}

void TCibleRapportImage::CreerPage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) {
  const TRenduImage& rendu = OptionsImage()->RenduImage();
  const TSize mm = rendu.TailleDocumentMM();
  AMetafile = std::make_unique<TMetafile>();
  if (rendu.FormatDocument == TypeFormatDocument::impPersonnalise) {
    AMetafile->SetMMWidth(mm.cx * 10);
    AMetafile->SetMMHeight(mm.cy * 10);
  } else {
    // Sorting the sides lets the orientation alone decide: 210 x 297 and 297 x 210 both give 2100
    // x 2970 in portrait. GenererDocument divides by the same 10 to get the sheet back.
    const int32_t grand = std::max(mm.cx, mm.cy), petit = std::min(mm.cx, mm.cy);
    const bool paysage = Rapport->Options()->Orientation == poLandscape;
    AMetafile->SetMMWidth((paysage ? grand : petit) * 10);
    AMetafile->SetMMHeight((paysage ? petit : grand) * 10);
  }
  // Without a printer, pages are recorded against a device of 600 pixels
  // per inch, the resolution the layout is computed at.
  ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile, Reference());
}

void TCibleRapportImage::ActualiserParametres(bool& AFormatChange) {
  AFormatChange = false;
  DebutGeneration();
}

void TCibleRapportImage::DebutGeneration() { Rapport->SetTaillePapier(OptionsImage()->RenduImage().TailleDocumentMM()); }

void TCibleRapportImage::ChangerOrientation(TPrinterOrientation AOrientation) {
  // Starts from the options' size, not the report's current one, so repeated landscape calls do
  // not swap the sides back.
  TSize t = OptionsImage()->RenduImage().TailleDocumentMM();
  if (AOrientation == poLandscape) std::swap(t.cx, t.cy);
  Rapport->SetTaillePapier(t);
}

TSize TCibleRapportImage::Resolution() {
  HDC imprimante = AvecImprimanteDeReference ? Rapport->PrinterHandle() : nullptr;
  return imprimante ? TConvertisseurUnitesImp::GetResolution(imprimante) : FReferenceFixe.Resolution();
}

// ---------------------------------------------------------------------------
// TPDFQuorlin

TPDFQuorlin::TPDFQuorlin() {
  FEcrivain.SetAuteur(Res(RS_Producteur));
  FEcrivain.SetProducteur(Res(RS_Producteur));
}

void TPDFQuorlin::ChoisirSortieFichier(bool AAvecFichier) {
  AvecFichier = AAvecFichier;
  if (!AAvecFichier) Filename.clear();
}

void TPDFQuorlin::BeginDoc() {
  // Rebuilt for each document, so no setting of the preceding one carries over. Imprimable and
  // UserPassword count only when Modifiable is false; the result reaches the writer in EndDoc.
  FProtection = {};
  if (!Modifiable) {
    FProtection.Chiffrer = true;
    FProtection.Impression = Imprimable;
    FProtection.MotDePasseUtilisateur = UserPassword;
  }
  FProtection.Accessibilite = true;
  FEcrivain.Commencer();
}

TBytes TPDFQuorlin::EndDoc() {
  TBytes octets = FEcrivain.Terminer(FProtection);
  // The password lives for one document only.
  FProtection = {};
  return octets;
}

// ---------------------------------------------------------------------------
// TCibleRapportGenerationPDF

TCibleRapportGenerationPDF::TCibleRapportGenerationPDF(TRapport* ARapport) : TCibleRapportImage(ARapport) {}

TCibleRapportGenerationPDF::~TCibleRapportGenerationPDF() = default;

std::unique_ptr<TOptionsCible> TCibleRapportGenerationPDF::CreerOptions() { return std::make_unique<TOptionsCiblePDF>(); }

TOptionsCiblePDF* TCibleRapportGenerationPDF::OptionsPDF() const { return static_cast<TOptionsCiblePDF*>(Options.get()); }

bool TCibleRapportGenerationPDF::Lancer() { throw EExceptionImpression(Res(RS_PDFNeGerePasLancer)); }

// GenererDocument calls this only while ExportPDF is null, so option changes made afterwards take
// effect only once LibererExport has dropped the object.
void TCibleRapportGenerationPDF::PreparerExport() {
  ExportPDF = std::make_unique<TPDFQuorlin>();
  ExportPDF->ChoisirSortieFichier(false);
  const TOptionsCiblePDF& o = *OptionsPDF();
  ExportPDF->Imprimable = o.PDFImprimable && o.AutorisePDFImprimable;
  ExportPDF->Modifiable = o.PDFModifiable && o.AutorisePDFImprimable;
  if (!ExportPDF->Modifiable) ExportPDF->UserPassword = o.PDFProtegeParMdp ? o.PDFMotDePasse : String();
}

bool TCibleRapportGenerationPDF::GenererDocument(TDocument* ADocument, TBytes& AFlux, TypeOptionsGenerationPDF) {
  // AFlux is left untouched on this path.
  if (!ADocument || ADocument->Pages().IsEmpty()) return false;
  if (!ExportPDF) PreparerExport();
  if (!ExportPDF->Filename.empty()) ExportPDF->Filename += u".pdf";
  bool termine = false;
  try {
    AvantGeneration();
    ExportPDF->BeginDoc();
    try {
      const TOptionsCible& o = *Options;
      for (const TPage& page : ADocument->Pages()) {
        // The page limits apply only when UnDocumentParRessource is off, and a last page of 0
        // means no upper limit: limits 2 and 0 keep page 2 onwards, 2 and 4 keep pages 2 to 4.
        if (!o.UnDocumentParRessource &&
            (page.NumeroPage < o.LimiteNumeroPremierePage() ||
             (o.LimiteNumeroDernierePage() > 0 && page.NumeroPage > o.LimiteNumeroDernierePage())))
          continue;
        // Set before the page is requested, because CreerPage and GetTaillePageComplete read the
        // orientation from the report's options.
        Rapport->Options()->Orientation = page.Orientation;
        const TMetafile* m = Rapport->GetPageApercu(page.NumeroPage);
        // A page without a recording is skipped and does not advance the progress.
        if (!m) continue;
        // The sheet as the page was recorded: tenths of a millimetre.
        ExportPDF->AjouterPage(*m, {m->MMWidth() / 10, m->MMHeight() / 10});
        Rapport->Progresser(1);
      }
    } catch (...) {
      // The document is ended even on failure, which also clears the protection. AFlux then holds
      // what was written so far, so callers must go by the return value or the exception, not by
      // AFlux being filled.
      AFlux = ExportPDF->EndDoc();
      throw;
    }
    AFlux = ExportPDF->EndDoc();
    termine = true;
  } catch (const Exception& e) {
    // Errors from AvantGeneration and BeginDoc arrive here too. A descendant that returns true
    // absorbs the error and the result is false; the default handler lets it through.
    if (!GererErreur(e)) throw;
  }
  return termine;
}

} // namespace Quorlin
