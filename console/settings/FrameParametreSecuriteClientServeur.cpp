/*
 * Builds and drives the page that sets a server's access security: a level from 1 to 4, lists of
 * address blocks, and filters by application. Initialiser joins the built controls to the cache
 * and information it is given; ChargerParametres then copies the service's values into FEditions
 * and the controls, and MettreAJourAffichage enables, titles and sizes them. A user's change goes
 * through Signaler to OnModification and so to SurModificationDonnees, which merges the page into
 * a fresh read and writes it back. While OnModification is null nothing is written, and loading
 * relies on that. A derived page ties this to an entity that refreshes it.
 */
#include "console/settings/FrameParametreSecuriteClientServeur.h"

#include "application/MessageSimple.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/core/GestionCacheParametresSecurite.h"
#include "console/settings/JournalDesEvenements.h"
#include "console/settings/PanneauControleSecuriteClientServeur.h"
#include "console/settings/SourceJournalEvenementsAS.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Onglets.h"
#include "platform/rtl/Format.h"
#include "serialisation/I_Interlocuteur.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <algorithm>

namespace Quorlin {

namespace {

// TColor holds blue in its high byte and red in its low one, so 0xFF0000 is blue and 0x0000FF is
// red, the reverse of the web's order.
constexpr TColor KCouleurVert = TColor(0x008000);
constexpr TColor KCouleurBleu = TColor(0xFF0000);
constexpr TColor KCouleurRouge = TColor(0x0000FF);

// The one column of every block list: it draws, titles and edits through
// the page.
class TInfoColonneListeCommune : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneListeCommune, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;

  // The column holds no entries of its own. The page does the drawing because the entries behind a
  // list can change with the chosen mode, which OrdinalDeListe works out at each call.
  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) override {
    FFiche->DessinerCelluleListe(FListe, ARow, ARect);
  }
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override {
    TCanvas* canvas = ORVIKStringList->GetCanvasDessin();
    canvas->Font()->SetStyle({fsBold});
    TQLInfoColonneSuppressionDefinirColonnesAEradiquer::DessinerCelluleTitre(ACol, ARow, ARect, AState);
  }
  void AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&, bool& AContinuerEdition) override {
    // The flag goes back false so that the list does not carry on with an edit of its own: the
    // page's EditerCelluleListe does the whole change, including the row count and the write.
    AContinuerEdition = false;
    FFiche->EditerCelluleListe(FListe, ARow);
  }

  // CreerListe fills both pointers right after creating the column. The methods above use them
  // without a null test, so a column made elsewhere needs both before its first cell is drawn or
  // edited.
  TFicheParametreSecuriteClientServeur* FFiche = nullptr;
  TQLSkinListe* FListe = nullptr;
};

// Controls aligned to the top follow each other in their order of making.
void PlacerApres(TControl* AControle, TWinControl* AParent) {
  // Finds the lowest bottom edge among the other children and puts the control one pixel below:
  // siblings ending at 24 and 40 give a Top of 41, and an empty parent gives 1. The control itself
  // is skipped because it is already a child. Hidden siblings count too, so showing one later does
  // not upset the order.
  int32_t bas = 0;
  for (int32_t i = 0; i < AParent->ControlCount(); ++i)
    if (TControl* c = AParent->Controls(i); c != AControle) bas = std::max(bas, c->Top() + c->Height());
  AControle->SetTop(bas + 1);
}

// The order of calls matters: the parent comes first because PlacerApres scans its children, and
// the alignment comes after the position because aligned siblings are stacked by their Top.
TQLLabel* Etiquette(TComponent* AOwner, TWinControl* AParent, const String& ACaption, TAlign AAlign = alTop) {
  auto* etiquette = Nouveau<TQLLabel>(AOwner);
  etiquette->SetParent(AParent);
  PlacerApres(etiquette, AParent);
  etiquette->SetAlign(AAlign);
  etiquette->SetCaption(ACaption);
  return etiquette;
}

TQLSkinPanel* Panneau(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                      int32_t ATaille = 0) {
  auto* panneau = Nouveau<TQLSkinPanel>(AOwner);
  panneau->SetName(ANom);
  panneau->SetParent(AParent);
  PlacerApres(panneau, AParent);
  panneau->SetAlign(AAlign);
  // A size of 0 leaves the panel's own default. A panel aligned left or right takes the size as
  // its width, any other as its height, since the layout decides the other dimension.
  if (ATaille > 0) {
    if (AAlign == alLeft || AAlign == alRight) panneau->SetWidth(ATaille);
    else panneau->SetHeight(ATaille);
  }
  return panneau;
}

TQLCheckBox* Case(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, const String& ACaption) {
  auto* c = Nouveau<TQLCheckBox>(AOwner);
  c->SetName(ANom);
  c->SetParent(AParent);
  PlacerApres(c, AParent);
  c->SetAlign(alTop);
  c->SetHeight(ValeurAuDPI(20));
  c->SetCaption(ACaption);
  return c;
}

} // namespace

// Builds the controls without reading anything from a service: the cache arrives with Initialiser,
// which has to be called next. It is a separate step so that a derived constructor can prepare its
// own fields first.
TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(TComponent* AOwner) : THerite(AOwner) {
  SetName(u"FicheParametreSecuriteClientServeur");
  CreerComposants();
}

TFicheParametreSecuriteClientServeur::~TFicheParametreSecuriteClientServeur() { OnModification = nullptr; }

// Gives the title at index 0 and four sentences at 1 to 4, which the callers copy to
// FLabelsNiveau[i] from index i + 1. A position outside 1 to 4 gives five empty strings. These are
// display texts; the level itself is sent by SurModificationDonnees.
std::array<String, 5> TFicheParametreSecuriteClientServeur::TextesNiveau(int32_t APosition) {
  // What the controller applies, from its own values; the login's
  // suspension whatever the level.
  const String protection = TexteProtectionIdentifiantsNiveau(APosition);
  const String limitation = Res(RS_LimitationTentatives);
  const String suspension = TexteSuspensionLoginControleur();
  switch (APosition) {
    case 1:
      return {Res(RS_EchelleDesactive), Res(RS_AucuneProtectionIdentifiants), Res(RS_AucuneJournalisation),
              Res(RS_AucuneLimitation), suspension};
    // From here the figure in the limitation text falls as the level rises: 200 at position 2, 100
    // at 3 and 50 at 4. Position 1 replaces the first three sentences with their "none" forms but
    // keeps the suspension.
    case 2:
      return {Res(RS_NiveauFaible), protection, Res(RS_Journalisation30Minutes), limitation + u" (200)", suspension};
    case 3:
      return {Res(RS_NiveauMoyen), protection, Res(RS_Journalisation30Minutes), limitation + u" (100)", suspension};
    case 4:
      return {Res(RS_NiveauEleve), protection, Res(RS_Journalisation10Minutes), limitation + u" (50)", suspension};
    default: return {};
  }
}

