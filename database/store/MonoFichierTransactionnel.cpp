#include "database/store/MonoFichierTransactionnel.h"

#include "database/store/Crc32.h"
#include "foundation/ExceptionSysteme.h"
#include "foundation/QLThread.h"
#include "foundation/Temps.h"
#include "platform/journal/JournalSysteme.h"
#include "foundation/FinDePortee.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace Quorlin {

namespace {

constexpr int32_t TailleEntree = 20;
constexpr int32_t DebutEntrees = 24;

[[noreturn]] void Erreur(const TChaineRessource& AMessage) { throw Exception(Res(AMessage)); }

inline uint32_t Lire32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Ecrire32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}

void EcrireEntree(uint8_t* p, const TypeInfoBlocMft& e) {
  Ecrire32(p, e.Ident);
  Ecrire32(p + 4, e.PosBlocSuivant);
  Ecrire32(p + 8, e.PosBlocPrecedent);
  Ecrire32(p + 12, e.Revision);
  Ecrire32(p + 16, e.Empreinte);
}
TypeInfoBlocMft LireEntree(const uint8_t* p) {
  return {Lire32(p), Lire32(p + 4), Lire32(p + 8), Lire32(p + 12), Lire32(p + 16)};
}

String DossierDuFichier(const String& ANomFichier) {
  const size_t p = ANomFichier.rfind(u'/');
  return p == String::npos ? String() : ANomFichier.substr(0, p == 0 ? 1 : p);
}

// Block 0 of a header: signature, version 1 and the given count.
void VerifierSignatureVersion(const uint8_t* ABloc, const TGUID& ASignature) {
  if (TGUID::DepuisOctets(ABloc) != ASignature) Erreur(RS_SignatureIncorrecte);
  if (Lire32(ABloc + 16) != 1) Erreur(RS_VersionNonGeree);
}

// zlib's crc32(0, ...) of any bytes.
uint32_t Crc32JournalMft(const uint8_t* AOctets, size_t ALongueur) { return CalculerCrc32(0, AOctets, ALongueur); }

int64_t ArrondiBlocMft(int64_t ATaille) { return (ATaille + TailleBlocMft - 1) / TailleBlocMft * TailleBlocMft; }

struct TypeEnteteJournalMft {
  TGUID Generation;
  uint32_t Index = 0;
  int32_t RevisionBase = 0;
  int64_t Taille = 0;
  uint32_t Crc = 0;
};

void EcrireEnteteJournalMft(uint8_t* AEntete, const TypeEnteteJournalMft& AValeur) {
  const auto sig = SignatureJournalMft.Octets();
  std::memcpy(AEntete, sig.data(), 16);
  const auto gen = AValeur.Generation.Octets();
  std::memcpy(AEntete + 16, gen.data(), 16);
  Ecrire32(AEntete + 32, AValeur.Index);
  Ecrire32(AEntete + 36, static_cast<uint32_t>(AValeur.RevisionBase));
  Ecrire32(AEntete + 40, static_cast<uint32_t>(AValeur.Taille));
  Ecrire32(AEntete + 44, AValeur.Crc);
  Ecrire32(AEntete + 48, Crc32JournalMft(AEntete, 48));
}

} // namespace

// A journal's bytes read from the disk as far as its records are looked at:
// the file is preallocated far beyond its last record, and nothing after the
// first record that does not follow is read.  A read that fails raises as a
// read of the whole file would.
class TLectureJournalMft {
public:
  TLectureJournalMft(std::unique_ptr<TFichierDisqueMft> AFichier, int64_t ATaille)
      : FFichier(std::move(AFichier)), FTaille(ATaille) {}
  // The file's size, read or not.
  int64_t Taille() const { return FTaille; }
  // The bytes from the start up to AFin (or the file's end) are read.
  const uint8_t* Assurer(int64_t AFin) {
    AFin = std::min(AFin, FTaille);
    const auto lus = static_cast<int64_t>(FOctets.size());
    if (AFin > lus) {
      // Read ahead by as much as was read already: a long journal is read
      // in a few calls.
      const int64_t fin = std::min(FTaille, std::max({AFin, lus * 2, cLectureMin}));
      FOctets.resize(static_cast<size_t>(fin));
      FFichier->LireA(lus, FOctets.data() + lus, fin - lus);
    }
    return FOctets.data();
  }
  // The whole file's bytes.
  TBytes Tout() && {
    Assurer(FTaille);
    return std::move(FOctets);
  }

private:
  static constexpr int64_t cLectureMin = 64 * 1024;
  std::unique_ptr<TFichierDisqueMft> FFichier;
  int64_t FTaille;
  TBytes FOctets;
};

namespace {

// A record whose header is sound and whose delta lies within the file; its
// delta's own CRC is not checked here.
bool LireEnteteJournalMft(TLectureJournalMft& AJournal, int64_t APosition, TypeEnteteJournalMft& AValeur) {
  const int64_t taille = AJournal.Taille();
  if (APosition < 0 || APosition + TailleEnteteJournalMft > taille) return false;
  const uint8_t* e = AJournal.Assurer(APosition + TailleEnteteJournalMft) + APosition;
  if (TGUID::DepuisOctets(e) != SignatureJournalMft || Crc32JournalMft(e, 48) != Lire32(e + 48)) return false;
  AValeur.Generation = TGUID::DepuisOctets(e + 16);
  AValeur.Index = Lire32(e + 32);
  AValeur.RevisionBase = static_cast<int32_t>(Lire32(e + 36));
  AValeur.Taille = Lire32(e + 40);
  AValeur.Crc = Lire32(e + 44);
  return AValeur.Taille >= 28 && AValeur.Taille <= taille - APosition - TailleEnteteJournalMft;
}

// Its delta read: the header said it lies within the file.
bool DeltaJournalSainMft(TLectureJournalMft& AJournal, int64_t APosition, const TypeEnteteJournalMft& AEntete) {
  const uint8_t* octets = AJournal.Assurer(APosition + TailleEnteteJournalMft + AEntete.Taille);
  return Crc32JournalMft(octets + APosition + TailleEnteteJournalMft, static_cast<size_t>(AEntete.Taille)) ==
         AEntete.Crc;
}

} // namespace

uint32_t CalculerEmpreinte(const uint8_t* ABloc, bool AAvecChampPropre) {
  // Every block is checked on every read: this is the store's read cost.
  if (!AAvecChampPropre) return CalculerCrc32(0xFFFFFFFFu, ABloc, TailleBlocMft);
  // Block 0 at each commit and each load of the header: its runs chain as
  // zlib's do, the long one through the fast path.
  static const uint8_t zeros[4] = {0, 0, 0, 0};
  uint32_t c = CalculerCrc32(0xFFFFFFFFu, ABloc, 40);
  c = CalculerCrc32(c, zeros, 4);
  return CalculerCrc32(c, ABloc + 44, TailleBlocMft - 44);
}

int32_t NbBlocsEntete(int32_t ANbBlocs, bool AAvecEntete) {
  if (AAvecEntete) return static_cast<int32_t>((int64_t(ANbBlocs - 1) * TailleEntree + 44 + TailleBlocMft - 1) / TailleBlocMft);
  int32_t c = 0;
  for (;;) {
    const int32_t s = NbBlocsEntete(ANbBlocs + c, true);
    if (s == c) return c;
    c = s;
  }
}

// ---- groups ----

void TypeGroupeBlocsMft::Encoder(const TEncodeurDecodeurSfv& AEncodeur, uint8_t*& APtrTampon,
                                 int64_t& ATailleRestant) const {
  AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, Ident);
  AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, Revision);
  AEncodeur.EcrireByte(APtrTampon, ATailleRestant, static_cast<uint8_t>(Genre));
  AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, NbBlocs);
  if (NbBlocs) AEncodeur.EcrireValeurNonTypee(APtrTampon, ATailleRestant, Blocs->data(), int64_t(NbBlocs) * TailleBlocMft);
  for (uint32_t e : Empreintes) AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, static_cast<int32_t>(e));
  for (int32_t p : Positions) AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, p);
}

void TypeGroupeBlocsMft::Decoder(const TEncodeurDecodeurSfv& AEncodeur, const uint8_t*& APtrTampon,
                                 int64_t& ATailleRestant) {
  Ident = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
  Revision = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
  const uint8_t genre = AEncodeur.LireByte(APtrTampon, ATailleRestant);
  if (genre > 2) throw CreerExceptionErreurEncodage();
  Genre = static_cast<TypeGenreGroupeBlocsMft>(genre);
  NbBlocs = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
  if (NbBlocs < 0 || NbBlocs > ATailleRestant / 4104) throw CreerExceptionErreurEncodage();
  auto blocs = std::make_shared<TBytes>(size_t(NbBlocs) * TailleBlocMft);
  if (NbBlocs) AEncodeur.LireValeurNonTypee(APtrTampon, ATailleRestant, blocs->data(), int64_t(NbBlocs) * TailleBlocMft);
  Blocs = std::move(blocs);
  Empreintes.resize(NbBlocs);
  for (auto& e : Empreintes) e = static_cast<uint32_t>(AEncodeur.LireInteger(APtrTampon, ATailleRestant));
  Positions.resize(NbBlocs);
  for (auto& p : Positions) p = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
}

// ---- persistence thread ----

class TThreadPersistanceMft : public TQLThread {
  QL_CLASSE(TThreadPersistanceMft, TQLThread)
public:
  explicit TThreadPersistanceMft(TMonoFichierTransactionnel* AMonoFichier)
      : TQLThread(nullptr, true), FMonoFichier(AMonoFichier) {}
  ~TThreadPersistanceMft() override { WaitFor(); }

protected:
  void Execute() override { FMonoFichier->ExecuterPersistance(this); }

private:
  TMonoFichierTransactionnel* FMonoFichier;
};

bool TCommandeSauvegardeMft::Executer(bool& AArret) {
  bool pret;
  {
    std::lock_guard<std::mutex> verrou(FMonoFichier->FSectionCritique2);
    pret = !FApresEcriture || FMonoFichier->FRevision_m1 == FMonoFichier->FRevision_m0;
  }
  if (pret && !AArret) {
    try {
      FMonoFichier->Sauvegarder(FNomFichierSauvegarde, false, false);
    } catch (const std::exception&) {
      // A queued backup has nobody to report to.
    }
  }
  return pret;
}

// ---- creation ----

