/*
 * Keeps the console's side of one administered controller: its state texts, lock, user session,
 * services, waiting windows and labels. Construction has two steps, the constructor building the
 * session record and the subscriber lists, then AfterConstruction adding the instantiator and the
 * server action. Adopting a session makes it the active one; locking tells the login subscribers,
 * ends that session and forgets the remembered credentials. The last error, kept under a mutex,
 * feeds the page and the plain text shown for a controller out of reach. The free functions at the
 * end test a peer's presence, scale sizes and find the dialogs.
 */
#include "console/core/GestionServeurAdministre.h"

#include "application/DeclarationsServicesControleur.h"
#include "application/MessageSimple.h"
#include "application/OptionsDynamiques.h"
#include "communication/I_GestionnaireInterlocuteurs.h"
#include "console/core/DialoguesServeurAdministre.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "foundation/Chaine.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/Actions.h"
#include "platform/xml/EchappementXml.h"
#include "ui/html/QLHTMLUtils.h"
#include "serialisation/I_Interlocuteur.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/delegation/ServicesASAuthentification.h"
#include "sessions/rights/Droits.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The one kind of user this console records for a server's sessions: it
// only names the session its calls carry.
class TInstanciateurQuiServeurAdministre : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiServeurAdministre, TObjetInterfacable)
public:
  // Accepts every kind of session, so an instantiator for one kind alone cannot rely on this one
  // to decline.
  bool EstConcernePar(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) override { return true; }
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t AIdent) override {
    // Of all the arguments only the identifier is kept.
    return Nouveau<TQuiAdminServeur>(AIdent);
  }
};

} // namespace

TGestionServeurAdministre::TGestionServeurAdministre(IVerrouillageAdministrationAuthentification* AVerrouillage,
                                                     IGestionTraitementDiffere* AGestionTraitementDiffere,
                                                     IInformationApplication* AInformationApplicationConsole,
                                                     bool AProposerCreationSuperAdministrateur,
                                                     const String& AIcone, const String& AIconeGrande,
                                                     TypeGenreApplicationQuorlin AGenreApplication,
                                                     IAttente* AAttente, TypeHorlogeTicks AHorloge)
    : TImplemente(AVerrouillage, AGestionTraitementDiffere, AIcone, AIconeGrande, AHorloge), FAttente(AAttente),
      FProposerCreationSuperAdministrateur(AProposerCreationSuperAdministrateur),
      FInformationApplicationConsole(AInformationApplicationConsole) {
  FEstLocal = false;
  // Set directly: SetVerrouille would call the login subscribers, whose list is only created
  // further down.
  FVerrouille = true;
  // Read once here; this constructor sets up no later refresh of it.
  FEstAdministrateurWindows = EstMembreAdministrateurs();
  TRef<IGestionSessionCourante> courante = CreerGestionSessionCourante();
  FNotifieurChangementSession = TRef<INotifieurChangementSession>(Nouveau<TNotifieurChangementSession>());
  FNotifieurEventImpactantSession =
      TRef<INotifieurEventImpactantSession>(Nouveau<TNotifieurEventImpactantSession>());
  // Held by its concrete type first, so the object has an owner until the field takes its
  // interface reference.
  TRef<TGestionSessionsUtilisateurs> sessions(Nouveau<TGestionSessionsUtilisateurs>(
      AInformationApplicationConsole, courante.Get(), FNotifieurEventImpactantSession.Get(), 0, nullptr));
  FGestionSessions = TRef<IGestionSessionsUtilisateurs>(sessions.Get());
  FAbonnesGestionServeurAdministre = TInvocateurMultiple::Creer<IAbonneGestionServeurAdministre>(
      TypeGestionExceptionInvocationMultiple::geiAbandonner);
  FAbonnesEvenementLogin = TInvocateurMultiple::Creer<IAbonneEvenementLoginServeurAdministre>(
      TypeGestionExceptionInvocationMultiple::geiAbandonner);
  // The console's identity with the administered application's kind, until
  // the server tells its own.
  IInformationApplication* console = AInformationApplicationConsole;
  // Without console information each value falls back to its type's default; only the kind of
  // application comes from the caller in both cases.
  FInformationApplicationServeur = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      console ? console->GetNom() : String(), console ? console->GetProduit() : TypeProduitQuorlin{},
      AGenreApplication, console ? console->GetVersion() : TypeVersion(),
      console ? console->GetPlateforme() : TypePlateforme{},
      console ? console->GetPaysDistribution() : TypePaysDistribution{}, uint8_t(0)));
  FInformationApplication = FInformationApplicationServeur;
}

