/*
 * Answers queries on an earlier mail store by rebuilding a second base from its saved image and
 * the commands logged after it. Each query passes through Boite, which has Ouvrir load the store
 * if it is not open yet and puts off the task that calls Fermer. The second base borrows the
 * token, user and logging extensions of the current one. Two services expose this: the plain one
 * locks and forwards to the consultation registered among the base's extensions, and the callback
 * one goes through the plain one and hands the result to the client's callback.
 */
#include "outbox/ConsultationBEEAnterieure.h"

#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "foundation/DictionnaireExtensions.h"
#include "outbox/GestionBaseBBEE.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "serialisation/SerialisateurParametreCallback.h"

#include <filesystem>

namespace Quorlin {

namespace ConsultationBEEAnterieureDetail {

// The consultation holds a counted reference to this task, so a counted one back would form a
// cycle and neither would be freed. The bare pointer is why the destructor of the consultation
// switches the task off.
class TTachePlanifieeFermetureBEEAnterieure : public TTachePlanifiee {
  QL_CLASSE(TTachePlanifieeFermetureBEEAnterieure, TTachePlanifiee)
public:
  explicit TTachePlanifieeFermetureBEEAnterieure(TConsultationBEEAnterieure* AConsultation)
      : TTachePlanifiee(false, true), FConsultation(AConsultation) {
    // One run per activation is enough: Boite sets a new date and activates the task again at each
    // query.
    SetUneSeuleFois(true);
  }
  void Executer() override { FConsultation->Fermer(); }

private:
  TConsultationBEEAnterieure* FConsultation;  // not counted
};

} // namespace ConsultationBEEAnterieureDetail

using namespace ConsultationBEEAnterieureDetail;

TConsultationBEEAnterieure::TConsultationBEEAnterieure(TInstanciateurBaseBBEE* AInstanciateur,
                                                       TBaseXiBBEE* ABaseCourante, const String& AChemin,
                                                       std::shared_ptr<TAccesDisqueMft> AAcces)
    : FInstanciateur(AInstanciateur), FBaseCourante(ABaseCourante), FChemin(AChemin), FAcces(std::move(AAcces)) {
  FTacheFermeture = TRef<ITachePlanifiee>(Nouveau<TTachePlanifieeFermetureBEEAnterieure>(this));
  // Nothing is open yet, so there is nothing to close until Boite activates the task.
  FTacheFermeture->SetActif(false);
}

TConsultationBEEAnterieure::~TConsultationBEEAnterieure() {
  // Switched off first, since the task points to the object being destroyed.
  FTacheFermeture->SetActif(false);
  Fermer();
}

void TConsultationBEEAnterieure::SetChemin(const String& AChemin) {
  // Ouvrir only tests whether a store is open, not which one; without this closing, queries would
  // go on being answered from the old path.
  Fermer();
  FChemin = AChemin;
}

// Tells only that a regular file is there, so opening it may still fail. With the error code, a
// path that cannot be examined gives false instead of an exception.
bool TConsultationBEEAnterieure::PeutConsulter() {
  std::error_code erreur;
  return !FChemin.empty() && std::filesystem::is_regular_file(std::filesystem::path(U8(FChemin)), erreur);
}

// May be called at any stage, even twice or after a half-finished opening, as each member is
// either tested or harmless when null. The net base holds a bare pointer to the store, so it is
// detached and closed first, and the store is destroyed last.
void TConsultationBEEAnterieure::Fermer() {
  if (FNetBase) {
    FNetBase->DefinirMonoFichier(nullptr);
    FNetBase->FermerBase();
    FNetBase->Liberer();
    FNetBase = nullptr;
  }
  delete FBaseXi;
  FBaseXi = nullptr;
  FMonoFichier.reset();
}

bool TConsultationBEEAnterieure::Ouvrir() {
  // FMonoFichier doubles as the "open" mark, which is why every failure below has to reset it
  // through Fermer.
  if (FMonoFichier) return true;
  if (!PeutConsulter()) return false;
  try {
    FMonoFichier = std::make_unique<TMonoFichierTransactionnel>(TypeModeMft::mftAutonome, String(), FChemin, 0, FAcces);
    TBytes octets;
    {
      TParentheseMft parenthese(*FMonoFichier);
      if (FMonoFichier->EstVide() || !FMonoFichier->TryLireValeur<TBytes>(CheminImageBEE, octets, false)) {
        Fermer();
        return false;
      }
      // Commands are numbered from 1 without gaps, and the first missing number ends the reading:
      // with 1, 2 and 4 stored, 4 is not read. They are appended in order, so an image of 1000
      // bytes and commands of 40 and 60 give 1100 bytes to load.
      for (uint32_t i = 1;; ++i) {
        TBytes commandes;
        if (!FMonoFichier->TryLireValeur<TBytes>(CheminCommandeBEE(i), commandes, false)) break;
        octets.insert(octets.end(), commandes.begin(), commandes.end());
      }
    }
    TBaseXi* baseXi = nullptr;
    TNetBase* netBase = nullptr;
    // The bases come back through references to the general pointer types, hence the two locals.
    // The casts are unchecked and rely on this kind of base yielding the BBEE classes.
    FInstanciateur->InstancierBase(GenreBaseBBEEAnterieure, baseXi, netBase);
    FBaseXi = static_cast<TBaseXiBBEE*>(baseXi);
    FNetBase = static_cast<TNetBaseBBEE*>(netBase);
    // The callers are those of the current base: its tokens and its user.
    TDictionnaireExtensions* courantes = FBaseCourante->Extensions();
    TDictionnaireExtensions* extensions = FBaseXi->Extensions();
    for (const TGUID& guid : {IGestionJetonsLoginBBEE::IID, IGestionUtilisateurConnecteBBEE::IID,
                              IJournalisationBEE::IID}) {
      TRef<IInterface> e;
      // An extension the current base lacks is left as the earlier base made it; one it has
      // replaces the other, which is removed first.
      if (courantes->TryGetNonType(guid, e)) {
        extensions->SupprimerExtension(guid);
        extensions->AjouterExtension(guid, e.Get());
      }
    }
    FNetBase->DefinirMonoFichier(FMonoFichier.get());
    TRef<IResultat> r = LireBaseBBEEDepuisOctets(FNetBase, octets);
    // An error result is raised so that a failed load leaves by the same way as the other
    // failures.
    if (r && r->EstErreur()) throw EResultat(r.Get());
    return true;
  } catch (const std::exception&) {
    // The half-built base is dropped, so the next query starts the opening again from the
    // beginning.
    Fermer();
    return false;
  }
}

TRef<IServiceGestionBoiteEnvoiEMail> TConsultationBEEAnterieure::Boite() {
  if (!Ouvrir()) return nullptr;
  // Closed ten minutes after the last query.
  FTacheFermeture->SetActif(false);
  // Each query restarts the delay: one at 10:00 sets the closing at 10:10, another at 10:07 moves
  // it to 10:17.
  FTacheFermeture->SetDateDebut(TTachePlanifiee::Maintenant() + DelaiFermeture);
  FTacheFermeture->SetActif(true);
  return Supports<IServiceGestionBoiteEnvoiEMail>(FBaseXi->GetService(IServiceGestionBoiteEnvoiEMail::IID).Get());
}

// An empty list may mean no mails or a store that could not be opened; the three queries below
// likewise return an empty value in both cases.
std::vector<String> TConsultationBEEAnterieure::DemanderListeEmails() {
  TRef<IServiceGestionBoiteEnvoiEMail> boite = Boite();
  return boite ? boite->DemanderListeEmails() : std::vector<String>();
}

TableauInfoCourriersEnvoyes TConsultationBEEAnterieure::DemanderInfoEmails(const std::vector<String>& AEmails) {
  TRef<IServiceGestionBoiteEnvoiEMail> boite = Boite();
  return boite ? boite->DemanderInfoEmails(AEmails) : TableauInfoCourriersEnvoyes();
}

TypeInfoCourrierEnvoye TConsultationBEEAnterieure::DemanderContenuCourrierEnvoye(const String& AMessageId) {
  TRef<IServiceGestionBoiteEnvoiEMail> boite = Boite();
  return boite ? boite->DemanderContenuCourrierEnvoye(AMessageId) : TypeInfoCourrierEnvoye();
}

std::vector<String> TConsultationBEEAnterieure::DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin) {
  TRef<IServiceGestionBoiteEnvoiEMail> boite = Boite();
  return boite ? boite->DemanderListeEmailsParDate(ADateDebut, ADateFin) : std::vector<String>();
}

