// The toast: a small borderless coloured window with a pictogram and a
// short bold text, over a form (centred, or in its bottom-right corner).
// Reached only through IToast; the window goes with the last reference to
// it, at the latest with the form it belongs to.
#pragma once

#include "ui/base/I_Toast.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLQuorFontImage;

QL_ENUMERATION(TypeGenreToast, gtSucces, gtInformation, gtRemarque, gtAlerte)

class TQLToastForm : public TImplemente<TQLSkinForm, IToast> {
  QL_CLASSE(TQLToastForm, TQLSkinForm)
public:
  // The toast over AControle: over the main form for nil; it belongs to
  // the control's form.
  explicit TQLToastForm(TControl* AControle);
  // The window as a counted reference: freed with the last one, unless its
  // form freed it first (the reference then does nothing).
  static TRef<IToast> Reference(TQLToastForm* AForme);

  // IToast
  void Afficher(uint8_t AGenre, const String& ATexte, bool ABasDroite) override;
  void Masquer() override;
  void AfficherToastTemporaire(uint8_t AGenre, const String& ATexte, bool ABasDroite, uint32_t ADureeMs) override;
  bool EstVisible() override;

  TControl* ControleReference() const { return FControleReference.Get(); }
  TQLQuorFontImage* QuorFontImage() const { return FQuorFontImage; }
  void Click() override;
  void Minuterie(uint32_t AId) override;

  // The kind's pictogram and background (kinds past the last take the last).
  static TypeCodeChar GlyphePour(uint8_t AGenre);
  static TColor CouleurPour(uint8_t AGenre);

protected:
  void ApresCreation() override;
  void PaintWindow(TCanvas& ACanvas) override;

private:
  TPointeurFaible<TControl> FControleReference;
  TQLQuorFontImage* FQuorFontImage = nullptr;
};

} // namespace Quorlin
