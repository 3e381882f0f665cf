#include "foundation/ChangementDeLangue.h"

#include "foundation/Chaine.h"
#include "foundation/ExceptionSysteme.h"
#include "foundation/LanguesInterface.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/systeme/DossierSur.h"
#include "foundation/AttenteBloquante.h"
#include "foundation/CustomTraceur.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "foundation/Temps.h"
#include "foundation/VersionFichier.h"
#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"

#include "platform/crypto/Crypto.h"
#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Quorlin {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The settings file: sections in file order, keys without regard to case.

struct TSectionIni {
  String Nom;
  std::vector<std::pair<String, String>> Valeurs;

  String Lire(StringView ACle, StringView ADefaut = {}) const {
    for (const auto& [cle, valeur] : Valeurs)
      if (SameText(cle, ACle)) return valeur;
    return String(ADefaut);
  }
};

std::vector<TSectionIni> LireIni(const String& AFichier) {
  std::vector<TSectionIni> sections;
  std::ifstream f(U8(AFichier), std::ios::binary);
  if (!f) return sections;  // a missing file reads as empty
  std::string tout((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (tout.compare(0, 3, "\xEF\xBB\xBF") == 0) tout.erase(0, 3);
  const String texte = U(tout);
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find_first_of(u"\r\n", debut);
    if (fin == String::npos) fin = texte.size();
    const String ligne = Trim(StringView(texte).substr(debut, fin - debut));
    debut = fin + 1;
    if (ligne.empty() || ligne.front() == u';') continue;
    if (ligne.front() == u'[' && ligne.back() == u']') {
      sections.push_back({ligne.substr(1, ligne.size() - 2), {}});
    } else if (!sections.empty()) {
      const size_t egal = ligne.find(u'=');
      if (egal == String::npos) continue;
      sections.back().Valeurs.emplace_back(Trim(StringView(ligne).substr(0, egal)),
                                           Trim(StringView(ligne).substr(egal + 1)));
    }
  }
  return sections;
}

String DossierDe(const String& AFichier) {
  const size_t p = AFichier.rfind(u'/');
  return p == String::npos ? String() : AFichier.substr(0, p + 1);
}

String NomSeul(const String& AFichier) {
  const size_t p = AFichier.rfind(u'/');
  return p == String::npos ? AFichier : AFichier.substr(p + 1);
}

// A language identifier is 16 bits: a larger number is refused, not cut.
uint16_t IdentifiantLangue(const String& ATexte) {
  const int32_t valeur = StrToInt(ATexte);
  if (valeur < 0 || valeur > 0xFFFF) throw EConvertError(Res(RS_LangueInvalide_S), {ATexte});
  return static_cast<uint16_t>(valeur);
}

String FichierReglagesProgramme() {
  String nom = NomSeul(TPath::FichierProgramme());
  const size_t point = nom.rfind(u'.');
  if (point != String::npos && point > 0) nom.erase(point);
  return TPath::Make(TPath::RepertoireApplication(true), nom + u".lng");
}

String MessageMauvaiseVersion(const TypeVersion& AVersionDll) {
  return Format(u"La dll de ressources n'est pas dans la bonne version (%s au lieu de %s).",
                {AVersionDll.EnChaine(u"."), VersionDuProgramme().EnChaine(u".")});
}

bool MiseAJourDllRefusee() {
  String valeur;
  return TLigneDeCommande::ValeurParam(u"MettreAJourDll", valeur) && valeur == u"faux";
}

// ---------------------------------------------------------------------------
// Digest of a whole file, as 32 capital hexadecimal digits.

String EmpreinteMD5Fichier(const String& AFichier) {
  TFileStream flux(AFichier, fmOpenRead | fmShareDenyWrite);
  TEmpreinteEnCours empreinte(ResoudreHandleBCrypt(BCRYPT_MD5_ALG_HANDLE));
  uint8_t tampon[16384];
  for (;;) {
    const int64_t lus = flux.Read(tampon, sizeof tampon);
    if (lus <= 0) break;
    empreinte.Ajouter(tampon, static_cast<size_t>(lus));
  }
  uint8_t octets[16];
  empreinte.Terminer(octets, sizeof octets);
  String r;
  for (uint8_t o : octets) r += IntToHex(o, 2);
  return r;
}

// ---------------------------------------------------------------------------
// Recorded locales.

struct TDossiersLocales {
  std::mutex Verrou;
  String Utilisateur;
  String Machine;
};

TDossiersLocales& DossiersLocales() {
  static TDossiersLocales d;
  return d;
}

String FichierLocales(bool AMachine) {
  TDossiersLocales& d = DossiersLocales();
  std::lock_guard verrou(d.Verrou);
  String dossier = AMachine ? d.Machine : d.Utilisateur;
  if (dossier.empty()) {
    if (AMachine) {
      return U(CheminReglagesMachine("Locales"));
    } else {
      const char* config = std::getenv("XDG_CONFIG_HOME");
      const char* home = std::getenv("HOME");
      if (config && *config == '/')
        dossier = U(config) + u"/Quorlin";
      else if (home && *home)
        dossier = U(home) + u"/.config/Quorlin";
      else
        return String();
    }
  }
  return TPath::Make(dossier, u"Locales");
}

// Lines "name=value"; the value is a number, so the name ends at the last "=".
std::vector<std::pair<String, String>> LireValeursLocales(const String& AFichier) {
  std::vector<std::pair<String, String>> valeurs;
  std::ifstream f(U8(AFichier), std::ios::binary);
  std::string ligne;
  while (std::getline(f, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    const size_t egal = ligne.rfind('=');
    if (egal == std::string::npos) continue;
    valeurs.emplace_back(U(ligne.substr(0, egal)), U(ligne.substr(egal + 1)));
  }
  return valeurs;
}

std::mutex GVerrouInstance;
TChangementDeLangue* GInstance = nullptr;

std::mutex GVerrouCause;

// Built on first use: a resource string may be asked for by another unit's
// static initialisation, before this unit's globals exist.
String& CauseEchecCourante() {
  static String cause;
  return cause;
}

void DefinirCauseEchec(const String& ACause) {
  std::lock_guard verrou(GVerrouCause);
  CauseEchecCourante() = ACause;
}

} // namespace

// ---------------------------------------------------------------------------

TypeDefinitionLangue TypeDefinitionLangue::Create(uint32_t AIdLangue, uint32_t AIdLangueDemarrage) {
  TypeDefinitionLangue d;
  d.IdLangue = static_cast<uint16_t>(AIdLangue);
  d.IdLangueNeutre = static_cast<uint16_t>(AIdLangue & 0x3FF);
  d.Actif = (AIdLangue & 0xFFFF) == (AIdLangueDemarrage & 0xFFFF);
  return d;
}

TModuleDeRessources::TModuleDeRessources(const String& ANomFichier, TCustomTraceur* ATraceur)
    : FNomFichier(ANomFichier), FTraceur(ATraceur) {}

TModuleDeRessources::~TModuleDeRessources() {
  if (FDernierHandle != 0) LibererBibliothequeRessources(FDernierHandle);
}

THandleModule TModuleDeRessources::Handle(bool AAppelantProprietaire) {
  if (FDernierHandle == 0) FDernierHandle = ChargerBibliothequeRessources(FNomFichier);
  const THandleModule h = FDernierHandle;
  if (AAppelantProprietaire) FDernierHandle = 0;
  return h;
}

void TModuleDeRessources::AttacherATousLesModules() {
  TracerChaine(FTraceur, u"Chargement de " + FNomFichier);
  for (const TypeModuleProcessus& m : ListeModules()) {
    if (m.RessourceHandle != 0 && m.RessourceHandle != m.Instance) LibererBibliothequeRessources(m.RessourceHandle);
    DefinirRessourceHandleModule(m.Instance, Handle(true));
  }
}

bool TModuleDeRessources::MettreAJourDepuis(const String& ACheminMiseAJour) {
  FCauseEchecMiseAJour.clear();
  const String url = ACheminMiseAJour + NomSeul(FNomFichier);
  TracerChaine(FTraceur, u"Mise à jour de " + FNomFichier + u" depuis " + url);
  const TypeUrlDecomposee urlDecomposee = TypeUrlDecomposee::Create(url);
  // What is fetched becomes the texts every user sees: only from a server
  // whose certificate and name were checked.
  if (!urlDecomposee.Https) throw Exception(Res(RS_MiseAJourSansHttps_S), {url});
  const TypeOptionsLibrairiesRessources& reglages = OptionsLibrairies.ressources;
  const int64_t echeance = TickCountMs() + reglages.DelaiTelechargement;
  TRef<IAttente> attente = Nouveau<TAttenteBloquante>();
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"MiseAJourModuleDeRessources";
  info.UtiliserVersionsTLSDuSysteme = true;
  info.FichierAutoritesCertification = reglages.AutoritesCertification;
  TSessionClientsHttp session(info);
  TClientHttp client(&session, urlDecomposee.NomServeur, urlDecomposee.PortTcp);
  const String entetes = urlDecomposee.AuthentificationBasique();

  // Both requests share one delay; each answer is bounded in size.
  auto telecharger = [&](const String& AParamUrl, uint64_t ATailleMax, String& AStatut) {
    const int64_t reste = echeance - TickCountMs();
    if (reste <= 0) throw EExceptionWinhttp(0, u"MettreAJourDepuis", Res(RS_MiseAJourTropLongue));
    TRequeteHttp requete(&client, attente.Get(), u"GET", AParamUrl, true, false, u"HTTP/1.1");
    requete.LimiterTransfert(ATailleMax, static_cast<int32_t>(std::min<int64_t>(reste, INT32_MAX)), true);
    requete.Executer(TBytes(), entetes, true, 0, nullptr);
    AStatut = requete.StatutReponse();
    return requete.Reponse();
  };

  bool resultat = false;
  String statut;
  // The server's digest, when it gave one, also checks a download.
  std::optional<String> empreinteServeur;
  const TBytes md5 = telecharger(urlDecomposee.ParamUrl + u".md5", 4096, statut);
  if (statut == u"200") empreinteServeur = Trim(TEncoding::ANSI()->GetString(md5));
  if (TPath::Exists(FNomFichier) && empreinteServeur)
    resultat = CompareText(*empreinteServeur, EmpreinteMD5Fichier(FNomFichier)) == 0;
  TracerChaine(FTraceur, resultat ? FNomFichier + u" MD5 OK, pas de MAJ"
                                  : FNomFichier + u" MD5 invalide, mise à jour nécessaire");

  if (!resultat) {
    const TBytes corps = telecharger(urlDecomposee.ParamUrl, reglages.TailleMaxTelechargement, statut);
    if (statut == u"200") resultat = InstallerTelechargement(corps, empreinteServeur ? &*empreinteServeur : nullptr);
    else FCauseEchecMiseAJour = Format(Res(RS_ReponseServeur_S), {statut});
  }
  TracerChaine(FTraceur, resultat ? FNomFichier + u" est à jour" : u"Échec de la mise à jour de " + FNomFichier);
  return resultat;
}

bool TModuleDeRessources::InstallerTelechargement(const TBytes& ACorps, const String* AEmpreinte) {
  // Checked where it is written, then put in place in one step: a crash
  // leaves the old library or the new one.  Refused, it goes with the
  // replacement.
  TRemplacementFichierAtomique remplacement(FNomFichier);
  remplacement.Ecrire(ACorps.data(), ACorps.size());
  const String temporaire = remplacement.NomTemporaire();
  String cause;
  if (AEmpreinte && CompareText(*AEmpreinte, EmpreinteMD5Fichier(temporaire)) != 0) cause = Res(RS_EmpreinteDifferente);
  // Every entry read through to its end, so that no text of the library
  // in use is replaced by one that cannot be read.
  if (cause.empty()) cause = CauseBibliothequeRessourcesIllisible(temporaire);
  if (cause.empty()) {
    const TypeVersion version = VersionBibliothequeRessources(temporaire);
    if (!TChangementDeLangue::VersionAcceptee(version, VersionDuProgramme())) cause = MessageMauvaiseVersion(version);
  }
  FCauseEchecMiseAJour = cause;
  if (!cause.empty()) return false;
  remplacement.Valider();
  return true;
}

// ---------------------------------------------------------------------------

TChangementDeLangue::TChangementDeLangue() : TChangementDeLangue(FichierReglagesProgramme()) {}

TChangementDeLangue::TChangementDeLangue(const String& AFichierReglages) {
  const std::vector<TSectionIni> sections = LireIni(AFichierReglages);
  const String dossier = DossierDe(TPath::Make(u"", AFichierReglages, true));
  if (!MiseAJourDllRefusee())
    for (const TSectionIni& s : sections)
      if (SameText(s.Nom, u"Configuration")) {
        FCheminMiseAJour = s.Lire(u"CheminMiseAJour");
        break;
      }

  const TSectionIni* choisie = nullptr;
  for (const TSectionIni& s : sections) {
    if (s.Nom.compare(0, 7, u"Module_") != 0) continue;
    const String chemin = TPath::Make(dossier, s.Lire(u"Fichier"), true);
    if (!FCheminMiseAJour.empty() || TPath::Exists(chemin)) {
      FNomFichierDll = chemin;
      choisie = &s;
      break;
    }
  }
  if (!choisie) throw Exception(Res(RS_ModuleRessourceIntrouvable));

  uint16_t locale = 0;
  String valeur;
  if (TLigneDeCommande::ValeurParam(u"Locale", valeur)) {
    locale = IdentifiantLangue(valeur);
  } else if (!LireLocaleEnregistree(false, TPath::FichierProgramme(), locale) &&
             !LireLocaleEnregistree(true, TPath::FichierProgramme(), locale)) {
    const String parDefaut = choisie->Lire(u"LangueParDefaut");
    locale = parDefaut.empty() ? 0 : IdentifiantLangue(parDefaut);
  }
  if (locale != 0) SetLanguesInterfacePreferees({locale});

  const String langues = choisie->Lire(u"Langues");
  if (!langues.empty())
    for (const String& element : DeserialiserTableauChaines(langues + u",", u',', u'\\'))
      FDefinitionsLangues.push_back(TypeDefinitionLangue::Create(static_cast<uint32_t>(StrToInt(element)), locale));

  for (TypeDefinitionLangue& d : FDefinitionsLangues) {
    int32_t memeNeutre = 0;
    for (const TypeDefinitionLangue& autre : FDefinitionsLangues)
      if (autre.IdLangueNeutre == d.IdLangueNeutre) ++memeNeutre;
    d.SeuleLangueDeCetteLangueNeutre = memeNeutre == 1;
    d.Description =
        DescriptionDeLangue(d.IdLangue, d.SeuleLangueDeCetteLangueNeutre ? LOCALE_SNATIVELANGNAME : LOCALE_SNATIVEDISPLAYNAME);
  }
}

bool TChangementDeLangue::VersionAcceptee(const TypeVersion& AVersionDll, const TypeVersion& AVersionProgramme) {
  if (AVersionDll == TypeVersion{1}) return true;
  return TypeVersion::Create(AVersionDll, 3, true) == TypeVersion::Create(AVersionProgramme, 3, true);
}

bool TChangementDeLangue::ChargerModuleDeRessources(TCustomTraceur* ATraceur) {
  TModuleDeRessources module(FNomFichierDll, ATraceur);
  if (!FCheminMiseAJour.empty()) {
    String echec;
    try {
      if (!module.MettreAJourDepuis(FCheminMiseAJour)) echec = module.CauseEchecMiseAJour();
    } catch (const std::exception& e) {
      echec = MessageException(e);
    }
    // Loading goes on with whatever file there is; the administrator learns
    // why it was not replaced, from the caller's tracer or, at start-up
    // before any, from the system's journal.
    if (!echec.empty()) {
      const String message = Format(Res(RS_EchecMiseAJour_S), {echec});
      if (ATraceur) ATraceur->TracerChaine(message);
      else SignalerIncidentDemarrage(TypeGenreEvenementSysteme::gesAvertissement, message);
    }
  }
  // The library in place, fetched or not, is of the program's version.
  const TypeVersion version = VersionBibliothequeRessources(FNomFichierDll);
  if (!VersionAcceptee(version, VersionDuProgramme()) && !MiseAJourDllRefusee()) {
    FCauseEchec = MessageMauvaiseVersion(version);
    if (ATraceur) ATraceur->TracerChaine(FCauseEchec);
    return false;
  }
  if (module.Handle(false) == 0) {
    FCauseEchec = Res(RS_BibliothequeIllisible);
    return false;
  }
  FCauseEchec.clear();
  module.AttacherATousLesModules();
  return true;
}

TChangementDeLangue* GetChangementDeLangue() {
  std::lock_guard verrou(GVerrouInstance);
  if (!GInstance) GInstance = new TChangementDeLangue();
  return GInstance;
}

bool ChargerModuleDeRessourcesProcessus(TCustomTraceur* ATraceur) {
  return GetChangementDeLangue()->ChargerModuleDeRessources(ATraceur);
}

String CauseEchecModuleDeRessources() {
  std::lock_guard verrou(GVerrouCause);
  return CauseEchecCourante();
}

void SignalerIncidentDemarrage(TypeGenreEvenementSysteme AGenre, const String& AMessage) {
  TypeEvenementSysteme evenement;
  evenement.Genre = AGenre;
  evenement.Message = AMessage;
  EcrireEvenementSysteme(evenement);
  std::fprintf(stderr, "%s\n", U8(AMessage).c_str());
  std::fflush(stderr);
}

THandleModule ModuleDeRessourcesPour(StringView ANomFichierModule) {
  String fichier;  // the one to blame
  try {
    fichier = FichierReglagesProgramme();
    TChangementDeLangue* langue = GetChangementDeLangue();
    fichier = langue->NomFichierDll();
    const bool charge = langue->ChargerModuleDeRessources(nullptr);
    DefinirCauseEchec(charge ? String() : fichier + u" : " + langue->CauseEchec());
    for (const TypeModuleProcessus& m : ListeModules())
      if (m.NomFichier == ANomFichierModule) return m.RessourceHandle;
  } catch (const std::exception& e) {
    // no resource module: the module keeps its own resources
    DefinirCauseEchec(fichier + u" : " + MessageException(e));
  } catch (...) {
    DefinirCauseEchec(fichier);
  }
  return 0;
}

void LibererChangementDeLangue() {
  std::lock_guard verrou(GVerrouInstance);
  delete GInstance;
  GInstance = nullptr;
}

TypeDefinitionsLangues DefinitionsLanguesCourantes() { return GetChangementDeLangue()->DefinitionsLangues(); }

// ---------------------------------------------------------------------------

void DefinirDossiersLocalesEnregistrees(const String& AUtilisateur, const String& AMachine) {
  TDossiersLocales& d = DossiersLocales();
  std::lock_guard verrou(d.Verrou);
  d.Utilisateur = AUtilisateur;
  d.Machine = AMachine;
}

void EnregistrerLocale(bool AMachine, const String& ANomFichierModule, uint16_t AIdLangue) {
  const String fichier = FichierLocales(AMachine);
  if (fichier.empty() || !TDirectory::CreateDirectory(DossierDe(fichier))) return;
  std::vector<std::pair<String, String>> valeurs = LireValeursLocales(fichier);
  bool trouvee = false;
  for (auto& [nom, valeur] : valeurs)
    if (nom == ANomFichierModule) {
      valeur = IntToStr(AIdLangue);
      trouvee = true;
    }
  if (!trouvee) valeurs.emplace_back(ANomFichierModule, IntToStr(AIdLangue));
  std::string texte;
  for (const auto& [nom, valeur] : valeurs) texte += U8(nom) + "=" + U8(valeur) + "\n";

  // A crash leaves the old record or the new one, never part of one.
  try {
    RemplacerFichierAtomique(fichier, texte.data(), texte.size(), 0644);
  } catch (const EFCreateError& e) {
    throw EInOutError(Res(RS_EcritureLocale_SS), {ANomFichierModule, e.Message()});
  }
}

bool LireLocaleEnregistree(bool AMachine, const String& ANomFichierModule, uint16_t& AIdLangue) {
  const String fichier = FichierLocales(AMachine);
  if (fichier.empty()) return false;
  for (const auto& [nom, valeur] : LireValeursLocales(fichier))
    if (nom == ANomFichierModule) {
      int32_t n = 0;
      if (!TryStrToInt(valeur, n)) return false;
      AIdLangue = static_cast<uint16_t>(n);
      return true;
    }
  return false;
}

String DescriptionDeLangue(uint32_t AIdLangue, uint32_t ATypeInfo) {
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(AIdLangue & 0xFFFF, locale, sizeof locale, &statut);
  if (U_FAILURE(statut) || n <= 0) {
    errno = EINVAL;
    throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"GetLocaleInfo");
  }
  UChar tampon[256] = {};
  statut = U_ZERO_ERROR;
  int32_t longueur = 0;
  switch (ATypeInfo) {
    case LOCALE_SNATIVELANGNAME:
      longueur = uloc_getDisplayLanguage(locale, locale, tampon, 256, &statut);
      break;
    case LOCALE_SNATIVEDISPLAYNAME:
      longueur = uloc_getDisplayName(locale, locale, tampon, 256, &statut);
      break;
    case LOCALE_SENGLISHLANGUAGENAME:
      longueur = uloc_getDisplayLanguage(locale, "en", tampon, 256, &statut);
      break;
    case LOCALE_SLANGUAGE:
    case LOCALE_SLOCALIZEDLANGUAGENAME:
      longueur = uloc_getDisplayName(locale, nullptr, tampon, 256, &statut);
      break;
    default:
      errno = EINVAL;
      throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"GetLocaleInfo");
  }
  if (U_FAILURE(statut) || longueur <= 0) return String();
  String r(reinterpret_cast<const char16_t*>(tampon), static_cast<size_t>(std::min<int32_t>(longueur, 255)));
  r[0] = static_cast<char16_t>(u_toupper(r[0]));
  return r;
}

} // namespace Quorlin
