/*
 * Takes a report from page generation to sheets on a printer. DebutGeneration saves the printer's
 * settings and applies the options, CreerPage supplies a metafile and canvas sized for a page,
 * then Lancer works out the page range and hands documents to ImprimerDocument, which opens one
 * print job per call. LibererPages undoes DebutGeneration; the two share FSauvegarde, which is
 * empty when there is nothing to restore. The report holds the printer handle that page creation
 * and unit conversion use, and ChangerOrientation refreshes it.
 */
#include "ui/printing/CibleRapportImprimante.h"

#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/Document.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"

#include "application/MessageSimple.h"
#include "platform/impression/Metafile.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

TCibleRapportImprimante::TCibleRapportImprimante(TRapport* ARapport) : TCibleRapport(ARapport) {}

TCibleRapportImprimante::~TCibleRapportImprimante() = default;

void TCibleRapportImprimante::AfterConstruction() {
  // The base call has to come first: OptionsImprimante throws when Options is null or of another
  // class.
  TCibleRapport::AfterConstruction();
  FSauvegarde = {};
  OptionsImprimante()->CalculerMargesNonImprimable();
}

TImprimante& TCibleRapportImprimante::Printer() { return Imprimante ? *Imprimante : TImprimante::Printer(); }

TOptionsCibleImprimante* TCibleRapportImprimante::OptionsImprimante() const {
  auto* o = dynamic_cast<TOptionsCibleImprimante*>(Options.get());
  if (!o) throw EInvalidCast(u"TOptionsCibleImprimante");
  return o;
}

std::unique_ptr<TOptionsCible> TCibleRapportImprimante::CreerOptions() {
  return std::make_unique<TOptionsCibleImprimante>();
}

TSize TCibleRapportImprimante::GetTaillePageComplete() {
  try {
    return Printer().TaillePage();
  } catch (const EPrinter&) {
    // A printer error gives a 0 x 0 page instead of an exception, so callers must accept a zero
    // size.
    return {};
  }
}

// Also stores the complete page size in the report, even when no printer exists; in that case
// ATaille is left as the caller set it.
void TCibleRapportImprimante::GetTaillePage(TSize& ATaille) {
  Rapport->SetTaillePage(GetTaillePageComplete());
  const TOptionsCibleImprimante& o = *OptionsImprimante();
  TImprimante& p = Printer();
  if (!p.Existe()) return;
  if (o.FormatPapier != CodePapierPersonnalise) {
    ATaille = p.TaillePhysique();
    return;
  }
  // A custom paper has its size in the settings, in tenths of a millimetre and unrotated, hence
  // the swap in landscape: 1000 x 2000 becomes 2000 wide and 1000 high before the conversion to
  // pixels.
  const TParametresImprimante parametres = p.Parametres();
  TConvertisseurUnitesImp c(TypeGenreHandleConvertisseur::ghcImprimante, p.Handle());
  int32_t l = parametres.LargeurPapier, h = parametres.LongueurPapier;
  if (Rapport->Options()->Orientation == poLandscape) std::swap(l, h);
  ATaille = {c.Convert10eMillimetresEnPixelsX(l), c.Convert10eMillimetresEnPixelsY(h)};
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImprimante::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(TypeGenreHandleConvertisseur::ghcImprimante, Rapport->PrinterHandle());
}

void TCibleRapportImprimante::CreerPage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) {
  const TSize t = GetTaillePageComplete();
  AMetafile = std::make_unique<TMetafile>();
  AMetafile->SetWidth(t.cx);
  AMetafile->SetHeight(t.cy);
  HDC reference = Rapport->PrinterHandle();
  // With a null handle the metafile keeps its pixel size but gets no physical size, since there is
  // no resolution to derive it from.
  if (reference) {
    const TSize r = reference->Resolution();
    AMetafile->SetMMWidth(MulDiv(t.cx, 25400, r.cx));
    AMetafile->SetMMHeight(MulDiv(t.cy, 25400, r.cy));
  }
  ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile, reference);
}

