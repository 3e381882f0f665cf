#include "userbase/services/ServiceSecurisationCompteBU.h"

#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/InformationApplication.h"
#include "database/persistence/SerialisateursArticle.h"
#include "foundation/DictionnaireExtensions.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "sessions/securing/EchecsCodePINUtilisateurs.h"
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/services/ServiceGestionDoubleAuthentification.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

// Every method checks the presence of the right only: the user is always
// the session's own.
QL_ENREGISTRER_SERVICE_UTI(TServiceSecurisationCompteBU, IServiceSecurisationCompteBU, {IDroitGestionSecuriteUTI::IID},
                           {{u"EnregistrerChoixUtilisateur", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"SupprimerSourceConnexionConnue", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"AffecterMotDePassePersonnalise", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"ModifierLogin", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"RenommerSourceConnexionConnue", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"ModificationMotDePassePINSurDemandeSAV", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"MettreAJourDateDerniereConnexion", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"DemanderReinitialisationCodePIN", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"VerifierCodeReinitialisationPIN", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"CreerNotificationApplicative", {IDroitGestionSecuriteUTI::IID}, true},
                            {u"AffecterDatePremierSignalementMDPExpire", {IDroitGestionSecuriteUTI::IID}, true}})

namespace detail_securisation_bu {

constexpr TDateTime DureeNotificationJours = 7;

void AjouterLigne(String& ATexte, const String& ALigne) { ATexte += u"\r\n" + Format(u"  - %s", {ALigne}); }

bool PINAEnregistrer(const TypeInfosSecurisationCompte& AInfos) {
  return AInfos.ActionAFaire(TypeActionIHMSecurisationCompte::AIHMSC_ChoixCodePINetSource) ||
         AInfos.ActionAFaire(TypeActionIHMSecurisationCompte::AIHMSC_ReinitCodePINetSource);
}

bool SourceAEnregistrer(const TypeInfosSecurisationCompte& AInfos) {
  using enum TypeActionIHMSecurisationCompte;
  return AInfos.FAvecEnregistrementSource &&
         (AInfos.ActionAFaire(AIHMSC_ChoixCodePINetSource) || AInfos.ActionAFaire(AIHMSC_SaisieCodePINetSource) ||
          AInfos.ActionAFaire(AIHMSC_ReinitCodePINetSource) ||
          AInfos.ActionAFaire(AIHMSC_SaisieSourcePourNotifSeulement));
}

} // namespace detail_securisation_bu

void TServiceSecurisationCompteBU::DeclarerProxies() {
  TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
  IFabriqueInvocateursInterlocuteurs* fabrique = nullptr;
  TRef<IFabriqueInvocateursInterlocuteurs> fabriqueTenue;
  if (IInterlocuteur* services = FBaseXiUTI->Services()) {
    fabriqueTenue = services->GetFabriqueInvocateurs();
    fabrique = fabriqueTenue.Get();
  }
  DeclarerProxyServiceUTI<IServiceSecurisationCompteBU>([&](TInfoServiceInvocableAuto* AInfo) {
    auto callback = [&](StringView AMethode, StringView AParametre, TRef<TSerialisateurParametreCallback> AS) {
      AInfo->GetMethodeParNom(String(AMethode))->DefinirSerialisateurParametre(String(AParametre), AS.Get());
    };
    for (StringView methode : {u"EnregistrerChoixUtilisateur", u"SupprimerSourceConnexionConnue",
                               u"AffecterMotDePassePersonnalise", u"ModifierLogin", u"RenommerSourceConnexionConnue"})
      callback(methode, u"ACallback", CreerSerialisateurCallback<ICallbackStatutOperation>(fabrique, 0));
    const StringView sav = u"ModificationMotDePassePINSurDemandeSAV";
    callback(sav, u"ACallbackSetMotDePasseInitial",
             CreerSerialisateurCallback<ICallbackSetMotDePasseInitial>(fabrique, 0));
    callback(sav, u"ACallbackSetCodePINInitial", CreerSerialisateurCallback<ICallbackSetCodePINInitial>(fabrique, 0));
    callback(sav, u"ACallbackSuppressionSourcesConnexion",
             CreerSerialisateurCallback<ICallbackSuppressionSourcesConnexion>(fabrique, 0));
    callback(sav, u"ACallbackAttente", CreerSerialisateurCallback<ICallbackStatutOperation>(fabrique, 0));
    callback(u"VerifierCodeReinitialisationPIN", u"ACallback",
             CreerSerialisateurCallback<ICallbackVerifierCodeReinitialisationPIN>(fabrique, 0));
    DefinirSerialisateurNumero(AInfo, u"SupprimerSourceConnexionConnue", u"ANumeroSourceConnexion", sources);
    DefinirSerialisateurNumero(AInfo, u"MettreAJourDateDerniereConnexion", u"ANumeroSourceConnexion", sources);
  });
}

