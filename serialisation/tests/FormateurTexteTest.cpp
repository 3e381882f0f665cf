#include "serialisation/FormateurTexte.h"

#include "foundation/FichierTexte.h"
#include "foundation/Temps.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/ObjetSerialisable.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

namespace Quorlin {
QL_ENUMERATION(TypeCouleurEssaiTexte, cetRouge, cetVert, cetBleu)
}

namespace FormateurTexteTest {

using namespace Quorlin;

namespace {

// A leaf and its optional child, for the exact outlines.
class TEssaiTexteFeuille : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TEssaiTexteFeuille, TObjetSerialisable)
public:
  // Read objects belong to the references that hold them.
  explicit TEssaiTexteFeuille(bool = true) : TObjetSerialisable(true) {}
  String Nom;
  TRef<IInterface> Enfant;

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    AFormateur->EcrireDebutElement(u"Nom");
    AFormateur->EcrireString(Nom);
    AFormateur->EcrireFinElement();
    AFormateur->EcrireObjet(Enfant.Get(), AFormat);
  }
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    AFormateur->LireDebutElement(u"Nom");
    Nom = AFormateur->LireString();
    AFormateur->LireFinElement();
    Enfant = AFormateur->LireInterface(AFormat);
  }
};

// Every kind of value, each in an element of its own (the XML form merges
// texts that follow one another), and a nested object.
class TEssaiTexteComplet : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TEssaiTexteComplet, TObjetSerialisable)
public:
  explicit TEssaiTexteComplet(bool = true) : TObjetSerialisable(true) {}
  String Texte;
  bool Booleen = false;
  int8_t Petit = 0;
  int16_t Court = 0;
  int32_t Entier = 0;
  int64_t Grand = 0;
  uint8_t Octet = 0;
  uint16_t Mot = 0;
  uint32_t Cardinal = 0;
  uint64_t NonSigne = 0;
  float Simple = 0;
  double Reel = 0;
  TDateTime Date = 0;
  char16_t Caractere = u' ';
  TGUID Guid;
  TBytes Octets;
  uint8_t Bloc[5] = {};
  TypeCouleurEssaiTexte Couleur = TypeCouleurEssaiTexte::cetRouge;
  TRef<IInterface> Enfant;

  template <class F> void Champ(IFormatter* AFormateur, const char16_t* ANom, bool AEcrire, F AValeur) {
    if (AEcrire) AFormateur->EcrireDebutElement(ANom);
    else AFormateur->LireDebutElement(ANom);
    AValeur();
    if (AEcrire) AFormateur->EcrireFinElement();
    else AFormateur->LireFinElement();
  }

  void Serialiser(IFormatter* F, TypeClasseFormatSerialisation AFormat) override {
    Champ(F, u"Texte", true, [&] { F->EcrireString(Texte); });
    Champ(F, u"Booleen", true, [&] { F->EcrireBoolean(Booleen); });
    Champ(F, u"Petit", true, [&] { F->EcrireShortInt(Petit); });
    Champ(F, u"Court", true, [&] { F->EcrireSmallInt(Court); });
    Champ(F, u"Entier", true, [&] { F->EcrireInteger(Entier); });
    Champ(F, u"Grand", true, [&] { F->EcrireInt64(Grand); });
    Champ(F, u"Octet", true, [&] { F->EcrireByte(Octet); });
    Champ(F, u"Mot", true, [&] { F->EcrireWord(Mot); });
    Champ(F, u"Cardinal", true, [&] { F->EcrireCardinal(Cardinal); });
    Champ(F, u"NonSigne", true, [&] { F->EcrireUInt64(NonSigne); });
    Champ(F, u"Simple", true, [&] { F->EcrireSingle(Simple); });
    Champ(F, u"Reel", true, [&] { F->EcrireDouble(Reel); });
    Champ(F, u"Date", true, [&] { F->EcrireDateTime(Date, true); });
    Champ(F, u"Caractere", true, [&] { F->EcrireChar(Caractere); });
    Champ(F, u"Guid", true, [&] { F->EcrireGUID(Guid); });
    Champ(F, u"Octets", true, [&] { F->EcrireBytes(Octets); });
    Champ(F, u"Bloc", true, [&] { F->EcrireBloc(Bloc, sizeof Bloc); });
    Champ(F, u"Couleur", true, [&] { F->MethodesParametrees()->Ecrire(Couleur); });
    F->EcrireObjet(Enfant.Get(), AFormat);
  }
  void Deserialiser(IFormatter* F, TypeClasseFormatSerialisation AFormat) override {
    Champ(F, u"Texte", false, [&] { Texte = F->LireString(); });
    Champ(F, u"Booleen", false, [&] { Booleen = F->LireBoolean(); });
    Champ(F, u"Petit", false, [&] { Petit = F->LireShortInt(); });
    Champ(F, u"Court", false, [&] { Court = F->LireSmallInt(); });
    Champ(F, u"Entier", false, [&] { Entier = F->LireInteger(); });
    Champ(F, u"Grand", false, [&] { Grand = F->LireInt64(); });
    Champ(F, u"Octet", false, [&] { Octet = F->LireByte(); });
    Champ(F, u"Mot", false, [&] { Mot = F->LireWord(); });
    Champ(F, u"Cardinal", false, [&] { Cardinal = F->LireCardinal(); });
    Champ(F, u"NonSigne", false, [&] { NonSigne = F->LireUInt64(); });
    Champ(F, u"Simple", false, [&] { Simple = F->LireSingle(); });
    Champ(F, u"Reel", false, [&] { Reel = F->LireDouble(); });
    Champ(F, u"Date", false, [&] { Date = F->LireDateTime(true); });
    Champ(F, u"Caractere", false, [&] { Caractere = F->LireChar(); });
    Champ(F, u"Guid", false, [&] { Guid = F->LireGUID(); });
    Champ(F, u"Octets", false, [&] { Octets = F->LireBytes(); });
    Champ(F, u"Bloc", false, [&] { F->LireBloc(Bloc, sizeof Bloc); });
    Champ(F, u"Couleur", false, [&] { Couleur = F->MethodesParametrees()->Lire<TypeCouleurEssaiTexte>(); });
    Enfant = F->LireInterface(AFormat);
  }
};

