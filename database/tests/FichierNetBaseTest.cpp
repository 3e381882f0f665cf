// The base file object, its read providers, per-user files, skeletons and
// cuts, locking, legacy layouts, verification after a read, and copies.
#include "BaseComptesEssai.h"

#include "database/commands/ExceptionNet.h"
#include "database/commands/I_BaseTrans.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "database/persistence/FournisseurFluxLecture.h"
#include "database/persistence/GestionnaireFluxPersonnalisationsUtilisateur.h"
#include "database/persistence/NetSessionDeTravail.h"
#include "database/persistence/SqueletteNetFichier.h"
#include "platform/journal/JournalSysteme.h"
#include "security/OffuscationMemoire.h"
#include "serialisation/FichierReseau.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Quorlin;
using namespace EssaiComptes;
namespace fs = std::filesystem;

namespace FichierNetBaseTest {

namespace {

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// and not as an exception.
TBytes LireFichier(const String& ANom) {
  std::ifstream f(U8(ANom), std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

// Makes the parent folders first, because opening an output file does not create them. The stream
// is a temporary, so the file is written out and closed before the next statement reads it.
void EcrireFichier(const String& ANom, const TBytes& AOctets) {
  fs::create_directories(fs::path(U8(ANom)).parent_path());
  std::ofstream(U8(ANom), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(AOctets.data()), std::streamsize(AOctets.size()));
}

String Texte(IResultat* AResultat) { return AResultat ? TexteCompletResultat(AResultat, false, u" | ") : String(); }

// Drops the result of the read; tests that care about reported errors call LireBaseDepuisFichiers
// themselves.
void Lire(TBaseComptesOuverte& ABase, const String& ANom,
          const std::vector<TypeModeOuvertureFichier>& AModes = {}) {
  ABase.Base->LireBaseDepuisFichiers(ANom, AModes, nullptr, 0, 0, 0, false, nullptr, nullptr);
}

// A base of two groups and one account in ANom.
void Creer(const String& ANom) {
  // The base lives only in this function, so each test opens the file anew afterwards.
  TBaseComptesOuverte b;
  b.Base->CreerBase(ANom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  b.AjouterGroupe(u"Professeurs");
  b.AjouterCompte(1, b.AjouterGroupe(u"Élèves"));
  // Other tests tell the written image from later changes by this value: 3 comes from the image, 4
  // and 5 from commands added to it.
  b.Compteur()->Valeur = 3;
  b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
}

// The base's events in the order they came.
struct TEvenements {
  std::vector<TypeEvenementNetBase> Vus;
  void Noter(TNetBase*, TypeEvenementNetBase AEvenement) { Vus.push_back(AEvenement); }
  // The subscription keeps this object's address, so the object must not move or die before the
  // base it listens to.
  void Ecouter(TNetBase* ABase) {
    ABase->Evenements()->GetInvocateur<TEvenementNetBase>()->Abonner(
        TEvenementNetBase::De<&TEvenements::Noter>(this), false);
  }
  bool A(TypeEvenementNetBase AEvenement) const {
    return std::find(Vus.begin(), Vus.end(), AEvenement) != Vus.end();
  }
};

} // namespace

// --- per-user parameter files ---------------------------------------------------------------------

TEST(ParametresUtilisateurs, NomsDesFichiers) {
  using G = TGestionnaireFluxPersonnalisationsUtilisateur;
  struct Cas {
    const char16_t* Base;
    uint8_t Genre;
    uint32_t Ident;
    TypeProduitQuorlin Produit;
    const char16_t* Extension;
    const char16_t* Attendu;
  } cas[] = {
      {u"/srv/bases/Ecole.xyz", 3, 0x1A2B, TypeProduitQuorlin::PQL_BASEUTILISATEUR, u"util",
       u"/srv/bases/Ecole/UTILISATEURS/03_00001a2b_05.util"},
      {u"/srv/bases/Ecole.xyz", 255, 0xFFFFFFFF, TypeProduitQuorlin::PQL_NONASSIGNE, u"imp",
       u"/srv/bases/Ecole/UTILISATEURS/ff_ffffffff_00.imp"},
      // The base name without extension is trimmed of blanks.
      {u"/srv/bases/ Ecole .profils", 1, 2, TypeProduitQuorlin::PQL_VN, u"util",
       u"/srv/bases/Ecole/UTILISATEURS/01_00000002_04.util"},
  };
  // Genre 3, identifier 0x1A2B and this product give "03_00001a2b_05": two, eight and two digits,
  // padded with zeros, with hexadecimal letters in lower case. The base's own extension goes, and
  // its name becomes the folder.
  for (const Cas& c : cas) EXPECT_EQ(G::NomFichier(c.Base, c.Genre, c.Ident, c.Produit, c.Extension), c.Attendu);
}

TEST(ParametresUtilisateurs, FluxFusionneEtSauvegarde) {
  QuorlinTest::TDossierTemporaire dossier;
  const String base = dossier.CheminChaine() + u"/Ecole.bee";
  const auto produit = TypeProduitQuorlin::PQL_BASEUTILISATEUR;
  TGestionnaireFluxPersonnalisationsUtilisateur g;
  // The two files have the same stem and differ by extension alone, which ties a pending import to
  // its user.
  const String util = g.NomFichier(base, 3, 6699, produit, u"util");
  const String imp = g.NomFichier(base, 3, 6699, produit, u"imp");

  // An imported file without a user file is ignored.
  EcrireFichier(imp, {9, 8, 7});
  EXPECT_TRUE(g.RecupererFlux(base, 3, 6699, produit).empty());
  // A user file alone comes unchanged.
  EcrireFichier(util, {1, 2, 3});
  // Removes the import written above, so that this step sees the user file alone.
  fs::remove(U8(imp));
  EXPECT_EQ(g.RecupererFlux(base, 3, 6699, produit), (TBytes{1, 2, 3}));
  // Both: user bytes, "FimP", the imported file as a length-prefixed block.
  EcrireFichier(imp, {9, 8, 7});
  EXPECT_EQ(g.RecupererFlux(base, 3, 6699, produit), (TBytes{1, 2, 3, 'F', 'i', 'm', 'P', 3, 0, 0, 0, 9, 8, 7}));

  // Saving replaces the user file and drops the pending import, so that it
  // is merged once.
  g.SauverFlux({4, 5}, base, 3, 6699, produit);
  EXPECT_EQ(LireFichier(util), (TBytes{4, 5}));
  EXPECT_FALSE(fs::exists(U8(imp)));
  // The temporary name must not survive the save: one left behind would mean that the replacement
  // did not finish.
  EXPECT_FALSE(fs::exists(U8(util + u".tmp")));
  // A new user gets its folders made.
  g.SauverFlux({6}, dossier.CheminChaine() + u"/Autre.bee", 1, 1, produit);
  EXPECT_EQ(LireFichier(g.NomFichier(dossier.CheminChaine() + u"/Autre.bee", 1, 1, produit, u"util")), TBytes{6});
}

// --- read providers -------------------------------------------------------------------------------

TEST(FournisseurFluxLecture, SourcesDUneLectureEtRestitution) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Creer(nom);
  const TBytes image = LireFichier(nom);

  TBaseComptesOuverte b;
  // A made-up address, good for comparison only. Finding it again after RestituerFichier shows
  // that the previous file was put back and not simply cleared.
  TFichierReseau* avant = reinterpret_cast<TFichierReseau*>(0x1);
  b.Fichier()->SetFichierReseau(avant);
  // The raw provider lends the caller's stream read from its start.
  {
    TBytesStream source(image);
    // Moves away from the start, so that the position of 0 checked below can only come from
    // PreparerFichier rewinding the stream.
    source.SetPosition(17);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &source, false));
    TRef<IFournisseurFluxLecture> brut(Nouveau<TFournisseurFluxLectureFluxMemoireBrut>(f.get()));
    brut->PreparerFichier(b.Fichier());
    // The very same stream is lent, not a copy: the caller has to keep it alive until
    // RestituerFichier.
    EXPECT_EQ(b.Fichier()->GetFichierReseau()->Flux(), &source);
    EXPECT_EQ(source.Position(), 0);
    brut->RestituerFichier(b.Fichier());
    EXPECT_EQ(b.Fichier()->GetFichierReseau(), avant);
  }
  // The agglomerated one copies the block at the source's position.
  {
    TBytesStream source;
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &source, false));
    // Puts four bytes in front of the block, so that a provider reading from the start of the
    // stream would fail.
    f->EcrireInt32(42);
    TBytesStream bloc(image);
    f->EcrireFlux(&bloc);
    // Steps over the integer; the source now stands on the block, where the provider begins.
    source.SetPosition(4);
    TRef<IFournisseurFluxLecture> agglomere(Nouveau<TFournisseurFluxLectureFluxAgglomere>(f.get()));
    agglomere->PreparerFichier(b.Fichier());
    TStream* prete = b.Fichier()->GetFichierReseau()->Flux();
    // Just the block's content: neither the integer before it nor the block's framing counts in
    // the size.
    EXPECT_EQ(prete->Size(), int64_t(image.size()));
    EXPECT_EQ(prete->Position(), 0);
    agglomere->RestituerFichier(b.Fichier());
    EXPECT_EQ(b.Fichier()->GetFichierReseau(), avant);
  }
  // The locked-files provider needs the file the opening loop holds.
  b.Fichier()->SetFichierReseau(nullptr);
  TRef<IFournisseurFluxLecture> verrouille(Nouveau<TFournisseurFluxLectureFichiersVerrouilles>());
  // The double blank in the message is the place of the file name, which this base does not have.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { verrouille->PreparerFichier(b.Fichier()); }),
            u"Fichier  non verrouillé");
}

