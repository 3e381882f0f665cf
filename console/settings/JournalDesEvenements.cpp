#include "console/settings/JournalDesEvenements.h"

#include "application/DeclarationsServicesControleur.h"
#include "application/MessageSimple.h"
#include "common/foundation/DateFormat.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/settings/SourceJournalEvenementsAS.h"
#include "console/settings/TableJournalEvenements.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLCalendar.h"
#include "foundation/FinDePortee.h"
#include "ui/base/QLPNGImage.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/ElargissementColonne.h"
#include "ui/listframework/QLSelecStd.h"

#include <algorithm>

namespace Quorlin {

namespace {

struct TDescriptionColonne {
  TypeColListeEvenements Colonne;
  const char16_t* Nom;
  const char16_t* TitreCourt;
  const char16_t* TitreLong;
  int32_t Largeur;
  bool ToujoursVisible;
};
constexpr TDescriptionColonne KColonnes[] = {
    {TypeColListeEvenements::colDate, u"colDate", u"Date", u"Date", 120, true},
    {TypeColListeEvenements::colNiveau, u"colNiveau", u"Niv.", u"Niveau", 30, true},
    {TypeColListeEvenements::colCategorie, u"colCategorie", u"Catégorie", u"Catégorie", 95, false},
    {TypeColListeEvenements::colMessage, u"colMessage", u"Message", u"Message", 500, true},
};

// Day and time, four-digit year.
constexpr int32_t KOptionsDateEvenement = 24;
// Added to a text's width, it never fits its cell: the hint always shows.
constexpr int32_t KLargeurHintForcee = 1 << 20;

int32_t LigneDeDonneesJournal(TQuorlinListe* AGrille, int32_t ARow) { return ARow - AGrille->FixedRows() + 1; }

// Refreshes the page with the entity's refreshes.
class TActualisationJournal : public TImplemente<TObjetInterfacable, IActualisable> {
public:
  explicit TActualisationJournal(TFrameJournalDesEvenements* AFrame) : FFrame(AFrame) {}
  void Actualiser() override {
    if (FFrame) FFrame->Rafraichir();
  }
  void Detacher() { FFrame = nullptr; }

private:
  TFrameJournalDesEvenements* FFrame;
};

} // namespace

void TInfoColonneListeEvenements::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) {
  if (!Frame) return;
  TCanvas* canvas = ORVIKStringList->GetCanvasDessin();
  const int32_t ligne = LigneDeDonneesJournal(ORVIKStringList, ARow);
  if (Colonne == int32_t(TypeColListeEvenements::colNiveau)) {
    // The level is its picture, centred; its word is the cell's hint.
    const String nom = Frame->ImageNiveauCellule(ligne);
    TQLPngImage* image = nom.empty() ? nullptr : GetImageCache(nom);
    if (image)
      canvas->Draw(ARect.Left + (ARect.Width() - image->Width()) / 2,
                   ARect.Top + (ARect.Height() - image->Height()) / 2, *image);
    return;
  }
  // The cell's background as before, then its text on one line, centred
  // in the row's height as the level's picture beside it, ended by an
  // ellipsis where the column cuts it (the whole text is the cell's hint).
  canvas->TextRect(ARect, ARect.Left + 4, ARect.Top + 2, String());
  TRect texte = ARect;
  texte.Left += 4;
  texte.Right -= 2;
  canvas->TextRect(texte, Frame->TexteCellule(ligne, Colonne),
                   DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

TFrameJournalDesEvenements::TFrameJournalDesEvenements(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetName(u"FrameJournalDesEvenements");
  SetWidth(780);
  SetHeight(420);
  // The dates and the category at the screen's resolution (their text
  // grows with it).
  FPanelHaut = PanneauDeFiche(this, this, u"PanelHaut", alTop, ValeurAuDPI(28));
  auto libelle = [this](const char16_t* ANom, const String& ATexte) {
    // As high as the date beside it, its text on the middle, so that both
    // read on one line whatever the resolution.
    auto* l = ControleDeFiche<TQLLabel>(this, FPanelHaut, ANom, 0, 0, 20, ValeurAuDPI(20));
    l->SetCaption(ATexte);
    l->SetAlign(alLeft);
    l->SetAlignWithMargins(true);
    l->Margins().SetBounds(ValeurAuDPI(8), ValeurAuDPI(4), ValeurAuDPI(4), ValeurAuDPI(4));
    l->SetLayout(tlCenter);
    return l;
  };
  auto choixDate = [this](const char16_t* ANom) {
    auto* d = ControleDeFiche<TQLEditDateCalendar>(this, FPanelHaut, ANom, 0, 0, ValeurAuDPI(100), ValeurAuDPI(20));
    d->SetAlign(alLeft);
    d->SetAlignWithMargins(true);
    d->Margins().SetBounds(0, ValeurAuDPI(4), ValeurAuDPI(4), ValeurAuDPI(4));
    d->OnDateChange = [this](TObjet*) { DCDateChange(); };
    return d;
  };
  FLabelDu = libelle(u"LabelDu", Res(JournalDesEvenements_RS_Du));
  FDCDu = choixDate(u"DCDu");
  FLabelAu = libelle(u"LabelAu", Res(JournalDesEvenements_RS_Au));
  FDCAu = choixDate(u"DCAu");
  FPanelCat = PanneauDeFiche(this, FPanelHaut, u"PanelCat", alLeft, 0);
  FPanelCat->SetWidth(ValeurAuDPI(220));
  FPanelCat->SetShowHint(true);
  FBtnCategorie = Nouveau<TQLFlatBoutonImage>(this);
  FBtnCategorie->SetName(u"BtnCategorie");
  FBtnCategorie->SetParent(FPanelCat);
  FBtnCategorie->SetSansImage();
  FBtnCategorie->SetBounds(0, 0, 20, 20);
  FBtnCategorie->SetAlign(alLeft);
  FBtnCategorie->SetAlignWithMargins(true);
  FBtnCategorie->Margins().SetBounds(8, 4, 0, 4);
  FBtnCategorie->OnClick = [this](TObjet*) { BtnCategorieClick(); };
  FLabelCat = ControleDeFiche<TQLLabel>(this, FPanelCat, u"LabelCat", 0, 0, ValeurAuDPI(190), 15);
  FLabelCat->SetAlign(alLeft);
  FLabelCat->SetAlignWithMargins(true);
  FLabelCat->Margins().SetBounds(4, 7, 4, 6);
  OrdonnerControlesAlignes({FBtnCategorie, FLabelCat});
  OrdonnerControlesAlignes({FLabelDu, FDCDu, FLabelAu, FDCAu, FPanelCat});
  // No later day than today; nothing to choose before the first rows.
  const TDateTime aujourdhui = MaintenantCalendrier();
  for (TQLEditDateCalendar* d : {FDCDu, FDCAu}) {
    d->SetDateMax(aujourdhui);
    d->SetEnabled(false);
  }
  // The bottom bar and its buttons at the screen's dots per inch.
  FPanelBas = PanneauDeFiche(this, this, u"PanelBas", alBottom, ValeurAuDPI(34));
  FBtnRafraichir = BoutonDeFiche(this, FPanelBas, u"BtnRafraichir", alLeft,
                                 TRect{ValeurAuDPI(8), ValeurAuDPI(6), ValeurAuDPI(4), ValeurAuDPI(6)});
  FBtnRafraichir->SetWidth(ValeurAuDPI(90));
  FBtnRafraichir->SetCaption(Res(JournalDesEvenements_RS_Rafraichir));
  FBtnRafraichir->OnClick = [this](TObjet*) { Rafraichir(); };
  FBtnAssistance = Nouveau<TQLFlatBoutonImage>(this);
  FBtnAssistance->SetName(u"BtnAssistance");
  FBtnAssistance->SetParent(FPanelBas);
  FBtnAssistance->SetBounds(0, 0, ValeurAuDPI(24), ValeurAuDPI(24));
  FBtnAssistance->SetAlign(alLeft);
  FBtnAssistance->SetAlignWithMargins(true);
  FBtnAssistance->Margins().SetBounds(ValeurAuDPI(4), ValeurAuDPI(5), ValeurAuDPI(4), ValeurAuDPI(5));
  // The button draws its picture at the screen's dots per inch itself: the
  // picture is given as it is made, at 96.
  FBtnAssistance->SetImagePng(u"EnvoyerJournalSav");
  FBtnAssistance->SetBounds(0, 0, ValeurAuDPI(24), ValeurAuDPI(24));
  FBtnAssistance->SetHint(Res(JournalDesEvenements_RS_EnvoyerJournalAssistance));
  FBtnAssistance->SetShowHint(true);
  FBtnAssistance->OnClick = [this](TObjet*) { BtnAssistanceClick(); };
  OrdonnerControlesAlignes({FBtnRafraichir, FBtnAssistance});
  FListe = Nouveau<TQLSkinListe>(this);
  FListe->SetName(u"ListeEvenements");
  FListe->SetAlign(alClient);
  FListe->SetParent(this);
  FListe->SetShowHint(true);
  FListe->SetFixedCols(0);
  FListe->SetColCount(0);
  FListe->SetFixedRows(1);
  // Every column sorts but the message.
  FListe->SurAutoriserTri = [](TObjet*, int32_t, int32_t, const String& ANom, bool& AAccepte) {
    AAccepte = ANom != u"colMessage";
  };
  FListe->SurTrierColonnes = [this](TObjet*, const TypeTrisChanges&) { ListeEvenementsSurTrierColonnes(); };
  // Grouped by category, and every group opened or closed at once.
  FListe->SetAvecBouton(TypeBoutonInterne::bCumulEnListe, true);
  FListe->SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  if (TQLSkinListeBoutonImage* b = FListe->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe))
    b->SetHintHaut(Res(JournalDesEvenements_RS_OrdonnerParCategorie));
  FListe->OnBoutonFamillesClick = [this](TObjet*) { BoutonFamillesClick(); };
  // The level's picture says its word in a hint, however wide the column.
  FListe->SurAccederHint = [this](TObjet*, int32_t, int32_t ALigne, const String& ANomCol, int32_t& ALargeurSup) {
    if (ANomCol != u"colNiveau") return String();
    ALargeurSup = KLargeurHintForcee;
    return TexteCellule(ALigne, int32_t(TypeColListeEvenements::colNiveau));
  };
  FElargissements = std::make_unique<TTableElargissementsColonnes>();
  // Once the list itself took its new size.
  FListe->OnResize = [this](TObjet*) { ElargirColonnes(); };
  FabriquePatience = CreerFabriqueMerePatience(true);
}

void TFrameJournalDesEvenements::AvecSelection(const std::function<void()>& AAction) {
  if (!FTable) return;
  MemoriserSelection();
  AAction();
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::ListeEvenementsSurTrierColonnes() {
  const String nom = FListe->GetNomColonneTri(1);
  AvecSelection([&] {
    for (const TDescriptionColonne& d : KColonnes)
      if (nom == d.Nom) FTable->TrierPar(d.Colonne);
  });
}

void TFrameJournalDesEvenements::BoutonFamillesClick() {
  TQLSkinListeBoutonImage* b = FListe->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe);
  AvecSelection([&] { FTable->SetEnGroupes(b && b->Down()); });
}

void TFrameJournalDesEvenements::BtnCategorieClick() {
  if (!FTable) return;
  const std::vector<String> libelles(FTable->CategoriesConnues().begin(), FTable->CategoriesConnues().end());
  std::vector<int32_t> choisies;
  for (size_t i = 0; i < libelles.size(); ++i)
    if (FTable->CategoriesChoisies().count(libelles[i])) choisies.push_back(int32_t(i));
  TModalResult resultat = mrNone;
  const TPoint origine = FPanelCat->ClientOrigin();
  const TRect zone = Rect(origine.X, origine.Y, origine.X + FPanelCat->Width(), origine.Y + FPanelCat->Height());
  const std::vector<int32_t> choix = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
      Res(JournalDesEvenements_RS_SelectionCategories), libelles, {}, {}, {}, choisies,
      zone,
      {TypeOptionSelec::cSelecModale}, {}, Res(JournalDesEvenements_RS_Categorie), FPanelCat, resultat);
  if (resultat != mrOk) return;
  std::vector<String> retenues;
  for (int32_t i : choix)
    if (i >= 0 && size_t(i) < libelles.size()) retenues.push_back(libelles[size_t(i)]);
  AvecSelection([&] { FTable->FiltrerCategories(retenues); });
}

