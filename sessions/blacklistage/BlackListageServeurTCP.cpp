/*
 * Guards a TCP server against abusive peers by feeding channel and login events into a
 * points-based blacklist and cutting off whoever it refuses. The socket filter gives a verdict on
 * the address when a connection arrives; channel openings, protocol errors, machine identification
 * and login results then add or remove points. The table of open channels ties these events
 * together, since it gives the address, machine identifier and interlocutor behind a channel name.
 * FVerrou guards the engine, the level and that table. Peers to disconnect are gathered under the
 * lock and notified after its release. A security level from 1 to 4 sets the weights, limits and
 * delays, and most setters save the configuration at once.
 */
#include "sessions/blacklistage/BlackListageServeurTCP.h"

#include "communication/AbonneInterlocuteurBase.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/RefJsonObject.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "sessions/blacklistage/GestionLogBlackListage.h"
#include "sessions/blacklistage/StockageParametresSecurite.h"
#include "sessions/session/NotificationsSessions.h"

namespace Quorlin {

namespace DetailBlackListageServeurTCP {

using E = TypeGenreEntiteABlacklister;

// These names are the keys under which AppliquerNiveauSecurite declares the weights and the
// handlers below report results. The engine ignores an event it was never told of, so a name that
// differs between the two sides would silently stop counting.
const String EvConnexion = u"Connexion";
const String EvIdentificationMachine = u"IdentificationMachine";
const String EvIdentification = u"Identification";
const String EvAuthentification = u"Authentification";
const String EvVerificationCodePIN = u"VerificationCodePIN";
const String EvVerificationCodeReinitPIN = u"VerificationCodeReinitPIN";
const String EvEchangeDonnees = u"EchangeDonnées";

// One channel name whatever the spacing or escaping of the text that
// carried it: the table is keyed by the compact JSON text.
String CleCanal(const String& ANomCanal) {
  try {
    // Reading and writing back gives one spelling: a name carried as {"a": 1} and one carried as
    // {"a":1} end up with the same key.
    return RefJsonVersTexte(TexteVersRefJson(ANomCanal));
  } catch (const Exception&) {
    // SurOuvertureCanal parses the name itself before using it, so text that is not JSON never
    // enters the table. This fallback makes a close or a login with such a name end as not found
    // instead of raising.
    return ANomCanal;
  }
}

// A name already in the table's form (the usual case: the login layer
// passes the text the channel was opened with) is found without being read
// as JSON again; any other form goes through its key.
template <class TTable>
auto TrouverCanalBlackListage(TTable& ACanaux, const String& ANomCanal) {
  auto it = ACanaux.find(ANomCanal);
  // The result can still be the end of the table when neither form is known, so callers must test
  // it before use.
  return it != ACanaux.end() ? it : ACanaux.find(CleCanal(ANomCanal));
}

// The weights and limits of one level (2 to 4).
struct TypePreset {
  // The three delays are in milliseconds, the unit of the engine's tick clock.
  int64_t DelaiSortieIp;
  int64_t DelaiSortieMachine;
  int64_t DelaiPermanence;
  int32_t LimiteEnregistrements;
  // Limit of a machine entry; the limit of an address entry is derived from it in
  // AppliquerNiveauSecurite.
  uint32_t LimiteMachine;
  // Points left to an entry on its release, the same figure for addresses and machines. It stays
  // below LimiteMachine, otherwise a released machine would still be at its limit.
  uint32_t ValeurSortie;
  uint32_t PoidsConnexion;
};
// Indexed by level minus 2. With 100 points per failed login, a machine is out after five failures
// at level 2 (500) and three at levels 3 and 4 (300). Released at level 3 with 200 points, it is
// out again after one more failure; at level 2, released with 300, after two.
constexpr TypePreset Presets[3] = {
    {119000, 59000, 1860000, 1000, 500, 300, 1},
    {119000, 59000, 1860000, 1000, 300, 200, 2},
    {600000, 300000, 660000, 500, 300, 200, 5},
};

// The weight of one failed login at levels 2 to 4.
constexpr uint32_t MalusEchecLogin = 100;

struct TypePresetPresence {
  uint32_t ParSeconde;
  uint32_t DelaiSecondes;
};
// Indexed by level minus 1, unlike Presets, because level 1 has its own row here.
constexpr TypePresetPresence PresetsPresence[4] = {{1000, 0}, {200, 5}, {100, 20}, {50, 30}};

// The socket filter of the TCP server: the owner's verdict, or every peer
// refused once the owner is gone (a server that outlives it stays shut).
class TFiltreSocketsBlackListageClientServeur : public TImplemente<TObjetInterfacable, IFiltreSockets> {
  QL_CLASSE(TFiltreSocketsBlackListageClientServeur, TObjetInterfacable)
public:
  explicit TFiltreSocketsBlackListageClientServeur(TBlackListageServeurTCP* AProprietaire)
      : FProprietaire(AProprietaire) {}
  bool Accepter(const TypeAdresseSocket& AAdresse) override {
    // Held through the call into the owner, so that Detacher waits for a verdict in progress and
    // the owner cannot be destroyed in the middle of one. The owner's own lock is taken inside
    // this one; taking them in the opposite order could deadlock.
    std::lock_guard<std::mutex> verrou(FVerrou);
    return FProprietaire && FProprietaire->AccepterSocket(AAdresse);
  }
  void Detacher() {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FProprietaire = nullptr;
  }

private:
  std::mutex FVerrou;
  TBlackListageServeurTCP* FProprietaire;
};

// Relays the events of one communication layer to the owner, translating channel numbers into
// channel names. Only the opening event carries the name, so it is remembered here for the errors
// and the closing. The owner is called with FVerrou held, which makes Desabonner wait for a call
// in progress.
class TAbonnementBlacklistageCommunication
    : public TImplemente<TObjetInterfacable, IAbonneCommunication, IAbonnementBlacklistage> {
  QL_CLASSE(TAbonnementBlacklistageCommunication, TObjetInterfacable)
public:
  TAbonnementBlacklistageCommunication(TBlackListageServeurTCP* AProprietaire,
                                       IInvocateurMultiple<IAbonneCommunication>* AAbonnes)
      : FProprietaire(AProprietaire), FAbonnes(AAbonnes) {
    FAbonnes->Abonner(this, false);
  }

  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    std::lock_guard<std::mutex> verrou(FVerrou);
    if (!FProprietaire) return;
    // Recorded before the owner is told: if the owner raises, the number still has a name, and the
    // later close or error simply finds no such channel in the owner's table.
    FCanaux[ACanal] = ANomCanal;
    try {
      FProprietaire->SurOuvertureCanal(ANomCanal);
    } catch (const Exception&) {
      // A channel whose description names no address is not counted; the
      // communication goes on without the blacklist knowing it.
    }
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    std::lock_guard<std::mutex> verrou(FVerrou);
    auto it = FCanaux.find(ACanal);
    if (it == FCanaux.end()) return;
    // Copied before the erase, which destroys the string held in the map.
    const String nom = it->second;
    FCanaux.erase(it);
    if (FProprietaire) FProprietaire->SurFermetureCanal(nom);
  }
  void TraiterErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    std::lock_guard<std::mutex> verrou(FVerrou);
    auto it = FCanaux.find(ACanal);
    if (it == FCanaux.end() || !FProprietaire) return;
    try {
      FProprietaire->SurErreurCanal(it->second, AMessage, AGravite);
    } catch (const Exception&) {
      // An address the engine cannot read: the error is the channel's own.
    }
  }
  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterTrace(const String&) override {}

