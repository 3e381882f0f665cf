// The frame every user-base service stands on: rights before anything is
// read, arrays of articles under the three options, transactions and the
// synchronisation needs they carry, super administrators and the status of
// administrator managed only by super administrators or the application.
#include "userbase/tests/ServiceCadreEssai.h"

using namespace EssaiServicesUTI;

// The first list holds the right asked for by the service as a whole; the second gives
// ModifierFonctions a right of its own. LeDroitAvantToutArticle withdraws them one at a time.
QL_ENREGISTRER_SERVICE_UTI(TServiceCadreEssai, IServiceCadreEssai, {IDroitAdministrationUtilisateurs::IID},
                           {{u"ModifierFonctions", {IDroitGestionSecuriteUTI::IID}}})

namespace {

using enum TypeOptionOperationTableau;

// A base, the service over it and four users. Members are initialised in declaration order, and
// the order counts: B opens the base, Utilisateurs is taken from it, and the users are created
// through both.
class CadreServicesUTI : public ::testing::Test {
protected:
  TBaseUTIServie B;
  TRef<IServiceCadreEssai> Service = B.Service<IServiceCadreEssai>();
  // The same object as Service, seen as its concrete class so that tests can read Essayes, the
  // articles it tried. A failed cast gives null, which SetUp stops on.
  TServiceCadreEssai* Objet = dynamic_cast<TServiceCadreEssai*>(Service.Get());
  TXiUtilisateur* Utilisateurs = B.Base()->Utilisateur();
  // A reference to the receiver's own list, not a copy: clearing it here clears what has really
  // been recorded.
  std::vector<std::string>& Besoins = B.Ouverte.Recepteur->Recus;

  // An ordinary user, whom the base administrator manages.
  uint32_t NouvelOrdinaire(const String& ANom, const String& ALogin) {
    const uint32_t n = NouvelUtilisateurUTI(B.Base(), ANom, ALogin);
    DonnerFonctions(n, {TypeFonctionUtilisateur::FU_UtilisateurBase});
    return n;
  }

  // Created without a call to DonnerFonctions, so Admin keeps the functions of a newly initialised
  // record, unlike U1 to U3.
  uint32_t Admin = NouvelUtilisateurUTI(B.Base(), u"Admin", u"admin");
  uint32_t U1 = NouvelOrdinaire(u"Un", u"un");
  uint32_t U2 = NouvelOrdinaire(u"Deux", u"deux");
  uint32_t U3 = NouvelOrdinaire(u"Trois", u"trois");

  void SetUp() override {
    ASSERT_TRUE(Objet);
    // The second of three cannot be deleted.
    Utilisateurs->ProtegerUtilisateur(U2);
    TRef<ISessionUtilisateur> s = B.SessionUtilisateur(Admin);
    // Nothing is excluded: the session holds every right, and tests about missing rights open
    // another one.
    AjouterDroitsSauf(s.Get(), {});
    Besoins.clear();
  }

  bool Existe(uint32_t ANumero) { return Utilisateurs->ArticleExiste(ANumero); }
  // Reads the whole record, replaces the set of functions and writes it back. The given set isn't
  // added to the old one: an empty set takes all functions away.
  void DonnerFonctions(uint32_t ANumero, TypeFonctionsUtilisateur AFonctions) {
    TypeUtilisateur u = Utilisateurs->Get(ANumero);
    u.FonctionsUtilisateur = AFonctions;
    Utilisateurs->ModifierArticle(ANumero, u);
  }
};

TEST_F(CadreServicesUTI, TableauSousLesTroisOptions) {
  const String refus = u"Le traitement n'est pas autorisé sur un article par défaut";

  // All or nothing: the failure undoes the first and the third is never tried.
  const TBytes avant = B.Image();
  // The exception must be caught here to read its message. FAIL leaves the test if the call
  // returns normally, so the checks below never run on a deletion that went through.
  try {
    Service->SupprimerTableau({U1, U2, U3}, OOT_AnnulerSiErreur);
    FAIL() << "l'échec du deuxième devait remonter";
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), refus);
  }
  // U1 was tried, and its deletion then undone; U3 is absent because the array stopped at U2.
  EXPECT_EQ(Objet->Essayes, (std::vector<uint32_t>{U1, U2}));
  EXPECT_TRUE(Existe(U1) && Existe(U2) && Existe(U3));
  // Compares the whole base before and after, which also catches traces that the three existence
  // checks would miss.
  EXPECT_EQ(B.Image(), avant);
  EXPECT_TRUE(Besoins.empty()) << "rien n'est annoncé d'un tableau annulé";

  // Each on its own: the first and third go, the second is listed with its message.
  Objet->Essayes.clear();
  // Here failures don't throw: they come back in the result, which is therefore asserted before it
  // is read.
  TRef<IResultat> r = Service->SupprimerTableau({U1, U2, U3}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), u"Erreur(s) lors de la suppression d'un tableau d'articles");
  TRef<IResultatOperationTableau> t = Supports<IResultatOperationTableau>(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->NbSucces(), 2);
  // Despite the method's name, the failed element is given by its article number, U2, and not by
  // its position in the array, which would be 1.
  EXPECT_EQ(t->IndicesEnEchec(), (std::vector<uint32_t>{U2}));
  ASSERT_EQ(r->NbSousResultats(), 1);
  EXPECT_EQ(r->SousResultats()[0]->GetMessage(), refus);
  EXPECT_EQ(Objet->Essayes, (std::vector<uint32_t>{U1, U2, U3}));
  EXPECT_FALSE(Existe(U1));
  EXPECT_TRUE(Existe(U2));
  EXPECT_FALSE(Existe(U3));
  // Two deletions held, so the need is recorded twice; the failed element adds none.
  EXPECT_EQ(Besoins, (std::vector<std::string>{"Utilisateurs", "Utilisateurs"}));
}

