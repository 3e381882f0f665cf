// The check of a login and its secret that the password logins make (the
// rich client's challenge, the hosting console's SOAP logins): a login
// suspended from the client's address, or slowed there, is refused before
// anything else is looked at; otherwise its user is looked up and the secret
// checked, and the outcome is counted against the login and that address.  An unknown login
// counts as a failure like a wrong secret, so that the suspension cannot tell
// one from the other.
#pragma once

#include "sessions/blacklistage/BlacklistageParLogin.h"

#include <functional>

namespace Quorlin {

enum class TypeIssueIdentifiants : uint8_t {
  Accepte,          // the secret proves the user; the login's failures from that address are forgotten
  Suspendu,         // the login is suspended from that address: nothing looked up, nothing counted
  Ralenti,          // the login is slowed there and its next attempt is not due: the same
  LoginInconnu,     // no user has that login: a failure
  SecretIncorrect,  // a failure
  Refuse,           // the secret proves a user who may not log in: a failure, journalled with its reason
};

struct TypeVerificationIdentifiants {
  TypeIssueIdentifiants Issue = TypeIssueIdentifiants::SecretIncorrect;
  // The user found (0: unknown, suspended, or looked up beforehand).
  uint32_t Utilisateur = 0;
  // After a failure: the suspension it starts, in milliseconds; else 0.
  int64_t DureeSuspension = 0;
  // Slowed: the milliseconds before the next attempt is due.
  int64_t Attente = 0;
  // Refused: why.
  String Raison;

  bool Accepte() const { return Issue == TypeIssueIdentifiants::Accepte; }
};

// AChercher: the user who has ALogin, 0 when nobody has it; empty when the
// user was identified beforehand (the secret then stands for him).
// AProuver(user): whether the secret sent proves that user.  AProvenance:
// the client's address, or the local socket.  ABlacklistage nil: nothing is
// refused or counted.  ARefuser(user), once the secret proved him: why he
// may not log in, empty when he may (none given: he may).  What AChercher,
// AProuver or ARefuser raise goes through, nothing counted.
TypeVerificationIdentifiants VerifierIdentifiants(IBlacklistageParLogin* ABlacklistage, const TypeLoginOffusque& ALogin,
                                                  const TypeProvenanceLogin& AProvenance,
                                                  const std::function<uint32_t()>& AChercher,
                                                  const std::function<bool(uint32_t)>& AProuver,
                                                  const std::function<String(uint32_t)>& ARefuser = {});

} // namespace Quorlin
