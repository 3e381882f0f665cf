/*
 * Loads, shows, edits and saves groups of options, each kept as a tree of current values, a tree
 * of defaults and a list of descriptions. LierOptions(false) fills the trees from the program's
 * variables, and LierOptions(true) carries the current tree back to them. A file is therefore read
 * into the tree first and applied next, while saving and the rank-based methods work on the tree
 * alone. The RTTI wrapper makes the bindings from a record's type description. The folder, the
 * question and the registered factories are shared by the process under one lock, which is not
 * recursive.
 */
#include "application/OptionsWrapper.h"

#include "common/foundation/DossierSpecial.h"
#include "application/OptionsDebug.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "common/foundation/EncodageSetOf.h"
#include "foundation/InitialisationProcessus.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/SauvegardeurXML.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/systeme/CreationDossiers.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

QL_RESSOURCE(OptionsWrapper, RS_QuestionModeRelease_S,
             u"Voulez-vous lire le fichier xml (%s) d'options alors que le logiciel a été compilé en mode "
             u"release\r\n"
             u"et que le fichier xml ne contient pas forcément les options de production ?")
QL_RESSOURCE(OptionsWrapper, RS_Modification_SS, u"Modification de %s (%s)")

namespace detail_options_wrapper {

// State common to the wrappers, read and changed under Verrou. Dossier stays empty until it is set
// or first needed.
struct TEtatOptions {
  std::mutex Verrou;
  String Dossier;
  TOptionsWrapper::TQuestionOuiNon Question;
  std::vector<TOptionsWrapper::TFabriqueOptionsWrapper> Inscrits;
};

// A function-local static is built at first use, so a class may register itself even during static
// initialisation.
TEtatOptions& EtatOptions() {
  static TEtatOptions e;
  return e;
}

void TracerOptions(const String& AMessage) {
  TypeEvenementSysteme e;
  e.Genre = TypeGenreEvenementSysteme::gesErreur;
  e.Message = AMessage;
  EcrireEvenementSysteme(e);
}

struct TFeuilleOption {
  String Chemin;
  TypeValeurProp Valeur;
};

// Lists paths and values in the enumerator's order. A position in this list is the rank taken by
// GetOption and the methods built on it, so a rank holds only as long as the tree keeps the same
// options.
std::vector<TFeuilleOption> FeuillesOptions(TProprietes* AProps) {
  std::vector<TFeuilleOption> feuilles;
  auto e = AProps->GetEnumerator();
  while (e->MoveNext()) {
    const TypeCoupleEnumere c = e->Current();
    feuilles.push_back({c.PathProp, c.ValeurProp});
  }
  return feuilles;
}

} // namespace detail_options_wrapper

using namespace detail_options_wrapper;

TOptionsWrapper::TOptionsWrapper()
    : FValeurs(std::make_unique<TProprietes>()), FDefauts(std::make_unique<TProprietes>()) {}

TOptionsWrapper::~TOptionsWrapper() = default;

TAutreInfo* TOptionsWrapper::AutreInfo(const String& AChemin) const {
  // Ignores case and returns the first match, or null for a path bound without information.
  for (const auto& [chemin, info] : FAutresInfos)
    if (SameText(chemin, AChemin)) return info.get();
  return nullptr;
}

// The information sits behind its own pointer, so the address returned stays good when the list
// grows; it ends with ViderOptions. Nothing checks for a path already present.
TAutreInfo* TOptionsWrapper::AjouterAutreInfo(const String& AChemin, const String& ADescription) {
  auto info = std::make_unique<TAutreInfo>();
  info->Description = ADescription;
  FAutresInfos.emplace_back(AChemin, std::move(info));
  return FAutresInfos.back().second.get();
}

