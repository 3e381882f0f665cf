// The commands the user list runs on its selected users.
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"

#include "application/MessageSimple.h"
#include "console/core/ConfirmerSuppressionAppareils.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/SaisirTexteSkin.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/Format.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "console/users/familles/SelecFamillesBU.h"
#include "console/users/lieux/FicheCP_SelecLieuxBU.h"
#include "console/users/profils/EcrChoixStatutUtilisateur.h"
#include "database/commands/ResultatOperationTableau.h"

#include <algorithm>
#include <map>
#include <set>

namespace Quorlin {

// Runs the bulk commands on the users picked in the list: deletion, PIN and password changes,
// places, telephone codes, families, status and external identifiers. Most commands take row
// numbers, drop headings and rows they may not touch, reduce the rest to distinct users, ask a
// question or open an input, then call the user service of the base. Rows are then filled again
// from the local copy, so a partial failure shows as rows that kept their old values. Refused rows
// are counted along the way and told once by SignalerRefus. Four static hooks supply the PIN and
// password steps and may be unset.
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_RefusModification, u"%d/%d utilisateurs n'ont pas pu être modifiés")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_AucunSupprimable,
             u"Ces utilisateurs sélectionnés ne peuvent pas être supprimés :")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtSuperviseur, u"l'utilisateur Superviseur")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtConnecte, u"l'utilisateur connecté")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtAffecte,
             u"les utilisateurs affectés à un profil d'utilisation pour au moins un ruvuvere")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtSuperAdministrateur,
             u"vos droits sont insuffisants pour supprimer les super-administrateurs")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongSuperviseur,
             u"Il est impossible de supprimer l'utilisateur Superviseur !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongConnecte, u"Il est impossible de supprimer l'utilisateur connecté !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongAffecte,
             u"L'utilisateur est affecté à un profil d'utilisation pour au moins un ruvuvere !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongSuperAdministrateur,
             u"Vos droits sont insuffisants pour supprimer un super-administrateur !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_VraimentSupprimerUtilisateur_S,
             u"Voulez-vous vraiment supprimer l'utilisateur %s ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_VraimentSupprimerUtilisateurs_D,
             u"Voulez-vous vraiment supprimer ces %d utilisateurs ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_EtAutres_D, u"et %d autres")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CertainsNonSupprimables,
             u"Certains utilisateurs ne peuvent pas être supprimés :")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_SuppressionPartielle, u"Suppression partielle !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_SuppressionImpossible, u"Suppression impossible !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_Affecter, u"Affecter...")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_PINMultiselection,
             u"La génération d'un nouveau code PIN n'est pas disponible en multisélection.")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_IndicatifPortable,
             u"Indicatif de téléphone portable\r\n(pris en compte si le numéro a été saisi)")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_IndicatifsRemplaces,
             u"%d indicatifs absents ou incohérents ont été remplacés")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_IndicatifFixe,
             u"Indicatif de téléphone fixe\r\n(pris en compte si le numéro a été saisi)")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CodePostal, u"Code postal")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_StatutImpossible,
             u"Impossible de modifier le statut des utilisateurs sélectionnés")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_VraimentModifierStatut,
             u"Voulez-vous vraiment modifier le statut de la sélection ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_ConfirmerGeneration,
             u"Confirmez-vous la génération de nouveaux mots de passe pour les éléments sélectionnés (%d) ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_Publiposter, u"Il vous est possible de publiposter les mots de passe.")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_MotDePasseEnregistre,
             u"Le nouveau mot de passe de l'utilisateur est enregistré.")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_MotsDePasseEnregistres_D,
             u"Le nouveau mot de passe des %d utilisateurs est enregistré.")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_AucunMotDePasseGenere,
             u"Le contrôleur n'a généré aucun nouveau mot de passe.")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_VraimentForcer,
             u"Voulez-vous vraiment forcer le changement du mot de passe de la sélection ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_EffacerCAS,
             u"Voulez-vous vraiment effacer les identifiants CAS de la sélection ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_EffacerWsFed,
             u"Voulez-vous vraiment effacer les identifiants WS-Federation de la sélection ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_EffacerSaml,
             u"Voulez-vous vraiment effacer les identifiants SAML de la sélection ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CertainsNonModifies,
             u"Certains utilisateurs n'ont pas pu être modifiés.")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_ModificationPartielle, u"Modification partielle !")

std::vector<uint32_t> TContenuAffUtilisateur::UtilisateursGerables(const std::vector<uint32_t>& AUtilisateurs) {
  // Keeps the order it was given and drops in silence the users whose security the connected user
  // may not manage. An empty result is what the two password commands turn into their
  // "insufficient rights" message.
  std::vector<uint32_t> r;
  for (uint32_t u : AUtilisateurs)
    if (PeutGererSecurite(u)) r.push_back(u);
  return r;
}

// Says nothing when no row was refused, so callers may call it on each run. With 2 refused out of
// 5 selected it shows "2/5 utilisateurs n'ont pas pu être modifiés". The second number is the
// caller's selection size, which in the row commands also counts headings and repeated users.
void TContenuAffUtilisateur::SignalerRefus(int32_t ARefuses, int32_t ANombreSelectionnes) {
  if (ARefuses > 0)
    AfficherMessageErreur(Format(Res(RS_RefusModification), {int64_t(ARefuses), int64_t(ANombreSelectionnes)}));
}