// A base read from a stream, whole or as one block of a larger transfer.
TEST(NetBase, LectureDepuisUnFlux) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Creer(nom);
  std::map<uint32_t, String> attendu;
  TBytesStream transfert;
  {
    TBaseComptesOuverte b;
    Lire(b, nom);
    attendu = ContenuParIdent(b);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &transfert, false));
    // 7 and 8 frame the block on both sides; reading the 8 back at the end proves that the base
    // took its own bytes and no more.
    f->EcrireInt32(7);
    // Given a formatter, this call writes the open base into the transfer as a block, which the
    // second half of the test reads back.
    b.Base->VerifierValiditeFichiersOuverts(f.get(), true);
    f->EcrireInt32(8);
  }
  TBaseComptesOuverte b;
  // Skips the 7, so that the base is read from the middle of the stream, as in a larger transfer.
  transfert.SetPosition(4);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &transfert, false));
  // The state lasts only as long as the read, so it is noted from the event that ends the data;
  // once the call has returned, EtatLectureFlux is already cleared.
  bool fluxPendantLecture = false;
  b.Base->Evenements()->GetInvocateur<TEvenementNetBase>()->Abonner(
      TEvenementNetBase([](void* AData, TNetBase* ABase, TypeEvenementNetBase AEvenement) {
        if (AEvenement == TypeEvenementNetBase::evt_FinLectureDonnees)
          *static_cast<bool*>(AData) = ABase->EstLectureDepuisFlux();
      }, &fluxPendantLecture),
      false);
  TRef<IResultat> r = b.Base->LireBaseDepuisStream(f.get(), nullptr, nullptr, OptionFluxPartiel | OptionFluxAgglomere,
                                                   nullptr, nullptr);
  EXPECT_FALSE(r) << U8(Texte(r.Get()));
  // Contents are compared by identifier, so a difference in article numbers between the two bases
  // would not matter.
  EXPECT_EQ(ContenuParIdent(b), attendu);
  EXPECT_TRUE(fluxPendantLecture);
  EXPECT_FALSE(b.Base->EstEtat(EtatLectureFlux));
  // The block is consumed, and only it.
  EXPECT_EQ(f->LireInt32(), 8);
}

