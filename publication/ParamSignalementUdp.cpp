/*
 * Holds the settings for listening to UDP announcements and moves them to and from XML. CreateStd
 * gives the standard values for a port, SerialiserDansXml writes them, and DeserialiserDepuisXml
 * overlays whatever a node contains on the current values. Reading does not call ParamCoherents,
 * so a caller that needs matching address families has to ask for that check itself.
 */
#include "publication/ParamSignalementUdp.h"

#include "communication/UtilitairesWinsock.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

namespace detail_param_signalement_udp {

// The writer and the reader share these names. A renamed one would no longer be found in files
// already written, and its setting would silently keep its current value.
constexpr const char16_t* KEcouterIpV4 = u"EcouterIpV4";
constexpr const char16_t* KJoindreGroupeMulticastV4 = u"JoindreGroupeMulticastV4";
constexpr const char16_t* KEcouterIpV6 = u"EcouterIpV6";
constexpr const char16_t* KAdresseGroupeMulticastV4 = u"AdresseGroupeMulticastV4";
constexpr const char16_t* KAdresseGroupeMulticastV6 = u"AdresseGroupeMulticastV6";
constexpr const char16_t* KPortUdp = u"PortUdp";
constexpr const char16_t* KInterfaces = u"Interfaces";
constexpr const char16_t* KInterface = u"Interface";

// The text of the child's text node; false when the child or its text is
// missing (an empty element leaves the setting as it is).
bool TexteDuFils(const TNoeudXml& ANoeud, const char16_t* ANom, String& ATexte) {
  // Selecting the text node rather than the element makes a missing child and an empty one give
  // the same answer. ATexte is left unchanged in both cases.
  TNoeudXml texte = TXMLUtils::NoeudXPath(ANoeud, String(ANom) + u"/text()");
  if (!texte) return false;
  ATexte = texte.Valeur();
  return true;
}

} // namespace detail_param_signalement_udp

uint16_t PortDepuisTexteParametres(StringView ATexte) {
  const int32_t valeur = StrToInt(ATexte);
  // The range is checked on the wide integer, before narrowing: 65536 cast to 16 bits would become
  // 0 and pass for a valid port. Both 0 and 65535 are accepted.
  if (valeur < 0 || valeur > 65535) throw EConvertError(Format(u"'%s' is not a valid integer value", {ATexte}));
  return static_cast<uint16_t>(valeur);
}

// A port of 0 turns off listening on both protocols. The multicast groups are filled in
// regardless, so they are there if listening is switched on later.
TParamSignalementUdp TParamSignalementUdp::CreateStd(uint16_t APort) {
  TParamSignalementUdp p;
  p.EcouterIpV4 = APort != 0;
  p.EcouterIpV6 = APort != 0;
  p.JoindreGroupeMulticastV4 = true;
  p.AdresseGroupeMulticastV4 = ChaineVersAdresseSocket(FamilleIPv4, GroupeMulticastSignalementIPv4);
  p.AdresseGroupeMulticastV6 = ChaineVersAdresseSocket(FamilleIPv6, GroupeMulticastSignalementIPv6);
  p.PortUdp = APort;
  return p;
}

bool TParamSignalementUdp::ParamCoherents() const {
  // The IPv4 group matters only when listening and joining are both on; otherwise an address of
  // another family is tolerated. IPv6 has no separate join setting, so listening alone requires a
  // valid group.
  if (EcouterIpV4 && JoindreGroupeMulticastV4 && AdresseGroupeMulticastV4.Famille != FamilleIPv4) return false;
  if (EcouterIpV6 && AdresseGroupeMulticastV6.Famille != FamilleIPv6) return false;
  return true;
}

void TParamSignalementUdp::SerialiserDansXml(const TNoeudXml& ANoeud) const {
  namespace d = detail_param_signalement_udp;
  TXMLUtils::AjouterNoeudBool(ANoeud, d::KEcouterIpV4, EcouterIpV4);
  TXMLUtils::AjouterNoeudBool(ANoeud, d::KJoindreGroupeMulticastV4, JoindreGroupeMulticastV4);
  TXMLUtils::AjouterNoeudBool(ANoeud, d::KEcouterIpV6, EcouterIpV6);
  TXMLUtils::AjouterNoeudTexte(ANoeud, d::KAdresseGroupeMulticastV4, AdresseSocketVersChaine(AdresseGroupeMulticastV4));
  TXMLUtils::AjouterNoeudTexte(ANoeud, d::KAdresseGroupeMulticastV6, AdresseSocketVersChaine(AdresseGroupeMulticastV6));
  TXMLUtils::AjouterNoeudCard(ANoeud, d::KPortUdp, PortUdp);
  // An empty list writes no node at all, which the reader takes as "no change" rather than as "no
  // interfaces".
  if (Interfaces.empty()) return;
  TNoeudXml liste = TXMLUtils::AjouterNoeudFils(ANoeud, d::KInterfaces);
  for (const String& nom : Interfaces) TXMLUtils::AjouterNoeudTexte(liste, d::KInterface, nom);
}

void TParamSignalementUdp::DeserialiserDepuisXml(const TNoeudXml& ANoeud) {
  namespace d = detail_param_signalement_udp;
  // Read into a copy: a value that does not convert leaves every setting.
  TParamSignalementUdp lu = *this;
  // One buffer serves all the settings; it is used only after TexteDuFils returns true, so text
  // left from an earlier setting is not taken for the next.
  String texte;
  if (d::TexteDuFils(ANoeud, d::KEcouterIpV4, texte)) lu.EcouterIpV4 = TXMLUtils::BooleenXsd(texte);
  if (d::TexteDuFils(ANoeud, d::KJoindreGroupeMulticastV4, texte))
    lu.JoindreGroupeMulticastV4 = TXMLUtils::BooleenXsd(texte);
  if (d::TexteDuFils(ANoeud, d::KEcouterIpV6, texte)) lu.EcouterIpV6 = TXMLUtils::BooleenXsd(texte);
  if (d::TexteDuFils(ANoeud, d::KAdresseGroupeMulticastV4, texte))
    lu.AdresseGroupeMulticastV4 = ChaineVersAdresseSocket(FamilleIPv4, texte);
  if (d::TexteDuFils(ANoeud, d::KAdresseGroupeMulticastV6, texte))
    lu.AdresseGroupeMulticastV6 = ChaineVersAdresseSocket(FamilleIPv6, texte);
  // Text that is out of range, such as "70000", throws here, before the copy is assigned back.
  if (d::TexteDuFils(ANoeud, d::KPortUdp, texte)) lu.PortUdp = PortDepuisTexteParametres(texte);
  if (TNoeudXml liste = TXMLUtils::NoeudXPath(ANoeud, d::KInterfaces)) {
    // A node that is present replaces the whole list instead of adding to it, so an empty one
    // clears the interfaces.
    lu.Interfaces.clear();
    for (TNoeudXml fils = liste.PremierFils(); fils; fils = fils.Suivant()) {
      // Children may include nodes that are not elements, such as comments or the white space
      // between tags; these and elements of another name are passed over.
      if (fils.Genre() != TypeNoeudXml::nxElement || fils.Nom() != d::KInterface) continue;
      const String nom = Trim(fils.Texte());
      // Names are trimmed first, so an element holding only blanks adds no entry. Order and
      // duplicates are kept as found.
      if (!nom.empty()) lu.Interfaces.push_back(nom);
    }
  }
  *this = std::move(lu);
}

} // namespace Quorlin
