// The identity a process gives the processes it connects to: one JSON object
// naming the application, the workstation, its session and user, the
// program, the machine's addresses, two identifiers hashed from the
// workstation for blacklisting, and the operating system.  The same class
// reads it back, and reads the descriptions of channels.
//
// What a peer declares is a hint for journals and blacklisting, never a
// grant: nothing read here turns an option on.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/RefJsonObject.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <functional>

namespace Quorlin {

QL_RESSOURCE(UtilitaireInfoProtection, RS_InformationsProtectionIncompletes,
             u"Les informations de protection sont incomplètes.")

// How the remote program was started.
QL_ENUMERATION(TypeOptionLancementExecutable, OLE_MiseAJour, OLE_AccesParTokenSAV)
using TypeOptionsLancementExecutable = TEnsemble<TypeOptionLancementExecutable>;

// The facts of the workstation, each read when the identity is written; a
// reader may raise, and the identity then names the failure instead.
struct TypeSourcesInfoPoste {
  std::function<String()> NomPoste;
  std::function<String()> IdSessionWindows;
  std::function<String()> UtilisateurWindows;
  std::function<String()> Executable;
  // The program's name followed by the switches the peers know, never the
  // rest of the command line (which may hold secrets).
  std::function<String()> LigneDeCommande;
  std::function<uint32_t()> ProcessId;
  // The first network card's six bytes; empty when the machine has none.
  std::function<TBytes()> AdresseMac;
  std::function<String()> AdressesIpLocales;

  static TypeSourcesInfoPoste DuSysteme();
};

class TUtilitaireInfoProtection : public TClasseNonInstanciable {
public:
  // EcrireInfoApp, EcrireInfoBlacklistage, EcrireInfoOS into a new object.
  static TRef<IRefJsonObject> ConstruireInfoStd(IInformationApplication* AInfoApp);
  // "IDProduit", "Produit", "Module", "Version", "Plateforme", "Pays".
  static void EcrireInfoApp(IInformationApplication* AInfoApp, IRefJsonObject* AInfoProtection);
  // The workstation members, "Poste" to "IDAffaibli".
  static void EcrireInfoBlacklistage(IRefJsonObject* AInfoProtection);
  static void EcrireInfoBlacklistage(IRefJsonObject* AInfoProtection, const TypeSourcesInfoPoste& ASources);
  // "InformationsOS".
  static void EcrireInfoOS(IRefJsonObject* AInfoProtection);

  // The application an identity names; absent members give the first value
  // of their enumeration (GAQ_Indefini for the module).  AOptions is always
  // empty: a peer's own account of how it was started grants nothing.
  static TRef<IInformationApplication> LireInfoApp(IRefJsonObject* AInfoProtection,
                                                    TypeOptionsLancementExecutable& AOptions);

  // The text of a member; false without object or member.
  static bool TryGetNomPoste(IRefJsonObject* AInfoProtection, String& ANomPoste);
  static bool TryGetNomUtilisateurWindows(IRefJsonObject* AInfoProtection, String& ANom);
  static bool TryGetIdSessionWindows(IRefJsonObject* AInfoProtection, String& AIdSession);
  static bool TryGetProcessId(IRefJsonObject* AInfoProtection, String& AProcessId);
  static bool TryGetInformationsOS(IRefJsonObject* AInfoProtection, String& AInformationsOS);
  // Both members, joined by " / ".
  static bool TryGetNomPosteEtUtilisateurWindows(IRefJsonObject* AInfoProtection, String& ATexte);
  static bool TryGetNomPosteEtIdSessionWindows(IRefJsonObject* AInfoProtection, String& ATexte);
  // "IDBlacklistage" when it is exactly 32 hexadecimal digits: the 16 bytes
  // of the GUID in order.
  static bool TryGetIDBlackListage(IRefJsonObject* AInfoProtection, TGUID& AIDBlackListage);

  // Channel descriptions: the host part of the remote address of a TCP
  // channel ("[…]" kept for IPv6), empty for another kind of channel.
  static bool TryGetAdresseIp(IRefJsonObject* AInfoProtection, String& AAdresseIp);
  static bool TryGetId(IRefJsonObject* AInfoProtection, String& AId);
  // The same, raising RS_InformationsProtectionIncompletes.
  static String GetNomPosteEtIdSessionWindows(IRefJsonObject* AInfoProtection);
  static String GetAdresseIp(IRefJsonObject* AInfoProtection);
  static String GetId(IRefJsonObject* AInfoProtection);
};

} // namespace Quorlin
