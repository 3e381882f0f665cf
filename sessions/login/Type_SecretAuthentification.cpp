#include "sessions/login/Type_SecretAuthentification.h"

#include "foundation/EntitesSgml.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Secrets.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/OffuscationEnsemble.h"
#include "security/Hachage.h"
#include "serialisation/BinaryFormatter.h"
#include "sessions/login/NormaliserPourComparaison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace Quorlin {

namespace DSecret {

constexpr TCompareOptions ModePlie{TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace};

TDateTime Maintenant() { return UtcMsVersDateTime(MaintenantUtcMs(), false); }

// Clear texts of credentials are wiped as soon as they are used.
struct TClairEfface {
  String Texte;
  explicit TClairEfface(String ATexte) : Texte(std::move(ATexte)) {}
  ~TClairEfface() { EffacerSecret(Texte.data(), Texte.size() * sizeof(char16_t)); }
  TClairEfface(const TClairEfface&) = delete;
  TClairEfface& operator=(const TClairEfface&) = delete;
};

bool MemesTextesSecrets(StringView A, StringView B) {
  return SecretsIdentiques(reinterpret_cast<const uint8_t*>(A.data()), A.size() * sizeof(char16_t),
                           reinterpret_cast<const uint8_t*>(B.data()), B.size() * sizeof(char16_t));
}

// Clear values read back into one buffer, each right after the previous
// one, on the stack when they fit, wiped when done.  "Erreur de déssoffuscation." on a damaged block.
class TClairsContigus {
public:
  static constexpr size_t NombreMax = 4;
  explicit TClairsContigus(std::initializer_list<const TBytes*> ABlocs) {
    if (ABlocs.size() > NombreMax) throw Exception(Res(RS_ErreurDesoffuscation));
    for (const TBytes* bloc : ABlocs) FCapacite += bloc->size() > 4 ? bloc->size() - 4 : 0;
    if (FCapacite > sizeof FPile) {
      FTas.resize(FCapacite);
      FOctets = FTas.data();
    }
    // Each read back at a place of its own, side by side, then moved up
    // against the previous one.
    const TBytes* blocs[NombreMax];
    uint8_t* places[NombreMax];
    int64_t longueurs[NombreMax];
    size_t place = 0;
    for (const TBytes* bloc : ABlocs) {
      blocs[FNombre] = bloc;
      places[FNombre++] = FOctets + place;
      place += bloc->size() > 4 ? bloc->size() - 4 : 0;
    }
    DesoffusquerEnsembleDans(blocs, places, longueurs, FNombre);
    for (size_t i = 0; i < FNombre; ++i) {
      if (longueurs[i] < 0) {
        EffacerSecret(FOctets, FCapacite);
        throw Exception(Res(RS_ErreurDesoffuscation));
      }
      if (places[i] != FOctets + FLongueur) std::memmove(FOctets + FLongueur, places[i], static_cast<size_t>(longueurs[i]));
      FDebuts[i] = FLongueur;
      FLongueur += static_cast<size_t>(longueurs[i]);
    }
  }
  ~TClairsContigus() { EffacerSecret(FOctets, FCapacite); }
  TClairsContigus(const TClairsContigus&) = delete;
  TClairsContigus& operator=(const TClairsContigus&) = delete;

