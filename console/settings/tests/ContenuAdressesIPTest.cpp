// The local addresses of a data server as a list's content, on the real
// controller: read from the console's copy, each change sent as the whole
// sorted set and read back from the copy; refused entries send nothing.
#include "console/settings/ContenuAffAdresseIP.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/tests/EssaiEntiteControleur.h"

#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ContenuAdressesIPTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::EntiteControleurEssai;

// The function rewrites its argument in place and returns whether it can be used. An empty text is
// accepted, so "nothing typed" is not an error at this level.
TEST(NormaliserAdresseIPSaisie, EspacesRetiresPuisAdresseOuVide) {
  struct TCas {
    String Tape;
    bool Valide;
    String Envoye;
  };
  const TCas cas[] = {
      {u" 10.0. 0.1 ", true, u"10.0.0.1"}, {u"", true, u""},          {u"   ", true, u""},
      {u"fe80::1", true, u"fe80::1"},     {u"poste-1", false, u"poste-1"}, {u"10.0.0.256", false, u"10.0.0.256"},
  };
  for (const TCas& c : cas) {
    // Works on a copy, so that c.Tape still holds what was typed for the failure messages.
    String texte = c.Tape;
    EXPECT_EQ(NormaliserAdresseIPSaisie(texte), c.Valide) << U8(c.Tape);
    EXPECT_EQ(texte, c.Envoye) << U8(c.Tape);
  }
}

class ContenuAdressesIP : public TEssaiEntiteControleur {};

TEST_F(ContenuAdressesIP, ChaqueChangementEnvoieLEnsembleTrieEtSeRelit) {
  TControleurEssai controleur;
  // Each ASSERT of this setup guards a pointer or a state used just after: the controller must run
  // before the entity connects, and the entity before its session and copy can be used.
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteConnectee(controleur);
  ASSERT_TRUE(entite);
  std::vector<String>& messages = Messages;
  TGestionASBaseUTI* session = entite->GestionASBaseUTI();
  TBaseXiUTI* copie = session->GetBaseUTI();
  ASSERT_TRUE(copie);
  uint32_t numero = 0;
  // The number of the new server comes back through the last argument; still 0 would mean that
  // nothing was created.
  copie->GetServiceServeurDonnees()->Creer(u"SERVEUR-ADRESSES", false, numero);
  ASSERT_NE(numero, 0u);
  // Reads the copy anew at each call. A server not yet there gives "(absent)" and not an empty
  // list, so the wait below ends only once the server has arrived, without being fooled by its
  // absence.
  auto adressesCopie = [&] {
    TypeServeurDonnees serveur;
    return copie->ServeurDonnees()->Lire(numero, serveur) ? serveur.ParametresPublication.AdressesIPLocale
                                                           : std::vector<String>{u"(absent)"};
  };
  ASSERT_TRUE(FConsole->Attendre([&] { return adressesCopie().empty(); }));

  // The content works on the one server whose number it is given, so the number is set before the
  // first change.
  TContenuAffAdresseIP contenu(static_cast<IAccesseurBaseUTI*>(session));
  contenu.NumeroServeurDonnees = numero;
  struct TCas {
    const char* Nom;
    // Building the table changes nothing: the calls are stored and run one by one in the loop.
    std::function<bool()> Changement;
    bool Envoye;
    std::vector<String> Messages;
    std::vector<String> Attendues;  // in the copy and in the content
  };
  const String deja = u"L'adresse IP est déjà dans la liste";
  const TCas cas[] = {
      {"ajout", [&] { return contenu.Ajouter(u"10.0.0.2"); }, true, {}, {u"10.0.0.2"}},
      {"ajout trié", [&] { return contenu.Ajouter(u" 10.0.0.1"); }, true, {}, {u"10.0.0.1", u"10.0.0.2"}},
      {"ajout en double", [&] { return contenu.Ajouter(u"10.0.0.1 "); }, false, {deja}, {u"10.0.0.1", u"10.0.0.2"}},
      {"nom d'hôte", [&] { return contenu.Ajouter(u"poste"); }, false, {u"Cette adresse IP n'est pas valide !"},
       {u"10.0.0.1", u"10.0.0.2"}},
      {"vers la suivante", [&] { return contenu.Remplacer(0, u"10.0.0.2"); }, false, {deja},
       {u"10.0.0.1", u"10.0.0.2"}},
      {"vers la précédente", [&] { return contenu.Remplacer(1, u"10.0. 0.1"); }, false, {deja},
       {u"10.0.0.1", u"10.0.0.2"}},
      {"inchangée", [&] { return contenu.Remplacer(1, u"10.0.0.2"); }, false, {}, {u"10.0.0.1", u"10.0.0.2"}},
      {"remplacée", [&] { return contenu.Remplacer(0, u"10.0.0.9"); }, true, {}, {u"10.0.0.2", u"10.0.0.9"}},
      {"retirée", [&] { return contenu.Retirer({1}); }, true, {}, {u"10.0.0.2"}},
  };
  for (const TCas& c : cas) {
    // Emptied for each case, so that the comparison sees only the messages of its own change.
    messages.clear();
    EXPECT_EQ(c.Changement(), c.Envoye) << c.Nom;
    EXPECT_EQ(messages, c.Messages) << c.Nom;
    // A change reaches the copy only after a round trip through the controller, hence the wait;
    // the content is compared afterwards, once both should agree.
    EXPECT_TRUE(FConsole->Attendre([&] { return adressesCopie() == c.Attendues; })) << c.Nom;
    EXPECT_EQ(contenu.Adresses(), c.Attendues) << c.Nom;
  }
  // What the list shows and the deletion's text.
  int32_t nombre = 0;
  std::vector<int32_t> selection, deselection;
  // After the last case one address is left, so one row is counted.
  contenu.Remplir(nullptr, selection, deselection, nombre, false);
  EXPECT_EQ(nombre, 1);
  EXPECT_EQ(contenu.GetTexteCellule(nullptr, 0, 0), u"10.0.0.2");
  EXPECT_EQ(contenu.GetTexteCellule(nullptr, 0, -1), u"");
  EXPECT_EQ(contenu.GetTitreColonne(nullptr, 0, 0), u"Adresse IP");
  String texte;
  EXPECT_TRUE(contenu.AutoriserSuppression(nullptr, {0}, texte));
  EXPECT_EQ(texte, u"10.0.0.2");
  // With nothing selected there is nothing to delete, and the request is refused.
  EXPECT_FALSE(contenu.AutoriserSuppression(nullptr, {}, texte));
}

} // namespace QuorlinTest::ContenuAdressesIPTest
