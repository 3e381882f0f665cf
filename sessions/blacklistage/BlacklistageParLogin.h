// Suspension of a login after repeated failed authentications.
//
// Failures are counted per login and client address: a stranger who knows a
// login cannot lock its owner out from elsewhere.  Past the allowed failures
// the pair is refused for the suspension duration; a success forgets the
// pair's count; a count is forgotten when its delay passes without failure.
//
// A ceiling counts the failures of a login from every address, so that
// cycling addresses does not give unlimited guesses.  Past it the login is
// slowed, not refused: the addresses share one attempt per interval (the
// forgetting delay over the ceiling, which keeps the guesses at the pace the
// ceiling allows).  That attempt is not first come, first served: an address
// that already failed for the login takes it only once it has been free for
// three intervals more, while an address without failure takes it as soon
// as it is free, so that strangers who keep failing from their addresses do
// not use up the turn of the owner who comes from a new one (he gets it at
// once unless one of them took it in the last interval, and always once the
// wait he is told is over);
// and an attempt whose password proves right gives its turn back, so that
// the owner's logins use up nobody's.  Nothing of this raises the pace of
// the guesses: every failed one still takes a turn.  The owner's own places pass as if nothing happened: the
// controller's machine (its local socket, 127.0.0.1 and ::1) and the
// addresses the login succeeded from in the last 30 days.  The other
// addresses of 127.0.0.0/8 are only used by programs that bind them on
// purpose: they count as any address.
//
// Only the SHA-256 of the login digest is kept, the form in which logins that
// compare equal share one count.  At most 100,000 counts of each kind are
// kept; past that the one whose last failure is the oldest goes, a suspended
// one only when every count is suspended.  No lock: the callers serialise
// their calls.
#pragma once

#include "communication/I_AdminJournalEvenement.h"
#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"
#include "sessions/blacklistage/ReussitesRecentesLogin.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(BlacklistageParLogin, RS_SuspensionLoginControleur_DDDDD,
             u"À tous les niveaux, sur le site du contrôleur comme depuis les programmes, un identifiant est suspendu %d minutes sur une adresse IP après %d échecs depuis "
             u"celle-ci ; au-delà de %d échecs toutes adresses confondues, il n'accepte plus qu'un essai toutes les %d "
             u"secondes, sauf depuis le contrôleur lui-même et les adresses de ses connexions des %d derniers jours")

// The controller's rules, which its security page states.
inline constexpr int32_t EchecsParAdresseLoginControleur = 3;
inline constexpr int64_t DelaiSuspensionLoginControleur = 900000;

// Where a login attempt comes from.
struct TypeProvenanceLogin {
  // The client's address (4 or 16 bytes).  An empty one stands for every
  // caller that gives none: they all share one count, which a stranger
  // fills for everybody, and none is ever trusted.
  TBytes Adresse;
  // The controller's own local socket.
  bool SocketLocal = false;

  TypeProvenanceLogin() = default;
  TypeProvenanceLogin(TBytes AAdresse) : Adresse(std::move(AAdresse)) {}
  static TypeProvenanceLogin Locale() {
    TypeProvenanceLogin p;
    p.SocketLocal = true;
    return p;
  }
  // The controller's machine: its local socket, 127.0.0.1 or ::1.
  bool EstMachineLocale() const;
  // As the journal names it: "10.0.0.1", "2001:db8:1:2::/64" (IPv6 by its
  // /64), "socket local", "adresse inconnue".
  String Texte() const;
};

// What the login suspension does, from the values the controller applies:
// the same sentence on every page that shows the security levels.
String TexteSuspensionLoginControleur();

struct IBlacklistageParLogin : IInterface {
  QL_INTERFACE(IBlacklistageParLogin, IInterface, "{24C7285D-C130-4F1B-B72D-541C78F6C9CE}")
  // AAttente: when refused, 0 for a suspension; for a slowed login, the
  // milliseconds before it may be tried again from there.
  virtual bool AutoriserLogin(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                              int64_t& AAttente) = 0;
  virtual void EnregistrerReussite(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance) = 0;
  // ADureeBlacklistage: 0 unless this failure suspends the login, then the
  // suspension duration in milliseconds.
  virtual void EnregistrerEchec(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                                int64_t& ADureeBlacklistage) = 0;
  // A right secret for an account that may not log in (ARaison, for the
  // journal only): counted as a failure, journalled as a refusal.
  virtual void EnregistrerRefus(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                                const String& ARaison, int64_t& ADureeBlacklistage) = 0;
};

