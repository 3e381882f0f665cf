/*
 * Asks by XML whether a notification is active and turns the outcome into one call on the emitter.
 * Demander picks the address, builds the document and passes it to EnvoyerEnArrierePlan; Terminer
 * later receives the outcome, has LireReponseActivation parse it and calls SurReponse or
 * SurErreur. After OublierEmetteur neither is called. The pending closure holds a reference to the
 * service, so the requester may drop its own in the meantime.
 */
#include "operations/notifications/ServiceDemandeActivationNotificationDiagnostic.h"

#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "platform/boucle/Boucle.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

TypeReponseActivation LireReponseActivation(const String& ATypeMime, const TBytes& ACorps) {
  // Only case is forgiven: "Application/XML; Charset=UTF-8" passes, but "application/xml" without
  // the charset is refused.
  if (LowerCase(ATypeMime) != TypeMimeReponseActivation)
    throw Exception(Format(Res(RS_TypeMimeInattendu_S), {ATypeMime}));
  // Checked before parsing; exactly 65536 bytes are still accepted, 65537 are not.
  if (ACorps.size() > TailleMaxReponseActivation) throw Exception(Res(RS_ReponseTropGrande));
  TDocumentXml document;
  // The parser's own message is replaced by a fixed text, so the emitter sees the same error for
  // malformed XML as for a document without a root.
  try {
    document = TDocumentXml::DepuisOctets(ACorps);
  } catch (const Exception&) {
    throw Exception(Res(RS_XmlInvalide));
  }
  TNoeudXml racine = document.Racine();
  if (!racine) throw Exception(Res(RS_XmlInvalide));
  TypeReponseActivation r;
  // Missing elements read as false and as empty text, which Terminer passes on as a plain "not
  // active".
  r.Activation = TXMLUtils::ValeurBool(racine, u"ACTIVATION", false);
  r.Message = TXMLUtils::ValeurTexte(racine, u"MESSAGE", u"");
  return r;
}

// AInformation is used without a null test; Demander makes that test before calling.
TBytes DocumentDemandeActivation(IInformationApplication* AInformation, const String& ANumeroClient,
                                 const String& AIdentifiantNotification) {
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TNoeudXml racine = document.Racine();
  TXMLUtils::AjouterNoeudTexte(racine, u"NUMEROCLIENT", ANumeroClient);
  TXMLUtils::AjouterNoeudTexte(racine, u"PRODUIT", CodeProduit(AInformation->GetProduit()));
  TXMLUtils::AjouterNoeudTexte(racine, u"VERSION", AInformation->GetVersion().EnChaine(u"."));
  TXMLUtils::AjouterNoeudTexte(racine, u"COMPOSANT", AInformation->GetCodeGenre());
  TXMLUtils::AjouterNoeudTexte(racine, u"PAYSDISTRIBUTION", CodePays(AInformation->GetPaysDistribution()));
  TXMLUtils::AjouterNoeudTexte(racine, u"IDENTIFIANTNOTIFICATION", AIdentifiantNotification);
  return document.EnOctets();
}

TServiceDemandeActivationNotificationDiagnostic::TServiceDemandeActivationNotificationDiagnostic(
    TypeEnvoiRequeteEditeur AEnvoi, IInformationApplication* AInformation, IEmetteurNotification* AEmetteur,
    const String& AAdresse)
    : FEnvoi(std::move(AEnvoi)), FInformation(AInformation), FEmetteur(AEmetteur), FAdresse(AAdresse) {}

String TServiceDemandeActivationNotificationDiagnostic::Adresse(const String& AAdresseConfiguree) {
  const TypeOptionsUrlTest& test = OptionsCommunProduits.demandeactivationnotification;
  // Both conditions are needed: a test option switched on with an empty address falls back to the
  // configured one. The option is read again at each request.
  return test.urltestactive && !test.urltest.empty() ? test.urltest : AAdresseConfiguree;
}

void TServiceDemandeActivationNotificationDiagnostic::Demander(const String& ANumeroClient,
                                                              const String& AIdentifiantNotification) {
  const String adresse = Adresse(FAdresse);
  if (adresse.empty() || !FEnvoi || !FInformation) {
    TypeReponseRequeteEditeur r;
    r.Echec = true;
    r.ClasseErreur = u"Exception";
    r.MessageErreur = Res(RS_AucuneAdresseActivation);
    // Told after the caller's own work, as a real answer would be.
    TRef<TServiceDemandeActivationNotificationDiagnostic> moi(this);
    TBoucle::DuThread().Poster([moi, r] { moi->Terminer(r); });
    return;
  }
  TBytes document = DocumentDemandeActivation(FInformation.Get(), ANumeroClient, AIdentifiantNotification);
  // The caller may release the service before the answer comes; without this reference the
  // callback would then reach a destroyed object.
  TRef<TServiceDemandeActivationNotificationDiagnostic> moi(this);
  EnvoyerEnArrierePlan(FEnvoi, adresse, std::move(document), TailleMaxReponseActivation,
                       [moi](const TypeReponseRequeteEditeur& AReponse) { moi->Terminer(AReponse); });
}

void TServiceDemandeActivationNotificationDiagnostic::Terminer(const TypeReponseRequeteEditeur& AReponse) {
  // The local reference keeps the emitter alive during the call, even if it reacts by having
  // OublierEmetteur clear the field.
  TRef<IEmetteurNotification> emetteur = FEmetteur;
  if (!emetteur) return;
  if (AReponse.Echec) {
    // A 404 is told as the error class in brackets followed by the status text, such as
    // "[Exception] Not Found".
    emetteur->SurErreur(Format(u"[%s] %s", {AReponse.ClasseErreur, AReponse.MessageErreur}));
    return;
  }
  TypeReponseActivation reponse;
  try {
    reponse = LireReponseActivation(AReponse.TypeMime, AReponse.Corps);
  } catch (const Exception& e) {
    emetteur->SurErreur(Format(u"[%s] %s", {String(e.ClassName()), e.Message()}));
    return;
  }
  // Activation wins over an accompanying message, which is then ignored. A refusal with a message
  // is told as an error carrying that text; a refusal without one is a normal negative answer.
  if (reponse.Activation) emetteur->SurReponse(true);
  else if (!reponse.Message.empty()) emetteur->SurErreur(reponse.Message);
  else emetteur->SurReponse(false);
}

TypeFabriqueDemandeActivation FabriqueDemandeActivation(std::function<String()> AAdresse,
                                                        TypeEnvoiRequeteEditeur AEnvoi) {
  // Both functions are captured by value because the factory outlives this call. The address is
  // evaluated each time a service is made, so a changed setting applies to the next one, while a
  // given service keeps the address it was built with.
  return [AAdresse, AEnvoi](ISessionsClientsHttp* ASessions, IInformationApplication* AInformation,
                            IEmetteurNotification* AEmetteur) {
    return TRef<IServiceDemandeActivationNotificationDiagnostic>(
        Nouveau<TServiceDemandeActivationNotificationDiagnostic>(AEnvoi ? AEnvoi : EnvoiRequeteEditeur(ASessions),
                                                                 AInformation, AEmetteur,
                                                                 AAdresse ? AAdresse() : String()));
  };
}

} // namespace Quorlin
