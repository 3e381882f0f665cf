#include "login/services/ServiceLoginWsFed.h"

#include "communication/AbonneInterlocuteurBase.h"
#include "login/ChiffrementCanal.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "login/services/ServiceLoginCAS.h"  // the messages of the TLS exchange
#include "platform/http/UrlDecomposee.h"
#include "security/Chiffreur.h"
#include "security/ContexteSecuriteTLS.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

namespace {

constexpr int32_t ServiceLoginWsFed_OptionsEtape = 0x100;
constexpr int32_t ServiceLoginWsFed_OptionsSeLoguer = 0x800000;
constexpr int32_t ServiceLoginWsFed_OptionsSeDeloguer = 0x20100;
constexpr size_t ServiceLoginWsFed_TailleIdDelegation = 16;

class TAbonneInterlocuteurServiceLoginWsFed : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurServiceLoginWsFed, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurServiceLoginWsFed(TServiceLoginWsFed* AService) : FService(AService) {}
  void Detacher() { FService = nullptr; }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    if (FService && AInterlocuteur) FService->LibererContextesPair(AInterlocuteur->GetIdentifiant());
  }
  // A remote peer leaves as the image identifier its channel carried.
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    if (FService) FService->LibererContextesPair(AIdentifiant);
  }

private:
  TServiceLoginWsFed* FService;  // not counted: the service holds this subscriber
};

class TAbonneDelegationServiceLoginWsFed : public TImplemente<TObjetInterfacable, INotifDelegationDAuthentification> {
  QL_CLASSE(TAbonneDelegationServiceLoginWsFed, TObjetInterfacable)
public:
  explicit TAbonneDelegationServiceLoginWsFed(TServiceLoginWsFed* AService) : FService(AService) {}
  void Detacher() { FService = nullptr; }
  void SurModificationCertificat() override {
    if (FService) FService->OublierGestionnaireContextes();
  }
  void SurModificationParametres(IParametresDelegationAuthentification*) override {}

private:
  TServiceLoginWsFed* FService;
};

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
      GestionnaireLogin(AGestionnaireLogin), GestionDelegations(AGestionDelegations), FHorloge(AHorloge) {
  AbonneInterlocuteur = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneInterlocuteurServiceLoginWsFed>(this));
  if (FInterlocuteur)
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Abonner(AbonneInterlocuteur.Get(), false);
  AbonneDelegation = TRef<INotifDelegationDAuthentification>(Nouveau<TAbonneDelegationServiceLoginWsFed>(this));
  if (GestionDelegations) GestionDelegations->Abonner(AbonneDelegation.Get(), false);
}

TServiceLoginWsFed::~TServiceLoginWsFed() {
  static_cast<TAbonneInterlocuteurServiceLoginWsFed*>(AbonneInterlocuteur.Get())->Detacher();
  if (FInterlocuteur)
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Desabonner(AbonneInterlocuteur.Get());
  static_cast<TAbonneDelegationServiceLoginWsFed*>(AbonneDelegation.Get())->Detacher();
  if (GestionDelegations) GestionDelegations->Desabonner(AbonneDelegation.Get());
}

void TServiceLoginWsFed::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginWsFed>(0));
  for (const char16_t* nom : {u"InitialiserLogin", u"EchangeTLS", u"VerifierJetonSaml"})
    info->GetMethodeParNom(nom)->AutorisationsSpeciales = ServiceLoginWsFed_OptionsEtape;
  info->GetMethodeParNom(u"SeLoguer")->AutorisationsSpeciales = ServiceLoginWsFed_OptionsSeLoguer;
  info->GetMethodeParNom(u"SeDeloguer")->AutorisationsSpeciales = ServiceLoginWsFed_OptionsSeDeloguer;
  AjouterProxy(
      TRef<IProxyServiceInvocable>(Nouveau<TProxyGeneriqueServiceInvocable>(info.Get(), TousLesTypesDeClient, true))
          .Get());
}

TGestionnaireContextesSecuriteTLS* TServiceLoginWsFed::GestionnaireContextes() {
  if (!GestionnaireContextesTLS) {
    TRef<ICertificat> certificat = GestionDelegations ? GestionDelegations->GetCertificatTLS() : TRef<ICertificat>();
    if (!certificat) throw Exception(Res(RS_AucunCertificatDelegation));
    TRef<IInfoIdentificationTLS> identification = CreerInfoIdentificationTLSServeur(certificat.Get(), false);
    GestionnaireContextesTLS = std::make_unique<TGestionnaireContextesSecuriteTLS>(
        identification.Get(), MaxContextesParPair, DelaiInactiviteContexteMs, FHorloge);
  }
  return GestionnaireContextesTLS.get();
}

void TServiceLoginWsFed::LibererContextesPair(const TGUID& AIdPair) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouContextes);
  if (GestionnaireContextesTLS) GestionnaireContextesTLS->LibererContextes(AIdPair);
}

void TServiceLoginWsFed::OublierGestionnaireContextes() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouContextes);
  GestionnaireContextesTLS.reset();
}

size_t TServiceLoginWsFed::NombreContextes() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouContextes);
  return GestionnaireContextesTLS ? GestionnaireContextesTLS->NombreContextes() : 0;
}

TBytes TServiceLoginWsFed::EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrouContextes);
  TGestionnaireContextesSecuriteTLS* gestionnaire = GestionnaireContextes();
  TRef<IContexteSecuriteTLS> contexte = gestionnaire->GetContexte(IdAppelant(), AIdUsage, true);
  try {
    contexte->RecevoirDonnees(ADonnees);
    return contexte->LireDonneesAEnvoyer();
  } catch (...) {
    gestionnaire->LibererContexte(AIdUsage);
    throw;
  }
}

TypeResultatReponseLogin TServiceLoginWsFed::VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                               uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                               TBytes& ASecretChiffrementChiffre) {
  ASecretChiffrementChiffre.clear();
  TypeDonneesClientLogin d;
  if (!OuvrirDonnees(ADonneesOpaquesLogin, d) || d.IdentUtilisateur != 0) {
    BloquerAppelant();
    return TypeResultatReponseLogin::RRL_ConnexionRefusee;
  }
  TBytes donnees;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrouContextes);
    TGestionnaireContextesSecuriteTLS* gestionnaire = GestionnaireContextes();
    uint32_t id = AIdUsage;
    TRef<IContexteSecuriteTLS> contexte = gestionnaire->GetContexte(IdAppelant(), id, false);
    donnees = contexte->LireDonneesRecues();
    gestionnaire->LibererContexte(AIdUsage);
  }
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
