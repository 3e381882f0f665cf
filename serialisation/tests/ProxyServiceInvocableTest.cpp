/*
 * Checks that a service interface can be called through a proxy as if its implementation were
 * local, and that the owning side refuses calls it should not serve. Most tests use a fixture with
 * two proxy lists: the owning list holds the real service, the calling list holds a copy of its
 * proxy that went through the binary formatter. A call goes from the calling proxy to a loopback
 * invoker, which passes the bytes to the owning list and brings back the answer or the exception.
 * The invoker also records what was sent and can flip option bits on the way, which drives the
 * refusal tests. Preparer has to run before a test uses the service, the invoker or the remote
 * interface.
 */
#include "serialisation/ProxyServiceInvocable.h"

#include "serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/CallbackStatutOperation.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/FormateurTexte.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/JournalInvocationsServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Quorlin;

namespace ProxyServiceInvocableTest {

namespace {

struct IServiceEssaiAppels : IInterface {
  // The text of this GUID is repeated in the expected error message and journal lines further
  // down, so changing it here means changing it there too.
  QL_INTERFACE(IServiceEssaiAppels, IInterface, "{6D1C0F4E-2B7A-4C55-9E31-8A0F3D2B6C71}")
  // C is an output only; B goes both ways.
  virtual int32_t Calculer(int32_t A, String& B, int32_t& C) = 0;
  virtual void Echouer(const String& AClasse, const String& AMessage) = 0;
  virtual void Signaler(int32_t AValeur) = 0;
};
// Method indices follow this order after the three slots of IInterface: Calculer is 3, Echouer 4
// and Signaler 5. The journal tests check 4 and 5 in their traces, so a method inserted here
// shifts them, along with IndiceSignaler. QL_OUT keeps C out of the request, while B, a plain
// non-const reference, travels in both directions.
QL_SERVICE_INVOCABLE(IServiceEssaiAppels,
  (Calculer, A, B, QL_OUT(C)),
  (Echouer, AClasse, AMessage),
  (Signaler, AValeur))

constexpr int32_t IndiceSignaler = 5;

QL_EXCEPTION(EEssaiRefus, EExceptionSerialisable)

// The implementation: what a direct call gives is the reference.
class TImplementationEssai : public TImplemente<TObjetInterfacable, IServiceEssaiAppels> {
  QL_CLASSE(TImplementationEssai, TObjetInterfacable)
public:
  TImplementationEssai() : TImplemente(true) {}
  int32_t Calculer(int32_t A, String& B, int32_t& C) override {
    ++Appels;
    // The product is computed unsigned because signed overflow is undefined in C++. For A =
    // 2147483647 the result wraps to 2147483645.
    C = static_cast<int32_t>(static_cast<uint32_t>(A) * 3u);  // wraps, as the original arithmetic
    // The length is taken before B grows, so the result depends on the B that came in. With A = 5
    // and B = "ab", C becomes 15, B becomes "ab→5" and the result is 5 - 2 = 3.
    const int32_t avant = static_cast<int32_t>(B.size());
    B = B + u"→" + IntToStr(A);
    return A - avant;
  }
  void Echouer(const String& AClasse, const String& AMessage) override {
    ++Appels;
    // The class name given by the caller picks the exception: two serialisable classes by name,
    // and EInvalidOperation for any other text, including an unknown name.
    if (AClasse == u"EEssaiRefus") throw EEssaiRefus(AMessage);
    if (AClasse == u"EExceptionSerialisableAvecTitre") throw EExceptionSerialisableAvecTitre(AMessage, u"titre");
    throw EInvalidOperation(AMessage);
  }
  void Signaler(int32_t AValeur) override {
    ++Appels;
    Signale.push_back(AValeur);
  }
  int Appels = 0;
  std::vector<int32_t> Signale;
};

// The owning side's service: its proxy is declared once it is built.
class TServiceEssai : public TImplemente<TServiceInvocable, IServiceEssaiAppels> {
  QL_CLASSE(TServiceEssai, TServiceInvocable)
public:
  TServiceEssai(TListeProxiesServicesInvocables* AListe, uint32_t ATypesDeClient, int32_t AAutorisations)
      : TImplemente(AListe), FTypesDeClient(ATypesDeClient), FAutorisations(AAutorisations) {}
  int32_t Calculer(int32_t A, String& B, int32_t& C) override { return Reference.Calculer(A, B, C); }
  void Echouer(const String& AClasse, const String& AMessage) override {
    // The hook runs inside the call, before the failure, so a test can change the owning side
    // while the call is in progress.
    if (PendantLEchec) PendantLEchec();
    Reference.Echouer(AClasse, AMessage);
  }
  void Signaler(int32_t AValeur) override { Reference.Signaler(AValeur); }

  // The counters and received values live here, so a test can tell whether a call reached the
  // implementation or was refused before it.
  TImplementationEssai Reference;
  // Run by a failing call before it fails.
  std::function<void()> PendantLEchec;

protected:
  // Reads FTypesDeClient and FAutorisations, which are initialised after the base constructor has
  // returned; it must therefore not run from that constructor.
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEssaiAppels>(FAutorisations));
    // Signaler gets an option of its own on top of the service's. With service options 0x100, a
    // call to it must carry 0x100 | 0x40000 = 0x40100, while the other two methods carry 0x100.
    info->GetMethodeParNom(u"Signaler")->AutorisationsSpeciales = 0x40000;
    AjouterProxy(ProxyGenerique(info.Get(), FTypesDeClient, false).Get());
  }

private:
  uint32_t FTypesDeClient;
  int32_t FAutorisations;
};

// Waits for one answer of the response manager, as a synchronous invoker does.
class TAbonneAttente : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
  QL_CLASSE(TAbonneAttente, TObjetInterfacable)
