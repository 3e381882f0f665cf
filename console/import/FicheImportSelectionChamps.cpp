#include "console/import/FicheImportSelectionChamps.h"

#include "console/import/ImportSourceAvecSelection.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Screen.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <algorithm>

namespace Quorlin {

namespace {

class TInfoColonneListeSelection : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneListeSelection, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;

  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override {
    if (FFiche) FFiche->DessinerCellule(FColonne, ARow, ARect, AState);
  }
  void DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect, TListOrvikDrawState) override {
    if (FFiche) FFiche->DessinerCelluleTitre(FColonne, ARect);
  }

  TFicheImportSelectionChamps* FFiche = nullptr;
  TypeColListeSelection FColonne = TypeColListeSelection::c1_Liste;
};

constexpr const char16_t* KCocheVerteCadre = u"CocheVerteAvecCadre";
constexpr const char16_t* KCocheGriseCadre = u"CocheGriseAvecCadre";
constexpr const char16_t* KCocheVideCadre = u"CocheVideAvecCadre";

} // namespace

TFicheImportSelectionChamps::TFicheImportSelectionChamps(TComponent* AOwner) : TQLSkinForm(AOwner) {
  SetName(u"FicheImportSelectionChamps");
  SetCaption(Res(FicheImportSelectionChamps_RS_Titre));
  Constraints().SetMinWidth(190);
  Constraints().SetMinHeight(120);
  FPanelAnnulerOK = Nouveau<TQLSkinPanel>(this);
  FPanelAnnulerOK->SetName(u"PanelAnnulerOK");
  FPanelAnnulerOK->SetParent(this);
  FPanelAnnulerOK->SetAlign(alBottom);
  FPanelAnnulerOK->SetHeight(36);
  FButtonOK = Nouveau<TQLButton>(this);
  FButtonOK->SetName(u"ButtonOK");
  FButtonOK->SetParent(FPanelAnnulerOK);
  FButtonOK->SetAlign(alRight);
  FButtonOK->SetWidth(80);
  FButtonOK->SetCaption(Res(FicheImportSelectionChamps_RS_Valider));
  FButtonOK->OnClick = [this](TObjet*) { ButtonOKClick(); };
  FButtonAnnuler = Nouveau<TQLButton>(this);
  FButtonAnnuler->SetName(u"ButtonAnnuler");
  FButtonAnnuler->SetParent(FPanelAnnulerOK);
  FButtonAnnuler->SetAlign(alRight);
  FButtonAnnuler->SetWidth(80);
  FButtonAnnuler->SetCaption(Res(FicheImportSelectionChamps_RS_Annuler));
  FButtonAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FListeSelection = Nouveau<TQLSkinListe>(this);
  FListeSelection->SetName(u"ListeSelection");
  FListeSelection->SetParent(this);
  FListeSelection->SetAlign(alClient);
  FListeSelection->SetFixedCols(0);
  FListeSelection->SetFixedRows(1);
  FListeSelection->SetScrollBars(ssVertical);
  FListeSelection->OnMouseDown = [this](TObjet*, TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
    ListeSelectionMouseDown(AButton, AShift, X, Y);
  };
  OnShow = [this](TObjet*) { FormShow(); };
}

TFicheImportSelectionChamps::~TFicheImportSelectionChamps() = default;

void TFicheImportSelectionChamps::AjouterNom(const String& ANom) {
  FLargeurMax = std::max(FLargeurMax, FListeSelection->Liste()->GetCanvasDessin()->TextWidth(ANom));
}

