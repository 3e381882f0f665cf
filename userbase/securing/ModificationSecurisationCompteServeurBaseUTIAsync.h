// On the controller, the account-securing manager's writes go to the user
// base's account-securing service in the same process: each operation has
// completed, and has answered its callback, when it returns.
#pragma once

#include "sessions/securing/I_ModificationSecurisationCompteServeurBase.h"

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IServiceSecurisationCompteBU;

class TModificationSecurisationCompteServeurBaseUTIAsync
    : public TImplemente<TObjetInterfacable, IModificationSecurisationCompteServeurBase> {
  QL_CLASSE(TModificationSecurisationCompteServeurBaseUTIAsync, TObjetInterfacable)
public:
  explicit TModificationSecurisationCompteServeurBaseUTIAsync(IGestionBaseUtilisateurs* AGestionBaseUTI);

  void EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                   const TypeInfosSecurisationCompte& AInfosSecurisationCompte) override;
  void SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback, uint32_t ANumeroSourceConnexion) override;
  void AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                      const TypeMotDePasseOffusque& AMotDePasse) override;
  void ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque& ALogin) override;
  void RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
                                     const TypeChaineChiffree& AIdentifiantSysteme,
                                     const TypeChaineChiffree& ALibelleSaisi) override;
  void MettreAJourDateDerniereConnexion(uint32_t ANumeroSourceConnexion) override;
  void CreerNotificationApplicative(const String& ATitre, const String& AMessage, bool AAnalyseSecurite) override;
  void DemanderReinitialisationCodePIN() override;
  void VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinit,
                                       ICallbackVerifierCodeReinitialisationPIN* ACallback) override;
  void ModificationMotDePassePINSurDemandeSAV(bool AChangementMotDePasse,
                                              ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial,
                                              bool AChangementCodePIN,
                                              ICallbackSetCodePINInitial* ACallbackSetCodePINInitial,
                                              bool ASuppressionSourcesConnexion,
                                              ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion,
                                              ICallbackStatutOperation* ACallbackAttente) override;
  void AffecterDatePremierSignalementMDPExpire() override;

private:
  // The base's service, taken anew for each operation.
  TRef<IServiceSecurisationCompteBU> Service();

  TRef<IGestionBaseUtilisateurs> FGestionBaseUTI;
};

} // namespace Quorlin
