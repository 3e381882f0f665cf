/*
 * Creates, copies, edits and deletes user groups, and guards the administration groups while doing
 * so. Creer and DupliquerTableau both go through CreerAvecOrigineCreation, so its limit on
 * administration groups holds for new groups and copies alike. The edits share one pattern: check
 * the right, read the record, return early if nothing would change, then write the whole record
 * back. Deletion first removes what refers to the group, through the services in charge of it, and
 * then the group itself, in one transaction. Creation, copying, renaming and deletion also signal
 * a need for synchronisation.
 */
#include "userbase/services/ServiceGroupesUtilisateurs.h"

#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/services/ServiceAffectations.h"
#include "userbase/services/ServiceModelesAffectation.h"

#include <algorithm>

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceGroupeUtilisateurs, IServiceGroupeUtilisateurs,
                           {IDroitAdministrationUtilisateurs::IID})

void TServiceGroupeUtilisateurs::VerifierDroitGroupes() {
  VerifierDroit(ADroit(IDroitAdministrationUtilisateurs::IID));
}

// One bit among the options of the base decides this. The options are read at each call and not
// kept here.
bool TServiceGroupeUtilisateurs::GroupeAdministrationFixe() const {
  return (FBaseXiUTI->OptionsBaseUTI() & OptionBaseUTI_GroupeAdministrateur) != 0;
}

// Both conditions are needed: in a base without the option administration groups may be edited,
// and in a base with it the other groups still may.
void TServiceGroupeUtilisateurs::VerifierGroupeModifiable(const TypeGroupeUtilisateurs& AGroupe) const {
  if (GroupeAdministrationFixe() && AGroupe.Autorisations == TypeGenreAutorisation::GA_Admin)
    throw Exception(Res(RS_GroupeAdministrationFixe));
}

// Expects a group as stored in the base. Since it is itself an administration group, a count of 1
// can only mean this one. With two such groups the answer is false for both.
bool TServiceGroupeUtilisateurs::EstDernierGroupeAdministration(const TypeGroupeUtilisateurs& AGroupe) const {
  return AGroupe.Autorisations == TypeGenreAutorisation::GA_Admin &&
         FBaseXiUTI->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin).size() == 1;
}

// Marks the group as created by a user; a caller that needs another origin uses
// CreerAvecOrigineCreation directly.
void TServiceGroupeUtilisateurs::Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
                                       const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                                       const TypeDroitsGenreClientMetier& ADroits, uint32_t& ANumeroCree) {
  VerifierDroitGroupes();
  CreerAvecOrigineCreation(AAutorisation, TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur, ANom,
                           AConnexionAutorisee, ADroits, ANumeroCree);
}

void TServiceGroupeUtilisateurs::CreerAvecOrigineCreation(
    TypeGenreAutorisation AAutorisation, TypeOrigineCreationGroupeUtilisateur AOrigineCreation, const String& ANom,
    const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee, const TypeDroitsGenreClientMetier& ADroits,
    uint32_t& ANumeroCree) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  // A base with the option can still receive its first administration group, but not a second.
  // Copying that group is therefore refused too, because the source already counts.
  if (GroupeAdministrationFixe() && AAutorisation == TypeGenreAutorisation::GA_Admin &&
      !groupes->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin).empty())
    throw Exception(Res(RS_GroupeAdminExisteDeja));
  TypeGroupeUtilisateurs groupe;
  // Comes before the assignments so that fields not set below, such as the automatic
  // disconnection, have their initial values.
  groupes->InitialiserNouvelArticle(&groupe);
  groupe.Autorisations = AAutorisation;
  groupe.OrigineCreation = AOrigineCreation;
  groupe.Nom = ANom;
  groupe.ConnexionAutorisee = AConnexionAutorisee;
  groupe.Droits = ADroits;
  ANumeroCree = groupes->CreerArticle(groupe);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_GroupeUtilisateur);
}

String TServiceGroupeUtilisateurs::NomCopieLibre(const String& ANomSource) const {
  TNomCopie noms = TNomCopie::Create(ANomSource, String(), String(), TailleMaxiNomCopieGroupe,
                                     NombreEssaisNomCopieGroupe, false, false);
  String nom;
  // A name has to be drawn before it can be tested, hence the do loop. NumeroParNom gives 0 for a
  // name no group bears, which ends the search. The loop also ends once the allowed number of
  // tries is used up, and the last name drawn is then returned.
  do nom = noms.ProchainNomDestination();
  while (FBaseXiUTI->GroupeUtilisateurs()->NumeroParNom(nom) != 0 && !noms.NombreMaximalEssaiAtteint());
  return nom;
}

