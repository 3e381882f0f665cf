/*
 * Keeps sent mails for the account the connected user stands for: rows in the mail and recipient
 * tables, and each body sealed as a separate value in the base's transactional store. Calls on the
 * plain mailbox resolve the sender from the connected user, take the lock and, when they touch
 * bodies or change rows, work inside a transaction; failures there are journalled and rethrown.
 * Bulk delivery statuses take another path: they are checked by session, queued in memory, and
 * applied later in batches by an idle task that calls back into the mailbox. The callback variant
 * holds no data and forwards to the plain mailbox of the same base, turning exceptions into error
 * answers.
 */
#include "outbox/ServiceGestionBoiteEnvoiEMail.h"

#include "application/TachePlanifiee.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/UtilitairesSysteme.h"
#include "outbox/GestionDonneesAnnexesBBEE.h"
#include "outbox/InstanciateurBaseBBEE.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "sessions/session/SessionServeurInstallation.h"

#include <cmath>

namespace Quorlin {

namespace ServiceGestionBoiteEnvoiEMailDetail {

constexpr uint8_t VersionCorps = 2;
// 16 bytes select AES-128; both directions refuse a key of another length before using it.
constexpr size_t TailleCleCorps = 16;

// Marked noreturn so that callers can use it as a guard with nothing after it. A wrong key length,
// a body that does not authenticate and a mail of another account all give this same message.
[[noreturn]] void Refuser() { throw Exception(Res(RS_OperationNonAutorisee)); }

TBytes Utf8(const String& ATexte) { return TEncoding::UTF8()->GetBytes(ATexte); }

} // namespace ServiceGestionBoiteEnvoiEMailDetail

using namespace ServiceGestionBoiteEnvoiEMailDetail;

// The result is 1 version byte, 12 nonce bytes, the ciphertext and a 16-byte tag. A text that
// compresses to 200 bytes is therefore stored in 1 + 12 + 200 + 16 = 229 bytes.
TBytes ChiffrerCorpsBBEE(const TBytes& ACle, const String& AMessageId, const String& ACorps) {
  if (ACle.size() != TailleCleCorps) Refuser();
  TBytes clair = Utf8(ACorps);
  // Compression has to come before encryption, as ciphertext does not shrink. It is unconditional,
  // so whoever stores the result needs the mail's EstCompresse to be true for the body to be
  // readable.
  CompresserOctets(clair, TypeFormatZLib::fzZLib, NiveauCompressionZLibParDefaut);
  TBytes stocke(1 + TailleNonceAesGcm);
  stocke[0] = VersionCorps;
  // A new nonce is drawn on each call, including when an existing body is sealed again. Repeating
  // a nonce under the same key would break both the secrecy and the authentication of GCM.
  RemplirAleatoireCrypto(stocke.data() + 1, TailleNonceAesGcm);
  // The MessageId is authenticated but not stored with the body, so a body copied under another
  // mail, or a row whose MessageId changes alone, no longer opens.
  const TBytes associe = Utf8(AMessageId);
  const std::vector<uint8_t> chiffre = ChiffrerAesGcm(ACle.data(), stocke.data() + 1, clair.data(), clair.size(),
                                                      associe.data(), associe.size(), TailleCleCorps);
  // The compressed plaintext is wiped as soon as the ciphertext exists; it cannot be done earlier
  // because the encryption reads this buffer.
  EffacerSecret(clair.data(), clair.size());
  stocke.insert(stocke.end(), chiffre.begin(), chiffre.end());
  return stocke;
}

String DechiffrerCorpsBBEE(const TBytes& ACle, const String& AMessageId, const TBytes& AStocke, bool AEstCompresse) {
  // The shortest accepted body is 1 + 12 + 16 = 29 bytes, an empty ciphertext with its tag. The
  // length test must stay ahead of the version test, which reads the first byte, and it keeps the
  // unsigned subtraction below from wrapping round.
  if (ACle.size() != TailleCleCorps || AStocke.size() < 1 + TailleNonceAesGcm + TailleTagAesGcm ||
      AStocke[0] != VersionCorps)
    Refuser();
  const TBytes associe = Utf8(AMessageId);
  std::vector<uint8_t> clair;
  // The length passed covers ciphertext and tag together. A wrong key, another MessageId or an
  // altered byte makes the tag check fail, and nothing of the text is returned.
  if (!DechiffrerAesGcm(ACle.data(), AStocke.data() + 1, AStocke.data() + 1 + TailleNonceAesGcm,
                        AStocke.size() - 1 - TailleNonceAesGcm, associe.data(), associe.size(), clair, TailleCleCorps))
    Refuser();
  TBytes octets(clair.begin(), clair.end());
  EffacerSecret(clair.data(), clair.size());
  // The flag comes from the mail's row, not from the stored bytes. The limit, 64 << 20 =
  // 67,108,864 bytes, bounds what a small compressed body can expand to.
  if (AEstCompresse) DecompresserOctets(octets, TypeFormatZLib::fzZLib, TailleMaxCorpsBBEE);
  return TEncoding::UTF8()->GetString(octets);
}

// --- the status queue --------------------------------------------------------------------------------

bool TServiceQuorlin_MiseAJourEMail::EntrerInvocation() {
  // Only one invocation may be in progress: a second entry gets false until SortirInvocation
  // brings the counter back to 0. Only an entry that returned true may be matched by
  // SortirInvocation, or the counter goes negative and blocks later entries.
  if (FInvocations != 0) return false;
  FInvocations = 1;
  return true;
}

// Appending keeps arrival order, and batches are taken from the front, so when a recipient is
// queued twice the later status is applied last and wins.
void TServiceQuorlin_MiseAJourEMail::AjouterNouveauxStatuts(const TypeNouveauxStatutsDestinataire& AStatuts) {
  FFile.insert(FFile.end(), AStatuts.begin(), AStatuts.end());
}

// Handles at most one batch per call, which keeps each idle slice and each transaction short. With
// 250 queued statuses, three calls take 100, 100 and 50, and return false, false and true.
bool TServiceQuorlin_MiseAJourEMail::Executer() {
  // Once Oublier has cleared the service this also returns true with entries still queued, since
  // nothing is left that could apply them.
  if (FFile.empty() || !FService) return true;
  const size_t n = std::min(TailleLot, FFile.size());
  TypeNouveauxStatutsDestinataire lot(FFile.begin(), FFile.begin() + std::ptrdiff_t(n));
  // The batch leaves the queue before it is applied, so a status that always fails cannot hold up
  // the ones behind it.
  FFile.erase(FFile.begin(), FFile.begin() + std::ptrdiff_t(n));
  // A failed batch is journalled by the service and not put back.
  try {
    FService->ModifierStatutsDestinatairesLot(lot);
  } catch (const std::exception&) {
  }
  return FFile.empty();
}

// --- the mailbox ---------------------------------------------------------------------------------------

TServiceGestionBoiteEnvoiEMail::TServiceGestionBoiteEnvoiEMail(TListeProxiesServicesInvocables* AListeProxies,
                                                               TNetBaseBBEE* ABase)
    : TImplemente(AListeProxies, ABase->BaseBBEE()), FNetBase(ABase) {
  // The mailbox holds a counted reference to the task, while the task holds a plain pointer back.
  // A counted pointer in both directions would form a cycle and neither object would be destroyed.
  FMiseAJour = TRef<TServiceQuorlin_MiseAJourEMail>(Nouveau<TServiceQuorlin_MiseAJourEMail>(this));
  // No idle task is registered once shutdown of the idle services has begun.
  if (!TServicesApplication::GetArretEnCours(TypeDeclenchementServiceQuorlin::dsiIdle))
    TServicesApplication::Ajouter(FMiseAJour.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                  TypePrioriteServiceQuorlin::psiIndifferent, true);
}

TServiceGestionBoiteEnvoiEMail::~TServiceGestionBoiteEnvoiEMail() {
  // The task is reference counted and may outlive the mailbox if something else still holds it.
  // Clearing its back pointer makes any later Executer return at once instead of calling a
  // destroyed object.
  FMiseAJour->SetActif(false);
  FMiseAJour->Oublier();
  TServicesApplication::Enlever(FMiseAJour.Get());
}

void TServiceGestionBoiteEnvoiEMail::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceGestionBoiteEnvoiEMail>(0));
  // The servers that queue statuses hold no token; their session comes with
  // the call and is checked.
  info->GetMethodeParNom(u"ModifierStatutsDestinataires")->AutorisationsSpeciales = AutorisationSansJetonBBEE;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

