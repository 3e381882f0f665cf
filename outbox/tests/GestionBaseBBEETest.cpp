#include "outbox/tests/GestionBaseBBEEEssai.h"

using namespace Quorlin;
using namespace EssaiBBEE;

namespace GestionBaseBBEETest {

namespace fs = std::filesystem;

constexpr TDateTime Midi = 45322.5;  // 2024-01-31 12:00
constexpr TDateTime Minute = 1.0 / 1440;

int32_t LireVersion(TGestionBaseBBEE* AGestion) {
  return AGestion->Stockage()->MonoFichier()->LireValeur<int32_t>(CheminVersionBEE, false);
}

// A first start makes a new empty base with its layout version, one archive
// and no command file, and warns of nothing; each committed change then lands as a command file,
// and a restart rebuilds the same base from the image and the commands.
TEST(GestionBaseBBEE, PremierDemarrageDechargeEtRelecture) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Midi);
  TGestionBaseEssai g(dossier.CheminChaine());
  g.Demarrer();
  ASSERT_TRUE(g.Gestion->LaBaseEstChargee());
  EXPECT_TRUE(g.Gestion->LaBEEEstVide());
  EXPECT_EQ(LireVersion(g.Gestion.Get()), 1);
  EXPECT_EQ(g.Gestion->Stockage()->NombreCommandes(), 0);
  EXPECT_EQ(FichiersDe(g.CheminArchives()), std::vector<std::string>{"emails_20240131_12h00.archbee"});
  // Nothing to read yet is no fault: no warning, no error.
  EXPECT_EQ(g.Journal->Nombre(1), 0);
  EXPECT_EQ(g.Journal->Nombre(2), 0);
  EXPECT_EQ(g.Gestion->VerifierEmpreintesBaseBBEE(), 0);

  for (int i = 0; i < 5; ++i) g.AjouterExpediteur(u"compte" + IntToStr(i) + u"@lycee.example");
  EXPECT_EQ(g.Gestion->Stockage()->NombreCommandes(), 5);
  EXPECT_TRUE(g.Gestion->CommandesEcrites());
  const String stats = g.Gestion->GetStatistiquesBaseBBEE();
  EXPECT_NE(stats.find(u"<NombreExpediteurs>5</NombreExpediteurs>"), String::npos) << U8(stats);
  EXPECT_NE(stats.find(u"<NombreCommandes>5</NombreCommandes>"), String::npos) << U8(stats);

  // Restarted later: read back from the image and the five command files,
  // which are then folded into a new image and archive.
  horloge.Avancer(60 * Minute);
  g.Recreer();
  g.Demarrer();
  ASSERT_TRUE(g.Gestion->LaBaseEstChargee());
  EXPECT_EQ(g.Tables()->Expediteurs()->NbArticles(), 5);
  EXPECT_EQ(g.Gestion->Stockage()->NombreCommandes(), 0);
  EXPECT_EQ(FichiersDe(g.CheminArchives()).size(), 2u);

  g.Gestion->Fermer();
  EXPECT_EQ(g.Gestion->GetStatistiquesBaseBBEE(), u"");
  EXPECT_FALSE(g.Gestion->LaBaseEstChargee());
  EXPECT_THROW(g.Gestion->GetServiceAuthentification(), Exception);
  EXPECT_THROW(g.Gestion->LireBase(), Exception);
}

// A compaction with nothing written writes nothing; with commands it
// writes a new image and archive; the archives never exceed three.
TEST(GestionBaseBBEE, CompactageEtRotationDesArchives) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Midi);
  TGestionBaseEssai g(dossier.CheminChaine());
  g.Demarrer();
  const int32_t blocs = g.Gestion->Stockage()->MonoFichier()->NbBlocs();
  horloge.Avancer(Minute);
  g.Gestion->LancerCompactageSiNecessaire();
  EXPECT_EQ(FichiersDe(g.CheminArchives()).size(), 1u);
  EXPECT_EQ(g.Gestion->Stockage()->MonoFichier()->NbBlocs(), blocs);

  // Three older archives beside it: four before the save, three after.
  for (const char* nom : {"emails_20240101_00h00.archbee", "emails_20240102_00h00.archbee",
                          "emails_20240103_00h00.archbee"})
    std::ofstream(g.CheminArchives() / nom) << "ancienne";
  g.AjouterExpediteur(u"a@lycee.example");
  g.Gestion->LancerCompactageSiNecessaire();
  EXPECT_FALSE(g.Gestion->CommandesEcrites());
  EXPECT_EQ(g.Gestion->Stockage()->NombreCommandes(), 0);
  EXPECT_EQ(FichiersDe(g.CheminArchives()),
            (std::vector<std::string>{"emails_20240103_00h00.archbee", "emails_20240131_12h00.archbee",
                                      "emails_20240131_12h01.archbee"}));
  // The task is set for 04:00 the next day.
  EXPECT_TRUE(g.Gestion->TacheCompactage()->GetActif());
  EXPECT_NEAR(g.Gestion->TacheCompactage()->GetDateDebut(), 45323.0 + 4.0 / 24, 1e-7);
  EXPECT_FALSE(g.Gestion->TacheSauvegarde()->GetActif());
}

