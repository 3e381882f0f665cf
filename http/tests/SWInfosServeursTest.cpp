// The servers information service on a loopback site, over a user base
// served to the request's session: its lists and their orders, the checks
// of a change and their order, the user base's refusals reported, and the
// names, roots and addresses of new secondary servers.
#include "application/MessageSimple.h"
#include "http/soap/SWInfosServeurs.h"
#include "http/tests/SiteSoapEssai.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/tests/ServicesUTIEssai.h"

namespace SWInfosServeursTest {

using namespace Quorlin;
using namespace QuorlinTest;
using namespace EssaiServicesUTI;

using Liste = std::vector<std::string>;

// Hands the service its user base through IGestionBaseUtilisateurs. BaseXiUTI is the one method
// with a real answer; the others report no application information, no working base and no
// construction option. The pointer is borrowed, so the base has to outlive this object.
class TGestionBaseEssai : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
  QL_CLASSE(TGestionBaseEssai, TObjetInterfacable)
public:
  explicit TGestionBaseEssai(TBaseXiUTI* ABase) : FBase(ABase) {}
  TRef<IInformationApplication> InformationApplication() override { return nullptr; }
  TBaseXiUTI* BaseXiUTI() override { return FBase; }
  bool BaseDeTravailCreee() override { return false; }
  bool OptionConstruction() override { return false; }

private:
  TBaseXiUTI* FBase;
};

// The messages the service shows, as "details|message".
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TMessagesEssai, TObjetInterfacable)
public:
  // Keeps the text for the test to compare and answers at once with KReponseOk, so no call waits
  // for a user. The parameters arrive as message then details, but are stored the other way round.
  int32_t AfficherMessage(bool, const String& AMessage, const String& ADetails, uint8_t, uint16_t, void*, bool, bool,
                          uint8_t, uint8_t) override {
    Vus.push_back(U8(ADetails + u"|" + AMessage));
    return KReponseOk;
  }
  // Answers like AfficherMessage but records nothing, so a message sent this way would not show up
  // in Vus.
  int32_t AfficherMessageAvecDelai(const String&, const String&, int32_t, uint8_t, uint16_t, bool, uint8_t,
                                   uint8_t) override {
    return KReponseOk;
  }
  uint8_t GetNiveauGestion() override { return 0; }
  std::vector<std::string> Vus;
};

// Fixture for every test here. SetUp registers the message stack, serves TSWInfosServeurs with the
// test's user base as its dependency, then opens a session with full rights. The tests prepare
// records directly in the base, act through SOAP calls, and read the base again to see what was
// really stored.
class InfosServeurs : public TEssaiSiteSoap {
protected:
  void SetUp() override {
    TEssaiSiteSoap::SetUp();
    // Done before the first registration below and repeated in TearDown after Finaliser, so that
    // one test's use of the singleton dictionary does not carry over into the next.
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    Pile = Nouveau<TPileGestionMessageSimple>(Messages.Get());
    // The cast picks the interface that matches the IID given beside it. This registration is
    // global, while the user base goes into a local dictionary passed to Servir.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, static_cast<IPileGestionMessageSimple*>(Pile.Get()));
    TDictionnaireExtensions dependances;
    dependances.AjouterExtension(IGestionBaseUtilisateurs::IID, static_cast<IGestionBaseUtilisateurs*>(Gestion.Get()));
    Servir({{&TSWInfosServeurs::Description, &TSWInfosServeurs::AffecterClassVar, &TSWInfosServeurs::LibererClassVar}},
           dependances);
    Administrer(true);
  }
  // Undoes SetUp in reverse: the site goes down first, then the dictionary it may still consult is
  // finalised. Pile and Messages are members, so they are still alive while this runs.
  void TearDown() override {
    TEssaiSiteSoap::TearDown();
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }

  // A server administrator's session: the gate's right, and the user base's
  // rights granting (or refusing) every change.
  void Administrer(bool AAccorde, bool ADroitDuService = true) {
    TRef<ISessionUtilisateur> s = B.SessionSansUtilisateur();
    // The list names the rights to leave out: empty means every right is added, otherwise the
    // service's own right is missing. AAccorde is independent of it, so a test can have the
    // service let the call in and the user base refuse it.
    AjouterDroitsSauf(s.Get(), ADroitDuService ? std::vector<TGUID>{} : std::vector<TGUID>{IDroitGestionServeur::IID},
                      AAccorde);
    Rendre(s);
  }

