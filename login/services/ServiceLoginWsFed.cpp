#include "login/services/ServiceLoginWsFed.h"

#include "login/ChiffrementCanal.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "login/services/ServiceLoginCAS.h"  // RS_DonneesConnexionIncompletes
#include "platform/http/UrlDecomposee.h"
#include "security/Chiffreur.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

namespace {

// The delegation parameters' identifier that starts the data sent in the
// tunnel.
constexpr size_t ServiceLoginWsFed_TailleIdDelegation = 16;

} // namespace

TServiceLoginWsFed::TServiceLoginWsFed(TListeProxiesServicesInvocables* AListeProxies,
                                       IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                       IInterlocuteur* AInterlocuteur,
                                       IGestionnaireLoginServeurWsFed* AGestionnaireLogin,
                                       IGestionDelegationDAuthentification* AGestionDelegations,
                                       ICustomJournal* AJournal, IGestionDonneesLogin* AGestionDonneesLogin,
                                       TypeHorlogeTicks AHorloge)
    : TImplemente(NomServiceLoginWsFed, AListeProxies, AAccesseurSessionCourante, AInterlocuteur, AGestionnaireLogin,
                  AJournal, AGestionDonneesLogin),
      GestionnaireLogin(AGestionnaireLogin), GestionDelegations(AGestionDelegations),
      Tunnel(AInterlocuteur, AGestionDelegations, AHorloge) {}

void TServiceLoginWsFed::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginWsFed>(0));
  DeclarerOptionsServiceLoginDelegue(info.Get(), {u"InitialiserLogin", u"EchangeTLS", u"VerifierJetonSaml"});
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

TBytes TServiceLoginWsFed::EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) {
  return Tunnel.Echanger(IdAppelant(), ADonnees, AIdUsage);
}

TypeResultatReponseLogin TServiceLoginWsFed::VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                               uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                               TBytes& ASecretChiffrementChiffre) {
  ASecretChiffrementChiffre.clear();
  TypeDonneesClientLogin d;
  if (!OuvrirDonneesAvantJeton(ADonneesOpaquesLogin, Tunnel, AIdUsage, d))
    return TypeResultatReponseLogin::RRL_ConnexionRefusee;
  const TBytes donnees = Tunnel.LireDonnees(IdAppelant(), AIdUsage, true);
  if (donnees.size() < ServiceLoginWsFed_TailleIdDelegation) throw Exception(Res(RS_DonneesConnexionIncompletes));
  const TypeDataLoginWsFed data = TypeDataLoginWsFed::Create(donnees);
  const TypeResultatReponseLogin resultat = GestionnaireLogin->VerifierJetonSaml(
      IdAppelant(), d.NomCanal, d.IdPasserelle, data.JetonSaml, d.GenreClient, d.ModeDeLogin, d.GenreBaseDemandee,
      d.IdentifiantBase, data.IdParametresDelegation, AGenreUtilisateur, AIdUtilisateur);
  if (resultat == TypeResultatReponseLogin::RRL_LoginOk)
    ASecretChiffrementChiffre = CreerChiffreurAesDepuisMotDePasse(data.JetonSaml.GetEnClair())
                                    ->Chiffrer(GetSecretChiffrementCanal(FInterlocuteur.Get()));
  d.GenreUtilisateur = AGenreUtilisateur;
  d.IdentUtilisateur = AIdUtilisateur;
  d.IdentUtilisateurAnneePublication = AIdUtilisateur;
  ADonneesOpaquesLogin = FGestionDonneesLogin->SetDonneesClientLogin(d);
  return resultat;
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
  if (!GestionDelegations) return nullptr;
  const TTableauDelegations delegations = GestionDelegations->GetDelegations(
      TypeDelegationClient::dcLourd, TypeProtocolesDelegation{TypeDelegationAuthentification::daWsFed});
  if (delegations.empty()) return nullptr;
  TConfigurationGestionnaireLoginWsFed* configuration = Nouveau<TConfigurationGestionnaireLoginWsFed>();
  try {
    for (const TRef<IDelegationAuthentification>& delegation : delegations) {
      TRef<IParametresDelegationAuthentification> parametres =
          GestionDelegations->GetParametresParId(TypeDelegationAuthentification::daWsFed, delegation->GetId());
      TRef<IDelegationAuthentificationWsFed> objet = Supports<IDelegationAuthentificationWsFed>(delegation.Get());
      if (!parametres || !objet || !parametres->GetActif()) continue;
      const TypeParamAuthWsFed param = objet->GetParamAuthWsFed();
      TypeUrlDecomposee url;
      const String domaine = url.TrySetUrlComplete(objet->GetUrlService()) ? url.NomServeur : String();
      const TypeAuthentificationRoduruziva alternatif =
          !param.LoginDirect        ? TypeAuthentificationRoduruziva::ac_Jamais
          : param.DirectToutLeTemps ? TypeAuthentificationRoduruziva::ac_ToutLeTemps
                                    : TypeAuthentificationRoduruziva::ac_PasDeReponse;
      configuration->Ajouter(objet->GetUrlAuthentification(), domaine, alternatif, delegation->GetId(),
                             parametres->GetModes());
    }
  } catch (...) {
    configuration->Liberer();
    throw;
  }
  return configuration;
}

} // namespace Quorlin