public:
  TAbonneAttente() : TImplemente(true) {}
  // Keeps the bytes of the latest answer and ignores the method index, context and options.
  // Invoquer copies them out once the manager has finished.
  void ReponseRecue(int32_t, IContexteSerialisation*, const TBytes& AOctets, int32_t) override { Reponse = AOctets; }
  // Takes ownership of the exception, so it outlives the manager's call and can be rethrown from
  // Invoquer.
  void ExceptionRecue(std::unique_ptr<Exception> AException) override { Erreur = std::move(AException); }
  void Terminer(bool, const String&) override { Termine = true; }
  TBytes Reponse;
  std::unique_ptr<Exception> Erreur;
  bool Termine = false;
};

// Carries calls to the owning side's list within the process: the answer or
// the exception comes back through a response manager, the exception written
// and read as the link writes it.
class TInvocateurBoucle : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurBoucle, TObjetInterfacable)
public:
  TInvocateurBoucle(TListeProxiesServicesInvocables* AListe, uint32_t ATypeDeClient)
      : TImplemente(true), FListe(AListe), FTypeDeClient(ATypeDeClient),
        FContexte(Nouveau<TContexteSerialisation>()), FReponses(Nouveau<TGestionnaireReponsesServicesInvocables>()) {}

  uint32_t GetTypeDeClient() override { return FTypeDeClient; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }

  // The request and options are recorded first, so they show what the proxy produced even when the
  // call is then refused. A synchronous call registers a subscriber, runs the service in place and
  // routes the outcome through the response manager. The subscriber then holds either the answer
  // bytes or an exception.
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override {
    ParametresEnvoyes = AParametres;
    AutorisationsEnvoyees = AAutorisations;
    // Exclusive or flips the chosen bits: it adds a bit that was absent and removes one that was
    // present. Flipping 0x8000 in 0x100 gives 0x8100, flipping 0x100 gives 0.
    // AutorisationsEnvoyees keeps the value from before the change.
    const int32_t options = AAutorisations ^ OptionsAlterees;
    if (AAsynchrone) {
      ++EnvoisAsynchrones;
      // The service still runs before this returns, so a test can look at its effects at once. No
      // subscriber is registered, the answer is dropped, DonneesAnnexes is not sent, and an
      // exception would go straight up to the caller without passing through the formatter.
      FListe->InvoquerService(AGuidService, AIndiceMethode, AParametres, {}, Gestion.Get(), FContexte.Get(), options,
                              FTypeDeClient);
      AReponse.clear();
      return;
    }
    TRef<TAbonneAttente> abonne(Nouveau<TAbonneAttente>());
    // Registration comes before the call because the number it returns is what ties the answer or
    // the exception to this subscriber.
    const int32_t numero = FReponses->Enregistrer(abonne.Get());
    FReponses->OublierEnregistrements();
    try {
      TBytes reponse = FListe->InvoquerService(AGuidService, AIndiceMethode, AParametres, DonneesAnnexes,
                                               Gestion.Get(), FContexte.Get(), options, FTypeDeClient);
      // The final-answer index marks this as the last message for the number; the check on Termine
      // below relies on the manager then ending the subscription.
      FReponses->TransmettreReponse(numero, IndiceMethodeReponseFinale, FContexte.Get(), reponse, 0);
    } catch (const Exception& e) {
      FReponses->TransmettreException(numero, RelireException(e));
    }
    // Must hold on both paths, since an exception ends the wait just as a final answer does.
    EXPECT_TRUE(abonne->Termine);
    // Rethrows from the object that was read back, so the caller can catch it by its own class.
    // AReponse and ReponseRecue are left untouched in that case.
    if (abonne->Erreur) abonne->Erreur->Relancer();
    AReponse = abonne->Reponse;
    ReponseRecue = AReponse;
  }

  // What the owning side's link sends back for an exception, read back.
  static std::unique_ptr<Exception> RelireException(const Exception& AException) {
    std::unique_ptr<Exception> envoyee;
    // An exception that cannot be serialised is replaced by one that can, carrying its message and
    // the name of its class. EInvalidOperation("ordinaire") thus arrives as
    // EExceptionRendueSerialisable with "EInvalidOperation" as its origin class.
    if (!Est<EExceptionSerialisable>(&AException))
      envoyee = std::make_unique<EExceptionRendueSerialisable>(AException.Message(), String(AException.ClassName()));
    // Both branches are lvalues of the base class, so this binds a reference without copying. A
    // copy would slice the object down to Exception and lose the class that is about to be
    // written.
    const Exception& e = envoyee ? *envoyee : AException;
    TBytesStream flux;
    {
      // The writer lives in its own block and is destroyed before the stream is rewound for the
      // reader.
      std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
      f->EcrireException(const_cast<Exception*>(&e), TFSTout::ClasseFormat());
    }
    flux.SetPosition(0);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
    TObjet* lu = f->LireObjet(TFSTout::ClasseFormat());
    // The object read belongs to this function. If it is not an exception it is freed here and
    // null is returned; otherwise ownership passes to the unique_ptr.
    auto* exception = dynamic_cast<Exception*>(lu);
    if (!exception) {
      LibererObjet(lu);
      return nullptr;
    }
    return std::unique_ptr<Exception>(exception);
  }

  TBytes ParametresEnvoyes, ReponseRecue;
  int32_t AutorisationsEnvoyees = 0;
  // Stays in force from one call to the next until a test sets it again, so a test that goes on
  // with normal calls has to put it back to 0.
  int32_t OptionsAlterees = 0;  // bits flipped on the way
  int EnvoisAsynchrones = 0;
  // Sent with synchronous calls. The owning side reads it through Gestion, which has to be set for
  // the session transaction to appear.
  TBytes DonneesAnnexes;
  TRef<IGestionDonneesAnnexes> Gestion;

