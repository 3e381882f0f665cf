/*
 * Wraps native reference-counted certificates behind ICertificat and groups them in stores that
 * are either a folder of files or a list in memory. A store is opened by name or built from a
 * PKCS#12 container, and its lookups all go through Certificats(), which reads a folder again on
 * each call. Each wrapper owns one reference to its native certificate, so every creation must
 * either hand one over or add one. The container of the encryption certificate is shared by all
 * threads under a mutex, while certificates loaded from embedded resources are cached per thread
 * and freed when the thread or the program ends.
 */
#include "security/Certificat.h"

#include "foundation/ExceptionSysteme.h"
#include "foundation/EntitesSgml.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "platform/securite/DescripteurSecurite.h"
#include "platform/xml/SecuriteXml.h"
#include "security/CertificatChiffrementIntegre.h"
#include "security/Chiffreur.h"
#include "security/Hachage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

QL_RESSOURCE(Certificat, RS_CertificatSansContexte, u"Le certificat n'est plus disponible.")

// A store: a folder of certificate files, or certificates in memory.
class TMagasinNatif {
public:
  String Nom;
  std::filesystem::path Dossier;  // empty for a store in memory
  // Each pointer stands for one reference owned by the store and released by its destructor.
  // Whatever is pushed here must bring a reference of its own.
  std::vector<TCertificatNatif*> EnMemoire;

  ~TMagasinNatif() {
    for (TCertificatNatif* c : EnMemoire) c->Relacher();
  }
};

