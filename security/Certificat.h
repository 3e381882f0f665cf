// X.509 certificates with their keys (ICertificat) and certificate stores
// (IMagasinCertificats).  A system store is a folder of certificate files
// (PEM or DER, with the private key in a PEM file of the same name and the
// extension ".key", mode 0600) below the settings folder, per scope:
// machine "/etc/quorlin/Certificats/<NAME>", user
// "$XDG_CONFIG_HOME/Quorlin/Certificats/<NAME>".  A PKCS#12 container is
// imported into a store in memory.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "security/OffuscationMemoire.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Quorlin {

class TCertificatNatif;
class TMagasinNatif;

QL_RESSOURCE(Certificat, RS_HorsPeriodeValidite,
             u"Le certificat ne peut pas être utilisé hors de sa période de validité.")
QL_RESSOURCE(Certificat, RS_ClePubliqueInaccessible, u"Impossible d'accéder à la clé publique du certificat.")
QL_RESSOURCE(Certificat, RS_ClePriveeInaccessible, u"Impossible d'accéder à la clé privée du certificat.")
QL_RESSOURCE(Certificat, RS_EvaluationEmpreinte_DS,
             u"Erreur d'évaluation de l'empreinte numérique d'un certificat : %1:s")
QL_RESSOURCE(Certificat, RS_EchecAjoutCertificat_DS,
             u"Échec de l'ajout d'un certificat dans un magasin de certificats : %1:s")
QL_RESSOURCE(Certificat, RS_EchecSuppressionCertificat_DS,
             u"Échec de la suppression d'un certificat d'un magasin de certificats : %1:s")
QL_RESSOURCE(Certificat, RS_ChargementCertificat_DS, u"Impossible de charger le certificat : %1:s")
QL_RESSOURCE(Certificat, RS_OuvertureMagasinNomme_SDS,
             u"Impossible d'ouvrir le magasin de certificats \"%0:s\" : %2:s")
QL_RESSOURCE(Certificat, RS_OuvertureMagasin_DS, u"Impossible d'ouvrir le magasin de certificats : %1:s")
QL_RESSOURCE(Certificat, RS_DroitsClePrivee_DS,
             u"Impossible de modifier les droits du conteneur de la clé privée du certificat importé : %1:s")
QL_RESSOURCE(Certificat, RS_NomCertificat_DSS, u"Impossible d'obtenir le nom du certificat : %1:s")
QL_RESSOURCE(Certificat, RS_FonctionnaliteNonImplementee, u"Fonctionnalité non implémentée")
QL_RESSOURCE(Certificat, RS_HachageAncienneApi_X,
             u"L'algorithme de hachage 0x%.8x n'est pas géré par l'ancienne API cryptographique.")

// A certificate needed to decrypt cannot be found.
QL_EXCEPTION(EExceptionCertificatInconnu, Exception)

// Where the private keys of an imported container are kept.
QL_ENUMERATION(TypeOptionStockageClesPriveesPfx, oscOrdinateur, oscUtilisateur, oscProcessus)

// Key usages, bit 0 first.
QL_ENUMERATION(TypeUsageCleCertificat, ucChiffrementSeul, ucSignatureCrlHorsLigne, ucSignatureCrl,
               ucSignatureCertificat, ucAccordCle, ucChiffrementDonnees, ucChiffrementCle, ucNonRepudiation,
               ucSignatureNumerique)
using TypeUsagesCleCertificat = TEnsemble<TypeUsageCleCertificat>;

QL_ENUMERATION(TypeUsageEtenduCertificat, ueAuthentificationClient, ueAuthentificationServeur,
               ueOuvertureSessionCarteAPuce)
using TypeUsagesEtendusCertificat = TEnsemble<TypeUsageEtenduCertificat>;

// Forms of a name as text: the values only, with attribute identifiers, with
// attribute short names ("CN=a, O=b").  The flag gives the components in
// the reverse of their encoded order.
constexpr uint32_t CERT_SIMPLE_NAME_STR = 1;
constexpr uint32_t CERT_OID_NAME_STR = 2;
constexpr uint32_t CERT_X500_NAME_STR = 3;
constexpr uint32_t CERT_NAME_STR_REVERSE_FLAG = 0x02000000;

// Certificate properties readable with Propriete.
constexpr uint32_t CERT_SHA1_HASH_PROP_ID = 3;
constexpr uint32_t CERT_MD5_HASH_PROP_ID = 4;
constexpr uint32_t CERT_FRIENDLY_NAME_PROP_ID = 11;
constexpr uint32_t CERT_SHA256_HASH_PROP_ID = 107;

