#include "userbase/services/ServiceModelesAffectation.h"

#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceModeleAffectationUtilisateur, IServiceModeleAffectationUtilisateur,
                           {IDroitGestionServeur::IID})

void TServiceModeleAffectationUtilisateur::VerifierDroitModeles() {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurs());
}

uint32_t TServiceModeleAffectationUtilisateur::NumeroParModeleEtUtilisateur(uint32_t ANumeroModeleServeurDonnees,
                                                                            uint32_t ANumeroUtilisateur) const {
  TXiModeleAffectationUtilisateur* modeles = FBaseXiUTI->ModeleAffectationUtilisateur();
  for (uint32_t numero : modeles->GetIdentsParUtilisateur(ANumeroUtilisateur))
    if (modeles->Get(numero).NumeroModeleServeurDonnees == ANumeroModeleServeurDonnees) return numero;
  return 0;
}

void TServiceModeleAffectationUtilisateur::Supprimer(uint32_t ANumeroModeleAffectationUtilisateur) {
  VerifierDroitModeles();
  TXiModeleAffectationUtilisateur* modeles = FBaseXiUTI->ModeleAffectationUtilisateur();
  VerifierSuppressionAutorisee(modeles, ANumeroModeleAffectationUtilisateur);
  modeles->Get(ANumeroModeleAffectationUtilisateur);
  modeles->SupprimerArticles({ANumeroModeleAffectationUtilisateur});
}

void TServiceModeleAffectationUtilisateur::AffecterUtilisateurAuGroupe(uint32_t ANumeroModeleServeurDonnees,
                                                                       uint32_t ANumeroUtilisateur,
                                                                       uint32_t ANumeroGroupe,
                                                                       uint32_t& ANumeroCreeOuModifie) {
  VerifierDroitModeles();
  TXiModeleAffectationUtilisateur* modeles = FBaseXiUTI->ModeleAffectationUtilisateur();
  // Only potential administrators go into an administration group, whether
  // they come in or are moved there.
  auto verifierAdministrateur = [&] {
    TypeGroupeUtilisateurs groupe;
    if (!FBaseXiUTI->GroupeUtilisateurs()->TryGetArticle(ANumeroGroupe, groupe) ||
        groupe.Autorisations != TypeGenreAutorisation::GA_Admin)
      return;
    if (!FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur).FonctionsUtilisateur.Contient(
            TypeFonctionUtilisateur::FU_AdminBasePotentiel))
      throw Exception(u"utilisateur non administrateur !!!");
  };
  const uint32_t numero = NumeroParModeleEtUtilisateur(ANumeroModeleServeurDonnees, ANumeroUtilisateur);
  ANumeroCreeOuModifie = numero;
  if (numero != 0) {
    TypeModeleAffectationUtilisateur modele = modeles->Get(numero);
    if (modele.NumeroGroupeUtilisateurs == ANumeroGroupe) return;
    FBaseXiUTI->GroupeUtilisateurs()->Get(ANumeroGroupe);
    verifierAdministrateur();
    modele.NumeroGroupeUtilisateurs = ANumeroGroupe;
    modeles->ModifierArticle(numero, modele);
    return;
  }
  verifierAdministrateur();
  TypeModeleAffectationUtilisateur modele;
  modeles->InitialiserNouvelArticle(&modele);
  modele.NumeroModeleServeurDonnees = ANumeroModeleServeurDonnees;
  modele.NumeroUtilisateur = ANumeroUtilisateur;
  modele.NumeroGroupeUtilisateurs = ANumeroGroupe;
  ANumeroCreeOuModifie = modeles->CreerArticle(modele);
}

void TServiceModeleAffectationUtilisateur::DeclarerProxies() {
  TXiModeleAffectationUtilisateur* modeles = FBaseXiUTI->ModeleAffectationUtilisateur();
  DeclarerProxyServiceUTI<IServiceModeleAffectationUtilisateur>([&](TInfoServiceInvocableAuto* info) {
    DefinirNumerosServiceBU(info, {
        {u"Supprimer", u"ANumeroModeleAffectationUtilisateur", modeles},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroModeleServeurDonnees", FBaseXiUTI->ModeleServeurDonnees()},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroUtilisateur", FBaseXiUTI->Utilisateur()},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroGroupe", FBaseXiUTI->GroupeUtilisateurs()},
        {u"AffecterUtilisateurAuGroupe", u"ANumeroCreeOuModifie", modeles},
    });
  });
}

} // namespace Quorlin