  void Desabonner() override {
    TRef<IInvocateurMultiple<IAbonneCommunication>> abonnes;
    {
      std::lock_guard<std::mutex> verrou(FVerrou);
      FProprietaire = nullptr;
      // The reference is taken out under the lock but used after it: unsubscribing with FVerrou
      // held could block against a callback that is waiting for the same mutex.
      abonnes = std::move(FAbonnes);
    }
    if (abonnes) abonnes->Desabonner(this);
  }

private:
  std::mutex FVerrou;
  TBlackListageServeurTCP* FProprietaire;
  TRef<IInvocateurMultiple<IAbonneCommunication>> FAbonnes;
  std::map<uint64_t, String> FCanaux;
};

// Relays two moments in the life of an interlocutor: a remote image being added, which lets the
// owner tie a machine to its channel, and the check of application constraints, where the owner
// may refuse the peer.
class TAbonnementBlacklistageInterlocuteur : public TImplemente<TAbonneInterlocuteurBase, IAbonnementBlacklistage> {
  QL_CLASSE(TAbonnementBlacklistageInterlocuteur, TAbonneInterlocuteurBase)
public:
  TAbonnementBlacklistageInterlocuteur(TBlackListageServeurTCP* AProprietaire, IInterlocuteur* AInterlocuteur)
      : FProprietaire(AProprietaire), FInterlocuteur(AInterlocuteur) {
    FInterlocuteur->GetAbonnes()->Abonner(this, false);
  }

  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant) override {
    if (TBlackListageServeurTCP* p = Proprietaire()) p->SurIdentificationMachine(Interlocuteur().Get(), AIdentifiant);
  }
  void SurVerificationContraintesApplicatives(const TGUID& AIdInterlocuteurImage, Exception*& AException) override {
    // Another subscriber has already refused the peer. Its exception is kept, since writing over
    // the pointer would lose it.
    if (AException) return;
    if (TBlackListageServeurTCP* p = Proprietaire())
      p->VerifierContraintesApplicatives(Interlocuteur().Get(), AIdInterlocuteurImage, AException);
  }
  void Desabonner() override {
    TRef<IInterlocuteur> interlocuteur;
    {
      std::lock_guard<std::mutex> verrou(FVerrou);
      FProprietaire = nullptr;
      interlocuteur = std::move(FInterlocuteur);
    }
    if (interlocuteur) interlocuteur->GetAbonnes()->Desabonner(this);
  }

