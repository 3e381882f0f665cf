// The drawn widgets that hold a choice: check box, radio button, combo box
// (which opens the drop-down list its host shares among all its combo
// boxes) and on/off switch with a label on each side.
#pragma once

#include "ui/base/QLDrawControls.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

// What check boxes and radio buttons share: the check state and a caption
// beside the mark.
class TDrawCBRB : public TDrawControl {
  QL_CLASSE(TDrawCBRB, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  bool Checked = false;
  TFontStyles StylePolice;

  void MesurerTexte() override;
  void Dessiner() override;
  int32_t LargeurAuto() override;
  // The mark in the square R.
  virtual void DessinerCoche(const TRect& R, const TypeEtatDessinCase& AEtat) = 0;
  virtual void SetChecked(bool B);
};

class TDrawCheckbox : public TDrawCBRB {
  QL_CLASSE(TDrawCheckbox, TDrawCBRB)
public:
  using TDrawCBRB::TDrawCBRB;

  uint32_t GetHeight() override;
  void Click() override;
  void DessinerCoche(const TRect& R, const TypeEtatDessinCase& AEtat) override;
};

class TDrawRadioButton : public TDrawCBRB {
  QL_CLASSE(TDrawRadioButton, TDrawCBRB)
public:
  using TDrawCBRB::TDrawCBRB;

  // The group coordinator, set by the host: it unchecks the other buttons of
  // the group and repaints them.
  TDrawControlNotification OnCocher;
  uint32_t Groupe = 0;

  uint32_t GetHeight() override;
  void Click() override;
  void DessinerCoche(const TRect& R, const TypeEtatDessinCase& AEtat) override;
  void SetChecked(bool B) override;
  // Shows the state to the coordinator again.
  void SetGroupe(uint32_t G);
};

class TDrawCombobox : public TDrawControl {
  QL_CLASSE(TDrawCombobox, TDrawControl)
public:
  using TChangeEvent = std::function<void(TDrawCombobox* Sender, int32_t AItemIndex)>;
  using TDrawItemEvent = std::function<void(TDrawCombobox* Sender, bool ADansListe, TCanvas* ACanvas,
                                            int32_t AIndex, const TRect& ARect)>;
  using TAvantDeroulementEvent = std::function<void(TDrawCombobox* Sender, TPoint& APosition)>;

  using TDrawControl::TDrawControl;
  ~TDrawCombobox() override;

  int32_t ItemIndex = 0;
  uint32_t NbCaracteres = 0;
  std::vector<String> Items;
  // Shared by all the combo boxes of the host, which owns it.
  TAbstractAutoCloseListBox* ListeDeroulante = nullptr;
  bool Deroule = false;
  TChangeEvent OnChange;
  TDrawItemEvent OnDrawItem;
  TAvantDeroulementEvent OnAvantDeroulement;

  void MesurerTexte() override;
  void Dessiner() override;
  void Initialiser() override;
  void LibererRessources() override;
  int32_t LargeurAuto() override;
  uint32_t GetHeight() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  String GetHintAt(int32_t X, int32_t Y) override;
  void Click() override;

  String GetTexteSelection() const;
  void OuvrirListe();

private:
  // Leaves the shared list: closed when it shows our items, and our
  // handlers made harmless.
  void LacherListe();
  // The list outlives the combo box: its handlers hold this token and do
  // nothing once the combo box is gone.
  std::shared_ptr<char> FVie = std::make_shared<char>(0);
};

class TDrawToggleSwitch : public TDrawControl {
  QL_CLASSE(TDrawToggleSwitch, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  bool Checked = false;
  TRect RectTexteGauche;
  TRect RectTexteDroite;
  TSize TailleGaucheNormal;
  TSize TailleDroiteNormal;
  TSize TailleGaucheGras;
  TSize TailleDroiteGras;
  String TexteGauche;
  String TexteDroite;

  void MesurerTexte() override;
  void Dessiner() override;
  int32_t LargeurAuto() override;
  uint32_t GetHeight() override;
  String GetHintAt(int32_t X, int32_t Y) override;
  void Click() override;

  void SetChecked(bool B);
};

} // namespace Quorlin
