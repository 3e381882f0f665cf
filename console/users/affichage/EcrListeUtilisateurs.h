// The user list of a controller's users page: every user of the console's
// copy of the user base, one row each, or grouped under one rubric row per
// sub-family of a chosen family.  Around the list: the grouping choice in
// the title, the column personalisation, the context menu of the commands
// on the selected users, the imports (a text file, the clipboard, an LDAP
// directory) and the recovery of the users of a previous version.  The
// rows, their cells and their commands are the list content's; this screen
// decides which columns exist, how the grouping is chosen and kept, and
// how the list is rebuilt when the user base changes.
#pragma once

#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/list/Type_ListeSelec.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

struct IGestionParamsAffListeUtilisateurs;
struct IPersistanceColonnes;
class TAction;
class TActionList;
class TListeSelec;
class TMenuListeUtilisateurs;
class TQLButton;
class TQLComboBox;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLPanelTitre;
class TQLSkinPanel;

QL_RESSOURCE(EcrListeUtilisateurs, RS_TitreUtilisateurs, u"Utilisateurs Varnelle")
QL_RESSOURCE(EcrListeUtilisateurs, RS_TitreUtilisateursOrdonnes, u"Utilisateurs Varnelle ordonnés par")
QL_RESSOURCE(EcrListeUtilisateurs, RS_TitreListe, u"Utilisateurs")
QL_RESSOURCE(EcrListeUtilisateurs, RS_ImportLDAP, u"Import LDAP")
QL_RESSOURCE(EcrListeUtilisateurs, RS_ImportTexte, u"Import texte")
QL_RESSOURCE(EcrListeUtilisateurs, RS_ImportPressePapiers, u"Import depuis Clip board")
QL_RESSOURCE(EcrListeUtilisateurs, RS_PersonnaliserColonnes, u"Personnaliser les colonnes de la liste")
QL_RESSOURCE(EcrListeUtilisateurs, RS_RecupererUtilisateurs,
             u"Récupérer la configuration (utilisateurs, profils et ruvuveres) d'une version précédente, une fois le "
             u"contrôleur hors service")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Recuperer, u"Récupérer")
QL_RESSOURCE(EcrListeUtilisateurs, RS_RecuperationIndisponible,
             u"La récupération n'est pas disponible pour le moment.")

// The name a family column's layout is saved under: "ColUtilisateurFamille/"
// and the family's ident.
String NomColonneFamilleUtilisateur(uint32_t AIdentFamille);

// What the users page gives the screen for the imports and the recovery;
// an unset hook hides its buttons (and Ctrl+V with the text import).
// AApres: what the import refreshes once it has ended.
struct TypeImportsListeUtilisateurs {
  // A text import: from a file the user chooses (APressePapiers False,
  // ATexte empty), or the clipboard's text.
  std::function<void(IActualisable* AApres, bool APressePapiers, const String& ATexte)> ImporterTexte;
  std::function<void(IActualisable* AApres)> ImporterLDAP;
};
struct TypeRecuperationVersionListeUtilisateurs {
  // The versions offered, and the rank of the one preselected (-1: none).
  std::function<void(std::vector<String>& AVersions, int32_t& AChoix)> RemplirVersions;
  std::function<bool()> ImportAutorise;
  // While it is not allowed: why, and what makes it possible (the greyed
  // button's and combo's hint).
  std::function<String()> RaisonRefus;
  // The recovery of the version of that year.
  std::function<void(const String& AMillesime)> Executer;
};

class TFicheListeUtilisateurs : public TImplemente<TQLSkinFrame, IContainerListeSelec, IActualisable> {
  using THerite = TImplemente<TQLSkinFrame, IContainerListeSelec, IActualisable>;
  QL_CLASSE(TFicheListeUtilisateurs, TQLSkinFrame)
public:
  // AParamsAffListe, ATraitements (the deferred work of the content's
  // refreshes) and APersonnalisationListe (the column layout "ListeUtilisateurs")
  // may be nil.  ANumeroServeurDonnees: the page's data server, 0 for the
  // controller-wide page.
  TFicheListeUtilisateurs(TComponent* AOwner, IGestionBaseUtilisateurs* AGestionBase,
                          IGestionParamsAffListeUtilisateurs* AParamsAffListe, int32_t ANumeroServeurDonnees,
                          IInformationApplication* AInformationApplication, IGestionTraitementDiffere* ATraitements,
                          IPersistanceColonnes* APersonnalisationListe, TypeImportsListeUtilisateurs AImports = {},
                          TypeRecuperationVersionListeUtilisateurs ARecuperation = {});
  ~TFicheListeUtilisateurs() override;

