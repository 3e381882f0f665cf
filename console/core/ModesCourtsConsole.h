// The console program's short modes, run without the main window, the
// console's services or its start-up checks: the certificate import, the
// remote-administration installer and the host configuration.  Each ends with an exit status
// its caller reads.
#pragma once

#include "application/ApplicationBoucle.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

struct IAttente;

struct IInformationApplication;

// A short mode: 0 when it did its work, 1 when a phase failed (its message
// also on the standard error, where no one may see the box).
class TApplicationModeCourtConsole : public TApplicationQuorlinVcl {
  QL_CLASSE(TApplicationModeCourtConsole, TApplicationQuorlinVcl)
public:
  using TApplicationQuorlinVcl::TApplicationQuorlinVcl;
  void SignalerEchecInitialisation(StringView AClasse, const String& AMessage) override;
  void SignalerEchecExecution(StringView AClasse, const String& AMessage) override;
  void Finaliser() override;
  int32_t CodeSortie() const { return FCodeSortie; }

protected:
  void Echouer(const String& AMessage);
  // The console's boxes (skin, message stack, image cache) on the
  // interface's application; removed by Finaliser.
  void EnregistrerBoites();

private:
  int32_t FCodeSortie = 0;
  bool FBoitesEnregistrees = false;
};

// The import wizard of certificate files into a store; false when its user
// cancels.  Nil until the program gives it.
using TypeAssistantImportCertificat =
    std::function<bool(const String& ATitre, const String& AMagasin, bool AMachine)>;
void DefinirAssistantImportCertificat(TypeAssistantImportCertificat AAssistant);
bool EstDefiniAssistantImportCertificat();

QL_RESSOURCE(ModesCourtsConsole, RS_DroitsFichierCertificat_S,
             u"Les droits du fichier de certificat %s n'ont pas pu être restreints.")

// The import into the machine's personal store ("MY") through the wizard,
// then every file it wrote there restricted and checked: private keys
// 0600, certificates 0640.  False when its user cancels.  Raises when the
// wizard is not given, when it fails, or when a written file is not a
// plain file or keeps other rights.
bool ImporterCertificatsMachine(const String& ATitre);

QL_RESSOURCE(ModesCourtsConsole, RS_TitreImportCertificats, u"Import de certificats")
QL_RESSOURCE(ModesCourtsConsole, RS_AssistantImportCertificatAbsent,
             u"L'assistant d'import de certificats n'est pas disponible dans cette version de la console.")

// The import of certificates into the machine's personal store ("MY"), for
// an administrator (the console runs it elevated for the others); nothing
// for another user.
class TApplicationImportCertificat : public TApplicationModeCourtConsole {
  QL_CLASSE(TApplicationImportCertificat, TApplicationModeCourtConsole)
public:
  explicit TApplicationImportCertificat(IInformationApplication* AInformation);
  void Initialiser() override;
  void Demarrer() override;
};

QL_RESSOURCE(ModesCourtsConsole, RS_AdminADistanceActivee,
             u"Administration à distance activée : la prochaine console administrera les contrôleurs d'autres "
             u"postes (pour revenir aux contrôleurs de ce poste : INSTALLATION_ADMINADISTANCE -Desactiver).")
QL_RESSOURCE(ModesCourtsConsole, RS_AdminADistanceDejaActivee,
             u"Administration à distance déjà activée : rien n'a changé (pour revenir aux contrôleurs de ce "
             u"poste : INSTALLATION_ADMINADISTANCE -Desactiver).")
QL_RESSOURCE(ModesCourtsConsole, RS_AdminADistanceDesactivee,
             u"Administration à distance désactivée : la prochaine console administrera les contrôleurs de ce "
             u"poste (pour administrer ceux d'autres postes : INSTALLATION_ADMINADISTANCE).")
QL_RESSOURCE(ModesCourtsConsole, RS_AdminADistanceDejaDesactivee,
             u"Administration à distance déjà désactivée : rien n'a changé (pour administrer les contrôleurs "
             u"d'autres postes : INSTALLATION_ADMINADISTANCE).")

// Turns the stored remote administration on (off with the switch
// Desactiver) for the next console started normally, saving nothing when it
// already is; says in one line what changed and how to undo it.
class TApplicationInstallationAdminADistance : public TApplicationModeCourtConsole {
  QL_CLASSE(TApplicationInstallationAdminADistance, TApplicationModeCourtConsole)
public:
  explicit TApplicationInstallationAdminADistance(IInformationApplication* AInformation);
  void Demarrer() override;
};

// The host configuration's window, given the parameters it is to show; true
// when the window stays and the mode's loop is to run on.  Nil until the
// window exists.
using TypeFenetreConfigAdminWindows = std::function<bool(const TypeParamConfigAdminWindows& AParam)>;
void DefinirFenetreConfigAdminWindows(TypeFenetreConfigAdminWindows AFenetre);
bool EstDefiniFenetreConfigAdminWindows();

QL_RESSOURCE(ModesCourtsConsole, RS_TitreConfigAdminWindows, u"Administration des paramètres de l'hôte")

// The host configuration of this program, run as root in its own mode
// (through pkexec when the console is not root) and waited for; a refusal or
// a failure is shown in a box.  True when it ended well.
bool LancerConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& AParam, IAttente* AAttente);

QL_RESSOURCE(ModesCourtsConsole, RS_FenetreConfigAdminWindowsAbsente,
             u"La fenêtre de configuration de l'hôte n'est pas disponible dans cette version de la console.")

// The host configuration for the parameters' text ("CAW3"); an empty text
// shows both pages under the executable's name.  A text that does not read
// fails the initialisation with "Paramètre incorrect".
class TApplicationConfigAdminWindows : public TApplicationModeCourtConsole {
  QL_CLASSE(TApplicationConfigAdminWindows, TApplicationModeCourtConsole)
public:
  TApplicationConfigAdminWindows(IInformationApplication* AInformation, const String& AParam);
  // The boxes, the HTTP sessions, then the text read.
  void Initialiser() override;
  void Demarrer() override;
  void Finaliser() override;
  const TypeParamConfigAdminWindows& Parametres() const { return FParam; }

private:
  void LireParametres();
  String FParamStr;
  TypeParamConfigAdminWindows FParam;
  bool FSessionsEnregistrees = false;
};

} // namespace Quorlin
