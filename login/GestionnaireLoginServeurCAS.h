// Logins through a CAS server.  The client hands the ticket its browser
// received; the manager has it validated by the CAS delegation, identifies
// the user the answer names, reports to the gateway and the login events,
// and answers the client's callback, exactly once, with the sealed login
// data and the channel's new secret enciphered with a key drawn from the
// ticket.  A client that later presents only its CAS identifier is believed
// only when this controller validated a ticket naming it, for the same peer
// and delegation, shortly before, and only once.
#pragma once

#include "login/GestionDonneesLogin.h"
#include "login/GestionnaireLoginServeur.h"
#include "login/delegation/ClientCas.h"
#include "login/delegation/GestionDelegationDAuthentification.h"

#include <deque>
#include <mutex>

namespace Quorlin {

QL_RESSOURCE(GestionnaireLoginServeurCAS, RS_TraceSurReussite_S, u"[TGestionnaireLoginServeurCAS.SurReussite] %0:s")
QL_RESSOURCE(GestionnaireLoginServeurCAS, RS_TraceVecteurVide,
             u"[TGestionnaireLoginServeurCAS.SurReussite] Le vecteur d'identité est vide")
QL_RESSOURCE(GestionnaireLoginServeurCAS, RS_TraceVerification_S,
             u"[TGestionnaireLoginServeurCAS.SurReussiteVerification] %0:s")
QL_RESSOURCE(GestionnaireLoginServeurCAS, RS_TraceVerificationVecteurVide,
             u"[TGestionnaireLoginServeurCAS.SurReussiteVerification] Le vecteur d'identité est vide")
QL_RESSOURCE(GestionnaireLoginServeurCAS, RS_IdentifiantNonValide_S,
             u"[TGestionnaireLoginServeurCAS.VerifierIdentifiantCas] Identifiant CAS refusé : aucun ticket validé ne le "
             u"désigne pour le pair %0:s")
QL_RESSOURCE(GestionnaireLoginServeurCAS, RS_TraceEchecReponse_S,
             u"[TGestionnaireLoginServeurCAS] La réponse n'a pas pu être envoyée au client : %0:s")

struct IGestionnaireLoginServeurCAS : IGestionnaireLoginServeur {
  QL_INTERFACE(IGestionnaireLoginServeurCAS, IGestionnaireLoginServeur, "{8C40CFB5-882E-4C7D-BFBD-CB650E6CB33B}")
  // Raises what starting the validation raised; the answer goes to ACallback.
  virtual void ValiderTicketCas(const TGUID& AIdInterlocuteurLogin, const TypeDonneesClientLogin& ADonneesClientLogin,
                                const TypeLoginOffusque& ATicketCas, const TGUID& AIdentifiantDelegation,
                                ICallbackLoginCas* ACallback) = 0;
  virtual void ValiderTicketCasPourVerification(const TGUID& AIdSession,
                                                const TypeDonneesClientLogin& ADonneesClientLogin,
                                                const TypeLoginOffusque& ATicketCas,
                                                const TGUID& AIdentifiantDelegation, ICallbackLoginCas* ACallback) = 0;
  virtual TypeResultatReponseLogin VerifierIdentifiantCas(const TGUID& AIdInterlocuteurLogin,
                                                          const TypeDonneesClientLogin& ADonneesClientLogin,
                                                          const TypeLoginOffusque& AIdentifiantCas,
                                                          const TGUID& AIdParametresDelegation,
                                                          uint8_t& AGenreUtilisateur, uint32_t& AIdentUtilisateur,
                                                          uint32_t& AIdentUtilisateurAnneePublication) = 0;
};

class TGestionnaireLoginServeurCAS : public TGestionnaireLoginServeurProtocole<IGestionnaireLoginServeurCAS> {
  QL_CLASSE(TGestionnaireLoginServeurCAS, TGestionnaireLoginServeur)
public:
  // How long a validated identifier may be presented alone.
  static constexpr int64_t DureeIdentifiantValideMs = 10 * 60 * 1000;
  // Identifiers remembered at most (the oldest are forgotten first).
  static constexpr size_t MaxIdentifiantsValides = 10000;