  // Gives the whole answer, for ElementsSoap to pick elements from, or a text starting with "faute
  // " when the call fails.
  std::string Op(const std::string& AOperation, const std::string& AParametres = "") {
    return Appeler("InfosServeurs", AOperation, AParametres);
  }
  std::string Retour(const std::string& AOperation, const std::string& AParametres = "") {
    // The qualified name is required: this two-argument Retour hides the base class's
    // three-argument one. An operation that returns nothing gives an empty string on success.
    return TEssaiSiteSoap::Retour("InfosServeurs", AOperation, AParametres);
  }
  // The value goes in unescaped, so it must already be valid XML content.
  static std::string P(const std::string& ANom, const std::string& AValeur) {
    return "<t:" + ANom + ">" + AValeur + "</t:" + ANom + ">";
  }

  // Creates the server and returns its article number. An empty ANomPublie leaves the published
  // name as the helper set it. The record read is a copy, so the new name counts only once
  // ModifierArticle has written it back.
  uint32_t Serveur(const String& AGuid, const String& ANomSysteme, const String& ANomPublie = u"") {
    const uint32_t n = NouveauServeurUTI(B.Base(), AGuid, ANomSysteme);
    if (!ANomPublie.empty()) {
      TypeServeurDonnees s = B.Base()->ServeurDonnees()->Get(n);
      s.NomPublie = ANomPublie;
      B.Base()->ServeurDonnees()->ModifierArticle(n, s);
    }
    return n;
  }
  // Writes the state straight into the base, past the service's checks, so a test can put a server
  // into a state without starting anything.
  void Etat(uint32_t N, TypeEtatServeur AEtat) {
    TypeServeurDonnees s = B.Base()->ServeurDonnees()->Get(N);
    s.Etat = AEtat;
    B.Base()->ServeurDonnees()->ModifierArticle(N, s);
  }
  void EtatSecondaire(uint32_t N, TypeEtatServeur AEtat) {
    TypeServeurSecondaire s = B.Base()->ServeurSecondaire()->Get(N);
    s.Etat = AEtat;
    B.Base()->ServeurSecondaire()->ModifierArticle(N, s);
  }
  // The fields are set after InitialiserNouvelArticle, so that the initialisation cannot overwrite
  // them.
  uint32_t Groupe(const String& ANom, TypeGenreAutorisation AAutorisation) {
    TypeGroupeUtilisateurs g;
    B.Base()->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    return B.Base()->GroupeUtilisateurs()->CreerArticle(g);
  }
  // Ties a user to one server through one group. The group's authorisation therefore applies
  // server by server: the same user can administer one and merely consult another.
  void Affecter(uint32_t AServeur, uint32_t AUtilisateur, uint32_t AGroupe) {
    TypeAffectationUtilisateur a;
    B.Base()->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroServeurDonnees = AServeur;
    a.NumeroUtilisateur = AUtilisateur;
    a.NumeroGroupeUtilisateurs = AGroupe;
    B.Base()->AffectationUtilisateur()->CreerArticle(a);
  }
  TypeServeurDonnees Lire(uint32_t N) { return B.Base()->ServeurDonnees()->Get(N); }
  // For a GUID known to exist: NumeroParGUID gives 0 for an unknown one, and that number would go
  // straight to Get.
  TypeServeurSecondaire LireSecondaire(const String& AGuid) {
    return B.Base()->ServeurSecondaire()->Get(B.Base()->ServeurSecondaire()->NumeroParGUID(AGuid));
  }

  // Must stay declared before Gestion, whose initialiser calls B.Base(). Members are destroyed in
  // reverse order, so the base also outlives the object that borrows it.
  TBaseUTIServie B;
  TRef<TGestionBaseEssai> Gestion{Nouveau<TGestionBaseEssai>(B.Base())};
  TRef<TMessagesEssai> Messages{Nouveau<TMessagesEssai>()};
  TRef<TPileGestionMessageSimple> Pile;
};

