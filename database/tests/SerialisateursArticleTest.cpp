// Articles and article numbers as parameters of service calls: a number
// travels as its article's Ident and arrives as the receiver's own number,
// an article as its persisted record, and the serialisers themselves travel
// by the name of their persisted table.
#include "BaseElevesEssai.h"

#include "database/persistence/SerialisateursArticle.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace EssaiEleves;

namespace SerialisateursArticleTest {

namespace {

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TypeEleve Eleve(uint32_t AIdent, const String& ANom, int32_t ANote) {
  TypeEleve e;
  e.Ident = AIdent;
  e.Nom = ANom;
  e.Classe = u"6A";
  e.Note = ANote;
  return e;
}

// The same pupils on both sides, numbered otherwise on the copy.
class TSerialisateursArticleTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (TBaseElevesOuverte* b : {&Serveur, &Copie}) b->Base->NouvelleBase(true, nullptr, false);
    // Numbers, Idents and the copy's numbers all differ.
    Copie.Eleves()->Ajouter(Eleve(IdentLocalMinimum + 1, u"Local", 0));
    for (uint32_t i = 1; i <= 2; ++i)
      Serveur.Eleves()->Ajouter(Eleve(IdentLocalMinimum + i, u"Local" + String(1, char16_t(u'0' + i)), 0));
    for (uint32_t ident : {1u, 2u, 3u}) {
      Serveur.Eleves()->Ajouter(Eleve(ident, u"E" + String(1, char16_t(u'0' + ident)), int32_t(ident)));
      Copie.Eleves()->Ajouter(Eleve(4 - ident, u"E" + String(1, char16_t(u'4' - ident)), int32_t(4 - ident)));
    }
  }

  // A formatter over AFlux that finds the blocks of ABase.
  TFormateurBinaire Formateur(TStream& AFlux, TBaseElevesOuverte& ABase) {
    TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &AFlux, false));
    f->SetContexte(ABase.Base->ContexteSerialisation().Get());
    return f;
  }
  // The serialiser as the copy reads it from the server's description (or
  // a reader with that context).
  template <class T> TRef<T> Transmettre(T* ASerialisateur, IContexteSerialisation* AContexte = nullptr) {
    TRef<ISerialisateurParametre> garde(ASerialisateur);
    TBytesStream flux;
    Formateur(flux, Serveur)->EcrireObjet(garde.Get(), TFSTout::ClasseFormat());
    flux.SetPosition(0);
    TFormateurBinaire lecteur = Formateur(flux, Copie);
    if (AContexte) lecteur->SetContexte(AContexte);
    TObjet* lu = lecteur->LireObjet(TFSTout::ClasseFormat());
    auto* recu = dynamic_cast<T*>(lu);
    EXPECT_NE(recu, nullptr);
    EXPECT_EQ(flux.Position(), flux.Size());
    return TRef<T>(recu);
  }
  // AValeur written by AEmetteur on the server, read back by ARecepteur on
  // the copy; the bytes sent in AOctets.
  uint32_t Envoyer(ISerialisateurParametre* AEmetteur, ISerialisateurParametre* ARecepteur, uint32_t AValeur,
                   TBytes& AOctets, TConteneurParametre* ACouple = nullptr) {
    TConteneurParametre* envoi = AEmetteur->CreerConteneur(u"ANumero");
    *static_cast<uint32_t*>(envoi->AdresseValeur()) = AValeur;
    if (ACouple) envoi->CouplerAvec(ACouple);
    TBytesStream flux;
    try {
      AEmetteur->SerialiserConteneur(envoi, Formateur(flux, Serveur).get(), TFSTout::ClasseFormat(), false);
    } catch (...) {
      AEmetteur->LibererConteneur(envoi, true);
      throw;
    }
    AEmetteur->LibererConteneur(envoi, true);
    AOctets = flux.Bytes();
    flux.SetPosition(0);
    TConteneurParametre* recu = ARecepteur->CreerConteneur(u"ANumero");
    uint32_t resultat = 0;
    try {
      ARecepteur->DeserialiserConteneur(recu, Formateur(flux, Copie).get(), TFSTout::ClasseFormat(), false);
      resultat = *static_cast<uint32_t*>(recu->AdresseValeur());
    } catch (...) {
      ARecepteur->LibererConteneur(recu, true);
      throw;
    }
    ARecepteur->LibererConteneur(recu, true);
    return resultat;
  }

  TBaseElevesOuverte Serveur, Copie;
};

} // namespace

