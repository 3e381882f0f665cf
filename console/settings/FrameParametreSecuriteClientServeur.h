// The controller's page "PARAMETRESSECURITE": the connection security of its
// client/server links.  Its first tab edits the level applied to addresses
// that are not privileged, the default mode, the privileged and the
// controlled or forbidden addresses and the filtering of applications; each
// change is sent at once, written over what the controller holds so that
// what the page does not show comes back unchanged.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "console/core/MoteurAffichageAS.h"
#include "console/settings/EditionBlocsIp.h"
#include "console/settings/SourceJournalEvenementsAS.h"
#include "platform/rtl/ChaineRessource.h"
#include "sessions/blacklistage/ParametresSecuriteClientServeur.h"
#include "ui/base/CrochetsObjets.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"

#include <array>
#include <functional>

namespace Quorlin {

class TEntiteAdministrable;
class TFrameCP_PanneauControleSecuriteClientServeur;
class TFrameJournalDesEvenements;
class TGestionCacheParametresSecurite;
class TPageControl;
class TQLCheckBox;
class TQLGroupBox;
class TQLLabel;
class TQLPanelTitre;
class TQLRadioButton;
class TTimer;
class TQLSkinListe;
class TQLSkinPanel;
class TQLTrackBar;
class TTabSheet;
struct IServiceSecuriteServeurTCP;

QL_RESSOURCE(FrameParametreSecurite, RS_TitreParametresSecurite, u"Paramètres de sécurité")
QL_RESSOURCE(FrameParametreSecurite, RS_OngletGestionAdresses, u"Gestion des adresses")
QL_RESSOURCE(FrameParametreSecurite, RS_OngletVoirConnexions, u"Voir les connexions")
QL_RESSOURCE(FrameParametreSecurite, RS_OngletJournalSecurite, u"Journal des évènements de sécurité")
QL_RESSOURCE(FrameParametreSecurite, RS_NiveauControleAdresses, u"Niveau de contrôle des adresses IP non privilégiées")
QL_RESSOURCE(FrameParametreSecurite, RS_EchelleDesactive, u"Désactivé")
QL_RESSOURCE(FrameParametreSecurite, RS_EchelleFaible, u"Faible")
QL_RESSOURCE(FrameParametreSecurite, RS_EchelleMoyen, u"Moyen")
QL_RESSOURCE(FrameParametreSecurite, RS_EchelleEleve, u"Élevé")
QL_RESSOURCE(FrameParametreSecurite, RS_NiveauFaible, u"Niveau faible")
QL_RESSOURCE(FrameParametreSecurite, RS_NiveauMoyen, u"Niveau moyen")
QL_RESSOURCE(FrameParametreSecurite, RS_NiveauEleve, u"Niveau élevé")
QL_RESSOURCE(FrameParametreSecurite, RS_AucuneProtectionIdentifiants,
             u"Aucun blocage des adresses IP qui échouent à s'identifier")
QL_RESSOURCE(FrameParametreSecurite, RS_AucuneJournalisation, u"Aucune journalisation de la saturation UDP du serveur")
QL_RESSOURCE(FrameParametreSecurite, RS_AucuneLimitation,
             u"Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)")
QL_RESSOURCE(FrameParametreSecurite, RS_Journalisation30Minutes,
             u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les "
             u"30 minutes")
QL_RESSOURCE(FrameParametreSecurite, RS_Journalisation10Minutes,
             u"Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les "
             u"10 minutes")
QL_RESSOURCE(FrameParametreSecurite, RS_LimitationTentatives,
             u"Limitation du nombre de tentatives de connexion UDP par seconde")
QL_RESSOURCE(FrameParametreSecurite, RS_ParametresIncoherents,
             u"Attention ! Aucun client ne pourra se connecter avec ces paramètres.")
QL_RESSOURCE(FrameParametreSecurite, RS_AdressesPrivilegiees, u"Adresses privilégiées")
QL_RESSOURCE(FrameParametreSecurite, RS_InfoPrivilegiees, u"Elles ne sont soumises à aucun contrôle")
QL_RESSOURCE(FrameParametreSecurite, RS_InterdireToutes, u"Interdire toutes les adresses")
QL_RESSOURCE(FrameParametreSecurite, RS_ControlerToutes, u"Contrôler toutes les adresses")
QL_RESSOURCE(FrameParametreSecurite, RS_FiltrageApplications, u"Filtrage des applications")
QL_RESSOURCE(FrameParametreSecurite, RS_ModeInterdire,
             u"Toutes les adresses sont interdites sauf les adresses suivantes qui sont privilégiées ou contrôlées "
             u"par le niveau défini :")
QL_RESSOURCE(FrameParametreSecurite, RS_ModeControler,
             u"Toutes les adresses sont soumises au niveau de sécurité défini sauf les adresses suivantes qui sont "
             u"privilégiées ou interdites :")
QL_RESSOURCE(FrameParametreSecurite, RS_AdressesControlees, u"Adresses contrôlées")
QL_RESSOURCE(FrameParametreSecurite, RS_InfoControlees, u"Elles sont contrôlées par le niveau défini")
QL_RESSOURCE(FrameParametreSecurite, RS_AdressesInterdites, u"Adresses interdites")
QL_RESSOURCE(FrameParametreSecurite, RS_InfoInterdites, u"Elles ne peuvent jamais se connecter")
QL_RESSOURCE(FrameParametreSecurite, RS_AutoriserServeur, u"Connecter le serveur Varnelle uniquement depuis :")
QL_RESSOURCE(FrameParametreSecurite, RS_AutoriserPointNetVN, u"Connecter Varnelle.net uniquement depuis :")
QL_RESSOURCE(FrameParametreSecurite, RS_AutoriserPointNetAutre, u"Connecter BELVANE.net uniquement depuis :")
QL_RESSOURCE(FrameParametreSecurite, RS_AutoriserRelais_S, u"Connecter le relais %s uniquement :")
QL_RESSOURCE(FrameParametreSecurite, RS_AutoriserServiceWeb, u"Connecter le service web Varnelle uniquement depuis :")
QL_RESSOURCE(FrameParametreSecurite, RS_AutoriserEchangeData, u"Connecter Varnelle.data uniquement depuis :")
QL_RESSOURCE(FrameParametreSecurite, RS_InterdireCesAdressesPour, u"Interdire ces adresses pour")
QL_RESSOURCE(FrameParametreSecurite, RS_CaseVarnelleNet, u"Varnelle.net")
QL_RESSOURCE(FrameParametreSecurite, RS_CaseClientVarnelle, u"Client Varnelle")
QL_RESSOURCE(FrameParametreSecurite, RS_CaseServiceWeb, u"Service web Varnelle")
QL_RESSOURCE(FrameParametreSecurite, RS_CaseEchangeData, u"Varnelle.data")
QL_RESSOURCE(FrameParametreSecurite, RS_InterdirePourClient, u"Interdire ces adresses pour le client")

class TFicheParametreSecuriteClientServeur : public TImplemente<TQLSkinFrame, IActualisable> {
  using THerite = TImplemente<TQLSkinFrame, IActualisable>;
  QL_CLASSE(TFicheParametreSecuriteClientServeur, TQLSkinFrame)
public:
  // The eight boxes of the filtering, each with its bit of the interdiction
  // set; the set's other bits are the controller's and are never changed
  // here.
  static constexpr size_t NombreCases = 8;
  static constexpr std::array<uint32_t, NombreCases> BitsCases = {1, 8, 4, 128, 16, 32, 64, 256};
  // The lists shown, by ordinal of their addresses (7, the client's, has no
  // list: it is written back as the controller holds it).
  static constexpr size_t NombreListes = 7;

