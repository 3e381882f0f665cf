// A pop-up list of suggestions for an editor: shown beside it without ever
// taking the focus from it; the choice (Enter, which the editor passes on,
// or a double click) is handled once the key or click that made it is done.
#pragma once

#include "platform/ihm/Saisies.h"

namespace Quorlin {

class TSuggestListBox : public TCustomListBox {
  QL_CLASSE(TSuggestListBox, TCustomListBox)
public:
  // The owner's window is the one the list stands above.
  explicit TSuggestListBox(TComponent* AOwner);
  // The user chose the selected suggestion.
  virtual void Valider() = 0;
  void Masquer();
  void AfficherSansActiver();

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void DblClick() override;

protected:
  void CreateWnd() override;
  bool EstFenetreHaute() const override { return true; }
  void Paint() override;

private:
  void PosterValidation();
};

} // namespace Quorlin
