// Business verification of a base: the check-and-correct loop of an
// article check, how the two phases combine, the cost report, the periodic
// run, giving way to input, global checks, and the report of article
// numbers that travels by Ident.
#include "BaseEssai.h"
#include "BaseElevesEssai.h"

#include "foundation/OptionsLibrairies.h"
#include "common/foundation/ServiceQuorlin.h"
#include "database/bases/VerificateurBase.h"
#include "database/persistence/RapportVerificationListeNumeros.h"
#include "foundation/I_AfficheurTrace.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quorlin;

namespace VerificationMetierTest {
using Essai::TBaseEssai;

namespace {

int64_t GMaintenant = 0;
int64_t Horloge() { return GMaintenant; }

std::string Texte(IResultat* AResultat) { return AResultat ? U8(AResultat->GetMessage()) : std::string(); }

// An article check whose test and correction the test writes.
class TVerificationEssai : public TVerificationArticle {
  QL_CLASSE(TVerificationEssai, TVerificationArticle)
public:
  using TFonction = std::function<TRef<IResultat>(uint32_t, TOptionsVerificationArticle*)>;
  TVerificationEssai(TFonction ATest, TFonction ACorrection = nullptr)
      : Test(std::move(ATest)), Correction(std::move(ACorrection)) {}

  TRef<IResultat> Verifier(uint32_t ANumero, IOptionsVerification* AOptions) override {
    ++Tests;
    Numeros.push_back(ANumero);
    return Test ? Test(ANumero, TOptionsVerificationArticle::De(AOptions)) : nullptr;
  }
  TRef<IResultat> Corriger(uint32_t ANumero, IOptionsVerification* AOptions) override {
    ++Corrections;
    if (!Correction) return TVerificationArticle::Corriger(ANumero, AOptions);
    return Correction(ANumero, TOptionsVerificationArticle::De(AOptions));
  }

  TFonction Test, Correction;
  int Tests = 0, Corrections = 0;
  std::vector<uint32_t> Numeros;
};

TRef<IResultat> Erreur(const char16_t* AMessage) { return TRef<IResultat>(CreerErreur(AMessage).Get()); }

// A check that always finds the same fault.
TVerificationEssai::TFonction Toujours(const char16_t* AMessage) {
  return [AMessage](uint32_t, TOptionsVerificationArticle*) { return Erreur(AMessage); };
}

class TVerificationTableEssai : public TVerificationTable {
  QL_CLASSE(TVerificationTableEssai, TVerificationTable)
public:
  TRef<IResultat> Verifier(IOptionsVerification*) override {
    ++Tests;
    return Erreur(u"table");
  }
  int Tests = 0;
};

// Finds the fault until it has corrected it ANbCorrections times.
class TVerificateurGlobalEssai : public TVerificateurGlobal {
  QL_CLASSE(TVerificateurGlobalEssai, TVerificateurGlobal)
public:
  TVerificateurGlobalEssai(TBaseXi* ABase, int ANbCorrections) : TVerificateurGlobal(ABase), FReste(ANbCorrections) {}
  TRef<IResultat> Detecter(IOptionsVerification*) override {
    ++Detections;
    return FReste > 0 ? Erreur(u"global") : nullptr;
  }
  TRef<IResultat> Corriger(IOptionsVerification*) override {
    --FReste;
    return Erreur(u"corrigé");
  }
  int Detections = 0;

private:
  int FReste;
};

class TVerificateurEssai : public TVerificateurBase {
  QL_CLASSE(TVerificateurEssai, TVerificateurBase)
public:
  using TVerificateurBase::TVerificateurBase;
  TVerificateurTable* Groupes = nullptr;
  TVerificateurTable* Utilisateurs = nullptr;
  std::vector<std::string> Couts;

protected:
  void DeclarerVerificateursTables() override {
    auto* base = static_cast<TBaseEssai*>(FBaseXi);
    Groupes = Nouveau<TVerificateurTable>(FBaseXi, base->Groupes, false);
    AjouterVerificateurTable(Groupes);
    Utilisateurs = Nouveau<TVerificateurTable>(FBaseXi, base->Utilisateurs, false);
    AjouterVerificateurTable(Utilisateurs);
  }
  void TracerCout(const String& ALigne) override { Couts.push_back(U8(ALigne)); }
};

class TAfficheurEssai : public TImplemente<TObjetInterfacable, IAfficheurTrace> {
  QL_CLASSE(TAfficheurEssai, TObjetInterfacable)
public:
  void Vider() override {}
  void Afficher(const String&, IResultat*, const String&, bool, bool APeriodique) override {
    Affichages.push_back(APeriodique);
  }
  void Retirer(const String&) override {}
  void Tracer(const String&, const String&, int32_t) override {}
  void TracerResultat(const String&, IResultat*, int32_t) override {}
  std::vector<bool> Affichages;
};

class TVerificationMetierTest : public ::testing::Test {
protected:
  void SetUp() override {
    GMaintenant = 0;
    Base = Essai::NouvelleBase();
    Essai::TypeGroupe g = Essai::Groupe(u"Profs");
    Base->Groupes->CreerArticle(g);
    Essai::TypeUtilisateur u = Essai::Utilisateur(u"Ana", g.Ident);
    Ana = Base->Utilisateurs->CreerArticle(u);
    Afficheur = TRef<TAfficheurEssai>(Nouveau<TAfficheurEssai>());
    Verificateur.reset(Nouveau<TVerificateurEssai>(Base.get(), false, Afficheur.Get()));
    Verificateur->DefinirHorloge(&Horloge);
  }
  void TearDown() override {
    Verificateur.reset();
    TServicesApplication::Finaliser();
  }
  TRef<IResultat> Verifier(uint8_t AOptions) { return Verificateur->Verifier(CreerOptionsVerification(AOptions).Get()); }
  // The text phase 2 gave for the users' table.
  std::string TexteMetier(IResultat* AResultat) {
    if (!AResultat || AResultat->NbSousResultats() != 1) return "?";
    return Texte(AResultat->SousResultats()[0].Get());
  }
  // A user whose group does not exist.
  uint32_t AjouterUtilisateurSansGroupe(const String& ANom) {
    Essai::TypeUtilisateur u = Essai::Utilisateur(ANom, 77);
    u.Ident = Base->Utilisateurs->ProchainIdent();
    return Base->Utilisateurs->Ajouter(&u);
  }

