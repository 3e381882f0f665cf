/*
 * Builds a hyperlink label whose address is worked out once, at construction, and opened on each
 * click after the base label's own handling.
 */
#include "ui/controls/LabelLienPolitiqueMdP.h"

#include "application/LiensProduit.h"
#include "common/foundation/UtilitairesHote.h"

namespace Quorlin {

TLabelLienPolitiqueMdP::TLabelLienPolitiqueMdP(TComponent* AOwner, IInformationApplication* AInfo) : TQLLabel(AOwner) {
  SetCaption(Res(LabelLienPolitiqueMdP_RS_ConsulterNotrePolitique));
  FLien = LienRenforcerSecurite(AInfo, Res(CodeLangueCourante_RS_SP_CodeLangueIso639_1), u"clientlourd");
  SetLblStyle(lHyperText);
  SetAutoSize(true);
  SetLayout(tlCenter);
}

// The prefix test is case-sensitive and anchored at position 0, so an empty link also returns
// False.
bool TLabelLienPolitiqueMdP::OuvrirLien() {
  // The product's pages are reached over https only.
  if (FLien.rfind(u"https://", 0) != 0) return false;
  return OuvrirUrl(FLien);
}

void TLabelLienPolitiqueMdP::Click() {
  TQLLabel::Click();
  OuvrirLien();
}

} // namespace Quorlin
