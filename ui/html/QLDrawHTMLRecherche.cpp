// Questions asked of a drawn document: the node under a point (widgets
// first, then inlines, then blocks), the link around a node, the text of a
// node; words found and marked by highlight spans; the plain text; the
// source saved to a file.
#include "common/foundation/FragmentSgml.h"
#include "foundation/Chaine.h"
#include "foundation/EntitesSgml.h"
#include "platform/rtl/Flux.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"

#include <algorithm>

namespace Quorlin {

namespace QLDrawHTMLRecherche {

bool UnRectContient(const std::vector<TRect>& ARects, TPoint APoint) {
  return std::any_of(ARects.begin(), ARects.end(), [&](const TRect& r) { return r.Contains(APoint); });
}

bool PremierRectContient(const std::vector<TRect>& ARects, TPoint APoint) {
  return !ARects.empty() && ARects.front().Contains(APoint);
}

bool EstTexte(const THtmlContent* AHC) {
  return AHC->IsInLine() && static_cast<const THtmlInLine*>(AHC)->FInLineType == TypeHtmlInLine::hiText;
}

// A text ready for a search: the copy folded as the search asks (upper
// case, accents removed), and for each of its characters the characters of
// the text it comes from.  Folding may shorten a text (a letter followed by
// combining accents gives one letter), so positions are mapped, never
// assumed equal.
struct TTexteReplie {
  String Copie;
  std::vector<size_t> Debut;  // first character of the source of Copie[i]
  std::vector<size_t> Fin;    // one past its last
};

bool EstAccentCombinant(char16_t C) { return C >= 0x0300 && C <= 0x036F; }

String ReplierMorceau(StringView AMorceau, TypeSearchSensitives ASensibilites) {
  String r(AMorceau);
  if (!ASensibilites.Contient(TypeSearchSensitive::ssCaseSensitive)) r = AnsiUpperCase(r);
  if (!ASensibilites.Contient(TypeSearchSensitive::ssDiacriticsSensitive)) r = SupprimerAccents(r);
  return r;
}

TTexteReplie Replier(StringView ATexte, TypeSearchSensitives ASensibilites) {
  TTexteReplie r;
  // Below U+0300 every character folds to exactly one: the whole text in
  // one call, position for position.
  if (std::all_of(ATexte.begin(), ATexte.end(), [](char16_t c) { return c < 0x0300; })) {
    r.Copie = ReplierMorceau(ATexte, ASensibilites);
    if (r.Copie.size() == ATexte.size()) {
      r.Debut.resize(ATexte.size());
      r.Fin.resize(ATexte.size());
      for (size_t i = 0; i < ATexte.size(); ++i) {
        r.Debut[i] = i;
        r.Fin[i] = i + 1;
      }
      return r;
    }
    r.Copie.clear();
  }
  // Otherwise one character at a time, with the accents that follow it
  // (and a surrogate pair whole).
  size_t i = 0;
  while (i < ATexte.size()) {
    size_t j = i + 1;
    if (ATexte[i] >= 0xD800 && ATexte[i] <= 0xDBFF && j < ATexte.size() && ATexte[j] >= 0xDC00 && ATexte[j] <= 0xDFFF)
      ++j;
    while (j < ATexte.size() && EstAccentCombinant(ATexte[j])) ++j;
    const String morceau = ReplierMorceau(ATexte.substr(i, j - i), ASensibilites);
    r.Copie += morceau;
    if (morceau.size() == j - i) {
      // Folded character for character: each keeps its own place.
      for (size_t k = i; k < j; ++k) {
        r.Debut.push_back(k);
        r.Fin.push_back(k + 1);
      }
    } else {
      // Shortened (accents dropped): each folded character stands for the
      // whole letter with its accents.
      r.Debut.insert(r.Debut.end(), morceau.size(), i);
      r.Fin.insert(r.Fin.end(), morceau.size(), j);
    }
    i = j;
  }
  return r;
}

bool EstBlanc(char16_t C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' ' || C == 0x00A0; }

// Runs of white space shortened to their last character, the leading ones
// removed; a text made only of white space is left as it is.
String FiltrerIndentations(const String& ATexte) {
  if (std::all_of(ATexte.begin(), ATexte.end(), EstBlanc)) return ATexte;
  String r;
  r.reserve(ATexte.size());
  size_t i = 0;
  while (i < ATexte.size() && EstBlanc(ATexte[i])) ++i;
  while (i < ATexte.size()) {
    if (!EstBlanc(ATexte[i])) {
      r += ATexte[i++];
      continue;
    }
    size_t j = i;
    while (j + 1 < ATexte.size() && EstBlanc(ATexte[j + 1])) ++j;
    r += ATexte[j];
    i = j + 1;
  }
  return r;
}

// A new inline of that kind in AParent's children at AIndex, made by the
// parent as the parser makes its children, marked as the document's own.
// nullptr when the parent takes no such child (a text area holds only
// text).
THtmlInLine* InsererInterne(THtmlContent* AParent, int32_t AIndex, TypeHtmlInLine AType) {
  const TypeBlockState etat = AParent->FState;
  AParent->FState = TypeBlockState::opened;
  THtmlInLine* noeud = nullptr;
  try {
    noeud = AParent->AddInlineChild(AType);
  } catch (...) {
    AParent->FState = etat;
    throw;
  }
  AParent->FState = etat;
  if (!noeud) return nullptr;
  AParent->FChildNodes.Extract(noeud);
  AParent->FChildNodes.Insert(AIndex, noeud);
  noeud->FInternalUse = true;
  return noeud;
}

} // namespace QLDrawHTMLRecherche

namespace Rch = QLDrawHTMLRecherche;

// ---------------------------------------------------------------------------
// Hit tests

bool THtmlDocument::HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent) {
  AHtmlContent = nullptr;
  if (!DocumentReady()) return false;
  const TPoint p{AX, AY};
  const std::vector<THtmlContent*>& noeuds = FFlatChildNodes.Vecteur();
  // Widgets win over the text around them, inlines over the blocks that
  // hold them; within a pass the node made last (the innermost) wins.
  const auto chercher = [&](auto ACritere) -> THtmlContent* {
    for (auto it = noeuds.rbegin(); it != noeuds.rend(); ++it)
      if (ACritere(*it)) return *it;
    return nullptr;
  };
  const auto deType = [](THtmlContent* AHC, TypeHtmlsInLine ATypes) {
    return AHC->IsInLine() && ATypes.Contient(static_cast<THtmlInLine*>(AHC)->FInLineType);
  };
  THtmlContent* trouve =
      chercher([&](THtmlContent* n) {
        return deType(n, {TypeHtmlInLine::hiInput, TypeHtmlInLine::hiSelect}) && Rch::UnRectContient(n->FRects, p);
      });
  if (!trouve)
    trouve = chercher([&](THtmlContent* n) {
      return deType(n, {TypeHtmlInLine::hiTextArea}) && Rch::PremierRectContient(n->FRects, p);
    });
  if (!trouve) trouve = chercher([&](THtmlContent* n) { return n->IsInLine() && Rch::UnRectContient(n->FRects, p); });
  if (!trouve) trouve = chercher([&](THtmlContent* n) { return n->IsBlock() && Rch::PremierRectContient(n->FRects, p); });
  if (!trouve && Rch::PremierRectContient(FRects, p)) trouve = this;
  AHtmlContent = trouve;
  return trouve != nullptr;
}

