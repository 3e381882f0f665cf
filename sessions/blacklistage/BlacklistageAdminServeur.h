// Protection of the administration-server authentication against password
// guessing.  Failed logins are counted per workstation (the blacklisting
// GUID the console announces) and per peer address (the remote address of
// the connection the request came through, which the console cannot choose).
// A count that reaches its threshold refuses the requests for a duration that
// doubles at each blacklisting (3, 6, 12, 24, then 30 minutes); a request is
// refused when either count is blacklisted.  A count is forgotten 30 minutes
// after its last admitted request or result.
//
// The log "BlacklistageAdmin" tells each step; each blacklisting goes to the
// operations journal.  No lock: the service calls one request at a time.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "foundation/Temps.h"
#include "operations/journals/I_CustomJournal.h"

#include <map>
#include <vector>

namespace Quorlin {

// One workstation or one peer address.
struct TypeInfoDemandeAuthentification {
  String StrIdBlacklistage;   // braced GUID, or the peer's address text
  String StrInfoItineraire;   // route of the first request
  int32_t NbEchecs = 0;
  int32_t SeuilBlacklistage = 0;
  int64_t TickDernierLogin = 0;
  int64_t DureeBlacklistage = 0;  // ms
  TBytes AdressePair;         // a workstation's last peer address, empty when unknown
};

struct IBlacklistageAdminServeur : IInterface {
  QL_INTERFACE(IBlacklistageAdminServeur, IInterface, "{6E0C2B51-2F0B-4C55-9E53-6A3D1B7C8E21}")
  virtual bool AutoriserDemandeAuthentification(const TGUID& AIdBlacklistage,
                                                const std::vector<TypeInfoEtapeItineraire>& AItineraire) = 0;
  virtual void EnregistrerResultatAuthentification(const TGUID& AIdBlacklistage, bool AReussite) = 0;
};

class TBlacklistageAdminServeur : public TImplemente<TObjetInterfacable, IBlacklistageAdminServeur> {
  QL_CLASSE(TBlacklistageAdminServeur, TObjetInterfacable)
public:
  static constexpr int32_t SeuilInitialPoste = 3;
  static constexpr int32_t SeuilInitialAdresse = 15;
  static constexpr int64_t DureeInitiale = 180000;
  static constexpr int64_t DureeMax = 1800000;
  static constexpr int64_t DelaiOubli = 1800000;
  static constexpr size_t NombreMaxPostes = 10000;

  // The log goes to ARepertoireJournaux/BlacklistageAdmin (off without a
  // folder).
  TBlacklistageAdminServeur(TRef<IAdminJournalEvenement> AJournalEvenements, const String& ARepertoireJournaux,
                            TypeHorlogeTicks AHorloge = &TickCountMs, size_t ANombreMaxPostes = NombreMaxPostes);

  bool AutoriserDemandeAuthentification(const TGUID& AIdBlacklistage,
                                        const std::vector<TypeInfoEtapeItineraire>& AItineraire) override;
  void EnregistrerResultatAuthentification(const TGUID& AIdBlacklistage, bool AReussite) override;

  // One line per step: its number, " - ", its description as JSON, CR LF.
  static String TexteItineraire(const std::vector<TypeInfoEtapeItineraire>& AItineraire);
  // The remote address of the route's channel; empty when it has none.
  static TBytes AdressePairItineraire(const std::vector<TypeInfoEtapeItineraire>& AItineraire);

  std::vector<TypeInfoDemandeAuthentification> Postes() const;
  std::vector<TypeInfoDemandeAuthentification> Adresses() const;
  TRef<ICustomJournal> Journal() const { return FJournal; }

private:
  template <class K> using TTable = std::map<K, TypeInfoDemandeAuthentification>;

  static bool EstBlackliste(const TypeInfoDemandeAuthentification& AInfo) {
    return AInfo.NbEchecs >= AInfo.SeuilBlacklistage;
  }
  template <class K> void PurgerTable(TTable<K>& ATable, int64_t AMaintenant);
  void Purger();
  template <class K> void FaireDeLaPlace(TTable<K>& ATable);
  // The result on one count, journaled when it blacklists.
  void AppliquerResultat(TypeInfoDemandeAuthentification& AInfo, bool AReussite);
  void Tracer(const String& ALigne);

  TRef<IAdminJournalEvenement> FJournalEvenements;
  TRef<ICustomJournal> FJournal;
  TypeHorlogeTicks FHorloge;
  size_t FNombreMaxPostes;
  TTable<TGUID> FPostes;
  TTable<TBytes> FAdresses;  // by peer key
};

} // namespace Quorlin