// --- helpers -------------------------------------------------------------------------------------

uint32_t TServiceSecurisationCompteBU::UtilisateurCourant() {
  TRef<ISessionUtilisateur> session = GetSession();
  TQui* qui = session ? session->GetQui() : nullptr;
  TRef<IQuiUtilisateurUTI> quiUTI = qui ? Supports<IQuiUtilisateurUTI>(qui) : TRef<IQuiUtilisateurUTI>();
  const uint32_t numero = quiUTI ? quiUTI->GetNumeroArticle() : 0;
  if (numero == 0) throw Exception(Res(RS_ErreurInattendue));
  return numero;
}

void TServiceSecurisationCompteBU::Repondre(ICallbackStatutOperation* ACallback,
                                            const std::function<void()>& AOperation) {
  TRef<ICallbackStatutOperation> callback(ACallback);
  try {
    AOperation();
  } catch (const Exception& e) {
    if (callback) callback->SignalerEchec(e.Message());
    return;
  }
  if (callback) callback->SignalerSucces();
}

IGestionReinitialisationsCodePIN* TServiceSecurisationCompteBU::GestionReinitialisationsCodePIN() {
  std::lock_guard verrou(FVerrouReinitialisations);
  if (!FGestionReinitialisationsCodePIN) {
    TRef<IGestionEnvoiMail> mail;
    TRef<IInformationApplication> information;
    if (TDictionnaireExtensions* extensions = FBaseXiUTI->Extensions()) {
      mail = extensions->Get<IGestionEnvoiMail>(true);
      information = extensions->Get<IInformationApplication>(true);
    }
    FGestionReinitialisationsCodePIN =
        TRef<IGestionReinitialisationsCodePIN>(Nouveau<TGestionReinitialisationsCodePIN>(mail.Get(), information.Get()));
  }
  return FGestionReinitialisationsCodePIN.Get();
}

void TServiceSecurisationCompteBU::DefinirGestionReinitialisationsCodePIN(IGestionReinitialisationsCodePIN* AGestion) {
  std::lock_guard verrou(FVerrouReinitialisations);
  FGestionReinitialisationsCodePIN = AGestion;
}

// --- methods -------------------------------------------------------------------------------------

