#include "outbox/ServiceAuthentificationBBEE.h"

#include "communication/InvocateurInterlocuteur.h"
#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "database/persistence/GestionDonneesAnnexesSession.h"
#include "foundation/DictionnaireExtensions.h"
#include "outbox/GestionUtilisateurConnecteBBEE.h"
#include "outbox/InstanciateurBaseBBEE.h"
#include "outbox/UtilitaireBBBE.h"
#include "platform/crypto/Crypto.h"
#include "security/Hachage.h"
#include "serialisation/SerialisateurParametreCallback.h"

namespace Quorlin {

namespace DetailServiceAuthentificationBBEE {

// A recovery key as the service issues it: a new GUID's text form.
TypeMotDePasseOffusque NouvelleCleRecuperation() { return TypeMotDePasseOffusque::Create(TGUID::Nouveau().EnChaine()); }

TBytes NouvelleCleMail() {
  TBytes cle(16);
  RemplirAleatoireCrypto(cle.data(), cle.size());
  return cle;
}

struct TCleMailEffacee {
  TBytes Octets;
  ~TCleMailEffacee() { EffacerSecret(Octets.data(), Octets.size()); }
};

} // namespace DetailServiceAuthentificationBBEE

using namespace DetailServiceAuthentificationBBEE;

TServiceAuthentification::TServiceAuthentification(TListeProxiesServicesInvocables* AListeProxies, TBaseXiBBEE* ABaseXi,
                                                   IFabriqueInvocateursInterlocuteurs* AFabrique,
                                                   IAccesseurLectureSessionCourante* ASessions,
                                                   IInterlocuteur* AInterlocuteur, TypeHorlogeTicks AHorloge)
    : TImplemente(AListeProxies, ABaseXi),
      FFabrique(AFabrique),
      FSessions(ASessions),
      FInterlocuteur(AInterlocuteur),
      FEchecsPreuves(Nouveau<TBlacklistageParLogin>(nullptr, NombreEchecsPreuves, DelaiEchecsPreuvesMs,
                                                    DelaiEchecsPreuvesMs, AHorloge, NombreEchecsPreuves)) {
  FJetons = ABaseXi->Extensions()->Get<IGestionJetonsLoginBBEE>(false);
}

void TServiceAuthentification::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceAuthentification>(AutorisationsService));
  auto callback = [&](const String& AMethode, TRef<TSerialisateurParametreCallback> ASerialisateur) {
    info->GetMethodeParNom(AMethode)->DefinirSerialisateurParametre(u"ACallback", ASerialisateur.Get());
  };
  // The answers go back without session or token.
  constexpr int32_t rappel = AutorisationSansSession;
  IFabriqueInvocateursInterlocuteurs* f = FFabrique.Get();
  callback(u"AjouterAdresseAsync", CreerSerialisateurCallback<ICallbackAjoutAdresse>(f, rappel));
  callback(u"CreerJetonAsync", CreerSerialisateurCallback<ICallbackVerificationAdresse>(f, rappel));
  callback(u"RecupererQuestionsSecretesAsync",
           CreerSerialisateurCallback<ICallbackRecuperationQuestionsSecretes>(f, rappel));
  callback(u"ReinitialiserCompteAsync", CreerSerialisateurCallback<ICallbackReinitialisationCompte>(f, rappel));
  callback(u"SetEstUneAdressePartagee", CreerSerialisateurCallback<ICallbackMinimaleServiceBEE>(f, rappel));
  callback(u"VerifierAdresseAsync", CreerSerialisateurCallback<ICallbackVerificationAdresse>(f, rappel));
  callback(u"VerifierCleRecuperationAsync",
           CreerSerialisateurCallback<ICallbackVerificationCleRecuperation>(f, rappel));
  callback(u"VerifierReponseSecreteAsync", CreerSerialisateurCallback<ICallbackVerificationReponseSecrete>(f, rappel));
  callback(u"AjouterQuestionSecrete", CreerSerialisateurCallback<ICallbackAjoutQuestionSecrete>(f, rappel));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

// --- operations ----------------------------------------------------------------------------------

