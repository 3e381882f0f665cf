// The host configuration window: the URL prefixes reserved for the HTTP
// server, the certificates bound to TCP ports and the product's services
// under the service manager, in three tabs of one frame.  The frame applies
// what its parameters ask on opening (a prefix to reserve, a folder to open
// to the administrators, the proxy settings to copy to the machine, a
// service action), then shows the tabs; without the administrators' rights
// everything is read-only.  AfficherConfigAdminWindows opens it, through the
// elevated helper (pkexec) when the console lacks the rights.
#pragma once

#include "common/foundation/ServiceControlManager.h"
#include "foundation/ObjetInterfacable.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TAction;
class TActionList;
class TControl;
class TForm;
class TPopupMenu;
class TQLButton;
class TQLCheckBox;
class TQLEdit;
class TQLGroupBox;
class TQLLabel;
class TQLPageControl;
class TQLSkinListe;
class TQLSkinPanel;
class TTabSheet;
struct IAttente;
struct ICertificat;
struct IConfigClientsHttp;

QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_OngletReservations, u"Préfixes d'URL réservés")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_OngletLiaisons, u"Liaisons avec les certificats")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_OngletServices, u"Services systemd")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ExplicationLiaisons,
             u"Il faut associer un certificat à un port TCP pour activer HTTPS sur ce port : le certificat prouve "
             u"l'identité de cette machine aux ordinateurs qui s'y connectent. Il doit se trouver dans le magasin des "
             u"certificats personnels de cette machine, le dossier %s, où seul root peut écrire (et non dans celui "
             u"de l'utilisateur courant) : le certificat dans un fichier .pem, .crt, .cer ou .der, sa clé privée à "
             u"côté, dans un fichier de même nom en .key.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_AttentionAutresProgrammes,
             u"Attention ! Ces réservations et ces liaisons sont communes à tous les programmes de cet ordinateur qui "
             u"servent en HTTP ou en HTTPS.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_GroupBoxImport,
             u"Import de certificats dans le dossier de la machine")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LabelImportCertificats,
             u"Cet assistant vous permet d'importer des certificats depuis des fichiers.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LancerAssistant, u"Lancer l'assistant...")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_GroupBoxCreation,
             u"Création de liaisons depuis un certificat de la machine")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_PortTcp, u"Port TCP :")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_TypeLiaison, u"Type de liaison :")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LiaisonHote, u"Créer une liaison pour l'hôte :")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LiaisonDefautIpV4, u"Créer une liaison par défaut pour IPv4")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LiaisonDefautIpV6, u"Créer une liaison par défaut pour IPv6")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_CreerLesLiaisons, u"Créer les liaisons...")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_CreerLaLiaison, u"Créer la liaison...")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_TitreListeServices, u"Liste des services systemd QUORLIN :")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ServicesSansSystemd,
             u"Aucun service : systemd ne répond pas sur cette machine, le contrôleur y fonctionne sans service systemd. "
             u"Démarrez-le par « Démarrer le contrôleur » dans le menu Fichier de la console.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_AucunServiceInstalle,
             u"Aucun service du contrôleur n'est installé sur cette machine : pour l'installer, choisissez "
             u"« Installer le service systemd du contrôleur » dans le menu Fichier de la console.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ProprietesService, u"Propriétés du service sélectionné")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_Actualiser, u"Rafraîchir")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ActualiserServices, u"Rafraîchir la liste des services")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_Description, u"Description :")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_Executable, u"Exécutable :")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_Fermer, u"Fermer")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ReserverNouveauPrefixe, u"Réserver un nouveau préfixe d'URL")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_AucunProtocoleIp,
             u"Aucun des deux protocoles IPv4 et IPv6 n'est activé sur ce poste")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ExplicationReservations,
             u"Un préfixe d'URL réservé permet aux comptes et aux groupes de cette machine que nomment ses "
             u"autorisations (le compte du service du contrôleur, par exemple) de servir, sans être root, les adresses "
             u"qui commencent par ce préfixe. Ainsi, https://+:443/VarnelleControleur/ couvre les adresses en HTTPS du "
             u"port 443 de cette machine, sous tous ses noms (+), dont le chemin commence par /VarnelleControleur/.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_FiltreReservations_S,
             u"Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par \"%s\".")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_EchecDroitsDossier_SDS,
             u"Échec de la modification des droits sur le dossier \"%0:s\" : %2:s")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_DroitsDossierModifies_S,
             u"Les droits sur le dossier \"%0:s\" ont été modifiés avec succès")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ApiHttpAbsente,
             u"La configuration du serveur HTTP de l'hôte n'est pas disponible sur ce système.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_AdministrateurNecessaire,
             u"Il faut être administrateur de la machine (root) pour modifier ces paramètres.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ConsultationSeule,
             u"Il faut être administrateur de la machine (root) pour modifier ces paramètres, vous ne pourrez que les "
             u"consulter.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_AdministrateurReservations,
             u"Il faut être administrateur de la machine (root) pour modifier les réservations d'URL.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_PrefixeMaintenantReserve_S, u"Le préfixe d'URL %s est maintenant réservé")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_FermerMalgreTout, u"Souhaitez-vous malgré tout fermer cette fenêtre ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_OperationTarde_S,
             u"L'opération sur le service %s tarde à être effectuée.\r\nPeut-être s'agit-il d'un message bloquant "
             u"sur le service dans l'attente d'une réponse ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_MiseAJourEnCours_S,
             u"L'application associée au service %s est en cours de mise à jour.\r\n\r\nVeuillez patienter")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_TropInstances,
             u"Le nombre maximum d'instances de cette application est atteint sur ce poste")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_MemeLigneDeCommande,
             u"Impossible de lancer 2 serveurs avec la même ligne de commande.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_OperationImpossible_S,
             u"L'opération sur le service %s n'a pas pu être effectuée !")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_GestionServicesWindows, u"Gestion des services systemd")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ExecutableNonRenseigne,
             u"Chemin de l'exécutable du service systemd non renseigné")
