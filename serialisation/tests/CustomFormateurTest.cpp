/*
 * Checks what formatters share, through TFormateurJournal, which records each primitive as a text
 * entry in Journal and reads the entries back from Curseur. Tests write values, compare the joined
 * entries with an expected text and read them back in the same order, or fill Journal by hand to
 * present a stream that was not written by the formatter. For objects, the type name in the stream
 * leads to meta-information and its instantiator, which makes the object before Deserialiser fills
 * it. GDetruits counts destroyed nodes, to show who frees what when reading succeeds or fails. The
 * last tests cover ownership of the stream, reservation and the sizes given by the type
 * information.
 */
#include "platform/rtl/Flux.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/CustomFormateur.h"
#include "serialisation/ObjetSerialisable.h"
#include "serialisation/tests/FormateurJournal.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quorlin;
namespace Quorlin {
// The three lengths give sets of different sizes: 3 values fit in one byte, 10 need two and 20
// need three.
QL_ENUMERATION(TypeDixValeurs, dvA, dvB, dvC, dvD, dvE, dvF, dvG, dvH, dvI, dvJ)
QL_ENUMERATION(TypeTrois, trUn, trDeux, trTrois)
QL_ENUMERATION(TypeVingtValeurs, v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16, v17, v18, v19)
using TypeEnsembleDix = TEnsemble<TypeDixValeurs>;

// The int32_t has to start at a multiple of 4, so three padding bytes follow A and the record
// takes 8 bytes.
struct TypePaireTest {
  uint8_t A;
  int32_t B;
};
QL_CHAMPS(TypePaireTest, A, B)
} // namespace Quorlin

namespace CustomFormateurTest {

using QuorlinTest::TFormateurJournal;

namespace {

// Runs the action and returns the message of the E it throws, or of a class derived from E.
// Another exception or none gives a text of its own, so a failed comparison shows what happened
// instead.
template <class E> String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const E& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return u"mauvaise classe : " + Utf8VersChaine(e.what());
  }
  return u"rien levé";
}

// Frees the formatter explicitly, because letting go of the last interface reference does not.
struct TFormateur {
  TFormateurJournal* F = Nouveau<TFormateurJournal>();
  ~TFormateur() { F->Liberer(); }
  TFormateurJournal* operator->() { return F; }
};

template <class T> T AllerRetour(const T& AValeur, TypeOptionsFormateur AOptions = {}) {
  TFormateur f;
  f->MethodesParametrees()->Ecrire(AValeur, AOptions);
  T relu = f->MethodesParametrees()->Lire<T>(AOptions);
  // The cursor must stand at the end: reading has to consume exactly the entries that writing
  // produced.
  EXPECT_EQ(f->Curseur, f->Journal.size());
  return relu;
}

} // namespace

TEST(CustomFormateur, ValeursParInformationDeType) {
  TFormateur f;
  auto* m = f->MethodesParametrees();
  m->Ecrire<int8_t>(-5);
  m->Ecrire<uint8_t>(250);
  m->Ecrire<int16_t>(-300);
  m->Ecrire<uint16_t>(60000);
  m->Ecrire<int32_t>(-70000);
  m->Ecrire<uint32_t>(4000000000u);
  m->Ecrire<int64_t>(-5000000000);
  m->Ecrire<uint64_t>(18000000000000000000ull);
  // Floats are recorded as the hexadecimal of their bytes, lowest first: 1.5f is 0x3FC00000 and
  // appears as 0000C03F.
  m->Ecrire<float>(1.5f);
  m->Ecrire<double>(2.25);
  m->Ecrire(String(u"chaîne"));
  // Enumerations and Booleans are written by name, not by number. Reordering the values keeps
  // streams readable, renaming one does not.
  m->Ecrire(TypeTrois::trDeux);
  m->Ecrire(true);
  // A class reference is written as the name of its meta-information inside an element of its own,
  // and a null one as NIL.
  m->Ecrire(&TObjetSerialisable::Classe());
  m->Ecrire(static_cast<const TClasse*>(nullptr));
  // Each kind goes to its own primitive.
  EXPECT_EQ(f->Texte(),
            u"I8:-5 U8:250 I16:-300 U16:60000 I32:-70000 U32:4000000000 I64:-5000000000 "
            u"U64:18000000000000000000 F32:0000C03F F64:0000000000000240 S:chaîne S:trDeux S:True "
            u"<:NomMetaInfo S:TOBJETSERIALISABLE >: <:NomMetaInfo S:NIL >:");
  EXPECT_EQ(m->Lire<int8_t>(), -5);
  EXPECT_EQ(m->Lire<uint8_t>(), 250);
  EXPECT_EQ(m->Lire<int16_t>(), -300);
  EXPECT_EQ(m->Lire<uint16_t>(), 60000);
  EXPECT_EQ(m->Lire<int32_t>(), -70000);
  EXPECT_EQ(m->Lire<uint32_t>(), 4000000000u);
  EXPECT_EQ(m->Lire<int64_t>(), -5000000000);
  EXPECT_EQ(m->Lire<uint64_t>(), 18000000000000000000ull);
  EXPECT_EQ(m->Lire<float>(), 1.5f);
  EXPECT_EQ(m->Lire<double>(), 2.25);
  EXPECT_EQ(m->Lire<String>(), u"chaîne");
  EXPECT_EQ(m->Lire<TypeTrois>(), TypeTrois::trDeux);
  EXPECT_TRUE(m->Lire<bool>());
  EXPECT_EQ(m->Lire<const TClasse*>(), &TObjetSerialisable::Classe());
  EXPECT_EQ(m->Lire<const TClasse*>(), nullptr);
}

