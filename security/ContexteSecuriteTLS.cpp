#include "security/ContexteSecuriteTLS.h"

#include "foundation/Temps.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/crypto/SuitesTLS.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/ErreursOpenSsl.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Format.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <memory>
#include <new>

namespace Quorlin {

namespace detail_contexte_tls {

// The oldest error of the thread's queue as the TLS error, in French; with
// the connection, a refused certificate says why it was refused.
[[noreturn]] void LeverErreurTLS(unsigned long ACodeSecours = 0, const SSL* AConnexion = nullptr) {
  unsigned long code = ERR_get_error();
  if (code == 0) code = ACodeSecours;
  ERR_clear_error();
  const long verification = AConnexion ? SSL_get_verify_result(AConnexion) : X509_V_OK;
  const String texte = code != 0 ? TexteErreurOpenSsl(code, verification, u"TLS") : String(u"?");
  throw Exception(Res(RS_ErreurTLS_XS), {static_cast<uint32_t>(code), texte});
}

[[noreturn]] void LeverEtat(uint8_t AEtat) { throw Exception(Res(RS_EtatContexteTLS_D), {int32_t(AEtat)}); }

using TX509 = std::unique_ptr<X509, decltype(&X509_free)>;
using TCle = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

TX509 X509DeCertificat(ICertificat* ACertificat) {
  const TBytes der = ACertificat->Contexte(false)->Der();
  const unsigned char* p = der.data();
  return TX509(d2i_X509(nullptr, &p, static_cast<long>(der.size())), &X509_free);
}

TCle CleDeCertificat(ICertificat* ACertificat) {
  std::string pem = ACertificat->Contexte(false)->ClePriveePem();
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  TCle cle(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  std::fill(pem.begin(), pem.end(), '\0');
  return cle;
}

// The system's authorities and the machine's folders.
void AjouterConfiance(SSL_CTX* AContexte) {
  SSL_CTX_set_default_verify_paths(AContexte);
  AjouterConfianceMachine(SSL_CTX_get_cert_store(AContexte));
}

void FixerVersions(SSL_CTX* AContexte, bool AAnciennesVersions) {
  SSL_CTX_set_max_proto_version(AContexte, TLS1_3_VERSION);
  if (AAnciennesVersions) {
    // The library's default security level refuses them outright.
    SSL_CTX_set_min_proto_version(AContexte, TLS1_VERSION);
    SSL_CTX_set_cipher_list(AContexte, "DEFAULT:@SECLEVEL=0");
  } else {
    SSL_CTX_set_min_proto_version(AContexte, TLS1_2_VERSION);
  }
}

void UtiliserCertificat(SSL_CTX* AContexte, ICertificat* ACertificat) {
  TX509 x509 = X509DeCertificat(ACertificat);
  TCle cle = CleDeCertificat(ACertificat);
  if (!x509 || !cle || SSL_CTX_use_certificate(AContexte, x509.get()) != 1 ||
      SSL_CTX_use_PrivateKey(AContexte, cle.get()) != 1 || SSL_CTX_check_private_key(AContexte) != 1)
    LeverErreurTLS();
}

// A client certificate of the user's "MY" folder for client authentication,
// with its key, issued by one of the authorities the server accepts.
int ChoisirCertificatClient(SSL* ASsl, X509** AX509, EVP_PKEY** ACle) {
  const STACK_OF(X509_NAME)* autorites = SSL_get_client_CA_list(ASsl);
  if (!autorites || sk_X509_NAME_num(autorites) == 0) return 0;
  try {
    for (const TRef<ICertificat>& c : OuvrirMagasinCertificatsSysteme(u"MY", false)->Certificats()) {
      if (!c->UsagesEtendus().Contient(TypeUsageEtenduCertificat::ueAuthentificationClient) ||
          !c->ClePriveeAccessible() || !c->EstValideA(InstantCertificatActuel()))
        continue;
      TX509 x509 = X509DeCertificat(c.Get());
      if (!x509) continue;
      for (int i = 0; i < sk_X509_NAME_num(autorites); ++i) {
        if (X509_NAME_cmp(X509_get_issuer_name(x509.get()), sk_X509_NAME_value(autorites, i)) != 0) continue;
        TCle cle = CleDeCertificat(c.Get());
        if (!cle) break;
        *AX509 = x509.release();
        *ACle = cle.release();
        return 1;
      }
    }
  } catch (const Exception&) {
    // A store that cannot be read offers nothing: the server decides.
  }
  ERR_clear_error();
  return 0;
}

// What a client accepts beyond a chain the usual checks pass: the server's
// own certificate of the thumbprint pinned, or, at a first contact, the one
// the decision accepts when it is shown its thumbprint.
struct TypeEpinglageTLS {
  TBytes Empreinte;
  std::function<bool(const TBytes&)> PremierContact;
};

// The place of a context's pinning among its extra data.
int IndexEmpreinteEpinglee() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// A chain the usual checks refuse still passes when the server's own
// certificate is the one pinned (its SHA-256 thumbprint), or the one the
// first contact's decision accepts.  Only the server's own certificate is
// judged: the checks of the certificates above it are left to its answer.
int VerifierAvecEmpreinteEpinglee(int AValide, X509_STORE_CTX* AContexte) {
  if (AValide) return 1;
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(AContexte, SSL_get_ex_data_X509_STORE_CTX_idx()));
  const auto* epinglage = ssl ? static_cast<const TypeEpinglageTLS*>(
                                    SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), IndexEmpreinteEpinglee()))
                              : nullptr;
  X509* serveur = X509_STORE_CTX_get0_cert(AContexte);
  unsigned char empreinte[EVP_MAX_MD_SIZE];
  unsigned int longueur = 0;
  if (!epinglage || !serveur || X509_digest(serveur, EVP_sha256(), empreinte, &longueur) != 1 || longueur != 32)
    return 0;
  if (epinglage->Empreinte.size() == 32) return CRYPTO_memcmp(empreinte, epinglage->Empreinte.data(), 32) == 0 ? 1 : 0;
  if (!epinglage->PremierContact) return 0;
  try {
    return epinglage->PremierContact(TBytes(empreinte, empreinte + 32)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

class TInfoIdentificationTLS : public TImplemente<TObjetInterfacable, IInfoIdentificationTLS> {
  QL_CLASSE(TInfoIdentificationTLS, TObjetInterfacable)
public:
  TInfoIdentificationTLS(bool AClient, const String& ANomServeur, ICertificat* ACertificat, bool AAnciennesVersions,
                         TypeEpinglageTLS AEpinglage = {})
      : FClient(AClient), FNomServeur(ChaineVersUtf8(ANomServeur)), FEpinglage(std::move(AEpinglage)) {
    FContexte = SSL_CTX_new(AClient ? TLS_client_method() : TLS_server_method());
    if (!FContexte) LeverErreurTLS();
    try {
      Configurer(AClient, ACertificat, AAnciennesVersions);
    } catch (...) {
      // No destructor runs for a constructor that raised (a certificate
      // without its key, say).
      SSL_CTX_free(FContexte);
      throw;
    }
  }
  ~TInfoIdentificationTLS() override { SSL_CTX_free(FContexte); }

private:
  void Configurer(bool AClient, ICertificat* ACertificat, bool AAnciennesVersions) {
    FixerVersions(FContexte, AAnciennesVersions);
    SSL_CTX_set_mode(FContexte, SSL_MODE_AUTO_RETRY);
    if (AClient) {
      AjouterConfiance(FContexte);
      if (FEpinglage.Empreinte.empty() && !FEpinglage.PremierContact) {
        SSL_CTX_set_verify(FContexte, SSL_VERIFY_PEER, nullptr);
      } else {
        SSL_CTX_set_ex_data(FContexte, IndexEmpreinteEpinglee(), &FEpinglage);
        SSL_CTX_set_verify(FContexte, SSL_VERIFY_PEER, &VerifierAvecEmpreinteEpinglee);
      }
      if (ACertificat) UtiliserCertificat(FContexte, ACertificat);
      else SSL_CTX_set_client_cert_cb(FContexte, &ChoisirCertificatClient);
    } else {
      if (!ACertificat) throw Exception(Res(RS_CertificatTLSIntrouvable));
      UtiliserCertificat(FContexte, ACertificat);
    }
  }

public:
  ssl_st* NouvelleConnexion() override {
    SSL* s = SSL_new(FContexte);
    if (!s) LeverErreurTLS();
    if (FClient) {
      SSL_set_connect_state(s);
      if (!FNomServeur.empty()) {
        // An address is checked as such and never announced as a name.
        if (ASN1_OCTET_STRING* ip = a2i_IPADDRESS(FNomServeur.c_str())) {
          ASN1_OCTET_STRING_free(ip);
          X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(s), FNomServeur.c_str());
        } else {
          SSL_set_tlsext_host_name(s, FNomServeur.c_str());
          SSL_set1_host(s, FNomServeur.c_str());
        }
        ERR_clear_error();
      }
    } else {
      SSL_set_accept_state(s);
    }
    return s;
  }
  bool EstClient() override { return FClient; }
  // TLS 1.2 narrowed to the AEAD suites.
  void OffrirAeadSeulement() {
    if (SSL_CTX_set_cipher_list(FContexte, SuitesTls12ServeurAead) != 1) LeverErreurTLS();
  }

private:
  bool FClient;
  std::string FNomServeur;
  TypeEpinglageTLS FEpinglage;  // read by the context's verification
  SSL_CTX* FContexte = nullptr;
};

// Room for ASupplement more bytes, growing as a vector does when it fills
// up, so that many small additions stay linear.
void Prevoir(TBytes& AOctets, size_t ASupplement) {
  const size_t besoin = AOctets.size() + ASupplement;
  if (besoin > AOctets.capacity()) AOctets.reserve(std::max(besoin, 2 * AOctets.capacity()));
}

// The connection's output written straight into the bytes the context hands
// out (its data, a TBytes), which the caller then takes whole: no buffer of
// the library's in between to copy out and clear.
int EcrireSortieTLS(BIO* ABio, const char* AOctets, int ATaille) {
  auto* sortie = static_cast<TBytes*>(BIO_get_data(ABio));
  if (!sortie || ATaille < 0) return -1;
  const auto* debut = reinterpret_cast<const uint8_t*>(AOctets);
  try {
    sortie->insert(sortie->end(), debut, debut + ATaille);
  } catch (const std::bad_alloc&) {
    return -1;  // the library reports the failed write; nothing leaves through it
  }
  return ATaille;
}

long CommanderSortieTLS(BIO* ABio, int ACommande, long ANombre, void*) {
  switch (ACommande) {
  case BIO_CTRL_FLUSH: return 1;
  case BIO_CTRL_GET_CLOSE: return BIO_get_shutdown(ABio);
  case BIO_CTRL_SET_CLOSE: BIO_set_shutdown(ABio, static_cast<int>(ANombre)); return 1;
  default: return 0;  // nothing pending to read, no kernel TLS
  }
}

int CreerSortieTLS(BIO* ABio) {
  BIO_set_init(ABio, 1);
  return 1;
}

const BIO_METHOD* MethodeSortieTLS() {
  static BIO_METHOD* methode = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "quorlin-tls-sortie");
    BIO_meth_set_write(m, &EcrireSortieTLS);
    BIO_meth_set_ctrl(m, &CommanderSortieTLS);
    BIO_meth_set_create(m, &CreerSortieTLS);
    return m;
  }();
  return methode;
}