TMonoFichierTransactionnel::TMonoFichierTransactionnel(TypeModeMft AMode, const String& APrefixePartage,
                                                       const String& ANomFichier, int32_t ADelaiDechargement,
                                                       std::shared_ptr<TAccesDisqueMft> AAcces,
                                                       TypeReparationMft AReparation)
    : TSystemeFichiersVirtuel(1), FMode(AMode), FNomFichier(ANomFichier),
      FAcces(AAcces ? std::move(AAcces) : AccesDisqueMftSysteme()), FReparation(AReparation) {
  FCommitsAPart = AMode == TypeModeMft::mftCommitsAPart;
  switch (AMode) {
    case TypeModeMft::mftServeur: FInfoPartage = CreerInfoPartageServeurMft(APrefixePartage, ANomFichier, FAcces); break;
    case TypeModeMft::mftClient: FInfoPartage = CreerInfoPartageClientMft(APrefixePartage); break;
    default: FInfoPartage = CreerInfoPartageAutonomeMft(ANomFichier, FAcces); break;
  }
  FAccesInfoPartage = FInfoPartage->CreerAccesInfoPartage();
  FEvtAutoriserEcriture = FInfoPartage->CreerEvtAutoriserEcriture();
  FEvtAutoriserLecture = FInfoPartage->CreerEvtAutoriserLecture();
  FEvtLectureDemandee = FInfoPartage->CreerEvtLectureDemandee();
  {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    FInfoPartage->InitialiserPartage();
  }
  // A client has no writer and no persistence thread: every thread of it
  // reads the data file's persisted state.
  if (AMode == TypeModeMft::mftClient) return;
  FEvtNouvelleCommande = FInfoPartage->CreerEvtNouvelleCommande();
  FIdThreadEcrivain = std::this_thread::get_id();
  FNomFichierRecup = ANomFichier + u".rec";
  FNomJournal = FNomFichierRecup + u".journal";
  FDelaiDechargement = ADelaiDechargement;
  FThreadPersistance = std::make_unique<TThreadPersistanceMft>(this);
  FThreadPersistance->Start();
  try {
    FThreadPersistance->AttendreFinInitialisation();
  } catch (...) {
    FThreadPersistance.reset();
    throw;
  }
}

TMonoFichierTransactionnel::~TMonoFichierTransactionnel() {
  if (FThreadPersistance) {
    AjouterCommande(TRef<ICommandePersistanceMFT>(Nouveau<TCommandeArretThreadPersistanceMft>()));
    FThreadPersistance->WaitFor();
    FThreadPersistance.reset();
  }
  // Every commit in the data file, flushed: the journal is emptied, so that
  // a data file put back from a copy is never given its commits again.  A
  // delta left pending stays in the journal for the next opening.
  if (FJournal) {
    try {
      bool applique;
      {
        std::lock_guard<std::mutex> verrou(FSectionCritique2);
        applique = FGroupesBlocsAEcrire_m1.empty();
        if (applique) ViderFichierDonnees();
      }
      if (applique) InvaliderJournal();
    } catch (const std::exception&) {
      // Left as it is: the next opening applies its deltas again.
    }
    FJournal.reset();
  }
  EcrireRecupsConserves();
  FermerFichier();
}

std::vector<String> TMonoFichierTransactionnel::Avertissements() const {
  std::lock_guard<std::mutex> verrou(FVerrouAvertissements);
  return FAvertissements;
}

void TMonoFichierTransactionnel::AjouterAvertissement(const String& ATexte) {
  {
    std::lock_guard<std::mutex> verrou(FVerrouAvertissements);
    FAvertissements.push_back(ATexte);
  }
  TypeEvenementSysteme evenement;
  evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
  evenement.Message = ATexte;
  EcrireEvenementSysteme(evenement);
}

// ---- levels ----

void TMonoFichierTransactionnel::VerifierThreadEcrivain() const {
  if (std::this_thread::get_id() != FIdThreadEcrivain) Erreur(RS_OperationInterditeThread);
}

void TMonoFichierTransactionnel::VerifierParentheseEcrivain() const {
  // The bracket count is the writer's own: other threads never read it.
  if (std::this_thread::get_id() == FIdThreadEcrivain && FThreadPersistance && FParenthesesEcrivain == 0)
    Erreur(RS_TransactionHorsParenthese);
}

int32_t TMonoFichierTransactionnel::GetNiveauIsolation() {
  return std::this_thread::get_id() == FIdThreadEcrivain ? 0 : 1;
}

int32_t TMonoFichierTransactionnel::LireIndex(const std::vector<int32_t>& AIndex, int32_t AIdent) {
  return AIdent >= 0 && AIdent < static_cast<int32_t>(AIndex.size()) ? AIndex[AIdent] : 0;
}

int32_t TMonoFichierTransactionnel::IndexGroupe_m2(int32_t AIdent, bool& ATrouve) const {
  auto it = std::lower_bound(FGroupesBlocsAEcrire_m2.begin(), FGroupesBlocsAEcrire_m2.end(), AIdent,
                             [](const TypeGroupeBlocsMft& g, int32_t i) { return g.Ident < i; });
  ATrouve = it != FGroupesBlocsAEcrire_m2.end() && it->Ident == AIdent;
  return static_cast<int32_t>(it - FGroupesBlocsAEcrire_m2.begin());
}

void TMonoFichierTransactionnel::InitialiserTransaction() {
  if (FInitialise_m2) return;
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  FRevision_m2 = FRevision_m1;
  FGroupesBlocsAEcrire_m2.clear();
  FIndexParIdent_m2 = FIndexParIdent_m0;
  for (const auto& g : FGroupesBlocsAEcrire_m1) {
    if (g.Genre != TypeGenreGroupeBlocsMft::ggbAjout) continue;
    FGroupesBlocsAEcrire_m2.push_back(g);
    if (g.Ident >= static_cast<int32_t>(FIndexParIdent_m2.size())) FIndexParIdent_m2.resize(g.Ident + 1, 0);
    FIndexParIdent_m2[g.Ident] = g.NbBlocs ? -1 : 0;
  }
  FInitialise_m2 = true;
}

TBytes TMonoFichierTransactionnel::LireContenuDesBlocs(const uint8_t* ABlocs, int32_t ANbBlocs) const {
  const uint8_t* p = ABlocs;
  int64_t reste = int64_t(ANbBlocs) * TailleBlocMft;
  return FEncodeur->LireBytes(p, reste);
}

std::vector<int32_t> TMonoFichierTransactionnel::PositionsChaine(int32_t APosition) const {
  std::vector<int32_t> positions;
  const int32_t n = static_cast<int32_t>(FInfoBlocs_m0.size());
  for (int32_t p = APosition; p != 0; p = static_cast<int32_t>(FInfoBlocs_m0[p].PosBlocSuivant)) {
    // A link out of the file or a loop is damage, not a reason to hang.
    if (p < 0 || p >= n || static_cast<int32_t>(positions.size()) >= n) Erreur(RS_FichierAltere);
    positions.push_back(p);
  }
  return positions;
}

TBytes TMonoFichierTransactionnel::LireChaine(int32_t APosition) {
  const std::vector<int32_t> positions = PositionsChaine(APosition);
  // Filled by the reads: not cleared first.
  const std::unique_ptr<uint8_t[]> blocs(new uint8_t[positions.size() * TailleBlocMft]);
  uint32_t chargement;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    chargement = FChargementBlocs;
  }
  LireBlocs(positions.data(), blocs.get(), static_cast<int32_t>(positions.size()),
            static_cast<int32_t>(FInfoBlocs_m0.size()));
  VerifierBlocsLus(positions, blocs.get(), chargement);
  return LireContenuDesBlocs(blocs.get(), static_cast<int32_t>(positions.size()));
}

void TMonoFichierTransactionnel::NouveauChargementBlocs() {
  if (++FChargementBlocs == 0) {
    FVerificationBlocs.assign(FVerificationBlocs.size(), 0);
    FChargementBlocs = 1;
  }
}

void TMonoFichierTransactionnel::VerifierBlocsLus(const std::vector<int32_t>& APositions, const uint8_t* ABlocs,
                                                  uint32_t AChargement) {
  std::vector<size_t> aVerifier;
  {
    // Bytes read before a load are checked whatever the marks say now.
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    const bool tous = AChargement != FChargementBlocs;
    for (size_t k = 0; k < APositions.size(); ++k) {
      const auto p = static_cast<size_t>(APositions[k]);
      if (tous || p >= FVerificationBlocs.size() || FVerificationBlocs[p] != AChargement) aVerifier.push_back(k);
    }
  }
  for (size_t k : aVerifier)
    if (CalculerEmpreinte(ABlocs + k * TailleBlocMft, false) != FInfoBlocs_m0[APositions[k]].Empreinte)
      Erreur(RS_FichierAltere);
  if (aVerifier.empty()) return;
  // A load since the reads began leaves the blocks to be checked again.
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  if (AChargement != FChargementBlocs) return;
  for (size_t k : aVerifier) {
    const auto p = static_cast<size_t>(APositions[k]);
    if (p < FVerificationBlocs.size()) FVerificationBlocs[p] = AChargement;
  }
}

TBytes TMonoFichierTransactionnel::LireContenuFichier(int32_t AIdent, int32_t ANiveauIsolation) {
  if (ANiveauIsolation != 0) {
    const int32_t p = LireIndex(FIndexParIdent_m0, AIdent);
    return p > 0 ? LireChaine(p) : TBytes();
  }
  InitialiserTransaction();
  const int32_t p = LireIndex(FIndexParIdent_m2, AIdent);
  if (p > 0) return LireChaine(p);
  if (p == 0) return {};
  bool trouve;
  const int32_t i = IndexGroupe_m2(AIdent, trouve);
  if (!trouve) return {};
  const auto& g = FGroupesBlocsAEcrire_m2[i];
  return g.NbBlocs ? LireContenuDesBlocs(g.Blocs->data(), g.NbBlocs) : TBytes();
}

