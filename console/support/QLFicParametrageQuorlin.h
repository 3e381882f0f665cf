// The dynamic options window: the options of one or more option sets in a
// list grouped by set, whose values a developer or an administrator
// changes one by one (through the value editor), resets to their defaults,
// and whose saved files he writes or deletes.  Three uses: the console's
// own options, applied at once (a modeless window that owns its sets); a
// controller's options, whose save and delete buttons only record the sets
// to save or to delete on the controller; and the window's test set.
#pragma once

#include "application/OptionsWrapper.h"
#include "console/core/DialoguesServeurAdministre.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/ObjetInterfacable.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"
#include "ui/listframework/XiTableAffListe.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TMenuItem;
class TQLButton;
class TQLFicheParametrageQuorlin;
class TQLPopupMenu;
class TQLSkinListe;
class TQLSkinPanel;

QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_TitreConfiguration, u"Configuration")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_OptionsDynamiques, u"Options dynamiques")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_JeuxDeTests, u"Jeux de tests")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Ok, u"Ok")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Fermer, u"Fermer")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Annuler, u"Annuler")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Exemple, u"Exemple")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_ValeursParDefaut,
             u"Réinitialiser les valeurs par defaut [DEPLOYES]")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Sauvegarder, u"Sauvegarder")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_SupprimerSauvegarde, u"Supprimer sauvegarde")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_HintSauvegarde, u"Sauvegarder les options")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_ValeurParDefaut, u"Valeur par défaut")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Identifiant, u"Identifiant")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Description, u"Description")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Type, u"Type")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Valeur, u"Valeur")
QL_RESSOURCE(QLFicParametrageQuorlin, QLFicParametrageQuorlin_RS_Defaut, u"Défaut")

QL_ENUMERATION(TypeColonneListe, colId, colProp, colDesc, colType, colVal, colDefault)

// The texts of an option row, in FInfos.
inline constexpr size_t KInfoIdentifiant = 0, KInfoDescription = 1, KInfoType = 2, KInfoValeur = 3;

// One row: the hidden top row, a set's group row (its name in the
// description's place), or an option.  A row whose two parent fields are 0
// carries no option.
struct TypeOption {
  int32_t FChampTri = 0;
  bool FVisible = false;
  bool FRootCumul = false;
  uint32_t FPereBackup = 0;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  std::vector<String> FInfos;
  // The option's rank in its set, from 0.
  int32_t FIdxWrapper = 0;
  // The set's position among the window's sets (a record table copies its
  // records: the set itself is the window's).
  int32_t FWrapper = -1;
  bool FDefault = false;

  bool EstOption() const { return FPereBackup != 0 || FNumeroPere != 0; }
};
QL_CHAMPS(TypeOption, FChampTri, FVisible, FRootCumul, FPereBackup, FNumeroPere, FEstDeploye, FInfos, FIdxWrapper,
          FWrapper, FDefault)

class TTableAffOptions : public TXiTableAffListe<TypeOption> {
  QL_CLASSE(TTableAffOptions, TXiTableAffListe<TypeOption>)
public:
  TTableAffOptions();
  ~TTableAffOptions() override;

  // The top row, then per set its group row (expanded) and its options,
  // with their texts and default flags; the sets are reinitialised first.
  void Remplir(const std::vector<TOptionsWrapper*>& AWrappers);
  // The texts and the default flag of an option row from its set again.
  void Actualiser(uint32_t ANumero, const std::vector<TOptionsWrapper*>& AWrappers);
  // Tree mode: group rows shown, options under expanded groups; flat mode:
  // every option, no group row.
  void SetModeArbre(bool AArbre);
  bool ModeArbre() const { return FModeArbre; }
  void SetColonneTri(TypeColonneListe AColonne);
  TypeColonneListe ColonneTri() const { return FColonneTri; }
  uint32_t NumeroTop() const { return FNumeroTop; }
  // The option rows, in the table's order.
  std::vector<uint32_t> NumerosOptions() const;

  bool PasseFiltreContenu(const TypeOption& ALigne) override;
  int32_t ComparerContenus(const TypeOption& A, const TypeOption& B) override;
  TypeInfoCumul InfoCumulContenu(uint32_t ANumero, const TypeOption& ALigne) override;
  bool EstDeployableContenu(uint32_t, const TypeOption& ALigne) override { return ALigne.FRootCumul; }

private:
  bool FModeArbre = true;
  TypeColonneListe FColonneTri = TypeColonneListe::colProp;
  uint32_t FNumeroTop = 0;
};

class TInfoColonneOption : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneOption, TQLInfoColonneClientGraphique)
public:
  TInfoColonneOption(TQLFicheParametrageQuorlin* AFiche, TypeColonneListe AColonne, const String& ATitre,
                     int32_t AMaxChars);
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState AState, TypeInfosCell& AInfosCell) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TypeColonneListe FColonne;

private:
  TQLFicheParametrageQuorlin* FFiche;
};

class TQLFicheParametrageQuorlin : public TImplemente<TQLSkinForm, IOptionSaisiesDiverses> {
  QL_CLASSE(TQLFicheParametrageQuorlin, TQLSkinForm)
public:
  // AOwner nil: the main form.  ANomsSeulement: Save and Delete only
  // record the sets' names.
  TQLFicheParametrageQuorlin(TComponent* AOwner, const String& ACaption, TQLSkinData* ASkin, bool AAvecExemple,
                             bool ANomsSeulement);
  ~TQLFicheParametrageQuorlin() override;