std::function<void(ISourceJournalEvenements*)> TFrameJournalDesEvenements::EnvoyerJournalAssistance;

void TFrameJournalDesEvenements::BtnAssistanceClick() {
  if (FSource && EnvoyerJournalAssistance) EnvoyerJournalAssistance(FSource.Get());
}

void TFrameJournalDesEvenements::MemoriserSelection() {
  FSelectionMemorisee.clear();
  if (!FTable) return;
  for (uint32_t ligne : FListe->GetSelection())
    if (const uint32_t numero = FTable->NumeroDeLigne(int32_t(ligne))) FSelectionMemorisee.insert(numero);
}

void TFrameJournalDesEvenements::RestaurerSelection() {
  if (!FTable) return;
  FListe->ViderSelection();
  for (uint32_t numero : FSelectionMemorisee)
    if (const int32_t ligne = FTable->LigneDeNumero(numero); ligne > 0) FListe->SelectionnerLigne(uint32_t(ligne));
}

void TFrameJournalDesEvenements::ElargirColonnes() {
  if (!FTable || !FElargissements) return;
  FElargissements->Elargir(FListe->Liste(), FListe->Width() - FListe->GetLargeurIdeale());
}

TFrameJournalDesEvenements::~TFrameJournalDesEvenements() {
  FListe->OnResize = nullptr;
  if (FTable) {
    FListe->SetInterfaceurListe(nullptr);
    FTable->Liberer();
  }
}

