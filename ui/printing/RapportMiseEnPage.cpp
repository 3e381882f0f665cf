// The finishing of a report's pages: header texts, footer lines, the
// printable's own footer and the repetition of a page on its sheet for
// cutting.
#include "ui/printing/Rapport.h"

#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/DessinImp.h"
#include "ui/printing/Document.h"
#include "ui/printing/FontSauvegarde.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/RepartiteurBloc.h"
#include "ui/printing/ReservationRectsNumeroPage.h"
#include "ui/printing/TraceDebug.h"

#include "platform/rtl/Format.h"

#include <ctime>

namespace Quorlin {

namespace {

// The local time as "dd/mm/yyyy hh:mm".
String DateHeureEntete() {
  const std::time_t maintenant = std::time(nullptr);
  std::tm t{};
  localtime_r(&maintenant, &t);
  return Format(u"%.2d/%.2d/%.4d %.2d:%.2d", {t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min});
}

} // namespace

String TRapport::TexteEnteteDroite() const {
  const TOptionsRapport& o = *FOptions;
  String page;
  if (o.AvecPage) {
    const TListeDocuments& documents = *FCibleCourante->Documents;
    const int32_t nombre = FCibleCourante->Options->UnDocumentParRessource
                               ? documents.NombrePagesDocumentCourant()
                               : documents.DocumentUnique().Pages().Count();
    page = TReservationRectsNumeroPage::StrPage() + Format(u" %d", {nombre});
  }
  String texte;
  for (const String& partie : {o.AvecDate ? DateHeureEntete() : String(), page, o.AvecBase ? o.NomBase : String()}) {
    if (partie.empty()) continue;
    if (!texte.empty()) texte += u" - ";
    texte += partie;
  }
  return texte;
}

void TRapport::TerminerPage() {
  FCibleCourante->PageTerminee(NumeroDernierePage());
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  TCanvas* canvas = CanevasCourant();
  if (!canvas) return;
  {
    // The buffer canvas goes with the repetition: its font is put back first.
    TFontSauvegarde sauvegarde(canvas->Font());
    if (FOptions->EnTetePagePresente()) DessinerEntete(*canvas);
    DessinerPied(*canvas);
  }
  RepeterPagePourMassicotage();
}

void TRapport::DessinerEntete(TCanvas& ACanvas) {
  const TOptionsRapport& o = *FOptions;
  if (!o.PoliceEntete.Nom.empty()) ACanvas.Font()->SetName(o.PoliceEntete.Nom);
  const int32_t hauteur = o.PoliceEntete.TailleSouhaiteeEnPixels();
  if (hauteur > 0) ACanvas.Font()->SetHeight(hauteur);
  const String droite = TexteEnteteDroite();
  const String gauche = o.AvecNomEtab ? o.EnteteGauche : String();
  const TRect zone{FOriginePage.X, FOriginePage.Y - hauteur, FOriginePage.X + FTaillePage.cx, FOriginePage.Y};
  if (o.DebugTrace) TTraceDebug::TraceZone(ACanvas, zone, clBlue, u"debug entete");
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(ACanvas, zone, droite, gauche, o.PoliceEntete.TailleMinEnPixels(),
                                                taAlignTop);
}

void TRapport::DessinerPied(TCanvas& ACanvas) {
  const TOptionsRapport& o = *FOptions;
  int32_t y = FOriginePage.Y + FTaillePage.cy + FHauteurReelPiedPage;
  TDessinImp::FixerPolice(*ACanvas.Font(), o.PolicePied.Nom, std::max<int32_t>(1, o.PolicePied.TailleMin));
  ACanvas.Font()->SetColor(clBlack);
  ACanvas.Font()->SetStyle({});
  const bool avecPied = !FImprimableCourant || FImprimableCourant->AvecPiedDePage();
  const int32_t n = int32_t(o.Pied.size());
  const int32_t h = o.PolicePied.TailleSouhaiteeEnPixels();
  const bool lignes = avecPied && o.AvecPied && n > 0;
  if (lignes) {
    for (int32_t i = 0; i < n; ++i) {
      const TRect bande{FOriginePage.X, y - (n - i) * h, FOriginePage.X + FTaillePage.cx, y - (n - i - 1) * h};
      TDessinImp::EcrireTexte(ACanvas, bande, o.Pied[size_t(i)], taLeftJustify, taVerticalCenter, true, u".");
    }
  }
  if (FHauteurPiedDePagePersonnalise > 0) {
    if (lignes) y -= n * h;
    if (FImprimableCourant)
      FImprimableCourant->DessinerPiedPersonnalise(
          &ACanvas, {FOriginePage.X, y - FHauteurPiedDePagePersonnalise, FOriginePage.X + FTaillePage.cx, y});
  }
}

void TRapport::RepeterPagePourMassicotage() {
  if (FMetafileTampon) {
    FTaillePage = FCibleCourante->GetTaillePageComplete();
    const TSize grille = FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage, FOptions->Orientation);
    const TSize tuile{FTaillePage.cx / std::max(1, grille.cx), FTaillePage.cy / std::max(1, grille.cy)};
    FOriginePage = {0, 0};
    ReinitialiserPositionsLibres();
    // Freeing its canvas closes the buffer page.
    FCanvasTampon.reset();
    std::unique_ptr<TMetafile> tampon = std::move(FMetafileTampon);
    TCanvas* page = CanevasCourant();
    if (page && tuile.cx > 0 && tuile.cy > 0) {
      // Drawn at its own size from each tile's top left.
      const int32_t largeur = tampon->Width() > 0 ? tampon->Width() : FTaillePage.cx;
      const int32_t hauteur = tampon->Height() > 0 ? tampon->Height() : FTaillePage.cy;
      for (int32_t y = 0; y + tuile.cy <= FTaillePage.cy; y += tuile.cy)
        for (int32_t x = 0; x + tuile.cx <= FTaillePage.cx; x += tuile.cx)
          DessinerMetafile(*page, {x, y, x + largeur, y + hauteur}, *tampon);
    }
  }
  TCanvas* canvas = CanevasCourant();
  if (FOptions->DebugRectCanvas && canvas) {
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(5);
    canvas->Brush()->SetStyle(bsClear);
    const TRect r = canvas->ClipRect();
    canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
}

} // namespace Quorlin
