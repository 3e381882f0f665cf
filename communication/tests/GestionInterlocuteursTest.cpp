#include "LiaisonEssai.h"

#include "communication/GestionDeconnexions.h"
#include "communication/GestionnaireInterlocuteurs.h"
#include "foundation/DictionnaireExtensions.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace QuorlinTest {
namespace {

// ARoles is a mask with one bit per role. The tests close what they get from here, directly or
// through the registry's FermerTout.
TRef<TInterlocuteur> NouvelInterlocuteur(int32_t ARoles) {
  return TRef<TInterlocuteur>(
      Nouveau<TInterlocuteur>(ARoles, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
}

TEST(GestionnaireInterlocuteurs, UnRolePublieUneSeuleFoisEtTrouveParBit) {
  TRef<TGestionnaireInterlocuteurs> registre(Nouveau<TGestionnaireInterlocuteurs>());
  // 0xA000A8 contains the bit 0x8, so conflit collides with principal on that one role although
  // the masks differ. 0x100 shares no bit with it.
  TRef<TInterlocuteur> principal = NouvelInterlocuteur(0xA000A8), admin = NouvelInterlocuteur(0x100),
                       conflit = NouvelInterlocuteur(0x8);
  registre->Publier(principal.Get());
  EXPECT_EQ(MessageDe([&] { registre->Publier(conflit.Get()); }),
            u"Deux interlocuteurs partageant le même rôle ne peuvent pas être publiés simultanément.");
  registre->Publier(admin.Get());
  // A search by one bit finds the holder of the whole mask. The refused publication has neither
  // replaced principal nor kept admin from being published.
  EXPECT_EQ(registre->GetInterlocuteurDuRole(0x8).Get(), principal->CommeInterlocuteur());
  EXPECT_EQ(registre->GetInterlocuteurDuRole(0x100).Get(), admin->CommeInterlocuteur());
  EXPECT_FALSE(registre->GetInterlocuteurDuRole(0));
  EXPECT_FALSE(registre->GetInterlocuteurDuRole(0x2));
  registre->FermerTout();
  EXPECT_FALSE(principal->EstActif());
  EXPECT_FALSE(admin->EstActif());
  EXPECT_FALSE(registre->GetInterlocuteurDuRole(0x8));
  // conflit never entered the registry, so FermerTout did not reach it.
  conflit->Fermer();
}

TEST(GestionnaireInterlocuteurs, RechercheParRoleOuParUnInterlocuteurRelie) {
  TRef<TGestionnaireInterlocuteurs> registre(Nouveau<TGestionnaireInterlocuteurs>());
  TRef<TInterlocuteur> via = NouvelInterlocuteur(0x1), base = NouvelInterlocuteur(0x2002);
  registre->Publier(via.Get());
  // Only via is published. base can be reached through this link alone, which is what the searches
  // below tell apart.
  RelierInterlocuteurs(via.Get(), base.Get());
  // The InterlocuteurDuGenre functions take no registry as argument; they find it in this
  // dictionary, so it must be registered before they are called.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID, registre->CommeInterface());
  EXPECT_EQ(InterlocuteurDuGenre(0x1).Get(), via->CommeInterlocuteur());
  EXPECT_FALSE(InterlocuteurDuGenre(0x2));
  // No published interlocutor has the role 0x2, so the search goes to the holder of 0x1 and on to
  // its linked interlocutor, whose mask 0x2002 contains 0x2.
  EXPECT_EQ(InterlocuteurDuGenreOuVia(0x2, 0x1).Get(), base->CommeInterlocuteur());
  EXPECT_EQ(MessageDe([] { InterlocuteurDuGenreObligatoire(0x4); }), u"Interlocuteur non trouvé.");
  // Undone before the test ends, as the dictionary would keep offering this registry to later
  // tests. The search for 0x1 then fails although via is still published.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  EXPECT_FALSE(InterlocuteurDuGenre(0x1));
  registre->FermerTout();
  base->Fermer();
}

class TAbonneDeconnexionsTemoin : public TImplemente<TObjetInterfacable, IAbonneDeconnexions> {
  QL_CLASSE(TAbonneDeconnexionsTemoin, TObjetInterfacable)
public:
  void SurSuppressionIdentifiantImageClient(const TGUID& AId, IInterlocuteur* AInterlocuteur) override {
    Clients.push_back(AId);
    Interlocuteurs.push_back(AInterlocuteur);
  }
  std::vector<TGUID> Clients;
  // Plain pointers that keep nothing alive: good for comparing with an interlocutor the test still
  // holds.
  std::vector<IInterlocuteur*> Interlocuteurs;
};

// Keeps the lines the disconnections journal would write.
class TJournalTemoin : public TImplemente<TObjetInterfacable, IJournalGestionDeconnexions> {
  QL_CLASSE(TJournalTemoin, TObjetInterfacable)
public:
  void JournaliserDemarrerSurveillance(bool S, const TGUID& A, const TGUID& B, const String& I) override {
    Lignes.push_back(Surveillance(u"DemarrerSurveillance", S, A, B, I));
  }
  void JournaliserArreterSurveillance(bool S, const TGUID& A, const TGUID& B, const String& I) override {
    Lignes.push_back(Surveillance(u"ArreterSurveillance", S, A, B, I));
  }
  void JournaliserSuppressionIdentifiantImage(const TGUID& A) override {
    Lignes.push_back(u"TGestionDeconnexions.TAbonneInterlocuteurClient.SurSuppressionIdentifiantImage (" +
                     A.EnChaine() + u")");
  }
  void JournaliserNotification(const TGUID& A) override {
    Lignes.push_back(u"  --> Notification pour interlocuteur " + A.EnChaine());
  }
  static String Surveillance(const String& AOperation, bool S, const TGUID& A, const TGUID& B, const String& I) {
    return u"TGestionDeconnexions.TAbonneInterlocuteurs" + String(S ? u"Serveur" : u"Client") + u"." + AOperation +
           u" (de \"" + A.EnChaine() + u"\" sur l'interlocuteur \"" + B.EnChaine() + u"\") " + I;
  }
  std::vector<String> Lignes;
};

// A client process watched on the server's main interlocutor.
TEST(GestionDeconnexions, LeDepartDuClientEstSignaleUneFoisEtDeuxSurveillancesDemandentDeuxArrets) {
  TRef<TAttenteEssai> attente(Nouveau<TAttenteEssai>());
  TProcessusEssai serveur(0xA000A8, attente.Get()), client(0x100, attente.Get());
  TLiaisonEssai liaison(serveur.Principal.Get(), client.Principal.Get());
  liaison.Ouvrir();
  // Read after the opening, which makes the client's identifier known to the server. at throws if
  // there is none.
  const TGUID idClient = serveur->GetIdentifiantsImage().at(0);

  TRef<TJournalTemoin> journal(Nouveau<TJournalTemoin>());
  TRef<TGestionDeconnexions> surveillance(Nouveau<TGestionDeconnexions>(journal.Get()));
  TRef<TAbonneDeconnexionsTemoin> abonne(Nouveau<TAbonneDeconnexionsTemoin>());
  surveillance->GetAbonnes()->Abonner(abonne.Get(), false);
  surveillance->DemarrerSurveillance(idClient, serveur.Principal->CommeInterlocuteur(), u"session 1");
  surveillance->DemarrerSurveillance(idClient, serveur.Principal->CommeInterlocuteur(), u"session 2");
  // Counted with both watches running, as the reference for the checks that follow.
  const int32_t abonnes = serveur->GetAbonnes()->NbAbonnes();
  surveillance->ArreterSurveillance(idClient, serveur->GetIdentifiant(), u"session 1");
  // One stop out of two leaves the subscription in place: watches on the same identifier and
  // interlocutor are counted.
  EXPECT_EQ(serveur->GetAbonnes()->NbAbonnes(), abonnes);
  EXPECT_EQ(journal->Lignes.front(),
            u"TGestionDeconnexions.TAbonneInterlocuteursClient.DemarrerSurveillance (de \"" + idClient.EnChaine() +
                u"\" sur l'interlocuteur \"" + serveur->GetIdentifiant().EnChaine() + u"\") session 1");

  // Brings the count back to two, so the departure happens with two watches running and must still
  // be reported only once.
  surveillance->DemarrerSurveillance(idClient, serveur.Principal->CommeInterlocuteur(), u"session 3");
  liaison.Fermer();
  EXPECT_EQ(abonne->Clients, std::vector<TGUID>{idClient});
  EXPECT_EQ(abonne->Interlocuteurs, std::vector<IInterlocuteur*>{serveur.Principal->CommeInterlocuteur()});
  EXPECT_EQ(journal->Lignes.back(), u"  --> Notification pour interlocuteur " + serveur->GetIdentifiant().EnChaine());

  // The notification does not end the watches. Of the two left, the first stop changes nothing and
  // the second removes the single subscription they shared, hence abonnes - 1.
  surveillance->ArreterSurveillance(idClient, serveur->GetIdentifiant(), u"");
  EXPECT_EQ(serveur->GetAbonnes()->NbAbonnes(), abonnes);
  surveillance->ArreterSurveillance(idClient, serveur->GetIdentifiant(), u"");
  EXPECT_EQ(serveur->GetAbonnes()->NbAbonnes(), abonnes - 1);
  surveillance->Liberer();
}

// A local call that stands for a waiting remote one.
struct TEchangeEssai {
  TRef<TInterlocuteur> Interlocuteur = NouvelInterlocuteur(0);
  ~TEchangeEssai() { Interlocuteur->Fermer(); }
};

TEST(TimeoutInterlocuteur, LesAppelsQuiSeChevauchentPartagentLEcheanceDuPremier) {
  THorlogeEssai::Maintenant = 0;
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>(300000, &THorlogeEssai::Lire));
  TEchangeEssai e;
  IInterlocuteur* i = e.Interlocuteur->CommeInterlocuteur();
  timeout->Debut(i, TGUID(), TGUID(), 1, 0);
  THorlogeEssai::Maintenant = 200000;
  timeout->Debut(i, TGUID(), TGUID(), 2, 0);
  // The deadline stays at 0 + 300000. Had the second call moved it, it would be 500000.
  EXPECT_EQ(timeout->Echeance(), 300000);
  // A call is known by its interlocutor and its number together. Number 7 was never begun, and
  // number 1 belongs to i, not to autre, so neither Fin removes anything and two exchanges remain.
  timeout->Fin(i, 7);
  TEchangeEssai autre;
  timeout->Fin(autre.Interlocuteur->CommeInterlocuteur(), 1);
  EXPECT_EQ(timeout->NombreEchanges(), 2u);
  // One past the deadline. Moving the clock has no effect by itself; Verifier is what compares it
  // and starts the interruption.
  THorlogeEssai::Maintenant = 300001;
  timeout->Verifier();
  EXPECT_TRUE(timeout->InterruptionEnCours());
  EXPECT_EQ(MessageDe([&] { timeout->Debut(i, TGUID(), TGUID(), 3, 0); }), u"Interruption en cours.");
  // The interruption lasts until the last pending call has ended; until then Debut refuses new
  // ones.
  timeout->Fin(i, 1);
  timeout->Fin(i, 2);
  EXPECT_FALSE(timeout->InterruptionEnCours());
  // A new watch counts from its own first call.
  THorlogeEssai::Maintenant = 400000;
  timeout->Debut(i, TGUID(), TGUID(), 4, 0);
  EXPECT_EQ(timeout->Echeance(), 700000);
  timeout->Fin(i, 4);

  // A delay of 0 means no limit, so even a clock near its maximum interrupts nothing.
  TRef<TTimeoutInterlocuteur> sansDelai(Nouveau<TTimeoutInterlocuteur>(0, &THorlogeEssai::Lire));
  sansDelai->Debut(i, TGUID(), TGUID(), 5, 0);
  THorlogeEssai::Maintenant = std::numeric_limits<int64_t>::max() - 1;
  sansDelai->Verifier();
  EXPECT_FALSE(sansDelai->InterruptionEnCours());
  sansDelai->Fin(i, 5);
  // The clock outlives this test, and a deadline computed from a value so near the int64_t maximum
  // would overflow.
  THorlogeEssai::Maintenant = 1000000;
}

// Stands for a wait the application's stop ends.
class TAttenteArret : public TImplemente<TObjetInterfacable, IAttente> {
  QL_CLASSE(TAttenteArret, TObjetInterfacable)
public:
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // Returns at once: the condition is asked a single time, with true for the application's stop,
  // and its answer is kept in Remplie.
  void Attendre(IConditionFinDAttente* ACondition, int64_t) override { Remplie = ACondition->EstRemplie(true, false); }
  bool AttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  bool Remplie = false;
};

TEST(InvocateurInterlocuteur, LArretDeLApplicationNInterromptQueLesAttentesInterruptibles) {
  TRef<TAttenteArret> attente(Nouveau<TAttenteArret>());
  TRef<TAbonneReponseServiceInvocableSynchrone> interruptible(Nouveau<TAbonneReponseServiceInvocableSynchrone>(true));
  // No reply has come, but the stop fulfils the condition, so AttendreReponse gets control back
  // and reports the interruption as an exception.
  EXPECT_EQ(MessageDe([&] { interruptible->AttendreReponse(attente.Get(), 0); }),
            u"L'attente a été interrompue avant d'obtenir une réponse.");
  TRef<TAbonneReponseServiceInvocableSynchrone> ferme(Nouveau<TAbonneReponseServiceInvocableSynchrone>(false));
  // Calls the wait directly so that the condition's own answer can be read from Remplie.
  attente->Attendre(ferme.Get(), 0);  // not ended by the stop
  EXPECT_FALSE(attente->Remplie);
  // An exception received first is what the caller sees, not a later cancellation.
  ferme->ExceptionRecue(std::make_unique<EInterruptionAttenteReponse>(u"trop long"));
  ferme->Terminer(true, u"Le canal de communication a été fermé.");
  EXPECT_EQ(MessageDe([&] { ferme->AttendreReponse(attente.Get(), 0); }), u"trop long");
}

} // namespace
} // namespace QuorlinTest
