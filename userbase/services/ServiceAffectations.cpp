#include "userbase/services/ServiceAffectations.h"

#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

// The array methods and the removal by group only ask whether the session
// holds the right; each element's own step asks the question.
QL_ENREGISTRER_SERVICE_UTI(TServiceAffectationUtilisateur, IServiceAffectationUtilisateur, {IDroitGestionServeur::IID},
                           {{u"SupprimerTableau", {IDroitGestionServeur::IID}, true},
                            {u"AffecterTableauUtilisateursAuGroupe", {IDroitGestionServeur::IID}, true},
                            {u"RetirerUtilisateurDuGroupe", {IDroitGestionServeur::IID}, true},
                            {u"RetirerTableauUtilisateursDuGroupe", {IDroitGestionServeur::IID}, true}})

void TServiceAffectationUtilisateur::VerifierCompatibiliteGroupe(uint32_t ANumeroUtilisateur,
                                                                 uint32_t ANumeroGroupe) const {
  const TypeGroupeUtilisateurs groupe = FBaseXiUTI->GroupeUtilisateurs()->Get(ANumeroGroupe);
  const TypeUtilisateur utilisateur = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  switch (groupe.Autorisations) {
    case TypeGenreAutorisation::GA_Admin:
      if ((FBaseXiUTI->OptionsBaseUTI() & OptionBaseUTI_AdminPotentielSeulement) &&
          !utilisateur.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel))
        throw Exception(u"Utilisateur non administrateur !!!");
      return;
    case TypeGenreAutorisation::GA_Modif:
    case TypeGenreAutorisation::GA_ModifRestreinte:
    case TypeGenreAutorisation::GA_Consult:
      if (TXiUtilisateur::EstSuperAdministrateur(utilisateur))
        throw Exception(u"Un SuperAdministrateur ne peut appartenir qu'à un groupe d'administration !!!");
      return;
  }
  throw Exception(u"Groupe de type inconnu");
}

void TServiceAffectationUtilisateur::Supprimer(uint32_t ANumeroAffectationUtilisateur) {
  TRef<IDroitGestionServeur> droit = GetDroit<IDroitGestionServeur>();
  TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
  // The question needs the assignment's data server: an unknown assignment
  // is asked about no server, so that a session without the right learns
  // nothing of what exists.
  TypeAffectationUtilisateur affectation;
  const bool existe = affectations->TryGetArticle(ANumeroAffectationUtilisateur, affectation);
  VerifierDroit(droit->PeutGererAffectations(existe ? affectation.NumeroServeurDonnees : 0));
  VerifierSuppressionAutorisee(affectations, ANumeroAffectationUtilisateur);
  affectations->SupprimerArticles({ANumeroAffectationUtilisateur});
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_AffectationUtilisateur);
}

TRef<IResultat> TServiceAffectationUtilisateur::SupprimerTableau(
    const std::vector<uint32_t>& ATableauAffectationsUtilisateur, TypeOptionOperationTableau AOption) {
  VerifierDroit(ADroit(IDroitGestionServeur::IID));
  return SupprimerTableauArticles(FBaseXiUTI->AffectationUtilisateur(), ATableauAffectationsUtilisateur, AOption,
                                  [&](uint32_t a) { Supprimer(a); });
}

void TServiceAffectationUtilisateur::AffecterUtilisateurAuGroupe(uint32_t ANumeroServeurDonnees,
                                                                 uint32_t ANumeroUtilisateur, uint32_t ANumeroGroupe,
                                                                 uint32_t& ANumeroCreeOuModifie) {
  TRef<IDroitGestionServeur> droit = GetDroit<IDroitGestionServeur>();
  VerifierDroit(droit->PeutAffecterAuGroupe(ANumeroServeurDonnees, ANumeroGroupe));
  TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
  const uint32_t numero = affectations->NumeroParServeurEtUtilisateur(ANumeroServeurDonnees, ANumeroUtilisateur);
  ANumeroCreeOuModifie = numero;
  if (numero != 0) {
    TypeAffectationUtilisateur affectation = affectations->Get(numero);
    if (affectation.NumeroGroupeUtilisateurs == ANumeroGroupe) return;
    VerifierModificationAutorisee(FBaseXiUTI->Utilisateur(), ANumeroUtilisateur);
    VerifierCompatibiliteGroupe(ANumeroUtilisateur, ANumeroGroupe);
    affectation.NumeroGroupeUtilisateurs = ANumeroGroupe;
    affectations->ModifierArticle(numero, affectation);
  } else {
    VerifierCompatibiliteGroupe(ANumeroUtilisateur, ANumeroGroupe);
    TypeAffectationUtilisateur affectation;
    affectations->InitialiserNouvelArticle(&affectation);
    affectation.NumeroServeurDonnees = ANumeroServeurDonnees;
    affectation.NumeroUtilisateur = ANumeroUtilisateur;
    affectation.NumeroGroupeUtilisateurs = ANumeroGroupe;
    ANumeroCreeOuModifie = affectations->CreerArticle(affectation);
  }
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_AffectationUtilisateur);
}

