// The questions with check boxes: a general dialog, a confirmation and an
// information whose content is the N-check-box frame, all driven through
// INCheckBoxable.
#pragma once

#include "ui/controls/QLMessages.h"
#include "ui/controls/QLSkinCadreNCheckBox.h"

namespace Quorlin {

// Used only through pointers here, so this declaration is enough.
class TQLHTMLViewer;

// Lets a caller drive any of the three boxes without knowing which one it holds. TBoiteNCheckBox
// implements it by forwarding to its TQLCustomNCheckBox, so a method added here needs a
// counterpart in both classes.
struct INCheckBoxable : IInterface {
  QL_INTERFACE(INCheckBoxable, IInterface, "{AD9A1CDA-A97F-4F4F-8E42-B47B917A2C1F}")
  virtual String GetTexteMessage() = 0;
  virtual String GetTexteQuestion() = 0;
  virtual String GetTexteCheckBoxBas() = 0;
  virtual String GetTitreMessage() = 0;
  virtual String GetTitreQuestion() = 0;
  // Each of the five text setters lays the box out again at once, so filling in all five resizes
  // it at least five times.
  virtual void SetTexteMessage(const String& AValue) = 0;
  virtual void SetTexteQuestion(const String& AValue) = 0;
  virtual void SetTexteCheckBoxBas(const String& AValue) = 0;
  virtual void SetTitreMessage(const String& AValue) = 0;
  virtual void SetTitreQuestion(const String& AValue) = 0;
  virtual bool GetDisplayHTML() = 0;
  // Set it before the message text: the text already shown is not rebuilt.
  virtual void SetDisplayHTML(bool AValue) = 0;
  // The bottom check box is a fixed part of the frame: it has its own accessors and is not looked
  // up by name.
  virtual bool GetCheckBoxBasChecked() = 0;
  virtual void SetCheckBoxBasChecked(bool AValue) = 0;
  virtual bool GetCheckBoxBasEnabled() = 0;
  virtual void SetCheckBoxBasEnabled(bool AValue) = 0;
  // By the name given when adding (its caption when none was); a name
  // never added answers False or nil, and setting it does nothing.
  virtual bool GetCheckBoxChecked(const String& ANom) = 0;
  // Unlike the checked state and the click event, the enabled state also covers choice buttons.
  virtual bool GetCheckBoxEnabled(const String& ANom) = 0;
  virtual TNotifyEvent GetCheckBoxOnClick(const String& ANom) = 0;
  virtual void SetCheckBoxChecked(const String& ANom, bool AValue) = 0;
  virtual void SetCheckBoxEnabled(const String& ANom, bool AValue) = 0;
  virtual void SetCheckBoxOnClick(const String& ANom, const TNotifyEvent& AValue) = 0;
  // The visible added controls.
  virtual int32_t GetNbCheckBox() = 0;
  // The rank runs over the visible controls, like the count above, so it can differ from the
  // APosition given when adding.
  virtual String GetNomIemeCheckBoxVisible(int32_t AIeme) = 0;
  // APosition: a rank of the list, else the control goes last.
  virtual void AjouterUneCheckBox(const String& ATexte, int32_t ANiveau, const String& ANom, int32_t APosition,
                                  bool AChecked, const TNotifyEvent& AOnClick) = 0;
  virtual void AjouterUnRadioButton(const String& ATexte, int32_t ANiveau, const String& ANom, int32_t APosition,
                                    bool AChecked, const TNotifyEvent& AOnClick) = 0;
  // Takes no level and no checked state, and its caption is ATitre. The name is still useful,
  // since it is the key for enabling or disabling the button later.
  virtual void AjouterUnBouton(const String& ATitre, const String& ANom, int32_t APosition,
                               const TNotifyEvent& AOnClick) = 0;
};

// What the three boxes delegate to: the frame's texts and controls, the
// box resized after each change.
class TQLCustomNCheckBox {
public:
  // Both pointers are borrowed and nothing is freed here. AParent may be null, in which case no
  // resizing takes place; AFrame must not be, since it is used without a test.
  TQLCustomNCheckBox(TQLCustomBoiteDeDialogue* AParent, TFrameNCheckBox* AFrame);

  TFrameNCheckBox* Frame() const { return FFrameNCheck; }
  TQLHTMLViewer* GetHtmlViewer() const;
  // The checked state of the first check box, radio or toggle input of the
  // shown document with that id; False when there is none.
  bool GetHtmlNodeChecked(const String& AId) const;

