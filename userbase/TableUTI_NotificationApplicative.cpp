/*
 * Declares what targets and contexts refer to, and walks those links both ways, from a
 * notification to its rows and from a user back to them. The searches return row numbers, which
 * two methods then turn into user or notification numbers.
 */
#include "userbase/TableUTI_NotificationApplicative.h"

namespace Quorlin {

void TXiCibleNotificationApplicative_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroNotificationApplicative", FTableNotifications, false);
  DeclarerReferencementsSimples(u"NumeroUtilisateur", FTableUtilisateurs, false);
}

std::vector<uint32_t> TXiCibleNotificationApplicative_Base::NumerosCibles(
    uint32_t ANumeroNotificationApplicative) const {
  TypeCibleNotificationApplicative cle;
  cle.NumeroNotificationApplicative = ANumeroNotificationApplicative;
  // Level 1 matches on the notification alone, and the rows come in the order of their users.
  return FIndexNotificationUtilisateur.ChercherNumeros(cle, 1);
}

std::vector<uint32_t> TXiCibleNotificationApplicative_Base::NumerosCiblesUtilisateur(
    uint32_t ANumeroUtilisateur) const {
  TypeCibleNotificationApplicative cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  return FIndexUtilisateur.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiCibleNotificationApplicative_Base::UtilisateursCibles(
    uint32_t ANumeroNotificationApplicative) const {
  std::vector<uint32_t> r;
  // One user number is added per target, in the order NumerosCibles gives.
  for (uint32_t n : NumerosCibles(ANumeroNotificationApplicative)) r.push_back(Donnees(n).NumeroUtilisateur);
  return r;
}

void TXiContexteNotificationApplicative_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroNotificationApplicative", FTableNotifications, false);
  // The table NumeroContexte points into depends on the row's GenreContexte, so the two fields are
  // declared together.
  DeclarerReferencementsParGenre(InfoType<TypeGenreContexteNotifApp>(), false, u"NumeroContexte", u"GenreContexte",
                                 false);
  // The accepted kinds are listed by ordinal; a kind added to the enumeration has to be added here
  // too.
  DefinirGenresAutorises(u"NumeroContexte",
                         {static_cast<uint8_t>(TypeGenreContexteNotifApp::GContexteNotif_Utilisateur)});
}

std::vector<uint32_t> TXiContexteNotificationApplicative_Base::NumerosContextes(
    uint32_t ANumeroNotificationApplicative) const {
  TypeContexteNotificationApplicative cle;
  cle.NumeroNotificationApplicative = ANumeroNotificationApplicative;
  return FIndexNotification.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiContexteNotificationApplicative_Base::NumerosContextesUtilisateur(
    uint32_t ANumeroUtilisateur) const {
  TypeContexteNotificationApplicative cle;
  // Both fields form the key: number 12 designates user 12 only together with this kind.
  cle.GenreContexte = TypeGenreContexteNotifApp::GContexteNotif_Utilisateur;
  cle.NumeroContexte = ANumeroUtilisateur;
  return FIndexContexte.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiContexteNotificationApplicative_Base::NotificationsDuContexteUtilisateur(
    uint32_t ANumeroUtilisateur) const {
  // Repeats are kept: two contexts of notification 30 that designate the user give 30 twice.
  std::vector<uint32_t> r;
  for (uint32_t n : NumerosContextesUtilisateur(ANumeroUtilisateur)) {
    TypeContexteNotificationApplicative c;
    // A context that cannot be read is skipped, so the result may be shorter than the list of
    // contexts.
    if (TryGetArticle(n, c)) r.push_back(c.NumeroNotificationApplicative);
  }
  return r;
}

} // namespace Quorlin
