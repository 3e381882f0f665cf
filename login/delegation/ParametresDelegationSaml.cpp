#include "login/delegation/ParametresDelegationSaml.h"

#include "common/foundation/DossierSpecial.h"
#include "foundation/XMLUtils.h"
#include "serialisation/Formatter.h"
#include "application/GestionnaireMiseAJourFichiers.h"

namespace Quorlin {

namespace detail_parametres_saml {

constexpr const char16_t* KProtocoleSaml2 = u"urn:oasis:names:tc:SAML:2.0:protocol";
constexpr const char16_t* KLiaisonRedirect = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect";
constexpr const char16_t* KLiaisonPost = u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST";

TResultatInterpretation LireMetadataSaml(const String& ANomFichier) {
  TResultatInterpretation r;
  const TDocumentXml document = ChargerMetadata(ANomFichier);
  TContexteXPath contexte;
  contexte.DeclarerNamespace(u"m", KNamespaceMetadataSaml);
  contexte.DeclarerNamespace(u"dsig", KNamespaceSignatureXml);
  contexte.DeclarerNamespace(u"s2", u"urn:oasis:names:tc:SAML:2.0:assertion");
  TNoeudXml descripteur;
  for (const TNoeudXml& d : contexte.Selectionner(document, u"m:EntityDescriptor/m:IDPSSODescriptor"))
    if (d.Attribut(u"protocolSupportEnumeration").find(KProtocoleSaml2) != String::npos) {
      descripteur = d;
      break;
    }
  r.ServeurWsFedContacte = TypeStatutContactServeur::scs_Contacte;
  if (!descripteur) return r;
  r.EntityId = descripteur.Parent().Attribut(u"entityID");
  if (TNoeudXml sso = contexte.SelectionnerPremier(
          descripteur, u"m:SingleSignOnService[@Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\"]"))
    r.UrlLogin = sso.Attribut(u"Location");
  r.CertificatsSignature = CertificatsSignatureMetadata(contexte, descripteur);
  for (const TNoeudXml& a : contexte.Selectionner(descripteur, u"s2:Attribute")) {
    if (!a.ExisteAttribut(u"Name") || !a.ExisteAttribut(u"FriendlyName")) throw Exception(Res(RS_ClaimIncomplete));
    r.Claims.push_back({a.Attribut(u"Name"), a.Attribut(u"FriendlyName")});
  }
  TrierClaims(r.Claims);
  return r;
}

} // namespace detail_parametres_saml

TResultatInterpretation TInterpreteurMetadataSaml::Interpreter(const String& ANomFichier, const String& AUrlMetadata) {
  TResultatInterpretation erreur;
  erreur.ServeurWsFedContacte = TypeStatutContactServeur::scs_Erreur;
  if (ANomFichier.empty() && AUrlMetadata.empty()) return TResultatInterpretation();
  if (ANomFichier.empty()) return erreur;
  try {
    return detail_parametres_saml::LireMetadataSaml(ANomFichier);
  } catch (...) {
    // Half a reading is no reading: nothing gathered before the fault stays.
    return erreur;
  }
}

using TBaseParametresSaml = TImplemente<TParametresDelegationSur<IParametresDelegationAuthentificationSaml>, IAlimentationMetadata, IFournisseurIdentiteMetadata>;

// ---------------------------------------------------------------------------

TParametresDelegationSaml::TParametresDelegationSaml(const TGUID& AId, const String& ANom,
                                                     const TGUID& AIdSourceIdentifiant,
                                                     IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                                     IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                     IDossierSpecial* AChemins, ISourceUrlsService* ASourceUrls)
    : TBaseParametresSaml(AAdaptateurEspaces),
      FSourceUrls(ASourceUrls),
      FCopie(u"saml_", [this] { return GetId(); }, [this] { RelireMetadata(); }) {
  SetProtocole(TypeDelegationAuthentification::daSAML);
  TParametresDelegationAuthentification::Initialiser(AId, ANom, AIdSourceIdentifiant);
  FCopie.Demarrer(AGestionnaireFichiers, AChemins);
}

void TParametresDelegationSaml::RelireMetadata() {
  TResultatInterpretation r = TInterpreteurMetadataSaml::Interpreter(FCopie.FCheminMetadata, FUrlMetadataServeur);
  FUrlLogin = std::move(r.UrlLogin);
  FClaims = std::move(r.Claims);
  FCopie.FStatut = r.ServeurWsFedContacte;
  FCertificatsSignature = std::move(r.CertificatsSignature);
  FEntityIdFournisseur = std::move(r.EntityId);
}

void TParametresDelegationSaml::SetUrlMetadataServeur(const String& AUrl) {
  if (!FCopie.ChangerUrl(FUrlMetadataServeur, AUrl)) return;
  FUrlMetadataServeur = AUrl;
  // A new address is read when its download arrives.
  if (AUrl.empty()) FCopie.Oublier();
}

void TParametresDelegationSaml::DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) {
  auto* instanciateur = Nouveau<TInstanciateurMetaParametresDelegation>(
      &Classe(), []() -> TParametresDelegationAuthentification* {
        return Nouveau<TParametresDelegationSaml>(TGUID(), String(), TGUID(), nullptr, nullptr, nullptr, nullptr);
      });
  TRef<IInterface> garde(instanciateur->CommeInterface());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur);
}

