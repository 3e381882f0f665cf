/*
 * Exercises the reset of a forgotten PIN by mailed code, then the growing wait imposed after wrong
 * PINs. A fixture wires the reset manager to a fake mail sender and to two simulated clocks, asks
 * for a code, reads it from the mail's HTML and presents it back. The tests move the shared tick
 * forward to reach expiry, request limits and waits at the exact millisecond. That tick is global,
 * so a test sets it, directly or through the fixture, before relying on elapsed time.
 */
#include "sessions/securing/EchecsCodePINUtilisateurs.h"
#include "sessions/securing/GestionReinitialisationsCodePIN.h"

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/Flux.h"
#include "sessions/tests/EnvoiMailEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

using namespace Quorlin;
using QuorlinTest::MessageDe;
using QuorlinTest::TEnvoiMailEssai;

namespace ReinitialisationCodePINTest {

// Elapsed time in milliseconds, which decides expiry, request limits and waits. It is a global
// because the classes under test take a plain function as clock, and such a function cannot carry
// state of its own.
int64_t GTickReinit = 0;
int64_t HorlogeReinit() { return GTickReinit; }
// The wall clock, kept apart from the tick: it serves to print the expiry time in the mail, and
// moving the tick does not move it.
int64_t GMurReinit = 0;
int64_t HorlogeMuraleReinit() { return GMurReinit; }

constexpr int64_t Minute = 60 * 1000;
// The kind of user is part of what identifies a request: a code asked for under kind 0 is refused
// under kind 1.
constexpr uint8_t Genre = 0;
const String Adresse = u"jeanne.dupont@exemple.org";

// The product can be chosen because the logo depends on it; the application name given here is the
// one expected in the text of the mail.
TRef<IInformationApplication> InformationEssai(TypeProduitQuorlin AProduit = TypeProduitQuorlin::PQL_VN) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Varnelle", AProduit, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2026, 0, 1, 0},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
}

// A fresh manager and mail sender for each instance. Building one also resets both global clocks,
// so a loop that creates one per case starts each case from the same instant.
struct TReinit {
  TRef<TEnvoiMailEssai> Mail{Nouveau<TEnvoiMailEssai>()};
  TRef<TGestionReinitialisationsCodePIN> Gestion;
  TReinit() {
    GTickReinit = 1000000;
    GMurReinit = Iso8601VersUtcMs(u"2026-12-15T10:00:00.000Z");
    Gestion = TRef<TGestionReinitialisationsCodePIN>(Nouveau<TGestionReinitialisationsCodePIN>(
        Mail.Get(), InformationEssai().Get(), &HorlogeReinit, &HorlogeMuraleReinit));
  }
  // Asks for a code and reads it back from the mail, as the user would.
  String Demander(uint32_t AIdent, const String& AAdresse = Adresse) {
    Gestion->DemanderReinitialisationCodePIN(Genre, AIdent, AAdresse);
    // The last mail is the one for this request, since a fixture may send several. The mail has to
    // be recorded already when the request returns.
    const String html = Mail->Courriers().back().Html;
    std::smatch m;
    // A named variable is required: the match results point into this string, so it must still
    // exist when the group is extracted. With "<b>274839</b>" the group gives 274839.
    const std::string texte = U8(html);
    EXPECT_TRUE(std::regex_search(texte, m, std::regex("<b>([2-9]{6})</b>"))) << texte;
    return U(m[1].str());
  }
  bool Verifier(uint32_t AIdent, const String& ACode, const String& AAdresse = Adresse, bool AInvalider = true) {
    return Gestion->VerifierCodeReinitialisationPIN(Genre, AIdent, AAdresse, TypeMotDePasseOffusque::Create(ACode),
                                                    AInvalider);
  }
};

