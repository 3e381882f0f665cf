// A user's credentials as the controller keeps them inside the user record:
// the login, a salted fingerprint of the password and its status, the initial
// password an administrator gave, and the dates that drive expiry.  No clear
// password is held except the initial one, and that one only obfuscated.
//
// The fingerprint is what clients, servers, consoles and peers' copies of the
// user base carry and what the login challenge derives from: it is a password
// equivalent and never leaves the controller in a journal, trace or answer.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "security/Chiffreur.h"
#include "security/Hachage.h"
#include "security/OffuscationMemoire.h"

namespace Quorlin {

class TStream;

QL_ENUMERATION(TypeStatutMotDePasse, SMDP_Initial, SMDP_Personnalise, SMDP_ForcerModif, SMDP_PersonnaliseProjete)

QL_RESSOURCE(Type_SecretAuthentification, RS_MotDePasseNonPubliable, u"Non publiable")
QL_RESSOURCE(Type_SecretAuthentification, RS_LoginDoitChanger, u"Vous avez spécifié le même identifiant !")
QL_RESSOURCE(Type_SecretAuthentification, RS_LoginTailleInsuffisante_D,
             u"Le nouvel identifiant doit avoir au minimum %d caractères.")
QL_RESSOURCE(Type_SecretAuthentification, RS_LoginEgalMotDePasse,
             u"Le nouvel identifiant doit être différent du mot de passe.")
QL_RESSOURCE(Type_SecretAuthentification, RS_EtatMotDePassePasse_SS, u"L'état est passé de %s à %s")
QL_RESSOURCE(Type_SecretAuthentification, RS_EmpreinteMotDePasseChangee, u"L'empreinte du mot de passe a changé")
QL_RESSOURCE(Type_SecretAuthentification, RS_AleaMotDePasseChange, u"L'aléa a changé")
QL_RESSOURCE(Type_SecretAuthentification, RS_MotDePasseInitialChange, u"Le mot de passe initial a changé")
QL_RESSOURCE(Type_SecretAuthentification, RS_DefinitionMotDePasseIncorrecte,
             u"La définition du mot de passe est incorrecte.")
QL_RESSOURCE(Const_MotDePasse, RS_MotDePasseChangeParUtilisateur, u"L'utilisateur a personnalisé son mot de passe")
QL_RESSOURCE(Const_MotDePasse, RS_MotDePasseNonModifieDepuis_D,
             u"Le mot de passe n'a pas été modifié depuis %d jours.")
QL_RESSOURCE(Const_MotDePasse, RS_MotDePasseEnClair_S, u"Mot de passe : %s")
QL_RESSOURCE(Const_MotDePasse, RS_MotDePasseAPersonnaliser,
             u"L'utilisateur devra impérativement personnaliser son mot de passe à la prochaine connexion")

// Shown in place of passwords.
inline constexpr char16_t MotDePassePersonnaliseMasque[] = u"◌◌◌◌◌";
inline constexpr char16_t MotDePasseInitialMasque[] = u"●●●●●";
// Age from which the hint mentions how old a personalised password is.
inline constexpr int32_t JoursAvantMentionAgeMotDePasse = 270;
inline constexpr int32_t TailleMinNouveauLogin = 2;

// The two characters that frame the login challenge text; clients use the
// same ones.
inline constexpr char16_t MarqueurDefiAuthentification = u'\u0001';
inline constexpr char16_t SeparateurDefiAuthentification = u'\u001F';

// Older stored forms, read only to convert them.
struct TypeNetSecretAuthentificationAvantExpirationMDP {
  TypeStatutMotDePasse StatutMDP = TypeStatutMotDePasse::SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteNumerique;
  TypeMotDePasseOffusque Alea;
  TDateTime DateModif = 0;
  TypeMotDePasseOffusque MotDePasseInitial;
  TypeLoginOffusque Login;
};

struct TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin {
  TypeStatutMotDePasse StatutMDP = TypeStatutMotDePasse::SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteNumerique;
  TypeMotDePasseOffusque Alea;
  TDateTime DateModif = 0;
  TDateTime DateSignalementMDPExpire = 0;
  TypeMotDePasseOffusque MotDePasseInitial;
  TypeLoginOffusque Login;
};

struct TypeSecretAuthentification {
  TypeStatutMotDePasse StatutMDP_ = TypeStatutMotDePasse::SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteMotDePasse_;  // 64 capital hexadecimal digits
  TypeMotDePasseOffusque Alea_;
  TDateTime DateModif_ = 0;
  TDateTime DateSignalementMDPExpire_ = 0;  // 0: never told
  TypeMotDePasseOffusque MotDePasseInitial_;
  TypeLoginOffusque Login;
  TBytes EmpreinteEmpreinteLogin;  // 32 bytes; empty for an empty login

  // Creation and conversion.
  void Initialiser();
  void SurNouvelUtilisateur(const TypeLoginOffusque& ALogin);
  static TypeSecretAuthentification CreateAvecEmpreinteMotDePasse(const TypeLoginOffusque& ALogin,
                                                                  const TypeMotDePasseOffusque& AEmpreinteMotDePasse);
  static TypeSecretAuthentification CreateDepuisNetSecretAuthentificationAvantExpirationMDP(
      const TypeNetSecretAuthentificationAvantExpirationMDP& ANetSecret);
  static TypeSecretAuthentification CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(
      const TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin& ANetSecret);
  // From the oldest user record, which kept the password itself.  The salt is
  // derived from AIdentPourAlea and the password, so a converted password
  // must be changed at the next login (its salt was known before it).
  void Convertir(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasseOffusque,
                 bool AMasquerMDP, bool AMDPTemporaire, TDateTime ADateModif, int32_t AIdentPourAlea);

