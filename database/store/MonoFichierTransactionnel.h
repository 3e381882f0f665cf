// The virtual file system kept in one data file of 4096-byte fingerprinted
// blocks.  One thread, the writer, changes the content in transactions; a
// commit turns the transaction into a delta (groups of blocks with their
// positions) appended durably, with one flush, to a preallocated journal
// beside the data file, and it is applied to the data file once no read
// bracket is open, without flushing it: by the writer as it leaves its last
// bracket, or else by the persistence thread.  The data file is flushed when
// the journal starts over.  Other threads read the data file's
// state.  After a crash the journal's deltas since the last flush of the
// data file are applied again when the store opens, as is a recovery file
// left by an older version of the program.
#pragma once

#include "database/store/AccesDisqueMft.h"
#include "database/store/InfoPartageMft.h"
#include "database/store/SystemeFichiersVirtuel.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Quorlin {

class TLectureJournalMft;

QL_RESSOURCE(MonoFichierTransactionnel, RS_OperationInterditeThread, u"Opération interdite depuis ce thread.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_DepassementCapacite, u"Dépassement de la capacité du fichier.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_TransactionHorsParenthese,
             u"Transaction du fichier hors d'une parenthèse de lecture.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_FichierAltere, u"Le fichier est altéré.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_SignatureIncorrecte, u"Signature incorrecte.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_VersionNonGeree, u"Version non gérée.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_FichierRecupAltere, u"Le fichier de récupération est altéré.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_AccesFichierEchoue, u"L'accès au fichier a échoué.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_AutreServeur,
             u"Un autre serveur utilise les mêmes informations de partage de fichier.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_MemoirePartageInsuffisante,
             u"La mémoire allouée pour les informations de partage de fichier est insuffisante.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_OperationInterditeMode,
             u"Opération interdite dans ce mode, les modifications validées sont persistées à part.")
QL_RESSOURCE(MonoFichierTransactionnel, RS_RecupMiseDeCote_SSSD,
             u"Réparation demandée : le fichier de récupération %s est invalide (%s) ; il est mis de côté sous le nom %s, la validation qu'il contenait est perdue et le fichier est ouvert dans son dernier état enregistré (révision %d).")

QL_ENUMERATION(TypeGenreGroupeBlocsMft, ggbAjout, ggbEntete, ggbGenant)
QL_ENUMERATION(TypeModeMft, mftAutonome, mftServeur, mftClient, mftCommitsAPart)
// What opening does with a recovery file that fails its checks: refuse to
// open (changing nothing), or, on an explicit repair request, set it aside
// and open at the last state applied to the data file.
QL_ENUMERATION(TypeReparationMft, rmAucune, rmMettreDeCoteRecupAltere)

inline constexpr int32_t TailleBlocMft = 4096;
inline constexpr int32_t NbBlocsParSectionMft = 128;
inline constexpr int32_t NbBlocsMaxMft = 53687091;
inline constexpr int64_t TailleMaxFichierMft = int64_t(NbBlocsMaxMft) * TailleBlocMft;
inline constexpr TGUID SignatureFichierMft = TGUID::De("{62DE2617-0926-484E-875E-E7891994A17D}");
inline constexpr TGUID SignatureRecupMft = TGUID::De("{36F75D73-7054-4FF4-9BCB-6508A214E961}");
inline constexpr TGUID SignatureJournalMft = TGUID::De("{47EEEDE6-5A33-4D57-9EDB-039D8BBF58A7}");
// The journal's records: signature, the generation's id, the record's index in
// its generation, the revision of the data file its delta applies to, the
// delta's length and CRC-32, then this header's own CRC-32; the delta (a
// recovery file's bytes) follows, and each record starts on a 4096-byte
// boundary.  A generation starts at the file's start once the data file is
// flushed; a record is one of it only when every earlier one is.
inline constexpr int32_t TailleEnteteJournalMft = 52;
inline constexpr int64_t TailleJournalMinMft = int64_t(4) << 20;

