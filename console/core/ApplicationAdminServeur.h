// The console's application objects: the graphical base of every
// full-window mode (the message boxes, the skin, the image cache, the
// interface's loop as the main loop), the administration console that
// registers its services, opens its main window on the administered
// controllers and shuts them down in order, and the controller's own
// console with its look.
#pragma once

#include "application/ApplicationCommune.h"
#include "console/core/GestionServeursAdministres.h"
#include "console/core/PersonnalisationAffichage.h"
#include "ui/base/TypeJeuCouleur.h"
#include "ui/base/CrochetsObjets.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorlin {

struct IInstanciateurProtectionEnvoi;

struct IAttente;
struct IGestionSkin;
struct IGestionTraitementDiffere;
struct IGestionMessagesEvenementsReseau;
struct IInstanciateurFrameAdminServeur;
struct IListeServeursAdministresADistance;
struct IPersistanceParametresApplicatif;
struct IRefJsonObject;
struct IDossierSpecial;
struct IInformationApplication;
struct ISessionsClientsHttp;
class TFormePrincipaleAdminServeur;
class THintManager;

// The console's outgoing HTTP sessions, as the program makes them (its own
// asks for proxy credentials in a window); by default the controller's,
// which ask nobody.  Used by the console's start-up and its host
// configuration mode.
using TypeFabriqueSessionsClientsHttpConsole =
    std::function<TRef<ISessionsClientsHttp>(IInformationApplication* AInformation, IDossierSpecial* ADossier)>;
void DefinirFabriqueSessionsClientsHttpConsole(TypeFabriqueSessionsClientsHttpConsole AFabrique);
bool EstDefiniFabriqueSessionsClientsHttpConsole();
TRef<ISessionsClientsHttp> CreerSessionsClientsHttpConsole(IInformationApplication* AInformation,
                                                          IDossierSpecial* ADossier);

QL_RESSOURCE(ApplicationAdminServeur, RS_DroitsInsuffisantsDossierDonnees, u"Droits insuffisants")
QL_RESSOURCE(ApplicationAdminServeur, RS_ImageAbsenteDesRessources_S, u"Image absente des ressources : %s")
QL_RESSOURCE(ApplicationAdminServeur, RS_PortInvalide_S, u"%s n'est pas un numéro de port valide.")
QL_RESSOURCE(ApplicationAdminServeur, RS_ConsoleDejaOuverteADistance_D,
             u"Une console d'administration à distance est déjà ouverte sur ce poste (processus %d) : elle est "
             u"mise au premier plan et celle-ci s'arrête.")
QL_RESSOURCE(ApplicationAdminServeur, RS_ConsoleDejaOuverteLocale_D,
             u"Une console d'administration des contrôleurs de ce poste est déjà ouverte (processus %d) : elle est "
             u"mise au premier plan et celle-ci s'arrête.")
QL_RESSOURCE(ApplicationAdminServeur, RS_TitreMenuAjoutServeur, u"Ajouter un serveur...")
QL_RESSOURCE(ApplicationAdminServeur, RS_ConfirmationAjoutServeur, u"Confirmez-vous l'ajout de ce nouveau serveur ?")

class TCustomForm;

// The main window of a console opened beside one of the other mode, moved
// from where both open (centred) lower right by this many pixels at 96 dpi,
// kept within AZone.
inline constexpr int32_t KDecalageConsoleVoisine = 48;
void DecalerSurLaConsoleVoisine(TCustomForm* AForme, const TRect& AZone);

// How the sessions of the controllers are made.
struct TypePersonnalisationInstanciationServeursAdministres {
  TRef<IInstanciateurGestionServeurAdministre> Instanciateur;
  TRef<IInstanciateurFrameAdminServeur> InstanciateurFrameBandeau;
  int32_t NombreMaximumServeurs = 0;
};

// The entity shown before the controllers.
struct TypePersonnalisationInstanciateurServeurs {
  TEntiteAdministrable* EntiteInstanciateurServeurs = nullptr;  // handed to the manager, which owns it
  TRef<IInstanciateurFrameAdminServeur> InstanciateurFrameBandeau;
};

// The graphical base: the icon font first, message boxes before anything
// else, the skin, the image cache and the cursors, the interface's loop
// running the application's services; the data folder must be writable.
class TApplicationCommuneGraphique : public TApplicationCommuneQuorlin {
  QL_CLASSE(TApplicationCommuneGraphique, TApplicationCommuneQuorlin)
public:
  using TApplicationCommuneQuorlin::TApplicationCommuneQuorlin;
  ~TApplicationCommuneGraphique() override;

  void Initialiser() override;
  void Finaliser() override;
  // Start hook, the interface's loop until the application ends, then the
  // stop hook however the run ended.
  void Lancer() override;

protected:
  // Raises "Droits insuffisants" when the user cannot write into the data
  // folder; nothing is widened.
  virtual void VerifierDossierDonnees();

private:
  TRef<IGestionSkin> FGestionSkin;
  // The icon font, registered for the process until it ends; 0 when the
  // program does not hold it.
  uintptr_t FQuorFontHandle = 0;
  THintManager* FHintMgr = nullptr;  // owned
  bool FServicesBranches = false;
};

