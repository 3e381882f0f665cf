/*
 * Works out the folders where programs keep their files, from environment variables, overrides in
 * the machine's settings and the application's identity. The helpers return an empty string when a
 * source gives nothing, which sends the caller on to its next fallback. TDossierSpecial settles
 * its data and documents bases at construction, after writing any overrides it was given, and
 * CheminDossierApplication then assembles the levels below them for the other path methods.
 * DefinirDossiersDistants swaps in the root and instance of another machine, after which the path
 * methods no longer create folders.
 */
#include "common/foundation/DossierSpecial.h"

#include "common/foundation/RucheParametres.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace Quorlin {

namespace {

QL_RESSOURCE(DossierSpecial, RS_ElementIntrouvable, u"Élément introuvable")
QL_RESSOURCE(DossierSpecial, RS_NomDossierInvalide_S, u"Nom de dossier invalide : %s")
QL_RESSOURCE(DossierSpecial, RS_Version_S, u"VERSION %s")
QL_RESSOURCE(DossierSpecial, RS_VersionMillesime_SS, u"VERSION %s (%s)")

constexpr char16_t KSeparateur = u'/';
constexpr const char16_t* KDossierSociete = u"Quorlin";
constexpr const char16_t* KToutesVersions = u"TOUTES VERSIONS";
constexpr const char16_t* KCleDonneesCommunes = u"CSIDL_COMMON_APPDATA";
constexpr const char16_t* KCleDocuments = u"CSIDL_MYDOCUMENTS";
// A key path inside the machine's settings, hence the backslashes; the two CSIDL names above are
// entries under it whose values are folders.
constexpr const char16_t* KCleSurcharges = u"SOFTWARE\\Quorlin\\SurchargeRepertoiresWindows";

// getenv gives null for an unset variable; it becomes an empty string here, so callers treat unset
// and empty alike.
String Environnement(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? U(v) : String();
}

// "/a" becomes "/a/", "/a/" stays as it is and an empty path becomes "/". Applying it twice
// changes nothing, so Joindre accepts a base with or without its final separator.
String AvecSeparateurFinal(String AChemin) {
  if (AChemin.empty() || AChemin.back() != KSeparateur) AChemin += KSeparateur;
  return AChemin;
}

// An absolute component replaces the path.
String Joindre(const String& ABase, const String& AComposant) {
  // Optional levels, such as an absent subfolder or instance, drop out here without leaving a
  // doubled separator.
  if (AComposant.empty()) return ABase;
  // An empty base must be caught before the last line, which would turn "a" into the absolute
  // "/a".
  if (AComposant[0] == KSeparateur || ABase.empty()) return AComposant;
  return AvecSeparateurFinal(ABase) + AComposant;
}

// A folder name read from outside (command line, execution context) must stay
// one folder below the computed path.
const String& NomDossierSur(const String& ANom) {
  // A separator would add levels, or replace the whole path in Joindre when it comes first, and a
  // null character would cut the path short in system calls. An empty name passes and adds no
  // level. The result is a reference to the argument, so it lives no longer than that.
  if (ANom == u"." || ANom == u".." || ANom.find(KSeparateur) != String::npos ||
      ANom.find(u'\0') != String::npos)
    throw EArgumentException(Res(RS_NomDossierInvalide_S), {ANom});
  return ANom;
}

bool CreerDossiers(const String& AChemin) {
  std::error_code erreur;
  // create_directories returns false for a folder that already exists, so its result is not used:
  // the error code and the check below decide. The error_code forms also report a failure without
  // throwing.
  std::filesystem::create_directories(std::filesystem::path(U8(AChemin)), erreur);
  return !erreur && std::filesystem::is_directory(std::filesystem::path(U8(AChemin)), erreur);
}

String DossierDuProgramme() {
  std::error_code erreur;
  // Linux's link to the running executable, independent of the current directory. "/opt/x/prog"
  // gives "/opt/x", the form used as an override key in LireSurcharges.
  auto programme = std::filesystem::read_symlink("/proc/self/exe", erreur);
  return erreur ? String() : U(programme.parent_path().string());
}

// The first folder of a systemd folder variable ("a:b" lists several).
String DossierSystemd(const char* ANom) {
  String v = Environnement(ANom);
  // Without a colon, find gives npos and substr keeps the whole value; "/a:/b" gives "/a". A first
  // folder that is not absolute counts as absent.
  v = v.substr(0, v.find(u':'));
  return !v.empty() && v[0] == KSeparateur ? v : String();
}

// A systemd unit, or root: the machine's folders rather than the user's.
bool ExecutionEnService() {
  // systemd sets INVOCATION_ID for the processes of a unit. The effective user is tested, so a
  // program started by hand as root also gets the machine's folders.
  return geteuid() == 0 || !Environnement("INVOCATION_ID").empty() ||
         !DossierSystemd("STATE_DIRECTORY").empty();
}

// Common data: the unit's state folder, else the FHS folder for a service;
// the user's XDG data folder for a personal run.
String DossierDonneesCommunesSysteme() {
  if (ExecutionEnService()) {
    String etat = DossierSystemd("STATE_DIRECTORY");
    return etat.empty() ? String(u"/var/lib") : etat;
  }
  String xdg = Environnement("XDG_DATA_HOME");
  // A relative XDG value is ignored, since it would change meaning with the current directory.
  if (!xdg.empty() && xdg[0] == KSeparateur) return xdg;
  String maison = Environnement("HOME");
  return maison.empty() ? String() : Joindre(maison, u".local/share");
}

// The run mode is not consulted here. Without an absolute XDG value or HOME the result is empty,
// and paths asked below the documents base then start from the program's folder.
String DossierDocumentsSysteme() {
  String xdg = Environnement("XDG_DOCUMENTS_DIR");
  if (!xdg.empty() && xdg[0] == KSeparateur) return xdg;
  String maison = Environnement("HOME");
  return maison.empty() ? String() : Joindre(maison, u"Documents");
}

String DossierTemporaire() {
  String tmp = Environnement("TMPDIR");
  return tmp.empty() ? String(u"/tmp") : tmp;
}

// An entry present but empty has the same effect as no entry.
String SurchargeOuVide(IRucheParametres* ARuche, const String& ACle) {
  String valeur;
  return ARuche->LireChaine(KCleSurcharges, ACle, valeur) ? valeur : String();
}

// Reading errors leave both folders without override.
void LireSurcharges(String& ADonneesCommunes, String& ADocuments) {
  try {
    TRef<IRucheParametres> ruche = RucheParametres(TypeRucheParametres::rpMachine);
    // The entry named after this program's folder wins over the one shared by the whole machine,
    // which is read only when the first gives nothing.
    ADonneesCommunes = SurchargeOuVide(ruche.Get(), DossierDuProgramme());
    if (ADonneesCommunes.empty()) ADonneesCommunes = SurchargeOuVide(ruche.Get(), KCleDonneesCommunes);
    ADocuments = SurchargeOuVide(ruche.Get(), KCleDocuments);
  } catch (const std::exception&) {
    // The failure may come while reading the documents entry, with the first folder already
    // filled, so both are cleared.
    ADonneesCommunes.clear();
    ADocuments.clear();
  }
}

} // namespace