// The daily copy replaces the previous one whole; the manual one needs a
// store and a folder.
TEST(GestionBaseBBEE, CopieDuMonoFichier) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Midi);
  TGestionBaseEssai g(dossier.CheminChaine());
  try {
    g.Gestion->LancerSauvegardeMonoFichierManuelle();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le mono-fichier n'est pas chargé");
  }
  g.Demarrer();
  try {
    g.Gestion->LancerSauvegardeMonoFichierManuelle();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Chemin de sauvegarde non configuré.");
  }
  const String copies = dossier.CheminChaine() + u"/Copies";
  g.Repertoires->DefinirRepertoire(CodeRepertoireSauvegardeMonoBEE, CategorieRepertoiresBEE, copies, true);
  g.AjouterExpediteur(u"a@lycee.example");
  g.Gestion->LancerSauvegardeMonoFichierManuelle();
  g.AjouterExpediteur(u"b@lycee.example");
  g.Gestion->SauvegarderMonoFichier();
  EXPECT_EQ(FichiersDe(fs::path(U8(copies))), std::vector<std::string>{"emails.bee"});
  // The copy opens as a store holding both accounts.
  TStockageBaseBBEE copie(copies + u"/emails.bee");
  TBaseBBEEOuverte b;
  TRef<IResultat> lecture = LireBaseBBEEDepuisOctets(b.Base, copie.LireBase());
  ASSERT_FALSE(lecture && lecture->EstErreur());
  EXPECT_EQ(b.Tables()->Expediteurs()->NbArticles(), 2);
}

// An unreadable store and three archives, the newest damaged: the store
// and its side files are set aside under one stamp, one error names the
// newest archive, the second newest is loaded, and the bodies still
// readable in the set-aside store are carried into the new one.
TEST(GestionBaseBBEE, RestaurationDepuisLaPlusRecenteArchiveLisible) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Midi);
  TGestionBaseEssai g(dossier.CheminChaine());
  g.Demarrer();
  const uint32_t e = g.AjouterExpediteur(u"a@lycee.example");
  uint32_t ident = 0;
  g.Valider([&] {
    TypeEmail m;
    m.NumeroExpediteur = e;
    m.MessageId = u"<1>";
    const uint32_t n = g.Tables()->Emails()->CreerArticle(m);
    ident = g.Tables()->Emails()->IdentParNumero(n);
    TMonoFichierTransactionnel* mf = g.Gestion->Stockage()->MonoFichier();
    mf->EcrireValeur<TBytes>(CheminCorpsEmailBEE(ident), TBytes{1, 2, 3}, false);
  });
  horloge.Avancer(Minute);
  g.Gestion->LancerCompactageSiNecessaire();  // archive 12h01 holds the mail
  g.Gestion->Fermer();
  const fs::path base = g.CheminBase();
  const fs::path archives = g.CheminArchives();
  std::ofstream(archives / "emails_20240131_12h02.archbee") << "abîmée";
  // The store's version made wrong: it no longer opens as an outbox.
  {
    TMonoFichierTransactionnel mf(TypeModeMft::mftAutonome, String(), U((base / "emails.bee").string()), 0);
    TParentheseMft p(mf);
    mf.EcrireValeur<int32_t>(CheminVersionBEE, 7, false);
    mf.Commit();
  }
  std::ofstream(base / "emails.bee.rec1") << "x";
  g.Journal->Evenements.clear();

  horloge.Avancer(Minute);  // 12:02
  g.Recreer();
  g.Demarrer();
  ASSERT_TRUE(g.Gestion->LaBaseEstChargee());
  EXPECT_TRUE(g.Gestion->ExisteBaseEcartee());
  const auto fichiers = FichiersDe(base);
  std::string liste;
  for (const auto& f : fichiers) liste += f + " ";
  SCOPED_TRACE(liste);
  EXPECT_NE(std::find(fichiers.begin(), fichiers.end(), "emails_20240131_12h02.bee"), fichiers.end());
  EXPECT_NE(std::find(fichiers.begin(), fichiers.end(), "emails_20240131_12h02.bee.rec1"), fichiers.end());
  EXPECT_EQ(g.Journal->Nombre(2, u"Erreur lecture archive BEE ("), 1);
  EXPECT_EQ(g.Journal->Nombre(2, u"Erreur lecture base BEE ("), 1);
  ASSERT_EQ(g.Tables()->Emails()->NbArticles(), 1);
  EXPECT_EQ(g.Tables()->Expediteurs()->NbArticles(), 1);
  TBytes corps;
  TParentheseMft p(*g.Gestion->Stockage()->MonoFichier());
  EXPECT_TRUE(g.Gestion->Stockage()->MonoFichier()->TryLireValeur<TBytes>(CheminCorpsEmailBEE(ident), corps, false));
  EXPECT_EQ(corps, (TBytes{1, 2, 3}));
  EXPECT_EQ(g.Journal->Nombre(0, u"Restauration de la base BEE : 1 corps d'e-mails conservés, 0 perdus"), 1);
}

