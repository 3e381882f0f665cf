/*
 * Scans the user base at each run and notifies users about expiring passwords and temporary PIN
 * codes. On the first and second Thursdays it also checks the number of super administrators, then
 * the password policy. Those two checks do not notify directly: an emitter first puts a request to
 * a service, and only a positive answer makes it send. Both routes end in the notifier's
 * EnvoyerNotification, which creates the notification under the application's identity.
 */
#include "userbase/NotifieurAnalyseSecuriteBaseUTI.h"

#include "application/LiensProduit.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "operations/messages/NotificationProps.h"
#include "platform/rtl/Format.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_NotificationApplicative.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <cmath>

namespace Quorlin {

namespace detail_notifieur_uti {

constexpr double KDureeNotificationEmetteurJours = 5.0;
constexpr const char16_t* KSujetModifierMdp = u"comment-modifier-mdp";
constexpr const char16_t* KSourceNotification = u"notif";

// When this returns false, APolitique has not been filled and callers must not read it. Only the
// policy for administrative accounts is consulted.
bool Politique(TBaseXiUTI* ABase, TypePolitiqueSecurite& APolitique) {
  if (!ABase->PolitiqueSecurite()->ExistePolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif)) return false;
  APolitique = ABase->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  return true;
}

} // namespace detail_notifieur_uti

using namespace detail_notifieur_uti;

// For texts that contain markup; the temporary PIN notice has none and is sent without this
// prefix.
String MarquerTexteHtml(const String& ATexte) { return String(KMarqueurTexteHtml) + u"[0]" + ATexte; }

// --- emitters ----------------------------------------------------------------------------------------

TEmetteurNotification::TEmetteurNotification(TNotifieurAnalyseSecuriteBaseUTI* ANotifieur,
                                             std::vector<uint32_t> ADestinataires)
    : FNotifieur(ANotifieur), FDestinataires(std::move(ADestinataires)) {}

TEmetteurNotification::~TEmetteurNotification() {
  // The request was given a plain pointer to this emitter, so the link is cut before the emitter
  // goes away.
  if (FDemande) FDemande->OublierEmetteur();
}

void TEmetteurNotification::Demarrer(const String& ANumeroClient) {
  // FDemande is set before asking, because an answer given during Demander clears it. The local
  // reference keeps the request alive until that call returns. With no request, nothing is asked
  // and nothing is sent.
  FDemande = FNotifieur->CreerDemande(this);
  if (TRef<IServiceDemandeActivationNotificationDiagnostic> demande = FDemande) demande->Demander(ANumeroClient, Identifiant());
}

void TEmetteurNotification::Liberer() {
  // The field is emptied before the request is told to forget the emitter, so a second call, or
  // the destructor afterwards, finds nothing to do.
  TRef<IServiceDemandeActivationNotificationDiagnostic> demande = std::move(FDemande);
  FDemande = nullptr;
  if (demande) demande->OublierEmetteur();
}

// An error ends the attempt without a notification; the check comes round again on the same
// Thursday of a later month.
void TEmetteurNotification::TraiterErreur(const String&) { FDemande = nullptr; }

void TEmetteurNotification::TraiterReponse(bool AActiver) {
  FDemande = nullptr;
  if (AActiver) Envoyer();
}

void TEmetteurNotification::EnvoyerNotification(const String& ATitre, const String& ATexteHtml) {
  // The five days run from the moment of sending, not from the moment the request was made.
  FNotifieur->EnvoyerNotification(ATitre, MarquerTexteHtml(ATexteHtml),
                                  TTachePlanifiee::Maintenant() + KDureeNotificationEmetteurJours, FDestinataires);
}

void TEmetteurNotificationSuperAdministrateur::Envoyer() {
  const String titre = Res(FNombre == 0 ? RS_AucunSuperAdministrateur : RS_UnSeulSuperAdministrateur);
  EnvoyerNotification(titre, Format(Res(RS_TexteSuperAdministrateur_S),
                                    {FNotifieur->LienDocumentation(IdentifiantNotificationSuperUtilisateur,
                                                                   KSourceNotification)}));
}

void TEmetteurNotificationComplexiteMdp::Envoyer() {
  const String lien = FNotifieur->LienDocumentation(IdentifiantNotificationComplexiteMdp, KSourceNotification);
  // Only the wording depends on the country; title and link subject are the same for both.
  const auto& texte = FPays == TypePaysDistribution::FRANCE ? RS_ComplexiteMdpCnil_S : RS_ComplexiteMdpStandard_S;
  EnvoyerNotification(Res(RS_TitreComplexiteMdp), Format(Res(texte), {lien}));
}

