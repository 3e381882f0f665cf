/*
 * Keeps the outbox base in memory and on disk: a net base and its tables, a transactional
 * single-file store behind them, and a folder of dated archives. Instancier makes the tables, then
 * LireBase opens the store; if that fails, the store's files are set aside and the archives are
 * tried from the newest back. Once the base is open, changes reach EcrireCommandes as serialized
 * commands appended to the store, and the compaction task later folds them into a full image,
 * written to a new archive and then to the store. FCommandesEcrites links the two sides: it says
 * that an image is due. A second task copies the whole store to a backup folder. A new store can
 * also be seeded with the sender accounts of an earlier archive.
 */
#include "outbox/GestionBaseBBEE.h"

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/store/AccesDisqueMft.h"
#include "foundation/DictionnaireExtensions.h"
#include "outbox/ConsultationBEEAnterieure.h"
#include "outbox/GestionUtilisateurConnecteBBEE.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Format.h"
#include "platform/xml/DomXml.h"

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <set>
#include <thread>

namespace Quorlin {

namespace GestionBaseBBEEDetail {

namespace fs = std::filesystem;

// Adds the slash only where it is missing, so "/a" and "/a/" both give "/a/x" for the name "x". An
// empty folder gives the bare name, a relative path.
String CheminDansBBEE(const String& ADossier, StringView ANom) {
  String r = ADossier;
  if (!r.empty() && r.back() != u'/') r += u'/';
  return r + String(ANom);
}

// The local time of the tasks' clock, as calendar fields.
TSystemTime HeureLocale() {
  // The clock counts in days, so the 0.5 / 86400000.0 added below is half a millisecond: a day has
  // 24 * 60 * 60 * 1000 = 86400000 of them.
  TSystemTime st{};
  // To the nearest millisecond: 12:03 held as a fraction of a day may fall
  // a hair before the minute.
  UtcMsVersSystemTime(st, DateTimeVersUtcMs(TTachePlanifiee::Maintenant() + 0.5 / 86400000.0, true));
  return st;
}

// The "*.archbee" files of a folder, sorted by name (oldest first).
std::vector<String> ArchivesDe(const String& ADossier, bool ARecursif) {
  std::vector<String> r;
  // Errors go to error codes instead of exceptions: a missing folder gives an empty list, and a
  // scan that breaks off gives what was found so far.
  std::error_code erreur;
  const fs::path dossier(U8(ADossier));
  if (ADossier.empty() || !fs::is_directory(dossier, erreur)) return r;
  auto ajouter = [&](const fs::directory_entry& AEntree) {
    std::error_code e;
    if (AEntree.is_regular_file(e) && AEntree.path().extension() == ".archbee") r.push_back(U(AEntree.path().string()));
  };
  if (ARecursif) {
    for (fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied, erreur), fin;
         !erreur && it != fin; it.increment(erreur))
      ajouter(*it);
  } else {
    for (fs::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) ajouter(*it);
  }
  // Whole paths are compared, so names decide the order only within one folder. In a recursive
  // list the folder's path weighs first, and the last entry need not be the newest archive.
  std::sort(r.begin(), r.end());
  return r;
}

TBytes LireFichierEntier(const String& AChemin) {
  // The "e" of the mode closes the handle in child processes. An empty file is no error and gives
  // an empty array.
  std::FILE* f = std::fopen(U8(AChemin).c_str(), "rbe");
  if (!f) throw Exception(Format(u"Impossible d'ouvrir le fichier %s", {AChemin}));
  TBytes octets;
  uint8_t tampon[65536];
  size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) octets.insert(octets.end(), tampon, tampon + n);
  // The error flag is read before fclose, after which the handle may no longer be used. Without
  // this check a read that broke off would pass for the end of the file.
  const bool erreur = std::ferror(f) != 0;
  std::fclose(f);
  if (erreur) throw Exception(Format(u"Impossible de lire le fichier %s", {AChemin}));
  return octets;
}

// "/a/b/1.archbee" gives "/a/b". A path without a slash gives an empty string, where NomDe gives
// the path itself.
String DossierDe(const String& AChemin) {
  const size_t p = AChemin.rfind(u'/');
  return p == String::npos ? String() : AChemin.substr(0, p);
}

String NomDe(const String& AChemin) {
  const size_t p = AChemin.rfind(u'/');
  return p == String::npos ? AChemin : AChemin.substr(p + 1);
}

// Turns an error result into an exception, so that callers have a single failure path. A null
// result counts as success.
void Verifier(const TRef<IResultat>& AResultat) {
  if (AResultat && AResultat->EstErreur()) throw EResultat(AResultat.Get());
}

// Writes forbidden on the store but for the holder, for a scope.
class TInterdictionEcritureBBEE {
public:
  // Without a store the object does nothing, at either end of the scope.
  explicit TInterdictionEcritureBBEE(TStockageBaseBBEE* AStockage)
      : FMonoFichier(AStockage ? AStockage->MonoFichier() : nullptr) {
    if (FMonoFichier) FMonoFichier->InterdireEcriture(true);
  }
  // Runs on exceptions too: a compaction that throws does not leave the store closed to writes.
  ~TInterdictionEcritureBBEE() {
    if (FMonoFichier) FMonoFichier->AutoriserEcriture();
  }
  // A copy would lift the ban a second time, and as soon as the first of the two objects died.
  TInterdictionEcritureBBEE(const TInterdictionEcritureBBEE&) = delete;
  TInterdictionEcritureBBEE& operator=(const TInterdictionEcritureBBEE&) = delete;

private:
  TMonoFichierTransactionnel* FMonoFichier;
};

