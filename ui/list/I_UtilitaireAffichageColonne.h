// Column-display utilities: a screen describes columns by name through them
// and may offer columns the chooser adds.  Only what the lists call is
// declared; no screen of the console provides one yet.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TGraphic;

struct IUtilitaireAffichageColonneMinimal : IInterface {
  QL_INTERFACE(IUtilitaireAffichageColonneMinimal, IInterface, "{7E0DE1FF-F664-4E80-AFF5-A6778648A128}")
  virtual String GetTitreLong(const String& ANom) = 0;
  virtual String GetTitreCourt(const String& ANom) = 0;
  virtual TGraphic* GetImageTitre(const String& ANom) = 0;
  virtual int32_t GetLargeur(const String& ANom) = 0;
  // The sample text whose width gives the initial width.
  virtual String GetChaineLargeurInitiale(const String& ANom) = 0;
  virtual String GetHintTitre(const String& ANom) = 0;
  // The column cannot be hidden.
  virtual bool GetToujoursVisible(const String& ANom) = 0;
  // A column the chooser adds starts among the shown ones.
  virtual bool GetVisibleParDefaut(const String& ANom) = 0;
  virtual bool GetEditable(const String& ANom) = 0;
};

struct IUtilitaireAffichageColonneBaseStr : IUtilitaireAffichageColonneMinimal {
  QL_INTERFACE(IUtilitaireAffichageColonneBaseStr, IUtilitaireAffichageColonneMinimal,
               "{B4DF0208-5885-431F-A614-FFD140B921FE}")
};

struct IUtilitaireAffichageColonneStrFille : IUtilitaireAffichageColonneMinimal {
  QL_INTERFACE(IUtilitaireAffichageColonneStrFille, IUtilitaireAffichageColonneMinimal,
               "{7A6ACAE2-2514-4B9A-B492-A526EBE7DA37}")
  virtual bool ConnaitColonne(const String& ANom) = 0;
  // The number of the content column made for the name, -1 when none.
  virtual int32_t CreerColonne(const String& ANom) = 0;
};

struct IUtilitaireAffichageColonneDynamique : IUtilitaireAffichageColonneStrFille {
  QL_INTERFACE(IUtilitaireAffichageColonneDynamique, IUtilitaireAffichageColonneStrFille,
               "{D2D70607-FA91-4868-9401-BC61C308D03A}")
  // The most columns the utility can make, and how many it makes now.
  virtual int32_t GetNombreMax() = 0;
  virtual int32_t GetNombre() = 0;
  // The columns that differ between the current count and ANombre.
  virtual std::vector<String> GetColonnesEntre(int32_t ANombre) = 0;
  // The user cancelled the chooser; the chooser was made.
  virtual void Annuler() = 0;
  virtual void Commencer() = 0;
  // The count selector's caption; empty for none.
  virtual String GetLibelleNombre() = 0;
};

struct IUtilitaireAffichageColonneStr : IUtilitaireAffichageColonneBaseStr {
  QL_INTERFACE(IUtilitaireAffichageColonneStr, IUtilitaireAffichageColonneBaseStr,
               "{038B8BCB-7667-4DF1-8759-094248CCA9D2}")
};

} // namespace Quorlin
