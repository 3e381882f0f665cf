#include "console/import/FrameImportSelectionChamps.h"

#include "console/import/FicheImportSelectionChamps.h"
#include "console/import/ImportSourceAvecSelection.h"
#include "foundation/Chaine.h"
#include "foundation/FabriqueProgression.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <algorithm>

namespace Quorlin {

namespace {

using S = TypeSolutionErreurImportation;

// A preview column: its drawing is the frame's.
class TInfoColonneAffListe : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneAffListe, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override {
    if (FFrame) FFrame->DessinerCellule(Nom, ACol, ARow, ARect, AState);
  }
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override {
    if (FFrame) FFrame->DessinerCelluleTitre(Nom, ACol, ARow, ARect, AState);
  }

  TFrameImportSelectionChamps* FFrame = nullptr;
};

// The field menu: its items are drawn by the frame.
class TPopupChoixColonne : public TQLPopupMenu {
  QL_CLASSE(TPopupChoixColonne, TQLPopupMenu)
public:
  using TQLPopupMenu::TQLPopupMenu;
  TFrameImportSelectionChamps* FFrame = nullptr;

protected:
  bool ElementDessine(const TMenuItem* AItem) const override { return FFrame && !AItem->EstSeparateur(); }
  void DessinerElement(TCanvas& ACanvas, TMenuItem* AItem, const TRect& ARect, bool ASelectionne) override {
    FFrame->DessinerMenuItem(ACanvas, AItem, ARect, ASelectionne);
  }
};

// The waiting window told how far the source has read.
class TRecepteurPatience : public IRecepteurProgressionImport {
public:
  explicit TRecepteurPatience(IProgression* AProgression) : FProgression(AProgression) {}
  void SetMaximum(int32_t AMaximum) override {
    if (FProgression) FProgression->SetMax(AMaximum);
  }
  void SetPosition(int32_t APosition) override {
    if (FProgression) FProgression->SetPosition(APosition);
  }

private:
  IProgression* FProgression;
};

// The entries that add a copy of a duplicable category.
constexpr const char16_t* KNomItemAjouter = u"CmdAjouterCategorie";

String SansEsperluette(const String& ATexte) { return StringReplaceTout(ATexte, u"&", u""); }

} // namespace

TFrameImportSelectionChamps::TFrameImportSelectionChamps(TComponent* AOwner) : THerite(AOwner) {
  FabriquePatience = [] {
    return CreerFenetrePatience({TQLPatienceOption::QLPOPourcentageProgression}, String());
  };
  Construire();
}

TFrameImportSelectionChamps::~TFrameImportSelectionChamps() { OublierCorrespondance(); }

void TFrameImportSelectionChamps::Construire() {
  SetName(u"FrameImportSelectionChamps");
  FPanelMessage = Nouveau<TQLSkinPanel>(this);
  FPanelMessage->SetName(u"PanelMessage");
  FPanelMessage->SetParent(this);
  FPanelMessage->SetAlign(alBottom);
  FPanelMessage->SetHeight(20);
  FLabelChampsObligatoires = Nouveau<TQLLabel>(this);
  FLabelChampsObligatoires->SetName(u"LabelChampsObligatoires");
  FLabelChampsObligatoires->SetParent(FPanelMessage);
  FLabelChampsObligatoires->SetLeft(4);
  FLabelChampsObligatoires->SetTop(3);
  FLabelChampsObligatoires->SetCaption(Res(FrameImportSelectionChamps_RS_AuMoinsUnChampObligatoire));
  FLabelMessageErreur = Nouveau<TQLLabel>(this);
  FLabelMessageErreur->SetName(u"LabelMessageErreur");
  FLabelMessageErreur->SetParent(FPanelMessage);
  FLabelMessageErreur->SetTop(3);
  FLabelMessageErreur->SetLeft(FLabelChampsObligatoires->Left() + FLabelChampsObligatoires->Width() + 10);
  FLabelMessageErreur->Font()->SetColor(clRed);
  FLabelMessageErreur->SetCaption(String());

  FAffListe = Nouveau<TQLSkinListe>(this);
  FAffListe->SetName(u"AffListe");
  FAffListe->SetParent(this);
  FAffListe->SetAlign(alClient);
  FAffListe->SetFixedCols(0);
  FAffListe->SetFixedRows(1);
  TListOptions options = FAffListe->Options();
  options.Inclure(TListOption::goColSizing);
  options.Inclure(TListOption::goTabs);
  options.Inclure(TListOption::goThumbTracking);
  FAffListe->SetOptions(options);
  FAffListe->SetOrvikOptions({TOrvikOption::SansSelection});
  FAffListe->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  FAffListe->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FAffListe->SetRowCount(1);
  // The list numbers data lines from 1 under its title rows.
  FAffListe->SurAccederHint = [this](TObjet*, int32_t, int32_t ALigne, const String& ANomCol, int32_t&) {
    return HintCellule(ANomCol, ALigne);
  };
  FAffListe->SurForcerHint = [this](TObjet*, int32_t ALigne, const String& ANomCol) {
    return CelluleApercu(ANomCol, ALigne).Solution != S::SEI_OK;
  };
  FAffListe->SurTailleColonneChangee = [this](TObjet*, int32_t ANumero) {
    const String nom = FAffListe->GetNomColonne(ANumero);
    if (!nom.empty()) FLargeursColonnes[nom] = FAffListe->GetLargeurColonne(nom);
  };
  FAffListe->OnMouseDown = [this](TObjet*, TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
    AffListeMouseDown(AButton, AShift, X, Y);
  };
  FAffListe->OnMouseMove = [this](TObjet*, TShiftState AShift, int32_t X, int32_t Y) {
    AffListeMouseMove(AShift, X, Y);
  };
  FAffListe->OnKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState AShift) { AffListeKeyDown(AKey, AShift); };

  auto* popup = Nouveau<TPopupChoixColonne>(this);
  popup->FFrame = this;
  popup->SetName(u"PopupChoixColonne");
  FPopupChoixColonne = popup;
  // The items of the form, until the menu is first built.
  TMenuItem* nonImporte = Nouveau<TMenuItem>(FPopupChoixColonne->Items());
  nonImporte->SetName(u"CmdChampNonImporte");
  nonImporte->SetCaption(Res(FrameImportSelectionChamps_RS_ChampNonImporte));
  TMenuItem* separateur = Nouveau<TMenuItem>(FPopupChoixColonne->Items());
  separateur->SetName(u"Separateur");
  separateur->SetCaption(u"-");
}

