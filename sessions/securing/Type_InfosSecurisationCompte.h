// Vocabulary of account securing, what happens between a successful password
// check and the moment a session may use the services: password
// personalisation, the double-authentication strategy, PIN codes and the
// devices (connection sources) a user has registered.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/InfoType.h"
#include "security/OffuscationMemoire.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"

#include <vector>

namespace Quorlin {

// Sets below are one byte, bit n for value n.
QL_ENUMERATION(TypeModeGestionDoubleAuthentification, MGDA_PasEncoreChoisi, MGDA_Inactive, MGDA_NotificationSeulement,
               MGDA_SaisieCodePIN)
using TypeModesGestionDoubleAuthentification = TEnsemble<TypeModeGestionDoubleAuthentification>;

QL_ENUMERATION(TypeActionIHMSecurisationCompte, AIHMSC_PersonnalisationMotDePasse, AIHMSC_ChoixStrategie,
               AIHMSC_ChoixCodePINetSource, AIHMSC_SaisieCodePINetSource, AIHMSC_ReinitCodePINetSource,
               AIHMSC_SaisieSourcePourNotifSeulement)
using TypeActionsIHMSecurisationCompte = TEnsemble<TypeActionIHMSecurisationCompte>;

QL_ENUMERATION(TypeGenreSourceConnexion, GSC_ClientLourd, GSC_ApplicationMobile, GSC_Navigateur)

// Who a user of the base is, for the security policies of each kind.
QL_ENUMERATION(TypeGenreIndividuAuthentifiable, GIAU_Indefini, GIAU_Administratif, GIAU_Professeur, GIAU_Personnel,
               GIAU_Eleve, GIAU_Responsable, GIAU_MaitreDeStage, GIAU_Contact, GIAU_Appariteur,
               GIAU_InspecteurPedagogique)

QL_ENUMERATION(TypeContexteBaseClient, CBC_BaseClient, CBC_AuthentificationParTokenSAV)
using TypesContexteBaseClient = TEnsemble<TypeContexteBaseClient>;

QL_ENUMERATION(TypeContexteAuthSecurisationCompte, CSC_Quorlin, CSC_DelegationAuthentification, CSC_ConnexionViaToken,
               CSC_DemoHttp, CSC_ConnexionParCookie)

QL_RESSOURCE(Type_InfosSecurisationCompte, RS_GenreSourceClientLourd, u"Logiciel Client")
QL_RESSOURCE(Type_InfosSecurisationCompte, RS_GenreSourceApplicationMobile, u"Application mobile")
QL_RESSOURCE(Type_InfosSecurisationCompte, RS_GenreSourceNavigateur, u"Navigateur")

// Shortest PIN the record accepts.
inline constexpr size_t TailleMinCodePIN = 4;

// Exchanged between the server and the account-securing dialog.
struct TypeInfosSecurisationCompte {
  TypeLoginOffusque FLogin;
  String FNom;
  String FEmailOcculte;
  TypeActionsIHMSecurisationCompte FActions;
  TypeRaisonPersonnalisationMotDePasse FRaisonPersoMDP = TypeRaisonPersonnalisationMotDePasse::RPMDP_MdpInitial;
  bool FReInitCodePINPossible = false;
  TypeMotDePasseOffusque FMotDePassePersonnalise;
  TypeModeGestionDoubleAuthentification FModeChoisi = TypeModeGestionDoubleAuthentification::MGDA_PasEncoreChoisi;
  TypeMotDePasseOffusque FCodePIN;
  TypeMotDePasseOffusque FCodeReinitPIN;
  TypeGenreSourceConnexion FGenreSourceConnexion = TypeGenreSourceConnexion::GSC_ClientLourd;
  TypeMotDePasseOffusque FIdentifiantSysteme;
  TypeMotDePasseOffusque FLibelleSysteme;
  TypeMotDePasseOffusque FLibelleSaisi;
  bool FAvecEnregistrementSource = false;
  bool FChangementStrategieImpose = false;
  TypeMotDePasseOffusque FJetonReconnexionDoubleAuth;

