// The outbox's authentication service: creates sender accounts, checks that
// a user holds an account's recovery key or a secret answer, adds questions,
// resets accounts and changes their sharing, and gives the login token that
// later calls carry.
//
// The account's mail key never leaves the server: every copy is stored
// wrapped under one secret of the account, beside that secret's fingerprint.
// Only connections that the sessions layer logged in are served; the tokens
// given are bound to the caller's connection.  Failed proofs are counted per
// account: past five in fifteen minutes its proofs are refused for fifteen
// minutes, with the messages of a wrong secret.
#pragma once

#include "outbox/GestionDonneesAnnexesBBEE.h"
#include "outbox/I_ServiceAuthentificationBBEE.h"
#include "outbox/ServicesTablesBBEE.h"
#include "outbox/UtilitaireBBBE.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"

#include <functional>

namespace Quorlin {

struct IFabriqueInvocateursInterlocuteurs;
struct IGestionUtilisateurConnecteBBEE;

QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_AdresseExpediteurInconnue, u"L'adresse d'expéditeur est inconnue.")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_PasDeQuestionSecrete,
             u"Aucune question secrète n'existe pour cette adresse.")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_ReponseSecreteIncorrecte, u"La réponse secrète est incorrecte")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_CleRecuperationIncorrecte,
             u"La clé de récupération ne correspond pas à cette adresse.")
// Journal formats: 0 the failure's message, 1 the address in clear.
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalAjoutAdresse, u"%0:s pendant l'ajout de l'adresse %1:s")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalCreationJeton, u"%0:s pendant la création du jeton pour %1:s")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalRecuperationQuestions,
             u"%0:s pendant la récupération des questions de %1:s")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalReinitialisation, u"%0:s pendant la réinitialisation de %1:s")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalModificationPartage,
             u"%0:s pendant la modification du partage de %1:s")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalVerificationCle,
             u"%0:s pendant la vérification de la clé de l'adresse %1:s")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalVerificationReponse,
             u"%0:s pendant la vérification de la réponse secrète de %1:s")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalAjoutQuestion,
             u"%0:s pendant l'ajout d'une question secrète à %1:s")
// 0 the address in clear, 1 the caller.
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalPreuveRefusee_SS,
             u"Preuve refusée pour %0:s : trop d'échecs récents (%1:s)")
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_JournalReinitialisationDemandee_SS,
             u"Réinitialisation du compte %0:s demandée (%1:s)")
// 0 the session, 1 the user's identifier, 2 the connection.
QL_RESSOURCE(ImplServiceBBEE_Authentification, RS_IdentiteAppelant_SDS,
             u"session %0:s, utilisateur %1:d, connexion %2:s")

class TServiceAuthentification : public TImplemente<TServiceBBEE, IServiceAuthentification> {
  QL_CLASSE(TServiceAuthentification, TServiceBBEE)
public:
  static constexpr int32_t NombreEchecsPreuves = 5;
  static constexpr int64_t DelaiEchecsPreuvesMs = 15 * 60 * 1000;

  // The token manager and the connected user are taken from the base's
  // extensions, so they are registered first.  ASessions tells the caller's
  // session; AInterlocuteur is the one whose clients call (their
  // disconnection ends their tokens).  AHorloge counts the failed proofs.
  TServiceAuthentification(TListeProxiesServicesInvocables* AListeProxies, TBaseXiBBEE* ABaseXi,
                           IFabriqueInvocateursInterlocuteurs* AFabrique, IAccesseurLectureSessionCourante* ASessions,
                           IInterlocuteur* AInterlocuteur, TypeHorlogeTicks AHorloge = &TickCountMs);

