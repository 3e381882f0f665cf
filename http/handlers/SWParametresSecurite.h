// The security settings of the controller's TCP server, administered over
// SOAP: the security level, the filtering of applications, the address
// blocks of each kind of peer and the blacklist of misbehaving addresses.
// Everything is read from and handed back to the TCP server's blacklisting
// object, which keeps, applies and saves it.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "platform/rtl/Interface.h"
#include "sessions/blacklistage/ParametresSecuriteClientServeur.h"

namespace Quorlin {

struct IAdminJournalEvenement;
struct IBlackListageServeurTCP;

QL_RESSOURCE(SWParametresSecurite, SWParametresSecurite_RS_DeblocageIPSuspendues, u"Déblocage des IP suspendues")
QL_RESSOURCE(SWParametresSecurite, SWParametresSecurite_RS_EchecDeblocageIPSuspendues_S,
             u"Échec lors du déblocage des IP suspendues (%s)")

class TSWParametresSecurite : public TSWInvokableClass {
  QL_CLASSE(TSWParametresSecurite, TSWInvokableClass)
public:
  TSWParametresSecurite();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // The kind of a SOAP value by its rank; "Genre de paramètre de sécurité
  // inconnu." outside the nine kinds.
  static TypeParametreSecuriteClientServeur GenreDeValeur(const String& AValeur);
  // "Adresse IP invalide." for an address of another length than 0, 4 or 16.
  static String TexteAdresse(const TBytes& AAdresse);

  TValeurSoap GetListePostesConnectes();
  TValeurSoap GetDatesSaturation();
  TValeurSoap GetParametres();
  void AjouterBlocIpBlackListage(const String& ABlocIp, const String& AGenre);
  void SupprimerBlocIpBlackListage(const String& ABlocIp, const String& AGenre);
  // AEntrees: (block text, kind) pairs; all are read before anything is
  // handed over.
  void SetBlocsIpBlackListage(const std::vector<std::pair<String, String>>& AEntrees);
  void EffacerBlackList();

  IBlackListageServeurTCP* BlackListage() const { return FBlackListageServeurTCP.Get(); }

private:
  TRef<IBlackListageServeurTCP> FBlackListageServeurTCP;
  TRef<IAdminJournalEvenement> FAdminJournalEvenement;
};

} // namespace Quorlin
