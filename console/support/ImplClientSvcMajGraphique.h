// The console's update client: newer versions are offered, downloaded and
// installed, each step asked of the user; a version the console needs to
// go on connecting is always offered.
#pragma once

#include "operations/update/ClientSvcMaj.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(ImplClientSvcMajGraphique, ImplClientSvcMajGraphique_RS_PasDeMiseAJour,
             u"Vous disposez déjà de la dernière version.")
QL_RESSOURCE(ImplClientSvcMajGraphique, ImplClientSvcMajGraphique_RS_ConfirmationMiseAJour,
             u"Une version plus récente est disponible. Voulez-vous l'installer ?")
QL_RESSOURCE(ImplClientSvcMajGraphique, ImplClientSvcMajGraphique_RS_ConfirmationTelechargement,
             u"Voulez-vous télécharger et installer une version plus récente ?")
QL_RESSOURCE(ImplClientSvcMajGraphique, ImplClientSvcMajGraphique_RS_ConfirmationArretAutresProcessus_S,
             u"%s est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?")
QL_RESSOURCE(ImplClientSvcMajGraphique, ImplClientSvcMajGraphique_RS_NonCompatible,
             u"Cette version ne vous permet pas de vous connecter.")
QL_RESSOURCE(ImplClientSvcMajGraphique, ImplClientSvcMajGraphique_RS_VersionCompatibleDetectee,
             u"La version compatible étant déjà installée, elle va être lancée.")
QL_RESSOURCE(ImplClientSvcMajGraphique, ImplClientSvcMajGraphique_RS_PropositionInstallationVersionMajeure_S,
             u"Voulez-vous installer la version compatible %s ?")

class TClientSvcMajGraphique : public TClientSvcMaj {
  QL_CLASSE(TClientSvcMajGraphique, TClientSvcMaj)
public:
  using TClientSvcMaj::TClientSvcMaj;

  // ASilencieux: not asked by the user (then the offer is made only with
  // MajDemarrage).  Whether the console now stops for the update; the
  // console's refusal to stop is raised with its reason.
  bool MettreAJourVersDerniereVersion(bool ASilencieux) override;
  // ASeulementSiTelechargee: the offer is optional (false: the running
  // version can no longer connect, the offer always made, saying so).
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee, bool ASilencieux) override;

  // A yes/no question; no without asking while the console stops for an
  // update.
  bool Demander(const String& AQuestion);
  // An information, not shown while the console stops for an update.
  void Informer(const String& AMessage);

private:
  // AQuestion asked; on yes downloaded unless it is, then installed once
  // the other instances' stop is accepted.  Whether the console stops.
  bool ProposerInstallation(const TypeVersion& AVersion, bool ATelechargee, const String& AQuestion);
  // The version's offer ends: whether the console stops for it.
  bool Conclure();
};

// The console's main client, also the one its controllers' sessions use.
class TClientSvcMajGraphiqueSecondaire : public TClientSvcMajAvec<TClientSvcMajGraphique, IClientSvcMajSecondaire> {
  QL_CLASSE(TClientSvcMajGraphiqueSecondaire, TClientSvcMajGraphique)
public:
  using TClientSvcMajAvec::TClientSvcMajAvec;
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee, bool ASilencieux) override {
    return TClientSvcMajGraphique::MettreAJourVersVersion(AVersion, ASeulementSiTelechargee, ASilencieux);
  }
  bool EstSecondaireActif() override { return false; }

  // AVersion of a controller this console cannot connect to: the
  // compatible version already installed is started, else its installation
  // is offered and the installed one started; the console then ends.  True
  // when one was started.  A start the system refuses raises its reason.
  bool LancerVersionCompatible(const TypeVersion& AVersion);

private:
  void LancerEtTerminer(const String& AExecutable);
};

// The main console's client over the windowed low-level client; the
// arguments are those of the console's factory (console/core).
TRef<IClientSvcMajSecondaire> CreerClientSvcMajConsoleGraphique(IInformationApplication* AInformation,
                                                                IAttente* AAttente,
                                                                IPersistanceParametresApplicatif* AParametres,
                                                                IConfigClientsHttp* AClientsHttp,
                                                                IGestionArretApp* AArret);

} // namespace Quorlin
