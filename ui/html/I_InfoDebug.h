// What controls offer the developer tools (the structure spy, the HTML
// debugger): commands for the tools' menus and information by kind, as HTML
// fragments.  Controls and tools know only these declarations.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeDebugGenerique, dgErreur, dgRecommande, dgInfosColonnes, dgInfosMenu, dgInfos, dgSurAccederHint)
using TypeDebugGeneriques = TEnsemble<TypeDebugGenerique>;

struct TDbgCommand {
  // Receives the whole record: one method may serve several commands told
  // apart by Tag.
  using TCmdProc = std::function<void(const TDbgCommand& ACmd)>;

  // The caption in the tool's menu.
  String Name;
  // A class the tool looks up instead of running code; empty for runnable
  // commands.
  String ClassName;
  TCmdProc Execute;
  // A plain click handler, used instead of Execute when set.
  TNotifyEvent Event;
  // Free for the producer (a command number, a menu position).
  int32_t Tag = 0;
  // Free for the producer; not owned.
  TObjet* Data = nullptr;
};

// The commands in menu order.
class TDbgCommandList : public TObjet {
  QL_CLASSE(TDbgCommandList, TObjet)
public:
  void Ajouter(const String& AName, const TDbgCommand::TCmdProc& AExecute, int32_t ATag, TObjet* AData);
  void Ajouter(const String& AName, const String& AClassName);
  int32_t Count() const { return int32_t(FCommandes.size()); }
  const TDbgCommand& Items(int32_t AIndice) const { return FCommandes.at(size_t(AIndice)); }
  std::vector<TDbgCommand>::const_iterator begin() const { return FCommandes.begin(); }
  std::vector<TDbgCommand>::const_iterator end() const { return FCommandes.end(); }

private:
  std::vector<TDbgCommand> FCommandes;
};

// Information by kind, each an HTML fragment.
class TypeDicoDebug : public TObjet {
  QL_CLASSE(TypeDicoDebug, TObjet)
public:
  // A kind already present gets the fragment after "<br>".
  void Ajouter(TypeDebugGenerique AGenre, const String& AHtml);
  // Adds every fragment of ADico (joined after this one's of the same
  // kind), then frees it; nothing for nil.
  void Fusionner(std::unique_ptr<TypeDicoDebug>& ADico);

  int32_t Count() const { return int32_t(FValeurs.size()); }
  bool TryGetValue(TypeDebugGenerique AGenre, String& AHtml) const;
  const std::map<TypeDebugGenerique, String>& Valeurs() const { return FValeurs; }

private:
  std::map<TypeDebugGenerique, String> FValeurs;
};

struct ICommandesDebug : IInterface {
  QL_INTERFACE(ICommandesDebug, IInterface, "{D1C61374-9EB3-4179-8008-1CEA370231E3}")
  // A new list, the caller's.
  virtual std::unique_ptr<TDbgCommandList> GetCommandesDebug() = 0;
};

struct IInfoDebug : IInterface {
  QL_INTERFACE(IInfoDebug, IInterface, "{F5184480-4CA9-4F10-9080-C198C66A1602}")
  // A new dictionary, the caller's, or nil.  AGenres: the kinds the caller
  // will show (a producer may ignore it).
  virtual std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeDebugGeneriques AGenres) = 0;
};

// "(left,top) (right,bottom)".
String RectEnTexte(const TRect& ARect);
// The text in red bold, as errors are shown.
String ErreurDebugEnHtml(const String& AText);

} // namespace Quorlin
