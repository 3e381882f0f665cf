#include "userbase/GestionnaireArticlesInitiauxUTI.h"

namespace Quorlin {

TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI(TBaseXi* ABaseXi)
    : FBaseXi(&dynamic_cast<TBaseXiUTI&>(*ABaseXi)) {}

uint32_t TGestionnaireGroupesUtilisateursInitiaux::CreerGroupeInitial(
    bool ASansCreation, TypeGenreAutorisation AAutorisation, const String& ANom,
    const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee, const TBytes& ADroits) {
  TXiGroupeUtilisateurs* groupes = FBaseXi->GroupeUtilisateurs();
  uint32_t numero = 0;
  if (AAutorisation == TypeGenreAutorisation::GA_Admin) {
    const std::vector<uint32_t> admins = groupes->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin);
    if (!admins.empty()) numero = admins.front();
  }
  if (numero == 0) numero = groupes->NumeroParNom(ANom);
  if (numero == 0 && !ASansCreation) {
    try {
      FBaseXi->GetServiceGroupeUtilisateurs()->Creer(AAutorisation, ANom, AConnexionAutorisee, ADroits, numero);
    } catch (const std::exception&) {
      // The base opens without it; the next reading tries again.
      numero = 0;
    }
  }
  return numero;
}

void TGestionnaireGroupesUtilisateursInitiaux::CreerArticles(bool ASansCreation) {
  if (ASansCreation) return;
  if (!FBaseXi->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin).empty()) return;
  TypeConnexionAutoriseeGenreClientMetier connexions{};
  connexions[TypeGenreClientMetier::GCM_ORVIK] = true;
  connexions[TypeGenreClientMetier::GCM_DODOZEZAVOD] = true;
  CreerGroupeInitial(ASansCreation, TypeGenreAutorisation::GA_Admin, Res(RS_NomGroupeAdministration), connexions,
                     DroitsParDefaut(0));
}

} // namespace Quorlin