// Gives 0 when there is no base or when the identity it holds is not a TQuiUTI. The delete and
// status commands test for 0 before comparing, so an unknown identity is never taken for one of
// the selected users.
uint32_t TContenuAffUtilisateur::NumeroUtilisateurConnecte() {
  TBaseXiUTI* base = Table()->Base();
  auto* qui = dynamic_cast<TQuiUTI*>(base ? base->GetQui() : nullptr);
  return qui ? qui->GetNumeroArticle() : 0;
}

namespace {

// How many of the users to delete the question names one by one.
constexpr size_t KUtilisateursNommes = 5;

// A user as the question names him: his names, then his login in
// parentheses; his login alone when he has no names.
// The question that names the users to delete: the only one, or how many
// and the first of them, one a line.
String QuestionSuppression(TXiUtilisateur* AUtilisateurs, const std::vector<uint32_t>& ASupprimables) {
  if (ASupprimables.size() == 1)
    return Format(Res(RS_VraimentSupprimerUtilisateur_S), {AUtilisateurs->GetPrenomNomLogin(ASupprimables[0])});
  // Up to six users are all named. Seven are the first case that is cut: five lines, then "et 2
  // autres". Allowing one line more than KUtilisateursNommes is what keeps the remainder at two or
  // above.
  String question = Format(Res(RS_VraimentSupprimerUtilisateurs_D), {int64_t(ASupprimables.size())});
  // Five named, or four and "et 2 autres" where a sixth line would name
  // one user only: never "et 1 autres".
  const size_t nommes = ASupprimables.size() <= KUtilisateursNommes + 1 ? ASupprimables.size() : KUtilisateursNommes;
  for (size_t i = 0; i < nommes; ++i)
    question += u"\r\n - " + AUtilisateurs->GetPrenomNomLogin(ASupprimables[i]);
  if (nommes < ASupprimables.size())
    question += u"\r\n - " + Format(Res(RS_EtAutres_D), {int64_t(ASupprimables.size() - nommes)});
  return question;
}

} // namespace

// The users come from the current selection, not from AElements. The number of elements serves
// only to choose between the wording for one user and the wording for several.
bool TContenuAffUtilisateur::ConfirmerSuppression(TListeSelec*, const std::vector<int32_t>& AElements) {
  return SupprimerUtilisateurs(GetReferencesSelectionnees(), int32_t(AElements.size()));
}

// True means that the question was answered yes and the deletion was sent, not that each user is
// gone: a failure of the service is swallowed and the rows are then checked one by one. False
// leaves the list as it was.
bool TContenuAffUtilisateur::SupprimerUtilisateurs(const std::vector<uint32_t>& AUtilisateurs,
                                                   int32_t ANombreSelectionnes) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return false;
  TXiUtilisateur* utilisateurs = base->Utilisateur();
  const bool super = ConnecteEstSuperAdministrateur();
  const uint32_t connecte = NumeroUtilisateurConnecte();
  // The refusals in the order they are told.
  enum { Superviseur, Connecte, Affecte, SuperAdministrateur, NombreRefus };
  // One flag per reason, not per user: three assigned users give a single line in the message. The
  // enumeration gives the index, so its order must stay that of the courts and longs tables below.
  bool refus[NombreRefus] = {};
  std::vector<uint32_t> supprimables;
  for (uint32_t u : AUtilisateurs) {
    TypeUtilisateur utilisateur;
    // A user the copy no longer holds is neither deletable nor a reason for refusal; its rows go
    // in the last step, provided the command gets that far.
    if (!utilisateurs->Lire(u, utilisateur)) continue;
    // The first test that matches decides, so a user gives one reason only. The initial user and
    // the connected user are refused to everybody, a super administrator included. The last two
    // tests apply only to someone who is not one: for him, a super administrator who is also
    // assigned is told as assigned.
    if (utilisateurs->EstUtilisateurInitial(u))
      refus[Superviseur] = true;
    else if (connecte != 0 && u == connecte)
      refus[Connecte] = true;
    else if (!super && !base->AffectationUtilisateur()->NumerosParUtilisateur(u).empty())
      refus[Affecte] = true;
    else if (!super && TXiUtilisateur::EstSuperAdministrateur(utilisateur))
      refus[SuperAdministrateur] = true;
    else
      supprimables.push_back(u);
  }
  // Both tables are read with the index of the refusal flags. A reason added to the enumeration
  // needs its text at the same place in each, or the loop below would read past the end or tell
  // the wrong reason.
  static const TChaineRessource* const courts[] = {&RS_CourtSuperviseur, &RS_CourtConnecte, &RS_CourtAffecte,
                                                   &RS_CourtSuperAdministrateur};
  static const TChaineRessource* const longs[] = {&RS_LongSuperviseur, &RS_LongConnecte, &RS_LongAffecte,
                                                  &RS_LongSuperAdministrateur};
  String refusTexte;
  // The heading for "none can be deleted" is put first and only in that case. When some users can
  // go, the refusals are joined to the question instead, under a heading of their own.
  if (supprimables.empty()) refusTexte = Res(RS_AucunSupprimable) + u"\r\n";
  for (int k = 0; k < NombreRefus; ++k) {
    if (!refus[k]) continue;
    // With several selected, each reason adds a short line. With one selected, the long sentence
    // replaces whatever was there, heading included: the connected user alone gives just "Il est
    // impossible de supprimer l'utilisateur connecté !".
    if (ANombreSelectionnes > 1)
      refusTexte += u" - " + Res(*courts[k]) + u"\r\n";
    else
      refusTexte = Res(*longs[k]);
  }
  const bool avecRefus = refus[Superviseur] || refus[Connecte] || refus[Affecte] || refus[SuperAdministrateur];
  // Nothing is left to ask about, so the refusals are shown as an error and no question follows.
  if (supprimables.empty()) {
    AfficherMessageErreur(refusTexte, Res(RS_SuppressionImpossible));
    return false;
  }
  const String question = QuestionSuppression(utilisateurs, supprimables);
  // When part of the selection is refused, one dialog carries both the users to delete and the
  // reasons for the others, under the title for a partial deletion. Without refusals the question
  // stands alone.
  const int32_t reponse =
      avecRefus ? PoserQuestionNonParDefaut(question + u"\r\n" + Res(RS_CertainsNonSupprimables) + u"\r\n" + refusTexte,
                                      Res(RS_SuppressionPartielle))
                : PoserQuestionNonParDefaut(question);
  if (reponse != mrYes) return false;
  try {
    base->GetServiceUtilisateur()->SupprimerTableau(supprimables);
  } catch (const std::exception&) {
    // The rows below show what the controller kept.
  }
  // The rows of the users the copy no longer holds go.
  std::vector<uint32_t> lignes;
  // The whole table is walked, not just the selection, because a grouped list can show a user
  // under several headings. Headings hold no user and are passed over. The row numbers are
  // gathered first and removed together, so the table does not change while it is walked.
  for (uint32_t n : FTable->Table().GetNumeros()) {
    const TypeAffUtilisateur& ligne = FTable->Table().Donnees(n);
    TypeUtilisateur utilisateur;
    if (!ligne.EstRubrique() && !utilisateurs->Lire(ligne.NumeroUtilisateur, utilisateur)) lignes.push_back(n);
  }
  if (!lignes.empty()) FTable->Table().Supprimer(lignes);
  return true;
}

