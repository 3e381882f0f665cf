/*
 * Drives interlocutors over an in-memory link and checks routes, remote calls, notifications,
 * exceptions, timeouts and the loss of a channel. A synchronous call makes its own progress: while
 * it waits, TAttenteEssai pumps the links on its list, which delivers the request and then the
 * reply. Tests steer that wait by holding one side's messages, moving the THorlogeEssai clock, or
 * acting in SurTourVide, which runs on a turn that delivered nothing. After an asynchronous call
 * or a notification nothing waits, so the test pumps by itself. The fixtures set up services
 * before opening links, and register each link with the wait object.
 */
#include "LiaisonEssai.h"

#include "communication/Interlocuteur.h"
#include "serialisation/CallbackStatutOperation.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "tests/support/Support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace QuorlinTest {

struct IServiceEssai : IInterface {
  QL_INTERFACE(IServiceEssai, IInterface, "{3D1F8E52-6A0B-4C7E-9B1D-2E5F7A8C9D01}")
  virtual int32_t Additionner(int32_t A, int32_t B) = 0;
  virtual void Echouer(const String& AMessage) = 0;
};

struct IServiceAsyncEssai : IInterface {
  QL_INTERFACE(IServiceAsyncEssai, IInterface, "{3D1F8E52-6A0B-4C7E-9B1D-2E5F7A8C9D02}")
  virtual void LancerAsync(ICallbackStatutOperation* ACallback) = 0;
};

struct INotifEssai : IInterface {
  QL_INTERFACE(INotifEssai, IInterface, "{3D1F8E52-6A0B-4C7E-9B1D-2E5F7A8C9D03}")
  virtual void SurEvenement(int32_t AValeur) = 0;
};

} // namespace QuorlinTest

namespace Quorlin {
using QuorlinTest::IServiceEssai;
using QuorlinTest::IServiceAsyncEssai;
using QuorlinTest::INotifEssai;
// The names listed here are the ones looked up as text in DeclarerProxies (LancerAsync,
// ACallback), so a rename has to be made in both places.
QL_SERVICE_INVOCABLE(IServiceEssai, (Additionner, A, B), (Echouer, AMessage))
QL_SERVICE_INVOCABLE(IServiceAsyncEssai, (LancerAsync, ACallback))
QL_SERVICE_INVOCABLE(INotifEssai, (SurEvenement, AValeur))
} // namespace Quorlin

namespace QuorlinTest {
namespace {

// Derives from EExceptionSerialisable, so a caller across the link can catch it by this very
// class. An ordinary exception such as EConvertError comes back as EExceptionRendueSerialisable
// instead.
QL_EXCEPTION(EServiceEssai, EExceptionSerialisable)

// The owning side's services; each call notes who called.
class TServiceEssai : public TImplemente<TServiceInvocable, IServiceEssai, IServiceAsyncEssai> {
  QL_CLASSE(TServiceEssai, TServiceInvocable)
public:
  TServiceEssai(TListeProxiesServicesInvocables* AListe, IInterlocuteur* ALien)
      : TImplemente(AListe), FLien(ALien) {}

  int32_t Additionner(int32_t A, int32_t B) override {
    ++Appels;
    // Has to be read during the call, because it names the party being served at that moment.
    // Tests compare it afterwards with the identifiers of the images.
    Appelant = FLien->GetIdInterlocuteurImage();
    return A + B;
  }
  void Echouer(const String& AMessage) override {
    // Counted before the throw, so a failed call still shows in Appels.
    ++Appels;
    throw EServiceEssai(AMessage);
  }
  void LancerAsync(ICallbackStatutOperation* ACallback) override {
    ++Appels;
    // Signals success only. The end that the caller's callback also receives is not sent from
    // here; it comes from the call machinery once the method has run.
    ACallback->SignalerSucces();
  }

  int Appels = 0;
  TGUID Appelant;

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEssai>(0));
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
    TRef<TInfoServiceInvocableAuto> async(NouvelleInfoServiceInvocable<IServiceAsyncEssai>(0));
    // A callback parameter needs a serialiser of its own, set on the method's description before
    // the proxy is made from that description.
    async->GetMethodeParNom(u"LancerAsync")
        ->DefinirSerialisateurParametre(
            u"ACallback", CreerSerialisateurCallback<ICallbackStatutOperation>(nullptr, 0).Get());
    AjouterProxy(ProxyGenerique(async.Get(), TousLesTypesDeClient, true).Get());
  }

private:
  // Plain pointer that holds no reference: the interlocutor must stay alive as long as calls can
  // arrive. The fixtures make no call once they have begun to tear down.
  IInterlocuteur* FLien;
};

// The sending side's declaration of INotifEssai. SetUp registers it with B's manager, where the
// notification test then obtains its emitter.
class TDeclNotifEssai : public TDeclProxyNotification {
  QL_CLASSE(TDeclNotifEssai, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifEssai>(0));
    DeclarerProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
  }
};

class TAbonneNotifEssai : public TImplemente<TObjetInterfacable, INotifEssai> {
  QL_CLASSE(TAbonneNotifEssai, TObjetInterfacable)
public:
  void SurEvenement(int32_t AValeur) override { Recus.push_back(AValeur); }
  std::vector<int32_t> Recus;
};

// Keeps the signals in order of arrival, so one comparison checks order and count together.
// SignalerCodeEchec leaves no trace: a failure reported that way shows only as a missing entry.
class TCallbackTemoin
    : public TImplemente<TObjetInterfacable, ICallbackStatutOperation, ICallbackServiceAsynchrone> {
  QL_CLASSE(TCallbackTemoin, TObjetInterfacable)
public:
  void SignalerSucces() override { Appels.push_back(u"succès"); }
  void SignalerEchec(const String& AErreur) override { Appels.push_back(u"échec " + AErreur); }
  void SignalerCodeEchec(uint32_t, const String&) override {}
  void SignalerFin(bool AAnnule, const String&) override { Appels.push_back(AAnnule ? u"fin annulée" : u"fin"); }
  std::vector<String> Appels;
};