// True when a controller of this version ever started on this machine
// (it records itself in the machine's list of administered servers).
bool ControleurSurCePoste(IInformationApplication* AInformation, IDossierSpecial* ADossier);

class TApplicationAdminServeur : public TApplicationCommuneGraphique {
  QL_CLASSE(TApplicationAdminServeur, TApplicationCommuneGraphique)
public:
  TApplicationAdminServeur(IInformationApplication* AInformationApplication, IContexteExecution* AContexteExecution,
                           std::vector<uint16_t> APortInterdits);
  ~TApplicationAdminServeur() override;

  void Initialiser() override;
  void Finaliser() override;
  void Demarrer() override;
  void Arreter() override;

  bool ADistance() const { return FADistance; }
  const TypeInfosAdministrationADistance& InfosAdministrationADistance() const { return FInfosADistance; }
  const TypePersonnalisationAffichage& PersonnalisationAffichage() const { return FPersonnalisationAffichage; }
  TFormePrincipaleAdminServeur* FormePrincipale() const { return FFormePrincipale; }

protected:
  // The protection of the console's own mails; none by default.
  virtual TRef<IInstanciateurProtectionEnvoi> CreerInstanciateurProtectionEnvoi();
  // The editor of the console's own mail settings (the configuration menu's
  // "Paramètres d'envoi des e-mails"); none by default.
  virtual TRef<IInterface> CreerEditeurParametresEMails(ISessionsClientsHttp* ASessions, IAttente* AAttente);
  virtual void PersonnaliserAffichage(IAttente* AAttente, bool AActif, IRefJsonObject* AInfoProtection,
                                      TypePersonnalisationAffichage& APersonnalisationAffichage,
                                      TypePersonnalisationInstanciationServeursAdministres& APersonnalisation) = 0;
  virtual TypePersonnalisationInstanciateurServeurs PersonnaliserInstanciateurServeurs(IAttente* AAttente, bool AActif,
                                                                                       IRefJsonObject* AInfoProtection);
  // The display of the network event messages, registered once the main
  // window is made (until it goes); none by default.
  virtual TRef<IGestionMessagesEvenementsReseau> CreerGestionMessagesEvenementsReseau(
      IAttente* AAttente, IGestionTraitementDiffere* ATraitements, ISessionsClientsHttp* ASessions);
private:
  void LireAdministrationADistance();
  // The window freed and the links ended while the loop still runs (their
  // goodbyes need it), then the loop ends.
  void FermerAvantFinBoucle();

  TypePersonnalisationAffichage FPersonnalisationAffichage;
  TypePersonnalisationInstanciationServeursAdministres FPersonnalisationInstanciationServeursAdministres;
  TCrochetsObjet FCrochetsObjet{
      "TApplicationAdminServeur",
      {QL_CROCHET_CHAMP(TypePersonnalisationInstanciationServeursAdministres, Instanciateur,
                        FPersonnalisationInstanciationServeursAdministres),
       QL_CROCHET_CHAMP(TypePersonnalisationInstanciationServeursAdministres, InstanciateurFrameBandeau,
                        FPersonnalisationInstanciationServeursAdministres)}};
  std::vector<uint16_t> FPortInterdits;
  TFormePrincipaleAdminServeur* FFormePrincipale = nullptr;  // owned
  bool FADistance = false;
  TRef<IRefJsonObject> FInfoProtection;
  TypeInfosAdministrationADistance FInfosADistance;
  TRef<IPersistanceParametresApplicatif> FParametresApplication;
  TRef<IPersistanceParametresApplicatif> FParametresDossier;
  uint64_t FSurveillanceInstance = 0;  // the wake-ups of a second console, watched on the loop
  uint64_t FMinuterieFermeture = 0;    // the closing put off while a wait runs
};

// The controller's colour set.
TJeuxCouleurs JeuCouleursIdentiteVN();

class TApplicationAdminRoduruzivaVN : public TApplicationAdminServeur {
  QL_CLASSE(TApplicationAdminRoduruzivaVN, TApplicationAdminServeur)
public:
  using TApplicationAdminServeur::TApplicationAdminServeur;
  void Initialiser() override;
  void Demarrer() override;

protected:
  void PersonnaliserAffichage(IAttente* AAttente, bool AActif, IRefJsonObject* AInfoProtection,
                              TypePersonnalisationAffichage& APersonnalisationAffichage,
                              TypePersonnalisationInstanciationServeursAdministres& APersonnalisation) override;
  // The factory of the controllers' entities; by default entities with the
  // link, the login and the state only (no page).
  virtual TRef<IInstanciateurGestionServeurAdministre> CreerInstanciateurControleur(
      IAttente* AAttente, IRefJsonObject* AInfoProtection, IGestionTraitementDiffere* ATraitements);
  // The controllers' banner; none by default.
  virtual TRef<IInstanciateurFrameAdminServeur> CreerInstanciateurBandeau();
  // In remote mode, the list of the remote controllers first in the bar.
  TypePersonnalisationInstanciateurServeurs PersonnaliserInstanciateurServeurs(IAttente* AAttente, bool AActif,
                                                                               IRefJsonObject* AInfoProtection) override;
};

} // namespace Quorlin
