// "ParamClient.pchp" from the application's rich-client connection settings.
#include "application/ParametresConnexionClientRiche.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/TraitementRequeteInstallClientRiche.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

namespace InstallClientRicheTest {

using namespace Quorlin;

TEST(InstallClientRiche, LeFichierDeParametresDuClientRiche) {
  // Must run before the settings are registered below: with no extension in the dictionary the
  // text is empty, and nothing fails.
  EXPECT_EQ(TTraitementRequeteInstallClientRiche::TexteParametresClientRiche(), u"");
  TRef<QuorlinTest::TPersistanceMemoire> fichier(Nouveau<QuorlinTest::TPersistanceMemoire>());
  TRef<TParametresConnexionClientRiche> parametres(Nouveau<TParametresConnexionClientRiche>(fichier.Get()));
  // The text function takes no argument and finds the settings through this shared dictionary, so
  // the rows below act on it by changing the registered object.
  TSingletonDictionnaireExtensions::AjouterExtension(IParametresConnexionClientRiche::IID,
                                                     static_cast<IParametresConnexionClientRiche*>(parametres.Get()));
  struct Cas {
    const char16_t* Adresse;
    uint16_t Port;
    const char16_t* Texte;
  };
  // A line is produced when both host and port are set, joined by a colon; either one alone gives
  // an empty text.
  const Cas cas[] = {
      {u"", 0, u""},
      {u"ent.exemple.fr", 0, u""},
      {u"", 8443, u""},
      {u"ent.exemple.fr", 8443, u"Roduruziva=ent.exemple.fr:8443"},
  };
  for (const Cas& c : cas) {
    parametres->SetAdresseExterne(c.Adresse);
    parametres->SetPortExterne(c.Port);
    EXPECT_EQ(TTraitementRequeteInstallClientRiche::TexteParametresClientRiche(), c.Texte) << U8(c.Adresse) << c.Port;
  }
  // The dictionary outlives the test, so the entry is withdrawn before the local settings object
  // goes away.
  TSingletonDictionnaireExtensions::SupprimerExtension(IParametresConnexionClientRiche::IID);
}

} // namespace InstallClientRicheTest
