#include "serialisation/FichierReseau.h"

#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace Quorlin;

namespace FichierReseauTest {
using QuorlinTest::TDossierTemporaire;
using M = TypeModeOuvertureFichier;

namespace {

using TFichier = std::unique_ptr<TFichierReseau, TLibereurObjet>;

std::string Contenu(const String& AFichier) {
  std::ifstream f(U8(AFichier), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Ecrire(const String& AFichier, const std::string& AContenu) {
  std::ofstream(U8(AFichier), std::ios::binary) << AContenu;
}

size_t NombreEntrees(const std::filesystem::path& ADossier) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(ADossier), {}));
}

} // namespace

TEST(FichierReseau, CreationEtEcritureParLeFormateur) {
  TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/a/b/donnees.bin";
  try {
    TFichier(Nouveau<TFichierReseau>(fichier, M::GOF_LectureEcriture, false, false, false));
    FAIL() << "missing file opened without ACreerSiAbsent";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), u"Impossible de créer le fichier " + fichier);
  }

  {
    TFichier f(Nouveau<TFichierReseau>(fichier, M::GOF_LectureEcriture, true, false, false));
    IFormatter* formateur = f.get();
    formateur->EcrireInteger(258);
    formateur->EcrireString(u"abc");
    formateur->EcrireObjet(TRef<IResultat>(CreerErreur(u"e")).Get(), TFSTout::ClasseFormat());
    EXPECT_TRUE(f->FichierToujoursAccessible());
    // The formatter is aggregated: asked for IFormatter, it answers the file.
    EXPECT_TRUE(MemeObjet(Supports<IFormatter>(f->Formateur()->CommeInterface()).Get(), formateur));
  }
  EXPECT_EQ(Contenu(fichier).substr(0, 11), std::string("\x02\x01\x00\x00\x03\x00\x00\x00" "abc", 11));

  TFichier f(Nouveau<TFichierReseau>(fichier, M::GOF_LectureSeule, false, false, false));
  EXPECT_EQ(f->LireInteger(), 258);
  EXPECT_EQ(f->LireString(), u"abc");
  TRef<IResultat> r = Supports<IResultat>(f->LireInterface(TFSTout::ClasseFormat()));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), u"e");
}

TEST(FichierReseau, ReinitialisationGardeLAncienContenuSurEchec) {
  TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/donnees.bin";
  Ecrire(fichier, "ancien");
  {
    // Held by another opener that denies writing: the file is not replaced.
    TFluxFichierPartage autre(fichier, ModeDOuverture(M::GOF_Aucun));
    EXPECT_THROW(TFichier(Nouveau<TFichierReseau>(fichier, M::GOF_LectureEcriture, false, true, false)),
                 EFCreateError);
    EXPECT_EQ(Contenu(fichier), "ancien");
    EXPECT_EQ(NombreEntrees(dossier.Chemin()), 1u) << "no copy left behind";
  }
  {
    TFichier f(Nouveau<TFichierReseau>(fichier, M::GOF_LectureEcriture, false, true, false));
    EXPECT_EQ(f->Flux()->Size(), 0);
    f->EcrireString(u"neuf");
  }
  EXPECT_EQ(Contenu(fichier), std::string("\x04\x00\x00\x00neuf", 8));
  EXPECT_EQ(NombreEntrees(dossier.Chemin()), 1u) << "the copy set aside is deleted";
}

TEST(FichierReseau, EssaisBornesSurUnFichierVerrouille) {
  TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/donnees.bin";
  Ecrire(fichier, "x");
  TFluxFichierPartage autre(fichier, ModeDOuverture(M::GOF_LectureEcritureExclusive));
  const auto debut = std::chrono::steady_clock::now();
  try {
    TFichier(Nouveau<TFichierReseau>(fichier, M::GOF_LectureSeule, false, false, true));
    FAIL() << "locked file opened";
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find(Res(RS_ViolationPartage)), String::npos);
  }
  // Gives up after its bounded retries instead of waiting for ever.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(30));
}

TEST(FichierReseau, CopieDUneSourceEtFluxExterne) {
  TDossierTemporaire dossier;
  auto* memoire = new TMemoryStream();
  TFichier source(Nouveau<TFichierReseau>(memoire, true));
  EXPECT_FALSE(source->FichierToujoursAccessible()) << "not a file";
  source->EcrireString(u"contenu copié");

  const String cible = dossier.CheminChaine() + u"/copie.bin";
  {
    TFichier copie(Nouveau<TFichierReseau>(source.get(), cible, M::GOF_LectureEcritureExclusive, true, false, false));
    EXPECT_EQ(copie->Flux()->Size(), memoire->Size());
  }
  TFichier relu(Nouveau<TFichierReseau>(cible, M::GOF_Aucun, false, false, false));
  EXPECT_EQ(relu->LireString(), u"contenu copié");

  // A caller's stream left alive when not owned.
  TFileStream fichier(cible, fmOpenRead);
  { TFichier f(Nouveau<TFichierReseau>(&fichier, false)); EXPECT_TRUE(f->FichierToujoursAccessible()); }
  EXPECT_EQ(fichier.Size(), memoire->Size());
}

}  // namespace FichierReseauTest
