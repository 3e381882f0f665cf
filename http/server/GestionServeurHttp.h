// One published web site of the controller: its HTTP server, router,
// compression and journals, where it listens and its few persisted settings
// (remote journal consultation, department logo, kind of institution).  The
// sites derive from it and fill the routing table; it starts and stops the
// server on demand and reports what prevents a publication.
#pragma once

#include "communication/AdressesIp.h"
#include "http/journals/ListeJournauxHttp.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/ParametresPublicationServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"

namespace Quorlin {

struct IAttente;
struct IPersistanceParametresApplicatif;
class TTraitementRequeteConsultationJournalHttp;

QL_RESSOURCE(GestionServeurHttp, RS_PublicationImpossible, u"Publication impossible")
QL_RESSOURCE(GestionServeurHttp, RS_DemarrageServeurHttp_S, u"Démarrage serveur http %s")
QL_RESSOURCE(GestionServeurHttp, RS_ErreurDemarrageServeurHttp_SS, u"Erreur Démarrage serveurhttp %s %s")
QL_RESSOURCE(GestionServeurHttp, RS_ArretServeurHttp_S, u"Arrêt serveur http %s")
QL_RESSOURCE(GestionServeurHttp, RS_ExceptionArretServeurHttp_SS, u"Exception arrêt serveur http %s - %s")
QL_RESSOURCE(GestionServeurHttp, RS_CertificatAutoSigneUtilise_DS,
             u"Aucun certificat n'est lié au port %d : le site utilise le certificat auto-signé du contrôleur "
             u"(%s)")
QL_RESSOURCE(GestionServeurHttp, RS_ExceptionArretConteneurProjets_SS, u"Exception arrêt ConteneurProjetsHttp %s - %s")

struct IServeurHttp : IInterface {
  QL_INTERFACE(IServeurHttp, IInterface, "{3F7A92C4-1B6E-4D05-8E39-A2C5D71F60B8}")
  virtual void SetAutoriserLogADistance(bool AAutoriser) = 0;
  virtual bool GetAutoriserLogADistance() = 0;
  virtual bool EstActif() = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter(bool AFinal) = 0;
  virtual TRef<IInterface> GetFournisseurAdressesAutorisees() = 0;
  virtual TRef<IParametresPublicationServeurHttp> GetParametresPublication() = 0;
  // The server, to subscribe to its notices; nil without a server.
  virtual TServeurHttp* GetAbonnesServeur() = 0;
  virtual void SignalerErreur(const String& ATitre, const String& AMessage) = 0;
  virtual TRef<IListeJournauxHttp> GetJournaux() = 0;
  virtual void SetLogoDepartement(const String& AUrlImage, const String& AUrlLien) = 0;
  virtual String GetUrlImageLogo() = 0;
  virtual String GetUrlLienLogo() = 0;
};

struct IServeurHttpCollectivite : IServeurHttp {
  QL_INTERFACE(IServeurHttpCollectivite, IServeurHttp, "{B04E6D1A-93C7-4F28-A5E1-6D8F2C37B914}")
  virtual void SetGenreCollectivite(uint32_t AGenre) = 0;
  virtual uint32_t GetGenreCollectivite() = 0;
};

// How a site offers its journals: 0 the administration site, 1 no journal
// page, 2 a page whose remote consultation follows the stored setting.
constexpr uint8_t ModeJournauxAdministration = 0;
constexpr uint8_t ModeJournauxSansConsultation = 1;
constexpr uint8_t ModeJournauxConsultation = 2;

class TGestionServeurHttp : public TImplemente<TObjetInterfacable, IServeurHttpCollectivite> {
  QL_CLASSE(TGestionServeurHttp, TObjetInterfacable)
public:
  // AFournisseurAdresses: the server-wide allowed-addresses provider, nil
  // for the administration site.  AAttente: the wait service of the starts
  // and stops; the extension dictionary's when nil.
  TGestionServeurHttp(const String& ANom, uint32_t AVerbesAcceptes, IPersistanceParametresApplicatif* AParametres,
                      const String& ACheminJournaux, IInterface* AFournisseurAdresses,
                      IParametresPublicationServeurHttp* APublication, IListeJournauxHttp* AJournaux,
                      uint8_t AModeJournaux, IAttente* AAttente = nullptr);
  ~TGestionServeurHttp() override;
  void AfterConstruction() override;

