// The publication settings of a data server, in the details of the
// ruvuvere-servers page: how it is reached from the internal network (one
// network card with its address, or several with the address list and the
// listening address), from outside (public address and port), and the
// name its base is published under.  Read from the console's copy of the
// user base; every change sent at once to the controller's data-server
// service and read back.  Showing a server never writes.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "console/settings/FramePublicationServeurUTI.h"
#include "ui/base/I_Actualisable.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

struct IAccesseurBaseUTI;
class TBaseXiUTI;
struct IServiceServeurDonnees;
struct TypeServeurDonnees;
class TContenuAffAdresseIP;
class TListeSelec;
class TQLComboBox;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLPanelEdit;
class TQLRadioButton;
class TQLSkinPanel;

QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_ReseauInterne,
             u"Pour une connexion directe à ce serveur de ruvuvere depuis le réseau interne")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_PlusieursCartes_S,
             u"Plusieurs cartes réseau sur le poste abritant «\u00A0%s\u00A0»")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_UneCarte_S,
             u"Une seule carte réseau sur le poste abritant «\u00A0%s\u00A0»")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_NomDeuxPoints, u"Nom : ")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, FrameParametresPublicationServeurDonnees_RS_Nom, u"Nom")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_PortEcoute, u"Port d'écoute :")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_HintPortEcoute_S,
             u"Port TCP sur lequel «\u00A0%s\u00A0» attend les connexions directes des postes du réseau interne")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_HintPortPublic_S,
             u"Port TCP que les postes de l'extérieur joignent, avec l'adresse publique, pour se connecter "
             u"à «\u00A0%s\u00A0»")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_EcouterSur, u"Écouter sur :")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_ToutesLesAdresses, u"Toutes les adresses")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_UniquementAdresse, u"Uniquement l'adresse :")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_AdresseIPUneCarte, u"Adresse IP :")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_AccesExterieur,
             u"Pour une connexion directe à ce serveur de ruvuvere depuis l'extérieur")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_AdressePublique_S,
             u"Adresse publique (IP ou nom) du poste abritant «\u00A0%s\u00A0»")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_NomPublication, u"Nom de publication du ruvuvere :")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_DoitEtreConnecte,
             u"Vous devez être connecté au contrôleur pour accéder à ces informations.")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_ServeurUtilise,
             u"Ce serveur est utilisé, l'adresse IP et le nom ne sont plus modifiables.")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_ServeurEnService,
             u"Ce serveur est en service, il n'est plus modifiable.")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_NomPublicationVide,
             u"Le nom de publication doit être renseigné")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_EchecNomPublication,
             u"Le nom de publication n'a pas pu être modifié")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_EchecPort,
             u"Impossible de modifier le port d'écoute TCP du serveur.")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_EchecNomPoste, u"Impossible de modifier le nom du poste")
QL_RESSOURCE(FrameParametresPublicationServeurDonnees, RS_EchecAdresse,
             u"Impossible de modifier l'adresse du serveur.")

class TFrameParametresPublicationServeurDonnees : public TImplemente<TFramePublicationServeurUTI, IActualisable> {
  QL_CLASSE(TFrameParametresPublicationServeurDonnees, TFramePublicationServeurUTI)
public:
  TFrameParametresPublicationServeurDonnees(TComponent* AOwner, IAccesseurBaseUTI* ABase);

  // The data server of that number, in that state.
  void Afficher(uint32_t ANumero, TypeEtatServeur AEtat);
  // The same server again.
  void Actualiser() override;
  // The texts that name the server shown (its network cards' options, its
  // public address, its ports' hints) with the name it has now: a rename
  // shows at once, the fields as they are.
  void ActualiserNom();

  // The address list changed: the listening address's combo follows.
  void SurModification(IListeSelec* AListe, int32_t AGenre, int32_t AElement) override;

  // The handlers.
  void RBUneCarteReseauClick();
  void RBPlusieursCartesReseauClick();
  void RadioBoutonAdresseServeurClick();
  void CBPCRUniquementAdresseChange();
  void EditNomClick(TQLPanelEdit* AEdit);
  void EditTCPServeurInterneClick(TQLPanelEdit* AEdit);
  void Edit1CRAdresseIPClick();
  void EditURLServeurExterneClick();
  void EditTCPServeurExterneClick();
  void EditNomPublicationClick();

  TQLSkinPanel* PanelReseauInterne = nullptr;
  TQLLabel* LabelReseauInterne = nullptr;
  TQLSkinPanel* PanelPlusieursCartesReseau = nullptr;
  TQLRadioButton* RBPlusieursCartesReseau = nullptr;
  TQLLabel* LabelPlusieursCartesReseau = nullptr;
  TQLSkinPanel* PanelPCRListe = nullptr;
  TQLSkinPanel* PanelPCRParametres = nullptr;
  TQLLabel* LabelPCRNom = nullptr;
  TQLPanelEdit* EditPCRNom = nullptr;
  TQLLabel* LabelPCRPortEcoute = nullptr;
  TQLPanelEdit* EditPCRPortEcoute = nullptr;
  TQLLabel* LabelPCREcouterSur = nullptr;
  TQLRadioButton* RBPCRToutesLesAdresses = nullptr;
  TQLRadioButton* RBPCRUniquementAdresse = nullptr;
  TQLComboBox* CBPCRUniquementAdresse = nullptr;
  TQLSkinPanel* PanelUneCarteReseau = nullptr;
  TQLRadioButton* RBUneCarteReseau = nullptr;
  TQLLabel* LabelUneCarteReseau = nullptr;
  TQLLabel* Label1CRAdresseIP = nullptr;
  TQLPanelEdit* Edit1CRAdresseIP = nullptr;
  TQLLabel* Label1CRNom = nullptr;
  TQLPanelEdit* Edit1CRNom = nullptr;
  TQLLabel* Label1CRPort = nullptr;
  TQLPanelEdit* Edit1CRPort = nullptr;
  TQLSkinPanel* PanelAccesExterieur = nullptr;
  TQLLabel* LabelAccesExterieur = nullptr;
  TQLLabel* LabelURLPubliqueServeur = nullptr;
  TQLPanelEdit* EditURLServeurExterne = nullptr;
  TQLLabel* LabelPortTCPServeur = nullptr;
  TQLPanelEdit* EditTCPServeurExterne = nullptr;
  TQLSkinPanel* PanelNomPublication = nullptr;
  TQLLabel* LabelNomPublication = nullptr;
  TQLPanelEdit* EditNomPublication = nullptr;
  TQLFlatBoutonImage* ImageExplication = nullptr;
  TQLSkinPanel* PanelErreur = nullptr;

private:
  void CreerControles();
  void Disposer();
  bool FEnDisposition = false;
  int32_t FLargeurDisposee = -1;
  TypeServeurDonnees Lire() const;
  void Nommer(const String& ANom);
  // AEnvoyer: after an edit, "Toutes les adresses" checked with its event.
  void RemplirCombo(const String& AAdresseEcoute, bool AEnvoyer);
  void AttacherContenu();
  // A call on the data-server service; its failure shown with AMessage
  // under "Modification impossible !".  True when it went through.
  bool Envoyer(const String& AMessage, const std::function<void(IServiceServeurDonnees&)>& AAppel);
  bool SaisirTexte(TQLPanelEdit* AEdit, String& ATexte);
};

} // namespace Quorlin
