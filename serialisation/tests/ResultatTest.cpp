/*
 * Verifies trees of results: how they are built, flattened into a list or a text, turned into
 * exceptions, and written and read back. Results are reference counted and a parent keeps its
 * children alive, so several tests count destructions or compare object identity. Round trips go
 * through AllerRetour, which uses one formatter to write and another to read over the same stream,
 * and the parameterised tests repeat them in binary and XML. The last tests write streams by hand
 * to fix the binary layout of an object: class name, number of sub-results, sub-results, then
 * message.
 */
#include "serialisation/ChainageErreurs.h"
#include "serialisation/Erreur.h"
#include "serialisation/Resultat.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/FormateurTexte.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Quorlin;

namespace ResultatTest {

namespace {

// Gives a reference at once to the new error, so a temporary made in an expression lives until the
// end of that expression and is then released.
TRef<IResultat> Erreur(const String& AMessage) { return TRef<IResultat>(CreerErreur(AMessage)); }

// A result with a title and a message, as the messages to administrators.
class TResultatTitreEssai : public TResultatAvecTitre {
  QL_OBJET_SERIALISABLE(TResultatTitreEssai, TResultatAvecTitre)
public:
  TResultatTitreEssai() = default;
  TResultatTitreEssai(String ATitre, String AMessage) : FTitre(std::move(ATitre)), FMessage(std::move(AMessage)) {}
  String GetTitre() override { return FTitre; }
  String GetMessage() override { return FMessage; }

private:
  String FTitre, FMessage;
};

// Counts destructions of TResultatCompte. Tests set it to zero first, since it keeps its value
// from one test to the next.
int GResultatsDetruits = 0;
class TResultatCompte : public TResultat {
  QL_OBJET_SERIALISABLE(TResultatCompte, TResultat)
public:
  ~TResultatCompte() override { ++GResultatsDetruits; }
};

// The tree A -> (B -> (C), D) with messages a, b, c and d.
struct TArbre {
  // The tree's nodes stay referenced here as well, so that tests can compare what the tree returns
  // with the very objects put in.
  TRef<IResultat> A = Erreur(u"a"), B = Erreur(u"b"), C = Erreur(u"c"), D = Erreur(u"d");
  TArbre() {
    // Uses both directions of attachment, child into parent and parent taking child, which must
    // give the same structure. B comes before D because it is added to A first.
    C->AjouterDans(B.Get());
    A->AjouterSousResultat(B.Get());
    D->AjouterDans(A.Get());
  }
};

using TUsineFormateur = std::function<TCustomFormateur*(TStream*)>;

// One serialisation format: Nom becomes part of the test name and Usine makes a fresh formatter
// over a given stream.
struct TFormat {
  const char* Nom;
  TUsineFormateur Usine;
};

// The binary format must stay first, because LireResultatBinaire takes it by index 0.
const TFormat GFormats[] = {
    {"binaire", [](TStream* F) -> TCustomFormateur* { return Nouveau<TBinaryFormatter>(TEncoding::UTF8(), F, false); }},
    {"xml", [](TStream* F) -> TCustomFormateur* { return Nouveau<TFormateurXml>(F, false); }},
};

// Writes with AEcrire then reads back with ALire, each through a new
// formatter of the format over one stream.
void AllerRetour(const TFormat& AFormat, const std::function<void(IFormatter*)>& AEcrire,
                 const std::function<void(IFormatter*)>& ALire) {
  // Declared before the formatters so that it outlives them both.
  TBytesStream flux;
  {
    // The block destroys the writing formatter before the stream is rewound, so nothing it does on
    // its way out can disturb the reading.
    std::unique_ptr<TCustomFormateur, TLibereurObjet> f(AFormat.Usine(&flux));
    AEcrire(f.get());
  }
  // Writing leaves the position at the end of the stream; without this the reader would find
  // nothing.
  flux.SetPosition(0);
  std::unique_ptr<TCustomFormateur, TLibereurObjet> f(AFormat.Usine(&flux));
  ALire(f.get());
}

// Returns a new object rebuilt from the stream, through the interface it supports, so callers
// compare contents and class rather than identity.
TRef<IResultat> Relire(const TFormat& AFormat, IResultat* AResultat) {
  TRef<IResultat> lu;
  AllerRetour(
      AFormat, [&](IFormatter* F) { F->EcrireObjet(AResultat, TFSTout::ClasseFormat()); },
      [&](IFormatter* F) { lu = Supports<IResultat>(F->LireInterface(TFSTout::ClasseFormat())); });
  return lu;
}

// The message read back from a binary stream made by AEcrire, or the
// message of the error raised while reading it.
String LireResultatBinaire(const std::function<void(IFormatter*)>& AEcrire, TRef<IResultat>* ALu = nullptr) {
  // Stays empty when the reading succeeds, so an empty return value means that no error was
  // raised.
  String erreur;
  AllerRetour(GFormats[0], AEcrire, [&](IFormatter* F) {
    // The error is caught inside the reading callback, so that errors raised while writing are not
    // mistaken for a refusal by the reader.
    try {
      TRef<IResultat> r = Supports<IResultat>(F->LireInterface(TFSTout::ClasseFormat()));
      // Assigned after a successful read; when reading raises, the caller's reference is left as
      // it was.
      if (ALu) *ALu = r;
    } catch (const Exception& e) {
      erreur = e.Message();
    }
  });
  return erreur;
}

} // namespace

TEST(Resultat, AplatissementEtTexteComplet) {
  TArbre t;
  // Flattening is depth first and leaves out the root: B, then its child C, then D. That makes
  // three descendants for two direct children.
  TTableauResultats tous = t.A->TousLesResultats();
  ASSERT_EQ(tous.size(), 3u);
  EXPECT_EQ(tous[0], t.B);
  EXPECT_EQ(tous[1], t.C);
  EXPECT_EQ(tous[2], t.D);
  EXPECT_EQ(t.A->NbSousResultats(), 2);
  TTableauResultats directs = t.A->SousResultats();
  ASSERT_EQ(directs.size(), 2u);
  EXPECT_EQ(directs[0], t.B) << "the same objects, not copies";
  EXPECT_EQ(TexteCompletResultat(t.A.Get(), false, u"\r\n"), u"a\r\nb\r\nc\r\nd");
  // An empty separator is used as given, so the messages run together without a default line
  // break.
  EXPECT_EQ(TexteCompletResultat(t.A.Get(), false, u""), u"abcd");

  TRef<IResultat> seul(Nouveau<TResultat>());
  EXPECT_EQ(seul->NbSousResultats(), 0);
  EXPECT_TRUE(seul->TousLesResultats().empty());
  EXPECT_EQ(TexteCompletResultat(seul.Get(), true, u"\r\n"), u"");
  // The separator comes before every descendant, also after an empty root message.
  seul->AjouterSousResultat(t.D.Get());
  EXPECT_EQ(TexteCompletResultat(seul.Get(), false, u"|"), u"|d");
}

TEST(Resultat, TitresDansLeTexteComplet) {
  TRef<IResultat> racine = Erreur(u"r");
  // Held through IResultat like the other results; the title is discovered from the object when
  // the text is made.
  TRef<IResultat> titre(static_cast<IResultat*>(Nouveau<TResultatTitreEssai>(u"T", u"m")));
  racine->AjouterSousResultat(titre.Get());
  racine->AjouterSousResultat(Erreur(u"n").Get());
  // When titles are asked for, title and message are joined by a line break whatever separator was
  // passed, so "/" stands only between results. Results without a title contribute their message
  // alone.
  EXPECT_EQ(TexteCompletResultat(racine.Get(), true, u"/"), u"r/T\r\nm/n");
  EXPECT_EQ(TexteCompletResultat(racine.Get(), false, u"/"), u"r/m/n");
}

TEST(Resultat, AjoutsIgnoresEtRepetes) {
  TRef<IResultat> r(Nouveau<TResultat>());
  TRef<IResultat> e = Erreur(u"e");
  // A null child, or a null parent to attach to, is ignored: no error is raised and no empty entry
  // is counted.
  r->AjouterSousResultat(nullptr);
  e->AjouterDans(nullptr);
  EXPECT_EQ(r->NbSousResultats(), 0);
  r->AjouterSousResultat(e.Get());
  e->AjouterDans(r.Get());
  EXPECT_EQ(r->NbSousResultats(), 2) << "the same result may be added twice";
}

TEST(Resultat, DureeDeVieDesSousResultats) {
  GResultatsDetruits = 0;
  {
    TRef<IResultat> parent = Erreur(u"p");
    // The raw pointer is handed straight over, so the parent's reference is the only one and
    // decides when the child dies.
    parent->AjouterSousResultat(Nouveau<TResultatCompte>());
    parent->AjouterSousResultat(Nouveau<TResultatCompte>());
    EXPECT_EQ(GResultatsDetruits, 0);
  }
  EXPECT_EQ(GResultatsDetruits, 2) << "a result frees its sub-results";

  GResultatsDetruits = 0;
  std::unique_ptr<Exception> e;
  {
    TRef<IResultat> r(Nouveau<TResultatCompte>());
    e = r->CreerException();
  }
  // The local reference r is gone at this point. Only the exception still holds the result, and
  // destroying the exception brings the counter to 1.
  EXPECT_EQ(GResultatsDetruits, 0) << "the exception keeps its result alive";
  e.reset();
  EXPECT_EQ(GResultatsDetruits, 1);
}

TEST(Resultat, DrapeauxEtExceptions) {
  struct Cas {
    TRef<IResultat> Resultat;
    bool Erreur, Annulation;
    // A reference to the class description itself, so the comparison below is made by address.
    const TClasse& ClasseException;
  };
  TRef<IResultat> sousErreur = Erreur(u"dessous");
  TRef<IResultat> simple(Nouveau<TResultat>());
  simple->AjouterSousResultat(sousErreur.Get());
  // The first case has an error beneath it but is not an error itself. The last shows that a
  // cancellation counts as both an error and a cancellation.
  const Cas cas[] = {
      {simple, false, false, EResultat::Classe()},
      {Erreur(u"échec"), true, false, EResultat::Classe()},
      {TRef<IResultat>(CreerErreurAnnulation(u"annulé")), true, true, EResultatAnnulation::Classe()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Resultat->GetMessage()));
    EXPECT_EQ(c.Resultat->EstErreur(), c.Erreur) << "a property of the class, not of the sub-results";
    EXPECT_EQ(c.Resultat->EstAnnulation(), c.Annulation);
    std::unique_ptr<Exception> e = c.Resultat->CreerException();
    // Demands the exact class: an exception of a class derived from the expected one would not
    // match.
    EXPECT_EQ(&e->ClasseDe(), &c.ClasseException);
    try {
      // Thrown and caught through the base class, to show that neither the message nor the link to
      // the result is lost on the way.
      e->Relancer();
    } catch (const Exception& levee) {
      EXPECT_EQ(levee.Message(), c.Resultat->GetMessage());
      EXPECT_EQ(ResultatDeException(levee), c.Resultat) << "the very object";
    }
  }
  // Null is the answer in both situations: an exception of a kind that carries no result, and one
  // that could carry a result but was given none.
  EXPECT_EQ(ResultatDeException(EConvertError(u"x")), nullptr);
  EXPECT_EQ(ResultatDeException(EResultat(nullptr)), nullptr);
}

