/*
 * Checks how the profiles file of a user base is written and read: its form in each version, a
 * full round trip, the product it belongs to, a disk that fails, file permissions and appended
 * deletions. The tests of form set a version first, since it decides which tables and classes read
 * the data, then feed small streams to the file or a table. The others write a file in a temporary
 * folder, close the base and reopen the file in a new one. Contents are mostly compared in stored
 * form, so that a loss in conversion shows. A marker written after a block must be the next value
 * read, which proves that the reader consumed exactly that block.
 */
#include "userbase/NetFichierParametresUtilisateurs.h"

#include "database/commands/ExceptionNet.h"
#include "database/tests/AccesDisqueRelais.h"
#include "serialisation/BinaryFormatter.h"
#include "userbase/tests/NetBaseUTIEssai.h"
#include "userbase/tests/NetBaseUTIFichierEssai.h"
#include "userbase/tests/ProfilsEssai.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace EssaiBaseXiUTI;

namespace {

using TFormateurBinaireProfils = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// The old password-entry block as the versions before 10 wrote it: its name,
// then one value per letter (i: signed 32 bits, u: unsigned 32 bits,
// b: Boolean), then a marker the reader must find next.
constexpr int32_t MarqueApresBloc = 0x5A5A1234;

// Each value depends on its place, so a shifted reading would not find matching values: "iuib"
// writes -1, 2000, -3 and true. The place advances on every letter.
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

// One version with the block it is expected to hold. The name is null when there is no block, and
// the size leaves the name out.
struct TCasBlocSaisie {
  TypeVersion Version;
  const char16_t* Nom;
  std::string_view Valeurs;  // empty: no block in the file
  // Four bytes for an i or a u and one for a b: "iuibbu" gives 4 + 4 + 4 + 1 + 1 + 4 = 18.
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
    // Must come before the reading, because the version decides whether a block is expected and
    // how long it is. The same base serves for all the cases, so it is set again each time.
    ouverte.Net->DefinirVersion(c.Version, true);
    TBytesStream flux;
    int64_t finNom = 0;
    if (c.Nom) {
      // The name is written alone to measure the room it takes in the stream, then erased, and the
      // real block starts again from position 0.
      TFormateurBinaireProfils f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
      f->EcrireString(c.Nom);
      finNom = flux.Position();
      flux.SetSize(0);
      flux.SetPosition(0);
      EcrireBlocSaisie(flux, c.Nom, c.Valeurs);
    } else {
      // From version 10 on the reader must consume nothing: finNom and the size are both 0, so the
      // position has to stay at the start.
      TFormateurBinaireProfils f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
      f->EcrireInt32(MarqueApresBloc);
    }
    flux.SetPosition(0);
    TFormateurBinaireProfils lecture(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    TRef<IResultat> resultat;
    fichier->LireParametres(resultat, lecture.get());
    EXPECT_FALSE(resultat);
    // The position catches a reader that stops short or goes too far; the marker then confirms
    // that what follows is still readable.
    EXPECT_EQ(flux.Position(), finNom + c.OctetsValeurs);
    EXPECT_EQ(lecture->LireInt32(), MarqueApresBloc);
  }
}

TEST(FichierProfils, AutreBlocQueSaisieArreteLaLecture) {
  TBaseUTIOuverte ouverte;
  TRef<TNetFichierParametresUtilisateurs> fichier(Nouveau<TNetFichierParametresUtilisateurs>(ouverte.Net));
  // The values written below are right for this version, so the name alone can cause the failure;
  // PSMX also shows that a matching beginning is not enough.
  ouverte.Net->DefinirVersion({8, 0, 5}, true);
  TBytesStream flux;
  EcrireBlocSaisie(flux, u"PSMX", "iuiibu");
  flux.SetPosition(0);
  TFormateurBinaireProfils lecture(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TRef<IResultat> resultat;
  // Caught by hand because the message matters as well as the type; without an exception the test
  // fails explicitly.
  try {
    fichier->LireParametres(resultat, lecture.get());
    FAIL() << "bloc accepté";
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_EQ(String(e.Message()), u"Nom de paramètres de base incorrect (décalage ?)");
  }
}

} // namespace

namespace {

// A file that cannot be opened gives an empty array, not an error, so callers check the size
// before they index.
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
    // The scope closes the writing base before the file is examined. The stored contents are taken
    // inside it, while the tables still exist.
    TBaseProfilsOuverte b;
    b.Creer(nom);
    PeuplerBaseUTI(b.Base());
    b.Enregistrer();
    ecrit = ContenuStocke(b.Net);
  }
  // The populating helper must fill all 22 tables; an empty one would compare equal after reading
  // and prove nothing. A new table needs sample articles and a new count here.
  ASSERT_EQ(ecrit.size(), 22u);
  for (const auto& [bloc, articles] : ecrit) EXPECT_FALSE(articles.empty()) << ChaineVersUtf8(bloc);

