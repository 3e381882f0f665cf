/*
 * Keeps two independent sections of the settings file. The listening settings are read and written
 * on request and not held here, so Lire gives back what the file has, completed by the caller's
 * values. The public address is loaded once by the constructor and then served from two fields;
 * its setter updates those fields first and touches the file only on a change. Each write goes
 * through AjouterNoeud for its section and ends with EcrireFichier.
 */
#include "publication/StockageParametresConnexionServeur.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"

namespace Quorlin {

namespace detail_stockage_connexion {

constexpr int32_t KVersionConnexion = 2;
constexpr int32_t KVersionAdressePublique = 1;
constexpr const char16_t* KServeurSignalementUdp = u"ServeurSignalementUdp";

} // namespace detail_stockage_connexion

TStockageParametresConnexionServeur::TStockageParametresConnexionServeur(
    IPersistanceParametresApplicatif* APersistance)
    : FPersistance(APersistance) {
  if (!FPersistance) return;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // The public address is this machine's own: a shared one is not taken.
  if (!FPersistance->AtteindreNoeud(NomSectionAdressePubliqueTCP, section, modele, version) || modele) return;
  FAdressePublique = TXMLUtils::ValeurTexte(section, u"Adresse", u"");
  const uint32_t port = TXMLUtils::ValeurCardinal(section, u"Port", 0);
  // The port is read as 32 bits and checked before it is narrowed: 70000 becomes 0, where a plain
  // cast would wrap it to 4464. A missing port is 0 too.
  FPortPublic = port <= 65535 ? static_cast<uint16_t>(port) : 0;
}

void TStockageParametresConnexionServeur::Lire(String& AAdresseEcoute, uint16_t& APortTCP,
                                               TParamSignalementUdp* AParamUdp) {
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // A section of version 1 is handled like a missing one: the caller's values are written out and
  // the arguments stay as they came in.
  if (!FPersistance->AtteindreNoeud(NomSectionParametresConnexionServeur, section, modele, version) ||
      version != detail_stockage_connexion::KVersionConnexion) {
    Ecrire(AAdresseEcoute, APortTCP, AParamUdp);
    return;
  }
  // Everything is converted before anything is handed back.
  uint16_t port = APortTCP;
  String adresse = AAdresseEcoute;
  // An absent or empty element keeps the caller's value, so a partly filled section is completed
  // by the defaults.
  if (TNoeudXml texte = TXMLUtils::NoeudXPath(section, u"PortTCP/text()"); texte && !texte.Valeur().empty())
    port = PortDepuisTexteParametres(texte.Valeur());
  if (TNoeudXml texte = TXMLUtils::NoeudXPath(section, u"AdresseEcoute/text()"); texte && !texte.Valeur().empty())
    adresse = texte.Valeur();
  if (AParamUdp) {
    if (TNoeudXml udp = TXMLUtils::NoeudXPath(section, detail_stockage_connexion::KServeurSignalementUdp))
      AParamUdp->DeserialiserDepuisXml(udp);
  }
  APortTCP = port;
  AAdresseEcoute = adresse;
  // Written once the outputs are set, so the own copy holds the merged values: stored ones where
  // present, the caller's elsewhere.
  if (modele) Ecrire(AAdresseEcoute, APortTCP, AParamUdp);
}

void TStockageParametresConnexionServeur::Ecrire(const String& AAdresseEcoute, uint16_t APortTCP,
                                                 const TParamSignalementUdp* AParamUdp) {
  TNoeudXml section = FPersistance->AjouterNoeud(NomSectionParametresConnexionServeur,
                                                 detail_stockage_connexion::KVersionConnexion, true);
  TXMLUtils::AjouterNoeudCard(section, u"PortTCP", APortTCP);
  TXMLUtils::AjouterNoeudTexte(section, u"AdresseEcoute", AAdresseEcoute);
  if (AParamUdp)
    AParamUdp->SerialiserDansXml(TXMLUtils::AjouterNoeudFils(section, detail_stockage_connexion::KServeurSignalementUdp));
  FPersistance->EcrireFichier();
}

void TStockageParametresConnexionServeur::SetInformationsAdressePubliqueTCP(const String& AAdresse, uint16_t APort) {
  // Compared with the fields, not with the file: the same address and port given twice in a row
  // cost at most one save.
  if (AAdresse == FAdressePublique && APort == FPortPublic) return;
  FAdressePublique = AAdresse;
  FPortPublic = APort;
  if (!FPersistance) return;
  TNoeudXml section = FPersistance->AjouterNoeud(NomSectionAdressePubliqueTCP,
                                                 detail_stockage_connexion::KVersionAdressePublique, true);
  TXMLUtils::AjouterNoeudTexte(section, u"Adresse", AAdresse);
  TXMLUtils::AjouterNoeudCard(section, u"Port", APort);
  FPersistance->EcrireFichier();
}

void TStockageParametresConnexionServeur::GetInformationsAdressePubliqueTCP(String& AAdresse, uint16_t& APort) {
  AAdresse = FAdressePublique;
  APort = FPortPublic;
}

} // namespace Quorlin
