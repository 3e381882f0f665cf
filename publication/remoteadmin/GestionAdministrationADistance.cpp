/*
 * Runs a server's administration over two channels: a local socket whose interlocutor the owner
 * supplies, and an optional TLS listener on TCP built here. The constructor reads the stored
 * settings, AfterConstruction registers the services on the local interlocutor and subscribes the
 * forwarders that pass server events on to the consoles, and Demarrer then acts on its option
 * bits. ActiverTCP builds the TCP side from the stored fields and OuvrirTCP links it to the local
 * interlocutor, so the fields must be set before either is called. Work that lasts, such as
 * watching the socket or telling consoles of a start, is done in small steps by services of the
 * main loop. Forwarders, services and callbacks hold a plain pointer to the manager, so Liberer
 * detaches them before it drops the interlocutors.
 */
#include "publication/remoteadmin/GestionAdministrationADistance.h"


#include "application/DeclarationsServicesControleur.h"
#include "common/foundation/DossierSpecial.h"
#include "application/LienServiceSysteme.h"
#include "application/NotifieursServeur.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "application/TraitementDiffere.h"
#include "communication/AbonneInterlocuteurBase.h"
#include "communication/ConnecteurServiceCommunication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/PointDAttacheTubesNommes.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "communication/ServeurSockets.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/RefJsonObject.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/ServiceControlManager.h"
#include "common/foundation/ServiceQuorlin.h"
#include "foundation/Temps.h"
#include "foundation/EntitesSgml.h"
#include "communication/I_AdminJournalEvenement.h"
#include "operations/journals/JournalCommun.h"
#include "operations/journals/JournalPrive.h"
#include "operations/update/ClientSvcMaj.h"
#include "operations/update/MajProgrammee.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "publication/remoteadmin/StockageInfosAdministrationADistance.h"
#include "platform/boucle/Boucle.h"
#include "platform/communication/CheminTubeNomme.h"
#include "publication/servers/PersistanceInfosServeursAdministres.h"
#include "publication/servers/ServiceSystemeFichiersADistance.h"
#include "security/CertificatAutoSigne.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

// One console being told of the start: its client interlocutor, until the
// call is made, the channel fails or the wait is over.
struct TypeSignalementConsole {
  // Keeps a reference to the timeout object handed to the invoker factory for as long as this
  // entry exists.
  TRef<IInterface> Timeout;
  // Polled through EstActif by SuivreSignalements: once inactive, the console is given up without
  // waiting for the deadline.
  TRef<IConnecteurServiceCommunication> Connecteur;
  TRef<TInterlocuteurServiceCommunication> Interlocuteur;
  // On the TickCountMs scale: the time of the attempt plus KDelaiSignalementMs, so 60000 gives
  // 70000.
  int64_t Echeance = 0;
};


namespace detail_gestion_admin_distance {

// The four role masks are distinct single bits, which lets NomsRolesAdministration take a combined
// value apart.
constexpr int32_t KRolesTcp = 0x200;
constexpr int32_t KRolesSignalement = 0x800;
// Also the role given to the invokers that send notifications to the consoles, on both channels.
constexpr uint32_t KRolesNotificationConsoles = 0x100;
// The role a console takes on its link to the controller.
constexpr uint32_t KRolesConsoleAdministration = 0x400;
constexpr uint32_t KTypeClientsAdministration = TypeClientsAdministrationDistante;
constexpr uint32_t KAccesSignalement = 0xC0000000;
// Last part of a console's socket name, after the version's folder and the user's number.
constexpr const char16_t* KSocketDeclaration = u"Declaration";
// A console that does not answer within this time is not told.
constexpr int64_t KDelaiSignalementMs = 10000;
// The folder of the consoles' declaration sockets: each user of the group
// makes a folder of their own there, which no other may remove.
constexpr mode_t KModeDossierConsoles = 01770;
// Used for failures of the TCP channel; failures of the start and of the local socket go under the
// application category.
const String KCategorieHistorique = u"HIST";
const String KCategorieApplication = u"APPLICATION";

String NomHoteAdminDistance() {
  // Zeroed and passed one byte short: gethostname need not terminate a name it cuts, so the last
  // byte stays as the terminator.
  char nom[256] = {};
  if (::gethostname(nom, sizeof nom - 1) != 0) return u"localhost";
  return Utf8VersChaine(nom);
}

// The listening address by its family: IPv6 when the text has a colon.
TypeAdresseSocket AdresseEcouteAdminDistance(const String& AAdresse, uint16_t APort) {
  TypeAdresseSocket adresse;
  const bool ipv6 = AAdresse.find(u':') != String::npos;
  if (!EssayerChaineVersAdresseSocket(ipv6 ? FamilleIPv6 : FamilleIPv4, AAdresse, adresse))
    throw Exception(Format(Res(RS_AdresseEcouteInvalide_S), {AAdresse}));
  // The port has its own setting and is put in after the parse, in the field of the family chosen
  // above.
  if (ipv6) SetPortIPv6(adresse, APort);
  else SetPortIPv4(adresse, APort);
  return adresse;
}

QL_RESSOURCE(GestionAdministrationADistance, RS_ConnexionEtablie_X, u"Connexion établie (rôles : %s)")
QL_RESSOURCE(GestionAdministrationADistance, RS_ConnexionRompue_X, u"Connexion rompue (rôles : %s)")
QL_RESSOURCE(GestionAdministrationADistance, RS_ErreurConnexion_SX, u"Erreur : %s (rôles : %s)")
QL_RESSOURCE(GestionAdministrationADistance, RS_RoleAdministrationControleur, u"administration du contrôleur")
QL_RESSOURCE(GestionAdministrationADistance, RS_RoleAdministrationTcp, u"administration à distance par TCP")
QL_RESSOURCE(GestionAdministrationADistance, RS_RoleConsoleAdministration, u"console d'administration")
QL_RESSOURCE(GestionAdministrationADistance, RS_RoleSignalementConsoles, u"signalement aux consoles")
QL_RESSOURCE(GestionAdministrationADistance, RS_AutreRole_X, u"autre rôle 0x%x")
QL_RESSOURCE(GestionAdministrationADistance, RS_AucunRole, u"aucun")

// The roles of an interlocutor of the administration channel, by name:
// the known ones first, each other bit as such.
static String NomsRolesAdministration(uint32_t ARoles) {
  using namespace detail_gestion_admin_distance;
  // The order of this table is the order of the names in the line. It refers to the resources, and
  // Res is applied at the call, for the bits that are set.
  const struct {
    uint32_t Bit;
    const TChaineRessource& Nom;
  } connus[] = {
      {KRolesNotificationConsoles, RS_RoleAdministrationControleur},
      {uint32_t(KRolesTcp), RS_RoleAdministrationTcp},
      {KRolesConsoleAdministration, RS_RoleConsoleAdministration},
      {uint32_t(KRolesSignalement), RS_RoleSignalementConsoles},
  };
  String noms;
  const auto ajouter = [&noms](const String& ANom) { noms += (noms.empty() ? u"" : u", ") + ANom; };
  // Holds the bits not yet named. For 0x501 the table names 0x100 and 0x400 and leaves 0x1, which
  // the second loop writes as "autre rôle 0x1".
  uint32_t reste = ARoles;
  for (const auto& c : connus)
    if (reste & c.Bit) {
      ajouter(Res(c.Nom));
      reste &= ~c.Bit;
    }
  // Ends because a found bit is taken out of reste; the highest bit, 0x80000000, is still tested
  // before the shift would bring the mask to zero.
  for (uint32_t bit = 1; reste != 0; bit <<= 1)
    if (reste & bit) {
      // Widened to 64 bits so that bit 31 is not passed to the format as a negative number.
      ajouter(Format(Res(RS_AutreRole_X), {int64_t(bit)}));
      reste &= ~bit;
    }
  return noms.empty() ? Res(RS_AucunRole) : noms;
}
QL_RESSOURCE(GestionAdministrationADistance, RS_TraceConnexion_S, u"trace : %s")

// The connection journal of the local socket: the consoles that come and go
// and the channel's errors, one line each, the peers' texts escaped.
class TAbonneInterlocuteurTNServeur : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurTNServeur, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurTNServeur(const String& ADossierDonnees)
      : FJournal(Nouveau<TJournalHttpPeriodiqueSimple>(u"CommunicationAdmin",
                                                       DossierJournalDonnees(ADossierDonnees, u"CommunicationAdmin") +
                                                           u".log",
                                                       true, true, TypeHorodatageJournal::hjDateHeure, true, 5, true,
                                                       String())) {
    // Turned on here and off in the destructor, so the journal is active for exactly the life of
    // this subscriber.
    FJournal->SetActif(true);
  }
  ~TAbonneInterlocuteurTNServeur() override { FJournal->SetActif(false); }