private:
  // Not owned: the list must outlive this invoker.
  TListeProxiesServicesInvocables* FListe;
  uint32_t FTypeDeClient;
  TRef<IContexteSerialisation> FContexte;
  TRef<IGestionnaireReponsesServicesInvocables> FReponses;
};

// A single bit, because a service's mask may cover several client kinds: mask 0x6 covers this one,
// mask 0x2 does not.
constexpr uint32_t TypeClientEssai = 0x4;

// An owning side with one service, and a calling side whose proxy was
// received from it (the way peers get their proxies).
struct TFixtureAppels : ::testing::Test {
  static void SetUpTestSuite() {
    // Declares the three exception classes that cross the stream in these tests, once for the
    // suite and before any of them is read back.
    EExceptionSerialisable::DeclarerMetaInfoClasse<EEssaiRefus>();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisableAvecTitre>();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionRendueSerialisable>();
  }

  // Builds both sides in dependency order. Constructing the service files its proxy in the owning
  // list, which is why GetProxy works on the line after next. The proxy is then copied through the
  // formatter, given the invoker and filed in the calling list, from which Distant is obtained.
  // The ASSERT at the end leaves this helper but does not by itself stop the calling test.
  void Preparer(uint32_t ATypesDeClient = TousLesTypesDeClient, int32_t AAutorisations = 0x100,
                uint32_t ATypeDeClient = TypeClientEssai) {
    Service = Nouveau<TServiceEssai>(&ListeProprietaire, ATypesDeClient, AAutorisations);
    Invocateur = Nouveau<TInvocateurBoucle>(&ListeProprietaire, ATypeDeClient);
    TRef<IProxyServiceInvocable> proxy = RecevoirProxy(ListeProprietaire.GetProxy(IServiceEssaiAppels::IID).Get());
    proxy->SetInvocateur(Invocateur.Get());
    ListeAppelante.AjouterProxy(proxy.Get());
    Distant = Supports<IServiceEssaiAppels>(ListeAppelante.GetServiceDeGuid(IServiceEssaiAppels::IID));
    ASSERT_TRUE(Distant);
  }

  // Writes a proxy as the owning side sends it and reads it back.
  static TRef<IProxyServiceInvocable> RecevoirProxy(IProxyServiceInvocable* AProxy) {
    TBytesStream flux;
    {
      std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
      f->EcrireObjet(AProxy, TFSTout::ClasseFormat());
    }
    flux.SetPosition(0);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
    return Supports<IProxyServiceInvocable>(f->LireInterface(TFSTout::ClasseFormat()));
  }

  // Members are destroyed in reverse order: Distant, then Invocateur, then the calling list, and
  // the owning list last. The invoker's raw pointer to the owning list relies on this.
  TListeProxiesServicesInvocables ListeProprietaire, ListeAppelante;
  TServiceEssai* Service = nullptr;  // held by its proxy in ListeProprietaire
  TRef<TInvocateurBoucle> Invocateur;
  TRef<IServiceEssaiAppels> Distant;
};

// Takes ints so that values above 127, such as 0xE2, can be listed without a cast for each.
TBytes Octets(std::initializer_list<int> AOctets) {
  TBytes r;
  for (int o : AOctets) r.push_back(static_cast<uint8_t>(o));
  return r;
}

TEST_F(TFixtureAppels, LesEntreesPartentDansLOrdreEtLesSortiesReviennentALEnvers) {
  Preparer();
  String b = u"ab";
  // An arbitrary starting value: 77 must not show up in the request, since C is an output.
  int32_t c = 77;
  const int32_t r = Distant->Calculer(5, b, c);

  // A, then B.
  EXPECT_EQ(Invocateur->ParametresEnvoyes, Octets({5, 0, 0, 0, /**/ 2, 0, 0, 0, 'a', 'b'}));
  // C, then B, then the result.
  EXPECT_EQ(Invocateur->ReponseRecue, Octets({15, 0, 0, 0, /**/ 6, 0, 0, 0, 'a', 'b', 0xE2, 0x86, 0x92, '5',
                                              /**/ 3, 0, 0, 0}));
  EXPECT_EQ(r, 3);
  EXPECT_EQ(b, u"ab→5");
  EXPECT_EQ(c, 15);
  // Service options, then the method's.
  EXPECT_EQ(Invocateur->AutorisationsEnvoyees, 0x100);
}

TEST_F(TFixtureAppels, UnAppelParLeProxyDonneCeQueDonneUnAppelDirect) {
  Preparer();
  struct Cas {
    int32_t A;
    String B;
  };
  // The cases cover an empty string, a negative number with a non-ASCII character, a product that
  // wraps, and a string whose length does not fit in one byte.
  const Cas cas[] = {{0, u""}, {-7, u"é"}, {2147483647, u"long texte avec accents : àéîõü"}, {42, String(300, u'x')}};
  TImplementationEssai direct;
  for (const Cas& k : cas) {
    String bDirect = k.B, bDistant = k.B;
    int32_t cDirect = -1, cDistant = -1;
    const int32_t rDirect = direct.Calculer(k.A, bDirect, cDirect);
    const int32_t rDistant = Distant->Calculer(k.A, bDistant, cDistant);
    EXPECT_EQ(rDistant, rDirect) << k.A;
    EXPECT_EQ(bDistant, bDirect) << k.A;
    EXPECT_EQ(cDistant, cDirect) << k.A;
  }
  // The direct calls went to a separate object with its own counter, so this counts the remote
  // ones: one per case, with no repeated call.
  EXPECT_EQ(Service->Reference.Appels, static_cast<int>(std::size(cas)));
}

