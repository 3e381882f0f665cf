/*
 * Checks how metadata entries are declared in the process-wide registry and found again by GUID,
 * class or name, and how serialisation builds on them. An object is written as its class name
 * followed by its state; reading uses that name to choose the class to create. The formatter
 * journals what it writes as text tokens, and the tests read the values back in writing order.
 * Further tests cover which interface a format calls on an object, how contexts defer to their
 * parent, and the typed value methods. Entries outlive the test that declared them, so an ad hoc
 * name must be unique while the fixture classes keep fixed ones.
 */
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/CustomMethodes.h"
#include "serialisation/MetaInfo.h"
#include "serialisation/ObjetSerialisable.h"
#include "serialisation/tests/FormateurJournal.h"

#include <gtest/gtest.h>

using namespace Quorlin;
namespace MetaInfoTest {

using QuorlinTest::TFormateurJournal;

namespace {

// The registry is process-wide: every test declares under fresh GUIDs and names.
String NomUnique(const char16_t* APrefixe) { return APrefixe + TGUID::Nouveau().EnChaine(); }

// Three levels below TObjet, so that asking for the lowest class shows whether the entries of its
// ancestors are created along with it.
class TAncetreTest : public TObjet {
  QL_CLASSE(TAncetreTest, TObjet)
};
class TParentTest : public TAncetreTest {
  QL_CLASSE(TParentTest, TAncetreTest)
};
class TEnfantTest : public TParentTest {
  QL_CLASSE(TEnfantTest, TParentTest)
};

// Same name as TEnfantTest, another class.
namespace autre {
class TEnfantTest : public TObjet {
  QL_CLASSE(TEnfantTest, TObjet)
};
} // namespace autre

class TPointSerialisable : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TPointSerialisable, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
  int32_t X = 0;
  String Nom;
  // The order of the fields is the format: no field names are written, so Deserialiser must read X
  // and then Nom. With X = 7 and Nom = "é" the journal receives "I32:7 S:é".
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur->EcrireInteger(X);
    AFormateur->EcrireString(Nom);
  }
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    X = AFormateur->LireInteger();
    Nom = AFormateur->LireString();
  }
};

// Adds nothing: readable by name all the same.
class TPointDerive : public TPointSerialisable {
  // Gives the subclass its own registry entry. Serialiser is inherited, yet the name written is
  // TPOINTDERIVE, so reading creates the subclass and not its base.
  QL_OBJET_SERIALISABLE(TPointDerive, TPointSerialisable)
public:
  using TPointSerialisable::TPointSerialisable;
};

} // namespace

TEST(MetaInfo, DeclarationSousGuidEtRechercheParNomSansCasse) {
  const TGUID guid = TGUID::Nouveau();
  const String nom = NomUnique(u"TDateTimeTest");
  const String autreNom = NomUnique(u"Alias");
  // The list holds further names for the same entry; the lookups below find it by the main name or
  // the alias in any casing.
  TRef<IMetaInfo> m = TSingletonMetaInfo::GetMetaInfo(guid, nom, {autreNom});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetNom(), nom);  // casing kept
  for (const String& n : {nom, AnsiUpperCase(nom), AnsiLowerCase(nom), AnsiLowerCase(autreNom)})
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(n), m) << U8(n);

  auto cache = Supports<ICacheGuid>(m);
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->GetGuid(), guid);
  EXPECT_TRUE(cache->GetGuidConnu());

  // The second declaration returns the first entry and adds no name.
  const String nomIgnore = NomUnique(u"Ignore");
  // The GUID decides: since it is already known, the existing entry comes back and the new name is
  // dropped, which is why the next lookup by that name is empty.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(guid, nomIgnore, {}), m);
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(nomIgnore));
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(NomUnique(u"Inconnu")));
}

TEST(MetaInfo, NomPartageIntrouvableMaisEntreesAccessiblesParGuid) {
  const String nom = NomUnique(u"Partage");
  const TGUID g1 = TGUID::Nouveau(), g2 = TGUID::Nouveau();
  TRef<IMetaInfo> m1 = TSingletonMetaInfo::GetMetaInfo(g1, nom);
  // The second name differs from the first only in case, which is enough to make it shared. A
  // shared name then finds nothing, rather than the entry that was declared first.
  TRef<IMetaInfo> m2 = TSingletonMetaInfo::GetMetaInfo(g2, AnsiLowerCase(nom));
  EXPECT_NE(m1, m2);
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(nom));
  // Under a known GUID a declaration acts as a lookup, so both entries stay reachable although
  // their common name finds neither.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(g1, u"", {}), m1);
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(g2, u"", {}), m2);
}