// One overload per simple type. Reading copies the tree's value into the variable and stops there.
// Otherwise the variable goes into the current tree, the default into the other under the same
// path, and the description is recorded. The default passes through a local copy because Lier
// takes a variable it can modify.
#define QL_LIER_OPTION_(TypeVariable, TypeDefaut)                                                              \
  void TOptionsWrapper::LierOption(const String& AChemin, TypeVariable& AVariable, TypeDefaut ADefaut,           \
                                   const String& ADescription, bool ALecture) {                                 \
    if (ALecture) {                                                                                             \
      FValeurs->Lier(AChemin, AVariable, TypeSensLiaison::sLire);                                               \
      return;                                                                                                   \
    }                                                                                                           \
    FValeurs->Lier(AChemin, AVariable, TypeSensLiaison::sEcrire);                                               \
    TypeVariable defaut = ADefaut;                                                                              \
    FDefauts->Lier(AChemin, defaut, TypeSensLiaison::sEcrire);                                                  \
    AjouterAutreInfo(AChemin, ADescription);                                                                    \
  }
QL_LIER_OPTION_(int32_t, int32_t)
QL_LIER_OPTION_(uint32_t, uint32_t)
QL_LIER_OPTION_(int64_t, int64_t)
QL_LIER_OPTION_(double, double)
QL_LIER_OPTION_(String, const String&)
QL_LIER_OPTION_(bool, bool)
#undef QL_LIER_OPTION_

void TOptionsWrapper::LierOptionDateTime(const String& AChemin, TDateTime& AVariable, TDateTime ADefaut,
                                         const String& ADescription, bool ALecture) {
  if (ALecture) {
    FValeurs->LierDateTime(AChemin, AVariable, TypeSensLiaison::sLire);
    return;
  }
  FValeurs->LierDateTime(AChemin, AVariable, TypeSensLiaison::sEcrire);
  FDefauts->LierDateTime(AChemin, ADefaut, TypeSensLiaison::sEcrire);
  AjouterAutreInfo(AChemin, ADescription);
}

void TOptionsWrapper::LierOptionEnum(const String& AChemin, uint8_t& AVariable, uint8_t ADefaut,
                                     const String& ADescription, const TInfoType* AType, bool ALecture) {
  if (ALecture) {
    FValeurs->LierEnum(AChemin, AVariable, TypeSensLiaison::sLire);
    return;
  }
  FValeurs->LierEnum(AChemin, AVariable, TypeSensLiaison::sEcrire);
  FDefauts->LierEnum(AChemin, ADefaut, TypeSensLiaison::sEcrire);
  TAutreInfo* info = AjouterAutreInfo(AChemin, ADescription);
  // Without a type description the option still works, but is shown as a number under the basic
  // type's name.
  if (AType) {
    info->StrDuType = AType->Nom;
    info->ListeEnum = AType->NomsValeurs;
    info->MinEnum = static_cast<int32_t>(AType->Min);
  }
}

void TOptionsWrapper::LierOptionSet(const String& AChemin, void* AVariable, const void* ADefaut, int32_t ATaille,
                                    const String& ADescription, const TInfoType* AType, bool ALecture) {
  if (ALecture) {
    FValeurs->LierSet(AChemin, AVariable, ATaille, TypeSensLiaison::sLire);
    return;
  }
  FValeurs->LierSet(AChemin, AVariable, ATaille, TypeSensLiaison::sEcrire);
  // The default is read-only memory, so it is added directly instead of being bound like a
  // variable.
  FDefauts->AjouterSet(AChemin, ADefaut, ATaille);
  TAutreInfo* info = AjouterAutreInfo(AChemin, ADescription);
  if (AType) {
    info->StrDuType = AType->Nom;
    // The names belong to the set's element type, not to the set: a bit stands for one element.
    if (const TInfoType* element = AType->Element) {
      info->ListeEnum = element->NomsValeurs;
      info->MinEnum = static_cast<int32_t>(element->Min);
    }
  }
}

// Creates the group in both trees, which keeps their shapes alike. One that already exists keeps
// its contents.
void TOptionsWrapper::DeclarerGroupe(const String& AChemin) {
  for (TProprietes* arbre : {FValeurs.get(), FDefauts.get()})
    if (!arbre->ProprieteExiste(AChemin)) arbre->Ajouter(AChemin, TypeValeurProp(new TProprietes()));
}

void TOptionsWrapper::ViderOptions() {
  FValeurs->Vider();
  FDefauts->Vider();
  // Cleared along with the trees because binding only appends: a second LierOptions(false) would
  // otherwise double the entries.
  FAutresInfos.clear();
}