// Throws rather than returning null, so callers can dereference the result directly.
TMonoFichierTransactionnel* TServiceGestionBoiteEnvoiEMail::MonoFichier() const {
  TMonoFichierTransactionnel* mf = FNetBase->MonoFichier();
  if (!mf) throw Exception(Res(RS_MonoFichierBoiteAbsent));
  return mf;
}

void TServiceGestionBoiteEnvoiEMail::JournaliserFormat(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  if (FJournal) FJournal->EcrireFormat(AFormat, AArgs);
}

// AAdresse is filled even when the result is 0, meaning the user is known but has no sender row
// yet. A missing connected user is refused here, and the methods that later fetch the mail key
// without a null test rely on this having run first.
uint32_t TServiceGestionBoiteEnvoiEMail::Expediteur(String& AAdresse) {
  TRef<IGestionUtilisateurConnecteBBEE> utilisateur =
      FBaseBBEE->Extensions()->Get<IGestionUtilisateurConnecteBBEE>(true);
  if (!utilisateur) LeverAccesEmailsInterdit();
  const TypeLoginOffusque adresse = utilisateur->GetAdresseExpediteur();
  AAdresse = adresse.GetEnClair();
  return FBaseBBEE->Expediteurs()->ChercherParAdresse(adresse);
}

