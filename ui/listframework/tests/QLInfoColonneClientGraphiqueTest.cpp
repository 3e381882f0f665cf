// The console's column class: what each factory ties, registers and takes
// from the objects and interfaces a screen hands down, and the edit
// parameters it packs and gives back.
#include "foundation/ObjetInterfacable.h"
#include "ui/list/tests/ListeExterneEssai.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace QuorlinTest::QLInfoColonneClientGraphiqueTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeExterneEssai;

// A utility that describes every column alike and says it is editable.
class TUtilitaireEssai : public TImplemente<TObjetInterfacable, IUtilitaireAffichageColonneStr> {
public:
  String Court = u"Crt";
  String Long = u"Titre long";
  std::vector<String> Questions;  // the names asked, in turn
  // Notes which name was asked for before answering. Only the two title methods go through here,
  // so Questions shows how often titles were requested and nothing else.
  String Noter(const String& ANom, String AReponse) {
    Questions.push_back(ANom);
    return AReponse;
  }
  String GetTitreLong(const String& ANom) override { return Noter(ANom, Long); }
  String GetTitreCourt(const String& ANom) override { return Noter(ANom, Court); }
  TGraphic* GetImageTitre(const String&) override { return nullptr; }
  int32_t GetLargeur(const String&) override { return 77; }
  String GetChaineLargeurInitiale(const String&) override { return u"WWWW"; }
  // The name is part of the answer, so a test can check that the column passed its own name.
  String GetHintTitre(const String& ANom) override { return u"bulle de " + ANom; }
  bool GetToujoursVisible(const String&) override { return true; }
  bool GetVisibleParDefaut(const String&) override { return true; }
  // False is the opposite of what the CreateNom, CreateTitre and CreateNbChr factories leave on a
  // column, so a test can tell whether the utility's answer was applied.
  bool GetEditable(const String&) override { return false; }
};

// A column that cannot take its objects.
class TColonneRefusante : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TColonneRefusante, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  // Static, because the factory destroys the instance and leaves nothing to query afterwards. The
  // test resets it before counting.
  static inline int Detruites = 0;
  ~TColonneRefusante() override { ++Detruites; }
  // Throws once the object is fully constructed, so cleaning up is the factory's job and not that
  // of the language's handling of a throwing constructor.
  void RecupererObjets(TDictionnaireObjetsColonne&) override { throw std::runtime_error("objets"); }
};

// Adds a second list to the base fixture, handed down through a dictionary. Comparing the two
// grids shows which source a factory obeyed: the list given as an argument or the one in the
// dictionary.
class QLInfoColonneClientGraphique : public TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FAutreListe = Nouveau<TQLSkinListe>(FForme);
    FAutreListe->SetParent(FForme);
    // Objects are looked up by class reference, so the key must be the list's class for a column
    // to find it.
    FAutre[&TQLSkinListe::Classe()] = FAutreListe;
  }
  TQLSkinListe* FAutreListe = nullptr;
  TDictionnaireObjetsColonne FAutre;  // another list under the list key
  TDictionnaireObjetsColonne FVide;
};