// An object that is not interfaced, to make writing fail.
class TSansInterface : public TObjet {
  QL_CLASSE(TSansInterface, TObjet)
};

const std::string Bom = "\xEF\xBB\xBF";
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string Octets(TMemoryStream& AFlux) {
  return std::string(reinterpret_cast<const char*>(AFlux.Memory()), static_cast<size_t>(AFlux.Size()));
}

template <class F> void Utiliser(TCustomFormateur* AFormateur, F AAction) {
  try {
    AAction(*AFormateur);
  } catch (...) {
    AFormateur->Liberer();
    throw;
  }
  AFormateur->Liberer();
}

// What one write gives in the plain text form (its one line, without CR LF).
std::string TexteDe(const std::function<void(IFormatter&)>& AEcrire) {
  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurTexte>(TEncoding::UTF8(), &flux, false, String(), String()),
           [&](TCustomFormateur& f) { AEcrire(f); });
  std::string r = Octets(flux);
  EXPECT_GE(r.size(), 2u);
  EXPECT_EQ(r.substr(r.size() - 2), "\r\n");
  return r.substr(0, r.size() - 2);
}

// Reads from an XML text made of one element V around AContenu.
template <class F> void LireDansV(const std::string& AContenu, F ALire) {
  TBytesStream flux(TBytes(AContenu.begin(), AContenu.end()));
  Utiliser(Nouveau<TFormateurXml>(&flux, false), [&](TCustomFormateur& f) { ALire(f); });
}

std::optional<String> MessageLectureV(const std::string& AContenu, const std::function<void(IFormatter&)>& ALire) {
  try {
    LireDansV(Declaration + "<V>" + AContenu + "</V>", [&](IFormatter& f) {
      f.LireDebutElement(u"V");
      ALire(f);
    });
  } catch (const Exception& e) {
    return e.Message();
  }
  return std::nullopt;
}