// Notes what an interlocutor tells its subscribers.
class TAbonneTemoin : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneTemoin, TAbonneInterlocuteurBase)
public:
  void SurConnexion(IInterlocuteur* A) override { Connexions.push_back(A); }
  void SurDeconnexion(IInterlocuteur* A) override { Deconnexions.push_back(A); }
  void SurAjoutIdentifiantImage(const TGUID& AId) override { Ajouts.push_back(AId); }
  void SurSuppressionIdentifiantImage(const TGUID& AId) override { Suppressions.push_back(AId); }
  // Counted references, so an interlocutor noted here stays alive after its owner has dropped it.
  std::vector<TRef<IInterlocuteur>> Connexions, Deconnexions;
  std::vector<TGUID> Ajouts, Suppressions;
};

// Two processes joined by one link.
class TFixtureDeuxProcessus : public ::testing::Test {
protected:
  void SetUp() override {
    Attente = TRef<TAttenteEssai>(Nouveau<TAttenteEssai>());
    A = std::make_unique<TProcessusEssai>(0xA000A8, Attente.Get());
    B = std::make_unique<TProcessusEssai>(0x100, Attente.Get());
    // The service and the notification are in place before the link opens, so B is complete when A
    // first hears of it.
    Service = TRef<TServiceEssai>(Nouveau<TServiceEssai>((*B)->GetListeProxies(), B->Principal->CommeInterlocuteur()));
    TDeclProxyNotification::Declarer<TDeclNotifEssai>(
        (*B)->GetGestionnaireInvocateursMultiplesCS(),
        CreerInvocateurNotificationInterlocuteur(B->Principal->CommeInterlocuteur(), TypeClientEssai).Get());
    // Subscribed before Ouvrir, because the declarations exchanged there already announce the
    // identifier that the routing test expects in Ajouts.
    TemoinA = TRef<TAbonneTemoin>(Nouveau<TAbonneTemoin>());
    (*A)->GetAbonnes()->Abonner(TemoinA.Get(), false);
    Liaison = std::make_unique<TLiaisonEssai>(A->Principal.Get(), B->Principal.Get());
    // Without this entry a waiting call would pump nothing: its request would stay queued until
    // the wait object gives up after ToursMax turns.
    Attente->Liaisons.push_back(Liaison.get());
    Liaison->Ouvrir();
  }
  void TearDown() override {
    // The link goes first: its destructor withdraws the declarations from both interlocutors, and
    // they should still be open then. The processes close theirs afterwards.
    Liaison.reset();
    A.reset();
    B.reset();
  }

  // A's image of B's main interlocutor.
  TRef<IInterlocuteur> ImageDeB() {
    std::vector<TRef<IInterlocuteur>> images = A->Images();
    // Null for two images as well as for none, so a duplicate image of B fails the test instead of
    // being picked at random.
    return images.size() == 1 ? images[0] : nullptr;
  }
  TRef<IServiceEssai> ServiceDistant() {
    // There must be exactly one image, since the result is used unchecked. Tests that may have
    // lost it assert ImageDeB() first.
    TRef<IInterlocuteur> image = ImageDeB();
    // The proxies are loaded before the lookup, because the service asked for below belongs to B
    // and is reached through what this call brings over.
    image->ChargerProxies(nullptr);
    return Supports<IServiceEssai>(image->GetListeProxies()->GetServiceDeGuid(IServiceEssai::IID));
  }

  // Shared by both processes, so a wait started on either side moves the same messages.
  TRef<TAttenteEssai> Attente;
  std::unique_ptr<TProcessusEssai> A, B;
  TRef<TServiceEssai> Service;
  TRef<TAbonneTemoin> TemoinA;
  std::unique_ptr<TLiaisonEssai> Liaison;
};

TEST(Interlocuteur, UnNouvelInterlocuteurNeConnaitQueLuiMeme) {
  TRef<TInterlocuteur> i(Nouveau<TInterlocuteur>(0x2000, nullptr, nullptr, false, nullptr, nullptr, false, nullptr,
                                                 nullptr));
  const auto routes = i->Routes();
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_TRUE(routes.contains(i->GetIdentifiant()));
  EXPECT_TRUE(i->EstActif());
  EXPECT_TRUE(i->GetInterlocuteursConnectes().empty());
  EXPECT_TRUE(i->GetIdentifiantsImage().empty());
  // True although ChargerProxies was not called on it.
  EXPECT_TRUE(i->ProxiesCharges());
  // Its endpoint description says who it is.
  TObjetJson* json = i->GetInfoProtection()->ObjetJson();
  EXPECT_EQ((*json)["type"], "endpoint");
  EXPECT_EQ((*json)["id"], ChaineVersUtf8(i->GetIdentifiant().EnChaine()));
  EXPECT_EQ((*json)["roles"], 0x2000);
  // The link services are offered from the start.
  EXPECT_TRUE(i->GetListeProxies()->ProxyRecense(IServiceGestionProxies::IID));
  // Activating an interlocutor that is already active must not add a second route to itself.
  i->Activer(true);
  EXPECT_EQ(i->Routes().size(), 1u);
  // Closing removes even the route to itself, hence the empty table below. Deactivating after that
  // is accepted and changes nothing.
  i->Fermer();
  EXPECT_FALSE(i->EstActif());
  EXPECT_TRUE(i->Routes().empty());
  i->Activer(false);
  EXPECT_FALSE(i->EstActif());
}

