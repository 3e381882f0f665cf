/*
 * Carries a WS-Federation sign-in from the address sent to the provider through to the identity
 * read from the posted token. An instantiator builds the delegation from its settings, decorates
 * it, then gives it a client. From then on CreerProtocole hands out readers that hold a copy of
 * the expectations but share the delegation's replay cache, so a reader must not outlive its
 * delegation. The identity vector a reader extracts is what Identifier passes to the
 * identification chain. The realm ties the parts together: it is published in the metadata, sent
 * in the sign-in address and required of the token.
 */
#include "login/delegation/DelegationAuthentificationWsFed.h"

#include "foundation/EncodageUrl.h"
#include "foundation/XMLUtils.h"
#include "login/delegation/FabriqueDelegation.h"
#include "login/delegation/FormulaireDelegation.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/UrlsDelegationRoduruziva.h"
#include "operations/journals/I_CustomJournal.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/rtl/Encodage.h"
#include "security/ContexteSecuriteTLS.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

namespace {

// The Address of the token's AppliesTo endpoint; empty when it names none.
String DelegationWsFed_PorteeJeton(const TBytes& AJeton) {
  TDocumentXml d = TDocumentXml::DepuisOctetsIntegral(AJeton.data(), AJeton.size());
  TNoeudXml racine = d.Racine();
  if (!racine) return String();
  // The first AppliesTo in the WS-Policy namespace settles the answer, since the loop body returns
  // once past this filter. An element of the same name in another namespace is skipped.
  for (const TNoeudXml& fils : racine.Fils()) {
    if (fils.Genre() != TypeNoeudXml::nxElement || fils.NomLocal() != u"AppliesTo" ||
        fils.NamespaceURI() != KNamespaceWsPolicy)
      continue;
    // The search goes down one level at a time, EndpointReference then Address, and matches these
    // two by local name alone, so any WS-Addressing namespace is accepted. The first Address found
    // wins, trimmed because the text may be surrounded by line breaks in indented XML.
    for (const TNoeudXml& reference : fils.Fils()) {
      if (reference.Genre() != TypeNoeudXml::nxElement || reference.NomLocal() != u"EndpointReference") continue;
      for (const TNoeudXml& adresse : reference.Fils())
        if (adresse.Genre() == TypeNoeudXml::nxElement && adresse.NomLocal() == u"Address")
          return Trim(adresse.Texte());
    }
    // An AppliesTo without an address names nothing we could be.
    return u"?";
  }
  return String();
}

} // namespace

// ---------------------------------------------------------------------------
// TProtocoleAuthentificationWsFed

TProtocoleAuthentificationWsFed::TProtocoleAuthentificationWsFed(TAttentesWsFed AAttentes,
                                                                 ICertificat* ACertificatChiffrement)
    : FAttentes(std::move(AAttentes)), FCertificatChiffrement(ACertificatChiffrement) {}

String TProtocoleAuthentificationWsFed::Jeton(const String& AData) { return ValeurFormulaireDelegation(AData, u"wresult"); }

// Only the presence of a non-empty wresult is tested here, so "wresult=" is declined just like a
// form without the field. Whether the token is valid is decided later, in
// RecupererVecteurIdentite.
bool TProtocoleAuthentificationWsFed::PeutTraiterLaRequete(const String& AData) { return !Jeton(AData).empty(); }

std::unique_ptr<TResultatAuthentification> TProtocoleAuthentificationWsFed::RecupererVecteurIdentite(
    const String& AData, ICustomJournal* AJournal) {
  // The form value is turned into UTF-8 bytes once, so that the token reader and the AppliesTo
  // lookup work on the same bytes.
  const std::string utf8 = ChaineVersUtf8(Jeton(AData));
  const TBytes jeton(utf8.begin(), utf8.end());
  std::unique_ptr<TResultatAuthentification> r =
      TLecteurJetonSaml::LireJetonWsFed(jeton, FAttentes.Jeton, FCertificatChiffrement.Get(), AJournal);
  // Read and proven: a token the provider issued for another relying party
  // says so in its AppliesTo.
  const String portee = DelegationWsFed_PorteeJeton(jeton);
  // The comparison is exact, so case or a final slash counts: with realm "urn:app", an Address of
  // "urn:app/" is refused. A token without AppliesTo passes, its audience having been given to the
  // reader through FAttentes.Jeton. The "?" returned for an AppliesTo with no address is refused
  // here too, unless the realm is itself "?".
  if (!portee.empty() && portee != FAttentes.Realm) {
    const String detail = Format(Res(RS_PorteeInattendue_S), {portee});
    if (AJournal) AJournal->FormatterEtTracer(Res(RS_JnlJetonRefuse_S), {detail});
    throw EJetonSamlRefuse(detail);
  }
  // A successful reading that yields no identity becomes a failure result, so a caller seeing
  // success can count on a non-empty vector. A result that is already a failure goes back
  // unchanged, with its own reason.
  const TypeVecteurIdentite* vecteur = r->VecteurIdentite();
  if (r->EstUnSucces() && (!vecteur || vecteur->empty()))
    return TResultatAuthentification::CreerEchec(Res(RS_EchecAuthentificationWsFed), String(),
                                                 Format(Res(RS_AucuneIdentite_S), {Utf8VersChaine(utf8)}),
                                                 TypeErreurAuthentification::eCAS_FormatSAML_Result);
  return r;
}