// --- the services --------------------------------------------------------------------------------

namespace ConsultationBEEAnterieureDetail {

// Asks for neither session nor token.
constexpr int32_t AutorisationsPeutConsulter = AutorisationSansControleModeExclusif;

} // namespace ConsultationBEEAnterieureDetail

void TServiceConsultationBEEAnterieure::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceConsultationBEEAnterieure>(0));
  // The method is found by its name, which must match the one declared in QL_SERVICE_INVOCABLE.
  // The other methods get no special authorisation here.
  info->GetMethodeParNom(u"PeutConsulter")->AutorisationsSpeciales = AutorisationsPeutConsulter;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

// Looked up at each call rather than kept, so the service follows what is registered with the base
// at that moment.
TRef<IConsultationBEEAnterieure> TServiceConsultationBEEAnterieure::Consultation() const {
  TRef<IConsultationBEEAnterieure> consultation = FBaseBBEE->Extensions()->Get<IConsultationBEEAnterieure>(true);
  if (!consultation) throw Exception(Res(RS_BaseBEEInaccessible));
  return consultation;
}

std::vector<String> TServiceConsultationBEEAnterieure::DemanderListeEmails() {
  // The result must be held in a named variable: a temporary would be destroyed at the end of this
  // line, before the query runs.
  auto verrou = Verrouiller();
  return Consultation()->DemanderListeEmails();
}

