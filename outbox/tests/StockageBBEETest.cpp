/*
 * Checks how the outbox base is kept on disk: a store holding a layout version, a base image and
 * one numbered file per committed transaction. To obtain old data, TInstanciateurAncien builds
 * bases whose network side declares an older version and writes mails without the compression
 * flag. These are then read by the current classes, from bytes or through the store, and
 * Compressions shows what became of the flag. The version written is a static shared by the tests,
 * so it must be set before an old base is built and put back afterwards.
 */
#include "outbox/tests/BaseBBEEEssai.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/NetDatabaseFormatter.h"
#include "outbox/FichierNetBaseBBEE.h"

#include <filesystem>
#include <map>

using namespace Quorlin;
using namespace EssaiBBEE;

namespace StockageBBEETest {

// A whole number, so midnight; mails are spaced by adding days.
constexpr TDateTime Jour = 45322.0;

// --- an outbox base that writes as an older version did ----------------------------------------

// The mails' form before 1.0.1.0, written.
class TNetEmailAncienEcrit : public TNetEmailAvant1_0_1_0 {
  QL_OBJET_SERIALISABLE(TNetEmailAncienEcrit, TNetEmailAvant1_0_1_0)
public:
  using TNetEmailAvant1_0_1_0::TNetEmailAvant1_0_1_0;

protected:
  // Writes the old form field by field. EstCompresse has no place in it, so whatever the mail held
  // is lost here. The sender is stored by its Ident, while in memory it is referenced by record
  // number, hence the conversion through IdentDe.
  void XiVersNet(TRef<IErreur>& E, const TypeEmail& A, TypeNetEmailAvant1_0_1_0& N) override {
    N.Ident = A.Ident;
    N.IdentExpediteur = IdentDe(E, BaseBBEE()->Expediteurs(), A.NumeroExpediteur);
    N.MessageId = A.MessageId;
    N.Sujet = A.Sujet;
    N.Date = A.Date;
    N.NomExpediteur = A.NomExpediteur;
    N.AUnePieceJointe = A.AUnePieceJointe;
  }
};
// Forces the class's meta information to be created during static initialisation, before a test
// needs it; the comma operator then yields true for the constant.
inline const bool GNetEmailAncienEcritDeclare = (TNetEmailAncienEcrit::MetaInfoClasse(), true);

class TNetBaseBBEEAncienne : public TNetBaseBBEE {
  QL_CLASSE(TNetBaseBBEEAncienne, TNetBaseBBEE)
public:
  using TNetBaseBBEE::TNetBaseBBEE;
  // Static because the instantiator creates the object itself and a test has no instance to
  // configure beforehand. It is shared, so a test that changes it restores 1.0.0.0.
  static inline TypeVersion VersionEcrite{1, 0, 0, 0};
  TypeVersion GetVersionLogiciel() override { return VersionEcrite; }
  void InstancierTables() override {
    // Calls the TNetBaseTrans version directly and so skips the one in TNetBaseBBEE, which leaves
    // this class free to choose the form of EMAIL. Every table must then be declared here.
    TNetBaseTrans::InstancierTables();
    TInstanciateurExpediteur::Instancier(this, 60, false);
    TInstanciateurCleChiffrement::Instancier(this, 60, false);
    if (EmailsSansCompression(GetVersion()))
      DeclarerDonnee(&CreerNetDonnee<TNetEmailAncienEcrit>, &TXiEmail::Classe(), u"EMAIL", TypeVersion{1, 0, 0}, 60,
                     false, false, TypeSensibiliteDonnees::SD_Normale);
    else
      TInstanciateurEmail::Instancier(this, 60, false);
    TInstanciateurDestinataire::Instancier(this, 60, false);
    TInstanciateurQuestionSecrete::Instancier(this, 60, false);
  }
};

class TInstanciateurAncien : public TInstanciateurBaseBBEE {
  QL_CLASSE(TInstanciateurAncien, TInstanciateurBaseBBEE)
public:
  TInstanciateurAncien() : TInstanciateurBaseBBEE(InformationEssaiBBEE().Get(), OptionNotificationBBEE) {}
  // Returns the pair through its reference parameters. The memory side is created first because
  // the network side takes it as an argument.
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseXiBBEE>(static_cast<int32_t>(AGenre));
    ANetBase = Nouveau<TNetBaseBBEEAncienne>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
  }
};