bool XmllintPresent() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

// xmllint's verdict on a document, without any network access.
bool XmllintAccepte(const std::string& ADocument, std::string& ASortie) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto chemin = dossier.Chemin() / "document.xml";
  const auto sortie = dossier.Chemin() / "xmllint.txt";
  {
    std::ofstream f(chemin, std::ios::binary);
    f << ADocument;
  }
  const std::string commande =
      "xmllint --noout --nonet '" + chemin.string() + "' >'" + sortie.string() + "' 2>&1";
  const int rc = std::system(commande.c_str());
  std::ifstream s(sortie);
  ASortie.assign(std::istreambuf_iterator<char>(s), {});
  return rc == 0;
}

// Sets the local time zone for one test.
class TFuseauHoraire {
public:
  explicit TFuseauHoraire(const char* AFuseau) {
    if (const char* ancien = std::getenv("TZ")) FAncien = ancien;
    setenv("TZ", AFuseau, 1);
  }
  ~TFuseauHoraire() {
    if (FAncien) setenv("TZ", FAncien->c_str(), 1);
    else unsetenv("TZ");
  }

private:
  std::optional<std::string> FAncien;
};

// ---------------------------------------------------------------------------

TEST(FormateurXml, ObjetNilEstLeTexteExactEtUnDocumentValide) {
  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurXml>(&flux, false),
           [](TCustomFormateur& f) { f.EcrireObjet(nullptr, TFSTout::ClasseFormat()); });
  const std::string document = Octets(flux);
  EXPECT_EQ(document, Bom + Declaration + "<Objet><NomMetaInfo>NIL</NomMetaInfo></Objet>");

  flux.SetPosition(0);
  Utiliser(Nouveau<TFormateurXml>(&flux, false),
           [](TCustomFormateur& f) { EXPECT_FALSE(f.LireInterface(TFSTout::ClasseFormat())); });

  if (!XmllintPresent()) GTEST_SKIP() << "xmllint absent (paquet libxml2-utils) : validation non faite";
  std::string sortie;
  EXPECT_TRUE(XmllintAccepte(document, sortie)) << sortie;
}

TEST(FormateurXml, PreambuleSeulementEnDebutDeFlux) {
  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurXml>(&flux, false), [](TCustomFormateur& f) {
    f.EcrireString(u"");  // an empty text writes nothing, not even the preamble
    f.EcrireDebutElement(u"R");
  });
  Utiliser(Nouveau<TFormateurXml>(&flux, false), [](TCustomFormateur& f) { f.EcrireString(u"x"); });
  EXPECT_EQ(Octets(flux), Bom + Declaration + "<R>x");
}

TEST(FormateurXml, FinElementSansOuvertureLeveAvantDEcrire) {
  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurXml>(&flux, false), [](TCustomFormateur& f) {
    try {
      f.EcrireFinElement();
      FAIL() << "aucune exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Des balises XML ouvrantes et fermantes ne concordent pas.");
    }
  });
  EXPECT_EQ(flux.Size(), 0);
}

TEST(FormateurXml, TextesEchappesEtRelusALIdentique) {
  struct TCas {
    String Valeur;
    std::string Ecrit;
  };
  const TCas cas[] = {
      {u"a<b&c", "a&lt;b&amp;c"},
      {u"\"guillemets\" et 'apostrophes' >", "\"guillemets\" et 'apostrophes' &gt;"},
      {u"", ""},
      {u"ligne 1\r\nligne 2\rfin\n", "ligne 1&#13;\nligne 2&#13;fin\n"},
      {u"été € 𝄞", "été € 𝄞"},
      {u" ", "<![CDATA[ ]]>"},
      {u"\t \n", "<![CDATA[\t \n]]>"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Valeur));
    TMemoryStream flux;
    Utiliser(Nouveau<TFormateurXml>(&flux, false), [&](TCustomFormateur& f) {
      f.EcrireDebutElement(u"S");
      f.EcrireString(c.Valeur);
      f.EcrireFinElement();
    });
    EXPECT_EQ(Octets(flux), Bom + Declaration + "<S>" + c.Ecrit + "</S>");
    flux.SetPosition(0);
    Utiliser(Nouveau<TFormateurXml>(&flux, false), [&](TCustomFormateur& f) {
      f.LireDebutElement(u"S");
      EXPECT_EQ(f.LireString(), c.Valeur);
      f.LireFinElement();
    });
  }
}

