// A session's life on its own: its token, its filling, invalidation and
// revalidation, caches, information objects and impersonation stack.
#include "SessionsEssai.h"

#include "foundation/DictionnaireExtensions.h"
#include "sessions/ImplInformationsSessionApi.h"
#include "sessions/ImplInformationsSessionApplicative.h"
#include "sessions/ImplInformationsSessionClientExecutable.h"
#include "sessions/ImplInformationsSessionClientHttp.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quorlin;
using namespace EssaiSessions;

namespace SessionCycleTest {
using QuorlinTest::MessageDe;

namespace {

// Builds a session with a fresh identifier, identity 12, creation data 77 and the clock of
// THorlogeSessions, which a test moves by hand. The defaults give an empty token and no filler;
// the fillers are moved into the session, which may already run them while it is being
// constructed.
TRef<TSessionUtilisateur> NouvelleSession(TypeGenreSession AGenre = TypeGenreSession::gsClientExecutable,
                                          const TGUID& AJeton = TGUID(),
                                          std::vector<TRef<IRemplisseurSessionUtilisateur>> ARemplisseurs = {}) {
  return TRef<TSessionUtilisateur>(
      Nouveau<TSessionUtilisateur>(AGenre, TGUID::Nouveau(), AJeton, std::vector<TRef<IInterface>>{}, TGUID::Nouveau(),
                                   Nouveau<TQuiAdminServeur>(12), TypeInfosQuiSession::Create(0, 0, 0, 12, 0),
                                   std::move(ARemplisseurs), 77, &THorlogeSessions::Lire));
}

// An identity that counts its cache drops.
class TQuiCompteur : public TQuiAdminServeur {
  QL_CLASSE(TQuiCompteur, TQuiAdminServeur)
public:
  // The count lives in the test and is reached through a raw pointer, so the variable must outlive
  // the identity and the session that holds it.
  explicit TQuiCompteur(int* ACompte) : TQuiAdminServeur(5), FCompte(ACompte) {}
  void ViderCache() override { ++*FCompte; }

private:
  int* FCompte;
};

// The count is kept on the object itself, so a test holds its own typed reference beside the one
// in the session and reads Vidages through it.
class TExtensionCache : public TImplemente<TObjetInterfacable, IExtensionSessionAvecCache> {
  QL_CLASSE(TExtensionCache, TObjetInterfacable)
public:
  void ViderCache() override { ++Vidages; }
  int Vidages = 0;
};

class TAbonneChargement : public TImplemente<TObjetInterfacable, IDroitAbonneChargementBase> {
  QL_CLASSE(TAbonneChargement, TObjetInterfacable)
public:
  void SurChargementBase() override { ++Appels; }
  int Appels = 0;
};

// Keeps the revalidation lines' token flag.
class TTraceRevalidation : public TImplemente<TObjetInterfacable, ICrochetTraceSessions> {
  QL_CLASSE(TTraceRevalidation, TObjetInterfacable)
public:
  void TracerCreation(ISessionUtilisateur*) override {}
  // N is the number of fillers still waiting after the pass, not the number that ran: with one
  // filler ready and two waiting it is 2.
  void TracerRemplissage(ISessionUtilisateur*, TQui*, int32_t N) override { Remplissages.push_back(N); }
  void TracerSuiteRemplissage(ISessionUtilisateur*, TQui*, int32_t N) override { Suites.push_back(N); }
  void TracerInvalidation(const TGUID&) override {}
  // AChange is true when the token given to Revalider differs from the one the session had before.
  void TracerRevalidation(ISessionUtilisateur*, bool AChange) override { JetonsChanges.push_back(AChange); }
  void TracerSuppression(const TGUID& AId) override { Suppressions.push_back(AId); }
  void TracerSessionInvalide(const TGUID& AId) override { Invalides.push_back(AId); }
  void TracerAffectationSessionLocale(const TGUID&) override {}
  void TracerMemorisation(const TGUID&, int32_t, int32_t) override {}
  void TracerPurge(int32_t, int32_t) override {}
  void TracerDegel(const TGUID&, int32_t, int32_t) override {}
  void TracerGel(const TGUID&, int32_t, int32_t) override {}
  void TracerDesenregistrement(const TGUID&, int32_t, int32_t) override {}
  void TracerChangementSessionCourante(ISessionUtilisateur*, ISessionUtilisateur*, int32_t) override {}
  std::vector<int32_t> Remplissages, Suites;
  std::vector<bool> JetonsChanges;
  std::vector<TGUID> Suppressions, Invalides;
};

// Installs a tracer for the length of a scope. DefinirTraceur is called on the class and not on a
// session, so the setting is shared and must be undone before the next test. The member is
// initialised before the constructor body uses it, and the destructor body clears the setting
// before the member's reference is released. Sessions declared after this object are destroyed
// first, so their deletion is still traced.
struct TTraceInstallee {
  TRef<TTraceRevalidation> Trace{Nouveau<TTraceRevalidation>()};
  TTraceInstallee() { TSessionUtilisateur::DefinirTraceur(Trace.Get()); }
  ~TTraceInstallee() { TSessionUtilisateur::DefinirTraceur(nullptr); }
};

} // namespace

TEST(SessionCycle, UnJetonVideEnDonneUnNeufAleatoireUnJetonDonneEstGarde) {
  const TGUID donne = TGUID::DepuisChaine(u"{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}");
  EXPECT_EQ(NouvelleSession(TypeGenreSession::gsClientExecutable, donne)->GetJetonReconnexion(), donne);
  // The sessions are temporaries that end with this statement; the tokens are held by value and
  // stay usable.
  const TGUID a = NouvelleSession()->GetJetonReconnexion(), b = NouvelleSession()->GetJetonReconnexion();
  EXPECT_FALSE(a.EstVide());
  EXPECT_NE(a, b);
  // Version 4, variant 10xx.
  EXPECT_EQ(a.D3 >> 12, 4);
  // The top two bits of the byte must be 10. For example 0x86 is 1000 0110, and shifting it right
  // by 6 leaves 2; in the same way 0x4978 shifted right by 12 leaves the version, 4.
  EXPECT_EQ(a.D4[0] >> 6, 2);
}

// Covers the three fates of a filler when the session is created: not concerned, it is left out
// for good; concerned and ready, it runs at once; concerned but not ready, it waits for a later
// ContinuerRemplissage.
TEST(SessionCycle, LesRemplisseursConcernesRemplissentOuAttendentDansLeurOrdre) {
  std::vector<String> journal;
  // The fillers share one journal, captured by reference, so its order is the order in which they
  // really ran, whichever call made them run.
  auto remplisseur = [&](const char16_t* ANom, bool AConcerne, bool APret, TGUID AGuid = IDroitMarqueur::IID) {
    return TRef<TRemplisseurEssai>(Nouveau<TRemplisseurEssai>(ANom, AConcerne, APret, &journal, AGuid));
  };
  // The two waiting fillers get their own identifiers so that their rights do not fall under the
  // marker's, and the right of B can be looked for by itself at the end.
  const TGUID autreGuid = TGUID::Nouveau(), troisiemeGuid = TGUID::Nouveau();
  TRef<TRemplisseurEssai> horsSujet = remplisseur(u"hors sujet", false, true),
                          immediat = remplisseur(u"immédiat", true, true),
                          attendB = remplisseur(u"attend B", true, false, autreGuid),
                          attendC = remplisseur(u"attend C", true, false, troisiemeGuid);
  // Must stand before the session is created, because the first filling, and its trace, take place
  // during construction.
  TTraceInstallee trace;
  TRef<TSessionUtilisateur> session = NouvelleSession(TypeGenreSession::gsClientExecutable, TGUID(),
                                                      {horsSujet.Get(), immediat.Get(), attendB.Get(), attendC.Get()});
  EXPECT_EQ(journal, std::vector<String>{u"immédiat"});
  EXPECT_EQ(session->NbRemplisseursDifferes(), 2);
  EXPECT_EQ(trace.Trace->Remplissages, std::vector<int32_t>{2});
  TRef<TAbonneChargement> abonne(Nouveau<TAbonneChargement>());
  // The key is a random identifier, so the session can only find the subscriber by the interface
  // it supports, not by its key.
  session->AjouterExtension(TGUID::Nouveau(), TRef<IDroitAbonneChargementBase>(abonne.Get()).Get());

  // Nothing ready yet: the subscribers are told all the same.
  session->ContinuerRemplissage();
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(abonne->Appels, 1);
  // C becomes ready first; B stays, and then runs; the one not concerned
  // is never asked again.
  horsSujet->Concerne = true;
  attendC->Pret = true;
  // Only C is ready in this pass, so it runs although B was registered before it: a filler that
  // waits does not block those behind it. One filler is then left, and the next pass brings the
  // count to 0.
  session->ContinuerRemplissage();
  attendB->Pret = true;
  session->ContinuerRemplissage();
  EXPECT_EQ(journal, (std::vector<String>{u"immédiat", u"attend C", u"attend B"}));
  EXPECT_EQ(trace.Trace->Suites, (std::vector<int32_t>{2, 1, 0}));
  EXPECT_TRUE(session->ConnaitExtension(autreGuid));
  // One notice for each of the three ContinuerRemplissage calls, including the first, which filled
  // nothing.
  EXPECT_EQ(abonne->Appels, 3);
}

// Sorts the operations of an invalidated session into two tables, those that are refused with an
// error and those that still work. A method added to the session belongs in one of them.
TEST(SessionCycle, InvalideElleRepondEncoreDeSonIdentifiantEtDeSonJetonSeulement) {
  TTraceInstallee trace;
  TRef<TSessionUtilisateur> session = NouvelleSession();
  const TGUID id = session->GetIdSession(), jeton = session->GetJetonReconnexion();
  session->AjouterExtension(IDroitMarqueur::IID, TRef<IDroitMarqueur>(Nouveau<TDroitMarqueur>()).Get());
  // The clock is set before Invalider because the session notes the time of its invalidation,
  // which the last three checks compare with.
  THorlogeSessions::Maintenant = 5000;
  session->Invalider();

  TRef<IInterface> extension;
  TGUID guid;
  // The operations are only stored here and run in the loop below, with their name shown on
  // failure. Two of them pass a null extension and must still report the invalid session, so
  // validity is checked before the argument is used.
  const std::vector<std::pair<const char*, std::function<void()>>> verifiees{
      {"GetGenreSession", [&] { session->GetGenreSession(); }},
      {"GetIdInterlocuteur", [&] { session->GetIdInterlocuteur(); }},
      {"SetIdInterlocuteur", [&] { session->SetIdInterlocuteur(TGUID()); }},
      {"GetDateDerniereActivite", [&] { session->GetDateDerniereActivite(); }},
      {"GetDonneeCreation", [&] { session->GetDonneeCreation(); }},
      {"GetQui", [&] { session->GetQui(); }},
      {"AjouterExtension", [&] { session->AjouterExtension(TGUID::Nouveau(), nullptr); }},
      {"AjouterExtensionTemporaire", [&] { session->AjouterExtensionTemporaire(TGUID::Nouveau(), nullptr); }},
      {"RetirerExtensionTemporaire", [&] { session->RetirerExtensionTemporaire(IDroitMarqueur::IID); }},
      {"Extensions", [&] { session->Extensions(); }},
      {"ExtensionsTemporaires", [&] { session->ExtensionsTemporaires(); }},
      {"GetInfosQui", [&] { session->GetInfosQui(); }},
      {"GetExtensionsCreation", [&] { session->GetExtensionsCreation(); }},
      {"MarquerActivite", [&] { session->MarquerActivite(); }},
      {"ConnaitExtension", [&] { session->ConnaitExtension(IDroitMarqueur::IID); }},
      {"TryGetExtension", [&] { session->TryGetExtension(IDroitMarqueur::IID, extension); }},
  };
  for (const auto& [nom, operation] : verifiees) EXPECT_EQ(MessageDe(operation), u"Session invalide") << nom;
  // Each refused call leaves exactly one trace line, and that line carries the session's
  // identifier. The count is taken before the free operations run.
  EXPECT_EQ(trace.Trace->Invalides.size(), verifiees.size());
  EXPECT_EQ(trace.Trace->Invalides.front(), id);

  // For calls whose result is ignored, such as GetInformationsSession, the point is only that they
  // raise no error. ViderExtensionsTemporaires and ViderCaches are cleaning work that must stay
  // possible after invalidation.
  const std::vector<std::pair<const char*, std::function<void()>>> libres{
      {"GetIdSession", [&] { EXPECT_EQ(session->GetIdSession(), id); }},
      {"GetJetonReconnexion", [&] { EXPECT_EQ(session->GetJetonReconnexion(), jeton); }},
      {"EstValide", [&] { EXPECT_FALSE(session->EstValide()); }},
      {"GetInformationsSession", [&] { session->GetInformationsSession(guid, extension); }},
      {"NiveauImpersonnalisation", [&] { EXPECT_EQ(session->NiveauImpersonnalisation(), 0); }},
      {"ViderExtensionsTemporaires", [&] { session->ViderExtensionsTemporaires(); }},
      {"ViderCaches", [&] { session->ViderCaches(); }},
  };
  for (const auto& [nom, operation] : libres) EXPECT_EQ(MessageDe(operation), u"") << nom;

  // Invalidated at tick 5000.
  EXPECT_FALSE(session->EstInvalideDepuisAvant(4999));
  // The comparison is strict: a session invalidated at 5000 is not yet older than the limit 5000,
  // and becomes so at 5001.
  EXPECT_FALSE(session->EstInvalideDepuisAvant(5000));
  EXPECT_TRUE(session->EstInvalideDepuisAvant(5001));
}

// Closing is a state between valid and invalidated: EstValide already says no, but the getters do
// not raise the error that Invalider brings.
TEST(SessionCycle, EnFermetureToutRepondMaisElleNEstPlusValide) {
  TRef<TSessionUtilisateur> session = NouvelleSession();
  session->MarquerFermeture();
  EXPECT_FALSE(session->EstValide());
  EXPECT_EQ(session->GetQui()->GetIdent(), 12u);
  EXPECT_EQ(session->GetDonneeCreation(), 77u);
  // With the largest possible limit, a session invalidated at any earlier tick would answer true.
  // False therefore shows that closing does not count as an invalidation.
  EXPECT_FALSE(session->EstInvalideDepuisAvant(std::numeric_limits<int64_t>::max()));
}

TEST(SessionCycle, RevalideeElleAPerduSesExtensionsEtReprendSesRemplisseurs) {
  struct TCas {
    const char* Nom;
    bool MemeJeton;
  };
  // Each case has its own tracer, journal and session, so the counts below start from zero both
  // times.
  for (const TCas& cas : {TCas{"même jeton", true}, TCas{"jeton neuf", false}}) {
    SCOPED_TRACE(cas.Nom);
    TTraceInstallee trace;
    std::vector<String> journal;
    TRef<TRemplisseurEssai> remplisseur(Nouveau<TRemplisseurEssai>(u"droit", true, true, &journal));
    TRef<TSessionUtilisateur> session =
        NouvelleSession(TypeGenreSession::gsClientExecutable, TGUID(), {remplisseur.Get()});
    const TGUID autre = TGUID::Nouveau();
    session->AjouterExtension(autre, TRef<IDroitMarqueur>(Nouveau<TDroitMarqueur>()).Get());
    // The marker is added by the test as a temporary extension only. This matters below, where the
    // same identifier is looked for among the permanent ones.
    session->AjouterExtensionTemporaire(IDroitMarqueur::IID, TRef<IDroitMarqueur>(Nouveau<TDroitMarqueur>()).Get());
    session->Invalider();

    // The old token can be read here because GetJetonReconnexion still answers on an invalidated
    // session.
    const TGUID jeton = cas.MemeJeton ? session->GetJetonReconnexion() : TGUID::Nouveau();
    const TGUID interlocuteur = TGUID::Nouveau();
    session->Revalider(jeton, interlocuteur, TypeInfosQuiSession::Create(1, 2, 0, 12, 3));
    EXPECT_TRUE(session->EstValide());
    EXPECT_EQ(session->GetJetonReconnexion(), jeton);
    EXPECT_EQ(session->GetIdInterlocuteur(), interlocuteur);
    EXPECT_EQ(session->GetInfosQui().Protocole, 3);
    EXPECT_FALSE(session->ConnaitExtension(autre));
    EXPECT_TRUE(session->ExtensionsTemporaires()->EstVide());
    // The filler put its right back.
    EXPECT_TRUE(session->Extensions()->Connait(IDroitMarqueur::IID));
    // One run at creation and one at revalidation: the session keeps its fillers after they have
    // run.
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(trace.Trace->JetonsChanges, std::vector<bool>{!cas.MemeJeton});
    // Revalidation also clears the invalidation time; otherwise the largest limit would make the
    // session look invalidated long ago.
    EXPECT_FALSE(session->EstInvalideDepuisAvant(std::numeric_limits<int64_t>::max()));
  }
}

TEST(SessionCycle, ViderLesCachesTouchelIdentiteEtLesExtensionsDesDeuxDictionnaires) {
  // Declared before the session, so it is destroyed after it and the identity never holds a
  // dangling pointer to the count.
  int vidagesQui = 0;
  // Built by hand because NouvelleSession fixes the identity, and this test needs the one that
  // counts.
  TRef<TSessionUtilisateur> session(
      Nouveau<TSessionUtilisateur>(TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(),
                                   std::vector<TRef<IInterface>>{}, TGUID(), Nouveau<TQuiCompteur>(&vidagesQui),
                                   TypeInfosQuiSession(), std::vector<TRef<IRemplisseurSessionUtilisateur>>{}, 0));
  TRef<TExtensionCache> permanente(Nouveau<TExtensionCache>()), temporaire(Nouveau<TExtensionCache>());
  session->AjouterExtension(TGUID::Nouveau(), TRef<IExtensionSessionAvecCache>(permanente.Get()).Get());
  session->AjouterExtensionTemporaire(TGUID::Nouveau(), TRef<IExtensionSessionAvecCache>(temporaire.Get()).Get());
  // A further entry beside the cache extension in the permanent dictionary; its presence must not
  // disturb the counts.
  session->AjouterExtension(IDroitMarqueur::IID, TRef<IDroitMarqueur>(Nouveau<TDroitMarqueur>()).Get());
  session->ViderCaches();
  EXPECT_EQ(vidagesQui, 1);
  EXPECT_EQ(permanente->Vidages, 1);
  EXPECT_EQ(temporaire->Vidages, 1);
  // Invalidating drops them too.
  session->Invalider();
  // The counts go from 1 to 2: Invalider empties the caches once more, by itself.
  EXPECT_EQ(vidagesQui, 2);
  EXPECT_EQ(permanente->Vidages, 2);
}

TEST(SessionCycle, LInformationDeSessionEstCelleDeSonGenre) {
  struct TCas {
    TypeGenreSession Genre;
    TGUID Guid;
    TRef<IInterface> Information;
  };
  // One information object per kind of session. The inner reference takes the object under its
  // typed interface, and the outer one keeps it alive as IInterface once the inner temporary is
  // gone.
  const std::vector<TCas> cas{
      {TypeGenreSession::gsApplicative, IInformationsSessionApplicative::IID,
       TRef<IInterface>(TRef<IInformationsSessionApplicative>(
                            Nouveau<TInformationsSessionApplicative>(4, 5, TypeVersion{2026, 1, 0, 7}))
                            .Get())},
      {TypeGenreSession::gsClientExecutable, IInformationsSessionClientExecutable::IID,
       TRef<IInterface>(
           TRef<IInformationsSessionClientExecutable>(
               Nouveau<TInformationsSessionClientExecutable>(4, 1, TypeVersion{1}, 0, u"poste", false, TGUID()))
               .Get())},
      {TypeGenreSession::gsClientHttp, IInformationsSessionClientHttp::IID,
       TRef<IInterface>(
           TRef<IInformationsSessionClientHttp>(Nouveau<TInformationsSessionClientHttp>(u"espace")).Get())},
      {TypeGenreSession::gsApi, IInformationsSessionApi::IID,
       TRef<IInterface>(TRef<IInformationsSessionApi>(Nouveau<TInformationsSessionApi>(4)).Get())},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Genre));
    TRef<TSessionUtilisateur> session = NouvelleSession(c.Genre);
    TGUID guid;
    TRef<IInterface> information;
    // Missing: the GUID is still the kind's.
    EXPECT_FALSE(session->GetInformationsSession(guid, information));
    EXPECT_EQ(guid, c.Guid);
    EXPECT_EQ(information, nullptr);
    // Another kind's object is not taken for it.
    for (const TCas& autre : cas)
      if (autre.Genre != c.Genre) session->AjouterExtension(autre.Guid, autre.Information.Get());
    EXPECT_FALSE(session->GetInformationsSession(guid, information));
    session->AjouterExtension(c.Guid, c.Information.Get());
    ASSERT_TRUE(session->GetInformationsSession(guid, information));
    // Compares the objects and not the raw pointers, because two interface pointers to one object
    // need not be equal in C++.
    EXPECT_TRUE(MemeObjet(information.Get(), c.Information.Get()));
  }
}

