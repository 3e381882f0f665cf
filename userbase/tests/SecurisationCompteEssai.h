// The account securing of a user of the controller's base, with what it
// writes recorded: a base in memory with the administrative policy, a user
// with a personal password, his devices, a token store, and a stand-in of
// the writes that keeps each call.
#pragma once

#include "foundation/DictionnaireObjetParClasse.h"
#include "sessions/login/MemorisationJetonReconnexionAutoDoubleAuth.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/securing/GestionSecurisationCompteServeurBaseUTI.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/BaseXiUTIEssai.h"

#include "security/Certificat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace EssaiSecurisationCompte {

using namespace Quorlin;
using M = TypeModeGestionDoubleAuthentification;
using A = TypeActionIHMSecurisationCompte;

// The PIN that DefinirMode stores; tests reuse the constant to answer correctly.
inline const String CodePINUtilisateur = u"2468";
// Default identifier of the managers built by Gestion. The workstation is known to the base only
// after a test has passed the same text to AjouterPoste.
inline const String IdentifiantPoste = u"POSTE-1";
inline TypeMotDePasseOffusque SansJeton() { return TypeMotDePasseOffusque::Create(u""); }

// Gives the manager access to a base it does not own: the pointer is raw, so the base must outlive
// this object. The working base is always reported as created, and the application information is
// null, so a path that needs it cannot be tested with this class.
class TGestionBaseUTIEssai : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
  QL_CLASSE(TGestionBaseUTIEssai, TObjetInterfacable)
public:
  explicit TGestionBaseUTIEssai(TBaseXiUTI* ABase) : Base(ABase) {}
  TRef<IInformationApplication> InformationApplication() override { return nullptr; }
  TBaseXiUTI* BaseXiUTI() override { return Base; }
  bool BaseDeTravailCreee() override { return true; }
  bool OptionConstruction() override { return false; }
  TBaseXiUTI* Base;
};

// Keeps every write asked for; the status callbacks answer success unless
// Echec holds a text.
class TModificationEssai : public TImplemente<TObjetInterfacable, IModificationSecurisationCompteServeurBase> {
  QL_CLASSE(TModificationEssai, TObjetInterfacable)
public:
  struct TNotification {
    String Titre, Message;
  };
  void EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                   const TypeInfosSecurisationCompte& AInfos) override {
    // Recorded before answering, here as in the other writes, so a call is kept even when Echec
    // makes it fail. The whole answer is copied, which lets a test examine each of its fields.
    Choix.push_back(AInfos);
    Repondre(ACallback);
  }
  void SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback, uint32_t ANumero) override {
    SourcesSupprimees.push_back(ANumero);
    Repondre(ACallback);
  }
  // Only the number of calls is kept, not the password; the same goes for the login and for
  // renaming below.
  void AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback, const TypeMotDePasseOffusque&) override {
    ++MotsDePasse;
    Repondre(ACallback);
  }
  void ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque&) override {
    ++Logins;
    Repondre(ACallback);
  }
  void RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion,
                                     const TypeChaineChiffree&, const TypeChaineChiffree&) override {
    ++Renommages;
    Repondre(ACallback);
  }
  // Has no callback to answer, so Echec has no effect on it.
  void MettreAJourDateDerniereConnexion(uint32_t ANumero) override { SourcesDatees.push_back(ANumero); }
  void CreerNotificationApplicative(const String& ATitre, const String& AMessage, bool) override {
    Notifications.push_back({ATitre, AMessage});
  }
  void DemanderReinitialisationCodePIN() override { ++DemandesReinit; }
  // The text of the code chooses the outcome: PANNE reports an error and no result, CODE-BON a
  // successful check, anything else a failed check. Echec plays no part here.
  void VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACode,
                                       ICallbackVerifierCodeReinitialisationPIN* ACallback) override {
    if (ACode.GetEnClair() == u"PANNE") ACallback->SurErreur(u"Envoi impossible");
    else ACallback->SurVerificationTerminee(ACode.GetEnClair() == u"CODE-BON");
  }
  // Tells the callbacks of what was asked, with secrets holding markup.
  void ModificationMotDePassePINSurDemandeSAV(bool AMotDePasse, ICallbackSetMotDePasseInitial* ACallbackMotDePasse,
                                              bool ACodePIN, ICallbackSetCodePINInitial* ACallbackCodePIN,
                                              bool ASources, ICallbackSuppressionSourcesConnexion* ACallbackSources,
                                              ICallbackStatutOperation* ACallbackAttente) override {
    // Follows the order password, PIN, devices, then status. The removal of devices is announced
    // only when a PIN is asked for as well: with password and devices but no PIN, the password
    // callback and the status are the only ones called. A callback whose flag is set must not be
    // null. The secrets are delivered even when Echec then turns the status into a failure.
    ++DemandesSAV;
    if (AMotDePasse) ACallbackMotDePasse->Invoke(TypeMotDePasseOffusque::Create(u"a\"<b>&"));
    if (ACodePIN) ACallbackCodePIN->Invoke(TypeMotDePasseOffusque::Create(u"234567"));
    if (ACodePIN && ASources) ACallbackSources->Invoke();
    Repondre(ACallbackAttente);
  }
  void AffecterDatePremierSignalementMDPExpire() override { ++PremiersSignalements; }

  // Gives exactly one answer, success or failure. A null callback is accepted: the write stays
  // recorded and nobody is told.
  void Repondre(ICallbackStatutOperation* ACallback) {
    if (!ACallback) return;
    if (Echec.empty()) ACallback->SignalerSucces();
    else ACallback->SignalerEchec(Echec);
  }

  String Echec;
  std::vector<TypeInfosSecurisationCompte> Choix;
  std::vector<uint32_t> SourcesSupprimees, SourcesDatees;
  std::vector<TNotification> Notifications;
  int MotsDePasse = 0, Logins = 0, Renommages = 0, DemandesReinit = 0, DemandesSAV = 0, PremiersSignalements = 0;
};

