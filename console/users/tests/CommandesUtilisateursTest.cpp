// The deletion the user list runs on its selection, over the copy of the
// running controller's base (the console logged in as its first super
// administrator): what is refused and how it is told, and only the
// deletable users deleted by the controller.
#include "console/users/affichage/CommandesMenuUtilisateurs.h"
#include "console/users/affichage/MenuListeUtilisateurs.h"
#include "console/users/tests/CommandesUtilisateursEssai.h"

#include "ui/controls/QLPopupMenu.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"

#include <set>

#include <gtest/gtest.h>

namespace QuorlinTest::CommandesUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::CommandesUtilisateursEssai;

using CommandesUtilisateurs = TEssaiCommandesUtilisateurs;

// The selection holds only the user that SetUp declared initial through DefinirUtilisateurInitial.
// Nothing deletable remains, so the deletion states its refusal instead of asking, and no answer
// has to be queued.
TEST_F(CommandesUtilisateurs, LeSuperviseurSeulNEstPasSupprime) {
  ASSERT_NE(Superviseur, 0u) << "the controller's base has its supervisor";
  EXPECT_FALSE(Supprimer({Superviseur}));
  // A fatal check, because the next lines index the first message and would read past an empty
  // list.
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Il est impossible de supprimer l'utilisateur Superviseur !");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression impossible !");
  // Existe reads the console's copy of the base, not the controller itself.
  EXPECT_TRUE(Existe(Superviseur));
}

