// Which interlocutor launched which data or secondary server: a second
// interlocutor may not launch a server another one holds, and a server whose
// launcher disappears is put back in the stopped state.
//
// The user base has no lock: an interlocutor event that arrives on another
// thread is handed to the base's thread (RemiseThreadBase) before the watch
// touches anything.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "userbase/ServiceBaseUtilisateurs.h"

#include <functional>
#include <map>
#include <thread>

namespace Quorlin {

QL_RESSOURCE(SurveillanceLancementServeurs, RS_PublicationEnCoursUtilisation,
             u"Cette publication est en cours d'utilisation")
QL_RESSOURCE(SurveillanceLancementServeurs, RS_InterlocuteurSurveilleDeja, u"Doublons non autorisés")

struct TypeInfosServeurUTI {
  String Guid;
  bool EstServeurDonnees = false;
};

// Runs a piece of work on the base's thread (the main loop's deferred work).
using TypeRemiseThreadBase = std::function<void(std::function<void()>)>;

class TSurveillanceLancementServeursUTI;

// The watch's subscriber: only the removal of an image identifier matters.
class TAbonneInterlocuteur : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
  QL_CLASSE(TAbonneInterlocuteur, TObjetInterfacable)
public:
  explicit TAbonneInterlocuteur(TSurveillanceLancementServeursUTI* ASurveillance) : FSurveillance(ASurveillance) {}
  void SurConnexion(IInterlocuteur*) override {}
  void SurDeconnexion(IInterlocuteur*) override {}
  void SurVerificationContraintesApplicatives(const TGUID&, Exception*&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override;
  void SurTrace(const String&) override {}
  void SurErreur(IInterlocuteur*, const String&, bool) override {}
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

  void Detacher() { FSurveillance = nullptr; }

private:
  TSurveillanceLancementServeursUTI* FSurveillance;  // not owned
};

class TSurveillanceLancementServeursUTI : public TObjet {
  QL_CLASSE(TSurveillanceLancementServeursUTI, TObjet)
public:
  // Registered on the base, which frees it; subscribed to the base's
  // interlocutor when it has one.  Without ARemise, work arriving on
  // another thread runs where it arrives.
  TSurveillanceLancementServeursUTI(TBaseXiUTI* ABaseXiUTI, IJournalException* AJournalException,
                                    TypeRemiseThreadBase ARemise = {});
  ~TSurveillanceLancementServeursUTI() override;

  // Accepted again for the same interlocutor; refused, with nothing
  // recorded, for a server another interlocutor holds ("Cette publication
  // est en cours d'utilisation") or an interlocutor that holds another
  // server.
  void NotifierLancementServeur(bool AServeurDonnees, const String& AGuidServeur, const TGUID& AIdInterlocuteurLogin);
  // Forgets the interlocutor and stops its server through the state
  // service; failures go to the journal.
  void MettreAJourEtatSurDeconnexion(const TGUID& AIdInterlocuteur);

  // Nil when the base has no watch.
  static TSurveillanceLancementServeursUTI* De(TBaseXi* ABase);
  static String CleServeur(bool AServeurDonnees, const String& AGuidServeur);

  // Handed to the base's thread when called from another one.
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant);

  bool EstSurveille(bool AServeurDonnees, const String& AGuidServeur) const {
    return FInfosParGuidServeur.count(CleServeur(AServeurDonnees, AGuidServeur)) != 0;
  }
  size_t NbInterlocuteurs() const { return FInfosParIdInterlocuteur.size(); }

private:
  void ArreterServeur(const TypeInfosServeurUTI& AInfos);

  TBaseXiUTI* FBaseXiUTI;  // not owned
  TRef<TAbonneInterlocuteur> FAbonne;
  TRef<IInterlocuteur> FInterlocuteur;
  std::map<TGUID, TypeInfosServeurUTI> FInfosParIdInterlocuteur;
  std::map<String, TGUID> FInfosParGuidServeur;
  TRef<IJournalException> FJournalException;
  TypeRemiseThreadBase FRemise;
  std::thread::id FThreadBase;
};

} // namespace Quorlin
