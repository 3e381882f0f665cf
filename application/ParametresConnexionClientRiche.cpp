#include "application/ParametresConnexionClientRiche.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "platform/xml/DomXml.h"

#include <cstdlib>

namespace Quorlin {

namespace {

constexpr char16_t ConnexionClientRicheDesignation[] = u"DESIGNATION";
constexpr char16_t ConnexionClientRicheAdresse[] = u"ADRESSEEXTERNE";
constexpr char16_t ConnexionClientRichePort[] = u"PORTEXTERNE";

TNoeudXml ConnexionClientRicheFils(const TNoeudXml& AParent, StringView ANom) {
  for (TNoeudXml n = AParent.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement && n.Nom() == ANom) return n;
  return TNoeudXml();
}

// An unsigned value as written; its low 16 bits are kept.  0 when missing
// or not a number.
uint16_t ConnexionClientRicheMot(const String& ATexte) {
  const std::string t = U8(Trim(ATexte));
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<uint16_t>(std::strtoull(t.c_str(), nullptr, 10) & 0xFFFFu);
}

} // namespace

TParametresConnexionClientRiche::TParametresConnexionClientRiche(IPersistanceParametresApplicatif* APersistance)
    : FPersistance(APersistance) {
  Lire();
}

void TParametresConnexionClientRiche::Lire() {
  FDesignation.clear();
  FAdresseExterne.clear();
  FPortExterne = 0;
  if (!FPersistance) return;
  const TNoeudXml racine = FPersistance->GetNodeRoot();
  if (!racine) return;
  const TNoeudXml section = ConnexionClientRicheFils(racine, KSectionParametresConnexionClientRiche);
  if (!section) return;
  if (TNoeudXml n = ConnexionClientRicheFils(section, ConnexionClientRicheDesignation)) FDesignation = n.Texte();
  if (TNoeudXml n = ConnexionClientRicheFils(section, ConnexionClientRicheAdresse)) FAdresseExterne = n.Texte();
  if (TNoeudXml n = ConnexionClientRicheFils(section, ConnexionClientRichePort))
    FPortExterne = ConnexionClientRicheMot(n.Texte());
}

void TParametresConnexionClientRiche::Ecrire() {
  if (!FPersistance) return;
  TNoeudXml section = FPersistance->AjouterNoeud(KSectionParametresConnexionClientRiche, 1, true);
  if (section) {
    const TDocumentXml document = section.Document();
    auto ajouter = [&](StringView ANom, const String& AValeur) {
      TNoeudXml fils = section.AjouterFils(document.CreerElement(ANom));
      if (!AValeur.empty()) fils.AjouterFils(document.CreerTexte(AValeur));
    };
    ajouter(ConnexionClientRicheDesignation, FDesignation);
    ajouter(ConnexionClientRicheAdresse, FAdresseExterne);
    ajouter(ConnexionClientRichePort, IntToStr(FPortExterne));
  }
  FPersistance->EcrireFichier();
}

void TParametresConnexionClientRiche::SetDesignation(const String& AValeur) {
  FDesignation = AValeur;
  Ecrire();
}

void TParametresConnexionClientRiche::SetAdresseExterne(const String& AValeur) {
  FAdresseExterne = AValeur;
  Ecrire();
}

void TParametresConnexionClientRiche::SetPortExterne(uint16_t AValeur) {
  FPortExterne = AValeur;
  Ecrire();
}

} // namespace Quorlin