  const TBytes octets = OctetsFichierProfils(nom);
  ASSERT_GE(octets.size(), 2u);
  // The first two bytes form a number with the low byte first: 0x55 and 0x01 give 85 + 256 = 341.
  EXPECT_EQ(octets[0] | (octets[1] << 8), 341);
  // The users, the groups and the users of the data servers are stored
  // enciphered whole: none of their names is in the file, unlike a server's.
  const auto contient = [&](std::string_view ATexte) {
    return std::search(octets.begin(), octets.end(), ATexte.begin(), ATexte.end()) != octets.end();
  };
  // Serves as a control: if the search itself did not work, this text would be missing too and the
  // absences checked next would mean nothing.
  EXPECT_TRUE(contient("Annee2026"));
  for (std::string_view nomStocke : {"Dupont", "Martin", "tariat", "Prof distant"})
    EXPECT_FALSE(contient(nomStocke)) << nomStocke;

  TBaseProfilsOuverte relue;
  relue.Lire(nom);
  // Whatever the application's version; the reader pads it to three numbers.
  EXPECT_EQ(ChaineVersUtf8(relue.Net->GetVersionFichier().EnChaine()), "13.0.0");
  EXPECT_EQ(ContenuStocke(relue.Net), ecrit);
  // Enciphered fields come back readable, references to the same articles.
  TBaseXiUTI* base = relue.Base();
  // Stays as constructed if no user is named Dupont; the check on Ident then stops the test before
  // the fields are read.
  TypeUtilisateur u;
  for (uint32_t n : base->Utilisateur()->GetNumeros())
    if (base->Utilisateur()->Get(n).Nom == u"Dupont") u = base->Utilisateur()->Get(n);
  ASSERT_NE(u.Ident, 0u);
  TRef<IFournisseurChiffreurs> chiffreurs = base->GetFournisseurChiffreurs();
  // The e-mail and the address use two different enciphered types, each deciphered by its own
  // function.
  EXPECT_EQ(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(u.Email, chiffreurs.Get()), u"elise@ecole.be");
  EXPECT_EQ(TypeChaineChiffree::DechiffrerAvecFournisseur(u.Adresse1, chiffreurs.Get()), u"12 rue des Écoles");
  EXPECT_EQ(base->VilleBU()->Get(u.NumeroVille).Nom, u"Liège");
  EXPECT_TRUE(u.Synchronise);
  EXPECT_EQ(u.SecretAuthentification.Login.GetEnClair(), u"edupont");
  // Articles read back leave the secret to the stored form; a new article
  // still gets a whole one.
  TypeUtilisateur nouveau;
  base->Utilisateur()->InitialiserNouvelArticle(&nouveau);
  EXPECT_EQ(nouveau.SecretAuthentification.Login.GetEnClair(), u"");
}

namespace {

// Users enough for an image several times the size of the writer's buffer,
// so that the section sizes are patched behind what already went to disk.
void AjouterUtilisateursEnNombre(TBaseXiUTI* B, int32_t ANombre) {
  // The index goes into the name, the login and the e-mail, so that no two of these users share
  // them.
  TRef<IFournisseurChiffreurs> chiffreurs = B->GetFournisseurChiffreurs();
  for (int32_t i = 0; i < ANombre; ++i) {
    TypeUtilisateur u;
    B->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = Format(u"Nom %d", {i});
    u.Prenom = u"Prénom";
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(Format(u"login%d", {i})));
    u.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(Format(u"prof%d@ecole.be", {i}), chiffreurs.Get());
    B->Utilisateur()->CreerArticle(u);
  }
}

