// A server certificate the program makes for itself when the administrator
// named none: self-signed, kept with its key in one PKCS#12 file readable by
// the program's account only.  Peers trust it by its thumbprint.
#pragma once

#include "security/Certificat.h"

namespace Quorlin {

QL_RESSOURCE(CertificatAutoSigne, RS_CertificatAutoSigneIllisible_S,
             u"Le certificat du fichier \"%s\" ne peut pas être lu.")

// The certificate of AFichier, made and written (mode 0600) when the file
// does not exist: an EC P-256 key, ten years, the subject ANomHote, and the
// names of this host and of the loopback as alternative names.
TRef<ICertificat> CertificatServeurAutoSigne(const String& AFichier, const String& ANomHote);

// SHA-256 of the certificate's DER encoding: what a client pins.
TBytes EmpreinteEpinglage(ICertificat* ACertificat);

} // namespace Quorlin
