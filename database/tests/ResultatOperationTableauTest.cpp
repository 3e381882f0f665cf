// Results of an operation over an array of articles: what they count and
// list as the service records each article's outcome, what the caller gets
// for each option, and how they reach a console that numbers the same
// articles otherwise.
#include "BaseElevesEssai.h"
#include "BaseEssai.h"

#include "foundation/OptionsLibrairies.h"
#include "database/commands/ResultatOperationTableau.h"
#include "database/persistence/ResultatsBase.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace EssaiEleves;

namespace ResultatOperationTableauTest {
using QuorlinTest::MessageDe;

namespace {

// The outcome of one article, as the service meets it.
enum class TIssue {
  Succes,
  Exception,         // an exception without result
  Erreur,            // an exception carrying an error
  ErreurAnnulation,  // an error that is also a cancellation
  Annulation,        // a cancellation that is no error
};

[[noreturn]] void Lever(TIssue AIssue) {
  switch (AIssue) {
  case TIssue::Exception:
    throw Exception(u"disque plein");
  case TIssue::Erreur:
    throw EResultat(CreerErreur(u"nom en double").Get());
  case TIssue::ErreurAnnulation:
    throw EResultatAnnulation(CreerErreurAnnulation(u"abandon demandé").Get());
  default:
    throw EResultatAnnulation(TRef<IResultat>(Nouveau<TResultatBaseAnnulationTraitementSansErreur>()).Get());
  }
}

String MessageAnnulationSansErreur() {
  return TRef<IResultat>(Nouveau<TResultatBaseAnnulationTraitementSansErreur>())->GetMessage();
}

std::vector<String> Messages(IResultat* AResultat) {
  std::vector<String> r;
  for (const TRef<IResultat>& s : AResultat->SousResultats()) r.push_back(s->GetMessage());
  return r;
}

// A server base with four pupils and a console's copy of it; each table
// numbers from its own offset.
class TResultatOperationTableauTest : public ::testing::Test {
protected:
  TResultatOperationTableauTest()
      : Decalage(OptionsLibrairies.xi.decalagenumeros, TypeOptionDecalage::cDecalageFixe) {}

  void SetUp() override {
    Ecrivain = TRef<TEcrivainEssai>(Nouveau<TEcrivainEssai>(&Journal));
    Notifiant = TRef<TNotifiantEssai>(Nouveau<TNotifiantEssai>(&Journal));
    Serveur.NouvelleEnMemoire(Ecrivain.Get(), Notifiant.Get());
    for (const char16_t* nom : Noms) Serveur.Ajouter(nom, u"6A", 10);
    Console.Base->NouvelleBase(true, nullptr, false);
    for (const TBytes& flux : Journal.Notifies) Console.Net()->Commandes()->LireCommandes(flux, nullptr, false);
    ASSERT_EQ(Console.Contenu(), Serveur.Contenu());
    for (const char16_t* nom : Noms) ASSERT_NE(Console.Numero(nom), Serveur.Numero(nom));
  }

  // The numbers of the named pupils in a base.
  static std::vector<uint32_t> Numeros(const TBaseElevesOuverte& ABase, const std::vector<int>& APositions) {
    std::vector<uint32_t> r;
    for (int p : APositions) r.push_back(ABase.Numero(Noms[p]));
    return r;
  }

  // The object written by the server and read by the console.
  template <class I> TRef<I> Traverser(IInterface* AResultat) {
    return EssaiEleves::Traverser<I>(AResultat, Serveur.Base, Console.Base);
  }

