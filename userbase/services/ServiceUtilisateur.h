// The users of the user base: creation, identity, login, passwords,
// functions, deactivation, contact data, delegated identifiers and deletion
// with everything that hangs on a user.  The base always keeps one active
// super administrator, and only a super administrator (or the application)
// touches a super administrator or grants the role.  Passwords and logins
// come and go obfuscated; the clear text is only looked at, never kept.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_AucuneFonction, u"Aucune fonction définie pour cet utilisateur")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_DoublonUtilisateurDeGenre,
             u"Un utilisateur de ce genre \"unique\" existe déjà")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_CreationUtilisateurSansNom, u"Un utilisateur doit avoir un nom")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_CreationUtilisateurSansLogin,
             u"Un utilisateur ne peut pas avoir un login vide")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_LoginVideInterdit, u"Un utilisateur ne peut pas avoir un login vide")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ContexteInattendu, u"Contexte inattendu")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_LoginReserve_S,
             u"L'identifiant %s est déjà utilisé par un autre utilisateur.")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_NomPrenom_SS, u"Un utilisateur %s %s existe déjà !")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ModificationLoginImpossible,
             u"Impossible de modifier le login de cet utilisateur")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_MdPNeSatisfaitPasContraintesSecurite,
             u"Ce mot de passe ne satisfait pas les contraintes de sécurité")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ModificationFonctionUtilisateurImpossible,
             u"Impossible de modifier la fonction de cet utilisateur")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_UtisateurSansFonctionImpossible,
             u"Un utilisateur doit avoir au moins une fonction")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_AffectionFonctionSuperAdministrateurImpossible,
             u"L'utilisateur ne peut pas être super-administrateur car il est affecté à un groupe qui n'est pas un "
             u"groupe d'administration")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_SuppressionFonctionSuperAdministrateurImpossible,
             u"Il est obligatoire de conserver un super-administrateur non désactivé.")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_AdministrateurBaseObligatoirementAdminPotentiel,
             u"Cet utilisateur est administrateur de base")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ImpossibleGererDesactivationSurSoiMeme,
             u"Il est impossible de gérer la désactivation de son propre compte.")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ImpossibleDeDesactiverLeDernierSuperAdministrateur,
             u"Il est impossible de désactiver le dernier super-administrateur.")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ErreurModifCASDejaRenseigne,
             u"Modification de l'identifiant CAS interdite car une valeur est déjà renseignée")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ErreurModifADFSDejaRenseigne,
             u"Modification de l'identifiant ADFS interdite car une valeur est déjà renseignée")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ErreurModifSAMLDejaRenseigne,
             u"Modification de l'identifiant SAML interdite car une valeur est déjà renseignée")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ErreurModifCASDejaUtilise,
             u"Modification de l'identifiant CAS interdite car déjà affecté à un autre utilisateur")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ErreurModifADFSDejaUtilise,
             u"Modification de l'identifiant ADFS interdite car déjà affecté à un autre utilisateur")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_ErreurModifSAMLDejaUtilise,
             u"Modification de l'identifiant SAML interdite car déjà affecté à un autre utilisateur")
QL_RESSOURCE(ImplServiceUTI_Utilisateur, RS_AccesConsultationAccesConsoleInterditNonAdmin,
             u"Seuls les administrateurs potentiels peuvent accéder à la console d'hébergement")

// The length of a certificate download password.
inline constexpr int32_t TailleMotDePasseTelechargementCertificat = 8;

