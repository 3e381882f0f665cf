// A program of the suite on one of the controller's doors (its TCP port or
// its local socket), the two logins it may make there (the controller's own
// password protocol, the console's authentication), and the session a login
// opened, which its calls carry from then on: shared by the tests and the
// benchmark (no test framework here).
#pragma once

#include "communication/ConnecteurServiceCommunication.h"
#include "communication/PointDAttacheSockets.h"
#include "communication/QlClientServeur.h"
#include "communication/ServiceCommVclCS.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "communication/tests/OutilsCommunication.h"
#include "common/foundation/InformationApplication.h"
#include "database/commands/NotificationCommandes.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "database/persistence/Notif_CommandesModifications.h"
#include "login/services/ServicesLogin.h"
#include "programs/controller/Controleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "login/sessions/PreferencesLinguistiques.h"
#include "security/Chiffreur.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/delegation/ServicesASAuthentification.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "sessions/securing/I_ServiceGestionSecurisationCompte.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace ConsoleLoginEssai {

using namespace Quorlin;
using QuorlinTest::AttendreQue;
using QuorlinTest::TAttenteServices;
namespace fs = std::filesystem;

inline constexpr int32_t KRolesConsoleLogin = 0x200;

// A port of the loopback nobody listens on.
inline uint16_t PortLibreLogin() { return static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre()); }

// The pipe name a local socket below the runtime folder stands for.
inline String NomTubeDeSocket(const fs::path& ADossierExecution, const fs::path& ASocket) {
  String nom = u"\\\\.\\pipe";
  for (const fs::path& composant : fs::relative(ASocket, ADossierExecution)) nom += u"\\" + U(composant.string());
  return nom;
}

// The identity this side gives the sessions it records: they only name the
// controller's sessions its calls carry.
class TInstanciateurQuiPairEssai : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiPairEssai, TObjetInterfacable)
public:
  bool EstConcernePar(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) override { return true; }
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t AIdent) override {
    return Nouveau<TQuiAdminServeur>(AIdent);
  }
};

