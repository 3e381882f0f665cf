#include "console/support/ImplClientSvcMajGraphique.h"

#include "application/LancerProcessusExterne.h"
#include "application/MessageSimple.h"
#include "console/support/ImplClientBasNiveauSvcMajGraphique.h"
#include "platform/ihm/Application.h"

namespace Quorlin {

bool TClientSvcMajGraphique::Demander(const String& AQuestion) {
  if (FClientBasNiveau->GetArretPourMajDemande()) return false;
  return PoserQuestionOuiNon(AQuestion) == KReponseOui;
}

void TClientSvcMajGraphique::Informer(const String& AMessage) {
  if (!FClientBasNiveau->GetArretPourMajDemande()) AfficherMessageInformation(AMessage);
}

bool TClientSvcMajGraphique::Conclure() {
  const bool arret = FClientBasNiveau->GetArretPourMajDemande();
  if (!arret) FClientBasNiveau->SetMajProgrammeeActive(true);
  return arret;
}

bool TClientSvcMajGraphique::ProposerInstallation(const TypeVersion& AVersion, bool ATelechargee,
                                                  const String& AQuestion) {
  if (!Demander(AQuestion)) return false;
  if (!ATelechargee) FClientBasNiveau->TelechargerVersion(AVersion);
  if (FClientBasNiveau->NombreAutresClientsDeMemeExecutable() == 0 ||
      Demander(Format(Res(ImplClientSvcMajGraphique_RS_ConfirmationArretAutresProcessus_S),
                      {GetInformationApplication()->GetTitreApplication()})))
    FClientBasNiveau->InstallerVersion(AVersion);
  return true;
}

namespace {
String QuestionInstallation(bool ATelechargee) {
  return Res(ATelechargee ? ImplClientSvcMajGraphique_RS_ConfirmationMiseAJour
                          : ImplClientSvcMajGraphique_RS_ConfirmationTelechargement);
}
} // namespace

bool TClientSvcMajGraphique::MettreAJourVersDerniereVersion(bool ASilencieux) {
  const TypeVersion courante = GetInformationApplication()->GetVersion();
  TypeVersion derniere;
  FClientBasNiveau->ChercherDerniereVersionEx(!ASilencieux, derniere);
  FClientBasNiveau->SetMeilleureVersion(derniere);
  if (!ASilencieux || FClientBasNiveau->GetParam().MajDemarrage) {
    if (derniere > courante) {
      const bool telechargee = FClientBasNiveau->VersionDisponible(derniere);
      String raison;
      if (!FClientBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
      ProposerInstallation(derniere, telechargee, QuestionInstallation(telechargee));
    } else if (!ASilencieux) {
      Informer(Res(ImplClientSvcMajGraphique_RS_PasDeMiseAJour));
    }
  }
  return Conclure();
}

bool TClientSvcMajGraphique::MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee,
                                                    bool ASilencieux) {
  const TypeVersion cible = ChoisirVersionCible(AVersion, ASilencieux);
  const TypeVersion courante = GetInformationApplication()->GetVersion();
  if (!(cible > courante) || EstVersionIntermediaire(courante) != EstVersionIntermediaire(AVersion)) {
    FClientBasNiveau->SetMajProgrammeeActive(false);
    if (!ASilencieux) Informer(Res(ImplClientSvcMajGraphique_RS_PasDeMiseAJour));
    return false;
  }
  const bool telechargee = FClientBasNiveau->VersionDisponible(cible);
  String raison;
  if (!FClientBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
  String question = QuestionInstallation(telechargee);
  bool proposer = true;
  if (ASeulementSiTelechargee)
    proposer = !ASilencieux || (FClientBasNiveau->GetParam().MajDemarrage && telechargee);
  else
    question = Res(ImplClientSvcMajGraphique_RS_NonCompatible) + u"\r\n" + question;
  if (!proposer || !ProposerInstallation(cible, telechargee, question)) return false;
  return Conclure();
}

void TClientSvcMajGraphiqueSecondaire::LancerEtTerminer(const String& AExecutable) {
  LancerProcessusExterne(AExecutable, {});
  if (Application) Application->Terminate();
}

bool TClientSvcMajGraphiqueSecondaire::LancerVersionCompatible(const TypeVersion& AVersion) {
  const String nonCompatible = Res(ImplClientSvcMajGraphique_RS_NonCompatible);
  String executable = FClientBasNiveau->LaVersionEstInstallee(AVersion);
  if (!executable.empty()) {
    Informer(nonCompatible + u"\r\n" + Res(ImplClientSvcMajGraphique_RS_VersionCompatibleDetectee));
    LancerEtTerminer(executable);
    return true;
  }
  TRef<IInformationApplication> information = GetInformationApplication();
  const String version =
      information->TexteVersionProduit(AVersion, 4, otvTitre, information->GetProduit(), information->GetGenre());
  if (!Demander(nonCompatible + u"\r\n\r\n" +
                Format(Res(ImplClientSvcMajGraphique_RS_PropositionInstallationVersionMajeure_S), {version})))
    return false;
  executable = FClientBasNiveau->InstallerVersionMajeure(AVersion);
  if (executable.empty()) return false;
  LancerEtTerminer(executable);
  return true;
}

TRef<IClientSvcMajSecondaire> CreerClientSvcMajConsoleGraphique(IInformationApplication* AInformation,
                                                                IAttente* AAttente,
                                                                IPersistanceParametresApplicatif* AParametres,
                                                                IConfigClientsHttp* AClientsHttp,
                                                                IGestionArretApp* AArret) {
  // As the console's client without windows: updates installed by
  // themselves, looked for from the start.
  const TypeParamClientSvcMaj parametres{{TypeOptionSvcMaj::osmMajAutomatique}, 0, true};
  TRef<TClientBasNiveauSvcMajGraphique> basNiveau(Nouveau<TClientBasNiveauSvcMajGraphique>(
      AInformation, AAttente, AParametres, AClientsHttp, parametres, nullptr, AArret));
  return TRef<IClientSvcMajSecondaire>(Nouveau<TClientSvcMajGraphiqueSecondaire>(basNiveau.Get()));
}

} // namespace Quorlin
