/*
 * Checks how tables of records are written as binary blocks and read back, mostly against bytes
 * assembled by hand. TBasePersistee joins a base in memory with two persisted tables, groups in
 * plain and users enciphered; Ecrire and Lire pass one block through a formatter over a memory
 * stream. A block is the highest Ident, the number of entries, then the entries, each opened by a
 * marker. Groups have to be read before users, whose owners are found by Ident in tables already
 * loaded. The remaining tests cover the hooks around this path (observer, delegate, actions after
 * reading, initial articles) and the converters of references and of whole bases.
 */
#include "database/persistence/NetXi.h"

#include "BaseEssai.h"
#include "database/commands/ExceptionNet.h"
#include "common/foundation/InformationApplication.h"
#include "database/persistence/DictionnaireConvertisseurs.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/FormatSerialisation.h"

#include <gtest/gtest.h>

#include <random>

using namespace Quorlin;
using namespace Essai;

namespace NetXiTest {

namespace {

using G = TypeGenreProprietaire;

// What the persisted base tells its blocks.
class TInfosBaseEssai : public TImplemente<TObjetInterfacable, IInfosNetBase> {
  QL_CLASSE(TInfosBaseEssai, TObjetInterfacable)
public:
  TRef<IInformationApplication> GetInformationApplication() override { return nullptr; }
  uint8_t GetProduitEcrivain() override { return 0; }
  TypeVersion GetVersionFichier() override { return TypeVersion(); }
  TypeVersion GetVersion() override { return TypeVersion(); }
  TypeVersion GetVersionLogiciel() override { return TypeVersion(); }
  uint32_t GetEtats() override { return Etats; }
  uint8_t GetOptions() override { return Options; }
  // States are bit numbers, not masks: state 3 sets 1 << 3, which is 8. Tests that look into Etats
  // have to shift in the same way.
  void EntrerEtat(uint8_t AEtat) override { Etats |= 1u << AEtat; }
  bool SortirEtat(uint8_t AEtat) override {
    // Taken before the bit is cleared, since the caller is told whether the state was on.
    const bool etait = (Etats & (1u << AEtat)) != 0;
    Etats &= ~(1u << AEtat);
    return etait;
  }
  uint32_t GetGenre() override { return 7; }
  bool InitialisationPartielle() override { return Partielle; }
  bool GetMarqueEntete1() override { return false; }
  bool GetMarqueEntete2() override { return false; }
  void SetMarqueEntete1(bool) override {}
  void SetMarqueEntete2(bool) override {}

  uint32_t Etats = 0;
  // Bases are detached unless a test asks otherwise. With this option the persisted table does not
  // become the delegate for the table's modifications.
  uint8_t Options = OptionBaseDetachee;
  // When true, the initial articles are not created after a table is read.
  bool Partielle = false;
};

// Persisted layouts: groups as they are; users with the owner as an Ident
// of the genre's table.
struct TypeGroupeNet {
  uint32_t Ident = 0;
  String Nom;
};
// Ident then Nom is also the order in which TOctets::Groupe lays out an entry by hand, so the two
// have to change together.
QL_CHAMPS(TypeGroupeNet, Ident, Nom)

struct TypeUtilisateurNet {
  uint32_t Ident = 0;
  String Nom;
  uint32_t Groupe = 0;
  uint8_t GenreProprietaire = 0;
  // An Ident and not a number: numbers are local to one base in memory and would mean nothing in
  // another.
  uint32_t IdentProprietaire = 0;
};
// UtilisateurClair builds the same fields in the same order, byte for byte.
QL_CHAMPS(TypeUtilisateurNet, Ident, Nom, Groupe, GenreProprietaire, IdentProprietaire)

class TNetGroupes : public TNetXi {
  QL_OBJET_SERIALISABLE(TNetGroupes, TNetXi)
public:
  using TNetXi::TNetXi;
  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<TypeGroupeNet>());
  }
  // The names "abandon" and "douteux" let a test choose the outcome from the bytes alone. The
  // first makes the reader drop the article without reporting anything; the second keeps the
  // article and reports the error.
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    const auto& p = *static_cast<const TypeGroupeNet*>(ADonnees);
    auto& g = *static_cast<TypeGroupe*>(AArticle);
    // The article is filled before the name is examined, so an article kept in spite of an error
    // has its content.
    g.Ident = p.Ident;
    g.Nom = p.Nom;
    if (p.Nom == u"abandon") return TRef<IErreur>(static_cast<IAbandonLectureArticle*>(Nouveau<TErreurAbandonLectureArticle>(u"abandonné")));
    if (p.Nom == u"douteux") return CreerErreur(u"nom douteux");
    return nullptr;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    const auto& g = *static_cast<const TypeGroupe*>(AArticle);
    // Raises where the other failures return an error, so that a test can see what the write makes
    // of an exception from a conversion.
    if (g.Nom == u"illisible") throw Exception(u"conversion impossible");
    auto& p = *static_cast<TypeGroupeNet*>(ADonnees);
    p.Ident = g.Ident;
    p.Nom = g.Nom;
    return nullptr;
  }
  // No persisted changes here: the tests use detached bases.
  uint32_t Creer(void*) override { return 0; }
  bool Modifier(uint32_t, const void*) override { return false; }
  bool Supprimer(const std::vector<uint32_t>&) override { return false; }
};

