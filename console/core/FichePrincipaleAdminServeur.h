// The console's main window: the bar of administered servers on the left,
// and for the active server its banner (with the menus it merges), the
// vertical tabs of its pages and the page area (the page, the lock picture
// or the page of an unreachable server).  It follows the servers manager
// and the active server; whatever may not run inside a notification goes
// through deferred tasks.
#pragma once

#include "console/core/EntiteAdministrable.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/GestionServeursAdministres.h"
#include "console/core/PersonnalisationAffichage.h"
#include "console/core/QLFenetrePrincipaleCommune.h"
#include "console/core/ServiceQuorlinActualisation.h"
#include "console/core/UtilitairesAffichageAdminServeur.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/TypeJeuCouleur.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

struct IAttente;
struct IGestionSkin;
struct IGestionTraitementDiffere;
struct IInformationApplication;
struct IListeServeursAdministresADistance;
struct IMonsieurFiche;
struct ISessionsClientsHttp;
struct IVerrouillageAdministrationAuthentification;
class TAction;
class TActionList;
class TBarreServeursAdministrables;
class TBorderPanel;
class TImageAffichee;
class TImageList;
class TQLPngImage;
class TMenuDeroule;
class TMenuItem;
class TObjetAffichage;
class TPopupMenu;
class TQLControleCollectionAffichageAS;
class TQLFlatBoutonImage;
class TQLHTMLViewer;
class TQLLabel;
class TQLPanelTitre;
class TQLScrollBox;
class TQLSkinPanel;
class TQLToolBar;
class TAffichageAS;
class THtmlContent;

// Which part of the window owns merged menu items.
enum class TypeGenreSousAffichage : uint8_t { GSA_Bandeau, GSA_FrameAffichage };

// What the application hands the window before it shows.
// The side bar of the administered servers, behind its unselected entries.
inline constexpr TColor CouleurBarreServeurs = EchelleGris[8];

