// How a controller's lists are shown, kept in the console's settings file:
// widths saved at one density and read at another, a file without a density,
// and saves that replace the elements instead of adding to them.
#include "console/settings/GestionASParametresAffichage.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Exception.h"
#include "tests/support/Support.h"
#include "ui/list/I_PersistanceColonnesQLSkinListe.h"
#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_FamilleBU.h"
#include "userbase/tests/NetBaseUTIEssai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace QuorlinTest::ParametresAffichageListesTest {

using namespace Quorlin;
namespace fs = std::filesystem;

class ParametresAffichageListes : public TEssaiIhm {
protected:
  fs::path Fichier() const { return FDossier.Chemin() / "console.xcfg"; }
  // The file as the console opens it, and the settings read from it.
  std::unique_ptr<TGestionASParametresAffichage, TLibereurObjet> Ouvrir(IAccesseurBaseUTI* ABase = nullptr) {
    FPersistance = TRef<IPersistanceParametresApplicatif>(
        Nouveau<TPersistanceParametresApplicatif>(U(Fichier().string()), nullptr, u"1"));
    return std::unique_ptr<TGestionASParametresAffichage, TLibereurObjet>(
        Nouveau<TGestionASParametresAffichage>(nullptr, ABase, FPersistance.Get()));
  }
  std::string Texte() const {
    std::ifstream f(Fichier(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void Ecrire(const std::string& AXml) const {
    std::ofstream(Fichier(), std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>" << AXml << "</ROOT>\n";
  }
  static int32_t Largeur(IPersistanceColonnes* AColonnes, const String& ANom, int32_t ADPI) {
    int32_t largeur = -1;
    return AColonnes->GetTailleEnPX(ANom, largeur, ADPI) ? largeur : -1;
  }
  static bool Triee(IPersistanceColonnes* AColonnes, const String& ANom) {
    int32_t niveau = 0;
    bool avecSens = false;
    int8_t sens = 0;
    return AColonnes->GetTri(ANom, niveau, avecSens, sens) && niveau == 1;
  }
  static size_t Occurrences(const std::string& ATexte, const std::string& AMorceau) {
    size_t n = 0;
    for (size_t p = ATexte.find(AMorceau); p != std::string::npos; p = ATexte.find(AMorceau, p + 1)) ++n;
    return n;
  }

  TDossierTemporaire FDossier;
  TRef<IPersistanceParametresApplicatif> FPersistance;
};

// Saved at 96 dpi, read at 144: every stored width x 1.5, truncated; a
// column whose width was never set gets its default at the density; ranks,
// visibility, the sort column and the family filter come back as they were.
TEST_F(ParametresAffichageListes, LesLargeursSauveesA96SontRelues_x1_5A144) {
  struct TCas {
    String Liste;
    String Colonne;
    int32_t Sauvee;   // at 96 dpi; 0: never set
    int32_t Relue;    // at 144 dpi
  };
  const TCas cas[] = {
      {CleListeUtilisateurs, u"ColUtilisateurNom", 100, 150},
      {CleListeUtilisateurs, u"ColUtilisateurPrenom", 37, 55},
      {CleListeUtilisateurs, u"ColUtilisateurDesactive", 25, 37},
      {CleListeUtilisateurs, u"ColUtilisateurIdentifiantConnexion", 0, 153},
      {CleListeSauvegardesEtArchives, u"ColSA_Date", 121, 181},
      {CleListeSauvegardesEtArchives, u"ColSA_Type", 0, 120},
  };
  {
    auto parametres = Ouvrir();
    // As a list writes its layout: the density first, then the widths.
    for (const TCas& c : cas) {
      parametres->GetPersonnalisationColonnes(c.Liste)->SetDPIMemorise(96);
      if (c.Sauvee) parametres->GetPersonnalisationColonnes(c.Liste)->SetTailleEnPX(c.Colonne, c.Sauvee);
    }
    IPersistanceColonnes* utilisateurs = parametres->GetPersonnalisationColonnes(CleListeUtilisateurs);
    utilisateurs->SetRang(u"ColUtilisateurNom", 3);
    utilisateurs->SetVisible(u"ColUtilisateurEmail", false);
    utilisateurs->SetTri(u"ColUtilisateurNom", true, 1, false, 0);
    parametres->ParametresListeUtilisateurs()->IdentFamilleUtiCumul = 7;
    parametres->ParametresListeUtilisateurs()->IdentFamilleUtiCourante = 12;
    parametres->ParametresListeUtilisateurs()->FamilleAvecCumul = true;
    parametres->Sauver();
  }
  const std::string texte = Texte();
  EXPECT_NE(texte.find("<ColonneTri>ColUtilisateurNom</ColonneTri>"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<Visibilite>0</Visibilite>"), std::string::npos) << texte;

  FixerDPI(144);
  auto parametres = Ouvrir();
  parametres->Charger();
  for (const TCas& c : cas)
    EXPECT_EQ(Largeur(parametres->GetPersonnalisationColonnes(c.Liste), c.Colonne, 144), c.Relue) << U8(c.Colonne);
  IPersistanceColonnes* utilisateurs = parametres->GetPersonnalisationColonnes(CleListeUtilisateurs);
  int32_t rang = 0;
  EXPECT_TRUE(utilisateurs->GetRang(u"ColUtilisateurNom", rang));
  EXPECT_EQ(rang, 3);
  bool visible = true;
  EXPECT_TRUE(utilisateurs->GetVisible(u"ColUtilisateurEmail", visible));
  EXPECT_FALSE(visible);
  EXPECT_TRUE(Triee(utilisateurs, u"ColUtilisateurNom"));
  EXPECT_FALSE(Triee(utilisateurs, u"ColUtilisateurIdentifiantConnexion"));
  EXPECT_EQ(parametres->ParametresListeUtilisateurs()->IdentFamilleUtiCumul, 7u);
  EXPECT_EQ(parametres->ParametresListeUtilisateurs()->IdentFamilleUtiCourante, 12u);
  EXPECT_TRUE(parametres->ParametresListeUtilisateurs()->GetFamilleAvecCumul());
  // No copy of the user base: no family to hand out.
  EXPECT_EQ(parametres->ParametresListeUtilisateurs()->GetNumeroFamilleUtiCumul(), 0u);

  // Read once: what the page changed since is not read over again.
  utilisateurs->SetTailleEnPX(u"ColUtilisateurNom", 40);
  parametres->Charger();
  EXPECT_EQ(Largeur(utilisateurs, u"ColUtilisateurNom", 144), 40);
}

// Without a stored density the stored widths mean nothing: the defaults at
// the current density apply.  Without a sort column the login sorts.  An
// unreadable density or visibility is refused.
TEST_F(ParametresAffichageListes, SansDPILesLargeursParDefautSAppliquent) {
  Ecrire("<ParamsAffListeUtilisateurs VERSION=\"1\"><ListeColonnes>"
         "<ColUtilisateurNom><Largeur>300</Largeur></ColUtilisateurNom>"
         "<ColUtilisateurPays><Rang>2</Rang><Largeur>10</Largeur></ColUtilisateurPays>"
         "</ListeColonnes><FamilleAvecCumul>oui</FamilleAvecCumul></ParamsAffListeUtilisateurs>"
         "<ParamsAffListeSauvergardes VERSION=\"1\"><ListeColonnes><ColSA_Notes><Largeur>500</Largeur></ColSA_Notes>"
         "</ListeColonnes></ParamsAffListeSauvergardes>");
  FixerDPI(144);
  auto parametres = Ouvrir();
  parametres->Charger();
  IPersistanceColonnes* utilisateurs = parametres->GetPersonnalisationColonnes(CleListeUtilisateurs);
  EXPECT_EQ(Largeur(utilisateurs, u"ColUtilisateurNom", 144), 150);
  EXPECT_EQ(Largeur(utilisateurs, u"ColUtilisateurPays", 144), 262);
  EXPECT_EQ(Largeur(parametres->GetPersonnalisationColonnes(CleListeSauvegardesEtArchives), u"ColSA_Notes", 144), 105);
  // A column the file does not name is left as the list has it.
  EXPECT_EQ(Largeur(utilisateurs, u"ColUtilisateurEmail", 144), -1);
  EXPECT_FALSE(parametres->ParametresListeUtilisateurs()->GetFamilleAvecCumul());
  // The login is the sort column only where the file names it.
  EXPECT_FALSE(Triee(utilisateurs, u"ColUtilisateurNom"));

  const std::string illisibles[] = {
      "<ParamsAffListeUtilisateurs VERSION=\"1\"><DPI>quatre-vingt-seize</DPI></ParamsAffListeUtilisateurs>",
      "<ParamsAffListeUtilisateurs VERSION=\"1\"><ListeColonnes><ColUtilisateurNom><Visibilite>peut-etre"
      "</Visibilite></ColUtilisateurNom></ListeColonnes></ParamsAffListeUtilisateurs>",
      "<ParamsAffListeSauvergardes VERSION=\"1\"><DPI>96</DPI><ListeColonnes><ColSA_Type><Largeur>large</Largeur>"
      "</ColSA_Type></ListeColonnes></ParamsAffListeSauvergardes>",
  };
  for (const std::string& xml : illisibles) {
    Ecrire(xml);
    auto autres = Ouvrir();
    EXPECT_THROW(autres->Charger(), EConvertError) << xml;
  }
}

TEST_F(ParametresAffichageListes, LeTriParDefautEstLIdentifiantDeConnexion) {
  Ecrire("<ParamsAffListeUtilisateurs VERSION=\"1\"><DPI>96</DPI><ListeColonnes>"
         "<ColUtilisateurIdentifiantConnexion/><ColUtilisateurNom/></ListeColonnes></ParamsAffListeUtilisateurs>");
  auto parametres = Ouvrir();
  parametres->Charger();
  IPersistanceColonnes* utilisateurs = parametres->GetPersonnalisationColonnes(CleListeUtilisateurs);
  EXPECT_TRUE(Triee(utilisateurs, u"ColUtilisateurIdentifiantConnexion"));
  EXPECT_FALSE(Triee(utilisateurs, u"ColUtilisateurNom"));
  bool visible = false;
  EXPECT_TRUE(utilisateurs->GetVisible(u"ColUtilisateurNom", visible));
  EXPECT_TRUE(visible);
}

// Each save replaces both elements: one of each in the file however often
// it is saved, with the other sections kept.
TEST_F(ParametresAffichageListes, SauverDeuxFoisDonneUnSeulElement) {
  Ecrire("<Autre VERSION=\"3\"><Valeur>garde</Valeur></Autre>");
  auto parametres = Ouvrir();
  parametres->GetPersonnalisationColonnes(CleListeUtilisateurs)->SetDPIMemorise(96);
  parametres->GetPersonnalisationColonnes(CleListeUtilisateurs)->SetTailleEnPX(u"ColUtilisateurNom", 90);
  parametres->Sauver();
  parametres->GetPersonnalisationColonnes(CleListeUtilisateurs)->SetTailleEnPX(u"ColUtilisateurNom", 95);
  parametres->Sauver();
  const std::string texte = Texte();
  EXPECT_EQ(Occurrences(texte, "<ParamsAffListeUtilisateurs VERSION=\"1\">"), 1u) << texte;
  EXPECT_EQ(Occurrences(texte, "<ParamsAffListeSauvergardes VERSION=\"1\">"), 1u) << texte;
  EXPECT_EQ(Occurrences(texte, "<Largeur>95</Largeur>"), 1u) << texte;
  EXPECT_EQ(Occurrences(texte, "<Largeur>90</Largeur>"), 0u) << texte;
  EXPECT_NE(texte.find("<Valeur>garde</Valeur>"), std::string::npos) << texte;
}

// The copy of the user base open: one column per family of users (a family
// of profiles only has none), the sort on a family column, and the family
// filter kept by identifier; a family gone has no column at the next save.
class TAccesCopie : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  QL_CLASSE(TAccesCopie, TObjetInterfacable)
public:
  TBaseXiUTI* GetBaseUTI() override { return Base; }
  TBaseXiUTI* Base = nullptr;
};

TEST_F(ParametresAffichageListes, LesColonnesDeFamilleSuiventLaCopie) {
  EssaiBaseXiUTI::TBaseUTIOuverte ouverte;
  TXiFamilleBU* familles = ouverte.Base()->FamilleBU();
  auto famille = [&](const String& ANom, TypeGenresFamillesBU AGenres, uint8_t AGuid) {
    TypeFamilleBU f;
    familles->InitialiserNouvelArticle(&f);
    f.Nom = ANom;
    f.GenresFamilles = AGenres;
    f.GUID.D4[7] = AGuid;
    return familles->CreerArticle(f);
  };
  const uint32_t sports = famille(u"Sports", {TypeGenreFamilleBU::GFBU_Utilisateur}, 1);
  const uint32_t arts = famille(u"Arts", {TypeGenreFamilleBU::GFBU_Utilisateur}, 2);
  const uint32_t bureaux = famille(u"Bureaux", {TypeGenreFamilleBU::GFBU_GroupeUtilisateurs}, 3);
  const String identSports = UIntToStr(familles->Get(sports).Ident);
  const String identArts = UIntToStr(familles->Get(arts).Ident);
  const std::string elementBureaux = "<ColUtilisateurFamille" + U8(UIntToStr(familles->Get(bureaux).Ident)) + ">";
  TRef<TAccesCopie> copie(Nouveau<TAccesCopie>());

  // No copy: the filter hands out nothing and keeps nothing.
  {
    auto parametres = Ouvrir(copie.Get());
    parametres->ParametresListeUtilisateurs()->SetNumeroFamilleUtiCourante(sports);
    EXPECT_EQ(parametres->ParametresListeUtilisateurs()->IdentFamilleUtiCourante, 0u);
  }
  copie->Base = ouverte.Base();
  {
    auto parametres = Ouvrir(copie.Get());
    IPersistanceColonnes* utilisateurs = parametres->GetPersonnalisationColonnes(CleListeUtilisateurs);
    utilisateurs->SetDPIMemorise(96);
    utilisateurs->SetTailleEnPX(u"ColUtilisateurFamille/" + identSports, 210);
    utilisateurs->SetTri(u"ColUtilisateurFamille/" + identSports, true, 1, false, 0);
    parametres->ParametresListeUtilisateurs()->SetNumeroFamilleUtiCourante(sports);
    parametres->ParametresListeUtilisateurs()->SetNumeroFamilleUtiCumul(arts);
    EXPECT_EQ(UIntToStr(parametres->ParametresListeUtilisateurs()->IdentFamilleUtiCourante), identSports);
    parametres->Sauver();
  }
  std::string texte = Texte();
  EXPECT_NE(texte.find("<ColonneTri>ColUtilisateurFamille" + U8(identSports) + "</ColonneTri>"), std::string::npos)
      << texte;
  EXPECT_NE(texte.find("<ColUtilisateurFamille" + U8(identArts) + "/>"), std::string::npos) << texte;
  EXPECT_EQ(texte.find(elementBureaux), std::string::npos) << texte;

  FixerDPI(144);
  {
    auto parametres = Ouvrir(copie.Get());
    parametres->Charger();
    IPersistanceColonnes* utilisateurs = parametres->GetPersonnalisationColonnes(CleListeUtilisateurs);
    EXPECT_EQ(Largeur(utilisateurs, u"ColUtilisateurFamille/" + identSports, 144), 315);
    EXPECT_EQ(Largeur(utilisateurs, u"ColUtilisateurFamille/" + identArts, 144), 262);
    EXPECT_TRUE(Triee(utilisateurs, u"ColUtilisateurFamille/" + identSports));
    EXPECT_FALSE(Triee(utilisateurs, u"ColUtilisateurIdentifiantConnexion"));
    EXPECT_EQ(parametres->ParametresListeUtilisateurs()->GetNumeroFamilleUtiCourante(), sports);
    EXPECT_EQ(parametres->ParametresListeUtilisateurs()->GetNumeroFamilleUtiCumul(), arts);
    // The family of the filter gone: nothing handed out, its column not
    // saved again.
    ASSERT_TRUE(familles->SupprimerArticle(arts));
    EXPECT_EQ(parametres->ParametresListeUtilisateurs()->GetNumeroFamilleUtiCumul(), 0u);
    parametres->Sauver();
  }
  texte = Texte();
  EXPECT_EQ(texte.find("<ColUtilisateurFamille" + U8(identArts)), std::string::npos) << texte;
  EXPECT_NE(texte.find("<ColUtilisateurFamille" + U8(identSports) + ">"), std::string::npos) << texte;
}

} // namespace QuorlinTest::ParametresAffichageListesTest
