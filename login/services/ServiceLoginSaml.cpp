#include "login/services/ServiceLoginSaml.h"

#include "login/delegation/DelegationAuthentificationSaml.h"

namespace Quorlin {

TServiceLoginSaml::TServiceLoginSaml(TListeProxiesServicesInvocables* AListeProxies,
                                     IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                     IInterlocuteur* AInterlocuteur, IGestionnaireLoginServeurSaml* AGestionnaireLogin,
                                     IGestionDelegationDAuthentification* AGestionDelegations,
                                     IGestionDonneesLogin* AGestionDonneesLogin, ICustomJournal* AJournal,
                                     TypeHorlogeTicks AHorloge)
    : TServiceLoginDelegue(NomServiceLoginSaml, {u"InitialiserLogin", u"EchangeTLS", u"VerifierJetonSaml"},
                           AListeProxies, AAccesseurSessionCourante, AInterlocuteur, AGestionnaireLogin,
                           AGestionDelegations, AJournal, AGestionDonneesLogin, AHorloge),
      GestionnaireLogin(AGestionnaireLogin) {}

TServiceLoginSaml::~TServiceLoginSaml() = default;

TypeResultatReponseLogin TServiceLoginSaml::VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                              uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                              TBytes& ASecretChiffrementChiffre) {
  return VerifierJetonDuTunnel(
      AIdUsage, ADonneesOpaquesLogin, AGenreUtilisateur, AIdUtilisateur, ASecretChiffrementChiffre,
      [&](const TypeDonneesClientLogin& d, const TBytes& ADonnees, String& AClef, uint32_t& AIdentPublie) {
        const TypeDataLoginSaml data = TypeDataLoginSaml::Create(ADonnees);
        AClef = data.Reponse;
        return GestionnaireLogin->VerifierJetonSaml(IdAppelant(), d.NomCanal, d.IdPasserelle, data.Reponse,
                                                    data.Signature, data.SigAlg, d.GenreClient, d.ModeDeLogin,
                                                    d.GenreBaseDemandee, d.IdentifiantBase,
                                                    data.IdParametresDelegation, AGenreUtilisateur, AIdUtilisateur,
                                                    AIdentPublie);
      });
}

uint32_t TServiceLoginSaml::ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin AModeLogin,
                                                                        const TypeLoginOffusque& AJetonSaml,
                                                                        const TGUID& AIdentifiantDelegation) {
  try {
    TRef<ISessionUtilisateur> session = GetSession();
    return GestionnaireLogin->ValiderJetonSamlPourVerification(
        session ? session->GetIdSession() : TGUID(), AJetonSaml, AModeLogin, TypeGenreBaseDemandee::GBD_BasePubliee,
        String(), AIdentifiantDelegation);
  } catch (const Exception&) {
    return 0;
  }
}

TConfigurationGestionnaireLogin* TServiceLoginSaml::GetConfiguration() {
  return ConfigurationDelegations<TConfigurationGestionnaireLoginSaml>(
      TypeDelegationAuthentification::daSAML,
      [](IDelegationAuthentification* ADelegation, IParametresDelegationAuthentification*,
         TypeDescriptionDelegation& ADescription) {
        TRef<IDelegationAuthentificationSaml> saml = Supports<IDelegationAuthentificationSaml>(ADelegation);
        if (!saml) return false;
        ADescription = {saml->GetUrlAuthentification(), saml->GetUrlService(), saml->GetLoginDirect(),
                        saml->GetLoginDirectToutLeTemps()};
        return true;
      });
}

} // namespace Quorlin
