// Asks the maker's notification-activation service whether a security
// notification is active for this installation, and hands the answer to the
// emitter that asked, on the main thread.
#pragma once

#include "operations/notifications/I_EmetteurNotification.h"
#include "operations/notifications/RequeteHttpEditeur.h"

namespace Quorlin {

QL_RESSOURCE(ServiceDemandeActivationNotificationDiagnostic, RS_TypeMimeInattendu_S, u"Type MIME inattendu %s")
QL_RESSOURCE(ServiceDemandeActivationNotificationDiagnostic, RS_XmlInvalide, u"xml invalide")
QL_RESSOURCE(ServiceDemandeActivationNotificationDiagnostic, RS_ReponseTropGrande, u"Réponse trop grande")
QL_RESSOURCE(ServiceDemandeActivationNotificationDiagnostic, RS_AucuneAdresseActivation,
             u"Aucune adresse configurée pour le service d'activation des notifications")

// The only answer type read, compared without case.
inline constexpr const char16_t* TypeMimeReponseActivation = u"application/xml; charset=utf-8";
// Larger answers are not read.
inline constexpr uint64_t TailleMaxReponseActivation = 64 * 1024;

struct TypeReponseActivation {
  bool Activation = false;
  String Message;
};

// Reads an answer: Exception "Type MIME inattendu …" for another type,
// "xml invalide" for a body that does not parse (no DTD, nothing fetched).
TypeReponseActivation LireReponseActivation(const String& ATypeMime, const TBytes& ACorps);
// The request document, UTF-8.
TBytes DocumentDemandeActivation(IInformationApplication* AInformation, const String& ANumeroClient,
                                 const String& AIdentifiantNotification);

class TServiceDemandeActivationNotificationDiagnostic
    : public TImplemente<TObjetInterfacable, IServiceDemandeActivationNotificationDiagnostic> {
  QL_CLASSE(TServiceDemandeActivationNotificationDiagnostic, TObjetInterfacable)
public:
  // AAdresse: the service's endpoint (the test option replaces it when
  // set); empty: nothing is sent and the emitter is told so.
  TServiceDemandeActivationNotificationDiagnostic(TypeEnvoiRequeteEditeur AEnvoi, IInformationApplication* AInformation,
                                                  IEmetteurNotification* AEmetteur, const String& AAdresse);

  void OublierEmetteur() override { FEmetteur = nullptr; }
  void Demander(const String& ANumeroClient, const String& AIdentifiantNotification) override;

  // The address a request goes to.
  static String Adresse(const String& AAdresseConfiguree);

private:
  void Terminer(const TypeReponseRequeteEditeur& AReponse);

  TypeEnvoiRequeteEditeur FEnvoi;
  TRef<IInformationApplication> FInformation;
  TRef<IEmetteurNotification> FEmetteur;
  String FAdresse;
};

// The controller's maker of requests: its endpoint setting, and how a request
// is sent (over the emitter's sessions when not given).
TypeFabriqueDemandeActivation FabriqueDemandeActivation(std::function<String()> AAdresse,
                                                        TypeEnvoiRequeteEditeur AEnvoi = {});

} // namespace Quorlin
