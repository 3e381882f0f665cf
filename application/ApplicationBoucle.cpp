#include "application/ApplicationBoucle.h"

#include "application/MessageSimple.h"
#include "common/foundation/ServiceQuorlin.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/I_JournalEvenements.h"
#include "foundation/QLThread.h"
#include "platform/boucle/Boucle.h"

#include <atomic>
#include <cstdio>
#include <exception>

namespace Quorlin {

namespace {
// The loop that ending threads wake; only the main thread's wait installs it.
std::atomic<TBoucle*> GApplicationBoucleReveil{nullptr};
void ApplicationBoucleReveiller(TThread*) {
  if (TBoucle* boucle = GApplicationBoucleReveil.load()) boucle->Reveiller();
}
} // namespace

TAttenteApplicationVcl::TAttenteApplicationVcl()
    : FBoucle(TBoucle::DuThread()), FProprietaire(std::this_thread::get_id()) {
  GApplicationBoucleReveil = &FBoucle;
  TThread::InstallerReveilThreadPrincipal(&ApplicationBoucleReveiller);
}

TAttenteApplicationVcl::~TAttenteApplicationVcl() { CesserReveilThreadPrincipal(); }

void TAttenteApplicationVcl::CesserReveilThreadPrincipal() {
  TBoucle* attendu = &FBoucle;
  if (GApplicationBoucleReveil.compare_exchange_strong(attendu, nullptr))
    TThread::InstallerReveilThreadPrincipal(nullptr);
}

void TAttenteApplicationVcl::Reveiller() {
  if (std::this_thread::get_id() == FProprietaire) {
    FReveilLocal = true;
    return;
  }
  FBoucle.Reveiller();
}

void TAttenteApplicationVcl::Dormir(int64_t ABorneMs) {
  if (FReveilLocal) {
    // Awake already: what is ready in the loop runs, nothing waits.
    FReveilLocal = false;
    FBoucle.Traiter(0);
    return;
  }
  TAttenteBloquante::Dormir(ABorneMs);
}

void TAttenteApplicationVcl::TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) {
  const bool fini = TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
  APeutBloquer = fini;
  ATraitementEffectue = fini;
}

void TAttenteApplicationVcl::DormirSansTours(int64_t ABorneMs) { FBoucle.Traiter(ABorneMs > 0 ? ABorneMs : -1); }

int TAttenteApplicationVcl::DescripteurReveil() { return FBoucle.Descripteur(); }

void TAttenteApplicationVcl::ApresReveil(bool APret) {
  if (APret) FBoucle.Traiter(0);
}

bool TAttenteApplicationVcl::ArretApplicationDemande() { return FBoucle.QuitterDemande(); }

void TApplicationQuorlinVcl::Initialiser() {
  TApplicationQuorlin::Initialiser();
  FAttente = Nouveau<TAttenteApplicationVcl>();
  FReferenceAttente = FAttente;
  AjouterExtension(IAttente::IID, FReferenceAttente.Get());
  TServicesApplication::SetBouclePrincipaleActive(true);
  TServicesApplication::DefinirGestionException([this](const Exception& e) { JournaliserExceptionTravail(e); });
  FGestionExceptionInstallee = true;
}

TApplicationQuorlinVcl::~TApplicationQuorlinVcl() {
  if (FGestionExceptionInstallee) TServicesApplication::DefinirGestionException(nullptr);
}

TBoucle& TApplicationQuorlinVcl::Boucle() const { return TBoucle::DuThread(); }

void TApplicationQuorlinVcl::GererExceptionBoucle(const Exception& AException) {
  if (!AException.Message().empty() && !dynamic_cast<const EAbort*>(&AException))
    AfficherMessageErreur(AException.Message());
}

