/*
 * Checks the description of a callable interface, built from its declaration, and what rests on
 * it: the stack layout of methods, the parameter serialisers and their containers, the written
 * forms of the description, and the generated object that receives C++ calls. In the call tests,
 * arguments pass from the generated interface into containers, then through bytes into a second
 * set of containers on which the implementation works, and the results come back the same way. A
 * container is freed through the serialiser or method description that made it.
 */
#include "serialisation/BinaryFormatter.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include "FormateurJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

namespace QuorlinTestService {
using namespace Quorlin;

// Twenty values need twenty bits, so a set of them takes three bytes, a size that is not a power
// of two.
QL_ENUMERATION(TypeVingt, v00, v01, v02, v03, v04, v05, v06, v07, v08, v09, v10, v11, v12, v13, v14, v15, v16,
               v17, v18, v19)

struct TypeTroisOctets {
  // Three bytes is none of the sizes (1, 2, 4 or 8) that the Windows x64 convention passes
  // directly in a register, so the caller passes a pointer to a copy.
  uint8_t A, B, C;
};
QL_CHAMPS(TypeTroisOctets, A, B, C)

// Four words: held inside its container; a word, a text and a word:
// beside it.
struct TypeQuatreMots {
  int64_t A = 0, B = 0, C = 0, D = 0;
  // The container tests compare whole values, against an empty one and against the one sent.
  friend bool operator==(const TypeQuatreMots&, const TypeQuatreMots&) = default;
};
QL_CHAMPS(TypeQuatreMots, A, B, C, D)

struct TypeMotEtTexte {
  int64_t Mot = 0;
  String Texte;
  int64_t Fin = 0;
  friend bool operator==(const TypeMotEtTexte&, const TypeMotEtTexte&) = default;
};
QL_CHAMPS(TypeMotEtTexte, Mot, Texte, Fin)

struct TypeFiche {
  // A plain value, a text and a list of texts, so that paths into a parameter can go several
  // levels deep.
  int32_t Numero = 0;
  String Nom;
  std::vector<String> Etiquettes;
};
QL_CHAMPS(TypeFiche, Numero, Nom, Etiquettes)

struct IServiceEssai : IInterface {
  QL_INTERFACE(IServiceEssai, IInterface, "{3C8E51A0-6B2D-4E7F-9A14-5D0C7B2E8F61}")
  virtual double Carre(double AValeur) = 0;
  virtual void Trois(int32_t A, int32_t B, int32_t C) = 0;
  virtual void Octets(TypeTroisOctets AValeur) = 0;
  virtual String Texte() = 0;
  virtual void Cinq(int64_t A, int64_t B, int64_t C, int64_t D, int64_t E) = 0;
  virtual void Ensemble(TEnsemble<TypeVingt> AValeur) = 0;
  virtual int32_t Melanger(int32_t AEntree, String& ATexte, int32_t& ASortie) = 0;
  virtual TypeFiche Ficher(const TypeFiche& AFiche, const std::vector<String>& AListe) = 0;
};
// Listed in the order of the virtual methods. The three methods of IInterface come first, so Carre
// has index 3 and Melanger index 9. QL_OUT makes ASortie output only, so it is left out of the
// request, whereas the plain reference ATexte travels both ways.
QL_SERVICE_INVOCABLE(IServiceEssai,
  (Carre, AValeur),
  (Trois, A, B, C),
  (Octets, AValeur),
  (Texte),
  (Cinq, A, B, C, D, E),
  (Ensemble, AValeur),
  (Melanger, AEntree, ATexte, QL_OUT(ASortie)),
  (Ficher, AFiche, AListe))

class TServiceEssai : public TImplemente<TObjetInterfacable, IServiceEssai> {
  QL_CLASSE(TServiceEssai, TObjetInterfacable)
public:
  // Raised by every method of the service, so a test can tell how many calls really reached the
  // implementation.
  int32_t Appels = 0;
  // Ensemble returns nothing, so the set received is kept here to be compared.
  TEnsemble<TypeVingt> DernierEnsemble;
  double Carre(double AValeur) override { ++Appels; return AValeur * AValeur; }
  void Trois(int32_t, int32_t, int32_t) override { ++Appels; }
  void Octets(TypeTroisOctets) override { ++Appels; }
  String Texte() override { ++Appels; return u"texte"; }
  void Cinq(int64_t, int64_t, int64_t, int64_t, int64_t) override { ++Appels; }
  void Ensemble(TEnsemble<TypeVingt> AValeur) override { ++Appels; DernierEnsemble = AValeur; }
  // Uses each direction at once: an input, a text changed in place, an output and a result. With
  // 20 and "a" it gives "a!", 40 and 21.
  int32_t Melanger(int32_t AEntree, String& ATexte, int32_t& ASortie) override {
    ++Appels;
    ATexte += u"!";
    ASortie = AEntree * 2;
    return AEntree + 1;
  }
  TypeFiche Ficher(const TypeFiche& AFiche, const std::vector<String>& AListe) override {
    ++Appels;
    TypeFiche r = AFiche;
    r.Numero += 1;
    r.Etiquettes.insert(r.Etiquettes.end(), AListe.begin(), AListe.end());
    return r;
  }
};

class TFormateur {
public:
  // With UTF-8 the text "a" takes a single byte after its length, which the request bytes compared
  // further down depend on.
  explicit TFormateur(TStream* AFlux) : FFormateur(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false)) {}
  // The pointer is valid as long as this wrapper lives; a temporary wrapper lasts until the end of
  // the call in which it is written.
  IFormatter* get() const { return static_cast<IBinaryFormatter*>(FFormateur.get()); }

private:
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> FFormateur;
};
TFormateur NouveauFormateur(TStream* AFlux) { return TFormateur(AFlux); }

