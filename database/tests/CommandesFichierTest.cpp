// The bytes of one record of each command kind, and a base whose commits
// are appended to its file as command records: replayed on opening, a
// torn last record treated as absent, damage before it refused; changes of
// base parameters travel the same way.
#include "BaseElevesEssai.h"

#include "database/persistence/NetParametresBase.h"
#include "database/persistence/SerialisateursArticle.h"
#include "serialisation/CustomParametre.h"
#include "platform/journal/JournalSysteme.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Quorlin;
using namespace EssaiEleves;

namespace CommandesFichierTest {

namespace {

// Little-endian pieces of an expected record.
struct TOctets {
  TBytes B;
  TOctets& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) B.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  TOctets& Chaine(const std::string& s) {
    I32(static_cast<int32_t>(s.size()));
    B.insert(B.end(), s.begin(), s.end());
    return *this;
  }
  TOctets& Brut(const TBytes& o) {
    B.insert(B.end(), o.begin(), o.end());
    return *this;
  }
  TOctets& Guid(const TGUID& g) {
    const auto o = g.Octets();
    B.insert(B.end(), o.begin(), o.end());
    return *this;
  }
  // The frame around a body.
  static TBytes Enregistrement(const TBytes& ACorps) {
    TOctets t;
    t.I32(3).B.insert(t.B.end(), {'C', 'M', 'D'});
    t.I32(static_cast<int32_t>(ACorps.size())).Brut(ACorps);
    return t.B;
  }
};

class TCommandesFichierTest : public ::testing::Test {
protected:
  void SetUp() override { Base.Base->NouvelleBase(true, nullptr, false); }
  TBytes Serialiser(TCommandeModification* ACommande) {
    return Base.Net()->Commandes()->SerialiserCommande(ACommande).Flux;
  }
  TBaseElevesOuverte Base;
};

TEST_F(TCommandesFichierTest, OctetsDUnEnregistrementDeChaqueGenre) {
  Base.Ajouter(u"Zoé", u"6A", 14);
  const uint32_t n = Base.Numero(u"Zoé");
  TNetEleves* table = Base.Net()->Eleves();

  TCommandeModificationArticleElementaire ma(table, 1, n);
  TOctets article;
  article.I32(1).I32(1).Chaine("Zoé").Chaine("6A").I32(14);  // Ident, then the record
  TOctets corpsMA;
  corpsMA.Chaine("MA").Chaine("ELEVES").I32(1).I32(static_cast<int32_t>(article.B.size())).Brut(article.B);
  EXPECT_EQ(Serialiser(&ma), TOctets::Enregistrement(corpsMA.B));

  const uint32_t numeros[] = {n, 0};
  TCommandeSuppressionArticles sb(table, numeros);
  TOctets corpsSB;
  corpsSB.Chaine("SB").Chaine("ELEVES").I32(2).I32(1).I32(0);
  EXPECT_EQ(Serialiser(&sb), TOctets::Enregistrement(corpsSB.B));

  auto* parametres = dynamic_cast<TNetDonneeParametresBase*>(Base.Base->TrouverDonnee(u"PARAMBASE"));
  TCommandeModificationParametreBase mp(parametres, u"Sécurité", 7, {});
  TOctets corpsMP;
  corpsMP.Chaine("MP").Chaine("PARAMBASE").Chaine("Sécurité").I32(7).I32(0);
  EXPECT_EQ(Serialiser(&mp), TOctets::Enregistrement(corpsMP.B));

  auto* notifications = dynamic_cast<TNetDonneeNotification*>(Base.Base->TrouverDonnee(u"NOTIFICATIONS"));
  const TGUID service = TGUID::De("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  const TGUID cible = TGUID::De("{FEDCBA98-7654-3210-FEDC-BA9876543210}");
  TCommandeNotification no(notifications, service, 2, TBytes{9, 8}, TBytes{}, 0x10, {cible}, 5);
  TOctets corpsNO;
  corpsNO.Chaine("NO").Chaine("NOTIFICATIONS").Guid(service).I32(2).I32(2).Brut({9, 8}).I32(0).I32(0x10).I32(1)
      .Guid(cible).I32(5);
  const TypeCommandeSerialisee s = Base.Net()->Commandes()->SerialiserCommande(&no);
  EXPECT_EQ(s.Flux, TOctets::Enregistrement(corpsNO.B));
  EXPECT_FALSE(s.Actions.Contient(TypeActionCommandeSerialisee::ACS_EcritureDansFichier));
}

// The commands of one table share a spare record: what one article left in
// it never reaches the next command, whether the next article is shorter,
// missing, or built while another command holds the spare.
TEST_F(TCommandesFichierTest, UnArticleNeLaissePasSesValeursALaCommandeSuivante) {
  Base.Ajouter(u"Maximilienne-Antoinette", u"Terminale S2", 19);
  Base.Ajouter(u"Al", u"", 3);
  const uint32_t longue = Base.Numero(u"Maximilienne-Antoinette"), courte = Base.Numero(u"Al");
  TNetEleves* table = Base.Net()->Eleves();
  auto octetsMA = [](const TOctets& AArticle) {
    TOctets corps;
    corps.Chaine("MA").Chaine("ELEVES").I32(1).I32(static_cast<int32_t>(AArticle.B.size())).Brut(AArticle.B);
    return TOctets::Enregistrement(corps.B);
  };
  const TBytes attenduLongue = octetsMA(TOctets().I32(1).I32(1).Chaine("Maximilienne-Antoinette")
                                            .Chaine("Terminale S2").I32(19));
  const TBytes attenduCourte = octetsMA(TOctets().I32(2).I32(2).Chaine("Al").Chaine("").I32(3));
  // An article gone: Ident 0 and an empty record.
  const TBytes attenduAbsent = octetsMA(TOctets().I32(0).I32(0).Chaine("").Chaine("").I32(0));
  const uint32_t absent = longue + courte + 100;

  for (int tour = 0; tour < 2; ++tour) {
    TCommandeModificationArticleElementaire l(table, 1, longue);
    EXPECT_EQ(Serialiser(&l), attenduLongue) << tour;
    {
      // Built while the first command holds the spare record.
      TCommandeModificationArticleElementaire a(table, 1, absent);
      EXPECT_EQ(Serialiser(&a), attenduAbsent) << tour;
    }
    TCommandeModificationArticleElementaire a(table, 1, absent);
    EXPECT_EQ(Serialiser(&a), attenduAbsent) << tour;
  }
  for (uint32_t n : {longue, courte, absent, courte}) {
    TCommandeModificationArticleElementaire c(table, 1, n);
    EXPECT_EQ(Serialiser(&c), n == longue ? attenduLongue : n == courte ? attenduCourte : attenduAbsent) << n;
  }
}

TEST(CommandesAjoutees, RejoueesALOuvertureEtUnEnregistrementDechireEstIgnore) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/eleves.bee";
  std::map<uint32_t, std::string> avant, apres;
  int64_t tailleAvant = 0;
  try {
    TBaseElevesSurDisque b(nom, true);
    b.Valider([&] {
      b.Base.Ajouter(u"Alice", u"6A", 12);
      b.Base.Ajouter(u"Bruno", u"6B", 9);
    });
    avant = b.Base.Contenu();
    tailleAvant = static_cast<int64_t>(std::filesystem::file_size(dossier.Chemin() / "eleves.bee"));
    b.Valider([&] {
      b.Base.Noter(u"Alice", 17);
      b.Base.Eleves()->SupprimerArticles({b.Base.Numero(u"Bruno")});
    });
    apres = b.Base.Contenu();
  } catch (EResultat& e) {
    ADD_FAILURE() << "ecriture " << U8(TexteCompletResultat(e.GetResultat().Get(), false, u"\n"));
    return;
  }
  try {
    EXPECT_EQ(RelireEleves(nom), apres);
  } catch (EResultat& e) {
    ADD_FAILURE() << U8(TexteCompletResultat(e.GetResultat().Get(), false, u"\n"));
    return;
  }

  // The last commit's records cut at every byte: as a crash between the
  // two steps of an append leaves them (first marker still 0), and as a
  // full disk or a partial copy leaves them (marker intact).  The reopened
  // base holds every whole commit, and a commit made then lands after the
  // last whole record and is there after reopening.
  const std::filesystem::path chemin = dossier.Chemin() / "eleves.bee";
  std::ifstream lecture(chemin, std::ios::binary);
  const std::string complet((std::istreambuf_iterator<char>(lecture)), {});
  lecture.close();
  // The last commit wrote two records; the second starts after the first's
  // marker, size and body.
  int32_t tailleCorps = 0;
  std::memcpy(&tailleCorps, complet.data() + tailleAvant + 7, 4);
  const int64_t debutDernier = tailleAvant + 11 + tailleCorps;
  std::map<uint32_t, std::string> premierSeul = avant;
  premierSeul[1] = "Alice|6A|17";
  std::vector<TypeEvenementSysteme> journal;
  TypePuitsJournalSysteme puits =
      DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& e) { journal.push_back(e); });
  struct TCas {
    bool Masque;
    int64_t Debut;
    const std::map<uint32_t, std::string>& Attendu;
  };
  const TCas cas[] = {
      {true, tailleAvant, avant},     // the whole batch unseen
      {false, debutDernier, premierSeul},  // the last record cut, the first one whole
  };
  for (const TCas& c : cas) {
    for (int64_t coupe = c.Debut; coupe < static_cast<int64_t>(complet.size()); ++coupe) {
      SCOPED_TRACE(testing::Message() << (c.Masque ? "masque " : "coupe ") << coupe);
      std::string dechire = complet.substr(0, static_cast<size_t>(coupe));
      if (c.Masque)
        for (size_t i = static_cast<size_t>(tailleAvant); i < dechire.size() && i < static_cast<size_t>(tailleAvant) + 4; ++i)
          dechire[i] = 0;
      std::ofstream(chemin, std::ios::binary | std::ios::trunc).write(dechire.data(), coupe);
      journal.clear();
      EXPECT_EQ(RelireEleves(nom), c.Attendu);
      // A record the file ends inside of is reported; a shorter tail does
      // not even hold a whole marker.
      if (!c.Masque && coupe >= c.Debut + 7) {
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].Genre, TypeGenreEvenementSysteme::gesAvertissement);
      }
      {
        TBaseElevesSurDisque b(nom, false);
        b.Valider([&] { b.Base.Ajouter(u"Chloé", u"5C", 11); });
      }
      std::map<uint32_t, std::string> attendu = c.Attendu;
      attendu[3] = "Chloé|5C|11";
      EXPECT_EQ(RelireEleves(nom), attendu);
    }
  }
  DefinirPuitsJournalSysteme(puits);

  // Damage before the last record is no torn tail: the read fails.
  struct TAbime {
    const char* Quoi;
    int64_t Position;
    char Octet;
  };
  const TAbime abimes[] = {
      {"taille plus courte", tailleAvant + 7, static_cast<char>(tailleCorps - 1)},
      {"marqueur", tailleAvant + 5, 'X'},
  };
  for (const TAbime& a : abimes) {
    SCOPED_TRACE(a.Quoi);
    std::string abime = complet;
    abime[static_cast<size_t>(a.Position)] = a.Octet;
    std::ofstream(chemin, std::ios::binary | std::ios::trunc)
        .write(abime.data(), static_cast<std::streamsize>(abime.size()));
    TBaseElevesOuverte b;
    EXPECT_ANY_THROW(b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr));
  }
}