// Running waiting windows are stopped before their dictionary is emptied, and the action goes
// early because its handlers capture this. The session record is last, since the steps before it
// may still need it.
TGestionServeurAdministre::~TGestionServeurAdministre() {
  LibererCollectionAffichage();
  MasquerProgressions();
  FProgressions.clear();
  FActionServeur.reset();
  if (FGestionSessions) {
    // An exception leaving a destructor would end the program, so the whole clean-up of sessions
    // is guarded.
    try {
      // Leaves the user's session context before the sessions are freed, in the same order as
      // TerminerSessionUtilisateur.
      FGestionSessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
      FGestionSessions->LibererSessions();
      FGestionSessions->Vider();
    } catch (...) {
      // The record of sessions goes with the session whatever it says.
    }
  }
  FGestionSessions = nullptr;
}

void TGestionServeurAdministre::DeclarerInstanciateursSession() {
  // The temporary reference lasts only until the end of this statement, so the record must hold
  // its own to use the object later.
  FGestionSessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiServeurAdministre>()).Get());
}

void TGestionServeurAdministre::AfterConstruction() {
  TImplemente::AfterConstruction();
  DeclarerInstanciateursSession();
  ApresConstruction();
  FActionServeur = std::make_unique<TAction>(nullptr);
  FActionServeur->SetTag(GroupeActionServeur);
  // Both handlers capture this; the action is owned by this object and reset in its destructor, so
  // they do not outlive it.
  FActionServeur->OnUpdate = [this](TObjet*) { ActionServeurUpdate(); };
  FActionServeur->OnExecute = [this](TObjet*) { ActionServeurExecute(); };
}

void TGestionServeurAdministre::SetInformationApplicationServeur(IInformationApplication* AInformation) {
  FInformationApplication = AInformation;
}

void TGestionServeurAdministre::SetNotifieurAdministrationApplicatif(
    INotifieurCSAdministrationApplicatifServeur* ANotifieur) {
  FNotifieurAdministrationApplicatif = TRef<IInterface>(ANotifieur);
}

INotifieurCSAdministrationApplicatifServeur* TGestionServeurAdministre::NotifieurAdministrationApplicatif() const {
  // The field is a plain IInterface, and this cast checks nothing at run time. It relies on the
  // setter, which accepts this one interface; any other object put in the field would make the
  // result invalid. A null field gives null.
  return static_cast<INotifieurCSAdministrationApplicatifServeur*>(FNotifieurAdministrationApplicatif.Get());
}

// --- state and texts -----------------------------------------------------------------------------

TypeEtatServeurAdministre TGestionServeurAdministre::GetLibelleEtat(String& AImage, String& ALibelle) {
  // Cleared first, so a state without a case returns two empty texts, and the not connected states
  // return a label without an image.
  AImage.clear();
  ALibelle.clear();
  const TypeEtatServeurAdministre etat = GetEtat();
  switch (etat) {
    case ESA_NonConnecte:
    case ESA_ServiceInstalle:
      // A remote controller whose certificate the administrator is asked
      // about waits for his answer: it is not known to be out of reach.
      // One whose certificate was refused did answer: the network is not
      // the cause.
      if (EstLocal()) ALibelle = Res(RS_Eteint);
      else if (QuestionCertificatEnCours()) ALibelle = Res(RS_AVerifier);
      else if (ActionErreurConnexion() != TypeActionErreurConnexion::aecAucune) ALibelle = Res(RS_EtatCertificatRefuse);
      else ALibelle = Res(RS_Inaccessible);
      break;
    case ESA_Arrete:
      AImage = u"DiodeRouge";
      ALibelle = Res(RS_Arrete);
      break;
    case ESA_EnService:
      AImage = u"DiodeVerte";
      ALibelle = Res(RS_EnService);
      break;
    default: break;
  }
  return etat;
}

