#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Quorlin {
struct INotifEssai : IInterface {
  QL_INTERFACE(INotifEssai, IInterface, "{5C2D7E90-1A3B-4C4D-9E8F-0A1B2C3D4E5F}")
  virtual void SurAjoutMessage(const String& ATexte, int32_t ANumero) = 0;
  virtual void SurFin() = 0;
};
QL_SERVICE_INVOCABLE(INotifEssai, (SurAjoutMessage, ATexte, ANumero), (SurFin))
} // namespace Quorlin

namespace GestionnaireInvocateursMultiplesCSTest {

using namespace Quorlin;

namespace {

constexpr uint32_t MasqueNotif = 128;
constexpr uint32_t TypeClientPair = 128;

class TAbonneEssai : public TImplemente<TObjetInterfacable, INotifEssai> {
  QL_CLASSE(TAbonneEssai, TObjetInterfacable)
public:
  explicit TAbonneEssai(bool AEchoue = false) : FEchoue(AEchoue) {}
  void SurAjoutMessage(const String& ATexte, int32_t ANumero) override {
    Recus.push_back(ATexte + u"#" + IntToStr(ANumero));
    if (FEchoue) throw EInvalidOperation(u"abonné en panne");
  }
  void SurFin() override { Recus.push_back(u"fin"); }
  std::vector<String> Recus;

private:
  bool FEchoue;
};

// Stands for the link to one peer: every asynchronous call is executed at
// once by the peer's manager.
class TInvocateurVersPair : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurVersPair, TObjetInterfacable)
public:
  explicit TInvocateurVersPair(TGestionnaireInvocateursMultiplesCS* APair)
      : TImplemente(true), FPair(APair), FContexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return TypeClientPair; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override {
    ++Envois;
    EXPECT_TRUE(AAsynchrone);
    FPair->InvoquerService(AGuidService, AIndiceMethode, AParametres, {}, nullptr, FContexte.Get(), AAutorisations,
                           TypeClientPair);
    AReponse.clear();
  }
  int Envois = 0;

private:
  TGestionnaireInvocateursMultiplesCS* FPair;
  TRef<IContexteSerialisation> FContexte;
};

class TDeclNotifEssai : public TDeclProxyNotification {
  QL_CLASSE(TDeclNotifEssai, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifEssai>(0));
    info->GetMethodeParNom(u"SurAjoutMessage")->AutorisationsSpeciales = 256;
    DeclarerProxy(ProxyGenerique(info.Get(), MasqueNotif, true).Get());
  }
};

// Writes a proxy as a peer sends it and reads it back.
TRef<IProxyServiceInvocable> RecevoirProxy(IProxyServiceInvocable* AProxy) {
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
    f->EcrireObjet(AProxy, TFSTout::ClasseFormat());
  }
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
  return Supports<IProxyServiceInvocable>(f->LireInterface(TFSTout::ClasseFormat()));
}