TEST(FormateurXml, UnCaractereSpecialGardeLeDocumentBienForme) {
  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurXml>(&flux, false), [](TCustomFormateur& f) {
    f.EcrireDebutElement(u"C");
    f.EcrireChar(u'<');
    f.EcrireFinElement();
  });
  EXPECT_EQ(Octets(flux), Bom + Declaration + "<C>&lt;</C>");
  flux.SetPosition(0);
  Utiliser(Nouveau<TFormateurXml>(&flux, false), [](TCustomFormateur& f) {
    f.LireDebutElement(u"C");
    EXPECT_EQ(f.LireChar(), u'<');
  });
}

TEST(FormateurXml, AllerRetourDUnObjetImbrique) {
  auto petitEnfant = TRef<TEssaiTexteFeuille>(Nouveau<TEssaiTexteFeuille>());
  petitEnfant->Nom = u"feuille & fils";
  auto enfant = TRef<TEssaiTexteComplet>(Nouveau<TEssaiTexteComplet>());
  enfant->Texte = u"enfant";
  enfant->Enfant = petitEnfant->CommeInterface();

  auto racine = TRef<TEssaiTexteComplet>(Nouveau<TEssaiTexteComplet>());
  racine->Texte = u"<racine> \"é\" & €";
  racine->Booleen = true;
  racine->Petit = -128;
  racine->Court = 32767;
  racine->Entier = std::numeric_limits<int32_t>::min();
  racine->Grand = std::numeric_limits<int64_t>::min();
  racine->Octet = 255;
  racine->Mot = 65535;
  racine->Cardinal = 4294967295u;
  racine->NonSigne = std::numeric_limits<uint64_t>::max();
  racine->Simple = 0.1f;
  racine->Reel = -1.25e-7;
  racine->Date = UtcMsVersDateTime(Iso8601VersUtcMs(u"2024-02-29T23:59:58.123Z"), true);
  racine->Caractere = u'&';
  racine->Guid = TGUID::De("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  for (int i = 0; i < 100; ++i) racine->Octets.push_back(static_cast<uint8_t>(i * 7));
  for (int i = 0; i < 5; ++i) racine->Bloc[i] = static_cast<uint8_t>(250 + i);
  racine->Couleur = TypeCouleurEssaiTexte::cetBleu;
  racine->Enfant = enfant->CommeInterface();

  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurXml>(&flux, false),
           [&](TCustomFormateur& f) { f.EcrireObjet(racine->CommeInterface(), TFSTout::ClasseFormat()); });

  flux.SetPosition(0);
  TRef<IInterface> lu;
  Utiliser(Nouveau<TFormateurXml>(&flux, false),
           [&](TCustomFormateur& f) { lu = f.LireInterface(TFSTout::ClasseFormat()); });
  ASSERT_TRUE(lu);
  auto* r = dynamic_cast<TEssaiTexteComplet*>(Supports<IFSTout>(lu).Get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Texte, racine->Texte);
  EXPECT_TRUE(r->Booleen);
  EXPECT_EQ(r->Petit, racine->Petit);
  EXPECT_EQ(r->Court, racine->Court);
  EXPECT_EQ(r->Entier, racine->Entier);
  EXPECT_EQ(r->Grand, racine->Grand);
  EXPECT_EQ(r->Octet, racine->Octet);
  EXPECT_EQ(r->Mot, racine->Mot);
  EXPECT_EQ(r->Cardinal, racine->Cardinal);
  EXPECT_EQ(r->NonSigne, racine->NonSigne);
  EXPECT_EQ(r->Simple, racine->Simple);
  EXPECT_EQ(r->Reel, racine->Reel);
  EXPECT_EQ(DateTimeVersUtcMs(r->Date, true), DateTimeVersUtcMs(racine->Date, true));
  EXPECT_EQ(r->Caractere, u'&');
  EXPECT_EQ(r->Guid, racine->Guid);
  EXPECT_EQ(r->Octets, racine->Octets);
  EXPECT_EQ(TBytes(r->Bloc, r->Bloc + 5), TBytes(racine->Bloc, racine->Bloc + 5));
  EXPECT_EQ(r->Couleur, TypeCouleurEssaiTexte::cetBleu);

  auto* e = dynamic_cast<TEssaiTexteComplet*>(Supports<IFSTout>(r->Enfant).Get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Texte, u"enfant");
  EXPECT_FALSE(e->Booleen);
  EXPECT_EQ(e->Octets, TBytes());
  auto* pe = dynamic_cast<TEssaiTexteFeuille*>(Supports<IFSTout>(e->Enfant).Get());
  ASSERT_NE(pe, nullptr);
  EXPECT_EQ(pe->Nom, u"feuille & fils");
  EXPECT_FALSE(pe->Enfant);

  if (!XmllintPresent()) GTEST_SKIP() << "xmllint absent (paquet libxml2-utils) : validation non faite";
  std::string sortie;
  EXPECT_TRUE(XmllintAccepte(Octets(flux), sortie)) << sortie;
}

