// The base classes of the services of a base: the article checks before a
// deletion or a modification, the base's transaction, the caller's rights.
#include "BaseElevesSessionEssai.h"

#include "database/persistence/ResultatsBase.h"
#include "database/persistence/ServiceBase.h"
#include "database/tests/BaseEssai.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace EssaiSessions;

namespace ServiceBaseTest {
using QuorlinTest::MessageDe;

namespace {

// The group named "Défaut" is a default article.
class TTableGroupesAvecDefaut : public Essai::TXiGroupes {
  QL_CLASSE(TTableGroupesAvecDefaut, Essai::TXiGroupes)
public:
  bool SuppressionAutorisee(uint32_t ANumero) override { return Lire(ANumero).Nom != u"Défaut"; }
  bool ModificationAutorisee(uint32_t ANumero) override { return Lire(ANumero).Nom != u"Défaut"; }
};

class TBaseGroupes : public TBaseXiAvecSession {
  QL_CLASSE(TBaseGroupes, TBaseXiAvecSession)
public:
  using TBaseXiAvecSession::TBaseXiAvecSession;
  void CreerTables() override {
    Groupes = Nouveau<TTableGroupesAvecDefaut>();
    AjouterTable(Groupes);
  }
  TTableGroupesAvecDefaut* Groupes = nullptr;
};

class TServiceEssai : public TServiceBaseAvecSession {
  QL_CLASSE(TServiceEssai, TServiceBaseAvecSession)
public:
  using TServiceBaseAvecSession::TServiceBaseAvecSession;

protected:
  void DeclarerProxies() override {}
};

// An exception as the calling process receives it.
std::unique_ptr<Exception> Traverser(const Exception& AException) {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireException(const_cast<Exception*>(&AException), TFSTout::ClasseFormat());
  flux.SetPosition(0);
  TObjet* lu = f->LireObjet(TFSTout::ClasseFormat());
  auto* e = dynamic_cast<Exception*>(lu);
  if (!e) LibererObjet(lu);
  return std::unique_ptr<Exception>(e);
}

class TServiceBaseTest : public ::testing::Test {
protected:
  TServiceBaseTest()
      : Sessions(Nouveau<TGestionSessionsUtilisateurs>()),
        Base(Nouveau<TBaseGroupes>(0, Sessions->GetAccesseurSessionCourante().Get(), nullptr)),
        Service(Nouveau<TServiceEssai>(&Proxies, Base.get())) {}

  TRef<TGestionSessionsUtilisateurs> Sessions;
  std::unique_ptr<TBaseGroupes> Base;
  TListeProxiesServicesInvocables Proxies;
  TRef<TServiceEssai> Service;
};

} // namespace

TEST_F(TServiceBaseTest, UnArticleAbsentPuisUnArticleParDefautSontRefuses) {
  Essai::TypeGroupe groupe = Essai::Groupe(u"6A"), defaut = Essai::Groupe(u"Défaut");
  groupe.Ident = 1;
  defaut.Ident = 2;
  const uint32_t ordinaire = Base->Groupes->Ajouter(groupe);
  const uint32_t parDefaut = Base->Groupes->Ajouter(defaut);
  using TVerification = bool (TServiceBase::*)(TCustomXi*, uint32_t);
  for (TVerification verifier : {&TServiceBase::VerifierSuppressionAutorisee, &TServiceBase::VerifierModificationAutorisee}) {
    EXPECT_TRUE((Service.Get()->*verifier)(Base->Groupes, ordinaire));
    for (uint32_t absent : {0u, 99u})
      EXPECT_THROW((Service.Get()->*verifier)(Base->Groupes, absent), EExceptionArticleInexistant);
    try {
      (Service.Get()->*verifier)(Base->Groupes, parDefaut);
      FAIL();
    } catch (EResultat& e) {
      auto* resultat = dynamic_cast<TResultatBaseArticleParDefaut*>(e.GetResultat().Get());
      ASSERT_NE(resultat, nullptr);
      EXPECT_EQ(resultat->Xi, Base->Groupes);
      EXPECT_EQ(e.Message(), u"Le traitement n'est pas autorisé sur un article par défaut");
      // The caller receives the same result; the table stays here.
      std::unique_ptr<Exception> recue = Traverser(e);
      auto* recu = dynamic_cast<EResultat*>(recue.get());
      ASSERT_NE(recu, nullptr);
      auto* resultatRecu = dynamic_cast<TResultatBaseArticleParDefaut*>(recu->GetResultat().Get());
      ASSERT_NE(resultatRecu, nullptr);
      EXPECT_EQ(resultatRecu->Xi, nullptr);
    }
  }
}

TEST_F(TServiceBaseTest, LesDroitsSontCeuxDeLaSessionDeLAppel) {
  // Without a session nothing is granted.
  EXPECT_EQ(Service->GetSession(), nullptr);
  EXPECT_FALSE(Service->ADroit(IDroitEleves::IID));

  TRef<TSessionUtilisateur> session = OuvrirSession(Sessions.Get(), 7);
  Sessions->ActiverSession(session->GetIdSession(), true);
  EXPECT_EQ(Service->GetSession(), TRef<ISessionUtilisateur>(session.Get()));
  EXPECT_EQ(Base->GetQui()->GetIdent(), 7u);
  EXPECT_FALSE(Service->ADroit(IDroitEleves::IID));
  session->AjouterExtensionTemporaire(IDroitEleves::IID, TRef<IDroitEleves>(Nouveau<TDroitEleves>()).Get());
  EXPECT_TRUE(Service->ADroit(IDroitEleves::IID));
  EXPECT_NO_THROW(Service->VerifierDroit(Service->ADroit(IDroitEleves::IID)));
  session->RetirerExtensionTemporaire(IDroitEleves::IID);

  try {
    Service->VerifierDroit(Service->ADroit(IDroitEleves::IID));
    FAIL();
  } catch (const EExceptionDroitsInsuffisants& e) {
    EXPECT_EQ(e.Message(), u"Droits insuffisants");
    // It reaches the caller with its class.
    std::unique_ptr<Exception> recue = Traverser(e);
    ASSERT_NE(dynamic_cast<EExceptionDroitsInsuffisants*>(recue.get()), nullptr);
    EXPECT_EQ(recue->Message(), u"Droits insuffisants");
  }
}

TEST(ServiceBaseTransactionnel, LaTransactionEstCelleDeLaBaseAvecSonModeSimulation) {
  TRef<TGestionSessionsUtilisateurs> sessions(Nouveau<TGestionSessionsUtilisateurs>());
  EssaiEleves::TBaseElevesOuverte base(Nouveau<TInstanciateurElevesSession>(sessions.Get()));
  base.Base->NouvelleBase(true, nullptr, false);
  TListeProxiesServicesInvocables proxies;
  TRef<TServiceEssai> service(Nouveau<TServiceEssai>(&proxies, static_cast<TBaseXiAvecSession*>(base.BaseXi)));
  for (bool simulation : {false, true}) {
    TRef<ITransactionBase> t = service->DemarrerTransaction(simulation);
    EXPECT_EQ(base.Net()->GetTransactionCourante(), t);
    EXPECT_EQ(t->EnSimulation(), simulation);
    base.Ajouter(u"Alice", u"6A", 12);
    t->Annuler();
    EXPECT_EQ(base.Eleves()->NbArticles(), 0);
  }
}

}  // namespace ServiceBaseTest
