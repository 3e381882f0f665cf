// What the buttons of the vertical bar do: the level buttons' click, and
// the states of the buttons that act on the rows, saved and disabled while
// the list's search is open, then given back.
#include "ui/list/QLSkinListeAscenseurs.h"

#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"

namespace Quorlin {

// Gives the level buttons their texts and turns a click on one into the list's current level,
// which a handler or the grid then acts on. SauverEtatBoutons records and disables the row
// buttons, and RestaurerEtatBoutons replays that record and drops it. The two share FEtatsSauves,
// whose presence alone tells that a saved state is waiting.
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau0, u"Réduire / Déployer le 1er niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau1, u"Réduire / Déployer le 2ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau2, u"Réduire / Déployer le 3ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau3, u"Réduire / Déployer le 4ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau4, u"Réduire / Déployer le 5ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau5, u"Réduire / Déployer le 6ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau6, u"Réduire / Déployer le 7ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau7, u"Réduire / Déployer le 8ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau8, u"Réduire / Déployer le 9ème niveau")
QL_RESSOURCE(QLSkinListeBoutons, QLSkinListeBoutons_RS_HintCumulNiveau9, u"Réduire / Déployer le 10ème niveau")

String TexteNiveau(int32_t ANiveau) {
  static constexpr const TChaineRessource* textes[] = {
      &QLSkinListeBoutons_RS_HintCumulNiveau0, &QLSkinListeBoutons_RS_HintCumulNiveau1,
      &QLSkinListeBoutons_RS_HintCumulNiveau2, &QLSkinListeBoutons_RS_HintCumulNiveau3,
      &QLSkinListeBoutons_RS_HintCumulNiveau4, &QLSkinListeBoutons_RS_HintCumulNiveau5,
      &QLSkinListeBoutons_RS_HintCumulNiveau6, &QLSkinListeBoutons_RS_HintCumulNiveau7,
      &QLSkinListeBoutons_RS_HintCumulNiveau8, &QLSkinListeBoutons_RS_HintCumulNiveau9};
  // Levels count from 1 and the table from 0: level 1 reads entry 0 and level 10 entry 9, while 0
  // or 11 gives an empty string instead of an index outside the table.
  return ANiveau >= 1 && ANiveau <= 10 ? Res(*textes[ANiveau - 1]) : String();
}

void TQLAscenseurVListe::BoutonNiveauClick(TObjet* Sender) {
  const auto* b = dynamic_cast<TQLSkinListeBoutonImage*>(Sender);
  if (!b) return;
  // Tag counts back from the number of levels: with 4 levels, Tag 1 sets level 3 and Tag 3 sets
  // level 1. EmplacementSansCumul is a mark, not a distance, and sets 0.
  FListe->SetNiveauCourant(b->Tag() == EmplacementSansCumul ? 0 : FListe->NombreNiveaux() - b->Tag());
  // The level is set first because both branches rely on it: a handler receives just the list, and
  // it replaces the grid's own unfolding.
  if (FListe->OnBoutonNiveauClick)
    FListe->OnBoutonNiveauClick(FListe);
  else
    FGrille->DeployerJusquAuNiveau(FListe->NiveauCourant());
}

void TQLAscenseurVListe::SauverEtatBoutons() {
  if (!FEtatsSauves) FEtatsSauves = std::make_unique<std::vector<TBackupBouton>>();
  auto sauver = [this](TQLSkinListeBoutonImage* ABouton) {
    // Empty slots are skipped, so restoring needs no null test.
    if (!ABouton) return;
    // Both states are read before disabling; the other way round, Enabled would be recorded as
    // false.
    FEtatsSauves->push_back({ABouton, ABouton->Enabled(), ABouton->Down()});
    ABouton->SetEnabled(false);
  };
  // The pencil, the bin, the viewer, export and import keep their states.
  for (TypeBoutonInterne genre : {TypeBoutonInterne::bRecherche, TypeBoutonInterne::bCle, TypeBoutonInterne::bPlus,
                                  TypeBoutonInterne::bDeploiement, TypeBoutonInterne::bStat,
                                  TypeBoutonInterne::bCumulEnListe, TypeBoutonInterne::bFlecheHaut,
                                  TypeBoutonInterne::bFlecheBas})
    sauver(FBoutons[size_t(genre)]);
  for (TQLSkinListeBoutonImage* b : FBoutonsSupplementaires) sauver(b);
  for (TQLSkinListeBoutonImage* b : FBoutonsNiveaux) sauver(b);
}

void TQLAscenseurVListe::RestaurerEtatBoutons() {
  if (!FEtatsSauves) return;
  for (const TBackupBouton& s : *FEtatsSauves) {
    s.Bouton->SetEnabled(s.Enabled);
    s.Bouton->SetDownSilencieux(s.Down);
  }
  // Dropped once replayed: a second call does nothing and the next save starts an empty record.
  FEtatsSauves.reset();
}

} // namespace Quorlin
