// The error window with an explanation, the error's message and an HTML
// detail below them (the answer of a server, a report).
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"

namespace Quorlin {

class TQLHTMLViewer;
class TQLLabel;

QL_RESSOURCE(FrameAfficHtml, RS_ErreurDeuxPoints, u"Erreur :")

class TFrameAfficHtml : public TQLSkinFrame {
  QL_CLASSE(TFrameAfficHtml, TQLSkinFrame)
public:
  explicit TFrameAfficHtml(TComponent* AOwner);

  void SetExplication(const String& AExplication);
  // "Erreur :", a blank and the message.
  void SetMessageErreur(const String& AMessage);
  // The viewer fills what the labels leave and shows the HTML.
  void SetHtml(const String& AHtml);

  TQLLabel* ExplicationErreurComp() const { return FExplicationErreurComp; }
  TQLLabel* MessageErreurComp() const { return FMessageErreurComp; }
  TQLHTMLViewer* HTMLViewer() const { return FHTMLViewer; }

private:
  TQLLabel* FExplicationErreurComp = nullptr;
  TQLLabel* FMessageErreurComp = nullptr;
  TQLHTMLViewer* FHTMLViewer = nullptr;
};

// Shows the window modally, captioned ATitre, with a Close button.
void AfficherErreurHtml(const String& ATitre, const String& AExplication, const String& AMessage,
                        const String& AHtml);

} // namespace Quorlin