  void SurConnexion(IInterlocuteur* AInterlocuteur) override {
    Ecrire(1, Format(Res(RS_ConnexionEtablie_X), {Roles(AInterlocuteur)}));
  }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    Ecrire(1, Format(Res(RS_ConnexionRompue_X), {Roles(AInterlocuteur)}));
  }
  // The message is escaped because its text could break the one-line-per-event form; the role
  // names come from the program's own resources and need no escaping.
  void SurErreur(IInterlocuteur* AInterlocuteur, const String& AMessage, bool) override {
    Ecrire(1, Format(Res(RS_ErreurConnexion_SX), {EchapperTexteLigneJournal(AMessage), Roles(AInterlocuteur)}));
  }
  // Traces are one level more detailed than the other events: with FNiveau at 1, Ecrire finds 1 <
  // 2 and drops the line.
  void SurTrace(const String& AMessage) override {
    Ecrire(2, Format(Res(RS_TraceConnexion_S), {EchapperTexteLigneJournal(AMessage)}));
  }

private:
  // A null interlocutor counts as role 0, which is written as "aucun".
  static String Roles(IInterlocuteur* AInterlocuteur) {
    return NomsRolesAdministration(AInterlocuteur ? static_cast<uint32_t>(AInterlocuteur->GetRoles()) : 0u);
  }
  // A journal that cannot be written must not disturb the channel event being handled, so its
  // Exception stops here.
  void Ecrire(int32_t ANiveau, const String& ALigne) {
    if (FNiveau < ANiveau) return;
    try {
      FJournal->Tracer(ALigne);
    } catch (const Exception&) {
    }
  }

  TRef<TJournalHttpPeriodiqueSimple> FJournal;
  // Highest level written: 1 lets connections, disconnections and errors through, 2 would add the
  // traces.
  int32_t FNiveau = 1;
};


// Keeps the local socket listening: every four seconds, unless the
// program is stopping, the check is made again.
class TServiceSurveillanceTubeNommeServeur : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceSurveillanceTubeNommeServeur, TServiceQuorlinNonReentrant)
public:
  // Also the period of the loop timer set in Demarrer, which wakes the loop so that Executer gets
  // its turn.
  static constexpr int64_t KIntervalleMs = 4000;
  // The first check comes one interval after construction, which leaves the owner time to open the
  // socket itself.
  explicit TServiceSurveillanceTubeNommeServeur(std::function<void()> ASurveiller)
      : FSurveiller(std::move(ASurveiller)), FProchaine(TickCountMs() + KIntervalleMs) {}
  // Called at the loop's pace, it mostly returns at once. Created at 10000, it first checks at
  // 14000 or later; a check made at 15200 puts the next at 19200, since the interval counts from
  // the real run and missed checks are not made up.
  bool Executer() override {
    const int64_t maintenant = TickCountMs();
    if (maintenant < FProchaine) return true;
    // Moved on before the check, so a check that fails is tried again after a full interval and
    // not at the next turn of the loop.
    FProchaine = maintenant + KIntervalleMs;
    // While the program is stopping, a check would open again a socket that has just been closed
    // on purpose.
    if (FSurveiller && !TBoucle::DuThread().QuitterDemande()) FSurveiller();
    return true;
  }
  // The callback captures the manager; emptied, it lets this service outlive the manager for as
  // long as the application's list still refers to it.
  void Detacher() { FSurveiller = nullptr; }

private:
  std::function<void()> FSurveiller;
  int64_t FProchaine;
};

// The progress of work done for a console, passed on to the consoles.
class TAbonneNotificationsProgression : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsync> {
  QL_CLASSE(TAbonneNotificationsProgression, TObjetInterfacable)
public:
  explicit TAbonneNotificationsProgression(TGestionAdministrationADistance* AGestion) : FGestion(AGestion) {}
  // Called before the subscriber is taken out of its source: a notification that still arrives
  // finds no manager and does nothing.
  void Detacher() { FGestion = nullptr; }

  // Like the notifications that follow, it asks for the consoles' invoker at the time of the call
  // and keeps none, so it stays right once the local interlocutor is gone.
  void Creer(const TGUID& AId, TQLPatienceOptions AOptions, const String& ATitre) override {
    if (auto c = Consoles()) c->Creer(AId, AOptions, ATitre);
  }
  void Liberer(const TGUID& AId) override {
    if (auto c = Consoles()) c->Liberer(AId);
  }
  void Demarrer(const TGUID& AId) override {
    if (auto c = Consoles()) c->Demarrer(AId);
  }
  void Arreter(const TGUID& AId) override {
    if (auto c = Consoles()) c->Arreter(AId);
  }
  void SetTexte(const TGUID& AId, const String& ATexte) override {
    if (auto c = Consoles()) c->SetTexte(AId, ATexte);
  }
  void SetTexteSecondaire(const TGUID& AId, const String& ATexte) override {
    if (auto c = Consoles()) c->SetTexteSecondaire(AId, ATexte);
  }
  void SetPosition(const TGUID& AId, int32_t APosition) override {
    if (auto c = Consoles()) c->SetPosition(AId, APosition);
  }
  void SetMin(const TGUID& AId, int32_t AMin) override {
    if (auto c = Consoles()) c->SetMin(AId, AMin);
  }
  void SetMax(const TGUID& AId, int32_t AMax) override {
    if (auto c = Consoles()) c->SetMax(AId, AMax);
  }
  void SetOptions(const TGUID& AId, TQLPatienceOptions AOptions) override {
    if (auto c = Consoles()) c->SetOptions(AId, AOptions);
  }

private:
  // Null after Detacher or when there is no local interlocutor; the callers then skip the
  // notification.
  TRef<IFabriqueProgressionAsync> Consoles() {
    return FGestion ? FGestion->NotificationConsolesTube<IFabriqueProgressionAsync>() : nullptr;
  }
  // A plain pointer, because the manager holds this object: a counted reference back would keep
  // both alive. Detacher ends its validity.
  TGestionAdministrationADistance* FGestion;
};

// The messages the server has for its administrators, passed on to the
// consoles.
class TAbonneNotificationsMessageServeur : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
  QL_CLASSE(TAbonneNotificationsMessageServeur, TObjetInterfacable)
public:
  explicit TAbonneNotificationsMessageServeur(TGestionAdministrationADistance* AGestion) : FGestion(AGestion) {}
  void Detacher() { FGestion = nullptr; }

  // Dropped without a trace when the manager is detached or has no local interlocutor.
  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override {
    if (!FGestion) return;
    if (auto c = FGestion->NotificationConsolesTube<INotificationMessagesServeur>())
      c->SurAjoutMessage(AMessage, ATitre, AFormatHTML);
  }

private:
  TGestionAdministrationADistance* FGestion;
};

// The update client's notices, passed on to the consoles: the stop for an
// update to those of the local socket (the service then stops for that
// reason), the schedule and its cancellation to every console.
class TAbonneClientSvcMajAdminADistance : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
  QL_CLASSE(TAbonneClientSvcMajAdminADistance, TObjetInterfacable)
