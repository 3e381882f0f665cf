// Where the sender accounts and the SMTP configuration live.  The storage of
// the mail settings reads and writes them through two strategies; this unit
// has their contracts, the XML form of an account and of a configuration
// (shared with the mail profiles) and the strategies over the shared
// settings file "Config.xcfg".
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "mail/settings/ParametresMail.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

QL_RESSOURCE(StrategiesParametresMessagerie, RS_ErreurEcritureFichier,
             u"Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\nVeuillez vérifier que "
             u"vous avez les droits nécessaires sur le répertoire :\r\n%s")

struct IStrategieComptesExpediteur : IInterface {
  QL_INTERFACE(IStrategieComptesExpediteur, IInterface, "{B9F4AF6A-ADEF-4E60-9D8F-17664A1ED5DD}")
  virtual void LireComptesExpediteur(TypeComptesExpediteur& AComptes) = 0;
  virtual void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) = 0;
};

struct IStrategieConfigSmtp : IInterface {
  QL_INTERFACE(IStrategieConfigSmtp, IInterface, "{5561D608-289D-4256-887F-B3E94DF970DE}")
  virtual void LireConfigSmtp(TypeConfigSmtp& AConfig) = 0;
  virtual void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) = 0;
};

struct IInfosPorteeStockageParametresMessagerie : IInterface {
  QL_INTERFACE(IInfosPorteeStockageParametresMessagerie, IInterface, "{BEC6CBDE-E728-4656-B6CF-1E924792E5D6}")
  virtual bool GetStockageDedieApplicatif() = 0;
  virtual void SetStockageDedieApplicatif(bool AValeur) = 0;
};

// The names both directions use; the readers compare exactly and leave the
// field alone on any other text.
String TexteScenarioOAuth(TypeScenarioOAuth AScenario);
bool LireScenarioOAuth(StringView ATexte, TypeScenarioOAuth& AScenario);
String TexteGenreAuthentificationSmtp(TypeGenreAuthentificationSmtp AGenre);
bool LireGenreAuthentificationSmtp(StringView ATexte, TypeGenreAuthentificationSmtp& AGenre);

// The token's expiry as stored, "YYYY-MM-DDTHH:MM:SS.mmmZ" (UTC), from and
// to the monotonic clock.  The reader refuses any text of another length.
String ExpirationJetonEnTexte(int64_t AExpiration);
int64_t ExpirationJetonDepuisTexte(StringView ATexte);

// The starting points of every read: one account, and the configuration.
TypeInfoExpediteurSmtp InfoExpediteurParDefaut();
TypeConfigSmtp ConfigSmtpParDefaut();
// The record of one stored account: it is the one in use.
TypeComptesExpediteur ComptesDUnExpediteur(const TypeInfoExpediteurSmtp& AInfo);
// The account a strategy stores: the first one, or the default.
TypeInfoExpediteurSmtp PremierExpediteur(const TypeComptesExpediteur& AComptes);

// The elements of an account and of a configuration, appended to ANoeud in
// their fixed order; secrets sealed (SecretsMessagerie.h), logins in their
// protected hexadecimal form.
void EcrireElementsInfoExpediteur(const TNoeudXml& ANoeud, const TypeInfoExpediteurSmtp& AInfo);
void LireElementsInfoExpediteur(const TNoeudXml& ANoeud, TypeInfoExpediteurSmtp& AInfo);
void EcrireElementsConfigSmtp(const TNoeudXml& ANoeud, const TypeConfigSmtp& AConfig);
// Missing elements read as empty, 0 or false; a time-out of 0 or less as
// the default 10 s.  Raises on a damaged protected value.
void LireElementsConfigSmtp(const TNoeudXml& ANoeud, TypeConfigSmtp& AConfig);

// What both strategies over the settings file share: which store to open,
// and the report of a failed save.
class TStrategieParametresMessagerieXCFG : public TObjetInterfacable {
  QL_CLASSE(TStrategieParametresMessagerieXCFG, TObjetInterfacable)
public:
  TStrategieParametresMessagerieXCFG(IInfosPorteeStockageParametresMessagerie* APortee,
                                     IInformationApplication* AInformation, IDossierSpecial* ADossierSpecial,
                                     IListePersistanceParametresApplicatif* AListePersistances);

  // "Config.xcfg" in "Commun" of the maker's folder of the machine's data.
  String CheminFichier();

protected:
  // Opened anew for each read and write; nil when the dedicated store the
  // scope asks for does not exist.
  TRef<IPersistanceParametresApplicatif> OuvrirPersistance();
  // Recreates the section, fills it and saves; raises the write error when
  // the save fails.
  void EcrireSection(const String& ASection, const std::function<void(const TNoeudXml&)>& ARemplir);
  // The section, or the older one that held both.
  static bool AtteindreSection(IPersistanceParametresApplicatif* APersistance, const String& ASection,
                               TNoeudXml& ANoeud);

  TRef<IInfosPorteeStockageParametresMessagerie> FPortee;
  TRef<IInformationApplication> FInformation;
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<IListePersistanceParametresApplicatif> FListePersistances;
};

class TStrategieComptesExpediteurXCFG
    : public TImplemente<TStrategieParametresMessagerieXCFG, IStrategieComptesExpediteur> {
  QL_CLASSE(TStrategieComptesExpediteurXCFG, TStrategieParametresMessagerieXCFG)
public:
  using TImplemente::TImplemente;
  // Never raises: what was read before a failure is kept, confirmed.
  void LireComptesExpediteur(TypeComptesExpediteur& AComptes) override;
  void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
};

class TStrategieConfigSMTPXCFG : public TImplemente<TStrategieParametresMessagerieXCFG, IStrategieConfigSmtp> {
  QL_CLASSE(TStrategieConfigSMTPXCFG, TStrategieParametresMessagerieXCFG)
public:
  using TImplemente::TImplemente;
  // Never raises: a failure gives the defaults, unconfirmed.
  void LireConfigSmtp(TypeConfigSmtp& AConfig) override;
  void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) override;
};

} // namespace Quorlin