// The manager holds this task by a counted reference, so the pointer back must stay uncounted or
// the two would keep each other alive. Fermer deactivates the task before it frees what the task
// works on.
class TTacheCompactageCommandes : public TTachePlanifiee {
  QL_CLASSE(TTacheCompactageCommandes, TTachePlanifiee)
public:
  explicit TTacheCompactageCommandes(TGestionBaseBBEE* AGestion) : TTachePlanifiee(false, true), FGestion(AGestion) {}
  void Executer() override { FGestion->LancerCompactageSiNecessaire(); }

private:
  TGestionBaseBBEE* FGestion;  // not counted
};

// Built like the compaction task, but an exception of SauvegarderMonoFichier comes out of
// Executer, as that method cleans up and rethrows.
class TTacheSauvegardeMonoFichier : public TTachePlanifiee {
  QL_CLASSE(TTacheSauvegardeMonoFichier, TTachePlanifiee)
public:
  explicit TTacheSauvegardeMonoFichier(TGestionBaseBBEE* AGestion)
      : TTachePlanifiee(false, true), FGestion(AGestion) {}
  void Executer() override { FGestion->SauvegarderMonoFichier(); }

private:
  TGestionBaseBBEE* FGestion;  // not counted
};

// Passes the net base's serialized commands on to the manager. InstallerEcrivain hands it to the
// net base, which LibererBases lets go while the manager still exists.
class TEcrivainDirectCommandesModificationsBEEE
    : public TImplemente<TObjetInterfacable, IEcrivainDirectCommandesModifications> {
  QL_CLASSE(TEcrivainDirectCommandesModificationsBEEE, TObjetInterfacable)
public:
  explicit TEcrivainDirectCommandesModificationsBEEE(TGestionBaseBBEE* AGestion) : FGestion(AGestion) {}
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) override { FGestion->EcrireCommandes(ACommandes); }

private:
  TGestionBaseBBEE* FGestion;  // not counted
};

} // namespace GestionBaseBBEEDetail

using namespace GestionBaseBBEEDetail;

void TContexteBEE::Entrer(TypeJetonLoginBBEE AJeton) {
  // Read before the token is replaced: in the other order the state that was in force on entry
  // would be lost.
  FEtat = FUtilisateur->GetEtat();
  FUtilisateur->SetJeton(AJeton);
}

TGestionBaseBBEE::TGestionBaseBBEE(IInformationApplication* AInformation, IAdminJournalEvenement* AJournal,
                                   IJournalException* AJournalException, IGestionDeconnexions* ADeconnexions,
                                   IConfigurationGestionBaseBBEE* AConfiguration, IDossierSpecial* ADossierSpecial,
                                   int32_t AOptionNotification)
    : FInformation(AInformation),
      FJournal(AJournal),
      FJournalException(AJournalException),
      FDeconnexions(ADeconnexions),
      FConfiguration(AConfiguration),
      FDossierSpecial(ADossierSpecial) {
  // No base is made here. The factory comes first because the journal is then attached to it, and
  // later calls to CreerBases reuse both.
  FInstanciateur = TRef<TInstanciateurBaseBBEE>(Nouveau<TInstanciateurBaseBBEE>(AInformation, AOptionNotification));
  FJournalBEE = TRef<IJournalisationBEE>(Nouveau<TJournalisationBEE>(ADossierSpecial));
  FInstanciateur->DefinirJournal(FJournalBEE.Get());
  // The tasks only store the pointer to this half-built object. Their schedule comes from
  // ConfigurerTaches, once a store is open.
  FTacheCompactage = TRef<ITachePlanifiee>(Nouveau<TTacheCompactageCommandes>(this));
  FTacheSauvegarde = TRef<ITachePlanifiee>(Nouveau<TTacheSauvegardeMonoFichier>(this));
}

TGestionBaseBBEE::~TGestionBaseBBEE() {
  try {
    Fermer();
  } catch (...) {
    // A destructor lets nothing through.
  }
}

// CreerBases reads FSessions when it fills the extensions, so this has to be called before
// Instancier. A later call takes effect only when the bases are next made.
void TGestionBaseBBEE::DefinirSessions(IGestionSessionsUtilisateurs* ASessions) { FSessions = ASessions; }

// The status used by the callers here is 0 for progress, 1 for a choice that could not be made and
// 2 for a failure or a loss. Without a journal the event is dropped.
void TGestionBaseBBEE::Evenement(int32_t AStatut, const String& AMessage) {
  if (FJournal) FJournal->AjouterEvenement({CategorieJournalBBEE}, AStatut, AMessage);
}

void TGestionBaseBBEE::JournaliserException(const std::exception& E, const String& AContexte) {
  if (FJournalException) FJournalException->JournaliserException(E, AContexte);
}

String TGestionBaseBBEE::CheminMonoFichier() { return CheminDansBBEE(FConfiguration->GetCheminBase(), NomFichierBaseBBEE); }

// The name is made from the local time. The purge, the restore and the search for earlier accounts
// all take the order of names for the order of age, so a change of the name's form must keep that.
String TGestionBaseBBEE::CheminNouvelleArchive() {
  return CheminDansBBEE(FConfiguration->GetCheminSauvegardesNetBase(), NomArchiveBEE(HeureLocale()));
}

// --- life cycle ------------------------------------------------------------------------------------

