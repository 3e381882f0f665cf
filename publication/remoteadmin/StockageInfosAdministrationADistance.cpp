/*
 * Converts the remote-administration settings to and from one XML section of the application
 * parameters. Lire and Ecrire are stateless mirrors of each other: they share the node names
 * below, and what Ecrire leaves out is what Lire gives back as its default value. Without a
 * storage both return at once.
 */
#include "publication/remoteadmin/StockageInfosAdministrationADistance.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"

namespace Quorlin {

namespace detail_stockage_admin_distance {

constexpr int32_t KVersionSectionAdminDistance = 1;
// These names are the stored format: a renamed one makes Lire fall back to the default for
// sections already written.
constexpr const char16_t* KNom = u"NOM";
constexpr const char16_t* KDescriptif = u"DESCRIPTIF";
constexpr const char16_t* KTcpActif = u"TCPACTIF";
constexpr const char16_t* KAdresseEcoute = u"ADRESSEECOUTE";
constexpr const char16_t* KPortTcp = u"PORTTCP";
constexpr const char16_t* KAdressesAutorisees = u"ADRESSESAUTORISEES";
constexpr const char16_t* KEmpreinteCertificat = u"EMPREINTECERTIFICAT";

} // namespace detail_stockage_admin_distance

void TStockageInfosAdministrationADistance::Lire(IPersistanceParametresApplicatif* APersistance, String& ANom,
                                                 String& ADescription, bool& ATcpActif, String& AAdresseEcoute,
                                                 uint16_t& APortTcp, TypeBlocsIp& ABlocsIpAutorisees,
                                                 String& AEmpreinteCertificat) {
  using namespace detail_stockage_admin_distance;
  if (!APersistance) return;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // Returning here leaves the caller's values as its defaults. Once the section is found, each
  // output is overwritten, absent nodes included.
  if (!APersistance->AtteindreNoeud(NomSectionAdministrationADistance, section, modele, version)) return;
  ANom = TXMLUtils::ValeurTexte(section, KNom, u"");
  ADescription = TXMLUtils::ValeurTexte(section, KDescriptif, u"");
  ATcpActif = TXMLUtils::ValeurBool(section, KTcpActif, false);
  AAdresseEcoute = TXMLUtils::ValeurTexte(section, KAdresseEcoute, u"");
  const uint32_t port = TXMLUtils::ValeurCardinal(section, KPortTcp, 0);
  // Read on 32 bits and checked before the cast: 70000 becomes 0, where a bare cast would wrap it
  // to 4464. 65535 is kept.
  APortTcp = port <= 0xFFFF ? static_cast<uint16_t>(port) : 0;
  AEmpreinteCertificat = TXMLUtils::ValeurTexte(section, KEmpreinteCertificat, u"");
  ABlocsIpAutorisees.clear();
  // Each block has its own node of the same name, so the query returns one text per block; a node
  // without text gives none.
  for (const TNoeudXml& texte : TXMLUtils::NoeudsXPath(section, String(KAdressesAutorisees) + u"/text()")) {
    TypeBlocIp bloc;
    if (TryChaineVersBlocIp(texte.Valeur(), bloc)) ABlocsIpAutorisees.push_back(bloc);
  }
}

void TStockageInfosAdministrationADistance::Ecrire(IPersistanceParametresApplicatif* APersistance, const String& ANom,
                                                   const String& ADescription, bool ATcpActif,
                                                   const String& AAdresseEcoute, uint16_t APortTcp,
                                                   const TypeBlocsIp& ABlocsIpAutorisees,
                                                   const String& AEmpreinteCertificat) {
  using namespace detail_stockage_admin_distance;
  if (!APersistance) return;
  TNoeudXml section = APersistance->AjouterNoeud(NomSectionAdministrationADistance, KVersionSectionAdminDistance, true);
  if (!section) return;
  TXMLUtils::AjouterNoeudTexte(section, KNom, ANom);
  TXMLUtils::AjouterNoeudTexte(section, KDescriptif, ADescription);
  // With TCP off the address and port are not kept: the next Lire gives false, an empty address
  // and port 0.
  if (ATcpActif) {
    TXMLUtils::AjouterNoeudBool(section, KTcpActif, true);
    TXMLUtils::AjouterNoeudTexte(section, KAdresseEcoute, AAdresseEcoute);
    TXMLUtils::AjouterNoeudCard(section, KPortTcp, APortTcp);
  }
  for (const TypeBlocIp& bloc : ABlocsIpAutorisees)
    TXMLUtils::AjouterNoeudTexte(section, KAdressesAutorisees, BlocIpVersChaine(bloc));
  // No node and an empty thumbprint read back the same, so the empty one is not written.
  if (!AEmpreinteCertificat.empty()) TXMLUtils::AjouterNoeudTexte(section, KEmpreinteCertificat, AEmpreinteCertificat);
}

} // namespace Quorlin
