/*
 * Fills a list with the user groups and, under each, the users assigned to it on
 * FNumeroServeurDonnees, then turns clicks, drags and deletions into assignment changes.
 * CreerLignes works out FPeutGerer, and the methods that change something test that stored value,
 * so the ruvuvere's number has to be set before the fill. Moves and removals go through the
 * assignment service, additions through the user chooser. Rows hold numbers rather than records,
 * so texts and most comparisons look the record up in the base.
 */
#include "console/users/affectations/SupContenuAffectationsUtilisateurs.h"

#include "application/MessageSimple.h"
#include "foundation/GestionIcu.h"
#include "console/users/affectations/SupContenuUtilisateurs.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_Saisies.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listvalues/QLDragControlQuorlin.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/services/ServiceAffectations.h"

#include <algorithm>

namespace Quorlin {

namespace {

using C = TypeOptionCliquabiliteLigne;

// NORM_IGNORECASE makes two texts that differ only by case compare equal.
int32_t ComparerTextes(const String& A, const String& B) { return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE); }

// Null when the object does not implement the interface, as dynamic_cast gives null on a mismatch.
// Both callers test for it inside a try block and throw, so a missing service follows the same
// path as a failed call.
TRef<IServiceAffectationUtilisateur> ServiceAffectations(TBaseXiUTI* ABase) {
  TRef<IInterface> i = ABase->GetServiceAffectationUtilisateur();
  return TRef<IServiceAffectationUtilisateur>(dynamic_cast<IServiceAffectationUtilisateur*>(i.Get()));
}

} // namespace

TContenuVN_AffectationsUtilisateurs::TContenuVN_AffectationsUtilisateurs(IGestionBaseUtilisateurs* ABase)
    : FBase(ABase) {
  InscrireImagesAffectations();
}

TBaseXiUTI* TContenuVN_AffectationsUtilisateurs::Base() const { return FBase ? FBase->BaseXiUTI() : nullptr; }

uint32_t TContenuVN_AffectationsUtilisateurs::UtilisateurSession() {
  TBaseXiUTI* base = Base();
  TQuiUTI* qui = nullptr;
  return base && TQuiUTI::TryGetQuiUTI(base->GetQui(), qui) ? qui->GetNumeroArticle() : 0;
}

bool TContenuVN_AffectationsUtilisateurs::SessionEstSuperAdministrateur() {
  TBaseXiUTI* base = Base();
  TQuiUTI* qui = nullptr;
  return base && TQuiUTI::TryGetQuiUTI(base->GetQui(), qui) && qui->EstSuperAdministrateur();
}

// A super administrator manages whichever ruvuvere is shown; another user must administer this
// very one. An identity that is not a user of the base manages nothing.
bool TContenuVN_AffectationsUtilisateurs::CalculerPeutGerer() {
  TBaseXiUTI* base = Base();
  TQuiUTI* qui = nullptr;
  if (!base || !TQuiUTI::TryGetQuiUTI(base->GetQui(), qui)) return false;
  return qui->EstSuperAdministrateur() ||
         base->AffectationUtilisateur()->EstAdministrateurServeur(qui->GetNumeroArticle(), FNumeroServeurDonnees);
}

// The answer comes from an extension of the session, not from the user's record, and concerns one
// group on the shown ruvuvere. A missing base, session or extension counts as a refusal.
bool TContenuVN_AffectationsUtilisateurs::PeutAffecterDansGroupe(uint32_t ANumeroGroupe) {
  TBaseXiUTI* base = Base();
  TRef<ISessionUtilisateur> session = base ? base->GetSession() : nullptr;
  TRef<IInterface> extension;
  if (!session || !session->TryGetExtension(IDroitGestionServeur::IID, extension)) return false;
  TRef<IDroitGestionServeur> droit = Supports<IDroitGestionServeur>(extension.Get());
  return droit && droit->PeutAffecterAuGroupe(FNumeroServeurDonnees, ANumeroGroupe);
}

// Negative elements are refused here, so callers pass grid coordinates and selection entries
// without testing the sign.
bool TContenuVN_AffectationsUtilisateurs::LireLigne(int32_t AElement, TypeContenuLigne& ALigne) {
  return AElement >= 0 && LireLigneDeRang(AElement, ALigne);
}