TEST(MetaInfo, EntreesDeClasseAvecAncetresEtHomonymes) {
  // A null class gives a null entry, not an exception.
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoClasse(nullptr));

  TRef<IMetaInfoClasse> enfant = TSingletonMetaInfo::GetMetaInfoClasse(&TEnfantTest::Classe());
  ASSERT_TRUE(enfant);
  // A class entry carries its name in upper case, unlike entries declared under a GUID, which keep
  // the casing they were given.
  EXPECT_EQ(enfant->GetNom(), u"TENFANTTEST");
  EXPECT_EQ(enfant->GetClasse(), &TEnfantTest::Classe());
  // Every ancestor got its entry, up to the root whose parent has none.
  std::vector<String> chaine;
  // The walk ends at the null parent of the root's entry, giving four names from TENFANTTEST to
  // TOBJECT.
  for (TRef<IMetaInfoClasse> m = enfant; m; m = m->GetMetaInfoParent()) chaine.push_back(m->GetNom());
  EXPECT_EQ(chaine, (std::vector<String>{u"TENFANTTEST", u"TPARENTTEST", u"TANCETRETEST", u"TOBJECT"}));
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoClasse(&TEnfantTest::Classe()), enfant);
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"TParentTest"),
            TRef<IMetaInfo>(TSingletonMetaInfo::GetMetaInfoClasse(&TParentTest::Classe())));
  auto cache = Supports<ICacheGuid>(enfant);
  // A class entry has no GUID of its own, so GetGuidConnu has to be consulted before GetGuid is
  // relied on: here the latter returns just a default TGUID.
  EXPECT_FALSE(cache->GetGuidConnu());
  EXPECT_EQ(cache->GetGuid(), TGUID{});

  // Two classes of one name: two entries, the name finds neither.
  TRef<IMetaInfoClasse> homonyme = TSingletonMetaInfo::GetMetaInfoClasse(&autre::TEnfantTest::Classe());
  EXPECT_NE(homonyme, enfant);
  EXPECT_EQ(homonyme->GetClasse(), &autre::TEnfantTest::Classe());
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"TEnfantTest"));
  // Asked again, each class gets its own entry back, not its namesake's.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoClasse(&autre::TEnfantTest::Classe()), homonyme);
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoClasse(&TEnfantTest::Classe()), enfant);

  // An entry is itself an object whose class has an entry.
  auto avec = Supports<IAvecMetaInfoClasse>(enfant);
  ASSERT_TRUE(avec);
  EXPECT_EQ(avec->GetMetaInfoClasse()->GetClasse(), &TMetaInfoClasse::Classe());
}

TEST(ObjetSerialisable, InstanciateursAttachesUneFoisEtObjetDeLaSousClasse) {
  // MetaInfoClasse returns the entry with its instantiators already attached; asking again below
  // must give the same entry and the same instantiator, not a replacement.
  TRef<IMetaInfoClasse> m = TPointDerive::MetaInfoClasse();
  auto i1 = Supports<IInstanciateur>(m);
  ASSERT_TRUE(i1);
  EXPECT_TRUE(Supports<IInstanciateurObjetSerialisable>(m));
  EXPECT_EQ(TPointDerive::MetaInfoClasse(), m);
  EXPECT_EQ(Supports<IInstanciateur>(m), i1);
  // A second declaration leaves the first instantiators in place.
  TObjetSerialisable::DeclarerMetaInfo(TPointDerive::ClasseSerialisable(), m.Get());
  EXPECT_EQ(Supports<IInstanciateur>(m), i1);

  // Found by name; the object made is of the subclass, not freed on release.
  TRef<IMetaInfo> parNom = TSingletonMetaInfo::GetMetaInfoParNom(u"tpointderive");
  ASSERT_TRUE(parNom);
  // The object comes back without reference counting. Taking and dropping an interface on it below
  // does not destroy it, so the caller has to end it with LibererObjet.
  TObjet* objet = Supports<IInstanciateur>(parNom)->CreerObjet();
  ASSERT_TRUE(objet);
  EXPECT_EQ(&objet->ClasseDe(), &TPointDerive::Classe());
  { TRef<IInterface> i(InterfaceDeObjet(objet)); }
  LibererObjet(objet);

  // Created with true, the object is left to its references: the TRef below is its owner and the
  // test does not free it explicitly, unlike the objects built with false.
  auto* viaSerialisable = Supports<IInstanciateurObjetSerialisable>(m)->CreerObjetSerialisable(true);
  TRef<IAvecMetaInfoClasse> ref(viaSerialisable);
  EXPECT_EQ(ref->GetMetaInfoClasse(), m);  // the object's actual class
}