void TGestionBaseBBEE::CreerBases() {
  TBaseXi* baseXi = nullptr;
  TNetBase* netBase = nullptr;
  FInstanciateur->InstancierBase(GenreBaseBBEECourante, baseXi, netBase);
  // The casts are unchecked and rest on the kind asked for just above, GenreBaseBBEECourante.
  FBaseXi = static_cast<TBaseXiBBEE*>(baseXi);
  FNetBase = static_cast<TNetBaseBBEE*>(netBase);
  TDictionnaireExtensions* extensions = FBaseXi->Extensions();
  // Sessions and disconnections are optional; when one is null its extension is simply not
  // registered.
  if (FSessions) extensions->AjouterExtension(IGestionSessionsUtilisateurs::IID, FSessions.Get());
  if (FDeconnexions) extensions->AjouterExtension(IGestionDeconnexions::IID, FDeconnexions.Get());
  // One token manager serves both as an extension and inside the connected-user manager created
  // below, so it has to exist before that one.
  TRef<IGestionJetonsLoginBBEE> jetons(Nouveau<TGestionJetonsLoginBBEE>(FDeconnexions.Get()));
  extensions->AjouterExtension(IGestionJetonsLoginBBEE::IID, jetons.Get());
  TRef<IAccesseurLectureSessionCourante> courante =
      FSessions ? TRef<IAccesseurLectureSessionCourante>(FSessions->GetAccesseurSessionCourante().Get()) : nullptr;
  extensions->AjouterExtension(IGestionUtilisateurConnecteBBEE::IID,
                               TRef<IGestionUtilisateurConnecteBBEE>(
                                   Nouveau<TGestionUtilisateurConnecteBBEE>(FBaseXi, jetons.Get(), courante.Get()))
                                   .Get());
  extensions->AjouterExtension(IConsultationBEEAnterieure::IID,
                               TRef<IConsultationBEEAnterieure>(Nouveau<TConsultationBEEAnterieure>(
                                                                    FInstanciateur.Get(), FBaseXi,
                                                                    CheminMonoFichierPrecedent(), FAcces))
                                   .Get());
}

// An empty result means that no earlier store is configured. It is passed on as such instead of
// becoming a bare file name.
String TGestionBaseBBEE::CheminMonoFichierPrecedent() {
  const String dossier = FConfiguration->GetCheminSauvegardeMonoFichierMillesimePrecedent();
  return dossier.empty() ? String() : CheminDansBBEE(dossier, NomFichierBaseBBEE);
}

// Safe to repeat, since both pointers are nulled: LireBase calls it on a failed opening and Fermer
// may follow. The net base is given up through Liberer, while the tables object is deleted
// directly.
void TGestionBaseBBEE::LibererBases() {
  if (FNetBase) {
    // Direct writing and the store are detached before the base is closed, so closing no longer
    // goes through either of them.
    FNetBase->SetEcritureDirecte(false);
    FNetBase->DefinirMonoFichier(nullptr);
    FNetBase->FermerBase();
    FNetBase->Liberer();
    FNetBase = nullptr;
  }
  delete FBaseXi;
  FBaseXi = nullptr;
}

void TGestionBaseBBEE::Instancier() {
  // Calling this again keeps the loaded tables. To start afresh, Fermer must come first, as in
  // ForcerRelecture.
  if (FNetBase) return;
  CreerBases();
}

void TGestionBaseBBEE::Fermer() {
  // The tasks are stopped first because they use the store and the net base. The store goes last,
  // as the net base was handed a plain pointer into it.
  if (FTacheCompactage) FTacheCompactage->SetActif(false);
  if (FTacheSauvegarde) FTacheSauvegarde->SetActif(false);
  LibererBases();
  FStockage.reset();
  FCommandesEcrites = false;
}

namespace {

// What an opening that failed says: a write the disk refused is no read
// error.
String TexteEchecOuvertureBEE(const String& AChemin, const std::exception& AException) {
  const bool ecriture = dynamic_cast<const EDisquePlein*>(&AException) != nullptr;
  return Format(Res(ecriture ? RS_ErreurEcritureBaseBEE_SS : RS_ErreurLectureBaseBEE_SS),
                {AChemin, MessageException(AException)});
}

} // namespace

// Throws if Instancier was not called, but a base that can be neither opened nor restored is only
// journaled and left closed. Callers learn the outcome from LaBaseEstChargee.
void TGestionBaseBBEE::LireBase() {
  if (!FNetBase) throw Exception(Res(RS_InstancierAvant));
  const String chemin = CheminMonoFichier();
  String lecture;
  try {
    OuvrirMonoFichier(String());
    return;
  } catch (const std::exception& e) {
    FStockage.reset();
    lecture = TexteEchecOuvertureBEE(chemin, e);
    Evenement(2, lecture);
    JournaliserException(e, u"TGestionBaseBBEE.LireBase cf journal opération");
  }
  try {
    // The half-read base is dropped: the restore starts from fresh tables.
    LibererBases();
    // Three steps in a fixed order: new tables, then the old files moved out of the way, then the
    // restore, which opens a new store under the very path the move has freed.
    CreerBases();
    EcarterFichiersBase();
    RestaurerDepuisArchives();
  } catch (const std::exception& e) {
    Fermer();
    // A restore that failed for the same cause (a full disk) says nothing
    // new.
    const String restauration = TexteEchecOuvertureBEE(chemin, e);
    if (restauration != lecture) Evenement(2, restauration);
    JournaliserException(e, u"TGestionBaseBBEE.LireBase cf journal opération");
  }
}

// Comes after the tables are filled and saved. Until then changes, such as the deletions of
// InitialiserComptesExpediteurs, are not sent out as commands; the image written in between holds
// them.
void TGestionBaseBBEE::InstallerEcrivain() {
  FNetBase->DefinirMonoFichier(FStockage->MonoFichier());
  FNetBase->DefinirRoduruziva(
      TRef<IEcrivainDirectCommandesModifications>(Nouveau<TEcrivainDirectCommandesModificationsBEEE>(this)).Get(),
      nullptr);
  FNetBase->SetEcritureDirecte(true);
}

void TGestionBaseBBEE::ConfigurerTaches() {
  FConfiguration->ConfigurerTacheCompactage(FTacheCompactage.Get());
  FConfiguration->ConfigurerTacheSauvegarde(FTacheSauvegarde.Get());
}

