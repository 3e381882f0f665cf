/*
 * Maps kinds of program to kinds of address, keeps the pairs of kinds that exclude each other as
 * bits of one integer, and turns address ranges into blocks. Testing a pair and setting it go
 * through the same mask lookup, so a bit written by one is found by the other. That integer is all
 * the pair type carries: renumbering a bit changes the meaning of values already held elsewhere.
 */
#include "sessions/blacklistage/ParametresSecuriteClientServeur.h"

#include "platform/rtl/Exception.h"

namespace Quorlin {

namespace DetailParametresSecurite {

using P = TypeParametreSecuriteClientServeur;

// Row and column of a kind in the table of masks; -1 for the kinds that take
// part in no pair.
int IndiceGenre(P AGenre) {
  // Not the enumeration's own order, where the client comes before the data-exchange client: a
  // cast cannot replace this switch. The indices must stay in step with the rows and columns of
  // MasquesInterdiction.
  switch (AGenre) {
    case P::ParametreSecurite_AdresseServeur: return 0;
    case P::ParametreSecurite_AdresseServeurHttp: return 1;
    case P::ParametreSecurite_AdresseRelais: return 2;
    case P::ParametreSecurite_AdresseServiceWeb: return 3;
    case P::ParametreSecurite_AdresseClientEchangeData: return 4;
    case P::ParametreSecurite_AdresseClient: return 5;
    default: return -1;
  }
}

// Row: privileged kind; column: forbidden kind.
constexpr uint32_t MasquesInterdiction[6][6] = {
    {0, 0x1, 0x2, 0x4, 0x80, 0x8},  // data server
    {0, 0, 0, 0, 0, 0x10},          // HTTP server
    {0, 0, 0, 0, 0, 0x20},          // relay
    {0, 0, 0, 0, 0, 0x40},          // web service
    {0, 0, 0, 0, 0, 0x100},         // data-exchange client
    {0, 0, 0, 0, 0, 0},             // client
};

} // namespace DetailParametresSecurite

// The order of the arguments matters: (data server, client) reads row 0, column 5 and gives 0x8,
// while (client, data server) reads row 5, column 0 and gives 0.
uint32_t TypeParametreInterdictionApplication::Masque(TypeParametreSecuriteClientServeur APrivilege,
                                                     TypeParametreSecuriteClientServeur AInterdiction) {
  int ligne = DetailParametresSecurite::IndiceGenre(APrivilege);
  int colonne = DetailParametresSecurite::IndiceGenre(AInterdiction);
  if (ligne < 0 || colonne < 0) return 0;
  return DetailParametresSecurite::MasquesInterdiction[ligne][colonne];
}

// Takes the forbidden kind first, the reverse of Masque, hence the swap in the call.
bool TypeParametreInterdictionApplication::EstInterdit(TypeParametreSecuriteClientServeur AInterdiction,
                                                       TypeParametreSecuriteClientServeur APrivilege) const {
  return (FValeur & Masque(APrivilege, AInterdiction)) != 0;
}

void TypeParametreInterdictionApplication::Affecter(TypeParametreSecuriteClientServeur AInterdiction,
                                                    TypeParametreSecuriteClientServeur APrivilege, bool AValeur) {
  uint32_t masque = Masque(APrivilege, AInterdiction);
  if (AValeur) FValeur |= masque;
  else FValeur &= ~masque;
}

TypeParametreSecuriteClientServeur GenreParametreSecuriteDeGenreApplication(TypeGenreApplicationQuorlin AGenre) {
  using G = TypeGenreApplicationQuorlin;
  using P = TypeParametreSecuriteClientServeur;
  switch (AGenre) {
    case G::GAQ_Client: return P::ParametreSecurite_AdresseClient;
    case G::GAQ_ServeurDonnees: return P::ParametreSecurite_AdresseServeur;
    case G::GAQ_Relais: return P::ParametreSecurite_AdresseRelais;
    case G::GAQ_ServeurHttp: return P::ParametreSecurite_AdresseServeurHttp;
    case G::GAQ_ServiceWeb: return P::ParametreSecurite_AdresseServiceWeb;
    case G::GAQ_ClientEchangeData: return P::ParametreSecurite_AdresseClientEchangeData;
    default: throw Exception(Res(RS_GenreParametreSecuriteInconnu));
  }
}

TypeParametresSecuriteClientServeur ParametresSecuriteDeGenresApplications(const TypeGenresApplicationsQuorlin& AGenres) {
  TypeParametresSecuriteClientServeur r;
  // Relies on GAQ_ClientEchangeData being the last kind: one declared after it would be skipped
  // here without an error, while one within the bounds but unknown to the switch above raises as
  // soon as the set contains it.
  for (unsigned i = 0; i <= static_cast<unsigned>(TypeGenreApplicationQuorlin::GAQ_ClientEchangeData); ++i) {
    auto genre = static_cast<TypeGenreApplicationQuorlin>(i);
    if (AGenres.Contient(genre)) r.Inclure(GenreParametreSecuriteDeGenreApplication(genre));
  }
  return r;
}

TypeBlocsIpBlacklistage BlocsIpBlacklistageDePlages(const TypePlagesIpBlacklistage& APlages) {
  TypeBlocsIpBlacklistage r;
  // Both arrays are indexed by the address kind, so list i of the result comes from the ranges of
  // that same kind.
  for (size_t i = 0; i < r.size(); ++i) r[i] = PlagesVersBlocs(APlages[i]);
  return r;
}

} // namespace Quorlin