TEST_F(InfosServeurs, ListesDansLOrdreDesNumerosOuDesNomsSysteme) {
  // Created in the order 3, 1, 5, 2, 4, while sorting the system names (Annexe, Bâtiment B,
  // Collège, Dépôt, Lycée) gives 1 to 5. The two orders cannot be mistaken for each other.
  const String guids[] = {u"{A-3}", u"{A-1}", u"{A-5}", u"{A-2}", u"{A-4}"};
  const String noms[] = {u"Collège", u"Annexe", u"Lycée", u"Bâtiment B", u"Dépôt"};
  uint32_t numeros[5];
  for (int i = 0; i < 5; ++i) numeros[i] = Serveur(guids[i], noms[i]);
  const uint32_t admins = Groupe(u"Administrateurs", TypeGenreAutorisation::GA_Admin);
  const uint32_t profs = Groupe(u"Professeurs", TypeGenreAutorisation::GA_Consult);
  const uint32_t u = NouvelUtilisateurUTI(B.Base(), u"Durand", u"durand");
  auto adminPotentiel = [&](bool AOui) {
    TypeUtilisateur utilisateur = B.Base()->Utilisateur()->Get(u);
    if (AOui) utilisateur.FonctionsUtilisateur.Inclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
    else utilisateur.FonctionsUtilisateur.Exclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
    B.Base()->Utilisateur()->ModifierArticle(u, utilisateur);
  };
  // Cleared explicitly, so the empty list expected further down does not depend on how the helper
  // creates a user.
  adminPotentiel(false);
  // Index 2 is {A-5} "Lycée" and index 3 is {A-2} "Bâtiment B": by number {A-5} comes first, by
  // name {A-2} does. Index 1, {A-1}, is tied through the consulting group and must appear in
  // neither list.
  Affecter(numeros[2], u, admins);
  Affecter(numeros[3], u, admins);
  Affecter(numeros[1], u, profs);
  // The operations take the user's ident, not the article number, hence the conversion.
  const std::string ident = P("AIdentAdministrateur", std::to_string(B.Base()->Utilisateur()->IdentParNumero(u)));

  EXPECT_EQ(ElementsSoap(Op("GetListeServeurDonnees"), "item"),
            (Liste{"{A-3}", "{A-1}", "{A-5}", "{A-2}", "{A-4}"}));
  // By system name.
  EXPECT_EQ(ElementsSoap(Op("GetListeInfosServeursDonnees"), "GUID"),
            (Liste{"{A-1}", "{A-2}", "{A-3}", "{A-4}", "{A-5}"}));
  // The group's administrators: by number for the first list; the second
  // asks the user to be a potential administrator.
  EXPECT_EQ(ElementsSoap(Op("GetListeServeurDonneesDeLAdministrateur", ident), "item"), (Liste{"{A-5}", "{A-2}"}));
  EXPECT_EQ(ElementsSoap(Op("GetListeInfosServeursDonneesDeLAdministrateur", ident), "GUID"), Liste{});
  adminPotentiel(true);
  EXPECT_EQ(ElementsSoap(Op("GetListeInfosServeursDonneesDeLAdministrateur", ident), "GUID"),
            (Liste{"{A-2}", "{A-5}"}));
  // An ident that matches no user gives an empty list, not a fault.
  EXPECT_EQ(ElementsSoap(Op("GetListeServeurDonneesDeLAdministrateur", P("AIdentAdministrateur", "999999")), "item"),
            Liste{});

  // A known server in full; an unknown one empty, without settings.
  TypeServeurDonnees s = Lire(numeros[2]);
  s.NomPublie = u"Lycée Jean Moulin";
  s.FichierBase = u"lycee.qlb";
  s.ParametresPublication.PortTcpEcoute = 21201;
  // Deliberately not in ascending order, so the answer shows that the stored order is kept.
  s.ParametresPublication.AdressesIPLocale = {u"10.0.0.2", u"10.0.0.1"};
  // The whole part counts days and the fraction is the time of day: .5 comes out as 12:00 in the
  // expected text.
  s.ParametresPublication.DateDerniereUtilisation = 46091.5;
  B.Base()->ServeurDonnees()->ModifierArticle(numeros[2], s);
  const std::string infos = Op("GetInfosServeurDonnees", P("AGUID", "{A-5}"));
  for (const auto& [element, valeurs] : std::vector<std::pair<std::string, Liste>>{
           {"GUID", {"{A-5}"}},
           {"NomPublie", {"Lycée Jean Moulin"}},
           {"FichierBase", {"lycee.qlb"}},
           {"PortTcpEcoute", {"21201"}},
           {"item", {"10.0.0.2", "10.0.0.1"}},
           {"DateDerniereUtilisation", {"2026-03-10T12:00:00.000"}}})
    EXPECT_EQ(ElementsSoap(infos, element), valeurs) << element << "\n" << infos;
  const std::string inconnu = Op("GetInfosServeurDonnees", P("AGUID", "{Z-9}"));
  EXPECT_EQ(ElementsSoap(inconnu, "GUID"), Liste{""}) << inconnu;
  EXPECT_EQ(ElementsSoap(inconnu, "ParametresPublication"), Liste{"(nil)"}) << inconnu;
  // Asked for alone, the settings of an unknown server are not nil: a record comes back with port
  // 0.
  EXPECT_EQ(ElementsSoap(Op("GetParametresPublicationServeurDonnees", P("AGUID", "{Z-9}")), "PortTcpEcoute"),
            Liste{"0"});
}

