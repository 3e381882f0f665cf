// The built-in encryption certificate's container and its password; the
// settings may replace both (DefinirCertificatChiffrementIntegre).
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

TBytes ConteneurCertificatChiffrementIntegre();
String MotDePasseCertificatChiffrementIntegre();

} // namespace Quorlin