  // The list rebuilt unless a cell is being edited; the recovery's state:
  // greyed while it is not allowed, its button and combo then saying why
  // in their hints.
  void Actualiser() override;

  // IContainerListeSelec: nothing to do here.
  void SurChangementSelection(IListeSelec*) override {}
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  void SurModification(IListeSelec*, int32_t, int32_t) override {}
  void SurEdition(IListeSelec*, bool) override {}
  void SurRedimensionnement(IListeSelec*, int32_t, int32_t) override {}

  // --- handlers ----------------------------------------------------------------------------------
  void CBOrdonnerRubriquesChange();
  void BtnImportAsciiClick();
  void BtnImporterClick();
  void BtnValiderClick();
  // Ctrl+V: the clipboard's text to the text import.
  void ActionImportClipBoardExecute();
  // Enabled only with the text import, no input going on in the console,
  // and this screen showing (so neither on another tab nor during an edit).
  void ActionImportClipBoardUpdate();
  // The list's grouping button.
  void BasculerRubriques(bool AAvecRubriques);
  // The full rebuild: columns when the families changed, rows, selection.
  void ActualiserListe();

  TQLPanelTitre* PanelTitre = nullptr;
  TQLComboBox* CBOrdonnerRubriques = nullptr;
  TQLSkinPanel* PanelListe = nullptr;
  TQLSkinPanel* PanelBottom = nullptr;
  TQLButton* BtnImportAscii = nullptr;
  TQLButton* BtnImporter = nullptr;
  TQLSkinPanel* PanelRecupererUtilisateurs = nullptr;
  TQLLabel* LabelRecupererUtilisateurs = nullptr;
  TQLFlatBoutonImage* BtnValider = nullptr;
  TQLComboBox* CBVersions = nullptr;
  TActionList* ShortCutActionList = nullptr;
  TAction* ActionImportClipBoard = nullptr;

  TListeSelec* Liste() const { return FListe; }
  TContenuAffUtilisateur* Contenu() const { return FContenu.get(); }
  TMenuListeUtilisateurs* Menu() const { return FMenu; }
  // The families that have a column (25 + rank), in the families table's order.
  const std::vector<uint32_t>& Familles() const { return FFamilles; }
  bool AvecRubriques() const { return FAvecRubriques; }

private:
  void CreerComposants();
  // The recovery bar's width: what it holds, within what the import
  // buttons leave of the bottom bar; its combo and its sentence on the
  // middle of the bar's buttons.
  void AjusterPanneauRecuperation();
  static constexpr int32_t KHauteurBarreBas = 30;  // at 96 dpi
  bool FAjustementBarre = false;
  void CreerListeUtilisateurs();
  // The context menu, its commands given from the content.
  void ConstruireMenu();
  void InitialiserColonnes();
  // The users of the selected rows (rubrics left out).
  std::vector<uint32_t> UtilisateursSelectionnes() const;
  // The rows read again from the copy in the grouping in force, those of
  // AUtilisateurs selected, the list refilled.
  void ReconstruireLignes(const std::vector<uint32_t>& AUtilisateurs);
  void MettreAJourTitre();
  void RemplirComboRubriques();
  TBaseXiUTI* Base() const;
  std::vector<uint32_t> FamillesUtilisateurs() const;

  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TRef<IGestionParamsAffListeUtilisateurs> FParamsAffListe;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IGestionTraitementDiffere> FTraitements;
  TRef<IPersistanceColonnes> FPersonnalisationListe;
  TypeImportsListeUtilisateurs FImports;
  TypeRecuperationVersionListeUtilisateurs FRecuperation;
  TCrochetsObjet FCrochetsObjet{"TFicheListeUtilisateurs",
                               {QL_CROCHET_CHAMP(TypeImportsListeUtilisateurs, ImporterTexte, FImports),
                                QL_CROCHET_CHAMP(TypeImportsListeUtilisateurs, ImporterLDAP, FImports),
                                QL_CROCHET_CHAMP(TypeRecuperationVersionListeUtilisateurs, RemplirVersions, FRecuperation),
                                QL_CROCHET_CHAMP(TypeRecuperationVersionListeUtilisateurs, ImportAutorise, FRecuperation),
                                QL_CROCHET_CHAMP(TypeRecuperationVersionListeUtilisateurs, RaisonRefus, FRecuperation),
                                QL_CROCHET_CHAMP(TypeRecuperationVersionListeUtilisateurs, Executer, FRecuperation)}};
  int32_t FNumeroServeurDonnees;
  std::unique_ptr<TContenuAffUtilisateur> FContenu;
  TListeSelec* FListe = nullptr;
  TMenuListeUtilisateurs* FMenu = nullptr;
  std::vector<uint32_t> FFamilles;
  bool FAvecRubriques = false;
};

} // namespace Quorlin
