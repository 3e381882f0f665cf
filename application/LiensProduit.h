// Links to pages of the product's web site, all through its redirection
// service ("<base>/redirect.php?produit=…&page=…"), which sends the browser to
// the right page for the product, version, distribution country and language.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(LiensProduit, CodeLangueCourante_RS_SP_CodeLangueIso639_1, u"fr")

// The redirection service's base address ("https://…", no trailing "/"),
// a setting with no built-in value: while it is empty every link is empty.
String AdresseBaseRedirection();
void DefinirAdresseBaseRedirection(const String& AAdresse);

// Code of the product in page links ("vn"…, "inconnu" for any other).
String CodeProduitLien(TypeProduitQuorlin AProduit);

// ALangue: an ISO 639-1 code, empty for the current language.  The flag is
// added when not empty.
String LienPageProduit(IInformationApplication* AInformationApplication, const String& APage,
                       const String& ALangue, const String& AFlag);
// The same for the application information registered in the process; empty
// when none is registered.
String LienPageProduitApplication(const String& APage, const String& ALangue, const String& AFlag);
String LienDocProduit(IInformationApplication* AInformationApplication, const String& APage,
                      const String& ALangue, const String& AFlag);
String LienRenforcerSecurite(IInformationApplication* AInformationApplication, const String& ALangue,
                             const String& AFlag);
// The client download page of a product, with the registered application's
// version and country.
String LienTelechargementClient(TypeProduitQuorlin AProduit, const String& AFlag);
// Raises Exception "Non géré" for a product without a hosting console.
String LienConsoleHebergement(IInformationApplication* AInformationApplication);

// The online documentation's base address, a setting with no built-in value:
// only an "https://" address gives links, any other leaves them empty.
String AdresseBaseDocumentation();
void DefinirAdresseBaseDocumentation(const String& AAdresse);
// "<base>/<page>?langue=<code>&contexte=<context>" (ALangue empty: the
// current language), empty while the base address is not set.
String LienDocumentationEnLigne(IInformationApplication* AInformationApplication, const String& APage,
                                const String& ALangue, const String& AContexte);

// The application information registered in the process; raises when there
// is none unless AAutoriserAbsence.
TRef<IInformationApplication> GetInformationApplication(bool AAutoriserAbsence);
bool TryGetInformationApplication(TRef<IInformationApplication>& AInformation);

} // namespace Quorlin
