/*
 * Sends typed parameters through the binary formatter and back, and pins the forms written, the
 * copy rules of Affecter, the state at creation and the links between a parameter class and its
 * data type. Ecrire and Lire each build their own stream and formatter, so nothing but the bytes
 * passes from writing to reading. Parametre supplies the filled objects, and VerifierAllerRetour
 * chains the three helpers for one class. Where the order of primitives matters, a journal
 * formatter takes the place of the binary one. The last two tests leave streams aside and compare
 * meta-information entries by address.
 */
#include "serialisation/CustomParametre.h"

#include "FormateurJournal.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Quorlin;

namespace CustomParametreTest {
using QuorlinTest::TFormateurJournal;

namespace {

using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// The result is borrowed from F and must not outlive it.
IFormatter* Formateur(const TFormateur& F) { return static_cast<IBinaryFormatter*>(F.get()); }

TBytes Ecrire(const std::function<void(IFormatter*)>& AEcriture) {
  TBytesStream flux;
  // The formatter receives the stream's address, so it is declared second and destroyed first.
  TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  AEcriture(Formateur(f));
  // Read while f is still alive: the bytes must have reached the stream by the end of AEcriture,
  // not on f's destruction.
  return flux.Bytes();
}

// Callers name R explicitly, since it cannot be deduced from a lambda. Bytes left over fail the
// test, which catches a reader that consumes less than the writer produced.
template <class R> R Lire(const TBytes& AOctets, const std::function<R(IFormatter*)>& ALecture) {
  TBytesStream flux(AOctets);
  TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  R r = ALecture(Formateur(f));
  EXPECT_EQ(flux.Position(), flux.Size()) << "tout n'a pas été lu";
  return r;
}

// C must be given explicitly. The object is held by its interface reference from the start, so
// callers never delete it.
template <class C> TRef<typename C::TInterfaceParametre> Parametre(const String& ANom, bool ALiberer,
                                                                typename C::TypeValeur AValeur) {
  TRef<typename C::TInterfaceParametre> p(Quorlin::Nouveau<C>());
  p->SetNom(ANom);
  p->SetLibererValeur(ALiberer);
  p->SetValeur(AValeur);
  return p;
}

// Writes a parameter as an object in AFormat, reads it back as a new object.
template <class C> void VerifierAllerRetour(typename C::TypeValeur AValeur) {
  using I = typename C::TInterfaceParametre;
  // The name and the flag both differ from their values at creation, so a field lost on the way
  // shows up. The accent also exercises the UTF-8 encoding.
  TRef<I> original = Parametre<C>(u"Nom é", true, AValeur);
  TBytes octets = Ecrire([&](IFormatter* f) { f->EcrireObjet(original.Get(), TFSTout::ClasseFormat()); });
  // The reading call is not told which class to expect; the object is created from what the stream
  // holds, then asked for I.
  TRef<I> lu = Supports<I>(Lire<TRef<IInterface>>(octets, [](IFormatter* f) {
    return f->LireInterface(TFSTout::ClasseFormat());
  }));
  // A failed ASSERT leaves this helper only; the test goes on with the next type.
  ASSERT_TRUE(lu) << U8(String(C::Classe().ClassName()));
  EXPECT_NE(lu.Get(), original.Get());
  EXPECT_EQ(lu->GetNom(), u"Nom é");
  EXPECT_TRUE(lu->GetLibererValeur());
  EXPECT_TRUE(lu->GetValeur() == AValeur) << U8(String(C::Classe().ClassName()));

  // The compact form: the value alone after the class name.
  TBytes compact = Ecrire([&](IFormatter* f) { f->EcrireObjet(original.Get(), TFSElements::ClasseFormat()); });
  // The name alone accounts for a difference: "Nom é" takes 6 bytes in UTF-8, and the compact form
  // drops it.
  EXPECT_LT(compact.size(), octets.size());
  TRef<I> luCompact = Supports<I>(Lire<TRef<IInterface>>(compact, [](IFormatter* f) {
    return f->LireInterface(TFSElements::ClasseFormat());
  }));
  ASSERT_TRUE(luCompact);
  // Absent from the compact form, the name and the flag keep the values of a newly created object.
  EXPECT_EQ(luCompact->GetNom(), u"");
  EXPECT_FALSE(luCompact->GetLibererValeur());
  EXPECT_TRUE(luCompact->GetValeur() == AValeur);
}

} // namespace

// Several values would not survive a narrower type or a wrong sign: 200 does not fit a signed
// byte, 0xFFFFFFF0 a signed 32-bit integer, and -1.0e-300 would become zero in a float.
TEST(CustomParametre, AllerRetourDeChaqueType) {
  VerifierAllerRetour<TParametreBooleen>(true);
  VerifierAllerRetour<TParametreByte>(200);
  VerifierAllerRetour<TParametreBytes>(TBytes{0, 1, 0xFF});
  VerifierAllerRetour<TParametreCardinal>(0xFFFFFFF0u);
  VerifierAllerRetour<TParametreDateTime>(45123.75);
  VerifierAllerRetour<TParametreDouble>(-1.0e-300);
  VerifierAllerRetour<TParametreInt64>(INT64_MIN);
  VerifierAllerRetour<TParametreInteger>(-123456);
  VerifierAllerRetour<TParametreIntegerDynArray>(std::vector<int32_t>{3, -1, INT32_MAX});
  VerifierAllerRetour<TParametreString>(u"Élève « x »");
}

TEST(CustomParametre, OctetSurQuatreOctets) {
  TRef<IParametreByte> p = Parametre<TParametreByte>(u"b", false, 255);
  TBytes octets = Ecrire([&](IFormatter* f) { TFSElements::ClasseFormat()->Serialiser(p.Get(), f); });
  // Serialiser writes no class name, so the value stands alone: 255 gives FF 00 00 00, low byte
  // first and padded with zeros, not sign-extended.
  EXPECT_EQ(octets, (TBytes{0xFF, 0, 0, 0}));
  TRef<IParametreByte> lu(Quorlin::Nouveau<TParametreByte>());
  // Deserialiser fills an existing object and yields nothing; the true is there because Lire needs
  // a value to return.
  Lire<bool>(octets, [&](IFormatter* f) {
    TFSElements::ClasseFormat()->Deserialiser(lu.Get(), f);
    return true;
  });
  EXPECT_EQ(lu->GetValeur(), 255);
}

// The exact primitives of each form, in order.
TEST(CustomParametre, FormesEcrites) {
  TRef<IParametreInteger> p = Parametre<TParametreInteger>(u"Port", true, 8080);
  const struct { TypeClasseFormatSerialisation Format; const char16_t* Journal; } cas[] = {
      {TFSTout::ClasseFormat(), u"S:Port B:1 I32:8080"},
      {TFSElements::ClasseFormat(), u"I32:8080"},
      {TFSPourTrace::ClasseFormat(), u"<:Nom S:Port >: <:LibererValeur B:1 >: <:Valeur I32:8080 >:"},
  };
  for (const auto& c : cas) {
    // A new journal for each form, so its text holds that form's primitives only.
    std::unique_ptr<TFormateurJournal, TLibereurObjet> f(Quorlin::Nouveau<TFormateurJournal>());
    c.Format->Serialiser(p.Get(), f.get());
    EXPECT_EQ(f->Texte(), c.Journal);
  }
  // An object written in the compact form: its type name, then the value.
  std::unique_ptr<TFormateurJournal, TLibereurObjet> f(Quorlin::Nouveau<TFormateurJournal>());
  f->EcrireObjet(p.Get(), TFSElements::ClasseFormat());
  // Searched for rather than compared whole, which leaves open what else surrounds the type name.
  EXPECT_NE(f->Texte().find(u"TPARAMETREINTEGER"), String::npos) << U8(f->Texte());
  EXPECT_NE(f->Texte().find(u"I32:8080"), String::npos);
  EXPECT_EQ(f->Texte().find(u"S:Port"), String::npos);
}

TEST(CustomParametre, AffecterEtTypeIncompatible) {
  TRef<IParametreInteger> cible = Parametre<TParametreInteger>(u"cible", false, 1);
  TRef<IParametreInteger> source = Parametre<TParametreInteger>(u"source", true, 42);
  cible->Affecter(source.Get());
  EXPECT_EQ(cible->GetNom(), u"source");
  EXPECT_TRUE(cible->GetLibererValeur());
  EXPECT_EQ(cible->GetValeur(), 42);

  TRef<IParametreString> texte = Parametre<TParametreString>(u"texte", false, u"42");
  // The text "42" is not converted: a source of another value type is refused even when its
  // content looks like a number.
  EXPECT_THROW(cible->Affecter(texte.Get()), EIntfCastError);
  // The name and the flag were copied before the value failed.
  EXPECT_EQ(cible->GetNom(), u"texte");
  EXPECT_FALSE(cible->GetLibererValeur());
  // This 42 comes from the first assignment, not from the text.
  EXPECT_EQ(cible->GetValeur(), 42);

  EXPECT_THROW(cible->Affecter(nullptr), EIntfCastError);
  // Onto itself: nothing changes.
  cible->Affecter(cible.Get());
  EXPECT_EQ(cible->GetValeur(), 42);
}

TEST(CustomParametre, ValeurVideALaCreationEtLiberationParReference) {
  TRef<IParametreString> s(Quorlin::Nouveau<TParametreString>());
  EXPECT_EQ(s->GetNom(), u"");
  EXPECT_FALSE(s->GetLibererValeur());
  EXPECT_EQ(s->GetValeur(), u"");
  TRef<IParametreIntegerDynArray> t(Quorlin::Nouveau<TParametreIntegerDynArray>());
  EXPECT_TRUE(t->GetValeur().empty());
  // The value given back is a copy.
  t->SetValeur({1, 2});
  auto v = t->GetValeur();
  v.push_back(3);
  EXPECT_EQ(t->GetValeur().size(), 2u);

  // Free on last release: a typed reference is enough to keep it alive.
  TRef<ICustomParametre> generique = Supports<ICustomParametre>(t);
  ASSERT_TRUE(generique);
  t = nullptr;
  EXPECT_EQ(generique->GetNom(), u"");
}

TEST(CustomParametre, MetaInformationsLiees) {
  struct TCas {
    TRef<IMetaInfoClasse> Classe;
    TRef<IMetaInfo> TypeDonnee;
    const char16_t* NomInterface;
  };
  const TCas cas[] = {
      {TParametreString::MetaInfoClasse(), TMethodesString::DeclarerMetaInfo(), u"IParametreString"},
      {TParametreBooleen::MetaInfoClasse(), TMethodesBooleen::DeclarerMetaInfo(), u"IParametreBooleen"},
      {TParametreBytes::MetaInfoClasse(), TMethodesBytes::DeclarerMetaInfo(), u"IParametreBytes"},
      {TParametreIntegerDynArray::MetaInfoClasse(), TMethodesIntegerDynArray::DeclarerMetaInfo(),
       u"IParametreIntegerDynArray"},
  };
  for (const auto& c : cas) {
    auto versType = Supports<IAvecMetaInfoTypeDonnee>(c.Classe);
    ASSERT_TRUE(versType) << U8(c.Classe->GetNom());
    // Same address, not just equal content: DeclarerMetaInfo must hand back the very entry the
    // class is linked to.
    EXPECT_EQ(versType->GetMetaInfoTypeDonnee().Get(), c.TypeDonnee.Get());
    auto versClasse = Supports<IAvecClasseParametre>(c.TypeDonnee);
    ASSERT_TRUE(versClasse);
    EXPECT_EQ(versClasse->GetMetaInfoClasseParametre(), c.Classe.Get());
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(c.NomInterface)) << U8(String(c.NomInterface));
  }
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"IFSElements"));
}

