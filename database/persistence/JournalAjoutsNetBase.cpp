#include "database/persistence/JournalAjoutsNetBase.h"

#include "database/store/AccesDisqueMft.h"
#include "database/store/Crc32.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace Quorlin {

namespace {

constexpr uint32_t MagiqueAjouts = 0x4A414C51;  // "QLAJ"
constexpr uint32_t VersionAjouts = 1;
constexpr int64_t TailleEnteteAjouts = 32;
constexpr int64_t MorceauAjouts = 1024 * 1024;

uint32_t CrcAjouts(uint32_t ADepart, const uint8_t* AOctets, int64_t ATaille) {
  return ATaille > 0 ? CalculerCrc32(ADepart, AOctets, static_cast<size_t>(ATaille)) : ADepart;
}

// The check value of the first ATaille bytes of a file.
uint32_t CrcDebutFichierAjouts(TFichierDisqueMft& AFichier, int64_t ATaille) {
  std::vector<uint8_t> tampon(static_cast<size_t>(std::min(ATaille, MorceauAjouts)));
  uint32_t c = 0;
  for (int64_t p = 0; p < ATaille;) {
    const int64_t n = std::min<int64_t>(ATaille - p, static_cast<int64_t>(tampon.size()));
    AFichier.LireA(p, tampon.data(), n);
    c = CrcAjouts(c, tampon.data(), n);
    p += n;
  }
  return c;
}

template <class T> void PoserAjouts(uint8_t* ADestination, T AValeur) { std::memcpy(ADestination, &AValeur, sizeof(T)); }
template <class T> T PrendreAjouts(const uint8_t* ASource) {
  T v;
  std::memcpy(&v, ASource, sizeof(T));
  return v;
}

// Check value of an entry: its generation, its place and its bytes.
uint32_t CrcEntreeAjouts(const uint8_t* AEntete, const uint8_t* AOctets, int64_t ATaille) {
  return CrcAjouts(CrcAjouts(0, AEntete + 8, 16), AOctets, ATaille);
}

} // namespace

TJournalAjoutsNetBase::TJournalAjoutsNetBase(std::shared_ptr<TAccesDisqueMft> AAcces, const String& ANomFichierBase)
    : FAcces(std::move(AAcces)), FNom(NomPour(ANomFichierBase)) {
  // A copy whose header is unreadable may still hold entries of earlier
  // rounds: a new round must not share their generation.
  std::random_device alea;
  FGeneration = (static_cast<uint64_t>(alea()) << 32) ^ alea();
  FPeutEtreValide = FAcces->Existe(FNom);
}

TJournalAjoutsNetBase::~TJournalAjoutsNetBase() = default;

TFichierDisqueMft& TJournalAjoutsNetBase::Fichier() {
  if (!FFichier) {
    const bool existait = FAcces->Existe(FNom);
    FFichier = FAcces->Ouvrir(FNom, TypeOuvertureDisqueMft::odEcriture);
    // Each commit writes a small entry into it: a large piece of cache under
    // that write (left by a read ahead or a large write) costs at each one.
    FFichier->LireSansAnticiper();
    if (!existait) {
      // Its room written once, so that a commit only overwrites blocks the
      // file already has and its flush commits no change of size; then the
      // name made durable.
      FFichier->ReserverA(0, Capacite);
      FFichier->Vider();
      const size_t barre = FNom.find_last_of(u'/');
      FAcces->ViderDossier(barre == String::npos ? String() : FNom.substr(0, barre));
    }
  }
  return *FFichier;
}

bool TJournalAjoutsNetBase::Retablir(TFichierDisqueMft& ABase) {
  FPosition = -1;
  FFinSuivie = -1;
  FAVider = false;
  if (!FAcces->Existe(FNom)) {
    FPeutEtreValide = false;
    return false;
  }
  TFichierDisqueMft& f = Fichier();
  const int64_t taille = f.Taille();
  if (taille < TailleEnteteAjouts) {
    FPeutEtreValide = false;
    return false;
  }
  uint8_t entete[TailleEnteteAjouts];
  f.LireA(0, entete, TailleEnteteAjouts);
  // Without a sound header no entry can be used again.
  FPeutEtreValide = false;
  if (PrendreAjouts<uint32_t>(entete) != MagiqueAjouts || PrendreAjouts<uint32_t>(entete + 4) != VersionAjouts ||
      PrendreAjouts<uint32_t>(entete + 28) != CrcAjouts(0, entete, 28))
    return false;
  FGeneration = PrendreAjouts<uint64_t>(entete + 8);
  const int64_t finBase = PrendreAjouts<int64_t>(entete + 16);
  if (finBase < 0) return false;
  FPeutEtreValide = true;
  const int64_t tailleBase = ABase.Taille();
  // Another file than the one the copy follows: not ours to change.
  if (tailleBase < finBase || CrcDebutFichierAjouts(ABase, finBase) != PrendreAjouts<uint32_t>(entete + 24))
    return false;

  bool change = false;
  int64_t fin = finBase;
  std::vector<uint8_t> octets, present;
  for (int64_t p = DebutEntrees; p + TailleEnteteEntree <= taille;) {
    uint8_t e[TailleEnteteEntree];
    f.LireA(p, e, TailleEnteteEntree);
    const auto longueur = static_cast<int64_t>(PrendreAjouts<uint32_t>(e));
    const int64_t position = PrendreAjouts<int64_t>(e + 16);
    if (longueur == 0 || longueur > taille - p - TailleEnteteEntree || PrendreAjouts<uint64_t>(e + 8) != FGeneration ||
        position < finBase || position > fin)
      break;
    octets.resize(static_cast<size_t>(longueur));
    f.LireA(p + TailleEnteteEntree, octets.data(), longueur);
    if (CrcEntreeAjouts(e, octets.data(), longueur) != PrendreAjouts<uint32_t>(e + 4)) break;
    // Written again only where the base file lost it.
    const int64_t dejaLa = std::clamp<int64_t>(tailleBase - position, 0, longueur);
    present.resize(static_cast<size_t>(dejaLa));
    if (dejaLa > 0) ABase.LireA(position, present.data(), dejaLa);
    if (dejaLa < longueur || std::memcmp(present.data(), octets.data(), static_cast<size_t>(dejaLa)) != 0) {
      ABase.EcrireA(position, octets.data(), longueur);
      change = true;
    }
    fin = position + longueur;
    p += TailleEnteteEntree + longueur;
  }
  // Past the last whole batch: a commit that never returned.
  if (ABase.Taille() != fin) {
    ABase.Redimensionner(fin);
    change = true;
  }
  if (change) ABase.Vider();
  return change;
}