void TFicheImportSelectionChamps::Initialiser(TypeSourceImport ATypeSource, TSourceImportAvecSelection* ASource,
                                              TCorrespondanceImport* ACorrespondanceReference) {
  FTypeSource = ATypeSource;
  FSource = ASource;
  FChamps.clear();
  FToutCoche = true;
  FRienCoche = true;
  FLargeurMax = 0;
  const bool avecGroupes = ATypeSource == TypeSourceImport::tsiLDAP;
  if (FSource && (avecGroupes || ATypeSource == TypeSourceImport::tsiSQL)) {
    const std::vector<String>& choisis = FSource->GetChampsSources();
    int32_t entete = -1;
    String groupePrecedent;
    bool premier = true;
    for (const TypeChampSelection& s : FSource->FSelection) {
      if (avecGroupes && (premier || s.Table != groupePrecedent)) {
        FChamps.push_back({true, true, true, s.Table, s.Table});
        entete = int32_t(FChamps.size()) - 1;
        AjouterNom(s.Table);
      }
      premier = false;
      groupePrecedent = s.Table;
      TypeChampAffiche champ;
      champ.Selectionne = std::find(choisis.begin(), choisis.end(), s.Champs) != choisis.end();
      if (champ.Selectionne) {
        FRienCoche = false;
      } else {
        FToutCoche = false;
        if (entete >= 0) FChamps[size_t(entete)].Selectionne = false;
      }
      champ.EstImporte = !ACorrespondanceReference || ACorrespondanceReference->GetChamp(s.Champs) != nullptr;
      champ.Groupe = avecGroupes ? s.Table : String();
      champ.Nom = s.Champs;
      FChamps.push_back(champ);
      AjouterNom(s.Champs);
    }
  }
  AjouterNom(Res(FicheImportSelectionChamps_RS_ChampsAImporter));
}

void TFicheImportSelectionChamps::FormShow() {
  SetCaption(Res(FicheImportSelectionChamps_RS_Titre));
  FButtonAnnuler->SetCaption(Res(FicheImportSelectionChamps_RS_Annuler));
  FButtonOK->SetCaption(Res(FicheImportSelectionChamps_RS_Valider));
  FListeSelection->ViderColonnes();
  TDictionnaireObjetsColonne objets;
  const struct {
    TypeColListeSelection Colonne;
    const char16_t* Nom;
    int32_t Largeur;
  } colonnes[] = {{TypeColListeSelection::c1_Liste, u"c1_Liste", 17},
                  {TypeColListeSelection::c2_Liste, u"c2_Liste", FLargeurMax + 8}};
  for (const auto& c : colonnes) {
    auto* colonne =
        TInfoColonneListeSelection::CreateNom<TInfoColonneListeSelection>(FListeSelection, objets, c.Nom, c.Largeur,
                                                                          String());
    colonne->FFiche = this;
    colonne->FColonne = c.Colonne;
  }
  FListeSelection->SetRowCount(int32_t(FChamps.size()) + 1);
  SetClientHeight(FListeSelection->GetHauteurIdeale() + FPanelAnnulerOK->Height());
  SetClientWidth(FListeSelection->GetLargeurIdeale());
  Positionner();
}

void TFicheImportSelectionChamps::Positionner() {
  const TRect ecran = Screen->WorkAreaRectDe(FRectDemande);
  if (FRectDemande.Top > 0) SetTop(std::max(ecran.Top, std::min(FRectDemande.Top, ecran.Bottom - Height())));
  if (FRectDemande.Left != 0) {
    if (FRectDemande.Left + Width() >= ecran.Right) SetLeft(ecran.Right - Width());
    else SetLeft(FRectDemande.Left);
  }
}

String TFicheImportSelectionChamps::ImageCoche(int32_t ARow) const {
  if (ARow == 0) return FToutCoche ? KCocheVerteCadre : FRienCoche ? KCocheVideCadre : KCocheGriseCadre;
  const size_t i = size_t(ARow - 1);
  if (i >= FChamps.size()) return String();
  const TypeChampAffiche& e = FChamps[i];
  if (!e.EstGroupe) return e.Selectionne ? u"CocheVerte" : String();
  if (e.Selectionne) return KCocheVerteCadre;
  for (size_t j = i + 1; j < FChamps.size() && !FChamps[j].EstGroupe; ++j)
    if (FChamps[j].Groupe == e.Nom && FChamps[j].Selectionne) return KCocheGriseCadre;
  return KCocheVideCadre;
}

void TFicheImportSelectionChamps::DessinerCelluleTitre(TypeColListeSelection AColonne, const TRect& ARect) {
  TQuorlinListe* grille = FListeSelection->Liste();
  TRect sortie;
  if (AColonne == TypeColListeSelection::c1_Liste) {
    TQuorlinListe::TypeRectsImageTexte rects;
    grille->DrawPicCell(rects, ARect, GetImageCache(ImageCoche(0)), {TOrvikDrawState::gdFixed}, taCenter, taVerticalCenter, String(),
                        taLeftJustify, {fsBold}, clNone, bsSolid);
  } else {
    grille->DrawFixedCell(sortie, ARect, Res(FicheImportSelectionChamps_RS_ChampsAImporter), {TOrvikDrawState::gdFixed}, taLeftJustify,
                          {fsBold}, clNone, bsSolid);
  }
}

