// The hosting console's administrator session taken from the request header:
// only an open HTTP session of a user of the user base or of the server
// administrator is ever taken, the session current before comes back
// afterwards, and the debug trace never shows a credential.
#include "common/foundation/OptionsCommunProduits.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;

namespace ImpersonnalisationUtilisateurTest {

// A user of the user base, as far as the impersonation asks: the identity
// interface of the user base (above the sessions), by its GUID.
struct IQuiUTIEssai : IInterface {
  QL_INTERFACE(IQuiUTIEssai, IInterface, "{7B1A5077-D5AA-48EA-8E72-163AF84FAF64}")
};

namespace {

class TQuiEssai : public TImplemente<TQui, IQuiUTIEssai> {
  QL_CLASSE(TQuiEssai, TQui)
public:
  TQuiEssai(uint8_t AGenre, uint32_t AIdent) : FGenre(AGenre), FIdent(AIdent) {}
  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return FGenre; }
  String GetNom(uint8_t) override { return u"Essai"; }

protected:
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override {
    // Only a user of the base answers as one.
    if (AIID == IQuiUTIEssai::IID && FGenre != 0) return false;
    return TImplemente::ObtenirInterface(AIID, AObjet);
  }

private:
  uint8_t FGenre;
  uint32_t FIdent;
};

// Users of the base for kind 0, other identities otherwise.
class TInstanciateurQuiEssai : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiEssai, TObjetInterfacable)
public:
  bool EstConcernePar(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) override { return true; }
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t AGenre, uint32_t AIdent) override {
    return Nouveau<TQuiEssai>(AGenre, AIdent);
  }
};

class TRequeteEssai : public TImplemente<TObjetInterfacable, IEntetesRequeteHttp> {
  QL_CLASSE(TRequeteEssai, TObjetInterfacable)
public:
  explicit TRequeteEssai(std::vector<TypeEnteteRequeteHttp> AEntetes) : FEntetes(std::move(AEntetes)) {}
  String GetEnteteRequeteParNom(StringView ANom) override {
    for (const auto& e : FEntetes)
      if (SameText(e.Nom, ANom)) return e.Valeur;
    return String();
  }
  std::vector<TypeEnteteRequeteHttp> GetEntetesRequete() override { return FEntetes; }

private:
  std::vector<TypeEnteteRequeteHttp> FEntetes;
};

TRef<TRequeteEssai> RequeteAvecEntete(const String& AValeur) {
  return TRef<TRequeteEssai>(Nouveau<TRequeteEssai>(std::vector<TypeEnteteRequeteHttp>{
      {u"Host", u"console.example"}, {NomEnteteIdSessionAdministrateur, AValeur}}));
}

class TJournalEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    Evenements.push_back(ACategories.at(0) + u"/" + IntToStr(AStatut) + u"/" + AMessage);
  }
  std::vector<String> Evenements;
};

// The options read by the object under test, put back after each test.
struct TOptionsEssai {
  TypeOptionsCommunProduits Sauvees = OptionsCommunProduits;
  TOptionsEssai(bool ATraces, uint32_t AIdentSimule) {
    OptionsCommunProduits.TracesSessionsUtilisateurs = ATraces;
    OptionsCommunProduits.IdentUtilisateurSimuleConsoleHebergement = AIdentSimule;
  }
  ~TOptionsEssai() { OptionsCommunProduits = Sauvees; }
};

