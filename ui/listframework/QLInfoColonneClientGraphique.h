// The column class the console's own list screens derive their columns
// from.  It draws nothing of its own; it builds a column from the usual
// sets of arguments (registering it with the list's grid at once, for
// most), hands it the helper objects and interfaces a screen offers, and
// packs and unpacks the parameters of an in-place edit.
#pragma once

#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"
#include "ui/base/I_Saisies.h"
#include "ui/list/I_UtilitaireAffichageColonne.h"
#include "ui/list/QLSkinListeColonnes.h"

#include <unordered_map>

namespace Quorlin {

class TQLCustomSkinListe;

// The interfaces a screen hands its columns, by interface GUID.
using TDictionnaireInterfacesColonne = std::unordered_map<TGUID, TRef<IInterface>>;

// What an edit procedure received and what it decided.
struct TypeInfosEdition {
  int32_t Col = 0;
  int32_t Row = 0;
  TypeToucheDeValidation ToucheFinale = tvAucune;
  bool ContinuerEdition = false;
  bool Trier = false;  // re-sort the list after the edit
};

// For descendants: the selection frame around a row or a cell, and the
// background a cell stands on.
enum TypeGenreCadreSelection : uint8_t { gcs_ligne, gcs_cellule };
enum TypeSurFond : uint8_t { tsfStandard, tsfCumul };

class TQLInfoColonneClientGraphique : public TAbstractInfoColonne {
  QL_CLASSE(TQLInfoColonneClientGraphique, TAbstractInfoColonne)
public:
  using TAbstractInfoColonne::TAbstractInfoColonne;
  ~TQLInfoColonneClientGraphique() override;

  // --- Factories (T: the class built, this one or a descendant) --------------------
  // The first three tie the column to AListe's grid, let it take its
  // objects, then register it with the grid.  A column whose construction
  // fails is destroyed and the exception goes on.
  template <class T = TQLInfoColonneClientGraphique>
  static T* CreateNom(TQLCustomSkinListe* AListe, TDictionnaireObjetsColonne& AObjets, const String& ANom,
                      int32_t ALargeur, const String& ADefaultHintCelluleTitre) {
    return Construire(Nouveau<T>(ANom, ALargeur, ADefaultHintCelluleTitre), GrilleDe(AListe), AObjets, true);
  }
  template <class T = TQLInfoColonneClientGraphique>
  static T* CreateTitre(TQLCustomSkinListe* AListe, TDictionnaireObjetsColonne& AObjets, const String& ANom,
                        const String& ATitreCourt, const String& ATitreLong, int32_t ALargeur,
                        const String& ADefaultHintCelluleTitre, bool AToujoursVisible, TGraphic* AImage) {
    return Construire(Nouveau<T>(ANom, ATitreCourt, ATitreLong, ALargeur, ADefaultHintCelluleTitre, AToujoursVisible,
                                 AImage),
                      GrilleDe(AListe), AObjets, true);
  }
  template <class T = TQLInfoColonneClientGraphique>
  static T* CreateNbChr(TQLCustomSkinListe* AListe, TDictionnaireObjetsColonne& AObjets, const String& ANom,
                        const String& ATitreCourt, const String& ATitreLong, const String& ADefaultHintCelluleTitre,
                        int32_t ANombreDefaultChar, bool AToujoursVisible, TGraphic* AImage) {
    return Construire(Nouveau<T>(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre, ANombreDefaultChar,
                                 AToujoursVisible, AImage),
                      GrilleDe(AListe), AObjets, true);
  }
  // Titles, width, hint, flag and picture from the utility; tied to the
  // grid AListe but not registered.  The utility is not kept.
  template <class T = TQLInfoColonneClientGraphique>
  static T* CreateUtil(TQuorlinListe* AListe, const String& ANom, IUtilitaireAffichageColonneStr* AUtilitaireColonne,
                       TDictionnaireObjetsColonne& AObjets) {
    const TypeDescriptionUtilitaire d = LireUtilitaire(AUtilitaireColonne, ANom);
    T* c = Nouveau<T>(ANom, d.TitreCourt, d.TitreLong, d.Largeur, d.Hint, d.ToujoursVisible, d.Image);
    c->ChaineLargeurInitialeUC = d.ChaineLargeurInitiale;
    return Construire(c, AListe, AObjets, false);
  }
  // Built from the dictionaries alone: the column-display utility found
  // there gives everything but the name.  Not registered; tied to a grid
  // only when AObjets holds a list.
  template <class T = TQLInfoColonneClientGraphique>
  static T* CreateIO(const String& ANom, TDictionnaireObjetsColonne& AObjets,
                     TDictionnaireInterfacesColonne& AInterfaces) {
    T* c = Nouveau<T>();
    return static_cast<T*>(ConstruireIO(c, ANom, AObjets, AInterfaces));
  }
  // The same from a class reference (this class or a descendant); nil when
  // the class is not one that can be made so.
  static TQLInfoColonneClientGraphique* CreateIO(const TClasse& AClasse, const String& ANom,
                                                 TDictionnaireObjetsColonne& AObjets,
                                                 TDictionnaireInterfacesColonne& AInterfaces);

