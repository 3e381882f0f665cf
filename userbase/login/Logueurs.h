// The steps of a login on the controller.  A complete logger says which
// logins it handles (client kind, login mode, login method) and, for the own
// protocol, identifies the user; the elementary logger it owns decides
// whether the identified user may log in with the access asked for, and
// prepares the account securing of the login.  Each login manager walks its
// ordered list and takes the first complete logger concerned; the lists the
// controller registers are built by the functions at the end.
//
// A refusal is a False answer with its code in AResultat; a step that
// answers False without a code leaves the caller's.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "communication/Autorisation.h"
#include "communication/Type_MethodeDeLogin.h"
#include "communication/Type_ModeDeLogin.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "sessions/login/IdentificationQuorlin.h"
#include "sessions/login/Types_TokenAuthentification.h"
#include "sessions/securing/I_GestionSecurisationCompteServeurComplet.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IMemorisationLoginsServices;

// Which of the requests AStatutDemande a group's authorisation admits.
bool StatutDemandeAdmisParAutorisation(TypeStatutConnexion AStatutDemande, TypeGenreAutorisation AAutorisation);

// --- Elementary loggers ----------------------------------------------------------------------

class TLogueurElementaire : public TObjet {
  QL_CLASSE(TLogueurElementaire, TObjet)
public:
  explicit TLogueurElementaire(TypeContexteAuthSecurisationCompte AContexteAuthSecurisationCompte)
      : FContexteAuthSecurisationCompte(AContexteAuthSecurisationCompte) {}

  // True when the login is accepted.  The identifiers: the user in the
  // requested and in the published base, the data server (0: the
  // controller itself).  AGestionSecurisationCompteServeur receives the
  // account securing of an accepted login when the step makes one.
  virtual bool LoguerUtilisateur(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
                                 TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin,
                                 TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                                 TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
                                 uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
                                 const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                                 const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
                                 const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth,
                                 TypeResultatReponseLogin& AResultat,
                                 TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) = 0;

protected:
  TypeContexteAuthSecurisationCompte FContexteAuthSecurisationCompte;
};

// Steps that read the user base.
class TLogueurElementaireAdministratif : public TLogueurElementaire {
  QL_CLASSE(TLogueurElementaireAdministratif, TLogueurElementaire)
public:
  TLogueurElementaireAdministratif(TypeContexteAuthSecurisationCompte AContexteAuthSecurisationCompte,
                                   IGestionBaseUtilisateurs* AGestionBaseUTI);

protected:
  // The user's number; 0 when the base no longer has him.
  uint32_t NumeroUtilisateur(uint32_t AIdentUtilisateurBasePubliee) const;
  // The group the user has on that data server (the administrators' for
  // the initial user); 0 when none.
  uint32_t NumeroGroupe(uint32_t ANumeroUtilisateur, uint32_t AIdentServeurDonnees) const;
  // The group test of servers and consoles on a data server: an
  // administrators' group, or the refusal's code.
  bool ControlerGroupeAdministrateur(uint32_t ANumeroUtilisateur, uint32_t AIdentServeurDonnees,
                                     TypeResultatReponseLogin& AResultat) const;

  TRef<IGestionBaseUtilisateurs> FGestionBaseUTI;
};

// Data and secondary servers: only as an administrator of their data
// server, or as the initial user.
class TLogueurElementaireServeur : public TLogueurElementaireAdministratif {
  QL_CLASSE(TLogueurElementaireServeur, TLogueurElementaireAdministratif)
public:
  using TLogueurElementaireAdministratif::TLogueurElementaireAdministratif;
  bool LoguerUtilisateur(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
                         TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin,
                         TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                         TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
                         uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
                         const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                         const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
                         const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
                         TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) override;
};

// The administration console: on a data server as for servers; on the
// controller itself, potential base administrators only.
class TLogueurElementaireAdminClientRoduruziva : public TLogueurElementaireAdministratif {
  QL_CLASSE(TLogueurElementaireAdminClientRoduruziva, TLogueurElementaireAdministratif)
public:
  using TLogueurElementaireAdministratif::TLogueurElementaireAdministratif;
  bool LoguerUtilisateur(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
                         TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin,
                         TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                         TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
                         uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
                         const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                         const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
                         const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
                         TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) override;
};

