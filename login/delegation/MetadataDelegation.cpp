#include "login/delegation/MetadataDelegation.h"

#include "common/foundation/DossierSpecial.h"
#include "foundation/XMLUtils.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "platform/xml/SecuriteXml.h"
#include "security/ContexteSecuriteTLS.h"
#include "application/GestionnaireMiseAJourFichiers.h"

#include <algorithm>

#include <unistd.h>

namespace Quorlin {

namespace detail_metadata_delegation {

// Hears the manager for one delegation's copy.
class TAbonneMetadataDelegation : public TImplemente<TObjetInterfacable, INotifMiseAJourFichier> {
  QL_CLASSE(TAbonneMetadataDelegation, TObjetInterfacable)
public:
  explicit TAbonneMetadataDelegation(TCopieMetadataDelegation* ACopie) : FCopie(ACopie) {}
  void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) override {
    if (FCopie) FCopie->SurReponse(AIdentifiant, AAMettreAJour);
  }
  // A failed download keeps the previous reading; the manager journals it.
  void SurErreur(const TGUID&, const String&) override {}
  void Oublier() { FCopie = nullptr; }

private:
  TCopieMetadataDelegation* FCopie;  // not counted: it unsubscribes before it goes
};

// The class-level context of the instantiators.
struct TContexteInstanciateurs {
  TRef<IGestionnaireMiseAjourFichiers> Gestionnaire;
  TRef<IDossierSpecial> Chemins;
};
TContexteInstanciateurs& ContexteInstanciateurs() {
  static TContexteInstanciateurs contexte;
  return contexte;
}

} // namespace detail_metadata_delegation

bool UrlMetadataAcceptee(StringView AUrl) {
  const StringView schema = u"https://";
  return AUrl.size() > schema.size() && SameText(AUrl.substr(0, schema.size()), schema);
}

TDocumentXml ChargerMetadata(const String& ANomFichier) {
  TFileStream flux(ANomFichier, fmOpenRead);
  const int64_t taille = flux.GetSize();
  if (taille > static_cast<int64_t>(KTailleMaxMetadata))
    throw Exception(Format(Res(RS_MetadataTropGrandes_D), {static_cast<int64_t>(KTailleMaxMetadata)}));
  TBytes octets(static_cast<size_t>(taille));
  if (!octets.empty()) flux.ReadBuffer(octets.data(), taille);
  return TDocumentXml::DepuisOctets(octets, TypeDtdXml::dtdRefusee);
}

TTableauCertificats CertificatsSignatureMetadata(const TContexteXPath& AContexte, const TNoeudXml& ADescripteur) {
  TTableauCertificats certificats;
  // The element's whole text: a certificate split by a comment is one
  // certificate, decoded or refused as a whole.
  for (const TNoeudXml& n :
       AContexte.Selectionner(ADescripteur, u"m:KeyDescriptor[@use=\"signing\"]/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate"))
    certificats.push_back(CertificatDepuisOctets(TSecuriteXml::DecoderBase64(n.Texte())));
  return certificats;
}

void TrierClaims(TypeTableauClaims& AClaims) {
  std::stable_sort(AClaims.begin(), AClaims.end(),
                   [](const TypeClaim& A, const TypeClaim& B) { return A.Description < B.Description; });
}

void AjouterDescripteurCleChiffrement(const TNoeudXml& AParent, ICertificat* ACertificat, bool AEnLignes) {
  if (!ACertificat) return;
  TNoeudXml descripteur = TXMLUtils::AjouterNoeudFilsNS(AParent, KNamespaceMetadataSaml, u"KeyDescriptor");
  // Unqualified, as the metadata schema declares it.
  descripteur.AffecterAttribut(u"use", u"encryption");
  TNoeudXml keyInfo = TXMLUtils::AjouterNoeudFilsNS(descripteur, KNamespaceSignatureXml, u"KeyInfo");
  keyInfo.AffecterAttribut(u"xmlns", KNamespaceSignatureXml);
  TNoeudXml x509Data = TXMLUtils::AjouterNoeudFilsNS(keyInfo, KNamespaceSignatureXml, u"X509Data");
  TNoeudXml x509 = TXMLUtils::AjouterNoeudFilsNS(x509Data, KNamespaceSignatureXml, u"X509Certificate");
  const TBytes der = ACertificat->Contexte(false)->Der();
  std::string texte = EncoderBase64(der.data(), der.size());
  if (AEnLignes) {
    std::string lignes;
    for (size_t i = 0; i < texte.size(); i += 76) lignes += (i ? "\r\n" : "") + texte.substr(i, 76);
    texte.swap(lignes);
  }
  x509.AjouterFils(x509.Document().CreerTexte(Utf8VersChaine(texte)));
}

std::vector<String> UrlsServiceMetadata(IParametresDelegationAuthentification* AParametres,
                                        ISourceUrlsService* ASource) {
  std::vector<String> urls;
  if (TRef<IDecorationParametresAvecUrlDeService> service = Supports<IDecorationParametresAvecUrlDeService>(AParametres))
    urls.push_back(service->GetUrlDeService());
  if (ASource)
    for (const String& url : ASource->UrlsService()) urls.push_back(url);
  return urls;
}

// ---------------------------------------------------------------------------

TInstanciateurParametresDelegationMetadata::TInstanciateurParametresDelegationMetadata(
    IGenreEspaceAdaptateur* AAdaptateurEspaces)
    : FAdaptateurEspaces(AAdaptateurEspaces) {}