void TMonoFichierTransactionnel::EcrireContenuFichier(int32_t AIdent, int32_t ANiveauIsolation, const TBytes& AContenu) {
  if (ANiveauIsolation != 0) Erreur(RS_OperationInterditeThread);
  VerifierThreadEcrivain();
  VerifierParentheseEcrivain();
  if (AIdent < 0) Erreur(RS_DepassementCapacite);
  InitialiserTransaction();
  FEcrituresEnCours = true;
  FRevision_m2 = FRevision_m1 + 1;
  TypeGroupeBlocsMft g;
  g.Ident = AIdent;
  if (!AContenu.empty()) {
    const int64_t taille = FEncodeur->GetTailleEncodageBytes(static_cast<int64_t>(AContenu.size()));
    const int64_t nb = (taille + TailleBlocMft - 1) / TailleBlocMft;
    if (nb > NbBlocsMaxMft) Erreur(RS_DepassementCapacite);
    g.Revision = FRevision_m2;
    g.NbBlocs = static_cast<int32_t>(nb);
    auto blocs = std::make_shared<TBytes>(size_t(nb) * TailleBlocMft);
    uint8_t* p = blocs->data();
    int64_t reste = static_cast<int64_t>(blocs->size());
    FEncodeur->EcrireBytes(p, reste, AContenu);
    g.Empreintes.resize(g.NbBlocs);
    for (int32_t k = 0; k < g.NbBlocs; ++k) g.Empreintes[k] = CalculerEmpreinte(blocs->data() + size_t(k) * TailleBlocMft, false);
    g.Positions.assign(g.NbBlocs, 0);
    g.Blocs = std::move(blocs);
  }
  bool trouve;
  const int32_t i = IndexGroupe_m2(AIdent, trouve);
  const bool avecBlocs = g.NbBlocs > 0;
  if (trouve)
    FGroupesBlocsAEcrire_m2[i] = std::move(g);
  else
    FGroupesBlocsAEcrire_m2.insert(FGroupesBlocsAEcrire_m2.begin() + i, std::move(g));
  if (AIdent >= static_cast<int32_t>(FIndexParIdent_m2.size())) FIndexParIdent_m2.resize(AIdent + 1, 0);
  FIndexParIdent_m2[AIdent] = avecBlocs ? -1 : 0;
}

int32_t TMonoFichierTransactionnel::GetRevision(int32_t AIdent, int32_t ANiveauIsolation) {
  if (ANiveauIsolation != 0) {
    const int32_t p = LireIndex(FIndexParIdent_m0, AIdent);
    return p > 0 && p < static_cast<int32_t>(FInfoBlocs_m0.size()) ? static_cast<int32_t>(FInfoBlocs_m0[p].Revision) : 0;
  }
  InitialiserTransaction();
  const int32_t p = LireIndex(FIndexParIdent_m2, AIdent);
  if (p > 0) return p < static_cast<int32_t>(FInfoBlocs_m0.size()) ? static_cast<int32_t>(FInfoBlocs_m0[p].Revision) : 0;
  if (p == 0) return 0;
  bool trouve;
  const int32_t i = IndexGroupe_m2(AIdent, trouve);
  return trouve ? FGroupesBlocsAEcrire_m2[i].Revision : 0;
}

int32_t TMonoFichierTransactionnel::NouvelIdent(int32_t ANiveauIsolation) {
  if (ANiveauIsolation != 0) Erreur(RS_OperationInterditeThread);
  VerifierThreadEcrivain();
  InitialiserTransaction();
  const int32_t n = static_cast<int32_t>(FIndexParIdent_m2.size());
  for (int32_t i = 2; i < n; ++i)
    if (FIndexParIdent_m2[i] == 0) return i;
  return std::max(n, 2);
}

int32_t TMonoFichierTransactionnel::NbBlocs() {
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  if (std::this_thread::get_id() == FIdThreadEcrivain && !FGroupesBlocsAEcrire_m1.empty()) return FNbBlocs_m1;
  return static_cast<int32_t>(FInfoBlocs_m0.size());
}

// ---- block copies ----

namespace {
// Runs of consecutive block positions go to the disk in one call each.
template <class TTransfert>
void ParSuitesDeBlocs(const int32_t* APositions, int32_t ANombre, int32_t ANbBlocsFichier, TTransfert ATransfert) {
  for (int32_t i = 0; i < ANombre;) {
    if (APositions[i] < 0 || APositions[i] >= ANbBlocsFichier) Erreur(RS_DepassementCapacite);
    int32_t j = i + 1;
    while (j < ANombre && APositions[j] == APositions[j - 1] + 1 && APositions[j] < ANbBlocsFichier) ++j;
    ATransfert(int64_t(APositions[i]) * TailleBlocMft, size_t(i) * TailleBlocMft, int64_t(j - i) * TailleBlocMft);
    i = j;
  }
}
} // namespace

void TMonoFichierTransactionnel::LireBlocs(const int32_t* APositions, uint8_t* ATampon, int32_t ANombre,
                                           int32_t ANbBlocsFichier) {
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  try {
    if (!FFichier) Erreur(RS_AccesFichierEchoue);
    ParSuitesDeBlocs(APositions, ANombre, ANbBlocsFichier, [&](int64_t AOffset, size_t ADebut, int64_t ATaille) {
      FFichier->LireA(AOffset, ATampon + ADebut, ATaille);
    });
  } catch (...) {
    SignalerErreurAcces();
    throw;
  }
}

void TMonoFichierTransactionnel::EcrireBlocs(const int32_t* APositions, const uint8_t* ATampon, int32_t ANombre,
                                             int32_t ANbBlocsFichier) {
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  try {
    if (!FFichier) Erreur(RS_AccesFichierEchoue);
    ParSuitesDeBlocs(APositions, ANombre, ANbBlocsFichier, [&](int64_t AOffset, size_t ADebut, int64_t ATaille) {
      FFichier->EcrireA(AOffset, ATampon + ADebut, ATaille);
    });
  } catch (...) {
    SignalerErreurAcces();
    throw;
  }
}

// ---- header ----

void TMonoFichierTransactionnel::ConstruireIndexParIdent() {
  uint32_t max = 0;
  const int32_t n = static_cast<int32_t>(FInfoBlocs_m0.size());
  for (int32_t p = 1; p < n; ++p) max = std::max(max, FInfoBlocs_m0[p].Ident);
  if (max >= uint32_t(NbBlocsMaxMft) * 4) Erreur(RS_FichierAltere);
  FIndexParIdent_m0.assign(size_t(max) + 1, 0);
  for (int32_t p = 1; p < n; ++p) {
    const TypeInfoBlocMft& e = FInfoBlocs_m0[p];
    if (e.Ident != 0 && e.PosBlocPrecedent == 0) FIndexParIdent_m0[e.Ident] = p;
  }
}

void TMonoFichierTransactionnel::ChargerEntete(int32_t ANbBlocs) {
  if (ANbBlocs < 1 || ANbBlocs > NbBlocsMaxMft) Erreur(RS_DepassementCapacite);
  const int32_t h = NbBlocsEntete(ANbBlocs, true);
  if (h > ANbBlocs) Erreur(RS_FichierAltere);
  std::vector<int32_t> positions(h);
  for (int32_t i = 0; i < h; ++i) positions[i] = i;
  TBytes entete(size_t(h) * TailleBlocMft);
  LireBlocs(positions.data(), entete.data(), h, ANbBlocs);
  VerifierSignatureVersion(entete.data(), SignatureFichierMft);
  if (Lire32(entete.data() + 20) != uint32_t(ANbBlocs) ||
      CalculerEmpreinte(entete.data(), true) != Lire32(entete.data() + 40))
    Erreur(RS_FichierAltere);
  std::vector<TypeInfoBlocMft> infos(ANbBlocs);
  for (int32_t p = 0; p < ANbBlocs; ++p) infos[p] = LireEntree(entete.data() + DebutEntrees + size_t(p) * TailleEntree);
  for (int32_t p = 1; p < h; ++p)
    if (CalculerEmpreinte(entete.data() + size_t(p) * TailleBlocMft, false) != infos[p].Empreinte)
      Erreur(RS_FichierAltere);
  FInfoBlocs_m0 = std::move(infos);
  {
    // The persisted-state checks read it under this lock alone.
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    FRevision_m0 = static_cast<int32_t>(FInfoBlocs_m0[0].Revision);
  }
  ConstruireIndexParIdent();
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  FVerificationBlocs.resize(FInfoBlocs_m0.size(), 0);
  NouveauChargementBlocs();
}

void TMonoFichierTransactionnel::MajInfoBlocs(const std::vector<TypeGroupeBlocsMft>& AGroupes,
                                              std::vector<TypeInfoBlocMft>& AInfos, std::vector<bool>* AModifies) {
  for (const auto& g : AGroupes) {
    for (int32_t k = 0; k < g.NbBlocs; ++k) {
      const int32_t p = g.Positions[k];
      AInfos[p] = TypeInfoBlocMft{uint32_t(g.Ident), uint32_t(k + 1 < g.NbBlocs ? g.Positions[k + 1] : 0),
                                  uint32_t(k > 0 ? g.Positions[k - 1] : 0), uint32_t(g.Revision), g.Empreintes[k]};
      if (AModifies) (*AModifies)[p] = true;
    }
  }
}

// ---- commit and rollback ----