// ---------------------------------------------------------------------------
// TDelegationAuthentificationWsFed

TDelegationAuthentificationWsFed::TDelegationAuthentificationWsFed(
    IParametresDelegationAuthentificationWsFed* AParametres,
    IParametresCommunDelegationAuthentification* AParametresCommuns, ICustomJournal* AJournal,
    IGestionnaireIdentification* AGestionnaireIdentification, ISourceUrlsService* AUrlsSecondaires)
    : TImplemente(AParametres), GestionnaireIdentification(AGestionnaireIdentification), Journal(AJournal),
      Certificats(AParametres->GetCertificatsSignature()), ParamAuthWsFed(AParametres->GetParamAuthWsFed()),
      UrlsSecondaires(AUrlsSecondaires) {
  // The entity id forced in these settings wins over the common one. If neither is given the realm
  // stays empty.
  Realm = AParametres->GetEntityIdForce();
  if (Realm.empty() && AParametresCommuns) Realm = AParametresCommuns->GetEntityId();
  // Both interfaces are optional. Settings that lack one leave the matching field empty instead of
  // raising.
  if (TRef<IDecorationParametresAvecUrlDeService> url = Supports<IDecorationParametresAvecUrlDeService>(AParametres))
    UrlService = url->GetUrlDeService();
  if (TRef<IFournisseurIdentiteMetadata> fournisseur = Supports<IFournisseurIdentiteMetadata>(AParametres))
    EmetteurFournisseur = fournisseur->GetEntityIdFournisseur();
}

TRef<IResultatIdentification> TDelegationAuthentificationWsFed::Identifier(const TypeVecteurIdentite& AVecteurIdentite,
                                                                           IInformationsConnexionProduit* AInformations) {
  TRef<IResultatIdentification> resultat;
  GestionnaireIdentification->Identifier2(resultat, AVecteurIdentite, AInformations);
  return resultat;
}

// Looked up at each call rather than stored by the constructor, because decorations are added once
// the object exists. Null means that this delegation offers no encryption certificate.
TRef<ICertificat> TDelegationAuthentificationWsFed::GetCertificatChiffrement() {
  TRef<IDelegationAuthentificationAvecChiffrement> chiffrement =
      Supports<IDelegationAuthentificationAvecChiffrement>(static_cast<IDelegationAuthentificationWsFed*>(this));
  return chiffrement ? chiffrement->GetCertificat() : TRef<ICertificat>();
}

// Describes one entity in two roles, a WS-Federation application and a SAML 2.0 service provider,
// both with the same normalised address and the same encryption certificate.
String TDelegationAuthentificationWsFed::GetFederationMetadata() {
  const String adresse = NormaliserUrlService(UrlService);
  const TRef<ICertificat> certificat = GetCertificatChiffrement();
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"EntityDescriptor");
  TNoeudXml racine = document.Racine();
  racine.AffecterAttribut(u"ID", KIdFederationMetadata);
  racine.AffecterAttribut(u"entityID", Realm);
  racine.AffecterAttribut(u"xmlns", KNamespaceMetadataSaml);

  TNoeudXml role = TXMLUtils::AjouterNoeudFilsNS(racine, KNamespaceMetadataSaml, u"RoleDescriptor");
  // RoleDescriptor is abstract in SAML metadata, so xsi:type has to name the concrete type. The
  // "fed" prefix inside that value is plain text to the XML writer, which is why xmlns:fed is
  // declared by hand below: without it the type name could not be resolved.
  role.AffecterAttributNS(KNamespaceSchemaInstance, u"xsi:type", u"fed:ApplicationServiceType");
  role.AffecterAttribut(u"xmlns:fed", KNamespaceWsFederation);
  role.AffecterAttribut(u"protocolSupportEnumeration", KNamespaceWsFederation);
  role.AffecterAttribut(u"xmlns:xsi", KNamespaceSchemaInstance);
  AjouterPointPassifWsFed(role, adresse);
  AjouterDescripteurCleChiffrement(role, certificat.Get(), true);
  AjouterClaimsDemandeesWsFed(role, ParamAuthWsFed.NamespacesAttributs);

  TNoeudXml sp = TXMLUtils::AjouterNoeudFilsNS(racine, KNamespaceMetadataSaml, u"SPSSODescriptor");
  sp.AffecterAttribut(u"protocolSupportEnumeration", u"urn:oasis:names:tc:SAML:2.0:protocol");
  sp.AffecterAttribut(u"WantAssertionsSigned", u"true");
  TNoeudXml acs = TXMLUtils::AjouterNoeudFilsNS(sp, KNamespaceMetadataSaml, u"AssertionConsumerService");
  acs.AffecterAttribut(u"Binding", u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST");
  acs.AffecterAttribut(u"Location", adresse);
  acs.AffecterAttribut(u"index", u"0");
  acs.AffecterAttribut(u"isDefault", u"true");
  AjouterDescripteurCleChiffrement(sp, certificat.Get(), true);
  return TXMLUtils::DocumentEnChaine(document, false);
}

