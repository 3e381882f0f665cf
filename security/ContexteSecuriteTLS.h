// TLS run on byte buffers: a context takes the bytes that came from the peer
// and gives the bytes to send to it, encrypts application data and hands back
// decrypted data, without any input or output of its own.  The same object
// serves a client on a socket, an endpoint carried inside another protocol and
// an in-memory handshake between two contexts.  The credentials and the side
// (client or server) are held by an identification shared by contexts.
//
// Clients always verify the server: its chain against the system's
// authorities and the machine's "ROOT" and "CA" certificate folders, and its
// name.  A client certificate, when the server asks for one, is looked for in
// the user's "MY" folder among those issued by an authority the server names.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"
#include "security/Certificat.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

struct ssl_st;

namespace Quorlin {

QL_RESSOURCE(ContexteSecuriteTLS, RS_EtatContexteTLS_D,
             u"L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité TLS n'est pas dans l'état attendu (%d).")
QL_RESSOURCE(ContexteSecuriteTLS, RS_ErreurTLS_XS, u"Impossible de sécuriser l'échange avec TLS : %1:s")
QL_RESSOURCE(ContexteSecuriteTLS, RS_SuiteChiffrementInaccessible,
             u"Les informations sur la suite de chiffrement ne sont pas accessibles.")
QL_RESSOURCE(ContexteSecuriteTLS, RS_ContexteTiers,
             u"Erreur de sécurité : tentative d'utilisation d'un contexte de sécurité créé pour un tiers.")
QL_RESSOURCE(ContexteSecuriteTLS, RS_ContexteInconnu_D, u"Contexte de sécurité TLS inconnu (%d).")
QL_RESSOURCE(ContexteSecuriteTLS, RS_CertificatTLSIntrouvable, u"Le certificat est introuvable.")
QL_RESSOURCE(ContexteSecuriteTLS, RS_CertificatPasServeur,
             u"Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant.")
QL_RESSOURCE(ContexteSecuriteTLS, RS_CertificatSansClePrivee,
             u"Le certificat ne convient pas car il n'y a pas de clé privée associée.")
QL_RESSOURCE(ContexteSecuriteTLS, RS_CertificatValiditeDuAu_SS, u"Le certificat n'est valide que du %0:s au %1:s.")
QL_RESSOURCE(ContexteSecuriteTLS, RS_CertificatNeConvientPas_XSS, u"Le certificat ne convient pas : %1:s")
QL_RESSOURCE(ContexteSecuriteTLS, RS_CertificatIntermediaireManquant,
             u"Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire est manquant. Veuillez retenter l'opération en exécutant l'application en tant que root.")
QL_RESSOURCE(ContexteSecuriteTLS, RS_EchangeNonSecurise,
             u"Les échanges de données ne peuvent pas être sécurisés avec ce certificat")
QL_RESSOURCE(ContexteSecuriteTLS, RS_UrlDoitEtreHttps, u"L'URL doit commencer par https://")
QL_RESSOURCE(ContexteSecuriteTLS, RS_UrlSansServeur_S,
             u"L'adresse « %s » n'est pas complète : le nom du serveur doit suivre https://.")

// Credentials and side of TLS contexts.
struct IInfoIdentificationTLS : IInterface {
  QL_INTERFACE(IInfoIdentificationTLS, IInterface, "{881813CB-1752-49AD-9869-CC61351C9A28}")
  // A new connection object on these credentials, on its side, with the
  // server name to check and announce on the client side.
  virtual ssl_st* NouvelleConnexion() = 0;
  virtual bool EstClient() = 0;
};

// States of a context.
inline constexpr uint8_t EtatTLSInitial = 0;
inline constexpr uint8_t EtatTLSNegociation = 1;
inline constexpr uint8_t EtatTLSEtabli = 2;
inline constexpr uint8_t EtatTLSFermeture = 3;
inline constexpr uint8_t EtatTLSFerme = 4;
inline constexpr uint8_t EtatTLSAbandonne = 5;

struct IContexteSecuriteTLS : IInterface {
  QL_INTERFACE(IContexteSecuriteTLS, IInterface, "{72A36F29-B556-4376-A3E3-9ABFB50C8C1F}")
  virtual uint8_t Etat() = 0;
  // From the initial or closed state; a client's hello is then waiting to be sent.
  virtual void Demarrer() = 0;
  // Starts an orderly shutdown of an established context (nothing before).
  virtual void Fermer() = 0;
  virtual void Abandonner() = 0;
  // Established only: one record per maximum message.
  virtual void EnvoyerDonnees(const TBytes& ADonnees) = 0;
  // The decrypted data received so far, forgotten once read.
  virtual TBytes LireDonneesRecues() = 0;
  // False when more bytes are needed to complete a record (they are kept).
  virtual bool RecevoirDonnees(const TBytes& ADonnees) = 0;
  // The bytes to send to the peer, forgotten once read.
  virtual TBytes LireDonneesAEnvoyer() = 0;
  // "TLS 1.3, TLS_AES_256_GCM_SHA384 (0x1302)"; AObsolete for TLS 1.0 and 1.1.
  virtual String DescriptionConnexion(bool& AObsolete) = 0;
};

// AAnciennesVersions also allows TLS 1.0 and 1.1.  ACertificat: a client
// certificate to present (none: one is looked for when the server asks).
TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSClient(const String& ANomServeur, bool AAnciennesVersions,
                                                              ICertificat* ACertificat);
// A client that also accepts the server whose own certificate has the SHA-256
// thumbprint given (pinned at a first contact), whatever its chain and names.
TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSClientEpingle(const String& ANomServeur,
                                                                     const TBytes& AEmpreinteSha256);
// The first contact with a server whose chain the client cannot check: its
// own certificate is accepted when AAccepter says so, shown its SHA-256
// thumbprint (which the caller then pins).  AAccepter runs on the thread of
// the handshake and may be asked again at each connection it makes.
TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSClientPremierContact(
    const String& ANomServeur, std::function<bool(const TBytes& AEmpreinteSha256)> AAccepter);
// AAeadSeulement: TLS 1.2 offers only the suites of SuitesTls12ServeurAead
// (for peers of ours, which all speak them).
TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSServeur(ICertificat* ACertificat, bool AAnciennesVersions,
                                                               bool AAeadSeulement = false);
TRef<IContexteSecuriteTLS> CreerContexteSecuriteTLS(IInfoIdentificationTLS* AInfoIdentification);

// Where one connection's handshake stands, for who made the connection: how
// it ended tells a server that closed before TLS (an address it refuses, a
// port of another kind) from a link that broke once up.  EtatTLSNegociation
// once the handshake has begun (the TCP connection is made), EtatTLSEtabli
// once it is over; it never goes back.  AEtat may outlive the connection.
void SuivrePoigneeTLS(ssl_st* AConnexion, std::shared_ptr<std::atomic<uint8_t>> AEtat);

struct TypeSourceEtContexte {
  TGUID IdProprietaire;
  TRef<IContexteSecuriteTLS> Contexte;
  int64_t DernierUsage = 0;  // ticks of the keeper's clock
  static TypeSourceEtContexte Create(const TGUID& AIdProprietaire, IContexteSecuriteTLS* AContexte) {
    return {AIdProprietaire, TRef<IContexteSecuriteTLS>(AContexte)};
  }
};

// Contexts on one identification, each known by a usage identifier drawn at
// random and usable only by the owner that created it.
class TGestionnaireContextesSecuriteTLS {
public:
  // AMaxParProprietaire (0: no bound): a new context beyond it frees the
  // owner's least recently used one.  ADelaiInactiviteMs (0: none): a
  // context unused that long is freed.  AHorloge: the ticks of that delay.
  explicit TGestionnaireContextesSecuriteTLS(IInfoIdentificationTLS* AInfoIdentification,
                                             size_t AMaxParProprietaire = 0, int64_t ADelaiInactiviteMs = 0,
                                             int64_t (*AHorloge)() = nullptr);
  // AIdUsage 0 with ACreerSiNecessaire: a new started context, its identifier
  // returned in AIdUsage.
  TRef<IContexteSecuriteTLS> GetContexte(const TGUID& AIdProprietaire, uint32_t& AIdUsage, bool ACreerSiNecessaire);
  void LibererContexte(uint32_t AIdUsage);
  void LibererContextes(const TGUID& AIdProprietaire);
  size_t NombreContextes() const { return FContextes.size(); }

private:
  void LibererInactifs(int64_t AMaintenant);

  TRef<IInfoIdentificationTLS> FInfoIdentificationTLS;
  size_t FMaxParProprietaire;
  int64_t FDelaiInactiviteMs;
  int64_t (*FHorloge)();
  std::map<uint32_t, TypeSourceEtContexte> FContextes;
};

// Raises unless the certificate can serve a TLS server on this machine.  Run
// as root, intermediates missing from the machine's folders are added to its
// "CA" folder (never a self-signed root).
void VerifierCertificatServeurTLS(ICertificat* ACertificat);
// A complete exchange in memory with that certificate on the server side.
void TesterEchangeTLS(const String& ANomServeur, ICertificat* ACertificat);
void TesterCertificatServeurPourUrl(const String& AUrl, ICertificat* ACertificat);

} // namespace Quorlin