void TCibleRapportImprimante::FormatPapierDisponible() {
  TOptionsCibleImprimante& o = *OptionsImprimante();
  std::vector<TFormatPapierImprimante> formats = Printer().Formats();
  // With nothing offered, the previous list and the chosen paper stay as they are; this also keeps
  // front() below off an empty vector.
  if (formats.empty()) return;
  std::stable_sort(formats.begin(), formats.end(),
                   [](const auto& A, const auto& B) { return CompareText(A.Nom, B.Nom) < 0; });
  // Both lists are emptied and refilled together, after the sort, so that one index names the same
  // paper in each.
  o.FormatPapierDisponible().clear();
  FCodesPapier.clear();
  for (const auto& f : formats) {
    o.FormatPapierDisponible().push_back(f.Nom);
    FCodesPapier.push_back(f.Code);
  }
  // A paper the printer does not offer: A4 when it does, else its first.
  if (std::find(FCodesPapier.begin(), FCodesPapier.end(), o.FormatPapier) != FCodesPapier.end()) return;
  o.FormatPapier = std::find(FCodesPapier.begin(), FCodesPapier.end(), CodePapierA4) != FCodesPapier.end()
                       ? CodePapierA4
                       : FCodesPapier.front();
}

void TCibleRapportImprimante::ActualiserParametres(bool& AFormatChange) {
  TOptionsCibleImprimante& o = *OptionsImprimante();
  TImprimante& p = Printer();
  if (p.Existe()) {
    const TParametresImprimante parametres = p.Parametres();
    o.NbCopies = parametres.Copies;
    o.Qualite = parametres.Qualite;
    o.CopiesTriees = parametres.CopiesTriees;
    // Compared before the next line overwrites the option, otherwise the two would always be
    // equal. Without a printer AFormatChange keeps the caller's value.
    AFormatChange = parametres.FormatPapier != o.FormatPapier;
    o.FormatPapier = parametres.FormatPapier;
  }
  // Runs after the paper has been read, so that the fallback judges the printer's current paper
  // and not the option's former one.
  FormatPapierDisponible();
  // The converter is current only for the size conversion below; release() gives up the
  // unique_ptr's hold on it, and the last line of the method resets the current converter to null.
  DefinirConvertisseurCourant(CreerConvertisseur().release());
  if (p.Existe()) {
    const TSize physique = p.TaillePhysique();
    const TConvertisseurUnitesImp& c = *ConvertisseurCourant();
    Rapport->SetTaillePapier({int32_t(std::lround(c.PixelsEnMillimetresX(physique.cx))),
                              int32_t(std::lround(c.PixelsEnMillimetresY(physique.cy)))});
  }
  DefinirConvertisseurCourant(nullptr);
}

void TCibleRapportImprimante::DebutGeneration() {
  TImprimante& p = Printer();
  const TOptionsCibleImprimante& o = *OptionsImprimante();
  if (p.Existe()) {
    // The copy is taken before any change. LibererPages must run before a second call, or the
    // settings changed here would be saved as the printer's own.
    FSauvegarde = p.Parametres();
    FSauvegardeOrientation = p.Orientation();
    TParametresImprimante parametres = FSauvegarde;
    // Zero copies, quality or paper means "keep the printer's value"; collation and black and
    // white have no such value and are always written. With 0 copies in the options and 2 on the
    // printer, 2 are printed.
    if (o.NbCopies > 0) parametres.Copies = o.NbCopies;
    if (o.Qualite != 0) parametres.Qualite = o.Qualite;
    parametres.CopiesTriees = o.CopiesTriees;
    parametres.NoirEtBlanc = o.NoirEtBlanc;
    if (o.FormatPapier != 0) parametres.FormatPapier = o.FormatPapier;
    p.SetParametres(parametres);
  }
  try {
    p.SetOrientation(Rapport->Options()->Orientation);
  } catch (const EPrinter&) {
  }
  // Needed even after SetOrientation above: it also refreshes the report's printer handle, paper
  // size and margins.
  ChangerOrientation(Rapport->Options()->Orientation);
}

