// The stored list of remote controllers: what a settings file loads as
// (bad entries left out and the file written again), the stored form read
// back as written, labels changed in place and hosts or ports replaced
// from the main loop, removals told even for a gone entry, and a save the
// file did not take leaving the list, the document and the subscribers as
// they were.
#include "console/core/ListeServeursAdministresADistance.h"

#include "application/GestionTraitementDiffere.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/XMLUtils.h"
#include "serialisation/InvocateurMultiple.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace QuorlinTest::ListeServeursAdministresADistanceTest {

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

// One SERVEUR element; APort nullptr leaves PORTTCP out.
String Entree(const char16_t* AHote, const char16_t* APort, const char16_t* ANom = u"n",
              const char16_t* AFamille = u"0", const char16_t* AAdresse = u"") {
  // The arguments go into the XML unescaped, which lets tests write unreadable values but means
  // that a host or a name must not contain markup characters.
  String s = u"<SERVEUR><NOMDOMAINE>" + String(AHote) + u"</NOMDOMAINE>";
  // A null port leaves the element out altogether, which is a different case from an element
  // holding a bad value.
  if (APort) s += u"<PORTTCP>" + String(APort) + u"</PORTTCP>";
  // The defaults, family 0 and an empty address, describe an entry with no address retained yet.
  // There is no certificate element either, and such an entry loads with an empty fingerprint.
  return s + u"<NOM>" + ANom + u"</NOM><DESCRIPTION/><FAMILLEADRESSERETENUE>" + AFamille +
         u"</FAMILLEADRESSERETENUE><ADRESSERETENUE>" + AAdresse + u"</ADRESSERETENUE></SERVEUR>";
}

// AActif is a free text and not a bool so that tests can try words other than true and false.
String Fichier(const String& AActif, const String& AEntrees) {
  return u"<ROOT><LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>" + AActif + u"</ACTIVE><SERVEURS>" + AEntrees +
         u"</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>";
}

// What the subscribers were told, one line each.
class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneListeServeursAdministresADistance> {
  QL_CLASSE(TAbonneEssai, TObjetInterfacable)
public:
  // The three notifications go into one journal, so a test can check their order across kinds as
  // well as their number.
  void SurAjoutServeurAdministreADistance(const String& AIdentifiant) override { Noter(u"ajout ", AIdentifiant); }
  void SurModificationServeurAdministreADistance(const String& AIdentifiant) override {
    Noter(u"modification ", AIdentifiant);
  }
  void SurSuppressionServeurAdministreADistance(const String& AIdentifiant) override {
    Noter(u"suppression ", AIdentifiant);
  }
  // Tests clear it after their preparation so that it holds only the step under test.
  std::vector<String> Journal;

private:
  void Noter(const String& AQuoi, const String& AIdentifiant) { Journal.push_back(AQuoi + AIdentifiant); }
};

// A file that refuses its saves: by raising, or as a file changed by
// another program.
class TPersistanceRefus : public TPersistanceMemoire {
  QL_CLASSE(TPersistanceRefus, TPersistanceMemoire)
public:
  using TPersistanceMemoire::TPersistanceMemoire;
  // Replaces the writing step with the two ways it can fail: an exception when Leve is set, which
  // wins over Refuse, or a false result. With both flags down it reports success without calling
  // the inherited method.
  bool EcrireFichier() override {
    if (Leve) throw Exception(u"disque plein");
    return !Refuse;
  }
  bool Leve = false;
  bool Refuse = false;
};

// Gives host:port in stored order, such as a:8295, so one comparison checks content, order and
// count.
std::vector<String> Hotes(IListeServeursAdministresADistance* AListe) {
  std::vector<String> r;
  for (const auto& s : AListe->GetServeurs()) r.push_back(s.AdresseServeur + u":" + IntToStr(int32_t(s.PortServeur)));
  return r;
}

// The identifier stays empty, since the list gives one when the entry is added and AjouterServeur
// returns it.
TypeServeurAdministreADistance Serveur(const char16_t* AHote, uint16_t APort, const char16_t* ANom = u"") {
  TypeServeurAdministreADistance s;
  s.AdresseServeur = AHote;
  s.PortServeur = APort;
  s.Nom = ANom;
  return s;
}