// The key pair of a support workstation, made by the openssl command: its
// certificate in the machine's "MY" store and configured; signatures made by
// the command as the workstation would.
struct TCleSAVEssai {
  // Returns void because ASSERT_EQ needs it. A failed assertion leaves this function only, so a
  // caller that must stop has to test for the failure itself. Needs the openssl command and a
  // POSIX shell.
  void Installer(const QuorlinTest::TDossierTemporaire& ADossier) {
    const std::string d = ADossier.Chemin().string();
    // The key is written without a passphrase, so Signer can use it with no prompt. The command's
    // output is discarded, which leaves its exit status as the only sign of failure.
    const std::string script = "cd '" + d +
                               "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout sav.key -out sav.pem -days 2 "
                               "-subj '/CN=Poste SAV' >/dev/null 2>&1";
    ASSERT_EQ(std::system(script.c_str()), 0) << "the openssl command is needed to make the support key pair";
    // Must come before the store is opened: it moves the machine's stores under the test folder,
    // so the certificate is not added to those of the real machine.
    DefinirRacineMagasinsCertificats(true, U(d + "/machine"));
    std::ifstream f(ADossier.Chemin() / "sav.pem", std::ios::binary);
    TRef<ICertificat> c = CertificatDepuisOctets(TBytes{std::istreambuf_iterator<char>(f), {}});
    OuvrirMagasinCertificatsSysteme(u"MY", true)->Ajouter(c.Get(), u"");
    // The SHA-1 thumbprint, with the store's name, is how the configuration designates the
    // certificate. It is configured last, once the store holds it.
    Empreinte = c->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
    DefinirCertificatPosteEmploye({u"MY", Empreinte});
  }
  // To be called by each test that called Installer. The settings are made through free functions
  // and outlive this struct, which has no destructor to undo them; later tests would otherwise
  // look for a certificate in a folder that is gone.
  void Retirer() {
    DefinirCertificatPosteEmploye({});
    DefinirRacineMagasinsCertificats(true, u"");
  }
  // Needs the folder given to Installer, where the private key lies. The challenge and its
  // signature pass through files there, overwritten at each call. It returns bytes, so a failed
  // command is noted with EXPECT and the function goes on.
  TBytes Signer(const QuorlinTest::TDossierTemporaire& ADossier, const TBytes& ADefi) {
    const std::filesystem::path defi = ADossier.Chemin() / "defi.bin", signature = ADossier.Chemin() / "defi.sig";
    // The stream is a temporary, destroyed at the end of this statement; the file is thus flushed
    // and closed before openssl reads it.
    std::ofstream(defi, std::ios::binary).write(reinterpret_cast<const char*>(ADefi.data()), ADefi.size());
    const std::string script = "openssl dgst -sha256 -sign '" + (ADossier.Chemin() / "sav.key").string() +
                               "' -out '" + signature.string() + "' '" + defi.string() + "'";
    EXPECT_EQ(std::system(script.c_str()), 0);
    std::ifstream f(signature, std::ios::binary);
    return TBytes{std::istreambuf_iterator<char>(f), {}};
  }
  TBytes Empreinte;
};