namespace {

namespace fs = std::filesystem;

std::atomic<TypeOptionStockageClesPriveesPfx> GOptionStockage{TypeOptionStockageClesPriveesPfx::oscOrdinateur};

// Guards the two variables below. It is not recursive, so CertificatChiffrementIntegre, which
// locks it, must not be called by code that already holds it.
std::mutex GVerrouParametres;
std::unique_ptr<TypeCertificatChiffrementIntegre> GCertificatIntegre;  // nil: the built-in one
TBytes GEmpreinteIntegre;                                              // of the container in use

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t Ecart1601 = 11644473600;

const char* NomAlgoHachage(TypeHandleAlgo AAlgo) {
  switch (AAlgo) {
    case BCRYPT_MD5_ALG_HANDLE: return "MD5";
    case BCRYPT_SHA1_ALG_HANDLE: return "SHA1";
    case BCRYPT_SHA256_ALG_HANDLE: return "SHA256";
    case BCRYPT_SHA384_ALG_HANDLE: return "SHA384";
    default: throw Exception(Res(RS_HachageAncienneApi_X), {static_cast<uint32_t>(AAlgo)});
  }
}

// Reports the crypto library's current error, so it must run before anything clears or replaces
// that error.
[[noreturn]] void LeverErreurCryptoCertificat(const TChaineRessource& AFormat) {
  uint32_t code = 0;
  String texte;
  ErreurCryptoCourante(code, texte);
  throw Exception(Res(AFormat), {code, texte});
}

[[noreturn]] void LeverErreurSysteme(const TChaineRessource& AFormat, int AErreur) {
  throw Exception(Res(AFormat), {static_cast<uint32_t>(AErreur), TexteErreurSysteme(AErreur)});
}

// Missing trailing bytes of ADonnee count as zero: {0x34, 0x12} matches {0x34, 0x12, 0x00} but not
// {0x34, 0x12, 0x01}. The tolerance is one-way: a value longer than the certificate's is refused
// even when its extra bytes are zero.
bool SerieCorrespond(const TBytes& ADonnee, const TBytes& ADuCertificat) {
  if (ADonnee.size() > ADuCertificat.size()) return false;
  for (size_t i = 0; i < ADuCertificat.size(); ++i)
    if (ADuCertificat[i] != (i < ADonnee.size() ? ADonnee[i] : 0)) return false;
  return true;
}

// Turns the key usage bits into a set. For example 0xA0 is 0x80 plus 0x20 and gives
// ucSignatureNumerique and ucChiffrementCle. A negative value gives the empty set, and bit 0x02
// alone sets two usages.
TypeUsagesCleCertificat UsagesDeOctet(int32_t AOctet) {
  using U = TypeUsageCleCertificat;
  TypeUsagesCleCertificat u;
  if (AOctet < 0) return u;
  if (AOctet & 0x01) u.Inclure(U::ucChiffrementSeul);
  if (AOctet & 0x02) {
    u.Inclure(U::ucSignatureCrlHorsLigne);
    u.Inclure(U::ucSignatureCrl);
  }
  if (AOctet & 0x04) u.Inclure(U::ucSignatureCertificat);
  if (AOctet & 0x08) u.Inclure(U::ucAccordCle);
  if (AOctet & 0x10) u.Inclure(U::ucChiffrementDonnees);
  if (AOctet & 0x20) u.Inclure(U::ucChiffrementCle);
  if (AOctet & 0x40) u.Inclure(U::ucNonRepudiation);
  if (AOctet & 0x80) u.Inclure(U::ucSignatureNumerique);
  return u;
}

// A file that cannot be opened gives an empty string and no error. The callers find out only when
// the content fails to parse.
std::string LireFichier(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A reader never sees half a file, and a crash leaves the old one or the new.
void EcrireFichier(const fs::path& AChemin, const std::string& AContenu, mode_t AMode) {
  // Only a creation error is turned into this unit's message, with code 0 because the exception
  // supplies just a text. Other exceptions pass through unchanged.
  try {
    RemplacerFichierAtomique(Utf8VersChaine(AChemin.string()), AContenu.data(), AContenu.size(), AMode);
  } catch (const EFCreateError& e) {
    throw Exception(Res(RS_EchecAjoutCertificat_DS), {uint32_t(0), e.Message()});
  }
}

// The comparison is case-sensitive, so "a.pem" is taken and "a.PEM" is not. Key files are left out
// here and looked up from their certificate's name.
bool EstFichierCertificat(const fs::path& AChemin) {
  const std::string ext = AChemin.extension().string();
  return ext == ".pem" || ext == ".crt" || ext == ".cer" || ext == ".der";
}

// The certificates of a folder in name order, each with its key file when
// one is beside it.
std::vector<TCertificatNatif*> LireDossier(const TMagasinNatif& AMagasin) {
  // Each pointer returned carries a reference that the caller must take over, as Certificats()
  // does by wrapping it without adding one.
  std::vector<TCertificatNatif*> liste;
  std::error_code ec;
  // A folder that does not exist is an empty store, not an error.
  if (!fs::exists(AMagasin.Dossier, ec)) return liste;
  std::vector<fs::path> fichiers;
  // The iterator is advanced with an error code, so a failure ends the loop and is reported just
  // after it, rather than passing for a shorter list.
  for (fs::directory_iterator it(AMagasin.Dossier, ec), fin; !ec && it != fin; it.increment(ec))
    if (it->is_regular_file() && EstFichierCertificat(it->path())) fichiers.push_back(it->path());
  if (ec) throw Exception(Res(RS_OuvertureMagasinNomme_SDS), {AMagasin.Nom, static_cast<uint32_t>(ec.value()),
                                                                TexteErreurSysteme(ec)});
  // Directory order is unspecified. Sorting makes a lookup with several matches return the same
  // one each time.
  std::sort(fichiers.begin(), fichiers.end());
  for (const fs::path& f : fichiers) {
    const std::string contenu = LireFichier(f);
    TCertificatNatif* c = TCertificatNatif::DepuisOctets(reinterpret_cast<const uint8_t*>(contenu.data()), contenu.size());
    if (!c) {
      OublierErreursCrypto();  // a stray file does not hide the others
      continue;
    }
    fs::path cle = f;
    // "abc.pem" is paired with "abc.key" in the same folder, the naming that Ajouter uses.
    cle.replace_extension(".key");
    if (fs::exists(cle, ec)) {
      std::string pem = LireFichier(cle);
      // The path is kept only when the key was accepted, since DefinirDroitsClePrivee later
      // changes the mode of that file. A rejected key leaves the certificate in the list, without
      // its private key.
      if (c->DefinirClePriveePem(pem)) c->FichierCle = Utf8VersChaine(cle.string());
      else OublierErreursCrypto();
      EffacerSecret(pem.data(), pem.size());
    }
    liste.push_back(c);
  }
  return liste;
}

// Owns one reference to the native certificate until Contexte(true) gives it away. After that the
// methods that go through Ctx() throw.
class TCertificat : public TImplemente<TObjetInterfacable, ICertificat> {
  QL_CLASSE(TCertificat, TObjetInterfacable)
public:
  // Takes over the caller's reference without adding one. Code that wants to keep its own must
  // call AjouterReference first, as Dupliquer and CreerCertificat do.
  explicit TCertificat(TCertificatNatif* AContexte) : FContexte(AContexte) {}
  ~TCertificat() override {
    if (FContexte) FContexte->Relacher();
  }

  String NomEmetteur(uint32_t ATypeChaine) override {
    // The low byte of ATypeChaine selects the text format, and the flag, which lies above it, the
    // order of the name's parts. The mask keeps the flag out of the format.
    return Ctx().Nom(true, ATypeChaine & 0xFF, (ATypeChaine & CERT_NAME_STR_REVERSE_FLAG) != 0);
  }
  String NomSujet(uint32_t ATypeChaine) override {
    return Ctx().Nom(false, ATypeChaine & 0xFF, (ATypeChaine & CERT_NAME_STR_REVERSE_FLAG) != 0);
  }
  TypeUsagesEtendusCertificat UsagesEtendus() override {
    // Usages with any other identifier are skipped without error, so an empty result does not
    // prove that the certificate has no extended usage.
    TypeUsagesEtendusCertificat u;
    for (const std::string& oid : Ctx().UsagesEtendus()) {
      if (oid == "1.3.6.1.5.5.7.3.2") u.Inclure(TypeUsageEtenduCertificat::ueAuthentificationClient);
      else if (oid == "1.3.6.1.5.5.7.3.1") u.Inclure(TypeUsageEtenduCertificat::ueAuthentificationServeur);
      else if (oid == "1.3.6.1.4.1.311.20.2.2") u.Inclure(TypeUsageEtenduCertificat::ueOuvertureSessionCarteAPuce);
    }
    return u;
  }
  bool ClePriveeAccessible() override { return Ctx().AClePrivee(); }
  TypeUsagesCleCertificat UsagesCle() override { return UsagesDeOctet(Ctx().OctetUsageCle()); }
  // Native dates are seconds since 1970, while this interface counts milliseconds since 1601. A
  // native value of 0 becomes 11644473600000.
  TypeInstantCertificat DebutValidite() override { return (Ctx().DebutValidite() + Ecart1601) * 1000; }
  TypeInstantCertificat FinValidite() override { return (Ctx().FinValidite() + Ecart1601) * 1000; }
  TBytes Empreinte(TypeHandleAlgo AAlgoHachage) override {
    // SHA-384 is refused here although NomAlgoHachage accepts it for signatures.
    switch (AAlgoHachage) {
      case BCRYPT_MD5_ALG_HANDLE: return Ctx().Empreinte("MD5");
      case BCRYPT_SHA1_ALG_HANDLE: return Ctx().Empreinte("SHA1");
      case BCRYPT_SHA256_ALG_HANDLE: return Ctx().Empreinte("SHA256");
      default: throw Exception(Res(RS_FonctionnaliteNonImplementee));
    }
  }
  String NomConvivial() override { return Ctx().NomConvivial; }
  std::vector<String> NomsDnsAlternatifs() override {
    // A flag rather than a test for an empty list, so a certificate without DNS names is not read
    // again on each call.
    if (!FDnsLus) {
      FDns = Ctx().NomsDns();
      FDnsLus = true;
    }
    return FDns;
  }
  TBytes IdentifiantCleSujet() override { return Ctx().IdentifiantCleSujet(); }
  TBytes IdentifiantCleAutorite() override { return Ctx().IdentifiantCleAutorite(); }
  String UrlCertificatEmetteur() override { return Ctx().UrlCertificatEmetteur(); }
  TypeContexteCertificat Contexte(bool ADetacher) override {
    // With ADetacher false the pointer is only lent and must not be released. With true the
    // wrapper's reference passes to the caller, who must call Relacher, and a later call returns
    // nil.
    TCertificatNatif* c = FContexte;
    if (ADetacher) FContexte = nullptr;
    return c;
  }
  TBytes Propriete(uint32_t AIdentifiant) override {
    switch (AIdentifiant) {
      case CERT_SHA1_HASH_PROP_ID: return Ctx().Empreinte("SHA1");
      case CERT_MD5_HASH_PROP_ID: return Ctx().Empreinte("MD5");
      case CERT_SHA256_HASH_PROP_ID: return Ctx().Empreinte("SHA256");
      case CERT_FRIENDLY_NAME_PROP_ID: {
        const String& nom = Ctx().NomConvivial;
        if (nom.empty()) return {};
        TBytes r;
        // Written as UTF-16, low byte first, then two zero bytes: "é" (U+00E9) gives E9 00 00 00.
        // A missing name was returned above as an empty array, not as a lone terminator.
        for (char16_t c : nom) {
          r.push_back(static_cast<uint8_t>(c));
          r.push_back(static_cast<uint8_t>(c >> 8));
        }
        r.insert(r.end(), {0, 0});
        return r;
      }
      default: return {};
    }
  }
  void DefinirDroitsClePrivee(const String& ASddl) override {
    VerifierClePrivee();
    const String& fichier = Ctx().FichierCle;
    if (fichier.empty()) return;  // a key in memory has no rights of its own
    TDescripteurSecurite descripteur;
    // The text is converted before the file is touched, so an invalid ASddl leaves the present
    // rights as they were.
    if (!ConvertirSddl(ASddl, descripteur)) LeverErreurSysteme(RS_DroitsClePrivee_DS, errno);
    struct stat etat {};
    const std::string chemin = ChaineVersUtf8(fichier);
    if (::stat(chemin.c_str(), &etat) != 0) LeverErreurSysteme(RS_DroitsClePrivee_DS, errno);
    // Never executable, never readable by every user.
    const mode_t mode = static_cast<mode_t>(ModeFichier(descripteur, etat.st_uid)) & 0660;
    if (::chmod(chemin.c_str(), mode) != 0) LeverErreurSysteme(RS_DroitsClePrivee_DS, errno);
  }
  TBytes Signer(const TBytes& ADonnees, TypeHandleAlgo AAlgoHachage) override {
    VerifierClePrivee();
    return Ctx().Signer(ADonnees.data(), ADonnees.size(), NomAlgoHachage(AAlgoHachage));
  }
  void SignerXml(void* ASignature, const String& AMethodeSignature, const String& ACanonisation) override {
    VerifierClePrivee();
    // The untyped pointer must point to a TNoeudXml. Only nil is detected, as the cast below
    // checks nothing.
    if (!ASignature) throw EArgumentException(Res(RS_NoeudNul));
    TSecuriteXml::Signer(*static_cast<const TNoeudXml*>(ASignature), Ctx().ClePriveePem(), Ctx().Der(),
                         AMethodeSignature, ACanonisation);
  }
  void VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature, TypeHandleAlgo AAlgoHachage) override {
    Ctx().VerifierSignature(ADonnees.data(), ADonnees.size(), ASignature, NomAlgoHachage(AAlgoHachage));
  }
  TBytes ChiffrerClePublique(const void* ADonnees, int32_t ALongueur, const void* AInfoBourrage, uint32_t ADrapeaux,
                             uint32_t ADrapeauxCapi) override {
    const std::string hash = HashOaep(AInfoBourrage);
    // A negative length becomes 0. Cast directly to size_t it would turn into a huge size.
    return Ctx().ChiffrerClePublique(ADonnees, static_cast<size_t>(std::max(ALongueur, 0)),
                                     EstOaep(ADrapeaux, ADrapeauxCapi), hash.c_str());
  }
  bool DechiffrerClePrivee(const void* ADonnees, int32_t ALongueur, const void* AInfoBourrage, uint32_t ADrapeaux,
                           uint32_t ADrapeauxCapi, TBytes& AResultat) override {
    // Cleared before the key is tested, so a false return for a missing key never leaves the
    // caller with an earlier result. Unlike Signer, this method does not throw in that case.
    AResultat.clear();
    if (!ClePriveeAccessible()) return false;
    const std::string hash = HashOaep(AInfoBourrage);
    return Ctx().DechiffrerClePrivee(ADonnees, static_cast<size_t>(std::max(ALongueur, 0)),
                                     EstOaep(ADrapeaux, ADrapeauxCapi), hash.c_str(), AResultat);
  }
  bool EstEmisPar(const String& ANomEmetteur, const TBytes& ANumeroSerie) override {
    if (!SerieCorrespond(ANumeroSerie, Ctx().NumeroSerie())) return false;
    // A name that cannot be encoded simply does not match. Its error is dropped so that a later
    // failure does not report it; NomX500VersOctets throws for the same input.
    const TBytes nom = EncoderNomX500(ANomEmetteur, false);
    if (nom.empty()) OublierErreursCrypto();
    return !nom.empty() && Ctx().EmetteurEgal(nom);
  }
  TRef<ICertificat> Dupliquer() override {
    // The reference is added first because the new wrapper takes one over. Both wrappers then
    // share one native certificate, and either may be released first.
    Ctx().AjouterReference();
    return TRef<ICertificat>(Nouveau<TCertificat>(FContexte));
  }
  bool EstValideA(TypeInstantCertificat AInstant) override {
    // The start instant is included and the end instant excluded, so at exactly FinValidite() the
    // certificate is no longer valid.
    return DebutValidite() <= AInstant && AInstant < FinValidite();
  }
  bool VerifierValidite() override {
    // The result is never false: the method returns true or throws.
    if (!EstValideA(InstantCertificatActuel())) throw Exception(Res(RS_HorsPeriodeValidite));
    return true;
  }
  void VerifierClePrivee() override {
    if (!ClePriveeAccessible()) throw EExceptionChiffrement(Res(RS_ClePriveeInaccessible));
  }

private:
  TCertificatNatif& Ctx() const {
    if (!FContexte) throw EInvalidOperation(Res(RS_CertificatSansContexte));
    return *FContexte;
  }
  // The two flag words have separate constants, and OAEP applies as soon as either asks for it.
  static bool EstOaep(uint32_t ADrapeaux, uint32_t ADrapeauxCapi) {
    return (ADrapeaux & BCRYPT_PAD_OAEP) != 0 || (ADrapeauxCapi & CRYPT_OAEP) != 0;
  }
  static std::string HashOaep(const void* AInfoBourrage) {
    // AInfoBourrage must be nil or point to a TInfoBourrageOaep. Without it, or with a blank
    // algorithm name, SHA1 is used.
    const auto* info = static_cast<const TInfoBourrageOaep*>(AInfoBourrage);
    return info && !info->NomAlgoHachage.empty() ? ChaineVersUtf8(info->NomAlgoHachage) : std::string("SHA1");
  }

  TCertificatNatif* FContexte;
  std::vector<String> FDns;
  bool FDnsLus = false;
};

class TMagasinCertificats : public TImplemente<TObjetInterfacable, IMagasinCertificats> {
  QL_CLASSE(TMagasinCertificats, TObjetInterfacable)
public:
  explicit TMagasinCertificats(std::unique_ptr<TMagasinNatif> AMagasin) : FMagasin(std::move(AMagasin)) {}

