// The document: its life cycle, and the parser that turns the HTML text
// into the node tree in one forward scan.
#include "ui/html/QLDrawHTML.h"

#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace Quorlin {

namespace AnalyseHtml {

// Turns an HTML string into a tree of block and inline nodes and keeps the document's settings
// from one text to the next. SetHTMLString resets the document and stores the text;
// PrepareDocument strips the comments, then walks the text once, handing tags to OpenTag and
// CloseTag and the stretches between them to AddText. While FEnAnalyse is set, two stacks of open
// nodes and the open counts per kind stand in for searches of the flat node list. A second pass
// takes misplaced nodes out of tables. AppendDocument parses in a temporary document and moves its
// nodes over.
TDateTime Maintenant() {
  using namespace std::chrono;
  // In days of 86400 seconds. The steady clock has an arbitrary start, so only the difference of
  // two readings means anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count() / 86400.0;
}

// A letter may begin a tag name; "a < b" and "<3" stay text.
bool EstLettre(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  if (c < 0xC0) return false;
  if (c == 0xD7 || c == 0xF7) return false;
  // Punctuation, symbols and surrogate halves are not letters.
  if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xD800 && c <= 0xDFFF)) return false;
  return true;
}

// Comments end at "-->", declarations ("<!DOCTYPE …>") at their first ">".
// An unterminated one is left as it stands.
String SansCommentaires(const String& ATexte) {
  // In "a<!--x-->b" debut is 1 and fin becomes 9, so "a" is kept and the copy resumes at "b".
  String r;
  r.reserve(ATexte.size());
  size_t p = 0;
  while (true) {
    const size_t debut = ATexte.find(u"<!", p);
    if (debut == String::npos) break;
    size_t fin;
    if (ATexte.compare(debut, 4, u"<!--") == 0) {
      fin = ATexte.find(u"-->", debut + 4);
      if (fin == String::npos) break;
      fin += 3;
    } else {
      fin = ATexte.find(u'>', debut);
      if (fin == String::npos) break;
      fin += 1;
    }
    r.append(ATexte, p, debut - p);
    p = fin;
  }
  r.append(ATexte, p, String::npos);
  return r;
}

// The ">" that ends a start tag, quoted attribute values stepped over; the
// first ">" when a quote is left open.
size_t FinBalise(StringView ATexte, size_t ADebut) {
  bool entreGuillemets = false;
  for (size_t i = ADebut; i < ATexte.size(); ++i) {
    if (ATexte[i] == u'"') entreGuillemets = !entreGuillemets;
    else if (ATexte[i] == u'>' && !entreGuillemets) return i;
  }
  // A lone quote would otherwise swallow the rest of the document as one tag. The result is npos
  // when there is no ">" at all.
  return ATexte.find(u'>', ADebut);
}

size_t PremierDe(StringView ATexte, size_t ADebut, StringView ACaracteres) {
  const size_t i = ATexte.find_first_of(ACaracteres, ADebut);
  return i;
}

// The open count of the node's kind, while parsing.
int32_t& OuvertsDuGenre(THtmlDocument& ADocument, THtmlContent* ANoeud) {
  if (THtmlBlock* b = ANoeud->AsBlock()) return ADocument.FOuvertsParBloc[static_cast<size_t>(b->FBlockType)];
  return ADocument.FOuvertsParInline[static_cast<size_t>(ANoeud->AsInLine()->FInLineType)];
}

// Closes the node and the open nodes below it. An explicit stack replaces recursion, so deep
// nesting cannot exhaust the call stack.
void Fermer(THtmlDocument& ADocument, THtmlContent* ANoeud) {
  std::vector<THtmlContent*> pile{ANoeud};
  while (!pile.empty()) {
    THtmlContent* n = pile.back();
    pile.pop_back();
    if (ADocument.FEnAnalyse && n->FState == TypeBlockState::opened) --OuvertsDuGenre(ADocument, n);
    n->FState = TypeBlockState::closed;
    // A closed node holds only closed nodes.
    for (THtmlContent* enfant : n->FChildNodes)
      if (enfant->FState == TypeBlockState::opened) pile.push_back(enfant);
  }
}

// The walk ends at the nearest block: a hiPre outside that block has no effect on the text inside
// it.
bool DansPre(THtmlContent* ANoeud) {
  for (THtmlContent* n = ANoeud; n && !n->IsBlock(); n = n->FParent)
    if (n->AsInLine()->FInLineType == TypeHtmlInLine::hiPre) return true;
  return false;
}