// --- writing ------------------------------------------------------------------------------------------

// A block that fails while the image is built: nothing reaches the file,
// the write raises with the block's error, and the events tell it.
TEST(NetBase, EcritureRefuseeSiUnBlocEchoue) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Creer(nom);
  const TBytes avant = LireFichier(nom);
  TEvenements evenements;  // outlives the base, which tells its destruction
  TBaseComptesOuverte b;
  Lire(b, nom);
  // Subscribed after the read, so that the list holds the events of the writes alone.
  evenements.Ecouter(b.Base);
  // Gives the failed write something that must not reach the file, and that the later write must
  // still contain.
  b.AjouterCompte(2, 0);
  b.Compteur()->EchecEcriture = true;
  try {
    b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    FAIL() << "the write went through";
  } catch (EExceptionEcritureFichier& e) {
    // The exception's result has to contain the block's own error, not just the fact that the
    // write failed.
    EXPECT_NE(Texte(e.GetResultat().Get()).find(u"compteur illisible"), String::npos) << U8(Texte(e.GetResultat().Get()));
  }
  EXPECT_EQ(LireFichier(nom), avant);
  // Nor anything beside it: the image begun in the temporary file is gone.
  EXPECT_FALSE(fs::exists(U8(nom + u".tmp")));
  EXPECT_TRUE(evenements.A(TypeEvenementNetBase::evt_EchecEcritureBase));
  EXPECT_FALSE(evenements.A(TypeEvenementNetBase::evt_ReussiteEcritureBase));
  EXPECT_FALSE(evenements.A(TypeEvenementNetBase::evt_FinEnregistrer));
  // The base stays usable and its next sound write lands.
  b.Compteur()->EchecEcriture = false;
  evenements.Vus.clear();
  b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  // The whole list is compared, so an extra, missing or misplaced event fails the test.
  EXPECT_EQ(evenements.Vus,
            (std::vector<TypeEvenementNetBase>{TypeEvenementNetBase::evt_DebutEnregistrer,
                                               TypeEvenementNetBase::evt_AvantEcritureBase,
                                               TypeEvenementNetBase::evt_ReussiteEcritureBase,
                                               TypeEvenementNetBase::evt_FinEnregistrer}));
  TBaseComptesOuverte relue;
  Lire(relue, nom, {TypeModeOuvertureFichier::GOF_LectureSeule});
  // Account 1 comes from the first image and account 2 from before the failed write: the failure
  // did not drop it from memory.
  EXPECT_EQ(relue.Tables()->Comptes->NbArticles(), 2);
}

// --- locking ------------------------------------------------------------------------------------------

