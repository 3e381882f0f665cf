// The lines of the remote controllers' page over the stored list, in a real
// selection list: their order and texts, a new line (its default port, a
// name already used), cells typed in place (blank names, port 0, a
// forbidden port), the deletion question and the switch to a controller.
#include "console/core/ContenuServeursADistance.h"

#include "application/GestionTraitementDiffere.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/tests/ServeursADistanceEssai.h"
#include "serialisation/InvocateurMultiple.h"
#include "serialisation/Resultat.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "tests/support/PersistanceMemoire.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/listframework/tests/EssaiContenuTypee.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ContenuServeursADistanceTest {

using namespace Quorlin;
using O = TypeOptionListeSelec;
using ME = TypeModeEditionSelec;
using EV = TypeEtatValidation;

// Each test starts from three stored controllers, read from XML held in memory and shown as lines
// sorted by name: rank 0 is Alpha, 1 is beta and 2 is gamma. The tests pass these ranks around, so
// changing the entries of SetUp shifts them everywhere.
class ContenuServeursADistance : public TEssaiContenuTypee<TContenuServeursADistance> {
protected:
  void SetUp() override {
    TEssaiContenuTypee::SetUp();
    FFile = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
    // The entries are stored as beta, Alpha, gamma on purpose: the expected Alpha, beta, gamma can
    // then come only from sorting, not from the stored order.
    FPersistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>(
        u"<ROOT><LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>1</ACTIVE><SERVEURS>" +
        EntreeServeurADistance(u"beta", u"b.fr", u"8295") + EntreeServeurADistance(u"Alpha", u"a.fr", u"9000") +
        EntreeServeurADistance(u"gamma", u"g.fr", u"8080") +
        u"</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>"));
    // The two ports are the ones the stored list refuses; CellulesTapees types 21200 to get that
    // refusal.
    FStockee = TRef<TListeServeursAdministresADistance>(Nouveau<TListeServeursAdministresADistance>(
        FPersistance.Get(), FFile.Get(), std::vector<uint16_t>{21200, 21201}));
    auto* table = new TTableAffServeurADistance(FStockee.Get());
    FContenu = std::make_unique<TContenuServeursADistance>(table, FStockee.Get(), 8295);
    // The lines are a copy of the stored list taken by Recharger; a controller replaced later
    // stays out of step with its line until the next call.
    table->Recharger();
    FListe->DefinirColonnes({1, 2, 3, 4}, {200, 150, 50, 250}, {});
    Lier({O::cSelecAvecMultiSelection, O::cSelecAvecLigneNouveau, O::cSelecEditableDoubleClic,
          O::cSelecSupprAvecInfoFantome});
  }
  // The content goes first, while the stored list and the selection list it works with still
  // exist; the queue is stopped before its reference is dropped.
  void TearDown() override {
    FContenu.reset();
    FFile->Arreter();
    FFile = nullptr;
    TEssaiContenuTypee::TearDown();
  }
  std::vector<String> Colonne(int32_t ACol) {
    std::vector<String> r;
    for (int32_t e = 0; e < FContenu->Table()->NombreRangs(); ++e) r.push_back(FContenu->GetTexteCellule(FListe, ACol, e));
    return r;
  }
  // The name must be present: when it is missing, the result is the number of lines, one past the
  // last valid rank.
  int32_t RangDe(const String& ANom) {
    const std::vector<String> noms = Colonne(1);
    return int32_t(std::find(noms.begin(), noms.end(), ANom) - noms.begin());
  }
  // An unknown name gives a default record with an empty Nom, which CellulesTapees uses to tell
  // whether a line was renamed.
  TypeServeurAdministreADistance Stockee(const String& ANom) {
    for (const auto& s : FStockee->GetServeurs())
      if (s.Nom == ANom) return s;
    return {};
  }
  // Types ATexte into the cell ACol of the line at ARang, Enter ending it.
  bool Taper(int32_t ACol, int32_t ARang, const String& ATexte) {
    // The script has to be in place before Editer is called, since its step acts on the entry
    // field that exists only during the edit.
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SetText(ATexte);
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    int32_t rang = ARang;
    return FContenu->Editer(FListe, ME::cEditSelecCellule, ACol, rang);
  }

  // Records the message boxes in Vus and answers questions from Reponses, so no test waits for a
  // user.
  TMessagesInstalles FMessages;
  TRef<TGestionTraitementDiffere> FFile;
  TRef<TPersistanceMemoire> FPersistance;
  TRef<TListeServeursAdministresADistance> FStockee;
};