// Clients in administrative mode (also behind the delegated and token
// logins): the group on the data server must let the business client in and
// admit the access asked for; an accepted login gets its account securing.
class TLogueurElementaireClientModeAdministratif : public TLogueurElementaireAdministratif {
  QL_CLASSE(TLogueurElementaireClientModeAdministratif, TLogueurElementaireAdministratif)
public:
  // AAutoriserSPRSeul: only super administrators, on a data server.
  // AGestionEnvoiMail (may be nil) tells whether mail can be sent.
  TLogueurElementaireClientModeAdministratif(TypeContexteAuthSecurisationCompte AContexteAuthSecurisationCompte,
                                             IGestionBaseUtilisateurs* AGestionBaseUTI, bool AAutoriserSPRSeul,
                                             IGestionEnvoiMail* AGestionEnvoiMail);
  bool LoguerUtilisateur(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
                         TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin,
                         TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                         TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
                         uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
                         const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                         const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
                         const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
                         TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) override;

private:
  bool FAutoriserSPRSeul;
  TRef<IGestionEnvoiMail> FGestionEnvoiMail;
};

// The re-login of an existing session, through the step its mode chooses.
class TLogueurElementaireRelogin : public TLogueurElementaire {
  QL_CLASSE(TLogueurElementaireRelogin, TLogueurElementaire)
public:
  using TLogueurElementaire::TLogueurElementaire;
  // False, AResultat untouched, when no step serves that mode.
  bool LoguerUtilisateur(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
                         TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin,
                         TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                         TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
                         uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
                         const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                         const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
                         const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
                         TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur) override;
  virtual bool ChoisirLogueur(TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                              TypeStatutConnexion AStatutDemande, TLogueurElementaire*& ALogueur) = 0;
};

// The controller's re-login: administrative mode only.
class TLogueurElementaireReloginVN : public TLogueurElementaireRelogin {
  QL_CLASSE(TLogueurElementaireReloginVN, TLogueurElementaireRelogin)
public:
  TLogueurElementaireReloginVN(TypeContexteAuthSecurisationCompte AContexteAuthSecurisationCompte,
                               IGestionBaseUtilisateurs* AGestionBaseUTI, bool AAutoriserSPRSeul,
                               IGestionEnvoiMail* AGestionEnvoiMail);
  bool ChoisirLogueur(TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                      TLogueurElementaire*& ALogueur) override;

private:
  std::unique_ptr<TLogueurElementaireClientModeAdministratif> FLogueurAdministratif;
};

// --- Token identification --------------------------------------------------------------------

// Identification by a token of the suite; the controller has none (its
// token login manager identifies the user itself).
class TGestionnaireIdentificationParToken : public TObjet {
  QL_CLASSE(TGestionnaireIdentificationParToken, TObjet)
public:
  virtual void IdentifierUtilisateur(TypeGenreTokenAuth AGenreToken, const TBytes& ADefi, const TBytes& ADefiChiffre,
                                     const TBytes& AEmpreinteTokenOffusquee, TypeModeDeLogin AModeDeLogin,
                                     TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
                                     TypeGenreUtilisateur& AGenreUtilisateur, uint32_t& AIdentUtilisateur,
                                     uint32_t& AIdentUtilisateurAnneePublication, String& AStrIdentite,
                                     bool& ATokenValide, TBytes& AToken) = 0;
};

// --- Complete loggers ------------------------------------------------------------------------

class TLogueurComplet : public TObjet {
  QL_CLASSE(TLogueurComplet, TObjet)
public:
  // Owns the elementary logger.
  explicit TLogueurComplet(TLogueurElementaire* ALogueurElementaire) : FLogueurElementaire(ALogueurElementaire) {}