void TServiceAffectationUtilisateur::AffecterTableauUtilisateursAuGroupe(
    uint32_t ANumeroServeurDonnees, const std::vector<uint32_t>& ATableauUtilisateurs, uint32_t ANumeroGroupe) {
  VerifierDroit(ADroit(IDroitGestionServeur::IID));
  OperationTableau(CreerResultatCreationTableauPartielle(false).Get(), FBaseXiUTI->Utilisateur(), ATableauUtilisateurs,
                   TypeOptionOperationTableau::OOT_ContinuerSiErreur, [&](uint32_t u) {
                     uint32_t numero = 0;
                     AffecterUtilisateurAuGroupe(ANumeroServeurDonnees, u, ANumeroGroupe, numero);
                   });
}

void TServiceAffectationUtilisateur::RetirerUtilisateurDuGroupe(uint32_t ANumeroServeurDonnees,
                                                                uint32_t ANumeroUtilisateur, uint32_t ANumeroGroupe) {
  GetDroit<IDroitGestionServeur>();
  TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
  const uint32_t numero = affectations->NumeroParServeurEtUtilisateur(ANumeroServeurDonnees, ANumeroUtilisateur);
  if (numero != 0 && affectations->Get(numero).NumeroGroupeUtilisateurs == ANumeroGroupe) Supprimer(numero);
}

void TServiceAffectationUtilisateur::RetirerTableauUtilisateursDuGroupe(
    uint32_t ANumeroServeurDonnees, const std::vector<uint32_t>& ATableauUtilisateurs, uint32_t ANumeroGroupe) {
  VerifierDroit(ADroit(IDroitGestionServeur::IID));
  SupprimerTableauArticles(FBaseXiUTI->Utilisateur(), ATableauUtilisateurs,
                           TypeOptionOperationTableau::OOT_ContinuerSiErreur,
                           [&](uint32_t u) { RetirerUtilisateurDuGroupe(ANumeroServeurDonnees, u, ANumeroGroupe); });
}

void TServiceAffectationUtilisateur::DeclarerProxies() {
  TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  DeclarerProxyServiceUTI<IServiceAffectationUtilisateur>([&](TInfoServiceInvocableAuto* info) {
    DefinirNumerosServiceBU(info, {
        {u"Supprimer", u"ANumeroAffectationUtilisateur", affectations},
        {u"SupprimerTableau", u"ATableauAffectationsUtilisateur.Elements", affectations},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroServeurDonnees", serveurs},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroUtilisateur", utilisateurs},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroGroupe", groupes},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroCreeOuModifie", affectations},
        {u"AffecterTableauUtilisateursAuGroupe", u"ANumeroServeurDonnees", serveurs},
        {u"AffecterTableauUtilisateursAuGroupe", u"ATableauUtilisateurs.Elements", utilisateurs},
        {u"AffecterTableauUtilisateursAuGroupe", u"ANumeroGroupe", groupes},
        {u"RetirerUtilisateurDuGroupe", u"ANumeroServeurDonnees", serveurs},
        {u"RetirerUtilisateurDuGroupe", u"ANumeroUtilisateur", utilisateurs},
        {u"RetirerUtilisateurDuGroupe", u"ANumeroGroupe", groupes},
        {u"RetirerTableauUtilisateursDuGroupe", u"ANumeroServeurDonnees", serveurs},
        {u"RetirerTableauUtilisateursDuGroupe", u"ATableauUtilisateurs.Elements", utilisateurs},
        {u"RetirerTableauUtilisateursDuGroupe", u"ANumeroGroupe", groupes},
    });
  });
}

} // namespace Quorlin
