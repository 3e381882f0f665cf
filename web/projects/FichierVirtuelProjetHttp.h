// Files of a web project whose content is generated on the server, among
// them "traductions.js", the console's translation script.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "foundation/ObjetInterfacable.h"
#include "web/translations/TraductionsHttp.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IFichierVirtuelProjetHttp : IInterface {
  QL_INTERFACE(IFichierVirtuelProjetHttp, IInterface, "{D0348FB4-0834-4BE2-85B1-D03DF4402092}")
  // As written in the declaration's "requireV" lists and in URLs (any case).
  virtual String GetIdentifiant() = 0;
  virtual String GetContenu(uint32_t ANumeroEspace, const String& ANomEspace,
                            const TypeEnsemble<String>& AListeFichiersJS) = 0;
  // The check value published in the page URLs.
  virtual String GetCRC32(uint32_t ANumeroEspace, const String& ANomEspace,
                          const TypeEnsemble<String>& AListeFichiersJS) = 0;
  // A space ignores a file that is not available.
  virtual bool EstDisponible() = 0;
  virtual void ViderCache() = 0;
};

// Shared by a project and its spaces; the order is the order of lookup.
using TFichiersVirtuelsProjetHttp = std::vector<TRef<IFichierVirtuelProjetHttp>>;

// The first available file of that identifier (compared without regard to
// case); nil when none.
TRef<IFichierVirtuelProjetHttp> TrouverFichierVirtuel(const TFichiersVirtuelsProjetHttp& AFichiers,
                                                      StringView AIdentifiant);

// How the developer-mode build asks for the TypeScript translation code.
struct ITraitementGenerationTraduction : IInterface {
  QL_INTERFACE(ITraitementGenerationTraduction, IInterface, "{05F9195E-9A30-4556-BC45-D8997628271F}")
  virtual void GenererTraductionsTS(const TypeListe<String>& AFichiers) = 0;
};

inline constexpr const char16_t* IdentifiantFichierTraductions = u"traductions.js";

class TImplFichierVirtuelTraductions
    : public TImplemente<TObjetInterfacable, IFichierVirtuelProjetHttp, ITraitementGenerationTraduction> {
  QL_CLASSE(TImplFichierVirtuelTraductions, TObjetInterfacable)
public:
  // Without ACreateBloc there is no cache and the file is not available;
  // ACacheActif turns the cache on (production), otherwise it stays off.
  TImplFichierVirtuelTraductions(TFonctionCreerBlocTraductionHttp ACreateBloc, bool ACacheActif);
  ~TImplFichierVirtuelTraductions() override;

  String GetIdentifiant() override { return IdentifiantFichierTraductions; }
  // In the language the program runs in.
  String GetContenu(uint32_t ANumeroEspace, const String& ANomEspace,
                    const TypeEnsemble<String>& AListeFichiersJS) override;
  String GetCRC32(uint32_t ANumeroEspace, const String& ANomEspace,
                  const TypeEnsemble<String>& AListeFichiersJS) override;
  bool EstDisponible() override { return FCache != nullptr; }
  void ViderCache() override;
  void GenererTraductionsTS(const TypeListe<String>& AFichiers) override;

private:
  std::unique_ptr<TCacheTraductionHttp> FCache;
};

} // namespace Quorlin
