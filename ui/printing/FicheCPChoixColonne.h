// The column chooser ("Personnalisation des listes"): the columns of one
// list displayed and hidden in a two-list transfer control, their order,
// and how many of the first ones form cumul levels.  Its decisions are a
// TModeleChoixColonne's; the window shows them.  The factory the console
// installs for every list's customisation command is
// TInstanciateurFicheCPColonne.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/list/I_FicheCPColonne.h"
#include "ui/printing/ModeleChoixColonne.h"

namespace Quorlin {

class TQLButton;
class TQLComboBox;
class TQLFlatBoutonImage;
class TQLGridPanel;
class TQLGroupBox;
class TQLLabel;
class TQLSkinPanel;
class TQLSkinTransfert;

QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_Titre, u"Personnalisation des listes")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_TitreGBDefinition, u"Définition des cumuls")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_NombreCumuls, u"Nombre de rubriques à cumuler :")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_Valider, u"Valider")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_Annuler, u"Annuler")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_LargeursParDefaut, u"Largeur par défaut des colonnes")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_DefinitionCumuls,
             u": seules les colonnes marquées de ce symbole sont cumulables, leur ordre détermine leur niveau de "
             u"cumul.")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_ColonnesAffichees, u"Colonnes affichées")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_ColonnesDisponibles, u"Colonnes cachées")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_Toutes, u"Toutes")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_Aucune, u"Aucune")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_ProblemeCumul,
             u"Seules les colonnes marquées de (Σ) peuvent être cumulables")
QL_RESSOURCE(FicheCP_ChoixColonne, FicheCP_ChoixColonne_RS_ModificationImpossible, u"Modification impossible")

class TFicheCPChoixColonne : public TImplemente<TQLSkinForm, IFicheCPChoixColonne> {
  using THerite = TImplemente<TQLSkinForm, IFicheCPChoixColonne>;
  QL_CLASSE(TFicheCPChoixColonne, TQLSkinForm)
public:
  explicit TFicheCPChoixColonne(TComponent* AOwner, int32_t ASkin = 1);
  ~TFicheCPChoixColonne() override;

  // --- IFicheCPChoixColonne ---------------------------------------------------------------
  void Initialiser(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t ANombreCumulables,
                   const String& ATitre, bool AAutoriserSansCumul, int32_t ANombreCumuls, int32_t ANombreCumulMax,
                   uint8_t AOptions) override;
  void AfficherBoutonLargeursParDefaut(std::function<void()> AAction) override;
  void SetDecorateur(const TRef<IDecorateurChoixColonne>& ADecorateur) override;
  void RetirerDecorateur() override;
  void Vider() override;
  void SetCumulsHorsOrdre(bool A) override { FModele.CumulsParMarque = A; }
  void SetAvecSurcolonnes(bool A) override { FModele.AvecSurcolonnes = A; }
  void SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>& ASurcolonnes, bool AAvecSurcolonnes) override;
  int32_t GetResultat(TypeResultatChoixColonnes& AResultat) override { return FModele.GetEtatColonnes(AResultat); }
  std::vector<String> GetNomsColonnesAffichees() override { return FModele.ClesAffichees(); }
  std::vector<TypeDescriptifColonne> GetDescriptifsResultat() override { return FModele.DescriptifsResultat(); }
  int32_t GetNombreCumuls() override { return FModele.NbCumuls(); }
  int32_t GetNombreCumulMax() override { return FModele.NbCumulsMax(); }
  bool GetToutesFixes() override { return FModele.ToutesFixes(); }
  String GetNomColonne(int32_t ACote, int32_t APosition) override { return FModele.CleLigne(ACote, APosition); }
  std::vector<String> GetColonnesCumulees() override { return FModele.ClesCumulees(); }
  std::map<String, TypeDescriptifColonne> GetDescriptifs() override { return FModele.Descriptifs(); }
  int32_t ShowModal() override;
  bool GetCumulsHorsOrdre() override { return FModele.CumulsParMarque; }

  const TModeleChoixColonne& Modele() const { return FModele; }
  TQLSkinTransfert* Transfert() const { return FTransfert; }
  const String& ContexteAide() const { return FContexteAide; }
  // Each list shows the short label beside the long one.
  bool AvecColonneLibelleCourt() const { return FAvecColonneLibelleCourt; }

  TQLSkinPanel* PanelPiedDePage = nullptr;
  TQLButton* BtnFermer = nullptr;
  TQLButton* BtnAnnuler = nullptr;
  TQLButton* BtnLargeursParDefaut = nullptr;
  // Shows the help sheet of the chooser's context.
  TQLFlatBoutonImage* BtnFicheAide = nullptr;
  TQLGroupBox* GB_DefinitionCumul = nullptr;
  TQLGridPanel* PanelDefinitionCumuls = nullptr;
  TQLLabel* LabelDefinitionCumuls = nullptr;
  TQLLabel* LabelNombreCumuls = nullptr;
  TQLComboBox* CBNombresCumuls = nullptr;

  void CBNombresCumulsChange(TObjet* Sender);
  // The text a dragged row shows: its long label, else its short one,
  // else its hint, after its glyph (as HTML) when it has one.  AZone 1 the
  // displayed list, AIndex from 0.
  String TexteGlisse(int32_t AZone, int32_t AIndex) const;

