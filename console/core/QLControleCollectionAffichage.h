// The console's tab strip: one tab per visible display of a collection,
// side by side or stacked, painted by state; a click activates the display,
// a tab without glyph offers, after a hover, the menu of its sub-displays.
// One timer serves the hover of every strip of the program.
#pragma once

#include "console/core/GroupesOngletsAffichages.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Panneaux.h"
#include "ui/base/TypeJeuCouleur.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TCollectionAffichage;
class TMenuItem;
class TObjetAffichage;
class TPopupMenu;
class TQLControleCollectionAffichage;
class TTimer;

enum class TOrientationGraphicTab : uint8_t { OGT_Horizontal, OGT_Vertical };

using TNotifyActionObjetAffichage = std::function<void(TObjet* ASender, TObjetAffichage* AObjetAffichage)>;
using TNotifyQueryActionObjetAffichage =
    std::function<void(TObjet* ASender, TObjetAffichage* AObjetAffichage, bool& AActiver)>;

class TGraphicTab : public TGraphicControl {
  QL_CLASSE(TGraphicTab, TGraphicControl)
public:
  TGraphicTab(TQLControleCollectionAffichage* AControle, TObjetAffichage* AObjetAffichage);
  ~TGraphicTab() override;
  // After the constructor, the virtual operations being those of the class.
  void AfterConstruction() override;

  // 0: the caption, 1: the short one (the caption when it is empty).
  String LibellePourMode(int32_t AMode) const;
  // The text's width in the tab's font with a margin each side, 40 px at
  // least.
  int32_t LargeurTexte(const String& ATexte);
  void AjusterTaille(const String& ALibelle);
  bool EstActif() const;
  bool ContientPoint(TPoint APoint, bool AClient);
  TPoint PointMenu() const;
  // The hover menu of the sub-displays, shown under the tab.
  void AfficherMenu(TPoint APoint, bool& AHandled);

  TObjetAffichage* ObjetAffichage() const { return FObjetAffichage; }
  TQLControleCollectionAffichage* Controle() const { return FControle; }
  bool AvecMenu() const { return FAvecMenu; }
  const String& Libelle() const { return FLibelle; }
  bool Survole() const { return FSurvole; }
  bool BoutonEnfonce() const { return FBoutonEnfonce; }

  virtual void DessinerTexte();
  // The menu of the sub-displays; nil when there is nothing to show.
  virtual TPopupMenu* CreerMenu();
  virtual bool Reactivable() { return false; }
  virtual bool EstPointDansZoneMenu(TPoint) { return false; }
  virtual void DessinerSeparateur();
  virtual void DessinerFondActif();
  virtual void DessinerFondSurvol();
  virtual void DessinerFond();
  virtual void PreparerPolice();
  virtual TRect ZoneTexte();
  virtual int32_t LongueurIdeale(int32_t AMode);

  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

  // The hover's steps, run by the shared timer.
  void QuitterSurvol();
  void FermerMenuSurvol();

protected:
  void Cliquer();

private:
  void ConstruireMenu(TPopupMenu* AMenu, TMenuItem* AParent, TCollectionAffichage* ACollection);

  TObjetAffichage* FObjetAffichage;
  TQLControleCollectionAffichage* FControle;
  bool FAvecMenu;
  String FLibelle;
  bool FBoutonEnfonce = false;
  bool FSurvole = false;
  bool FReactivable = false;
};

using TClasseOnglet = std::function<TGraphicTab*(TQLControleCollectionAffichage* AControle, TObjetAffichage* AObjet)>;

// The timer every tab shares while the mouse is over one of them.
class TUTabTimer {
public:
  static constexpr int32_t Intervalle = 100;
  static constexpr int32_t Delai = 1500;
  // Made at the first hover.
  static TUTabTimer& Instance();
  static bool Existe();
  static void Finaliser();
  static void Arreter();
  // A menu of the application is shown.
  static bool MenuVisible();

