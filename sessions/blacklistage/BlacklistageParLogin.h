// Suspension of a login after repeated failed authentications.
//
// Failures are counted per login and client address: a stranger who knows a
// login cannot lock its owner out from elsewhere.  Past the allowed failures
// the pair is refused for the suspension duration; a success forgets the
// pair's count; a count is forgotten when its delay passes without failure.
// A ceiling counts the failures of a login from every address, so that
// cycling addresses does not give unlimited guesses.
//
// Only the SHA-256 of the login digest is kept, the form in which logins that
// compare equal share one count.  At most 100,000 counts of each kind are
// kept; past that the one whose last failure is the oldest goes, a suspended
// one only when every count is suspended.  No lock: the callers serialise
// their calls.
#pragma once

#include "communication/I_AdminJournalEvenement.h"
#include "foundation/Temps.h"
#include "platform/rtl/Offuscation.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace Quorlin {

struct IBlacklistageParLogin : IInterface {
  QL_INTERFACE(IBlacklistageParLogin, IInterface, "{24C7285D-C130-4F1B-B72D-541C78F6C9CE}")
  // AAdresse: the client's address (4 or 16 bytes).  An empty one stands
  // for every caller that gives none: they all share one count, which a
  // stranger fills for everybody.
  virtual bool AutoriserLogin(const TypeLoginOffusque& ALogin, const TBytes& AAdresse) = 0;
  virtual void EnregistrerReussite(const TypeLoginOffusque& ALogin, const TBytes& AAdresse) = 0;
  // ADureeBlacklistage: 0 unless this failure suspends the login, then the
  // suspension duration in milliseconds.
  virtual void EnregistrerEchec(const TypeLoginOffusque& ALogin, const TBytes& AAdresse, int64_t& ADureeBlacklistage) = 0;
};

class TBlacklistageParLogin : public TImplemente<TObjetInterfacable, IBlacklistageParLogin> {
  QL_CLASSE(TBlacklistageParLogin, TObjetInterfacable)
public:
  static constexpr int32_t PlafondEchecsParDefaut = 30;
  static constexpr size_t NombreMaxElements = 100000;

  // ANombreEchecs failures per login and address, each within ADelaiOubli
  // of the previous, suspend for ADureeBlacklistage (ms); APlafondEchecs
  // failures from all addresses suspend the login everywhere.  At most
  // ANombreMaxElements counts of each kind.
  TBlacklistageParLogin(TRef<IAdminJournalEvenement> AJournalEvenements, int32_t ANombreEchecs, int64_t ADelaiOubli,
                        int64_t ADureeBlacklistage, TypeHorlogeTicks AHorloge = &TickCountMs,
                        int32_t APlafondEchecs = PlafondEchecsParDefaut, size_t ANombreMaxElements = NombreMaxElements);

  bool AutoriserLogin(const TypeLoginOffusque& ALogin, const TBytes& AAdresse) override;
  void EnregistrerReussite(const TypeLoginOffusque& ALogin, const TBytes& AAdresse) override;
  void EnregistrerEchec(const TypeLoginOffusque& ALogin, const TBytes& AAdresse, int64_t& ADureeBlacklistage) override;

  // Counts per login and address, and per login.
  size_t NombreElements() const { return FParAdresse.Taille() + FParLogin.Taille(); }

private:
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
    bool EstRefuse(TPlace APlace) const { return APlace != FElements.end() && APlace->second.Points <= 0; }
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
  static TCle CleAdresse(const TEmpreinte& AEmpreinte, const TBytes& AAdresse);
  static TCle CleLogin(const TEmpreinte& AEmpreinte);
  void Purger();
  void Journaliser(int32_t AStatut, const String& AMessage);

  TRef<IAdminJournalEvenement> FJournalEvenements;
  int64_t FDureeBlacklistage;
  TypeHorlogeTicks FHorloge;
  TCompteurs FParAdresse;
  TCompteurs FParLogin;  // the ceiling
};

} // namespace Quorlin