// --- the notifier ------------------------------------------------------------------------------------

TNotifieurAnalyseSecuriteBaseUTI::TNotifieurAnalyseSecuriteBaseUTI(TBaseXiUTI* ABase,
                                                                   std::function<String()> ANumeroClient,
                                                                   ISessionsClientsHttp* ASessions,
                                                                   IInformationApplication* AInformation,
                                                                   TypeFabriqueDemandeActivation AFabrique)
    : FBase(ABase), FNumeroClient(std::move(ANumeroClient)), FSessions(ASessions), FInformation(AInformation),
      FFabrique(std::move(AFabrique)) {}

TNotifieurAnalyseSecuriteBaseUTI::~TNotifieurAnalyseSecuriteBaseUTI() {
  // Emitters point back to this notifier without owning it. Releasing both cuts them off from
  // their requests, so an answer no longer leads back here.
  for (TRef<TEmetteurNotification>* emetteur : {&FEmetteurSuperAdministrateur, &FEmetteurComplexite})
    if (*emetteur) (*emetteur)->Liberer();
}

void TNotifieurAnalyseSecuriteBaseUTI::AfterConstruction() {
  // The inherited step comes first, so the task already exists when the object is registered with
  // the base.
  TNotifieurAnalyseSecuriteBase_::AfterConstruction();
  FBase->EnregistrerObjet(Classe(), this, true);
}

TRef<IServiceDemandeActivationNotificationDiagnostic> TNotifieurAnalyseSecuriteBaseUTI::CreerDemande(
    IEmetteurNotification* AEmetteur) {
  // Without a factory the two Thursday checks still run, but their emitters ask nothing and so
  // never send.
  if (!FFabrique) return nullptr;
  return FFabrique(FSessions.Get(), FInformation.Get(), AEmetteur);
}

String TNotifieurAnalyseSecuriteBaseUTI::LienDocumentation(const String& ASujet, const String& ASource) {
  // Without application information the link is empty, yet the notification that contains it still
  // goes out.
  if (!FInformation) return String();
  return LienDocProduit(FInformation.Get(), ASujet, Res(CodeLangueCourante_RS_SP_CodeLangueIso639_1), ASource);
}

void TNotifieurAnalyseSecuriteBaseUTI::EnvoyerNotification(const String& ATitre, const String& ATexte,
                                                           TDateTime AExpiration,
                                                           const std::vector<uint32_t>& ADestinataires) {
  // Leaves before the impersonation section is entered, so there is nothing to undo.
  if (ADestinataires.empty()) return;
  // A timer is nobody's request: the notification is the application's.
  const TypeContexteImpersonnalisation contexte = FBase->EntrerSectionImpersonnalisationEnTantQueApp();
  // The section is entered before the try, so it is left only if entering succeeded. Both the
  // normal path and the catch leave it once, and the exception then carries on to the caller; a
  // missing service takes that same path.
  try {
    TRef<IServiceNotificationApplicative> service =
        Supports<IServiceNotificationApplicative>(FBase->GetService(IServiceNotificationApplicative::IID));
    if (!service)
      throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S),
                                               {IServiceNotificationApplicative::IID.EnChaine()});
    uint32_t cree = 0;
    service->Creer(TypeGenreNotificationApplicative::GNotifApp_ConseilSecurite, FBase->Chiffrer(ATitre),
                   FBase->Chiffrer(ATexte), AExpiration, ADestinataires, {}, cree);
  } catch (...) {
    FBase->SortirSectionImpersonnalisation(contexte);
    throw;
  }
  FBase->SortirSectionImpersonnalisation(contexte);
}

void TNotifieurAnalyseSecuriteBaseUTI::Analyser() {
  AnalyserUtilisateurs();
  // The user scan runs every time, the other two checks at most on one date a month each: Thursday
  // the 8th gives 2 and checks the policy, Thursday the 15th gives 0.
  switch (RangJeudiDuMois(TTachePlanifiee::Maintenant())) {
  case 1: VerifierSuperAdministrateurs(); break;
  case 2: VerifierComplexiteMdp(); break;
  default: break;
  }
}

