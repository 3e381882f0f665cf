/*
 * Carries a session from creation through invalidation and revalidation to release, and fills it
 * with extensions on the way. Fillers run in AfterConstruction and again in Revalider; those not
 * ready wait in FRemplisseursDiffere for ContinuerRemplissage. Extensions live in two
 * dictionaries, and lookups try the temporary one before the permanent one. Creation, filling,
 * invalidation, revalidation and deletion are told to one trace hook shared by all sessions.
 */
#include "sessions/SessionUtilisateur.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "sessions/I_InformationsSessionApi.h"
#include "sessions/I_InformationsSessionApplicative.h"
#include "sessions/I_InformationsSessionClientExecutable.h"
#include "sessions/I_InformationsSessionClientHttp.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Quorlin {

namespace SessionUtilisateurDetail {

// Guards GTraceur only. The hook is called outside the lock, so it may itself ask for Traceur
// without blocking its own thread.
std::mutex GVerrouTraceur;
// Holds one reference, given back by DefinirTraceur or the late finalisation.
// No destructor of its own: a global with one could be destroyed at exit
// before that finalisation, which would then release it a second time.
ICrochetTraceSessions* GTraceur = nullptr;

// A trace line never makes a session operation fail.
template <class F>
void Tracer(F AEcrire) {
  // The counted reference keeps the hook alive during the call even if another thread replaces it.
  // The null test also covers a hook withdrawn between the reading of the flag and the taking of
  // the lock.
  TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur();
  if (!traceur) return;
  try {
    AEcrire(traceur.Get());
  } catch (...) {
  }
}

void FinaliserTraceur() { TSessionUtilisateur::DefinirTraceur(nullptr); }

// The variable exists for its initialiser: the comma expression registers FinaliserTraceur during
// static initialisation, then yields true.
const bool GFinaliseurInscrit =
    (InscrireClasseFinalisable(&FinaliserTraceur, TypeGenreClasseFinalisable::cfFinalisationTardive), true);

} // namespace SessionUtilisateurDetail

using namespace SessionUtilisateurDetail;

void TSessionUtilisateur::DefinirTraceur(ICrochetTraceSessions* ATraceur) {
  // Declared before verrou because locals are destroyed in reverse order: the mutex is unlocked
  // first, then the old hook is released. A hook whose destructor called Traceur would otherwise
  // wait on a mutex its own thread holds.
  TRef<ICrochetTraceSessions> ancien; // released outside the lock
  std::lock_guard<std::mutex> verrou(GVerrouTraceur);
  ancien = TRef<ICrochetTraceSessions>::Adopter(GTraceur);
  // Detacher leaves the reference with the raw pointer, and the next call takes it back through
  // Adopter, so each hook is released once.
  GTraceur = TRef<ICrochetTraceSessions>(ATraceur).Detacher();
  // Stored under the lock, so that two concurrent callers cannot leave the flag of one with the
  // pointer of the other.
  FTraceurDefini.store(ATraceur != nullptr, std::memory_order_release);
}

// The reference is taken while the lock is held; otherwise the hook could be released between the
// reading of the pointer and the counting.
TRef<ICrochetTraceSessions> TSessionUtilisateur::TraceurSousVerrou() {
  std::lock_guard<std::mutex> verrou(GVerrouTraceur);
  return TRef<ICrochetTraceSessions>(GTraceur);
}

// The fillers are only stored here, as they are handed the session itself and need it complete. A
// null AHorloge falls back to TickCountMs, so FHorloge is called without a test.
TSessionUtilisateur::TSessionUtilisateur(TypeGenreSession AGenreSession, const TGUID& AIdSession,
                                         const TGUID& AJetonReconnexion,
                                         std::vector<TRef<IInterface>> AExtensionsCreation,
                                         const TGUID& AIdInterlocuteur, TQui* AQui,
                                         const TypeInfosQuiSession& AInfosQui,
                                         std::vector<TRef<IRemplisseurSessionUtilisateur>> ARemplisseurs,
                                         uint32_t ADonneeCreation, TypeHorlogeTicks AHorloge)
    : FGenreSession(AGenreSession),
      FIdSession(AIdSession),
      FExtensionsCreation(std::move(AExtensionsCreation)),
      FIdInterlocuteur(AIdInterlocuteur),
      FDerniereActivite(MaintenantUtcMs()),
      FDonneeCreation(ADonneeCreation),
      FJetonReconnexion(AJetonReconnexion.EstVide() ? TGUID::Nouveau() : AJetonReconnexion),
      FQui(AQui),
      FInfosQui(AInfosQui),
      FRemplisseurs(std::move(ARemplisseurs)),
      FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