TEST(CommandesAjoutees, UnArticleLuMaisNonJoueNEstJamaisDecode) {
  TBaseElevesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  b.Ajouter(u"Alice", u"6A", 12);
  TCommandeModificationArticleElementaire ma(b.Net()->Eleves(), 0, b.Numero(u"Alice"));
  const TBytes flux = b.Net()->Commandes()->SerialiserCommande(&ma).Flux;
  TBytesStream source(flux);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> binaire(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &source, false));
  std::unique_ptr<TNetFormatter, TLibereurObjet> formateur(
      b.Base->ListeFormatters()->GetClasseEcriture()->Creer(binaire.get(), nullptr));
  formateur->SetContexte(b.Base->ContexteSerialisation().Get());
  ASSERT_TRUE(formateur->LireSignatureCommande());
  TRef<IResultat> r;
  TCommandeModification* lue = nullptr;
  formateur->LireCommande(r, lue);
  std::unique_ptr<TCommandeModification, TLibereurObjet> garde(lue);
  auto* article = dynamic_cast<TCommandeModificationArticleElementaire*>(lue);
  ASSERT_NE(article, nullptr);
  EXPECT_FALSE(article->ArticleDecode());
  EXPECT_EQ(article->Ident(), 1u);
  EXPECT_TRUE(article->ArticleDecode());
}

