#include "login/services/ServiceLoginCAS.h"

#include "login/ChiffrementCanal.h"
#include "login/delegation/DelegationAuthentificationCas.h"
#include "platform/http/UrlDecomposee.h"
#include "security/Chiffreur.h"
#include "security/ContexteSecuriteTLS.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "serialisation/SerialisateurParametreCallback.h"

#include "communication/UtilitaireInterlocuteursDistants.h"

namespace Quorlin {

namespace {

constexpr int32_t ServiceLoginCas_OptionsCallback = 0x100;
// The delegation parameters' identifier that starts the data sent in the
// TLS exchange.
constexpr size_t ServiceLoginCas_TailleIdDelegation = 16;

} // namespace

TServiceLoginCAS::TServiceLoginCAS(TListeProxiesServicesInvocables* AListeProxies,
                                   IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                   IInterlocuteur* AInterlocuteur, TGestionnaireLoginServeurCAS* AGestionnaireLogin,
                                   IGestionDelegationDAuthentification* AGestionDelegations,
                                   IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks, ICustomJournal* AJournal,
                                   TypeHorlogeTicks AHorloge)
    : TImplemente(NomServiceLoginCAS, AListeProxies, AAccesseurSessionCourante, AInterlocuteur,
                  static_cast<IGestionnaireLoginServeurCAS*>(AGestionnaireLogin), AJournal,
                  AGestionnaireLogin->GestionDonneesLogin()),
      GestionnaireLogin(static_cast<IGestionnaireLoginServeurCAS*>(AGestionnaireLogin)),
      FGestionnaireCas(AGestionnaireLogin), GestionDelegations(AGestionDelegations),
      FabriqueProxies(AFabriqueCallbacks), Tunnel(AInterlocuteur, AGestionDelegations, AHorloge) {}

TServiceLoginCAS::~TServiceLoginCAS() = default;

void TServiceLoginCAS::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginCAS>(0));
  DeclarerOptionsServiceLoginDelegue(info.Get(), {u"InitialiserLogin", u"EchangeTLS", u"VerifierTicketCAS", u"VerifierIdentifiantCAS"});
  for (const char16_t* nom : {u"VerifierTicketCAS", u"ValiderTicketCasPourVerificationUtilisateur"}) {
    TRef<TSerialisateurParametreCallback> callback =
        CreerSerialisateurCallback<ICallbackLoginCas>(FabriqueProxies.Get(), ServiceLoginCas_OptionsCallback);
    info->GetMethodeParNom(nom)->DefinirSerialisateurParametre(u"ACallback",
                                                               static_cast<ISerialisateurParametre*>(callback.Get()));
  }
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

TBytes TServiceLoginCAS::EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) {
  return Tunnel.Echanger(IdAppelant(), ADonnees, AIdUsage);
}

TBytes TServiceLoginCAS::LireDonneesContexte(uint32_t AIdUsage, bool ALiberer) {
  TBytes donnees = Tunnel.LireDonnees(IdAppelant(), AIdUsage, ALiberer);
  if (donnees.size() < ServiceLoginCas_TailleIdDelegation) throw Exception(Res(RS_DonneesConnexionIncompletes));
  return donnees;
}

TypeDonneesClientLogin TServiceLoginCAS::OuvrirDonneesLogin(const TBytes& ADonneesOpaquesLogin) {
  TypeDonneesClientLogin d;
  if (!OuvrirDonnees(ADonneesOpaquesLogin, d)) throw Exception(Res(RS_ErreurInternePhaseLogin));
  return d;
}

void TServiceLoginCAS::VerifierTicketCAS(TBytes& ADonneesOpaquesLogin, uint32_t AIdUsage,
                                         ICallbackLoginCas* ACallback) {
  const TypeDonneesClientLogin d = OuvrirDonneesLogin(ADonneesOpaquesLogin);
  const TypeDataLoginCas data = TypeDataLoginCas::Create(LireDonneesContexte(AIdUsage, true));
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
  ASecretChiffrementChiffre.clear();
  AGenreUtilisateur = 0;
  AIdUtilisateur = 0;
  TypeDonneesClientLogin d = OuvrirDonneesLogin(ADonneesOpaquesLogin);
  const TypeDataIdentifiantCas data = TypeDataIdentifiantCas::Create(LireDonneesContexte(AIdUsage, false));
  uint32_t identPublie = 0;
  const TypeResultatReponseLogin resultat =
      GestionnaireLogin->VerifierIdentifiantCas(IdAppelant(), d, data.IdentifiantCas, data.IdParametresDelegation,
                                                AGenreUtilisateur, AIdUtilisateur, identPublie);
  if (resultat == TypeResultatReponseLogin::RRL_LoginOk)
    ASecretChiffrementChiffre = CreerChiffreurAesDepuisMotDePasse(data.IdentifiantCas.GetEnClair())
                                    ->Chiffrer(GetSecretChiffrementCanal(FInterlocuteur.Get()));
  d.GenreUtilisateur = AGenreUtilisateur;
  d.IdentUtilisateur = AIdUtilisateur;
  d.IdentUtilisateurAnneePublication = identPublie;
  ADonneesOpaquesLogin = FGestionDonneesLogin->SetDonneesClientLogin(d);
  return resultat;
}

TConfigurationGestionnaireLogin* TServiceLoginCAS::GetConfiguration() {
  if (!GestionDelegations) return nullptr;
  const TTableauDelegations delegations = GestionDelegations->GetDelegations(
      TypeDelegationClient::dcLourd, TypeProtocolesDelegation{TypeDelegationAuthentification::daCAS});
  if (delegations.empty()) return nullptr;
  TConfigurationGestionnaireLoginCAS* configuration = Nouveau<TConfigurationGestionnaireLoginCAS>();
  try {
  for (const TRef<IDelegationAuthentification>& delegation : delegations) {
    TRef<IParametresDelegationAuthentification> parametres =
        GestionDelegations->GetParametresParId(TypeDelegationAuthentification::daCAS, delegation->GetId());
    TRef<IParametresDelegationAuthentificationCAS> cas = Supports<IParametresDelegationAuthentificationCAS>(parametres.Get());
    TRef<IDelegationAuthentificationCas> objet = Supports<IDelegationAuthentificationCas>(delegation.Get());
    if (!cas || !objet || !parametres->GetActif()) continue;
    const TypeParamAuthCas param = cas->GetParamAuthCas();
    const String urlService = objet->GetUrlService();
    TypeUrlDecomposee url;
    const String domaine = url.TrySetUrlComplete(urlService) ? url.NomServeur : String();
    const TypeAuthentificationRoduruziva alternatif =
        !param.LoginDirect          ? TypeAuthentificationRoduruziva::ac_Jamais
        : param.DirectToutLeTemps ? TypeAuthentificationRoduruziva::ac_ToutLeTemps
                                  : TypeAuthentificationRoduruziva::ac_PasDeReponse;
    configuration->Ajouter(param.GetUrlAuthServeurCas(urlService, u"/"), domaine, alternatif, delegation->GetId(),
                           parametres->GetModes());
  }
  } catch (...) {
    configuration->Liberer();
    throw;
  }
  return configuration;
}

} // namespace Quorlin