TEST_F(TFixtureAppels, UneExceptionDeLImplementationArriveChezLAppelant) {
  Preparer();
  // Serialisable exceptions keep their class; the others arrive as the
  // serialisable form that names their class.
  try {
    Distant->Echouer(u"EEssaiRefus", u"accès refusé à « Dupont »");
    // Reached when nothing was thrown. An exception of another class matches no handler here,
    // leaves the test body and is reported by the test framework as a failure.
    FAIL();
  } catch (const EEssaiRefus& e) {
    EXPECT_EQ(e.ClasseDe().ClassName(), u"EEssaiRefus");
    EXPECT_EQ(e.Message(), u"accès refusé à « Dupont »");
  }
  try {
    Distant->Echouer(u"EExceptionSerialisableAvecTitre", u"avec titre");
    FAIL();
  } catch (const EExceptionSerialisableAvecTitre& e) {
    EXPECT_EQ(e.Message(), u"avec titre");
    EXPECT_EQ(e.Titre(), u"titre");
  }
  try {
    Distant->Echouer(u"EInvalidOperation", u"ordinaire");
    FAIL();
  } catch (const EExceptionRendueSerialisable& e) {
    EXPECT_EQ(e.Message(), u"ordinaire");
    EXPECT_EQ(e.NomClasseExceptionOrigine(), u"EInvalidOperation");
  }
  // The proxy is still usable afterwards.
  String b = u"x";
  int32_t c = 0;
  // 1 minus the length of "x" gives 0.
  EXPECT_EQ(Distant->Calculer(1, b, c), 0);
}

TEST_F(TFixtureAppels, SeulsLesBitsDeTransportEchappentALaVerificationDesOptions) {
  Preparer();
  struct Cas {
    int32_t Bit;
    bool Accepte;
  };
  // The first five bits may change on the way without the call being refused. The others are
  // refused whether the flip adds a bit or, as for 0x100, removes the one the service asks for.
  // 0x80000000 needs the cast because it exceeds the largest int32.
  const Cas cas[] = {{0x10, true},   {0x80, true},   {0x1000, true}, {0x80000, true}, {0x100000, true},
                     {0x100, false}, {0x8000, false}, {0x1, false},  {0x40000, false}, {static_cast<int32_t>(0x80000000), false}};
  for (const Cas& k : cas) {
    Invocateur->OptionsAlterees = k.Bit;
    // Taken again for each case, because the counter keeps growing with each accepted call.
    const int avant = Service->Reference.Appels;
    String b = u"b";
    int32_t c = 0;
    if (k.Accepte) {
      EXPECT_NO_THROW(Distant->Calculer(1, b, c)) << std::hex << k.Bit;
      EXPECT_EQ(Service->Reference.Appels, avant + 1) << std::hex << k.Bit;
    } else {
      try {
        Distant->Calculer(1, b, c);
        ADD_FAILURE() << std::hex << k.Bit;
      } catch (const EExceptionRendueSerialisable& e) {
        EXPECT_EQ(e.Message(), Res(RS_AutorisationsAlterees)) << std::hex << k.Bit;
      }
      EXPECT_EQ(Service->Reference.Appels, avant) << "refused before the call " << std::hex << k.Bit;
    }
  }
  // The method's own options are part of what is expected.
  Invocateur->OptionsAlterees = 0;
  Distant->Signaler(3);
  EXPECT_EQ(Invocateur->AutorisationsEnvoyees, 0x40100);
  // The flip now removes the method's own bit: 0x40100 becomes 0x100, which would do for Calculer
  // but not for Signaler. The value 4 therefore never reaches the service, and the list below
  // still holds 3 alone.
  Invocateur->OptionsAlterees = 0x40000;
  EXPECT_THROW(Distant->Signaler(4), EExceptionRendueSerialisable);
  EXPECT_EQ(Service->Reference.Signale, std::vector<int32_t>{3});
}

TEST_F(TFixtureAppels, UnPairNAtteintQueLesServicesQuiLuiSontOfferts) {
  struct Cas {
    uint32_t Masque;
    uint32_t TypeDeClient;
    bool AppelDistantPrevu;
    bool Accepte;
  };
  // A call is accepted when the mask and the client's kind share a bit: 0x6 & 0x4 is 0x4, while
  // 0x2 & 0x4 is 0. The fifth case has no common bit and passes because the proxy is marked as
  // meant for remote calls.
  const Cas cas[] = {
      {TousLesTypesDeClient, 0x4, false, true},
      {0x6, 0x4, false, true},
      {0x2, 0x4, false, false},
      {TypeDeClientLocal, 0x4, false, false},
      {TypeDeClientLocal, 0x4, true, true},  // a link service, called by the peer by design
      {TypeDeClientLocal, TypeDeClientLocal, false, true},
  };
  for (const Cas& k : cas) {
    TListeProxiesServicesInvocables proprietaire;
    // The returned pointer can be dropped because the service's proxy, filed in the list during
    // construction, keeps the service alive.
    Nouveau<TServiceEssai>(&proprietaire, k.Masque, 0);
    // The temporary reference ends with this statement; the raw pointer stays valid because the
    // list still holds the proxy.
    auto* proxy = dynamic_cast<TProxyServiceInvocable*>(proprietaire.GetProxy(IServiceEssaiAppels::IID).Get());
    ASSERT_NE(proxy, nullptr);
    proxy->SetAppelDistantPrevu(k.AppelDistantPrevu);
    // The peer forges the call without having received the proxy.
    TBytesStream flux;
    {
      std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
      // The one parameter of Signaler, written by hand in the form a proxy would give it.
      f->EcrireInteger(7);
    }
    try {
      // The service was built with options 0, so Signaler's own 0x40000 is exactly what is
      // expected. The options therefore cannot be the cause of a refusal here.
      proprietaire.InvoquerService(IServiceEssaiAppels::IID, IndiceSignaler, flux.Bytes(), {}, nullptr, nullptr,
                                   0x40000, k.TypeDeClient);
      EXPECT_TRUE(k.Accepte) << std::hex << k.Masque << " " << k.TypeDeClient;
    } catch (const EProxyNonRecense_GraveNePasIgnorer& e) {
      EXPECT_FALSE(k.Accepte) << std::hex << k.Masque << " " << k.TypeDeClient;
      EXPECT_EQ(e.Message(), u"Service non recensé {6D1C0F4E-2B7A-4C55-9E31-8A0F3D2B6C71}");
    }
  }
}