// MessageId -> EstCompresse.
std::map<String, bool> Compressions(TBaseBBEEOuverte& ABase) {
  std::map<String, bool> r;
  TXiEmail* emails = ABase.Tables()->Emails();
  for (uint32_t n : emails->GetNumeros()) r[emails->Donnees(n).MessageId] = emails->Donnees(n).EstCompresse;
  return r;
}

// Commits only if the change did not throw. On a base opened on a store, each call adds one
// command file, which the counts in the tests rely on.
void Valider(TBaseBBEEOuverte& ABase, const std::function<void()>& AChangement) {
  TRef<ITransactionBase> t = ABase.BaseXi->DemarrerTransaction(false);
  AChangement();
  t->Valider();
}

// A null result gives an empty string, so it can be used in failure messages without a check.
String TexteDe(IResultat* AResultat) { return AResultat ? TexteCompletResultat(AResultat, false, u" | ") : String(); }

// A read must succeed; a refusal shows its whole text.
void ExigerSucces(const std::function<TRef<IResultat>()>& ALecture) {
  try {
    TRef<IResultat> r = ALecture();
    // Null counts as success, and so does a result that is not an error.
    EXPECT_FALSE(r && r->EstErreur()) << U8(TexteDe(r.Get()));
  } catch (EExceptionNet& e) {
    ADD_FAILURE() << U8(e.Message()) << " : " << U8(TexteDe(e.GetResultat().Get()));
  }
}

// --- the store ---------------------------------------------------------------------------------------

// A new store gets its layout version and a base image; each committed
// transaction adds one command file; reopened, the store gives the same
// base, and a new image drops the command files.
TEST(StockageBBEE, BaseCreeePuisRelueAvecSesFichiersDeCommandes) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/" + NomFichierBaseBBEE;
  // Kept across the blocks: after reopening, the mail is looked up by this Ident rather than by
  // the record number it had before.
  uint32_t identMail = 0;
  {
    // Each block closes its store and base before the next opens the same file. The store is
    // declared before the base that uses it, so it is destroyed after it.
    TStockageBaseBBEE stockage(nom);
    TBaseBBEEOuverte b;
    ExigerSucces([&] { return OuvrirBaseBBEE(b.Net(), &stockage); });
    EXPECT_TRUE(stockage.ContientBase());
    // The first opening writes the base as an image, not as a command.
    EXPECT_EQ(stockage.NombreCommandes(), 0);
    uint32_t e = 0;
    Valider(b, [&] { e = b.AjouterExpediteur(u"a@lycee.example"); });
    Valider(b, [&] {
      const uint32_t m = b.AjouterEmail(e, u"<1>", Jour);
      identMail = b.Tables()->Emails()->IdentParNumero(m);
      b.AjouterDestinataire(m, u"d@x.example");
    });
    Valider(b, [&] { b.AjouterQuestion(e, u"Ville natale ?"); });
    // Three transactions, three files: the second holds both the mail and its recipient.
    EXPECT_EQ(stockage.NombreCommandes(), 3);
    EXPECT_EQ(stockage.MonoFichier()->LireValeur<int32_t>(CheminVersionBEE, false), 1);
  }
  {
    TStockageBaseBBEE stockage(nom);
    EXPECT_EQ(stockage.NombreCommandes(), 3);
    TBaseBBEEOuverte b;
    ExigerSucces([&] { return OuvrirBaseBBEE(b.Net(), &stockage); });
    TBaseXiBBEE* t = b.Tables();
    ASSERT_EQ(t->Emails()->NbArticles(), 1);
    const uint32_t m = t->Emails()->NumeroParIdent(identMail);
    EXPECT_EQ(t->Emails()->Donnees(m).MessageId, u"<1>");
    EXPECT_TRUE(t->Emails()->Donnees(m).EstCompresse);
    EXPECT_EQ(t->Emails()->Donnees(m).Sujet.GetEnClair(), u"Sujet de <1>");
    EXPECT_EQ(t->Destinataires()->NumerosDeEmail(m).size(), 1u);
    EXPECT_EQ(t->QuestionsSecretes()->NbArticles(), 1);
    // The fourth write is the fourth file.
    Valider(b, [&] { b.AjouterExpediteur(u"b@lycee.example"); });
    // Numbering goes on from the three files found at opening instead of starting again, hence
    // 00000004 below.
    EXPECT_EQ(stockage.NombreCommandes(), 4);
    TypeInfoFichierSfv info;
    EXPECT_TRUE(stockage.MonoFichier()->TryGetInfoFichier(u"/BaseRelationnelle/Commandes/00000004", info, false));
    // The image already contains the four transactions, so their files must go; left in place,
    // they would be applied a second time at the next opening.
    stockage.EcrireImage(ImageBaseBBEE(b.Base));
    EXPECT_EQ(stockage.NombreCommandes(), 0);
    EXPECT_FALSE(stockage.MonoFichier()->TryGetInfoFichier(CheminCommandesBEE, info, false));
  }
  TStockageBaseBBEE stockage(nom);
  TBaseBBEEOuverte b;
  ExigerSucces([&] { return OuvrirBaseBBEE(b.Net(), &stockage); });
  // Only the image is left to read, and it has to hold both senders, including the one added after
  // reopening.
  EXPECT_EQ(b.Tables()->Expediteurs()->NbArticles(), 2);
}