TQLSkinListe* TFicheParametreSecuriteClientServeur::CreerListe(TWinControl* AParent, const char16_t* ANom,
                                                               int32_t ATag) {
  auto* liste = Nouveau<TQLSkinListe>(this);
  liste->SetName(ANom);
  liste->SetParent(AParent);
  liste->SetAlign(alClient);
  liste->SetShowHint(true);
  liste->ShowHintTitre = true;
  // The tag sits on the inner list, where OrdinalDeListe reads it back as an index into FEditions.
  // A wrong tag would show and edit another category's addresses.
  liste->Liste()->SetTag(ATag);
  liste->LibelleCreationCourt = Res(RS_AjouterBlocIp);
  liste->LibelleCreationLong = Res(RS_AjouterBlocIp);
  liste->SetFixedCols(0);
  liste->SetColCount(0);
  liste->SetScrollBars(ssVertical);
  TDictionnaireObjetsColonne objets;
  const String titre = Res(RS_BlocAdressesIp);
  auto* colonne = TInfoColonneListeCommune::CreateTitre<TInfoColonneListeCommune>(liste, objets, u"BlocIp", titre,
                                                                                  titre, 100, titre, true, nullptr);
  colonne->FFiche = this;
  colonne->FListe = liste;
  liste->SetOrvikOptions({TOrvikOption::AvecCreation, TOrvikOption::AvecSuppression, TOrvikOption::AvecModification});
  liste->SetFixedRows(2);
  liste->SurCreation = [this](TObjet*) {
    Signaler();
    return false;
  };
  liste->SurSuppression = [this, liste](TObjet*) { SupprimerSelectionListe(liste); };
  liste->SurAccederHint = [this, liste](TObjet*, int32_t, int32_t ALigne, const String&, int32_t&) {
    const TypeEditionBlocsIp& edition = FEditions[OrdinalDeListe(liste)];
    if (ALigne >= 1 && ALigne <= edition.NombreBlocsIp) return edition.HintsBlocsIp[size_t(ALigne - 1)];
    return String();
  };
  liste->SurForcerHint = [](TObjet*, int32_t, const String&) { return true; };
  // The single column takes the width that the list's other parts leave free. The test covers a
  // list that has no column yet.
  liste->OnResize = [liste](TObjet*) {
    if (liste->ColCount() > 0) liste->SetColWidths(0, liste->Width() - liste->GetLargeurHorsColonnes());
  };
  // Here the row includes the fixed rows, unlike the hint's line, so they are subtracted first:
  // with two fixed rows, row 2 is entry 0. Fixed rows and rows past the last entry give an empty
  // text.
  liste->OnDragTitle = [this, liste](TObjet*, int32_t, int32_t ARow) {
    const TypeEditionBlocsIp& edition = FEditions[OrdinalDeListe(liste)];
    const int32_t position = ARow - liste->Liste()->FixedRows();
    return position >= 0 && position < edition.NombreBlocsIp ? edition.NomsBlocsIp[size_t(position)] : String();
  };
  return liste;
}

TQLSkinPanel* TFicheParametreSecuriteClientServeur::CreerPanelApplication(const char16_t* ANom,
                                                                          const String& ALibelle,
                                                                          TQLSkinListe*& AListe, int32_t ATag,
                                                                          TQLLabel*& ALabel) {
  TQLSkinPanel* panneau = Panneau(this, FGroupeApplications, ANom, alTop, 120);
  ALabel = Etiquette(this, panneau, ALibelle);
  // The order of the calls decides the index in this vector, and Initialiser rewrites the captions
  // at 0 (relay) and 1 (HTTP server). Creating the panels in another order would change the wrong
  // captions.
  FLabelsApplications.push_back(ALabel);
  AListe = CreerListe(panneau, (String(ANom) + u"Liste").c_str(), ATag);
  return panneau;
}

