// Secondary servers: new ones get a braced GUID, port 80 and no cipher; the
// public URL is normalised and the server's own one stored empty; a started
// server is neither deleted nor unbound, and the skipped deletion of an
// array is journaled.  Models of data servers.
#include "userbase/tests/ServicesUTIEssai.h"

#include <set>

using namespace EssaiServicesUTI;

namespace {

// Ignores plain messages and keeps the text of the exceptions, so a test can see an error that the
// service kept from its caller.
class TJournalServeursEssai : public TImplemente<TObjetInterfacable, IJournalException> {
  QL_CLASSE(TJournalServeursEssai, TObjetInterfacable)
public:
  void JournaliserMessage(const String&, const String&) override {}
  void JournaliserException(const std::exception& AException, const String&) override {
    Messages.push_back(MessageException(AException));
  }
  std::vector<String> Messages;
};

// Calls the service over a base holding one data server, to which the secondary servers created
// here are attached. Checks read the base directly.
class ServiceServeursSecondaires : public ::testing::Test {
protected:
  void SetUp() override {
    AjouterDroitsSauf(B.SessionApplicative().Get(), {});
    // The service reaches the journal through the base's extensions, by interface identifier,
    // hence the cast to that very interface.
    B.Base()->Extensions()->AjouterExtension(IJournalException::IID,
                                             static_cast<IJournalException*>(Journal.Get()));
  }
  // Runs before the members are destroyed. Journal is declared after B and goes first, so without
  // this the base would still have an entry for it.
  void TearDown() override { B.Base()->Extensions()->SupprimerExtension(IJournalException::IID); }

  // Each with a name of its own: one name per server and kind.
  uint32_t Creer(const String& ARacine = u"pronote") {
    // Stays zero if the service assigns no number.
    uint32_t n = 0;
    Service->Creer(Donnees, TypeGenreServeurSecondaire::GSS_ServeurHttp, u"Web " + IntToStr(++Crees), ARacine, n);
    return n;
  }
  TypeServeurSecondaire Lire(uint32_t N) { return B.Base()->ServeurSecondaire()->Get(N); }
  // Writes the state straight into the record, without the service: no server is really started,
  // only the state that the service looks at changes.
  void Lancer(uint32_t N) {
    TypeServeurSecondaire s = Lire(N);
    s.Etat = TypeEtatServeur::ES_Lance;
    B.Base()->ServeurSecondaire()->ModifierArticle(N, s);
  }

