// Sender accounts and information: one account per address whatever its
// case, all or nothing, and a session that does not administer users acts
// for its own user only.
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

using enum TypeOptionOperationTableau;

// Builds a base with two users and one data server. The calls under test go through the services,
// which check rights, while the checks read the tables directly and so work whatever the session
// may do.
class Expediteurs : public ::testing::Test {
protected:
  // The empty list withholds no right, so a test acts as an administrator until it calls
  // CommeUtilisateur.
  void SetUp() override { AjouterDroitsSauf(B.SessionApplicative().Get(), {}); }

  // A user session with every right but the administration of users.
  void CommeUtilisateur(uint32_t AUtilisateur) {
    AjouterDroitsSauf(B.SessionUtilisateur(AUtilisateur).Get(), {IDroitAdministrationUtilisateurs::IID});
  }
  // A server number of 0 stands for the fixture's own server, so a test that wants an unknown
  // server has to pass another number, such as 999.
  void Ajouter(uint32_t AUtilisateur, const String& AAdresse, const String& ACle, uint32_t AServeur = 0) {
    Async->AjouterAsync(AUtilisateur, TypeLoginOffusque::Create(AAdresse), TypeMotDePasseOffusque::Create(ACle),
                        false, AServeur ? AServeur : Serveur);
  }
  // Gives the first information of a user of the base, or 0 when there is none. It is enough while
  // a test gives a user a single information.
  uint32_t InformationDe(uint32_t AUtilisateur) {
    const auto n = B.Base()->InformationsExpediteur()->NumerosParUtilisateur(AUtilisateur,
                                                                             TypeGenreUtilisateur::GU_BaseUti);
    return n.empty() ? 0 : n[0];
  }
  // The recovery key is stored enciphered, so it is deciphered with the base's own provider before
  // a test compares it.
  String Cle(uint32_t ACompte) {
    return TypeChaineChiffree::DechiffrerAvecFournisseur(B.Base()->CompteExpediteur()->Get(ACompte).CleRecuperation,
                                                         B.Base()->GetFournisseurChiffreurs().Get());
  }

  // Must stay the first member: members are initialised in the order of declaration, and the
  // services, tables, users and server below are all drawn from it.
  TBaseUTIServie B;
  TRef<IServiceInformationsExpediteurAsync> Async = B.Service<IServiceInformationsExpediteurAsync>();
  TRef<IServiceInformationsExpediteur> Informations = B.Service<IServiceInformationsExpediteur>();
  TRef<IServiceCompteExpediteur> Comptes = B.Service<IServiceCompteExpediteur>();
  TXiCompteExpediteur* TableComptes = B.Base()->CompteExpediteur();
  TXiInformationsExpediteur* TableInformations = B.Base()->InformationsExpediteur();
  // The users and the server are created straight in the base while the fixture is constructed,
  // before SetUp has granted any right.
  uint32_t U1 = NouvelUtilisateurUTI(B.Base(), u"Un", u"un");
  uint32_t U2 = NouvelUtilisateurUTI(B.Base(), u"Deux", u"deux");
  uint32_t Serveur = NouveauServeurUTI(B.Base(), u"{SRV-1}", u"SRV1");
};

TEST_F(Expediteurs, DeuxAdressesQuiNeDifferentQueParLaCassePartagentUnCompte) {
  Ajouter(U1, u"Jules.Martin@Ecole.BE", u"cle-1");
  Ajouter(U1, u"jules.martin@ecole.be", u"cle-2");
  ASSERT_EQ(TableComptes->NbArticles(), 1);
  const uint32_t compte = TableComptes->GetNumeros()[0];
  EXPECT_EQ(Cle(compte), u"cle-2");  // renewed
  EXPECT_EQ(TableInformations->NbArticles(), 1);  // the same user, address and server
  const TypeInformationsExpediteur i = TableInformations->Get(InformationDe(U1));
  EXPECT_EQ(i.NumeroCompteExpediteur, compte);
  EXPECT_TRUE(i.AUneQuestionSecrete);
  // A third spelling from another user finds the same account but needs its own information: one
  // account, two informations.
  Ajouter(U2, u"JULES.MARTIN@ECOLE.BE", u"cle-3");
  EXPECT_EQ(TableComptes->NbArticles(), 1);
  EXPECT_EQ(TableInformations->NbArticles(), 2);
}

TEST_F(Expediteurs, UneSecondeEtapeEnEchecNeLaissePasDeCompte) {
  // The whole image is kept because a count of accounts would not show other traces of a half-done
  // addition.
  const TBytes avant = B.Image();
  // A data server that does not exist: the information cannot be created.
  EXPECT_NE(MessageDe([&] { Ajouter(U1, u"jules@ecole.be", u"cle", 999); }), u"");
  EXPECT_EQ(TableComptes->NbArticles(), 0);
  EXPECT_EQ(B.Image(), avant);
}

TEST_F(Expediteurs, LaDerniereInformationEmporteLeCompte) {
  Ajouter(U1, u"commun@ecole.be", u"cle");
  Ajouter(U2, u"commun@ecole.be", u"cle");
  // U2's information still refers to the shared account here, so it stays; the next deletion
  // removes the last reference and the account goes with it.
  Informations->Supprimer(InformationDe(U1));
  EXPECT_EQ(TableComptes->NbArticles(), 1);
  Informations->Supprimer(InformationDe(U2));
  EXPECT_EQ(TableComptes->NbArticles(), 0);
}