TEST(InformationsSession, LaVersionRevientTelleQuelleEtLaPasserelleRendLaConnexionDirecte) {
  // The zero in the middle is there on purpose: the four numbers must come back in place, with
  // none dropped.
  TRef<IInformationsSessionApplicative> applicative(
      Nouveau<TInformationsSessionApplicative>(4, 5, TypeVersion{2026, 0, 3, 17}));
  EXPECT_EQ(applicative->GetVersion().Numeros, (std::vector<uint32_t>{2026, 0, 3, 17}));
  TRef<IInformationsSessionClientExecutable> client(
      Nouveau<TInformationsSessionClientExecutable>(4, 1, TypeVersion{9, 8}, 6, u"poste-12", false, TGUID()));
  EXPECT_FALSE(client->GetConnexionDirecte());
  EXPECT_TRUE(client->GetIdentifiantPasserelle().EstVide());
  const TGUID passerelle = TGUID::Nouveau();
  // A single call changes two answers: the identifier becomes the given one and the direct
  // connection goes from false to true. The name and the client data keep their constructed
  // values.
  client->DefinirPasserelle(passerelle);
  EXPECT_TRUE(client->GetConnexionDirecte());
  EXPECT_EQ(client->GetIdentifiantPasserelle(), passerelle);
  EXPECT_EQ(client->GetNomPoste(), u"poste-12");
  EXPECT_EQ(client->GetDonneeClient(), 6);
}