// The opening modes bind other openers through the lock file, also after
// whole writes replaced the base file.
TEST(FichierNetBase, VerrouTenuMalgreLesRemplacements) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Creer(nom);
  TBaseComptesOuverte ecrivain;
  Lire(ecrivain, nom);
  // A whole write puts a new file in the place of the old one. A lock held on the replaced file
  // would no longer bind those who open the new one, so it is tried after two of them.
  ecrivain.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  ecrivain.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);

  // A second writer is refused; the user database's observer says why.
  TBaseComptesOuverte second;
  // The observer is passed to the read and turns a refused lock into a message for the user.
  TRef<IGestionResultatVerrouillageFichier> observateur(Nouveau<TGestionResultatVerrouillageFichierProfils>());
  const String message = QuorlinTest::MessageDe([&] {
    second.Base->LireBaseDepuisFichiers(nom, {TypeModeOuvertureFichier::GOF_LectureEcriture}, nullptr, 0, 0, 0, false,
                                        observateur.Get(), nullptr);
  });
  EXPECT_EQ(message, Format(u"Le fichier %s est en cours d'utilisation.", {nom}));
  // A refused opening leaves the base unloaded, not half open.
  EXPECT_FALSE(second.Base->EstChargee());

  // A reader shares the file and sees the last whole write.
  TBaseComptesOuverte lecteur;
  Lire(lecteur, nom, {TypeModeOuvertureFichier::GOF_LectureSeule});
  EXPECT_EQ(lecteur.Tables()->Comptes->NbArticles(), 1);
  EXPECT_EQ(lecteur.Base->DernierModeOuverture(), TypeModeOuvertureFichier::GOF_LectureSeule);
  // A reader cannot write.
  EXPECT_THROW(lecteur.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0), EExceptionEcritureFichier);

  // Closed, the base lets the next writer in.
  ecrivain.Base->FermerBase();
  // The reader is still open at this point: a read-only opener does not keep a new writer out.
  TBaseComptesOuverte troisieme;
  Lire(troisieme, nom, {TypeModeOuvertureFichier::GOF_LectureEcriture});
  EXPECT_TRUE(troisieme.Base->EstChargee());
}

// --- skeletons and cuts -------------------------------------------------------------------------------

TEST(NetDatabaseFormatter, SqueletteEtDecoupage) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Creer(nom);
  {
    TBaseComptesOuverte b;
    Lire(b, nom);
    TRef<IResultat> r;
    // Adds commands behind the image, which sets the counter to 4 and then to 5 when they are
    // applied again and gives the file a COMMANDES part.
    b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(4), b.CommandeCompteur(5)});
    // The file is read from disk just below, so the commands must have left memory first.
    b.Base->Flush();
  }
  const TBytes source = LireFichier(nom);
  TBaseComptesOuverte b;
  Lire(b, nom);
  TStream* flux = b.Fichier()->GetFichierReseau()->Flux();
  std::unique_ptr<TNetDatabaseFormatter, TLibereurObjet> formateur(
      Nouveau<TNetFormatterBaseBBEE>(b.Fichier()->GetFichierReseau(), b.Instanciateur->Asym.Get()));
  // Any position other than the start would do; it shows that building the skeleton puts the
  // stream back where it was.
  flux->SetPosition(9);
  std::unique_ptr<TSqueletteNetFichier> squelette(formateur->ConstruireSquelette(nullptr));
  EXPECT_EQ(flux->Position(), 9);
  // PARAMETRES, four data blocks and COMMANDES make 6; filtering on data blocks leaves 4.
  ASSERT_EQ(squelette->GetNombreElements({}), 6);
  EXPECT_EQ(squelette->GetNombreElements({TypeGenreElementSquelette::GES_NetDonnee}), 4);
  EXPECT_EQ(squelette->GetElement(0)->FNom, u"PARAMETRES");
  EXPECT_EQ(squelette->GetElement(2)->FNom, u"COMPTES");
  TElementSquelette* commandes = squelette->GetElement(5);
  EXPECT_EQ(commandes->FNom, u"COMMANDES");
  // The commands run to the last byte of the file: a part that ended earlier would lose commands
  // in the cut.
  EXPECT_EQ(commandes->FDebut + commandes->FTaille, int64_t(source.size()));
  EXPECT_EQ(squelette->FEnteteNetFichier.Signature, 333);
  EXPECT_EQ(squelette->FVersionBase, (TypeVersion{2026, 1, 5}));

  // The whole cut is the file again, but for the secret block made afresh.
  const int64_t bloc = TGestionSecretChiffrementSymetrique::ChercherBloc(*flux);
  ASSERT_GT(bloc, 0);
  // Blanks the 1024 bytes that follow the block's first 4, in a copy taken by value. The rest of
  // the two files is then compared byte for byte.
  auto masquer = [&](TBytes AOctets) {
    std::fill(AOctets.begin() + bloc + 4, AOctets.begin() + bloc + 4 + 1024, 0);
    return AOctets;
  };
  {
    TBytesStream cible;
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &cible, false));
    // With both lists empty nothing is left out, which is the case where the result can be
    // compared with the source.
    formateur->EcrireDecoupage(squelette.get(), f.get(), {}, {});
    EXPECT_EQ(masquer(cible.Bytes()), masquer(source));
  }
  // Without a block, the header counts one less and the block is gone.
  {
    TBytesStream cible;
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &cible, false));
    // Leaves out the block of that name. The file obtained is then opened as an ordinary base, to
    // show that the count in its header was corrected too.
    formateur->EcrireDecoupage(squelette.get(), f.get(), {u"COMPTES"}, {});
    const String decoupe = dossier.CheminChaine() + u"/decoupe.bee";
    EcrireFichier(decoupe, cible.Bytes());
    TBaseComptesOuverte relue;
    Lire(relue, decoupe);
    EXPECT_EQ(relue.Tables()->Comptes->NbArticles(), 0);
    EXPECT_EQ(relue.Tables()->Groupes->NbArticles(), 2);
    // 5 and not the image's 3: the commands were kept in the cut and applied when it was read.
    EXPECT_EQ(relue.Compteur()->Valeur, 5);
  }
}

