// The settings of the outbox manager: where the base, its archives, the
// daily copy of its store and the previous release's files live, and when
// the compaction and the daily copy run.  Four of them are kept in the
// controller's settings file under "ConfigurationBaseBBEE"; the folders are
// taken first from the administrator's overrides of the directory manager
// (category "CATBEE").
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/I_GestionnaireRepertoire.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "application/TachePlanifiee.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"

namespace Quorlin {

QL_RESSOURCE(ConfigurationGestionBaseBBEE, RS_ArgumentHorsLimitesBBEE, u"Argument hors limites")

inline constexpr char16_t NoeudConfigurationBaseBBEE[] = u"ConfigurationBaseBBEE";
inline constexpr char16_t CategorieRepertoiresBEE[] = u"CATBEE";
inline constexpr char16_t CodeRepertoireBaseBEE[] = u"BASEEMAILSENVOYES";
inline constexpr char16_t CodeRepertoireSauvegardeBEE[] = u"BEESAUVEGARDE";
inline constexpr char16_t CodeRepertoireSauvegardePrecBEE[] = u"BEESAUVEGARDEPREC";
inline constexpr char16_t CodeRepertoireSauvegardeMonoBEE[] = u"BEESAUVEGARDEMONO";
inline constexpr char16_t CodeRepertoireSauvegardeMonoPrecBEE[] = u"BEESAUVEGARDEMONOPREC";

struct IConfigurationGestionBaseBBEE : IInterface {
  QL_INTERFACE(IConfigurationGestionBaseBBEE, IInterface, "{0C38DA2B-7A68-4C2F-BECE-A0C1481B9FBA}")
  virtual void SetCheminSauvegardesNetBase(const String& AChemin) = 0;
  // The override, else the setting, else "SauvegardesBEE" in the base
  // folder; created when missing.
  virtual String GetCheminSauvegardesNetBase() = 0;
  virtual String GetCheminSauvegardesNetBaseMillesimePrecedent() = 0;
  // The override, else "BaseEmailsEnvoyes" in the data folder; created when
  // missing.
  virtual String GetCheminBase() = 0;
  virtual String GetCheminSauvegardeMonoFichier() = 0;
  virtual void SetCheminMonofichierPrecedent(const String& AChemin) = 0;
  virtual String GetCheminSauvegardeMonoFichierMillesimePrecedent() = 0;
  // Hours (0: every day at 04:00) and minutes after midnight.
  virtual void ConfigurerCompactage(int32_t APeriode, int32_t ADecalage) = 0;
  // Minutes after midnight, -1 for no daily copy.
  virtual void ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes) = 0;
  virtual int32_t GetDecalageSauvegardeMonoFichier() = 0;
  virtual void ConfigurerTacheCompactage(ITachePlanifiee* ATache) = 0;
  virtual void ConfigurerTacheSauvegarde(ITachePlanifiee* ATache) = 0;
  // Raises unless an administrator may have the outbox written into that
  // folder (VerifierDossierEcriture of DossiersEcriture.h).
  virtual void VerifierDossierEcriture(const String& AChemin) = 0;
};

// Also what the console's outbox settings service asks of it.
class TConfigurationGestionBaseBBEE
    : public TImplemente<TObjetInterfacable, IConfigurationGestionBaseBBEE, IConfigurationArchivesBEE> {
  QL_CLASSE(TConfigurationGestionBaseBBEE, TObjetInterfacable)
public:
  // Every argument may be nil but the special folders.
  TConfigurationGestionBaseBBEE(IGestionnaireRepertoire* ARepertoires, IDossierSpecial* ADossierSpecial,
                                IPersistanceParametresApplicatif* AParametres);

  // An empty path goes back to the default; another one must pass
  // VerifierDossierEcriture.
  void SetCheminSauvegardesNetBase(const String& AChemin) override;
  String GetCheminSauvegardesNetBase() override;
  String GetCheminSauvegardesNetBaseMillesimePrecedent() override;
  String GetCheminBase() override;
  String GetCheminSauvegardeMonoFichier() override;
  void SetCheminMonofichierPrecedent(const String& AChemin) override;
  String GetCheminSauvegardeMonoFichierMillesimePrecedent() override;
  void ConfigurerCompactage(int32_t APeriode, int32_t ADecalage) override;
  void ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes) override;
  int32_t GetDecalageSauvegardeMonoFichier() override { return FDecalageEnMinutes; }
  void ConfigurerTacheCompactage(ITachePlanifiee* ATache) override;
  void ConfigurerTacheSauvegarde(ITachePlanifiee* ATache) override;
  void VerifierDossierEcriture(const String& AChemin) override;

  int32_t Periode() const { return FPeriode; }
  int32_t Decalalage() const { return FDecalalage; }

  // The first instant of the grid AOrigine + k × APeriode at or after
  // AMaintenant (days).
  static TDateTime ProchaineExecution(TDateTime AMaintenant, TDateTime AOrigine, TDateTime APeriode);
  // Creates the folder and its parents, private to the service (0700), and
  // ends it without separator; "Impossible de créer le répertoire" when it
  // cannot be (an empty path included).
  static void CreerDossierPrive(const String& AChemin);

private:
  void Charger();
  void Sauver();
  String Surcharge(const char16_t* ACode);

  TRef<IGestionnaireRepertoire> FRepertoires;
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<IPersistanceParametresApplicatif> FParametres;
  int32_t FPeriode = 0;
  int32_t FDecalalage = 0;
  String FCheminSauvegarde;
  String FCheminMonofichierPrecedent;
  int32_t FDecalageEnMinutes = -1;
};

} // namespace Quorlin
