#include "platform/systemd/UniteSystemd.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/systemd/BusSystemd.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace Quorlin {

namespace {

namespace fs = std::filesystem;

std::mutex GUniteSystemdVerrou;
String GUniteSystemdDossier = u"/etc/systemd/system";

constexpr const char* UniteSystemdCibleActivation = "multi-user.target";

bool UniteSystemdControle(StringView AValeur) {
  for (char16_t c : AValeur)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Specifiers ("%n") are the manager's: a percent sign is doubled.
String UniteSystemdPourcents(StringView AValeur) { return StringReplaceTout(AValeur, u"%", u"%%"); }

// A plain value: no control character and no trailing backslash, which would
// join the next line.
bool UniteSystemdValeur(StringView AValeur, String& AEchappee) {
  if (UniteSystemdControle(AValeur) || (!AValeur.empty() && AValeur.back() == u'\\')) return false;
  AEchappee = UniteSystemdPourcents(AValeur);
  return true;
}

// One word (a user, a unit name): nothing blank either.
bool UniteSystemdMot(StringView AValeur, String& AEchappee) {
  for (char16_t c : AValeur)
    if (c == u' ' || c == u'\t' || c == u'"' || c == u'\'' || c == u'\\') return false;
  return UniteSystemdValeur(AValeur, AEchappee);
}

// A folder the manager makes below its own root: a relative path of plain
// names, none of them "." or "..".
bool UniteSystemdDossier(StringView AValeur, String& AEchappee) {
  if (!UniteSystemdMot(AValeur, AEchappee)) return false;
  if (AValeur.empty()) return true;
  if (AValeur.front() == u'/' || AValeur.back() == u'/') return false;
  size_t debut = 0;
  for (;;) {
    const size_t fin = AValeur.find(u'/', debut);
    const StringView nom = AValeur.substr(debut, fin == StringView::npos ? StringView::npos : fin - debut);
    if (nom.empty() || nom == u"." || nom == u"..") return false;
    if (fin == StringView::npos) return true;
    debut = fin + 1;
  }
}

// Command lines: backslashes and "$" would be read by the manager.
String UniteSystemdCommande(StringView AValeur) {
  String texte;
  for (char16_t c : AValeur) {
    if (c == u'\\') texte += u"\\\\";
    else if (c == u'%') texte += u"%%";
    else if (c == u'$') texte += u"$$";
    else texte += c;
  }
  return texte;
}

fs::path UniteSystemdChemin(const String& ANom) { return fs::path(U8(DossierUnitesSystemd())) / U8(NomFichierUnite(ANom)); }

fs::path UniteSystemdLien(const String& ANom) {
  return fs::path(U8(DossierUnitesSystemd())) / (std::string(UniteSystemdCibleActivation) + ".wants") /
         U8(NomFichierUnite(ANom));
}

} // namespace

String DossierUnitesSystemd() {
  std::lock_guard<std::mutex> verrou(GUniteSystemdVerrou);
  return GUniteSystemdDossier;
}

void DefinirDossierUnitesSystemd(const String& ADossier) {
  std::lock_guard<std::mutex> verrou(GUniteSystemdVerrou);
  GUniteSystemdDossier = ADossier.empty() ? u"/etc/systemd/system" : ADossier;
}

String NomFichierUnite(const String& ANom) { return ANom.find(u'.') == String::npos ? ANom + u".service" : ANom; }

bool TexteUnite(const TypeDefinitionUnite& ADefinition, std::string& ATexte) {
  String titre, description, utilisateur, groupe, etat, execution, nom;
  if (!UniteSystemdMot(ADefinition.Nom, nom) || ADefinition.Nom.find(u'/') != String::npos) return false;
  if (!UniteSystemdValeur(ADefinition.Titre, titre) || !UniteSystemdValeur(ADefinition.Description, description) ||
      !UniteSystemdMot(ADefinition.Utilisateur, utilisateur) || !UniteSystemdMot(ADefinition.Groupe, groupe) ||
      ADefinition.Groupe.find(u'/') != String::npos || !UniteSystemdDossier(ADefinition.DossierEtat, etat) ||
      !UniteSystemdDossier(ADefinition.DossierExecution, execution) || ADefinition.ModeDossierExecution > 0777 ||
      UniteSystemdControle(ADefinition.Executable) || UniteSystemdControle(ADefinition.Parametres) ||
      ADefinition.Executable.empty())
    return false;
  String dependances;
  for (const String& dependance : ADefinition.Dependances) {
    String nom;
    if (dependance.empty() || !UniteSystemdMot(dependance, nom)) return false;
    dependances += u' ' + NomFichierUnite(nom);
  }
  String t = u"[Unit]\nDescription=" + titre + u"\n";
  if (!description.empty()) t += u"X-Description=" + description + u"\n";
  if (!dependances.empty()) t += u"Requires=" + dependances.substr(1) + u"\nAfter=" + dependances.substr(1) + u"\n";
  if (ADefinition.DebutDiffere) t += u"Wants=network-online.target\nAfter=network-online.target\n";
  t += u"\n[Service]\nType=notify\nExecStart=\"";
  for (char16_t c : UniteSystemdCommande(ADefinition.Executable)) {
    if (c == u'"') t += u'\\';
    t += c;
  }
  t += u"\" ";
  if (!ADefinition.Parametres.empty()) t += UniteSystemdCommande(ADefinition.Parametres) + u" ";
  t += u"-svc\n";
  if (!utilisateur.empty()) t += u"User=" + utilisateur + u"\n";
  if (!groupe.empty()) t += u"Group=" + groupe + u"\n";
  // The manager makes the state folder 0755 unless told: the controller's
  // data is its own and its group's.
  if (!etat.empty()) t += u"StateDirectory=" + etat + u"\nStateDirectoryMode=0750\n";
  if (!execution.empty()) {
    t += u"RuntimeDirectory=" + execution + u"\n";
    // Without a session's runtime folder, a process of an account other
    // than root would put its sockets in its private /tmp: they go to the
    // service's runtime folder, where the clients look for them.
    t += u"Environment=XDG_RUNTIME_DIR=/run/" + execution + u"\n";
    if (ADefinition.ModeDossierExecution != 0) {
      // Room for any 32-bit value, so that a mode out of range is written
      // whole (and refused by the manager) rather than cut short.
      char mode[16];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(ADefinition.ModeDossierExecution));
      t += u"RuntimeDirectoryMode=" + U(mode) + u"\n";
    }
  }
  // Only the main process reports; a stop signals it alone first, so it can
  // stop its children in order.  An update (100) is a clean end; too many
  // instances (101) or a server already running in this context (102) would
  // fail again on restart.
  t += u"NotifyAccess=main\nKillMode=mixed\nTimeoutStopSec=30\nRestart=on-failure\nRestartSec=60\n"
       u"SuccessExitStatus=100\nRestartPreventExitStatus=101 102\n";
  // Every network connection holds a descriptor: the manager's usual soft
  // limit of 1,024 is soon used up by strangers' idle connections.
  t += u"LimitNOFILE=65536\n";
  // What the service never needs, closed to it: gaining privileges through
  // a program, the machine's kernel, clock and name, other namespaces,
  // address families beyond the local, IP and the interfaces' listing;
  // its files are its own and its group's.
  t += u"NoNewPrivileges=yes\nPrivateTmp=yes\nProtectKernelTunables=yes\nProtectKernelModules=yes\n"
       u"ProtectKernelLogs=yes\nProtectControlGroups=yes\nProtectClock=yes\nProtectHostname=yes\n"
       u"RestrictSUIDSGID=yes\nRestrictRealtime=yes\nRestrictNamespaces=yes\nLockPersonality=yes\n"
       u"SystemCallArchitectures=native\nRestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK\nUMask=0027\n";
  // The machine is read-only to it but for its state and runtime folders
  // (and its private /tmp); homes, devices and others' processes are out
  // of sight.  Its only privilege is the HTTPS port, even run as root.
  // System calls are those of a service, less the changes of priorities
  // and of privileges (the socket's group is still given with chown); a
  // call outside them fails rather than killing the controller.  No memory
  // is both written and run (nothing it runs compiles code on the fly).
  t += u"ProtectSystem=strict\nProtectHome=yes\nPrivateDevices=yes\nPrivateMounts=yes\nProtectProc=invisible\n"
       u"CapabilityBoundingSet=CAP_NET_BIND_SERVICE\nSystemCallFilter=@system-service\n"
       u"SystemCallFilter=~@privileged @resources\nSystemCallFilter=@chown\nSystemCallErrorNumber=EPERM\n"
       u"MemoryDenyWriteExecute=yes\nRemoveIPC=yes\n";
  if (utilisateur.empty() || utilisateur == u"root") {
    // Run as root, it holds the machine's instance slot below /run/lock.
    t += u"ReadWritePaths=-/run/lock\n";
  } else {
    // An account of its own listens on the HTTPS port all the same.
    t += u"AmbientCapabilities=CAP_NET_BIND_SERVICE\n";
  }
  t += u"\n[Install]\nWantedBy=" + U(UniteSystemdCibleActivation) + u"\n";
  ATexte = U8(t);
  return true;
}