TEST_F(TFixtureAppels, LesMethodesDIInterfaceEtLesIndicesInconnusSontRefuses) {
  Preparer();
  // 0 to 2 are the slots of IInterface, 6 is one past Signaler, and -1 and 1000 are far outside
  // the table. The options are those of the service.
  for (int32_t indice : {0, 1, 2, 6, -1, 1000}) {
    EXPECT_THROW(ListeProprietaire.InvoquerService(IServiceEssaiAppels::IID, indice, {}, {}, nullptr, nullptr, 0x100,
                                                   TypeClientEssai),
                 Exception)
        << indice;
  }
  // The service is still there and well.
  String b;
  int32_t c = 0;
  EXPECT_EQ(Distant->Calculer(2, b, c), 2);
}

TEST_F(TFixtureAppels, UnProxyAsynchroneNAttendRienEnRetour) {
  Preparer();
  auto* recu = dynamic_cast<TProxyGeneriqueServiceInvocable*>(ListeAppelante.GetProxy(IServiceEssaiAppels::IID).Get());
  ASSERT_NE(recu, nullptr);
  EXPECT_FALSE(recu->EstAsynchronable()) << "Calculer has outputs";
  // The status callbacks have no outputs.
  TRef<TInfoServiceInvocableAuto> signal(NouvelleInfoServiceInvocable<ICallbackStatutOperation>());
  EXPECT_TRUE(TRef<TProxyGeneriqueServiceInvocable>(
                  Nouveau<TProxyGeneriqueServiceInvocable>(signal.Get(), TousLesTypesDeClient, true))
                  ->EstAsynchronable());

  // This description is built on the calling side rather than received, so it has to repeat the
  // options of the owning side. Without the next line Signaler would be sent with 0x100 instead of
  // 0x40100 and be refused.
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEssaiAppels>(0x100));
  info->GetMethodeParNom(u"Signaler")->AutorisationsSpeciales = 0x40000;
  TRef<TProxyGeneriqueServiceInvocable> asynchrone(
      Nouveau<TProxyGeneriqueServiceInvocable>(info.Get(), TousLesTypesDeClient, true));
  asynchrone->SetInvocateur(Invocateur.Get());
  auto s = Supports<IServiceEssaiAppels>(asynchrone.Get());
  ASSERT_TRUE(s);
  // Signaler has no output and the proxy was created with the asynchronous flag, so the invoker is
  // asked not to wait.
  s->Signaler(9);
  EXPECT_EQ(Invocateur->EnvoisAsynchrones, 1);
  EXPECT_EQ(Service->Reference.Signale, std::vector<int32_t>{9});
  // A call with outputs on the same proxy still waits for them.
  String b = u"ab";
  int32_t c = 0;
  EXPECT_EQ(s->Calculer(5, b, c), 3);
  EXPECT_EQ(c, 15);
  EXPECT_EQ(b, u"ab→5");
  // Still 1: Calculer took the synchronous path although the proxy is asynchronous.
  EXPECT_EQ(Invocateur->EnvoisAsynchrones, 1);
}

TEST_F(TFixtureAppels, LeProxyRecuAPourMasqueTousLesClientsNiServiceNiInvocateur) {
  // The service is offered to kind 0x2 alone, so the wider mask expected below can be told apart
  // from the sender's own.
  Preparer(0x2, 0x100, 0x2);
  TRef<IProxyServiceInvocable> recu = RecevoirProxy(ListeProprietaire.GetProxy(IServiceEssaiAppels::IID).Get());
  ASSERT_TRUE(recu);
  EXPECT_EQ(recu->GetGuidService(), IServiceEssaiAppels::IID);
  EXPECT_EQ(recu->GetTypesDeClient(), TousLesTypesDeClient);
  EXPECT_FALSE(recu->GetService());
  EXPECT_FALSE(recu->GetInvocateur());
  auto info = Supports<IAvecInfoServiceInvocable>(recu)->GetInfoService();
  EXPECT_EQ(info->GetNomService(), u"IServiceEssaiAppels");
  // Unlike the mask, the options of the service and of the method do travel with the description;
  // the proxy needs them to send the options the owner checks.
  EXPECT_EQ(info->GetAutorisationsSpeciales(), 0x100);
  EXPECT_EQ(info->GetMethodeParNom(u"Signaler")->AutorisationsSpeciales, 0x40000);
  // Without an invoker, a call says so.
  auto s = Supports<IServiceEssaiAppels>(recu);
  ASSERT_TRUE(s);
  EXPECT_THROW(s->Signaler(1), Exception);
}

// --- The list ---------------------------------------------------------------

const TGUID GuidA = TGUID::De("{11111111-0000-0000-0000-000000000001}");
const TGUID GuidB = TGUID::De("{11111111-0000-0000-0000-000000000002}");
const TGUID GuidC = TGUID::De("{11111111-0000-0000-0000-000000000003}");