public:
  explicit TAbonneClientSvcMajAdminADistance(TGestionAdministrationADistance* AGestion) : FGestion(AGestion) {}
  void Detacher() { FGestion = nullptr; }

  // The consoles are told first, while the channel still works, and the reason for the stop is
  // recorded after. The reason is recorded even when there are no local notifications to send.
  void SurArretPourMaj() override {
    if (!FGestion) return;
    // The separate set of invokers made in AfterConstruction, which leaves out the consoles
    // reached through TCP.
    if (TGestionnaireInvocateursMultiplesCS* consoles = FGestion->NotificationsConsolesLocales())
      consoles->GetInvocateur<IAbonneClientSvcMaj>()->Invocateur()->SurArretPourMaj();
    TSingletonServiceNTQuorlin::SignalerRaisonArret(TypeRaisonArretServiceNT::RA_MiseAJour);
  }
  void SurMajProgrammee(TypeProduitQuorlin AProduit, TypeGenreApplicationQuorlin AGenreApp, const TypeVersion& AVersion,
                        int32_t ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj ANatureDelai) override {
    // Goes through the invokers of both channels; with TCP closed the list holds the local one
    // alone.
    for (const TRef<IAbonneClientSvcMaj>& c : Consoles())
      c->SurMajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
  }
  void SurMajAnnulee() override {
    for (const TRef<IAbonneClientSvcMaj>& c : Consoles()) c->SurMajAnnulee();
  }

private:
  // Returns at most two invokers and no null one, so the callers can use the entries without a
  // test; empty once detached.
  std::vector<TRef<IAbonneClientSvcMaj>> Consoles() {
    std::vector<TRef<IAbonneClientSvcMaj>> consoles;
    if (!FGestion) return consoles;
    // The loop variable is a copy because the elements of an initializer_list are const; the move
    // below takes from that copy.
    for (TRef<IAbonneClientSvcMaj> c : {FGestion->NotificationConsolesTube<IAbonneClientSvcMaj>(),
                                        FGestion->NotificationConsolesTcp<IAbonneClientSvcMaj>()})
      if (c) consoles.push_back(std::move(c));
    return consoles;
  }
  TGestionAdministrationADistance* FGestion;
};

// Notifications to the consoles of the local socket alone: an image whose
// route goes through the TCP channel's interlocutor is left out.
class TInvocateurNotificationConsolesLocales : public TInvocateurNotificationInterlocuteur {
  QL_CLASSE(TInvocateurNotificationConsolesLocales, TInvocateurNotificationInterlocuteur)
public:
  // The TCP interlocutor is passed as a function because ActiverTCP replaces it at each opening; a
  // stored pointer would go stale.
  TInvocateurNotificationConsolesLocales(TInterlocuteurServiceCommunication* ATube,
                                         std::function<IInterlocuteur*()> ATcp)
      : TInvocateurNotificationInterlocuteur(ATube->CommeInterlocuteur(), KRolesNotificationConsoles), FTube(ATube),
        FTcp(std::move(ATcp)) {}

protected:
  // With TCP closed any image is accepted. With TCP open, an image without a route, or with a
  // route through another intermediary, is accepted too; a route through the TCP interlocutor
  // excludes it.
  bool EstDestinataire(const TGUID& AImage) override {
    IInterlocuteur* tcp = FTcp();
    if (!tcp) return true;
    // A copy of its own, so the iterator found in it stays valid whatever happens to the
    // interlocutor's table.
    const auto routes = FTube->Routes();
    const auto route = routes.find(AImage);
    // The cast brings the TCP interlocutor to the interface type held by the route, so that both
    // sides of the comparison point to the same base of the object.
    return route == routes.end() || route->second.Intermediaire.Get() != static_cast<IIntermediaire*>(tcp);
  }

private:
  TInterlocuteurServiceCommunication* FTube;  // the owner's, which outlives it
  std::function<IInterlocuteur*()> FTcp;
};

// The consoles of the TCP channel, for the administrator: one comes once its
// channel has carried a whole message (a connection that says nothing is no
// console), it goes with its channel.
class TSuiviConsolesTcp : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
  QL_CLASSE(TSuiviConsolesTcp, TObjetInterfacable)
public:
  explicit TSuiviConsolesTcp(std::function<void(const String&)> AAnnoncer) : FAnnoncer(std::move(AAnnoncer)) {}
  // After this the channels are still followed but nothing is announced; FermerTCP calls it first,
  // so closing the listener writes no departure lines.
  void Detacher() { FAnnoncer = nullptr; }

  void TraiterActivation() override {}
  // Forgets the channels without announcing departures: the whole listener went, not one console.
  void TraiterDesactivation() override { FCanaux.clear(); }
  // Records the channel as unknown and announces nothing yet; the arrival waits for the first data
  // received.
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    String adresse;
    // The channel name is read as JSON. When it gives no address the text is emptied, in case the
    // failed call left something in it, and the lines then show an empty address.
    if (!TUtilitaireInfoProtection::TryGetAdresseIp(TexteVersRefJson(ANomCanal).Get(), adresse)) adresse.clear();
    // Takes off the brackets of an IPv6 address: "[::1]" becomes "::1". The size test leaves "[]"
    // as it is.
    if (adresse.size() > 2 && adresse.front() == u'[' && adresse.back() == u']')
      adresse = adresse.substr(1, adresse.size() - 2);
    FCanaux[ACanal] = {adresse, false};
  }
  // A channel that closes before it sent anything is removed in silence, so a departure is
  // announced just for a channel that had counted as arrived.
  void TraiterFermetureCanal(uint64_t ACanal) override {
    const auto c = FCanaux.find(ACanal);
    if (c == FCanaux.end()) return;
    if (c->second.Connue && FAnnoncer) FAnnoncer(Format(Res(RS_AnnonceConsolePartie_S), {c->second.Adresse}));
    FCanaux.erase(c);
  }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  // Does its work once per channel: the first data sets Connue and announces the arrival, later
  // data returns at the test. A channel that is not in the map, for instance after a deactivation,
  // is ignored.
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes&) override {
    const auto c = FCanaux.find(ACanal);
    if (c == FCanaux.end() || c->second.Connue) return;
    c->second.Connue = true;
    if (FAnnoncer) FAnnoncer(Format(Res(RS_AnnonceConsoleArrivee_S), {c->second.Adresse}));
  }
  void TraiterErreur(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const String&) override {}

private:
  struct TCanal {
    String Adresse;
    // Set by the first data received; it decides whether the closing is announced.
    bool Connue;
  };
  std::function<void(const String&)> FAnnoncer;
  std::map<uint64_t, TCanal> FCanaux;
};

} // namespace detail_gestion_admin_distance

using namespace detail_gestion_admin_distance;

// Null without a local interlocutor, so callers test the result. The interface asked for must be
// one that DeclarerProxiesNotification declares.
template <class I> TRef<I> TGestionAdministrationADistance::NotificationConsolesTube() {
  if (!FInterlocuteurTube) return nullptr;
  return FInterlocuteurTube->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<I>()->Invocateur();
}

// Tests TcpOuvert and not the pointer alone: ActiverTCP builds the interlocutor before it listens,
// and in that state there is no console to notify.
template <class I> TRef<I> TGestionAdministrationADistance::NotificationConsolesTcp() {
  if (!TcpOuvert()) return nullptr;
  return FInterlocuteurTcp->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<I>()->Invocateur();
}



// Reads the settings and opens no channel; what hands this object to others waits for
// AfterConstruction.
TGestionAdministrationADistance::TGestionAdministrationADistance(
    const TypeCollaborateursAdministrationADistance& ACollaborateurs, TInterlocuteurServiceCommunication* AInterlocuteurTube,
    const String& AIDComposant)
    : FCollaborateurs(ACollaborateurs), FInterlocuteurTube(AInterlocuteurTube), FIDComposant(AIDComposant),
      FFiltre(Nouveau<TFiltreSocketsParAdresseIp>()) {
  // Must come before Lire: done after it, the title would replace the label found in the settings.
  if (FCollaborateurs.InformationApplication) FNom = FCollaborateurs.InformationApplication->GetTitreApplication();
  TStockageInfosAdministrationADistance::Lire(FCollaborateurs.Persistance.Get(), FNom, FDescriptif, FTcpActif,
                                             FAdresseEcoute, FPortTcp, FBlocsIpAutorises, FEmpreinteCertificat);
  // Needs FNom and FDescriptif as just read.
  MettreAJourDescriptionService();
  // The journal needs both a channel to follow and a folder to write in. It is kept in a field so
  // that Liberer can take the same object out of the subscribers.
  if (FInterlocuteurTube && !FCollaborateurs.DossierDonnees.empty()) {
    FJournalConnexions = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneInterlocuteurTNServeur>(FCollaborateurs.DossierDonnees));
    FInterlocuteurTube->GetAbonnes()->Abonner(FJournalConnexions.Get(), false);
  }
}