// --- legacy layouts -----------------------------------------------------------------------------------

namespace {

// Builds the bytes of a file piece by piece; each method returns the object, so that a layout
// reads as one chain in the order of the file.
struct TOctets {
  TBytes Octets;
  TOctets& U8(uint8_t A) {
    Octets.push_back(A);
    return *this;
  }
  // Low byte first, whatever the machine: 2026 is 0x7EA and gives EA 07 00 00.
  TOctets& U32(uint32_t A) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(A >> (8 * i)));
    return *this;
  }
  TOctets& Ajouter(const TBytes& A) {
    Octets.insert(Octets.end(), A.begin(), A.end());
    return *this;
  }
  // An array is its length on four bytes, then its content.
  TOctets& Tableau(const TBytes& A) { return U32(uint32_t(A.size())).Ajouter(A); }
};

} // namespace

// Files of sub-versions 0 to 5 are read as they were written; the next
// write gives sub-version 6.
TEST(NetDatabaseFormatter, SousVersionsAnciennes) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  {
    // No enciphered content: the legacy keys read nothing here.
    TBaseComptesOuverte b;
    // The older files are made by putting other headers in front of the content of this current
    // one.
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    b.AjouterGroupe(u"Professeurs");
    b.AjouterGroupe(u"Élèves");
    b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  }
  const TBytes actuel = LireFichier(nom);
  // The current header: 4 + 12 + version (16) + 48 + 16 + 1028.
  const size_t debutEntete = 4 + 12 + 16, debutParam = debutEntete + 48 + 16 + 1028;
  // These 48 bytes start at 4 + 12 + 16 = 32: the block count on four bytes, four more bytes, then
  // the identifier.
  const TBytes enteteBase(actuel.begin() + debutEntete, actuel.begin() + debutEntete + 48);
  // Starts at 32 + 48 + 16 + 1028 = 1124. From there on the bytes are the same for all the layouts
  // built below.
  const TBytes suite(actuel.begin() + debutParam, actuel.end());
  // Byte 8 of the header gives the identifier's length and its characters follow from byte 9, one
  // byte each, widened here to char16_t.
  const String identifiant = [&] {
    String s;
    for (int i = 0; i < enteteBase[8]; ++i) s.push_back(char16_t(enteteBase[9 + i]));
    return s;
  }();

  // The older product record takes 256 bytes: a length byte, the name, zeros, and a version in the
  // last 16 bytes, from 240 on.
  TBytes produitLegacy(256, 0);
  const char* varnelle = "varnelle";
  produitLegacy[0] = uint8_t(std::strlen(varnelle));
  std::memcpy(produitLegacy.data() + 1, varnelle, std::strlen(varnelle));
  TOctets versionLegacy;
  versionLegacy.U32(2026).U32(1).U32(0).U32(3);
  std::memcpy(produitLegacy.data() + 240, versionLegacy.Octets.data(), 16);
  // Here the extra integer comes before the three version numbers, while in the older record it
  // comes after them; read in the wrong order, the version would come out shifted.
  TOctets versionCourante;
  versionCourante.U32(3).U32(2026).U32(1).U32(2);
  // The older header lacks bytes 4 to 7 and ends with a zero: 4 + 39 + 1 = 44 bytes instead of 48.
  TBytes ancienEntete(enteteBase.begin(), enteteBase.begin() + 4);  // count
  ancienEntete.insert(ancienEntete.end(), enteteBase.begin() + 8, enteteBase.begin() + 8 + 39);
  ancienEntete.push_back(0);
  const std::string cle = "0123456789abcdef", vecteur = "fedcba9876543210";

  // Builds a whole file in the layout of one sub-version: a common start of four bytes, the header
  // of that sub-version, then the shared content.
  auto fichier = [&](uint8_t ASousVersion) {
    TOctets f;
    // The signature 333 is written low byte first, as 0x4D 0x01. The sub-version is the fourth
    // byte, the one checked after the rewrite.
    f.U8(333 & 0xFF).U8(333 >> 8).U8(1).U8(ASousVersion);
    switch (ASousVersion) {
      // Sub-version 0 keeps only the block count from the header, so there is no identifier to
      // compare in its row.
      case 0: f.Ajouter(produitLegacy).Ajouter(TBytes(enteteBase.begin(), enteteBase.begin() + 4)); break;
      case 1: f.Ajouter(produitLegacy).Ajouter(ancienEntete); break;
      case 2: f.Ajouter(produitLegacy).Ajouter(enteteBase); break;
      case 3: f.U32(4).Ajouter(versionCourante.Octets).Ajouter(enteteBase); break;
      default:
        f.U32(4).U32(5).U32(2).Ajouter(versionCourante.Octets).Ajouter(enteteBase);
        // Sub-version 5 is sub-version 4 plus two arrays, each masked by ObfusquerOctets before
        // its length is written.
        if (ASousVersion == 5)
          f.Tableau(ObfusquerOctets(TBytes(cle.begin(), cle.end())))
              .Tableau(ObfusquerOctets(TBytes(vecteur.begin(), vecteur.end())));
    }
    return f.Ajouter(suite).Octets;
  };
  struct Cas {
    uint8_t SousVersion;
    uint8_t Produit;
    TypeVersion Version;
    bool AvecIdentifiant;
  } cas[] = {
      {0, 4, {2026, 1, 0}, false}, {1, 4, {2026, 1, 0}, true}, {2, 4, {2026, 1, 0}, true},
      {3, 4, {2026, 1, 2}, true},  {4, 4, {2026, 1, 2}, true}, {5, 4, {2026, 1, 2}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.SousVersion));
    // Written again for each row, because the previous pass left a file of sub-version 6 under
    // this name.
    EcrireFichier(nom, fichier(c.SousVersion));
    {
      TBaseComptesOuverte b;
      TRef<IResultat> r = b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
      EXPECT_FALSE(r) << U8(Texte(r.Get()));
      EXPECT_EQ(b.Tables()->Groupes->NbArticles(), 2);
      // The product must come out as 4 whether the file gives it by name, as sub-versions 0 to 2
      // do, or by number.
      EXPECT_EQ(b.Base->GetProduitEcrivain(), c.Produit);
      EXPECT_EQ(b.Base->GetVersionFichier(), c.Version);
      if (c.AvecIdentifiant) {
        EXPECT_EQ(b.Base->GetIdentifiant(), identifiant);
      }
      // Saves without any change to the data: the write alone brings the file up to the current
      // layout.
      b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    }
    const TBytes reecrit = LireFichier(nom);
    EXPECT_EQ(reecrit[3], 6);
    // The first base is gone with its block, so the rewritten file is opened here on its own.
    TBaseComptesOuverte b;
    Lire(b, nom);
    EXPECT_EQ(b.Tables()->Groupes->NbArticles(), 2);
  }
}

