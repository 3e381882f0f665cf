// The daily security analysis of the user base: passwords about to expire or
// expired, PIN codes reset by an administrator, too few super-administrators,
// a password policy below the recommendations.  The last two are sent only
// when the maker's activation service agrees.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "operations/notifications/I_EmetteurNotification.h"
#include "userbase/NotifieurAnalyseSecuriteBase.h"

#include <vector>

namespace Quorlin {

class TBaseXiUTI;
class TNotifieurAnalyseSecuriteBaseUTI;


QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_TitreCodePINTemporaire, u"Code PIN temporaire")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_CodePINTemporaire,
             u"Suite à la réinitialisation de votre code PIN par un administrateur, veuillez le personnaliser dans "
             u"la gestion de votre compte.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_TexteLien_SS, u"<a href=\"%0:s\">%1:s</a>")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_CommentModifierMdp, u"Comment modifier mon mot de passe?")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_AucunSuperAdministrateur,
             u"Attention, il n'existe aucun superadministrateur mis à part le SPR.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_UnSeulSuperAdministrateur,
             u"Attention, il existe un seul superadministrateur en plus du SPR.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_TexteSuperAdministrateur_S,
             u"Pour des raisons de sécurité et d'ergonomie, il est recommandé de créer plusieurs "
             u"superadministrateurs.<br/><a href=\"%0:s\">Plus d'explications ...</a>")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_TitreComplexiteMdp,
             u"Attention, votre politique de sécurisation des comptes est insuffisante.")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_ComplexiteMdpCnil_S,
             u"La politique définie dans Paramètres > Sécurité est en dessous des préconisations de la CNIL.<br/><a "
             u"href=\"%s\">Tous nos conseils pour augmenter la sécurité ...</a>")
QL_RESSOURCE(NotifieurAnalyseSecuriteBaseUTI, RS_ComplexiteMdpStandard_S,
             u"La politique définie dans Paramètres > Sécurité est en dessous des préconisations standards de "
             u"sécurité.<br/><a href=\"%s\">Tous nos conseils pour augmenter la sécurité ...</a>")

inline constexpr const char16_t* IdentifiantNotificationSuperUtilisateur = u"SuperUtilisateur";
inline constexpr const char16_t* IdentifiantNotificationComplexiteMdp = u"ComplexiteMdp";

// The text marked so that the clients show it as HTML.
String MarquerTexteHtml(const String& ATexte);

class TEmetteurNotification : public TImplemente<TObjetInterfacable, IEmetteurNotification> {
  QL_CLASSE(TEmetteurNotification, TObjetInterfacable)
public:
  TEmetteurNotification(TNotifieurAnalyseSecuriteBaseUTI* ANotifieur, std::vector<uint32_t> ADestinataires);
  ~TEmetteurNotification() override;

  // Asks the activation service (separate from construction: the request
  // holds this emitter until it answers).
  void Demarrer(const String& ANumeroClient);

  void Liberer() override;
  void SurErreur(const String& AMessage) override { TraiterErreur(AMessage); }
  void SurReponse(bool AActiver) override { TraiterReponse(AActiver); }

protected:
  virtual void TraiterErreur(const String& AMessage);
  virtual void TraiterReponse(bool AActiver);
  virtual String Identifiant() const = 0;
  virtual void Envoyer() = 0;
  // Sent to the recipients for five days.
  void EnvoyerNotification(const String& ATitre, const String& ATexteHtml);

  TNotifieurAnalyseSecuriteBaseUTI* FNotifieur;  // owns this emitter
  std::vector<uint32_t> FDestinataires;
  TRef<IServiceDemandeActivationNotificationDiagnostic> FDemande;
};

class TEmetteurNotificationSuperAdministrateur : public TEmetteurNotification {
  QL_CLASSE(TEmetteurNotificationSuperAdministrateur, TEmetteurNotification)
public:
  TEmetteurNotificationSuperAdministrateur(TNotifieurAnalyseSecuriteBaseUTI* ANotifieur,
                                           std::vector<uint32_t> ADestinataires, int32_t ANombre)
      : TEmetteurNotification(ANotifieur, std::move(ADestinataires)), FNombre(ANombre) {}

protected:
  String Identifiant() const override { return IdentifiantNotificationSuperUtilisateur; }
  void Envoyer() override;

private:
  int32_t FNombre;
};

class TEmetteurNotificationComplexiteMdp : public TEmetteurNotification {
  QL_CLASSE(TEmetteurNotificationComplexiteMdp, TEmetteurNotification)
public:
  TEmetteurNotificationComplexiteMdp(TNotifieurAnalyseSecuriteBaseUTI* ANotifieur,
                                     std::vector<uint32_t> ADestinataires, TypePaysDistribution APays)
      : TEmetteurNotification(ANotifieur, std::move(ADestinataires)), FPays(APays) {}

protected:
  String Identifiant() const override { return IdentifiantNotificationComplexiteMdp; }
  void Envoyer() override;

private:
  TypePaysDistribution FPays;
};

class TNotifieurAnalyseSecuriteBaseUTI : public TNotifieurAnalyseSecuriteBase_ {
  QL_CLASSE(TNotifieurAnalyseSecuriteBaseUTI, TNotifieurAnalyseSecuriteBase_)
public:
  // Registered among ABase's objects: the base owns it.  ANumeroClient
  // gives the establishment's customer number (empty when none);
  // AFabrique makes the activation requests (nil: the two checks that need
  // one send nothing).
  TNotifieurAnalyseSecuriteBaseUTI(TBaseXiUTI* ABase, std::function<String()> ANumeroClient,
                                   ISessionsClientsHttp* ASessions, IInformationApplication* AInformation,
                                   TypeFabriqueDemandeActivation AFabrique);
  ~TNotifieurAnalyseSecuriteBaseUTI() override;
  void AfterConstruction() override;

  void Analyser() override;

  // Through the base's application-notification service, as the
  // application, marked as security advice.
  void EnvoyerNotification(const String& ATitre, const String& ATexte, TDateTime AExpiration,
                           const std::vector<uint32_t>& ADestinataires);
  // The documentation address of a topic for the staff, in the interface's
  // language.
  String LienDocumentation(const String& ASujet, const String& ASource);

  IInformationApplication* Information() const { return FInformation.Get(); }
  TRef<IServiceDemandeActivationNotificationDiagnostic> CreerDemande(IEmetteurNotification* AEmetteur);
  IEmetteurNotification* EmetteurSuperAdministrateur() const { return FEmetteurSuperAdministrateur.Get(); }
  IEmetteurNotification* EmetteurComplexiteMdp() const { return FEmetteurComplexite.Get(); }

private:
  void AnalyserUtilisateurs();
  void VerifierSuperAdministrateurs();
  void VerifierComplexiteMdp();
  void Remplacer(TRef<TEmetteurNotification>& AEmetteur, TEmetteurNotification* ANouveau);

  TBaseXiUTI* FBase;  // owns this notifier
  std::function<String()> FNumeroClient;
  TRef<ISessionsClientsHttp> FSessions;
  TRef<IInformationApplication> FInformation;
  TypeFabriqueDemandeActivation FFabrique;
  TRef<TEmetteurNotification> FEmetteurSuperAdministrateur;
  TRef<TEmetteurNotification> FEmetteurComplexite;
};

} // namespace Quorlin