// Whatever the number of elements, an array whose elements go on after a
// failure reaches the disk once: every element commits into one transaction
// around the array, and the failed one is undone alone.
TEST_F(CadreServicesUTI, TableauEnUneSeuleValidation) {
  // Counts transaction events. A commit counts only at level 0, the outermost, so the commits of
  // single elements inside the array are left out; a rollback counts at any level.
  struct TValidations {
    int32_t Externes = 0;
    int32_t Annulations = 0;
    void SurTransaction(ITransactionBase* ATransaction, TypeEvenementTransaction AEvenement) {
      if (AEvenement == TypeEvenementTransaction::evtTransactionCommit && ATransaction->GetNiveau() == 0) ++Externes;
      if (AEvenement == TypeEvenementTransaction::evtTransactionRollback) ++Annulations;
    }
  } validations;
  TRef<IBaseTrans> transactions = B.Base()->GestionnaireTransactions();
  ASSERT_TRUE(transactions && transactions->GetEvenements());
  auto invocateur = transactions->GetEvenements()->GetInvocateur<TEvenementTransaction>();
  invocateur->Abonner(TEvenementTransaction::De<&TValidations::SurTransaction>(&validations), false);
  for (TypeOptionOperationTableau option : {OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    SCOPED_TRACE(U8(NomValeur(option)));
    // Emptied before the five users are created, so the final count of 4 also shows that writes
    // made straight on the table announce nothing.
    Besoins.clear();
    std::vector<uint32_t> numeros;
    // The option is part of names and logins because the protected user of the first round is
    // still there in the second, and the two batches must not share a login.
    for (int i = 0; i < 5; ++i)
      numeros.push_back(NouvelOrdinaire(Format(u"Lot %d-%d", {int32_t(option), i}),
                                        Format(u"lot%d-%d", {int32_t(option), i})));
    Utilisateurs->ProtegerUtilisateur(numeros[2]);
    // Reset once the users are made, so that the transactions of their creation aren't counted
    // with those of the deletion.
    validations = {};
    TRef<IResultat> r = Service->SupprimerTableau(numeros, option);
    EXPECT_EQ(validations.Externes, 1);
    EXPECT_EQ(validations.Annulations, 1) << "the failed element's own transaction, undone alone";
    ASSERT_TRUE(r);
    EXPECT_EQ(Supports<IResultatOperationTableau>(r)->NbSucces(), 4);
    EXPECT_EQ(Supports<IResultatOperationTableau>(r)->IndicesEnEchec(), (std::vector<uint32_t>{numeros[2]}));
    // Only position 2, the protected user, is still there.
    for (size_t i = 0; i < numeros.size(); ++i) EXPECT_EQ(Existe(numeros[i]), i == 2) << i;
    EXPECT_EQ(Besoins.size(), 4u) << "each element's need, once the array holds";
  }
  // The handler holds the address of a local variable, while the base belongs to the fixture and
  // outlives it, so the subscription ends here.
  invocateur->Desabonner(TEvenementTransaction::De<&TValidations::SurTransaction>(&validations));
}

TEST_F(CadreServicesUTI, TableauSansEchecEtTableauVide) {
  const struct {
    const char* Cas;
    // The 0 is only a placeholder for one element: the user is created when the case runs and its
    // number takes the place of 0.
    std::vector<uint32_t> Numeros;
    TypeOptionOperationTableau Option;
    bool AvecResultat;
    int32_t NbSucces;
  } cas[] = {
      {"sans échec: rien", {0}, OOT_ContinuerSiErreur, false, 1},
      {"sans échec, résultat demandé", {0}, OOT_ContinuerSiErreurRetourSucces, true, 1},
      {"vide, tout ou rien", {}, OOT_AnnulerSiErreur, false, 0},
      {"vide, en continuant", {}, OOT_ContinuerSiErreur, false, 0},
      {"vide, résultat demandé", {}, OOT_ContinuerSiErreurRetourSucces, true, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    std::vector<uint32_t> numeros = c.Numeros;
    if (!numeros.empty()) numeros = {NouvelOrdinaire(u"Autre", u"autre")};
    std::vector<uint32_t> renommes;
    TRef<IResultat> r = Service->RenommerTableau(numeros, u"Nouveau", renommes, c.Option);
    // Without a failure, a result comes back only under the option that asks for one, even for an
    // empty array; the other two options return null.
    EXPECT_EQ(bool(r), c.AvecResultat);
    // The output list names the renamed articles, here all of them, and stays empty for an empty
    // array.
    EXPECT_EQ(renommes, numeros);
    if (r) {
      EXPECT_EQ(Supports<IResultatOperationTableau>(r)->NbSucces(), c.NbSucces);
      EXPECT_FALSE(r->EstErreur());
    }
    // Each case with an element creates a user with the same name and login, so the previous one
    // is removed first.
    for (uint32_t n : numeros) Utilisateurs->SupprimerArticles({n});
  }
}

TEST_F(CadreServicesUTI, LeDroitAvantToutArticle) {
  // A session holding every right but the service's: refused before any
  // element is looked at, even an unknown one.
  TRef<ISessionUtilisateur> s = B.SessionUtilisateur(Admin);
  AjouterDroitsSauf(s.Get(), {IDroitAdministrationUtilisateurs::IID});
  for (TypeOptionOperationTableau option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur}) {
    // The unknown 987654 would give another message if the articles were read first; the refusal
    // over rights shows that they weren't.
    EXPECT_EQ(MessageDe([&] { Service->SupprimerTableau({U1, 987654, U3}, option); }), u"Droits insuffisants");
  }
  // Wrong twice over, by number and by empty name, yet the missing right is what is reported.
  EXPECT_EQ(MessageDe([&] { Service->Renommer(987654, u""); }), u"Droits insuffisants");
  EXPECT_TRUE(Objet->Essayes.empty());
  // The right object is there but says no.
  s = B.SessionUtilisateur(Admin);
  // A new session with every right but the security one, which is then added as an object that
  // refuses. The service's general right is present, so the refusal comes from the one set for
  // ModifierFonctions.
  AjouterDroitsSauf(s.Get(), {IDroitGestionSecuriteUTI::IID});
  AjouterDroits(s.Get(), TRef<IInterface>(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(false))).Get(),
                {IDroitGestionSecuriteUTI::IID});
  EXPECT_EQ(MessageDe([&] { Service->ModifierFonctions(U1, {}); }), u"Droits insuffisants");
  // No session at all.
  B.Acces->Session = nullptr;
  // Supprimer has no entry of its own in the registration, and without a session it is refused
  // with the same message as a missing right.
  EXPECT_EQ(MessageDe([&] { Service->Supprimer(U1); }), u"Droits insuffisants");
  EXPECT_TRUE(Existe(U1));
}

