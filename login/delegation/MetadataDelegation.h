// What the SAML and WS-Federation settings share about their identity
// provider's metadata: the local copy the file-update manager keeps for them
// (registration, download address, notifications, contact status), the safe
// loading of that copy, the signing certificates and claims read from it, and
// the key descriptor of our own certificate in the metadata we publish.
#pragma once

#include "login/delegation/ParametresDelegation.h"

#include <functional>
#include <vector>

namespace Quorlin {

struct IDossierSpecial;
struct IGestionnaireMiseAjourFichiers;
struct INotifMiseAJourFichier;

QL_RESSOURCE(MetadataDelegation, RS_MetadataTropGrandes_D, u"Métadonnées de plus de %d octets")
QL_RESSOURCE(MetadataDelegation, RS_ClaimIncomplete, u"Revendication sans nom ou sans description")

inline constexpr const char16_t* KNamespaceMetadataSaml = u"urn:oasis:names:tc:SAML:2.0:metadata";
inline constexpr const char16_t* KNamespaceSignatureXml = u"http://www.w3.org/2000/09/xmldsig#";
inline constexpr size_t KTailleMaxMetadata = 4 * 1024 * 1024;

// Our other addresses the provider may send users back to (the controller's
// public sites); nil when there are none.
struct ISourceUrlsService : IInterface {
  QL_INTERFACE(ISourceUrlsService, IInterface, "{C2B7E4A1-5F38-4D96-8A0E-3E61B9D7F254}")
  virtual std::vector<String> UrlsService() = 0;
};

// The provider as its metadata names it: whoever checks its answers needs
// its entity id beside its signing certificates.
struct IFournisseurIdentiteMetadata : IInterface {
  QL_INTERFACE(IFournisseurIdentiteMetadata, IInterface, "{6E1D9A35-B4C8-4F27-9D03-71A5E2C8B946}")
  // Empty until metadata were read.
  virtual String GetEntityIdFournisseur() = 0;
};

// Only https addresses are fetched: the metadata carry the keys answers are
// checked with.
bool UrlMetadataAcceptee(StringView AUrl);

// The metadata file as a document: at most KTailleMaxMetadata bytes, no
// DTD, nothing fetched.  Raises on any fault.
TDocumentXml ChargerMetadata(const String& ANomFichier);

// One certificate per X509Certificate of the descriptor's signing key
// descriptors (prefixes m and dsig declared in AContexte), in document order;
// raises on an undecodable one.
TTableauCertificats CertificatsSignatureMetadata(const TContexteXPath& AContexte, const TNoeudXml& ADescripteur);

// By description, in ordinal order; claims of equal descriptions keep theirs.
void TrierClaims(TypeTableauClaims& AClaims);

// Our certificate as the key providers encrypt for, under AParent; nothing
// without one.  AEnLignes: its Base64 in lines of 76 characters separated by
// CR LF.
void AjouterDescripteurCleChiffrement(const TNoeudXml& AParent, ICertificat* ACertificat, bool AEnLignes = false);

// The parameters' own service URL (its decoration), then those of ASource.
std::vector<String> UrlsServiceMetadata(IParametresDelegationAuthentification* AParametres,
                                        ISourceUrlsService* ASource);

// Base of the instantiators of settings that keep a copy of their
// provider's metadata: the manager and the paths are the controller's, given
// once at start-up and handed to every settings object made afterwards.
class TInstanciateurParametresDelegationMetadata
    : public TImplemente<TObjetInterfacable, IInstanciateurParametresDelegationAuthentification> {
  QL_CLASSE(TInstanciateurParametresDelegationMetadata, TObjetInterfacable)
public:
  explicit TInstanciateurParametresDelegationMetadata(IGenreEspaceAdaptateur* AAdaptateurEspaces);
  ~TInstanciateurParametresDelegationMetadata() override;
  // Nil arguments forget them (end of the application, tests).
  static void DefinirContexte(IGestionnaireMiseAjourFichiers* AGestionnaireFichiers, IDossierSpecial* AChemins);
  TRef<IParametresDelegationAuthentification> CreerParametres(const TGUID& AIdParametres, const String& ANom,
                                                              const TGUID& AIdSourceIdentifiant) override;
  // Our other addresses providers may send users back to; nil here.
  virtual TRef<ISourceUrlsService> SourceUrlsSupplementaires() { return nullptr; }

protected:
  virtual TRef<IParametresDelegationAuthentification> Creer(const TGUID& AIdParametres, const String& ANom,
                                                            const TGUID& AIdSourceIdentifiant,
                                                            IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                                            IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                            IDossierSpecial* AChemins, ISourceUrlsService* ASourceUrls) = 0;

private:
  TRef<IGenreEspaceAdaptateur> FAdaptateurEspaces;
};

// The local copy of one delegation's metadata, kept by the file-update
// manager under "<prefix><GUID>.xml" in the data folder.  Main thread only.
class TCopieMetadataDelegation {
public:
  // AId gives the settings' current identifier; ARelire reads the copy
  // again (FCheminMetadata, the address) and sets FStatut.
  TCopieMetadataDelegation(const char16_t* APrefixeFichier, std::function<TGUID()> AId,
                           std::function<void()> ARelire);
  // Unsubscribes; the file stays registered and on disk.
  ~TCopieMetadataDelegation();
  TCopieMetadataDelegation(const TCopieMetadataDelegation&) = delete;
  TCopieMetadataDelegation& operator=(const TCopieMetadataDelegation&) = delete;

  // Subscribes to the manager and registers the file (both may be nil).
  void Demarrer(IGestionnaireMiseAjourFichiers* AGestionnaire, IDossierSpecial* AChemins);
  // Registers the file, with no address yet, when there are a manager, the
  // paths and an identifier (the manager ignores one it knows).
  void Enregistrer();

  // Before a new address is stored: a download of it at once, or no address
  // left for an empty one.  False, doing nothing, for the current address.
  // Raises for a non-empty address other than https.
  bool ChangerUrl(const String& AAncienne, const String& ANouvelle);
  // No address: no copy, read at once (nothing known).
  void Oublier();
  // Settings read from the file (AAssigner false: the address added, the
  // copy read when there is one) or taken over from others (the address made
  // the only one and fetched at once, the copy read).  An address other than
  // https is not given to the manager and leaves the status in error.
  void Reprendre(const String& AUrl, bool AAssigner);
  // The manager forgets the file, which is deleted.
  void Supprimer();

  // The manager's answer for a file.
  void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour);

  TRef<IGestionnaireMiseAjourFichiers> FGestionnaire;
  TRef<IDossierSpecial> FChemins;
  TRef<INotifMiseAJourFichier> FAbonne;
  String FCheminMetadata;
  TypeStatutContactServeur FStatut = TypeStatutContactServeur::scs_Inconnu;

private:
  const char16_t* FPrefixeFichier;
  std::function<TGUID()> FId;
  std::function<void()> FRelire;
};

} // namespace Quorlin
