#include "communication/CallbackAvecAttente.h"

#include "foundation/AttenteBloquante.h"
#include "foundation/FabriqueProgression.h"
#include "tests/support/ProgressionTemoin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Quorlin;

namespace CallbackAvecAttenteTest {

namespace {

using QuorlinTest::TProgressionTemoin;

// Runs Attendre and returns the message of the exception it raised (empty
// when none).
String AttendreEtMessage(ICallbackStatutOperationResult* ACallback, IProgression* AProgression, int32_t ADelai) {
  TRef<IAttente> Attente(Nouveau<TAttenteBloquante>());
  try {
    ACallback->Attendre(Attente.Get(), AProgression, ADelai);
  } catch (const Exception& E) {
    return E.Message();
  }
  return String();
}

TEST(CallbackAvecAttente, StatutRecuAvantLAttenteLaTermineDesLaPremiereVerification) {
  struct TCas {
    const char* Nom;
    void (*Signaler)(ICallbackStatutOperation*);
    bool Succes;
    uint32_t Code;
    String Message;
  };
  const TCas Cas[] = {
      {"succès", [](ICallbackStatutOperation* C) { C->SignalerSucces(); }, true, 0, u""},
      {"échec", [](ICallbackStatutOperation* C) { C->SignalerEchec(u"refusé"); }, false, 1, u"refusé"},
      {"code", [](ICallbackStatutOperation* C) { C->SignalerCodeEchec(42, u"quota"); }, false, 42, u"quota"},
      {"échec puis succès", [](ICallbackStatutOperation* C) { C->SignalerEchec(u"x"); C->SignalerSucces(); }, true, 1,
       u""},
  };
  for (const TCas& C : Cas) {
    SCOPED_TRACE(C.Nom);
    TRef<ICallbackStatutOperationResult> Callback = CreerCallbackAvecAttente();
    C.Signaler(Callback.Get());
    // A delay of 0 would fail at once if the status were not looked at first.
    EXPECT_EQ(AttendreEtMessage(Callback.Get(), nullptr, 0), C.Message);
    EXPECT_TRUE(Callback->EstFait());
    EXPECT_EQ(Callback->EstUnSucces(), C.Succes);
    EXPECT_EQ(Callback->EstUnEchec(), !C.Succes);
    EXPECT_EQ(Callback->CodeErreur(), C.Code);
    EXPECT_EQ(Callback->Erreur(), C.Message);
  }
}

TEST(CallbackAvecAttente, StatutVenuDUnAutreThreadReveilleLAttente) {
  TRef<ICallbackStatutOperationResult> Callback = CreerCallbackAvecAttente();
  std::thread Distant([Callback] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Callback->SignalerCodeEchec(7, u"disque plein");
  });
  const auto Debut = std::chrono::steady_clock::now();
  const String Message = AttendreEtMessage(Callback.Get(), nullptr, 60000);
  Distant.join();
  EXPECT_EQ(Message, u"disque plein");
  EXPECT_EQ(Callback->CodeErreur(), 7u);
  EXPECT_LT(std::chrono::steady_clock::now() - Debut, std::chrono::seconds(10));
}

TEST(CallbackAvecAttente, FinDuServiceAsynchroneNeCompteQuAvantToutStatut) {
  TRef<ICallbackStatutOperationResult> Callback = CreerCallbackAvecAttente();
  TRef<ICallbackServiceAsynchrone> Service = Supports<ICallbackServiceAsynchrone>(Callback.Get());
  ASSERT_TRUE(Service);
  Callback->SignalerSucces();
  Service->SignalerFin(true, u"lien coupé");
  EXPECT_TRUE(Callback->EstUnSucces());
  EXPECT_EQ(Callback->CodeErreur(), 0u);

  TRef<ICallbackStatutOperationResult> SansStatut = CreerCallbackAvecAttente();
  Supports<ICallbackServiceAsynchrone>(SansStatut.Get())->SignalerFin(true, u"lien coupé");
  EXPECT_EQ(AttendreEtMessage(SansStatut.Get(), nullptr, 60000), u"lien coupé");
  EXPECT_EQ(SansStatut->CodeErreur(), 2u);
}

TEST(CallbackAvecAttente, DelaiDepasseEtProgressionAfficheeSeulementApresDeuxSecondes) {
  struct TCas {
    int32_t Delai;
    int Demarrages;
  };
  for (const TCas& C : {TCas{0, 0}, TCas{300, 0}, TCas{2300, 1}}) {
    SCOPED_TRACE(C.Delai);
    TRef<ICallbackStatutOperationResult> Callback = CreerCallbackAvecAttente();
    TRef<TProgressionTemoin> Progression(Nouveau<TProgressionTemoin>());
    EXPECT_EQ(AttendreEtMessage(Callback.Get(), Progression.Get(), C.Delai), u"Délai d'attente dépassé");
    EXPECT_EQ(Callback->CodeErreur(), 5u);
    EXPECT_EQ(Progression->Demarrages, C.Demarrages);
    EXPECT_EQ(Progression->Arrets, 1);
  }
}

TEST(CallbackAvecAttente, InterruptionParLUtilisateurEtArretDeLApplication) {
  TRef<ICallbackStatutOperationResult> Callback = CreerCallbackAvecAttente();
  TRef<TProgressionTemoin> Progression(Nouveau<TProgressionTemoin>());
  Progression->FInterrompue = true;
  EXPECT_EQ(AttendreEtMessage(Callback.Get(), Progression.Get(), 60000), u"Interrompu par l'utilisateur");
  EXPECT_EQ(Callback->CodeErreur(), 4u);
  EXPECT_EQ(Progression->Actualisations, 1);
  EXPECT_EQ(Progression->Arrets, 1);

  TRef<IConditionFinDAttente> Condition = Supports<IConditionFinDAttente>(CreerCallbackAvecAttente().Get());
  ASSERT_TRUE(Condition);
  EXPECT_TRUE(Condition->EstRemplie(true, false));
  TRef<ICallbackStatutOperationResult> Arrete = Supports<ICallbackStatutOperationResult>(Condition.Get());
  EXPECT_EQ(Arrete->CodeErreur(), 3u);
  EXPECT_EQ(Arrete->Erreur(), u"Arrêt de l'application en cours...");
  EXPECT_TRUE(Arrete->EstUnEchec());
}

} // namespace

}  // namespace CallbackAvecAttenteTest