void TFrameJournalDesEvenements::CreerColonnes(bool AAvecCategorie) {
  TDictionnaireObjetsColonne objets;
  for (const TDescriptionColonne& d : KColonnes) {
    if (d.Colonne == TypeColListeEvenements::colCategorie && !AAvecCategorie) continue;
    auto* c = TQLInfoColonneClientGraphique::CreateTitre<TInfoColonneListeEvenements>(
        FListe, objets, d.Nom, d.TitreCourt, d.TitreLong, d.Largeur, String(), d.ToujoursVisible, nullptr);
    c->Frame = this;
    c->Colonne = int32_t(d.Colonne);
    FColonnes.push_back(c);
  }
  // The message takes the width the others leave.
  FElargissements->Clear();
  FElargissements->DefinirElargissement(u"colMessage", 1, 0);
}

std::vector<String> TFrameJournalDesEvenements::Colonnes() const {
  std::vector<String> r;
  for (const TInfoColonneListeEvenements* c : FColonnes) r.push_back(c->Nom);
  return r;
}

int32_t TFrameJournalDesEvenements::LargeurColonnes() const {
  int32_t l = 0;
  // Their own widths, before the message takes the spare width.
  for (const TInfoColonneListeEvenements* c : FColonnes) l += KColonnes[size_t(c->Colonne)].Largeur;
  return l;
}