// Only the first space of a run is kept, a leading one too: "  a   b" gives " a b", which stays
// apart from the node before it.
String EspacesReduits(StringView ATexte) {
  String r;
  r.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    if (c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c == u' ' && !r.empty() && r.back() == u' ') continue;
    r.push_back(c);
  }
  return r;
}

// The nodes freed, and the pass's pointers to them cleared.
void OublierArbre(THtmlDocument& ADocument) {
  ADocument.FCurrContent = nullptr;
  ADocument.FCurrInline = nullptr;
  ADocument.FCurrentUlOl = nullptr;
  ADocument.FLastBlock = nullptr;
  // Emptied before FChildNodes, which owns the nodes, so that this list is not left with pointers
  // to freed ones.
  ADocument.FFlatChildNodes.Clear();
  ADocument.FChildNodes.Clear();
  // The layout of the old tree goes with it: hit tests find nothing until
  // the next pass.
  ADocument.FRects.clear();
  ADocument.FCalcRects.clear();
}

} // namespace AnalyseHtml

// ---------------------------------------------------------------------------
// Life cycle

THtmlDocument::THtmlDocument() {
  FZoomFactor = 1.0f;
  FDocMargin = -1;
  FEntitesHtml = &EntitesHtml();
  FUrlType = TypeUrlType::utDefault;
  for (const TJeuxCouleurs& j : ListeJeuxCouleurs())
    if (j.Nom == u"NEUTRE") FJeuCouleur = j;
  FCouleursAuto = true;
  Reset();
}

THtmlDocument::~THtmlDocument() {
  if (FOnDestroy) FOnDestroy(this);
  FFlatChildNodes.Clear();
  ResetPages();
}

String THtmlDocument::TypeToString() { return u"html"; }

// Back to an empty document. FObjetsInscrits, the zoom, the margin and the colour set are not
// touched, so they carry over to the next text.
void THtmlDocument::Reset() {
  FPrepareTime = 0;
  FDrawingTime = 0;
  FLoaded = false;
  FTxtOverflowAttribute = TypeTxtOverflowAttr::toaEllipsis;
  FWhiteSpace = TypeWhiteSpace::whsNormal;
  FOverflowWrap = TypeOverflowWrap::owNormal;
  SetDefaultFont(u"Arial", 8, {});
  FHTMLString.clear();
  FPlainText.clear();
  FColors[1] = clWindowText;
  FPagesHeights.clear();
  FPageIndex = 0;
  AnalyseHtml::OublierArbre(*this);
  FVClEnabled = true;
  FOverrideFtClr = 0;
}

// Only stores the text; no node exists until PrepareDocument runs. A must not be the document's
// own FHTMLString, which the reset empties before the copy.
void THtmlDocument::SetHTMLString(const String& A) {
  Reset();
  FHTMLString = A;
}

void THtmlDocument::SetDefaultFont(const String& AFontName, int32_t AFontSize, TFontStyles AFontStyles) {
  FftName = AFontName;
  FftSize = AFontSize;
  FftStyles = AFontStyles;
}

// Reset also empties the text and the tree, so the HTML has to be given again after this call.
void THtmlDocument::SetCouleursAuto(bool A) {
  FCouleursAuto = A;
  Reset();
}

// The map holds plain pointers and frees nothing: an object must be taken out before it dies. A
// second entry under the same identifier replaces the first.
void THtmlDocument::InscrireObjet(int64_t AIdentifiant, TObjet* AObjet) { FObjetsInscrits[AIdentifiant] = AObjet; }

void THtmlDocument::DesinscrireObjet(int64_t AIdentifiant) { FObjetsInscrits.erase(AIdentifiant); }

TObjet* THtmlDocument::ObjetInscrit(int64_t AIdentifiant) const {
  const auto it = FObjetsInscrits.find(AIdentifiant);
  return it == FObjetsInscrits.end() ? nullptr : it->second;
}

bool THtmlDocument::TestBlockType(THtmlContent* AHC, TypeHtmlsBlock ATypes) {
  return AHC && AHC->IsBlock() && ATypes.Contient(AHC->AsBlock()->FBlockType);
}

bool THtmlDocument::TestInLineType(THtmlContent* AHC, TypeHtmlsInLine ATypes) {
  return AHC && AHC->IsInLine() && ATypes.Contient(AHC->AsInLine()->FInLineType);
}