String TGestionServeurAdministre::GetTexteInaccessible() {
  if (EstLocal()) return Res(RS_ServiceWindowsArrete);
  std::vector<String> lignes = DecouperChaine(Res(RS_ListeVerificationsServeurInaccessible), u"\r\n");
  // The page uses indexes 0 to 6. Resizing to exactly 7 pads a shorter resource text with empty
  // lines, so none of those reads goes past the end, and cuts a longer one.
  lignes.resize(7);
  for (String& ligne : lignes) ligne = EchapperXml(ligne);
  // The identifier also names the session in two attributes: it is escaped
  // as an attribute's value there.
  const String identifiant = EchapperXml(IdentifiantUnique(), oexGuillemets);
  // While the administrator is asked about the certificate, the link
  // waits for his answer, not for the server.
  if (QuestionCertificatEnCours())
    return Format(u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p><div>%s</div></div>",
                  {EchapperXml(Res(RS_CertificatAVerifier)), EchapperXml(Res(RS_AttenteReponseCertificat))});
  // Tested after the pending question: while the administrator has not answered, no refusal is
  // shown.
  const TypeActionErreurConnexion action = ActionErreurConnexion();
  if (action != TypeActionErreurConnexion::aecAucune) {
    // A certificate refused is the cause, not the server: the refusal
    // first (its first line as the title), what it allows, then the
    // connection parameters; no list of checks.  The last error is the
    // page's text itself, whole: no line opens it again.
    const std::vector<String> refus = DecouperChaine(DerniereErreur(), u"\r\n");
    const String suite = LignesErreurConnexionEnHtml(DerniereErreur(), 1);
    // The two links differ by the prefix alone: prefix and identifier for the certificate action,
    // the bare identifier for the connection parameters. Whatever handles the click must test for
    // the prefix first.
    return Format(u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p>%s<p><a href=\"%s%s\">%s</a>"
                  u"</p><div><a href=\"%s\">%s</a></div></div>",
                  {EchapperXml(refus.empty() ? String() : refus.front()), suite,
                   String(PrefixeLienActionErreurConnexion), identifiant,
                   EchapperXml(Res(action == TypeActionErreurConnexion::aecNouveauCertificat
                                       ? RS_FaireConfianceNouveauCertificat
                                       : RS_ReposerQuestionCertificat)),
                   identifiant, EchapperXml(Res(RS_ParametresConnexion))});
  }
  // The state named as the banner names it, then what failed (the last
  // error, a line a block), then what to check.
  String erreur;
  // Blank lines are dropped here, whereas LignesErreurConnexionEnHtml turns them into spacing.
  for (const String& ligne : DecouperChaine(DerniereErreur(), u"\r\n"))
    erreur += ligne.empty() ? String() : u"<div>" + EchapperXml(ligne) + u"</div>";
  const String consigne = erreur.empty() ? u"<div>" + lignes[0] + u"</div>"
                                         : u"<div style=\"margin-top: 8px;\">" + lignes[0] + u"</div>";
  return Format(u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p>%s%s<ul><li>%s</li>"
                u"<li>%s</li><li>%s</li><li>%s</li><li><a href=\"%s\">%s</a></li></ul><div style=\"color: red;\" "
                u"id=\"%s\" title=\"%s\">%s</div></div>",
                {EchapperXml(Res(RS_TitreServeurInaccessible)), erreur, consigne, lignes[1], lignes[2], lignes[3],
                 lignes[4], identifiant, lignes[5], String(IdentifiantElementErreurConnexion), identifiant, lignes[6]});
}