void TFicheParametreSecuriteClientServeur::CreerComposants() {
  FPanelTitre = Nouveau<TQLPanelTitre>(this);
  FPanelTitre->SetName(u"OrvikPanelTitre");
  FPanelTitre->SetParent(this);
  FPanelTitre->SetAlign(alTop);
  FPanelTitre->SetCaption(u" " + Res(RS_TitreParametresSecurite));
  FPanelTitre->SetBoutonAide(true);
  FLabelRefus = Nouveau<TQLLabel>(this);
  FLabelRefus->SetName(u"LabelRefusReglages");
  FLabelRefus->SetParent(this);
  // Placed below the title before being aligned: two controls aligned to the top are stacked by
  // their Top, and this one must come second.
  FLabelRefus->SetTop(FPanelTitre->Top() + FPanelTitre->Height());
  FLabelRefus->SetAlign(alTop);
  FLabelRefus->Margins().SetBounds(8, 4, 8, 4);
  FLabelRefus->SetAlignWithMargins(true);
  FLabelRefus->Font()->SetColor(clRed);
  FLabelRefus->SetVisible(false);

  FPageControl = Nouveau<TQLPageControl>(this);
  FPageControl->SetName(u"PageControlSecurite");
  FPageControl->SetParent(this);
  FPageControl->SetAlign(alClient);
  // SetPageControl adds the sheet to the control, so the order of the three calls below is the
  // order of the tabs.
  auto onglet = [this](const char16_t* ANom, const String& ACaption) {
    auto* t = Nouveau<TTabSheet>(FPageControl);
    t->SetName(ANom);
    t->SetPageControl(FPageControl);
    t->SetCaption(ACaption);
    return t;
  };
  FOngletAdresses = onglet(u"TabSheetTouteConnexion", Res(RS_OngletGestionAdresses));
  FOngletConnexions = onglet(u"TabSheetVoirLesConnexions", Res(RS_OngletVoirConnexions));
  FOngletJournal = onglet(u"TabSheetJournalEvenements", Res(RS_OngletJournalSecurite));
  FPanelVoirConnexions = Panneau(this, FOngletConnexions, u"PanelVoirLesConnexions", alClient);
  FPanelJournal = Panneau(this, FOngletJournal, u"PanelJournalEvenements", alClient);
  FPageControl->OnChange = [this](TObjet*) { PageControlSecuriteChange(); };
  FPanneauControle = Nouveau<TFrameCP_PanneauControleSecuriteClientServeur>(this);
  FPanneauControle->SetParent(FPanelVoirConnexions);
  FPanneauControle->SetAlign(alClient);
  // The panel shows the cache's last reload: nothing is asked of the
  // controller but the lifting of the suspensions.
  FPanneauControle->OnRafraichir = [this](TObjet*) { FPanneauControle->ChargerDepuisCache(FCache); };
  // FCache is read when the handler runs, not captured here, since Initialiser sets it after these
  // controls are built.
  FPanneauControle->OnViderListeIPSuspendues = [this](TObjet*) {
    if (FCache) FCache->EffacerListeNoire();
  };

  // The level, at the bottom of the first tab.
  FGroupeNiveau = Nouveau<TQLGroupBox>(this);
  FGroupeNiveau->SetName(u"GroupBoxNiveauSecurite");
  FGroupeNiveau->SetParent(FOngletAdresses);
  FGroupeNiveau->SetAlign(alBottom);
  FGroupeNiveau->SetHeight(ValeurAuDPI(130));
  FGroupeNiveau->SetCaption(Res(RS_NiveauControleAdresses));
  TQLSkinPanel* echelle = Panneau(this, FGroupeNiveau, u"PanelEchelle", alLeft, ValeurAuDPI(160));
  FTrackBar = Nouveau<TQLTrackBar>(this);
  FTrackBar->SetName(u"TrackBarNiveauSecurite");
  FTrackBar->SetParent(echelle);
  FTrackBar->SetOrientation(trVertical);
  FTrackBar->SetAlign(alLeft);
  FTrackBar->SetWidth(ValeurAuDPI(40));
  // Its ends stand 8 pixels in on any screen: what a finer screen adds to
  // that, its margins give, so that the last level's name, beside its
  // end, stays off the box's edge.
  FTrackBar->SetAlignWithMargins(true);
  // If ValeurAuDPI(12) is 12, the top and bottom margins are 0; if it is 18, they are 6 each.
  FTrackBar->Margins().SetBounds(0, ValeurAuDPI(12) - 12, 0, ValeurAuDPI(12) - 12);
  // The range is set before OnChange is attached: ChangerLeNiveauDeSecurite writes to labels
  // created further down, so it must not run at this point.
  FTrackBar->SetRange(1, 4);
  FTrackBar->OnChange = [this](TObjet*) { ChangerLeNiveauDeSecurite(); };
  // Beside the slider's positions, 1 at the top.
  const String echelles[] = {Res(RS_EchelleDesactive), Res(RS_EchelleFaible), Res(RS_EchelleMoyen),
                             Res(RS_EchelleEleve)};
  // A label's line is as high as the font's ascent and descent, and the
  // label is drawn within its bounds: the accent of "Élevé"'s capital
  // rises above that line.  Each name is drawn at the bottom of a label
  // a few pixels higher than its line, as wide as the scale's column (its
  // name turns bold with its level).
  const int32_t auDessus = ValeurAuDPI(3);
  const int32_t gauche = FTrackBar->Width() + ValeurAuDPI(6);
  for (size_t i = 0; i < 4; ++i) {
    FLabelsEchelle[i] = Etiquette(this, echelle, echelles[i]);
    FLabelsEchelle[i]->SetAlign(alNone);
    // Automatic sizing is switched on just long enough to read the height of one line in the
    // current font, then off so that the bounds set below hold. A line of 13 with 3 pixels above
    // gives a label 16 high.
    FLabelsEchelle[i]->SetAutoSize(true);
    const int32_t ligne = FLabelsEchelle[i]->Height();
    FLabelsEchelle[i]->SetAutoSize(false);
    FLabelsEchelle[i]->SetLayout(tlBottom);
    FLabelsEchelle[i]->SetBounds(gauche, 0, std::max(ValeurAuDPI(20), echelle->Width() - gauche), ligne + auDessus);
    // A click on a level's name chooses it, as the slider does.
    FLabelsEchelle[i]->SetCursor(crHandPoint);
    // Name 0 stands for the slider's minimum, position 1. The Enabled test keeps the names inert
    // when MettreAJourAffichage has disabled the slider for a user who may not change the
    // settings.
    FLabelsEchelle[i]->OnClick = [this, i](TObjet*) {
      if (FTrackBar->Enabled()) FTrackBar->SetPosition(FTrackBar->Min() + int32_t(i));
    };
  }
  // Each level's name beside its position of the slider, whatever its
  // height, and within the box (the last one's centre is near its edge).
  FTrackBar->OnResize = [this, echelle, auDessus](TObjet*) {
    for (size_t i = 0; i < 4; ++i) {
      const int32_t ligne = FLabelsEchelle[i]->Height() - auDessus;
      // Centres the text line, not the whole label. With the slider's Top at 0, a centre at 20, a
      // line of 12 and 3 pixels above, the label starts at 20 - 6 - 3 = 11, so its line covers 14
      // to 26, around 20. The next line then keeps the label inside the panel.
      const int32_t haut = FTrackBar->Top() + FTrackBar->CentreDePosition(FTrackBar->Min() + int32_t(i)) -
                           ligne / 2 - auDessus;
      FLabelsEchelle[i]->SetTop(std::max(0, std::min(haut, echelle->ClientHeight() - FLabelsEchelle[i]->Height())));
    }
  };
  // Called once by hand, since the handler was attached after the slider had been placed and the
  // names would otherwise wait at 0 for the next resize.
  FTrackBar->OnResize(FTrackBar);
  FLabelsEchelle[0]->SetName(u"LabelTexteNiveauDesactive");
  TQLSkinPanel* textes = Panneau(this, FGroupeNiveau, u"PanelTextesNiveau", alClient);
  FLabelTitreNiveau = Etiquette(this, textes, String());
  FLabelTitreNiveau->SetName(u"LabelTitreTexteNiveauSecurite");
  FLabelTitreNiveau->Font()->SetStyle({fsBold});
  // Each level's sentences wrap on a narrow page (the login's suspension,
  // the same at every level, is a long one).
  for (auto& l : FLabelsNiveau) {
    l = Etiquette(this, textes, String());
    l->SetWordWrap(true);
    l->SetAutoSize(true);
  }
  // A wrapped label keeps the height of the width it had when its caption
  // came: once the page is laid out (never from within the layout, which
  // would leave the slider's names where they were), each one is measured
  // again and the box grows to hold them all.
  FPanelTextesNiveau = textes;
  FAjustementNiveau = Nouveau<TTimer>(this);
  FAjustementNiveau->SetEnabled(false);
  FAjustementNiveau->SetInterval(1);
  FAjustementNiveau->OnTimer = [this](TObjet*) {
    // Stopped first, which makes the timer a one-shot: a burst of resizes ends in one pass. The
    // pass may change the box's height, and the resize that follows may start the timer again; the
    // second pass then finds the height right and changes nothing.
    FAjustementNiveau->SetEnabled(false);
    AjusterHauteurNiveau();
  };
  textes->OnResize = [this](TObjet*) { FAjustementNiveau->SetEnabled(true); };

  // The addresses, on the left; the applications on the right.
  TQLSkinPanel* haut = Panneau(this, FOngletAdresses, u"QLSkinPanelTop", alClient);
  FGroupeApplications = Nouveau<TQLGroupBox>(this);
  FGroupeApplications->SetName(u"GroupBoxAdresseApplications");
  FGroupeApplications->SetParent(haut);
  FGroupeApplications->SetAlign(alRight);
  // A starting width: the resize handler of the enclosing panel replaces it with 8/25 of the room,
  // for example 320 out of 1000.
  FGroupeApplications->SetWidth(ValeurAuDPI(260));
  FGroupeApplications->SetCaption(u" ");
  auto* groupeAdresses = Nouveau<TQLGroupBox>(this);
  groupeAdresses->SetName(u"QLSkinGroupBoxAdressesIP");
  groupeAdresses->SetParent(haut);
  groupeAdresses->SetAlign(alClient);
  groupeAdresses->SetCaption(u" ");
  // The texts and the lists clear of the groups' frames, as the other
  // pages' groups.
  groupeAdresses->Padding().SetBounds(ValeurAuDPI(6), ValeurAuDPI(4), ValeurAuDPI(6), ValeurAuDPI(6));
  // The applications take 8/25 of the width.
  haut->OnResize = [this, haut](TObjet*) { FGroupeApplications->SetWidth(haut->ClientWidth() * 8 / 25); };
  TQLSkinPanel* choix = Panneau(this, groupeAdresses, u"QLSkinPanelChoixMode", alTop, ValeurAuDPI(24));
  FRadioInterdire = Nouveau<TQLRadioButton>(this);
  FRadioInterdire->SetName(u"RadioButtonInterdireParDefaut");
  FRadioInterdire->SetParent(choix);
  FRadioInterdire->SetBounds(ValeurAuDPI(4), ValeurAuDPI(2), ValeurAuDPI(200), ValeurAuDPI(20));
  FRadioInterdire->SetCaption(Res(RS_InterdireToutes));
  FRadioInterdire->Font()->SetStyle({fsBold});
  FRadioControler = Nouveau<TQLRadioButton>(this);
  FRadioControler->SetName(u"RadioButtonControlerParDefaut");
  FRadioControler->SetParent(choix);
  FRadioControler->SetBounds(ValeurAuDPI(210), ValeurAuDPI(2), ValeurAuDPI(200), ValeurAuDPI(20));
  FRadioControler->SetCaption(Res(RS_ControlerToutes));
  FRadioControler->Font()->SetStyle({fsBold});
  FRadioInterdire->SetCheckedSansEvenement(true);
  // Clicks and keyboard toggles alike are sent.
  FRadioInterdire->OnClick = [this](TObjet*) { Signaler(); };
  FRadioControler->OnClick = [this](TObjet*) { Signaler(); };
  FLabelAvertissement = Etiquette(this, groupeAdresses, Res(RS_ParametresIncoherents));
  FLabelAvertissement->SetName(u"LabelAvertissementParametresIncoherents");
  FLabelAvertissement->Font()->SetColor(clRed);
  FLabelAvertissement->SetVisible(false);
  FLabelInfoMode = Etiquette(this, groupeAdresses, String());
  FLabelInfoMode->SetWordWrap(true);
  // As high as its lines at the group's width (AjusterInfoMode): its own
  // sizing follows its caption, not the width the group gives it.
  FLabelInfoMode->SetAutoSize(false);
  // A line's space between the paragraph and the headings under it.
  FLabelInfoMode->SetAlignWithMargins(true);
  FLabelInfoMode->Margins().SetBounds(0, 0, 0, ValeurAuDPI(6));
  TQLSkinPanel* controles = Panneau(this, groupeAdresses, u"QLSkinPanelControles", alClient);
  // The two columns apart.
  controles->Padding().SetLeft(ValeurAuDPI(6));
  TQLSkinPanel* privilegies = Panneau(this, groupeAdresses, u"QLSkinPanelPriviligies", alLeft, 200);
  Etiquette(this, privilegies, Res(RS_AdressesPrivilegiees))->Font()->SetStyle({fsBold});
  Etiquette(this, privilegies, Res(RS_InfoPrivilegiees));
  FListePrivilegiees = CreerListe(privilegies, u"ListeAdressesPrivilegieesClient", 1);
  FLabelAdressesControlees = Etiquette(this, controles, String());
  FLabelAdressesControlees->Font()->SetStyle({fsBold});
  FLabelInfoControlees = Etiquette(this, controles, String());
  // Tag 2 does not choose this list's entries. OrdinalDeListe recognises the list by its pointer
  // and picks the controlled or the forbidden addresses from the radio buttons, so one list serves
  // both modes.
  FListeControlees = CreerListe(controles, u"ListeAdressesControleesOuInterditesClient", 2);
  // The two lists share the group's width half and half.  (Set from the
  // group's resizing, not the right list's: a width changed while the group
  // lays out its children would not move the other one.)
  groupeAdresses->OnResize = [this, groupeAdresses, privilegies](TObjet*) {
    // With a client width of 612 and a padding of 6 on both sides, the left list gets 600 / 2 =
    // 300 and the other takes the rest. The mode's paragraph is measured again because its lines
    // break at the new width.
    privilegies->SetWidth(
        (groupeAdresses->ClientWidth() - groupeAdresses->Padding().Left() - groupeAdresses->Padding().Right()) / 2);
    AjusterInfoMode();
  };

  FCaseFiltrage = Case(this, FGroupeApplications, u"CheckBoxAdresseApplication", Res(RS_FiltrageApplications));
  FCaseFiltrage->SetAlign(alNone);
  FCaseFiltrage->SetBounds(ValeurAuDPI(6), 0, ValeurAuDPI(200), ValeurAuDPI(18));
  FCaseFiltrage->Font()->SetStyle({fsBold});
  // The box stands in the group's title: the panels begin under it.
  FGroupeApplications->Padding().SetBounds(ValeurAuDPI(6), ValeurAuDPI(4), ValeurAuDPI(6), ValeurAuDPI(6));
  FCaseFiltrage->OnClick = [this](TObjet*) { Signaler(); };
  // Receives each panel's caption in turn and is not read afterwards: the labels are kept in
  // FLabelsApplications.
  TQLLabel* label = nullptr;
  // Initialiser assigns FInformationApplication after this method has run, and then formats the
  // relay's caption again with the product's name. A null pointer gives an empty name here.
  const String produit = FInformationApplication ? FInformationApplication->GetNomProduit() : String();
  // Top to bottom: relay, HTTP server, server, web service, data exchange.
  FPanelRelais = CreerPanelApplication(u"PanelRelais", Format(Res(RS_AutoriserRelais_S), {produit}), FListeRelais, 5,
                                       label);
  FPanelServeurHttp = CreerPanelApplication(u"PanelServeurHttp", Res(RS_AutoriserPointNetVN), FListePointNet, 4,
                                            label);
  FPanelServeur = CreerPanelApplication(u"PanelServeur", Res(RS_AutoriserServeur), FListeServeur, 3, label);
  FPanelServiceWeb = CreerPanelApplication(u"PanelServiceWeb", Res(RS_AutoriserServiceWeb), FListeServiceWeb, 6,
                                           label);
  FPanelEchangeData = CreerPanelApplication(u"PanelEchangeData", Res(RS_AutoriserEchangeData), FListeEchangeData, 8,
                                            label);
  // The server's four boxes, under its list.
  TQLSkinPanel* interdirePour = Panneau(this, FPanelServeur, u"PanelServeurInterdirePour", alBottom, 96);
  FLabelsApplications.push_back(Etiquette(this, interdirePour, Res(RS_InterdireCesAdressesPour) + u" :"));
  // A box's index is its link to the settings: FCases[i] is loaded from and saved to the bits of
  // BitsCases[i]. Reordering the boxes without reordering that table would make them change each
  // other's prohibitions.
  FCases[0] = Case(this, interdirePour, u"CheckBoxServeurInterdireServeurhttp", Res(RS_CaseVarnelleNet));
  FCases[1] = Case(this, interdirePour, u"CheckBoxServeurInterdireClient", Res(RS_CaseClientVarnelle));
  FCases[2] = Case(this, interdirePour, u"CheckBoxServeurInterdireServiceWeb", Res(RS_CaseServiceWeb));
  FCases[3] = Case(this, interdirePour, u"CheckBoxServeurInterdireEchangeData", Res(RS_CaseEchangeData));
  // As high as its caption and its four boxes, whatever the dots per inch.
  interdirePour->SetHeight(FCases[3]->Top() + FCases[3]->Height() + 1);
  FCases[4] = Case(this, FPanelServeurHttp, u"CheckBoxPointNetInterdireClient", Res(RS_InterdirePourClient));
  FCases[5] = Case(this, FPanelRelais, u"CheckBoxRelaisInterdireClient", Res(RS_InterdirePourClient));
  FCases[6] = Case(this, FPanelServiceWeb, u"CheckBoxServiceWebInterdireClient", Res(RS_InterdirePourClient));
  FCases[7] = Case(this, FPanelEchangeData, u"CheckBoxEchangeDataInterdireClient", Res(RS_InterdirePourClient));
  // Case aligns a box to the top, but these four stand alone in panels whose list fills the
  // middle, so they are moved to the bottom, under the list. The first four already have a bottom
  // panel of their own.
  for (size_t i = 4; i < NombreCases; ++i) FCases[i]->SetAlign(alBottom);
  for (TQLCheckBox* c : FCases) c->OnClick = [this](TObjet*) { Signaler(); };
  // Shares the height among the visible panels. With 620 pixels, 20 kept for the title and a
  // minimum of 150, three panels get 600 / 3 = 200; five would get 120, so the minimum applies.
  // With none visible it returns before dividing. Hidden panels receive the height as well.
  FGroupeApplications->OnResize = [this](TObjet*) {
    int32_t visibles = 0;
    for (TQLSkinPanel* p : {FPanelServeur, FPanelServeurHttp, FPanelRelais, FPanelServiceWeb, FPanelEchangeData})
      visibles += p->Visible() ? 1 : 0;
    if (visibles == 0) return;
    const int32_t hauteur =
        std::max(ValeurAuDPI(150), (FGroupeApplications->ClientHeight() - ValeurAuDPI(20)) / visibles);
    for (TQLSkinPanel* p : {FPanelServeur, FPanelServeurHttp, FPanelRelais, FPanelServiceWeb, FPanelEchangeData})
      p->SetHeight(hauteur);
  };
}

