// The spine of every login on the controller.  Whatever the protocol, the
// login service that talks to the client ends the exchange with Loguer: the
// manager picks the complete logger of the client kind and login mode, lets
// it check the user, decides the access granted, creates the session (or
// thaws it on an automatic relogin), prepares the account securing, reports
// to the gateway that relayed the client and fires the login events.  The
// per-protocol managers derive from it and differ only by their protocol,
// their collaborators and their loggers.
#pragma once

#include "communication/Type_MethodeDeLogin.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "login/GestionCallbackPasserellesLogin.h"
#include "operations/journals/I_CustomJournal.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"
#include "userbase/login/Logueurs.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;

QL_RESSOURCE(GestionnaireLoginServeur, RS_ReconnexionImpossible, u"Erreur interne. Reconnexion impossible")
QL_RESSOURCE(GestionnaireLoginServeur, RS_SessionReloginIntrouvable_S,
             u"Impossible de retrouver la session par le token de reconnexion %s")

struct IGestionnaireLoginServeur : IInterface {
  QL_INTERFACE(IGestionnaireLoginServeur, IInterface, "{1D43304D-F33D-48A2-B580-7A75715E2E75}")
  virtual void InitialiserLogin(const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteur,
                                const String& ANomServiceLogin, const String& AContexte) = 0;
  virtual TypeResultatReponseLogin Loguer(
      const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteurSource,
      IInterlocuteur* AInterlocuteur, TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
      TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee, uint32_t AIdentUtilisateurBasePubliee,
      uint32_t AIdentServeurDonnees, TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
      const TypeJetonLogin& AJetonRelogin, const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
      const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
      const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeMotDePasseOffusque& ATokenReconnexion,
      TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonLogin,
      TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) = 0;
  virtual void Deloguer(const TGUID& AIdSession, const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur) = 0;
};

// Run on each session closed at logout: the account securing forgets what
// it kept for the session.
class TActionPreDeloginSession : public TImplemente<TObjetInterfacable, IActionSurSession> {
  QL_CLASSE(TActionPreDeloginSession, TObjetInterfacable)
public:
  TActionPreDeloginSession() = default;
  void Executer(ISessionUtilisateur* ASession) override;
};

// What the journal shows of a reconnection token: the start of its SHA-256,
// enough to match two lines, useless to open a session.
String EmpreinteJetonTrace(const String& AJeton);

// Holds no per-login state and takes no lock.
class TGestionnaireLoginServeur : public TImplemente<TObjetInterfacable, IGestionnaireLoginServeur> {
  QL_CLASSE(TGestionnaireLoginServeur, TObjetInterfacable)
public:
  // AGestionCallbacksPasserelles and AGestionSessions may be nil (no gateway
  // report; no session).
  TGestionnaireLoginServeur(TypeProtocoleLogin AProtocole, IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
                            IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                            IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
                            IGestionSessionsUtilisateurs* AGestionSessions);
  ~TGestionnaireLoginServeur() override;