void TMonoFichierTransactionnel::Commit() {
  VerifierThreadEcrivain();
  if (FTransactionCompromise) {
    // Its level may have been dropped while no bracket held the file.
    Rollback();
    Erreur(RS_TransactionHorsParenthese);
  }
  VerifierParentheseEcrivain();
  FEcrituresEnCours = false;
  std::lock_guard<std::recursive_mutex> verrouSfv(FSectionCritique);
  if (!FInitialise_m2 || FRevision_m2 == FRevision_m1) return;
  const int32_t R = FRevision_m2;
  std::vector<TypeGroupeBlocsMft> G = std::move(FGroupesBlocsAEcrire_m2);
  std::vector<int32_t> I = std::move(FIndexParIdent_m2);
  FGroupesBlocsAEcrire_m2.clear();
  FIndexParIdent_m2.clear();
  FInitialise_m2 = false;

  const std::vector<TypeInfoBlocMft>& T0 = FInfoBlocs_m0;
  const int32_t nA = static_cast<int32_t>(T0.size());
  const int32_t hA = NbBlocsEntete(nA, true);

  int64_t d = int64_t(nA) - hA;
  for (const auto& g : G) {
    d += g.NbBlocs;
    const int32_t p = LireIndex(FIndexParIdent_m0, g.Ident);
    if (p > 0) d -= static_cast<int64_t>(PositionsChaine(p).size());
  }
  if (d < 0) Erreur(RS_FichierAltere);
  if (d + NbBlocsEntete(static_cast<int32_t>(std::min<int64_t>(d, NbBlocsMaxMft)), false) > NbBlocsMaxMft)
    Erreur(RS_DepassementCapacite);
  const int32_t hN = NbBlocsEntete(static_cast<int32_t>(d), false);
  const int32_t N = hN + static_cast<int32_t>(d);

  // Unchanged chains in the way of a grown header or beyond a shrunk end move.
  bool deplace = false;
  auto deplacer = [&](int32_t p) {
    const int32_t ident = static_cast<int32_t>(T0[p].Ident);
    const int32_t debut = LireIndex(I, ident);
    if (debut <= 0) return;
    TypeGroupeBlocsMft g;
    g.Ident = ident;
    g.Revision = static_cast<int32_t>(T0[debut].Revision);
    g.Genre = TypeGenreGroupeBlocsMft::ggbGenant;
    g.Positions = PositionsChaine(debut);
    g.NbBlocs = static_cast<int32_t>(g.Positions.size());
    for (int32_t q : g.Positions) g.Empreintes.push_back(T0[q].Empreinte);
    I[ident] = -1;
    auto it = std::lower_bound(G.begin(), G.end(), ident, [](const TypeGroupeBlocsMft& x, int32_t i) { return x.Ident < i; });
    if (it == G.end() || it->Ident != ident) G.insert(it, std::move(g));
    deplace = true;
  };
  for (int32_t p = hA; p < std::min(hN, nA); ++p) deplacer(p);
  for (int32_t p = N; p < nA; ++p) deplacer(p);
  if (deplace) {
    for (auto& g : G) {
      if (g.Genre != TypeGenreGroupeBlocsMft::ggbGenant || g.Blocs) continue;
      auto blocs = std::make_shared<TBytes>(size_t(g.NbBlocs) * TailleBlocMft);
      LireBlocs(g.Positions.data(), blocs->data(), g.NbBlocs, nA);
      // A damaged block is not carried on under a fresh fingerprint.
      for (int32_t k = 0; k < g.NbBlocs; ++k)
        if (CalculerEmpreinte(blocs->data() + size_t(k) * TailleBlocMft, false) != g.Empreintes[k])
          Erreur(RS_FichierAltere);
      g.Blocs = std::move(blocs);
    }
  }

  // Free positions, by section.
  auto libre = [&](int32_t p) {
    if (p < hN) return false;
    if (p < hA || p >= nA) return true;
    return LireIndex(I, static_cast<int32_t>(T0[p].Ident)) < 1;
  };
  struct TypeRef { int32_t Reference; int32_t Nombre; };
  std::vector<TypeRef> sections, groupes;
  std::vector<std::vector<int32_t>> libresParSection;
  int64_t totalLibres = 0, totalBlocs = 0;
  for (int32_t k = 0; int64_t(k) * NbBlocsParSectionMft < N; ++k) {
    std::vector<int32_t> libres;
    const int32_t fin = std::min(N, (k + 1) * NbBlocsParSectionMft);
    for (int32_t p = k * NbBlocsParSectionMft; p < fin; ++p)
      if (libre(p)) libres.push_back(p);
    if (!libres.empty()) {
      sections.push_back({k, static_cast<int32_t>(libres.size())});
      totalLibres += static_cast<int64_t>(libres.size());
    }
    libresParSection.push_back(std::move(libres));
  }
  for (int32_t i = 0; i < static_cast<int32_t>(G.size()); ++i)
    if (G[i].NbBlocs > 0) {
      groupes.push_back({i, G[i].NbBlocs});
      totalBlocs += G[i].NbBlocs;
    }
  if (totalLibres != totalBlocs) Erreur(RS_FichierAltere);
  auto ordre = [](const TypeRef& a, const TypeRef& b) {
    return a.Nombre != b.Nombre ? a.Nombre < b.Nombre : a.Reference < b.Reference;
  };
  std::sort(sections.begin(), sections.end(), ordre);
  std::sort(groupes.begin(), groupes.end(), ordre);
  {
    int32_t s = static_cast<int32_t>(sections.size()) - 1;
    int32_t reste = s >= 0 ? sections[s].Nombre : 0;
    for (int32_t gi = static_cast<int32_t>(groupes.size()) - 1; gi >= 0; --gi) {
      TypeGroupeBlocsMft& g = G[groupes[gi].Reference];
      for (int32_t k = g.NbBlocs - 1; k >= 0; --k) {
        while (reste == 0) reste = sections[--s].Nombre;
        g.Positions[k] = libresParSection[sections[s].Reference][--reste];
      }
    }
  }

  // The new block table.
  std::vector<TypeInfoBlocMft> T(T0.begin(), T0.begin() + std::min(nA, N));
  T.resize(N);
  std::vector<bool> modifie(N, false);
  if (hA < hN) {
    T[hA - 1].PosBlocSuivant = uint32_t(hA);
    T[hA - 1].Revision = uint32_t(R);
    modifie[hA - 1] = true;
    for (int32_t p = hA; p < hN; ++p) {
      T[p] = TypeInfoBlocMft{0, uint32_t(p + 1 < hN ? p + 1 : 0), uint32_t(p - 1), uint32_t(R), 0};
      modifie[p] = true;
    }
  } else if (hN < hA) {
    T[hN - 1].PosBlocSuivant = 0;
    T[hN - 1].Revision = uint32_t(R);
    modifie[hN - 1] = true;
  }
  MajInfoBlocs(G, T, &modifie);
  for (int32_t p = N - 1; p >= 0; --p) {
    if (!modifie[p]) continue;
    const int64_t debut = DebutEntrees + int64_t(p) * TailleEntree;
    for (int64_t b = debut / TailleBlocMft; b <= (debut + TailleEntree - 1) / TailleBlocMft; ++b) {
      T[b].Revision = uint32_t(R);
      modifie[b] = true;
    }
  }
  // Block 0 is always written, and its entry carries the file's revision.
  modifie[0] = true;
  T[0].Revision = uint32_t(R);

  TBytes entete(size_t(hN) * TailleBlocMft, 0);
  {
    const auto sig = SignatureFichierMft.Octets();
    std::memcpy(entete.data(), sig.data(), 16);
    Ecrire32(entete.data() + 16, 1);
    Ecrire32(entete.data() + 20, uint32_t(N));
    for (int32_t p = 0; p < N; ++p) EcrireEntree(entete.data() + DebutEntrees + size_t(p) * TailleEntree, T[p]);
  }
  for (int32_t p = hN - 1; p >= 0; --p) {
    if (!modifie[p]) continue;
    const uint32_t e = CalculerEmpreinte(entete.data() + size_t(p) * TailleBlocMft, p == 0);
    T[p].Empreinte = e;
    Ecrire32(entete.data() + DebutEntrees + size_t(p) * TailleEntree + 16, e);
  }
  TypeGroupeBlocsMft ge;
  ge.Ident = 0;
  ge.Revision = R;
  ge.Genre = TypeGenreGroupeBlocsMft::ggbEntete;
  {
    std::vector<int32_t> positions;
    for (int32_t p = 0; p < hN; ++p)
      if (modifie[p]) positions.push_back(p);
    auto blocs = std::make_shared<TBytes>(positions.size() * TailleBlocMft);
    for (size_t k = 0; k < positions.size(); ++k) {
      std::memcpy(blocs->data() + k * TailleBlocMft, entete.data() + size_t(positions[k]) * TailleBlocMft, TailleBlocMft);
      ge.Empreintes.push_back(T[positions[k]].Empreinte);
    }
    ge.NbBlocs = static_cast<int32_t>(positions.size());
    ge.Positions = std::move(positions);
    ge.Blocs = std::move(blocs);
  }
  G.insert(G.begin(), std::move(ge));

  TypeDelta delta;
  delta.Revision = R;
  delta.NbBlocs = N;
  delta.Groupes = std::move(G);
  EcrireJournal(delta);

  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  FRevision_m1 = R;
  FNbBlocs_m1 = N;
  FGroupesBlocsAEcrire_m1 = std::move(delta.Groupes);
  FDeltaEnAttente = true;
}

void TMonoFichierTransactionnel::Rollback() {
  VerifierThreadEcrivain();
  FEcrituresEnCours = false;
  FTransactionCompromise = false;
  std::lock_guard<std::recursive_mutex> verrouSfv(FSectionCritique);
  if (!FInitialise_m2 || FRevision_m2 == FRevision_m1) return;
  FGroupesBlocsAEcrire_m2.clear();
  FIndexParIdent_m2.clear();
  FInitialise_m2 = false;
}

// ---- recovery file ----

int64_t TMonoFichierTransactionnel::TailleRecup(const TypeDelta& ADelta) const {
  int64_t taille = 28 + FEncodeur->GetTailleEncodageTaille(static_cast<int64_t>(ADelta.Groupes.size()));
  for (const auto& g : ADelta.Groupes) taille += g.GetTailleEncodage();
  return taille;
}

TBytes TMonoFichierTransactionnel::EncoderRecup(const TypeDelta& ADelta, int32_t AAvant) const {
  const int64_t taille = TailleRecup(ADelta);
  TBytes octets(static_cast<size_t>(AAvant ? ArrondiBlocMft(AAvant + taille) : taille));
  uint8_t* p = octets.data() + AAvant;
  int64_t reste = taille;
  FEncodeur->EcrireGuid(p, reste, SignatureRecupMft);
  FEncodeur->EcrireInteger(p, reste, 1);
  FEncodeur->EcrireInteger(p, reste, ADelta.Revision);
  FEncodeur->EcrireInteger(p, reste, ADelta.NbBlocs);
  FEncodeur->EcrireTaille(p, reste, static_cast<int64_t>(ADelta.Groupes.size()));
  for (const auto& g : ADelta.Groupes) g.Encoder(*FEncodeur, p, reste);
  return octets;
}