void TFrameJournalDesEvenements::Initialiser(ISourceJournalEvenements* ASource, const std::vector<String>& ACategories,
                                             const TypeDescripteurArticleJournal& ADescripteur) {
  if (FTable) return;
  AjouterControlesSpecifiques();
  // The pickers' today: the period read ends on it.
  FSource = TRef<ISourceJournalEvenements>(ASource);
  FTable = Nouveau<TTableAffEvenement>(ASource, ACategories, ADescripteur, FabriquePatience.Get(),
                                       MaintenantCalendrier());
  // The list reads its sort directions through the table's interfaceur.
  FListe->SetInterfaceurListe(FTable->GetInterfaceurListe());
  FTable->SetEnGroupes(false);
  // One category asked: no category column at all.
  CreerColonnes(ACategories.size() != 1);
  // One sort level, newest first.
  FListe->SetNombreTris(1);
  FListe->SetNomColonneTri(1, u"colDate");
  FTable->AfficherLesPremiersEvenements();
  ActualiserListeEvenements();
}

void TFrameJournalDesEvenements::Rafraichir() {
  AvecSelection([this] { FTable->Raffraichir(); });
}

void TFrameJournalDesEvenements::SetEnGroupes(bool AEnGroupes) {
  AvecSelection([&] { FTable->SetEnGroupes(AEnGroupes); });
}