// The sessions of the table, each open under its own identifier, and the
// rich client's session that is current when a request comes.
class TFixtureImpersonnalisation : public ::testing::Test {
protected:
  TFixtureImpersonnalisation()
      : Options(true, 0),
        Sessions(Nouveau<TGestionSessionsUtilisateurs>()),
        Impersonnalisation(Nouveau<TImpersonnalisationUtilisateurConsoleHeb>(Sessions.Get(), Dossier.CheminChaine(),
                                                                            Journal.Get(), false)) {
    Sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiEssai>()).Get());
    Avant = Ouvrir(u"avant", TypeGenreSession::gsClientExecutable, Nouveau<TQuiEssai>(0, 99)).Get();
    Sessions->ChangerSessionCourante(Avant.Get(), 0);
  }

  TRef<TSessionUtilisateur> Ouvrir(const String& ANom, TypeGenreSession AGenre, TQui* AQui) {
    TRef<TSessionUtilisateur> s(Nouveau<TSessionUtilisateur>(AGenre, TGUID::Nouveau(), TGUID(), AQui,
                                                             TypeInfosQuiSession::Create(0, 0, AQui->GetGenre(),
                                                                                         AQui->GetIdent(), 0)));
    Sessions->EnregistrerSession(s.Get());
    Nommees[ANom] = s.Get();
    return s;
  }
  void Fermer(const String& ANom) { Sessions->FermerSession(Nommees.at(ANom).Get(), true); }
  TRef<ISessionUtilisateur> Courante() { return Sessions->GetAccesseurSessionCourante()->GetSessionCourante(); }

  // The debug trace's lines without their time stamps.
  std::vector<std::string> LignesTrace() {
    std::ifstream f(Dossier.Chemin() / "DebugConsoleHeb" / "DebugConsoleHeb.traces", std::ios::binary);
    std::vector<std::string> lignes;
    for (std::string l; std::getline(f, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      const size_t p = l.find(" : ");
      lignes.push_back(p == std::string::npos ? l : l.substr(p + 3));
    }
    return lignes;
  }
  std::string TexteTrace() {
    std::ifstream f(Dossier.Chemin() / "DebugConsoleHeb" / "DebugConsoleHeb.traces", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  TDossierTemporaire Dossier;
  TOptionsEssai Options;
  TRef<TGestionSessionsUtilisateurs> Sessions;
  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TRef<TImpersonnalisationUtilisateurConsoleHeb> Impersonnalisation;
  TRef<ISessionUtilisateur> Avant;
  std::map<String, TRef<ISessionUtilisateur>> Nommees;
};

} // namespace

TEST_F(TFixtureImpersonnalisation, SeulesLesSessionsHttpDUnAdministrateurSontPrises) {
  Ouvrir(u"http utilisateur", TypeGenreSession::gsClientHttp, Nouveau<TQuiEssai>(0, 12));
  Ouvrir(u"http admin serveur", TypeGenreSession::gsClientHttp, Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur));
  Ouvrir(u"http admin 5", TypeGenreSession::gsClientHttp, Nouveau<TQuiAdminServeur>(5));
  Ouvrir(u"http autre identité", TypeGenreSession::gsClientHttp, Nouveau<TQuiEssai>(255, 12));
  Ouvrir(u"application", TypeGenreSession::gsApplicative, Nouveau<TQuiEssai>(255, 0));
  Ouvrir(u"client riche", TypeGenreSession::gsClientExecutable, Nouveau<TQuiEssai>(0, 12));
  Ouvrir(u"api", TypeGenreSession::gsApi, Nouveau<TQuiEssai>(0, 12));
  Ouvrir(u"fermée", TypeGenreSession::gsClientHttp, Nouveau<TQuiEssai>(0, 12));
  Fermer(u"fermée");
  Ouvrir(u"en fermeture", TypeGenreSession::gsClientHttp, Nouveau<TQuiEssai>(0, 12))->MarquerFermeture();

  struct Cas {
    String Session;  // named session, or the header's own text after "="
    bool Prise;
    std::string DerniereTrace;
  };
  const Cas cas[] = {
      {u"http utilisateur", true, "Session trouvée"},
      {u"http admin serveur", true, "Session trouvée"},
      {u"http admin 5", false, "Pas d'impersonnalisation"},
      {u"http autre identité", false, "Pas d'impersonnalisation"},
      {u"application", false, "Pas d'impersonnalisation"},
      {u"client riche", false, "Pas d'impersonnalisation"},
      {u"api", false, "Pas d'impersonnalisation"},
      {u"en fermeture", false, "Pas d'impersonnalisation"},
      {u"fermée", false, "Session non trouvée"},
      {u"={5E7A1C20-0000-4000-8000-000000000001}", false, "Session non trouvée"},
      // The application's own session is never lent, even when named.
      {u"={00000000-0000-0000-0000-000000000000}", false, "Session non trouvée"},
      // A text that is no identifier counts as no header at all.
      {u"=pas-un-identifiant", false, "Pas d'entête trouvée -> pas d'impersonnalisation"},
      {u"={5E7A1C20-0000-4000-8000", false, "Pas d'entête trouvée -> pas d'impersonnalisation"},
      {u"=", false, "Pas d'entête trouvée -> pas d'impersonnalisation"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Session));
    const String entete = c.Session[0] == u'=' ? c.Session.substr(1) : Nommees.at(c.Session)->GetIdSession().EnChaine();
    const TypeContexteRestaurationSession avant = Sessions->GetContexteRestauration();
    TRef<TInfosUtilisateurConnecte> infos = Impersonnalisation->Impersonnaliser(RequeteAvecEntete(entete).Get());
    EXPECT_EQ(LignesTrace().back(), c.DerniereTrace);
    if (!c.Prise) {
      EXPECT_FALSE(infos);
      EXPECT_EQ(Courante(), Avant);
      continue;
    }
    ASSERT_TRUE(infos);
    EXPECT_EQ(Courante(), Nommees.at(c.Session));
    Impersonnalisation->Restaurer(infos);
    EXPECT_FALSE(infos);
    EXPECT_EQ(Courante(), Avant);
    EXPECT_EQ(Sessions->GetContexteRestauration().IdSession, avant.IdSession);
    EXPECT_EQ(Sessions->GetContexteRestauration().NiveauImpersonnalisation, avant.NiveauImpersonnalisation);
  }
  // Blanks and letter case do not matter.
  const String texte = u"  " + LowerCase(Nommees.at(u"http utilisateur")->GetIdSession().EnChaine()) + u" ";
  TRef<TInfosUtilisateurConnecte> infos = Impersonnalisation->Impersonnaliser(RequeteAvecEntete(texte).Get());
  EXPECT_EQ(Courante(), Nommees.at(u"http utilisateur"));
  Impersonnalisation->Restaurer(infos);
  EXPECT_EQ(Courante(), Avant);
}

