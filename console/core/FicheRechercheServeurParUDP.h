// The search dialog over the UDP search: the controllers that answer on the
// network, one row each (this machine's first), their version drawn by its
// compatibility with the console, and the one the administrator picks.  The
// search's socket is watched by the thread's loop; its timer asks again
// every 5 s on the window timers' clock.
#pragma once

#include "console/core/RechercheServeursUdp.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <memory>
#include <vector>

namespace Quorlin {

class Exception;
struct IInformationApplication;
class TFicheRechercheServeurParUDP;
class TQLButton;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLSkinListe;
class TQLSkinPanel;
class TTimer;

QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_Titre,
             u"Rechercher un serveur sur le réseau")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_Consigne,
             u"Serveurs du réseau accessibles au numéro de port UDP")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_Poste, u"Poste")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_NomBase, u"Nom de la base")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_Version, u"Version")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_PortAdministration,
             u"Port d'administration")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_CreerConnexion, u"Créer une connexion")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_RechercherDeNouveau, u"Rechercher de nouveau")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_HintRechercherDeNouveau,
             u"Interroge de nouveau le réseau sur ce port UDP : la liste est refaite avec les réponses.")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_HintParametrage,
             u"Paramétrage avancé de la recherche (port, adresse de groupe multicast), puis nouvelle recherche.")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_ServeurIndetermine,
             u"Serveur indéterminé...")
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_AucuneReponse_D,
             u"Aucun contrôleur n'a répondu sur le port UDP %d. Vérifiez que le contrôleur est en service et "
             u"s'annonce sur ce port (page « Paramètres de publication » de sa console), que ce poste est sur le même réseau "
             u"et qu'aucun pare-feu ne bloque le port UDP %d entre les deux machines.")

QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_Legende_S,
             u"Le nombre après « : » est le port des serveurs de données du contrôleur, pas celui à saisir : "
             u"« %s » remplit l'adresse qui a répondu et le port d'administration à distance par défaut (8295), "
             u"à changer si le contrôleur en a un autre. "
             u"« inconnu ici » : le contrôleur n'a pas de base à nommer. "
             u"Le contrôleur trouvé doit avoir «\u00a0Autoriser l'administration à distance\u00a0» coché "
             u"(page «\u00a0Administration à distance\u00a0» de sa console).")
// The same for the search of a controller to administer from afar: each row
// gives the port "%s" fills in.
QL_RESSOURCE(Fiche_RechercheServeurParUDP, Fiche_RechercheServeurParUDP_RS_LegendeAdministration_S,
             u"« %s » remplit l'adresse qui a répondu et le port d'administration à distance indiqué (le port par "
             u"défaut de ce poste), à changer si le contrôleur en a un autre. "
             u"Le contrôleur trouvé doit avoir «\u00a0Autoriser l'administration à distance\u00a0» coché "
             u"(page «\u00a0Administration à distance\u00a0» de sa console).")

enum class TypeColListeServeursUDP : uint8_t { colNomPoste, colNomBase, colVersion, colPortAdministration };

// The multicast group then the broadcast address, both on the settings'
// port.  The broadcast address is 255.255.255.255 unless one was set.
std::vector<TypeAdresseSocket> DestinationsRechercheUdp(const TypeParametresRechercheUDP& AParametres);
// Where the broadcast request goes (empty: 255.255.255.255); a loopback
// address keeps a test on this machine.
void DefinirAdresseDiffusionRechercheUdp(const String& AAdresse);

class TInfoColonneListeServeursUDP : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneListeServeursUDP, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;
  static TInfoColonneListeServeursUDP* CreateCol(TFicheRechercheServeurParUDP* AFiche, TQLSkinListe* AListe,
                                                 TypeColListeServeursUDP AColonne, int32_t ALargeur);

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TFicheRechercheServeurParUDP* FFiche = nullptr;
  TypeColListeServeursUDP FColonne = TypeColListeServeursUDP::colNomPoste;
};

class TFicheRechercheServeurParUDP : public TQLSkinForm {
  QL_CLASSE(TFicheRechercheServeurParUDP, TQLSkinForm)
public:
  explicit TFicheRechercheServeurParUDP(TComponent* AOwner);
  ~TFicheRechercheServeurParUDP() override;

  // Opens the search and sends the first request; false when that failed
  // (the message shown).
  bool Initialiser(const TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& AParametresParDefaut,
                   IInformationApplication* AInformationApplication, bool AAvecNomBase, int32_t ANombreNumeros,
                   const TypeProduitsQuorlin& AProduitsAcceptes,
                   const TypeGenresApplicationQuorlin& AApplicationsAcceptees, const String& ALibelleCreer,
                   const String& ATitre, const String& AConsigne, uint16_t APortAdministration = 0);

  // True when accepted with one row selected, AServeur its controller; the
  // settings written back either way.
  static bool Executer(TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& AParametresParDefaut,
                       IInformationApplication* AInformationApplication, bool AAvecNomBase, int32_t ANombreNumeros,
                       const TypeProduitsQuorlin& AProduitsAcceptes,
                       const TypeGenresApplicationQuorlin& AApplicationsAcceptees, const String& ALibelleCreer,
                       TypeAffichageServeurUDP& AServeur, const String& ATitre = {}, const String& AConsigne = {},
                       uint16_t APortAdministration = 0);

