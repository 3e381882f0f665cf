// Sheets shown in a modal dialog from a named resource of the program.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

class TControl;

QL_RESSOURCE(ImplMonsieurFiche, RS_AucuneAideInstallee, u"Aucune aide n'est installée pour cet écran.")

struct IMonsieurFiche : IInterface {
  QL_INTERFACE(IMonsieurFiche, IInterface, "{DA2A1438-2E27-402D-9781-EA0A61FE00FE}")
  // The dialog's modal result; 0 when the name is empty or anything fails.
  virtual int32_t AfficherFiche(const String& ANomRessource) = 0;
  virtual String TitreFiche(const String& ANomRessource) = 0;
  // The same two, forwarded to the first two.
  virtual int32_t AfficherFiche(const char16_t* ANomRessource) = 0;
  virtual String TitreFiche(const char16_t* ANomRessource) = 0;
  // Whether the program holds the sheet (false for an empty name).
  virtual bool FicheInstallee(const String& ANomRessource) = 0;
};

// A help button left as its screen set it when AFiches holds ANomFiche;
// otherwise greyed, its hint saying no help is installed for the screen.
// Whether the sheet is there.
bool GriserBoutonAideSansFiche(TControl* ABouton, IMonsieurFiche* AFiches, const String& ANomFiche);
// A help button set for its sheet: enabled, its hint AHint, when AFiches
// holds ANomFiche; otherwise greyed, its hint saying no help is installed
// for the screen.  Whether the button can help.
bool PreparerBoutonAide(TControl* ABouton, IMonsieurFiche* AFiches, const String& ANomFiche,
                        const String& AHint = String());

} // namespace Quorlin