TEST(CustomFormateur, EnumerationsHorsDomaineEtNomsInconnus) {
  TFormateur f;
  // Out of range: refused before anything is written.
  EXPECT_EQ(MessageDe<ERangeError>([&] { f->MethodesParametrees()->Ecrire(static_cast<TypeTrois>(3)); }),
            u"Erreur d'écriture dans le flux");
  EXPECT_TRUE(f->Journal.empty());

  // Identifiers compare without regard to case.
  f->EcrireString(u"TRTROIS");
  EXPECT_EQ(f->MethodesParametrees()->Lire<TypeTrois>(), TypeTrois::trTrois);

  for (bool tolerante : {false, true}) {
    TFormateur g;
    g->EcrireString(u"trQuatre");
    TypeOptionsFormateur options;
    if (tolerante) options.Inclure(TypeOptionFormateur::ofLectureTolerante);
    if (tolerante) {
      // Starts at trTrois so that the result proves something: a tolerant read sets the first
      // value, trUn, and does not leave the variable as it was.
      auto v = static_cast<TypeTrois>(2);
      g->MethodesParametrees()->Lire(&v, options, InfoType<TypeTrois>());
      EXPECT_EQ(v, TypeTrois::trUn);
    } else {
      EXPECT_EQ(MessageDe<ERangeError>([&] { g->MethodesParametrees()->Lire<TypeTrois>(options); }),
                u"Erreur de lecture du flux");
    }
  }
}

TEST(CustomFormateur, EnsemblesParNomsDansLOrdreCroissant) {
  TFormateur f;
  // Listed out of order on purpose: the stream holds the count, then the names in the order of
  // their values, so J, A, E is written as 3, dvA, dvE, dvJ.
  const TypeEnsembleDix e{TypeDixValeurs::dvJ, TypeDixValeurs::dvA, TypeDixValeurs::dvE};
  f->MethodesParametrees()->Ecrire(e);
  EXPECT_EQ(f->Texte(), u"I32:3 S:dvA S:dvE S:dvJ");
  EXPECT_EQ(f->MethodesParametrees()->Lire<TypeEnsembleDix>(), e);
  EXPECT_EQ(AllerRetour(TypeEnsembleDix{}), TypeEnsembleDix{});

  // A bit above the highest value is refused before anything is written.
  TFormateur g;
  TypeEnsembleDix horsDomaine;
  // The values use bits 0 to 9. Bit 10 still fits in the two bytes of the set, so only an explicit
  // check against the highest value can refuse it.
  horsDomaine.FixerBit(10, true);
  EXPECT_EQ(MessageDe<ERangeError>([&] { g->MethodesParametrees()->Ecrire(horsDomaine); }),
            u"Erreur d'écriture dans le flux");
  EXPECT_TRUE(g->Journal.empty());

  // Reading clears the set first; an unknown member is skipped only when tolerant.
  for (bool tolerante : {false, true}) {
    TFormateur h;
    // The count includes the unknown name, so a tolerant read still has to consume both strings
    // before it ends with dvB alone.
    h->EcrireInteger(2);
    h->EcrireString(u"dvZ");
    h->EcrireString(u"DVB");
    TypeOptionsFormateur options;
    if (tolerante) options.Inclure(TypeOptionFormateur::ofLectureTolerante);
    // dvC is in neither string, so its absence afterwards shows that the old contents were
    // cleared.
    TypeEnsembleDix lu{TypeDixValeurs::dvC};
    if (tolerante) {
      h->MethodesParametrees()->Lire(&lu, options, InfoType<TypeEnsembleDix>());
      EXPECT_EQ(lu, TypeEnsembleDix{TypeDixValeurs::dvB});
    } else {
      EXPECT_EQ(MessageDe<ERangeError>([&] { h->MethodesParametrees()->Lire(&lu, options, InfoType<TypeEnsembleDix>()); }),
                u"Erreur de lecture du flux");
    }
  }
}