class TNetUtilisateurs : public TNetXi {
  QL_OBJET_SERIALISABLE(TNetUtilisateurs, TNetXi)
public:
  using TNetXi::TNetXi;
  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<TypeUtilisateurNet>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    const auto& p = *static_cast<const TypeUtilisateurNet*>(ADonnees);
    auto& u = *static_cast<TypeUtilisateur*>(AArticle);
    TRef<IErreur> erreur;
    u.Ident = p.Ident;
    u.Nom = p.Nom;
    u.Groupe = p.Groupe;
    u.GenreProprietaire = static_cast<G>(p.GenreProprietaire);
    // The genre has to be set first, as it selects the table in which the owner's Ident is looked
    // up. If the owner is not found, erreur is filled and returned with the rest of the user
    // already copied.
    u.Proprietaire = ConvertirIdentEnNumero(TableGenre(u.GenreProprietaire), p.IdentProprietaire, false, Table(),
                                            erreur, false, 0);
    return erreur;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    const auto& u = *static_cast<const TypeUtilisateur*>(AArticle);
    auto& p = *static_cast<TypeUtilisateurNet*>(ADonnees);
    TRef<IErreur> erreur;
    p.Ident = u.Ident;
    p.Nom = u.Nom;
    p.Groupe = u.Groupe;
    p.GenreProprietaire = static_cast<uint8_t>(u.GenreProprietaire);
    // The reverse of the reading side: the owner's number in this base becomes the Ident that the
    // file keeps.
    p.IdentProprietaire =
        ConvertirNumeroEnIdent(TableGenre(u.GenreProprietaire), u.Proprietaire, false, Table(), erreur, false, 0);
    return erreur;
  }
  uint32_t Creer(void*) override { return 0; }
  bool Modifier(uint32_t, const void*) override { return false; }
  bool Supprimer(const std::vector<uint32_t>&) override { return false; }

private:
  TXiClientServeur_* TableGenre(G AGenre) const {
    // The cast is not checked at run time, so these tables need a TBaseEssai as owner, which is
    // what TBasePersistee::Creation gives them.
    auto* base = static_cast<TBaseEssai*>(Owner());
    // A genre other than group or user gives null. Such a value can come from a damaged byte,
    // since the reading side casts the byte to the enumeration without a test.
    return AGenre == G::gpGroupe ? static_cast<TXiClientServeur_*>(base->Groupes)
           : AGenre == G::gpUtilisateur ? base->Utilisateurs : nullptr;
  }
};

struct TLibereurNetXi {
  void operator()(TNetXi* A) const {
    // Detaching comes first, while the object is still whole. Once this deleter has run, the table
    // is expected to have no delegate left.
    A->Detacher();
    A->Liberer();
  }
};

// A base of tables with its two persisted tables: users enciphered with
// the sensitive cipher.
struct TBasePersistee {
  // Members are destroyed in reverse order of declaration, so the two persisted tables go before
  // Infos and before the base whose tables they work on. Keep Base first.
  std::unique_ptr<TBaseEssai> Base = NouvelleBase();
  TRef<TInfosBaseEssai> Infos{Nouveau<TInfosBaseEssai>()};
  std::unique_ptr<TNetGroupes, TLibereurNetXi> Groupes;
  std::unique_ptr<TNetUtilisateurs, TLibereurNetXi> Utilisateurs;

  explicit TBasePersistee(uint8_t AOptions = OptionBaseDetachee) {
    // The options and the secret are set before the persisted tables are created, because Creation
    // hands both the information object and the cipher to them.
    Infos->Options = AOptions;
    // A fixed secret makes the enciphered bytes repeatable, so that TOctets::Chiffre can build the
    // expected ones.
    DonnerSecretFixe(Base->GetChiffreur().Get());
    Groupes.reset(Nouveau<TNetGroupes>(Creation(Base->Groupes, u"GROUPES", false)));
    Utilisateurs.reset(Nouveau<TNetUtilisateurs>(Creation(Base->Utilisateurs, u"UTILISATEURS", true)));
  }
  TypeCreationNetXi Creation(TXiClientServeur_* ATable, const String& ANom, bool AChiffree) {
    TypeCreationNetXi c;
    c.InfosBase = Infos.Get();
    c.Owner = Base.get();
    c.Table = ATable;
    c.Nom = ANom;
    c.Version = TypeVersion({1});
    // NombreArticlesParBloc is expected to answer 16384 / 64 = 256 for this average size, so
    // changing it changes that test.
    c.TailleMoyenne = 60;
    c.ChiffreurBase = Base->GetChiffreur().Get();
    c.PersistanceChiffree = AChiffree;
    // The sensitivity follows the same flag as the enciphering. The users' records are then
    // expected under the cipher that the tests ask for with index 1.
    c.SensibiliteDonnees = AChiffree ? TypeSensibiliteDonnees::SD_Sensible : TypeSensibiliteDonnees::SD_Normale;
    return c;
  }
};

using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;
TFormateur FormateurSur(TStream& AFlux) {
  return TFormateur(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &AFlux, false));
}

// The inner scope frees the formatter before the bytes are taken out. If Serialiser raises, the
// bytes are lost with the stream, so a test that wants the partial output keeps a stream of its
// own.
TBytes Ecrire(TCustomNetDonnee& ABloc) {
  TBytesStream flux;
  {
    TFormateur f = FormateurSur(flux);
    ABloc.Serialiser(f.get(), TFSTout::ClasseFormat());
  }
  return flux.ExtraireBytes();
}

// An exception passes through to the caller, and the articles loaded before it stay in the table,
// where the tests count them.
void Lire(TCustomNetDonnee& ABloc, const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  TFormateur f = FormateurSur(flux);
  ABloc.Deserialiser(f.get(), TFSTout::ClasseFormat());
}

