// The two lists of the family editor: the families of the user base, and
// the sub-families ("rubriques") of one family.  Each reads the console's
// copy of the base, takes names typed in place and sends creations,
// renames and deletions to the controller's services; the copy follows
// from the controller's notifications, the lists re-read it.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLContenuSelecAff.h"
#include "userbase/Types_BaseUtilisateurs.h"

#include <cstdint>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TBaseXiUTI;

QL_RESSOURCE(AffCP_FamillesBU, RS_Libelle, u"Libellé")
QL_RESSOURCE(AffCP_FamillesBU, RS_Genres, u"Genres")
QL_RESSOURCE(AffCP_FamillesBU, RS_Rubriques, u"Rubriques")
QL_RESSOURCE(AffCP_FamillesBU, RS_GenreUtilisateurs, u"Utilisateurs")
QL_RESSOURCE(AffCP_FamillesBU, RS_GenreGroupesUtilisateurs, u"Profils d'utilisation")
QL_RESSOURCE(AffCP_FamillesBU, RS_ConfirmerSuppressionLaSelection, u"Confirmez-vous la suppression de la sélection ?")
QL_RESSOURCE(AffCP_FamillesBU, RS_FamilleSur, u"famille sur")
QL_RESSOURCE(AffCP_FamillesBU, RS_FamillesSur, u"familles sur")
QL_RESSOURCE(AffCP_FamillesBU, RS_EstUtilisee, u"est utilisée")
QL_RESSOURCE(AffCP_FamillesBU, RS_SontUtilises, u"sont utilisés")
QL_RESSOURCE(AffCP_FamillesBU, RS_ConfirmerSaSuppression,
             u"Confirmez-vous sa suppression ainsi que celle de toutes les références à ses rubriques ?")
QL_RESSOURCE(AffCP_FamillesBU, RS_ConfirmerLeursSuppressions,
             u"Confirmez-vous leurs suppressions ainsi que celles de toutes les références à leurs rubriques ?")
QL_RESSOURCE(AffCP_FamillesBU, RS_RubriqueUtilisee, u"La rubrique sélectionnée est utilisée")
QL_RESSOURCE(AffCP_FamillesBU, RS_RubriquesUtilisees, u"Les rubriques sélectionnées sont utilisées")
QL_RESSOURCE(AffCP_FamillesBU, RS_RubriquesSurUtilisees,
             u"%d rubriques sur %d sont utilisées et ne peuvent pas être supprimées.")
QL_RESSOURCE(AffCP_FamillesBU, RS_ConfirmerAutresSelection,
             u"Confirmez vous la suppression des autres rubriques sélectionnées ?")
QL_RESSOURCE(AffCP_FamillesBU, RS_DonneeExisteDeja, u"Cette donnée existe déjà !")
QL_RESSOURCE(AffCP_FamillesBU, AffCP_FamillesBU_RS_CreationImpossible, u"Création impossible !")
QL_RESSOURCE(AffCP_FamillesBU, AffCP_FamillesBU_RS_ModificationImpossible, u"Modification impossible !")
QL_RESSOURCE(AffCP_FamillesBU, AffCP_FamillesBU_RS_SuppressionImpossible, u"Suppression impossible !")

// The labels of the genres present, sorted, joined with ", "; empty for none.
String TexteGenresFamilles(TypeGenresFamillesBU AGenres);

struct TypeAffFamilleBU {
  int32_t FValeurTri = 0;
  uint32_t NumeroFamille = 0;
  String Nom;
  TypeGenresFamillesBU GenresFamilles;
  String StrGenres;  // filled when first shown
};
QL_CHAMPS(TypeAffFamilleBU, FValeurTri, NumeroFamille, Nom, GenresFamilles, StrGenres)

struct TypeAffSousFamilleBU {
  int32_t FValeurTri = 0;
  uint32_t NumeroSousFamille = 0;
  String Nom;
};
QL_CHAMPS(TypeAffSousFamilleBU, FValeurTri, NumeroSousFamille, Nom)

