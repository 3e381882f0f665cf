/*
 * Builds starting node records, the HTML one on top of the caption one.
 */
#include "ui/listframework/I_TreeTabAffList.h"

#include "ui/html/QLDrawHTML.h"

namespace Quorlin {

TypeTreeNode DefaultTreeNode(const String& ACaption, TObjet* AData) {
  TypeTreeNode noeud;
  noeud.Caption = ACaption;
  noeud.Data = AData;
  return noeud;
}

TypeTreeNode DefaultHtmlTreeNode(const String& AHtml, TObjet* AData) {
  TypeTreeNode noeud = DefaultTreeNode(String(), AData);
  auto document = std::make_unique<THtmlDocument>();
  document->SetHTMLString(AHtml);
  // Released only after SetHTMLString, so an exception there still frees the document.
  noeud.HtmlDocument = document.release();
  return noeud;
}

} // namespace Quorlin
