#include "console/settings/FramePublicationServeurUTI.h"

#include "console/core/ComposantsFiches.h"
#include "console/settings/ContenuAffAdresseIP.h"
#include "ui/base/QLLabel.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"

namespace Quorlin {

TFramePublicationServeurUTI::TFramePublicationServeurUTI(TComponent* AOwner, IAccesseurBaseUTI* ABase)
    : TImplemente(AOwner), FBase(ABase) {}

TFramePublicationServeurUTI::~TFramePublicationServeurUTI() {
  LibererListeAdresses(FListe);
  delete FContenu;
}

TBaseXiUTI* TFramePublicationServeurUTI::Base() const { return FBase ? FBase->GetBaseUTI() : nullptr; }

void TFramePublicationServeurUTI::CreerListeSiAbsente(TWinControl* APanel) {
  if (FListe) return;
  FContenu = new TContenuAffAdresseIP(FBase.Get());
  FListe = CreerListeAdresses(APanel, this);
}

TQLLabel* TFramePublicationServeurUTI::Etiquette(TWinControl* AParent, const char16_t* ANom, int32_t ALeft,
                                                 int32_t ATop, const String& ACaption) {
  auto* label = ControleDeFiche<TQLLabel>(this, AParent, ANom, ALeft, ATop, 100, 15);
  label->SetAutoSize(true);
  label->SetCaption(ACaption);
  return label;
}

} // namespace Quorlin
