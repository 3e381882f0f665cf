#include "login/services/ServiceLoginSaml.h"

#include "login/ChiffrementCanal.h"
#include "login/delegation/DelegationAuthentificationSaml.h"
#include "platform/http/UrlDecomposee.h"
#include "security/Chiffreur.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

TServiceLoginSaml::TServiceLoginSaml(TListeProxiesServicesInvocables* AListeProxies,
                                     IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                     IInterlocuteur* AInterlocuteur, IGestionnaireLoginServeurSaml* AGestionnaireLogin,
                                     IGestionDelegationDAuthentification* AGestionDelegations,
                                     IGestionDonneesLogin* AGestionDonneesLogin, ICustomJournal* AJournal,
                                     TypeHorlogeTicks AHorloge)
    : TImplemente(NomServiceLoginSaml, AListeProxies, AAccesseurSessionCourante, AInterlocuteur, AGestionnaireLogin,
                  AJournal, AGestionDonneesLogin),
      GestionnaireLogin(AGestionnaireLogin), GestionDelegations(AGestionDelegations),
      Tunnel(AInterlocuteur, AGestionDelegations, AHorloge) {}

TServiceLoginSaml::~TServiceLoginSaml() = default;

void TServiceLoginSaml::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginSaml>(0));
  DeclarerOptionsServiceLoginDelegue(info.Get(), {u"InitialiserLogin", u"EchangeTLS", u"VerifierJetonSaml"});
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

TBytes TServiceLoginSaml::EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) {
  return Tunnel.Echanger(IdAppelant(), ADonnees, AIdUsage);
}

TypeResultatReponseLogin TServiceLoginSaml::VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                              uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                              TBytes& ASecretChiffrementChiffre) {
  ASecretChiffrementChiffre.clear();
  AGenreUtilisateur = 0;
  AIdUtilisateur = 0;
  TypeDonneesClientLogin d;
  if (!OuvrirDonneesAvantJeton(ADonneesOpaquesLogin, Tunnel, AIdUsage, d))
    return TypeResultatReponseLogin::RRL_ConnexionRefusee;
  const TypeDataLoginSaml data = TypeDataLoginSaml::Create(Tunnel.LireDonnees(IdAppelant(), AIdUsage, true));
  uint32_t identPublie = 0;
  const TypeResultatReponseLogin resultat = GestionnaireLogin->VerifierJetonSaml(
      IdAppelant(), d.NomCanal, d.IdPasserelle, data.Reponse, data.Signature, data.SigAlg, d.GenreClient,
      d.ModeDeLogin, d.GenreBaseDemandee, d.IdentifiantBase, data.IdParametresDelegation, AGenreUtilisateur,
      AIdUtilisateur, identPublie);
  if (resultat == TypeResultatReponseLogin::RRL_LoginOk)
    ASecretChiffrementChiffre =
        CreerChiffreurAesDepuisMotDePasse(data.Reponse)->Chiffrer(GetSecretChiffrementCanal(FInterlocuteur.Get()));
  d.GenreUtilisateur = AGenreUtilisateur;
  d.IdentUtilisateur = AIdUtilisateur;
  d.IdentUtilisateurAnneePublication = identPublie;
  ADonneesOpaquesLogin = FGestionDonneesLogin->SetDonneesClientLogin(d);
  return resultat;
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
  if (!GestionDelegations) return nullptr;
  const TTableauDelegations delegations = GestionDelegations->GetDelegations(
      TypeDelegationClient::dcLourd, TypeProtocolesDelegation{TypeDelegationAuthentification::daSAML});
  if (delegations.empty()) return nullptr;
  TConfigurationGestionnaireLoginSaml* configuration = Nouveau<TConfigurationGestionnaireLoginSaml>();
  try {
    for (const TRef<IDelegationAuthentification>& delegation : delegations) {
      TRef<IDelegationAuthentificationSaml> saml = Supports<IDelegationAuthentificationSaml>(delegation.Get());
      TRef<IParametresDelegationAuthentification> parametres =
          GestionDelegations->GetParametresParId(TypeDelegationAuthentification::daSAML, delegation->GetId());
      if (!saml || !parametres || !parametres->GetActif()) continue;
      TypeUrlDecomposee url;
      const String domaine = url.TrySetUrlComplete(saml->GetUrlService()) ? url.NomServeur : String();
      const TypeAuthentificationRoduruziva alternatif =
          !saml->GetLoginDirect()            ? TypeAuthentificationRoduruziva::ac_Jamais
          : saml->GetLoginDirectToutLeTemps() ? TypeAuthentificationRoduruziva::ac_ToutLeTemps
                                              : TypeAuthentificationRoduruziva::ac_PasDeReponse;
      configuration->Ajouter(saml->GetUrlAuthentification(), domaine, alternatif, delegation->GetId(),
                             parametres->GetModes());
    }
  } catch (...) {
    configuration->Liberer();
    throw;
  }
  return configuration;
}

} // namespace Quorlin