// The system's disk, refusing the writes into the temporary image of a
// whole write once told to (a full disk): what the base's file meets is the
// system's.
class TAccesDisqueImageRefusee : public QuorlinTest::TAccesDisqueRelais {
public:
  TAccesDisqueImageRefusee() : TAccesDisqueRelais(u".tmp") {}
  // Off at first, so that the first write succeeds; the scenario turns it on around a single save.
  bool Refuser = false;
  // Lets the test prove that the failed save met this disk and not some other error.
  int32_t Refusees = 0;

protected:
  // The wrapper takes ownership of the real file but keeps a plain pointer to this object, which
  // must therefore outlive the files it opened.
  std::unique_ptr<TFichierDisqueMft> Relayer(std::unique_ptr<TFichierDisqueMft> AFichier) override {
    return std::make_unique<TFichier>(this, std::move(AFichier));
  }

private:
  class TFichier : public TFichierRelais {
  public:
    TFichier(TAccesDisqueImageRefusee* AAcces, std::unique_ptr<TFichierDisqueMft> AFichier)
        : TFichierRelais(std::move(AFichier)), FAcces(AAcces) {}
    void EcrireA(int64_t P, const void* T, int64_t N) override {
      // Past the first stretch, so that the refusal falls inside the image.
      if (FAcces->Refuser && P > 0) {
        ++FAcces->Refusees;
        // Thrown before the relay is called, so nothing of the refused stretch reaches the disk.
        throw EInOutError(u"disque plein");
      }
      TFichierRelais::EcrireA(P, T, N);
    }

  private:
    TAccesDisqueImageRefusee* FAcces;
  };
};

// A populated base with many users, written whole with a disk that refuses
// the image once mid-way: what its file holds after each write.
struct TImagesEcrites {
  TBytes Premiere;          // the file after the first write
  TBytes EnMemoire;         // the image the base writes into a stream
  TBytes ApresRefus;        // the file after the refused write
  int32_t Refusees = 0;
  // Gathered with |= over the three saves, so a temporary file left by one of them is not
  // forgotten when the next leaves none.
  bool TemporaireLaisse = false;
  std::map<String, std::vector<TBytes>> Contenu;  // after the last write
  int32_t NbUtilisateurs = 0;

  explicit TImagesEcrites(const String& ANom) {
    // Shared with the base's instantiator, while this function keeps its own hold on it to switch
    // the refusal on and off.
    auto acces = std::make_shared<TAccesDisqueImageRefusee>();
    TRef<TInstanciateurProfilsEssai> instanciateur(Nouveau<TInstanciateurProfilsEssai>());
    // Has to be in place before the base is built from the instantiator.
    instanciateur->Acces = acces;
    const std::filesystem::path temporaire(U8(ANom + u".tmp"));
    TBaseProfilsOuverte b(instanciateur.Get());
    b.Creer(ANom);
    PeuplerBaseUTI(b.Base());
    AjouterUtilisateursEnNombre(b.Base(), 2500);
    b.Enregistrer();
    Premiere = OctetsFichierProfils(ANom);
    TemporaireLaisse |= std::filesystem::exists(temporaire);
    TBytesStream image;
    // Taken before the next user is added, so that it describes the same contents as the first
    // file.
    b.Net->EcrireDansFlux(&image, 0, 0, 0, nullptr);
    EnMemoire = image.Bytes();

    TypeUtilisateur u;
    b.Base()->Utilisateur()->InitialiserNouvelArticle(&u);
    // Makes the refused image differ from the file on disk: if any of it replaced the file, the
    // comparison would show it.
    u.Nom = u"Ajouté";
    b.Base()->Utilisateur()->CreerArticle(u);
    acces->Refuser = true;
    // The disk's own error must come out as a failure to write the file, the type that callers of
    // a save can expect.
    EXPECT_THROW(b.Enregistrer(), EExceptionEcritureFichier);
    Refusees = acces->Refusees;
    ApresRefus = OctetsFichierProfils(ANom);
    TemporaireLaisse |= std::filesystem::exists(temporaire);
    acces->Refuser = false;
    // The same base is saved again without being reloaded, so the user added before the refusal
    // must still be there and be written.
    b.Enregistrer();
    TemporaireLaisse |= std::filesystem::exists(temporaire);
    Contenu = ContenuStocke(b.Net);
    NbUtilisateurs = b.Base()->Utilisateur()->NbArticles();
  }
};

} // namespace