// Takes a fresh snapshot of the variables. Edits made in the tree and not yet applied are lost.
void TOptionsWrapper::ReinitialiserOptions() {
  ViderOptions();
  LierOptions(false);
}

// The folder must end with a slash, since the file name is appended as is: "/srv/q/" with the
// group "Options VN Debug" gives "/srv/q/Options VN Debug.xml".
void TOptionsWrapper::DefinirDossierOptions(const String& ADossier) {
  std::lock_guard garde(EtatOptions().Verrou);
  EtatOptions().Dossier = ADossier;
}

void TOptionsWrapper::DefinirQuestionModeRelease(TQuestionOuiNon AQuestion) {
  std::lock_guard garde(EtatOptions().Verrou);
  EtatOptions().Question = std::move(AQuestion);
}

String TOptionsWrapper::NomFichierOptions() const {
  String dossier;
  {
    std::lock_guard garde(EtatOptions().Verrou);
    // The default folder is worked out once and remembered; a later DefinirDossierOptions still
    // replaces it.
    if (EtatOptions().Dossier.empty()) EtatOptions().Dossier = DossierApplicationsInterne(String());
    dossier = EtatOptions().Dossier;
  }
  return dossier + FNomOptions + u".xml";
}

void TOptionsWrapper::MettreDeCoteFichierOptions(const String& AFichier, const String& ACause) {
  // Kept for whoever wrote it, under a name the loader never reads again.
  const String copie = AFichier + u".corrompu_" + TPersistanceParametresApplicatif::HorodatageCopie(true);
  // The new name is in the same folder, so this is a plain rename. If it fails the file stays
  // where it was and the cause is logged, without an exception.
  if (::rename(U8(AFichier).c_str(), U8(copie).c_str()) != 0) {
    TracerOptions(u"Fichier d'options \"" + AFichier + u"\" ni lu ni mis de côté : " + ACause);
    return;
  }
  TracerOptions(u"Fichier d'options \"" + AFichier + u"\" mis de côté (\"" + copie + u"\") : " + ACause);
}

// Returns true only when the values were read and applied. An absent file or a refused question
// gives false and leaves the file alone; an unreadable, empty or inapplicable one is set aside
// first. Exceptions of other kinds go through to the caller.
bool TOptionsWrapper::ChargerXml(const String& ANomFichier) {
  const String fichier = ANomFichier.empty() ? NomFichierOptions() : ANomFichier;
  if (::access(U8(fichier).c_str(), F_OK) != 0) return false;
  // Started without arguments, the program reads the file only if a question is installed and
  // answered yes. With at least one argument it is read without asking.
  if (TLigneDeCommande::ParamCount() == 0) {
    TQuestionOuiNon question;
    {
      std::lock_guard garde(EtatOptions().Verrou);
      // Copied under the lock but called outside it: the answer may take time, and a question that
      // used these shared settings would block on the same mutex.
      question = EtatOptions().Question;
    }
    if (!question || !question(Format(Res(RS_QuestionModeRelease_S), {String(ClassName())}))) return false;
  }
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisFichier(fichier);
  } catch (const EDomXml& e) {
    MettreDeCoteFichierOptions(fichier, e.Message());
    return false;
  }
  if (!document.Racine()) {
    MettreDeCoteFichierOptions(fichier, u"document vide");
    return false;
  }
  // Fills the tree; the program's variables change only when AppliquerOptions runs.
  TSauvegardeurXML::LireXML(FValeurs.get(), document.Racine());
  try {
    // Values the tree cannot convert show up here, not while parsing, so a well-formed file can
    // still be set aside.
    AppliquerOptions();
  } catch (const EExceptionPropriete& e) {
    MettreDeCoteFichierOptions(fichier, e.Message());
    return false;
  }
  return true;
}

