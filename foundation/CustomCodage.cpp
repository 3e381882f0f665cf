#include "foundation/CustomCodage.h"

#include "platform/crypto/Crypto.h"

#include <vector>

namespace Quorlin {

namespace {

constexpr TypePwdChar GClasses[] = {TypePwdChar::tcNum, TypePwdChar::tcLet, TypePwdChar::tcMin,
                                    TypePwdChar::tcMaj, TypePwdChar::tcSpe};

// Uniform draws in [0, ANombre) from the system's cryptographic generator,
// fetched a block at a time for one string; draws at or above the last whole
// multiple of ANombre are thrown away so that no value is favoured.
class TTirage {
public:
  TTirage() = default;
  ~TTirage() { EffacerSecret(FReserve, sizeof FReserve); }
  TTirage(const TTirage&) = delete;
  TTirage& operator=(const TTirage&) = delete;

  uint32_t Tirer(uint32_t ANombre) {
    const uint32_t limite = UINT32_MAX - UINT32_MAX % ANombre;
    for (;;) {
      if (FSuivant == std::size(FReserve)) {
        RemplirAleatoireCrypto(FReserve, sizeof FReserve);
        FSuivant = 0;
      }
      const uint32_t v = FReserve[FSuivant++];
      if (v < limite) return v % ANombre;
    }
  }

  char16_t TirerDans(String& AJeu, bool ARetirer) {
    const uint32_t i = Tirer(static_cast<uint32_t>(AJeu.size()));
    const char16_t c = AJeu[i];
    if (ARetirer) AJeu.erase(i, 1);
    return c;
  }

private:
  uint32_t FReserve[32];
  size_t FSuivant = std::size(FReserve);
};

[[noreturn]] void RienATirer(int32_t ANombre) {
  throw EArgumentOutOfRangeException(Res(RS_AucunCaractereDisponible_D), {ANombre});
}

} // namespace

StringView TCustomCodage::CaracteresGeneres(TypePwdChar AType) {
  switch (AType) {
    case TypePwdChar::tcNum: return u"23456789";
    case TypePwdChar::tcLet: return u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ";
    case TypePwdChar::tcMin: return u"abcdefghjkmnpqrstuvwxyz";
    case TypePwdChar::tcMaj: return u"ABCDEFGHJKMNPQRSTUVWXYZ";
    case TypePwdChar::tcSpe: return u"&$*%!?#@+=";
  }
  return {};
}

String TCustomCodage::GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition, TypesPwdChar APossibles,
                                      TypesPwdChar AObligatoires, const TypeOccurences& AOccurencesMax) {
  const int32_t n = std::max(0, ANombreCaracteres);
  const TypesPwdChar tous = APossibles + AObligatoires;
  if (ASansRepetition) {
    int32_t disponibles = 0;
    for (TypePwdChar c : GClasses)
      if (tous.Contient(c)) disponibles += static_cast<int32_t>(CaracteresGeneres(c).size());
    if (disponibles < n) throw EArgumentOutOfRangeException(Res(RS_TropDeCaracteresSansDoublons_DD), {n, disponibles});
  }

  String resultat;
  resultat.reserve(static_cast<size_t>(n));
  TTirage tirage;
  if (AObligatoires.EstVide()) {
    String jeu;
    for (TypePwdChar c : GClasses)
      if (APossibles.Contient(c)) jeu += CaracteresGeneres(c);
    for (int32_t i = 0; i < n; ++i) {
      if (jeu.empty()) RienATirer(n);
      resultat += tirage.TirerDans(jeu, ASansRepetition);
    }
    return resultat;
  }

  int32_t obligatoires = 0;
  for (TypePwdChar c : GClasses)
    if (AObligatoires.Contient(c)) ++obligatoires;
  if (n < obligatoires) throw EArgumentOutOfRangeException(Res(RS_TropPeuDeCaracteres_DD), {n, obligatoires});

  String jeux[5];
  std::vector<TypePwdChar> candidates;
  TypeOccurences restants = AOccurencesMax;
  for (TypePwdChar c : GClasses) {
    jeux[static_cast<int>(c)] = String(CaracteresGeneres(c));
    // A class allowed no character at all is never drawn by chance.
    if (tous.Contient(c) && restants[static_cast<int>(c)] != 0) candidates.push_back(c);
  }
  TypesPwdChar manquantes = AObligatoires;
  for (int32_t position = 0; position < n; ++position) {
    if (obligatoires == n - position) {
      // The classes not drawn yet fill the last positions, in class order.
      for (TypePwdChar c : GClasses)
        if (manquantes.Contient(c)) resultat += tirage.TirerDans(jeux[static_cast<int>(c)], false);
      break;
    }
    if (candidates.empty()) RienATirer(n);
    const size_t k = tirage.Tirer(static_cast<uint32_t>(candidates.size()));
    const TypePwdChar c = candidates[k];
    String& jeu = jeux[static_cast<int>(c)];
    resultat += tirage.TirerDans(jeu, ASansRepetition);
    if (manquantes.Contient(c)) {
      manquantes.Exclure(c);
      --obligatoires;
    }
    int32_t& restant = restants[static_cast<int>(c)];
    // A bound and no repetition both apply when both are asked.
    if ((restant != -1 && --restant == 0) || jeu.empty()) candidates.erase(candidates.begin() + k);
  }
  return resultat;
}