class TFormePrincipaleAdminServeur
    : public TImplemente<TQLFenetrePrincipaleCommune, IActualisable, IAbonneDemandeActionSurEntiteAdministrable,
                         IAbonneGestionServeurAdministre, IAbonneGestionServeursAdministres> {
  QL_CLASSE(TFormePrincipaleAdminServeur, TQLFenetrePrincipaleCommune)
public:
  // The layout, the refresh service (10 s), the tab strip and the server
  // bar.  AHorloge: the tick clock of the refresh service.
  explicit TFormePrincipaleAdminServeur(TComponent* AOwner, TypeHorlogeTicks AHorloge = nullptr);
  ~TFormePrincipaleAdminServeur() override;

  // Called by the application in this order, before the first showing.
  void InitialiserServices(ISessionsClientsHttp* ASessionsClientsHttp, IAttente* AAttente,
                           IGestionTraitementDiffere* AGestionTraitementDiffere,
                           IListeServeursAdministresADistance* AListeServeursADistance,
                           IVerrouillageAdministrationAuthentification* AVerrouillage,
                           IGestionServeursAdministres* AGestionServeurs, IGestionSkin* AGestionSkin,
                           IInformationApplication* AInformationApplication, IMonsieurFiche* AMonsieurFiche);
  void ConfigurerAffichage(const TypePersonnalisationAffichage& AAffichage, bool ADistance,
                           IInstanciateurFrameAdminServeur* ABandeauServeurs,
                           IInstanciateurFrameAdminServeur* ABandeauInstanciateur);

  // IAbonneGestionServeursAdministres
  void SurAjoutServeur(TGestionServeurAdministreSignale* AGestion) override;
  void SurSuppressionServeur(TGestionServeurAdministreSignale* AGestion) override;
  void SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion, TEntiteAdministrable* ANouvelleGestion,
                                 bool ADeverrouiller) override;
  // IAbonneGestionServeurAdministre (the active server only)
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override;
  void SurModificationLibelles(TGestionServeurAdministre* AGestion) override;
  // IAbonneDemandeActionSurEntiteAdministrable
  void BasculerVers(const String& AIdentifiantUnique) override;
  void Actualiser(const String& AIdentifiantUnique) override;
  // IActualisable, every 10 s.
  void Actualiser() override;

  // The page of a display (nil: none); the page of an unreachable server
  // while the strip is disabled.
  void AfficherAffichage(TObjetAffichage* AAffichage);
  void MettreAJourEtat(TEntiteAdministrable* AEntite);
  void MettreAJourVisibiliteBarre(bool ASuppressionEnCours);
  void MettreAJourLabelErreur(bool ASuppressionEnCours);
  TGestionMenuConfigurationAdminServeur* GestionMenuConfiguration() const { return FGestionMenuConfiguration; }
  void AjouterMenus(TypeGenreSousAffichage AGenre, const std::vector<TypeInfosMenus>& AMenus);
  void RetirerMenus(TypeGenreSousAffichage AGenre);
  void MettreAJourTitre();
  void AppliquerVerrouillage();
  void AfficherEcranVerrouillage(bool AMasquer);
  void AppliquerTailleMin();
  void AvantAffichage() override;

  bool ChangementEnCours() const { return FChangementEnCours; }
  // AEntite logged in once this window is shown and settled, when it is
  // still the one on screen, reachable and locked (the one moment a switch
  // opens the login or creation window); one not reachable yet is logged
  // in once it comes within reach, unless another is shown first.
  void ProgrammerDeverrouillage(TEntiteAdministrable* AEntite);
  TEntiteAdministrable* EntiteCourante() const { return FEntiteCourante; }
  // The internal-usage menu's "Options dynamiques": the console's own
  // options window, which the program gives (nothing without it).
  static inline std::function<void()> OuvrirOptionsDynamiquesConsole;
  IGestionServeursAdministres* GestionServeurs() const { return FGestionServeurs.Get(); }
  IGestionTraitementDiffere* GestionTraitementDiffere() const { return FGestionTraitementDiffere.Get(); }
  TBarreServeursAdministrables* BarreServeurs() const { return FBarreServeurs; }
  TQLControleCollectionAffichageAS* ControleCollection() const { return FControleCollection; }
  TControl* Bandeau() const { return FBandeau; }
  TControl* Page() const { return FPage; }
  TPopupMenu* MainMenu() const { return FMainMenu; }
  TMenuItem* CmdConfiguration() const { return FCmdConfiguration; }
  TMenuItem* MenuQuorlin1() const { return FMenuQuorlin1; }
  TQLToolBar* MainToolBar() const { return FMainToolBar; }
  TQLSkinPanel* PanelListeServeurs() const { return FPanelListeServeurs; }
  TQLSkinPanel* SkinPanelArrondi() const { return FSkinPanelArrondi; }
  TQLHTMLViewer* HtmlViewer() const { return FQLHtmlViewer; }
  TQLLabel* LabelErreur() const { return FLabelErreur; }
  TQLLabel* LabelVerrouillage() const { return FLabelVerrouillage; }
  TQLFlatBoutonImage* BtnVerrou() const { return FBtnVerrou; }
  // Shown while the displayed entity's pages have an assistance provider.
  TQLFlatBoutonImage* BtnAssistance() const { return FBtnAssistance; }
  TControl* ImageVerrouillage() const;
  TServiceQuorlinActualisation* ServiceActualisation() const { return FServiceActualisation; }
  const std::vector<TMenuItem*>& MenusAjoutes(TypeGenreSousAffichage AGenre) const {
    return FMenusAjoutes[static_cast<size_t>(AGenre)];
  }

protected:
  void DoShow() override;

private:
  void CreerComposants();
  void ConstruireBoutonsMenu();
  void SurChangementAffichage(TAffichageAS* AAffichage);
  // The configuration menu made again for the entity shown (nil: none).
  void RecreerMenuConfiguration(TEntiteAdministrable* AEntite);
  void SurHintPageHtml(const std::vector<THtmlContent*>& AHCs, String& AHint);
  // The page of the unreachable server shown, as it says now.
  void AfficherPageInaccessible();
  // The last error of the server whose error block is among AHCs; false
  // when none is.
  bool TrouverErreurConnexion(const std::vector<THtmlContent*>& AHCs, String& AErreur);
public:
  // A link of the unreachable page: what its refusal allows, or the
  // connection parameters.
  void SurLienPageHtml(const String& AAdresse);
  // The link of the unreachable page names a remote controller: its
  // entry's host, port and name edited in the connection dialog (no
  // search), written back under the same identifier once validated.
  void ModifierServeurADistance(const String& AIdentifiant);
  void AjouterServeurADistance();
  // "Ajouter un serveur ..." of the "Fichier" menu.
  TAction* ActionAjoutServeur() const { return FActionAjoutServeur; }

