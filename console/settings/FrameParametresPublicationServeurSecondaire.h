// The publication settings of a secondary server (an HTTP server, a web
// service, a relay, a data-exchange client), beside the data server's:
// one network card or several with the address list and the listening
// address, the port, the protocol, the root path and the public URL.
// Read from the console's copy of the user base; every change sent at once
// to the controller's secondary-server service and read back.  Showing a
// server never writes.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "console/settings/FramePublicationServeurUTI.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

struct IAccesseurBaseUTI;
struct IServiceServeurSecondaire;
struct TypeServeurSecondaire;
class TBaseXiUTI;
class TContenuAffAdresseIP;
class TListeSelec;
class TQLComboBox;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLPanelEdit;
class TQLRadioButton;
class TQLSkinPanel;

QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_ConfigurationServeurHttp, u"Configuration du serveur HTTP")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_ConfigurationServiceWeb, u"Configuration du Service Web")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_NomSecondaire, u"Nom :")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_Racine, u"Racine :")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_ChoixProtocole, u"Choix du protocole :")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_Http, u"HTTP")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_Https, u"HTTPS")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_AdressePubliqueTitre, u"Adresse publique")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_UrlPublique_S, u"URL publique de \"%s\"")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_PublicationUtilisee,
             u"Cette publication est utilisée, l'adresse IP et le nom ne sont plus modifiables.")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_PublicationEnService,
             u"Cette publication est en service, elle n'est plus modifiable.")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_EchecPortSecondaire,
             u"Impossible de modifier le port d'écoute TCP.")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_EchecRacine, u"Impossible de modifier la racine.")
QL_RESSOURCE(FrameParametresPublicationServeurSecondaire, RS_EchecUrlPublique,
             u"L'adresse saisie ne respecte pas la syntaxe d'une URL publique : elle doit impérativement commencer "
             u"par «\u00A0http://\u00A0» ou «\u00A0https://\u00A0».")

// The characters a root path keeps: letters, digits, "_-./" (and the
// backspace); any other typed key is dropped (made null).
void FiltrerCaractereRacine(char16_t& ACaractere);
// The listening port once the protocol is chosen: 80 moves to 443 for
// HTTPS, 443 to 80 for HTTP, any other stays.
uint16_t PortSelonProtocole(uint16_t APort, bool AChiffre);

class TFrameParametresPublicationServeurSecondaire : public TFramePublicationServeurUTI {
  QL_CLASSE(TFrameParametresPublicationServeurSecondaire, TFramePublicationServeurUTI)
public:
  TFrameParametresPublicationServeurSecondaire(TComponent* AOwner, IAccesseurBaseUTI* ABase);

  // The secondary server of that number, in that state.
  void Afficher(uint32_t ANumero, TypeEtatServeur AEtat);

  // The address list changed: the listening address's combo follows.
  void SurModification(IListeSelec* AListe, int32_t AGenre, int32_t AElement) override;

  // The handlers.
  void RBUneCarteReseauClick();
  void RBPlusieursCartesReseauClick();
  void RadioBoutonAdresseServeurClick();
  void CBPCRUniquementAdresseChange();
  void RbHttpClick();
  void RbHttpsClick();
  void EditPCRNomClick(TQLPanelEdit* AEdit);
  void EditPortEcouteClick(TQLPanelEdit* AEdit);
  void EditPCRPrefixeClick(TQLPanelEdit* AEdit);
  void EditAdresseIPClick();
  void EditURLServeurExterneClick();

  TQLSkinPanel* PanelReseauInterne = nullptr;
  TQLLabel* LabelTitreConfiguration = nullptr;
  TQLFlatBoutonImage* ImageExplication = nullptr;
  TQLSkinPanel* PanelUneCarteReseau = nullptr;
  TQLRadioButton* RBUneCarteReseau = nullptr;
  TQLLabel* LabelUneCarteReseau = nullptr;
  TQLLabel* Label1CRAdresseIP = nullptr;
  TQLPanelEdit* Edit1CRAdresseIP = nullptr;
  TQLLabel* Label1CRPort = nullptr;
  TQLPanelEdit* Edit1CRPort = nullptr;
  TQLLabel* Label1CRNom = nullptr;
  TQLPanelEdit* Edit1CRNom = nullptr;
  TQLLabel* Label1CRPrefixe = nullptr;
  TQLPanelEdit* Edit1CRPrefixe = nullptr;
  TQLLabel* Label1CRChoixProtocole = nullptr;
  TQLRadioButton* RB1CRHTTP = nullptr;
  TQLRadioButton* RB1CRHTTPS = nullptr;
  TQLSkinPanel* PanelPlusieursCartesReseau = nullptr;
  TQLRadioButton* RBPlusieursCartesReseau = nullptr;
  TQLLabel* LabelPlusieursCartesReseau = nullptr;
  TQLSkinPanel* PanelPCRListe = nullptr;
  TQLLabel* LabelPCRNom = nullptr;
  TQLPanelEdit* EditPCRNom = nullptr;
  TQLLabel* LabelPCRPortEcoute = nullptr;
  TQLPanelEdit* EditPCRPortEcoute = nullptr;
  TQLLabel* LabelPCRPrefixe = nullptr;
  TQLPanelEdit* EditPCRPrefixe = nullptr;
  TQLLabel* LabelPCREcouterSur = nullptr;
  TQLRadioButton* RBPCRToutesLesAdresses = nullptr;
  TQLRadioButton* RBPCRUniquementAdresse = nullptr;
  TQLComboBox* CBPCRUniquementAdresse = nullptr;
  TQLLabel* LabelPCRChoixProtocole = nullptr;
  TQLRadioButton* RBPCRHTTP = nullptr;
  TQLRadioButton* RBPCRHTTPS = nullptr;
  TQLSkinPanel* PanelAccesExterieur = nullptr;
  TQLLabel* LabelAdressePublique = nullptr;
  TQLLabel* LabelURLPublique = nullptr;
  TQLPanelEdit* EditURLServeurExterne = nullptr;
  TQLSkinPanel* PanelErreur = nullptr;

private:
  void CreerControles();
  void Disposer();
  bool Lire(TypeServeurSecondaire& AServeur) const;
  TypeServeurSecondaire Get() const;
  void RemplirCombo(const String& AAdresseEcoute);
  void AttacherContenu();
  void ActualiserUrlPublique();
  void ChoisirProtocole(bool AChiffre);
  // A call on the secondary-server service; its failure shown with
  // AMessage under "Modification impossible !".  True when it went through.
  bool Envoyer(const String& AMessage, const std::function<void(IServiceServeurSecondaire&)>& AAppel);
};

} // namespace Quorlin