class TContexteSecuriteTLS : public TImplemente<TObjetInterfacable, IContexteSecuriteTLS> {
  QL_CLASSE(TContexteSecuriteTLS, TObjetInterfacable)
public:
  explicit TContexteSecuriteTLS(IInfoIdentificationTLS* AInfo) : FInfo(AInfo) {}
  ~TContexteSecuriteTLS() override { Liberer(); }

  uint8_t Etat() override { return FEtat; }

  void Demarrer() override {
    if (FEtat != EtatTLSInitial && FEtat != EtatTLSFerme) LeverEtat(FEtat);
    ProtegerContre([&] {
      Liberer();
      FEtat = EtatTLSNegociation;
      FSsl = FInfo->NouvelleConnexion();
      FEntree = BIO_new(BIO_s_mem());
      FSortie = BIO_new(MethodeSortieTLS());
      if (!FEntree || !FSortie) LeverErreurTLS();
      BIO_set_data(FSortie, &FEnAttente);
      BIO_set_mem_eof_return(FEntree, -1);  // an empty input means "more to come"
      SSL_set_bio(FSsl, FEntree, FSortie);
      if (FInfo->EstClient()) Negocier();
    });
  }

  void Fermer() override {
    if (FEtat == EtatTLSNegociation) {
      Abandonner();
      LeverEtat(EtatTLSNegociation);
    }
    if (FEtat != EtatTLSEtabli) return;
    ProtegerContre([&] {
      FEtat = EtatTLSFermeture;
      const int r = SSL_shutdown(FSsl);
      if (r < 0) LeverErreurTLS();
      if (r == 1) Clore();
    });
  }

