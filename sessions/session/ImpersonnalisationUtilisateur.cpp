#include "sessions/session/ImpersonnalisationUtilisateur.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "foundation/TraceSimple.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/session/TraceurSessionsUtilisateurs.h"

namespace Quorlin {

namespace DetailImpersonnalisation {

// Headers whose values open a session or an account.
const char16_t* const EntetesMasques[] = {u"Authorization", u"Cookie", u"Proxy-Authorization",
                                          NomEnteteIdSessionAdministrateur};

bool EnteteMasque(StringView ANom) {
  const String nom = Trim(ANom);
  for (const char16_t* masque : EntetesMasques)
    if (SameText(nom, masque)) return true;
  return false;
}

// The statuses of an automatic request granted in modification.
constexpr uint8_t StatutDemandeAutomatique = 9;
constexpr uint8_t StatutAutoriseModif = 0;
constexpr uint8_t ProtocolePL_Quorlin = 0;

// IQuiUtilisateurUTI, the identity of a user of the user base: declared with
// the user base, which stands above the sessions, so asked by its GUID.
constexpr TGUID IIDQuiUtilisateurUTI = TGUID::De("{7B1A5077-D5AA-48EA-8E72-163AF84FAF64}");

uint32_t IdentUtilisateurUTI(TQui* AQui, bool& AEstUtilisateurUTI) {
  void* p = nullptr;
  AEstUtilisateurUTI = AQui && AQui->QueryInterface(IIDQuiUtilisateurUTI, &p) == S_OK;
  if (AEstUtilisateurUTI) static_cast<IInterface*>(p)->_Release();
  return AQui ? AQui->GetIdent() : 0;
}

} // namespace DetailImpersonnalisation

using namespace DetailImpersonnalisation;

bool SimulationConsoleHebergementPermise() {
#ifdef QUORLIN_CONSTRUCTION_ESSAIS
  return true;
#else
  return false;
#endif
}

bool LireIdSessionAdministrateur(StringView ATexte, TGUID& AIdSession) {
  AIdSession = TGUID();
  return TGUID::Lire(Trim(ATexte), AIdSession);
}

String DescriptionEntetesMasquee(const std::vector<TypeEnteteRequeteHttp>& AEntetes) {
  String r;
  for (const TypeEnteteRequeteHttp& entete : AEntetes) {
    r += entete.Nom;
    r += u" : ";
    r += EnteteMasque(entete.Nom) ? String(u"***") : entete.Valeur;
    r += u"\r\n";
  }
  return r;
}

TImpersonnalisationUtilisateurConsoleHeb::TImpersonnalisationUtilisateurConsoleHeb(
    IGestionSessionsUtilisateurs* AGestionSessions, const String& ADossier, IAdminJournalEvenement* AJournal,
    bool ASimulationPermise)
    : FGestionSessions(AGestionSessions), FJournal(AJournal), FSimulationPermise(ASimulationPermise) {
  String dossier = ADossier;
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  FTrace = std::make_unique<TTraceSimple>(u"DebugConsoleHebergement", dossier + u"DebugConsoleHeb/DebugConsoleHeb.traces",
                                          true, 1, false);
  if (OptionsCommunProduits.TracesSessionsUtilisateurs) {
    FTrace->Effacer();
    FTrace->Activer(1);
  }
}

TImpersonnalisationUtilisateurConsoleHeb::~TImpersonnalisationUtilisateurConsoleHeb() = default;

void TImpersonnalisationUtilisateurConsoleHeb::Tracer(const String& ATexte) { FTrace->Tracer(ATexte, 1); }

uint32_t TImpersonnalisationUtilisateurConsoleHeb::IdentSimule() {
  const uint32_t ident = OptionsCommunProduits.IdentUtilisateurSimuleConsoleHebergement;
  if (ident == 0 || FSimulationPermise) return ident;
  // A production build never lets a setting log somebody in.
  if (!FSimulationSignalee.exchange(true) && FJournal) {
    try {
      FJournal->AjouterEvenement({u"SECURITE"}, 1, Res(RS_SimulationIgnoree));
    } catch (...) {
    }
  }
  return 0;
}

TRef<ISessionUtilisateur> TImpersonnalisationUtilisateurConsoleHeb::SessionSimulee(uint32_t AIdent) {
  TRef<ISessionUtilisateur> session = FGestionSessions->GetSession(IdSessionConsoleSimulee);
  if (session) {
    bool estUTI = false;
    const uint32_t ident = session->EstValide() ? IdentUtilisateurUTI(session->GetQui(), estUTI) : 0;
    if (!session->EstValide() || (estUTI && ident != AIdent)) {
      FGestionSessions->FermerSessionClient(IdSessionConsoleSimulee, nullptr);
      session = nullptr;
    }
  }
  if (!session)
    session = FGestionSessions->CreerSessionClientHttp(IdSessionConsoleSimulee, TGUID(), nullptr,
                                                       StatutDemandeAutomatique, StatutAutoriseModif, 0, AIdent,
                                                       ProtocolePL_Quorlin, false, String());
  return session;
}

bool TImpersonnalisationUtilisateurConsoleHeb::IdentiteImpersonnalisable(ISessionUtilisateur* ASession) {
  if (!ASession->EstValide() || ASession->GetGenreSession() != TypeGenreSession::gsClientHttp) return false;
  TQui* qui = ASession->GetQui();
  bool estUTI = false;
  const uint32_t ident = IdentUtilisateurUTI(qui, estUTI);
  return estUTI || (dynamic_cast<TQuiAdminServeur*>(qui) && ident == IdentAdministrateurServeur);
}

TRef<TInfosUtilisateurConnecte> TImpersonnalisationUtilisateurConsoleHeb::Impersonnaliser(
    IEntetesRequeteHttp* AEchange) {
  if (FTrace->NiveauActivation() > 0)
    Tracer(u"TImpersonnalisationUtilisateurConsoleHeb.Impersonnaliser () : " +
           DescriptionEntetesMasquee(AEchange->GetEntetesRequete()));
  const String texte = AEchange->GetEnteteRequeteParNom(NomEnteteIdSessionAdministrateur);
  TGUID idSession;
  const bool avecEntete = LireIdSessionAdministrateur(texte, idSession);
  if (!avecEntete && !texte.empty()) Tracer(u"Entête mal formée -> ignorée");
  const uint32_t identSimule = avecEntete ? 0 : IdentSimule();
  if (!avecEntete && identSimule == 0) {
    Tracer(u"Pas d'entête trouvée -> pas d'impersonnalisation");
    return nullptr;
  }

  TRef<ISessionUtilisateur> session;
  if (avecEntete) {
    // The identifier is as good as a password: the trace keeps a fingerprint.
    Tracer(Format(u"Entete avec Id Session trouvée. Id session = \"%s\"", {EmpreinteTrace(idSession)}));
    // The null identifier is the application's own session, never lent.
    if (!idSession.EstVide()) session = FGestionSessions->GetSession(idSession);
  } else {
    session = SessionSimulee(identSimule);
  }
  if (!session) {
    Tracer(u"Session non trouvée");
    return nullptr;
  }
  Tracer(u"Session trouvée");
  if (!IdentiteImpersonnalisable(session.Get())) {
    Tracer(u"Pas d'impersonnalisation");
    return nullptr;
  }
  const TypeContexteRestaurationSession contexte = FGestionSessions->GetContexteRestauration();
  // The very session checked above becomes current, not whatever bears its
  // identifier by now.
  FGestionSessions->ChangerSessionCourante(session.Get(), -1);
  return TRef<TInfosUtilisateurConnecte>(Nouveau<TInfosUtilisateurConnecte>(contexte));
}

void TImpersonnalisationUtilisateurConsoleHeb::Restaurer(TRef<TInfosUtilisateurConnecte>& AInfos) {
  if (!AInfos) return;
  TRef<TInfosUtilisateurConnecte> infos = std::move(AInfos);
  AInfos = nullptr;
  FGestionSessions->RestaurerContexte(infos->ContexteSession());
}

} // namespace Quorlin