// The option has no name because it has no effect here. The caller's list is filled only at the
// very end: if a copy fails, the exception leaves it as it was, even though earlier copies exist.
TRef<IResultat> TServiceGroupeUtilisateurs::DupliquerTableau(const std::vector<uint32_t>& ATableauGroupeUtilisateurs,
                                                             std::vector<uint32_t>& ATableauGroupesDupliques,
                                                             TypeOptionOperationTableau) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  std::vector<uint32_t> copies;
  for (uint32_t numeroSource : ATableauGroupeUtilisateurs) {
    EnTransaction([&] {
      const TypeGroupeUtilisateurs source = groupes->Get(numeroSource);
      uint32_t numeroCopie = 0;
      // The free name is looked up when each copy is made, so copies from earlier turns count as
      // taken. With the list {7, 7}, the second copy finds the first one's name in use and tries
      // the next.
      CreerAvecOrigineCreation(source.Autorisations, source.OrigineCreation, NomCopieLibre(source.Nom),
                               source.ConnexionAutorisee, source.Droits, numeroCopie);
      // The creation takes no disconnection settings and no synchronisation flag, so the new
      // record is read back and completed. Doing it in the same transaction avoids leaving a copy
      // with half its settings. A field added to the group has to be copied here or passed to the
      // creation above.
      TypeGroupeUtilisateurs copie = groupes->Get(numeroCopie);
      copie.DeconnexionAuto = source.DeconnexionAuto;
      copie.DelaiDeconnexion = source.DelaiDeconnexion;
      copie.Synchronise = source.Synchronise;
      groupes->ModifierArticle(numeroCopie, copie);
      copies.push_back(numeroCopie);
    });
  }
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_GroupeUtilisateur);
  // The numbers are returned in ascending order, so a position in this list is not meant to be
  // matched with a position in the source list.
  std::sort(copies.begin(), copies.end());
  ATableauGroupesDupliques = std::move(copies);
  return nullptr;
}

// Raising a group to administration requires it to have no members, and lowering one requires
// another administration group to remain.
void TServiceGroupeUtilisateurs::ModifierAutorisation(uint32_t ANumeroGroupeUtilisateurs,
                                                      TypeGenreAutorisation AAutorisation) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  TypeGroupeUtilisateurs groupe = groupes->Get(ANumeroGroupeUtilisateurs);
  VerifierGroupeModifiable(groupe);
  // Members chosen for a lower level need not be administrators.
  if (AAutorisation == TypeGenreAutorisation::GA_Admin &&
      !FBaseXiUTI->AffectationUtilisateur()->NumerosParGroupe(ANumeroGroupeUtilisateurs).empty())
    throw Exception(Res(RS_EnleverUtilisateursAvantAdministration));
  // Stands before the test for the last administration group, so that asking for the level the
  // group already has is not taken for an attempt to lower it.
  if (AAutorisation == groupe.Autorisations) return;
  // From here on the level really changes, so an administration group reaching this line is about
  // to stop being one.
  if (EstDernierGroupeAdministration(groupe)) throw Exception(Res(RS_ModifierDernierGroupeAdministration));
  groupe.Autorisations = AAutorisation;
  groupes->ModifierArticle(ANumeroGroupeUtilisateurs, groupe);
}

void TServiceGroupeUtilisateurs::ModifierNom(uint32_t ANumeroGroupeUtilisateurs, const String& ANom) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  VerifierModificationAutorisee(groupes, ANumeroGroupeUtilisateurs);
  TypeGroupeUtilisateurs groupe = groupes->Get(ANumeroGroupeUtilisateurs);
  VerifierGroupeModifiable(groupe);
  // An unchanged name causes neither a write nor a synchronisation signal.
  if (groupe.Nom == ANom) return;
  groupe.Nom = ANom;
  groupes->ModifierArticle(ANumeroGroupeUtilisateurs, groupe);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_GroupeUtilisateur);
}

// Replaces the rights as a whole: ADroits is the complete new value and is not merged with the old
// one.
void TServiceGroupeUtilisateurs::ModifierDroits(uint32_t ANumeroGroupeUtilisateurs, const TBytes& ADroits) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  TypeGroupeUtilisateurs groupe = groupes->Get(ANumeroGroupeUtilisateurs);
  VerifierGroupeModifiable(groupe);
  if (groupe.Droits == ADroits) return;
  groupe.Droits = ADroits;
  groupes->ModifierArticle(ANumeroGroupeUtilisateurs, groupe);
}

void TServiceGroupeUtilisateurs::ModifierConnexionAutorisee(uint32_t ANumeroGroupeUtilisateurs,
                                                            TypeGenreClientMetier AGenreClientMetier, bool AAutorise) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  TypeGroupeUtilisateurs groupe = groupes->Get(ANumeroGroupeUtilisateurs);
  VerifierGroupeModifiable(groupe);
  // Only the entry for this kind of client is compared and changed; the permissions for the other
  // kinds are written back as read.
  if (groupe.ConnexionAutorisee[AGenreClientMetier] == AAutorise) return;
  groupe.ConnexionAutorisee[AGenreClientMetier] = AAutorise;
  groupes->ModifierArticle(ANumeroGroupeUtilisateurs, groupe);
}