String TDelegationAuthentificationWsFed::GetUrlAuthentification(const String& AParam) {
  // AParam is encoded twice, here as a query value and again with the whole address in wreply.
  // "a&b" becomes "a%26b" here and "a%2526b" in wreply. The provider undoes one layer and posts to
  // an address where the parameter is still intact.
  const String reponse =
      AParam.empty() ? UrlService : Format(u"%0:s?param=%1:s", {UrlService, EncoderComposantUrl(AParam)});
  // A login address that already has a query is extended with "&": "login?x=1" gives
  // "login?x=1&wtrealm=…", while "login" gives "login?wtrealm=…".
  String url = ParamAuthWsFed.UrlLogin + (ParamAuthWsFed.UrlLogin.find(u'?') != String::npos ? u"&" : u"?") +
               Format(u"wtrealm=%s", {EncoderComposantUrl(Realm)}) + u"&wa=wsignin1.0";
  // With neither a service address nor a parameter, wreply is left out.
  if (!reponse.empty()) url += Format(u"&wreply=%s", {EncoderComposantUrl(reponse)});
  return url;
}

std::unique_ptr<TProtocoleAuthentificationWsFed> TDelegationAuthentificationWsFed::CreerProtocole() {
  TAttentesWsFed attentes;
  attentes.Realm = Realm;
  attentes.Jeton.Emetteur = EmetteurFournisseur;
  std::vector<TBytes> der;
  // Null entries in the certificate table are skipped. If nothing remains, CertificatsSignature
  // keeps its default value.
  for (const TRef<ICertificat>& c : Certificats)
    if (c) der.push_back(c->Contexte(false)->Der());
  if (!der.empty()) attentes.Jeton.CertificatsSignature = TClesVerificationXml(der);
  attentes.Jeton.Audiences = {Realm};
  // Worked out anew for each reader, so the secondary addresses are those the source gives at that
  // moment.
  attentes.Jeton.AdressesService = UrlsDestinatairesDelegation(UrlService, UrlsSecondaires.Get());
  // A passive sign-in answers no request of ours.
  attentes.Jeton.AccepterNonSollicite = true;
  // The cache is shared by address, not copied: a token accepted through one reader must be
  // recognised when it is presented to another.
  attentes.Jeton.Rejeu = &FRejeu;
  // The temporary reference to the certificate lives until the end of this statement, by which
  // time the reader holds its own.
  return std::make_unique<TProtocoleAuthentificationWsFed>(std::move(attentes), GetCertificatChiffrement().Get());
}

// ---------------------------------------------------------------------------
// Instantiators

TRef<IDelegationAuthentification> TInstanciateurDelegationWsFed::Instancier(
    TypeDelegationClient ADelegationClient, IParametresDelegationAuthentification* AParametres,
    IParametresCommunDelegationAuthentification* AParametresCommuns) {
  // The base class goes first because the client creation below needs the finished delegation's
  // journal.
  TRef<IDelegationAuthentification> delegation =
      TInstanciateurDelegation::Instancier(ADelegationClient, AParametres, AParametresCommuns);
  TRef<IDelegationAuthentificationWsFed> wsFed = Supports<IDelegationAuthentificationWsFed>(delegation);
  TRef<TClientAuthentification> client =
      TFabriqueDelegationAuthentification::InstancierClient(ADelegationClient, AParametres, delegation->GetJournal().Get());
  TClientWsFed* clientWsFed = dynamic_cast<TClientWsFed*>(client.Get());
  // Raises when the delegation is not a WS-Federation one, or when the factory gives no client or
  // one of another type, so a delegation is never returned without its client.
  if (!wsFed || !clientWsFed) throw Exception(Res(RS_ClientWsFedImpossible));
  wsFed->SetClient(clientWsFed);
  return delegation;
}

