// What the outer list's tests stand it on: a form holding a 400 x 300 list
// whose window exists, its grid at hand.
#pragma once

#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

namespace QuorlinTest::ListeExterneEssai {

using namespace Quorlin;

class TEssaiListe : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 700, 500);
    FListe = Nouveau<TQLSkinListe>(FForme);
    FListe->SetParent(FForme);
    FListe->SetBounds(0, 0, 400, 300);
    FListe->HandleNeeded();
    FGrille = FListe->Liste();
  }
  TForm* FForme = nullptr;
  TQLSkinListe* FListe = nullptr;
  TQuorlinListe* FGrille = nullptr;
};

} // namespace QuorlinTest::ListeExterneEssai
