/*
 * Answers requests to open, seal or generate a base's key block by checking the caller's session
 * and then handing the work to FGestion. The methods that open a block follow one order: empty any
 * pure out parameters, check the session, let FGestion work, then write the journal.
 * JournaliserOuverture builds its line from the session that the check returned. An exception from
 * the check or from FGestion leaves the method before that line, so the journal tells only of
 * openings that succeeded.
 */
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"

#include "foundation/EntitesSgml.h"
#include "common/foundation/InformationApplication.h"
#include "communication/I_AdminJournalEvenement.h"
#include "operations/journals/BornesJournaux.h"
#include "platform/rtl/Format.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

namespace Quorlin {

namespace DetailServiceChiffrementAsym {

const std::vector<String> CategoriesOuverture{u"SECURITE"};

} // namespace DetailServiceChiffrementAsym

using namespace DetailServiceChiffrementAsym;

// AGestion must not be null: the methods use FGestion without testing it, whereas
// JournaliserOuverture tests FJournal.
TServiceChiffrementAsymSecretChiffrementSymetrique::TServiceChiffrementAsymSecretChiffrementSymetrique(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IGestionChiffrementAsymSecretChiffrementSymetrique* AGestion, IAdminJournalEvenement* AJournal)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestion(AGestion), FJournal(AJournal) {}

// One generic proxy serves the whole interface. The narrowing to servers and consoles comes from
// VerifierSessionServeurOuConsole inside each method, so a method added to the interface must call
// it too.
void TServiceChiffrementAsymSecretChiffrementSymetrique::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

// The texts number their arguments from 0. With a workstation, 0 is AOperation, 1 the caller, 2
// the workstation and 3 the base; without one, the base moves to 2. A change to either text must
// keep to its own numbering.
void TServiceChiffrementAsymSecretChiffrementSymetrique::JournaliserOuverture(ISessionUtilisateur* ASession,
                                                                              const String& AOperation) {
  if (!FJournal) return;
  String appelant, poste;
  // The login is preferred and GetNom serves when it is empty. A session without a TQui leaves the
  // caller's name blank, but the line is still written.
  if (TQui* qui = ASession->GetQui()) {
    const String login = qui->GetLogin().GetEnClair();
    appelant = login.empty() ? qui->GetNom(0) : Format(Res(RS_AppelantIdentifiant_S), {TexteExterieurJournal(login)});
  }
  TGUID guid;
  TRef<IInterface> informations;
  ASession->GetInformationsSession(guid, informations);
  bool console = false;
  // Only this interface tells a workstation and an application kind. For another kind of session
  // poste stays empty and console false, which selects the shorter text and the server's own base.
  if (TRef<IInformationsSessionClientExecutable> client = Supports<IInformationsSessionClientExecutable>(informations)) {
    poste = client->GetNomPoste();
    console = client->GetGenreApplication() == uint8_t(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  }
  // A console holds a copy of the users' base; the servers open their own.
  const String base = Res(console ? RS_BaseUtilisateurs : RS_BaseServeur);
  // A caller without a workstation (a server) is named alone.
  FJournal->AjouterEvenement(CategoriesOuverture, 0,
                             poste.empty()
                                 ? Format(Res(RS_OuvertureBlocClesSansPoste_SS), {AOperation, appelant, base})
                                 : Format(Res(RS_OuvertureBlocCles_SSS), {AOperation, appelant, poste, base}));
}

void TServiceChiffrementAsymSecretChiffrementSymetrique::DechiffrerBlocClient(
    int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu,
    TDateTime& ADateGenerationClesSym, TypeTableauChiffreurs& AChiffreursSymetrique) {
  // Emptied before the session check, so that a refusal leaves no value of an earlier call in the
  // caller's variables.
  AEmpreinteSha1CertificatLu.clear();
  ADateGenerationClesSym = 0;
  AChiffreursSymetrique = {};
  // Held until the end of the method, because JournaliserOuverture reads the caller from it after
  // the decryption.
  TRef<ISessionUtilisateur> session = VerifierSessionServeurOuConsole();
  FGestion->DechiffrerBlocClient(AVersion, AEmpreinteSecret, AContenuChiffre, ATailleCles, ATailleIV,
                                 AEmpreinteSha1CertificatLu, ADateGenerationClesSym, AChiffreursSymetrique);
  JournaliserOuverture(session.Get(), Res(RS_OuvertureLecture));
}

TBytes TServiceChiffrementAsymSecretChiffrementSymetrique::ChiffrerBlocSAVDureeLimitee(
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TDateTime ADateFinValidite) {
  TRef<ISessionUtilisateur> session = VerifierSessionServeurOuConsole();
  TBytes r = FGestion->ChiffrerBlocSAVDureeLimitee(AContenuChiffreClient, ATailleCles, ATailleIV, ADateFinValidite);
  // Making a support copy counts as an opening, so it is journaled like a read, once the block
  // exists.
  JournaliserOuverture(session.Get(), Res(RS_OuvertureCopieAssistance));
  return r;
}

// AEmpreinteSha1CertificatUtilise is read as well as handed on for writing, so it is not emptied
// here as it is in GenererSecretChiffrementSymetrique.
TBytes TServiceChiffrementAsymSecretChiffrementSymetrique::ChiffrerBlocClient(
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, const TBytes& AContenuChiffreClient,
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatUtilise) {
  TRef<ISessionUtilisateur> session = VerifierSessionServeurOuConsole();
  // Asked before ChiffrerBlocClient receives the thumbprint by reference: asked afterwards, the
  // question could bear on the new certificate and the opening would go unwritten.
  const bool rescelle =
      FGestion->StrategieNecessiteRechiffrement(AEmpreinteSha1CertificatUtilise, AStrategieCertificatChiffrement);
  TBytes r = FGestion->ChiffrerBlocClient(AStrategieCertificatChiffrement, AContenuChiffreClient, TBytes(), ATailleCles,
                                          ATailleIV, AEmpreinteSha1CertificatUtilise);
  if (rescelle)
    JournaliserOuverture(session.Get(), Res(RS_OuvertureNouveauScellement));
  return r;
}

TBytes TServiceChiffrementAsymSecretChiffrementSymetrique::GenererSecretChiffrementSymetrique(
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, TBytes& AEmpreinteSha1CertificatUtilise,
    TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient, TBytes& ABlocSAV) {
  AEmpreinteSha1CertificatUtilise.clear();
  AChiffreursSymetrique = {};
  ABlocClient.clear();
  ABlocSAV.clear();
  // The returned session is dropped: a new secret opens no existing block, so no journal line
  // needs it.
  VerifierSessionServeurOuConsole();
  FGestion->GenererSecretChiffrementSymetrique(ATailleCles, ATailleIV, AStrategieCertificatChiffrement,
                                               AEmpreinteSha1CertificatUtilise, AChiffreursSymetrique, ABlocClient,
                                               ABlocSAV);
  return {};
}

// Only compares a thumbprint with a strategy and hands out no key, so the session is checked but
// nothing is journaled.
bool TServiceChiffrementAsymSecretChiffrementSymetrique::StrategieNecessiteRechiffrement(
    const TBytes& AEmpreinteSha1CertificatActuelle, TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) {
  VerifierSessionServeurOuConsole();
  return FGestion->StrategieNecessiteRechiffrement(AEmpreinteSha1CertificatActuelle, AStrategieCertificatChiffrement);
}

// Follows the path of DechiffrerBlocClient, without a thumbprint or a generation date to give
// back; its own operation text tells the two apart in the journal.
void TServiceChiffrementAsymSecretChiffrementSymetrique::DechiffrerBlocSAV(int32_t AVersion,
                                                                          const TBytes& AContenuChiffre,
                                                                          const TypeTableauTailleCles& ATailleCles,
                                                                          int32_t ATailleIV,
                                                                          TypeTableauChiffreurs& AChiffreursSymetrique) {
  AChiffreursSymetrique = {};
  TRef<ISessionUtilisateur> session = VerifierSessionServeurOuConsole();
  FGestion->DechiffrerBlocSAV(AVersion, AContenuChiffre, ATailleCles, ATailleIV, AChiffreursSymetrique);
  JournaliserOuverture(session.Get(), Res(RS_OuvertureLectureCopieAssistance));
}

} // namespace Quorlin