// Little-endian pieces of a block, written by hand.
struct TOctets {
  TBytes Octets;
  // The low byte goes first: 3 gives 03 00 00 00.
  TOctets& U32(uint32_t A) {
    for (int i = 0; i < 4; ++i) Octets.push_back(static_cast<uint8_t>(A >> (8 * i)));
    return *this;
  }
  TOctets& U8(uint8_t A) {
    Octets.push_back(A);
    return *this;
  }
  // The length counts UTF-8 bytes and not letters: "Élèves" has 6 letters and is written with a
  // length of 8.
  TOctets& Texte(const char* AUtf8) {
    const std::string s(AUtf8);
    U32(static_cast<uint32_t>(s.size()));
    Octets.insert(Octets.end(), s.begin(), s.end());
    return *this;
  }
  TOctets& Ajouter(const TBytes& A) {
    Octets.insert(Octets.end(), A.begin(), A.end());
    return *this;
  }
  TOctets& Chiffre(const TBytes& AClair, int32_t AIndice) {
    const TBytes c = TSecretFixe::Chiffreur(AIndice)->Chiffrer(AClair);
    // The padding adds between 1 and 16 bytes. Ana's record has 20 bytes in clear and becomes 32;
    // a record of exactly 16 would become 32 as well.
    EXPECT_EQ(c.size(), (AClair.size() / 16 + 1) * 16);  // AES-CBC with padding
    return U32(static_cast<uint32_t>(c.size())).Ajouter(c);
  }
  // Opens an entry that holds an article. Low byte first, the value reads "ArTi" in the stream.
  TOctets& ArTi() { return U32(0x69547241); }
  // Stands in place of an article that could not be written and has no content after it. It reads
  // "AnEc" in the stream.
  TOctets& AnEc() { return U32(0x63456E41); }
  // An entry takes 4 bytes of marker, 4 of Ident, 4 of length and then the name, so "A" makes 13
  // bytes. The positions and sizes expected further down rest on this.
  TOctets& Groupe(uint32_t AIdent, const char* ANom) { return ArTi().U32(AIdent).Texte(ANom); }
};

// A user's record before enciphering: 17 bytes plus the name. The marker is not part of it and
// stays in clear.
TBytes UtilisateurClair(uint32_t AIdent, const char* ANom, uint32_t AGroupe, uint8_t AGenre, uint32_t AProprietaire) {
  return TOctets().U32(AIdent).Texte(ANom).U32(AGroupe).U8(AGenre).U32(AProprietaire).Octets;
}

String TexteErreur(const EExceptionNet& AException) {
  // GetResultat cannot be called on a const exception, hence the cast. Without a result the plain
  // message is used; with one, its sub-results follow, joined by " | ".
  TRef<IResultat> r = const_cast<EExceptionNet&>(AException).GetResultat();
  return r ? TexteCompletResultat(r.Get(), false, u" | ") : AException.Message();
}

} // namespace

TEST(NetXi, BlocsOctetParOctetPuisRelusDansUneBaseNeuve) {
  TBasePersistee source;
  TBaseEssai& b = *source.Base;
  TypeGroupe g1 = Groupe(u"Élèves"), g2 = Groupe(u"Profs"), g3 = Groupe(u"Temporaire");
  const uint32_t n1 = b.Groupes->CreerArticle(g1);
  b.Groupes->CreerArticle(g2);
  b.Groupes->SupprimerArticles({b.Groupes->CreerArticle(g3)});  // the highest Ident is 3, the last article's 2
  // The owner is given as the number n1 and is expected in the file as Ident 1.
  TypeUtilisateur u1 = Utilisateur(u"Ana", 2, G::gpGroupe, n1);
  const uint32_t nu1 = b.Utilisateurs->CreerArticle(u1);
  TypeUtilisateur u2 = Utilisateur(u"Bo", 0, G::gpUtilisateur, nu1);
  b.Utilisateurs->CreerArticle(u2);

  const TBytes groupes = Ecrire(*source.Groupes);
  // The header gives 3 as highest Ident although two articles remain, so that the Ident of the
  // deleted group is not given out again after a reload.
  EXPECT_EQ(groupes, TOctets().U32(3).U32(2).Groupe(1, "\xC3\x89l\xC3\xA8ves").Groupe(2, "Profs").Octets);

  // The users' records are enciphered with the sensitive cipher, one
  // length-prefixed array each.
  const TBytes utilisateurs = Ecrire(*source.Utilisateurs);
  // Whole enciphered records can be compared because the same clear bytes give the same result
  // under the fixed secret.
  EXPECT_EQ(utilisateurs, TOctets()
                              .U32(2)
                              .U32(2)
                              .ArTi()
                              .Chiffre(UtilisateurClair(1, "Ana", 2, 0, 1), 1)
                              .ArTi()
                              .Chiffre(UtilisateurClair(2, "Bo", 0, 1, 1), 1)
                              .Octets);

  // Read back into a fresh base: the same records by Ident, the highest
  // Ident restored; the owner reference comes back as a local number.
  TBasePersistee cible;
  // Creating and removing a group first moves the numbers on, so an owner copied as the source's
  // raw number would be noticed.
  TypeGroupe autre = Groupe(u"Avant");
  cible.Base->Groupes->CreerArticle(autre);
  cible.Base->Groupes->Vider();  // numbers of the fresh base start elsewhere than the source's
  Lire(*cible.Groupes, groupes);
  // Ana belongs to group 1, loaded just before. Bo belongs to Ana, whose record comes ahead of his
  // in this same block.
  Lire(*cible.Utilisateurs, utilisateurs);
  TBaseEssai& c = *cible.Base;
  EXPECT_EQ(c.Groupes->DernierIdent(), 3u);
  EXPECT_EQ(c.Utilisateurs->DernierIdent(), 2u);
  ASSERT_EQ(c.Groupes->NbArticles(), 2);
  for (uint32_t ident : {1u, 2u}) {
    SCOPED_TRACE(ident);
    EXPECT_EQ(c.Groupes->Lire(c.Groupes->NumeroParIdent(ident)).Nom,
              b.Groupes->Lire(b.Groupes->NumeroParIdent(ident)).Nom);
    const TypeUtilisateur lu = c.Utilisateurs->Lire(c.Utilisateurs->NumeroParIdent(ident));
    const TypeUtilisateur ecrit = b.Utilisateurs->Lire(b.Utilisateurs->NumeroParIdent(ident));
    EXPECT_EQ(lu.Nom, ecrit.Nom);
    EXPECT_EQ(lu.Groupe, ecrit.Groupe);
    EXPECT_EQ(lu.GenreProprietaire, ecrit.GenreProprietaire);
  }
  const TypeUtilisateur ana = c.Utilisateurs->Lire(c.Utilisateurs->NumeroParIdent(1));
  // Compared through the Ident, since the number itself differs from one base to the other.
  EXPECT_EQ(c.Groupes->IdentParNumero(ana.Proprietaire), 1u);
  const TypeUtilisateur bo = c.Utilisateurs->Lire(c.Utilisateurs->NumeroParIdent(2));
  EXPECT_EQ(bo.Proprietaire, c.Utilisateurs->NumeroParIdent(1));
  // What is read is written back the same.
  EXPECT_EQ(Ecrire(*cible.Groupes), groupes);
  EXPECT_EQ(Ecrire(*cible.Utilisateurs), utilisateurs);
}