  void Abandonner() override {
    FEtat = EtatTLSAbandonne;
    Liberer();
    FEnAttente.clear();
    FDechiffre.clear();
  }

  void EnvoyerDonnees(const TBytes& ADonnees) override {
    if (FEtat != EtatTLSEtabli) LeverEtat(FEtat);
    ProtegerContre([&] {
      // Room for the records at once: each adds a header, a tag and at most
      // a block of padding.
      const size_t nbEnregistrements = (ADonnees.size() + SSL3_RT_MAX_PLAIN_LENGTH - 1) / SSL3_RT_MAX_PLAIN_LENGTH;
      Prevoir(FEnAttente, ADonnees.size() + nbEnregistrements * cSurcoutEnregistrement);
      // One record per maximum message.
      for (size_t debut = 0; debut < ADonnees.size(); debut += SSL3_RT_MAX_PLAIN_LENGTH) {
        const int n = static_cast<int>(std::min<size_t>(SSL3_RT_MAX_PLAIN_LENGTH, ADonnees.size() - debut));
        if (SSL_write(FSsl, ADonnees.data() + debut, n) != n) LeverErreurTLS();
      }
    });
  }

  TBytes LireDonneesRecues() override { return std::exchange(FDechiffre, TBytes()); }

  bool RecevoirDonnees(const TBytes& ADonnees) override {
    if (FEtat != EtatTLSNegociation && FEtat != EtatTLSEtabli && FEtat != EtatTLSFermeture) LeverEtat(FEtat);
    bool complet = true;
    ProtegerContre([&] {
      // Decrypted, the bytes take no more room than they do now.
      Prevoir(FDechiffre, ADonnees.size() + BIO_ctrl_pending(FEntree));
      // With nothing kept from before, the library reads the caller's bytes
      // where they are; what it leaves is kept for the next call.
      if (!ADonnees.empty() && BIO_ctrl_pending(FEntree) == 0) {
        FDirect = BIO_new_mem_buf(ADonnees.data(), static_cast<int>(ADonnees.size()));
        if (!FDirect) LeverErreurTLS();
        BIO_set_mem_eof_return(FDirect, -1);
        BIO_up_ref(FEntree);  // kept by this object while the connection reads FDirect
        SSL_set0_rbio(FSsl, FDirect);
      } else if (!ADonnees.empty() && BIO_write(FEntree, ADonnees.data(), static_cast<int>(ADonnees.size())) <= 0) {
        LeverErreurTLS();
      }
      if (FEtat == EtatTLSNegociation) Negocier();
      if (FEtat == EtatTLSEtabli || FEtat == EtatTLSFermeture) Dechiffrer();
      RetablirEntree();
      // Bytes left over, here or in the library's buffer, are the start of a
      // record not yet complete.
      complet = FSsl == nullptr || (BIO_ctrl_pending(FEntree) == 0 && SSL_has_pending(FSsl) == 0);
    });
    return complet;
  }

