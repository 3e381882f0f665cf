/*
 * Checks a collection of user customisations, looked up by class and name and created on demand.
 * The collection declares which class it accepts and which instantiator makes its objects; a
 * lookup joins the name's parts, returns the object already there or, if asked, has one created
 * and reset. Counters in the test classes show when those two calls happen. Classes that were not
 * declared are refused.
 */
#include "common/foundation/PersonnalisationUtilisateur.h"

#include "platform/rtl/Exception.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace PersonnalisationUtilisateurTest {

using QuorlinTest::MessageDe;

class TDispositionColonnesEssai : public TPersonnalisationUtilisateur {
  QL_CLASSE(TDispositionColonnesEssai, TPersonnalisationUtilisateur)
public:
  explicit TDispositionColonnesEssai(const String& ANom = String())
      : TPersonnalisationUtilisateur(TypeNaturePersistance::NP_Fichier, 1, 0, ANom) {}
  // Counts the calls instead of resetting anything.
  void ReinitialiserPU() override { ++Reinitialisations; }
  int Reinitialisations = 0;
};

// Left out of the collection's declarations on purpose, for the refusals.
class TAutrePUEssai : public TPersonnalisationUtilisateur {
  QL_CLASSE(TAutrePUEssai, TPersonnalisationUtilisateur)
};

class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurPU> {
  QL_CLASSE(TInstanciateurEssai, TObjetInterfacable)
public:
  TPersonnalisationUtilisateur* CreerPU(const String& ANom) override {
    // Counted so that a test can tell an object found from one made anew.
    ++Creations;
    return Nouveau<TDispositionColonnesEssai>(ANom);
  }
  int Creations = 0;
};

class TCollectionEssai : public TPersonnalisationsUtilisateur_ {
  QL_CLASSE(TCollectionEssai, TPersonnalisationsUtilisateur_)
public:
  TRef<TInstanciateurEssai> Instanciateur{Nouveau<TInstanciateurEssai>()};

protected:
  void DeclarerPersonnalisations() override {
    DeclarerPUMultiple(TDispositionColonnesEssai::Classe(), {}, Instanciateur.Get());
  }
};

TEST(PersonnalisationUtilisateur, RechercheParClasseEtNomAvecCreationALaDemande) {
  std::unique_ptr<TCollectionEssai> c(Nouveau<TCollectionEssai>());
  const TClasse& classe = TDispositionColonnesEssai::Classe();
  // The last argument asks for creation when nothing is found. The parts are joined with "/", so
  // {"Eleves", "Liste"} names the same object as "Eleves/Liste" would.
  auto* liste = c->GetPUMultiple(classe, {u"Eleves", u"Liste"}, false, true);
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->GetNom(), u"Eleves/Liste");
  EXPECT_EQ(static_cast<TDispositionColonnesEssai*>(liste)->Reinitialisations, 1);
  // The same name answers the same object; another case is another one.
  EXPECT_EQ(c->GetPUMultiple(classe, {u"Eleves", u"Liste"}, false, true), liste);
  auto* autreCasse = c->GetPUMultiple(classe, {u"eleves/liste"}, false, true);
  EXPECT_NE(autreCasse, liste);
  EXPECT_EQ(c->Instanciateur->Creations, 2);
  EXPECT_EQ(c->GetTableauDeClassType(classe), (std::vector<TPersonnalisationUtilisateur*>{liste, autreCasse}));
  EXPECT_EQ(c->ListePUM().size(), 2u);

  // With creation off, the third argument decides on a missing object: true answers null, false,
  // as on the next line, raises an error with the class and full name.
  EXPECT_EQ(c->GetPUMultiple(classe, {u"Profs"}, true, false), nullptr);
  EXPECT_EQ(MessageDe([&] { c->GetPUMultiple(classe, {u"Profs", u"Notes"}, false, false); }),
            u"Objet de classe TDispositionColonnesEssai et de nom Profs/Notes introuvable");
  // An undeclared class has nothing and takes nothing.
  EXPECT_EQ(c->GetPUMultiple(TAutrePUEssai::Classe(), {u"x"}, false, true), nullptr);
  EXPECT_FALSE(c->GetInstanciateurPU(TAutrePUEssai::Classe()));
  EXPECT_TRUE(c->GetTableauDeClassType(TAutrePUEssai::Classe()).empty());
  EXPECT_EQ(MessageDe([&] { c->AjouterPUMultiple(Nouveau<TAutrePUEssai>()); }), u"Déclaration précoce obligatoire");
}

TEST(PersonnalisationUtilisateur, SansNomLaPersonnalisationPrendLeNomDeSaClasse) {
  std::unique_ptr<TCollectionEssai> c(Nouveau<TCollectionEssai>());
  auto* pu = Nouveau<TDispositionColonnesEssai>();
  EXPECT_EQ(pu->GetNom(), u"TDispositionColonnesEssai");
  EXPECT_FALSE(pu->GetModifie());
  pu->NotifierChangement();
  EXPECT_TRUE(pu->GetModifie());
  c->AjouterPUMultiple(pu);
  // Found under its class name, which it took because none was given, and as the same object, not
  // a copy.
  EXPECT_EQ(c->GetPUMultiple(TDispositionColonnesEssai::Classe(), {u"TDispositionColonnesEssai"}, false, false), pu);
}

} // namespace PersonnalisationUtilisateurTest
