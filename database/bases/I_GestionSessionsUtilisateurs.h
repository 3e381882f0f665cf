// The user-session manager, as the record database uses it: which session
// the code now running works for, and the switch to another one around a
// remote call.
#pragma once

#include "foundation/Version.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

// A call in a session that ended, told what ended it.
QL_RESSOURCE(I_GestionSessionsUtilisateurs, RS_SessionTerminee_S,
             u"Votre session a pris fin : %s. Connectez-vous de nouveau.")

// That call's refusal.  Not serialisable on purpose: the link carries it as
// any plain exception, its message with its class's name, which every
// console reads; a console that knows the name goes back to its login.
QL_EXCEPTION(ESessionTerminee, Exception)
// AErreur is that refusal, raised here or answered by a peer.
inline bool EstSessionTerminee(const Exception& AErreur) {
  if (dynamic_cast<const ESessionTerminee*>(&AErreur)) return true;
  const auto* rendue = dynamic_cast<const EExceptionRendueSerialisable*>(&AErreur);
  return rendue && rendue->NomClasseExceptionOrigine() == String(ESessionTerminee::Classe().ClassName());
}

struct IInterlocuteur;
struct IInstanciateurQui;
struct IRemplisseurSessionUtilisateur;

// Something done to each session of a client before it is closed.
struct IActionSurSession : IInterface {
  QL_INTERFACE(IActionSurSession, IInterface, "{8ECE32AF-22B1-4A69-B3C9-4687745C6645}")
  virtual void Executer(ISessionUtilisateur* ASession) = 0;
};

// The connected programs, by kind.
struct TypeDecompteSessions {
  int32_t NbClientsLourd = 0;
  int32_t NbServeursHttp = 0;
  int32_t NbServicesWeb = 0;
  int32_t NbClientsEchangeData = 0;
  int32_t NbRelais = 0;
  int32_t NbServeurs = 0;
};

// One connected session as the administrators' list shows it.  The product,
// application kind and status hold the ordinals of TypeProduitQuorlin,
// TypeGenreApplicationQuorlin and TypeStatutConnexion; what a row's kind
// does not fill stays zero or empty.
struct TypeAffichageSession {
  TGUID IdSession;
  TGUID IdInterlocuteur;
  uint32_t IdentUtilisateur = 0;
  bool ConnexionDirecte = false;
  TGUID IdentifiantPasserelle;
  double HeureCreation = 0;  // local date-time
  String NomPoste;
  String NomEspace;
  uint8_t GenreProduit = 0;
  uint8_t GenreApplication = 0;
  String StrVersion;
  uint8_t Statut = 0;
  uint8_t GetGenreIndividuGUC = 0;
  String StrIdentite;
};
QL_CHAMPS(TypeAffichageSession, IdSession, IdInterlocuteur, IdentUtilisateur, ConnexionDirecte, IdentifiantPasserelle,
          HeureCreation, NomPoste, NomEspace, GenreProduit, GenreApplication, StrVersion, Statut, GetGenreIndividuGUC,
          StrIdentite)

// How many sessions use a product in a login mode (rich clients) or a space
// (HTTP clients).
struct TypeDecompteSurveillanceSessions {
  String Produit;
  String Espace;
  bool ClientLourd = false;
  int32_t Nombre = 0;
};
QL_CHAMPS(TypeDecompteSurveillanceSessions, Produit, Espace, ClientLourd, Nombre)

// GetSessionsAffichage: the rich clients, the HTTP clients of spaces.
inline constexpr uint8_t AffichageSessionsClientsLourds = 1;
inline constexpr uint8_t AffichageSessionsEspaces = 2;

// No impersonation section was entered.
inline constexpr int32_t NiveauImpersonnalisationAucun = 2147483647;

// What a remote call saves and restores around its execution.
struct TypeContexteRestaurationSession {
  TGUID IdSession;
  int32_t NiveauImpersonnalisation = 0;
};

// The holder of the current session; its readers see it through
// IAccesseurLectureSessionCourante.
struct IGestionSessionCourante : IAccesseurLectureSessionCourante {
  QL_INTERFACE(IGestionSessionCourante, IAccesseurLectureSessionCourante, "{212ED293-A281-4E8F-B336-3F102D3BCBAE}")
  virtual void SetSessionCourante(ISessionUtilisateur* ASession) = 0;
};