void TServiceAuthentification::Executer(ICallbackServiceBEE* ACallback, const TChaineRessource* AFormatJournal,
                                        const TypeLoginOffusque& AAdresse, const std::function<void()>& ATravail) {
  auto verrou = Verrouiller();
  String message;
  try {
    FConnexion = IdConnexionAppelanteBBEE(FSessions.Get());
    if (FConnexion.EstVide()) LeverAccesEmailsInterdit();
    ATravail();
    return;
  } catch (const std::exception& e) {
    message = MessageException(e);
  }
  if (AFormatJournal) Journaliser(Format(Res(*AFormatJournal), {message, AAdresse.GetEnClair()}));
  ACallback->SurErreur(message);
}

void TServiceAuthentification::AjouterAdresseAsync(const TypeLoginOffusque& AAdresseEMail,
                                                   const TypeMotDePasseOffusque& ACleRecuperation,
                                                   const TypeLoginOffusque& AQuestionSecrete,
                                                   const TypeMotDePasseOffusque& AReponseSecrete, bool AEstPartagee,
                                                   const TypeLoginOffusque& ANomUtilisateur,
                                                   ICallbackAjoutAdresse* ACallback) {
  Executer(ACallback, &RS_JournalAjoutAdresse, AAdresseEMail, [&] {
    AjouterAdresse(AAdresseEMail, ACleRecuperation, AQuestionSecrete, AReponseSecrete, AEstPartagee, ANomUtilisateur);
    ACallback->SurAjoutAdresse(CreerJeton(AAdresseEMail, ACleRecuperation));
  });
}

void TServiceAuthentification::CreerJetonAsync(const TypeLoginOffusque& AAdresseEMail,
                                               const TypeMotDePasseOffusque& ACleRecuperation,
                                               ICallbackVerificationAdresse* ACallback) {
  Executer(ACallback, &RS_JournalCreationJeton, AAdresseEMail, [&] {
    bool partagee = false;
    const TypeStatutAdresseBBEE statut = StatutAdresse(AAdresseEMail, false, partagee);
    if (statut == TypeStatutAdresseBBEE::sa_Inconnue)
      ACallback->SurVerificationAdresse(TypeStatutAdresseBBEE::sa_Inconnue, false);
    else if (VerifierCleRecuperation(AAdresseEMail, ACleRecuperation))
      ACallback->SurCreationJeton(CreerJeton(AAdresseEMail, ACleRecuperation), TypeStatutAdresseBBEE::sa_Connue,
                                  partagee);
    else
      ACallback->SurVerificationAdresse(TypeStatutAdresseBBEE::sa_ConnueRecuperation, partagee);
  });
}

void TServiceAuthentification::RecupererQuestionsSecretesAsync(const TypeLoginOffusque& AAdresseEMail,
                                                               ICallbackRecuperationQuestionsSecretes* ACallback) {
  Executer(ACallback, &RS_JournalRecuperationQuestions, AAdresseEMail, [&] {
    const uint32_t expediteur = ExpediteurDe(AAdresseEMail);
    const std::vector<uint32_t> numeros = BaseBBEE()->QuestionsSecretes()->NumerosDeExpediteur(expediteur);
    if (numeros.empty()) throw BBEEException(Res(RS_PasDeQuestionSecrete));
    TypeTableauLoginsOffusques questions, utilisateurs;
    for (uint32_t numero : numeros) {
      const TypeQuestionSecrete q = BaseBBEE()->QuestionsSecretes()->Get(numero);
      questions.push_back(q.QuestionSecrete);
      utilisateurs.push_back(q.NomUtilisateur);
    }
    ACallback->SurRecuperationQuestionsSecretes(questions, utilisateurs);
  });
}

void TServiceAuthentification::ReinitialiserCompteAsync(const TypeLoginOffusque& AAdresseEMail,
                                                        const TypeMotDePasseOffusque& ACleRecuperation,
                                                        const TypeLoginOffusque& AQuestionSecrete,
                                                        const TypeMotDePasseOffusque& AReponseSecrete,
                                                        const TypeLoginOffusque& ANomUtilisateur,
                                                        ICallbackReinitialisationCompte* ACallback) {
  Executer(ACallback, &RS_JournalReinitialisation, AAdresseEMail, [&] {
    // Whoever asks, and whatever comes of it, is on record.
    Journaliser(Format(Res(RS_JournalReinitialisationDemandee_SS), {AAdresseEMail.GetEnClair(), IdentiteAppelant()}));
    ReinitialiserCompte(AAdresseEMail, ACleRecuperation, AQuestionSecrete, AReponseSecrete, ANomUtilisateur);
    ACallback->SurReinitialisationCompte(CreerJeton(AAdresseEMail, ACleRecuperation));
  });
}