  static TQLFicheParametrageQuorlin* CreerFiche(const String& ACaption, TQLSkinData* ASkin, bool AAvecExemple,
                                                bool ANomsSeulement);
  // The set asks this window for its values from now on.
  void AjouterWrapper(TOptionsWrapper* AWrapper);
  // The sets are the window's from now on; every change is applied at
  // once; closing the window frees it.
  void PrendreWrappers(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers);

  // The list filled again from the sets.
  void Remplir();
  // What a click in that column of an option row does; nothing on another
  // row.
  void Editer(uint32_t ANumero, TypeColonneListe AColonne);
  void CmdValeurParDefautClick();
  void BtnValeursParDefautClick();
  void BtnSaveClick();
  void BtnDeleteClick();
  void BtnDemoClick();
  void ListeParamBoutonNiveauClick();
  void ListeParamSurTrierColonnes();
  void ListeParamSurAfficherInfos();
  String TexteHint(uint32_t ANumero) const;

  // IOptionSaisiesDiverses: AProprietaire, the control to centre on.
  bool Saisir(TypeValeurProp& AValeur, const String& ACaption, void* AProprietaire,
              const std::vector<String>& AListeEnum, int32_t AMinEnum) override;

  TTableAffOptions* Table() const { return FTable.Get(); }
  const std::vector<TOptionsWrapper*>& Wrappers() const { return FWrappers; }
  bool ModeImmediat() const { return FImmediat; }
  bool NomsSeulement() const { return FNomsSeulement; }
  const TypeEnsemble<String>& ASauvegarder() const { return FASauvegarder; }
  const TypeEnsemble<String>& ASupprimer() const { return FASupprimer; }

  TQLSkinPanel* PanelBouton = nullptr;
  TQLButton* BtnFermer = nullptr;
  TQLButton* BtnAnnuler = nullptr;
  TQLButton* BtnDemo = nullptr;
  TQLSkinPanel* PanelValeursParDefaut = nullptr;
  TQLButton* BtnValeursParDefaut = nullptr;
  TQLButton* BtnSave = nullptr;
  TQLButton* BtnDelete = nullptr;
  TQLSkinListe* ListeParam = nullptr;
  TQLPopupMenu* PopUpListe = nullptr;
  TMenuItem* CmdValeurParDefaut = nullptr;

  // How the modal windows are shown (ShowModal unless a test answers them)
  // and where the modeless one goes once built (shown unless a test takes
  // it).
  static std::function<TModalResult(TQLFicheParametrageQuorlin*)> AfficherModal;
  static std::function<void(TQLFicheParametrageQuorlin*)> AfficherNonModal;

protected:
  void AvantAffichage() override;

private:
  void CreerColonnes();
  void AjusterLignes();
  void Appliquer(TOptionsWrapper* AWrapper);
  void RemettreParDefaut(const std::vector<uint32_t>& ANumeros);
  TOptionsWrapper* WrapperDe(const TypeOption& ALigne) const;

  std::vector<TOptionsWrapper*> FWrappers;
  std::vector<std::unique_ptr<TOptionsWrapper>> FWrappersPossedes;
  TRef<TTableAffOptions> FTable;
  bool FImmediat = false;
  bool FNomsSeulement = false;
  TypeEnsemble<String> FASauvegarder;
  TypeEnsemble<String> FASupprimer;
};

// A modal window over one set, its saved file loaded first; the modal
// result.
TModalResult EditerOptions(TOptionsWrapper* AWrapper, const String& ACaption, TQLSkinData* ASkin, bool AAvecExemple);
// A modal window in names-only mode: True when closed with OK, with the
// names of the sets to save and of those whose file is to be deleted.
bool EditerOptionsServeur(const std::vector<TOptionsWrapper*>& AWrappers, const String& ACaption,
                          std::vector<String>& AASauvegarder, std::vector<String>& AASupprimer);
// A modeless window that owns the sets and applies every change at once.
TQLFicheParametrageQuorlin* OuvrirOptionsImmediates(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
                                                    const String& ACaption, TQLSkinData* ASkin, bool AAvecExemple);

// The links' dialogs given, but a controller's options edited in the
// window above (EditerOptionsServeur).
class TDialoguesAvecOptionsServeur : public TImplemente<TObjetInterfacable, IDialoguesServeurAdministre> {
  QL_CLASSE(TDialoguesAvecOptionsServeur, TObjetInterfacable)
public:
  explicit TDialoguesAvecOptionsServeur(const TRef<IDialoguesServeurAdministre>& AAutres) : FAutres(AAutres) {}

  bool SaisirLogin(const String& ALoginPropose, String& ALogin, String& AMotDePasse) override {
    return FAutres && FAutres->SaisirLogin(ALoginPropose, ALogin, AMotDePasse);
  }
  bool SaisirNouvelUtilisateur(const String& ATitre, const String& AExplication,
                               TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                               IInformationApplication* AInformationApplication, String& ANom, String& APrenom,
                               String& ALogin, String& AMotDePasse) override {
    return FAutres && FAutres->SaisirNouvelUtilisateur(ATitre, AExplication, AOptions, ATailleMin,
                                                       AInformationApplication, ANom, APrenom, ALogin, AMotDePasse);
  }
  bool SaisirLibelles(const String& ATitre, String& ANom, String& ADescriptif) override {
    return FAutres && FAutres->SaisirLibelles(ATitre, ANom, ADescriptif);
  }
  bool EditerOptions(const String& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                     std::vector<String>& AOptionsASauvegarder, std::vector<String>& AFichiersASupprimer) override {
    return EditerOptionsServeur(AWrappers, ATitre, AOptionsASauvegarder, AFichiersASupprimer);
  }

private:
  TRef<IDialoguesServeurAdministre> FAutres;
};

} // namespace Quorlin