  // The connection writes into FEnAttente itself.
  TBytes LireDonneesAEnvoyer() override { return std::exchange(FEnAttente, TBytes()); }

  String DescriptionConnexion(bool& AObsolete) override {
    AObsolete = true;
    if (!FSsl) LeverEtat(FEtat);
    String r;
    switch (SSL_version(FSsl)) {
      case TLS1_VERSION: r = u"TLS 1.0"; break;
      case TLS1_1_VERSION: r = u"TLS 1.1"; break;
      case TLS1_2_VERSION: r = u"TLS 1.2", AObsolete = false; break;
      case TLS1_3_VERSION: r = u"TLS 1.3", AObsolete = false; break;
      default: r = u"0x" + IntToHex(static_cast<uint32_t>(SSL_version(FSsl)), 8);
    }
    r += u", ";
    const SSL_CIPHER* suite = SSL_get_current_cipher(FSsl);
    const char* nom = suite ? SSL_CIPHER_standard_name(suite) : nullptr;
    if (!nom && suite) nom = SSL_CIPHER_get_name(suite);
    if (!nom) return r + Res(RS_SuiteChiffrementInaccessible);
    return r + Utf8VersChaine(nom) + u" (0x" + IntToHex(SSL_CIPHER_get_protocol_id(suite), 4) + u")";
  }

private:
  // A failing step leaves the context aborted before the error goes on.
  template <class F> void ProtegerContre(F&& AAction) {
    try {
      AAction();
    } catch (...) {
      // What the alert says still goes to the peer.
      TBytes alerte = LireDonneesAEnvoyer();
      Abandonner();
      FEnAttente = std::move(alerte);
      throw;
    }
  }