// Joins the built page to its data. The pointers are stored first because the loading below
// reaches the service through FCache. A null information object is accepted: the relay keeps its
// caption and the HTTP server gets the text for other products.
void TFicheParametreSecuriteClientServeur::Initialiser(TGestionCacheParametresSecurite* ACache,
                                                       IInformationApplication* AInformationApplication,
                                                       TypeGenresApplicationsQuorlin AGenres,
                                                       const String& AIdentifiantAide) {
  FCache = ACache;
  FInformationApplication = AInformationApplication;
  FGenres = AGenres;
  const bool produitVN = AInformationApplication && AInformationApplication->GetProduit() == TypeProduitQuorlin::PQL_VN;
  FLabelsApplications[1]->SetCaption(Res(produitVN ? RS_AutoriserPointNetVN : RS_AutoriserPointNetAutre));
  if (AInformationApplication)
    FLabelsApplications[0]->SetCaption(Format(Res(RS_AutoriserRelais_S), {AInformationApplication->GetNomProduit()}));
  FPanelServeur->SetVisible(AGenres.Contient(TypeGenreApplicationQuorlin::GAQ_ServeurDonnees));
  FPanelServeurHttp->SetVisible(AGenres.Contient(TypeGenreApplicationQuorlin::GAQ_ServeurHttp));
  FPanelRelais->SetVisible(AGenres.Contient(TypeGenreApplicationQuorlin::GAQ_Relais));
  FPanelServiceWeb->SetVisible(AGenres.Contient(TypeGenreApplicationQuorlin::GAQ_ServiceWeb));
  FPanelEchangeData->SetVisible(AGenres.Contient(TypeGenreApplicationQuorlin::GAQ_ClientEchangeData));
  bool uneApplication = false;
  for (TQLSkinPanel* p : {FPanelServeur, FPanelServeurHttp, FPanelRelais, FPanelServiceWeb, FPanelEchangeData})
    uneApplication = uneApplication || p->Visible();
  FGroupeApplications->SetVisible(uneApplication);
  FCaseFiltrage->SetVisible(uneApplication);
  // Showing or hiding panels does not resize the group, so the handler is called directly to share
  // the height among those now visible.
  if (FGroupeApplications->OnResize) FGroupeApplications->OnResize(FGroupeApplications);
  // Level 3's texts stand in until the settings are read. They stay if the read throws, because
  // ChargerParametres then stops before it reaches ChangerLeNiveauDeSecurite.
  const std::array<String, 5> moyen = TextesNiveau(3);
  FLabelTitreNiveau->SetCaption(moyen[0]);
  for (size_t i = 0; i < FLabelsNiveau.size(); ++i) FLabelsNiveau[i]->SetCaption(u"- " + moyen[i + 1]);
  OnModification = nullptr;
  try {
    ChargerParametres();
  } catch (const Exception&) {
    // A controller that refuses the read (rights, link lost) gives the page
    // built empty; the next refresh reads again.
  }
  MettreAJourAffichage();
  // Attached once the first load and display are over, so that filling the controls is not taken
  // for a user's change and written back. From here on Signaler reaches SurModificationDonnees.
  OnModification = [](TFicheParametreSecuriteClientServeur* AFiche) { AFiche->SurModificationDonnees(); };
  FPageControl->SetActivePage(FOngletAdresses);
  FPanelTitre->SetIdentifiantAide(AIdentifiantAide);
  // The journal is created once: calling Initialiser again renews the settings but keeps the
  // existing frame and its source.
  if (!FFrameJournal) {
    // The frame is the page's child: the page outlives its source's reads.
    TRef<TSourceJournalEvenementsLien> source(Nouveau<TSourceJournalEvenementsLien>([this] {
      // The link is asked of the cache at each call instead of being kept, so a renewed connection
      // is picked up. Without a cache the reference comes back empty.
      TRef<IInterlocuteur> lien;
      if (FCache) FCache->ObtenirInterlocuteur(lien);
      return lien;
    }));
    // The plain source is stored first and replaced below by the one that wraps it. If building
    // the wrapper throws, the field still holds the plain source.
    FSourceJournal = TRef<IInterface>(static_cast<ISourceJournalEvenements*>(source.Get()));
    FFrameJournal = Nouveau<TFrameJournalDesEvenements>(this);
    FFrameJournal->SetParent(FPanelJournal);
    FFrameJournal->SetAlign(alClient);
    try {
      TRef<TSourceJournalAvecSecuriteDuJour> avecComptes(
          Nouveau<TSourceJournalAvecSecuriteDuJour>(source.Get(), LireJournalSecurite));
      FSourceJournal = TRef<IInterface>(static_cast<ISourceJournalEvenements*>(avecComptes.Get()));
      FFrameJournal->Initialiser(avecComptes.Get(), {u"SECURITE"}, TypeDescripteurArticleJournal());
    } catch (const Exception&) {
      // Unread, the list stays empty until its "Rafraîchir".
    }
  }
}