// Turns an error text into one HTML block a line, from line ADebut on; a start past the last line
// gives an empty string. Each line is escaped here, so callers must insert the result as it is and
// not escape it again.
String LignesErreurConnexionEnHtml(const String& AErreur, size_t ADebut) {
  const std::vector<String> lignes = DecouperChaine(AErreur, u"\r\n");
  String html;
  // A blank line sets the next block apart.
  bool apart = false;
  for (size_t i = ADebut; i < lignes.size(); ++i) {
    const String& ligne = lignes[i];
    const size_t deuxPoints = ligne.find(u" : ");
    if (ligne.empty()) {
      // Blank lines before the first block add no space, and several in a row count as one.
      apart = !html.empty();
      continue;
    }
    const String bloc = apart ? u"<div style=\"margin-top: 8px;\">" : u"<div>";
    const String entiere =
        apart ? u"<div style=\"margin-top: 8px; white-space: nowrap;\">" : u"<div style=\"white-space: nowrap;\">";
    // Reset once both opening tags are built, so the margin goes to the first block after the
    // blank line and not to the following ones.
    apart = false;
    // Commands and thumbprints must not wrap. In "Empreinte SHA-256 : AB:CD" the separator is at
    // 17: the first 19 characters, "Empreinte SHA-256 :", make one block, and the text from 20 on,
    // "AB:CD", a second one that stays on one line. Without the separator the line is an ordinary
    // block.
    if (ligne.rfind(u"openssl ", 0) == 0) html += entiere + EchapperXml(ligne) + u"</div>";
    else if (ligne.rfind(u"Empreinte SHA-256", 0) == 0 && deuxPoints != String::npos)
      html += bloc + EchapperXml(ligne.substr(0, deuxPoints + 2)) + u"</div><div style=\"white-space: nowrap;\">" +
              EchapperXml(ligne.substr(deuxPoints + 3)) + u"</div>";
    else html += bloc + EchapperXml(ligne) + u"</div>";
  }
  return html;
}

String BulleErreurConnexion(const String& AErreur) {
  // At 96 dpi: a thumbprint (95 characters) or the openssl command whole in
  // the hints' font, with room to spare.
  constexpr int32_t KLargeurBulle = 600;
  return MarquerTexteHtml(LignesErreurConnexionEnHtml(AErreur, 0), KLargeurBulle);
}

String TGestionServeurAdministre::TexteServeurInaccessible() {
  // This machine's own controller is off, not out of reach: its service.
  if (EstLocal()) return Res(RS_ServiceWindowsArrete);
  // The result is plain text with CRLF between lines. A caller that puts it in HTML has to escape
  // it.
  String texte = Res(RS_ServeurInaccessible);
  const String erreur = DerniereErreur();
  if (!erreur.empty()) return texte + u"\r\n" + erreur;
  // No error said yet: what to check, without the page's link.
  std::vector<String> lignes = DecouperChaine(Res(RS_ListeVerificationsServeurInaccessible), u"\r\n");
  // Takes at most six lines and, unlike the page, adds no empty ones to a shorter text.
  lignes.resize(std::min<size_t>(lignes.size(), 6));
  for (size_t i = 0; i < lignes.size(); ++i) texte += (i == 0 ? u"\r\n" : u"\r\n- ") + lignes[i];
  return texte;
}

// Returns a copy made under the lock, so the caller's text does not change if another thread
// records a new error.
String TGestionServeurAdministre::DerniereErreur() const {
  std::lock_guard<std::mutex> verrou(FVerrouDerniereErreur);
  return FDerniereErreur;
}

void TGestionServeurAdministre::SetDerniereErreur(const String& AErreur) {
  {
    std::lock_guard<std::mutex> verrou(FVerrouDerniereErreur);
    // The same error again is not announced a second time.
    if (FDerniereErreur == AErreur) return;
    FDerniereErreur = AErreur;
  }
  // Called with the mutex released: std::mutex is not recursive, so a handler that reads
  // DerniereErreur under the lock would block itself.
  SurNouvelleDerniereErreur();
}

// --- lock and login memory -----------------------------------------------------------------------

void TGestionServeurAdministre::SetVerrouille(bool AVerrouille) {
  // Written before the subscribers are called, so they already see the new state.
  FVerrouille = AVerrouille;
  // Unlocking changes the flag alone; opening a session is the work of AdopterSessionUtilisateur.
  if (!AVerrouille) return;
  // The subscribers are told while the user's session is still open; it is ended just after.
  // Locking when already locked tells them again.
  FAbonnesEvenementLogin->Invocateur()->SurDeLogin(true);
  TerminerSessionUtilisateur();
  FLoginMemorise = TypeLoginOffusque();
  FMotDePasseMemorise = TypeMotDePasseOffusque();
}

