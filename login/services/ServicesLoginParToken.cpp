#include "login/services/ServicesLoginParToken.h"

#include "communication/AbonneInterlocuteurBase.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametreCallback.h"

namespace Quorlin {

namespace detail_services_login_par_token {

constexpr int32_t OptionsAppelToken = 256;
constexpr int32_t OptionsCallbackToken = 0x800000;

// The token service follows the peers' events without acting on them.
class TAbonneInterlocuteurServiceLoginSAV : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurServiceLoginSAV, TAbonneInterlocuteurBase)
};

} // namespace detail_services_login_par_token

using namespace detail_services_login_par_token;

// --- TServiceLoginParTokenRoduruzivaVN -----------------------------------------------------------

TServiceLoginParTokenRoduruzivaVN::TServiceLoginParTokenRoduruzivaVN(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IInterlocuteur* AInterlocuteur, IGestionnaireLoginServeurParTokenRoduruzivaVN* AGestionnaireLogin,
    ICustomJournal* AJournal, IGestionDonneesLogin* AGestionDonneesLogin)
    : TServiceLoginProtocole(NomServiceLoginParToken, AListeProxies, AAccesseurSessionCourante, AInterlocuteur,
                             AGestionnaireLogin, AJournal, AGestionDonneesLogin),
      FGestionnaireParToken(AGestionnaireLogin),
      FAbonne(Nouveau<TAbonneInterlocuteurServiceLoginSAV>()) {
  if (TRef<IInvocateurMultiple<IAbonneInterlocuteur>> abonnes = FInterlocuteur ? FInterlocuteur->GetAbonnes() : nullptr)
    abonnes->Abonner(FAbonne.Get(), false);
}

TServiceLoginParTokenRoduruzivaVN::~TServiceLoginParTokenRoduruzivaVN() {
  if (TRef<IInvocateurMultiple<IAbonneInterlocuteur>> abonnes = FInterlocuteur ? FInterlocuteur->GetAbonnes() : nullptr)
    abonnes->Desabonner(FAbonne.Get());
}

void TServiceLoginParTokenRoduruzivaVN::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginParTokenRoduruzivaVN>(0));
  for (const char16_t* nom : {u"SeLoguer", u"SeDeloguer"})
    info->GetMethodeParNom(nom)->AutorisationsSpeciales = OptionsAppelToken;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

TBytes TServiceLoginParTokenRoduruzivaVN::InitialiserLogin(TypeGenreApplicationQuorlin, TypeProduitQuorlin,
                                                           TypeModeDeLogin, TypeMethodeDeLogin, const String&,
                                                           TypeGenreBaseDemandee, const String&, uint32_t,
                                                           const String&) {
  throw Exception(Res(RS_AppelInterditSurControleur));
}

// --- TServiceLoginParTokenRoduruzivaVNAsync ------------------------------------------------------

TServiceLoginParTokenRoduruzivaVNAsync::TServiceLoginParTokenRoduruzivaVNAsync(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IInterlocuteur* AInterlocuteur, IGestionDonneesLogin* AGestionDonneesLogin,
    IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks, IGestionSessionsUtilisateurs* ASessions)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FInterlocuteur(AInterlocuteur),
      FGestionDonneesLogin(AGestionDonneesLogin), FFabriqueCallbacks(AFabriqueCallbacks), FSessions(ASessions) {}

void TServiceLoginParTokenRoduruzivaVNAsync::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginParTokenRoduruzivaVNAsync>(0));
  TInfoMethodeServiceInvocable* methode = info->GetMethodeParNom(u"InitialiserLogin");
  methode->AutorisationsSpeciales = OptionsAppelToken;
  TRef<TSerialisateurParametreCallback> callback = CreerSerialisateurCallback<ICallbackServiceLoginParTokenRoduruzivaVN>(
      FFabriqueCallbacks.Get(), OptionsCallbackToken);
  methode->DefinirSerialisateurParametre(u"ACallback", static_cast<ISerialisateurParametre*>(callback.Get()));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