void TApplicationQuorlinVcl::JournaliserExceptionTravail(const Exception& AException) {
  const String texte = String(AException.ClassName()) + u" - " + AException.Message();
  TRef<IJournalEvenements> journal;
  if (TSingletonDictionnaireExtensions::TryGetExtension(journal) && journal)
    journal->Ecrire(u"Application", Res(RS_PrioriteErreur), texte, String());
  else
    std::fprintf(stderr, "%s\n", ChaineVersUtf8(texte).c_str());
}

void TApplicationQuorlinVcl::ExecuterBoucle() {
  TBoucle& boucle = Boucle();
  TRef<IConditionFinDAttente> condition = CreerConditionAttenteBouclePrincipale();
  while (!boucle.QuitterDemande()) {
    try {
      // Whatever is ready runs first; the services run only when nothing is.
      if (boucle.Traiter(0)) continue;
      const bool inactiviteFinie = TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
      const bool travailRestant = condition->EstRemplie(false, true);
      if (boucle.QuitterDemande() || !inactiviteFinie || travailRestant) continue;
      int64_t borne = -1;
      if (FAttente && FAttente->ReveilSurInactiviteLongueActif()) borne = DelaiReveilSurInactiviteLongue;
      if (FAttente) FAttente->DormirBouclePrincipale(borne);
      else boucle.Traiter(borne);
    } catch (const Exception& e) {
      GererExceptionBoucle(e);
    } catch (...) {
      // An error of the system (out of descriptors, say) that a timer or a
      // watched socket let through: reported like the others, the loop goes
      // on.
      GererExceptionBoucle(*CopieExceptionCourante());
    }
  }
  SurMessageQuitter();
  // A last pass of the main-loop services.
  condition->EstRemplie(true, true);
}

void TApplicationQuorlinVcl::Lancer() {
  std::exception_ptr echec;
  try {
    bool demarre = false;
    try {
      Demarrer();
      demarre = true;
    } catch (const EAbort&) {
      Boucle().Quitter();
    } catch (const Exception& e) {
      SignalerEchecDemarrage(e);
      Boucle().Quitter();
    } catch (const std::exception&) {
      SignalerEchecDemarrage(*CopieExceptionCourante());
      Boucle().Quitter();
    }
    if (demarre) ExecuterBoucle();
  } catch (...) {
    echec = std::current_exception();
  }
  TerminerLancement(echec);
}

void TApplicationQuorlinVcl::SignalerEchecDemarrage(const Exception& AException) {
  if (!AException.Message().empty()) AfficherMessageInformation(AException.Message());
}

void TApplicationQuorlinVcl::TerminerLancement(std::exception_ptr AEchec) {
  // The stop hook runs however the run ended.
  TServicesApplication::Arreter(TypeDeclenchementServiceQuorlin::dsiBouclePrincApp);
  TServicesApplication::SetBouclePrincipaleActive(false);
  try {
    Arreter();
  } catch (...) {
    if (!AEchec) AEchec = std::current_exception();
  }
  TServicesApplication::Arreter(TypeDeclenchementServiceQuorlin::dsiIdle);
  if (AEchec) std::rethrow_exception(AEchec);
}

void TApplicationQuorlinVcl::SignalerEchecInitialisation(StringView, const String& AMessage) {
  if (!AMessage.empty()) AfficherMessageErreur(AMessage);
}

void TApplicationQuorlinVcl::SignalerEchecExecution(StringView, const String& AMessage) {
  if (!AMessage.empty()) AfficherMessageErreur(AMessage);
}

void TApplicationQuorlinVcl::Finaliser() {
  // A failed initialise skips the loop, which would have cleared it.
  TServicesApplication::SetBouclePrincipaleActive(false);
  TServicesApplication::DefinirGestionException(nullptr);
  FGestionExceptionInstallee = false;
  SupprimerExtension(IAttente::IID);
  if (FAttente) FAttente->CesserReveilThreadPrincipal();
  FReferenceAttente = nullptr;
  FAttente = nullptr;
  TApplicationQuorlin::Finaliser();
}

} // namespace Quorlin