void TGestionServeurAdministre::MemoriserIdentifiants(const String& ALogin, const String& AMotDePasse) {
  // An empty text is stored as the default value, whose empty ValeurOffusquee is what
  // RecupererIdentifiantsMemorises tests for.
  FLoginMemorise = ALogin.empty() ? TypeLoginOffusque() : TypeLoginOffusque::Create(ALogin);
  FMotDePasseMemorise = AMotDePasse.empty() ? TypeMotDePasseOffusque() : TypeMotDePasseOffusque::Create(AMotDePasse);
}

// Gives the remembered pair once: success erases both, so a second call returns false until they
// are stored again. Both halves are required. On false the caller must not use the output texts,
// as one of them may already have been written.
bool TGestionServeurAdministre::RecupererIdentifiantsMemorises(String& ALogin, String& AMotDePasse) {
  if (FLoginMemorise.ValeurOffusquee.empty() || FMotDePasseMemorise.ValeurOffusquee.empty()) return false;
  ALogin = FLoginMemorise.GetEnClair();
  AMotDePasse = FMotDePasseMemorise.GetEnClair();
  if (ALogin.empty() || AMotDePasse.empty()) return false;
  FLoginMemorise = TypeLoginOffusque();
  FMotDePasseMemorise = TypeMotDePasseOffusque();
  return true;
}

void TGestionServeurAdministre::AdopterSessionUtilisateur(const TypeIdSession& AIdSession, uint32_t AIdentUtilisateur) {
  // The former session is ended before the new identifier is looked at, so adopting an empty one
  // simply logs out.
  TerminerSessionUtilisateur();
  if (AIdSession.EstVide()) return;
  // A session already on record is reused; only an unknown one is created, with the user's
  // identifier.
  if (!FGestionSessions->ExisteSession(AIdSession, false))
    FGestionSessions->CreerSessionApi(AIdSession, 0, AIdentUtilisateur, nullptr);
  FGestionSessions->ActiverSession(AIdSession, true);
  // Kept last: if recording or activating raises, no session is held as the user's.
  FIdSessionUtilisateur = AIdSession;
}

void TGestionServeurAdministre::TerminerSessionUtilisateur() {
  if (FIdSessionUtilisateur.EstVide()) return;
  const TypeIdSession id = FIdSessionUtilisateur;
  // The field is emptied before the calls below, so a call that comes back here returns at once
  // instead of closing the session twice; the local copy still names the one to close.
  FIdSessionUtilisateur = TGUID();
  // The context is left first, so the session being closed is no longer the active one.
  FGestionSessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
  FGestionSessions->FermerSessionApi(id);
}

void TGestionServeurAdministre::SurChangementsLibelles(const String& ANom, const String& ADescriptif) {
  // Unchanged labels stop here, so a periodic refresh with the same texts does not disturb the
  // subscribers.
  if (ANom == FNom && ADescriptif == FDescriptif) return;
  FNom = ANom;
  FDescriptif = ADescriptif;
  FAbonnesGestionServeurAdministre->Invocateur()->SurModificationLibelles(this);
}

// --- services ------------------------------------------------------------------------------------

TRef<IInterface> TGestionServeurAdministre::GetServiceDeGuid(const TGUID& AGuid) {
  TRef<IInterface> service;
  // The raising form of TryGetServiceDeGuid, with the GUID's text in the message. Code that can go
  // on without the service, such as SaisirLibelles when it compares links, uses the other form.
  if (!TryGetServiceDeGuid(AGuid, service))
    throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S), {AGuid.EnChaine()});
  return service;
}

TRef<IServiceAdministrationApplicatifServeur> TGestionServeurAdministre::GetServiceAdministrationApplicatif() {
  return GetService<IServiceAdministrationApplicatifServeur>();
}

TRef<IServiceASAuthentification> TGestionServeurAdministre::GetServiceAuthentification() {
  return GetService<IServiceASAuthentification>();
}

bool TGestionServeurAdministre::TryGetServiceAuthentification(TRef<IServiceASAuthentification>& AService) {
  return TryGetService(AService);
}

TRef<IServiceASGestionUtilisateurs> TGestionServeurAdministre::GetServiceGestionUtilisateurs() {
  return GetService<IServiceASGestionUtilisateurs>();
}

