// The publication page of a server that announces itself by UDP: the TCP
// port of direct connections with the server's listening addresses, and
// the announcement (on or off, its UDP port and IPv4 multicast group).
// Every change goes to the server at once through its publication service,
// then the mirror is read back and shown; displaying never writes.  The
// kind of server gives the groups' titles and comments and who may edit.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"

namespace Quorlin {

class TEntiteAdministrable;
class TGestionASPublicationServeur;
class TGestionServeurAdministre;
class TQLCheckBoxGroupBox;
class TQLGroupBox;
class TQLLabel;
class TQLListBox;
class TQLPanelEdit;
class TQLPanelTitre;
class TQLSkinPanel;

QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_TitreParametresPublication, u"Paramètres de publication")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_PortTCP, u"Port TCP :")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_PortUDP, u"Port UDP :")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_AdresseIP, u"Adresse IP :")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_AdressesIP, u"Adresses IP :")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_AucuneAdresseReseau, u"Aucune adresse réseau")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_HintAucuneAdresseReseau,
             u"La machine du contrôleur n'a pas d'adresse réseau hors de la boucle locale (127.0.0.1) : seuls les "
             u"programmes de la même machine peuvent le joindre.")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_AdressesNonLues, u"Non lues")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_HintAdressesNonLues,
             u"Les adresses du contrôleur se lisent une fois la console connectée à lui.")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_AdresseGroupeMulticast, u"Adresse groupe multicast :")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_CocherPourModifier_S,
             u"Pour modifier la valeur, veuillez cocher \"%s\"")
QL_RESSOURCE(FrameParametresPublicationServeurAvecUDP, RS_AdresseIPV4Invalide_S, u"Adresse de type IPV4 invalide : %s")

class TFrameParametresPublicationServeurAvecUDP : public TImplemente<TQLSkinFrame, IActualisable> {
  QL_CLASSE(TFrameParametresPublicationServeurAvecUDP, TQLSkinFrame)
public:
  // In the entity's refresh service (normal list) while it lives.
  TFrameParametresPublicationServeurAvecUDP(TComponent* AOwner, TGestionServeurAdministre* AEntite,
                                            const String& ATitreUDP, const String& ACommentaireUDP,
                                            const String& ATitreTCP, const String& ACommentaireTCP);
  ~TFrameParametresPublicationServeurAvecUDP() override;
  void AfterConstruction() override;
  void SetParent(TWinControl* AParent) override;

  // Shown again from the mirror's last values, change events held.
  void Actualiser() override;

  // The handlers (the port panels' tag: 0 UDP, 1 TCP).
  void PanelSaisiePortClick(TObjet* ASender);
  void SortieSiEnSaisie();
  void EditAdresseMulticastIPV4Click();
  void GBConfigurationUDPCBClick();

  TQLPanelTitre* PanelTitreConnexions = nullptr;
  TQLSkinPanel* PanelPrincipal = nullptr;
  TQLSkinPanel* PanelInformations = nullptr;
  TQLLabel* LabelMessage = nullptr;
  TQLGroupBox* GBConfigurationTCP = nullptr;
  TQLSkinPanel* PanelConfigurationTCPHautGauche = nullptr;
  TQLSkinPanel* PanelConfigurationTCPHautDroite = nullptr;
  TQLLabel* LabelPortDEcouteTCP = nullptr;
  TQLPanelEdit* PanelSaisiePortDEcouteTCP = nullptr;
  TQLLabel* LabelPourInformations = nullptr;
  TQLListBox* ListAdressesIp = nullptr;
  TQLLabel* LabelCommentaireTCP = nullptr;
  TQLCheckBoxGroupBox* GBConfigurationUDP = nullptr;
  TQLLabel* LabelCommentaireUDP = nullptr;
  TQLLabel* LabelPortDEcouteUDP = nullptr;
  TQLPanelEdit* PanelSaisiePortDEcouteUDP = nullptr;
  TQLLabel* LabelGroupeMulticastIPV4 = nullptr;
  TQLPanelEdit* EditAdresseMulticastIPV4 = nullptr;

protected:
  // Given whether the server is in service: the message above the groups,
  // whether it shows, and whether the settings may be changed.
  virtual void GetEtatEdition(bool AActif, String& AMessage, bool& AMessageVisible, bool& AModifiable) = 0;
  TGestionServeurAdministre* Entite() const { return FEntite; }

private:
  void CreerControles();
  void Disposer();
  // A change sent through the service, the mirror read back; a refusal
  // shown in an error box.  False when the call or the reading failed.
  template <class F> bool Envoyer(F AAppel);

  TGestionServeurAdministre* FEntite;          // not owned
  TGestionASPublicationServeur* FPublication;  // the entity's
  String FTitreUDP, FCommentaireUDP, FTitreTCP, FCommentaireTCP;
};

} // namespace Quorlin