  const uint8_t* Debut(size_t AIndex) const { return FOctets + FDebuts[AIndex]; }
  size_t Longueur(size_t AIndex) const {
    return (AIndex + 1 < FNombre ? FDebuts[AIndex + 1] : FLongueur) - FDebuts[AIndex];
  }

private:
  uint8_t FPile[256];
  TBytes FTas;
  uint8_t* FOctets = FPile;
  size_t FCapacite = 0;
  size_t FLongueur = 0;
  size_t FDebuts[NombreMax] = {};
  size_t FNombre = 0;
};

// Well-formed UTF-8: what reads back as text and is written again unchanged.
bool Utf8BienForme(const uint8_t* AOctets, size_t n) {
  for (size_t i = 0; i < n;) {
    // Salts and most passwords are ASCII: eight bytes at a time.
    uint64_t huit;
    if (i + sizeof huit <= n) {
      std::memcpy(&huit, AOctets + i, sizeof huit);
      if ((huit & 0x8080808080808080ull) == 0) {
        i += sizeof huit;
        continue;
      }
    }
    const uint8_t c = AOctets[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t suite;
    uint32_t point, minimum;
    if ((c & 0xE0) == 0xC0) {
      suite = 1, point = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      suite = 2, point = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      suite = 3, point = c & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    for (size_t k = 1; k <= suite; ++k) {
      if (i + k >= n || (AOctets[i + k] & 0xC0) != 0x80) return false;
      point = (point << 6) | (AOctets[i + k] & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += suite + 1;
  }
  return true;
}

// The two capital hexadecimal digits of each byte.
constexpr auto ChiffresOctets = [] {
  constexpr char Chiffres[] = "0123456789ABCDEF";
  std::array<std::array<uint8_t, 2>, 256> r{};
  for (size_t i = 0; i < 256; ++i) r[i] = {static_cast<uint8_t>(Chiffres[i >> 4]), static_cast<uint8_t>(Chiffres[i & 15])};
  return r;
}();

TypeMotDePasseOffusque Empreinte(const TypeMotDePasseOffusque& AMotDePasse, const TypeMotDePasseOffusque& AAlea,
                                 bool APlier) {
  TClairEfface clair(AMotDePasse.GetEnClair());
  TClairEfface alea(AAlea.GetEnClair());
  return TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(clair.Texte, alea.Texte, APlier));
}

} // namespace DSecret

String CalculerEmpreinteMotDePasse(StringView AMotDePasse, StringView AAlea, bool APlier) {
  TEmpreinteSHA256 empreinte;
  if (APlier) {
    DSecret::TClairEfface plie(NormaliserPourComparaison(AMotDePasse, DSecret::ModePlie, true));
    HacherTextesSHA256Dans({AAlea, plie.Texte}, empreinte);
  } else {
    HacherTextesSHA256Dans({AAlea, AMotDePasse}, empreinte);
  }
  String hexa = OctetsVersHexa(TBytes(empreinte.begin(), empreinte.end()), true);
  EffacerSecret(empreinte.data(), empreinte.size());
  return hexa;
}

TBytes CalculerEmpreinteLogin(StringView ALogin) {
  TEmpreinteSHA256 empreinte;
  HacherTextesSHA256Dans({u"$", NormaliserPourComparaison(ALogin, DSecret::ModePlie, true), u"$"}, empreinte);
  return TBytes(empreinte.begin(), empreinte.end());
}

TBytes CalculerEmpreinteEmpreinteLogin(StringView ALogin) {
  if (ALogin.empty()) return TBytes();
  TEmpreinteSHA256 empreinte;
  CalculerEmpreinteEmpreinteLogin(ALogin, empreinte);
  return TBytes(empreinte.begin(), empreinte.end());
}

void CalculerEmpreinteEmpreinteLogin(StringView ALogin, TEmpreinteSHA256& AEmpreinte) {
  AEmpreinte.fill(0);
  if (ALogin.empty()) return;
  TEmpreinteSHA256 empreinteLogin;
  HacherTextesSHA256Dans({u"$", NormaliserPourComparaison(ALogin, DSecret::ModePlie, true), u"$"}, empreinteLogin);
  HacherSHA256Dans(empreinteLogin.data(), empreinteLogin.size(), AEmpreinte);
}

void CalculerEmpreinteEmpreinteLogin(const TypeLoginOffusque& ALogin, TEmpreinteSHA256& AEmpreinte) {
  // An ASCII login, most of them, is read back, folded and hashed from its
  // UTF-8 bytes in place on the stack: no text is made of it.
  const TBytes& bloc = ALogin.ValeurOffusquee;
  uint8_t texte[258];
  if (bloc.size() > 4 && bloc.size() - 4 <= sizeof texte - 2) {
    const size_t ecrits = bloc.size() - 4 + 2;
    const int64_t lu = DesoffusquerDans(bloc, texte + 1);
    const size_t n = lu < 0 ? 0 : static_cast<size_t>(lu);
    if (lu >= 0 && std::all_of(texte + 1, texte + 1 + n, [](uint8_t c) { return c < 0x80; })) {
      AEmpreinte.fill(0);
      if (n != 0) {
        texte[0] = '$';
        for (size_t i = 1; i <= n; ++i)
          if (texte[i] >= 'A' && texte[i] <= 'Z') texte[i] = static_cast<uint8_t>(texte[i] - 'A' + 'a');
        texte[n + 1] = '$';
        TEmpreinteSHA256 empreinteLogin;
        HacherSHA256Dans(texte, n + 2, empreinteLogin);
        HacherSHA256Dans(empreinteLogin.data(), empreinteLogin.size(), AEmpreinte);
      }
      EffacerSecret(texte, ecrits);
      return;
    }
    EffacerSecret(texte, ecrits);
  }
  DSecret::TClairEfface clair(ALogin.GetEnClair());
  CalculerEmpreinteEmpreinteLogin(clair.Texte, AEmpreinte);
}

String NouvelAleaMotDePasse() {
  uint8_t octets[16];
  RemplirAleatoireCrypto(octets, sizeof octets);
  return TGUID::DepuisOctets(octets).EnChaine();
}

// --- Creation and conversion -------------------------------------------------------------

void TypeSecretAuthentification::Initialiser() {
  *this = TypeSecretAuthentification();
  Login = TypeLoginOffusque::Create(u"");
  MotDePasseInitial_ = TypeMotDePasseOffusque::Create(u"");
  EmpreinteMotDePasse_ = TypeMotDePasseOffusque::Create(u"");
  Alea_ = TypeMotDePasseOffusque::Create(u"");
  DateModif_ = DSecret::Maintenant();
}

void TypeSecretAuthentification::SurNouvelUtilisateur(const TypeLoginOffusque& ALogin) {
  Initialiser();
  AffecterLogin(ALogin);
  Alea_ = TypeMotDePasseOffusque::Create(NouvelAleaMotDePasse());
  StatutMDP_ = TypeStatutMotDePasse::SMDP_Initial;
  EmpreinteMotDePasse_ = DSecret::Empreinte(MotDePasseInitial_, Alea_, false);
}

TypeSecretAuthentification TypeSecretAuthentification::CreateAvecEmpreinteMotDePasse(
    const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AEmpreinteMotDePasse) {
  TypeSecretAuthentification s;
  s.Initialiser();
  s.AffecterLogin(ALogin);
  s.EmpreinteMotDePasse_ = AEmpreinteMotDePasse;
  return s;
}

TypeSecretAuthentification TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantExpirationMDP(
    const TypeNetSecretAuthentificationAvantExpirationMDP& ANetSecret) {
  TypeSecretAuthentification s;
  s.StatutMDP_ = ANetSecret.StatutMDP;
  s.EmpreinteMotDePasse_ = ANetSecret.EmpreinteNumerique;
  s.Alea_ = ANetSecret.Alea;
  s.DateModif_ = ANetSecret.DateModif;
  s.MotDePasseInitial_ = ANetSecret.MotDePasseInitial;
  s.AffecterLogin(ANetSecret.Login);
  return s;
}

TypeSecretAuthentification
TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(
    const TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin& ANetSecret) {
  TypeSecretAuthentification s;
  s.StatutMDP_ = ANetSecret.StatutMDP;
  s.EmpreinteMotDePasse_ = ANetSecret.EmpreinteNumerique;
  s.Alea_ = ANetSecret.Alea;
  s.DateModif_ = ANetSecret.DateModif;
  s.DateSignalementMDPExpire_ = ANetSecret.DateSignalementMDPExpire;
  s.MotDePasseInitial_ = ANetSecret.MotDePasseInitial;
  s.AffecterLogin(ANetSecret.Login);
  return s;
}

void TypeSecretAuthentification::Convertir(const TypeLoginOffusque& ALogin,
                                           const TypeMotDePasseOffusque& AMotDePasseOffusque, bool AMasquerMDP,
                                           bool AMDPTemporaire, TDateTime ADateModif, int32_t AIdentPourAlea) {
  Initialiser();
  AffecterLogin(ALogin);
  DSecret::TClairEfface clair(AMotDePasseOffusque.GetEnClair());
  {
    DSecret::TClairEfface source(Format(u"%d-%s", {AIdentPourAlea, clair.Texte}));
    Alea_ = TypeMotDePasseOffusque::Create(OctetsVersHexa(HacherTexteMD5(source.Texte), true));
  }
  const bool plier = !AMotDePasseOffusque.ModeComparaison.EstVide();
  if (AMasquerMDP && !clair.Texte.empty()) {
    // The salt was computable before any authentication: the user must pick
    // a new password, which gets a random salt.
    StatutMDP_ = plier ? TypeStatutMotDePasse::SMDP_PersonnaliseProjete : TypeStatutMotDePasse::SMDP_ForcerModif;
    MotDePasseInitial_ = TypeMotDePasseOffusque::Create(MotDePassePersonnaliseMasque);
  } else {
    MotDePasseInitial_ = AMotDePasseOffusque;
    // An initial password is already to be changed; a temporary one is forced
    // only where its fingerprint is exact, since a forced status verifies by
    // an exact fingerprint.
    StatutMDP_ = AMDPTemporaire && !plier ? TypeStatutMotDePasse::SMDP_ForcerModif : TypeStatutMotDePasse::SMDP_Initial;
  }
  EmpreinteMotDePasse_ =
      TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(clair.Texte, Alea_.GetEnClair(), plier));
  DateModif_ = ADateModif != 0 ? ADateModif : DSecret::Maintenant();
}

// --- Changes -------------------------------------------------------------------------------

void TypeSecretAuthentification::AffecterLogin(const TypeLoginOffusque& ALogin) {
  Login = ALogin;
  DSecret::TClairEfface clair(ALogin.GetEnClair());
  EmpreinteEmpreinteLogin = CalculerEmpreinteEmpreinteLogin(clair.Texte);
}

void TypeSecretAuthentification::AffecterMotDePasseInitial(const TypeMotDePasseOffusque& AMotDePasse) {
  Alea_ = TypeMotDePasseOffusque::Create(NouvelAleaMotDePasse());
  StatutMDP_ = TypeStatutMotDePasse::SMDP_Initial;
  EmpreinteMotDePasse_ = DSecret::Empreinte(AMotDePasse, Alea_, false);
  MotDePasseInitial_ = AMotDePasse;
  DateModif_ = DSecret::Maintenant();
  DateSignalementMDPExpire_ = 0;
}

void TypeSecretAuthentification::AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse) {
  Alea_ = TypeMotDePasseOffusque::Create(NouvelAleaMotDePasse());
  StatutMDP_ = TypeStatutMotDePasse::SMDP_Personnalise;
  EmpreinteMotDePasse_ = DSecret::Empreinte(AMotDePasse, Alea_, false);
  MotDePasseInitial_ = TypeMotDePasseOffusque::Create(MotDePassePersonnaliseMasque);
  DateModif_ = DSecret::Maintenant();
  DateSignalementMDPExpire_ = 0;
}

void TypeSecretAuthentification::AffecterDatePremierSignalementMDPExpire(TDateTime ADate) {
  DateSignalementMDPExpire_ = ADate != 0 ? ADate : DSecret::Maintenant();
}

void TypeSecretAuthentification::CorrigerDateModification(TDateTime ADate) {
  DateModif_ = ADate != 0 ? ADate : DSecret::Maintenant();
}

void TypeSecretAuthentification::AffecterDefinitionMotDePasse(TStream& AFlux) {
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
      Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &AFlux, false));
  const int32_t statut = formateur->LireInt32();
  if (statut < 0 || statut > static_cast<int32_t>(TypeStatutMotDePasse::SMDP_PersonnaliseProjete))
    throw EReadError(Res(RS_DefinitionMotDePasseIncorrecte));
  auto lireValeur = [&] {
    TypeMotDePasseOffusque v = TypeMotDePasseOffusque::CreateHexa(formateur->LireString());
    // A value that does not read back would fail every later login.
    String clair;
    if (!v.ValeurOffusquee.empty() && !TenterDesoffusquerTexte(v.ValeurOffusquee, clair))
      throw EReadError(Res(RS_DefinitionMotDePasseIncorrecte));
    EffacerSecret(clair.data(), clair.size() * sizeof(char16_t));
    return v;
  };
  TypeMotDePasseOffusque alea = lireValeur();
  TypeMotDePasseOffusque empreinte = lireValeur();
  TypeMotDePasseOffusque initial = lireValeur();
  const TDateTime dateModif = formateur->LireDouble();
  const TDateTime dateSignalement = formateur->LireDouble();
  if (!std::isfinite(dateModif) || !std::isfinite(dateSignalement))
    throw EReadError(Res(RS_DefinitionMotDePasseIncorrecte));

  StatutMDP_ = static_cast<TypeStatutMotDePasse>(statut);
  Alea_ = std::move(alea);
  EmpreinteMotDePasse_ = std::move(empreinte);
  MotDePasseInitial_ = std::move(initial);
  DateModif_ = dateModif;
  DateSignalementMDPExpire_ = dateSignalement;
}

