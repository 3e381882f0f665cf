/*
 * Turns a JSON sheet into an HTML viewer inside a dialogue window. Charger opens the resource and
 * hands its stream to ChargerFlux, which has LireFicheHtml decode the text field by field, builds
 * and measures the viewer, then picks the window class from the sheet's type. Malformed JSON
 * raises nothing: a field that can't be read keeps its default, and a type without a case stops
 * before a window is made. Viewer and window are held through weak pointers, because their owners
 * may destroy them first.
 */
#include "console/core/QLTraductionEditeur.h"

#include "foundation/Chaine.h"
#include "foundation/FichierTexte.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/RefJsonObject.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLMessages.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Quorlin {

namespace {

// The typed values of the sheets' JSON ("_T" their type).
constexpr int64_t KTypeValeurChaine = 23;
constexpr int64_t KTypeValeurEnsemble = 18;
constexpr int64_t KTypeValeurMax = 27;
constexpr size_t KLongueurMaxTitreFiche = 10000;

// A missing key, a non-integer such as 400.0 and a value such as 2147483648 all read as 0, so
// callers can't tell them from a real 0.
int32_t FicheEntier(const TObjetJson& AObjet, const char* ACle) {
  const auto it = AObjet.find(ACle);
  if (it == AObjet.end()) return 0;
  if (it->is_number_integer()) {
    const int64_t n = it->get<int64_t>();
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) return int32_t(n);
  }
  return 0;
}

// {"_T": type, "V": text or number}: the text when the type is the one
// expected.
bool FicheValeurTypee(const TObjetJson& AObjet, const char* ACle, int64_t AType, String& AValeur) {
  const auto it = AObjet.find(ACle);
  if (it == AObjet.end() || !it->is_object()) return false;
  const auto type = it->find("_T");
  if (type == it->end() || !type->is_number_integer()) return false;
  const int64_t t = type->get<int64_t>();
  if (t < 0 || t > KTypeValeurMax || t != AType) return false;
  const auto v = it->find("V");
  if (v == it->end()) return false;
  // A string and a bare number are both taken: "1034" and 1034 give the same text. On a false
  // return AValeur is left as it was, so the caller's default stands.
  if (v->is_string()) AValeur = Utf8VersChaine(v->get<std::string>());
  else if (v->is_number()) AValeur = Utf8VersChaine(v->dump());
  else return false;
  return true;
}

// An unsigned 32-bit decimal; anything else is no button at all.
TQLBDBoutons FicheBoutons(const String& ATexte) {
  // Ten digits are enough for 4294967295 and can't overflow the 64-bit sum; 4294967296 passes here
  // but fails the range test after the loop. A sign or a space also gives the empty set.
  if (ATexte.empty() || ATexte.size() > 10) return {};
  uint64_t n = 0;
  for (char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return {};
    n = n * 10 + uint64_t(c - u'0');
  }
  if (n > std::numeric_limits<uint32_t>::max()) return {};
  return TQLBDBoutons::DeMot(uint32_t(n));
}

String FicheLireTexte(TStream& AFlux) {
  String texte;
  LireTexteFlux(AFlux, texte, TEncoding::UTF8());
  return texte;
}

} // namespace