  // AGestionDonneesLogin: the sealer the CAS login service opens blocks with.
  TGestionnaireLoginServeurCAS(IInterlocuteur* AInterlocuteur,
                               IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
                               IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                               IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
                               IGestionSessionsUtilisateurs* AGestionSessions,
                               IGestionDelegationDAuthentification* AGestionDelegations,
                               IGestionDonneesLogin* AGestionDonneesLogin, TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TGestionnaireLoginServeurCAS() override;

  void ValiderTicketCas(const TGUID& AIdInterlocuteurLogin, const TypeDonneesClientLogin& ADonneesClientLogin,
                        const TypeLoginOffusque& ATicketCas, const TGUID& AIdentifiantDelegation,
                        ICallbackLoginCas* ACallback) override;
  void ValiderTicketCasPourVerification(const TGUID& AIdSession, const TypeDonneesClientLogin& ADonneesClientLogin,
                                        const TypeLoginOffusque& ATicketCas, const TGUID& AIdentifiantDelegation,
                                        ICallbackLoginCas* ACallback) override;
  TypeResultatReponseLogin VerifierIdentifiantCas(const TGUID& AIdInterlocuteurLogin,
                                                  const TypeDonneesClientLogin& ADonneesClientLogin,
                                                  const TypeLoginOffusque& AIdentifiantCas,
                                                  const TGUID& AIdParametresDelegation, uint8_t& AGenreUtilisateur,
                                                  uint32_t& AIdentUtilisateur,
                                                  uint32_t& AIdentUtilisateurAnneePublication) override;

  // The answers of the CAS delegations, on the main thread.
  void SurErreur(const TIdentifiantCasAsync& AIdentifiantAppel, const String& AMessage,
                 const TypeJournalisationEchecCASCP& AJournalisationEchec);
  void SurReussite(const TIdentifiantCasAsync& AIdentifiantAppel, const String& ATicketCas, const TBytes& AReponse);

  IGestionDonneesLogin* GestionDonneesLogin() const { return FGestionDonneesLogin.Get(); }
  IGestionDelegationDAuthentification* GestionDelegations() const { return FGestionDelegations.Get(); }
  INotifEvenementCas* Notifications() const { return FAbonne.Get(); }

private:
  TRef<IDelegationAuthentification> DelegationCas(const TGUID& AIdentifiant);
  void Valider(const TIdentifiantCasAsync& AIdentifiantAppel, const TypeLoginOffusque& ATicketCas);
  void Repondre(ICallbackLoginCas* ACallback, TypeResultatReponseLogin AResultat, uint8_t AGenre, uint32_t AIdent,
                const TBytes& AOpaque, const TBytes& ASecret);
  void RepondreErreur(ICallbackLoginCas* ACallback, const String& AMessage);
  void RapporterIdentification(const String& ANomCanal, const TGUID& AIdInterlocuteur, const TGUID& AIdPasserelle,
                               uint8_t AGenre, uint32_t AIdentPublie, const String& AIdentite,
                               TypeResultatReponseLogin AResultat);
  TypeResultatReponseLogin Verifier(const TIdentifiantCasAsync& AIdentifiantAppel, const TBytes& AReponse);
  // The identity the answer gives, read by the reader of the method used;
  // nil, traced on the delegation's journal, for a failure or nobody.
  std::unique_ptr<TResultatAuthentification> LireIdentite(IDelegationAuthentification* ADelegation,
                                                          const TIdentifiantCasAsync& AIdentifiantAppel,
                                                          const TBytes& AReponse, const String& ATraceEchec,
                                                          const String& ATraceVide);
  void SurReussiteLogin(const TIdentifiantCasAsync& AIdentifiantAppel, const String& ATicketCas,
                        const TBytes& AReponse);
  void MemoriserIdentifiant(const TGUID& AIdInterlocuteur, const TGUID& AIdDelegation, const String& AIdentifiant);
  bool ConsommerIdentifiant(const TGUID& AIdInterlocuteur, const TGUID& AIdDelegation, const String& AIdentifiant);

  struct TypeIdentifiantValide {
    TGUID IdInterlocuteur;
    TGUID IdDelegation;
    String Identifiant;
    int64_t Expiration;
  };

  TRef<INotifEvenementCas> FAbonne;
  TRef<IGestionDelegationDAuthentification> FGestionDelegations;
  TRef<IGestionDonneesLogin> FGestionDonneesLogin;
  TRef<IInterlocuteur> FInterlocuteur;
  TypeHorlogeTicks FHorloge;
  std::mutex FVerrouIdentifiants;
  std::deque<TypeIdentifiantValide> FIdentifiantsValides;
};

} // namespace Quorlin