// One entry of the header's block table, 20 bytes on disk.
struct TypeInfoBlocMft {
  uint32_t Ident = 0;
  uint32_t PosBlocSuivant = 0;
  uint32_t PosBlocPrecedent = 0;
  uint32_t Revision = 0;
  uint32_t Empreinte = 0;
};

struct TypeGroupeBlocsMft {
  int32_t Ident = 0;
  int32_t Revision = 0;
  TypeGenreGroupeBlocsMft Genre = TypeGenreGroupeBlocsMft::ggbAjout;
  int32_t NbBlocs = 0;
  // NbBlocs × 4096 bytes; shared between levels, never changed once filled.
  std::shared_ptr<const TBytes> Blocs;
  std::vector<uint32_t> Empreintes;
  std::vector<int32_t> Positions;

  int64_t GetTailleEncodage() const { return 13 + int64_t(4104) * NbBlocs; }
  void Encoder(const TEncodeurDecodeurSfv& AEncodeur, uint8_t*& APtrTampon, int64_t& ATailleRestant) const;
  void Decoder(const TEncodeurDecodeurSfv& AEncodeur, const uint8_t*& APtrTampon, int64_t& ATailleRestant);
};

// zlib's crc32 of the 4096 bytes started at 0xFFFFFFFF; block 0 with its own
// field (bytes 40 to 43) taken as zero.
uint32_t CalculerEmpreinte(const uint8_t* ABloc, bool AAvecChampPropre);
// With AAvecEntete, the header blocks of a file of n blocks; otherwise the
// header blocks needed beside n data blocks.
int32_t NbBlocsEntete(int32_t ANbBlocs, bool AAvecEntete);

// ---- persistence commands ----

struct ICommandePersistanceMFT : IInterface {
  QL_INTERFACE(ICommandePersistanceMFT, IInterface, "{C51384FA-20D7-41F9-8678-1F9D1F4796A7}")
  // True when done; a command not done is queued again.
  virtual bool Executer(bool& AArret) = 0;
};

class TMonoFichierTransactionnel;

class TCommandeArretThreadPersistanceMft : public TImplemente<TObjetInterfacable, ICommandePersistanceMFT> {
  QL_CLASSE(TCommandeArretThreadPersistanceMft, TObjetInterfacable)
public:
  TCommandeArretThreadPersistanceMft() = default;
  bool Executer(bool& AArret) override {
    AArret = true;
    return true;
  }
};

class TCommandeSauvegardeMft : public TImplemente<TObjetInterfacable, ICommandePersistanceMFT> {
  QL_CLASSE(TCommandeSauvegardeMft, TObjetInterfacable)
public:
  TCommandeSauvegardeMft(TMonoFichierTransactionnel* AMonoFichier, const String& ANomFichierSauvegarde,
                         bool AApresEcriture)
      : FMonoFichier(AMonoFichier), FNomFichierSauvegarde(ANomFichierSauvegarde), FApresEcriture(AApresEcriture) {}
  bool Executer(bool& AArret) override;

private:
  TMonoFichierTransactionnel* FMonoFichier;
  String FNomFichierSauvegarde;
  bool FApresEcriture;
};

class TThreadPersistanceMft;

// ---- the store ----

class TMonoFichierTransactionnel : public TSystemeFichiersVirtuel {
  QL_CLASSE(TMonoFichierTransactionnel, TSystemeFichiersVirtuel)
public:
  // ADelaiDechargement in minutes (0: the file stays loaded).  AAcces: the
  // disk layer, the system's when none.  The server and client modes share
  // the store between processes under APrefixePartage; the client reads the
  // server's data file and ignores ANomFichier.  AReparation: see
  // TypeReparationMft; a repair is written to the system's event log.
  TMonoFichierTransactionnel(TypeModeMft AMode, const String& APrefixePartage, const String& ANomFichier,
                             int32_t ADelaiDechargement, std::shared_ptr<TAccesDisqueMft> AAcces = nullptr,
                             TypeReparationMft AReparation = TypeReparationMft::rmAucune);
  ~TMonoFichierTransactionnel() override;

