/*
 * Hosts up to three statistics views in tabs and passes refreshes, clearing and questions about
 * data on to them. The constructor creates the views as child forms, the charts through creators
 * that may not be set, so every loop over the views tests for null. A refresh has to run before
 * the views are asked whether they have data, which is how the first tab is chosen. The class at
 * the end creates the window and picks the form that owns it.
 */
#include "ui/listframework/FicheCP_SkinListeStats.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Onglets.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/listframework/FicheCP_FonctionsStats.h"

namespace Quorlin {

TFormSkinListeStats::TFormSkinListeStats(TComponent* AOwner, const TRef<IDataSourceListe>& ASource)
    : TImplemente(AOwner, 1), FSource(ASource) {
  SetCaption(u"Graphique");
  SetResizeable(true);
  SetMaximiser(true);
  SetPosition(poDesigned);
  SetKeyPreview(true);
  SetShowHint(true);
  SetClientWidth(ValeurAuDPI(699));
  SetClientHeight(ValeurAuDPI(376));

  PanelTitre = Nouveau<TQLPanelTitre>(this);
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetAlignWithMargins(true);
  PanelTitre->SetHeight(ValeurAuDPI(26));
  PanelTitre->SetBoutonAide(true);
  PanelTitre->SetBoutonQuitter(true);
  PanelTitre->OnQuitterClick = [this](TObjet*) { Close(); };
  PageCtrlStats = Nouveau<TQLPageControl>(this);
  PageCtrlStats->SetParent(this);
  PageCtrlStats->SetAlign(alClient);
  PageCtrlStats->SetTabHeight(ValeurAuDPI(20));
  auto onglet = [this](const String& ACaption) {
    auto* t = Nouveau<TTabSheet>(PageCtrlStats);
    t->SetPageControl(PageCtrlStats);
    t->SetCaption(ACaption);
    return t;
  };
  TSFunc = onglet(Res(RS_StatistiquesNumeriques));
  TSPie = onglet(Res(RS_StatistiquesCamembert));
  TSHistoBase = onglet(Res(RS_StatistiquePointHistogramme));
  // Provisional: PositionnerALAffichage chooses again once the views have been refreshed.
  PageCtrlStats->SetActivePage(TSHistoBase);

  // Without data access, FCellules and the three views stay null: the window keeps its tabs, but
  // they are empty and Actualiser leaves the title alone.
  if (TRef<IDataAccess> acces = Supports<IDataAccess>(FSource)) {
    FCellules = acces->GetCellules();
    FFicheFonctions = TRef<IFicheStats>(Nouveau<TFormFonctionsStats>(this, FSource));
    if (CreateurVueCamembert) FFicheCamembert = CreateurVueCamembert(this, FSource);
    if (CreateurVuePointHisto) FFicheHisto = CreateurVuePointHisto(this, FSource);
    const std::pair<IFicheStats*, TTabSheet*> vues[] = {
        {FFicheFonctions.Get(), TSFunc}, {FFicheCamembert.Get(), TSPie}, {FFicheHisto.Get(), TSHistoBase}};
    for (const auto& [vue, page] : vues) {
      TCustomForm* f = vue ? vue->GetFiche() : nullptr;
      // A view that was not created leaves its tab in place, without content.
      if (!f) continue;
      f->SetParent(page);
      f->Show();
      f->SetAlign(alClient);
    }
  }
  PanelTitre->SetCaption(Res(RS_SelectionnerDesCellules));
}

TFormSkinListeStats::~TFormSkinListeStats() {
  // The views are freed with the window, as its components.
  FFicheFonctions.Detacher();
  FFicheCamembert.Detacher();
  FFicheHisto.Detacher();
}

void TFormSkinListeStats::Actualiser() {
  if (FCellules && FSource) {
    for (const TypeInfosCell& c : *FCellules) {
      // Only the start of the range skips cells at (0, 0); the end is simply the last cell. Cells
      // (0, 0), (2, 3), (2, 4) give a title from (2, 3) to (2, 4). If no cell qualifies, the
      // former title remains.
      if (c.FCellPos.X == 0 && c.FCellPos.Y == 0) continue;
      const String de = FSource->GetNomCellule(c.FCellPos);
      const String a = FSource->GetNomCellule(FCellules->back().FCellPos);
      PanelTitre->SetCaption(Format(Res(RS_PlageDeSelection_SS), {de, a}));
      break;
    }
  }
  // Takes down the toast that Notifier put up while the selection was in progress.
  MasquerToast();
  for (IFicheStats* v : {FicheFonctions(), FicheCamembert(), FicheHisto()})
    if (v) v->Actualiser();
}

// The calculations view does nothing on this call, so its table stays until the next Actualiser.
void TFormSkinListeStats::Vider() {
  PanelTitre->SetCaption(Res(RS_SelectionnerDesCellules));
  for (IFicheStats* v : {FicheFonctions(), FicheCamembert(), FicheHisto()})
    if (v) v->Vider();
}

void TFormSkinListeStats::Notifier() { AfficherToast(1, Res(RS_EnCoursDeSelection), false); }

bool TFormSkinListeStats::AvecDonnees() {
  for (IFicheStats* v : {FicheFonctions(), FicheCamembert(), FicheHisto()})
    if (v && v->AvecDonnees()) return true;
  return false;
}

// The refresh must precede the questions below, because the calculations view counts its rows only
// in Actualiser. The histogram is preferred, then the calculations; the pie tab is the last
// resort, even when it has nothing to show.
void TFormSkinListeStats::PositionnerALAffichage() {
  TImplemente::PositionnerALAffichage();
  Actualiser();
  if (FicheHisto() && FicheHisto()->AvecDonnees())
    PageCtrlStats->SetActivePage(TSHistoBase);
  else if (FicheFonctions() && FicheFonctions()->AvecDonnees())
    PageCtrlStats->SetActivePage(TSFunc);
  else
    PageCtrlStats->SetActivePage(TSPie);
}

TRef<IFicheStats> TInstanciateurStatistiquesListe::CreerFicheStats(TControl* AControl,
                                                                   const TRef<IDataSourceListe>& ASource) {
  // The outermost form, so that the window outlives embedded frames.
  TCustomForm* proprietaire = AControl ? AControl->FormeParente() : nullptr;
  // Climbs from form to form: a form placed in a tab of another form leads to that other form, and
  // so on until one has no parent or its parent belongs to no form.
  while (proprietaire && proprietaire->Parent())
    if (TCustomForm* f = proprietaire->Parent()->FormeParente()) proprietaire = f;
    else break;
  // Reached without a form when AControl is null or sits on none. The owner may still be null if
  // there is no Application.
  if (!proprietaire && Application) proprietaire = Application->MainForm();
  return TRef<IFicheStats>(Nouveau<TFormSkinListeStats>(proprietaire, ASource));
}

} // namespace Quorlin
