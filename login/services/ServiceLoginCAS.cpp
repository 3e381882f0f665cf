#include "login/services/ServiceLoginCAS.h"

#include "login/delegation/DelegationAuthentificationCas.h"
#include "security/ContexteSecuriteTLS.h"
#include "serialisation/SerialisateurParametreCallback.h"

#include "communication/UtilitaireInterlocuteursDistants.h"

namespace Quorlin {

namespace {

constexpr int32_t ServiceLoginCas_OptionsCallback = 0x100;

} // namespace

TServiceLoginCAS::TServiceLoginCAS(TListeProxiesServicesInvocables* AListeProxies,
                                   IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                   IInterlocuteur* AInterlocuteur, TGestionnaireLoginServeurCAS* AGestionnaireLogin,
                                   IGestionDelegationDAuthentification* AGestionDelegations,
                                   IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks, ICustomJournal* AJournal,
                                   TypeHorlogeTicks AHorloge)
    : TServiceLoginDelegue(NomServiceLoginCAS,
                           {u"InitialiserLogin", u"EchangeTLS", u"VerifierTicketCAS", u"VerifierIdentifiantCAS"},
                           AListeProxies, AAccesseurSessionCourante, AInterlocuteur,
                           static_cast<IGestionnaireLoginServeurCAS*>(AGestionnaireLogin), AGestionDelegations,
                           AJournal, AGestionnaireLogin->GestionDonneesLogin(), AHorloge),
      GestionnaireLogin(static_cast<IGestionnaireLoginServeurCAS*>(AGestionnaireLogin)),
      FabriqueProxies(AFabriqueCallbacks) {}

TServiceLoginCAS::~TServiceLoginCAS() = default;

void TServiceLoginCAS::CompleterDeclaration(TInfoServiceInvocableAuto* AInfo) {
  for (const char16_t* nom : {u"VerifierTicketCAS", u"ValiderTicketCasPourVerificationUtilisateur"}) {
    TRef<TSerialisateurParametreCallback> callback =
        CreerSerialisateurCallback<ICallbackLoginCas>(FabriqueProxies.Get(), ServiceLoginCas_OptionsCallback);
    AInfo->GetMethodeParNom(nom)->DefinirSerialisateurParametre(u"ACallback",
                                                                static_cast<ISerialisateurParametre*>(callback.Get()));
  }
}

TypeDonneesClientLogin TServiceLoginCAS::OuvrirDonneesLogin(const TBytes& ADonneesOpaquesLogin) {
  TypeDonneesClientLogin d;
  if (!OuvrirDonnees(ADonneesOpaquesLogin, d)) throw Exception(Res(RS_ErreurInternePhaseLogin));
  return d;
}

void TServiceLoginCAS::VerifierTicketCAS(TBytes& ADonneesOpaquesLogin, uint32_t AIdUsage,
                                         ICallbackLoginCas* ACallback) {
  const TypeDonneesClientLogin d = OuvrirDonneesLogin(ADonneesOpaquesLogin);
  const TypeDataLoginCas data = TypeDataLoginCas::Create(LireDonneesPrefixees(AIdUsage, true));
  GestionnaireLogin->ValiderTicketCas(IdAppelant(), d, data.TicketCas, data.IdParametresDelegation, ACallback);
}

void TServiceLoginCAS::ValiderTicketCasPourVerificationUtilisateur(TypeModeDeLogin AModeLogin,
                                                                   const TypeLoginOffusque& ATicketCas,
                                                                   const TGUID& AIdentifiantDelegation,
                                                                   ICallbackLoginCas* ACallback) {
  TypeDonneesClientLogin d;
  d.ModeDeLogin = AModeLogin;
  d.GenreBaseDemandee = static_cast<TypeGenreBaseDemandee>(1);
  TRef<ISessionUtilisateur> session = GetSession();
  GestionnaireLogin->ValiderTicketCasPourVerification(session ? session->GetIdSession() : TGUID(), d, ATicketCas,
                                                      AIdentifiantDelegation, ACallback);
}

TypeResultatReponseLogin TServiceLoginCAS::VerifierIdentifiantCAS(TBytes& ADonneesOpaquesLogin, uint32_t AIdUsage,
                                                                  uint8_t& AGenreUtilisateur,
                                                                  uint32_t& AIdUtilisateur,
                                                                  TBytes& ASecretChiffrementChiffre) {
  ViderSorties(AGenreUtilisateur, AIdUtilisateur, ASecretChiffrementChiffre);
  TypeDonneesClientLogin d = OuvrirDonneesLogin(ADonneesOpaquesLogin);
  // Unlike a ticket, an identifier leaves its context open.
  const TypeDataIdentifiantCas data = TypeDataIdentifiantCas::Create(LireDonneesPrefixees(AIdUsage, false));
  uint32_t identPublie = 0;
  const TypeResultatReponseLogin resultat =
      GestionnaireLogin->VerifierIdentifiantCas(IdAppelant(), d, data.IdentifiantCas, data.IdParametresDelegation,
                                                AGenreUtilisateur, AIdUtilisateur, identPublie);
  return ConclureVerification(resultat, data.IdentifiantCas.GetEnClair(), d, AGenreUtilisateur, AIdUtilisateur,
                              identPublie, ADonneesOpaquesLogin, ASecretChiffrementChiffre);
}

TConfigurationGestionnaireLogin* TServiceLoginCAS::GetConfiguration() {
  return ConfigurationDelegations<TConfigurationGestionnaireLoginCAS>(
      TypeDelegationAuthentification::daCAS,
      [](IDelegationAuthentification* ADelegation, IParametresDelegationAuthentification* AParametres,
         TypeDescriptionDelegation& ADescription) {
        TRef<IParametresDelegationAuthentificationCAS> cas =
            Supports<IParametresDelegationAuthentificationCAS>(AParametres);
        TRef<IDelegationAuthentificationCas> objet = Supports<IDelegationAuthentificationCas>(ADelegation);
        if (!cas || !objet) return false;
        const TypeParamAuthCas param = cas->GetParamAuthCas();
        const String urlService = objet->GetUrlService();
        ADescription = {param.GetUrlAuthServeurCas(urlService, u"/"), urlService, param.LoginDirect,
                        param.DirectToutLeTemps};
        return true;
      });
}

} // namespace Quorlin
