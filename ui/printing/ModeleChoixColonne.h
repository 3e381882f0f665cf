// What the column chooser decides, apart from its window: the columns
// displayed and hidden, their order, the number of cumul levels and which
// columns hold them, and the checks of every move and passage.  Columns are
// known by their key (`Nom`) and, in the two lists, by their element
// number: the 1-based position of the key among all keys sorted by long
// label, so that hidden columns list alphabetically.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/list/I_FicheCPColonne.h"
#include "ui/listvalues/Type_DescriptifColonne.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ModeleChoixColonne, RS_ChoixColonneCleEnDoublon, u"Duplicates not allowed")

class TModeleChoixColonne {
public:
  // Passage directions of a request, as the transfer control asks them.
  enum : int32_t { SensSelectionAffichee = 0, SensSelectionCachee = 1, SensToutAffiche = 2, SensToutCache = 3 };

  // Fills the model: ABorneCombo bounds the cumul combo (replaced by 8
  // outside 1..8); ANbCumulsMax 0 means no cumul levels at all.
  // A key given twice raises.
  void Construire(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t ABorneCombo, bool AAvecZeroCumul,
                  int32_t ANbCumuls, int32_t ANbCumulsMax);
  // Forgets the columns, ready for another Construire.
  void Vider();

  bool CumulsParMarque = false;
  bool AvecSurcolonnes = false;
  std::map<int32_t, TypeDescriptifColonne> Surcolonnes;
  // After each change of the displayed list.
  std::function<void()> OnChange;

  // --- State -------------------------------------------------------------------------------
  const std::vector<String>& Cles() const { return FCles; }
  const std::vector<String>& Ordre() const { return FOrdre; }
  const std::vector<String>& ClesCumulees() const { return FClesCumulees; }
  const std::map<String, TypeDescriptifColonne>& Descriptifs() const { return FDescriptifs; }
  const std::vector<uint32_t>& Affichees() const { return FAffichees; }
  const std::set<uint32_t>& Cachees() const { return FCachees; }
  int32_t NbCumuls() const { return FNbCumuls; }
  int32_t NbCumulsMax() const { return FNbCumulsMax; }
  bool AvecZeroCumul() const { return FAvecZeroCumul; }
  // The cumul box shows only when the list accepts cumul levels.
  bool AvecDefinitionCumuls() const { return FNbCumulsMax != 0; }
  bool ToutesFixes() const { return FToutesFixes; }
  const char16_t* ContexteAide() const { return FToutesFixes ? C_AideChoixColonnesSaufOrdre : C_AideChoixColonnes; }

  // 0 for an unknown key; an empty key for an unknown element.
  uint32_t Element(const String& ACle) const;
  String Cle(uint32_t AElement) const;
  const TypeDescriptifColonne* Descriptif(uint32_t AElement) const;
  bool EstAffiche(const String& ACle) const;
  // 1-based; 0 when the key is no cumul level.
  int32_t NiveauCumul(const String& ACle) const;
  // The key at a 1-based row of the displayed list (ACote 1) or of the
  // hidden set (any other side); empty outside.
  String CleLigne(int32_t ACote, int32_t ALigne) const;

  // --- Cumul levels -------------------------------------------------------------------------
  // The combo's counts, in order, and the row showing the current one.
  std::vector<int32_t> EntreesCombo() const;
  int32_t IndexCombo() const;
  bool NombreCumulsPossible(int32_t ANombre) const;
  // False, and nothing changed, when the count is not possible.
  bool SetNombreCumuls(int32_t ANombre);
  void RecalculerCumuls();

  // --- Moves inside the displayed list (1-based rows) -----------------------------------------
  bool DeplacementAutorise(int32_t ADe, int32_t AVers, const std::vector<int32_t>& ALignesSelectionnees) const;
  bool BoutonHautAutorise(const std::vector<int32_t>& ALignesSelectionnees) const;
  bool BoutonBasAutorise(const std::vector<int32_t>& ALignesSelectionnees) const;
  // AElement taken to the place of AElementCible, checked as the move of
  // its own row; False when refused or ignored (every column fixed).
  bool Deplacer(uint32_t AElement, uint32_t AElementCible);

  // --- Passages between the lists -------------------------------------------------------------
  // Whether AElement may go to the other list; ASelection holds the keys of
  // the displayed list's selected rows (the columns hidden together).
  bool PassageAutorise(uint32_t AElement, int32_t ASens, const std::set<String>& ASelection) const;
  // The elements moved to the displayed list (appended, then the list put
  // back in column order) or to the hidden set; the cumul levels follow.
  void Passer(const std::vector<uint32_t>& AElements, bool AVersAffichees);

  // --- Columns of a dynamic provider ---------------------------------------------------------
  // Appended after the known keys (the numbering is not sorted again), to
  // the displayed list when visible, else to the hidden set; a key already
  // known is left.
  void AjouterColonnes(const std::vector<TypeDescriptifColonne>& ADescriptifs);
  // Out of both lists and of the column order; their element numbers stay
  // unused.
  void RetirerColonnes(const std::vector<String>& ACles);

  // --- Results --------------------------------------------------------------------------------
  // (key, displayed) in column order; returns the number displayed.
  int32_t GetEtatColonnes(TypeResultatChoixColonnes& AResultat) const;
  std::vector<String> ClesAffichees() const;
  std::vector<TypeDescriptifColonne> DescriptifsResultat() const;

private:
  const TypeDescriptifColonne& D(const String& ACle) const { return FDescriptifs.at(ACle); }
  bool EstCumul(const String& ACle) const;
  void Changer();

  std::vector<String> FCles;
  std::vector<String> FOrdre;
  std::vector<String> FClesCumulees;
  std::map<String, TypeDescriptifColonne> FDescriptifs;
  std::map<String, uint32_t> FElements;
  std::vector<uint32_t> FAffichees;
  std::set<uint32_t> FCachees;
  int32_t FNbCumuls = 0;
  int32_t FNbCumulsMax = 0;
  int32_t FBorneCombo = 8;
  bool FAvecZeroCumul = true;
  bool FToutesFixes = false;
};

} // namespace Quorlin
