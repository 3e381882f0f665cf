// The consoles' administration of data servers (names, copies, settings,
// deletion with what hangs on a server) and the state reports of data and
// secondary servers: who may report what, and one pair of notices per
// change of state.
#include "userbase/services/ServicesServeursDonnees.h"
#include "userbase/tests/ServicesUTIEssai.h"

#include "userbase/SurveillanceLancementServeurs.h"

using namespace EssaiServicesUTI;

namespace ServicesServeursDonneesTest {

namespace {

// The two notices, in the order they arrive, as text.
class TRecepteurEtatsServeurs
    : public TImplemente<TObjetInterfacable, INotifieurCSModificationDonneesRAMUTI,
                         INotifieurCSChangementEtatServeursUTI> {
  QL_CLASSE(TRecepteurEtatsServeurs, TObjetInterfacable)
public:
  void SurModificationEtatServeurDonnees(uint32_t ANumero, TypeEtatServeur AEtat, const TBytes& AUtilisePar) override {
    Noter("donnees", ANumero, AEtat, AUtilisePar);
  }
  void SurModificationEtatServeurSecondaire(uint32_t ANumero, TypeEtatServeur AEtat,
                                            const TBytes& AUtilisePar) override {
    Noter("secondaire", ANumero, AEtat, AUtilisePar);
  }
  void SurChangementEtatServeursUTI() override { Recus.push_back("changement"); }

  std::vector<std::string> Recus;
  std::vector<TBytes> UtilisePar;

private:
  void Noter(const char* AGenre, uint32_t ANumero, TypeEtatServeur AEtat, const TBytes& AUtilisePar) {
    Recus.push_back(std::string(AGenre) + " " + std::to_string(ANumero) + " " + std::to_string(int(AEtat)));
    UtilisePar.push_back(AUtilisePar);
  }
};

class ServicesServeursDonnees : public ::testing::Test {
protected:
  void SetUp() override {
    TGestionnaireInvocateursMultiplesCS* invocateurs = B.Base()->GestInvocateursCS();
    ASSERT_TRUE(invocateurs);
    invocateurs->GetInvocateur<INotifieurCSModificationDonneesRAMUTI>()->Abonner(
        static_cast<INotifieurCSModificationDonneesRAMUTI*>(Recepteur.Get()), false);
    invocateurs->GetInvocateur<INotifieurCSChangementEtatServeursUTI>()->Abonner(
        static_cast<INotifieurCSChangementEtatServeursUTI*>(Recepteur.Get()), false);
    for (uint32_t n : {Admin, Lanceur}) {
      TypeUtilisateur u = B.Base()->Utilisateur()->Get(n);
      u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_AdminBasePotentiel};
      B.Base()->Utilisateur()->ModifierArticle(n, u);
    }
    Console();
  }

  // An administrator at a console, every right granted.
  void Console() { AjouterDroitsSauf(B.SessionUtilisateur(Admin).Get(), {}); }
  // A server's process logged in as AUtilisateur on the link AAppelant.
  void Processus(const TGUID& AAppelant, uint32_t AUtilisateur = 0) {
    B.SessionUtilisateur(AUtilisateur ? AUtilisateur : Lanceur)->SetIdInterlocuteur(AAppelant);
  }
  uint32_t Groupe(const String& ANom, TypeGenreAutorisation AAutorisation) {
    TypeGroupeUtilisateurs g;
    B.Base()->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    return B.Base()->GroupeUtilisateurs()->CreerArticle(g);
  }
  uint32_t Affecter(uint32_t AServeur, uint32_t AUtilisateur, uint32_t AGroupe) {
    TypeAffectationUtilisateur a;
    B.Base()->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroServeurDonnees = AServeur;
    a.NumeroUtilisateur = AUtilisateur;
    a.NumeroGroupeUtilisateurs = AGroupe;
    return B.Base()->AffectationUtilisateur()->CreerArticle(a);
  }
  TypeServeurDonnees Lire(uint32_t N) { return B.Base()->ServeurDonnees()->Get(N); }
  TypeServeurSecondaire LireSecondaire(uint32_t N) { return B.Base()->ServeurSecondaire()->Get(N); }
  void Etat(uint32_t N, TypeEtatServeur AEtat, const TGUID& AUtilisePar) {
    TypeServeurDonnees s = Lire(N);
    s.Etat = AEtat;
    s.UtilisePar = AUtilisePar;
    B.Base()->ServeurDonnees()->ModifierArticle(N, s);
  }
  void EtatSecondaire(uint32_t N, TypeEtatServeur AEtat, const TGUID& AUtilisePar) {
    TypeServeurSecondaire s = LireSecondaire(N);
    s.Etat = AEtat;
    s.UtilisePar = AUtilisePar;
    B.Base()->ServeurSecondaire()->ModifierArticle(N, s);
  }