// Liberer may already have been called by the owner; its steps test or clear what they release, so
// a second pass finds nothing left to do.
TGestionAdministrationADistance::~TGestionAdministrationADistance() { Liberer(); }

// Without a local interlocutor there are no services, no notifications and no forwarders, and
// ActiverTCP then does nothing but close.
void TGestionAdministrationADistance::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  if (!FInterlocuteurTube) return;
  EnregistrerServices(FInterlocuteurTube->GetListeProxies());
  DeclarerProxiesNotification(
      FInterlocuteurTube->GetGestionnaireInvocateursMultiplesCS(),
      CreerInvocateurNotificationInterlocuteur(FInterlocuteurTube->CommeInterlocuteur(), KRolesNotificationConsoles)
          .Get());
  // A second set of invokers with the update notices alone, for the stop announced to local
  // consoles; the interlocutor's own set would also address the consoles routed through TCP.
  FNotificationsLocales = std::make_unique<TGestionnaireInvocateursMultiplesCS>();
  // The callback reads the TCP interlocutor at each call and gives null while the channel is
  // closed. The invoker keeps a plain pointer to the local interlocutor, so Liberer must destroy
  // this set before it drops that one.
  TDeclProxyNotification::Declarer<TImplNotifCSMiseAJour>(
      FNotificationsLocales.get(),
      TRef<IInvocateurService>(Nouveau<TInvocateurNotificationConsolesLocales>(FInterlocuteurTube.Get(), [this] {
        return TcpOuvert() ? FInterlocuteurTcp->CommeInterlocuteur() : nullptr;
      })).Get());
  AbonnerTransmissions();
}

// Shared by both channels, so a kind of notification added here becomes available on both. The TCP
// side goes through it again at each ActiverTCP, since a new interlocutor comes with its own set.
void TGestionAdministrationADistance::DeclarerProxiesNotification(TGestionnaireInvocateursMultiplesCS* AGestionnaire,
                                                                  IInvocateurService* AInvocateur) {
  TDeclProxyNotification::Declarer<TImplNotifCSMiseAJour>(AGestionnaire, AInvocateur);
  TDeclProxyNotification::Declarer<TImplNotifieurCSProgression>(AGestionnaire, AInvocateur);
  TDeclProxyNotification::Declarer<TImplNotifieurCSAdministrationApplicatifServeur>(AGestionnaire, AInvocateur);
}

// A source that was not supplied is skipped. Each forwarder is also kept in a field, because
// DesabonnerTransmissions needs that same object to detach it and take it out.
void TGestionAdministrationADistance::AbonnerTransmissions() {
  if (FCollaborateurs.ClientSvcMaj) {
    TRef<IAbonneClientSvcMaj> abonne(Nouveau<TAbonneClientSvcMajAdminADistance>(this));
    FCollaborateurs.ClientSvcMaj->Abonner(abonne.Get());
    FAbonneClientSvcMaj = TRef<IInterface>(abonne.Get());
  }
  if (FCollaborateurs.SourceProgression) {
    TRef<IFabriqueProgressionAsync> abonne(Nouveau<TAbonneNotificationsProgression>(this));
    FCollaborateurs.SourceProgression->Abonner(abonne.Get(), false);
    FAbonneProgression = TRef<IInterface>(abonne.Get());
  }
  if (FCollaborateurs.SourceMessagesServeur) {
    TRef<INotificationMessagesServeur> abonne(Nouveau<TAbonneNotificationsMessageServeur>(this));
    FCollaborateurs.SourceMessagesServeur->Abonner(abonne.Get(), false);
    FAbonneMessagesServeur = TRef<IInterface>(abonne.Get());
  }
}

namespace detail_gestion_admin_distance {

// A forwarder detached and taken out of its source; both dropped.
template <class TAbonne, class I, class TSource>
void RetirerAbonneAdminDistance(TRef<IInterface>& AAbonne, TRef<TSource>& ASource) {
  // Gives null when the source was absent and nothing was subscribed; the two references are then
  // simply cleared.
  if (TRef<I> abonne = Supports<I>(AAbonne)) {
    // The cast is unchecked: TAbonne must be the class AbonnerTransmissions created for this
    // field. Detaching comes before unsubscribing, so a call made in between no longer reaches the
    // manager.
    static_cast<TAbonne*>(abonne.Get())->Detacher();
    if (ASource) ASource->Desabonner(abonne.Get());
  }
  AAbonne = nullptr;
  // Drops the manager's own reference in FCollaborateurs, so a second call finds neither forwarder
  // nor source.
  ASource = nullptr;
}

} // namespace detail_gestion_admin_distance

// Mirror of AbonnerTransmissions: a forwarder added there needs its line here, with its exact
// class.
void TGestionAdministrationADistance::DesabonnerTransmissions() {
  RetirerAbonneAdminDistance<TAbonneNotificationsProgression, IFabriqueProgressionAsync>(
      FAbonneProgression, FCollaborateurs.SourceProgression);
  RetirerAbonneAdminDistance<TAbonneNotificationsMessageServeur, INotificationMessagesServeur>(
      FAbonneMessagesServeur, FCollaborateurs.SourceMessagesServeur);
  RetirerAbonneAdminDistance<TAbonneClientSvcMajAdminADistance, IAbonneClientSvcMaj>(FAbonneClientSvcMaj,
                                                                                     FCollaborateurs.ClientSvcMaj);
}

void TGestionAdministrationADistance::EnregistrerServices(TListeProxiesServicesInvocables* AListe) {
  // Stays null without a session manager, and the three services are then created with no session
  // accessor.
  TRef<IAccesseurLectureSessionCourante> session;
  if (FCollaborateurs.GestionSessions) session = FCollaborateurs.GestionSessions->GetAccesseurSessionCourante();
  AjouterService(static_cast<IServiceAdministrationApplicatifServeur*>(Nouveau<TServiceAdministrationApplicatifServeurAS>(
      AListe, session.Get(), this, FCollaborateurs.PolitiqueRapportErreur, FCollaborateurs.TraitementDiffere.Get(),
      FCollaborateurs.GestionArret.Get())));
  // The file system of this machine, and of the servers' machines that
  // register themselves as targets for as long as their link lasts.
  AjouterService(static_cast<IServiceSystemeFichiersADistance*>(Nouveau<TServiceSystemeFichiersADistance>(
      AListe, session.Get(), FCollaborateurs.Persistance.Get(), FCollaborateurs.TailleMaxFichierDistant,
      FInterlocuteurTube ? FInterlocuteurTube->CommeInterlocuteur() : nullptr)));
  AjouterService(static_cast<IServiceASAdministrationDistance*>(
      Nouveau<TServiceASAdministrationDistance>(AListe, session.Get(), this)));
}