// Opens the store and loads what it holds, or fills a new one. AArchive counts only when the file
// does not exist; an existing file without a base gets an empty base.
void TGestionBaseBBEE::OuvrirMonoFichier(const String& AArchive) {
  const String chemin = CheminMonoFichier();
  String archive;
  std::error_code erreur;
  // Tested before the store object is built, because that creates the file and the answer would
  // then be yes in every case.
  if (!fs::exists(fs::path(U8(chemin)), erreur)) {
    archive = AArchive.empty() ? ChercherNetBaseBEEIdeale() : AArchive;
    Evenement(0, Res(archive.empty() ? RS_MonoFichierVideSansSauvegarde : RS_MonoFichierVide));
  }
  // The store checks its layout version, and writes it in a new store.
  FStockage = std::make_unique<TStockageBaseBBEE>(chemin, FAcces);
  FNetBase->DefinirMonoFichier(FStockage->MonoFichier());
  if (FStockage->ContientBase()) {
    // Counted before the save below, so that the catch block can still tell whether commands were
    // waiting.
    const bool avecCommandes = FStockage->NombreCommandes() > 0;
    Verifier(LireBaseBBEEDepuisOctets(FNetBase, FStockage->LireBase()));
    // Commands are written in the current forms: behind an image of an
    // older version they would be read in the old ones.
    if (avecCommandes || TypeVersion::Create(FNetBase->GetVersionFichier(), 3, true) !=
                             TypeVersion::Create(FNetBase->GetVersionLogiciel(), 3, true)) {
      try {
        EnregistrerNetBase();
      } catch (const std::exception&) {
        // Reported; the command files stay and the next compaction tries again.
        FCommandesEcrites = avecCommandes;
      }
    }
  } else {
    // Both branches change only the tables in memory; the save after them gives the new store its
    // first image.
    if (!archive.empty())
      InitialiserComptesExpediteurs(archive);
    else
      Verifier(FNetBase->NouvelleBase(true, nullptr, false));
    EnregistrerOuReporter();
  }
  // Reached only when the steps above have not thrown, so neither the writer nor the tasks ever
  // work on a half-loaded base.
  InstallerEcrivain();
  ConfigurerTaches();
}

// For places where the tables in memory are good and a failed write should not undo the opening.
// EnregistrerNetBase has already journaled the cause, and the flag makes
// LancerCompactageSiNecessaire try again.
void TGestionBaseBBEE::EnregistrerOuReporter() {
  try {
    EnregistrerNetBase();
  } catch (const std::exception&) {
    // Reported; written at the next compaction.
    FCommandesEcrites = true;
  }
}

// --- writing -----------------------------------------------------------------------------------------

void TGestionBaseBBEE::EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) {
  // Set before the append, so it stays set if the append throws, and also if no command of the
  // batch is meant for the file. At worst one compaction runs without need.
  FCommandesEcrites = true;
  // Joins the batch in order and appends it in one call. With commands of 40, 25 and 10 bytes, the
  // second not marked for the file, the block has 50 bytes. A batch without marked commands does
  // not touch the store.
  TBytes lot;
  for (const auto& c : ACommandes)
    if (c.Actions.Contient(TypeActionCommandeSerialisee::ACS_EcritureDansFichier))
      lot.insert(lot.end(), c.Flux.begin(), c.Flux.end());
  // A batch that fails leaves nothing behind: its transaction takes the
  // changes back out of memory, so a later batch may not carry them to the
  // file.
  if (!lot.empty()) FStockage->AjouterCommandes(lot);
}

void TGestionBaseBBEE::PurgerArchives() {
  const String dossier = FConfiguration->GetCheminSauvegardesNetBase();
  // The temporary file of an archive whose writing a crash cut short.
  std::error_code e;
  // The names are collected first and deleted afterwards, so the folder does not change while it
  // is being walked.
  std::vector<fs::path> temporaires;
  for (fs::directory_iterator it(fs::path(U8(dossier)), e), fin; !e && it != fin; it.increment(e))
    if (it->path().filename().string().find(".archbee.~") != std::string::npos) temporaires.push_back(it->path());
  for (const fs::path& p : temporaires) fs::remove(p, e);
  std::vector<String> archives = ArchivesDe(dossier, false);
  // Keeps the last two names: with five archives, indexes 0, 1 and 2 go. The test adds 2 to i
  // because size() - 2 would wrap round to a huge value for an empty folder or a single archive.
  for (size_t i = 0; i + 2 < archives.size(); ++i) {
    std::error_code erreur;
    fs::remove(fs::path(U8(archives[i])), erreur);
  }
}

// Writes one image to two places, first a new archive, then the store. If the archive fails, the
// store keeps its present image and commands; if the store fails, the archive already holds the
// current state. The error is journaled here and rethrown, and each caller decides whether to go
// on.
void TGestionBaseBBEE::EnregistrerNetBase() {
  try {
    // Built before the purge, so a base that cannot be serialized costs no archive. The purge
    // leaves at most two, and the new one makes three.
    const TBytes image = ImageBaseBBEE(FNetBase);
    PurgerArchives();
    // Whole or not at all: a crash never leaves a truncated archive.
    RemplacerFichierAtomique(CheminNouvelleArchive(), image.data(), image.size(), 0600);
    FStockage->EcrireImage(image);
  } catch (const std::exception& e) {
    Evenement(2, Format(Res(RS_ErreurEcritureBaseBEE_SS), {CheminMonoFichier(), MessageException(e)}));
    JournaliserException(e, u"TGestionBaseBBEE.EnregistrerNetBase cf journal opération");
    throw;
  }
}

void TGestionBaseBBEE::LancerCompactageSiNecessaire() {
  // Does nothing when no batch has come since the last image, or when the base is closed.
  if (!FCommandesEcrites || !FStockage || !FNetBase) return;
  TInterdictionEcritureBBEE interdiction(FStockage.get());
  EnregistrerNetBase();
  // Reached only if the save returned. After an exception the flag stays set and the next run
  // tries again.
  FCommandesEcrites = false;
}