String DossierExecutionProcessus() {
  String execution = DossierSystemd("RUNTIME_DIRECTORY");
  if (!execution.empty()) return execution;
  if (ExecutionEnService()) return u"/run/quorlin";
  execution = Environnement("XDG_RUNTIME_DIR");
  if (!execution.empty() && execution[0] == KSeparateur) return execution;
  // The user id keeps the users of a shared temporary folder apart: user 1000 gets
  // "/tmp/quorlin-1000" when TMPDIR is unset. The folder is only named here, not created.
  return Joindre(DossierTemporaire(), u"quorlin-" + UIntToStr(geteuid()));
}

// Reads the settings again at each call, whereas a TDossierSpecial keeps the base found at its
// construction.
String DossierDonneesCommunesProcessus() {
  String base, documents;
  LireSurcharges(base, documents);
  return base.empty() ? DossierDonneesCommunesSysteme() : base;
}

// Raises EArgumentException when the command line gives a name that NomDossierSur refuses, so the
// path methods of a local TDossierSpecial can raise it too.
String InstanceProcessus() {
  String instance;
  if (!TLigneDeCommande::ValeurParam(u"instance", instance)) instance.clear();
  return NomDossierSur(instance);
}

String DossierApplicationsInterne(const String& AExecutable) {
  const String base = DossierDonneesCommunesProcessus();
  String nom = AExecutable.empty() ? TPath::FichierProgramme() : AExecutable;
  const size_t barre = nom.rfind(KSeparateur);
  const size_t point = nom.rfind(u'.');
  // A dot counts as the start of an extension only after the last separator: "/opt/v1.2/prog" is
  // left whole, while "/opt/app/prog.bin" loses ".bin" and ends up as "opt#app#prog". Leading
  // separators go before the replacement, or the name would start with "#".
  if (point != String::npos && (barre == String::npos || point > barre)) nom.resize(point);
  // One folder per executable, named after its whole path.
  while (!nom.empty() && nom[0] == KSeparateur) nom.erase(0, 1);
  nom = StringReplaceTout(nom, u"/", u"#", false);
  return AvecSeparateurFinal(Joindre(Joindre(Joindre(Joindre(base, KDossierSociete), u"_Interne"), u"Applications"), nom));
}