// Writes the current tree, not the variables: call it after the values have been read or
// refreshed. A failure is logged and not thrown, so the caller does not learn of it.
void TOptionsWrapper::SauverXml() {
  const String fichier = NomFichierOptions();
  try {
    TDocumentXml document = TDocumentXml::Nouveau();
    TNoeudXml racine = document.AjouterFils(document.CreerElement(u"Options"));
    TSauvegardeurXML::EcrireXML(FValeurs.get(), racine);
    const size_t barre = fichier.rfind(u'/');
    // For "/srv/q/X.xml" this creates "/srv/q" when missing. A slash in first position means the
    // root, and none at all means the current folder; neither needs creating.
    if (barre != String::npos && barre > 0) CreerDossiersManquants(fichier.substr(0, barre), 0770);
    const TBytes octets = document.EnOctets();
    // Replaced in one step, so another process reads either the old contents or the new, not a
    // half-written file.
    RemplacerFichierAtomique(fichier, octets.data(), octets.size(), 0660);
  } catch (const std::exception& e) {
    TracerOptions(u"Fichier d'options \"" + fichier + u"\" non enregistré : " + MessageException(e));
  }
}

void TOptionsWrapper::EcrireDansNoeud(const TNoeudXml& ANoeud) { TSauvegardeurXML::EcrireXML(FValeurs.get(), ANoeud); }

// Unlike ChargerXml, it catches nothing: a value that cannot be applied reaches the caller as an
// exception.
void TOptionsWrapper::LireDepuisNoeud(const TNoeudXml& ANoeud) {
  TSauvegardeurXML::LireXML(FValeurs.get(), ANoeud);
  AppliquerOptions();
}

// The result is ignored, so deleting a file that does not exist is harmless. Values in memory do
// not change.
void TOptionsWrapper::SupprimerFichierOptions() { ::unlink(U8(NomFichierOptions()).c_str()); }

int32_t TOptionsWrapper::NbOptions() { return static_cast<int32_t>(FeuillesOptions(FValeurs.get()).size()); }

void TOptionsWrapper::GetOption(int32_t ARang, String& AChemin, TypeValeurProp& AValeur) {
  const auto feuilles = FeuillesOptions(FValeurs.get());
  // Valid ranks run from 0 to NbOptions() - 1. The list is built again at each call, so a rank is
  // checked against the tree as it is now.
  if (ARang < 0 || ARang >= static_cast<int32_t>(feuilles.size()))
    throw ERangeError(Res(RS_IndexHorsLimites_D), {ARang});
  AChemin = feuilles[static_cast<size_t>(ARang)].Chemin;
  AValeur = feuilles[static_cast<size_t>(ARang)].Valeur;
}

String TOptionsWrapper::GetCheminOption(int32_t ARang) {
  String chemin;
  TypeValeurProp valeur;
  GetOption(ARang, chemin, valeur);
  return chemin;
}

String TOptionsWrapper::GetDescriptionOption(int32_t ARang) {
  const TAutreInfo* info = AutreInfo(GetCheminOption(ARang));
  return info ? info->Description : String();
}

String TOptionsWrapper::GetNomTypeOption(int32_t ARang) {
  String chemin;
  TypeValeurProp valeur;
  GetOption(ARang, chemin, valeur);
  const TAutreInfo* info = AutreInfo(chemin);
  // An enumeration or a set declared with its type shows that type's own name; the others fall
  // back on the table.
  if (info && !info->StrDuType.empty()) return info->StrDuType;
  // Indexed by the value's kind, so the order must follow that of TypeTypeProp.
  static const char16_t* const noms[] = {u"Integer", u"Cardinal", u"Int64",      u"Double", u"STRING",
                                         u"Boolean", u"Proprietes", u"Set", u"Blob",   u"TDateTime"};
  return noms[static_cast<size_t>(valeur.TypeProp)];
}