// Does not check who owns the mail, so callers must have done so. Contenu stays empty, as only the
// content request decrypts the body. Recipient addresses are given twice, as a plain list and
// within the detailed entries, in the same order.
TypeInfoCourrierEnvoye TServiceGestionBoiteEnvoiEMail::Info(uint32_t ANumeroEmail, const String& AAdresseExpediteur) {
  const TypeEmail m = FBaseBBEE->Emails()->Get(ANumeroEmail);
  TypeInfoCourrierEnvoye info;
  info.Sujet = m.Sujet.GetEnClair();
  info.AdresseExpediteur = AAdresseExpediteur;
  info.NomExpediteur = m.NomExpediteur;
  info.MessageId = m.MessageId;
  info.DateEnvoi = m.Date;
  info.ADesPiecesJointes = m.AUnePieceJointe;
  TXiDestinataire* destinataires = FBaseBBEE->Destinataires();
  for (uint32_t n : destinataires->NumerosDeEmail(ANumeroEmail)) {
    const TypeDestinataire d = destinataires->Get(n);
    const String adresse = d.AdresseDestinataire.GetEnClair();
    info.AdressesDestinataires.push_back(adresse);
    info.Destinataires.push_back({adresse, d.GenreDestinataire, d.Statut, d.DerniereErreur, d.NomDestinataire});
  }
  return info;
}

// An unknown MessageId raises the missing-article exception, whereas a mail of another sender
// raises the refusal. Both output parameters are set before either exception can be thrown.
uint32_t TServiceGestionBoiteEnvoiEMail::EmailDuCompte(const String& AMessageId, uint32_t& AExpediteur,
                                                       String& AAdresse) {
  AExpediteur = Expediteur(AAdresse);
  const uint32_t numero = FBaseBBEE->Emails()->ChercherParMessageId(AMessageId);
  if (numero == 0) throw EExceptionArticleInexistant(FBaseBBEE->Emails(), numero);
  // The test for 0 keeps a caller without a sender row from matching a mail whose own sender
  // number is 0.
  if (AExpediteur == 0 || FBaseBBEE->Emails()->Get(numero).NumeroExpediteur != AExpediteur) Refuser();
  return numero;
}

std::vector<String> TServiceGestionBoiteEnvoiEMail::DemanderListeEmails() {
  auto verrou = Verrouiller();
  String adresse;
  const uint32_t expediteur = Expediteur(adresse);
  // An account that has no sender row has sent nothing, so it gets an empty list rather than a
  // refusal.
  return expediteur ? FBaseBBEE->Emails()->MessageIdsDeExpediteur(expediteur) : std::vector<String>();
}

std::vector<String> TServiceGestionBoiteEnvoiEMail::DemanderListeEmailsParDate(TDateTime ADateDebut,
                                                                               TDateTime ADateFin) {
  auto verrou = Verrouiller();
  String adresse;
  const uint32_t expediteur = Expediteur(adresse);
  return expediteur ? FBaseBBEE->Emails()->MessageIdsDeExpediteurEntre(expediteur, ADateDebut, ADateFin)
                    : std::vector<String>();
}

