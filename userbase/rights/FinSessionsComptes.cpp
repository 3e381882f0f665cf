/*
 * Turns one account change into at most one request to end sessions. Deletion is looked at first;
 * any other change must be a user modification, which goes through an ordered chain of tests where
 * the first match gives both the kinds of session to end and the reason told. Without a session
 * service nothing is done.
 */
#include "userbase/rights/FinSessionsComptes.h"

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

namespace {

// One bit per session kind, so that kinds can be joined with | into one mask: an enumerator of
// value 3 gives 1 << 3 = 8. The uint8_t leaves room for enumerators 0 to 7.
constexpr uint8_t GenreSession(TypeGenreSession AGenre) { return uint8_t(1u << static_cast<int>(AGenre)); }
// Kinds left out of this mask, such as gsApplicative, are not asked to end.
constexpr uint8_t SessionsDesComptes = GenreSession(TypeGenreSession::gsClientExecutable) |
                                       GenreSession(TypeGenreSession::gsClientHttp) |
                                       GenreSession(TypeGenreSession::gsApi);

} // namespace

TFinSessionsComptes::TFinSessionsComptes(IGestionSessionsUtilisateurs* ASessions) : FSessions(ASessions) {}

TFinSessionsComptes::~TFinSessionsComptes() = default;

void TFinSessionsComptes::SurChangementCompte(const TInfosCommitChangements::TypeChangement& AChangement,
                                              const TypeInfosUtilisateur& AUtilisateur,
                                              const TypeInfosUtilisateur& AAuteur) {
  // Ident 0 and any Genre other than 0 stop here, before the session service is called.
  if (!FSessions || AUtilisateur.Genre != 0 || AUtilisateur.Ident == 0) return;
  auto terminer = [&](uint8_t AGenres, const String& ARaison) {
    FSessions->TerminerSessionsUtilisateur(AUtilisateur.Ident, AGenres, ARaison);
  };
  if (AChangement.TypeModif == TypeModificationBaseJSC::MB_SuppressionUtilisateur) {
    terminer(SessionsDesComptes, Res(RS_FinSessionCompteSupprime));
    return;
  }
  if (AChangement.TypeModif != TypeModificationBaseJSC::MB_ChangementUtilisateur) return;
  // A change that alters the status and also withdraws console access ends all three kinds with
  // the status reason; the console branch, which ends gsClientHttp alone, is then not reached.
  const TypeJSCModificationUtilisateur& m = AChangement.ModificationUser;
  using enum TypeNatureChangementUtilisateur;
  // The first reason that holds is the one told.
  if (m.Changements.Contient(NC_Desactivation) && m.DesactiveApres)
    terminer(SessionsDesComptes, Res(RS_FinSessionCompteDesactive));
  else if (m.Changements.Contient(NC_Statut))
    terminer(SessionsDesComptes, Format(Res(RS_FinSessionStatut_SS), {m.StatutAvant, m.StatutApres}));
  // His own new password he knows: his sessions go on.
  else if (m.Changements.Contient(NC_MotDePasse) && m.SecretApres.EstUnMotDePasseTemporaire() &&
           !EstMemeUtilisateur(AAuteur, AUtilisateur))
    terminer(SessionsDesComptes, Res(RS_FinSessionMotDePasseTemporaire));
  else if (m.Changements.Contient(NC_AccesConsole) && m.AccesConsoleAvant && !m.AccesConsoleApres)
    terminer(GenreSession(TypeGenreSession::gsClientHttp), Res(RS_FinSessionAccesConsoleRetire));
}

} // namespace Quorlin