// Resets the PIN of one user and answers whether it was done. While it is unset, GenererNouveauPIN
// gives False without a message.
std::function<bool(TBaseXiUTI*, IInformationApplication*, uint32_t)> TContenuAffUtilisateur::ReinitialiserCodePIN;
// Receives the users whose password was really generated anew, never an empty list. Its caller
// tests that it is set before using it.
std::function<void(TBaseXiUTI*, IInformationApplication*, const std::vector<uint32_t>&)>
    TContenuAffUtilisateur::RemettreMotsDePasse;
// Judges a password typed in a cell: minimum length, generation options, the text, then the words
// it may not be. While it is unset, the cell falls back on a plain length check.
std::function<bool(int32_t, TypeOptionsGenerationMotDePasse, const String&, std::span<const String>)>
    TContenuAffUtilisateur::VerifierMotDePasse;
// Opens the password input for one or several users and returns the text through its last
// argument. Without it ModifierMotDePasse ends before asking anything.
std::function<bool(TypeOptionsGenerationMotDePasse, int32_t, int32_t, const std::vector<String>&, IInformationApplication*,
                   const String&, String&)>
    TContenuAffUtilisateur::SaisirMotDePasse;

// Gives the text that explains why a new PIN is not available. An empty text also comes back for
// no article, a row that is gone or a heading, so it does not prove by itself that the command
// will run; GenererNouveauPIN makes those tests again.
String TContenuAffUtilisateur::RaisonNouveauPINImpossible(const std::vector<uint32_t>& AArticles,
                                                          int32_t ANombreSelectionnes) {
  if (ANombreSelectionnes > 1) return Res(RS_PINMultiselection);
  const TypeAffUtilisateur* ligne = AArticles.empty() ? nullptr : FTable->Table().DonneesSiExiste(AArticles.front());
  if (!ligne || ligne->EstRubrique()) return String();
  return RaisonReinitialisationCodePINImpossible(Table()->Base(), ligne->NumeroUtilisateur);
}

bool TContenuAffUtilisateur::GenererNouveauPIN(const std::vector<uint32_t>& AArticles, int32_t ANombreSelectionnes) {
  if (ANombreSelectionnes > 1) {
    AfficherMessageInformation(Res(RS_PINMultiselection));
    return false;
  }
  TBaseXiUTI* base = Table()->Base();
  // Only the first article counts, since several selected ones were turned away above. No article,
  // a missing row and a heading all end in the same silent False.
  const TypeAffUtilisateur* ligne = AArticles.empty() ? nullptr : FTable->Table().DonneesSiExiste(AArticles.front());
  if (!base || !ligne || ligne->EstRubrique()) return false;
  if (!ReinitialiserCodePIN || !ReinitialiserCodePIN(base, FInformationApplication.Get(), ligne->NumeroUtilisateur))
    return false;
  // The table gives const access to the row, so a copy is refreshed and handed back through
  // Modifier. If the refresh throws, Modifier is not reached and the old row stays.
  TypeAffUtilisateur relue = *ligne;
  try {
    relue.MAJUtilisateur(base->Utilisateur(), base->IdSourceIdentifiant());
    FTable->Table().Modifier(AArticles.front(), relue);
  } catch (const std::exception&) {
    // A user gone meanwhile keeps its row until the next rebuild.
  }
  // Still True when the refresh failed: the PIN had already been reset by then.
  return true;
}

