// The life of a persisted base: states, versions, peers and command
// targets, publication, checks on reading and writing.
#include "BaseComptesEssai.h"

#include "database/commands/ExceptionNet.h"
#include "serialisation/InvocateurMultiple.h"
#include "tests/support/InterlocuteurVide.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quorlin;
using namespace EssaiComptes;
namespace fs = std::filesystem;

namespace NetBaseCycleTest {

namespace {

TNetXiEssai* TableComptes(TBaseComptesOuverte& ABase) {
  return static_cast<TNetXiEssai*>(ABase.Base->TrouverDonnee(u"COMPTES"));
}

TBytes LireFichier(const String& ANom) {
  std::ifstream f(U8(ANom), std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

} // namespace

TEST(NetBaseCycle, EtatsDitsUneFoisAuxTables) {
  TBaseComptesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  TNetXiEssai* table = TableComptes(b);
  table->EtatsEntres.clear();
  b.Base->EntrerEtat(EtatEnvoiPartiel);
  b.Base->EntrerEtat(EtatEnvoiPartiel);
  EXPECT_EQ(table->EtatsEntres, std::vector<int>{EtatEnvoiPartiel});
  // Partial sending reaches the blocks through the file.
  EXPECT_TRUE(b.Base->TrouverDonnee(u"COMPTEUR")->GetEnvoiPartiel());
  EXPECT_TRUE(b.Base->SortirEtat(EtatEnvoiPartiel));
  EXPECT_FALSE(b.Base->SortirEtat(EtatEnvoiPartiel));
  EXPECT_FALSE(b.Base->TrouverDonnee(u"COMPTEUR")->GetEnvoiPartiel());
  EXPECT_EQ(table->EtatsQuittes, std::vector<int>{EtatEnvoiPartiel});
  // Numbers above 31 reach the tables but leave the set alone.
  const uint32_t etats = b.Base->GetEtats();
  b.Base->EntrerEtat(40);
  EXPECT_EQ(b.Base->GetEtats(), etats);
  EXPECT_FALSE(b.Base->SortirEtat(40));
}

TEST(NetBaseCycle, ChangementsDeVersion) {
  struct Cas {
    const char* Nom;
    TypeVersion Nouvelle;
    uint8_t Options;
    bool TablesRefaites;
    bool NouvelIdentifiant;
  } cas[] = {
      {"same first two numbers", {2026, 1, 9}, 0, false, false},
      {"same commercial version", {2026, 2, 0}, 0, true, false},
      {"greater commercial version", {2026, 256, 0}, 0, true, true},
      {"greater, identifier kept", {2027, 0, 0}, OptionConserverIdentifiantSurVersion, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto* instanciateur = Nouveau<TInstanciateurComptes>();
    instanciateur->OptionsBase = c.Options;
    TBaseComptesOuverte b(instanciateur);
    b.Base->NouvelleBase(true, nullptr, false);
    const String identifiant = b.Base->GetIdentifiant();
    TCustomNetDonnee* avant = b.Base->TrouverDonnee(u"COMPTES");
    b.Base->DefinirVersion(c.Nouvelle, true);
    EXPECT_EQ(b.Base->TrouverDonnee(u"COMPTES") != avant, c.TablesRefaites);
    EXPECT_EQ(b.Base->GetIdentifiant() != identifiant, c.NouvelIdentifiant);
    EXPECT_EQ(b.Base->GetVersionFichier(), c.Nouvelle);
  }
  // A version 0.0 empties the blocks and the file and write versions.
  TBaseComptesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  b.Base->DefinirVersion({0, 0, 7}, true);
  EXPECT_EQ(b.Base->NbDonnees(), 0);
  EXPECT_TRUE(b.Base->GetVersionFichier().EstVide());
  // A table that appears after the version holds no block.
  b.Base->DefinirVersion({2019, 5}, true);
  EXPECT_EQ(b.Base->TrouverDonnee(u"COMPTES"), nullptr);
  EXPECT_NE(b.Base->TrouverDonnee(u"COMPTEUR"), nullptr);
}

namespace {

// A peer that keeps its subscribers.
class TInterlocuteurAbonnes : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurAbonnes, QuorlinTest::TInterlocuteurVide)
public:
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> Abonnes =
      TInvocateurMultiple::Creer<IAbonneInterlocuteur>(TypeGestionExceptionInvocationMultiple::geiPoursuivre);
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override { return Abonnes; }
  bool Envoyer(const TGUID& ACible, int32_t AAutorisations) {
    bool envoyer = true;
    Abonnes->Invocateur()->SurEnvoiNotification(this, ACible, AAutorisations, envoyer);
    return envoyer;
  }
};

} // namespace

// Command notifications reach only the peers registered with the base; a
// peer that is gone is forgotten.
TEST(NetBaseCycle, CiblesDesCommandes) {
  TBaseComptesOuverte b;
  TRef<TInterlocuteurAbonnes> interlocuteur(Nouveau<TInterlocuteurAbonnes>());
  b.Base->DefinirInterlocuteur(interlocuteur.Get());
  const TGUID console = TGUID::De("{AAAAAAAA-0000-0000-0000-000000000001}");
  const TGUID autre = TGUID::De("{AAAAAAAA-0000-0000-0000-000000000002}");
  constexpr int32_t commandes = 1 << 18;
  b.Base->AjouterCibleCommandes(TGUID::Vide());
  b.Base->AjouterCibleCommandes(console);
  b.Base->AjouterCibleCommandes(console);
  EXPECT_FALSE(b.Base->EstCibleCommandes(TGUID::Vide()));
  EXPECT_TRUE(interlocuteur->Envoyer(console, commandes));
  EXPECT_FALSE(interlocuteur->Envoyer(autre, commandes));
  EXPECT_TRUE(interlocuteur->Envoyer(autre, 0x10));
  interlocuteur->Abonnes->Invocateur()->SurSuppressionIdentifiantImage(console);
  EXPECT_FALSE(interlocuteur->Envoyer(console, commandes));
  // Another peer: the first one hears nothing more from the base.
  b.Base->DefinirInterlocuteur(nullptr);
  EXPECT_EQ(interlocuteur->Abonnes->NbAbonnes(), 0);
}

TEST(NetBaseCycle, Publication) {
  TRef<TInstanciateurComptes> instanciateur(Nouveau<TInstanciateurComptes>());
  TBaseComptesOuverte a(instanciateur.Get()), b(instanciateur.Get());
  instanciateur->DefinirBasePubliee(a.Base, false);
  instanciateur->DefinirBasePubliee(a.Base, false);
  EXPECT_TRUE(a.Base->EstPubliee());
  EXPECT_EQ(QuorlinTest::MessageDe([&] { instanciateur->DefinirBasePubliee(b.Base, false); }),
            u"Impossible de publier deux bases");
  instanciateur->DefinirBasePubliee(nullptr, false);
  EXPECT_FALSE(a.Base->EstPubliee());
  instanciateur->DefinirBasePubliee(b.Base, false);
  EXPECT_EQ(instanciateur->GetBasePubliee(), b.Base);
  // Closing the published base unpublishes it.
  b.Base->FermerBase();
  EXPECT_EQ(instanciateur->GetBasePubliee(), nullptr);
  // Default modes: a fresh array each time.
  auto modes = instanciateur->ModesOuvertureParDefaut();
  modes.push_back(TypeModeOuvertureFichier::GOF_LectureSeule);
  EXPECT_EQ(instanciateur->ModesOuvertureParDefaut(),
            std::vector<TypeModeOuvertureFichier>{TypeModeOuvertureFichier::GOF_LectureEcriture});
}

// The plain persisted base accepts no file; derived bases say which.
TEST(NetBaseCycle, BaseSimpleRefuseLesFichiers) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  {
    TBaseComptesOuverte b;
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  }
  TRef<TInstanciateurComptes> instanciateur(Nouveau<TInstanciateurComptes>());
  std::unique_ptr<TBaseComptes> baseXi(Nouveau<TBaseComptes>());
  std::unique_ptr<TNetBase, TLibereurObjet> base(
      Nouveau<TNetBase>(0, baseXi.get(), 0, instanciateur.Get(), InformationEssai().Get()));
  EXPECT_EQ(QuorlinTest::MessageDe(
                [&] { base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr); }),
            u"Fichier invalide");
  base.reset();
}

