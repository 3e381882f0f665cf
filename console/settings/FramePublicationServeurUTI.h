// What the publication frames of a data server and of a secondary server
// share: the console's copy of the user base they read, the number and
// state of the server shown, its address list and that list's content.
#pragma once

#include "ui/base/QLSkinFrame.h"
#include "ui/list/Type_ListeSelec.h"
#include "userbase/Types_BaseUtilisateurs.h"

#include <cstdint>

namespace Quorlin {

struct IAccesseurBaseUTI;
class TBaseXiUTI;
class TContenuAffAdresseIP;
class TListeSelec;
class TQLLabel;

class TFramePublicationServeurUTI : public TImplemente<TQLSkinFrame, IContainerListeSelec> {
  QL_CLASSE(TFramePublicationServeurUTI, TQLSkinFrame)
public:
  // ABase: the console's copy of the controller's user base (none while it
  // is not loaded).
  TFramePublicationServeurUTI(TComponent* AOwner, IAccesseurBaseUTI* ABase);
  ~TFramePublicationServeurUTI() override;

  // IContainerListeSelec: only a change of the address list acts.
  void SurChangementSelection(IListeSelec*) override {}
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  void SurEdition(IListeSelec*, bool) override {}
  void SurRedimensionnement(IListeSelec*, int32_t, int32_t) override {}

  uint32_t Numero() const { return FNumero; }
  TContenuAffAdresseIP* ContenuAdresses() const { return FContenu; }
  TListeSelec* ListeAdresses() const { return FListe; }

protected:
  TBaseXiUTI* Base() const;
  // Used or in service: the host and the addresses are locked.
  bool Verrouille() const { return FEtat != TypeEtatServeur::ES_Arrete; }
  bool EnService() const { return FEtat == TypeEtatServeur::ES_EnService; }
  // The list and its content, in APanel, at the first display.
  void CreerListeSiAbsente(TWinControl* APanel);
  // A label sized to its caption.
  TQLLabel* Etiquette(TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                      const String& ACaption = {});

  TRef<IAccesseurBaseUTI> FBase;
  uint32_t FNumero = 0;
  TypeEtatServeur FEtat = TypeEtatServeur::ES_Arrete;
  TContenuAffAdresseIP* FContenu = nullptr;  // owned, made at the first display
  TListeSelec* FListe = nullptr;             // owned, made at the first display
};

} // namespace Quorlin