TEST(Erreur, ChainerDansCreeLeParentUneFois) {
  // Starts empty. The first chaining creates the parent with its text; the second finds it there,
  // adds its child and leaves the text alone.
  TRef<IErreur> parent;
  CreerErreur(u"un")->ChainerDans(parent, u"parent");
  CreerErreur(u"deux")->ChainerDans(parent, u"ignoré");
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->GetMessage(), u"parent");
  EXPECT_EQ(TexteCompletResultat(parent.Get(), false, u","), u"parent,un,deux");
}

TEST(Erreur, FonctionsDeChainage) {
  TRef<IErreur> parent;
  // The cast selects the overload that takes a result, which a bare nullptr would not state.
  AjouterResultatFille(static_cast<IResultat*>(nullptr), parent, u"p");
  AjouterErreurFille(nullptr, parent, u"p");
  AjouterResultatFilleFmt(nullptr, parent, u"%s", {u"p"});
  EXPECT_FALSE(parent) << "a nil child creates nothing";

  // This first real child creates the parent, so its format gives the parent's text, "Erreur 3 sur
  // x". The formats of later calls have no effect on it.
  AjouterResultatFilleFmt(Erreur(u"a").Get(), parent, u"Erreur %d sur %s", {3, u"x"});
  AjouterResultatFilleFmt(Erreur(u"b").Get(), parent, u"autre %d", {4});
  AjouterErreurFille(CreerErreur(u"c").Get(), parent, u"ignoré");
  EXPECT_EQ(TexteCompletResultat(parent.Get(), false, u","), u"Erreur 3 sur x,a,b,c");

  // Not a result: the cast fails after the parent was made.
  TRef<IErreur> autre;
  // A serialisation context serves as an object that has an interface but is not a result.
  auto options = TRef<IInterface>(Nouveau<TContexteSerialisation>()->CommeInterface());
  EXPECT_THROW(AjouterErreurFilleFmt(options.Get(), autre, u"n%d", {1}), EInvalidCast);
  ASSERT_TRUE(autre);
  // The parent created before the failed cast is kept, with its formatted text "n1" but no child.
  // A caller that catches the error therefore still sees a parent.
  EXPECT_EQ(autre->GetMessage(), u"n1");
  EXPECT_EQ(autre->NbSousResultats(), 0);
}