// False when there is no cache or when the cache gives no service. Callers test the result before
// using AService.
bool TFicheParametreSecuriteClientServeur::ObtenirService(TRef<IServiceSecuriteServeurTCP>& AService) {
  return FCache && FCache->ObtenirServiceSecurite(AService);
}

void TFicheParametreSecuriteClientServeur::Actualiser() {
  // Loading replaces the lists and the boxes, so it is put off while an entry is in progress.
  // Unlike in Initialiser, an exception from the read goes on to the caller.
  if (TSingletonGestionSaisies::EstEnSaisie()) return;
  ChargerParametres();
  MettreAJourAffichage();
}

void TFicheParametreSecuriteClientServeur::ChargerParametres() {
  // Everything is read into locals before a control is touched, so a read that throws leaves the
  // controls as they were. With no service these defaults are shown instead: no blocks, no
  // filtering, and the "forbid" button chosen, while FConsistant keeps its last value.
  int32_t niveau = 0;
  bool filtrage = false, parInterdiction = false;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  TRef<IServiceSecuriteServeurTCP> service;
  if (ObtenirService(service))
    service->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, FConsistant);
  for (size_t i = 0; i < FEditions.size(); ++i) {
    FEditions[i].BlocsIp = blocs[i];
    FEditions[i].ConstruireDonneesAffichage();
  }
  // Loading never writes back.
  auto modification = std::move(OnModification);
  // A std::function that has been moved from is in an unspecified state, so it is emptied
  // explicitly. The handlers set off by the lines below then find nothing to call, and the saved
  // function is put back at the end.
  OnModification = nullptr;
  FTrackBar->SetPosition(niveau);
  // Called directly so that the texts and the bold name are refreshed even when the position has
  // not changed and the slider has nothing to report.
  ChangerLeNiveauDeSecurite();
  for (size_t i = 0; i < NombreCases; ++i) FCases[i]->SetChecked((interdiction.FValeur & BitsCases[i]) != 0);
  FCaseFiltrage->SetChecked(filtrage);
  // True means the "control" button, the same sense in which SurModificationDonnees sends the
  // flag. The two must agree, or a save would reverse the mode.
  if (parInterdiction) FRadioControler->SetChecked(true);
  else FRadioInterdire->SetChecked(true);
  OnModification = std::move(modification);
}

void TFicheParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite() {
  // The four names lose their bold before one regains it, so no trace of the last level remains.
  // Position 2 makes FLabelsEchelle[1] bold. Outside 1 to 4 the sentences stay as they were and no
  // name is bold.
  for (TQLLabel* l : FLabelsEchelle) l->Font()->SetStyle({});
  const int32_t position = FTrackBar->Position();
  if (position >= 1 && position <= 4) {
    const std::array<String, 5> textes = TextesNiveau(position);
    FLabelTitreNiveau->SetCaption(textes[0]);
    for (size_t i = 0; i < FLabelsNiveau.size(); ++i) FLabelsNiveau[i]->SetCaption(u"- " + textes[i + 1]);
    FLabelsEchelle[size_t(position - 1)]->Font()->SetStyle({fsBold});
    FLabelsEchelle[0]->Font()->SetColor(position == 1 ? clRed : clBlack);
  }
  // The new sentences may wrap onto another number of lines, so the box's height is checked again
  // once the timer fires.
  if (FAjustementNiveau) FAjustementNiveau->SetEnabled(true);
  Signaler();
}

void TFicheParametreSecuriteClientServeur::AjusterHauteurNiveau() {
  int32_t textes = FLabelTitreNiveau->Height();
  for (TQLLabel* l : FLabelsNiveau) {
    // Measured again at the width the layout gave it.
    l->SetAutoSize(false);
    l->SetAutoSize(true);
    textes += l->Height();
  }
  // What the box needs around its text panel. With a box of 130 and a panel of 110 this is 20;
  // texts of 140 then ask for 140 + 20 + 4 = 164, taking the scaled margin as 4. Short texts fall
  // back to the minimum.
  const int32_t cadre = FGroupeNiveau->Height() - FPanelTextesNiveau->Height();
  const int32_t voulue = std::max(ValeurAuDPI(130), textes + cadre + ValeurAuDPI(4));
  // Set when it differs, not each time: a new height can resize the text panel, which starts the
  // timer again, and this test is what ends the cycle.
  if (voulue != FGroupeNiveau->Height()) FGroupeNiveau->SetHeight(voulue);
}