String TOptionsWrapper::GetValeurOptionEnTexte(int32_t ARang) {
  String chemin;
  TypeValeurProp v;
  GetOption(ARang, chemin, v);
  const TAutreInfo* info = AutreInfo(chemin);
  // With no information the minimum is 0, which leaves a plain integer unchanged below.
  const int32_t min = info ? info->MinEnum : 0;
  const size_t nbNoms = info ? info->ListeEnum.size() : 0;
  switch (v.TypeProp) {
    case TypeTypeProp::tvInteger: {
      // Names are listed from the type's minimum: with a minimum of 1 and the names A and B, the
      // value 2 has rank 1 and shows "B". The subtraction is done in 64 bits so that it cannot
      // overflow.
      const int64_t rang = int64_t(v.VInteger) - min;
      if (nbNoms && rang >= 0 && rang < int64_t(nbNoms)) return info->ListeEnum[static_cast<size_t>(rang)];
      return IntToStr(rang);
    }
    case TypeTypeProp::tvCardinal: return UIntToStr(v.VCardinal);
    case TypeTypeProp::tvInt64: return IntToStr(v.VInt64);
    case TypeTypeProp::tvDouble: {
      char tampon[64];
      // Fifteen significant digits show 0.1 as "0.1"; seventeen would bring out its binary
      // rounding.
      std::snprintf(tampon, sizeof tampon, "%.15g", v.VDouble);
      return U(tampon);
    }
    case TypeTypeProp::tvString: return v.EnString();
    case TypeTypeProp::tvBoolean: return v.VBoolean ? u"TRUE" : u"FALSE";
    case TypeTypeProp::tvProprietes: return u"...";
    case TypeTypeProp::tvSet: {
      if (!nbNoms) {
        String texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, v.VSet);
        return texte;
      }
      String texte = u"[";
      bool premier = true;
      // A set holds at most 256 elements, one bit each: element 10 is bit 2 of byte 1. One with no
      // name is written as its number, so the text still accounts for it.
      for (unsigned i = 0; i < 256; ++i) {
        if (!((v.VSet[i / 8] >> (i % 8)) & 1)) continue;
        if (!premier) texte += u", ";
        premier = false;
        const int64_t rang = int64_t(i) - min;
        texte += rang >= 0 && rang < int64_t(nbNoms) ? info->ListeEnum[static_cast<size_t>(rang)] : UIntToStr(i);
      }
      return texte + u"]";
    }
    case TypeTypeProp::tvBlob: return u"Blob";
    case TypeTypeProp::tvTDateTime: {
      TSystemTime t;
      UtcMsVersSystemTime(t, DateTimeVersUtcMs(v.VTDateTime, true));
      char tampon[32];
      // Shows the day, month and year; the time of day is left out.
      std::snprintf(tampon, sizeof tampon, "%02u/%02u/%04u", unsigned(t.wDay), unsigned(t.wMonth), unsigned(t.wYear));
      return U(tampon);
    }
  }
  return String();
}

bool TOptionsWrapper::EstValeurParDefaut(int32_t ARang) {
  String chemin;
  TypeValeurProp valeur, defaut;
  GetOption(ARang, chemin, valeur);
  // An option with no recorded default counts as changed.
  return FDefauts->TrouverValeur(chemin, defaut) && valeur == defaut;
}

bool TOptionsWrapper::RetablirOptionParDefaut(int32_t ARang) {
  const String chemin = GetCheminOption(ARang);
  // Changes the tree alone; the program's variable follows when the options are next applied.
  FValeurs->Affecter(chemin, FDefauts->GetAvecException(chemin));
  return true;
}

// Flips a boolean at once and has other kinds entered through FSaisiesDiverses. It returns true
// even when nothing was entered or no such object is set, so the result does not say that the
// value changed.
bool TOptionsWrapper::ModifierOption(int32_t ARang, void* AProprietaire) {
  String chemin;
  TypeValeurProp valeur;
  GetOption(ARang, chemin, valeur);
  if (valeur.TypeProp == TypeTypeProp::tvBoolean) {
    FValeurs->Affecter(chemin, TypeValeurProp(!valeur.VBoolean));
    return true;
  }
  if (!FSaisiesDiverses) return true;
  const TAutreInfo* info = AutreInfo(chemin);
  // The input works on a copy, so giving up leaves the option as it was.
  TypeValeurProp saisie = valeur;
  if (FSaisiesDiverses->Saisir(saisie, Format(Res(RS_Modification_SS), {chemin, GetNomTypeOption(ARang)}),
                               AProprietaire, info ? info->ListeEnum : std::vector<String>(),
                               info ? info->MinEnum : 0))
    FValeurs->Affecter(chemin, saisie);
  return true;
}

