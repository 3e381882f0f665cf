/*
 * Exercises the services of the outbox tables: creating records, refusing bad ones, and deleting
 * with everything that depends on them. Services are fetched by IID through ServiceDe, while
 * results are checked directly on the tables, so a service is not its own witness. The two
 * reference helpers collect the numbers that child records still point to, which exposes orphans
 * after a cascade. One test also counts the store's commands and reads its bytes into a second
 * base, to show that memory and store agree.
 */
#include "outbox/tests/BaseBBEEEssai.h"

#include <set>

using namespace Quorlin;
using namespace EssaiBBEE;

namespace ServicesTablesBBEETest {

// A whole number, so midnight; tests add whole days to it.
constexpr TDateTime Jour = 45322.0;

// Looks the service up by the interface's IID and converts the result to that interface, so
// callers name the type once.
template <class I> TRef<I> ServiceDe(TBaseBBEEOuverte& ABase) {
  return Supports<I>(ABase.BaseXi->GetService(I::IID).Get());
}

// Every reference field of the base, as (table, field value) pairs.
std::set<uint32_t> ExpediteursReferences(TBaseXiBBEE* T) {
  // Keeps only the sender numbers, gathered from keys, mails and questions. As a set it drops
  // repeats, so a comparison with {autre} fails on any leftover reference to a deleted sender.
  std::set<uint32_t> r;
  for (uint32_t n : T->ClesChiffrement()->GetNumeros()) r.insert(T->ClesChiffrement()->Donnees(n).NumeroExpediteur);
  for (uint32_t n : T->Emails()->GetNumeros()) r.insert(T->Emails()->Donnees(n).NumeroExpediteur);
  for (uint32_t n : T->QuestionsSecretes()->GetNumeros()) r.insert(T->QuestionsSecretes()->Donnees(n).NumeroExpediteur);
  return r;
}

// The same check one level down: the mails that recipients still point to.
std::set<uint32_t> EmailsReferences(TBaseXiBBEE* T) {
  std::set<uint32_t> r;
  for (uint32_t n : T->Destinataires()->GetNumeros()) r.insert(T->Destinataires()->Donnees(n).NumeroEmail);
  return r;
}

TEST(ServicesTablesBBEE, CreationParLesServices) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  uint32_t e = 0, m = 0, d = 0, q = 0, c = 0;
  // Each Creer returns the new record's number in its last argument, and the next calls use it as
  // their reference. The order is therefore sender, mail, recipient.
  ServiceDe<IServiceExpediteur>(b)->Creer(TypeLoginOffusque::Create(u"a@lycee.example"), true, e);
  ServiceDe<IServiceEmail>(b)->Creer(e, u"<1>", u"Conseil de classe", Jour, u"Direction", true, m);
  ServiceDe<IServiceDestinataire>(b)->Creer(m, u"Parent@Famille.example", u"Parent", TypeGenreDestinataireEMail::gdeEnCopieCachee, d);
  ServiceDe<IServiceQuestionSecrete>(b)->Creer(e, TypeLoginOffusque::Create(u"Ville ?"), TypeLoginOffusque::Create(u"Durand"), q);
  ServiceDe<IServiceCleChiffrement>(b)->Creer(e, TypeMotDePasseOffusque::Create(u"AB"), TypeMotDePasseOffusque::Create(u"CD"), c);
  // A single zero makes the product zero, so this one check covers all five numbers.
  ASSERT_NE(e * m * d * q * c, 0u);
  TBaseXiBBEE* t = b.Tables();
  const TypeEmail& mail = t->Emails()->Donnees(m);
  // Creer is given no compression argument: the service itself marks new mails as compressed.
  EXPECT_TRUE(mail.EstCompresse);
  EXPECT_TRUE(mail.AUnePieceJointe);
  EXPECT_EQ(mail.Sujet.GetEnClair(), u"Conseil de classe");
  EXPECT_EQ(mail.NumeroExpediteur, e);
  const TypeDestinataire& dest = t->Destinataires()->Donnees(d);
  EXPECT_EQ(dest.Statut, TypeStatutDestinataire::sdInconnu);
  EXPECT_TRUE(dest.DerniereErreur.empty());
  EXPECT_EQ(dest.GenreDestinataire, TypeGenreDestinataireEMail::gdeEnCopieCachee);
  EXPECT_EQ(t->Destinataires()->ChercherDestinataire(m, TypeLoginOffusque::Create(u"parent@famille.EXAMPLE")), d);
  EXPECT_TRUE(t->Expediteurs()->Donnees(e).EstPartagee);

