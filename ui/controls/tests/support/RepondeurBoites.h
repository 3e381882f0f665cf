// Answers the dialog and message boxes a test opens: each box, once shown
// modally, is recorded (class, caption, title, texts of its content, buttons)
// and answered by the next scripted answer at the next idle pass of its own
// loop: a button pressed, Escape, or the title bar's close. Boxes left
// without an answer are closed as by the title bar and counted.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLPanelTitre.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace QuorlinTest {

class TRepondeurBoites {
public:
  struct TReponse {
    enum TGenre : uint8_t { rClic, rEchap, rFermeture };
    TGenre Genre = rFermeture;
    Quorlin::TQLBDBouton Bouton = Quorlin::QLBAucun;
    // Runs on the shown box before the answer (to read or act on it). It
    // runs inside the idle pass: a wait of its own belongs in a posted
    // action.
    std::function<void(Quorlin::TQLCustomBoiteDeDialogue*)> Avant;
    // When set, the answer waits until it holds.
    std::function<bool()> Quand;
  };
  static TReponse Clic(Quorlin::TQLBDBouton A) { return {TReponse::rClic, A, {}, {}}; }
  static TReponse Echap() { return {TReponse::rEchap, Quorlin::QLBAucun, {}, {}}; }
  static TReponse Fermeture() { return {TReponse::rFermeture, Quorlin::QLBAucun, {}, {}}; }
  static TReponse Quand(std::function<bool()> ACondition, TReponse AReponse) {
    AReponse.Quand = std::move(ACondition);
    return AReponse;
  }
  static TReponse Avec(TReponse AReponse, std::function<void(Quorlin::TQLCustomBoiteDeDialogue*)> AAvant) {
    AReponse.Avant = std::move(AAvant);
    return AReponse;
  }

  // What a box showed, once per answer given.
  struct TVue {
    Quorlin::String Classe;
    Quorlin::String Caption;
    // The title bar's caption of a message box, else the caption.
    Quorlin::String Titre;
    // The captions of the content and its children, in tree order, joined
    // by line feeds.
    Quorlin::String Texte;
    Quorlin::TQLBDBoutons Boutons;
  };

  explicit TRepondeurBoites(std::vector<TReponse> AReponses = {}) : FReponses(std::move(AReponses)) {
    FPrecedent = Quorlin::Application->OnIdle;
    Quorlin::Application->OnIdle = [this](Quorlin::TObjet* S, bool& Done) {
      if (FPrecedent) FPrecedent(S, Done);
      if (Quorlin::TQLCustomBoiteDeDialogue* b = BoiteAffichee()) {
        Done = false;
        Repondre(b);
      }
    };
  }
  ~TRepondeurBoites() { Quorlin::Application->OnIdle = FPrecedent; }
  TRepondeurBoites(const TRepondeurBoites&) = delete;
  TRepondeurBoites& operator=(const TRepondeurBoites&) = delete;

  void Ajouter(TReponse AReponse) { FReponses.push_back(std::move(AReponse)); }
  const std::vector<TVue>& Vues() const { return FVues; }
  size_t ReponsesJouees() const { return FIndice; }
  // Boxes that found no scripted answer left.
  int SansReponse() const { return FSansReponse; }
  // Texts of the boxes shown, in order.
  std::vector<Quorlin::String> Textes() const {
    std::vector<Quorlin::String> r;
    for (const auto& v : FVues) r.push_back(v.Texte);
    return r;
  }

  // The innermost box shown modally and not yet answered.
  Quorlin::TQLCustomBoiteDeDialogue* BoiteAffichee() const {
    using namespace Quorlin;
    if (!Screen) return nullptr;
    // The top one first.
    for (TCustomForm* f : Screen->OrdreEmpilement()) {
      auto* b = dynamic_cast<TQLCustomBoiteDeDialogue*>(f);
      if (!b || !b->Visible() || !b->FormState().Contient(fsModal)) continue;
      if (FRepondues.count(b) && FRepondues.at(b).Get()) continue;
      return b;
    }
    return nullptr;
  }

  static Quorlin::String TexteDe(Quorlin::TControl* AControle) {
    using namespace Quorlin;
    String r;
    std::function<void(TControl*)> parcourir = [&](TControl* c) {
      if (!c || !c->Visible()) return;
      if (!c->Caption().empty()) {
        if (!r.empty()) r += u"\n";
        r += c->Caption();
      }
      if (auto* w = dynamic_cast<TWinControl*>(c))
        for (int32_t i = 0; i < w->ControlCount(); ++i) parcourir(w->Controls(i));
    };
    parcourir(AControle);
    return r;
  }

private:
  void Repondre(Quorlin::TQLCustomBoiteDeDialogue* ABoite) {
    using namespace Quorlin;
    if (FIndice < FReponses.size() && FReponses[FIndice].Quand && !FReponses[FIndice].Quand()) return;
    // Answered once: it closes, or a press that leaves it open lets the
    // next answer come.
    auto marquer = [&] {
      FRepondues.erase(ABoite);
      FRepondues.emplace(ABoite, TPointeurFaible<TQLCustomBoiteDeDialogue>(ABoite));
    };
    TVue v;
    v.Classe = String(ABoite->ClassName());
    v.Caption = ABoite->Caption();
    v.Titre = v.Caption;
    if (auto* m = dynamic_cast<TQLCustomMessage*>(ABoite); m && m->PanelTitre()) v.Titre = m->PanelTitre()->Caption();
    v.Texte = TexteDe(ABoite->Controle());
    v.Boutons = ABoite->Boutons();
    FVues.push_back(v);
    if (FIndice >= FReponses.size()) {
      ++FSansReponse;
      marquer();
      ABoite->Close();
      return;
    }
    const TReponse r = FReponses[FIndice++];
    TQLButton* bouton = r.Genre == TReponse::rClic ? ABoite->Bouton(r.Bouton) : nullptr;
    if (!(bouton && (r.Bouton == QLBInfo || !bouton->Enabled()))) marquer();
    if (r.Avant) r.Avant(ABoite);
    switch (r.Genre) {
      case TReponse::rClic:
        if (!bouton) ABoite->Close();
        else if (bouton->Enabled()) bouton->Click();
        break;
      case TReponse::rEchap: {
        uint16_t k = VK_ESCAPE;
        ABoite->KeyDown(k, {});
        break;
      }
      case TReponse::rFermeture: ABoite->Close(); break;
    }
  }

  std::vector<TReponse> FReponses;
  size_t FIndice = 0;
  int FSansReponse = 0;
  std::vector<TVue> FVues;
  std::map<Quorlin::TQLCustomBoiteDeDialogue*, Quorlin::TPointeurFaible<Quorlin::TQLCustomBoiteDeDialogue>> FRepondues;
  Quorlin::TIdleEvent FPrecedent;
};

} // namespace QuorlinTest