TRef<IServiceASOptionsDynamiquesServeur> TGestionServeurAdministre::GetServiceOptionsDynamiques() {
  return GetService<IServiceASOptionsDynamiquesServeur>();
}

bool TGestionServeurAdministre::TryGetDroitAdministrationServeur(TRef<IDroitAdministrationServeur>& ADroit) {
  // Emptied first, so every return of false leaves the caller with a null right and not an earlier
  // one.
  ADroit = nullptr;
  TRef<ISessionUtilisateur> session = FGestionSessions->GetAccesseurSessionCourante()->GetSessionCourante();
  if (!session) return false;
  TRef<IInterface> droit;
  // The right is read from the current session's extensions: without a current session there is
  // none, whatever the controller would allow.
  if (!session->TryGetExtension(IDroitAdministrationServeur::IID, droit)) return false;
  ADroit = Supports<IDroitAdministrationServeur>(droit);
  return bool(ADroit);
}

// --- user operations -----------------------------------------------------------------------------

void TGestionServeurAdministre::ArreterApplication() {
  try {
    // Refreshes stop first, then deferred work is given time to finish, and only then is the stop
    // requested.
    ActiverActualisation(false);
    TRef<IConditionFinDAttente> condition(
        Nouveau<TConditionAttenteTraitementDiffere>(GestionTraitementDiffere(), Horloge()));
    // Without a waiting service the stop is requested at once.
    if (FAttente) FAttente->Attendre(condition.Get(), TConditionAttenteTraitementDiffere::DelaiMaxMs);
    GetServiceAdministrationApplicatif()->StopperApplication();
    // Reached only when the stop request returned without raising.
    if (Verrouillage()) Verrouillage()->AppliquerVerrouillage(true);
  } catch (...) {
    // The server may drop the link while it stops.
  }
}

void TGestionServeurAdministre::SaisirLibelles() {
  if (!Authentifier()) return;
  TRef<IDialoguesServeurAdministre> dialogues = DialoguesServeurAdministre();
  // Copies, which keep what was typed from one turn of the loop to the next; the fields themselves
  // are not changed here.
  String nom = FNom, descriptif = FDescriptif;
  // The service on the link the login was made on.
  TRef<IInterface> service;
  TryGetServiceDeGuid(IServiceAdministrationApplicatifServeur::IID, service);
  // Left in two ways: a window cancelled or not available, or labels accepted by the server. Each
  // failure is shown and leads back to the window.
  for (;;) {
    if (!dialogues || !dialogues->SaisirLibelles(Res(RS_SaisieLibellesServeur), nom, descriptif)) return;
    // The link lost while the labels were typed: said, and the labels asked
    // again as typed.  Made again since the login: a new login first.
    if (EstInaccessible()) {
      AfficherMessageErreur(Format(Res(RS_LibellesNonEnregistres_S), {TexteServeurInaccessible()}));
      continue;
    }
    TRef<IInterface> maintenant;
    TryGetServiceDeGuid(IServiceAdministrationApplicatifServeur::IID, maintenant);
    // A different service object means the link was made again. The reference held in service
    // keeps the old object alive, so a new one cannot have the same address and pass for it. A
    // null result goes on to the call below, which reports the failure.
    if (maintenant && maintenant.Get() != service.Get()) {
      // A login refused or cancelled goes back to the window with the typed labels; service keeps
      // its old value, so the next turn asks for the login again.
      if (!Authentifier()) continue;
      service = maintenant;
    }
    try {
      GetServiceAdministrationApplicatif()->AffecterLibelles(nom, descriptif);
      // Has the accepted labels read back from the server instead of copying them into the fields
      // here.
      ProgrammerActualisation(true);
      return;
    } catch (const Exception& E) {
      // Nothing went (the link lost on the way, a refusal): said, and the
      // labels asked again as typed.  A link closed under the call is the
      // server out of reach, whether or not its state says so yet.
      const bool perdu = EstInaccessible() || E.Message() == Res(RS_CanalFerme);
      AfficherMessageErreur(
          Format(Res(RS_LibellesNonEnregistres_S), {perdu ? TexteServeurInaccessible() : E.Message()}));
    }
  }
}