TEST(NetXi, BlocsEndommages) {
  const TBytes suite = TOctets().U32(0x41544144).Octets;  // "DATA": the frame after the block
  // Two kinds of failure are told apart. An unknown marker or missing bytes raise
  // EExceptionLectureFichier and end the read at that point. An Ident of 0, an unwritten article
  // or a conversion error lets the following entries load and is reported at the end as
  // EExceptionDeserializationNetDonnee.
  struct Cas {
    const char* Nom;
    TBytes Bloc;
    const char16_t* Exception;  // class name, empty: none
    const char16_t* Texte;      // in the exception's text
    std::vector<String> Noms;   // the groups loaded, in order
    uint32_t DernierIdent;
    bool EtatCommandes;
  } cas[] = {
      {"unknown marker",
       TOctets().U32(2).U32(2).Groupe(1, "A").U32(0x12345678).U32(2).Texte("B").Octets,
       u"EExceptionLectureFichier", u"GROUPES - Canary article non vérifié (décalage ?)", {u"A"}, 2, false},
      {"count larger than the entries",
       TOctets().U32(3).U32(3).Groupe(1, "A").Groupe(3, "C").Ajouter(suite).Octets,
       u"EExceptionLectureFichier", u"GROUPES - Canary article non vérifié (décalage ?)", {u"A", u"C"}, 3, false},
      {"Ident 0",
       TOctets().U32(1).U32(2).Groupe(0, "Z").Groupe(1, "A").Octets,
       u"EExceptionDeserializationNetDonnee", u"LireArticle GROUPES : Ident = 0", {u"A"}, 1, false},
      {"a key the unique index refuses, retried with _dupl",
       TOctets().U32(2).U32(2).Groupe(1, "A").Groupe(2, "A").Octets, u"", u"", {u"A", u"A_dupl"}, 2, false},
      {"an article not written",
       TOctets().U32(5).U32(2).AnEc().Groupe(5, "E").Octets,
       u"EExceptionDeserializationNetDonnee", u"GROUPES - Article non écrit", {u"E"}, 5, true},
      {"Idents above the header's",
       TOctets().U32(1).U32(1).Groupe(9, "N").Octets, u"", u"", {u"N"}, 9, false},
      {"a conversion that drops the article",
       TOctets().U32(2).U32(2).Groupe(1, "abandon").Groupe(2, "B").Octets, u"", u"", {u"B"}, 2, false},
      {"a conversion error keeps the article",
       TOctets().U32(1).U32(1).Groupe(1, "douteux").Octets,
       u"EExceptionDeserializationNetDonnee", u"nom douteux", {u"douteux"}, 1, false},
      {"a header cut short", TBytes{1, 0, 0, 0, 2}, u"EExceptionLectureFichier", u"", {}, 0, false},
      {"a record cut short",
       TOctets().U32(1).U32(1).ArTi().U32(1).U32(40).Octets, u"EExceptionLectureFichier", u"", {}, 1, false},
  };
  // DernierIdent is the larger of the header's value and the Idents loaded: header 1 with article
  // 9 gives 9. A header of 5 bytes out of 8 leaves it at 0, while a cut in the first record comes
  // after the header has been applied.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBasePersistee base;
    String classe, texte;
    try {
      Lire(*base.Groupes, c.Bloc);
    } catch (const EExceptionNet& e) {
      classe = String(e.ClassName());
      texte = TexteErreur(e);
    }
    EXPECT_EQ(classe, c.Exception);
    // An empty expected text is found in whatever message there is, so the cases of missing bytes
    // check the class of the exception and not its wording.
    EXPECT_NE(texte.find(c.Texte), String::npos) << ChaineVersUtf8(texte);
    std::vector<String> noms;
    // The names are listed through the index on Ident, so the expected lists follow the Idents.
    for (uint32_t n : base.Base->Groupes->IndexIdent()->GetNumeros()) noms.push_back(base.Base->Groupes->Lire(n).Nom);
    EXPECT_EQ(noms, c.Noms);
    EXPECT_EQ(base.Base->Groupes->DernierIdent(), c.DernierIdent);
    // Only the block with an "AnEc" entry is expected to put the base in this state.
    EXPECT_EQ((base.Infos->Etats & (1u << EtatCommandesJournalisees)) != 0, c.EtatCommandes);
  }

  // A block with articles is not read into a table that has some.
  TBasePersistee pleine;
  TypeGroupe g = Groupe(u"Déjà");
  pleine.Base->Groupes->CreerArticle(g);
  try {
    Lire(*pleine.Groupes, TOctets().U32(1).U32(1).Groupe(1, "A").Octets);
    FAIL();
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_EQ(TexteErreur(e), u"Lecture table contenant des articles GROUPES");
  }
  // An empty block is: it only sets the highest Ident.
  Lire(*pleine.Groupes, TOctets().U32(8).U32(0).Octets);
  EXPECT_EQ(pleine.Base->Groupes->DernierIdent(), 8u);
}