// CreerLignes puts a user's number in NumeroRef and his group in ComplementRef, while a group's
// row has its own number in NumeroRef. The row of group 7 and the row of user 42 under it
// therefore both give 7. 0 means that there is no such line, or one of another kind.
uint32_t TContenuVN_AffectationsUtilisateurs::GroupeDeLigne(int32_t AElement) {
  TypeContenuLigne ligne;
  if (!LireLigne(AElement, ligne)) return 0;
  if (ligne.GenreLigne == cGenreLigneGroupe) return ligne.NumeroRef;
  if (ligne.GenreLigne == cGenreLigneUtilisateur) return ligne.ComplementRef;
  return 0;
}

uint32_t TContenuVN_AffectationsUtilisateurs::UtilisateurConnecteDansGroupe(uint32_t ANumeroGroupe) {
  TBaseXiUTI* base = Base();
  const uint32_t moi = UtilisateurSession();
  if (!base || moi == 0 || FNumeroServeurDonnees != FNumeroServeurConnecte) return 0;
  // Initial users get no row in CreerLignes either, so they are not reported as members of a
  // group.
  if (base->Utilisateur()->EstUtilisateurInitial(moi)) return 0;
  return base->AffectationUtilisateur()->NumeroGroupeUtilisateurs(moi, FNumeroServeurDonnees) == ANumeroGroupe ? moi
                                                                                                              : 0;
}

// --- lines ---------------------------------------------------------------------------------------

void TContenuVN_AffectationsUtilisateurs::CreerLignes() {
  TBaseXiUTI* base = Base();
  if (!base || FNumeroServeurDonnees == 0) return;
  FPeutGerer = CalculerPeutGerer();
  TTableAffBalaise* table = GetTableAffBalaise();
  TXiUtilisateur* utilisateurs = base->Utilisateur();
  for (uint32_t groupe : base->GroupeUtilisateurs()->NumerosParNom()) {
    // The row is added before its users are looked up, so a group with nobody in it still appears
    // and can be clicked or dropped on. It sits at level 0 and its users at level 1, and they
    // belong to it by following it in the table.
    table->AjouterLigne(cGenreLigneGroupe, groupe, 0, 0,
                        {C::cNonSelectionnable, C::cCategorie, C::cDeployee, C::cCumulableSiCheck},
                        TypeEtatCoche::cEtatDecoche, TypeSelectionLigne::cSelectionInitiale);
    for (uint32_t u : base->AffectationUtilisateur()->NumerosUtilisateursParGroupeEtServeur(groupe,
                                                                                          FNumeroServeurDonnees)) {
      if (utilisateurs->EstUtilisateurInitial(u)) continue;
      const uint32_t n = table->AjouterLigne(cGenreLigneUtilisateur, u, groupe, 1, {}, TypeEtatCoche::cEtatDecoche,
                                             TypeSelectionLigne::cSelectionInitiale);
      TypeContenuLigne ligne;
      // The login is stored in the row as clear text so that sorting on column 0 compares ready
      // strings instead of fetching two logins for each comparison. Lire fills a local line, so
      // the change reaches the table only through Modifier.
      if (table->Table().Lire(n, ligne)) {
        ligne.ChaineComplementRef = utilisateurs->GetLogin(u).GetEnClair();
        table->Table().Modifier(n, ligne);
      }
    }
  }
}

void TContenuVN_AffectationsUtilisateurs::GetTexteChamp(String& ATexte, uint32_t, const TypeContenuLigne& ALigne,
                                                        int32_t AColonne) {
  ATexte.clear();
  TBaseXiUTI* base = Base();
  if (!base) return;
  // A group shows its name whatever the column, a user his login in column 0 and his label
  // elsewhere. ATexte was cleared first, so a number the base no longer knows gives an empty cell.
  if (ALigne.GenreLigne == cGenreLigneGroupe) {
    TypeGroupeUtilisateurs groupe;
    if (base->GroupeUtilisateurs()->Lire(ALigne.NumeroRef, groupe)) ATexte = groupe.Nom;
  } else if (ALigne.GenreLigne == cGenreLigneUtilisateur && base->Utilisateur()->ArticleExiste(ALigne.NumeroRef)) {
    ATexte = AColonne == 0 ? base->Utilisateur()->GetLogin(ALigne.NumeroRef).GetEnClair()
                           : base->Utilisateur()->GetLibelleUtilisateur(ALigne.NumeroRef, 5);
  }
}

