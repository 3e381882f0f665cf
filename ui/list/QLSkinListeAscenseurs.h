// The two bars of the outer list: skinned panels beside the grid, each
// holding a scroll bar that scrolls the grid by whole rows or columns of
// unequal sizes.  The horizontal one, at the bottom, also shows the two
// counters and the zoom buttons; the vertical one, at the right, stacks the
// list's command and level buttons above its scroll bar.  No window scroll
// bar is used: the grid is scrolled only through LeftCol and TopRow.
#pragma once

#include "platform/ihm/Boutons.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <array>
#include <memory>
#include <vector>

namespace Quorlin {

class TQLCustomSkinListe;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLScrollBar;
class TQLSkinListeBoutonImage;
class TQuorlinListe;

QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintZoom,
             u"Zoom : maintenir la touche Ctrl enfoncée puis<ul><li>Molette souris</li><li>ou Touches du clavier "
             u"+/-</li><li>0 pour revenir à 100%</li></ul>")

QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintRechercher,
             u"Rechercher dans les lignes affichées (Ctrl + F)")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintBoutonClef, u"Personnaliser les colonnes de la liste")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintBoutonDeploiement, u"Tout réduire / Tout déployer")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintVisuTableAff,
             u"[DEBUG] Visualiser le contenu de la table d'affichage")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintBoutonFamillesUp, u"Ordonner par rubrique de famille")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintBoutonFamillesDown, u"Présenter en liste simple")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintCollerListe, u"Importer la liste (format CSV)")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintFlecheHaut,
             u"Intervertir cet élément avec le précédent")
QL_RESSOURCE(QLSkinListeAscenseurs, QLSkinListeAscenseurs_RS_HintFlecheBas, u"Intervertir cet élément avec le suivant")

// The hint of the button of level ANiveau (from 1), empty past the tenth.
String TexteNiveau(int32_t ANiveau);

// The command buttons of the vertical bar, one slot each.
QL_ENUMERATION(TypeBoutonInterne, bRecherche, bCle, bCrayon, bPlus, bPoubelle, bDeploiement, bVisuTableAff, bStat,
               bCumulEnListe, bExport, bImport, bFlecheHaut, bFlecheBas)

class TQLAscenseurListe : public TQLCustomSkinPanel {
  using THerite = TQLCustomSkinPanel;
  QL_CLASSE(TQLAscenseurListe, TQLCustomSkinPanel)
public:
  TQLAscenseurListe(TComponent* AOwner, TQLCustomSkinListe& AListe, TScrollBarKind AKind);
  ~TQLAscenseurListe() override;

  TQLCustomSkinListe& Liste() const { return *FListe; }
  TQuorlinListe& Grille() const { return *FGrille; }
  TQLScrollBar* ScrollBar() const { return FScrollBar; }
  // Buttons the list adds beside the bar's own; the bar frees them.
  const std::vector<TQLSkinListeBoutonImage*>& BoutonsSupplementaires() const { return FBoutonsSupplementaires; }
  // Inserted at APosition, appended when APosition is outside 0 .. the count.
  void AjouterBoutonSupplementaire(TQLSkinListeBoutonImage* ABouton, int32_t APosition = -1);

  // --- Virtual operations, in their order --------------------------------------------
  virtual void Disposer() = 0;
  // The scroll bar's scroll handler: the grid's first shown item follows,
  // APosition gets the bar's new position.
  virtual void TraiterDefilement(TScrollCode ACode, int32_t& APosition) = 0;
  // 0 outside the items and for rows the search hides.
  virtual int32_t TailleElement(int32_t AIndice) = 0;
  virtual int32_t TailleTotale() = 0;
  // Outside the scrolled items: nothing.
  virtual void AfficherPremier(int32_t AIndice) = 0;
  // The grid never left scrolled past its end, then the range.
  virtual void MettreAJourDefilement(const TListOrvikDrawInfo& AInfo);
  virtual void SynchroniserPosition() {}

  // Enabled exactly when the content passes the page; the position stays.
  void DefinirPlage(int32_t ATotal, int32_t APage);
  virtual int32_t CalculerTailleTotale(int32_t ALigne) = 0;
  virtual int32_t CalculerTaillePage(const TListOrvikDrawInfo& AInfo) = 0;
  // Deferred under the list's update lock.
  virtual void MettreAJourVisibilite() = 0;

protected:
  void CreateWnd() override;
  void Paint() override;
  void DoPostResize() override;
  // Common to both bars: the items 0 .. ANombre - 1, the first scrolled one
  // APremier, the first shown one AHaut, line width ALigne, visible limit
  // ALimite (the grid's ListBoundary).
  void Defiler(TScrollCode ACode, int32_t& APosition, int32_t ANombre, int32_t APremier, int32_t AHaut, int32_t ALigne,
               int32_t ALimite);
  // The steps (size + ALigne, 0 for an item of size 0) of the items
  // ADebut .. AFin - 1 added up.
  virtual int64_t SommePas(int32_t ADebut, int32_t AFin, int32_t ALigne);

  TQLCustomSkinListe* FListe;
  TQuorlinListe* FGrille;
  TQLScrollBar* FScrollBar = nullptr;
  std::vector<TQLSkinListeBoutonImage*> FBoutonsSupplementaires;
};