TEST_F(Expediteurs, UnUtilisateurNeTouchePasAuxDonneesDUnAutre) {
  Ajouter(U1, u"un@ecole.be", u"cle");
  Ajouter(U2, u"deux@ecole.be", u"cle");
  const uint32_t info2 = InformationDe(U2);
  const uint32_t compte2 = TableInformations->Get(info2).NumeroCompteExpediteur;
  // Comes after both additions, since adding for U2 would be refused from here on.
  CommeUtilisateur(U1);
  // Taken once the session is in place, so that the final comparison covers the refused calls
  // alone.
  const TBytes avant = B.Image();
  TypeInformationsExpediteur autre = TableInformations->Get(info2);
  // Covers changing, deleting and creating an information, renaming and deleting an account, and
  // the combined addition, since a check of ownership in one of them does not protect the others.
  for (const std::function<void()>& appel : std::vector<std::function<void()>>{
           [&] { Informations->Modifier(info2, autre); },
           [&] { Informations->Supprimer(info2); },
           [&] { Comptes->ModifierNom(compte2, u"Moi"); },
           [&] { Comptes->Supprimer(compte2); },
           [&] { Ajouter(U2, u"pirate@ecole.be", u"cle"); },
           [&] {
             // The copy still names U2 as its owner, which is what must get the creation refused.
             TypeInformationsExpediteur i = autre;
             uint32_t cree = 0;
             Informations->Creer(i, cree);
           },
       })
    EXPECT_EQ(MessageDe(appel), u"Droits insuffisants");
  EXPECT_EQ(B.Image(), avant);

  // Its own information and account: allowed.
  Ajouter(U1, u"un@ecole.be", u"cle-2");
  const uint32_t info1 = InformationDe(U1);
  Comptes->ModifierNom(TableInformations->Get(info1).NumeroCompteExpediteur, u"Jules");
}

TEST_F(Expediteurs, UnEnregistrementTransmisEntierNeChangeJamaisDeProprietaire) {
  Ajouter(U1, u"un@ecole.be", u"cle");
  const uint32_t info1 = InformationDe(U1);
  const TypeInformationsExpediteur stockee = TableInformations->Get(info1);
  TypeInformationsExpediteur donnee = stockee;
  // The identifier, the owner and the kind of owner are falsified together; the service must keep
  // the stored values and take over the ordinary setting changed below.
  donnee.Ident = stockee.Ident + 100;
  donnee.NumeroUtilisateur = U2;
  donnee.GenreUtilisateur = TypeGenreUtilisateur::GU_ServeurDonnees;
  // Negating the stored value makes sure that the last check cannot pass on an unchanged record.
  donnee.TousEnCopieCachee = !stockee.TousEnCopieCachee;
  Informations->Modifier(info1, donnee);
  const TypeInformationsExpediteur apres = TableInformations->Get(info1);
  EXPECT_EQ(apres.Ident, stockee.Ident);
  EXPECT_EQ(apres.NumeroUtilisateur, U1);
  EXPECT_EQ(apres.GenreUtilisateur, TypeGenreUtilisateur::GU_BaseUti);
  EXPECT_EQ(apres.NumeroServeurDonnees, Serveur);
  EXPECT_EQ(apres.TousEnCopieCachee, donnee.TousEnCopieCachee);
}

TEST_F(Expediteurs, UtilisateurDeServeurDonneesCreeALaDemandeEtSupprimeAvecSesInformations) {
  // A new identifier belongs to no user yet, so the addition has to create the user as well as the
  // account and the information.
  const TGUID id = TGUID::Nouveau();
  Async->AjouterPourUtilisateurDonneesAsync(id, TypeLoginOffusque::Create(u"Prof Martin"),
                                            TypeLoginOffusque::Create(u"prof@ecole.be"),
                                            TypeMotDePasseOffusque::Create(u"cle"), true, Serveur);
  const uint32_t u = B.Base()->UtilisateurServeurDonnees()->NumeroParIdentifiant(id);
  ASSERT_NE(u, 0u);
  EXPECT_EQ(B.Base()->UtilisateurServeurDonnees()->Get(u).Nom, u"Prof Martin");
  EXPECT_EQ(TableInformations->NbArticles(), 1);
  // One deletion must go through two levels: the user takes its information along, and that
  // information was the last one to use the account.
  B.Service<IServiceUtilisateurServeurDonnees>()->Supprimer(u);
  EXPECT_EQ(B.Base()->UtilisateurServeurDonnees()->NbArticles(), 0);
  EXPECT_EQ(TableInformations->NbArticles(), 0);
  EXPECT_EQ(TableComptes->NbArticles(), 0);
}

TEST_F(Expediteurs, SupprimerTableauToutOuRien) {
  Ajouter(U1, u"un@ecole.be", u"cle");
  Ajouter(U2, u"deux@ecole.be", u"cle");
  const TBytes avant = B.Image();
  // The valid number comes first, so its deletion has to be undone when 999 fails.
  EXPECT_NE(MessageDe([&] { Informations->SupprimerTableau({InformationDe(U1), 999}, OOT_AnnulerSiErreur); }), u"");
  EXPECT_EQ(B.Image(), avant);
  // Here 999 is passed over: both real informations go, and the returned result is what reports
  // the failure.
  TRef<IResultat> r = Informations->SupprimerTableau({InformationDe(U1), 999, InformationDe(U2)}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_EQ(TableInformations->NbArticles(), 0);
}

} // namespace
