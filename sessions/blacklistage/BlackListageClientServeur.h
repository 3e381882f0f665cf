// The controller's filter of TCP peers.  It classifies an address by the
// block lists of the security parameters (controlled, privileged, forbidden,
// the addresses of each kind of program) and keeps a points-based blacklist:
// declared kinds of event add a malus on failure and remove a bonus on
// success; an entry whose points reach the limit of its kind is refused until
// its exit delay has passed since its last event, and leaves with fewer
// points; a silent entry is forgotten.
//
// An entry is a peer (its address, an IPv6 one by its /64) or a peer with the
// workstation identifier a rich client announces.  When the table is full the
// oldest entry that is not blacklisted goes, so that a flood of new addresses
// never frees a blacklisted peer.
//
// No lock: the owner serialises the calls.  Times are milliseconds of the
// injected tick clock.
#pragma once

#include "common/foundation/I_AdminJournalEvenement.h"
#include "foundation/Temps.h"
#include "operations/journals/I_CustomJournal.h"
#include "sessions/blacklistage/ParametresSecuriteClientServeur.h"

#include <map>
#include <set>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeGenreEntiteABlacklister, EntiteIP, EntiteMachine)
inline constexpr size_t NombreGenresEntite = 2;

// One declared kind of event.
struct TypeBlackListageCSEvenement {
  String NomEvenement;  // compared without regard to case
  bool Machine = false;  // counts against the (address, workstation) entry
  bool Ip = false;       // counts against the address entry
  uint32_t Malus = 0;
  uint32_t Bonus = 0;
};

// One entry of the blacklist.
struct TypeIPPosteConnecte {
  TBytes IP;                 // 4 or 16 bytes; the /64 of an IPv6 address entry
  String IdentifiantMachine;  // empty for an address entry
  bool EnBlackListe = false;
  uint32_t NombreSuspension = 0;
  uint32_t PointBlackList = 0;
  int64_t TickcountDernierEvenement = 0;

  TypeIPPosteConnecte Copie() const { return *this; }
  TypeGenreEntiteABlacklister Genre() const {
    return IdentifiantMachine.empty() ? TypeGenreEntiteABlacklister::EntiteIP
                                      : TypeGenreEntiteABlacklister::EntiteMachine;
  }
};
QL_CHAMPS(TypeIPPosteConnecte, IP, IdentifiantMachine, EnBlackListe, NombreSuspension, PointBlackList,
          TickcountDernierEvenement)

class TBlackListageClientServeur : public TObjet {
  QL_CLASSE(TBlackListageClientServeur, TObjet)
public:
  // The two sets of kinds of program become the filtered server and client
  // kinds (RS_GenreParametreSecuriteInconnu for a kind without addresses).
  // Without a journal folder the trace "BlacklistageServeur" stays off.
  TBlackListageClientServeur(const TypeGenresApplicationsQuorlin& AServeursControles,
                             const TypeGenresApplicationsQuorlin& AClientsControles,
                             TRef<IAdminJournalEvenement> AJournalEvenements, const String& ARepertoireJournaux,
                             TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TBlackListageClientServeur() override;
  TBlackListageClientServeur(const TBlackListageClientServeur&) = delete;
  TBlackListageClientServeur& operator=(const TBlackListageClientServeur&) = delete;

  // --- Classification of addresses -------------------------------------------------------
  bool EstUneIpAutorisee(const TBytes& AIP) const;
  bool EstUneIpPrivilegiee(const TBytes& AIP) const;
  bool EstUneIpInterdite(const TBytes& AIP) const;
  bool EstUneIPServeurAutorise(const TBytes& AIp) const;
  bool EstUneIPServeurHttpAutorise(const TBytes& AIp) const;
  bool EstUneIPRelaisAutorise(const TBytes& AIp) const;
  bool EstUneIPServiceWebAutorise(const TBytes& AIp) const;
  bool EstUneIPClientAutorise(const TBytes& AIp) const;
  bool EstUneIpClientEchangeDataAutorise(const TBytes& AIp) const;
  // True for an empty address and for the administration programs.
  bool ConnexionClientDuGenreAutorisee(TypeGenreApplicationQuorlin AGenreApplication, const TBytes& AAdresseIp) const;
  // Only a bit can be set here; assigning InterdictionApplication clears.
  void InterdireApplication(TypeParametreSecuriteClientServeur APrivilege, TypeParametreSecuriteClientServeur AInterdiction);
  // False for a configuration that shuts everybody out; reported, not enforced.
  bool ControlerCoherenceParametres() const;

  bool GererParInterdiction() const { return FGererParInterdiction; }
  void SetGererParInterdiction(bool A) { FGererParInterdiction = A; }
  bool FiltrageDesApplications() const { return FFiltrageDesApplications; }
  void SetFiltrageDesApplications(bool A) { FFiltrageDesApplications = A; }
  TypeParametreInterdictionApplication InterdictionApplication() const { return FInterdictionApplication; }
  void SetInterdictionApplication(TypeParametreInterdictionApplication A) { FInterdictionApplication = A; }
  const TypeBlocsIpBlacklistage& BlocsIpBlacklistage() const { return FBlocsIpBlacklistage; }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& A) { FBlocsIpBlacklistage = A; }
  TypeParametresSecuriteClientServeur ServeursFiltrables() const { return FServeursFiltrables; }
  TypeParametresSecuriteClientServeur ClientsFiltrables() const { return FClientsFiltrables; }
  const String& SeparateurPourAffichage() const { return FSeparateurPourAffichage; }
  void SetSeparateurPourAffichage(const String& A) { FSeparateurPourAffichage = A; }
  uint32_t NombreColonnePourAffichageBlackListIP() const { return 5; }
  uint32_t NombreColonnePourAffichageBlackListMachine() const { return 5; }

