// The users of the user base: the controller's administrators and the users
// of every data server it serves.  Each carries its identity, credentials,
// double-authentication state, encrypted postal and contact data, the place
// references and its functions.  Logins and names are unique; the initial
// user and the protected users may be neither modified nor deleted.
#pragma once

#include "database/persistence/ChiffreurBase.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"
#include "userbase/TableUTI_Lieux.h"
#include "userbase/Type_TelephoneChiffre.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

// Two users may not bear one name and first name: what a creation or a
// renaming refused for that says, by hand or by an import (which names the
// user already there).
QL_RESSOURCE(TableUTI_Utilisateur, RS_NomPrenomExistant, u"Il existe déjà un utilisateur avec ce nom et ce prénom.")
QL_RESSOURCE(TableUTI_Utilisateur, RS_NomPrenomExistantDe_S,
             u"Il existe déjà un utilisateur avec ce nom et ce prénom : %s.")

QL_ENUMERATION(TypeFonctionUtilisateur, FU_UtilisateurBase, FU_AdministrateurReseau, FU_AdminBasePotentiel,
               FU_Enseignant, FU_Directeur, FU_Supprime, FU_SuperAdministrateur, FU_SPRHistorique)
using TypeFonctionsUtilisateur = TEnsemble<TypeFonctionUtilisateur>;
QL_ENUMERATION(TypeCaracteristiqueUtilisateur, CU_ConnexionInterdite)
using TypeCaracteristiquesUtilisateur = TEnsemble<TypeCaracteristiqueUtilisateur>;

// The stored forms of the double-authentication state.
struct TypeNetGestionDoubleAuthentification {
  TypeModeGestionDoubleAuthentification Mode = TypeModeGestionDoubleAuthentification::MGDA_PasEncoreChoisi;
  TypeNetChaineChiffreeSensible Alea;
  TypeNetChaineChiffreeSensible EmpreinteCodePIN;
  TDateTime DateModif = 0;
  bool Temporaire = false;
};
QL_CHAMPS(TypeNetGestionDoubleAuthentification, Mode, Alea, EmpreinteCodePIN, DateModif, Temporaire)

struct TypeNetGestionDoubleAuthentificationAvantPINTemporaire {
  TypeModeGestionDoubleAuthentification Mode = TypeModeGestionDoubleAuthentification::MGDA_PasEncoreChoisi;
  TypeNetChaineChiffreeSensible Alea;
  TypeNetChaineChiffreeSensible EmpreinteCodePIN;
  TDateTime DateModif = 0;
};
QL_CHAMPS(TypeNetGestionDoubleAuthentificationAvantPINTemporaire, Mode, Alea, EmpreinteCodePIN, DateModif)

inline constexpr int32_t TailleAleaCodePIN = 20;
inline constexpr int32_t TailleCodePINTemporaire = 6;

// A user's double authentication: the mode chosen and, for a PIN, its salted
// fingerprint.  The PIN itself is never kept.
struct TypeGestionDoubleAuthentification {
  TypeChaineChiffreeSensible Alea_;
  TDateTime DateModif_ = 0;
  bool Temporaire_ = false;
  TypeModeGestionDoubleAuthentification Mode = TypeModeGestionDoubleAuthentification::MGDA_PasEncoreChoisi;
  TypeChaineChiffreeSensible EmpreinteCodePIN;

  void Initialiser() { *this = TypeGestionDoubleAuthentification(); }
  // A PIN shorter than TailleMinCodePIN leaves the record as it was.  The
  // caller sets DateModif_.
  void AffecterCodePIN(const TypeChaineChiffreeSensible& ACodePIN, IFournisseurChiffreurs* AFournisseur,
                       bool ATemporaire);
  void EffacerCodePIN();
  // Draws a temporary PIN of 6 digits, sets it, and gives it in clear for
  // the user.
  TypeMotDePasseOffusque ReInitialiserCodePIN(IFournisseurChiffreurs* AFournisseur);
  bool VerifierCodePIN(const TypeChaineChiffreeSensible& ACodePIN, IFournisseurChiffreurs* AFournisseur) const;
  void ModifierChiffrement(IFournisseurChiffreurs* AAncien, IFournisseurChiffreurs* ANouveau);

