// The console's information, confirmation and help-card boxes: borderless,
// a coloured title bar with a pictogram, the content above the standard
// buttons; and the stack of the messages waiting for the visible one to
// close, shown first in, first out. While a box shows, the main form's
// task-bar button (when it has one) is paused; it shows no progress once
// the box is gone.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLBoiteDeDialogue.h"

#include <deque>
#include <map>
#include <vector>

namespace Quorlin {

class TQLPanelTitre;

QL_RESSOURCE(QLMessages, QLMessages_RS_QLMessageInformation, u"Information")
QL_RESSOURCE(QLMessages, QLMessages_RS_QLMessageConfiramtion, u"Confirmation")
QL_RESSOURCE(QLMessages, QLMessages_RS_QLMessageErreur, u"Erreur")

struct IGestionEmpilable : IInterface {
  QL_INTERFACE(IGestionEmpilable, IInterface, "{026E9895-F86C-4C04-83E3-C974CDAEFD62}")
  // True: Executer queues the box behind the messages shown.
  virtual void SetEnAttente(bool AEnAttente) = 0;
};

class TQLCustomMessage : public TImplemente<TQLCustomBoiteDeDialogue, IGestionEmpilable> {
  QL_CLASSE(TQLCustomMessage, TQLCustomBoiteDeDialogue)
public:
  TQLCustomMessage(TComponent* AOwner, TQLBDBoutons ABoutons, const String& ACaption, TControl* AControle);
  ~TQLCustomMessage() override;

  void SetEnAttente(bool AEnAttente) override { FEnAttente = AEnAttente; }
  bool EnAttente() const { return FEnAttente; }
  void SetCouleurTitre(TColor ACouleur);
  TColor CouleurTitre() const;
  void SetImageTitre(const TypeInfoChar& AImage);
  TQLPanelTitre* PanelTitre() const { return FPanelTitre; }
  // The help topic: the title's help button shows its card.
  const String& SujetAide() const { return FSujetAide; }
  void SetSujetAide(const String& ASujet);
  // The button Enter presses when the box opens: by default "Oui" in a
  // question; "Non" for one whose "Oui" must be a deliberate choice.
  void SetNonParDefaut(bool ANon) { FNonParDefaut = ANon; }

  // Not queued: shown at once, then the messages queued meanwhile. Queued
  // without waiting: returns mrNone at once and the box frees itself once
  // the stack has shown it (the caller must not free it). Queued with
  // waiting: returns once the box itself was shown and closed.
  TModalResult Executer(bool AAttendre) override;
  bool EstModale() override { return false; }

  TNotifyEvent OnAide;

protected:
  virtual void Initialiser() { FEnAttente = false; }
  virtual void SurAffichage(TObjet* Sender);
  virtual void FocaliserBoutonDefaut();
  void CreerEntete() override;
  int32_t GetHauteurEntete() const override;
  void MettreAJourAide() override;
  void SetTitre(const String& ATitre) override;
  void PaintWindow(TCanvas& ACanvas) override;
  void AideClick(TObjet* Sender);
  // Called once the constructors of the kind have run.
  void AfterConstruction() override;

  bool FEnAttente = false;
  bool FNonParDefaut = false;
  TQLPanelTitre* FPanelTitre = nullptr;
  String FSujetAide;
};

// Informations (green) and errors (red): queued by default, a Close button.
class TQLInformation : public TQLCustomMessage {
  QL_CLASSE(TQLInformation, TQLCustomMessage)
public:
  TQLInformation(TComponent* AOwner, TControl* AControle);
  // The same box for an error: its caption, colour and pictogram say so,
  // so that a refusal never reads as a mere information.
  void PresenterCommeErreur();

protected:
  void Initialiser() override;
};

// Questions: red, the buttons given, never queued unless asked.
class TQLConfirmation : public TQLCustomMessage {
  QL_CLASSE(TQLConfirmation, TQLCustomMessage)
public:
  TQLConfirmation(TComponent* AOwner, TQLBDBoutons ABoutons, TControl* AControle);

protected:
  void Initialiser() override;
};

// Help cards: orange, the caption given, a Close button.
class TQLMrFiche : public TQLCustomMessage {
  QL_CLASSE(TQLMrFiche, TQLCustomMessage)
public:
  TQLMrFiche(TComponent* AOwner, const String& ACaption, TControl* AControle);

protected:
  void Initialiser() override;
};

// The caption of the message kinds: the text, " - " and the application's
// name.
String TitreMessageApplication(const String& ATexte);

// The messages waiting for the shown one to close. The stack owns the
// queued boxes that were executed without waiting and frees each once shown;
// a box is never freed while shown.
class TPileMessagesEnAttente : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TPileMessagesEnAttente, TServiceQuorlinNonReentrant)
public:
  TPileMessagesEnAttente();
  ~TPileMessagesEnAttente() override;

  bool ContientMessagesEnAttente() const { return !FFile.empty(); }
  size_t NombreEnAttente() const { return FFile.size(); }
  // The innermost message the stack shows that is visible.
  bool GetMessageAffiche(TQLCustomMessage*& AMessage) const;
  // AProprietaire: the stack frees the box once it was shown.
  void Empiler(TQLCustomMessage* AMessage, bool AProprietaire = false);
  TQLCustomMessage* Depiler();
  TModalResult AfficherModal(TQLCustomMessage* AMessage);
  void AfficherMessagesEnAttente();
  // Forgets a box that is being destroyed elsewhere.
  void Retirer(TQLCustomMessage* AMessage);
  // Every idle pass: the queued messages when none is shown.
  bool Executer() override;

private:
  struct TEntree {
    TPointeurFaible<TQLCustomMessage> Message;
    bool Proprietaire = false;
  };
  std::deque<TEntree> FFile;
  std::vector<TPointeurFaible<TQLCustomMessage>> FAffiches;
  // The boxes taken from the queue and not yet shown: whether to free them.
  std::map<TQLCustomMessage*, bool> FProprietaires;
  bool FAffichagePoste = false;
};

// The single stack, created at first use and dropped when the program
// finalises its classes.
TPileMessagesEnAttente* PileMessagesEnAttente();

} // namespace Quorlin
