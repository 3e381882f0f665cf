// The rich clients' external connection settings in the settings file.
#include "application/ParametresConnexionClientRiche.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

namespace ParametresConnexionClientRicheTest {

using namespace Quorlin;
using QuorlinTest::TPersistanceMemoire;

// Reading is lenient: a missing section, a missing element or a port that is not a number gives an
// empty string or 0 rather than an error. 65537 is 65536 + 1, so its low 16 bits leave port 1.
TEST(ParametresConnexionClientRiche, LectureDeLaSection) {
  struct Cas {
    const char* Nom;
    const char16_t* Fichier;
    const char16_t* Designation;
    const char16_t* Adresse;
    uint16_t Port;
  };
  const Cas cas[] = {
      {"no section", u"<ROOT/>", u"", u"", 0},
      {"whole section",
       u"<ROOT><PARAMETRESCONNEXIONCLIENTRICHE VERSION=\"1\"><DESIGNATION>Lycée</DESIGNATION>"
       u"<ADRESSEEXTERNE>ent.exemple.fr</ADRESSEEXTERNE><PORTEXTERNE>8443</PORTEXTERNE>"
       u"</PARAMETRESCONNEXIONCLIENTRICHE></ROOT>",
       u"Lycée", u"ent.exemple.fr", 8443},
      {"port above 65535 keeps its low bits",
       u"<ROOT><PARAMETRESCONNEXIONCLIENTRICHE><PORTEXTERNE>65537</PORTEXTERNE></PARAMETRESCONNEXIONCLIENTRICHE></ROOT>",
       u"", u"", 1},
      {"not a number",
       u"<ROOT><PARAMETRESCONNEXIONCLIENTRICHE><PORTEXTERNE>x</PORTEXTERNE></PARAMETRESCONNEXIONCLIENTRICHE></ROOT>",
       u"", u"", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(c.Fichier));
    TRef<TParametresConnexionClientRiche> parametres(Nouveau<TParametresConnexionClientRiche>(p.Get()));
    EXPECT_EQ(parametres->GetDesignation(), c.Designation);
    EXPECT_EQ(parametres->GetAdresseExterne(), c.Adresse);
    EXPECT_EQ(parametres->GetPortExterne(), c.Port);
    // Loading must leave the file alone, even when the section is absent: no save is counted.
    EXPECT_EQ(p->FSauvegardes, 0);
  }
}

// Each change rewrites the whole section, in its order, and saves.
TEST(ParametresConnexionClientRiche, ChaqueChangementReecritLaSection) {
  // The unrelated element shows that a rewrite keeps its neighbours and adds the new section after
  // them.
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(u"<ROOT><AUTRE/></ROOT>"));
  TRef<TParametresConnexionClientRiche> parametres(Nouveau<TParametresConnexionClientRiche>(p.Get()));
  // One setter is enough to write all three elements: the unset strings come out as empty
  // elements, not left out.
  parametres->SetPortExterne(8443);
  EXPECT_EQ(p->Texte(), u"<ROOT><AUTRE/><PARAMETRESCONNEXIONCLIENTRICHE VERSION=\"1\"><DESIGNATION/><ADRESSEEXTERNE/>"
                        u"<PORTEXTERNE>8443</PORTEXTERNE></PARAMETRESCONNEXIONCLIENTRICHE></ROOT>");
  parametres->SetDesignation(u"Collège <Nord>");
  parametres->SetAdresseExterne(u"ent.exemple.fr");
  // One save per setter call: port, designation, address.
  EXPECT_EQ(p->FSauvegardes, 3);
  // A second object on the same persistence reads what the first one wrote, so the angle brackets
  // in the designation must survive the XML escaping both ways.
  TRef<TParametresConnexionClientRiche> relu(Nouveau<TParametresConnexionClientRiche>(p.Get()));
  EXPECT_EQ(relu->GetDesignation(), u"Collège <Nord>");
  EXPECT_EQ(relu->GetAdresseExterne(), u"ent.exemple.fr");
  EXPECT_EQ(relu->GetPortExterne(), 8443);
}

} // namespace ParametresConnexionClientRicheTest