TableauInfoCourriersEnvoyes TServiceConsultationBEEAnterieure::DemanderInfoEmails(const std::vector<String>& AEmails) {
  auto verrou = Verrouiller();
  return Consultation()->DemanderInfoEmails(AEmails);
}

TypeInfoCourrierEnvoye TServiceConsultationBEEAnterieure::DemanderContenuCourrierEnvoye(const String& AMessageId) {
  auto verrou = Verrouiller();
  return Consultation()->DemanderContenuCourrierEnvoye(AMessageId);
}

std::vector<String> TServiceConsultationBEEAnterieure::DemanderListeEmailsParDate(TDateTime ADateDebut,
                                                                                  TDateTime ADateFin) {
  auto verrou = Verrouiller();
  return Consultation()->DemanderListeEmailsParDate(ADateDebut, ADateFin);
}

bool TServiceConsultationBEEAnterieure::PeutConsulter() {
  auto verrou = Verrouiller();
  // Does not go through Boite, so it neither opens the store nor puts off its closing.
  return Consultation()->PeutConsulter();
}

TServiceConsultationBEEAnterieureAsync::TServiceConsultationBEEAnterieureAsync(
    TListeProxiesServicesInvocables* AListeProxies, TBaseXiBBEE* ABaseXi, IFabriqueInvocateursInterlocuteurs* AFabrique)
    : TImplemente(AListeProxies, ABaseXi), FFabrique(AFabrique) {}