TSessionUtilisateur::TSessionUtilisateur(TypeGenreSession AGenreSession, const TGUID& AIdSession,
                                         const TGUID& AIdInterlocuteur, TQui* AQui,
                                         const TypeInfosQuiSession& AInfosQui)
    : TSessionUtilisateur(AGenreSession, AIdSession, TGUID(), {}, AIdInterlocuteur, AQui, AInfosQui, {}, 0) {}

void TSessionUtilisateur::AfterConstruction() {
  // Before the base marks the object built: a filler that takes and drops a
  // reference must not free it.
  Tracer([&](ICrochetTraceSessions* T) { T->TracerCreation(this); });
  FRemplisseursDiffere = Remplir(FRemplisseurs);
  TImplemente::AfterConstruction();
}

TSessionUtilisateur::~TSessionUtilisateur() {
  const TGUID id = FIdSession;
  Tracer([&](ICrochetTraceSessions* T) { T->TracerSuppression(id); });
  // The order matters: left to the members' own destruction, FQui would go before the
  // dictionaries, which are declared ahead of it. Here the extensions are let go while the TQui
  // still exists.
  FAbonnesChargementBase.clear();
  FExtensionsTemporaires.Vider();
  FExtensions.Vider();
  FQui.reset();
  FRemplisseursDiffere.clear();
  FRemplisseurs.clear();
}

// VerifierValide comes here for the Invalide state only; a session marked EnFermeture still
// answers.
void TSessionUtilisateur::RefuserInvalide() {
  Tracer([&](ICrochetTraceSessions* T) { T->TracerSessionInvalide(FIdSession); });
  throw Exception(Res(RS_SessionInvalide));
}

// Returns the fillers that are concerned but not ready. Of five fillers, with one not concerned,
// three ready and one not, three run, one is returned and the trace is told 1. Each is asked after
// the earlier ones have run, so it can depend on what they added.
std::vector<TRef<IRemplisseurSessionUtilisateur>> TSessionUtilisateur::Remplir(
    const std::vector<TRef<IRemplisseurSessionUtilisateur>>& ARemplisseurs) {
  std::vector<TRef<IRemplisseurSessionUtilisateur>> differes;
  for (const TRef<IRemplisseurSessionUtilisateur>& remplisseur : ARemplisseurs) {
    if (!remplisseur->EstConcerne(this)) continue;
    if (remplisseur->PeutRemplir(this))
      remplisseur->Remplir(this);
    else
      differes.push_back(remplisseur);
  }
  const int32_t nombre = static_cast<int32_t>(differes.size());
  Tracer([&](ICrochetTraceSessions* T) { T->TracerRemplissage(this, FQui.get(), nombre); });
  return differes;
}

void TSessionUtilisateur::ContinuerRemplissage() {
  if (!FRemplisseursDiffere.empty()) {
    // Fillers still not ready are gathered apart, so the list being walked is not altered.
    // EstConcerne is not asked again.
    std::vector<TRef<IRemplisseurSessionUtilisateur>> restants;
    for (const TRef<IRemplisseurSessionUtilisateur>& remplisseur : FRemplisseursDiffere) {
      if (remplisseur->PeutRemplir(this))
        remplisseur->Remplir(this);
      else
        restants.push_back(remplisseur);
    }
    FRemplisseursDiffere = std::move(restants);
    const int32_t nombre = static_cast<int32_t>(FRemplisseursDiffere.size());
    Tracer([&](ICrochetTraceSessions* T) { T->TracerSuiteRemplissage(this, FQui.get(), nombre); });
  }
  // A subscriber may add extensions: tell a snapshot.
  const std::vector<TRef<IDroitAbonneChargementBase>> abonnes(FAbonnesChargementBase);
  // Reached even when no filler was waiting. A subscriber added during this round is told from the
  // next call on.
  for (const TRef<IDroitAbonneChargementBase>& abonne : abonnes) abonne->SurChargementBase();
}