// A school's parameters: the delay of its reports, changed as their users
// change them (asked of the base, then reported to it).
class TParametresEcole : public TParametresBase {
  QL_CLASSE(TParametresEcole, TParametresBase)
public:
  int32_t Delai = 0;

  void ChangerDelai(int32_t AValeur) {
    if (!FPersistance->PeutModifier()) throw Exception(u"paramètres en lecture seule");
    Delai = AValeur;
    TRef<IParametreInteger> valeur(Nouveau<TParametreInteger>());
    valeur->SetNom(u"Delai");
    valeur->SetValeur(AValeur);
    ICustomParametre* valeurs[] = {valeur.Get()};
    FPersistance->NotifierModificationParametre(1, valeurs, false);
  }
  void EcrireElements(IFormatter* AFormateur, TypeClasseFormatSerialisation) override { AFormateur->EcrireInt32(Delai); }
  void LireElements(IFormatter* AFormateur, TypeClasseFormatSerialisation) override { Delai = AFormateur->LireInt32(); }
  void AppliquerModification(int32_t, const TDictionnaireParametres& AParametres) override {
    TRef<ICustomParametre> valeur;
    if (AParametres.TryGetValue(u"Delai", valeur))
      if (TRef<IParametreInteger> entier = Supports<IParametreInteger>(valeur)) Delai = entier->GetValeur();
  }
};

