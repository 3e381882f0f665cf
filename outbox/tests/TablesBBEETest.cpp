#include "outbox/tests/BaseBBEEEssai.h"

#include "database/bases/VerificateurBase.h"

using namespace Quorlin;
using namespace EssaiBBEE;

namespace TablesBBEETest {

// 31 January 2024 as a date of the run time.
constexpr TDateTime Jour31Janvier2024 = 45322.0;

TEST(TablesBBEE, UnSecondExpediteurNeDiffereQueParLaCasseEstRefuse) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  const uint32_t n = b.AjouterExpediteur(u"Vie.Scolaire@Lycee.example");
  EXPECT_THROW(b.AjouterExpediteur(u"vie.scolaire@lycee.example"), Exception);
  EXPECT_EQ(b.Tables()->Expediteurs()->NbArticles(), 1);
  // The look-up finds the address whatever its case, and whatever the
  // scrambling seed of the value searched with.
  EXPECT_EQ(b.Tables()->Expediteurs()->ChercherParAdresse(TypeLoginOffusque::Create(u"VIE.SCOLAIRE@LYCEE.EXAMPLE")), n);
  EXPECT_EQ(b.Tables()->Expediteurs()->ChercherParAdresse(TypeLoginOffusque::Create(u"autre@lycee.example")), 0u);
}

TEST(TablesBBEE, DeuxCourrielsNePartagentPasUnMessageId) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  const uint32_t e = b.AjouterExpediteur(u"a@lycee.example");
  const uint32_t m = b.AjouterEmail(e, u"<1@lycee.example>", Jour31Janvier2024);
  EXPECT_THROW(b.AjouterEmail(e, u"<1@lycee.example>", Jour31Janvier2024 + 1), Exception);
  EXPECT_EQ(b.Tables()->Emails()->NbArticles(), 1);
  EXPECT_EQ(b.Tables()->Emails()->ChercherParMessageId(u"<1@lycee.example>"), m);
}

TEST(TablesBBEE, UneReferenceAUnArticleAbsentEstRefusee) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  EXPECT_THROW(b.AjouterEmail(42, u"<x>", Jour31Janvier2024), Exception);
  EXPECT_THROW(b.AjouterDestinataire(42, u"x@y.example"), Exception);
  EXPECT_EQ(b.Tables()->Emails()->NbArticles(), 0);
}

// The mails of one sender between two days, bounds included, newest first;
// another sender's mails never show.
TEST(TablesBBEE, MessageIdsEntreDeuxJoursCouvrentLesJoursEntiers) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  const uint32_t e = b.AjouterExpediteur(u"a@lycee.example");
  const uint32_t autre = b.AjouterExpediteur(u"b@lycee.example");
  const TDateTime j = Jour31Janvier2024;
  b.AjouterEmail(e, u"veille-fin", j - 0.5 / 86400000.0);
  b.AjouterEmail(e, u"minuit", j);
  b.AjouterEmail(e, u"midi", j + 0.5);
  b.AjouterEmail(e, u"fin", j + 86399999.0 / 86400000.0);
  b.AjouterEmail(e, u"lendemain", j + 1);
  b.AjouterEmail(autre, u"autre", j + 0.25);
  auto* emails = b.Tables()->Emails();
  // Any time of the day names the whole day.
  EXPECT_EQ(emails->MessageIdsDeExpediteurEntre(e, j + 0.7, j + 0.2), (std::vector<String>{u"fin", u"midi", u"minuit"}));
  EXPECT_EQ(emails->MessageIdsDeExpediteurEntre(e, j - 1, j + 1),
            (std::vector<String>{u"lendemain", u"fin", u"midi", u"minuit", u"veille-fin"}));
  EXPECT_TRUE(emails->MessageIdsDeExpediteurEntre(e, j + 2, j + 3).empty());
  EXPECT_EQ(emails->NumerosDeExpediteur(autre).size(), 1u);
  EXPECT_EQ(emails->MessageIdsDeExpediteur(e).size(), 5u);
}