// Unknown mails and mails of other accounts are skipped silently, so the result can be shorter
// than the request and must be matched by MessageId, not by position. Asking for three identifiers
// of which one belongs to the account gives one entry; an identifier asked for twice gives two.
TableauInfoCourriersEnvoyes TServiceGestionBoiteEnvoiEMail::DemanderInfoEmails(const std::vector<String>& AEmails) {
  auto verrou = Verrouiller();
  try {
    String adresse;
    const uint32_t expediteur = Expediteur(adresse);
    TableauInfoCourriersEnvoyes r;
    for (const String& id : AEmails) {
      const uint32_t n = FBaseBBEE->Emails()->ChercherParMessageId(id);
      if (n == 0 || expediteur == 0 || FBaseBBEE->Emails()->Get(n).NumeroExpediteur != expediteur) continue;
      r.push_back(Info(n, adresse));
    }
    // Refuses only when something was asked for and nothing could be given; an empty request gets
    // an empty answer.
    if (!AEmails.empty() && r.empty()) Refuser();
    return r;
  } catch (const std::exception& e) {
    JournaliserFormat(u"%0:s pendant la demande d'informations de %1:d e-mails",
                      {MessageException(e), int32_t(AEmails.size())});
    throw;
  }
}

TypeInfoCourrierEnvoye TServiceGestionBoiteEnvoiEMail::DemanderContenuCourrierEnvoye(const String& AMessageId) {
  auto verrou = Verrouiller();
  // Declared outside the transaction's lambda so that the filled result survives it.
  TypeInfoCourrierEnvoye info;
  try {
    DansUneTransaction([&] {
      uint32_t expediteur = 0;
      String adresse;
      const uint32_t n = EmailDuCompte(AMessageId, expediteur, adresse);
      const TypeEmail m = FBaseBBEE->Emails()->Get(n);
      const TBytes stocke =
          MonoFichier()->LireValeur<TBytes>(CheminCorpsEmailBEE(FBaseBBEE->Emails()->IdentParNumero(n)), false);
      TRef<IGestionUtilisateurConnecteBBEE> utilisateur =
          FBaseBBEE->Extensions()->Get<IGestionUtilisateurConnecteBBEE>(false);
      info = Info(n, adresse);
      // Info must run first, since it replaces the whole structure and would erase a body set
      // before it. The MessageId and the compression flag come from the row, as these are what the
      // body was sealed with.
      info.Contenu = DechiffrerCorpsBBEE(utilisateur->GetCleChiffrement(), m.MessageId, stocke, m.EstCompresse);
    });
  } catch (const std::exception& e) {
    JournaliserFormat(u"%0:s pendant la demande de contenu de l'e-mail %1:s", {MessageException(e), AMessageId});
    throw;
  }
  return info;
}

void TServiceGestionBoiteEnvoiEMail::AjouterEmails(const TypeCourriersSmtp& AEmails) {
  auto verrou = Verrouiller();
  // Declared outside the try block so that the journal entry can name the account; it is still
  // empty if the failure comes before the sender is resolved.
  String adresse;
  try {
    DansUneTransaction([&] {
      const uint32_t expediteur = Expediteur(adresse);
      // Unlike the list requests, adding needs an existing sender row, because each mail is
      // created under its number.
      if (expediteur == 0) Refuser();
      const TBytes cle = FBaseBBEE->Extensions()->Get<IGestionUtilisateurConnecteBBEE>(false)->GetCleChiffrement();
      // One date for the whole call.
      const TDateTime date = TTachePlanifiee::Maintenant();
      TRef<IServiceEmail> emails = Service<IServiceEmail>();
      TRef<IServiceDestinataire> destinataires = Service<IServiceDestinataire>();
      for (const TypeCourrierSmtp& c : AEmails) {
        uint32_t numero = 0;
        emails->Creer(expediteur, c.Identifiant, c.Objet, date, c.Expediteur.Nom, c.AvecAttachement, numero);
        const uint32_t ident = FBaseBBEE->Emails()->IdentParNumero(numero);
        // The path is built from the mail's ident and not from its MessageId, so it stays valid
        // when the MessageId changes. The identifier used for sealing must be the one given to
        // Creer above, or the body could not be opened again.
        MonoFichier()->EcrireValeur<TBytes>(CheminCorpsEmailBEE(ident), ChiffrerCorpsBBEE(cle, c.Identifiant, c.Donnees),
                                            false);
        // Each address is created with the kind of the list it came from: a mail with two direct
        // recipients and one in blind copy leads to three Creer calls.
        for (TypeGenreDestinataireEMail genre : {TypeGenreDestinataireEMail::gdeDirect,
                                                 TypeGenreDestinataireEMail::gdeEnCopie,
                                                 TypeGenreDestinataireEMail::gdeEnCopieCachee})
          for (const TypeNomEtAdresseEMail& d : DestinatairesDeGenre(c.Destinataires, genre)) {
            uint32_t cree = 0;
            destinataires->Creer(numero, d.Adresse, d.Nom, genre, cree);
          }
      }
    });
  } catch (const std::exception& e) {
    JournaliserFormat(u"%0:s pendant l'ajout de %1:d e-mails pour %2:s",
                      {MessageException(e), int32_t(AEmails.size()), adresse});
    throw;
  }
}