// --- IImportSelectionChamps -------------------------------------------------------------

void TFrameImportSelectionChamps::Initialiser(TViewImportSimulation* AView, TViewImportExportTable* AViewTable,
                                              TImport* AImport, TCorrespondanceImport* ACorrespondanceReference,
                                              bool AReinitialiser) {
  FView = AView;
  FViewTable = AViewTable;
  FImport = AImport;
  FCorrespondanceReference = ACorrespondanceReference;
  if (FView) FView->FViewTable = AViewTable;
  if (AReinitialiser) {
    OublierCorrespondance();
    FSource = FView && FView->FViewSource ? FView->FViewSource->FSource : nullptr;
    FProprietaireCorrespondance = true;
    ReconstruireCorrespondance();
  }
  Actualiser(AReinitialiser);
}

void TFrameImportSelectionChamps::PlacerDans(TWinControl* AParent) {
  SetAlign(alClient);
  SetParent(AParent);
}

void TFrameImportSelectionChamps::Masquer() {
  FAffListe->SetVisible(false);
  FAffListe->ViderColonnes();
  FAffListe->SetRowCount(FAffListe->FixedRows());
  FPanelMessage->SetVisible(false);
}

void TFrameImportSelectionChamps::SetSurModification(TNotifyEvent ASurModification) {
  FSurModification = std::move(ASurModification);
}

TCorrespondanceImport* TFrameImportSelectionChamps::GetCorrespondance() {
  return FAffListe->Visible() ? FCorrespondance : nullptr;
}

// --- Sources whose columns are chosen -----------------------------------------------------

void TFrameImportSelectionChamps::ConfigurerPourSelection() {
  FAffListe->SetOrvikOptions({TOrvikOption::AvecSuppression, TOrvikOption::SansSelection});
  FAffListe->SurSuppression = [this](TObjet*) { SupprimerColonne(); };
  FAffListe->OnDragTitle = [this](TObjet*, int32_t, int32_t) {
    const std::vector<String> colonnes = ColonnesAffichees();
    if (FColonneCourante < 0 || size_t(FColonneCourante) >= colonnes.size()) return String();
    return colonnes[size_t(FColonneCourante)];
  };
  FAffListe->SetFixedRows(2);
  FAffListe->SetAvecBouton(TypeBoutonInterne::bCle, true);
  FAffListe->OnBoutonCleClick = [this](TObjet*) { ButtonChoixColonnesClick(); };
  FAffListe->Invalidate();
}

void TFrameImportSelectionChamps::InitialiserAvecSource(TViewImportSimulation* AView,
                                                        TViewImportExportTable* AViewTable, TSourceImport* ASource,
                                                        TImport* AImport, TCorrespondanceImport* ACorrespondance,
                                                        TCorrespondanceImport* ACorrespondanceReference) {
  OublierCorrespondance();
  FView = AView;
  FViewTable = AViewTable;
  FImport = AImport;
  FCorrespondanceReference = ACorrespondanceReference;
  FSource = ASource;
  FCorrespondance = ACorrespondance;
  FProprietaireCorrespondance = false;
  if (FView) FView->FViewTable = AViewTable;
  FSeulementColonnesAssociees =
      FView && (FView->FTypeSource == TypeSourceImport::tsiLDAP || FView->FTypeSource == TypeSourceImport::tsiSQL) &&
      FView->FViewSource && FView->FViewSource->FMasquerChampsIgnores;
  if (FSource) {
    ReconstruireCorrespondance();
    Actualiser(true);
  } else {
    Actualiser(false);
  }
}