TEST_F(TFixtureDeuxProcessus, LesDeclarationsDonnentLesRoutesAttenduesEtUneImage) {
  TRef<IInterlocuteur> imageB = ImageDeB();
  ASSERT_TRUE(imageB);
  EXPECT_EQ(imageB->GetIdInterlocuteurOrig(), (*B)->GetIdentifiant());
  EXPECT_EQ(imageB->GetIdInterlocuteurDeclarant(), (*B)->GetIdentifiant());
  EXPECT_EQ(imageB->GetRoles(), 0x100);
  ASSERT_EQ(B->Images().size(), 1u);
  // The identifier B gave to its own image of A. A learns it from B's declarations, so it is at
  // once an image in B and a name of A.
  const TGUID idImageDeADansB = B->Images()[0]->GetIdentifiant();

  IIntermediaire* canalA = Liaison->Canal(0);
  // Converted to the interface type that a route stores for its next hop, so that both pointers
  // compare as the same base of the object.
  IIntermediaire* imageCommeHop = imageB.Get();
  // Four routes come from one link: A itself with no hop, B through the channel to its image, the
  // image through itself, and B's name for A through the channel back to A's main interlocutor.
  const auto routes = A->Principal->Routes();
  ASSERT_EQ(routes.size(), 4u);
  auto route = [&](const TGUID& AId) { return routes.at(AId); };
  EXPECT_EQ(route((*A)->GetIdentifiant()).Cible.Get(), A->Principal->CommeInterlocuteur());
  EXPECT_FALSE(route((*A)->GetIdentifiant()).Intermediaire);
  EXPECT_EQ(route((*B)->GetIdentifiant()).Cible.Get(), imageB.Get());
  EXPECT_EQ(route((*B)->GetIdentifiant()).Intermediaire.Get(), canalA);
  EXPECT_EQ(route(imageB->GetIdentifiant()).Cible.Get(), imageB.Get());
  EXPECT_EQ(route(imageB->GetIdentifiant()).Intermediaire.Get(), imageCommeHop);
  EXPECT_EQ(route(idImageDeADansB).Cible.Get(), A->Principal->CommeInterlocuteur());
  EXPECT_EQ(route(idImageDeADansB).Intermediaire.Get(), canalA);
  EXPECT_EQ((*A)->GetIdentifiantsImage(), std::vector<TGUID>{idImageDeADansB});
  EXPECT_EQ(TemoinA->Ajouts, std::vector<TGUID>{idImageDeADansB});

  // The image reaches B's party as itself, and the rest through A's main one.
  auto* image = dynamic_cast<TInterlocuteur*>(imageB.Get());
  ASSERT_TRUE(image);
  const auto routesImage = image->Routes();
  EXPECT_FALSE(routesImage.at(imageB->GetIdentifiant()).Intermediaire);
  EXPECT_EQ(routesImage.at((*B)->GetIdentifiant()).Cible.Get(), imageB.Get());
  // Apart from its own identifier, which was checked above, the image has no channel of its own:
  // its next hop is A's main interlocutor for the whole table.
  for (const auto& [id, r] : routesImage) {
    if (id == imageB->GetIdentifiant()) continue;
    EXPECT_EQ(r.Intermediaire.Get(), static_cast<IIntermediaire*>(A->Principal.Get()));
  }
  EXPECT_EQ(imageB->GetInterlocuteursConnectes().size(), 1u);
  // Pomper catches what a delivery throws and stores it here, so a refused declaration would
  // otherwise pass unnoticed.
  EXPECT_TRUE(Liaison->Erreurs.empty());
}

TEST_F(TFixtureDeuxProcessus, LImageChargeLesProxiesDuPairEtLAppelSynchroneRendSonResultat) {
  TRef<IServiceEssai> service = ServiceDistant();
  ASSERT_TRUE(service);
  EXPECT_TRUE(ImageDeB()->ProxiesCharges());
  // The request is queued for B and delivered on one turn of the wait; the reply queued meanwhile
  // leaves on a later turn and brings back 2 + 3 = 5.
  EXPECT_EQ(service->Additionner(2, 3), 5);
  EXPECT_EQ(Service->Appels, 1);
  // The owning side knows the caller under its image's identifier.
  EXPECT_EQ((*B)->GetIdentifiantsImage(), std::vector<TGUID>{Service->Appelant});
  // The entry that waited for the reply is removed once the reply is in; one left behind would
  // pile up with each call.
  EXPECT_TRUE(ImageDeB()->GetGestionnaireReponses()->EstVide());
}

TEST_F(TFixtureDeuxProcessus, LExceptionDuServiceRevientALAppelantAvecSaClasse) {
  TRef<IServiceEssai> service = ServiceDistant();
  try {
    service->Echouer(u"disque plein");
    // Reached only if the call returned normally; an exception of another class would escape the
    // catch and fail the test too.
    FAIL();
  } catch (const EServiceEssai& e) {
    EXPECT_EQ(e.Message(), u"disque plein");
  }
}

TEST_F(TFixtureDeuxProcessus, UnAppelAsynchroneAvecCallbackRecoitSuccesPuisFinUneFois) {
  TRef<IInterlocuteur> image = ImageDeB();
  image->ChargerProxies(nullptr);
  TRef<IServiceAsyncEssai> service =
      Supports<IServiceAsyncEssai>(image->GetListeProxies()->GetServiceDeGuid(IServiceAsyncEssai::IID));
  ASSERT_TRUE(service);
  TRef<TCallbackTemoin> callback(Nouveau<TCallbackTemoin>());
  // Measured after ChargerProxies, whose own messages are recorded in the same list.
  const size_t avant = Liaison->Canal(0)->Envois.size();
  service->LancerAsync(callback.Get());
  // Sent without a request number: nothing waits.
  ASSERT_EQ(Liaison->Canal(0)->Envois.size(), avant + 1);
  EXPECT_EQ(Liaison->Canal(0)->Envois.back().IdRequete, 0);
  // The call returned right after queuing its request, so the service has not run yet; this
  // delivers the request and the signals that come back.
  Liaison->PomperTout();
  EXPECT_EQ(Service->Appels, 1);
  EXPECT_EQ(callback->Appels, (std::vector<String>{u"succès", u"fin"}));
  EXPECT_TRUE(image->GetGestionnaireReponses()->EstVide());
  // A further round proves that the end is not signalled twice.
  Liaison->PomperTout();
  EXPECT_EQ(callback->Appels.size(), 2u);
}