// The reservations and bindings tabs.
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColPrefixeUrl, u"Préfixe d'URL")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColAutorisations, u"Autorisations")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColHote, u"Hôte")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColPortTcp, u"Port TCP")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColCertificat, u"Certificat")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ConfirmerSuppressionReservation_S,
             u"Confirmez-vous la suppression de la réservation du préfixe d'URL %s ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ReservationSupprimee_S,
             u"La réservation du préfixe d'URL %s a été supprimée.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ConfirmerSuppressionLiaison_S,
             u"Confirmez-vous la suppression de cette liaison avec le certificat %s ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LiaisonSupprimee_S, u"La liaison avec le certificat %s a été supprimée.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_CertificatIntrouvableMagasin_SS,
             u"Certificat %0:s introuvable dans le dossier de certificats %1:s de la machine")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_HoteObligatoire,
             u"Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison avec un certificat.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_CertificatHoteImpossible_S,
             u"Ce certificat ne peut pas être utilisé pour identifier l'hôte %s.")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LiaisonCreee, u"Liaison créée avec succès")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LiaisonsCreees, u"Liaisons créées avec succès")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_TitreImportCertificats, u"Import de certificats")
// The services tab.
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColNom, u"Nom")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColVersion, u"Version")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColEtat, u"État")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ColDemarrage, u"Démarrage")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ServicesSelectionnes_D, u"%d services sélectionnés")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LancerLeService, u"Lancer le service")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_LancerLesServices, u"Lancer les services")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ArreterLeService, u"Arrêter le service")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ArreterLesServices, u"Arrêter les services")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_SupprimerLeService, u"Supprimer le service")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_SupprimerLesServices, u"Supprimer les services")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_DemarrerService_S, u"Voulez-vous vraiment démarrer le service %s ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_DemarrerServices, u"Voulez-vous vraiment démarrer les services ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ArreterService_S, u"Voulez-vous vraiment arrêter le service %s ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_ArreterServices, u"Voulez-vous vraiment arrêter les services ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_SupprimerService_S, u"Voulez-vous vraiment supprimer le service %s ?")
QL_RESSOURCE(FrameConfigAdminWindows, CAW_RS_SupprimerServices, u"Voulez-vous vraiment supprimer les services ?")

class TFrameConfigAdminWindows;

QL_ENUMERATION(TypeColService, crTitre, crVersion, crEtat, crModeDeDemarrage)
QL_ENUMERATION(TypeColReservation, crPrefixeUrl, crSddl)
QL_ENUMERATION(TypeColLiaison, crHote, crPortTcp, crCertificat)