void TOptionsWrapper::InscrireClasseOptions(TFabriqueOptionsWrapper AFabrique) {
  std::lock_guard garde(EtatOptions().Verrou);
  // Stores the factory without calling it; the wrapper is built when ChargerOptionsInscrites runs.
  EtatOptions().Inscrits.push_back(std::move(AFabrique));
}

void TOptionsWrapper::ChargerOptionsInscrites() {
  std::vector<TFabriqueOptionsWrapper> inscrits;
  {
    std::lock_guard garde(EtatOptions().Verrou);
    // Taking the list out means a second call does not load the same options again. It also frees
    // the lock before loading, which ChargerXml takes in turn: holding it here would block for
    // good.
    inscrits.swap(EtatOptions().Inscrits);
  }
  // The wrapper is destroyed right after loading; what lasts is the values it applied to the live
  // variables.
  for (const auto& fabrique : inscrits) fabrique()->ChargerXml();
}

// ---------------------------------------------------------------------------

void TOptionsWrapperRTTI::InitialiserRTTI(const TInfoType& AType, void* ALive, const void* ADefauts,
                                          const String& ANomOptions,
                                          const std::vector<std::pair<String, String>>& ADescriptions) {
  // Both records are borrowed: they must be of the type AType describes and outlive the wrapper.
  // FDefauts here is the default record, not the base class's tree of the same name.
  FLive = ALive;
  FDefauts = ADefauts;
  FNomOptions = ANomOptions;
  FInfos.clear();
  DeclarerChamps(AType, String(), {}, ADescriptions);
}

// Walks nested records and keeps one entry per simple field, with its dotted path and the chain of
// accessors leading to it. In the debug options, "repartiteur_salles.MaxDeposeOptimiseur" has two
// accessors: one to the inner record, one to its field.
void TOptionsWrapperRTTI::DeclarerChamps(const TInfoType& AType, const String& APrefixe,
                                         std::vector<void* (*)(void*)> AAcces,
                                         const std::vector<std::pair<String, String>>& ADescriptions) {
  for (const TChampType& champ : AType.Champs) {
    // Each field extends its own copy of the chain; otherwise a field would inherit the accessors
    // of those before it.
    std::vector<void* (*)(void*)> acces = AAcces;
    acces.push_back(champ.Adresse);
    const String chemin = APrefixe + champ.Nom;
    if (champ.Type->Genre == TypeGenreType::tkRecord) {
      DeclarerChamps(*champ.Type, chemin + u".", std::move(acces), ADescriptions);
      continue;
    }
    TypeInfoOpt info;
    info.Chemin = chemin;
    // Paths are compared exactly, case included, and the last match wins. A description whose path
    // matches no field has no effect.
    for (const auto& [c, description] : ADescriptions)
      if (c == chemin) info.Description = description;
    info.InfoType = champ.Type;
    info.Acces = std::move(acces);
    FInfos.push_back(std::move(info));
  }
}

void TOptionsWrapperRTTI::LierOptions(bool ALecture) {
  for (const TypeInfoOpt& info : FInfos) {
    void* variable = FLive;
    void* defaut = const_cast<void*>(FDefauts);
    // The same accessors are followed from both record addresses, giving the field and its default
    // side by side. The cast drops const because accessors take a plain pointer; the bindings only
    // read the default.
    for (auto acces : info.Acces) {
      variable = acces(variable);
      defaut = acces(defaut);
    }
    const TInfoType& t = *info.InfoType;
    const String& c = info.Chemin;
    const String& d = info.Description;
    // Simple types are recognised by the address of their description. Enumerations must take one
    // byte, as they are handled through a uint8_t. A double is bound as a date and time, not as a
    // plain number.
    if (&t == &InfoType<bool>())
      LierOption(c, *static_cast<bool*>(variable), *static_cast<bool*>(defaut), d, ALecture);
    else if (&t == &InfoType<int32_t>())
      LierOption(c, *static_cast<int32_t*>(variable), *static_cast<int32_t*>(defaut), d, ALecture);
    else if (&t == &InfoType<uint32_t>())
      LierOption(c, *static_cast<uint32_t*>(variable), *static_cast<uint32_t*>(defaut), d, ALecture);
    else if (&t == &InfoType<String>())
      LierOption(c, *static_cast<String*>(variable), *static_cast<String*>(defaut), d, ALecture);
    else if (t.Genre == TypeGenreType::tkEnumeration && t.Taille == 1)
      LierOptionEnum(c, *static_cast<uint8_t*>(variable), *static_cast<uint8_t*>(defaut), d, &t, ALecture);
    else if (t.Genre == TypeGenreType::tkSet)
      LierOptionSet(c, variable, defaut, static_cast<int32_t>(t.TailleImageEnsemble()), d, &t, ALecture);
    else if (t.Genre == TypeGenreType::tkFloat && t.Reel == TypeReel::ftDouble)
      LierOptionDateTime(c, *static_cast<double*>(variable), *static_cast<double*>(defaut), d, ALecture);
    else if (&t == &InfoType<int64_t>())
      LierOption(c, *static_cast<int64_t*>(variable), *static_cast<int64_t*>(defaut), d, ALecture);
    // Any other type (bytes, words, arrays…) is not an option.
  }
}

