// The title bar at the top of screens, frames and message boxes: a fixed
// height panel drawing a one-line caption in one of five styles, laying out
// the controls screens hand to it in three zones (with separators), with
// room for an icon title image, the standard title buttons at its right end
// and an expand button at its left.
#pragma once

#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLSkinPanel.h"

#include <array>
#include <memory>
#include <vector>

namespace Quorlin {

class TQLQuorFontImage;

QL_ENUMERATION(TypeTitre, TT_Principal, TT_Secondaire, TT_SecondaireSkin, TT_PiedDePage, TT_CommandesApplication)

// A vertical rule between the controls of a zone.
class TTitleSep : public TGraphicControl {
  QL_CLASSE(TTitleSep, TGraphicControl)
public:
  explicit TTitleSep(TComponent* AOwner) : TGraphicControl(AOwner) {}
  void Paint() override;
};

class TQLCustomPanelTitre : public TQLCustomSkinPanel {
  QL_CLASSE(TQLCustomPanelTitre, TQLCustomSkinPanel)
public:
  class TCtrlRef;
  using TListeZone = std::vector<std::unique_ptr<TCtrlRef>>;

  // One control handed to a zone (the control is not owned by the entry).
  class TCtrlRef {
  public:
    TCtrlRef(TQLCustomPanelTitre* AParent, TControl* ACtrl, TListeZone* ACtrlsList, int32_t ACtrlSpace,
             int32_t& ACtrlIdx);
    // The gap before the control at its DPI: a visible separator before it
    // imposes its own.
    int32_t CtrlSpace() const;

    int32_t FCtrlRefSpace = 0;
    TListeZone* FCtrlsList = nullptr;
    int32_t FDefaultWidth = 0;
    int32_t FLastWidth = 0;
    bool FLastVisible = false;
    TControl* FCtrl = nullptr;
    bool TitleSep = false;
  };

  static constexpr int32_t NombreBoutonsStandard = 9;

  explicit TQLCustomPanelTitre(TComponent* AOwner);
  ~TQLCustomPanelTitre() override;

  const String& Caption() const { return FTitre; }
  void SetCaption(const String& AValue);
  TypeTitre NiveauTitre() const { return FNiveauTitre; }
  virtual void SetNiveauTitre(TypeTitre AValue);
  TNotifyEvent OnCtrlPosUpdated;

  // The zone's position of the control, -1 when refused.
  int32_t AjouterControle(TControl* ACtrl, int32_t AZone, int32_t ACtrlSpace);
  void AjouterSeparateur(int32_t AZone);
  // The icon shown at the left, made on first use.
  void SetImageTitre(const TypeInfoChar& AInfoChar);
  TQLQuorFontImage* ImageTitre() const { return FImageTitre; }
  void SetStylePolice(TFontStyles AStyle);
  void SetCouleurPolice(TColor AColor);
  void Realigner();
  int32_t GetLargeurNecessaire(bool AAvecLargeursParDefaut);
  void DemanderMiseEnPage();

  int32_t Espacement() const { return FEspacement; }
  int32_t HauteurTitre() const { return FHauteurTitre; }
  TRect RectCaption() const { return FRectCaption; }
  TFontStyles StylePoliceCaption() const { return FStylePolice; }
  TColor CouleurPoliceCaption() const { return FCouleurPolice; }
  const TListeZone& Zone(int32_t AZone) const { return FZones.at(size_t(AZone)); }
  bool MiseEnPageNecessaire() const { return FMiseEnPageNecessaire; }

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void ChangeScale(int32_t M, int32_t D) override;
  // Over a cut caption, the whole title in bold.
  void HintShow(THintInfo& AInfo) override;

protected:
  // The standard title buttons, numbered 1 to 9 (index 0 to 8), nil when
  // absent, with the visibility the last layout saw; the expand button.
  struct TBoutonStandard {
    TControl* Bouton = nullptr;
    bool DernierVisible = false;
  };
  std::array<TBoutonStandard, NombreBoutonsStandard> FBoutons{};
  TControl* FBoutonExpand = nullptr;
  TQLQuorFontImage* FImageTitre = nullptr;

  TColor CouleurSkin();
  void InitialiserSkinData(TQLSkinData* ASkinData) override;
  void Paint() override;
  void PositionnerControles();
  void MettreAJourSeparateurs(TListeZone& AZone);
  void MettreAJourSeparateursZones();
  bool VerifierPositions();
  bool CaptionAffichee() const;
  int32_t LargeurCaption();
  // Runs after the expand button has been placed.
  virtual void MettreAJourVolet() {}

private:
  void Placer(TCtrlRef& ARef, int32_t X, int32_t ALargeur);
  void AppliquerHauteur();
  TypeTitre FNiveauTitre = TypeTitre::TT_Principal;
  int32_t FHauteurTitre = 0;
  int32_t FEspacement = 5;
  TFontStyles FStylePolice;
  TColor FCouleurPolice = clWindowText;
  String FTitre;
  TRect FRectCaption;
  bool FMiseEnPageNecessaire = true;
  bool FMisEnPageUneFois = false;
  std::array<TListeZone, 3> FZones;
};

class TQLPanelTitre : public TQLCustomPanelTitre {
  QL_CLASSE(TQLPanelTitre, TQLCustomPanelTitre)
public:
  explicit TQLPanelTitre(TComponent* AOwner) : TQLCustomPanelTitre(AOwner) {}
};

} // namespace Quorlin