  TRef<IServiceServeurDonnees> Serveurs() { return B.Service<IServiceServeurDonnees>(); }
  TRef<IServiceEtatServeurDonnees> EtatsDonnees() { return B.Service<IServiceEtatServeurDonnees>(); }
  TRef<IServiceEtatServeurSecondaire> EtatsSecondaires() { return B.Service<IServiceEtatServeurSecondaire>(); }

  TBaseUTIServie B;
  TRef<TRecepteurEtatsServeurs> Recepteur{Nouveau<TRecepteurEtatsServeurs>()};
  uint32_t Admin = NouvelUtilisateurUTI(B.Base(), u"Admin", u"admin");
  // Administrator of SRV1 through its group.
  uint32_t Lanceur = NouvelUtilisateurUTI(B.Base(), u"Serveur", u"serveur");
  uint32_t Administrateurs = Groupe(u"Administrateurs", TypeGenreAutorisation::GA_Admin);
  uint32_t Donnees = NouveauServeurUTI(B.Base(), u"{SRV-1}", u"SRV1");
  uint32_t AffectationLanceur = Affecter(Donnees, Lanceur, Administrateurs);
  uint32_t Secondaire = NouveauServeurSecondaireUTI(B.Base(), Donnees, u"{WEB-1}", u"web");
  TGUID A = TGUID::Nouveau();
  TGUID C = TGUID::Nouveau();
};

} // namespace

TEST_F(ServicesServeursDonnees, CreerSansNomPrendLePremierNomLibre) {
  NouveauServeurUTI(B.Base(), u"{SRV-2}", u"Sans nom");
  NouveauServeurUTI(B.Base(), u"{SRV-3}", u"Sans nom (1)");
  uint32_t cree = 0;
  Serveurs()->CreerSansNom(cree);
  const TypeServeurDonnees s = Lire(cree);
  EXPECT_EQ(s.NomSysteme, u"Sans nom (2)");
  EXPECT_EQ(s.NomPublie, u"Sans nom (2)");
  EXPECT_EQ(s.ParametresPublication.PortTcpEcoute, 21201);
  EXPECT_EQ(s.Etat, TypeEtatServeur::ES_Arrete);
  // A braced random GUID of version 4.
  ASSERT_EQ(s.GUID.size(), 38u);
  EXPECT_EQ(s.GUID[15], u'4');
  EXPECT_NE(Lire(cree).GUID, Lire(Donnees).GUID);
  // The creator administers it, and the peers hear of a stopped server.
  EXPECT_TRUE(B.Base()->AffectationUtilisateur()->EstAdministrateurServeur(Admin, cree));
  EXPECT_EQ(Recepteur->Recus, (std::vector<std::string>{"donnees " + std::to_string(cree) + " 0", "changement"}));
  EXPECT_EQ(Recepteur->UtilisePar.back(), TBytes(16, 0));

  // The given GUID, no administrator.
  Serveurs()->CreerAvecGUID(u"{GUID-DONNE}", cree);
  EXPECT_EQ(Lire(cree).GUID, u"{GUID-DONNE}");
  EXPECT_EQ(Lire(cree).NomSysteme, u"Sans nom (3)");
  EXPECT_FALSE(B.Base()->AffectationUtilisateur()->EstAdministrateurServeur(Admin, cree));
}