// Each test brings its own settings document and opens lists over it with Liste(). Opening a
// second list over the same document stands for the console's next start. The queue holds the
// changes put off to the main loop until ViderFile runs them.
class ListeServeursADistance : public ::testing::Test {
protected:
  void SetUp() override {
    File = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
  }
  void TearDown() override {
    // The lists are locals of the test bodies, so they are already released when the queue is
    // stopped.
    File->Arreter();
    File = nullptr;
    TServicesApplication::Finaliser();
  }
  TRef<TListeServeursAdministresADistance> Liste(IPersistanceParametresApplicatif* APersistance) {
    TRef<TListeServeursAdministresADistance> liste(
        Nouveau<TListeServeursAdministresADistance>(APersistance, File.Get(), std::vector<uint16_t>{21200, 21201}));
    // Subscribed after the construction, so the journal holds nothing the constructor did. All
    // lists of one test share this subscriber.
    liste->GetAbonnes()->Abonner(Abonne.Get(), false);
    return liste;
  }
  // Plays the main loop: Traiter is called until it answers true, which runs the work put off by
  // the list on the test's own thread.
  void ViderFile() {
    while (!File->Traiter(true)) {
    }
  }
  TRef<TGestionTraitementDiffere> File;
  TRef<TAbonneEssai> Abonne{Nouveau<TAbonneEssai>()};
};

} // namespace

TEST_F(ListeServeursADistance, FichierSansListeNiActifNiReecrit) {
  // A document holding only another section: opening the list must neither add its own section nor
  // touch the other one.
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(u"<ROOT><AUTRE/></ROOT>"));
  auto liste = Liste(p.Get());
  EXPECT_TRUE(liste->GetServeurs().empty());
  EXPECT_FALSE(liste->GetActif());
  EXPECT_EQ(p->FSauvegardes, 0);
  EXPECT_EQ(p->Texte(), u"<ROOT><AUTRE/></ROOT>");
  EXPECT_EQ(liste->GetPortsInterdits(), (std::vector<uint16_t>{21200, 21201}));
  // Only the exact word switches the remote mode on.
  for (const char16_t* actif : {u"True", u"TRUE", u"1", u"", u" true"}) {
    // The comparison is exact: another letter case, a digit, an empty text or a leading space all
    // read as off, and the list's entry is there to show that its presence does not switch the
    // mode on.
    TRef<TPersistanceMemoire> q(Nouveau<TPersistanceMemoire>(Fichier(actif, Entree(u"h", u"8295"))));
    EXPECT_FALSE(Liste(q.Get())->GetActif()) << U8(actif);
  }
  TRef<TPersistanceMemoire> q(Nouveau<TPersistanceMemoire>(Fichier(u"true", u"")));
  EXPECT_TRUE(Liste(q.Get())->GetActif());
  // A readable section is left as it is; a load saves only when it has had to drop an entry.
  EXPECT_EQ(q->FSauvegardes, 0);
}

// Whether the list is on is a choice once saved: a file that never said it
// (a console's first start) tells so, and switching it off then is saved
// too, so that the next start sees the choice made.
TEST_F(ListeServeursADistance, ChoixDuModeEnregistreOuNon) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(u"<ROOT><AUTRE/></ROOT>"));
  auto liste = Liste(p.Get());
  EXPECT_FALSE(liste->ActifEnregistre());
  // The value does not change, since GetActif() is already false, but it was never recorded. That
  // alone makes this call save.
  liste->SetActif(false);
  EXPECT_EQ(p->FSauvegardes, 1);
  EXPECT_TRUE(liste->ActifEnregistre());
  // A fresh list over the same document reads what the next start would read.
  EXPECT_FALSE(Liste(p.Get())->GetActif());
  EXPECT_TRUE(Liste(p.Get())->ActifEnregistre()) << U8(p->Texte());
  liste->SetActif(false);
  // Now that the choice is recorded, setting the same value again has nothing to write.
  EXPECT_EQ(p->FSauvegardes, 1) << "nothing new to save";
  for (const char16_t* actif : {u"true", u"false"}) {
    TRef<TPersistanceMemoire> q(Nouveau<TPersistanceMemoire>(Fichier(actif, u"")));
    EXPECT_TRUE(Liste(q.Get())->ActifEnregistre()) << U8(actif);
  }
}