// Splits the selection by the supervisor rule: his rows pass only for a super administrator.
// ARefuses is added to, never reset, so the caller must start it at 0 and may go on counting with
// it. For a heading, the supervisor and two other users, someone who is not a super administrator
// gets two rows back and ARefuses at 1; the heading is dropped without being counted.
std::vector<uint32_t> TContenuAffUtilisateur::LignesModifiables(const std::vector<uint32_t>& AArticles,
                                                                int32_t& ARefuses) {
  const bool super = ConnecteEstSuperAdministrateur();
  std::vector<uint32_t> gardes;
  for (uint32_t a : AArticles) {
    const TypeAffUtilisateur* ligne = FTable->Table().DonneesSiExiste(a);
    if (!ligne || ligne->EstRubrique()) continue;
    if (ligne->EstSuperviseur && !super)
      ++ARefuses;
    else
      gardes.push_back(a);
  }
  return gardes;
}

namespace {

// The users of rows, in their order, without repeats.
std::vector<uint32_t> UtilisateursDe(TTableAffUtilisateur* ATable, const std::vector<uint32_t>& AArticles) {
  // A grouped list can hold several rows of one user, and the service calls need him once. The
  // first row met fixes his place in the result.
  std::vector<uint32_t> r;
  for (uint32_t a : AArticles) {
    const TypeAffUtilisateur* ligne = ATable->Table().DonneesSiExiste(a);
    if (ligne && !ligne->EstRubrique() && std::find(r.begin(), r.end(), ligne->NumeroUtilisateur) == r.end())
      r.push_back(ligne->NumeroUtilisateur);
  }
  return r;
}

// The rows of those users.
std::vector<uint32_t> LignesDe(TTableAffUtilisateur* ATable, const std::vector<uint32_t>& AArticles,
                               const std::vector<uint32_t>& AUtilisateurs) {
  // The way back from users to rows. Here several rows of one user are all kept, since each has to
  // be refreshed, but only rows of the given selection are returned, not his other rows elsewhere
  // in the list.
  std::vector<uint32_t> r;
  for (uint32_t a : AArticles) {
    const TypeAffUtilisateur* ligne = ATable->Table().DonneesSiExiste(a);
    if (ligne && !ligne->EstRubrique() &&
        std::find(AUtilisateurs.begin(), AUtilisateurs.end(), ligne->NumeroUtilisateur) != AUtilisateurs.end())
      r.push_back(a);
  }
  return r;
}

// A table operation whose answer the list does not read: the rows show
// what the controller stored once read again.
template <class F> void SansReponse(F&& AAppel) {
  // Only exceptions derived from std::exception are swallowed. Execution then goes on after the
  // call, which lets the commands report their refusals and read the rows again even when the
  // service failed.
  try {
    AAppel();
  } catch (const std::exception&) {
  }
}

} // namespace

void TContenuAffUtilisateur::RelireLignes(const std::vector<uint32_t>& AArticles) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  for (uint32_t a : AArticles) {
    // Both records are declared inside the loop, so nothing read for one row can remain in the
    // next. A row that is gone, a heading, or a user the copy no longer holds is left as it
    // stands.
    TypeAffUtilisateur ligne;
    TypeUtilisateur utilisateur;
    if (!FTable->Table().Lire(a, ligne) || ligne.EstRubrique() ||
        !base->Utilisateur()->Lire(ligne.NumeroUtilisateur, utilisateur))
      continue;
    ligne.MAJUtilisateur(base->Utilisateur(), base->IdSourceIdentifiant());
    // The values one column shows are computed again.
    ligne.StrNomPrenom.clear();
    // Zero plays here the part of the empty texts around it: a value to be worked out again.
    // ApresEditionCellule resets the same fields after a cell edit, so a new computed field has to
    // be reset in both places.
    ligne.OrdreFctUtilisateur = 0;
    ligne.StrVille.clear();
    ligne.StrRegion.clear();
    ligne.StrPays.clear();
    ligne.Rubriques.clear();
    ligne.StrMotDePasseVisu.clear();
    FTable->Table().Modifier(a, ligne);
  }
}