void TServiceAuthentification::SetEstUneAdressePartagee(const TypeLoginOffusque& AAdresseEMail, bool AEstPartagee,
                                                        ICallbackMinimaleServiceBEE* ACallback) {
  Executer(ACallback, &RS_JournalModificationPartage, AAdresseEMail, [&] {
    ModifierPartage(AAdresseEMail, AEstPartagee);
    ACallback->SurFinTraitement();
  });
}

void TServiceAuthentification::VerifierAdresseAsync(const TypeLoginOffusque& AAdresseEMail, bool AEstConnueProduit,
                                                    ICallbackVerificationAdresse* ACallback) {
  Executer(ACallback, nullptr, AAdresseEMail, [&] {
    bool partagee = false;
    const TypeStatutAdresseBBEE statut = StatutAdresse(AAdresseEMail, AEstConnueProduit, partagee);
    ACallback->SurVerificationAdresse(statut, partagee);
  });
}

void TServiceAuthentification::VerifierCleRecuperationAsync(const TypeLoginOffusque& AAdresseEMail,
                                                            const TypeMotDePasseOffusque& ACleRecuperation,
                                                            ICallbackVerificationCleRecuperation* ACallback) {
  Executer(ACallback, &RS_JournalVerificationCle, AAdresseEMail, [&] {
    if (!VerifierCleRecuperation(AAdresseEMail, ACleRecuperation))
      throw BBEEException(Res(RS_CleRecuperationIncorrecte));
    ACallback->SurVerificationCleRecuperation(CreerJeton(AAdresseEMail, ACleRecuperation));
  });
}

void TServiceAuthentification::VerifierReponseSecreteAsync(const TypeLoginOffusque& AAdresseEMail,
                                                           const TypeMotDePasseOffusque& AReponseSecrete,
                                                           ICallbackVerificationReponseSecrete* ACallback) {
  Executer(ACallback, &RS_JournalVerificationReponse, AAdresseEMail, [&] {
    const TypeMotDePasseOffusque cle = VerifierReponseSecrete(AAdresseEMail, AReponseSecrete);
    ACallback->SurVerificationReponseSecrete(CreerJeton(AAdresseEMail, cle), cle);
  });
}

void TServiceAuthentification::AjouterQuestionSecrete(const TypeLoginOffusque& AAdresseEMail,
                                                      const TypeMotDePasseOffusque& ACleRecuperation,
                                                      const TypeLoginOffusque& AQuestionSecrete,
                                                      const TypeMotDePasseOffusque& AReponseSecrete,
                                                      const TypeLoginOffusque& ANomUtilisateur,
                                                      ICallbackAjoutQuestionSecrete* ACallback) {
  Executer(ACallback, &RS_JournalAjoutQuestion, AAdresseEMail, [&] {
    EnregistrerQuestionSecrete(AAdresseEMail, ACleRecuperation, AQuestionSecrete, AReponseSecrete, ANomUtilisateur);
    ACallback->SurAjoutQuestionSecrete(CreerJeton(AAdresseEMail, ACleRecuperation));
  });
}

// --- the work ------------------------------------------------------------------------------------

TypeStatutAdresseBBEE TServiceAuthentification::StatutAdresse(const TypeLoginOffusque& AAdresse, bool AEstConnueProduit,
                                                              bool& AEstPartagee) {
  AEstPartagee = false;
  const uint32_t expediteur = BaseBBEE()->Expediteurs()->ChercherParAdresse(AAdresse);
  if (expediteur == 0) return TypeStatutAdresseBBEE::sa_Inconnue;
  AEstPartagee = BaseBBEE()->Expediteurs()->Get(expediteur).EstPartagee;
  return AEstConnueProduit ? TypeStatutAdresseBBEE::sa_ConnueAutre : TypeStatutAdresseBBEE::sa_ConnueRecuperation;
}

