// An edit that takes only an integer, within optional bounds: characters
// that cannot make one are refused as they are typed, and a text that is
// no integer (pasted) gives way to the last valid value.
#pragma once

#include "platform/ihm/Saisies.h"

namespace Quorlin {

class TQLEditEntier : public TCustomEdit {
  QL_CLASSE(TQLEditEntier, TCustomEdit)
public:
  explicit TQLEditEntier(TComponent* AOwner);

  int32_t Valeur() const { return FValeur; }
  void SetValeur(int32_t AValeur);
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  bool AutoriserNegatif() const { return FAutoriserNegatif; }
  // Negative numbers are turned off by a lower bound of 0 or more (when the
  // bounds are active).
  void SetBornes(bool AAutoriserNegatif, int32_t AMin, int32_t AMax);
  // The bounds are active when they differ.
  bool AvecBornes() const { return FMin != FMax; }
  // The value within the bounds; the caller reports a value outside them.
  bool EstDansLesBornes() const;
  bool VideAutorise() const { return FVideAutorise; }
  void SetVideAutorise(bool A) { FVideAutorise = A; }
  const String& TexteSpecial() const { return FTexteSpecial; }
  // Shows the special text (several values, no value) in place of a number;
  // a text given replaces it.
  void AfficherTexteSpecial(const String& ATexte = String());
  bool AfficheTexteSpecial() const;
  bool EstVide() const { return Text().empty(); }

  void KeyPress(char16_t& AKey) override;
  void DoExit() override;

  static bool SigneMoinsValide(StringView S);
  static bool TexteEstEntier(StringView S);
  bool LongueurValide(StringView S) const;

protected:
  void Change() override;
  bool AligneADroite() const override { return true; }
  bool ToucheVoulue(uint16_t AKey) const override;

private:
  bool CaractereAutorise(char16_t C) const;
  bool SaisieValide(char16_t C) const;
  // Writes the edit's own text, out of the reach of Change.
  void EcrireTexte(const String& ATexte);

  int32_t FValeur = 0;
  int32_t FMin = 0;
  int32_t FMax = 0;
  bool FAutoriserNegatif = false;
  String FTexteSpecial = u"XXX";
  bool FVideAutorise = false;
  bool FMiseAJourEnCours = false;
};

} // namespace Quorlin
