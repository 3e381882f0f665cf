#include "login/delegation/DelegationAuthentificationSaml.h"

#include "foundation/EncodageUrl.h"
#include "login/delegation/FormulaireDelegation.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/UrlsDelegationRoduruziva.h"
#include "login/saml/InterpreteurJetonChiffre.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Encodage.h"
#include "userbase/GestionBaseUtilisateurs.h"

#include <chrono>
#include <ctime>

namespace Quorlin {

namespace {

constexpr const char16_t* DelegationSaml_Protocole = u"urn:oasis:names:tc:SAML:2.0:protocol";
constexpr const char16_t* DelegationSaml_Assertion = u"urn:oasis:names:tc:SAML:2.0:assertion";

String DelegationSaml_NouvelId() {
  uint8_t octets[16];
  RemplirAleatoireCrypto(octets, sizeof octets);
  static const char16_t chiffres[] = u"0123456789ABCDEF";
  String id = u"_";
  for (uint8_t o : octets) {
    id += chiffres[o >> 4];
    id += chiffres[o & 15];
  }
  return id;
}

// "2026-12-15T19:46:43.123Z".
String DelegationSaml_InstantUtc(int64_t AMillisecondes) {
  const std::time_t secondes = static_cast<std::time_t>(AMillisecondes / 1000);
  std::tm t{};
  gmtime_r(&secondes, &t);
  char texte[40];
  std::snprintf(texte, sizeof texte, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(AMillisecondes % 1000));
  return U(texte);
}

std::unique_ptr<TResultatAuthentification> DelegationSaml_Echec(const String& ATrace) {
  return TResultatAuthentification::CreerEchec(Res(RS_EchecAuthentificationSaml), String(), ATrace,
                                               TypeErreurAuthentification::eCAS_FormatSAML_Result);
}

} // namespace

// ---------------------------------------------------------------------------
// TProtocoleAuthentificationSaml20

bool TProtocoleAuthentificationSaml20::PeutTraiterLaRequete(const String& AData) {
  return !ValeurFormulaireDelegation(AData, KChampReponseSaml).empty();
}

std::unique_ptr<TResultatAuthentification> TProtocoleAuthentificationSaml20::RecupererVecteurIdentite(
    const String& AData, ICustomJournal* AJournal) {
  TBytes octets;
  const String reponse = ValeurFormulaireDelegation(AData, KChampReponseSaml);
  if (reponse.empty() || !DecoderBase64Delegation(reponse, octets))
    return DelegationSaml_Echec(Res(RS_Base64ReponseSaml));
  const String texte = TEncoding::UTF8()->GetString(octets);
  std::unique_ptr<TResultatAuthentification> r;
  try {
    r = TLecteurJetonSaml::LireReponse(octets, FAttentes, FCertificatChiffrement.Get(), AJournal);
  } catch (const EJetonSamlRefuse& e) {
    return DelegationSaml_Echec(Format(Res(RS_ExceptionInterpretation_SS), {e.Detail(), texte}));
  }
  if (r->EstUnSucces() && (!r->VecteurIdentite() || r->VecteurIdentite()->empty()))
    return DelegationSaml_Echec(Format(Res(RS_AucuneIdentiteAssertion_S), {texte}));
  return r;
}

// ---------------------------------------------------------------------------
// TDelegationAuthentificationSaml

TDelegationAuthentificationSaml::TDelegationAuthentificationSaml(
    IParametresDelegationAuthentificationSaml* AParametres,
    IParametresCommunDelegationAuthentification* AParametresCommuns, ICustomJournal* AJournal,
    IGestionnaireIdentification* AGestionnaireIdentification, ISourceUrlsService* AUrlsSecondaires,
    TypeHorlogeTicks AHorloge)
    : TImplemente(AParametres), UrlsSecondaires(AUrlsSecondaires), FHorloge(AHorloge) {
  if (AParametres->GetUrlMetadataServeur().empty()) throw Exception(Res(RS_AdresseConfigurationVide));
  if (AParametres->GetServeurSamlContacte() != TypeStatutContactServeur::scs_Contacte)
    throw Exception(Res(RS_ServeurSamlIndisponible));
  Journal = AJournal;
  // A forced entity id, while active, is the one we publish and answer to.
  EntityId = AParametres->GetEntityIdForce();
  if (EntityId.empty() && AParametresCommuns) EntityId = AParametresCommuns->GetEntityId();
  UrlSso = AParametres->GetUrlLogin();
  if (TRef<IDecorationParametresAvecUrlDeService> url = Supports<IDecorationParametresAvecUrlDeService>(AParametres))
    UrlService = url->GetUrlDeService();
  LoginDirect = AParametres->GetLoginDirect();
  LoginDirectToutLeTemps = AParametres->GetLoginDirectToutLeTemps();
  GestionnaireIdentification = AGestionnaireIdentification;

  if (TRef<IFournisseurIdentiteMetadata> fournisseur = Supports<IFournisseurIdentiteMetadata>(AParametres))
    Emetteur = fournisseur->GetEntityIdFournisseur();
  std::vector<TBytes> certificats;
  for (const TRef<ICertificat>& c : AParametres->GetCertificatsSignature())
    if (c) certificats.push_back(c->Contexte(false)->Der());
  if (!certificats.empty()) CertificatsSignature = TClesVerificationXml(certificats);
}

TRef<IResultatIdentification> TDelegationAuthentificationSaml::Identifier(
    const TypeVecteurIdentite& AVecteurIdentite, IInformationsConnexionProduit* AInformations) {
  TRef<IResultatIdentification> resultat;
  GestionnaireIdentification->Identifier2(resultat, AVecteurIdentite, AInformations);
  return resultat;
}

String TDelegationAuthentificationSaml::DemandeAuthentification(const String& ADestination, const String& AUrlRetour,
                                                                String& ADemande) {
  ADemande = DelegationSaml_NouvelId();
  const int64_t maintenantMs =
      FHorlogeSecondes ? FHorlogeSecondes() * 1000
                       : std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  TDocumentXml document = TDocumentXml::Nouveau();
  document.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml racine = document.AjouterFils(document.CreerElementNS(DelegationSaml_Protocole, u"q1:AuthnRequest"));
  racine.AffecterAttribut(u"ID", ADemande);
  racine.AffecterAttribut(u"Version", u"2.0");
  racine.AffecterAttribut(u"IssueInstant", DelegationSaml_InstantUtc(maintenantMs));
  racine.AffecterAttribut(u"Destination", ADestination);
  racine.AffecterAttribut(u"ForceAuthn", u"false");
  racine.AffecterAttribut(u"IsPassive", u"false");
  racine.AffecterAttribut(u"ProtocolBinding", u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST");
  racine.AffecterAttribut(u"AssertionConsumerServiceURL", AUrlRetour);
  TNoeudXml emetteur = racine.AjouterFils(document.CreerElementNS(DelegationSaml_Assertion, u"Issuer"));
  emetteur.AjouterFils(document.CreerTexte(EntityId));
  TNoeudXml conditions = racine.AjouterFils(document.CreerElementNS(DelegationSaml_Assertion, u"Conditions"));
  TNoeudXml restriction =
      conditions.AjouterFils(document.CreerElementNS(DelegationSaml_Assertion, u"AudienceRestriction"));
  TNoeudXml audience = restriction.AjouterFils(document.CreerElementNS(DelegationSaml_Assertion, u"Audience"));
  audience.AjouterFils(document.CreerTexte(EntityId));
  const TBytes compresse = DeflaterDelegation(document.EnOctets());
  return U(EncoderBase64(compresse.data(), compresse.size()));
}

void TDelegationAuthentificationSaml::Purger() {
  const int64_t maintenant = FHorloge();
  for (auto it = FDemandes.begin(); it != FDemandes.end();)
    it = it->second.Expiration <= maintenant ? FDemandes.erase(it) : std::next(it);
  while (FDemandes.size() >= MaxDemandesEnAttente) {
    auto plusAncienne = FDemandes.begin();
    for (auto it = FDemandes.begin(); it != FDemandes.end(); ++it)
      if (it->second.Expiration < plusAncienne->second.Expiration) plusAncienne = it;
    FDemandes.erase(plusAncienne);
  }
}

String TDelegationAuthentificationSaml::GetUrlAuthentification(const String& AParam) {
  const String retour =
      AParam.empty() ? UrlService : Format(u"%0:s/?param=%1:s", {UrlService, EncoderComposantUrl(AParam)});
  String id;
  const String demande = DemandeAuthentification(UrlSso, retour, id);
  Purger();
  FDemandes[id] = {FHorloge() + DureeDemandeMs, retour};
  const bool avecRequete = UrlSso.find(u'?') != String::npos;
  return UrlSso + (avecRequete ? u"&" : u"?") + Format(u"SAMLRequest=%0:s", {EncoderComposantUrl(demande)});
}

TDocumentXml TDelegationAuthentificationSaml::LireMessageSaml(const String& AMessage) {
  TBytes octets;
  if (!DecoderBase64Delegation(AMessage, octets)) throw Exception(Res(RS_Base64ReponseSaml));
  const TBytes xml = InflaterDelegation(octets);
  TDocumentXml document = TDocumentXml::DepuisOctetsIntegral(xml.data(), xml.size());
  TInterpreteurSamlProtocol lecteur(nullptr, nullptr);
  lecteur.SetDocument(document);
  return lecteur.Saml();
}

TAttentesJetonSaml TDelegationAuthentificationSaml::Attentes() {
  Purger();
  TAttentesJetonSaml a;
  a.Emetteur = Emetteur;
  a.CertificatsSignature = CertificatsSignature;
  if (!EntityId.empty()) a.Audiences = {EntityId};
  a.AdressesService = UrlsDestinatairesDelegation(UrlService, UrlsSecondaires.Get());
  for (const auto& [id, demande] : FDemandes) {
    a.DemandesEnAttente.insert(id);
    // The provider posts to the exact address the request named.
    if (std::find(a.AdressesService.begin(), a.AdressesService.end(), demande.UrlRetour) == a.AdressesService.end())
      a.AdressesService.push_back(demande.UrlRetour);
  }
  a.Horloge = FHorlogeSecondes;
  a.Rejeu = &FRejeu;
  return a;
}

std::unique_ptr<TResultatAuthentification> TDelegationAuthentificationSaml::LireReponse(const String& AFormulaire) {
  const TAttentesJetonSaml attentes = Attentes();
  TRef<ICertificat> chiffrement;
  if (TRef<IDelegationAuthentificationAvecChiffrement> d =
          Supports<IDelegationAuthentificationAvecChiffrement>(static_cast<IDelegationAuthentificationSaml*>(this)))
    chiffrement = d->GetCertificat();
  TProtocoleAuthentificationSaml20 lecteur(attentes, chiffrement.Get());
  std::unique_ptr<TResultatAuthentification> r = lecteur.RecupererVecteurIdentite(AFormulaire, Journal.Get());
  // Answered, well or badly: the request is not answered twice.
  for (const String& id : attentes.DemandesRepondues) FDemandes.erase(id);
  return r;
}

// ---------------------------------------------------------------------------
// Instantiators

TInstanciateurDelegationSamlRoduruziva::TInstanciateurDelegationSamlRoduruziva(
    IDossierSpecial* ADossierSpecial, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs)
    : TInstanciateurDelegation(ADossierSpecial), GestionBaseUtilisateurs(AGestionBaseUtilisateurs) {}

TDelegationAuthentification* TInstanciateurDelegationSamlRoduruziva::CreerDelegation(
    TypeDelegationClient, IParametresDelegationAuthentification* AParametres,
    IParametresCommunDelegationAuthentification* AParametresCommuns) {
  TRef<IParametresDelegationAuthentificationSaml> parametres =
      Supports<IParametresDelegationAuthentificationSaml>(AParametres);
  if (!parametres) throw EIntfCastError(u"IParametresDelegationAuthentificationSaml");
  TRef<ICustomJournal> journal = CreerJournal(AParametres);
  TRef<IMethodeIdentification> parIdentifiant(Nouveau<TMethodeIdentificationIdentifiantUniqueVN>(
      journal.Get(), GestionBaseUtilisateurs.Get(), parametres->GetIdentifiantUnique(), TypeSrcIdentifiant::SI_Saml));
  TRef<IGestionnaireIdentification> identification(
      Nouveau<TGestionnaireIdentification>(parIdentifiant.Get(), std::vector<TRef<IMethodeIdentification>>(), nullptr));
  TRef<ISourceUrlsService> secondaires(Nouveau<TFournisseurUrlSecondaires>(GestionBaseUtilisateurs.Get()));
  return Nouveau<TDelegationAuthentificationSaml>(parametres.Get(), AParametresCommuns, journal.Get(),
                                                  identification.Get(), secondaires.Get());
}

void TInstanciateurDelegationSamlRoduruziva::Decorer(TDelegationAuthentification* ADelegation,
                                                     IParametresDelegationAuthentification* AParametres) {
  TInstanciateurDelegation::Decorer(ADelegation, AParametres);
  CertificatClientLourdPourUrlService(AParametres,
                                      static_cast<TDelegationAuthentificationSaml*>(ADelegation)->GetUrlService(),
                                      Res(RS_CertificatObligatoireSaml));
}

TInstanciateurParametresDelegationSamlRoduruziva::TInstanciateurParametresDelegationSamlRoduruziva(
    IGenreEspaceAdaptateur* AAdaptateurEspaces, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs)
    : TInstanciateurParametresDelegationSaml(AAdaptateurEspaces), GestionBaseUtilisateurs(AGestionBaseUtilisateurs) {}

TRef<ISourceUrlsService> TInstanciateurParametresDelegationSamlRoduruziva::SourceUrlsSupplementaires() {
  return TRef<ISourceUrlsService>(Nouveau<TFournisseurUrlSecondaires>(GestionBaseUtilisateurs.Get()));
}

} // namespace Quorlin