// --- Checks ----------------------------------------------------------------------------------

bool TypeSecretAuthentification::VerifierMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) const {
  if (EstUnMotDePasseInitial()) return AMotDePasse.MemeValeurQue(MotDePasseInitial_);
  const bool plier = StatutMDP_ == TypeStatutMotDePasse::SMDP_PersonnaliseProjete;
  // Every login checks a password: straight from the UTF-8 bytes the values
  // hold, without the round trip through text, which gives the same bytes
  // for well-formed UTF-8.
  if (!plier) {
    // The salt and the password side by side, as they are hashed, then the
    // expected fingerprint, all read back at once off the heap.
    const DSecret::TClairsContigus clairs(
        {&Alea_.ValeurOffusquee, &AMotDePasse.ValeurOffusquee, &EmpreinteMotDePasse_.ValeurOffusquee});
    if (DSecret::Utf8BienForme(clairs.Debut(0), clairs.Longueur(0)) &&
        DSecret::Utf8BienForme(clairs.Debut(1), clairs.Longueur(1))) {
      // The digest and its digits side by side: one wipe for both.
      struct {
        TEmpreinteSHA256 Empreinte;
        uint8_t Hexa[64];
      } calcul;
      HacherSHA256Dans(clairs.Debut(0), clairs.Longueur(0) + clairs.Longueur(1), calcul.Empreinte);
      for (size_t i = 0; i < calcul.Empreinte.size(); ++i)
        std::memcpy(calcul.Hexa + 2 * i, DSecret::ChiffresOctets[calcul.Empreinte[i]].data(), 2);
      const bool egal = SecretsIdentiques(calcul.Hexa, sizeof calcul.Hexa, clairs.Debut(2), clairs.Longueur(2));
      EffacerSecret(&calcul, sizeof calcul);
      return egal;
    }
  }
  DSecret::TClairEfface clair(AMotDePasse.GetEnClair());
  DSecret::TClairEfface alea(Alea_.GetEnClair());
  DSecret::TClairEfface calculee(CalculerEmpreinteMotDePasse(clair.Texte, alea.Texte, plier));
  DSecret::TClairEfface attendue(EmpreinteMotDePasse_.GetEnClair());
  return DSecret::MemesTextesSecrets(calculee.Texte, attendue.Texte);
}