TInstanciateurEleves* InstanciateurAvec(TParametresEcole& AParametres) {
  auto* instanciateur = Nouveau<TInstanciateurEleves>();
  instanciateur->Parametres[u"Ecole"] = &AParametres;
  return instanciateur;
}

// Changed in a transaction through its adapter, a set of parameters
// reaches the file and the consoles with the transaction's other changes;
// a rolled back change reaches neither; the file replays it on opening.
TEST(CommandesAjoutees, UnChangementDeParametresAtteintLeFichierEtLesConsolesEtEstRejoueALOuverture) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/eleves.bee";
  TJournalDiffusion journal;
  TRef<TNotifiantEssai> notifiant(Nouveau<TNotifiantEssai>(&journal));
  TParametresEcole serveur;
  std::map<uint32_t, std::string> contenu;
  {
    TBaseElevesSurDisque b(nom, true, false, InstanciateurAvec(serveur), notifiant.Get());
    TRef<TNetParametresBase> adaptateur(Nouveau<TNetParametresBase>(b.Base.Base, u"Ecole", &serveur));
    EXPECT_EQ(serveur.GetPersistance().Get(), static_cast<IPersistanceParametresBase*>(adaptateur.Get()));
    EXPECT_EQ(serveur.GetGestionnaireTransactions().Get(), static_cast<IBaseTrans*>(b.Base.Net()));
    b.Valider([&] {
      b.Base.Ajouter(u"Alice", u"6A", 12);
      serveur.ChangerDelai(30);
    });
    {
      TRef<ITransactionBase> t = b.Base.BaseXi->DemarrerTransaction(false);
      serveur.ChangerDelai(45);
      t->Annuler();
    }
    {
      // A simulation forbids changing them.
      TRef<ITransactionBase> t = b.Base.BaseXi->DemarrerTransaction(true);
      EXPECT_THROW(serveur.ChangerDelai(50), Exception);
      t->Annuler();
    }
    contenu = b.Base.Contenu();
    // The parameters do not keep their adapter alive: released, it goes
    // and unbinds them.
    adaptateur = nullptr;
    EXPECT_FALSE(serveur.GetPersistance());
    EXPECT_FALSE(serveur.GetGestionnaireTransactions());
  }
  ASSERT_EQ(journal.Notifies.size(), 1u);
  EXPECT_EQ(journal.Evenements, (std::vector<std::string>{"notifie"}));

  TParametresEcole console;
  TBaseElevesOuverte copie(InstanciateurAvec(console));
  copie.Base->NouvelleBase(true, nullptr, false);
  copie.Net()->Commandes()->LireCommandes(journal.Notifies[0], nullptr, false);
  EXPECT_EQ(console.Delai, 30);
  EXPECT_EQ(copie.Contenu(), contenu);

  TParametresEcole relus;
  TBaseElevesOuverte relue(InstanciateurAvec(relus));
  relue.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  EXPECT_EQ(relus.Delai, 30);
  EXPECT_EQ(relue.Contenu(), contenu);
}

} // namespace

}  // namespace CommandesFichierTest