  virtual bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                              TypeMethodeDeLogin AMethodeLogin) = 0;
  // Clears AGestionSecurisationCompteServeur, then asks the elementary step.
  bool LoguerUtilisateur(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
                         TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin,
                         TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                         TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
                         uint32_t AIdentUtilisateurBasePubliee, uint32_t AIdentServeurDonnees,
                         const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                         const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
                         const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeResultatReponseLogin& AResultat,
                         TRef<IGestionSecurisationCompteServeurComplet>& AGestionSecurisationCompteServeur);

  TLogueurElementaire* LogueurElementaire() const { return FLogueurElementaire.get(); }

protected:
  std::unique_ptr<TLogueurElementaire> FLogueurElementaire;
};

// Delegated logins (CAS, SAML, WS-Federation): timetable clients.
class TLogueurCompletDelegation : public TLogueurComplet {
  QL_CLASSE(TLogueurCompletDelegation, TLogueurComplet)
public:
  using TLogueurComplet::TLogueurComplet;
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// The own protocol: identification from the login digest first, the login
// steps once the client has proved the password.
class TLogueurCompletQuorlin : public TLogueurComplet {
  QL_CLASSE(TLogueurCompletQuorlin, TLogueurComplet)
public:
  TLogueurCompletQuorlin(TLogueurElementaire* ALogueurElementaire, IGestionnaireIdentification* AIdentification,
                         IGestionnaireVerificationLoginMotDePasse* AVerification);

  // False, the outputs untouched, for a login the identification does not
  // know.
  bool IdentifierUtilisateur(TypeGenreApplicationQuorlin AGenreClient, const TBytes& ADonneesOpaques,
                             const TBytes& AEmpreinteLoginOffusquee, TypeModeDeLogin AModeLogin,
                             TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
                             TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
                             TypeGenreUtilisateur& AGenreUtilisateur, uint32_t& AIdentUtilisateurBaseDemandee,
                             uint32_t& AIdentUtilisateurBasePubliee, String& AStrIdentiteClient,
                             TypeSecretAuthentification& ASecretAuth, TypeResultatReponseLogin& AResultatReponseLogin);
  // For a login IdentifierUtilisateur did not know: the decoy secret to
  // answer with as for a known user.  False when the identification offers
  // none (servers' service logins).
  bool GetSecretLeurre(const TBytes& AEmpreinteLoginOffusquee, TypeSecretAuthentification& ASecret);