// With a mixed selection the refusal becomes part of the question: the deletable user is asked
// about, the refused one is listed beneath, and the title says the deletion is partial.
TEST_F(CommandesUtilisateurs, SuppressionPartielleDuSuperviseurEtDUnUtilisateur) {
  ASSERT_NE(Superviseur, 0u);
  // The answer is queued before the call, since the question is put and answered inside Supprimer.
  Messages->Reponses.push_back(KReponseOui);
  // True comes back although one of the two selected users stays: the result does not promise that
  // the whole selection was deleted.
  EXPECT_TRUE(Supprimer({Superviseur, Alice}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Voulez-vous vraiment supprimer l'utilisateur alice (alice) ?\r\n"
                            u"Certains utilisateurs ne peuvent pas être supprimés :\r\n"
                            u" - l'utilisateur Superviseur\r\n");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression partielle !");
  EXPECT_FALSE(Existe(Alice)) << "deleted by the controller, the copy told" << FControleur.Sortie();
  EXPECT_TRUE(Existe(Bob));
  EXPECT_TRUE(Existe(Superviseur));
  // The test does not rebuild the table itself, so an empty result shows that the table followed
  // the deletion.
  EXPECT_TRUE(Contenu->Table()->LignesUtilisateur(Alice).empty()) << "its row gone";
  EXPECT_FALSE(Contenu->Table()->LignesUtilisateur(Bob).empty());
}

TEST_F(CommandesUtilisateurs, LesRefusDUnAdministrateurDeBase) {
  ASSERT_NE(Superviseur, 0u);
  ASSERT_NE(Connecte, 0u);
  // This only changes what TContenuEssai answers about the connected user's status; the console
  // stays logged in under the same account.
  Contenu->SuperAdministrateur = false;
  // Two refused users and no deletable one: the plural wording is used, with one line per user,
  // and no question follows. Connecte is refused because it is the number the content gives as the
  // connected user's.
  EXPECT_FALSE(Supprimer({Superviseur, Connecte}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Ces utilisateurs sélectionnés ne peuvent pas être supprimés :\r\n"
                            u" - l'utilisateur Superviseur\r\n - l'utilisateur connecté\r\n");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression impossible !");
  // Answered no: nothing deleted.
  Messages->Reponses.push_back(KReponseOk);
  // An OK answer does not count as a yes: the call returns false and Alice stays.
  EXPECT_FALSE(Supprimer({Alice}));
  // The list was not cleared after the first call, so its refusal is still at index 0 and this
  // question is the last entry.
  EXPECT_EQ(Vus().back().Texte, u"Voulez-vous vraiment supprimer l'utilisateur alice (alice) ?");
  EXPECT_TRUE(Existe(Alice));
}

// The question names what it deletes: the user by his names and login, or
// how many and the first of them, those that may not be deleted left out
// of the count.  Answered no: nobody deleted.
TEST_F(CommandesUtilisateurs, LaQuestionNommeLesUtilisateursASupprimer) {
  // These two users are created directly through the service because the fixture's Utilisateur
  // helper leaves the third argument empty. That argument is shown first: "Morel", "Paul" reads as
  // "Paul Morel".
  uint32_t paul = 0, lea = 0;
  TRef<IServiceUtilisateur> service = FCopie->Service<IServiceUtilisateur>();
  service->Creer(u"", u"Morel", u"Paul", TypeLoginOffusque::Create(u"p.morel"),
                 {TypeFonctionUtilisateur::FU_UtilisateurBase}, paul);
  service->Creer(u"", u"Roux", u"Léa", TypeLoginOffusque::Create(u"l.roux"),
                 {TypeFonctionUtilisateur::FU_UtilisateurBase}, lea);
  ASSERT_NE(paul, 0u);
  ASSERT_NE(lea, 0u);
  std::vector<uint32_t> eleves;
  // The index runs one behind the name: eleves[0] is eleve1 and eleves[4] is eleve5. Having no
  // second name, they are shown as "eleve1 (eleve1)".
  for (int i = 1; i <= 5; ++i) eleves.push_back(Utilisateur(u"eleve" + IntToStr(i)));
  const String question = u"Voulez-vous vraiment supprimer ";
  struct TCas {
    std::vector<uint32_t> Selection;
    String Texte;
  };
  // The cases cover each form of the question: one user inline, several on lines of their own, and
  // a long selection cut short. With six users all six are named; with seven, five are named and
  // the remaining 7 - 5 = 2 are counted as "et 2 autres".
  const TCas cas[] = {
      {{paul}, question + u"l'utilisateur Paul Morel (p.morel) ?"},
      {{paul, lea}, question + u"ces 2 utilisateurs ?\r\n - Paul Morel (p.morel)\r\n - Léa Roux (l.roux)"},
      // The supervisor cannot be deleted: one user asked about.
      {{Superviseur, lea}, question + u"l'utilisateur Léa Roux (l.roux) ?\r\n"
                                       u"Certains utilisateurs ne peuvent pas être supprimés :\r\n"
                                       u" - l'utilisateur Superviseur\r\n"},
      // Six named all: a last line for one user would be no shorter.
      {{paul, lea, eleves[0], eleves[1], eleves[2], eleves[3]},
       question + u"ces 6 utilisateurs ?\r\n - Paul Morel (p.morel)\r\n - Léa Roux (l.roux)\r\n - eleve1 (eleve1)"
                  u"\r\n - eleve2 (eleve2)\r\n - eleve3 (eleve3)\r\n - eleve4 (eleve4)"},
      {{paul, lea, eleves[0], eleves[1], eleves[2], eleves[3], eleves[4]},
       question + u"ces 7 utilisateurs ?\r\n - Paul Morel (p.morel)\r\n - Léa Roux (l.roux)\r\n - eleve1 (eleve1)"
                  u"\r\n - eleve2 (eleve2)\r\n - eleve3 (eleve3)\r\n - et 2 autres"},
  };
  for (const TCas& c : cas) {
    // Emptied for each case, so that the single message checked below belongs to this selection.
    Vus().clear();
    // Every selection holds at least one deletable user, so each case asks one question and uses
    // up one answer.
    Messages->Reponses.push_back(KReponseNon);
    EXPECT_FALSE(Supprimer(c.Selection));
    ASSERT_EQ(Vus().size(), 1u);
    EXPECT_EQ(Vus()[0].Texte, c.Texte);
  }
  // The users checked include eleves[4], who was only in the seven-user selection and was counted
  // there without being named.
  for (uint32_t u : {paul, lea, eleves[0], eleves[4]}) EXPECT_TRUE(Existe(u));
}

TEST_F(CommandesUtilisateurs, UnIndicatifPortableVidePrendCeluiDuPays) {
  TRef<IServiceUtilisateur> service = FCopie->Service<IServiceUtilisateur>();
  // Only Alice is given a mobile number, and without a country code. Bob keeps none, which is what
  // separates their results below.
  service->ModifierNumeroTelephonePortable(Alice, u"0612345678");
  // The table was built in SetUp, before this number was stored, so it is rebuilt before its rows
  // are used.
  Contenu->Table()->Reconstruire(false, 0, 0);
  Contenu->SuperAdministrateur = false;
  // The command takes the table's article numbers, not user numbers. LignesUtilisateur returns a
  // list for each user; the check on three articles makes sure that each of the three users has
  // exactly one row.
  std::vector<uint32_t> articles;
  for (uint32_t u : {Superviseur, Alice, Bob})
    for (uint32_t a : Contenu->Table()->LignesUtilisateur(u)) articles.push_back(a);
  ASSERT_EQ(articles.size(), 3u);
  // The mark differs from the expected empty proposal, so the later check cannot pass unless the
  // input was shown and its text read.
  String proposition = u"?";
  // The reply is posted to the thread's loop and runs while the command waits on its input, so it
  // must be posted first. It writes to proposition by reference, which therefore has to outlive
  // the command.
  RepondreSaisieTexte(u"", proposition);
  Contenu->ModifierIndicatifTelPortable(articles);
  EXPECT_EQ(proposition, u"") << "the last row's code";
  TRef<IFournisseurChiffreurs> chiffreurs = Base()->GetFournisseurChiffreurs();
  const auto indicatif = [&](uint32_t AUtilisateur) {
    return Base()->Utilisateur()->Get(AUtilisateur).TelephonePortable.GetIndicatif(chiffreurs.Get());
  };
  // Validating an empty input does not store an empty code: Alice's number comes back with 33.
  EXPECT_EQ(indicatif(Alice), u"33") << "stored by the controller";
  EXPECT_EQ(indicatif(Bob), u"") << "no number, no code";
  std::vector<String> textes;
  for (const auto& v : Vus()) textes.push_back(v.Texte);
  // Both messages are expected in this order, first the codes replaced, then the users not
  // changed; the 3 is the number of rows passed in.
  EXPECT_EQ(textes, (std::vector<String>{u"1 indicatifs absents ou incohérents ont été remplacés",
                                         u"1/3 utilisateurs n'ont pas pu être modifiés"}));
}

TEST_F(CommandesUtilisateurs, UnCodePINPourDeuxUtilisateursNEstPasGenere) {
  std::vector<uint32_t> articles;
  for (uint32_t u : {Alice, Bob})
    for (uint32_t a : Contenu->Table()->LignesUtilisateur(u)) articles.push_back(a);
  // Both records are copied before the call, to be compared with what the base holds afterwards.
  const TypeUtilisateur alice = Base()->Utilisateur()->Get(Alice), bob = Base()->Utilisateur()->Get(Bob);
  // The refusal comes from the number of users alone: no answer is queued and the only message is
  // a statement.
  EXPECT_FALSE(Contenu->GenererNouveauPIN(articles, 2));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"La génération d'un nouveau code PIN n'est pas disponible en multisélection.");
  // No PIN set: the second-factor records as they were.
  EXPECT_EQ(Base()->Utilisateur()->Get(Alice).GestionDoubleAuthentification.DateModif_,
            alice.GestionDoubleAuthentification.DateModif_);
  EXPECT_EQ(Base()->Utilisateur()->Get(Bob).GestionDoubleAuthentification.DateModif_,
            bob.GestionDoubleAuthentification.DateModif_);
  EXPECT_EQ(Base()->Utilisateur()->Get(Alice).GestionDoubleAuthentification.Mode,
            alice.GestionDoubleAuthentification.Mode);
}

// The list's context menu runs the content's deletion: the controller
// deletes the user, and the list, refreshed, no longer shows it.
TEST_F(CommandesUtilisateurs, SupprimerLaSelectionDuMenuSupprimeParLeControleur) {
  // ListeSurContenu fills this pointer. The menu and the popup receive the form as their first
  // argument, and the form is the only one of these objects that the test frees.
  TForm* forme = nullptr;
  TListeSelec* liste = ListeSurContenu(Contenu.get(), forme);
  // The count is compared with itself minus one, because the base holds more users than the one
  // under test.
  const int32_t avant = liste->NombreElements();
  const std::vector<uint32_t> lignes = Contenu->Table()->LignesUtilisateur(Alice);
  ASSERT_EQ(lignes.size(), 1u);
  // The list selects by rank while the table identifies rows by article number, hence the
  // conversion.
  const std::vector<int32_t> selection{Contenu->Table()->GetRangDArticle(lignes[0])};
  liste->SetSelection(selection, {});
  auto* menu = Nouveau<TMenuListeUtilisateurs>(forme, Contenu.get(), nullptr, nullptr);
  auto* popup = Nouveau<TQLPopupMenu>(forme);
  // The items are built here for the given selection, so the popup can only be searched after this
  // call.
  menu->SurMenuPopupListe(popup, liste, selection);
  TMenuItem* supprimer = popup->Items()->Find(u"Supprimer la sélection");
  ASSERT_NE(supprimer, nullptr);
  // Queued before the click, which runs the deletion and its question before it returns.
  Messages->Reponses.push_back(KReponseOui);
  supprimer->Click();
  EXPECT_FALSE(Existe(Alice)) << FControleur.Sortie();
  EXPECT_TRUE(Existe(Bob));
  EXPECT_EQ(liste->NombreElements(), avant - 1);
  forme->Free();
}

// The context menu with every hook set by CommandesMenuUtilisateurs, over
// a list whose selection is Alice's and Bob's rows.
class MenuCommandesUtilisateurs : public CommandesUtilisateurs {
protected:
  void SetUp() override {
    CommandesUtilisateurs::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function. Without this test the list
    // would be built on a content that may not have been created.
    if (HasFatalFailure()) return;
    Liste = ListeSurContenu(Contenu.get(), Forme);
    Menu = Nouveau<TMenuListeUtilisateurs>(Forme, Contenu.get(), nullptr, nullptr);
    // This gives the menu the commands behind its items; they work on the same content as the
    // list.
    Menu->Commandes = CommandesMenuUtilisateurs(Contenu.get());
    Popup = Nouveau<TQLPopupMenu>(Forme);
  }
  void TearDown() override {
    // Both hooks are static and outlive the fixture. A test sets them to lambdas that capture its
    // locals by reference, so leaving them in place would let a later test call into variables
    // that no longer exist.
    TContenuAffUtilisateur::SaisirMotDePasse = nullptr;
    TContenuAffUtilisateur::RemettreMotsDePasse = nullptr;
    // The form goes before the base TearDown, which destroys the content that the list and the
    // menu were given as a raw pointer. It is still null if SetUp stopped early.
    if (Forme) Forme->Free();
    CommandesUtilisateurs::TearDown();
  }
  // Makes the list show the current state of the base before selecting. The ranks are computed
  // only after the rebuild, since users created or changed in between can move rows. They are kept
  // in Selection for Item to pass on.
  void Selectionner(const std::vector<uint32_t>& AUtilisateurs) {
    Contenu->Table()->Reconstruire(false, 0, 0);
    Contenu->Table()->ActualiserAffichage();
    Liste->Actualiser(true);
    Selection.clear();
    for (uint32_t u : AUtilisateurs)
      for (uint32_t a : Contenu->Table()->LignesUtilisateur(u)) Selection.push_back(Contenu->Table()->GetRangDArticle(a));
    Liste->SetSelection(Selection, {});
  }
  // The item at that path of the menu built for the selection.
  TMenuItem* Item(const std::vector<String>& AChemin) {
    // The menu is built anew at each call, so it reflects the selection and the data of that
    // moment.
    Menu->SurMenuPopupListe(Popup, Liste, Selection);
    TMenuItem* item = Popup->Items();
    // Goes down one level per name, as in {"Modifier", "Ville"}. Once a name is not found the
    // pointer stays null to the end, so a missing parent also gives null.
    for (const String& c : AChemin) item = item ? item->Find(c) : nullptr;
    return item;
  }
  // Reads the copy afresh at every call, so the same expression gives the state before a command
  // and the state after it.
  TypeUtilisateur Lu(uint32_t AUtilisateur) { return Base()->Utilisateur()->Get(AUtilisateur); }
  String Clair(const TypeChaineChiffree& A) { return Base()->Dechiffrer(A); }
  // Has a table row filled from the base and takes the identifier from there. This serves the CAS
  // identifier, set through the user service, and the two others, set through the source service,
  // in the same way. A source that is neither CAS nor WS-Federation falls to SAML.
  String Identifiant(uint32_t AUtilisateur, TypeSrcIdentifiant ASource) {
    TypeAffUtilisateur ligne;
    ligne.NumeroUtilisateur = AUtilisateur;
    ligne.MAJUtilisateur(Base()->Utilisateur(), Base()->IdSourceIdentifiant());
    return ASource == TypeSrcIdentifiant::SI_Cas     ? ligne.IdentifiantCas
           : ASource == TypeSrcIdentifiant::SI_WsFed ? ligne.IdentifiantWsFed
                                                     : ligne.IdentifiantSaml;
  }

  TForm* Forme = nullptr;
  TListeSelec* Liste = nullptr;
  TMenuListeUtilisateurs* Menu = nullptr;
  TQLPopupMenu* Popup = nullptr;
  // Ranks in the list, valid only until the table is next rebuilt; Selectionner recomputes them.
  std::vector<int32_t> Selection;
};

// One row per item: its answer, and what the controller stored for both
// selected users, read back from the copy.
TEST_F(MenuCommandesUtilisateurs, ChaqueCommandeEnvoyeeAuControleurEtRelue) {
  using FU = TypeFonctionUtilisateur;
  using S = TypeSrcIdentifiant;
  TRef<IServiceUtilisateur> service = FCopie->Service<IServiceUtilisateur>();
  TRef<IServiceIdSourceIdentifiant> sources = FCopie->Service<IServiceIdSourceIdentifiant>();
  // Filled by the creations below; the cases compare them with the numbers stored in each user's
  // record.
  uint32_t ville = 0, region = 0, pays = 0;
  FCopie->Service<IServiceVilleBU>()->Creer(u"Rennes", ville);
  FCopie->Service<IServiceRegionBU>()->Creer(u"Bretagne", region);
  FCopie->Service<IServicePaysBU>()->Creer(u"France", u"française", u"FR", pays);
  TRef<IFournisseurChiffreurs> chiffreurs = Base()->GetFournisseurChiffreurs();
  std::vector<String> interdites;
  // Stands in for the password input: it returns true, as a validated input would, with a fixed
  // password that a later case verifies. The forbidden words are kept for the check after the
  // loop.
  TContenuAffUtilisateur::SaisirMotDePasse = [&](TypeOptionsGenerationMotDePasse, int32_t, int32_t ALongueur,
                                                 const std::vector<String>& AInterdites, IInformationApplication*,
                                                 const String&, String& AMotDePasse) {
    interdites = AInterdites;
    EXPECT_EQ(ALongueur, 32);
    AMotDePasse = u"Choisi-Mdp-58";
    return true;
  };
  uint32_t famille = 0, compta = 0;
  // The family has to exist before its item is looked up in the menu, and its number is needed to
  // create the sub-family.
  FCopie->Service<IServiceFamilleBU>()->Creer(u"Services", {TypeGenreFamilleBU::GFBU_Utilisateur}, famille);
  FCopie->Service<IServiceSousFamilleBU>()->Creer(u"Compta", famille, compta);
  // The password hashes from before the reset, by user, so that the reset can be seen to have
  // changed them.
  std::map<uint32_t, String> empreintes;
  std::vector<uint32_t> remis;
  // The loop runs Preparer once before the click and Stocke once per selected user after it.
  // Stocke turns what was stored into a text to compare with Attendu; where it tests a condition,
  // "?" stands for a result that does not fit.
  struct Cas {
    std::vector<String> Chemin;
    std::function<void()> Preparer;  // the state before and the answers
    std::function<String(uint32_t)> Stocke;
    String Attendu;
    std::vector<uint32_t> Utilisateurs;  // the selection; Alice and Bob when empty
  };
  // Declared outside the cases because the posted replies write to it by reference, after Preparer
  // has returned.
  String proposition;
  const std::vector<Cas> cas = {
      // A family's item shows only its sub-families.
      {{u"Modifier", u"Familles", u"Services"},
       [] {
         RepondreChoix([](TQLSelec* f) {
           // The line is found by its text in the first column and its box toggled, which is how
           // this chooser takes several choices. The check then wants Compta to be the only
           // sub-family.
           for (int32_t e = 0; e < f->Liste()->NombreElements(); ++e)
             if (f->Liste()->Contenu()->GetTexteCellule(f->Liste(), 0, e) == u"Compta") f->Liste()->BasculerElement(e, 0);
           f->BoutonValider()->Click();
         });
       },
       [&](uint32_t u) {
         return String(SousFamillesUtilisateur(Base(), u, famille) == std::vector<uint32_t>{compta} ? u"Compta" : u"?");
       },
       u"Compta"},
      {{u"Modifier", u"Code postal"}, [&] { RepondreSaisieTexte(u"35000", proposition); },
       [&](uint32_t u) { return Clair(Lu(u).CodePostal); }, u"35000"},
      {{u"Modifier", u"Ville"}, [] { RepondreChoixParNom(u"Rennes"); },
       [&](uint32_t u) { return String(Lu(u).NumeroVille == ville ? u"Rennes" : u"?"); }, u"Rennes"},
      {{u"Modifier", u"État/Province/Région"}, [] { RepondreChoixParNom(u"Bretagne"); },
       [&](uint32_t u) { return String(Lu(u).NumeroRegion == region ? u"Bretagne" : u"?"); }, u"Bretagne"},
      {{u"Modifier", u"Pays"}, [] { RepondreChoixParNom(u"France"); },
       [&](uint32_t u) { return String(Lu(u).NumeroPays == pays ? u"France" : u"?"); }, u"France"},
      {{u"Modifier", u"Indicatif téléphonique", u"Fixe..."},
       [&] {
         // A code is stored with a number, so both users get one first; otherwise there would be
         // nothing to carry the 32.
         for (uint32_t u : {Alice, Bob}) service->ModifierNumeroTelephoneFixe(u, u"0299001122");
         RepondreSaisieTexte(u"32", proposition);
       },
       [&](uint32_t u) { return Lu(u).TelephoneFixe.GetIndicatif(chiffreurs.Get()); }, u"32"},
      {{u"Modifier", u"Statut de l'utilisateur..."},
       [&] {
         RepondreChoix([](TQLSelec* f) {
           f->Liste()->SetElementsSelectionnes({1});
           f->BoutonValider()->Click();
         });
         Messages->Reponses.push_back(KReponseOui);
       },
       [&](uint32_t u) {
         const TypeFonctionsUtilisateur f = Lu(u).FonctionsUtilisateur;
         return String(f.Contient(FU::FU_AdminBasePotentiel) && !f.Contient(FU::FU_SuperAdministrateur) ? u"admin" : u"?");
       },
       u"admin"},
      // The new passwords are handed over for both.
      {{u"Modifier", u"Réinitialiser le mot de passe..."},
       [&] {
         // Taken before the click, as the old hash can no longer be read once the reset is stored.
         for (uint32_t u : {Alice, Bob}) empreintes[u] = Lu(u).SecretAuthentification.GetEmpreinteMotDePasse().GetEnClair();
         Messages->Reponses.push_back(KReponseOui);
         // Receives the users whose passwords were reset, in place of the usual handing over; the
         // list is compared after the loop.
         TContenuAffUtilisateur::RemettreMotsDePasse = [&](TBaseXiUTI* ABase, IInformationApplication*,
                                                           const std::vector<uint32_t>& AUtilisateurs) {
           EXPECT_EQ(ABase, Base());
           remis = AUtilisateurs;
         };
       },
       [&](uint32_t u) {
         const TypeSecretAuthentification s = Lu(u).SecretAuthentification;
         // Both conditions are needed: the mark of an initial password alone would not show that
         // this command replaced anything.
         return String(s.EstUnMotDePasseInitial() && s.GetEmpreinteMotDePasse().GetEnClair() != empreintes[u] ? u"nouveau"
                                                                                                                : u"?");
       },
       u"nouveau"},
      {{u"Modifier", u"Mot de passe..."}, [] {},
       [&](uint32_t u) {
         // Verifies the password that the SaisirMotDePasse hook returned, which shows that it
         // reached both users unchanged.
         return String(Lu(u).SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Choisi-Mdp-58"))
                           ? u"choisi"
                           : u"?");
       },
       u"choisi"},
      // Only the connected user has a personalised password here.
      {{u"Modifier", u"Forcer le changement de mot de passe"}, [&] { Messages->Reponses.push_back(KReponseOui); },
       [&](uint32_t u) { return String(Lu(u).SecretAuthentification.EstUnMotDePassePersoAChanger() ? u"à changer" : u"?"); },
       u"à changer", {Connecte}},
      {{u"Modifier", u"Effacer les identifiants CAS"},
       [&] {
         // The identifiers are set first, so that finding them empty afterwards proves that the
         // command cleared them.
         service->ModifierIdentifiantCAS(Alice, u"alice.cas");
         service->ModifierIdentifiantCAS(Bob, u"bob.cas");
         Messages->Reponses.push_back(KReponseOui);
       },
       [&](uint32_t u) { return Identifiant(u, S::SI_Cas); }, u""},
      {{u"Modifier", u"Effacer les identifiants WS-Federation"},
       [&] {
         sources->Modifier(Alice, S::SI_WsFed, TypeLoginOffusque::Create(u"alice.ws"));
         sources->Modifier(Bob, S::SI_WsFed, TypeLoginOffusque::Create(u"bob.ws"));
         Messages->Reponses.push_back(KReponseOui);
       },
       [&](uint32_t u) { return Identifiant(u, S::SI_WsFed); }, u""},
      {{u"Modifier", u"Effacer les identifiants SAML"},
       [&] {
         sources->Modifier(Alice, S::SI_Saml, TypeLoginOffusque::Create(u"alice.saml"));
         sources->Modifier(Bob, S::SI_Saml, TypeLoginOffusque::Create(u"bob.saml"));
         Messages->Reponses.push_back(KReponseOui);
       },
       [&](uint32_t u) { return Identifiant(u, S::SI_Saml); }, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Chemin.back()));
    // Preparer calls services that can throw; a failure there stops the test instead of being
    // mistaken for a failure of the command.
    ASSERT_NO_THROW(c.Preparer());
    const std::vector<uint32_t> utilisateurs = c.Utilisateurs.empty() ? std::vector<uint32_t>{Alice, Bob} : c.Utilisateurs;
    // After Preparer, so that the rebuilt table and the menu see the data it stored, and before
    // the messages are cleared, so that only those of the command are checked.
    Selectionner(utilisateurs);
    Vus().clear();
    TMenuItem* item = Item(c.Chemin);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Enabled());
    item->Click();
    for (uint32_t u : utilisateurs) EXPECT_EQ(c.Stocke(u), c.Attendu) << u << FControleur.Sortie();
    // Questions only, and a given password's storage told.
    for (const auto& v : Vus())
      EXPECT_TRUE(v.Texte.find(u"?") != String::npos ||
                  (c.Chemin.back() == u"Mot de passe..." &&
                   v.Texte == u"Le nouveau mot de passe des 2 utilisateurs est enregistré."))
          << "only questions: " << ChaineVersUtf8(v.Texte);
  }
  EXPECT_EQ(remis, (std::vector<uint32_t>{Alice, Bob}));
  EXPECT_EQ(interdites, (std::vector<String>{u"alice", u"bob"})) << "the logins and names, sorted, once each";
  EXPECT_TRUE(Identifiant(Superviseur, S::SI_Cas).empty());
}