// The system's dialogs the reservations and bindings tabs open, given by
// the program (they are Qt's): the choice of a certificate in a store of
// the machine (nil: none chosen), its view, the import wizard, and the
// access-rule editor of a reservation (true when the SDDL changed).  One
// left empty does nothing.
struct TypeDialoguesConfigHote {
  std::function<TRef<ICertificat>(const String& AMagasin)> Choisir;
  std::function<void(ICertificat* ACertificat)> Afficher;
  std::function<void(const String& ATitre, const String& AMagasin)> Importer;
  std::function<bool(const String& APrefixe, String& ASddl)> EditerDroits;
};
void DefinirDialoguesConfigHote(TypeDialoguesConfigHote ADialogues);
bool EstDefiniDialoguesConfigHote();

// A column of the reservations list.
class TInfoColonneReservation : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneReservation, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TypeColReservation FGenre = TypeColReservation::crPrefixeUrl;
  TFrameConfigAdminWindows* FFrame = nullptr;
};

// A column of the bindings list.
class TInfoColonneLiaison : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneLiaison, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TypeColLiaison FGenre = TypeColLiaison::crHote;
  TFrameConfigAdminWindows* FFrame = nullptr;
};

// One column of the services list.
class TInfoColonneService : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneService, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;

  TypeColService FGenre = TypeColService::crTitre;
  TFrameConfigAdminWindows* FFrame = nullptr;
};

// The text of a service's cell, and the colour of its state (-1: the
// list's own).
String TexteCelluleService(const TypeInfosServiceNT& AService, TypeColService AGenre);
TColor CouleurEtatService(uint32_t AEtat, TColor ACouleurNormale);
// Started and deleted when stopped or paused; stopped when running.
bool ServiceDemarrable(uint32_t AEtat);
bool ServiceArretable(uint32_t AEtat);

class TFrameConfigAdminWindows : public TQLSkinFrame {
  QL_CLASSE(TFrameConfigAdminWindows, TQLSkinFrame)
public:
  // Raises when the host's HTTP configuration cannot be read or no IP
  // protocol is active.
  explicit TFrameConfigAdminWindows(TComponent* AOwner);
  ~TFrameConfigAdminWindows() override;

  // Applies the parameters; true when a tab is shown.  AConfig and
  // AAttente may be nil.
  bool Initialiser(const TypeParamConfigAdminWindows& AParam, IConfigClientsHttp* AConfig, IAttente* AAttente);
  void Actualiser();
  void ActualiserServices();
  // The first message of a run, shown from the loop.
  void AfficherMessageDiffere(const String& ATexte, uint8_t AGenre);
  void SurMessageDiffere();
  bool SelectionnerReservation(const String& APrefixe);
  // AEtat: 4 start, 1 stop, 0 delete.
  bool ChangerEtatService(const String& AIdent, uint32_t AEtat);
  bool ChangerEtatServiceInfos(const TypeInfosServiceNT& AService, uint32_t AEtat);
  bool ExecuterActionServiceWindows(const TypeParamGestionServiceWindows& AParam, bool ASilencieux,
                                    bool ASansMessageReussite);
  void AutoriserFermeture(TObjet* ASender, bool& APeutFermer);
  // F5 reloads.
  void SurToucheFiche(uint16_t& AKey, TShiftState AShift);

  // The reservations and bindings tabs.
  String TexteCelluleReservation(int32_t ARow, TypeColReservation AGenre) const;
  String TexteCelluleLiaison(int32_t ARow, TypeColLiaison AGenre) const;
  // The background of a reservation's row: green when its path begins
  // with the filter (letter case counts), unless selected; -1 otherwise.
  TColor CouleurFondReservation(int32_t ARow, bool ASelectionnee) const;
  // The creation line: a prefix typed, reserved when Enter ends it.
  void CreerReservationEnPlace();
  // The rights of a reservation's row, through the access-rule editor.
  void EditerDroitsReservation(int32_t ARow);
  void AfficherCertificatLiaison(int32_t ARow);
  void ListeReservationsSurSuppression();
  void ListeLiaisonsSurSuppression();
  String ListeReservationsSurAccederInfoFantome(int32_t ARow) const;
  String ListeLiaisonsSurAccederInfoFantome(int32_t ARow) const;
  void SurChangementTypesLiaisons();
  void BtnCreerLiaisonsClick();
  void BtnAssistantImportCertificatsClick();