void TSessionUtilisateur::ViderCaches() {
  if (FQui) FQui->ViderCache();
  // The list holds pointers, since a list of dictionaries would copy them. The extensions stay in
  // place; only their caches are emptied.
  for (TDictionnaireExtensions* dictionnaire : {&FExtensions, &FExtensionsTemporaires})
    for (const TRef<IInterface>& extension : dictionnaire->Valeurs())
      if (TRef<IExtensionSessionAvecCache> cache = Supports<IExtensionSessionAvecCache>(extension)) cache->ViderCache();
}

// A second call raises nothing, but takes a new tick and so restarts the delay that
// EstInvalideDepuisAvant measures.
void TSessionUtilisateur::Invalider() {
  ViderCaches();
  FEtat.store(EtatSession::Invalide, std::memory_order_relaxed);
  FTickInvalidation = FHorloge();
  Tracer([&](ICrochetTraceSessions* T) { T->TracerInvalidation(FIdSession); });
}

// The comparison is strict: for a session invalidated at tick 5000, ATick 5000 gives false and
// 5001 gives true. ATick must come from the same clock as FHorloge.
bool TSessionUtilisateur::EstInvalideDepuisAvant(int64_t ATick) {
  return Etat() == EtatSession::Invalide && FTickInvalidation < ATick;
}

void TSessionUtilisateur::Revalider(const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
                                    const TypeInfosQuiSession& AInfosQui) {
  // Compared before FJetonReconnexion is overwritten below; afterwards the two would be equal.
  const bool jetonChange = AJetonReconnexion != FJetonReconnexion;
  FIdInterlocuteur = AIdInterlocuteur;
  // Must come before Remplir: a filler that calls AjouterExtension would be refused by a session
  // still invalid.
  FEtat.store(EtatSession::Valide, std::memory_order_relaxed);
  FInfosQui = AInfosQui;
  FJetonReconnexion = AJetonReconnexion;
  FTickInvalidation = 0;
  if (FQui) FQui->ViderCache();
  // The rights and the information object go with their interfaces.
  FAbonnesChargementBase.clear();
  FExtensionsTemporaires.Vider();
  FExtensions.Vider();
  Tracer([&](ICrochetTraceSessions* T) { T->TracerRevalidation(this, jetonChange); });
  // Starts from the full list, not from the fillers left waiting, because the extensions added
  // earlier have just been emptied.
  FRemplisseursDiffere = Remplir(FRemplisseurs);
}

TypeGenreSession TSessionUtilisateur::GetGenreSession() {
  VerifierValide();
  return FGenreSession;
}

TGUID TSessionUtilisateur::GetIdInterlocuteur() {
  VerifierValide();
  return FIdInterlocuteur;
}

void TSessionUtilisateur::SetIdInterlocuteur(const TGUID& AIdInterlocuteur) {
  VerifierValide();
  FIdInterlocuteur = AIdInterlocuteur;
}

double TSessionUtilisateur::GetDateDerniereActivite() {
  VerifierValide();
  return UtcMsVersDateTime(FDerniereActivite, false);
}

void TSessionUtilisateur::MarquerActivite() {
  VerifierValide();
  FDerniereActivite = MaintenantUtcMs();
}

uint32_t TSessionUtilisateur::GetDonneeCreation() {
  VerifierValide();
  return FDonneeCreation;
}

// The session keeps ownership, so a caller must hold the session for as long as it uses the
// pointer, which may be null.
TQui* TSessionUtilisateur::GetQui() {
  VerifierValide();
  return FQui.get();
}

// Subscribers also go into their own list, which ContinuerRemplissage walks. It is not searched
// for duplicates: one object added under two GUIDs is told twice.
void TSessionUtilisateur::AjouterExtension(const TGUID& AGuid, IInterface* AExtension) {
  VerifierValide();
  FExtensions.AjouterExtension(AGuid, AExtension);
  if (TRef<IDroitAbonneChargementBase> abonne = Supports<IDroitAbonneChargementBase>(AExtension))
    FAbonnesChargementBase.push_back(abonne);
}