  // The texts are read from the frame at each call. No copy is kept here, so a change made
  // directly through Frame() shows up as well.
  String GetTexteMessage() const { return FFrameNCheck->Texte(ttnTexteMessage); }
  String GetTexteQuestion() const { return FFrameNCheck->Texte(ttnTexteQuestion); }
  String GetTexteCheckBoxBas() const { return FFrameNCheck->Texte(ttnTexteCheckBoxBas); }
  String GetTitreMessage() const { return FFrameNCheck->Texte(ttnTitreMessage); }
  String GetTitreQuestion() const { return FFrameNCheck->Texte(ttnTitreQuestion); }
  // The text setters go through the private SetTexte, which also resizes the box. Writing to the
  // frame directly would leave the box at its old size.
  void SetTexteMessage(const String& AValue) { SetTexte(ttnTexteMessage, AValue); }
  void SetTexteQuestion(const String& AValue) { SetTexte(ttnTexteQuestion, AValue); }
  void SetTexteCheckBoxBas(const String& AValue) { SetTexte(ttnTexteCheckBoxBas, AValue); }
  void SetTitreMessage(const String& AValue) { SetTexte(ttnTitreMessage, AValue); }
  void SetTitreQuestion(const String& AValue) { SetTexte(ttnTitreQuestion, AValue); }
  bool GetDisplayHTML() const { return FFrameNCheck->DisplayHTML(); }
  // Resizes the box too, since the same text can need another height once it is shown differently.
  void SetDisplayHTML(bool AValue);
  bool GetCheckBoxBasChecked() const;
  // Checking or enabling acts on the control alone: the layout does not depend on it, so the box
  // is not resized.
  void SetCheckBoxBasChecked(bool AValue);
  bool GetCheckBoxBasEnabled() const;
  void SetCheckBoxBasEnabled(bool AValue);
  bool GetCheckBoxChecked(const String& ANom) const;
  bool GetCheckBoxEnabled(const String& ANom) const;
  TNotifyEvent GetCheckBoxOnClick(const String& ANom) const;
  void SetCheckBoxChecked(const String& ANom, bool AValue);
  void SetCheckBoxEnabled(const String& ANom, bool AValue);
  void SetCheckBoxOnClick(const String& ANom, const TNotifyEvent& AValue);
  int32_t GetNbCheckBox() const { return FFrameNCheck->NombreControlesVisibles(); }
  String GetNomIemeCheckBoxVisible(int32_t AIeme) const { return FFrameNCheck->NomIemeControleVisible(AIeme); }
  // Creates the control with the frame as its owner, adds it to the frame's list and then resizes
  // the box. The handler is given at this point but can be replaced later by name.
  void AjouterUneCheckBox(const String& ATexte, int32_t ANiveau, const String& ANom, int32_t APosition,
                          bool AChecked, const TNotifyEvent& AOnClick);
  void AjouterUnRadioButton(const String& ATexte, int32_t ANiveau, const String& ANom, int32_t APosition,
                            bool AChecked, const TNotifyEvent& AOnClick);
  void AjouterUnBouton(const String& ATitre, const String& ANom, int32_t APosition, const TNotifyEvent& AOnClick);

private:
  // AGenre is one of the ttn constants, the same ones the getters above pass to the frame.
  void SetTexte(int32_t AGenre, const String& AValue);
  // To be called after any change that can alter the room the content needs; the methods that add
  // a control, set a text or switch the HTML display all end with it.
  void Ajuster();
  // Neither pointer is owned: the box holds this object as a member, and the frame is a component
  // of that box.
  TQLCustomBoiteDeDialogue* FParent;
  TFrameNCheckBox* FFrameNCheck;
};

// A box kind carrying the frame, answering INCheckBoxable through its
// TQLCustomNCheckBox.
template <class TBase> class TBoiteNCheckBox : public TImplemente<TBase, INCheckBoxable> {
  using THerite = TImplemente<TBase, INCheckBoxable>;

public:
  // The frame comes first here but last in the call to the base class. TQLConfirmationNCheckBox
  // passes frame, AOwner, ABoutons, and the base receives AOwner, ABoutons, frame. A TBase must
  // therefore have a constructor that takes the content as its last argument.
  template <class... TArgs>
  explicit TBoiteNCheckBox(TFrameNCheckBox* AFrame, TArgs&&... AArgs)
      : THerite(std::forward<TArgs>(AArgs)..., AFrame), FNCheckBox(this, AFrame) {
    // The frame goes with the box.
    this->InsertComponent(AFrame);
  }

  // Gives access to what the interface lacks, such as GetHtmlNodeChecked and GetHtmlViewer. The
  // reference is good only as long as the box lives.
  TQLCustomNCheckBox& NCheckBox() { return FNCheckBox; }

  // The overrides from here on hold no logic of their own. Behaviour shared by the three boxes
  // belongs in TQLCustomNCheckBox.
  String GetTexteMessage() override { return FNCheckBox.GetTexteMessage(); }
  String GetTexteQuestion() override { return FNCheckBox.GetTexteQuestion(); }
  String GetTexteCheckBoxBas() override { return FNCheckBox.GetTexteCheckBoxBas(); }
  String GetTitreMessage() override { return FNCheckBox.GetTitreMessage(); }
  String GetTitreQuestion() override { return FNCheckBox.GetTitreQuestion(); }
  void SetTexteMessage(const String& A) override { FNCheckBox.SetTexteMessage(A); }
  void SetTexteQuestion(const String& A) override { FNCheckBox.SetTexteQuestion(A); }
  void SetTexteCheckBoxBas(const String& A) override { FNCheckBox.SetTexteCheckBoxBas(A); }
  void SetTitreMessage(const String& A) override { FNCheckBox.SetTitreMessage(A); }
  void SetTitreQuestion(const String& A) override { FNCheckBox.SetTitreQuestion(A); }
  bool GetDisplayHTML() override { return FNCheckBox.GetDisplayHTML(); }
  void SetDisplayHTML(bool A) override { FNCheckBox.SetDisplayHTML(A); }
  bool GetCheckBoxBasChecked() override { return FNCheckBox.GetCheckBoxBasChecked(); }
  void SetCheckBoxBasChecked(bool A) override { FNCheckBox.SetCheckBoxBasChecked(A); }
  bool GetCheckBoxBasEnabled() override { return FNCheckBox.GetCheckBoxBasEnabled(); }
  void SetCheckBoxBasEnabled(bool A) override { FNCheckBox.SetCheckBoxBasEnabled(A); }
  bool GetCheckBoxChecked(const String& N) override { return FNCheckBox.GetCheckBoxChecked(N); }
  bool GetCheckBoxEnabled(const String& N) override { return FNCheckBox.GetCheckBoxEnabled(N); }
  TNotifyEvent GetCheckBoxOnClick(const String& N) override { return FNCheckBox.GetCheckBoxOnClick(N); }
  void SetCheckBoxChecked(const String& N, bool A) override { FNCheckBox.SetCheckBoxChecked(N, A); }
  void SetCheckBoxEnabled(const String& N, bool A) override { FNCheckBox.SetCheckBoxEnabled(N, A); }
  void SetCheckBoxOnClick(const String& N, const TNotifyEvent& A) override { FNCheckBox.SetCheckBoxOnClick(N, A); }
  int32_t GetNbCheckBox() override { return FNCheckBox.GetNbCheckBox(); }
  String GetNomIemeCheckBoxVisible(int32_t I) override { return FNCheckBox.GetNomIemeCheckBoxVisible(I); }
  // The level comes before the position, as in the interface; the two integers must keep this
  // order all the way down.
  void AjouterUneCheckBox(const String& T, int32_t Niv, const String& N, int32_t P, bool C,
                          const TNotifyEvent& E) override {
    FNCheckBox.AjouterUneCheckBox(T, Niv, N, P, C, E);
  }
  void AjouterUnRadioButton(const String& T, int32_t Niv, const String& N, int32_t P, bool C,
                            const TNotifyEvent& E) override {
    FNCheckBox.AjouterUnRadioButton(T, Niv, N, P, C, E);
  }
  void AjouterUnBouton(const String& T, const String& N, int32_t P, const TNotifyEvent& E) override {
    FNCheckBox.AjouterUnBouton(T, N, P, E);
  }

private:
  // Built after the base class and destroyed before it. It holds only two plain pointers, so its
  // end touches neither the frame nor the box.
  TQLCustomNCheckBox FNCheckBox;
};

// The only one of the three that takes a caption. It also introduces Initialiser, which
// TBoiteAvecDelai overrides and therefore needs in each box kind it wraps.
class TQLSkinBoiteDeDialogueNCheckBox : public TBoiteNCheckBox<TQLBoiteDeDialogueGenerale> {
  // The parent named is the wrapped class, not the template that stands between the two.
  QL_CLASSE(TQLSkinBoiteDeDialogueNCheckBox, TQLBoiteDeDialogueGenerale)
public:
  TQLSkinBoiteDeDialogueNCheckBox(TComponent* AOwner, TQLBDBoutons ABoutons, const String& ACaption);

protected:
  // The last step of creation; nothing here.
  virtual void Initialiser() {}
  // Triggers Initialiser once the base class has done its own part.
  void AfterConstruction() override;
};

// Adds the frame to a confirmation and nothing else: its behaviour comes from TQLConfirmation and
// TBoiteNCheckBox.
class TQLConfirmationNCheckBox : public TBoiteNCheckBox<TQLConfirmation> {
  QL_CLASSE(TQLConfirmationNCheckBox, TQLConfirmation)
public:
  TQLConfirmationNCheckBox(TComponent* AOwner, TQLBDBoutons ABoutons);
};

// Always with a Close button, whatever the set given.
class TQLInformationNCheckBox : public TBoiteNCheckBox<TQLInformation> {
  QL_CLASSE(TQLInformationNCheckBox, TQLInformation)
public:
  // ABoutons takes effect only when Initialiser runs, not on return from the constructor.
  TQLInformationNCheckBox(TComponent* AOwner, TQLBDBoutons ABoutons);

protected:
  // An override in a derived class must call this one, or the buttons asked for are never set.
  void Initialiser() override;

private:
  // Bridges the time between the constructor and Initialiser; the Close button is not added to it.
  TQLBDBoutons FBoutonsDemandes;
};

} // namespace Quorlin
