// The update settings: the state of the link with the update service, how
// updates apply (automatically, at a fixed hour, at each start), the search
// for a newer version and the service's journal; and the menu action that
// shows them in a dialog box.  Each change is sent at once.
#pragma once

#include "operations/update/ClientSvcMaj.h"
#include "platform/ihm/Actions.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"

#include <functional>

namespace Quorlin {

class TQLBoiteDeDialogueGenerale;
class TQLButton;
class TQLCheckBox;
class TQLCheckBoxGroupBox;
class TQLLabel;
class TQLPanelEdit;
class TQLRadioButton;
class TQLSkinPanel;

QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_gbMajAutomatique, u"Activer la mise à jour automatique")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_rbMajHeureFixe, u"Mettre à jour silencieusement à heure fixe")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_rbMajDesQuePossible, u"Mettre à jour silencieusement dès que possible")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_btnRechercherMaj, u"Rechercher les mises à jour maintenant")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_btnJournal, u"Voir le journal du service de mise à jour")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_cbMajDemarragePrincipal_S, u"Mettre à jour à chaque démarrage de %s")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_cbMajDemarrageSecondaire, u"Mettre à jour à chaque connexion")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_MajDisponible_S,
             u"Il existe une mise à jour plus récente : %s, nous vous recommandons de l'installer.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_Connecte_S, u"%s est connecté au service de mise à jour.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_TelechargementInaccessible_S,
             u"%s est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_NonConnecte_S, u"%s ne parvient pas à accéder au service de mise à jour.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_ServiceMajNonInstalle,
             u"Aucun service de mise à jour n'est installé sur ce poste, et aucun n'est livré avec la console : "
             u"il n'y a donc rien à rechercher ici. La console est mise à jour par la personne qui l'a installée, "
             u"comme l'explique le fichier README.md du dossier d'où elle a été installée.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_ServiceMajMuet,
             u"Le service «\u00A0MajQuorlinService\u00A0» est démarré mais ne répond pas : redémarrez-le "
             u"(systemctl restart MajQuorlinService), puis revenez sur cette page.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_ServiceMajEnTransition,
             u"Le service «\u00A0MajQuorlinService\u00A0» est en train de démarrer ou de s'arrêter : "
             u"revenez sur cette page dans un instant.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_ServiceMajDuControleur,
             u"Aucun service de mise à jour n'est installé avec ce contrôleur : il n'y a donc rien à rechercher ici. "
             u"Le contrôleur est mis à jour par la personne qui l'a installé, comme l'explique le fichier README.md "
             u"du dossier d'où il a été installé.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_RechercheSansService_S,
             u"La recherche passe par le service de mise à jour, dont %s ne dispose pas : la raison est donnée sur la page.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_JournalSansService_S,
             u"Le journal est tenu par le service de mise à jour, dont %s ne dispose pas : la raison est donnée sur la page.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_ServiceMajArrete, u"Le service de mise à jour est arrêté.")
QL_RESSOURCE(FrameConfigMaj, FrameConfigMaj_RS_ServiceMajDemarrer, u"Démarrer le service de mise à jour")
QL_RESSOURCE(ActionMiseAJour, ActionMiseAJour_RS_TitreFicheConfigMaj, u"Mise à jour")
QL_RESSOURCE(ActionMiseAJour, ActionMiseAJour_RS_CmdMiseAJour, u"Mise à jour...")

// The update service's unit.
inline constexpr const char16_t* NomServiceMiseAJour = u"MajQuorlinService";
// The orange of a link without Internet access.
inline constexpr TColor CouleurTelechargementInaccessible = TColor(0x00A5FF);

class TFrameConfigMaj : public TQLSkinFrame {
  QL_CLASSE(TFrameConfigMaj, TQLSkinFrame)
public:
  // The full form when exactly Shift and Ctrl are held now.
  explicit TFrameConfigMaj(TComponent* AOwner);
  ~TFrameConfigMaj() override;