void TJournalAjoutsNetBase::EcrireEntete(int64_t AFinBase, uint32_t AEmpreinteBase) {
  uint8_t entete[TailleEnteteAjouts] = {};
  PoserAjouts(entete, MagiqueAjouts);
  PoserAjouts(entete + 4, VersionAjouts);
  PoserAjouts(entete + 8, FGeneration);
  PoserAjouts(entete + 16, AFinBase);
  PoserAjouts(entete + 24, AEmpreinteBase);
  PoserAjouts(entete + 28, CrcAjouts(0, entete, 28));
  Fichier().EcrireA(0, entete, TailleEnteteAjouts);
}

void TJournalAjoutsNetBase::Commencer(TFichierDisqueMft& ABase, int64_t AFinBase) {
  // What the copy no longer holds must be on the disk in the base itself.
  ABase.Vider();
  const uint32_t empreinte = FFinSuivie == AFinBase ? FEmpreinteSuivie : CrcDebutFichierAjouts(ABase, AFinBase);
  FFinSuivie = AFinBase;
  FEmpreinteSuivie = empreinte;
  ++FGeneration;
  EcrireEntete(AFinBase, empreinte);
  Fichier().Vider();
  FPeutEtreValide = true;
  FAVider = false;
  FPosition = DebutEntrees;
}

void TJournalAjoutsNetBase::Ajouter(TFichierDisqueMft& ABase, int64_t APosition, const uint8_t* AOctets,
                                    int64_t ATaille) {
  if (ATaille <= 0) return;
  if (FPosition < 0 || (FPosition > DebutEntrees && FPosition + TailleEnteteEntree + ATaille > Capacite)) {
    FPosition = -1;
    Commencer(ABase, APosition);
  }
  std::vector<uint8_t> entree(static_cast<size_t>(TailleEnteteEntree + ATaille));
  PoserAjouts(entree.data(), static_cast<uint32_t>(ATaille));
  PoserAjouts(entree.data() + 8, FGeneration);
  PoserAjouts(entree.data() + 16, APosition);
  std::memcpy(entree.data() + TailleEnteteEntree, AOctets, static_cast<size_t>(ATaille));
  PoserAjouts(entree.data() + 4, CrcEntreeAjouts(entree.data(), AOctets, ATaille));
  const int64_t position = FPosition;
  // A failed copy leaves the round where it was; the next entry takes its
  // place.
  FAVider = true;
  // A batch that does not follow the last one (written again after a
  // failure) leaves the base's content unknown here.
  if (FFinSuivie == APosition) {
    FEmpreinteSuivie = CrcAjouts(FEmpreinteSuivie, AOctets, ATaille);
    FFinSuivie += ATaille;
  } else {
    FFinSuivie = -1;
  }
  Fichier().EcrireA(position, entree.data(), static_cast<int64_t>(entree.size()));
  FPosition = position + static_cast<int64_t>(entree.size());
}

void TJournalAjoutsNetBase::Vider() {
  if (!FAVider) return;
  Fichier().Vider();
  FAVider = false;
}

void TJournalAjoutsNetBase::Annuler(TFichierDisqueMft& ABase) {
  // The base may be replaced whole next.
  FFinSuivie = -1;
  if (!FPeutEtreValide) return;
  FPosition = -1;
  FAVider = false;
  ABase.Vider();
  if (FFichier || FAcces->Existe(FNom)) {
    EcrireEntete(-1, 0);
    Fichier().Vider();
  }
  FPeutEtreValide = false;
}

} // namespace Quorlin