// Each change checks, in order: the server exists, its name is given (the
// published name), then its state; a check that fails changes nothing.
TEST_F(InfosServeurs, LesVerificationsDUneModificationEtLeurOrdre) {
  const uint32_t n = Serveur(u"{S-1}", u"Lycée", u"Lycée");
  const std::string actif = "faute Modification impossible : le serveur est actif.";
  const std::string arrete = "faute Modification impossible : le serveur doit être arreté pour réaliser cette modification.";
  const std::string vide = "faute Modification impossible : le nom de publication est obligatoire et ne peut pas être vide.";
  const std::string inconnu = "faute Aucun serveur n'est associé à ce GUID";
  struct Cas {
    TypeEtatServeur Etat;
    std::string Operation, Parametres, Attendu;
  };
  // The first two rows fix the order: in service with an empty name, the name is reported; with a
  // name given, the state is. A host name needs a stopped server, so both launched and in service
  // give the "arreté" message, while the port change is refused with "actif".
  const Cas cas[] = {
      {TypeEtatServeur::ES_EnService, "SetNomPublieServeurDonnees", P("ANomPublie", ""), vide},
      {TypeEtatServeur::ES_EnService, "SetNomPublieServeurDonnees", P("ANomPublie", "Autre"), actif},
      {TypeEtatServeur::ES_EnService, "SetPortTcpEcouteServeurDonnees", P("APortTcpEcoute", "8080"), actif},
      {TypeEtatServeur::ES_Lance, "SetNomMachineLocalServeurDonnees", P("ANomMachineLocal", "hote"), arrete},
      {TypeEtatServeur::ES_EnService, "SetNomMachineLocalServeurDonnees", P("ANomMachineLocal", "hote"), arrete},
      {TypeEtatServeur::ES_Arrete, "CorrigerEtatsServeursSelonRealite", P("AAvecCorrection", "true"),
       "faute obsolète"},
  };
  for (const Cas& c : cas) {
    Etat(n, c.Etat);
    const TypeServeurDonnees avant = Lire(n);
    // The obsolete operation is called without a GUID; it concerns no single server.
    const std::string guid = c.Operation == "CorrigerEtatsServeursSelonRealite" ? "" : P("AGUID", "{S-1}");
    EXPECT_EQ(Op(c.Operation, guid + c.Parametres), c.Attendu) << c.Operation;
    EXPECT_EQ(Lire(n).NomPublie, avant.NomPublie);
    EXPECT_EQ(Lire(n).ParametresPublication.PortTcpEcoute, avant.ParametresPublication.PortTcpEcoute);
    EXPECT_EQ(Lire(n).ParametresPublication.NomMachineLocal, avant.ParametresPublication.NomMachineLocal);
  }
  EXPECT_EQ(Op("SetAdresseIPEcouteServeurDonnees", P("AGUID", "{Z-9}") + P("AAdresseIPEcoute", "")), inconnu);
  // Both the GUID and the name are wrong here, and the unknown server is what gets reported:
  // existence is checked before the name.
  EXPECT_EQ(Op("SetNomPublieServeurDonnees", P("AGUID", "{Z-9}") + P("ANomPublie", "")), inconnu);
  EXPECT_EQ(Op("MarquerServeurDonneesArrete", P("AGUID", "{Z-9}")), inconnu);

  // A launched server takes a new address, not a new host name.
  Etat(n, TypeEtatServeur::ES_Lance);
  EXPECT_EQ(Retour("SetAdresseIPEcouteServeurDonnees", P("AGUID", "{S-1}") + P("AAdresseIPEcoute", "10.0.0.7")), "");
  EXPECT_EQ(Lire(n).ParametresPublication.AdresseIPEcoute, u"10.0.0.7");
  EXPECT_EQ(Retour("SetAdressesIPLocaleServeurDonnees",
                   P("AGUID", "{S-1}") + "<t:AAdressesIPLocale><t:item>10.0.0.9</t:item><t:item>10.0.0.8</t:item>"
                                         "</t:AAdressesIPLocale>"),
            "");
  EXPECT_EQ(Lire(n).ParametresPublication.AdressesIPLocale, (std::vector<String>{u"10.0.0.9", u"10.0.0.8"}));
  // Marked stopped by the controller itself.
  EXPECT_EQ(Retour("MarquerServeurDonneesArrete", P("AGUID", "{S-1}")), "");
  EXPECT_EQ(Lire(n).Etat, TypeEtatServeur::ES_Arrete);
  // The same change was refused in the table while the server was launched; it passes now because
  // the previous call stored ES_Arrete.
  EXPECT_EQ(Retour("SetNomMachineLocalServeurDonnees", P("AGUID", "{S-1}") + P("ANomMachineLocal", "hote")), "");
  EXPECT_EQ(Lire(n).ParametresPublication.NomMachineLocal, u"hote");
}