// The lifetime excludes its end: 29 minutes and 59999 ms is 1799999 ms and still accepted, while
// 1800000 ms is refused.
TEST(ReinitialisationCodePIN, UnCodeVautUneFoisAvantTrenteMinutesEtPlusAPartirDeTrente) {
  // (delay after the request, accepted)
  const std::pair<int64_t, bool> cas[] = {
      {0, true}, {29 * Minute + 59999, true}, {30 * Minute, false}, {30 * Minute + 1, false}, {2 * 60 * Minute, false}};
  for (auto [delai, accepte] : cas) {
    TReinit r;
    const String code = r.Demander(7);
    EXPECT_EQ(r.Gestion->NombreDemandesEnAttente(), 1u);
    GTickReinit += delai;
    EXPECT_EQ(r.Verifier(7, code), accepte) << delai;
    // Used or expired: never again.
    EXPECT_FALSE(r.Verifier(7, code)) << delai;
    // An expired request is removed by the check that refuses it, so it no longer takes up room
    // among the pending ones.
    if (!accepte) {
      EXPECT_EQ(r.Gestion->NombreDemandesEnAttente(), 0u) << delai;
    }
  }
  // Without invalidation the same code serves again until it expires.
  TReinit r;
  const String code = r.Demander(7);
  EXPECT_TRUE(r.Verifier(7, code, Adresse, false));
  EXPECT_TRUE(r.Verifier(7, code, Adresse, false));
  // The two successful checks did not extend the lifetime, which still runs from the request.
  GTickReinit += 30 * Minute;
  EXPECT_FALSE(r.Verifier(7, code, Adresse, false));
}

// Kind, user and address must all match those of the request. The refusals stay below the three
// wrong entries that kill a code, so both codes are still good at the end.
TEST(ReinitialisationCodePIN, UnCodeNeVautQuePourSonUtilisateurEtSonAdresse) {
  TReinit r;
  const String code = r.Demander(7);
  const String autre = r.Demander(8);
  EXPECT_FALSE(r.Verifier(7, code, u"jeanne.dupont@autre.org"));
  EXPECT_FALSE(r.Verifier(8, code));
  EXPECT_FALSE(r.Gestion->VerifierCodeReinitialisationPIN(1, 7, Adresse, TypeMotDePasseOffusque::Create(code), true));
  EXPECT_TRUE(r.Verifier(7, code));
  EXPECT_TRUE(r.Verifier(8, autre));
}

TEST(ReinitialisationCodePIN, UneNouvelleDemandeTueLAncienCode) {
  TReinit r;
  const String ancien = r.Demander(7);
  // Moves on by a minute to show that the old code dies from being replaced, well before its
  // thirty minutes.
  GTickReinit += Minute;
  String nouveau = r.Demander(7);
  // One chance in 8^6 of drawing the same code: ask again.
  while (nouveau == ancien) nouveau = r.Demander(7);
  EXPECT_EQ(r.Gestion->NombreDemandesEnAttente(), 1u);
  EXPECT_FALSE(r.Verifier(7, ancien));
  EXPECT_TRUE(r.Verifier(7, nouveau));
}

// Requests are made at minutes 0, 10 and 20, and the fourth comes at minute 30, inside the hour.
TEST(ReinitialisationCodePIN, TroisDemandesParHeureLaQuatriemeRefuseeSansCourrier) {
  TReinit r;
  for (int i = 0; i < 3; ++i) {
    r.Demander(7);
    GTickReinit += 10 * Minute;
  }
  const int appels = r.Mail->Appels;
  EXPECT_EQ(MessageDe([&] { r.Gestion->DemanderReinitialisationCodePIN(Genre, 7, Adresse); }),
            u"Trop de demandes de réinitialisation du code PIN. Veuillez réessayer plus tard.");
  // The number of sending attempts has not moved: the limit is applied before any mail is prepared
  // for sending.
  EXPECT_EQ(r.Mail->Appels, appels);
  // Another user is not held back; the first is again an hour after his first request.
  r.Demander(8);
  // Now 60 minutes after the first request, exactly: the hour is over at that very instant, not
  // one millisecond later.
  GTickReinit += 30 * Minute;
  const String code = r.Demander(7);
  EXPECT_TRUE(r.Verifier(7, code));
}

