#include "application/ActivationFonctionnalite.h"
#include "application/NotifieursServeur.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/DomXml.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Resultat.h"

#include "serialisation/InvocateurMultiple.h"
#include "tests/support/InterlocuteurVide.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quorlin;

namespace NotifieursServeurTest {
namespace {

// Supplies just the message; the list of sub-results used by the test below comes from the base
// class.
class TResultatTexte : public TResultat {
public:
  explicit TResultatTexte(String AMessage) : FMessage(std::move(AMessage)) {}
  String GetMessage() override { return FMessage; }

private:
  String FMessage;
};

TRef<IResultat> Resultat(const char16_t* AMessage) { return TRef<IResultat>(Nouveau<TResultatTexte>(AMessage)); }

TEST(TexteResultatAvecDetail, FormesEnLigneEtEnBloc) {
  TRef<IResultat> seul = Resultat(u"texte");
  TRef<IResultat> arbre = Resultat(u"texte");
  TRef<IResultat> a = Resultat(u"A");
  // The temporary reference dies at the end of this statement, so the parent has to hold one of
  // its own. The expected texts below, which contain A1, depend on it.
  a->AjouterSousResultat(Resultat(u"A1").Get());
  arbre->AjouterSousResultat(a.Get());
  arbre->AjouterSousResultat(Resultat(u"B").Get());

  struct Cas {
    // A plain pointer that owns nothing: the references declared above must outlive the table.
    IResultat* Resultat;
    uint32_t Options;
    const char16_t* Attendu;
  };
  // Sub-results are flattened depth first: A, then its child A1, then B, with no mark of depth in
  // either form. Inline they are joined by " - " inside parentheses; otherwise they take one line
  // each after a heading. A result without sub-results shows its message alone in both forms, and
  // a null result gives an empty text.
  const Cas cas[] = {
      {seul.Get(), KTexteResultatEnLigne, u"texte"},
      {seul.Get(), 0, u"texte"},
      {arbre.Get(), KTexteResultatEnLigne, u"texte (Détail : A - A1 - B)"},
      {arbre.Get(), 0, u"texte\r\n\r\nDétail :\r\n\r\nA\r\nA1\r\nB"},
      {nullptr, KTexteResultatEnLigne, u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteResultatAvecDetail(c.Resultat, c.Options), c.Attendu);
}

// Keeps its subscribers and says which image each notification targets.
class TInterlocuteurEssai : public QuorlinTest::TInterlocuteurVide {
public:
  TInterlocuteurEssai() : FGestionnaire(TypeGestionExceptionInvocationMultiple::geiAbandonner) {}
  // Returns a working list rather than a stub, so a test can both count the subscribers and raise
  // an event to them.
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override {
    return FGestionnaire.GetInvocateur<IAbonneInterlocuteur>();
  }
  void SetIdImageNotifiee(const TGUID& AId) override { Cible = AId; }
  TGUID Cible{};

private:
  TGestionnaireInvocateursMultiples FGestionnaire;
};

class TNotifieurEssai : public TImplemente<TObjetInterfacable, INotifieurInitialisation> {
  QL_CLASSE(TNotifieurEssai, TObjetInterfacable)
public:
  TNotifieurEssai(std::string ANom, std::string& AJournal) : FNom(std::move(ANom)), FJournal(AJournal) {}
  // The cast is unchecked, so this notifier may only be used with TInterlocuteurEssai. The target
  // is read during the call because it is cleared afterwards. From "{AB000000-...}" substr(1, 2)
  // skips the brace and keeps "AB", so n1 writes "n1>AB ".
  void NotifierInitialisation(IInterlocuteur* AInterlocuteur) override {
    FJournal += FNom + ">" + U8(static_cast<TInterlocuteurEssai*>(AInterlocuteur)->Cible.EnChaine()).substr(1, 2) + " ";
  }

private:
  std::string FNom;
  // Refers to the journal of the test, so that several notifiers write into one text and their
  // order can be read from it. The string must outlive them, which is why the test declares it
  // first.
  std::string& FJournal;
};

TEST(AbonneurNotifieurInitialisation, ChaqueImageQuiArriveRecoitLEtatDesNotifieurs) {
  TRef<TInterlocuteurEssai> interlocuteur(Nouveau<TInterlocuteurEssai>());
  std::string journal;
  TRef<INotifieurInitialisation> n1(Nouveau<TNotifieurEssai>("n1", journal));
  TRef<INotifieurInitialisation> n2(Nouveau<TNotifieurEssai>("n2", journal));
  TRef<INotifieurInitialisation> inconnu(Nouveau<TNotifieurEssai>("x", journal));
  TRef<IAbonneurInterlocuteurPourNotifieurInitialisation> abonneur(
      Nouveau<TAbonneurInterlocuteurPourNotifieurInitialisation>(interlocuteur.Get()));
  abonneur->AjouterNotifieur(n1.Get());
  abonneur->AjouterNotifieur(n2.Get());
  // Two notifiers but one subscription: the abonneur itself subscribes and passes the event on to
  // its own list.
  EXPECT_EQ(interlocuteur->GetAbonnes()->NbAbonnes(), 1);

  const TGUID image = TGUID::DepuisChaine(u"{AB000000-0000-0000-0000-000000000000}");
  // Raises the event that an arriving image causes. The notifiers must run in the order in which
  // they were added, with the target already set to this image.
  interlocuteur->GetAbonnes()->Invocateur()->SurAjoutIdentifiantImage(image);
  EXPECT_EQ(journal, "n1>AB n2>AB ");
  // These notifiers send nothing: the target does not outlive the greeting.
  EXPECT_TRUE(interlocuteur->Cible.EstVide());

  // The return value is the position of the removed notifier, or the length of the list when it is
  // not found. With n1 and n2 in the list, an unknown one gives 2 and n1 gives 0. A caller must
  // therefore compare with the length before reading it as a position.
  EXPECT_EQ(abonneur->RetirerNotifieur(inconnu.Get()), 2);
  EXPECT_EQ(abonneur->RetirerNotifieur(n1.Get()), 0);
  journal.clear();
  interlocuteur->GetAbonnes()->Invocateur()->SurAjoutIdentifiantImage(image);
  // The journal was emptied just before, so this shows that n1 is silent once removed while n2
  // still answers.
  EXPECT_EQ(journal, "n2>AB ");

  // Detaching both ends the subscription with the interlocutor and empties the list of notifiers.
  abonneur->Detacher();
  EXPECT_EQ(interlocuteur->GetAbonnes()->NbAbonnes(), 0);
  // Emptied: an unknown notifier gets the length of the list, 0.
  EXPECT_EQ(abonneur->RetirerNotifieur(n2.Get()), 0);
}

class TAbonneMessages : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
  QL_CLASSE(TAbonneMessages, TObjetInterfacable)
public:
  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override {
    // Packs the three arguments into one text, so a single comparison covers them: title, colon,
    // message, then ":html" when the flag is set.
    Recus.push_back(ATitre + u":" + AMessage + (AFormatHTML ? u":html" : u""));
  }
  std::vector<String> Recus;
};

TEST(NotifieurMessagesServeur, UnMessageAtteintChaqueAbonne) {
  TRef<INotifieurMessagesServeur> notifieur(Nouveau<TNotifieurMessagesServeur>());
  TRef<TAbonneMessages> a(Nouveau<TAbonneMessages>()), b(Nouveau<TAbonneMessages>());
  notifieur->GetNotificationMessages()->Abonner(a.Get(), false);
  notifieur->GetNotificationMessages()->Abonner(b.Get(), false);
  // One call on the invoker is repeated for both subscribers. The accented text also has to arrive
  // unchanged.
  notifieur->GetNotificationMessages()->Invocateur()->SurAjoutMessage(u"Base chargée", u"Contrôleur", true);
  EXPECT_EQ(a->Recus, std::vector<String>{u"Contrôleur:Base chargée:html"});
  EXPECT_EQ(b->Recus, a->Recus);
}

// Stands for the peer: records what each notification would send.
class TInvocateurTemoin : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurTemoin, TObjetInterfacable)
public:
  TInvocateurTemoin() : TImplemente(true), FContexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return KTypeClientAdministrationControleur; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t, TBytes&, int32_t AAutorisations,
                bool AAsynchrone) override {
    AReponse.clear();
    Service = AGuidService;
    Autorisations = AAutorisations;
    Asynchrone = AAsynchrone;
    ++Envois;
  }
  TGUID Service{};
  // Starts at a value that no case expects, so a notification that was never sent cannot pass for
  // one sent with the right options.
  int32_t Autorisations = -1;
  bool Asynchrone = false;
  int Envois = 0;