TEST(ListeProxiesServicesInvocables, RecensementRemplacementEtOffreParTypeDeClient) {
  TListeProxiesServicesInvocables liste;
  TRef<IProxyServiceInvocable> a1 = ProxyLocal(GuidA);
  TRef<IProxyServiceInvocable> a2 = ProxyLocal(GuidA);
  liste.AjouterProxy(a1.Get());
  liste.AjouterProxy(a2.Get());
  EXPECT_TRUE(liste.ProxyRecense(GuidA));
  // Two proxies with the same GUID do not coexist: the later one replaces the earlier.
  EXPECT_EQ(liste.GetProxy(GuidA).Get(), a2.Get());

  liste.SetProxy(GuidC, nullptr);  // unknown: nothing happens
  EXPECT_FALSE(liste.ProxyRecense(GuidC));
  try {
    liste.GetProxy(GuidC);
    FAIL();
  } catch (const EProxyNonRecense_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Service non recensé {11111111-0000-0000-0000-000000000003}");
  }
  TRef<IInterface> service;
  // The two lookups differ on an unknown GUID: the Try form returns false, the other throws.
  EXPECT_FALSE(liste.TryGetServiceDeGuid(GuidC, service));
  EXPECT_THROW(liste.GetServiceDeGuid(GuidC), EProxyNonRecense_GraveNePasIgnorer);

  // The local-service proxy has the local mask; one is offered to every
  // client, one to client kind 2 only.
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEssaiAppels>());
  TRef<IProxyServiceInvocable> general = ProxyGenerique(info.Get(), TousLesTypesDeClient, false);
  TRef<IProxyServiceInvocable> client2 = ProxyGenerique(info.Get(), 0x2, false);
  // Both proxies share one description, hence one service GUID. Filing this one under GuidC and
  // the next under its own GUID lets them stand side by side in the list.
  liste.SetProxy(GuidC, client2.Get());
  liste.AjouterProxy(general.Get());  // under the service's GUID

  auto ensemble = [&](uint32_t ATypeDeClient) {
    std::vector<IProxyServiceInvocable*> r;
    // The pointers are sorted on both sides of the comparison, so the test does not depend on the
    // order in which the list returns its proxies.
    for (auto& p : liste.TableauProxies(ATypeDeClient)) r.push_back(p.Get());
    std::sort(r.begin(), r.end());
    return r;
  };
  auto trie = [](std::vector<IProxyServiceInvocable*> A) {
    std::sort(A.begin(), A.end());
    return A;
  };
  // Kind 0 has no bit in common with any mask, not even the one that covers every client.
  EXPECT_TRUE(liste.TableauProxies(0).empty());
  EXPECT_EQ(ensemble(TypeDeClientLocal), trie({a2.Get(), general.Get()}));
  EXPECT_EQ(ensemble(0x2), trie({general.Get(), client2.Get()}));

  // A null proxy removes the entry when the GUID is known, whereas for the unknown GuidC above it
  // did nothing.
  liste.SetProxy(GuidA, nullptr);
  EXPECT_FALSE(liste.ProxyRecense(GuidA));
  liste.Vider();
  EXPECT_TRUE(liste.TableauProxies(TousLesTypesDeClient).empty());
}

TEST_F(TFixtureAppels, LeServiceParGuidEstLImplementationChezLeProprietaireEtLeProxyChezLAppelant) {
  Preparer();
  TRef<IInterface> proprietaire, appelant;
  ASSERT_TRUE(ListeProprietaire.TryGetServiceDeGuid(IServiceEssaiAppels::IID, proprietaire));
  ASSERT_TRUE(ListeAppelante.TryGetServiceDeGuid(IServiceEssaiAppels::IID, appelant));
  // Service is converted to its interface before the comparison, because the address of an
  // interface base can differ from that of the whole object.
  EXPECT_EQ(static_cast<void*>(proprietaire.Get()), static_cast<void*>(static_cast<IServiceEssaiAppels*>(Service)));
  // The calling side's object counts on its proxy and answers like the service.
  auto s = Supports<IServiceEssaiAppels>(appelant);
  String b = u"q";
  int32_t c = 0;
  s->Calculer(4, b, c);
  EXPECT_EQ(c, 12);
  EXPECT_EQ(Service->Reference.Appels, 1);
}

TEST(ProxyServiceLocal, RefuseLInvocationDistante) {
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(ProxyLocal(GuidA).Get());
  EXPECT_EQ(liste.GetProxy(GuidA)->GetTypesDeClient(), TypeDeClientLocal);
  try {
    // The client kind matches the proxy's local mask, so the call is not turned away for its kind;
    // the refusal comes from the type of proxy, as the message shows.
    liste.InvoquerService(GuidA, 3, {}, {}, nullptr, nullptr, 0, TypeDeClientLocal);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"L'invocation à distance n'est pas autorisée pour ce type de service");
  }
}

// --- Transactions and the journal around a call -----------------------------

class TJournalEssai : public TImplemente<TObjetInterfacable, IJournalInvocationsServices> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  // Keeps a reference to the test's vector, which must outlive the journal. The transactions write
  // to the same vector, so the order of the two kinds of trace can be checked.
  TJournalEssai(std::vector<std::string>& ATraces) : TImplemente(true), FTraces(ATraces) {}
  void JournaliserInvocation(const String& ANomService, const String& ANomMethode) override {
    // Lines are built by the static functions of TJournalInvocationsServices, so the expected
    // texts also check their format.
    FTraces.push_back(U8(TJournalInvocationsServices::LigneInvocation(ANomService, ANomMethode)));
  }
  void JournaliserException(const std::exception& AException, const TGUID& AGuidService, int32_t AIndiceMethode,
                            int32_t AAutorisations) override {
    FTraces.push_back(
        U8(TJournalInvocationsServices::LigneException(AException, AGuidService, AIndiceMethode, AAutorisations)));
  }
  void JournaliserInformation(const String& ATexte) override { FTraces.push_back(U8(ATexte)); }