  void Negocier() {
    const int r = SSL_do_handshake(FSsl);
    if (r == 1) {
      FEtat = EtatTLSEtabli;
      return;
    }
    const int e = SSL_get_error(FSsl, r);
    if (e != SSL_ERROR_WANT_READ) LeverErreurTLS(static_cast<unsigned long>(e), FSsl);
  }

  void Dechiffrer() {
    uint8_t tampon[16384];
    for (;;) {
      const int n = SSL_read(FSsl, tampon, sizeof tampon);
      if (n > 0) {
        FDechiffre.insert(FDechiffre.end(), tampon, tampon + n);
        continue;
      }
      const int e = SSL_get_error(FSsl, n);
      if (e == SSL_ERROR_WANT_READ) return;
      if (e == SSL_ERROR_ZERO_RETURN) {
        // The peer closed: answer its close, then the context is over.
        if (FEtat == EtatTLSEtabli) SSL_shutdown(FSsl);
        Clore();
        return;
      }
      LeverErreurTLS(static_cast<unsigned long>(e));
    }
  }

  // Orderly end: what is still to send is kept, the connection freed.
  void Clore() {
    TBytes reste = LireDonneesAEnvoyer();
    Liberer();
    FEnAttente = std::move(reste);
    FEtat = EtatTLSFerme;
  }

  // Back to the context's own input buffer, with what the library left.
  void RetablirEntree() {
    if (!FDirect || !FSsl) return;
    char* reste = nullptr;
    const long n = BIO_get_mem_data(FDirect, &reste);
    if (n > 0 && BIO_write(FEntree, reste, static_cast<int>(n)) <= 0) LeverErreurTLS();
    SSL_set0_rbio(FSsl, FEntree);  // frees FDirect
    FDirect = nullptr;
  }

  void Liberer() {
    if (FSsl) SSL_free(FSsl);  // frees both memory buffers (FDirect in place of the input)
    if (FSsl && FDirect) BIO_free(FEntree);
    FDirect = nullptr;
    FSsl = nullptr;
    FEntree = FSortie = nullptr;
    ERR_clear_error();
  }

  TRef<IInfoIdentificationTLS> FInfo;
  uint8_t FEtat = EtatTLSInitial;
  SSL* FSsl = nullptr;
  BIO* FEntree = nullptr;  // bytes from the peer
  BIO* FDirect = nullptr;  // the caller's bytes, read in place during RecevoirDonnees
  BIO* FSortie = nullptr;  // bytes for the peer, written into FEnAttente
  TBytes FEnAttente;       // to send, kept across the end of the connection
  // What a record adds to its content, at most: header, type, tag, padding.
  static constexpr size_t cSurcoutEnregistrement = SSL3_RT_HEADER_LENGTH + 1 + 16 + 64;
  TBytes FDechiffre;
};

// Local date-time in the usual text form.
String TexteDateLocale(TypeInstantCertificat AInstant) {
  TSystemTime t;
  UtcMsVersSystemTime(t, DateTimeVersUtcMs(UtcMsVersDateTime(AInstant, false), true));
  return Format(u"%2.2d/%2.2d/%4.4d %2.2d:%2.2d:%2.2d", {t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond});
}

bool DansMagasinMachine(const String& ANom, const TBytes& AEmpreinte) {
  return bool(OuvrirMagasinCertificatsSysteme(ANom, true)->CertificatParEmpreinte(AEmpreinte));
}

// In the system's own authorities (the bundle of the distribution).
bool DansAutoritesSysteme(X509* ACertificat) {
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> magasin(X509_STORE_new(), &X509_STORE_free);
  X509_STORE_set_default_paths(magasin.get());
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
  X509_STORE_CTX_init(ctx.get(), magasin.get(), nullptr, nullptr);
  std::unique_ptr<X509_OBJECT, decltype(&X509_OBJECT_free)> objet(
      X509_STORE_CTX_get_obj_by_subject(ctx.get(), X509_LU_X509, X509_get_subject_name(ACertificat)),
      &X509_OBJECT_free);
  const bool trouve = objet && X509_cmp(X509_OBJECT_get0_X509(objet.get()), ACertificat) == 0;
  ERR_clear_error();
  return trouve;
}