TEST_F(TFixtureImpersonnalisation, SansEnteteRienNeChangeEtLaTraceLeDit) {
  TRef<TRequeteEssai> requete(Nouveau<TRequeteEssai>(std::vector<TypeEnteteRequeteHttp>{{u"Host", u"x"}}));
  EXPECT_FALSE(Impersonnalisation->Impersonnaliser(requete.Get()));
  EXPECT_EQ(Courante(), Avant);
  const std::vector<std::string> attendues{"TImpersonnalisationUtilisateurConsoleHeb.Impersonnaliser () : Host : x",
                                           "", "Pas d'entête trouvée -> pas d'impersonnalisation"};
  EXPECT_EQ(LignesTrace(), attendues);
  // Restoring nothing is harmless.
  TRef<TInfosUtilisateurConnecte> rien;
  EXPECT_NO_THROW(Impersonnalisation->Restaurer(rien));
  EXPECT_EQ(Courante(), Avant);
}

TEST_F(TFixtureImpersonnalisation, LaTraceNeMontreNiLesSecretsNiLIdentifiantDeSession) {
  TRef<TSessionUtilisateur> admin = Ouvrir(u"admin", TypeGenreSession::gsClientHttp, Nouveau<TQuiEssai>(0, 3));
  const String id = admin->GetIdSession().EnChaine();
  TRef<TRequeteEssai> requete(Nouveau<TRequeteEssai>(std::vector<TypeEnteteRequeteHttp>{
      {u"Authorization", u"Basic c2VjcmV0"},
      {u"Cookie", u"sid=abcdef"},
      {u"proxy-authorization", u"Basic eHl6dA=="},
      {u"Host", u"console.example"},
      {u"x-idsessionadministrateur", id}}));
  TRef<TInfosUtilisateurConnecte> infos = Impersonnalisation->Impersonnaliser(requete.Get());
  ASSERT_TRUE(infos);
  Impersonnalisation->Restaurer(infos);
  const std::string trace = TexteTrace();
  const std::string idSansAccolades = U8(id.substr(1, 36));
  for (const char* secret : {"c2VjcmV0", "sid=abcdef", "eHl6dA==", idSansAccolades.c_str()})
    EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
  for (const char* visible : {"Authorization : ***", "Cookie : ***", "proxy-authorization : ***",
                              "x-idsessionadministrateur : ***", "Host : console.example"})
    EXPECT_NE(trace.find(visible), std::string::npos) << visible;
  EXPECT_EQ(LignesTrace().back(), "Session trouvée");
}

