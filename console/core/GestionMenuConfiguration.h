// The main window's "Configuration" menu: its actions filed by sector
// (TStructureMenu), other parts of the console adding theirs by sector
// name; the about action's handler is theirs too.
#pragma once

#include "console/core/GestionStructureMenu.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/ihm/Control.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

struct IAttente;
struct IDossierSpecial;
struct IInformationApplication;
struct ISessionsClientsHttp;
class TAction;
class TActionList;
class TImageList;
class TMenuItem;

QL_RESSOURCE(GestionMenuConfiguration, RS_CmdGestionProfilMessagerie, u"Gérer les profils d'envoi d'e-mails")
QL_RESSOURCE(GestionMenuConfiguration, RS_MenuConfigClientsHttp, u"Configuration HTTP...")
QL_RESSOURCE(GestionMenuConfiguration, RS_CmdTesterPerformancesConnexion, u"Diagnostiquer la connexion réseau...")
QL_RESSOURCE(GestionMenuConfiguration, RS_CmdMettreAJourFichierVacances, u"Mettre à jour le fichier vacances")
QL_RESSOURCE(GestionMenuConfiguration, RS_CmdAdministrerParametresWindows, u"Administration des paramètres de l'hôte...")
QL_RESSOURCE(GestionMenuConfiguration, RS_CmdAccederFichiersConfiguration,
             u"Accéder aux fichiers de configuration de l'application...")
QL_RESSOURCE(GestionMenuConfiguration, RS_DossierConfigurationInconnu,
             u"La console ne connaît pas le dossier de configuration de ce contrôleur.")
QL_RESSOURCE(GestionMenuConfiguration, RS_ChoixLangues, u"Langues...")
QL_RESSOURCE(GestionMenuConfiguration, RS_CmdAPropos, u"À propos...")
QL_RESSOURCE(GestionMenuConfiguration, RS_CmdAProposDeLaBase, u"À propos de la base...")

// The sectors, in the menu's order.
inline constexpr const char16_t* SecteurMenuConfiguration = u"SecteurMenuConfiguration";
inline constexpr const char16_t* SecteurConfigurationQuorlin1 = u"SecteurConfigurationQuorlin1";
inline constexpr const char16_t* SecteurConfigurationQuorlin2 = u"SecteurConfigurationQuorlin2";
inline constexpr const char16_t* SecteurConfigurationTuto = u"SecteurConfigurationTuto";
inline constexpr const char16_t* SecteurConfigurationConfig = u"SecteurConfigurationConfig";
inline constexpr const char16_t* SecteurConfigurationAdmin = u"SecteurConfigurationAdmin";
inline constexpr const char16_t* SecteurAPropos = u"SecteurAPropos";

class TGestionMenuConfiguration : public TComponent {
  QL_CLASSE(TGestionMenuConfiguration, TComponent)
public:
  TGestionMenuConfiguration(TComponent* AOwner, IDossierSpecial* ADossierSpecial,
                            IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsClientsHttp,
                            IAttente* AAttente, bool AAvecAProposDeLaBase);
  ~TGestionMenuConfiguration() override;

  // The top menu item filled from then on (not owned).
  void SetMenu(TMenuItem* ATopMenu);
  void MettreAJourMenu();
  // The action joins the module's list and the sector; the menu is rebuilt.
  void AjouterAction(const String& AConteneur, TAction* AAction, TypePositionDansSecteur APosition);
  void SetAffichagesConfigAdminWindows(TypeAffichagesConfigAdminWindows A);

  TActionList* ActionsMenuConfiguration() const { return FActions; }
  TStructureMenu& StructureMenu() { return FStructureMenu; }
  TAction* Action_GestionProfilMessagerie = nullptr;
  TAction* Action_ConfigClientsHttp = nullptr;
  TAction* Action_TesterPerformancesConnexion = nullptr;
  TAction* Action_MettreAJourFichierVacances = nullptr;
  TAction* Action_AdministrerParametresWindows = nullptr;
  TAction* Action_AccederFichiersConfiguration = nullptr;
  TAction* Action_APropos = nullptr;
  TAction* Action_AProposDeLaBase = nullptr;
  TAction* Action_ChoixLangues = nullptr;

protected:
  // Whether the entity shown allows each host action; none in the base.
  virtual bool AdministrationWindowsPermise() { return false; }
  virtual bool FichiersConfigurationPermis() { return false; }

  TStructureMenu FStructureMenu;
  TMenuItem* FMenu = nullptr;  // not owned
  bool FAvecAProposDeLaBase;
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<IInformationApplication> FInformationApplication;
  TRef<ISessionsClientsHttp> FSessionsClientsHttp;
  TRef<IAttente> FAttente;
  TypeAffichagesConfigAdminWindows FAffichagesConfigAdminWindows;

private:
  TAction* CreerAction(const String& ACaption);
  TActionList* FActions = nullptr;  // owned by the module
  TImageList* FImages = nullptr;    // owned by the module
};

} // namespace Quorlin