// Damaged bytes anywhere in a block, plain or enciphered: the read ends
// normally or with an exception of the record database, never otherwise.
TEST(NetXi, OctetsAuHasardDansUnBloc) {
  TBasePersistee source;
  for (const char16_t* nom : {u"Alpha", u"Bêta", u"Gamma"}) {
    TypeGroupe g = Groupe(nom);
    source.Base->Groupes->CreerArticle(g);
    TypeUtilisateur u = Utilisateur(nom, 1, G::gpGroupe, 1);
    source.Base->Utilisateurs->CreerArticle(u);
  }
  const TBytes groupes = Ecrire(*source.Groupes);
  const TBytes utilisateurs = Ecrire(*source.Utilisateurs);
  // The seed is constant, so a run number shown in a failure can be reached again with the same
  // damage.
  std::mt19937 alea(20261214);
  for (int essai = 0; essai < 600; ++essai) {
    // Odd runs damage the enciphered users and even runs the plain groups.
    const bool chiffre = essai % 2 == 1;
    TBytes octets = chiffre ? utilisateurs : groupes;
    // From 1 to 4 bytes are replaced, possibly twice at one place or by the value already there.
    const int changements = 1 + static_cast<int>(alea() % 4);
    for (int i = 0; i < changements; ++i) octets[alea() % octets.size()] = static_cast<uint8_t>(alea());
    // About one block in four is also cut, to a length between 0 and one less than its size.
    if (alea() % 4 == 0) octets.resize(alea() % octets.size());
    TBasePersistee cible;
    // Intact groups go in first, because the users' owners are looked up there by Ident.
    Lire(*cible.Groupes, groupes);
    try {
      // The cast gives both branches of the choice one type, the common base of the two tables.
      Lire(chiffre ? static_cast<TCustomNetDonnee&>(*cible.Utilisateurs) : *cible.Groupes, octets);
    } catch (const EExceptionNet&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "essai " << essai << " : " << e.what();
    }
  }
}

// The exception from ConvertirVersPersistance is expected to come out as EExceptionEcritureFichier
// with its message as a sub-result, although the first group could be converted.
TEST(NetXi, UnArticleQuiNeSeConvertitPasFaitEchouerLEcritureEntiere) {
  TBasePersistee base;
  TypeGroupe a = Groupe(u"A"), illisible = Groupe(u"illisible");
  base.Base->Groupes->CreerArticle(a);
  base.Base->Groupes->CreerArticle(illisible);
  try {
    Ecrire(*base.Groupes);
    FAIL() << "the block was written without one of its articles";
  } catch (const EExceptionEcritureFichier& e) {
    EXPECT_EQ(TexteErreur(e),
              u"Erreur écriture données de la table GROUPES | Exception = conversion impossible");
  }
}

TEST(NetXi, UnArticleLocalNEstPasEcritEtRelitSansLui) {
  TBasePersistee base;
  TypeGroupe a = Groupe(u"A"), local = Groupe(u"Local");
  base.Base->Groupes->CreerArticle(a);
  const uint32_t n = base.Base->Groupes->CreerArticle(local);
  // This is 2 to the power 32, one more than the 32-bit Ident of TypeGroupeNet can hold. The write
  // is expected to treat the article as local.
  local.Ident = 4294767296u;
  // The qualified name calls TCustomXi's own Modifier directly and goes round an override in the
  // derived table.
  ASSERT_TRUE(base.Base->Groupes->TCustomXi::Modifier(n, &local));
  // The stream is kept here, and Ecrire is not used, because the bytes are examined after the
  // exception.
  TBytesStream flux;
  try {
    TFormateur f = FormateurSur(flux);
    base.Groupes->Serialiser(f.get(), TFSTout::ClasseFormat());
    FAIL();
  } catch (const EExceptionSerializationNetDonnee& e) {
    EXPECT_EQ(TexteErreur(e), u"Erreur de sérialisation NetDonnee GROUPES | Erreur écriture données de la table "
                              u"GROUPES | Article local pour TTableGroupes");
  }
  // The count stays at 2 and the local article's place is taken by a bare marker, so the number of
  // entries still matches the header and a reader keeps in step.
  EXPECT_EQ(flux.Bytes(), TOctets().U32(2).U32(2).Groupe(1, "A").AnEc().Octets);
}