private:
  std::vector<std::string>& FTraces;
};

class TTransactionTrace : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionTrace, TObjetInterfacable)
public:
  TTransactionTrace(std::vector<std::string>& ATraces, String ASession)
      : TImplemente(true), FTraces(ATraces), FSession(std::move(ASession)) {}
  void Debuter(IJournalInvocationsServices* AJournal) override {
    // The trace is written before the possible throw, so a refused session still leaves its
    // "Debuter" line.
    FTraces.push_back("Debuter " + U8(FSession) + (AJournal ? " avec journal" : ""));
    if (FSession == u"expirée") throw EEssaiRefus(u"session expirée");
  }
  void Terminer(bool ASucces) override { FTraces.push_back(std::string("Terminer ") + (ASucces ? "1" : "0")); }

private:
  std::vector<std::string>& FTraces;
  String FSession;
};

// Plays both ends of the annex data: the test writes the session name through it, and the owning
// side reads the name back and gets a transaction for that session.
class TGestionSession : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
  QL_CLASSE(TGestionSession, TObjetInterfacable)
public:
  TGestionSession(std::vector<std::string>& ATraces) : TImplemente(true), FTraces(ATraces) {}
  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t) override { AFormateur->EcrireString(Session); }
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t) override {
    return TRef<ITransactionBackendServices>(Nouveau<TTransactionTrace>(FTraces, AFormateur->LireString()));
  }
  String Session;

private:
  std::vector<std::string>& FTraces;
};

TEST_F(TFixtureAppels, LaTransactionDesDonneesAnnexesEntoureLAppelEtLeJournalLeSuit) {
  Preparer();
  std::vector<std::string> traces;
  ListeProprietaire.FJournalInvocations = Nouveau<TJournalEssai>(traces);
  TRef<TGestionSession> gestion(Nouveau<TGestionSession>(traces));
  Invocateur->Gestion = gestion.Get();
  auto annexes = [&](const String& ASession) {
    TBytesStream flux;
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
    gestion->Session = ASession;
    gestion->EcrireDonneesAnnexes(static_cast<IBinaryFormatter*>(f.get()), 0);
    // The formatter is destroyed before the bytes are taken, so nothing it might still write is
    // missed.
    f.reset();
    return flux.Bytes();
  };
  const std::string guid = "{6D1C0F4E-2B7A-4C55-9E31-8A0F3D2B6C71}";

  Invocateur->DonneesAnnexes = annexes(u"s1");
  Distant->Signaler(1);
  // The transaction opens before the invocation is journalled and closes after the service has
  // returned.
  EXPECT_EQ(traces, (std::vector<std::string>{"Debuter s1 avec journal",
                                               "Service invoqué : IServiceEssaiAppels.Signaler", "Terminer 1"}));

  traces.clear();
  EXPECT_THROW(Distant->Echouer(u"EEssaiRefus", u"non"), EEssaiRefus);
  // The failure is journalled while the transaction is still open, then the transaction ends with
  // 0. The line gives the method index, 4 for Echouer, and the options in hexadecimal.
  EXPECT_EQ(traces, (std::vector<std::string>{"Debuter s1 avec journal",
                                               "Service invoqué : IServiceEssaiAppels.Echouer",
                                               "[EEssaiRefus - " + guid + ", 4 - 00000100] non", "Terminer 0"}));

  traces.clear();
  Invocateur->DonneesAnnexes = annexes(u"expirée");
  EXPECT_THROW(Distant->Signaler(2), EEssaiRefus);
  // When opening the session fails, the service is not called: there is no invocation line, and no
  // "Terminer" for a transaction that never began. The exception is journalled all the same.
  EXPECT_EQ(traces, (std::vector<std::string>{"Debuter expirée avec journal",
                                               "[EEssaiRefus - " + guid + ", 5 - 00040100] session expirée"}));
  EXPECT_EQ(Service->Reference.Signale, std::vector<int32_t>{1});

  // Marking a call as carrying no annex data skips the session, so it passes
  // only for a service that expects it.
  traces.clear();
  // The expired session's data is still attached, yet no "Debuter" appears because the flag makes
  // the owning side skip it. The flag turns 0x40100 into 0x48100, and the option check then
  // refuses the call, after the invocation line has been written.
  Invocateur->OptionsAlterees = AutorisationSansDonneesAnnexes;
  EXPECT_THROW(Distant->Signaler(3), EExceptionRendueSerialisable);
  EXPECT_EQ(traces, (std::vector<std::string>{"Service invoqué : IServiceEssaiAppels.Signaler",
                                               "[Exception - " + guid + ", 5 - 00048100] " +
                                                   U8(Res(RS_AutorisationsAlterees))}));
  EXPECT_EQ(Service->Reference.Signale, std::vector<int32_t>{1});
  // The journal refers to the local vector, which dies before the fixture's list, so it is
  // detached here.
  ListeProprietaire.FJournalInvocations = nullptr;
}