// Two wrong entries leave the code usable, the third kills it, so the right code is then refused
// as well.
TEST(ReinitialisationCodePIN, UnCodeMeurtApresTroisSaisiesErronees) {
  for (int erreurs : {2, 3}) {
    TReinit r;
    const String code = r.Demander(7);
    // Picks a wrong code that cannot be the right one: 222222, or 333333 in the rare case where
    // 222222 was drawn.
    const String faux = code == u"222222" ? u"333333" : u"222222";
    for (int i = 0; i < erreurs; ++i) EXPECT_FALSE(r.Verifier(7, faux));
    EXPECT_EQ(r.Verifier(7, code), erreurs < 3) << erreurs;
  }
}

TEST(ReinitialisationCodePIN, AuPlusDixMilleDemandesEnAttente) {
  // No fixture here, so the tick is set by hand; a value left by an earlier test would otherwise
  // be the starting point.
  GTickReinit = 1000000;
  // Without a mail facility each request raises, and stays.
  TRef<TGestionReinitialisationsCodePIN> g(
      Nouveau<TGestionReinitialisationsCodePIN>(nullptr, InformationEssai().Get(), &HorlogeReinit));
  // The request is recorded before the missing mail sender makes it fail, so EAbort here means
  // "accepted, but not sent". Each identifier is different, which fills the table up to its limit.
  for (uint32_t i = 1; i <= TGestionReinitialisationsCodePIN::MaxDemandesEnAttente; ++i)
    EXPECT_THROW(g->DemanderReinitialisationCodePIN(Genre, i, Adresse), EAbort);
  EXPECT_EQ(g->NombreDemandesEnAttente(), TGestionReinitialisationsCodePIN::MaxDemandesEnAttente);
  EXPECT_EQ(MessageDe([&] { g->DemanderReinitialisationCodePIN(Genre, 999999, Adresse); }),
            u"Trop de demandes de réinitialisation du code PIN. Veuillez réessayer plus tard.");
  // A user already waiting may still replace his own request.
  EXPECT_THROW(g->DemanderReinitialisationCodePIN(Genre, 1, Adresse), EAbort);
  // Once they expire, room is made at the next call.
  GTickReinit += 30 * Minute;
  // EAbort instead of the refusal message shows that the request was let in; the count of 1 shows
  // that the expired ones were all cleared by that same call.
  EXPECT_THROW(g->DemanderReinitialisationCodePIN(Genre, 999999, Adresse), EAbort);
  EXPECT_EQ(g->NombreDemandesEnAttente(), 1u);
}

// The digits 0 and 1 are never drawn, which also fits the pattern the fixture uses to find the
// code in the mail.
TEST(ReinitialisationCodePIN, CodesTiresDuGenerateurSurLesChiffresDeDeuxANeuf) {
  std::set<String> vus;
  for (int i = 0; i < 200; ++i) {
    const String code = TGestionReinitialisationsCodePIN::TirerCode();
    ASSERT_EQ(code.size(), 6u);
    for (char16_t c : code) EXPECT_TRUE(c >= u'2' && c <= u'9') << U8(code);
    vus.insert(code);
  }
  // With 8^6 = 262144 possible codes, 200 draws give a repeat well under once on average, so ten
  // or more repeats would point to a generator stuck on too few values.
  EXPECT_GT(vus.size(), 190u);
}

// Only the resource name is asked for, so neither a mail sender nor simulated clocks are needed.
TEST(ReinitialisationCodePIN, LogoSelonLeProduit) {
  const std::pair<TypeProduitQuorlin, String> cas[] = {{TypeProduitQuorlin::PQL_ORVIK, u"IconeLogoORVIK"},
                                                       {TypeProduitQuorlin::PQL_VN, u"logoVNBandeauNotif"},
                                                       {TypeProduitQuorlin::PQL_BELVANEPRIM, u"IconeLogoBLNPrimaire"},
                                                       {TypeProduitQuorlin::PQL_BELVANE, u"IconeLogoBLN"}};
  for (const auto& [produit, nom] : cas) {
    TRef<TGestionReinitialisationsCodePIN> g(
        Nouveau<TGestionReinitialisationsCodePIN>(nullptr, InformationEssai(produit).Get()));
    EXPECT_EQ(g->NomRessourceLogo(), nom);
  }
}

