// The server's one owner of its mail settings: sender accounts and SMTP
// configuration read and written through two strategies (settings file or
// user's hive), the sending parameters a batch needs, and the refresh of the
// SMTP account's OAuth2 tokens.  Callable from any thread: the cache, its
// counter and the strategies are kept under one lock.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/I_Attente.h"
#include "mail/settings/StrategiesParametresMessagerie.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"

#include <mutex>

namespace Quorlin {

struct ISessionsClientsHttp;
struct IServiceQuorlinActualisationJetonsOAuthSmtp;

QL_RESSOURCE(StockageParametresInternet, RS_ParametresSmtpIncomplets,
             u"Les paramètres d'envoi des e-mails sont incomplets.")
QL_RESSOURCE(StockageParametresInternet, RS_MajNecessaireJetonsOAuthSmtp,
             u"Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.")

// The refresh statuses.
inline constexpr uint8_t sajEnvoiParServeur = 0;
inline constexpr uint8_t sajParametresIncomplets = 1;
inline constexpr uint8_t sajSansOAuth = 2;
inline constexpr uint8_t sajJetonValide = 3;
inline constexpr uint8_t sajActualisationEnCours = 4;
inline constexpr uint8_t sajActualisationImpossible = 5;

// Storage kinds.
inline constexpr uint8_t gspFichierParametres = 0;
inline constexpr uint8_t gspRegistre = 1;
// Option: the accounts handed out never say the server sends.
inline constexpr uint8_t ospJamaisEnvoiSurServeur = 4;

struct INotificationComptesModifies : IInterface {
  QL_INTERFACE(INotificationComptesModifies, IInterface, "{2E5B0B86-7C0F-4C4B-9B4E-0F1D9C7E3A52}")
  virtual void ComptesModifies() = 0;
};

struct IStockageParametresInternet : IInterface {
  QL_INTERFACE(IStockageParametresInternet, IInterface, "{4A80024A-ABBA-407A-A938-2A403943EBA9}")
  // EAbort when incomplete, an exception when the tokens must be refreshed
  // first, or when no sending chain is attached.
  virtual void GetParametresEmail(TypeParametresEmail& AParametres) = 0;
  virtual void GetParametresSmtp(TypeParametresSmtp& AParametres) = 0;
  virtual void SetParametresSmtp(const TypeParametresSmtp& AParametres) = 0;
  virtual void GetInfoExpediteurUtilise(TypeInfoExpediteurSmtp& AInfo) = 0;
  virtual void GetComptesExpediteur(TypeComptesExpediteur& AComptes) = 0;
  virtual void SetComptesExpediteur(const TypeComptesExpediteur& AComptes) = 0;
  virtual void GetConfigSmtp(TypeConfigSmtp& AConfig) = 0;
  virtual void SetConfigSmtp(const TypeConfigSmtp& AConfig) = 0;
  // Moves each time a different configuration is read or written.
  virtual int32_t GetNumeroVersionConfigSmtp() = 0;
  virtual uint8_t GetStatutActualisationJetons() = 0;
  // Nil restores the kind's own.
  virtual void SetStrategieComptesExpediteur(IStrategieComptesExpediteur* AStrategie) = 0;
  virtual void SetStrategieConfigSmtp(IStrategieConfigSmtp* AStrategie) = 0;
  virtual uint8_t GetOptions() = 0;
  virtual void SetNotificationComptesModifies(INotificationComptesModifies* ANotification) = 0;
  virtual TRef<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() = 0;
  virtual void SetGestionnaireMethodeEnvoiEMail(IGestionnaireMethodeEnvoiEMail* AGestionnaire) = 0;
  virtual TRef<IInterface> GetEditeurParametresEMails() = 0;
  virtual void SetEditeurParametresEMails(IInterface* AEditeur) = 0;
  virtual TRef<IInterface> GetComplementEditeur() = 0;
  virtual void SetComplementEditeur(IInterface* AComplement) = 0;
  // Starts a refresh when due; AAttendre waits for its end (the wait runs
  // the main thread's idle services meanwhile).
  virtual uint8_t ActualiserJetons(bool AAttendre) = 0;
};

class TStockageParametresInternet : public TImplemente<TObjetInterfacable, IStockageParametresInternet> {
  QL_CLASSE(TStockageParametresInternet, TObjetInterfacable)
public:
  // AServiceActualisation nil: the standard refresh service.
  TStockageParametresInternet(uint8_t AGenreStockage, uint8_t AOptions, IInformationApplication* AInformation,
                              IDossierSpecial* ADossierSpecial, ISessionsClientsHttp* ASessionsHttp,
                              IAttente* AAttente, IListePersistanceParametresApplicatif* AListePersistances,
                              IInfosPorteeStockageParametresMessagerie* APortee,
                              IServiceQuorlinActualisationJetonsOAuthSmtp* AServiceActualisation = nullptr);
  ~TStockageParametresInternet() override;