TEST(NetXi, EnvoiPartielDesSeulsIdentsDemandes) {
  TBasePersistee base;
  for (const char16_t* nom : {u"A", u"B", u"C"}) {
    TypeGroupe g = Groupe(nom);
    base.Base->Groupes->CreerArticle(g);
  }
  base.Groupes->SetEnvoiPartiel(true);
  // The Idents are given as 3, 1 but the entries come out as 1, 3. The header keeps the highest
  // Ident of the whole table, 3, while the count falls to the two articles sent.
  base.Groupes->IdentsEnvoiPartiel.AjouterTableau({3, 1});
  EXPECT_EQ(Ecrire(*base.Groupes), TOctets().U32(3).U32(2).Groupe(1, "A").Groupe(3, "C").Octets);
  base.Groupes->SetEnvoiPartiel(false);
  // Ending the partial sending also empties the list, so the next write is complete: 8 bytes of
  // header and three entries of 13.
  EXPECT_EQ(base.Groupes->IdentsEnvoiPartiel.Nombre(), 0);
  EXPECT_EQ(Ecrire(*base.Groupes).size(), 8u + 3 * 13);
}

namespace {
// Writes down where the entries of a block are, and the articles asked for
// writing that did not exist.
class TObservateurBlocs : public TImplemente<TObjetInterfacable, IGestionDefinitionsBlocsNetXi, ITraceurArticleNonEcrit> {
  QL_CLASSE(TObservateurBlocs, TObjetInterfacable)
public:
  void MarquerArticleNonEcrit(int32_t AValeur) override { Entrees.push_back("non ecrit " + std::to_string(AValeur)); }
  // Notes an entry as "start-end", its positions in the stream. The index counts from 1, up to the
  // number of entries.
  void DefinirBlocArticle(TXiClientServeur_*, int64_t ADebut, int64_t AFin, uint32_t AIdent, int32_t AIndex,
                          uint32_t ANombre) override {
    Entrees.push_back(std::to_string(ADebut) + "-" + std::to_string(AFin) + " ident " + std::to_string(AIdent) +
                      " index " + std::to_string(AIndex) + "/" + std::to_string(ANombre));
  }
  void TracerArticleNonEcrit(TXiClientServeur_*, uint32_t ANumero) override {
    Entrees.push_back("trace " + std::to_string(ANumero));
  }
  std::vector<std::string> Entrees;
};
} // namespace

TEST(NetXi, ObservateurDesEntreesEtTraceDesArticlesInexistants) {
  TBasePersistee base;
  TRef<TObservateurBlocs> observateur(Nouveau<TObservateurBlocs>());
  base.Groupes->DefinirObservateur(observateur.Get());
  // The same object is reached in two ways: as the block's observer for the entries, and as an
  // extension of the base for the articles that do not exist.
  base.Base->Extensions()->AjouterExtension(ITraceurArticleNonEcrit::IID,
                                            static_cast<ITraceurArticleNonEcrit*>(observateur.Get()));
  for (const char16_t* nom : {u"A", u"BC"}) {
    TypeGroupe g = Groupe(nom);
    base.Base->Groupes->CreerArticle(g);
  }
  // The header fills bytes 0 to 7. "A" then takes 13 bytes, from 8 to 21, and "BC" takes 14, from
  // 21 to 35.
  Ecrire(*base.Groupes);
  // Each entry: marker, Ident and the name (length and bytes).
  EXPECT_EQ(observateur->Entrees, (std::vector<std::string>{"8-21 ident 1 index 1/2", "21-35 ident 2 index 2/2"}));

  observateur->Entrees.clear();
  TBytesStream flux;
  {
    TFormateur f = FormateurSur(flux);
    // No article has number 99. EcrireArticle called directly returns the error and does not raise
    // it, but it still writes the marker of an unwritten article.
    TRef<IErreur> erreur = base.Groupes->EcrireArticle(f.get(), TFSTout::ClasseFormat(), 99, 0);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), u"Demande écriture article inexistant");
  }
  EXPECT_EQ(flux.Bytes(), TOctets().AnEc().Octets);
  EXPECT_EQ(observateur->Entrees, std::vector<std::string>{"trace 99"});

  observateur->Entrees.clear();
  TBasePersistee cible;
  cible.Groupes->DefinirObservateur(observateur.Get());
  // The bare marker takes bytes 8 to 12, so the next entry starts at 12 and ends 13 bytes later,
  // at 25.
  EXPECT_THROW(Lire(*cible.Groupes, TOctets().U32(2).U32(2).AnEc().Groupe(2, "B").Octets),
               EExceptionDeserializationNetDonnee);
  EXPECT_EQ(observateur->Entrees, (std::vector<std::string>{"non ecrit 0", "12-25 ident 2 index 2/2"}));
  // The extension is withdrawn while the observer still exists, as the observer is declared after
  // the base and its reference is released first.
  base.Base->Extensions()->SupprimerExtension(ITraceurArticleNonEcrit::IID);
}

TEST(NetXi, DelegueDesModificationsSaufBaseDetachee) {
  // Options of 0 mean a base that is not detached, so the persisted table makes itself the
  // delegate as soon as it is created.
  TBasePersistee attachee(0);
  EXPECT_EQ(attachee.Base->Groupes->GetDelegueModifications().Get(),
            static_cast<IPersistanceXi*>(attachee.Groupes.get()));
  EXPECT_EQ(attachee.Groupes->GetNom(), u"GROUPES");
  EXPECT_EQ(attachee.Groupes->GetNomClasseTable(), u"TTableGroupes");
  // Runs TLibereurNetXi, after which the table must no longer refer to the freed object.
  attachee.Groupes.reset();
  EXPECT_EQ(attachee.Base->Groupes->GetDelegueModifications(), nullptr);

  TBasePersistee detachee;
  EXPECT_EQ(detachee.Base->Groupes->GetDelegueModifications(), nullptr);
  EXPECT_EQ(detachee.Groupes->NombreArticlesParBloc(), 16384 / 64);
}