  static constexpr const char16_t* Noms[] = {u"Alice", u"Bruno", u"Chloé", u"Damien"};
  Essai::TOptionTemporaire<TypeOptionDecalage> Decalage;
  TJournalDiffusion Journal;
  TRef<TEcrivainEssai> Ecrivain;
  TRef<TNotifiantEssai> Notifiant;
  TBaseElevesOuverte Serveur, Console;
};

TEST_F(TResultatOperationTableauTest, ChaqueArticleEstCompteOuListeEtLeResultatVoyageParIdent) {
  using enum TIssue;
  using enum TypeOptionOperationTableau;
  const String annulation = MessageAnnulationSansErreur();
  struct TCas {
    const char* Nom;
    TypeOptionOperationTableau Option;
    std::vector<TIssue> Issues;  // one per pupil, in order
    String Leve;                 // what the service raises, empty when nothing
    int32_t NbSucces;
    std::vector<int> Echecs, Annules;  // pupils
    bool Resultat, Erreur, Annulation;
    std::vector<String> SousResultats;
  } cas[] = {
      {"tout réussit", OOT_ContinuerSiErreur, {Succes, Succes}, u"", 2, {}, {}, false, false, false, {}},
      {"tout réussit, résultat demandé", OOT_ContinuerSiErreurRetourSucces, {Succes, Succes}, u"", 2, {}, {}, true,
       false, false, {}},
      // The article's own error is raised, not the array's; the rest is not
      // done.
      {"la première erreur arrête", OOT_AnnulerSiErreur, {Succes, Erreur, Succes}, u"nom en double", 1, {1}, {}, true,
       true, false, {u"nom en double"}},
      {"une exception sans résultat devient une erreur", OOT_ContinuerSiErreur, {Succes, Exception, Succes}, u"", 2,
       {1}, {}, true, true, false, {u"disque plein"}},
      {"des annulations seules", OOT_ContinuerSiErreur, {ErreurAnnulation, Annulation}, u"", 0, {0}, {0, 1}, true,
       true, true, {u"abandon demandé", annulation}},
      {"une annulation après un succès", OOT_ContinuerSiErreurRetourSucces, {Succes, ErreurAnnulation}, u"", 1, {1},
       {1}, true, true, false, {u"abandon demandé"}},
      {"une annulation sans erreur n'arrête pas", OOT_AnnulerSiErreur, {Annulation, Succes, Exception, Succes},
       u"disque plein", 1, {2}, {0}, true, true, false, {annulation, u"disque plein"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<IEditionResultatOperationTableau> edition = CreerResultatModificationTableauPartielle(false);
    edition->SetTable(Serveur.Eleves());
    const bool continuer = c.Option != OOT_AnnulerSiErreur;
    const String leve = MessageDe([&] {
      for (size_t i = 0; i < c.Issues.size(); ++i) {
        uint32_t numero = Serveur.Numero(Noms[i]);
        if (c.Issues[i] == Succes) {
          edition->AjouterSucces(std::span<const uint32_t>(&numero, 1));
          continue;
        }
        try {
          Lever(c.Issues[i]);
        } catch (const std::exception& e) {
          EXPECT_TRUE(edition->AjouterException(e, numero, continuer));
        }
      }
    });
    EXPECT_EQ(leve, c.Leve);
    TRef<IResultat> resultat = edition->GetResultat(c.Option);
    EXPECT_EQ(bool(resultat), c.Resultat);
    auto* tableau = dynamic_cast<TResultatOperationTableau*>(edition.Get());
    ASSERT_NE(tableau, nullptr);

    // On the server, then on the console in its own numbers.
    TRef<IResultatOperationTableau> recu = Traverser<IResultatOperationTableau>(tableau->CommeInterface());
    ASSERT_TRUE(recu);
    const std::pair<IResultatOperationTableau*, TBaseElevesOuverte*> cotes[] = {{tableau, &Serveur},
                                                                                {recu.Get(), &Console}};
    for (auto [r, base] : cotes) {
      SCOPED_TRACE(base == &Serveur ? "serveur" : "console");
      EXPECT_EQ(r->NbSucces(), c.NbSucces);
      EXPECT_EQ(r->IndicesEnEchec(), Numeros(*base, c.Echecs));
      EXPECT_EQ(r->IndicesAnnules(), Numeros(*base, c.Annules));
      EXPECT_EQ(r->NbEchecs(), int32_t(c.Echecs.size()));
      EXPECT_EQ(r->EstErreur(), c.Erreur);
      EXPECT_EQ(r->EstAnnulation(), c.Annulation);
      EXPECT_EQ(Messages(r), c.SousResultats);
      EXPECT_EQ(r->GetMessage(), u"Erreur(s) lors de la modification d'un tableau d'articles");
    }
    EXPECT_EQ(dynamic_cast<TResultatOperationTableau*>(recu.Get())->Table(), Console.Eleves());
  }
}

TEST_F(TResultatOperationTableauTest, UneExceptionSansResultatEstRendueAuServicePourQuIlLaRelance) {
  TRef<IEditionResultatOperationTableau> edition = CreerResultatSuppressionTableauPartielle(false);
  for (TIssue issue : {TIssue::Exception, TIssue::Erreur}) {
    try {
      Lever(issue);
    } catch (const std::exception& e) {
      EXPECT_EQ(edition->AjouterExceptionSiResultat(e, 1, true), issue == TIssue::Erreur);
    }
  }
  auto* tableau = dynamic_cast<TResultatOperationTableau*>(edition.Get());
  EXPECT_EQ(tableau->IndicesEnEchec(), std::vector<uint32_t>{1});
  EXPECT_EQ(Messages(static_cast<IResultatOperationTableau*>(tableau)), std::vector<String>{u"nom en double"});
}

// Articles gone or unknown on the way: Alice and a second pupil failed.
TEST_F(TResultatOperationTableauTest, UnArticleDisparuOuInconnuEnRoute) {
  struct TCas {
    const char* Nom;
    bool SansControle;
    const char16_t* Second;
    bool SupprimeServeur;  // once recorded
    bool SupprimeConsole;  // before the console reads
    bool Refuse;           // EExceptionArticleInexistant on the way
    std::vector<uint32_t> Idents;  // failures as the console reads them
  } cas[] = {
      {"contrôlé, article supprimé", false, u"Bruno", true, false, true, {}},
      {"sans contrôle, article supprimé", true, u"Chloé", true, false, false, {1, 0}},
      {"Ident inconnu de la console", false, u"Damien", false, true, true, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<IEditionResultatOperationTableau> edition = CreerResultatCreationTableauPartielle(c.SansControle);
    edition->SetTable(Serveur.Eleves());
    for (const char16_t* nom : {u"Alice", c.Second}) {
      try {
        Lever(TIssue::Erreur);
      } catch (const std::exception& e) {
        edition->AjouterException(e, Serveur.Numero(nom), true);
      }
    }
    if (c.SupprimeServeur) Serveur.Eleves()->SupprimerArticles({Serveur.Numero(c.Second)});
    if (c.SupprimeConsole) Console.Eleves()->SupprimerArticles({Console.Numero(c.Second)});
    auto* tableau = dynamic_cast<TResultatOperationTableau*>(edition.Get());
    TRef<IResultatOperationTableau> recu;
    const String refus =
        QuorlinTest::ClasseEtMessageDe([&] { recu = Traverser<IResultatOperationTableau>(tableau->CommeInterface()); });
    if (c.Refuse) {
      EXPECT_EQ(refus.rfind(u"EExceptionArticleInexistant", 0), 0u) << U8(refus);
      continue;
    }
    ASSERT_TRUE(refus.empty()) << U8(refus);
    std::vector<uint32_t> idents;
    for (uint32_t n : recu->IndicesEnEchec()) idents.push_back(n ? Console.Eleves()->IdentParNumero(n) : 0);
    EXPECT_EQ(idents, c.Idents);
  }
}

TEST_F(TResultatOperationTableauTest, ParPositionLEtatEtLArticleProduitVoyagentParIdent) {
  // Positions: Alice modified, a creation that failed, Chloé abandoned (a
  // failure that is also a cancellation: no number kept), Damien produced,
  // then a failure that stops the operation.
  auto* avecIndices = Nouveau<TResultatOperationTableauAvecIndices>(Serveur.Eleves(), 5);
  TRef<ICreationResultatOperationTableau> creation(avecIndices);
  EXPECT_EQ(avecIndices->Etats(), std::vector<TypeEtatOperation>(5, TypeEtatOperation::NonDefini));
  EXPECT_TRUE(creation->AjouterResultat(nullptr, 0, Serveur.Numero(u"Alice"), false));
  try {
    Lever(TIssue::Exception);
  } catch (const std::exception& e) {
    EXPECT_TRUE(creation->AjouterException(e, 1, true));
  }
  TRef<IResultat> annule(CreerErreurAnnulation(u"abandon demandé").Get());
  EXPECT_FALSE(creation->AjouterResultat(annule.Get(), 2, Serveur.Numero(u"Chloé"), true));
  EXPECT_EQ(avecIndices->Etats()[2], TypeEtatOperation::Echec);  // a failure as well as a cancellation
  creation->SetSucces(3, Serveur.Numero(u"Damien"));
  // Beyond the positions nothing changes.
  creation->SetSucces(9, Serveur.Numero(u"Bruno"));
  creation->SetEchec(9);
  EXPECT_EQ(avecIndices->Numeros().size(), 5u);
  uint32_t numero = 0;
  EXPECT_TRUE(creation->GetNumeroSucces(3, numero));
  EXPECT_EQ(numero, Serveur.Numero(u"Damien"));
  EXPECT_FALSE(creation->GetNumeroSucces(1, numero));
  EXPECT_FALSE(creation->GetNumeroSucces(9, numero));
  // Without going on, a failure raises its own exception.
  EXPECT_EQ(MessageDe([&] { creation->AjouterResultat(CreerErreur(u"nom en double").Get(), 4, 0, false); }),
            u"nom en double");
  EXPECT_EQ(avecIndices->Etats()[4], TypeEtatOperation::Echec);
  EXPECT_EQ(creation->GetResultat(TypeOptionOperationTableau::OOT_ContinuerSiErreur).Get(),
            static_cast<IResultat*>(static_cast<IResultatOperationTableau*>(avecIndices)));

  const std::vector<TypeEtatOperation> etats = {TypeEtatOperation::Succes, TypeEtatOperation::Echec,
                                                TypeEtatOperation::Echec, TypeEtatOperation::Succes,
                                                TypeEtatOperation::Echec};
  EXPECT_EQ(avecIndices->Etats(), etats);
  TRef<IResultatOperationTableau> recu = Traverser<IResultatOperationTableau>(creation.Get());
  ASSERT_TRUE(recu);
  auto* recuAvecIndices = dynamic_cast<TResultatOperationTableauAvecIndices*>(recu.Get());
  ASSERT_NE(recuAvecIndices, nullptr);
  EXPECT_EQ(recuAvecIndices->Etats(), etats);
  EXPECT_EQ(recuAvecIndices->Numeros(),
            (std::vector<uint32_t>{Console.Numero(u"Alice"), 0, 0, Console.Numero(u"Damien"), 0}));
  EXPECT_EQ(Messages(recu.Get()), (std::vector<String>{u"disque plein", u"abandon demandé", u"nom en double"}));

  // What it reports follows the articles that still exist on each side.
  Serveur.Eleves()->SupprimerArticles({Serveur.Numero(u"Damien")});
  struct TCote {
    const char* Nom;
    IResultatOperationTableau* Resultat;
    int32_t NbSucces;
  } cotes[] = {
      {"serveur, Damien supprimé", static_cast<IResultatOperationTableau*>(avecIndices), 1},
      {"console", recu.Get(), 2},
  };
  for (const TCote& c : cotes) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(c.Resultat->NbSucces(), c.NbSucces);
    EXPECT_EQ(c.Resultat->IndicesEnEchec(), (std::vector<uint32_t>{1, 2, 4}));
    EXPECT_EQ(c.Resultat->NbEchecs(), 3);
    EXPECT_TRUE(c.Resultat->IndicesAnnules().empty());
    EXPECT_TRUE(c.Resultat->EstErreur());  // positions without article
    EXPECT_FALSE(c.Resultat->EstAnnulation());
  }
}

TEST_F(TResultatOperationTableauTest, ParPositionToutAnnuleEstUneAnnulation) {
  auto* avecIndices = Nouveau<TResultatOperationTableauAvecIndices>(Serveur.Eleves(), 2);
  TRef<ICreationResultatOperationTableau> creation(avecIndices);
  TRef<IResultat> annule(Nouveau<TResultatBaseAnnulationTraitementSansErreur>());
  for (uint32_t i = 0; i < 2; ++i) EXPECT_FALSE(creation->AjouterResultat(annule.Get(), i, 0, false));
  IResultatOperationTableau* r = avecIndices;
  EXPECT_TRUE(r->EstAnnulation());
  EXPECT_EQ(r->IndicesAnnules(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(r->NbSucces(), 0);
  EXPECT_EQ(r->NbEchecs(), 0);
}

} // namespace

}  // namespace ResultatOperationTableauTest