class TTableAffFamillesBU : public TTableAff<TypeAffFamilleBU> {
public:
  explicit TTableAffFamillesBU(IGestionBaseUtilisateurs* ABaseUTI);

  bool EstVisible(uint32_t) override { return true; }
  // By name in the user's locale, letter case aside, then by number,
  // whatever the sort columns.
  int32_t Comparer(const void* A, const void* B) override;
  void GetTexteCellule(String& ATexte, uint32_t ANumero, const TypeAffFamilleBU& ALigne, int32_t AColonne) override;
  // The genres' text, or a name the row lacks, read when first needed.
  bool CalculerValeurTri(TypeAffFamilleBU& ALigne, int32_t AColonne) override;

  // Every family of the base, whatever its genres.
  void Remplir();
  void RemplirArticle(TypeAffFamilleBU& ALigne, uint32_t ANumeroFamille);
  TBaseXiUTI* Base() const;

private:
  TRef<IGestionBaseUtilisateurs> FBaseUTI;
};

class TTableAffSousFamillesBU : public TTableAff<TypeAffSousFamilleBU> {
public:
  explicit TTableAffSousFamillesBU(IGestionBaseUtilisateurs* ABaseUTI);

  bool EstVisible(uint32_t) override { return true; }
  int32_t Comparer(const void* A, const void* B) override;
  void GetTexteCellule(String& ATexte, uint32_t ANumero, const TypeAffSousFamilleBU& ALigne,
                       int32_t AColonne) override;
  bool CalculerValeurTri(TypeAffSousFamilleBU& ALigne, int32_t AColonne) override;

  // The sub-families of that family, which the table remembers.
  void Remplir(uint32_t ANumeroFamille);
  void RemplirArticle(TypeAffSousFamilleBU& ALigne, uint32_t ANumeroSousFamille);
  // 0 until the first fill.
  uint32_t NumeroFamille = 0;
  TBaseXiUTI* Base() const;

private:
  TRef<IGestionBaseUtilisateurs> FBaseUTI;
};

class TContenuFamillesBU : public TContenuSelecAff<TypeAffFamilleBU> {
public:
  // Owns ATable.
  TContenuFamillesBU(TTableAffFamillesBU* ATable, IGestionBaseUtilisateurs* ABaseUTI);

  TTableAffFamillesBU* GetTableAffFamilles() const { return static_cast<TTableAffFamillesBU*>(FTable); }

  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  // One element: its name as the text, refused when the family is gone.
  bool AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements, String& AMessage) override;
  // Asks, sends every selected family, reloads; always False.
  bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  bool TraiterException(int32_t AContexte, const std::exception& E) override;
  void AjouterLigneTable(const TypeAffFamilleBU& ALigne, uint32_t& ANumero) override;
  void ApresEditionCellule(uint32_t ANumero, const TypeAffFamilleBU& ALigne, int32_t AColonne) override;
  bool AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                        TypeAffFamilleBU& ALigne) override;

private:
  TRef<IGestionBaseUtilisateurs> FBaseUTI;
};

class TContenuSousFamillesBU : public TContenuSelecAff<TypeAffSousFamilleBU> {
public:
  TContenuSousFamillesBU(TTableAffSousFamillesBU* ATable, IGestionBaseUtilisateurs* ABaseUTI);

  TTableAffSousFamillesBU* GetTableAffSousFamilles() const { return static_cast<TTableAffSousFamillesBU*>(FTable); }

  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  bool AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements, String& AMessage) override;
  // Only the sub-families no relation uses are sent.
  bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  bool TraiterException(int32_t AContexte, const std::exception& E) override;
  void AjouterLigneTable(const TypeAffSousFamilleBU& ALigne, uint32_t& ANumero) override;
  void ApresEditionCellule(uint32_t ANumero, const TypeAffSousFamilleBU& ALigne, int32_t AColonne) override;
  bool AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                        TypeAffSousFamilleBU& ALigne) override;

private:
  TRef<IGestionBaseUtilisateurs> FBaseUTI;
};

} // namespace Quorlin