uint32_t TServiceAuthentification::ExpediteurDe(const TypeLoginOffusque& AAdresse) {
  const uint32_t expediteur = BaseBBEE()->Expediteurs()->ChercherParAdresse(AAdresse);
  if (expediteur == 0) throw BBEEException(Res(RS_AdresseExpediteurInconnue));
  return expediteur;
}

uint32_t TServiceAuthentification::ChercherCle(uint32_t AExpediteur, const TypeLoginOffusque& AAdresse,
                                               const TypeMotDePasseOffusque& ASecret,
                                               TypeDerivationSecretBBBE& ADerivation) {
  // A suspended account answers as for a wrong secret, without the slow
  // derivation.  Proofs are counted per account whoever offers them (no
  // address; the ceiling is the allowance): a recovery key or a secret
  // answer must not get more guesses from more places.
  int64_t attente = 0;
  if (!FEchecsPreuves->AutoriserLogin(AAdresse, TBytes(), attente)) {
    Journaliser(Format(Res(RS_JournalPreuveRefusee_SS), {AAdresse.GetEnClair(), IdentiteAppelant()}));
    return 0;
  }
  ADerivation = TUtilitaireBBBE::Deriver(ASecret, AAdresse);
  const uint32_t cle =
      BaseBBEE()->ClesChiffrement()->ChercherCle(AExpediteur, TUtilitaireBBBE::EmpreinteEnTexte(ADerivation));
  if (cle != 0) {
    FEchecsPreuves->EnregistrerReussite(AAdresse, TBytes());
  } else {
    int64_t suspension = 0;
    FEchecsPreuves->EnregistrerEchec(AAdresse, TBytes(), suspension);
  }
  return cle;
}

bool TServiceAuthentification::VerifierCleRecuperation(const TypeLoginOffusque& AAdresse,
                                                       const TypeMotDePasseOffusque& ACleRecuperation) {
  const uint32_t expediteur = BaseBBEE()->Expediteurs()->ChercherParAdresse(AAdresse);
  if (expediteur == 0) return false;
  TypeDerivationSecretBBBE derivation;
  return ChercherCle(expediteur, AAdresse, ACleRecuperation, derivation) != 0;
}

void TServiceAuthentification::EnregistrerCleChiffrement(uint32_t AExpediteur, const TypeLoginOffusque& AAdresse,
                                                         const TypeMotDePasseOffusque& ASecret,
                                                         const TBytes& ACleMail) {
  const TypeDerivationSecretBBBE derivation = TUtilitaireBBBE::Deriver(ASecret, AAdresse);
  uint32_t numero = 0;
  Service<IServiceCleChiffrement>()->Creer(AExpediteur, TUtilitaireBBBE::EmpreinteEnTexte(derivation),
                                           TUtilitaireBBBE::OffusquerCleChiffrement(derivation, ACleMail), numero);
}

void TServiceAuthentification::AjouterAdresse(const TypeLoginOffusque& AAdresse,
                                              const TypeMotDePasseOffusque& ACleRecuperation,
                                              const TypeLoginOffusque& AQuestion,
                                              const TypeMotDePasseOffusque& AReponse, bool AEstPartagee,
                                              const TypeLoginOffusque& ANomUtilisateur) {
  DansUneTransaction([&] {
    uint32_t expediteur = 0, question = 0;
    Service<IServiceExpediteur>()->Creer(AAdresse, AEstPartagee, expediteur);
    TCleMailEffacee cle{NouvelleCleMail()};
    EnregistrerCleChiffrement(expediteur, AAdresse, ACleRecuperation, cle.Octets);
    EnregistrerCleChiffrement(expediteur, AAdresse, TUtilitaireBBBE::NormaliserReponse(AReponse), cle.Octets);
    Service<IServiceQuestionSecrete>()->Creer(expediteur, AQuestion, ANomUtilisateur, question);
  });
}

