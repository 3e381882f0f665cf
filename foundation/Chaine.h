// Free routines on strings: searching from the end, cutting and joining,
// folding for searches, an escaped form of string arrays and word wrapping.
// Positions count from 1; 0 stands for absence.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeSearchSensitive, ssCaseSensitive, ssDiacriticsSensitive)
using TypeSearchSensitives = TEnsemble<TypeSearchSensitive>;

QL_RESSOURCE(Chaine, RS_ChaineTronquee, u"Chaîne de caractères tronquée")

// Comparison options of a search (bit values of the system's comparison flags,
// so that option words kept by callers keep their meaning).  Only the first
// two act on PreparerChainePourRecherche; the others are carried along.
inline constexpr uint32_t ocIgnorerCasse = 0x00000001;          // NORM_IGNORECASE
inline constexpr uint32_t ocIgnorerDiacritiques = 0x00000002;   // NORM_IGNORENONSPACE
inline constexpr uint32_t ocIgnorerSymboles = 0x00000004;       // NORM_IGNORESYMBOLS
inline constexpr uint32_t ocIgnorerKana = 0x00010000;           // NORM_IGNOREKANATYPE
inline constexpr uint32_t ocIgnorerLargeur = 0x00020000;        // NORM_IGNOREWIDTH

// Folding flags of ReplierChaine (bit values of the system's mapping flags).
inline constexpr uint32_t rcPlierZoneCompatibilite = 0x00000010; // MAP_FOLDCZONE
inline constexpr uint32_t rcPrecompose = 0x00000020;             // MAP_PRECOMPOSED
inline constexpr uint32_t rcComposite = 0x00000040;              // MAP_COMPOSITE
inline constexpr uint32_t rcPlierChiffres = 0x00000080;          // MAP_FOLDDIGITS
inline constexpr uint32_t rcDevelopperLigatures = 0x00002000;    // MAP_EXPAND_LIGATURES

// Line-break styles.
inline constexpr int32_t flLF = 0;
inline constexpr int32_t flCRLF = 1;
inline constexpr int32_t flDefaut = flCRLF;

// Searching and cutting.
int32_t DernierePositionCaractere(char16_t ACaractere, StringView ATexte, int32_t ANombre = 0);
int32_t DernierePositionChaine(StringView AMotif, StringView ATexte, int32_t ADepart = 0);
void SupprimerCaracteres(String& ATexte, StringView ACaracteres);
void GarderChiffres(String& ATexte);
bool EstChiffre(char16_t ACaractere);
bool CaractereDans(char16_t ACaractere, StringView ATexte);
int32_t CompterCaractere(char16_t ACaractere, StringView ATexte);
// The text before the first occurrence; ATexte keeps what follows it (empty when
// the character or separator does not occur).
String ExtraireJusquAuCaractere(String& ATexte, char16_t ACaractere);
String ExtraireJusquAuSeparateur(String& ATexte, StringView ASeparateur);
void AjouterAvecSeparateur(String& ATexte, StringView AElement, StringView ASeparateur);
void AjouterLigne(String& ATexte, StringView ALigne);
// ANombreMax: 0 gives no piece, negative no limit, positive at most that many
// pieces (the last one takes the rest).
std::vector<String> DecouperChaine(StringView ATexte, StringView ASeparateur, int32_t ANombreMax = -1,
                                   bool AAvecTrim = false);
String PrefixeCommun(StringView A, StringView B, bool ASensibleCasse);
// Each item followed by the terminator; terminators and escapes inside items
// are preceded by the escape character.
String SerialiserTableauChaines(const std::vector<String>& AChaines, char16_t ATerminateur,
                                char16_t AEchappement);
// Raises Exception RS_ChaineTronquee when the text ends with an escape or
// characters follow the last terminator.
std::vector<String> DeserialiserTableauChaines(StringView ATexte, char16_t ATerminateur,
                                               char16_t AEchappement);

// Folding.  ReplierChaine raises the system-error exception (context
// "FoldString") on a bad combination of flags.
String ReplierChaine(StringView ATexte, uint32_t AFlags);
String SupprimerAccents(StringView ATexte);
String DevelopperLigatures(StringView ATexte);
String NormaliserITurc(StringView ATexte);
String PreparerChainePourRecherche(StringView ATexte, uint32_t AOptions, bool ATurc);

// Line breaks and word wrap.
String AjusterFinsDeLigne(StringView ATexte, int32_t AStyle);
String AjusterFinsDeLigneDefaut(StringView ATexte);
String CouperLignes(StringView ATexte, StringView ASeparateur, int32_t ALongueurMax);
String CouperLignesStyle(StringView ATexte, int32_t ALongueurMax, int32_t AStyle);
String CouperLignesDefaut(StringView ATexte, int32_t ALongueurMax);

// ICU reports errors with positive status codes, warnings with negative ones.
inline bool EchecIcu(int32_t AStatut) { return AStatut > 0; }

} // namespace Quorlin