TEST(ObjetSerialisable, EcritEtRelitParSonNom) {
  TFormateurJournal* f = Nouveau<TFormateurJournal>();
  // Built with false, so the interface handed to EcrireObjet does not govern its lifetime; the
  // test frees it with Liberer.
  TPointDerive* p = Nouveau<TPointDerive>(false);
  p->X = 7;
  p->Nom = u"é";
  f->EcrireObjet(p->CommeInterface(), TFSTout::ClasseFormat());
  EXPECT_EQ(f->Texte(), u"<:Objet <:NomMetaInfo S:TPOINTDERIVE >: I32:7 S:é >:");
  // No class is passed in: the name read from the journal selects it. The object returned belongs
  // to the caller, hence LibererObjet below.
  TObjet* relu = f->LireObjet(TFSTout::ClasseFormat());
  // Has to be an ASSERT: the static_casts that follow are valid only for this class, so the test
  // must stop here if another was created.
  ASSERT_TRUE(Est<TPointDerive>(relu));
  EXPECT_EQ(static_cast<TPointDerive*>(relu)->X, 7);
  EXPECT_EQ(static_cast<TPointDerive*>(relu)->Nom, u"é");
  LibererObjet(relu);
  p->Liberer();

  // The base writes nothing: a class that adds no state is its name alone.
  TFormateurJournal* g = Nouveau<TFormateurJournal>();
  TObjetSerialisable* vide = Nouveau<TObjetSerialisable>(false);
  g->EcrireObjet(vide->CommeInterface(), TFSTout::ClasseFormat());
  EXPECT_EQ(g->Texte(), u"<:Objet <:NomMetaInfo S:TOBJETSERIALISABLE >: >:");
  vide->Liberer();
  g->Liberer();
  f->Liberer();
}

// --- Formats -----------------------------------------------------------------

namespace {

// Records which of its serialisation interfaces a format called, and with
// which format.
class TObjetFormats
    : public TImplemente<TObjetInterfacable, IFSTout, IFSPourTrace, IFSSerialisationGeneriqueV1> {
public:
  // Without reference counting, an interface taken and released during the dispatch cannot destroy
  // the object before the test has read Appel.
  TObjetFormats() : TImplemente(false) {}
  String Appel;
  TypeClasseFormatSerialisation FormatRecu = nullptr;
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation F) override { Noter(u"Serialiser", F); }
  void Deserialiser(IFormatter*, TypeClasseFormatSerialisation F) override { Noter(u"Deserialiser", F); }
  void SerialiserPourTrace(IFormatter*, TypeClasseFormatSerialisation F) override { Noter(u"PourTrace", F); }
  void SerialiserV1(IFormatter*, TypeClasseFormatSerialisation F) override { Noter(u"V1", F); }
  void DeserialiserV1(IFormatter*, TypeClasseFormatSerialisation F) override { Noter(u"DeV1", F); }

private:
  // Keeps the last call only, so the test uses a new object for each case. FormatRecu stays null
  // if no method was called.
  void Noter(const String& A, TypeClasseFormatSerialisation F) { Appel = A; FormatRecu = F; }
};

// Offers the general interface alone, so the narrower formats have nothing but IFSTout to fall
// back on.
class TObjetToutSeul : public TImplemente<TObjetInterfacable, IFSTout> {
public:
  TObjetToutSeul() : TImplemente(false) {}
  String Appel;
  TypeClasseFormatSerialisation FormatRecu = nullptr;
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation F) override { Appel = u"Serialiser"; FormatRecu = F; }
  void Deserialiser(IFormatter*, TypeClasseFormatSerialisation F) override { Appel = u"Deserialiser"; FormatRecu = F; }
};

class TObjetSansFormat : public TObjetInterfacable {
public:
  TObjetSansFormat() : TObjetInterfacable(false) {}
};

} // namespace