  TypeNetGestionDoubleAuthentification Depuis() const;
  static TypeGestionDoubleAuthentification Deserialiser(const TypeNetGestionDoubleAuthentification& ANet,
                                                        IChiffreurBase* AChiffreur, bool AEtaitSensible);
  static TypeGestionDoubleAuthentification Deserialiser(
      const TypeNetGestionDoubleAuthentificationAvantPINTemporaire& ANet, IChiffreurBase* AChiffreur);
};
QL_CHAMPS(TypeGestionDoubleAuthentification, Alea_, DateModif_, Temporaire_, Mode, EmpreinteCodePIN)

// Capital hexadecimal SHA-256 of the salt followed by the PIN.
String CalculerEmpreinteCodePIN(StringView AAlea, StringView ACodePIN);

struct TypeUtilisateur {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  TypeSecretAuthentification SecretAuthentification;
  TypeGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeChaineChiffree Adresse1;
  TypeChaineChiffree Adresse2;
  TypeChaineChiffree Adresse3;
  TypeChaineChiffree Adresse4;
  TypeChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeChaineChiffreeSensible Email;
  TypeTelephoneChiffre TelephoneFixe;
  TypeTelephoneChiffre TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
  bool Synchronise = false;
};
QL_CHAMPS(TypeUtilisateur, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite, Nom, Prenom,
          SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3, Adresse4, CodePostal,
          NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
          AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
          DateGenerationMotDePasseTelechargementCertificat, Synchronise)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeUtilisateur& ANouveau, const TypeUtilisateur* AActuel);

QL_RESSOURCE(TableUTI_Utilisateur, RS_StatutUtilisateur, u"Utilisateur")
QL_RESSOURCE(TableUTI_Utilisateur, RS_StatutAdministrateurBase, u"Administrateur de base")
QL_RESSOURCE(TableUTI_Utilisateur, RS_StatutSuperAdministrateur, u"Super-administrateur")
// A user's status as the consoles name it, from his functions.
String NomStatutUtilisateur(TypeFonctionsUtilisateur AFonctions);

class TXiUtilisateur_Base : public TXiBaseUti<TypeUtilisateur> {
  QL_CLASSE(TXiUtilisateur_Base, TXiBaseUti<TypeUtilisateur>)
public:
  TXiUtilisateur_Base(TXiPaysBU* APays, TXiRegionBU* ARegions, TXiVilleBU* AVilles)
      : FTablePays(APays), FTableRegions(ARegions), FTableVilles(AVilles) {}

  void DeclarerReferencements() override;

  uint32_t NumeroParEmpreinteLogin(const TBytes& AEmpreinteEmpreinteLogin) const;
  std::vector<uint32_t> NumerosParPays(uint32_t ANumeroPays) const;
  std::vector<uint32_t> NumerosParRegion(uint32_t ANumeroRegion) const;
  std::vector<uint32_t> NumerosParVille(uint32_t ANumeroVille) const;

protected:
  TXiPaysBU* FTablePays;
  TXiRegionBU* FTableRegions;
  TXiVilleBU* FTableVilles;
  TIndexType<TypeUtilisateur> FIndexEmpreinteLogin =
      CreerIndex({u"SecretAuthentification.EmpreinteEmpreinteLogin"}, true);
  TIndexType<TypeUtilisateur> FIndexNom = CreerIndex({u"Nom", u"Prenom"}, true);
  TIndexType<TypeUtilisateur> FIndexPays = CreerIndex({u"NumeroPays"}, false);
  TIndexType<TypeUtilisateur> FIndexRegion = CreerIndex({u"NumeroRegion"}, false);
  TIndexType<TypeUtilisateur> FIndexVille = CreerIndex({u"NumeroVille"}, false);
};

class TXiUtilisateur : public TXiUtilisateur_Base {
  QL_CLASSE(TXiUtilisateur, TXiUtilisateur_Base)
public:
  TXiUtilisateur(TXiPaysBU* APays, TXiRegionBU* ARegions, TXiVilleBU* AVilles);

  bool ModificationAutorisee(uint32_t ANumero) override;
  bool SuppressionAutorisee(uint32_t ANumero) override;
  // Forgets the initial user and the protections.
  void Vider() override;
  void InitialiserArticle(void* AContenu) override;
  // Every stored form of a user carries its secret: the secret's defaults
  // (scrambled empty values, the time of day) would only be overwritten.
  void InitialiserArticleLu(void* AContenu) override;

