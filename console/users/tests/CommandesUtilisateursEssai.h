// The user list's content over the copy of the running controller's base
// (the console logged in as its first super administrator), with the boxes
// it shows noted and its inputs answered: shared by the tests of its
// commands and of its cells edited in place.
#pragma once

#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include "console/core/SaisirTexteSkin.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/listframework/tests/AttenteSelecEssai.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::CommandesUtilisateursEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace TableAffUtilisateursEssai;

// The connected user's status as the test sets it.
class TContenuEssai : public TContenuAffUtilisateur {
public:
  using TContenuAffUtilisateur::TContenuAffUtilisateur;
  bool ConnecteEstSuperAdministrateur() override { return SuperAdministrateur; }
  uint32_t NumeroUtilisateurConnecte() override { return Connecte; }
  bool PeutGererSecurite(uint32_t) override { return GererSecurite; }
  bool SuperAdministrateur = true;
  bool GererSecurite = true;
  uint32_t Connecte = 0;
};

class TEssaiCommandesUtilisateurs : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    ASSERT_TRUE(FControleur.Demarrer());
    FCopie.emplace(*FConsole, FControleur);
    ASSERT_EQ(FCopie->Connecter(), "");
    ASSERT_EQ(FCopie->Ouvrir(FCopie->ClientCles().Get()), "");
    FGestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(FCopie->CopieXi));
    Alice = Utilisateur(u"alice");
    Bob = Utilisateur(u"bob");
    auto* table = new TTableAffUtilisateur(FGestion.Get(), Params.Get(), 1);
    Contenu = std::make_unique<TContenuEssai>(table, FGestion.Get(), nullptr, 0, nullptr, nullptr);
    Contenu->Table()->Reconstruire(false, 0, 0);
    // The supervisor as the copy knows it (its initial-article manager names
    // it; this controller's base was made without one).
    Superviseur = Utilisateur(u"superviseur");
    Base()->Utilisateur()->DefinirUtilisateurInitial(Superviseur);
    // The first super administrator the console logged in as.
    Connecte = Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
    Contenu->Connecte = Connecte;
    // The boxes noted above the console's own.
    FConsole->Pile->Empiler(Messages.Get());
  }
  void TearDown() override {
    if (FConsole) FConsole->Pile->Depiler();
    Contenu.reset();
    FGestion = nullptr;
    FCopie.reset();
    TEssaiConsole::TearDown();
  }
  TBaseXiUTI* Base() { return FCopie->CopieXi; }
  uint32_t Utilisateur(const String& ALogin) {
    uint32_t n = 0;
    try {
      FCopie->Service<IServiceUtilisateur>()->Creer(u"", ALogin, u"", TypeLoginOffusque::Create(ALogin),
                                                   {TypeFonctionUtilisateur::FU_UtilisateurBase}, n);
    } catch (const Exception& E) {
      ADD_FAILURE() << U8(E.Message()) << FControleur.Sortie();
    }
    return n;
  }
  bool Existe(uint32_t AUtilisateur) {
    TypeUtilisateur u;
    return Base()->Utilisateur()->Lire(AUtilisateur, u);
  }
  bool Supprimer(const std::vector<uint32_t>& AUtilisateurs) {
    return Contenu->SupprimerUtilisateurs(AUtilisateurs, int32_t(AUtilisateurs.size()));
  }
  std::vector<TMessagesVus::TVu>& Vus() { return Messages->Vus; }

  TControleurEssai FControleur;
  std::optional<CopieControleurReelEssai::TCopieControleurReel> FCopie;
  TRef<TGestionCopieEssai> FGestion;
  TRef<TMessagesVus> Messages{Nouveau<TMessagesVus>()};
  TRef<TParamsAffEssai> Params{Nouveau<TParamsAffEssai>()};
  std::unique_ptr<TContenuEssai> Contenu;
  uint32_t Alice = 0, Bob = 0, Superviseur = 0, Connecte = 0;
};

// The text input answered once it shows: AReponse typed and validated (a
// box left open is cancelled).
inline void RepondreSaisieTexte(const String& AReponse, String& AProposition) {
  TBoucle::DuThread().Poster([AReponse, &AProposition] {
    for (TCustomForm* f : Screen->OrdreEmpilement())
      if (auto* fiche = dynamic_cast<TFicheTexteSkin*>(f); fiche && fiche->Visible()) {
        AProposition = fiche->EditTexte()->Text();
        fiche->EditTexte()->SetText(AReponse);
        fiche->BtnValider()->Click();
        if (fiche->ModalResult() == mrNone) fiche->SetModalResult(mrCancel);
        return;
      }
    ADD_FAILURE() << "no text input shown";
  });
}

// A chooser answered by AAction once it shows; the idle handler in place
// (the one that hands the link's replies over) is back before the answer.
inline void RepondreChoix(std::function<void(TQLSelec*)> AAction) {
  auto avant = Application->OnIdle;
  PendantAttenteSelec([avant, AAction](TQLSelec* f) {
    Application->OnIdle = avant;
    AAction(f);
  });
}

// The chooser's line that names ANom (in one of its first columns) chosen.
inline void RepondreChoixParNom(const String& ANom) {
  RepondreChoix([ANom](TQLSelec* f) {
    for (int32_t e = 0; e < f->Liste()->NombreElements(); ++e)
      for (int32_t c = 0; c < 3; ++c)
        if (f->Liste()->Contenu()->GetTexteCellule(f->Liste(), c, e) == ANom) f->Liste()->SetElementsSelectionnes({e});
    f->BoutonValider()->Click();
  });
}

} // namespace QuorlinTest::CommandesUtilisateursEssai