// The bits are independent, but their order here matters: the channels come first, then the entry
// in the list of servers, and last the consoles, which are told of a server they can by then find.
// An Exception is journalled and does not reach the caller.
void TGestionAdministrationADistance::Demarrer(uint32_t AOptions) {
  try {
    // The test on FSurveillanceTube keeps a second call from adding a second watcher and timer.
    // The socket is not opened here: if it is found inactive at the first check, about four
    // seconds later, SurveillerTube opens it.
    if ((AOptions & DemarrageOuvrirCanaux) && FInterlocuteurTube && !FSurveillanceTube) {
      TRef<TServiceSurveillanceTubeNommeServeur> service(
          Nouveau<TServiceSurveillanceTubeNommeServeur>([this] { SurveillerTube(); }));
      FSurveillanceTube = TRef<IServiceQuorlin>(service.Get());
      TServicesApplication::Ajouter(FSurveillanceTube.Get(), TypeDeclenchementServiceQuorlin::dsiBouclePrincApp,
                                    TypePrioriteServiceQuorlin::psiIndifferent, true);
      // The loop runs its services when something wakes it: so it is woken
      // at the watcher's pace even when no console comes.
      FMinuterieSurveillance = TBoucle::DuThread().AjouterMinuterie(
          TServiceSurveillanceTubeNommeServeur::KIntervalleMs, [] {});
    }
    if ((AOptions & DemarrageOuvrirCanaux) && FTcpActif) {
      // ActiverTCP throws again after recording its error; caught here, a port already in use does
      // not prevent the declaration and the signals that follow.
      try {
        ActiverTCP(true, true);
      } catch (const Exception&) {
        // Journalled and kept for the consoles by the opening.
      }
    }
    // Writes nothing when TCP is wanted but failed to open; see AnnoncerEtatTcp.
    if ((AOptions & DemarrageOuvrirCanaux) && FInterlocuteurTube) AnnoncerEtatTcp();
    // Sets FVersionPrecedente, which the next step reads: placed after it, the consoles of the
    // previous version would not be told.
    if (AOptions & DemarrageDeclarerServeur) DeclarerServeurAdministrable();
    // SignalerConsoles uses the application's information without a test, hence the condition
    // here.
    if ((AOptions & DemarrageSignalerConsoles) && FCollaborateurs.InformationApplication) {
      // The consoles of the version this server ran before learn that it
      // runs another one now.
      if (!FVersionPrecedente.EstVide()) SignalerConsoles(FVersionPrecedente);
      SignalerConsoles(FCollaborateurs.InformationApplication->GetVersion());
    }
  } catch (const Exception& e) {
    Journaliser(KCategorieApplication, 2, Res(RS_EchecLancementAdministrationADistance) + u" : " + e.Message());
  }
}

// Consoles still being told of the start are followed until Liberer.
void TGestionAdministrationADistance::Arreter() {
  // The local socket is the owner's; the TCP channel stays as it is.
  ArreterSurveillanceTube();
}

// To be called on the thread that called Demarrer: the timer belongs to that thread's loop and is
// looked up there by its number.
void TGestionAdministrationADistance::ArreterSurveillanceTube() {
  if (!FSurveillanceTube) return;
  TBoucle::DuThread().SupprimerMinuterie(FMinuterieSurveillance);
  FMinuterieSurveillance = 0;
  // Detached before it is removed, so a turn of the loop that still holds the service runs it
  // without effect.
  static_cast<TServiceSurveillanceTubeNommeServeur*>(FSurveillanceTube.Get())->Detacher();
  TServicesApplication::Enlever(FSurveillanceTube.Get());
  FSurveillanceTube = nullptr;
}

// Handles three states: active with its file in place, where nothing is done; active with the file
// gone or replaced, where it is closed and opened again; inactive, where it is opened.
void TGestionAdministrationADistance::SurveillerTube() {
  if (!FInterlocuteurTube) return;
  TRef<IConnecteurInterlocuteur> connecteur = FInterlocuteurTube->GetConnecteur();
  if (!connecteur) return;
  // The socket's file, which a cleaner of the runtime folder may have taken
  // away or another program replaced: without it no console reaches the
  // socket that still listens.
  const std::string chemin = CheminSocketTubeNomme(FCollaborateurs.NomTube, DossierExecutionUtilisateur());
  struct stat infos {};
  // lstat does not follow links, so a symbolic link or an ordinary file found at that path does
  // not count as the socket.
  const bool present = !chemin.empty() && ::lstat(chemin.c_str(), &infos) == 0 && S_ISSOCK(infos.st_mode);
  const bool actif = connecteur->EstActif();
  // An inode of 0 means none is known yet and skips the comparison. With 512 remembered and 530
  // found, the file belongs to another socket and ours can no longer be reached by its name.
  const bool perdu =
      actif && (!present || (FInodeSocketTube != 0 && static_cast<int64_t>(infos.st_ino) != FInodeSocketTube));
  try {
    if (perdu) {
      Journaliser(KCategorieApplication, 2, Res(RS_SocketLocaleRecreee));
      // Forgotten before reopening, since the new socket gets a file of its own; kept, the old
      // number would make the next check see another loss.
      FInodeSocketTube = 0;
      connecteur->Activer(false);
    }
    if (perdu || !actif) connecteur->Activer(true);
  } catch (const Exception& e) {
    // Nothing else to undo: the next check, four seconds later, finds the state again and makes
    // another attempt.
    Journaliser(KCategorieApplication, 2, Res(RS_EchecLancementAdministrationADistance) + u" : " + e.Message());
    return;
  }
  // Not done after a loss: infos was read before the socket was made again, so the new inode is
  // learnt at the next check.
  if (!perdu && present && FInodeSocketTube == 0) FInodeSocketTube = static_cast<int64_t>(infos.st_ino);
}

// Does nothing when the special folder or the application's information was not supplied, as in
// DeclarerServeurAdministrable.
void TGestionAdministrationADistance::MettreAJourVersionInstallation() {
  if (!FCollaborateurs.DossierSpecial || !FCollaborateurs.InformationApplication) return;
  TPersistanceInfosServeursAdministres liste(
      FCollaborateurs.InformationApplication.Get(),
      TPersistanceInfosServeursAdministres::NomFichier(FCollaborateurs.DossierSpecial.Get(), FIDComposant),
      FCollaborateurs.GroupeAdministration);
  liste.MettreAJourVersionInstallation(CheminExecutable(), FCollaborateurs.InformationApplication->GetVersion());
}

// With the base "Serveur", "Paris" and "Test" give "Serveur (Paris - Test)", "Paris" alone gives
// "Serveur (Paris)", and two blank labels give "Serveur".
String TGestionAdministrationADistance::DescriptionService(const String& ADescriptionBase, const String& ANom,
                                                           const String& ADescriptif) {
  const String nom = Trim(ANom);
  const String descriptif = Trim(ADescriptif);
  // In the second case at least one text is empty, so joining them yields the other one, or
  // nothing.
  String libelles = !nom.empty() && !descriptif.empty() ? nom + u" - " + descriptif : nom + descriptif;
  if (!libelles.empty()) libelles = u" (" + libelles + u")";
  return ADescriptionBase + libelles;
}

// Does nothing when the program is not installed as a service. The text starts from the
// description in the parameters, not from the one already installed, so repeated calls do not pile
// up labels.
void TGestionAdministrationADistance::MettreAJourDescriptionService() {
  if (!FCollaborateurs.ParametresService) return;
  const String service = FCollaborateurs.ParametresService->GetIdentifiant();
  if (service.empty() || !TServiceControlManager::ServiceNTEstInstalle(service)) return;
  TServiceControlManager::ChangerDescriptionServiceNT(
      service, DescriptionService(FCollaborateurs.ParametresService->GetDescription(), FNom, FDescriptif));
}

String TGestionAdministrationADistance::CheminExecutable() const {
  // With an error code read_symlink does not throw; a failure gives an empty path.
  std::error_code erreur;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erreur);
  return erreur ? String() : Utf8VersChaine(exe.string());
}

// Called at the start and again when the labels change, so the entry in the machine's list follows
// them.
void TGestionAdministrationADistance::DeclarerServeurAdministrable() {
  if (!FCollaborateurs.DossierSpecial || !FCollaborateurs.InformationApplication) return;
  IInformationApplication* information = FCollaborateurs.InformationApplication.Get();
  TPersistanceInfosServeursAdministres liste(
      information, TPersistanceInfosServeursAdministres::NomFichier(FCollaborateurs.DossierSpecial.Get(), FIDComposant),
      FCollaborateurs.GroupeAdministration);
  TypeInfosServeurAdministre infos;
  infos.NomTubeNomme = FCollaborateurs.NomTube;
  infos.Nom = FNom;
  infos.Descriptif = FDescriptif;
  infos.IdentifiantServiceWindows = FCollaborateurs.IdentifiantService;
  // Kept as it is: Linux names are case-sensitive.
  infos.CheminCompletExe = CheminExecutable();
  infos.Version = information->GetVersion();
  infos.Plateforme = information->GetPlateforme();
  // Filled by AjouterInfosServeur with the version the list held before, and kept for Demarrer,
  // which tells the consoles of that version too.
  TypeVersion ancienne;
  liste.AjouterInfosServeur(infos, ancienne);
  FVersionPrecedente = ancienne;
  liste.MettreAJourVersionInstallation(infos.CheminCompletExe, infos.Version);
}