  // Changes.
  void AffecterLogin(const TypeLoginOffusque& ALogin);
  void AffecterMotDePasseInitial(const TypeMotDePasseOffusque& AMotDePasse);
  void AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse);
  void ForcerPersonnalisation() { StatutMDP_ = TypeStatutMotDePasse::SMDP_ForcerModif; }
  void AffecterDatePremierSignalementMDPExpire(TDateTime ADate);
  void CorrigerDateModification(TDateTime ADate);
  // The password definition written by the console (status, salt,
  // fingerprint, initial password, two dates); the login stays.  The whole
  // block is read and checked before anything changes: a damaged block
  // raises and leaves the record as it was.
  void AffecterDefinitionMotDePasse(TStream& AFlux);

  // Checks.
  bool VerifierMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) const;
  bool VerifierAvecEmpreinteMotDePasse(const TypeMotDePasseOffusque& AEmpreinteMotDePasse) const;
  TypeMotDePasseOffusque GetEmpreinteMotDePasse() const { return EmpreinteMotDePasse_; }
  TypeMotDePasseOffusque GetAlea() const { return Alea_; }
  TCompareOptions GetModeComparaisonMotDePasse() const;
  bool ALeMemeMotDePasse(const TypeSecretAuthentification& ASecret) const;
  String GetStrDifferencesMotDePasse(const TypeSecretAuthentification& ASecret) const;
  bool ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessageErreur,
                             bool AInterdireMemeLogin) const;

  // Status classes.
  bool EstUnMotDePasseInitial() const { return StatutMDP_ == TypeStatutMotDePasse::SMDP_Initial; }
  bool EstUnMotDePassePersonnalise() const { return !EstUnMotDePasseInitial(); }
  bool EstUnMotDePasseTemporaire() const { return StatutMDP_ != TypeStatutMotDePasse::SMDP_Personnalise; }
  bool EstUnMotDePassePersoAChanger() const {
    return StatutMDP_ == TypeStatutMotDePasse::SMDP_ForcerModif ||
           StatutMDP_ == TypeStatutMotDePasse::SMDP_PersonnaliseProjete;
  }
  bool EstUnMotDePasseNonVide() const;
  bool EstUnMotDePasseVide() const { return !EstUnMotDePasseNonVide(); }

  // Texts shown in lists, exports and the console.
  String StrMotDePasseVisu(bool AChaineVideSiPersonnalise) const;
  String StrMotDePasseExport(bool ASecuritePlus, bool AAvecMentionNonPubliable) const;
  String StrMotDePasseEdition(bool ASecuritePlus) const;
  String StrHintMotDePasse(bool ASecuritePlus) const;
  // The same with the current date given, for the age of the password.
  String StrHintMotDePasseAu(bool ASecuritePlus, TDateTime AMaintenant) const;
};

QL_CHAMPS(TypeNetSecretAuthentificationAvantExpirationMDP, StatutMDP, EmpreinteNumerique, Alea, DateModif,
          MotDePasseInitial, Login)
QL_CHAMPS(TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin, StatutMDP, EmpreinteNumerique, Alea, DateModif,
          DateSignalementMDPExpire, MotDePasseInitial, Login)
QL_CHAMPS(TypeSecretAuthentification, StatutMDP_, EmpreinteMotDePasse_, Alea_, DateModif_, DateSignalementMDPExpire_,
          MotDePasseInitial_, Login, EmpreinteEmpreinteLogin)

// Fingerprint of a password: capital hexadecimal SHA-256 of the salt text
// followed by the password (folded for comparison when APlier).
String CalculerEmpreinteMotDePasse(StringView AMotDePasse, StringView AAlea, bool APlier);
// SHA-256 of "$" + login folded for comparison + "$": what clients send in
// place of the login.
TBytes CalculerEmpreinteLogin(StringView ALogin);
// SHA-256 of the login digest: the key users are looked up by.  Empty for an
// empty login.
TBytes CalculerEmpreinteEmpreinteLogin(StringView ALogin);
// The same into a fixed array, zeros for an empty login; the second form reads
// the scrambled login without making a text of it when it is ASCII.
void CalculerEmpreinteEmpreinteLogin(StringView ALogin, TEmpreinteSHA256& AEmpreinte);
void CalculerEmpreinteEmpreinteLogin(const TypeLoginOffusque& ALogin, TEmpreinteSHA256& AEmpreinte);
// A new salt: a braced GUID text of 16 random bytes.
String NouvelAleaMotDePasse();

// AES-256-CBC cipher of the login challenge, derived on both ends from the
// login (folded under AModeComparaison) and the password fingerprint.
TRef<IChiffreur> CreerChiffreurDefiAuthentification(const TypeLoginOffusque& ALogin,
                                                    TCompareOptions AModeComparaison,
                                                    const TypeMotDePasseOffusque& AEmpreinteMotDePasse);
TRef<IChiffreur> CreerChiffreurDefiAuthentification(const TypeLoginOffusque& ALogin,
                                                    const TypeMotDePasseOffusque& AEmpreinteMotDePasse);
// The text the challenge cipher's key and vector are the SHA-384 of.
String TexteDefiAuthentification(StringView ALogin, TCompareOptions AModeComparaison, StringView AEmpreinte);

} // namespace Quorlin