void TServiceSecurisationCompteBU::EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                                               const TypeInfosSecurisationCompte& AInfos) {
  using enum TypeActionIHMSecurisationCompte;
  GetDroit<IDroitGestionSecuriteUTI>();
  Repondre(ACallback, [&] {
    const uint32_t u = UtilisateurCourant();
    TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
    // Refused before anything is written.
    const bool avecMotDePasse = AInfos.ActionAFaire(AIHMSC_PersonnalisationMotDePasse);
    String motDePasse = avecMotDePasse ? AInfos.GetMotDePassePersonnalise().GetEnClair() : String();
    if (avecMotDePasse) {
      const TypeUtilisateur utilisateur = utilisateurs->Get(u);
      const TypePolitiqueSecurite politique =
          FBaseXiUTI->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
      const String interdits[] = {utilisateur.SecretAuthentification.Login.GetEnClair(), utilisateur.Nom};
      const bool identique = utilisateur.SecretAuthentification.VerifierMotDePasse(AInfos.GetMotDePassePersonnalise());
      const bool conforme = TUtilitaireMotDePasse::VerifContrainte(
          politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse, motDePasse, interdits, true, identique);
      EffacerSecret(motDePasse.data(), motDePasse.size() * sizeof(char16_t));
      if (!conforme) throw Exception(Res(RS_MdPNeSatisfaitPasContraintesSecurite));
    }
    const bool avecPIN = detail_securisation_bu::PINAEnregistrer(AInfos);
    if (avecPIN && AInfos.GetCodePIN().GetEnClair().size() < TailleMinCodePIN)
      throw Exception(Res(RS_CodePINTropCourt));

    EnTransaction([&] {
      const TDateTime maintenant = MaintenantServicesUTI();
      if (avecMotDePasse) {
        TypeUtilisateur utilisateur = utilisateurs->Get(u);
        utilisateur.SecretAuthentification.AffecterMotDePassePersonnalise(AInfos.GetMotDePassePersonnalise());
        utilisateurs->ModifierArticle(u, utilisateur);
      }
      if (AInfos.ActionAFaire(AIHMSC_ChoixStrategie) || AInfos.FChangementStrategieImpose) {
        TypeUtilisateur utilisateur = utilisateurs->Get(u);
        if (AInfos.FModeChoisi != TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN)
          utilisateur.GestionDoubleAuthentification.EffacerCodePIN();
        utilisateur.GestionDoubleAuthentification.Mode = AInfos.FModeChoisi;
        utilisateurs->ModifierArticle(u, utilisateur);
      }
      if (avecPIN) {
        TypeUtilisateur utilisateur = utilisateurs->Get(u);
        String pin = AInfos.GetCodePIN().GetEnClair();
        utilisateur.GestionDoubleAuthentification.AffecterCodePIN(FBaseXiUTI->ChiffrerSensible(pin),
                                                                  FBaseXiUTI->GetFournisseurChiffreurs().Get(), false);
        EffacerSecret(pin.data(), pin.size() * sizeof(char16_t));
        utilisateur.GestionDoubleAuthentification.Mode = TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN;
        utilisateur.GestionDoubleAuthentification.DateModif_ = maintenant;
        utilisateurs->ModifierArticle(u, utilisateur);
      }
      if (detail_securisation_bu::SourceAEnregistrer(AInfos)) {
        const String saisi = AInfos.FLibelleSaisi.GetEnClair();
        if (!saisi.empty()) {
          TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
          const TypeChaineChiffree identifiant = FBaseXiUTI->Chiffrer(AInfos.FIdentifiantSysteme.GetEnClair());
          const TypeChaineChiffree libelleSysteme = FBaseXiUTI->Chiffrer(AInfos.FLibelleSysteme.GetEnClair());
          const TypeChaineChiffree libelleSaisi = FBaseXiUTI->Chiffrer(saisi);
          const TypeGenreSourceConnexion genre = AInfos.FGenreSourceConnexion;
          if (const uint32_t n = sources->NumeroParLibelles(u, genre, libelleSysteme, libelleSaisi)) {
            TypeSourceConnexionConnue source = sources->Get(n);
            source.IdentifiantSysteme = identifiant;
            source.DatePremiereConnexion = maintenant;
            source.DateDerniereConnexion = maintenant;
            sources->ModifierArticle(n, source);
          } else if (const uint32_t m = sources->NumeroParIdentifiantSysteme(u, genre, identifiant)) {
            TypeSourceConnexionConnue source = sources->Get(m);
            source.LibelleSaisi = libelleSaisi;
            source.DateDerniereConnexion = maintenant;
            sources->ModifierArticle(m, source);
          } else {
            TypeSourceConnexionConnue source;
            sources->InitialiserNouvelArticle(&source);
            source.NumeroUtilisateur = u;
            source.Genre = genre;
            source.IdentifiantSysteme = identifiant;
            source.LibelleSysteme = libelleSysteme;
            source.LibelleSaisi = libelleSaisi;
            source.DatePremiereConnexion = maintenant;
            source.DateDerniereConnexion = maintenant;
            sources->CreerArticle(source);
          }
        }
      }
    });
  });
}

void TServiceSecurisationCompteBU::SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback,
                                                                  uint32_t ANumeroSourceConnexion) {
  TRef<IDroitGestionSecuriteUTI> droit = GetDroit<IDroitGestionSecuriteUTI>();
  Repondre(ACallback, [&] {
    EnTransaction([&] {
      TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
      const TypeSourceConnexionConnue source = sources->Get(ANumeroSourceConnexion);
      VerifierDroit(droit->EstSonPropreCompte(source.NumeroUtilisateur));
      sources->SupprimerArticle(ANumeroSourceConnexion);
    });
  });
}

void TServiceSecurisationCompteBU::AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                                                  const TypeMotDePasseOffusque& AMotDePasse) {
  GetDroit<IDroitGestionSecuriteUTI>();
  Repondre(ACallback, [&] {
    EnTransaction(
        [&] { FBaseXiUTI->GetServiceUtilisateur()->AffecterMotDePassePersonnalise(UtilisateurCourant(), AMotDePasse, 0); });
  });
}

void TServiceSecurisationCompteBU::ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque& ALogin) {
  GetDroit<IDroitGestionSecuriteUTI>();
  Repondre(ACallback, [&] {
    EnTransaction([&] { FBaseXiUTI->GetServiceUtilisateur()->ModifierLogin(UtilisateurCourant(), ALogin); });
  });
}