// A status given to five users of which the controller refuses two (the
// historical user's functions are fixed; the last active super
// administrator stays one) is told as such; the others are changed.
TEST_F(MenuCommandesUtilisateurs, DeuxRefusSurCinqSontSignales) {
  using FU = TypeFonctionUtilisateur;
  uint32_t historique = 0;
  FCopie->Service<IServiceUtilisateur>()->Creer(u"", u"Historique", u"", TypeLoginOffusque::Create(u"spr"),
                                               {FU::FU_SPRHistorique}, historique);
  ASSERT_NE(historique, 0u) << FControleur.Sortie();
  // Alice gets the right beforehand so that its absence at the end shows that her status was
  // really changed.
  FCopie->Service<IServiceUtilisateur>()->ModifierAdminPotentiel(Alice, true);
  Selectionner({historique, Connecte, Alice, Bob, Superviseur});
  // One row for each user, which is what makes the 5 in the expected message a count of users.
  ASSERT_EQ(Selection.size(), 5u);
  RepondreChoix([](TQLSelec* f) {
    f->Liste()->SetElementsSelectionnes({2});
    f->BoutonValider()->Click();
  });
  // One answer is enough for the five users: the warning is asked once and the count of refusals
  // needs no reply.
  Messages->Reponses.push_back(KReponseOui);
  Item({u"Modifier", u"Statut de l'utilisateur..."})->Click();
  std::vector<String> textes;
  for (const auto& v : Vus()) textes.push_back(v.Texte);
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_NE(textes[0].find(u"vous supprimer les droits de super-administrateur"), String::npos) << "the connected user warned";
  // The two refused are historique and Connecte, whose functions are checked below to be still
  // there; the other three of the five were changed.
  EXPECT_EQ(textes[1], u"2/5 utilisateurs n'ont pas pu être modifiés");
  EXPECT_TRUE(TXiUtilisateur::EstSuperAdministrateur(Lu(Connecte)));
  EXPECT_FALSE(Lu(Alice).FonctionsUtilisateur.Contient(FU::FU_AdminBasePotentiel)) << FControleur.Sortie();
  EXPECT_TRUE(Lu(historique).FonctionsUtilisateur.Contient(FU::FU_SPRHistorique));
}

// SignalerRefus is static, so this test needs neither a controller nor a content, only a place
// where messages are noted.
TEST(CommandesUtilisateursRefus, LeMessageDesRefus) {
  TMessagesInstalles messages;
  // With no refusal nothing is shown, so a command can report its count without testing it for
  // zero first.
  TContenuAffUtilisateur::SignalerRefus(0, 5);
  EXPECT_TRUE(messages.Messages->Vus.empty());
  // The first argument is the number refused and the second the total, giving "2/5".
  TContenuAffUtilisateur::SignalerRefus(2, 5);
  ASSERT_EQ(messages.Messages->Vus.size(), 1u);
  EXPECT_EQ(messages.Messages->Vus[0].Texte, u"2/5 utilisateurs n'ont pas pu être modifiés");
}

} // namespace QuorlinTest::CommandesUtilisateursTest