// A program of the suite on the controller: an administration console by
// default, another kind of program when asked.
class TPairControleurEssai {
public:
  // On the controller's TCP port.  ARoles: the roles this program declares
  // to the controller; APoste: the workstation name it gives in place of the
  // machine's.
  TPairControleurEssai(IAttente* AAttente, uint16_t APort,
                       TypeGenreApplicationQuorlin AGenre = TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
                       int32_t ARoles = KRolesConsoleLogin, const String& APoste = String())
      : FAttente(AAttente), FTimeout(Nouveau<TTimeoutInterlocuteur>()), FRolesServeur(RolesInterlocuteurControleur),
        FRolesPair(ARoles), FPoste(APoste) {
    Preparer();
    FModule = TRef<TQlClient>(Nouveau<TQlClient>(Information(AGenre).Get(), nullptr, nullptr));
    TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv4, u"127.0.0.1");
    SetPortIPv4(adresse, APort);
    FModule->SetAdresseServeur(adresse);
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(8196, AAttente, FTimeout.Get()));
    FConnecteur = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurServiceCommunication*>(
        Nouveau<TConnecteurVclCS>(FModule.Get(), AAttente, fabrique.Get())));
    CreerInterlocuteur(AGenre);
  }
  // On its local socket, found below the runtime folder the controller was
  // given.
  TPairControleurEssai(IAttente* AAttente, const fs::path& ADossierExecution, const fs::path& ASocket,
                       TypeGenreApplicationQuorlin AGenre = TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva)
      : FAttente(AAttente), FTimeout(Nouveau<TTimeoutInterlocuteur>()), FDossierExecution(ADossierExecution) {
    Preparer();
    PreparerBase();
    // A console's kinds of client: the pipe's, the one the administration
    // authentication is offered to, and the administration console's, to
    // which the controller's notifications of consoles are declared.
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(0x2880, AAttente, FTimeout.Get()));
    const TRuntimeDir r(FDossierExecution);
    FConnecteur = TRef<IConnecteurServiceCommunication>(
        Nouveau<TConnecteurClientTubeNomme>(AAttente, NomTubeDeSocket(ADossierExecution, ASocket), fabrique.Get(),
                                            VersionEnveloppeProgrammes, 0xC0000000, 0));
    CreerInterlocuteur(AGenre);
  }
  // On a TCP address under TLS (ATls: the console's checks of the server).
  // ARoles: the controller's interlocutor whose services are called, among
  // those the channel leads to.
  TPairControleurEssai(IAttente* AAttente, const TypeAdresseSocket& AAdresse, IInfoIdentificationTLS* ATls,
                       int32_t ARoles)
      : FAttente(AAttente), FTimeout(Nouveau<TTimeoutInterlocuteur>()), FRolesServeur(ARoles) {
    Preparer();
    PreparerBase();
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(0x2800, AAttente, FTimeout.Get()));
    FConnecteur = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurServiceCommunication*>(
        Nouveau<TConnecteurClientSocket>(AAttente, AAdresse, fabrique.Get(), VersionEnveloppeProgrammes, ATls)));
    CreerInterlocuteur(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  }
  ~TPairControleurEssai() {
    if (FRecepteur) Notifications.GetInvocateur<INotifieurCSCommandesModifications>()->Desabonner(FRecepteur.Get());
    Sessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
    FServeur = nullptr;
    FInterlocuteur->Fermer();
  }
  TPairControleurEssai(const TPairControleurEssai&) = delete;
  TPairControleurEssai& operator=(const TPairControleurEssai&) = delete;

  bool Connecter(int ADelaiMs = 30000) {
    std::optional<TRuntimeDir> r;
    if (!FDossierExecution.empty()) r.emplace(FDossierExecution);
    FConnecteur->Activer(true);
    AttendreQue(FAttente.Get(), [&] {
      for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
        if (i->EstImage() && (!FRolesServeur || (i->GetRoles() & FRolesServeur))) FServeur = i;
      return bool(FServeur);
    }, ADelaiMs);
    if (!FServeur) return false;
    FServeur->SetContexteSerialisationBase(FContexte.Get());
    FServeur->ChargerProxies(&Notifications);
    return true;
  }
  template <class I> TRef<I> Service() { return Supports<I>(FServeur->GetListeProxies()->GetServiceDeGuid(I::IID)); }
  // Another of the controller's interlocutors the channel leads to, one of
  // ARoles, its services loaded (their records read with this program's
  // context); nil when none came.
  TRef<IInterlocuteur> AutreInterlocuteur(int32_t ARoles, int ADelaiMs = 30000) {
    TRef<IInterlocuteur> image;
    AttendreQue(FAttente.Get(), [&] {
      for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
        if (i->EstImage() && (i->GetRoles() & ARoles)) image = i;
      return bool(image);
    }, ADelaiMs);
    if (!image) return nullptr;
    image->SetContexteSerialisationBase(FContexte.Get());
    image->ChargerProxies(nullptr);
    return image;
  }
  // What this program's calls and answers are read with.
  IContexteSerialisation* Contexte() { return FContexte.Get(); }
  bool Offre(const TGUID& AService) { return FServeur->GetListeProxies()->ProxyRecense(AService); }
  // Still attached to the controller, its connector active.
  bool Connecte() { return FConnecteur->EstActif() && !FInterlocuteur->GetInterlocuteursConnectes().empty(); }
  // This program's own identifier.
  TGUID Identifiant() { return FInterlocuteur->CommeInterlocuteur()->GetIdentifiant(); }
  // The identifier of this program's image of the controller: the
  // controller addresses its notifications to the images its peers hold.
  TGUID IdentifiantImage() { return FServeur ? FServeur->GetIdentifiant() : TGUID(); }
  // The secret the controller gave becomes this end's key of the channel,
  // as the controller's end already uses it.
  void DefinirCleCanal(const TBytes& ACle) {
    if (DefinitionCle && FServeur) {
      DefinitionCle(FServeur.Get(), ACle);
      return;
    }
    // This program has one channel: the one its routes go through.
    for (const auto& [id, route] : FInterlocuteur->Routes())
      if (TRef<IIntermediaireCommunication> canal = Supports<IIntermediaireCommunication>(route.Intermediaire.Get()))
        canal->DefinirCleChiffrement(ACle);
  }
  // On the local socket, after a login: the base fetched into this
  // program's copy, which the article numbers of its calls are read
  // against.  Nil when it could not be.
  // ASuivre: the commands of the controller's later changes are played
  // into the copy as they come, before the answer of the call that made
  // them (the controller sends them to this program's image).
  BaseControleurEssai::TBaseVideEssai* CopierLaBase(bool ASuivre = false) {
    TRef<IServiceRecupBaseUtilisateurs> recuperation = Service<IServiceRecupBaseUtilisateurs>();
    if (!FBase || !recuperation) return nullptr;
    const TBytes octets = recuperation->RecupererBaseUtilisateurs(ASuivre ? IdentifiantImage() : TGUID(), nullptr);
    if (octets.empty()) return nullptr;
    FBase->Charger(octets);
    if (ASuivre && !FRecepteur) {
      FRecepteur = TRef<TRecepteurCommandesModifications>(Nouveau<TRecepteurCommandesModifications>(FBase->Net()));
      Notifications.GetInvocateur<INotifieurCSCommandesModifications>()->Abonner(FRecepteur.Get(), false);
    }
    return &*FBase;
  }
  // The controller's session of this program: the calls of this thread carry
  // it from now on.
  void AdopterSession(const TGUID& AIdSession) {
    if (!Sessions->ExisteSession(AIdSession, false)) Sessions->CreerSessionApi(AIdSession, 0, 0, nullptr);
    Sessions->ActiverSession(AIdSession, true);
  }
  // The same session left: this thread's calls carry none, and the channel
  // goes back to plain, as the controller's end does at logout.
  void QuitterSession(const TGUID& AIdSession) {
    Sessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
    Sessions->FermerSessionApi(AIdSession);
    DefinirCleCanal(TBytes());
  }

  // When set, the key goes through this instead, given the image of the
  // controller (a console's own way: ChiffrerCanal on the route).
  std::function<void(IInterlocuteur*, const TBytes&)> DefinitionCle;
  // This side's record of the sessions it names in its calls.
  TRef<TGestionSessionsUtilisateurs> Sessions;
  TGestionnaireInvocateursMultiplesCS Notifications;