// The file of a whole write holds, byte for byte, the image the same base
// writes into a stream; a disk refusing the image mid-way leaves the file as
// it was, no temporary file behind, and the base writable once it has room.
TEST(FichierProfils, ImageDuFichierEgaleALImageEnMemoire) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/utilisateurs.profils";
  const TImagesEcrites images(nom);
  // That is 786,432 bytes. A much smaller image could fit in a single write at position 0 and slip
  // past the refusal.
  ASSERT_GT(images.Premiere.size(), 3u * 256 * 1024);
  // Compared as a Boolean, so that a failure prints the two sizes and not hundreds of thousands of
  // bytes.
  EXPECT_TRUE(images.EnMemoire == images.Premiere) << images.EnMemoire.size() << " / " << images.Premiere.size();
  EXPECT_GT(images.Refusees, 0);
  EXPECT_TRUE(images.ApresRefus == images.Premiere);
  EXPECT_FALSE(images.TemporaireLaisse);
  TBaseProfilsOuverte relue;
  relue.Lire(nom);
  // Strictly more, because the populated users and the one added before the refusal come on top of
  // the 2500.
  EXPECT_GT(images.NbUtilisateurs, 2500);
  EXPECT_EQ(relue.Base()->Utilisateur()->NbArticles(), images.NbUtilisateurs);
  EXPECT_EQ(ContenuStocke(relue.Net), images.Contenu);
}

namespace {

// The text of a failed reading, whichever way the engine reports it.
String TexteEchecProfils(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (EResultat& e) {
    // A result may hold several messages; they are joined into one text, so callers search it for
    // a part.
    return TexteCompletResultat(e.GetResultat().Get(), false, u" | ");
  } catch (const Exception& e) {
    return e.Message();
  }
  // A fixed text for success lets a test expect the absence of an error with an ordinary
  // comparison.
  return u"(aucune erreur)";
}

} // namespace

TEST(FichierProfils, ProduitDuFichierVerifie) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/utilisateurs.profils";
  {
    TBaseProfilsOuverte b(Nouveau<TInstanciateurProfilsEssai>(TypeVersion{2026, 1, 5},
                                                              TypeProduitQuorlin::PQL_BASEUTILISATEUR));
    b.Fichier()->DefinirProduit(5, 0);  // its own file reads back on creation
    b.Creer(nom);
  }
  {
    TBaseProfilsOuverte relue;
    // The default settings do not accept product 5, so the reading must fail with this message,
    // possibly among others.
    EXPECT_NE(TexteEchecProfils([&] { relue.Lire(nom); }).find(u"Fichier profils avec mauvais nom de produit"),
              String::npos);
  }

  TBaseProfilsOuverte autre;
  // The second argument is a mask of further products accepted: 1 << 5 sets the bit of product 5,
  // so this base reads the file although its own product is 4.
  autre.Fichier()->DefinirProduit(4, 1u << 5);
  EXPECT_EQ(TexteEchecProfils([&] { autre.Lire(nom); }), u"(aucune erreur)");
  EXPECT_TRUE(autre.Net->EstChargee());
  EXPECT_TRUE(autre.Fichier()->ProduitAccepte(4));
  EXPECT_FALSE(autre.Fichier()->ProduitAccepte(6));
  // 37 is 32 + 5: a shift of 32 bits by that much can fall back on bit 5, so a number beyond the
  // mask must be refused and not taken for product 5.
  EXPECT_FALSE(autre.Fichier()->ProduitAccepte(37));
}