// A rolled back transaction leaves neither the base nor the store changed.
TEST(StockageBBEE, TransactionAnnuleeNeLaisseRienDansLeStockage) {
  QuorlinTest::TDossierTemporaire dossier;
  TStockageBaseBBEE stockage(dossier.CheminChaine() + u"/emails.bee");
  TBaseBBEEOuverte b;
  ExigerSucces([&] { return OuvrirBaseBBEE(b.Net(), &stockage); });
  {
    TRef<ITransactionBase> t = b.BaseXi->DemarrerTransaction(false);
    b.AjouterExpediteur(u"a@lycee.example");
    // Written to the store while the base's transaction is open: Annuler has to undo this file as
    // well as the record.
    stockage.MonoFichier()->EcrireValeur<TBytes>(CheminCorpsEmailBEE(1), TBytes{1, 2, 3}, false);
    t->Annuler();
  }
  EXPECT_EQ(b.Tables()->Expediteurs()->NbArticles(), 0);
  EXPECT_EQ(stockage.NombreCommandes(), 0);
  TypeInfoFichierSfv info;
  EXPECT_FALSE(stockage.MonoFichier()->TryGetInfoFichier(CheminCorpsEmailBEE(1), info, false));
}

TEST(StockageBBEE, UnStockageDUneAutreVersionEstRefuse) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/emails.bee";
  {
    // Builds a store that holds nothing but layout version 2, where a store made by
    // TStockageBaseBBEE holds 1. The block closes it before it is opened again.
    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, String(), nom, 0);
    TParentheseMft parenthese(m);
    m.EcrireValeur<int32_t>(CheminVersionBEE, 2, false);
    m.Commit();
  }
  try {
    // The refusal comes from the constructor, so no store object exists for a layout it does not
    // know.
    TStockageBaseBBEE stockage(nom);
    FAIL() << "accepté";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Version de base BEE incorrecte.");
  }
}

// --- names and paths -----------------------------------------------------------------------------

TEST(StockageBBEE, NomsEtChemins) {
  // The Ident is cut as upper 16 bits, next 8, last 8: 0xABCDEF12 gives ABCD/EF/12. Small values
  // are padded with zeros, so 0x1F gives 0000/00/1F.
  EXPECT_EQ(CheminCorpsEmailBEE(0xABCDEF12u), u"/CorpsEmail/ABCD/EF/12");
  EXPECT_EQ(CheminCorpsEmailBEE(0x1Fu), u"/CorpsEmail/0000/00/1F");
  // Eight hexadecimal digits in capitals: command 10 ends in A.
  EXPECT_EQ(CheminCommandeBEE(10), u"/BaseRelationnelle/Commandes/0000000A");
  TSystemTime t;
  t.wYear = 2024;
  t.wMonth = 1;
  t.wDay = 31;
  t.wHour = 9;
  t.wMinute = 5;
  const String horodatage = HorodatageBEE(t);
  EXPECT_EQ(horodatage, u"20240131_09h05");
  EXPECT_EQ(NomMiseDeCoteBEE(u"emails.bee", horodatage), u"emails_20240131_09h05.bee");
  // The stamp goes before .bee, not before the last extension, so the .rec1 ending stays at the
  // end.
  EXPECT_EQ(NomMiseDeCoteBEE(u"emails.bee.rec1", horodatage), u"emails_20240131_09h05.bee.rec1");
  EXPECT_EQ(NomArchiveBEE(t), u"emails_20240131_09h05.archbee");
}

