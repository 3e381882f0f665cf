// Background downloads of the files kept up to date: references are queued on
// the main thread, downloaded one at a time over HTTPS by a thread of the
// service, decrypted when asked and written to temporary files; the results
// are handed back on the main thread at idle time.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "foundation/I_Attente.h"
#include "platform/http/ClientHttp.h"
#include "platform/rtl/Guid.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(MiseAJourFichiers, RS_UrlNonHttps, u"L'URL doit commencer par https://")

// An encrypted body in, the clear one out.
using TDechiffreurAES = std::function<TBytes(const TBytes& AChiffre)>;
// Builds the AES decryptor from a key and an initialisation vector (the
// ciphers live above this library).
using TFabriqueDechiffreurAES = std::function<TDechiffreurAES(const TBytes& ACle, const TBytes& AVecteur)>;

struct TypeReferenceTelechargement {
  TGUID Identifiant;
  String Url;
  bool AChiffrer = false;  // the body is AES-encrypted
};

struct TypeResultatTelechargement {
  TGUID Identifiant;
  String Chemin;  // the temporary file; '' on error
  bool EstUneErreur = false;
  String Erreur;
};

using TSurFinTelechargement = std::function<void(const std::vector<TypeResultatTelechargement>& AResultats)>;

struct IServiceQuorlinMiseAJourFichiers : IServiceQuorlin {
  QL_INTERFACE(IServiceQuorlinMiseAJourFichiers, IServiceQuorlin, "{6053C1B2-6FB7-4BD7-BD04-4275E77246A6}")
  // An empty URL is ignored.
  virtual void AjouterReference(const TGUID& AIdentifiant, const String& AUrl, bool AChiffrer) = 0;
  virtual void SetSurFinTelechargement(TSurFinTelechargement AGestionnaire) = 0;
};

class TThreadMiseAjourFichiers {
public:
  // ASession outlives the thread.  ADossierTemporaire: where the files go,
  // created 0700 when missing.  The key and the vector are wiped once the
  // decryptor holds them.
  // AReveil (may be nil) is woken at each result, so that the main thread
  // hands it on without waiting for some other event.
  TThreadMiseAjourFichiers(TSessionClientsHttp* ASession, TBytes ACleAES, TBytes AVecteurInitialisation,
                           TFabriqueDechiffreurAES AFabrique, const String& ADossierTemporaire,
                           IReveilThread* AReveil = nullptr);
  ~TThreadMiseAjourFichiers();
  TThreadMiseAjourFichiers(const TThreadMiseAjourFichiers&) = delete;
  TThreadMiseAjourFichiers& operator=(const TThreadMiseAjourFichiers&) = delete;

  void AjouterReferences(const std::vector<TypeReferenceTelechargement>& AReferences);
  std::vector<TypeResultatTelechargement> RecupererResultats();
  // Drops what is still queued, lets the current download end, then waits.
  void Arreter();

private:
  void Executer();
  TypeResultatTelechargement Telecharger(const TypeReferenceTelechargement& AReference);
  String EcrireFichierTemporaire(const TGUID& AIdentifiant, const TBytes& AContenu);

  TSessionClientsHttp* FSessionHttp;
  TBytes FCleAES;
  TBytes FVecteurInitialisation;
  TFabriqueDechiffreurAES FFabrique;
  TDechiffreurAES FDechiffreur;
  String FDossierTemporaire;
  std::mutex FSectionCritique;
  std::condition_variable FEvenement;
  std::deque<TypeReferenceTelechargement> FListeFichiersATelecharger;
  std::vector<TypeResultatTelechargement> FResultats;
  bool FArretDemande = false;
  TRef<IReveilThread> FReveil;
  std::thread FThread;
};

class TServiceQuorlinMiseAJourFichiers
    : public TImplemente<TObjetInterfacable, IServiceQuorlinMiseAJourFichiers> {
  QL_CLASSE(TServiceQuorlinMiseAJourFichiers, TObjetInterfacable)
public:
  TServiceQuorlinMiseAJourFichiers(TSessionClientsHttp* ASession, const TBytes& ACleAES,
                                   const TBytes& AVecteurInitialisation, TFabriqueDechiffreurAES AFabrique,
                                   const String& ADossierTemporaire, IReveilThread* AReveil = nullptr);
  ~TServiceQuorlinMiseAJourFichiers() override;

  bool GetActif() override { return FThread != nullptr; }
  void SetActif(bool AActif) override;
  bool Executer() override;
  bool EntrerInvocation() override;
  void SortirInvocation() override { --FProfondeur; }
  void AjouterReference(const TGUID& AIdentifiant, const String& AUrl, bool AChiffrer) override;
  void SetSurFinTelechargement(TSurFinTelechargement AGestionnaire) override {
    FSurFinTelechargement = std::move(AGestionnaire);
  }

private:
  void RecupererResultats();
  void Arreter();

  int32_t FProfondeur = 0;
  TSessionClientsHttp* FSession;
  std::unique_ptr<TThreadMiseAjourFichiers> FThread;
  std::vector<TypeReferenceTelechargement> FEnAttente;
  TSurFinTelechargement FSurFinTelechargement;
  TBytes FCleAES;
  TBytes FVecteurInitialisation;
  TFabriqueDechiffreurAES FFabrique;
  String FDossierTemporaire;
  TRef<IReveilThread> FReveil;
};

} // namespace Quorlin