private:
  TBlackListageServeurTCP* Proprietaire() {
    std::lock_guard<std::mutex> verrou(FVerrou);
    return FProprietaire;
  }
  TRef<IInterlocuteur> Interlocuteur() {
    std::lock_guard<std::mutex> verrou(FVerrou);
    return FInterlocuteur;
  }

  std::mutex FVerrou;
  TBlackListageServeurTCP* FProprietaire;
  TRef<IInterlocuteur> FInterlocuteur;
};

// The peer's address and machine identifier from the route of an image, and
// the channel name the route goes through (the first channel hop known to
// the table).
template <class FConnu>
bool CanalDeLImage(IInterlocuteur* AInterlocuteur, const TGUID& AIdImage, FConnu AConnu, String& ACle) {
  if (!AInterlocuteur) return false;
  // Steps are tried in the order of the route and the first channel known to the table wins, so a
  // route through several channels is charged to one only. AConnu takes the owner's lock for each
  // probe; the route itself is read without it.
  for (const TypeInfoEtapeItineraire& etape : AInterlocuteur->GetInfoItineraire(AIdImage)) {
    if (etape.EstInterlocuteur) continue;
    TRef<IRefJsonObject> info = etape.GetInfoProtection();
    if (!info) continue;
    // The same serialisation as in CleCanal, which is what lets this text match a key of the
    // table.
    String cle = RefJsonVersTexte(info);
    if (AConnu(cle)) {
      ACle = std::move(cle);
      return true;
    }
  }
  return false;
}

} // namespace DetailBlackListageServeurTCP

using namespace DetailBlackListageServeurTCP;

TBlackListageServeurTCP::TBlackListageServeurTCP(
    TRefFiltreSocketsBlacklistage* ASocketFiltre, IInformationApplication* AInformationApplication,
    IGestionEvenementsLogin* ASourceEvenementsLogin, IPersistanceParametresApplicatif* APersistance,
    const TypeGenresApplicationsQuorlin& AServeursControles, const TypeGenresApplicationsQuorlin& AClientsControles,
    IAdminJournalEvenement* AJournalEvenements, const String& ARepertoireJournaux, const String& ANomDossierRapport,
    IListeFournisseurLogStatistiques* AListeFournisseursLog, TypeHorlogeTicks AHorloge)
    : FInformationApplication(AInformationApplication), FSourceEvenementsLogin(ASourceEvenementsLogin),
      FListeFournisseursLog(AListeFournisseursLog), FSocketFiltre(ASocketFiltre) {
  // Created before the socket filter is published, because the filter calls AccepterSocket, which
  // uses the engine straight away.
  FBlackListage = std::make_unique<TBlackListageClientServeur>(AServeursControles, AClientsControles,
                                                               TRef<IAdminJournalEvenement>(AJournalEvenements),
                                                               ARepertoireJournaux, AHorloge);
  if (FSocketFiltre)
    FSocketFiltre->Set(TRef<IFiltreSockets>(Nouveau<TFiltreSocketsBlackListageClientServeur>(this)));
  FLimitationPresence = std::make_unique<TLimitationDemandeDePresence>(AHorloge);
  // The storage object receives the engine and the address of FNiveauSecurite, so both must
  // outlive it; the destructor releases it explicitly for that reason.
  FStockage = std::make_unique<TStockageParametresSecurite>(APersistance, FBlackListage.get(), &FNiveauSecurite,
                                                            AJournalEvenements);
  FRapport = TRef<TGestionLogBlackListage>(
      Nouveau<TGestionLogBlackListage>(this, ARepertoireJournaux, ANomDossierRapport, AJournalEvenements));
  if (FListeFournisseursLog) FListeFournisseursLog->Ajouter(FRapport.Get());
  AbonnerEvenementsLogin(true);
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // Level in force when the load brings no other one. It has to be set before Lire, otherwise it
  // would overwrite the level that was loaded.
  FNiveauSecurite = 3;
  FStockage->Lire();
  // Comes after the load, because the weights and limits are computed from the level and from the
  // two mode flags of the engine.
  AppliquerNiveauSecurite();
  AppliquerLimitationPresence();
  FRapport->ActualiserMinuterie(FNiveauSecurite);
}

TBlackListageServeurTCP::~TBlackListageServeurTCP() {
  // The sources of events are cut first, while the engine and the channel table still exist, since
  // a late event would use both.
  for (const TRef<IAbonnementBlacklistage>& a : FAbonnements) a->Desabonner();
  FAbonnements.clear();
  AbonnerEvenementsLogin(false);
  if (FListeFournisseursLog) FListeFournisseursLog->Supprimer(FRapport.Get());
  FStockage.reset();
  FRapport->ActualiserMinuterie(1);
  FRapport = nullptr;
  if (FSocketFiltre) {
    // Detached before it is withdrawn: a server that kept its own reference to the filter then
    // gets a refusal instead of a call into a destroyed object. The cast leaves alone a filter of
    // another kind that may have taken the place.
    if (auto* filtre = dynamic_cast<TFiltreSocketsBlackListageClientServeur*>(FSocketFiltre->Get().Get()))
      filtre->Detacher();
    FSocketFiltre->Set(nullptr);
  }
}

