// The data-exchange programs told of the delegation settings: only those
// logged in as such on the controller's peer and still connected to it,
// each on its own channel, never one whose channel has no key.
#include "communication/Interlocuteur.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "login/delegation/DestinatairesParametrageDelegation.h"
#include "login/tests/LoginEssai.h"
#include "tests/support/InterlocuteurVide.h"

using namespace EssaiLogin;

namespace DestinatairesParametrageDelegationTest {

// Stands for the controller's peer: its images, its invocation manager and
// the requests it would send.
class TPairEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TPairEssai, QuorlinTest::TInterlocuteurVide)
public:
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return &Gestionnaire; }
  std::vector<TGUID> GetIdentifiantsImage() override { return Images; }
  void EnvoyerRequete(const TGUID&, const TGUID& AIdCible, int32_t, int32_t AAutorisations, const TGUID& AGuidService,
                      int32_t, const TBytes&, const TBytes&) override {
    EXPECT_EQ(AGuidService, INotifCSParametrageDelegation::IID);
    Envois.emplace_back(AIdCible, AAutorisations);
  }
  TGestionnaireInvocateursMultiplesCS Gestionnaire;
  std::vector<TGUID> Images;
  std::vector<std::pair<TGUID, int32_t>> Envois;
};

class DestinatairesParametrageDelegation : public TEssaiLogin {
protected:
  ~DestinatairesParametrageDelegation() override { Pair->Gestionnaire.ViderListeProxies(); }
  // A logged-in program of that kind on AImage.
  void Session(GAQ AGenre, const TGUID& AImage) {
    Sessions->CreerSessionClientExecutable(uint8_t(TypeProduitQuorlin::PQL_VN), uint8_t(AGenre), TypeVersion{},
                                           u"poste", true, TGUID(), false, TGUID::Nouveau(), TGUID::Nouveau(), AImage,
                                           nullptr, 0, 0, 0, 5, uint8_t(TypeProtocoleLogin::PL_Quorlin), 0, false, 0);
    Sessions->ChangerSessionCourante(nullptr, 0);
  }
  TRef<TPairEssai> Pair{Nouveau<TPairEssai>()};
};

TEST_F(DestinatairesParametrageDelegation, SeulsLesProgrammesEchangeDataConnectesSontAvertis) {
  TRef<TDestinatairesParametrageDelegation> destinataires(
      Nouveau<TDestinatairesParametrageDelegation>(Pair.Get(), Sessions.Get()));
  const TGUID echangeData = TGUID::Nouveau(), client = TGUID::Nouveau(), parti = TGUID::Nouveau();
  Pair->Images = {echangeData, client};
  // A client and a data-exchange program that left: nobody to tell.
  Session(GAQ::GAQ_Client, client);
  Session(GAQ::GAQ_ClientEchangeData, parti);
  EXPECT_FALSE(destinataires->Destinataires());

  Session(GAQ::GAQ_ClientEchangeData, echangeData);
  TRef<INotifCSParametrageDelegation> d = destinataires->Destinataires();
  ASSERT_TRUE(d);
  d->SurSuppression(TypeDelegationAuthentification::daCAS, TGUID::Nouveau());
  ASSERT_EQ(Pair->Envois.size(), 1u);
  EXPECT_EQ(Pair->Envois[0].first, echangeData);
  // On the program's own channel key: a channel without one is passed over,
  // never written to in the fixed cipher or in clear.
  const int32_t options = Pair->Envois[0].second;
  EXPECT_NE(options & AutorisationNotificationCS, 0);
  EXPECT_NE(options & AutorisationSansCleCanal, 0);
  EXPECT_EQ(options & AutorisationChiffrementFixe, 0);
}

} // namespace DestinatairesParametrageDelegationTest
