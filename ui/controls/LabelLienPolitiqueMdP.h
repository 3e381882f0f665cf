// The link under password fields that opens the product's page on how to
// strengthen an account's security.  Only an https address is opened, and
// only through the one URL opener.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLLabel.h"

namespace Quorlin {

QL_RESSOURCE(LabelLienPolitiqueMdP, LabelLienPolitiqueMdP_RS_ConsulterNotrePolitique,
             u"Comment renforcer la sécurité de mon compte ?")

class TLabelLienPolitiqueMdP : public TQLLabel {
  QL_CLASSE(TLabelLienPolitiqueMdP, TQLLabel)
public:
  TLabelLienPolitiqueMdP(TComponent* AOwner, IInformationApplication* AInfo);
  const String& Lien() const { return FLien; }
  // Opens the link; False when it is not an https address or was not handed
  // to the opener.
  bool OuvrirLien();
  void Click() override;

private:
  String FLien;
};

} // namespace Quorlin