void TCibleRapportImprimante::LibererPages() {
  // An empty save means DebutGeneration stored nothing or the settings were already restored,
  // which makes repeated calls harmless.
  if (FSauvegarde.EstVide()) return;
  TImprimante& p = Printer();
  // Another printer chosen meanwhile keeps its own settings.
  const bool memeImprimante = p.Existe() && p.Nom() == FSauvegarde.NomPeripherique;
  if (memeImprimante) p.SetParametres(FSauvegarde);
  // Cleared even when another printer is now current, so the old settings cannot be applied to it
  // later.
  FSauvegarde = {};
  if (!memeImprimante) return;
  try {
    p.SetOrientation(FSauvegardeOrientation);
  } catch (const EPrinter&) {
  }
}

void TCibleRapportImprimante::ChangerOrientation(TPrinterOrientation AOrientation) {
  TImprimante& p = Printer();
  const bool existe = p.Existe();
  if (existe) {
    try {
      // The orientation is set before the handle is read, so the report gets the handle as it
      // stands after the change. On a printer error the report is left with a null handle.
      if (p.Orientation() != AOrientation) p.SetOrientation(AOrientation);
      Rapport->SetPrinterHandle(p.Handle());
    } catch (const EPrinter&) {
      Rapport->SetPrinterHandle(nullptr);
    }
  }
  TSize papier{2100, 2970};
  if (existe) {
    TConvertisseurUnitesImp c(TypeGenreHandleConvertisseur::ghcImprimante, p.Handle());
    TSize t;
    GetTaillePage(t);
    papier = {int32_t(c.PixelsEnMillimetresX(t.cx)), int32_t(c.PixelsEnMillimetresY(t.cy))};
  }
  Rapport->SetTaillePapier(papier);
  OptionsImprimante()->CalculerMargesNonImprimable();
}

bool TCibleRapportImprimante::GetNoirEtBlanc() { return OptionsImprimante()->NoirEtBlanc; }

bool TCibleRapportImprimante::GetLisibiliteNoirEtBlanc() { return OptionsImprimante()->LisibiliteNoirEtBlanc; }

bool TCibleRapportImprimante::DocumentAImprimer(TDocument*) { return true; }

// Reads the settings, changes one field and writes them all back, so the others survive. Between
// DebutGeneration and LibererPages the change is temporary, because the saved settings overwrite
// it.
void TCibleRapportImprimante::AppliquerCopiesTriees(bool ACopiesTriees) {
  TImprimante& p = Printer();
  if (!p.Existe()) return;
  TParametresImprimante parametres = p.Parametres();
  parametres.CopiesTriees = ACopiesTriees;
  p.SetParametres(parametres);
}