// --- Mappings -----------------------------------------------------------------------------

void TFrameImportSelectionChamps::OublierCorrespondance() {
  if (FProprietaireCorrespondance && FCorrespondance) delete FCorrespondance;
  FCorrespondance = nullptr;
  FProprietaireCorrespondance = false;
}

void TFrameImportSelectionChamps::ReconstruireCorrespondance() {
  if (!FSource) return;
  TCorrespondanceImport* avant = FCorrespondance;
  TCorrespondanceImport* c = FCorrespondance;
  FSource->InitialiserCorrespondance(c);
  if (c != avant) {
    // A mapping the source made anew is the frame's (the caller, when the
    // mapping was the caller's, never hears of the new one).
    if (avant && FProprietaireCorrespondance) delete avant;
    FProprietaireCorrespondance = true;
  }
  FCorrespondance = c;
}

void TFrameImportSelectionChamps::AppliquerReference() {
  if (!FCorrespondance || !FCorrespondanceReference) return;
  for (int32_t i = 0; i < FCorrespondance->GetNombre(); ++i) {
    const String nom = FCorrespondance->GetNomSource(i);
    if (TChampImport* champ = FCorrespondanceReference->GetChamp(nom)) FCorrespondance->Associer(nom, champ);
  }
}

namespace {

// A name as a header row or a caption writes it, reduced to its letters
// and digits, lower case, without accents: "E-mail" and "email" meet.
String NomReduit(StringView ANom) {
  String r;
  for (const char16_t c : AnsiLowerCase(SupprimerAccents(ANom)))
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) r += c;
  return r;
}

} // namespace

void TFrameImportSelectionChamps::AssocierParEnTetes() {
  if (!FCorrespondance || !FSource || !FViewTable || !FImport) return;
  const std::vector<String> entetes = FSource->GetEnTetesColonnes();
  if (entetes.empty()) return;
  // The fields the header may name, by their reduced names.
  std::vector<std::pair<std::vector<String>, TChampImportExport*>> champs;
  for (int32_t position = 0; position < FViewTable->GetNombreChamps(); ++position) {
    const String nom = FViewTable->GetNomChampParPosition(position);
    if (nom.empty()) continue;
    TChampImportExport* champ = FImport->ChercherChampParChemin(nom);
    if (!champ) champ = FImport->ChercherChamp(nom);
    if (!champ || champ->EstComposite()) continue;
    std::vector<String> noms{NomReduit(champ->FNom), NomReduit(FViewTable->GetLibelleChampParPosition(position, false))};
    for (const String& autre : champ->FNomsEnTete) noms.push_back(NomReduit(autre));
    champs.emplace_back(std::move(noms), champ);
  }
  const auto dejaAssocie = [this](TChampImportExport* AChamp) {
    for (int32_t i = 0; i < FCorrespondance->GetNombre(); ++i)
      if (FCorrespondance->GetChampImportExportParIndex(i) == AChamp) return true;
    return false;
  };
  for (int32_t i = 0; i < FCorrespondance->GetNombre() && size_t(i) < entetes.size(); ++i) {
    if (FCorrespondance->GetChampImportExportParIndex(i)) continue;
    const String entete = NomReduit(entetes[size_t(i)]);
    if (entete.empty()) continue;
    for (const auto& [noms, champ] : champs) {
      if (std::find(noms.begin(), noms.end(), entete) == noms.end()) continue;
      if (dejaAssocie(champ)) break;
      const String colonne = FCorrespondance->GetNomSource(i);
      FCorrespondance->Associer(colonne, champ);
      if (FCorrespondanceReference) FCorrespondanceReference->Associer(colonne, champ);
      break;
    }
  }
}

TChampImportExport* TFrameImportSelectionChamps::ChampDeColonne(const String& AColonne) const {
  if (!FCorrespondance) return nullptr;
  const int32_t n = FCorrespondance->GetNombre();
  for (int32_t i = 0; i < n; ++i)
    if (FCorrespondance->GetNomSource(i) == AColonne) return FCorrespondance->GetChampImportExportParIndex(i);
  return nullptr;
}

void TFrameImportSelectionChamps::Notifier() {
  if (FSurModification) FSurModification(this);
}

// --- The preview ----------------------------------------------------------------------------

int32_t TFrameImportSelectionChamps::NombreLignesTitre() const { return FAffListe->FixedRows(); }

std::vector<String> TFrameImportSelectionChamps::ColonnesAffichees() const {
  std::vector<String> r;
  TQuorlinListe* grille = FAffListe->Liste();
  for (int32_t i = 0; i < FAffListe->ColCount(); ++i)
    if (TAbstractInfoColonne* c = grille->GetColonneAffichee(i)) r.push_back(c->Nom);
  return r;
}

