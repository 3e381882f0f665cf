// The console's colour choice, in place of the system's colour dialog with
// its options and its custom-colour lines: a honeycomb of 61 colours and
// sixteen custom swatches, and, once widened, a hue and saturation chart
// with its luminance bar and the hue, saturation, luminance, red, green and
// blue fields.  The developer's structure inspector chooses colours with it.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "ui/controls/QLColorDialogCouleurs.h"
#include "ui/controls/QLSkinForm.h"

#include <array>
#include <memory>
#include <vector>

namespace Quorlin {

class TBitmap;
class TGraphicControl;
class TQLButton;
class TQLEditMask;
class TQLLabel;
class TQLNumericEdit;
class TQLSkinPanel;

QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Title, u"Choix de couleur")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_CouleursPerso, u"Couleurs personnalisées")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_DefinirPerso, u"Définir les couleurs personnalisées >>")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_OK, u"OK")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Annuler, u"Annuler")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Aide, u"Aide")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Ancienne, u"Ancienne")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Nouvelle, u"Nouvelle")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Teinte, u"Teinte")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Saturation, u"Saturation")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Luminance, u"Luminance")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Rouge, u"Rouge")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Vert, u"Vert")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_Bleu, u"Bleu")
QL_RESSOURCE(QLColorDialog, QLColorDialog_RS_AjouterPerso, u"Ajouter aux couleurs personnalisées")

QL_ENUMERATION(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor)
using TColorDialogOptions = TEnsemble<TColorDialogOption>;

// The dialog's form.  Its controls are reached by name, as the form's
// published components; the user's actions are its public handlers.
class TQLPickColorDialog : public TQLSkinForm {
  QL_CLASSE(TQLPickColorDialog, TQLSkinForm)
public:
  struct TPolygoneQuorlin {
    std::vector<TPoint> FPoints;  // the cell's outline
    TColor FColor;
  };

  TQLPickColorDialog(TComponent* AOwner, int32_t ASkin);
  ~TQLPickColorDialog() override;

  TGraphicControl* ImgPolygon = nullptr;
  TQLLabel* LblHashTag = nullptr;
  TQLEditMask* EdHexColor = nullptr;
  TQLLabel* LblPerso = nullptr;
  TQLSkinPanel* PanelPerso = nullptr;
  std::array<TCustomPanel*, KNombreCouleursPerso> PnlClr{};
  TQLButton* BtnOpenPerso = nullptr;
  TQLButton* BtnOK = nullptr;
  TQLButton* BtnCancel = nullptr;
  TQLButton* BtnHelp = nullptr;
  TGraphicControl* ImgMireHSL = nullptr;
  TCustomPanel* PanelColor = nullptr;
  TCustomPanel* LblOldClr = nullptr;
  TCustomPanel* LblNewClr = nullptr;
  TQLLabel* LblH = nullptr;
  TQLLabel* LblS = nullptr;
  TQLLabel* LblL = nullptr;
  TQLLabel* LblR = nullptr;
  TQLLabel* LblG = nullptr;
  TQLLabel* LblB = nullptr;
  TQLNumericEdit* EdH = nullptr;
  TQLNumericEdit* EdS = nullptr;
  TQLNumericEdit* EdL = nullptr;
  TQLNumericEdit* EdR = nullptr;
  TQLNumericEdit* EdG = nullptr;
  TQLNumericEdit* EdB = nullptr;
  TQLButton* BtnAddPerso = nullptr;
  TQLSkinPanel* PanelDegradeL = nullptr;
  TQLSkinPanel* PanelArrow = nullptr;

  // The colour the dialog opens on: "Ancienne", and the new colour until
  // the user picks another.
  void SetCouleurInitiale(TColor AColor);
  TColor NouvelleCouleur() const { return FNouvelleCouleur; }
  void SetNouvelleCouleur(TColor AColor);
  // The swatches' colours (white when free), and whether each is framed.
  TColor CouleurPastille(int32_t AIndex) const;
  void SetCouleurPastille(int32_t AIndex, TColor AColor);
  bool PastilleEncadree(int32_t AIndex) const;
  void SetPastilleEncadree(int32_t AIndex, bool AEncadree);
  uint16_t Teinte() const { return FTeinte; }
  uint16_t Luminance() const { return FLuminance; }
  uint16_t Saturation() const { return FSaturation; }
  const std::vector<TPolygoneQuorlin>& Polygones() const { return FPolygones; }
  // The pictures as their images show them now (the chart with its cross,
  // the honeycomb with the cell of the red, green and blue fields outlined).
  const TBitmap& ImageMire() const { return *FAffMire; }
  const TBitmap& ImagePolygones() const { return *FAffPolygones; }
  const TBitmap& ImageDegrade() const { return *FDegrade; }
  void Redessiner();

  // A point of an image, in its client coordinates, the left button down
  // or released there.
  void ChoisirSurPolygones(int32_t X, int32_t Y);
  void ChoisirSurMire(int32_t X, int32_t Y);
  // The luminance arrow, the left button moved or released at Y.
  void ChoisirLuminance(int32_t Y);
  // The wheel over the bar or the arrow: towards the user lowers it.
  void MoletteLuminance(bool AVersUtilisateur);
  void PastilleClick(int32_t AIndex);
  void BtnOpenPersoClick(TObjet* Sender);
  void BtnAddPersoClick(TObjet* Sender);
  void EdHexColorKeyPress(TObjet* Sender, char16_t& AKey);
  // "OK" is the default button.
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

private:
  void FormCreate();
  void DessinerPolygones();
  void TeinteDepuisCouleur(TColor AColor);
  // Both groups of fields, or one, set without their change handlers.
  void ChampsHSLSilencieux();
  void ChampsRGBSilencieux();
  void ChampHSLChange();
  void ChampRGBChange();
  void EdHexColorChange();
  void MettreAJourCadres();

  std::unique_ptr<TBitmap> FDegrade;       // 13 x 240
  std::unique_ptr<TBitmap> FMire;          // 240 x 240
  std::unique_ptr<TBitmap> FPolygonesBmp;  // 234 x 196
  std::unique_ptr<TBitmap> FAffMire;
  std::unique_ptr<TBitmap> FAffPolygones;
  std::vector<TPolygoneQuorlin> FPolygones;
  uint16_t FTeinte = 0;
  uint16_t FLuminance = 0;
  uint16_t FSaturation = 0;
  TColor FNouvelleCouleur = clRed;
};

class TQLColorDialog : public TComponent {
  QL_CLASSE(TQLColorDialog, TComponent)
public:
  explicit TQLColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

  TColor Color = clRed;
  TColorDialogOptions Options;
  const std::vector<String>& CustomColors() const { return FCustomColors; }
  void SetCustomColors(const std::vector<String>& A) { FCustomColors = A; }

  // Modal; True when the user confirmed.  The argument is not used: the
  // dialog belongs to the form a dialog is to belong to now.
  bool Execute(uintptr_t AParentWnd = 0);

private:
  std::vector<String> FCustomColors;
};

} // namespace Quorlin
