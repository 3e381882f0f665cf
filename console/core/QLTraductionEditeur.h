// The HTML sheets: small help or explanation windows whose page, title,
// window kind, width and buttons are one JSON object in a resource of type
// "HTML".  The editor is never shown: it reads a sheet and builds the viewer
// and the window that show it.
//
// {"html": {"_T": 23, "V": "<p>…</p>"}, "titre": "…", "type": 2,
//  "width": 400, "height": 0, "boutons": {"_T": 18, "V": "1034"}}
//
// type: 1 general box (buttons "boutons", caption the title), 2 information
// box, 3 confirmation box (buttons "boutons"), 4 help card (caption the
// title); anything else builds no window.  The page is laid out at "width"
// pixels (at 96 dpi), at most 768 high, and scrolls beyond.
#pragma once

#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLSkinPanel.h"

#include <cstdint>

namespace Quorlin {

class TQLHTMLViewer;
class TStream;

// The resource type of the sheets.
inline constexpr char16_t KTypeRessourceFiche[] = u"HTML";

// A sheet as its JSON text gives it.
struct TypeFicheHtml {
  String Html;
  String Titre;
  int32_t Type = 0;
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  TQLBDBoutons Boutons;
};
// Every key missing or of another form reads as its default; a text that is
// not a JSON object reads as all keys missing.
TypeFicheHtml LireFicheHtml(const String& ATexte);

class TQLTraductionEditeur : public TQLSkinPanel {
  QL_CLASSE(TQLTraductionEditeur, TQLSkinPanel)
public:
  explicit TQLTraductionEditeur(TComponent* AOwner);
  // The viewer first (it is the window's content), then the window.
  ~TQLTraductionEditeur() override;

  // The sheet of that resource name; EResNotFound when there is none.
  void Charger(const String& ANomRessource);
  void ChargerFlux(TStream& AFlux);

  uint8_t Type() const { return FType; }
  TQLHTMLViewer* Viewer() const;
  // Nil when the sheet's kind builds none.
  TQLCustomBoiteDeDialogue* Dialogue() const { return FDialogue.Get(); }
  const String& NomRessource() const { return FNomRessource; }

private:
  uint8_t FType = 0;
  // Either may go first with its owner form.
  TPointeurFaible<TQLHTMLViewer> FViewer;
  TPointeurFaible<TQLCustomBoiteDeDialogue> FDialogue;
  String FNomRessource;
};

} // namespace Quorlin
