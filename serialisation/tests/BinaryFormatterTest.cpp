#include "serialisation/BinaryFormatter.h"

#include "serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

// Largest single allocation made by the current thread while a watch is on:
// shows that a hostile length is refused before the reader allocates for it.
namespace {
thread_local bool GSurveillerAllocations = false;
thread_local std::size_t GPlusGrandeAllocation = 0;
} // namespace

void* operator new(std::size_t ATaille) {
  if (GSurveillerAllocations && ATaille > GPlusGrandeAllocation) GPlusGrandeAllocation = ATaille;
  if (void* p = std::malloc(ATaille ? ATaille : 1)) return p;
  throw std::bad_alloc();
}
// Its matching deletes, so that a checking allocator (ASan) sees the pairs
// it expects.  Kept out of line: inlined, the compiler takes the free it
// sees for a mismatch with the new it sees.
[[gnu::noinline]] void operator delete(void* APointeur) noexcept { std::free(APointeur); }
[[gnu::noinline]] void operator delete(void* APointeur, std::size_t) noexcept { std::free(APointeur); }

namespace QuorlinTestBinaire {
QL_ENUMERATION(TypeTrois, trUn, trDeux, trTrois)
QL_ENUMERATION(TypeDix, d0, d1, d2, d3, d4, d5, d6, d7, d8, d9)
QL_ENUMERATION(TypeQuarante, q00, q01, q02, q03, q04, q05, q06, q07, q08, q09, q10, q11, q12, q13, q14, q15, q16,
               q17, q18, q19, q20, q21, q22, q23, q24, q25, q26, q27, q28, q29, q30, q31, q32, q33, q34, q35, q36,
               q37, q38, q39)
} // namespace QuorlinTestBinaire