bool TCustomCodage::VerifierString(const String& AString, int32_t ANbCaracteresMin, bool ASansRepetition,
                                   TypesPwdChar AObligatoires, std::span<const String> AChainesInterdites,
                                   const TypeOccurences& AOccurencesMin, TypesPwdChar& AErrTypesManquants,
                                   bool& AErrTropCourt, bool& AErrRepetitions, bool& AErrChaines) {
  AErrTypesManquants = TypesPwdChar();
  AErrTropCourt = false;
  AErrRepetitions = false;
  AErrChaines = false;

  if (ASansRepetition) {
    std::vector<bool> vus(0x10000);
    for (char16_t c : AString) {
      if (vus[c]) {
        AErrRepetitions = true;
        break;
      }
      vus[c] = true;
    }
  }
  AErrTropCourt = static_cast<int64_t>(AString.size()) < ANbCaracteresMin;

  bool avecMinimum = false;
  for (int32_t m : AOccurencesMin) avecMinimum = avecMinimum || m > 0;
  if (!AObligatoires.EstVide() || avecMinimum) {
    int32_t nombres[5] = {};
    for (char16_t c : AString) {
      if (c >= u'0' && c <= u'9') {
        ++nombres[static_cast<int>(TypePwdChar::tcNum)];
      } else if (c >= u'a' && c <= u'z') {
        ++nombres[static_cast<int>(TypePwdChar::tcLet)];
        ++nombres[static_cast<int>(TypePwdChar::tcMin)];
      } else if (c >= u'A' && c <= u'Z') {
        ++nombres[static_cast<int>(TypePwdChar::tcLet)];
        ++nombres[static_cast<int>(TypePwdChar::tcMaj)];
      } else {
        ++nombres[static_cast<int>(TypePwdChar::tcSpe)];
      }
    }
    for (TypePwdChar c : GClasses) {
      const int i = static_cast<int>(c);
      if ((AObligatoires.Contient(c) && nombres[i] == 0) || (AOccurencesMin[i] > 0 && nombres[i] < AOccurencesMin[i]))
        AErrTypesManquants.Inclure(c);
    }
  }

  const String minuscules = AnsiLowerCase(AString);
  for (const String& interdite : AChainesInterdites)
    if (AnsiLowerCase(interdite) == minuscules) {
      AErrChaines = true;
      break;
    }

  return !(AErrTropCourt || AErrRepetitions || !AErrTypesManquants.EstVide() || AErrChaines);
}

} // namespace Quorlin