  explicit TFicheParametreSecuriteClientServeur(TComponent* AOwner);
  ~TFicheParametreSecuriteClientServeur() override;

  // ACache may be nil (then only ObtenirService gives the controller).
  void Initialiser(TGestionCacheParametresSecurite* ACache, IInformationApplication* AInformationApplication,
                   TypeGenresApplicationsQuorlin AGenres, const String& AIdentifiantAide);

  // Loads and redisplays, unless an in-place input is open.
  void Actualiser() override;
  void ChargerParametres();
  void MettreAJourAffichage();
  // The mode's explanation as high as its lines at its group's width.
  void AjusterInfoMode();
  // Fired after every change the administrator makes.
  std::function<void(TFicheParametreSecuriteClientServeur*)> OnModification;
  // Sends the page's values over the controller's; a failure is shown and
  // the page reads the controller again.
  void SurModificationDonnees();

  // The level's texts at a slider position (1..4): title, then four lines.
  static std::array<String, 5> TextesNiveau(int32_t APosition);
  // The list's record, by ordinal; the controlled/forbidden list's follows
  // the default mode.
  TypeEditionBlocsIp& Edition(size_t AOrdinal) { return FEditions.at(AOrdinal); }
  size_t OrdinalDeListe(const TQLSkinListe* AListe) const;
  bool Consistant() const { return FConsistant; }

