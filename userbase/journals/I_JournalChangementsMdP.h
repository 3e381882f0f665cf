// The controller's security journal as its writers see it: one operation per
// kind of security-relevant change of an account or of the security policy,
// each written as one line saying who did what, on which session, to whom.
#pragma once

#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

// A user as a journal line names him.
struct TypeInfosUtilisateur {
  uint8_t Genre = 0;  // 0: a user of the user base
  String StrGenre;
  uint32_t Ident = 0;
  String Nom;
  String StrGenreMdp;  // where the password lives
  // A product user linked to the user of the user base IdentBaseUTI.
  bool UtilisateurProduitLieUTI = false;
  uint32_t IdentBaseUTI = 0;
};

// Same kind and ident; or the author is a product user linked to that user
// of the user base.
bool EstMemeUtilisateur(const TypeInfosUtilisateur& AAuteur, const TypeInfosUtilisateur& AUtilisateur);

// Writing a line never raises.
struct IJournalChangementsMdP : IInterface {
  QL_INTERFACE(IJournalChangementsMdP, IInterface, "{10A29216-25CB-4F81-B89D-41E02561A236}")
  virtual void JournaliserCreationUtilisateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                              const TypeInfosUtilisateur& AUtilisateur,
                                              const TypeSecretAuthentification& ASecret) = 0;
  virtual void JournaliserSuppressionUtilisateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                 const TypeInfosUtilisateur& AUtilisateur,
                                                 const TypeSecretAuthentification& ASecret) = 0;
  virtual void JournaliserChangementLogin(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                          const TypeInfosUtilisateur& AUtilisateur,
                                          const TypeSecretAuthentification& AAvant,
                                          const TypeSecretAuthentification& AApres) = 0;
  // Names what changed, never a password, salt or fingerprint.
  virtual void JournaliserChangementMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                               const TypeInfosUtilisateur& AUtilisateur,
                                               const TypeSecretAuthentification& AAvant,
                                               const TypeSecretAuthentification& AApres) = 0;
  virtual void JournaliserDesactivation(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                        const TypeInfosUtilisateur& AUtilisateur, bool AAvant, bool AApres) = 0;
  virtual void JournaliserSuperAdministrateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                              const TypeInfosUtilisateur& AUtilisateur, bool AAvant,
                                              bool AApres) = 0;
  // A change of the user's status that leaves the super-administrator role
  // as it was (user, base administrator): its names before and after.
  virtual void JournaliserStatut(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                 const TypeInfosUtilisateur& AUtilisateur, const String& AAvant,
                                 const String& AApres) = 0;
  virtual void JournaliserAccesConsole(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                       const TypeInfosUtilisateur& AUtilisateur, bool AAvant, bool AApres) = 0;
  // A creation the base refused: the login asked and the reason; nothing
  // was made.
  virtual void JournaliserCreationRefusee(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                          const String& ALogin, const String& ARaison) = 0;
  // Only a user's own devices are journalled.
  virtual void JournaliserAjoutSuppressionSource(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                 const TypeInfosUtilisateur& AUtilisateur, bool AAjout,
                                                 const TypeAffSourceConnexionConnue& ASource) = 0;
  virtual void JournaliserModificationSource(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                             const TypeInfosUtilisateur& AUtilisateur,
                                             const TypeAffSourceConnexionConnue& AApres,
                                             const TypeAffSourceConnexionConnue& AAvant) = 0;
  virtual void JournaliserChoixDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                          const TypeInfosUtilisateur& AUtilisateur,
                                          const TypeGestionDoubleAuthentification& ADoubleAuth) = 0;
  virtual void JournaliserModificationDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                 const TypeInfosUtilisateur& AUtilisateur,
                                                 const TypeGestionDoubleAuthentification& AAvant,
                                                 const TypeGestionDoubleAuthentification& AApres) = 0;
  virtual void JournaliserException(const String& AEvenement, const Exception& AException) = 0;
  virtual void JournaliserTailleMin(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                    int32_t ATaille) = 0;
  virtual void JournaliserOptionsMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                            TypeOptionsGenerationMotDePasse AOptions) = 0;
  virtual void JournaliserPolitiqueMotDePassePerime(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                    TypePolitiqueChangementMotDePassePerime APolitique) = 0;
  virtual void JournaliserModesDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                          TypeModesGestionDoubleAuthentification AModes) = 0;
  virtual void JournaliserAutorisationReinitCodePIN(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                    bool AAutoriser) = 0;
  virtual void JournaliserDureeVieMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                             int32_t ADuree) = 0;
  virtual void JournaliserDemandeReinitCodePIN(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur) = 0;
};

} // namespace Quorlin