TEST_F(QLInfoColonneClientGraphique, LesFabriquesInscritesGardentLaGrilleDeLaListeDonnee) {
  using C = TQLInfoColonneClientGraphique;
  // The list argument and the dictionary name different lists on purpose. The first must win, and
  // FAutreListe must receive no column.
  C* nom = C::CreateNom(FListe, FAutre, u"Nom", 80, u"bulle");
  // Only the long title is given here and only the short one on the next column, which checks the
  // fallback in both directions.
  C* titre = C::CreateTitre(FListe, FAutre, u"Titre", u"", u"Long", 60, u"", true, nullptr);
  C* nbChr = C::CreateNbChr(FListe, FVide, u"Car", u"C", u"", u"", 6, false, nullptr);
  ASSERT_EQ(FGrille->Colonnes.Count(), 3);
  int32_t numero = 0;
  for (C* c : {nom, titre, nbChr}) {
    EXPECT_EQ(c->ORVIKStringList, FGrille) << ChaineVersUtf8(c->Nom) << ": the link set first stays";
    // Numero counts from 1 while Colonnes is indexed from 0, hence the shift on the next line.
    EXPECT_EQ(c->Numero, ++numero);
    EXPECT_EQ(FGrille->Colonnes[numero - 1], c);
    // The width in use is the default scaled to the current DPI. The unscaled value stays in
    // FLargeurDefautDPI96, 80 for nom.
    EXPECT_EQ(c->Largeur, c->LargeurDefaultAuDPI()) << ChaineVersUtf8(c->Nom);
    EXPECT_TRUE(c->Autorisee);
    EXPECT_TRUE(c->GetEditable());
  }
  EXPECT_EQ(FAutreListe->Liste()->Colonnes.Count(), 0);
  EXPECT_EQ(nom->FDefaultHintCelluleTitre, u"bulle");
  EXPECT_EQ(nom->FLargeurDefautDPI96, 80);
  EXPECT_EQ(titre->TitreCourt, u"Long") << "one title alone serves as both";
  EXPECT_TRUE(titre->ToujoursVisible);
  EXPECT_EQ(nbChr->FNombreDefaultChar, 6);
  EXPECT_EQ(nbChr->TitreLong, u"C");
}

TEST_F(QLInfoColonneClientGraphique, CreateIOPrendToutDeLUtilitaireOuRien) {
  using C = TQLInfoColonneClientGraphique;
  // Nothing handed down: the name and the defaults, tied to nothing.
  TDictionnaireInterfacesColonne aucune;
  // The caller owns a column made by CreateIO, since no grid registers it; hence the unique_ptr,
  // here and below.
  std::unique_ptr<C> nu(C::CreateIO(u"Seule", FVide, aucune));
  EXPECT_EQ(nu->Nom, u"Seule");
  EXPECT_TRUE(nu->TitreCourt.empty());
  EXPECT_TRUE(nu->TitreLong.empty());
  EXPECT_EQ(nu->Largeur, 0);
  // Without a utility, nothing turns these flags on. This differs from the three registering
  // factories, whose columns start authorised and editable.
  EXPECT_FALSE(nu->Autorisee);
  EXPECT_FALSE(nu->GetEditable());
  EXPECT_EQ(nu->ORVIKStringList, nullptr);
  EXPECT_FALSE(nu->FUtilColStr);
  // A list and a utility handed down: tied to that list's grid, not
  // registered, described by the utility, which the column keeps.
  TRef<TUtilitaireEssai> u = Nouveau<TUtilitaireEssai>();
  // An empty short title forces the fallback to the long one.
  u->Court.clear();
  TDictionnaireInterfacesColonne interfaces;
  // Interfaces are looked up by their IID, and the dictionary stores a counted reference to the
  // interface itself.
  interfaces[IUtilitaireAffichageColonneStr::IID] = TRef<IUtilitaireAffichageColonneStr>(u.Get());
  std::unique_ptr<C> decrite(C::CreateIO(C::Classe(), u"Decrite", FAutre, interfaces));
  ASSERT_TRUE(decrite);
  EXPECT_EQ(decrite->ORVIKStringList, FAutreListe->Liste());
  EXPECT_EQ(FAutreListe->Liste()->Colonnes.Count(), 0);
  // Compared as interface pointers, because the utility object and its interface part may have
  // different addresses.
  EXPECT_EQ(decrite->FUtilColStr.Get(), static_cast<IUtilitaireAffichageColonneStr*>(u.Get()));
  EXPECT_EQ(decrite->TitreCourt, u"Titre long") << "the empty short title takes the long one";
  EXPECT_EQ(decrite->TitreLong, u"Titre long");
  EXPECT_EQ(decrite->Largeur, 77);
  EXPECT_EQ(decrite->FLargeurDefautDPI96, 77);
  EXPECT_EQ(decrite->FDefaultHintCelluleTitre, u"bulle de Decrite");
  EXPECT_TRUE(decrite->Autorisee);
  EXPECT_FALSE(decrite->GetEditable()) << "the utility's flag";
  EXPECT_TRUE(decrite->ToujoursVisible);
  EXPECT_EQ(decrite->ChaineLargeurInitialeUC, u"WWWW");
  // A class reference outside the family makes nothing.
  EXPECT_EQ(C::CreateIO(TQLSkinListe::Classe(), u"x", FVide, interfaces), nullptr);
}

