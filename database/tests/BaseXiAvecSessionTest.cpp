/*
 * Checks how a session-aware base passes loading events and impersonation requests to the session
 * objects it is built with, using a fake manager that logs what reaches it. One fake serves as
 * both constructor arguments, so a single journal shows the order of all the calls. A base built
 * with null arguments then goes through the same calls, and the static right check closes the
 * test.
 */
#include "database/bases/BaseXiAvecSession.h"

#include "BaseEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace BaseXiAvecSessionTest {

namespace {

// A session manager as the base sees it: it writes down what it is told.
class TGestionSessions : public TImplemente<TObjetInterfacable, INotifImpactSessionsUtilisateur,
                                            INotifieurEventImpactantSession, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TGestionSessions, TObjetInterfacable)
public:
  TGestionSessions()
      : FInvocateur(TInvocateurMultiple::Creer<INotifImpactSessionsUtilisateur>(
            TypeGestionExceptionInvocationMultiple::geiPoursuivre)) {}

  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) override {
    Journal.push_back("evenement " + std::to_string(static_cast<int>(AEvenement)));
  }
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& AContexte) override {
    // A non-zero level, so the caller can tell this context from the zero one a base without
    // notifier returns. It comes back in the journal as "sortir 3".
    AContexte.NiveauImpersonnalisation = 3;
    Journal.push_back("entrer");
  }
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation&, bool) override {}
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) override {
    Journal.push_back("sortir " + std::to_string(AContexte.NiveauImpersonnalisation));
  }
  void BasculerSurLaSessionApplicative() override {}

  TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> GetInvocateurMultiple() override { return FInvocateur; }
  // No current session: the base's GetSession is expected to hand this null on.
  TRef<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }

  std::vector<std::string> Journal;

private:
  TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> FInvocateur;
};

class TBaseUtilisateursEssai : public TBaseXiAvecSession {
  QL_CLASSE(TBaseUtilisateursEssai, TBaseXiAvecSession)
public:
  using TBaseXiAvecSession::TBaseXiAvecSession;
  void CreerTables() override { AjouterTable(Nouveau<Essai::TTableGroupes>()); }
};

} // namespace

TEST(BaseXiAvecSession, ChargementImpersonnalisationEtDroits) {
  TRef<TGestionSessions> sessions(Nouveau<TGestionSessions>());
  // The manager implements several interfaces, so the cast picks the one the invoker expects.
  sessions->GetInvocateurMultiple()->Abonner(static_cast<INotifImpactSessionsUtilisateur*>(sessions.Get()), false);
  {
    std::unique_ptr<TBaseUtilisateursEssai> base(Nouveau<TBaseUtilisateursEssai>(
        1, static_cast<IAccesseurLectureSessionCourante*>(sessions.Get()),
        static_cast<INotifieurEventImpactantSession*>(sessions.Get())));
    // Declaring a new base not loaded tells the manager nothing; the journal gets its first line,
    // "evenement 0", when the state becomes true.
    base->DefinirBaseChargee(false);
    EXPECT_TRUE(sessions->Journal.empty());
    base->DefinirBaseChargee(true);
    EXPECT_TRUE(base->BaseChargee());
    const TypeContexteImpersonnalisation contexte = base->EntrerSectionImpersonnalisationEnTantQueApp();
    EXPECT_EQ(contexte.NiveauImpersonnalisation, 3);
    base->SortirSectionImpersonnalisation(contexte);
    EXPECT_EQ(sessions->Journal, (std::vector<std::string>{"evenement 0", "entrer", "sortir 3"}));
    EXPECT_EQ(base->GetSession(), nullptr);
  }
  // The manager holds the invoker that lists it as a subscriber; the list is emptied once the base
  // is gone.
  sessions->GetInvocateurMultiple()->ViderAbonnes();

  // Without notifier: nothing told, a zero context.
  std::unique_ptr<TBaseUtilisateursEssai> seule(Nouveau<TBaseUtilisateursEssai>(1, nullptr, nullptr));
  seule->DefinirBaseChargee(true);
  EXPECT_EQ(seule->EntrerSectionImpersonnalisationEnTantQueApp().NiveauImpersonnalisation, 0);

  EXPECT_NO_THROW(TBaseXiAvecSession::VerifierDroit(true));
  try {
    TBaseXiAvecSession::VerifierDroit(false);
    // Reached if no exception came: without it, a check that accepts false would pass unnoticed.
    FAIL();
  } catch (const EExceptionDroitsInsuffisants& e) {
    EXPECT_EQ(e.Message(), u"Droits insuffisants");
  }
}

}  // namespace BaseXiAvecSessionTest
