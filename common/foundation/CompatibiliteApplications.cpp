/*
 * Checks the datagrams exchanged between applications and decides whether a remote application's
 * version suits the local one. ExtraireContenuDatagramme returns the content of a reply whose
 * kind, signature and checksum are right, or nothing. CompatibiliteApplications tests product,
 * then kind, then commercial version, and compares the exact versions last, so the first obstacle
 * found decides the result and the reason.
 */
#include "common/foundation/CompatibiliteApplications.h"

#include "foundation/MethodesMathematique.h"

#include <cstring>

namespace Quorlin {

namespace {

constexpr char CompatibiliteSignature[] = "Quorlin";

} // namespace

uint32_t ControleDatagramme(const uint8_t* AContenu, size_t ATaille) {
  // The mask is part of the checksum, so both ends must apply the same one.
  return TMethodesMathematique::Crc32(AContenu, ATaille, 0xFFFFFFFFu) ^ KMasqueControleDatagramme;
}

TBytes ExtraireContenuDatagramme(const TBytes& ADatagramme) {
  // Comes first because the fixed offsets below are read without further tests. At least one
  // content byte is required, so an empty result can only mean a refusal.
  if (ADatagramme.size() < KTailleEnteteDatagramme + 1) return {};
  // Byte 0 is the kind and bytes 1 to 7 are the signature, compared without its final zero.
  if (ADatagramme[0] != KGenreDatagrammeReponse || std::memcmp(&ADatagramme[1], CompatibiliteSignature, 7) != 0)
    return {};
  // Bytes 8 to 11 hold the checksum, lowest byte first: 78 56 34 12 gives 0x12345678. The casts
  // come before the shifts so that a high top byte does not reach the sign bit of an int.
  const uint32_t controle = static_cast<uint32_t>(ADatagramme[8]) | static_cast<uint32_t>(ADatagramme[9]) << 8 |
                            static_cast<uint32_t>(ADatagramme[10]) << 16 | static_cast<uint32_t>(ADatagramme[11]) << 24;
  const uint8_t* contenu = ADatagramme.data() + KTailleEnteteDatagramme;
  const size_t taille = ADatagramme.size() - KTailleEnteteDatagramme;
  // The checksum covers the content alone, not the header.
  if (ControleDatagramme(contenu, taille) != controle) return {};
  return TBytes(contenu, contenu + taille);
}

TypeCompatibiliteApplications CompatibiliteApplications(const TypeVersion& AVersionLocale,
                                                        const TypeVersion& AVersionDistante,
                                                        TypeProduitQuorlin AProduitDistant,
                                                        TypeGenreApplicationQuorlin AGenreDistant,
                                                        int32_t ANombreNumeros, int32_t AToleranceAvance,
                                                        int32_t AToleranceRetard,
                                                        const TypeProduitsQuorlin& AProduitsAcceptes,
                                                        const TypeGenresApplicationQuorlin& AGenresAcceptes,
                                                        int32_t& AReason) {
  using C = TypeCompatibiliteApplications;
  const TypeVersion& v = AVersionLocale;
  const TypeVersion& r = AVersionDistante;
  bool meme = TypeVersion::Create(v, ANombreNumeros, true) == TypeVersion::Create(r, ANombreNumeros, true);
  // A tolerance applies to the third number, and just when the first two agree.
  if (!meme && (AToleranceAvance > 0 || AToleranceRetard > 0) && v.GetNumeroOuZero(0) == r.GetNumeroOuZero(0) &&
      v.GetNumeroOuZero(1) == r.GetNumeroOuZero(1)) {
    // Positive when the remote version is ahead. With 5.2.10 here and 5.2.12 there, d is 2 and
    // AToleranceAvance must be at least 2; with 5.2.7 there, d is -3 and AToleranceRetard must be
    // at least 3.
    const int64_t d = static_cast<int64_t>(r.GetNumeroOuZero(2)) - static_cast<int64_t>(v.GetNumeroOuZero(2));
    if (d <= 0)
      meme = AToleranceRetard > 0 && AToleranceRetard >= -d;
    else
      meme = AToleranceAvance > 0 && AToleranceAvance >= d;
  }
  const bool memeMillesime = VersionCommerciale(v) == VersionCommerciale(r);

  // The range test runs first, so a product number of 32 or more is refused without being looked
  // up in the set.
  if (static_cast<uint32_t>(AProduitDistant) >= 32 || !AProduitsAcceptes.Contient(AProduitDistant)) {
    AReason = KRaisonProduitIncompatible;
    return C::CA_ApplicationsIncompatibles;
  }
  using G = TypeGenreApplicationQuorlin;
  // Kinds other than these three are refused even when AGenresAcceptes contains them.
  if ((AGenreDistant != G::GAQ_ServeurDonnees && AGenreDistant != G::GAQ_Relais && AGenreDistant != G::GAQ_Roduruziva) ||
      !AGenresAcceptes.Contient(AGenreDistant)) {
    AReason = KRaisonGenreIncompatible;
    return C::CA_ApplicationsIncompatibles;
  }
  // Tested before meme is used, so a tolerance cannot make up for a different commercial version.
  if (!memeMillesime) {
    AReason = KRaisonVersion;
    return C::CA_InstallationMillesimeObligatoire;
  }
  const int32_t ordre = TypeVersion::Comparer(v, r);
  // AReason is left untouched here and in the other two results without a reason,
  // CA_MiseAJourPossible and CA_VersionsCompatibles, so the caller must set it beforehand if it
  // reads it.
  if (ordre == 0) return C::CA_MiseAJourInutile;
  if (ordre < 0) {
    if (meme) return C::CA_MiseAJourPossible;
    AReason = KRaisonVersion;
    return C::CA_MiseAJourObligatoire;
  }
  if (meme) return C::CA_VersionsCompatibles;
  AReason = KRaisonVersion;
  return C::CA_VersionsIncompatibles;
}

TypeCompatibiliteApplications CompatibiliteApplications(const TypeVersion& AVersionDistante,
                                                        TypeProduitQuorlin AProduitDistant,
                                                        TypeGenreApplicationQuorlin AGenreDistant,
                                                        int32_t ANombreNumeros, int32_t AToleranceAvance,
                                                        int32_t AToleranceRetard,
                                                        const TypeProduitsQuorlin& AProduitsAcceptes,
                                                        const TypeGenresApplicationQuorlin& AGenresAcceptes,
                                                        int32_t& AReason) {
  // Same decision, with the running program's own version as the local one.
  return CompatibiliteApplications(VersionExecutable(), AVersionDistante, AProduitDistant, AGenreDistant,
                                   ANombreNumeros, AToleranceAvance, AToleranceRetard, AProduitsAcceptes,
                                   AGenresAcceptes, AReason);
}

} // namespace Quorlin