private:
  TRef<IContexteSerialisation> FContexte;
};

// Each declaration offers its notification to the right client kinds, and a
// notification raised in the controller goes out with the options of its
// method.
TEST(DeclarationsNotifications, ChaqueNotificationPartAvecSesOptions) {
  using G = TGestionnaireInvocateursMultiplesCS;
  struct Cas {
    const char* Nom;
    // The declared class and the notified interface are template arguments that change from row to
    // row. Wrapping both steps in functions lets one loop run them all.
    std::function<void(G*, IInvocateurService*)> Declarer;
    std::function<void(G*)> Notifier;
    TGUID Service;
    int32_t Options;
    uint32_t TypesDeClient;
  };
  // The options belong to the method and the client types to the declaration. That is why the SAML
  // interface appears twice, once for each method, with the same declaration. Activation differs
  // from the other rows on both counts: its options are 0x2100 instead of 256, and it is offered
  // to all client types.
  const Cas cas[] = {
      {"libellés",
       [](G* g, IInvocateurService* i) { TDeclProxyNotification::Declarer<TImplNotifieurCSAdministrationApplicatifServeur>(g, i); },
       [](G* g) { g->GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Invocateur()->SurChangementsLibelles(u"n", u"d"); },
       INotifieurCSAdministrationApplicatifServeur::IID, 256, KTypeClientAdministrationControleur},
      {"SAML, erreur",
       [](G* g, IInvocateurService* i) { TDeclProxyNotification::Declarer<TImplNotifieurASIntegrationSaml>(g, i); },
       [](G* g) {
         g->GetInvocateur<INotifASIntegrationSaml>()->Invocateur()->SurErreurVerificationMetadata(
             TGUID(), u"injoignable", TypeStatutContactServeur::scs_Erreur);
       },
       INotifASIntegrationSaml::IID, 256, KTypeClientAdministrationControleur},
      {"SAML, réussite",
       [](G* g, IInvocateurService* i) { TDeclProxyNotification::Declarer<TImplNotifieurASIntegrationSaml>(g, i); },
       [](G* g) {
         g->GetInvocateur<INotifASIntegrationSaml>()->Invocateur()->SurReussiteVerificationMetadata(
             TGUID(), u"https://idp/login", {{u"urn:mail", u"Courriel"}}, TypeStatutContactServeur::scs_Contacte);
       },
       INotifASIntegrationSaml::IID, 256, KTypeClientAdministrationControleur},
      {"messages",
       [](G* g, IInvocateurService* i) { TDeclProxyNotification::Declarer<TImplNotifieurCSMessagesServeur>(g, i); },
       [](G* g) { g->GetInvocateur<INotificationMessagesServeur>()->Invocateur()->SurAjoutMessage(u"m", u"t", false); },
       INotificationMessagesServeur::IID, 256, KTypeClientAdministrationControleur},
      {"progression",
       [](G* g, IInvocateurService* i) { TDeclProxyNotification::Declarer<TImplNotifieurCSProgression>(g, i); },
       [](G* g) { g->GetInvocateur<IFabriqueProgressionAsync>()->Invocateur()->SetPosition(TGUID(), 40); },
       IFabriqueProgressionAsync::IID, 256, KTypeClientAdministrationControleur},
      {"activation",
       [](G* g, IInvocateurService* i) { TDeclProxyNotification::Declarer<TNotifActivationFonctionnalite>(g, i); },
       [](G* g) { g->GetInvocateur<INotifCSActivationFonctionnalite>()->Invocateur()->SurModification({u"a"}); },
       INotifCSActivationFonctionnalite::IID, 0x2100, TousLesTypesDeClient},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new manager for each row keeps the earlier declarations out, so exactly one proxy is
    // expected and one send is counted.
    G gestionnaire;
    TRef<TInvocateurTemoin> invocateur(Nouveau<TInvocateurTemoin>());
    c.Declarer(&gestionnaire, invocateur.Get());
    // Asking for all client types makes sure that the proxy is listed whatever its own types are.
    // Those are then compared with the row.
    const TTableauProxies proxies = gestionnaire.TableauProxies(TousLesTypesDeClient);
    ASSERT_EQ(proxies.size(), 1u);
    EXPECT_EQ(proxies[0]->GetTypesDeClient(), c.TypesDeClient);
    c.Notifier(&gestionnaire);
    EXPECT_EQ(invocateur->Envois, 1);
    EXPECT_EQ(invocateur->Service, c.Service);
    EXPECT_EQ(invocateur->Autorisations, c.Options);
    EXPECT_TRUE(invocateur->Asynchrone);
  }
}