private:
  void SurChangementVerrouillage(bool AVerrou);
  String TitreApplication() const;
  void AjusterPanelBoutons();
  TMenuItem* InsererMenu(TMenuItem* AParent, TMenuItem* AItem, int32_t AGroupIndex, TypeGenreSousAffichage AGenre);

  TypeHorlogeTicks FHorloge;
  TRef<ISessionsClientsHttp> FSessionsClientsHttp;
  TRef<IAttente> FAttente;
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TRef<IListeServeursAdministresADistance> FListeServeursADistance;
  TRef<IVerrouillageAdministrationAuthentification> FVerrouillage;
  TRef<IGestionServeursAdministres> FGestionServeurs;
  TRef<IGestionSkin> FGestionSkin;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IMonsieurFiche> FMonsieurFiche;
  TRef<IInvocateurMultiple<IAbonneDemandeActionSurEntiteAdministrable>> FAbonnesDemandesAction;
  TRef<IInterface> FFournisseurAssistance;
  TRef<IInstanciateurFrameAdminServeur> FInstanciateurBandeauServeurs;
  TRef<IInstanciateurFrameAdminServeur> FInstanciateurBandeauInstanciateur;

  TEntiteAdministrable* FEntiteCourante = nullptr;
  TGestionMenuConfigurationAdminServeur* FGestionMenuConfiguration = nullptr;  // owned
  TServiceQuorlinActualisation* FServiceActualisation = nullptr;  // owned
  TBarreServeursAdministrables* FBarreServeurs = nullptr;
  TQLControleCollectionAffichageAS* FControleCollection = nullptr;
  TControl* FBandeau = nullptr;
  TControl* FPage = nullptr;
  TImageAffichee* FImageVerrouillage = nullptr;
  TQLFlatBoutonImage* FBoutonDemarrer = nullptr;
  TJeuxCouleurs FJeuxCouleurs;
  TColor FCouleurFond = clWhite;
  String FIdentifiantFicheDemarrer;
  String FLogoEnteteFicheAssistance;
  bool FChangementEnCours = false;
  // The entity on screen whose login waits for it to come within reach.
  TEntiteAdministrable* FDeverrouillageAttendu = nullptr;
  bool FOcculterModificationLibelles = false;
  bool FAbonneVerrouillage = false;
  int32_t FLargeurPage = 0;
  int32_t FHauteurPage = 0;
  int32_t FLargeurMin = 0;
  int32_t FHauteurMin = 0;
  int32_t FNumeroImageElevation = -1;
  TypeAffichagesConfigAdminWindows FOptionsConfigAdminWindows;
  std::array<std::vector<TMenuItem*>, 2> FMenusAjoutes;

  // The layout.
  TQLSkinPanel* FPanelListeServeurs = nullptr;
  TQLSkinPanel* FPanelServeurActif = nullptr;
  TQLSkinPanel* FPanelBandeauServeur = nullptr;
  TImageAffichee* FImageBandeau = nullptr;
  TImageAffichee* FImageProduit = nullptr;
  TBorderPanel* FPanneauBordure = nullptr;
  TQLToolBar* FMainToolBar = nullptr;
  TQLPanelTitre* FPanelBoutons = nullptr;
  TQLFlatBoutonImage* FBtnVerrou = nullptr;
  TQLFlatBoutonImage* FBtnAssistance = nullptr;
  TImageAffichee* FImageDrapeau = nullptr;
  std::unique_ptr<TQLPngImage> FDrapeau;
  TImageList* FImagesMenu = nullptr;
  TQLSkinPanel* FPanelPilotageServeur = nullptr;
  TQLSkinPanel* FPanelBarreNavigation = nullptr;
  TQLScrollBox* FScrollBoxContainer = nullptr;
  TQLSkinPanel* FSkinPanelArrondi = nullptr;
  TQLLabel* FLabelErreur = nullptr;
  TQLLabel* FLabelVerrouillage = nullptr;
  TQLHTMLViewer* FQLHtmlViewer = nullptr;
  TPopupMenu* FMainMenu = nullptr;
  TMenuDeroule* FMenuDeroule = nullptr;
  TMenuItem* FCmdFichier = nullptr;
  TMenuItem* FCmdConfiguration = nullptr;
  TMenuItem* FMenuQuorlin1 = nullptr;
  TAction* FActionExceptionServeur = nullptr;
  TAction* FActionOptionsServeur = nullptr;
  TActionList* FActionsMainMenu = nullptr;
  TAction* FActionQuitter = nullptr;
  TAction* FActionAjoutServeur = nullptr;
};

} // namespace Quorlin