  // Refusals create nothing.
  uint32_t n = 0;
  // Differs from the existing address only in case, which still counts as a duplicate.
  EXPECT_THROW(ServiceDe<IServiceExpediteur>(b)->Creer(TypeLoginOffusque::Create(u"A@LYCEE.example"), false, n),
               Exception);
  EXPECT_THROW(ServiceDe<IServiceEmail>(b)->Creer(e, u"<1>", u"Autre", Jour, u"X", false, n), Exception);
  // 999 is not the number of any mail, so the recipient would have no parent.
  EXPECT_THROW(ServiceDe<IServiceDestinataire>(b)->Creer(999, u"x@y", u"X", TypeGenreDestinataireEMail::gdeDirect, n),
               Exception);
  EXPECT_EQ(t->Expediteurs()->NbArticles(), 1);
  EXPECT_EQ(t->Emails()->NbArticles(), 1);
  EXPECT_EQ(t->Destinataires()->NbArticles(), 1);
}

// A sender with two keys, three mails with recipients and a question goes
// with all of them, in one write of the store; another sender stays whole.
TEST(ServicesTablesBBEE, SuppressionEnCascadeDUnExpediteur) {
  QuorlinTest::TDossierTemporaire dossier;
  TStockageBaseBBEE stockage(dossier.CheminChaine() + u"/emails.bee");
  TBaseBBEEOuverte b;
  // A null result is what a clean opening returns, hence ASSERT_FALSE.
  ASSERT_FALSE(OuvrirBaseBBEE(b.Net(), &stockage));
  uint32_t e = 0, autre = 0, mailAutre = 0;
  {
    // One transaction around the whole setup. Valider must be reached before the block ends, or
    // the records would not be committed.
    TRef<ITransactionBase> t = b.BaseXi->DemarrerTransaction(false);
    e = b.AjouterExpediteur(u"a@lycee.example");
    autre = b.AjouterExpediteur(u"b@lycee.example");
    b.AjouterCle(e, u"AA", u"01");
    b.AjouterCle(e, u"BB", u"02");
    for (int i = 0; i < 3; ++i) {
      const uint32_t m = b.AjouterEmail(e, Format(u"<%d>", {i}), Jour + i);
      b.AjouterDestinataire(m, Format(u"d%d@x.example", {i}));
      b.AjouterDestinataire(m, Format(u"e%d@x.example", {i}));
    }
    b.AjouterQuestion(e, u"Ville ?");
    mailAutre = b.AjouterEmail(autre, u"<autre>", Jour);
    b.AjouterDestinataire(mailAutre, u"garde@x.example");
    b.AjouterCle(autre, u"CC", u"03");
    t->Valider();
  }
  // Both values are taken before the deletion: afterwards the sender's mails can no longer be
  // listed, and the count is needed as a baseline.
  const int32_t commandes = stockage.NombreCommandes();
  const std::vector<uint32_t> mails = b.Tables()->Emails()->NumerosDeExpediteur(e);

  // Called with no transaction open, so the service commits on its own. The count of commands + 1
  // below shows that the whole cascade is one write.
  ServiceDe<IServiceExpediteur>(b)->Supprimer(e);

  TBaseXiBBEE* t = b.Tables();
  EXPECT_EQ(t->Expediteurs()->NbArticles(), 1);
  // Equality works both ways: nothing refers to e any more, and the other sender's references are
  // still there.
  EXPECT_EQ(ExpediteursReferences(t), (std::set<uint32_t>{autre}));
  EXPECT_EQ(EmailsReferences(t), (std::set<uint32_t>{mailAutre}));
  for (uint32_t m : mails) EXPECT_FALSE(t->Emails()->ArticleExiste(m));
  EXPECT_EQ(t->Destinataires()->NbArticles(), 1);
  EXPECT_EQ(t->ClesChiffrement()->NbArticles(), 1);
  EXPECT_EQ(stockage.NombreCommandes(), commandes + 1);

  // Read again from the store: the same.
  TBaseBBEEOuverte relue;
  // The deletion was stored as a command, not as a new image, so these bytes have to carry the
  // commands too for the counts to match.
  ASSERT_FALSE(LireBaseBBEEDepuisOctets(relue.Base, stockage.LireBase()));
  EXPECT_EQ(relue.Tables()->Expediteurs()->NbArticles(), 1);
  EXPECT_EQ(relue.Tables()->Emails()->NbArticles(), 1);
  EXPECT_EQ(relue.Tables()->Destinataires()->NbArticles(), 1);
  // The only question belonged to the deleted sender.
  EXPECT_EQ(relue.Tables()->QuestionsSecretes()->NbArticles(), 0);
}