  // IServeurHttp
  void SetAutoriserLogADistance(bool AAutoriser) override;
  bool GetAutoriserLogADistance() override;
  bool EstActif() override;
  void Demarrer() override;
  void Arreter(bool AFinal) override;
  TRef<IInterface> GetFournisseurAdressesAutorisees() override { return FFournisseurAdresses; }
  TRef<IParametresPublicationServeurHttp> GetParametresPublication() override { return FPublication; }
  TServeurHttp* GetAbonnesServeur() override { return FServeur.Get(); }
  void SignalerErreur(const String& ATitre, const String& AMessage) override = 0;
  TRef<IListeJournauxHttp> GetJournaux() override { return FJournaux; }
  void SetLogoDepartement(const String& AUrlImage, const String& AUrlLien) override;
  String GetUrlImageLogo() override { return FUrlImageLogo; }
  String GetUrlLienLogo() override { return FUrlLienLogo; }
  // IServeurHttpCollectivite
  void SetGenreCollectivite(uint32_t AGenre) override;
  uint32_t GetGenreCollectivite() override { return FGenreCollectivite; }

  // Public blocks allowed to read the journals when remote consultation is
  // on, besides the loopback blocks; none unless configured.  Saved.
  void SetBlocsLogADistance(const TypeBlocsIp& ABlocs);
  const TypeBlocsIp& GetBlocsLogADistance() const { return FBlocsLogADistance; }
  // What the journal handlers currently allow, sorted.
  TypeBlocsIp AdressesAutoriseesJournaux();

  const String& GetNom() const { return FNom; }
  // The self-signed certificate an HTTPS site falls back on when no
  // certificate is bound to its port: made in AFichier (when missing) for
  // ANomHote.  None by default: such a site does not start.
  void SetCertificatAutoSigne(const String& AFichier, const String& ANomHote) {
    FFichierCertificatAutoSigne = AFichier;
    FNomHoteCertificatAutoSigne = ANomHote;
  }
  // True when the running site uses that certificate.
  bool UtiliseCertificatAutoSigne() const { return FCertificatAutoSigneUtilise; }
  TServeurConnexionHttp* GetServeur() const { return FServeur.Get(); }
  TAiguilleurHttp* GetAiguilleur() const { return FAiguilleur.Get(); }
  TTraitementRequeteConsultationJournalHttp* GetTraitementJournaux() const;
  // "GESTIONSERVEURHTTP_" and the name in capitals.
  String NomSection() const;

  // "scheme://host:port/path/": "+" for every address, an IPv6 address in
  // brackets, the path with one leading "/" and no trailing one.
  static String PrefixeUrl(bool AHttps, const String& AAdresse, uint16_t APort, const String& AChemin);

protected:
  // Slot order of the site's virtual operations.
  virtual void ChargerProjets() {}
  virtual void InitialiserJournaux(const String& ACheminJournaux) = 0;
  virtual void ApresArretDefinitif() {}
  virtual void DeclarerTraitements() = 0;
  virtual void CreerServeur();
  virtual void LibererServeur();
  virtual void AvantDemarrage() {}
  // The loading errors of the site's web projects; none here.
  virtual String MessageErreursChargementProjets() { return String(); }
  // Stops the site's web projects; nothing here.
  virtual void ArreterProjets() {}

  void DeclarerJournaux();
  void LireParametres();
  void EnregistrerParametres();
  void AppliquerAdressesAutorisees();
  void TracerApplication(const String& ATexte);

  String FCheminJournaux;
  String FFichierCertificatAutoSigne;
  String FNomHoteCertificatAutoSigne;
  bool FCertificatAutoSigneUtilise = false;
  uint8_t FModeJournaux;
  bool FAutoriserLogADistance = false;
  String FNom;
  uint32_t FVerbesAcceptes;
  TRef<IPersistanceParametresApplicatif> FParametres;
  TRef<TServeurConnexionHttp> FServeur;
  TRef<TAiguilleurHttp> FAiguilleur;
  TGestionnaireJournauxHttp FJournauxHttp;
  TGestionnaireCompresseursHttp FCompresseurs;
  TRef<IListeJournauxHttp> FJournaux;
  TRef<IAdministrationJournal> FJournalApplication;
  TRef<IAdministrationJournal> FJournalExceptions;
  String FUrlImageLogo;
  String FUrlLienLogo;
  uint32_t FGenreCollectivite = 0;
  TRef<IContexteTraitementRequeteHttp> FContexteTraitement;
  TRef<ITraitementRequeteHttp> FTraitementJournaux;
  TRef<IParametresPublicationServeurHttp> FPublication;
  TRef<IInterface> FFournisseurAdresses;
  TRef<IAttente> FAttente;
  TypeBlocsIp FBlocsLogADistance;
};

class TUtilitaireGestionServeurHttp : public TClasseNonInstanciable {
public:
  // The site's JSON journal "Exceptions", one file a day under
  // AChemin + "/Exceptions", switched on.
  static TRef<IAdministrationJournal> InstancierJournalException(const String& AChemin);
};

} // namespace Quorlin