TEST(SessionCycle, LaPileDImpersonnalisationDepileDansLOrdreInverse) {
  TRef<TSessionUtilisateur> session = NouvelleSession(), a = NouvelleSession(), b = NouvelleSession();
  // Taking from an empty stack gives null without an error, and the level stays at 0 instead of
  // going negative.
  EXPECT_EQ(session->DepilerSessionImpersonnalisee(), nullptr);
  EXPECT_EQ(session->NiveauImpersonnalisation(), 0);
  session->EmpilerSessionImpersonnalisee(a.Get());
  session->EmpilerSessionImpersonnalisee(b.Get());
  EXPECT_EQ(session->NiveauImpersonnalisation(), 2);
  // The level was 2 with b on top, so b comes off first and then a, which brings the level back to
  // 0.
  EXPECT_EQ(session->DepilerSessionImpersonnalisee(), TRef<ISessionUtilisateur>(b.Get()));
  EXPECT_EQ(session->DepilerSessionImpersonnalisee(), TRef<ISessionUtilisateur>(a.Get()));
  EXPECT_EQ(session->NiveauImpersonnalisation(), 0);
}

TEST(SessionCycle, LaDerniereReferenceDetruitLaSessionEtLaTraceLeDit) {
  // Stands outside the inner block so that it is still installed when the session is destroyed at
  // the closing brace.
  TTraceInstallee trace;
  TGUID id;
  {
    TRef<TSessionUtilisateur> session = NouvelleSession();
    // The identifier is copied out while the session lives, as it is needed for the comparison
    // after its destruction.
    id = session->GetIdSession();
    EXPECT_TRUE(trace.Trace->Suppressions.empty());
  }
  EXPECT_EQ(trace.Trace->Suppressions, std::vector<TGUID>{id});
}

} // namespace SessionCycleTest