TEST_F(CadreServicesUTI, UneValidationEchoueRienNeChange) {
  const TBytes avant = B.Image();
  // A name made of spaces counts as empty. The user exists here and the name is valid in the next
  // call, so each call has a single cause of failure.
  EXPECT_EQ(MessageDe([&] { Service->Renommer(U1, u"  "); }), u"Le nom ne peut pas être vide");
  EXPECT_EQ(MessageDe([&] { Service->Renommer(987654, u"X"); }), u"Article inexistant");
  EXPECT_EQ(B.Image(), avant);
  EXPECT_TRUE(Besoins.empty());
}

// The image the "nothing changed" checks compare sees a change of any field
// of any table, or it would pass whatever a refused call wrote.
TEST_F(CadreServicesUTI, LImageDeLaBaseVoitChaqueChangement) {
  const TBytes avant = B.Image();
  TypeUtilisateur u = Utilisateurs->Get(U3);
  u.Prenom = u"Prénom";
  Utilisateurs->ModifierArticle(U3, u);
  // The second change is compared with this image and not with the first one, or the change of
  // first name would hide an unseen change of functions.
  const TBytes renomme = B.Image();
  EXPECT_NE(renomme, avant);
  DonnerFonctions(U1, TypeFonctionsUtilisateur{TypeFonctionUtilisateur::FU_SuperAdministrateur});
  EXPECT_NE(B.Image(), renomme);
}

