#include "login/services/ServiceLoginWsFed.h"

#include "login/delegation/DelegationAuthentificationWsFed.h"

namespace Quorlin {

TServiceLoginWsFed::TServiceLoginWsFed(TListeProxiesServicesInvocables* AListeProxies,
                                       IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                       IInterlocuteur* AInterlocuteur,
                                       IGestionnaireLoginServeurWsFed* AGestionnaireLogin,
                                       IGestionDelegationDAuthentification* AGestionDelegations,
                                       ICustomJournal* AJournal, IGestionDonneesLogin* AGestionDonneesLogin,
                                       TypeHorlogeTicks AHorloge)
    : TServiceLoginDelegue(NomServiceLoginWsFed, {u"InitialiserLogin", u"EchangeTLS", u"VerifierJetonSaml"},
                           AListeProxies, AAccesseurSessionCourante, AInterlocuteur, AGestionnaireLogin,
                           AGestionDelegations, AJournal, AGestionDonneesLogin, AHorloge),
      GestionnaireLogin(AGestionnaireLogin) {}

TypeResultatReponseLogin TServiceLoginWsFed::VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                               uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                               TBytes& ASecretChiffrementChiffre) {
  return VerifierJetonDuTunnel(
      AIdUsage, ADonneesOpaquesLogin, AGenreUtilisateur, AIdUtilisateur, ASecretChiffrementChiffre,
      [&](const TypeDonneesClientLogin& d, const TBytes& ADonnees, String& AClef, uint32_t& AIdentPublie) {
        const TypeDataLoginWsFed data = TypeDataLoginWsFed::Create(AvecIdDelegation(ADonnees));
        AClef = data.JetonSaml.GetEnClair();
        const TypeResultatReponseLogin resultat = GestionnaireLogin->VerifierJetonSaml(
            IdAppelant(), d.NomCanal, d.IdPasserelle, data.JetonSaml, d.GenreClient, d.ModeDeLogin,
            d.GenreBaseDemandee, d.IdentifiantBase, data.IdParametresDelegation, AGenreUtilisateur, AIdUtilisateur);
        // The user's identifier serves in the published base as well.
        AIdentPublie = AIdUtilisateur;
        return resultat;
      });
}

uint32_t TServiceLoginWsFed::ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin AModeLogin,
                                                                         const TypeLoginOffusque& AJetonSaml,
                                                                         const TGUID& AIdentifiantDelegation) {
  try {
    TRef<ISessionUtilisateur> session = GetSession();
    if (!session) return 0;
    return GestionnaireLogin->ValiderJetonSamlPourVerification(session->GetIdSession(), AJetonSaml, AModeLogin, 1,
                                                               String(), AIdentifiantDelegation);
  } catch (const Exception&) {
    return 0;
  }
}

TConfigurationGestionnaireLogin* TServiceLoginWsFed::GetConfiguration() {
  return ConfigurationDelegations<TConfigurationGestionnaireLoginWsFed>(
      TypeDelegationAuthentification::daWsFed,
      [](IDelegationAuthentification* ADelegation, IParametresDelegationAuthentification*,
         TypeDescriptionDelegation& ADescription) {
        TRef<IDelegationAuthentificationWsFed> objet = Supports<IDelegationAuthentificationWsFed>(ADelegation);
        if (!objet) return false;
        const TypeParamAuthWsFed param = objet->GetParamAuthWsFed();
        ADescription = {objet->GetUrlAuthentification(), objet->GetUrlService(), param.LoginDirect,
                        param.DirectToutLeTemps};
        return true;
      });
}

} // namespace Quorlin