class TQLAscenseurHListe : public TQLAscenseurListe {
  QL_CLASSE(TQLAscenseurHListe, TQLAscenseurListe)
public:
  TQLAscenseurHListe(TComponent* AOwner, TQLCustomSkinListe& AListe);
  ~TQLAscenseurHListe() override;

  TQLLabel* LabelExtraction() const { return FLabelExtraction; }
  TQLLabel* LabelSelection() const { return FLabelSelection; }
  TQLFlatBoutonImage* ZoomPlus() const { return FZoomPlus; }
  TQLFlatBoutonImage* ZoomMoins() const { return FZoomMoins; }
  // Where the scroll part starts (right of the fixed columns), and whether
  // the vertical bar stands right after the columns; set by the list.
  int32_t DebutScrollBar = 0;
  bool BarreVerticaleCollee = false;

  void Disposer() override;
  void TraiterDefilement(TScrollCode ACode, int32_t& APosition) override;
  int32_t TailleElement(int32_t AIndice) override;
  int32_t TailleTotale() override;
  void AfficherPremier(int32_t AIndice) override;
  void MettreAJourDefilement(const TListOrvikDrawInfo& AInfo) override;
  void SynchroniserPosition() override;
  int32_t CalculerTailleTotale(int32_t ALigne) override;
  int32_t CalculerTaillePage(const TListOrvikDrawInfo& AInfo) override;
  void MettreAJourVisibilite() override;

protected:
  void Paint() override;

private:
  TQLFlatBoutonImage* CreerBoutonZoom(const String& ANom, TypeCodeChar AGlyphe, int32_t ADelta);
  TQLLabel* FLabelExtraction = nullptr;
  TQLLabel* FLabelSelection = nullptr;
  TQLFlatBoutonImage* FZoomPlus = nullptr;
  TQLFlatBoutonImage* FZoomMoins = nullptr;
  // Where the last label or button ended at the last layout.
  int32_t FFinLibelles = 0;
};

class TQLAscenseurVListe : public TQLAscenseurListe {
  QL_CLASSE(TQLAscenseurVListe, TQLAscenseurListe)
public:
  static constexpr int32_t NombreEmplacementsNiveaux = 10;
  // The slot of the button without totals.
  static constexpr int32_t EmplacementSansCumul = 9;

  TQLAscenseurVListe(TComponent* AOwner, TQLCustomSkinListe& AListe);
  ~TQLAscenseurVListe() override;

  // Made hidden the first time it is asked for.
  TQLSkinListeBoutonImage* GetBoutonInterne(TypeBoutonInterne AGenre);
  bool BoutonExiste(TypeBoutonInterne AGenre) const;
  TQLSkinListeBoutonImage* BoutonNiveau(int32_t AEmplacement) const;
  // The level buttons again from the list's level count; the button
  // without totals goes with them.
  void ReconstruireBoutonsNiveaux();
  void SetAvecBoutonSansCumul(bool AValeur);
  bool AvecBoutonSansCumul() const;
  // The level buttons' click: the list's current level becomes the
  // button's (0 for the button without totals).
  void BoutonNiveauClick(TObjet* Sender);
  // While the list's search is open: the buttons that act on the rows are
  // disabled, then given back their states.
  void SauverEtatBoutons();
  void RestaurerEtatBoutons();
  bool EtatBoutonsSauve() const { return FEtatsSauves != nullptr; }
  // Where the last layout left its cursor, under the buttons.
  int32_t CurseurDisposition() const { return FCurseur; }

  void Disposer() override;
  void TraiterDefilement(TScrollCode ACode, int32_t& APosition) override;
  int32_t TailleElement(int32_t AIndice) override;
  int32_t TailleTotale() override;
  void AfficherPremier(int32_t AIndice) override;
  void MettreAJourDefilement(const TListOrvikDrawInfo& AInfo) override;
  void SynchroniserPosition() override;
  int32_t CalculerTailleTotale(int32_t ALigne) override;
  int32_t CalculerTaillePage(const TListOrvikDrawInfo& AInfo) override;
  void MettreAJourVisibilite() override;

protected:
  // The scrolled rows from the grid's kept row positions.
  int64_t SommePas(int32_t ADebut, int32_t AFin, int32_t ALigne) override;

private:
  TQLSkinListeBoutonImage* CreerBouton(const String& ANom, TypeCodeChar AGlyphe, TypeCodeChar AGlypheBas,
                                       bool ARendreFocus, const String& AChaineGlyphe);
  void LibererBoutonsNiveaux();
  std::array<TQLSkinListeBoutonImage*, QlNombreValeurs(TypeBoutonInterne{})> FBoutons{};
  std::array<TQLSkinListeBoutonImage*, NombreEmplacementsNiveaux> FBoutonsNiveaux{};
  int32_t FCurseur = 1;
  struct TBackupBouton {
    TQLSkinListeBoutonImage* Bouton;  // not owned
    bool Enabled;
    bool Down;
  };
  std::unique_ptr<std::vector<TBackupBouton>> FEtatsSauves;
};

} // namespace Quorlin
