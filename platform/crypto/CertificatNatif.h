// X.509 certificates, their RSA keys and PKCS#12 containers over the
// cryptographic library.  A TCertificatNatif is what a certificate context is
// to the rest of the system: the certificate, the private key that goes with
// it when there is one, and its properties (friendly name, key file).  It is
// counted: each holder takes a reference and releases it.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct x509_store_st;

namespace Quorlin {

struct TCertificatNatifDonnees;

class TCertificatNatif {
public:
  // DER or PEM; nullptr, with the library's error queued, when the bytes are
  // not a certificate.
  static TCertificatNatif* DepuisOctets(const uint8_t* AOctets, size_t ATaille);
  // Another context on the same certificate and key, with one reference.
  TCertificatNatif* Dupliquer() const;

  void AjouterReference() { FReferences.fetch_add(1, std::memory_order_relaxed); }
  void Relacher();

  TBytes Der() const;
  std::string Pem() const;
  // "MD5", "SHA1", "SHA256"… of the DER encoding.
  TBytes Empreinte(const char* ANomAlgo) const;
  // AForme: 1 values only, 2 with attribute identifiers, 3 with short names;
  // AInverse: components in the reverse of their encoded order.
  String Nom(bool AEmetteur, uint32_t AForme, bool AInverse) const;
  // Magnitude, least significant byte first.
  TBytes NumeroSerie() const;
  // Seconds since 1970-01-01 UTC.
  int64_t DebutValidite() const;
  int64_t FinValidite() const;
  // First byte of the key usage bits; -1 without the extension.
  int32_t OctetUsageCle() const;
  // Identifiers of the extended key usages, in order.
  std::vector<std::string> UsagesEtendus() const;
  std::vector<String> NomsDns() const;
  TBytes IdentifiantCleSujet() const;
  TBytes IdentifiantCleAutorite() const;
  // First CA-issuers entry of the authority information access that is a URL.
  String UrlCertificatEmetteur() const;
  // True when AEncode (a DER name) is the issuer's name.
  bool EmetteurEgal(const TBytes& ANomDer) const;

  bool AClePrivee() const;
  // PKCS#8 PEM of the private key, empty without one.
  std::string ClePriveePem() const;
  // False, with the library's error queued, when the text holds no key or a
  // key that does not match the certificate.
  bool DefinirClePriveePem(const std::string& APem);

  // RSA with the public key: PKCS#1 v1.5, or OAEP hashing with AHashOaep.
  // Raise EExceptionChiffrement naming the library function.
  TBytes ChiffrerClePublique(const void* ADonnees, size_t ALongueur, bool AOaep, const char* AHashOaep) const;
  // False, with an empty result, on any failure.
  bool DechiffrerClePrivee(const void* ADonnees, size_t ALongueur, bool AOaep, const char* AHashOaep,
                           TBytes& AResultat) const;
  // PKCS#1 v1.5 over the digest AHash of the data.
  TBytes Signer(const void* ADonnees, size_t ALongueur, const char* AHash) const;
  // Raises EExceptionChiffrement "La vérification de la signature a échoué…".
  void VerifierSignature(const void* ADonnees, size_t ALongueur, const TBytes& ASignature, const char* AHash) const;

  String NomConvivial;
  String FichierCle;  // the key's file in a folder store; empty otherwise

private:
  friend bool LirePkcs12(const TBytes&, const std::string&, std::vector<TCertificatNatif*>&);
  explicit TCertificatNatif(TCertificatNatifDonnees* ADonnees) : FDonnees(ADonnees) {}
  ~TCertificatNatif();
  TCertificatNatifDonnees* FDonnees;
  std::atomic<int32_t> FReferences{1};
};

// The certificates of a PKCS#12 container, each with one reference; the one
// matching the container's key carries it.  False, with the library's error
// queued, on a wrong password or damaged data.
bool LirePkcs12(const TBytes& AConteneur, const std::string& AMotDePasse, std::vector<TCertificatNatif*>& ACertificats);

// DER encoding of a name written "CN=a, O=b" (short names or dotted
// identifiers; values may be quoted), in the given order or the reverse.
// Empty, with the library's error queued, when the text is not a name.
TBytes EncoderNomX500(StringView ATexte, bool AInverse);

// Root of the certificate folders of a scope: machine
// "$QUORLIN_CERTIFICATS_MACHINE" when it names an absolute folder, else
// "/etc/quorlin/Certificats" (the older "/etc/Quorlin/Certificats" while it
// alone exists); user "$XDG_CONFIG_HOME/Quorlin/Certificats";
// unless set (an empty folder restores the default).
String RacineMagasinsNatifs(bool AMachine);
void DefinirRacineMagasinsNatifs(bool AMachine, const String& ADossier);
// Adds the certificates of the machine's "ROOT" and "CA" folders to a trust
// store (files that are not certificates are passed over).
void AjouterConfianceMachine(x509_store_st* AMagasin);

// The oldest error of the thread's queue (emptied), as code and text.
void ErreurCryptoCourante(uint32_t& ACode, String& ATexte);

} // namespace Quorlin
