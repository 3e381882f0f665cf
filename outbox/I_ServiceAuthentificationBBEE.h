// The remotely callable authentication service of the outbox and the
// callbacks through which each of its operations answers.  Addresses,
// questions and user names travel scrambled as logins, recovery keys and
// answers as passwords.
#pragma once

#include "outbox/GestionJetonsLoginBBEE.h"
#include "outbox/TablesBBEE.h"
#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

// The base of every outbox callback.
struct ICallbackServiceBEE : IInterface {
  // SurErreur passes a message and nothing else: a client gets no error code or token with it. The
  // callbacks below inherit it, so an implementation must supply it beside its own answers.
  QL_INTERFACE(ICallbackServiceBEE, IInterface, "{3BBF84D6-3A5F-4000-B1AD-8C04F1AA1E29}")
  virtual void SurErreur(const String& AMessage) = 0;
};
// The list gives the method's name, then its parameter names in declaration order. It is kept by
// hand: a method or parameter changed above has to be changed here too.
QL_SERVICE_INVOCABLE(ICallbackServiceBEE, (SurErreur, AMessage))

struct ICallbackAjoutAdresse : ICallbackServiceBEE {
  // Answers AjouterAdresseAsync. The token is all that comes back; the address and key the client
  // sent are not repeated.
  QL_INTERFACE(ICallbackAjoutAdresse, ICallbackServiceBEE, "{D022476A-30E4-4347-8B4D-D417E002D0E2}")
  virtual void SurAjoutAdresse(TypeJetonLoginBBEE AJeton) = 0;
};
// The inherited SurErreur is named again, ahead of the interface's own method; the derived
// callbacks below keep this order.
QL_SERVICE_INVOCABLE(ICallbackAjoutAdresse, (SurErreur, AMessage), (SurAjoutAdresse, AJeton))

struct ICallbackAjoutQuestionSecrete : ICallbackServiceBEE {
  // Same shape as ICallbackAjoutAdresse, but a type of its own with its own identifier, so one
  // cannot be passed where the other is expected.
  QL_INTERFACE(ICallbackAjoutQuestionSecrete, ICallbackServiceBEE, "{12D4E7B4-68E0-428E-AAF4-E0872FE41972}")
  virtual void SurAjoutQuestionSecrete(TypeJetonLoginBBEE AJeton) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackAjoutQuestionSecrete, (SurErreur, AMessage), (SurAjoutQuestionSecrete, AJeton))

struct ICallbackMinimaleServiceBEE : ICallbackServiceBEE {
  // SurFinTraitement carries no data and only tells that the work has ended.
  // SetEstUneAdressePartagee answers through it, so its client gets no token back.
  QL_INTERFACE(ICallbackMinimaleServiceBEE, ICallbackServiceBEE, "{030AB9C3-30E5-46B7-A4CA-13A96ADA13A1}")
  virtual void SurFinTraitement() = 0;
};
QL_SERVICE_INVOCABLE(ICallbackMinimaleServiceBEE, (SurErreur, AMessage), (SurFinTraitement))

using TypeTableauLoginsOffusques = std::vector<TypeLoginOffusque>;

// Both arrays come in one call and have the same type: exchanging them still compiles, and would
// present user names as questions.
struct ICallbackRecuperationQuestionsSecretes : ICallbackServiceBEE {
  QL_INTERFACE(ICallbackRecuperationQuestionsSecretes, ICallbackServiceBEE, "{838FACDB-75E0-4BCE-8AB5-0055B114D382}")
  virtual void SurRecuperationQuestionsSecretes(const TypeTableauLoginsOffusques& AQuestions,
                                                const TypeTableauLoginsOffusques& AUtilisateurs) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackRecuperationQuestionsSecretes, (SurErreur, AMessage),
                     (SurRecuperationQuestionsSecretes, AQuestions, AUtilisateurs))

