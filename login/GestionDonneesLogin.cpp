/*
 * Packs a login state into a flat byte sequence, seals it into a block the client carries, and
 * turns a returned block back into the state. SetDonneesClientLogin writes the fields through
 * TEcrivainBloc and hands the bytes to Sceller; GetDonneesClientLogin goes the other way, through
 * Ouvrir and then TLecteurBloc. The mutex guards only the table of opened nonces and its purge
 * time, since the key and the kind stay fixed after construction. Field order is the whole format,
 * so writer and reader must change together.
 */
#include "login/GestionDonneesLogin.h"

#include "platform/crypto/Crypto.h"

#include <cstring>
#include <stdexcept>

namespace Quorlin {

namespace DetailDonneesLogin {

// Length of the random tail SetDonneesClientLogin appends. It doubles as a layout check:
// GetDonneesClientLogin accepts a block only if exactly this many bytes remain after the last
// field.
constexpr size_t TailleAleaFinal = 16;
// Minimum gap between two sweeps of the nonce table, so that a busy holder does not walk the whole
// table at each opening.
constexpr int64_t IntervallePurgeMs = 5000;

// The clear sequence of a block, little-endian.
class TEcrivainBloc {
public:
  void Int64(int64_t AValeur) { Octets(&AValeur, sizeof AValeur); }
  void Card(uint32_t AValeur) { Octets(&AValeur, sizeof AValeur); }
  void Octet(uint8_t AValeur) { FOctets.push_back(AValeur); }
  void Guid(const TGUID& AValeur) { Octets(&AValeur, sizeof AValeur); }
  // The prefix counts UTF-8 bytes, not characters: a text of one "é" gives 4 bytes holding 2, then
  // 2 bytes.
  void Texte(const String& AValeur) {
    const std::string utf8 = ChaineVersUtf8(AValeur);
    Card(static_cast<uint32_t>(utf8.size()));
    Octets(utf8.data(), utf8.size());
  }
  void Octets(const void* A, size_t N) {
    const auto* p = static_cast<const uint8_t*>(A);
    FOctets.insert(FOctets.end(), p, p + N);
  }
  TBytes& Resultat() { return FOctets; }

private:
  TBytes FOctets;
};

// Reads what TEcrivainBloc wrote; a short block throws.
class TLecteurBloc {
public:
  // Keeps a reference, not a copy: the bytes must outlive the reader and stay unchanged while it
  // reads.
  explicit TLecteurBloc(const TBytes& AOctets) : FOctets(AOctets) {}
  int64_t Int64() { return Lire<int64_t>(); }
  uint32_t Card() { return Lire<uint32_t>(); }
  uint8_t Octet() { return Lire<uint8_t>(); }
  TGUID Guid() { return Lire<TGUID>(); }
  String Texte() {
    const uint32_t n = Card();
    // The count comes from the block, so it is checked against what remains before the text is
    // touched: with 10 bytes left, a count of 11 throws.
    Exiger(n);
    String r = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(FOctets.data() + FPosition), n));
    FPosition += n;
    return r;
  }
  // With ANombreValeurs at 3, 0 to 2 pass and 3 throws. This relies on the enumeration being
  // numbered from 0 without gaps.
  template <class E> E Enumere(uint8_t ANombreValeurs) {
    const uint8_t v = Octet();
    if (v >= ANombreValeurs) throw std::out_of_range("enumeration");
    return static_cast<E>(v);
  }
  size_t Reste() const { return FOctets.size() - FPosition; }

private:
  void Exiger(size_t N) {
    // FPosition never passes the size, as each advance follows a check, so this subtraction cannot
    // wrap.
    if (FOctets.size() - FPosition < N) throw std::out_of_range("bloc");
  }
  template <class T> T Lire() {
    Exiger(sizeof(T));
    T r;
    // A field may start at any offset, for instance after a text of odd length, where reading
    // through a cast pointer would be misaligned.
    std::memcpy(&r, FOctets.data() + FPosition, sizeof(T));
    FPosition += sizeof(T);
    return r;
  }
  const TBytes& FOctets;
  size_t FPosition = 0;
};

// The count must fit in a byte, like the enumerations themselves in the block: 256 would wrap to 0
// and make Enumere refuse each value.
template <class E> uint8_t NombreValeurs() { return static_cast<uint8_t>(QlNombreValeurs(E{})); }

} // namespace DetailDonneesLogin

using namespace DetailDonneesLogin;

