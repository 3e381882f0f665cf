/*
 * Offers the data servers in the order of their system names, each passing through a filter that
 * asks the rights of the session's user. Rights are read again at each call, none being kept in
 * the object. The numbers chosen come back sorted and without repeats.
 */
#include "console/users/affectations/SupContenuServeurDonnees.h"

#include "database/tables/IndexComparaison.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/QuiUTI.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The index found for this one field gives the picker its order.
TIndexComparaison_* IndexNomSysteme(TBaseXiUTI* ABase) {
  TCustomXi* table = ABase->ServeurDonnees();
  return table->ChercherIndex({table->GetInfosChamps().GetInfoChamp(u"NomSysteme")});
}

} // namespace

// ABase is used in the initialiser list, before FBase holds it, so it may not be null. The filter
// captures this and must not outlive the picker.
TContenuSelecServeurDonnees::TContenuSelecServeurDonnees(IGestionBaseUtilisateurs* ABase,
                                                         const std::vector<uint32_t>& ASelection)
    : TContenuSelecXi(IndexNomSysteme(ABase->BaseXiUTI()), ASelection), FBase(ABase) {
  SetFiltre([this](uint32_t ANumero) { return EstServeurListe(ANumero); });
}

TBaseXiUTI* TContenuSelecServeurDonnees::Base() const { return FBase ? FBase->BaseXiUTI() : nullptr; }

// The super administrator test comes first and spares him the search of the assignments.
bool TContenuSelecServeurDonnees::EstServeurListe(uint32_t ANumeroServeurDonnees) const {
  TBaseXiUTI* base = Base();
  TQuiUTI* qui = nullptr;
  if (!base || !TQuiUTI::TryGetQuiUTI(base->GetQui(), qui)) return false;
  return qui->EstSuperAdministrateur() ||
         base->AffectationUtilisateur()->EstAdministrateurServeur(qui->GetNumeroArticle(), ANumeroServeurDonnees);
}

String TContenuSelecServeurDonnees::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  return ACol == 1 ? Res(SupServeurs_RS_Nom) : String();
}

String TContenuSelecServeurDonnees::GetTexteArticle(uint32_t ANumero, int32_t ACol) {
  TBaseXiUTI* base = Base();
  TypeServeurDonnees serveur;
  if (ACol != 1 || !base || !base->ServeurDonnees()->Lire(ANumero, serveur)) return String();
  return serveur.NomSysteme;
}

bool TContenuSelecServeurDonnees::GetOptionsAffichageArticle(TListeSelec* AListe, uint32_t ANumero, int32_t ACol,
                                                             TypeOptionsAffichageCellule& AOptions) {
  // The inherited options are filled first, so that the lock on the other columns is laid over
  // them and not overwritten.
  const bool r = TContenuSelecXi::GetOptionsAffichageArticle(AListe, ANumero, ACol, AOptions);
  if (ACol != 1) AOptions.EstEditable = false;
  return r;
}

std::vector<uint32_t> TContenuSelecServeurDonnees::ServeursSelectionnes(TListeSelec* AListe) const {
  std::vector<uint32_t> r;
  if (!AListe) return r;
  for (int32_t e : AListe->GetElementsSelectionnes())
    if (EstArticle(e))
      if (const uint32_t n = GetNumeroDElement(e); n != 0) r.push_back(n);
  // unique drops only neighbouring repeats, hence the sort before it: 7, 3, 7 becomes 3, 7, 7,
  // then 3, 7.
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

} // namespace Quorlin
