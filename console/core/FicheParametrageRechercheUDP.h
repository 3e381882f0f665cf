// The search's advanced settings: the UDP port the controllers listen on
// and the IPv4 multicast group asked, with the defaults one click away.
#pragma once

#include "console/core/ReponseRechercheUdp.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLButton;
class TQLEdit;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(Fiche_ParametrageRechercheUDP, Fiche_ParametrageRechercheUDP_RS_Titre, u"Paramétrage avancé recherche UDP")
QL_RESSOURCE(Fiche_ParametrageRechercheUDP, Fiche_ParametrageRechercheUDP_RS_Port, u"Port :")
QL_RESSOURCE(Fiche_ParametrageRechercheUDP, Fiche_ParametrageRechercheUDP_RS_AdresseGroupeMultiCast,
             u"Adresse groupe multicast :")
QL_RESSOURCE(Fiche_ParametrageRechercheUDP, Fiche_ParametrageRechercheUDP_RS_ReInitialiser, u"Réinitialiser")
QL_RESSOURCE(Fiche_ParametrageRechercheUDP, Fiche_ParametrageRechercheUDP_RS_AdresseIPV4Invalide_S,
             u"Adresse de type IPV4 invalide : %s")

// The text of an IPv4 address without its port ("" for another family).
String TexteAdresseMulticast(const TypeAdresseSocket& AAdresse);

class TFicheParametrageRechercheUDP : public TQLSkinForm {
  QL_CLASSE(TFicheParametrageRechercheUDP, TQLSkinForm)
public:
  explicit TFicheParametrageRechercheUDP(TComponent* AOwner);

  void Initialiser(const TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& AParametresParDefaut);
  // What the edits hold; raises the port's message for an unusable port
  // text, the address's for an address that is not IPv4.
  TypeParametresRechercheUDP LireParametres() const;

  // True and the new settings when validated; AParametres unchanged
  // otherwise.
  static bool Executer(TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& AParametresParDefaut);

  TQLEdit* EditPort() const { return FEditPort; }
  TQLEdit* EditAdresseMulticastIPV4() const { return FEditAdresseMulticastIPV4; }
  TQLButton* BoutonValider() const { return FBoutonValider; }
  TQLButton* BoutonAnnuler() const { return FBoutonAnnuler; }
  TQLButton* BoutonReInitialiser() const { return FBoutonReInitialiser; }

  // --- Handlers ---------------------------------------------------------------------------
  void BoutonReInitialiserClick();
  void EditPortExit();
  void EditAdresseMulticastIPV4Exit();
  void BoutonValiderClick();

private:
  void Afficher(const TypeParametresRechercheUDP& AParametres);

  TQLLabel* FLabelPort = nullptr;
  TQLEdit* FEditPort = nullptr;
  TQLLabel* FLabelGroupeMulticastIPV4 = nullptr;
  TQLEdit* FEditAdresseMulticastIPV4 = nullptr;
  TQLSkinPanel* FPanelBtns = nullptr;
  TQLButton* FBoutonAnnuler = nullptr;
  TQLButton* FBoutonReInitialiser = nullptr;
  TQLButton* FBoutonValider = nullptr;
  TypeParametresRechercheUDP FParametresParDefaut;
};

} // namespace Quorlin