// Sends every call through the binary wire form, as a proxy and the owning
// side would, then back: inputs in ascending order, outputs in descending.
class TConcentrateurBouclage : public TConcentrateurDInterface {
  QL_CLASSE(TConcentrateurBouclage, TConcentrateurDInterface)
public:
  // Must be set before any method of the described interface is called, since Executer relays to
  // it.
  TRef<IInterface> Cible;
  // Kept so that a test can compare the exact bytes of the last request.
  TBytes DerniereRequete;

  // AAppel holds the addresses of the caller's own variables, so outputs and the result are
  // written straight back into them. The value returned is the method's stack size.
  int32_t Invoquer(int32_t AIndice, const TypeEnregistrementAppel& AAppel) override {
    // Indexes 0 to 2 are the methods of IInterface. They concern the generated object itself, so
    // the base class answers them and nothing is sent.
    if (AIndice < 3) return TConcentrateurDInterface::Invoquer(AIndice, AAppel);
    TInfoMethodeServiceInvocable* m = Description()->GetMethode(AIndice);
    auto format = TFSTout::ClasseFormat();
    // One container per parameter, at the same index. When the method has a result, it is
    // parameter 0.
    TypeConteneursParametres c = m->CreerConteneurs();
    TBytesStream requete;
    {
      auto f = NouveauFormateur(&requete);
      // The inputs are first copied out of the caller's memory; the second loop then serialises
      // the copies and does not touch the caller's variables.
      for (int32_t i = 0; i < m->NombreParametres(); ++i)
        if (m->InfoParametre(i)->EstEntree())
          m->InfoParametre(i)->CopierValeur(m->AdresseParametre(AAppel, i), c[i]->AdresseValeur(), false);
      for (int32_t i = 0; i < m->NombreParametres(); ++i)
        if (m->InfoParametre(i)->EstEntree()) m->InfoParametre(i)->SerialiserConteneur(c[i], f.get(), format, false);
    }
    DerniereRequete = requete.Bytes();
    // Executer receives nothing but the bytes and makes its own containers, so a value missing
    // from the request cannot reach the implementation by another way.
    TBytesStream reponse(Executer(m, AIndice, DerniereRequete));
    {
      auto f = NouveauFormateur(&reponse);
      // The test comes before the decrement, so i runs from the last index down to 0 and the loop
      // is skipped when there are no parameters. For Melanger it reads ASortie (3), ATexte (2) and
      // the result (0). The values carry no names, so this order must match the one Executer
      // writes in.
      for (int32_t i = m->NombreParametres(); i-- > 0;) {
        TInfoParametreServiceInvocable* p = m->InfoParametre(i);
        if (!p->EstSortie()) continue;
        // The last argument says that the container already holds a value: for ATexte, the text
        // that was sent.
        p->DeserialiserConteneur(c[i], f.get(), format, p->EstEntreeSortie());
        p->CopierValeur(c[i]->AdresseValeur(), m->AdresseParametre(AAppel, i), false);
      }
    }
    m->LibererConteneurs(c, false);
    return m->TaillePile;
  }

private:
  TBytes Executer(TInfoMethodeServiceInvocable* m, int32_t AIndice, const TBytes& ARequete) {
    auto format = TFSTout::ClasseFormat();
    // New containers, so parameters that are output only reach the implementation empty, as
    // nothing is read for them.
    TypeConteneursParametres c = m->CreerConteneurs();
    TBytesStream flux(ARequete);
    std::vector<void*> adresses;
    {
      auto f = NouveauFormateur(&flux);
      // The first address is reserved for the result. A method without one gets null there, so
      // that its parameters still start at position 1: Trois gives null, A, B, C, and Melanger
      // gives Result, AEntree, ATexte, ASortie.
      if (!m->AvecValeurRetour) adresses.push_back(nullptr);
      for (int32_t i = 0; i < m->NombreParametres(); ++i) {
        if (m->InfoParametre(i)->EstEntree()) m->InfoParametre(i)->DeserialiserConteneur(c[i], f.get(), format, false);
        // Outputs get an address too: the implementation writes directly into the containers,
        // which must therefore live until the reply has been written.
        adresses.push_back(c[i]->AdresseValeur());
      }
    }
    RelayerAppel(Cible.Get(), AIndice,
                 TypeEnregistrementAppel{adresses.data(), static_cast<int32_t>(adresses.size())});
    TBytesStream reponse;
    {
      auto f = NouveauFormateur(&reponse);
      // Same descending order and same filter as the reading loop in Invoquer; changing one
      // without the other would mix up the values.
      for (int32_t i = m->NombreParametres(); i-- > 0;) {
        TInfoParametreServiceInvocable* p = m->InfoParametre(i);
        if (p->EstSortie()) p->SerialiserConteneur(c[i], f.get(), format, p->EstEntreeSortie());
      }
    }
    m->LibererConteneurs(c, true);
    return reponse.Bytes();
  }
};

} // namespace QuorlinTestService

namespace ServiceInvocableTest {

using namespace Quorlin;
using namespace QuorlinTestService;

namespace {

TBytes EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat) {
  TBytesStream flux;
  auto f = NouveauFormateur(&flux);
  AFormat->Serialiser(AObjet, f.get());
  return flux.Bytes();
}

// Fills an object that the caller has already made, so the caller chooses its class. AFormat has
// to be the one the bytes were written with.
void LireObjet(IInterface* AObjet, const TBytes& AOctets, TypeClasseFormatSerialisation AFormat) {
  TBytesStream flux(AOctets);
  auto f = NouveauFormateur(&flux);
  AFormat->Deserialiser(AObjet, f.get());
}

// The argument becomes the service's AutorisationsSpeciales, which the tests of the written forms
// follow through writing and reading.
TRef<IInfoServiceInvocable> Description(int32_t AAutorisations = 0) {
  return TRef<IInfoServiceInvocable>(NouvelleInfoServiceInvocable<IServiceEssai>(AAutorisations));
}

} // namespace

