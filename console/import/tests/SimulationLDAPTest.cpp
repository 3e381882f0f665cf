// The directory view's settings in a saved format: the connection and the
// table's queries written and read back through the format file, no login
// or password readable in it, and the source's columns narrowed to the
// attributes the format maps.
#include "console/import/ChiffrementFormatsImport.h"
#include "console/import/FormatsImport.h"
#include "console/import/ImportLDAP.h"
#include "console/import/ImportSimulationLDAP.h"
#include "foundation/SauvegardeurProprietes.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace SimulationLDAPTest {

namespace {

class SimulationLDAP : public ::testing::Test {
protected:
  // The configuration folder is pointed at this test's own temporary directory before the body
  // runs, so whatever the formats code keeps there is not shared between tests.
  void SetUp() override { DefinirDossierConfigurationFormatsImport(FDossier.CheminChaine() + u"/config"); }
  // Undone here, before FDossier is destroyed, so the setting does not keep naming a directory
  // that is gone.
  void TearDown() override { DefinirDossierConfigurationFormatsImport(String()); }
  QuorlinTest::TDossierTemporaire FDossier;
};

String EnClair(const auto& AValeur) { return AValeur.ValeurOffusquee.empty() ? String() : AValeur.GetEnClair(); }

// The format's bytes after the view wrote GENERAL and the table's queries.
TBytes Ecrire(TViewImportSimulationLDAP& AVue, TProprietes& AContenu) {
  // The two writers get different nodes: the connection goes into the general subtree created
  // here, while the table's queries get the root and are told apart by the table name. The bytes
  // must be taken after both calls, or part of the settings would be absent from them.
  AVue.EcrireOptions(CreerSousArbreProprietes(&AContenu, KNoeudGeneralFormatImport));
  AVue.EcrireOptionsTable(&AContenu, u"Personnes");
  return OctetsFormatImport(&AContenu);
}

TEST_F(SimulationLDAP, ConnexionEtRequetesAllerRetour) {
  // One pass without and one with the password remembered. The password is the one setting
  // expected to differ after reading back.
  for (const bool memoriser : {false, true}) {
    SCOPED_TRACE(memoriser);
    TViewImportSimulationLDAP vue;
    EXPECT_EQ(vue.FTypeSource, TypeSourceImport::tsiLDAP);
    TViewSourceImportLDAP* s = vue.ViewSourceLDAP();
    s->FURLServeur = u"LDAPS://annuaire.ecole/";
    s->FRacine = u"ou=eleves,dc=ecole";
    s->FLogin = TypeLoginOffusque::Create(u"cn=lecteur,dc=ecole");
    s->FPwd = TypeMotDePasseOffusque::Create(u"Secret-9");
    s->FAnonyme = false;
    s->FMemoPwd = memoriser;
    s->FObjet = {u"inetOrgPerson", u"posixAccount"};
    s->FFiltre = u"(uid=a*)";
    s->FFichierCA = u"/etc/quorlin/ca.pem";
    s->FNombreLignesASimuler = -1;
    TProprietes contenu;
    const TBytes octets = Ecrire(vue, contenu);
    const std::string fichier(octets.begin(), octets.end());
    for (const std::string& clair : {std::string("Secret-9"), std::string("lecteur"), std::string("annuaire"),
                                     std::string("inetOrgPerson"), std::string("uid=a"), ChaineVersUtf8(s->FPwd.GetHexa()),
                                     ChaineVersUtf8(s->FLogin.GetHexa())})
      EXPECT_EQ(fichier.find(clair), std::string::npos) << clair;
    TProprietes* general = SousArbreProprietes(&contenu, KNoeudGeneralFormatImport);
    EXPECT_EQ(general->Get(u"TYPEFORMAT", String()), u"LDAP");
    EXPECT_EQ(general->Get(u"VERSION", int32_t(0)), 4);
    // Without the remember option the property is absent altogether, not written with an empty
    // value.
    EXPECT_EQ(general->ProprieteExiste(u"PWD"), memoriser);

    TProprietes relu;
    // The reading side starts from the bytes, with a new property tree and a new view, so nothing
    // can come back through the objects that wrote it.
    ASSERT_TRUE(LireOctetsFormatImport(octets, &relu));
    TViewImportSimulationLDAP autre;
    autre.LireOptions(SousArbreProprietes(&relu, KNoeudGeneralFormatImport));
    autre.LireOptionsTable(&relu, u"Personnes");
    const TViewSourceImportLDAP* r = autre.ViewSourceLDAP();
    EXPECT_EQ(autre.FVersionProprietes, 4);
    EXPECT_EQ(r->FURLServeur, u"LDAPS://annuaire.ecole/");
    EXPECT_EQ(r->FRacine, u"ou=eleves,dc=ecole");
    EXPECT_EQ(EnClair(r->FLogin), u"cn=lecteur,dc=ecole");
    EXPECT_EQ(EnClair(r->FPwd), memoriser ? String(u"Secret-9") : String());
    EXPECT_FALSE(r->FAnonyme);
    EXPECT_EQ(r->FMemoPwd, memoriser);
    EXPECT_EQ(r->FObjet, (std::vector<String>{u"inetOrgPerson", u"posixAccount"}));
    EXPECT_EQ(r->FFiltre, u"(uid=a*)");
    EXPECT_EQ(r->FFichierCA, u"/etc/quorlin/ca.pem");
    EXPECT_EQ(r->FNombreLignesASimuler, -1);
  }
}

TEST_F(SimulationLDAP, ColonnesDeLaCorrespondanceDuFormat) {
  TViewImportSimulationLDAP vue;
  // The view gets a plain pointer to this local source. The view was declared first and is
  // destroyed last, hence the reset to null at the end of the test.
  TSourceImportLDAP source(u"", u"", u"ldap://127.0.0.1/", u"dc=ecole", u"(objectClass=*)");
  source.AjouterSelection(u"person", u"cn");
  source.AjouterSelection(u"person", u"sn");
  source.AjouterSelection(u"inetOrgPerson", u"mail");
  source.SetChampsSources({u"cn", u"sn", u"mail"});
  vue.ViewSourceLDAP()->FSource = &source;
  TProprietes contenu;
  // No mapping of the table: the columns stay.
  vue.LireOptionsTable(&contenu, u"Personnes");
  EXPECT_EQ(source.GetChampsSources(), (std::vector<String>{u"cn", u"sn", u"mail"}));
  // The mapped attributes, in the offered order.
  contenu.Ajouter(u"Personnes.mail", TypeValeurProp(u"Mail"));
  // Keys are the table name, a dot and the attribute. Mail is added before cn, yet the result is
  // cn then mail, so the order comes from the source's columns; sn has no key and is dropped.
  contenu.Ajouter(u"Personnes.cn", TypeValeurProp(u"Nom"));
  vue.LireOptionsTable(&contenu, u"Personnes");
  EXPECT_EQ(source.GetChampsSources(), (std::vector<String>{u"cn", u"mail"}));
  // None offered is mapped: the first offered alone.
  TProprietes autre;
  autre.Ajouter(u"Personnes.uid", TypeValeurProp(u"Login"));
  // The source still holds cn and mail from the previous call. Neither matches uid, so cn is kept
  // rather than leaving the source without columns.
  vue.LireOptionsTable(&autre, u"Personnes");
  EXPECT_EQ(source.GetChampsSources(), std::vector<String>{u"cn"});
  vue.ViewSourceLDAP()->FSource = nullptr;
}

} // namespace

} // namespace SimulationLDAPTest