void TServiceAuthentification::EnregistrerQuestionSecrete(const TypeLoginOffusque& AAdresse,
                                                          const TypeMotDePasseOffusque& ACleRecuperation,
                                                          const TypeLoginOffusque& AQuestion,
                                                          const TypeMotDePasseOffusque& AReponse,
                                                          const TypeLoginOffusque& ANomUtilisateur) {
  DansUneTransaction([&] {
    const uint32_t expediteur = ExpediteurDe(AAdresse);
    TypeDerivationSecretBBBE derivation;
    const uint32_t numeroCle = ChercherCle(expediteur, AAdresse, ACleRecuperation, derivation);
    if (numeroCle == 0) throw BBEEException(Res(RS_CleRecuperationIncorrecte));
    TCleMailEffacee cle{TUtilitaireBBBE::DesoffusquerCleChiffrement(
        derivation, BaseBBEE()->ClesChiffrement()->Get(numeroCle).CleChiffrement)};
    EnregistrerCleChiffrement(expediteur, AAdresse, TUtilitaireBBBE::NormaliserReponse(AReponse), cle.Octets);
    uint32_t question = 0;
    Service<IServiceQuestionSecrete>()->Creer(expediteur, AQuestion, ANomUtilisateur, question);
  });
}

TypeMotDePasseOffusque TServiceAuthentification::VerifierReponseSecrete(const TypeLoginOffusque& AAdresse,
                                                                        const TypeMotDePasseOffusque& AReponse) {
  TypeMotDePasseOffusque nouvelle;
  DansUneTransaction([&] {
    const uint32_t expediteur = ExpediteurDe(AAdresse);
    TypeDerivationSecretBBBE derivation;
    const uint32_t numeroCle =
        ChercherCle(expediteur, AAdresse, TUtilitaireBBBE::NormaliserReponse(AReponse), derivation);
    if (numeroCle == 0) throw BBEEException(Res(RS_ReponseSecreteIncorrecte));
    TCleMailEffacee cle{TUtilitaireBBBE::DesoffusquerCleChiffrement(
        derivation, BaseBBEE()->ClesChiffrement()->Get(numeroCle).CleChiffrement)};
    nouvelle = NouvelleCleRecuperation();
    EnregistrerCleChiffrement(expediteur, AAdresse, nouvelle, cle.Octets);
  });
  return nouvelle;
}

void TServiceAuthentification::ReinitialiserCompte(const TypeLoginOffusque& AAdresse,
                                                   const TypeMotDePasseOffusque& ACleRecuperation,
                                                   const TypeLoginOffusque& AQuestion,
                                                   const TypeMotDePasseOffusque& AReponse,
                                                   const TypeLoginOffusque& ANomUtilisateur) {
  const uint32_t expediteur = ExpediteurDe(AAdresse);
  DansUneTransaction([&] {
    TCleMailEffacee cle{NouvelleCleMail()};
    EnregistrerCleChiffrement(expediteur, AAdresse, ACleRecuperation, cle.Octets);
    EnregistrerCleChiffrement(expediteur, AAdresse, TUtilitaireBBBE::NormaliserReponse(AReponse), cle.Octets);
    uint32_t question = 0;
    Service<IServiceQuestionSecrete>()->Creer(expediteur, AQuestion, ANomUtilisateur, question);
  });
}

void TServiceAuthentification::ModifierPartage(const TypeLoginOffusque& AAdresse, bool AEstPartagee) {
  const uint32_t expediteur = ExpediteurDe(AAdresse);
  VerifierModificationAutorisee(BaseBBEE()->Expediteurs(), expediteur);
  TRef<ITransactionBase> transaction = BaseBBEE()->DemarrerTransaction(false);
  try {
    TypeExpediteur article = BaseBBEE()->Expediteurs()->Get(expediteur);
    article.EstPartagee = AEstPartagee;
    BaseBBEE()->Expediteurs()->ModifierArticle(expediteur, article);
  } catch (...) {
    transaction->Annuler();
    throw;
  }
  transaction->Valider();
}