void TFrameImportSelectionChamps::Actualiser(bool AReinitialiser) {
  if (AReinitialiser) {
    FLargeursColonnes.clear();
    AppliquerReference();
    AssocierParEnTetes();
  }
  ConstruireMenuChamps();
  TQuorlinListe* grille = FAffListe->Liste();
  const int32_t gauche = grille->LeftCol();
  const int32_t haut = grille->TopRow();
  FAffListe->SetVisible(false);
  FAffListe->ViderColonnes();
  FAffListe->SetRowCount(NombreLignesTitre());
  if (FSource) {
    TDictionnaireObjetsColonne objets;
    const int32_t n = FSource->GetNbChampsSources();
    for (int32_t i = 0; i < n; ++i) {
      const String nom = FSource->GetChampSource(i);
      if (FSeulementColonnesAssociees && !ChampDeColonne(nom)) continue;
      auto* colonne =
          TInfoColonneAffListe::CreateNom<TInfoColonneAffListe>(FAffListe, objets, nom, 50, String());
      colonne->FFrame = this;
    }
  }
  Simuler();
  const int32_t colonnes = int32_t(ColonnesAffichees().size());
  FAffListe->SetRowCount(NombreLignesTitre() + (colonnes == 0 || !FView ? 0 : FView->GetNbLignes()));
  if (FColonneCourante >= colonnes) FColonneCourante = colonnes - 1;
  if (gauche < FAffListe->ColCount()) grille->SetLeftCol(gauche);
  if (haut < FAffListe->RowCount()) grille->SetTopRow(haut);
  FAffListe->SetVisible(true);
  FAffListe->Invalidate();
  // The note on the stars only where a title may carry one.
  const bool etoiles = AUnChampRequis();
  FLabelChampsObligatoires->SetVisible(etoiles);
  FLabelMessageErreur->SetLeft(etoiles ? FLabelChampsObligatoires->Left() + FLabelChampsObligatoires->Width() + 10
                                       : FLabelChampsObligatoires->Left());
  FPanelMessage->SetVisible(true);
}

bool TFrameImportSelectionChamps::AUnChampRequis() const {
  if (!FCorrespondance || !FViewTable || !FImport) return false;
  // A title starred...
  for (const String& colonne : ColonnesAffichees()) {
    TChampImportExport* champ = ChampDeColonne(colonne);
    if (champ && FCorrespondance->EstRequis(champ)) return true;
  }
  // ...or a required field still to give, starred in the columns' menus.
  for (int32_t position = 0; position < FViewTable->GetNombreChamps(); ++position) {
    const String nom = FViewTable->GetNomChampParPosition(position);
    if (nom.empty()) continue;
    TChampImportExport* champ = FImport->ChercherChampParChemin(nom);
    if (!champ) champ = FImport->ChercherChamp(nom);
    if (champ && FCorrespondance->EstRequisManquant(champ)) return true;
  }
  return false;
}

void TFrameImportSelectionChamps::Simuler() {
  TRef<IProgression> patience = FabriquePatience ? FabriquePatience() : TRef<IProgression>();
  if (patience) patience->Demarrer();
  struct TArret {
    IProgression* P;
    ~TArret() {
      if (P) P->Arreter();
    }
  } arret{patience.Get()};
  if (FCorrespondance && FImport && FView && FSource) {
    TRecepteurPatience recepteur(patience.Get());
    FImport->FSimulation = true;
    std::unique_ptr<TImportSimulation> simulation(
        Nouveau<TImportSimulation>(FImport, FCorrespondance, FImport->FContexte));
    struct TRestauration {
      TImport* Import;
      TSourceImport* Source;
      ~TRestauration() {
        Import->FSimulation = false;
        Source->FProgression = nullptr;
      }
    } restauration{FImport, FSource};
    FSource->FProgression = &recepteur;
    FView->InitSimulation(FCorrespondance);
    FImport->ValiderCorrespondance(FCorrespondance, FView->HandlerErreurImportCorrespondance());
    simulation->Simuler(FSource, FView, FView->HandlerErreurImportSimulation());
    CalculerLargeursColonnes();
  } else if (FView) {
    FView->InitSimulation(nullptr);
  }
  const int32_t manquants = ChampsManquants();
  FLabelMessageErreur->SetCaption(
      manquants > 0 ? Format(Res(FrameImportSelectionChamps_RS_ChampsManquants_D), {int64_t(manquants)}) : String());
  if (FSurSimulation) FSurSimulation();
}

int32_t TFrameImportSelectionChamps::ChampsManquants() const {
  return FView ? FView->FNbChampsObligatoiresManquants : 0;
}

