// The look of the main screens: the dark top strip that holds the tool bar
// and the command buttons and drags the window, the text button on a white
// rounded face (the support button), and one routine that colours the
// strip, the tool bar, the title panels and the buttons alike.
#pragma once

#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"

#include <vector>

namespace Quorlin {

class TCustomForm;
class TQLPanelTitre;
class TQLToolBar;

// The strip along the top of a form; dragging it moves the window.
class TBorderPanel : public TQLSkinPanel {
  QL_CLASSE(TBorderPanel, TQLSkinPanel)
public:
  // Owned by AForme, 24 high at 96 dpi (more at more dots per inch),
  // aligned at its top.
  explicit TBorderPanel(TCustomForm* AForme);
  TCustomForm* Forme() const { return FForme; }
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;

private:
  TCustomForm* FForme;
};

class TBoutonSansImageEcranPrincipaux : public TQLFlatBoutonImage {
  QL_CLASSE(TBoutonSansImageEcranPrincipaux, TQLFlatBoutonImage)
public:
  TBoutonSansImageEcranPrincipaux(TQLPanelTitre* AOwner, const String& ALibelle, TColor ACouleurFace,
                                  TColor ACouleurTexteActif, TColor ACouleurTexteNormal);
  // Once parented: Tahoma 9 bold, the caption, and the parent's height less 4.
  void SetParent(TWinControl* AParent) override;
  TColor CouleurTexteActif() const { return FCouleurTexteActif; }
  TColor CouleurTexteNormal() const { return FCouleurTexteNormal; }

protected:
  void Paint() override;

private:
  TColor FCouleurTexteActif;
  TColor FCouleurTexteNormal;
  String FLibelle;
};

// The tool bar's dark colour everywhere: the tool bar, the strips, the
// buttons' faces and the title panels, in that order.
void AppliquerLookEcranPrincipal(TQLToolBar* ABarreOutils, const std::vector<TBorderPanel*>& APanneaux,
                                 const std::vector<TQLPanelTitre*>& APanneauxTitre,
                                 const std::vector<TQLFlatBoutonImage*>& ABoutons);
// The tool bar's captions white while the window is active, light grey
// ($C5C5C5) otherwise.
void ActualiserCouleurTexteBarreOutils(TQLToolBar* ABarreOutils, bool AActive);

} // namespace Quorlin