// --- verification after a read -----------------------------------------------------------------

namespace {

// Accounts 2 and 4 lose their group behind the table's back.
String PreparerReferencesRompues(const String& ANom) {
  TBaseComptesOuverte b;
  b.Base->CreerBase(ANom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  const uint32_t garde = b.AjouterGroupe(u"Professeurs");
  const uint32_t perdu = b.AjouterGroupe(u"Stagiaires");
  // Odd accounts go to the group that stays and even ones to the group that is lost, so 2 and 4
  // are the broken ones out of five.
  for (int32_t i = 1; i <= 5; ++i) b.AjouterCompte(i, i % 2 ? garde : perdu);
  TTableGroupesComptes* groupes = b.Tables()->Groupes;
  // The qualified name calls the general table's version directly, past any override in the groups
  // table, so the accounts keep pointing to the missing group. Deletion takes article numbers,
  // hence the conversion from the identifier.
  groupes->TCustomXi::Supprimer(std::vector<uint32_t>{groupes->NumeroParIdent(perdu)});
  b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  // The report names a table by its class, so the test needs this name to find the right heading.
  return String(b.Tables()->Comptes->ClasseDe().ClassName());
}

} // namespace

TEST(VerificateurBase, ReferencesRompuesListeesPuisCorrigeesSurDemande) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  const String classe = PreparerReferencesRompues(nom);
  // The heading is searched for together with the lines under it, so that the two articles must be
  // listed under this table.
  const String entete = u"---------------------------\r\nTABLE " + classe + u"\r\n---------------------------\r\n";
  {
    auto* instanciateur = Nouveau<TInstanciateurComptes>();
    instanciateur->AvecVerificateur = true;
    TBaseComptesOuverte b(instanciateur);
    TRef<IResultat> r = b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    // The base is loaded despite the broken references: they are reported in the result and raise
    // nothing.
    ASSERT_TRUE(r);
    const String texte = Texte(r.Get());
    EXPECT_NE(texte.find(u"ERREURS VERIFICATIONS FIN LECTURE"), String::npos) << U8(texte);
    EXPECT_NE(texte.find(u"DETECTION DE PROBLEMES DE REFERENCEMENTS"), String::npos);
    EXPECT_NE(texte.find(entete + u"Article numéro 2 : \r\nArticle numéro 4 : \r\n"), String::npos) << U8(texte);
    // Nothing deleted unless asked.
    EXPECT_EQ(b.Tables()->Comptes->NbArticles(), 5);
  }
  std::vector<TypeEvenementSysteme> journal;
  // The sink writes to the local vector by reference, so the previous one is kept and put back
  // before the test ends.
  TypePuitsJournalSysteme precedent =
      DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) { journal.push_back(AEvenement); });
  {
    auto* instanciateur = Nouveau<TInstanciateurComptes>();
    instanciateur->AvecVerificateur = true;
    instanciateur->Correction = true;
    TBaseComptesOuverte b(instanciateur);
    TRef<IResultat> r = b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    const String texte = Texte(r.Get());
    EXPECT_NE(texte.find(u"Article numéro 2 : \r\n   "), String::npos) << U8(texte);
    EXPECT_NE(texte.find(u" - Suppression article effectuée\r\nArticle numéro 4 : "), String::npos) << U8(texte);
    // Five accounts less the two broken ones; those of the remaining group are untouched.
    EXPECT_EQ(b.Tables()->Comptes->NbArticles(), 3);
  }
  DefinirPuitsJournalSysteme(precedent);
  // The correction asked for is in the system's log.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].Genre, TypeGenreEvenementSysteme::gesAvertissement);
  // The message names the file, so the log tells which base was corrected.
  EXPECT_NE(journal[0].Message.find(nom), String::npos);
}