void TFicheImportSelectionChamps::DessinerCellule(TypeColListeSelection AColonne, int32_t ARow, const TRect& ARect,
                                                  TListOrvikDrawState AState) {
  const size_t i = size_t(ARow - 1);
  if (ARow < 1 || i >= FChamps.size()) return;
  const TypeChampAffiche& e = FChamps[i];
  TListOrvikDrawState etat = AState;
  if (!e.EstImporte) etat.Inclure(TOrvikDrawState::gdAlternate1);
  TQuorlinListe* grille = FListeSelection->Liste();
  if (AColonne == TypeColListeSelection::c1_Liste) {
    const String image = ImageCoche(ARow);
    TQuorlinListe::TypeRectsImageTexte rects;
    grille->DrawPicCell(rects, ARect, image.empty() ? nullptr : GetImageCache(image), etat, taCenter,
                        taVerticalCenter, String(), taLeftJustify, {}, clNone, bsSolid);
  } else {
    TRect sortie;
    grille->DrawStdCell(sortie, ARect, e.Nom, etat, taLeftJustify, e.EstGroupe ? TFontStyles{fsBold} : TFontStyles{},
                        clNone, bsSolid);
  }
}

void TFicheImportSelectionChamps::ListeSelectionMouseDown(TMouseButton AButton, TShiftState, int32_t X, int32_t Y) {
  if (AButton != mbLeft) return;
  const TListCoord cellule = FListeSelection->Liste()->MouseCoord(X, Y);
  if (cellule.X != 0 || cellule.Y < 0) return;
  if (cellule.Y == 0) BasculerTout();
  else BasculerEntree(cellule.Y - 1);
  if (cellule.Y > 0) FListeSelection->Liste()->SetCourante(cellule.X, cellule.Y);
  FListeSelection->Invalidate();
}

void TFicheImportSelectionChamps::BasculerTout() {
  const bool ancien = FToutCoche;
  for (TypeChampAffiche& e : FChamps) e.Selectionne = !ancien;
  FToutCoche = !ancien;
  FRienCoche = ancien;
}

void TFicheImportSelectionChamps::BasculerEntree(int32_t AIndice) {
  if (AIndice < 0 || size_t(AIndice) >= FChamps.size()) return;
  TypeChampAffiche& e = FChamps[size_t(AIndice)];
  e.Selectionne = !e.Selectionne;
  if (e.EstGroupe)
    for (size_t j = size_t(AIndice) + 1; j < FChamps.size(); ++j)
      if (!FChamps[j].EstGroupe && FChamps[j].Groupe == e.Nom) FChamps[j].Selectionne = e.Selectionne;
  if (e.Selectionne) {
    FRienCoche = false;
    FToutCoche = true;
    TypeChampAffiche* entete = nullptr;
    for (TypeChampAffiche& c : FChamps) {
      if (c.EstGroupe) {
        c.Selectionne = true;
        entete = &c;
      } else if (!c.Selectionne) {
        FToutCoche = false;
        if (entete) entete->Selectionne = false;
      }
    }
  } else {
    FToutCoche = false;
    FRienCoche = std::none_of(FChamps.begin(), FChamps.end(), [](const TypeChampAffiche& c) { return c.Selectionne; });
    if (!e.EstGroupe && !e.Groupe.empty())
      for (int32_t j = AIndice - 1; j >= 0; --j)
        if (FChamps[size_t(j)].EstGroupe && FChamps[size_t(j)].Nom == e.Groupe) {
          FChamps[size_t(j)].Selectionne = false;
          break;
        }
  }
}

std::vector<String> TFicheImportSelectionChamps::ChampsCoches() const {
  std::vector<String> r;
  for (const TypeChampAffiche& e : FChamps)
    if (e.Selectionne && !e.EstGroupe) r.push_back(e.Nom);
  return r;
}

void TFicheImportSelectionChamps::ButtonOKClick() {
  if (FSource && (FTypeSource == TypeSourceImport::tsiLDAP || FTypeSource == TypeSourceImport::tsiSQL))
    FSource->SetChampsSources(ChampsCoches());
  SetModalResult(mrOk);
}

} // namespace Quorlin