  // Editing a row of a list (the creation row adds), deleting its selected
  // block: the change is sent.
  void EditerCelluleListe(TQLSkinListe* AListe, int32_t ARow);
  void SupprimerSelectionListe(TQLSkinListe* AListe);
  void DessinerCelluleListe(TQLSkinListe* AListe, int32_t ARow, const TRect& ARect);

  TQLPanelTitre* PanelTitre() const { return FPanelTitre; }
  TPageControl* PageControlSecurite() const { return FPageControl; }
  TQLTrackBar* TrackBarNiveauSecurite() const { return FTrackBar; }
  TQLLabel* LabelTitreTexteNiveauSecurite() const { return FLabelTitreNiveau; }
  TQLLabel* LabelProtectionDesIdentifiants() const { return FLabelsNiveau[0]; }
  TQLLabel* LabeljournalisationSaturation() const { return FLabelsNiveau[1]; }
  TQLLabel* LabelLimitationDuNombreDeTentative() const { return FLabelsNiveau[2]; }
  TQLLabel* LabelSuspensionIdentifiants() const { return FLabelsNiveau[3]; }
  TQLLabel* LabelEchelle(int32_t APosition) const { return FLabelsEchelle.at(size_t(APosition - 1)); }
  TQLLabel* LabelAvertissementParametresIncoherents() const { return FLabelAvertissement; }
  TQLLabel* LabelInfoFonctionnementMode() const { return FLabelInfoMode; }
  TQLLabel* LabelAdressesControlees() const { return FLabelAdressesControlees; }
  TQLLabel* LabelInfoControlees() const { return FLabelInfoControlees; }
  TQLRadioButton* RadioButtonInterdireParDefaut() const { return FRadioInterdire; }
  TQLRadioButton* RadioButtonControlerParDefaut() const { return FRadioControler; }
  TQLCheckBox* CheckBoxAdresseApplication() const { return FCaseFiltrage; }
  // In the order of BitsCases.
  TQLCheckBox* CaseInterdiction(size_t AIndice) const { return FCases.at(AIndice); }
  TQLSkinListe* ListeAdressesPrivilegieesClient() const { return FListePrivilegiees; }
  TQLSkinListe* ListeAdressesControleesOuInterditesClient() const { return FListeControlees; }
  TQLSkinListe* ListeIPServeurAutorisees() const { return FListeServeur; }
  TQLSkinPanel* PanelServeur() const { return FPanelServeur; }
  TQLSkinPanel* PanelVoirLesConnexions() const { return FPanelVoirConnexions; }
  TQLSkinPanel* PanelJournalEvenements() const { return FPanelJournal; }
  // The "SECURITE" journal of the controller in that tab, read through the
  // journal service on the cache's link, with the day's security journal
  // file of the controller (LireJournalSecurite) among its events; made by
  // the first Initialiser.
  TFrameJournalDesEvenements* FrameJournal() const { return FFrameJournal; }
  // The day's security journal of the page's controller, read on its
  // machine; set before Initialiser (nil: the events alone).
  std::function<TypeJournalSecuriteDuJour()> LireJournalSecurite;
  TCrochetsObjet FCrochetsObjet{"TFicheParametreSecuriteClientServeur", {QL_CROCHET_OBJET(LireJournalSecurite)}};
  // How the controller pages read it, given by the program (nil: they do
  // not).
  static std::function<TypeJournalSecuriteDuJour(TEntiteAdministrable* AEntite)> LireJournalSecuriteControleur;
  TFrameCP_PanneauControleSecuriteClientServeur* PanneauControle() const { return FPanneauControle; }
  // Why the settings are shown without being offered (hidden when they
  // are).
  TQLLabel* LabelRefusReglages() const { return FLabelRefus; }
  // The connections tab: the level of the slider, the cache's stations.
  void AfficherConnexions();

protected:
  // The controller's security service, through the cache's link.
  virtual bool ObtenirService(TRef<IServiceSecuriteServeurTCP>& AService);
  // Why the account logged in may not change them; empty: he may.
  virtual String RefusReglages() { return String(); }

private:
  void CreerComposants();
  TQLSkinListe* CreerListe(TWinControl* AParent, const char16_t* ANom, int32_t ATag);
  TQLSkinPanel* CreerPanelApplication(const char16_t* ANom, const String& ALibelle, TQLSkinListe*& AListe,
                                      int32_t ATag, TQLLabel*& ALabel);
  void ChangerLeNiveauDeSecurite();
  void Signaler();
  void AjusterNombresLignes();
  void PageControlSecuriteChange();
  TQLSkinListe* ListeDeOrdinal(size_t AOrdinal) const;
  std::vector<TQLSkinListe*> Listes() const;

