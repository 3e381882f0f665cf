// The record of one list's column layout, kept by column name: order,
// widths, visibility, availability, editability, sort levels, grouping
// columns and levels.  The list writes it after setting the density its
// pixel widths are measured at, and reads back only what was recorded: every
// reader answers False for a value never written and leaves the caller's own.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IPersistanceColonnes : IInterface {
  QL_INTERFACE(IPersistanceColonnes, IInterface, "{A1593FB6-86B0-40C6-9D3B-8178F7CCF9CA}")
  // Nothing at all recorded.
  virtual bool EstVide() = 0;
  // The density (dots per inch) the pixel widths are recorded at.
  virtual void SetDPIMemorise(int32_t ADPI) = 0;
  virtual bool ColonneExiste(const String& ANom) = 0;
  // ATaille 0 first; True only with a recorded width and density, both
  // densities above 0; the width is then scaled to ADPI.
  virtual bool GetTailleEnPX(const String& ANom, int32_t& ATaille, int32_t ADPI) = 0;
  virtual bool GetTailleEnMM(const String& ANom, int32_t& ATaille) = 0;
  virtual bool GetDisponible(const String& ANom, bool& ADisponible) = 0;
  virtual bool GetEditable(const String& ANom, bool& AEditable) = 0;
  virtual bool GetRang(const String& ANom, int32_t& ARang) = 0;
  // AVisible untouched when nothing is recorded.
  virtual bool GetVisible(const String& ANom, bool& AVisible) = 0;
  // AValeur x ADPI / ADPIMemorise, truncated toward zero.
  virtual int32_t ConvertirTaille(double AValeur, int32_t ADPI, int32_t ADPIMemorise) = 0;
  // A recorded level of -1 counts as none; AAvecSens True only for a
  // non-zero recorded direction.
  virtual bool GetTri(const String& ANom, int32_t& ANiveau, bool& AAvecSens, int8_t& ASens) = 0;
  virtual bool GetCumul(int32_t& ACumul) = 0;
  // Both 0 when not recorded; True when either is.
  virtual bool GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) = 0;
  virtual void SetRang(const String& ANom, int32_t ARang) = 0;
  virtual void SetTailleEnPX(const String& ANom, int32_t ATaille) = 0;
  virtual void SetTailleEnMM(const String& ANom, int32_t ATaille) = 0;
  virtual void SetVisible(const String& ANom, bool AVisible) = 0;
  virtual void SetDisponible(const String& ANom, bool ADisponible) = 0;
  virtual void SetEditable(const String& ANom, bool AEditable) = 0;
  virtual void SetCumul(int32_t ACumul) = 0;
  virtual void SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) = 0;
  // Inactive: the column forgets its level and direction.  Active: the level
  // (and the direction with AAvecSens, an older one kept otherwise); the
  // first other column holding that level loses it.
  virtual void SetTri(const String& ANom, bool AActif, int32_t ANiveau, bool AAvecSens, int8_t ASens) = 0;
  // Every recorded column by rank (none or below 1 counts as 1), equal ranks
  // in ordinal name order.
  virtual std::vector<String> ListeColonnesParRang() = 0;
  // The first recorded column holding the level (none counts as 0); empty
  // when no column holds it.
  virtual void GetColonneTriee(String& ANom, int32_t ANiveau) = 0;
  // ASens +1 first; False when no column holds the level.
  virtual bool GetSensTriNiveau(int32_t ANiveau, int8_t& ASens) = 0;
  // Like GetVisible, but AVisible False when nothing is recorded.
  virtual bool EstColonneVisible(const String& ANom, bool& AVisible) = 0;
  virtual void SupprimerColonnes(const std::vector<String>& ANoms) = 0;
  virtual void SupprimerTailles(const String& ANom) = 0;
  // The columns recorded visible, in recording order.
  virtual std::vector<String> ColonnesVisibles() = 0;
};

} // namespace Quorlin
