// The journal of the controller's TCP events: the communication service's
// activation, channels opened and closed, communication errors, peers
// connecting and disconnecting, and every step of the server-side login.
// One JSON object per line in daily files; whether it is on is saved in the
// settings.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Format.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <mutex>
#include <utility>

namespace Quorlin {

class TGestionnaireInvocateursMultiples;
struct IAbonneCommunication;
struct IInformationApplication;
struct IInterlocuteur;
struct IJournal;
class TJournalJSon;
struct IListeFournisseurLogStatistiques;
struct IPersistanceParametresApplicatif;
template <class T> struct IInvocateurMultiple;

inline constexpr const char16_t* SousDossierEvenementsTcp = u"Journaux/EvenementsTCP";
inline constexpr uint32_t MasqueRolesTraceurControleur = 16;

struct ITraceurEvenementsTcp : IInterface {
  QL_INTERFACE(ITraceurEvenementsTcp, IInterface, "{80346874-B748-4633-9B7C-FADE9A181658}")
  virtual bool EstActif() = 0;
  // Switch the journal, then save the setting.
  virtual void Activer() = 0;
  virtual void Desactiver() = 0;
  // Written only while the journal is on.
  virtual void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) = 0;
  virtual void TracerSiActif(const String& AFormat, std::initializer_list<TArgFormat> AArgs) = 0;
};

// The label of an application kind in the connection lines.
String LibelleGenreApplicationTraceur(uint8_t AGenre);

// What a connection line tells of a peer.
struct TypeConnexionTracee {
  String IdCanal;
  String Passerelle;
  TGUID IntOrig;
  String AdresseIp;
  String NomPoste;
  TGUID IdBlacklistage;
  String ProcessId;
  IInformationApplication* Application = nullptr;
  String Os;
  bool MiseAJour = false;
  bool AccesParTokenSAV = false;
  int32_t NbInterlocuteurs = 0;
};
// The "ConnexionInterlocuteur" line (without its time stamp): every peer
// text a JSON string.
String LigneConnexionInterlocuteur(const TypeConnexionTracee& AConnexion);

class TTraceurEvenementsTcp : public TImplemente<TObjetInterfacable, ITraceurEvenementsTcp> {
  QL_CLASSE(TTraceurEvenementsTcp, TObjetInterfacable)
public:
  // AAbonnesCommunication: the communication service's subscribers;
  // AInterlocuteur: the interlocutor whose peers are traced;
  // AEvenementsLogin: the login layer's events.  AListeFournisseurs and
  // AParametres may be nil.
  TTraceurEvenementsTcp(IInvocateurMultiple<IAbonneCommunication>* AAbonnesCommunication,
                        IInterlocuteur* AInterlocuteur, TGestionnaireInvocateursMultiples* AEvenementsLogin,
                        IInformationApplication* AInformationApplication,
                        IListeFournisseurLogStatistiques* AListeFournisseurs, const String& ADossier,
                        IPersistanceParametresApplicatif* AParametres, uint32_t AMasqueRoles);
  ~TTraceurEvenementsTcp() override;
  void AfterConstruction() override;

  bool EstActif() override;
  void Activer() override;
  void Desactiver() override;
  void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override;
  void TracerSiActif(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override;

  // What the subscriptions call (any thread; the writes are serialised).
  void SurActivationComm();
  void SurDesactivationComm();
  void SurOuvertureCanal(uint64_t ACanal, const String& ANomCanal);
  void SurFermetureCanal(uint64_t ACanal);
  void SurErreurComm(uint64_t ACanal, const String& AMessage, uint8_t AGravite);
  void SurConnexion(IInterlocuteur* AInterlocuteur);
  void SurDeconnexion(IInterlocuteur* AInterlocuteur);
  void SurTrace(const String& AMessage);

  // The login layer's events.
  void SurInitialisationLogin(const TGUID& AIdInterlocuteur, const TGUID& AIdPasserelle, const String& ANomCanal,
                              const String& ANomServiceLogin, const String& AContexte);
  void SurIdentification(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                         uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, const String& AStrIdentite,
                         uint8_t AResultat);
  void SurAuthentification(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                           uint8_t AResultat);
  void SurLogin(const TGUID& AIdInterlocuteurLogin, const TGUID& AIdSession, uint8_t AGenreUtilisateur,
                uint8_t AStatutObtenu, uint8_t AResultat);
  void SurAnnulationLogin(const TGUID& AIdSession);
  void SurAbsencePasserelle(const TGUID& AIdPasserelle);
  void SurSessionReloginAbsente(const TGUID& AIdInterlocuteurLogin, const TGUID& AJetonLogin);

  IJournal* Journal() const { return FJournal.Get(); }

private:
  struct TAbonnements;
  void Ecrire(const std::string& ALigne);
  void Ecrire(const nlohmann::ordered_json& AEvenement);
  // An event given as the compact JSON text of its members.
  void EcrireMembres(std::string_view AMembres);
  void TracerTextes(const char* AEvenement, std::initializer_list<std::pair<const char*, std::string>> AMembres);
  bool EstTrace(IInterlocuteur* AInterlocuteur);
  int32_t NombreInterlocuteursTraces();
  void LireParametre();
  void SauverParametre();

  TRef<IInvocateurMultiple<IAbonneCommunication>> FAbonnesCommunication;
  TRef<IInterlocuteur> FInterlocuteur;
  TGestionnaireInvocateursMultiples* FEvenementsLogin;  // the application's, outlives the tracer
  TRef<IJournal> FJournal;
  TJournalJSon* FJournalJSon = nullptr;  // FJournal's object
  TRef<IListeFournisseurLogStatistiques> FListeFournisseurs;
  TRef<IPersistanceParametresApplicatif> FParametres;
  uint32_t FMasqueRoles;
  TRef<IInterface> FDelegueInterlocuteur;
  TRef<IInterface> FDelegueCommunication;
  std::unique_ptr<TAbonnements> FAbonnements;
  std::mutex FVerrou;
  // Kept for AfterConstruction.
  TRef<IInformationApplication> FInformation;
  String FDossier;
};

} // namespace Quorlin