bool THtmlDocument::HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes, THtmlBlock*& AHtmlBlock) {
  const TPoint p{AX, AY};
  const std::vector<THtmlContent*>& noeuds = FFlatChildNodes.Vecteur();
  for (auto it = noeuds.rbegin(); it != noeuds.rend(); ++it) {
    THtmlBlock* bloc = (*it)->AsBlock();
    if (bloc && ABlockTypes.Contient(bloc->FBlockType) && Rch::UnRectContient(bloc->FRects, p)) {
      AHtmlBlock = bloc;
      return true;
    }
  }
  return false;
}

bool THtmlDocument::HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes, THtmlInLine*& AHtmlInLine) {
  const TPoint p{AX, AY};
  const std::vector<THtmlContent*>& noeuds = FFlatChildNodes.Vecteur();
  for (auto it = noeuds.rbegin(); it != noeuds.rend(); ++it) {
    THtmlInLine* inl = (*it)->AsInLine();
    if (inl && AInlineTypes.Contient(inl->FInLineType) && inl->ZoneRect().Contains(p)) {
      AHtmlInLine = inl;
      return true;
    }
  }
  return false;
}

void THtmlDocument::GetContentsAt(TPoint APt, std::vector<THtmlBlock*>& ABlocks, std::vector<THtmlInLine*>& AInlines) {
  ABlocks.clear();
  AInlines.clear();
  for (THtmlContent* n : FFlatChildNodes) {
    const bool dessous = n->FRects.empty() ? n->ZoneRect().Contains(APt) : Rch::UnRectContient(n->FRects, APt);
    if (!dessous) continue;
    if (THtmlBlock* b = n->AsBlock()) ABlocks.push_back(b);
    else AInlines.push_back(n->AsInLine());
  }
}

// ---------------------------------------------------------------------------
// Links and texts of nodes

THtmlContent* THtmlDocument::GetAHrefParent(THtmlContent* AHC) {
  for (THtmlContent* n = AHC; n; n = n->FParent) {
    if (n->IsBlock()) return nullptr;
    if (static_cast<THtmlInLine*>(n)->FInLineType == TypeHtmlInLine::hiA) return n;
  }
  return nullptr;
}

String THtmlDocument::GetNodeText(THtmlContent* AHC) {
  String texte;
  if (!AHC) return texte;
  // Depth first in document order, without recursion: a deep tree of
  // unclosed tags must not exhaust the stack.
  std::vector<THtmlContent*> pile{AHC};
  while (!pile.empty()) {
    THtmlContent* n = pile.back();
    pile.pop_back();
    if (Rch::EstTexte(n)) texte += static_cast<THtmlInLine*>(n)->FClearText;
    const std::vector<THtmlContent*>& enfants = n->FChildNodes.Vecteur();
    pile.insert(pile.end(), enfants.rbegin(), enfants.rend());
  }
  return texte;
}

