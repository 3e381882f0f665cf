// The contracts between the HTML viewer and the HTML debug windows (the
// document's tree, the source window), and the two process-wide factories
// the console fills at start-up.  Every user tests its factory: with none,
// the debug commands do nothing.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/Interface.h"

#include <functional>

namespace Quorlin {

class THtmlContent;

using TApplyProc = std::function<void(const String& AText)>;

struct IHTMLMemoDebug : IInterface {
  QL_INTERFACE(IHTMLMemoDebug, IInterface, "{9B870640-D837-4F84-99FE-58C6053ABB33}")
  // Replaces the word being typed.
  virtual void InsererSuggestion(const String& AText) = 0;
  // A modal source window placed by ARect (empty: centred on the main form),
  // whose apply button hands its text to AApply; True only when it ends with
  // OK.  ARect receives the window's last bounds.
  virtual bool AfficherSource(const String& AText, TRect& ARect, const TApplyProc& AApply) = 0;
};

struct IHtmlTVDebugger : IInterface {
  QL_INTERFACE(IHtmlTVDebugger, IInterface, "{6BFAF9DA-1192-424D-8B28-1A8D20311E52}")
  virtual void Naviguer(THtmlContent* ANoeud) = 0;
  virtual void Remplir() = 0;
  // The window, which the viewer shows, places, watches and frees.
  virtual TCustomForm* GetFiche() = 0;
};

struct IInstanciateurTVDebugger : IInterface {
  QL_INTERFACE(IInstanciateurTVDebugger, IInterface, "{ED2BD2A0-EC5E-4477-9F08-759355C4A3E5}")
  // A new debugger bound to that HTML viewer.
  virtual TRef<IHtmlTVDebugger> Creer(TControl* AControle) = 0;
};

struct IInstanciateurMemoDebugger : IInterface {
  QL_INTERFACE(IInstanciateurMemoDebugger, IInterface, "{5924B7BC-FC78-4B02-BFE2-5B5CC76D3977}")
  // A new source window whose object AOwner frees.
  virtual TRef<IHTMLMemoDebug> Creer(TComponent* AOwner) = 0;
};

// Empty until the console fills them; released at exit.
extern TRef<IInstanciateurTVDebugger> InstanciateurTVDebugger;
extern TRef<IInstanciateurMemoDebugger> InstanciateurMemoDebugger;

// What the users of the factories call: nil while the slot is empty.
TRef<IHtmlTVDebugger> CreerTVDebugger(TControl* AControle);
TRef<IHTMLMemoDebug> CreerMemoDebugger(TComponent* AOwner);

} // namespace Quorlin