void TFrameJournalDesEvenements::ActualiserListeEvenements() {
  if (!FTable) return;
  FListe->SetRowCount(FListe->FixedRows() + FTable->NbLignes());
  const size_t n = FTable->CategoriesConnues().size(), m = FTable->CategoriesChoisies().size();
  FPanelCat->SetVisible(n > 1);
  FLabelCat->SetCaption(Format(Res(JournalDesEvenements_RS_Categories_S),
                               {m == n ? Res(JournalDesEvenements_RS_Toutes)
                                       : Format(u"%d/%d", {int32_t(m), int32_t(n)})}));
  String hint;
  for (const String& c : FTable->CategoriesChoisies()) {
    const String t = Trim(c);
    if (t.empty()) continue;
    if (!hint.empty()) hint += u"\r\n";
    hint += t;
  }
  FPanelCat->SetHint(hint);
  // Groups only with two categories or more; the category column only
  // while not grouped; every group opened or closed only when grouped.
  TQLSkinListeBoutonImage* groupes = FListe->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe);
  TQLSkinListeBoutonImage* deploiement = FListe->GetBoutonInterne(TypeBoutonInterne::bDeploiement);
  const bool groupage = n > 1;
  const bool enGroupes = groupes && groupes->Down();
  if (groupes) groupes->SetVisible(groupage);
  if (deploiement) {
    deploiement->SetVisible(groupage);
    deploiement->SetEnabled(enGroupes);
  }
  if (std::any_of(FColonnes.begin(), FColonnes.end(), [](const TInfoColonneListeEvenements* c) {
        return c->Colonne == int32_t(TypeColListeEvenements::colCategorie);
      }))
    FListe->SetColonneVisible(u"colCategorie", groupage && !enGroupes);
  FListe->LibelleExtraction().SetCaption(IntToStr(FTable->NombreEvenementsAffiches()));
  // The support request is the console's to give: no dead button meanwhile.
  FBtnAssistance->SetVisible(bool(EnvoyerJournalAssistance));
  ElargirColonnes();
  // Everything read: no day before the oldest one.  Each picker stops at
  // the other's day, so the end never comes before the start.
  // Nothing read leaves the pickers as they are: an empty date would clear
  // them, and a clearing is a change.
  const TypeIntervalDateTime& affichee = FTable->PeriodeAffichee();
  const bool lignes = FTable->NbArticles() > 0 && affichee.DateDebut != 0;
  if (lignes) {
    if (FTable->ToutCharge())
      for (TQLEditDateCalendar* d : {FDCDu, FDCAu}) d->SetDateMin(FTable->PeriodeChargee().DateDebut);
    FDCDu->SetDateMax(affichee.DateFin);
    FDCAu->SetDateMin(affichee.DateDebut);
    FDCDu->SetDate(affichee.DateDebut);
    FDCAu->SetDate(affichee.DateFin);
  }
  FDCDu->SetEnabled(lignes);
  FDCAu->SetEnabled(lignes);
  FListe->Invalidate();
}