TEST_F(ListeServeursADistance, EntreeIllisibleLaisseeEtFichierReecrit) {
  struct Cas {
    const char* Quoi;
    String Entree;
  };
  // Each entry has one thing wrong. Ports run from 1 to 65535 and must be checked before being
  // narrowed to 16 bits: 70000 - 65536 = 4464 would otherwise pass for a valid port. The family
  // and address cases keep the valid port 80, so that only the retained address can cause the
  // refusal.
  const Cas cas[] = {
      {"port abc", Entree(u"b", u"abc")},
      {"port 70000, not 4464", Entree(u"b", u"70000")},
      {"port 0", Entree(u"b", u"0")},
      {"port -1", Entree(u"b", u"-1")},
      {"no port", Entree(u"b", nullptr)},
      {"family not a number", Entree(u"b", u"80", u"n", u"x")},
      {"IPv4 address that does not read", Entree(u"b", u"80", u"n", u"2", u"999.1.1.1")},
      {"unknown family", Entree(u"b", u"80", u"n", u"77", u"10.0.0.1")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    // The bad entry stands between two good ones, which shows that reading goes on after it. The
    // last one has the highest port allowed, 65535.
    TRef<TPersistanceMemoire> p(
        Nouveau<TPersistanceMemoire>(Fichier(u"true", Entree(u"a", u"8295") + c.Entree + Entree(u"c", u"65535"))));
    auto liste = Liste(p.Get());
    EXPECT_EQ(Hotes(liste.Get()), (std::vector<String>{u"a:8295", u"c:65535"}));
    EXPECT_TRUE(liste->GetActif());
    // One save for the whole load, so that the dropped entry is gone from the file as well and the
    // next start has nothing to correct.
    EXPECT_EQ(p->FSauvegardes, 1);
    const String texte = p->Texte();
    EXPECT_EQ(texte.find(u"<NOMDOMAINE>b<"), String::npos) << U8(texte);
    EXPECT_NE(texte.find(u"<NOMDOMAINE>c<"), String::npos) << U8(texte);
  }
}

TEST_F(ListeServeursADistance, FormeEnregistreeRelueTelleQuelle) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  auto liste = Liste(p.Get());
  TypeServeurAdministreADistance v4 = Serveur(u"ctrl.example", 8295, u"Rectorat");
  // Markup characters, to check that they are escaped on writing and come back unchanged on
  // reading.
  v4.Description = u"Salle <B> & co";
  ChaineVersAdresseSocket(FamilleIPv4, u"192.0.2.7:8295", v4.AdresseIPRetenue);
  TypeServeurAdministreADistance v6 = Serveur(u"2001:db8::5", 9000);
  // The brackets separate the IPv6 address from its port, as both use colons.
  ChaineVersAdresseSocket(FamilleIPv6, u"[2001:db8::5]:9000", v6.AdresseIPRetenue);
  const String id4 = liste->AjouterServeur(v4);
  liste->AjouterServeur(v6);
  // The fingerprint is recorded by identifier after the entry exists, which is why id4 was kept.
  liste->RetenirEmpreinteCertificat(id4, u"AB12");
  liste->SetActif(true);
  // The section must start at position 6, just after the six characters of <ROOT>. The text
  // compared fixes the order of the elements too, so adding or moving one changes the stored form
  // and this check.
  EXPECT_EQ(p->Texte().find(u"<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS><SERVEUR>"
                            u"<NOMDOMAINE>ctrl.example</NOMDOMAINE><PORTTCP>8295</PORTTCP><NOM>Rectorat</NOM>"
                            u"<DESCRIPTION>Salle &lt;B&gt; &amp; co</DESCRIPTION>"
                            u"<FAMILLEADRESSERETENUE>2</FAMILLEADRESSERETENUE>"
                            u"<ADRESSERETENUE>192.0.2.7:8295</ADRESSERETENUE>"
                            u"<EMPREINTECERTIFICAT>AB12</EMPREINTECERTIFICAT></SERVEUR>"),
            size_t(6))
      << U8(p->Texte());

  // Read again (another run): the same entries under new identifiers.
  TRef<TPersistanceMemoire> relu(Nouveau<TPersistanceMemoire>(p->Texte()));
  auto autre = Liste(relu.Get());
  ASSERT_EQ(autre->GetServeurs().size(), 2u);
  const auto a = liste->GetServeurs();
  const auto b = autre->GetServeurs();
  for (size_t i = 0; i < a.size(); ++i) {
    // Identifiers are not part of the stored form: each load gives new ones, so they must not be
    // kept from one run to the next.
    EXPECT_NE(a[i].Identifiant, b[i].Identifiant);
    // A GUID of 36 characters with its two braces makes 38.
    EXPECT_EQ(b[i].Identifiant.size(), 38u);
    EXPECT_EQ(a[i].AdresseServeur, b[i].AdresseServeur);
    EXPECT_EQ(a[i].PortServeur, b[i].PortServeur);
    EXPECT_EQ(a[i].Nom, b[i].Nom);
    EXPECT_EQ(a[i].Description, b[i].Description);
    EXPECT_EQ(a[i].EmpreinteCertificat, b[i].EmpreinteCertificat);
    // Compared as text, which covers address and port for both families.
    EXPECT_EQ(AdresseSocketVersChaine(a[i].AdresseIPRetenue), AdresseSocketVersChaine(b[i].AdresseIPRetenue));
  }
  EXPECT_TRUE(autre->GetActif());
  EXPECT_EQ(relu->FSauvegardes, 0);
  // An identifier from the first list means nothing to the second, and asking for it raises
  // instead of giving an empty entry.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { autre->GetServeur(a[0].Identifiant); }),
            u"Serveur administré à distance introuvable");
}

