// Base of the subscribers to an interlocutor's events that only need a few of
// them: every event is ignored unless overridden.
#pragma once

#include "serialisation/I_Interlocuteur.h"

namespace Quorlin {

class TAbonneInterlocuteurBase : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
  QL_CLASSE(TAbonneInterlocuteurBase, TObjetInterfacable)
public:
  using TImplemente::TImplemente;
  void SurConnexion(IInterlocuteur*) override {}
  void SurDeconnexion(IInterlocuteur*) override {}
  void SurVerificationContraintesApplicatives(const TGUID&, Exception*&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(IInterlocuteur*, const String&, bool) override {}
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}
};

} // namespace Quorlin
