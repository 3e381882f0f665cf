#include "console/mail/FicheConfigurationSmtp.h"

#include "common/foundation/InformationApplication.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "console/mail/PlacementControles.h"
#include "foundation/GestionIcu.h"
#include "platform/ihm/Menus.h"
#include "platform/sync/Attente.h"
#include "security/SessionsClientsHttp.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

TFicheConfigurationSmtp::TFicheConfigurationSmtp(TComponent* AOwner, IInformationApplication* AInformationApplication,
                                                 ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                 IServiceProfilsMessagerie* AServiceProfils,
                                                 const TypeParametresSmtp& AParametresSmtp,
                                                 bool AAvecAnciennesVersionsTLS)
    : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheConfigurationSmtp");
  SetPosition(poMainFormCenter);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);

  pnlProfilsMessagerie = Nouveau<TQLSkinPanel>(this);
  pnlProfilsMessagerie->SetParent(this);
  pnlProfilsMessagerie->SetName(u"pnlProfilsMessagerie");
  pnlProfilsMessagerie->SetAlign(alTop);
  pnlProfilsMessagerie->SetHeight(ValeurAuDPI(36));
  btnRecuperationProfils = Nouveau<TQLButton>(this);
  btnRecuperationProfils->SetParent(pnlProfilsMessagerie);
  btnRecuperationProfils->SetName(u"btnRecuperationProfils");
  btnRecuperationProfils->SetBounds(ValeurAuDPI(8), ValeurAuDPI(6), ValeurAuDPI(260), ValeurAuDPI(25));
  btnRecuperationProfils->SetCaption(Res(FicheConfigurationSmtp_RS_BoutonRecupererProfil));
  btnRecuperationProfils->OnClick = [this](TObjet*) { btnRecuperationProfilsClick(); };
  popupChoixProfil = Nouveau<TPopupMenu>(this);

  pnlBoutons = Nouveau<TQLSkinPanel>(this);
  pnlBoutons->SetParent(this);
  pnlBoutons->SetName(u"pnlBoutons");
  pnlBoutons->SetAlign(alBottom);
  pnlBoutons->SetHeight(ValeurAuDPI(40));
  // Right to left: Valider at the edge, Annuler beside it, as in the other
  // mail windows' bars.
  btnValider = Nouveau<TQLButton>(this);
  btnValider->SetParent(pnlBoutons);
  btnValider->SetName(u"btnValider");
  PlacerBoutonDeBarre(btnValider, 40);
  btnValider->SetWidth(ValeurAuDPI(100));
  btnValider->SetCaption(Res(FicheConfigurationSmtp_RS_BoutonValider));
  btnValider->OnClick = [this](TObjet*) { btnValiderClick(); };
  btnAnnuler = Nouveau<TQLButton>(this);
  btnAnnuler->SetParent(pnlBoutons);
  btnAnnuler->SetName(u"btnAnnuler");
  PlacerBoutonDeBarre(btnAnnuler, 40);
  btnAnnuler->SetWidth(ValeurAuDPI(100));
  btnAnnuler->SetCaption(Res(FicheConfigurationSmtp_RS_BoutonAnnuler));
  btnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  FFrameParametres = Nouveau<TFrameParametresMessagerie>(this, AInformationApplication, ASessionsHttp, AAttente,
                                                        AParametresSmtp, AAvecAnciennesVersionsTLS);
  FFrameParametres->SetParent(this);
  const int32_t hauteurCadre = FFrameParametres->Height();
  SetClientWidth(FFrameParametres->Width());
  FFrameParametres->SetAlign(alClient);
  SetCaption(Res(FicheConfigurationSmtp_RS_Titre));

  // A failing listing leaves no profile to copy.
  if (AServiceProfils) {
    try {
      FProfils = AServiceProfils->RecupererListe();
    } catch (const std::exception&) {
      FProfils.clear();
    }
    std::sort(FProfils.begin(), FProfils.end(), [](const TypeProfilMessagerie& A, const TypeProfilMessagerie& B) {
      return ComparerChainesUtilisateur(A.Nom, B.Nom, 0) < 0;
    });
  }
  pnlProfilsMessagerie->SetVisible(!FProfils.empty());
  // Without a profile to copy its bar takes no room.
  SetClientHeight((FProfils.empty() ? 0 : pnlProfilsMessagerie->Height()) + pnlBoutons->Height() + hauteurCadre);
}

TFicheConfigurationSmtp::~TFicheConfigurationSmtp() = default;

TypeConfigSmtp TFicheConfigurationSmtp::GetConfigSmtp() { return FFrameParametres->GetConfigSmtp(); }

bool TFicheConfigurationSmtp::ValiderSaisie() { return FFrameParametres->ValiderSaisie(); }

void TFicheConfigurationSmtp::btnRecuperationProfilsClick() {
  TMenuItem* racine = popupChoixProfil->Items();
  while (racine->Count() > 0) racine->Items(0)->Free();
  for (size_t i = 0; i < FProfils.size(); ++i) {
    auto* item = Nouveau<TMenuItem>(popupChoixProfil);
    item->SetCaption(FProfils[i].Nom);
    item->OnClick = [this, i](TObjet*) { ChoisirProfil(i); };
    racine->Add(item);
  }
  const TPoint coin = btnRecuperationProfils->ClientToScreen({0, btnRecuperationProfils->Height()});
  popupChoixProfil->Popup(coin.X, coin.Y);
}

void TFicheConfigurationSmtp::ChoisirProfil(size_t AIndice) {
  if (AIndice < FProfils.size()) FFrameParametres->SetConfigSmtp(FProfils[AIndice].ConfigSmtp);
}

void TFicheConfigurationSmtp::btnValiderClick() {
  if (ValiderSaisie()) SetModalResult(mrOk);
}

} // namespace Quorlin