TEST(CustomFormateur, GenresNonGeres) {
  TFormateur f;
  TypePaireTest paire{1, 2};
  EXPECT_EQ(MessageDe<Exception>([&] { f->MethodesParametrees()->Ecrire(paire); }),
            u"TFormateurJournal.Write () ne sait pas écrire une donnée de type tkRecord");
  EXPECT_EQ(MessageDe<Exception>([&] { f->MethodesParametrees()->Lire<TypePaireTest>(); }),
            u"TFormateurJournal.Read () ne sait pas lire une donnée de type tkRecord");

  // A float of another precision is neither written nor read; its neighbours are.
  TInfoType etendu = InfoType<double>();
  // A copy of the information for double with only the precision changed, so any difference in
  // behaviour comes from Reel.
  etendu.Reel = TypeReel::ftExtended;
  double valeur = 9.5;
  f->EcrireInteger(1);
  f->Write(&valeur, {}, etendu);
  f->EcrireInteger(2);
  EXPECT_EQ(f->Texte(), u"I32:1 I32:2");
  EXPECT_EQ(f->LireInteger(), 1);
  // Read passes over the value as Write did, so the cursor stays in front of the 2. If only one of
  // them skipped, every later value would be read from the wrong entry.
  f->Read(&valeur, {}, etendu);
  EXPECT_EQ(valeur, 9.5);
  EXPECT_EQ(f->LireInteger(), 2);
}

TEST(CustomFormateur, TableauxEtClasses) {
  TFormateur f;
  // An array is a signed 32-bit count followed by its elements, so an empty one is just the count
  // 0. Unsigned elements use the same signed count.
  f->EcrireTableauEntiers({});
  f->EcrireTableauEntiers({-1, 2});
  f->EcrireTableauCardinaux({4000000000u});
  EXPECT_EQ(f->Texte(), u"I32:0 I32:2 I32:-1 I32:2 I32:1 U32:4000000000");
  EXPECT_TRUE(f->LireTableauEntiers().empty());
  EXPECT_EQ(f->LireTableauEntiers(), (std::vector<int32_t>{-1, 2}));
  EXPECT_EQ(f->LireTableauCardinaux(), (std::vector<uint32_t>{4000000000u}));

  // A count the stream cannot back fails at its end instead of allocating.
  TFormateur g;
  g->EcrireInteger(2000000000);
  g->EcrireInteger(1);
  EXPECT_THROW(g->LireTableauEntiers(), EReadError);

  // A type name that is not a class's.
  TFormateur h;
  // The GUID in the name keeps this type apart from others in the shared registry. It is
  // registered as a plain type, so LireClasse finds the name but gets no class from it.
  h->EcrireMetaInfo(TSingletonMetaInfo::GetMetaInfo(TGUID::Nouveau(), u"TypePasUneClasse" + TGUID::Nouveau().EnChaine()).Get());
  // Entry 0 opens the NomMetaInfo element and entry 1 is the name with its S: prefix, which
  // substr(2) removes.
  const String nom = h->Journal[1].substr(2);
  EXPECT_EQ(MessageDe<Exception>([&] { h->LireClasse(); }), u"Le type " + nom + u" n'est pas une classe");
}

// --- Objects -----------------------------------------------------------------