class TServiceUtilisateur : public TImplemente<TServiceBaseUtilisateurs, IServiceUtilisateur> {
  QL_CLASSE(TServiceUtilisateur, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  // The user gets a random initial password (none for the unique historical
  // user); it is not returned.
  void Creer(const String& ACivilite, const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
             TypeFonctionsUtilisateur AFonctions, uint32_t& ANumeroCree) override;
  void CreerEtAffecterAuGroupe(const String& ACivilite, const String& ANom, const String& APrenom,
                               TypeFonctionsUtilisateur AFonctions, const TypeLoginOffusque& ALogin,
                               uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe,
                               uint32_t& ANumeroCree) override;
  // Only while the base has no active super administrator.
  void CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override;
  void ModifierCivilite(uint32_t ANumeroUtilisateur, const String& ACivilite) override;
  void ModifierNom(uint32_t ANumeroUtilisateur, const String& ANom) override;
  void ModifierPrenom(uint32_t ANumeroUtilisateur, const String& APrenom) override;
  void ModifierLogin(uint32_t ANumeroUtilisateur, const TypeLoginOffusque& ALogin) override;
  void EffacerMotDePasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonneesDuModifiant) override;
  void AffecterMotDePasseInitial(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                 uint32_t ANumeroServeurDonneesDuModifiant) override;
  // Only the user himself sets his personal password.
  void AffecterMotDePassePersonnalise(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                      uint32_t ANumeroServeurDonneesDuModifiant) override;
  TRef<IResultat> GenererAutomatiquementMotDePasseTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                          uint32_t ANumeroServeurDonneesDuModifiant) override;
  TRef<IResultat> AffecterMotDePasseInitialTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                   const TypeMotDePasseOffusque& AMotDePasse,
                                                   uint32_t ANumeroServeurDonneesDuModifiant) override;
  void AffecterDefinitionMotDePasse(uint32_t ANumeroUtilisateur, const TBytes& AContenu) override;
  void GererDesactivation(uint32_t ANumeroUtilisateur, bool ADesactive) override;
  void ModifierFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) override;
  void AjouterFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) override;
  void RetirerFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) override;
  void ModifierAdminPotentiel(uint32_t ANumeroUtilisateur, bool AAdminPotentiel) override;
  TRef<IResultat> ModifierTableauAdminPotentiel(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                bool AAdminPotentiel) override;
  void ModifierSuperAdministrateur(uint32_t ANumeroUtilisateur, bool ASuperAdministrateur) override;
  TRef<IResultat> ModifierTableauSuperAdministrateur(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                     bool ASuperAdministrateur) override;
  void ModifierAdresse1(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) override;
  void ModifierAdresse2(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) override;
  void ModifierAdresse3(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) override;
  void ModifierAdresse4(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) override;
  // The place arrays honour AOption: all or nothing is possible.
  TRef<IResultat> ModifierTableauCodePostal(const std::vector<uint32_t>& ATableauUtilisateurs,
                                            const TypeChaineChiffree& ACodePostal,
                                            TypeOptionOperationTableau AOption) override;
  TRef<IResultat> ModifierTableauVille(const std::vector<uint32_t>& ATableauUtilisateurs, uint32_t ANumeroVille,
                                       TypeOptionOperationTableau AOption) override;
  TRef<IResultat> ModifierTableauRegion(const std::vector<uint32_t>& ATableauUtilisateurs, uint32_t ANumeroRegion,
                                        TypeOptionOperationTableau AOption) override;
  TRef<IResultat> ModifierTableauPays(const std::vector<uint32_t>& ATableauUtilisateurs, uint32_t ANumeroPays,
                                      TypeOptionOperationTableau AOption) override;
  void ModifierEmail(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& AEmail) override;
  void ModifierIndicatifTelephonePortable(uint32_t ANumeroUtilisateur, const String& AIndicatif) override;
  void ModifierNumeroTelephonePortable(uint32_t ANumeroUtilisateur, const String& ATelPortable) override;
  void ModifierIndicatifTelephoneFixe(uint32_t ANumeroUtilisateur, const String& AIndicatif) override;
  void ModifierNumeroTelephoneFixe(uint32_t ANumeroUtilisateur, const String& ATelFixe) override;
  void ModifierIdentifiantLDAP(uint32_t ANumeroUtilisateur, const String& AIdentifiantLDAP) override;
  // CAS, ADFS and SAML identifiers are never replaced in one call nor shared.
  void ModifierIdentifiantCAS(uint32_t ANumeroUtilisateur, const String& AIdentifiantCAS) override;
  void EffacerIdentifiantCASTableau(const std::vector<uint32_t>& ATableauUtilisateurs) override;
  void ModifierIdentifiantADFS(uint32_t ANumeroUtilisateur, const String& AIdentifiantADFS) override;
  void EffacerIdentifiantADFSTableau(const std::vector<uint32_t>& ATableauUtilisateurs) override;
  void ModifierIdentifiantSAML(uint32_t ANumeroUtilisateur, const String& AIdentifiantSAML) override;
  void EffacerIdentifiantSAMLTableau(const std::vector<uint32_t>& ATableauUtilisateurs) override;
  void ForcerChangementMotPasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonneesDuModifiant) override;
  TRef<IResultat> ForcerChangementMotPasseTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                  uint32_t ANumeroServeurDonneesDuModifiant) override;
  void GenererMotDePasseTelechargementCertificat(uint32_t ANumeroUtilisateur,
                                                 TypeMotDePasseOffusque& AMotDePasse) override;
  void EffacerMotDePasseTelechargementCertificat(uint32_t ANumeroUtilisateur) override;
  void ModifierAutorisationAccesConsoleHebergement(uint32_t ANumeroUtilisateur, bool AAutoriser) override;
  // Everything that hangs on the user goes with him, in one transaction.
  void Supprimer(uint32_t ANumeroUtilisateur) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauUtilisateurs) override;