struct ICallbackReinitialisationCompte : ICallbackServiceBEE {
  QL_INTERFACE(ICallbackReinitialisationCompte, ICallbackServiceBEE, "{869280AA-CD00-43B7-890B-572F4C8B1968}")
  virtual void SurReinitialisationCompte(TypeJetonLoginBBEE AJeton) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackReinitialisationCompte, (SurErreur, AMessage), (SurReinitialisationCompte, AJeton))

struct ICallbackVerificationAdresse : ICallbackServiceBEE {
  // Shared by VerifierAdresseAsync and CreerJetonAsync, so an implementation has to provide both
  // answers whichever operation it is passed to. The status and the shared flag are in both; only
  // SurCreationJeton adds a token.
  QL_INTERFACE(ICallbackVerificationAdresse, ICallbackServiceBEE, "{6C32E4C5-F678-49F7-8DCA-E122F7CA9D51}")
  virtual void SurVerificationAdresse(TypeStatutAdresseBBEE AStatutAdresseBBEE, bool AEstPartagee) = 0;
  virtual void SurCreationJeton(TypeJetonLoginBBEE AJeton, TypeStatutAdresseBBEE AStatutAdresseBBEE,
                                bool AEstPartagee) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackVerificationAdresse, (SurErreur, AMessage),
                     (SurVerificationAdresse, AStatutAdresseBBEE, AEstPartagee),
                     (SurCreationJeton, AJeton, AStatutAdresseBBEE, AEstPartagee))

struct ICallbackVerificationCleRecuperation : ICallbackServiceBEE {
  QL_INTERFACE(ICallbackVerificationCleRecuperation, ICallbackServiceBEE, "{B69136C3-8557-4700-8768-532A74882693}")
  virtual void SurVerificationCleRecuperation(TypeJetonLoginBBEE AJeton) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackVerificationCleRecuperation, (SurErreur, AMessage),
                     (SurVerificationCleRecuperation, AJeton))

struct ICallbackVerificationReponseSecrete : ICallbackServiceBEE {
  // Besides the token this returns the recovery key, still scrambled. A client that had only the
  // secret answer can then call the operations that require the key, such as
  // AjouterQuestionSecrete.
  QL_INTERFACE(ICallbackVerificationReponseSecrete, ICallbackServiceBEE, "{1C8393DC-DF40-48DF-A0B9-FA38A34F654A}")
  virtual void SurVerificationReponseSecrete(TypeJetonLoginBBEE AJeton,
                                             const TypeMotDePasseOffusque& ACleRecuperation) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackVerificationReponseSecrete, (SurErreur, AMessage),
                     (SurVerificationReponseSecrete, AJeton, ACleRecuperation))