void TNotifieurAnalyseSecuriteBaseUTI::AnalyserUtilisateurs() {
  TypePolitiqueSecurite politique;
  // The policy is read only if Politique filled it; without one, or with the "Aucune" setting, no
  // expiry text is sent but the PIN check below still runs.
  const bool expiration = Politique(FBase, politique) &&
                          politique.PolitiqueChangementMotDePassePerime != TypePolitiqueChangementMotDePassePerime::PCMPP_Aucune;
  const TDateTime maintenant = TTachePlanifiee::Maintenant();
  // Next midnight: a run at 05:42 sends notices that lapse at the end of the same day, so
  // tomorrow's run can send updated ones without the two overlapping.
  const TDateTime demain = std::floor(maintenant) + 1.0;
  TXiUtilisateur* table = FBase->Utilisateur();
  for (uint32_t numero : table->Numeros()) {
    const TypeUtilisateur utilisateur = table->Donnees(numero);
    if (expiration) {
      const String texte = TexteExpirationMotDePasse(utilisateur.SecretAuthentification,
                                                     politique.DureeMaximumMotDePasse,
                                                     OptionsCommunProduits.DelaiGraceMotDePasseExpire, maintenant);
      if (!texte.empty()) {
        const String lien = Format(Res(RS_TexteLien_SS), {LienDocumentation(KSujetModifierMdp, String()),
                                                          Res(RS_CommentModifierMdp)});
        EnvoyerNotification(Res(RS_TitreExpirationMdp), MarquerTexteHtml(texte + u"<br/>" + lien), demain, {numero});
      }
    }
    const TypeGestionDoubleAuthentification& double_ = utilisateur.GestionDoubleAuthentification;
    // Independent of the expiry text, so one user may get both notices in the same run.
    if (double_.Temporaire_ && double_.Mode == TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN)
      EnvoyerNotification(Res(RS_TitreCodePINTemporaire), Res(RS_CodePINTemporaire), demain, {numero});
  }
}

void TNotifieurAnalyseSecuriteBaseUTI::Remplacer(TRef<TEmetteurNotification>& AEmetteur,
                                                 TEmetteurNotification* ANouveau) {
  // The previous emitter is released first, so a late answer to its request cannot send an
  // outdated notice beside the new one. The client number is fetched at each start rather than
  // kept.
  if (AEmetteur) AEmetteur->Liberer();
  AEmetteur = TRef<TEmetteurNotification>(ANouveau);
  AEmetteur->Demarrer(FNumeroClient ? FNumeroClient() : String());
}

void TNotifieurAnalyseSecuriteBaseUTI::VerifierSuperAdministrateurs() {
  using FU = TypeFonctionUtilisateur;
  TXiUtilisateur* table = FBase->Utilisateur();
  std::vector<uint32_t> superAdministrateurs;
  bool spr = false;
  for (uint32_t numero : table->Numeros()) {
    const TypeUtilisateur& utilisateur = table->Donnees(numero);
    if (utilisateur.FonctionsUtilisateur.Contient(FU::FU_SuperAdministrateur)) superAdministrateurs.push_back(numero);
    if (utilisateur.FonctionsUtilisateur.Contient(FU::FU_SPRHistorique)) spr = true;
  }
  // At most one is subtracted, however many users carry FU_SPRHistorique. Three super
  // administrators with such a user count as 2 and end the check; two count as 1 and start an
  // emitter. The recipients still include every super administrator found.
  const int32_t nombre = static_cast<int32_t>(superAdministrateurs.size()) - (spr ? 1 : 0);
  if (nombre > 1) return;
  Remplacer(FEmetteurSuperAdministrateur,
            Nouveau<TEmetteurNotificationSuperAdministrateur>(this, std::move(superAdministrateurs), nombre));
}

void TNotifieurAnalyseSecuriteBaseUTI::VerifierComplexiteMdp() {
  TypePolitiqueSecurite politique;
  if (!Politique(FBase, politique)) return;
  // A missing policy or one that already conforms ends the check, and an emitter from an earlier
  // month stays as it was.
  if (PolitiqueMotDePasseConforme(politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse)) return;
  std::vector<uint32_t> superAdministrateurs;
  TXiUtilisateur* table = FBase->Utilisateur();
  for (uint32_t numero : table->Numeros())
    if (table->Donnees(numero).FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur))
      superAdministrateurs.push_back(numero);
  // France is assumed when there is no application information. If no super administrator was
  // found, the request is still made, but the empty recipient list stops the sending.
  const TypePaysDistribution pays = FInformation ? FInformation->GetPaysDistribution() : TypePaysDistribution::FRANCE;
  Remplacer(FEmetteurComplexite,
            Nouveau<TEmetteurNotificationComplexiteMdp>(this, std::move(superAdministrateurs), pays));
}

} // namespace Quorlin