TEST(FichierProfils, TablesSelonLaVersionDuFichier) {
  const std::vector<const char16_t*> depuis6 = {u"FAMILLEBU", u"PAYSBU", u"REGIONBU", u"SOUSFAMILLEBU", u"VILLEBU",
                                                u"RELATIONFAMILLEBU", u"ModeleServeurDonnees",
                                                u"ModeleAffectationUtilisateur", u"Utilisateur", u"ServeurDonnees"};
  const std::vector<const char16_t*> plusTard = {u"NOTIFICATIONAPPLICATIVE", u"CIBLENOTIFICATIONAPPLICATIVE",
                                                 u"CONTEXTENOTIFICATIONAPPLICATIVE", u"POLITIQUESECURITE"};
  {
    TBaseProfilsOuverte b;
    // At the oldest version tried here the later tables must be absent, not merely empty: the
    // lookup gives null.
    b.Net->DefinirVersion({6, 0, 0}, true);
    for (const char16_t* nom : depuis6) EXPECT_NE(b.Net->TrouverDonnee(nom), nullptr) << ChaineVersUtf8(nom);
    for (const char16_t* nom : plusTard) EXPECT_EQ(b.Net->TrouverDonnee(nom), nullptr) << ChaineVersUtf8(nom);
  }
  {
    TBaseProfilsOuverte b;
    b.Net->DefinirVersion({13}, true);
    EXPECT_EQ(b.Net->Tables().size(), 22u);
  }
  TBaseProfilsOuverte b;
  // The refusal comes as soon as the version is set, before anything is read.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { b.Net->DefinirVersion({5, 9}, true); }),
            u"La version de la base utilisateurs est trop ancienne.");
}

TEST(FichierProfils, EtatsDesServeursParIdent) {
  // The GUID and the system name derive from the identifier, so servers with different identifiers
  // share neither: 4 gives {S4} and Base4.
  auto serveur = [](uint32_t AIdent, TypeEtatServeur AEtat, const char* AGuid) {
    TypeServeurDonnees s;
    s.Ident = AIdent;
    s.GUID = u"{S" + IntToStr(AIdent) + u"}";
    s.NomSysteme = u"Base" + IntToStr(AIdent);
    s.Etat = AEtat;
    s.UtilisePar = TGUID::De(AGuid);
    return s;
  };
  constexpr const char* cPoste = "{0A0B0C0D-1111-2222-3333-444455556666}";
  constexpr const char* cAucun = "{00000000-0000-0000-0000-000000000000}";
  TBaseProfilsOuverte source, cible;
  source.Net->NouvelleBase(true, nullptr, false);
  cible.Net->NouvelleBase(true, nullptr, false);
  // The two bases overlap on server 4 alone. Server 3 is unknown to the target, which must skip
  // its state and still consume it; server 9 is not in the stream and must keep its own state.
  AjouterServeurUTI(source.Base(), serveur(3, TypeEtatServeur::ES_Lance, cPoste));
  AjouterServeurUTI(source.Base(), serveur(4, TypeEtatServeur::ES_EnService, cPoste));
  const uint32_t n4 = AjouterServeurUTI(cible.Base(), serveur(4, TypeEtatServeur::ES_Arrete, cAucun));
  const uint32_t n9 = AjouterServeurUTI(cible.Base(), serveur(9, TypeEtatServeur::ES_Arrete, cAucun));

  TBytesStream flux;
  {
    TFormateurBinaireProfils f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    source.Fichier()->EcrireEtatsServeurs(f.get());
    f->EcrireInt32(MarqueApresBloc);
  }
  flux.SetPosition(0);
  TFormateurBinaireProfils f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  cible.Fichier()->LireEtatsServeurs(f.get());
  EXPECT_EQ(f->LireInt32(), MarqueApresBloc);  // every entry read
  EXPECT_EQ(cible.Base()->ServeurDonnees()->Get(n4).Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(cible.Base()->ServeurDonnees()->Get(n4).UtilisePar, TGUID::De(cPoste));
  EXPECT_EQ(cible.Base()->ServeurDonnees()->Get(n9).Etat, TypeEtatServeur::ES_Arrete);

  // The trailer of the empty secondary servers, and its checks.
  const TBytes& o = flux.Bytes();
  const TBytes attendu = {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0};
  ASSERT_GE(o.size(), 12u);
  // The stream ends with the 8 bytes of the trailer and the 4 of the marker, hence the bounds 12
  // and 4. The first four bytes read as 0x01020304, low byte first, and the count after them is 0.
  EXPECT_EQ(TBytes(o.end() - 12, o.end() - 4), attendu);
  // Each case spoils one thing: the first byte of the opening number, then the count, which
  // announces one article while the table holds none.
  for (const auto& [octets, message] : std::vector<std::pair<TBytes, String>>{
           {{0x05, 0x03, 0x02, 0x01, 0, 0, 0, 0}, u"décalage"},
           {{0x04, 0x03, 0x02, 0x01, 1, 0, 0, 0}, u"décalage entre nombre d'articles"}}) {
    TBytesStream faux;
    faux.WriteBuffer(octets.data(), int64_t(octets.size()));
    faux.SetPosition(0);
    TFormateurBinaireProfils l(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &faux, false));
    EXPECT_EQ(QuorlinTest::MessageDe([&] { cible.Fichier()->TableStockee(u"ServeurSecondaire")->LireDonneesVolatiles(l.get()); }),
              message);
  }
}

