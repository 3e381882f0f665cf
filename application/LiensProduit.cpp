#include "application/LiensProduit.h"

#include "foundation/DictionnaireExtensions.h"
#include "foundation/EncodageUrl.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <mutex>

namespace Quorlin {

QL_RESSOURCE(LiensProduit, RS_NonGere, u"Non géré")

namespace detail_liens_produit {

std::mutex GVerrou;
String GAdresseBase;
String GAdresseDocumentation;

constexpr const char16_t* KPageRenforcerSecurite = u"comment-renforcer-securite";
constexpr const char16_t* KPageTelechargementClient = u"TelechClient";

String Langue(const String& ALangue) {
  return ALangue.empty() ? Res(CodeLangueCourante_RS_SP_CodeLangueIso639_1) : ALangue;
}

String VersionLien(const TypeVersion& AVersion) { return TypeVersion::Create(AVersion, 4, true).EnChaine(u"."); }

// Every value is encoded: a page or flag given by a caller cannot add
// parameters of its own.
String Lien(TypeProduitQuorlin AProduit, const String& APage, const TypeVersion& AVersion,
            TypePaysDistribution APays, const String& ALangue, const String& AFlag) {
  const String base = AdresseBaseRedirection();
  if (base.empty()) return String();
  String lien = base + u"/redirect.php?produit=" + EncoderComposantUrl(CodeProduitLien(AProduit)) +
                u"&page=" + EncoderComposantUrl(APage) + u"&version=" + EncoderComposantUrl(VersionLien(AVersion)) +
                u"&distrib=" + EncoderComposantUrl(CodePays(APays)) + u"&lg=" + EncoderComposantUrl(Langue(ALangue));
  if (!AFlag.empty()) lien += u"&flag=" + EncoderComposantUrl(AFlag);
  return lien;
}

String LireAdresse(const String& AAdresse) {
  std::lock_guard verrou(GVerrou);
  return AAdresse;
}

// Kept without its trailing slashes: the links add their own.
void DefinirAdresse(String& ACible, const String& AAdresse) {
  String adresse = AAdresse;
  while (!adresse.empty() && adresse.back() == u'/') adresse.pop_back();
  std::lock_guard verrou(GVerrou);
  ACible = adresse;
}

} // namespace detail_liens_produit

String AdresseBaseRedirection() { return detail_liens_produit::LireAdresse(detail_liens_produit::GAdresseBase); }

void DefinirAdresseBaseRedirection(const String& AAdresse) {
  detail_liens_produit::DefinirAdresse(detail_liens_produit::GAdresseBase, AAdresse);
}

String CodeProduitLien(TypeProduitQuorlin AProduit) {
  using P = TypeProduitQuorlin;
  switch (AProduit) {
    case P::PQL_ORVIK: return u"orvik";
    case P::PQL_BELVANE: return u"bln";
    case P::PQL_VN: return u"vn";
    case P::PQL_CONSOLEHEBVN:
    case P::PQL_CONSOLEHEBVC: return u"consolevn";
    case P::PQL_CONSOLEHEBBLV: return u"consolebln";
    case P::PQL_BELVANEPRIM: return u"blvprim";
    case P::PQL_CONSOLEHEBORVIK: return u"consoleorvik";
    default: return u"inconnu";
  }
}

String LienPageProduit(IInformationApplication* AInformationApplication, const String& APage,
                       const String& ALangue, const String& AFlag) {
  return detail_liens_produit::Lien(AInformationApplication->GetProduit(), APage,
                                    AInformationApplication->GetVersion(),
                                    AInformationApplication->GetPaysDistribution(), ALangue, AFlag);
}

String LienPageProduitApplication(const String& APage, const String& ALangue, const String& AFlag) {
  TRef<IInformationApplication> information;
  if (!TryGetInformationApplication(information)) return String();
  return LienPageProduit(information.Get(), APage, ALangue, AFlag);
}

String LienDocProduit(IInformationApplication* AInformationApplication, const String& APage,
                      const String& ALangue, const String& AFlag) {
  const String lien = LienPageProduit(AInformationApplication, APage, ALangue, AFlag);
  return lien.empty() ? lien : lien + u"&type=LienDocProduit";
}

String LienRenforcerSecurite(IInformationApplication* AInformationApplication, const String& ALangue,
                             const String& AFlag) {
  return LienDocProduit(AInformationApplication, detail_liens_produit::KPageRenforcerSecurite, ALangue, AFlag);
}

String LienTelechargementClient(TypeProduitQuorlin AProduit, const String& AFlag) {
  TRef<IInformationApplication> information;
  if (!TryGetInformationApplication(information)) return String();
  return detail_liens_produit::Lien(AProduit, detail_liens_produit::KPageTelechargementClient,
                                    information->GetVersion(), information->GetPaysDistribution(), String(), AFlag);
}

String LienConsoleHebergement(IInformationApplication* AInformationApplication) {
  using P = TypeProduitQuorlin;
  const char16_t* produit = nullptr;
  switch (AInformationApplication->GetProduit()) {
    case P::PQL_ORVIK:
    case P::PQL_CONSOLEHEBORVIK: produit = u"ORVIK"; break;
    case P::PQL_BELVANE:
    case P::PQL_CONSOLEHEBBLV: produit = u"BLN"; break;
    case P::PQL_VN:
    case P::PQL_CONSOLEHEBVC: produit = u"VN"; break;
    case P::PQL_BELVANEPRIM:
    case P::PQL_CONSOLEHEBBLVPRIM: produit = u"BLVPRIM"; break;
    default: throw Exception(Res(RS_NonGere));
  }
  const String base = AdresseBaseRedirection();
  if (base.empty()) return String();
  return base + u"/redirect.php?produit=" + produit +
         u"&distrib=" + EncoderComposantUrl(CodePays(AInformationApplication->GetPaysDistribution())) + u"&lg=" +
         EncoderComposantUrl(detail_liens_produit::Langue(String())) + u"&page=ConsoleHebergement&version=" +
         EncoderComposantUrl(AInformationApplication->GetVersion().EnChaine(u"."));
}

String AdresseBaseDocumentation() {
  return detail_liens_produit::LireAdresse(detail_liens_produit::GAdresseDocumentation);
}

void DefinirAdresseBaseDocumentation(const String& AAdresse) {
  detail_liens_produit::DefinirAdresse(detail_liens_produit::GAdresseDocumentation, AAdresse);
}

String LienDocumentationEnLigne(IInformationApplication* /*AInformationApplication*/, const String& APage,
                                const String& ALangue, const String& AContexte) {
  const String base = AdresseBaseDocumentation();
  // The link goes to a browser page: never to a clear-text or local address.
  if (LowerCase(base.substr(0, 8)) != u"https://" || base.size() <= 8) return String();
  return base + u"/" + EncoderComposantUrl(APage) + u"?langue=" +
         EncoderComposantUrl(detail_liens_produit::Langue(ALangue)) + u"&contexte=" + EncoderComposantUrl(AContexte);
}

TRef<IInformationApplication> GetInformationApplication(bool AAutoriserAbsence) {
  return TSingletonDictionnaireExtensions::GetExtension<IInformationApplication>(AAutoriserAbsence);
}

bool TryGetInformationApplication(TRef<IInformationApplication>& AInformation) {
  return TSingletonDictionnaireExtensions::TryGetExtension<IInformationApplication>(AInformation);
}

} // namespace Quorlin