// Records what the manager reports and blacklists nobody; PIN checks and reset-code checks are
// kept apart.
class TBlacklistageEssai : public TImplemente<TObjetInterfacable, IGestionBlacklistageDoubleAuthentification> {
  QL_CLASSE(TBlacklistageEssai, TObjetInterfacable)
public:
  void SignalerVerificationCodePIN(bool ASucces) override { PIN.push_back(ASucces); }
  void SignalerVerificationCodeReinitPIN(bool ASucces) override { Reinit.push_back(ASucces); }
  std::vector<bool> PIN, Reinit;
};

// Gives a braced list of modes the set type that DefinirPolitique expects.
inline TypeModesGestionDoubleAuthentification Modes(std::initializer_list<M> AModes) {
  return TypeModesGestionDoubleAuthentification(AModes);
}

// Unlike a test over the real writes, this fixture gives the manager a real base to read and a
// recorder to write to. The base therefore changes only through the helpers below, and what the
// manager wanted to write is looked up in Modification.
class TEssaiSecurisationCompte : public ::testing::Test {
protected:
  TEssaiSecurisationCompte() : Base(EssaiBaseXiUTI::NouvelleBaseXiUTI()) {
    GestionBase = TRef<TGestionBaseUTIEssai>(Nouveau<TGestionBaseUTIEssai>(Base.get()));
    Modification = TRef<TModificationEssai>(Nouveau<TModificationEssai>());
    Utilisateur = EssaiBaseXiUTI::NouvelUtilisateurUTI(Base.get(), u"Martin", u"martin");
    TypeUtilisateur u = Base->Utilisateur()->Lire(Utilisateur);
    // Changes the local copy; the write that follows stores it.
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Ancien-Secret-42"));
    Base->Utilisateur()->Modifier(Utilisateur, u);
    DefinirPolitique(Modes({M::MGDA_Inactive, M::MGDA_NotificationSeulement, M::MGDA_SaisieCodePIN}));
  }