namespace {
// Marks the groups it is activated for.
class TActionMarque : public TActionPostLectureArticle {
  QL_CLASSE(TActionMarque, TActionPostLectureArticle)
public:
  using TActionPostLectureArticle::TActionPostLectureArticle;
  TRef<IErreur> Executer(uint32_t ANumero) override {
    // The number is noted before the possible exception, so a failed run is recorded too.
    Numeros.push_back(ANumero);
    if (Lever) throw Exception(u"action en échec");
    return nullptr;
  }
  std::vector<uint32_t> Numeros;
  bool Lever = false;
};

class TNetGroupesAction : public TNetGroupes {
  QL_OBJET_SERIALISABLE(TNetGroupesAction, TNetGroupes)
public:
  using TNetGroupes::TNetGroupes;
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t AMode) override {
    TRef<IErreur> e = TNetGroupes::ConvertirDepuisPersistance(ADonnees, AArticle, AMode);
    // The action is activated during the conversion of its record. Executer is then given the
    // number of that article, and the records around it do not trigger it.
    if (static_cast<const TypeGroupeNet*>(ADonnees)->Nom == u"Marqué") Action->Activer();
    return e;
  }
  // Has to be set before a block with a group named "Marqué" is read, since the conversion uses it
  // without a test.
  TActionMarque* Action = nullptr;
};
} // namespace

TEST(NetXi, ActionApresLectureUneFoisPourLArticleQuiLActive) {
  TBasePersistee base;
  std::unique_ptr<TNetGroupesAction, TLibereurNetXi> groupes(
      Nouveau<TNetGroupesAction>(base.Creation(base.Base->Groupes, u"GROUPES", false)));
  // Frees the ordinary persisted table, so that the one with the action is the only one left on
  // these groups.
  base.Groupes.reset();
  groupes->Action = new TActionMarque(base.Base.get());
  groupes->AjouterActionPostLecture(groupes->Action);
  Lire(*groupes, TOctets().U32(3).U32(3).Groupe(1, "A").Groupe(2, "Marqué").Groupe(3, "C").Octets);
  // One number is expected out of three articles read: neither "A" nor "C" runs the action.
  EXPECT_EQ(groupes->Action->Numeros, std::vector<uint32_t>{base.Base->Groupes->NumeroParIdent(2)});

  TBasePersistee autre;
  std::unique_ptr<TNetGroupesAction, TLibereurNetXi> enEchec(
      Nouveau<TNetGroupesAction>(autre.Creation(autre.Base->Groupes, u"GROUPES", false)));
  autre.Groupes.reset();
  enEchec->Action = new TActionMarque(autre.Base.get());
  // The exception of the action must turn into an error reported at the end of the read, without
  // undoing the loading of the article.
  enEchec->Action->Lever = true;
  enEchec->AjouterActionPostLecture(enEchec->Action);
  try {
    Lire(*enEchec, TOctets().U32(1).U32(1).Groupe(1, "Marqué").Octets);
    FAIL();
  } catch (const EExceptionDeserializationNetDonnee& e) {
    EXPECT_NE(TexteErreur(e).find(u"Exception TActionPostLectureArticle.DoExecuteraction en échec"), String::npos);
  }
  EXPECT_EQ(autre.Base->Groupes->NbArticles(), 1);  // loaded all the same
}

namespace {
// Creates the group every base must have, unless asked not to.
class TGroupeAdministrateurs : public TGestionnaireArticlesInitiaux {
  QL_CLASSE(TGroupeAdministrateurs, TGestionnaireArticlesInitiaux)
public:
  explicit TGroupeAdministrateurs(TTableGroupes* ATable) : FTable(ATable) {}
  void CreerArticles(bool ASansCreation) override {
    TypeGroupe g = Groupe(u"Administrateurs");
    // ChercherNumero answers 0 when the name is not found. Searching first keeps the group from
    // being created twice when the block just read already contains it.
    if (!ASansCreation && FTable->ParNom.ChercherNumero(g) == 0) FTable->CreerArticle(g);
  }

private:
  TTableGroupes* FTable;
};
} // namespace

TEST(NetXi, ArticlesInitiauxCreesApresLaLectureDeLaTable) {
  // In a full initialisation the extra group is created after the read and takes Ident 2, next
  // after the 1 that was loaded. In a partial one the table keeps just what the block held.
  for (bool partielle : {false, true}) {
    SCOPED_TRACE(partielle);
    TBasePersistee base;
    base.Infos->Partielle = partielle;
    base.Base->EnregistrerGestionnaireArticlesInitiaux(
        &TTableGroupes::Classe(), TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGroupeAdministrateurs>(base.Base->Groupes)).Get());
    Lire(*base.Groupes, TOctets().U32(1).U32(1).Groupe(1, "A").Octets);
    EXPECT_EQ(base.Base->Groupes->NbArticles(), partielle ? 1 : 2);
    EXPECT_EQ(base.Base->Groupes->DernierIdent(), partielle ? 1u : 2u);
  }
}

namespace {
struct TypeAvecChaineEnClair {
  uint32_t Ident = 0;
  // This is the type that is refused. Its Ident neighbour is of a type that TypeGroupeNet also
  // uses and that is accepted there.
  TypeChaineChiffree Courriel;
};
QL_CHAMPS(TypeAvecChaineEnClair, Ident, Courriel)
} // namespace

