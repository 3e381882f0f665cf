// Files dropped on a window from other programs.  A control registers a
// drop target for its window; the drag's enter, moves, leave and drop reach
// it with the local paths dragged (files and folders, full paths as
// given), the keys and buttons held and the point on the screen, and it
// answers whether it takes them and with which effect.
#pragma once

#include "platform/ihm/Control.h"

#include <vector>

namespace Quorlin {

constexpr int32_t S_FALSE = 1;
// Effects of a drop.
constexpr int32_t DROPEFFECT_NONE = 0;
constexpr int32_t DROPEFFECT_COPY = 1;
constexpr int32_t DROPEFFECT_MOVE = 2;
constexpr int32_t DROPEFFECT_LINK = 4;
// Keys and buttons held during a drag.
constexpr uint32_t MK_LBUTTON = 0x01;
constexpr uint32_t MK_RBUTTON = 0x02;
constexpr uint32_t MK_SHIFT = 0x04;
constexpr uint32_t MK_CONTROL = 0x08;
constexpr uint32_t MK_MBUTTON = 0x10;
constexpr uint32_t MK_ALT = 0x20;

// What is dragged: the local paths of its file URLs, in order; other
// contents leave it empty.
struct TDonneesGlissees {
  std::vector<String> Chemins;
};

class ICibleDepot {
public:
  virtual ~ICibleDepot() = default;
  // S_OK when the target takes the drag; AEffet in and out.
  virtual int32_t DragEnter(const TDonneesGlissees& ADonnees, uint32_t AEtatTouches, TPoint APoint,
                            int32_t& AEffet) = 0;
  virtual int32_t DragOver(uint32_t AEtatTouches, TPoint APoint, int32_t& AEffet) = 0;
  virtual int32_t DragLeave() = 0;
  virtual int32_t Drop(const TDonneesGlissees& ADonnees, uint32_t AEtatTouches, TPoint APoint, int32_t& AEffet) = 0;
};

// The target must be revoked before the control's window goes; a second
// registration replaces the first.
void RegisterDragDrop(TWinControl* AControle, ICibleDepot* ACible);
void RevokeDragDrop(TWinControl* AControle);

// The local paths of a text/uri-list (one URL a line, "#" lines skipped);
// URLs that name no local file are left out.
std::vector<String> CheminsLocauxUriList(const std::string& AListe);

} // namespace Quorlin