bool TypeSecretAuthentification::VerifierAvecEmpreinteMotDePasse(
    const TypeMotDePasseOffusque& AEmpreinteMotDePasse) const {
  DSecret::TClairEfface offerte(AEmpreinteMotDePasse.GetEnClair());
  DSecret::TClairEfface attendue(EmpreinteMotDePasse_.GetEnClair());
  return DSecret::MemesTextesSecrets(offerte.Texte, attendue.Texte);
}

TCompareOptions TypeSecretAuthentification::GetModeComparaisonMotDePasse() const {
  switch (StatutMDP_) {
    case TypeStatutMotDePasse::SMDP_Initial: return MotDePasseInitial_.ModeComparaison;
    case TypeStatutMotDePasse::SMDP_PersonnaliseProjete: return DSecret::ModePlie;
    default: return TCompareOptions();
  }
}

bool TypeSecretAuthentification::ALeMemeMotDePasse(const TypeSecretAuthentification& ASecret) const {
  return StatutMDP_ == ASecret.StatutMDP_ && EmpreinteMotDePasse_.MemeValeurQue(ASecret.EmpreinteMotDePasse_) &&
         Alea_.MemeValeurQue(ASecret.Alea_) && MotDePasseInitial_.MemeValeurQue(ASecret.MotDePasseInitial_);
}

