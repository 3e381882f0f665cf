// The settings of a delegation to a WS-Federation provider (typically ADFS):
// the address of its federation metadata, the claim that carries each user
// attribute, the group values that give each profile, the direct-login and
// guest switches, and what the metadata tell (passive login address, claims
// offered, signing certificates, entity id).  The copy of the metadata is
// kept as for SAML; the check made before a login client is built is here
// too.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"  // IAlimentationMetadata
#include "login/delegation/MetadataDelegation.h"
#include "login/delegation/ParametresDelegationCas.h"  // TypeProfilUtilisateurCas

#include <array>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeAttributUtilisateurWsFed, auwfIdentifiantUnique, auwfNom, auwfPrenom, auwfDateNaissance,
               auwfCodePostal, auwfGroupe)

QL_RESSOURCE(ParametresDelegationWsFed, ClientWsFed_RS_PasDeMetadata, u"L'adresse de configuration est vide.")
QL_RESSOURCE(ParametresDelegationWsFed, ClientWsFed_RS_ServeurWsFedPasContacte,
             u"Le serveur Ws-Federation n'est pas disponible.")
QL_RESSOURCE(ParametresDelegationWsFed, ClientWsFed_RS_PasDeRevendicationIdentifiantUnique,
             u"Il n'est pas possible de récupérer l'identifiant unique.")

inline constexpr const char16_t* KNamespaceWsFederation = u"http://docs.oasis-open.org/wsfed/federation/200706";
inline constexpr const char16_t* KNamespaceWsFedAutorisation = u"http://docs.oasis-open.org/wsfed/authorization/200706";
inline constexpr const char16_t* KNamespaceWsAdressage = u"http://www.w3.org/2005/08/addressing";
inline constexpr const char16_t* KNamespaceSchemaInstance = u"http://www.w3.org/2001/XMLSchema-instance";

struct TypeParamAuthWsFed {
  String FEmpreinteSHA1Chiffrement;
  String FEntityId;
  bool RechercheParIdentite = false;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  bool AccesInviteSansWsFed = false;
  std::array<String, 6> NamespacesAttributs;
  TypeTableauClaims Claims;
  std::array<std::vector<String>, 8> FiltresGroupes;
  String URLMetadataServeur;
  String UrlLogin;

  void Initialiser() {}
  // The login address and the claims only with AAvecDonneesMetaDataServeur;
  // the thumbprint and the entity id never.
  void SerialiserDansXml(const TNoeudXml& ANoeud, bool AAvecDonneesMetaDataServeur) const;
  // AJournal is not used.  EConvertError for an "Attribut" whose "Type" is
  // not an integer; one outside the attributes is ignored.
  void DeserialiserDepuisXml(const TNoeudXml& ANoeud, ICustomJournal* AJournal);
  static String GetUrlFederationMetadata(const String& AUrlPublique);
  static String GetUrlLoginDirect(const String& AUrlPublique);

  String& NamespaceAttribut(TypeAttributUtilisateurWsFed AAttribut) {
    return NamespacesAttributs[static_cast<size_t>(AAttribut)];
  }
  const String& NamespaceAttribut(TypeAttributUtilisateurWsFed AAttribut) const {
    return NamespacesAttributs[static_cast<size_t>(AAttribut)];
  }
  std::vector<String>& Filtres(TypeProfilUtilisateurCas AProfil) { return FiltresGroupes[static_cast<size_t>(AProfil)]; }
};

// Carried as such by the administration console's calls.
QL_CHAMPS(TypeParamAuthWsFed, FEmpreinteSHA1Chiffrement, FEntityId, RechercheParIdentite, LoginDirect, DirectToutLeTemps,
          DirectPasDeReponse, AccesInviteSansWsFed, NamespacesAttributs, Claims, FiltresGroupes, URLMetadataServeur,
          UrlLogin)

// The parts of a relying party's RoleDescriptor: the passive requestor
// endpoint at AAdresse, and the claims asked for (one per non-empty URI,
// all optional; the element stays, empty, without any).
void AjouterPointPassifWsFed(const TNoeudXml& ARole, const String& AAdresse);
void AjouterClaimsDemandeesWsFed(const TNoeudXml& ARole, const std::array<String, 6>& AUris);

// The administration side's text form of a list of values, joined with ";"
// (ValeursSeparees splits it back).
String JoindreValeursWsFed(const std::vector<String>& AValeurs);

struct TResultatInterpretationWsFed {
  // Only UrlLogin and Claims are filled.
  TypeParamAuthWsFed ParamAuthWsFed;
  TypeStatutContactServeur ServeurWsFedContacte = TypeStatutContactServeur::scs_Inconnu;
  TTableauCertificats CertificatsSignature;
  String EntityId;
};

