/*
 * Checks passwords against a policy and generates new ones, both by turning the policy's options
 * into character classes and leaving the work on characters to TCustomCodage. The two paths build
 * their classes separately: checking goes through ClassesAVerifier, generation has its own
 * mapping, so a new option must be handled in both. No state is kept between calls.
 */
#include "sessions/userbase/UtilitaireMotDePasse.h"

#include "platform/crypto/Crypto.h"

#include <algorithm>

namespace Quorlin {

namespace DetailUtilitaireMotDePasse {

using O = TypeOptionGenerationMotDePasse;
using C = TypePwdChar;

// OGMDP_AvecControleIdentifiantDifferent adds no class: VerifContrainte receives the identity rule
// as two booleans instead. With the mixed-case option, tcLet stays beside tcMin and tcMaj if the
// letter option is set too.
TypesPwdChar ClassesAVerifier(TypeOptionsGenerationMotDePasse AOptions) {
  TypesPwdChar r;
  if (AOptions.Contient(O::OGMDP_AvecAuMoinsUneLettre)) r.Inclure(C::tcLet);
  if (AOptions.Contient(O::OGMDP_AvecAuMoinsUnChiffre)) r.Inclure(C::tcNum);
  if (AOptions.Contient(O::OGMDP_AvecAuMoinsUnCaractereSpecial)) r.Inclure(C::tcSpe);
  if (AOptions.Contient(O::OGMDP_AvecMelangeMinusculeMajuscule)) {
    r.Inclure(C::tcMin);
    r.Inclure(C::tcMaj);
  }
  return r;
}

} // namespace DetailUtilitaireMotDePasse

bool TUtilitaireMotDePasse::VerifContrainte(int32_t ATailleMinMotDePasse,
                                            TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                                            const String& AMotDePasse, std::span<const String> AChainesInterdites,
                                            bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                            TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
                                            bool& AErrRepetitions, bool& AErrChaines) {
  // Works on a copy because the caller's span is read-only. Sorting must come first, since
  // std::unique drops only adjacent duplicates: b, a, b becomes a, b, b, then a, b.
  std::vector<String> interdites(AChainesInterdites.begin(), AChainesInterdites.end());
  std::sort(interdites.begin(), interdites.end());
  interdites.erase(std::unique(interdites.begin(), interdites.end()), interdites.end());
  const bool ok = TCustomCodage::VerifierString(
      AMotDePasse, ATailleMinMotDePasse, false,
      DetailUtilitaireMotDePasse::ClassesAVerifier(AOptionsGenerationMotDePasse), interdites, OccurencesSansBorne,
      AErrTypesManquants, AErrTropCourt, AErrRepetitions, AErrChaines);
  // A refusal for identity alone leaves the four outputs as VerifierString set them, so they do
  // not report it.
  return ok && !(AInterdireMDPIdentique && AMotDePasseIdentique);
}

bool TUtilitaireMotDePasse::VerifContrainte(int32_t ATailleMinMotDePasse,
                                            TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                                            const String& AMotDePasse, std::span<const String> AChainesInterdites,
                                            bool AInterdireMDPIdentique, bool AMotDePasseIdentique) {
  // Same verdict for callers that need no reason; the details are dropped.
  TypesPwdChar manquants;
  bool tropCourt, repetitions, chaines;
  return VerifContrainte(ATailleMinMotDePasse, AOptionsGenerationMotDePasse, AMotDePasse, AChainesInterdites,
                         AInterdireMDPIdentique, AMotDePasseIdentique, manquants, tropCourt, repetitions, chaines);
}

TypeMotDePasseOffusque TUtilitaireMotDePasse::GenererMotDePasseAleatoire(
    const TypeParametresSaisieMotsDePasse& AParametresMotsDePasse) {
  const TypeOptionsGenerationMotDePasse options = AParametresMotsDePasse.CaracteresObligatoires;
  TypesPwdChar obligatoires;
  if (options.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre))
    obligatoires.Inclure(TypePwdChar::tcLet);
  if (options.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre))
    obligatoires.Inclure(TypePwdChar::tcNum);
  if (options.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial))
    obligatoires.Inclure(TypePwdChar::tcSpe);
  if (options.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecMelangeMinusculeMajuscule)) {
    // Must follow the letter test above: the two precise classes replace tcLet here, whichever
    // options came with the mix.
    obligatoires.Exclure(TypePwdChar::tcLet);
    obligatoires.Inclure(TypePwdChar::tcMin);
    obligatoires.Inclure(TypePwdChar::tcMaj);
  }
  // Lower-case letters inside a required letter class would allow repeats.
  TypesPwdChar possibles{TypePwdChar::tcNum, TypePwdChar::tcMin};
  // Letter and digit without the mix leave only tcNum possible; with the mix, tcLet is already
  // gone and tcMin stays.
  if (obligatoires.Contient(TypePwdChar::tcLet)) possibles.Exclure(TypePwdChar::tcMin);
  String clair = TCustomCodage::GetRandomString(AParametresMotsDePasse.TailleMin, true, possibles, obligatoires);
  TypeMotDePasseOffusque r = TypeMotDePasseOffusque::Create(clair);
  // Wipes the clear text once Create has read it. The size is in bytes: 12 characters of char16_t
  // make 24.
  EffacerSecret(clair.data(), clair.size() * sizeof(char16_t));
  return r;
}

// Each choice must stay within the bounds TailleMinMotDePasseConforme accepts.
std::vector<int32_t> TUtilitaireMotDePasse::TaillesPossiblesMinMotDePasse() { return {12, 14, 16, 18, 20, 22, 24, 26}; }

} // namespace Quorlin