protected:
  void DeclarerProxies() override;

private:
  // The user, read, once the session may do AActe to him.
  TypeUtilisateur LireUtilisateur(uint32_t ANumeroUtilisateur, TypeActe AActe);
  void EcrireUtilisateur(const TypeUtilisateur& AUtilisateur);
  void CreerSansDroit(const String& ACivilite, const String& ANom, const String& APrenom,
                      const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions, uint32_t& ANumeroCree);
  void AffecterMotDePasse(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse, bool APersonnalise);
  void AffecterFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions);
  void ModifierFonctionsSansDroit(TypeUtilisateur& AUtilisateur, TypeFonctionsUtilisateur ANouvelles);
  void ModifierAdminPotentielSansDroit(uint32_t ANumeroUtilisateur, bool AAdminPotentiel);
  void ModifierSuperAdministrateurSansDroit(uint32_t ANumeroUtilisateur, bool ASuperAdministrateur);
  void ModifierIdentifiantDelegue(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource, const String& AValeur);
  void EffacerIdentifiantsDelegues(const std::vector<uint32_t>& ATableauUtilisateurs, TypeSrcIdentifiant ASource);
  void ForcerChangementMotPasseSansDroitGlobal(uint32_t ANumeroUtilisateur,
                                              uint32_t ANumeroServeurDonneesDuModifiant);
  void SupprimerSansDroitGlobal(uint32_t ANumeroUtilisateur);
  template <class F> void ModifierChamp(uint32_t ANumeroUtilisateur, TypeActe AActe, F&& AChangement);
  template <class F>
  TRef<IResultat> ModifierTableauLieu(const std::vector<uint32_t>& ATableauUtilisateurs,
                                      TypeOptionOperationTableau AOption, F&& AChangement);
};

// Each method checks its counterpart's right, then calls the user service of
// the same base, whose own checks and rules then apply.
class TServiceUtilisateurAsync : public TImplemente<TServiceBaseUtilisateurs, IServiceUtilisateurAsync> {
  QL_CLASSE(TServiceUtilisateurAsync, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void AffecterMotDePasseInitial(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                 uint32_t ANumeroServeurDonneesDuModifiant) override;
  void AffecterMotDePassePersonnalise(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                      uint32_t ANumeroServeurDonneesDuModifiant) override;
  void ModifierEmail(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& AEmail) override;
  void ModifierIndicatifTelephonePortable(uint32_t ANumeroUtilisateur, const String& AIndicatif) override;
  void ModifierNumeroTelephonePortable(uint32_t ANumeroUtilisateur, const String& ATelPortable) override;
  void ModifierIdentifiantCAS(uint32_t ANumeroUtilisateur, const String& AIdentifiantCAS) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin
