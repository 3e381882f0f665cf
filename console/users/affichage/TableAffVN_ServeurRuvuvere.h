// The rows of the ruvuvere servers' list: each data server of the console's
// copy of the user base, its secondary servers under it.  Filled from the
// copy, then brought up to date server by server from its notifications.
#pragma once

#include "database/tables/Xi.h"
#include "userbase/Types_BaseUtilisateurs.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IChampTri;
struct IGestionBaseUtilisateurs;
struct IGestionSelectionAvecNumeroArticleExterne;
class TBaseXiUTI;
class TEnsembleNumerosArticles;
struct TypeServeurSecondaire;

QL_RESSOURCE(TableAffVN_ServeurRuvuvere, RS_NomServeurHttpParDefaut, u"Varnelle.net")
QL_RESSOURCE(TableAffVN_ServeurRuvuvere, RS_NomServeurServiceWebParDefaut, u"Service web Varnelle")
QL_RESSOURCE(TableAffVN_ServeurRuvuvere, RS_NomClientEchangeDataParDefaut, u"Varnelle.data")

struct TypeAffichageServeurRuvuvere {
  int32_t FValeurTri = 0;             // the row's place in the shown order
  uint32_t FNumeroArticlePere = 0;    // the data server's row; 0 on a data-server row
  uint32_t NumeroServeurDonnees = 0;
  uint32_t NumeroServeurDonneesPourSelection = 0;  // 0 on a secondary-server row
  String Nom;
  uint32_t NumeroServeurSecondaire = 0;            // 0 on a data-server row
  TypeGenreServeurSecondaire Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  TypeEtatServeur EtatServeur = TypeEtatServeur::ES_Arrete;
};
QL_CHAMPS(TypeAffichageServeurRuvuvere, FValeurTri, FNumeroArticlePere, NumeroServeurDonnees,
          NumeroServeurDonneesPourSelection, Nom, NumeroServeurSecondaire, Genre, EtatServeur)

// The name a secondary server is shown under: its published name, else its
// kind's (none for a relay).
String NomAffichageServeurSecondaire(const TypeServeurSecondaire& AServeur);

class TAffichageListeServeurRuvuvere : public TXi<TypeAffichageServeurRuvuvere> {
  QL_CLASSE(TAffichageListeServeurRuvuvere, TXi<TypeAffichageServeurRuvuvere>)
public:
  // AGestionBase may be nil, or hold no base: the table then stays empty.
  explicit TAffichageListeServeurRuvuvere(IGestionBaseUtilisateurs* AGestionBase);
  ~TAffichageListeServeurRuvuvere() override;

  // Every row again, from the copy.
  void Remplir();
  // The rows of the servers the copy changed, added or deleted; the order
  // is brought up to date even when a row fails.
  void MettreAJour(const std::vector<uint32_t>& AServeursDonnees, const std::vector<uint32_t>& AServeursSecondaires);

  // Rows from 1 in the shown order; ALigne is left as it is past the end.
  void GetLigne(int32_t APosition, TypeAffichageServeurRuvuvere& ALigne);
  int32_t NbLignes();
  // 0 when none.
  uint32_t LigneServeurDonnees(uint32_t ANumeroServeurDonnees) const;
  // The data server's own row and its secondary servers'.
  std::vector<uint32_t> LignesServeurDonnees(uint32_t ANumeroServeurDonnees) const;
  uint32_t LigneServeurSecondaire(uint32_t ANumeroServeurSecondaire) const;

  // The selections, read and written by data server and by secondary server.
  IGestionSelectionAvecNumeroArticleExterne* SelectionServeursDonnees() const { return FSelectionServeursDonnees.Get(); }
  IGestionSelectionAvecNumeroArticleExterne* SelectionServeursSecondaires() const {
    return FSelectionServeursSecondaires.Get();
  }

private:
  TBaseXiUTI* Base() const;
  uint32_t EcrireLigneServeurDonnees(uint32_t ALigne, uint32_t ANumeroServeurDonnees);
  void EcrireLigneServeurSecondaire(uint32_t ALigne, uint32_t ALignePere, uint32_t ANumeroServeurSecondaire);
  void Ordonner();

  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TIndexType<TypeAffichageServeurRuvuvere> FIndexTri = CreerIndex({u"FValeurTri"}, false);
  TIndexType<TypeAffichageServeurRuvuvere> FIndexServeurs =
      CreerIndex({u"NumeroServeurDonnees", u"NumeroServeurSecondaire"}, false);
  TIndexType<TypeAffichageServeurRuvuvere> FIndexServeurSecondaire = CreerIndex({u"NumeroServeurSecondaire"}, false);
  TRef<IChampTri> FTri;
  // Destroyed before the table they follow.
  std::unique_ptr<TEnsembleNumerosArticles> FEnsembleServeursDonnees;
  std::unique_ptr<TEnsembleNumerosArticles> FEnsembleServeursSecondaires;
  TRef<IGestionSelectionAvecNumeroArticleExterne> FSelectionServeursDonnees;
  TRef<IGestionSelectionAvecNumeroArticleExterne> FSelectionServeursSecondaires;
};

} // namespace Quorlin