  // --- Blacklist --------------------------------------------------------------------------
  // Adds the kind, or replaces the fields of the kind of that name.
  void DeclarerEvenement(const String& ANomEvenement, bool AMachine, bool AIp, uint32_t AMalus, uint32_t ABonus);
  // An undeclared event does nothing; a malformed address text raises
  // EConvertError.
  void EnregistrerResultatEvenement(const String& ANomEvenement, const String& AIp, const String& AIdentifiantMachine,
                                    bool AEchec, const String& ARaison);
  // ANatureBlacklistage is written only on refusal; ADelaiSortie is the exit
  // delay of the workstation entry when an identifier is given, of the
  // address entry otherwise.
  bool AutoriserEvenement(const TBytes& AIp, const String& AIdentifiantMachine,
                          TypeGenreEntiteABlacklister& ANatureBlacklistage, int64_t& ADelaiSortie);
  void EffacerBlacklist();
  // Forgets the silent entries and releases those whose delay is over.
  void PurgerBlackList();
  // Copies, by address then identifier.
  std::vector<TypeIPPosteConnecte> ListeIPPostesConnectes() const;
  // Purges, then the table of the entries, oldest event first.
  String ProduireChainePourAffichageHTMLBlackListIP();

  bool ModeBlackListageMachine() const { return FModeBlackListageMachine; }
  void SetModeBlackListageMachine(bool A) { FModeBlackListageMachine = A; }
  // Held for the owner, not read here.
  bool ModePasDeBlacklistage() const { return FModePasDeBlacklistage; }
  void SetModePasDeBlacklistage(bool A) { FModePasDeBlacklistage = A; }
  bool DesactiverLaBlackliste() const { return FDesactiverLaBlackListe; }
  void SetDesactiverLaBlackliste(bool A) { FDesactiverLaBlackListe = A; }
  uint32_t LimiteBlackListage(TypeGenreEntiteABlacklister G) const { return FLimiteBlackListage[Ind(G)]; }
  void SetLimiteBlackListage(TypeGenreEntiteABlacklister G, uint32_t A) { FLimiteBlackListage[Ind(G)] = A; }
  uint32_t ValeurSortieBlacklistage(TypeGenreEntiteABlacklister G) const { return FValeurSortieBlacklistage[Ind(G)]; }
  void SetValeurSortieBlacklistage(TypeGenreEntiteABlacklister G, uint32_t A) { FValeurSortieBlacklistage[Ind(G)] = A; }
  int64_t DelaiSortieBlackList(TypeGenreEntiteABlacklister G) const { return FDelaiSortieBlackList[Ind(G)]; }
  void SetDelaiSortieBlackList(TypeGenreEntiteABlacklister G, int64_t A) { FDelaiSortieBlackList[Ind(G)] = A; }
  int64_t DelaiDePermanenceDansLaBlackListe() const { return FDelaiDePermanenceDansLaBlackListe; }
  void SetDelaiDePermanenceDansLaBlackListe(int64_t A) { FDelaiDePermanenceDansLaBlackListe = A; }
  int32_t LimiteNombreEnregistrementBlackList() const { return FLimiteNombreEnregistrementBlackList; }
  void SetLimiteNombreEnregistrementBlackList(int32_t A) { FLimiteNombreEnregistrementBlackList = A; }
  // The trace "BlacklistageServeur"; nil never.
  TRef<ICustomJournal> JournalBlackListage() const { return FJournalBlackListage; }

private:
  struct TCle {
    TBytes IP;
    String Identifiant;
  };
  struct TComparateurCle {
    bool operator()(const TCle& A, const TCle& B) const;
  };
  using TCleTemps = std::pair<int64_t, TCle>;
  struct TComparateurCleTemps {
    bool operator()(const TCleTemps& A, const TCleTemps& B) const;
  };
  using TTable = std::map<TCle, TypeIPPosteConnecte, TComparateurCle>;