TEST_F(ListeServeursADistance, LibellesEnPlaceHoteOuPortRemplaces) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  auto liste = Liste(p.Get());
  const String a = liste->AjouterServeur(Serveur(u"alpha.example", 8295, u"A"));
  const String b = liste->AjouterServeur(Serveur(u"beta.example", 8295, u"B"));
  // Recorded first, so that the two kinds of change below can be told apart: one keeps the
  // fingerprint, the other drops it.
  liste->RetenirEmpreinteCertificat(a, u"EMPREINTE-A");
  Abonne->Journal.clear();
  const int sauvegardes = p->FSauvegardes;

  // Labels, and the host's letter case: the same controller.
  TypeServeurAdministreADistance change = liste->GetServeur(a);
  change.Nom = u"A bis";
  // Hosts are compared without letter case, so this is no change of host: the entry keeps its
  // identifier and its place, and the new spelling is stored.
  change.AdresseServeur = u"ALPHA.example";
  liste->ModifierServeur(a, change);
  EXPECT_EQ(Abonne->Journal, (std::vector<String>{u"modification " + a}));
  EXPECT_EQ(liste->GetServeurs()[0].Identifiant, a);
  EXPECT_EQ(liste->GetServeur(a).Nom, u"A bis");
  EXPECT_EQ(liste->GetServeur(a).AdresseServeur, u"ALPHA.example");
  // Same host and same port mean the same controller, so the certificate already accepted stays
  // valid.
  EXPECT_EQ(liste->GetServeur(a).EmpreinteCertificat, u"EMPREINTE-A");
  EXPECT_EQ(p->FSauvegardes, sauvegardes + 1);

  // Another port: nothing now; from the main loop, removed and appended
  // anew, the certificate to be accepted again.
  Abonne->Journal.clear();
  change.PortServeur = 9000;
  // Passed along on purpose: the list must not carry it over, even when the caller supplies it.
  change.EmpreinteCertificat = u"EMPREINTE-A";
  liste->ModifierServeur(a, change);
  // The call only queues the replacement. Until the main loop runs, readers still see the old port
  // and the subscribers hear nothing.
  EXPECT_TRUE(Abonne->Journal.empty());
  EXPECT_EQ(Hotes(liste.Get()), (std::vector<String>{u"ALPHA.example:8295", u"beta.example:8295"}));
  ViderFile();
  const auto serveurs = liste->GetServeurs();
  ASSERT_EQ(serveurs.size(), 2u);
  EXPECT_EQ(serveurs[0].Identifiant, b);
  // The replacement is appended, so the changed entry moves from first to last place.
  EXPECT_EQ(Hotes(liste.Get()), (std::vector<String>{u"beta.example:8295", u"ALPHA.example:9000"}));
  EXPECT_NE(serveurs[1].Identifiant, a);
  // Another port may lead to another controller, so the former acceptance must not count for it.
  EXPECT_TRUE(serveurs[1].EmpreinteCertificat.empty());
  // The removal is told before the addition, and under two identifiers: a subscriber drops the old
  // session before it learns of the new entry.
  EXPECT_EQ(Abonne->Journal, (std::vector<String>{u"suppression " + a, u"ajout " + serveurs[1].Identifiant}));

  // An identifier no entry has: nothing.
  Abonne->Journal.clear();
  // The identifier went away with the replacement. ModifierServeur ignores it, where GetServeur
  // would raise.
  liste->ModifierServeur(a, change);
  ViderFile();
  EXPECT_TRUE(Abonne->Journal.empty());
}