class TBlacklistageParLogin : public TImplemente<TObjetInterfacable, IBlacklistageParLogin> {
  QL_CLASSE(TBlacklistageParLogin, TObjetInterfacable)
public:
  static constexpr int32_t PlafondEchecsParDefaut = 30;
  static constexpr size_t NombreMaxElements = 100000;
  // Past the ceiling, how many intervals more an address that failed for
  // the login waits once the turn is free.
  static constexpr int32_t IntervallesCedesApresEchec = 3;
  // The pace the ceiling itself allows, a second at least: slowing gives no
  // more guesses than refusing did.
  static constexpr int64_t IntervalleRalentiPour(int64_t ADelaiOubli, int32_t APlafondEchecs) {
    const int64_t i = ADelaiOubli / (APlafondEchecs > 0 ? APlafondEchecs : 1);
    return i > 1000 ? i : 1000;
  }

  // ANombreEchecs failures per login and address, each within ADelaiOubli
  // of the previous, suspend for ADureeBlacklistage (ms); past
  // APlafondEchecs failures from all addresses the login is slowed.  At most
  // ANombreMaxElements counts of each kind.  The successes are remembered in
  // memory only until MemoriserReussites.
  TBlacklistageParLogin(TRef<IAdminJournalEvenement> AJournalEvenements, int32_t ANombreEchecs, int64_t ADelaiOubli,
                        int64_t ADureeBlacklistage, TypeHorlogeTicks AHorloge = &TickCountMs,
                        int32_t APlafondEchecs = PlafondEchecsParDefaut, size_t ANombreMaxElements = NombreMaxElements);

  bool AutoriserLogin(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                      int64_t& AAttente) override;
  void EnregistrerReussite(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance) override;
  void EnregistrerEchec(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance,
                        int64_t& ADureeBlacklistage) override;
  void EnregistrerRefus(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance, const String& ARaison,
                        int64_t& ADureeBlacklistage) override;

  // Where the places of recent successes are kept from now on.
  void MemoriserReussites(std::unique_ptr<TReussitesRecentesLogin> AReussites);
  const TReussitesRecentesLogin& Reussites() const { return *FReussites; }
  // Past the ceiling, one attempt per this many milliseconds.
  int64_t IntervalleRalenti() const { return FIntervalleRalenti; }

  // Counts per login and address, and per login.
  size_t NombreElements() const { return FParAdresse.Taille() + FParLogin.Taille(); }

private:
  // A failure counted; ARaison: that of a refusal, empty for a wrong secret.
  void CompterEchec(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance, const String& ARaison,
                    int64_t& ADureeBlacklistage);

  using TEmpreinte = std::array<uint8_t, 32>;
  // The login's digest, and the client's address (Longueur 0, 4 or 16);
  // the digest alone for the count of the login.
  struct TCle {
    TEmpreinte Empreinte{};
    std::array<uint8_t, 16> Adresse{};
    uint8_t Longueur = 0;
    bool operator==(const TCle&) const = default;
  };
  struct THachageCle {
    size_t operator()(const TCle& ACle) const;
  };

  // Failure counts, at most a given number: past it the count whose last
  // failure is the oldest goes, a refusing one only when all refuse.
  class TCompteurs {
  public:
    TCompteurs(int32_t ANombreEchecs, int64_t ADelaiOubli, int64_t ADureeBlacklistage, size_t ANombreMax);
    // The watched list points into the table.
    TCompteurs(const TCompteurs&) = delete;
    TCompteurs& operator=(const TCompteurs&) = delete;
  private:
    struct TElement;
    using TNoeud = std::pair<const TCle, TElement>;
    struct TElement {
      int32_t Points = 0;  // failures still allowed; 0 or less: refused
      int64_t TickCountAmnistie = 0;
      // While refused, for a count that slows: when the next attempt may go.
      int64_t TickProchainEssai = 0;
      // Neighbours in the watched list, while watched.
      TNoeud* Precedent = nullptr;
      TNoeud* Suivant = nullptr;
    };
    using TTable = std::unordered_map<TCle, TElement, THachageCle>;

