#include "ui/printing/FicheImpressionListe.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportImprimante.h"
#include "ui/printing/CibleRapportPDF.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/FicheDialogueImprimante.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(FicheImpressionListe, FicheImpressionListe_RS_Titre, u"Impression de la liste")

std::vector<String> ChampsLigneDelimitee(StringView ALigne, char16_t ADelimiteur) {
  std::vector<String> champs(1);
  bool entreGuillemets = false;
  for (size_t i = 0; i < ALigne.size(); ++i) {
    const char16_t c = ALigne[i];
    if (entreGuillemets) {
      if (c != u'"') {
        champs.back() += c;
      } else if (i + 1 < ALigne.size() && ALigne[i + 1] == u'"') {
        champs.back() += u'"';
        ++i;
      } else {
        entreGuillemets = false;
      }
    } else if (c == ADelimiteur) {
      champs.emplace_back();
    } else if (c == u'"' && champs.back().empty()) {
      entreGuillemets = true;
    } else {
      champs.back() += c;
    }
  }
  return champs;
}

// --- TImprimableListe -------------------------------------------------------------------------

TImprimableListe::TImprimableListe(TRapport* ARapport, std::vector<std::vector<String>> ALignes,
                                   int32_t ANombreLignesTitre, String APolice, int32_t ATaillePolice)
    : TImprimable(ARapport), FLignes(std::move(ALignes)),
      FNombreLignesTitre(std::clamp(ANombreLignesTitre, 0, int32_t(FLignes.size()))), FPolice(std::move(APolice)),
      FTaillePolice(ATaillePolice > 0 ? ATaillePolice : 8) {
  FSuivante = FFinPage = size_t(FNombreLignesTitre);
}

void TImprimableListe::Initialiser() {
  TImprimable::Initialiser();
  FSuivante = FFinPage = size_t(FNombreLignesTitre);
}

bool TImprimableListe::ImprimerBloc(TBlocImpression* ABloc, bool) {
  TCanvas* canvas = ABloc->Canvas();
  const TRect zone = ABloc->Rect();
  canvas->Font()->SetName(FPolice.empty() ? String(u"Arial") : FPolice);
  canvas->Font()->SetSize(FTaillePolice);
  canvas->Brush()->SetStyle(bsClear);
  const int32_t hauteur = canvas->TextHeight(u"Hg") * 5 / 4;
  const int32_t marge = std::max(1, hauteur / 4);
  // Each column as wide as its longest text, all shrunk together when the
  // table is wider than the page.
  size_t colonnes = 0;
  for (const auto& l : FLignes) colonnes = std::max(colonnes, l.size());
  std::vector<int32_t> largeurs(colonnes, 0);
  for (size_t r = 0; r < FLignes.size(); ++r) {
    canvas->Font()->SetStyle(r < size_t(FNombreLignesTitre) ? TFontStyles{fsBold} : TFontStyles{});
    for (size_t c = 0; c < FLignes[r].size(); ++c)
      largeurs[c] = std::max(largeurs[c], canvas->TextWidth(FLignes[r][c]) + 2 * marge);
  }
  int64_t total = 0;
  for (int32_t l : largeurs) total += l;
  if (total > zone.Width() && total > 0)
    for (int32_t& l : largeurs) l = int32_t(int64_t(l) * zone.Width() / total);

  int32_t y = zone.Top;
  const auto imprimerLigne = [&](const std::vector<String>& ALigne, bool ATitre) {
    canvas->Font()->SetStyle(ATitre ? TFontStyles{fsBold} : TFontStyles{});
    int32_t x = zone.Left;
    for (size_t c = 0; c < ALigne.size(); ++c) {
      const TRect cellule{x, y, x + largeurs[c], y + hauteur};
      canvas->TextRect(cellule, x + marge, y + marge / 2, ALigne[c]);
      x += largeurs[c];
    }
    y += hauteur;
    canvas->MoveTo(zone.Left, y);
    canvas->LineTo(x, y);
  };
  for (int32_t r = 0; r < FNombreLignesTitre; ++r) imprimerLigne(FLignes[size_t(r)], true);
  FFinPage = FSuivante;
  // At least one row per page, whatever the page's height.
  while (FFinPage < FLignes.size() && (FFinPage == FSuivante || y + hauteur <= zone.Bottom))
    imprimerLigne(FLignes[FFinPage++], false);
  return true;
}