void TFrameImportSelectionChamps::CalculerLargeursColonnes() {
  if (!FCorrespondance || FAffListe->ColCount() == 0 || ColonnesAffichees().empty()) return;
  TCanvas* canvas = FAffListe->Liste()->GetCanvasDessin();
  const int32_t lignesTitre = NombreLignesTitre();
  const int32_t maximum = FAffListe->Width() - 100;
  for (int32_t i = 0; i < FCorrespondance->GetNombre(); ++i) {
    const String nom = FCorrespondance->GetNomSource(i);
    int32_t largeur;
    auto trouve = FLargeursColonnes.find(nom);
    if (trouve != FLargeursColonnes.end()) {
      largeur = trouve->second;
    } else {
      largeur = canvas->TextWidth(LibelleTitre(nom, 0)) + 50;
      if (lignesTitre >= 2) largeur = std::max(largeur, canvas->TextWidth(LibelleTitre(nom, 1)) + 50);
      for (int32_t ligne = 1; ligne <= FView->GetNbLignes(); ++ligne)
        largeur = std::max(largeur, canvas->TextWidth(CelluleApercu(nom, ligne).Texte) + 15);
      largeur = std::min(largeur, maximum);
      FLargeursColonnes[nom] = largeur;
    }
    if (FAffListe->GetNumeroColonne(nom) >= 0) FAffListe->SetLargeurColonne(nom, largeur);
  }
}

int32_t TFrameImportSelectionChamps::LargeurMemorisee(const String& AColonne) const {
  auto trouve = FLargeursColonnes.find(AColonne);
  return trouve == FLargeursColonnes.end() ? -1 : trouve->second;
}

String TFrameImportSelectionChamps::LibelleTitre(const String& AColonne, int32_t ARowTitre) const {
  if (!FCorrespondance) return String();
  const int32_t lignes = NombreLignesTitre();
  if (lignes >= 2 && ARowTitre == 0) return AColonne;
  if (ARowTitre != lignes - 1) return String();
  TChampImportExport* champ = ChampDeColonne(AColonne);
  if (!champ) return Res(FrameImportSelectionChamps_RS_AAssocier);
  String libelle = FViewTable ? FViewTable->GetLibelleChampParNom(champ->GetPath(), true) : champ->FNom;
  if (libelle.empty()) libelle = champ->FNom;
  // Starred as in the column's menu: a field required on its own, or one
  // of a group of which one at least must be given.
  return FCorrespondance->EstRequis(champ) ? u"* " + libelle : libelle;
}

TFrameImportSelectionChamps::TypeCelluleApercu TFrameImportSelectionChamps::CelluleApercu(const String& AColonne,
                                                                                          int32_t ALigne) const {
  TypeCelluleApercu c;
  if (!FView || AColonne.empty() || ALigne < 1 || ALigne > FView->GetNbLignes()) return c;
  String valeur;
  FView->GetInfosChamp(AColonne, ALigne, valeur, c.Solution, &c.Message);
  c.Texte = valeur.empty() ? Res(FrameImportSelectionChamps_RS_Vide) : valeur;
  if (!ChampDeColonne(AColonne)) c.Etat.Inclure(TOrvikDrawState::gdNotEditable);
  switch (c.Solution) {
    case S::SEI_Modification:
    case S::SEI_AIgnorer:
    case S::SEI_ValeurDefaut:
      c.Style = {fsItalic};
      c.Couleur = RGB(255, 0, 0);
      break;
    case S::SEI_PasDeSolution:
    case S::SEI_ImportImpossible:
      c.Style = {fsBold};
      c.Couleur = RGB(255, 0, 0);
      break;
    case S::SEI_NonTraite:
      c.Style = {fsItalic};
      c.Etat.Inclure(TOrvikDrawState::gdNotEditable);
      break;
    case S::SEI_Conseil:
      c.Style = {fsItalic};
      c.Couleur = RGB(255, 165, 0);
      break;
    default: break;
  }
  return c;
}

String TFrameImportSelectionChamps::TitreVerdict(TypeSolutionErreurImportation ASolution) {
  switch (ASolution) {
    case S::SEI_Modification: return Res(FrameImportSelectionChamps_RS_ImportErreurChampCorrige);
    case S::SEI_AIgnorer:
    case S::SEI_ValeurDefaut: return Res(FrameImportSelectionChamps_RS_ImportErreurChampIgnore);
    case S::SEI_PasDeSolution: return Res(FrameImportSelectionChamps_RS_ImportErreurLigneIgnoree);
    case S::SEI_ImportImpossible: return Res(FrameImportSelectionChamps_RS_ImportErreurImportImpossible);
    case S::SEI_NonTraite: return Res(FrameImportSelectionChamps_RS_ImportErreurLigneNonTraitee);
    case S::SEI_Conseil: return Res(FrameImportSelectionChamps_RS_ImportErreurConseilChamp);
    default: return String();
  }
}

String TFrameImportSelectionChamps::HintCellule(const String& AColonne, int32_t ALigne) const {
  if (!FSource || AColonne.empty()) return String();
  const TypeCelluleApercu c = CelluleApercu(AColonne, ALigne);
  const String titre = TitreVerdict(c.Solution);
  return titre.empty() ? c.Message : titre + u"\r\n" + c.Message;
}

