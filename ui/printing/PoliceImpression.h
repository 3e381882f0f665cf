// A font of printed pages: a wished size and the smallest size the engine
// may shrink it to, in points.
#pragma once

#include "ui/printing/ConvertisseurUnitesImp.h"

#include "platform/rtl/Chaine.h"

namespace Quorlin {

class TProprietes;

class TPoliceImpression {
public:
  TPoliceImpression() = default;
  TPoliceImpression(const String& ANom, TypePica ATailleSouhaitee, TypePica ATailleMin)
      : TailleSouhaitee(ATailleSouhaitee), TailleMin(ATailleMin), Nom(ANom) {}
  virtual ~TPoliceImpression() = default;

  TypePica TailleSouhaitee = 8;
  TypePica TailleMin = 5;
  String Nom = u"Arial";

  void LireProps(TProprietes& AProprietes);
  void EcrireProps(TProprietes& AProprietes) const;
  // Vertical pixels of the current converter.
  int32_t TailleSouhaiteeEnPixels(int32_t ADelta = 0) const;
  int32_t TailleMinEnPixels() const;
  void Assign(const TPoliceImpression& ASource);
  // A font kept in a node of its own under AChemin.
  void LireNoeud(TProprietes& AProprietes, StringView AChemin);
  void EcrireNoeud(TProprietes& AProprietes, StringView AChemin) const;
};

} // namespace Quorlin
