#include "security/ChaineChiffree.h"

#include "foundation/GestionIcu.h"

#include <cstring>

namespace Quorlin {

namespace {
constexpr size_t TailleSel = 4;

// Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool EstUtf8Valide(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    uint8_t c = p[i];
    size_t suite;
    uint32_t min;
    uint32_t v;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { suite = 1; min = 0x80; v = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { suite = 2; min = 0x800; v = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { suite = 3; min = 0x10000; v = c & 0x07; }
    else return false;
    if (n - i <= suite) return false;
    for (size_t k = 1; k <= suite; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      v = (v << 6) | (p[i + k] & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    i += suite + 1;
  }
  return true;
}
} // namespace

TBytes ChiffrerChaine(StringView ATexte, IChiffreur* AChiffreur) {
  String texte = Trim(ATexte);
  if (texte.empty()) return {};
  std::string utf8 = ChaineVersUtf8(texte);
  // The salt only makes two writings of one text differ; it comes from the
  // secure generator all the same.
  TBytes clair(TailleSel + utf8.size());
  RemplirOctetsAleatoires(clair.data(), TailleSel);
  std::memcpy(clair.data() + TailleSel, utf8.data(), utf8.size());
  TBytes r = AChiffreur->Chiffrer(clair);
  EffacerSecret(clair.data(), clair.size());
  EffacerSecret(utf8.data(), utf8.size());
  return r;
}

String DechiffrerChaine(const TBytes& AValeur, IChiffreur* AChiffreur) {
  if (AValeur.empty()) return {};
  TBytes clair = AChiffreur->Dechiffrer(AValeur);
  // Every stored text was written from UTF-8, so anything else is the output
  // of a wrong key or of damaged data, not a text to hand back.
  if (clair.size() < TailleSel || !EstUtf8Valide(clair.data() + TailleSel, clair.size() - TailleSel)) {
    EffacerSecret(clair.data(), clair.size());
    throw EExceptionChiffrement();
  }
  String r;
  if (clair.size() > TailleSel)
    r = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(clair.data()) + TailleSel,
                                        clair.size() - TailleSel));
  EffacerSecret(clair.data(), clair.size());
  return r;
}

int32_t ComparerChainesChiffrees(const TBytes& AGauche, const TBytes& ADroite, IChiffreur* AChiffreur) {
  // Equal bytes under one cipher are one text: no need to decrypt.
  if (&AGauche == &ADroite || AGauche == ADroite) return 0;
  return ComparerChainesUtilisateur(DechiffrerChaine(AGauche, AChiffreur), DechiffrerChaine(ADroite, AChiffreur),
                                    NORM_IGNORECASE);
}

bool MemesChainesChiffrees(const TBytes& AGauche, const TBytes& ADroite, IChiffreur* AChiffreur) {
  return ComparerChainesChiffrees(AGauche, ADroite, AChiffreur) == 0;
}

// --- Records -------------------------------------------------------------------------

TypeChaineChiffree TypeChaineChiffree::CreateAvecFournisseur(StringView ATexte, IFournisseurChiffreurs* AFournisseur,
                                                             uint8_t ASelecteur) {
  return CreateValChiffree(ChiffrerChaine(ATexte, AFournisseur->ChiffreurNormal(ASelecteur).Get()));
}

String TypeChaineChiffree::DechiffrerAvecFournisseur(const TypeChaineChiffree& AValeur,
                                                     IFournisseurChiffreurs* AFournisseur, uint8_t ASelecteur) {
  return DechiffrerChaine(AValeur.FValeurChiffree, AFournisseur->ChiffreurNormal(ASelecteur).Get());
}

bool TypeChaineChiffree::MemeValeurAvecFournisseur(const TypeChaineChiffree& AGauche,
                                                   const TypeChaineChiffree& ADroite,
                                                   IFournisseurChiffreurs* AFournisseur) {
  return MemesChainesChiffrees(AGauche.FValeurChiffree, ADroite.FValeurChiffree,
                               AFournisseur->ChiffreurNormal(SelecteurChiffreurCourant).Get());
}

TypeChaineChiffreeSensible TypeChaineChiffreeSensible::CreateAvecFournisseur(StringView ATexte,
                                                                             IFournisseurChiffreurs* AFournisseur,
                                                                             uint8_t ASelecteur) {
  return CreateValChiffree(ChiffrerChaine(ATexte, AFournisseur->ChiffreurSensible(ASelecteur).Get()));
}

String TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(const TypeChaineChiffreeSensible& AValeur,
                                                             IFournisseurChiffreurs* AFournisseur,
                                                             uint8_t ASelecteur) {
  return DechiffrerChaine(AValeur.FValeurChiffree, AFournisseur->ChiffreurSensible(ASelecteur).Get());
}

bool TypeChaineChiffreeSensible::MemeValeurAvecFournisseur(const TypeChaineChiffreeSensible& AGauche,
                                                           const TypeChaineChiffreeSensible& ADroite,
                                                           IFournisseurChiffreurs* AFournisseur) {
  return MemesChainesChiffrees(AGauche.FValeurChiffree, ADroite.FValeurChiffree,
                               AFournisseur->ChiffreurSensible(SelecteurChiffreurCourant).Get());
}

// --- Provider and comparator ---------------------------------------------------------------

TRef<IChiffreur> TFournisseurChiffreurNormale::ChiffreurNormal(uint8_t) { return FChiffreur; }

TRef<IChiffreur> TFournisseurChiffreurNormale::ChiffreurSensible(uint8_t) {
  throw Exception(Res(RS_AppelHorsDePropos));
}

int32_t TComparateurChaineChiffree_::Comparer(const void* AGauche, const void* ADroite) {
  TRef<IChiffreur> chiffreur = GetChiffreur();
  return ComparerChainesChiffrees(*static_cast<const TBytes*>(AGauche), *static_cast<const TBytes*>(ADroite),
                                  chiffreur.Get());
}

} // namespace Quorlin