  const TypeParametresRechercheUDP& Parametres() const { return FParametres; }
  const std::vector<TypeAdresseSocket>& Destinations() const { return FDestinations; }
  TRechercheServeursUdp* Recherche() const { return FRecherche.get(); }
  // The rows' controllers in the list's order.
  std::vector<TypeAffichageServeurUDP> ServeursAffiches() const;
  // The one selected row's controller; false unless exactly one is.
  bool GetServeurSelectionne(TypeAffichageServeurUDP& AServeur) const;
  void SelectionnerLigne(int32_t APosition);

  TQLSkinListe* ListeServeursUDP() const { return FListeServeursUDP; }
  TQLButton* BoutonCreer() const { return FBoutonCreer; }
  TQLButton* BoutonFermer() const { return FBoutonFermer; }
  TQLEdit* EditPortUDP() const { return FEditPortUDP; }
  TQLFlatBoutonImage* BoutonParametrage() const { return FBoutonParametrage; }
  TQLLabel* LabelConsigne() const { return FLabelConsigne; }
  // Shown once a round of requests went unanswered, while none answers.
  TQLLabel* LabelAucuneReponse() const { return FLabelAucuneReponse; }
  // Under the list while it shows controllers: what its port and its
  // "inconnu ici" mean (for the remote administration, what "Sélectionner"
  // fills in).
  TQLLabel* LabelLegende() const { return FLabelLegende; }
  TTimer* MinuterieRecherche() const { return FMinuterie; }

  // --- Handlers ---------------------------------------------------------------------------
  void SurMinuterie();
  void SurReception();
  void BoutonParametrageClick();
  void EditPortUDPExit();
  void ListeServeursUDPSurSelection();
  void ListeServeursUDPPostResize();
  void RelancerRecherche();
  void DessinerServeur(TypeColListeServeursUDP AColonne, int32_t ACol, int32_t ARow, const TRect& ARect);
  void DessinerTitre(TypeColListeServeursUDP AColonne, const TRect& ARect);
  void ValiderLigne();

private:
  void CreerColonnes(bool AAvecNomBase);
  // The rows again, the controller selected before selected again while it
  // answers.
  void ActualiserListe();
  void AfficherErreurRecherche(const Exception& E);
  // The sentence of an unanswered search, or the list's legend, shown or
  // hidden.
  void ActualiserAucuneReponse();
  void Surveiller();
  void CesserSurveillance();
  // The record behind a data row (from 1); false when there is none.
  bool LireServeurLigne(int32_t APosition, TypeAffichageServeurUDP& AServeur) const;
  void Ordonner();

  TQLSkinPanel* FPanelConfiguration = nullptr;
  TQLSkinPanel* FPanelBoutons = nullptr;
  TQLSkinPanel* FPanelAucuneReponse = nullptr;
  TQLLabel* FLabelAucuneReponse = nullptr;
  TQLSkinPanel* FPanelLegende = nullptr;
  TQLLabel* FLabelLegende = nullptr;
  // Requests sent by the timer since the search (re)started.
  int32_t FRepetitions = 0;
  TQLLabel* FLabelConsigne = nullptr;
  TQLEdit* FEditPortUDP = nullptr;
  TQLFlatBoutonImage* FBoutonParametrage = nullptr;
  TQLButton* FBoutonRechercher = nullptr;
  TQLButton* FBoutonFermer = nullptr;
  TQLButton* FBoutonCreer = nullptr;
  TQLSkinListe* FListeServeursUDP = nullptr;
  TTimer* FMinuterie = nullptr;

  TypeParametresRechercheUDP FParametres;
  TypeParametresRechercheUDP FParametresParDefaut;
  std::vector<TypeAdresseSocket> FDestinations;
  std::unique_ptr<TRechercheServeursUdp> FRecherche;
  // Indexes into the search's rows, in the list's order.
  std::vector<size_t> FOrdre;
  uint64_t FSurveillance = 0;
  int32_t FNombreNumeros = 0;
  // A controller looked for to administer from afar: the rows give its name
  // and this port, the one to type, in place of the port announced (its
  // data servers').  0: the announced one.
  uint16_t FPortAdministration = 0;
  TypeProduitsQuorlin FProduitsAcceptes;
  TypeGenresApplicationQuorlin FApplicationsAcceptees;
};

// The port and the IPv4 group the controllers announce themselves on
// unless told otherwise.
TypeParametresRechercheUDP ParametresRechercheUdpStandard();
// The settings of the last search, kept with the user's session values;
// ADefaut when none were kept or they do not read.
TypeParametresRechercheUDP LireParametresRechercheUdp(const TypeParametresRechercheUDP& ADefaut);
void SauverParametresRechercheUdp(const TypeParametresRechercheUDP& AParametres);

// The search as the connection dialog offers it: settings left unset by
// the caller are the last search's; those of the search are kept for the
// next one.
struct TypeDemandeRechercheUdp;
bool RechercherServeurParUDP(const TypeDemandeRechercheUdp& ADemande, TypeAffichageServeurUDP& AServeur);

} // namespace Quorlin