void TServiceLoginParTokenRoduruzivaVNAsync::InitialiserLogin(const TypeDonneesClientLogin& ADonneesLogin,
                                                              ICallbackServiceLoginParTokenRoduruzivaVN* ACallback) {
  VerifierDroit(AppelantEstServeur());
  const TBytes bloc = FGestionDonneesLogin->SetDonneesClientLogin(ADonneesLogin);
  if (ACallback) ACallback->DemandeTerminee(bloc);
}

// A peer's call travels in the fixed cipher without its session, so the
// peer is recognised by the server session recorded for it.
bool TServiceLoginParTokenRoduruzivaVNAsync::AppelantEstServeur() {
  if (EstSessionServeur(GetSession().Get())) return true;
  const uint8_t genres = (1u << static_cast<int>(TypeGenreSession::gsApplicative)) |
                         (1u << static_cast<int>(TypeGenreSession::gsClientExecutable));
  return bool(ChercherSessionAppelant(FInterlocuteur.Get(), FSessions.Get(), genres, &EstSessionServeur));
}

// --- TServiceLoginQuorlinAsyncRoduruzivaVN -------------------------------------------------------

TServiceLoginQuorlinAsyncRoduruzivaVN::TServiceLoginQuorlinAsyncRoduruzivaVN(
    TListeProxiesServicesInvocables* AListeProxies, IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks,
    IServiceLoginQuorlin* AServiceLoginQuorlin)
    : TServiceLoginQuorlinAsync(AListeProxies, AFabriqueCallbacks), FServiceLoginQuorlin(AServiceLoginQuorlin) {}

void TServiceLoginQuorlinAsyncRoduruzivaVN::CreerSessionUtilisateurHttp(
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, TypeStatutConnexion AStatutDemande,
    TypeStatutConnexion AStatut, TypeProtocoleLogin AProtocole, uint32_t, const TypeIdSession& AIdSessionUtilisateur,
    const String& ANomEspace, ICallbackCreationSessionUtilisateurHttp* ACallback) {
  try {
    // The session under the identifier the server chose.
    TypeJetonLogin jeton = AIdSessionUtilisateur;
    FServiceLoginQuorlin->GetJetonLogin(TypeGenreSession::gsClientHttp, TypeProduitQuorlin::PQL_VN,
                                        TypeGenreApplicationQuorlin::GAQ_ServeurHttp, TypeVersion(), AStatutDemande,
                                        AStatut, AGenreUtilisateur, AIdentUtilisateur, AProtocole,
                                        TypeModeDeLogin::ML_ModeAdministratif, false, true, ANomEspace, TGUID(), jeton);
  } catch (const Exception& e) {
    if (ACallback) ACallback->SurErreurCreationSessionHttp(e.Message());
  }
}

void TServiceLoginQuorlinAsyncRoduruzivaVN::CreerSessionUtilisateurExecutable(
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, TypeGenreApplicationQuorlin AGenreApplication,
    TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut, TypeProtocoleLogin AProtocole,
    TypeModeDeLogin AModeLogin, const TypeIdSession& AIdSessionUtilisateur, const TGUID& AIdReconnexion) {
  try {
    TypeJetonLogin jeton = AIdSessionUtilisateur;
    FServiceLoginQuorlin->GetJetonLogin(TypeGenreSession::gsClientExecutable, TypeProduitQuorlin::PQL_VN,
                                        AGenreApplication, TypeVersion(), AStatutDemande, AStatut, AGenreUtilisateur,
                                        AIdentUtilisateur, AProtocole, AModeLogin, false, true, u"", AIdReconnexion,
                                        jeton);
  } catch (...) {
    // The server is not told.
  }
}

void TServiceLoginQuorlinAsyncRoduruzivaVN::FermerSessionUtilisateurDId(const TypeJetonLogin& AJetonLogin) {
  FServiceLoginQuorlin->FermerSessionUtilisateurDId(AJetonLogin);
}

} // namespace Quorlin