TEST(FichierProfils, FormeDesUtilisateursSelonLaVersion) {
  // A class named Avant serves the versions strictly below its number: 8.0.11 takes the one before
  // 8.0.12, while 8.0.12 itself moves on to the next. Absent numbers count as zero, so 8 and 8.0.1
  // share a form. Changing a boundary means changing the cases on both sides of it.
  const std::vector<std::pair<TypeVersion, const char16_t*>> cas = {
      {{13}, u"TNetUtilisateur"},
      {{13, 0, 0}, u"TNetUtilisateur"},
      {{11, 5}, u"TNetUtilisateurAvant_13_0"},
      {{11}, u"TNetUtilisateurAvant_13_0"},
      {{10, 0, 3}, u"TNetUtilisateurAvant_11_0"},
      {{8, 0, 12}, u"TNetUtilisateurAvant_11_0"},
      {{8, 0, 11}, u"TNetUtilisateurAvant_8_0_12"},
      {{8, 0, 10}, u"TNetUtilisateurAvant_8_0_11"},
      {{8, 0, 9}, u"TNetUtilisateurAvant_8_0_10"},
      {{8, 0, 5}, u"TNetUtilisateurAvant_8_0_10"},
      {{8, 0, 4}, u"TNetUtilisateurAvant_8_0_5"},
      {{8, 0, 3}, u"TNetUtilisateurAvant_8_0_4"},
      {{8, 0, 2}, u"TNetUtilisateurAvant_8_0_4"},
      {{8, 0, 1}, u"TNetUtilisateurAvant_8_0_2"},
      {{8}, u"TNetUtilisateurAvant_8_0_2"},
      {{7, 9}, u"TNetUtilisateurAvant_8_0_0"},
      {{7, 0, 1}, u"TNetUtilisateurAvant_8_0_0"},
      {{7}, u"TNetUtilisateurAvant_7_0_1"},
      {{6, 0, 1}, u"TNetUtilisateurAvant_7_0_1"},
      {{6, 0, 0}, u"TNetUtilisateurAvant_6_0_1"},
      {{6}, u"TNetUtilisateurAvant_6_0_1"},
  };
  for (const auto& [version, classe] : cas) {
    SCOPED_TRACE(ChaineVersUtf8(version.EnChaine()));
    TBaseProfilsOuverte b;
    b.Net->DefinirVersion(version, true);
    TCustomNetDonnee* table = b.Net->TrouverDonnee(u"Utilisateur");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ClassName(), classe);
  }
  TBaseProfilsOuverte b;
  // Refused although 11.5 below and 13 above are both readable, so the supported versions are not
  // one continuous range.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { b.Net->DefinirVersion({12, 0}, true); }),
            u"Version 12 de la base utilisateurs devenue illisible.");
}