bool TCibleRapportImprimante::ImprimerDocument(TDocument* ADocument, int32_t APremierePage, int32_t ADernierePage) {
  if (ADocument->Pages().IsEmpty()) return false;
  TImprimante& p = Printer();
  try {
    p.BeginDoc();
    bool premiere = true;
    for (const TPage& page : ADocument->Pages()) {
      // Both bounds are inclusive: with 3 and 5, pages 3, 4 and 5 are printed.
      if (page.NumeroPage < APremierePage || page.NumeroPage > ADernierePage) continue;
      const TMetafile* m = Rapport->GetPageApercu(page.NumeroPage);
      if (!m) continue;
      // A new sheet between two printed pages, never after the last.
      if (!premiere) p.NewPage();
      // Set only once a page is really going out, so skipped or missing pages at the start do not
      // cause a blank sheet.
      premiere = false;
      const TPrinterOrientation orientationImprimante = p.Orientation();
      // A page is turned only when it differs from the sheet: a portrait page on a landscape
      // printer gets 90, a landscape page on a portrait printer gets -90.
      const int32_t rotation =
          page.Orientation == orientationImprimante ? 0 : (orientationImprimante == poLandscape ? 90 : -90);
      Rapport->TitreInfoProgression(Res(RS_Impression) + u" " + Res(RS_EnCours));
      p.DessinerPage(*m, rotation);
      Rapport->Progresser(1);
    }
    p.EndDoc();
    return true;
  } catch (const EPrinter& e) {
    // BeginDoc itself may have failed, so the job is aborted only if one is open.
    if (p.Printing()) p.Abort();
    // This one message is turned into an interruption, after the report's pages are released;
    // other printer errors go on unchanged.
    if (e.Message() == Res(RS_ImprimanteNImprimePas)) {
      Rapport->LibererPages();
      throw EExceptionImpressionInterruption(e.Message());
    }
    throw;
  } catch (...) {
    if (p.Printing()) p.Abort();
    throw;
  }
}

bool TCibleRapportImprimante::Lancer() {
  TImprimante& p = Printer();
  if (p.Printing()) p.Abort();
  if (Rapport->NumeroDernierePage() == 0) {
    Rapport->TitreInfoProgression(Res(RS_GenerationEnCours));
    Rapport->GenererPages();
  }
  Rapport->ValiderGenerationPage();
  // The generation turned the printer with its pages; the sheets follow the
  // report's orientation again, the other pages are turned onto them.
  try {
    p.SetOrientation(Rapport->Options()->Orientation);
  } catch (const EPrinter&) {
  }
  const TOptionsCible& o = *Options;
  int32_t premiere, derniere;
  // One job per document ignores the page limits of the options and covers every page number.
  if (o.UnDocumentParRessource) {
    premiere = 1;
    derniere = Documents->NombrePagesTotal();
  } else {
    // The limits can only narrow the range, and 0 as the last page means no limit. For pages 1 to
    // 10 with limits 3 and 5, this gives 3 to 5, so nombre is 3.
    premiere = std::max(Documents->NumeroPremierePage(), o.LimiteNumeroPremierePage());
    derniere = Documents->NumeroDernierePage();
    if (o.LimiteNumeroDernierePage() > 0 && o.LimiteNumeroDernierePage() < derniere)
      derniere = o.LimiteNumeroDernierePage();
  }
  if (premiere < 1 || derniere < 1 || derniere < premiere) return false;
  const int32_t nombre = derniere - premiere + 1;
  // The alert limit itself passes without a question: with a limit of 10, 10 pages print at once
  // and 11 ask first. Any answer but yes throws, before a job is opened.
  if (o.DeclencherAlerteCible && o.LimiteAlerteCible > 0 && nombre > o.LimiteAlerteCible &&
      PoserQuestionOuiNon(Format(Res(RS_ConfirmationNombrePages), {nombre}), Res(RS_Attention)) != KReponseOui)
    throw EExceptionImpressionInterruption(Res(RS_InterruptionUtilisateur));
  Rapport->InitProgression(nombre);
  const String job = Rapport->Options()->NomDuJob;
  p.Titre = job;
  if (!o.UnDocumentParRessource) return ImprimerDocument(&Documents->DocumentUnique(), premiere, derniere);
  bool imprime = false;
  for (int32_t i = 0; i < Documents->Count(); ++i) {
    TDocument* d = Documents->Items(i);
    // The title is set before ImprimerDocument opens the job. A blank job name leaves the
    // document's name alone; otherwise "Job" and "Doc" give "Job_Doc".
    p.Titre = Trim(job).empty() ? d->NomEnAscii() : job + u"_" + d->NomEnAscii();
    // The test comes first, so a document that a descendant skips opens no job.
    if (DocumentAImprimer(d) && ImprimerDocument(d, premiere, derniere)) imprime = true;
  }
  return imprime;
}

} // namespace Quorlin