// Makes no account check of its own: the single-status method verifies the owner beforehand, and
// batches rely on the caller check made when they were queued. Both callers already hold the lock
// and run it in a transaction.
void TServiceGestionBoiteEnvoiEMail::AppliquerStatut(const TypeNouveauStatutDestinataire& AStatut) {
  const uint32_t email = FBaseBBEE->Emails()->ChercherParMessageId(AStatut.MessageId);
  if (email == 0) throw EExceptionArticleInexistant(FBaseBBEE->Emails(), email);
  TXiDestinataire* table = FBaseBBEE->Destinataires();
  const uint32_t n = table->ChercherDestinataire(email, TypeLoginOffusque::Create(AStatut.AdresseDestinataire));
  // Not a recipient of the mail: nothing to change.
  if (n == 0) return;
  VerifierModificationAutorisee(table, n);
  TypeDestinataire d = table->Get(n);
  // Only the status changes; the article is read whole and written back so that its other fields,
  // such as the last error, are kept.
  d.Statut = AStatut.NouveauStatut;
  table->ModifierArticle(n, d);
}

void TServiceGestionBoiteEnvoiEMail::ModifierStatutDestinataire(const String& AMessageId,
                                                                const String& AAdresseDestinataire,
                                                                TypeStatutDestinataire ANouveauStatut) {
  auto verrou = Verrouiller();
  try {
    DansUneTransaction([&] {
      uint32_t expediteur = 0;
      String adresse;
      // Called only for its checks: it throws if the mail is unknown or belongs to another
      // account. The number is not needed, since AppliquerStatut looks the mail up again.
      EmailDuCompte(AMessageId, expediteur, adresse);
      AppliquerStatut({AMessageId, AAdresseDestinataire, ANouveauStatut});
    });
  } catch (const std::exception& e) {
    JournaliserFormat(u"%0:s pendant la modification du statut du destinataire %1:s de l'e-mail %2:s",
                      {MessageException(e), AAdresseDestinataire, AMessageId});
    throw;
  }
}

void TServiceGestionBoiteEnvoiEMail::ModifierMessageId(const String& AMessageId, const String& ANouveauMessageId) {
  auto verrou = Verrouiller();
  try {
    DansUneTransaction([&] {
      uint32_t expediteur = 0;
      String adresse;
      const uint32_t n = EmailDuCompte(AMessageId, expediteur, adresse);
      TXiEmail* table = FBaseBBEE->Emails();
      VerifierModificationAutorisee(table, n);
      TypeEmail m = table->Get(n);
      // The body is bound to its MessageId: it is sealed again under the new one.
      const String chemin = CheminCorpsEmailBEE(table->IdentParNumero(n));
      TBytes stocke;
      // A mail without a stored body is accepted, and then only its row is renamed.
      if (MonoFichier()->TryLireValeur<TBytes>(chemin, stocke, false)) {
        const TBytes cle = FBaseBBEE->Extensions()->Get<IGestionUtilisateurConnecteBBEE>(false)->GetCleChiffrement();
        // Opening needs the old MessageId, so this must happen before the row's field is
        // overwritten below. Body and row are rewritten in the same transaction because one
        // without the other would leave a body that cannot be opened.
        String corps = DechiffrerCorpsBBEE(cle, m.MessageId, stocke, m.EstCompresse);
        MonoFichier()->EcrireValeur<TBytes>(chemin, ChiffrerCorpsBBEE(cle, ANouveauMessageId, corps), false);
        // The new body is compressed even if the old one was not. Without this, a formerly
        // uncompressed mail would be read back as raw zlib data.
        m.EstCompresse = true;
      }
      m.MessageId = ANouveauMessageId;
      table->ModifierArticle(n, m);
    });
  } catch (const std::exception& e) {
    JournaliserFormat(u"%0:s pendant la modification de l'identifiant de l'e-mail %1:s",
                      {MessageException(e), AMessageId});
    throw;
  }
}

