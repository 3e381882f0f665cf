// The certificate dialogs of the console's host configuration: importing a
// certificate file into a store of the machine or of the user, showing a
// certificate, choosing one in a store.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"

#include <functional>

class QWidget;

namespace Quorlin {

struct ICertificat;

// Asks for a password; false when the user cancels.
using TypeDemandeMotDePasse = std::function<bool(String& AMotDePasse)>;

// A PEM or DER certificate, or a PKCS#12 container (its password asked,
// its certificates added with their private keys), into the store.  False
// when the password is not given; raises when the file cannot be read or
// imported.
bool ImporterFichierCertificat(const String& AFichier, const TypeDemandeMotDePasse& ADemandeMotDePasse,
                               const String& AMagasin, bool AMachine);
// The file is chosen by the user, the password asked in a dialog; false
// when the user cancels.
bool ImporterCertificatAvecAssistant(QWidget* AParent, const String& ATitre, const String& AMagasin, bool AMachine);
// Subject, issuer, validity, usages and thumbprint, read only.
void AfficherCertificat(ICertificat* ACertificat, QWidget* AParent);
// The store's certificates to choose from; nil when the user cancels.
TRef<ICertificat> ChoisirCertificatDansMagasin(const String& AMagasin, QWidget* AParent);

} // namespace Quorlin