void TGestionBaseBBEE::SauvegarderMonoFichier() {
  if (!FStockage) return;
  const String dossier = FConfiguration->GetCheminSauvegardeMonoFichier();
  // No folder configured means no backup, and the scheduled task passes over it in silence.
  // LancerSauvegardeMonoFichierManuelle makes the same case an error.
  if (dossier.empty()) return;
  TConfigurationGestionBaseBBEE::CreerDossierPrive(dossier);
  // Copied beside the previous copy, forced to the disk, then put in its
  // place: the previous copy stays until the new one is whole.
  std::shared_ptr<TAccesDisqueMft> acces = FAcces ? FAcces : AccesDisqueMftSysteme();
  const String cible = CheminDansBBEE(dossier, NomFichierBaseBBEE);
  const String temporaire = cible + u".copie";
  // The copy is taken from the data file: the last commits are let reach
  // it first (the persistence thread applies them at once; a thread that
  // cannot leaves the copy as the data file stands).
  TMonoFichierTransactionnel* mf = FStockage->MonoFichier();
  // At most 2000 waits of 5 ms, so about ten seconds; the loop ends as soon as the changes have
  // reached the data file.
  for (int i = 0; i < 2000 && !mf->DeltasPersistes(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  try {
    mf->Sauvegarder(temporaire, false, true);
    acces->Renommer(temporaire, cible);
    acces->ViderDossier(dossier);
  } catch (...) {
    // Only the ".copie" file is removed, whether the copy or the renaming failed. The caller still
    // gets the exception.
    acces->Supprimer(temporaire);
    throw;
  }
}

// --- administration ----------------------------------------------------------------------------------

void TGestionBaseBBEE::ConfigurerCompactage(int32_t APeriode, int32_t ADecalage) {
  // The configuration is changed first, because the task is then set up from it. The new schedule
  // applies without reopening the base.
  FConfiguration->ConfigurerCompactage(APeriode, ADecalage);
  FConfiguration->ConfigurerTacheCompactage(FTacheCompactage.Get());
}

void TGestionBaseBBEE::ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes) {
  // Same order as for the compaction: first the setting, then the task that is set up from it.
  FConfiguration->ConfigurerSauvegardeMonoFichier(ADecalageEnMinutes);
  FConfiguration->ConfigurerTacheSauvegarde(FTacheSauvegarde.Get());
}

void TGestionBaseBBEE::LancerSauvegardeMonoFichierManuelle() {
  // Both conditions that SauvegarderMonoFichier passes over in silence become errors here, so that
  // whoever asks for a backup learns that none was made.
  if (!FStockage) throw Exception(Res(RS_MonoFichierNonCharge));
  if (FConfiguration->GetCheminSauvegardeMonoFichier().empty()) throw Exception(Res(RS_CheminSauvegardeNonConfigure));
  SauvegarderMonoFichier();
}

void TGestionBaseBBEE::ForcerRelecture() {
  // Fermer is needed first, since Instancier keeps existing tables. A failed reading is not
  // thrown: LireBase journals it and leaves the base closed.
  Fermer();
  Instancier();
  LireBase();
}

bool TGestionBaseBBEE::LaBaseEstChargee() { return FStockage && FNetBase && FNetBase->EstChargee(); }

// Also false when there is no base at all, so false alone does not prove that mails or senders
// exist.
bool TGestionBaseBBEE::LaBEEEstVide() { return FBaseXi && FBaseXi->EstVide(); }

String TGestionBaseBBEE::GetStatistiquesBaseBBEE() {
  if (!LaBaseEstChargee()) return String();
  TMonoFichierTransactionnel* mf = FStockage->MonoFichier();
  // Held to the end of the method, so that the sizes, the counts and the number of blocks belong
  // to one state of the store.
  TInterdictionEcritureBBEE interdiction(FStockage.get());
  int64_t taille = 0;
  const int32_t commandes = FStockage->NombreCommandes();
  // Command files are numbered from 1: with three commands, 1, 2 and 3 are looked up. A file that
  // is not found adds nothing to the size.
  for (int32_t i = 1; i <= commandes; ++i) {
    TypeInfoFichierSfv info;
    if (mf->TryGetInfoFichier(CheminCommandeBEE(uint32_t(i)), info, false)) taille += info.InfoValeur.TailleContenu;
  }
  TDocumentXml document = TDocumentXml::Nouveau();
  TNoeudXml racine = document.AjouterFils(document.CreerElement(u"BaseBBEE"));
  auto ajouter = [&](StringView ANom, int64_t AValeur) {
    TNoeudXml e = racine.AjouterFils(document.CreerElement(ANom));
    e.AjouterFils(document.CreerTexte(IntToStr(AValeur)));
  };
  ajouter(u"NombreExpediteurs", FBaseXi->Expediteurs()->NbArticles());
  ajouter(u"NombreDestinataires", FBaseXi->Destinataires()->NbArticles());
  ajouter(u"NombreEmails", FBaseXi->Emails()->NbArticles());
  ajouter(u"NombreCommandes", commandes);
  ajouter(u"TailleCommandes", taille);
  ajouter(u"NombreBlocs", mf->NbBlocs());
  return document.EnTexte();
}

int32_t TGestionBaseBBEE::VerifierEmpreintesBaseBBEE() {
  if (!FStockage) throw Exception(Res(RS_MonoFichierNonCharge));
  // Keeps other writers out while the fingerprints are being checked.
  TInterdictionEcritureBBEE interdiction(FStockage.get());
  return FStockage->MonoFichier()->VerifierEmpreintes();
}

int32_t TGestionBaseBBEE::GetEtatPersistanceBaseBBEE() {
  if (!FStockage) throw Exception(Res(RS_MonoFichierNonCharge));
  return FStockage->MonoFichier()->GetEtatPersistance();
}

void TGestionBaseBBEE::SetCheminMonofichierPrecedent(const String& AChemin) {
  // The configuration comes first because the path given to the consultation below is worked out
  // from it. Without a base nothing more is needed: CreerBases reads the path later.
  FConfiguration->SetCheminMonofichierPrecedent(AChemin);
  if (FBaseXi)
    if (TRef<IConsultationBEEAnterieure> consultation = FBaseXi->Extensions()->Get<IConsultationBEEAnterieure>(true))
      consultation->SetChemin(CheminMonoFichierPrecedent());
}

// Loads the archive into a throwaway base of the earlier kind, so the current tables and store are
// not involved. Any failure comes out as an exception that names the archive.
void TGestionBaseBBEE::VerifierArchiveLisible(const String& AChemin) {
  TBaseXi* baseXi = nullptr;
  TNetBase* netBase = nullptr;
  try {
    FInstanciateur->InstancierBase(GenreBaseBBEEAnterieure, baseXi, netBase);
    Verifier(LireBaseBBEEDepuisOctets(netBase, LireFichierEntier(AChemin)));
  } catch (const std::exception& e) {
    // The instantiation itself may have thrown, so the net base can still be null here. On the
    // success path below it is set.
    if (netBase) {
      netBase->FermerBase();
      netBase->Liberer();
    }
    delete baseXi;
    throw Exception(Format(Res(RS_ErreurLectureArchiveBEE_SS), {AChemin, MessageException(e)}));
  }
  netBase->FermerBase();
  netBase->Liberer();
  delete baseXi;
}

void TGestionBaseBBEE::InitialiserBEE(const String& ACheminArchive) {
  // The archive is read before anything is deleted: a wrong path or a
  // damaged archive leaves the base and its mails as they were.
  if (!ACheminArchive.empty()) VerifierArchiveLisible(ACheminArchive);
  // From here on the old base is gone. Closing releases the store before its files are deleted,
  // and Instancier then makes new tables, which it would not do with the old ones in place.
  Fermer();
  SupprimerFichiersBase();
  Instancier();
  try {
    // The file has just been removed, so the archive is used, but only for its accounts: the mails
    // are dropped. An empty path starts the search for an earlier base. Unlike in LireBase, a
    // failure reaches the caller.
    OuvrirMonoFichier(ACheminArchive);
  } catch (...) {
    FStockage.reset();
    throw;
  }
}

bool TGestionBaseBBEE::ExisteBaseEcartee() {
  std::error_code erreur;
  const fs::path dossier(U8(FConfiguration->GetCheminBase()));
  for (fs::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    const std::string nom = it->path().filename().string();
    // "emails_" has 7 characters and ".bee" has 4, so more than 11 means that something stands
    // between them: "emails_1.bee" counts and "emails_.bee" does not. Testing the length first
    // also keeps size() - 4 from wrapping round.
    if (nom.size() > 11 && nom.rfind("emails_", 0) == 0 && nom.compare(nom.size() - 4, 4, ".bee") == 0) return true;
  }
  return false;
}

// A missing base and a service the base does not offer end in the same exception, so the getters
// built on this never return null.
template <class I> TRef<I> TGestionBaseBBEE::ServiceDeLaBase() {
  TRef<I> service;
  if (FBaseXi) service = Supports<I>(FBaseXi->GetService(I::IID).Get());
  if (!service) throw Exception(Res(RS_BaseBEEInaccessible));
  return service;
}

TRef<IServiceAuthentification> TGestionBaseBBEE::GetServiceAuthentification() {
  return ServiceDeLaBase<IServiceAuthentification>();
}

TRef<IServiceGestionBoiteEnvoiEMail> TGestionBaseBBEE::GetServiceGestionBoiteEnvoiEMail() {
  return ServiceDeLaBase<IServiceGestionBoiteEnvoiEMail>();
}

TRef<IServiceGestionBoiteEnvoiEMailAsync> TGestionBaseBBEE::GetServiceGestionBoiteEnvoiEMailAsync() {
  return ServiceDeLaBase<IServiceGestionBoiteEnvoiEMailAsync>();
}

TRef<IServiceConsultationBEEAnterieureAsync> TGestionBaseBBEE::GetServiceConsultationBEEAnterieureAsync() {
  return ServiceDeLaBase<IServiceConsultationBEEAnterieureAsync>();
}

TRef<IContexteBEE> TGestionBaseBBEE::GetContexte() {
  // Unlike the service getters, this returns null when there is no base, and callers must test for
  // it. Otherwise each call makes a new context over the shared connected-user manager.
  if (!FBaseXi) return nullptr;
  return TRef<IContexteBEE>(
      Nouveau<TContexteBEE>(FBaseXi->Extensions()->Get<IGestionUtilisateurConnecteBBEE>(false).Get()));
}

// --- recovery ----------------------------------------------------------------------------------------

void TGestionBaseBBEE::EcarterFichiersBase() {
  const String dossier = FConfiguration->GetCheminBase();
  // Taken once, so that the main file and its companions carry the same stamp and can be matched
  // later.
  const String horodatage = HorodatageBEE(HeureLocale());
  std::shared_ptr<TAccesDisqueMft> acces = FAcces ? FAcces : AccesDisqueMftSysteme();
  const String base(NomFichierBaseBBEE);
  // Kept for CopierCorpsEcartes, which takes the mail bodies out of this file after the restore.
  FMonoFichierEcarte = CheminDansBBEE(dossier, NomMiseDeCoteBEE(base, horodatage));
  acces->Renommer(CheminDansBBEE(dossier, base), FMonoFichierEcarte);
  std::vector<String> annexes;
  std::error_code erreur;
  for (fs::directory_iterator it(fs::path(U8(dossier)), erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    const String nom = U(it->path().filename().string());
    // The dot is part of the prefix: for a base "x.bee", "x.bee.1" is a companion but "x.beeold"
    // is not. The main file fails the length test.
    if (nom.size() > base.size() + 1 && nom.compare(0, base.size() + 1, base + u".") == 0) annexes.push_back(nom);
  }
  // Renamed after the scan, so the walk above cannot meet the new names.
  for (const String& nom : annexes) acces->Renommer(CheminDansBBEE(dossier, nom), CheminDansBBEE(dossier, NomMiseDeCoteBEE(nom, horodatage)));
  acces->ViderDossier(dossier);
}

void TGestionBaseBBEE::RestaurerDepuisArchives() {
  // EcarterFichiersBase has moved the old file away, so this is an empty store; the archives
  // supply its contents.
  FStockage = std::make_unique<TStockageBaseBBEE>(CheminMonoFichier(), FAcces);
  const std::vector<String> archives = ArchivesDe(FConfiguration->GetCheminSauvegardesNetBase(), false);
  // From the last name to the first, so the newest archive that can be read wins. One that fails
  // is journaled and the next is tried.
  for (auto it = archives.rbegin(); it != archives.rend(); ++it) {
    try {
      LireArchive(*it);
      CopierCorpsEcartes();
      return;
    } catch (const std::exception& e) {
      Evenement(2, Format(Res(RS_ErreurLectureArchiveBEE_SS), {*it, MessageException(e)}));
      // The next one is read into fresh tables.
      LibererBases();
      CreerBases();
    }
  }
  // No archive could be used: the same steps as in LireArchive, with an empty base in place of the
  // archive's contents.
  FNetBase->DefinirMonoFichier(FStockage->MonoFichier());
  Verifier(FNetBase->NouvelleBase(true, nullptr, false));
  EnregistrerOuReporter();
  InstallerEcrivain();
  ConfigurerTaches();
  // The new base has no mails, so nothing is copied; the call only forgets the path of the file
  // set aside.
  CopierCorpsEcartes();
}

void TGestionBaseBBEE::LireArchive(const String& AChemin) {
  Evenement(0, Format(Res(RS_LectureArchiveBEE_S), {AChemin}));
  FNetBase->DefinirMonoFichier(FStockage->MonoFichier());
  // The mails stay here, unlike in InitialiserComptesExpediteurs: this is a restore of the same
  // base and not the seeding of a new one.
  Verifier(LireBaseBBEEDepuisOctets(FNetBase, LireFichierEntier(AChemin)));
  EnregistrerOuReporter();
  InstallerEcrivain();
  ConfigurerTaches();
}

void TGestionBaseBBEE::CopierCorpsEcartes() {
  if (FMonoFichierEcarte.empty()) return;
  const String ecarte = FMonoFichierEcarte;
  // Cleared before any work, so the copy is tried once for each file set aside, whatever comes of
  // it.
  FMonoFichierEcarte.clear();
  TXiEmail* emails = FBaseXi->Emails();
  const std::vector<uint32_t> numeros = emails->GetNumeros();
  if (numeros.empty()) return;
  int32_t conserves = 0;
  std::unique_ptr<TMonoFichierTransactionnel> source;
  try {
    // If the old file cannot be opened, source stays null and the event at the end counts every
    // body as lost.
    source = std::make_unique<TMonoFichierTransactionnel>(TypeModeMft::mftAutonome, String(), ecarte, 0, FAcces);
  } catch (const std::exception&) {
    // Nothing of it can be read.
  }
  if (source) {
    TMonoFichierTransactionnel* cible = FStockage->MonoFichier();
    TParentheseMft parentheseSource(*source);
    TParentheseMft parentheseCible(*cible);
    for (uint32_t numero : numeros) {
      const String chemin = CheminCorpsEmailBEE(emails->IdentParNumero(numero));
      TBytes corps;
      try {
        // A body that is missing or unreadable is skipped and counted as lost; the others are
        // still copied. Only mails known to the restored base are looked for.
        if (!source->TryLireValeur<TBytes>(chemin, corps, false)) continue;
      } catch (const std::exception&) {
        continue;
      }
      cible->EcrireValeur<TBytes>(chemin, corps, false);
      ++conserves;
    }
    // One commit for all the copied bodies.
    cible->Commit();
  }
  // With 10 mails and 7 bodies copied, the event gives 7 and 3 with status 2. Status 0 needs all
  // of them.
  Evenement(conserves == int32_t(numeros.size()) ? 0 : 2,
            Format(Res(RS_CorpsConserves_DD), {conserves, int32_t(numeros.size()) - conserves}));
}

std::vector<String> TGestionBaseBBEE::RecupererSauvegardesAnterieures() {
  try {
    const String precedent = FConfiguration->GetCheminSauvegardesNetBaseMillesimePrecedent();
    // A folder configured for the previous period settles the matter: its archives alone are
    // returned, even if there are none.
    if (!precedent.empty()) return ArchivesDe(precedent, false);
    // The same archive can be found through a settings file and again by the recursive search. The
    // set keeps one of each and hands the paths over sorted, as ChercherNetBaseBEEIdeale expects.
    std::set<String> chemins;
    const String dossiers[] = {
        FDossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application, 0, String()),
        FDossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_AppliVersionnee, 0,
                                       String())};
    for (const String& dossier : dossiers) {
      std::error_code erreur;
      if (dossier.empty() || !fs::is_directory(fs::path(U8(dossier)), erreur)) continue;
      for (fs::recursive_directory_iterator it(fs::path(U8(dossier)), fs::directory_options::skip_permission_denied,
                                               erreur),
           fin;
           !erreur && it != fin; it.increment(erreur)) {
        std::error_code e;
        if (!it->is_regular_file(e) || it->path().extension() != ".xcfg") continue;
        try {
          // Local files only: no DTD, no entity, no network.
          const TDocumentXml document = TDocumentXml::DepuisFichier(U(it->path().string()));
          const TNoeudXml noeud = document.Racine().SelectionnerNoeud(u"//ConfigurationBaseBBEE/CheminSauvegarde");
          const String texte = noeud ? noeud.Texte() : String();
          // A settings file may name a backup folder that lies outside the folders searched here.
          // That folder is listed without its subfolders.
          if (!texte.empty())
            for (const String& a : ArchivesDe(texte, false)) chemins.insert(a);
        } catch (const std::exception&) {
          // A settings file that does not load is skipped.
        }
      }
      for (const String& a : ArchivesDe(dossier, true)) chemins.insert(a);
    }
    return std::vector<String>(chemins.begin(), chemins.end());
  } catch (const std::exception& e) {
    // A failure here is no obstacle to opening: the caller sees an empty list and goes on with an
    // empty base.
    JournaliserException(e, u"TGestionBaseBBEE.RecupererSauvegardesAnterieures");
    Evenement(2, Format(Res(RS_RecuperationSauvegardesImpossible_S), {MessageException(e)}));
    return {};
  }
}