TEST(FormateurXml, LectureTolereLaMiseEnFormeEtLesCData) {
  // Indentation between elements is not content; a CDATA section next to
  // text is one value.
  const std::string doc = Declaration +
                          "\n<Objet>\n  <NomMetaInfo>TESSAITEXTEFEUILLE</NomMetaInfo>\n"
                          "  <Nom>a<![CDATA[<b>]]>c</Nom>\n  <Objet><NomMetaInfo>NIL</NomMetaInfo></Objet>\n</Objet>\n";
  TEssaiTexteFeuille::MetaInfoClasse();
  TRef<IInterface> lu;
  LireDansV(doc, [&](IFormatter& f) { lu = f.LireInterface(TFSTout::ClasseFormat()); });
  auto* feuille = dynamic_cast<TEssaiTexteFeuille*>(Supports<IFSTout>(lu).Get());
  ASSERT_NE(feuille, nullptr);
  EXPECT_EQ(feuille->Nom, u"a<b>c");
  EXPECT_FALSE(feuille->Enfant);
}

TEST(FormateurXml, ErreursDeLecture) {
  struct TCas {
    const char* Nom;
    std::string Contenu;
    std::function<void(IFormatter&)> Lire;
    String Message;
  };
  const TCas cas[] = {
      {"booléen en majuscules", "True", [](IFormatter& f) { f.LireBoolean(); },
       u"'True' n'est pas une valeur booléenne"},
      {"ShortInt hors limites", "200", [](IFormatter& f) { f.LireShortInt(); }, u"Débordement d'entier"},
      {"Byte négatif", "-1", [](IFormatter& f) { f.LireByte(); }, u"'-1' is not a valid integer value"},
      {"Word hors limites", "65536", [](IFormatter& f) { f.LireWord(); }, u"Débordement d'entier"},
      {"Integer hors limites", "2147483648", [](IFormatter& f) { f.LireInteger(); }, u"Débordement d'entier"},
      {"réel à virgule", "0,5", [](IFormatter& f) { f.LireDouble(); },
       u"'0,5' is not a valid floating point value"},
      {"deux caractères", "ab", [](IFormatter& f) { f.LireChar(); },
       u"L'expression \"ab\" n'a pas le nombre de caractères attendu."},
      {"aucun caractère", "", [](IFormatter& f) { f.LireChar(); },
       u"L'expression \"\" n'a pas le nombre de caractères attendu."},
      {"bloc trop court", "AAEC", [](IFormatter& f) { uint8_t b[4]; f.LireBloc(b, 4); }, u"Erreur de lecture du flux"},
      {"Base64 altéré", "AA*C", [](IFormatter& f) { f.LireBytes(); }, u"Texte Base64 incorrect"},
      {"date invalide", "2024-02-30T00:00:00.000Z", [](IFormatter& f) { f.LireDateTime(true); },
       u"'2024-02-30T00:00:00.000Z' is not a valid ISO 8601 date and time"},
      {"élément en minuscules", "<objet/>", [](IFormatter& f) { f.LireDebutElement(u"Objet"); },
       u"Type de noeud inattendu"},
      {"texte au lieu d'un élément", "x", [](IFormatter& f) { f.LireDebutElement(u"Objet"); },
       u"Type de noeud inattendu"},
      {"au-delà du dernier noeud", "", [](IFormatter& f) { f.LireDebutElement(u"Objet"); },
       u"Type de noeud inattendu"},
      {"nom NIL dans une autre casse", "<Objet><NomMetaInfo>Nil</NomMetaInfo></Objet>",
       [](IFormatter& f) { f.LireInterface(TFSTout::ClasseFormat()); },
       u"Les méta-informations de nom \"Nil\" sont incomplètes ou manquantes."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const auto message = MessageLectureV(c.Contenu, c.Lire);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, c.Message);
  }
  // Conversions fail with the conversion error, the stream checks with the
  // general class.
  auto lireV = [](const std::string& AContenu, const std::function<void(IFormatter&)>& ALire) {
    LireDansV(Declaration + "<V>" + AContenu + "</V>", [&](IFormatter& f) {
      f.LireDebutElement(u"V");
      ALire(f);
    });
  };
  EXPECT_THROW(lireV("maybe", [](IFormatter& f) { f.LireBoolean(); }), EConvertError);
  EXPECT_THROW(lireV("300", [](IFormatter& f) { f.LireByte(); }), EConvertError);
  EXPECT_THROW(lireV("{pas un guid}", [](IFormatter& f) { f.LireGUID(); }), EConvertError);
  try {
    lireV("AAEC", [](IFormatter& f) { uint8_t b[2]; f.LireBloc(b, 2); });
    FAIL() << "aucune exception";
  } catch (const EConvertError&) {
    FAIL() << "erreur de flux levée comme erreur de conversion";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
  }
}