// ---------------------------------------------------------------------------
// Search

std::vector<THtmlContent*> THtmlDocument::SearchWords(const std::vector<String>& AWords,
                                                      TypeSearchSensitives ASearchSensitives) {
  std::vector<THtmlContent*> resultat;
  // A new parse drops the highlights of an earlier search and the layout.
  PrepareDocument();
  if (!DocumentReady()) return resultat;
  for (const String& motSource : AWords) {
    const String mot = Rch::Replier(motSource, ASearchSensitives).Copie;
    // An empty word would match everywhere without ever moving on.
    if (mot.empty()) continue;
    // From the last node to the first, over the nodes there are when the
    // word starts: those an earlier word added are searched again.
    for (int32_t i = FFlatChildNodes.Count() - 1; i >= 0; --i) {
      THtmlContent* noeud = FFlatChildNodes[i];
      if (!Rch::EstTexte(noeud)) continue;
      THtmlInLine* courant = static_cast<THtmlInLine*>(noeud);
      const String texte = courant->FClearText;
      if (texte.empty()) continue;
      THtmlContent* parent = courant->FParent;
      if (!parent) continue;
      const Rch::TTexteReplie replie = Rch::Replier(texte, ASearchSensitives);
      size_t depart = 0;     // in the folded copy
      size_t consomme = 0;   // characters of the text already placed
      bool trouve = false;
      int32_t indice = parent->FChildNodes.IndexOf(courant);
      while (indice >= 0) {
        const size_t p = replie.Copie.find(mot, depart);
        if (p == String::npos) break;
        const size_t debut = std::max(replie.Debut[p], consomme);
        const size_t fin = replie.Fin[p + mot.size() - 1];
        THtmlInLine* span = Rch::InsererInterne(parent, indice + 1, TypeHtmlInLine::hiSpan);
        if (!span) break;
        span->SetColorFrame(clNone);
        span->SetColorBack(GetCouleurSurlignage());
        span->SetColorFont(GetCouleurTexteSurligne());
        THtmlInLine* surligne = Rch::InsererInterne(span, 0, TypeHtmlInLine::hiText);
        span->FState = TypeBlockState::closed;
        surligne->FClearText = texte.substr(debut, fin - debut);
        resultat.push_back(surligne);
        if (debut > consomme) {
          // The text before the match stays in the current inline; the
          // rest goes to a new one after the span.
          courant->FClearText = texte.substr(consomme, debut - consomme);
          THtmlInLine* suite = Rch::InsererInterne(parent, indice + 2, TypeHtmlInLine::hiText);
          courant = suite;
          indice += 2;
        } else {
          // The current inline keeps the rest, after the span.
          parent->FChildNodes.Extract(courant);
          parent->FChildNodes.Insert(indice + 1, courant);
          indice += 1;
        }
        trouve = true;
        consomme = fin;
        depart = p + mot.size();
        while (depart < replie.Copie.size() && replie.Debut[depart] < fin) ++depart;
      }
      // The inline that ends the chain holds what is left after the last
      // match.
      if (trouve) courant->FClearText = texte.substr(consomme);
    }
  }
  FWordsSelected = !resultat.empty();
  return resultat;
}

// ---------------------------------------------------------------------------
// Plain text and saving

String THtmlDocument::ToPlainText(bool AForceDecode, bool AFiltrerIndentations) {
  if (!FPlainText.empty()) return FPlainText;
  if (AForceDecode && !DocumentReady()) PrepareDocument();
  String texte;
  if (FWordsSelected) {
    // The highlights of a search sit at the end of the node list: the
    // text is read in document order so that no word moves.
    texte = GetNodeText(this);
  } else if (DocumentReady()) {
    for (THtmlContent* n : FFlatChildNodes)
      if (Rch::EstTexte(n)) texte += static_cast<THtmlInLine*>(n)->FClearText;
  } else if (!FHTMLString.empty()) {
    // Every tag a space, then the named characters decoded (an entity that
    // is not terminated raises to the caller).
    texte = RemplacerEntites(SupprimerBalises(FHTMLString, false), FEntitesHtml ? *FEntitesHtml : EntitesHtml(), false);
  }
  if (AFiltrerIndentations) texte = Rch::FiltrerIndentations(texte);
  FPlainText = texte;
  return FPlainText;
}

void THtmlDocument::SaveToFile(const String& AFileName) {
  // UTF-8, declared at the top so that a browser reads it as such; one
  // line per line of the source, each ended by CR LF.
  std::string octets = "<meta charset=\"utf-8\">\r\n";
  const StringView source = FHTMLString;
  size_t i = 0;
  while (i < source.size()) {
    size_t j = i;
    while (j < source.size() && source[j] != u'\r' && source[j] != u'\n') ++j;
    octets += U8(source.substr(i, j - i));
    octets += "\r\n";
    if (j < source.size() && source[j] == u'\r' && j + 1 < source.size() && source[j + 1] == u'\n') ++j;
    i = j + 1;
  }
  TFileStream fichier(AFileName, fmCreate);
  fichier.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
}

} // namespace Quorlin