TEST_F(TFixtureDeuxProcessus, UneNotificationAtteintChaqueAbonneLocal) {
  // Separate from the manager of either process: it receives B's notifications only because it is
  // passed to ChargerProxies below.
  TGestionnaireInvocateursMultiplesCS gestionA;
  TRef<TAbonneNotifEssai> un(Nouveau<TAbonneNotifEssai>()), deux(Nouveau<TAbonneNotifEssai>());
  gestionA.GetInvocateur<INotifEssai>()->Abonner(un.Get(), false);
  gestionA.GetInvocateur<INotifEssai>()->Abonner(deux.Get(), false);
  TRef<INotifEssai> emetteur = (*B)->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotifEssai>()->Invocateur();

  // Before the image has B's proxies, the notification waits for them.
  emetteur->SurEvenement(7);
  Liaison->PomperTout();
  EXPECT_TRUE(un->Recus.empty());
  // Loading also hands over the 7 that was kept back, with no further PomperTout. Later
  // notifications such as 8 go straight through once pumped.
  ImageDeB()->ChargerProxies(&gestionA);
  EXPECT_EQ(un->Recus, std::vector<int32_t>{7});
  emetteur->SurEvenement(8);
  Liaison->PomperTout();
  EXPECT_EQ(un->Recus, (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(deux->Recus, (std::vector<int32_t>{7, 8}));
  // Done while gestionA still exists, since it is a local that goes away at the end of the test.
  ImageDeB()->LibererProxies(&gestionA);
}

TEST_F(TFixtureDeuxProcessus, PasseLeDelaiMaximalLAppelEnAttenteEstInterrompu) {
  TRef<IServiceEssai> service = ServiceDistant();
  // The index is the destination: messages for B stay queued in order, while those for A would
  // still pass.
  Liaison->Retenu[1] = true;  // B never answers
  const int64_t debut = THorlogeEssai::Maintenant;
  // Runs only when a turn delivered nothing. It assigns a fixed instant instead of adding to the
  // clock, so several idle turns leave the time at debut + 300001.
  Attente->SurTourVide = [&] { THorlogeEssai::Maintenant = debut + 300001; };
  try {
    service->Additionner(1, 1);
    FAIL();
  } catch (const EInterruptionAttenteReponse& e) {
    EXPECT_EQ(e.Message(), u"La durée d'exécution maximale est dépassée.");
  }
  // A call given up must leave nothing behind: no awaited reply, no exchange under watch, and no
  // interruption that would refuse the next call.
  EXPECT_TRUE(ImageDeB()->GetGestionnaireReponses()->EstVide());
  EXPECT_EQ(A->Timeout->NombreEchanges(), 0u);
  EXPECT_FALSE(A->Timeout->InterruptionEnCours());
  // The next call's deadline counts from that call.
  Attente->SurTourVide = nullptr;
  Liaison->Retenu[1] = false;
  // The request held during the timeout reaches B only now, so its reply comes when nobody waits
  // for it. That must not disturb the call below.
  Liaison->PomperTout();
  EXPECT_EQ(service->Additionner(2, 2), 4);
}

TEST_F(TFixtureDeuxProcessus, UnAppelRefuseParLInterruptionNEstPasEnvoye) {
  TRef<IServiceEssai> service = ServiceDistant();
  Liaison->Retenu[1] = true;
  String refus;
  size_t envoisAvant = 0, envoisApres = 0;
  bool fait = false;
  // Runs inside the wait of the outer call, which is the only moment when an interruption is in
  // progress and a second call can be tried.
  Attente->SurTourVide = [&] {
    // Later idle turns must not interrupt again or overwrite the two counts.
    if (std::exchange(fait, true)) return;
    A->Timeout->Interrompre(u"arrêt demandé");
    envoisAvant = Liaison->Canal(0)->Envois.size();
    refus = MessageDe([&] { service->Additionner(3, 3); });
    envoisApres = Liaison->Canal(0)->Envois.size();
  };
  // The outer call ends with the text given to Interrompre, while the nested one is refused with a
  // text of its own.
  EXPECT_EQ(MessageDe([&] { service->Additionner(1, 1); }), u"arrêt demandé");
  EXPECT_EQ(refus, u"Interruption en cours.");
  EXPECT_EQ(envoisApres, envoisAvant);
  EXPECT_TRUE(ImageDeB()->GetGestionnaireReponses()->EstVide());
  // Releases what was held for B. One execution shows that the outer request had been sent and the
  // nested one had not.
  Liaison->Retenu[1] = false;
  Liaison->PomperTout();
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(TFixtureDeuxProcessus, LaFermetureDuCanalTermineLesAppelsEnAttente) {
  TRef<IServiceEssai> service = ServiceDistant();
  // Holding a reference lets the image be questioned after A has dropped it from its connections.
  TRef<IInterlocuteur> image = ImageDeB();
  Liaison->Retenu[1] = true;
  // Closing empties the queue as well, so the held request is lost and only the closing itself can
  // end the wait.
  Attente->SurTourVide = [&] { Liaison->Fermer(); };
  EXPECT_EQ(MessageDe([&] { service->Additionner(1, 1); }), u"Le canal de communication a été fermé.");
  EXPECT_FALSE(image->EstActif());
  EXPECT_TRUE(A->Images().empty());
  // Only the route to itself is left; the other three went with the channel.
  EXPECT_EQ(A->Principal->Routes().size(), 1u);
  EXPECT_EQ(TemoinA->Suppressions.size(), 1u);
  EXPECT_EQ(A->Timeout->NombreEchanges(), 0u);
  // Sending through an image that is gone is refused at once.
  EXPECT_EQ(MessageDe([&] { service->Additionner(1, 1); }), u"Le canal de communication a été fermé.");
}

TEST_F(TFixtureDeuxProcessus, DesactiverLInterlocuteurTermineLesAppelsEnAttente) {
  TRef<IServiceEssai> service = ServiceDistant();
  Liaison->Retenu[1] = true;
  // The link stays open here: the pending call has to be ended by the deactivation alone, which
  // the connector is told of as well.
  Attente->SurTourVide = [&] { A->Principal->Activer(false); };
  EXPECT_EQ(MessageDe([&] { service->Additionner(1, 1); }), u"Le canal de communication a été fermé.");
  EXPECT_FALSE(A->Connecteur->Actif);
}

TEST_F(TFixtureDeuxProcessus, UnDoublonSurUnSecondIntermediaireEstRefuse) {
  TRef<IInterlocuteur> imageB = ImageDeB();
  const auto routesAvant = A->Principal->Routes();
  // Joins the same two interlocutors again, so B's identifiers arrive on a second channel while
  // the first still routes them.
  TLiaisonEssai seconde(A->Principal.Get(), B->Principal.Get());
  Attente->Liaisons.push_back(&seconde);
  const size_t envoisAvant = Liaison->Canal(0)->Envois.size();
  seconde.Ouvrir();
  // Pumps the first link, not the new one: the probe travels along the existing route, and its
  // answer returns the same way.
  Liaison->PomperTout();
  // A probe went along the old route, and nothing of the new channel stays.
  bool sonde = false;
  // Looks only at messages sent since the second link opened, and compares the whole options
  // value, so a message that merely shares some bits does not count.
  for (size_t i = envoisAvant; i < Liaison->Canal(0)->Envois.size(); ++i)
    sonde = sonde || Liaison->Canal(0)->Envois[i].Autorisations == OptionsSondeRoutage;
  EXPECT_TRUE(sonde);
  EXPECT_EQ(A->Images().size(), 1u);
  EXPECT_EQ(ImageDeB().Get(), imageB.Get());
  const auto routesApres = A->Principal->Routes();
  EXPECT_EQ(routesApres.size(), routesAvant.size());
  for (const auto& [id, r] : routesApres) EXPECT_NE(r.Intermediaire.Get(), static_cast<IIntermediaire*>(seconde.Canal(0)));
  EXPECT_EQ(B->Images().size(), 1u);
  // The old link still works.
  EXPECT_EQ(ServiceDistant()->Additionner(20, 22), 42);
  // The list holds plain pointers, so the local link is taken off before it is destroyed.
  Attente->Liaisons.pop_back();
}

// B left the first link (its end closed, the network cut it), A still routes
// B through it; B connects again.  A's probe along the stale route finds it
// gone: the new channel is taken as it came, without B declaring again, as
// long as the old route goes within the wait; after it, the refusal stands.
TEST_F(TFixtureDeuxProcessus, UnDoublonEstAdopteQuandLAncienCanalSeFermeATemps) {
  struct TCas {
    const char* Nom;
    int64_t AttenteAvantFermeture;
    bool Adopte;
  };
  // The two late cases frame the limit: a route that goes after 4900 is in time, one that goes
  // after 5000 is not.
  for (const TCas& cas : {TCas{"closed at once", 0, true}, TCas{"closed within the wait", 4900, true},
                          TCas{"closed too late", 5000, false}}) {
    SCOPED_TRACE(cas.Nom);
    // Each case starts from fresh processes, because the previous one used up the first link and
    // moved routes.
    TearDown();
    SetUp();
    A->Principal->DefinirHorloge(&THorlogeEssai::Lire);
    const TRef<IInterlocuteur> ancienneImage = ImageDeB();
    // B's end is gone; what A sends over the old link reaches nobody.
    B->Principal->RetirerInterlocuteursConnectes(B->Principal->GetInfosInterlocuteursConnectes(nullptr, false),
                                                 Liaison->Canal(1));
    // A's probe stays in the queue unanswered, as on a network that was cut without notice.
    Liaison->Retenu[1] = true;
    TLiaisonEssai seconde(A->Principal.Get(), B->Principal.Get());
    Attente->Liaisons.push_back(&seconde);
    seconde.Ouvrir();
    seconde.PomperTout();
    // A's routes to B's parties (not the names B gives A) through a channel.
    const auto versBPar = [&](IIntermediaire* ACanal) {
      for (const auto& [id, r] : A->Principal->Routes())
        if (r.Intermediaire.Get() == ACanal && r.Cible.Get() != A->Principal->CommeInterlocuteur()) return true;
      return false;
    };
    EXPECT_FALSE(versBPar(seconde.Canal(0))) << "taken before the old route went";
    // A's end of the old link learns of the loss.
    THorlogeEssai::Maintenant += cas.AttenteAvantFermeture;
    A->Principal->RetirerInterlocuteursConnectes(A->Principal->GetInfosInterlocuteursConnectes(nullptr, false),
                                                 Liaison->Canal(0));
    seconde.PomperTout();
    EXPECT_FALSE(ancienneImage->EstActif());
    EXPECT_EQ(versBPar(seconde.Canal(0)), cas.Adopte);
    if (cas.Adopte) {
      ASSERT_TRUE(ImageDeB());
      // The count must grow during the call, which proves that it travelled over the new channel
      // and not just that it succeeded.
      const size_t envois = seconde.Canal(0)->Envois.size();
      EXPECT_EQ(ServiceDistant()->Additionner(20, 22), 42);
      EXPECT_GT(seconde.Canal(0)->Envois.size(), envois);
    } else {
      EXPECT_TRUE(A->Images().empty());
      // The next channel B opens is taken.
      seconde.Fermer();
      // The refusal concerns the second channel only: B is accepted again as soon as it opens
      // another one.
      TLiaisonEssai troisieme(A->Principal.Get(), B->Principal.Get());
      Attente->Liaisons.push_back(&troisieme);
      troisieme.Ouvrir();
      ASSERT_TRUE(ImageDeB());
      EXPECT_EQ(ServiceDistant()->Additionner(1, 2), 3);
      troisieme.Fermer();
      Attente->Liaisons.pop_back();
    }
    seconde.Fermer();
    // Takes seconde off the list. In the refused case troisieme, added after it, has already been
    // removed, so the last entry is the right one here too.
    Attente->Liaisons.pop_back();
  }
}

// Payloads whose header does not match their length.
TEST_F(TFixtureDeuxProcessus, LesChargesMalFormeesSontRefusees) {
  const TGUID service = IServiceEssai::IID;
  TBytes requete28 = ConstruireRequete(service, 3, {}, {});
  // This request carries content, and the extra octet comes after it, so the lengths in its header
  // no longer account for the whole.
  TBytes requeteLongue = ConstruireRequete(service, 3, {1, 2}, {3});
  requeteLongue.push_back(0);
  // An empty request takes 28 octets; removing one gives the 27 of the first case, just under the
  // smallest size.
  TBytes requeteCourte = requete28;
  requeteCourte.pop_back();
  TBytes reponse5 = ConstruireReponse(false, {});
  TBytes reponseCourte(reponse5.begin(), reponse5.end() - 1);
  TBytes cle = ConstruireCle(TGUID::Nouveau(), {9});
  cle.push_back(0);
  struct TCas {
    const char* Nom;
    int32_t Autorisations;
    TBytes Donnees;
    const char16_t* Message;
  } cas[] = {
      {"requête de 27 octets", AutorisationRequete, requeteCourte, u"La requête a un format incorrect."},
      {"requête d'un octet de trop", AutorisationRequete, requeteLongue, u"La requête a un format incorrect."},
      {"requête vide de 28 octets", AutorisationRequete, requete28, u""},
      {"réponse de 4 octets", AutorisationReponse, reponseCourte, u"La réponse a un format incorrect."},
      {"réponse vide de 5 octets", AutorisationReponse, reponse5, u""},
      {"clé d'un octet de trop", AutorisationCleIntermediaire, cle, u"La réponse a un format incorrect."},
      {"fermeture de 15 octets", AutorisationFermetureIntermediaire, TBytes(15), u"La réponse a un format incorrect."},
      {"aucun genre de message", 0x100, {}, u"La requête a un format incorrect."},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Handed to B directly and not through the link, since Pomper would catch the exception and
    // store it. The identifiers are new ones, yet the malformed cases report the format and not
    // the routing.
    String message = MessageDe([&] {
      (*B)->TransmettreMessage(Liaison->Canal(1), TGUID::Nouveau(), TGUID::Nouveau(), 0, c.Autorisations, c.Donnees);
    });
    EXPECT_EQ(message, c.Message);
  }
}

TEST_F(TFixtureDeuxProcessus, UneRequeteVersUnePartieInconnueRevientEnException) {
  const TGUID inconnue = TGUID::Nouveau();
  const TGUID source = A->Principal->GetIdentifiant();
  (*B)->TransmettreMessage(Liaison->Canal(1), source, inconnue, 5, AutorisationRequete,
                           ConstruireRequete(IServiceEssai::IID, 3, {}, {}));
  // The channel records a message when it is sent, so the answer can be read without pumping.
  const TypeEnvoiEssai& retour = Liaison->Canal(1)->Envois.back();
  EXPECT_EQ(retour.IdRequete, 5);
  // Source and target are swapped: the answer speaks for the party that could not be reached,
  // under the same request number 5.
  EXPECT_EQ(retour.IdSource, inconnue);
  EXPECT_EQ(retour.IdCible, source);
  ASSERT_TRUE(retour.Autorisations & AutorisationReponse);
  bool estException = false;
  TBytes contenu;
  LireReponse(retour.Donnees, estException, contenu);
  ASSERT_TRUE(estException);
  // The caller owns the rebuilt exception. It keeps its class, unlike an ordinary one.
  std::unique_ptr<Exception> e((*B)->DeserialiserException(contenu));
  EXPECT_TRUE(dynamic_cast<ERoutageImpossible*>(e.get()));
  EXPECT_EQ(e->Message(), u"Routage impossible vers " + inconnue.EnChaine());
}

TEST_F(TFixtureDeuxProcessus, UneSourceBloqueeEstRefuseeLeTempsDuBlocage) {
  TRef<IServiceEssai> service = ServiceDistant();
  // The block is placed on the name under which B knows its caller, that is B's image of A, not on
  // A's own identifier.
  const TGUID appelant = (*B)->GetIdentifiantsImage().at(0);
  (*B)->Bloquer(appelant, 10, u"Trop de tentatives");
  EXPECT_EQ(MessageDe([&] { service->Additionner(1, 2); }), u"Trop de tentatives");
  // A duration of 10 covers 600000 on this clock, the end included: still refused at exactly
  // 600000, served at 600001.
  THorlogeEssai::Maintenant += 600000;
  EXPECT_EQ(MessageDe([&] { service->Additionner(1, 2); }), u"Trop de tentatives");
  THorlogeEssai::Maintenant += 1;
  EXPECT_EQ(service->Additionner(1, 2), 3);
  // The two refused calls did not get as far as the service.
  EXPECT_EQ(Service->Appels, 1);
}

TEST(Interlocuteur, UneExceptionOrdinaireVoyageSousSonNomDeClasse) {
  TRef<TInterlocuteur> i(Nouveau<TInterlocuteur>(0, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
  EConvertError origine(u"valeur illisible");
  // Written and read back by the same interlocutor, so no link is needed.
  std::unique_ptr<Exception> relue(i->DeserialiserException(i->SerialiserException(&origine)));
  auto* rendue = dynamic_cast<EExceptionRendueSerialisable*>(relue.get());
  ASSERT_TRUE(rendue);
  EXPECT_EQ(rendue->Message(), u"valeur illisible");
  EXPECT_EQ(rendue->NomClasseExceptionOrigine(), u"EConvertError");
  // Octets that cannot be read give back an exception that says so, where a throw would hide that
  // the remote call had failed.
  std::unique_ptr<Exception> illisible(i->DeserialiserException({1, 2, 3}));
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the detail in brackets free.
  EXPECT_EQ(illisible->Message().rfind(u"Une exception s'est produite mais n'a pas pu être transmise (", 0), 0u);
  i->Fermer();
}

TEST(Interlocuteur, LesDeclarationsMalFormeesSontRefusees) {
  auto d = TypeInfoInterlocuteursConnectesPortableEtDeclarant::Create(TGUID::Nouveau(), {});
  TypeInfoInterlocuteurConnectePortable r;
  r.Identifiant = TGUID::Nouveau();
  r.Roles = 0x8;
  d.InfoConnectes.push_back(r);
  const TBytes octets = d.Serialiser();
  const auto relue = TypeInfoInterlocuteursConnectesPortableEtDeclarant::Deserialiser(octets);
  EXPECT_EQ(relue.IdInterlocuteurDeclarant, d.IdInterlocuteurDeclarant);
  ASSERT_EQ(relue.InfoConnectes.size(), 1u);
  EXPECT_EQ(relue.InfoConnectes[0].Identifiant, r.Identifiant);
  EXPECT_EQ(relue.InfoConnectes[0].Roles, 0x8);

  TBytes version = octets;
  version[0] = 3;
  TBytes nombre = octets;
  // The count follows 4 octets of version and 16 of identifier, hence position 20. It now
  // announces more records than the single one present.
  nombre[20] = 0xFF;  // the record count, past the version and the declarant
  for (const TBytes& mauvais : {version, nombre})
    EXPECT_EQ(MessageDe([&] { TypeInfoInterlocuteursConnectesPortableEtDeclarant::Deserialiser(mauvais); }),
              u"Les informations de routage ont un format incorrect");
}

// A server process whose main interlocutor is linked to a second one of its
// own (as a base's peer is), and two client processes, each on a channel of
// its own.
class TFixtureDeuxClients : public ::testing::Test {
protected:
  void SetUp() override {
    Attente = TRef<TAttenteEssai>(Nouveau<TAttenteEssai>());
    Serveur = std::make_unique<TProcessusEssai>(0xA000A8, Attente.Get());
    Lie = TRef<TInterlocuteur>(
        Nouveau<TInterlocuteur>(0x100000, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
    // Joined before any client connects, so the declarations sent to the clients cover both
    // interlocutors and each client gets an image of either.
    RelierInterlocuteurs(Serveur->Principal->CommeInterlocuteur(), Lie->CommeInterlocuteur());
    // Offered by the linked interlocutor only, so a client's call has to pass through the main
    // one.
    Service = TRef<TServiceEssai>(Nouveau<TServiceEssai>(Lie->GetListeProxies(), Lie->CommeInterlocuteur()));
    for (int i = 0; i < 2; ++i) {
      Clients[i] = std::make_unique<TProcessusEssai>(0x100, Attente.Get());
      Liaisons[i] = std::make_unique<TLiaisonEssai>(Clients[i]->Principal.Get(), Serveur->Principal.Get());
      // All three processes share one wait object, so any waiting call pumps both links.
      Attente->Liaisons.push_back(Liaisons[i].get());
      Liaisons[i]->Ouvrir();
    }
  }
  void TearDown() override {
    for (auto& liaison : Liaisons) liaison.reset();
    for (auto& client : Clients) client.reset();
    // Not held by a TProcessusEssai, whose destructor would close it, so it is closed by hand.
    Lie->Fermer();
    Serveur.reset();
  }

  // A client's image of a party of the server.
  TRef<IInterlocuteur> Image(int AClient, const TGUID& AParty) {
    // A client has an image for each of the server's two interlocutors, so the one wanted is found
    // by the party it stands for.
    for (const TRef<IInterlocuteur>& image : Clients[AClient]->Images())
      if (image->GetIdInterlocuteurOrig() == AParty) return image;
    return nullptr;
  }
  TRef<IServiceEssai> ServiceDuLie(int AClient) {
    TRef<IInterlocuteur> image = Image(AClient, Lie->GetIdentifiant());
    // Null lets the test fail on its own assertion when the client does not know the linked
    // interlocutor.
    if (!image) return nullptr;
    image->ChargerProxies(nullptr);
    return Supports<IServiceEssai>(image->GetListeProxies()->GetServiceDeGuid(IServiceEssai::IID));
  }
  // The server's end of a client's channel.
  IIntermediaire* CanalServeur(int AClient) { return Liaisons[AClient]->Canal(1); }

  TRef<TAttenteEssai> Attente;
  std::unique_ptr<TProcessusEssai> Serveur;
  TRef<TInterlocuteur> Lie;
  TRef<TServiceEssai> Service;
  std::unique_ptr<TProcessusEssai> Clients[2];
  std::unique_ptr<TLiaisonEssai> Liaisons[2];
};

TEST_F(TFixtureDeuxClients, LesIdentifiantsDUnClientMenentASonCanalAuDelaDesInterlocuteursLies) {
  TRef<IServiceEssai> service = ServiceDuLie(0);
  ASSERT_TRUE(service);
  // The call is needed for its side effect too: it fills in Appelant, which is read next.
  ASSERT_EQ(service->Additionner(1, 2), 3);
  // The caller of the linked interlocutor is the client's image of it; the
  // session it opened on the main one was under its image of that one.
  const TGUID appelant = Service->Appelant;
  ASSERT_EQ(appelant, Image(0, Lie->GetIdentifiant())->GetIdentifiant());
  const TGUID surLePrincipal = Image(0, (*Serveur)->GetIdentifiant())->GetIdentifiant();
  const TGUID autreClient = Image(1, (*Serveur)->GetIdentifiant())->GetIdentifiant();

  IConnexionsInterlocuteur* connexions = Lie.Get();
  struct TCas {
    const char* Nom;
    TGUID Id;
    IIntermediaire* Canal;
  };
  // Identifiers of a client lead to the server's end of that client's channel, even when asked of
  // an interlocutor that holds no channel itself. Parties of the same process and unknown ones
  // have none.
  for (const TCas& cas : {TCas{"the caller", appelant, CanalServeur(0)},
                          TCas{"the same client on the main one", surLePrincipal, CanalServeur(0)},
                          TCas{"the other client", autreClient, CanalServeur(1)},
                          TCas{"a party of the server's process", (*Serveur)->GetIdentifiant(), nullptr},
                          TCas{"the interlocutor itself", Lie->GetIdentifiant(), nullptr},
                          TCas{"an unknown party", TGUID::Nouveau(), nullptr}}) {
    SCOPED_TRACE(cas.Nom);
    EXPECT_EQ(connexions->GetCanalVers(cas.Id).Get(), cas.Canal);
  }
  EXPECT_EQ(connexions->GetCibleVers(surLePrincipal).Get(), Serveur->Principal->CommeInterlocuteur());
  IInterlocuteur* lie = Lie->CommeInterlocuteur();
  // Two different names are one connection when both lead to the same channel: the first client's
  // names for the two interlocutors do, the other client's name does not.
  EXPECT_TRUE(MemeConnexion(lie, appelant, surLePrincipal));
  EXPECT_TRUE(MemeConnexion(lie, appelant, appelant));
  EXPECT_FALSE(MemeConnexion(lie, appelant, autreClient));
  // Two parties of this process are not one connection.
  EXPECT_FALSE(MemeConnexion(lie, (*Serveur)->GetIdentifiant(), Lie->GetIdentifiant()));
  EXPECT_FALSE(MemeConnexion(lie, appelant, TGUID()));

  // Once the channel is closed, the client's identifiers lead nowhere.
  Liaisons[0]->Fermer();
  EXPECT_FALSE(connexions->GetCanalVers(surLePrincipal));
  EXPECT_FALSE(MemeConnexion(lie, appelant, surLePrincipal));
}

TEST_F(TFixtureDeuxClients, UneRequeteSousLIdentifiantDUnAutreClientNEstPasServie) {
  TRef<IServiceEssai> service = ServiceDuLie(0);
  ASSERT_TRUE(service);
  ASSERT_EQ(service->Additionner(1, 2), 3);
  ASSERT_EQ(Service->Appels, 1);
  // The first client's request as it went out, replayed by the second one
  // on its own channel: its source is not reached through that channel.
  const std::vector<TypeEnvoiEssai>& envois = Liaisons[0]->Canal(0)->Envois;
  // Searched from the end, because loading the proxies sent earlier requests and the one wanted is
  // the last, the call to Additionner.
  auto requete = std::find_if(envois.rbegin(), envois.rend(),
                              [](const TypeEnvoiEssai& e) { return (e.Autorisations & AutorisationRequete) != 0; });
  ASSERT_NE(requete, envois.rend());
  // A copy, since the list may grow and move its elements while the links are pumped.
  const TypeEnvoiEssai rejouee = *requete;
  // Written on the channel itself, past the second client's interlocutor, so the first client's
  // identifier goes out unchanged as the source. The request number is a new one.
  Liaisons[1]->Canal(0)->TransmettreMessage(nullptr, rejouee.IdSource, rejouee.IdCible, rejouee.IdRequete + 1,
                                            rejouee.Autorisations, rejouee.Donnees);
  Liaisons[1]->PomperTout();
  // Pumps the first link as well, so that anything sent on to the first client would have been
  // delivered before the count is checked.
  Liaisons[0]->PomperTout();
  EXPECT_EQ(Service->Appels, 1);
  // The refusal went back on the channel the request came on.
  ASSERT_FALSE(Liaisons[1]->Canal(1)->Envois.empty());
  const TypeEnvoiEssai& refus = Liaisons[1]->Canal(1)->Envois.back();
  EXPECT_TRUE(refus.Autorisations & AutorisationReponse);
  EXPECT_EQ(refus.IdCible, rejouee.IdSource);

  // Under its own identifier the second client is served.
  TRef<IServiceEssai> sien = ServiceDuLie(1);
  ASSERT_TRUE(sien);
  EXPECT_EQ(sien->Additionner(2, 2), 4);
  EXPECT_EQ(Service->Appels, 2);
  // The caller noted this time leads to the second client's channel, so the service is told the
  // right party.
  EXPECT_EQ(Lie->GetCanalVers(Service->Appelant).Get(), CanalServeur(1));
}

} // namespace
} // namespace QuorlinTest