// A change the user base refuses is a fault, the value as it was; a session
// without the servers' right runs nothing.
TEST_F(InfosServeurs, UnRefusDeLaBaseEstUneFauteEtNeChangeRien) {
  const uint32_t n = Serveur(u"{S-1}", u"Lycée", u"Lycée");
  const uint32_t d = Serveur(u"{S-2}", u"Collège", u"Collège");
  const uint32_t w = NouveauServeurSecondaireUTI(B.Base(), d, u"{W-1}", u"Collège - NET");
  struct Cas {
    std::string Operation, Parametres;
  };
  // The targets exist and the GUIDs to create are unused, so what stands in the way is the rights
  // and not the parameters.
  const Cas cas[] = {
      {"SetNomSystemeServeurDonnees", P("AGUID", "{S-1}") + P("ANomSysteme", "Autre")},
      {"SetAdresseIPEcouteServeurDonnees", P("AGUID", "{S-1}") + P("AAdresseIPEcoute", "10.0.0.7")},
      {"SetPortTcpPublicServeurDonnees", P("AGUID", "{S-1}") + P("APortTcpPublic", "443")},
      {"SetAdressePubliqueServeurDonnees", P("AGUID", "{S-1}") + P("AAdressePublique", "https://edt.example/")},
      {"SupprimerServeurDonnees", P("AGUID", "{S-1}")},
      {"CreerServeurDonnees", P("AGUID", "{S-9}")},
      {"SetRacineServeurSecondaire", P("AGUID", "{W-1}") + P("ARacine", "autre")},
      {"SetChiffreServeurSecondaire", P("AGUID", "{W-1}") + P("AChiffre", "true")},
      {"SupprimerServeurSecondaire", P("AGUID", "{W-1}")},
      {"CreerServeurSecondaire", P("AGUIDServeurDonnees", "{S-1}") + P("AGUIDServeurSecondaire", "{W-2}") +
                                     P("AGenre", "GS_ServeurHTTP")},
  };
  // First pass: the service lets the call in and the user base refuses, so just the "faute "
  // prefix is checked. Second pass: the service's own right is missing, and the exact text is
  // known.
  for (bool droitDuService : {true, false}) {
    Administrer(false, droitDuService);
    // Taken after the session is replaced and compared once all ten operations have run, so a
    // single stray write by one of them makes the test fail.
    const TBytes avant = B.Image();
    for (const Cas& c : cas) {
      const std::string r = Op(c.Operation, c.Parametres);
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(r.rfind("faute ", 0), 0u) << c.Operation << ": " << r;
      if (!droitDuService) { EXPECT_EQ(r, "faute Droits insuffisants") << c.Operation; }
    }
    EXPECT_EQ(B.Image(), avant);
  }
  EXPECT_EQ(Lire(n).ParametresPublication.AdresseIPEcoute, u"");
  EXPECT_TRUE(B.Base()->ServeurSecondaire()->ArticleExiste(w));
  // An unknown server given to a deletion is the base's refusal too.
  Administrer(true);
  EXPECT_EQ(Op("SupprimerServeurDonnees", P("AGUID", "{Z-9}")).rfind("faute ", 0), 0u);
  // The same deletion was refused in both passes above; with the rights granted it succeeds, which
  // shows the rights were the cause.
  EXPECT_EQ(Retour("SupprimerServeurSecondaire", P("AGUID", "{W-1}")), "");
  EXPECT_FALSE(B.Base()->ServeurSecondaire()->ArticleExiste(w));
}

