// What the grid's tests stand the grid in: a skinned panel that owns the
// grid (named "Liste") and answers for the outer list (fixed right columns
// and bottom rows, rows hidden by its search, bars, zoom buttons, the
// notifications it hears); a table of records in rank order behind an
// interfaceur that records the selection it is told; a column whose cells
// a test describes.
#pragma once

#include "database/tables/InfosChamps.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "database/tables/Xi.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/tests/InterfaceurEssai.h"

#include <functional>
#include <set>
#include <vector>

namespace QuorlinTest::GrilleEssai {

using namespace Quorlin;

// ---------------------------------------------------------------------------
// The outer list

class TListeEssai : public TQLSkinPanel, public IListeExterne {
public:
  explicit TListeEssai(TComponent* AOwner) : TQLSkinPanel(AOwner) {
    Grille = TQuorlinListe::CreateListe(*this);
    Grille->SetName(u"Liste");
    Grille->SetParent(this);
    // What the outer list sets right after making its grid.
    Grille->HauteurTitre1 = 30;
    Grille->HauteurTitre2 = 18;
    Grille->SetDefaultRowHeight(20);
    ZoomPlus = Nouveau<TQLFlatBoutonImage>(this);
    ZoomPlus->SetName(u"ZoomPlus");
    ZoomMoins = Nouveau<TQLFlatBoutonImage>(this);
    ZoomMoins->SetName(u"ZoomMoins");
  }
  ~TListeEssai() override {
    // The grid goes first: it may still ask its owner while it goes.
    if (Grille) Grille->Free();
  }

  // Hides (or shows) a row and tells the grid that the search changed.
  void MasquerLigne(int32_t ARow, bool AMasquer = true) {
    if (AMasquer)
      Masquees.insert(ARow);
    else
      Masquees.erase(ARow);
    ++Generation;
  }

  TQuorlinListe* Grille = nullptr;
  TQLFlatBoutonImage* ZoomPlus = nullptr;
  TQLFlatBoutonImage* ZoomMoins = nullptr;
  std::vector<TypeFixedRightCol> Droite;
  std::vector<TypeFixedBottomRow> Bas;
  bool Recherche = false;
  std::set<int32_t> Masquees;
  uint32_t Generation = 0;
  int32_t Tris = 0;
  bool BarreVisible = true;
  bool BarreDefilante = true;
  bool Tableur = false;
  std::function<bool(TListCoord)> RequeteSelection;
  // What the grid told.
  int32_t LargeursChangees = 0;
  std::vector<int32_t> TaillesChangees;
  int32_t CurseursReappliques = 0;
  int32_t SelectionsChangees = 0;
  int32_t TopLeftChanges = 0;
  std::vector<std::pair<int32_t, int32_t>> ColonnesDeplacees;

