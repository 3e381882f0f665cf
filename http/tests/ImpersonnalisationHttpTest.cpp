// What the session code reads of a request, and the session of a request
// opened before its handler and closed after it, whatever the handler does.
#include "http/server/EchangeServeurHttp.h"
#include "http/tests/ServeurHttpEssai.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"

#include <gtest/gtest.h>

namespace ImpersonnalisationHttpTest {

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Records what the request's handler is surrounded with.
class TImpersonnalisationEssai : public TImplemente<TObjetInterfacable, IImpersonnalisationUtilisateur> {
  QL_CLASSE(TImpersonnalisationEssai, TObjetInterfacable)
public:
  // The opening is recorded with the session header as read through the interface, so a header
  // lost on the way shows up as a different string. It is recorded before Donner is looked at, so
  // a refusal leaves its opening in the list too.
  TRef<TInfosUtilisateurConnecte> Impersonnaliser(IEntetesRequeteHttp* AEchange) override {
    Evenements.push_back(u"ouverture " + AEchange->GetEnteteRequeteParNom(NomEnteteIdSessionAdministrateur));
    if (!Donner) return nullptr;
    // Donne keeps a second reference to the object handed out, so that Restaurer can tell whether
    // that very object comes back.
    Donne = TRef<TInfosUtilisateurConnecte>(Nouveau<TInfosUtilisateurConnecte>(TypeContexteRestaurationSession{}));
    return Donne;
  }
  // After a refusal both references are null and a call would still add an event. The third row of
  // the test below, which expects no closing, therefore proves that no call is made.
  void Restaurer(TRef<TInfosUtilisateurConnecte>& AInfos) override {
    Evenements.push_back(AInfos == Donne ? u"fermeture du même" : u"fermeture d'un autre");
    AInfos = nullptr;
  }
  bool Donner = true;
  TRef<TInfosUtilisateurConnecte> Donne;
  std::vector<String> Evenements;
};

// Builds by hand an exchange that no connection has fed. Known headers go into slots found by
// their number, the others into a list of name and value pairs, so both storage paths get read.
TRef<TEchangeConnexionHttp> EchangeAvecEntetes() {
  TRef<TEchangeConnexionHttp> e(Nouveau<TEchangeConnexionHttp>(u""));
  e->Requete.Methode = "GET";
  e->Requete.Verbe = TypeVerbeHttp::HttpVerbGET;
  e->Requete.Cible = "/admin";
  e->Requete.EntetesConnus[TTablesHttp::NumeroEnteteRequete("Authorization")] = "Basic c2VjcmV0";
  e->Requete.EntetesConnus[TTablesHttp::NumeroEnteteRequete("Host")] = "serveur.example";
  e->Requete.EntetesInconnus.emplace_back("x-idsessionadministrateur", "{CB0233E1-E3EF-4D84-B62D-D624583010EE}");
  e->Requete.Locale = {"127.0.0.1", 8080, true};
  e->Requete.Distante = {"127.0.0.1", 40000, true};
  e->InitialiserConnexion();
  return e;
}

} // namespace

TEST(ImpersonnalisationHttp, LesEntetesDeLaRequeteSeLisentParLeurNom) {
  TRef<TEchangeConnexionHttp> e = EchangeAvecEntetes();
  IEntetesRequeteHttp* entetes = e.Get();
  EXPECT_EQ(entetes->GetEnteteRequeteParNom(u"AUTHORIZATION"), u"Basic c2VjcmV0");
  EXPECT_EQ(entetes->GetEnteteRequeteParNom(u"X-IdSessionAdministrateur"), u"{CB0233E1-E3EF-4D84-B62D-D624583010EE}");
  // A header the request does not carry reads as an empty string, not as a failure.
  EXPECT_EQ(entetes->GetEnteteRequeteParNom(u"Cookie"), u"");
  std::vector<String> noms;
  for (const TypeEnteteRequeteHttp& t : entetes->GetEntetesRequete()) noms.push_back(t.Nom);
  // Known headers come first under their standard spelling, then the unknown one as it was
  // received, in lower case.
  EXPECT_EQ(noms, (std::vector<String>{u"Authorization", u"Host", u"x-idsessionadministrateur"}));
  EXPECT_EQ(DescriptionEntetesMasquee(entetes->GetEntetesRequete()),
            u"Authorization : ***\r\nHost : serveur.example\r\nx-idsessionadministrateur : ***\r\n");
}

TEST(ImpersonnalisationHttp, LaSessionDeLaRequeteSeFermeMemeQuandLeTraitementEchoue) {
  struct Cas {
    bool Donner;
    bool Echec;
    std::vector<String> Evenements;
  };
  const String ouverture = u"ouverture {CB0233E1-E3EF-4D84-B62D-D624583010EE}";
  const Cas cas[] = {
      {true, false, {ouverture, u"traitement", u"fermeture du même"}},
      {true, true, {ouverture, u"traitement", u"fermeture du même"}},
      {false, false, {ouverture, u"traitement"}},
  };
  for (const Cas& c : cas) {
    // Fresh objects for each row keep the events of one row out of the next. The handler's lambda
    // captures by reference, so the recorder and the row must outlive the call to Traiter.
    TRef<TImpersonnalisationEssai> impersonnalisation(Nouveau<TImpersonnalisationEssai>());
    impersonnalisation->Donner = c.Donner;
    TRef<IContexteTraitementRequeteHttp> contexte(
        Nouveau<TContexteImpersonnalisationHttp>(impersonnalisation.Get()));
    TRef<ITraitementRequeteHttp> traitement(Nouveau<TTraitementEssai>([&](TEchangeConnexionHttp*) {
      impersonnalisation->Evenements.push_back(u"traitement");
      if (c.Echec) throw Exception(u"panne");
    }));
    TRef<TEchangeConnexionHttp> e = EchangeAvecEntetes();
    // The handler's exception must still reach the caller: the closing happens on the way out and
    // does not swallow it.
    if (c.Echec) EXPECT_THROW(traitement->Traiter(e.Get(), contexte.Get()), Exception);
    else traitement->Traiter(e.Get(), contexte.Get());
    EXPECT_EQ(impersonnalisation->Evenements, c.Evenements) << c.Donner << c.Echec;
  }
}

} // namespace ImpersonnalisationHttpTest