TEST_F(ContenuServeursADistance, LignesParNomSansCasse) {
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"Alpha", u"beta", u"gamma"}));
  EXPECT_EQ(Colonne(2), (std::vector<String>{u"a.fr", u"b.fr", u"g.fr"}));
  EXPECT_EQ(Colonne(3).front(), u"9000");
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 2, {}), u"Nom de domaine");
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 5, {}), u"");

  // Whatever the sort columns, the order by name stays.
  FContenu->Trier(FListe, 2, 0);
  FListe->Actualiser(true);
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"Alpha", u"beta", u"gamma"}));
}

TEST_F(ContenuServeursADistance, NouvelleLigneEtNomDejaUtilise) {
  // Starting the validation prepares the new line, read at rank -1; the abort below drops it
  // before a line is added directly.
  FContenu->SurEtatValidation(FListe, EV::cValidationDebut);
  EXPECT_EQ(FContenu->GetTexteCellule(FListe, 3, -1), u"8295") << "the default port";
  FContenu->SurEtatValidation(FListe, EV::cValidationAbort);

  TypeAffServeurADistance ligne;
  ligne.Nom = u"delta";
  ligne.NomDomaine = u"127.0.0.1";
  ligne.Port = 8295;
  uint32_t numero = 0;
  FContenu->AjouterLigneTable(ligne, numero);
  const TypeServeurAdministreADistance s = Stockee(u"delta");
  EXPECT_EQ(s.AdresseServeur, u"127.0.0.1");
  EXPECT_EQ(s.PortServeur, 8295);
  TypeAffServeurADistance lue;
  // The number given back by AjouterLigneTable finds the line again, which must carry the
  // identifier of the stored entry although the line passed in had none.
  ASSERT_TRUE(FContenu->Table()->Table().Lire(numero, lue));
  EXPECT_EQ(lue.IdentifiantUnique, s.Identifiant);

  // Another "ALPHA": refused, told, nothing stored.
  ligne.Nom = u"ALPHA";
  try {
    FContenu->AjouterLigneTable(ligne, numero);
    ADD_FAILURE() << "a name already used";
  } catch (const std::exception& E) {
    EXPECT_TRUE(FContenu->TraiterException(2, E));
  }
  // Three entries from SetUp plus delta: the refused ALPHA added nothing.
  EXPECT_EQ(FStockee->GetServeurs().size(), 4u);
  ASSERT_EQ(FMessages.Messages->Vus.size(), 1u);
  EXPECT_EQ(FMessages.Messages->Vus[0].Texte, u"Ce nom est déjà utilisé dans la liste !");
  EXPECT_EQ(FMessages.Messages->Vus[0].Titre, u"Création impossible !");
  // An exception the content doesn't recognise is declined with false, leaving it to the caller.
  EXPECT_FALSE(FContenu->TraiterException(0, Exception(u"autre")));
}