void TParametresDelegationSaml::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FUrlMetadataServeur);
  AFormateur->EcrireString(FUrlLogin);
  AFormateur->EcrireString(FIdentifiantUnique);
  AFormateur->EcrireBoolean(FLoginDirect);
  AFormateur->EcrireBoolean(FDirectToutLeTemps);
  AFormateur->EcrireBoolean(FDirectPasDeReponse);
  AFormateur->EcrireBoolean(FAccesInvite);
}

void TParametresDelegationSaml::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FUrlMetadataServeur = AFormateur->LireString();
  FUrlLogin = AFormateur->LireString();
  FIdentifiantUnique = AFormateur->LireString();
  FLoginDirect = AFormateur->LireBoolean();
  FDirectToutLeTemps = AFormateur->LireBoolean();
  FDirectPasDeReponse = AFormateur->LireBoolean();
  FAccesInvite = AFormateur->LireBoolean();
}

void TParametresDelegationSaml::EcrireXML(TNoeudXml& ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXML(ANoeud, AComplet);
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"URLMetadataServeur", FUrlMetadataServeur);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirect", FLoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectToutLeTemps", FDirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectPasDeReponse", FDirectPasDeReponse);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdentifiantUnique", FIdentifiantUnique);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AccesInvite", FAccesInvite);
}

bool TParametresDelegationSaml::LireXML(const TNoeudXml& ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXML(ANoeud, AVersion);
  FUrlMetadataServeur = TXMLUtils::ValeurTexte(ANoeud, u"URLMetadataServeur", u"");
  FLoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  FDirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  FDirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  FIdentifiantUnique = TXMLUtils::ValeurTexte(ANoeud, u"IdentifiantUnique", u"");
  FAccesInvite = TXMLUtils::ValeurBool(ANoeud, u"AccesInvite", false);
  FCopie.Reprendre(FUrlMetadataServeur, false);
  return resultat;
}

void TParametresDelegationSaml::AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) {
  TParametresDelegationAuthentification::AppliquerParametresCommuns(ASource);
  FCopie.Enregistrer();
  if (TRef<IParametresDelegationAuthentificationSaml> saml = Supports<IParametresDelegationAuthentificationSaml>(ASource)) {
    FUrlMetadataServeur = saml->GetUrlMetadataServeur();
    FIdentifiantUnique = saml->GetIdentifiantUnique();
    FLoginDirect = saml->GetLoginDirect();
    FDirectToutLeTemps = saml->GetLoginDirectToutLeTemps();
    FDirectPasDeReponse = saml->GetLoginDirectPasDeReponse();
    FAccesInvite = saml->GetAccesInvite();
  }
  FCopie.Reprendre(FUrlMetadataServeur, true);
}

void TParametresDelegationSaml::AlimenterMetadata(const TNoeudXml& ARacine, ICertificat* ACertificat) {
  TNoeudXml descripteur = TXMLUtils::AjouterNoeudFilsNS(ARacine, KNamespaceMetadataSaml, u"SPSSODescriptor");
  descripteur.AffecterAttribut(u"protocolSupportEnumeration", detail_parametres_saml::KProtocoleSaml2);
  descripteur.AffecterAttribut(u"WantAssertionsSigned", u"true");
  // The schema wants the key descriptors before the consumer services.
  AjouterDescripteurCleChiffrement(descripteur, ACertificat);
  int32_t index = 0;
  for (const String& url : UrlsServiceMetadata(static_cast<IParametresDelegationAuthentificationSaml*>(this), FSourceUrls.Get())) {
    for (const char16_t* liaison : {detail_parametres_saml::KLiaisonRedirect, detail_parametres_saml::KLiaisonPost}) {
      TNoeudXml service = TXMLUtils::AjouterNoeudFilsNS(descripteur, KNamespaceMetadataSaml, u"AssertionConsumerService");
      service.AffecterAttribut(u"Binding", liaison);
      service.AffecterAttribut(u"Location", url);
      service.AffecterAttribut(u"index", IntToStr(index));
      service.AffecterAttribut(u"isDefault", index == 0 ? u"true" : u"false");
      ++index;
    }
  }
}

// ---------------------------------------------------------------------------

TRef<IParametresDelegationAuthentification> TInstanciateurParametresDelegationSaml::Creer(
    const TGUID& AIdParametres, const String& ANom, const TGUID& AIdSourceIdentifiant,
    IGenreEspaceAdaptateur* AAdaptateurEspaces, IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
    IDossierSpecial* AChemins, ISourceUrlsService* ASourceUrls) {
  TRef<IParametresDelegationAuthentificationSaml> parametres(Nouveau<TParametresDelegationSaml>(
      AIdParametres, ANom, AIdSourceIdentifiant, AAdaptateurEspaces, AGestionnaireFichiers, AChemins, ASourceUrls));
  return TRef<IParametresDelegationAuthentification>(parametres.Get());
}

namespace detail_parametres_saml {

// A peer re-creates received settings by class name.
const bool GDeclaresParametresSaml = (DeclarerParametresDelegationSaml(), true);

} // namespace detail_parametres_saml

void DeclarerParametresDelegationSaml() {
  TRef<IParametresDelegationAuthentificationSaml> saml(
      Nouveau<TParametresDelegationSaml>(TGUID(), String(), TGUID(), nullptr, nullptr, nullptr, nullptr));
  Supports<IAvecMetaInfoClasse>(saml)->GetMetaInfoClasse();
}

} // namespace Quorlin