// Times of certificates: milliseconds since 1601-01-01 UTC.
using TypeInstantCertificat = int64_t;
TypeInstantCertificat InstantCertificatActuel();

// A certificate context: the library's certificate object, counted.
using TypeContexteCertificat = TCertificatNatif*;

struct ICertificat : IInterface {
  QL_INTERFACE(ICertificat, IInterface, "{4B874E05-3674-4486-A202-ED29CC1A5BA1}")
  virtual String NomEmetteur(uint32_t ATypeChaine) = 0;
  virtual String NomSujet(uint32_t ATypeChaine) = 0;
  virtual TypeUsagesEtendusCertificat UsagesEtendus() = 0;
  virtual bool ClePriveeAccessible() = 0;
  virtual TypeUsagesCleCertificat UsagesCle() = 0;
  virtual TypeInstantCertificat DebutValidite() = 0;
  virtual TypeInstantCertificat FinValidite() = 0;
  // MD5, SHA-1 or SHA-256 of the DER encoding; "Fonctionnalité non
  // implémentée" for another algorithm.
  virtual TBytes Empreinte(TypeHandleAlgo AAlgoHachage) = 0;
  virtual String NomConvivial() = 0;
  virtual std::vector<String> NomsDnsAlternatifs() = 0;
  virtual TBytes IdentifiantCleSujet() = 0;
  virtual TBytes IdentifiantCleAutorite() = 0;
  virtual String UrlCertificatEmetteur() = 0;
  // With ADetacher the caller owns the context and this object forgets it.
  virtual TypeContexteCertificat Contexte(bool ADetacher) = 0;
  // Empty when absent.
  virtual TBytes Propriete(uint32_t AIdentifiant) = 0;
  // Applies the access rules of an SDDL text to the private key's file.
  virtual void DefinirDroitsClePrivee(const String& ASddl) = 0;
  // PKCS#1 v1.5 signature of the data's digest.
  virtual TBytes Signer(const TBytes& ADonnees, TypeHandleAlgo AAlgoHachage) = 0;
  // Signs a ds:Signature template (ASignature: a TNoeudXml*, its reference's
  // ID declared) with the private key, this certificate in its KeyInfo;
  // empty methods keep the template's.
  virtual void SignerXml(void* ASignature, const String& AMethodeSignature, const String& ACanonisation) = 0;
  // Raises when the signature does not verify.
  virtual void VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature, TypeHandleAlgo AAlgoHachage) = 0;
  // AInfoBourrage: nullptr or a TInfoBourrageOaep (security/Chiffreur.h);
  // ADrapeaux BCRYPT_PAD_PKCS1 or BCRYPT_PAD_OAEP.
  virtual TBytes ChiffrerClePublique(const void* ADonnees, int32_t ALongueur, const void* AInfoBourrage,
                                     uint32_t ADrapeaux, uint32_t ADrapeauxCapi) = 0;
  // False, with an empty result, when the data does not decrypt.
  virtual bool DechiffrerClePrivee(const void* ADonnees, int32_t ALongueur, const void* AInfoBourrage,
                                   uint32_t ADrapeaux, uint32_t ADrapeauxCapi, TBytes& AResultat) = 0;
  // ANumeroSerie least significant byte first.
  virtual bool EstEmisPar(const String& ANomEmetteur, const TBytes& ANumeroSerie) = 0;
  virtual TRef<ICertificat> Dupliquer() = 0;
  virtual bool EstValideA(TypeInstantCertificat AInstant) = 0;
  virtual bool VerifierValidite() = 0;
  virtual void VerifierClePrivee() = 0;
};

struct IMagasinCertificats : IInterface {
  QL_INTERFACE(IMagasinCertificats, IInterface, "{EFB255D9-8E5D-4655-94E5-687C46936CA1}")
  virtual TMagasinNatif* Handle() = 0;
  virtual std::vector<TRef<ICertificat>> Certificats() = 0;
  // Replaces a certificate with the same thumbprint; ASddl, when not empty,
  // applies to the added private key.
  virtual TRef<ICertificat> Ajouter(ICertificat* ACertificat, const String& ASddl) = 0;
  virtual void Supprimer(ICertificat* ACertificat) = 0;
  // 16 bytes: MD5, 20: SHA-1, 32: SHA-256; another length raises "La valeur
  // de hachage n'a pas la taille attendue".
  virtual TRef<ICertificat> CertificatParEmpreinte(const TBytes& AEmpreinte) = 0;
  // First certificate whose subject contains the text (ignoring case).
  virtual TRef<ICertificat> CertificatParSujet(const String& ASujet) = 0;
  virtual TRef<ICertificat> CertificatParEmetteurEtNumeroSerie(const String& AEmetteur, const TBytes& ANumeroSerie) = 0;
};

