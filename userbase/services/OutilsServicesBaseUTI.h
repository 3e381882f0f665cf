// What the services of the user base share: the number parameters of their
// remote description, listed as a table, each travelling as the Ident of an
// article of its table.
#pragma once

#include "platform/crypto/Crypto.h"
#include "userbase/ServiceBaseUtilisateurs.h"
#include "userbase/services/ActionsApresValidation.h"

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

// AElement on each number; a number that fails is skipped and the failure
// goes to the exception journal under AContexte (the caller is told
// nothing).
template <class F>
void SupprimerChacunJournalise(TBaseXiUTI* ABase, IJournalException* AJournal, const std::vector<uint32_t>& ANumeros,
                               const char16_t* AContexte, F&& AElement) {
  for (uint32_t numero : ANumeros) {
    try {
      AElement(numero);
    } catch (const Exception& e) {
      if (TRef<IJournalException> journal = JournalExceptionsDe(ABase, AJournal)) {
        try {
          journal->JournaliserException(e, AContexte);
        } catch (...) {
        }
      }
    }
  }
}

} // namespace Quorlin