// Decodes and checks a whole delta, so that nothing of a damaged one is applied.
TMonoFichierTransactionnel::TypeDelta TMonoFichierTransactionnel::DecoderRecup(const uint8_t* AOctets,
                                                                              int64_t ATaille) const {
  const uint8_t* p = AOctets;
  int64_t reste = ATaille;
  if (reste < 28) Erreur(RS_FichierRecupAltere);
  VerifierSignatureVersion(p, SignatureRecupMft);
  p += 20;
  reste -= 20;
  TypeDelta delta;
  try {
    delta.Revision = FEncodeur->LireInteger(p, reste);
    delta.NbBlocs = FEncodeur->LireInteger(p, reste);
    const int64_t nbGroupes = FEncodeur->LireTaille(p, reste);
    if (nbGroupes < 1 || nbGroupes > reste / 13) Erreur(RS_FichierRecupAltere);
    delta.Groupes.resize(static_cast<size_t>(nbGroupes));
    for (auto& g : delta.Groupes) g.Decoder(*FEncodeur, p, reste);
  } catch (const Exception&) {
    Erreur(RS_FichierRecupAltere);
  }
  const int32_t n = delta.NbBlocs;
  if (reste != 0 || n < 1 || n > NbBlocsMaxMft) Erreur(RS_FichierRecupAltere);
  std::vector<bool> vues(n, false);
  for (size_t i = 0; i < delta.Groupes.size(); ++i) {
    const auto& g = delta.Groupes[i];
    const bool entete = g.Genre == TypeGenreGroupeBlocsMft::ggbEntete;
    if (entete != (i == 0) || (entete && g.Ident != 0)) Erreur(RS_FichierRecupAltere);
    if (i > 1 && g.Ident <= delta.Groupes[i - 1].Ident) Erreur(RS_FichierRecupAltere);
    if (i == 1 && g.Ident < 1) Erreur(RS_FichierRecupAltere);
    for (int32_t k = 0; k < g.NbBlocs; ++k) {
      const int32_t pos = g.Positions[k];
      if (pos < 0 || pos >= n || vues[pos]) Erreur(RS_FichierRecupAltere);
      vues[pos] = true;
      if (CalculerEmpreinte(g.Blocs->data() + size_t(k) * TailleBlocMft, pos == 0) != g.Empreintes[k])
        Erreur(RS_FichierRecupAltere);
    }
  }
  // Block 0 is in every delta, and must describe the file the delta makes.
  const auto& ge = delta.Groupes[0];
  if (ge.NbBlocs < 1 || ge.Positions[0] != 0) Erreur(RS_FichierRecupAltere);
  // Its own field is outside its fingerprint: it must hold that fingerprint.
  const uint8_t* b0 = ge.Blocs->data();
  if (TGUID::DepuisOctets(b0) != SignatureFichierMft || Lire32(b0 + 16) != 1 || Lire32(b0 + 20) != uint32_t(n) ||
      Lire32(b0 + 36) != uint32_t(delta.Revision) || Lire32(b0 + 40) != ge.Empreintes[0])
    Erreur(RS_FichierRecupAltere);
  // The positions, idents and fingerprints beside the blocks are outside the
  // blocks' fingerprints; the delta's header blocks hold the entry of every
  // position it writes, and must agree, or a sound block would be written
  // over another chain's.
  const int32_t h = NbBlocsEntete(n, true);
  std::vector<const uint8_t*> blocsEntete(size_t(h), nullptr);
  for (int32_t k = 0; k < ge.NbBlocs; ++k) {
    if (ge.Positions[k] >= h) Erreur(RS_FichierRecupAltere);
    blocsEntete[size_t(ge.Positions[k])] = ge.Blocs->data() + size_t(k) * TailleBlocMft;
  }
  for (const auto& g : delta.Groupes)
    for (int32_t k = 0; k < g.NbBlocs; ++k) {
      uint8_t octets[TailleEntree];
      const int64_t debut = DebutEntrees + int64_t(g.Positions[k]) * TailleEntree;
      for (int32_t i = 0; i < TailleEntree; ++i) {
        const uint8_t* bloc = blocsEntete[size_t((debut + i) / TailleBlocMft)];
        if (!bloc) Erreur(RS_FichierRecupAltere);
        octets[i] = bloc[(debut + i) % TailleBlocMft];
      }
      const TypeInfoBlocMft e = LireEntree(octets);
      if (e.Ident != uint32_t(g.Ident) || e.Empreinte != g.Empreintes[k]) Erreur(RS_FichierRecupAltere);
    }
  return delta;
}

// ---- journal ----

void TMonoFichierTransactionnel::EcrireJournal(const TypeDelta& ADelta) {
  auto record = std::make_shared<TBytes>(EncoderRecup(ADelta, TailleEnteteJournalMft));
  const int64_t taille = TailleRecup(ADelta), longueur = static_cast<int64_t>(record->size());
  bool ecrit = false;
  try {
    if (!FJournal) {
      const bool existait = FAcces->Existe(FNomJournal);
      FJournal = FAcces->Ouvrir(FNomJournal, TypeOuvertureDisqueMft::odEcriture);
      FTailleJournal = FJournal->Taille();
      if (FTailleJournal < TailleJournalMinMft) {
        // Written once in full: a commit then overwrites blocks the file
        // has, and its flush carries no change of the file's size.
        const TBytes zeros(static_cast<size_t>(TailleJournalMinMft - FTailleJournal), 0);
        FJournal->EcrireA(FTailleJournal, zeros.data(), static_cast<int64_t>(zeros.size()));
        FJournal->Vider();
        FTailleJournal = TailleJournalMinMft;
      }
      if (!existait) FAcces->ViderDossier(DossierDuFichier(FNomJournal));
      FPositionJournal = -1;
    }
    // A delta is computed against the data file's applied state: a new
    // generation starts once that state is on stable storage, and stands
    // alone.  A record larger than the journal grows it.
    if (FPositionJournal < 0 || FPositionJournal + longueur > FTailleJournal) {
      {
        std::lock_guard<std::mutex> verrou(FSectionCritique2);
        ViderFichierDonnees();
      }
      FGenerationJournal = TGUID::Nouveau();
      FIndexJournal = 0;
      FPositionJournal = 0;
    }
    TypeEnteteJournalMft entete;
    entete.Generation = FGenerationJournal;
    entete.Index = FIndexJournal;
    entete.RevisionBase = FRevision_m0;
    entete.Taille = taille;
    entete.Crc = Crc32JournalMft(record->data() + TailleEnteteJournalMft, static_cast<size_t>(taille));
    EcrireEnteteJournalMft(record->data(), entete);
    ecrit = true;
    FJournal->EcrireA(FPositionJournal, record->data(), longueur);
    FJournal->Vider();
  } catch (...) {
    // The commit fails: its record, which may have reached the disk, must
    // not take the place of the pending delta the persistence thread goes
    // on with.  The next record starts a generation of its own.
    if (ecrit) {
      try {
        const TBytes zeros(TailleBlocMft, 0);
        FJournal->EcrireA(FPositionJournal, zeros.data(), TailleBlocMft);
        FJournal->Vider();
      } catch (...) {
      }
    }
    FPositionJournal = -1;
    throw;
  }
  FPositionJournal += longueur;
  FTailleJournal = std::max(FTailleJournal, FPositionJournal);
  ++FIndexJournal;
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  // The delta still pending is replaced by this one, which contains it.
  if (!FGroupesBlocsAEcrire_m1.empty()) ConserverRecup(true);
  FRecord_m1 = std::move(record);
  FTailleRecup_m1 = taille;
}

// The copies wait for a second without commits (or the store's closing), the
// newest NbFichiersRecupConservesMax at most, which is what the purge keeps:
// file creations do not compete with the commits' flushes.
void TMonoFichierTransactionnel::ConserverRecup(bool ANonPersiste) {
  if (!FRecord_m1) return;
  TypeRecupConserve r;
  r.Nom = FNomFichierRecup + u"_" + IntToStr(FRevision_m1) + (ANonPersiste ? u".cnp" : u"");
  r.Record = FRecord_m1;
  r.Taille = FTailleRecup_m1;
  std::lock_guard<std::mutex> verrou(FVerrouRecupsConserves);
  FRecupsConserves.push_back(std::move(r));
  // The purge keeps no more than these.
  if (FRecupsConserves.size() > size_t(NbFichiersRecupConservesMax)) FRecupsConserves.erase(FRecupsConserves.begin());
}

void TMonoFichierTransactionnel::EcrireRecupsConserves() {
  std::vector<TypeRecupConserve> recups;
  {
    std::lock_guard<std::mutex> verrou(FVerrouRecupsConserves);
    recups.swap(FRecupsConserves);
  }
  for (const auto& r : recups) {
    try {
      // A copy for whoever looks into a commit: the journal holds the delta.
      auto f = FAcces->Ouvrir(r.Nom, TypeOuvertureDisqueMft::odCreation);
      f->EcrireA(0, r.Record->data() + TailleEnteteJournalMft, r.Taille);
    } catch (const std::exception&) {
    }
  }
}

void TMonoFichierTransactionnel::ViderFichierDonnees() {
  if (FRevisionVidee == FRevision_m0) return;
  if (!FFichier) Erreur(RS_AccesFichierEchoue);
  FFichier->Vider();
  FRevisionVidee = FRevision_m0;
}

void TMonoFichierTransactionnel::InvaliderJournal() {
  const TBytes zeros(TailleBlocMft, 0);
  FPositionJournal = -1;
  FJournal->EcrireA(0, zeros.data(), TailleBlocMft);
  FJournal->Vider();
}

std::vector<TMonoFichierTransactionnel::TypeDelta> TMonoFichierTransactionnel::LireJournal(
    TLectureJournalMft& AJournal, int32_t& ARevisionBase) const {
  std::vector<TypeDelta> chaine;
  TGUID generation;
  int64_t position = 0;
  for (uint32_t index = 0;; ++index) {
    TypeEnteteJournalMft e;
    if (!LireEnteteJournalMft(AJournal, position, e) || e.Index != index || (index > 0 && e.Generation != generation))
      break;
    const int64_t suivant = position + ArrondiBlocMft(TailleEnteteJournalMft + e.Taille);
    if (index == 0) {
      generation = e.Generation;
      ARevisionBase = e.RevisionBase;
    }
    if (!DeltaJournalSainMft(AJournal, position, e)) {
      // The tail of a commit cut short, unless a later commit was written
      // after it: this one had returned, and is damaged.
      TypeEnteteJournalMft s;
      if (LireEnteteJournalMft(AJournal, suivant, s) && s.Index == index + 1 && s.Generation == generation &&
          DeltaJournalSainMft(AJournal, suivant, s))
        Erreur(RS_FichierRecupAltere);
      break;
    }
    const uint8_t* octets = AJournal.Assurer(position + TailleEnteteJournalMft + e.Taille);
    TypeDelta delta = DecoderRecup(octets + position + TailleEnteteJournalMft, e.Taille);
    // A delta replaces those not yet applied when it was committed, and
    // goes on from the last one applied.
    while (!chaine.empty() && chaine.back().Revision > e.RevisionBase) chaine.pop_back();
    if (chaine.empty() ? e.RevisionBase != ARevisionBase : chaine.back().Revision != e.RevisionBase)
      Erreur(RS_FichierRecupAltere);
    if (delta.Revision <= e.RevisionBase) Erreur(RS_FichierRecupAltere);
    chaine.push_back(std::move(delta));
    position = suivant;
  }
  return chaine;
}