namespace {

// Rewrites the file without the commands it holds, as a converter of an
// older version's file would make it readable.
class TConvertisseurEssai : public TImplemente<TObjetInterfacable, IConvertisseurFichierNetBase> {
  QL_CLASSE(TConvertisseurEssai, TObjetInterfacable)
public:
  int64_t TailleSansCommandes = 0;
  int32_t Appels = 0;
  bool Convertir(const String& ANomFichier, IInformationApplication*, uint8_t, const TypeVersion& AVersionFichier,
                 IProgression*) override {
    ++Appels;
    EXPECT_EQ(AVersionFichier, (TypeVersion{2025, 9, 0}));
    fs::resize_file(U8(ANomFichier), uint64_t(TailleSansCommandes));
    return true;
  }
};

} // namespace

// Commands journaled by an older version are not replayed over a
// conversion: without a converter the read is abandoned, with one the file
// is converted and read again.
TEST(NetBaseCycle, CommandesSurConversion) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  TRef<TConvertisseurEssai> convertisseur(Nouveau<TConvertisseurEssai>());
  {
    TBaseComptesOuverte b(Nouveau<TInstanciateurComptes>(InformationEssai({2025, 9, 0}).Get()));
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    convertisseur->TailleSansCommandes = b.Fichier()->GetTaille();
    TRef<IResultat> r;
    b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(5)});
    b.Base->Flush();
  }
  {
    TBaseComptesOuverte b;
    EXPECT_THROW(b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr),
                 EExceptionAbandonLecture);
    EXPECT_FALSE(b.Base->EstChargee());
  }
  TBaseComptesOuverte b;
  b.Base->DefinirConvertisseurFichier(convertisseur.Get());
  b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  EXPECT_EQ(convertisseur->Appels, 1);
  EXPECT_TRUE(b.Base->EstChargee());
  EXPECT_EQ(b.Compteur()->Valeur, 0);
}