// A sending process and the interlocutor's manager of a receiving process,
// joined by a stand-in link.
class TFixtureNotifications : public ::testing::Test {
protected:
  void SetUp() override {
    Lien = TRef<TInvocateurVersPair>(Nouveau<TInvocateurVersPair>(&Recepteur));
    TDeclProxyNotification::Declarer<TDeclNotifEssai>(&Emetteur, Lien.Get());
    for (const TRef<IProxyServiceInvocable>& p : Emetteur.TableauProxies(TypeClientPair))
      Recepteur.AjouterProxy(RecevoirProxy(p.Get()).Get(),
                             TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
  }
  void Notifier(const String& ATexte, int32_t ANumero) {
    Emetteur.GetInvocateur<INotifEssai>()->Invocateur()->SurAjoutMessage(ATexte, ANumero);
  }

  TGestionnaireInvocateursMultiplesCS Emetteur, Recepteur;
  TRef<TInvocateurVersPair> Lien;
};

TEST_F(TFixtureNotifications, UneNotificationLocaleAtteintChaqueAbonneDuPair) {
  EXPECT_EQ(Emetteur.TableauProxies(TypeClientPair).size(), 1u);
  EXPECT_TRUE(Emetteur.TableauProxies(1).empty());
  EXPECT_EQ(Emetteur.GetInvocateur<INotifEssai>()->NbAbonnes(), 1);

  TRef<TAbonneEssai> a(Nouveau<TAbonneEssai>()), b(Nouveau<TAbonneEssai>());
  Recepteur.GetInvocateur<INotifEssai>()->Abonner(a.Get(), false);
  Recepteur.GetInvocateur<INotifEssai>()->Abonner(b.Get(), false);
  Notifier(u"bonjour", 7);
  Emetteur.GetInvocateur<INotifEssai>()->Invocateur()->SurFin();
  EXPECT_EQ(Lien->Envois, 2);
  for (auto* abonne : {a.Get(), b.Get()}) EXPECT_EQ(abonne->Recus, (std::vector<String>{u"bonjour#7", u"fin"}));

  // Once the sender's list is emptied nothing leaves any more.
  Emetteur.ViderListeProxies();
  EXPECT_EQ(Emetteur.GetInvocateur<INotifEssai>()->NbAbonnes(), 0);
  Notifier(u"perdu", 8);
  EXPECT_EQ(Lien->Envois, 2);
  EXPECT_EQ(a->Recus.size(), 2u);
}

TEST_F(TFixtureNotifications, SansAbonneUneNotificationNeVaNullePart) {
  EXPECT_NO_THROW(Notifier(u"personne", 1));
  EXPECT_EQ(Lien->Envois, 1);
  Emetteur.ViderListeProxies();
  EXPECT_NO_THROW(Notifier(u"personne", 2));
  EXPECT_EQ(Lien->Envois, 1);
}

TEST_F(TFixtureNotifications, UnAbonneEnEchecArreteLesSuivantsEtRemonteAuLien) {
  TRef<TAbonneEssai> panne(Nouveau<TAbonneEssai>(true)), suivant(Nouveau<TAbonneEssai>());
  Recepteur.GetInvocateur<INotifEssai>()->Abonner(panne.Get(), false);
  Recepteur.GetInvocateur<INotifEssai>()->Abonner(suivant.Get(), false);
  EXPECT_THROW(Notifier(u"x", 1), EInvalidOperation);
  EXPECT_EQ(panne->Recus.size(), 1u);
  EXPECT_TRUE(suivant->Recus.empty());
}

TEST_F(TFixtureNotifications, AbonnementAuGestionnaireDeLApplicationPuisDesabonnement) {
  TGestionnaireInvocateursMultiplesCS Application;
  TRef<TAbonneEssai> local(Nouveau<TAbonneEssai>()), global(Nouveau<TAbonneEssai>());
  Recepteur.GetInvocateur<INotifEssai>()->Abonner(local.Get(), false);
  Application.GetInvocateur<INotifEssai>()->Abonner(global.Get(), false);

  // The later association wins: a proxy has one bound service.
  Application.AbonnerProxies(&Recepteur, TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
  Notifier(u"appli", 3);
  EXPECT_TRUE(local->Recus.empty());
  EXPECT_EQ(global->Recus, std::vector<String>{u"appli#3"});

  Application.DesabonnerProxies(&Recepteur);
  for (const TRef<IProxyServiceInvocable>& p : Recepteur.TableauProxies(TousLesTypesDeClient))
    EXPECT_FALSE(p->GetService());
  // An unbound proxy has nothing to execute: the call fails instead of vanishing.
  EXPECT_THROW(Notifier(u"délié", 4), Exception);
  EXPECT_EQ(global->Recus.size(), 1u);

  Recepteur.ViderListeProxies();
  EXPECT_TRUE(Recepteur.TableauProxies(TousLesTypesDeClient).empty());
  EXPECT_THROW(Notifier(u"inconnu", 5), EProxyNonRecense_GraveNePasIgnorer);
}

TEST(GestionnaireInvocateursMultiplesCS, RefuseUnProxySansDescriptionOuDeFormeDifferente) {
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  TRef<IProxyServiceInvocable> local = ProxyLocal(INotifEssai::IID);
  for (auto assoc : {TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur,
                     TypeAssocProxyInvocateurMultiple::apiInvocateurDelencheProxy})
    EXPECT_THROW(gestionnaire.AjouterProxy(local.Get(), assoc), EInvalidCast);

  // The multicast exists with the local description; a proxy whose
  // description passes a parameter another way cannot be executed with it.
  ASSERT_TRUE(gestionnaire.GetInvocateur<INotifEssai>());
  TRef<TInfoServiceInvocableAuto> differente(NouvelleInfoServiceInvocable<INotifEssai>(0));
  TInfoMethodeServiceInvocable* m = differente->GetMethodeParNom(u"SurAjoutMessage");
  m->InfoParametre(m->NombreParametres() - 1)->Modes = TypeModesParametre{TypeModeParametre::mpSortant};
  TRef<IProxyServiceInvocable> faux = ProxyGenerique(differente.Get(), TousLesTypesDeClient, true);
  EXPECT_THROW(gestionnaire.AjouterProxy(faux.Get(), TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur),
               Exception);
  EXPECT_TRUE(gestionnaire.TableauProxies(TousLesTypesDeClient).empty());
}

} // namespace

}  // namespace GestionnaireInvocateursMultiplesCSTest