// Subscribes or unsubscribes the four login handlers; without a source it does nothing. The
// delegates are rebuilt at each call, so the removal relies on their being matched by object and
// method. A handler added to one branch must be added to the other.
void TBlackListageServeurTCP::AbonnerEvenementsLogin(bool AAbonner) {
  if (!FSourceEvenementsLogin) return;
  TGestionnaireInvocateursMultiples* g = FSourceEvenementsLogin->GetInvocateurs();
  const TEvenementReponseIdentificationServeur identification(
      TEvenementReponseIdentificationServeur::De<&TBlackListageServeurTCP::SurReponseIdentification>(this));
  const TEvenementReponseAuthentificationServeur authentification(
      TEvenementReponseAuthentificationServeur::De<&TBlackListageServeurTCP::SurReponseAuthentification>(this));
  const TEvenementVerificationCodePIN pin(
      TEvenementVerificationCodePIN::De<&TBlackListageServeurTCP::SurVerificationCodePIN>(this));
  const TEvenementVerificationCodeReinitPIN reinitPin(
      TEvenementVerificationCodeReinitPIN::De<&TBlackListageServeurTCP::SurVerificationCodeReinitPIN>(this));
  if (AAbonner) {
    g->GetInvocateur<TEvenementReponseIdentificationServeur>()->Abonner(identification, false);
    g->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Abonner(authentification, false);
    g->GetInvocateur<TEvenementVerificationCodePIN>()->Abonner(pin, false);
    g->GetInvocateur<TEvenementVerificationCodeReinitPIN>()->Abonner(reinitPin, false);
  } else {
    g->GetInvocateur<TEvenementVerificationCodeReinitPIN>()->Desabonner(reinitPin);
    g->GetInvocateur<TEvenementVerificationCodePIN>()->Desabonner(pin);
    g->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Desabonner(authentification);
    g->GetInvocateur<TEvenementReponseIdentificationServeur>()->Desabonner(identification);
  }
}

// --- Levels ------------------------------------------------------------------------------

String TexteProtectionIdentifiantsNiveau(int32_t ANiveau) {
  // Level 1 has no row in Presets and counts nothing, so it has no protection to describe and
  // gives an empty text, as does a level out of range.
  if (ANiveau < 2 || ANiveau > 4) return String();
  const TypePreset& p = Presets[ANiveau - 2];
  // A failed login weighs MalusEchecLogin: the address goes out at the
  // limit, for as long as the address of a machine stays out.
  const int32_t minutes = static_cast<int32_t>((p.DelaiSortieMachine + 30000) / 60000);
  // The added 30000 rounds to the nearest minute: 59000 ms gives 1 and 300000 ms gives 5. The
  // second figure is the number of failed logins, 500 / 100 = 5 at level 2 and 300 / 100 = 3 at
  // levels 3 and 4.
  return Format(Res(RS_ProtectionIdentifiantsTcp_SD),
                {minutes == 1 ? Res(RS_UneMinute) : Format(Res(RS_Minutes_D), {minutes}),
                 static_cast<int32_t>(p.LimiteMachine / MalusEchecLogin)});
}

// Pushes the weights, limits and delays of the current level into the engine, then adjusts them to
// the two mode flags. It reads FNiveauSecurite and those flags, so they must be set before the
// call. A level outside 1 to 4 redeclares nothing and only the adjustments below run.
void TBlackListageServeurTCP::AppliquerNiveauSecurite() {
  TBlackListageClientServeur& m = *FBlackListage;
  auto declarer = [&](uint32_t APoidsConnexion, uint32_t AMalusLogin, uint32_t AMalusEchange) {
    // Only the address can be charged here, as the machine is still unknown when a channel opens.
    // The next line gives the same weight back once the machine identifies itself: at level 3 a
    // connection adds 2 points and its identification removes 2, so only peers that never identify
    // themselves accumulate.
    m.DeclarerEvenement(EvConnexion, false, true, APoidsConnexion, 0);
    m.DeclarerEvenement(EvIdentificationMachine, false, true, 0, APoidsConnexion);
    // A bonus of 0 means that a successful login does not wipe earlier failures. At level 3, two
    // failures (200), a success and a third failure still reach the machine limit of 300, unless
    // the entry was forgotten in between.
    for (const String& e : {EvIdentification, EvAuthentification, EvVerificationCodePIN, EvVerificationCodeReinitPIN})
      m.DeclarerEvenement(e, true, true, AMalusLogin, 0);
    m.DeclarerEvenement(EvEchangeDonnees, true, true, AMalusEchange, 0);
  };
  if (FNiveauSecurite == 1) {
    m.SetDesactiverLaBlackliste(true);
    m.SetDelaiDePermanenceDansLaBlackListe(3540000);
    // Level 1 counts nothing: the same kinds, weightless.
    declarer(0, 0, 0);
  } else if (FNiveauSecurite >= 2 && FNiveauSecurite <= 4) {
    const TypePreset& p = Presets[FNiveauSecurite - 2];
    m.SetDesactiverLaBlackliste(false);
    m.SetDelaiSortieBlackList(E::EntiteIP, p.DelaiSortieIp);
    m.SetDelaiSortieBlackList(E::EntiteMachine, p.DelaiSortieMachine);
    m.SetDelaiDePermanenceDansLaBlackListe(p.DelaiPermanence);
    m.SetLimiteNombreEnregistrementBlackList(p.LimiteEnregistrements);
    // One protocol incompatibility costs 500 points, enough to put a machine out at once at each
    // of these levels, whose limits are 500, 300 and 300.
    declarer(p.PoidsConnexion, MalusEchecLogin, 500);
    m.SetLimiteBlackListage(E::EntiteMachine, p.LimiteMachine);
    m.SetValeurSortieBlacklistage(E::EntiteIP, p.ValeurSortie);
    m.SetValeurSortieBlacklistage(E::EntiteMachine, p.ValeurSortie);
  }
  // With machines counted apart, the address gets ten times the machine limit so that several
  // machines can share it: 3000 at level 3, or thirty failed logins from the whole address.
  // Otherwise the address stands for the machine and takes over its limit, delay and exit value,
  // replacing those of the preset.
  if (m.ModeBlackListageMachine()) {
    m.SetLimiteBlackListage(E::EntiteIP, m.LimiteBlackListage(E::EntiteMachine) * 10);
  } else {
    m.SetLimiteBlackListage(E::EntiteIP, m.LimiteBlackListage(E::EntiteMachine));
    m.SetDelaiSortieBlackList(E::EntiteIP, m.DelaiSortieBlackList(E::EntiteMachine));
    m.SetValeurSortieBlacklistage(E::EntiteIP, m.ValeurSortieBlacklistage(E::EntiteMachine));
  }
  // Must stay after the address limit is derived, which would otherwise be scaled twice. At level
  // 3 with machines counted apart, the limits go from 3000 and 300 to 3000000 and 300000, well
  // within 32 bits.
  if (m.ModePasDeBlacklistage()) {
    // The points are still counted; the limits are out of reach.
    m.SetLimiteBlackListage(E::EntiteIP, m.LimiteBlackListage(E::EntiteIP) * 1000u);
    m.SetLimiteBlackListage(E::EntiteMachine, m.LimiteBlackListage(E::EntiteMachine) * 1000u);
  }
}