String TypeSecretAuthentification::GetStrDifferencesMotDePasse(const TypeSecretAuthentification& ASecret) const {
  String r;
  auto ajouter = [&r](const String& ATexte) {
    if (!r.empty()) r += u", ";
    r += ATexte;
  };
  if (StatutMDP_ != ASecret.StatutMDP_)
    ajouter(Format(Res(RS_EtatMotDePassePasse_SS), {NomValeur(StatutMDP_), NomValeur(ASecret.StatutMDP_)}));
  if (!EmpreinteMotDePasse_.MemeValeurQue(ASecret.EmpreinteMotDePasse_)) ajouter(Res(RS_EmpreinteMotDePasseChangee));
  if (!Alea_.MemeValeurQue(ASecret.Alea_)) ajouter(Res(RS_AleaMotDePasseChange));
  if (!MotDePasseInitial_.MemeValeurQue(ASecret.MotDePasseInitial_)) ajouter(Res(RS_MotDePasseInitialChange));
  return r;
}

bool TypeSecretAuthentification::ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessageErreur,
                                                       bool AInterdireMemeLogin) const {
  AMessageErreur.clear();
  if (AInterdireMemeLogin && ANouveauLogin.MemeValeurQue(Login)) {
    AMessageErreur = Res(RS_LoginDoitChanger);
    return false;
  }
  DSecret::TClairEfface nouveau(ANouveauLogin.GetEnClair());
  if (nouveau.Texte.size() < static_cast<size_t>(TailleMinNouveauLogin)) {
    AMessageErreur = Format(Res(RS_LoginTailleInsuffisante_D), {TailleMinNouveauLogin});
    return false;
  }
  if (EstUnMotDePasseInitial()) {
    DSecret::TClairEfface initial(MotDePasseInitial_.GetEnClair());
    if (nouveau.Texte == initial.Texte) {
      AMessageErreur = Res(RS_LoginEgalMotDePasse);
      return false;
    }
  }
  return true;
}