// ---------------------------------------------------------------------------
// TSurchargeRepertoireWindows

bool TSurchargeRepertoireWindows::AjouterSurcharge(const String& ACle, const String& AValeur) {
  // try_emplace leaves an existing entry untouched, and second tells whether the key was new.
  return FSurcharges.try_emplace(ACle, AValeur).second;
}

std::vector<String> TSurchargeRepertoireWindows::Cles() {
  FConsulte = true;
  std::vector<String> cles;
  for (const auto& [cle, valeur] : FSurcharges) cles.push_back(cle);
  return cles;
}

String TSurchargeRepertoireWindows::Valeur(const String& ACle) {
  // Set before the search, so a lookup that fails also counts as a consultation.
  FConsulte = true;
  auto it = FSurcharges.find(ACle);
  if (it == FSurcharges.end()) throw EListError(Res(RS_ElementIntrouvable));
  return it->second;
}

// ---------------------------------------------------------------------------
// TDossierSpecial

TDossierSpecial::TDossierSpecial(IInformationApplication* AInformationApplication,
                                 IContexteExecution* AContexte,
                                 ISurchargeRepertoiresWindows* ASurcharges)
    : InformationApplication(AInformationApplication) {
  // Checked once here because the path methods use InformationApplication without testing it.
  if (!AInformationApplication) throw EArgumentException(u"AInformationApplication");
  // The overrides given are kept in the machine's settings for every program
  // of the maker; write errors reach the caller.
  if (ASurcharges) {
    TRef<IRucheParametres> ruche = RucheParametres(TypeRucheParametres::rpMachine);
    for (const String& cle : ASurcharges->Cles()) ruche->EcrireChaine(KCleSurcharges, cle, ASurcharges->Valeur(cle));
  }
  String donneesCommunes, documents;
  // Read after the writes above, so that overrides just given already apply to this object.
  LireSurcharges(donneesCommunes, documents);
  DossierDonneesCommunes = donneesCommunes.empty() ? DossierDonneesCommunesSysteme() : donneesCommunes;
  DossierDocuments = documents.empty() ? DossierDocumentsSysteme() : documents;
  // Must stay last: the context's path is built on DossierDonneesCommunes and
  // InformationApplication. Without a context DossierTravail stays empty and GetDossierTravail
  // computes it on demand.
  if (AContexte) DossierTravail = CheminDossierContexte(AContexte);
}

// Call it before GetDossierTravail: a working folder already held in DossierTravail is not
// recomputed from the new root.
void TDossierSpecial::DefinirDossiersDistants(const String& ADonneesCommunes, const String& AInstance) {
  // Another machine's paths are kept as given: they are never made here.
  DossierDonneesCommunes = ADonneesCommunes;
  Instance = NomDossierSur(AInstance);
  Distant = true;
}

String TDossierSpecial::CheminDossier(uint8_t AEmplacement, TypeNiveauDossierSpecial ANiveau,
                                      TypeOptionsCheminDossier AOptions, const String& ASousDossier) {
  return CheminDossierApplication(InformationApplication->GetCodeGenre(), AEmplacement, ANiveau,
                                  AOptions, ASousDossier);
}