void TContenuVN_AffectationsUtilisateurs::Initialiser(TListeSelec* AListe) {
  TContenuSelecBalaise::Initialiser(AListe);
  if (AListe) {
    // Users start sorted by name, which is column 1; -1 is the value for which the comparison
    // below orders groups.
    AListe->FColonneTri1 = 1;
    AListe->FColonneTri2 = -1;
  }
  TTableAffBalaise* table = GetTableAffBalaise();
  // 0 leaves a pair unordered: rows of different kinds, groups for a column other than -1, users
  // for a column other than 0 or 1. A sort on a visible column thus says nothing about the groups,
  // and -1 nothing about the users. The lambda keeps this, so the table must not call it once the
  // content is gone.
  table->FComparaison = [this](const TypeContenuLigne& A, const TypeContenuLigne& B, int32_t AColonne) -> int32_t {
    TBaseXiUTI* base = Base();
    if (!base || A.GenreLigne != B.GenreLigne) return 0;
    if (A.GenreLigne == cGenreLigneGroupe) {
      if (AColonne != -1) return 0;
      TypeGroupeUtilisateurs a, b;
      base->GroupeUtilisateurs()->Lire(A.NumeroRef, a);
      base->GroupeUtilisateurs()->Lire(B.NumeroRef, b);
      return ComparerTextes(a.Nom, b.Nom);
    }
    if (A.GenreLigne != cGenreLigneUtilisateur) return 0;
    if (AColonne == 0) return ComparerTextes(A.ChaineComplementRef, B.ChaineComplementRef);
    if (AColonne != 1) return 0;
    TypeUtilisateur a, b;
    base->Utilisateur()->Lire(A.NumeroRef, a);
    base->Utilisateur()->Lire(B.NumeroRef, b);
    // The first name is joined after the name, so users who share a name are ordered by first
    // name.
    return ComparerTextes(a.Nom + u" " + a.Prenom, b.Nom + u" " + b.Prenom);
  };
}

String TContenuVN_AffectationsUtilisateurs::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  if (ACol == 0) return Res(SupAffectations_RS_IdentifiantConnexion);
  if (ACol == 1) return Res(SupAffectations_RS_Nom);
  return String();
}

TQLPngImage* TContenuVN_AffectationsUtilisateurs::GetImageLigne(TListeSelec*, uint32_t, const TypeContenuLigne& ALigne,
                                                                int32_t, int32_t, TypeOptionsAffichageImageCellule&) {
  return ALigne.GenreLigne == cGenreLigneGroupe ? GetImageCache(ImageAjoutItem) : nullptr;
}

bool TContenuVN_AffectationsUtilisateurs::RemplirOptionsLigne(TListeSelec*, uint32_t, const TypeContenuLigne& ALigne,
                                                              int32_t AColonne, int32_t,
                                                              TypeOptionsAffichageCellule& AOptions) {
  if (ALigne.GenreLigne == cGenreLigneGroupe) {
    AOptions.InfosCumul.DessinCumul = TypeDessinCumul::dcLigneCustom;
    AOptions.DecalageDroiteTexte = 3;
  } else if (ALigne.GenreLigne == cGenreLigneUtilisateur && AColonne == 0) {
    AOptions.Indentation = 1;
  }
  return true;
}

// Keeps group rows out of the selection, though the methods that walk selected elements still
// check the kind of each line themselves.
bool TContenuVN_AffectationsUtilisateurs::EstElementSelectionnable(const TypeContenuLigne& ALigne) {
  return ALigne.GenreLigne == cGenreLigneUtilisateur;
}

// --- adding users --------------------------------------------------------------------------------