TEST(EcrireTraceProxies, UnElementParGroupeEtUnProxyParProxy) {
  // Both declarations share this manager, so its table holds two proxies.
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  TRef<TInvocateurTemoin> invocateur(Nouveau<TInvocateurTemoin>());
  TDeclProxyNotification::Declarer<TImplNotifieurCSMessagesServeur>(&gestionnaire, invocateur.Get());
  TDeclProxyNotification::Declarer<TImplNotifieurCSProgression>(&gestionnaire, invocateur.Get());

  TBytesStream flux;
  // The second group is given an empty list on purpose: its element must be written all the same.
  EcrireTraceProxies({TypeTraceProxies::Create(u"NotifsApplicative", gestionnaire.TableauProxies(TousLesTypesDeClient)),
                      TypeTraceProxies::Create(u"ServiceBaseUTI", {})},
                     &flux);
  const TBytes octets = flux.ExtraireBytes();
  // Parsing the output, rather than comparing it as text, leaves layout and attribute order free
  // to change.
  TDocumentXml document = TDocumentXml::DepuisTexte(U(std::string(octets.begin(), octets.end())));
  TNoeudXml racine = document.Racine();
  EXPECT_EQ(racine.Nom(), u"ToutProxies");
  std::vector<String> groupes;
  std::vector<int> nbProxies;
  for (TNoeudXml g = racine.PremierFils(); g; g = g.Suivant()) {
    // Nodes that are not elements, such as white space between tags, must not count as groups. The
    // inner loop filters the proxies the same way.
    if (g.Genre() != TypeNoeudXml::nxElement) continue;
    groupes.push_back(g.Nom());
    int n = 0;
    for (TNoeudXml p = g.PremierFils(); p; p = p.Suivant())
      if (p.Genre() == TypeNoeudXml::nxElement) {
        EXPECT_EQ(p.Nom(), u"Proxy");
        // Each proxy says which service it stands for.
        const String trace = p.EnTexte();
        // Either name will do, as the order of the proxies inside a group is not fixed by this
        // test.
        EXPECT_TRUE(trace.find(u"IFabriqueProgressionAsync") != String::npos ||
                    trace.find(u"INotificationMessagesServeur") != String::npos)
            << U8(trace);
        ++n;
      }
    nbProxies.push_back(n);
  }
  EXPECT_EQ(groupes, (std::vector<String>{u"NotifsApplicative", u"ServiceBaseUTI"}));
  // The counts follow the order of the groups: two proxies in the first, none in the second.
  EXPECT_EQ(nbProxies, (std::vector<int>{2, 0}));
}

} // namespace
} // namespace NotifieursServeurTest