  static TypeInfosSecurisationCompte Create(const TypeMotDePasseOffusque& AIdentifiantSysteme);
  static TypeInfosSecurisationCompte CreatePourAffectationMode(TypeModeGestionDoubleAuthentification AMode);
  static TypeInfosSecurisationCompte CreatePourAffectationCodePin(const TypeMotDePasseOffusque& ACodePIN);

  // Values above 7 are ignored (the set is one byte).
  void AjouterAction(TypeActionIHMSecurisationCompte AAction);
  void SupprimerAction(TypeActionIHMSecurisationCompte AAction);
  void ViderActions() { FActions = TypeActionsIHMSecurisationCompte(); }
  bool ActionAFaire(TypeActionIHMSecurisationCompte AAction) const { return FActions.Contient(AAction); }
  bool AuMoinsUneActionEstNecessaire() const { return !FActions.EstVide(); }

  // Only a PIN of at least TailleMinCodePIN characters is taken, with the
  // action; a shorter one changes nothing.
  void AffecterCodePIN(const TypeMotDePasseOffusque& ACodePIN, TypeActionIHMSecurisationCompte APourAction);
  // An empty name keeps the previous one.
  void AffecterLibelleSaisi(const TypeMotDePasseOffusque& ALibelleSaisi);
  // "jo***@example.org": the first two characters before the at sign; empty
  // without an at sign.
  void AffecterEmail(StringView AEmail);

  void AffecterRaisonPersoMDP(TypeRaisonPersonnalisationMotDePasse ARaison) { FRaisonPersoMDP = ARaison; }
  void AffecterReInitCodePINPossible(bool APossible) { FReInitCodePINPossible = APossible; }
  void AffecterLogin(const TypeLoginOffusque& ALoginOffusque) { FLogin = ALoginOffusque; }
  void AffecterNom(StringView ANom) { FNom = String(ANom); }
  void AffecterStrategieChoisie(TypeModeGestionDoubleAuthentification AMode) { FModeChoisi = AMode; }
  void AffecterJetonReconnexionDoubleAuth(const TypeMotDePasseOffusque& AJeton) {
    FJetonReconnexionDoubleAuth = AJeton;
  }
  void AffecterValeursSystemes(TypeGenreSourceConnexion AGenreSourceConnexion,
                               const TypeMotDePasseOffusque& AIdentifiantSysteme,
                               const TypeMotDePasseOffusque& ALibelleSysteme);
  void AffecterCodeReinitPIN(const TypeMotDePasseOffusque& ACodeReinitPIN) { FCodeReinitPIN = ACodeReinitPIN; }
  void AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse) {
    FMotDePassePersonnalise = AMotDePasse;
  }
  const TypeMotDePasseOffusque& GetCodePIN() const { return FCodePIN; }
  const TypeMotDePasseOffusque& GetCodeReinitPIN() const { return FCodeReinitPIN; }
  const TypeMotDePasseOffusque& GetMotDePassePersonnalise() const { return FMotDePassePersonnalise; }
  TypeModeGestionDoubleAuthentification GetModeChoisi() const { return FModeChoisi; }
};
// Travels between processes (the writes of the user base).
QL_CHAMPS(TypeInfosSecurisationCompte, FLogin, FNom, FEmailOcculte, FActions, FRaisonPersoMDP, FReInitCodePINPossible,
          FMotDePassePersonnalise, FModeChoisi, FCodePIN, FCodeReinitPIN, FGenreSourceConnexion, FIdentifiantSysteme,
          FLibelleSysteme, FLibelleSaisi, FAvecEnregistrementSource, FChangementStrategieImpose,
          FJetonReconnexionDoubleAuth)

// What a login returns to the client.
struct TypeInfosIHMSecurisationCompte {
  TypeInfosSecurisationCompte Infos;
  TypeModesGestionDoubleAuthentification ModesPossibles;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsMotDePasse;
  TypesContexteBaseClient ContextesBaseClient;
  TBytes DefiPosteEmploye;

  static TypeInfosIHMSecurisationCompte Create(const TypeMotDePasseOffusque& AIdentifiantSysteme);
};
QL_CHAMPS(TypeInfosIHMSecurisationCompte, Infos, ModesPossibles, TailleMinMotDePasse, OptionsMotDePasse,
          ContextesBaseClient, DefiPosteEmploye)

