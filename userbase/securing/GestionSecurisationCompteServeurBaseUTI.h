// The account securing of a user of the controller's own user base: the
// user's record, the administrative security policy, the known devices and
// the store of reconnection tokens.
#pragma once

#include "userbase/securing/GestionSecurisationCompteServeur.h"

namespace Quorlin {

struct TypeUtilisateur;

// Former device identifiers tried per login: the list is the client's word.
inline constexpr size_t NombreMaxAnciensIdentifiantsSysteme = 2;

class TGestionSecurisationCompteServeurBaseUTI : public TGestionSecurisationCompteServeur {
  QL_CLASSE(TGestionSecurisationCompteServeurBaseUTI, TGestionSecurisationCompteServeur)
public:
  // EExceptionArticleInexistant when no user has that number.
  TGestionSecurisationCompteServeurBaseUTI(TypeContexteAuthSecurisationCompte AContexte,
                                           IGestionBaseUtilisateurs* AGestionBaseUTI,
                                           TypeGenreSourceConnexion AGenreSource,
                                           const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                                           const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
                                           const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth,
                                           uint32_t ANumeroUtilisateur, bool ABaseClient,
                                           IModificationSecurisationCompteServeurBase* AModification,
                                           bool AEnvoiMailPossible);
  ~TGestionSecurisationCompteServeurBaseUTI() override;

  uint32_t IdentUtilisateur() const { return FIdentUtilisateur; }

  TypeInfosSaisiePreferencesSecurisationCompte GetInfosPourSaisiePreferences() override;
  void RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
                                     const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                     const TypeMotDePasseOffusque& ALibelleSaisi) override;
  void SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
                                      const TypeMotDePasseOffusque& AIdentifiantSysteme) override;
  bool ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessageErreur) override;

protected:
  bool MotDePasseAPersonnaliser(TypeRaisonPersonnalisationMotDePasse& ARaison) override;
  TypeModeGestionDoubleAuthentification GetModeUtilisateur() override;
  bool SourceConnexionInconnue(TypeMotDePasseOffusque& ALibelleSaisi) override;
  bool JetonReconnexionConnu() override;
  bool CodePINRenseigne() override;
  void GetNomEtLogin(String& ANom, TypeLoginOffusque& ALogin) override;
  TypesContexteBaseClient GetContextesBaseClient() override;
  void MemoriserJetonReconnexion() override;
  bool EstLoginModifiable() override;
  bool VerifierCodePINUtilisateur(const TypeMotDePasseOffusque& ACodePIN) override;
  bool VerifierMotDePasseUtilisateur(const TypeMotDePasseOffusque& AMotDePasse) override;
  bool LibellesDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                          const TypeMotDePasseOffusque& ALibelleSaisi) override;
  void ControlerLoginLibre(const TypeLoginOffusque& ALogin) override;

private:
  // The current number of the user, looked up again from its Ident.
  uint32_t NumeroUtilisateur();
  TypeUtilisateur LireUtilisateur();
  uint32_t NumeroSourceParIdentifiant(TypeGenreSourceConnexion AGenre, const TypeMotDePasseOffusque& AIdentifiant);

  uint32_t FIdentUtilisateur = 0;
  bool FBaseClient;
};

} // namespace Quorlin
