// What the tests of the delegated login services share: the controller's
// certificate taken from a PKCS#12 file, a client that speaks TLS to a
// service on memory buffers, and the steps of a rich client's login around
// the token check.
#pragma once

#include "foundation/EncodageUrl.h"
#include "login/services/ServicesLogin.h"
#include "platform/rtl/Offuscation.h"
#include "security/Certificat.h"
#include "security/ContexteSecuriteTLS.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace EssaiLogin {

using namespace Quorlin;

// The first certificate of the file (password "x"), its key in the process.
inline TRef<ICertificat> CertificatPkcs12Essai(const std::filesystem::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  const TBytes conteneur{std::istreambuf_iterator<char>(f), {}};
  return ImporterPfx(conteneur, TypeMotDePasseOffusque::Create(u"x"), TypeOptionStockageClesPriveesPfx::oscProcessus,
                     false)
      ->Certificats()
      .front();
}

// What a client writes first in the tunnel: the delegation's identifier
// (in-memory layout), then the obfuscated ticket, token or identifier.
inline TBytes DonneesTunnelEssai(const String& AValeur, const TGUID& ADelegation) {
  const std::array<uint8_t, 16> id = ADelegation.Octets();
  TBytes d(id.begin(), id.end());
  const TBytes v = TypeLoginOffusque::Create(AValeur).ValeurOffusquee;
  d.insert(d.end(), v.begin(), v.end());
  return d;
}

// The form a WS-Federation provider posted to the browser, carrying the
// token response ARstr, as the client hands it: every reserved character
// escaped, as a browser posts it.
inline String FormulaireWsFedEssai(const std::string& ARstr) {
  return u"wa=wsignin1.0&wresult=" + EncoderComposantUrl(U(ARstr)) + u"&wctx=rm%3D0";
}

// A TLS context opened through AEchange (the service's EchangeTLS) with
// "localhost", the client's data sent inside it; the context's identifier,
// 0 when the handshake did not end.
inline uint32_t EnvoyerDansTLSEssai(const std::function<TBytes(const TBytes&, uint32_t&)>& AEchange,
                                    const TBytes& ADonnees) {
  TRef<IInfoIdentificationTLS> info = CreerInfoIdentificationTLSClient(u"localhost", false, nullptr);
  TRef<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(info.Get());
  client->Demarrer();
  uint32_t id = 0;
  for (int tour = 0; tour < 10 && client->Etat() != EtatTLSEtabli; ++tour)
    client->RecevoirDonnees(AEchange(client->LireDonneesAEnvoyer(), id));
  if (client->Etat() != EtatTLSEtabli) return 0;
  client->EnvoyerDonnees(ADonnees);
  const TBytes reste = AEchange(client->LireDonneesAEnvoyer(), id);
  if (!reste.empty()) client->RecevoirDonnees(reste);
  return id;
}

// The start of a rich client's login on the data server AIdentServeur.
inline TBytes InitialiserLoginClientLourdEssai(IServiceLogin* AService, uint32_t AIdentServeur) {
  return AService->InitialiserLogin(TypeGenreApplicationQuorlin::GAQ_Client, TypeProduitQuorlin::PQL_ORVIK,
                                    TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"",
                                    TypeGenreBaseDemandee::GBD_Nul, u"", AIdentServeur, u"");
}

// What a token check answered.
struct TVerificationJetonEssai {
  TypeResultatReponseLogin Resultat = TypeResultatReponseLogin::RRL_LoginInconnu;
  uint32_t Ident = 0;
  TBytes Secret;
};

// ADonnees sent inside a new TLS context of AService (a SAML or
// WS-Federation login service), then checked with the block ABloc, which the
// service seals again.
template <class IService>
TVerificationJetonEssai VerifierJetonDansTunnelEssai(IService* AService, const TBytes& ADonnees, TBytes& ABloc) {
  TVerificationJetonEssai v;
  const uint32_t usage = EnvoyerDansTLSEssai(
      [AService](const TBytes& AOctets, uint32_t& AId) { return AService->EchangeTLS(AOctets, AId); }, ADonnees);
  EXPECT_NE(usage, 0u);
  uint8_t genre = 0xFF;
  v.Resultat = AService->VerifierJetonSaml(usage, ABloc, genre, v.Ident, v.Secret);
  return v;
}

// The login with the block a delegated check sealed.
inline TypeResultatReponseLogin SeLoguerAvecBlocEssai(IServiceLogin* AService, const TBytes& ABloc,
                                                      TypeJetonLogin& AJeton, TypeStatutConnexion& AStatut) {
  TypeMotDePasseOffusque token;
  bool retrograde = false;
  TypeInfosIHMSecurisationCompte ihm;
  return AService->SeLoguer(TypeStatutConnexion::DemandeModif, TypeDemandeJeton::DJ_Oui, TGUID(),
                            TypeMotDePasseOffusque::Create(u"P1"), {}, TypeMotDePasseOffusque::Create(u""), ABloc,
                            token, AStatut, retrograde, AJeton, ihm);
}

} // namespace EssaiLogin
