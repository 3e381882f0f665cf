// The protection of the controller's TCP server: every accepted socket, every
// channel opened, closed or failing, every machine identification of a peer
// and every login result feed the points-based blacklist; a refused peer's
// identified channels are told why and disconnected.  One security level
// (1 to 4) selects the weights, limits and delays.  The settings are stored
// in the application parameters and a daily HTML report of the connections
// is written under the journals folder.
//
// The socket filter and the channel events run on the communication thread,
// the login events on the invocation threads, the report on the main loop:
// one mutex serialises every entry point.  The notifications and
// disconnections of refused peers are sent once it is released, so that the
// interlocutor's own locks are never taken under it.
#pragma once

#include "communication/FiltreSockets.h"
#include "communication/I_ServiceCommunication.h"
#include "communication/ReferenceIndirecte.h"
#include "serialisation/I_Interlocuteur.h"
#include "sessions/blacklistage/BlackListageClientServeur.h"
#include "sessions/blacklistage/LimitationDemandeDePresence.h"
#include "sessions/login/Type_ResultatReponseLogin.h"

#include <map>
#include <memory>
#include <mutex>

namespace Quorlin {

struct IPersistanceParametresApplicatif;
struct IListeFournisseurLogStatistiques;
struct IGestionEvenementsLogin;
class TGestionnaireInvocateursMultiples;
class TStockageParametresSecurite;
class TGestionLogBlackListage;

QL_RESSOURCE(BlackListageServeurTCP, RS_RaisonConnexionClient, u"Connexion Client")
QL_RESSOURCE(BlackListageServeurTCP, RS_RaisonIdentificationMachine, u"Identification machine")
QL_RESSOURCE(BlackListageServeurTCP, RS_RaisonIdentification, u"Identification")
QL_RESSOURCE(BlackListageServeurTCP, RS_RaisonAuthentification, u"Authentification")
QL_RESSOURCE(BlackListageServeurTCP, RS_RaisonVerificationCodePIN, u"Vérification code PIN")
QL_RESSOURCE(BlackListageServeurTCP, RS_RaisonVerificationCodeReinitPIN, u"Vérification code réinitialisation PIN")
QL_RESSOURCE(BlackListageServeurTCP, RS_NiveauSecuriteInvalide_D, u"Niveau de sécurité invalide (%d)")
QL_RESSOURCE(BlackListageServeurTCP, RS_ProtectionIdentifiantsTcp_SD,
             u"Protection des identifiants et mots de passe des utilisateurs des programmes Varnelle connectés en TCP "
             u"(%s de blocage de l'adresse IP après %d essais)")
QL_RESSOURCE(BlackListageServeurTCP, RS_UneMinute, u"1 minute")
QL_RESSOURCE(BlackListageServeurTCP, RS_Minutes_D, u"%d minutes")

// What a level (2 to 4) protects the TCP programs' logins with, from the
// values that level applies; empty for another level.
String TexteProtectionIdentifiantsNiveau(int32_t ANiveau);

using TRefFiltreSocketsBlacklistage = IReferenceIndirecte<TRef<IFiltreSockets>>;

struct IAbonnementBlacklistage : IInterface {
  QL_INTERFACE(IAbonnementBlacklistage, IInterface, "{2D10C21A-B345-403B-97FE-F08F1BBDC342}")
  virtual void Desabonner() = 0;
};

struct IBlackListageServeurTCP : IInterface {
  QL_INTERFACE(IBlackListageServeurTCP, IInterface, "{DE3FF7E0-BADE-4A5A-92BC-3ECFF007C938}")
  virtual void AbonnerCommunication(IInvocateurMultiple<IAbonneCommunication>* AAbonnes) = 0;
  virtual void AbonnerInterlocuteur(IInterlocuteur* AInterlocuteur) = 0;
  virtual bool ControlerCoherenceParametres() = 0;
  virtual bool GetModePasDeBlackListage() = 0;
  virtual bool GetModeBlackListageMachine() = 0;
  // Without the entries that have no address.
  virtual std::vector<TypeIPPosteConnecte> GetListePostesConnectes() = 0;
  virtual std::vector<TDateTime> GetDatesSaturation() = 0;
  virtual int32_t GetNiveauSecurite() = 0;
  virtual void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                             TypeParametreInterdictionApplication& AInterdictionApplication,
                             TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AParametresCoherents) = 0;
  // The three setters of modes and level empty the blacklist, apply the
  // level and store the settings.
  virtual void SetModePasDeBlackListage(bool AValeur) = 0;
  virtual void SetModeBlackListageMachine(bool AValeur) = 0;
  // Refuses a level outside 1..4 with RS_NiveauSecuriteInvalide_D.
  virtual void SetNiveauSecurite(int32_t ANiveauSecurite) = 0;
  virtual void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) = 0;
  virtual void SetInterdictionApplication(const TypeParametreInterdictionApplication& AInterdictionApplication) = 0;
  // Keeps the blacklist.
  virtual void SetBlocsIpBlackListage(const TypeBlocsIpBlacklistage& ABlocs) = 0;
  virtual void EffacerBlackList() = 0;
};