// ---------------------------------------------------------------------------
// Parsing

bool THtmlDocument::PrepareDocument() {
  FPrepareTime = 0;
  FDrawingTime = 0;
  AnalyseHtml::OublierArbre(*this);
  FWordsSelected = false;
  UpdateFontRatio();
  if (FHTMLString.empty()) return false;
  if (FOnBackgroundReady) FColors[0] = clNone;
  const TDateTime debut = AnalyseHtml::Maintenant();
  FDocument = this;
  // The stripped text replaces the given one for good, and t below is a view into it: FHTMLString
  // must not change while the scan runs.
  FHTMLString = AnalyseHtml::SansCommentaires(FHTMLString);
  FState = TypeBlockState::opened;
  FEnAnalyse = true;
  FNoeudsOuverts.clear();
  FBlocsOuverts.clear();
  FOuvertsParBloc.fill(0);
  FOuvertsParInline.fill(0);

  const StringView t = FHTMLString;
  const size_t n = t.size();
  // s marks the start of text not yet handed over, p the scan. In "a<b>c" the text "a" goes out
  // with p at 1, the tag ends at 3, and both move on to 4.
  size_t p = 0, s = 0;
  try {
    while (p < n) {
      while (true) {
        p = t.find(u'<', p);
        if (p == StringView::npos) {
          p = n;
          break;
        }
        // A "<" followed by anything else is passed over with s unmoved, so it stays in the
        // pending text.
        if (p + 1 < n && (t[p + 1] == u'/' || AnalyseHtml::EstLettre(t[p + 1]))) break;
        ++p;
      }
      if (s < p) AddText(t.substr(s, p - s));
      if (p >= n) break;
      ++p;
      if (t[p] == u'/') {
        ++p;
        const size_t finNom = AnalyseHtml::PremierDe(t, p, u" >");
        CloseTag(finNom == StringView::npos ? String() : String(t.substr(p, finNom - p)));
        const size_t fin = t.find(u'>', p);
        p = fin == StringView::npos ? n : fin + 1;
        s = p;
      } else {
        const size_t finNom = AnalyseHtml::PremierDe(t, p, u" />");
        THtmlContent* noeud = OpenTag(finNom == StringView::npos ? String() : String(t.substr(p, finNom - p)));
        const size_t debutAttributs = finNom == StringView::npos ? n : finNom;
        const size_t fin = AnalyseHtml::FinBalise(t, debutAttributs);
        // Without a closing ">" the scan ends here, and whatever follows the name is taken as
        // attributes.
        p = fin == StringView::npos ? n : fin + 1;
        s = p;
        // An unknown tag gave no node: its attributes are dropped, while its content goes to the
        // current container.
        if (noeud) noeud->DecodeAttributes(t.substr(debutAttributs, p - debutAttributs));
      }
    }
  } catch (const std::exception&) {
    // What was built so far stays.
  }
  FEnAnalyse = false;
  // The repair below can free nodes, so no stack may still point at them.
  FNoeudsOuverts.clear();
  FBlocsOuverts.clear();

  // Table repair: what stands directly in a table or a row goes before the
  // table, or away.
  int32_t i = 0;
  // No step forward when the node was freed, since the next one has slid into index i. A moved
  // node lands before its table, at a lower index, so i still has to advance.
  while (i < FFlatChildNodes.Count()) {
    THtmlContent* noeud = FFlatChildNodes[i];
    const THtmlBlock* parent = noeud->FParent ? noeud->FParent->AsBlock() : nullptr;
    const THtmlBlock* bloc = noeud->AsBlock();
    const auto estBloc = [bloc](TypeHtmlBlock AType) { return bloc && bloc->FBlockType == AType; };
    bool mal = false;
    if (parent && parent->FBlockType == TypeHtmlBlock::hbTable)
      mal = !estBloc(TypeHtmlBlock::hbTr) && !estBloc(TypeHtmlBlock::hbCaption);
    else if (parent && parent->FBlockType == TypeHtmlBlock::hbTr)
      mal = !estBloc(TypeHtmlBlock::hbTd) && !estBloc(TypeHtmlBlock::hbTh);
    if (!mal || EjectTableNode(noeud)) ++i;
  }

  FState = TypeBlockState::closed;
  FPrepareTime = AnalyseHtml::Maintenant() - debut;
  return !FFlatChildNodes.Empty();
}

