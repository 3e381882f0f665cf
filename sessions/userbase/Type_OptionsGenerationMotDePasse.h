// What a security policy imposes on passwords, and whether a policy is strong
// enough for the system to accept it.
#pragma once

#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeOptionGenerationMotDePasse, OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
               OGMDP_AvecAuMoinsUnCaractereSpecial, OGMDP_AvecMelangeMinusculeMajuscule,
               OGMDP_AvecControleIdentifiantDifferent)
// Stored in one byte, bit n for value n.
using TypeOptionsGenerationMotDePasse = TEnsemble<TypeOptionGenerationMotDePasse>;

QL_ENUMERATION(TypePolitiqueChangementMotDePassePerime, PCMPP_Aucune, PCMPP_SUPPRIME, PCMPP_ForcerChangement)
QL_ENUMERATION(TypeRaisonPersonnalisationMotDePasse, RPMDP_MdpInitial, RPMDP_ForcerPersonnalisation,
               RPMDP_Expiration)

inline constexpr int32_t TailleMinMotDePasseConformeMinimum = 12;
// The longest password a password field takes: no policy asks for more.
inline constexpr int32_t TailleMaxMotDePasse = 32;
inline constexpr int32_t NombreOptionsMotDePasseConformeMinimum = 3;

bool TailleMinMotDePasseConforme(int32_t ATaille);
// The identifier check counts as an option.
bool OptionsMotDePasseConformes(TypeOptionsGenerationMotDePasse AOptions);
bool PolitiqueMotDePasseConforme(int32_t ATaille, TypeOptionsGenerationMotDePasse AOptions);

} // namespace Quorlin