  // Storage of the virtual file system.
  int32_t GetNiveauIsolation() override;
  TBytes LireContenuFichier(int32_t AIdent, int32_t ANiveauIsolation) override;
  void EcrireContenuFichier(int32_t AIdent, int32_t ANiveauIsolation, const TBytes& AContenu) override;
  int32_t GetRevision(int32_t AIdent, int32_t ANiveauIsolation) override;
  int32_t NouvelIdent(int32_t ANiveauIsolation) override;

  void Commit();
  void Rollback();
  int32_t NbBlocs();
  // Blocks of the data file whose fingerprint differs from the header's.
  int32_t VerifierEmpreintes();

  // Read brackets: while one is open anywhere, the data file is not changed.
  // The owner's writing thread keeps one open over each whole transaction,
  // from its first write to its commit: the committed deltas are applied
  // only between brackets, so a transaction
  // outside one could be applied half, or its level dropped under it.  Such
  // a transaction raises RS_TransactionHorsParenthese instead.
  bool InterdireEcriture(bool AAttendre);
  void AutoriserEcriture();
  bool EcritureInterdite();
  int32_t GetEtatPersistance();
  // Every committed transaction is in the data file (none waits for the
  // persistence thread).
  bool DeltasPersistes();
  void Sauvegarder(const String& ANomFichierSauvegarde, bool AAsynchrone, bool AApresEcriture);
  // Minutes.
  void PurgerFichiersRecup(int32_t AAgeMax);

  const String& NomFichier() const { return FNomFichier; }
  const String& NomFichierRecup() const { return FNomFichierRecup; }
  // The journal of commits, FNomFichierRecup + ".journal".
  const String& NomJournal() const { return FNomJournal; }
  // Warnings given while opening (a damaged recovery file set aside by a
  // repair), also written to the system's event log.
  std::vector<String> Avertissements() const;
  // Suffix of a damaged recovery file set aside: the purge keeps these.
  static constexpr char16_t SuffixeRecupAltere[] = u".altere";

  // Kept recovery files, beside their age limit.
  static constexpr int32_t NbFichiersRecupConservesMax = 64;
  static constexpr int64_t TailleFichiersRecupConservesMax = int64_t(256) << 20;

private:
  friend class TThreadPersistanceMft;
  friend class TCommandeSauvegardeMft;

  struct TypeDelta {
    int32_t Revision = 0;
    int32_t NbBlocs = 0;
    std::vector<TypeGroupeBlocsMft> Groupes;
  };

  void VerifierThreadEcrivain() const;
  void VerifierParentheseEcrivain() const;
  void InitialiserTransaction();
  int32_t IndexGroupe_m2(int32_t AIdent, bool& ATrouve) const;
  static int32_t LireIndex(const std::vector<int32_t>& AIndex, int32_t AIdent);
  std::vector<int32_t> PositionsChaine(int32_t APosition) const;
  TBytes LireChaine(int32_t APosition);
  TBytes LireContenuDesBlocs(const uint8_t* ABlocs, int32_t ANbBlocs) const;
  void LireBlocs(const int32_t* APositions, uint8_t* ATampon, int32_t ANombre, int32_t ANbBlocsFichier);
  void EcrireBlocs(const int32_t* APositions, const uint8_t* ATampon, int32_t ANombre, int32_t ANbBlocsFichier);
  void ChargerEntete(int32_t ANbBlocs);
  // Under FSectionCritique2: every block is to be checked again.
  void NouveauChargementBlocs();
  // Raises when a block read from the data file is not the one its entry
  // describes.  AChargement: FChargementBlocs before the blocks were read.
  void VerifierBlocsLus(const std::vector<int32_t>& APositions, const uint8_t* ABlocs, uint32_t AChargement);
  void ConstruireIndexParIdent();
  static void MajInfoBlocs(const std::vector<TypeGroupeBlocsMft>& AGroupes, std::vector<TypeInfoBlocMft>& AInfos,
                           std::vector<bool>* AModifies);
  // The recovery file's bytes, after AAvant bytes left for a journal record's
  // header, and padded to whole blocks when AAvant is not zero.
  int64_t TailleRecup(const TypeDelta& ADelta) const;
  TBytes EncoderRecup(const TypeDelta& ADelta, int32_t AAvant = 0) const;
  TypeDelta DecoderRecup(const uint8_t* AOctets, int64_t ATaille) const;
  TypeDelta DecoderRecup(const TBytes& AOctets) const { return DecoderRecup(AOctets.data(), int64_t(AOctets.size())); }
  // Appends the delta to the journal and flushes it; its record stays for
  // the persistence thread's copy of it beside the journal.
  void EcrireJournal(const TypeDelta& ADelta);
  // The delta appended to the journal last, not yet applied, is kept beside
  // it under its revision (with ANonPersiste, replaced by a later commit).
  void ConserverRecup(bool ANonPersiste);
  void EcrireRecupsConserves();
  // The deltas of the journal's last generation that lead to its last
  // commit, oldest first; raises RS_FichierRecupAltere when a record
  // followed by a sound one is damaged.
  std::vector<TypeDelta> LireJournal(TLectureJournalMft& AJournal, int32_t& ARevisionBase) const;
  void RenommerFichierRecup(int32_t ARevision, bool ANonPersiste);
  String MettreDeCoteRecupAltere(const String& ANom);
  TBytes LireOctetsRecup(const String& ANom);
  // The file opened for a read as far as it is looked at.
  TLectureJournalMft OuvrirLectureRecup(const String& ANom);
  // On a repair request: the damaged file ANom is set aside and the data
  // file, of ATaille bytes, opens in its own state if it is sound.
  void Reparer(const String& ANom, const String& AErreur, int64_t ATaille);
  void AppliquerDelta(const TypeDelta& ADelta, bool AVider = true);
  // Under FSectionCritique2: the data file holds every applied delta on
  // stable storage.
  void ViderFichierDonnees();
  void InvaliderJournal();