// Does not subscribe the extension to the loading of the base, unlike AjouterExtension.
void TSessionUtilisateur::AjouterExtensionTemporaire(const TGUID& AGuid, IInterface* AExtension) {
  VerifierValide();
  FExtensionsTemporaires.AjouterExtension(AGuid, AExtension);
}

void TSessionUtilisateur::RetirerExtensionTemporaire(const TGUID& AGuid) {
  VerifierValide();
  FExtensionsTemporaires.SupprimerExtension(AGuid);
}

TDictionnaireExtensions* TSessionUtilisateur::Extensions() {
  VerifierValide();
  return &FExtensions;
}

TDictionnaireExtensions* TSessionUtilisateur::ExtensionsTemporaires() {
  VerifierValide();
  return &FExtensionsTemporaires;
}

// Makes no validity check, so temporary extensions can still be dropped after an invalidation.
void TSessionUtilisateur::ViderExtensionsTemporaires() {
  if (!FExtensionsTemporaires.EstVide()) FExtensionsTemporaires.Vider();
}

// AGuid is set as soon as the kind is recognised, even if no object is then found; an unknown kind
// leaves it untouched. Only FExtensions is searched, so a temporary extension cannot stand in for
// the information object.
bool TSessionUtilisateur::GetInformationsSession(TGUID& AGuid, TRef<IInterface>& AInformations) {
  AInformations = nullptr;
  switch (FGenreSession) {
    case TypeGenreSession::gsApplicative:
      AGuid = IInformationsSessionApplicative::IID;
      break;
    case TypeGenreSession::gsClientExecutable:
      AGuid = IInformationsSessionClientExecutable::IID;
      break;
    case TypeGenreSession::gsClientHttp:
      AGuid = IInformationsSessionClientHttp::IID;
      break;
    case TypeGenreSession::gsApi:
      AGuid = IInformationsSessionApi::IID;
      break;
    default:
      return false;
  }
  return FExtensions.TryGetNonType(AGuid, AInformations);
}

TypeInfosQuiSession TSessionUtilisateur::GetInfosQui() {
  VerifierValide();
  return FInfosQui;
}

std::vector<TRef<IInterface>> TSessionUtilisateur::GetExtensionsCreation() {
  VerifierValide();
  return FExtensionsCreation;
}

// Last in, first out: after A and then B are pushed, the calls give B, A, then null.
TRef<ISessionUtilisateur> TSessionUtilisateur::DepilerSessionImpersonnalisee() {
  if (FSessionsImpersonnalisees.empty()) return nullptr;
  TRef<ISessionUtilisateur> session = std::move(FSessionsImpersonnalisees.back());
  FSessionsImpersonnalisees.pop_back();
  return session;
}

void TSessionUtilisateur::EmpilerSessionImpersonnalisee(ISessionUtilisateur* ASession) {
  FSessionsImpersonnalisees.emplace_back(ASession);
}

bool TSessionUtilisateur::ConnaitExtension(const TGUID& AGuid) {
  VerifierValide();
  return FExtensionsTemporaires.Connait(AGuid) || FExtensions.Connait(AGuid);
}

// A temporary extension hides a permanent one of the same GUID until it is removed.
bool TSessionUtilisateur::TryGetExtension(const TGUID& AGuid, TRef<IInterface>& AExtension) {
  VerifierValide();
  AExtension = nullptr;
  return FExtensionsTemporaires.TryGetNonType(AGuid, AExtension) || FExtensions.TryGetNonType(AGuid, AExtension);
}

TQuiApplication::TQuiApplication(IInformationApplication* AInformationApplication)
    : FInformationApplication(AInformationApplication) {}

// Defined here because the header only forward-declares IInformationApplication, and releasing the
// reference needs the full type.
TQuiApplication::~TQuiApplication() = default;

// The requested format is ignored, and the name is empty when there is no application object.
String TQuiApplication::GetNom(uint8_t) {
  return FInformationApplication ? FInformationApplication->TexteVersion(4, otvTitre | otvPlateforme) : String();
}

} // namespace Quorlin