String TGestionAdministrationADistance::NomDossierDeclarationConsoles(IInformationApplication* AInformation,
                                                                     const String& AIDComposant,
                                                                     const TypeVersion& AVersion) {
  // Three version parts are used and a missing one counts as 0: 24.1 gives a name ending in
  // 24.1.0. Versions that differ in a later part share one folder.
  return Format(u"\\\\.\\pipe\\Quorlin\\%s\\%s\\%s\\%d.%d.%d",
                {CodeProduit(AInformation->GetProduit()), AIDComposant, CodePays(AInformation->GetPaysDistribution()),
                 static_cast<int64_t>(AVersion.GetNumeroOuZero(0)), static_cast<int64_t>(AVersion.GetNumeroOuZero(1)),
                 static_cast<int64_t>(AVersion.GetNumeroOuZero(2))});
}

namespace detail_gestion_admin_distance {

// Follows the consoles being told, on the main loop: every channel event
// stays on the communication thread, the calls are made here.
class TServiceSignalementConsoles : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceSignalementConsoles, TServiceQuorlinNonReentrant)
public:
  explicit TServiceSignalementConsoles(std::function<void()> ASuivre) : FSuivre(std::move(ASuivre)) {}
  // Has no interval of its own: the deadlines are in the entries, and SuivreSignalements returns
  // quickly when there are none.
  bool Executer() override {
    if (FSuivre) FSuivre();
    return true;
  }
  // As for the socket watcher, the callback captures the manager and must be emptied before it
  // goes.
  void Detacher() { FSuivre = nullptr; }

private:
  std::function<void()> FSuivre;
};

// The users' folders of the declaration folder: numeric names of real
// folders (links are not followed) owned by that user.
std::vector<uint32_t> UtilisateursDeclares(const std::string& ADossier) {
  std::vector<uint32_t> uids;
  DIR* d = ::opendir(ADossier.c_str());
  // A missing or unreadable folder means no console to tell, not an error.
  if (!d) return uids;
  while (dirent* e = ::readdir(d)) {
    const std::string nom = e->d_name;
    // Leaves out "." and "..", and limits the length to the ten digits of the largest 32-bit user
    // number, 4294967295, which also keeps std::stoul within range of a 64-bit unsigned long.
    if (nom.empty() || nom.size() > 10 || nom.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat infos;
    if (::fstatat(::dirfd(d), nom.c_str(), &infos, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(infos.st_mode)) continue;
    const unsigned long uid = std::stoul(nom);
    // A folder named 1000 but owned by user 1001 is skipped, so nobody can declare a console in
    // another user's name. A number above the 32-bit range matches no owner and falls out here
    // too.
    if (uid != infos.st_uid) continue;
    uids.push_back(static_cast<uint32_t>(uid));
  }
  ::closedir(d);
  return uids;
}

// The declaration folder of a version below the runtime folder ABase, made
// when missing so that the consoles of the group can make their own folders
// there; the folders above it let the group through.
void PreparerDossierConsoles(const std::string& ABase, const std::string& ADossier, int64_t AGroupe) {
  std::error_code erreur;
  // An existing folder is left as it is, with its owner and mode: the users' folders may already
  // be in it.
  if (std::filesystem::is_directory(ADossier, erreur)) return;
  // Makes the parents alone; the last folder is left to mkdir below, which sets its mode from the
  // start.
  std::filesystem::create_directories(std::filesystem::path(ADossier).parent_path(), erreur);
  if (AGroupe >= 0) DonnerDossiersAuGroupe(ADossier, ABase, static_cast<uint32_t>(AGroupe), 0750);
  // Made closed to others and opened at the end, so it is at no time open to a wrong group. A
  // failure, even because another process made it meanwhile, ends the work.
  if (::mkdir(ADossier.c_str(), 0700) != 0) return;
  // The owner value -1 leaves the owner unchanged. If the group cannot be given, the folder stays
  // private. The mode comes after, by chmod, because the one given to mkdir is reduced by the
  // umask.
  if (AGroupe >= 0 && ::chown(ADossier.c_str(), static_cast<uid_t>(-1), static_cast<gid_t>(AGroupe)) != 0) return;
  ::chmod(ADossier.c_str(), AGroupe >= 0 ? KModeDossierConsoles : 0700);
}

} // namespace detail_gestion_admin_distance

// Makes one attempt per user folder found, without waiting for any of them. The version chooses
// the folder, so the consoles of another version need a call of their own.
void TGestionAdministrationADistance::SignalerConsoles(const TypeVersion& AVersion) {
  const String nom = NomDossierDeclarationConsoles(FCollaborateurs.InformationApplication.Get(), FIDComposant, AVersion);
  const std::string base = DossierExecutionUtilisateur();
  const std::string dossier = CheminSocketTubeNomme(nom, base);
  if (dossier.empty()) return;
  PreparerDossierConsoles(base, dossier, FCollaborateurs.GroupeAdministration);
  for (uint32_t uid : UtilisateursDeclares(dossier))
    SignalerDemarrage(nom + u"\\" + IntToStr(uid) + u"\\" + KSocketDeclaration);
}

// Builds a client for one console's socket and starts connecting; the call to the console is made
// later by SuivreSignalements, once the peer is seen.
void TGestionAdministrationADistance::SignalerDemarrage(const String& ANomTube) {
  auto signalement = std::make_unique<TypeSignalementConsole>();
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  signalement->Timeout = TRef<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(timeout.Get()));
  TRef<IFabriqueInvocateursInterlocuteurs> fabrique(Nouveau<TFabriqueInvocateursInterlocuteurs>(
      KTypeClientsAdministration, FCollaborateurs.Attente.Get(), timeout.Get()));
  signalement->Connecteur = TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurClientTubeNomme>(
      FCollaborateurs.Attente.Get(), ANomTube, fabrique.Get(), VersionEnveloppeProgrammes, KAccesSignalement, 0,
      FCollaborateurs.GroupeAdministration));
  signalement->Interlocuteur = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
      KRolesSignalement, signalement->Connecteur.Get(), FCollaborateurs.Identification.Get(), false, nullptr, nullptr));
  // Set before activation, so the time spent connecting counts in the ten seconds.
  signalement->Echeance = TickCountMs() + KDelaiSignalementMs;
  try {
    signalement->Connecteur->Activer(true);
  } catch (const Exception&) {
    // A console that is not there: nothing to tell, nothing to report.
    FermerSignalement(*signalement);
    return;
  }
  // Queued once activation has succeeded; a console that refused at once has been closed above and
  // is not followed.
  FSignalements.push_back(std::move(signalement));
  // Made at the first signalement and then kept for later ones until Liberer, even while the list
  // is empty.
  if (!FServiceSignalements) {
    TRef<TServiceSignalementConsoles> service(Nouveau<TServiceSignalementConsoles>([this] { SuivreSignalements(); }));
    FServiceSignalements = TRef<IServiceQuorlin>(service.Get());
    TServicesApplication::Ajouter(FServiceSignalements.Get(), TypeDeclenchementServiceQuorlin::dsiBouclePrincApp,
                                  TypePrioriteServiceQuorlin::psiIndifferent, true);
  }
}

