#include "http/handlers/AdministrationADistanceHttp.h"

#include "common/foundation/DossierSpecial.h"
#include "application/NotifieursServeur.h"
#include "application/ParametresServiceWebAdmin.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "common/foundation/InformationApplication.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "communication/I_AdminJournalEvenement.h"
#include "http/console/TraitementRequeteFichierHttp.h"
#include "http/handlers/ServicesAdministration.h"
#include "http/handlers/SWServicesSimples.h"
#include "http/handlers/TraitementRequeteAdministrationADistance.h"
#include "http/handlers/TraitementRequeteSoap.h"
#include "http/handlers/TraitementRequeteWsdl.h"
#include "http/journals/JournalHttpCommun.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "operations/update/ClientSvcMaj.h"
#include "http/handlers/I_GestionAdministrationADistance.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "security/SessionsClientsHttp.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

namespace {

constexpr const char16_t* AdministrationADistanceJournalEvenements = u"Evenements";

// The site's journals: its exceptions, and the application's journal
// when there is one.
TRef<IListeJournauxHttp> AdministrationADistanceJournaux(const String& ANom,
                                                         const TypeExtensionsAdministrationADistanceHttp& AExtensions,
                                                         const String& ACheminJournaux) {
  TRef<IListeJournauxHttp> journaux = CreerListeJournauxHttp(AExtensions.FPersistanceParametres.Get(), ANom);
  journaux->AjouterJournal(TUtilitaireGestionServeurHttp::InstancierJournalException(ACheminJournaux).Get(), String());
  if (AExtensions.FJournalApplication) journaux->AjouterJournal(AExtensions.FJournalApplication.Get(), u"LOG_APPLICATION");
  return journaux;
}

TRef<IParametresPublicationServeurHttp> AdministrationADistancePublication(
    const TypeExtensionsAdministrationADistanceHttp& AExtensions) {
  IGestionParametresServiceWebAdmin* p = AExtensions.FGestionParametresServiceWebAdmin.Get();
  if (!p) throw Exception(u"Paramètres de l'administration web absents.");
  return TRef<IParametresPublicationServeurHttp>(
      Nouveau<TParametresPublicationServeurHttpSimple>(p->GetSecurise(), p->GetPortTCP(), String(), p->GetRacineURL()));
}

constexpr uint32_t VerbesAdministrationADistance = BitVerbe(TypeVerbeHttp::HttpVerbGET) |
                                                   BitVerbe(TypeVerbeHttp::HttpVerbHEAD) |
                                                   BitVerbe(TypeVerbeHttp::HttpVerbPOST);

} // namespace

TypeExtensionsAdministrationADistanceHttp::TypeExtensionsAdministrationADistanceHttp() = default;
TypeExtensionsAdministrationADistanceHttp::TypeExtensionsAdministrationADistanceHttp(
    const TypeExtensionsAdministrationADistanceHttp&) = default;
TypeExtensionsAdministrationADistanceHttp& TypeExtensionsAdministrationADistanceHttp::operator=(
    const TypeExtensionsAdministrationADistanceHttp&) = default;
TypeExtensionsAdministrationADistanceHttp::~TypeExtensionsAdministrationADistanceHttp() = default;

TAdministrationADistanceHttp::TAdministrationADistanceHttp(
    const String& ANom, const TypeExtensionsAdministrationADistanceHttp& AExtensions, const String& ACheminJournaux,
    INotifieurMessagesServeur* ANotifieurMessages, IConteneurProjetsHttp* AConteneur,
    ISourcePageConsoleHttp* ASourcePages, const String& AUrlDocumentation, const String& AEspaceNomsSoap,
    const std::vector<String>& AServicesSoap, IAttente* AAttente)
    : TGestionServeurHttp(ANom, VerbesAdministrationADistance, AExtensions.FPersistanceParametres.Get(),
                          ACheminJournaux, nullptr, AdministrationADistancePublication(AExtensions).Get(),
                          AdministrationADistanceJournaux(ANom, AExtensions, ACheminJournaux).Get(),
                          ModeJournauxAdministration, AAttente),
      FExtensions(AExtensions), FNotifieurMessages(ANotifieurMessages), FUrlDocumentation(AUrlDocumentation),
      FEspaceNomsSoap(AEspaceNomsSoap), FServicesSoap(AServicesSoap), FConteneur(AConteneur),
      FSourcePages(ASourcePages) {
  if (FServicesSoap.empty()) throw Exception(u"Aucun service SOAP déclaré.");
  if (!FExtensions.FGestionSessions) throw Exception(u"Gestion des sessions absente.");
  // Every handler of the site runs in the session the request names.
  TRef<IImpersonnalisationUtilisateur> impersonnalisation(Nouveau<TImpersonnalisationUtilisateurConsoleHeb>(
      FExtensions.FGestionSessions.Get(), ACheminJournaux, FExtensions.FJournalAdmin.Get()));
  FContexteTraitement = Nouveau<TContexteImpersonnalisationHttp>(impersonnalisation.Get());
}

