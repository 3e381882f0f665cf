/*
 * Decides whether a peer may come in, from configured address blocks and from the points its
 * failures cost it. A declared event's outcome moves the points of the address entry and, in
 * workstation mode, of an address-and-identifier entry; reaching the limit blacklists the entry.
 * An authorisation looks at the blocks, then at these entries, and releases one whose exit delay
 * has passed, so even a question can change the state. The table and its two indexes by time must
 * change together, which Stocker and Retirer see to. Nothing here takes a lock: callers must
 * serialise their calls.
 */
#include "sessions/blacklistage/BlackListageClientServeur.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "common/foundation/Times.h"
#include "foundation/EntitesSgml.h"
#include "operations/journals/BornesJournaux.h"
#include "platform/rtl/Format.h"
#include "sessions/blacklistage/AdressesBlacklistage.h"

namespace Quorlin {

namespace DetailBlackListageCS {

size_t IndiceParametre(TypeParametreSecuriteClientServeur AGenre) { return static_cast<size_t>(AGenre); }

const std::vector<String> CategoriesSecurite{u"SECURITE"};

// An address entry shows its peer key ("2001:db8::/64"), a workstation
// entry its full address.
String TexteEntree(const TypeIPPosteConnecte& AEntree) {
  return AEntree.IdentifiantMachine.empty() ? TexteCleAdressePair(AEntree.IP) : AdresseIpVersChaine(AEntree.IP);
}

// The local time of a tick as the short time of the locale.
String HeureCourteDeTick(int64_t ATick) {
  TypeDateDecomposee d = DecomposerDate(TickVersDateTime(ATick, false));
  return Format(u"%.2d:%.2d", {d.Heure, d.Minute});
}

} // namespace DetailBlackListageCS

using namespace DetailBlackListageCS;

// The application kinds are turned into security parameters once, here; EstUneIpAutoriseePourGenre
// then judges a parameter by the set that holds it. The event journal may be null, in which case
// nothing is written to it.
TBlackListageClientServeur::TBlackListageClientServeur(const TypeGenresApplicationsQuorlin& AServeursControles,
                                                       const TypeGenresApplicationsQuorlin& AClientsControles,
                                                       TRef<IAdminJournalEvenement> AJournalEvenements,
                                                       const String& ARepertoireJournaux, TypeHorlogeTicks AHorloge)
    : FHorloge(AHorloge),
      FServeursFiltrables(ParametresSecuriteDeGenresApplications(AServeursControles)),
      FClientsFiltrables(ParametresSecuriteDeGenresApplications(AClientsControles)),
      FJournalEvenements(std::move(AJournalEvenements)) {
  // Created even without a folder, then merely inactive, because TraceActive calls it without a
  // null test.
  FJournalBlackListage = CreerTraceBlacklistage(u"BlacklistageServeur", ARepertoireJournaux, 40);
}

TBlackListageClientServeur::~TBlackListageClientServeur() = default;

// --- Keys and indexes --------------------------------------------------------------------

bool TBlackListageClientServeur::TComparateurCle::operator()(const TCle& A, const TCle& B) const {
  // Address first, then identifier. An address entry has an empty identifier, so it never collides
  // with a workstation entry of the same address.
  int32_t c = ComparerAdressesIp(A.IP, B.IP);
  if (c != 0) return c < 0;
  return A.Identifiant < B.Identifiant;
}

// The time leads, so begin() is the oldest entry; the key breaks ties, without which two entries
// recorded at the same tick could not both be indexed.
bool TBlackListageClientServeur::TComparateurCleTemps::operator()(const TCleTemps& A, const TCleTemps& B) const {
  if (A.first != B.first) return A.first < B.first;
  return TComparateurCle()(A.second, B.second);
}

// Inserts or replaces an entry and brings both indexes in line with its time and blacklisted
// state. Callers work on a copy and hand it back here: changing the time or the state inside
// FTable directly would leave index nodes that no longer match.
void TBlackListageClientServeur::Stocker(const TypeIPPosteConnecte& AEntree) {
  TCle cle{AEntree.IP, AEntree.IdentifiantMachine};
  auto it = FTable.find(cle);
  if (it != FTable.end() && it->first.IP == cle.IP) {
    // The same key: the entry is updated where it is and its nodes in the
    // lists by time move to their new time, nothing made anew.
    TCleTemps t{it->second.TickcountDernierEvenement, std::move(cle)};
    // Both nodes are taken out under the old time, before the entry is overwritten; afterwards
    // that time would be lost and the nodes could not be found. The second handle is empty when
    // the entry was blacklisted.
    auto parTemps = FParTemps.extract(t);
    auto nonBlackliste = FNonBlacklistesParTemps.extract(t);
    it->second = AEntree;
    if (parTemps) {
      parTemps.value().first = AEntree.TickcountDernierEvenement;
      FParTemps.insert(std::move(parTemps));
    } else {
      // The key is copied from the table, since cle has been moved from by now.
      FParTemps.emplace(AEntree.TickcountDernierEvenement, it->first);
    }
    // An entry that is now blacklisted must leave the second index: its extracted node is not put
    // back and is freed on return.
    if (AEntree.EnBlackListe) return;
    if (nonBlackliste) {
      nonBlackliste.value().first = AEntree.TickcountDernierEvenement;
      FNonBlacklistesParTemps.insert(std::move(nonBlackliste));
    } else {
      // An entry just released had no node here, so one is made; from now on it can be evicted
      // before the blacklisted ones.
      FNonBlacklistesParTemps.emplace(AEntree.TickcountDernierEvenement, it->first);
    }
    return;
  }
  // Reached when the comparator finds the key equal though the address bytes differ. A map key
  // can't be changed in place, so the old entry goes and the new one is inserted under its own
  // bytes.
  if (it != FTable.end()) Retirer(it);
  FTable.emplace(cle, AEntree);
  FParTemps.emplace(AEntree.TickcountDernierEvenement, cle);
  if (!AEntree.EnBlackListe) FNonBlacklistesParTemps.emplace(AEntree.TickcountDernierEvenement, cle);
}

// The index keys are rebuilt from the entry, so the table's own erase comes last. Erasing a
// blacklisted entry from the second index finds nothing and does no harm. Points shared with an
// address entry are left to Supprimer.
void TBlackListageClientServeur::Retirer(TTable::iterator AIt) {
  TCleTemps t{AIt->second.TickcountDernierEvenement, AIt->first};
  FParTemps.erase(t);
  FNonBlacklistesParTemps.erase(t);
  FTable.erase(AIt);
}

// The comparison is strict: with a delay of 1000, an entry aged exactly 1000 is still within it
// and one aged 1001 is past it.
bool TBlackListageClientServeur::EstPlusAncienQue(const TypeIPPosteConnecte& AEntree, int64_t ADelai) const {
  return ADelai < FHorloge() - AEntree.TickcountDernierEvenement;
}

// --- Classification ----------------------------------------------------------------------

bool TBlackListageClientServeur::AdresseDansBlocs(const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const {
  return EstDansBlocs(FBlocsIpBlacklistage[IndiceParametre(AGenre)], NormaliserAdresseIp(AIp));
}

// The mode settles one kind for every address without reading its blocks: when managing by
// interdiction all addresses count as controlled, otherwise all count as forbidden. The remaining
// kinds depend on their blocks in both modes.
bool TBlackListageClientServeur::AdresseDuGenre(const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const {
  if (AGenre == TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseControlee && FGererParInterdiction) return true;
  if (AGenre == TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseInterdite && !FGererParInterdiction) return true;
  return AdresseDansBlocs(AIp, AGenre);
}

// A server parameter needs the address in its own blocks. A client parameter is refused only when
// the address belongs to a filtered server kind that this client is barred from. A parameter in
// neither set is let through.
bool TBlackListageClientServeur::EstUneIpAutoriseePourGenre(const TBytes& AIp,
                                                           TypeParametreSecuriteClientServeur AGenre) const {
  if (!FFiltrageDesApplications) return true;
  // Tested before the client set, so a parameter present in both is judged as a server.
  if (FServeursFiltrables.Contient(AGenre)) return AdresseDuGenre(AIp, AGenre);
  if (FClientsFiltrables.Contient(AGenre)) {
    for (size_t i = 0; i < NombreParametresSecuriteClientServeur; ++i) {
      auto serveur = static_cast<TypeParametreSecuriteClientServeur>(i);
      if (FServeursFiltrables.Contient(serveur) && FInterdictionApplication.EstInterdit(AGenre, serveur) &&
          AdresseDuGenre(AIp, serveur))
        return false;
    }
  }
  return true;
}

bool TBlackListageClientServeur::EstUneIpAutorisee(const TBytes& AIP) const {
  return AdresseDuGenre(AIP, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseControlee);
}
bool TBlackListageClientServeur::EstUneIpPrivilegiee(const TBytes& AIP) const {
  return AdresseDuGenre(AIP, TypeParametreSecuriteClientServeur::ParametreSecurite_AdressePrivilegiee);
}
// True for any address outside the interdiction mode, so Autoriser asks it only in that mode.
bool TBlackListageClientServeur::EstUneIpInterdite(const TBytes& AIP) const {
  return AdresseDuGenre(AIP, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseInterdite);
}
bool TBlackListageClientServeur::EstUneIPServeurAutorise(const TBytes& AIp) const {
  return EstUneIpAutoriseePourGenre(AIp, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseServeur);
}
bool TBlackListageClientServeur::EstUneIPServeurHttpAutorise(const TBytes& AIp) const {
  return EstUneIpAutoriseePourGenre(AIp, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseServeurHttp);
}
bool TBlackListageClientServeur::EstUneIPRelaisAutorise(const TBytes& AIp) const {
  return EstUneIpAutoriseePourGenre(AIp, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseRelais);
}
bool TBlackListageClientServeur::EstUneIPServiceWebAutorise(const TBytes& AIp) const {
  return EstUneIpAutoriseePourGenre(AIp, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseServiceWeb);
}
bool TBlackListageClientServeur::EstUneIPClientAutorise(const TBytes& AIp) const {
  return EstUneIpAutoriseePourGenre(AIp, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseClient);
}
bool TBlackListageClientServeur::EstUneIpClientEchangeDataAutorise(const TBytes& AIp) const {
  return EstUneIpAutoriseePourGenre(AIp, TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseClientEchangeData);
}

bool TBlackListageClientServeur::ConnexionClientDuGenreAutorisee(TypeGenreApplicationQuorlin AGenreApplication,
                                                                 const TBytes& AAdresseIp) const {
  using G = TypeGenreApplicationQuorlin;
  // With no address there is nothing to match against the blocks, and the connection is accepted
  // whatever its kind.
  if (AAdresseIp.empty()) return true;
  switch (AGenreApplication) {
    case G::GAQ_Client:
    case G::GAQ_ServeurDonnees:
    case G::GAQ_Relais:
    case G::GAQ_ServeurHttp:
    case G::GAQ_ServiceWeb:
    case G::GAQ_ClientEchangeData:
      return EstUneIpAutoriseePourGenre(AAdresseIp, GenreParametreSecuriteDeGenreApplication(AGenreApplication));
    // The administration kinds are accepted from any address, even with filtering on.
    case G::GAQ_AdminServeurDonnees:
    case G::GAQ_AdminRelais:
    case G::GAQ_AdminServeurHttp:
    case G::GAQ_AdminRoduruziva:
    case G::GAQ_AdminServiceWeb:
    case G::GAQ_AdminClientEchangeData:
      return true;
    // A kind missing from the cases above is refused, so a new one that must connect has to be
    // added to one of the two groups.
    default:
      return false;
  }
}

void TBlackListageClientServeur::InterdireApplication(TypeParametreSecuriteClientServeur APrivilege,
                                                      TypeParametreSecuriteClientServeur AInterdiction) {
  // The barred parameter goes first, in the order EstInterdit(AGenre, serveur) reads it. Barring
  // the client parameter with the server parameter as privilege refuses clients coming from an
  // address in the server blocks.
  FInterdictionApplication.Affecter(AInterdiction, APrivilege, true);
}

bool TBlackListageClientServeur::ControlerCoherenceParametres() const {
  const TypeBlocsIp& privilegiees = FBlocsIpBlacklistage[IndiceParametre(TypeParametreSecuriteClientServeur::ParametreSecurite_AdressePrivilegiee)];
  if (FGererParInterdiction) {
    const TypeBlocsIp& interdites = FBlocsIpBlacklistage[IndiceParametre(TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseInterdite)];
    return !(privilegiees.empty() && interdites.size() == 1 && interdites[0].NombreBits == 0);
  }
  return !FBlocsIpBlacklistage[IndiceParametre(TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseControlee)].empty() || !privilegiees.empty();
}

// --- Blacklist ---------------------------------------------------------------------------

void TBlackListageClientServeur::DeclarerEvenement(const String& ANomEvenement, bool AMachine, bool AIp,
                                                   uint32_t AMalus, uint32_t ABonus) {
  // Keyed by the upper-cased name, so events are found whatever their case; declaring a name again
  // replaces its settings.
  FEvenements[AnsiUpperCase(ANomEvenement)] = TypeBlackListageCSEvenement{ANomEvenement, AMachine, AIp, AMalus, ABonus};
}

void TBlackListageClientServeur::EnregistrerResultatEvenement(const String& ANomEvenement, const String& AIp,
                                                              const String& AIdentifiantMachine, bool AEchec,
                                                              const String& ARaison) {
  auto it = FEvenements.find(AnsiUpperCase(ANomEvenement));
  // An undeclared event costs and gives nothing, and the caller isn't told.
  if (it == FEvenements.end()) return;
  const TypeBlackListageCSEvenement evenement = it->second;
  TBytes adresse = NormaliserAdresseIp(ChaineVersAdresseIp(AIp));
  uint32_t montant = AEchec ? evenement.Malus : evenement.Bonus;
  // One event can move two entries: with a malus of 3, a failure adds 3 to the workstation and, if
  // the event also counts by address, 3 to its address. Liberer and Supprimer rely on this sharing
  // when they take a workstation's points back from the address.
  if (evenement.Machine && FModeBlackListageMachine && !AIdentifiantMachine.empty())
    AppliquerPoints(adresse, AIdentifiantMachine, montant, AEchec, TypeGenreEntiteABlacklister::EntiteMachine, true, ANomEvenement, ARaison);
  if (evenement.Ip) AppliquerPoints(adresse, String(), montant, AEchec, TypeGenreEntiteABlacklister::EntiteIP, true, ANomEvenement, ARaison);
}

bool TBlackListageClientServeur::AutoriserEvenement(const TBytes& AIp, const String& AIdentifiantMachine,
                                                    TypeGenreEntiteABlacklister& ANatureBlacklistage,
                                                    int64_t& ADelaiSortie) {
  // Filled in even when the answer is yes, and with the whole configured delay, not the time left.
  // ANatureBlacklistage, by contrast, is written only on a refusal.
  ADelaiSortie = FDelaiSortieBlackList[Ind(AIdentifiantMachine.empty() ? TypeGenreEntiteABlacklister::EntiteIP : TypeGenreEntiteABlacklister::EntiteMachine)];
  return Autoriser(NormaliserAdresseIp(AIp), AIdentifiantMachine, ANatureBlacklistage);
}

bool TBlackListageClientServeur::Autoriser(const TBytes& AIp, const String& AIdentifiantMachine,
                                           TypeGenreEntiteABlacklister& ANature) {
  // With workstation mode off the identifier is dropped, which skips the last test below.
  const String identifiant = FModeBlackListageMachine ? AIdentifiantMachine : String();
  if (FGererParInterdiction) {
    // A privileged address escapes the address tests here but still goes on to the workstation
    // test.
    if (!EstUneIpPrivilegiee(AIp)) {
      // The blocks are read first: a forbidden address is refused without touching the table, so
      // with no clean-up or release on the way.
      if (EstUneIpInterdite(AIp) || EstEnBlackListe(AIp, String(), TypeGenreEntiteABlacklister::EntiteIP)) {
        ANature = TypeGenreEntiteABlacklister::EntiteIP;
        return false;
      }
    }
  } else {
    // In this mode a privileged address is accepted at once and its workstation isn't looked up.
    if (EstUneIpPrivilegiee(AIp)) return true;
    if (!EstUneIpAutorisee(AIp) || EstEnBlackListe(AIp, String(), TypeGenreEntiteABlacklister::EntiteIP)) {
      ANature = TypeGenreEntiteABlacklister::EntiteIP;
      return false;
    }
  }
  if (!identifiant.empty() && EstEnBlackListe(AIp, identifiant, TypeGenreEntiteABlacklister::EntiteMachine)) {
    ANature = TypeGenreEntiteABlacklister::EntiteMachine;
    return false;
  }
  return true;
}

// Answers for one entry, and tidies the table as it does so: each call may delete the oldest entry
// and release the one asked about.
bool TBlackListageClientServeur::EstEnBlackListe(const TBytes& AIp, const String& AIdentifiant,
                                                 TypeGenreEntiteABlacklister AGenre) {
  if (FDesactiverLaBlackListe) return false;
  // Comes before the search, because a deletion could invalidate the iterator. At most one entry
  // goes per call, which spreads the clean-up over the requests.
  SupprimerEnregistrementPlusAncien(false);
  // An address entry is shared by a whole IPv6 /64, while a workstation entry keeps the full
  // address. AppliquerPoints must build its keys the same way, or points would be recorded where
  // no lookup finds them.
  TCle cle = AGenre == TypeGenreEntiteABlacklister::EntiteIP ? TCle{CleAdressePair(AIp), String()} : TCle{NormaliserAdresseIp(AIp), AIdentifiant};
  auto it = FTable.find(cle);
  if (it == FTable.end() || !it->second.EnBlackListe) return false;
  // Counted from the moment of blacklisting: AppliquerPoints leaves a blacklisted entry alone, so
  // further attempts don't prolong the suspension.
  if (!EstPlusAncienQue(it->second, FDelaiSortieBlackList[Ind(AGenre)])) return true;
  Liberer(cle, true, u"Délai de blacklistage dépassé");
  return false;
}

// Ends a suspension by bringing the points down to the exit value, not to zero, so a relapse takes
// fewer failures. With 12 points and an exit value of 4, the entry keeps 4 and gives back 8; for a
// workstation, those 8 also leave its address entry.
void TBlackListageClientServeur::Liberer(const TCle& ACle, bool AMajTemps, const String& ARaison) {
  auto it = FTable.find(ACle);
  if (it == FTable.end()) return;
  TypeIPPosteConnecte entree = it->second;
  const TypeGenreEntiteABlacklister genre = entree.Genre();
  const uint32_t sortie = FValeurSortieBlacklistage[Ind(genre)];
  // An exit value above the points gives nothing back to the address entry.
  const uint32_t rendu = entree.PointBlackList > sortie ? entree.PointBlackList - sortie : 0;
  entree.EnBlackListe = false;
  entree.PointBlackList = sortie;
  // Without the update the entry goes on ageing from its last event, towards its deletion.
  if (AMajTemps) entree.TickcountDernierEvenement = FHorloge();
  Stocker(entree);
  TracerPoints(entree, u"Sortie blacklist", false, rendu);
  // Goes through AppliquerPoints, so an address that is itself blacklisted ignores the bonus and
  // waits for its own release.
  if (genre == TypeGenreEntiteABlacklister::EntiteMachine)
    AppliquerBonus(entree.IP, String(), rendu, TypeGenreEntiteABlacklister::EntiteIP, AMajTemps, u"Sortie blacklist", ARaison);
  JournaliserEvenementSecurite(entree, u"Déblacklistage", ARaison);
}

void TBlackListageClientServeur::AppliquerBonus(const TBytes& AIp, const String& AIdentifiant, uint32_t AMontant,
                                                TypeGenreEntiteABlacklister AGenre, bool AMajTemps,
                                                const String& AEvenement, const String& ARaison) {
  AppliquerPoints(AIp, AIdentifiant, AMontant, false, AGenre, AMajTemps, AEvenement, ARaison);
}

void TBlackListageClientServeur::AppliquerMalus(const TBytes& AIp, const String& AIdentifiant, uint32_t AMontant,
                                                TypeGenreEntiteABlacklister AGenre, bool AMajTemps,
                                                const String& AEvenement, const String& ARaison) {
  AppliquerPoints(AIp, AIdentifiant, AMontant, true, AGenre, AMajTemps, AEvenement, ARaison);
}

// Every gain or loss of points from an event or a release ends here: the entry is copied, or built
// new, changed, stored, then reported. A success for an unknown peer also creates an entry, with 0
// points.
void TBlackListageClientServeur::AppliquerPoints(const TBytes& AIp, const String& AIdentifiant, uint32_t AMontant,
                                                 bool AMalus, TypeGenreEntiteABlacklister AGenre, bool AMajTemps,
                                                 const String& AEvenement, const String& ARaison) {
  // With workstation mode off everything is charged to the address, whatever kind and identifier
  // were passed.
  if (!FModeBlackListageMachine) AGenre = TypeGenreEntiteABlacklister::EntiteIP;
  TCle cle = AGenre == TypeGenreEntiteABlacklister::EntiteIP ? TCle{CleAdressePair(AIp), String()} : TCle{NormaliserAdresseIp(AIp), AIdentifiant};
  auto it = FTable.find(cle);
  const bool existe = it != FTable.end();
  TypeIPPosteConnecte entree;
  if (existe) {
    entree = it->second;
  } else {
    entree.IP = cle.IP;
    entree.IdentifiantMachine = cle.Identifiant;
  }
  // A privileged address, or a disabled blacklist, wipes the points and lifts a suspension, with
  // no exit line in the event journal. The entry is still stored and keeps its count of
  // suspensions.
  if (EstUneIpPrivilegiee(AIp) || FDesactiverLaBlackListe) {
    entree.PointBlackList = 0;
    entree.EnBlackListe = false;
  } else {
    // A blacklisted entry ignores everything until it is released.
    if (existe && entree.EnBlackListe) return;
    if (AMalus) entree.PointBlackList += AMontant;
    else entree.PointBlackList = entree.PointBlackList > AMontant ? entree.PointBlackList - AMontant : 0;
    // Reaching the limit is enough: with a limit of 6 and a malus of 2, the third failure
    // blacklists.
    entree.EnBlackListe = entree.PointBlackList >= FLimiteBlackListage[Ind(AGenre)];
    // Counted once per suspension, since an entry already blacklisted has returned above.
    if (entree.EnBlackListe) ++entree.NombreSuspension;
  }
  // A new entry always gets the time: without one it would be the oldest.
  if (AMajTemps || !existe) entree.TickcountDernierEvenement = FHorloge();
  Stocker(entree);
  if (entree.EnBlackListe) JournaliserEvenementSecurite(entree, u"Blacklistage", ARaison);
  TracerPoints(entree, AEvenement, AMalus, AMontant);
  // Only a new entry makes the table grow, and by one, so one eviction is enough. The new entry
  // takes part: if all the others are blacklisted and it is not, it is the one that goes.
  if (!existe && static_cast<int64_t>(FTable.size()) > FLimiteNombreEnregistrementBlackList)
    SupprimerEnregistrementPlusAncien(true);
}

// Deletes at most one entry: unconditionally when forced, to make room, otherwise only if the
// oldest has outlived the retention delay.
void TBlackListageClientServeur::SupprimerEnregistrementPlusAncien(bool AForcer) {
  if (FTable.empty()) return;
  const TCleTemps* plusAncien = nullptr;
  if (AForcer) {
    // The oldest entry that is not blacklisted; a blacklisted one only when
    // every entry is.
    plusAncien = FNonBlacklistesParTemps.empty() ? &*FParTemps.begin() : &*FNonBlacklistesParTemps.begin();
  } else {
    // Looking at the first is enough: if the oldest is within the delay, so are all the others.
    // Blacklisted entries are included, so one that outlives the retention delay is deleted
    // without a release.
    plusAncien = &*FParTemps.begin();
    if (!(FDelaiDePermanenceDansLaBlackListe < FHorloge() - plusAncien->first)) return;
  }
  // Copied, because plusAncien points into an index node that Supprimer destroys.
  TCle cle = plusAncien->second;
  Supprimer(cle, AForcer ? u"SupprimerEnregistrementPlusAncien (Forcer)" : u"SupprimerEnregistrementPlusAncien ()");
}

void TBlackListageClientServeur::Supprimer(const TCle& ACle, const String& ACause) {
  auto it = FTable.find(ACle);
  if (it == FTable.end()) return;
  // A copy again: the points and identifier are still needed after Retirer has erased the entry.
  const TypeIPPosteConnecte entree = it->second;
  TracerSuppression(entree, ACause);
  Retirer(it);
  if (!entree.IdentifiantMachine.empty()) {
    // The workstation's points leave its address entry too.
    auto itAdresse = FTable.find(TCle{CleAdressePair(entree.IP), String()});
    if (itAdresse != FTable.end()) {
      // Written straight through Stocker, not as a bonus: the subtraction applies even to a
      // blacklisted address, and changes neither its time nor its state. An address at 10 points
      // losing a workstation at 4 keeps 6. If the address has no entry, none is created.
      TypeIPPosteConnecte adresse = itAdresse->second;
      adresse.PointBlackList =
          adresse.PointBlackList > entree.PointBlackList ? adresse.PointBlackList - entree.PointBlackList : 0;
      Stocker(adresse);
      TracerPoints(adresse, ACause, false, entree.PointBlackList);
    }
  }
}

// The three containers are emptied together, as an index node left behind would name an entry that
// no longer exists. No release is reported to the event journal.
void TBlackListageClientServeur::EffacerBlacklist() {
  FTable.clear();
  FParTemps.clear();
  FNonBlacklistesParTemps.clear();
  if (TraceActive()) FJournalBlackListage->Tracer(u"Effacement de la blacklist");
}

// Handles every outdated entry at once, where the authorisation path deals with one or two per
// call.
void TBlackListageClientServeur::PurgerBlackList() {
  std::vector<TCle> cles;
  cles.reserve(FParTemps.size());
  // The keys are copied first, because deletions and releases change FParTemps and would upset a
  // loop running over it.
  for (const TCleTemps& t : FParTemps) cles.push_back(t.second);
  for (const TCle& cle : cles) {
    auto it = FTable.find(cle);
    if (it == FTable.end()) continue;  // an address entry already updated
    const TypeIPPosteConnecte& entree = it->second;
    // Tested before the exit delay, so an entry past both is deleted, not released.
    if (EstPlusAncienQue(entree, FDelaiDePermanenceDansLaBlackListe)) {
      Supprimer(cle, u"PurgerBlacklist ()");
    } else if (entree.EnBlackListe && EstPlusAncienQue(entree, FDelaiSortieBlackList[Ind(entree.Genre())])) {
      // The time is kept: setting it to now would restart the retention delay, and a peer that
      // never came back would stay listed longer.
      Liberer(cle, false, u"Purge de la blacklist");
    }
  }
}

// Returns the table as it stands, in key order and with no purge first, so an entry whose exit
// delay has passed can still show as blacklisted.
std::vector<TypeIPPosteConnecte> TBlackListageClientServeur::ListeIPPostesConnectes() const {
  std::vector<TypeIPPosteConnecte> r;
  r.reserve(FTable.size());
  for (const auto& [cle, entree] : FTable) r.push_back(entree.Copie());
  return r;
}

// Purges before listing, so showing the page also releases and deletes entries. Rows run from the
// oldest event to the newest.
String TBlackListageClientServeur::ProduireChainePourAffichageHTMLBlackListIP() {
  PurgerBlackList();
  String r = u"<TABLE cellspacing=\"0\" cellpadding=\"0\">"
             u"<TR align=center>"
             u"<TD class=titre width=74px>Heure</TD>"
             u"<TD class=titre width=240px>IP</TD>"
             u"<TD class=titre width=34px>Etat</TD>"
             u"<TD class=titre width=48px>Nb. sus.</TD>"
             u"<TD class=titreborddroit width=48px>Points</TD>"
             u"</TR>";
  for (const TCleTemps& t : FParTemps) {
    // Dereferenced without a test: each key in FParTemps has its entry in FTable, as long as
    // changes go through Stocker and Retirer.
    const TypeIPPosteConnecte& entree = FTable.find(t.second)->second;
    String adresse = TexteEntree(entree);
    if (!entree.IdentifiantMachine.empty()) adresse += u" - " + entree.IdentifiantMachine;
    r += u"<TR><TD class=contenubordgauche>" + HeureCourteDeTick(entree.TickcountDernierEvenement) + u"</TD>";
    // The identifier comes from the peer, so the text is escaped before it enters the page.
    r += u"<TD class=contenu>" + EchapperXml(adresse, oexGuillemets) + u"</TD>";
    r += entree.EnBlackListe ? u"<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD>"
                             : u"<TD align=\"center\" class=contenu>&nbsp;</TD>";
    r += u"<TD align=\"center\" class=contenu>" + IntToStr(entree.NombreSuspension) + u"</TD>";
    r += u"<TD align=\"center\" class=contenuborddroit>" + IntToStr(entree.PointBlackList) + u"</TD></TR>";
  }
  return r + u"</TABLE>";
}

// --- Journal and trace -------------------------------------------------------------------

void TBlackListageClientServeur::JournaliserEvenementSecurite(const TypeIPPosteConnecte& AEntree, const String& ATitre,
                                                             const String& ARaison) {
  if (!FJournalEvenements) return;
  String detail =
      AEntree.IdentifiantMachine.empty()
          ? Format(u"ceci concerne l'adresse IP %s", {TexteEntree(AEntree)})
          : Format(u"ceci concerne la session %s à l'adresse IP %s",
                   {TexteExterieurJournal(AEntree.IdentifiantMachine), TexteEntree(AEntree)});
  FJournalEvenements->AjouterEvenement(CategoriesSecurite, 1,
                                       Format(u"%s - %s (%s)", {ATitre, EchapperTexteJson(ARaison), detail}));
}

// Needs both the product option and an active journal, that is, one given a folder. The option is
// read at each call, so a change takes effect at the next line.
bool TBlackListageClientServeur::TraceActive() {
  return OptionsCommunProduits.ActiverTraceBlacklistage && FJournalBlackListage->GetActif();
}

void TBlackListageClientServeur::TracerPoints(const TypeIPPosteConnecte& AEntree, const String& AEvenement, bool AMalus,
                                              uint32_t AMontant) {
  // A zero amount writes no line, for instance a release that gives nothing back; testing first
  // also spares the formatting when the trace is off.
  if (AMontant == 0 || !TraceActive()) return;
  FJournalBlackListage->Tracer(Format(
      u"Suite à \"%s\", on a appliqué un %s de %d sur %s \"%s - %s\". Cette entité %s. Son nombre de points de "
      u"blacklistage est de %d. Sa date de dernier enregistrement est %s. Elle a été suspendue en tout %d fois",
      {EchapperTexteJson(AEvenement), AMalus ? u"malus" : u"bonus", AMontant,
       AEntree.IdentifiantMachine.empty() ? u"l'IP" : u"le poste", TexteEntree(AEntree),
       TexteExterieurJournal(AEntree.IdentifiantMachine),
       AEntree.EnBlackListe ? u"est suspendue" : u"n'est pas suspendue", AEntree.PointBlackList,
       TickVersIso8601(AEntree.TickcountDernierEvenement), AEntree.NombreSuspension}));
}

// Called before the entry is removed, so the line shows its last points and time. ACause is
// written unescaped, as the callers here pass literals; a cause taken from outside would need
// escaping to stay on its line.
void TBlackListageClientServeur::TracerSuppression(const TypeIPPosteConnecte& AEntree, const String& ACause) {
  if (!TraceActive()) return;
  FJournalBlackListage->Tracer(
      Format(u"Suite à \"%s\", on a supprimé %s \"%s - %s\". Point blacklistage = %d ; Date dernier enregistrement : %s",
             {ACause, AEntree.IdentifiantMachine.empty() ? u"l'IP" : u"le poste", TexteEntree(AEntree),
              TexteExterieurJournal(AEntree.IdentifiantMachine), AEntree.PointBlackList,
              TickVersIso8601(AEntree.TickcountDernierEvenement)}));
}

} // namespace Quorlin
