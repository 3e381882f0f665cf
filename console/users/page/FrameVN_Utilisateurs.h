// The users page of a user base: a page control whose tabs hold the user
// list, the user profiles, the assignments of the users to their profiles
// and, for the descendants that fill it, the users a base uses; or, while
// the console holds no copy of the users, one centred message.  Only the
// screen of the tab shown is brought up to date, when its tab is chosen and
// at each refresh of the page, never while an input is going on.
#pragma once

#include "console/users/affichage/EcrListeUtilisateurs.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/base/CrochetsObjets.h"

#include <cstdint>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IGestionDroitsFonctionnelsAdmin;
struct IGestionImportUtilisateurs;
struct IGestionParamsAffListeUtilisateurs;
struct IGestionTraitementDiffere;
struct IInformationApplication;
struct IPersistanceColonnes;
class TControl;
class TFicheListesAffectationUtilisateurs;
class TFicheProfilsUtilisateurs;
class TQLLabel;
class TQLPageControl;
class TTabSheet;

QL_RESSOURCE(FrameVN_Utilisateurs, RS_OngletListeUtilisateurs, u"Liste des utilisateurs")
QL_RESSOURCE(FrameVN_Utilisateurs, RS_OngletProfilsUtilisation, u"Profils d'utilisation")
QL_RESSOURCE(FrameVN_Utilisateurs, RS_OngletAffectationProfils, u"Affectation dans les profils")
QL_RESSOURCE(FrameVN_Utilisateurs, RS_OngletUtilisateursBase, u"Utilisateurs utilisés dans la base")
QL_RESSOURCE(FrameVN_Utilisateurs, RS_ConnexionControleurNecessaire,
             u"Vous devez être connecté au contrôleur pour accéder à ces informations.")

// The tabs a users page builds (AOnglets, bits).
inline constexpr uint8_t KOngletListeUtilisateurs = 0x01;
inline constexpr uint8_t KOngletProfilsUtilisation = 0x02;
inline constexpr uint8_t KOngletAffectationProfils = 0x04;
// Only for a class that builds its screen (CreerFicheUtilisateursBase).
inline constexpr uint8_t KOngletUtilisateursBase = 0x08;
// A controller's page: the list, the profiles and the assignments.
inline constexpr uint8_t KOngletsControleur = 0x07;

class TFicheVNUtilisateurs : public TImplemente<TQLSkinFrame, IActualisable> {
  using THerite = TImplemente<TQLSkinFrame, IActualisable>;
  QL_CLASSE(TFicheVNUtilisateurs, TQLSkinFrame)
public:
  // The tabs are built once the object is made (AfterConstruction), so
  // that a descendant's CreerFicheListe builds the list.  AParamsAffListe,
  // AGestionImport and APersonnalisationListe may be nil.
  // ANumeroServeurDonnees: the page's data server, 0 for the whole
  // controller.
  TFicheVNUtilisateurs(TComponent* AOwner, IGestionBaseUtilisateurs* AGestionBase,
                       IGestionDroitsFonctionnelsAdmin* AGestionDroits, IGestionParamsAffListeUtilisateurs* AParamsAffListe,
                       uint8_t AOnglets, int32_t ANumeroServeurDonnees, IGestionImportUtilisateurs* AGestionImport,
                       IPersistanceColonnes* APersonnalisationListe);
  ~TFicheVNUtilisateurs() override;
  void AfterConstruction() override;

  // The screen of the active tab brought up to date, unless an input is
  // going on in the console.
  void Actualiser() override;
  // A tab chosen: its screen brought up to date.
  void PageControlUtilisateursChange();

  TQLLabel* LblMessage = nullptr;
  TQLPageControl* PageControlUtilisateurs = nullptr;
  TTabSheet* TabSheetListe = nullptr;
  TTabSheet* TabSheetProfils = nullptr;
  TTabSheet* TabSheetAffectations = nullptr;
  TTabSheet* TabSheetUtilisateursBase = nullptr;

  TFicheListeUtilisateurs* FicheListe = nullptr;
  TFicheProfilsUtilisateurs* FicheProfils = nullptr;
  TFicheListesAffectationUtilisateurs* FicheAffectations = nullptr;
  TControl* FicheUtilisateursBase = nullptr;

protected:
  virtual void CreerFicheListe(IGestionImportUtilisateurs* AGestionImport);
  virtual void CreerFicheUtilisateursBase() {}
  virtual void ActualiserFicheUtilisateursBase() {}

  // The list screen of this page over AParamsAffListe, its imports through
  // AGestionImport, the recovery of a previous version when given.
  TFicheListeUtilisateurs* NouvelleFicheListe(IGestionParamsAffListeUtilisateurs* AParamsAffListe,
                                              IGestionImportUtilisateurs* AGestionImport,
                                              TypeRecuperationVersionListeUtilisateurs ARecuperation,
                                              IGestionTraitementDiffere* ATraitements);
  // The tabs' screens freed (the frame's destruction frees them too).
  void LibererFiches();

  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
  TRef<IInformationApplication> InformationApplication;
  TRef<IGestionParamsAffListeUtilisateurs> ParamsAffListe;
  TRef<IPersistanceColonnes> PersonnalisationListe;
  TCrochetsObjet FCrochetsObjet{"TFicheVNUtilisateurs",
                               {QL_CROCHET_OBJET(GestionBaseUtilisateurs), QL_CROCHET_OBJET(InformationApplication),
                                QL_CROCHET_OBJET(ParamsAffListe), QL_CROCHET_OBJET(PersonnalisationListe)}};
  int32_t NumeroServeurDonnees;

private:
  void CreerComposants();
  void InitialiserOnglets();

  TRef<IGestionDroitsFonctionnelsAdmin> FGestionDroits;
  TRef<IGestionImportUtilisateurs> FGestionImport;
  uint8_t FOnglets;
};

} // namespace Quorlin