// Levels are added from the most general to the most particular. With base "/var/lib", product P,
// application A, level NDS_Application, no option, subfolder s and instance i, the result is
// "/var/lib/Quorlin/P/A/s/i/".
String TDossierSpecial::CheminDossierApplication(const String& AApplication, uint8_t AEmplacement,
                                                 TypeNiveauDossierSpecial ANiveau,
                                                 TypeOptionsCheminDossier AOptions,
                                                 const String& ASousDossier) {
  const String instance = Distant ? Instance : InstanceProcessus();

  String chemin;
  switch (AEmplacement) {
    case edsDonneesCommunes: chemin = DossierDonneesCommunes; break;
    case edsDocuments: chemin = DossierDocuments; break;
    case edsTemporaire: chemin = DossierTemporaire(); break;
    default: break;
  }
  // Reached for an unknown location or a base that could not be found. The program's own folder
  // then stands in, without the maker, product or version levels, but the options, subfolder and
  // instance still apply.
  if (chemin.empty()) {
    chemin = DossierDuProgramme();
  } else {
    chemin = Joindre(chemin, KDossierSociete);
    // The comparisons rely on the declaration order of the levels: the last two come after
    // NDS_Application, so they include the product and application folders before adding their
    // own.
    const auto niveau = static_cast<int>(ANiveau);
    if (niveau >= static_cast<int>(TypeNiveauDossierSpecial::NDS_Produit))
      chemin = Joindre(chemin, InformationApplication->GetNom());
    if (niveau >= static_cast<int>(TypeNiveauDossierSpecial::NDS_Application))
      chemin = Joindre(chemin, AApplication);
    if (ANiveau == TypeNiveauDossierSpecial::NDS_ApplicationCommun)
      chemin = Joindre(chemin, KToutesVersions);
    if (ANiveau == TypeNiveauDossierSpecial::NDS_AppliVersionnee) {
      const TypeVersion version = InformationApplication->GetVersion();
      const String v = VersionCommerciale(version).EnChaine(u"-", 0);
      const String m = InformationApplication->GetMillesime();
      // The millésime is added only when it differs from the version's number 0: with number 12,
      // "12" gives "VERSION v" and "2024" gives "VERSION v (2024)".
      if (!m.empty() && m != UIntToStr(version.GetNumeroOuZero(0)))
        chemin = Joindre(chemin, Format(Res(RS_VersionMillesime_SS), {v, m}));
      else
        chemin = Joindre(chemin, Format(Res(RS_Version_S), {v}));
    }
  }
  if (AOptions & ocdPays) chemin = Joindre(chemin, CodePays(InformationApplication->GetPaysDistribution()));
  chemin = Joindre(chemin, ASousDossier);
  chemin = Joindre(chemin, instance);
  chemin = AvecSeparateurFinal(chemin);
  // The outcome of the creation is not reported: the path is returned either way.
  if ((AOptions & ocdCreer) && !Distant) CreerDossiers(chemin);
  return chemin;
}

String TDossierSpecial::CheminDossierContexte(IContexteExecution* AContexte) {
  const char16_t* sousDossier = nullptr;
  switch (AContexte->GetGenre()) {
    case 0: sousDossier = u"Serveurs"; break;
    case 1: sousDossier = u"Ruvuveres"; break;
    case 2: sousDossier = u"Installations"; break;
    default:
      // Kind 3, and any kind with no folder of its own: the versioned folder.
      return CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_AppliVersionnee, ocdCreer,
                           String());
  }
  // This base already holds the country and the instance and ends with a separator, so the kind's
  // folder can be appended directly. Only the base is created; the kind and identifier levels
  // added next are not.
  const String base = CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_AppliVersionnee,
                                    ocdCreer | ocdPays, String());
  return AvecSeparateurFinal(Joindre(base + sousDossier, NomDossierSur(AContexte->GetIdentifiant())));
}

String TDossierSpecial::GetDossierTravail() {
  // Empty means not yet computed, so setting an empty folder brings the computation back.
  if (DossierTravail.empty()) {
    // A tool keeps one folder for all its versions and countries; other products get one for each.
    if (InformationApplication->GetProduit() == TypeProduitQuorlin::PQL_OUTIL)
      DossierTravail = CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application,
                                     ocdCreer, String());
    else
      DossierTravail = CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_AppliVersionnee,
                                     ocdCreer | ocdPays, String());
  }
  return DossierTravail;
}

bool TDossierSpecial::SetDossierTravail(const String& ADossier) {
  // Stored before the creation is tried, so the folder stays in use even when the answer is false.
  DossierTravail = ADossier;
  return CreerDossiers(ADossier);
}

} // namespace Quorlin