void TGestionAdministrationADistance::SuivreSignalements() {
  // A call below waits for its answer: signalements added meanwhile are
  // seen at the next run.
  std::vector<std::unique_ptr<TypeSignalementConsole>> signalements;
  // The loop works on its own list because a call to a console may let SignalerDemarrage or this
  // method run again; adding to the vector being walked would invalidate the iteration.
  signalements.swap(FSignalements);
  for (auto& signalement : signalements) {
    TRef<IInterlocuteur> console;
    // Looks for the image, the interlocutor that stands for the peer; until one is connected there
    // is nobody to call.
    for (const TRef<IInterlocuteur>& i : signalement->Interlocuteur->GetInterlocuteursConnectes())
      if (i->EstImage()) console = i;
    if (console) {
      try {
        // The proxies must be loaded before the service is looked up by its identifier in the list
        // below.
        console->ChargerProxies(nullptr);
        TRef<IServiceSignalerServeurAdministrable> service = Supports<IServiceSignalerServeurAdministrable>(
            console->GetListeProxies()->GetServiceDeGuid(IServiceSignalerServeurAdministrable::IID));
        if (service) service->SignalerDemarrageServeur();
      } catch (const Exception&) {
        // A console that went or does not listen: it finds the server
        // when it next reads the list.
      }
      // Reached after a success and after a failure alike: a console gets one call and is not
      // tried again.
      FermerSignalement(*signalement);
    } else if (!signalement->Connecteur->EstActif() || TickCountMs() >= signalement->Echeance) {
      // Given up in silence, because the connection fell or the time is over; with a deadline of
      // 70000 that happens from 70000 on.
      FermerSignalement(*signalement);
    } else {
      // Neither connected nor overdue: put back for the next turn of the loop.
      FSignalements.push_back(std::move(signalement));
    }
  }
}

// Leaves the entry itself to the caller. Errors of the closing are ignored, as the references are
// dropped in any case, the interlocutor before the connector it was built on.
void TGestionAdministrationADistance::FermerSignalement(TypeSignalementConsole& ASignalement) {
  try {
    if (ASignalement.Interlocuteur) ASignalement.Interlocuteur->Fermer();
  } catch (const Exception&) {
  }
  ASignalement.Interlocuteur = nullptr;
  ASignalement.Connecteur = nullptr;
}

void TGestionAdministrationADistance::Enregistrer() {
  if (!FCollaborateurs.Persistance) return;
  // The fields go in the same order as in the constructor's Lire; a setting added to one must be
  // added to the other.
  TStockageInfosAdministrationADistance::Ecrire(FCollaborateurs.Persistance.Get(), FNom, FDescriptif, FTcpActif,
                                               FAdresseEcoute, FPortTcp, FBlocsIpAutorises, FEmpreinteCertificat);
  FCollaborateurs.Persistance->EcrireFichier();
}

void TGestionAdministrationADistance::SetParametresAdministration(bool AActiver, const String& AAdresseEcoute,
                                                                  uint16_t APortTCP) {
  // Refused before anything is saved: stored, a port the controller cannot
  // open would fail again at every start.  The open channel's own port is
  // not tried: it holds it.
  if (AActiver) VerifierEcoutePossible(AAdresseEcoute, APortTCP, false, !(TcpOuvert() && APortTCP == FPortTcp));
  // The state before the change, kept to restore it after a failure and to tell at the end whether
  // anything is worth announcing.
  const bool ouvert = TcpOuvert();
  const bool actif = FTcpActif;
  const String adresse = FAdresseEcoute;
  const uint16_t port = FPortTcp;
  // The fields are changed before the opening because ActiverTCP takes address and port from them,
  // not from parameters.
  FTcpActif = AActiver;
  FAdresseEcoute = AAdresseEcoute;
  FPortTcp = APortTCP;
  try {
    ActiverTCP(FTcpActif, true);
  } catch (const Exception& e) {
    // Refused all the same (taken meanwhile): the consoles of other
    // machines keep the listener they reach, and the settings stay theirs.
    FTcpActif = actif;
    // With the old values back in the fields, the call below opens the previous listener again, or
    // closes TCP if it was off.
    FAdresseEcoute = adresse;
    FPortTcp = port;
    // A failure here is ignored so that the error reported is the first one, about the address and
    // port the administrator asked for.
    try {
      ActiverTCP(FTcpActif, true);
    } catch (const Exception&) {
    }
    throw Exception(Format(Res(RS_EcouteImpossible_SDS), {AAdresseEcoute, int32_t(APortTCP), EnCoursDePhrase(e.Message())}));
  }
  // Reached after a successful change; a refused one has thrown above and leaves the stored
  // settings untouched.
  Enregistrer();
  // Announced when the channel opened or closed, or when an open one moved, for example from port
  // 4000 to 4001. Saving identical values, or changing the port while TCP is off, writes nothing.
  if (ouvert != TcpOuvert() || (ouvert && (adresse != FAdresseEcoute || port != FPortTcp))) AnnoncerEtatTcp();
}

void TGestionAdministrationADistance::Annoncer(const String& ALigne) const {
  if (FCollaborateurs.Annoncer) FCollaborateurs.Annoncer(ALigne);
}

void TGestionAdministrationADistance::AnnoncerEtatTcp() const {
  // An IPv6 address is put in brackets to set it apart from the port: "::1" is shown as "[::1]".
  const String adresse = FAdresseEcoute.find(u':') == String::npos ? FAdresseEcoute : u"[" + FAdresseEcoute + u"]";
  // Three states, two lines: a channel that is wanted but not open writes nothing here, its error
  // being kept in FErreurTcp.
  if (TcpOuvert()) Annoncer(Format(Res(RS_AnnonceEcouteTcp_SD), {adresse, int32_t(FPortTcp)}));
  else if (!FTcpActif) Annoncer(Res(RS_AnnonceTcpDesactive));
}

// The listener was given this same filter object, so the new blocks apply without closing the
// channel.
void TGestionAdministrationADistance::AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) {
  FBlocsIpAutorises = ABlocsIpAutorisees;
  Enregistrer();
  FFiltre->DefinirBlocs(FBlocsIpAutorises, true);
}

void TGestionAdministrationADistance::GetParametresAdministration(TypeParametresAdministrationDistance& AParametres,
                                                                  TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) {
  // The state that was asked for, not whether the channel is open: when an opening failed, Activer
  // is true and AMessage holds the error.
  AParametres.Activer = FTcpActif;
  AParametres.AdresseEcoute = FAdresseEcoute;
  AParametres.PortTCP = FPortTcp;
  ABlocsIpAutorisees = FBlocsIpAutorises;
  AMessage = FErreurTcp;
}

// Resets the activation and the port; the listening address, the allowed blocks and the
// certificate's fingerprint are kept.
void TGestionAdministrationADistance::InitialiserParametres() {
  const bool ouvert = TcpOuvert();
  FTcpActif = false;
  FPortTcp = FPortTcpParDefaut;
  Enregistrer();
  // Off as the administrator reads it: the consoles of other machines are
  // no longer let in.
  ActiverTCP(FTcpActif, true);
  if (ouvert) AnnoncerEtatTcp();
}

// Port 0 stands for none chosen: the default is then adopted and saved, while a port already set
// is kept. To serve the listener opened by Demarrer, it must be called before it.
void TGestionAdministrationADistance::SetPortTCPParDefaut(uint16_t APort) {
  FPortTcpParDefaut = APort;
  if (FPortTcp != 0) return;
  FPortTcp = APort;
  Enregistrer();
}

TRef<IInterlocuteur> TGestionAdministrationADistance::GetInterlocuteur() {
  return FInterlocuteurTube ? TRef<IInterlocuteur>(FInterlocuteurTube->CommeInterlocuteur()) : TRef<IInterlocuteur>();
}

// The order counts: first what can still call this object, then the TCP channel, and last the
// local interlocutor, which the steps before it still use.
void TGestionAdministrationADistance::Liberer() {
  DesabonnerTransmissions();
  ArreterSurveillanceTube();
  for (auto& signalement : FSignalements) FermerSignalement(*signalement);
  FSignalements.clear();
  if (FServiceSignalements) {
    static_cast<TServiceSignalementConsoles*>(FServiceSignalements.Get())->Detacher();
    TServicesApplication::Enlever(FServiceSignalements.Get());
    FServiceSignalements = nullptr;
  }
  if (FJournalConnexions && FInterlocuteurTube) FInterlocuteurTube->GetAbonnes()->Desabonner(FJournalConnexions.Get());
  FJournalConnexions = nullptr;
  // Needs the local interlocutor to undo the link between the two channels.
  FermerTCP();
  FConnecteurTcp = nullptr;
  FServices.clear();
  // Goes before the local interlocutor, to which its invoker keeps a plain pointer.
  FNotificationsLocales.reset();
  FInterlocuteurTube = nullptr;
}