TEST(FormateurXml, EntreeHostileRefuseeSansRienChargerNiDevelopper) {
  const std::string documents[] = {
      "<V>pas fermé",
      "",
      // External entity: the file must never be read.
      Declaration + "<!DOCTYPE V [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><V>&x;</V>",
      // Entity expansion bomb.
      Declaration + "<!DOCTYPE V [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><V>&b;</V>",
      // External DTD over the network.
      Declaration + "<!DOCTYPE V SYSTEM \"http://127.0.0.1:9/v.dtd\"><V>x</V>",
      // An entity that nothing declares.
      Declaration + "<V>&inconnue;</V>",
  };
  for (const auto& d : documents) {
    SCOPED_TRACE(d);
    try {
      LireDansV(d, [](IFormatter& f) {
        f.LireDebutElement(u"V");
        f.LireString();
      });
      FAIL() << "aucune exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"XML mal formé");
    }
  }
}

TEST(FormateurTexte, ObjetNilSurTroisLignesIndentees) {
  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurTexte>(TEncoding::UTF8(), &flux, false, String(), String(u"  ")),
           [](TCustomFormateur& f) { f.EcrireObjet(nullptr, TFSTout::ClasseFormat()); });
  EXPECT_EQ(Octets(flux), "Objet\r\n  NomMetaInfo\r\n    NIL\r\n");
}