  IGestionnaireIdentification* GestionnaireIdentification() const { return FGestionnaireIdentification.Get(); }
  IGestionnaireVerificationLoginMotDePasse* GestionnaireVerification() const {
    return FGestionnaireVerificationLoginMotDePasse.Get();
  }

protected:
  TRef<IGestionnaireIdentification> FGestionnaireIdentification;
  TRef<IGestionnaireVerificationLoginMotDePasse> FGestionnaireVerificationLoginMotDePasse;
};

// Timetable clients in administrative mode, any method.
class TLogueurCompletClientModeAdministratifQuorlin : public TLogueurCompletQuorlin {
  QL_CLASSE(TLogueurCompletClientModeAdministratifQuorlin, TLogueurCompletQuorlin)
public:
  TLogueurCompletClientModeAdministratifQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI, bool AAutoriserSPRSeul,
                                                IGestionEnvoiMail* AGestionEnvoiMail,
                                                ISourceCleLeurreIdentification* ASourceCleLeurre);
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// Data servers, with a password typed in.
class TLogueurCompletServeurMethodeStandardQuorlin : public TLogueurCompletQuorlin {
  QL_CLASSE(TLogueurCompletServeurMethodeStandardQuorlin, TLogueurCompletQuorlin)
public:
  TLogueurCompletServeurMethodeStandardQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                               ISourceCleLeurreIdentification* ASourceCleLeurre);
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// Data servers' service logins.
class TLogueurCompletServeurMethodeAutomatiqueQuorlin : public TLogueurCompletQuorlin {
  QL_CLASSE(TLogueurCompletServeurMethodeAutomatiqueQuorlin, TLogueurCompletQuorlin)
public:
  TLogueurCompletServeurMethodeAutomatiqueQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                  IMemorisationLoginsServices* AMemorisationLoginsServices);
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// Secondary servers (relays, HTTP servers, web services, data exchange),
// with a password typed in.
class TLogueurCompletServeurSecondaireMethodeStandardQuorlin : public TLogueurCompletQuorlin {
  QL_CLASSE(TLogueurCompletServeurSecondaireMethodeStandardQuorlin, TLogueurCompletQuorlin)
public:
  TLogueurCompletServeurSecondaireMethodeStandardQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                         ISourceCleLeurreIdentification* ASourceCleLeurre);
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// Secondary servers' service logins.
class TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin : public TLogueurCompletQuorlin {
  QL_CLASSE(TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin, TLogueurCompletQuorlin)
public:
  TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                            IMemorisationLoginsServices* AMemorisationLoginsServices);
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// The administration consoles, in administrative mode.
class TLogueurCompletAdminClientRoduruzivaQuorlin : public TLogueurCompletQuorlin {
  QL_CLASSE(TLogueurCompletAdminClientRoduruzivaQuorlin, TLogueurCompletQuorlin)
public:
  TLogueurCompletAdminClientRoduruzivaQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                              ISourceCleLeurreIdentification* ASourceCleLeurre);
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

class TLogueurCompletParToken : public TLogueurComplet {
  QL_CLASSE(TLogueurCompletParToken, TLogueurComplet)
public:
  // Owns both; AGestionnaireIdentification may be nil.
  TLogueurCompletParToken(TLogueurElementaire* ALogueurElementaire,
                          TGestionnaireIdentificationParToken* AGestionnaireIdentification)
      : TLogueurComplet(ALogueurElementaire), FGestionnaireIdentification(AGestionnaireIdentification) {}
  TGestionnaireIdentificationParToken* GestionnaireIdentification() const { return FGestionnaireIdentification.get(); }

protected:
  std::unique_ptr<TGestionnaireIdentificationParToken> FGestionnaireIdentification;
};

// Timetable clients in administrative mode logging in with a token.
class TLogueurCompletParTokenClientModeAdministratif : public TLogueurCompletParToken {
  QL_CLASSE(TLogueurCompletParTokenClientModeAdministratif, TLogueurCompletParToken)
public:
  TLogueurCompletParTokenClientModeAdministratif(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                 TGestionnaireIdentificationParToken* AGestionnaireIdentification);
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// Timetable clients logging in again automatically, any mode.
class TLogueurCompletParTokenPourRelogin : public TLogueurCompletParToken {
  QL_CLASSE(TLogueurCompletParTokenPourRelogin, TLogueurCompletParToken)
public:
  using TLogueurCompletParToken::TLogueurCompletParToken;
  bool EstConcernePar(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                      TypeMethodeDeLogin AMethodeLogin) override;
};

// --- The lists the controller registers ------------------------------------------------------

using TListeLogueursComplets = std::vector<std::unique_ptr<TLogueurComplet>>;

// The first logger of the list concerned by the login; nil: refused.
TLogueurComplet* ChoisirLogueurComplet(const TListeLogueursComplets& ALogueurs,
                                       TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                                       TypeMethodeDeLogin AMethodeLogin);

// One list per delegated login manager (CAS, SAML, WS-Federation).
TListeLogueursComplets LogueursCompletsDelegation(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                  IGestionEnvoiMail* AGestionEnvoiMail);
// The own protocol's.  AAutoriserSPRSeul: the product option of the demo
// HTTP server.  ASourceCleLeurre: the decoy key kept in the settings.
TListeLogueursComplets LogueursCompletsQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI, bool AAutoriserSPRSeul,
                                               IGestionEnvoiMail* AGestionEnvoiMail,
                                               IMemorisationLoginsServices* AMemorisationLoginsServices,
                                               ISourceCleLeurreIdentification* ASourceCleLeurre);
// The token login manager's.
TListeLogueursComplets LogueursCompletsParToken(IGestionBaseUtilisateurs* AGestionBaseUTI);

} // namespace Quorlin