void TBlackListageServeurTCP::AppliquerLimitationPresence() {
  // The level can also come from the storage, without the range check of SetNiveauSecurite. The
  // test keeps the index below inside the table; an unknown level leaves the limiter as it was.
  if (FNiveauSecurite < 1 || FNiveauSecurite > 4) return;
  const TypePresetPresence& p = PresetsPresence[FNiveauSecurite - 1];
  FLimitationPresence->SetNombreSignalerPresenceParSecondeMaximum(p.ParSeconde);
  FLimitationPresence->SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(p.DelaiSecondes);
}

// The setters call this last or nearly so, with FVerrou held, so that what is written is the state
// they have just put in place.
void TBlackListageServeurTCP::Stocker() { FStockage->Ecrire(); }

// --- Service operations ------------------------------------------------------------------

void TBlackListageServeurTCP::AbonnerCommunication(IInvocateurMultiple<IAbonneCommunication>* AAbonnes) {
  // Building the object already subscribes it, and this is done before the lock is taken, as the
  // first events may need that same lock. FVerrou only protects the list, which the destructor
  // walks to unsubscribe.
  TRef<IAbonnementBlacklistage> a(Nouveau<TAbonnementBlacklistageCommunication>(this, AAbonnes));
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FAbonnements.push_back(a);
}

void TBlackListageServeurTCP::AbonnerInterlocuteur(IInterlocuteur* AInterlocuteur) {
  TRef<IAbonnementBlacklistage> a(Nouveau<TAbonnementBlacklistageInterlocuteur>(this, AInterlocuteur));
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FAbonnements.push_back(a);
}

bool TBlackListageServeurTCP::ControlerCoherenceParametres() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FBlackListage->ControlerCoherenceParametres();
}

bool TBlackListageServeurTCP::GetModePasDeBlackListage() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FBlackListage->ModePasDeBlacklistage();
}

bool TBlackListageServeurTCP::GetModeBlackListageMachine() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FBlackListage->ModeBlackListageMachine();
}

std::vector<TypeIPPosteConnecte> TBlackListageServeurTCP::GetListePostesConnectes() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  std::vector<TypeIPPosteConnecte> r = FBlackListage->ListeIPPostesConnectes();
  // Entries without an address are left out of the answer only; the engine keeps them.
  std::erase_if(r, [](const TypeIPPosteConnecte& e) { return e.IP.empty(); });
  return r;
}

std::vector<TDateTime> TBlackListageServeurTCP::GetDatesSaturation() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FLimitationPresence->ListeEvenementsLimitationDemandeDePresence();
}

int32_t TBlackListageServeurTCP::GetNiveauSecurite() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FNiveauSecurite;
}