  void Demarrer(TGraphicTab* AOnglet);
  void Tic();
  TGraphicTab* Onglet() const { return FOnglet; }
  void SetOnglet(TGraphicTab* A) { FOnglet = A; }
  bool Actif() const;
  void SetActif(bool A);
  int64_t DernierArret() const { return FDernierArret; }
  void SetDernierArret(int64_t A) { FDernierArret = A; }
  int32_t Ecoule() const { return FEcoule; }
  void SetEcoule(int32_t A) { FEcoule = A; }
  // Where the cursor is; the screen's by default (tests place it).
  static std::function<TPoint()> PositionCurseur;
  // The application has the focus; by default whether one of its windows is active.
  static std::function<bool()> ApplicationActive;

private:
  TUTabTimer();
  std::unique_ptr<TTimer> FTimer;
  TGraphicTab* FOnglet = nullptr;
  int64_t FDernierArret = 0;
  int32_t FEcoule = 0;
};

class TQLControleCollectionAffichage : public TCustomPanel {
  QL_CLASSE(TQLControleCollectionAffichage, TCustomPanel)
public:
  enum class TypeLook : uint8_t { lookMainForm, lookParam };

  explicit TQLControleCollectionAffichage(TComponent* AOwner);
  ~TQLControleCollectionAffichage() override;

  void SetCollection(TCollectionAffichage* ACollection);
  TCollectionAffichage* Collection() const { return FCollection; }
  // After the collection's structure changed: tabs made, moved or freed to
  // match (ASansReconstruction: only the current page told again).
  virtual void Synchroniser(bool ASansReconstruction);
  // "A.B.C": the tab of A, then its sub-displays down; the tab when
  // something was activated, nil otherwise.
  TGraphicTab* ActiverAdresse(const String& AAdresse, bool AForcer);
  TGraphicTab* OngletDe(const TObjetAffichage* AObjet) const;
  TGraphicTab* OngletDeID(const String& AIdentifiant) const;
  virtual void Vider();
  virtual void Arranger();
  virtual bool AutoriserActivation(TGraphicTab* AOnglet);
  virtual void PageActivee(TGraphicTab* AOnglet, bool AInitiale);
  virtual void ModeLibelleChange() {}

  TypeLook Look() const { return FLook; }
  void SetLook(TypeLook A);
  TAlignment Alignement() const { return FAlignement; }
  void SetAlignement(TAlignment A);
  TOrientationGraphicTab Orientation() const { return FOrientation; }
  void SetOrientation(TOrientationGraphicTab A) { FOrientation = A; }
  int32_t ModeLibelle() const { return FModeLibelle; }
  const std::vector<TGraphicTab*>& Onglets() const { return FOnglets; }
  const TJeuxCouleurs& JeuxCouleurs() const { return FJeuxCouleurs; }
  void SetJeuxCouleurs(const TJeuxCouleurs& A) { FJeuxCouleurs = A; }
  void SetEnabled(bool A) override;
  void Paint() override;

  TNotifyQueryActionObjetAffichage OnQueryPageActivate;
  TNotifyActionObjetAffichage OnPageActivate;
  TNotifyActionObjetAffichage OnPageEnter;
  TNotifyActionObjetAffichage OnPageLeave;

protected:
  void Resize() override;
  void ChangeScale(int32_t M, int32_t D) override;
  // The tabs' class: TGraphicTab unless a descendant makes its own.
  TClasseOnglet FClasseOnglet;

private:
  TGraphicTab* CreerOnglet(TObjetAffichage* AObjet);

  TCollectionAffichage* FCollection = nullptr;
  int32_t FModeLibelle = 0;
  TAlignment FAlignement = taLeftJustify;
  TOrientationGraphicTab FOrientation = TOrientationGraphicTab::OGT_Horizontal;
  std::vector<TGraphicTab*> FOnglets;  // owned; the last display's tab first
  TypeLook FLook = TypeLook::lookMainForm;
  TJeuxCouleurs FJeuxCouleurs;
};

} // namespace Quorlin