void TFrameImportSelectionChamps::DessinerCellule(const String& AColonne, int32_t ACol, int32_t ARow,
                                                  const TRect& ARect, TListOrvikDrawState AState) {
  const TypeCelluleApercu c = CelluleApercu(AColonne, ARow - NombreLignesTitre() + 1);
  TListOrvikDrawState etat = AState;
  for (TOrvikDrawState e : {TOrvikDrawState::gdNotEditable, TOrvikDrawState::gdSelected})
    if (c.Etat.Contient(e)) etat.Inclure(e);
  const std::vector<String> colonnes = ColonnesAffichees();
  if (FColonneCourante >= 0 && size_t(FColonneCourante) < colonnes.size() &&
      colonnes[size_t(FColonneCourante)] == AColonne)
    etat.Inclure(TOrvikDrawState::gdSelected);
  (void)ACol;
  TRect sortie;
  FAffListe->Liste()->DrawStdCell(sortie, ARect, c.Texte, etat, taLeftJustify, c.Style, c.Couleur, bsSolid);
}

void TFrameImportSelectionChamps::DessinerCelluleTitre(const String& AColonne, int32_t ACol, int32_t ARow,
                                                       const TRect& ARect, TListOrvikDrawState AState) {
  (void)ACol;
  (void)AState;
  TQuorlinListe* grille = FAffListe->Liste();
  const String texte = LibelleTitre(AColonne, ARow);
  TRect r = ARect;
  r.Left += 2;
  r.Right -= 2;
  if (ARow == NombreLignesTitre() - 1 && FCorrespondance) {
    if (!FImageTitre) FImageTitre = GetImageCache(u"TriCurseur");
    if (FImageTitre) {
      TQuorlinListe::TypeRectsImageTexte rects;
      grille->DrawPicTitle(rects, r, FImageTitre, TPicTextPosition::ptpLeftPicCenterTxt, texte, texte);
      return;
    }
  }
  TRect sortie;
  grille->DrawTitle(sortie, r, texte, texte, true, clNone, clNone, clNone, {});
}

// --- The field menu --------------------------------------------------------------------------

void TFrameImportSelectionChamps::ConstruireMenuChamps() {
  TMenuItem* racine = FPopupChoixColonne->Items();
  while (racine->Count() > 0) racine->Items(racine->Count() - 1)->Free();
  auto ajouter = [this](TMenuItem* AParent, const String& ACaption, int32_t ATag) {
    TMenuItem* item = Nouveau<TMenuItem>(AParent);
    item->SetCaption(ACaption);
    item->SetTag(ATag);
    if (ATag != KTagSeparateur && ATag != KTagSousMenu) item->OnClick = [this](TObjet* S) {
      ChoisirChamp(static_cast<TMenuItem*>(S));
    };
    return item;
  };
  ajouter(racine, Res(FrameImportSelectionChamps_RS_AAssocier), KTagAAssocier);
  ajouter(racine, u"-", KTagSeparateur);
  if (!FViewTable) return;
  for (int32_t position = 0; position < FViewTable->GetNombreChamps(); ++position) {
    TMenuItem* parent = racine;
    for (const String& categorie : FViewTable->GetCategoriesChampParPosition(position)) {
      TMenuItem* sousMenu = nullptr;
      const String cle = AnsiLowerCase(Trim(categorie));
      for (int32_t i = 0; i < parent->Count() && !sousMenu; ++i) {
        TMenuItem* candidat = parent->Items(i);
        if (candidat->Tag() == KTagSousMenu && AnsiLowerCase(Trim(candidat->Caption())) == cle) sousMenu = candidat;
      }
      if (!sousMenu) sousMenu = ajouter(parent, categorie, KTagSousMenu);
      parent = sousMenu;
    }
    ajouter(parent, FViewTable->GetLibelleChampParPosition(position, false), position);
  }
  if (FViewTable->AvecDuplicationCategorie()) AjouterItemsDuplication(racine);
}

void TFrameImportSelectionChamps::AjouterItemsDuplication(TMenuItem* AMenu) {
  for (int32_t i = 0; i < AMenu->Count(); ++i) {
    TMenuItem* sousMenu = AMenu->Items(i);
    if (sousMenu->Tag() != KTagSousMenu) continue;
    // The first field of the submenu, however deep, taken before the
    // submenus inside receive their own entries.
    TMenuItem* premier = sousMenu;
    while (premier && premier->Tag() == KTagSousMenu) premier = premier->Count() > 0 ? premier->Items(0) : nullptr;
    AjouterItemsDuplication(sousMenu);
    if (!premier || premier->Tag() < 0) continue;
    const std::vector<String> categories = FViewTable->GetCategoriesChampParPosition(premier->Tag());
    int32_t position = -1;
    if (categories.empty() || !FViewTable->EstCategorieDuplicable(categories, position)) continue;
    TMenuItem* ajout = Nouveau<TMenuItem>(sousMenu);
    sousMenu->Remove(ajout);
    sousMenu->Insert(0, ajout);
    ajout->SetName(KNomItemAjouter);
    ajout->SetCaption(Format(Res(FrameImportSelectionChamps_RS_Ajouter_S), {categories.back()}));
    ajout->SetTag(position);
    ajout->OnClick = [this, position](TObjet*) {
      FViewTable->DupliquerCategorieParPosition(position);
      ConstruireMenuChamps();
    };
    TMenuItem* trait = Nouveau<TMenuItem>(sousMenu);
    sousMenu->Remove(trait);
    sousMenu->Insert(1, trait);
    trait->SetCaption(u"-");
    trait->SetTag(KTagSeparateur);
  }
}