void TBlackListageServeurTCP::GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                                            bool& AGererParInterdiction,
                                            TypeParametreInterdictionApplication& AInterdictionApplication,
                                            TypeBlocsIpBlacklistage& ABlocsIpBlacklistage,
                                            bool& AParametresCoherents) {
  // One lock for the whole reading, so that the values and the coherence verdict describe the same
  // configuration even if a setter runs on another thread.
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  ANiveauSecurite = FNiveauSecurite;
  AFiltrageDesApplications = FBlackListage->FiltrageDesApplications();
  AGererParInterdiction = FBlackListage->GererParInterdiction();
  AInterdictionApplication = FBlackListage->InterdictionApplication();
  ABlocsIpBlacklistage = FBlackListage->BlocsIpBlacklistage();
  AParametresCoherents = FBlackListage->ControlerCoherenceParametres();
}

// The flag comes first because AppliquerNiveauSecurite reads it to choose the limits. The table is
// emptied because its points were gathered under the former limits. SetModeBlackListageMachine
// follows the same sequence for the same reasons.
void TBlackListageServeurTCP::SetModePasDeBlackListage(bool AValeur) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FBlackListage->SetModePasDeBlacklistage(AValeur);
  FBlackListage->EffacerBlacklist();
  AppliquerNiveauSecurite();
  Stocker();
}

void TBlackListageServeurTCP::SetModeBlackListageMachine(bool AValeur) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FBlackListage->SetModeBlackListageMachine(AValeur);
  FBlackListage->EffacerBlacklist();
  AppliquerNiveauSecurite();
  Stocker();
}

void TBlackListageServeurTCP::SetNiveauSecurite(int32_t ANiveauSecurite) {
  // Checked before the lock and before any change, so a refused level leaves the running
  // configuration untouched.
  if (ANiveauSecurite < 1 || ANiveauSecurite > 4) throw Exception(Res(RS_NiveauSecuriteInvalide_D), {ANiveauSecurite});
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FNiveauSecurite = ANiveauSecurite;
  AppliquerLimitationPresence();
  FBlackListage->EffacerBlacklist();
  AppliquerNiveauSecurite();
  FRapport->ActualiserMinuterie(FNiveauSecurite);
  Stocker();
}

// Neither option enters into the weights or limits of the level, so nothing is recomputed and the
// points already gathered are kept.
void TBlackListageServeurTCP::SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FBlackListage->SetFiltrageDesApplications(AFiltrageDesApplications);
  FBlackListage->SetGererParInterdiction(AGererParInterdiction);
  Stocker();
}

void TBlackListageServeurTCP::SetInterdictionApplication(
    const TypeParametreInterdictionApplication& AInterdictionApplication) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FBlackListage->SetInterdictionApplication(AInterdictionApplication);
  Stocker();
}

void TBlackListageServeurTCP::SetBlocsIpBlackListage(const TypeBlocsIpBlacklistage& ABlocs) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FBlackListage->SetBlocsIpBlacklistage(ABlocs);
  Stocker();
  AppliquerNiveauSecurite();
}

void TBlackListageServeurTCP::EffacerBlackList() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FBlackListage->EffacerBlacklist();
}

void TBlackListageServeurTCP::ProduireFragmentsRapport(String& APresence, String& ABlackList) {
  // Producing the blacklist table purges it first, so asking for a report can forget silent
  // entries and release those whose delay is over.
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  APresence = FLimitationPresence->ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence();
  ABlackList = FBlackListage->ProduireChainePourAffichageHTMLBlackListIP();
}

size_t TBlackListageServeurTCP::NombreCanaux() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FCanaux.size();
}

// --- Events ------------------------------------------------------------------------------

bool TBlackListageServeurTCP::AccepterSocket(const TypeAdresseSocket& AAdresse) {
  TBytes octets;
  if (AAdresse.Famille == FamilleIPv4) octets = AdresseIPv4EnOctets(AAdresse);
  else if (AAdresse.Famille == FamilleIPv6) octets = NormaliserAdresseIp(AdresseIPv6EnOctets(AAdresse));
  else return false;
  TypeGenreEntiteABlacklister nature;
  int64_t delai = 0;
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FBlackListage->AutoriserEvenement(octets, String(), nature, delai);
}

// Records one result, then adds to ADeconnexions the channels to cut if the peer is now refused.
// The caller must hold FVerrou, as the channel table is walked here, and must pass the list to
// Deconnecter only after releasing it.
void TBlackListageServeurTCP::TraiterResultatEvenement(const String& ANomEvenement, const TBytes& AIp,
                                                       const String& AStrIp, const String& AIdentifiantMachine,
                                                       bool AEchec, bool AControler, const String& ARaison,
                                                       TDeconnexions& ADeconnexions) {
  FBlackListage->EnregistrerResultatEvenement(ANomEvenement, AStrIp, AIdentifiantMachine, AEchec, ARaison);
  // A success cannot push a peer over its limit, so the verdict is skipped unless asked for.
  // Identification asks for it: it is a success, but it reveals a machine that may already be
  // blacklisted.
  if (!AEchec && !AControler) return;
  TypeGenreEntiteABlacklister nature = E::EntiteIP;
  int64_t delai = 0;
  if (FBlackListage->AutoriserEvenement(AIp, AIdentifiantMachine, nature, delai)) return;
  for (const auto& [cle, canal] : FCanaux) {
    // The interlocutor is only filled in by SurIdentificationMachine, so a channel that has not
    // identified itself yet has nobody to notify and is passed over.
    if (canal.AdresseIp.empty() || !canal.InterlocuteurLocal) continue;
    const bool concerne = nature == E::EntiteIP ? canal.AdresseIp == AIp
                                                : canal.IdBlacklistage == AIdentifiantMachine;
    if (concerne) ADeconnexions.push_back({canal.InterlocuteurLocal, canal.IdInterlocuteur, delai});
  }
}