void TImprimableListe::Suivant() { FSuivante = FFinPage; }

bool TImprimableListe::EstTermine() { return FSuivante >= FLignes.size(); }

void TImprimableListe::NomDocument(int32_t, String& ANom) {
  if (Rapport) ANom = Rapport->Options()->NomDuJob;
}

// --- TFicheImpressionListe --------------------------------------------------------------------

std::vector<std::vector<String>> LignesImprimablesListe(TQLCustomSkinListe* AListe, int32_t& ANombreLignesTitre) {
  std::vector<std::vector<String>> lignes;
  ANombreLignesTitre = 0;
  TQuorlinListe* grille = AListe ? AListe->Liste() : nullptr;
  if (!grille) return lignes;
  // The creation row is no row of the list.
  const bool avecCreation = grille->OrvikOptions().Contient(TOrvikOption::AvecCreation) && grille->FixedRows() > 0;
  ANombreLignesTitre = avecCreation ? grille->FixedRows() - 1 : grille->FixedRows();
  for (const String& ligne : grille->ExporterLignes(u'\t', AListe->SurAccederHint, -1, false, false))
    lignes.push_back(ChampsLigneDelimitee(ligne, u'\t'));
  return lignes;
}

TFicheImpressionListe::TFicheImpressionListe(TComponent* AOwner, std::vector<std::vector<String>> ALignes,
                                             int32_t ANombreLignesTitre, const String& ATitre)
    : TQLSkinFormImpression(AOwner, ATitre, TRef<IInterface>()), FLignes(std::move(ALignes)),
      FNombreLignesTitre(ANombreLignesTitre) {
  SetName(u"FicheImpressionListe");
  SetCaption(Res(FicheImpressionListe_RS_Titre));
  SetPosition(poMainFormCenter);
  SetClientWidth(640);

  FPanneau = Nouveau<TQLSkinImprimanteListeDesign>(this);
  FPanneau->SetParent(this);
  FPanneau->SetBounds(0, 0, 640, 400);
  // The whole list, on the printer or in a PDF file; only the choices the
  // print applies are offered.
  FPanneau->SetAvecChoixDonnees(false);
  FPanneau->SetAvecChoixMarges(false);
  FPanneau->SetAvecChoixInfosPageTitreDePage(false);
  FPanneau->SetAvecChoixInfosPagePiedDePage(false);
  for (TControl* c : std::initializer_list<TControl*>{
           FPanneau->RBSortieEmail, FPanneau->RBSortieIcal, FPanneau->RBSortieMaileva, FPanneau->LabelFormat,
           FPanneau->ELabelFormat, FPanneau->LabelCopies, FPanneau->ELabelCopies, FPanneau->CopiesTriees,
           FPanneau->ImpressionNoirEtBlanc, FPanneau->PDFPanelOptions,
           FPanneau->PDFPanelFormat, FPanneau->AvecNomBase, FPanneau->ImpressionNomEtablissement})
    if (c) c->SetVisible(false);
  FPanneau->RBSortieImprimante->OnClick = [this](TObjet*) { AfficherCible(); };
  FPanneau->RBSortiePDF->OnClick = [this](TObjet*) { AfficherCible(); };
  // "Configuration": the printer among the system's, its paper and copies.
  FPanneau->BoutonImprimante->OnClick = [this](TObjet*) {
    auto* dialogue = Nouveau<TFicheDialogueImprimante>(this, TImprimante::Printer());
    if (dialogue->Executer()) {
      FPanneau->LabelImp2->SetCaption(TImprimante::Printer().Nom());
      FPanneau->LabelImp2->SetHint(TImprimante::Printer().Nom());
    }
    dialogue->Free();
  };
  FPanneau->RBSortieImprimante->SetChecked(true);
  FPanneau->Portrait->SetChecked(true);
  FPanneau->ImpressionDateEtHeure->SetChecked(true);
  FPanneau->ImpressionNumeroPage->SetChecked(true);
  FPanneau->BoutonPrint->OnClick = [this](TObjet*) {
    if (Imprimer(false)) SetModalResult(mrOk);
  };
  FPanneau->BoutonPreview->OnClick = [this](TObjet*) { Imprimer(true); };
  FPanneau->BoutonQuitter->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FPanneau->Loaded();
  AfficherCible();
  PosterMiseEnPage();
}

