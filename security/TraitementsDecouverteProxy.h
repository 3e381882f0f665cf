// The two discoveries that fill the known proxies, bypass entries and proxy
// script addresses the HTTP-client configuration dialog proposes: the user's
// own settings (environment and Firefox profiles), and WPAD.  They only add
// to the known lists; the administrator chooses.
#pragma once

#include "security/ThreadConfigClientsHttp.h"

#include <functional>
#include <mutex>
#include <thread>

namespace Quorlin {

// The text between AMarqueDebut and the next AMarqueFin, searched from
// APosition; APosition then moves past AMarqueFin.  Empty, and APosition
// unchanged, when either marker is missing.
String ExtraireEntre(StringView ATexte, StringView AMarqueDebut, StringView AMarqueFin, size_t& APosition);

// What one Firefox "prefs.js" holds of proxies, added to the known lists.
void AjouterParamProxyFirefox(StringView APrefs, TypeConfigClientsHttp& AConfig);
// The proxies ("scheme=host:port" or "host:port", blank or ";" apart) and
// the bypass entries of a system setting, added to the known lists.
void AjouterParamProxySysteme(const TypeInfoProxyHttp& AInfo, TypeConfigClientsHttp& AConfig);

class TTraitementRechercheParamProxyNavigateurs : public TTraitementConfigClientsHttp {
  QL_CLASSE(TTraitementRechercheParamProxyNavigateurs, TTraitementConfigClientsHttp)
public:
  // ADossierProfilsFirefox: '' for "$HOME/.mozilla/firefox".  ALireSysteme
  // empty: the environment's http_proxy, https_proxy and no_proxy.
  explicit TTraitementRechercheParamProxyNavigateurs(IReveilThread* AReveilThread = nullptr,
                                                     String ADossierProfilsFirefox = String(),
                                                     std::function<TypeInfoProxyHttp()> ALireSysteme = {});
  void Traiter(TypeConfigClientsHttp& AConfig) override;

private:
  String FDossierProfils;
  std::function<TypeInfoProxyHttp()> FLireSysteme;
};

// Discovery kinds, as the system numbers them.
inline constexpr uint32_t CibleWpadDhcp = 1;
inline constexpr uint32_t CibleWpadDns = 2;

// Answers the addresses of a host name (empty when it does not resolve).
using TResolveurWpad = std::function<std::vector<std::string>(const std::string& ANomServeur)>;

// Looks for a proxy script address on its own thread.  DHCP finds nothing
// here; DNS tries "wpad.<suffix>" for the machine's domain, most specific
// first, and keeps the first name that resolves.
class TThreadWpad {
public:
  // ADomaine '' asks the system; AResolveur empty resolves through the system.
  TThreadWpad(uint32_t ACible, TResolveurWpad AResolveur = {}, String ADomaine = String(),
              std::function<void()> ASurFin = {});
  ~TThreadWpad();
  TThreadWpad(const TThreadWpad&) = delete;
  TThreadWpad& operator=(const TThreadWpad&) = delete;
  bool Termine();
  // Only once Termine().
  const String& Url() const { return FUrl; }
  void Attendre();

private:
  void Execute();

  uint32_t FCible;
  TResolveurWpad FResolveur;
  String FDomaine;
  std::function<void()> FSurFin;
  String FUrl;
  std::mutex FVerrou;
  bool FTermine = false;
  std::thread FThread;
};

class TTraitementWpad : public TTraitementConfigClientsHttp {
  QL_CLASSE(TTraitementWpad, TTraitementConfigClientsHttp)
public:
  // Starts the discovery at once.  AThreadConfig (may be nil) is woken when it ends.
  TTraitementWpad(IReveilThread* AReveilThread, TThreadConfigClientsHttp* AThreadConfig, uint32_t ACible,
                  TResolveurWpad AResolveur = {}, String ADomaine = String());
  // Waits for the discovery thread.
  ~TTraitementWpad() override;
  // Once the thread ended: the address found joins the known ones only, and
  // never becomes the configuration's script address.
  void Traiter(TypeConfigClientsHttp& AConfig) override;

private:
  std::unique_ptr<TThreadWpad> FThread;
};

} // namespace Quorlin