  public:
    // A count looked up first, so that the two kinds' lookups, which miss
    // the cache in tables this large, go out together; then used before
    // the table changes.
    using TPlace = TTable::iterator;
    TPlace Chercher(const TCle& ACle) { return FElements.find(ACle); }
    TPlace Fin() { return FElements.end(); }
    bool EstRefuse(TPlace APlace) const { return APlace != FElements.end() && APlace->second.Points <= 0; }
    // For a refused count: the attempt may go when its interval has passed
    // since the last one that went (AAttenteApresEchec more for an address
    // that failed), which
    // it then becomes; else AAttente.  AEchuPrecedent: when the attempt before
    // fell due, for Rendre.
    bool PrendreEssai(TPlace APlace, int64_t AMaintenant, int64_t AIntervalle, int64_t AAttenteApresEchec,
                      int64_t& AAttente, int64_t& AEchuPrecedent);
    // The turn taken at AMaintenant given back, due again as at AEchu; false
    // when another has been taken since.
    bool Rendre(const TCle& ACle, int64_t APris, int64_t AIntervalle, int64_t AEchu);
    // A count that has just come to refuse: its first attempt due now.
    void OuvrirEssais(const TCle& ACle, int64_t AMaintenant);
    // One more failure; true when it suspends.
    bool CompterEchec(const TCle& ACle, TPlace APlace, int64_t AMaintenant);
    void Effacer(const TCle& ACle);
    // Forgets the counts whose time is below AMaintenant.
    void Purger(int64_t AMaintenant);
    size_t Taille() const { return FElements.size(); }
    // No count refuses: every one is watched.
    bool AucunRefuse() const { return FElements.size() == FNombreSurveilles; }

  private:
    // A refused count's forgetting time as it was scheduled; stale once the
    // count moved on.
    struct TEcheance {
      int64_t Tick;
      TCle Cle;
    };
    struct TEcheancePlusTardive {
      bool operator()(const TEcheance& A, const TEcheance& B) const { return A.Tick > B.Tick; }
    };
    void Planifier(TTable::iterator AIt, bool AEtaitSurveille);
    bool EcheanceValide(const TEcheance& AEcheance) const;
    void Oublier(TTable::iterator AIt);
    void Enchainer(TNoeud& ANoeud);
    void Dechainer(TNoeud& ANoeud);
    void OublierPlusAncien();
    void CompacterRefuses();

    int32_t FNombreEchecs;
    int64_t FDelaiOubli;
    int64_t FDureeBlacklistage;
    size_t FNombreMax;
    TTable FElements;
    // Watched counts all fall due ADelaiOubli after their last failure: kept
    // in the order of their last failure, they are in the order of their
    // forgetting times; the list runs through the table's own elements, so
    // that watching a count allocates nothing.  Refused ones mix two delays:
    // a heap.
    TNoeud* FPremierSurveille = nullptr;
    TNoeud* FDernierSurveille = nullptr;
    size_t FNombreSurveilles = 0;
    std::vector<TEcheance> FEcheancesRefuses;
  };

  static TEmpreinte EmpreinteDeLogin(const TypeLoginOffusque& ALogin);
  static TCle CleAdresse(const TEmpreinte& AEmpreinte, const TypeProvenanceLogin& AProvenance);
  static TCle CleLogin(const TEmpreinte& AEmpreinte);
  // The login's success from that address is remembered.
  bool EstLieuDuTitulaire(const TCle& ACleAdresse, const TypeProvenanceLogin& AProvenance) const;
  void Purger();
  void Journaliser(int32_t AStatut, const String& AMessage);

  TRef<IAdminJournalEvenement> FJournalEvenements;
  int64_t FDureeBlacklistage;
  TypeHorlogeTicks FHorloge;
  int32_t FPlafondEchecs;
  int64_t FIntervalleRalenti;
  TCompteurs FParAdresse;
  TCompteurs FParLogin;  // the ceiling
  std::unique_ptr<TReussitesRecentesLogin> FReussites;
  // The slowed turns taken, until their password is known: by the login's
  // digest, the address that took it, when, and when the one before fell
  // due.  A few at a time: the check follows at once.
  struct TTourPris {
    TCle Adresse;
    int64_t Pris = 0;
    int64_t EchuPrecedent = 0;
  };
  struct THachageEmpreinte {
    size_t operator()(const TEmpreinte& AEmpreinte) const;
  };
  std::unordered_map<TEmpreinte, TTourPris, THachageEmpreinte> FToursPris;
};

} // namespace Quorlin