TEST(FormatSerialisation, AiguillageVersLInterfaceDuFormatOuSonRepli) {
  struct TCas {
    TypeClasseFormatSerialisation Format;
    bool Ecriture;
    const char16_t* AppelComplet;  // object offering every interface
    const char16_t* AppelRepli;    // object offering IFSTout only
  };
  // Writing falls back on IFSTout for both narrower formats. Reading does so for
  // TFSSerialisationGeneriqueV1 but not for TFSPourTrace, which is write-only: it calls nothing,
  // even on an object that has Deserialiser.
  const TCas cas[] = {
      {TFSTout::ClasseFormat(), true, u"Serialiser", u"Serialiser"},
      {TFSTout::ClasseFormat(), false, u"Deserialiser", u"Deserialiser"},
      {TFSPourTrace::ClasseFormat(), true, u"PourTrace", u"Serialiser"},
      {TFSPourTrace::ClasseFormat(), false, u"", u""},
      {TFSSerialisationGeneriqueV1::ClasseFormat(), true, u"V1", u"Serialiser"},
      {TFSSerialisationGeneriqueV1::ClasseFormat(), false, u"DeV1", u"Deserialiser"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Format->ClassName()) + (c.Ecriture ? " écriture" : " lecture"));
    auto* complet = Nouveau<TObjetFormats>();
    auto* repli = Nouveau<TObjetToutSeul>();
    for (TObjet* o : {static_cast<TObjet*>(complet), static_cast<TObjet*>(repli)}) {
      // A null formatter will do because the methods of both test objects ignore it.
      if (c.Ecriture) c.Format->SerialiserObjet(o, nullptr);
      else c.Format->DeserialiserObjet(o, nullptr);
    }
    EXPECT_EQ(complet->Appel, c.AppelComplet);
    EXPECT_EQ(repli->Appel, c.AppelRepli);
    // The fallback passes on the format the call came through.
    if (*c.AppelRepli) {
      // For example, TFSPourTrace reaches Serialiser with TFSPourTrace as its format, not TFSTout,
      // so an object can still tell why it is being written. Where nothing was called there is no
      // format to compare, hence the guard.
      EXPECT_EQ(repli->FormatRecu, c.Format);
    }
    complet->Liberer();
    repli->Liberer();
  }
  // No interface, or no IInterface at all: silently skipped.
  auto* rien = Nouveau<TObjetSansFormat>();
  // Nothing is compared: the call only has to return, as an exception would fail the test.
  TFSTout::ClasseFormat()->SerialiserObjet(rien, nullptr);
  rien->Liberer();
  TAncetreTest brut;
  TFSTout::ClasseFormat()->SerialiserObjet(&brut, nullptr);
}

TEST(FormatSerialisation, InterfacesDeFormatDeclareesAuDemarrage) {
  // The test declares none of these names itself, so the entries must already exist when it
  // starts.
  for (const char16_t* nom : {u"IFSTout", u"IFSPourTrace", u"IFSSerialisationGeneriqueV1",
                              u"IFSSerialisationGeneriqueV1SousParametre"}) {
    TRef<IMetaInfo> m = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    ASSERT_TRUE(m) << U8(nom);
    EXPECT_EQ(m->GetNom(), nom);
  }
  EXPECT_EQ(Supports<ICacheGuid>(TSingletonMetaInfo::GetMetaInfoParNom(u"IFSTout"))->GetGuid(), IFSTout::IID);
}

// --- Context -----------------------------------------------------------------

