// Makes a served script (or style sheet) shorter without changing what it
// does: comments, superfluous white space and line breaks, assert() and
// require.ressource() calls, debug zones; long lines may be broken after a
// ";".  Identifiers are never renamed.  The text is cut into a list of
// sections, one per token with the white space before it; every step edits
// the list and the last one joins it back.
#pragma once

#include "web/scripttools/ParseurCodeJs.h"

#include <cstdint>

namespace Quorlin {

class TTraceSimple;

QL_ENUMERATION(TypeOptionOffuscation, TOO_SupprimerCommentaires, TOO_SupprimerCaracteresInutile, TOO_SupprimerAssert,
               TOO_SupprimerZoneDEBUG, TOO_CommenterZoneDEBUG, TOO_SupprimerRequireRessource)

// Bit n for the option of value n.
struct TypeOptionsOffuscation {
  uint8_t Bits = 0;
  constexpr TypeOptionsOffuscation() = default;
  constexpr TypeOptionsOffuscation(std::initializer_list<TypeOptionOffuscation> AOptions) {
    for (auto o : AOptions) Bits = static_cast<uint8_t>(Bits | (1u << static_cast<unsigned>(o)));
  }
  constexpr bool Contient(TypeOptionOffuscation AOption) const {
    return (Bits >> static_cast<unsigned>(AOption)) & 1u;
  }
};

// What production serves: everything removed that can be, nothing commented.
inline constexpr TypeOptionsOffuscation OptionsOffuscationProduction{
    TypeOptionOffuscation::TOO_SupprimerCommentaires, TypeOptionOffuscation::TOO_SupprimerCaracteresInutile,
    TypeOptionOffuscation::TOO_SupprimerAssert, TypeOptionOffuscation::TOO_SupprimerZoneDEBUG,
    TypeOptionOffuscation::TOO_SupprimerRequireRessource};

struct TypePositionSection {
  int32_t Ligne = -1;
  int32_t Colonne = -1;
};

class TSection {
public:
  TSection(StringView AToken, StringView APreToken, TypeGenreTokenJs AGenreToken, bool ANouvelleLigne,
           int32_t APositionLigne, int32_t APositionColonne)
      : Token(AToken), PreToken(APreToken), GenreToken(AGenreToken), NouvelleLigne(ANouvelleLigne),
        PositionInitiale{APositionLigne, APositionColonne} {}

  String Token;
  String PreToken;
  TypeGenreTokenJs GenreToken;
  bool NouvelleLigne;
  TSection* Suivant = nullptr;
  TSection* Precedent = nullptr;
  TypePositionSection PositionInitiale;
};

// Owns its sections.
class TSections {
public:
  explicit TSections(StringView ANom) : FNom(ANom) {}
  ~TSections();
  TSections(const TSections&) = delete;
  TSections& operator=(const TSections&) = delete;

  // Links ASection (and the chain after it) after the last section.
  TSection* Ajouter(TSection* ASection);
  TSection* InsererApres(TSection* AAvant, TSection* ASection);
  // Unlinks and frees; answers the section before it, or the new first one.
  TSection* Supprimer(TSection* ASection);
  // The list ends before ASection, which heads a detached chain.
  TSection* ExtraireAPartirDeSection(TSection* ASection);
  TSection* GetPremier() const { return FPremiereSection; }
  TSection* GetDernier() const;
  TSection* GetSuivant(TSection* ASection) const { return ASection ? ASection->Suivant : FPremiereSection; }
  const String& Nom() const { return FNom; }

private:
  TSection* FPremiereSection = nullptr;
  TSection* FDerniereSection = nullptr;
  String FNom;
};

class TOffuscateurJavascript {
public:
  TOffuscateurJavascript(TypeLangageOffuscation ALangage, TTraceSimple* ATrace)
      : FTrace(ATrace), FLangage(ALangage) {}
  virtual ~TOffuscateurJavascript() = default;

  // ANbMaxCaracteresLigne 0 or less: lines are never broken.  Lexical
  // errors of the text raise EExceptionParsing.
  String OffuscerChaine(StringView AChaine, StringView ANomFichier, TypeOptionsOffuscation AOptions,
                        int32_t ANbMaxCaracteresLigne);

protected:
  // Right after the text is cut, before any option.
  virtual void TraiterSections(TSections& ASections, StringView ANomFichier) {
    (void)ASections;
    (void)ANomFichier;
  }

private:
  void DecouperEnSections(TParseurCodeJs& AParseur, TSections& ASections, bool ASupprimerZones);
  void CommenterZonesDebug(TSections& ASections);
  void CommenterZone(TSections& ASections, TSection* ADebut, TSection* AFin);
  void SupprimerCommentaires(TSections& ASections);
  // AMotif: the tokens that begin a call, up to its "(".
  void SupprimerAppels(TSections& ASections, std::initializer_list<StringView> AMotif);
  void SupprimerCaracteresInutiles(TSections& ASections);
  void CompacterSection(TSections& ASections, TSection* S);
  void LimiterLongueurLignes(TSections& ASections, int32_t AMax);
  String AssemblerTexte(const TSections& ASections);

  TTraceSimple* FTrace;
  TypeLangageOffuscation FLangage;
};

} // namespace Quorlin