  std::unique_ptr<TBaseEssai> Base;
  uint32_t Ana = 0;
  TRef<TAfficheurEssai> Afficheur;
  std::unique_ptr<TVerificateurEssai> Verificateur;
};

TEST_F(TVerificationMetierTest, UnArticleTesteEtCorrigeAuPlusTroisFois) {
  const std::string ligne = "TVerificationEssai>TTableUtilisateurs>" + std::to_string(Ana) + "> ";
  auto exception = [](uint32_t, TOptionsVerificationArticle*) -> TRef<IResultat> { throw Exception(u"boum"); };
  struct TCas {
    const char* Quoi;
    uint8_t Options;
    TVerificationEssai::TFonction Test, Correction;
    int Tests, Corrections;
    std::string Texte;
  };
  bool gueri = false;
  const TCas cas[] = {
      {"sans correction", ovForcer, Toujours(u"E"), nullptr, 1, 0, ligne + "E¤"},
      {"jamais guéri", ovForcer | ovCorriger, Toujours(u"E"), [](uint32_t, TOptionsVerificationArticle*) { return Erreur(u"C"); },
       3, 3, ligne + "E\r\nC\r\nE\r\nC\r\nE\r\nC¤"},
      {"guéri à la première correction", ovForcer | ovCorriger,
       [&](uint32_t, TOptionsVerificationArticle*) { return gueri ? nullptr : Erreur(u"E"); },
       [&](uint32_t, TOptionsVerificationArticle*) {
         gueri = true;
         return Erreur(u"C");
       },
       2, 1, ligne + "E\r\nC¤"},
      {"correction qui ne peut mieux faire", ovForcer | ovCorriger, Toujours(u"E"), nullptr, 1, 1, ligne + "E¤"},
      {"correction qui lève", ovForcer | ovCorriger, Toujours(u"E"), exception, 1, 1,
       ligne + "E\r\nEXCEPTION SUR CORRECTION VÉRIFICATEUR : boum¤"},
      {"test qui lève", ovForcer | ovCorriger, exception, nullptr, 1, 0, ligne + "EXCEPTION SUR TEST VÉRIFICATEUR : boum¤"},
      {"premier problème", ovForcer | ovCorriger | ovArreterAuPremier, Toujours(u"E"), nullptr, 1, 0, ligne + "E¤"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    gueri = false;
    Verificateur->Utilisateurs->Initialiser();
    auto* v = Nouveau<TVerificationEssai>(c.Test, c.Correction);
    Verificateur->Utilisateurs->AjouterVerificationArticle(v);
    // The next check of the article still runs after a first one raised,
    // unless the run stops at the first problem.
    auto* suivant = Nouveau<TVerificationEssai>(nullptr);
    Verificateur->Utilisateurs->AjouterVerificationArticle(suivant);
    TRef<IResultat> r = Verifier(c.Options);
    EXPECT_EQ(v->Tests, c.Tests);
    EXPECT_EQ(v->Corrections, c.Corrections);
    ASSERT_TRUE(r);
    EXPECT_EQ(Texte(r.Get()), "DETECTION PROBLEMES VERIFICATIONS METIERS");
    EXPECT_EQ(TexteMetier(r.Get()), c.Texte);
    EXPECT_EQ(suivant->Tests, (c.Options & ovArreterAuPremier) ? 0 : 1);
  }
}

// The table's other articles and its table checks still run, unless the
// check ends the table's loop over articles.
TEST_F(TVerificationMetierTest, FinDesArticlesEtVerificationsDeTable) {
  Essai::TypeUtilisateur u = Essai::Utilisateur(u"Bob");
  const uint32_t bob = Base->Utilisateurs->CreerArticle(u);
  auto* v = Nouveau<TVerificationEssai>([](uint32_t, TOptionsVerificationArticle* AOptions) {
    AOptions->FContinuerArticles = false;
    return nullptr;
  });
  auto* table = Nouveau<TVerificationTableEssai>();
  Verificateur->Utilisateurs->AjouterVerificationUnitaire(v);
  Verificateur->Utilisateurs->AjouterVerificationUnitaire(table);
  TRef<IResultat> r = Verifier(ovForcer);
  EXPECT_EQ(v->Numeros, std::vector<uint32_t>{std::min(Ana, bob)});
  EXPECT_EQ(table->Tests, 1);
  EXPECT_EQ(TexteMetier(r.Get()), "table");
}

// An article whose references fail is not given to the article checks
// unless the run corrects; stopping at the first problem keeps phase 2 from
// running; problems in both phases come under one result.
TEST_F(TVerificationMetierTest, ReferencesRompuesEtPhases) {
  const uint32_t orphelin = AjouterUtilisateurSansGroupe(u"Orphelin");
  ASSERT_NE(orphelin, 0u);
  auto* v = Nouveau<TVerificationEssai>(Toujours(u"E"));
  Verificateur->Utilisateurs->AjouterVerificationArticle(v);

  TRef<IResultat> r = Verifier(ovForcer);
  ASSERT_TRUE(r);
  EXPECT_EQ(Texte(r.Get()), "DETECTION PROBLEMES !!");
  ASSERT_EQ(r->NbSousResultats(), 2);
  EXPECT_EQ(Texte(r->SousResultats()[0].Get()), "DETECTION DE PROBLEMES DE REFERENCEMENTS");
  EXPECT_EQ(TexteMetier(r->SousResultats()[1].Get()),
            "TVerificationEssai>TTableUtilisateurs>" + std::to_string(Ana) + "> E¤TTableUtilisateurs - Article n°" +
                std::to_string(orphelin) + " non vérifié à cause d'erreurs de référencements\r\n");
  EXPECT_EQ(v->Numeros, std::vector<uint32_t>{Ana});

  v->Numeros.clear();
  r = Verifier(ovForcer | ovArreterAuPremier);
  ASSERT_TRUE(r);
  EXPECT_EQ(Texte(r.Get()), "DETECTION DE PROBLEMES DE REFERENCEMENTS");
  EXPECT_TRUE(v->Numeros.empty());

  // No corrector is declared: the orphan stays, and is checked.
  Verifier(ovForcer | ovCorriger);
  EXPECT_EQ(v->Numeros, (std::vector<uint32_t>{Ana, orphelin}));
}

TEST_F(TVerificationMetierTest, RapportDesCoutsParOrdreDecroissant) {
  Essai::TOptionTemporaire<bool> couts(OptionsLibrairies.database.coutVerificateurs, true);
  auto coutant = [](int64_t AMs) {
    return Nouveau<TVerificationEssai>([AMs](uint32_t, TOptionsVerificationArticle*) {
      GMaintenant += AMs;
      return nullptr;
    });
  };
  Verificateur->Utilisateurs->AjouterVerificationArticle(coutant(5));
  Verificateur->Utilisateurs->AjouterVerificationArticle(coutant(0));
  Verificateur->Utilisateurs->AjouterVerificationArticle(coutant(12));
  // As costly as the third: the table first in the base's order comes first.
  Verificateur->Groupes->AjouterVerificationArticle(coutant(12));
  Verifier(ovForcer);
  EXPECT_EQ(Verificateur->Couts, (std::vector<std::string>{
                                     "TOP 10 des durées de vérificateurs (total = 29 ms) :",
                                     "   1 : 12 ms pour le vérificateur n°1 de la table TTableGroupes",
                                     "   2 : 12 ms pour le vérificateur n°3 de la table TTableUtilisateurs",
                                     "   3 : 5 ms pour le vérificateur n°1 de la table TTableUtilisateurs",
                                 }));
  Verificateur->Couts.clear();
  OptionsLibrairies.database.coutVerificateurs = false;
  Verifier(ovForcer);
  EXPECT_TRUE(Verificateur->Couts.empty());
}

// Active, the verifier runs again from the main loop at most every 2000 ms
// and only after the base changed; the checks kept out of periodic runs do
// not run there.
TEST_F(TVerificationMetierTest, ExecutionPeriodique) {
  auto* v = Nouveau<TVerificationEssai>(nullptr);
  auto* horsService = Nouveau<TVerificationEssai>(nullptr);
  Verificateur->Utilisateurs->AjouterVerificationArticle(v);
  Verificateur->Utilisateurs->AjouterVerificationArticleAIgnorerSurServiceVerif(horsService);
  IServiceQuorlin* service = Verificateur->ServiceVerification();
  ASSERT_TRUE(service);
  EXPECT_FALSE(service->GetActif());
  EXPECT_EQ(Verifier(0), nullptr);  // inactive, not forced
  EXPECT_EQ(v->Tests, 0);

  Verificateur->SetEstVerifie(true);
  EXPECT_TRUE(service->GetActif());
  // As the transactional base tells of a change.
  auto renommer = [&](const char16_t* ANom) {
    Essai::TypeUtilisateur u = Base->Utilisateurs->Lire(Ana);
    u.Nom = ANom;
    Base->Utilisateurs->ModifierArticle(Ana, u);
    Base->Publisher()->NotifierOperationXi(Base->Utilisateurs, TypeOperation::cNotifApresModification, {Ana}, {});
  };
  struct TPas {
    int64_t Instant;
    bool Changer;
    int Tests;  // of the periodic check, so far
  };
  const TPas pas[] = {
      {0, false, 1},      // due at once, the activation counts as a change
      {1999, true, 1},    // too early, even after a change
      {2000, false, 2},   // due, the change is seen
      {4000, false, 2},   // due, nothing changed: skipped, next due at 6000
      {5000, true, 2},    // too early
      {6000, false, 3},
  };
  for (const TPas& p : pas) {
    SCOPED_TRACE(p.Instant);
    GMaintenant = p.Instant;
    if (p.Changer) renommer(p.Instant % 2 ? u"Ana B" : u"Ana C");
    EXPECT_TRUE(service->Executer());
    EXPECT_EQ(v->Tests, p.Tests);
  }
  EXPECT_EQ(horsService->Tests, 0);
  EXPECT_EQ(Afficheur->Affichages, (std::vector<bool>{true, true, true}));
  Verifier(ovForcer);
  EXPECT_EQ(horsService->Tests, 1);

  // Inactive again: changes are no longer watched, the service stops.
  Verificateur->SetEstVerifie(false);
  EXPECT_FALSE(service->GetActif());
  GMaintenant = 10000;
  renommer(u"Ana D");
  Verificateur->SetEstVerifie(true);
  Verificateur->Verifier(CreerOptionsVerification(ovSurveillance).Get());
  EXPECT_FALSE(Verificateur->BaseModifiee());
  Verificateur->SetEstVerifie(false);
  GMaintenant = 20000;
  renommer(u"Ana E");
  EXPECT_FALSE(Verificateur->BaseModifiee());
}

// Input waiting, neither correcting nor forced: each phase stops after its
// first verified table (phase 2 also after its first global check), nothing
// is shown and the base stays to verify again.
TEST_F(TVerificationMetierTest, SaisieEnAttente) {
  AjouterUtilisateurSansGroupe(u"Orphelin");
  auto* surGroupes = Nouveau<TVerificationEssai>(nullptr);
  auto* surUtilisateurs = Nouveau<TVerificationEssai>(nullptr);
  Verificateur->Groupes->AjouterVerificationArticle(surGroupes);
  Verificateur->Utilisateurs->AjouterVerificationArticle(surUtilisateurs);
  auto* premier = Nouveau<TVerificateurGlobalEssai>(Base.get(), 0);
  auto* second = Nouveau<TVerificateurGlobalEssai>(Base.get(), 0);
  Verificateur->AjouterVerificateurGlobal(premier);
  Verificateur->AjouterVerificateurGlobal(second);
  Verificateur->DefinirTestSaisieEnAttente([] { return true; });
  Verificateur->SetEstVerifie(true);

  TRef<IResultat> r = Verificateur->Verifier(CreerOptionsVerification(ovSurveillance).Get());
  EXPECT_TRUE(Verificateur->Interrompu());
  EXPECT_EQ(r, nullptr);  // the groups' table, verified first, is sound
  EXPECT_EQ(premier->Detections, 1);
  EXPECT_EQ(second->Detections, 0);
  EXPECT_EQ(surGroupes->Tests, 1);
  EXPECT_EQ(surUtilisateurs->Tests, 0);
  EXPECT_TRUE(Afficheur->Affichages.empty());
  EXPECT_TRUE(Verificateur->BaseModifiee());

  // Forced, the run does not give way.
  r = Verifier(ovForcer);
  EXPECT_FALSE(Verificateur->Interrompu());
  EXPECT_EQ(second->Detections, 1);
  EXPECT_EQ(surUtilisateurs->Tests, 1);
  EXPECT_EQ(Texte(r.Get()), "DETECTION PROBLEMES !!");
}

// A global check detects and corrects until it finds nothing; without an
// option it does not run.
TEST_F(TVerificationMetierTest, VerificateurGlobal) {
  auto* global = Nouveau<TVerificateurGlobalEssai>(Base.get(), 2);
  Verificateur->AjouterVerificateurGlobal(global);
  Verificateur->SetEstVerifie(true);
  EXPECT_EQ(Verificateur->Verifier(nullptr), nullptr);
  EXPECT_EQ(global->Detections, 0);

  TRef<IResultat> r = Verifier(ovCorriger);
  EXPECT_EQ(global->Detections, 3);
  EXPECT_EQ(TexteMetier(r.Get()), "global\r\ncorrigé\r\nglobal\r\ncorrigé");
}

// The report keeps the numbers of existing articles, ascending and once,
// and travels with Idents, the table named by its persisted table.
TEST(RapportVerificationListeNumeros, NormaliseEtTransporteParIdent) {
  EssaiEleves::TBaseElevesOuverte b;
  b.Base->NouvelleBase(true, nullptr, false);
  const uint32_t alice = b.Ajouter(u"Alice", u"6A", 12);
  const uint32_t bruno = b.Ajouter(u"Bruno", u"6B", 9);
  const uint32_t chloe = b.Ajouter(u"Chloé", u"5C", 11);
  b.Eleves()->SupprimerArticles({alice});

  TRef<TRapportVerificationListeNumeros> rapport(Nouveau<TRapportVerificationListeNumeros>(u"eleves", true));
  rapport->FTable = b.Eleves();
  rapport->FNumeros = {chloe, alice, bruno, chloe};
  rapport->Actualiser();
  EXPECT_EQ(rapport->FNumeros, (std::vector<uint32_t>{bruno, chloe}));

  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    rapport->Serialiser(f.get(), TFSTout::ClasseFormat());
  }
  TBytes attendu{6, 0, 0, 0, 'E', 'L', 'E', 'V', 'E', 'S', 2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  EXPECT_EQ(flux.Bytes(), attendu);

  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->SetContexte(b.Base->ContexteSerialisation().Get());
  TRef<TRapportVerificationListeNumeros> relu(Nouveau<TRapportVerificationListeNumeros>(true));
  relu->Deserialiser(f.get(), TFSTout::ClasseFormat());
  EXPECT_EQ(relu->FTable, b.Eleves());
  EXPECT_EQ(relu->FNumeros, rapport->FNumeros);

  // An unknown table is refused.
  attendu[5] = 'X';
  TBytesStream autre(attendu);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> g(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &autre, false));
  g->SetContexte(b.Base->ContexteSerialisation().Get());
  EXPECT_ANY_THROW(relu->Deserialiser(g.get(), TFSTout::ClasseFormat()));
}

} // namespace

}  // namespace VerificationMetierTest