private:
  // The pipe's name is read under the runtime folder of the controller.
  struct TRuntimeDir : QuorlinTest::TVariableEnvironnementEssai {
    explicit TRuntimeDir(const fs::path& ADossier)
        : TVariableEnvironnementEssai("XDG_RUNTIME_DIR", ADossier.string()) {}
  };


  void Preparer() {
    // The annex data the controller asks its peers to write.
    DeclarerClassesDonneesAnnexesControleur();
    Sessions = TRef<TGestionSessionsUtilisateurs>(Nouveau<TGestionSessionsUtilisateurs>());
    Sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiPairEssai>()).Get());
    TRef<TContexteSerialisation> contexte(Nouveau<TContexteSerialisation>());
    contexte->DefinirInterface(NomContexteGestionSessions, static_cast<IGestionSessionsUtilisateurs*>(Sessions.Get()));
    FContexte = TRef<IContexteSerialisation>(contexte.Get());
  }
  // The user-base services' records are read with a base of the same kind.
  void PreparerBase() {
    FBase.emplace();
    FContexte = FBase->Contexte();
    FContexte->DefinirInterface(NomContexteGestionSessions, static_cast<IGestionSessionsUtilisateurs*>(Sessions.Get()));
  }
  void CreerInterlocuteur(TypeGenreApplicationQuorlin AGenre) {
    TRef<IRefJsonObject> identification = TUtilitaireInfoProtection::ConstruireInfoStd(Information(AGenre).Get());
    if (!FPoste.empty()) (*identification->ObjetJson())["Poste"] = U8(FPoste);
    FInterlocuteur = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
        FRolesPair, FConnecteur.Get(), identification.Get(), false, nullptr, nullptr));
  }
  static TRef<IInformationApplication> Information(TypeGenreApplicationQuorlin AGenre) {
    return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"Essai", TypeProduitQuorlin::PQL_VN, AGenre, VersionExecutable(), TypePlateforme{},
        TypePaysDistribution::FRANCE, uint8_t(0)));
  }

  TRef<IAttente> FAttente;
  TRef<TTimeoutInterlocuteur> FTimeout;
  int32_t FRolesServeur = 0;
  int32_t FRolesPair = KRolesConsoleLogin;
  String FPoste;
  fs::path FDossierExecution;
  std::optional<BaseControleurEssai::TBaseVideEssai> FBase;
  TRef<IContexteSerialisation> FContexte;
  TRef<TQlClient> FModule;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TRef<IInterlocuteur> FServeur;
  TRef<TRecepteurCommandesModifications> FRecepteur;
};