void TMonoFichierTransactionnel::RenommerFichierRecup(int32_t ARevision, bool ANonPersiste) {
  String nom = FNomFichierRecup + u"_" + IntToStr(ARevision);
  if (ANonPersiste) nom += u".cnp";
  FAcces->Renommer(FNomFichierRecup, nom);
}

// ---- applying a delta ----

void TMonoFichierTransactionnel::AppliquerDelta(const TypeDelta& ADelta, bool AVider) {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    if (!FFichier) Erreur(RS_AccesFichierEchoue);
    NouveauChargementBlocs();
    FRevisionVidee = -1;
    // Asking a file's size marks its times as looked at, and the system then
    // stamps the next write with a fine time of its own, which dirties the
    // file's inode at every delta: the journal's next flush writes that inode
    // too when it shares its block of the inode table.
    if (FTailleFichier < 0) FTailleFichier = FFichier->Taille();
    const int64_t taille = int64_t(ADelta.NbBlocs) * TailleBlocMft;
    if (FTailleFichier != taille) {
      FTailleFichier = -1;
      FFichier->Redimensionner(taille);
      FTailleFichier = taille;
    }
  }
  for (const auto& g : ADelta.Groupes)
    if (g.NbBlocs) EcrireBlocs(g.Positions.data(), g.Blocs->data(), g.NbBlocs, ADelta.NbBlocs);
  if (!AVider) return;
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  if (!FFichier) Erreur(RS_AccesFichierEchoue);
  FFichier->Vider();
}

void TMonoFichierTransactionnel::PersisterDelta() {
  TypeDelta delta;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    if (FGroupesBlocsAEcrire_m1.empty()) return;
    delta.Revision = FRevision_m1;
    delta.NbBlocs = FNbBlocs_m1;
    delta.Groupes = FGroupesBlocsAEcrire_m1;
  }
  try {
    // The journal holds the delta until the data file is flushed.
    AppliquerDelta(delta, false);
    {
      // The persisted level changes under the file system's lock, so that no
      // path operation sees half of it.
      std::lock_guard<std::recursive_mutex> verrouSfv(FSectionCritique);
      ChargerEntete(delta.NbBlocs);
      std::lock_guard<std::mutex> verrou(FSectionCritique2);
      ConserverRecup(false);
      FRecord_m1.reset();
      FGroupesBlocsAEcrire_m1.clear();
      FDeltaEnAttente = false;
      FRevision_m1 = FRevision_m0;
      FGroupesBlocsAEcrire_m2.clear();
      FIndexParIdent_m2.clear();
      FInitialise_m2 = false;
    }
    {
      std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
      FInfoPartage->SetRevisionFichier(FRevision_m0);
      FInfoPartage->SetNbBlocsFichier(delta.NbBlocs);
    }
  } catch (const std::exception&) {
    {
      std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
      FInfoPartage->SetServeurEnErreur(true);
    }
    FermerFichier();
  }
}

void TMonoFichierTransactionnel::FermerFichier() {
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  FFichier.reset();
  FTailleFichier = -1;
}

void TMonoFichierTransactionnel::OuvrirFichierInitial() {
  auto fichier = FInfoPartage->OuvrirFichier();
  int64_t taille = fichier->Taille();
  if (taille > TailleMaxFichierMft) Erreur(RS_DepassementCapacite);

  // An older version of the program wrote each commit to a recovery file
  // under a temporary name, flushed, then renamed: one under its final name
  // that fails its checks is an acknowledged commit damaged since.  Opening at the data file's state would lose it silently,
  // so opening is refused before anything is written, unless a repair was
  // asked for.  The temporary file of a commit cut short is never read.
  const bool avecRecup = FAcces->Existe(FNomFichierRecup);
  TypeDelta delta;
  String erreurRecup;
  if (avecRecup) {
    try {
      delta = DecoderRecup(LireOctetsRecup(FNomFichierRecup));
    } catch (const Exception& e) {
      if (FReparation != TypeReparationMft::rmMettreDeCoteRecupAltere) throw;
      erreurRecup = e.Message();
    }
  }

  if (taille == 0) {
    TBytes bloc(TailleBlocMft, 0);
    const auto sig = SignatureFichierMft.Octets();
    std::memcpy(bloc.data(), sig.data(), 16);
    Ecrire32(bloc.data() + 16, 1);
    Ecrire32(bloc.data() + 20, 1);
    Ecrire32(bloc.data() + 40, CalculerEmpreinte(bloc.data(), true));
    fichier->EcrireA(0, bloc.data(), TailleBlocMft);
    fichier->Vider();
    taille = TailleBlocMft;
  }
  if (taille % TailleBlocMft != 0) Erreur(RS_FichierAltere);
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    FFichier = std::move(fichier);
    FTailleFichier = -1;
  }

  // The pending delta, when there is one, holds every block to write, header
  // blocks included: it is applied before the header is read, which a crash
  // in the middle of an application may have left torn.
  bool applique = false;
  if (avecRecup && erreurRecup.empty()) {
    // A delta older than an intact header was applied already.
    bool perime = false;
    TBytes b0(TailleBlocMft);
    try {
      int32_t zero = 0;
      LireBlocs(&zero, b0.data(), 1, static_cast<int32_t>(taille / TailleBlocMft));
      perime = TGUID::DepuisOctets(b0.data()) == SignatureFichierMft && Lire32(b0.data() + 16) == 1 &&
               CalculerEmpreinte(b0.data(), true) == Lire32(b0.data() + 40) &&
               int32_t(Lire32(b0.data() + 36)) > delta.Revision;
    } catch (const Exception&) {
    }
    if (perime) {
      RenommerFichierRecup(delta.Revision, false);
    } else {
      AppliquerDelta(delta);
      taille = int64_t(delta.NbBlocs) * TailleBlocMft;
      applique = true;
    }
  } else if (avecRecup) {
    Reparer(FNomFichierRecup, erreurRecup, taille);
  }

  // The journal's commits since the data file was last flushed, in their
  // order: the data file may hold any part of their writes.
  if (FAcces->Existe(FNomJournal)) {
    std::vector<TypeDelta> chaine;
    int32_t base = 0;
    String erreurJournal;
    try {
      TLectureJournalMft journal = OuvrirLectureRecup(FNomJournal);
      chaine = LireJournal(journal, base);
    } catch (const Exception& e) {
      if (FReparation != TypeReparationMft::rmMettreDeCoteRecupAltere) throw;
      erreurJournal = e.Message();
    }
    if (!chaine.empty()) {
      // A sound header older than the generation's start, or newer than its
      // last commit, is not the file this journal was written for (a copy
      // put back, or another program's later commits): it is left alone.
      bool etranger = false;
      TBytes b0(TailleBlocMft);
      try {
        int32_t zero = 0;
        LireBlocs(&zero, b0.data(), 1, static_cast<int32_t>(taille / TailleBlocMft));
        if (TGUID::DepuisOctets(b0.data()) == SignatureFichierMft && Lire32(b0.data() + 16) == 1 &&
            CalculerEmpreinte(b0.data(), true) == Lire32(b0.data() + 40)) {
          const int32_t revision = static_cast<int32_t>(Lire32(b0.data() + 36));
          etranger = revision < base || revision > chaine.back().Revision;
        }
      } catch (const Exception&) {
      }
      if (!etranger) {
        for (const auto& delta : chaine) AppliquerDelta(delta, false);
        {
          std::lock_guard<std::mutex> verrou(FSectionCritique2);
          FFichier->Vider();
        }
        taille = int64_t(chaine.back().NbBlocs) * TailleBlocMft;
        applique = true;
        // Their commits are all in the flushed data file now.
        FJournal = FAcces->Ouvrir(FNomJournal, TypeOuvertureDisqueMft::odEcriture);
        FTailleJournal = FJournal->Taille();
        InvaliderJournal();
      }
    } else if (!erreurJournal.empty()) {
      Reparer(FNomJournal, erreurJournal, taille);
    }
  }

  ChargerEntete(static_cast<int32_t>(taille / TailleBlocMft));
  {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    FInfoPartage->SetRevisionFichier(FRevision_m0);
    FInfoPartage->SetNbBlocsFichier(static_cast<int32_t>(FInfoBlocs_m0.size()));
  }
  FRevision_m1 = FRevision_m0;
  FNbBlocs_m1 = static_cast<int32_t>(FInfoBlocs_m0.size());
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    if (applique) FRevisionVidee = FRevision_m0;
  }
  if (applique && FAcces->Existe(FNomFichierRecup)) RenommerFichierRecup(FRevision_m0, false);
}

TBytes TMonoFichierTransactionnel::LireOctetsRecup(const String& ANom) {
  return OuvrirLectureRecup(ANom).Tout();
}

TLectureJournalMft TMonoFichierTransactionnel::OuvrirLectureRecup(const String& ANom) {
  auto f = FAcces->Ouvrir(ANom, TypeOuvertureDisqueMft::odLecture);
  const int64_t t = f->Taille();
  if (t > TailleMaxFichierMft * 2) Erreur(RS_FichierRecupAltere);
  return TLectureJournalMft(std::move(f), t);
}

void TMonoFichierTransactionnel::Reparer(const String& ANom, const String& AErreur, int64_t ATaille) {
  // The data file's own state stands, if it is sound.
  try {
    ChargerEntete(static_cast<int32_t>(ATaille / TailleBlocMft));
  } catch (const Exception&) {
    Erreur(RS_FichierRecupAltere);
  }
  const String deCote = MettreDeCoteRecupAltere(ANom);
  AjouterAvertissement(Format(Res(RS_RecupMiseDeCote_SSSD), {ANom, AErreur, deCote, int64_t(FRevision_m0)}));
}

// Under a name of its own, never taken over by a later one, and made durable.
String TMonoFichierTransactionnel::MettreDeCoteRecupAltere(const String& ANom) {
  const String base = FNomFichierRecup + u"_" + IntToStr(FRevision_m0 + 1);
  String nom = base + SuffixeRecupAltere;
  for (int32_t i = 2; FAcces->Existe(nom); ++i) nom = base + u"_" + IntToStr(i) + SuffixeRecupAltere;
  FAcces->Renommer(ANom, nom);
  FAcces->ViderDossier(DossierDuFichier(FNomFichierRecup));
  return nom;
}