// Fields not named here are still options, with an empty description.
TOptionsWrapperAdminServeur::TOptionsWrapperAdminServeur()
    : TOptionsWrapperRecord(&OptionsAdminServeur, OptionsAdminServeurParDefaut,
                            {{u"debug", u"active le mode de debug"},
                             {u"ForcerVisibiliteBarre", u"Force la visibilité de la barre de contrôle"}}) {}

// The keys are paths as DeclarerChamps builds them, a dot separating a record from its field;
// renaming a field means changing its key too.
const std::vector<std::pair<String, String>>& DescriptionsOptionsLibrairies() {
  static const std::vector<std::pair<String, String>> descriptions{
      {u"debug", u"active le mode de debug (accès aux menus + infos détaillées)"},
      {u"trace.actif", u"activation des traces"},
      {u"resultatbase.profondeurpileappels", u"Profondeur pile d'appels (-1 pour tracer la pile complète)"},
      {u"serveurhttp.ActiverKeepAlive", u"Activer le keep-alive"},
      {u"reseau.TaillePaquetsFlux", u"Taille des \"paquets\" lors de l'envoi de flux (en Ko)"},
      {u"reseau.TraceFormatEchangeServeur", u"Niveau de trace du format des échanges du composant TQlServeur"},
      {u"reseau.TraceFormatEchangeClient", u"Niveau de trace du format des échanges du composant TQlClient"},
      {u"Interlocuteur.DelaiAttenteMax",
       u"Attente maximale par un TTimeoutInterlocuteur (milli-secondes). 0 pour une attente infinie"},
      {u"ServiceWeb.ValiderRequetes", u"Les requêtes du service web sont validées par rapport au schéma"},
      {u"ServiceWeb.ValiderReponses", u"Les réponses du service web sont validées par rapport au schéma"},
      {u"ComparaisonsParIcu", u"Passe par la dll ICU pour les comparaisons de chaînes (valeur prise en compte au "
                              u"démarrage uniquement)"},
      {u"TempsRalentissementArretServiceWindows", u"Ralentir temps arrêt du service Windows"},
      {u"GestionDeconnexions.ActiverTraces", u"activer les traces (option prise en compte au démarrage seulement)"}};
  return descriptions;
}

// Registers factories only; the files are read later, in this order, by the step added at the end.
// The administration options join in for a console.
void InscrireOptionsDemarrage(bool AConsole) {
  TOptionsWrapper::InscrireClasseOptions([] { return std::make_unique<TOptionsWrapperLibrairies>(); });
  TOptionsWrapper::InscrireClasseOptions([] { return std::make_unique<TOptionsWrapperDebug>(); });
  if (AConsole)
    TOptionsWrapper::InscrireClasseOptions([] { return std::make_unique<TOptionsWrapperAdminServeur>(); });
  TOptionsWrapper::InscrireClasseOptions([] { return std::make_unique<TOptionsWrapperCommunProduits>(); });
  // Read before any other step: the resource library's update, which the
  // translations' check starts, takes its authority and limits from them.
  AjouterEtapeInitialisationPrealable(&TOptionsWrapper::ChargerOptionsInscrites);
}

} // namespace Quorlin