TEST_F(CadreServicesUTI, SuperAdministrateursGeresParLeursPairsOuLApplication) {
  constexpr TypeFonctionUtilisateur super = TypeFonctionUtilisateur::FU_SuperAdministrateur;
  const uint32_t superAdmin = NouvelUtilisateurUTI(B.Base(), u"Chef", u"chef");
  DonnerFonctions(superAdmin, {super});
  const uint32_t autreSuper = NouvelUtilisateurUTI(B.Base(), u"Chef2", u"chef2");
  DonnerFonctions(autreSuper, {super});

  // Given no functions explicitly, and yet counted as an administrator: the expected refusal below
  // calls this user one. This is why the fixture gives ordinary users their functions after
  // creating them.
  const uint32_t autreAdmin = NouvelUtilisateurUTI(B.Base(), u"Adjoint", u"adjoint");
  // The messages quote name, first name and login of the target, so they depend on the exact
  // values given at creation.
  const String cibleSuper = u"Seul un super-administrateur peut modifier le compte du super-administrateur Chef2 P (chef2).";
  const String statut = u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur (Un P (un)).";

  enum class Session { Administrateur, SuperAdministrateur, Application };
  // The rows run in order on one base and build on each other. Those expecting "Un P (un)" must
  // come before the one that renames U1 to X, and the last row takes away what the row before it
  // gave. When retirer la fonction aims at Chef2, the refusal names the account and not the
  // status.
  const struct {
    const char* Cas;
    Session Qui;
    std::function<void(IServiceCadreEssai*)> Operation;
    String Refus;  // empty: accepted
  } cas[] = {
      {"renommer un super administrateur", Session::Administrateur,
       [&](IServiceCadreEssai* S) { S->Renommer(autreSuper, u"X"); }, cibleSuper},
      {"supprimer un super administrateur", Session::Administrateur,
       [&](IServiceCadreEssai* S) { S->Supprimer(autreSuper); }, cibleSuper},
      {"donner la fonction", Session::Administrateur,
       [&](IServiceCadreEssai* S) { S->ModifierFonctions(U1, {super}); }, statut},
      {"retirer la fonction", Session::Administrateur,
       [&](IServiceCadreEssai* S) { S->ModifierFonctions(autreSuper, {}); }, cibleSuper},
      {"faire un administrateur", Session::Administrateur,
       [&](IServiceCadreEssai* S) { S->ModifierFonctions(U1, {TypeFonctionUtilisateur::FU_AdminBasePotentiel}); },
       statut},
      {"renommer un autre administrateur", Session::Administrateur,
       [&](IServiceCadreEssai* S) { S->Renommer(autreAdmin, u"X"); },
       u"Seul un super-administrateur peut modifier le compte de l'administrateur Adjoint P (adjoint)."},
      {"un utilisateur ordinaire", Session::Administrateur, [&](IServiceCadreEssai* S) { S->Renommer(U1, u"X"); },
       u""},
      {"les autres fonctions d'un utilisateur ordinaire", Session::Administrateur,
       [&](IServiceCadreEssai* S) {
         // Both functions leave U3 an ordinary user, so an administrator may set them;
         // FU_AdminBasePotentiel on U1 was refused above as a change of status.
         S->ModifierFonctions(U3, {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_Enseignant});
       },
       u""},
      {"un pair le renomme", Session::SuperAdministrateur,
       [&](IServiceCadreEssai* S) { S->Renommer(autreSuper, u"Y"); }, u""},
      {"un pair donne la fonction", Session::SuperAdministrateur,
       [&](IServiceCadreEssai* S) { S->ModifierFonctions(U1, {super}); }, u""},
      {"l'application la retire", Session::Application,
       [&](IServiceCadreEssai* S) { S->ModifierFonctions(U1, {}); }, u""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TRef<ISessionUtilisateur> s = c.Qui == Session::Application          ? B.SessionApplicative()
                                  : c.Qui == Session::SuperAdministrateur ? B.SessionUtilisateur(superAdmin)
                                                                          : B.SessionUtilisateur(Admin);
    // All rights are granted to each kind of session, so a refusal can come only from the rank of
    // who acts and of who is changed, not from a missing right.
    AjouterDroitsSauf(s.Get(), {});
    const TBytes avant = B.Image();
    EXPECT_EQ(MessageDe([&] { c.Operation(Service.Get()); }), c.Refus);
    // Accepted rows are meant to change the base, so the image is compared only for refused ones.
    // It is taken again for each row, since earlier rows have already changed it.
    if (!c.Refus.empty()) EXPECT_EQ(B.Image(), avant);
  }
}

} // namespace
