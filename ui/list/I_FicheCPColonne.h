// The column chooser ("Personnalisation de la liste") and the process's
// factory of it.  The chooser shows the columns in two lists, shown and
// available; grouping columns are those used as total levels.
#pragma once

#include "ui/list/I_DecorateurChoixColonne.h"
#include "ui/list/I_UtilitaireAffichageColonne.h"
#include "ui/listvalues/Type_DescriptifColonne.h"

#include <functional>
#include <map>
#include <utility>

namespace Quorlin {

class TControl;

// (name, shown) in the chooser's order.
using TypeResultatChoixColonnes = std::vector<std::pair<String, bool>>;

struct IFicheCPChoixColonne : IInterface {
  QL_INTERFACE(IFicheCPChoixColonne, IInterface, "{E1944340-5C6C-441F-BC61-A5F82ED3A27F}")
  // ATitre becomes the caption.  ANombreCumulMax 0 hides the grouping box
  // (and makes ANombreCumuls 0); otherwise 0 becomes 1 unless
  // AAutoriserSansCumul.
  virtual void Initialiser(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t ANombreCumulables,
                           const String& ATitre, bool AAutoriserSansCumul, int32_t ANombreCumuls,
                           int32_t ANombreCumulMax, uint8_t AOptions) = 0;
  virtual void AfficherBoutonLargeursParDefaut(std::function<void()> AAction) = 0;
  // Nil is ignored.
  virtual void SetDecorateur(const TRef<IDecorateurChoixColonne>& ADecorateur) = 0;
  virtual void RetirerDecorateur() = 0;
  virtual void Vider() = 0;
  virtual void SetCumulsHorsOrdre(bool A) = 0;
  virtual void SetAvecSurcolonnes(bool A) = 0;
  virtual void SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>& ASurcolonnes, bool AAvecSurcolonnes) = 0;
  // The number of shown columns.
  virtual int32_t GetResultat(TypeResultatChoixColonnes& AResultat) = 0;
  virtual std::vector<String> GetNomsColonnesAffichees() = 0;
  virtual std::vector<TypeDescriptifColonne> GetDescriptifsResultat() = 0;
  virtual int32_t GetNombreCumuls() = 0;
  virtual int32_t GetNombreCumulMax() = 0;
  // Every column is fixed: the order cannot change.
  virtual bool GetToutesFixes() = 0;
  // ACote 1 the shown list, otherwise the available one; APosition from 1.
  virtual String GetNomColonne(int32_t ACote, int32_t APosition) = 0;
  virtual std::vector<String> GetColonnesCumulees() = 0;
  virtual std::map<String, TypeDescriptifColonne> GetDescriptifs() = 0;
  // 1 when the user confirmed.
  virtual int32_t ShowModal() = 0;
  virtual bool GetCumulsHorsOrdre() = 0;
};

struct IInstanciateurFicheChoixColonne : IInterface {
  QL_INTERFACE(IInstanciateurFicheChoixColonne, IInterface, "{B606F973-F13D-4F22-A976-3F7368FEA518}")
  virtual TRef<IFicheCPChoixColonne> CreerFiche(TControl* AOwner) = 0;
  // Also offers the columns of the utilities.
  virtual TRef<IFicheCPChoixColonne> CreerFicheDynamique(
      TControl* AOwner, const std::vector<TRef<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) = 0;
};

// The process's chooser factory; empty until the console sets it, and then
// a list's key button does nothing.
extern TRef<IInstanciateurFicheChoixColonne> InstanciateurFicheChoixColonne;

// The chooser's help topics.
inline constexpr const char16_t* C_AideChoixColonnesSaufOrdre = u"MFichePersoListeSaufOrdre";
inline constexpr const char16_t* C_AideChoixColonnes = u"MFichePersonnaliserLaListe";

} // namespace Quorlin