// Closed blocks are popped for good, so a block is popped at most once per parse. Outside a parse
// the flat list is searched from its end. Null means that the document itself becomes the parent.
THtmlBlock* THtmlDocument::LastOpenedBlock() {
  if (FEnAnalyse) {
    while (!FBlocsOuverts.empty() && FBlocsOuverts.back()->FState != TypeBlockState::opened) FBlocsOuverts.pop_back();
    return FBlocsOuverts.empty() ? nullptr : FBlocsOuverts.back();
  }
  for (int32_t i = FFlatChildNodes.Count() - 1; i >= 0; --i) {
    THtmlBlock* b = FFlatChildNodes[i]->AsBlock();
    if (b && b->FState == TypeBlockState::opened) return b;
  }
  return nullptr;
}

THtmlContent* THtmlDocument::CurrentContainer() {
  if (FEnAnalyse) {
    while (!FNoeudsOuverts.empty() && !FNoeudsOuverts.back()->CanAddChild()) FNoeudsOuverts.pop_back();
    return FNoeudsOuverts.empty() ? this : FNoeudsOuverts.back();
  }
  for (int32_t i = FFlatChildNodes.Count() - 1; i >= 0; --i)
    if (FFlatChildNodes[i]->CanAddChild()) return FFlatChildNodes[i];
  return this;
}

THtmlContent* THtmlDocument::OpenTag(const String& ATagName) {
  const String nom = AnsiLowerCase(ATagName);
  THtmlContent* noeud = nullptr;
  TypeHtmlBlock typeBloc;
  TypeHtmlInLine typeInline;
  if (TagToBlockType(nom, typeBloc)) {
    // Blocks ignore open inline nodes and hang on the last opened block, so a paragraph opened
    // inside an inline node does not become its child.
    THtmlBlock* parent = LastOpenedBlock();
    THtmlBlock* b = (parent ? parent : this)->AddBlockChild(typeBloc);
    if (FEnAnalyse) FBlocsOuverts.push_back(b);
    noeud = b;
  } else if (TagToInLineType(nom, typeInline)) {
    // A text area takes text only: another tag in it gives nothing.
    noeud = CurrentContainer()->AddInlineChild(typeInline);
  }
  // Nodes created already closed never enter the stack or the counts, so an end tag cannot match
  // them.
  if (noeud && FEnAnalyse && noeud->FState == TypeBlockState::opened) {
    FNoeudsOuverts.push_back(noeud);
    ++AnalyseHtml::OuvertsDuGenre(*this, noeud);
  }
  return noeud;
}

void THtmlDocument::CloseTag(const String& ATagName) {
  if (ATagName.empty() || FFlatChildNodes.Empty()) return;
  const String nom = AnsiLowerCase(ATagName);
  TypeHtmlBlock typeBloc;
  TypeHtmlInLine typeInline;
  const bool estBloc = TagToBlockType(nom, typeBloc);
  if (!estBloc && !TagToInLineType(nom, typeInline)) return;
  const auto correspond = [&](THtmlContent* ANoeud) {
    if (ANoeud->FState != TypeBlockState::opened) return false;
    if (estBloc) return ANoeud->IsBlock() && ANoeud->AsBlock()->FBlockType == typeBloc;
    return ANoeud->IsInLine() && ANoeud->AsInLine()->FInLineType == typeInline;
  };
  THtmlContent* trouve = nullptr;
  if (FEnAnalyse) {
    const int32_t ouverts = estBloc ? FOuvertsParBloc[static_cast<size_t>(typeBloc)]
                                    : FOuvertsParInline[static_cast<size_t>(typeInline)];
    if (ouverts <= 0) return;
    while (!FNoeudsOuverts.empty() && FNoeudsOuverts.back()->FState != TypeBlockState::opened) FNoeudsOuverts.pop_back();
    // Innermost first. A closed inline node can lie under an open block in the stack, which is why
    // the state is tested for each entry.
    for (auto it = FNoeudsOuverts.rbegin(); it != FNoeudsOuverts.rend() && !trouve; ++it)
      if (correspond(*it)) trouve = *it;
  } else {
    for (int32_t i = FFlatChildNodes.Count() - 1; i >= 0 && !trouve; --i)
      if (correspond(FFlatChildNodes[i])) trouve = FFlatChildNodes[i];
  }
  if (trouve) AnalyseHtml::Fermer(*this, trouve);
}