bool TypeSecretAuthentification::EstUnMotDePasseNonVide() const {
  if (EstUnMotDePassePersonnalise()) return true;
  return !MotDePasseInitial_.ValeurOffusquee.empty() && !MotDePasseInitial_.GetEnClair().empty();
}

// --- Texts -----------------------------------------------------------------------------------

String TypeSecretAuthentification::StrMotDePasseVisu(bool AChaineVideSiPersonnalise) const {
  if (EstUnMotDePasseVide()) return String();
  if (EstUnMotDePasseInitial()) return MotDePasseInitialMasque;
  return AChaineVideSiPersonnalise ? String() : String(MotDePassePersonnaliseMasque);
}

String TypeSecretAuthentification::StrMotDePasseExport(bool ASecuritePlus, bool AAvecMentionNonPubliable) const {
  if (EstUnMotDePasseVide()) return String();
  if (EstUnMotDePasseInitial() && !ASecuritePlus) return MotDePasseInitial_.GetEnClair();
  return AAvecMentionNonPubliable ? Res(RS_MotDePasseNonPubliable) : String();
}

String TypeSecretAuthentification::StrMotDePasseEdition(bool ASecuritePlus) const {
  if (EstUnMotDePasseVide()) return String();
  if (EstUnMotDePassePersonnalise()) return MotDePassePersonnaliseMasque;
  return ASecuritePlus ? String(MotDePasseInitialMasque) : MotDePasseInitial_.GetEnClair();
}

String TypeSecretAuthentification::StrHintMotDePasse(bool ASecuritePlus) const {
  return StrHintMotDePasseAu(ASecuritePlus, DSecret::Maintenant());
}