TypeJetonLoginBBEE TServiceAuthentification::CreerJeton(const TypeLoginOffusque& AAdresse,
                                                        const TypeMotDePasseOffusque& ACleRecuperation) {
  TypeJetonLoginBBEE jeton = 0;
  // The connection is watched where its identifier lives: on the
  // interlocutor the session was opened through (the controller's network
  // peer for a program), whose images go when the program goes.
  TRef<IInterlocuteur> surveille;
  if (TRef<IConnexionsInterlocuteur> connexions = Supports<IConnexionsInterlocuteur>(FInterlocuteur))
    surveille = connexions->GetCibleVers(FConnexion);
  if (!surveille || surveille->EstImage()) surveille = FInterlocuteur;
  FJetons->CreerJeton(FConnexion, surveille.Get(), AAdresse, ACleRecuperation, true, jeton);
  return jeton;
}

String TServiceAuthentification::IdentiteAppelant() {
  TRef<ISessionUtilisateur> session = FSessions ? FSessions->GetSessionCourante() : nullptr;
  const uint32_t utilisateur = session && session->GetQui() ? session->GetQui()->GetIdent() : 0;
  // The session by its fingerprint: its id would open it.
  const String idSession = session ? u"#" + EmpreinteIdentifiant(session->GetIdSession()) : String();
  return Format(Res(RS_IdentiteAppelant_SDS), {idSession, static_cast<int32_t>(utilisateur), FConnexion.EnChaine()});
}

void TServiceAuthentification::Journaliser(const String& ATexte) {
  if (FJournal) FJournal->Ecrire(ATexte);
}

// --- on the base ----------------------------------------------------------------------------------

void TInstanciateurBaseBBEE::InstancierServiceAuthentification(TNetBaseBBEE* ABase,
                                                               TListeProxiesServicesInvocables* AListe) {
  TBaseXiBBEE* tables = ABase->BaseBBEE();
  TDictionnaireExtensions* extensions = tables->Extensions();
  // The sessions and the disconnection watch of the process, when the
  // start-up registered them with the base.
  TRef<IGestionSessionsUtilisateurs> sessions = extensions->Get<IGestionSessionsUtilisateurs>(true);
  TRef<IAccesseurLectureSessionCourante> courante =
      sessions ? TRef<IAccesseurLectureSessionCourante>(sessions->GetAccesseurSessionCourante().Get()) : nullptr;
  if (!extensions->Get<IGestionJetonsLoginBBEE>(true))
    extensions->AjouterExtension(IGestionJetonsLoginBBEE::IID,
                                 TRef<IGestionJetonsLoginBBEE>(Nouveau<TGestionJetonsLoginBBEE>(
                                                                   extensions->Get<IGestionDeconnexions>(true).Get()))
                                     .Get());
  if (!extensions->Get<IGestionUtilisateurConnecteBBEE>(true))
    extensions->AjouterExtension(IGestionUtilisateurConnecteBBEE::IID,
                                 TRef<IGestionUtilisateurConnecteBBEE>(
                                     Nouveau<TGestionUtilisateurConnecteBBEE>(
                                         tables, extensions->Get<IGestionJetonsLoginBBEE>(false).Get(), courante.Get()))
                                     .Get());
  ABase->ConserverService(
      Nouveau<TServiceAuthentification>(AListe, tables, FabriqueRappels().Get(), courante.Get(),
                                        ABase->InterlocuteurPropre())
          ->CommeInterface());
}

void TInstanciateurBaseBBEE::InstallerDonneesAnnexes(TNetBaseBBEE* ABase) {
  TDictionnaireExtensions* extensions = ABase->BaseBBEE()->Extensions();
  TTableauGestionsDonneesAnnexes annexes = FDonneesAnnexesCommunes;
  // The caller's session before the token, which is checked against the
  // session's connection.  A program reaches this peer under another
  // identifier than the one it logged in under, through the same channel:
  // the session serves a caller on the connection that opened it only.
  if (TRef<IGestionSessionsUtilisateurs> sessions = extensions->Get<IGestionSessionsUtilisateurs>(true))
    annexes.emplace_back(
        Nouveau<TGestionDonneesAnnexesSession>(sessions.Get(), true, ABase->InterlocuteurPropre(), true));
  annexes.emplace_back(
      Nouveau<TGestionDonneesAnnexesBBEE>(extensions->Get<IGestionUtilisateurConnecteBBEE>(false).Get()));
  ABase->InterlocuteurPropre()->SetGestionDonneesAnnexes(ComposerGestionsDonneesAnnexes(annexes).Get());
}

} // namespace Quorlin
