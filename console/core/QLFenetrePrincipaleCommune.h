// The base of a product's main window: keyboard shortcuts held back while
// the user types, a hook before each showing, the stop request of a sibling
// program, the end of the desktop session, and the drag of a window without
// a border.
#pragma once

#include "platform/ihm/Form.h"

#include <memory>

namespace Quorlin {

class TEcouteDemandeArret;
class TSignauxDescripteur;

class TQLFenetrePrincipaleCommune : public TForm {
  QL_CLASSE(TQLFenetrePrincipaleCommune, TForm)
public:
  explicit TQLFenetrePrincipaleCommune(TComponent* AOwner);
  ~TQLFenetrePrincipaleCommune() override;

  // Each time the window is about to show.
  virtual void AvantAffichage() {}
  // True lets every shortcut through, typing or not.
  virtual bool AccepterTousRaccourcis() { return false; }
  // The controls the user types in, where a shortcut would steal a key:
  // edits, combo boxes, calendars, memos and rich edits (the spelling one
  // among them), list boxes, HTML viewers.
  virtual bool EstControleSaisie(TControl* AControle);
  // True lets that key through as a shortcut even when no command claims it.
  virtual bool AccepterRaccourci(uint16_t /*AKey*/, TShiftState /*AShift*/) { return false; }

  // Without a border, the left button drags the window.
  void DeplacerFenetre(TMouseButton AButton);

  bool IsShortCut(uint16_t AKey, TShiftState AShift) override;
  void SetVisible(bool A) override;

  // The session ends (the session manager asks, or SIGTERM): the close test
  // decides; allowed, the application ends.  Whether it was.
  bool TraiterFinSession();
  // The name of the stop request this window heeds.
  const String& MessageArret() const { return FMessageArret; }
  TEcouteDemandeArret* EcouteArret() const { return FEcouteArret.get(); }

protected:
  void CreateWnd() override;
  void Destroying() override;
  // The stop request and the end of the session end the application.
  virtual void TerminerApplication();

private:
  void Ecouter();
  void CesserEcoute();

  String FMessageArret;
  std::unique_ptr<TEcouteDemandeArret> FEcouteArret;
  std::unique_ptr<TSignauxDescripteur> FSignaux;
  uint64_t FVeilleSignaux = 0;
  bool FFinSessionBranchee = false;
};

} // namespace Quorlin