namespace {

// A stream that keeps no bytes: positions as far as one likes.
class TFluxSansDonnees : public TStream {
  QL_CLASSE(TFluxSansDonnees, TStream)
public:
  using TStream::Read;
  using TStream::Write;
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t ACount) override {
    FPosition += ACount;
    FTaille = std::max(FTaille, FPosition);
    return ACount;
  }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override {
    FPosition = AOrigine == TSeekOrigin::soBeginning ? AOffset
                : AOrigine == TSeekOrigin::soCurrent ? FPosition + AOffset
                                                     : FTaille + AOffset;
    return FPosition;
  }
  int64_t GetSize() override { return FTaille; }
  void SetSize(int64_t ATaille) override { FTaille = ATaille; }

private:
  int64_t FPosition = 0, FTaille = 0;
};

// A block of 2 GiB of content.
class TNetDonneeGeante : public TCustomNetDonnee {
  QL_OBJET_SERIALISABLE(TNetDonneeGeante, TCustomNetDonnee)
public:
  TNetDonneeGeante() : TCustomNetDonnee(nullptr, u"GEANTE") {}
  TRef<IResultat> LireEnteteDonnee(IFormatter*, TypeClasseFormatSerialisation) override { return nullptr; }
  TRef<IResultat> LireDonnees(IFormatter*, TypeClasseFormatSerialisation) override { return nullptr; }
  TRef<IResultat> EcrireEnteteDonnee(IFormatter*, TypeClasseFormatSerialisation) override { return nullptr; }
  TRef<IResultat> EcrireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur->Flux()->Seek(int64_t(1) << 31, TSeekOrigin::soCurrent);
    AFormateur->EcrireByte(0);
    return nullptr;
  }
};

} // namespace

// Sizes are 32-bit in the file: a section of 2 GiB is refused as it is
// written; a size the file cannot hold is refused as it is read.
TEST(NetDatabaseFormatter, TaillesDeSectionHorsFormat) {
  TFluxSansDonnees flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> binaire(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  std::unique_ptr<TNetFormatter, TLibereurObjet> formateur(
      TNetFormatterBaseBBEE::ClasseNetFormatter()->Creer(binaire.get(), nullptr));
  std::unique_ptr<TNetDonneeGeante, TLibereurObjet> geante(Nouveau<TNetDonneeGeante>());
  TRef<IResultat> r;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { formateur->EcrireNetDonnee(r, geante.get()); }),
            u"Une section de plus de 2 Go ne peut pas être écrite dans un fichier de base");

  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  {
    TBaseComptesOuverte b;
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  }
  // The first block's size, just before its content, claims 2 GiB - 1.
  TBytes octets = LireFichier(nom);
  const std::string classe = "TNetGroupesComptes";
  auto it = std::search(octets.begin(), octets.end(), classe.begin(), classe.end());
  ASSERT_NE(it, octets.end());
  const size_t taille = size_t(it - octets.begin()) + classe.size();
  for (int i = 0; i < 4; ++i) octets[taille + size_t(i)] = i == 3 ? 0x7F : 0xFF;
  std::ofstream(U8(nom), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  TBaseComptesOuverte b;
  try {
    b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    FAIL() << "read";
  } catch (EExceptionAbandonLecture& e) {
    EXPECT_NE(TexteCompletResultat(e.GetResultat().Get(), false, u"|").find(u"Erreur de lecture du flux"),
              String::npos);
  }
}