TChampImportExport* TFrameImportSelectionChamps::ChampDuMenu(const TMenuItem* AItem) const {
  if (!AItem || !FImport || !FViewTable || AItem->Tag() < 0 || AItem->Count() > 0 || AItem->Name() == KNomItemAjouter)
    return nullptr;
  const String nom = FViewTable->GetNomChampParPosition(AItem->Tag());
  if (nom.empty()) return nullptr;
  TChampImportExport* champ = FImport->ChercherChampParChemin(nom);
  return champ ? champ : FImport->ChercherChamp(nom);
}

bool TFrameImportSelectionChamps::ChampDansMenu(const TMenuItem* AItem,
                                                bool (TCorrespondanceImport::*ATest)(TChampImportExport*) const) const {
  if (AItem->Tag() == KTagSousMenu) {
    for (int32_t i = 0; i < AItem->Count(); ++i)
      if (ChampDansMenu(AItem->Items(i), ATest)) return true;
    return false;
  }
  TChampImportExport* champ = ChampDuMenu(AItem);
  return champ && FCorrespondance && (FCorrespondance->*ATest)(champ);
}

TFrameImportSelectionChamps::TypeAspectMenu TFrameImportSelectionChamps::AspectMenuItem(TMenuItem* AItem) const {
  TypeAspectMenu a;
  if (!AItem) return a;
  a.Texte = SansEsperluette(AItem->Caption());
  a.Rouge = ChampDansMenu(AItem, &TCorrespondanceImport::EstRequisManquant);
  a.Gras = ChampDansMenu(AItem, &TCorrespondanceImport::EstCouvert);
  if (TChampImportExport* champ = ChampDuMenu(AItem))
    a.Etoile = FCorrespondance ? FCorrespondance->EstRequis(champ) : champ->FEstObligatoire;
  return a;
}

void TFrameImportSelectionChamps::DessinerMenuItem(TCanvas& ACanvas, TMenuItem* AItem, const TRect& ARect,
                                                   bool ASelectionne) {
  const TypeAspectMenu a = AspectMenuItem(AItem);
  ACanvas.Brush()->SetColor(ASelectionne ? clHighlight : clMenu);
  ACanvas.FillRect(ARect);
  TFontStyles style;
  if (a.Gras) style.Inclure(fsBold);
  ACanvas.Font()->SetStyle(style);
  ACanvas.Font()->SetColor(a.Rouge ? clRed : (ASelectionne ? clHighlightText : clMenuText));
  const int32_t marge = 14;
  const int32_t y = ARect.Top + (ARect.Height() - ACanvas.TextHeight(u"Ag")) / 2;
  if (a.Etoile) ACanvas.TextOut(ARect.Left + 4, y, u"*");
  ACanvas.TextOut(ARect.Left + marge, y, a.Texte);
}

void TFrameImportSelectionChamps::OuvrirMenuColonne(const String& AColonne) {
  FColonnePopup = AColonne;
  if (AColonne.empty()) return;
  const std::vector<String> colonnes = ColonnesAffichees();
  auto trouve = std::find(colonnes.begin(), colonnes.end(), AColonne);
  TPoint point = FAffListe->ClientToScreen({0, 0});
  if (trouve != colonnes.end()) {
    const TRect r = FAffListe->Liste()->CellRectEcran(int32_t(trouve - colonnes.begin()), NombreLignesTitre() - 1);
    point = {r.Left, r.Bottom};
  }
  FPopupChoixColonne->Popup(point.X, point.Y);
}

void TFrameImportSelectionChamps::ChoisirChamp(TMenuItem* AItem) {
  if (!AItem || !FCorrespondance || FColonnePopup.empty()) return;
  TChampImportExport* champ = nullptr;
  if (AItem->Tag() != KTagAAssocier) {
    champ = ChampDuMenu(AItem);
    if (!champ) return;
  }
  FCorrespondance->Associer(FColonnePopup, champ);
  if (FCorrespondanceReference) FCorrespondanceReference->Associer(FColonnePopup, champ);
  Simuler();
  Notifier();
  FAffListe->Invalidate();
}

// --- Columns ---------------------------------------------------------------------------------