// The whole HTML of the mail, Paris time, and its logo part.
TEST(ReinitialisationCodePIN, OctetsDuCourrier) {
  const char* tzAvant = std::getenv("TZ");
  // Copied at once, because changing the environment may invalidate the text getenv points to;
  // afterwards the pointer serves only to tell whether TZ was set.
  const std::string sauve = tzAvant ? tzAvant : "";
  // The mail shows local time: 10:00 UTC in December is 11:00 in Paris, and the 30 minutes of
  // validity give the 11:30:00 expected below.
  setenv("TZ", "Europe/Paris", 1);
  TReinit r;
  const String code = r.Demander(7);
  // Put back before the first ASSERT, which would leave the test on failure and pass the Paris
  // zone on to the tests that follow.
  if (tzAvant) setenv("TZ", sauve.c_str(), 1);
  else unsetenv("TZ");
  const auto courriers = r.Mail->Courriers();
  ASSERT_EQ(courriers.size(), 1u);
  const auto& c = courriers[0];
  EXPECT_EQ(c.Objet, u"Code de réinitialisation de votre code PIN");
  EXPECT_EQ(c.Adresses, std::vector<String>{Adresse});
  const String attendu =
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head><meta http-equiv=\"Content-Type\" "
      u"content=\"text/html; charset=utf-8\"><title>Code de r&eacute;initialisation de votre code PIN</title>\r\n"
      u"<style>table {width: 100%;height: 15px;border: 1px solid white;border-collapse: collapse; max-width: 700px}"
      u"</style>\r\n</head>\r\n<body><table><tr style=\"background-color: white\"><td style=\"padding-left: 15px\">"
      u"<img src=\"cid:logoProduit\" alt=\"LogoProduit\"></td></tr>"
      u"<tr><td style=\"padding: 15px;\"><p>Pour pouvoir r&eacute;initialiser votre code PIN, saisissez le code "
      u"ci-dessous dans la fen&ecirc;tre de r&eacute;initialisation du code PIN.</p><p><em>Ce code expire 30 minutes "
      u"apr&egrave;s son &eacute;mission, soit le 15/12/2026 &agrave; 11:30:00</em></p></td></tr>\r\n"
      u"<tr><td style=\"padding: 15px;font-size:30px;text-align:center;\">Code de r&eacute;initialisation : <b>" +
      code +
      u"</b></td></tr><tr><td style=\"padding: 15px;\"><p>Envoy&eacute; automatiquement par Varnelle. Merci de ne pas "
      u"y r&eacute;pondre.</p></td></tr>\r\n"
      u"<tr style=\"background-color: lightgrey; height: 50px;\"><td style=\"padding: 15px\"><p>Vous recevez cet "
      u"e-mail car vous avez fait une demande de r&eacute;initialisation de votre code PIN pour vous connecter &agrave; "
      u"Varnelle depuis un appareil non enregistr&eacute;.</p>\r\n<p style=\"color:#FF0000\">Si vous n'&ecirc;tes pas "
      u"&agrave; l'origine de cette action, nous vous conseillons de modifier au plus vite vos identifiants et de "
      u"pr&eacute;venir votre administrateur.</p>\r\n</td></tr></table></body></html>";
  EXPECT_EQ(U8(c.Html), U8(attendu));
  const std::vector<String> entetes = {u"Content-Type: image/png", u"Content-Transfer-Encoding: base64",
                                       u"Content-Disposition: inline", u"Content-ID: <logoProduit>"};
  EXPECT_EQ(c.EntetesLogo, entetes);
  EXPECT_EQ(U8(c.ContenuLogo).substr(0, 8), "iVBORw0K");  // a PNG signature
  // The picture sits beside the HTML, where "cid:" finds it.
  const std::string texte = U8(c.Texte);
  // The first type header found is the multipart/related one, so that container encloses the rest
  // of the message.
  EXPECT_EQ(texte.find("Content-Type: multipart/related;"), texte.find("Content-Type: "));
  EXPECT_LT(texte.find("text/html"), texte.find("Content-ID: <logoProduit>"));
  EXPECT_NE(texte.find("Subject: "), std::string::npos);
}