// --- work session and serialisation context -----------------------------------------------------

namespace {

// Stands in for the transaction manager with a single useful answer, that modifications are
// forbidden; the rest does nothing or returns null.
class TTransactionsFigees : public TImplemente<TObjetInterfacable, IBaseTrans> {
  QL_CLASSE(TTransactionsFigees, TObjetInterfacable)
public:
  void DemarrerTransaction(TRef<ITransactionBase>&, bool) override {}
  TRef<ITransactionBase> GetTransactionCourante() override { return nullptr; }
  void SetTransactionCourante(ITransactionBase*) override {}
  bool ModificationsInterdites() override { return true; }
  TGestionnaireInvocateursMultiples* GetEvenements() override { return nullptr; }
};

} // namespace

TEST(NetSessionDeTravail, OuvertureEtFermetureAnnonceesUneFois) {
  TBaseComptesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  int32_t annonces = 0;
  b.Base->Evenements()->GetInvocateur<TSessionDeTravailChangeEvent>()->Abonner(
      TSessionDeTravailChangeEvent([](void* AData, ISessionDeTravail*) { ++*static_cast<int32_t*>(AData); }, &annonces),
      false);
  TRef<ISessionDeTravail> session = b.Base->SessionDeTravail();
  session->OuvrirSession();
  session->OuvrirSession();
  EXPECT_TRUE(session->EstOuverte());
  session->FermerSession();
  session->FermerSession();
  // Only real changes are announced: the second opening and the second closing find the state
  // already reached, so four calls give two announcements.
  EXPECT_EQ(annonces, 2);
  // While modifications are forbidden the session stays closed.
  TSetupBaseXi::DefinirGestionnaireTransactions(b.BaseXi, TRef<IBaseTrans>(Nouveau<TTransactionsFigees>()).Get());
  // The refusal is silent: the call does not throw, the session stays closed and the count stays
  // at 2.
  session->OuvrirSession();
  EXPECT_FALSE(session->EstOuverte());
  EXPECT_EQ(annonces, 2);
}

TEST(ContexteSerialisationNetBase, NomsConnus) {
  TBaseComptesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  TRef<IContexteSerialisation> contexte = b.Base->ContexteSerialisation();
  EXPECT_EQ(contexte->GetObjet(u"NetBase"), b.Base);
  EXPECT_EQ(contexte->GetObjet(u"BaseXi"), b.BaseXi);
  EXPECT_EQ(contexte->GetObjet(u"COMPTEUR"), b.Compteur());
  TRef<IInterface> i;
  // An unknown name is answered with false, so a caller can try for sessions that this context was
  // not given.
  EXPECT_FALSE(contexte->TryGetInterface(u"GestionSessionsUtilisateurs", i));
  // A block wins over an object registered under its name.
  contexte->DefinirObjet(u"GROUPES", b.BaseXi);
  // Asks the base for the same block, to show that the object registered just above under this
  // name is not the one returned.
  EXPECT_EQ(contexte->GetObjet(u"GROUPES"), b.Base->TrouverDonnee(u"GROUPES"));

  TRef<IInterface> sessions(Nouveau<TObjetInterfacable>());
  // Built directly and not through the base, in order to give it a sessions object; the same name
  // is now found.
  TRef<IContexteSerialisation> avecSessions(Nouveau<TContexteSerialisationNetBase>(sessions.Get(), b.Base));
  EXPECT_TRUE(avecSessions->TryGetInterface(u"GestionSessionsUtilisateurs", i));
  EXPECT_EQ(i.Get(), sessions.Get());
}

// --- copies ---------------------------------------------------------------------------------------