TypeDonneesClientLogin TypeDonneesClientLogin::Create(const String& ANomCanal, const TGUID& AIdPasserelle,
                                                      const TGUID& AIdSource, TypeGenreApplicationQuorlin AGenreClient,
                                                      TypeProduitQuorlin AGenreProduit, const String& AGUIDService,
                                                      TypeModeDeLogin AModeDeLogin, TypeMethodeDeLogin AMethodeDeLogin,
                                                      TypeGenreBaseDemandee AGenreBaseDemandee,
                                                      const String& AIdentifiantBase, uint32_t AIdentServeurDonnees) {
  TypeDonneesClientLogin d;
  d.NomCanal = ANomCanal;
  d.IdPasserelle = AIdPasserelle;
  d.IdSource = AIdSource;
  d.GenreClient = AGenreClient;
  d.GenreProduit = AGenreProduit;
  d.GenreClientMetier =
      AGenreProduit == TypeProduitQuorlin::PQL_BELVANE || AGenreProduit == TypeProduitQuorlin::PQL_BELVANEPRIM
          ? TypeGenreClientMetier::GCM_DODOZEZAVOD
          : TypeGenreClientMetier::GCM_ORVIK;
  d.GUIDService = AGUIDService;
  d.ModeDeLogin = AModeDeLogin;
  d.MethodeDeLogin = AMethodeDeLogin;
  d.GenreBaseDemandee = AGenreBaseDemandee;
  d.IdentifiantBase = AIdentifiantBase;
  d.IdentServeurDonnees = AIdentServeurDonnees;
  return d;
}

// A null AHorloge falls back to TickCountMs, so FHorloge is called without a check. FCle has its
// full size before the random fill writes into it.
TGestionDonneesLogin::TGestionDonneesLogin(const String& AGenreBloc, TypeHorlogeTicks AHorloge)
    : FGenreBloc(ChaineVersUtf8(AGenreBloc)), FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FCle(TailleCleAesGcm) {
  RemplirAleatoireCrypto(FCle.data(), FCle.size());
}

TGestionDonneesLogin::~TGestionDonneesLogin() { EffacerSecret(FCle.data(), FCle.size()); }

// The expiry goes inside the encrypted part, so the client can neither read nor extend it. With
// the clock at 1000 and the default duration the block carries 31000: Ouvrir accepts it at 30999
// and refuses it at 31000.
TBytes TGestionDonneesLogin::Sceller(const TBytes& AClair, int64_t ADureeMs) {
  TEcrivainBloc clair;
  clair.Int64(FHorloge() + ADureeMs);
  clair.Octets(AClair.data(), AClair.size());
  // GCM loses its protection if a nonce repeats under one key, hence a fresh one per block. It
  // travels in clear at the front and is also the block's identity in FConsommes.
  TBytes bloc(TailleNonceAesGcm);
  RemplirAleatoireCrypto(bloc.data(), bloc.size());
  const TBytes chiffre = ChiffrerAesGcm(FCle.data(), bloc.data(), clair.Resultat().data(), clair.Resultat().size(),
                                        FGenreBloc.data(), FGenreBloc.size());
  EffacerSecret(clair.Resultat().data(), clair.Resultat().size());
  bloc.insert(bloc.end(), chiffre.begin(), chiffre.end());
  return bloc;
}

bool TGestionDonneesLogin::Ouvrir(const TBytes& ABloc, TBytes& AClair) {
  AClair.clear();
  // Guarantees room for the nonce, the tag and the expiry, so the size subtraction below cannot
  // wrap and the expiry can be copied out of the clear bytes.
  if (ABloc.size() < TailleNonceAesGcm + TailleTagAesGcm + sizeof(int64_t)) return false;
  TBytes clair;
  if (!DechiffrerAesGcm(FCle.data(), ABloc.data(), ABloc.data() + TailleNonceAesGcm, ABloc.size() - TailleNonceAesGcm,
                        FGenreBloc.data(), FGenreBloc.size(), clair))
    return false;
  int64_t expiration;
  std::memcpy(&expiration, clair.data(), sizeof expiration);
  const int64_t maintenant = FHorloge();
  if (maintenant >= expiration) return false;
  {
    // A block serves once: a copy taken on the way cannot be played again.
    std::lock_guard<std::mutex> verrou(FVerrou);
    PurgerConsommes(maintenant);
    std::string nonce(reinterpret_cast<const char*>(ABloc.data()), TailleNonceAesGcm);
    // emplace tests and records in one step under the lock, so of two threads opening the same
    // block just one succeeds. It comes after decryption, so altered blocks add nothing to the
    // table.
    if (!FConsommes.emplace(std::move(nonce), expiration).second) return false;
  }
  AClair.assign(clair.begin() + sizeof expiration, clair.end());
  EffacerSecret(clair.data(), clair.size());
  return true;
}

