// What the services of the user base share: the number parameters of their
// remote description, listed as a table, each travelling as the Ident of an
// article of its table.
#pragma once

#include "platform/crypto/Crypto.h"
#include "userbase/ServiceBaseUtilisateurs.h"

#include <initializer_list>

namespace Quorlin {

// A parameter (or a path into one) that holds article numbers of a table.
struct TypeParametreNumeroBU {
  const char16_t* Methode;
  const char16_t* Chemin;
  TXiClientServeur_* Table;
};

inline void DefinirNumerosServiceBU(TInfoServiceInvocableAuto* AInfo,
                                    std::initializer_list<TypeParametreNumeroBU> ANumeros) {
  for (const TypeParametreNumeroBU& n : ANumeros)
    TServiceBaseUtilisateurs::DefinirSerialisateurNumero(AInfo, n.Methode, n.Chemin, n.Table);
}

// A clear login, password or PIN looked at by a service: wiped when it goes
// out of scope, never kept.
struct TTexteClairServiceBU {
  String Texte;
  explicit TTexteClairServiceBU(String ATexte) : Texte(std::move(ATexte)) {}
  ~TTexteClairServiceBU() { EffacerSecret(Texte.data(), Texte.size() * sizeof(char16_t)); }
  TTexteClairServiceBU(const TTexteClairServiceBU&) = delete;
  TTexteClairServiceBU& operator=(const TTexteClairServiceBU&) = delete;
};

} // namespace Quorlin