void THtmlDocument::AddText(StringView ATexte) {
  THtmlContent* conteneur = CurrentContainer();
  THtmlInLine* inline_ = conteneur->AsInLine();
  String texte;
  if (inline_ && (inline_->FInLineType == TypeHtmlInLine::hiTextArea ||
                  inline_->FInLineType == TypeHtmlInLine::hiInput)) {
    texte = ATexte;
    SupprimerCaracteres(texte, u"\t\n", true);
  } else if (AnalyseHtml::DansPre(conteneur)) {
    texte = ATexte;
    SupprimerCaracteres(texte, u"\n", true);
  } else {
    if (Trim(ATexte).empty()) return;
    texte = AnalyseHtml::EspacesReduits(ATexte);
  }
  if (texte.empty()) return;
  THtmlInLine* cible;
  if (inline_ && inline_->FInLineType == TypeHtmlInLine::hiOption) {
    cible = inline_;
  } else {
    cible = conteneur->AddInlineChild(TypeHtmlInLine::hiText);
    if (!cible) return;
  }
  try {
    // Done after the spaces are reduced, so characters produced by entities are not merged with
    // their neighbours. The catch here keeps a bad entity from ending the whole scan.
    cible->FClearText = RemplacerEntites(texte, *FEntitesHtml, false);
  } catch (const Exception&) {
    // An entity left unterminated or unknown: the text is dropped.
    cible->FClearText.clear();
  }
}

bool THtmlDocument::EjectTableNode(THtmlContent* AHC) {
  THtmlContent* parent = AHC ? AHC->FParent : nullptr;
  if (!parent) return false;
  // Extract hands the node over without freeing it: from here this function must either place it
  // again or delete it.
  parent->FChildNodes.Extract(AHC);
  AHC->SetParent(nullptr);
  FFlatChildNodes.Extract(AHC);
  THtmlContent* table = nullptr;
  // The search starts above the parent. A node in a row finds that row's table; one directly in a
  // table finds only a table further out, and without one is deleted.
  for (THtmlContent* a = parent->FParent; a && !table; a = a->FParent)
    if (a->IsBlock() && a->AsBlock()->FBlockType == TypeHtmlBlock::hbTable) table = a;
  if (table && table->FParent) {
    THtmlContent* hote = table->FParent;
    hote->FChildNodes.Insert(hote->FChildNodes.IndexOf(table), AHC);
    FFlatChildNodes.Insert(FFlatChildNodes.IndexOf(table), AHC);
    AHC->SetParent(hote);
    return true;
  }
  std::vector<THtmlContent*> noeuds = DescendantsHtml(AHC);
  noeuds.push_back(AHC);
  const std::unordered_set<THtmlContent*> sousArbre(noeuds.begin(), noeuds.end());
  // The descendants leave the flat list before the delete, so that it never points at freed nodes.
  FFlatChildNodes.ExtractIf([&](THtmlContent* n) { return sousArbre.contains(n); });
  delete AHC;
  return false;
}

bool THtmlDocument::AppendDocument(const String& AHTML) {
  if (FChildNodes.Empty()) {
    FHTMLString = AHTML;
    return PrepareDocument();
  }
  // Parsed apart, so this document stays as it was when the text yields no node.
  auto temporaire = std::make_unique<THtmlDocument>();
  temporaire->SetHTMLString(AHTML);
  // The objects the appended text names are this document's.
  temporaire->FObjetsInscrits = FObjetsInscrits;
  const bool r = temporaire->PrepareDocument();
  if (r) {
    // Ownership is switched off so that the Clear below drops the pointers without freeing nodes
    // that now belong to this document.
    temporaire->FChildNodes.SetOwnsObjects(false);
    for (THtmlContent* n : temporaire->FChildNodes) FChildNodes.Add(n);
    temporaire->FChildNodes.Clear();
    for (THtmlContent* n : temporaire->FFlatChildNodes) {
      // The temporary document dies at the end of this function, so each node, not only the top
      // ones, must stop pointing at it.
      n->FDocument = this;
      n->AssignDrawFunc();
      if (n->FParent == temporaire.get()) n->SetParent(this);
      FFlatChildNodes.Add(n);
    }
    temporaire->FFlatChildNodes.Clear();
    FHTMLString += AHTML;
    FPrepareTime += temporaire->FPrepareTime;
  }
  return r;
}

} // namespace Quorlin