void TContenuVN_AffectationsUtilisateurs::SurClicCellule(TListeSelec* AListe, int32_t AElement, int32_t ACol,
                                                         TShiftState AShift, TPoint APoint) {
  // SurClicLigne receives no mouse position, so this flag carries the answer to it across the
  // inherited call. It has to be set before that call, and it is cleared on both sides so that one
  // click on an arrow cannot make a later click on the group do nothing.
  FClicSurFleche = false;
  if (TQuorlinListe* grille = AListe ? AListe->Grille() : nullptr) {
    TypeInfoCumul cumul;
    TypeInfosCell infos;
    // The grid counts its own columns and rows, so the list's column and element are converted
    // before it is asked.
    if (grille->GetInfoCumulCellule(AListe->GetColonneGrille(ACol), AListe->GetLigneGrille(AElement), cumul, infos))
      FClicSurFleche = cumul.EstDeployable() && grille->SurFlecheCumul(cumul, APoint.X);
  }
  TContenuSelecBalaise::SurClicCellule(AListe, AElement, ACol, AShift, APoint);
  FClicSurFleche = false;
}

bool TContenuVN_AffectationsUtilisateurs::SurClicLigne(TListeSelec* AListe, uint32_t, TypeContenuLigne& ALigne,
                                                       int32_t, int32_t, TShiftState) {
  if (ALigne.GenreLigne != cGenreLigneGroupe || FClicSurFleche || !FPeutGerer) return false;
  AjouterAuGroupe(AListe, ALigne.NumeroRef);
  return false;
}

void TContenuVN_AffectationsUtilisateurs::AjouterAuGroupe(TListeSelec* AListe, uint32_t ANumeroGroupe) {
  TBaseXiUTI* base = Base();
  if (!base || !FPeutGerer) return;
  // A group of administrators needs the session's right on that very group, besides FPeutGerer.
  // Testing it before the chooser opens spares the user a choice that would be refused.
  if (base->GroupeUtilisateurs()->EstGroupeAdministrateur(ANumeroGroupe) && !PeutAffecterDansGroupe(ANumeroGroupe)) {
    AfficherMessageErreur(Res(SupAffectations_RS_AffecterAutresAdministrateurs),
                          Res(SupUtilisateurs_RS_AffectationImpossible));
    return;
  }
  ChoisirUtilisateursAAffecter(FBase.Get(), FNumeroServeurDonnees, ANumeroGroupe,
                               UtilisateurConnecteDansGroupe(ANumeroGroupe));
  // The chooser's result is not looked at, so the list is read again even when nothing was added.
  if (AListe) AListe->Actualiser(true);
}

// --- moving users --------------------------------------------------------------------------------

bool TContenuVN_AffectationsUtilisateurs::AutoriserDragCreation(TListeSelec* AListe, int32_t, TListCoord) {
  (void)AListe;
  return FPeutGerer && !TSingletonGestionSaisies::EstEnSaisie();
}

String TContenuVN_AffectationsUtilisateurs::GetTitreDrag(TListeSelec* AListe, TListCoord) {
  TBaseXiUTI* base = Base();
  if (!FPeutGerer || !base || !AListe) return String();
  // One label per selected user with CR LF between them: three users give three lines and no break
  // at the end.
  String r;
  for (int32_t e : AListe->GetElementsSelectionnes()) {
    TypeContenuLigne ligne;
    if (!LireLigne(e, ligne) || ligne.GenreLigne != cGenreLigneUtilisateur) continue;
    if (!r.empty()) r += u"\r\n";
    r += base->Utilisateur()->GetLibelleUtilisateur(ligne.NumeroRef, 5);
  }
  return r;
}

void TContenuVN_AffectationsUtilisateurs::SurDragInfos(TListeSelec*, TDragControlQuorlin* ADragInfos, TDragState,
                                                       TListCoord AOrigine, TListCoord ADestination) {
  if (!ADragInfos) return;
  TypeContenuLigne cible;
  // The Y of a list coordinate serves as the element number, here as in SurDrop. Only the
  // existence of the target is tested at this point; who may go where is decided in
  // AutoriserDepot.
  if (!LireLigne(ADestination.Y, cible)) {
    ADragInfos->SetAcceptDrag(false);
    return;
  }
  ADragInfos->SetLookDragAction(TDragAction::dlaChangerPosition);
  ADragInfos->Hint = Res(SupAffectations_RS_ChangerDeProfil);
  ADragInfos->OverlayLine = ADestination.Y < AOrigine.Y ? TDragControlQuorlin::TDropLinePosition::dlpTop
                                                        : TDragControlQuorlin::TDropLinePosition::dlpBottom;
}

