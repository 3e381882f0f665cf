// Options of one printable: title and its rendering, body and comment
// fonts, text margins, gutters between blocks, footnotes, header and
// footer models.
#pragma once

#include "ui/printing/Marges.h"
#include "ui/printing/PoliceImpression.h"
#include "ui/printing/RenduTitre.h"

#include "platform/rtl/Chaine.h"

namespace Quorlin {

class TProprietes;

enum class TypeGestionRenvoisImp : uint8_t {
  impRenvoisAucun,
  impRenvoisSousBloc,
  impRenvoisApresPage,
  impRenvoisCumulesALaFin
};

class TOptionsImprimable {
public:
  TOptionsImprimable();
  virtual ~TOptionsImprimable() = default;

  virtual void LireProps(TProprietes& AProprietes);
  virtual void EcrireProps(TProprietes& AProprietes) const;

  bool RenvoisSontDelegues = false;
  TRenduTitre RenduTitre;
  String Titre = u"Titre non précisé";
  TGouttieres GouttieresBlocs;
  TMarges MargesTexte;
  TPoliceImpression Police{u"Arial", 8, 3};
  bool EstRenvoisParBloc = false;
  TypeGestionRenvoisImp GestionRenvois = TypeGestionRenvoisImp::impRenvoisAucun;
  TPoliceImpression PoliceCommentaire{u"Arial", 8, 3};
  TMargeVerticale MargeCommentaire;
  uint32_t IdentModelePied = 0;
  uint32_t IdentModeleEnteteEtab = 0;
};

} // namespace Quorlin
