/*
 * Fills a menu from the top down when this machine may show it. Configurer asks EstVisible first,
 * then places separators, the given actions and the environment choices at index 0, so whatever
 * goes in last ends up highest. An environment action keeps no state about the current choice: it
 * reads and writes the shared application information. An item owns the action it was given and
 * frees it on destruction.
 */
#include "console/core/MenuQuorlin.h"

#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/EntitesSgml.h"
#include "platform/rtl/Offuscation.h"

namespace Quorlin {

TActionMenuQuorlin::TActionMenuQuorlin(TComponent* AOwner, const String& ACaption) : TAction(AOwner) {
  SetCaption(ACaption);
}

namespace {

// Any value other than 0 and 1 gets the development caption, so 2 and 7 read the same.
String CaptionEnvironnement(uint8_t AEnvironnement) {
  switch (AEnvironnement) {
    case 0: return Res(RS_EnvironnementProduction);
    case 1: return Res(RS_EnvironnementPreProduction);
    default: return Res(RS_EnvironnementDeveloppement);
  }
}

} // namespace

TActionMenuQuorlinEnvironnement::TActionMenuQuorlinEnvironnement(TComponent* AOwner, uint8_t AEnvironnement,
                                                                 IInformationApplication* AInformationApplication)
    : TActionMenuQuorlin(AOwner, CaptionEnvironnement(AEnvironnement)), FEnvironnement(AEnvironnement),
      FInformationApplication(AInformationApplication) {
  OnUpdate = [this](TObjet*) {
    SetChecked(FInformationApplication && FInformationApplication->GetEnvironnement() == FEnvironnement);
  };
  OnExecute = [this](TObjet*) {
    if (FInformationApplication) FInformationApplication->SetEnvironnement(FEnvironnement);
  };
}

TMenuItemQuorlin::~TMenuItemQuorlin() {
  if (TCustomAction* action = Action()) {
    // The item lets go of the action before freeing it, so that it never points to a freed object.
    SetAction(nullptr);
    action->Free();
  }
}

bool TMenuQuorlin::MarqueurPresent() {
  String texte;
  if (!RucheParametres(TypeRucheParametres::rpMachine)->LireChaine(CleUsageInterne, ValeurConfigMenuQuorlin, texte))
    return false;
  TBytes bloc, clair;
  // The hive keeps the bytes as hexadecimal text.
  if (!TryHexaVersOctets(texte, bloc) || !TenterDesoffusquerOctets(bloc, clair)) return false;
  // The marker alone is not enough: clear bytes "QL" give false, "QL" and one more byte give true.
  return clair.size() > 2 && clair[0] == uint8_t(MarqueurMenuQuorlin[0]) && clair[1] == uint8_t(MarqueurMenuQuorlin[1]);
}

bool TMenuQuorlin::EstVisible() {
  if (!OptionsCommunProduits.VerifRegistreMenuQuorlin) return true;
  // A marker written or removed after the first call changes nothing until the program restarts.
  static const bool visible = MarqueurPresent();
  return visible;
}

void TMenuQuorlin::AjouterSeparateur(TMenuItem* AMenuQuorlin) {
  auto* ligne = Nouveau<TMenuItem>(AMenuQuorlin);
  ligne->SetCaption(u"-");
  AMenuQuorlin->Insert(0, ligne);
}

void TMenuQuorlin::AjouterMenuAction(TMenuItem* AMenuQuorlin, TActionMenuQuorlin* AAction) {
  auto* item = Nouveau<TMenuItemQuorlin>(AMenuQuorlin);
  item->SetAction(AAction);
  item->SetCaption(AAction->Caption());
  AMenuQuorlin->Insert(0, item);
}

bool TMenuQuorlin::Configurer(TMenuItem* AMenuQuorlin, IInformationApplication* AInformationApplication,
                              const std::vector<TActionMenuQuorlin*>& AActions) {
  if (!EstVisible()) return false;
  if (AMenuQuorlin->Count() > 0) AjouterSeparateur(AMenuQuorlin);
  // Walked backwards because insertion is at the top: with X present, actions A, B and the
  // environments, the menu reads 2, 1, 0, line, A, B, line, X.
  for (auto it = AActions.rbegin(); it != AActions.rend(); ++it) AjouterMenuAction(AMenuQuorlin, *it);
  if (!AActions.empty()) AjouterSeparateur(AMenuQuorlin);
  if (AInformationApplication)
    for (uint8_t environnement : {0, 1, 2})
      AjouterMenuAction(AMenuQuorlin,
                        Nouveau<TActionMenuQuorlinEnvironnement>(nullptr, environnement, AInformationApplication));
  return true;
}

} // namespace Quorlin