struct IGestionSessionsUtilisateurs : IInterface {
  QL_INTERFACE(IGestionSessionsUtilisateurs, IInterface, "{59D87A08-083F-4770-AC2B-2CB3ED9982C1}")
  virtual TRef<IGestionSessionCourante> GetAccesseurSessionCourante() = 0;
  // The active session of that identifier, or nil.  The null identifier is
  // the application's own and is refused.
  virtual TRef<ISessionUtilisateur> GetSession(const TGUID& AIdSession) = 0;
  virtual bool ExisteSession(const TGUID& AIdSession, bool AInclureGelees) = 0;
  virtual void AjouterInstanciateurQui(IInstanciateurQui* AInstanciateur) = 0;
  virtual void AjouterRemplisseurSession(IRemplisseurSessionUtilisateur* ARemplisseur) = 0;
  // Forgets every session and filler without any notification.
  virtual void Vider() = 0;
  virtual void CreerSessionApplicative() = 0;
  // The frozen session of that token when its identity is the same, else a
  // new one.
  virtual TRef<ISessionUtilisateur> CreerSessionClientExecutable(
      uint8_t AProduit, uint8_t AGenreClient, const TypeVersion& AVersion, const String& ANomPoste,
      bool AConnexionDirecte, const TGUID& AIdPasserelle, bool AClientLocal, const TGUID& AIdSession,
      const TGUID& AJeton, const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur, uint8_t AStatutDemande,
      uint8_t AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBasePubliee, uint8_t AProtocole,
      uint8_t AModeLogin, bool ARendreCourante, uint32_t ADonneeCreation) = 0;
  virtual TRef<ISessionUtilisateur> CreerSessionClientHttp(const TGUID& AIdSession, const TGUID& AIdInterlocuteur,
                                                           IInterlocuteur* AInterlocuteur, uint8_t AStatutDemande,
                                                           uint8_t AStatut, uint8_t AGenreUtilisateur,
                                                           uint32_t AIdentUtilisateur, uint8_t AProtocole,
                                                           bool ARendreCourante, const String& ANomEspace) = 0;
  // ADroitsApi: the rights object of the API caller.
  virtual TRef<ISessionUtilisateur> CreerSessionApi(const TGUID& AIdSession, uint8_t AGenreUtilisateur,
                                                    uint32_t AIdentUtilisateur, IInterface* ADroitsApi) = 0;
  // Closes (freezes) the current client session and returns to the
  // application's own.
  virtual void FermerSessionCourante() = 0;
  // The identifiers of the sessions closed.
  virtual std::vector<TGUID> FermerSessionsInterlocuteur(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur,
                                                         const std::vector<TRef<IActionSurSession>>& AActions,
                                                         bool ADefinitive) = 0;
  virtual void FermerSessionsClientsHttp() = 0;
  virtual void FermerSessionClient(const TGUID& AIdSession, IInterlocuteur* AInterlocuteur) = 0;
  virtual void FermerSessionApi(const TGUID& AIdSession) = 0;
  // Closes for good every session of that user of the user base whose kind
  // is in AGenres (bit n for the TypeGenreSession of ordinal n), the frozen
  // ones of those kinds dropped too: none comes back with its token.  Each
  // keeps ARaison as what ended it.
  virtual void TerminerSessionsUtilisateur(uint32_t AIdentUtilisateur, uint8_t AGenres, const String& ARaison) = 0;
  // Closes that client session for good, ARaison kept as what ended it.
  virtual void TerminerSession(const TGUID& AIdSession, const String& ARaison) = 0;
  // What ended the session of that identifier during this run, as the
  // closing said it; empty when no closing of this run named it.
  virtual String RaisonFinSession(const TGUID& AIdSession) = 0;
  // Makes the session current (level -1); an unknown identifier raises when
  // AExigee (saying what ended it when this run closed it), otherwise
  // answers nil.  The session is not counted for the
  // caller: it stays while it is the calling thread's current one.
  virtual ISessionUtilisateur* ActiverSession(const TGUID& AIdSession, bool AExigee) = 0;
  // Level -1 keeps the previous session's temporary extensions.
  virtual void ChangerSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveau) = 0;
  virtual void PartagerJetonSession(const TGUID& AIdInterlocuteurCourant, const TGUID& AIdNouvelInterlocuteur,
                                    IInterlocuteur* ANouvelInterlocuteur, const TGUID& AIdSession) = 0;
  // The null identifier and -1 when no session is current.
  virtual TypeContexteRestaurationSession GetContexteRestauration() = 0;
  // The saved session, when still open, becomes current again; otherwise
  // none is.
  virtual void RestaurerContexte(const TypeContexteRestaurationSession& AContexte) = 0;
  virtual void ActualiserSessions() = 0;
  // AVieillesSeulement: only those frozen for the whole delay.
  virtual void PurgerSessionsGelees(bool AVieillesSeulement) = 0;
  virtual void Finaliser() = 0;
  virtual TypeDecompteSessions GetDecompteSessions() = 0;
  virtual void LibererSessions() = 0;
  // The frozen session of an obfuscated token, left frozen; nil when the
  // block does not de-obfuscate.
  virtual TRef<ISessionUtilisateur> GetSessionGeleeParJeton(const TBytes& AJetonOffusque) = 0;
  virtual TRef<ISessionUtilisateur> DegelerSession(const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                                   IInterlocuteur* AInterlocuteur, const TGUID& ANouveauJeton,
                                                   const TypeInfosQuiSession& AInfosQui) = 0;

  // The questions below read the active sessions only, never the frozen
  // ones, and change nothing.
  //
  // A detached session with the source's identity and information, for
  // work that runs as the source outside the active sessions: null
  // identifier, a new random token, no link.  Never registered nor
  // current; the caller owns it.
  virtual TRef<ISessionUtilisateur> CreerCopieSession(ISessionUtilisateur* ASource) = 0;
  virtual TRef<ISessionUtilisateur> CreerCopieSessionCourante() = 0;
  // The first session of that kind and identity; the product and
  // application kind are compared for the applicative and rich-client
  // sessions, the product alone for the API ones.
  virtual TRef<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenre, uint8_t AProduit,
                                                    uint8_t AGenreApplication, uint8_t AGenreIndividu,
                                                    uint32_t AIdentIndividu) = 0;
  // AGenres: bit n for the TypeGenreSession of ordinal n.
  virtual std::vector<TRef<ISessionUtilisateur>> GetSessions(uint8_t AGenres) = 0;
  // AOptions: AffichageSessionsClientsLourds, AffichageSessionsEspaces.
  // The local client's session is never listed.
  virtual std::vector<TypeAffichageSession> GetSessionsAffichage(uint8_t AOptions) = 0;
  virtual std::vector<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() = 0;
};

} // namespace Quorlin