// Decides how keys are kept; oscProcessus once the start-up check of the
// certificate cipher failed.
TypeOptionStockageClesPriveesPfx OptionStockageClesPrivees();
void DefinirOptionStockageClesPrivees(TypeOptionStockageClesPriveesPfx AOption);

// Takes the context (its reference) or a new reference to it.
TRef<ICertificat> CreerCertificat(TypeContexteCertificat AContexte, bool ADupliquer);
// DER (or PEM) encoding of a certificate.
TRef<ICertificat> CertificatDepuisOctets(const TBytes& AOctets);
// Empty AMachine-scope folder: the default above.  For the installers and the
// tests.
void DefinirRacineMagasinsCertificats(bool AMachine, const String& ADossier);
String RacineMagasinsCertificats(bool AMachine);
// An existing store ("MY", "CA", "ROOT"…).
TRef<IMagasinCertificats> OuvrirMagasinCertificatsSysteme(const String& ANom, bool AMachine);
// Nil for an empty thumbprint or when a required usage is missing.
TRef<ICertificat> CertificatParEmpreinteDansMagasin(const String& ANomMagasin, const TBytes& AEmpreinte,
                                                    TypeUsagesCleCertificat AUsagesRequis, bool AMachine);
TRef<ICertificat> CertificatParEmetteurEtNumeroSerieDansMagasin(const String& ANomMagasin, const String& AEmetteur,
                                                               const TBytes& ANumeroSerie,
                                                               TypeUsagesCleCertificat AUsagesRequis, bool AMachine);
// A store in memory on the container's certificates and keys.
TRef<IMagasinCertificats> ImporterPfx(const TBytes& AConteneur, const TypeMotDePasseOffusque& AMotDePasse,
                                      TypeOptionStockageClesPriveesPfx AOption, bool AExportable);
TBytes NomX500VersOctets(const String& ANom, uint32_t ATypeChaine);

class THlpCertificat : public TClasseNonInstanciable {
public:
  // Nil without opening a store for an empty thumbprint; else the machine's
  // "MY" store.
  static TRef<ICertificat> CertificatParEmpreinte(const TBytes& AEmpreinte);
  static TBytes EmpreinteDeCertificat(ICertificat* ACertificat, TypeHandleAlgo AAlgoHachage);
};

// The program's embedded certificates: containers with their private key,
// named "C" + the thumbprint in capital hexadecimal, and public certificates
// by name (type "RCDATA").  One cache per thread.
class TCacheChargementCertificatsEnRessource {
public:
  TRef<ICertificat> ChargerCertificatPrive(const TBytes& AEmpreinte, TypeOptionStockageClesPriveesPfx AOption,
                                           bool ACleExportable);
  TRef<ICertificat> ChargerCertificatPublic(const String& ANomRessource);
  void Vider();

private:
  std::map<TBytes, TRef<ICertificat>> FCertificatsPrives;
  std::map<String, TRef<ICertificat>> FCertificatsPublics;
};

class TSingletonCacheChargementCertificatsEnRessource : public TClasseFinalisable {
public:
  static TRef<ICertificat> ChargerCertificatPrive(const TBytes& AEmpreinte, TypeOptionStockageClesPriveesPfx AOption,
                                                  bool ACleExportable);
  static TRef<ICertificat> ChargerCertificatPublic(const String& ANomRessource);
  static void ViderCache();
  static void Finaliser();
};

// The encryption certificate the program carries: a container and its
// password, the built-in ones unless the settings name others.
struct TypeCertificatChiffrementIntegre {
  TBytes Conteneur;  // PKCS#12
  TypeMotDePasseOffusque MotDePasse;
};
// Replaces the container used (an empty container restores the built-in one).
void DefinirCertificatChiffrementIntegre(const TypeCertificatChiffrementIntegre& ACertificat);
TypeCertificatChiffrementIntegre CertificatChiffrementIntegre();
// SHA-1 thumbprint of the encryption certificate in use, whose container is
// the resource "C" + its capital hexadecimal.
TBytes EmpreinteCertificatRessource();

} // namespace Quorlin
