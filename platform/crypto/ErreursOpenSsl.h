// OpenSSL's failures in the administrator's words.  The library's reasons are
// English ("certificate verify failed", "mac verify failure"): the user is
// shown the French sentence of the reason, and the library's own text, with
// the verification's result for a refused certificate, goes to the system
// journal for whoever has to look closer.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatNonGaranti,
             u"le certificat du correspondant n'est garanti par aucune autorité de confiance de cette machine")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatExpire, u"le certificat du correspondant a expiré")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatPasEncoreValide,
             u"le certificat du correspondant n'est pas encore valide")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatAutreNom,
             u"le certificat du correspondant n'est pas établi pour ce nom ou cette adresse")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatRevoque, u"le certificat du correspondant a été révoqué")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatMauvaisRole,
             u"le certificat du correspondant n'a pas le rôle attendu")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatRefuse_D,
             u"le certificat du correspondant a été refusé (vérification %d)")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslPasTls,
             u"le correspondant ne parle pas TLS, ou pas une version de TLS acceptée")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslAucunChiffrementCommun,
             u"le correspondant et cette machine n'ont aucun chiffrement en commun")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslNotreCertificatRefuse,
             u"le correspondant a refusé le certificat présenté")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCertificatClientExige, u"le correspondant exige un certificat client")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslConnexionCoupee,
             u"la connexion avec le correspondant a été coupée pendant l'échange sécurisé")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslDonneesIllisibles, u"les données reçues du correspondant sont illisibles")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslMotDePasseIncorrect,
             u"le mot de passe est incorrect, ou le fichier est endommagé")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslPasDePem, u"le texte ne contient ni certificat ni clé au format PEM")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslFormatIllisible, u"les données ne sont pas au format attendu")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslCleNeCorrespondPas, u"la clé privée ne correspond pas au certificat")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslLongueurCle, u"la longueur de la clé ne convient pas à l'algorithme")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslAlgorithmeIndisponible,
             u"l'algorithme demandé n'est pas disponible sur cette machine")
QL_RESSOURCE(ErreursOpenSsl, RS_OpenSslErreur_X, u"la bibliothèque de chiffrement a échoué (code 0x%.8x)")

// The French text of the OpenSSL error ACode (an error of the library's
// queue, or the value of SSL_get_error when the queue was empty).  AVerification
// is the certificate verification's result, read when the reason is a refused
// certificate (0 when there is none).  The library's own text goes to the
// journal as a warning, after AOperation ("SSL_do_handshake"…) when given.
String TexteErreurOpenSsl(unsigned long ACode, long AVerification = 0, StringView AOperation = {});

} // namespace Quorlin
