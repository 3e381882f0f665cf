// A console of the suite on the controller's TCP port, and the four calls
// of its login with the controller's own protocol: shared by the tests and
// the benchmark (no test framework here).
#pragma once

#include "communication/QlClientServeur.h"
#include "communication/ServiceCommVclCS.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "communication/tests/OutilsCommunication.h"
#include "console/foundation/InformationApplication.h"
#include "login/services/ServicesLogin.h"
#include "login/sessions/PreferencesLinguistiques.h"
#include "security/Chiffreur.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ConsoleLoginEssai {

using namespace Quorlin;
using QuorlinTest::AttendreQue;
using QuorlinTest::TAttenteServices;

inline constexpr int32_t KRolesConsoleLogin = 0x200;

// A port of the loopback nobody listens on.
inline uint16_t PortLibreLogin() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t l = sizeof a;
  uint16_t port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), l) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

// An administration console of the suite on the controller's TCP port.
class TConsoleTcpLogin {
public:
  TConsoleTcpLogin(IAttente* AAttente, uint16_t APort)
      : FAttente(AAttente), FTimeout(Nouveau<TTimeoutInterlocuteur>()),
        FModule(Nouveau<TQlClient>(Information().Get(), nullptr, nullptr)) {
    // The annex data the controller asks its peers to write.
    DeclarerClassesDonneesAnnexesControleur();
    TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv4, u"127.0.0.1");
    SetPortIPv4(adresse, APort);
    FModule->SetAdresseServeur(adresse);
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(8196, AAttente, FTimeout.Get()));
    FConnecteur = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurServiceCommunication*>(
        Nouveau<TConnecteurVclCS>(FModule.Get(), AAttente, fabrique.Get())));
    TRef<IRefJsonObject> identification = TUtilitaireInfoProtection::ConstruireInfoStd(Information().Get());
    FInterlocuteur = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
        KRolesConsoleLogin, FConnecteur.Get(), identification.Get(), false, nullptr, nullptr));
  }
  ~TConsoleTcpLogin() {
    FServeur = nullptr;
    FInterlocuteur->Fermer();
  }
  bool Connecter() {
    FConnecteur->Activer(true);
    AttendreQue(FAttente.Get(), [&] {
      for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
        if (i->EstImage()) FServeur = i;
      return bool(FServeur);
    }, 30000);
    if (!FServeur) return false;
    FServeur->ChargerProxies(&FNotifications);
    return true;
  }
  template <class I> TRef<I> Service() { return Supports<I>(FServeur->GetListeProxies()->GetServiceDeGuid(I::IID)); }
  // The secret the controller gave becomes this end's key of the channel,
  // as the controller's end already uses it.
  void DefinirCleCanal(const TBytes& ACle) {
    // This console has one channel: the one its routes go through.
    for (const auto& [id, route] : FInterlocuteur->Routes())
      if (TRef<IIntermediaireCommunication> canal = Supports<IIntermediaireCommunication>(route.Intermediaire.Get()))
        canal->DefinirCleChiffrement(ACle);
  }

private:
  static TRef<IInformationApplication> Information() {
    return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"Essai", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, VersionExecutable(),
        TypePlateforme{}, TypePaysDistribution::FRANCE, uint8_t(0)));
  }

  TRef<IAttente> FAttente;
  TRef<TTimeoutInterlocuteur> FTimeout;
  TRef<TQlClient> FModule;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TGestionnaireInvocateursMultiplesCS FNotifications;
  TRef<IInterlocuteur> FServeur;
};

// The four calls of a console's login; the answer of the authentication
// deciphered, the result of the login and its token.
struct TResultatLoginEssai {
  TBytes Reponse;
  TypeResultatReponseLogin Resultat = TypeResultatReponseLogin::RRL_ConnexionRefusee;
  TypeJetonLogin Jeton;
  TypeStatutConnexion Statut = TypeStatutConnexion::NonAutorise;
};

inline TResultatLoginEssai LoguerEssai(TConsoleTcpLogin& AConsole, IServiceLoginQuorlin* AService,
                                      const String& ALogin, const String& AMotDePasse) {
  TResultatLoginEssai r;
  TBytes bloc = AService->InitialiserLogin(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, TypeProduitQuorlin::PQL_VN,
                                          TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"",
                                          TypeGenreBaseDemandee::GBD_Nul, u"", 0, u"");
  const TypeReponseIdentificationUtilisateurLoginQuorlin id =
      AService->IdentifierUtilisateur(bloc, ObfusquerOctets(CalculerEmpreinteLogin(ALogin)));
  TRef<IChiffreur> chiffreur = CreerChiffreurDefiAuthentification(
      TypeLoginOffusque::Create(ALogin), id.ModeComparaisonLogin,
      TypeMotDePasseOffusque::Create(
          CalculerEmpreinteMotDePasse(AMotDePasse, id.AleaPourEmpreinteMotDePasse.GetEnClair(), false)));
  const TBytes reponse = AService->AuthentifierUtilisateur(bloc, chiffreur->Chiffrer(bloc));
  if (!reponse.empty()) {
    r.Reponse = chiffreur->Dechiffrer(reponse);
    TypeReponseAuthentificationUtilisateur clair;
    if (TypeReponseAuthentificationUtilisateur::DepuisOctets(r.Reponse, clair)) AConsole.DefinirCleCanal(clair.SecretChiffrement);
  }
  // Without the channel's secret a client has nothing to log in with: the
  // login goes over the enciphered channel.
  if (r.Reponse.empty()) {
    r.Resultat = TypeResultatReponseLogin::RRL_MotDePasseIncorrect;
    return r;
  }
  TypeMotDePasseOffusque token;
  bool retrograde = false;
  TypeInfosIHMSecurisationCompte infos;
  r.Resultat = AService->SeLoguer(TypeStatutConnexion::DemandeModif, TypeDemandeJeton::DJ_Oui, TGUID(),
                                  TypeMotDePasseOffusque::Create(u""), {}, TypeMotDePasseOffusque::Create(u""), bloc,
                                  token, r.Statut, retrograde, r.Jeton, infos);
  return r;
}

} // namespace ConsoleLoginEssai