// A copy written for another holder is a client copy: its header names the
// client kind and no identifier.
TEST(NetBaseCycle, EnteteDUneCopiePourUnAutreDetenteur) {
  TBaseComptesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  b.Base->SetMarqueEntete1(true);
  TBytesStream flux;
  b.Base->EcrireDansFlux(&flux, 0, 0, OptionEcritureCopie, nullptr);
  const TBytes& o = flux.Bytes();
  EXPECT_EQ(o[8], uint8_t(TypeGenreApplicationQuorlin::GAQ_Client));
  EXPECT_EQ(o[16 + 16 + 8], 0);  // identifier length in the base header
  EXPECT_FALSE(b.Base->EstEtat(EtatEcritureCopie));
  EXPECT_EQ(b.Base->GetIdentifiant().size(), 38u);
}

// Writing into a stream leaves the base's file state alone; a whole write
// closes the work session unless asked to keep it.
TEST(NetBaseCycle, EcrituresEtSessionDeTravail) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  TBaseComptesOuverte b;
  b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  b.Base->EntrerEtat(EtatCommandesJournalisees);
  b.AjouterCompte(1, 0);
  TBytesStream flux;
  b.Base->EcrireDansFlux(&flux, 0, 0, 0, nullptr);
  EXPECT_TRUE(b.Base->EstEtat(EtatCommandesJournalisees));
  EXPECT_FALSE(b.Base->SessionDeTravail()->EstOuverte());  // a stream write closes it too
  b.AjouterCompte(2, 0);
  b.Base->Ecrire(nullptr, OptionEcritureGarderSession, 0, 0, nullptr);
  EXPECT_TRUE(b.Base->SessionDeTravail()->EstOuverte());
  EXPECT_FALSE(b.Base->EstEtat(EtatCommandesJournalisees));
  EXPECT_EQ(b.Base->VersionEcriture(), (TypeVersion{2026, 1, 5}));
}

// The user database's files carry their own signature, and are refused
// when they come from a product the base does not take.
TEST(NetBaseCycle, FichiersProfils) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/utilisateurs.profils";
  auto instanciateur = [](bool AProfils) {
    auto* i = Nouveau<TInstanciateurComptes>();
    i->FichiersProfils = AProfils;
    return i;
  };
  {
    TBaseComptesOuverte b(instanciateur(true));
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  }
  const TBytes octets = LireFichier(nom);
  EXPECT_EQ(octets[0] | (octets[1] << 8), 341);
  struct Cas {
    const char* Nom;
    bool Profils;
    TypeProduitQuorlin Accepte;
    const char16_t* Message;
  } cas[] = {
      {"read by the user database", true, TypeProduitQuorlin::PQL_VN, u""},
      {"written by a product it does not take", true, TypeProduitQuorlin::PQL_ORVIK,
       u"Fichier profils avec mauvais nom de produit"},
      {"not an outbox file", false, TypeProduitQuorlin::PQL_NONASSIGNE, u"Fichier invalide"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBaseComptesOuverte b(instanciateur(c.Profils));
    static_cast<TNetBaseComptes*>(b.Base)->ProduitAccepte = c.Accepte;
    String texte;
    try {
      b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    } catch (EExceptionNet& e) {
      texte = TexteCompletResultat(e.GetResultat().Get(), false, u"|");
    }
    EXPECT_EQ(b.Base->EstChargee(), *c.Message == 0);
    if (*c.Message == 0) {
      EXPECT_TRUE(texte.empty()) << U8(texte);
    } else {
      EXPECT_NE(texte.find(c.Message), String::npos) << U8(texte);
    }
  }
}

}  // namespace NetBaseCycleTest