// Tells each peer why and for how long it is shut out, then closes its channel. It must run
// without FVerrou, because it calls into the interlocutor, which takes locks of its own. Each peer
// has its own try block, so one that fails does not keep the next ones connected.
void TBlackListageServeurTCP::Deconnecter(const TDeconnexions& ADeconnexions) {
  for (const TypeDeconnexion& d : ADeconnexions) {
    try {
      IInterlocuteur* interlocuteur = d.Interlocuteur.Get();
      interlocuteur->SetIdImageNotifiee(d.IdInterlocuteur);
      try {
        interlocuteur->GetGestionnaireInvocateursMultiplesCS()
            ->GetInvocateur<INotifCSDeconnexion>()
            ->Invocateur()
            ->SurNotificationBlacklistage(TypeModeDeconnexionApplicatif::MDA_AdresseIpBlacklistee, d.Delai);
      } catch (...) {
        // The target is cleared on this path as well as on the normal one, otherwise later
        // notifications of this interlocutor would still carry the identifier of the peer being
        // cut.
        interlocuteur->SetIdImageNotifiee(TGUID());
        throw;
      }
      interlocuteur->SetIdImageNotifiee(TGUID());
      FermerCanalDistant(interlocuteur, d.IdInterlocuteur);
    } catch (const Exception&) {
      // A peer already gone: nothing left to close.
    }
  }
}

void TBlackListageServeurTCP::SurOuvertureCanal(const String& ANomCanal) {
  TDeconnexions deconnexions;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    TRef<IRefJsonObject> info = TexteVersRefJson(ANomCanal);
    const String texte = TUtilitaireInfoProtection::GetAdresseIp(info.Get());
    const TBytes adresse = NormaliserAdresseIp(ChaineVersAdresseIp(texte));
    // Reported as a failure although the connection succeeded, because only failures add points.
    // No machine identifier is known yet, so the address alone is charged.
    TraiterResultatEvenement(EvConnexion, adresse, texte, String(), true, false, Res(RS_RaisonConnexionClient),
                             deconnexions);
    TypeInfoCanal canal;
    canal.NomCanal = ANomCanal;
    canal.StrAdresseIp = texte;
    canal.AdresseIp = adresse;
    // Added after the verdict, so a new channel is never in its own list of disconnections. If the
    // key is already present, emplace leaves the existing entry and its machine identity
    // untouched.
    FCanaux.emplace(CleCanal(ANomCanal), std::move(canal));
  }
  Deconnecter(deconnexions);
}

void TBlackListageServeurTCP::SurFermetureCanal(const String& ANomCanal) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  auto it = TrouverCanalBlackListage(FCanaux, ANomCanal);
  if (it != FCanaux.end()) FCanaux.erase(it);
}

void TBlackListageServeurTCP::SurErreurCanal(const String& ANomCanal, const String& AMessage,
                                             TypeGraviteErreurCommunication AGravite) {
  // Only incompatibility errors are charged to the peer; any other severity is ignored.
  if (AGravite != TypeGraviteErreurCommunication::gecIncompatibilite) return;
  TDeconnexions deconnexions;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    auto it = TrouverCanalBlackListage(FCanaux, ANomCanal);
    if (it == FCanaux.end()) return;
    const TypeInfoCanal canal = it->second;
    TraiterResultatEvenement(EvEchangeDonnees, canal.AdresseIp, canal.StrAdresseIp, canal.IdBlacklistage, true,
                             false, AMessage, deconnexions);
  }
  Deconnecter(deconnexions);
}

void TBlackListageServeurTCP::SurIdentificationMachine(IInterlocuteur* AInterlocuteur, const TGUID& AIdentifiant) {
  // The route is read before the lock: the interlocutor takes locks of its
  // own.
  String cle;
  auto connu = [this](const String& ACle) {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    return FCanaux.count(ACle) != 0;
  };
  if (!CanalDeLImage(AInterlocuteur, AIdentifiant, connu, cle)) return;
  TRef<IRefJsonObject> identite = IdentiteDistante(AInterlocuteur, AIdentifiant);
  String poste;
  // Without a workstation name the identification event is not reported, so the points charged
  // when the channel opened are not given back.
  if (!identite || !TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(identite.Get(), poste)) return;
  TDeconnexions deconnexions;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    // Looked up again because the lock was free while the route and the identity were being read,
    // and the channel may have closed in the meantime.
    auto it = FCanaux.find(cle);
    if (it == FCanaux.end()) return;
    TypeInfoCanal& canal = it->second;
    canal.IdBlacklistage = poste;
    canal.InterlocuteurLocal = AInterlocuteur;
    canal.IdInterlocuteur = AIdentifiant;
    const TypeInfoCanal copie = canal;
    // Gives back the points of the connection and, with the control argument set, checks the
    // address and the machine that has just been named.
    TraiterResultatEvenement(EvIdentificationMachine, copie.AdresseIp, copie.StrAdresseIp, copie.IdBlacklistage,
                             false, true, Res(RS_RaisonIdentificationMachine), deconnexions);
  }
  Deconnecter(deconnexions);
}