String TypeSecretAuthentification::StrHintMotDePasseAu(bool ASecuritePlus, TDateTime AMaintenant) const {
  if (EstUnMotDePasseVide()) return String();
  String r;
  if (EstUnMotDePassePersonnalise()) {
    r = Res(RS_MotDePasseChangeParUtilisateur);
    if (DateModif_ != 0) {
      const double jours = std::floor(AMaintenant - DateModif_);
      if (jours >= JoursAvantMentionAgeMotDePasse)
        r += u"\r\n" + Format(Res(RS_MotDePasseNonModifieDepuis_D), {static_cast<int64_t>(jours)});
    }
  } else if (!ASecuritePlus) {
    r = Format(Res(RS_MotDePasseEnClair_S), {MotDePasseInitial_.GetEnClair()});
  }
  if (EstUnMotDePasseTemporaire()) {
    if (!r.empty()) r += u"\r\n";
    r += Res(RS_MotDePasseAPersonnaliser);
  }
  return r;
}

// --- Login challenge -------------------------------------------------------------------------

String TexteDefiAuthentification(StringView ALogin, TCompareOptions AModeComparaison, StringView AEmpreinte) {
  String r;
  r += MarqueurDefiAuthentification;
  r += NormaliserPourComparaison(ALogin, AModeComparaison, true);
  r += SeparateurDefiAuthentification;
  r += AEmpreinte;
  r += MarqueurDefiAuthentification;
  return r;
}

TRef<IChiffreur> CreerChiffreurDefiAuthentification(const TypeLoginOffusque& ALogin, TCompareOptions AModeComparaison,
                                                    const TypeMotDePasseOffusque& AEmpreinteMotDePasse) {
  // Every login makes one.  An ASCII login (nearly all of them) and the
  // fingerprint's digits are read back together, and the text is made of
  // their bytes on the stack, folded as NormaliserPourComparaison folds
  // ASCII: the same UTF-8 bytes as the text's, without a text made of them.
  {
    const DSecret::TClairsContigus clairs({&ALogin.ValeurOffusquee, &AEmpreinteMotDePasse.ValeurOffusquee});
    const size_t nLogin = clairs.Longueur(0), nEmpreinte = clairs.Longueur(1);
    uint8_t texte[3 + 256];
    const uint8_t* debut = clairs.Debut(0);
    if (3 + nLogin + nEmpreinte <= sizeof texte &&
        std::all_of(debut, debut + nLogin + nEmpreinte, [](uint8_t c) { return c < 0x80; })) {
      const bool plier = AModeComparaison.Contient(TCompareOption::coIgnoreCase);
      size_t n = 0;
      texte[n++] = static_cast<uint8_t>(MarqueurDefiAuthentification);
      for (size_t i = 0; i < nLogin; ++i) {
        const uint8_t c = debut[i];
        texte[n++] = plier && c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
      }
      texte[n++] = static_cast<uint8_t>(SeparateurDefiAuthentification);
      std::memcpy(texte + n, clairs.Debut(1), nEmpreinte);
      n += nEmpreinte;
      texte[n++] = static_cast<uint8_t>(MarqueurDefiAuthentification);
      struct TEffacement {
        uint8_t* Octets;
        size_t Longueur;
        ~TEffacement() { EffacerSecret(Octets, Longueur); }
      } effacement{texte, n};
      return CreerChiffreurAesDepuisTampon(texte, n);
    }
  }
  DSecret::TClairEfface login(ALogin.GetEnClair());
  DSecret::TClairEfface empreinte(AEmpreinteMotDePasse.GetEnClair());
  DSecret::TClairEfface texte(TexteDefiAuthentification(login.Texte, AModeComparaison, empreinte.Texte));
  return CreerChiffreurAesDepuisMotDePasse(texte.Texte);
}

TRef<IChiffreur> CreerChiffreurDefiAuthentification(const TypeLoginOffusque& ALogin,
                                                    const TypeMotDePasseOffusque& AEmpreinteMotDePasse) {
  return CreerChiffreurDefiAuthentification(ALogin, ALogin.ModeComparaison, AEmpreinteMotDePasse);
}

} // namespace Quorlin