TEST(NetXi, LesChainesChiffreesEnMemoireNeSontPasPersistees) {
  try {
    // The refusal comes when the serialiser is created, before any article exists, so a layout of
    // this kind cannot reach a file.
    TCustomNetTable::CreerSerialisateurArticle(InfoType<TypeAvecChaineEnClair>());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Type interdit dans une structure de ce genre");
  }
  EXPECT_NE(TCustomNetTable::CreerSerialisateurArticle(InfoType<TypeNetTelephoneChiffreSensible>()), nullptr);
}

// --- converters and reference conversions ------------------------------------------------------

TEST(DictionnaireConvertisseurs, ConversionsDeReferences) {
  std::unique_ptr<TBaseEssai> base = NouvelleBase();
  TypeGroupe g = Groupe(u"G");
  const uint32_t n = base->Groupes->CreerArticle(g);
  TXiClientServeur_* groupes = base->Groupes;
  TCustomXi* courante = base->Utilisateurs;
  // VersNumero selects the direction. A reference of 0 gives 0 silently unless ZeroErreur is set.
  // A missing one gives 42 without an error when AvecDefaut is set, otherwise 0 with an error.
  // Messages show an Ident as signed, so 4294967295 appears as -1.
  struct Cas {
    const char* Nom;
    bool VersNumero;
    uint32_t Valeur;
    bool ZeroErreur, AvecDefaut;
    uint32_t Attendu;
    String Erreur;
  } cas[] = {
      {"Ident found", true, 1, false, false, n, u""},
      {"Ident 0", true, 0, false, false, 0, u""},
      {"Ident 0 as an error", true, 0, true, false, 0,
       u"Erreur conversion désérialisation TTableUtilisateurs | Article inexistant TTableGroupes - IDENT = 0"},
      {"Ident missing, default", true, 7, false, true, 42, u""},
      {"Ident shown signed", true, 4294967295u, false, false, 0,
       u"Erreur conversion désérialisation TTableUtilisateurs | Article inexistant TTableGroupes - IDENT = -1"},
      {"number found", false, n, false, false, 1, u""},
      {"number missing", false, n + 1, false, false, 0,
       u"Erreur conversion sérialisation TTableUtilisateurs | Article inexistant TTableGroupes - Numero = " +
           IntToStr(n + 1)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<IErreur> erreur;
    const uint32_t r = c.VersNumero
                           ? ConvertirIdentEnNumero(groupes, c.Valeur, c.ZeroErreur, courante, erreur, c.AvecDefaut, 42)
                           : ConvertirNumeroEnIdent(groupes, c.Valeur, c.ZeroErreur, courante, erreur, c.AvecDefaut, 42);
    EXPECT_EQ(r, c.Attendu);
    EXPECT_EQ(erreur ? TexteCompletResultat(erreur.Get(), false, u" | ") : String(), c.Erreur);
  }
  TRef<IErreur> erreur;
  // Without a current table the message names an obsolete, deleted table in its place.
  ConvertirIdentEnNumero(groupes, 9, false, nullptr, erreur, false, 0);
  EXPECT_EQ(erreur->GetMessage(), u"Erreur conversion désérialisation Table obsolète et supprimée");
  // Emptied so that the next text can come only from the second call, which has no table to
  // search.
  erreur = nullptr;
  ConvertirNumeroEnIdent(nullptr, 9, false, courante, erreur, false, 0);
  EXPECT_EQ(TexteCompletResultat(erreur.Get(), false, u" | "),
            u"Erreur conversion sérialisation TTableUtilisateurs | Table inexistante - Numero = 9");
}

namespace {
class TConvertisseurJournal : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
  QL_CLASSE(TConvertisseurJournal, TObjetInterfacable)
public:
  TConvertisseurJournal(std::vector<std::string>& AJournal, std::string ANom, bool ALever)
      : TImplemente(false), FJournal(AJournal), FNom(std::move(ANom)), FLever(ALever) {}
  TRef<IErreur> Traiter() override {
    // Logged before the exception, so the journal also shows the converters that failed.
    FJournal.push_back(FNom);
    if (FLever) throw Exception(u"échec de " + Utf8VersChaine(FNom));
    return nullptr;
  }

private:
  std::vector<std::string>& FJournal;
  std::string FNom;
  bool FLever;
};
} // namespace

TEST(DictionnaireConvertisseurs, ConvertisseursApresLectureDansLOrdreMemeEnEchec) {
  // Declared before the dictionary because the converters keep a reference to it.
  std::vector<std::string> journal;
  TDictionnaireConvertisseurs d;
  d.AjouterConvertisseur(u"v2", Nouveau<TConvertisseurJournal>(journal, "v2", true));
  d.AjouterConvertisseur(u"v3", Nouveau<TConvertisseurJournal>(journal, "v3", false));
  // The key "v2" is already taken, so the first converter stays and "v2 bis" never reaches the
  // journal.
  d.AjouterConvertisseur(u"v2", Nouveau<TConvertisseurJournal>(journal, "v2 bis", false));  // kept once
  // The failure of v2 does not stop v3. The error is returned at the end under a common title and
  // lists just the converter that failed.
  TRef<IErreur> erreur = d.TraiterPostLecture();
  EXPECT_EQ(journal, (std::vector<std::string>{"v2", "v3"}));
  ASSERT_TRUE(erreur);
  EXPECT_EQ(TexteCompletResultat(erreur.Get(), false, u" | "),
            u"---------------------------------------\r\nCONVERTISSEURS TraiterPostLecture | échec de v2");
  // No converter was added for this table, so there is nothing to run and no error.
  EXPECT_EQ(d.TraiterPostTable(&TTableGroupes::Classe()), nullptr);
}

}  // namespace NetXiTest