TEST(InfoServiceInvocable, DispositionDesMethodesDansLaTrameDOrigine) {
  struct TCas {
    const char16_t* Methode;
    // The interface pointer is at 24 and arguments follow in 8-byte slots from 32, so Trois has
    // 32, 40 and 48. An offset of 0 stands for a result returned in a register.
    std::vector<int32_t> Offsets;
    // The modes are added together: 1 for input, 2 for output, 4 for by reference. ATexte, which
    // is all three, gives 7, and ASortie gives 6.
    std::vector<uint8_t> Modes;
    // Eight bytes per slot, the interface pointer included, and at least the 32 bytes that Windows
    // x64 reserves for the four register arguments. Cinq needs six slots, hence 48; Melanger needs
    // four and stays at 32.
    int32_t TaillePile;
    // One bit per register position. The interface pointer holds position 0, so the double of
    // Carre is at position 1 and sets the bit worth 2.
    uint8_t MasqueSse;
  };
  const TCas cas[] = {
      // result in a register, the argument in XMM1
      {u"Carre", {0, 32}, {2, 1}, 32, 2},
      {u"Trois", {32, 40, 48}, {1, 1, 1}, 32, 0},
      // a 3-byte record passed by value travels by reference
      {u"Octets", {32}, {5}, 32, 0},
      // a string result is not returned in a register: first stack slot
      {u"Texte", {32}, {6}, 32, 0},
      {u"Cinq", {32, 40, 48, 56, 64}, {1, 1, 1, 1, 1}, 48, 0},
      // a 3-byte set stays by value
      {u"Ensemble", {32}, {1}, 32, 0},
      {u"Melanger", {0, 32, 40, 48}, {2, 1, 7, 6}, 32, 0},
  };
  TRef<IInfoServiceInvocable> d = Description();
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Methode));
    TInfoMethodeServiceInvocable* m = d->GetMethodeParNom(c.Methode);
    ASSERT_NE(m, nullptr);
    // Stops the test on a difference in count, since the loop below indexes the expected lists
    // with it.
    ASSERT_EQ(m->NombreParametres(), static_cast<int32_t>(c.Offsets.size()));
    for (int32_t i = 0; i < m->NombreParametres(); ++i) {
      EXPECT_EQ(m->InfoParametre(i)->Offset, c.Offsets[i]) << i;
      EXPECT_EQ(OctetModes(m->InfoParametre(i)->Modes), c.Modes[i]) << i;
    }
    EXPECT_EQ(m->TaillePile, c.TaillePile);
    EXPECT_EQ(m->MasqueSse, c.MasqueSse);
    EXPECT_EQ(m->OffsetInterface, 24);
  }
}

TEST(InfoServiceInvocable, DescriptionConstruiteDepuisLaDeclaration) {
  TRef<IInfoServiceInvocable> d = Description();
  EXPECT_EQ(d->GetGuidService(), IServiceEssai::IID);
  EXPECT_EQ(d->GetNomService(), u"IServiceEssai");
  ASSERT_EQ(d->GetNombreMethodes(), 3 + 8);
  EXPECT_EQ(d->GetMethode(0)->Nom, u"QueryInterface");
  EXPECT_EQ(d->GetMethode(2)->NombreParametres(), 0);
  EXPECT_EQ(d->GetMethode(9)->Nom, u"Melanger");
  // Names are looked up without regard to case, and the same object is returned as by index.
  TInfoMethodeServiceInvocable* m = d->GetMethodeParNom(u"melanger");
  ASSERT_EQ(m, d->GetMethode(9));
  EXPECT_TRUE(m->AvecValeurRetour);
  // The result takes index 0 and shifts the declared parameters by one, so ASortie, declared
  // third, is at 3.
  EXPECT_EQ(m->InfoParametre(0)->Nom, u"Result");
  EXPECT_EQ(m->InfoParametre(3)->Nom, u"ASortie");
  using M = TypeModeParametre;
  EXPECT_EQ(m->InfoParametre(2)->ModesAPriori, (TypeModesParametre{M::mpEntrant, M::mpSortant, M::mpParReference}));
  EXPECT_EQ(m->InfoParametre(3)->ModesAPriori, (TypeModesParametre{M::mpSortant, M::mpParReference}));
  // the set adds its rule; a const record goes by reference
  EXPECT_EQ(OctetModes(d->GetMethodeParNom(u"Ensemble")->InfoParametre(0)->ModesAPriori), 9);
  EXPECT_EQ(d->GetMethodeParNom(u"Ensemble")->InfoParametre(0)->Serialisateur()->Taille(), 4);
  // Index 1 is AFiche, after the result; 5 is input plus by reference.
  EXPECT_EQ(OctetModes(d->GetMethodeParNom(u"Ficher")->InfoParametre(1)->Modes), 5);
  EXPECT_FALSE(d->EstSansSortie(true));
  // An unknown method gives a null pointer, not an exception, so callers have to test for it.
  EXPECT_EQ(d->GetMethodeParNom(u"Inconnue"), nullptr);
}