  // Can be called again at any time: the first call creates the administrative policy if there is
  // none, later ones modify the same record. The modes are replaced, not added, and leaving out
  // the second argument allows PIN resets again even if an earlier call had forbidden them.
  void DefinirPolitique(TypeModesGestionDoubleAuthentification AModes, bool AReinitPIN = true) {
    TXiPolitiqueSecurite* politiques = Base->PolitiqueSecurite();
    TypePolitiqueSecurite p;
    // Zero means that no policy exists yet for this kind of person.
    const uint32_t n = politiques->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
    if (n) p = politiques->Lire(n);
    p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
    p.TailleMinMotDePasse = 8;
    p.ModesDoubleAuthentification = AModes;
    p.AutoriserReInitialisationCodePIN = AReinitPIN;
    if (n) politiques->Modifier(n, p);
    else politiques->CreerArticle(p);
  }
  void DefinirMode(M AMode, bool AAvecPIN) {
    TypeUtilisateur u = Base->Utilisateur()->Lire(Utilisateur);
    // The PIN is always cleared first, so asking for none really leaves none, whatever an earlier
    // call stored. This also allows the state where PIN entry is the mode but the user has no PIN.
    u.GestionDoubleAuthentification.EffacerCodePIN();
    if (AAvecPIN)
      u.GestionDoubleAuthentification.AffecterCodePIN(Base->ChiffrerSensible(CodePINUtilisateur),
                                                      Base->GetFournisseurChiffreurs().Get(), false);
    // Set after the PIN calls, so the mode asked for is the one written whatever they do to the
    // record.
    u.GestionDoubleAuthentification.Mode = AMode;
    Base->Utilisateur()->Modifier(Utilisateur, u);
  }
  // Returns the number of the new record, which is what the recorder keeps when a device is
  // deleted or dated. Identifier and labels are stored encrypted with the base's cipher; the
  // system label derives from the identifier, for example Système POSTE-1.
  uint32_t AjouterPoste(const String& AIdentifiant, const String& ALibelleSaisi,
                        TypeGenreSourceConnexion AGenre = TypeGenreSourceConnexion::GSC_ClientLourd) {
    TypeSourceConnexionConnue s;
    Base->SourceConnexionConnue()->InitialiserNouvelArticle(&s);
    s.NumeroUtilisateur = Utilisateur;
    s.Genre = AGenre;
    s.IdentifiantSysteme = Base->Chiffrer(AIdentifiant);
    s.LibelleSysteme = Base->Chiffrer(u"Système " + AIdentifiant);
    s.LibelleSaisi = Base->Chiffrer(ALibelleSaisi);
    return Base->SourceConnexionConnue()->CreerArticle(s);
  }
  // Created at the first call, then found again by its type in the base's objects. A test that
  // never calls this runs with a base that has no token store, which is a case of its own.
  TMemorisationJetonReconnexionAutoDoubleAuth* MagasinJetons() {
    TMemorisationJetonReconnexionAutoDoubleAuth* magasin = nullptr;
    if (!Base->Objets()->TryGet(magasin)) {
      magasin = new TMemorisationJetonReconnexionAutoDoubleAuth(3600, Dossier.CheminChaine());
      // Ownership passes to the base, hence the plain new above and no delete here.
      Base->EnregistrerObjet(TMemorisationJetonReconnexionAutoDoubleAuth::Classe(), magasin, true);
    }
    return magasin;
  }
  uint32_t IdentUtilisateur() { return Base->Utilisateur()->IdentParNumero(Utilisateur); }

  // By default, a rich client on the standard workstation, with no token and no former identifier.
  // All the managers of a test share one recorder, so its lists and counters add up over several
  // logins.
  TRef<TGestionSecurisationCompteServeurBaseUTI> Gestion(
      const String& AIdentifiant = IdentifiantPoste, const TypeMotDePasseOffusque& AJeton = SansJeton(), bool ABaseClient = false,
      TypeContexteAuthSecurisationCompte AContexte = TypeContexteAuthSecurisationCompte::CSC_Quorlin,
      std::vector<TypeMotDePasseOffusque> AAnciens = {}) {
    return TRef<TGestionSecurisationCompteServeurBaseUTI>(Nouveau<TGestionSecurisationCompteServeurBaseUTI>(
        AContexte, GestionBase.Get(), TypeGenreSourceConnexion::GSC_ClientLourd,
        TypeMotDePasseOffusque::Create(AIdentifiant), AAnciens, AJeton, Utilisateur,
        ABaseClient, Modification.Get(), true));
  }

  // The order of these members matters. They are destroyed from last to first: the recorder and
  // the access object go before the base they refer to, and the base, with the token store it
  // owns, goes before the folder that store was given.
  QuorlinTest::TDossierTemporaire Dossier;
  std::unique_ptr<TBaseXiUTI> Base;
  TRef<TGestionBaseUTIEssai> GestionBase;
  TRef<TModificationEssai> Modification;
  uint32_t Utilisateur = 0;
};

} // namespace EssaiSecurisationCompte
