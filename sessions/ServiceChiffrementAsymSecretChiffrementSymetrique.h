// The controller's key-block holder offered to the suite's other programs:
// a data server, a secondary server or an administration console has the
// block of a record base opened, generated or resealed here, where the
// private keys stay.  Every opening is written to the operations journal
// (caller and certificate, never a key).
#pragma once

#include "database/persistence/I_GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "platform/rtl/ChaineRessource.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

struct IAdminJournalEvenement;

// What a caller did with a base's keys, as the security journal tells it:
// who (by his login, as the login lines name him, and from which
// workstation), which base, and what for.
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_OuvertureBlocCles_SSS,
             u"%1:s, depuis le poste %2:s, a ouvert %3:s pour %0:s : le contrôleur lui en a remis les clés, qu'il "
             u"garde scellées par son certificat.")
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_OuvertureBlocClesSansPoste_SS,
             u"%1:s a ouvert %2:s pour %0:s : le contrôleur lui en a remis les clés, qu'il garde scellées par son "
             u"certificat.")
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_AppelantIdentifiant_S, u"L'identifiant %s")
// The base: an administration console's copy of the users, or a server's own.
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_BaseUtilisateurs,
             u"la base chiffrée des utilisateurs")
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_BaseServeur, u"sa base de données chiffrée")
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_OuvertureLecture,
             u"en lire les données protégées")
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_OuvertureCopieAssistance,
             u"en faire une copie que l'assistance pourra lire pendant une durée limitée")
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_OuvertureNouveauScellement,
             u"en sceller de nouveau les clés avec le certificat actuel du contrôleur")
QL_RESSOURCE(ImplServiceChiffrementAsymSecretChiffrementSymetrique, RS_OuvertureLectureCopieAssistance,
             u"lire une copie faite pour l'assistance")

struct IServiceChiffrementAsymSecretChiffrementSymetrique : IInterface {
  QL_INTERFACE(IServiceChiffrementAsymSecretChiffrementSymetrique, IInterface,
               "{D2FFC42D-6ACA-466C-9E6F-3410BC025190}")
  virtual void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                                    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                    TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                                    TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
  virtual TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient,
                                             const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                             TDateTime ADateFinValidite) = 0;
  virtual TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                    int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatUtilise) = 0;
  // The blocks come back in the out parameters; the result is always empty.
  virtual TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                                    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                                    TBytes& AEmpreinteSha1CertificatUtilise,
                                                    TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                                    TBytes& ABlocSAV) = 0;
  virtual bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                               TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) = 0;
  virtual void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre,
                                 const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                 TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
};
QL_SERVICE_INVOCABLE(IServiceChiffrementAsymSecretChiffrementSymetrique,
  (DechiffrerBlocClient, AVersion, AEmpreinteSecret, AContenuChiffre, ATailleCles, ATailleIV,
   QL_OUT(AEmpreinteSha1CertificatLu), QL_OUT(ADateGenerationClesSym), QL_OUT(AChiffreursSymetrique)),
  (ChiffrerBlocSAVDureeLimitee, AContenuChiffreClient, ATailleCles, ATailleIV, ADateFinValidite),
  (ChiffrerBlocClient, AStrategieCertificatChiffrement, AContenuChiffreClient, ATailleCles, ATailleIV,
   AEmpreinteSha1CertificatUtilise),
  (GenererSecretChiffrementSymetrique, ATailleCles, ATailleIV, AStrategieCertificatChiffrement,
   QL_OUT(AEmpreinteSha1CertificatUtilise), QL_OUT(AChiffreursSymetrique), QL_OUT(ABlocClient), QL_OUT(ABlocSAV)),
  (StrategieNecessiteRechiffrement, AEmpreinteSha1CertificatActuelle, AStrategieCertificatChiffrement),
  (DechiffrerBlocSAV, AVersion, AContenuChiffre, ATailleCles, ATailleIV, QL_OUT(AChiffreursSymetrique)))

class TServiceChiffrementAsymSecretChiffrementSymetrique
    : public TImplemente<TServiceInvocableAvecSession, IServiceChiffrementAsymSecretChiffrementSymetrique> {
  QL_CLASSE(TServiceChiffrementAsymSecretChiffrementSymetrique, TServiceInvocableAvecSession)
public:
  // AJournal may be nil (no journal, nothing written).
  TServiceChiffrementAsymSecretChiffrementSymetrique(TListeProxiesServicesInvocables* AListeProxies,
                                                     IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                     IGestionChiffrementAsymSecretChiffrementSymetrique* AGestion,
                                                     IAdminJournalEvenement* AJournal);

  // Each needs the rich-client session of a data server, a secondary server
  // or an administration console ("Droits insuffisants" otherwise).
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override;
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                     int32_t ATailleIV, TDateTime ADateFinValidite) override;
  // Without a support block: a block whose certificate is gone cannot be
  // resealed from afar.
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                            const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                            int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatUtilise) override;
  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                            TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                            TBytes& AEmpreinteSha1CertificatUtilise,
                                            TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                            TBytes& ABlocSAV) override;
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                       TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) override;
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) override;

protected:
  void DeclarerProxies() override;

private:
  // What opened which block (the sealing certificate's thumbprint).
  // AOperation: what the opening does, in the journal's words.
  void JournaliserOuverture(ISessionUtilisateur* ASession, const String& AOperation);

  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestion;
  TRef<IAdminJournalEvenement> FJournal;
};

} // namespace Quorlin