TEST_F(TSerialisateursArticleTest, UnNumeroVoyageParSonIdentEtArriveAvecLeNumeroDuRecepteur) {
  TRef<TSerialisateurNumeroArticle> emetteur(Nouveau<TSerialisateurNumeroArticle>(Serveur.Eleves()));
  TRef<TSerialisateurNumeroArticle> recepteur = Transmettre(Nouveau<TSerialisateurNumeroArticle>(Serveur.Eleves()));
  ASSERT_TRUE(recepteur);
  EXPECT_EQ(recepteur->Table(), Copie.Eleves());
  EXPECT_EQ(recepteur->Taille(), 4);
  EXPECT_EQ(recepteur->Alignement(), 4);

  const uint32_t e2Serveur = Serveur.Numero(u"E2"), e2Copie = Copie.Numero(u"E2");
  ASSERT_NE(e2Serveur, e2Copie);
  ASSERT_NE(e2Serveur, 2u);
  TBytes octets;
  EXPECT_EQ(Envoyer(emetteur.Get(), recepteur.Get(), e2Serveur, octets), e2Copie);
  EXPECT_EQ(octets, (TBytes{2, 0, 0, 0}));
  EXPECT_EQ(Envoyer(emetteur.Get(), recepteur.Get(), 0, octets), 0u);
  EXPECT_EQ(octets, (TBytes{0, 0, 0, 0}));

  // A number without article, an Ident the copy does not know.
  EXPECT_THROW(Envoyer(emetteur.Get(), recepteur.Get(), 999, octets), EExceptionArticleInexistant);
  Serveur.Eleves()->Ajouter(Eleve(7, u"Nouveau", 7));
  EXPECT_THROW(Envoyer(emetteur.Get(), recepteur.Get(), Serveur.Numero(u"Nouveau"), octets), EExceptionArticleInexistant);
}

// A serialiser whose table the receiver does not hold (its description came
// from a peer) passes the value on both ways instead of failing the process.
TEST_F(TSerialisateursArticleTest, UnRecepteurSansLaTableLaisseLeNombre) {
  TRef<TSerialisateurNumeroArticle> sansTable(Nouveau<TSerialisateurNumeroArticle>(nullptr));
  TBytes octets;
  EXPECT_EQ(Envoyer(sansTable.Get(), sansTable.Get(), 0x01020304, octets), 0x01020304u);
  EXPECT_EQ(octets, (TBytes{4, 3, 2, 1}));
  TRef<TSerialisateurNumeroArticle> emetteur(Nouveau<TSerialisateurNumeroArticle>(Serveur.Eleves()));
  const uint32_t e2Serveur = Serveur.Numero(u"E2");
  EXPECT_EQ(Envoyer(emetteur.Get(), sansTable.Get(), e2Serveur, octets), 2u);
}

// A program that keeps no copy of a table (a console without the user base)
// still reads the descriptions that name it: its serialisers have no table,
// and only a call that carries such an article fails.  A copy opened later
// is found through the context of the formatter each value is read with.
TEST_F(TSerialisateursArticleTest, UneDescriptionLueSansLaTableDonneUnSerialisateurSansTable) {
  TRef<IContexteSerialisation> sansBase(Nouveau<TContexteSerialisation>());
  TRef<TSerialisateurNumeroArticle> numero =
      Transmettre(Nouveau<TSerialisateurNumeroArticle>(Serveur.Eleves()), sansBase.Get());
  ASSERT_TRUE(numero);
  EXPECT_EQ(numero->Table(), nullptr);
  // The copy opened since: a value read with its context is its number, not
  // the Ident that travelled.
  const uint32_t e2Serveur = Serveur.Numero(u"E2"), e2Copie = Copie.Numero(u"E2");
  ASSERT_NE(e2Copie, 2u);
  TRef<TSerialisateurNumeroArticle> emetteur(Nouveau<TSerialisateurNumeroArticle>(Serveur.Eleves()));
  TBytes octets;
  EXPECT_EQ(Envoyer(emetteur.Get(), numero.Get(), e2Serveur, octets), e2Copie);
  TRef<TSerialisateurArticle> article = Transmettre(Nouveau<TSerialisateurArticle>(Serveur.Eleves()), sansBase.Get());
  ASSERT_TRUE(article);
  EXPECT_THROW(article->CreerConteneur(u"AArticle"), EInvalidOperation);
}

TEST_F(TSerialisateursArticleTest, LeGenreChoisitLaTableEtUnGenreSansTableLaisseLeNombre) {
  std::vector<TXiClientServeur_*> tables{Serveur.Eleves(), nullptr};
  TRef<TSerialisateurNumeroEtGenreArticle> emetteur(Nouveau<TSerialisateurNumeroEtGenreArticle>(tables));
  TRef<TSerialisateurNumeroEtGenreArticle> recepteur =
      Transmettre(Nouveau<TSerialisateurNumeroEtGenreArticle>(tables));
  ASSERT_TRUE(recepteur);
  EXPECT_EQ(recepteur->Tables(), (std::vector<TXiClientServeur_*>{Copie.Eleves(), nullptr}));

  const uint32_t e3Serveur = Serveur.Numero(u"E3");
  struct Cas {
    uint8_t Genre;
    uint32_t Numero;
    uint32_t Attendu;
    TBytes Octets;
  } cas[] = {
      {0, e3Serveur, Copie.Numero(u"E3"), {0, 3, 0, 0, 0}},
      {0, 0, 0, {0, 0, 0, 0, 0}},
      {1, 0x01020304, 0x01020304, {1, 4, 3, 2, 1}},  // a kind without table
      {9, 77, 77, {9, 77, 0, 0, 0}},                 // a kind beyond the tables
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.Genre));
    TConteneurParametreRaw genre(u"AGenre", 1);
    *static_cast<uint8_t*>(genre.AdresseValeur()) = c.Genre;
    TBytes octets;
    EXPECT_EQ(Envoyer(emetteur.Get(), recepteur.Get(), c.Numero, octets, &genre), c.Attendu);
    EXPECT_EQ(octets, c.Octets);
  }
}