class TBlackListageServeurTCP : public TImplemente<TObjetInterfacable, IBlackListageServeurTCP> {
  QL_CLASSE(TBlackListageServeurTCP, TObjetInterfacable)
public:
  // Every argument but the kinds may be nil or empty: no filter slot, no
  // login events, no stored settings, no journal folder (no trace and no
  // report), no log-provider list.
  TBlackListageServeurTCP(TRefFiltreSocketsBlacklistage* ASocketFiltre, IInformationApplication* AInformationApplication,
                          IGestionEvenementsLogin* ASourceEvenementsLogin, IPersistanceParametresApplicatif* APersistance,
                          const TypeGenresApplicationsQuorlin& AServeursControles,
                          const TypeGenresApplicationsQuorlin& AClientsControles,
                          IAdminJournalEvenement* AJournalEvenements, const String& ARepertoireJournaux,
                          const String& ANomDossierRapport, IListeFournisseurLogStatistiques* AListeFournisseursLog,
                          TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TBlackListageServeurTCP() override;

  // IBlackListageServeurTCP
  void AbonnerCommunication(IInvocateurMultiple<IAbonneCommunication>* AAbonnes) override;
  void AbonnerInterlocuteur(IInterlocuteur* AInterlocuteur) override;
  bool ControlerCoherenceParametres() override;
  bool GetModePasDeBlackListage() override;
  bool GetModeBlackListageMachine() override;
  std::vector<TypeIPPosteConnecte> GetListePostesConnectes() override;
  std::vector<TDateTime> GetDatesSaturation() override;
  int32_t GetNiveauSecurite() override;
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AParametresCoherents) override;
  void SetModePasDeBlackListage(bool AValeur) override;
  void SetModeBlackListageMachine(bool AValeur) override;
  void SetNiveauSecurite(int32_t ANiveauSecurite) override;
  void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) override;
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& AInterdictionApplication) override;
  void SetBlocsIpBlackListage(const TypeBlocsIpBlacklistage& ABlocs) override;
  void EffacerBlackList() override;

  // The event sources.  The channel name is the JSON description the
  // communication layer gives.
  bool AccepterSocket(const TypeAdresseSocket& AAdresse);
  void SurOuvertureCanal(const String& ANomCanal);
  void SurFermetureCanal(const String& ANomCanal);
  void SurErreurCanal(const String& ANomCanal, const String& AMessage, TypeGraviteErreurCommunication AGravite);
  void SurIdentificationMachine(IInterlocuteur* AInterlocuteur, const TGUID& AIdentifiant);
  void VerifierContraintesApplicatives(IInterlocuteur* AInterlocuteur, const TGUID& AIdInterlocuteurImage,
                                       Exception*& AException);
  void SurReponseIdentification(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                                uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, const String& AStrIdentite,
                                TypeResultatReponseLogin AResultat);
  void SurReponseAuthentification(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                                  TypeResultatReponseLogin AResultat);
  void SurVerificationCodePIN(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                              bool ASucces);
  void SurVerificationCodeReinitPIN(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                                    bool ASucces);

  // For the report: the two HTML fragments, taken under the lock.
  void ProduireFragmentsRapport(String& APresence, String& ABlackList);
  // The engine's settings as they stand, under the lock (tests, service).
  template <class F> auto AvecMoteur(F AAction) {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    return AAction(*FBlackListage, *FLimitationPresence);
  }
  TGestionLogBlackListage* Rapport() const { return FRapport.Get(); }
  size_t NombreCanaux();

  // Whether two versions are close enough for a peer to be admitted: the
  // first two numbers, the second shifted right by 8 bits.
  static bool VersionsCompatibles(const TypeVersion& AControleur, const TypeVersion& APair);

private:
  struct TypeInfoCanal {
    String NomCanal;
    String StrAdresseIp;
    TBytes AdresseIp;  // normalised: a mapped IPv6 peer is its IPv4 address
    String IdBlacklistage;
    TRef<IInterlocuteur> InterlocuteurLocal;
    TGUID IdInterlocuteur{};
  };
  // A peer to tell and disconnect once the lock is released.
  struct TypeDeconnexion {
    TRef<IInterlocuteur> Interlocuteur;
    TGUID IdInterlocuteur{};
    int64_t Delai = 0;
  };
  using TDeconnexions = std::vector<TypeDeconnexion>;

  void AppliquerNiveauSecurite();
  void AppliquerLimitationPresence();
  void Stocker();
  void TraiterResultatEvenement(const String& ANomEvenement, const TBytes& AIp, const String& AStrIp,
                                const String& AIdentifiantMachine, bool AEchec, bool AControler,
                                const String& ARaison, TDeconnexions& ADeconnexions);
  // A login event on a known channel from a direct connection.
  void EvenementLogin(const String& ANomCanal, bool AConnexionDirecte, const String& ANomEvenement, bool AEchec,
                      const String& ARaison);
  static void Deconnecter(const TDeconnexions& ADeconnexions);
  void AbonnerEvenementsLogin(bool AAbonner);

  std::recursive_mutex FVerrou;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IGestionEvenementsLogin> FSourceEvenementsLogin;
  std::unique_ptr<TBlackListageClientServeur> FBlackListage;
  std::unique_ptr<TLimitationDemandeDePresence> FLimitationPresence;
  int32_t FNiveauSecurite = 3;
  std::unique_ptr<TStockageParametresSecurite> FStockage;
  TRef<TGestionLogBlackListage> FRapport;
  TRef<IListeFournisseurLogStatistiques> FListeFournisseursLog;
  TRef<TRefFiltreSocketsBlacklistage> FSocketFiltre;
  std::vector<TRef<IAbonnementBlacklistage>> FAbonnements;
  std::map<String, TypeInfoCanal> FCanaux;  // by normalised channel name
};

} // namespace Quorlin
