// The pickers of a user's country, region and city: the selection dialog
// over the table of the user base's copy, a first line meaning no value,
// the entries in name order; the administrator also creates, renames and
// deletes entries in place.  Nothing is written into the copy: every
// change is a call of the table's service, and the copy follows it by
// notification.  Names are trimmed and never empty.
#pragma once

#include "ui/listframework/QLContenuSelecXiEditable.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/TableUTI_Lieux.h"

namespace Quorlin {

class TBaseXiUTI;

QL_RESSOURCE(FicheCP_SelecLieuxBU, Chaines_CP_RS_Aucun, u"Aucun")
QL_RESSOURCE(FicheCP_SelecLieuxBU, Chaines_CP_RS_Aucune, u"Aucune")
QL_RESSOURCE(FicheCP_SelecLieuxBU, Chaines_CP_RS_Code, u"Code")
QL_RESSOURCE(FicheCP_SelecLieuxBU, Chaines_CP_RS_Nom, u"Nom")
QL_RESSOURCE(FicheCP_SelecLieuxBU, Chaines_CP_RS_ConfirmationSuppression, u"Confirmez-vous cette suppression ?")
QL_RESSOURCE(FicheCP_SelecLieuxBU, ChainesStd_RS_SuppressionImpossible, u"Suppression impossible !")
QL_RESSOURCE(FicheCP_SelecLieuxBU, ChainesStd_RS_CreationImpossible, u"Création impossible !")
QL_RESSOURCE(FicheCP_SelecLieuxBU, ChainesStd_RS_ModificationImpossible, u"Modification impossible !")

QL_RESSOURCE(FicheCP_SelecPaysBU, SelecPaysBU_RS_Titre, u"Pays")
QL_RESSOURCE(FicheCP_SelecPaysBU, SelecPaysBU_RS_Nationalite, u"Nationalité")
QL_RESSOURCE(FicheCP_SelecPaysBU, SelecPaysBU_RS_Doublon, u"Ce pays est déjà dans la liste")
QL_RESSOURCE(FicheCP_SelecPaysBU, SelecPaysBU_RS_TousUtilises, u"Le(s) pays sélectionné(s) est (sont) utilisé(s).")
QL_RESSOURCE(FicheCP_SelecPaysBU, SelecPaysBU_RS_ConfirmationPartielle,
             u"Seuls les pays inutilisés (%0:s) seront supprimés.\r\nConfirmez-vous la suppression ?")
QL_RESSOURCE(FicheCP_SelecPaysBU, SelecPaysBU_RS_UnRestant, u"Le pays n'a pas pu être supprimé car il est utilisé.")
QL_RESSOURCE(FicheCP_SelecPaysBU, SelecPaysBU_RS_PlusieursRestants,
             u"pays n'ont pas pu être supprimés car ils sont utilisés.")

QL_RESSOURCE(FicheCP_SelecRegionBU, SelecRegionBU_RS_Titre, u"Régions")
QL_RESSOURCE(FicheCP_SelecRegionBU, SelecRegionBU_RS_Doublon, u"Cette région est déjà dans la liste")
QL_RESSOURCE(FicheCP_SelecRegionBU, SelecRegionBU_RS_TousUtilises, u"Les régions sélectionnées (%0:s) sont utilisées.")
QL_RESSOURCE(FicheCP_SelecRegionBU, SelecRegionBU_RS_ConfirmationPartielle,
             u"Seules les régions inutilisées (%0:s) seront supprimées.\r\nConfirmez-vous la suppression ?")
QL_RESSOURCE(FicheCP_SelecRegionBU, SelecRegionBU_RS_UnRestant,
             u"La province n'a pas pu être supprimée car elle est utilisée.")
QL_RESSOURCE(FicheCP_SelecRegionBU, SelecRegionBU_RS_PlusieursRestants,
             u"provinces n'ont pas pu être supprimées car elles sont utilisées.")

QL_RESSOURCE(FicheCP_SelecVilleBU, SelecVilleBU_RS_Titre, u"Villes")
QL_RESSOURCE(FicheCP_SelecVilleBU, SelecVilleBU_RS_Doublon, u"Cette ville est déjà dans la liste")
QL_RESSOURCE(FicheCP_SelecVilleBU, SelecVilleBU_RS_TousUtilises, u"Les villes sélectionnées (%0:s) sont utilisées.")
QL_RESSOURCE(FicheCP_SelecVilleBU, SelecVilleBU_RS_ConfirmationPartielle,
             u"Seules les villes inutilisées (%0:s) seront supprimées.\r\nConfirmez-vous la suppression ?")
QL_RESSOURCE(FicheCP_SelecVilleBU, SelecVilleBU_RS_UnRestant,
             u"La ville n'a pas pu être supprimée car elle est utilisée.")
QL_RESSOURCE(FicheCP_SelecVilleBU, SelecVilleBU_RS_PlusieursRestants,
             u"villes n'ont pas pu être supprimées car elles sont utilisées.")

// The texts of one picker.
struct TypeTextesSelecLieuBU {
  String Duplicata;
  String TousUtilises;       // %0:s: the number of selected lines (unused by the country's)
  String ConfirmationPartielle;  // %0:s: the number of entries deleted
  String UnRestant;
  String PlusieursRestants;  // after "remaining/candidates "
};

// What the three pickers share: the first line, one selected line to
// validate, trimmed non-empty inputs, the deletion of the unused entries
// and the refusals.
template <class T> class TContenuSelecLieuBU : public TContenuSelecXiEditable<T> {
  using THerite = TContenuSelecXiEditable<T>;

public:
  // Columns: titles, input limits in characters.
  struct TypeColonne {
    String Titre;
    int32_t LongueurMax;
  };

  TContenuSelecLieuBU(TBaseXiUTI* ABase, TIndexComparaison_* AIndexNom, const std::vector<uint32_t>& ASelection,
                      TypeTextesSelecLieuBU ATextes, std::vector<TypeColonne> AColonnes);

  const TypeTextesSelecLieuBU& Textes() const { return FTextes; }

  // --- the list's hooks ---
  // Exactly one line, the first or an entry.
  bool ControlerValidation(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
                           const std::vector<int32_t>& ADeselectionnes) override;
  bool AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements, String& AMessage) override;
  bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  void SupprimerElements(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  bool TraiterException(int32_t AContexte, const std::exception& E) override;
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;

protected:
  bool Saisir(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t ACol, int32_t ARow, T& AContenu) override;
  // The field of a column, to read and write.
  virtual String& Champ(T& AContenu, int32_t ACol) = 0;
  // The table's service deletes these entries (ascending), going on after
  // a failure.
  virtual void SupprimerTableau(const std::vector<uint32_t>& ANumeros) = 0;
  // The text typed in a cell: its input limit, Enter or Tab to end it,
  // empty counts as cancelled.  Tests type through it.
  virtual bool SaisirTexte(TListeSelec* AListe, int32_t ALongueurMax, String& ATexte);
  // A conflict with another entry (shown, nothing sent): True when free.
  bool NomLibre(uint32_t ATrouve, uint32_t ANumero);

  TBaseXiUTI* FBase;
  TypeTextesSelecLieuBU FTextes;
  std::vector<TypeColonne> FColonnes;
  // Chosen by the confirmation, deleted after it.
  std::vector<uint32_t> FCandidats;
};

class TContenuSelecPays : public TContenuSelecLieuBU<TypePaysBU> {
public:
  TContenuSelecPays(TBaseXiUTI* ABase, const std::vector<uint32_t>& ASelection);

protected:
  String GetTexteChamp(uint32_t ANumero, const TypePaysBU& AArticle, int32_t ACol) override;
  String& Champ(TypePaysBU& AContenu, int32_t ACol) override;
  void Creer(const TypePaysBU& AContenu, uint32_t& ANumero) override;
  void Modifier(uint32_t ANumero, const TypePaysBU& AContenu, int32_t ACol) override;
  void ModifierLigne(const TypePaysBU& AContenu, uint32_t ANumero, int32_t ARow) override;
  void SupprimerTableau(const std::vector<uint32_t>& ANumeros) override;
  virtual TRef<IServicePaysBU> Service();
};

// Regions and cities share one shape.
template <class T, class I> class TContenuSelecLieuNommeBU : public TContenuSelecLieuBU<T> {
public:
  TContenuSelecLieuNommeBU(TBaseXiUTI* ABase, TXiLieuNomme_Base<T>* ATable, uint32_t ANumero,
                           TypeTextesSelecLieuBU ATextes);

protected:
  String GetTexteChamp(uint32_t ANumero, const T& AArticle, int32_t ACol) override;
  String& Champ(T& AContenu, int32_t ACol) override;
  void Creer(const T& AContenu, uint32_t& ANumero) override;
  void Modifier(uint32_t ANumero, const T& AContenu, int32_t ACol) override;
  void ModifierLigne(const T& AContenu, uint32_t ANumero, int32_t ARow) override;
  void SupprimerTableau(const std::vector<uint32_t>& ANumeros) override;
  virtual TRef<I> Service();

  TXiLieuNomme_Base<T>* FTable;
};

class TContenuSelecRegionBU : public TContenuSelecLieuNommeBU<TypeRegionBU, IServiceRegionBU> {
public:
  TContenuSelecRegionBU(TBaseXiUTI* ABase, uint32_t ANumero);
};

class TContenuVilleBU : public TContenuSelecLieuNommeBU<TypeVilleBU, IServiceVilleBU> {
public:
  TContenuVilleBU(TBaseXiUTI* ABase, uint32_t ANumero);
};

// The choice of the country (region, city) of users, starting from the
// given number (0: none).  True when validated: the number is then the
// entry chosen, 0 for the first line.
bool SaisirPaysBU(TBaseXiUTI* ABase, uint32_t& ANumeroPays);
bool SaisirRegionBU(TBaseXiUTI* ABase, uint32_t& ANumeroRegion);
bool SaisirVilleBU(TBaseXiUTI* ABase, uint32_t& ANumeroVille);

// The dialog of one of them over a content (which it does not own), for
// the routines and the tests.
bool SaisirLieuBU(TContenuSelecXi* AContenu, const String& ATitre, const std::vector<int32_t>& AColonnes,
                  const std::vector<int32_t>& ALargeurs, const std::vector<int32_t>& AEditables,
                  const String& ALigneSpeciale, uint32_t& ANumero);

extern template class TContenuSelecLieuBU<TypePaysBU>;
extern template class TContenuSelecLieuBU<TypeRegionBU>;
extern template class TContenuSelecLieuBU<TypeVilleBU>;
extern template class TContenuSelecLieuNommeBU<TypeRegionBU, IServiceRegionBU>;
extern template class TContenuSelecLieuNommeBU<TypeVilleBU, IServiceVilleBU>;

} // namespace Quorlin