TEST_F(ListeServeursADistance, SuppressionEnregistreeEtDiteMemeSansEntree) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  auto liste = Liste(p.Get());
  // Removing an unknown identifier raises nothing and still saves once.
  liste->SupprimerServeur(u"{00000000-0000-0000-0000-000000000000}");
  EXPECT_TRUE(liste->GetServeurs().empty());
  EXPECT_EQ(p->FSauvegardes, 1);
  const String a = liste->AjouterServeur(Serveur(u"a", 1));
  const String b = liste->AjouterServeur(Serveur(u"b", 2));
  const String c = liste->AjouterServeur(Serveur(u"c", 3));
  Abonne->Journal.clear();
  liste->SupprimerServeur(b);
  // The second removal finds no entry but is told all the same, so subscribers must accept a
  // removal for an identifier they no longer know.
  liste->SupprimerServeur(b);
  EXPECT_EQ(Hotes(liste.Get()), (std::vector<String>{u"a:1", u"c:3"}));
  EXPECT_EQ(Abonne->Journal, (std::vector<String>{u"suppression " + b, u"suppression " + b}));

  // The same flag twice: one save.
  const int sauvegardes = p->FSauvegardes;
  liste->SetActif(false);
  // No save here, unlike on a list whose flag was never recorded: the earlier saves have already
  // written it as false.
  EXPECT_EQ(p->FSauvegardes, sauvegardes);
  liste->SetActif(true);
  liste->SetActif(true);
  EXPECT_EQ(p->FSauvegardes, sauvegardes + 1);
  (void)a;
  (void)c;
}

TEST_F(ListeServeursADistance, EnregistrementRefuseRienNeChange) {
  // The flag is recorded and the entry is readable, so loading saves nothing and cannot run into
  // the refusing file.
  TRef<TPersistanceRefus> p(Nouveau<TPersistanceRefus>(Fichier(u"false", Entree(u"a", u"8295"))));
  auto liste = Liste(p.Get());
  const String id = liste->GetServeurs()[0].Identifiant;
  // The reference for every check below, taken before the first refused change.
  const String avant = p->Texte();
  for (bool leve : {true, false}) {
    SCOPED_TRACE(leve ? "save raises" : "file changed by another program");
    p->Leve = leve;
    // One of the two flags is up in each pass, so no change can succeed.
    p->Refuse = !leve;
    // The five ways to change the list. The labels case keeps host a and port 8295: the change is
    // then made at once, and its failure reaches the caller instead of happening later in the
    // queue.
    const std::pair<const char*, std::function<void()>> changements[] = {
        {"add", [&] { liste->AjouterServeur(Serveur(u"b", 2)); }},
        {"labels", [&] { liste->ModifierServeur(id, Serveur(u"a", 8295, u"autre")); }},
        {"remove", [&] { liste->SupprimerServeur(id); }},
        {"flag", [&] { liste->SetActif(true); }},
        {"certificate", [&] { liste->RetenirEmpreinteCertificat(id, u"CD"); }},
    };
    for (const auto& [quoi, changement] : changements) {
      // An exception from the file passes through with its own text, while a false result is
      // turned into the list's own message.
      EXPECT_EQ(QuorlinTest::MessageDe(changement),
                leve ? u"disque plein" : String(Res(RS_ListeServeursNonEnregistree)))
          << quoi;
      // The checks run after each change, so one that left a trace is named by quoi. As nothing
      // may change, the same id serves for both passes.
      EXPECT_EQ(Hotes(liste.Get()), (std::vector<String>{u"a:8295"})) << quoi;
      EXPECT_EQ(liste->GetServeur(id).Nom, u"n") << quoi;
      EXPECT_TRUE(liste->GetServeur(id).EmpreinteCertificat.empty()) << quoi;
      EXPECT_FALSE(liste->GetActif()) << quoi;
      // The document in memory must be put back too, otherwise the next successful save would
      // write the refused change.
      EXPECT_EQ(p->Texte(), avant) << quoi;
    }
  }
  // Subscribers are told only once the save has succeeded, so ten refused changes leave the
  // journal empty.
  EXPECT_TRUE(Abonne->Journal.empty());
}

