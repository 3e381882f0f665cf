// The content of the console's questions: an HTML text (a bold title and a
// message, a bold question title and a question), any number of check
// boxes, radio buttons and choice buttons added by name, and an optional
// check box at the bottom (such as "do not ask again").
#pragma once

#include "ui/base/QLFrame.h"
#include "ui/base/QLStdCtrls.h"

#include <utility>
#include <vector>

namespace Quorlin {

class TQLHTMLViewer;
class TQLSkinPanel;
class TQLCheckBox;

// A choice button among the frame's added controls.
class TButtonChoix : public TQLButton {
  QL_CLASSE(TButtonChoix, TQLButton)
public:
  explicit TButtonChoix(TComponent* AOwner) : TQLButton(AOwner) {}
};

// The frame's texts, by kind.
enum TypeTexteNCheckBox : int32_t {
  ttnTitreMessage = 0,
  ttnTexteMessage = 1,
  ttnTitreQuestion = 2,
  ttnTexteQuestion = 3,
  ttnTexteCheckBoxBas = 4,
};

class TFrameNCheckBox : public TQLFrame {
  QL_CLASSE(TFrameNCheckBox, TQLFrame)
public:
  // The texts' tallest extent, whatever the DPI.
  static constexpr int32_t HauteurMaximale = 450;

  explicit TFrameNCheckBox(TComponent* AOwner);

  TQLHTMLViewer* HTMLViewer() const { return FHTMLViewer; }
  TQLSkinPanel* PanelCheckBox() const { return FPanelCheckBox; }
  TQLCheckBox* CheckBoxBas() const { return FCheckBoxBas; }

  // The stored text of a kind (trimmed); empty for an unknown kind.
  const String& Texte(int32_t AGenre) const;
  // The trimmed text replaces the stored one only when it differs, and the
  // content is then rebuilt; an unknown kind only rebuilds.
  void SetTexte(int32_t AGenre, const String& ATexte);
  // The message text is HTML of its own, inserted as it stands.
  bool DisplayHTML() const { return FDisplayHTML; }
  void SetDisplayHTML(bool A) { FDisplayHTML = A; }
  // The HTML the viewer was last given.
  const String& SourceHtml() const { return FSourceHtml; }
  // How many times the content was rebuilt.
  int32_t NombreMisesAJour() const { return FNombreMisesAJour; }

  // Adds a control under ANom (its caption when ANom is empty), at
  // APosition in the list when that is an existing rank, else last.
  // ANiveau indents it by that many times its left margin.
  void AjouterControle(TControl* AControle, const String& ANom, int32_t APosition, int32_t ANiveau,
                       const String& ACaption, bool AChecked, const TNotifyEvent& AOnClick);
  // The added controls in list order, with their names.
  int32_t NombreControles() const { return int32_t(FControles.size()); }
  const String& NomControle(int32_t AIndice) const { return FControles.at(size_t(AIndice)).first; }
  TControl* Controle(int32_t AIndice) const { return FControles.at(size_t(AIndice)).second; }
  // The control added under that name (case-insensitive, the first one
  // when several share it); nil when none was.
  TControl* ControleParNom(const String& ANom) const;
  // The visible added controls: their number, and the name of the
  // AIeme one (from 0), empty when there are fewer.
  int32_t NombreControlesVisibles() const;
  String NomIemeControleVisible(int32_t AIeme) const;

  // Choice buttons keep their own width; the controls are stacked in list
  // order and the panel takes the height they need.
  void RecalculerHauteurPanel();
  // The bottom check box, the HTML text and the stacking of the three parts.
  void MettreAJour();
  // The HTML of the texts, without the viewer; in a plain text, a
  // certificate's fingerprint goes on lines of its own, 16 pairs a line.
  String ConstruireHtml() const;

  // The widest line of the plain texts that reads as one piece (a path, a
  // command naming a file, alone on its line), as the viewer lays it out
  // (it is loaded with those lines to measure them); 0 when there is none.
  int32_t LargeurLignesEntieres();
  // The width the content may take for such a line: 720 px at 96 dpi,
  // within the screen's work area.
  int32_t LargeurMaximale() const;

  // Laid out at 96 dpi, the frame takes its parent's DPI once placed.
  void SetParent(TWinControl* AParent) override;

protected:
  void Notification(TComponent* AComposant, TOperation AOperation) override;

private:
  TQLHTMLViewer* FHTMLViewer = nullptr;
  TQLSkinPanel* FPanelCheckBox = nullptr;
  TQLCheckBox* FCheckBoxBas = nullptr;
  String FTextes[5];
  bool FDisplayHTML = false;
  std::vector<std::pair<String, TControl*>> FControles;
  String FSourceHtml;
  int32_t FNombreMisesAJour = 0;
  int32_t FPPI = 96;
};

} // namespace Quorlin