  TMagasinNatif* Handle() override { return FMagasin.get(); }

  std::vector<TRef<ICertificat>> Certificats() override {
    std::vector<TRef<ICertificat>> liste;
    if (FMagasin->Dossier.empty()) {
      // The list keeps its own references, so each wrapper gets an added one. In the folder case
      // below the references are fresh and handed over, so those wrappers share nothing with a
      // later reading.
      for (TCertificatNatif* c : FMagasin->EnMemoire) liste.push_back(CreerCertificat(c, true));
    } else {
      for (TCertificatNatif* c : LireDossier(*FMagasin)) liste.push_back(CreerCertificat(c, false));
    }
    return liste;
  }

  TRef<ICertificat> Ajouter(ICertificat* ACertificat, const String& ASddl) override {
    TCertificatNatif* source = ACertificat->Contexte(false);
    if (!source) throw EInvalidOperation(Res(RS_CertificatSansContexte));
    const TBytes empreinte = source->Empreinte("SHA1");
    TRef<ICertificat> stocke;
    if (FMagasin->Dossier.empty()) {
      // Removes an earlier copy first, so a thumbprint occurs once. If ACertificat came from this
      // very store, its own reference keeps source alive for the next line.
      Retirer(empreinte);
      FMagasin->EnMemoire.push_back(source->Dupliquer());
      stocke = CreerCertificat(FMagasin->EnMemoire.back(), true);
    } else {
      std::error_code ec;
      fs::create_directories(FMagasin->Dossier, ec);
      if (ec) LeverErreurSysteme(RS_EchecAjoutCertificat_DS, ec.value());
      ::chmod(FMagasin->Dossier.c_str(), 0700);
      // The files are named after the SHA-1 thumbprint, so adding the same certificate again
      // replaces its files instead of making a second pair.
      const fs::path base = FMagasin->Dossier / ChaineVersUtf8(OctetsVersHexa(empreinte, true));
      TCertificatNatif* copie = source->Dupliquer();
      // The copy is wrapped at once so that it is released if a write below throws. The raw
      // pointer stays usable because stocke owns the reference.
      stocke = CreerCertificat(copie, false);
      // The key goes to disk before the certificate, so whoever finds the new .pem finds its key
      // beside it, and a failed key write leaves no new .pem.
      if (source->AClePrivee()) {
        std::string pem = source->ClePriveePem();
        EcrireFichier(fs::path(base.string() + ".key"), pem, 0600);
        EffacerSecret(pem.data(), pem.size());
        copie->FichierCle = Utf8VersChaine(base.string() + ".key");
      } else {
        // A key left by an earlier addition would otherwise be attached by LireDossier to a
        // certificate added without one.
        fs::remove(base.string() + ".key", ec);
      }
      EcrireFichier(fs::path(base.string() + ".pem"), source->Pem(), 0644);
    }
    if (!ASddl.empty() && stocke->ClePriveeAccessible()) stocke->DefinirDroitsClePrivee(ASddl);
    return stocke;
  }

