// The grid's own level of column descriptions: a description tied to its
// grid, with up to three title buttons (a menu, the column's settings, an
// action) and the default width measured on the grid's canvas; the
// concrete description made by name; and the tables the grid keeps them
// in (creation order, which owns them, and display orders, which do not).
#pragma once

#include "ui/listvalues/TypeInfoColonne.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TDrawButton;
class TQLPopupMenu;
class TQuorlinListe;

class TAbstractInfoColonne : public TAbstractInfoColonneBase {
  QL_CLASSE(TAbstractInfoColonne, TAbstractInfoColonneBase)
public:
  using TClicTitre = std::function<void(TObjet* Sender)>;

  // Every constructor of the base; the statistics cells start empty.
  TAbstractInfoColonne();
  TAbstractInfoColonne(const String& ANom, int32_t ALargeur, const String& ADefaultHintCelluleTitre);
  TAbstractInfoColonne(const String& ANom, const String& ATitreCourt, const String& ATitreLong, int32_t ALargeur,
                       const String& ADefaultHintCelluleTitre, bool AToujoursVisible, TGraphic* AImage);
  TAbstractInfoColonne(const String& ANom, const String& ATitreCourt, const String& ATitreLong,
                       const String& ADefaultHintCelluleTitre, int32_t ANombreDefaultChar, bool AToujoursVisible,
                       TGraphic* AImage);
  TAbstractInfoColonne(const String& ANom, const String& ATitreCourt, const String& ATitreLong,
                       const String& AChaineLargeurInitiale, const String& ADefaultHintCelluleTitre,
                       bool AToujoursVisible, TGraphic* AImage);
  ~TAbstractInfoColonne() override;

  // The title buttons are the grid's widgets; the description only points
  // to them.
  TDrawButton* FBtnTitlePopupMenu = nullptr;
  TDrawButton* FBtnTitleParametre = nullptr;
  TDrawButton* FBtnTitleAction = nullptr;
  // Set when the column is added to a grid; not owned.
  TQuorlinListe* ORVIKStringList = nullptr;

  // Each asks the grid to make (or update) its button; nothing before the
  // column belongs to a grid.
  void DeclarerBtnTitreAction(const TypeInfoChar& AInfo, const String& AHint, TClicTitre AOnClick,
                              const String& ATexte);
  void DeclarerBtnTitreParametre(const String& AHint, TClicTitre AOnClick);
  // The button opens the menu when clicked.
  void DeclarerBtnTitrePopup(TQLPopupMenu* APopupMenu, const String& AHint, TClicTitre AOnClick);
  // Lets go of the grid's widgets and the statistics cells; run before the
  // grid frees the description.
  void Detacher();
  // The width of the sample cell's text on the grid's canvas in the
  // sample's style; False without a sample or a grid.
  bool LargeurChaineTypeCol(int32_t& ALargeur);

  TCanvas* GetCanvas() override;
  // A fixed column also leaves the displayed columns and the user's choice.
  void SetFixed(bool A) override;
  // Measured on the grid's canvas in its normal font at its DPI, with a
  // 4-pixel margin on each side; the 96-dpi width scaled without a grid
  // to measure on.
  int32_t GetLargeurDefaultAuDPI() override;
  // The indentation and label cells of a total row drawn cell by cell
  // (APosition: the grid column); never the check column.
  bool ColonneDansRetraitCumul(uint32_t ANumero, int32_t APosition, const TypeInfoCumul& AInfosCumul) override;
  bool ColonneTitreCumul(uint32_t ANumero, int32_t APosition, const TypeInfoCumul& AInfosCumul) override;
  // The standard title: its group's header above it when it has one, then
  // its picture, glyph or shape beside the long title (the short one when
  // the long one does not fit).
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;

private:
  bool TotalParCellule(int32_t ACol, const TypeInfoCumul& AInfosCumul) const;
  bool AvecColonneCoche() const;
  int32_t TexteLargeurAuDPI(StringView ATexte, int32_t ADpi);
};

// The description made by name.
class TInfoColonne : public TAbstractInfoColonne {
  QL_CLASSE(TInfoColonne, TAbstractInfoColonne)
public:
  using TAbstractInfoColonne::TAbstractInfoColonne;
  static TInfoColonne* CreateNom(const String& ANom, int32_t ALargeur, const String& ADefaultHintCelluleTitre);
};

// A list of descriptions; one that owns them frees each one it lets go.
class TTableInfoColonne {
public:
  explicit TTableInfoColonne(bool AProprietaire) : FProprietaire(AProprietaire) {}
  virtual ~TTableInfoColonne();
  TTableInfoColonne(const TTableInfoColonne&) = delete;
  TTableInfoColonne& operator=(const TTableInfoColonne&) = delete;

  int32_t Count() const { return int32_t(FElements.size()); }
  bool EstVide() const { return FElements.empty(); }
  // 0-based; nil outside.
  TAbstractInfoColonne* Element(int32_t AIndice) const;
  TAbstractInfoColonne* operator[](int32_t AIndice) const { return Element(AIndice); }
  int32_t IndexOf(const TAbstractInfoColonne* AColonne) const;
  bool Contient(const TAbstractInfoColonne* AColonne) const { return IndexOf(AColonne) >= 0; }
  void Add(TAbstractInfoColonne* AColonne) { FElements.push_back(AColonne); }
  // At AIndice, clamped to 0 .. Count.
  void Insert(int32_t AIndice, TAbstractInfoColonne* AColonne);
  // Out of the list (freed when owned); nothing outside.
  void Delete(int32_t AIndice);
  void Remove(TAbstractInfoColonne* AColonne);
  // Out of the list, never freed.
  TAbstractInfoColonne* Extract(int32_t AIndice);
  void Clear();
  auto begin() const { return FElements.begin(); }
  auto end() const { return FElements.end(); }

  // The first whose Nom is ANom exactly (case counts); nil when none.
  TAbstractInfoColonne* ParNom(StringView ANom) const;
  // 1-based; nil outside 1 .. Count.
  TAbstractInfoColonne* ParRang(int32_t ARang) const;
  TAbstractInfoColonne* ParNumero(int32_t ANumero) const;

private:
  std::vector<TAbstractInfoColonne*> FElements;
  bool FProprietaire;
};

class TTableInfoColonneOrdreCreation : public TTableInfoColonne {
public:
  TTableInfoColonneOrdreCreation() : TTableInfoColonne(true) {}
};

class TTableInfoColonneOrdonnee : public TTableInfoColonne {
public:
  TTableInfoColonneOrdonnee() : TTableInfoColonne(false) {}
};

} // namespace Quorlin
