/*
 * Builds the outbox base, puts its services on the base's own peer and opens it from its store.
 * InstancierBase creates the tables and then the persisted base over them;
 * ActiverInterlocuteurBase later adds the services, once per base. A current base also receives
 * its annex data managers and is published, while another kind stops after its services.
 * OuvrirBaseBBEE reads or creates the content, and only then directs later changes to the store.
 */
#include "outbox/InstanciateurBaseBBEE.h"

#include "database/persistence/NetDatabaseFormatter.h"
#include "foundation/DictionnaireExtensions.h"
#include "outbox/FichierNetBaseBBEE.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

namespace Quorlin {

void TVerificateurBaseBBEE::DeclarerVerificateursTables() {
  // The cast is unchecked, so the verifier must be given a TBaseXiBBEE, as InstancierBase makes.
  // Senders have no verifier here: the other rows refer to them, directly or through a mail.
  auto* base = static_cast<TBaseXiBBEE*>(FBaseXi);
  AjouterVerificateurTable(Nouveau<TVerificateurCleChiffrement>(FBaseXi, base->ClesChiffrement()));
  AjouterVerificateurTable(Nouveau<TVerificateurDestinataire>(FBaseXi, base->Destinataires()));
  AjouterVerificateurTable(Nouveau<TVerificateurEmail>(FBaseXi, base->Emails()));
  AjouterVerificateurTable(Nouveau<TVerificateurQuestionSecrete>(FBaseXi, base->QuestionsSecretes()));
}

TInstanciateurBaseBBEE::TInstanciateurBaseBBEE(IInformationApplication* AInformationApplication,
                                               int32_t AOptionNotification)
    : TCustomInstanciateurBase(AInformationApplication, nullptr), FOptionNotification(AOptionNotification) {}

void TInstanciateurBaseBBEE::InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) {
  ABaseXi = Nouveau<TBaseXiBBEE>(static_cast<int32_t>(AGenre));
  // Done at creation, before any service exists to look for the journal. A base made before
  // DefinirJournal was called goes without it.
  if (FJournal && ABaseXi->Extensions()) ABaseXi->Extensions()->AjouterExtension(IJournalisationBEE::IID, FJournal.Get());
  ANetBase = Nouveau<TNetBaseBBEE>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
}

TRef<IListeNetFormatterClass> TInstanciateurBaseBBEE::CreerListeFormatters() {
  return TRef<IListeNetFormatterClass>(Nouveau<TListeNetFormatterClassBaseBBEE>(nullptr));
}

TRef<IFichierNetBase> TInstanciateurBaseBBEE::CreerFichierNetBase(TNetBase* ABase) {
  return TRef<IFichierNetBase>(Nouveau<TFichierNetBaseBBEE>(ABase));
}

TRef<IFabriqueInvocateursInterlocuteurs> TInstanciateurBaseBBEE::FabriqueRappels() {
  TRef<IInterlocuteur> reference = GetInterlocuteurReference();
  return reference ? reference->GetFabriqueInvocateurs() : nullptr;
}

void TInstanciateurBaseBBEE::ActiverInterlocuteurBase(TNetBase* ABase) {
  TCustomInstanciateurBase::ActiverInterlocuteurBase(ABase);
  auto* base = dynamic_cast<TNetBaseBBEE*>(ABase);
  // The test keeps a second activation from adding the services twice; a base of another class
  // gets none.
  if (base && !base->ServicesInstancies()) InstancierServices(base);
}

void TInstanciateurBaseBBEE::InstancierServices(TNetBaseBBEE* ABase) {
  IInterlocuteur* interlocuteur = ABase->InterlocuteurPropre();
  TBaseXiBBEE* tables = ABase->BaseBBEE();
  // Without its own peer or its tables the base gets no service, and no error is raised.
  if (!interlocuteur || !tables) return;
  TListeProxiesServicesInvocables* liste = interlocuteur->GetListeProxies();
  ABase->ConserverService(Nouveau<TServiceCleChiffrement>(liste, tables)->CommeInterface());
  ABase->ConserverService(Nouveau<TServiceDestinataire>(liste, tables)->CommeInterface());
  ABase->ConserverService(Nouveau<TServiceEmail>(liste, tables)->CommeInterface());
  ABase->ConserverService(Nouveau<TServiceExpediteur>(liste, tables)->CommeInterface());
  ABase->ConserverService(Nouveau<TServiceQuestionSecrete>(liste, tables)->CommeInterface());
  InstancierServiceAuthentification(ABase, liste);
  InstancierServicesBoiteEnvoi(ABase, liste);
  InstancierServicesConsultation(ABase, liste);
  // An earlier base has its services by now but is not published. For a current one the annex data
  // managers come before publication, so a client's first call already finds them.
  if (ABase->GetGenre() != GenreBaseBBEECourante) return;
  InstallerDonneesAnnexes(ABase);
  DefinirBasePubliee(ABase, GetInterlocuteurReference() != nullptr);
}

// --- the base in its store -------------------------------------------------------------------------

using TFormateurBinaireBBEE = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TRef<IResultat> LireBaseBBEEDepuisOctets(TNetBase* ABase, const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  // Declared after the stream it reads, so it is destroyed first.
  TFormateurBinaireBBEE formateur(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  return ABase->LireBaseDepuisStream(formateur.get(), nullptr, nullptr, 0, nullptr, nullptr);
}

TBytes ImageBaseBBEE(TNetBase* ABase) {
  TBytesStream flux;
  TRef<IResultat> r = ABase->EcrireDansFlux(&flux, 0, 0, 0, nullptr);
  // A failed write throws, so no partial image is returned to be stored.
  if (r && r->EstErreur()) throw EResultat(r.Get());
  return flux.ExtraireBytes();
}

TRef<IResultat> OuvrirBaseBBEE(TNetBaseBBEE* ABase, TStockageBaseBBEE* AStockage) {
  TRef<IResultat> resultat;
  if (AStockage->ContientBase()) {
    resultat = LireBaseBBEEDepuisOctets(ABase, AStockage->LireBase());
    // The store is left as it was, and direct writing is not turned on for a base that could not
    // be read.
    if (resultat && resultat->EstErreur()) return resultat;
    // Commands are written in the current forms: behind an image of an
    // older version they would be read in the old ones.
    if (TypeVersion::Create(ABase->GetVersionFichier(), 3, true) !=
        TypeVersion::Create(ABase->GetVersionLogiciel(), 3, true))
      AStockage->EcrireImage(ImageBaseBBEE(ABase));
  } else {
    ABase->NouvelleBase(true, nullptr, false);
    AStockage->EcrireImage(ImageBaseBBEE(ABase));
  }
  ABase->DefinirMonoFichier(AStockage->MonoFichier());
  // The writer is set only once the store holds an image in the current form. Example: a 1.0.1
  // file opened by 1.0.2 software has its image rewritten first, so the new commands follow a
  // 1.0.2 image.
  ABase->DefinirRoduruziva(TRef<IEcrivainDirectCommandesModifications>(Nouveau<TEcrivainCommandesBBEE>(AStockage)).Get(),
                           nullptr);
  ABase->SetEcritureDirecte(true);
  return resultat;
}

} // namespace Quorlin
