// The context menu of the user list: built anew at every opening for the
// selected rows, it gathers the commands on the selected users (families,
// address fields, calling codes, status, passwords, PIN, external
// identifiers, deletion), decides which are enabled and what the list does
// after each.  The commands themselves are the list content's.
#pragma once

#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "platform/ihm/Control.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuModifier, u"Modifier")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuCodePostal, u"Code postal")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuVille, u"Ville")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuRegion, u"État/Province/Région")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuPays, u"Pays")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuIndicatif, u"Indicatif téléphonique")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuIndicatifFixe, u"Fixe...")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuIndicatifPortable, u"Portable...")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuStatut, u"Statut de l'utilisateur")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuReinitialiserMotDePasse, u"Réinitialiser le mot de passe")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuMotDePasse, u"Mot de passe")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuForcerChangementMotDePasse, u"Forcer le changement de mot de passe")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuNouveauCodePIN, u"Générer un nouveau code PIN")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuEffacerCAS, u"Effacer les identifiants CAS")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuEffacerWsFed, u"Effacer les identifiants WS-Federation")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuEffacerSaml, u"Effacer les identifiants SAML")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuDesactiverActiver, u"Désactiver / Activer")
QL_RESSOURCE(MenuListeUtilisateurs, RS_MenuSupprimerSelection, u"Supprimer la sélection")

class TListeSelec;
class TMenuItem;
class TQLPopupMenu;

// The commands on the selected users that the list content does not run
// itself yet; an item whose command is not set is shown disabled.  The
// Boolean answers say whether something changed (the list is then
// refreshed).
struct TypeCommandesMenuUtilisateurs {
  using TCommandeListe = std::function<void(TListeSelec*)>;
  using TCommandeSelection = std::function<bool(TListeSelec*, const std::vector<int32_t>&)>;
  using TEffacement = std::function<void(TListeSelec*, const std::vector<int32_t>&)>;

  // AFamille 0: every family of users.
  std::function<void(TListeSelec*, uint32_t AFamille)> ModifierFamille;
  TCommandeListe ModifierCodePostal, ModifierVille, ModifierRegion, ModifierPays, ModifierIndicatifTelFixe;
  TCommandeSelection ModifierStatut, ReinitialiserMotDePasse, ModifierMotDePasse, ForcerChangementMotDePasse;
  // Whether a forced password change is possible for the selection.
  TCommandeSelection PeutForcerChangementMotDePasse;
  TEffacement EffacerIdentifiantsCAS, EffacerIdentifiantsWsFed, EffacerIdentifiantsSaml;
};

class TMenuListeUtilisateurs : public TComponent {
  QL_CLASSE(TMenuListeUtilisateurs, TComponent)
public:
  // Owned by the list's screen.  AContenu: the list's content, not owned.
  // AActualiserListe: the screen's full rebuild, run after a family
  // assignment (which can change the family columns and the rubrics).
  TMenuListeUtilisateurs(TComponent* AOwner, TContenuAffUtilisateur* AContenu,
                         IInformationApplication* AInformationApplication, std::function<void()> AActualiserListe);
  ~TMenuListeUtilisateurs() override;

  // The list's context-menu provider: empties AMenu, then fills it for the
  // elements ASelection of AListe.
  void SurMenuPopupListe(TQLPopupMenu* AMenu, TListeSelec* AListe, const std::vector<int32_t>& ASelection);

  TypeCommandesMenuUtilisateurs Commandes;
  TCrochetsObjet FCrochetsObjet{
      "TMenuListeUtilisateurs",
      {
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierFamille, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierCodePostal, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierVille, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierRegion, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierPays, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierIndicatifTelFixe, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierStatut, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ReinitialiserMotDePasse, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ModifierMotDePasse, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, ForcerChangementMotDePasse, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, PeutForcerChangementMotDePasse, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, EffacerIdentifiantsCAS, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, EffacerIdentifiantsWsFed, Commandes),
       QL_CROCHET_CHAMP(TypeCommandesMenuUtilisateurs, EffacerIdentifiantsSaml, Commandes)}};

private:
  // The display-table articles of the elements.
  std::vector<uint32_t> Articles(const std::vector<int32_t>& ASelection) const;
  // An enabled sub-item of AParent that clicks nothing (a sub-menu).
  TMenuItem* SousMenu(TMenuItem* AParent, const String& ACaption);
  // A sub-item of AParent running AAction, disabled without one.
  TMenuItem* Ajouter(TMenuItem* AParent, const String& ACaption, std::function<void()> AAction, bool AEnabled = true);

  TContenuAffUtilisateur* FContenu;
  TRef<IInformationApplication> FInformationApplication;
  std::function<void()> FActualiserListe;
};

} // namespace Quorlin