TEST_F(ListeServeursADistance, EmpreinteRetenueUneFois) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  auto liste = Liste(p.Get());
  const String id = liste->AjouterServeur(Serveur(u"a", 8295));
  liste->RetenirEmpreinteCertificat(id, u"AA");
  // The same fingerprint again is accepted silently; only a different one is refused, and the
  // first stays.
  liste->RetenirEmpreinteCertificat(id, u"AA");
  EXPECT_EQ(QuorlinTest::MessageDe([&] { liste->RetenirEmpreinteCertificat(id, u"BB"); }),
            u"Un autre certificat a déjà été retenu pour ce serveur.");
  EXPECT_EQ(liste->GetServeur(id).EmpreinteCertificat, u"AA");
  EXPECT_EQ(QuorlinTest::MessageDe([&] { liste->RetenirEmpreinteCertificat(u"{x}", u"AA"); }),
            u"Serveur administré à distance introuvable");
  // Replaced on the administrator's word, only from the one he was shown;
  // kept in the file.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { liste->RemplacerEmpreinteCertificat(id, u"CC", u"BB"); }),
            u"Un autre certificat a déjà été retenu pour ce serveur.");
  EXPECT_EQ(liste->GetServeur(id).EmpreinteCertificat, u"AA");
  // The second argument is the fingerprint the caller believes is retained, the third the new one.
  // CC was refused above because AA was retained; with AA the replacement goes through.
  liste->RemplacerEmpreinteCertificat(id, u"AA", u"BB");
  EXPECT_EQ(liste->GetServeur(id).EmpreinteCertificat, u"BB");
  // A second list over the same document shows that the new fingerprint was saved and not just
  // kept in memory.
  EXPECT_EQ(Liste(p.Get())->GetServeurs().at(0).EmpreinteCertificat, u"BB");
}

// The console's real settings file: the bad entry's rewrite replaces the
// file (a new one renamed over it), the others kept in order.
TEST_F(ListeServeursADistance, FichierReelReecritParRemplacement) {
  QuorlinTest::TDossierTemporaire temporaire;
  const fs::path dossier = temporaire.Chemin();
  const fs::path chemin = dossier / "console.xcfg";
  {
    // The block closes the stream, so the whole text is on disk before the file is examined and
    // loaded.
    std::ofstream f(chemin);
    f << U8(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
             Fichier(u"true", Entree(u"a", u"8295") + Entree(u"b", u"abc") + Entree(u"c", u"8296")));
  }
  // Taken before the load, to be compared with the file's inode afterwards.
  struct stat avant {};
  ASSERT_EQ(::stat(chemin.c_str(), &avant), 0);
  TRef<TPersistanceParametresApplicatif> p(
      Nouveau<TPersistanceParametresApplicatif>(U(chemin.string()), nullptr, u"1"));
  auto liste = Liste(p.Get());
  EXPECT_EQ(Hotes(liste.Get()), (std::vector<String>{u"a:8295", u"c:8296"}));
  struct stat apres {};
  ASSERT_EQ(::stat(chemin.c_str(), &apres), 0);
  // Writing into the existing file would keep its inode. A different one shows that a new file
  // took its name, so a reader finds either the old text or the new one, never half of it.
  EXPECT_NE(avant.st_ino, apres.st_ino);
  std::ifstream f(chemin);
  const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(texte.find("<NOMDOMAINE>b<"), std::string::npos) << texte;
  size_t n = 0;
  // The closing bracket in the searched tag keeps <SERVEURS> from being counted, so n is the
  // number of entries.
  for (size_t i = texte.find("<SERVEUR>"); i != std::string::npos; i = texte.find("<SERVEUR>", i + 1)) ++n;
  EXPECT_EQ(n, 2u) << texte;
  // Beside the file, its lock alone: no temporary copy left.
  for (const fs::directory_entry& e : fs::directory_iterator(dossier))
    if (e.path().extension() != ".verrou") {
      // Apart from lock files, the settings file is the only name allowed in the folder.
      EXPECT_EQ(e.path().filename(), "console.xcfg");
    }
}

} // namespace QuorlinTest::ListeServeursAdministresADistanceTest
