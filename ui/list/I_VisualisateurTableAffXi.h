// The viewer of a list's display table: a window that shows the raw
// articles behind the rows of a list, for the developer.  The console
// installs one instantiator at start-up; a list's viewer button asks it.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

class TCustomForm;
class TQLCustomSkinListe;
class TQLSkinData;

QL_RESSOURCE(I_VisualisateurTableAffXi, RS_PasDInterfaceurListe,
             u"La table d'affichage de cette liste n'implémente pas IInterfaceurListe")
QL_RESSOURCE(I_VisualisateurTableAffXi, RS_RechercherDansListeAppelante,
             u"Rechercher et trouver dans liste appelante")

struct IFicheVisuTableAff : IInterface {
  QL_INTERFACE(IFicheVisuTableAff, IInterface, "{95D7B416-A796-443F-9491-BB835F47A23A}")
  // The viewer window itself.
  virtual TCustomForm* GetFiche() = 0;
  // Selects the viewer's row that shows the article.
  virtual void SelectionnerArticle(uint32_t ANumeroArticle) = 0;
};

// The list's side of its viewer.
struct IHandlerEventFicheVisuTableAff : IInterface {
  QL_INTERFACE(IHandlerEventFicheVisuTableAff, IInterface, "{6B278125-62D8-4B18-9DC3-A937587FCB15}")
  // Selects exactly the list's row of the article; False when the list
  // shows no row of it.
  virtual bool SelectionnerDansListe(uint32_t ANumeroArticle) = 0;
};

struct IInstanciateurVisuTableAff : IInterface {
  QL_INTERFACE(IInstanciateurVisuTableAff, IInterface, "{1093168D-3E9A-41E1-970E-1AD14EB147A6}")
  // ATableAff must implement IInterfaceurListe: otherwise RS_PasDInterfaceurListe
  // is reported and AFiche stays nil.  APosition: where the viewer opens the
  // first time.  AAvecRecherche adds RS_RechercherDansListeAppelante to the
  // viewer's menu.
  virtual void CreerFiche(TRef<IFicheVisuTableAff>& AFiche, TQLCustomSkinListe* AListe, TPoint APosition,
                          const TRef<IInterface>& ATableAff, const TRef<IHandlerEventFicheVisuTableAff>& AHandler,
                          TQLSkinData* ASkinData, bool AAvecRecherche) = 0;
};

// The process's instantiator; empty until the console sets it.
extern TRef<IInstanciateurVisuTableAff> InstanciateurVisuTableAff;

} // namespace Quorlin
