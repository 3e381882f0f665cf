/*
 * Turns the arrival of a peer image into calls to the registered notifiers, builds the proxies of
 * the administration notifications, and renders results and proxies as text or XML. An image event
 * enters through the nested subscriber, which passes it to its owner; the owner copies its list
 * and calls the notifiers one after the other, with the interlocutor aimed at that image. FVerrou
 * guards the list but is not held during those calls. The DefinirProxies methods all go through
 * one helper, which marks the methods to encrypt before the proxy is made.
 */
#include "application/NotifieursServeur.h"

#include "communication/InterlocuteurServiceCommunication.h"
#include "serialisation/FormateurTexte.h"
#include "foundation/FinDePortee.h"

namespace Quorlin {

// Nested so that it can reach the owner's private SurAjoutIdentifiantImage. It holds a bare
// pointer, which is why the owner unsubscribes it before going away.
class TAbonneurInterlocuteurPourNotifieurInitialisation::TAbonne : public TAbonneInterlocuteurBase {
public:
  explicit TAbonne(TAbonneurInterlocuteurPourNotifieurInitialisation* AProprietaire) : FProprietaire(AProprietaire) {}
  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant) override {
    FProprietaire->SurAjoutIdentifiantImage(AIdentifiant);
  }

private:
  TAbonneurInterlocuteurPourNotifieurInitialisation* FProprietaire;  // outlives the subscription
};

TAbonneurInterlocuteurPourNotifieurInitialisation::TAbonneurInterlocuteurPourNotifieurInitialisation(
    IInterlocuteur* AInterlocuteur)
    : FInterlocuteur(AInterlocuteur), FAbonne(Nouveau<TAbonne>(this)) {
  // Subscribing comes in the body, once the lock and the list are built, because an event may then
  // arrive on another thread. With a nil interlocutor the object keeps its list but hears nothing.
  if (FInterlocuteur) FInterlocuteur->GetAbonnes()->Abonner(FAbonne.Get(), false);
}

TAbonneurInterlocuteurPourNotifieurInitialisation::~TAbonneurInterlocuteurPourNotifieurInitialisation() {
  Detacher();
}

void TAbonneurInterlocuteurPourNotifieurInitialisation::AjouterNotifieur(INotifieurInitialisation* ANotifieur) {
  std::lock_guard garde(FVerrou);
  // Duplicates are not filtered: a notifier added twice is called twice for one image. Images
  // attached earlier are not replayed to it.
  FNotifieurs.emplace_back(ANotifieur);
}

// Compares by pointer and removes the first match, so a notifier added twice needs two removals.
// With three registered, an unknown one gives 3.
int32_t TAbonneurInterlocuteurPourNotifieurInitialisation::RetirerNotifieur(INotifieurInitialisation* ANotifieur) {
  std::lock_guard garde(FVerrou);
  for (auto it = FNotifieurs.begin(); it != FNotifieurs.end(); ++it) {
    if (it->Get() == ANotifieur) {
      FNotifieurs.erase(it);
      return 0;
    }
  }
  return static_cast<int32_t>(FNotifieurs.size());
}

// Empties the list before unsubscribing, so an event that arrives in between finds nobody to call.
// The lock is released before the interlocutor is called. A second call, such as the destructor's
// after an explicit one, stops at the nil test.
void TAbonneurInterlocuteurPourNotifieurInitialisation::Detacher() {
  {
    std::lock_guard garde(FVerrou);
    FNotifieurs.clear();
  }
  if (!FInterlocuteur) return;
  FInterlocuteur->GetAbonnes()->Desabonner(FAbonne.Get());
  FInterlocuteur = TRef<IInterlocuteur>();
}

void TAbonneurInterlocuteurPourNotifieurInitialisation::SurAjoutIdentifiantImage(const TGUID& AIdentifiant) {
  std::vector<TRef<INotifieurInitialisation>> notifieurs;
  TRef<IInterlocuteur> interlocuteur;
  {
    // A notifier may be added or removed while the others are called.
    std::lock_guard garde(FVerrou);
    notifieurs = FNotifieurs;
    interlocuteur = FInterlocuteur;
  }
  if (!interlocuteur) return;
  // The target holds for one greeting only: a notifier that sends nothing (or
  // fails) must not leave the next change of state going to this peer alone.
  TFinDePortee fin([i = interlocuteur.Get()] { i->SetIdImageNotifiee(TGUID()); });
  // The target is set again for each notifier, so one that changes it does not misdirect the next.
  // The local reference keeps the interlocutor alive until the target has been cleared.
  for (const auto& n : notifieurs) {
    interlocuteur->SetIdImageNotifiee(AIdentifiant);
    n->NotifierInitialisation(interlocuteur.Get());
  }
}

