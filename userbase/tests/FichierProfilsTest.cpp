#include "userbase/NetFichierParametresUtilisateurs.h"

#include "database/commands/ExceptionNet.h"
#include "serialisation/BinaryFormatter.h"
#include "userbase/tests/NetBaseUTIEssai.h"
#include "userbase/tests/NetBaseUTIFichierEssai.h"

#include <fstream>

using namespace EssaiBaseXiUTI;

namespace {

using TFormateurBinaireProfils = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// The old password-entry block as the versions before 10 wrote it: its name,
// then one value per letter (i: signed 32 bits, u: unsigned 32 bits,
// b: Boolean), then a marker the reader must find next.
constexpr int32_t MarqueApresBloc = 0x5A5A1234;

void EcrireBlocSaisie(TStream& AFlux, const String& ANom, std::string_view AValeurs) {
  TFormateurBinaireProfils f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &AFlux, false));
  f->EcrireString(ANom);
  int32_t n = 1;
  for (char c : AValeurs) {
    if (c == 'i') f->EcrireInt32(-n);
    if (c == 'u') f->EcrireCardinal(static_cast<uint32_t>(n) * 1000u);
    if (c == 'b') f->EcrireBoolean(n % 2 == 0);
    ++n;
  }
  f->EcrireInt32(MarqueApresBloc);
}

struct TCasBlocSaisie {
  TypeVersion Version;
  const char16_t* Nom;
  std::string_view Valeurs;  // empty: no block in the file
  int64_t OctetsValeurs;
};

TEST(FichierProfils, ExtensionEtBlocDeSaisieSauteSelonLaVersion) {
  const TCasBlocSaisie cas[] = {
      {{5, 9}, u"PSM", "iu", 8},
      {{6, 0, 0}, u"PSM", "iu", 8},
      {{6, 0, 1}, u"PSM", "iuib", 13},
      {{7, 5}, u"psm", "iuib", 13},
      {{8}, u"PSM", "iuibbu", 18},
      {{8, 0, 0, 0}, u"Psm", "iuibbu", 18},
      {{8, 0, 1}, u"PSM", "iuiibu", 21},
      {{8, 0, 5}, u"psm", "iuiibu", 21},
      {{8, 0, 7}, u"PSM", "iuiibub", 22},
      {{9, 9, 9}, u"PSM", "iuiibub", 22},
      {{10}, nullptr, "", 0},
      {{10, 0, 0}, nullptr, "", 0},
      {{13}, nullptr, "", 0},
  };
  TBaseUTIOuverte ouverte;
  TRef<TNetFichierParametresUtilisateurs> fichier(Nouveau<TNetFichierParametresUtilisateurs>(ouverte.Net));
  EXPECT_EQ(fichier->GetExtension(), u".profils");
  for (const auto& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Version.EnChaine()));
    ouverte.Net->DefinirVersion(c.Version, true);
    TBytesStream flux;
    int64_t finNom = 0;
    if (c.Nom) {
      TFormateurBinaireProfils f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
      f->EcrireString(c.Nom);
      finNom = flux.Position();
      flux.SetSize(0);
      flux.SetPosition(0);
      EcrireBlocSaisie(flux, c.Nom, c.Valeurs);
    } else {
      TFormateurBinaireProfils f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
      f->EcrireInt32(MarqueApresBloc);
    }
    flux.SetPosition(0);
    TFormateurBinaireProfils lecture(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    TRef<IResultat> resultat;
    fichier->LireParametres(resultat, lecture.get());
    EXPECT_FALSE(resultat);
    EXPECT_EQ(flux.Position(), finNom + c.OctetsValeurs);
    EXPECT_EQ(lecture->LireInt32(), MarqueApresBloc);
  }
}

TEST(FichierProfils, AutreBlocQueSaisieArreteLaLecture) {
  TBaseUTIOuverte ouverte;
  TRef<TNetFichierParametresUtilisateurs> fichier(Nouveau<TNetFichierParametresUtilisateurs>(ouverte.Net));
  ouverte.Net->DefinirVersion({8, 0, 5}, true);
  TBytesStream flux;
  EcrireBlocSaisie(flux, u"PSMX", "iuiibu");
  flux.SetPosition(0);
  TFormateurBinaireProfils lecture(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TRef<IResultat> resultat;
  try {
    fichier->LireParametres(resultat, lecture.get());
    FAIL() << "bloc accepté";
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_EQ(String(e.Message()), u"Nom de paramètres de base incorrect (décalage ?)");
  }
}

} // namespace

namespace {

TBytes OctetsFichierProfils(const String& ANom) {
  std::ifstream f(U8(ANom), std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

} // namespace

TEST(FichierProfils, BasePeupleeEcriteEtRelueEgale) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/utilisateurs.profils";
  std::map<String, std::vector<TBytes>> ecrit;
  {
    TBaseProfilsOuverte b;
    b.Creer(nom);
    PeuplerBaseUTI(b.Base());
    b.Enregistrer();
    ecrit = ContenuStocke(b.Net);
  }
  ASSERT_EQ(ecrit.size(), 22u);
  for (const auto& [bloc, articles] : ecrit) EXPECT_FALSE(articles.empty()) << ChaineVersUtf8(bloc);

  const TBytes octets = OctetsFichierProfils(nom);
  ASSERT_GE(octets.size(), 2u);
  EXPECT_EQ(octets[0] | (octets[1] << 8), 341);

  TBaseProfilsOuverte relue;
  relue.Lire(nom);
  // Whatever the application's version; the reader pads it to three numbers.
  EXPECT_EQ(ChaineVersUtf8(relue.Net->GetVersionFichier().EnChaine()), "13.0.0");
  EXPECT_EQ(ContenuStocke(relue.Net), ecrit);
  // Enciphered fields come back readable, references to the same articles.
  TBaseXiUTI* base = relue.Base();
  TypeUtilisateur u;
  for (uint32_t n : base->Utilisateur()->GetNumeros())
    if (base->Utilisateur()->Get(n).Nom == u"Dupont") u = base->Utilisateur()->Get(n);
  ASSERT_NE(u.Ident, 0u);
  TRef<IFournisseurChiffreurs> chiffreurs = base->GetFournisseurChiffreurs();
  EXPECT_EQ(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(u.Email, chiffreurs.Get()), u"elise@ecole.be");
  EXPECT_EQ(TypeChaineChiffree::DechiffrerAvecFournisseur(u.Adresse1, chiffreurs.Get()), u"12 rue des Écoles");
  EXPECT_EQ(base->VilleBU()->Get(u.NumeroVille).Nom, u"Liège");
  EXPECT_TRUE(u.Synchronise);
}
