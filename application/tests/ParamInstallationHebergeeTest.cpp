/*
 * Checks the one-line text form of an installation's parameters, both ways. The text is eleven
 * fields, each closed by a semicolon: a signature, the action's name, four service fields, the
 * secure flag, a field that does not count, the port, the root URL and the program data override.
 * One test writes a filled record and reads the result back, two tables feed hand-written texts to
 * the reader alone, and the last test shows the writer refusing a password.
 */
#include "application/ParamInstallationHebergee.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ParamInstallationHebergeeTest {
namespace {

using G = TypeGenreActionInstallationHebergee;

TEST(ParamInstallationHebergee, TexteAllerRetourAvecEchappements) {
  TypeParamInstallationHebergee p;
  p.ConfigInstallationServiceNT.Action = G::GAIH_Desinstallation;
  p.ConfigInstallationServiceNT.GUID = u"{0C8F}";
  // The label holds both special characters, the separator and the escape itself. Each gets a
  // backslash in front, so the semicolon inside the label does not close its field.
  p.ConfigInstallationServiceNT.Libelle = u"a;b\\c";
  p.ConfigInstallationServiceNT.NomCompte = u"quorlin";
  p.ConfigAdministrationDistance.EstSecurise = true;
  p.ConfigAdministrationDistance.PortEcoute = 65535;
  p.ConfigAdministrationDistance.RacineUrl = u"/adm";
  p.ConfigDivers.SurchargeProgramData = u"/srv/données";

  const String texte = ParamInstallationHebergeeVersTexte(p);
  // True is written as -1. The empty fields on either side of it are the password, left unset, and
  // the eighth field, for which the record gives no value.
  EXPECT_EQ(texte, u"CIHB3;GAIH_Desinstallation;{0C8F};a\\;b\\\\c;quorlin;;-1;;65535;/adm;/srv/données;");

  const TypeParamInstallationHebergee r = TexteVersParamInstallationHebergee(texte);
  EXPECT_EQ(r.ConfigInstallationServiceNT.Action, G::GAIH_Desinstallation);
  EXPECT_EQ(r.ConfigInstallationServiceNT.GUID, u"{0C8F}");
  EXPECT_EQ(r.ConfigInstallationServiceNT.Libelle, u"a;b\\c");
  EXPECT_EQ(r.ConfigInstallationServiceNT.NomCompte, u"quorlin");
  EXPECT_TRUE(r.ConfigInstallationServiceNT.MotDePasse.empty());
  EXPECT_TRUE(r.ConfigAdministrationDistance.EstSecurise);
  EXPECT_EQ(r.ConfigAdministrationDistance.PortEcoute, 65535);
  EXPECT_EQ(r.ConfigAdministrationDistance.RacineUrl, u"/adm");
  EXPECT_EQ(r.ConfigDivers.SurchargeProgramData, u"/srv/données");
}

TEST(ParamInstallationHebergee, ChampsLusSelonLeurGenre) {
  struct Cas {
    const char* Nom;
    const char16_t* Texte;
    G Action;
    bool Securise;
    uint16_t Port;
  };
  // The flag takes a number or a word: 0 and False give false, while 1, true and the writer's -1
  // give true. The first row also fills the eighth field, to show that its content changes
  // nothing.
  const Cas cas[] = {
      {"aucune, faux", u"CIHB3;GAIH_Aucune;;;;;0;ignoré;0;;;", G::GAIH_Aucune, false, 0},
      {"installation, nom booléen", u"CIHB3;GAIH_Installation;;;;;true;;8081;;;", G::GAIH_Installation, true, 8081},
      {"entier non nul vrai", u"CIHB3;GAIH_Installation;;;;;1;;80;;;", G::GAIH_Installation, true, 80},
      {"False", u"CIHB3;GAIH_Installation;;;;;False;;80;;;", G::GAIH_Installation, false, 80},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TypeParamInstallationHebergee r = TexteVersParamInstallationHebergee(c.Texte);
    EXPECT_EQ(r.ConfigInstallationServiceNT.Action, c.Action);
    EXPECT_EQ(r.ConfigAdministrationDistance.EstSecurise, c.Securise);
    EXPECT_EQ(r.ConfigAdministrationDistance.PortEcoute, c.Port);
  }
}

TEST(ParamInstallationHebergee, TextesRefuses) {
  struct Cas {
    const char* Nom;
    const char16_t* Texte;
    const char16_t* Message;  // nullptr: a conversion error
  };
  const char16_t* incorrect = u"Paramètre incorrect";
  const char16_t* tronque = u"Chaîne de caractères tronquée";
  // A wrong field count, signature or action, or a password, is incorrect. A truncated text ends
  // inside a field: after eleven closed ones, x has no semicolon and the lone backslash has
  // nothing to escape.
  const Cas cas[] = {
      {"dix champs", u"CIHB3;GAIH_Aucune;;;;;0;;0;;", incorrect},
      {"douze champs", u"CIHB3;GAIH_Aucune;;;;;0;;0;;;;", incorrect},
      {"autre signature", u"CIHB2;GAIH_Aucune;;;;;0;;0;;;", incorrect},
      {"signature en minuscules", u"cihb3;GAIH_Aucune;;;;;0;;0;;;", incorrect},
      {"action inconnue", u"CIHB3;GAIH_Reparation;;;;;0;;0;;;", incorrect},
      {"action vide", u"CIHB3;;;;;;0;;0;;;", incorrect},
      {"mot de passe fourni", u"CIHB3;GAIH_Installation;;;compte;secret;0;;0;;;", incorrect},
      {"sans point-virgule final", u"CIHB3;GAIH_Aucune;;;;;0;;0;;;x", tronque},
      {"échappement final", u"CIHB3;GAIH_Aucune;;;;;0;;0;;;\\", tronque},
      {"booléen illisible", u"CIHB3;GAIH_Aucune;;;;;oui;;0;;;", nullptr},
      {"port illisible", u"CIHB3;GAIH_Aucune;;;;;0;;80a;;;", nullptr},
      {"port hors 16 bits", u"CIHB3;GAIH_Aucune;;;;;0;;65536;;;", nullptr},
      {"port négatif", u"CIHB3;GAIH_Aucune;;;;;0;;-1;;;", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    try {
      TexteVersParamInstallationHebergee(c.Texte);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError&) {
      EXPECT_EQ(c.Message, nullptr);
    } catch (const Exception& e) {
      // Stops the test when a row expecting a conversion error gets another exception, since the
      // comparison below needs a real string.
      ASSERT_NE(c.Message, nullptr) << U8(e.Message());
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(ParamInstallationHebergee, UnMotDePasseNeSEcritPas) {
  TypeParamInstallationHebergee p;
  p.ConfigInstallationServiceNT.MotDePasse = u"secret";
  try {
    ParamInstallationHebergeeVersTexte(p);
    ADD_FAILURE() << "written";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Paramètre incorrect");
  }
}

} // namespace
} // namespace ParamInstallationHebergeeTest