namespace {

// Shared by the tests that use TNoeud; each sets it to 0 just before the part it measures.
int GDetruits = 0;

// Holds another object of its kind; reading a negative value fails.
class TNoeud : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TNoeud, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
  // A node owns its child, so freeing the root frees the whole chain and counts every node in it.
  ~TNoeud() override {
    ++GDetruits;
    if (Enfant) Enfant->Liberer();
  }
  int32_t Valeur = 0;
  TNoeud* Enfant = nullptr;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    AFormateur->EcrireInteger(Valeur);
    // EcrireException takes an object pointer, where EcrireObjet takes an interface, and it
    // accepts null: the last node writes NIL and the chain ends there.
    AFormateur->EcrireException(Enfant, AFormat);
  }
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Valeur = AFormateur->LireInteger();
    // Thrown before Enfant is set, so the destructor finds a null child and frees nothing but this
    // node.
    if (Valeur < 0) throw EReadError(u"valeur négative");
    Enfant = static_cast<TNoeud*>(AFormateur->LireObjet(AFormat));
  }
};

// Offers the complete format but no meta-information, so EcrireObjet has no type name to write for
// it.
class TSansMetaInfo : public TImplemente<TObjetInterfacable, IFSTout> {
public:
  TSansMetaInfo() : TImplemente(false) {}
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
  void Deserialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
};

// An exception that crosses processes: a C++ exception that also answers
// IInterface (uncounted), its meta-information and the complete format.
class EExceptionTest : public Exception, public TAvecInterface, public IAvecMetaInfoClasse, public IFSTout {
  QL_CLASSE(EExceptionTest, Exception)
public:
  using Exception::Exception;
  EExceptionTest() = default;
  // Copies the exception part only; the interface bases start afresh. Cloner and the throw in
  // Relancer both go through it.
  EExceptionTest(const EExceptionTest& A) : Exception(A), TAvecInterface(), IAvecMetaInfoClasse(), IFSTout() {}
  Exception* Cloner() const override { return new EExceptionTest(*this); }
  // Throws a copy with the class's own type, so a handler for EExceptionTest catches it even when
  // the call was made through an Exception pointer.
  [[noreturn]] void Relancer() const override { throw *this; }

  IInterface* CommeInterface() override { return static_cast<IFSTout*>(this); }
  // IInterface is answered through IFSTout, as in CommeInterface, so both give the same pointer
  // for the same object.
  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override {
    if (AIID == IInterface::IID || AIID == IFSTout::IID) *AObjet = static_cast<IFSTout*>(this);
    else if (AIID == IAvecMetaInfoClasse::IID) *AObjet = static_cast<IAvecMetaInfoClasse*>(this);
    else return E_NOINTERFACE;
    return S_OK;
  }
  // The fixed count means that references never free the exception. A thrown one is destroyed by
  // the C++ runtime, one that was read by LibererObjet.
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) override { AFormateur->EcrireString(Message()); }
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) override { SetMessage(AFormateur->LireString()); }
};

class TInstanciateurExceptionTest : public TCustomInstanciateur {
  QL_CLASSE(TInstanciateurExceptionTest, TCustomInstanciateur)
public:
  TInstanciateurExceptionTest() : TCustomInstanciateur(&EExceptionTest::Classe()) {}
  // Starts with an empty message; Deserialiser then replaces it with the one from the stream.
  TObjet* CreerObjet() override { return new EExceptionTest(u""); }
};

TRef<IMetaInfoClasse> EExceptionTest::GetMetaInfoClasse() {
  TRef<IMetaInfoClasse> m = TSingletonMetaInfo::GetMetaInfoClasse(&Classe());
  // The instantiator is attached on the first call, and later calls find it on the shared
  // meta-information and add nothing. An exception can be read only once this has run; writing one
  // is enough, since it asks for the meta-information.
  if (!Supports<IInstanciateur>(m)) {
    auto* i = Nouveau<TInstanciateurExceptionTest>();
    // Holds a reference before the instantiator is handed over, so one taken and released during
    // the call cannot bring its count to zero.
    TRef<IInterface> garde(i->CommeInterface());
    m->AjouterExtension(IInstanciateur::IID, i);
  }
  return m;
}

} // namespace