  bool PeutModifier(uint32_t ANumero) { return ModificationAutorisee(ANumero); }
  bool PeutSupprimer(uint32_t ANumero) { return SuppressionAutorisee(ANumero); }
  void ProtegerUtilisateur(uint32_t ANumero);
  // Set by the base's manager of the initial user, which also protects it.
  void DefinirUtilisateurInitial(uint32_t ANumero);
  bool EstUtilisateurInitial(uint32_t ANumero) const {
    return ANumero != 0 && ANumero == FEtat.NumeroUtilisateurInitial;
  }
  uint32_t GetNumeroUtilisateurInitial() const { return FEtat.NumeroUtilisateurInitial; }
  bool EstLoginProtege(uint32_t ANumero) const { return EstUtilisateurInitial(ANumero); }

  static bool EstSuperAdministrateur(const TypeUtilisateur& AUtilisateur) {
    return AUtilisateur.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur);
  }
  bool EstAdminBasePotentiel(uint32_t ANumero) const {
    return GetFonctionsUtilisateur(ANumero).Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
  }
  // Empty for a missing user.
  TypeFonctionsUtilisateur GetFonctionsUtilisateur(uint32_t ANumero) const;
  static bool ConnexionInterdite(const TypeUtilisateur& AUtilisateur) {
    return AUtilisateur.CaracteristiquesUtilisateur.Contient(TypeCaracteristiqueUtilisateur::CU_ConnexionInterdite);
  }
  static void SetConnexionInterdite(TypeUtilisateur& AUtilisateur, bool AInterdite);
  bool ConnexionInterditeParNumero(uint32_t ANumero) const;

  // The user whose login is that one (compared as logins are); 0 when none.
  uint32_t NumeroParLogin(const TypeLoginOffusque& ALogin) const;
  uint32_t NumeroParNomPrenom(const String& ANom, const String& APrenom) const;
  // Every user bearing that name and first name (the index decides case and
  // accents).
  std::vector<uint32_t> NumerosParNomPrenom(const String& ANom, const String& APrenom) const;
  // Empty values for a missing user.
  TypeLoginOffusque GetLogin(uint32_t ANumero) const;
  TypeMotDePasseOffusque GetEmpreinteMotDePasse(uint32_t ANumero) const;
  String GetEmail(uint32_t ANumero) const;
  // The formatted name, or the login in clear for a user without last name.
  String GetLibelleUtilisateur(uint32_t ANumero, uint8_t AGenreAffichage) const;
  // "Jeanne Durand (jdurand)": the first name, the name and the login in
  // clear; the login alone for a user without names.
  String GetPrenomNomLogin(uint32_t ANumero) const;

  // The existing ones among the numbers, by name then first name (ties by
  // number), repeats dropped.
  std::vector<uint32_t> TrierParNom(const std::vector<uint32_t>& ANumeros) const {
    return FIndexNom->TrierNumeros(ANumeros, true);
  }
  uint32_t PremierNumeroParFonction(TypeFonctionUtilisateur AFonction) const;
  std::vector<uint32_t> NumerosParFonction(TypeFonctionUtilisateur AFonction) const;
  std::vector<uint32_t> NumerosSuperAdministrateurs() const {
    return NumerosParFonction(TypeFonctionUtilisateur::FU_SuperAdministrateur);
  }
  // Super-administrators allowed to log in and holding a password.
  std::vector<uint32_t> NumerosSuperAdministrateursActifs() const;
  int32_t NbSuperAdministrateursActifs(uint32_t ANumeroExclu) const;
  // AIgnorerConnexionInterdite: users who may not log in do not count.
  bool ExisteSuperAdministrateurActif(bool AIgnorerConnexionInterdite) const;
  uint32_t PremierSuperAdministrateurAvecMotDePasse() const;

private:
  bool EstSuperAdministrateurActif(const TypeUtilisateur& AUtilisateur) const;

  // Follows the transactions and is forgotten by Vider.
  struct TEtat {
    TypeEnsembleNumeros NumerosProteges;
    uint32_t NumeroUtilisateurInitial = 0;
  };
  TEtat FEtat;
};

} // namespace Quorlin
