// The dialog in which the administrator types how to reach a controller
// over TCP: host, port and description, or picks one the network search
// found (when a search is offered).
#pragma once

#include "console/core/ReponseRechercheUdp.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TQLButton;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_Explication,
             u"Saisissez les paramètres de connexion directe au serveur :")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_LabelNomDomaine,
             u"Adresse de la machine (Nom ou IP) :")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_LabelPort, u"Port TCP :")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_LabelDescription,
             u"Désignation du serveur :")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_LabelRecherche,
             u"Recherchez un serveur si vous êtes sur le réseau d'un établissement")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_TitreDialogueModification,
             u"Modifier le serveur")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_TitreDialogueCreation,
             u"Paramètres de connexion au serveur")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_CreerConnexion, u"Sélectionner")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_IndicationPortAdministration_D,
             u"Port TCP : le port d'administration à distance du contrôleur, %d par défaut (page « Administration "
             u"à distance » de sa console), que la recherche ne donne pas.")
QL_RESSOURCE(Fiche_SaisieConnexionClient, Fiche_SaisieConnexionClient_RS_IndicationPortAdministrationSansRecherche_D,
             u"Port TCP : le port d'administration à distance du contrôleur, %d par défaut (page « Administration "
             u"à distance » de sa console).")

// What the search is asked for, and the server chosen (True when one was).
struct TypeDemandeRechercheUdp {
  TypeParametresRechercheUDP* Parametres = nullptr;
  const TypeParametresRechercheUDP* ParametresParDefaut = nullptr;
  IInformationApplication* InformationApplication = nullptr;
  int32_t NombreNumeros = 0;
  TypeProduitsQuorlin ProduitsAcceptes;
  TypeGenresApplicationQuorlin ApplicationsAcceptees;
  String LibelleCreer;
  // A controller to administer from afar: the port its rows give to type
  // (0: the one each announces).
  uint16_t PortAdministration = 0;
};
using TypeRechercheServeurUdp = std::function<bool(const TypeDemandeRechercheUdp& ADemande,
                                                   TypeAffichageServeurUDP& AServeur)>;
// The search dialog, registered once it exists; nil: no search is offered.
void DefinirRechercheServeurUdp(TypeRechercheServeurUdp ARecherche);
bool EstDefiniRechercheServeurUdp();

// What the dialog edits, given and returned.
struct TypeConnexionClient {
  String Hote;
  uint16_t Port = 0;
  String Description;
  TypeProduitQuorlin GenreProduit = TypeProduitQuorlin::PQL_NONASSIGNE;
};

class TFicheSaisieConnexionClient : public TQLSkinForm {
  QL_CLASSE(TFicheSaisieConnexionClient, TQLSkinForm)
public:
  explicit TFicheSaisieConnexionClient(TComponent* AOwner);

  void Initialiser(IInformationApplication* AInformationApplication, const TypeParametresRechercheUDP& ADefaut,
                   const TypeParametresRechercheUDP& AParametres, bool AAvecRecherche, int32_t ANombreNumeros,
                   const TypeProduitsQuorlin& AProduitsAcceptes, const TypeGenresApplicationQuorlin& AApplicationsAcceptees,
                   std::vector<uint16_t> APortsRefuses, const TypeConnexionClient& AConnexion, bool ACreation,
                   uint16_t APortAdministration = 0);
  // The values once validated, after AInitiale given at opening.
  TypeConnexionClient Resultat(const TypeConnexionClient& AInitiale) const;
  const TypeParametresRechercheUDP& Parametres() const { return FParametres; }

  TQLEdit* EditNomDHote() const { return FEditNomDHote; }
  TQLEdit* EditPort() const { return FEditPort; }
  TQLEdit* EditDescription() const { return FEditDescription; }
  TQLButton* BtnValider() const { return FBtnValider; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }
  TQLSkinPanel* PanelRechercheUDP() const { return FPanelRechercheUDP; }
  TQLFlatBoutonImage* BtnRechercherServeurUDP() const { return FBtnRechercherServeurUDP; }
  TQLLabel* LabelIndicationPort() const { return FLabelIndicationPort; }
  void RechercherServeurUDP();
  void EditPortExit();
  void EditNomDHoteExit();

  // True when validated; the search settings are written back either way.
  static bool Executer(IInformationApplication* AInformationApplication, const TypeParametresRechercheUDP& ADefaut,
                       TypeParametresRechercheUDP& AParametres, bool AAvecRecherche, int32_t ANombreNumeros,
                       const TypeProduitsQuorlin& AProduitsAcceptes,
                       const TypeGenresApplicationQuorlin& AApplicationsAcceptees, std::vector<uint16_t> APortsRefuses,
                       TypeConnexionClient& AConnexion, bool ACreation = false, uint16_t APortAdministration = 0);

protected:
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

private:
  bool VerifierPort(bool AAvecMessage);
  void Empiler();
  // A length laid out at 96 dpi, at the dialog's dpi.
  int32_t Dpi(int32_t APixels) const;
  void ActualiserBoutonValider();

  TQLSkinPanel* FPanelSaisieManuelle = nullptr;
  TQLSkinPanel* FPanelRechercheUDP = nullptr;
  TQLSkinPanel* FPanelBoutons = nullptr;
  TQLLabel* FLabelExplications = nullptr;
  TQLLabel* FLabelNomDomaine = nullptr;
  TQLLabel* FLabelPort = nullptr;
  TQLLabel* FLabelDescription = nullptr;
  TQLEdit* FEditNomDHote = nullptr;
  TQLEdit* FEditPort = nullptr;
  TQLEdit* FEditDescription = nullptr;
  TQLLabel* FLabelRechercherServeurUDP = nullptr;
  TQLFlatBoutonImage* FBtnRechercherServeurUDP = nullptr;
  TQLLabel* FLabelIndicationPort = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
  TQLButton* FBtnValider = nullptr;

  TRef<IInformationApplication> FInformationApplication;
  TypeParametresRechercheUDP FParametresParDefaut;
  TypeParametresRechercheUDP FParametres;
  int32_t FNombreNumeros = 0;
  TypeProduitsQuorlin FProduitsAcceptes;
  TypeGenresApplicationQuorlin FApplicationsAcceptees;
  std::vector<uint16_t> FPortsRefuses;
  // A remote controller's administration port, proposed and explained (0:
  // the port the search finds is the one to use).
  uint16_t FPortAdministration = 0;
  TypeAffichageServeurUDP FServeurChoisi;
  bool FChoisiParRecherche = false;
};

} // namespace Quorlin
