#include "login/GestionCallbackPasserellesLogin.h"

#include "communication/AbonneInterlocuteurBase.h"
#include "communication/Type_ProtocoleLogin.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

namespace Quorlin {

namespace DetailPasserellesLogin {

constexpr int32_t OptionsCallbackPasserelle = 0x800000;

// Forgets a gateway's callback when its peer goes away; holds the registry
// without counting it (the registry owns the subscriber).
class TAbonnePasserelles : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonnePasserelles, TAbonneInterlocuteurBase)
public:
  explicit TAbonnePasserelles(TGestionCallbackPasserellesLogin* AGestion) : FGestion(AGestion) {}
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    if (FGestion && AInterlocuteur) FGestion->OublierPasserelle(AInterlocuteur->GetIdentifiant());
  }
  // A remote peer leaves as the image identifier its channel carried.
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    if (FGestion) FGestion->OublierPasserelle(AIdentifiant);
  }
  void Detacher() { FGestion = nullptr; }

private:
  TGestionCallbackPasserellesLogin* FGestion;
};

class TCallbackPINPasserelle : public TImplemente<TObjetInterfacable, ICallbackPasserelleLoginPIN> {
  QL_CLASSE(TCallbackPINPasserelle, TObjetInterfacable)
public:
  explicit TCallbackPINPasserelle(ICallbackPasserelleLogin* ACallback) : FCallback(ACallback) {}
  void SignalerVerificationCodePIN(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin, bool ASucces) override {
    FCallback->SignalerVerificationCodePIN(ANomCanal, AIdInterlocuteurLogin, ASucces);
  }
  void SignalerVerificationCodeReinitPIN(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                         bool ASucces) override {
    FCallback->SignalerVerificationCodeReinitPIN(ANomCanal, AIdInterlocuteurLogin, ASucces);
  }

private:
  TRef<ICallbackPasserelleLogin> FCallback;
};

bool EstGenreServeur(uint8_t AGenre) {
  using G = TypeGenreApplicationQuorlin;
  switch (static_cast<G>(AGenre)) {
  case G::GAQ_ServeurDonnees:
  case G::GAQ_Relais:
  case G::GAQ_ServeurHttp:
  case G::GAQ_ServiceWeb:
  case G::GAQ_ClientEchangeData: return true;
  default: return false;
  }
}

} // namespace DetailPasserellesLogin

using namespace DetailPasserellesLogin;

TGestionCallbackPasserellesLogin::TGestionCallbackPasserellesLogin(IInterlocuteur* AInterlocuteur)
    : FInterlocuteur(AInterlocuteur) {
  if (FInterlocuteur) {
    FAbonne = TRef<IAbonneInterlocuteur>(Nouveau<TAbonnePasserelles>(this));
    FInterlocuteur->GetAbonnes()->Abonner(FAbonne.Get(), false);
  }
}

TGestionCallbackPasserellesLogin::~TGestionCallbackPasserellesLogin() {
  if (FAbonne) {
    static_cast<TAbonnePasserelles*>(FAbonne.Get())->Detacher();
    if (FInterlocuteur) FInterlocuteur->GetAbonnes()->Desabonner(FAbonne.Get());
  }
}

bool TGestionCallbackPasserellesLogin::TryGetCallback(const TGUID& AIdPasserelle,
                                                      TRef<ICallbackPasserelleLogin>& ACallback) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto it = FCallbacks.find(AIdPasserelle);
  if (it == FCallbacks.end()) {
    ACallback = nullptr;
    return false;
  }
  ACallback = it->second;
  return true;
}

void TGestionCallbackPasserellesLogin::AjouterCallback(const TGUID& AIdPasserelle, ICallbackPasserelleLogin* ACallback) {
  TRef<ICallbackPasserelleLogin> ancien;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    TRef<ICallbackPasserelleLogin>& place = FCallbacks[AIdPasserelle];
    ancien = std::move(place);
    place = ACallback;
  }
  // The replaced proxy is released outside the lock.
}