TEST(TablesBBEE, CleTrouveeParExpediteurEtEmpreinteExacte) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  const uint32_t e = b.AjouterExpediteur(u"a@lycee.example");
  const uint32_t premiere = b.AjouterCle(e, u"ABCDEF", u"0011");
  b.AjouterCle(e, u"ABCDEF", u"2233");
  const uint32_t autre = b.AjouterCle(e, u"123456", u"4455");
  auto* cles = b.Tables()->ClesChiffrement();
  EXPECT_EQ(cles->ChercherCle(e, TypeMotDePasseOffusque::Create(u"ABCDEF")), premiere);
  EXPECT_EQ(cles->ChercherCle(e, TypeMotDePasseOffusque::Create(u"123456")), autre);
  // Fingerprints compare exactly.
  EXPECT_EQ(cles->ChercherCle(e, TypeMotDePasseOffusque::Create(u"abcdef")), 0u);
  EXPECT_EQ(cles->NumerosDeExpediteur(e).size(), 3u);
}

TEST(TablesBBEE, DestinataireTrouveQuelleQueSoitLaCasse) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  const uint32_t e = b.AjouterExpediteur(u"a@lycee.example");
  const uint32_t m = b.AjouterEmail(e, u"<1>", Jour31Janvier2024);
  const uint32_t d2 = b.AjouterDestinataire(m, u"zoe@famille.example");
  const uint32_t d1 = b.AjouterDestinataire(m, u"Anne@Famille.example");
  auto* dest = b.Tables()->Destinataires();
  EXPECT_EQ(dest->ChercherDestinataire(m, TypeLoginOffusque::Create(u"ANNE@FAMILLE.EXAMPLE")), d1);
  EXPECT_EQ(dest->NumerosDeEmail(m), (std::vector<uint32_t>{d1, d2}));
  EXPECT_FALSE(b.Tables()->EstVide());
}

// A damaged base: articles whose sender or mail is gone.  The verification
// with correction deletes them and keeps the others.
TEST(TablesBBEE, LaVerificationSupprimeLesArticlesOrphelins) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  const uint32_t e = b.AjouterExpediteur(u"a@lycee.example");
  const uint32_t parti = b.AjouterExpediteur(u"parti@lycee.example");
  const uint32_t m = b.AjouterEmail(e, u"<garde>", Jour31Janvier2024);
  const uint32_t mParti = b.AjouterEmail(parti, u"<orphelin>", Jour31Janvier2024);
  b.AjouterDestinataire(m, u"garde@x.example");
  b.AjouterDestinataire(mParti, u"orphelin@x.example");
  b.AjouterCle(e, u"AA", u"BB");
  b.AjouterCle(parti, u"CC", u"DD");
  b.AjouterQuestion(e, u"Garde ?");
  b.AjouterQuestion(parti, u"Orpheline ?");
  // Damage: the sender and one mail disappear without their dependants
  // (a raw deletion, no reference check).
  b.Tables()->Expediteurs()->TCustomXi::Supprimer(std::vector<uint32_t>{parti});
  b.Tables()->Emails()->TCustomXi::Supprimer(std::vector<uint32_t>{mParti});
  b.AjouterDestinataire(m, u"autre@x.example");

  std::unique_ptr<TVerificateurBase, TLibereurObjet> verificateur(b.Instanciateur->CreerVerificateur(b.BaseXi));
  verificateur->DemanderCorrection(true);
  verificateur->VerifierFinLecture();

  TBaseXiBBEE* t = b.Tables();
  EXPECT_EQ(t->Expediteurs()->NbArticles(), 1);
  EXPECT_EQ(t->ClesChiffrement()->NumerosDeExpediteur(e).size(), 1u);
  EXPECT_EQ(t->ClesChiffrement()->NbArticles(), 1);
  EXPECT_EQ(t->Emails()->NbArticles(), 1);
  EXPECT_EQ(t->Destinataires()->NbArticles(), 2);
  EXPECT_EQ(t->QuestionsSecretes()->NbArticles(), 1);
  EXPECT_EQ(t->QuestionsSecretes()->NumerosDeExpediteur(e).size(), 1u);
}

} // namespace TablesBBEETest