// Without a store, the sender accounts come from the one earlier base whose
// newest archive holds some, without its mails; two such bases: none.
TEST(GestionBaseBBEE, ReprisesDesComptesExpediteurs) {
  struct TypeCas {
    const char* Nom;
    bool DeuxBases;
  };
  for (const TypeCas& c : {TypeCas{"une base", false}, TypeCas{"deux bases", true}}) {
    SCOPED_TRACE(c.Nom);
    QuorlinTest::TDossierTemporaire dossier;
    THorlogeEssaiBBEE horloge(Midi);
    const fs::path racine = dossier.Chemin();
    // The application folder holds the earlier archives.
    EcrireArchiveEssai(racine / "v1/SauvegardesBEE/emails_20230101_04h00.archbee", {u"vieux@lycee.example"});
    EcrireArchiveEssai(racine / "v1/SauvegardesBEE/emails_20230102_04h00.archbee",
                       {u"a@lycee.example", u"b@lycee.example"});
    if (c.DeuxBases)
      EcrireArchiveEssai(racine / "autre/emails_20230105_04h00.archbee", {u"c@lycee.example"});
    TGestionBaseEssai g(dossier.CheminChaine() + u"/nouveau");
    g.Dossiers = TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(dossier.CheminChaine()));
    g.Repertoires->DefinirRepertoire(CodeRepertoireBaseBEE, CategorieRepertoiresBEE,
                                     dossier.CheminChaine() + u"/nouveau", true);
    g.Configuration = TRef<TConfigurationGestionBaseBBEE>(
        Nouveau<TConfigurationGestionBaseBBEE>(g.Repertoires.Get(), g.Dossiers.Get(), g.Parametres.Get()));
    g.Recreer();
    g.Demarrer();
    ASSERT_TRUE(g.Gestion->LaBaseEstChargee());
    // The journal says what the search ended in, in the administrator's words.
    EXPECT_EQ(g.Journal->Nombre(0, c.DeuxBases ? u"La base des e-mails envoyés est créée vide, sans comptes expéditeurs "
                                                 u"repris d'une sauvegarde (c'est le cas d'une première installation)."
                                               : u"La base des e-mails envoyés est créée avec les comptes expéditeurs "
                                                 u"d'une sauvegarde, sans leurs e-mails."),
              1);
    EXPECT_EQ(g.Journal->Nombre(0, u"La base des e-mails envoyés est créée "), 1);
    if (c.DeuxBases) {
      EXPECT_TRUE(g.Gestion->LaBEEEstVide());
      EXPECT_EQ(g.Journal->Nombre(1, u"Impossible de reprendre les comptes expéditeurs d'une sauvegarde : les "
                                     u"sauvegardes de plusieurs bases différentes contiennent des comptes expéditeurs"),
                1);
    } else {
      EXPECT_EQ(g.Tables()->Expediteurs()->NbArticles(), 2);
      EXPECT_EQ(g.Tables()->ClesChiffrement()->NbArticles(), 2);
      EXPECT_EQ(g.Tables()->QuestionsSecretes()->NbArticles(), 2);
      EXPECT_EQ(g.Tables()->Emails()->NbArticles(), 0);
      EXPECT_EQ(g.Tables()->Destinataires()->NbArticles(), 0);
      EXPECT_EQ(g.Journal->Nombre(0, u"Initialisation des comptes expéditeurs à partir de la sauvegarde"), 1);
    }
  }
}

// A re-initialisation from an archive drops the store and its side files
// first.
TEST(GestionBaseBBEE, InitialiserDepuisUneArchive) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Midi);
  TGestionBaseEssai g(dossier.CheminChaine());
  g.Demarrer();
  g.AjouterExpediteur(u"courant@lycee.example");
  std::ofstream(g.CheminBase() / "emails.bee.rec7") << "x";
  const fs::path archive = dossier.Chemin() / "choisie.archbee";
  EcrireArchiveEssai(archive, {u"a@lycee.example"});
  g.Gestion->InitialiserBEE(U(archive.string()));
  ASSERT_TRUE(g.Gestion->LaBaseEstChargee());
  EXPECT_EQ(g.Tables()->Expediteurs()->NbArticles(), 1);
  EXPECT_EQ(g.Tables()->Emails()->NbArticles(), 0);
  EXPECT_FALSE(fs::exists(g.CheminBase() / "emails.bee.rec7"));

  // A missing or damaged archive is refused before anything is deleted.
  const fs::path abimee = dossier.Chemin() / "abimee.archbee";
  std::ofstream(abimee) << "pas une archive";
  for (const fs::path& mauvaise : {dossier.Chemin() / "absente.archbee", abimee}) {
    SCOPED_TRACE(mauvaise.string());
    EXPECT_EQ(U8(QuorlinTest::MessageDe([&] { g.Gestion->InitialiserBEE(U(mauvaise.string())); })).rfind(
                  "Erreur lecture archive BEE (" + mauvaise.string() + ") = ", 0),
              0u);
    ASSERT_TRUE(g.Gestion->LaBaseEstChargee());
    EXPECT_EQ(g.Tables()->Expediteurs()->NbArticles(), 1);
  }
}

} // namespace GestionBaseBBEETest
