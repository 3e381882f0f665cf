#include "userbase/services/ServiceIdSourceIdentifiant.h"

#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceIdSourceIdentifiant, IServiceIdSourceIdentifiant, {IDroitGestionSecuriteUTI::IID},
                           {})

void TServiceIdSourceIdentifiant::DeclarerProxies() {
  TXiIdSourceIdentifiant* identifiants = FBaseXiUTI->IdSourceIdentifiant();
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  DeclarerProxyServiceUTI<IServiceIdSourceIdentifiant>([&](TInfoServiceInvocableAuto* AInfo) {
    DefinirSerialisateurNumero(AInfo, u"Creer", u"ANumeroUtilisateur", utilisateurs);
    DefinirSerialisateurNumero(AInfo, u"Creer", u"ANumeroCree", identifiants);
    DefinirSerialisateurNumero(AInfo, u"Modifier", u"ANumeroUtilisateur", utilisateurs);
    DefinirSerialisateurNumero(AInfo, u"Supprimer", u"ANumeroIdSourceIdentifiant", identifiants);
    DefinirSerialisateurNumero(AInfo, u"SupprimerIDSourceIdentifiantDesUtilisateurs", u"ANumerosUtilisateurs.Elements",
                               utilisateurs);
  });
}

void TServiceIdSourceIdentifiant::Creer(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASourceIdentifiant,
                                        const TypeLoginOffusque& AIdentifiant, uint32_t& ANumeroCree) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateur(ANumeroUtilisateur));
  TXiIdSourceIdentifiant* table = FBaseXiUTI->IdSourceIdentifiant();
  if (table->NumeroParSourceEtIdentifiant(ASourceIdentifiant, AIdentifiant) != 0)
    throw Exception(Res(RS_DejaAffecte));
  TypeIdSourceIdentifiant id;
  table->InitialiserNouvelArticle(&id);
  id.NumeroUtilisateur = ANumeroUtilisateur;
  id.SourceIdentifiant = ASourceIdentifiant;
  id.Identifiant = AIdentifiant;
  ANumeroCree = table->CreerArticle(id);
}

void TServiceIdSourceIdentifiant::Modifier(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASourceIdentifiant,
                                           const TypeLoginOffusque& AIdentifiant) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateur(ANumeroUtilisateur));
  TXiIdSourceIdentifiant* table = FBaseXiUTI->IdSourceIdentifiant();
  const String valeur = AIdentifiant.GetEnClair();
  if (const uint32_t existant = table->NumeroParUtilisateurEtSource(ANumeroUtilisateur, ASourceIdentifiant)) {
    const TypeIdSourceIdentifiant id = table->Get(existant);
    if (valeur.empty()) Supprimer(existant);
    else if (!id.Identifiant.MemeValeurQue(AIdentifiant)) throw Exception(Res(RS_ValeurDejaRenseignee));
    return;
  }
  if (valeur.empty()) throw Exception(Res(RS_ValeurVide));
  uint32_t cree = 0;
  Creer(ANumeroUtilisateur, ASourceIdentifiant, AIdentifiant, cree);
}

void TServiceIdSourceIdentifiant::Supprimer(uint32_t ANumeroIdSourceIdentifiant) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateurs());
  TXiIdSourceIdentifiant* table = FBaseXiUTI->IdSourceIdentifiant();
  VerifierSuppressionAutorisee(table, ANumeroIdSourceIdentifiant);
  table->Get(ANumeroIdSourceIdentifiant);
  table->SupprimerArticle(ANumeroIdSourceIdentifiant);
}

TRef<IResultat> TServiceIdSourceIdentifiant::SupprimerIDSourceIdentifiantDesUtilisateurs(
    const std::vector<uint32_t>& ANumerosUtilisateurs, TypeSrcIdentifiant ASourceIdentifiant,
    TypeOptionOperationTableau AOption) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateurs());
  TXiIdSourceIdentifiant* table = FBaseXiUTI->IdSourceIdentifiant();
  // The loop always runs to its end: all or nothing is not offered here.
  const TypeOptionOperationTableau option = AOption == TypeOptionOperationTableau::OOT_AnnulerSiErreur
                                                ? TypeOptionOperationTableau::OOT_ContinuerSiErreur
                                                : AOption;
  return SupprimerTableauArticles(FBaseXiUTI->Utilisateur(), ANumerosUtilisateurs, option, [&](uint32_t AUtilisateur) {
    if (const uint32_t id = table->NumeroParUtilisateurEtSource(AUtilisateur, ASourceIdentifiant)) Supprimer(id);
  });
}

} // namespace Quorlin