namespace BinaryFormatterTest {

using namespace Quorlin;
using QuorlinTestBinaire::TypeTrois;
using QuorlinTestBinaire::TypeDix;
using QuorlinTestBinaire::TypeQuarante;

namespace {

using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TFormateur NouveauFormateur(TStream* AFlux = nullptr) {
  return TFormateur(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false));
}

TBytes Ecrire(const std::function<void(TBinaryFormatter&)>& AEcriture) {
  TBytesStream flux;
  auto f = NouveauFormateur(&flux);
  AEcriture(*f);
  return flux.Bytes();
}

TBytes Octets(std::initializer_list<int> AOctets) {
  TBytes r;
  for (int o : AOctets) r.push_back(static_cast<uint8_t>(o));
  return r;
}

TBytes Concatener(std::initializer_list<TBytes> AParties) {
  TBytes r;
  for (const TBytes& p : AParties) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TBytes Ascii(const char* ATexte) { return TBytes(ATexte, ATexte + std::char_traits<char>::length(ATexte)); }

std::string Hex(const TBytes& AOctets) {
  static const char* chiffres = "0123456789ABCDEF";
  std::string r;
  for (uint8_t o : AOctets) {
    if (!r.empty()) r += ' ';
    r += chiffres[o >> 4];
    r += chiffres[o & 15];
  }
  return r;
}

// Runs ALecture on a formatter over AOctets; the message of the exception
// raised, or "" when none.
std::string MessageLecture(const TBytes& AOctets, const std::function<void(TBinaryFormatter&)>& ALecture) {
  TBytesStream flux(AOctets);
  auto f = NouveauFormateur(&flux);
  try {
    ALecture(*f);
  } catch (const Exception& e) {
    return U8(e.Message());
  }
  return "";
}

} // namespace

// The exact bytes of the wire format, which peers and stored files depend on.
TEST(BinaryFormatter, OctetsExactsDuFormat) {
  const TGUID guid = TGUID::De("{01020304-0506-0708-090A-0B0C0D0E0F10}");
  struct TCas {
    const char* Nom;
    std::function<void(TBinaryFormatter&)> Ecriture;
    TBytes Attendu;
  } cas[] = {
      {"EcrireInteger(258)", [](TBinaryFormatter& f) { f.EcrireInteger(258); }, Octets({0x02, 0x01, 0x00, 0x00})},
      {"EcrireString(abc)", [](TBinaryFormatter& f) { f.EcrireString(u"abc"); },
       Octets({0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63})},
      {"objet nil", [](TBinaryFormatter& f) { f.EcrireObjet(nullptr, TFSTout::ClasseFormat()); },
       Octets({0x03, 0x00, 0x00, 0x00, 0x4E, 0x49, 0x4C})},
      {"EExceptionSerialisable(abc)",
       [](TBinaryFormatter& f) {
         EExceptionSerialisable e(u"abc");
         f.EcrireException(&e, TFSTout::ClasseFormat());
       },
       Concatener({Octets({0x16, 0x00, 0x00, 0x00}), Ascii("EEXCEPTIONSERIALISABLE"),
                   Octets({0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63})})},
      {"enumeration d'un octet",
       [](TBinaryFormatter& f) { f.MethodesParametrees()->Ecrire(TypeTrois::trTrois); },
       Octets({0x02, 0x00, 0x00, 0x00})},
      {"ensemble de 0..39",
       [](TBinaryFormatter& f) {
         f.MethodesParametrees()->Ecrire(TEnsemble<TypeQuarante>{TypeQuarante::q00, TypeQuarante::q09, TypeQuarante::q39});
       },
       Octets({0x01, 0x02, 0x00, 0x00, 0x80})},
      {"ensemble de 0..9",
       [](TBinaryFormatter& f) { f.MethodesParametrees()->Ecrire(TEnsemble<TypeDix>{TypeDix::d1, TypeDix::d8}); },
       Octets({0x02, 0x01})},
      {"enumeration par nom",
       [](TBinaryFormatter& f) {
         f.MethodesParametrees()->Ecrire(TypeTrois::trDeux, TypeOptionsFormateur{TypeOptionFormateur::ofParNom});
       },
       Concatener({Octets({0x06, 0x00, 0x00, 0x00}), Ascii("trDeux")})},
      {"EcrireTableauEntiers(1, 2)", [](TBinaryFormatter& f) { f.EcrireTableauEntiers({1, 2}); },
       Octets({0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0})},
      {"tableau dynamique de SmallInt",
       [](TBinaryFormatter& f) { f.MethodesParametrees()->Ecrire(std::vector<int16_t>{1, -1}); },
       Octets({0x02, 0, 0, 0, 0x01, 0x00, 0xFF, 0xFF})},
      {"chaîne et octets vides",
       [](TBinaryFormatter& f) {
         f.EcrireString(u"");
         f.EcrireBytes({});
       },
       Octets({0, 0, 0, 0, 0, 0, 0, 0})},
      {"chaîne UTF-8", [](TBinaryFormatter& f) { f.EcrireString(u"é"); }, Octets({0x02, 0, 0, 0, 0xC3, 0xA9})},
      {"Boolean, ShortInt, SmallInt, Word",
       [](TBinaryFormatter& f) {
         f.EcrireBoolean(true);
         f.EcrireBoolean(false);
         f.EcrireShortInt(-1);
         f.EcrireSmallInt(-2);
         f.EcrireWord(0x1234);
       },
       Octets({0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x34, 0x12})},
      {"Cardinal, Int64, UInt64",
       [](TBinaryFormatter& f) {
         f.EcrireCardinal(0xFFFFFFFE);
         f.EcrireInt64(-2);
         f.EcrireUInt64(0x0102030405060708ULL);
       },
       Octets({0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04,
               0x03, 0x02, 0x01})},
      {"Single, Double, DateTime, Char",
       [](TBinaryFormatter& f) {
         f.EcrireSingle(1.0f);
         f.EcrireDouble(-2.0);
         f.EcrireDateTime(1.5, true);
         f.EcrireChar(u'é');
       },
       Octets({0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0xE9, 0x00})},
      {"GUID", [&](TBinaryFormatter& f) { f.EcrireGUID(guid); },
       Octets({0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10})},
      {"EcrireFlux",
       [](TBinaryFormatter& f) {
         TBytesStream vide, deux(TBytes{0x78, 0x79});
         deux.SetPosition(2);  // copied from its beginning whatever its position
         f.EcrireFlux(&vide);
         f.EcrireFlux(&deux);
       },
       Octets({0, 0, 0, 0, 0x02, 0, 0, 0, 0x78, 0x79})},
      {"éléments et réservation", [](TBinaryFormatter& f) {
         f.EcrireDebutElement(u"Objet");
         f.Reserver(100);
         f.EcrireFinElement();
       },
       TBytes{}},
  };
  for (const auto& c : cas) EXPECT_EQ(Hex(Ecrire(c.Ecriture)), Hex(c.Attendu)) << c.Nom;
}

TEST(BinaryFormatter, RelitChaqueValeurDansLOrdreEcrit) {
  const TGUID guid = TGUID::Nouveau();
  const std::vector<std::vector<String>> imbrique = {{u"a", u"bé"}, {}, {u""}};
  const TBytes octets = Ecrire([&](TBinaryFormatter& f) {
    f.EcrireBoolean(true);
    f.EcrireShortInt(-128);
    f.EcrireSmallInt(-32768);
    f.EcrireInt32(INT32_MIN);
    f.EcrireInt64(INT64_MIN);
    f.EcrireByte(255);
    f.EcrireWord(65535);
    f.EcrireUInt32(UINT32_MAX);
    f.EcrireUInt64(UINT64_MAX);
    f.EcrireSingle(0.1f);
    f.EcrireDouble(0.1);
    f.EcrireDateTime(45000.25, false);
    f.EcrireChar(u'\xFFFF');
    f.EcrireGUID(guid);
    f.EcrireBytes({0, 1, 255});
    f.EcrireString(u"Élève 日本 \U0001F600");
    f.EcrireTableauCardinaux({0, UINT32_MAX});
    f.MethodesParametrees()->Ecrire(imbrique);
    f.MethodesParametrees()->Ecrire(TEnsemble<TypeTrois>{TypeTrois::trTrois}, {TypeOptionFormateur::ofParNom});
  });
  TBytesStream flux(octets);
  auto f = NouveauFormateur(&flux);
  EXPECT_TRUE(f->LireBoolean());
  EXPECT_EQ(f->LireShortInt(), -128);
  EXPECT_EQ(f->LireSmallInt(), -32768);
  EXPECT_EQ(f->LireInt32(), INT32_MIN);
  EXPECT_EQ(f->LireInt64(), INT64_MIN);
  EXPECT_EQ(f->LireByte(), 255);
  EXPECT_EQ(f->LireWord(), 65535);
  EXPECT_EQ(f->LireUInt32(), UINT32_MAX);
  EXPECT_EQ(f->LireUInt64(), UINT64_MAX);
  EXPECT_EQ(f->LireSingle(), 0.1f);
  EXPECT_EQ(f->LireDouble(), 0.1);
  EXPECT_EQ(f->LireDateTime(true), 45000.25);
  EXPECT_EQ(f->LireChar(), u'\xFFFF');
  EXPECT_EQ(f->LireGUID(), guid);
  EXPECT_EQ(f->LireBytes(), (TBytes{0, 1, 255}));
  EXPECT_EQ(U8(f->LireString()), U8(u"Élève 日本 \U0001F600"));
  EXPECT_EQ(f->LireTableauCardinaux(), (std::vector<uint32_t>{0, UINT32_MAX}));
  EXPECT_EQ(f->MethodesParametrees()->Lire<std::vector<std::vector<String>>>(), imbrique);
  EXPECT_TRUE((f->MethodesParametrees()->Lire<TEnsemble<TypeTrois>>({TypeOptionFormateur::ofParNom}) ==
               TEnsemble<TypeTrois>{TypeTrois::trTrois}));
  EXPECT_EQ(flux.Position(), flux.Size());
}

// Strings are decoded through a buffer kept between reads: long then short
// then empty texts, then a string cut short after a long one, read back as
// written and refused as before.
TEST(BinaryFormatter, ChainesSuccessivesDeToutesTailles) {
  const std::vector<String> textes = {String(5000, u'x') + u"é", u"", u"court", String(300, u'\u00E9'), u"a",
                                      u"日本 \U0001F600", String(70, u'b'), u""};
  const TBytes octets = Ecrire([&](TBinaryFormatter& f) {
    for (const String& t : textes) f.EcrireString(t);
  });
  TBytesStream flux(octets);
  auto f = NouveauFormateur(&flux);
  for (const String& t : textes) EXPECT_EQ(U8(f->LireString()), U8(t));
  EXPECT_EQ(flux.Position(), flux.Size());

  const TBytes coupe = Concatener({Ecrire([](TBinaryFormatter& e) { e.EcrireString(String(100, u'z')); }),
                                   Octets({10, 0, 0, 0, 0x61, 0x62})});
  EXPECT_EQ(MessageLecture(coupe,
                           [](TBinaryFormatter& l) {
                             EXPECT_EQ(l.LireString(), String(100, u'z'));
                             l.LireString();
                           }),
            "Erreur de lecture du flux");
}

TEST(BinaryFormatter, LectureDesOctetsLaches) {
  // A Boolean is true for any byte but 0.
  TBytesStream flux(Octets({0x02, 0x00}));
  auto f = NouveauFormateur(&flux);
  EXPECT_TRUE(f->LireBoolean());
  EXPECT_FALSE(f->LireBoolean());
}

TEST(BinaryFormatter, EnumerationsEtEnsemblesHorsDomaine) {
  const TBytes moinsUn = Octets({0xFF, 0xFF, 0xFF, 0xFF});
  const TypeOptionsFormateur tolerante{TypeOptionFormateur::ofLectureTolerante};

  // Reading: refused, or the lowest value / the bits cleared when tolerant.
  EXPECT_EQ(MessageLecture(moinsUn, [](TBinaryFormatter& f) { f.MethodesParametrees()->Lire<TypeTrois>(); }),
            "Erreur de lecture du flux");
  {
    TBytesStream flux(moinsUn);
    EXPECT_EQ(NouveauFormateur(&flux)->MethodesParametrees()->Lire<TypeTrois>(tolerante), TypeTrois::trUn);
  }
  // Bits 10 to 15 of a 0..9 set's second byte lie outside the type.
  const TBytes horsDomaine = Octets({0x01, 0xFE});
  EXPECT_EQ(MessageLecture(horsDomaine, [](TBinaryFormatter& f) { f.MethodesParametrees()->Lire<TEnsemble<TypeDix>>(); }),
            "Erreur de lecture du flux");
  {
    TBytesStream flux(horsDomaine);
    auto lu = NouveauFormateur(&flux)->MethodesParametrees()->Lire<TEnsemble<TypeDix>>(tolerante);
    EXPECT_TRUE((lu == TEnsemble<TypeDix>{TypeDix::d0, TypeDix::d9}));
  }

  // Writing: refused before anything is written.
  TBytesStream flux;
  auto f = NouveauFormateur(&flux);
  const auto horsType = static_cast<TypeTrois>(3);
  try {
    f->MethodesParametrees()->Ecrire(horsType);
    FAIL() << "ordinal hors du type écrit";
  } catch (const ERangeError& e) {
    EXPECT_EQ(U8(e.Message()), "Erreur d'écriture dans le flux");
  }
  TEnsemble<TypeDix> ensemble;
  ensemble.FixerBit(12, true);
  EXPECT_THROW(f->MethodesParametrees()->Ecrire(ensemble), ERangeError);
  EXPECT_EQ(flux.Size(), 0);
}

TEST(BinaryFormatter, EnsembleLuRemetAZeroLaFinDuStockage) {
  TEnsemble<TypeQuarante> valeur;
  for (unsigned i = 0; i < 256; ++i) valeur.FixerBit(i, true);
  TBytesStream flux(Octets({0x00, 0x00, 0x00, 0x00, 0x80}));
  NouveauFormateur(&flux)->MethodesParametrees()->Lire(&valeur, {}, InfoType<TEnsemble<TypeQuarante>>());
  EXPECT_TRUE((valeur == TEnsemble<TypeQuarante>{TypeQuarante::q39}));
}

// Truncated and hostile inputs.  A length or count beyond what the stream
// holds is refused at once, before any allocation for it.
TEST(BinaryFormatter, DonneesTronqueesOuMensongeres) {
  const TBytes cent(96, 0x41);
  const TBytes deuxGo = Concatener({Octets({0xFF, 0xFF, 0xFF, 0x7F}), cent});
  const TBytes unMillion = Concatener({Octets({0x40, 0x42, 0x0F, 0x00}), cent});
  struct TCas {
    const char* Nom;
    TBytes Entree;
    std::function<void(TBinaryFormatter&)> Lecture;
    const char* Message;
  } cas[] = {
      {"flux vide", {}, [](TBinaryFormatter& f) { f.LireInteger(); }, "Erreur de lecture du flux"},
      {"entier tronqué", Octets({1, 2, 3}), [](TBinaryFormatter& f) { f.LireInteger(); }, "Erreur de lecture du flux"},
      {"GUID tronqué", TBytes(15, 0), [](TBinaryFormatter& f) { f.LireGUID(); }, "Erreur de lecture du flux"},
      {"chaîne tronquée", Octets({3, 0, 0, 0, 0x61, 0x62}), [](TBinaryFormatter& f) { f.LireString(); },
       "Erreur de lecture du flux"},
      {"longueur négative", Octets({0xFF, 0xFF, 0xFF, 0xFF}), [](TBinaryFormatter& f) { f.LireBytes(); },
       "Erreur de vérification d'étendue"},
      {"chaîne de 2 Go", deuxGo, [](TBinaryFormatter& f) { f.LireString(); }, "Erreur de lecture du flux"},
      {"octets de 2 Go", deuxGo, [](TBinaryFormatter& f) { f.LireBytes(); }, "Erreur de lecture du flux"},
      {"tableau d'entiers d'un million", unMillion, [](TBinaryFormatter& f) { f.LireTableauEntiers(); },
       "Erreur de lecture du flux"},
      {"tableau de cardinaux de 2 milliards", deuxGo, [](TBinaryFormatter& f) { f.LireTableauCardinaux(); },
       "Erreur de lecture du flux"},
      {"tableau d'entiers négatif", Octets({0xFE, 0xFF, 0xFF, 0xFF}),
       [](TBinaryFormatter& f) { f.LireTableauEntiers(); }, "Erreur de lecture du flux"},
      {"tableau dynamique de chaînes d'un million", unMillion,
       [](TBinaryFormatter& f) { f.MethodesParametrees()->Lire<std::vector<String>>(); }, "Erreur de lecture du flux"},
      {"tableau dynamique d'octets de 2 Go", deuxGo,
       [](TBinaryFormatter& f) { f.MethodesParametrees()->Lire<TBytes>(); },
       "Erreur de lecture du flux"},
      {"tableaux imbriqués", Concatener({Octets({0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}), cent}),
       [](TBinaryFormatter& f) { f.MethodesParametrees()->Lire<std::vector<std::vector<double>>>(); },
       "Erreur de lecture du flux"},
      {"ensembles d'un million", unMillion,
       [](TBinaryFormatter& f) { f.MethodesParametrees()->Lire<std::vector<TEnsemble<TypeQuarante>>>(); },
       "Erreur de lecture du flux"},
      {"flux de 2 Go", deuxGo,
       [](TBinaryFormatter& f) {
         TBytesStream cible;
         try {
           f.LireFlux(&cible);
         } catch (...) {
           EXPECT_EQ(cible.Size(), 0);
           throw;
         }
       },
       "Erreur de lecture du flux"},
  };
  for (const auto& c : cas) {
    GPlusGrandeAllocation = 0;
    GSurveillerAllocations = true;
    const std::string message = MessageLecture(c.Entree, c.Lecture);
    GSurveillerAllocations = false;
    EXPECT_EQ(message, c.Message) << c.Nom;
    EXPECT_LT(GPlusGrandeAllocation, 4096u) << c.Nom;
  }
}

TEST(BinaryFormatter, LecturesAnticipees) {
  const TBytes abc = Octets({3, 0, 0, 0, 0x61, 0x62, 0x63});
  struct TCas {
    const char* Nom;
    TBytes Entree;
    std::function<bool(TBinaryFormatter&)> Lecture;
    bool Resultat;
    int64_t PositionApres;
  } cas[] = {
      {"chaîne attendue", abc, [](TBinaryFormatter& f) { return f.LireSiChaine(u"abc"); }, true, 7},
      {"autre chaîne", abc, [](TBinaryFormatter& f) { return f.LireSiChaine(u"abd"); }, false, 0},
      {"autre longueur", abc, [](TBinaryFormatter& f) { return f.LireSiChaine(u"ab"); }, false, 0},
      {"chaîne tronquée", Octets({3, 0, 0, 0, 0x61}), [](TBinaryFormatter& f) { return f.LireSiChaine(u"abc"); },
       false, 0},
      {"octets vides", Octets({0, 0, 0, 0, 9}), [](TBinaryFormatter& f) { return f.LireSiOctets({}); }, true, 4},
      {"entier attendu", Octets({7, 0, 0, 0}), [](TBinaryFormatter& f) { return f.LireSiInteger(7); }, true, 4},
      {"autre entier", Octets({7, 0, 0, 0}), [](TBinaryFormatter& f) { return f.LireSiInteger(8); }, false, 0},
      {"moins de 4 octets", Octets({7, 0, 0}), [](TBinaryFormatter& f) { return f.LireSiInteger(7); }, false, 0},
  };
  for (const auto& c : cas) {
    TBytesStream flux(c.Entree);
    auto f = NouveauFormateur(&flux);
    EXPECT_EQ(c.Lecture(*f), c.Resultat) << c.Nom;
    EXPECT_EQ(flux.Position(), c.PositionApres) << c.Nom;
  }
}

TEST(BinaryFormatter, LireFluxCopieALaPositionDeLaCible) {
  TBytesStream flux(Octets({2, 0, 0, 0, 0x78, 0x79, 0x2A}));
  auto f = NouveauFormateur(&flux);
  TBytesStream cible(TBytes{0x61});
  cible.SetPosition(1);
  f->LireFlux(&cible);
  EXPECT_EQ(cible.Bytes(), (TBytes{0x61, 0x78, 0x79}));
  EXPECT_EQ(f->LireByte(), 0x2A);
}

// A subclass sees every fixed-width value through EcrireBloc/LireBloc (the
// record database's file formatter relies on it); lengths of byte arrays go
// to the stream directly.
TEST(BinaryFormatter, ValeursDeTailleFixeParEcrireBloc) {
  class TFormateurCompteur : public TBinaryFormatter {
  public:
    using TBinaryFormatter::TBinaryFormatter;
    void EcrireBloc(const void* ABuffer, uint32_t ATaille) override {
      Tailles.push_back(ATaille);
      TBinaryFormatter::EcrireBloc(ABuffer, ATaille);
    }
    std::vector<uint32_t> Tailles;
  };
  std::unique_ptr<TFormateurCompteur, TLibereurObjet> f(Nouveau<TFormateurCompteur>(nullptr, nullptr, false));
  f->EcrireBoolean(true);
  f->EcrireInteger(1);
  f->EcrireDouble(1);
  f->EcrireGUID(TGUID());
  f->EcrireString(u"abc");
  f->MethodesParametrees()->Ecrire(TEnsemble<TypeQuarante>{});
  EXPECT_EQ(f->Tailles, (std::vector<uint32_t>{1, 4, 8, 16, 5}));
  // A nil encoding is UTF-8.
  EXPECT_EQ(f->Flux()->Size(), 1 + 4 + 8 + 16 + 7 + 5);
}

TEST(BinaryFormatter, InterfacesDuFormateur) {
  auto f = NouveauFormateur();
  TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(f->CommeInterface());
  TRef<IFormatter> formateur = Supports<IFormatter>(f->CommeInterface());
  ASSERT_TRUE(binaire);
  ASSERT_TRUE(formateur);
  formateur->EcrireInteger(5);
  binaire->EcrireString(u"x");
  EXPECT_EQ(Hex(static_cast<TBytesStream*>(f->Flux())->Bytes()), "05 00 00 00 01 00 00 00 78");
}

}  // namespace BinaryFormatterTest