bool TContenuVN_AffectationsUtilisateurs::AutoriserDeplacement(TListeSelec*, int32_t AOrigine, int32_t ADestination,
                                                               bool) {
  return AutoriserDepot(AOrigine, ADestination);
}

// Judges the one element it is given and shows no message. DeposerSur later walks the whole
// selection and makes its own checks, so a rule changed here has to be considered there too.
bool TContenuVN_AffectationsUtilisateurs::AutoriserDepot(int32_t AElementGlisse, int32_t AElementCible) {
  TBaseXiUTI* base = Base();
  TypeContenuLigne glisse;
  // Group rows are created with cCategorie and user rows without options, so this test keeps
  // groups from being dragged.
  if (!FPeutGerer || !base || !LireLigne(AElementGlisse, glisse) || glisse.A(C::cCategorie)) return false;
  const uint32_t groupe = GroupeDeLigne(AElementCible);
  if (groupe == 0) return false;
  TXiUtilisateur* utilisateurs = base->Utilisateur();
  // In an ordinary group the only user turned away is a super administrator.
  if (!base->GroupeUtilisateurs()->EstGroupeAdministrateur(groupe)) {
    TypeUtilisateur u;
    return !(utilisateurs->Lire(glisse.NumeroRef, u) && TXiUtilisateur::EstSuperAdministrateur(u));
  }
  if (!utilisateurs->EstAdminBasePotentiel(glisse.NumeroRef)) return false;
  const uint32_t moi = UtilisateurSession();
  // A session user who is not super administrator may bring people only into the administrators'
  // group he sits in himself. If he is in group 2 on this ruvuvere, a drop on group 2 passes and
  // one on another group of administrators does not.
  if (moi != 0 && !SessionEstSuperAdministrateur() &&
      base->AffectationUtilisateur()->NumeroGroupeUtilisateurs(moi, FNumeroServeurDonnees) != groupe)
    return false;
  return true;
}

void TContenuVN_AffectationsUtilisateurs::SurDrop(TListeSelec* AListe, TDragControlQuorlin*, TDropTargetInfo ACible,
                                                  TListCoord, TListCoord ADestination) {
  if (ACible != TDropTargetInfo::dtiExchangePos) return;
  DeposerSur(AListe, ADestination.Y);
}

// Each selected user is handled on his own, so a refusal or a failed call does not stop those
// after him. The session's own user is passed over without a message.
void TContenuVN_AffectationsUtilisateurs::DeposerSur(TListeSelec* AListe, int32_t AElementCible) {
  TBaseXiUTI* base = Base();
  TypeContenuLigne cible;
  if (!FPeutGerer || !base || !AListe || !LireLigne(AElementCible, cible)) return;
  const uint32_t groupe = GroupeDeLigne(AElementCible);
  const uint32_t moi = UtilisateurSession();
  const bool administration = base->GroupeUtilisateurs()->EstGroupeAdministrateur(groupe);
  TRef<IServiceAffectationUtilisateur> service = ServiceAffectations(base);
  for (int32_t e : AListe->GetElementsSelectionnes()) {
    TypeContenuLigne ligne;
    if (!LireLigne(e, ligne) || ligne.GenreLigne != cGenreLigneUtilisateur) continue;
    if (ligne.NumeroRef == moi || groupe == 0) continue;
    String message;
    bool autorise = true;
    // These two rules concern groups of administrators only: the user moved must be a potential
    // administrator, and the session must hold the right on the target group.
    if (administration) {
      if (!base->Utilisateur()->EstAdminBasePotentiel(ligne.NumeroRef)) {
        message += u"\r\n" + Res(SupAffectations_RS_DoitEtreAdministrateur);
        autorise = false;
      }
      if (!PeutAffecterDansGroupe(groupe)) {
        message = Res(SupAffectations_RS_AffecterAutresAdministrateurs);
        autorise = false;
      }
    }
    // A successful call leaves through continue; a refusal or an exception ends at the message box
    // below, which is shown once per user concerned.
    try {
      if (autorise) {
        if (!service) throw std::runtime_error("IServiceAffectationUtilisateur");
        uint32_t numero = 0;
        service->AffecterUtilisateurAuGroupe(FNumeroServeurDonnees, ligne.NumeroRef, groupe, numero);
        continue;
      }
    } catch (const std::exception&) {
    }
    AfficherMessageErreur(message, Res(SupUtilisateurs_RS_AffectationImpossible));
  }
  // Elements are ranks in the list, so it is read again only after the loop; doing so midway could
  // shift the rows that the remaining elements point to.
  AListe->Actualiser(true);
}