  // Has to come first: Service and Donnees below are obtained from it while the members are being
  // initialised.
  TBaseUTIServie B;
  TRef<IServiceServeurSecondaire> Service = B.Service<IServiceServeurSecondaire>();
  TRef<TJournalServeursEssai> Journal{Nouveau<TJournalServeursEssai>()};
  uint32_t Donnees = NouveauServeurUTI(B.Base(), u"{SRV-1}", u"SRV1");
  int32_t Crees = 0;
};

TEST_F(ServiceServeursSecondaires, CreationGuidAccoladesPort80NonChiffre) {
  const uint32_t a = Creer(), b = Creer();
  const TypeServeurSecondaire s = Lire(a);
  // 36 characters of GUID plus two braces. This stops the test on failure, since front and back
  // need a string that is not empty.
  ASSERT_EQ(s.GUID.size(), 38u);
  EXPECT_EQ(s.GUID.front(), u'{');
  EXPECT_EQ(s.GUID.back(), u'}');
  EXPECT_NE(s.GUID, Lire(b).GUID);
  EXPECT_EQ(s.ParametresPublication.PortTcpEcoute, 80);
  EXPECT_FALSE(s.ParametresPublication.Chiffre);
  EXPECT_EQ(s.ParametresPublication.Racine, u"pronote");
  EXPECT_EQ(s.NumeroServeurDonnees, Donnees);
  uint32_t c = 0;
  // A GUID supplied by the caller is kept as it is, even this one, which lacks the usual form.
  Service->CreerAvecGUID(Donnees, u"{RELAIS-1}", TypeGenreServeurSecondaire::GSS_Relais, u"Relais", u"", c);
  EXPECT_EQ(Lire(c).GUID, u"{RELAIS-1}");
}

TEST_F(ServiceServeursSecondaires, UrlPubliqueNormaliseeEtPropreUrlStockeeVide) {
  const uint32_t n = Creer();
  Service->ModifierNomMachineLocaleDonnees(n, u"poste");
  // Scheme and host are put in lower case and a final slash is added. The path is already in lower
  // case, so nothing is shown here about its case.
  Service->ModifierUrlPubliqueDonnees(n, u"HTTPS://Serveur.Ecole.BE/pronote");
  EXPECT_EQ(Lire(n).ParametresPublication.AdressePublique, u"https://serveur.ecole.be/pronote/");
  const String propre = Lire(n).ParametresPublication.GetAdressePubliqueParDefaut();
  // Guards the last check: if the default address were empty, storing it would give an empty
  // string without any comparison having taken place.
  ASSERT_FALSE(propre.empty());
  // The address stored before was another one, so the empty value read next is the work of this
  // call.
  Service->ModifierUrlPubliqueDonnees(n, propre);
  EXPECT_EQ(Lire(n).ParametresPublication.AdressePublique, u"");
}

TEST_F(ServiceServeursSecondaires, UnServeurLanceNEstNiSupprimeNiDetache) {
  const uint32_t lance = Creer(), arrete = Creer();
  // Gives the server a host name and an address, so that there is an association to refuse to
  // remove now and to see removed at the end.
  Service->ModifierNomMachineLocaleDonnees(lance, u"poste");
  Service->ModifierAdressesIpLocalesDonnees(lance, {u"10.0.0.1"});
  Lancer(lance);
  // Taken after the launch, so both refusals are compared with a base that already holds the
  // started server.
  const TBytes avant = B.Image();
  EXPECT_EQ(MessageDe([&] { Service->Supprimer(lance); }), u"Suppression impossible : cette publication est utilisée.");
  EXPECT_EQ(MessageDe([&] { Service->SupprimerAssociationPosteHote(lance); }),
            u"Impoosible de supprimer l'association au poste hôte si la publication n'est pas arrêtée");
  EXPECT_EQ(B.Image(), avant);

  // The array skips the started one, tells the caller nothing, journals it.
  Service->SupprimerTableau({lance, arrete});
  // The started server comes first in the array, so the deletion of the other one shows that a
  // refusal does not end the loop.
  EXPECT_TRUE(B.Base()->ServeurSecondaire()->ArticleExiste(lance));
  EXPECT_FALSE(B.Base()->ServeurSecondaire()->ArticleExiste(arrete));
  EXPECT_EQ(Journal->Messages, (std::vector<String>{u"Suppression impossible : cette publication est utilisée."}));

  // Stopped, both succeed.
  TypeServeurSecondaire s = Lire(lance);
  // Only the state changes; name and address are still there for the removal of the association to
  // clear.
  s.Etat = TypeEtatServeur::ES_Arrete;
  B.Base()->ServeurSecondaire()->ModifierArticle(lance, s);
  Service->SupprimerAssociationPosteHote(lance);
  EXPECT_TRUE(Lire(lance).ParametresPublication.AdressesIPLocale.empty());
  EXPECT_EQ(Lire(lance).ParametresPublication.NomMachineLocal, u"");
  Service->Supprimer(lance);
  // Zero because the stopped server already went with the array.
  EXPECT_EQ(B.Base()->ServeurSecondaire()->NbArticles(), 0);
}

TEST_F(ServiceServeursSecondaires, ModelesEtNomDeBaseAssociee) {
  TRef<IServiceModeleServeurDonnees> modeles = B.Service<IServiceModeleServeurDonnees>();
  uint32_t m = 0;
  // No data server has this number. The output number must keep its zero, so a caller cannot take
  // it for a model.
  EXPECT_EQ(MessageDe([&] { modeles->CreerDepuisServeurDonnees(999, m); }), u"Article Inexistant");
  EXPECT_EQ(m, 0u);
  modeles->Creer(u"  Rentrée ", m);
  // The name is stored as given, with its spaces on both sides.
  EXPECT_EQ(B.Base()->ModeleServeurDonnees()->Get(m).NomModeleServeurDonnees, u"  Rentrée ");
  modeles->Supprimer(m);
  EXPECT_EQ(B.Base()->ModeleServeurDonnees()->NbArticles(), 0);

  B.Service<IServiceServeurDonneesAsync>()->ModifierNomBaseAssociee(Donnees, u"Annee2026.qlb");
  EXPECT_EQ(B.Base()->ServeurDonnees()->Get(Donnees).FichierBase, u"Annee2026.qlb");
}

// Each assignment of the server becomes one of the model, in the same
// group; another server's assignments stay out.
TEST_F(ServiceServeursSecondaires, UnModeleTireDUnServeurReprendSesAffectations) {
  TBaseXiUTI* base = B.Base();
  const uint32_t autreServeur = NouveauServeurUTI(base, u"{SRV-2}", u"SRV2");
  auto groupe = [&](const String& ANom) {
    TypeGroupeUtilisateurs g;
    base->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = TypeGenreAutorisation::GA_Modif;
    return base->GroupeUtilisateurs()->CreerArticle(g);
  };
  // The three parameters have the same type, so the compiler will not notice a swap: server, user,
  // group.
  auto affecter = [&](uint32_t AServeur, uint32_t AUtilisateur, uint32_t AGroupe) {
    TypeAffectationUtilisateur a;
    base->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroServeurDonnees = AServeur;
    a.NumeroUtilisateur = AUtilisateur;
    a.NumeroGroupeUtilisateurs = AGroupe;
    base->AffectationUtilisateur()->CreerArticle(a);
  };
  const uint32_t profs = groupe(u"Profs"), vie = groupe(u"Vie scolaire");
  const uint32_t martin = NouvelUtilisateurUTI(base, u"Martin", u"martin");
  const uint32_t durand = NouvelUtilisateurUTI(base, u"Durand", u"durand");
  const uint32_t petit = NouvelUtilisateurUTI(base, u"Petit", u"petit");
  affecter(Donnees, martin, profs);
  // Durand is the telling case: in Vie scolaire on this server and in Profs on the other. A copy
  // that ignored the server would bring in the pair of Durand and Profs, which the comparison
  // below would reject.
  affecter(Donnees, durand, vie);
  affecter(Donnees, petit, profs);
  affecter(autreServeur, durand, profs);

  uint32_t m = 0;
  B.Service<IServiceModeleServeurDonnees>()->CreerDepuisServeurDonnees(Donnees, m);
  ASSERT_NE(m, 0u);
  // The model's name is built from the server's: SRV1 gives Modèle SRV1.
  EXPECT_EQ(base->ModeleServeurDonnees()->Get(m).NomModeleServeurDonnees, u"Modèle SRV1");
  // A set, so the order in which the assignments are copied does not matter.
  std::set<std::pair<uint32_t, uint32_t>> copiees;
  for (uint32_t n : base->ModeleAffectationUtilisateur()->GetIdentsParModeleServeurDonnees(m)) {
    const TypeModeleAffectationUtilisateur a = base->ModeleAffectationUtilisateur()->Get(n);
    copiees.insert({a.NumeroUtilisateur, a.NumeroGroupeUtilisateurs});
  }
  EXPECT_EQ(copiees, (std::set<std::pair<uint32_t, uint32_t>>{{martin, profs}, {durand, vie}, {petit, profs}}));
  // Completes the comparison of sets, which would hide a pair copied twice: three records for
  // three pairs, in the whole table.
  EXPECT_EQ(base->ModeleAffectationUtilisateur()->NbArticles(), 3);
}

} // namespace