TEST(InfoServiceInvocable, EnregistrementAligneOuCompacte) {
  auto* record = Nouveau<TSerialisateurParametreRecord>();
  // Holds the reference that keeps the record alive; the plain pointer beside it gives access to
  // the members of the concrete class.
  TRef<ISerialisateurParametre> garde(record);
  for (int32_t taille : {1, 4, 1}) {
    TRef<ISerialisateurParametre> s(Nouveau<TSerialisateurParametreRaw>(taille, -1));
    // AjouterChamps returns the index of the field it added, which is then given its serialiser.
    record->InfoChamp(record->AjouterChamps(1))->SetSerialisateur(s.Get());
  }
  struct TCas {
    bool Compacte;
    std::vector<int32_t> Offsets;
    int32_t Taille, Alignement;
  };
  // Aligned, the 4-byte field moves from 1 to 4, the last byte lands at 8 and the total of 9 is
  // rounded up to 12, a multiple of the alignment 4. Packed, the fields follow at 0, 1 and 5 for a
  // total of 6.
  for (const TCas& c : {TCas{false, {0, 4, 8}, 12, 4}, TCas{true, {0, 1, 5}, 6, 1}}) {
    record->Compacte = c.Compacte;
    // The layout is computed from the fields and the flag, so it has to be redone after Compacte
    // changes.
    record->CalculerDisposition();
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(record->InfoChamp(i)->Offset, c.Offsets[i]) << c.Compacte;
    EXPECT_EQ(record->Taille(), c.Taille);
    EXPECT_EQ(record->Alignement(), c.Alignement);
  }
}

// A raw value's container holds the whole value, zeroed and 8-byte aligned,
// short or long, and two containers never share their bytes.
TEST(InfoServiceInvocable, ConteneurRawTientLaValeurEntiere) {
  for (int32_t taille : {1, 8, 15, 16, 17, 24, 40}) {
    SCOPED_TRACE(taille);
    TRef<ISerialisateurParametre> s(Nouveau<TSerialisateurParametreRaw>(taille, -1));
    TConteneurParametre* a = s->CreerConteneur(u"A");
    TConteneurParametre* b = s->CreerConteneur(u"B");
    auto* pa = static_cast<uint8_t*>(a->AdresseValeur());
    auto* pb = static_cast<uint8_t*>(b->AdresseValeur());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pa) % 8, 0u);
    EXPECT_TRUE(std::all_of(pa, pa + taille, [](uint8_t o) { return o == 0; }));
    // Fills the first value to its last byte, so that storage shared with the second container
    // would show up in the check that follows.
    std::memset(pa, 0xA5, static_cast<size_t>(taille));
    EXPECT_TRUE(std::all_of(pb, pb + taille, [](uint8_t o) { return o == 0; }));
    // The two byte ranges must not overlap at all; differing start addresses would not be enough.
    EXPECT_TRUE(pa + taille <= pb || pb + taille <= pa);
    s->LibererConteneur(b, true);
    s->LibererConteneur(a, true);
  }
}

// A value's container holds one value of its C++ type, constructed empty and
// aligned for any type, whether it lives inside the container or beside it;
// two containers never share it, and the value goes through the wire form
// whole.  Each container carries its parameter's name.
TEST(InfoServiceInvocable, ConteneurValeurTientLaValeurEntiere) {
  auto format = TFSTout::ClasseFormat();
  // Runs the same checks for any type that has a description, a default value and an equality
  // operator.
  auto verifier = [&]<typename T>(const T& AValeur) {
    SCOPED_TRACE(U8(InfoType<T>().Nom));
    TRef<ISerialisateurParametre> s = CreerSerialisateurParametre(InfoType<T>());
    TConteneurParametre* a = s->CreerConteneur(u"ALaValeurDeReference");
    TConteneurParametre* b = s->CreerConteneur(u"B");
    EXPECT_EQ(a->Nom(), u"ALaValeurDeReference");
    auto* va = static_cast<T*>(a->AdresseValeur());
    auto* vb = static_cast<T*>(b->AdresseValeur());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(va) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vb) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(*va == T{});
    s->CopierValeur(&AValeur, va, false);
    // The first container has just been filled, so a second one that is still empty proves that
    // they are separate.
    EXPECT_TRUE(*vb == T{});
    TBytesStream flux;
    s->SerialiserConteneur(a, NouveauFormateur(&flux).get(), format, false);
    // The stream stands at its end after the write and has to be rewound before it is read.
    flux.Seek(0, TSeekOrigin::soBeginning);
    s->DeserialiserConteneur(b, NouveauFormateur(&flux).get(), format, false);
    EXPECT_TRUE(*vb == AValeur);
    // The source is compared last, to show that writing it and filling the other container left it
    // intact.
    EXPECT_TRUE(*va == AValeur);
    s->LibererConteneur(b, true);
    s->LibererConteneur(a, true);
  };
  // Long enough that the characters cannot sit inside the string object itself, so copying and
  // freeing have to deal with memory the value owns.
  const String longue(100, u'x');
  verifier(TypeQuatreMots{1, -2, 3, INT64_MIN});
  verifier(TypeMotEtTexte{7, longue, -1});
  verifier(longue);
  verifier(std::vector<String>{longue, u"", u"court"});

  // The containers of a call carry the names of the method's parameters and
  // of a record's fields.
  TRef<IInfoServiceInvocable> d = Description();
  TInfoMethodeServiceInvocable* m = d->GetMethodeParNom(u"Ficher");
  TypeConteneursParametres c = m->CreerConteneurs();
  // The result, AFiche and AListe. The size is asserted because the loop indexes up to 2.
  ASSERT_EQ(c.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(c[i]->Nom(), m->InfoParametre(i)->Nom);
  // The container of a record has one sub-container per field, in the order declared: Numero, Nom,
  // Etiquettes.
  ASSERT_EQ(c[1]->NombreSousConteneurs(), 3);
  EXPECT_EQ(c[1]->SousConteneurs(2)->Nom(), u"Etiquettes");
  m->LibererConteneurs(c, true);
}