// A program connected to the controller's local socket (nil when it could
// not be).
inline std::unique_ptr<TPairControleurEssai> PairSurLaSocket(
    IAttente* AAttente, const fs::path& ADossierExecution, const fs::path& ASocket,
    TypeGenreApplicationQuorlin AGenre = TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva) {
  if (ASocket.empty()) return nullptr;
  auto pair = std::make_unique<TPairControleurEssai>(AAttente, ADossierExecution, ASocket, AGenre);
  if (!pair->Connecter()) return nullptr;
  return pair;
}

// The TCP console of the login tests and benchmark.
using TConsoleTcpLogin = TPairControleurEssai;

// The four calls of a login with the own protocol; the answer of the
// authentication deciphered, the result of the login and its token.
struct TResultatLoginEssai {
  TBytes Reponse;
  TypeResultatReponseLogin Resultat = TypeResultatReponseLogin::RRL_ConnexionRefusee;
  TypeJetonLogin Jeton;
  TypeStatutConnexion Statut = TypeStatutConnexion::NonAutorise;
  // What the account's securing asks of the client before its session
  // serves it.
  TypeInfosIHMSecurisationCompte Securisation;
};

// The answer to the challenge, from what identification told of the login.
template <class TReponseIdentification>
TRef<IChiffreur> ChiffreurDefiEssai(const String& ALogin, const String& AMotDePasse, const TReponseIdentification& AId) {
  return CreerChiffreurDefiAuthentification(
      TypeLoginOffusque::Create(ALogin), AId.ModeComparaisonLogin,
      TypeMotDePasseOffusque::Create(
          CalculerEmpreinteMotDePasse(AMotDePasse, AId.AleaPourEmpreinteMotDePasse.GetEnClair(), false)));
}

// A granted login's session becomes the program's.  AIdentifiantPoste: the
// system identifier of the workstation the program runs on, which a rich
// client gives for its account's securing.
inline TResultatLoginEssai LoguerEssai(
    TPairControleurEssai& APair, IServiceLoginQuorlin* AService, const String& ALogin, const String& AMotDePasse,
    TypeGenreApplicationQuorlin AGenre = TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
    TypeModeDeLogin AMode = TypeModeDeLogin::ML_ModeAdministratif, const String& AIdentifiantPoste = String()) {
  TResultatLoginEssai r;
  TBytes bloc = AService->InitialiserLogin(AGenre, TypeProduitQuorlin::PQL_VN, AMode, TypeMethodeDeLogin::ML_Standard,
                                          u"", TypeGenreBaseDemandee::GBD_Nul, u"", 0, u"");
  const TypeReponseIdentificationUtilisateurLoginQuorlin id =
      AService->IdentifierUtilisateur(bloc, ObfusquerOctets(CalculerEmpreinteLogin(ALogin)));
  TRef<IChiffreur> chiffreur = ChiffreurDefiEssai(ALogin, AMotDePasse, id);
  const TBytes reponse = AService->AuthentifierUtilisateur(bloc, chiffreur->Chiffrer(bloc));
  if (!reponse.empty()) {
    r.Reponse = chiffreur->Dechiffrer(reponse);
    TypeReponseAuthentificationUtilisateur clair;
    if (TypeReponseAuthentificationUtilisateur::DepuisOctets(r.Reponse, clair)) APair.DefinirCleCanal(clair.SecretChiffrement);
  }
  // Without the channel's secret a client has nothing to log in with: the
  // login goes over the enciphered channel.
  if (r.Reponse.empty()) {
    r.Resultat = TypeResultatReponseLogin::RRL_MotDePasseIncorrect;
    return r;
  }
  TypeMotDePasseOffusque token;
  bool retrograde = false;
  r.Resultat = AService->SeLoguer(TypeStatutConnexion::DemandeModif, TypeDemandeJeton::DJ_Oui, TGUID(),
                                  TypeMotDePasseOffusque::Create(AIdentifiantPoste), {},
                                  TypeMotDePasseOffusque::Create(u""), bloc, token, r.Statut, retrograde, r.Jeton,
                                  r.Securisation);
  if (r.Resultat == TypeResultatReponseLogin::RRL_LoginOk && !r.Jeton.EstVide()) APair.AdopterSession(r.Jeton);
  return r;
}