// The same for a kind's table: read from a description before the copy
// is open, the copy's number once the formatter carries its context.
TEST_F(TSerialisateursArticleTest, UnGenreLuSansLaTableTrouveLaCopieOuverteDepuis) {
  std::vector<TXiClientServeur_*> tables{Serveur.Eleves(), nullptr};
  TRef<IContexteSerialisation> sansBase(Nouveau<TContexteSerialisation>());
  TRef<TSerialisateurNumeroEtGenreArticle> recepteur =
      Transmettre(Nouveau<TSerialisateurNumeroEtGenreArticle>(tables), sansBase.Get());
  ASSERT_TRUE(recepteur);
  EXPECT_EQ(recepteur->Tables(), (std::vector<TXiClientServeur_*>{nullptr, nullptr}));
  TRef<TSerialisateurNumeroEtGenreArticle> emetteur(Nouveau<TSerialisateurNumeroEtGenreArticle>(tables));
  const uint32_t e2Serveur = Serveur.Numero(u"E2"), e2Copie = Copie.Numero(u"E2");
  ASSERT_NE(e2Copie, 2u);
  TConteneurParametreRaw genre(u"AGenre", 1);
  *static_cast<uint8_t*>(genre.AdresseValeur()) = 0;
  TBytes octets;
  EXPECT_EQ(Envoyer(emetteur.Get(), recepteur.Get(), e2Serveur, octets, &genre), e2Copie);
  // A kind without table still passes the value as it came.
  *static_cast<uint8_t*>(genre.AdresseValeur()) = 1;
  EXPECT_EQ(Envoyer(emetteur.Get(), recepteur.Get(), 77, octets, &genre), 77u);
}

TEST_F(TSerialisateursArticleTest, UnArticleVoyageSousSaFormePersisteeSansMarqueNiIdentDePlus) {
  TRef<TSerialisateurArticle> emetteur(Nouveau<TSerialisateurArticle>(Serveur.Eleves()));
  TRef<TSerialisateurArticle> recepteur = Transmettre(Nouveau<TSerialisateurArticle>(Serveur.Eleves()));
  ASSERT_TRUE(recepteur);
  EXPECT_EQ(recepteur->Table(), Copie.Eleves());
  EXPECT_EQ(recepteur->NetXi(), Copie.Net()->Eleves());
  EXPECT_EQ(recepteur->TypeValeur(), &InfoType<TypeEleve>());

  TConteneurParametre* envoi = emetteur->CreerConteneur(u"AEleve");
  *static_cast<TypeEleve*>(envoi->AdresseValeur()) = Eleve(2, u"Zoé", 17);
  TBytesStream flux;
  emetteur->SerialiserConteneur(envoi, Formateur(flux, Serveur).get(), TFSTout::ClasseFormat(), false);
  emetteur->LibererConteneur(envoi, true);
  EXPECT_EQ(emetteur->NetXi(), Serveur.Net()->Eleves());

  // Exactly the record the table writes in its blocks.
  TBytesStream attendu;
  {
    TNetXi* netXi = Serveur.Net()->Eleves();
    TConteneurParametre* enregistrement = netXi->CreerEnregistrementTravail();
    *static_cast<TypeEleve*>(enregistrement->AdresseValeur()) = Eleve(2, u"Zoé", 17);
    netXi->EcrireDonneesArticle(Formateur(attendu, Serveur).get(), TFSTout::ClasseFormat(), enregistrement);
    netXi->LibererEnregistrement(enregistrement);
  }
  EXPECT_EQ(flux.Bytes(), attendu.Bytes());

  flux.SetPosition(0);
  TConteneurParametre* recu = recepteur->CreerConteneur(u"AEleve");
  recepteur->DeserialiserConteneur(recu, Formateur(flux, Copie).get(), TFSTout::ClasseFormat(), false);
  const TypeEleve lu = *static_cast<TypeEleve*>(recu->AdresseValeur());
  recepteur->LibererConteneur(recu, true);
  EXPECT_EQ(lu.Ident, 2u);
  EXPECT_EQ(lu.Nom, u"Zoé");
  EXPECT_EQ(lu.Note, 17);
  EXPECT_EQ(flux.Position(), flux.Size());
}

}  // namespace SerialisateursArticleTest