void AjouterCertificatsDossier(STACK_OF(X509)* APile, const String& ANom, bool AMachine) {
  for (const TRef<ICertificat>& c : OuvrirMagasinCertificatsSysteme(ANom, AMachine)->Certificats())
    if (TX509 x = X509DeCertificat(c.Get())) sk_X509_push(APile, x.release());
}

void ExecuterEchange(IContexteSecuriteTLS* AClient, IContexteSecuriteTLS* AServeur) {
  for (int tour = 0; tour < 100; ++tour) {
    const TBytes versServeur = AClient->LireDonneesAEnvoyer();
    if (!versServeur.empty() && AServeur->Etat() != EtatTLSFerme) AServeur->RecevoirDonnees(versServeur);
    const TBytes versClient = AServeur->LireDonneesAEnvoyer();
    if (!versClient.empty() && AClient->Etat() != EtatTLSFerme) AClient->RecevoirDonnees(versClient);
    if (versServeur.empty() && versClient.empty()) return;
  }
}

void VerifierTexteRecu(IContexteSecuriteTLS* AContexte, const std::string& ATexte) {
  const TBytes recu = AContexte->LireDonneesRecues();
  if (std::string(recu.begin(), recu.end()) != ATexte) throw Exception(Res(RS_EchangeNonSecurise));
}

} // namespace detail_contexte_tls

using namespace detail_contexte_tls;

TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSClient(const String& ANomServeur, bool AAnciennesVersions,
                                                              ICertificat* ACertificat) {
  return TRef<IInfoIdentificationTLS>(
      Nouveau<TInfoIdentificationTLS>(true, ANomServeur, ACertificat, AAnciennesVersions));
}

TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSClientEpingle(const String& ANomServeur,
                                                                     const TBytes& AEmpreinteSha256) {
  return TRef<IInfoIdentificationTLS>(
      Nouveau<TInfoIdentificationTLS>(true, ANomServeur, nullptr, false, TypeEpinglageTLS{AEmpreinteSha256, {}}));
}

TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSClientPremierContact(
    const String& ANomServeur, std::function<bool(const TBytes& AEmpreinteSha256)> AAccepter) {
  return TRef<IInfoIdentificationTLS>(
      Nouveau<TInfoIdentificationTLS>(true, ANomServeur, nullptr, false, TypeEpinglageTLS{{}, std::move(AAccepter)}));
}

TRef<IInfoIdentificationTLS> CreerInfoIdentificationTLSServeur(ICertificat* ACertificat, bool AAnciennesVersions,
                                                               bool AAeadSeulement) {
  TRef<TInfoIdentificationTLS> info(Nouveau<TInfoIdentificationTLS>(false, String(), ACertificat, AAnciennesVersions));
  if (AAeadSeulement && !AAnciennesVersions) info->OffrirAeadSeulement();
  return TRef<IInfoIdentificationTLS>(info.Get());
}

namespace DetailSuiviPoigneeTLS {
using TEtatPartage = std::shared_ptr<std::atomic<uint8_t>>;

// The connection's own copy of the shared state, freed with it.
void LibererEtat(void*, void* AEtat, CRYPTO_EX_DATA*, int, long, void*) { delete static_cast<TEtatPartage*>(AEtat); }

int IndexEtat() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &LibererEtat);
  return index;
}

void SurEtape(const SSL* AConnexion, int AOu, int) {
  auto* etat = static_cast<TEtatPartage*>(SSL_get_ex_data(AConnexion, IndexEtat()));
  if (!etat || !*etat) return;
  if (AOu & SSL_CB_HANDSHAKE_DONE) {
    (*etat)->store(EtatTLSEtabli);
  } else if (AOu & SSL_CB_HANDSHAKE_START) {
    // TLS 1.3 brings messages after the handshake under the same signal.
    uint8_t initial = EtatTLSInitial;
    (*etat)->compare_exchange_strong(initial, EtatTLSNegociation);
  }
}
} // namespace DetailSuiviPoigneeTLS