// --- stored forms and versions ---------------------------------------------------------------------

// A base written by 1.0.0.0 (or stamped 2019.0.0.1) has mails without the
// compression flag: they read as uncompressed, its commands are read, and
// the base written again keeps them so.
TEST(StockageBBEE, BaseAncienneLueAvecDesCourrielsNonCompresses) {
  for (const TypeVersion& version : {TypeVersion{1, 0, 0, 0}, TypeVersion{2019, 0, 0, 1}}) {
    SCOPED_TRACE(U8(version.EnChaine()));
    // Must come before the old base is built, since its version decides how the tables are
    // declared.
    TNetBaseBBEEAncienne::VersionEcrite = version;
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/emails.bee";
    {
      TStockageBaseBBEE stockage(nom);
      TBaseBBEEOuverte ancienne(Nouveau<TInstanciateurAncien>());
      ExigerSucces([&] { return OuvrirBaseBBEE(ancienne.Net(), &stockage); });
      Valider(ancienne, [&] {
        const uint32_t e = ancienne.AjouterExpediteur(u"a@lycee.example");
        // Created as compressed, yet expected to read back as uncompressed: the old form cannot
        // carry the flag, so the value comes from the form alone.
        ancienne.AjouterEmail(e, u"<image>", Jour, true);
      });
      // In the image, then as a command.
      stockage.EcrireImage(ImageBaseBBEE(ancienne.Base));
      // The image written just before absorbed the first transaction, so <commande> is the only
      // mail held in a command file. Its sender is given by record number 1, the first one
      // created.
      Valider(ancienne, [&] { ancienne.AjouterEmail(1, u"<commande>", Jour + 1, true); });
      EXPECT_EQ(stockage.NombreCommandes(), 1);
    }
    TBytes image;
    {
      TStockageBaseBBEE stockage(nom);
      TBaseBBEEOuverte b;
      ExigerSucces([&] { return OuvrirBaseBBEE(b.Net(), &stockage); });
      // Both routes are covered: one mail comes from the image, the other from a command in the
      // old form.
      EXPECT_EQ(Compressions(b), (std::map<String, bool>{{u"<commande>", false}, {u"<image>", false}}));
      // Added through the current classes, so its flag is kept while the two old mails stay false.
      Valider(b, [&] { b.AjouterEmail(1, u"<nouveau>", Jour + 2, true); });
      image = ImageBaseBBEE(b.Base);
    }
    const std::map<String, bool> attendu{{u"<commande>", false}, {u"<image>", false}, {u"<nouveau>", true}};
    TBaseBBEEOuverte relue;
    ExigerSucces([&] { return LireBaseBBEEDepuisOctets(relue.Base, image); });
    EXPECT_EQ(Compressions(relue), attendu);
    // The store was converted when opened: its image and the command
    // written since read back the same.
    TStockageBaseBBEE stockage(nom);
    // The opening folded the old command into a new image; only the transaction that added
    // <nouveau> has left a file since.
    EXPECT_EQ(stockage.NombreCommandes(), 1);
    TBaseBBEEOuverte rouverte;
    ExigerSucces([&] { return OuvrirBaseBBEE(rouverte.Net(), &stockage); });
    EXPECT_EQ(Compressions(rouverte), attendu);
  }
  // Puts the shared version back for the tests that follow.
  TNetBaseBBEEAncienne::VersionEcrite = TypeVersion{1, 0, 0, 0};
}

TEST(StockageBBEE, BaseDe1_0_1LueAvecSonIndicateurDeCompression) {
  TNetBaseBBEEAncienne::VersionEcrite = TypeVersion{1, 0, 1, 0};
  TBytes image;
  {
    TBaseBBEEOuverte ancienne(Nouveau<TInstanciateurAncien>());
    ancienne.NouvelleEnMemoire();
    const uint32_t e = ancienne.AjouterExpediteur(u"a@lycee.example");
    ancienne.AjouterEmail(e, u"<oui>", Jour, true);
    ancienne.AjouterEmail(e, u"<non>", Jour, false);
    image = ImageBaseBBEE(ancienne.Base);
  }
  TNetBaseBBEEAncienne::VersionEcrite = TypeVersion{1, 0, 0, 0};
  TBaseBBEEOuverte b;
  ExigerSucces([&] { return LireBaseBBEEDepuisOctets(b.Base, image); });
  EXPECT_EQ(Compressions(b), (std::map<String, bool>{{u"<non>", false}, {u"<oui>", true}}));
}