class TInterpreteurMetadataWsFed : public TClasseNonInstanciable {
public:
  // Never raises: a missing, oversized or unreadable file, an undecodable
  // certificate or a claim type without "Uri" give scs_Erreur and nothing
  // else.  The role's type must be written with the prefix "fed".
  static TResultatInterpretationWsFed Interpreter(const String& ANomFichier, const String& AUrlMetadata);
};

struct IParametresDelegationAuthentificationWsFed : IParametresDelegationAuthentification {
  QL_INTERFACE(IParametresDelegationAuthentificationWsFed, IParametresDelegationAuthentification,
               "{67A64576-E12E-4A8C-80A4-8CEE5082A9E3}")
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  // A new metadata address is fetched at once; an empty one forgets what was
  // read.  Raises for an address other than https.
  virtual void SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) = 0;
  virtual TTableauCertificats GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  // The claim of the unique identifier.
  virtual String GetAttributIdentifiantUnique() = 0;
  virtual void SetAttributIdentifiantUnique(const String& AClaim) = 0;
  virtual void Reserve() = 0;
};

class TParametresDelegationWsFed
    : public TImplemente<TParametresDelegationSur<IParametresDelegationAuthentificationWsFed>, IAlimentationMetadata,
                         IFournisseurIdentiteMetadata> {
  QL_CLASSE(TParametresDelegationWsFed, TParametresDelegationAuthentification)
public:
  // AGestionnaireFichiers, AChemins and ASourceUrls may be nil.
  TParametresDelegationWsFed(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant,
                             IGenreEspaceAdaptateur* AAdaptateurEspaces,
                             IGestionnaireMiseAjourFichiers* AGestionnaireFichiers, IDossierSpecial* AChemins,
                             ISourceUrlsService* ASourceUrls);

  void DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  bool GetAccesInvite() override { return FParamAuthWsFed.AccesInviteSansWsFed; }
  void SetAccesInvite(bool AValeur) override { FParamAuthWsFed.AccesInviteSansWsFed = AValeur; }
  void EcrireXML(TNoeudXml& ANoeud, bool AComplet) override;
  bool LireXML(const TNoeudXml& ANoeud, int32_t AVersion) override;
  bool EstVerifie() override { return FParamAuthWsFed.LoginDirect && FParamAuthWsFed.DirectToutLeTemps; }
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutres) override;
  bool EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) override;
  void AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) override;
  // Removal: the manager forgets the copy, which is deleted.
  void Finaliser() override { FCopie.Supprimer(); }

  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParamAuthWsFed; }
  void SetParamAuthWsFed(const TypeParamAuthWsFed& AParam) override;
  TTableauCertificats GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FCopie.FStatut; }
  String GetAttributIdentifiantUnique() override {
    return FParamAuthWsFed.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique);
  }
  void SetAttributIdentifiantUnique(const String& AClaim) override {
    FParamAuthWsFed.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = AClaim;
  }
  void Reserve() override {}

  void AlimenterMetadata(const TNoeudXml& ARacine, ICertificat* ACertificat) override;
  String GetEntityIdFournisseur() override { return FEntityIdFournisseur; }

  const String& CheminMetadata() const { return FCopie.FCheminMetadata; }

private:
  void RelireMetadata();

  TypeParamAuthWsFed FParamAuthWsFed;
  TTableauCertificats FCertificatsSignature;
  String FEntityIdFournisseur;
  TRef<ISourceUrlsService> FSourceUrls;
  TCopieMetadataDelegation FCopie;
};

// Creates WS-Federation settings for the factory; an empty name becomes
// "ADFS".
class TInstanciateurParametresDelegationWsFed : public TInstanciateurParametresDelegationMetadata {
  QL_CLASSE(TInstanciateurParametresDelegationWsFed, TInstanciateurParametresDelegationMetadata)
public:
  using TInstanciateurParametresDelegationMetadata::TInstanciateurParametresDelegationMetadata;

protected:
  TRef<IParametresDelegationAuthentification> Creer(const TGUID& AIdParametres, const String& ANom,
                                                    const TGUID& AIdSourceIdentifiant,
                                                    IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                                    IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                    IDossierSpecial* AChemins, ISourceUrlsService* ASourceUrls) override;
};

// The check made each time a WS-Federation login client is built: raises
// with the reason when the settings cannot log anybody in.
class TClientWsFed : public TClientAuthentification {
  QL_CLASSE(TClientWsFed, TClientAuthentification)
public:
  TClientWsFed(const TypeParamAuthWsFed& AParam, ICertificat* ACertificat, TypeStatutContactServeur AStatut,
               ICustomJournal* AJournal);

  ICertificat* Certificat() const { return FCertificat.Get(); }
  const TypeParamAuthWsFed& ParamAuthWsFed() const { return FParamAuthWsFed; }

private:
  TRef<ICertificat> FCertificat;
  TypeParamAuthWsFed FParamAuthWsFed;
};

// The WS-Federation settings declared for the peers that send them by
// class name.
void DeclarerParametresDelegationWsFed();

} // namespace Quorlin