  TGestionCacheParametresSecurite* FCache = nullptr;  // the entity's
  TRef<IInformationApplication> FInformationApplication;
  TypeGenresApplicationsQuorlin FGenres;
  bool FConsistant = true;
  std::array<TypeEditionBlocsIp, NombreParametresSecuriteClientServeur> FEditions;

  TQLPanelTitre* FPanelTitre = nullptr;
  TQLLabel* FLabelRefus = nullptr;
  TPageControl* FPageControl = nullptr;
  TTabSheet* FOngletAdresses = nullptr;
  TTabSheet* FOngletConnexions = nullptr;
  TTabSheet* FOngletJournal = nullptr;
  TQLSkinPanel* FPanelVoirConnexions = nullptr;
  TQLSkinPanel* FPanelJournal = nullptr;
  TFrameJournalDesEvenements* FFrameJournal = nullptr;
  TRef<IInterface> FSourceJournal;  // the frame's source
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneauControle = nullptr;
  TQLGroupBox* FGroupeNiveau = nullptr;
  TQLTrackBar* FTrackBar = nullptr;
  std::array<TQLLabel*, 4> FLabelsEchelle{};
  TQLLabel* FLabelTitreNiveau = nullptr;
  std::array<TQLLabel*, 4> FLabelsNiveau{};
  TQLSkinPanel* FPanelTextesNiveau = nullptr;
  // The level's texts measured again at their width once the layout has
  // settled, and their box made as tall as they are.
  TTimer* FAjustementNiveau = nullptr;
  void AjusterHauteurNiveau();
  TQLLabel* FLabelAvertissement = nullptr;
  TQLLabel* FLabelInfoMode = nullptr;
  TQLLabel* FLabelAdressesControlees = nullptr;
  TQLLabel* FLabelInfoControlees = nullptr;
  TQLRadioButton* FRadioInterdire = nullptr;
  TQLRadioButton* FRadioControler = nullptr;
  TQLCheckBox* FCaseFiltrage = nullptr;
  TQLGroupBox* FGroupeApplications = nullptr;
  std::array<TQLCheckBox*, NombreCases> FCases{};
  TQLSkinListe* FListePrivilegiees = nullptr;
  TQLSkinListe* FListeControlees = nullptr;
  TQLSkinListe* FListeServeur = nullptr;
  TQLSkinListe* FListePointNet = nullptr;
  TQLSkinListe* FListeRelais = nullptr;
  TQLSkinListe* FListeServiceWeb = nullptr;
  TQLSkinListe* FListeEchangeData = nullptr;
  TQLSkinPanel* FPanelServeur = nullptr;
  TQLSkinPanel* FPanelServeurHttp = nullptr;
  TQLSkinPanel* FPanelRelais = nullptr;
  TQLSkinPanel* FPanelServiceWeb = nullptr;
  TQLSkinPanel* FPanelEchangeData = nullptr;
  std::vector<TQLLabel*> FLabelsApplications;
};

// The page of a controller's entity: its cache, in the entity's refresh.
class TFicheParametreSecuriteClientServeurAS : public TFicheParametreSecuriteClientServeur {
  QL_CLASSE(TFicheParametreSecuriteClientServeurAS, TFicheParametreSecuriteClientServeur)
public:
  TFicheParametreSecuriteClientServeurAS(TComponent* AOwner, TEntiteAdministrable* AEntite,
                                         TypeGenresApplicationsQuorlin AGenres, const String& AIdentifiantAide);
  ~TFicheParametreSecuriteClientServeurAS() override;

protected:
  String RefusReglages() override;

private:
  TEntiteAdministrable* FEntite;  // not owned
};

class TInstanciateurFrameParametreSecuriteClientServeurAS : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameParametreSecuriteClientServeurAS, TInstanciateurFrameAS)
public:
  TInstanciateurFrameParametreSecuriteClientServeurAS(TEntiteAdministrable* AEntite,
                                                      TypeGenresApplicationsQuorlin AGenres,
                                                      const String& AIdentifiantAide);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TypeGenresApplicationsQuorlin FGenres;
  String FIdentifiantAide;
};

} // namespace Quorlin