namespace {

// Gives 0 when the file does not exist, which matches none of the expected modes. The mask drops
// the type of file and keeps the permission bits.
mode_t ModeDe(const String& ANom) {
  struct stat st {};
  if (::stat(U8(ANom).c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

} // namespace

TEST(FichierProfils, FichierEtDossierReservesAuCompteDuService) {
  QuorlinTest::TDossierTemporaire racine;
  const String dossier = racine.CheminChaine() + u"/profils";
  const String nom = dossier + u"/utilisateurs.profils";
  // With no mask to hide them, the modes seen are those the code asked for. The mask belongs to
  // the whole process, so the old one is kept and put back at the end.
  const mode_t masque = ::umask(0);  // the widest a process could create
  {
    TBaseProfilsOuverte b;
    b.Creer(nom);
    PeuplerBaseUTI(b.Base());
    b.Enregistrer();
  }
  EXPECT_EQ(ModeDe(dossier), 0700u);
  EXPECT_EQ(ModeDe(nom), 0600u);

  // Widened by hand, with a leftover temporary file all may read: the
  // rewrite at the next start gives a file for the service alone again.
  ASSERT_EQ(::chmod(U8(nom).c_str(), 0644), 0);
  {
    // Opening an existing file keeps its permissions, so a save that simply reused this one would
    // end with a profiles file that all may read.
    std::ofstream reste(U8(nom + u".tmp"));
    reste << "reste";
  }
  ASSERT_EQ(::chmod(U8(nom + u".tmp").c_str(), 0666), 0);
  {
    TBaseProfilsOuverte b;
    b.Lire(nom);
    b.Enregistrer();
    // Checked while the base is still open, so the mode must be right from the save itself and not
    // from a correction on closing.
    EXPECT_EQ(ModeDe(nom), 0600u);
  }
  // A copy is for the service alone too.
  {
    TBaseProfilsOuverte b;
    b.Lire(nom);
    // No result returned means that the copy succeeded.
    EXPECT_FALSE(b.Net->EnregistrerCopieSous(dossier + u"/copie.profils", 0, false, true, 0));
    EXPECT_EQ(ModeDe(dossier + u"/copie.profils"), 0600u);
  }
  ::umask(masque);
  EXPECT_EQ(ModeDe(dossier), 0700u);
}

TEST(FichierProfils, DureeMaximumDesMotsDePasseDUnAnDevientTroisCentSoixanteDouzeJours) {
  TBaseProfilsOuverte b;
  b.Net->DefinirVersion({13}, true);
  // Null both when the table is absent and when it is of another class, so one check covers the
  // two.
  auto* table = dynamic_cast<TNetPolitiqueSecurite*>(b.Net->TrouverDonnee(u"POLITIQUESECURITE"));
  ASSERT_NE(table, nullptr);
  // Only the exact value 365 is converted; its neighbour 366, the target 372, a short duration and
  // 0 must pass unchanged.
  const std::pair<int32_t, int32_t> cas[] = {{365, 372}, {366, 366}, {372, 372}, {90, 90}, {0, 0}};
  for (const auto& [stockee, lue] : cas) {
    SCOPED_TRACE(stockee);
    TypeNetPolitiqueSecurite net;
    net.Ident = 1;
    net.DureeMaximumMotDePasse = stockee;
    TypePolitiqueSecurite p;
    EXPECT_FALSE(table->ConvertirDepuisPersistance(&net, &p, 0));
    EXPECT_EQ(p.DureeMaximumMotDePasse, lue);
    // Written as it is held.
    TypeNetPolitiqueSecurite ecrite;
    // Starts from the converted policy and not from the stored one: a 365 read as 372 is written
    // as 372, and reading that again changes nothing.
    EXPECT_FALSE(table->ConvertirVersPersistance(&p, &ecrite, false, 0));
    EXPECT_EQ(ecrite.DureeMaximumMotDePasse, lue);
  }
}

// A deletion committed by appending is on the disk like a creation: the
// reopened base has lost the article, and only it.
TEST(FichierProfils, UneSuppressionAjouteeAuFichierEstRelue) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/suppression.profils";
  uint32_t gardee = 0;
  {
    TProfilsSurDisque b(nom, true);
    TBaseXiUTI* base = b.Ouverte.Base();
    uint32_t retiree = 0;
    // The two notifications are created in one commit, the loop putting each article number into
    // the variable it points to.
    b.Valider([&] {
      for (uint32_t* n : {&gardee, &retiree}) {
        TypeNotificationApplicativeCP notification;
        base->NotificationApplicative()->InitialiserNouvelArticle(&notification);
        notification.DateExpiration = 46200;
        *n = base->NotificationApplicative()->CreerArticle(notification);
      }
    });
    // From here gardee holds the identifier and no longer the article number, because the
    // identifier is what the reopened base is compared on.
    gardee = base->NotificationApplicative()->IdentParNumero(gardee);
    // A commit of its own, so the deletion has to reach the file as a separate addition after the
    // creations.
    b.Valider([&] { base->NotificationApplicative()->SupprimerArticle(retiree); });
  }
  TBaseProfilsOuverte relue;
  relue.Lire(nom);
  TXiNotificationApplicative* notifications = relue.Base()->NotificationApplicative();
  // Stops the test before the first number is taken from a list that could be empty.
  ASSERT_EQ(notifications->NbArticles(), 1);
  EXPECT_EQ(notifications->IdentParNumero(notifications->GetNumeros()[0]), gardee);
}