TEST_F(QLInfoColonneClientGraphique, CreateUtilDecritSansGarderNiInscrire) {
  TRef<TUtilitaireEssai> u = Nouveau<TUtilitaireEssai>();
  // Here the grid is given directly, and again it takes precedence over the list in the
  // dictionary.
  std::unique_ptr<TQLInfoColonneClientGraphique> c(
      TQLInfoColonneClientGraphique::CreateUtil(FGrille, u"Util", u.Get(), FAutre));
  EXPECT_EQ(c->ORVIKStringList, FGrille);
  EXPECT_EQ(FGrille->Colonnes.Count(), 0);
  // The utility is only read during the call. The column keeps no reference to it, unlike one made
  // by CreateIO.
  EXPECT_FALSE(c->FUtilColStr);
  EXPECT_TRUE(c->GetEditable()) << "editable from the constructor, whatever the utility says";
  EXPECT_EQ(c->TitreCourt, u"Crt");
  EXPECT_EQ(c->TitreLong, u"Titre long");
  EXPECT_EQ(c->Largeur, 77);
  EXPECT_EQ(c->FDefaultHintCelluleTitre, u"bulle de Util");
  EXPECT_EQ(c->ChaineLargeurInitialeUC, u"WWWW");
  // One question for each title, both with the column's name; a filled short title calls for no
  // further request.
  EXPECT_EQ(u->Questions, (std::vector<String>{u"Util", u"Util"}));
}

TEST_F(QLInfoColonneClientGraphique, UneConstructionQuiEchoueDetruitLaColonne) {
  TColonneRefusante::Detruites = 0;
  // The exception must reach the caller unchanged, and the half-made column must be gone by then.
  EXPECT_THROW(TQLInfoColonneClientGraphique::CreateNom<TColonneRefusante>(FListe, FVide, u"R", 10, u""),
               std::runtime_error);
  TDictionnaireInterfacesColonne aucune;
  EXPECT_THROW(TQLInfoColonneClientGraphique::CreateIO<TColonneRefusante>(u"R", FVide, aucune), std::runtime_error);
  // One destruction for each factory tried: a lower count would be a leak, a higher one a double
  // release.
  EXPECT_EQ(TColonneRefusante::Detruites, 2);
  EXPECT_EQ(FGrille->Colonnes.Count(), 0);
}

TEST(ParametresEdition, RestituerRendLaToucheEtLaSuiteSeulement) {
  TypeInfosEdition infos;
  TQLInfoColonneClientGraphique::InitialiserParametresEdition(infos, 3, 7, tvRetour, true, true);
  EXPECT_EQ(infos.Col, 3);
  EXPECT_EQ(infos.Row, 7);
  EXPECT_TRUE(infos.Trier);
  // Both variables start with values other than the packed ones, so the checks below pass only if
  // the call really writes them.
  TypeToucheDeValidation touche = tvAucune;
  bool continuer = false;
  TQLInfoColonneClientGraphique::RestituerParametresEdition(touche, continuer, infos);
  EXPECT_EQ(touche, tvRetour);
  EXPECT_TRUE(continuer);
  // What the edit decided goes back to the grid.
  infos.ContinuerEdition = false;
  // Key and flag are changed in the record alone. The second call must hand back these new values
  // rather than those given at initialisation.
  infos.ToucheFinale = tvTabulationArriere;
  TQLInfoColonneClientGraphique::RestituerParametresEdition(touche, continuer, infos);
  EXPECT_EQ(touche, tvTabulationArriere);
  EXPECT_FALSE(continuer);
}

} // namespace QuorlinTest::QLInfoColonneClientGraphiqueTest