// --- removing users ------------------------------------------------------------------------------

bool TContenuVN_AffectationsUtilisateurs::ConfirmerSuppression(TListeSelec* AListe,
                                                               const std::vector<int32_t>& AElements) {
  // Deleting a row of this list withdraws the user from his group; the user himself stays in the
  // base.
  return RetirerDuProfil(AListe, AElements);
}

// Gathers the assignment numbers, asks once, then sends them as a single batch. True means that
// the request was dealt with, and covers a No, a refusal and a failed call as well, so it does not
// tell that anything was removed.
bool TContenuVN_AffectationsUtilisateurs::RetirerDuProfil(TListeSelec*, const std::vector<int32_t>& AElements) {
  TBaseXiUTI* base = Base();
  if (!FPeutGerer || !base) return false;
  const uint32_t moi = UtilisateurSession();
  String message;
  std::vector<uint32_t> affectations;
  for (int32_t e : AElements) {
    TypeContenuLigne ligne;
    if (!LireLigne(e, ligne) || ligne.GenreLigne != cGenreLigneUtilisateur) continue;
    // The row names a user while the service deletes assignments, so the number is looked up for
    // this ruvuvere. 0 means that he has none there, and the row is skipped.
    const uint32_t a =
        base->AffectationUtilisateur()->NumeroParServeurEtUtilisateur(FNumeroServeurDonnees, ligne.NumeroRef);
    if (a == 0) continue;
    // He is held back only on the ruvuvere he is connected to and may withdraw himself from
    // another. The rest of the selection still goes on.
    if (ligne.NumeroRef == moi && FNumeroServeurDonnees == FNumeroServeurConnecte) {
      if (message.empty()) message = Res(SupUtilisateurs_RS_PasSeDesaffecter);
      continue;
    }
    // Elements leading to the same assignment send it once, which also keeps the total in the
    // failure message right.
    if (std::find(affectations.begin(), affectations.end(), a) == affectations.end()) affectations.push_back(a);
  }
  // Separates the notice about the session's own user from the question, as both appear in one
  // box.
  if (!message.empty() && !affectations.empty()) message += u"\r\n\r\n";
  if (affectations.empty()) {
    AfficherMessageErreur(message, Res(QLContenuSelec_RS_SuppressionImpossibleTitre));
    return true;
  }
  if (PoserQuestionNonParDefaut(message + Res(SupAffectations_RS_ConfirmerRetrait)) != KReponseOui) return true;
  try {
    TRef<IServiceAffectationUtilisateur> service = ServiceAffectations(base);
    if (!service) throw std::runtime_error("IServiceAffectationUtilisateur");
    // The batch continues past an error, so failures are found in the sub-results: each one
    // present and in error adds 1, a null one adds 0. With 5 assignments of which 2 fail, the
    // message starts with "2/5 ".
    TRef<IResultat> resultat =
        service->SupprimerTableau(affectations, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    int32_t echecs = 0;
    if (resultat)
      for (const TRef<IResultat>& r : resultat->SousResultats()) echecs += r && r->EstErreur();
    if (echecs > 0)
      AfficherMessageInformationDetaille(Format(u"%d/%d ", {int64_t(echecs), int64_t(affectations.size())}) +
                                             Res(SupAffectations_RS_AffectationsNonSupprimees),
                                         Res(QLContenuSelec_RS_SuppressionImpossibleTitre));
  } catch (const std::exception&) {
    AfficherMessageErreur(Res(SupAffectations_RS_DroitsInsuffisants),
                          Res(QLContenuSelec_RS_SuppressionImpossibleTitre));
  }
  return true;
}

} // namespace Quorlin
