// The TCP server's connection-security settings in the controller's
// application parameters: the section "ParametresSecuriteClientServeur"
// (version 2), read once at start-up and written after every change.  A
// section of the older layout (version 1: one ";"-separated text) is
// converted the first time it is read.
//
// A damaged entry (an unknown kind of address, an unreadable number) is
// journaled and skipped: the other settings still apply, and the section is
// written back whole, so that one bad line never keeps the controller from
// starting or leaves the stored section half-read.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "sessions/blacklistage/BlackListageClientServeur.h"

namespace Quorlin {

QL_RESSOURCE(StockageParametresSecurite, RS_EntreeParametresSecuriteIgnoree_SS,
             u"Paramètres de sécurité client/serveur : entrée ignorée \"%s\" (%s)")

inline constexpr const char16_t* NomSectionParametresSecurite = u"ParametresSecuriteClientServeur";
inline constexpr const char16_t* NomSectionParametresSecuriteV1 = u"PARAMETRESSECURITECLIENTSERVEUR";

class TStockageParametresSecurite : public TObjet {
  QL_CLASSE(TStockageParametresSecurite, TObjet)
public:
  // Nothing is owned: the engine and the level belong to the TCP server's
  // blacklisting.  Without persistence nothing is read nor written; without
  // journal the skipped entries go unrecorded.
  TStockageParametresSecurite(IPersistanceParametresApplicatif* APersistance,
                              TBlackListageClientServeur* ABlackListageClientServeur, int32_t* ANiveauSecurite,
                              IAdminJournalEvenement* AJournalEvenements);

  // Applies the stored section; writes it back in version 2 when it came
  // from the shared document, was not version 2 or held a skipped entry.
  void Lire();
  // The current settings as a version 2 section, then the file is saved.
  void Ecrire();

  // The two layouts on their own (the fuzzers and the tests reach them).
  // Each returns false when it skipped an entry.
  bool LireSectionV1(const TNoeudXml& ASection);
  bool LireSectionV2(const TNoeudXml& ASection);
  bool LireParametresV1(const String& ATexte);
  void EcrireSection(TNoeudXml& ASection) const;

private:
  bool LireEntreeIPV1(const String& AEntree, TypePlagesIpBlacklistage& APlages);
  void Ignorer(const String& AEntree, const String& ARaison);

  TRef<IPersistanceParametresApplicatif> FPersistance;
  TBlackListageClientServeur* FBlackListageClientServeur;
  int32_t* FNiveauSecurite;
  TRef<IAdminJournalEvenement> FJournalEvenements;
};

} // namespace Quorlin
