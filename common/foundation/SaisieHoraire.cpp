#include "common/foundation/SaisieHoraire.h"

#include "foundation/MethodesMathematique.h"
#include "foundation/Temps.h"
#include "platform/regional/FormatsLocaux.h"

#include <cstdlib>
#include <string>

namespace Quorlin {

namespace {

// Beyond it, hours × 60 + minutes no longer fit in 32 bits.
constexpr int64_t SaisieHoraireNombreMax = 35204649;

bool SaisieHoraireChiffre(char16_t c) { return c >= u'0' && c <= u'9'; }
bool SaisieHoraireBlanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Reads digits from APosition; false past the limit.
bool SaisieHoraireLireNombre(StringView ATexte, size_t& APosition, int64_t& ANombre) {
  ANombre = 0;
  while (APosition < ATexte.size() && SaisieHoraireChiffre(ATexte[APosition])) {
    ANombre = ANombre * 10 + (ATexte[APosition] - u'0');
    if (ANombre > SaisieHoraireNombreMax) return false;
    ++APosition;
  }
  return true;
}

// A real number whose decimal separator is ASeparateur: digits, a fraction,
// an exponent, trailing blanks.
bool SaisieHoraireLireReel(StringView ATexte, char16_t ASeparateur, double& AValeur) {
  std::string ascii;
  size_t i = 0;
  auto chiffres = [&] {
    const size_t debut = i;
    while (i < ATexte.size() && SaisieHoraireChiffre(ATexte[i])) ascii += static_cast<char>(ATexte[i++]);
    return i - debut;
  };
  size_t lus = chiffres();
  if (i < ATexte.size() && ATexte[i] == ASeparateur) {
    ascii += '.';
    ++i;
    lus += chiffres();
  }
  if (lus == 0) return false;
  if (i < ATexte.size() && (ATexte[i] == u'e' || ATexte[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < ATexte.size() && (ATexte[i] == u'+' || ATexte[i] == u'-')) ascii += static_cast<char>(ATexte[i++]);
    if (chiffres() == 0) return false;
  }
  while (i < ATexte.size() && SaisieHoraireBlanc(ATexte[i])) ++i;
  if (i != ATexte.size()) return false;
  AValeur = std::strtod(ascii.c_str(), nullptr);
  return true;
}

} // namespace

TypeErreurSaisieHoraire TSaisieHoraire::ValiderSaisie(StringView AChaine, TypeOptionsSaisieDuree AOptionSaisieDuree,
                                                      double ADureeMin, double ADureeMax, double ADureeSequence,
                                                      double& ADureeSaisie) {
  ADureeSaisie = 0;
  size_t i = 0;
  while (i < AChaine.size() && SaisieHoraireBlanc(AChaine[i])) ++i;
  if (i >= AChaine.size()) return TypeErreurSaisieHoraire::esFormatInvalide;
  bool negatif = false;
  if (AChaine[i] == u'+' || AChaine[i] == u'-') {
    negatif = AChaine[i] == u'-';
    ++i;
    while (i < AChaine.size() && SaisieHoraireBlanc(AChaine[i])) ++i;
    if (i >= AChaine.size()) return TypeErreurSaisieHoraire::esFormatInvalide;
  }
  if (!SaisieHoraireChiffre(AChaine[i])) return TypeErreurSaisieHoraire::esFormatInvalide;
  const size_t debutNombre = i;
  const bool zeroEnTete = AChaine[i] == u'0';
  int64_t premier = 0;
  if (!SaisieHoraireLireNombre(AChaine, i, premier)) return TypeErreurSaisieHoraire::esDureeHorsLimite;

  double duree = 0;
  if (AOptionSaisieDuree.Contient(TypeOptionSaisieDuree::SD_EnSequence) ||
      AOptionSaisieDuree.Contient(TypeOptionSaisieDuree::SD_EnCentieme)) {
    char16_t separateur = FormatsLocaux().SeparateurDecimal;
    if (i < AChaine.size() && (AChaine[i] == u',' || AChaine[i] == u'.' || AChaine[i] == separateur))
      separateur = AChaine[i];
    double nombre = 0;
    if (!SaisieHoraireLireReel(AChaine.substr(debutNombre), separateur, nombre))
      return TypeErreurSaisieHoraire::esFormatInvalide;
    duree = AOptionSaisieDuree.Contient(TypeOptionSaisieDuree::SD_EnCentieme) ? nombre / 24 : nombre * ADureeSequence;
  } else {
    while (i < AChaine.size() && !SaisieHoraireChiffre(AChaine[i])) ++i;
    int64_t heures = 0, minutes = 0;
    if (i >= AChaine.size()) {
      // Clamped, so that an unbounded maximum still reads.
      const int64_t heuresMax = TMethodesMathematique::DoubleEnEntier(ADureeMax * 24, TRoundingMode::rmNearest);
      if (!zeroEnTete && (premier < 100 || premier < heuresMax)) {
        heures = premier;
      } else {
        heures = premier / 100;
        minutes = premier % 100;
      }
    } else {
      heures = premier;
      if (!SaisieHoraireLireNombre(AChaine, i, minutes)) return TypeErreurSaisieHoraire::esDureeHorsLimite;
      while (i < AChaine.size() && !SaisieHoraireChiffre(AChaine[i])) ++i;
      if (i < AChaine.size()) return TypeErreurSaisieHoraire::esFormatInvalide;
    }
    if (minutes >= 60) return TypeErreurSaisieHoraire::esFormatInvalide;
    DureeDepuisUnites(duree, 1440, heures * 60 + minutes);
  }
  if (negatif) duree = -duree;
  ADureeSaisie = duree;
  if (duree >= ADureeMax || duree < ADureeMin) return TypeErreurSaisieHoraire::esDureeHorsLimite;
  return TypeErreurSaisieHoraire::esAucune;
}

} // namespace Quorlin