TEST(CustomFormateur, ObjetNilEtNomNilDansUneAutreCasse) {
  TFormateur f;
  f->EcrireObjet(nullptr, TFSTout::ClasseFormat());
  f->EcrireException(nullptr, TFSTout::ClasseFormat());
  EXPECT_EQ(f->Texte(), u"<:Objet <:NomMetaInfo S:NIL >: >: <:Objet <:NomMetaInfo S:NIL >: >:");
  EXPECT_FALSE(f->LireInterface(TFSTout::ClasseFormat()));
  EXPECT_EQ(f->LireObjet(TFSTout::ClasseFormat()), nullptr);
  EXPECT_EQ(f->Curseur, f->Journal.size());

  TFormateur g;
  // NIL means a null object only in upper case. Any other spelling is looked up as a type name,
  // and here none is found.
  g->Journal = {u"<:Objet", u"<:NomMetaInfo", u"S:Nil", u">:", u">:"};
  EXPECT_EQ(MessageDe<Exception>([&] { g->LireObjet(TFSTout::ClasseFormat()); }),
            u"Les méta-informations de nom \"Nil\" sont incomplètes ou manquantes.");
}

TEST(CustomFormateur, ObjetsImbriquesAllerRetour) {
  TNoeud* racine = Nouveau<TNoeud>(false);
  racine->Valeur = 1;
  racine->Enfant = Nouveau<TNoeud>(false);
  racine->Enfant->Valeur = 2;
  TFormateur f;
  f->EcrireObjet(racine->CommeInterface(), TFSTout::ClasseFormat());
  EXPECT_EQ(f->Texte(),
            u"<:Objet <:NomMetaInfo S:TNOEUD >: I32:1 "
            u"<:Objet <:NomMetaInfo S:TNOEUD >: I32:2 <:Objet <:NomMetaInfo S:NIL >: >: >: >:");
  // Frees the child as well, so what is read below shares nothing with the objects that were
  // written.
  racine->Liberer();

  TRef<IInterface> i = f->LireInterface(TFSTout::ClasseFormat());
  auto* lu = static_cast<TNoeud*>(static_cast<TObjetSerialisable*>(Supports<IFSTout>(i).Get()));
  ASSERT_TRUE(lu && lu->Enfant);
  EXPECT_EQ(lu->Valeur, 1);
  EXPECT_EQ(lu->Enfant->Valeur, 2);
  EXPECT_EQ(lu->Enfant->Enfant, nullptr);
  // Its class is made with free-on-last-release off, but read as an
  // interface nobody else owns it: it goes with its last reference, and the
  // child it owns with it.
  GDetruits = 0;
  i = nullptr;
  EXPECT_EQ(GDetruits, 2);
}

TEST(CustomFormateur, LectureEnEchecLibereLObjet) {
  TFormateur f;
  f->Journal = {u"<:Objet", u"<:NomMetaInfo", u"S:TNOEUD", u">:", u"I32:1",
                u"<:Objet", u"<:NomMetaInfo", u"S:TNOEUD", u">:", u"I32:-1", u">:", u">:"};
  // This journal is made by hand and no TNoeud was written in this test, so the meta-information
  // is requested first for the name TNOEUD to be found.
  TNoeud::MetaInfoClasse();
  GDetruits = 0;
  // The inner node fails on -1 and is freed, then the outer one is freed as the error climbs. The
  // outer Enfant was never assigned, so nothing is freed twice.
  EXPECT_THROW(f->LireObjet(TFSTout::ClasseFormat()), EReadError);
  EXPECT_EQ(GDetruits, 2);  // the inner object and the outer one
}