// Returns once the statuses are queued. An unknown MessageId or another failure while applying
// them is therefore seen only in the journal, never by the caller.
void TServiceGestionBoiteEnvoiEMail::ModifierStatutsDestinataires(
    const TypeNouveauxStatutsDestinataire& ANouveauxStatuts) {
  if (!AppelantPeutModifierStatutsBBEE(FBaseBBEE->Extensions()->Get<IGestionSessionsUtilisateurs>(true).Get()))
    Refuser();
  FMiseAJour->AjouterNouveauxStatuts(ANouveauxStatuts);
}

bool AppelantPeutModifierStatutsBBEE(IGestionSessionsUtilisateurs* ASessions) {
  if (!ASessions) return true;
  TRef<ISessionUtilisateur> session = ASessions->GetAccesseurSessionCourante()->GetSessionCourante();
  // A remote call always runs in its caller's session; the process's own
  // work runs in none or in the application's.
  if (!session || !session->EstValide() || session->GetIdSession().EstVide()) return true;
  // Reached only with a valid session that has an identifier. An ordinary user's session fails
  // here and the caller refuses the request.
  return EstSessionServeurInstallation(session.Get());
}

// The first status that throws, for instance one with an unknown MessageId, ends the batch, and
// those after it are not applied. The exception is journalled here and rethrown to Executer, which
// swallows it; a recipient that is merely unknown is skipped without an exception.
void TServiceGestionBoiteEnvoiEMail::ModifierStatutsDestinatairesLot(const TypeNouveauxStatutsDestinataire& AStatuts) {
  auto verrou = Verrouiller();
  try {
    DansUneTransaction([&] {
      for (const TypeNouveauStatutDestinataire& s : AStatuts) AppliquerStatut(s);
    });
  } catch (const std::exception& e) {
    JournaliserFormat(u"%0:s pendant la modification du statuts de %1:d destinataires",
                      {MessageException(e), int32_t(AStatuts.size())});
    throw;
  }
}

// --- the mailbox with callbacks ----------------------------------------------------------------------------

TServiceGestionBoiteEnvoiEMailAsync::TServiceGestionBoiteEnvoiEMailAsync(TListeProxiesServicesInvocables* AListeProxies,
                                                                         TBaseXiBBEE* ABaseXi,
                                                                         IFabriqueInvocateursInterlocuteurs* AFabrique)
    : TImplemente(AListeProxies, ABaseXi), FFabrique(AFabrique) {}

void TServiceGestionBoiteEnvoiEMailAsync::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceGestionBoiteEnvoiEMailAsync>(0));
  // Parameters are bound by name, so the text "ACallback" and the method names must match those in
  // the interface's QL_SERVICE_INVOCABLE list.
  auto rappel = [&](const char16_t* AMethode, TRef<TSerialisateurParametreCallback> ASerialisateur) {
    info->GetMethodeParNom(AMethode)->DefinirSerialisateurParametre(u"ACallback", ASerialisateur.Get());
  };
  IFabriqueInvocateursInterlocuteurs* f = FFabrique.Get();
  rappel(u"DemanderListeEmails", CreerSerialisateurCallback<ICallbackReceptionListeEmails>(f, 0));
  rappel(u"DemanderInfoEmails", CreerSerialisateurCallback<ICallbackReceptionInfoEmails>(f, 0));
  rappel(u"DemanderContenuCourrierEnvoye", CreerSerialisateurCallback<ICallbackReceptionContenuCourrierEnvoye>(f, 0));
  rappel(u"DemanderListeEmailsParDate", CreerSerialisateurCallback<ICallbackReceptionListeEmails>(f, 0));
  // Their answers go back without session or token: a server that queues
  // statuses has no token.
  rappel(u"AjouterEmails", CreerSerialisateurCallback<ICallbackMinimaleServiceBEE>(f, AutorisationSansSession));
  rappel(u"ModifierStatutsDestinataires",
         CreerSerialisateurCallback<ICallbackMinimaleServiceBEE>(f, AutorisationSansSession));
  // Lifts the token requirement on this entry point too; the caller's session is still checked, by
  // the plain mailbox the call is forwarded to.
  info->GetMethodeParNom(u"ModifierStatutsDestinataires")->AutorisationsSpeciales = AutorisationSansJetonBBEE;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