// Runs each of its tests once for each entry of GFormats.
class ResultatFormats : public ::testing::TestWithParam<TFormat> {};

TEST_P(ResultatFormats, ArbreDErreursAllerRetour) {
  // The markup characters and accented letters must survive both formats, which in XML requires
  // escaping.
  TRef<IResultat> racine = Erreur(u"racine <&> été");
  TRef<IResultat> premier = Erreur(u"premier");
  // Placed two levels down, so the test shows that nesting and the class of a deep node are both
  // restored.
  premier->AjouterSousResultat(TRef<IResultat>(CreerErreurAnnulation(u"petit-enfant")).Get());
  racine->AjouterSousResultat(premier.Get());
  racine->AjouterSousResultat(Erreur(u"second").Get());

  TRef<IResultat> lu = Relire(GetParam(), racine.Get());
  ASSERT_TRUE(lu);
  // The message alone would not tell an error from a plain result, so the class of the rebuilt
  // object is checked as well.
  EXPECT_TRUE(Est<TErreur>(dynamic_cast<TObjet*>(lu.Get())));
  EXPECT_EQ(lu->GetMessage(), u"racine <&> été");
  ASSERT_EQ(lu->NbSousResultats(), 2);
  EXPECT_EQ(TexteCompletResultat(lu.Get(), false, u"|"), u"racine <&> été|premier|petit-enfant|second");
  TTableauResultats tous = lu->TousLesResultats();
  ASSERT_EQ(tous.size(), 3u);
  // Index 1 is "petit-enfant", since the flattened order is premier, petit-enfant, second. Its
  // parent at index 0 must not have become a cancellation.
  EXPECT_TRUE(tous[1]->EstAnnulation()) << "the class is kept";
  EXPECT_FALSE(tous[0]->EstAnnulation());

  // A plain result without children or message is the smallest case, and it must not come back as
  // an error.
  TRef<IResultat> vide(Nouveau<TResultat>());
  TRef<IResultat> luVide = Relire(GetParam(), vide.Get());
  ASSERT_TRUE(luVide);
  EXPECT_FALSE(luVide->EstErreur());
  EXPECT_EQ(luVide->NbSousResultats(), 0);
}