TEST_F(ContenuServeursADistance, CellulesTapees) {
  struct TCas {
    const char* Nom;
    int32_t Colonne;
    String Texte;
    bool Accepte;
    String Message;
  };
  // The order counts, as every case edits the same controller: the refused ones must leave it
  // named Alpha, the seventh renames it Alpha2 with the blanks trimmed, and the last finds it
  // under that name. An empty Message means that no box may appear, even on a refusal. Port 70000
  // also guards against truncation: cut to 16 bits it would become 4464, a valid port.
  const TCas cas[] = {
      {"nom de blancs", 1, u"   ", false, u""},
      {"hôte vide", 2, u"", false, u""},
      {"port 0", 3, u"0", false, u"0 n'est pas un numéro de port valide."},
      {"port interdit", 3, u"21200", false, u"Le port 21200 n'est pas autorisé dans ce contexte"},
      {"port 70000", 3, u"70000", false, u"70000 n'est pas un numéro de port valide."},
      {"description vide", 4, u"", true, u""},
      {"nom entouré de blancs", 1, u"  Alpha2 ", true, u""},
      {"port 80, sans avertissement", 3, u"80", true, u""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Emptied for each case, because the whole list of messages is compared below.
    FMessages.Messages->Vus.clear();
    const int32_t rang = RangDe(Stockee(u"Alpha").Nom.empty() ? u"Alpha2" : u"Alpha");
    EXPECT_EQ(Taper(c.Colonne, rang, c.Texte), c.Accepte);
    EXPECT_EQ(FMessages.Messages->Textes(),
              c.Message.empty() ? std::vector<String>{} : std::vector<String>{c.Message});
  }
  // Another port is another controller, replaced from the main loop.
  const String avant = Stockee(u"Alpha2").Identifiant;
  while (!FFile->Traiter(true)) {
  }
  const TypeServeurAdministreADistance s = Stockee(u"Alpha2");
  EXPECT_EQ(s.PortServeur, 80);
  EXPECT_EQ(s.AdresseServeur, u"a.fr");
  EXPECT_NE(s.Identifiant, avant);
  // The line keeps the former identifier until the lines are filled again.
  EXPECT_THROW(Taper(4, RangDe(u"Alpha2"), u"encore"), Exception);
  FContenu->Table()->Recharger();
  FListe->Actualiser(true);
  EXPECT_TRUE(Taper(4, RangDe(u"Alpha2"), u"encore"));
  EXPECT_EQ(Stockee(u"Alpha2").Description, u"encore");
}

TEST_F(ContenuServeursADistance, SuppressionEtBascule) {
  String nom;
  EXPECT_FALSE(FContenu->AutoriserSuppression(FListe, {0, 1}, nom)) << "two lines";
  EXPECT_TRUE(FContenu->AutoriserSuppression(FListe, {1}, nom));
  EXPECT_EQ(nom, u"beta");

  // No: nothing changes.
  FMessages.Messages->Reponses = {KReponseNon};
  EXPECT_FALSE(FContenu->ConfirmerSuppression(FListe, {1}));
  EXPECT_EQ(FStockee->GetServeurs().size(), 3u);
  EXPECT_EQ(FMessages.Messages->Textes(),
            std::vector<String>{u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?"});
  // Yes: gone from the stored list and the lines.
  FMessages.Messages->Reponses = {KReponseOui};
  // False comes back for Yes as for No, so only the stored list and the lines tell whether the
  // deletion took place.
  EXPECT_FALSE(FContenu->ConfirmerSuppression(FListe, {1})) << "the list does nothing more";
  // With beta gone, gamma moves from rank 2 to rank 1, the rank selected further down.
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"Alpha", u"gamma"}));
  EXPECT_EQ(FStockee->GetServeurs().size(), 2u);

  // Administer: the first selected line's controller.
  TRef<TRelaisBascules> relais(Nouveau<TRelaisBascules>());
  auto invocateur = TInvocateurMultiple::Creer<IAbonneDemandeActionSurEntiteAdministrable>(
      TypeGestionExceptionInvocationMultiple::geiAbandonner);
  // The relay notes the identifier of each controller it is asked to switch to.
  invocateur->Abonner(relais.Get(), false);
  FListe->SetSelection({}, {});
  FContenu->AdministrerSelection(FListe, invocateur.Get());
  EXPECT_TRUE(relais->Bascules.empty()) << "nothing selected";
  FListe->SetSelection({1}, {});
  FContenu->AdministrerSelection(FListe, invocateur.Get());
  EXPECT_EQ(relais->Bascules, std::vector<String>{Stockee(u"gamma").Identifiant});
  // With gamma still selected, a null invoker must simply be tolerated; the test passes if nothing
  // is thrown.
  FContenu->AdministrerSelection(FListe, nullptr);
}

} // namespace QuorlinTest::ContenuServeursADistanceTest
