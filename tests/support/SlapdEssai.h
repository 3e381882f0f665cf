// slapd as a test peer: its own cn=config in a temporary folder, listening
// on 127.0.0.1 only (plain LDAP with StartTLS, and ldaps, on two free
// ports) under a certificate for 127.0.0.1 from a test authority made in
// that folder; a size limit of 500 entries (paged searches unlimited in
// total); stats logging to a file; the entries loaded by slapadd from LDIF
// before it starts.  A missing slapd is a failure that names the package.
// Header-only, without gtest, so that benchmarks can use it too.
#pragma once

#include "tests/support/PairsReseauEssai.h"

#include <sstream>

namespace QuorlinTest::Pairs {

class TSlapdEssai {
public:
  static constexpr const char* KSuffixe = "dc=quorlin,dc=test";
  // A reader that is not the database's root (the root ignores limits).
  static constexpr const char* KLecteur = "uid=lecteur,ou=services,dc=quorlin,dc=test";
  static constexpr const char* KMotDePasseLecteur = "Lecteur-secret-42";

  // AEntrees: LDIF of the entries under the suffix ou=personnes (the
  // suffix, ou=personnes, ou=services and the reader are added).
  explicit TSlapdEssai(const std::string& AEntrees) : FDossier("slapd"), FAutorite(FDossier.Chemin()) {
    const std::string slapd = ProgrammeRequis("slapd", "slapd");
    const std::string slapadd = ProgrammeRequis("slapadd", "slapd");
    const fs::path d = FDossier.Chemin();
    FAutorite.Signer("serveur", "127.0.0.1");
    fs::create_directories(d / "slapd.d");
    fs::create_directories(d / "donnees");
    Ecrire(d / "config.ldif", Configuration());
    Ecrire(d / "entrees.ldif", Racine() + AEntrees);
    const auto charger = [&](const std::string& AArguments) {
      if (std::system((slapadd + " -F '" + (d / "slapd.d").string() + "' " + AArguments + " >'" +
                       (d / "slapadd.log").string() + "' 2>&1")
                          .c_str()) != 0)
        throw std::runtime_error("slapadd " + AArguments + " failed: " + Lire(d / "slapadd.log"));
    };
    charger("-n 0 -l '" + (d / "config.ldif").string() + "'");
    charger("-q -b " + std::string(KSuffixe) + " -l '" + (d / "entrees.ldif").string() + "'");
    // A port found free may be taken before slapd binds it: slapd then
    // stops, and starts again on other ports.
    for (int essai = 0;; ++essai) {
      FPort = PortLibre();
      do FPortTLS = PortLibre();
      while (FPortTLS == FPort);
      // -d stats: in the foreground, the stats log on its standard error.
      FProcessus = std::make_unique<TProcessus>(
          std::vector<std::string>{slapd, "-d", "stats", "-F", (d / "slapd.d").string(), "-h",
                                   "ldap://127.0.0.1:" + std::to_string(FPort) + "/ ldaps://127.0.0.1:" +
                                       std::to_string(FPortTLS) + "/"},
          Journal());
      const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      bool arrete = false;
      while (LireJournal().find("slapd starting") == std::string::npos) {
        if (FProcessus->AttendreFin(std::chrono::milliseconds(20)) != -1) {
          arrete = true;
          break;
        }
        if (std::chrono::steady_clock::now() >= fin) throw std::runtime_error("slapd did not start: " + LireJournal());
      }
      // "slapd starting" is written once its sockets are bound, before they
      // listen: a client that came at once would be refused.
      if (!arrete) {
        if (!AttendrePort(FPort) || !AttendrePort(FPortTLS))
          throw std::runtime_error("slapd does not accept connections: " + LireJournal());
        break;
      }
      if (essai == 4) throw std::runtime_error("slapd stopped at its start: " + LireJournal());
    }
  }
  ~TSlapdEssai() { FProcessus.reset(); }

  int Port() const { return FPort; }
  int PortTLS() const { return FPortTLS; }
  std::string Url() const { return "ldap://127.0.0.1:" + std::to_string(FPort) + "/"; }
  std::string UrlTLS() const { return "ldaps://127.0.0.1:" + std::to_string(FPortTLS) + "/"; }
  fs::path CertificatAutorite() const { return FAutorite.Certificat(); }
  const fs::path& Dossier() const { return FDossier.Chemin(); }
  fs::path Journal() const { return FDossier.Chemin() / "slapd.log"; }
  std::string LireJournal() const { return Lire(Journal()); }