protected:
  TModeleChoixColonne& ModifierModele() { return FModele; }
  void DoPostResize() override;
  void Resize() override;
  // The definition of the cumuls wrapped to the group's width, the grid and
  // the group fitted to it.
  void AjusterDefinitionCumuls();
  // The transfer control's two lists shown again from the model.
  void ResynchroniserListes();

private:
  void RemplirCombo();
  void RemplirListes();
  void Actualiser();
  std::vector<int32_t> LignesSelectionnees() const;
  std::set<String> ClesSelectionnees() const;

  TModeleChoixColonne FModele;
  TQLSkinTransfert* FTransfert = nullptr;
  TRef<IDecorateurChoixColonne> FDecorateur;
  std::function<void()> FActionLargeursParDefaut;
  String FContexteAide;
  bool FAvecColonneLibelleCourt = false;
};

// The chooser over lists whose providers make columns by level: one level
// selector per provider that has a caption, above the two lists.
class TFicheCPChoixColonneDynamique : public TFicheCPChoixColonne {
  QL_CLASSE(TFicheCPChoixColonneDynamique, TFicheCPChoixColonne)
public:
  // Each provider is told the chooser was made (Commencer), in order.
  TFicheCPChoixColonneDynamique(TComponent* AOwner,
                                const std::vector<TRef<IUtilitaireAffichageColonneDynamique>>& AUtilitaires,
                                int32_t ASkin = 1);

  // The selector of the provider of that rank, nil without a caption.
  TQLComboBox* SelecteurNiveau(size_t ARang) const;
  // Provider ARang's columns follow the level chosen.
  void ChangerNiveau(size_t ARang, int32_t ANiveau);

  TQLSkinPanel* PanneauNiveaux = nullptr;

private:
  std::vector<TRef<IUtilitaireAffichageColonneDynamique>> FUtilitaires;
  std::vector<int32_t> FNiveauxInitiaux;
  std::vector<int32_t> FNiveaux;
  std::vector<TQLComboBox*> FSelecteurs;
};

class TInstanciateurFicheCPColonne : public TImplemente<TObjetInterfacable, IInstanciateurFicheChoixColonne> {
  QL_CLASSE(TInstanciateurFicheCPColonne, TObjetInterfacable)
public:
  TRef<IFicheCPChoixColonne> CreerFiche(TControl* AOwner) override;
  TRef<IFicheCPChoixColonne> CreerFicheDynamique(
      TControl* AOwner, const std::vector<TRef<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) override;
};

} // namespace Quorlin