bool TBlackListageServeurTCP::VersionsCompatibles(const TypeVersion& AControleur, const TypeVersion& APair) {
  const TypeVersion a = TypeVersion::Create(AControleur, 2, true);
  const TypeVersion b = TypeVersion::Create(APair, 2, true);
  // The first number must be equal; of the second, only the part above the low eight bits counts.
  // For example 513 and 700 both give 2 and are compatible, while 768 gives 3 and is not.
  return a.GetNumeroOuZero(0) == b.GetNumeroOuZero(0) && (a.GetNumeroOuZero(1) >> 8) == (b.GetNumeroOuZero(1) >> 8);
}

void TBlackListageServeurTCP::VerifierContraintesApplicatives(IInterlocuteur* AInterlocuteur,
                                                              const TGUID& AIdInterlocuteurImage,
                                                              Exception*& AException) {
  String cle;
  auto connu = [this](const String& ACle) {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    return FCanaux.count(ACle) != 0;
  };
  // An image whose route crosses no channel of the table is not judged here and AException stays
  // as it was.
  if (!CanalDeLImage(AInterlocuteur, AIdInterlocuteurImage, connu, cle)) return;
  TypeOptionsLancementExecutable options;
  TRef<IInformationApplication> pair = InfoApplicationDistante(AInterlocuteur, AIdInterlocuteurImage, options);
  // Refusal is the default: missing information on either application, incompatible versions or a
  // channel closed in the meantime all leave it false. The version is compared before the kind of
  // program is looked at, so administration programs need a compatible version too.
  bool admis = false;
  if (pair && FInformationApplication && VersionsCompatibles(FInformationApplication->GetVersion(), pair->GetVersion())) {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    auto it = FCanaux.find(cle);
    admis = it != FCanaux.end() && FBlackListage->ConnexionClientDuGenreAutorisee(pair->GetGenre(), it->second.AdresseIp);
  }
  // The refusal is handed back through the parameter rather than thrown, and the caller takes
  // charge of the object. All the causes above share this one disconnection mode.
  if (!admis)
    AException = new EExceptionDeconnexionClient(TypeModeDeconnexionApplicatif::MDA_AdresseIpInterditeACeTypeDeClient,
                                                 String(), String());
}

void TBlackListageServeurTCP::EvenementLogin(const String& ANomCanal, bool AConnexionDirecte,
                                             const String& ANomEvenement, bool AEchec, const String& ARaison) {
  // Logins that did not come over a direct connection are not counted at all, neither against an
  // address nor against a machine.
  if (!AConnexionDirecte) return;
  TDeconnexions deconnexions;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    auto it = TrouverCanalBlackListage(FCanaux, ANomCanal);
    if (it == FCanaux.end()) return;
    const TypeInfoCanal canal = it->second;
    TraiterResultatEvenement(ANomEvenement, canal.AdresseIp, canal.StrAdresseIp, canal.IdBlacklistage, AEchec, false,
                             ARaison, deconnexions);
  }
  Deconnecter(deconnexions);
}

void TBlackListageServeurTCP::SurReponseIdentification(const String& ANomCanal, const TGUID&, bool AConnexionDirecte,
                                                       uint8_t, uint32_t, const String&,
                                                       TypeResultatReponseLogin AResultat) {
  // Anything other than RRL_LoginOk counts as a failure, so each negative result weighs the same.
  // The three handlers below reduce their outcome to the same boolean and differ only in event
  // name and reason.
  EvenementLogin(ANomCanal, AConnexionDirecte, EvIdentification, AResultat != TypeResultatReponseLogin::RRL_LoginOk,
                 Res(RS_RaisonIdentification));
}

void TBlackListageServeurTCP::SurReponseAuthentification(const String& ANomCanal, const TGUID&,
                                                         bool AConnexionDirecte, TypeResultatReponseLogin AResultat) {
  EvenementLogin(ANomCanal, AConnexionDirecte, EvAuthentification, AResultat != TypeResultatReponseLogin::RRL_LoginOk,
                 Res(RS_RaisonAuthentification));
}

void TBlackListageServeurTCP::SurVerificationCodePIN(const String& ANomCanal, const TGUID&, bool AConnexionDirecte,
                                                     bool ASucces) {
  EvenementLogin(ANomCanal, AConnexionDirecte, EvVerificationCodePIN, !ASucces, Res(RS_RaisonVerificationCodePIN));
}

void TBlackListageServeurTCP::SurVerificationCodeReinitPIN(const String& ANomCanal, const TGUID&,
                                                           bool AConnexionDirecte, bool ASucces) {
  EvenementLogin(ANomCanal, AConnexionDirecte, EvVerificationCodeReinitPIN, !ASucces,
                 Res(RS_RaisonVerificationCodeReinitPIN));
}

} // namespace Quorlin
