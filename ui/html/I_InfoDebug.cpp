/*
 * Collects the menu commands and HTML fragments that controls offer the debug tools. Commands stay
 * in insertion order, duplicates included, while fragments of one kind merge into a single string.
 */
#include "ui/html/I_InfoDebug.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

void TDbgCommandList::Ajouter(const String& AName, const TDbgCommand::TCmdProc& AExecute, int32_t ATag,
                              TObjet* AData) {
  TDbgCommand c;
  c.Name = AName;
  c.Execute = AExecute;
  c.Tag = ATag;
  c.Data = AData;
  FCommandes.push_back(std::move(c));
}

void TDbgCommandList::Ajouter(const String& AName, const String& AClassName) {
  TDbgCommand c;
  c.Name = AName;
  c.ClassName = AClassName;
  FCommandes.push_back(std::move(c));
}

void TypeDicoDebug::Ajouter(TypeDebugGenerique AGenre, const String& AHtml) {
  // try_emplace leaves a fragment already there untouched, so adding "a" then "b" under one kind
  // gives "a<br>b".
  auto [it, nouveau] = FValeurs.try_emplace(AGenre, AHtml);
  if (!nouveau) it->second += u"<br>" + AHtml;
}

void TypeDicoDebug::Fusionner(std::unique_ptr<TypeDicoDebug>& ADico) {
  if (!ADico) return;
  for (const auto& [genre, html] : ADico->FValeurs) Ajouter(genre, html);
  ADico.reset();
}

bool TypeDicoDebug::TryGetValue(TypeDebugGenerique AGenre, String& AHtml) const {
  auto it = FValeurs.find(AGenre);
  if (it == FValeurs.end()) return false;
  // AHtml is written on success alone; for a missing kind the caller's string keeps its old value.
  AHtml = it->second;
  return true;
}

String RectEnTexte(const TRect& ARect) {
  return Format(u"(%d,%d) (%d,%d)", {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom});
}

String ErreurDebugEnHtml(const String& AText) {
  return Format(u"<div style=\"color: red; font-weight: bold;\">%s</div>", {AText});
}

} // namespace Quorlin