void SuivrePoigneeTLS(ssl_st* AConnexion, std::shared_ptr<std::atomic<uint8_t>> AEtat) {
  using namespace DetailSuiviPoigneeTLS;
  if (!AConnexion || !AEtat || IndexEtat() < 0) return;
  auto* copie = new TEtatPartage(std::move(AEtat));
  if (!SSL_set_ex_data(AConnexion, IndexEtat(), copie)) {
    delete copie;
    return;
  }
  SSL_set_info_callback(AConnexion, &SurEtape);
}

TRef<IContexteSecuriteTLS> CreerContexteSecuriteTLS(IInfoIdentificationTLS* AInfoIdentification) {
  return TRef<IContexteSecuriteTLS>(Nouveau<TContexteSecuriteTLS>(AInfoIdentification));
}

TGestionnaireContextesSecuriteTLS::TGestionnaireContextesSecuriteTLS(IInfoIdentificationTLS* AInfoIdentification,
                                                                     size_t AMaxParProprietaire,
                                                                     int64_t ADelaiInactiviteMs, int64_t (*AHorloge)())
    : FInfoIdentificationTLS(AInfoIdentification), FMaxParProprietaire(AMaxParProprietaire),
      FDelaiInactiviteMs(ADelaiInactiviteMs), FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

void TGestionnaireContextesSecuriteTLS::LibererInactifs(int64_t AMaintenant) {
  if (FDelaiInactiviteMs <= 0) return;
  for (auto it = FContextes.begin(); it != FContextes.end();)
    it = AMaintenant - it->second.DernierUsage >= FDelaiInactiviteMs ? FContextes.erase(it) : std::next(it);
}

TRef<IContexteSecuriteTLS> TGestionnaireContextesSecuriteTLS::GetContexte(const TGUID& AIdProprietaire,
                                                                          uint32_t& AIdUsage,
                                                                          bool ACreerSiNecessaire) {
  const int64_t maintenant = FHorloge();
  LibererInactifs(maintenant);
  if (ACreerSiNecessaire && AIdUsage == 0) {
    if (FMaxParProprietaire > 0) {
      // A peer cannot pile up contexts: its oldest makes room.
      for (;;) {
        size_t nombre = 0;
        auto plusAncien = FContextes.end();
        for (auto it = FContextes.begin(); it != FContextes.end(); ++it) {
          if (it->second.IdProprietaire != AIdProprietaire) continue;
          ++nombre;
          if (plusAncien == FContextes.end() || it->second.DernierUsage < plusAncien->second.DernierUsage)
            plusAncien = it;
        }
        if (nombre < FMaxParProprietaire) break;
        FContextes.erase(plusAncien);
      }
    }
    // Identifiers are not guessable by another owner.
    uint32_t id = 0;
    while (id == 0 || FContextes.count(id)) {
      RemplirAleatoireCrypto(&id, sizeof id);
    }
    TRef<IContexteSecuriteTLS> c = CreerContexteSecuriteTLS(FInfoIdentificationTLS.Get());
    c->Demarrer();
    TypeSourceEtContexte entree = TypeSourceEtContexte::Create(AIdProprietaire, c.Get());
    entree.DernierUsage = maintenant;
    FContextes[id] = entree;
    AIdUsage = id;
    return c;
  }
  const auto it = FContextes.find(AIdUsage);
  if (it == FContextes.end()) throw EListError(Format(Res(RS_ContexteInconnu_D), {AIdUsage}));
  if (it->second.IdProprietaire != AIdProprietaire) throw Exception(Res(RS_ContexteTiers));
  it->second.DernierUsage = maintenant;
  return it->second.Contexte;
}

void TGestionnaireContextesSecuriteTLS::LibererContexte(uint32_t AIdUsage) { FContextes.erase(AIdUsage); }

void TGestionnaireContextesSecuriteTLS::LibererContextes(const TGUID& AIdProprietaire) {
  for (auto it = FContextes.begin(); it != FContextes.end();)
    it = it->second.IdProprietaire == AIdProprietaire ? FContextes.erase(it) : std::next(it);
}

