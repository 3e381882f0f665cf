// The choosers of files and folders on an administered controller's
// machine: the modal dialog over the remote explorer, the routines that run
// it, and the choosers the console's screens are handed for a controller on
// another machine (their questions, "does it exist", "read it", "write
// it", are asked of the controller too).
#pragma once

#include "console/support/FrameExplorateurADistance.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TDossierSpecial;

class TGestionServeurAdministre;
class TQLButton;

QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_ChoixDUnRepertoire, u"Choix d'un répertoire")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_Selectionner, u"&Sélectionner")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_BoutonOuvrir, u"&Ouvrir")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_BoutonEnregistrer, u"&Enregistrer")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_SelectionnerRepertoire, u"Veuillez sélectionner un répertoire")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_SelectionnerFichier, u"Veuillez sélectionner un fichier")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_ExplorateurDeFichiers, u"Explorateur de fichiers")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_CaracteresInvalides_S,
             u"Un nom de fichier ne peut pas contenir les caractères suivants : %s")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_FournirNomFichier, u"Vous devez fournir un nom de fichier")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_RepertoireInaccessible_S,
             u"%s\r\nRépertoire inaccessible par le serveur\r\nVous devez sélectionner un répertoire existant")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_FichierInaccessible_S,
             u"%s\r\nFichier inaccessible par le serveur\r\nVérifiez le nom du fichier et réessayez")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_RemplacerFichier_S, u"%s\r\nVoulez-vous remplacer ce fichier ?")
QL_RESSOURCE(Fiche_ChoixRepertoireOuFichierADistance, RS_FichierNonModifiable_S,
             u"%s\r\nCe fichier ne peut pas être remplacé par le serveur\r\nChoisissez un autre nom de fichier")

class TFicheChoixRepertoireOuFichierADistance : public TQLSkinForm {
  QL_CLASSE(TFicheChoixRepertoireOuFichierADistance, TQLSkinForm)
public:
  explicit TFicheChoixRepertoireOuFichierADistance(TComponent* AOwner);
  ~TFicheChoixRepertoireOuFichierADistance() override;

  void Initialiser(IServiceSystemeFichiersADistance* AService, const String& AChemin, const String& AExtensionDefaut,
                   const TypeDefinitionsFiltre& AFiltres, const String& ACible, IAttente* AAttente, bool AEnregistrement,
                   bool AFichiersCaches);
  // What runs just before the first showing: the explorer filled, the
  // buttons placed.
  void AvantAffichage() override;
  // Shown with the keyboard on what is chosen.
  void DoShow() override;
  void CheminChange(const String& AChemin, bool AValider);
  void BtnValiderClick();

  TFrameExplorateurADistance* Explorateur() const { return FExplorateur; }
  TQLButton* BtnValider() const { return FBtnValider; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }
  const String& CheminChoisi() const { return FCheminChoisi; }
  uint8_t Options() const { return FOptions; }

private:
  // The buttons at the bottom right, at their size.
  void PlacerBoutons();
  bool FichierRemplacable(const String& AChemin);
  TAppelsSystemeFichiersADistance Appels() const;

  TQLSkinPanel* FPanelBoutons = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
  TQLButton* FBtnValider = nullptr;
  TFrameExplorateurADistance* FExplorateur = nullptr;
  String FCheminChoisi;
  String FExtensionDefaut;
  TRef<IServiceSystemeFichiersADistance> FService;
  TypeDefinitionsFiltre FFiltres;
  uint8_t FOptions = 0;
  String FCible;
  TRef<IAttente> FAttente;
};

// The dialog of each routine, just made and initialised: shown modally and
// freed by the routine, or handed to the test that replaces the showing.
extern std::function<TModalResult(TFicheChoixRepertoireOuFichierADistance*)> AfficherChoixADistance;

bool ChoisirRepertoireADistance(IServiceSystemeFichiersADistance* AService, const String& ATitre,
                                const String& ALibelleBouton, String& AChemin, const String& ACible,
                                IAttente* AAttente);
void ExplorerADistance(IServiceSystemeFichiersADistance* AService, const String& AChemin, const String& ACible,
                       IAttente* AAttente);
bool ChoisirFichierADistance(IServiceSystemeFichiersADistance* AService, const String& ATitre,
                             const String& ALibelleBouton, const TypeDefinitionsFiltre& AFiltres, String& AChemin,
                             const String& AExtensionDefaut, const String& ACible, IAttente* AAttente,
                             bool AEnregistrement, bool AFichiersCaches);

class TGUIChoixFichierADistance
    : public TImplemente<TObjetInterfacable, IGUISystemeFichiersADistance, IGUIChoixFichier> {
  QL_CLASSE(TGUIChoixFichierADistance, TObjetInterfacable)
public:
  TGUIChoixFichierADistance(IServiceSystemeFichiersADistance* AService, IAttente* AAttente, const String& ACible)
      : FService(AService), FCible(ACible), FAttente(AAttente) {}
  void SetContexteDistant(const String& AContexte) override { FCible = AContexte; }
  bool ChoisirFichierAOuvrir(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton,
                             const String& ADossierInitial, const String& AExtension,
                             const TypeDefinitionsFiltre& AFiltres) override;
  bool FichierUtilisable(const String& AChemin, bool AEnEcriture) override;
  bool LireFichier(const String& AChemin, TBytes& AOctets) override;
  bool ChoisirFichierAEnregistrer(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton,
                                  const String& ADossierInitial, const String& AExtension,
                                  const TypeDefinitionsFiltre& AFiltres) override;
  bool EcrireFichier(const String& AChemin, const TBytes& AOctets) override;

private:
  TRef<IServiceSystemeFichiersADistance> FService;
  String FCible;
  TRef<IAttente> FAttente;
};

class TGUIChoixRepertoireADistance
    : public TImplemente<TObjetInterfacable, IGUISystemeFichiersADistance, IGUIChoixRepertoire> {
  QL_CLASSE(TGUIChoixRepertoireADistance, TObjetInterfacable)
public:
  TGUIChoixRepertoireADistance(IServiceSystemeFichiersADistance* AService, IAttente* AAttente, const String& ACible)
      : FCible(ACible), FService(AService), FAttente(AAttente) {}
  void SetContexteDistant(const String& AContexte) override { FCible = AContexte; }
  bool ChoisirRepertoire(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton) override;
  bool RepertoireUtilisable(const String& AChemin, bool AEnEcriture) override;
  void OuvrirRepertoire(const String& AChemin) override;

private:
  String FCible;
  TRef<IServiceSystemeFichiersADistance> FService;
  TRef<IAttente> FAttente;
};

// The choosers of a link: the local ones when asked or when the controller
// runs on this machine, else the remote ones over the link's service.
TRef<IGUIChoixFichier> GetGUIChoixFichier(TGestionServeurAdministre* AServeur, bool ALocal);
TRef<IGUIChoixRepertoire> GetGUIChoixRepertoire(TGestionServeurAdministre* AServeur, bool ALocal);

// ADossiers names the folders of the controller's machine: the root of
// common data and the instance the controller reports (on this machine too,
// where a controller run as a service keeps its data elsewhere than the
// console).  False, ADossiers unchanged, when the controller does not say.
bool SituerDossiersSurLeServeur(TGestionServeurAdministre* AServeur, TDossierSpecial& ADossiers);
// The folder AChemin (with its final "/") made on the controller's machine,
// with the folders above it; false when it could not be.
bool CreerDossierSurLeServeur(TGestionServeurAdministre* AServeur, const String& AChemin);

} // namespace Quorlin