// Containers are made and freed at every call, nested or not, and may be
// freed on another thread than the one that made them: each one made is
// new (its value constructed empty), distinct from every other one alive,
// whatever was freed before it and wherever.
TEST(InfoServiceInvocable, ConteneursToujoursNeufsEtDistincts) {
  TRef<ISerialisateurParametre> raw(Nouveau<TSerialisateurParametreRaw>(16, -1));
  TRef<ISerialisateurParametre> texte = CreerSerialisateurParametre(InfoType<String>());
  TRef<ISerialisateurParametre> mots = CreerSerialisateurParametre(InfoType<TypeQuatreMots>());
  // Plain pointers for quick comparison; the three references above keep the serialisers alive for
  // the whole test.
  ISerialisateurParametre* sortes[] = {raw.Get(), texte.Get(), mots.Get()};
  struct TVivant {
    // Remembers which serialiser made the container, as that one must free it.
    ISerialisateurParametre* S;
    TConteneurParametre* C;
  };
  std::vector<TVivant> vivants;
  // Makes one container of each sort per turn, so creer(40) adds 120.
  auto creer = [&](int32_t ANombre) {
    for (int32_t i = 0; i < ANombre; ++i)
      for (ISerialisateurParametre* s : sortes) {
        TConteneurParametre* c = s->CreerConteneur(u"C");
        if (s == raw.Get()) {
          auto* o = static_cast<uint8_t*>(c->AdresseValeur());
          EXPECT_TRUE(std::all_of(o, o + 16, [](uint8_t x) { return x == 0; }));
          // Values are deliberately left dirty in all three branches, so that storage handed out
          // again without being reset fails the emptiness checks on a later turn.
          std::memset(o, 0xA5, 16);
        } else if (s == texte.Get()) {
          auto* t = static_cast<String*>(c->AdresseValeur());
          EXPECT_TRUE(t->empty());
          t->assign(40, u'z');
        } else {
          auto* m = static_cast<TypeQuatreMots*>(c->AdresseValeur());
          EXPECT_TRUE(*m == TypeQuatreMots{});
          *m = TypeQuatreMots{-1, -1, -1, -1};
        }
        vivants.push_back({s, c});
      }
  };
  // Frees the last made first, until AGarder containers remain.
  auto liberer = [&](size_t AGarder) {
    while (vivants.size() > AGarder) {
      vivants.back().S->LibererConteneur(vivants.back().C, true);
      vivants.pop_back();
    }
  };
  auto distincts = [&] {
    std::vector<uintptr_t> adresses;
    for (const TVivant& v : vivants) adresses.push_back(reinterpret_cast<uintptr_t>(v.C->AdresseValeur()));
    // Once sorted, equal addresses are neighbours, so finding no adjacent pair means that all the
    // values are distinct.
    std::sort(adresses.begin(), adresses.end());
    return std::adjacent_find(adresses.begin(), adresses.end()) == adresses.end();
  };
  // Nested: more alive at once than any thread keeps, freed and made again
  // in between.
  for (int tour = 0; tour < 3; ++tour) {
    // 120 containers are made, 60 are freed and 90 more are made, so 150 are alive when their
    // addresses are compared.
    creer(40);
    liberer(vivants.size() / 2);
    creer(30);
    EXPECT_TRUE(distincts()) << tour;
    liberer(0);
  }
  // Made here, freed by a thread that then ends; made by a thread, freed
  // here after its end.
  creer(20);
  // The join comes before any further use of vivants, so only one thread touches the list at a
  // time and no lock is needed.
  std::thread([&] { liberer(0); }).join();
  std::thread([&] { creer(20); }).join();
  EXPECT_TRUE(distincts());
  liberer(0);
  // Makes containers again after some have been freed on a thread other than their own, to see
  // that those still come out empty and distinct.
  creer(20);
  EXPECT_TRUE(distincts());
  liberer(0);
}

TEST(InfoServiceInvocable, DescriptionEcriteEtRelueALIdentique) {
  TRef<IInfoServiceInvocable> d = Description(0x100);
  auto* originale = static_cast<TInfoServiceInvocable*>(d.Get());
  TInfoMethodeServiceInvocable* ficher = originale->GetMethodeParNom(u"Ficher");
  // These settings are made before writing and differ from what the declaration gives, so a field
  // lost on the way would be noticed.
  ficher->AutorisationsSpeciales = 0x8000;
  ficher->AjouterCouplage(u"AFiche.Etiquettes.Elements", u"AFiche.Etiquettes.Elements.@Indice");
  ficher->InfoParametre(2)->NePasLibererLaValeur = true;

  TBytes octets = EcrireObjet(originale->CommeInterface(), TFSTout::ClasseFormat());
  // Starts as an empty description: whatever is found in it afterwards came from the bytes.
  TRef<TInfoServiceInvocable> relue(Nouveau<TInfoServiceInvocable>());
  LireObjet(relue->CommeInterface(), octets, TFSTout::ClasseFormat());

  // Equal: same bytes once written again, and the layout recomputed.
  EXPECT_EQ(EcrireObjet(relue->CommeInterface(), TFSTout::ClasseFormat()), octets);
  EXPECT_EQ(relue->GuidService, IServiceEssai::IID);
  EXPECT_EQ(relue->AutorisationsSpeciales, 0x100);
  ASSERT_EQ(relue->GetNombreMethodes(), originale->GetNombreMethodes());
  for (int32_t i = 0; i < originale->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* a = originale->GetMethode(i);
    TInfoMethodeServiceInvocable* b = relue->GetMethode(i);
    EXPECT_EQ(a->Nom, b->Nom);
    EXPECT_EQ(a->TaillePile, b->TaillePile);
    EXPECT_EQ(a->MasqueSse, b->MasqueSse);
    EXPECT_EQ(a->InfoCouplages, b->InfoCouplages);
    ASSERT_EQ(a->NombreParametres(), b->NombreParametres());
    for (int32_t k = 0; k < a->NombreParametres(); ++k) {
      EXPECT_EQ(a->InfoParametre(k)->Offset, b->InfoParametre(k)->Offset);
      EXPECT_EQ(a->InfoParametre(k)->Modes, b->InfoParametre(k)->Modes);
      EXPECT_EQ(a->InfoParametre(k)->NePasLibererLaValeur, b->InfoParametre(k)->NePasLibererLaValeur);
      // The two descriptions have different serialiser objects, so they are compared by class name
      // and compatibility, not by address.
      ISerialisateurParametre* sa = a->InfoParametre(k)->Serialisateur();
      ISerialisateurParametre* sb = b->InfoParametre(k)->Serialisateur();
      EXPECT_EQ(Supports<IAvecMetaInfoClasse>(sa)->GetMetaInfoClasse()->GetNom(),
                Supports<IAvecMetaInfoClasse>(sb)->GetMetaInfoClasse()->GetNom());
      EXPECT_TRUE(sb->EstCompatibleAvec(sa));
    }
  }
  EXPECT_EQ(relue->GetMethodeParNom(u"Ficher")->AutorisationsSpeciales, 0x8000);
}