// The one door through which the controls report a change. Emptying OnModification is how loading
// silences them without detaching their handlers.
void TFicheParametreSecuriteClientServeur::Signaler() {
  if (OnModification) OnModification(this);
}

void TFicheParametreSecuriteClientServeur::SurModificationDonnees() {
  TRef<IServiceSecuriteServeurTCP> service;
  // With no service nothing is written, and the display is not refreshed either.
  if (!ObtenirService(service)) return;
  try {
    // Written over what the controller holds now: the bits and the list
    // the page does not show go back as they are.
    int32_t niveau = 0;
    bool filtrage = false, parInterdiction = false, consistant = false;
    TypeParametreInterdictionApplication interdiction;
    TypeBlocsIpBlacklistage blocs;
    service->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
    // Touches the bits that have a box and leaves the others as read. If a box's mask is 0x1 and
    // the controller holds 0x9, clearing the box gives 0x8 and ticking it gives 0x9 again.
    for (size_t i = 0; i < NombreCases; ++i) {
      if (FCases[i]->GetChecked()) interdiction.FValeur |= BitsCases[i];
      else interdiction.FValeur &= ~BitsCases[i];
    }
    for (size_t i = 0; i < FEditions.size(); ++i)
      if (i != size_t(TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseClient))
        blocs[i] = FEditions[i].BlocsIp;
    // Four separate calls: when one throws, those before it have already taken effect. That is why
    // the handler below reads the settings again instead of trusting what the page shows.
    service->SetBlocsIpBlacklistage(blocs);
    service->SetNiveauSecurite(FTrackBar->Position());
    service->SetOptionsSecurite(FCaseFiltrage->GetChecked(), FRadioControler->GetChecked());
    service->SetInterdictionApplication(interdiction);
    // The connections tab is filled from the cache, so the cache is reloaded once the writes have
    // gone through.
    if (FCache) FCache->Actualiser();
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
    // What the controller kept is shown again.
    try {
      ChargerParametres();
    } catch (const Exception&) {
      // The link went with the failure: the next refresh reads again.
    }
  }
  // Runs after success and failure alike, since the mode or the filter box may have changed and
  // the enabled controls, titles and row counts depend on them.
  MettreAJourAffichage();
}

void TFicheParametreSecuriteClientServeur::MettreAJourAffichage() {
  // Only a super-administrator changes them: shown to the others, with why.
  const String refus = RefusReglages();
  // An empty refusal means the settings may be changed; any other text is shown in red and
  // disables the controls.
  const bool modifiable = refus.empty();
  FLabelRefus->SetCaption(refus);
  FLabelRefus->SetVisible(!modifiable);
  for (TControl* c : std::initializer_list<TControl*>{FTrackBar, FRadioInterdire, FRadioControler, FCaseFiltrage,
                                                      FListePrivilegiees, FListeControlees})
    c->SetEnabled(modifiable);
  // The application lists and boxes need both the filter and the right to change. The filter box
  // itself depends on the right alone, otherwise it could not be ticked again once cleared. The
  // captions follow the filter, whatever the right.
  const bool filtrage = FCaseFiltrage->GetChecked();
  for (TQLSkinListe* l : {FListeServeur, FListePointNet, FListeRelais, FListeServiceWeb, FListeEchangeData})
    l->SetEnabled(filtrage && modifiable);
  for (TQLCheckBox* c : FCases) c->SetEnabled(filtrage && modifiable);
  for (TQLLabel* l : FLabelsApplications) l->SetEnabled(filtrage);
  // When everything is forbidden by default, the right-hand list holds the addresses to control;
  // otherwise it holds the forbidden ones. The titles must follow the same test as OrdinalDeListe,
  // or they would name the wrong list.
  const bool interdire = FRadioInterdire->GetChecked();
  FLabelInfoMode->SetCaption(Res(interdire ? RS_ModeInterdire : RS_ModeControler));
  AjusterInfoMode();
  FLabelAdressesControlees->SetCaption(Res(interdire ? RS_AdressesControlees : RS_AdressesInterdites));
  FLabelInfoControlees->SetCaption(Res(interdire ? RS_InfoControlees : RS_InfoInterdites));
  FLabelAvertissement->SetVisible(!FConsistant);
  // Runs after a possible change of mode: the right-hand list may now stand for another category
  // with another number of entries.
  AjusterNombresLignes();
}

void TFicheParametreSecuriteClientServeur::AjusterInfoMode() {
  TWinControl* groupe = FLabelInfoMode->Parent();
  if (!groupe) return;
  // The one-pixel bitmap serves as a canvas carrying the label's font. With DT_CALCRECT, DrawText
  // draws nothing and extends the rectangle to the height of the wrapped text. The width is kept
  // at 1 or more for a group not yet laid out.
  TBitmap mesure(1, 1);
  mesure.Canvas()->SetFont(*FLabelInfoMode->Font());
  TRect r = Rect(0, 0, std::max(1, groupe->ClientWidth() - groupe->Padding().Left() - groupe->Padding().Right()), 0);
  mesure.Canvas()->DrawText(FLabelInfoMode->Caption(), r, DT_WORDBREAK | DT_CALCRECT);
  // The height is set when it differs, which avoids another layout of the group for nothing.
  if (r.Height() != FLabelInfoMode->Height()) FLabelInfoMode->SetHeight(r.Height());
}

size_t TFicheParametreSecuriteClientServeur::OrdinalDeListe(const TQLSkinListe* AListe) const {
  // This list is tested first because its category depends on the mode at the time of the call;
  // the others have a fixed one in their tag. An index kept across a change of mode would point at
  // the wrong category.
  if (AListe == FListeControlees)
    return size_t(FRadioInterdire->GetChecked() ? TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseControlee
                                                : TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseInterdite);
  return size_t(AListe->Liste()->Tag());
}

// AjusterNombresLignes goes through these to set the row counts, so a list added to the page has
// to be named here to show its entries.
std::vector<TQLSkinListe*> TFicheParametreSecuriteClientServeur::Listes() const {
  return {FListePrivilegiees, FListeControlees, FListeServeur,    FListePointNet,
          FListeRelais,       FListeServiceWeb, FListeEchangeData};
}

