#include "login/delegation/DelegationAuthentificationCas.h"

#include "foundation/EncodageUrl.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/UrlsDelegationRoduruziva.h"
#include "operations/journals/I_CustomJournal.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Encodage.h"
#include "platform/xml/DomXml.h"
#include "security/ContexteSecuriteTLS.h"
#include "login/saml/InterpreteurSamlAssertion.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"

namespace Quorlin {

namespace {

bool DelegationCas_FinitPar(StringView ATexte, StringView AFin) {
  return ATexte.size() >= AFin.size() && SameText(ATexte.substr(ATexte.size() - AFin.size()), AFin);
}

String DelegationCas_Texte(const TDocumentXml& ADocument) {
  return ADocument ? ADocument.EnTexte() : String();
}

} // namespace

TExceptionCas CreerExceptionCas(const String& ATitre, TypeErreurAuthentification ACode, const String& AMessage,
                                TypeJournalisationEchecCASCP& AJournalisationEchec) {
  AJournalisationEchec.CodeErreur = ACode;
  AJournalisationEchec.MessageErreur = AMessage;
  AJournalisationEchec.GenreErreur = GenreErreurCASDeCode(ACode);
  return TExceptionCas(ATitre + Format(Res(RS_FormatErreurCas_S), {TTypeErreurAuthentification::StrCode(ACode)}) +
                           u"\r\n" + AMessage,
                       ACode);
}

// ---------------------------------------------------------------------------
// Reading the answers

bool TProtocoleAuthentificationCAS::PeutTraiterLaRequete(const String&) {
  throw ENotImplemented(Res(RS_PeutTraiterLaRequete));
}

std::unique_ptr<TResultatAuthentification> TProtocoleAuthentificationCAS::RecupererVecteurIdentite(
    const String& AData, ICustomJournal*) {
  TDocumentXml document;
  try {
    const std::string octets = U8(AData);
    document = TDocumentXml::DepuisOctetsIntegral(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
  } catch (const Exception&) {
    // An answer that does not parse names nobody.
    document = TDocumentXml::Nouveau();
  }
  const String titre = Res(RS_EchecAuthentificationCas);
  if (FSamlAttendu) {
    TContexteXPath xpath;
    xpath.DeclarerNamespace(u"samlp", KNamespaceSaml1Protocole);
    TNoeudXml reponse;
    try {
      if (document.Racine()) reponse = xpath.SelectionnerPremier(document, u"//samlp:Response");
    } catch (const Exception&) {
    }
    if (!reponse)
      return TResultatAuthentification::CreerEchec(titre, String(), Res(RS_TraceSansResponse) +
                                                                        DelegationCas_Texte(document),
                                                   TypeErreurAuthentification::eCAS_FormatSAML_Result);
    TDocumentXml copie = TDocumentXml::Nouveau();
    copie.AjouterFils(copie.Importer(reponse, true));
    try {
      TRef<IInterpreteurSamlAssertion> interpreteur(Nouveau<TInterpreteurSaml1Assertion>(copie));
      return interpreteur->ResultatAuthentification();
    } catch (const Exception& e) {
      return TResultatAuthentification::CreerEchec(titre, e.Message(),
                                                   Res(RS_TraceReponse) + DelegationCas_Texte(document),
                                                   TypeErreurAuthentification::eCAS_FormatSAML_Result);
    }
  }

  TContexteXPath xpath;
  xpath.DeclarerNamespace(u"c", KNamespaceCas2);
  TNoeudXml code, utilisateur;
  if (document.Racine()) {
    code = xpath.SelectionnerPremier(document, u"//c:serviceResponse/c:authenticationFailure/@code");
    if (!code)
      utilisateur = xpath.SelectionnerPremier(document, u"//c:serviceResponse/c:authenticationSuccess/c:user/text()");
  }
  if (code) {
    TNoeudXml texte = xpath.SelectionnerPremier(document, u"//c:serviceResponse/c:authenticationFailure/text()");
    const String motif = texte ? texte.Valeur() : String();
    const bool avecMotif = !motif.empty();
    return TResultatAuthentification::CreerEchec(
        titre, avecMotif ? Format(Res(RS_RejetMotif_S), {motif}) : Format(Res(RS_RejetCode_S), {code.Valeur()}),
        Res(RS_TraceReponse) + DelegationCas_Texte(document),
        avecMotif ? TypeErreurAuthentification::eCAS_serviceValidate_Message
                  : TypeErreurAuthentification::eCAS_serviceValidate_Statut);
  }
  if (utilisateur) {
    auto resultat = TResultatAuthentification::CreerSucces();
    resultat->AjouterIdentite(u"NameId", utilisateur.Valeur());
    return resultat;
  }
  return TResultatAuthentification::CreerEchec(titre, Res(RS_IdentifiantCasIntrouvable),
                                               Res(RS_TraceReponse) + DelegationCas_Texte(document),
                                               TypeErreurAuthentification::eCAS_IdentifiantSujet);
}

// ---------------------------------------------------------------------------
// TServiceValidationTicket

TServiceValidationTicket::TServiceValidationTicket(INotifEvenementCas* ANotification,
                                                   const TIdentifiantCasAsync& AIdentifiantAppel,
                                                   const String& ATicket, ISessionsClientsHttp* ASessionsHttp,
                                                   const TypeJournalisationEchecCASCP& AJournalisationEchec)
    : Notification(ANotification), IdentifiantAppel(AIdentifiantAppel), Ticket(ATicket),
      JournalisationEchec(AJournalisationEchec), SessionsHttp(ASessionsHttp) {}

void TServiceValidationTicket::EnvoyerRequeteValidation(const String& AMethode, const String& AUrl,
                                                        const TBytes& ARequete, const String& AEntetes) {
  auto thread = std::make_unique<TThreadRequeteHttp>(SessionsHttp.Get(), AUrl, AMethode, AEntetes, ARequete,
                                                     std::vector<String>(), DelaiValidationCasMs, DelaiValidationCasMs,
                                                     DelaiValidationCasMs, DelaiValidationCasMs);
  thread->LimiterTransfert(TailleMaxReponseCas, true);
  LancerRequete(std::move(thread));
}

void TServiceValidationTicket::TraiterReponse(const TBytes& AReponse, const String&, const TypeTabEntetesReponse&,
                                              const Exception* AErreur) {
  // Told once; the notification may free what holds this service.
  TRef<INotifEvenementCas> notification = std::move(Notification);
  if (!notification) return;
  if (AErreur) {
    JournalisationEchec.CodeErreur = TypeErreurAuthentification::eCAS_IdentifiantSujet;
    notification->SurErreur(IdentifiantAppel, AErreur->Message(), JournalisationEchec);
  } else {
    notification->SurReussite(IdentifiantAppel, Ticket, AReponse);
  }
}

// ---------------------------------------------------------------------------
// TDelegationAuthentificationCas

TDelegationAuthentificationCas::TDelegationAuthentificationCas(
    IParametresDelegationAuthentificationCAS* AParametres, IGestionnaireIdentification* AGestionnaireIdentification,
    ISessionsClientsHttp* ASessionsHttp, ICustomJournal* AJournal,
    IFournisseurCodeEtablissement* AFournisseurCodeEtablissement)
    : TImplemente(AParametres), SessionsHttp(ASessionsHttp), Journal(AJournal),
      GestionnaireIdentification(AGestionnaireIdentification),
      FournisseurCodeEtablissement(AFournisseurCodeEtablissement), ParamAuthCas(AParametres->GetParamAuthCas()) {
  if (TRef<IDecorationParametresAvecUrlDeService> url = Supports<IDecorationParametresAvecUrlDeService>(AParametres))
    UrlService = url->GetUrlDeService();
  ChoisirMethodeValidation();
  Protocole = std::make_unique<TProtocoleAuthentificationCAS>(SamlAttendu);
  ProtocoleAutre = std::make_unique<TProtocoleAuthentificationCAS>(!SamlAttendu);
}

void TDelegationAuthentificationCas::ChoisirMethodeValidation() {
  const String base = ParamAuthCas.ConfigStandard ? ParamAuthCas.UrlServeurCas : ParamAuthCas.UrlValidationCas;
  // Tickets and identities travel to and from the CAS server: never in clear.
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(base) || !url.Https || !SameText(url.Protocole, u"https"))
    throw Exception(Res(RS_UrlDoitEtreHttps));
  if (ParamAuthCas.ConfigStandard || DelegationCas_FinitPar(ParamAuthCas.UrlValidationCas, NomMethodeSamlValidate)) {
    MethodeValidation = TRef<IMethodeValidationCas>(Nouveau<TMethodeSamlValidate>(base, UrlService));
    SamlAttendu = true;
    return;
  }
  SamlAttendu = false;
  if (DelegationCas_FinitPar(ParamAuthCas.UrlValidationCas, NomMethodeServiceValidate))
    MethodeValidation = TRef<IMethodeValidationCas>(Nouveau<TMethodeServiceValidate>(base, UrlService));
  else if (DelegationCas_FinitPar(ParamAuthCas.UrlValidationCas, NomMethodeProxyValidate))
    MethodeValidation = TRef<IMethodeValidationCas>(Nouveau<TMethodeProxyValidate>(base, UrlService));
  else {
    TypeJournalisationEchecCASCP echec;
    throw CreerExceptionCas(Res(RS_EchecAuthentificationCas), TypeErreurAuthentification::eCAS_MethodeValidation,
                            String(), echec);
  }
}

TRef<IMethodeValidationCas> TDelegationAuthentificationCas::MethodeParNom(const String& ANomMethode) {
  String methode;
  const String base =
      ParamAuthCas.ConfigStandard ? ParamAuthCas.UrlServeurCas : ParamAuthCas.GetUrlValidationCasSansMethode(methode);
  if (SameText(ANomMethode, NomMethodeSamlValidate))
    return TRef<IMethodeValidationCas>(Nouveau<TMethodeSamlValidate>(base, UrlService));
  if (SameText(ANomMethode, NomMethodeServiceValidate))
    return TRef<IMethodeValidationCas>(Nouveau<TMethodeServiceValidate>(base, UrlService));
  if (SameText(ANomMethode, NomMethodeProxyValidate))
    return TRef<IMethodeValidationCas>(Nouveau<TMethodeProxyValidate>(base, UrlService));
  return MethodeValidation;
}

TProtocoleAuthentification* TDelegationAuthentificationCas::GetProtocolePourMethode(const String& ANomMethode) {
  if (ANomMethode.empty()) return Protocole.get();
  const bool saml = SameText(ANomMethode, NomMethodeSamlValidate);
  return saml == SamlAttendu ? Protocole.get() : ProtocoleAutre.get();
}

TRef<IResultatIdentification> TDelegationAuthentificationCas::Identifier(const TypeVecteurIdentite& AVecteurIdentite,
                                                                         IInformationsConnexionProduit* AInformations) {
  TRef<IResultatIdentification> resultat;
  GestionnaireIdentification->Identifier2(resultat, AVecteurIdentite, AInformations);
  return resultat;
}

void TDelegationAuthentificationCas::ValiderTicket(String& AChemin, const String& ATicket,
                                                   INotifEvenementCas* ANotification,
                                                   const TIdentifiantCasAsync& AIdentifiantAppel,
                                                   TypeJournalisationEchecCASCP& AJournalisationEchec) {
  const TypeDonneesClientLogin& d = AIdentifiantAppel.DonneesClientLogin;
  Journal->FormatterEtTracer(Res(RS_ValidationTicket_SSDDS),
                             {ATicket, d.IdSource.EnChaine(), static_cast<int32_t>(d.ModeDeLogin),
                              static_cast<int32_t>(d.GenreBaseDemandee), d.IdentifiantBase});
  const String nomMethode = ExtraireParametreUrl(u"methode", AChemin, false);
  try {
    TRef<IMethodeValidationCas> methode = nomMethode.empty() ? MethodeValidation : MethodeParNom(nomMethode);
    AJournalisationEchec.MethodeValidationTicketCAS = methode->GetNomMethode();
    TIdentifiantCasAsync appel = AIdentifiantAppel;
    appel.MethodeValidation = methode->GetNomMethode();
    TRef<TServiceValidationTicket> service = Nouveau<TServiceValidationTicket>(
        ANotification, appel, ATicket, SessionsHttp.Get(), AJournalisationEchec);
    String complement;
    if (ParamAuthCas.ModePremiereConnexion == TypeModePremiereConnexion::mpcChercherParIdProduit) {
      const String code = FournisseurCodeEtablissement ? FournisseurCodeEtablissement->GetCodeEtablissement() : String();
      if (code.empty())
        throw CreerExceptionCas(Res(RS_ProblemeConfiguration), TypeErreurAuthentification::eCAS_Conf_RNE,
                                Res(RS_UaiManquant), AJournalisationEchec);
      complement = u"&CODE_ETABLISSEMENT=" + EncoderUrlFormulaire(code);
    }
    methode->Valider(ATicket, AChemin, complement, service.Get());
  } catch (const Exception& e) {
    Journal->Tracer(Res(RS_EchecAvantValidation) + e.Message() + u"\r\n");
    throw;
  }
}

// ---------------------------------------------------------------------------
// TInstanciateurDelegationCasRoduruziva

TInstanciateurDelegationCasRoduruziva::TInstanciateurDelegationCasRoduruziva(
    IDossierSpecial* ADossierSpecial, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
    ISessionsClientsHttp* ASessionsHttp, IServiceIdSourceIdentifiant* AServiceIdSource)
    : TInstanciateurDelegation(ADossierSpecial), GestionBaseUtilisateurs(AGestionBaseUtilisateurs),
      SessionsHttp(ASessionsHttp), ServiceIdSource(AServiceIdSource) {}

TDelegationAuthentification* TInstanciateurDelegationCasRoduruziva::CreerDelegation(
    TypeDelegationClient, IParametresDelegationAuthentification* AParametres,
    IParametresCommunDelegationAuthentification*) {
  TRef<IParametresDelegationAuthentificationCAS> parametres =
      Supports<IParametresDelegationAuthentificationCAS>(AParametres);
  if (!parametres) throw EIntfCastError(u"IParametresDelegationAuthentificationCAS");
  TRef<ICustomJournal> journal = CreerJournal(AParametres);
  const String attributLogin = parametres->GetNomAttributLogin();
  const TypeParamAuthCas param = parametres->GetParamAuthCas();
  std::vector<TRef<IMethodeIdentification>> parIdentite;
  TRef<IRapprochementIdentite> rapprochement;
  if (param.ModePremiereConnexion == TypeModePremiereConnexion::mpcChercherParIdentite) {
    parIdentite.push_back(TRef<IMethodeIdentification>(Nouveau<TMethodeIdentificationIdentiteRoduruzivaVN>(
        GestionBaseUtilisateurs.Get(), attributLogin, param.RecupererNomAttribut(TypeAttributUtilisateurCas::aucNom),
        param.RecupererNomAttribut(TypeAttributUtilisateurCas::aucPrenom))));
    rapprochement = TRef<IRapprochementIdentite>(Nouveau<TRapprochementIdentiteRoduruzivaVN>(
        GestionBaseUtilisateurs.Get(), ServiceIdSource.Get(), TypeSrcIdentifiant::SI_Cas));
  }
  TRef<IMethodeIdentification> parIdentifiant(Nouveau<TMethodeIdentificationIdentifiantUniqueVN>(
      journal.Get(), GestionBaseUtilisateurs.Get(), attributLogin, TypeSrcIdentifiant::SI_Cas));
  TRef<IGestionnaireIdentification> identification(
      Nouveau<TGestionnaireIdentification>(parIdentifiant.Get(), std::move(parIdentite), rapprochement.Get()));
  return Nouveau<TDelegationAuthentificationCas>(parametres.Get(), identification.Get(), SessionsHttp.Get(),
                                                 journal.Get(), nullptr);
}

void TInstanciateurDelegationCasRoduruziva::Decorer(TDelegationAuthentification* ADelegation,
                                                    IParametresDelegationAuthentification* AParametres) {
  TInstanciateurDelegation::Decorer(ADelegation, AParametres);
  TRef<ICertificat> certificat = CertificatClientLourdPourUrlService(
      AParametres, static_cast<TDelegationAuthentificationCas*>(ADelegation)->GetUrlService(),
      Res(RS_CertificatObligatoire));
  TRef<IInterface> contexte(static_cast<IDelegationAuthentificationAvecContexteSecurite*>(
      Nouveau<TDecorateurAvecContexteSecurite>(ADelegation, certificat.Get())));
  ADelegation->AjouterDecoration(IDelegationAuthentificationAvecContexteSecurite::IID, contexte.Get());
}

} // namespace Quorlin