bool InstallerFichierUnite(const TypeDefinitionUnite& ADefinition) {
  std::string texte;
  if (!TexteUnite(ADefinition, texte)) return false;
  const fs::path chemin = UniteSystemdChemin(ADefinition.Nom);
  RemplacerFichierAtomique(U(chemin.string()), texte.data(), texte.size(), 0644);
  const fs::path lien = UniteSystemdLien(ADefinition.Nom);
  std::error_code erreur;
  fs::create_directories(lien.parent_path(), erreur);
  fs::remove(lien, erreur);
  fs::create_symlink(fs::path("..") / chemin.filename(), lien, erreur);
  return !erreur;
}

bool InstallerEtRechargerUnite(const TypeDefinitionUnite& ADefinition) {
  try {
    if (!InstallerFichierUnite(ADefinition)) return false;
  } catch (const Exception&) {
    return false;
  }
  // A manager that cannot take the unit in leaves nothing installed.
  TBusSystemd bus;
  if (bus.Recharger() >= 0) return true;
  SupprimerFichierUnite(ADefinition.Nom);
  return false;
}

bool SupprimerFichierUnite(const String& ANom) {
  std::error_code erreur;
  fs::remove(UniteSystemdLien(ANom), erreur);
  return fs::remove(UniteSystemdChemin(ANom), erreur) && !erreur;
}