TEST(CustomFormateur, ImbricationBorneeALaLecture) {
  TNoeud::MetaInfoClasse();
  // Builds a chain of AProfondeur nodes: each opens an object with the value 0, a NIL object ends
  // the chain, then one closing entry follows per node. A depth of 1 gives 5 + 5 + 1 = 11 entries.
  auto flux = [](int32_t AProfondeur) {
    std::vector<String> j;
    for (int32_t n = 0; n < AProfondeur; ++n)
      for (const char16_t* t : {u"<:Objet", u"<:NomMetaInfo", u"S:TNOEUD", u">:", u"I32:0"}) j.push_back(t);
    for (const char16_t* t : {u"<:Objet", u"<:NomMetaInfo", u"S:NIL", u">:", u">:"}) j.push_back(t);
    for (int32_t n = 0; n < AProfondeur; ++n) j.push_back(u">:");
    return j;
  };
  TFormateur admis;
  // The NIL object at the end is one more nested read, so one node fewer than the limit makes
  // exactly ProfondeurMaxObjets levels.
  admis->Journal = flux(TCustomFormateur::ProfondeurMaxObjets - 1);
  TObjet* o = admis->LireObjet(TFSTout::ClasseFormat());
  ASSERT_TRUE(o);
  LibererObjet(o);

  GDetruits = 0;
  TFormateur hostile;
  hostile->Journal = flux(5000);
  EXPECT_EQ(MessageDe<EReadError>([&] { hostile->LireObjet(TFSTout::ClasseFormat()); }),
            u"Erreur de lecture du flux");
  // One node was made at each permitted level, the next level was refused before making any, and
  // all of them were freed on the way out.
  EXPECT_EQ(GDetruits, TCustomFormateur::ProfondeurMaxObjets);  // nothing leaked
}

TEST(CustomFormateur, ObjetsRefusesEtElementFermeQuandMeme) {
  TFormateur f;
  auto* sans = Nouveau<TSansMetaInfo>();
  EXPECT_EQ(MessageDe<Exception>([&] { f->EcrireObjet(sans->CommeInterface(), TFSTout::ClasseFormat()); }),
            u"L'interface ne supporte pas IAvecMetaInfoClasse");
  // The element is opened before the type is looked up and closed even though the lookup fails, so
  // the journal stays balanced.
  EXPECT_EQ(f->Texte(), u"<:Objet >:");
  sans->Liberer();

  TFormateur g;
  TObjet brut;
  EXPECT_EQ(MessageDe<Exception>([&] { g->EcrireException(&brut, TFSTout::ClasseFormat()); }),
            u"La classe TObject n'implémente pas IInterface");
  // Here the check for an interface comes before the element is opened, so nothing at all is
  // written.
  EXPECT_TRUE(g->Journal.empty());

  // A type known by GUID only has no instantiator.
  TFormateur h;
  const String nom = u"SansInstanciateur" + TGUID::Nouveau().EnChaine();
  // The returned reference is not kept, yet the name stays known: otherwise the message below
  // would be the one about missing meta-information.
  TSingletonMetaInfo::GetMetaInfo(TGUID::Nouveau(), nom);
  h->Journal = {u"<:Objet", u"<:NomMetaInfo", u"S:" + nom, u">:", u">:"};
  EXPECT_EQ(MessageDe<Exception>([&] { h->LireObjet(TFSTout::ClasseFormat()); }),
            u"Pas d'instanciateur pour les méta-informations de nom " + nom);
}

TEST(CustomFormateur, ExceptionEcriteCommeObjetEtRelancee) {
  TFormateur f;
  try {
    // Really thrown and caught, so the object written is an exception in flight, as in actual use.
    throw EExceptionTest(u"Échec distant");
  } catch (EExceptionTest& e) {
    f->EcrireException(&e, TFSTout::ClasseFormat());
  }
  EXPECT_EQ(f->Texte(), u"<:Objet <:NomMetaInfo S:EEXCEPTIONTEST >: S:Échec distant >:");
  TObjet* lu = f->LireObjet(TFSTout::ClasseFormat());
  auto* e = dynamic_cast<Exception*>(lu);
  ASSERT_TRUE(e);
  try {
    // Relancer throws a copy, so the object that was read still belongs to this test and is freed
    // at the end.
    e->Relancer();
  } catch (const EExceptionTest& relancee) {
    EXPECT_EQ(relancee.Message(), u"Échec distant");
  }
  LibererObjet(lu);
}

// --- Life cycle -------------------------------------------------------------

namespace {
// Reports its destruction through a flag owned by the test, which can still be read once the
// stream is gone.
class TFluxSuivi : public TBytesStream {
public:
  explicit TFluxSuivi(bool& ADetruit) : FDetruit(ADetruit) {}
  ~TFluxSuivi() override { FDetruit = true; }

private:
  bool& FDetruit;
};
} // namespace

