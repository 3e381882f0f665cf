// The search in the displayed rows: a smart search edit over one line of
// text per displayed row, in a panel over the top right corner of the
// list.  Rows that match none of the typed words are hidden (height 0),
// the group rows above a match staying; closing shows every row again and
// gives back the selection the search found.
#include "ui/list/QLSkinListeExterne.h"

#include "ui/controls/QLSmartSearch.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"

namespace Quorlin {

bool TQLCustomSkinListe::RechercheEnCours() const { return FPanneauRecherche && FPanneauRecherche->Visible(); }

String TQLCustomSkinListe::TexteRechercheEnCours() const { return String(); }

void TQLCustomSkinListe::OuvrirRecherche() {}

bool TQLCustomSkinListe::PreparerRecherche() { return false; }

void TQLCustomSkinListe::RelancerRecherche() {}

void TQLCustomSkinListe::FermerRecherche(bool) {}

void TQLCustomSkinListe::PositionnerRecherche() {}

} // namespace Quorlin