void TServiceConsultationBEEAnterieureAsync::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceConsultationBEEAnterieureAsync>(0));
  // Ties a serialiser to the "ACallback" parameter of one method; a method added to the interface
  // needs its own line below, with the callback type it declares.
  auto rappel = [&](const char16_t* AMethode, TRef<TSerialisateurParametreCallback> ASerialisateur) {
    info->GetMethodeParNom(AMethode)->DefinirSerialisateurParametre(u"ACallback", ASerialisateur.Get());
  };
  IFabriqueInvocateursInterlocuteurs* f = FFabrique.Get();
  rappel(u"DemanderListeEmails", CreerSerialisateurCallback<ICallbackReceptionListeEmails>(f, 0));
  rappel(u"DemanderInfoEmails", CreerSerialisateurCallback<ICallbackReceptionInfoEmails>(f, 0));
  rappel(u"DemanderContenuCourrierEnvoye", CreerSerialisateurCallback<ICallbackReceptionContenuCourrierEnvoye>(f, 0));
  rappel(u"DemanderListeEmailsParDate", CreerSerialisateurCallback<ICallbackReceptionListeEmails>(f, 0));
  // The callback gets an authorisation of its own, in keeping with a method that asks for no
  // session.
  rappel(u"PeutConsulter", CreerSerialisateurCallback<ICallbackPeutConsulter>(f, AutorisationSansSession));
  info->GetMethodeParNom(u"PeutConsulter")->AutorisationsSpeciales = AutorisationsPeutConsulter;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

// Going through the plain service means that its lock also covers the calls made with callbacks.
TRef<IServiceConsultationBEEAnterieure> TServiceConsultationBEEAnterieureAsync::Consultation() const {
  TRef<IServiceConsultationBEEAnterieure> service = Service<IServiceConsultationBEEAnterieure>();
  if (!service) throw Exception(Res(RS_BaseBEEInaccessible));
  return service;
}

void TServiceConsultationBEEAnterieureAsync::DemanderListeEmails(ICallbackReceptionListeEmails* ACallback) {
  // The lookup is passed as a function, so it runs inside the helper, and a missing service raises
  // there rather than here.
  DemanderListeEmailsParRappelBBEE([this] { return Consultation(); }, ACallback);
}

void TServiceConsultationBEEAnterieureAsync::DemanderInfoEmails(const std::vector<String>& AEmails,
                                                                ICallbackReceptionInfoEmails* ACallback) {
  DemanderInfoEmailsParRappelBBEE([this] { return Consultation(); }, AEmails, ACallback);
}

void TServiceConsultationBEEAnterieureAsync::DemanderContenuCourrierEnvoye(
    const String& AMessageId, ICallbackReceptionContenuCourrierEnvoye* ACallback) {
  DemanderContenuParRappelBBEE([this] { return Consultation(); }, AMessageId, ACallback);
}

void TServiceConsultationBEEAnterieureAsync::DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin,
                                                                        ICallbackReceptionListeEmails* ACallback) {
  DemanderListeEmailsParDateParRappelBBEE([this] { return Consultation(); }, ADateDebut, ADateFin, ACallback);
}

void TServiceConsultationBEEAnterieureAsync::PeutConsulter(ICallbackPeutConsulter* ACallback) {
  // The first function computes the answer and the second delivers it. Both capture by reference,
  // so they must not be kept beyond this call.
  RepondreRappelBBEE(
      ACallback, [&] { return Consultation()->PeutConsulter(); },
      [&](bool APeut) { ACallback->SurReceptionPeutConsulter(APeut); });
}

// --- on the base -----------------------------------------------------------------------------------------

void TInstanciateurBaseBBEE::InstancierServicesConsultation(TNetBaseBBEE* ABase,
                                                            TListeProxiesServicesInvocables* AListe) {
  // Both services go on the same base, as the callback one asks for the plain one at each call.
  ABase->ConserverService(Nouveau<TServiceConsultationBEEAnterieure>(AListe, ABase->BaseBBEE())->CommeInterface());
  ABase->ConserverService(
      Nouveau<TServiceConsultationBEEAnterieureAsync>(AListe, ABase->BaseBBEE(), FabriqueRappels().Get())
          ->CommeInterface());
}

} // namespace Quorlin