  // --- Virtual operations ------------------------------------------------------------
  // Ties an untied column to the grid of the list held under the key
  // TQLSkinListe.
  void RecupererObjets(TDictionnaireObjetsColonne& AObjets) override;
  // Takes the column-display utility, when the dictionary holds one.
  virtual void RecupererInterfaces(TDictionnaireInterfacesColonne& AInterfaces);

  // --- Edit procedures ------------------------------------------------------------------
  // At the start of a descendant's edit procedure: what it received.
  static void InitialiserParametresEdition(TypeInfosEdition& AInfos, int32_t ACol, int32_t ARow,
                                           TypeToucheDeValidation AToucheFinale, bool AContinuerEdition,
                                           bool ATrier);
  // At its end: the key and whether editing goes on, back to the grid.
  static void RestituerParametresEdition(TypeToucheDeValidation& AToucheFinale, bool& AContinuerEdition,
                                         const TypeInfosEdition& AInfos);

  TRef<IUtilitaireAffichageColonneStr> FUtilColStr;

private:
  struct TypeDescriptionUtilitaire {
    String TitreCourt;
    String TitreLong;
    int32_t Largeur = 0;
    String Hint;
    bool ToujoursVisible = false;
    TGraphic* Image = nullptr;
    String ChaineLargeurInitiale;
  };
  static TypeDescriptionUtilitaire LireUtilitaire(IUtilitaireAffichageColonneStr* AUtilitaire, const String& ANom);
  static TQuorlinListe* GrilleDe(TQLCustomSkinListe* AListe);
  // Ties AColonne to AGrille, lets it take its objects and, when asked,
  // registers it; AColonne is destroyed when that fails.
  static void Attacher(TQLInfoColonneClientGraphique* AColonne, TQuorlinListe* AGrille,
                       TDictionnaireObjetsColonne& AObjets, bool AInscrire);
  template <class T>
  static T* Construire(T* AColonne, TQuorlinListe* AGrille, TDictionnaireObjetsColonne& AObjets, bool AInscrire) {
    Attacher(AColonne, AGrille, AObjets, AInscrire);
    return AColonne;
  }
  static TQLInfoColonneClientGraphique* ConstruireIO(TQLInfoColonneClientGraphique* AColonne, const String& ANom,
                                                     TDictionnaireObjetsColonne& AObjets,
                                                     TDictionnaireInterfacesColonne& AInterfaces);
};

// The common ancestor of one family of screen columns; adds nothing.
class TQLInfoColonneSuppressionDefinirColonnesAEradiquer : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TQLInfoColonneSuppressionDefinirColonnesAEradiquer, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
};

} // namespace Quorlin