TInstanciateurDelegationWsFedRoduruziva::TInstanciateurDelegationWsFedRoduruziva(
    IDossierSpecial* ADossierSpecial, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs)
    : TInstanciateurDelegationWsFed(ADossierSpecial), GestionBaseUtilisateurs(AGestionBaseUtilisateurs) {}

// The kind of client is ignored: the delegation is built the same way for each, and only the
// client set later by Instancier depends on it.
TDelegationAuthentification* TInstanciateurDelegationWsFedRoduruziva::CreerDelegation(
    TypeDelegationClient, IParametresDelegationAuthentification* AParametres,
    IParametresCommunDelegationAuthentification* AParametresCommuns) {
  TRef<IParametresDelegationAuthentificationWsFed> parametres =
      Supports<IParametresDelegationAuthentificationWsFed>(AParametres);
  if (!parametres) throw EIntfCastError(u"IParametresDelegationAuthentificationWsFed");
  TRef<ICustomJournal> journal = CreerJournal(AParametres);
  // The claim that carries the unique identifier comes from the settings, and the identification
  // method looks users up by it. That method is the chain's main one, with an empty list of
  // further methods.
  const String attribut = parametres->GetParamAuthWsFed().NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique);
  TRef<IMethodeIdentification> methode(Nouveau<TMethodeIdentificationIdentifiantUniqueVN>(
      journal.Get(), GestionBaseUtilisateurs.Get(), attribut, TypeSrcIdentifiant::SI_WsFed));
  TRef<IGestionnaireIdentification> identification(
      Nouveau<TGestionnaireIdentification>(methode.Get(), std::vector<TRef<IMethodeIdentification>>(), nullptr));
  TRef<ISourceUrlsService> secondaires(Nouveau<TFournisseurUrlSecondaires>(GestionBaseUtilisateurs.Get()));
  // Returned as a bare pointer for the caller to hold. The delegation takes its own references to
  // the journal, the chain and the address source before the local ones are released.
  return Nouveau<TDelegationAuthentificationWsFed>(parametres.Get(), AParametresCommuns, journal.Get(),
                                                   identification.Get(), secondaires.Get());
}

void TInstanciateurDelegationWsFedRoduruziva::Decorer(TDelegationAuthentification* ADelegation,
                                                      IParametresDelegationAuthentification* AParametres) {
  TInstanciateurDelegationWsFed::Decorer(ADelegation, AParametres);
  // The downcast relies on CreerDelegation above, which creates exactly this type. A subclass that
  // overrides CreerDelegation to build something else must override this method too.
  TRef<ICertificat> certificat = CertificatClientLourdPourUrlService(
      AParametres, static_cast<TDelegationAuthentificationWsFed*>(ADelegation)->GetUrlService(),
      Res(RS_CertificatObligatoireWsFed));
  // The cast to the interface comes before the conversion to IInterface so that the pointer
  // registered is the one belonging to the IID given below.
  TRef<IInterface> contexte(static_cast<IDelegationAuthentificationAvecContexteSecurite*>(
      Nouveau<TDecorateurAvecContexteSecurite>(ADelegation, certificat.Get())));
  ADelegation->AjouterDecoration(IDelegationAuthentificationAvecContexteSecurite::IID, contexte.Get());
}

TInstanciateurParametresDelegationWsFedRoduruziva::TInstanciateurParametresDelegationWsFedRoduruziva(
    IGenreEspaceAdaptateur* AAdaptateurEspaces, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs)
    : TInstanciateurParametresDelegationWsFed(AAdaptateurEspaces), GestionBaseUtilisateurs(AGestionBaseUtilisateurs) {}

// The same kind of source is given to the delegation in CreerDelegation, so the secondary
// addresses published and those accepted as recipients come from the same user base.
TRef<ISourceUrlsService> TInstanciateurParametresDelegationWsFedRoduruziva::SourceUrlsSupplementaires() {
  return TRef<ISourceUrlsService>(Nouveau<TFournisseurUrlSecondaires>(GestionBaseUtilisateurs.Get()));
}

} // namespace Quorlin
