// Text fields that are never stored in clear: a record holds the encryption of
// the text, and a cipher provider gives the cipher for the data's sensitivity.
//
// Stored form of FValeurChiffree: empty for the empty text; otherwise
// Chiffrer(salt ‖ UTF-8 text), the salt being 4 random bytes that readers skip.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"
#include "security/Chiffreur.h"
#include "serialisation/AttributsRTTI.h"

namespace Quorlin {

QL_RESSOURCE(ChaineChiffree, RS_AppelHorsDePropos, u"Appel hors de propos")

QL_ENUMERATION(TypeSensibiliteDonnees, SD_Normale, SD_Sensible)

// Selector of IFournisseurChiffreurs: the current key, or the previous one
// (while stored values are converted to a new key).
constexpr uint8_t SelecteurChiffreurCourant = 0;
constexpr uint8_t SelecteurChiffreurPrecedent = 1;

struct IFournisseurChiffreurs : IInterface {
  QL_INTERFACE(IFournisseurChiffreurs, IInterface, "{721658EA-D3EE-40C4-AFBF-AF89CE610F62}")
  virtual TRef<IChiffreur> ChiffreurNormal(uint8_t ASelecteur) = 0;
  virtual TRef<IChiffreur> ChiffreurSensible(uint8_t ASelecteur) = 0;
};

// Functions on the stored form.
// Trims characters at or below U+0020; an empty text gives the empty array.
TBytes ChiffrerChaine(StringView ATexte, IChiffreur* AChiffreur);
// EExceptionChiffrement when the value does not decrypt with this cipher
// (also when what it gives is not UTF-8: a wrong key that happens to leave
// valid padding).
String DechiffrerChaine(const TBytes& AValeur, IChiffreur* AChiffreur);
// 0 without decryption when both hold the same bytes (two empty values
// included); otherwise the texts compared without regard to case in the
// user's locale.
int32_t ComparerChainesChiffrees(const TBytes& AGauche, const TBytes& ADroite, IChiffreur* AChiffreur);
bool MemesChainesChiffrees(const TBytes& AGauche, const TBytes& ADroite, IChiffreur* AChiffreur);

// The three record types share one shape and differ only in type, so that each
// gets its own serialiser and comparator.
#define QL_CHAINE_CHIFFREE_COMMUNE(T)                                                   \
  TBytes FValeurChiffree;                                                               \
  /* The stored bytes as they are (readers of stored files). */                         \
  static T CreateValChiffree(TBytes AValeurChiffre) {                                   \
    T r;                                                                                \
    r.FValeurChiffree = std::move(AValeurChiffre);                                      \
    return r;                                                                           \
  }                                                                                     \
  /* Decrypted with the old cipher and encrypted again, with a new salt. */             \
  T ModifierChiffrement(IChiffreur* AAncienChiffreur, IChiffreur* ANouveauChiffreur) const { \
    return CreateValChiffree(                                                           \
        ChiffrerChaine(DechiffrerChaine(FValeurChiffree, AAncienChiffreur), ANouveauChiffreur)); \
  }                                                                                     \
  bool IsEmpty() const { return FValeurChiffree.empty(); }

struct TypeChaineChiffree_ {
  QL_CHAINE_CHIFFREE_COMMUNE(TypeChaineChiffree_)
};

// Data of normal sensitivity: the provider's ChiffreurNormal.
struct TypeChaineChiffree {
  QL_CHAINE_CHIFFREE_COMMUNE(TypeChaineChiffree)
  static TypeChaineChiffree CreateAvecFournisseur(StringView ATexte, IFournisseurChiffreurs* AFournisseur,
                                                  uint8_t ASelecteur = SelecteurChiffreurCourant);
  static String DechiffrerAvecFournisseur(const TypeChaineChiffree& AValeur, IFournisseurChiffreurs* AFournisseur,
                                          uint8_t ASelecteur = SelecteurChiffreurCourant);
  static bool MemeValeurAvecFournisseur(const TypeChaineChiffree& AGauche, const TypeChaineChiffree& ADroite,
                                        IFournisseurChiffreurs* AFournisseur);
};

// Sensitive data: the provider's ChiffreurSensible.
struct TypeChaineChiffreeSensible {
  QL_CHAINE_CHIFFREE_COMMUNE(TypeChaineChiffreeSensible)
  static TypeChaineChiffreeSensible CreateAvecFournisseur(StringView ATexte, IFournisseurChiffreurs* AFournisseur,
                                                          uint8_t ASelecteur = SelecteurChiffreurCourant);
  static String DechiffrerAvecFournisseur(const TypeChaineChiffreeSensible& AValeur,
                                          IFournisseurChiffreurs* AFournisseur,
                                          uint8_t ASelecteur = SelecteurChiffreurCourant);
  static bool MemeValeurAvecFournisseur(const TypeChaineChiffreeSensible& AGauche,
                                        const TypeChaineChiffreeSensible& ADroite,
                                        IFournisseurChiffreurs* AFournisseur);
};

#undef QL_CHAINE_CHIFFREE_COMMUNE

QL_CHAMPS(TypeChaineChiffree_, FValeurChiffree)
QL_CHAMPS(TypeChaineChiffree, FValeurChiffree)
QL_CHAMPS(TypeChaineChiffreeSensible, FValeurChiffree)

// A provider that only has a normal cipher: it serves it whatever the
// selector and refuses the sensitive one ("Appel hors de propos").
class TFournisseurChiffreurNormale : public TImplemente<TObjetInterfacable, IFournisseurChiffreurs> {
  QL_CLASSE(TFournisseurChiffreurNormale, TObjetInterfacable)
public:
  explicit TFournisseurChiffreurNormale(IChiffreur* AChiffreur) : FChiffreur(AChiffreur) {}
  TRef<IChiffreur> ChiffreurNormal(uint8_t ASelecteur) override;
  TRef<IChiffreur> ChiffreurSensible(uint8_t ASelecteur) override;

private:
  TRef<IChiffreur> FChiffreur;
};

// Comparator of encrypted strings for lookup keys: a subclass gives the
// cipher.  Comparer takes the addresses of two stored values.
class TComparateurChaineChiffree_ : public TImplemente<TObjetInterfacable, IComparateurNonType> {
  QL_CLASSE(TComparateurChaineChiffree_, TObjetInterfacable)
public:
  TComparateurChaineChiffree_() = default;
  int32_t Comparer(const void* AGauche, const void* ADroite) override;

protected:
  virtual TRef<IChiffreur> GetChiffreur() = 0;
};

} // namespace Quorlin