TEST_P(ResultatFormats, ExceptionDeResultatAllerRetour) {
  TRef<IResultat> erreur = Erreur(u"message du résultat");
  erreur->AjouterSousResultat(Erreur(u"détail").Get());
  // Built from the result alone; its message is taken from that result, as the check after reading
  // shows.
  const EResultatAnnulation exception(erreur.Get());
  // An exception without a result has no message to borrow, so one is set explicitly.
  EResultat sansResultat(nullptr);
  sansResultat.SetMessage(u"seul");

  // One object per stream: an XML document has one root.
  auto relire = [&](TObjet* AException) {
    std::unique_ptr<TObjet> lue;
    // LireObjet returns a bare pointer that the caller owns, so it goes directly into the
    // unique_ptr.
    AllerRetour(
        GetParam(), [&](IFormatter* F) { F->EcrireException(AException, TFSTout::ClasseFormat()); },
        [&](IFormatter* F) { lue.reset(F->LireObjet(TFSTout::ClasseFormat())); });
    return lue;
  };
  // EcrireException takes a non-const object, while the exception is declared const.
  std::unique_ptr<TObjet> lue = relire(const_cast<EResultatAnnulation*>(&exception));
  std::unique_ptr<TObjet> lueSansResultat = relire(&sansResultat);
  auto* e = dynamic_cast<EResultatAnnulation*>(lue.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), u"message du résultat");
  // The result travels inside the exception with its own children, not just as a message text.
  ASSERT_TRUE(e->GetResultat());
  EXPECT_EQ(e->GetResultat()->GetMessage(), u"message du résultat");
  EXPECT_EQ(TexteCompletResultat(e->GetResultat().Get(), false, u"/"), u"message du résultat/détail");

  auto* s = dynamic_cast<EResultat*>(lueSansResultat.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Message(), u"seul");
  // The missing result comes back as missing; no empty result is made up in its place.
  EXPECT_FALSE(s->GetResultat());
}