// A call that takes the list's journal away (a base replaced under its own
// services does) and then fails: the failure goes to the journal the call
// began with, which goes only afterwards.
TEST_F(TFixtureAppels, UnJournalRetirePendantLAppelJournaliseEncoreSonEchec) {
  class TJournalLibere : public TJournalEssai {
  public:
    // The vector is kept a second time because the base class holds its own reference as private.
    TJournalLibere(std::vector<std::string>& ATraces) : TJournalEssai(ATraces), FFin(ATraces) {}
    ~TJournalLibere() override { FFin.push_back("journal libéré"); }

  private:
    std::vector<std::string>& FFin;
  };
  Preparer();
  std::vector<std::string> traces;
  ListeProprietaire.FJournalInvocations = Nouveau<TJournalLibere>(traces);
  // Drops the list's reference in the middle of the call. From then on the journal lives only as
  // long as the running call holds on to it.
  Service->PendantLEchec = [&] { ListeProprietaire.FJournalInvocations = nullptr; };
  EXPECT_THROW(Distant->Echouer(u"EEssaiRefus", u"non"), EEssaiRefus);
  // No annex data manager is set, so no transaction lines appear: the three entries are the
  // invocation, the failure and the release. An ASSERT, because the lines below index into the
  // vector.
  ASSERT_EQ(traces.size(), 3u);
  EXPECT_EQ(traces[0], "Service invoqué : IServiceEssaiAppels.Echouer");
  // rfind limited to position 0 tests for a prefix.
  EXPECT_EQ(traces[1].rfind("[EEssaiRefus - ", 0), 0u) << traces[1];
  EXPECT_EQ(traces[2], "journal libéré");
}

} // namespace

namespace {

TEST(ProxyServiceInvocable, FormeDeTrace) {
  TRef<IProxyServiceInvocable> local = ProxyLocal(GuidA);
  const String xml = ObjetEnXml(local.Get());
  // The expected text stops at the opening tag, so the order of the elements is checked but not
  // the value of the last one.
  EXPECT_NE(xml.find(u"<Classe>TProxyServiceLocal</Classe><Service>{11111111-0000-0000-0000-000000000001}</Service>"
                     u"<AsynchronePossible>"),
            String::npos)
      << U8(xml);
  // The generic proxy adds its description.
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<ICallbackStatutOperation>());
  TRef<IProxyServiceInvocable> generique = ProxyGenerique(info.Get(), TypeDeClientLocal, true);
  const String xmlGenerique = ObjetEnXml(generique.Get());
  EXPECT_NE(xmlGenerique.find(u"<Classe>TProxyGeneriqueServiceInvocable</Classe>"), String::npos) << U8(xmlGenerique);
  EXPECT_NE(xmlGenerique.find(u"<NomService>ICallbackStatutOperation</NomService>"), String::npos) << U8(xmlGenerique);
}

} // namespace

// --- Descriptions received from a peer --------------------------------------

}  // namespace ProxyServiceInvocableTest

namespace Quorlin {
struct TypePointEssai {
  int32_t X = 0;
  String Nom;
};
// Lists the fields that are serialised, so a field added to the structure has to be added here to
// travel with it.
QL_CHAMPS(TypePointEssai, X, Nom)

struct IServiceEssaiPoints : IInterface {
  QL_INTERFACE(IServiceEssaiPoints, IInterface, "{3E8F2A41-5B6C-4D7E-8F90-A1B2C3D4E5F6}")
  virtual int32_t Deplacer(const TypePointEssai& APoint, std::vector<int32_t>& AValeurs) = 0;
};
// APoint is a const reference and goes in one direction; AValeurs is a non-const reference without
// QL_OUT, so it goes both ways. The altered description in the test below contradicts this second
// point.
QL_SERVICE_INVOCABLE(IServiceEssaiPoints, (Deplacer, APoint, AValeurs))
} // namespace Quorlin

namespace ProxyServiceInvocableTest {

TEST_F(TFixtureAppels, UneDescriptionRecueSeLieAuxTypesLocauxOuNeSAppellePas) {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEssaiPoints>());
  TRef<TProxyGeneriqueServiceInvocable> envoye(
      Nouveau<TProxyGeneriqueServiceInvocable>(info.Get(), TousLesTypesDeClient, true));
  // The record and the array come back bound to this process's C++ types.
  TRef<IProxyServiceInvocable> recu = RecevoirProxy(envoye.Get());
  ASSERT_TRUE(recu);
  auto lue = Supports<IAvecInfoServiceInvocable>(recu)->GetInfoService();
  // 3 is Deplacer, the first method after the slots of IInterface.
  TInfoMethodeServiceInvocable* m = lue->GetMethode(3);
  for (int32_t k = 0; k < m->NombreParametres(); ++k)
    EXPECT_NE(m->InfoParametre(k)->Serialisateur()->TypeValeur(), nullptr) << k;

  // A peer whose description differs in a parameter's way of passing cannot
  // be called here: its proxy comes without the service's interface (and a
  // peer's list leaves it out), the rest of what it sends still reads.
  TRef<TInfoServiceInvocableAuto> differente(NouvelleInfoServiceInvocable<IServiceEssaiPoints>());
  TInfoMethodeServiceInvocable* md = differente->GetMethode(3);
  // Marks the last parameter as input only, while the local C++ signature expects it to come back
  // modified.
  md->InfoParametre(md->NombreParametres() - 1)->ModesAPriori = TypeModesParametre{TypeModeParametre::mpEntrant};
  TRef<TProxyGeneriqueServiceInvocable> faux(
      Nouveau<TProxyGeneriqueServiceInvocable>(differente.Get(), TousLesTypesDeClient, true));
  TRef<IProxyServiceInvocable> recuFaux = RecevoirProxy(faux.Get());
  ASSERT_TRUE(recuFaux);
  EXPECT_FALSE(Supports<IServiceEssaiPoints>(recuFaux));
  // The untouched description takes the same route and does give the interface, so the missing
  // interface above is due to the changed mode and not to the transfer.
  EXPECT_TRUE(Supports<IServiceEssaiPoints>(RecevoirProxy(envoye.Get())));
}

}  // namespace ProxyServiceInvocableTest