void TServiceSecurisationCompteBU::RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback,
                                                                 TypeGenreSourceConnexion AGenreSource,
                                                                 const TypeChaineChiffree& AIdentifiantSysteme,
                                                                 const TypeChaineChiffree& ALibelleSaisi) {
  GetDroit<IDroitGestionSecuriteUTI>();
  Repondre(ACallback, [&] {
    EnTransaction([&] {
      GetServiceBase<IServiceGestionDoubleAuthentification>()->RenommerSourceConnexionConnue(
          UtilisateurCourant(), AGenreSource, AIdentifiantSysteme, ALibelleSaisi);
    });
  });
}

void TServiceSecurisationCompteBU::ModificationMotDePassePINSurDemandeSAV(
    bool AChangementMotDePasse, ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial, bool AChangementCodePIN,
    ICallbackSetCodePINInitial* ACallbackSetCodePINInitial, bool ASuppressionSourcesConnexion,
    ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion,
    ICallbackStatutOperation* ACallbackAttente) {
  GetDroit<IDroitGestionSecuriteUTI>();
  TRef<ICallbackSetMotDePasseInitial> rappelMotDePasse(ACallbackSetMotDePasseInitial);
  TRef<ICallbackSetCodePINInitial> rappelPIN(ACallbackSetCodePINInitial);
  TRef<ICallbackSuppressionSourcesConnexion> rappelSources(ACallbackSuppressionSourcesConnexion);
  // The new secrets are told only once they are kept.
  TypeMotDePasseOffusque motDePasse;
  TypeMotDePasseOffusque codePIN;
  bool sourcesSupprimees = false;
  Repondre(ACallbackAttente, [&] {
    const uint32_t u = UtilisateurCourant();
    EnTransaction([&] {
      String texte = Res(RS_SuiteDemandeAssistance);
      TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
      if (AChangementMotDePasse) {
        motDePasse = TBaseXiUTI::GenererMotDePasseSelonPolitique(FBaseXiUTI,
                                                                 TypeGenreIndividuAuthentifiable::GIAU_Administratif);
        // Stored on the session's own record: the signed challenge is the
        // authority here, not the right to manage other users' passwords,
        // which an ordinary user does not hold.
        TypeUtilisateur utilisateur = utilisateurs->Get(u);
        utilisateur.SecretAuthentification.AffecterMotDePasseInitial(motDePasse);
        utilisateurs->ModifierArticle(u, utilisateur);
        SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur);
        detail_securisation_bu::AjouterLigne(texte, Res(RS_AffectationMotDePasseTemporaire));
      }
      if (AChangementCodePIN) {
        TypeUtilisateur utilisateur = utilisateurs->Get(u);
        if (utilisateur.GestionDoubleAuthentification.Mode != TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN)
          throw Exception(Res(RS_PasDeSecurisationParCodePIN));
        codePIN = utilisateur.GestionDoubleAuthentification.ReInitialiserCodePIN(
            FBaseXiUTI->GetFournisseurChiffreurs().Get());
        utilisateur.GestionDoubleAuthentification.DateModif_ = MaintenantServicesUTI();
        utilisateurs->ModifierArticle(u, utilisateur);
        detail_securisation_bu::AjouterLigne(texte, Res(RS_ReinitialisationCodePIN));
        if (ASuppressionSourcesConnexion) {
          TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
          for (uint32_t n : sources->NumerosParUtilisateur(u)) sources->SupprimerArticle(n);
          sourcesSupprimees = true;
          detail_securisation_bu::AjouterLigne(texte, Res(RS_SuppressionAppareilsConnus));
        }
      }
      uint32_t cree = 0;
      GetServiceBase<IServiceNotificationApplicative>()->Creer(
          TypeGenreNotificationApplicative::GNotifApp_Securite,
          FBaseXiUTI->Chiffrer(Res(RS_ReinitialisationDonneesAuthentification)), FBaseXiUTI->Chiffrer(texte),
          MaintenantServicesUTI() + detail_securisation_bu::DureeNotificationJours, {u}, {}, cree);
    });
    // An administrator's reset: the user's wrong PINs are forgotten.
    if (AChangementCodePIN) TEchecsCodePINUtilisateurs::DeBase(FBaseXiUTI)->Reinitialiser(FBaseXiUTI->Utilisateur()->Get(u).Ident);
    if (AChangementMotDePasse && rappelMotDePasse) rappelMotDePasse->Invoke(motDePasse);
    if (AChangementCodePIN && rappelPIN) rappelPIN->Invoke(codePIN);
    if (sourcesSupprimees && rappelSources) rappelSources->Invoke();
  });
}