TEST_F(ServicesServeursDonnees, UneCreationRefuseeNeLaisseRien) {
  TypeUtilisateur u = B.Base()->Utilisateur()->Get(Admin);
  u.FonctionsUtilisateur = {};
  B.Base()->Utilisateur()->ModifierArticle(Admin, u);
  const TBytes avant = B.Image();
  const struct {
    const char* Nom;
    std::function<void()> Appel;
    const char16_t* Message;
  } cas[] = {
      {"nom vide", [&] { uint32_t n; Serveurs()->Creer(u"", true, n); },
       u"Impossible de créer un serveur données sans préciser de nom"},
      // Its creator may not join the administrators: the server goes too.
      {"créateur non administrateur", [&] { uint32_t n; Serveurs()->Creer(u"LYCEE", true, n); },
       u"Utilisateur non administrateur !!!"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(MessageDe(c.Appel), c.Message) << c.Nom;
    EXPECT_EQ(B.Image(), avant) << c.Nom;
  }
  EXPECT_TRUE(Recepteur->Recus.empty());
}

TEST_F(ServicesServeursDonnees, DupliquerNommeLaCopieEtRepriseLesUtilisateurs) {
  TypeServeurDonnees source = Lire(Donnees);
  source.NomPublie = u"Lycée";
  source.ParametresPublication.AdresseIPEcoute = u"10.0.0.7";
  source.ParametresPublication.PortTcpEcoute = 8080;
  B.Base()->ServeurDonnees()->ModifierArticle(Donnees, source);
  Etat(Donnees, TypeEtatServeur::ES_Lance, A);
  NouveauServeurUTI(B.Base(), u"{SRV-2}", u"SRV1 - Copie");

  uint32_t copie = 0;
  Serveurs()->Dupliquer(Donnees, true, copie);
  const TypeServeurDonnees s = Lire(copie);
  EXPECT_EQ(s.NomSysteme, u"SRV1 - Copie (2)");
  EXPECT_EQ(s.NomPublie, u"Lycée - Copie");
  EXPECT_NE(s.GUID, source.GUID);
  EXPECT_EQ(s.ParametresPublication.AdresseIPEcoute, u"10.0.0.7");
  EXPECT_EQ(s.ParametresPublication.PortTcpEcoute, 8080);
  EXPECT_EQ(s.Etat, TypeEtatServeur::ES_Arrete);
  EXPECT_TRUE(s.UtilisePar.EstVide());
  // The source's users, and the console's administrator.
  EXPECT_TRUE(B.Base()->AffectationUtilisateur()->EstAdministrateurServeur(Lanceur, copie));
  EXPECT_TRUE(B.Base()->AffectationUtilisateur()->EstAdministrateurServeur(Admin, copie));
}

TEST_F(ServicesServeursDonnees, LeNomPublieParDefautSuitLeNomSysteme) {
  const struct {
    const char16_t* Publie;
    const char16_t* Attendu;
  } cas[] = {
      {u"Sans nom", u"Lycée Pasteur"},
      {u"Sans nom (3)", u"Lycée Pasteur"},
      {u"Sans nom (12) bis", u"Lycée Pasteur"},
      {u"Sans nom ()", u"Sans nom ()"},
      {u"Sans nom (x)", u"Sans nom (x)"},
      {u"Collège", u"Collège"},
  };
  for (const auto& c : cas) {
    TypeServeurDonnees s = Lire(Donnees);
    s.NomSysteme = u"SRV1";
    s.NomPublie = c.Publie;
    B.Base()->ServeurDonnees()->ModifierArticle(Donnees, s);
    Serveurs()->ModifierNomSysteme(Donnees, u"Lycée Pasteur");
    EXPECT_EQ(Lire(Donnees).NomSysteme, u"Lycée Pasteur");
    EXPECT_EQ(Lire(Donnees).NomPublie, c.Attendu) << testing::PrintToString(std::u16string(c.Publie));
  }
  EXPECT_EQ(MessageDe([&] { Serveurs()->ModifierNomSysteme(Donnees, u""); }), u"Le nom système ne peut pas être vide");

  // And the other way round: a system name still the default one takes the
  // published name, unless another server holds that system name.
  NouveauServeurUTI(B.Base(), u"{SRV-AUTRE}", u"Collège Curie");
  const struct {
    const char16_t* Systeme;
    const char16_t* Publie;
    const char16_t* Attendu;
  } inverses[] = {
      {u"Sans nom", u"Lycée Hugo", u"Lycée Hugo"},
      {u"Sans nom (2)", u"Lycée Hugo", u"Lycée Hugo"},
      {u"SRV1", u"Lycée Hugo", u"SRV1"},
      {u"Sans nom", u"Collège Curie", u"Sans nom"},
  };
  for (const auto& c : inverses) {
    TypeServeurDonnees s = Lire(Donnees);
    s.NomSysteme = c.Systeme;
    B.Base()->ServeurDonnees()->ModifierArticle(Donnees, s);
    Serveurs()->ModifierNomPublie(Donnees, c.Publie);
    EXPECT_EQ(Lire(Donnees).NomPublie, c.Publie);
    EXPECT_EQ(Lire(Donnees).NomSysteme, c.Attendu) << testing::PrintToString(std::u16string(c.Systeme));
  }
  EXPECT_EQ(MessageDe([&] { Serveurs()->ModifierNomPublie(Donnees, u""); }), u"Le nom publié ne peut pas être vide");
}

TEST_F(ServicesServeursDonnees, LesAdressesEtLeNomDeMachineSansBlancs) {
  Serveurs()->ModifierAdresseIpEcoute(Donnees, u"  10.0.0.1\t ");
  Serveurs()->ModifierAdresseIpEcouteAdmin(Donnees, u" ::1 ");
  Serveurs()->ModifierNomMachineLocale(Donnees, u"\tposte-edt ");
  Serveurs()->ModifierAdressePublique(Donnees, u" https://edt.exemple.fr ");
  Serveurs()->ModifierPortTcpPublic(Donnees, 443);
  const TypeParametresPublication p = Lire(Donnees).ParametresPublication;
  EXPECT_EQ(p.AdresseIPEcoute, u"10.0.0.1");
  EXPECT_EQ(p.AdresseIPEcouteAdmin, u"::1");
  EXPECT_EQ(p.NomMachineLocal, u"poste-edt");
  EXPECT_EQ(p.AdressePublique, u"https://edt.exemple.fr");
  EXPECT_EQ(p.PortTcpPublic, 443);
}

TEST_F(ServicesServeursDonnees, UnLancementPuisUneMiseEnServicePuisUnArret) {
  Processus(A);
  EtatsDonnees()->ServeurDonneesLance(Donnees, u"poste", {u"10.0.0.5"});
  EXPECT_EQ(Lire(Donnees).Etat, TypeEtatServeur::ES_Lance);
  EXPECT_EQ(Lire(Donnees).UtilisePar, A);
  EXPECT_EQ(Lire(Donnees).ParametresPublication.NomMachineLocal, u"poste");
  EXPECT_TRUE(TSurveillanceLancementServeursUTI::De(B.Base()) == nullptr ||
              TSurveillanceLancementServeursUTI::De(B.Base())->EstSurveille(true, u"{SRV-1}"));
  // Launched again: nothing written, nothing told.
  EtatsDonnees()->ServeurDonneesLance(Donnees, u"autre", {});
  EXPECT_EQ(Lire(Donnees).ParametresPublication.NomMachineLocal, u"poste");
  EtatsDonnees()->ServeurDonneesEnService(Donnees, 21300);
  EXPECT_EQ(Lire(Donnees).Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(Lire(Donnees).ParametresPublication.PortTcpEcoute, 21300);
  EtatsDonnees()->ServeurDonneesArrete(Donnees, 0);
  EXPECT_EQ(Lire(Donnees).Etat, TypeEtatServeur::ES_Arrete);
  EXPECT_TRUE(Lire(Donnees).UtilisePar.EstVide());
  // A stopped server stopped again: nothing.
  EtatsDonnees()->ServeurDonneesArrete(Donnees, 0);

  const std::string d = "donnees " + std::to_string(Donnees);
  EXPECT_EQ(Recepteur->Recus, (std::vector<std::string>{d + " 1", "changement", d + " 2", "changement", d + " 0",
                                                        "changement"}));
  const std::array<uint8_t, 16> a = A.Octets();
  EXPECT_EQ(Recepteur->UtilisePar[0], TBytes(a.begin(), a.end()));
  EXPECT_EQ(Recepteur->UtilisePar[2], TBytes(16, 0));

  // The secondary server: launched, in service, stopped.
  Processus(C);
  EtatsSecondaires()->ServeurSecondaireLance(Secondaire, false, u"poste", {});
  EtatsSecondaires()->ServeurSecondaireEnService(Secondaire, 0);
  EXPECT_EQ(LireSecondaire(Secondaire).Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(LireSecondaire(Secondaire).UtilisePar, C);
  EtatsSecondaires()->ServeurSecondaireArrete(Secondaire, 0);
  EXPECT_EQ(LireSecondaire(Secondaire).Etat, TypeEtatServeur::ES_Arrete);
  const std::string s = "secondaire " + std::to_string(Secondaire);
  EXPECT_EQ(std::vector<std::string>(Recepteur->Recus.begin() + 6, Recepteur->Recus.end()),
            (std::vector<std::string>{s + " 1", "changement", s + " 2", "changement", s + " 0", "changement"}));
}

TEST_F(ServicesServeursDonnees, ChaqueRefusNEcritRienNiNeNotifie) {
  const uint32_t autre = NouvelUtilisateurUTI(B.Base(), u"Autre", u"autre");
  const String refusPublication = u"Vous n'avez pas les autorisations nécessaires pour utiliser cette publication";
  struct TCas {
    const char* Nom;
    std::function<void()> Preparer;
    std::function<void()> Appel;
    String Message;
  };
  const TCas cas[] = {
      {"association d'un serveur lancé", [&] { Etat(Donnees, TypeEtatServeur::ES_Lance, A); Console(); },
       [&] { Serveurs()->SupprimerAssociationPosteHote(Donnees); },
       u"Impoosible de supprimer l'association au poste hôte si le Serveur n'est pas arrêté"},
      {"suppression d'un serveur lancé", [&] { Etat(Donnees, TypeEtatServeur::ES_Lance, A); Console(); },
       [&] { Serveurs()->Supprimer(Donnees); }, u"Suppression impossible : ce ruvuvere est utilisé"},
      {"lancement sans lien", [&] { Processus(TGUID()); },
       [&] { EtatsDonnees()->ServeurDonneesLance(Donnees, u"poste", {}); }, u"Émetteur inconnu"},
      {"lancement par un non administrateur", [&] { Processus(A, autre); },
       [&] { EtatsDonnees()->ServeurDonneesLance(Donnees, u"poste", {}); }, refusPublication},
      {"mise en service d'un arrêté", [&] { Processus(A); },
       [&] { EtatsDonnees()->ServeurDonneesEnService(Donnees, 1); },
       u"Impossible de mettre en service un Serveur arrêté"},
      {"mise en service par un autre", [&] { Etat(Donnees, TypeEtatServeur::ES_Lance, A); Processus(C); },
       [&] { EtatsDonnees()->ServeurDonneesEnService(Donnees, 1); },
       refusPublication + u" (" + C.EnChaine() + u" <> " + A.EnChaine() + u")"},
      {"arrêt par un autre", [&] { Etat(Donnees, TypeEtatServeur::ES_Lance, A); Processus(C); },
       [&] { EtatsDonnees()->ServeurDonneesArrete(Donnees, 0); },
       u"Impossible d'arrêter ce Serveur depuis ce poste !?!?!?"},
      // The controller's own identifier counts only in-process.
      {"arrêt du contrôleur demandé par un client",
       [&] { Etat(Donnees, TypeEtatServeur::ES_Lance, A); Processus(C); },
       [&] { EtatsDonnees()->ServeurDonneesArrete(Donnees, IdentConnexionControleur); },
       u"Impossible d'arrêter ce Serveur depuis ce poste !?!?!?"},
      {"secondaire déjà en service",
       [&] { EtatSecondaire(Secondaire, TypeEtatServeur::ES_EnService, A); Processus(A); },
       [&] { EtatsSecondaires()->ServeurSecondaireEnService(Secondaire, 0); },
       u"Impossible de mettre en service un Serveur arrêté"},
      {"secondaire mis en service par un autre",
       [&] { EtatSecondaire(Secondaire, TypeEtatServeur::ES_Lance, A); Processus(C); },
       [&] { EtatsSecondaires()->ServeurSecondaireEnService(Secondaire, 0); }, refusPublication},
      {"lancement relayé d'un secondaire arrêté", [&] { Processus(A); },
       [&] { EtatsSecondaires()->ServeurSecondaireLance(Secondaire, true, u"poste", {}); }, refusPublication},
      {"secondaire en service relancé par un autre",
       [&] { EtatSecondaire(Secondaire, TypeEtatServeur::ES_EnService, A); Processus(C); },
       [&] { EtatsSecondaires()->ServeurSecondaireLance(Secondaire, false, u"poste", {}); }, refusPublication},
      {"secondaire en service relancé par un non administrateur",
       [&] { EtatSecondaire(Secondaire, TypeEtatServeur::ES_EnService, A); Processus(A, autre); },
       [&] { EtatsSecondaires()->ServeurSecondaireLance(Secondaire, false, u"poste", {}); }, refusPublication},
  };
  for (const TCas& c : cas) {
    Etat(Donnees, TypeEtatServeur::ES_Arrete, TGUID());
    EtatSecondaire(Secondaire, TypeEtatServeur::ES_Arrete, TGUID());
    c.Preparer();
    const TBytes avant = B.Image();
    Recepteur->Recus.clear();
    EXPECT_EQ(MessageDe(c.Appel), c.Message) << c.Nom;
    EXPECT_EQ(B.Image(), avant) << c.Nom;
    EXPECT_TRUE(Recepteur->Recus.empty()) << c.Nom;
  }
}

TEST_F(ServicesServeursDonnees, LArretDuControleurVautEnSonSeinSeulement) {
  for (const char* appelant : {"application", "aucune session"}) {
    Etat(Donnees, TypeEtatServeur::ES_EnService, A);
    if (std::string(appelant) == "application") B.SessionApplicative();
    else B.Acces->Session = nullptr;
    EtatsDonnees()->ServeurDonneesArrete(Donnees, IdentConnexionControleur);
    EXPECT_EQ(Lire(Donnees).Etat, TypeEtatServeur::ES_Arrete) << appelant;
  }
}

TEST_F(ServicesServeursDonnees, SupprimerEmporteToutOuRien) {
  TypeCompteExpediteur compte;
  B.Base()->CompteExpediteur()->InitialiserNouvelArticle(&compte);
  compte.Nom = TypeLoginOffusque::Create(u"smtp-ecole");
  compte.Adresse = B.Base()->Chiffrer(u"noreply@ecole.fr");
  TypeInformationsExpediteur expediteur;
  B.Base()->InformationsExpediteur()->InitialiserNouvelArticle(&expediteur);
  expediteur.NumeroCompteExpediteur = B.Base()->CompteExpediteur()->CreerArticle(compte);
  expediteur.NumeroServeurDonnees = Donnees;
  B.Base()->InformationsExpediteur()->CreerArticle(expediteur);
  TypeUtilisateurServeurDonnees propre;
  B.Base()->UtilisateurServeurDonnees()->InitialiserNouvelArticle(&propre);
  propre.Identifiant = TGUID::Nouveau();
  propre.Nom = u"Professeur";
  propre.NumeroServeurDonnees = Donnees;
  B.Base()->UtilisateurServeurDonnees()->CreerArticle(propre);
  const uint32_t secondaireLance = NouveauServeurSecondaireUTI(B.Base(), Donnees, u"{WEB-2}", u"web2");

  // A launched secondary server cannot go: nothing goes.
  EtatSecondaire(secondaireLance, TypeEtatServeur::ES_Lance, A);
  Console();
  const TBytes avant = B.Image();
  EXPECT_EQ(MessageDe([&] { Serveurs()->Supprimer(Donnees); }),
            u"Suppression impossible : cette publication est utilisée.");
  EXPECT_EQ(B.Image(), avant);

  EtatSecondaire(secondaireLance, TypeEtatServeur::ES_Arrete, TGUID());
  Serveurs()->Supprimer(Donnees);
  EXPECT_FALSE(B.Base()->ServeurDonnees()->ArticleExiste(Donnees));
  EXPECT_TRUE(B.Base()->AffectationUtilisateur()->NumerosParServeurDonnees(Donnees).empty());
  EXPECT_TRUE(B.Base()->ServeurSecondaire()->NumerosParServeurDonnees(Donnees).empty());
  EXPECT_TRUE(B.Base()->InformationsExpediteur()->NumerosParServeurDonnees(Donnees).empty());
  EXPECT_TRUE(B.Base()->UtilisateurServeurDonnees()->NumerosParServeurDonnees(Donnees).empty());
}

TEST_F(ServicesServeursDonnees, SupprimerTableauPasseLesServeursQuiRestent) {
  const uint32_t libre = NouveauServeurUTI(B.Base(), u"{SRV-2}", u"SRV2");
  Etat(Donnees, TypeEtatServeur::ES_Lance, A);
  Console();
  Serveurs()->SupprimerTableau({Donnees, libre});
  EXPECT_TRUE(B.Base()->ServeurDonnees()->ArticleExiste(Donnees));
  EXPECT_FALSE(B.Base()->ServeurDonnees()->ArticleExiste(libre));
}

TEST_F(ServicesServeursDonnees, AppliquerUnModeleRemplaceLesAffectations) {
  const uint32_t profs = Groupe(u"Professeurs", TypeGenreAutorisation::GA_Consult);
  const uint32_t prof = NouvelUtilisateurUTI(B.Base(), u"Prof", u"prof");
  TypeModeleServeurDonnees modele;
  B.Base()->ModeleServeurDonnees()->InitialiserNouvelArticle(&modele);
  modele.NomModeleServeurDonnees = u"Modèle";
  const uint32_t m = B.Base()->ModeleServeurDonnees()->CreerArticle(modele);
  TypeModeleAffectationUtilisateur entree;
  B.Base()->ModeleAffectationUtilisateur()->InitialiserNouvelArticle(&entree);
  entree.NumeroModeleServeurDonnees = m;
  entree.NumeroUtilisateur = prof;
  entree.NumeroGroupeUtilisateurs = profs;
  B.Base()->ModeleAffectationUtilisateur()->CreerArticle(entree);

  Serveurs()->AppliquerUnModele(Donnees, m);
  const std::vector<uint32_t> affectations = B.Base()->AffectationUtilisateur()->NumerosParServeurDonnees(Donnees);
  ASSERT_EQ(affectations.size(), 1u);
  EXPECT_EQ(B.Base()->AffectationUtilisateur()->Get(affectations[0]).NumeroUtilisateur, prof);
  EXPECT_EQ(B.Base()->AffectationUtilisateur()->Get(affectations[0]).NumeroGroupeUtilisateurs, profs);
}

TEST(ExceptionPublication, TitreEtDetails) {
  const EExceptionPublicationDroitsInsuffisants sans{String()};
  EXPECT_EQ(sans.Titre(), u"Lancement impossible");
  EXPECT_EQ(sans.Message(), u"Vous n'avez pas les autorisations nécessaires pour utiliser cette publication");
  const EExceptionPublicationDroitsInsuffisants avec(u"a <> b");
  EXPECT_EQ(avec.Titre(), u"Lancement impossible");
  EXPECT_EQ(avec.Message(), u"Vous n'avez pas les autorisations nécessaires pour utiliser cette publication (a <> b)");
}

} // namespace ServicesServeursDonneesTest