// The format's name ends up in the test name, so it must be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Formats, ResultatFormats, ::testing::ValuesIn(GFormats),
                         [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

TEST(Resultat, LectureDUnFluxHostileBornee) {
  // Nested deeper than a reader accepts: refused, not a stack overflow.
  TRef<IResultat> racine(Nouveau<TResultat>());
  // Moves down one level per turn, which gives a single chain five levels longer than the limit
  // rather than many children under one parent.
  TRef<IResultat> courant = racine;
  for (int i = 0; i < TResultat::ProfondeurMaxLecture + 5; ++i) {
    TRef<IResultat> enfant(Nouveau<TResultat>());
    courant->AjouterSousResultat(enfant.Get());
    courant = enfant;
  }
  // Writing the chain succeeds; it is the reader that refuses it, and its message gives the limit.
  String erreur = LireResultatBinaire([&](IFormatter* F) { F->EcrireObjet(racine.Get(), TFSTout::ClasseFormat()); });
  EXPECT_EQ(erreur, Format(Res(RS_ResultatTropProfond_D), {TResultat::ProfondeurMaxLecture}));

  // A count that claims more results than a reader accepts is refused before
  // anything is read.
  erreur = LireResultatBinaire([](IFormatter* F) {
    // Only the start of an object is written, a class name and a count. The expected error quotes
    // the reader's limit, not the count found in the stream.
    F->EcrireString(u"TRESULTAT");
    F->EcrireInteger(0x7FFFFFFF);
  });
  EXPECT_EQ(erreur, Format(Res(RS_TropDeSousResultats_D), {TResultat::NbMaxResultatsLus}));

  // Sub-objects that are not results are dropped; the count is consumed.
  TRef<IResultat> lu;
  erreur = LireResultatBinaire(
      [](IFormatter* F) {
        EExceptionSerialisable intrus(u"intrus");
        F->EcrireString(u"TERREUR");
        // Announces three sub-results: a null, an exception and a real error. Only the last is
        // kept, but the other two must be read in full, otherwise the message "fin" that follows
        // them would be misread.
        F->EcrireInteger(3);
        F->EcrireObjet(nullptr, TFSTout::ClasseFormat());
        F->EcrireException(&intrus, TFSTout::ClasseFormat());
        F->EcrireObjet(TRef<IResultat>(Erreur(u"gardé")).Get(), TFSTout::ClasseFormat());
        F->EcrireString(u"fin");
      },
      &lu);
  EXPECT_EQ(erreur, u"");
  ASSERT_TRUE(lu);
  EXPECT_EQ(TexteCompletResultat(lu.Get(), false, u"/"), u"fin/gardé");
}

TEST(Resultat, FormeBinaire) {
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireObjet(TRef<IResultat>(Erreur(u"e")).Get(), TFSTout::ClasseFormat());
  }
  // Lengths and counts take four bytes, lowest first: 7 and "TERREUR", then 0 sub-results, then 1
  // and "e". A change here would make streams unreadable to a peer that keeps the former layout.
  const TBytes attendu = {7, 0, 0, 0, 'T', 'E', 'R', 'R', 'E', 'U', 'R', 0, 0, 0, 0, 1, 0, 0, 0, 'e'};
  EXPECT_EQ(flux.Bytes(), attendu) << "name, count of sub-results, message";
}

TEST(Resultat, LireObjetRendUnObjetVivantQueLAppelantPossede) {
  // A result frees itself on its last release; reading it as a plain object
  // must not let the references taken while its members are read free it.
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    TRef<IResultat> racine = Erreur(u"racine");
    racine->AjouterSousResultat(Erreur(u"enfant").Get());
    f->EcrireObjet(racine.Get(), TFSTout::ClasseFormat());
  }
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  // Held as a bare pointer on purpose, since this call, unlike LireInterface, hands over an object
  // without a counted reference.
  TObjet* objet = f->LireObjet(TFSTout::ClasseFormat());
  ASSERT_TRUE(objet);
  auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet);
  ASSERT_TRUE(interfacable);
  // The count must be exactly zero: a higher one would leave the object alive after the caller's
  // last release.
  EXPECT_EQ(interfacable->CompteurReferences(), 0);
  // The caller's first reference takes it over, and its release frees it.
  TRef<IResultat> lu = Supports<IResultat>(interfacable->CommeInterface());
  ASSERT_TRUE(lu);
  // Reading the whole tree shows that the object and its child are still intact after the first
  // reference was taken.
  EXPECT_EQ(TexteCompletResultat(lu.Get(), false, u"/"), u"racine/enfant");
}

}  // namespace ResultatTest
