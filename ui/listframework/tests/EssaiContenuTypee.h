// A selection list on a shown form for the typed contents' tests: the
// content is the test's, created by it and bound with Lier.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/tests/ContenuSelecEnregistreur.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuorlinTest {

template <class TContenu> class TEssaiContenuTypee : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Quorlin::Nouveau<Quorlin::TForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 400);
    FContainer = Quorlin::TRef<Quorlin::IContainerListeSelec>(Quorlin::Nouveau<TContainerEnregistreur>(FJournal));
    FListe = Quorlin::Nouveau<Quorlin::TListeSelec>(FForme, FContainer.Get());
    FListe->SetParent(FForme);
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    FContenu.reset();
    FContainer = nullptr;
    TEssaiIhm::TearDown();
  }
  void Lier(Quorlin::TypeOptionsListeSelec AOptions) {
    ASSERT_TRUE(FListe->SetContenu(FContenu.get(), AOptions));
    Quorlin::Application->ProcessMessages();
  }

  TJournalSelec FJournal;
  Quorlin::TForm* FForme = nullptr;
  Quorlin::TRef<Quorlin::IContainerListeSelec> FContainer;
  Quorlin::TListeSelec* FListe = nullptr;
  std::unique_ptr<TContenu> FContenu;
};

} // namespace QuorlinTest