  static size_t Ind(TypeGenreEntiteABlacklister G) { return static_cast<size_t>(G); }
  bool AdresseDuGenre(const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const;
  bool AdresseDansBlocs(const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const;
  bool EstUneIpAutoriseePourGenre(const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const;

  bool Autoriser(const TBytes& AIp, const String& AIdentifiantMachine, TypeGenreEntiteABlacklister& ANature);
  bool EstEnBlackListe(const TBytes& AIp, const String& AIdentifiant, TypeGenreEntiteABlacklister AGenre);
  void AppliquerBonus(const TBytes& AIp, const String& AIdentifiant, uint32_t AMontant, TypeGenreEntiteABlacklister AGenre,
                      bool AMajTemps, const String& AEvenement, const String& ARaison);
  void AppliquerMalus(const TBytes& AIp, const String& AIdentifiant, uint32_t AMontant, TypeGenreEntiteABlacklister AGenre,
                      bool AMajTemps, const String& AEvenement, const String& ARaison);
  void AppliquerPoints(const TBytes& AIp, const String& AIdentifiant, uint32_t AMontant, bool AMalus,
                       TypeGenreEntiteABlacklister AGenre, bool AMajTemps, const String& AEvenement,
                       const String& ARaison);
  // Releases a blacklisted entry with the exit value of its kind and passes
  // the points removed on to its address entry.
  void Liberer(const TCle& ACle, bool AMajTemps, const String& ARaison);
  void SupprimerEnregistrementPlusAncien(bool AForcer);
  void Supprimer(const TCle& ACle, const String& ACause);
  void JournaliserEvenementSecurite(const TypeIPPosteConnecte& AEntree, const String& ATitre, const String& ARaison);
  void TracerPoints(const TypeIPPosteConnecte& AEntree, const String& AEvenement, bool AMalus, uint32_t AMontant);
  void TracerSuppression(const TypeIPPosteConnecte& AEntree, const String& ACause);
  bool TraceActive();

  // Every change of an entry goes through these so that the time indexes
  // follow.
  void Stocker(const TypeIPPosteConnecte& AEntree);
  void Retirer(TTable::iterator AIt);
  bool EstPlusAncienQue(const TypeIPPosteConnecte& AEntree, int64_t ADelai) const;

  TypeHorlogeTicks FHorloge;
  // Classification.
  bool FGererParInterdiction = true;
  bool FFiltrageDesApplications = false;
  TypeParametresSecuriteClientServeur FServeursFiltrables;
  TypeParametresSecuriteClientServeur FClientsFiltrables;
  TypeParametreInterdictionApplication FInterdictionApplication;
  TypeBlocsIpBlacklistage FBlocsIpBlacklistage;
  String FSeparateurPourAffichage = u";";
  // Blacklist.
  bool FModeBlackListageMachine = true;
  bool FModePasDeBlacklistage = false;
  bool FDesactiverLaBlackListe = false;
  uint32_t FLimiteBlackListage[NombreGenresEntite] = {0, 0};
  uint32_t FValeurSortieBlacklistage[NombreGenresEntite] = {0, 0};
  int64_t FDelaiSortieBlackList[NombreGenresEntite] = {120000, 60000};
  int64_t FDelaiDePermanenceDansLaBlackListe = 600000;
  int32_t FLimiteNombreEnregistrementBlackList = 500;
  std::map<String, TypeBlackListageCSEvenement> FEvenements;  // by upper-case name
  TTable FTable;
  std::set<TCleTemps, TComparateurCleTemps> FParTemps;
  std::set<TCleTemps, TComparateurCleTemps> FNonBlacklistesParTemps;
  TRef<IAdminJournalEvenement> FJournalEvenements;
  TRef<ICustomJournal> FJournalBlackListage;
};

} // namespace Quorlin