void VerifierCertificatServeurTLS(ICertificat* ACertificat) {
  if (!ACertificat) throw Exception(Res(RS_CertificatTLSIntrouvable));
  if (!ACertificat->UsagesEtendus().Contient(TypeUsageEtenduCertificat::ueAuthentificationServeur))
    throw Exception(Res(RS_CertificatPasServeur));
  if (!ACertificat->ClePriveeAccessible()) throw Exception(Res(RS_CertificatSansClePrivee));
  if (!ACertificat->EstValideA(InstantCertificatActuel()))
    throw Exception(Res(RS_CertificatValiditeDuAu_SS),
                    {TexteDateLocale(ACertificat->DebutValidite()), TexteDateLocale(ACertificat->FinValidite())});

  // The chain as far as it can be built: trusted are the system's authorities
  // and the machine's folders, intermediates may also come from the user's "CA".
  TX509 fin = X509DeCertificat(ACertificat);
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> magasin(X509_STORE_new(), &X509_STORE_free);
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> intermediaires(
      sk_X509_new_null(), [](STACK_OF(X509)* APile) { sk_X509_pop_free(APile, X509_free); });
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
  if (!fin || !magasin || !intermediaires || !ctx) {
    uint32_t code = 0;
    String texte;
    ErreurCryptoCourante(code, texte);
    throw Exception(Res(RS_CertificatNeConvientPas_XSS), {code, texte, String(u"CertGetCertificateChain")});
  }
  X509_STORE_set_default_paths(magasin.get());
  AjouterConfianceMachine(magasin.get());
  AjouterCertificatsDossier(intermediaires.get(), u"CA", false);
  X509_STORE_CTX_init(ctx.get(), magasin.get(), fin.get(), intermediaires.get());
  X509_verify_cert(ctx.get());  // the trust of each link is checked below
  ERR_clear_error();
  STACK_OF(X509)* chaine = X509_STORE_CTX_get0_chain(ctx.get());
  const int n = chaine ? sk_X509_num(chaine) : 0;

  const bool administrateur = EstMembreAdministrateurs();
  for (int i = 1; i < n; ++i) {
    X509* c = sk_X509_value(chaine, i);
    int longueur = 0;
    TBytes der(static_cast<size_t>(std::max(0, i2d_X509(c, nullptr))));
    unsigned char* p = der.data();
    longueur = i2d_X509(c, &p);
    if (longueur <= 0) continue;
    const TRef<ICertificat> maillon = CertificatDepuisOctets(der);
    const TBytes empreinte = maillon->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
    if (DansAutoritesSysteme(c) || DansMagasinMachine(u"ROOT", empreinte) || DansMagasinMachine(u"CA", empreinte))
      continue;
    // Trust is never granted here: only a missing intermediate is kept.
    const bool racine = X509_check_issued(c, c) == X509_V_OK;
    if (!administrateur || racine) throw Exception(Res(RS_CertificatIntermediaireManquant));
    OuvrirMagasinCertificatsSysteme(u"CA", true)->Ajouter(maillon.Get(), u"");
  }
  // An end certificate whose issuer was found nowhere.
  if (n == 1 && X509_check_issued(fin.get(), fin.get()) != X509_V_OK)
    throw Exception(Res(RS_CertificatIntermediaireManquant));
}

void TesterEchangeTLS(const String& ANomServeur, ICertificat* ACertificat) {
  const TRef<IContexteSecuriteTLS> serveur =
      CreerContexteSecuriteTLS(CreerInfoIdentificationTLSServeur(ACertificat, false).Get());
  const TRef<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerInfoIdentificationTLSClient(ANomServeur, false, nullptr).Get());
  client->Demarrer();
  serveur->Demarrer();
  ExecuterEchange(client.Get(), serveur.Get());
  const std::string versServeur = "Coucou serveur !", versClient = "Coucou client !";
  client->EnvoyerDonnees(TBytes(versServeur.begin(), versServeur.end()));
  ExecuterEchange(client.Get(), serveur.Get());
  VerifierTexteRecu(serveur.Get(), versServeur);
  serveur->EnvoyerDonnees(TBytes(versClient.begin(), versClient.end()));
  ExecuterEchange(client.Get(), serveur.Get());
  VerifierTexteRecu(client.Get(), versClient);
  client->Fermer();
  ExecuterEchange(client.Get(), serveur.Get());
  serveur->Fermer();
}

void TesterCertificatServeurPourUrl(const String& AUrl, ICertificat* ACertificat) {
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(AUrl) || !url.Https) throw Exception(Res(RS_UrlDoitEtreHttps));
  TesterEchangeTLS(url.NomServeur, ACertificat);
}

} // namespace Quorlin
