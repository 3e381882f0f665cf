// A rich client's side of a CAS login, for the tests in this process and
// through the running controller: its callback, the data it sends inside the
// TLS tunnel, the tunnel opened on the CAS login service, and the login with
// the block the controller sealed.  Also the CAS delegation's settings as
// the administration writes them, and the factory's CAS registrations.
#pragma once

#include "login/GestionCallbackPasserellesLogin.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/ParametresDelegationCas.h"
#include "login/services/ServiceLoginCAS.h"
#include "login/tests/TunnelTLSEssai.h"
#include "security/ContexteSecuriteTLS.h"

#include <optional>
#include <string>

namespace EssaiClientCas {

using namespace Quorlin;

class TCallbackCasEssai : public TImplemente<TObjetInterfacable, ICallbackLoginCas> {
  QL_CLASSE(TCallbackCasEssai, TObjetInterfacable)
public:
  void SurReussite(TypeResultatReponseLogin AResultat, uint8_t AGenre, uint32_t AId, const TBytes& AOpaque,
                   const TBytes& ASecret) override {
    ++Reponses;
    Resultat = AResultat;
    Genre = AGenre;
    Ident = AId;
    Opaque = AOpaque;
    Secret = ASecret;
  }
  void SurErreur(const String& AMessage) override {
    ++Reponses;
    Erreur = AMessage;
  }
  int Reponses = 0;
  std::optional<TypeResultatReponseLogin> Resultat;
  uint8_t Genre = 0xFF;
  uint32_t Ident = 0;
  TBytes Opaque, Secret;
  std::optional<String> Erreur;
};

// The delegation's identifier, then the obfuscated ticket or identifier.
inline TBytes DonneesClientCas(const String& AValeur, const TGUID& ADelegation) {
  return EssaiLogin::DonneesTunnelEssai(AValeur, ADelegation);
}

// A TLS context opened with the service, checking its certificate for
// "localhost", and the data sent inside it; the context's identifier, 0 when
// the handshake did not complete.
inline uint32_t EnvoyerDansTunnelCas(IServiceLoginCAS* AService, const TBytes& ADonnees) {
  return EssaiLogin::EnvoyerDansTLSEssai(
      [AService](const TBytes& AOctets, uint32_t& AId) { return AService->EchangeTLS(AOctets, AId); }, ADonnees);
}

// The login with the sealed block of a validated ticket.
inline TypeResultatReponseLogin SeLoguerParCas(IServiceLoginCAS* AService, const TBytes& AOpaque,
                                               TypeJetonLogin& AJeton, TypeStatutConnexion& AStatut) {
  return EssaiLogin::SeLoguerAvecBlocEssai(AService, AOpaque, AJeton, AStatut);
}

// The factory's CAS settings, as the controller registers them.
inline void EnregistrerParametresCasEssai() {
  using DA = TypeDelegationAuthentification;
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daCAS, TRef<IInstanciateurParametresDelegationAuthentification>(
                     Nouveau<TInstanciateurParametresDelegationCas>(nullptr))
                     .Get());
  TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(
      DA::daCAS, TRef<IAccesseurEspacesModesDeLogin>(
                     Nouveau<TModesDeLoginDelegationVN>(TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif}))
                     .Get());
}

// One active CAS delegation, as the administration creates it (the common
// certificate and the service URL attached), on the CAS server AUrlCas,
// validating with AUrlValidation.
inline void ParametrerDelegationCas(IGestionDelegationDAuthentification* AGestion, const TGUID& AId,
                                    const std::string& AUrlCas, const std::string& AUrlValidation,
                                    TypeModePremiereConnexion AMode) {
  TRef<IParametresDelegationAuthentificationCAS> p =
      Supports<IParametresDelegationAuthentificationCAS>(AGestion->CreerParametres(
          TypeDelegationAuthentification::daCAS, AId, u"CAS lycée",
          TGUID::De("{1EA5E584-FD10-4C2E-970C-769F88922141}"), u"https://localhost/quorlin"));
  TypeParamAuthCas param = p->GetParamAuthCas();
  param.ConfigStandard = false;
  param.UrlServeurCas = U(AUrlCas);
  param.UrlLoginCas = U(AUrlCas + "/login");
  param.UrlValidationCas = U(AUrlValidation);
  param.ModePremiereConnexion = AMode;
  p->SetParamAuthCas(param);
  p->SetActif(true);
  p->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
  AGestion->SetParametresDelegation(p.Get());
}

} // namespace EssaiClientCas
