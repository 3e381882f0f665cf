/*
 * Counts failed logins in two tables, one per login and address, one per login over all addresses.
 * The first suspends the login from that address; the second, at its ceiling, leaves one try per
 * interval to callers outside the holder's known places. AutoriserLogin comes before the password
 * check and one of the Enregistrer methods after it, with the same login and provenance, since the
 * result settles the turn noted in FToursPris. Each table is a TCompteurs, which lists its watched
 * counts and keeps its refused ones in a heap, so that expiry need not scan everything.
 */
#include "sessions/blacklistage/BlacklistageParLogin.h"

#include "operations/journals/BornesJournaux.h"
#include "platform/rtl/Format.h"
#include "sessions/blacklistage/AdressesBlacklistage.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <algorithm>
#include <cstring>

namespace Quorlin {

namespace DetailBlacklistageParLogin {
const std::vector<String> CategoriesSecuriteLogin{u"SECURITE"};
// The key length that stands for the local socket (addresses have 4 or 16).
constexpr uint8_t LongueurSocketLocal = 1;
} // namespace DetailBlacklistageParLogin

using namespace DetailBlacklistageParLogin;

bool TypeProvenanceLogin::EstMachineLocale() const {
  if (SocketLocal) return true;
  const TBytes a = NormaliserAdresseIp(Adresse);
  static const TBytes v4{127, 0, 0, 1};
  static const TBytes v6 = [] {
    TBytes b(16, 0);
    b[15] = 1;
    return b;
  }();
  return a == v4 || a == v6;
}

// Gives the text of the peer key, not of the raw address, so the journal names the same unit that
// the counts use.
String TypeProvenanceLogin::Texte() const {
  if (SocketLocal) return u"socket local";
  if (Adresse.size() != 4 && Adresse.size() != 16) return u"adresse inconnue";
  return TexteCleAdressePair(CleAdressePair(Adresse));
}

// The figures come from the constants rather than from the text, so the message follows them when
// they change. Their order must match the placeholders of the resource: minutes, two failure
// counts, seconds, days.
String TexteSuspensionLoginControleur() {
  using B = TBlacklistageParLogin;
  return Format(
      Res(RS_SuspensionLoginControleur_DDDDD),
      {static_cast<int32_t>(DelaiSuspensionLoginControleur / 60000), EchecsParAdresseLoginControleur,
       B::PlafondEchecsParDefaut,
       static_cast<int32_t>(B::IntervalleRalentiPour(DelaiSuspensionLoginControleur, B::PlafondEchecsParDefaut) / 1000),
       static_cast<int32_t>(TReussitesRecentesLogin::DureeMemoireMs / 86400000)});
}

// Members are initialised in the order of their declaration, not of this list: FPlafondEchecs must
// stay declared before FIntervalleRalenti and FParLogin, which read it.
TBlacklistageParLogin::TBlacklistageParLogin(TRef<IAdminJournalEvenement> AJournalEvenements, int32_t ANombreEchecs,
                                             int64_t ADelaiOubli, int64_t ADureeBlacklistage,
                                             TypeHorlogeTicks AHorloge, int32_t APlafondEchecs,
                                             size_t ANombreMaxElements)
    : FJournalEvenements(std::move(AJournalEvenements)),
      FDureeBlacklistage(ADureeBlacklistage),
      FHorloge(AHorloge),
      FPlafondEchecs(std::max(APlafondEchecs, 1)),
      FIntervalleRalenti(IntervalleRalentiPour(ADelaiOubli, FPlafondEchecs)),
      FParAdresse(ANombreEchecs, ADelaiOubli, ADureeBlacklistage, ANombreMaxElements),
      FParLogin(FPlafondEchecs, ADelaiOubli, ADureeBlacklistage, ANombreMaxElements),
      FReussites(std::make_unique<TReussitesRecentesLogin>()) {}

// A null memory is ignored and the current one kept: FReussites is dereferenced elsewhere without
// a test.
void TBlacklistageParLogin::MemoriserReussites(std::unique_ptr<TReussitesRecentesLogin> AReussites) {
  if (AReussites) FReussites = std::move(AReussites);
}

size_t TBlacklistageParLogin::THachageCle::operator()(const TCle& ACle) const {
  // The digest is a SHA-256: its first bytes are already spread.
  uint64_t h;
  std::memcpy(&h, ACle.Empreinte.data(), sizeof h);
  uint64_t a, b;
  std::memcpy(&a, ACle.Adresse.data(), sizeof a);
  std::memcpy(&b, ACle.Adresse.data() + 8, sizeof b);
  // The length goes into the top byte, so that keys with the same address bytes but another length
  // hash apart; the final shift brings the high bits down to where a table size is likely to look.
  h ^= (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (uint64_t(ACle.Longueur) << 56);
  return static_cast<size_t>(h ^ (h >> 29));
}

TBlacklistageParLogin::TEmpreinte TBlacklistageParLogin::EmpreinteDeLogin(const TypeLoginOffusque& ALogin) {
  TEmpreinte r;
  CalculerEmpreinteEmpreinteLogin(ALogin, r);
  return r;
}

// An address of any other size leaves the key as CleLogin builds it, so all the unknown
// provenances of a login share one count. It does not clash with the login's own count, which
// lives in the other table.
TBlacklistageParLogin::TCle TBlacklistageParLogin::CleAdresse(const TEmpreinte& AEmpreinte,
                                                              const TypeProvenanceLogin& AProvenance) {
  TCle cle;
  cle.Empreinte = AEmpreinte;
  const TBytes& AAdresse = AProvenance.Adresse;
  if (AProvenance.SocketLocal) {
    cle.Longueur = LongueurSocketLocal;
  } else if (AAdresse.size() == 4 || AAdresse.size() == 16) {
    // An IPv4 address is already a peer key: no copy on the path of every login.
    TBytes pair;
    // The reference binds either to pair or to the caller's bytes, so pair must outlive it. The
    // length stored below is that of the peer key, not of the address received.
    const TBytes& adresse = AAdresse.size() == 16 ? (pair = CleAdressePair(AAdresse)) : AAdresse;
    std::copy_n(adresse.begin(), adresse.size(), cle.Adresse.begin());
    cle.Longueur = static_cast<uint8_t>(adresse.size());
  }
  return cle;
}

TBlacklistageParLogin::TCle TBlacklistageParLogin::CleLogin(const TEmpreinte& AEmpreinte) {
  TCle cle;
  cle.Empreinte = AEmpreinte;
  return cle;
}

void TBlacklistageParLogin::Purger() {
  const int64_t maintenant = FHorloge();
  FParAdresse.Purger(maintenant);
  FParLogin.Purger(maintenant);
}

namespace DetailBlacklistageParLogin {
// What the memory of successes is given for a login and an address: the
// login's digest, the address's length, the address.
struct TCleReussite {
  // Digest, length byte and the longest address make 49 bytes; an IPv4 key uses the first 37 of
  // them (33 + 4). Longueur tells how many count.
  std::array<uint8_t, 32 + 1 + 16> Octets{};
  size_t Longueur = 0;
};
template <class TCle> TCleReussite CleReussite(const TCle& ACle) {
  TCleReussite r;
  std::copy(ACle.Empreinte.begin(), ACle.Empreinte.end(), r.Octets.begin());
  r.Octets[32] = ACle.Longueur;
  std::copy_n(ACle.Adresse.begin(), ACle.Longueur, r.Octets.begin() + 33);
  r.Longueur = 33 + ACle.Longueur;
  return r;
}
} // namespace DetailBlacklistageParLogin

// Tells whether the login's slowed pace can be skipped. A key of neither 4 nor 16 bytes is turned
// down before the lookup, just as EnregistrerReussite does not store one.
bool TBlacklistageParLogin::EstLieuDuTitulaire(const TCle& ACleAdresse, const TypeProvenanceLogin& AProvenance) const {
  if (AProvenance.EstMachineLocale()) return true;
  if (ACleAdresse.Longueur != 4 && ACleAdresse.Longueur != 16) return false;
  const TCleReussite cle = CleReussite(ACleAdresse);
  return FReussites->Contient(cle.Octets.data(), cle.Longueur);
}

// Returns false with AAttente at 0 for a suspended address, and with the milliseconds left to wait
// when the login is only slowed and no turn is free.
bool TBlacklistageParLogin::AutoriserLogin(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                                           int64_t& AAttente) {
  AAttente = 0;
  // Must precede the test below, or suspensions that have run out would still count as refusals.
  Purger();
  // Most of the time nobody is suspended: no digest to compute.
  if (FParAdresse.AucunRefuse() && FParLogin.AucunRefuse()) return true;
  TEmpreinte empreinte = EmpreinteDeLogin(ALogin);
  const TCle cleAdresse = CleAdresse(empreinte, AProvenance);
  const TCompteurs::TPlace parAdresse = FParAdresse.Chercher(cleAdresse);
  const TCompteurs::TPlace parLogin = FParLogin.Chercher(CleLogin(empreinte));
  // The address's own suspension comes first and spares nobody, not even a place where the holder
  // has succeeded before.
  if (FParAdresse.EstRefuse(parAdresse)) return false;
  if (!FParLogin.EstRefuse(parLogin) || EstLieuDuTitulaire(cleAdresse, AProvenance)) return true;
  // An address that failed for the login yields the turn to those that did not.
  const bool apresEchec = parAdresse != FParAdresse.Fin();
  // Only a login at its ceiling, tried from a place not known for it, gets this far and needs a
  // turn.
  const int64_t maintenant = FHorloge();
  int64_t echuPrecedent = 0;
  if (!FParLogin.PrendreEssai(parLogin, maintenant, FIntervalleRalenti,
                              apresEchec ? IntervallesCedesApresEchec * FIntervalleRalenti : 0, AAttente, echuPrecedent))
    return false;
  // Turns whose password was never told (a check that raised) are dropped.
  if (FToursPris.size() >= 1024)
    std::erase_if(FToursPris, [&](const auto& ATour) { return maintenant - ATour.second.Pris > FIntervalleRalenti; });
  // One turn is kept per login. Overwriting an older one loses nothing: the new turn has moved the
  // due time, so Rendre would turn the older one down.
  FToursPris[empreinte] = TTourPris{cleAdresse, maintenant, echuPrecedent};
  return true;
}

size_t TBlacklistageParLogin::THachageEmpreinte::operator()(const TEmpreinte& AEmpreinte) const {
  uint64_t h;
  std::memcpy(&h, AEmpreinte.data(), sizeof h);
  return static_cast<size_t>(h);
}

// Clears the count of this address only, gives back the turn if this address took it, and
// remembers the place so that later logins from it skip the slowed pace.
void TBlacklistageParLogin::EnregistrerReussite(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance) {
  Purger();
  TEmpreinte empreinte = EmpreinteDeLogin(ALogin);
  // Where the account was entered from is the first thing its owner asks.
  if (FJournalEvenements)
    Journaliser(0, Format(u"Réussite authentification avec l'identifiant %s depuis %s.",
                          {TexteExterieurJournal(ALogin.GetEnClair()), AProvenance.Texte()}));
  // The ceiling stays: a success of the owner must not reopen the guesses
  // of the other addresses.
  const TCle cleAdresse = CleAdresse(empreinte, AProvenance);
  FParAdresse.Effacer(cleAdresse);
  // The turn this right password took is given back: the owner's logins do
  // not use up the strangers' pace, nor the strangers his.
  if (auto tour = FToursPris.find(empreinte); tour != FToursPris.end()) {
    // A turn taken by another address is not this one's to give back.
    if (tour->second.Adresse == cleAdresse)
      FParLogin.Rendre(CleLogin(empreinte), tour->second.Pris, FIntervalleRalenti, tour->second.EchuPrecedent);
    FToursPris.erase(tour);
  }
  // The controller's machine is trusted anyway; an unknown address never is.
  if ((cleAdresse.Longueur == 4 || cleAdresse.Longueur == 16) && !AProvenance.EstMachineLocale()) {
    const TCleReussite cle = CleReussite(cleAdresse);
    FReussites->Ajouter(cle.Octets.data(), cle.Longueur);
  }
}

void TBlacklistageParLogin::EnregistrerEchec(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                                             int64_t& ADureeBlacklistage) {
  CompterEchec(ALogin, AProvenance, String(), ADureeBlacklistage);
}

void TBlacklistageParLogin::EnregistrerRefus(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                                             const String& ARaison, int64_t& ADureeBlacklistage) {
  CompterEchec(ALogin, AProvenance, ARaison, ADureeBlacklistage);
}

// Common path of a wrong password (empty ARaison) and of a refusal with its reason: both cost a
// point in each table. ADureeBlacklistage becomes non-zero only on the failure that starts a
// suspension of the address.
void TBlacklistageParLogin::CompterEchec(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                                         const String& ARaison, int64_t& ADureeBlacklistage) {
  const int64_t maintenant = FHorloge();
  Purger();
  ADureeBlacklistage = 0;
  TEmpreinte empreinte = EmpreinteDeLogin(ALogin);
  // Anyone may try any name: it goes to the journal short, on one line.
  const String login = FJournalEvenements ? TexteExterieurJournal(ALogin.GetEnClair()) : String();
  const String depuis = FJournalEvenements ? AProvenance.Texte() : String();
  if (FJournalEvenements && ARaison.empty())
    Journaliser(1, Format(u"Échec d'authentification avec l'identifiant %s depuis %s.", {login, depuis}));
  else if (FJournalEvenements)
    Journaliser(1, Format(u"Refus de l'authentification avec l'identifiant %s depuis %s : %s", {login, depuis, ARaison}));
  const TCle cleAdresse = CleAdresse(empreinte, AProvenance);
  const TCle cleLogin = CleLogin(empreinte);
  // Both places are looked up after the purge, which may erase elements. They stay good for the
  // two calls below, since counting in one table does not touch the other.
  const TCompteurs::TPlace parAdresse = FParAdresse.Chercher(cleAdresse);
  const TCompteurs::TPlace parLogin = FParLogin.Chercher(cleLogin);
  const bool suspendu = FParAdresse.CompterEchec(cleAdresse, parAdresse, maintenant);
  const bool ralenti = FParLogin.CompterEchec(cleLogin, parLogin, maintenant);
  // Comes after the count, which may just have created the element. The first slowed try is due at
  // once; the interval runs from the moment it is taken.
  if (ralenti) FParLogin.OuvrirEssais(cleLogin, maintenant);
  // A failure uses up its turn: forgotten here, it cannot be given back by a later success.
  FToursPris.erase(empreinte);
  if (suspendu) {
    if (FJournalEvenements)
      Journaliser(2, Format(u"Suspension de l'identifiant %s depuis %s pendant %d minutes.",
                            {login, depuis, FDureeBlacklistage / 60000}));
    ADureeBlacklistage = FDureeBlacklistage;
  }
  if (ralenti && FJournalEvenements)
    Journaliser(2, Format(u"Identifiant %s : %d échecs toutes adresses confondues, un essai toutes les %d secondes "
                          u"hors des adresses de ses connexions récentes.",
                          {login, FPlafondEchecs, FIntervalleRalenti / 1000}));
}

TBlacklistageParLogin::TCompteurs::TCompteurs(int32_t ANombreEchecs, int64_t ADelaiOubli, int64_t ADureeBlacklistage,
                                              size_t ANombreMax)
    : FNombreEchecs(ANombreEchecs),
      FDelaiOubli(ADelaiOubli),
      FDureeBlacklistage(ADureeBlacklistage),
      FNombreMax(std::max<size_t>(ANombreMax, 1)) {}

// APlace must be an element, not Fin(). With a try due at 100000, a caller at 130000 takes it, and
// for an interval of 60000 the next is due at 190000. Had that caller owed 60000 more after a
// failure, it would be told to wait 30000 and the due time would not move.
bool TBlacklistageParLogin::TCompteurs::PrendreEssai(TPlace APlace, int64_t AMaintenant, int64_t AIntervalle,
                                                     int64_t AAttenteApresEchec, int64_t& AAttente,
                                                     int64_t& AEchuPrecedent) {
  TElement& e = APlace->second;
  const int64_t du = e.TickProchainEssai + AAttenteApresEchec;
  if (AMaintenant < du) {
    AAttente = du - AMaintenant;
    return false;
  }
  AEchuPrecedent = e.TickProchainEssai;
  e.TickProchainEssai = AMaintenant + AIntervalle;
  return true;
}

// Undoes PrendreEssai only if nothing happened since: the due time must still be the one that turn
// set. A turn taken at 130000 for 60000 left 190000; finding it, this restores the earlier 100000.
// A count that is merely watched (Points > 0) is left alone.
bool TBlacklistageParLogin::TCompteurs::Rendre(const TCle& ACle, int64_t APris, int64_t AIntervalle, int64_t AEchu) {
  auto it = FElements.find(ACle);
  if (it == FElements.end() || it->second.Points > 0 || it->second.TickProchainEssai != APris + AIntervalle)
    return false;
  it->second.TickProchainEssai = AEchu;
  return true;
}

void TBlacklistageParLogin::TCompteurs::OuvrirEssais(const TCle& ACle, int64_t AMaintenant) {
  auto it = FElements.find(ACle);
  if (it != FElements.end()) it->second.TickProchainEssai = AMaintenant;
}

void TBlacklistageParLogin::TCompteurs::Effacer(const TCle& ACle) {
  auto it = FElements.find(ACle);
  if (it != FElements.end()) Oublier(it);
}

// Points are the failures left before suspension. With 3 allowed, they go 2, 1, 0 and the third
// failure suspends; a fourth gives -1 and returns false, so a suspension is announced once. APlace
// must come from Chercher on this table with no change in between.
bool TBlacklistageParLogin::TCompteurs::CompterEchec(const TCle& ACle, TPlace APlace, int64_t AMaintenant) {
  auto it = APlace;
  if (it != FElements.end()) {
    TElement& e = it->second;
    // Read before the decrement: Planifier needs to know whether the element was in the watched
    // list.
    const bool etaitSurveille = e.Points > 0;
    --e.Points;
    const bool suspend = e.Points == 0;
    if (suspend) e.TickCountAmnistie = AMaintenant + FDureeBlacklistage;
    // A failure during a suspension never shortens it.
    else e.TickCountAmnistie = std::max(e.TickCountAmnistie, AMaintenant + FDelaiOubli);
    Planifier(it, etaitSurveille);
    return suspend;
  }
  // Room is made before the insertion, so the table does not exceed FNombreMax, which is at least
  // 1.
  if (FElements.size() >= FNombreMax) OublierPlusAncien();
  TElement e;
  e.Points = FNombreEchecs - 1;
  bool suspend = false;
  if (e.Points > 0) {
    e.TickCountAmnistie = AMaintenant + FDelaiOubli;
  } else {
    // One failure allowed: this one suspends, like the last of several.
    e.Points = 0;
    e.TickCountAmnistie = AMaintenant + FDureeBlacklistage;
    suspend = true;
  }
  Planifier(FElements.emplace(ACle, e).first, false);
  return suspend;
}

// Files the element by its new state: watched ones at the tail of the list, refused ones in the
// heap. Every watched deadline is the last failure plus the same delay, so with a clock that does
// not go back the list stays sorted by deadline, and Purger relies on that.
void TBlacklistageParLogin::TCompteurs::Planifier(TTable::iterator AIt, bool AEtaitSurveille) {
  TElement& e = AIt->second;
  if (e.Points > 0) {
    // Its last failure is now the latest.
    if (AEtaitSurveille) Dechainer(*AIt);
    Enchainer(*AIt);
    return;
  }
  if (AEtaitSurveille) Dechainer(*AIt);
  // An earlier entry for the same key stays in the heap; EcheanceValide tells it apart by its
  // tick.
  FEcheancesRefuses.push_back(TEcheance{e.TickCountAmnistie, AIt->first});
  std::push_heap(FEcheancesRefuses.begin(), FEcheancesRefuses.end(), TEcheancePlusTardive());
  // A suspended login knocked at again and again leaves stale times behind.
  if (FEcheancesRefuses.size() > 4 * (FElements.size() - FNombreSurveilles) + 1024) CompacterRefuses();
}

// An entry is stale once its element is gone, is watched again or has another deadline. Two
// entries with the same tick do no harm: the first erases the element, and the second then finds
// nothing.
bool TBlacklistageParLogin::TCompteurs::EcheanceValide(const TEcheance& AEcheance) const {
  auto it = FElements.find(AEcheance.Cle);
  return it != FElements.end() && it->second.Points <= 0 && it->second.TickCountAmnistie == AEcheance.Tick;
}

void TBlacklistageParLogin::TCompteurs::Oublier(TTable::iterator AIt) {
  // The list points into the table's own nodes, so a watched node must be unlinked before it is
  // erased. A refused one only leaves a stale heap entry, dropped later.
  if (AIt->second.Points > 0) Dechainer(*AIt);
  FElements.erase(AIt);
}

// Appends at the tail; in an empty list the node becomes the first as well.
void TBlacklistageParLogin::TCompteurs::Enchainer(TNoeud& ANoeud) {
  ANoeud.second.Precedent = FDernierSurveille;
  ANoeud.second.Suivant = nullptr;
  (FDernierSurveille ? FDernierSurveille->second.Suivant : FPremierSurveille) = &ANoeud;
  FDernierSurveille = &ANoeud;
  ++FNombreSurveilles;
}

// A missing neighbour means an end of the list, so FPremierSurveille or FDernierSurveille moves
// instead. The node must be in the list, or the ends and the number would go wrong.
void TBlacklistageParLogin::TCompteurs::Dechainer(TNoeud& ANoeud) {
  TElement& e = ANoeud.second;
  (e.Precedent ? e.Precedent->second.Suivant : FPremierSurveille) = e.Suivant;
  (e.Suivant ? e.Suivant->second.Precedent : FDernierSurveille) = e.Precedent;
  e.Precedent = e.Suivant = nullptr;
  --FNombreSurveilles;
}

// Both loops stop at the first deadline not yet passed, which works because the list and the heap
// each present the earliest first. A deadline equal to AMaintenant still holds.
void TBlacklistageParLogin::TCompteurs::Purger(int64_t AMaintenant) {
  while (FPremierSurveille && FPremierSurveille->second.TickCountAmnistie < AMaintenant)
    Oublier(FElements.find(FPremierSurveille->first));
  while (!FEcheancesRefuses.empty() && FEcheancesRefuses.front().Tick < AMaintenant) {
    std::pop_heap(FEcheancesRefuses.begin(), FEcheancesRefuses.end(), TEcheancePlusTardive());
    // Refused elements are not in the list, so a plain erase is enough.
    if (EcheanceValide(FEcheancesRefuses.back())) FElements.erase(FEcheancesRefuses.back().Cle);
    FEcheancesRefuses.pop_back();
  }
}

void TBlacklistageParLogin::TCompteurs::OublierPlusAncien() {
  // A watched count goes first; a refused one only when none is watched.
  if (FPremierSurveille) {
    Oublier(FElements.find(FPremierSurveille->first));
    return;
  }
  // Stale entries are dropped on the way to the refused count that would be released soonest. Each
  // refused element has an entry with its current deadline, so one is found as long as the table
  // holds any.
  while (!FEcheancesRefuses.empty()) {
    std::pop_heap(FEcheancesRefuses.begin(), FEcheancesRefuses.end(), TEcheancePlusTardive());
    TEcheance e = FEcheancesRefuses.back();
    FEcheancesRefuses.pop_back();
    if (EcheanceValide(e)) {
      FElements.erase(e.Cle);
      return;
    }
  }
}

// Rebuilds the heap from the table with one entry per refused element. With 10 of them, Planifier
// calls this once the heap exceeds 4 * 10 + 1024 = 1064 entries, so the full scan stays rare.
void TBlacklistageParLogin::TCompteurs::CompacterRefuses() {
  std::vector<TEcheance> refuses;
  for (const auto& [cle, e] : FElements)
    if (e.Points <= 0) refuses.push_back(TEcheance{e.TickCountAmnistie, cle});
  std::make_heap(refuses.begin(), refuses.end(), TEcheancePlusTardive());
  FEcheancesRefuses = std::move(refuses);
}

// Callers pass status 0 for a success, 1 for a failure or refusal, and 2 for a suspension or
// slowdown.
void TBlacklistageParLogin::Journaliser(int32_t AStatut, const String& AMessage) {
  if (FJournalEvenements) FJournalEvenements->AjouterEvenement(CategoriesSecuriteLogin, AStatut, AMessage);
}

} // namespace Quorlin
