/*
 * Edits an SDDL text as a list of account rules, each with a mask of allowed and a mask of denied
 * rights. Editer parses the text, runs the form on a copy of the rules and writes SDDL again only
 * if they changed. In the form, the selected line ties everything together: AfficherDroits shows
 * its rule in the boxes and Cocher writes a box back to it. Rules and list lines share their
 * index, as do SIDs and combo lines, and boxes and rights, so each pair has to change together.
 */
#include "console/hostconfig/EditeurSddl.h"

#include "console/core/ComposantsFiches.h"
#include "foundation/ExceptionSysteme.h"
#include "foundation/FinDePortee.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "platform/ihm/Application.h"
#include "platform/securite/DescripteurSecurite.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <mutex>
#include <pwd.h>

namespace Quorlin {

namespace {

constexpr int32_t KLargeurEditeur = 360;
constexpr int32_t KHauteurLigneDroit = 22;

TQLLabel* EtiquetteEditeur(TQLSkinForm* AFiche, const char16_t* ANom, int32_t ALeft, int32_t ATop, int32_t AWidth,
                           const String& ACaption) {
  auto* etiquette = ControleDeFiche<TQLLabel>(AFiche, AFiche, ANom, ALeft, ATop, AWidth, 15);
  etiquette->SetCaption(ACaption);
  return etiquette;
}

} // namespace

TFicheEditeurSddl::TFicheEditeurSddl(TComponent* AOwner, const String& ATitre, std::vector<TypeRegleSddl> ARegles,
                                     const std::vector<TypeDroitAccesSddl>& ADroits)
    : TQLSkinForm(AOwner, 1), FRegles(std::move(ARegles)), FDroits(ADroits) {
  SetName(u"EditeurSddl");
  SetCaption(ATitre);
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(KLargeurEditeur);

  EtiquetteEditeur(this, u"lblComptes", 8, 8, 344, u"Noms de groupes ou d'utilisateurs :");
  FListe = ControleDeFiche<TQLListBox>(this, this, u"regles", 8, 26, 344, 100);
  // A line chosen by the mouse or the arrows shows its rights.
  FListe->OnClick = [this](TObjet*) { AfficherDroits(); };
  FListe->OnKeyUp = [this](TObjet*, uint16_t&, TShiftState) { AfficherDroits(); };

  FComptes = ControleDeFiche<TQLComboBox>(this, this, u"comptes", 8, 132, 194, 21);
  FComptes->SetStyle(csDropDownList);
  std::vector<String> noms;
  for (const TypeCompteLocal& c : ComptesLocaux()) {
    // The suffix tells a group from a user of the same name, such as root. The SID is stored in
    // the same pass, which keeps both lists aligned.
    noms.push_back(c.Groupe ? c.Nom + u" (groupe)" : c.Nom);
    FSids.push_back(c.Sid);
  }
  FComptes->SetItems(noms);
  FBtnAjouter = ControleDeFiche<TQLButton>(this, this, u"ajouter", 208, 131, 69, 22);
  FBtnAjouter->SetCaption(u"Ajouter");
  FBtnAjouter->OnClick = [this](TObjet*) { Ajouter(); };
  FBtnSupprimer = ControleDeFiche<TQLButton>(this, this, u"supprimer", 283, 131, 69, 22);
  FBtnSupprimer->SetCaption(u"Supprimer");
  FBtnSupprimer->OnClick = [this](TObjet*) { Supprimer(); };

  constexpr int32_t xAutoriser = 212, xRefuser = 292;
  int32_t y = 164;
  EtiquetteEditeur(this, u"lblAutoriser", xAutoriser - 10, y, 70, u"Autoriser");
  EtiquetteEditeur(this, u"lblRefuser", xRefuser - 10, y, 70, u"Refuser");
  y += 20;
  for (size_t i = 0; i < FDroits.size(); ++i, y += KHauteurLigneDroit) {
    const String n = IntToStr(int32_t(i));
    EtiquetteEditeur(this, (u"lblDroit" + n).c_str(), 8, y + 3, 190, FDroits[i].Nom);
    auto* autoriser = ControleDeFiche<TQLCheckBox>(this, this, (u"autoriser" + n).c_str(), xAutoriser, y, 20, 20);
    auto* refuser = ControleDeFiche<TQLCheckBox>(this, this, (u"refuser" + n).c_str(), xRefuser, y, 20, 20);
    // The handlers hold the right's index, not a rule: Cocher looks up the selected line at each
    // click, so the boxes serve whichever rule is shown.
    autoriser->OnClick = [this, i, autoriser](TObjet*) { Cocher(i, false, autoriser->Checked()); };
    refuser->OnClick = [this, i, refuser](TObjet*) { Cocher(i, true, refuser->Checked()); };
    FCases.push_back({autoriser, refuser});
  }

  y += 10;
  FBtnAnnuler = ControleDeFiche<TQLButton>(this, this, u"btnAnnuler", 209, y, 69, 22);
  FBtnAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  FBtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnOk = ControleDeFiche<TQLButton>(this, this, u"btnOk", 283, y, 69, 22);
  FBtnOk->SetCaption(Res(ChainesStd_RS_Valider));
  FBtnOk->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  SetClientHeight(y + 30);
  // Comes last because it fills the list and sets the boxes, which have to exist by then.
  Remplir();
}

void TFicheEditeurSddl::Remplir() {
  std::vector<String> noms;
  for (const TypeRegleSddl& r : FRegles) noms.push_back(NomCompteSid(r.Sid));
  FListe->SetItems(std::move(noms));
  // The first rule is selected, or -1 when none is left, and the boxes are then brought in line
  // with it.
  FListe->SetItemIndex(FRegles.empty() ? -1 : 0);
  AfficherDroits();
}

void TFicheEditeurSddl::AfficherDroits() {
  const int32_t n = FListe->ItemIndex();
  // Without a valid line the boxes are disabled and cleared, and the && below stops before FRegles
  // is indexed.
  const bool actif = n >= 0 && n < int32_t(FRegles.size());
  for (size_t i = 0; i < FCases.size(); ++i) {
    const uint32_t m = FDroits[i].Masque;
    FCases[i].first->SetEnabled(actif);
    FCases[i].second->SetEnabled(actif);
    // All bits of the right must be present: for a mask of 3, a rule holding only 1 leaves the box
    // clear. The test on m keeps a zero mask unticked, since (x & 0) == 0 holds for every x.
    // Showing a rule must not go through Cocher, which would modify it.
    FCases[i].first->SetCheckedSansEvenement(actif && m && (FRegles[size_t(n)].Autorise & m) == m);
    FCases[i].second->SetCheckedSansEvenement(actif && m && (FRegles[size_t(n)].Refuse & m) == m);
  }
}

void TFicheEditeurSddl::Cocher(size_t ADroit, bool ARefus, bool ACoche) {
  const int32_t n = FListe->ItemIndex();
  if (n < 0 || n >= int32_t(FRegles.size())) return;
  TypeRegleSddl& r = FRegles[size_t(n)];
  uint32_t& masque = ARefus ? r.Refuse : r.Autorise;
  const uint32_t m = FDroits[ADroit].Masque;
  // Only this right's bits change, so bits of the rule that no box represents survive the edit.
  masque = ACoche ? masque | m : masque & ~m;
  // A right is either allowed or denied.
  if (ACoche) {
    (ARefus ? r.Autorise : r.Refuse) &= ~m;
    // The opposite box may still show the tick whose bits were just removed; redrawing clears it.
    AfficherDroits();
  }
}

void TFicheEditeurSddl::Ajouter() {
  const int32_t choisi = FComptes->ItemIndex();
  if (choisi < 0 || choisi >= int32_t(FSids.size())) return;
  const String& sid = FSids[size_t(choisi)];
  // An account has at most one rule added here: choosing it again only selects its line.
  auto i = std::find_if(FRegles.begin(), FRegles.end(), [&](const TypeRegleSddl& r) { return r.Sid == sid; });
  if (i == FRegles.end()) {
    // The new rule starts with both masks at zero, so it neither allows nor denies until a box is
    // ticked.
    FRegles.push_back({sid, 0, 0});
    // Adding may move the vector's storage, which invalidates the earlier iterator.
    i = FRegles.end() - 1;
    // The line is appended at the rule's own index; Remplir would select the first line instead.
    FListe->Items().push_back(NomCompteSid(sid));
  }
  FListe->SetItemIndex(int32_t(i - FRegles.begin()));
  AfficherDroits();
}

void TFicheEditeurSddl::Supprimer() {
  const int32_t n = FListe->ItemIndex();
  if (n < 0 || n >= int32_t(FRegles.size())) return;
  FRegles.erase(FRegles.begin() + n);
  // Later rules move up by one, so the lines are rebuilt and the selection returns to the first.
  Remplir();
}

// The order here is the order of the boxes: listening is Cases()[0], delegating Cases()[1].
std::vector<TypeDroitAccesSddl> DroitsReservationUrl() {
  return {{DroitGeneriqueExecution, u"Écouter", SI_ACCESS_GENERAL},
          {DroitGeneriqueEcriture, u"Déléguer", SI_ACCESS_GENERAL}};
}

std::vector<TypeCompteLocal> ComptesLocaux() {
  // The account databases are walked by one thread at a time.
  static std::mutex verrou;
  std::lock_guard<std::mutex> garde(verrou);
  std::vector<TypeCompteLocal> utilisateurs, groupes;
  // getpwent advances a cursor shared by the process and may reuse its record, so each name is
  // converted before the next call. The group walk follows the same pattern.
  setpwent();
  while (const passwd* p = getpwent()) utilisateurs.push_back({U(p->pw_name), SidUtilisateur(p->pw_uid), false});
  endpwent();
  setgrent();
  while (const group* g = getgrent()) groupes.push_back({U(g->gr_name), SidGroupe(g->gr_gid), true});
  endgrent();
  const auto parNom = [](const TypeCompteLocal& A, const TypeCompteLocal& B) { return A.Nom < B.Nom; };
  std::sort(utilisateurs.begin(), utilisateurs.end(), parNom);
  std::sort(groupes.begin(), groupes.end(), parNom);
  utilisateurs.insert(utilisateurs.end(), groupes.begin(), groupes.end());
  return utilisateurs;
}

bool TEditeurSddl::Editer(TComponent* AParent, const String& ATitre, String& ASddl,
                          const std::vector<TypeDroitAccesSddl>& ADroits) {
  // Without the application's interface there is no editor to run.
  if (!Application)
    throw CreerExceptionSystemeRes(RS_ErreurInterne_DSS, ENXIO, u"EditSecurity");
  FDrapeaux = 0;
  FNomObjet = ATitre;
  FSddl = ASddl;
  FDroits = ADroits;
  std::vector<TypeRegleSddl> regles;
  // A text that is not SDDL opens on no rule; it is kept unless changed.
  ReglesDepuisSddl(FSddl, regles);
  // The form takes its rules by value, so regles keeps the initial state for the comparison after
  // closing.
  auto* fiche = Nouveau<TFicheEditeurSddl>(AParent, FNomObjet, regles, FDroits);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  // Rules are compared, not texts: OK without a change keeps the original wording even where
  // SddlDepuisRegles would order it differently.
  if (fiche->ShowModal() == mrOk && fiche->Regles() != regles) FSddl = SddlDepuisRegles(fiche->Regles());
  // Compared before ASddl is overwritten; after a cancel both are still equal and the result is
  // false.
  const bool change = FSddl != ASddl;
  ASddl = FSddl;
  return change;
}

} // namespace Quorlin
