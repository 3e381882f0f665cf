#include "platform/crypto/ErreursOpenSsl.h"

#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Format.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cerrno>

namespace Quorlin {

namespace {

String TexteVerification(long AVerification) {
  switch (AVerification) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_CHAIN_TOO_LONG: return Res(RS_OpenSslCertificatNonGaranti);
    case X509_V_ERR_CERT_HAS_EXPIRED: return Res(RS_OpenSslCertificatExpire);
    case X509_V_ERR_CERT_NOT_YET_VALID: return Res(RS_OpenSslCertificatPasEncoreValide);
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return Res(RS_OpenSslCertificatAutreNom);
    case X509_V_ERR_CERT_REVOKED: return Res(RS_OpenSslCertificatRevoque);
    case X509_V_ERR_INVALID_PURPOSE: return Res(RS_OpenSslCertificatMauvaisRole);
    default: return Format(Res(RS_OpenSslCertificatRefuse_D), {static_cast<int32_t>(AVerification)});
  }
}

String TexteSsl(int ARaison, long AVerification) {
  switch (ARaison) {
    case SSL_R_CERTIFICATE_VERIFY_FAILED:
      return AVerification != X509_V_OK ? TexteVerification(AVerification) : Res(RS_OpenSslCertificatNonGaranti);
    case SSL_R_WRONG_VERSION_NUMBER:
    case SSL_R_UNSUPPORTED_PROTOCOL:
    case SSL_R_NO_PROTOCOLS_AVAILABLE:
    case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
    case SSL_R_HTTP_REQUEST:
    case SSL_R_HTTPS_PROXY_REQUEST: return Res(RS_OpenSslPasTls);
    case SSL_R_NO_SHARED_CIPHER:
    case SSL_R_NO_CIPHERS_AVAILABLE:
    case SSL_R_SSLV3_ALERT_HANDSHAKE_FAILURE:
    case SSL_R_TLSV1_ALERT_INSUFFICIENT_SECURITY: return Res(RS_OpenSslAucunChiffrementCommun);
    case SSL_R_SSLV3_ALERT_BAD_CERTIFICATE:
    case SSL_R_SSLV3_ALERT_CERTIFICATE_UNKNOWN:
    case SSL_R_SSLV3_ALERT_UNSUPPORTED_CERTIFICATE:
    case SSL_R_SSLV3_ALERT_CERTIFICATE_EXPIRED:
    case SSL_R_SSLV3_ALERT_CERTIFICATE_REVOKED:
    case SSL_R_TLSV1_ALERT_UNKNOWN_CA: return Res(RS_OpenSslNotreCertificatRefuse);
    case SSL_R_TLSV13_ALERT_CERTIFICATE_REQUIRED:
    case SSL_R_PEER_DID_NOT_RETURN_A_CERTIFICATE: return Res(RS_OpenSslCertificatClientExige);
    case SSL_R_UNEXPECTED_EOF_WHILE_READING: return Res(RS_OpenSslConnexionCoupee);
    case SSL_R_DECRYPTION_FAILED_OR_BAD_RECORD_MAC:
    case SSL_R_PACKET_LENGTH_TOO_LONG:
    case SSL_R_UNEXPECTED_MESSAGE:
    case SSL_R_UNEXPECTED_RECORD: return Res(RS_OpenSslDonneesIllisibles);
    default: return String();
  }
}

String TexteFrancais(unsigned long ACode, long AVerification) {
  // Nothing queued: the caller passed SSL_get_error's value.
  if (ERR_GET_LIB(ACode) == 0 && !ERR_SYSTEM_ERROR(ACode)) {
    if (ACode == SSL_ERROR_SYSCALL || ACode == SSL_ERROR_ZERO_RETURN) return Res(RS_OpenSslConnexionCoupee);
    return Format(Res(RS_OpenSslErreur_X), {static_cast<uint32_t>(ACode)});
  }
  if (ERR_SYSTEM_ERROR(ACode)) {
    const int e = ERR_GET_REASON(ACode);
    if (e == ECONNRESET || e == EPIPE || e == ECONNABORTED) return Res(RS_OpenSslConnexionCoupee);
    // A file or a socket the library could not use: the system's reason.
    return TexteErreurSysteme(e);
  }
  const int bibliotheque = ERR_GET_LIB(ACode);
  const int raison = ERR_GET_REASON(ACode);
  String texte;
  switch (bibliotheque) {
    case ERR_LIB_SSL: texte = TexteSsl(raison, AVerification); break;
    case ERR_LIB_PKCS12:
      if (raison == PKCS12_R_MAC_VERIFY_FAILURE || raison == PKCS12_R_PKCS12_CIPHERFINAL_ERROR)
        texte = Res(RS_OpenSslMotDePasseIncorrect);
      break;
    case ERR_LIB_PEM:
      if (raison == PEM_R_NO_START_LINE) texte = Res(RS_OpenSslPasDePem);
      else if (raison == PEM_R_BAD_DECRYPT || raison == PEM_R_BAD_PASSWORD_READ)
        texte = Res(RS_OpenSslMotDePasseIncorrect);
      else texte = Res(RS_OpenSslFormatIllisible);
      break;
    case ERR_LIB_EVP:
      if (raison == EVP_R_BAD_DECRYPT) texte = Res(RS_OpenSslMotDePasseIncorrect);
      else if (raison == EVP_R_INVALID_KEY_LENGTH) texte = Res(RS_OpenSslLongueurCle);
      else if (raison == EVP_R_WRONG_FINAL_BLOCK_LENGTH || raison == EVP_R_DATA_NOT_MULTIPLE_OF_BLOCK_LENGTH)
        texte = Res(RS_OpenSslFormatIllisible);
      else if (raison == EVP_R_UNSUPPORTED_ALGORITHM || raison == ERR_R_UNSUPPORTED ||
               raison == ERR_R_FETCH_FAILED)
        texte = Res(RS_OpenSslAlgorithmeIndisponible);
      break;
    case ERR_LIB_X509:
      if (raison == X509_R_KEY_VALUES_MISMATCH) texte = Res(RS_OpenSslCleNeCorrespondPas);
      break;
    case ERR_LIB_ASN1: texte = Res(RS_OpenSslFormatIllisible); break;
    default: break;
  }
  if (texte.empty() && (raison == ERR_R_UNSUPPORTED || raison == ERR_R_FETCH_FAILED))
    texte = Res(RS_OpenSslAlgorithmeIndisponible);
  return texte.empty() ? Format(Res(RS_OpenSslErreur_X), {static_cast<uint32_t>(ACode)}) : texte;
}

} // namespace

String TexteErreurOpenSsl(unsigned long ACode, long AVerification, StringView AOperation) {
  const String texte = TexteFrancais(ACode, AVerification);
  char detail[256] = {};
  if (ERR_GET_LIB(ACode) != 0 || ERR_SYSTEM_ERROR(ACode)) ERR_error_string_n(ACode, detail, sizeof detail);
  String journal = texte + u" (OpenSSL";
  if (!AOperation.empty()) journal += u" " + String(AOperation);
  journal += u" : " + (detail[0] ? Utf8VersChaine(detail) : u"SSL_get_error " + IntToStr(static_cast<int64_t>(ACode)));
  if (AVerification != X509_V_OK)
    journal += u" ; vérification " + IntToStr(static_cast<int64_t>(AVerification)) + u" : " +
               Utf8VersChaine(X509_verify_cert_error_string(AVerification));
  journal += u")";
  EcrireEvenementSysteme({String(), TypeGenreEvenementSysteme::gesAvertissement, 0, 0, journal});
  return texte;
}

} // namespace Quorlin
