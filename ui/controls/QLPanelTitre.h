// The title bar at the top of screens, frames and message boxes: a fixed
// height panel drawing a one-line caption in one of five styles, laying out
// the controls screens hand to it in three zones (with separators), with
// room for an icon title image, the standard title buttons at its right end
// and an expand button at its left.
#pragma once

#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLFlatBoutonImage.h"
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

QL_RESSOURCE(QLPanelTitre, QLPanelTitre_RS_Photo, u"Photo")
QL_RESSOURCE(QLPanelTitre, QLPanelTitre_RS_FicheContact, u"Fiche contact")
QL_RESSOURCE(QLPanelTitre, QLPanelTitre_RS_Aide, u"Aide")
QL_RESSOURCE(QLPanelTitre, QLPanelTitre_RS_ParametresDeLAffichage, u"Paramètres de l'affichage")
QL_RESSOURCE(QLPanelTitre, QLPanelTitre_RS_ExpandCtrl, u"Cliquer ici pour déployer le volet")

// A standard title button; it remembers the visibility the last layout saw.
class TQLBoutonTitre : public TQLFlatBoutonImage {
  QL_CLASSE(TQLBoutonTitre, TQLFlatBoutonImage)
public:
  explicit TQLBoutonTitre(TComponent* AOwner);
  ~TQLBoutonTitre() override;
  bool DernierVisible = false;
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

  // The standard buttons, numbered 1 to 9 from the left.
  bool Bouton(int32_t ANumero) const { return GetBouton(ANumero) != nullptr; }
  void SetBouton(int32_t ANumero, bool AValue);
  TQLBoutonTitre* GetBouton(int32_t ANumero) const;
  void SetHintBouton(int32_t ANumero, const String& AHint);
  bool BoutonBasculeCours() const { return Bouton(1); }
  void SetBoutonBasculeCours(bool A) { SetBouton(1, A); }
  bool BoutonPhoto() const { return Bouton(2); }
  void SetBoutonPhoto(bool A) { SetBouton(2, A); }
  bool BoutonContact() const { return Bouton(3); }
  void SetBoutonContact(bool A) { SetBouton(3, A); }
  bool BoutonAssistant() const { return Bouton(4); }
  void SetBoutonAssistant(bool A) { SetBouton(4, A); }
  bool BoutonAide() const { return Bouton(5); }
  void SetBoutonAide(bool A) { SetBouton(5, A); }
  bool BoutonPunaise() const { return Bouton(6); }
  void SetBoutonPunaise(bool A) { SetBouton(6, A); }
  bool BoutonPleinEcran() const { return Bouton(7); }
  void SetBoutonPleinEcran(bool A) { SetBouton(7, A); }
  bool BoutonConfiguration() const { return Bouton(8); }
  void SetBoutonConfiguration(bool A) { SetBouton(8, A); }
  bool BoutonQuitter() const { return Bouton(9); }
  void SetBoutonQuitter(bool A) { SetBouton(9, A); }

  TNotifyEvent OnBasculeCoursClick, OnPhotoClick, OnContactClick, OnAssistantClick, OnAideClick, OnPunaiseClick,
      OnPleinEcranClick, OnConfigurationClick, OnQuitterClick;

  bool AfficherCoursSelection() const { return FAfficherCoursSelection; }
  void SetAfficherCoursSelection(bool AValue);
  const String& IdentifiantAide() const { return FIdentifiantAide; }
  void SetIdentifiantAide(const String& AValue);

  // The control the expand button shows and hides, just below the title.
  TControl* ExpandControl() const { return FExpandControl; }
  void SetExpandControl(TControl* AValue);
  TQLFlatBoutonImage* BoutonExpand() const { return FBoutonExpand; }
  bool Expanded() const { return FBoutonExpand && FBoutonExpand->Down(); }
  void SetExpanded(bool AValue);
  TNotifyEvent OnExpand, OnCollapse;
  void MettreAJourVolet();

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void ChangeScale(int32_t M, int32_t D) override;
  // Over a cut caption, the whole title in bold.
  void HintShow(THintInfo& AInfo) override;

protected:
  // A zone control, the expand control or a button of the panel destroyed
  // elsewhere leaves the panel.
  void Notification(TComponent* AComposant, TOperation AOperation) override;
  void ClicBouton(int32_t ANumero, TObjet* ASender);
  // Index 0 to 8 for buttons 1 to 9, nil when absent.
  std::array<TQLBoutonTitre*, NombreBoutonsStandard> FBoutons{};
  TQLFlatBoutonImage* FBoutonExpand = nullptr;
  TControl* FExpandControl = nullptr;
  bool FAfficherCoursSelection = true;
  String FIdentifiantAide;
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
