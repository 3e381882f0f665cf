// The lines of the page of remote controllers: one per entry of the stored
// list, created on the list's creation row, edited in place and deleted
// there, every change written through the stored list.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLContenuSelecAff.h"

#include <cstdint>

namespace Quorlin {

struct IAbonneDemandeActionSurEntiteAdministrable;
struct IListeServeursAdministresADistance;
template <class T> struct IInvocateurMultiple;

QL_RESSOURCE(ContenuServeursADistance, RS_ColonneNom, u"Nom")
QL_RESSOURCE(ContenuServeursADistance, RS_ColonneNomDomaine, u"Nom de domaine")
QL_RESSOURCE(ContenuServeursADistance, RS_ColonnePort, u"Port")
QL_RESSOURCE(ContenuServeursADistance, RS_ColonneDescription, u"Description")
QL_RESSOURCE(ContenuServeursADistance, RS_ConfirmerSuppressionServeur,
             u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?")
QL_RESSOURCE(ContenuServeursADistance, RS_NomDejaUtilise, u"Ce nom est déjà utilisé dans la liste !")
QL_RESSOURCE(ContenuServeursADistance, ContenuServeursADistance_RS_CreationImpossible, u"Création impossible !")

struct TypeAffServeurADistance {
  int32_t FValeurTri = 0;
  String Nom;
  String NomDomaine;
  uint16_t Port = 0;
  String Description;
  String IdentifiantUnique;
};
QL_CHAMPS(TypeAffServeurADistance, FValeurTri, Nom, NomDomaine, Port, Description, IdentifiantUnique)

class TTableAffServeurADistance : public TTableAff<TypeAffServeurADistance> {
public:
  explicit TTableAffServeurADistance(IListeServeursAdministresADistance* AListe);

  bool EstVisible(uint32_t) override { return true; }
  uint32_t GetRef(const TypeAffServeurADistance& ALigne) override { return uint32_t(ALigne.FValeurTri); }
  // By name, letter case aside, whatever the sort columns.
  int32_t Comparer(const void* A, const void* B) override;
  void GetTexteCellule(String& ATexte, uint32_t ANumero, const TypeAffServeurADistance& ALigne,
                       int32_t AColonne) override;
  bool CalculerValeurTri(TypeAffServeurADistance&, int32_t) override { return false; }

  // The lines again from the stored list, in its order.
  void Recharger();
  // Over article ANumero, or a new article when 0 (its number returned).
  void EcrireLigne(const TypeAffServeurADistance& ALigne, uint32_t& ANumero);
  IListeServeursAdministresADistance* Liste() const { return FListe; }

private:
  IListeServeursAdministresADistance* FListe;
};

class TContenuServeursADistance : public TContenuSelecAff<TypeAffServeurADistance> {
public:
  // Owns ATable; new lines get APortParDefaut.
  TContenuServeursADistance(TTableAffServeurADistance* ATable, IListeServeursAdministresADistance* AListe,
                            uint16_t APortParDefaut);

  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  // One element, whose line has a name.
  bool AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements, String& AMessage) override;
  // Asks, deletes from the stored list and fills again; always False, so
  // that the list does nothing more.
  bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  // A name already used is told; other errors are the list's.
  bool TraiterException(int32_t AContexte, const std::exception& E) override;

  void InitialiserLigneNouvelle(TypeAffServeurADistance& ALigne) override;
  void AjouterLigneTable(const TypeAffServeurADistance& ALigne, uint32_t& ANumero) override;
  void ApresEditionCellule(uint32_t ANumero, const TypeAffServeurADistance& ALigne, int32_t AColonne) override;
  bool AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                        TypeAffServeurADistance& ALigne) override;

  // The main window asked, through ARelais, to show the first selected
  // element's controller.
  void AdministrerSelection(TListeSelec* AListe, IInvocateurMultiple<IAbonneDemandeActionSurEntiteAdministrable>* ARelais);
  TTableAffServeurADistance* Table() const { return static_cast<TTableAffServeurADistance*>(FTable); }

private:
  // The line of the first selected element.
  bool LirePremiereSelection(TListeSelec* AListe, const std::vector<int32_t>& AElements,
                             TypeAffServeurADistance& ALigne);
  // Raises EResultatAnnulation (the list's input given up, the user told)
  // when another entry bears the name, letter case aside.
  void ControlerNomUnique(const String& ANom, const String& AIdentifiant);

  IListeServeursAdministresADistance* FListe;
  uint16_t FPortParDefaut;
};

} // namespace Quorlin
