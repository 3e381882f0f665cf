/*
 * Creates a form's link to its skin, then gives it the data the registered skin manager returns
 * for a skin number. With no manager, or through the TSansSkin constructor, the link exists but
 * receives no data here.
 */
#include "ui/controls/QLSkinForm.h"

#include "foundation/DictionnaireExtensions.h"
#include "ui/base/I_GestionSkin.h"

namespace Quorlin {

void TQLSkinForm::CreerLiaison() {
  // The link must exist before SetQLSkinData is called through it. The closure reads
  // OnPostInitSkinData when it runs, so a handler assigned after construction is still called.
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* ASkinData) {
    if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
  });
}

TQLSkinForm::TQLSkinForm(TComponent* AOwner, int32_t ASkin) : TImplemente<TQLCustomForm, ISkinnable>(AOwner) {
  CreerLiaison();
  TRef<IGestionSkin> gestion;
  if (TSingletonDictionnaireExtensions::TryGetExtension(gestion) && gestion)
    FQLSkinInformations->SetQLSkinData(gestion->GetSkinData(ASkin));
}

TQLSkinForm::TQLSkinForm(TComponent* AOwner, TSansSkin) : TImplemente<TQLCustomForm, ISkinnable>(AOwner) {
  CreerLiaison();
}

TQLSkinForm::~TQLSkinForm() { FQLSkinInformations.reset(); }

TQLSkinForm* TQLSkinForm::CreerSansRessource(TComponent* AOwner, const String& ACaption, int32_t ASkin) {
  auto* f = Nouveau<TQLSkinForm>(AOwner, ASkin);
  f->SetCaption(ACaption);
  return f;
}

} // namespace Quorlin