TEST(CustomFormateur, FluxPossedeOuPreteEtDernierRelache) {
  // Without a stream: its own memory stream.
  auto* propre = Nouveau<TFormateurJournal>();
  EXPECT_TRUE(dynamic_cast<TBytesStream*>(propre->Flux()));
  propre->Liberer();

  for (bool liberer : {false, true}) {
    bool detruit = false;
    // On the heap because the formatter may free it. When liberer is false the test still owns it
    // and deletes it at the end of the turn.
    auto* flux = new TFluxSuivi(detruit);
    auto* f = Nouveau<TFormateurJournal>(flux, liberer);
    EXPECT_EQ(f->Flux(), flux);
    // The last interface reference going away does not free the formatter.
    { TRef<IFormatter> ref(f); }
    EXPECT_FALSE(f->EstDetruit());
    f->Liberer();
    EXPECT_EQ(detruit, liberer);
    if (!liberer) delete flux;
  }

  TRef<IContexteSerialisation> contexte(Nouveau<TContexteSerialisation>(nullptr));
  auto* f = Nouveau<TFormateurJournal>();
  EXPECT_FALSE(f->Contexte());
  // The test keeps its own reference in contexte, so the context outlives the formatter.
  f->SetContexte(contexte.Get());
  EXPECT_EQ(f->Contexte(), contexte);
  f->Liberer();
}

TEST(CustomFormateur, ReserverAgranditSansEcrire) {
  auto* flux = new TBytesStream(TBytes{1, 2, 3});
  // The position is moved off zero because the reservation counts from there: room for 1 << 20
  // bytes after position 2 needs a capacity of at least 2 + (1 << 20). Size, position and contents
  // must not change.
  flux->SetPosition(2);
  auto* f = Nouveau<TFormateurJournal>(flux, true);
  f->Reserver(1 << 20);
  EXPECT_EQ(flux->Size(), 3);
  EXPECT_EQ(flux->Position(), 2);
  EXPECT_GE(flux->Bytes().capacity(), size_t(2 + (1 << 20)));
  f->Reserver(10);  // never shrinks
  EXPECT_GE(flux->Bytes().capacity(), size_t(2 + (1 << 20)));
  EXPECT_EQ(flux->Bytes(), (TBytes{1, 2, 3}));
  f->Liberer();
}

// --- Type information used by the formatters ---------------------------------

TEST(InfoTypeSerialisation, TaillesDeReferenceEtNomsDeGenre) {
  struct TCas {
    const TInfoType& Info;
    size_t Taille, Alignement;
    const char16_t* Genre;
  };
  const TCas cas[] = {
      {InfoType<String>(), 8, 8, u"tkUString"},
      {InfoType<std::vector<int32_t>>(), 8, 8, u"tkDynArray"},
      {InfoType<const TClasse*>(), 8, 8, u"tkClassRef"},
      {InfoType<int16_t>(), 2, 2, u"tkInteger"},
      {InfoType<double>(), 8, 8, u"tkFloat"},
      {InfoType<TypeTrois>(), 1, 1, u"tkEnumeration"},
      {InfoType<TEnsemble<TypeTrois>>(), 1, 1, u"tkSet"},
      {InfoType<TypeEnsembleDix>(), 2, 2, u"tkSet"},  // image of 2 bytes
      {InfoType<TEnsemble<TypeVingtValeurs>>(), 4, 4, u"tkSet"},  // 3 bytes rounded to 4
      {InfoType<TGUID>(), 16, 4, u"tkRecord"},
      {InfoType<TypePaireTest>(), 8, 4, u"tkRecord"},
  };
  for (const auto& c : cas) {
    // Adds the type's name to any failure below, since the cases share the same three checks.
    SCOPED_TRACE(U8(c.Info.Nom));
    EXPECT_EQ(c.Info.TailleReference, c.Taille);
    EXPECT_EQ(c.Info.AlignementReference, c.Alignement);
    EXPECT_EQ(c.Info.NomGenre(), c.Genre);
  }
  // Twenty values use bits 0 to 19, which take 3 bytes. The reference size rounds that to 4, while
  // Taille is the size of the C++ object, so the three figures must not be used for one another.
  EXPECT_EQ(InfoType<TEnsemble<TypeVingtValeurs>>().TailleImageEnsemble(), 3u);
  EXPECT_EQ(InfoType<TEnsemble<TypeVingtValeurs>>().Taille, sizeof(TEnsemble<TypeVingtValeurs>));
}

}  // namespace CustomFormateurTest