  TWinControl* ControleListe() override { return this; }
  TQuorlinListe* GrilleListe() override { return Grille; }
  int32_t NombreColonnesFixesDroite() override { return int32_t(Droite.size()); }
  TypeFixedRightCol ColonneFixeDroite(int32_t I) override { return Droite.at(size_t(I)); }
  int32_t NombreLignesFixesBas() override { return int32_t(Bas.size()); }
  TypeFixedBottomRow LigneFixeBas(int32_t I) override { return Bas.at(size_t(I)); }
  bool RechercheAffichee() override { return Recherche; }
  bool LigneMasqueeParRecherche(int32_t ARow) override { return Masquees.contains(ARow); }
  uint32_t GenerationRecherche() override { return Generation; }
  int32_t NombreTris() override { return Tris; }
  void ReappliquerCurseursTri() override { ++CurseursReappliques; }
  bool BarreVerticaleVisible() override { return BarreVisible; }
  bool BarreVerticaleDefilante() override { return BarreDefilante; }
  IActionCmd* BoutonInterne(const String& ANom) override {
    if (ANom == u"ZoomPlus") return ZoomPlus;
    if (ANom == u"ZoomMoins") return ZoomMoins;
    return nullptr;
  }
  bool ModeTableur() override { return Tableur; }
  bool SurRequeteSelection(TListCoord ACellule) override { return !RequeteSelection || RequeteSelection(ACellule); }
  void DebutMiseAJour() override { Grille->DebutMiseAJour(); }
  void FinMiseAJour() override { Grille->FinMiseAJour(); }
  void TopLeftChange() override { ++TopLeftChanges; }
  void TailleColonneChangee(int32_t ANumero) override { TaillesChangees.push_back(ANumero); }
  void LargeursColonnesChangees() override { ++LargeursChangees; }
  void ColonneDeplacee(int32_t ADe, int32_t AVers) override { ColonnesDeplacees.push_back({ADe, AVers}); }
  void SelectionChangee() override { ++SelectionsChangees; }
};

// ---------------------------------------------------------------------------
// The table behind the grid

struct TypeFicheEssai {
  int32_t Rang = 0;
};
QL_CHAMPS(TypeFicheEssai, Rang)

class TTableEssai : public TXi<TypeFicheEssai> {
public:
  TIndexType<TypeFicheEssai> ParRang = CreerIndex({u"Rang"}, true);
  // ANombre records, shown in the order of their ranks.
  explicit TTableEssai(int32_t ANombre) {
    for (int32_t i = 1; i <= ANombre; ++i) Ajouter(TypeFicheEssai{i});
  }
};

// ---------------------------------------------------------------------------
// A column whose cells the test describes

class TColonneEssai : public TInfoColonne {
public:
  TColonneEssai(const String& ANom, int32_t ALargeur) : TInfoColonne(ANom, ALargeur, String()) { Autorisee = true; }

  std::function<bool(uint32_t, TypeInfosCell&)> Cellule;
  std::function<bool(int32_t, TypeInfosCell&)> Titre;

  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfosCell) override {
    return Cellule && Cellule(ANumero, AInfosCell);
  }
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AGenre, int32_t AIndex, TListOrvikDrawState,
                         TypeInfosCell& AInfosCell) override {
    return AGenre == TypeFixedCellKind::fckFixedRow && Titre && Titre(AIndex, AInfosCell);
  }
};

// A column titled ANom whose cells show their record's number.
inline TColonneEssai* ColonneNumeros(const String& ANom, int32_t ALargeur = 80) {
  auto* c = Nouveau<TColonneEssai>(ANom, ALargeur);
  c->TitreLong = ANom;
  c->Cellule = [](uint32_t N, TypeInfosCell& I) {
    I.CreateStd(IntToStr(int64_t(N)));
    return true;
  };
  return c;
}

// A form holding the outer list (400 x 300) and its grid of the same size;
// a test may stand the grid in a TListeEssai of its own that hears more.
template <class TListe>
class TEssaiGrilleDans : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FListe = Nouveau<TListe>(FForme);
    FListe->SetParent(FForme);
    FListe->SetBounds(0, 0, 400, 300);
    FGrille = FListe->Grille;
    FGrille->SetBounds(0, 0, 400, 300);
  }
  TForm* FForme = nullptr;
  TListe* FListe = nullptr;
  TQuorlinListe* FGrille = nullptr;
};
using TEssaiGrille = TEssaiGrilleDans<TListeEssai>;

// A grid of ANombre columns named "A", "B"... of the given widths.
inline void AjouterColonnes(TQuorlinListe& AGrille, const std::vector<int32_t>& ALargeurs) {
  for (size_t i = 0; i < ALargeurs.size(); ++i) {
    auto* c = Nouveau<TColonneEssai>(String(1, char16_t(u'A' + i)), ALargeurs[i]);
    c->FLargeurLuePersistance = true;  // the width given, not the measured default
    c->Largeur = ALargeurs[i];
    AGrille.AjouterColonne(c);
  }
}

} // namespace QuorlinTest::GrilleEssai