TEST(InfoServiceInvocable, FormeVersion1) {
  // Has a bit more than the 0x100 that a reader assumes, so the check below can tell an option
  // that was carried from the default.
  TRef<IInfoServiceInvocable> d = Description(0x40100);
  auto* originale = static_cast<TInfoServiceInvocable*>(d.Get());
  originale->GetMethodeParNom(u"Texte")->AutorisationsSpeciales = 0x10;
  TBytes octets = EcrireObjet(originale->CommeInterface(), TFSSerialisationGeneriqueV1::ClasseFormat());
  TRef<TInfoServiceInvocable> relue(Nouveau<TInfoServiceInvocable>());
  LireObjet(relue->CommeInterface(), octets, TFSSerialisationGeneriqueV1::ClasseFormat());

  // The service's own options are not carried: a reader assumes 0x100.
  EXPECT_EQ(relue->AutorisationsSpeciales, 256);
  EXPECT_EQ(relue->GetMethodeParNom(u"Texte")->AutorisationsSpeciales, 0x10);
  // Starts after the three methods of IInterface and compares the declared ones.
  for (int32_t i = 3; i < originale->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* a = originale->GetMethode(i);
    TInfoMethodeServiceInvocable* b = relue->GetMethode(i);
    SCOPED_TRACE(U8(a->Nom));
    EXPECT_EQ(a->AvecValeurRetour, b->AvecValeurRetour);
    EXPECT_EQ(a->TaillePile, b->TaillePile);
    EXPECT_EQ(a->MasqueSse, b->MasqueSse);
    for (int32_t k = 0; k < a->NombreParametres(); ++k) EXPECT_EQ(a->InfoParametre(k)->Offset, b->InfoParametre(k)->Offset);
  }
  // The same form again once read.
  EXPECT_EQ(EcrireObjet(relue->CommeInterface(), TFSSerialisationGeneriqueV1::ClasseFormat()), octets);
}