bool TMonoFichierTransactionnel::RouvrirFichier() {
  std::unique_ptr<TFichierDisqueMft> fichier;
  try {
    fichier = FInfoPartage->OuvrirFichier();
  } catch (const std::exception&) {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    FInfoPartage->SetServeurEnErreur(true);
    return false;
  }
  const int64_t taille = fichier->Taille();
  int32_t n1;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    n1 = FGroupesBlocsAEcrire_m1.empty() ? static_cast<int32_t>(FInfoBlocs_m0.size()) : FNbBlocs_m1;
  }
  if (taille != int64_t(n1) * TailleBlocMft && taille != int64_t(FInfoBlocs_m0.size()) * TailleBlocMft)
    Erreur(RS_FichierAltere);
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    FFichier = std::move(fichier);
    FTailleFichier = -1;
    FFermetureFileMappingEnAttente = false;
    NouveauChargementBlocs();
  }
  {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    FInfoPartage->SetServeurEnErreur(false);
  }
  PersisterDelta();
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  return FFichier != nullptr;
}

void TMonoFichierTransactionnel::SignalerErreurAcces() {
  // Called with FSectionCritique2 held: FFichier is read as it is.  A client
  // cannot mark the owner in error (its setter does nothing).
  std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
  if (FFichier) FInfoPartage->SetServeurEnErreur(true);
  FFermetureFileMappingEnAttente = true;
}

int32_t TMonoFichierTransactionnel::VerifierEmpreintes() {
  const int32_t n = static_cast<int32_t>(FInfoBlocs_m0.size());
  int32_t differences = 0;
  TBytes section(size_t(NbBlocsParSectionMft) * TailleBlocMft);
  std::vector<int32_t> positions(NbBlocsParSectionMft);
  for (int32_t debut = 0; debut < n; debut += NbBlocsParSectionMft) {
    const int32_t nb = std::min(NbBlocsParSectionMft, n - debut);
    for (int32_t i = 0; i < nb; ++i) positions[i] = debut + i;
    LireBlocs(positions.data(), section.data(), nb, n);
    for (int32_t i = 0; i < nb; ++i)
      if (CalculerEmpreinte(section.data() + size_t(i) * TailleBlocMft, debut + i == 0) != FInfoBlocs_m0[debut + i].Empreinte)
        ++differences;
  }
  return differences;
}

// ---- sharing ----

// Under the sharing lock.
void TMonoFichierTransactionnel::AjouterInterdiction(const TypeInterdictionsThreadMft& AThread) {
  std::vector<TypeInterdictionsThreadMft> table = FInfoPartage->GetInterdictionsEcriture();
  for (auto& e : table)
    if (e.MemeThread(AThread)) {
      ++e.NbInterdictions;
      FInfoPartage->SetInterdictionsEcriture(table);
      return;
    }
  // An entry under the same id with another start was a dead thread's.
  std::erase_if(table, [&](const TypeInterdictionsThreadMft& e) { return e.IdThread == AThread.IdThread; });
  TypeInterdictionsThreadMft e = AThread;
  e.NbInterdictions = 1;
  table.push_back(e);
  FInfoPartage->SetInterdictionsEcriture(table);
}

void TMonoFichierTransactionnel::RetirerInterdiction(const TypeInterdictionsThreadMft& AThread, bool* ADeltaLaisse) {
  std::vector<TypeInterdictionsThreadMft> table = FInfoPartage->GetInterdictionsEcriture();
  for (size_t i = 0; i < table.size(); ++i) {
    if (!table[i].MemeThread(AThread)) continue;
    if (--table[i].NbInterdictions <= 0) table.erase(table.begin() + static_cast<ptrdiff_t>(i));
    FInfoPartage->SetInterdictionsEcriture(table);
    if (!table.empty()) return;
    // Another process cannot know whether the owner has a delta to apply.
    if (!FThreadPersistance) {
      FEvtAutoriserEcriture->Signaler();
    } else if (FDeltaEnAttente) {
      if (ADeltaLaisse)
        *ADeltaLaisse = true;
      else
        FEvtAutoriserEcriture->Signaler();
    }
    return;
  }
}

void TMonoFichierTransactionnel::AppliquerDeltaEcrivain() {
  {
    std::unique_lock<std::mutex> application(FVerrouApplication, std::try_to_lock);
    if (application.owns_lock() && InterdireLecture(true, true)) {
      PersisterDelta();
      AutoriserLecture();
    }
  }
  // The persistence thread lets a write allowed pass while the writer holds
  // the lock: it is given again when the delta still waits.
  if (FDeltaEnAttente) FEvtAutoriserEcriture->Signaler();
}

void TMonoFichierTransactionnel::NettoyerInterdictions() {
  std::vector<TypeInterdictionsThreadMft> table = FInfoPartage->GetInterdictionsEcriture();
  bool retire = false;
  for (size_t i = table.size(); i-- > 0;)
    if (!ThreadExisteMft(table[i], false)) {
      table.erase(table.begin() + static_cast<ptrdiff_t>(i));
      retire = true;
    }
  if (!retire) return;
  FInfoPartage->SetInterdictionsEcriture(table);
  if (table.empty()) FEvtAutoriserEcriture->Signaler();
}

bool TMonoFichierTransactionnel::InterdireEcriture(bool AAttendre) {
  // The writer back before the persistence thread could apply its last
  // delta applies it itself: a delta left pending would be carried, and
  // written again, by every later commit.  The bracket count is the writer's
  // own: other threads never read it.
  if (std::this_thread::get_id() == FIdThreadEcrivain && FDeltaEnAttente && FThreadPersistance && !FCommitsAPart &&
      FParenthesesEcrivain == 0) {
    AppliquerDeltaEcrivain();
  }
  const TypeInterdictionsThreadMft t = ThreadCourantMft();
  bool obtenu = false, premiere = true, revoirThread = false;
  for (;;) {
    {
      std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
      if (FFermetureFileMappingEnAttente || FInfoPartage->GetServeurEnErreur()) Erreur(RS_AccesFichierEchoue);
      if (FInfoPartage->GetIdThreadPersistance() == 0 || revoirThread) {
        NettoyerInterdictions();
        // An owner gone while reading was forbidden would keep everybody out.
        if (!FInfoPartage->PersistanceExiste(true)) {
          FInfoPartage->SetIdThreadPersistance(0);
          if (FInfoPartage->GetLectureInterdite()) {
            FInfoPartage->SetLectureInterdite(false);
            FEvtAutoriserLecture->Signaler();
          }
        }
        revoirThread = false;
      }
      if (!FInfoPartage->GetLectureInterdite()) {
        AjouterInterdiction(t);
        obtenu = true;
      } else if (premiere) {
        FEvtLectureDemandee->Signaler();
      }
      premiere = false;
    }
    if (obtenu || !AAttendre) break;
    if (!FEvtAutoriserLecture->Attendre(3000)) {
      std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
      revoirThread = !FInfoPartage->PersistanceExiste(true);
    }
  }
  if (!obtenu) return false;
  if (FThreadPersistance) {
    if (std::this_thread::get_id() == FIdThreadEcrivain) ++FParenthesesEcrivain;
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    ++FNbInterdictionsEcriture;
    return true;
  }
  // A reader without a persistence thread opens the owner's data file for
  // the time of its brackets, and reads its header again when the owner has
  // applied a delta since.
  try {
    int32_t revision, nbBlocs;
    {
      std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
      revision = FInfoPartage->GetRevisionFichier();
      nbBlocs = FInfoPartage->GetNbBlocsFichier();
    }
    std::lock_guard<std::recursive_mutex> verrouSfv(FSectionCritique);
    {
      std::lock_guard<std::mutex> verrou(FSectionCritique2);
      if (FNbInterdictionsEcriture++ == 0) {
        FFichier = FAcces->Ouvrir(FInfoPartage->NomFichierDonnees(), TypeOuvertureDisqueMft::odLecture);
        FTailleFichier = -1;
        // The owner may have changed the file while it was closed here.
        NouveauChargementBlocs();
      }
    }
    if (FInfoBlocs_m0.empty() || FRevision_m0 != revision || static_cast<int32_t>(FInfoBlocs_m0.size()) != nbBlocs) {
      FInfoBlocs_m0.clear();
      ChargerEntete(nbBlocs);
    }
  } catch (...) {
    AutoriserEcriture();
    throw;
  }
  return true;
}

void TMonoFichierTransactionnel::AutoriserEcriture() {
  const TypeInterdictionsThreadMft t = ThreadCourantMft();
  const bool ecrivain = FThreadPersistance && std::this_thread::get_id() == FIdThreadEcrivain;
  if (ecrivain && FParenthesesEcrivain > 0 && --FParenthesesEcrivain == 0 && FEcrituresEnCours)
    FTransactionCompromise = true;
  bool fermeture, enErreur;
  {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    fermeture = FFermetureFileMappingEnAttente;
    enErreur = FInfoPartage->GetServeurEnErreur();
  }
  bool ferme = false;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    if (FNbInterdictionsEcriture > 0 && --FNbInterdictionsEcriture == 0 && (fermeture || enErreur || !FThreadPersistance)) {
      FFichier.reset();
      FTailleFichier = -1;
      ferme = true;
    }
  }
  // The writer leaving its last bracket applies the delta it committed
  // itself, rather than wake the persistence thread for it and apply it at
  // its next bracket anyway, or meet that thread at it.
  const bool parEcrivain = ecrivain && !FCommitsAPart && FParenthesesEcrivain == 0;
  bool deltaLaisse = false;
  {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    RetirerInterdiction(t, parEcrivain ? &deltaLaisse : nullptr);
    if (ferme) FFermetureFileMappingEnAttente = false;
  }
  if (deltaLaisse) AppliquerDeltaEcrivain();
}

bool TMonoFichierTransactionnel::EcritureInterdite() {
  std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
  return FInfoPartage->GetEcritureInterdite();
}

bool TMonoFichierTransactionnel::InterdireLecture(bool AVerifierErreur, bool ASiLibre) {
  std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
  if (AVerifierErreur && FInfoPartage->GetServeurEnErreur()) return false;
  if (ASiLibre && FInfoPartage->GetLectureInterdite()) return false;
  for (const auto& e : FInfoPartage->GetInterdictionsEcriture())
    if (e.NbInterdictions != 0) return false;
  FInfoPartage->SetLectureInterdite(true);
  FEvtAutoriserLecture->Reinitialiser();
  return true;
}

void TMonoFichierTransactionnel::AutoriserLecture() {
  std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
  if (FInfoPartage->GetLectureInterdite()) {
    FInfoPartage->SetLectureInterdite(false);
    FEvtAutoriserLecture->Signaler();
  }
}