  // The services tab.
  void ListeServicesSurSelection();
  String ListeServicesSurAccederHint(int32_t ACol, int32_t ARow);
  void QLbsSkinButtonRefreshClick() { ActualiserServices(); }
  void ActionLancerServiceUpdate();
  void ActionLancerServiceExecute();
  void ActionArreterServiceUpdate();
  void ActionArreterServiceExecute();
  void ActionSupprimerServiceUpdate();
  void ActionSupprimerServiceExecute();
  // Every action's update, as the loop would run them.
  void MettreAJourActions();

  bool Administrateur() const { return FAdministrateur; }
  const TypeParamConfigAdminWindows& Parametres() const { return FParam; }
  const std::vector<TypeReservationUrl>& Reservations() const { return FReservations; }
  const std::vector<String>& DroitsEnClair() const { return FDroitsEnClair; }
  const std::vector<TypeLiaisonCertificat>& Liaisons() const { return FLiaisons; }
  const std::vector<TypeInfosServiceNT>& Services() const { return FServices; }
  // The services of the selected rows, in row order.
  std::vector<TypeInfosServiceNT> ServicesSelectionnes() const;
  // The service shown on a row of the list; nil outside.
  const TypeInfosServiceNT* ServiceALaLigne(int32_t ARow) const;

  TQLPageControl* Onglets() const { return FOnglets; }
  TTabSheet* OngletReservations() const { return FOngletReservations; }
  TTabSheet* OngletLiaisons() const { return FOngletLiaisons; }
  TTabSheet* OngletServices() const { return FOngletServices; }
  TQLLabel* LabelExplicationReservations() const { return FLabelExplicationReservations; }
  TQLLabel* LabelExplicationLiaisons() const { return FLabelExplicationLiaisons; }
  TQLSkinListe* ListeReservations() const { return FListeReservations; }
  TQLSkinListe* ListeLiaisons() const { return FListeLiaisons; }
  TQLSkinListe* ListeServices() const { return FListeServices; }
  TQLEdit* EditExecutable() const { return FEditExecutable; }
  TQLLabel* LabelContenuDescription() const { return FLabelContenuDescription; }
  TQLLabel* LabelTitreListeServices() const { return FLabelTitreListeServices; }
  TQLEdit* EdPortTcp() const { return FEdPortTcp; }
  // The width its pages need, in pixels at the screen's resolution.
  int32_t LargeurContenu() const;
  TQLEdit* EdHote() const { return FEdHote; }
  TQLCheckBox* CbHote() const { return FCbHote; }
  TQLCheckBox* CbDefautIpV4() const { return FCbDefautIpV4; }
  TQLCheckBox* CbDefautIpV6() const { return FCbDefautIpV6; }
  TQLButton* BtnCreerLiaisons() const { return FBtnCreerLiaisons; }
  TQLGroupBox* GroupBoxImport() const { return FGroupBoxImport; }
  TQLButton* BtnFermer() const { return FBtnFermer; }
  TAction* ActionLancerService() const { return FActionLancerService; }
  TAction* ActionArreterService() const { return FActionArreterService; }
  TAction* ActionSupprimerService() const { return FActionSupprimerService; }
  TPopupMenu* MenuServices() const { return FMenuServices; }

  // Closing asked by BtnFermer (the hosting window's Close).
  TNotifyEvent SurFermeture;

private:
  void CreerOngletReservations();
  void CreerOngletLiaisons();
  void CreerOngletServices();
  bool AfficheServeurHttp() const;
  std::vector<int32_t> LignesServicesSelectionnees() const;
  int32_t NombreSelectionnesEnEtat(std::initializer_list<uint32_t> AEtats) const;
  // The selected services that qualify; one: its question and change,
  // false; several: true when the question is answered Yes.
  bool ConfirmerActionServices(bool (*AQualifie)(uint32_t), const TChaineRessource& AUn,
                               const TChaineRessource& APlusieurs, uint32_t AEtat,
                               std::vector<TypeInfosServiceNT>& AQualifies);
  const TypeReservationUrl* ReservationALaLigne(int32_t ARow) const;
  const TypeLiaisonCertificat* LiaisonALaLigne(int32_t ARow) const;
  void ReserverUrlAReserver();