TEST(InfoServiceInvocable, CheminsEtRemplacementDeSerialisateur) {
  TRef<IInfoServiceInvocable> d = Description();
  TInfoMethodeServiceInvocable* m = d->GetMethodeParNom(u"Ficher");
  const TypeListeInfoParametresServiceInvocable& p = m->Parametres;
  // A path is the list of indexes from the parameter down. The result is 0, so AListe is 2; inside
  // an array, 0 is the element and 1 the index. AFiche.Etiquettes.Elements is therefore 1, 2, 0.
  EXPECT_EQ(p.GetCheminParametre(u"AListe"), (std::vector<int32_t>{2}));
  EXPECT_EQ(p.GetCheminParametre(u"AListe.Elements"), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(p.GetCheminParametre(u"AListe.Elements.@Indice"), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(p.GetCheminParametre(u"afiche.Etiquettes.Elements"), (std::vector<int32_t>{1, 2, 0}));
  // A name that is not found gives a single -1, not an empty list.
  EXPECT_EQ(p.GetCheminParametre(u"Absent"), (std::vector<int32_t>{-1}));

  // Same size and alignment replace each other; anything else is refused
  // and the parameter keeps its serialiser.
  TInfoParametreServiceInvocable* nom = m->GetInfoParametreParChemin(u"AFiche.Nom");
  // Kept as an address, to check below that it is still the same object after the refusal.
  ISerialisateurParametre* avant = nom->Serialisateur();
  TRef<ISerialisateurParametre> raw4(Nouveau<TSerialisateurParametreRaw>(4, -1));
  try {
    m->DefinirSerialisateurParametre(u"AFiche.Nom", raw4.Get());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Les types sérialisateurs de paramètres sont incompatibles.");
  }
  EXPECT_EQ(nom->Serialisateur(), avant);
  // Another object of the class that suits a text, so size and alignment agree and the replacement
  // is accepted.
  TRef<ISerialisateurParametre> autre(Nouveau<TSerialisateurParametreString>());
  m->DefinirSerialisateurParametre(u"AFiche.Nom", autre.Get());
  EXPECT_EQ(nom->Serialisateur(), autre.Get());
  // Both ends of a coupling must lead to an existing parameter; here the second does not.
  EXPECT_THROW(m->AjouterCouplage(u"AListe", u"Absent"), Exception);
}

TEST(SerialisateurParametre, ValeursAuxLimites) {
  auto format = TFSTout::ClasseFormat();
  // A 3-byte set: 4 bytes in the layout, 3 on the wire, the rest zeroed.
  {
    TRef<ISerialisateurParametre> s = CreerSerialisateurParametre(InfoType<TEnsemble<TypeVingt>>());
    EXPECT_EQ(s->Taille(), 4);
    TEnsemble<TypeVingt> valeur{TypeVingt::v01, TypeVingt::v19};
    TConteneurParametre* c = s->CreerConteneur(u"E");
    s->CopierValeur(&valeur, c->AdresseValeur(), false);
    TBytesStream flux;
    s->SerialiserConteneur(c, NouveauFormateur(&flux).get(), format, false);
    // Bit n stands for value n, lowest byte first: v01 is bit 1 of the first byte, 0x02, and v19
    // is bit 3 of the third, 0x08.
    EXPECT_EQ(flux.Bytes(), (TBytes{0x02, 0x00, 0x08}));
    // Sets all the bits beforehand, so a byte that the read neither filled nor zeroed would make
    // the comparison fail.
    std::memset(c->AdresseValeur(), 0xFF, sizeof valeur);
    flux.Seek(0, TSeekOrigin::soBeginning);
    s->DeserialiserConteneur(c, NouveauFormateur(&flux).get(), format, false);
    EXPECT_EQ(*static_cast<TEnsemble<TypeVingt>*>(c->AdresseValeur()), valeur);
    s->LibererConteneur(c, true);
  }
  // Dynamic arrays: empty is the single integer 0; a count whose elements
  // could not fit in four times the stream is refused before allocating.
  {
    TRef<ISerialisateurParametre> s = CreerSerialisateurParametre(InfoType<std::vector<int64_t>>());
    TConteneurParametre* c = s->CreerConteneur(u"T");
    TBytesStream vide;
    s->SerialiserConteneur(c, NouveauFormateur(&vide).get(), format, false);
    EXPECT_EQ(vide.Bytes(), (TBytes{0, 0, 0, 0}));
    TBytes hostile{0x40, 0x42, 0x0F, 0x00};  // 1 000 000 elements of 8 bytes
    // The stream is 100 bytes long, so the limit is 400 bytes, while the announced elements would
    // need 8 000 000.
    hostile.resize(100, 0);
    TBytesStream flux(hostile);
    try {
      s->DeserialiserConteneur(c, NouveauFormateur(&flux).get(), format, false);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
    }
    // The refused read leaves the array empty, not sized to the announced count.
    EXPECT_TRUE(static_cast<std::vector<int64_t>*>(c->AdresseValeur())->empty());
    s->LibererConteneur(c, true);
  }
  // Open arrays: empty is -1 and reads back as (nil, -1).
  {
    TRef<ISerialisateurParametre> s = CreerSerialisateurTableauOuvert(InfoType<String>());
    TConteneurParametre* c = s->CreerConteneur(u"O");
    TBytesStream flux;
    s->SerialiserConteneur(c, NouveauFormateur(&flux).get(), format, false);
    EXPECT_EQ(flux.Bytes(), (TBytes{0xFF, 0xFF, 0xFF, 0xFF}));
    flux.Seek(0, TSeekOrigin::soBeginning);
    s->DeserialiserConteneur(c, NouveauFormateur(&flux).get(), format, false);
    auto* v = static_cast<TypeTableauOuvert*>(c->AdresseValeur());
    EXPECT_EQ(v->PtrValeurs, nullptr);
    // The field holds the length minus one, so an empty array is -1 and a single element would be
    // 0.
    EXPECT_EQ(v->TailleMoinsUn, -1);
    s->LibererConteneur(c, true);
  }
}

// Arrays of plain values cross the binary form as their count then their
// elements' bytes, whole or not at all: a stream cut inside the elements
// fails the read.
TEST(SerialisateurParametre, TableauxDeValeursSimples) {
  auto format = TFSTout::ClasseFormat();
  // The two untyped pointers must point to values of the type that AType describes, as
  // CopierValeur works from that description alone.
  auto allerRetour = [&](const TInfoType& AType, void* AValeur, void* ALu, const TBytes& AAttendu) {
    TRef<ISerialisateurParametre> s = CreerSerialisateurParametre(AType);
    TConteneurParametre* c = s->CreerConteneur(u"T");
    s->CopierValeur(AValeur, c->AdresseValeur(), false);
    TBytesStream flux;
    s->SerialiserConteneur(c, NouveauFormateur(&flux).get(), format, false);
    EXPECT_EQ(flux.Bytes(), AAttendu) << U8(AType.Nom);
    // Emptied before reading, so the value found afterwards can only come from the stream.
    s->ViderValeur(c->AdresseValeur(), true);
    flux.Seek(0, TSeekOrigin::soBeginning);
    s->DeserialiserConteneur(c, NouveauFormateur(&flux).get(), format, false);
    s->CopierValeur(c->AdresseValeur(), ALu, false);
    TBytes coupe = AAttendu;
    // One byte less leaves the last element incomplete while the count still announces it.
    coupe.pop_back();
    TBytesStream court(coupe);
    EXPECT_THROW(s->DeserialiserConteneur(c, NouveauFormateur(&court).get(), format, false), Exception)
        << U8(AType.Nom);
    s->LibererConteneur(c, true);
  };
  {
    TBytes valeur{0x00, 0xFF, 0x7F, 0x80, 0x01}, lu;
    allerRetour(InfoType<TBytes>(), &valeur, &lu, {5, 0, 0, 0, 0x00, 0xFF, 0x7F, 0x80, 0x01});
    EXPECT_EQ(lu, valeur);
  }
  {
    std::vector<int32_t> valeur{1, -2, 0x01020304}, lu;
    // The count and the elements are 4 bytes each, low byte first: -2 is FE FF FF FF and
    // 0x01020304 is 04 03 02 01.
    allerRetour(InfoType<std::vector<int32_t>>(), &valeur, &lu,
                {3, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1});
    EXPECT_EQ(lu, valeur);
  }
  {
    std::vector<uint16_t> valeur{0xBEEF, 7}, lu;
    // The count stays 4 bytes wide although the elements take 2: 0xBEEF is written EF BE.
    allerRetour(InfoType<std::vector<uint16_t>>(), &valeur, &lu, {2, 0, 0, 0, 0xEF, 0xBE, 7, 0});
    EXPECT_EQ(lu, valeur);
  }
}

// The one-block form is for binary formatters only, and the check kept from
// one array to the next follows a change of formatter class both ways.
TEST(SerialisateurParametre, TableauxEnUnBlocSelonLeFormateur) {
  class TFormateurCompteur : public TBinaryFormatter {
  public:
    using TBinaryFormatter::TBinaryFormatter;
    // Notes the size of each block and then really writes it, so the stream can still be read
    // back.
    void EcrireBloc(const void* ABuffer, uint32_t ATaille) override {
      Tailles.push_back(ATaille);
      TBinaryFormatter::EcrireBloc(ABuffer, ATaille);
    }
    std::vector<uint32_t> Tailles;
  };
  auto format = TFSTout::ClasseFormat();
  TRef<ISerialisateurParametre> s = CreerSerialisateurParametre(InfoType<std::vector<int32_t>>());
  TConteneurParametre* c = s->CreerConteneur(u"T");
  const std::vector<int32_t> valeurs{7, -1, 65536};
  // The same serialiser meets the binary formatter, the journal, then both again, so the change of
  // class happens in each direction.
  for (int tour = 0; tour < 2; ++tour) {
    s->CopierValeur(&valeurs, c->AdresseValeur(), false);
    // No stream is given; the one the formatter writes to is reached below through Flux.
    std::unique_ptr<TFormateurCompteur, TLibereurObjet> binaire(Nouveau<TFormateurCompteur>(nullptr, nullptr, false));
    s->SerialiserConteneur(c, binaire.get(), format, false);
    EXPECT_EQ(binaire->Tailles, (std::vector<uint32_t>{4, 12})) << tour;  // the count, then the elements

    std::unique_ptr<QuorlinTest::TFormateurJournal, TLibereurObjet> journal(Nouveau<QuorlinTest::TFormateurJournal>());
    s->SerialiserConteneur(c, journal.get(), format, false);
    EXPECT_EQ(journal->Journal.size(), 4u) << U8(journal->Texte());  // the count, then one token per element

    // And the binary form reads back whole.
    binaire->Flux()->SetPosition(0);
    // The container still holds the values that were written, which would hide a read that did
    // nothing.
    s->ViderValeur(c->AdresseValeur(), true);
    s->DeserialiserConteneur(c, binaire.get(), format, false);
    std::vector<int32_t> lu;
    s->CopierValeur(c->AdresseValeur(), &lu, false);
    EXPECT_EQ(lu, valeurs) << tour;
  }
  s->LibererConteneur(c, true);
}

TEST(ConcentrateurDInterface, AppelsParLaFormeBinaireJusquALImplementation) {
  TRef<TServiceEssai> service(Nouveau<TServiceEssai>());
  auto* concentrateur = Nouveau<TConcentrateurBouclage>();
  TRef<IInterface> garde(concentrateur->CommeInterface());
  // The target is set before the interface is asked for, so the first call already has somewhere
  // to go.
  concentrateur->Cible = service->CommeInterface();
  concentrateur->Initialiser(Description().Get());
  TRef<IServiceEssai> s = Supports<IServiceEssai>(concentrateur->GetInterfaceConcentree());
  ASSERT_TRUE(s);
  // Identity: IInterface through the generated interface is the object's.
  EXPECT_EQ(Supports<IInterface>(s).Get(), concentrateur->CommeInterface());

  EXPECT_DOUBLE_EQ(s->Carre(1.5), 2.25);
  String texte = u"a";
  // Starts at a value the service would not give for 20, so an output that was not copied back
  // would be seen.
  int32_t sortie = -1;
  EXPECT_EQ(s->Melanger(20, texte, sortie), 21);
  EXPECT_EQ(texte, u"a!");
  EXPECT_EQ(sortie, 40);
  // Inputs only, in order: the integer then the string; the out parameter
  // is not sent.
  EXPECT_EQ(concentrateur->DerniereRequete, (TBytes{20, 0, 0, 0, 1, 0, 0, 0, 'a'}));

  TypeFiche fiche{7, u"fiche", {u"x"}};
  TypeFiche r = s->Ficher(fiche, {u"y", u"z"});
  EXPECT_EQ(r.Numero, 8);
  EXPECT_EQ(r.Nom, u"fiche");
  // The label of the record comes first, followed by those of the list, which shows that both
  // arguments arrived whole.
  EXPECT_EQ(r.Etiquettes, (std::vector<String>{u"x", u"y", u"z"}));
  s->Ensemble({TypeVingt::v02, TypeVingt::v17});
  EXPECT_EQ(service->DernierEnsemble, (TEnsemble<TypeVingt>{TypeVingt::v02, TypeVingt::v17}));
  EXPECT_EQ(s->Texte(), u"texte");
  // Carre, Melanger, Ficher, Ensemble and Texte. The interface queries are not counted, as they
  // stay with the concentrator.
  EXPECT_EQ(service->Appels, 5);
}

TEST(ConcentrateurDInterface, AppelApresLiberationEtRecyclage) {
  IServiceEssai* perime = nullptr;
  {
    auto* concentrateur = Nouveau<TConcentrateurBouclage>();
    TRef<IInterface> garde(concentrateur->CommeInterface());
    // No target is set: the call made below has to stop before it would be relayed.
    concentrateur->Initialiser(Description().Get());
    // Takes the bare address and lets the temporary reference go, so perime keeps nothing alive
    // once the block ends.
    perime = Supports<IServiceEssai>(concentrateur->GetInterfaceConcentree()).Get();
  }
  try {
    // The concentrator has been released, yet the generated object still answers, with an
    // exception instead of a relayed call.
    perime->Texte();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Tentative d'accès à du code dynamique libéré.");
  }
  // The next concentrator of the same interface takes the object over.
  auto* suivant = Nouveau<TConcentrateurBouclage>();
  TRef<IInterface> garde(suivant->CommeInterface());
  suivant->Initialiser(Description().Get());
  EXPECT_EQ(Supports<IServiceEssai>(suivant->GetInterfaceConcentree()).Get(), perime);
}

}  // namespace ServiceInvocableTest