TInstanciateurParametresDelegationMetadata::~TInstanciateurParametresDelegationMetadata() = default;

void TInstanciateurParametresDelegationMetadata::DefinirContexte(IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                                 IDossierSpecial* AChemins) {
  detail_metadata_delegation::ContexteInstanciateurs().Gestionnaire = AGestionnaireFichiers;
  detail_metadata_delegation::ContexteInstanciateurs().Chemins = AChemins;
}

TRef<IParametresDelegationAuthentification> TInstanciateurParametresDelegationMetadata::CreerParametres(
    const TGUID& AIdParametres, const String& ANom, const TGUID& AIdSourceIdentifiant) {
  TRef<ISourceUrlsService> source = SourceUrlsSupplementaires();
  const detail_metadata_delegation::TContexteInstanciateurs& contexte = detail_metadata_delegation::ContexteInstanciateurs();
  return Creer(AIdParametres, ANom, AIdSourceIdentifiant, FAdaptateurEspaces.Get(), contexte.Gestionnaire.Get(),
               contexte.Chemins.Get(), source.Get());
}

// ---------------------------------------------------------------------------

TCopieMetadataDelegation::TCopieMetadataDelegation(const char16_t* APrefixeFichier, std::function<TGUID()> AId,
                                                   std::function<void()> ARelire)
    : FPrefixeFichier(APrefixeFichier), FId(std::move(AId)), FRelire(std::move(ARelire)) {}

TCopieMetadataDelegation::~TCopieMetadataDelegation() {
  if (FAbonne) {
    static_cast<detail_metadata_delegation::TAbonneMetadataDelegation*>(FAbonne.Get())->Oublier();
    if (FGestionnaire) FGestionnaire->Desabonner(FAbonne.Get());
  }
}

void TCopieMetadataDelegation::Demarrer(IGestionnaireMiseAjourFichiers* AGestionnaire, IDossierSpecial* AChemins) {
  FGestionnaire = AGestionnaire;
  FChemins = AChemins;
  FAbonne = TRef<INotifMiseAJourFichier>(Nouveau<detail_metadata_delegation::TAbonneMetadataDelegation>(this));
  if (FGestionnaire) FGestionnaire->Abonner(FAbonne.Get());
  Enregistrer();
}

void TCopieMetadataDelegation::Enregistrer() {
  const TGUID id = FId();
  if (!FGestionnaire || !FChemins || id.EstVide()) return;
  FGestionnaire->AjouterFichier(id, FPrefixeFichier + id.EnChaine() + u".xml", FChemins->GetDossierTravail(), String(),
                                {}, false, true);
}

bool TCopieMetadataDelegation::ChangerUrl(const String& AAncienne, const String& ANouvelle) {
  if (ANouvelle == AAncienne) return false;
  // Told as the address's own check tells it: the same refusal, one text.
  if (!ANouvelle.empty() && !UrlMetadataAcceptee(ANouvelle))
    throw Exception(SameText(StringView(ANouvelle).substr(0, 8), u"https://")
                        ? Format(Res(RS_UrlSansServeur_S), {ANouvelle})
                        : String(Res(RS_UrlDoitEtreHttps)));
  if (!FGestionnaire) return true;
  if (ANouvelle.empty()) {
    FGestionnaire->ModifierPoolUrlTelechargement(FId(), {});
  } else {
    FStatut = TypeStatutContactServeur::scs_EnCours;
    FGestionnaire->ModifierPoolUrlTelechargement(FId(), {ANouvelle});
    FGestionnaire->ForcerTelechargement(FId());
  }
  return true;
}

void TCopieMetadataDelegation::Oublier() {
  FCheminMetadata.clear();
  FRelire();
}

void TCopieMetadataDelegation::Reprendre(const String& AUrl, bool AAssigner) {
  if (AAssigner) FCheminMetadata.clear();
  if (!AUrl.empty() && !UrlMetadataAcceptee(AUrl)) {
    // Settings written before https was required: nothing is fetched.
    FCheminMetadata.clear();
    FRelire();
    FStatut = TypeStatutContactServeur::scs_Erreur;
    return;
  }
  if (!AUrl.empty() && FGestionnaire) {
    if (AAssigner) {
      FGestionnaire->ModifierPoolUrlTelechargement(FId(), {AUrl});
      FGestionnaire->ForcerTelechargement(FId());
    } else {
      FGestionnaire->AjouterUrlTelechargement(FId(), AUrl);
    }
    FCheminMetadata = FGestionnaire->GetCheminFichier(FId());
    if (!AAssigner && !FCheminMetadata.empty()) FRelire();
  }
  if (AAssigner) FRelire();
}

void TCopieMetadataDelegation::Supprimer() {
  if (FGestionnaire) FGestionnaire->SupprimerFichier(FId());
  if (!FCheminMetadata.empty()) ::unlink(ChaineVersUtf8(FCheminMetadata).c_str());
}

void TCopieMetadataDelegation::SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) {
  if (AIdentifiant != FId() || !FGestionnaire) return;
  const String precedent = FCheminMetadata;
  FCheminMetadata = FGestionnaire->GetCheminFichier(AIdentifiant);
  // An unchanged copy whose reading failed is read again rather than
  // reported as read.
  if (precedent.empty() || AAMettreAJour || FStatut == TypeStatutContactServeur::scs_Erreur)
    FRelire();
  else
    FStatut = TypeStatutContactServeur::scs_Contacte;
}

} // namespace Quorlin