bool LireFichierUnite(const String& ANom, TypeDefinitionUnite& ADefinition) {
  ADefinition = TypeDefinitionUnite();
  std::ifstream fichier(UniteSystemdChemin(ANom));
  if (!fichier) return false;
  ADefinition.Nom = ANom;
  auto lireValeur = [](const std::string& AValeur) { return StringReplaceTout(U(AValeur), u"%%", u"%"); };
  std::string ligne;
  while (std::getline(fichier, ligne)) {
    const size_t egal = ligne.find('=');
    if (egal == std::string::npos) continue;
    const std::string cle = ligne.substr(0, egal), valeur = ligne.substr(egal + 1);
    if (cle == "Description") ADefinition.Titre = lireValeur(valeur);
    else if (cle == "X-Description") ADefinition.Description = lireValeur(valeur);
    else if (cle == "ExecStart") ADefinition.ExecStart = U(valeur);
    else if (cle == "User") ADefinition.Utilisateur = lireValeur(valeur);
    else if (cle == "Group") ADefinition.Groupe = lireValeur(valeur);
    else if (cle == "StateDirectory") ADefinition.DossierEtat = lireValeur(valeur);
    else if (cle == "RuntimeDirectory") ADefinition.DossierExecution = lireValeur(valeur);
    else if (cle == "RuntimeDirectoryMode")
      ADefinition.ModeDossierExecution = static_cast<uint32_t>(std::strtoul(valeur.c_str(), nullptr, 8));
  }
  std::error_code erreur;
  ADefinition.Active = fs::is_symlink(UniteSystemdLien(ANom), erreur);
  return true;
}

bool ChangerDescriptionUnite(const String& ANom, const String& ADescription) {
  String description;
  if (!UniteSystemdValeur(ADescription, description)) return false;
  std::ifstream fichier(UniteSystemdChemin(ANom));
  if (!fichier) return false;
  std::ostringstream texte;
  std::string ligne;
  bool ecrite = false;
  while (std::getline(fichier, ligne)) {
    if (ligne.rfind("X-Description=", 0) == 0) continue;
    texte << ligne << '\n';
    if (!ecrite && ligne.rfind("Description=", 0) == 0) {
      if (!description.empty()) texte << "X-Description=" << U8(description) << '\n';
      ecrite = true;
    }
  }
  fichier.close();
  const std::string contenu = texte.str();
  RemplacerFichierAtomique(U(UniteSystemdChemin(ANom).string()), contenu.data(), contenu.size(), 0644);
  return true;
}

} // namespace Quorlin
