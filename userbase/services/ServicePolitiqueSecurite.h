// The security policy of each kind of individual, changed by a super
// administrator only.  A policy is always conforming (length and options),
// and each change is told to the subscribers of security changes so that
// the security journal records it.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ImplServiceUTI_PolitiqueSecurite, RS_PolitiqueNonConforme,
             u"Cette politique de mots de passe n'est pas conforme (de 12 à 32 caractères et 3 options au minimum).")

// The shortest password lifetime a policy may set, in days.
inline constexpr int32_t DureeMinimumMotDePasseJours = 31;

class TServicePolitiqueSecurite : public TImplemente<TServiceBaseUtilisateurs, IServicePolitiqueSecurite> {
  QL_CLASSE(TServicePolitiqueSecurite, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void CreerPolitiqueSecurite(TypeGenreIndividuAuthentifiable AGenreIndividu, int32_t ATailleMinMotDePasse,
                              TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                              bool AAutoriserReInitialisationMotDePasse, int32_t ANombreJoursDureeMaximumMotDePasse,
                              TypePolitiqueChangementMotDePassePerime APolitiqueChangementMotDePassePerime,
                              bool AAutoriseChoixStrategieDoubleAuth,
                              TypeModesGestionDoubleAuthentification AModesDoubleAuthentification,
                              bool AAutoriserReInitialisationCodePIN, bool AActiverEnvoiCodePINParSMS) override;
  void ModifierOptionsGenerationMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                           TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse) override;
  void ModifierTailleMinMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                   int32_t ATailleMinMotDePasse) override;
  void ModifierDureeMaximumMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu, int32_t ANombreJours) override;
  void SetPolitiqueChangementMotDePassePerime(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                              TypePolitiqueChangementMotDePassePerime APolitique) override;
  void AutoriserReInitialisationMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu, bool AAutoriser) override;
  void ActiverEnvoiCodePINParSMS(TypeGenreIndividuAuthentifiable AGenreIndividu, bool AActiver) override;
  void AutoriseChoixStrategieDoubleAuth(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                        bool AAutoriseChoixStrategieDoubleAuth) override;
  void AffecterModesDoubleAuthentification(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                           TypeModesGestionDoubleAuthentification AModes) override;
  void AutoriserReInitialisationCodePIN(TypeGenreIndividuAuthentifiable AGenreIndividu, bool AAutoriser) override;
  // Checks the right and changes nothing.
  void ReInitialiserParDefaut(TypeGenreIndividuAuthentifiable AGenreIndividu) override;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitPolitiques();
  // Reads the kind's policy, lets AChangement alter it, refuses a result
  // that is not conforming, writes it, then tells the subscribers.
  template <class F, class N>
  void ModifierPolitique(TypeGenreIndividuAuthentifiable AGenreIndividu, F&& AChangement, N&& ANotifier);
  TRef<IAbonneChangementSecurite> Abonnes();
};

} // namespace Quorlin