TEST(FormateurTexte, ObjetImbriqueEnPlan) {
  auto enfant = TRef<TEssaiTexteFeuille>(Nouveau<TEssaiTexteFeuille>());
  enfant->Nom = u"é";
  auto racine = TRef<TEssaiTexteFeuille>(Nouveau<TEssaiTexteFeuille>());
  racine->Nom = u"racine";
  racine->Enfant = enfant->CommeInterface();
  TMemoryStream flux;
  Utiliser(Nouveau<TFormateurTexte>(TEncoding::UTF8(), &flux, false, String(), String(u"\t")),
           [&](TCustomFormateur& f) { f.EcrireObjet(racine->CommeInterface(), TFSTout::ClasseFormat()); });
  EXPECT_EQ(Octets(flux),
            "Objet\r\n"
            "\tNomMetaInfo\r\n\t\tTESSAITEXTEFEUILLE\r\n"
            "\tNom\r\n\t\tracine\r\n"
            "\tObjet\r\n"
            "\t\tNomMetaInfo\r\n\t\t\tTESSAITEXTEFEUILLE\r\n"
            "\t\tNom\r\n\t\t\té\r\n"
            "\t\tObjet\r\n\t\t\tNomMetaInfo\r\n\t\t\t\tNIL\r\n");
}

TEST(FormateurTexte, EnTeteDeFichierJournalEcritUneSeuleFois) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/journal.txt";
  auto ajouterLigne = [&](const String& ALigne) {
    auto* fichier = new TFileStream(nom, fmOpenReadWrite);
    fichier->Seek(0, TSeekOrigin::soEnd);
    Utiliser(Nouveau<TFormateurTexte>(TEncoding::UTF8(), fichier, true, String(u"# En-tête\r\n"), String()),
             [&](TCustomFormateur& f) { f.EcrireString(ALigne); });
  };
  delete new TFileStream(nom, fmCreate);
  ajouterLigne(u"première");
  ajouterLigne(u"seconde");
  TFichierTexte lecture(nom, fmOpenRead);
  String contenu;
  lecture.LireContenu(contenu, TEncoding::UTF8());
  EXPECT_EQ(contenu, u"# En-tête\r\npremière\r\nseconde\r\n");
}