TEST(ContexteSerialisation, ChaineDeParentsEtNomsSensiblesALaCasse) {
  TRef<IContexteSerialisation> parent(Nouveau<TContexteSerialisation>(nullptr));
  TRef<IContexteSerialisation> enfant(Nouveau<TContexteSerialisation>(parent.Get()));
  // Contexts serve here merely as handy objects with an interface; what they contain plays no
  // part.
  TRef<IInterface> a(Nouveau<TContexteSerialisation>(nullptr)->CommeInterface());
  TRef<IInterface> b(Nouveau<TContexteSerialisation>(nullptr)->CommeInterface());
  // These live on the stack, so a context must only refer to the objects given to DefinirObjet and
  // never free them.
  TAncetreTest objetParent, objetEnfant;

  parent->DefinirInterface(u"Interlocuteur", a.Get());
  parent->DefinirObjet(u"Objet", &objetParent);
  enfant->DefinirInterface(u"Interlocuteur", b.Get());
  enfant->DefinirObjet(u"Objet", &objetEnfant);
  EXPECT_EQ(enfant->GetInterface(u"Interlocuteur"), b);
  EXPECT_EQ(enfant->GetObjet(u"Objet"), &objetEnfant);

  // Removing the name here shows the parent's again; the parent is unchanged.
  enfant->DefinirInterface(u"Interlocuteur", nullptr);
  // Null removes the definition instead of being stored; a stored null would go on hiding the
  // parent's object.
  enfant->DefinirObjet(u"Objet", nullptr);
  EXPECT_EQ(enfant->GetInterface(u"Interlocuteur"), a);
  EXPECT_EQ(enfant->GetObjet(u"Objet"), &objetParent);

  // Starts out non-null so that the failed lookup is seen to clear it. Context names are
  // case-sensitive, unlike registry names.
  TRef<IInterface> trouve = b;
  EXPECT_FALSE(enfant->TryGetInterface(u"interlocuteur", trouve));
  EXPECT_FALSE(trouve);
  TObjet* objet = &objetEnfant;
  EXPECT_FALSE(parent->TryGetObjet(u"objet", objet));
  EXPECT_EQ(objet, nullptr);
  try {
    enfant->GetInterface(u"INTERLOCUTEUR");
    // Reached only if GetInterface did not throw. The Get methods throw for a missing name, where
    // the TryGet ones return false.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Élément introuvable");
  }
  EXPECT_THROW(enfant->GetObjet(u"Absent"), Exception);
}

// --- Typed value methods -----------------------------------------------------

TEST(CustomMethodes, EcritureLectureEtMetaInformations) {
  auto* f = Nouveau<TFormateurJournal>();
  TMethodesByte::Serialiser(200, f, TFSTout::ClasseFormat());
  // 45000.5 has an exact binary representation, so the value read back can be compared for strict
  // equality.
  TMethodesDateTime::Serialiser(45000.5, f, TFSTout::ClasseFormat());
  TMethodesIntegerDynArray::Serialiser({1, -2}, f, TFSTout::ClasseFormat());
  EXPECT_EQ(f->Journal.front(), u"I32:200");  // a byte travels as a 32-bit integer
  EXPECT_EQ(f->Journal[1].substr(0, 3), u"DT:");
  // The reads must follow the order of the writes: byte, date, then array.
  EXPECT_EQ(TMethodesByte::Deserialiser(f, nullptr), 200);
  EXPECT_EQ(TMethodesDateTime::Deserialiser(f, nullptr), 45000.5);
  EXPECT_EQ(TMethodesIntegerDynArray::Deserialiser(f, nullptr), (std::vector<int32_t>{1, -2}));
  f->Liberer();

  TRef<IMetaInfo> octet = TMethodesByte::DeclarerMetaInfo();
  TRef<IMetaInfo> entier = TMethodesInteger::DeclarerMetaInfo();
  EXPECT_EQ(TMethodesByte::DeclarerMetaInfo(), octet);
  EXPECT_NE(octet, entier);
  // With both entries declared, neither name finds anything; code that needs the integer entry has
  // to go through DeclarerMetaInfo or its GUID.
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"INTEGER"));
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"LongInt"));
  // The GUID is spelled out so that a change to the declared one shows up here.
  EXPECT_EQ(Supports<ICacheGuid>(octet)->GetGuid(), TGUID::De("{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}"));
  TRef<IMetaInfo> date = TMethodesDateTime::DeclarerMetaInfo();
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"tdatetime"), date);
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"UINT32"), TMethodesCardinal::DeclarerMetaInfo());

  String s = u"x";
  TMethodesString::Vider(s, false);
  EXPECT_TRUE(TMethodesString::EstValeurNulle(s));
  EXPECT_EQ(TMethodesString::Comparer(u"Élan", u"éLAN", 0, nullptr), 0);
  // Case is ignored, so "a" sorts before "B" and gives -1; by character code, 97 against 66, it
  // would come after. Passing 1 as the third argument reverses the sign.
  EXPECT_EQ(TMethodesString::Comparer(u"a", u"B", 0, nullptr), -1);
  EXPECT_EQ(TMethodesString::Comparer(u"a", u"B", 1, nullptr), 1);
}

}  // namespace MetaInfoTest