  void OuvrirFichierInitial();
  void PersisterDelta();
  bool RouvrirFichier();
  void FermerFichier();
  void SignalerErreurAcces();
  void AjouterAvertissement(const String& ATexte);

  // Sharing.
  // ASiLibre: not when reading is forbidden already (by the writer applying
  // a delta itself, or a file left closed).
  bool InterdireLecture(bool AVerifierErreur, bool ASiLibre = false);
  void AutoriserLecture();
  void AjouterInterdiction(const TypeInterdictionsThreadMft& AThread);
  // With ADeltaLaisse, a delta left to apply once the last bracket closes is
  // said there instead of waking the persistence thread for it.
  void RetirerInterdiction(const TypeInterdictionsThreadMft& AThread, bool* ADeltaLaisse = nullptr);
  // The writer out of its brackets applies the delta it left, unless a
  // bracket is open or the persistence thread is at work; a delta still
  // waiting then wakes the persistence thread.
  void AppliquerDeltaEcrivain();
  void NettoyerInterdictions();
  void AttendreFinLectures();
  void ExecuterPersistance(TThreadPersistanceMft* AThread);
  void AjouterCommande(const TRef<ICommandePersistanceMFT>& ACommande);
  bool ExecuterCommandes(bool& AArret);
  void CopierFichier(const String& ANomFichierSauvegarde);

  [[maybe_unused]] TypeModeMft FMode;
  String FNomFichier;
  String FNomFichierRecup;
  String FNomJournal;
  std::shared_ptr<TAccesDisqueMft> FAcces;
  std::unique_ptr<TFichierDisqueMft> FFichier;
  std::thread::id FIdThreadEcrivain;
  bool FCommitsAPart = false;
  TypeReparationMft FReparation = TypeReparationMft::rmAucune;
  int32_t FDelaiDechargement = 0;

  // Persisted level.
  std::vector<TypeInfoBlocMft> FInfoBlocs_m0;
  int32_t FRevision_m0 = 0;
  std::vector<int32_t> FIndexParIdent_m0;
  // Committed level.
  std::vector<TypeGroupeBlocsMft> FGroupesBlocsAEcrire_m1;
  int32_t FRevision_m1 = 0;
  int32_t FNbBlocs_m1 = 0;
  // The journal record of the committed level's delta: its recovery file's
  // bytes start at TailleEnteteJournalMft.
  std::shared_ptr<const TBytes> FRecord_m1;
  int64_t FTailleRecup_m1 = 0;