String TexteResultatAvecDetail(IResultat* AResultat, uint32_t AOptions) {
  if (!AResultat) return String();
  String texte = AResultat->GetMessage();
  const TTableauResultats details = AResultat->TousLesResultats();
  if (details.empty()) return texte;
  const bool enLigne = (AOptions & KTexteResultatEnLigne) != 0;
  texte += enLigne ? u" (" : u"\r\n\r\n";
  texte += Res(RS_Detail);
  texte += enLigne ? u" " : u"\r\n";
  for (size_t i = 0; i < details.size(); ++i) {
    // On separate lines, "Echec" with details A and B gives "Echec", a blank line, the heading, a
    // blank line, "A", then "B".
    if (!enLigne) texte += u"\r\n";
    else if (i > 0) texte += u" - ";
    texte += details[i]->GetMessage();
  }
  if (enLigne) texte += u")";
  return texte;
}

TRef<IProxyServiceInvocable> ProxyNotificationServeur(TInfoServiceInvocableAuto* AInfo,
                                                      std::initializer_list<const char16_t*> AMethodesChiffrees,
                                                      uint32_t ATypesDeClient) {
  // Holds the description while it is changed and handed on, even if the caller kept no reference.
  TRef<TInfoServiceInvocableAuto> garde(AInfo);
  // The names must be those of methods of the described interface, since the result is used at
  // once.
  for (const char16_t* methode : AMethodesChiffrees)
    AInfo->GetMethodeParNom(methode)->AutorisationsSpeciales = AutorisationChiffrementFixe;
  return ProxyGenerique(AInfo, ATypesDeClient, true);
}

void TImplNotifieurCSAdministrationApplicatifServeur::DefinirProxies() {
  DeclarerProxy(ProxyNotificationServeur(NouvelleInfoServiceInvocable<INotifieurCSAdministrationApplicatifServeur>(0),
                                         {u"SurChangementsLibelles"}, KTypeClientAdministrationControleur)
                    .Get());
}

void TImplNotifieurASIntegrationSaml::DefinirProxies() {
  DeclarerProxy(ProxyNotificationServeur(NouvelleInfoServiceInvocable<INotifASIntegrationSaml>(0),
                                         {u"SurErreurVerificationMetadata", u"SurReussiteVerificationMetadata"},
                                         KTypeClientAdministrationControleur)
                    .Get());
}

void TImplNotifieurCSMessagesServeur::DefinirProxies() {
  DeclarerProxy(ProxyNotificationServeur(NouvelleInfoServiceInvocable<INotificationMessagesServeur>(0),
                                         {u"SurAjoutMessage"}, KTypeClientAdministrationControleur)
                    .Get());
}

void TImplNotifieurCSProgression::DefinirProxies() {
  // The cipher option is given to the service description itself here, so no method is named.
  DeclarerProxy(ProxyNotificationServeur(NouvelleInfoServiceInvocable<IFabriqueProgressionAsync>(AutorisationChiffrementFixe),
                                         {}, KTypeClientAdministrationControleur)
                    .Get());
}

TNotifieurMessagesServeur::TNotifieurMessagesServeur()
    : FNotification(TInvocateurMultiple::Creer<INotificationMessagesServeur>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)) {}

void EcrireTraceProxies(const std::vector<TypeTraceProxies>& AGroupes, TStream* AFlux) {
  std::unique_ptr<TFormateurXml, TLibereurObjet> f(Nouveau<TFormateurXml>(AFlux, false));
  f->EcrireDebutElement(u"ToutProxies");
  for (const TypeTraceProxies& groupe : AGroupes) {
    // The group's name becomes the element's name, so it has to be a valid XML one. A group
    // without proxies still gets its empty element.
    f->EcrireDebutElement(groupe.Nom);
    for (const TRef<IProxyServiceInvocable>& proxy : groupe.TableauProxies) {
      f->EcrireDebutElement(u"Proxy");
      f->EcrireObjet(proxy.Get(), TFSPourTrace::ClasseFormat());
      f->EcrireFinElement();
    }
    f->EcrireFinElement();
  }
  f->EcrireFinElement();
}

} // namespace Quorlin