  void Supprimer(ICertificat* ACertificat) override {
    TCertificatNatif* c = ACertificat->Contexte(false);
    // A wrapper already detached, for instance by an earlier Supprimer, is ignored.
    if (!c) return;
    const TBytes empreinte = c->Empreinte("SHA1");
    if (FMagasin->Dossier.empty()) {
      Retirer(empreinte);
    } else {
      // Every file of that certificate, whatever its name.
      std::error_code ec;
      if (fs::exists(FMagasin->Dossier, ec)) {
        for (fs::directory_iterator it(FMagasin->Dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
          if (!it->is_regular_file() || !EstFichierCertificat(it->path())) continue;
          // Files are matched by content, since one put there by hand need not carry the
          // thumbprint as its name. Files that do not parse are skipped and kept.
          const std::string contenu = LireFichier(it->path());
          TCertificatNatif* lu = TCertificatNatif::DepuisOctets(reinterpret_cast<const uint8_t*>(contenu.data()), contenu.size());
          if (!lu) {
            OublierErreursCrypto();
            continue;
          }
          const bool meme = lu->Empreinte("SHA1") == empreinte;
          lu->Relacher();
          if (!meme) continue;
          fs::path cle = it->path();
          cle.replace_extension(".key");
          // A separate code, because ec drives the loop: an error stored there by a removal would
          // stop the iteration.
          std::error_code ec2;
          fs::remove(cle, ec2);
          // remove also returns false when the file has already gone, which is accepted. Only a
          // real error throws.
          if (!fs::remove(it->path(), ec2) && ec2) LeverErreurSysteme(RS_EchecSuppressionCertificat_DS, ec2.value());
        }
      }
      if (ec) LeverErreurSysteme(RS_EchecSuppressionCertificat_DS, ec.value());
    }
    // Done even when no stored certificate matched. The caller's object loses its context, so
    // using it afterwards throws.
    if (TCertificatNatif* detache = ACertificat->Contexte(true)) detache->Relacher();
  }

  TRef<ICertificat> CertificatParEmpreinte(const TBytes& AEmpreinte) override {
    TypeHandleAlgo algo;
    // The length alone selects the algorithm: 16 bytes for MD5, 20 for SHA-1, 32 for SHA-256. Any
    // other length throws, an empty value included, which is why the functions outside this class
    // test for empty first.
    switch (AEmpreinte.size()) {
      case 16: algo = BCRYPT_MD5_ALG_HANDLE; break;
      case 20: algo = BCRYPT_SHA1_ALG_HANDLE; break;
      case 32: algo = BCRYPT_SHA256_ALG_HANDLE; break;
      default: throw Exception(Res(RS_TailleHachageInattendue));
    }
    for (TRef<ICertificat>& c : Certificats())
      if (c->Empreinte(algo) == AEmpreinte) return c;
    return nullptr;
  }

  TRef<ICertificat> CertificatParSujet(const String& ASujet) override {
    // Looks for the text anywhere in the subject, ignoring case, and returns the first hit. An
    // empty text is found in every subject and so gives the store's first certificate.
    const String cherche = AnsiUpperCase(ASujet);
    for (TRef<ICertificat>& c : Certificats())
      if (AnsiUpperCase(c->NomSujet(CERT_X500_NAME_STR)).find(cherche) != String::npos) return c;
    return nullptr;
  }

  TRef<ICertificat> CertificatParEmetteurEtNumeroSerie(const String& AEmetteur, const TBytes& ANumeroSerie) override {
    // Read once and kept for both passes, as a folder store would otherwise be read from disk
    // twice.
    const std::vector<TRef<ICertificat>> tous = Certificats();
    // Callers may write the issuer's parts in either order. All certificates are tried with the
    // order as given before any is tried with the reverse. A name that cannot be encoded throws
    // instead of returning nil.
    for (bool inverse : {false, true}) {
      const TBytes nom = NomX500VersOctets(AEmetteur, CERT_OID_NAME_STR | (inverse ? CERT_NAME_STR_REVERSE_FLAG : 0));
      for (const TRef<ICertificat>& c : tous) {
        TCertificatNatif* n = c->Contexte(false);
        if (n->EmetteurEgal(nom) && SerieCorrespond(ANumeroSerie, n->NumeroSerie())) return c;
      }
    }
    return nullptr;
  }

private:
  void Retirer(const TBytes& AEmpreinteSha1) {
    auto& l = FMagasin->EnMemoire;
    for (auto it = l.begin(); it != l.end();) {
      if ((*it)->Empreinte("SHA1") == AEmpreinteSha1) {
        (*it)->Relacher();
        // erase returns the next element, so the iterator advances only in the other branch. The
        // loop goes on after a match and removes every duplicate.
        it = l.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::unique_ptr<TMagasinNatif> FMagasin;
};

TRef<IMagasinCertificats> NouveauMagasin(std::unique_ptr<TMagasinNatif> AMagasin) {
  return TRef<IMagasinCertificats>(Nouveau<TMagasinCertificats>(std::move(AMagasin)));
}

// The thread's cache.  Its finaliser also runs for the main thread during the
// program's global finalisation, after that thread's thread_local objects are
// destroyed: the pointer must stay readable then, so it is trivially
// destructible and the cache is freed by hand, once.
thread_local TCacheChargementCertificatsEnRessource* GCacheRessources = nullptr;

// The pointer is set to nil before the deletion, so the finaliser and the thread's guard can both
// call this, in either order, and only the first frees anything.
void LibererCacheRessources() { delete std::exchange(GCacheRessources, nullptr); }

// Frees the cache when a thread ends without running its finalisers (any
// thread but a TThread), and the main thread's at exit before OpenSSL's own
// clean-up, after which its certificates could no longer be freed safely.
struct TGardeCacheRessources {
  ~TGardeCacheRessources() { LibererCacheRessources(); }
};
thread_local TGardeCacheRessources GGardeCacheRessources;

TCacheChargementCertificatsEnRessource& CacheRessources() {
  // Created on first use in each thread. If the cache has been freed, the next call builds a new
  // one and registers the finaliser again.
  if (!GCacheRessources) {
    static_cast<void>(&GGardeCacheRessources);  // constructed now, so destroyed at the thread's end
    GCacheRessources = new TCacheChargementCertificatsEnRessource();
    InscrireClasseFinalisable(&TSingletonCacheChargementCertificatsEnRessource::Finaliser,
                              TypeGenreClasseFinalisable::cfFinalisationThread);
  }
  return *GCacheRessources;
}

TRef<ICertificat> PremierAvecCle(IMagasinCertificats* AMagasin, const TBytes& AEmpreinte) {
  TRef<ICertificat> c = AMagasin->CertificatParEmpreinte(AEmpreinte);
  return c;
}

} // namespace

TypeInstantCertificat InstantCertificatActuel() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + Ecart1601 * 1000;
}

TypeOptionStockageClesPriveesPfx OptionStockageClesPrivees() { return GOptionStockage.load(); }
void DefinirOptionStockageClesPrivees(TypeOptionStockageClesPriveesPfx AOption) { GOptionStockage.store(AOption); }

TRef<ICertificat> CreerCertificat(TypeContexteCertificat AContexte, bool ADupliquer) {
  // Pass true when the caller keeps its own reference, false to hand that reference over to the
  // wrapper.
  if (ADupliquer) AContexte->AjouterReference();
  return TRef<ICertificat>(Nouveau<TCertificat>(AContexte));
}

TRef<ICertificat> CertificatDepuisOctets(const TBytes& AOctets) {
  TCertificatNatif* c = TCertificatNatif::DepuisOctets(AOctets.data(), AOctets.size());
  // Here unreadable bytes are an error, while LireDossier skips such a file.
  if (!c) LeverErreurCryptoCertificat(RS_ChargementCertificat_DS);
  return CreerCertificat(c, false);
}

void DefinirRacineMagasinsCertificats(bool AMachine, const String& ADossier) {
  DefinirRacineMagasinsNatifs(AMachine, ADossier);
}

String RacineMagasinsCertificats(bool AMachine) { return RacineMagasinsNatifs(AMachine); }

TRef<IMagasinCertificats> OuvrirMagasinCertificatsSysteme(const String& ANom, bool AMachine) {
  // The name is one folder below the scope's root, nothing else.
  if (ANom.empty() || ANom == u"." || ANom == u".." || ANom.find(u'/') != String::npos || ANom.find(u'\0') != String::npos)
    throw Exception(Res(RS_OuvertureMagasinNomme_SDS), {ANom, uint32_t(EINVAL), TexteErreurSysteme(EINVAL)});
  auto m = std::make_unique<TMagasinNatif>();
  m->Nom = ANom;
  // The folder is not created here. That is left to Ajouter, so opening an unknown name to search
  // it leaves no trace on disk.
  m->Dossier = fs::path(ChaineVersUtf8(RacineMagasinsCertificats(AMachine))) / ChaineVersUtf8(ANom);
  // A store not created yet is empty; anything else that is not a readable
  // folder cannot be opened.
  std::error_code ec;
  const fs::file_status etat = fs::status(m->Dossier, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    throw Exception(Res(RS_OuvertureMagasinNomme_SDS), {ANom, uint32_t(ec.value()), TexteErreurSysteme(ec)});
  if (fs::exists(etat)) {
    if (!fs::is_directory(etat))
      throw Exception(Res(RS_OuvertureMagasinNomme_SDS), {ANom, uint32_t(ENOTDIR), TexteErreurSysteme(ENOTDIR)});
    // Listing the folder needs read permission and reaching its files needs search permission.
    // Testing both now reports the problem at opening rather than at the first lookup.
    if (::access(m->Dossier.c_str(), R_OK | X_OK) != 0)
      throw Exception(Res(RS_OuvertureMagasinNomme_SDS), {ANom, uint32_t(errno), TexteErreurSysteme(errno)});
  }
  return NouveauMagasin(std::move(m));
}

TRef<ICertificat> CertificatParEmpreinteDansMagasin(const String& ANomMagasin, const TBytes& AEmpreinte,
                                                    TypeUsagesCleCertificat AUsagesRequis, bool AMachine) {
  if (AEmpreinte.empty()) return nullptr;
  TRef<ICertificat> c = OuvrirMagasinCertificatsSysteme(ANomMagasin, AMachine)->CertificatParEmpreinte(AEmpreinte);
  // Every required usage must be present: with ucSignatureNumerique and ucChiffrementCle required,
  // a certificate that has only the first gives nil. An empty requirement accepts any certificate.
  if (c && !((c->UsagesCle() * AUsagesRequis) == AUsagesRequis)) return nullptr;
  return c;
}

TRef<ICertificat> CertificatParEmetteurEtNumeroSerieDansMagasin(const String& ANomMagasin, const String& AEmetteur,
                                                               const TBytes& ANumeroSerie,
                                                               TypeUsagesCleCertificat AUsagesRequis, bool AMachine) {
  // An empty issuer or serial number is answered with nil before the store is opened.
  if (AEmetteur.empty() || ANumeroSerie.empty()) return nullptr;
  TRef<ICertificat> c =
      OuvrirMagasinCertificatsSysteme(ANomMagasin, AMachine)->CertificatParEmetteurEtNumeroSerie(AEmetteur, ANumeroSerie);
  if (c && !((c->UsagesCle() * AUsagesRequis) == AUsagesRequis)) return nullptr;
  return c;
}

TRef<IMagasinCertificats> ImporterPfx(const TBytes& AConteneur, const TypeMotDePasseOffusque& AMotDePasse,
                                      TypeOptionStockageClesPriveesPfx, bool) {
  // Keys imported here stay in this process's memory whatever the option:
  // only a store's Ajouter writes them to disk.
  String clair = AMotDePasse.ValeurOffusquee.empty() ? String() : AMotDePasse.GetEnClair();
  std::string motDePasse = ChaineVersUtf8(clair);
  // The wide copy is wiped as soon as the UTF-8 one exists. That one is wiped right after the
  // reading and before the result is tested, so a wrong password or a damaged container does not
  // leave it behind.
  std::fill(clair.begin(), clair.end(), u'\0');
  std::vector<TCertificatNatif*> certificats;
  const bool ok = LirePkcs12(AConteneur, motDePasse, certificats);
  EffacerSecret(motDePasse.data(), motDePasse.size());
  if (!ok) LeverErreurCryptoCertificat(RS_OuvertureMagasin_DS);
  auto m = std::make_unique<TMagasinNatif>();
  // The references pass to the store. Its Dossier stays empty, which is what marks it as a store
  // in memory.
  m->EnMemoire = std::move(certificats);
  return NouveauMagasin(std::move(m));
}

TBytes NomX500VersOctets(const String& ANom, uint32_t ATypeChaine) {
  // Only the reverse flag of ATypeChaine counts here; the format bits have no effect. An empty
  // result means failure and is turned into an exception.
  TBytes r = EncoderNomX500(ANom, (ATypeChaine & CERT_NAME_STR_REVERSE_FLAG) != 0);
  if (r.empty()) LeverErreurCrypto(RS_NomCertificat_DSS, u"X509_NAME_add_entry_by_txt");
  return r;
}

TRef<ICertificat> THlpCertificat::CertificatParEmpreinte(const TBytes& AEmpreinte) {
  if (AEmpreinte.empty()) return nullptr;
  // Searches the machine-wide MY store. A thumbprint of an unexpected length throws, while an
  // empty one gave nil above.
  return OuvrirMagasinCertificatsSysteme(u"MY", true)->CertificatParEmpreinte(AEmpreinte);
}

TBytes THlpCertificat::EmpreinteDeCertificat(ICertificat* ACertificat, TypeHandleAlgo AAlgoHachage) {
  return ACertificat ? ACertificat->Empreinte(AAlgoHachage) : TBytes();
}

// --- Embedded certificates ----------------------------------------------------------

void DefinirCertificatChiffrementIntegre(const TypeCertificatChiffrementIntegre& ACertificat) {
  std::lock_guard<std::mutex> verrou(GVerrouParametres);
  // An empty container means going back to the built-in certificate, not storing an empty one.
  if (ACertificat.Conteneur.empty()) GCertificatIntegre.reset();
  else GCertificatIntegre = std::make_unique<TypeCertificatChiffrementIntegre>(ACertificat);
  // Cleared under the same lock as the change, so the next EmpreinteCertificatRessource computes
  // the thumbprint from the new container.
  GEmpreinteIntegre.clear();
}

TypeCertificatChiffrementIntegre CertificatChiffrementIntegre() {
  std::lock_guard<std::mutex> verrou(GVerrouParametres);
  // Returns a copy, which the caller can use once the lock is released.
  if (GCertificatIntegre) return *GCertificatIntegre;
  return {ConteneurCertificatChiffrementIntegre(),
          TypeMotDePasseOffusque::Create(MotDePasseCertificatChiffrementIntegre())};
}

TBytes EmpreinteCertificatRessource() {
  {
    std::lock_guard<std::mutex> verrou(GVerrouParametres);
    if (!GEmpreinteIntegre.empty()) return GEmpreinteIntegre;
  }
  // The lock was released at the brace above: this call takes it again, and the import below would
  // otherwise hold up the other threads.
  const TypeCertificatChiffrementIntegre integre = CertificatChiffrementIntegre();
  TBytes empreinte;
  for (const TRef<ICertificat>& c : ImporterPfx(integre.Conteneur, integre.MotDePasse,
                                                TypeOptionStockageClesPriveesPfx::oscProcessus, false)->Certificats())
    if (c->ClePriveeAccessible()) {
      // The first certificate with a private key gives the thumbprint. If there is none the result
      // is empty, which the test at the top does not take for a remembered value, so the next call
      // reads the container again.
      empreinte = c->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
      break;
    }
  std::lock_guard<std::mutex> verrou(GVerrouParametres);
  GEmpreinteIntegre = empreinte;
  return empreinte;
}

TRef<ICertificat> TCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
    const TBytes& AEmpreinte, TypeOptionStockageClesPriveesPfx AOption, bool ACleExportable) {
  // Only the plain in-process, non-exportable case is shared through the cache. Any other request
  // imports the container afresh each time and does not store the result.
  const bool cachable = AOption == TypeOptionStockageClesPriveesPfx::oscProcessus && !ACleExportable;
  if (cachable) {
    auto it = FCertificatsPrives.find(AEmpreinte);
    if (it != FCertificatsPrives.end()) return it->second;
  }
  const String nom = u"C" + OctetsVersHexa(AEmpreinte, true);
  TBytes conteneur;
  TypeMotDePasseOffusque motDePasse;
  const TypeCertificatChiffrementIntegre integre = CertificatChiffrementIntegre();
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  // The test for empty matters because EmpreinteCertificatRessource itself returns an empty value
  // when the container has no private key, and two empty values would compare equal.
  if (!AEmpreinte.empty() && AEmpreinte == EmpreinteCertificatRessource()) {
    // The encryption certificate in use, built-in or named by the settings.
    conteneur = integre.Conteneur;
    motDePasse = integre.MotDePasse;
  } else if (ChercherRessource(nom, u"RCDATA", donnees, taille)) {
    conteneur.assign(donnees, donnees + taille);
    // Resources are opened with the built-in password, even when the settings name another
    // container with its own.
    motDePasse = TypeMotDePasseOffusque::Create(MotDePasseCertificatChiffrementIntegre());
  } else {
    throw EResNotFound(Res(RS_RessourceIntrouvable_S), {nom});
  }
  TRef<ICertificat> c = PremierAvecCle(ImporterPfx(conteneur, motDePasse, AOption, ACleExportable).Get(), AEmpreinte);
  // A nil result is not stored, so the next request tries again.
  if (c && cachable) FCertificatsPrives[AEmpreinte] = c;
  return c;
}

TRef<ICertificat> TCacheChargementCertificatsEnRessource::ChargerCertificatPublic(const String& ANomRessource) {
  // Keyed by resource name, without any condition on options as no key storage is involved. Later
  // calls in the same thread return the same object.
  auto it = FCertificatsPublics.find(ANomRessource);
  if (it != FCertificatsPublics.end()) return it->second;
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(ANomRessource, u"RCDATA", donnees, taille))
    throw EResNotFound(Res(RS_RessourceIntrouvable_S), {ANomRessource});
  // Throws when the bytes are not a certificate, so nothing is cached for that name.
  TRef<ICertificat> c = CertificatDepuisOctets(TBytes(donnees, donnees + taille));
  FCertificatsPublics[ANomRessource] = c;
  return c;
}

void TCacheChargementCertificatsEnRessource::Vider() {
  // Drops only the cache's references. Certificates already handed out live on through their
  // holders' own.
  FCertificatsPrives.clear();
  FCertificatsPublics.clear();
}

TRef<ICertificat> TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
    const TBytes& AEmpreinte, TypeOptionStockageClesPriveesPfx AOption, bool ACleExportable) {
  return CacheRessources().ChargerCertificatPrive(AEmpreinte, AOption, ACleExportable);
}

TRef<ICertificat> TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPublic(const String& ANomRessource) {
  return CacheRessources().ChargerCertificatPublic(ANomRessource);
}

void TSingletonCacheChargementCertificatsEnRessource::ViderCache() {
  // Acts on the calling thread's cache alone and does not create one just to empty it. Other
  // threads keep theirs.
  if (GCacheRessources) GCacheRessources->Vider();
}

void TSingletonCacheChargementCertificatsEnRessource::Finaliser() { LibererCacheRessources(); }

} // namespace Quorlin