void TGestionCallbackPasserellesLogin::OublierPasserelle(const TGUID& AIdPasserelle) {
  TRef<ICallbackPasserelleLogin> ancien;
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto it = FCallbacks.find(AIdPasserelle);
  if (it == FCallbacks.end()) return;
  ancien = std::move(it->second);
  FCallbacks.erase(it);
}

size_t TGestionCallbackPasserellesLogin::NombreCallbacks() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FCallbacks.size();
}

TRef<ICallbackPasserelleLoginPIN> CallbackPINPasserelle(ICallbackPasserelleLogin* ACallback) {
  if (!ACallback) return nullptr;
  return TRef<ICallbackPasserelleLoginPIN>(Nouveau<TCallbackPINPasserelle>(ACallback));
}

bool EstSessionServeur(ISessionUtilisateur* ASession) {
  if (!ASession || !ASession->EstValide()) return false;
  if (ASession->GetGenreSession() == TypeGenreSession::gsApplicative) return true;
  if (ASession->GetGenreSession() != TypeGenreSession::gsClientExecutable) return false;
  const TypeInfosQuiSession qui = ASession->GetInfosQui();
  if (qui.Protocole != static_cast<uint8_t>(TypeProtocoleLogin::PL_Quorlin)) return false;
  if (qui.GenreUtilisateur == 1) return true;
  TRef<IInterface> extension;
  if (!ASession->TryGetExtension(IInformationsSessionClientExecutable::IID, extension)) return false;
  TRef<IInformationsSessionClientExecutable> infos = Supports<IInformationsSessionClientExecutable>(extension);
  return infos && EstGenreServeur(infos->GetGenreApplication());
}

TServiceSignalementCallbackPasserelle::TServiceSignalementCallbackPasserelle(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IInterlocuteur* AInterlocuteur, IGestionCallbackPasserellesLogin* AGestionCallbacks)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FInterlocuteur(AInterlocuteur),
      FGestionCallbacks(AGestionCallbacks) {}

void TServiceSignalementCallbackPasserelle::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceSignalementCallbackPasserelle>(0));
  TRef<TSerialisateurParametreCallback> callback = CreerSerialisateurCallback<ICallbackPasserelleLogin>(
      FInterlocuteur ? FInterlocuteur->GetFabriqueInvocateurs().Get() : nullptr, OptionsCallbackPasserelle);
  info->GetMethodeParNom(u"SignalerNouvellePasserelleLogin")
      ->DefinirSerialisateurParametre(u"ACallbackLogin", static_cast<ISerialisateurParametre*>(callback.Get()));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

void TServiceSignalementCallbackPasserelle::SignalerNouvellePasserelleLogin(const TGUID& AIdentifiantPasserelle,
                                                                          ICallbackPasserelleLogin* ACallbackLogin) {
  TRef<ISessionUtilisateur> session = GetSession();
  if (!EstSessionServeur(session.Get())) LeverDroitsInsuffisants();
  // A gateway speaks for its own clients only: registering under another
  // peer's GUID would divert that peer's login reports.
  if (AIdentifiantPasserelle.EstVide() || !FInterlocuteur ||
      AIdentifiantPasserelle != FInterlocuteur->GetIdInterlocuteurImage())
    throw EExceptionDroitsInsuffisants(Res(RS_PasserelleNonAppelante));
  FGestionCallbacks->AjouterCallback(AIdentifiantPasserelle, ACallbackLogin);
  TRef<IInterface> extension;
  if (session->TryGetExtension(IInformationsSessionClientExecutable::IID, extension))
    if (TRef<IInformationsSessionClientExecutable> infos = Supports<IInformationsSessionClientExecutable>(extension))
      infos->DefinirPasserelle(AIdentifiantPasserelle);
}

} // namespace Quorlin