TEST(StockageBBEE, CommandesLisiblesApresConversion) {
  struct TCas {
    TypeVersion Stockee, Courante;
    bool Lisibles;
  };
  // The readable cases have a stored version below the current one, both under 1.0, and a current
  // third number of 1 or 2. Equal versions need no conversion and give false, as do a target of
  // 1.0.3 and a stored 1.1. Versions with fewer numbers are accepted: 1.0 counts as older than
  // 1.0.2.
  const TCas cas[] = {
      {{1, 0, 0, 0}, {1, 0, 2, 0}, true}, {{1, 0, 0}, {1, 0, 1, 7}, true}, {{1, 0, 1, 0}, {1, 0, 2, 0}, true},
      {{1, 0, 1, 0}, {1, 0, 1, 0}, false}, {{1, 0, 2, 0}, {1, 0, 2, 0}, false}, {{1, 0}, {1, 0, 2}, true},
      {{1, 0, 0, 0}, {1, 0, 3, 0}, false}, {{1, 1, 0, 0}, {1, 0, 2, 0}, false},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(TNetBaseBBEE::CommandesLisiblesSurConversion(c.Stockee, c.Courante), c.Lisibles)
        << U8(c.Stockee.EnChaine()) << " / " << U8(c.Courante.EnChaine());
}

// The signature word of the outbox's record files is 333; a record file of
// the user base (341) is not taken for an outbox base.
TEST(StockageBBEE, SignatureAutreQue333Refusee) {
  TBytes image;
  {
    TBaseBBEEOuverte b;
    b.NouvelleEnMemoire();
    b.AjouterExpediteur(u"a@lycee.example");
    image = ImageBaseBBEE(b.Base);
  }
  ASSERT_GE(image.size(), 2u);
  // The word is little-endian: 333 = 1 * 256 + 77, so the bytes are 77 then 1.
  EXPECT_EQ(image[0] | image[1] << 8, 333);
  {
    TBaseBBEEOuverte b;
    // The untouched image is read first, so the refusal further down can only come from the
    // changed signature.
    ExigerSucces([&] { return LireBaseBBEEDepuisOctets(b.Base, image); });
    EXPECT_EQ(b.Tables()->Expediteurs()->NbArticles(), 1);
  }
  // 341 = 1 * 256 + 85: the high byte is 1 as before, and in effect only the low byte changes.
  image[0] = 341 & 0xFF;
  image[1] = 341 >> 8;
  TBaseBBEEOuverte b;
  // A refusal may come back as an error result or as an exception, and either is accepted.
  bool refuse = false;
  try {
    TRef<IResultat> r = LireBaseBBEEDepuisOctets(b.Base, image);
    refuse = r && r->EstErreur();
  } catch (const Exception&) {
    refuse = true;
  }
  EXPECT_TRUE(refuse);
  // Nothing may be half loaded: the sender present in the image must not appear.
  EXPECT_EQ(b.Tables()->Expediteurs()->NbArticles(), 0);
}

TEST(StockageBBEE, LeFichierDeLaBaseALExtensionBee) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  // Both pointers are asserted before the lines below dereference them.
  ASSERT_TRUE(b.Base->GetFichierNetBase());
  ASSERT_TRUE(b.Net()->TableStockee(u"EMAIL"));
  EXPECT_EQ(b.Base->GetFichierNetBase()->GetExtension(), u".bee");
  EXPECT_NE(dynamic_cast<TFichierNetBaseBBEE*>(b.Base->GetFichierNetBase().Get()), nullptr);
  EXPECT_EQ(b.Net()->TableStockee(u"EMAIL")->GetNom(), u"EMAIL");
  EXPECT_EQ(b.Net()->GetVersionLogiciel(), (TypeVersion{1, 0, 2, 0}));
}

} // namespace StockageBBEETest