void TContenuAffUtilisateur::ModifierCodePostal(const std::vector<uint32_t>& AArticles) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  int32_t refuses = 0;
  const std::vector<uint32_t> gardes = LignesModifiables(AArticles, refuses);
  String texte;
  // The input opens on the value of the last row kept, decrypted for display. The test for an
  // empty list comes first because back() on an empty vector is undefined.
  if (!gardes.empty()) texte = base->Dechiffrer(Table()->UtilisateurDe(FTable->Table().Donnees(gardes.back())).CodePostal);
  const std::vector<uint32_t> utilisateurs = UtilisateursDe(Table(), gardes);
  // The input comes first in the condition, so it opens even when every row was refused; nothing
  // is then sent. The text is encrypted once and the same value goes to all the users. After a
  // cancelled input the refusals are still told and the rows still read again.
  if (SaisirTexte(Res(RS_Affecter), 8, Res(RS_CodePostal), true, texte) && !utilisateurs.empty())
    SansReponse([&] {
      base->GetServiceUtilisateur()->ModifierTableauCodePostal(utilisateurs, base->Chiffrer(texte),
                                                              TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
  SignalerRefus(refuses, int32_t(AArticles.size()));
  RelireLignes(gardes);
  if (FSurActualiser) FSurActualiser();
}

// Common path of the town, region and country commands. AChamp picks the field that presets the
// chooser, ASaisir opens it and changes the number in place, and AEnvoyer is the service method
// that receives the users and the new number.
void TContenuAffUtilisateur::ModifierLieu(const std::vector<uint32_t>& AArticles, uint32_t TypeUtilisateur::*AChamp,
                                          bool (*ASaisir)(TBaseXiUTI*, uint32_t&), TEnvoiLieu AEnvoyer) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  int32_t refuses = 0;
  const std::vector<uint32_t> gardes = LignesModifiables(AArticles, refuses);
  // With no row left after the supervisor test, the chooser opens on 0, and its answer is not
  // sent.
  uint32_t numero = gardes.empty() ? 0 : Table()->UtilisateurDe(FTable->Table().Donnees(gardes.back())).*AChamp;
  const std::vector<uint32_t> utilisateurs = UtilisateursDe(Table(), gardes);
  if (ASaisir(base, numero) && !utilisateurs.empty())
    SansReponse([&] {
      (base->GetServiceUtilisateur().Get()->*AEnvoyer)(utilisateurs, numero,
                                                        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
  SignalerRefus(refuses, int32_t(AArticles.size()));
  RelireLignes(gardes);
  if (FSurActualiser) FSurActualiser();
}

// The field, the chooser and the service method must speak of the same kind of place. The three
// variants share the same types, so the compiler would accept a town chooser with the region's
// method.
void TContenuAffUtilisateur::ModifierVille(const std::vector<uint32_t>& AArticles) {
  ModifierLieu(AArticles, &TypeUtilisateur::NumeroVille, &SaisirVilleBU, &IServiceUtilisateur::ModifierTableauVille);
}

void TContenuAffUtilisateur::ModifierRegion(const std::vector<uint32_t>& AArticles) {
  ModifierLieu(AArticles, &TypeUtilisateur::NumeroRegion, &SaisirRegionBU, &IServiceUtilisateur::ModifierTableauRegion);
}

void TContenuAffUtilisateur::ModifierPays(const std::vector<uint32_t>& AArticles) {
  ModifierLieu(AArticles, &TypeUtilisateur::NumeroPays, &SaisirPaysBU, &IServiceUtilisateur::ModifierTableauPays);
}

void TContenuAffUtilisateur::ModifierIndicatifTelFixe(const std::vector<uint32_t>& AArticles) {
  ModifierIndicatifs(AArticles, false);
}

void TContenuAffUtilisateur::ModifierIndicatifTelPortable(const std::vector<uint32_t>& AArticles) {
  ModifierIndicatifs(AArticles, true);
}

// Works row by row where the postal code goes out in one table operation, because mobile numbers
// of the same selection may end up with different codes. Each failed row can then be counted on
// its own.
void TContenuAffUtilisateur::ModifierIndicatifs(const std::vector<uint32_t>& AArticles, bool APortable) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  TRef<IFournisseurChiffreurs> chiffreurs = base->GetFournisseurChiffreurs();
  // Returns a reference into the row it is given, so a write through it changes that row. This is
  // why rows are read below as local copies: the table itself changes only through Modifier.
  const auto telephone = [this, APortable](TypeAffUtilisateur& L) -> TypeTelephoneChiffre& {
    TypeUtilisateur& u = Table()->UtilisateurModifiable(L);
    return APortable ? u.TelephonePortable : u.TelephoneFixe;
  };
  int32_t refuses = 0;
  const std::vector<uint32_t> gardes = LignesModifiables(AArticles, refuses);
  String indicatif;
  if (!gardes.empty()) {
    TypeAffUtilisateur derniere = FTable->Table().Lire(gardes.back());
    indicatif = telephone(derniere).GetIndicatif(chiffreurs.Get());
  }
  if (SaisirTexte(Res(RS_Affecter), 4, Res(APortable ? RS_IndicatifPortable : RS_IndicatifFixe), true, indicatif)) {
    int32_t remplaces = 0;
    TRef<IServiceUtilisateur> service = base->GetServiceUtilisateur();
    for (uint32_t a : gardes) {
      TypeAffUtilisateur ligne = FTable->Table().Lire(a);
      // Starts again from the typed text for each row, so that a default put in for one user does
      // not carry over to the next.
      String code = indicatif;
      // A mobile number without a calling code takes the distribution
      // country's.
      if (APortable && code.empty() && !telephone(ligne).GetNumero(chiffreurs.Get()).empty()) {
        // Suppose a blank code is typed for three mobile rows, one of them without a number. The
        // two with a number take the default and are counted as replaced, and the third is sent
        // the blank. Landline rows are sent the blank as typed.
        code = IndicatifParDefaut();
        ++remplaces;
      }
      try {
        if (APortable)
          service->ModifierIndicatifTelephonePortable(ligne.NumeroUtilisateur, code);
        else
          service->ModifierIndicatifTelephoneFixe(ligne.NumeroUtilisateur, code);
        // Reached only after the service accepted the code. A row whose call threw keeps its old
        // code in the table.
        telephone(ligne).SetIndicatif(code, chiffreurs.Get());
        FTable->Table().Modifier(a, ligne);
      } catch (const std::exception&) {
        // Failures join the supervisor rows already counted by LignesModifiables, so a single
        // message gives the sum.
        ++refuses;
      }
    }
    if (remplaces > 0) AfficherMessageInformation(Format(Res(RS_IndicatifsRemplaces), {int64_t(remplaces)}));
  }
  SignalerRefus(refuses, int32_t(AArticles.size()));
  RelireLignes(gardes);
  if (FSurActualiser) FSurActualiser();
}

// AListe may be null: the table is then rebuilt without redrawing a list or restoring a selection.
// AFamille names the family to open on, and 0 also sets the flag passed beside it.
void TContenuAffUtilisateur::ModifierFamille(TListeSelec* AListe, const std::vector<uint32_t>& AArticles,
                                             uint32_t AFamille) {
  TTableAffUtilisateur* table = Table();
  TBaseXiUTI* base = table->Base();
  if (!base) return;
  int32_t refuses = 0;
  const std::vector<uint32_t> utilisateurs = UtilisateursDe(table, LignesModifiables(AArticles, refuses));
  if (!utilisateurs.empty())
    SaisirFamillesBU(FGestionBase.Get(), utilisateurs, TypeGenreFamilleBU::GFBU_Utilisateur, AFamille, AFamille == 0,
                     OuvrirEditeurFamilles);
  SignalerRefus(refuses, int32_t(AArticles.size()));
  // In a grouped list the users may have moved under another heading. The first subfamily of each,
  // or 0 when he has none, is added to the unfolded headings before the rebuild, so that his row
  // is visible afterwards.
  if (table->AvecRubriques)
    for (uint32_t u : utilisateurs) {
      const std::vector<uint32_t> rubriques = SousFamillesUtilisateur(base, u, table->FamilleRubriques);
      table->RubriquesDeployees.Ajouter(rubriques.empty() ? 0 : rubriques.front());
    }
  table->Reconstruire(table->AvecRubriques, table->FamilleRubriques, table->FamilleCourante);
  table->ActualiserAffichage();
  if (AListe) AListe->Actualiser(true);
  // The rebuild may give the rows other numbers, so the selection is restored through the users:
  // all the rows each one now has become selected.
  if (table->AvecRubriques && AListe) {
    std::vector<uint32_t> lignes;
    for (uint32_t u : utilisateurs)
      for (uint32_t n : table->LignesUtilisateur(u)) lignes.push_back(n);
    SetArticlesSelectionnes(AListe, lignes);
  }
}

// Returns whether the change was confirmed, not whether it went through. Only a super
// administrator gets further than the first test, so supervisor rows are not filtered out here.
bool TContenuAffUtilisateur::ModifierStatut(const std::vector<uint32_t>& AArticles, int32_t ANombreSelectionnes) {
  using FU = TypeFonctionUtilisateur;
  TBaseXiUTI* base = Table()->Base();
  if (!base) return false;
  if (!ConnecteEstSuperAdministrateur()) {
    AfficherMessageErreur(Res(RS_SeulSuperAdministrateurStatut));
    return false;
  }
  std::vector<uint32_t> utilisateurs = UtilisateursDe(Table(), AArticles);
  const uint32_t connecte = NumeroUtilisateurConnecte();
  if (utilisateurs.empty()) {
    AfficherMessageErreur(Res(RS_StatutImpossible), Res(RS_ModificationImpossible));
    return false;
  }
  // The chooser opens on the status of the first selected user.
  FU choix = FU::FU_UtilisateurBase;
  for (uint32_t a : AArticles) {
    const TypeAffUtilisateur* ligne = Table()->Table().DonneesSiExiste(a);
    if (!ligne || ligne->EstRubrique()) continue;
    choix = StatutDe(Table()->UtilisateurDe(*ligne).FonctionsUtilisateur);
    break;
  }
  if (!ChoisirStatutUtilisateur(choix)) return false;
  // If the connected user is in the selection and the new status is below super administrator, the
  // question warns of the loss of his own rights instead of asking the plain one.
  const bool moiMeme = connecte != 0 && std::find(utilisateurs.begin(), utilisateurs.end(), connecte) != utilisateurs.end();
  const bool oui = PoserQuestionOuiNon(Res(moiMeme && choix != FU::FU_SuperAdministrateur ? RS_PerteDroitsSuper
                                                                                         : RS_VraimentModifierStatut)) ==
                   mrYes;
  int32_t echecs = 0;
  if (oui) {
    TRef<IServiceUtilisateur> service = base->GetServiceUtilisateur();
    // The users a table operation failed on (its result names them by
    // their numbers) are left out of the next.
    const auto retirerEchecs = [&](const TRef<IResultat>& AResultat) {
      // An answer that is not a table result names no failures, so nobody is removed. Example: of
      // 5 users one fails in the first operation; echecs becomes 1 and the second operation gets
      // the other 4. A user is thus counted at most once.
      TRef<IResultatOperationTableau> resultat = Supports<IResultatOperationTableau>(AResultat.Get());
      if (!resultat) return;
      std::vector<uint32_t> restants;
      const std::vector<uint32_t> echoues = resultat->IndicesEnEchec();
      for (uint32_t u : utilisateurs)
        if (std::find(echoues.begin(), echoues.end(), u) == echoues.end()) restants.push_back(u);
      echecs += int32_t(utilisateurs.size() - restants.size());
      utilisateurs = std::move(restants);
    };
    try {
      // The status is stored as two flags set by two operations. A plain user gets both off, a
      // potential administrator gets the first on and the second off. For a super administrator
      // the first operation is skipped and only his own flag is turned on.
      if (choix != FU::FU_SuperAdministrateur)
        retirerEchecs(service->ModifierTableauAdminPotentiel(utilisateurs, choix != FU::FU_UtilisateurBase));
      // The first operation may have failed on everyone, so the list is tested again before the
      // second call.
      if (!utilisateurs.empty())
        retirerEchecs(service->ModifierTableauSuperAdministrateur(utilisateurs, choix == FU::FU_SuperAdministrateur));
    } catch (const std::exception&) {
      // A refused operation ends the change; the rows show what was kept.
    }
  }
  if (echecs > 0) SignalerRefus(echecs, ANombreSelectionnes);
  RelireLignes(AArticles);
  return oui;
}

// Returns False on every path, even after passwords were generated: the answer says nothing about
// success. The messages and the refreshed rows do.
bool TContenuAffUtilisateur::ReinitialiserMotDePasse(const std::vector<uint32_t>& AArticles) {
  TBaseXiUTI* base = Table()->Base();
  const std::vector<uint32_t> utilisateurs = UtilisateursGerables(UtilisateursDe(Table(), AArticles));
  if (!base || utilisateurs.empty()) {
    AfficherMessageErreur(Res(RS_DroitsInsuffisantsSecurite), Res(RS_ModificationImpossible));
    return false;
  }
  if (PoserQuestionOuiNon(Format(Res(RS_ConfirmerGeneration), {int64_t(utilisateurs.size())}) + u"\r\n\r\n" +
                          Res(RS_Publiposter)) != mrYes)
    return false;
  // A user whose fingerprint changed got a new password: the others keep
  // theirs, whatever the call said.
  const auto empreinte = [base](uint32_t AUtilisateur) {
    TypeUtilisateur u;
    if (!base->Utilisateur()->Lire(AUtilisateur, u) || !u.SecretAuthentification.EstUnMotDePasseInitial()) return String();
    return u.SecretAuthentification.GetEmpreinteMotDePasse().GetEnClair();
  };
  std::map<uint32_t, String> avant;
  // Has to be read before the call. Afterwards the copy may already hold the new fingerprints, and
  // nothing would be left to compare with.
  for (uint32_t u : utilisateurs) avant[u] = empreinte(u);
  SansReponse([&] {
    base->GetServiceUtilisateur()->GenererAutomatiquementMotDePasseTableau(utilisateurs,
                                                                          uint32_t(NumeroServeurDonneesDuModifiant));
  });
  RelireLignes(LignesDe(Table(), AArticles, utilisateurs));
  std::vector<uint32_t> nouveaux;
  // A new password needs a fingerprint that is present and differs from the earlier one. If 3
  // users were asked for and 2 fingerprints changed, only those 2 go to RemettreMotsDePasse.
  for (uint32_t u : utilisateurs)
    if (const String e = empreinte(u); !e.empty() && e != avant[u]) nouveaux.push_back(u);
  if (nouveaux.empty()) AfficherMessageErreur(Res(RS_AucunMotDePasseGenere), Res(RS_ModificationImpossible));
  else if (RemettreMotsDePasse) RemettreMotsDePasse(base, FInformationApplication.Get(), nouveaux);
  return false;
}

// Gives the same password to all the manageable users of the selection. Like the generation
// command, it returns False on every path, success included.
bool TContenuAffUtilisateur::ModifierMotDePasse(const std::vector<uint32_t>& AArticles) {
  TBaseXiUTI* base = Table()->Base();
  const std::vector<uint32_t> utilisateurs = UtilisateursGerables(UtilisateursDe(Table(), AArticles));
  if (!base || utilisateurs.empty()) {
    AfficherMessageErreur(Res(RS_DroitsInsuffisantsSecurite), Res(RS_ModificationImpossible));
    return false;
  }
  if (!SaisirMotDePasse) return false;
  // Without a stored policy for administrative users, the input works with the default values of
  // this object.
  TypePolitiqueSecurite politique;
  if (base->PolitiqueSecurite()->ExistePolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif))
    politique = base->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  // The login and name of every selected row, including users dropped for lack of rights, may not
  // serve as the password. The set merges repeats, and empty texts are left out so that they
  // forbid nothing.
  std::set<String> interdites;
  for (uint32_t a : AArticles)
    if (const TypeAffUtilisateur* ligne = FTable->Table().DonneesSiExiste(a); ligne && !ligne->EstRubrique())
      for (const String& s : {ligne->LoginUtilisateur, Table()->UtilisateurDe(*ligne).Nom})
        if (!s.empty()) interdites.insert(s);
  String motDePasse;
  const String pourQui = utilisateurs.size() == 1
                             ? base->Utilisateur()->GetPrenomNomLogin(utilisateurs.front())
                             : Format(Res(RS_NombreUtilisateurs_D), {int64_t(utilisateurs.size())});
  if (!SaisirMotDePasse(politique.OptionsGenerationMotDePasse, politique.TailleMinMotDePasse, 32,
                        std::vector<String>(interdites.begin(), interdites.end()), FInformationApplication.Get(),
                        pourQui, motDePasse))
    return false;
  // What the controller answers is said: stored, or why not.
  String erreur;
  try {
    base->GetServiceUtilisateur()->AffecterMotDePasseInitialTableau(
        utilisateurs, TypeMotDePasseOffusque::Create(motDePasse), uint32_t(NumeroServeurDonneesDuModifiant));
  } catch (const std::exception& e) {
    erreur = MessageException(e);
  }
  // Overwrites the characters of this local string. Standing after the catch, it runs whether the
  // service accepted the password or threw, and the string is not read again.
  std::fill(motDePasse.begin(), motDePasse.end(), u'\0');
  // The rows are read again before either message appears, so the list behind the dialog already
  // shows what was stored.
  RelireLignes(LignesDe(Table(), AArticles, utilisateurs));
  if (!erreur.empty()) {
    AfficherMessageErreur(erreur, Res(RS_ModificationImpossible));
    return false;
  }
  AfficherMessageInformation(utilisateurs.size() == 1
                                 ? Res(RS_MotDePasseEnregistre)
                                 : Format(Res(RS_MotsDePasseEnregistres_D), {int64_t(utilisateurs.size())}));
  return false;
}

namespace {

// Shared by the command and by the test that offers it, so both judge a row the same way: not a
// heading, a personal password, and one that is not empty.
bool PersonnaliseNonVide(const TTableAffUtilisateur& ATable, const TypeAffUtilisateur& ALigne) {
  const TypeSecretAuthentification& s = ATable.UtilisateurDe(ALigne).SecretAuthentification;
  return !ALigne.EstRubrique() && s.EstUnMotDePassePersonnalise() && s.EstUnMotDePasseNonVide();
}

} // namespace

bool TContenuAffUtilisateur::ForcerChangementMotDePasse(const std::vector<uint32_t>& AArticles) {
  if (!ControleurJoignable()) return false;
  TBaseXiUTI* base = Table()->Base();
  std::vector<uint32_t> utilisateurs;
  // The conditions run in this order because the later ones read through the row pointer. A user
  // shown in several rows is taken once, and one whose security may not be managed is left out
  // without a word as long as another remains.
  for (uint32_t a : AArticles)
    if (const TypeAffUtilisateur* ligne = FTable->Table().DonneesSiExiste(a);
        ligne && PersonnaliseNonVide(*Table(), *ligne) && PeutGererSecurite(ligne->NumeroUtilisateur) &&
        std::find(utilisateurs.begin(), utilisateurs.end(), ligne->NumeroUtilisateur) == utilisateurs.end())
      utilisateurs.push_back(ligne->NumeroUtilisateur);
  if (!base || utilisateurs.empty()) {
    AfficherMessageErreur(Res(RS_DroitsInsuffisantsSecurite));
    return false;
  }
  if (PoserQuestionOuiNon(Res(RS_VraimentForcer)) != mrYes) return false;
  base->GetServiceUtilisateur()->ForcerChangementMotPasseTableau(utilisateurs, uint32_t(NumeroServeurDonneesDuModifiant));
  // Every selected user row is read again, including those left out of the operation.
  const std::vector<uint32_t> lignes = LignesDe(Table(), AArticles, UtilisateursDe(Table(), AArticles));
  RelireLignes(lignes);
  return !lignes.empty();
}

bool TContenuAffUtilisateur::PeutForcerChangementMotDePasse(const std::vector<uint32_t>& AArticles) {
  const uint32_t connecte = NumeroUtilisateurConnecte();
  bool r = false;
  for (uint32_t a : AArticles) {
    const TypeAffUtilisateur* ligne = FTable->Table().DonneesSiExiste(a);
    r = ligne && PersonnaliseNonVide(*Table(), *ligne);
    if (r && connecte != 0 && connecte != ligne->NumeroUtilisateur) return true;
  }
  return r;
}

void TContenuAffUtilisateur::EffacerIdentifiants(const std::vector<uint32_t>& AArticles, TypeSrcIdentifiant ASource) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  // SAML is the remaining case: any source other than CAS and WS-Federation gets its question.
  const TChaineRessource& question = ASource == TypeSrcIdentifiant::SI_Cas     ? RS_EffacerCAS
                                     : ASource == TypeSrcIdentifiant::SI_WsFed ? RS_EffacerWsFed
                                                                               : RS_EffacerSaml;
  const std::vector<uint32_t> utilisateurs = UtilisateursDe(Table(), AArticles);
  // The question comes before the test for users, so it is also asked on a selection of headings,
  // where a yes sends nothing.
  if (PoserQuestionOuiNon(Res(question)) == mrYes && !utilisateurs.empty()) {
    try {
      // CAS identifiers are cleared through the user service, those of the other sources through a
      // service of their own that takes the source as an argument.
      if (ASource == TypeSrcIdentifiant::SI_Cas)
        base->GetServiceUtilisateur()->EffacerIdentifiantCASTableau(utilisateurs);
      else
        Supports<IServiceIdSourceIdentifiant>(base->GetService(IServiceIdSourceIdentifiant::IID))
            ->SupprimerIDSourceIdentifiantDesUtilisateurs(utilisateurs, ASource,
                                                          TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    } catch (const std::exception&) {
      // The operation may have gone through for part of the users before it threw, hence a message
      // about some of them rather than a plain failure.
      AfficherMessageErreur(Res(RS_CertainsNonModifies), Res(RS_ModificationPartielle));
    }
  }
  // The identifiers as the controller kept them, whatever the answer.
  RelireLignes(AArticles);
}

} // namespace Quorlin