// Looked up on each call instead of being kept. The throw happens inside the guarded call of the
// callback helpers, so a client receives it through SurErreur.
TRef<IServiceGestionBoiteEnvoiEMail> TServiceGestionBoiteEnvoiEMailAsync::Boite() const {
  TRef<IServiceGestionBoiteEnvoiEMail> boite = Service<IServiceGestionBoiteEnvoiEMail>();
  if (!boite) throw Exception(Res(RS_MonoFichierBoiteAbsent));
  return boite;
}

void TServiceGestionBoiteEnvoiEMailAsync::DemanderListeEmails(ICallbackReceptionListeEmails* ACallback) {
  // Passes a function rather than the mailbox itself, so that the lookup also runs under the
  // helper's exception handling. Capturing this is enough because the helper finishes before
  // returning.
  DemanderListeEmailsParRappelBBEE([this] { return Boite(); }, ACallback);
}

void TServiceGestionBoiteEnvoiEMailAsync::DemanderInfoEmails(const std::vector<String>& AEmails,
                                                             ICallbackReceptionInfoEmails* ACallback) {
  DemanderInfoEmailsParRappelBBEE([this] { return Boite(); }, AEmails, ACallback);
}

void TServiceGestionBoiteEnvoiEMailAsync::DemanderContenuCourrierEnvoye(
    const String& AMessageId, ICallbackReceptionContenuCourrierEnvoye* ACallback) {
  DemanderContenuParRappelBBEE([this] { return Boite(); }, AMessageId, ACallback);
}

void TServiceGestionBoiteEnvoiEMailAsync::AjouterEmails(const TypeCourriersSmtp& AEmails,
                                                        ICallbackMinimaleServiceBEE* ACallback) {
  // With a null callback the mails are still added, but neither completion nor failure is reported
  // to the caller.
  TerminerRappelBBEE(ACallback, [&] { Boite()->AjouterEmails(AEmails); });
}

void TServiceGestionBoiteEnvoiEMailAsync::DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin,
                                                                     ICallbackReceptionListeEmails* ACallback) {
  DemanderListeEmailsParDateParRappelBBEE([this] { return Boite(); }, ADateDebut, ADateFin, ACallback);
}

void TServiceGestionBoiteEnvoiEMailAsync::ModifierStatutsDestinataires(
    const TypeNouveauxStatutsDestinataire& ANouveauxStatuts, ICallbackMinimaleServiceBEE* ACallback) {
  // SurFinTraitement here means that the statuses were accepted into the queue, not that they have
  // been written. A refused caller gets SurErreur.
  TerminerRappelBBEE(ACallback, [&] { Boite()->ModifierStatutsDestinataires(ANouveauxStatuts); });
}

// --- on the base -----------------------------------------------------------------------------------------

void TInstanciateurBaseBBEE::InstancierServicesBoiteEnvoi(TNetBaseBBEE* ABase, TListeProxiesServicesInvocables* AListe) {
  // Both services are handed to the same base, which is where the callback variant looks for the
  // plain one when a call arrives.
  ABase->ConserverService(Nouveau<TServiceGestionBoiteEnvoiEMail>(AListe, ABase)->CommeInterface());
  ABase->ConserverService(
      Nouveau<TServiceGestionBoiteEnvoiEMailAsync>(AListe, ABase->BaseBBEE(), FabriqueRappels().Get())->CommeInterface());
}

} // namespace Quorlin
