#include "ui/printing/FicheApercuImp.h"

#include "ui/printing/CibleRapportMailEva.h"
#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/Document.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"

#include "application/MessageSimple.h"
#include "platform/impression/Metafile.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TFicheApercuImp

TFicheApercuImp::TFicheApercuImp(TComponent* AOwner) : TQLSkinForm(AOwner) {
  SetMaximiser(true);
  FLibelleImprimer = Res(RS_Imprimer);
}

TFicheApercuImp::~TFicheApercuImp() = default;

void TFicheApercuImp::SetRapport(TRapport* ARapport) {
  if (ARapport && ARapport->NumeroDernierePage() > 0) {
    FRapport = ARapport;
    FDernierePageAImprimer = ARapport->NumeroDernierePage();
  } else {
    FRapport = nullptr;
  }
}

void TFicheApercuImp::SetTypeCible(TypeCibleRapport ATypeCible) {
  FTypeCible = ATypeCible;
  using T = TypeCibleRapport;
  switch (ATypeCible) {
    case T::impCibleImprimante:
    case T::impCibleMail: SetCaption(Res(RS_ApercuAvantImpression)); break;
    case T::impCiblePDF:
    case T::impCiblePublication:
    case T::impCibleMaileva: SetCaption(Res(RS_ApercuAvantGeneration)); break;
    default: break;
  }
  switch (ATypeCible) {
    case T::impCibleMail: FLibelleImprimer = Res(RS_ImprimerMailer); break;
    case T::impCiblePDF:
    case T::impCiblePublication: FLibelleImprimer = Res(RS_Generer); break;
    case T::impCibleMaileva: FLibelleImprimer = Res(RS_Envoyer); break;
    default: FLibelleImprimer = Res(RS_Imprimer); break;
  }
}

bool TFicheApercuImp::Afficher() {
  if (!FRapport) {
    AfficherMessageErreur(Res(RS_ErreurApercu), Res(RS_ApercuImpossible));
    return false;
  }
  FAffiche = true;
  return ShowModal() == mrOk;
}

void TFicheApercuImp::AvantAffichage() {
  TQLSkinForm::AvantAffichage();
  if (!FRapport) return;
  FZoom = std::clamp<TypeZoom>(FRapport->Options()->GetZoomApercu(FRapport->Options()->Orientation), ZoomApercuMin,
                               ZoomApercuMax);
  AfficherPage(1, true);
}

void TFicheApercuImp::AfficherPage(int32_t APage, bool) {
  if (!FRapport || APage < 1 || APage > FRapport->NumeroDernierePage() || !FRapport->GetPageApercu(APage)) return;
  FPageCourante = APage;
}

TypeZoom TFicheApercuImp::ZoomPourZone(TSize AZone, TSize AMarges, TSize AMetafileMM, bool AHauteur) {
  if (AMetafileMM.cx <= 0 || AMetafileMM.cy <= 0) return ZoomApercuMin;
  const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
  const double hauteur = c.PixelsEcranYEnMillimetres(AZone.cy - 2 * AMarges.cy - 1);
  const double largeur = c.PixelsEcranXEnMillimetres(AZone.cx - 2 * AMarges.cx - 1);
  double rapport = largeur * 100 / AMetafileMM.cx;
  if (AHauteur) rapport = std::min(rapport, hauteur * 100 / AMetafileMM.cy);
  const double z = std::floor(100 * rapport);
  if (z < 21) return ZoomApercuMin;
  if (z - 1 > ZoomApercuMax) return ZoomApercuMax;
  return TypeZoom(z - 1);
}

namespace {

TSize TailleMetafileMM(TRapport* ARapport, int32_t APage) {
  const TMetafile* m = ARapport ? ARapport->GetPageApercu(APage) : nullptr;
  return m ? TSize{m->MMWidth(), m->MMHeight()} : TSize{};
}

} // namespace

TypeZoom TFicheApercuImp::ZoomAjuste() {
  return ZoomPourZone({ClientWidth(), ClientHeight()}, {}, TailleMetafileMM(FRapport, FPageCourante), true);
}

TypeZoom TFicheApercuImp::ZoomLargeur() {
  return ZoomPourZone({ClientWidth(), ClientHeight()}, {}, TailleMetafileMM(FRapport, FPageCourante), false);
}

bool TFicheApercuImp::CadreAdresseSurPage(TRapport* ARapport, int32_t APage) {
  TCibleRapport* cible = ARapport ? ARapport->CibleRapport() : nullptr;
  if (!cible || !cible->GetAvecMargesMaileva() || !cible->Documents) return false;
  auto* postale = dynamic_cast<TCibleRapportMailEva*>(cible);
  const TListeDocuments& documents = *cible->Documents;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument* d = documents.Items(i);
    if (d->Pages().IsEmpty()) continue;
    if (d->Pages()[0].NumeroPage == APage) {
      // Sheets, not pages, count against the envelope's limit.
      const int32_t pages = d->Pages().Count();
      const int32_t feuilles = postale && postale->RectoVerso ? (pages + 1) / 2 : pages;
      return ARapport->Options()->Orientation == poPortrait && !(postale && postale->CadreAdresseMasque) &&
             feuilles <= 5;
    }
    if (d->Pages()[-1].NumeroPage > APage) return false;
  }
  return false;
}

TRect TFicheApercuImp::RectCadreMaileva(TypeZoom AZoom) {
  const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
  const double s = AZoom / 100.0;
  return {c.MillimetresEnPixelsEcranX(105 * s), c.MillimetresEnPixelsEcranX(39 * s), c.MillimetresEnPixelsEcranX(209 * s),
          c.MillimetresEnPixelsEcranX(82 * s)};
}

// ---------------------------------------------------------------------------
// TFicheApercuImpConfiguration

TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(TComponent* AOwner) : TQLSkinForm(AOwner) {
  SetCaption(Res(RS_PagesAImprimer));
}

TFicheApercuImpConfiguration::~TFicheApercuImpConfiguration() = default;

void TFicheApercuImpConfiguration::ChoisirToutes() {
  Document.FPremierePage = Document.FNombrePage > 0 ? 1 : 0;
  Document.FDernierePage = Document.FNombrePage;
}

void TFicheApercuImpConfiguration::ChoisirPageEnCours() {
  Document.FPremierePage = Document.FPageCourante;
  Document.FDernierePage = Document.FPageCourante;
}

void TFicheApercuImpConfiguration::ChoisirPagesChoisies(int32_t APremiere, int32_t ADerniere) {
  Document.FPremierePage = APremiere;
  Document.FDernierePage = ADerniere;
}

// A text that is not a whole number raises EConvertError; the range stays.
void TFicheApercuImpConfiguration::SortiePremierePage(const String& ATexte) {
  const int32_t v = StrToInt(ATexte);
  if (v >= 1 && v <= Document.FDernierePage) Document.FPremierePage = v;
}

void TFicheApercuImpConfiguration::SortieDernierePage(const String& ATexte) {
  const int32_t v = StrToInt(ATexte);
  if (v >= Document.FPremierePage && v <= Document.FDernierePage) Document.FDernierePage = v;
}

void TFicheApercuImpConfiguration::SortieNombreCopies(const String& ATexte) {
  Document.FNombreCopie = ATexte.empty() || ATexte == u"0" ? 1 : StrToInt(ATexte);
}

} // namespace Quorlin
