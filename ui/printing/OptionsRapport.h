// Options of a whole report: orientation, page margins, header and footer,
// preview zoom, cutting repetitions, duplex.
#pragma once

#include "ui/printing/Marges.h"
#include "ui/printing/PoliceImpression.h"

#include "platform/rtl/Chaine.h"

#include <array>
#include <vector>

namespace Quorlin {

class TProprietes;

// Preview zoom in percent.
using TypeZoom = uint8_t;
inline constexpr TypeZoom KZoomMin = 20;
// Has to stay within 255, the largest value a TypeZoom can hold.
inline constexpr TypeZoom KZoomMax = 240;

class TOptionsRapport {
public:
  TOptionsRapport();
  virtual ~TOptionsRapport() = default;

  // Covers part of the fields: NomDuJob, NomBase and EnteteGauche, among others, are left as they
  // are.
  virtual void LireProps(TProprietes& AProprietes);
  virtual void EcrireProps(TProprietes& AProprietes) const;

  // Kept between 20 and 240.
  TypeZoom GetZoomApercu(TPrinterOrientation AOrientation) const;
  // Takes 32 bits so that a value too large for a byte is clamped instead of wrapping round.
  void SetZoomApercu(TPrinterOrientation AOrientation, int32_t AZoomApercu);
  bool EnTetePagePresente() const;

  bool DebugTrace = false;
  bool DebugRectCanvas = false;
  TPrinterOrientation Orientation = poLandscape;
  String NomDuJob;
  int32_t _CategorieImpression = 0;
  bool AvecDate = true;
  bool AvecPage = true;
  bool AvecBase = false;
  bool AvecPhoto = false;
  bool AvecNomEtab = true;
  String EnteteGauche;
  bool AvecPied = true;
  // One entry per footer line. They are stored joined by line breaks, so an entry that itself
  // contains a break comes back as several.
  std::vector<String> Pied;
  TMarges MargesPage;
  TMargesHautEtBas TaillesEnteteEtPied;
  TPoliceImpression PoliceEntete{u"Arial", 8, 5};
  TPoliceImpression PolicePied{u"Arial", 8, 5};
  TMargeVerticale MargePiedPage;
  String NomBase;
  int32_t NbRepetitionsPourMassicotage = 1;
  TGouttieres GouttieresMassicotage;
  bool InterdireSortie = false;
  bool AvecCopyright = true;
  bool GraphicModeAdvanced = false;
  bool GestionRectoVerso = false;

private:
  // Index 0 is portrait and 1 landscape; both start at 100 %.
  std::array<TypeZoom, 2> FZoomApercu{100, 100};
};

} // namespace Quorlin
