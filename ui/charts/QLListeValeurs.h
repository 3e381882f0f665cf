// A read-only grid of key and value rows under two column titles, as the
// statistics' distribution page lists the texts of a group with how often
// each occurs.  Rows go in while the list is locked for update; it paints
// once when unlocked.
#pragma once

#include "platform/ihm/Control.h"

#include <utility>
#include <vector>

namespace Quorlin {

class TQLListeValeurs : public TCustomControl {
  QL_CLASSE(TQLListeValeurs, TCustomControl)
public:
  explicit TQLListeValeurs(TComponent* AOwner);

  void SetTitres(const String& ACle, const String& AValeur);
  void Vider();
  void AjouterLigne(const String& ACle, const String& AValeur);
  void BeginUpdate() { ++FVerrou; }
  void EndUpdate();

  int32_t RowCount() const { return int32_t(FLignes.size()); }
  const String& Cle(int32_t ALigne) const { return FLignes.at(size_t(ALigne)).first; }
  const String& Valeur(int32_t ALigne) const { return FLignes.at(size_t(ALigne)).second; }
  // At the control's resolution; the title row is one of them.
  int32_t DefaultRowHeight() const;
  // The whole data rows the height shows.
  int32_t VisibleRowCount() const;

protected:
  void Paint() override;

private:
  void Changer();

  std::vector<std::pair<String, String>> FLignes;
  String FTitreCle;
  String FTitreValeur;
  int32_t FVerrou = 0;
};

} // namespace Quorlin
