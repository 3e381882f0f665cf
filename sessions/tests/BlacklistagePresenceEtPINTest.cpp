/*
 * Checks two separate pieces of the blacklisting: the limiter of presence requests, driven by the
 * hand-moved clock, and the object that passes on the PIN results of rich clients. The limiter
 * tests set GTick before each call and then look at the answer, the list of events and its HTML
 * table. The PIN test records what subscribers and an optional gateway receive in plain vectors,
 * then compares these with the expected calls in order. GTick is shared by the tests, so the
 * limiter tests set it before building their limiter.
 */
#include "sessions/blacklistage/GestionBlacklistageDoubleAuthentificationClientLourd.h"
#include "sessions/blacklistage/LimitationDemandeDePresence.h"

#include "sessions/tests/BlacklistageEssai.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Quorlin;
using namespace BlacklistageEssai;

namespace BlacklistagePresenceEtPINTest {

// --- Presence requests -------------------------------------------------------------------

TEST(LimitationDemandeDePresence, CinqParSecondePuisDixSecondesDeRefus) {
  GTick = 5000000;
  TLimitationDemandeDePresence l(&HorlogeEssai);
  // Without an event there is no table at all, not even an empty one.
  EXPECT_EQ(l.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(), u"");
  // (ms after the start, admitted)
  const std::pair<int64_t, bool> appels[] = {
      {0, true},     {100, true},   {200, true},   {300, true},   {400, true},
      {999, false},                                          // sixth in the same second: limitation
      {1000, false}, {5000, false}, {10998, false},          // until the delay is over
      {10999, true}, {11000, true}, {11001, true},           // a new second, a new count
  };
  const int64_t debut = GTick;
  // The calls at 0 to 400 fill the count of five; the one at 999 starts ten seconds of refusal.
  // 999 + 10000 = 10999, so 10998 is refused and 10999 admitted. The refused calls in between
  // neither prolong the delay nor add events.
  for (auto [t, admis] : appels) {
    GTick = debut + t;
    EXPECT_EQ(l.AutoriserSignalerPresence(), admis) << t;
  }
  // Four refusals, but a single event: it marks the start of a limitation, not a refused call.
  EXPECT_EQ(l.ListeEvenementsLimitationDemandeDePresence().size(), 1u);
  // A second limitation, a second event, listed first.
  for (int i = 0; i < 4; ++i) l.AutoriserSignalerPresence();
  // Three calls were already counted since 10999. Of the four more at 11001, two reach five, the
  // third starts the new limitation and the fourth is refused.
  EXPECT_TRUE(l.SignalerPresenceEnLimitation());
  auto evenements = l.ListeEvenementsLimitationDemandeDePresence();
  ASSERT_EQ(evenements.size(), 2u);
  EXPECT_GT(evenements[0], evenements[1]);
  std::string html = U8(l.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence());
  // The pattern fixes the markup and the number of rows, two for two events, but leaves the date
  // and time open apart from their shape.
  EXPECT_TRUE(std::regex_match(
      html, std::regex("<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px><TR><TD COLSPAN=2 "
                       "class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>"
                       "(<TR><TD class=contenubordgauche >\\d\\d/\\d\\d/\\d{4}</TD><TD class=contenuborddroit>"
                       "\\d\\d:\\d\\d:\\d\\d</TD></TR>){2}</TABLE><BR>")))
      << html;
}

TEST(LimitationDemandeDePresence, UnFlotSansFinNeGardeQueLesDerniersEvenements) {
  GTick = 0;
  TLimitationDemandeDePresence l(&HorlogeEssai);
  l.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
  // With a maximum of 0 even the first call of a second is refused, and with a delay of 0 that
  // limitation is over by the next call, 1000 ms later. Each of the 1500 calls therefore starts a
  // new event, and the list must stay at its cap.
  l.SetNombreSignalerPresenceParSecondeMaximum(0);
  for (int i = 0; i < 1500; ++i) {
    GTick += 1000;
    EXPECT_FALSE(l.AutoriserSignalerPresence());
  }
  EXPECT_EQ(l.ListeEvenementsLimitationDemandeDePresence().size(), TLimitationDemandeDePresence::NombreMaxEvenements);
}

// --- PIN results of rich clients ---------------------------------------------------------

namespace {

struct TypeResultatPIN {
  String Canal;
  TGUID Interlocuteur;
  bool Direct;
  bool Succes;
  // Memberwise equality lets whole vectors of results be compared, order included.
  bool operator==(const TypeResultatPIN&) const = default;
};

struct TAbonneLogin {
  void SurPIN(const String& ACanal, const TGUID& AId, bool ADirect, bool ASucces) {
    PIN.push_back({ACanal, AId, ADirect, ASucces});
  }
  void SurReinitPIN(const String& ACanal, const TGUID& AId, bool ADirect, bool ASucces) {
    ReinitPIN.push_back({ACanal, AId, ADirect, ASucces});
  }
  std::vector<TypeResultatPIN> PIN, ReinitPIN;
};

class TPasserelleEssai : public TImplemente<TObjetInterfacable, ICallbackPasserelleLoginPIN> {
public:
  void SignalerVerificationCodePIN(const String& ACanal, const TGUID& AId, bool ASucces) override {
    // The gateway's callback carries no direct flag; false is filled in so that the same record
    // type serves both receivers.
    PIN.push_back({ACanal, AId, false, ASucces});
  }
  void SignalerVerificationCodeReinitPIN(const String& ACanal, const TGUID& AId, bool ASucces) override {
    ReinitPIN.push_back({ACanal, AId, false, ASucces});
  }
  std::vector<TypeResultatPIN> PIN, ReinitPIN;
};

} // namespace

TEST(GestionBlacklistageDoubleAuthentificationClientLourd, ChaqueResultatVaAuxAbonnesEtALaPasserelle) {
  const TGUID id = TGUID::De("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  for (bool avecPasserelle : {false, true}) {
    SCOPED_TRACE(avecPasserelle);
    TGestionnaireInvocateursMultiples invocateurs(TypeGestionExceptionInvocationMultiple::geiAbandonner);
    TAbonneLogin abonne;
    // The event is bound to a member function of abonne by address, so abonne must be alive
    // whenever a result is signalled.
    invocateurs.GetInvocateur<TEvenementVerificationCodePIN>()->Abonner(
        TEvenementVerificationCodePIN(TEvenementVerificationCodePIN::De<&TAbonneLogin::SurPIN>(&abonne)), false);
    invocateurs.GetInvocateur<TEvenementVerificationCodeReinitPIN>()->Abonner(
        TEvenementVerificationCodeReinitPIN(
            TEvenementVerificationCodeReinitPIN::De<&TAbonneLogin::SurReinitPIN>(&abonne)),
        false);
    // A null gateway stands for a client connected directly; the second pass gives the same object
    // a gateway to notify.
    TRef<TPasserelleEssai> passerelle(avecPasserelle ? Nouveau<TPasserelleEssai>() : nullptr);
    TRef<IGestionBlacklistageDoubleAuthentification> g(Nouveau<TGestionBlacklistageDoubleAuthentificationClientLourd>(
        &invocateurs, u"canal-7", id, TRef<ICallbackPasserelleLoginPIN>(passerelle.Get())));
    g->SignalerVerificationCodePIN(false);
    g->SignalerVerificationCodePIN(true);
    // One reset result against two PIN results: if the two events were crossed, the vectors would
    // differ in length.
    g->SignalerVerificationCodeReinitPIN(false);
    // Subscribers are told in both passes; only the direct flag changes, true without a gateway
    // and false with one.
    const bool direct = !avecPasserelle;
    EXPECT_EQ(abonne.PIN, (std::vector<TypeResultatPIN>{{u"canal-7", id, direct, false}, {u"canal-7", id, direct, true}}));
    EXPECT_EQ(abonne.ReinitPIN, (std::vector<TypeResultatPIN>{{u"canal-7", id, direct, false}}));
    if (avecPasserelle) {
      EXPECT_EQ(passerelle->PIN,
                (std::vector<TypeResultatPIN>{{u"canal-7", id, false, false}, {u"canal-7", id, false, true}}));
      EXPECT_EQ(passerelle->ReinitPIN, (std::vector<TypeResultatPIN>{{u"canal-7", id, false, false}}));
    }
  }
}

} // namespace BlacklistagePresenceEtPINTest