void TFrameJournalDesEvenements::DCDateChange() {
  if (!FTable) return;
  FTable->AfficherLesEvements(FDCDu->Date(), FDCAu->Date());
  ActualiserListeEvenements();
}

String TFrameJournalDesEvenements::ImageNiveauCellule(int32_t ALigne) {
  if (!FTable || ALigne < 1 || ALigne > FTable->NbLignes()) return {};
  const TypeAffEvenement l = FTable->Lire(FTable->NumeroDeLigne(ALigne));
  return l.FEstUnCumul ? String() : ImageNiveau(l.Niveau);
}

String TFrameJournalDesEvenements::TexteCellule(int32_t ALigne, int32_t AColonne) {
  if (!FTable || ALigne < 1 || ALigne > FTable->NbLignes()) return {};
  const TypeAffEvenement l = FTable->Lire(FTable->NumeroDeLigne(ALigne));
  if (l.FEstUnCumul) return AColonne == int32_t(TypeColListeEvenements::colDate) ? l.Categorie : String();
  switch (TypeColListeEvenements(AColonne)) {
    case TypeColListeEvenements::colDate: return FormaterDate(l.Date, KOptionsDateEvenement);
    case TypeColListeEvenements::colNiveau: return LibelleNiveau(l.Niveau);
    case TypeColListeEvenements::colCategorie: return l.Categorie;
    case TypeColListeEvenements::colMessage: return l.Msg;
  }
  return {};
}

// --- the modal window and the dialog -------------------------------------------------------------

TFicheModaleJournalEvenements::TFicheModaleJournalEvenements(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheModaleJournalEvenements");
  SetPosition(poMainFormCenter);
  SetBorderStyle(bsSizeable);
  SetBounds(0, 0, 800, 480);
  FPanel1 = PanneauDeFiche(this, this, u"Panel1", alBottom, 34);
  FBtnFermer = BoutonDeFiche(this, FPanel1, u"BtnFermer", alRight, TRect{4, 6, 8, 6});
  FBtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  SetCaption(Res(JournalDesEvenements_RS_TitreFiche));
  FBtnFermer->SetCaption(Res(JournalDesEvenements_RS_Fermer));
  FFrame = Nouveau<TFrameJournalDesEvenements>(this);
  FFrame->SetAlign(alClient);
  FFrame->SetParent(this);
}

void TFicheModaleJournalEvenements::Preparer(ISourceJournalEvenements* ASource, const std::vector<String>& ACategories,
                                             const TypeDescripteurArticleJournal& ADescripteur) {
  FFrame->Initialiser(ASource, ACategories, ADescripteur);
  // Wide enough for the list's columns and its scroll bar.
  SetClientWidth(FFrame->LargeurColonnes() + 24);
}

TModalResult TFicheModaleJournalEvenements::Afficher(ISourceJournalEvenements* ASource,
                                                     const std::vector<String>& ACategories,
                                                     const TypeDescripteurArticleJournal& ADescripteur) {
  Preparer(ASource, ACategories, ADescripteur);
  return ShowModal();
}

bool AfficherJournalEvenementsDansDialogue(const String& ACaption, ISourceJournalEvenements* ASource,
                                           const std::vector<String>& ACategories,
                                           const TypeDescripteurArticleJournal& ADescripteur) {
  auto* frame = Nouveau<TFrameJournalDesEvenements>(nullptr);
  frame->Initialiser(ASource, ACategories, ADescripteur);
  auto* dialogue = Nouveau<TQLBoiteDeDialogueGenerale>(GetFicheParentePourDialogue(nullptr), TQLBDBoutons{QLBFermer},
                                                       ACaption, frame);
  TFinDePortee liberer([dialogue] { dialogue->Free(); });
  frame->SetAlign(alClient);
  dialogue->SetBorderStyle(bsSizeable);
  dialogue->ShowModal();
  return true;
}

// --- the controller's page ------------------------------------------------------------------

