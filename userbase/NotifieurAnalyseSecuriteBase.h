// Once a day, early in the morning, the controller looks over the security of
// its user base and leaves notifications for the users concerned.  This unit
// holds the schedule and the texts that depend on one user's password.
#pragma once

#include "application/TachePlanifiee.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

struct TypeSecretAuthentification;

QL_RESSOURCE(NotifieurAnalyseSecuriteBase, RS_TitreExpirationMdp, u"Expiration de votre mot de passe")
QL_RESSOURCE(NotifieurAnalyseSecuriteBase, RS_MdpExpireDans_D,
             u"Votre mot de passe expire dans %d jours. Veuillez le modifier dans la gestion de votre compte.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBase, RS_MdpExpireDansUnJour,
             u"Votre mot de passe expire dans un jour. Veuillez le modifier dans la gestion de votre compte.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBase, RS_MdpExpire,
             u"Suite à l'application de la nouvelle politique de sécurité de votre établissement, votre mot de passe "
             u"est expiré.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBase, RS_DelaiGrace_D,
             u"Vous disposez de %d jours pour le modifier depuis la gestion de votre compte.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBase, RS_DelaiGraceUnJour,
             u"Vous disposez de 1 jour pour le modifier depuis la gestion de votre compte.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBase, RS_DelaiGraceMoinsUnJour,
             u"Vous disposez de moins de 1 jour pour le modifier depuis la gestion de votre compte.")

class TNotifieurAnalyseSecuriteBase_;

class TTacheRechercheMDPPerime : public TTachePlanifiee {
  QL_CLASSE(TTacheRechercheMDPPerime, TTachePlanifiee)
public:
  explicit TTacheRechercheMDPPerime(TNotifieurAnalyseSecuriteBase_* ANotifieur);
  void Executer() override;

private:
  TNotifieurAnalyseSecuriteBase_* FNotifieur;  // owns the task
};

class TNotifieurAnalyseSecuriteBase_ : public TObjetInterfacable {
  QL_CLASSE(TNotifieurAnalyseSecuriteBase_, TObjetInterfacable)
public:
  // Daily, first between 05:00 and 06:59 today (a random minute, so that
  // the installations do not all ask the maker's service at once).
  TNotifieurAnalyseSecuriteBase_();
  ~TNotifieurAnalyseSecuriteBase_() override;
  void AfterConstruction() override;

  virtual void Analyser() = 0;

  TTacheRechercheMDPPerime& Tache() { return *FTache; }

private:
  TRef<TTacheRechercheMDPPerime> FTache;
};

// The expiry text of one password at AMaintenant for a validity of
// AValidite days and a grace of ADelaiGrace days after the expiry was
// reported; empty when there is nothing to say.
String TexteExpirationMotDePasse(const TypeSecretAuthentification& ASecret, int32_t AValidite, int32_t ADelaiGrace,
                                 TDateTime AMaintenant);
// The n-th Thursday of its month (1 or 2), 0 for any other day.
int32_t RangJeudiDuMois(TDateTime ADate);

} // namespace Quorlin