// Returns an archive only if the choice is clear, that is if a single earlier base has senders.
// Otherwise it returns an empty string, and OuvrirMonoFichier creates an empty base.
String TGestionBaseBBEE::ChercherNetBaseBEEIdeale() {
  const std::vector<String> archives = RecupererSauvegardesAnterieures();
  // A new installation has no earlier base to carry over: nothing to warn of.
  if (archives.empty()) return String();
  struct TypeCandidat {
    String Nom, Chemin, Identifiant;
  };
  std::vector<TypeCandidat> candidats;
  String dossierPrecedent;
  bool premier = true;
  for (auto it = archives.rbegin(); it != archives.rend(); ++it) {
    const String dossier = DossierDe(*it);
    // The list is walked backwards, so the first archive met in a run of the same folder is the
    // last by name; the older ones after it are not read.
    if (!premier && dossier == dossierPrecedent) continue;
    premier = false;
    dossierPrecedent = dossier;
    // An earlier base's kind: read for its accounts, never published.
    TBaseXi* baseXi = nullptr;
    TNetBase* netBase = nullptr;
    try {
      FInstanciateur->InstancierBase(GenreBaseBBEEAnterieure, baseXi, netBase);
      Verifier(LireBaseBBEEDepuisOctets(netBase, LireFichierEntier(*it)));
      // A base without senders has no accounts to carry over and is no candidate.
      if (static_cast<TBaseXiBBEE*>(baseXi)->Expediteurs()->NbArticles() > 0) {
        TypeCandidat c{NomDe(*it), *it, netBase->GetIdentifiant()};
        // Copies of one base in several folders share an identifier and count once, with the
        // greater file name kept: "2.archbee" in one folder gives way to "3.archbee" in another. A
        // second identifier makes two candidates, and neither is chosen.
        auto deja = std::find_if(candidats.begin(), candidats.end(),
                                 [&](const TypeCandidat& k) { return k.Identifiant == c.Identifiant; });
        if (deja == candidats.end())
          candidats.push_back(c);
        else if (c.Nom > deja->Nom)
          *deja = c;
      }
    } catch (const std::exception& e) {
      JournaliserException(e, u"TGestionBaseBBEE.ChercherNetBaseBEEIdeale");
    }
    // Reached after success and after failure alike, so each archive's trial base is released
    // before the next is loaded.
    if (netBase) {
      netBase->FermerBase();
      netBase->Liberer();
    }
    delete baseXi;
  }
  if (candidats.size() == 1) return candidats.front().Chemin;
  Evenement(1, Format(Res(RS_ImpossibleInitialiserBaseBEE_S),
                      {Res(candidats.empty() ? RS_AucuneSauvegardeAvecExpediteurs : RS_TropDeSauvegardesAvecExpediteurs)}));
  return String();
}