TEST_F(InfosServeurs, NomsRacinesEtGenresDesNouveauxServeursSecondaires) {
  Serveur(u"{S-1}", u"Lycée", u"Lycée");
  auto creer = [&](const std::string& AGuid, const std::string& AGenre, const std::string& ADonnees = "{S-1}") {
    return Retour("CreerServeurSecondaire", P("AGUIDServeurDonnees", ADonnees) + P("AGUIDServeurSecondaire", AGuid) +
                                                P("AGenre", AGenre));
  };
  struct Cas {
    std::string Guid, Genre;
    String Nom, Racine;
  };
  // The order of rows matters. The name is the data server's plus a suffix for the kind, and a
  // name already taken gets a number: the second HTTP server becomes "Lycée - NET (1)", the third
  // "(2)". The root is not made unique, so all three share "vn".
  const Cas cas[] = {
      {"{W-1}", "GS_ServeurHTTP", u"Lycée - NET", u"vn"},
      {"{W-2}", "GS_ServeurHTTP", u"Lycée - NET (1)", u"vn"},
      {"{W-3}", "GS_ServeurHTTP", u"Lycée - NET (2)", u"vn"},
      {"{W-4}", "GS_ServiceWeb", u"Lycée - SW", u"vnsw"},
      {"{W-5}", "GS_ClientEchangeData", u"Lycée - DATA", u""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(creer(c.Guid, c.Genre), "true") << c.Guid;
    const TypeServeurSecondaire s = LireSecondaire(U(c.Guid));
    EXPECT_EQ(s.NomPublie, c.Nom) << c.Guid;
    EXPECT_EQ(s.ParametresPublication.Racine, c.Racine) << c.Guid;
    EXPECT_EQ(ElementsSoap(Op("GetInfosServeurSecondaire", P("AGUID", c.Guid)), "Genre"), Liste{c.Genre}) << c.Guid;
  }
  EXPECT_EQ(ElementsSoap(Op("GetListeServeursSecondaires", P("AGUIDServeurDonnees", "{S-1}") +
                                                              P("AGenre", "GS_ServeurHTTP")),
                         "item"),
            (Liste{"{W-1}", "{W-2}", "{W-3}"}));
  EXPECT_EQ(ElementsSoap(Op("GetListeInfosServeursSecondaires"), "GUIDServeurDonnees"), Liste(5, "{S-1}"));
  // An unknown data server gives an empty list rather than a fault.
  EXPECT_EQ(ElementsSoap(Op("GetListeServeursSecondaires", P("AGUIDServeurDonnees", "{Z-9}") +
                                                              P("AGenre", "GS_ServeurHTTP")),
                         "item"),
            Liste{});

  // A server of that GUID already there: false, and the reason journalled.
  EXPECT_TRUE(Messages->Vus.empty());
  EXPECT_EQ(creer("{W-1}", "GS_ServeurHTTP"), "false");
  EXPECT_EQ(Messages->Vus, (Liste{"Création impossible !|Une publication de ce nom existe déjà."}));
  // Any other failure is the caller's to see.
  EXPECT_EQ(creer("{W-9}", "GS_ServeurHTTP", "{Z-9}").rfind("faute ", 0), 0u);
  // 0 means no such article: the failed creation left nothing behind. The count below shows that
  // it was not journalled either.
  EXPECT_EQ(B.Base()->ServeurSecondaire()->NumeroParGUID(u"{W-9}"), 0u);
  EXPECT_EQ(Messages->Vus.size(), 1u);
  // The relay has no kind of its own on the wire.
  TypeServeurSecondaire relais = LireSecondaire(u"{W-5}");
  // Set directly in the base. The server was created as GS_ClientEchangeData, so the GS_ServiceWeb
  // read back comes from the changed kind.
  relais.Genre = TypeGenreServeurSecondaire::GSS_Relais;
  B.Base()->ServeurSecondaire()->ModifierArticle(B.Base()->ServeurSecondaire()->NumeroParGUID(u"{W-5}"), relais);
  EXPECT_EQ(ElementsSoap(Op("GetInfosServeurSecondaire", P("AGUID", "{W-5}")), "Genre"), Liste{"GS_ServiceWeb"});
  const std::string inconnu = Op("GetInfosServeurSecondaire", P("AGUID", "{Z-9}"));
  EXPECT_EQ(ElementsSoap(inconnu, "GUID"), Liste{""}) << inconnu;
  EXPECT_EQ(ElementsSoap(inconnu, "ParametresPublication"), Liste{"(nil)"}) << inconnu;
}

TEST_F(InfosServeurs, PrefixeEtAdressePubliqueParDefautDUnServeurSecondaire) {
  Serveur(u"{S-1}", u"Lycée", u"Lycée");
  ASSERT_EQ(Retour("CreerServeurSecondaire", P("AGUIDServeurDonnees", "{S-1}") + P("AGUIDServeurSecondaire", "{W-1}") +
                                                 P("AGenre", "GS_ServeurHTTP")),
            "true");
  const std::string w = P("AGUID", "{W-1}");
  // With no listening address the host is "+", the wildcard of Windows HTTP Server API prefixes.
  // The public address needs a host name and stays empty until one is set.
  EXPECT_EQ(Retour("GetPrefixeURLServeurSecondaire", w), "http://+:80/vn/");
  EXPECT_EQ(Retour("GetURLPubliqueParDefautServeurSecondaire", w), "");
  struct Cas {
    std::string Operation, Parametre, Valeur, Prefixe, Publique;
  };
  const Cas cas[] = {
      {"SetNomMachineLocalServeurSecondaire", "ANomMachineLocal", "SRV-Lycée", "http://+:80/vn/",
       "http://srv-lycée/vn/"},
      {"SetAdresseIPEcouteServeurSecondaire", "AAdresseIPEcoute", "0.0.0.0", "http://+:80/vn/",
       "http://srv-lycée/vn/"},
      {"SetAdresseIPEcouteServeurSecondaire", "AAdresseIPEcoute", "10.0.0.7", "http://10.0.0.7:80/vn/",
       "http://srv-lycée/vn/"},
      {"SetPortTcpEcouteServeurSecondaire", "APortTcpEcoute", "8443", "http://10.0.0.7:8443/vn/",
       "http://srv-lycée:8443/vn/"},
      {"SetChiffreServeurSecondaire", "AChiffre", "true", "https://10.0.0.7:8443/vn/", "https://srv-lycée:8443/vn/"},
      {"SetRacineServeurSecondaire", "ARacine", "", "https://10.0.0.7:8443/", "https://srv-lycée:8443"},
      {"SetChiffreServeurSecondaire", "AChiffre", "false", "http://10.0.0.7:8443/", "http://srv-lycée:8443"},
      // Port 0 publishes on 80.
      {"SetPortTcpEcouteServeurSecondaire", "APortTcpEcoute", "0", "http://10.0.0.7:0/", "http://srv-lycée"},
  };
  for (const Cas& c : cas) {
    // Stops the test on failure, since the later rows expect this setting to be in place.
    ASSERT_EQ(Retour(c.Operation, w + P(c.Parametre, c.Valeur)), "") << c.Operation << " " << c.Valeur;
    EXPECT_EQ(Retour("GetPrefixeURLServeurSecondaire", w), c.Prefixe) << c.Operation << " " << c.Valeur;
    EXPECT_EQ(Retour("GetURLPubliqueParDefautServeurSecondaire", w), c.Publique) << c.Operation << " " << c.Valeur;
  }
  EXPECT_EQ(Retour("GetPrefixeURLServeurSecondaire", P("AGUID", "{Z-9}")), "");

  // A launched server keeps its host name, takes a new root.
  const uint32_t numero = B.Base()->ServeurSecondaire()->NumeroParGUID(u"{W-1}");
  EtatSecondaire(numero, TypeEtatServeur::ES_Lance);
  EXPECT_EQ(Retour("SetNomMachineLocalServeurSecondaire", w + P("ANomMachineLocal", "autre")),
            "faute Modification impossible : le serveur doit être arreté pour réaliser cette modification.");
  EXPECT_EQ(Retour("SetRacineServeurSecondaire", w + P("ARacine", "edt")), "");
  EXPECT_EQ(LireSecondaire(u"{W-1}").ParametresPublication.Racine, u"edt");
  // Stored as it was typed; the lower case seen above is applied only when the address is built.
  EXPECT_EQ(LireSecondaire(u"{W-1}").ParametresPublication.NomMachineLocal, u"SRV-Lycée");
  EtatSecondaire(numero, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(Retour("SetRacineServeurSecondaire", w + P("ARacine", "vn")),
            "faute Modification impossible : le serveur est actif.");
  // Accepted while the server is in service, the state in which the root change was just refused.
  EXPECT_EQ(Retour("MarquerServeurSecondaireArrete", w), "");
  EXPECT_EQ(LireSecondaire(u"{W-1}").Etat, TypeEtatServeur::ES_Arrete);
}

} // namespace SWInfosServeursTest

namespace SWInfosServeursTest {

// A real SOAP client reads the service's WSDL, calls it with the session
// header, and decodes its objects, a nil one among them.
TEST_F(InfosServeurs, ZeepAppelleLeService) {
  // Without python3 and zeep the test fails here with a clear message instead of being skipped.
  ASSERT_EQ(SortieCommande("/usr/bin/python3 -c 'import zeep; print(1)'"), "1\n") << "python3-zeep manquant";
  Serveur(u"{S-1}", u"Lycée", u"Lycée");
  // Created second but expected first in the client's list, which is ordered by name.
  Serveur(u"{S-2}", u"Collège", u"Collège");
  // QUORLIN_TEST_DATA must be set: a std::string cannot be built from a null pointer.
  const std::string script = std::string(std::getenv("QUORLIN_TEST_DATA")) + "/zeep_infos_serveurs.py";
  const std::string sortie =
      Commande("/usr/bin/python3 " + script + " " + std::to_string(FPort) + " " + U8(IdSession.EnChaine()));
  // Each line is looked for separately, so extra output does no harm and the order is not checked.
  // The unknown server's nil settings must reach Python as None. On failure the whole output is
  // printed.
  for (const char* ligne : {"creation True\n", "secondaire Lycée - SW GS_ServiceWeb {S-1} vnsw 80\n",
                            "inconnu '' None\n", "donnees ['Collège', 'Lycée']\n", "prefixe http://+:80/vnsw/\n",
                            "FIN\n"})
    EXPECT_NE(sortie.find(ligne), std::string::npos) << ligne << "\n" << sortie;
}

} // namespace SWInfosServeursTest
