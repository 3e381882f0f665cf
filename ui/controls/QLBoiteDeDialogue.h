// The console's modal dialog box: any control (a frame, a panel, a whole
// form) becomes its content, a bar of standard buttons stands under it, the
// box sizes itself around both and answers the pressed button as a modal
// result.
#pragma once

#include "platform/ihm/Form.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLSkinForm.h"

#include <array>
#include <cstdint>

namespace Quorlin {

class TQLButton;
class TQLSkinPanel;


// The standard buttons, in the order of the bar (left to right) and of Tab.
enum TQLBDBouton : uint8_t {
  QLBAucun,
  QLBYes,
  QLBYesToAll,
  QLBNo,
  QLBNoToAll,
  QLBCancel,
  QLBOK,
  QLBRetry,
  QLBVoirDonnees,
  QLBExtraireDonnees,
  QLBFermer,
  QLBCreer,
  QLBInterrompre,
  QLBExporter,
  QLBRappErr,
  QLBSuppression,
  QLBInfo,
};
constexpr int32_t KNombreQLBDBoutons = QLBInfo + 1;

// A set of buttons, bit n for ordinal n.
class TQLBDBoutons {
public:
  constexpr TQLBDBoutons() = default;
  constexpr TQLBDBoutons(std::initializer_list<TQLBDBouton> A) {
    for (auto b : A) FBits |= Bit(b);
  }
  static constexpr TQLBDBoutons DeMot(uint32_t AMot) {
    TQLBDBoutons r;
    r.FBits = AMot & ((1u << KNombreQLBDBoutons) - 1);
    return r;
  }
  constexpr uint32_t Mot() const { return FBits; }
  constexpr bool Contient(TQLBDBouton A) const { return (FBits & Bit(A)) != 0; }
  constexpr bool Vide() const { return FBits == 0; }
  constexpr void Inclure(TQLBDBouton A) { FBits |= Bit(A); }
  constexpr void Exclure(TQLBDBouton A) { FBits &= ~Bit(A); }
  constexpr int32_t Nombre() const { return __builtin_popcount(FBits); }
  friend constexpr bool operator==(TQLBDBoutons A, TQLBDBoutons B) { return A.FBits == B.FBits; }
  friend constexpr TQLBDBoutons operator+(TQLBDBoutons A, TQLBDBoutons B) { return DeMot(A.FBits | B.FBits); }

private:
  static constexpr uint32_t Bit(TQLBDBouton A) { return 1u << static_cast<uint32_t>(A); }
  uint32_t FBits = 0;
};

class TQLCustomBoiteDeDialogue : public TQLSkinForm {
  QL_CLASSE(TQLCustomBoiteDeDialogue, TQLSkinForm)
public:
  // The content is re-parented into the box, not owned: the caller takes it
  // back once the box is closed.
  TQLCustomBoiteDeDialogue(TComponent* AOwner, TQLBDBoutons ABoutons, const String& ACaption, TControl* AControle);
  ~TQLCustomBoiteDeDialogue() override;

  // The answer of a button: mrNone for those that do not close with one.
  static TModalResult ModalResultDeBouton(TQLBDBouton ABouton);
  // The dialog box holding the control (the control itself excluded).
  static TQLCustomBoiteDeDialogue* BoiteDeDialogueParente(TObjet* AControle);
  // The button that Escape answers for that set: Cancel, else No to all,
  // else No; Close only for a box whose buttons are OK or Close alone;
  // none for any other box, so Escape never confirms an action.
  static TQLBDBouton ChoixEchap(TQLBDBoutons ABoutons);

  TQLBDBoutons Boutons() const { return FBoutons; }
  void SetBoutons(TQLBDBoutons ABoutons);
  TControl* Controle() const { return FControle; }
  TQLBDBouton BoutonClique() const { return FBoutonClique; }
  TQLButton* Bouton(TQLBDBouton A) const { return FTabBoutons[A]; }
  TQLSkinPanel* PanelBoutons() const { return FPanelBoutons; }
  TSize TailleContenu() const { return FTailleContenu; }
  bool TailleSelonContenu() const { return FTailleSelonContenu; }
  int32_t EpaisseurBordure() const { return FEpaisseurBordure; }

  // Fixes the content's size; the box no longer follows its children.
  void SetTailleContenu(int32_t ALargeur, int32_t AHauteur);
  void AjusterTaille(bool AAvecMinimum);
  void SetOnClickBouton(TQLBDBouton ABouton, TNotifyEvent AEvent);
  void SetBoutonActif(TQLBDBouton ABouton, bool AActif);
  void FocaliserBouton(TQLBDBouton ABouton);
  int32_t GetHauteurBarreBoutons() const;

  // Shows the box modally; the answer is that of the pressed button.
  virtual TModalResult Executer(bool AAttendre);
  TModalResult ShowModal() override;
  void ChangeScale(int32_t M, int32_t D) override;

  // The bar's handlers (also reached by tests through the buttons).
  void BoutonClick(TObjet* Sender);
  void DialogueKeyDown(TObjet* Sender, uint16_t& AKey, TShiftState AShift);

protected:
  virtual void CreerEntete() {}
  virtual int32_t GetHauteurEntete() const { return 0; }
  virtual void MettreAJourAide() {}
  virtual void SetTitre(const String& ATitre);
  void AvantAffichage() override;
  void ApresCreation() override;

  void CreerBoutons();
  void PlacerBoutons();
  void AjusterLargeurMinimale();
  // Closes the box as its title-bar close button does.
  void FermerCommeSysteme();

  TControl* FControle = nullptr;
  TQLBDBoutons FBoutons;
  TQLSkinPanel* FPanelBoutons = nullptr;
  std::array<TQLButton*, KNombreQLBDBoutons> FTabBoutons{};
  std::array<int32_t, KNombreQLBDBoutons> FLargeursBoutons{};
  std::array<TNotifyEvent, KNombreQLBDBoutons> FOnClickBoutons{};
  std::array<bool, KNombreQLBDBoutons> FBoutonsActifs{};
  std::array<String, KNombreQLBDBoutons> FLibellesBoutons{};
  TQLBDBouton FBoutonClique = QLBAucun;
  TSize FTailleContenu{};
  bool FTailleSelonContenu = true;
  int32_t FEpaisseurBordure = 3;
};

// The general dialog box: a single border, resizable on request.
class TQLBoiteDeDialogueGenerale : public TQLCustomBoiteDeDialogue {
  QL_CLASSE(TQLBoiteDeDialogueGenerale, TQLCustomBoiteDeDialogue)
public:
  TQLBoiteDeDialogueGenerale(TComponent* AOwner, TQLBDBoutons ABoutons, const String& ACaption, TControl* AControle);

protected:
  void PaintWindow(TCanvas& ACanvas) override;
};

} // namespace Quorlin