  void AjouterAdresseAsync(const TypeLoginOffusque& AAdresseEMail, const TypeMotDePasseOffusque& ACleRecuperation,
                           const TypeLoginOffusque& AQuestionSecrete, const TypeMotDePasseOffusque& AReponseSecrete,
                           bool AEstPartagee, const TypeLoginOffusque& ANomUtilisateur,
                           ICallbackAjoutAdresse* ACallback) override;
  void CreerJetonAsync(const TypeLoginOffusque& AAdresseEMail, const TypeMotDePasseOffusque& ACleRecuperation,
                       ICallbackVerificationAdresse* ACallback) override;
  void RecupererQuestionsSecretesAsync(const TypeLoginOffusque& AAdresseEMail,
                                       ICallbackRecuperationQuestionsSecretes* ACallback) override;
  void ReinitialiserCompteAsync(const TypeLoginOffusque& AAdresseEMail, const TypeMotDePasseOffusque& ACleRecuperation,
                                const TypeLoginOffusque& AQuestionSecrete,
                                const TypeMotDePasseOffusque& AReponseSecrete, const TypeLoginOffusque& ANomUtilisateur,
                                ICallbackReinitialisationCompte* ACallback) override;
  void SetEstUneAdressePartagee(const TypeLoginOffusque& AAdresseEMail, bool AEstPartagee,
                                ICallbackMinimaleServiceBEE* ACallback) override;
  void VerifierAdresseAsync(const TypeLoginOffusque& AAdresseEMail, bool AEstConnueProduit,
                            ICallbackVerificationAdresse* ACallback) override;
  void VerifierCleRecuperationAsync(const TypeLoginOffusque& AAdresseEMail,
                                    const TypeMotDePasseOffusque& ACleRecuperation,
                                    ICallbackVerificationCleRecuperation* ACallback) override;
  void VerifierReponseSecreteAsync(const TypeLoginOffusque& AAdresseEMail,
                                   const TypeMotDePasseOffusque& AReponseSecrete,
                                   ICallbackVerificationReponseSecrete* ACallback) override;
  void AjouterQuestionSecrete(const TypeLoginOffusque& AAdresseEMail, const TypeMotDePasseOffusque& ACleRecuperation,
                              const TypeLoginOffusque& AQuestionSecrete, const TypeMotDePasseOffusque& AReponseSecrete,
                              const TypeLoginOffusque& ANomUtilisateur,
                              ICallbackAjoutQuestionSecrete* ACallback) override;

  // Options of the service's calls: they carry the caller's session, not a
  // token.
  static constexpr int32_t AutorisationsService = AutorisationSansJetonBBEE;

protected:
  void DeclarerProxies() override;

private:
  // The address's account status; AEstPartagee its sharing.
  TypeStatutAdresseBBEE StatutAdresse(const TypeLoginOffusque& AAdresse, bool AEstConnueProduit, bool& AEstPartagee);
  // The sender of the address; RS_AdresseExpediteurInconnue without one.
  uint32_t ExpediteurDe(const TypeLoginOffusque& AAdresse);
  // The secret's key article of the sender, with the derivation that opens
  // it; 0 when none.  Counts the failure or the success of the proof.
  uint32_t ChercherCle(uint32_t AExpediteur, const TypeLoginOffusque& AAdresse, const TypeMotDePasseOffusque& ASecret,
                       TypeDerivationSecretBBBE& ADerivation);
  bool VerifierCleRecuperation(const TypeLoginOffusque& AAdresse, const TypeMotDePasseOffusque& ACleRecuperation);
  void EnregistrerCleChiffrement(uint32_t AExpediteur, const TypeLoginOffusque& AAdresse,
                                 const TypeMotDePasseOffusque& ASecret, const TBytes& ACleMail);
  void AjouterAdresse(const TypeLoginOffusque& AAdresse, const TypeMotDePasseOffusque& ACleRecuperation,
                      const TypeLoginOffusque& AQuestion, const TypeMotDePasseOffusque& AReponse, bool AEstPartagee,
                      const TypeLoginOffusque& ANomUtilisateur);
  void EnregistrerQuestionSecrete(const TypeLoginOffusque& AAdresse, const TypeMotDePasseOffusque& ACleRecuperation,
                                  const TypeLoginOffusque& AQuestion, const TypeMotDePasseOffusque& AReponse,
                                  const TypeLoginOffusque& ANomUtilisateur);
  TypeMotDePasseOffusque VerifierReponseSecrete(const TypeLoginOffusque& AAdresse,
                                                const TypeMotDePasseOffusque& AReponse);
  void ReinitialiserCompte(const TypeLoginOffusque& AAdresse, const TypeMotDePasseOffusque& ACleRecuperation,
                           const TypeLoginOffusque& AQuestion, const TypeMotDePasseOffusque& AReponse,
                           const TypeLoginOffusque& ANomUtilisateur);
  void ModifierPartage(const TypeLoginOffusque& AAdresse, bool AEstPartagee);
  TypeJetonLoginBBEE CreerJeton(const TypeLoginOffusque& AAdresse, const TypeMotDePasseOffusque& ACleRecuperation);

  // One operation: the base's lock, the caller's connection checked, the
  // work; a failure is journalled from AFormatJournal (nil: not journalled)
  // and reported through the callback.
  void Executer(ICallbackServiceBEE* ACallback, const TChaineRessource* AFormatJournal,
                const TypeLoginOffusque& AAdresse, const std::function<void()>& ATravail);
  String IdentiteAppelant();
  void Journaliser(const String& ATexte);

  TRef<IFabriqueInvocateursInterlocuteurs> FFabrique;
  TRef<IGestionJetonsLoginBBEE> FJetons;
  TRef<IAccesseurLectureSessionCourante> FSessions;
  IInterlocuteur* FInterlocuteur; // the base's: it outlives its services
  TRef<TBlacklistageParLogin> FEchecsPreuves;
  TGUID FConnexion; // the caller of the operation being served
};

} // namespace Quorlin