  // The journal, opened at the first commit (the writer's, or the opening's
  // recovery).  FPositionJournal: where the next record goes, -1 when the
  // next one starts a generation.  FRevisionVidee: the data file's revision
  // known on stable storage (under FSectionCritique2).
  std::unique_ptr<TFichierDisqueMft> FJournal;
  int64_t FTailleJournal = 0;
  int64_t FPositionJournal = -1;
  uint32_t FIndexJournal = 0;
  TGUID FGenerationJournal;
  int32_t FRevisionVidee = -1;
  // Deltas to keep beside the journal under their revision, written by the
  // persistence thread once commits pause.
  struct TypeRecupConserve {
    String Nom;
    std::shared_ptr<const TBytes> Record;
    int64_t Taille = 0;
  };
  std::mutex FVerrouRecupsConserves;
  std::vector<TypeRecupConserve> FRecupsConserves;
  // Transaction level.
  bool FInitialise_m2 = false;
  int32_t FRevision_m2 = 0;
  std::vector<TypeGroupeBlocsMft> FGroupesBlocsAEcrire_m2;
  std::vector<int32_t> FIndexParIdent_m2;

  std::mutex FSectionCritique2;
  // Held by the persistence thread while it handles an event; the writer
  // applies a delta itself only when it gets it at once.
  std::mutex FVerrouApplication;
  int32_t FNbInterdictionsEcriture = 0;
  // The writing thread's own open brackets, whether its transaction holds
  // writes, and whether a bracket closed under them (only that thread
  // changes these).
  int32_t FParenthesesEcrivain = 0;
  bool FEcrituresEnCours = false;
  bool FTransactionCompromise = false;
  // Blocks of the data file found sound since the file was last opened, its
  // header loaded or a delta applied: block p is when its entry equals
  // FChargementBlocs.  The file changes only at those moments, so a block is
  // checked once per load instead of on every read.  Under FSectionCritique2.
  std::vector<uint32_t> FVerificationBlocs;
  uint32_t FChargementBlocs = 1;
  // The data file's size as this process last set or asked it, -1 once the
  // file is opened again.  Under FSectionCritique2.  Only the owner changes
  // the size, so it is asked once per opening, not at every applied delta.
  int64_t FTailleFichier = -1;
  // A committed delta waits to be applied: the last read bracket to close
  // applies it (the writer's) or wakes the persistence thread only then.
  std::atomic<bool> FDeltaEnAttente{false};
  bool FFermetureFileMappingEnAttente = false;

  // The sharing information, its lock and its events: the events may point
  // into its shared record, so it is declared first and outlives them.
  TRef<IInfoPartageMft> FInfoPartage;
  std::unique_ptr<TVerrouPartageMft> FAccesInfoPartage;
  std::unique_ptr<TEvenementMft> FEvtAutoriserEcriture;
  std::unique_ptr<TEvenementMft> FEvtAutoriserLecture;
  std::unique_ptr<TEvenementMft> FEvtLectureDemandee;
  std::unique_ptr<TEvenementMft> FEvtNouvelleCommande;

  std::unique_ptr<TThreadPersistanceMft> FThreadPersistance;
  std::mutex FSectionCritiqueCommandes;
  std::vector<TRef<ICommandePersistanceMFT>> FCommandesPersistance;

  mutable std::mutex FVerrouAvertissements;
  std::vector<String> FAvertissements;
};

// A read bracket for the time of a scope: around each transaction of the
// writing thread, and around reads that must see one state of the file.
class TParentheseMft {
public:
  explicit TParentheseMft(TMonoFichierTransactionnel& AMonoFichier) : FMonoFichier(AMonoFichier) {
    FMonoFichier.InterdireEcriture(true);
  }
  ~TParentheseMft() { FMonoFichier.AutoriserEcriture(); }
  TParentheseMft(const TParentheseMft&) = delete;
  TParentheseMft& operator=(const TParentheseMft&) = delete;

private:
  TMonoFichierTransactionnel& FMonoFichier;
};

} // namespace Quorlin