void TServiceGroupeUtilisateurs::ModifierOptionsDeconnexionAutomatique(uint32_t ANumeroGroupeUtilisateurs, bool AActive,
                                                                       int32_t ADelai) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  TypeGroupeUtilisateurs groupe = groupes->Get(ANumeroGroupeUtilisateurs);
  // Stored unsigned: a negative delay would become some hundred years.
  if (ADelai < 0) throw Exception(Res(RS_DelaiDeconnexionNegatif));
  // The conversion must stay after the test above, since -1 would turn into 4294967295. The delay
  // is saved even when the disconnection is inactive, so changing either value alone is enough to
  // cause a write.
  const uint32_t delai = static_cast<uint32_t>(ADelai);
  if (groupe.DeconnexionAuto == AActive && groupe.DelaiDeconnexion == delai) return;
  groupe.DeconnexionAuto = AActive;
  groupe.DelaiDeconnexion = delai;
  groupes->ModifierArticle(ANumeroGroupeUtilisateurs, groupe);
}

void TServiceGroupeUtilisateurs::Supprimer(uint32_t ANumeroGroupeUtilisateurs) {
  VerifierDroitGroupes();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  VerifierSuppressionAutorisee(groupes, ANumeroGroupeUtilisateurs);
  EnTransaction([&] {
    // Counted inside the transaction and again for each group. If groups 3 and 5 are the last two
    // administration groups and both are to be deleted, 3 goes and 5 is then refused.
    if (EstDernierGroupeAdministration(groupes->Get(ANumeroGroupeUtilisateurs)))
      throw Exception(Res(RS_SupprimerDernierGroupeAdministration));
    // Assignments, model assignments and relations are removed through their own services, so the
    // rules of those services apply. They go before the group, so that none is left pointing to a
    // number that no longer exists. An exception in any of these steps undoes the earlier ones.
    TRef<IServiceAffectationUtilisateur> affectations = GetServiceBase<IServiceAffectationUtilisateur>();
    for (uint32_t affectation : FBaseXiUTI->AffectationUtilisateur()->NumerosParGroupe(ANumeroGroupeUtilisateurs))
      affectations->Supprimer(affectation);
    TRef<IServiceModeleAffectationUtilisateur> modeles =
        GetServiceBase<IServiceModeleAffectationUtilisateur>();
    for (uint32_t modele : FBaseXiUTI->ModeleAffectationUtilisateur()->GetIdentsParGroupe(ANumeroGroupeUtilisateurs))
      modeles->Supprimer(modele);
    // The kind is given along with the number, because a family relation can concern other
    // elements bearing the same number.
    GetServiceBase<IServiceRelationFamilleBU>()
        ->SupprimerTableau(FBaseXiUTI->RelationFamilleBU()->NumerosParElement(
                               ANumeroGroupeUtilisateurs, TypeGenreFamilleBU::GFBU_GroupeUtilisateurs),
                           TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    groupes->SupprimerArticles({ANumeroGroupeUtilisateurs});
    SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_GroupeUtilisateur);
  });
}

TRef<IResultat> TServiceGroupeUtilisateurs::SupprimerTableau(const std::vector<uint32_t>& ATableauGroupesUtilisateurs,
                                                             TypeOptionOperationTableau AOption) {
  VerifierDroitGroupes();
  // Passes Supprimer as the action for one group, so a deletion from a list runs the same checks
  // and clean-up as a single one. AOption goes to the shared helper, which handles the list.
  return SupprimerTableauArticles(FBaseXiUTI->GroupeUtilisateurs(), ATableauGroupesUtilisateurs, AOption,
                                  [&](uint32_t g) { Supprimer(g); });
}

// The strings must match the method and parameter names of the interface, as the compiler does not
// compare them. Numbers handed back are declared like those received, which is why
// DupliquerTableau has two entries, one for the sources and one for the copies. A list is declared
// by its ".Elements".
void TServiceGroupeUtilisateurs::DeclarerProxies() {
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  DeclarerProxyServiceUTI<IServiceGroupeUtilisateurs>([&](TInfoServiceInvocableAuto* info) {
    DefinirNumerosServiceBU(info, {
        {u"Creer", u"ANumeroCree", groupes},
        {u"CreerAvecOrigineCreation", u"ANumeroCree", groupes},
        {u"DupliquerTableau", u"ATableauGroupeUtilisateurs.Elements", groupes},
        {u"DupliquerTableau", u"ATableauGroupesDupliques.Elements", groupes},
        {u"ModifierAutorisation", u"ANumeroGroupeUtilisateurs", groupes},
        {u"ModifierNom", u"ANumeroGroupeUtilisateurs", groupes},
        {u"ModifierDroits", u"ANumeroGroupeUtilisateurs", groupes},
        {u"ModifierConnexionAutorisee", u"ANumeroGroupeUtilisateurs", groupes},
        {u"ModifierOptionsDeconnexionAutomatique", u"ANumeroGroupeUtilisateurs", groupes},
        {u"Supprimer", u"ANumeroGroupeUtilisateurs", groupes},
        {u"SupprimerTableau", u"ATableauGroupesUtilisateurs.Elements", groupes},
    });
  });
}

} // namespace Quorlin