TEST(FormateurTexte, FormesTextuellesDesValeurs) {
  struct TCas {
    const char* Nom;
    std::function<void(IFormatter&)> Ecrire;
    std::string Attendu;
  };
  TBytes cent(100);
  for (size_t i = 0; i < cent.size(); ++i) cent[i] = static_cast<uint8_t>(i);
  const std::string base64Cent = TexteDe([&](IFormatter& f) { f.EcrireBytes(cent); });
  const TCas cas[] = {
      {"un demi", [](IFormatter& f) { f.EcrireDouble(0.5); }, "0.5"},
      {"1E20", [](IFormatter& f) { f.EcrireDouble(1E20); }, "1E20"},
      {"petit", [](IFormatter& f) { f.EcrireDouble(-1.5E-7); }, "-1.5E-7"},
      {"quinze chiffres", [](IFormatter& f) { f.EcrireDouble(1.0 / 3); }, "0.333333333333333"},
      {"grand entier réel", [](IFormatter& f) { f.EcrireDouble(123456789012345.0); }, "123456789012345"},
      {"simple élargi", [](IFormatter& f) { f.EcrireSingle(0.5f); }, "0.5"},
      {"vrai", [](IFormatter& f) { f.EcrireBoolean(true); }, "true"},
      {"faux", [](IFormatter& f) { f.EcrireBoolean(false); }, "false"},
      {"Int64 minimal", [](IFormatter& f) { f.EcrireInt64(std::numeric_limits<int64_t>::min()); },
       "-9223372036854775808"},
      {"UInt64 maximal", [](IFormatter& f) { f.EcrireUInt64(std::numeric_limits<uint64_t>::max()); },
       "18446744073709551615"},
      {"ShortInt", [](IFormatter& f) { f.EcrireShortInt(-5); }, "-5"},
      {"GUID", [](IFormatter& f) { f.EcrireGUID(TGUID::De("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}")); },
       "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},
      {"date zéro", [](IFormatter& f) { f.EcrireDateTime(0, false); }, "0"},
      {"date UTC", [](IFormatter& f) {
         f.EcrireDateTime(UtcMsVersDateTime(Iso8601VersUtcMs(u"2023-07-14T08:09:10.011Z"), true), true);
       }, "2023-07-14T08:09:10.011Z"},
      {"octets en Base64", [](IFormatter& f) { f.EcrireBytes({0x00, 0xFF, 0x10}); }, "AP8Q"},
      {"bloc", [](IFormatter& f) { const uint8_t b[2] = {'h', 'i'}; f.EcrireBloc(b, 2); }, "aGk="},
      {"caractère", [](IFormatter& f) { f.EcrireChar(u'é'); }, "é"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(TexteDe(c.Ecrire), c.Attendu);
  }
  // 100 bytes: one line of 76 characters, CR LF, then the rest.
  ASSERT_EQ(base64Cent.size(), 76u + 2 + 136 - 76);
  EXPECT_EQ(base64Cent.substr(76, 2), "\r\n");
  EXPECT_EQ(base64Cent.find("\r\n", 78), std::string::npos);
}

TEST(FormateurTexte, DateLocaleAvecDecalageEtRelue) {
  TFuseauHoraire paris("Europe/Paris");
  const TDateTime local = UtcMsVersDateTime(Iso8601VersUtcMs(u"2023-07-14T08:00:00.000Z"), false);
  EXPECT_EQ(TexteDe([&](IFormatter& f) { f.EcrireDateTime(local, false); }), "2023-07-14T10:00:00.000+02:00");
  const TDateTime hiver = UtcMsVersDateTime(Iso8601VersUtcMs(u"2023-01-14T08:00:00.000Z"), false);
  EXPECT_EQ(TexteDe([&](IFormatter& f) { f.EcrireDateTime(hiver, false); }), "2023-01-14T09:00:00.000+01:00");

  struct TCas {
    std::string Texte;
    bool UTC;
    const char16_t* Attendu;  // as UTC
  };
  const TCas cas[] = {
      {"2023-07-14T10:00:00.000+02:00", false, u"2023-07-14T08:00:00.000Z"},
      {"2023-07-14T10:00:00.000+02:00", true, u"2023-07-14T08:00:00.000Z"},
      {"2023-07-14T03:30:00-0430", true, u"2023-07-14T08:00:00.000Z"},
      {"2023-07-14T08:00:00.000Z", true, u"2023-07-14T08:00:00.000Z"},
      {"2023-07-14", true, u"2023-07-14T00:00:00.000Z"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Texte);
    TDateTime lu = 0;
    LireDansV(Declaration + "<V>" + c.Texte + "</V>", [&](IFormatter& f) {
      f.LireDebutElement(u"V");
      lu = f.LireDateTime(c.UTC);
    });
    EXPECT_EQ(DateTimeVersUtcMs(lu, c.UTC), Iso8601VersUtcMs(c.Attendu));
  }
  TDateTime zero = 1;
  LireDansV(Declaration + "<V>0</V>", [&](IFormatter& f) {
    f.LireDebutElement(u"V");
    zero = f.LireDateTime(false);
  });
  EXPECT_EQ(zero, 0);
}

TEST(Rendu, ObjetsEtExceptionsEnTexteEtEnXml) {
  EXPECT_EQ(ObjetEnTexte(nullptr), u"Objet\r\n  NomMetaInfo\r\n    NIL\r\n");
  EXPECT_EQ(ExceptionEnTexte(nullptr), u"Objet\r\n  NomMetaInfo\r\n    NIL\r\n");
  EXPECT_EQ(ObjetEnXml(nullptr), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>NIL</NomMetaInfo></Objet>");

  auto feuille = TRef<TEssaiTexteFeuille>(Nouveau<TEssaiTexteFeuille>());
  feuille->Nom = u"a<b";
  EXPECT_EQ(ObjetEnXml(feuille->CommeInterface()),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>TESSAITEXTEFEUILLE</NomMetaInfo>"
            u"<Nom>a&lt;b</Nom><Objet><NomMetaInfo>NIL</NomMetaInfo></Objet></Objet>");

  // A failure gives its message instead of a partial text.
  TSansInterface sansInterface;
  EXPECT_EQ(ExceptionEnTexte(&sansInterface), u"La classe TSansInterface n'implémente pas IInterface");
  EXPECT_EQ(ExceptionEnXml(&sansInterface), u"La classe TSansInterface n'implémente pas IInterface");
}

} // namespace

}  // namespace FormateurTexteTest
