#include "console/users/affichage/TableAffVN_ServeurRuvuvere.h"

#include "database/tables/ChampTri.h"
#include "foundation/GestionIcu.h"
#include "ui/listframework/GestionSelectionTableAff.h"
#include "ui/listframework/XiObj.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <algorithm>

namespace Quorlin {

String NomAffichageServeurSecondaire(const TypeServeurSecondaire& AServeur) {
  if (!AServeur.NomPublie.empty()) return AServeur.NomPublie;
  switch (AServeur.Genre) {
  case TypeGenreServeurSecondaire::GSS_ServeurHttp: return Res(RS_NomServeurHttpParDefaut);
  case TypeGenreServeurSecondaire::GSS_ServeurServiceWeb: return Res(RS_NomServeurServiceWebParDefaut);
  case TypeGenreServeurSecondaire::GSS_ClientEchangeData: return Res(RS_NomClientEchangeDataParDefaut);
  default: return String();
  }
}

namespace {

// Among the rows of one parent: those in service first; under a data
// server, its own row before the secondary ones, those by kind; then by name.
int32_t ComparerLignesServeurRuvuvere(const void* A, const void* B) {
  const auto& a = *static_cast<const TypeAffichageServeurRuvuvere*>(A);
  const auto& b = *static_cast<const TypeAffichageServeurRuvuvere*>(B);
  const bool enServiceA = a.EtatServeur == TypeEtatServeur::ES_EnService;
  const bool enServiceB = b.EtatServeur == TypeEtatServeur::ES_EnService;
  if (enServiceA != enServiceB) return enServiceA ? -1 : 1;
  if (a.FNumeroArticlePere != 0) {
    const bool secondaireA = a.NumeroServeurSecondaire != 0;
    const bool secondaireB = b.NumeroServeurSecondaire != 0;
    if (secondaireA != secondaireB) return secondaireA ? 1 : -1;
    if (a.Genre != b.Genre) return a.Genre < b.Genre ? -1 : 1;
  }
  return ComparerChainesUtilisateur(a.Nom, b.Nom, NORM_IGNORECASE);
}

} // namespace

TAffichageListeServeurRuvuvere::TAffichageListeServeurRuvuvere(IGestionBaseUtilisateurs* AGestionBase)
    : FGestionBase(AGestionBase) {
  TInfosChamps& champs = GetInfosChamps();
  FTri = CreerChampTriAvecParente(this, champs.GetInfoChamp(u"FValeurTri"), champs.GetInfoChamp(u"FNumeroArticlePere"),
                                  &ComparerLignesServeurRuvuvere);
  FEnsembleServeursDonnees = std::make_unique<TEnsembleNumerosArticles>(this);
  FEnsembleServeursSecondaires = std::make_unique<TEnsembleNumerosArticles>(this);
  FSelectionServeursDonnees = CreerGestionSelectionAvecNumeroArticleExterne(
      u"NumeroServeurDonneesPourSelection", FEnsembleServeursDonnees.get(), FIndexTri.Index());
  FSelectionServeursSecondaires = CreerGestionSelectionAvecNumeroArticleExterne(
      u"NumeroServeurSecondaire", FEnsembleServeursSecondaires.get(), FIndexTri.Index());
}

TAffichageListeServeurRuvuvere::~TAffichageListeServeurRuvuvere() {
  FSelectionServeursDonnees = nullptr;
  FSelectionServeursSecondaires = nullptr;
  FEnsembleServeursDonnees.reset();
  FEnsembleServeursSecondaires.reset();
}

TBaseXiUTI* TAffichageListeServeurRuvuvere::Base() const {
  return FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
}

uint32_t TAffichageListeServeurRuvuvere::EcrireLigneServeurDonnees(uint32_t ALigne, uint32_t ANumeroServeurDonnees) {
  const TypeServeurDonnees& serveur = Base()->ServeurDonnees()->Donnees(ANumeroServeurDonnees);
  TypeAffichageServeurRuvuvere ligne;
  if (ALigne != 0) Lire(ALigne, ligne);
  ligne.FNumeroArticlePere = 0;
  ligne.NumeroServeurDonnees = ANumeroServeurDonnees;
  ligne.NumeroServeurDonneesPourSelection = ANumeroServeurDonnees;
  ligne.Nom = serveur.NomSysteme;
  ligne.NumeroServeurSecondaire = 0;
  ligne.Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  ligne.EtatServeur = serveur.Etat;
  if (ALigne == 0) return Ajouter(ligne);
  Modifier(ALigne, ligne);
  return ALigne;
}

void TAffichageListeServeurRuvuvere::EcrireLigneServeurSecondaire(uint32_t ALigne, uint32_t ALignePere,
                                                                  uint32_t ANumeroServeurSecondaire) {
  const TypeServeurSecondaire& serveur = Base()->ServeurSecondaire()->Donnees(ANumeroServeurSecondaire);
  const TypeServeurDonnees* pere = Base()->ServeurDonnees()->DonneesSiExiste(serveur.NumeroServeurDonnees);
  TypeAffichageServeurRuvuvere ligne;
  if (ALigne != 0) Lire(ALigne, ligne);
  ligne.FNumeroArticlePere = ALignePere;
  ligne.NumeroServeurDonnees = serveur.NumeroServeurDonnees;
  ligne.NumeroServeurDonneesPourSelection = 0;
  ligne.Nom = NomAffichageServeurSecondaire(serveur);
  ligne.NumeroServeurSecondaire = ANumeroServeurSecondaire;
  ligne.Genre = serveur.Genre;
  // A server cannot be more available than the data it publishes.
  ligne.EtatServeur = pere ? std::min(serveur.Etat, pere->Etat) : TypeEtatServeur::ES_Arrete;
  if (ALigne == 0)
    Ajouter(ligne);
  else
    Modifier(ALigne, ligne);
}

void TAffichageListeServeurRuvuvere::Ordonner() { FTri->MettreAJour(); }

void TAffichageListeServeurRuvuvere::Remplir() {
  Vider();
  if (TBaseXiUTI* base = Base()) {
    for (uint32_t serveur : base->ServeurDonnees()->GetNumeros()) {
      const uint32_t pere = EcrireLigneServeurDonnees(0, serveur);
      for (uint32_t secondaire : base->ServeurSecondaire()->NumerosParServeurDonnees(serveur))
        EcrireLigneServeurSecondaire(0, pere, secondaire);
    }
  }
  Ordonner();
}

void TAffichageListeServeurRuvuvere::MettreAJour(const std::vector<uint32_t>& AServeursDonnees,
                                                 const std::vector<uint32_t>& AServeursSecondaires) {
  if (AServeursDonnees.empty() && AServeursSecondaires.empty()) return;
  TBaseXiUTI* base = Base();
  try {
    for (uint32_t secondaire : AServeursSecondaires) {
      const uint32_t ligne = LigneServeurSecondaire(secondaire);
      const TypeServeurSecondaire* serveur = base ? base->ServeurSecondaire()->DonneesSiExiste(secondaire) : nullptr;
      if (!serveur) {
        if (ligne != 0) SupprimerArticle(ligne);
        continue;
      }
      uint32_t pere = LigneServeurDonnees(serveur->NumeroServeurDonnees);
      // A data server added with its first secondary server may come after
      // it in the notification: its row comes first, so that the child is
      // not shown as a data server of its own.
      if (pere == 0 && base->ServeurDonnees()->ArticleExiste(serveur->NumeroServeurDonnees))
        pere = EcrireLigneServeurDonnees(0, serveur->NumeroServeurDonnees);
      EcrireLigneServeurSecondaire(ligne, pere, secondaire);
    }
    for (uint32_t donnees : AServeursDonnees) {
      if (!base || !base->ServeurDonnees()->ArticleExiste(donnees)) {
        const std::vector<uint32_t> lignes = LignesServeurDonnees(donnees);
        if (!lignes.empty()) Supprimer(lignes);
        continue;
      }
      const uint32_t pere = EcrireLigneServeurDonnees(LigneServeurDonnees(donnees), donnees);
      // The state the secondary rows show depends on the data server's.
      for (uint32_t ligne : LignesServeurDonnees(donnees)) {
        const uint32_t secondaire = Donnees(ligne).NumeroServeurSecondaire;
        if (secondaire == 0) continue;
        if (base->ServeurSecondaire()->ArticleExiste(secondaire))
          EcrireLigneServeurSecondaire(ligne, pere, secondaire);
        else
          SupprimerArticle(ligne);
      }
    }
  } catch (...) {
    Ordonner();
    throw;
  }
  Ordonner();
}

void TAffichageListeServeurRuvuvere::GetLigne(int32_t APosition, TypeAffichageServeurRuvuvere& ALigne) {
  if (const uint32_t numero = FIndexTri->NumeroDeRang(APosition); numero != 0) Lire(numero, ALigne);
}

int32_t TAffichageListeServeurRuvuvere::NbLignes() { return FIndexTri.Count(); }

uint32_t TAffichageListeServeurRuvuvere::LigneServeurDonnees(uint32_t ANumeroServeurDonnees) const {
  TypeAffichageServeurRuvuvere cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  cle.NumeroServeurSecondaire = 0;
  return FIndexServeurs.ChercherNumero(cle);
}

std::vector<uint32_t> TAffichageListeServeurRuvuvere::LignesServeurDonnees(uint32_t ANumeroServeurDonnees) const {
  TypeAffichageServeurRuvuvere cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  return FIndexServeurs.ChercherNumeros(cle, 1);
}

uint32_t TAffichageListeServeurRuvuvere::LigneServeurSecondaire(uint32_t ANumeroServeurSecondaire) const {
  if (ANumeroServeurSecondaire == 0) return 0;
  TypeAffichageServeurRuvuvere cle;
  cle.NumeroServeurSecondaire = ANumeroServeurSecondaire;
  return FIndexServeurSecondaire.ChercherNumero(cle);
}

} // namespace Quorlin