TypeFicheHtml LireFicheHtml(const String& ATexte) {
  TypeFicheHtml fiche;
  const std::string utf8 = ChaineVersUtf8(ATexte);
  if (!ImbricationJsonAcceptable(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size())) return fiche;
  // With exceptions off, a syntax error comes back as a discarded value, which the next line
  // tests.
  const TObjetJson json = TObjetJson::parse(utf8, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return fiche;
  FicheValeurTypee(json, "html", KTypeValeurChaine, fiche.Html);
  if (const auto titre = json.find("titre"); titre != json.end() && titre->is_string()) {
    String t = AjusterFinsDeLigne(Utf8VersChaine(titre->get<std::string>()), 0);
    // The limit counts UTF-16 units after the first line-end pass; the second pass runs on the cut
    // text and its result isn't measured again.
    if (t.size() > KLongueurMaxTitreFiche) t.resize(KLongueurMaxTitreFiche);
    fiche.Titre = AjusterFinsDeLigne(t, 1);
  }
  fiche.Type = FicheEntier(json, "type");
  fiche.Largeur = FicheEntier(json, "width");
  fiche.Hauteur = FicheEntier(json, "height");
  String boutons;
  if (FicheValeurTypee(json, "boutons", KTypeValeurEnsemble, boutons)) fiche.Boutons = FicheBoutons(boutons);
  return fiche;
}

TQLTraductionEditeur::TQLTraductionEditeur(TComponent* AOwner) : TQLSkinPanel(AOwner) {}

TQLTraductionEditeur::~TQLTraductionEditeur() {
  if (TQLHTMLViewer* viewer = FViewer.Get()) viewer->Free();
  // The window is owned by the parent form, not by the editor, so it would outlive the editor if
  // it weren't freed here.
  if (TQLCustomBoiteDeDialogue* dialogue = FDialogue.Get()) dialogue->Free();
}

TQLHTMLViewer* TQLTraductionEditeur::Viewer() const { return FViewer.Get(); }

void TQLTraductionEditeur::Charger(const String& ANomRessource) {
  // Stored before loading, because ChargerFlux may put the name in the title.
  FNomRessource = ANomRessource;
  TResourceStream flux(ANomRessource, KTypeRessourceFiche);
  ChargerFlux(flux);
}

void TQLTraductionEditeur::ChargerFlux(TStream& AFlux) {
  const String texte = FicheLireTexte(AFlux);
  if (texte.empty()) return;
  TypeFicheHtml fiche = LireFicheHtml(texte);
  FType = uint8_t(fiche.Type & 0xFF);
  if (OptionsLibrairies.EspionStructureQuorlin) fiche.Titre = Format(u"[%s] %s", {FNomRessource, fiche.Titre});

  auto* viewer = Nouveau<TQLHTMLViewer>(this);
  FViewer = viewer;
  viewer->SetParentColor(true);
  viewer->AutoScroll = true;
  viewer->Document()->SetLineSpacing(TypeLineSpacing::lsTiny);
  viewer->Document()->SetHTMLString(fiche.Html);
  viewer->CompactMode = true;
  TRect mesure;
  // The document must already hold its HTML here, since the window's size comes from this measure.
  // At 144 dpi a width of 400 is laid out at 600 pixels, and a page 1300 high gets a window
  // content of 1152 (768 scaled).
  viewer->MesurerDocument(mesure, ValeurAuDPI(fiche.Largeur));
  const int32_t hauteur = std::min(mesure.Height(), ValeurAuDPI(768));

  TCustomForm* proprietaire = GetFicheParentePourDialogue(nullptr);
  TQLCustomBoiteDeDialogue* dialogue = nullptr;
  switch (FType) {
    case 1: dialogue = Nouveau<TQLBoiteDeDialogueGenerale>(proprietaire, fiche.Boutons, fiche.Titre, viewer); break;
    case 2: dialogue = Nouveau<TQLInformation>(proprietaire, viewer); break;
    case 3: dialogue = Nouveau<TQLConfirmation>(proprietaire, fiche.Boutons, viewer); break;
    case 4: dialogue = Nouveau<TQLMrFiche>(proprietaire, fiche.Titre, viewer); break;
    // The viewer already exists at this point and Viewer() returns it, while Dialogue() keeps its
    // former value, nil on a first load.
    default: return;
  }
  FDialogue = dialogue;
  // Room for the scroll bar is added whether or not the page scrolls, so that a bar doesn't narrow
  // the width the page was measured at.
  dialogue->SetTailleContenu(mesure.Width() + GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI()), hauteur);
  viewer->AfficherHTML(fiche.Html);
}

} // namespace Quorlin