TEST(NetBase, CopieSousUnAutreNomAvecSesFichiersUtilisateur) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Creer(nom);
  TGestionnaireFluxPersonnalisationsUtilisateur g;
  // Gives the base a user file of its own, which the copy has to take along under its new name.
  g.SauverFlux({1, 2}, nom, 1, 7, TypeProduitQuorlin::PQL_VN);
  TBaseComptesOuverte b;
  Lire(b, nom);
  const auto contenu = ContenuParIdent(b);

  // Copying a base onto itself is refused through the result; nothing is thrown and the base stays
  // open for the next attempt.
  TRef<IResultat> r = b.Base->EnregistrerCopieSous(nom, 0, true, false, 0);
  EXPECT_EQ(Texte(r.Get()),
            Format(u"Il est impossible de créer une copie de la base courante sous le nom de la base d'origine (%s)",
                   {nom}));

  const String copie = dossier.CheminChaine() + u"/archives/ecole-2026.bee";
  fs::create_directories(U8(dossier.CheminChaine() + u"/archives"));
  // The fourth argument, false in the refused call, is true here, where the user files are
  // expected to follow.
  r = b.Base->EnregistrerCopieSous(copie, 0, true, true, 0);
  EXPECT_FALSE(r) << U8(Texte(r.Get()));
  // The open base stays attached to its original file, so later writes do not go to the copy.
  EXPECT_EQ(b.Base->NomFichier(), nom);
  // The user file's path is worked out from the copy's name, so it lies in the folder ecole-2026
  // and not in that of the original.
  EXPECT_EQ(LireFichier(g.NomFichier(copie, 1, 7, TypeProduitQuorlin::PQL_VN, u"util")), (TBytes{1, 2}));
  TBaseComptesOuverte relue;
  Lire(relue, copie);
  EXPECT_EQ(ContenuParIdent(relue), contenu);
  // A copy carries the base's identity.
  EXPECT_EQ(relue.Base->GetIdentifiant(), b.Base->GetIdentifiant());
}

// --- names and the writing order ------------------------------------------------------------------

TEST(FichierNetBase, NomsEtExtensions) {
  struct Cas {
    const char16_t* Nom;
    bool PrendreExtension;
    const char16_t* NomComplet;
    const char16_t* Extension;
  } cas[] = {
      {u"/bases/ecole.old", false, u"/bases/ecole.profils", u".profils"},
      {u"/bases/ecole.old", true, u"/bases/ecole.old", u".old"},
      {u"/bases/ecole", true, u"/bases/ecole.profils", u".profils"},
      {u"/bases.v2/ecole", false, u"/bases.v2/ecole.profils", u".profils"},
  };
  // The given extension is kept only when asked for and present; in the other cases the default
  // one applies. A dot in a folder name is not an extension: "/bases.v2/ecole" gains ".profils"
  // and keeps its folder.
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Nom));
    // Names can be worked out without a base, hence the null pointer.
    TRef<TFichierNetBase> f(Nouveau<TFichierNetBase>(nullptr, u".profils"));
    TRef<IResultat> r;
    f->SetNomFichier(r, c.Nom, c.PrendreExtension);
    EXPECT_EQ(f->GetNomFichier(), c.NomComplet);
    EXPECT_EQ(f->GetExtension(), c.Extension);
  }
}

// The blocks are written in the order registered; swapping two changes it,
// and a block destroyed leaves it.
TEST(FichierNetBase, OrdreDesBlocs) {
  TBaseComptesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  TFichierNetBase* f = b.Fichier();
  // Reads the list afresh at each call, so that every check sees the order of that moment.
  auto noms = [&] {
    std::vector<String> r;
    for (TCustomNetDonnee* d : f->NetDonnees()) r.push_back(d->Nom());
    return r;
  };
  EXPECT_EQ(noms(), (std::vector<String>{u"GROUPES", u"COMPTES", u"PARAMBASE", u"COMPTEUR"}));
  // Adding a block that is already registered returns its present index and puts no second entry
  // in the list.
  EXPECT_EQ(f->AjouterNetDonnee(b.Compteur()), 3);
  TRef<IResultat> r;
  // The two blocks exchange places and the one named second is returned; those between them do not
  // move.
  EXPECT_EQ(f->PermuterNetDonnees(r, u"COMPTEUR", u"GROUPES")->Nom(), u"GROUPES");
  EXPECT_EQ(noms(), (std::vector<String>{u"COMPTEUR", u"COMPTES", u"PARAMBASE", u"GROUPES"}));
  // With an unknown name the call returns null and puts an error in r, and the order stays as it
  // was, so a failed exchange does no half of the work.
  EXPECT_EQ(f->PermuterNetDonnees(r, u"COMPTEUR", u"absent"), nullptr);
  EXPECT_TRUE(r);
  EXPECT_EQ(noms(), (std::vector<String>{u"COMPTEUR", u"COMPTES", u"PARAMBASE", u"GROUPES"}));

  // The block leaves the list as it is freed. A pointer left behind would be followed by the write
  // just below.
  b.Compteur()->Liberer();
  EXPECT_EQ(noms(), (std::vector<String>{u"COMPTES", u"PARAMBASE", u"GROUPES"}));
  TBytesStream flux;
  b.Base->EcrireDansFlux(&flux, 0, 0, 0, nullptr);
  // Offset 32 comes after 4 + 12 + 16 bytes. The count is stored low byte first, so this one byte
  // is enough for 3.
  EXPECT_EQ(flux.Bytes()[32], 3);  // the header's block count
}

}  // namespace FichierNetBaseTest