void TFrameImportSelectionChamps::SetColonneCourante(int32_t AColonne) {
  const int32_t n = int32_t(ColonnesAffichees().size());
  FColonneCourante = AColonne < 0 || n == 0 ? -1 : std::min(AColonne, n - 1);
  FAffListe->Invalidate();
}

void TFrameImportSelectionChamps::SupprimerColonne() {
  const std::vector<String> colonnes = ColonnesAffichees();
  if (FColonneCourante < 0 || size_t(FColonneCourante) >= colonnes.size() || !FSource) return;
  const String nom = colonnes[size_t(FColonneCourante)];
  if (auto* selection = dynamic_cast<TSourceImportAvecSelection*>(FSource)) {
    std::vector<String> champs = selection->GetChampsSources();
    champs.erase(std::remove(champs.begin(), champs.end(), nom), champs.end());
    selection->SetChampsSources(champs);
  } else {
    auto& champs = FSource->FChampsSources;
    champs.erase(std::remove(champs.begin(), champs.end(), nom), champs.end());
  }
  const int32_t restantes = int32_t(colonnes.size()) - 1;
  FColonneCourante = std::min(FColonneCourante, restantes - 1);
  ReconstruireCorrespondance();
  Actualiser(true);
  Notifier();
  FAffListe->Invalidate();
}

void TFrameImportSelectionChamps::ButtonChoixColonnesClick() {
  auto* selection = dynamic_cast<TSourceImportAvecSelection*>(FSource);
  if (!FView || !selection) return;
  std::unique_ptr<TFicheImportSelectionChamps> fiche(
      Nouveau<TFicheImportSelectionChamps>(FormeParente()));
  fiche->Initialiser(FView->FTypeSource, selection, FCorrespondanceReference);
  TRect cle{};
  if (auto* bouton = FAffListe->GetBoutonInterne(TypeBoutonInterne::bCle)) {
    const TPoint p = bouton->ClientToScreen({0, 0});
    cle = {p.X, p.Y, p.X + 10, p.Y + 20};
  }
  fiche->FRectDemande = cle;
  if (fiche->ShowModal() == mrOk) {
    ReconstruireCorrespondance();
    Actualiser(true);
    Notifier();
  }
}

// --- Mouse and keyboard ----------------------------------------------------------------------

void TFrameImportSelectionChamps::AffListeMouseDown(TMouseButton AButton, TShiftState, int32_t X, int32_t Y) {
  if (!FCorrespondance || !FSource || AButton != mbLeft) return;
  const TListCoord cellule = FAffListe->Liste()->MouseCoord(X, Y);
  const std::vector<String> colonnes = ColonnesAffichees();
  const bool dansCellule = cellule.X >= 0 && size_t(cellule.X) < colonnes.size() && cellule.Y >= 0;
  if (dansCellule && cellule.Y < NombreLignesTitre()) {
    OuvrirMenuColonne(colonnes[size_t(cellule.X)]);
    return;
  }
  if (dansCellule) SetColonneCourante(cellule.X);
}

void TFrameImportSelectionChamps::DeplacerColonneCourante(int32_t ADelta) {
  const int32_t n = int32_t(ColonnesAffichees().size());
  const int32_t nouvelle = FColonneCourante + ADelta;
  if (nouvelle < 0 || nouvelle >= n) return;
  FColonneCourante = nouvelle;
  TQuorlinListe* grille = FAffListe->Liste();
  const TRect r = grille->CellRect(nouvelle, grille->TopRow());
  if (r.Left - 50 <= 0 && grille->LeftCol() > 0 && ADelta < 0) grille->SetLeftCol(grille->LeftCol() - 1);
  else if (ADelta > 0 && (r.Right == 0 || r.Right + 50 >= grille->ClientWidth()) && grille->LeftCol() + 1 < n)
    grille->SetLeftCol(grille->LeftCol() + 1);
  FAffListe->Invalidate();
}

void TFrameImportSelectionChamps::AffListeKeyDown(uint16_t& AKey, TShiftState AShift) {
  if (FColonneCourante < 0) return;
  const bool maj = AShift.Contient(ssShift);
  if (AKey == VK_LEFT || (AKey == VK_TAB && maj)) {
    DeplacerColonneCourante(-1);
    AKey = 0;
  } else if (AKey == VK_RIGHT || AKey == VK_TAB) {
    DeplacerColonneCourante(1);
    AKey = 0;
  } else if (AKey == VK_DELETE && FAffListe->OrvikOptions().Contient(TOrvikOption::AvecSuppression)) {
    SupprimerColonne();
    AKey = 0;
  }
}

void TFrameImportSelectionChamps::AffListeMouseMove(TShiftState, int32_t X, int32_t Y) {
  const TListCoord cellule = FAffListe->Liste()->MouseCoord(X, Y);
  FAffListe->SetCursor(cellule.X >= 0 && cellule.Y == NombreLignesTitre() - 1 ? crHandPoint : crDefault);
}

} // namespace Quorlin