// Readers of other processes may be inside brackets when a new owner starts:
// the data file is not touched before they leave.
void TMonoFichierTransactionnel::AttendreFinLectures() {
  for (;;) {
    {
      std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
      NettoyerInterdictions();
      if (!FInfoPartage->GetEcritureInterdite()) return;
    }
    FEvtAutoriserEcriture->Attendre(1000);
  }
}

bool TMonoFichierTransactionnel::DeltasPersistes() {
  std::lock_guard<std::mutex> verrou(FSectionCritique2);
  return FRevision_m1 == FRevision_m0;
}

int32_t TMonoFichierTransactionnel::GetEtatPersistance() {
  bool ouvert;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    ouvert = FFichier != nullptr && FThreadPersistance;
  }
  std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
  if (FInfoPartage->GetIdThreadPersistance() == 0) return -3;
  if (FFermetureFileMappingEnAttente) return -1;
  if (FInfoPartage->GetServeurEnErreur()) return -2;
  if (FInfoPartage->GetEcritureInterdite()) return 1;
  if (FInfoPartage->GetLectureInterdite()) return ouvert ? 2 : 3;
  return 0;
}

// ---- commands, backup, purge ----

void TMonoFichierTransactionnel::AjouterCommande(const TRef<ICommandePersistanceMFT>& ACommande) {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritiqueCommandes);
    FCommandesPersistance.push_back(ACommande);
  }
  FEvtNouvelleCommande->Signaler();
}

bool TMonoFichierTransactionnel::ExecuterCommandes(bool& AArret) {
  std::vector<TRef<ICommandePersistanceMFT>> commandes;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritiqueCommandes);
    commandes.swap(FCommandesPersistance);
  }
  bool tout = true;
  for (auto& c : commandes)
    if (!c->Executer(AArret)) {
      AjouterCommande(c);
      tout = false;
    }
  return tout;
}

void TMonoFichierTransactionnel::Sauvegarder(const String& ANomFichierSauvegarde, bool AAsynchrone,
                                             bool AApresEcriture) {
  if (FCommitsAPart) Erreur(RS_OperationInterditeMode);
  // A client has no persistence thread to run a queued copy: it copies now.
  if (AAsynchrone && FThreadPersistance) {
    AjouterCommande(TRef<ICommandePersistanceMFT>(
        Nouveau<TCommandeSauvegardeMft>(this, ANomFichierSauvegarde, AApresEcriture)));
    return;
  }
  CopierFichier(ANomFichierSauvegarde);
}

void TMonoFichierTransactionnel::CopierFichier(const String& ANomFichierSauvegarde) {
  auto cible = FAcces->Ouvrir(ANomFichierSauvegarde, TypeOuvertureDisqueMft::odCreation);
  InterdireEcriture(true);
  try {
    const int32_t n = static_cast<int32_t>(FInfoBlocs_m0.size());
    TBytes section(size_t(NbBlocsParSectionMft) * TailleBlocMft);
    std::vector<int32_t> positions(NbBlocsParSectionMft);
    for (int32_t debut = 0; debut < n; debut += NbBlocsParSectionMft) {
      const int32_t nb = std::min(NbBlocsParSectionMft, n - debut);
      for (int32_t i = 0; i < nb; ++i) positions[i] = debut + i;
      LireBlocs(positions.data(), section.data(), nb, n);
      cible->EcrireA(int64_t(debut) * TailleBlocMft, section.data(), int64_t(nb) * TailleBlocMft);
    }
    cible->Vider();
  } catch (...) {
    AutoriserEcriture();
    throw;
  }
  AutoriserEcriture();
}

void TMonoFichierTransactionnel::PurgerFichiersRecup(int32_t AAgeMax) {
  namespace fs = std::filesystem;
  // A client has no recovery file, and an empty name would match every file.
  if (FNomFichierRecup.empty()) return;
  std::error_code ec;
  const fs::path recup(ChaineVersUtf8(FNomFichierRecup));
  const fs::path dossier = recup.has_parent_path() ? recup.parent_path() : fs::path(".");
  const std::string prefixe = recup.filename().string();
  const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(AAgeMax);
  struct TypeFichierGarde { fs::path Chemin; fs::file_time_type Date; uintmax_t Taille; };
  std::vector<TypeFichierGarde> gardes;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nom = it->path().filename().string();
    if (nom.size() <= prefixe.size() || nom.compare(0, prefixe.size(), prefixe) != 0) continue;
    if (SameText(Utf8VersChaine(nom), Utf8VersChaine(prefixe))) continue;
    // The journal is in use; only its copies of deltas are purged.
    if (SameText(Utf8VersChaine(nom), Utf8VersChaine(fs::path(ChaineVersUtf8(FNomJournal)).filename().string()))) continue;
    // A damaged file set aside by a repair is the administrator's to remove.
    if (Utf8VersChaine(nom).ends_with(SuffixeRecupAltere)) continue;
    const auto date = fs::last_write_time(it->path(), ec);
    if (ec) { ec.clear(); continue; }
    if (date < limite) {
      fs::remove(it->path(), ec);
      ec.clear();
    } else {
      const uintmax_t taille = fs::file_size(it->path(), ec);
      if (ec) { ec.clear(); continue; }
      gardes.push_back({it->path(), date, taille});
    }
  }
  // Beside the age limit, the newest files are kept within a count and a size.
  std::sort(gardes.begin(), gardes.end(), [](const auto& a, const auto& b) { return a.Date > b.Date; });
  uintmax_t total = 0;
  for (size_t i = 0; i < gardes.size(); ++i) {
    total += gardes[i].Taille;
    if (int64_t(i) >= NbFichiersRecupConservesMax || total > uintmax_t(TailleFichiersRecupConservesMax)) {
      fs::remove(gardes[i].Chemin, ec);
      ec.clear();
    }
  }
}

// ---- persistence thread ----

void TMonoFichierTransactionnel::ExecuterPersistance(TThreadPersistanceMft* AThread) {
  {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    if (!FInfoPartage->DebuterPersistance()) Erreur(RS_AutreServeur);
    FInfoPartage->SetLectureInterdite(true);
    FInfoPartage->SetServeurEnErreur(false);
    FEvtAutoriserEcriture->Reinitialiser();
    FEvtAutoriserLecture->Reinitialiser();
    FEvtLectureDemandee->Reinitialiser();
  }
  TFinDePortee garde([this] {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    FInfoPartage->TerminerPersistance();
    if (FInfoPartage->GetLectureInterdite()) {
      FInfoPartage->SetLectureInterdite(false);
      FEvtAutoriserLecture->Signaler();
    }
  });

  AttendreFinLectures();
  OuvrirFichierInitial();
  {
    std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
    FFermetureFileMappingEnAttente = false;
  }
  AutoriserLecture();
  AThread->SignalerFinInitialisation();

  constexpr int64_t DelaiAttente = 30000;
  // Dead readers are looked for this often: a reader process killed inside
  // its bracket would otherwise hold commits back until the next time-out.
  constexpr int64_t DelaiLecteursMorts = 1000;
  const int64_t delai = int64_t(FDelaiDechargement) * 60000;
  int64_t maintenant = TickCountMs();
  int64_t prochainePurge = maintenant + 600000;
  int64_t echeance = delai ? maintenant + delai : INT64_MAX;
  int64_t debutAttente = maintenant;
  bool arret = false, fait = false;
  auto fichierOuvert = [&] {
    std::lock_guard<std::mutex> verrou(FSectionCritique2);
    return FFichier != nullptr;
  };
  TEvenementMft* const evenements[3] = {FEvtAutoriserEcriture.get(), FEvtLectureDemandee.get(),
                                        FEvtNouvelleCommande.get()};
  do {
    const int64_t attente =
        std::min(DelaiLecteursMorts, std::max<int64_t>(0, DelaiAttente - (TickCountMs() - debutAttente)));
    const int32_t evt = TEvenementMft::Attendre(evenements, 3, attente, u"WaitForMultipleObjects");
    maintenant = TickCountMs();
    if (evt == -1 && maintenant - debutAttente < DelaiAttente) {
      {
        std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
        NettoyerInterdictions();
      }
      // A second without commits: the copies of deltas kept beside.
      EcrireRecupsConserves();
      continue;
    }
    debutAttente = maintenant;
    // The writer applies a delta itself only while this thread waits.  A
    // write allowed that finds the writer at it is left to the writer, which
    // signals again when it could not apply the delta: this thread does not
    // wait for the lock only to find nothing to do.
    std::unique_lock<std::mutex> application(FVerrouApplication, std::defer_lock);
    if (evt != 0)
      application.lock();
    else if (!application.try_lock())
      continue;
    fait = ExecuterCommandes(arret);
    if (fait && arret) break;
    if (evt == 0) {
      // Readers of other processes wake the thread also with nothing to apply.
      if (!FCommitsAPart && FDeltaEnAttente && InterdireLecture(true, true)) {
        PersisterDelta();
        AutoriserLecture();
        if (delai) echeance = maintenant + delai;
        fait = ExecuterCommandes(arret) || fait;
      }
    } else if (evt == 1) {
      if (!fichierOuvert() && InterdireLecture(true)) {
        RouvrirFichier();
        if (fichierOuvert()) {
          AutoriserLecture();
          if (delai) echeance = maintenant + delai;
        }
      }
    } else if (evt == -1) {
      bool enErreur;
      {
        std::lock_guard<TVerrouPartageMft> verrou(*FAccesInfoPartage);
        NettoyerInterdictions();
        enErreur = FInfoPartage->GetServeurEnErreur();
      }
      if (!enErreur) {
        if (maintenant >= prochainePurge) {
          prochainePurge = maintenant + 43200000;
          PurgerFichiersRecup(2160);
        }
        if (!fichierOuvert() || maintenant < echeance) {
          PurgerCaches(600000);
        } else if (InterdireLecture(true, true)) {
          try {
            // The journal starts over only from a flushed data file.
            std::lock_guard<std::mutex> verrou(FSectionCritique2);
            ViderFichierDonnees();
          } catch (const std::exception&) {
          }
          FermerFichier();
          PurgerCaches(0);
        } else {
          PurgerCaches(600000);
        }
      } else if (InterdireLecture(false)) {
        RouvrirFichier();
        if (fichierOuvert()) {
          AutoriserLecture();
          if (delai) echeance = maintenant + delai;
        }
      }
      fait = ExecuterCommandes(arret) || fait;
    }
  } while (!(arret && fait));
}

} // namespace Quorlin