  // The lines of the stats log from offset ADepuis on that hold AMotif,
  // once at least ANombre do (the log is written as the server works: a
  // line may trail the reply by a moment); fewer after ADelai.
  std::vector<std::string> LignesDuJournal(const std::string& AMotif, size_t ADepuis = 0, size_t ANombre = 1,
                                           std::chrono::milliseconds ADelai = std::chrono::seconds(10)) const {
    const auto fin = std::chrono::steady_clock::now() + ADelai;
    for (;;) {
      std::vector<std::string> lignes;
      const std::string texte = LireJournal();
      std::istringstream journal(ADepuis < texte.size() ? texte.substr(ADepuis) : std::string());
      for (std::string ligne; std::getline(journal, ligne);)
        if (ligne.find(AMotif) != std::string::npos) lignes.push_back(ligne);
      if (lignes.size() >= ANombre || std::chrono::steady_clock::now() >= fin) return lignes;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // An entry of ou=personnes: "uid=<AUid>" of inetOrgPerson, with the
  // given extra lines ("mail: x\n"; slapadd wants the values of an
  // attribute together: "objectClass:" lines join the first).
  static std::string Personne(const std::string& AUid, const std::string& ALignes = {}) {
    std::string classes = "objectClass: inetOrgPerson\n", autres;
    std::istringstream lignes(ALignes);
    for (std::string ligne; std::getline(lignes, ligne);)
      (ligne.rfind("objectClass:", 0) == 0 ? classes : autres) += ligne + "\n";
    return "dn: uid=" + AUid + ",ou=personnes," + KSuffixe + "\n" + classes + "uid: " + AUid + "\ncn: " + AUid +
           "\nsn: Nom " + AUid + "\n" + autres + "\n";
  }

private:
  std::string Configuration() const {
    const std::string d = FDossier.Chemin().string();
    std::string c =
        "dn: cn=config\nobjectClass: olcGlobal\ncn: config\nolcPidFile: " + d + "/slapd.pid\n" +
        "olcTLSCACertificateFile: " + FAutorite.Certificat().string() + "\nolcTLSCertificateFile: " + d +
        "/serveur.pem\nolcTLSCertificateKeyFile: " + d + "/serveur.key\nolcLogLevel: stats\n\n" +
        "dn: cn=module{0},cn=config\nobjectClass: olcModuleList\ncn: module{0}\n"
        "olcModulePath: /usr/lib/ldap\nolcModuleLoad: back_mdb\n\n"
        "dn: cn=schema,cn=config\nobjectClass: olcSchemaConfig\ncn: schema\n\n";
    for (const char* schema : {"core", "cosine", "inetorgperson"})
      c += Lire(fs::path("/etc/ldap/schema") / (std::string(schema) + ".ldif")) + "\n";
    // Attributes of the value kinds an import reads, on an auxiliary class.
    c += "dn: cn=essai,cn=schema,cn=config\nobjectClass: olcSchemaConfig\ncn: essai\n"
         "olcAttributeTypes: ( 1.3.6.1.4.1.55555.1.1 NAME 'essaiCompteur' EQUALITY integerMatch"
         " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
         "olcAttributeTypes: ( 1.3.6.1.4.1.55555.1.2 NAME 'essaiHorodatage' EQUALITY integerMatch"
         " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
         "olcAttributeTypes: ( 1.3.6.1.4.1.55555.1.3 NAME 'essaiActif' EQUALITY booleanMatch"
         " SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 SINGLE-VALUE )\n"
         "olcAttributeTypes: ( 1.3.6.1.4.1.55555.1.4 NAME 'essaiCreation' EQUALITY generalizedTimeMatch"
         " SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
         "olcAttributeTypes: ( 1.3.6.1.4.1.55555.1.5 NAME 'essaiGuid' EQUALITY octetStringMatch"
         " SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
         "olcObjectClasses: ( 1.3.6.1.4.1.55555.2.1 NAME 'essaiCompte' SUP top AUXILIARY"
         " MUST ( essaiCompteur ) MAY ( mail $ essaiHorodatage $ essaiActif $ essaiCreation $ essaiGuid ) )\n\n";
    c += "dn: olcDatabase={-1}frontend,cn=config\nobjectClass: olcDatabaseConfig\n"
         "objectClass: olcFrontendConfig\nolcDatabase: {-1}frontend\n\n"
         "dn: olcDatabase={0}config,cn=config\nobjectClass: olcDatabaseConfig\nolcDatabase: {0}config\n\n"
         "dn: olcDatabase={1}mdb,cn=config\nobjectClass: olcDatabaseConfig\nobjectClass: olcMdbConfig\n"
         "olcDatabase: {1}mdb\nolcSuffix: " +
         std::string(KSuffixe) + "\nolcDbDirectory: " + d +
         "/donnees\nolcDbMaxSize: 1073741824\nolcRootDN: cn=admin," + KSuffixe +
         "\nolcSizeLimit: size.soft=500 size.hard=500 size.prtotal=unlimited\n"
         "olcAccess: {0}to attrs=userPassword by self read by anonymous auth by * none\n"
         "olcAccess: {1}to * by * read\n\n";
    return c;
  }

  static std::string Racine() {
    const std::string s = KSuffixe;
    return "dn: " + s + "\nobjectClass: dcObject\nobjectClass: organization\ndc: quorlin\no: Quorlin\n\n" +
           "dn: ou=personnes," + s + "\nobjectClass: organizationalUnit\nou: personnes\n\n" + "dn: ou=services," +
           s + "\nobjectClass: organizationalUnit\nou: services\n\n" + "dn: " + KLecteur +
           "\nobjectClass: account\nobjectClass: simpleSecurityObject\nuid: lecteur\nuserPassword: " +
           KMotDePasseLecteur + "\n\n";
  }

  TDossier FDossier;
  TAutoriteEssai FAutorite;
  int FPort = 0;
  int FPortTLS = 0;
  std::unique_ptr<TProcessus> FProcessus;
};

} // namespace QuorlinTest::Pairs