TEST_F(TFixtureImpersonnalisation, HorsDesVersionsDeTestLAdministrateurSimuleEstIgnoreAvecUnAvertissement) {
  // The fixture's object is built as in a production build.
  OptionsCommunProduits.IdentUtilisateurSimuleConsoleHebergement = 5;
  Ouvrir(u"http utilisateur 5", TypeGenreSession::gsClientHttp, Nouveau<TQuiEssai>(0, 5));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Impersonnalisation->Impersonnaliser(RequeteAvecEntete(u"").Get()));
    EXPECT_EQ(LignesTrace().back(), "Pas d'entête trouvée -> pas d'impersonnalisation");
    EXPECT_EQ(Courante(), Avant);
  }
  EXPECT_FALSE(Sessions->ExisteSession(IdSessionConsoleSimulee, true));
  ASSERT_EQ(Journal->Evenements.size(), 1u);
  EXPECT_EQ(Journal->Evenements[0], u"SECURITE/1/" + Res(RS_SimulationIgnoree));
}

TEST_F(TFixtureImpersonnalisation, UneVersionDeTestSimuleLAdministrateurDesOptions) {
  TRef<TImpersonnalisationUtilisateurConsoleHeb> essai(Nouveau<TImpersonnalisationUtilisateurConsoleHeb>(
      Sessions.Get(), Dossier.CheminChaine(), Journal.Get(), true));
  // A simulated session left for user 7 is closed; user 5 gets a new one.
  TRef<ISessionUtilisateur> ancienne = Sessions->CreerSessionClientHttp(IdSessionConsoleSimulee, TGUID(), nullptr, 9, 0,
                                                                        0, 7, 0, false, String());
  OptionsCommunProduits.IdentUtilisateurSimuleConsoleHebergement = 5;
  struct Cas {
    String Entete;
    bool NouvelleSession;
  };
  // A malformed header counts as none: the simulation serves it too.
  const Cas cas[] = {{u"", true}, {u"{pas-un-identifiant}", false}};
  TRef<ISessionUtilisateur> simulee;
  for (const Cas& c : cas) {
    TRef<TInfosUtilisateurConnecte> infos = essai->Impersonnaliser(RequeteAvecEntete(c.Entete).Get());
    ASSERT_TRUE(infos);
    TRef<ISessionUtilisateur> courante = Courante();
    ASSERT_TRUE(courante);
    EXPECT_EQ(courante->GetIdSession(), IdSessionConsoleSimulee);
    EXPECT_EQ(courante->GetGenreSession(), TypeGenreSession::gsClientHttp);
    EXPECT_EQ(courante->GetQui()->GetIdent(), 5u);
    const TypeInfosQuiSession qui = courante->GetInfosQui();
    EXPECT_EQ(std::vector<int>({qui.StatutDemande, qui.Statut, qui.GenreUtilisateur, qui.Protocole}),
              std::vector<int>({9, 0, 0, 0}));
    if (c.NouvelleSession) simulee = courante;
    else EXPECT_EQ(courante, simulee);  // kept for the next request
    EXPECT_FALSE(ancienne->EstValide());
    essai->Restaurer(infos);
    EXPECT_EQ(Courante(), Avant);
  }
  EXPECT_TRUE(Journal->Evenements.empty());
}

TEST(ImpersonnalisationUtilisateur, RienNEstTraceQuandLOptionEstCoupee) {
  TDossierTemporaire dossier;
  TOptionsEssai options(false, 0);
  TRef<TGestionSessionsUtilisateurs> sessions(Nouveau<TGestionSessionsUtilisateurs>());
  TRef<TImpersonnalisationUtilisateurConsoleHeb> impersonnalisation(
      Nouveau<TImpersonnalisationUtilisateurConsoleHeb>(sessions.Get(), dossier.CheminChaine()));
  EXPECT_FALSE(impersonnalisation->Impersonnaliser(RequeteAvecEntete(u"").Get()));
  EXPECT_FALSE(std::filesystem::exists(dossier.Chemin() / "DebugConsoleHeb"));
}

} // namespace ImpersonnalisationUtilisateurTest
