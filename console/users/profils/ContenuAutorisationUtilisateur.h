// The content of the check list in which the profiles screen shows and
// changes the rights of the selected profiles for one category: the
// category's rights as a tree (headings, rights, sub-rights), each right
// ticked when every selected profile holds it, unticked when none does and
// mixed otherwise; which lines may change; and every change written at once
// into each selected profile through the rights manager (the controller
// stores it; the next rebuild shows what it stored).
#pragma once

#include "console/users/profils/CatalogueAutorisations.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLContenuSelecBalaise.h"

#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IGestionDroitsFonctionnelsAdmin;
struct IInformationApplication;
class TQLPngImage;

QL_RESSOURCE(SupContenuAutorisationUtilisateur, RS_HintSansConsultationEnseignants,
             u"Vous ne pouvez autoriser ce droit sans autoriser la consultation des enseignants dans la catégorie "
             u"Enseignants")
QL_RESSOURCE(SupContenuAutorisationUtilisateur, RS_HintEspaceSecretariat,
             u"Cette autorisation est aussi valable pour une connexion à l'Espace Secrétariat")
QL_RESSOURCE(SupContenuAutorisationUtilisateur, RS_HintCreerCours,
             u"Pour créer les cours placés à partir de la grille, il faut les droits de créer et de modifier les cours")
QL_RESSOURCE(SupContenuAutorisationUtilisateur, RS_HintSallesNonLimitees,
             u"Un utilisateur ayant accès à une salle pourra toujours l'affecter à un cours dont l'accès n'est pas "
             u"limité")
QL_RESSOURCE(SupContenuAutorisationUtilisateur, RS_HintMonoposte, u"Ce droit ne s'applique pas sur Varnelle Monoposte")

// The kinds of line.
inline constexpr TypeGenreLigne cGenreLigneEnteteDroits = 1;
inline constexpr TypeGenreLigne cGenreLigneDroit = 2;
inline constexpr TypeGenreLigne cGenreLigneSousDroit = 3;

class TContenuAutorisationUtilisateur : public TContenuSelecBalaise {
public:
  TContenuAutorisationUtilisateur(IInformationApplication* AInformationApplication, bool AEstSuperAdministrateur);

  // Not owned.
  void SetImages(TQLPngImage* AImageInfos, TQLPngImage* AImageAttention, TQLPngImage* AImageEspaceSecretariat);
  // Before each change of category.
  void SetContexte(IGestionBaseUtilisateurs* AAccesBase, IGestionDroitsFonctionnelsAdmin* AGestionDroits,
                   const std::vector<uint32_t>& AProfilsSelectionnes, bool AEstSuperAdministrateur);
  // The section shown, in the kind's list of categories; the list is then
  // refreshed by the caller.
  void SetSectionAdministration(uint8_t ASection);
  void SetSectionModification(uint8_t ASection);
  void SetSectionConsultation(uint8_t ASection);

  TypeGenreSection GenreSection() const { return FGenreSection; }
  int32_t Section() const;
  TypeEnumerationUA Enumeration() const;

  // Of a value of the current enumeration, over the selected profiles the
  // profile table still holds: unticked, ticked or mixed (a heading reads
  // unticked).
  TypeEtatCoche GetEtatDroit(int32_t AValeur);
  TypeCliquabiliteLigne GetCliquabiliteDroit(int32_t AValeur);
  // Sets or clears the line's right in each selected profile, with its
  // sub-rights cleared or its right set along.
  void AppliquerCoche(const TypeContenuLigne& ALigne, bool AValeur);
  // The hint a line forces whatever the mouse is over (the teachers' lines
  // of the consultation hours, the local base on a single-user
  // application); empty for the others.
  String HintForceLigne(const TypeContenuLigne& ALigne);
  // The picture at the right end of a line's cell; null for most.
  TQLPngImage* ImageDeLigne(const TypeContenuLigne& ALigne) const;

  // --- overrides ---------------------------------------------------------------------------------
  void CreerLignes() override;
  void GetTexteChamp(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) override;
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  bool RemplirOptionsLigne(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne,
                           int32_t AElement, TypeOptionsAffichageCellule& AOptions) override;
  TQLPngImage* GetImageLigne(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne,
                             int32_t AElement, TypeOptionsAffichageImageCellule& AOptionsImage) override;
  void GetHintLigne(String& ATexte, TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne,
                    int32_t AColonne, int32_t AElement, bool& AForcer) override;
  // The user's ticks and unticks are written, then the lines rebuilt from
  // what the profiles hold.
  void ApresChangementEtat(TListeSelec* AListe) override;

private:
  // The rights of the selected profiles the table still holds, in order.
  std::vector<std::pair<uint32_t, EnsembleDroitsFonctionnels>> DroitsSelection();
  TypeEtatCoche EtatDroit(TypeEnumerationUA AEnum, int32_t AValeur);
  void AppliquerDroit(int32_t AValeur, bool AValeurDroit, EnsembleDroitsFonctionnels& ADroits);
  bool ProfilAvecAffectations(uint32_t AProfil);
  bool EstMonoposte();
  bool EstLigneBaseLocale(int32_t AValeur) const;

  TRef<IInformationApplication> FInformationApplication;
  TypeGenreSection FGenreSection = TypeGenreSection::Modification;
  uint8_t FSectionModification = 0;
  uint8_t FSectionConsultation = 0;
  TRef<IGestionDroitsFonctionnelsAdmin> FGestionDroitsFonctionnels;
  TRef<IGestionBaseUtilisateurs> FAccesBase;
  std::vector<uint32_t> FProfilsSelectionnes;
  TQLPngImage* FImageInfos = nullptr;
  TQLPngImage* FImageAttention = nullptr;
  TQLPngImage* FImageEspaceSecretariat = nullptr;
  bool FEstSuperAdministrateur = false;
  bool FApplicationEnCours = false;
};

} // namespace Quorlin