void TServiceSecurisationCompteBU::MettreAJourDateDerniereConnexion(uint32_t ANumeroSourceConnexion) {
  TRef<IDroitGestionSecuriteUTI> droit = GetDroit<IDroitGestionSecuriteUTI>();
  EnTransaction([&] {
    TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
    TypeSourceConnexionConnue source = sources->Get(ANumeroSourceConnexion);
    VerifierDroit(droit->EstSonPropreCompte(source.NumeroUtilisateur));
    source.DateDerniereConnexion = MaintenantServicesUTI();
    sources->ModifierArticle(ANumeroSourceConnexion, source);
  });
}

void TServiceSecurisationCompteBU::DemanderReinitialisationCodePIN() {
  GetDroit<IDroitGestionSecuriteUTI>();
  TRef<ISessionUtilisateur> session = GetSession();
  TQui* qui = session ? session->GetQui() : nullptr;
  if (!qui) throw Exception(Res(RS_ErreurInattendue));
  GestionReinitialisationsCodePIN()->DemanderReinitialisationCodePIN(qui->GetGenre(), qui->GetIdent(),
                                                                     qui->GetEMail());
  if (TGestionnaireInvocateursMultiplesCS* gestionnaire = FBaseXiUTI->GestInvocateursCS())
    if (TRef<IAbonneChangementSecurite> abonnes = gestionnaire->GetInvocateur<IAbonneChangementSecurite>()->Invocateur())
      abonnes->SurDemandeReInitialisationCodePIN();
}

void TServiceSecurisationCompteBU::VerifierCodeReinitialisationPIN(
    const TypeMotDePasseOffusque& ACodeReinit, ICallbackVerifierCodeReinitialisationPIN* ACallback) {
  GetDroit<IDroitGestionSecuriteUTI>();
  TRef<ICallbackVerifierCodeReinitialisationPIN> callback(ACallback);
  if (!callback) throw Exception(Res(RS_CallbackRequis));
  bool resultat = false;
  try {
    TRef<ISessionUtilisateur> session = GetSession();
    TQui* qui = session ? session->GetQui() : nullptr;
    if (!qui) throw Exception(Res(RS_ErreurInattendue));
    const uint8_t genre = qui->GetGenre();
    const uint32_t ident = qui->GetIdent();
    const String adresse = qui->GetEMail();
    // Wrong codes count with wrong PINs, whichever session typed them.
    resultat = TEchecsCodePINUtilisateurs::DeBase(FBaseXiUTI)->Verifier(ident, [&] {
      return GestionReinitialisationsCodePIN()->VerifierCodeReinitialisationPIN(genre, ident, adresse, ACodeReinit,
                                                                                 true);
    });
  } catch (const Exception& e) {
    callback->SurErreur(e.Message());
    return;
  }
  callback->SurVerificationTerminee(resultat);
}

void TServiceSecurisationCompteBU::CreerNotificationApplicative(const String& ATitre, const String& AMessage,
                                                                bool AAnalyseSecurite) {
  GetDroit<IDroitGestionSecuriteUTI>();
  TRef<ISessionUtilisateur> session = GetSession();
  TQui* qui = session ? session->GetQui() : nullptr;
  TRef<IQuiUtilisateurUTI> quiUTI = qui ? Supports<IQuiUtilisateurUTI>(qui) : TRef<IQuiUtilisateurUTI>();
  const uint32_t u = quiUTI ? quiUTI->GetNumeroArticle() : 0;
  if (u == 0) return;
  uint32_t cree = 0;
  GetServiceBase<IServiceNotificationApplicative>()->Creer(
      AAnalyseSecurite ? TypeGenreNotificationApplicative::GNotifApp_AnalyseSecurite
                       : TypeGenreNotificationApplicative::GNotifApp_Securite,
      FBaseXiUTI->Chiffrer(ATitre), FBaseXiUTI->Chiffrer(AMessage),
      MaintenantServicesUTI() + detail_securisation_bu::DureeNotificationJours, {u}, {}, cree);
}

void TServiceSecurisationCompteBU::AffecterDatePremierSignalementMDPExpire() {
  GetDroit<IDroitGestionSecuriteUTI>();
  const uint32_t u = UtilisateurCourant();
  EnTransaction([&] {
    TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
    TypeUtilisateur utilisateur = utilisateurs->Get(u);
    utilisateur.SecretAuthentification.AffecterDatePremierSignalementMDPExpire(MaintenantServicesUTI());
    utilisateurs->ModifierArticle(u, utilisateur);
  });
}

} // namespace Quorlin