TEST(ServicesTablesBBEE, SuppressionDUnCourrielAvecSesDestinataires) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  const uint32_t e = b.AjouterExpediteur(u"a@lycee.example");
  const uint32_t m = b.AjouterEmail(e, u"<1>", Jour);
  const uint32_t garde = b.AjouterEmail(e, u"<2>", Jour);
  b.AjouterDestinataire(m, u"d@x.example");
  b.AjouterDestinataire(m, u"e@x.example");
  b.AjouterDestinataire(garde, u"f@x.example");
  ServiceDe<IServiceEmail>(b)->Supprimer(m);
  EXPECT_EQ(b.Tables()->Emails()->NbArticles(), 1);
  EXPECT_EQ(EmailsReferences(b.Tables()), (std::set<uint32_t>{garde}));
  // The mail is already gone, and deleting a missing number is an error rather than a silent
  // success.
  EXPECT_THROW(ServiceDe<IServiceEmail>(b)->Supprimer(m), Exception);
}

// [valid, missing, valid] under each option.
TEST(ServicesTablesBBEE, SuppressionDUnTableauSelonLOption) {
  struct TCas {
    TypeOptionOperationTableau Option;
    bool Leve;
    int32_t Restants;
    bool AvecResultat;
  };
  // Of three questions, the array names two plus a missing one. Cancelling on error throws and
  // keeps all 3, including q1, which comes before the missing entry; the two continuing options
  // delete both valid ones and leave 3 - 2 = 1.
  const TCas cas[] = {
      {TypeOptionOperationTableau::OOT_AnnulerSiErreur, true, 3, false},
      {TypeOptionOperationTableau::OOT_ContinuerSiErreur, false, 1, true},
      {TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces, false, 1, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(NomValeur(c.Option)));
    TBaseBBEEOuverte b;
    b.NouvelleEnMemoire();
    const uint32_t e = b.AjouterExpediteur(u"a@lycee.example");
    const uint32_t q1 = b.AjouterQuestion(e, u"Un ?");
    const uint32_t q2 = b.AjouterQuestion(e, u"Deux ?");
    // Never named in the array, so this is the one that remains under the continuing options.
    b.AjouterQuestion(e, u"Trois ?");
    // Only three questions exist, so this number matches none of them.
    const uint32_t manquant = 77;
    TRef<IResultat> r;
    if (c.Leve) {
      EXPECT_THROW(r = ServiceDe<IServiceQuestionSecrete>(b)->SupprimerTableau({q1, manquant, q2}, c.Option),
                   Exception);
    } else {
      r = ServiceDe<IServiceQuestionSecrete>(b)->SupprimerTableau({q1, manquant, q2}, c.Option);
      ASSERT_EQ(bool(r), c.AvecResultat);
      auto tableau = Supports<IResultatOperationTableau>(r.Get());
      ASSERT_TRUE(tableau);
      EXPECT_EQ(tableau->NbSucces(), 2);
      // The failure is reported as the record number 77, not as its position 1 in the array.
      EXPECT_EQ(tableau->IndicesEnEchec(), (std::vector<uint32_t>{manquant}));
    }
    EXPECT_EQ(b.Tables()->QuestionsSecretes()->NbArticles(), c.Restants);
  }
}

TEST(ServicesTablesBBEE, LesServicesSontTrouvesApresRelecture) {
  // Declared outside the block so that the bytes outlive the base that produced them.
  TBytes image;
  {
    TBaseBBEEOuverte b;
    b.NouvelleEnMemoire();
    b.AjouterExpediteur(u"a@lycee.example");
    image = ImageBaseBBEE(b.Base);
  }
  TBaseBBEEOuverte b;
  ASSERT_FALSE(LireBaseBBEEDepuisOctets(b.Base, image));
  for (const TGUID& guid : {IServiceExpediteur::IID, IServiceCleChiffrement::IID, IServiceEmail::IID,
                            IServiceDestinataire::IID, IServiceQuestionSecrete::IID}) {
    // A base filled from bytes must offer the same services as one newly created; TryGetService
    // reports a missing one without throwing, so the loop goes on to the others.
    TRef<IInterface> s;
    EXPECT_TRUE(b.BaseXi->TryGetService(guid, s)) << U8(guid.EnChaine());
  }
}

} // namespace ServicesTablesBBEETest