struct IServiceAuthentification : IInterface {
  // The operations return void and take their callback last, so the outcome has to reach the
  // client through that callback. This holds too for SetEstUneAdressePartagee and
  // AjouterQuestionSecrete, whose names lack the Async suffix. The address is the first argument
  // throughout and names the account concerned.
  QL_INTERFACE(IServiceAuthentification, IInterface, "{BDF922CD-841F-4E47-BB95-28D3D567AD6F}")
  virtual void AjouterAdresseAsync(const TypeLoginOffusque& AAdresseEMail,
                                   const TypeMotDePasseOffusque& ACleRecuperation,
                                   const TypeLoginOffusque& AQuestionSecrete,
                                   const TypeMotDePasseOffusque& AReponseSecrete, bool AEstPartagee,
                                   const TypeLoginOffusque& ANomUtilisateur, ICallbackAjoutAdresse* ACallback) = 0;
  // The recovery key goes with the address here, whereas VerifierAdresseAsync sends only a flag
  // beside it; both take the same callback type.
  virtual void CreerJetonAsync(const TypeLoginOffusque& AAdresseEMail, const TypeMotDePasseOffusque& ACleRecuperation,
                               ICallbackVerificationAdresse* ACallback) = 0;
  // Needs only the address. A question returned here can be answered through
  // VerifierReponseSecreteAsync, whose callback gives the recovery key.
  virtual void RecupererQuestionsSecretesAsync(const TypeLoginOffusque& AAdresseEMail,
                                               ICallbackRecuperationQuestionsSecretes* ACallback) = 0;
  // Takes the values of AjouterAdresseAsync except the shared flag, which a reset therefore cannot
  // pass; SetEstUneAdressePartagee is the operation that carries it alone.
  virtual void ReinitialiserCompteAsync(const TypeLoginOffusque& AAdresseEMail,
                                        const TypeMotDePasseOffusque& ACleRecuperation,
                                        const TypeLoginOffusque& AQuestionSecrete,
                                        const TypeMotDePasseOffusque& AReponseSecrete,
                                        const TypeLoginOffusque& ANomUtilisateur,
                                        ICallbackReinitialisationCompte* ACallback) = 0;
  virtual void SetEstUneAdressePartagee(const TypeLoginOffusque& AAdresseEMail, bool AEstPartagee,
                                        ICallbackMinimaleServiceBEE* ACallback) = 0;
  virtual void VerifierAdresseAsync(const TypeLoginOffusque& AAdresseEMail, bool AEstConnueProduit,
                                    ICallbackVerificationAdresse* ACallback) = 0;
  virtual void VerifierCleRecuperationAsync(const TypeLoginOffusque& AAdresseEMail,
                                            const TypeMotDePasseOffusque& ACleRecuperation,
                                            ICallbackVerificationCleRecuperation* ACallback) = 0;
  // The answer is sent without the question or the user name it belongs to, although
  // RecupererQuestionsSecretesAsync can return several questions for one address.
  virtual void VerifierReponseSecreteAsync(const TypeLoginOffusque& AAdresseEMail,
                                           const TypeMotDePasseOffusque& AReponseSecrete,
                                           ICallbackVerificationReponseSecrete* ACallback) = 0;
  // The question and the user name share one type, the key and the answer another. Swapping either
  // pair still compiles, so callers must keep to the order given here.
  virtual void AjouterQuestionSecrete(const TypeLoginOffusque& AAdresseEMail,
                                      const TypeMotDePasseOffusque& ACleRecuperation,
                                      const TypeLoginOffusque& AQuestionSecrete,
                                      const TypeMotDePasseOffusque& AReponseSecrete,
                                      const TypeLoginOffusque& ANomUtilisateur,
                                      ICallbackAjoutQuestionSecrete* ACallback) = 0;
};
// Each operation has its entry with the arguments in signature order, the callback included. A new
// operation needs an entry here as well as its declaration.
QL_SERVICE_INVOCABLE(IServiceAuthentification,
                     (AjouterAdresseAsync, AAdresseEMail, ACleRecuperation, AQuestionSecrete, AReponseSecrete,
                      AEstPartagee, ANomUtilisateur, ACallback),
                     (CreerJetonAsync, AAdresseEMail, ACleRecuperation, ACallback),
                     (RecupererQuestionsSecretesAsync, AAdresseEMail, ACallback),
                     (ReinitialiserCompteAsync, AAdresseEMail, ACleRecuperation, AQuestionSecrete, AReponseSecrete,
                      ANomUtilisateur, ACallback),
                     (SetEstUneAdressePartagee, AAdresseEMail, AEstPartagee, ACallback),
                     (VerifierAdresseAsync, AAdresseEMail, AEstConnueProduit, ACallback),
                     (VerifierCleRecuperationAsync, AAdresseEMail, ACleRecuperation, ACallback),
                     (VerifierReponseSecreteAsync, AAdresseEMail, AReponseSecrete, ACallback),
                     (AjouterQuestionSecrete, AAdresseEMail, ACleRecuperation, AQuestionSecrete, AReponseSecrete,
                      ANomUtilisateur, ACallback))

} // namespace Quorlin
