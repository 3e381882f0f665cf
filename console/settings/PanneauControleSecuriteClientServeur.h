// The "Voir les connexions" tab of the security page: the stations that
// opened TCP connections to the controller lately, as the security cache
// last received them (time of the last event, address and machine,
// suspended or not, number of suspensions), a refresh and the lifting of
// every suspension.  The panel never calls the controller: it reads what it
// is given and raises two events the page answers.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "sessions/blacklistage/BlackListageClientServeur.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TGestionCacheParametresSecurite;
class TQLButton;
class TQLLabel;
class TQLSkinListe;

QL_RESSOURCE(PanneauControleSecurite, RS_Rafraichir, u"Rafraîchir")
QL_RESSOURCE(PanneauControleSecurite, RS_AdressesIPConnectees, u"Adresses IP connectées")
QL_RESSOURCE(PanneauControleSecurite, RS_DebloquerIPSuspendues, u"Débloquer les IP suspendues")
QL_RESSOURCE(PanneauControleSecurite, RS_RienADebloquer,
             u"Aucune adresse IP dans la liste : il n'y a rien à débloquer.")
QL_RESSOURCE(PanneauControleSecurite, RS_AucuneIPSuspendue,
             u"Aucune adresse IP de la liste n'est suspendue : il n'y a rien à débloquer.")
QL_RESSOURCE(PanneauControleSecurite, RS_DernieresConnexions60, u"Dernières connexions TCP (60 dernières minutes)")
QL_RESSOURCE(PanneauControleSecurite, RS_DernieresConnexions30, u"Dernières connexions TCP (30 dernières minutes)")
QL_RESSOURCE(PanneauControleSecurite, RS_DernieresConnexions10, u"Dernières connexions TCP (10 dernières minutes)")
QL_RESSOURCE(PanneauControleSecurite, RS_ColonneHeure, u"Heure")
QL_RESSOURCE(PanneauControleSecurite, RS_ColonneIP, u"IP")
QL_RESSOURCE(PanneauControleSecurite, RS_HintColonneIP, u"Adresse IP")
QL_RESSOURCE(PanneauControleSecurite, RS_ColonneEtat, u"État")
QL_RESSOURCE(PanneauControleSecurite, RS_HintColonneEtat,
             u"S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur")
QL_RESSOURCE(PanneauControleSecurite, RS_ColonneNbSusp, u"Suspensions")
QL_RESSOURCE(PanneauControleSecurite, RS_HintColonneNbSusp, u"Nombre de fois où l'adresse IP a été suspendue")

class TFrameCP_PanneauControleSecuriteClientServeur : public TQLSkinFrame {
  QL_CLASSE(TFrameCP_PanneauControleSecuriteClientServeur, TQLSkinFrame)
public:
  explicit TFrameCP_PanneauControleSecuriteClientServeur(TComponent* AOwner);
  ~TFrameCP_PanneauControleSecuriteClientServeur() override;

  // The level and the stations the cache last received, then the list.
  void ChargerDepuisCache(TGestionCacheParametresSecurite* ACache);
  // An anonymous row whose address has exactly one other row goes (the
  // named row says more).
  void RemplirTablePostes(const std::vector<TypeIPPosteConnecte>& APostes);
  void ConstruireListe();

  // 1 time, 2 address, 3 state, 4 suspensions; from the list's sort column.
  uint8_t ModeTri() const { return FModeTri; }
  uint32_t NiveauSecurite = 0;
  // The times are this machine's ticks: shown for a controller on this
  // machine only, the column stays empty for a remote one.
  bool ControleurLocal = true;
  std::function<void(TObjet*)> OnRafraichir;
  std::function<void(TObjet*)> OnViderListeIPSuspendues;
  TCrochetsObjet FCrochetsObjet{"TFrameCP_PanneauControleSecuriteClientServeur",
                               {QL_CROCHET_OBJET(OnRafraichir), QL_CROCHET_OBJET(OnViderListeIPSuspendues)}};

  // The rows in the order shown.
  const std::vector<TypeIPPosteConnecte>& Postes() const { return FPostesTries; }
  // What a data cell shows: its text, and whether bold, italic, red.
  struct TypeCellule {
    String Texte;
    bool Gras = false, Italique = false, Rouge = false, FondRouge = false, Centre = false;
  };
  TypeCellule Cellule(int32_t AColonne, int32_t ARow) const;
  int32_t NombreEnregistrementsIP(const TypeIPPosteConnecte& APoste) const;

  TQLLabel* LabelDerniereConnexion() const { return FLabelDerniereConnexion; }
  TQLSkinListe* Liste() const { return FListe; }
  TQLButton* BoutonRafraichir() const { return FBoutonRafraichir; }
  TQLButton* BoutonViderListeIPSuspendues() const { return FBoutonVider; }

  void OrvikSpeedButtonRafraichirClick();
  void QLbsSkinButtonViderListeIPSuspendues1Click();
  void DessinerCelluleConnexion(int32_t AColonne, int32_t ARow, const TRect& ARect);

private:
  void ListeResize();
  void Trier();

  uint8_t FModeTri = 1;
  std::vector<TypeIPPosteConnecte> FPostes;
  std::vector<TypeIPPosteConnecte> FPostesTries;
  TQLLabel* FLabelDerniereConnexion = nullptr;
  TQLButton* FBoutonRafraichir = nullptr;
  TQLButton* FBoutonVider = nullptr;
  TQLSkinListe* FListe = nullptr;
};

} // namespace Quorlin