  void GetParametresEmail(TypeParametresEmail& AParametres) override;
  void GetParametresSmtp(TypeParametresSmtp& AParametres) override;
  void SetParametresSmtp(const TypeParametresSmtp& AParametres) override;
  void GetInfoExpediteurUtilise(TypeInfoExpediteurSmtp& AInfo) override;
  void GetComptesExpediteur(TypeComptesExpediteur& AComptes) override;
  void SetComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
  void GetConfigSmtp(TypeConfigSmtp& AConfig) override;
  void SetConfigSmtp(const TypeConfigSmtp& AConfig) override;
  int32_t GetNumeroVersionConfigSmtp() override;
  uint8_t GetStatutActualisationJetons() override;
  void SetStrategieComptesExpediteur(IStrategieComptesExpediteur* AStrategie) override;
  void SetStrategieConfigSmtp(IStrategieConfigSmtp* AStrategie) override;
  uint8_t GetOptions() override { return FOptions; }
  void SetNotificationComptesModifies(INotificationComptesModifies* ANotification) override;
  TRef<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override;
  void SetGestionnaireMethodeEnvoiEMail(IGestionnaireMethodeEnvoiEMail* AGestionnaire) override;
  TRef<IInterface> GetEditeurParametresEMails() override;
  void SetEditeurParametresEMails(IInterface* AEditeur) override;
  TRef<IInterface> GetComplementEditeur() override;
  void SetComplementEditeur(IInterface* AComplement) override;
  uint8_t ActualiserJetons(bool AAttendre) override;

  IServiceQuorlinActualisationJetonsOAuthSmtp* ServiceActualisation() const { return FServiceActualisation.Get(); }

private:
  TRef<IStrategieComptesExpediteur> NouvelleStrategieComptes();
  TRef<IStrategieConfigSmtp> NouvelleStrategieConfig();
  // Under FVerrou.
  void RetenirConfig(const TypeConfigSmtp& AConfig);

  uint8_t FGenreStockage;
  uint8_t FOptions;
  TRef<IInformationApplication> FInformation;
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IAttente> FAttente;
  TRef<IListePersistanceParametresApplicatif> FListePersistances;
  TRef<IInfosPorteeStockageParametresMessagerie> FPortee;
  TRef<IServiceQuorlinActualisationJetonsOAuthSmtp> FServiceActualisation;

  std::recursive_mutex FVerrou;
  TRef<IStrategieComptesExpediteur> FStrategieComptes;
  TRef<IStrategieConfigSmtp> FStrategieConfig;
  TypeConfigSmtp FConfigCache;
  int32_t FNumeroVersionConfigSmtp = 0;
  uint8_t FStatutActualisationJetons = 0;
  TRef<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethode;
  TRef<IInterface> FEditeur;
  TRef<IInterface> FComplementEditeur;
  TRef<INotificationComptesModifies> FNotificationComptesModifies;
};

} // namespace Quorlin