// The sender's own error reaches the caller unchanged, and the request recorded before sending is
// not undone.
TEST(ReinitialisationCodePIN, UnEnvoiEchoueLeveEtLaDemandeReste) {
  TReinit r;
  r.Mail->Echec = true;
  EXPECT_EQ(MessageDe([&] { r.Gestion->DemanderReinitialisationCodePIN(Genre, 7, Adresse); }),
            u"Envoi impossible (essai)");
  EXPECT_EQ(r.Gestion->NombreDemandesEnAttente(), 1u);
}

// --- wrong PINs of a user ------------------------------------------------------------------

TEST(EchecsCodePINUtilisateurs, AttenteDuCinquiemeEchecDoubleeJusquAUneHeure) {
  // From the fifth failure the wait is 2^(n-5) minutes: 1 for n = 5, 32 for n = 10. For n = 11
  // that would be 64, so the cap of 60 applies, and it still holds for much larger counts.
  const std::pair<uint32_t, int64_t> cas[] = {{1, 0},          {4, 0},          {5, Minute},     {6, 2 * Minute},
                                              {7, 4 * Minute}, {10, 32 * Minute}, {11, 60 * Minute}, {40, 60 * Minute}};
  for (auto [n, attente] : cas) EXPECT_EQ(TEchecsCodePINUtilisateurs::AttenteApresEchecs(n), attente) << n;
}

TEST(EchecsCodePINUtilisateurs, CinqEchecsBloquentSansVerifierPuisUnBonCodeEfface) {
  GTickReinit = 5000000;
  TEchecsCodePINUtilisateurs e(&HorlogeReinit);
  int verifications = 0;
  // Counts how often the PIN is really compared. Verifier returns false both for a wrong PIN and
  // for a refusal during a wait, so the counter is what tells them apart.
  auto essayer = [&](uint32_t AIdent, bool ABon) {
    return e.Verifier(AIdent, [&] {
      ++verifications;
      return ABon;
    });
  };
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(essayer(7, false));
  EXPECT_EQ(verifications, 5);
  // Even the right PIN is refused unchecked during the minute, and the wait does not grow.
  GTickReinit += Minute - 1;
  // At 59999 ms the wait is still on: the callback is not run, and the failure count stays at 5,
  // so trying during a wait does not lengthen it.
  EXPECT_FALSE(essayer(7, true));
  EXPECT_EQ(verifications, 5);
  EXPECT_EQ(e.NombreEchecs(7), 5u);
  EXPECT_TRUE(essayer(8, true));  // another user is not held
  GTickReinit += 1;
  // At exactly 60000 ms the check is allowed again; it fails, and the full two minutes start from
  // this instant.
  EXPECT_FALSE(essayer(7, false));  // the sixth: two minutes
  EXPECT_EQ(e.AttenteRestanteMs(7), 2 * Minute);
  GTickReinit += 2 * Minute;
  EXPECT_TRUE(essayer(7, true));
  // A success clears the count rather than lowering it, so four more mistakes are allowed before
  // the next wait.
  EXPECT_EQ(e.NombreEchecs(7), 0u);
  EXPECT_TRUE(e.VerificationPermise(7));
  // An administrator's reset ends a wait.
  for (int i = 0; i < 5; ++i) essayer(7, false);
  EXPECT_FALSE(e.VerificationPermise(7));
  // Ends the wait without the clock moving and without a right PIN.
  e.Reinitialiser(7);
  EXPECT_TRUE(e.VerificationPermise(7));
}

} // namespace ReinitialisationCodePINTest