TFrameJournalDesEvenementsAS::TFrameJournalDesEvenementsAS(TComponent* AOwner, TGestionServeurAdministre* AEntite,
                                                           int32_t AMasqueRoles,
                                                           const std::vector<String>& ACategories)
    : TFrameJournalDesEvenements(AOwner),
      FEntite(AEntite),
      FSource(Nouveau<TSourceJournalEvenementsAS>(AEntite, AMasqueRoles)) {
  SetName(u"FrameJournalDesEvenementsAS");
  Initialiser(FSource.Get(), ACategories, TypeDescripteurArticleJournal());
  auto* actualisation = Nouveau<TActualisationJournal>(this);
  FActualisable = TRef<IInterface>(static_cast<IActualisable*>(actualisation));
  if (FEntite) FEntite->AjouterActualisable(actualisation, false);
  LireEnvoiRapports();
}

TFrameJournalDesEvenementsAS::~TFrameJournalDesEvenementsAS() {
  if (TRef<IActualisable> a = Supports<IActualisable>(FActualisable.Get())) {
    if (FEntite) FEntite->RetirerActualisable(a.Get(), false);
    static_cast<TActualisationJournal*>(a.Get())->Detacher();
  }
  if (FSource) FSource->Detacher();
}

void TFrameJournalDesEvenementsAS::AjouterControlesSpecifiques() {
  FCaseEnvoiRapports = ControleDeFiche<TQLCheckBox>(this, this, u"CaseEnvoiRapports", 4, 0, 500, 20);
  FCaseEnvoiRapports->SetAlignWithMargins(true);
  FCaseEnvoiRapports->Margins().SetBounds(4, 4, 4, 8);
  FCaseEnvoiRapports->SetAlign(alTop);
  FCaseEnvoiRapports->SetCaption(Res(JournalDesEvenements_RS_EnvoiRapports));
  FCaseEnvoiRapports->OnClick = [this](TObjet*) { CaseEnvoiRapportsClick(); };
}

void TFrameJournalDesEvenementsAS::Rafraichir() {
  TFrameJournalDesEvenements::Rafraichir();
  LireEnvoiRapports();
}

void TFrameJournalDesEvenementsAS::LireEnvoiRapports() {
  if (!FCaseEnvoiRapports || !FEntite) return;
  TRef<IServiceAdministrationApplicatifServeur> service;
  try {
    if (FEntite->TryGetService(service) && service)
      SetCheckedSansOnClick(FCaseEnvoiRapports, service->GetConfigRapportErreur());
  } catch (const Exception&) {
    // Read again at the next refresh.
  }
}

void TFrameJournalDesEvenementsAS::CaseEnvoiRapportsClick() {
  try {
    TRef<IServiceAdministrationApplicatifServeur> service;
    if (!FEntite || !FEntite->TryGetService(service) || !service)
      throw Exception(Res(JournalDesEvenements_RS_ConnexionInterrompue));
    service->SetConfigRapportErreur(FCaseEnvoiRapports->Checked());
  } catch (const Exception&) {
    AfficherMessageErreur(Res(JournalDesEvenements_RS_ConnexionInterrompue));
  }
}

TInstanciateurJournalDesEvenements::TInstanciateurJournalDesEvenements(TGestionServeurAdministre* AEntite,
                                                                       int32_t AMasqueRoles)
    : TInstanciateurFrameAS(AEntite), EtatClavier(&EtatModificateursClavier), FEntiteAS(AEntite),
      FMasqueRoles(AMasqueRoles) {}

TControl* TInstanciateurJournalDesEvenements::CreerFrame(TComponent* AOwner) {
  const TShiftState etat = EtatClavier ? EtatClavier() : TShiftState{};
  const bool toutes = etat == TShiftState{ssShift, ssCtrl};
  return Nouveau<TFrameJournalDesEvenementsAS>(AOwner, FEntiteAS, FMasqueRoles,
                                               toutes ? std::vector<String>() : GetCategories());
}

} // namespace Quorlin