  // Bound to the client and filled; again to refresh.
  void Initialiser(IClientSvcMaj* AClient);
  void AfficherParametres(const TypeParamClientSvcMaj& AParam);
  void ActualiserEtatControles();
  // What the controls show.
  TypeParamClientSvcMaj LireParametres();
  void AfficherMeilleureVersion();

  // The handlers.
  void SurModifMajAutomatique();
  void edHeureMajClick();
  void btnRechercherMajClick();
  void btnJournalClick();
  void hlActionClick();

  bool FormeComplete() const { return FFormeComplete; }
  int32_t HeureMaj() const { return FHeureMaj; }
  IClientSvcMaj* Client() const { return FClient.Get(); }

  TQLLabel* LabelConnecte = nullptr;
  // Under the red message, in the text's colour: why the service cannot
  // be reached and what the administrator can do about it.
  TQLLabel* LabelCause = nullptr;
  TQLLabel* LabelMeilleureVersion = nullptr;
  TQLLabel* hlAction = nullptr;
  TQLCheckBoxGroupBox* gbMajAutomatique = nullptr;
  TQLRadioButton* rbMajHeureFixe = nullptr;
  TQLRadioButton* rbMajDesQuePossible = nullptr;
  TQLCheckBox* cbMajDemarrage = nullptr;
  TQLSkinPanel* PanelMajHeureFixe = nullptr;
  TQLCheckBox* cbMajHeureFixe = nullptr;
  TQLSkinPanel* PanelBoutons = nullptr;
  TQLButton* btnRechercherMaj = nullptr;
  TQLButton* btnJournal = nullptr;
  TQLCheckBox* cbMajDesQuePossible = nullptr;
  TQLPanelEdit* edHeureMaj = nullptr;

  // Exactly Shift and Ctrl held (the program's keyboard); none by default.
  static std::function<bool()> MajEtCtrlSeulesEnfoncees;
  // The update service's state (a KEtatService… value, unknown when it is
  // not installed); by default this machine's service manager's, not read
  // for a controller on another machine.
  static std::function<uint32_t()> EtatServiceMaj;
  // Starts the update service; by default through the host's service
  // actions.
  static std::function<void()> DemarrerServiceMaj;
  // The journal shown (source, categories, journal number); by default in
  // the console's journal window.
  static std::function<void(ISourceJournalEvenements*, const std::vector<String>&, int32_t)> AfficherJournal;

protected:
  // The messages take the frame's width, no less than a dialog's.
  void Resize() override;

  // The update service watched is this machine's (the console's own
  // updates); a controller's page is told by the controller whether its
  // own machine's service answers, and knows no more of it.
  bool FServiceDuPoste = true;
  // This machine's service manager knows the service watched: the
  // console's own, or that of a controller on this same machine.  For a
  // controller elsewhere, the page says only what the controller tells it.
  bool FServiceSurCePoste = true;

private:
  // The visible controls one under the other; the frame's height to the
  // last.
  void Placer();

  TRef<IClientSvcMaj> FClient;
  String FTitre;
  bool FHeureFixe = false;
  bool FDerniereVersion = false;
  int32_t FHeureMaj = 0;
  bool FFormeComplete = false;
  // The update service answers: its settings may be changed.
  bool FServiceJoignable = true;
};

// "Mise à jour ...": the settings in a dialog box over the console's own
// update client.
class TAction_MiseAJour : public TAction {
  QL_CLASSE(TAction_MiseAJour, TAction)
public:
  explicit TAction_MiseAJour(TComponent* AOwner);
  virtual void Executer();
  // The dialog box over AClient, filled and sized, not shown; AFrame its
  // content, freed by the caller after the box.
  static TQLBoiteDeDialogueGenerale* CreerBoite(IClientSvcMaj* AClient, TFrameConfigMaj*& AFrame);
};

} // namespace Quorlin