// The logout of a session LoguerEssai opened: the controller closes it and
// stops the channel's key, this program forgets it.
inline void DeloguerEssai(TPairControleurEssai& APair, IServiceLogin* AService, const TypeJetonLogin& AJeton) {
  AService->SeDeloguer(AJeton);
  APair.QuitterSession(AJeton);
}

// A rich client's answer to its account's securing when the account has no
// strategy yet: AMode chosen from the workstation AIdentifiantPoste named at
// login.  The message of the refusal, empty once the session serves the
// client.
inline TypeInfosSecurisationCompte ChoixStrategieEssai(
    const String& AIdentifiantPoste,
    TypeModeGestionDoubleAuthentification AMode = TypeModeGestionDoubleAuthentification::MGDA_Inactive) {
  TypeInfosSecurisationCompte choix = TypeInfosSecurisationCompte::Create(TypeMotDePasseOffusque::Create(AIdentifiantPoste));
  choix.AjouterAction(TypeActionIHMSecurisationCompte::AIHMSC_ChoixStrategie);
  choix.AffecterStrategieChoisie(AMode);
  return choix;
}
inline String TerminerSecurisationEssai(
    TPairControleurEssai& APair, const String& AIdentifiantPoste,
    TypeModeGestionDoubleAuthentification AMode = TypeModeGestionDoubleAuthentification::MGDA_Inactive) {
  TRef<IServiceGestionSecurisationCompte> service = APair.Service<IServiceGestionSecurisationCompte>();
  if (!service) return u"no account-securing service";
  try {
    service->EnregistrerChoixUtilisateur(ChoixStrategieEssai(AIdentifiantPoste, AMode));
  } catch (const std::exception& e) {
    return MessageException(e);
  }
  return String();
}

// The console's authentication, as an administration console makes it on
// either door; the session obtained (null when refused) becomes the
// program's.
inline TypeJetonLogin LoguerConsoleEssai(TPairControleurEssai& APair, const String& ALogin, const String& AMotDePasse,
                                         String* AMessage = nullptr) {
  TRef<IServiceASAuthentification> service = APair.Service<IServiceASAuthentification>();
  if (!service) return {};
  TBytes bloc = service->InitialiserLogin();
  const TypeReponseIdentificationASUtilisateur id =
      service->IdentifierUtilisateur(bloc, ObfusquerOctets(CalculerEmpreinteLogin(ALogin)));
  TRef<IChiffreur> chiffreur = ChiffreurDefiEssai(ALogin, AMotDePasse, id);
  const TBytes reponse = service->AuthentifierUtilisateur(bloc, chiffreur->Chiffrer(bloc));
  TypeReponseAuthentificationASUtilisateur clair;
  if (reponse.empty() || !TypeReponseAuthentificationASUtilisateur::DepuisOctets(chiffreur->Dechiffrer(reponse), clair))
    return {};
  APair.DefinirCleCanal(clair.SecretChiffrement);
  TypeJetonLogin jeton;
  String message;
  if (!service->SeLoguer(bloc, jeton, message)) jeton = TGUID();
  if (AMessage) *AMessage = message;
  if (!jeton.EstVide()) APair.AdopterSession(jeton);
  return jeton;
}

} // namespace ConsoleLoginEssai
