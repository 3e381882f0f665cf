/*
 * Keeps at most one outside identifier per user and source, and no identifier shared by two users.
 * The creation paths meet in CreerId, which refuses an identifier already taken at that source.
 * The service methods check the caller's rights and then work on the IdSourceIdentifiant table,
 * while EnregistrerIdSourceIdentifiant goes to the same table without those checks. Changing a
 * value takes two steps: Modifier with an empty identifier deletes the stored one, and a second
 * Modifier records the new one.
 */
#include "userbase/services/ServiceIdSourceIdentifiant.h"

#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

namespace detail_service_id_source {

// Looks the identifier up by source before writing, whoever holds it, and returns the number of
// the new record. InitialiserNouvelArticle comes before the assignments so that it cannot
// overwrite them.
uint32_t CreerId(TXiIdSourceIdentifiant* ATable, uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource,
                 const TypeLoginOffusque& AIdentifiant) {
  if (ATable->NumeroParSourceEtIdentifiant(ASource, AIdentifiant) != 0) throw Exception(Res(RS_DejaAffecte));
  TypeIdSourceIdentifiant id;
  ATable->InitialiserNouvelArticle(&id);
  id.NumeroUtilisateur = ANumeroUtilisateur;
  id.SourceIdentifiant = ASource;
  id.Identifiant = AIdentifiant;
  return ATable->CreerArticle(id);
}

} // namespace detail_service_id_source

void EnregistrerIdSourceIdentifiant(TBaseXiUTI* ABase, uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource,
                                    const TypeLoginOffusque& AIdentifiant) {
  if (AIdentifiant.GetEnClair().empty()) throw Exception(Res(RS_ValeurVide));
  TXiIdSourceIdentifiant* table = ABase->IdSourceIdentifiant();
  // A lookup result of 0 means that the user has nothing at this source. If he has "a" stored, "a"
  // again returns without a write and "b" throws RS_ValeurDejaRenseignee; only the 0 case reaches
  // CreerId.
  if (const uint32_t existant = table->NumeroParUtilisateurEtSource(ANumeroUtilisateur, ASource)) {
    if (!table->Get(existant).Identifiant.MemeValeurQue(AIdentifiant)) throw Exception(Res(RS_ValeurDejaRenseignee));
    return;
  }
  detail_service_id_source::CreerId(table, ANumeroUtilisateur, ASource, AIdentifiant);
}

QL_ENREGISTRER_SERVICE_UTI(TServiceIdSourceIdentifiant, IServiceIdSourceIdentifiant, {IDroitGestionSecuriteUTI::IID},
                           {})

void TServiceIdSourceIdentifiant::DeclarerProxies() {
  // Ties each record number in the calls to the table it belongs to. Methods and parameters are
  // named by strings, so the compiler does not notice when a rename in the interface is not
  // followed here.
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
  // A delegation's identifier logs in as its user: whose account it is
  // first.
  VerifierActe(TypeActe::ACT_ModifierIdentifiantsDelegues, ANumeroUtilisateur);
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateur(ANumeroUtilisateur));
  ANumeroCree = detail_service_id_source::CreerId(FBaseXiUTI->IdSourceIdentifiant(), ANumeroUtilisateur,
                                                  ASourceIdentifiant, AIdentifiant);
}

void TServiceIdSourceIdentifiant::Modifier(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASourceIdentifiant,
                                           const TypeLoginOffusque& AIdentifiant) {
  VerifierActe(TypeActe::ACT_ModifierIdentifiantsDelegues, ANumeroUtilisateur);
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateur(ANumeroUtilisateur));
  TXiIdSourceIdentifiant* table = FBaseXiUTI->IdSourceIdentifiant();
  // An empty identifier asks for deletion. Supprimer makes its own checks as well, so clearing a
  // value also needs PeutGererSecuriteUtilisateurs, not just the right over this one user.
  if (AIdentifiant.GetEnClair().empty()) {
    if (const uint32_t existant = table->NumeroParUtilisateurEtSource(ANumeroUtilisateur, ASourceIdentifiant))
      Supprimer(existant);
    else throw Exception(Res(RS_ValeurVide));
    return;
  }
  EnregistrerIdSourceIdentifiant(FBaseXiUTI, ANumeroUtilisateur, ASourceIdentifiant, AIdentifiant);
}

void TServiceIdSourceIdentifiant::Supprimer(uint32_t ANumeroIdSourceIdentifiant) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateurs());
  TXiIdSourceIdentifiant* table = FBaseXiUTI->IdSourceIdentifiant();
  VerifierSuppressionAutorisee(table, ANumeroIdSourceIdentifiant);
  // The caller gives only the identifier's number, so the user concerned has to be read from the
  // record, and before the deletion removes it.
  VerifierActe(TypeActe::ACT_ModifierIdentifiantsDelegues, table->Get(ANumeroIdSourceIdentifiant).NumeroUtilisateur);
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
  // The numbers passed are users', hence the user table here, while the callback deletes
  // identifier records. Each one goes through Supprimer, so its deletion and act checks are made
  // user by user.
  return SupprimerTableauArticles(FBaseXiUTI->Utilisateur(), ANumerosUtilisateurs, option, [&](uint32_t AUtilisateur) {
    if (const uint32_t id = table->NumeroParUtilisateurEtSource(AUtilisateur, ASourceIdentifiant)) Supprimer(id);
  });
}

} // namespace Quorlin