void TFicheParametreSecuriteClientServeur::AjusterNombresLignes() {
  for (TQLSkinListe* l : Listes()) {
    // Two fixed rows and five entries make seven rows. The list is redrawn even if the count is
    // unchanged, because a change of mode can put other addresses in the same number of rows.
    l->SetRowCount(l->Liste()->FixedRows() + FEditions[OrdinalDeListe(l)].NombreBlocsIp);
    l->Invalidate();
  }
}

void TFicheParametreSecuriteClientServeur::DessinerCelluleListe(TQLSkinListe* AListe, int32_t ARow,
                                                                const TRect& ARect) {
  const size_t ordinal = OrdinalDeListe(AListe);
  const TypeEditionBlocsIp& edition = FEditions[ordinal];
  const int32_t position = ARow - AListe->Liste()->FixedRows();
  // Leaves out the fixed rows and rows beyond the entries, which would otherwise index outside
  // NomsBlocsIp. With two fixed rows, row 4 draws entry 2.
  if (position < 0 || position >= edition.NombreBlocsIp) return;
  TCanvas* canvas = AListe->Liste()->GetCanvasDessin();
  canvas->FillRect(ARect);
  canvas->Font()->SetStyle({fsBold});
  const auto genre = TypeParametreSecuriteClientServeur(ordinal);
  // The colour comes from the category, not from the list, so the right-hand list turns from green
  // to red when the mode changes from "forbid" to "control".
  canvas->Font()->SetColor(genre == TypeParametreSecuriteClientServeur::ParametreSecurite_AdressePrivilegiee ? KCouleurBleu
                           : genre == TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseInterdite
                               ? KCouleurRouge
                               : KCouleurVert);
  canvas->TextOut(ARect.Left + 2, ARect.Top + 2, edition.NomsBlocsIp[size_t(position)]);
}

void TFicheParametreSecuriteClientServeur::EditerCelluleListe(TQLSkinListe* AListe, int32_t ARow) {
  TypeEditionBlocsIp& edition = FEditions[OrdinalDeListe(AListe)];
  // A false answer ends the method: no row is recounted and nothing is sent to the service.
  // Otherwise the rows are adjusted before the change is reported, so the list already matches its
  // entries.
  if (!edition.EditerBlocIp(this, ARow - AListe->Liste()->FixedRows())) return;
  AjusterNombresLignes();
  Signaler();
}

void TFicheParametreSecuriteClientServeur::SupprimerSelectionListe(TQLSkinListe* AListe) {
  TQuorlinListe* grille = AListe->Liste();
  // Selected lines count from 1 and the entries from 0, hence the - 1. The first selected line is
  // the one removed. The selection is cleared before the rows are recounted, so it does not point
  // at a line that has gone.
  if (grille->NombreLignesSelectionnees() > 0)
    FEditions[OrdinalDeListe(AListe)].SupprimerBlocIp(int32_t(grille->GetLigneSelectionnee(1)) - 1);
  grille->ViderSelectionLignes();
  AjusterNombresLignes();
  Signaler();
}

void TFicheParametreSecuriteClientServeur::PageControlSecuriteChange() {
  // The help button and the level belong to the addresses tab. The connections are loaded when
  // their tab is opened, so switching to another tab does not cost that work.
  const bool premier = FPageControl->ActivePage() == FOngletAdresses;
  FPanelTitre->SetBoutonAide(premier);
  FGroupeNiveau->SetVisible(premier);
  if (FPageControl->ActivePage() == FOngletConnexions) AfficherConnexions();
}

void TFicheParametreSecuriteClientServeur::AfficherConnexions() {
  // The level is taken from the slider as it stands and handed over before the panel loads, so
  // that it is in place when the connections are shown.
  FPanneauControle->NiveauSecurite = uint32_t(FTrackBar->Position());
  FPanneauControle->ChargerDepuisCache(FCache);
}

// --- TFicheParametreSecuriteClientServeurAS ---

std::function<TypeJournalSecuriteDuJour(TEntiteAdministrable*)>
    TFicheParametreSecuriteClientServeur::LireJournalSecuriteControleur;

TFicheParametreSecuriteClientServeurAS::TFicheParametreSecuriteClientServeurAS(TComponent* AOwner,
                                                                               TEntiteAdministrable* AEntite,
                                                                               TypeGenresApplicationsQuorlin AGenres,
                                                                               const String& AIdentifiantAide)
    : TFicheParametreSecuriteClientServeur(AOwner), FEntite(AEntite) {
  // The local flag and the journal reader are set before Initialiser, which loads the page and
  // passes LireJournalSecurite on to the journal's source. AEntite is used without a test, so it
  // must not be null.
  PanneauControle()->ControleurLocal = AEntite->EstLocal();
  // The shared reader takes an entity while the page's own takes nothing, so the lambda binds this
  // entity. If no shared reader has been set, the page's is left as it is.
  if (LireJournalSecuriteControleur)
    LireJournalSecurite = [AEntite] { return LireJournalSecuriteControleur(AEntite); };
  Initialiser(AEntite->GetObjet<TGestionCacheParametresSecurite>(), AEntite->InformationApplication(), AGenres,
              AIdentifiantAide);
  // Registered last: the entity can then ask for a refresh only of a page whose cache and controls
  // are ready.
  FEntite->AjouterActualisable(this, false);
}

// An empty text allows changes; MettreAJourAffichage shows any other one as the reason for the
// refusal.
String TFicheParametreSecuriteClientServeurAS::RefusReglages() { return TGestionASBaseUTI::RefusReglagesEntite(FEntite); }

TFicheParametreSecuriteClientServeurAS::~TFicheParametreSecuriteClientServeurAS() {
  // Undoes the registration made in the constructor, with the same second argument. Without it the
  // entity would keep a pointer to a destroyed page, and the entity must itself outlive the page
  // for this call.
  FEntite->RetirerActualisable(this, false);
}

// --- TInstanciateurFrameParametreSecuriteClientServeurAS ---

TInstanciateurFrameParametreSecuriteClientServeurAS::TInstanciateurFrameParametreSecuriteClientServeurAS(
    TEntiteAdministrable* AEntite, TypeGenresApplicationsQuorlin AGenres, const String& AIdentifiantAide)
    : TInstanciateurFrameAS(AEntite), FGenres(AGenres), FIdentifiantAide(AIdentifiantAide) {}

TControl* TInstanciateurFrameParametreSecuriteClientServeurAS::CreerFrame(TComponent* AOwner) {
  // A new page at each call, built from the genres and the help identifier kept since the factory
  // was made. Its constructor already loads the settings and registers it with the entity.
  auto* frame = Nouveau<TFicheParametreSecuriteClientServeurAS>(AOwner, Entite, FGenres, FIdentifiantAide);
  frame->SetAlign(alClient);
  return frame;
}

} // namespace Quorlin