void TGestionBaseBBEE::InitialiserComptesExpediteurs(const String& AChemin) {
  Evenement(0, Format(Res(RS_InitialisationComptesExpediteurs_S), {AChemin}));
  // The whole archive is loaded into the current tables first, and the parts not wanted are then
  // deleted in one transaction.
  Verifier(LireBaseBBEEDepuisOctets(FNetBase, LireFichierEntier(AChemin)));
  // Senders, keys and questions stay; the mails and their recipients go.
  TRef<ITransactionBase> transaction = FBaseXi->DemarrerTransaction(false);
  const std::vector<uint32_t> destinataires = FBaseXi->Destinataires()->GetNumeros();
  // The recipients go before the mails, and an empty table is left alone.
  if (!destinataires.empty()) FBaseXi->Destinataires()->SupprimerArticles(destinataires);
  const std::vector<uint32_t> emails = FBaseXi->Emails()->GetNumeros();
  if (!emails.empty()) FBaseXi->Emails()->SupprimerArticles(emails);
  transaction->Valider();
}

void TGestionBaseBBEE::SupprimerFichiersBase() {
  const String dossier = FConfiguration->GetCheminBase();
  std::error_code erreur;
  // Errors are ignored, so a file that does not exist is no obstacle.
  fs::remove(fs::path(U8(CheminDansBBEE(dossier, NomFichierBaseBBEE))), erreur);
  // Narrower than the test in EcarterFichiersBase: only companions whose names go on with ".rec"
  // are deleted, and others beside the base stay.
  const std::string prefixe = U8(String(NomFichierBaseBBEE) + u".rec");
  std::vector<fs::path> annexes;
  for (fs::directory_iterator it(fs::path(U8(dossier)), erreur), fin; !erreur && it != fin; it.increment(erreur))
    if (it->path().filename().string().rfind(prefixe, 0) == 0) annexes.push_back(it->path());
  for (const fs::path& p : annexes) fs::remove(p, erreur);
}

} // namespace Quorlin