// The caller must hold FVerrou. An expired nonce can go, because Ouvrir refuses its block on the
// expiry alone. After a sweep at 12000, the next comes with the first opening from 17000 on.
void TGestionDonneesLogin::PurgerConsommes(int64_t AMaintenant) {
  if (AMaintenant < FProchainePurge) return;
  FProchainePurge = AMaintenant + IntervallePurgeMs;
  for (auto it = FConsommes.begin(); it != FConsommes.end();)
    it = it->second <= AMaintenant ? FConsommes.erase(it) : std::next(it);
}

// May include nonces already expired, since they stay until a later opening sweeps them.
size_t TGestionDonneesLogin::NombreBlocsConsommes() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FConsommes.size();
}

TBytes TGestionDonneesLogin::SetDonneesClientLogin(const TypeDonneesClientLogin& ADonnees) {
  TEcrivainBloc e;
  e.Texte(ADonnees.NomCanal);
  e.Guid(ADonnees.IdPasserelle);
  e.Guid(ADonnees.IdSource);
  e.Octet(static_cast<uint8_t>(ADonnees.GenreClient));
  e.Octet(static_cast<uint8_t>(ADonnees.GenreProduit));
  e.Octet(static_cast<uint8_t>(ADonnees.GenreClientMetier));
  e.Texte(ADonnees.GUIDService);
  e.Octet(static_cast<uint8_t>(ADonnees.ModeDeLogin));
  e.Octet(static_cast<uint8_t>(ADonnees.MethodeDeLogin));
  e.Octet(static_cast<uint8_t>(ADonnees.GenreBaseDemandee));
  e.Texte(ADonnees.IdentifiantBase);
  e.Octet(ADonnees.GenreUtilisateur);
  e.Card(ADonnees.IdentUtilisateur);
  e.Card(ADonnees.IdentUtilisateurAnneePublication);
  e.Card(ADonnees.IdentServeurDonnees);
  e.Card(ADonnees.IdChiffreurDefiAuth);
  uint8_t alea[TailleAleaFinal];
  RemplirAleatoireCrypto(alea, sizeof alea);
  e.Octets(alea, sizeof alea);
  TBytes bloc = Sceller(e.Resultat());
  // Sceller wipes its own copy of the clear bytes; this one belongs to the writer here.
  EffacerSecret(e.Resultat().data(), e.Resultat().size());
  return bloc;
}

// A block whose content does not decode is still used up, since Ouvrir records its nonce before
// the fields are read.
bool TGestionDonneesLogin::GetDonneesClientLogin(const TBytes& ADonneesOpaques, TypeDonneesClientLogin& ADonnees) {
  TBytes clair;
  try {
    if (!Ouvrir(ADonneesOpaques, clair)) return false;
    TLecteurBloc l(clair);
    // Decoded into a local, so ADonnees stays as the caller had it unless the whole block reads
    // correctly.
    TypeDonneesClientLogin d;
    d.NomCanal = l.Texte();
    d.IdPasserelle = l.Guid();
    d.IdSource = l.Guid();
    d.GenreClient = l.Enumere<TypeGenreApplicationQuorlin>(NombreValeurs<TypeGenreApplicationQuorlin>());
    d.GenreProduit = l.Enumere<TypeProduitQuorlin>(NombreValeurs<TypeProduitQuorlin>());
    d.GenreClientMetier = l.Enumere<TypeGenreClientMetier>(NombreValeurs<TypeGenreClientMetier>());
    d.GUIDService = l.Texte();
    d.ModeDeLogin = l.Enumere<TypeModeDeLogin>(NombreValeurs<TypeModeDeLogin>());
    d.MethodeDeLogin = l.Enumere<TypeMethodeDeLogin>(NombreValeurs<TypeMethodeDeLogin>());
    d.GenreBaseDemandee = l.Enumere<TypeGenreBaseDemandee>(NombreValeurs<TypeGenreBaseDemandee>());
    d.IdentifiantBase = l.Texte();
    d.GenreUtilisateur = l.Octet();
    d.IdentUtilisateur = l.Card();
    d.IdentUtilisateurAnneePublication = l.Card();
    d.IdentServeurDonnees = l.Card();
    d.IdChiffreurDefiAuth = l.Card();
    if (l.Reste() != TailleAleaFinal) return false;
    ADonnees = std::move(d);
    EffacerSecret(clair.data(), clair.size());
    return true;
  } catch (...) {
    // A short block or an out-of-range enumeration lands here and becomes a plain false, as the
    // interface promises not to raise.
    EffacerSecret(clair.data(), clair.size());
    return false;
  }
}

} // namespace Quorlin