// --- waiting windows -----------------------------------------------------------------------------

void TGestionServeurAdministre::AjouterProgression(const TGUID& AIdentifiant, IProgression* AProgression) {
  TRef<IProgression> ancienne;
  auto it = FProgressions.find(AIdentifiant);
  if (it != FProgressions.end()) ancienne = it->second;
  // The new window is in place before the old one is stopped, so a lookup made during the stop
  // finds the new one. The local reference keeps the old one alive until then.
  FProgressions[AIdentifiant] = AProgression;
  // The one replaced goes once it is out of the dictionary.
  if (ancienne && ancienne->GetEnCours()) ancienne->Arreter();
}

void TGestionServeurAdministre::RetirerProgression(const TGUID& AIdentifiant) {
  auto it = FProgressions.find(AIdentifiant);
  if (it == FProgressions.end()) return;
  // Taken before the erase, which may drop the last other reference. The entry is gone before
  // Arreter runs, so a call back for the same identifier finds nothing and returns.
  TRef<IProgression> progression = it->second;
  FProgressions.erase(it);
  if (progression->GetEnCours()) progression->Arreter();
}

bool TGestionServeurAdministre::TryGetProgression(const TGUID& AIdentifiant, TRef<IProgression>& AProgression) {
  auto it = FProgressions.find(AIdentifiant);
  // An unknown identifier empties the caller's reference, so no earlier window stays in it.
  AProgression = it == FProgressions.end() ? nullptr : it->second;
  return bool(AProgression);
}

// A window that is registered but not running does not count as visible.
bool TGestionServeurAdministre::AuMoinsUneProgressionVisible() {
  for (const auto& [id, progression] : FProgressions)
    if (progression->GetEnCours()) return true;
  return false;
}

// Stops the windows but leaves them registered; the destructor empties the dictionary afterwards.
// Arreter must not add or remove entries during this loop, as erasing the current one would
// invalidate the iteration.
void TGestionServeurAdministre::MasquerProgressions() {
  for (const auto& [id, progression] : FProgressions)
    if (progression->GetEnCours()) progression->Arreter();
}

// --- the controller's presence -------------------------------------------------------------------

bool RoduruzivaActif() {
  TRef<IGestionnaireInterlocuteurs> gestionnaire;
  if (!TSingletonDictionnaireExtensions::TryGetExtension<IGestionnaireInterlocuteurs>(gestionnaire) || !gestionnaire)
    return false;
  // A direct peer with role 8 is enough. Otherwise the peer with role 4, if there is one, is
  // searched for a role 8 behind it. Without a peer manager the answer is false.
  if (gestionnaire->GetInterlocuteurDuRole(8)) return true;
  TRef<IInterlocuteur> relais = gestionnaire->GetInterlocuteurDuRole(4);
  return relais && TrouverInterlocuteur(relais.Get(), 8);
}

void AfficherErreurRoduruzivaDeconnecte() {
  AfficherMessageErreur(Res(RS_RoduruzivaDesactive), Res(RS_ModificationImpossible));
}

// For use before a change that needs the peer: on false the user has already been told, so the
// caller just gives up without a message of its own.
bool VerifierRoduruzivaActif() {
  if (RoduruzivaActif()) return true;
  AfficherErreurRoduruzivaDeconnecte();
  return false;
}

int32_t TailleEcranPrincipal(int32_t AValeur96, int32_t APixelsParPouce) {
  // Scales a size given at 96 dpi: 150 at 144 dpi gives 150 * 144 / 96 = 225. The product is made
  // in 64 bits so that it cannot overflow, and the division drops the fraction: 5 at 120 dpi gives
  // 6, not 6.25.
  return static_cast<int32_t>(int64_t(AValeur96) * APixelsParPouce / 96);
}

TRef<IDialoguesServeurAdministre> DialoguesServeurAdministre() {
  TRef<IDialoguesServeurAdministre> dialogues;
  // When no dialogs are registered the reference stays null, so callers must test it, as
  // SaisirLibelles does.
  TSingletonDictionnaireExtensions::TryGetExtension<IDialoguesServeurAdministre>(dialogues);
  return dialogues;
}

} // namespace Quorlin