void TFicheImpressionListe::AfficherCible() {
  const bool pdf = FPanneau->RBSortiePDF->GetChecked();
  FPanneau->PanelImprimante->SetVisible(!pdf);
  FPanneau->PanelPDF->SetVisible(pdf);
  for (TControl* c : std::initializer_list<TControl*>{FPanneau->PanelEmail, FPanneau->PanelIcal,
                                                      FPanneau->PanelMaileva})
    if (c) c->SetVisible(false);
}

bool TFicheImpressionListe::Imprimer(bool AApercu) {
  const bool pdf = FPanneau->RBSortiePDF->GetChecked();
  try {
    TRapport rapport;
    rapport.Options()->NomDuJob = FTexte.empty() ? String(u"Liste") : FTexte;
    rapport.Options()->Orientation = FPanneau->Paysage->GetChecked() ? poLandscape : poPortrait;
    rapport.Options()->AvecDate = FPanneau->ImpressionDateEtHeure->GetChecked();
    rapport.Options()->AvecPage = FPanneau->ImpressionNumeroPage->GetChecked();
    rapport.Options()->AvecNomEtab = false;
    rapport.Options()->AvecBase = false;
    const int32_t police = FPanneau->EFont->ItemIndex();
    const int32_t taille = FPanneau->ETailleFont->ItemIndex();
    Nouveau<TImprimableListe>(&rapport, FLignes, FNombreLignesTitre,
                              police >= 0 ? FPanneau->EFont->Items()[size_t(police)] : String(),
                              taille >= 0 ? int32_t(StrToInt(FPanneau->ETailleFont->Items()[size_t(taille)])) : 8);
    std::unique_ptr<TCibleRapport, TLibereurObjet> cible;
    if (pdf) {
      auto* ciblepdf = Nouveau<TCibleRapportPDF>(&rapport);
      ciblepdf->Sortie = SortiePDF;
      cible.reset(ciblepdf);
    } else {
      cible.reset(Nouveau<TCibleRapportImprimante>(&rapport));
    }
    const TypeCibleRapport genre = pdf ? TypeCibleRapport::impCiblePDF : TypeCibleRapport::impCibleImprimante;
    rapport.SetCibleRapport(cible.get(), genre);
    if (!AApercu) return rapport.Lancer();
    rapport.LancerApercu();
    auto* apercu = Nouveau<TFicheApercuImp>(this);
    apercu->SetRapport(&rapport);
    apercu->SetTypeCible(genre);
    const bool fait = apercu->Afficher();
    apercu->Free();
    if (rapport.EstApercu()) rapport.LibererApercu();
    return fait;
  } catch (const std::exception& e) {
    if (!TExceptionImpression::Traiter(e)) throw;
    return false;
  }
}

void TInstanciateurImpressionListe::ImprimerListe(TQLCustomSkinListe* AListe) {
  int32_t titres = 0;
  std::vector<std::vector<String>> lignes = LignesImprimablesListe(AListe, titres);
  auto* fiche =
      Nouveau<TFicheImpressionListe>(Application ? Application->MainForm() : nullptr, std::move(lignes), titres, String());
  fiche->ShowModal();
  fiche->Free();
}

} // namespace Quorlin
