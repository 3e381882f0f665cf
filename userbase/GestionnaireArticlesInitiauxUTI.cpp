/*
 * Finds the articles a user base relies on (single data server, supervisor, administration group)
 * and creates the missing ones through the base's services. The managers share one pattern: search
 * the table first, create when nothing was found and ASansCreation is false, then hand the number
 * to the table when the table has to remember it. Number 0 means "none" throughout. A
 * std::exception thrown by a creation is absorbed, so a refused article does not stop the pass,
 * and callers must be ready to receive 0.
 */
#include "userbase/GestionnaireArticlesInitiauxUTI.h"

namespace Quorlin {

// The cast to a reference throws std::bad_cast when the base is not a TBaseXiUTI, so a manager
// never exists with a wrong base. ABaseXi is dereferenced at once and must not be null.
TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI(TBaseXi* ABaseXi)
    : FBaseXi(&dynamic_cast<TBaseXiUTI&>(*ABaseXi)) {}

// --- data servers ---------------------------------------------------------------------------------

uint32_t TGestionnaireServeursDonneesInitiaux::CreerServeurDonneesInitial(bool ASansCreation,
                                                                        const String& ANomSysteme) {
  // The search comes first in both modes: with ASansCreation a missing server simply gives 0 and
  // the base is left unchanged.
  uint32_t numero = FBaseXi->ServeurDonnees()->NumeroParNomSysteme(ANomSysteme);
  if (numero == 0 && !ASansCreation) {
    try {
      FBaseXi->GetServiceServeurDonnees()->Creer(ANomSysteme, false, numero);
    } catch (const std::exception&) {
      // The base opens without it; the next reading tries again.
      numero = 0;
    }
  }
  return numero;
}

// The search runs again on each pass, lookup-only ones included, because the protected server is
// set from its result.
void TGestionnaireServeursDonneesInitiauxMonoServeur::CreerArticles(bool ASansCreation) {
  FBaseXi->ServeurDonnees()->DefinirServeurProtege(CreerServeurDonneesInitial(ASansCreation, NomSystemeServeurMonoServeur));
}

// --- users ----------------------------------------------------------------------------------------

TypeFonctionsUtilisateur TGestionnaireUtilisateursInitiaux::FonctionsUtilisateurInitial() {
  using F = TypeFonctionUtilisateur;
  // FU_SPRHistorique must stay in this set: CreerArticles searches for the supervisor by that
  // function. Without it, a supervisor just created would not be found at the next pass, which
  // would try to create another.
  return {F::FU_UtilisateurBase, F::FU_AdministrateurReseau, F::FU_AdminBasePotentiel, F::FU_SuperAdministrateur,
          F::FU_SPRHistorique};
}

uint32_t TGestionnaireUtilisateursInitiaux::CreerUtilisateurInitial(
    bool ASansCreation, const String& ACivilite, const String& ANom, const String& APrenom,
    const TypeLoginOffusque& ALogin, TypeFonctionUtilisateur AFonctionCherchee, TypeFonctionsUtilisateur AFonctions) {
  // The function alone identifies the user. An account that was renamed or given another login is
  // still found, and the name, login and function arguments serve for a creation only.
  uint32_t numero = FBaseXi->Utilisateur()->PremierNumeroParFonction(AFonctionCherchee);
  if (numero == 0 && !ASansCreation) {
    try {
      FBaseXi->GetServiceUtilisateur()->Creer(ACivilite, ANom, APrenom, ALogin, AFonctions, numero);
    } catch (const std::exception&) {
      // The base opens without it; the next reading tries again.
      numero = 0;
    }
  }
  return numero;
}

void TGestionnaireUtilisateursInitiaux::CreerArticles(bool ASansCreation) {
  // An inactive manager returns before DefinirUtilisateurInitial, so it does not even reset the
  // initial user the table may already hold.
  if (!FActif) return;
  const uint32_t numero =
      CreerUtilisateurInitial(ASansCreation, String(), Res(RS_UtilisateurSuperviseur), String(),
                              TypeLoginOffusque::Create(LoginUtilisateurInitial),
                              TypeFonctionUtilisateur::FU_SPRHistorique, FonctionsUtilisateurInitial());
  // Recorded even when 0: a base without supervisor protects nobody.
  FBaseXi->Utilisateur()->DefinirUtilisateurInitial(numero);
}

// --- groups ---------------------------------------------------------------------------------------

uint32_t TGestionnaireGroupesUtilisateursInitiaux::CreerGroupeInitial(
    bool ASansCreation, TypeGenreAutorisation AAutorisation, const String& ANom,
    const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee, const TBytes& ADroits) {
  TXiGroupeUtilisateurs* groupes = FBaseXi->GroupeUtilisateurs();
  uint32_t numero = 0;
  // For GA_Admin any administration group will do, whatever its name: if "Administration" was
  // renamed, the first group in the list is returned and no second one is made.
  if (AAutorisation == TypeGenreAutorisation::GA_Admin) {
    const std::vector<uint32_t> admins = groupes->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin);
    if (!admins.empty()) numero = admins.front();
  }
  // The name is the fallback for GA_Admin and the sole criterion for the other authorisations.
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

uint32_t TGestionnaireGroupesUtilisateursInitiaux::CreerGroupeInitialParOrigine(
    bool ASansCreation, TypeGenreAutorisation AAutorisation, TypeOrigineCreationGroupeUtilisateur AOrigine,
    const String& ANom, const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee, const TBytes& ADroits,
    bool AMettreAJourDroits) {
  // The test relies on the declaration order of the enumeration: an origin declared outside
  // OCGU_Admin to OCGU_Mairie is handled by name and never stored on the group.
  if (AOrigine < TypeOrigineCreationGroupeUtilisateur::OCGU_Admin ||
      AOrigine > TypeOrigineCreationGroupeUtilisateur::OCGU_Mairie)
    return CreerGroupeInitial(ASansCreation, AAutorisation, ANom, AConnexionAutorisee, ADroits);
  TXiGroupeUtilisateurs* groupes = FBaseXi->GroupeUtilisateurs();
  uint32_t numero = groupes->NumeroParOrigineCreation(AOrigine);
  // Everything below may write (rights, origin or a new group), so a lookup-only pass has to leave
  // here, with 0 if the origin is unknown.
  if (ASansCreation) return numero;
  try {
    if (numero != 0) {
      if (AMettreAJourDroits) FBaseXi->GetServiceGroupeUtilisateurs()->ModifierDroits(numero, ADroits);
      return numero;
    }
    // A group of that name made before origins were kept takes the origin.
    TypeGroupeUtilisateurs groupe;
    // The whole record is read, its origin changed and the record written back, so the group keeps
    // its other fields and ADroits is not applied to it. From the next pass on, the search by
    // origin finds it directly.
    if (const uint32_t homonyme = groupes->NumeroParNom(ANom); homonyme != 0 && groupes->Lire(homonyme, groupe)) {
      groupe.OrigineCreation = AOrigine;
      groupes->ModifierArticle(homonyme, groupe);
      return homonyme;
    }
    FBaseXi->GetServiceGroupeUtilisateurs()->CreerAvecOrigineCreation(AAutorisation, AOrigine, ANom,
                                                                      AConnexionAutorisee, ADroits, numero);
  } catch (const std::exception&) {
    // The group found keeps its rights; a missing one is tried again at the
    // next reading.
  }
  return numero;
}

void TGestionnaireGroupesUtilisateursInitiaux::CreerArticles(bool ASansCreation) {
  TXiGroupeUtilisateurs* groupes = FBaseXi->GroupeUtilisateurs();
  TypeConnexionAutoriseeGenreClientMetier connexions{};
  connexions[TypeGenreClientMetier::GCM_ORVIK] = true;
  connexions[TypeGenreClientMetier::GCM_DODOZEZAVOD] = true;
  if (groupes->OptionsBaseUTI() & OptionBaseUTIGroupeAdministrateurUnique) {
    // The base keeps one administrators' group: found or made by its origin,
    // and named to the table, 0 included.
    groupes->DefinirGroupeAdministrateur(CreerGroupeInitialParOrigine(
        ASansCreation, TypeGenreAutorisation::GA_Admin, TypeOrigineCreationGroupeUtilisateur::OCGU_Admin,
        Res(RS_NomGroupeAdministration), connexions, DroitsParDefaut(0), false));
    return;
  }
  // Without the single-group option no number is given to the table, so a pass that may not create
  // has nothing to do.
  if (ASansCreation) return;
  if (!groupes->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin).empty()) return;
  CreerGroupeInitial(ASansCreation, TypeGenreAutorisation::GA_Admin, Res(RS_NomGroupeAdministration), connexions,
                     DroitsParDefaut(0));
}

} // namespace Quorlin