  TypeParamConfigAdminWindows FParam;
  TRef<IConfigClientsHttp> FConfig;
  IAttente* FAttente = nullptr;  // the caller's
  bool FAdministrateur = false;
  std::unique_ptr<TAdminConfigHttp> FAdminConfigHttp;
  std::vector<TypeReservationUrl> FReservations;
  std::vector<String> FDroitsEnClair;
  std::vector<TypeLiaisonCertificat> FLiaisons;
  std::vector<TypeInfosServiceNT> FServices;
  String FMessageDiffere;
  uint8_t FGenreMessageDiffere = 0;
  bool FMessageEnAttente = false;

  TQLPageControl* FOnglets = nullptr;
  TTabSheet* FOngletReservations = nullptr;
  TTabSheet* FOngletLiaisons = nullptr;
  TTabSheet* FOngletServices = nullptr;
  TQLLabel* FLabelExplicationReservations = nullptr;
  TQLLabel* FLabelExplicationLiaisons = nullptr;
  TQLSkinListe* FListeReservations = nullptr;
  TQLSkinListe* FListeLiaisons = nullptr;
  TQLSkinListe* FListeServices = nullptr;
  TQLEdit* FEdPortTcp = nullptr;
  TQLEdit* FEdHote = nullptr;
  TQLCheckBox* FCbHote = nullptr;
  TQLCheckBox* FCbDefautIpV4 = nullptr;
  TQLCheckBox* FCbDefautIpV6 = nullptr;
  TQLButton* FBtnCreerLiaisons = nullptr;
  TQLButton* FBtnAssistantImportCertificats = nullptr;
  TQLGroupBox* FGroupBoxImport = nullptr;
  TQLButton* FBtnRefresh = nullptr;
  TQLGroupBox* FGroupBoxInfoService = nullptr;
  TQLEdit* FEditExecutable = nullptr;
  TQLLabel* FLabelContenuDescription = nullptr;
  TQLLabel* FLabelTitreListeServices = nullptr;
  TQLButton* FBtnFermer = nullptr;
  TActionList* FActionListServices = nullptr;
  TAction* FActionLancerService = nullptr;
  TAction* FActionArreterService = nullptr;
  TAction* FActionSupprimerService = nullptr;
  TPopupMenu* FMenuServices = nullptr;
};

// The window of the console (skinned) that hosts the frame.
class TFicheConfigAdminWindowsSkinnee : public TQLSkinForm {
  QL_CLASSE(TFicheConfigAdminWindowsSkinnee, TQLSkinForm)
public:
  explicit TFicheConfigAdminWindowsSkinnee(TComponent* AOwner);
  bool Initialiser(const TypeParamConfigAdminWindows& AParam, IConfigClientsHttp* AConfig, IAttente* AAttente);
  TFrameConfigAdminWindows* Frame() const { return FFrame; }

private:
  TFrameConfigAdminWindows* FFrame = nullptr;
};

// Shows the host configuration: through the elevated helper when the
// console lacks the rights (the console waits for its end and uses nothing
// it returns), else, or when the elevation was refused, in a window of the
// console's own process.  AOwner and AConfig may be nil.
void AfficherConfigAdminWindows(TControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                                IConfigClientsHttp* AConfig);
// The elevated relaunch, replaceable by a test; true when the helper ran and
// ended.  The default runs pkexec with the console's executable.
using TypeRelanceConfigAdminWindows = std::function<bool(const TypeParamConfigAdminWindows& AParam, IAttente*)>;
void DefinirRelanceConfigAdminWindows(TypeRelanceConfigAdminWindows ARelance);

// The window of the elevated mode, shown modally until its user or the end
// of the session closes it; then, as when there was nothing to show, false:
// the mode ends.
bool OuvrirFenetreConfigAdminWindows(const TypeParamConfigAdminWindows& AParam);

// The service actions of the product's installer, run elevated when needed.
void GererServiceWindows(TypeGenreActionServiceWindows AAction, IParametresServicesNT* AParametres,
                         const String& ANomApplication, bool ASilencieux, bool ASansMessageReussite);
void InstallerServiceWindows(IParametresServicesNT* AParametres, const String& ANomApplication, bool ASilencieux,
                             bool ASansMessageReussite, bool ADemarrer);
void DesinstallerServiceWindows(const String& AIdent, bool ASilencieux, bool ASansMessageReussite);
void DemarrerServiceWindows(const String& AIdent, bool ASilencieux, bool ASansMessageReussite);
void ArreterServiceWindows(const String& AIdent, bool ASilencieux, bool ASansMessageReussite);

} // namespace Quorlin
