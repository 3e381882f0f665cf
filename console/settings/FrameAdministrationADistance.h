// The page "Administration à distance" of the machine's own controller:
// whether other machines may administer it, the TCP port it listens on for
// them and the blocks of addresses allowed to connect.  Each change is sent
// at once and the page shows what the controller kept, read again into the
// entity's copy.
#pragma once

#include "console/core/MoteurAffichageAS.h"
#include "console/settings/EditionBlocsIp.h"
#include "foundation/ObjetInterfacable.h"
#include "http/handlers/I_GestionAdministrationADistance.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"

#include <utility>
#include <vector>

namespace Quorlin {

class TEntiteAdministrable;
class TGestionServeurAdministre;
class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLLabel;
class TQLPanelEdit;
class TQLPanelTitre;
class TQLSkinListe;
struct IServiceASAdministrationDistance;

QL_RESSOURCE(FrameAdministrationADistance, RS_AutoriserAdministrationDistance, u"Autoriser l'administration à distance")
QL_RESSOURCE(FrameAdministrationADistance, RS_PortAdministrationTCP, u"Port d'administration TCP")
QL_RESSOURCE(FrameAdministrationADistance, RS_AdresseEcoute, u"Adresse d'écoute")
QL_RESSOURCE(FrameAdministrationADistance, RS_ToutesAdressesIPv4, u"Toutes les adresses IPv4")
QL_RESSOURCE(FrameAdministrationADistance, RS_ToutesAdressesIPv6, u"Toutes les adresses IPv6")
QL_RESSOURCE(FrameAdministrationADistance, RS_HintConfigurerAdministration,
             u"Pour modifier cette valeur, veuillez cocher l'option « Autoriser l'administration à distance »")
QL_RESSOURCE(FrameAdministrationADistance, RS_ParametresSecuriteDistance, u"Paramètres de sécurité")
QL_RESSOURCE(FrameAdministrationADistance, RS_ValeursParDefaut, u"Valeurs par défaut")
QL_RESSOURCE(FrameAdministrationADistance, RS_HintValeursParDefaut,
             u"Désactive l'administration à distance et remet le port d'administration TCP à sa valeur par défaut (8295). L'adresse d'écoute et les blocs d'adresses autorisés sont conservés.")
QL_RESSOURCE(FrameAdministrationADistance, RS_ConfirmerValeursParDefaut,
             u"Les valeurs par défaut désactivent l'administration à distance et remettent son port à 8295 : les "
             u"consoles qui administrent ce contrôleur depuis d'autres postes perdront leur accès.\r\n\r\nVoulez-vous "
             u"continuer ?")
QL_RESSOURCE(FrameAdministrationADistance, RS_BlocRemplace_SS,
             u"Le bloc %s est compris dans %s : il est remplacé par celui-ci.")
QL_RESSOURCE(FrameAdministrationADistance, RS_BlocsRemplaces_SS,
             u"Les blocs %s sont compris dans %s : ils sont remplacés par celui-ci.")
QL_RESSOURCE(FrameAdministrationADistance, RS_InfoBlocsAutorises,
             u"Définissez les blocs d'adresses IP autorisés à se connecter au serveur à distance :")
QL_RESSOURCE(FrameAdministrationADistance, RS_AucuneAdresseDefinie,
             u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se connecter au serveur à "
             u"distance")
QL_RESSOURCE(FrameAdministrationADistance, RS_SupprimerBloc, u"Supprimer le bloc")
QL_RESSOURCE(FrameAdministrationADistance, RS_HintSupprimerBloc,
             u"Sélectionnez dans la liste le bloc d'adresses IP à supprimer.")
QL_RESSOURCE(FrameAdministrationADistance, RS_ConfirmerSuppressionBloc_S,
             u"Voulez-vous vraiment supprimer le bloc d'adresses IP %s ? Les postes de ce bloc ne pourront plus "
             u"administrer ce contrôleur à distance.")
QL_RESSOURCE(FrameAdministrationADistance, RS_ImpossibleActiver, u"Impossible d'activer l'administration à distance")
QL_RESSOURCE(FrameAdministrationADistance, RS_ImpossibleDesactiver,
             u"Impossible de désactiver l'administration à distance")
QL_RESSOURCE(FrameAdministrationADistance, RS_ChoisirAutreEcoute,
             u"Choisissez un autre port ou une autre adresse d'écoute ci-dessous, puis cochez de nouveau la case.")

// The entity's copy of the controller's remote administration settings,
// read before the pages.
class TGestionASAdministrationADistance : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TGestionASAdministrationADistance, TObjetInterfacable)
public:
  // Owned by AEntite (may be nil: then by its creator).
  explicit TGestionASAdministrationADistance(TGestionServeurAdministre* AEntite);

  // Without the service the values stay.
  void Actualiser() override;
  // The controller's service; raises when it does not offer it.
  virtual TRef<IServiceASAdministrationDistance> Service();

  TypeParametresAdministrationDistance Parametres;
  TypeBlocsIp BlocsIpAutorises;
  String Message;

protected:
  virtual bool TryService(TRef<IServiceASAdministrationDistance>& AService);

private:
  TGestionServeurAdministre* FEntite;  // the owner
};

class TFrameAdministrationADistance : public TImplemente<TQLSkinFrame, IActualisable> {
  using THerite = TImplemente<TQLSkinFrame, IActualisable>;
  QL_CLASSE(TFrameAdministrationADistance, TQLSkinFrame)
public:
  // AEntite may be nil (then the page is not refreshed by it).
  TFrameAdministrationADistance(TComponent* AOwner, TEntiteAdministrable* AEntite,
                                TGestionASAdministrationADistance* AGestion);
  ~TFrameAdministrationADistance() override;

  void Actualiser() override { Afficher(); }
  void Afficher();
  // A port accepted by the in-place entry is sent with the other settings.
  void PortSaisi(uint16_t APort);
  void EditerCellule(int32_t ARow);
  // The selected block removed, once its removal is confirmed ("Non" the
  // default answer): by "Supprimer le bloc" and by the Delete key.
  void SupprimerSelection();
  void DessinerCellule(int32_t ARow, const TRect& ARect);

  TypeEditionBlocsIp& Edition() { return FEdition; }
  TQLPanelTitre* PanelTitre() const { return FPanelTitre; }
  TQLCheckBox* ChkAutoriser() const { return FChkAutoriser; }
  TQLPanelEdit* PanelEditPort() const { return FPanelEditPort; }
  TQLComboBox* ComboAdresseEcoute() const { return FComboAdresse; }
  TQLButton* BtnDefaut() const { return FBtnDefaut; }
  TQLButton* BtnSupprimerBloc() const { return FBtnSupprimer; }
  TQLSkinListe* Liste() const { return FListe; }
  TQLLabel* LabelAucuneAdresseDefinie() const { return FLabelAucuneAdresse; }
  TQLLabel* LabelBlocsRemplaces() const { return FLabelBlocsRemplaces; }
  TQLLabel* LabelErreurActivation() const { return FLabelErreurActivation; }

  void chkActiverClick();
  void QLPanelEditPortClick();
  void cbAdresseEcouteSelect();
  void btnDefautClick();

private:
  void EnvoyerParametres(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP);
  void EnvoyerBlocs();
  void AjusterNombreLignes();
  // "Supprimer le bloc" enabled with a block selected, and why not.
  void ActualiserBoutonSupprimer();
  // The address the controller listens on: the one it keeps, all IPv4
  // addresses when it keeps none (it refuses an empty one).
  String AdresseEcoute() const;
  // The addresses the host offers, the kept one selected.
  void RemplirAdresses();

  TEntiteAdministrable* FEntite;  // not owned
  TGestionASAdministrationADistance* FGestion;  // the entity's
  TypeParametresAdministrationDistance FParametres;
  TypeEditionBlocsIp FEdition;
  // The last refusal to switch remote administration on, kept on the page
  // once its box is closed.
  String FRefusActivation;
  // The refusal was one to switch on: the port and the address stay open
  // for another choice, the box unticked.
  bool FEcouteARevoir = false;
  // The controls under the refusal's line and their tops without it.
  std::vector<std::pair<TControl*, int32_t>> FPlaces;

  TQLPanelTitre* FPanelTitre = nullptr;
  TQLCheckBox* FChkAutoriser = nullptr;
  TQLPanelEdit* FPanelEditPort = nullptr;
  TQLComboBox* FComboAdresse = nullptr;
  std::vector<String> FAdresses;  // the combo's items' addresses, in its order
  TQLButton* FBtnDefaut = nullptr;
  TQLButton* FBtnSupprimer = nullptr;
  TQLSkinListe* FListe = nullptr;
  TQLLabel* FLabelAucuneAdresse = nullptr;
  TQLLabel* FLabelErreurActivation = nullptr;
  TQLLabel* FLabelExplication = nullptr;
  // Why the account logged in may not change these settings (empty: he may).
  String FRefusReglages;
  // Which blocks a new one took the place of, under the list.
  TQLLabel* FLabelBlocsRemplaces = nullptr;
};

class TInstanciateurFrameAdministrationADistance : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameAdministrationADistance, TInstanciateurFrameAS)
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  TControl* CreerFrame(TComponent* AOwner) override;
};

} // namespace Quorlin