  void InitialiserLogin(const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteur,
                        const String& ANomServiceLogin, const String& AContexte) override;
  TypeResultatReponseLogin Loguer(
      const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteurSource,
      IInterlocuteur* AInterlocuteur, TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
      TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee, uint32_t AIdentUtilisateurBasePubliee,
      uint32_t AIdentServeurDonnees, TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
      const TypeJetonLogin& AJetonRelogin, const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
      const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
      const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeMotDePasseOffusque& ATokenReconnexion,
      TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonLogin,
      TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override;
  void Deloguer(const TGUID& AIdSession, const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur) override;

  // The manager owns it from then on.
  void AjouterLogueur(TLogueurComplet* ALogueur);
  // Appends a whole list, in its order.
  void AjouterLogueurs(TListeLogueursComplets ALogueurs);
  // The first registered logger concerned; nil when none.
  TLogueurComplet* GetLogueurConcerne(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                                      TypeMethodeDeLogin AMethodeLogin);
  // An unknown gateway fires the absence event; the empty GUID is a direct
  // client and reports nothing.
  bool TryGetCallbackPasserelle(const TGUID& AIdPasserelle, TRef<ICallbackPasserelleLogin>& ACallback);
  TRef<ICallbackPasserelleLogin> GetCallbackPasserelle(const TGUID& AIdPasserelle);

  TypeProtocoleLogin Protocole() const { return FProtocole; }

protected:
  void SignalerReponseLoginPasserelle(ICallbackPasserelleLogin* ACallback, const TGUID& AIdInterlocuteurLogin,
                                      const String& ANomPoste, TypeProduitQuorlin AGenreProduit,
                                      TypeGenreApplicationQuorlin AGenreClient, const TypeVersion& AVersion,
                                      TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatutObtenu,
                                      bool ARetrogradeEnConsult, uint8_t AGenreUtilisateur,
                                      uint32_t AIdentUtilisateur, TypeModeDeLogin AModeDeLogin,
                                      const TypeJetonLogin& AJetonLogin,
                                      const TypeMotDePasseOffusque& ATokenReconnexion, const TGUID& AIdReconnexion);
  // The access granted to an accepted login.
  TypeStatutConnexion ChoisirStatut(TypeDemandeJeton ADemanderJeton, TypeStatutConnexion AStatutDemande,
                                    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee,
                                    uint32_t AIdentServeurDonnees);
  // A session identifier for a new session: AJetonRelogin when no open
  // session of another user holds it, else a fresh one.
  TGUID ChoisirIdSession(const TypeJetonLogin& AJetonRelogin, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur);
  TGestionnaireInvocateursMultiples* Invocateurs();

  TypeProtocoleLogin FProtocole;
  TRef<IGestionCallbackPasserellesLogin> FGestionCallbacksPasserelles;
  TRef<IGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
  TRef<IGestionEvenementsLogin> FGestionEvenementsLogin;
  TRef<ICustomJournal> FJournal;
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TListeLogueursComplets FLogueurs;
};

// The managers of each protocol expose the three operations again through
// their own interface, which derives from IGestionnaireLoginServeur: they
// are the base manager's.
template <class IGestionnaireProtocole>
class TGestionnaireLoginServeurProtocole : public TImplemente<TGestionnaireLoginServeur, IGestionnaireProtocole> {
public:
  using TImplemente<TGestionnaireLoginServeur, IGestionnaireProtocole>::TImplemente;

  void InitialiserLogin(const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteur,
                        const String& ANomServiceLogin, const String& AContexte) override {
    TGestionnaireLoginServeur::InitialiserLogin(ANomCanal, AIdPasserelle, AIdInterlocuteur, ANomServiceLogin,
                                                AContexte);
  }
  TypeResultatReponseLogin Loguer(
      const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdInterlocuteurSource,
      IInterlocuteur* AInterlocuteur, TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AProduit,
      TypeGenreClientMetier AGenreClientMetier, TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBaseDemandee, uint32_t AIdentUtilisateurBasePubliee,
      uint32_t AIdentServeurDonnees, TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
      const TypeJetonLogin& AJetonRelogin, const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
      const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
      const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TypeMotDePasseOffusque& ATokenReconnexion,
      TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonLogin,
      TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override {
    return TGestionnaireLoginServeur::Loguer(
        ANomCanal, AIdPasserelle, AIdInterlocuteurSource, AInterlocuteur, AGenreClient, AProduit, AGenreClientMetier,
        AModeLogin, AMethodeLogin, AGenreUtilisateur, AIdentUtilisateurBaseDemandee, AIdentUtilisateurBasePubliee,
        AIdentServeurDonnees, AStatutDemande, ADemanderJeton, AJetonRelogin, AIdentifiantSystemeSourceConnexion,
        AAnciensIdentifiantsSystemeSourceConnexion, AJetonReconnexionDoubleAuth, ATokenReconnexion, AStatutObtenu,
        ARetrogradeEnConsult, AJetonLogin, AInfosIHMSecurisationCompte);
  }
  void Deloguer(const TGUID& AIdSession, const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur) override {
    TGestionnaireLoginServeur::Deloguer(AIdSession, AIdInterlocuteur, AInterlocuteur);
  }
};

// Journal indentation held for a scope: the closing line is written by the
// caller after Fin, and the indentation goes on every exit.
class TIndentationJournal {
public:
  explicit TIndentationJournal(ICustomJournal* AJournal);
  ~TIndentationJournal();
  TIndentationJournal(const TIndentationJournal&) = delete;
  TIndentationJournal& operator=(const TIndentationJournal&) = delete;
  void Fin();

private:
  ICustomJournal* FJournal;
};

} // namespace Quorlin