TAdministrationADistanceHttp::~TAdministrationADistanceHttp() {
  if (FExtensions.FListeFournisseursLog && FJournaux) {
    TRef<IFournisseurLogStatistiques> fournisseur =
        Supports<IFournisseurLogStatistiques>(FJournaux->GetJournal(AdministrationADistanceJournalEvenements));
    if (fournisseur) FExtensions.FListeFournisseursLog->Supprimer(fournisseur.Get());
  }
  // The base's destructor would only reach its own release.
  TAdministrationADistanceHttp::LibererServeur();
}

void TAdministrationADistanceHttp::AfterConstruction() {
  TGestionServeurHttp::AfterConstruction();
  EnregistrerServicesSoap();
}

TTraitementRequeteSoap* TAdministrationADistanceHttp::GetTraitementSoap() const {
  return static_cast<TTraitementRequeteSoap*>(FTraitementSoap.Get());
}

void TAdministrationADistanceHttp::SetUrlPublique(const String& AUrl) {
  for (const TRef<TTraitementRequeteWsdl>& w : FTraitementsWsdl) w->SetUrlPublique(AUrl);
}

void TAdministrationADistanceHttp::InitialiserJournaux(const String& ACheminJournaux) {
  TRef<TJournalHttpEvenementsStats> evenements(Nouveau<TJournalHttpEvenementsStats>(
      AdministrationADistanceJournalEvenements, ACheminJournaux + u"/Evenements/.log", String(), u"EvenementsConsole",
      true, true, 5u, true, String()));
  if (FExtensions.FListeFournisseursLog)
    FExtensions.FListeFournisseursLog->Ajouter(static_cast<IFournisseurLogStatistiques*>(evenements.Get()));
  FJournauxHttp.AjouterJournal(evenements.Get());
  FJournaux->AjouterJournal(evenements.Get(), String());

  TRef<TTraceHttpCommun> traces(
      Nouveau<TTraceHttpCommun>(u"Traces", ACheminJournaux + u"/Traces/.txt", true, true, 5u, true, String()));
  FJournauxHttp.AjouterJournal(traces.Get());
  FJournaux->AjouterJournal(traces.Get(), String());
}

void TAdministrationADistanceHttp::DeclarerTraitements() {
  // The WSDL texts are embedded on first use.
  (void)WsdlServiceAdministration(FServicesSoap.front());
  for (const String& nom : FServicesSoap) {
    TResourceStream flux(u"Wsdl" + nom, u"RCDATA");
    TRef<TTraitementRequeteWsdl> wsdl(Nouveau<TTraitementRequeteWsdl>(flux, nom, FUrlDocumentation, FEspaceNomsSoap));
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, nom + u".wsdl", wsdl.Get());
    FTraitementsWsdl.push_back(wsdl);
  }
  {
    TResourceStream global(u"Wsdl" + FServicesSoap.front(), u"RCDATA");
    TRef<IGestionSessionCourante> sessionCourante = FExtensions.FGestionSessions->GetAccesseurSessionCourante();
    FTraitementSoap = Nouveau<TTraitementRequeteSoap>(global, FUrlDocumentation, &InvocateurServicesAdministration(),
                                                      sessionCourante.Get());
    GetTraitementSoap()->SetJournalExceptions(FJournalExceptions.Get());
    GetTraitementSoap()->SetGestionSessions(FExtensions.FGestionSessions.Get());
  }
  if (FConteneur) {
    FAiguilleur->AjouterFiltre(new TFiltreRequeteFichiersDll(TypeGenreRequeteHttp::GRH_Get),
                               Nouveau<TTraitementRequeteFichiersDll>(FConteneur));
    FAiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Get,
                                        Nouveau<TTraitementRequeteFichierHttpPublie>(FConteneur));
  }
}

void TAdministrationADistanceHttp::CreerServeur() {
  TGestionServeurHttp::CreerServeur();
  FAiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Post, FTraitementSoap.Get());
  FAbonne = TRef<IAbonneServeurHttp>(Nouveau<TAbonneServeurHttpAdministrationADistance>(this));
  FServeur->Abonner(FAbonne.Get());
}

void TAdministrationADistanceHttp::LibererServeur() {
  if (FServeur && FAbonne) FServeur->Desabonner(FAbonne.Get());
  FAbonne = nullptr;
  TGestionServeurHttp::LibererServeur();
}

void TAdministrationADistanceHttp::SignalerErreur(const String& ATitre, const String& AMessage) {
  if (FExtensions.FJournalAdmin) {
    const String texte = ATitre.empty() ? AMessage : Format(u"%s - %s", {ATitre, AMessage});
    FExtensions.FJournalAdmin->AjouterEvenement({u"HIST"}, 2, texte);
  }
  if (FNotifieurMessages) {
    TRef<IInvocateurMultiple<INotificationMessagesServeur>> invocateur = FNotifieurMessages->GetNotificationMessages();
    if (invocateur) invocateur->Invocateur()->SurAjoutMessage(AMessage, ATitre, false);
  }
}

void TAbonneServeurHttpAdministrationADistance::TraiterErreur(const String& ATexte) {
  FSite->SignalerErreur(Res(RS_ConsoleAdministrationArretee), ATexte);
}

} // namespace Quorlin