// Saves first, then brings up to date what shows the labels.
void TGestionAdministrationADistance::AffecterLibelles(const String& ANom, const String& ADescriptif) {
  FNom = ANom;
  FDescriptif = ADescriptif;
  Enregistrer();
  // The service, the list of this machine's servers and the consoles
  // connected show the new labels.
  MettreAJourDescriptionService();
  DeclarerServeurAdministrable();
  if (FInterlocuteurTube)
    FInterlocuteurTube->GetGestionnaireInvocateursMultiplesCS()
        ->GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()
        ->Invocateur()
        ->SurChangementsLibelles(FNom, FDescriptif);
}

// The interlocutor exists from ActiverTCP on, the flag is set at the end of OuvrirTCP; both are
// needed before the channel counts as usable.
bool TGestionAdministrationADistance::TcpOuvert() const { return FInterlocuteurTcp && FTcpOuvert; }

// Uses the certificate named by the configured fingerprint, or else a self-signed one from the
// data folder, issued for this machine's name.
TRef<IInfoIdentificationTLS> TGestionAdministrationADistance::IdentificationTLS() {
  TRef<ICertificat> certificat;
  if (!FEmpreinteCertificat.empty()) {
    TBytes empreinte;
    if (TryHexaVersOctets(FEmpreinteCertificat, empreinte))
      certificat = CertificatParEmpreinteDansMagasin(u"MY", empreinte, {}, true);
    // Covers a fingerprint that is not valid hexadecimal as well as one that is not found. There
    // is no fallback to the self-signed certificate, which would silently present consoles with
    // another one than configured.
    if (!certificat) throw Exception(Res(RS_CertificatTLSIntrouvable));
  } else {
    String dossier = FCollaborateurs.DossierDonnees;
    if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
    certificat = CertificatServeurAutoSigne(dossier + NomFichierCertificatAdministrationADistance, NomHoteAdminDistance());
  }
  // Kept apart from FEmpreinteCertificat, which is the saved choice: written there, the
  // self-signed certificate's fingerprint would be looked up in the store at the next opening.
  FEmpreinteCertificatTcp = EmpreinteEpinglage(certificat.Get());
  return CreerInfoIdentificationTLSServeur(certificat.Get(), false, true);
}

// Can be called in any state, even half built: what is missing is skipped, and errors of unlinking
// or closing are ignored so that the fields are reset in any case.
void TGestionAdministrationADistance::FermerTCP() {
  if (FSuiviConsolesTcp) {
    static_cast<TSuiviConsolesTcp*>(FSuiviConsolesTcp.Get())->Detacher();
    if (FConnecteurTcp) FConnecteurTcp->GetAbonnesCommunication()->Desabonner(FSuiviConsolesTcp.Get());
    FSuiviConsolesTcp = nullptr;
  }
  if (FInterlocuteurTcp) {
    // The link is undone before the closing, while both interlocutors still exist; in Liberer this
    // is why the local one goes last.
    if (FInterlocuteurTube) {
      try {
        DelierInterlocuteurs(FInterlocuteurTube->CommeInterlocuteur(), FInterlocuteurTcp->CommeInterlocuteur());
      } catch (const Exception&) {
      }
    }
    try {
      FInterlocuteurTcp->Fermer();
    } catch (const Exception&) {
    }
  }
  FInterlocuteurTcp = nullptr;
  FConnecteurTcp = nullptr;
  FTcpOuvert = false;
  // Also clears the last error, so a failure must be recorded after this call, as ActiverTCP does
  // in its handler.
  FErreurTcp.clear();
}

// Always builds the channel anew: even with unchanged settings the present listener is closed and
// its consoles are cut off. With AOuvrir false the objects are prepared but do not listen.
void TGestionAdministrationADistance::ActiverTCP(bool AActiver, bool AOuvrir) {
  if (!AActiver || !FInterlocuteurTube) {
    FermerTCP();
    return;
  }
  try {
    // Address, filter and certificate come before FermerTCP: a malformed address or a missing
    // certificate throws while the present listener is still running, and leaves it so.
    const TypeAdresseSocket adresse = AdresseEcouteAdminDistance(FAdresseEcoute, FPortTcp);
    FFiltre->DefinirBlocs(FBlocsIpAutorises, true);
    TRef<IInfoIdentificationTLS> tls = IdentificationTLS();
    FermerTCP();
    TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
    FTimeoutTcp = TRef<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(timeout.Get()));
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(Nouveau<TFabriqueInvocateursInterlocuteurs>(
        KTypeClientsAdministration, FCollaborateurs.Attente.Get(), timeout.Get()));
    FConnecteurTcp = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurServiceCommunication*>(
        Nouveau<TConnecteurServeurSockets>(FCollaborateurs.Attente.Get(), FFiltre.Get(), adresse, fabrique.Get(),
                                           VersionEnveloppeProgrammes, tls.Get())));
    FInterlocuteurTcp = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
        KRolesTcp, FConnecteurTcp.Get(), FCollaborateurs.Identification.Get(), true, nullptr, nullptr));
    // Optional: without this function the interlocutor works with no handling of annexed data.
    if (FCollaborateurs.DonneesAnnexes)
      FInterlocuteurTcp->SetGestionDonneesAnnexes(
          FCollaborateurs.DonneesAnnexes(FInterlocuteurTcp->CommeInterlocuteur()).Get());
    DeclarerProxiesNotification(
        FInterlocuteurTcp->GetGestionnaireInvocateursMultiplesCS(),
        CreerInvocateurNotificationInterlocuteur(FInterlocuteurTcp->CommeInterlocuteur(), KRolesNotificationConsoles)
            .Get());
    // Subscribed before the listener opens, so the first channel is already followed. Without an
    // announcer there is nobody to tell and no follower is made.
    if (FCollaborateurs.Annoncer) {
      FSuiviConsolesTcp = TRef<IAbonneCommunication>(Nouveau<TSuiviConsolesTcp>(FCollaborateurs.Annoncer));
      FConnecteurTcp->GetAbonnesCommunication()->Abonner(FSuiviConsolesTcp.Get(), false);
    }
  } catch (const Exception& e) {
    // Kept for GetParametresAdministration, which shows it to the administrator; the exception
    // goes on so that the caller can restore its settings.
    FErreurTcp = e.Message();
    Journaliser(KCategorieHistorique, 2, Format(Res(RS_ErreurActivationAdministrationADistance_S), {e.Message()}));
    throw;
  }
  // Outside the try block, because OuvrirTCP records and journals its own failures: inside, one
  // error would be journalled twice.
  if (AOuvrir) OuvrirTCP();
}

// Listens first, links the two interlocutors next and sets the flag last, so a port that cannot be
// opened leaves no link behind and TcpOuvert stays false.
void TGestionAdministrationADistance::OuvrirTCP() {
  try {
    FInterlocuteurTcp->GetConnecteur()->Activer(true);
    RelierInterlocuteurs(FInterlocuteurTube->CommeInterlocuteur(), FInterlocuteurTcp->CommeInterlocuteur());
    FTcpOuvert = true;
    FErreurTcp.clear();
  } catch (const Exception& e) {
    FErreurTcp = e.Message();
    Journaliser(KCategorieHistorique, 2, Format(Res(RS_ErreurActivationAdministrationADistance_S), {e.Message()}));
    throw;
  }
}

// Called from exception handlers that throw again: an Exception escaping from the journal would
// take the place of the error being reported, so it is dropped.
void TGestionAdministrationADistance::Journaliser(const String& ACategorie, int32_t AStatut, const String& AMessage) {
  if (!FCollaborateurs.JournalEvenement) return;
  try {
    FCollaborateurs.JournalEvenement->AjouterEvenement({ACategorie}, AStatut, AMessage);
  } catch (const Exception&) {
  }
}

} // namespace Quorlin