// Unlinking when the class's entry goes first: the data type no longer
// points at it.
TEST(CustomParametre, LienRetireAvecLaClasse) {
  // An entry under its own GUID and name keeps these links off the data types used by the real
  // parameters.
  TRef<IMetaInfo> type = TSingletonMetaInfo::GetMetaInfo(TGUID::De("{7D3A05C1-0000-4000-8000-000000000001}"),
                                                         u"TYPETESTLIEN");
  auto* classe = Quorlin::Nouveau<TMetaInfoClasse>(&TParametreString::Classe(), nullptr);
  TRef<IMetaInfoClasse> refClasse(classe);
  TCustomParametre::LierMetaInfoTypeDonnee(refClasse.Get(), type.Get());
  auto retour = Supports<IAvecClasseParametre>(type);
  ASSERT_TRUE(retour);
  EXPECT_EQ(retour->GetMetaInfoClasseParametre(), refClasse.Get());

  // A second class does not take the data type over.
  TRef<IMetaInfoClasse> autre(Quorlin::Nouveau<TMetaInfoClasse>(&TParametreInteger::Classe(), nullptr));
  TCustomParametre::LierMetaInfoTypeDonnee(autre.Get(), type.Get());
  EXPECT_EQ(retour->GetMetaInfoClasseParametre(), refClasse.Get());
  // The refusal is one-sided: autre still answers for its data type, although the type does not
  // point back.
  EXPECT_TRUE(Supports<IAvecMetaInfoTypeDonnee>(autre));

  refClasse = nullptr;
  // The link back does not keep the class alive, and it becomes null rather than passing to autre,
  // which still exists.
  EXPECT_EQ(retour->GetMetaInfoClasseParametre(), nullptr);
  autre = nullptr;
}

}  // namespace CustomParametreTest