// One known device as shown to its owner.
struct TypeAffSourceConnexionConnue {
  TypeGenreSourceConnexion Genre = TypeGenreSourceConnexion::GSC_ClientLourd;
  TypeMotDePasseOffusque IdentifiantSysteme;
  TypeMotDePasseOffusque LibelleSysteme;
  TypeMotDePasseOffusque LibelleSaisi;
  TDateTime DatePremiereConnexion = 0;
  TDateTime DateDerniereConnexion = 0;
};
QL_CHAMPS(TypeAffSourceConnexionConnue, Genre, IdentifiantSysteme, LibelleSysteme, LibelleSaisi, DatePremiereConnexion,
          DateDerniereConnexion)

// The account-securing preferences of a logged-in user.
struct TypeInfosSaisiePreferencesSecurisationCompte {
  std::vector<TypeAffSourceConnexionConnue> SourcesConnexionsConnues;
  TypeModesGestionDoubleAuthentification ModesPossibles;
  TypeModeGestionDoubleAuthentification ModeChoisi = TypeModeGestionDoubleAuthentification::MGDA_PasEncoreChoisi;
  bool CodePINRenseigne = false;
  bool DelegationAuthentification = false;
  TypesContexteBaseClient ContextesBaseClient;
  bool ConsultationTemporaire = false;
  bool LoginModifiable = false;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsGenerationMotDePasse;
  String Nom;
  TypeLoginOffusque Login;
};
QL_CHAMPS(TypeInfosSaisiePreferencesSecurisationCompte, SourcesConnexionsConnues, ModesPossibles, ModeChoisi,
          CodePINRenseigne, DelegationAuthentification, ContextesBaseClient, ConsultationTemporaire, LoginModifiable,
          TailleMinMotDePasse, OptionsGenerationMotDePasse, Nom, Login)

// "Logiciel Client", "Application mobile", "Navigateur"; empty otherwise.
String LibelleGenreSourceConnexion(TypeGenreSourceConnexion AGenre);

struct IGestionBlacklistageDoubleAuthentification : IInterface {
  QL_INTERFACE(IGestionBlacklistageDoubleAuthentification, IInterface, "{6288B9D4-BF26-4E93-B338-B60D21D00FB3}")
  virtual void SignalerVerificationCodePIN(bool ASucces) = 0;
  virtual void SignalerVerificationCodeReinitPIN(bool ASucces) = 0;
};

// Subscriber of the security changes of a user base.
struct IAbonneChangementSecurite : IInterface {
  QL_INTERFACE(IAbonneChangementSecurite, IInterface, "{2C2F12BB-41D7-4CE2-8511-B87F93606AA7}")
  virtual void SurChangementOptionsGenerationMotDePasse(
      TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse) = 0;
  virtual void SurChangementTailleMinMotDePasse(int32_t ATailleMinMotDePasse) = 0;
  virtual void SurChangementPolitiqueChangementMotDePassePerime(TypePolitiqueChangementMotDePassePerime APolitique) = 0;
  virtual void SurChangementImposerDoubleAuthentification(TypeModesGestionDoubleAuthentification AModes) = 0;
  virtual void SurChangementAutorisationReInitialisationCodePIN(bool AAutoriser) = 0;
  virtual void SurChangementDureeVieMotDePasse(int32_t ADuree) = 0;
  virtual void SurDemandeReInitialisationCodePIN() = 0;
};
QL_SERVICE_INVOCABLE(IAbonneChangementSecurite,
                     (SurChangementOptionsGenerationMotDePasse, AOptionsGenerationMotDePasse),
                     (SurChangementTailleMinMotDePasse, ATailleMinMotDePasse),
                     (SurChangementPolitiqueChangementMotDePassePerime, APolitique),
                     (SurChangementImposerDoubleAuthentification, AModes),
                     (SurChangementAutorisationReInitialisationCodePIN, AAutoriser),
                     (SurChangementDureeVieMotDePasse, ADuree), (SurDemandeReInitialisationCodePIN))

} // namespace Quorlin
