// The handlers that serve the browser console's files: the project files
// named by the page's URLs (a first segment "E_<space>_C_<check>_L_<lang>"),
// and the program's resource files under "/FichiersRessource/", kept in
// memory with their entity tag.  Both send the cache headers that let
// browsers keep the files as long as the program does not change.
#pragma once

#include "http/console/I_ConteneurProjetsHttp.h"
#include "http/server/TraitementRequeteHttpFichier.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Quorlin {

class TTraitementRequeteFichierHttp : public TTraitementRequeteHttpFichier {
  QL_CLASSE(TTraitementRequeteFichierHttp, TTraitementRequeteHttpFichier)
public:
  // Header numbers of the exchange's tables.
  static constexpr int32_t EnteteRequeteIfNoneMatch = 31;
  static constexpr int32_t EnteteReponseETag = 22;
  static constexpr int32_t EnteteReponseVary = 28;

  TTraitementRequeteFichierHttp();

  // "\E_2_C_ab_L_1036\js\a.js" → "js\a.js", space 2, code "ab".  A path
  // without a space segment keeps its whole form ("/" read as "\").
  static String DecomposerUrl(const String& AUrl, uint32_t& ANumeroEspace, String& ACode);
  // Whether the content must be sent rather than "304 Not Modified".
  bool EstAEnvoyer(TEchangeConnexionHttp* AEchange, const String& AEntityTag);
  // A decoded request path that names nothing outside the served tree: no
  // ".." segment, no second leading separator, no drive, no NUL.
  static bool EstCheminDemandeSur(const String& AChemin);

  TDateTime DateProgramme() const { return FDateProgramme; }

protected:
  void AppliquerCache(TEchangeConnexionHttp* AEchange, const String& ANomFichier) override;
  // Cache-Control, Expires and, for images, ETag of a project file.
  void AppliquerCacheFichierPublie(TEchangeConnexionHttp* AEchange, const String& AChemin, const String& AEntityTag);
  void CacheDuree(TEchangeConnexionHttp* AEchange, int32_t AJours);
  static bool LectureRessourceActive();

  // The program's last-write date, whole seconds: the date of every file.
  TDateTime FDateProgramme = 0;
};

class TTraitementRequeteFichierHttpPublie : public TTraitementRequeteFichierHttp {
  QL_CLASSE(TTraitementRequeteFichierHttpPublie, TTraitementRequeteFichierHttp)
public:
  // AConteneur is not owned; it outlives the handler.
  explicit TTraitementRequeteFichierHttpPublie(IConteneurProjetsHttp* AConteneur);

  // The container guards its projects itself.
  bool SansEtatPartage(TEchangeConnexionHttp*) override { return true; }

protected:
  bool VerifierAcces(TEchangeConnexionHttp* AEchange) override;
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;

private:
  IConteneurProjetsHttp* FConteneur;
};

class TFiltreRequeteFichiersDll : public TFiltreTraitementRequeteHttp {
  QL_CLASSE(TFiltreRequeteFichiersDll, TFiltreTraitementRequeteHttp)
public:
  explicit TFiltreRequeteFichiersDll(TypeGenreRequeteHttp AGenre);
  bool EstConcernePar(TEchangeConnexionHttp* AEchange, const String& AUrl) const;
  bool Accepte(TEchangeConnexionHttp* AEchange, const String& ACheminRelatif) override {
    return EstConcernePar(AEchange, ACheminRelatif);
  }

private:
  String FPattern;
};

class TTraitementRequeteFichiersDll : public TTraitementRequeteFichierHttp {
  QL_CLASSE(TTraitementRequeteFichiersDll, TTraitementRequeteFichierHttp)
public:
  explicit TTraitementRequeteFichiersDll(IConteneurProjetsHttp* AConteneur);
  ~TTraitementRequeteFichiersDll() override;

  // A file read once, shared by the responses in flight: its bytes, its
  // entity tag computed when it entered the cache, and its compressed forms.
  struct TFichierEnCache;

  // The container guards its projects, the handler its cache.
  bool SansEtatPartage(TEchangeConnexionHttp*) override { return true; }

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;

private:
  // Keyed by the normalised path; holds only files the container has.
  std::shared_ptr<TFichierEnCache> FichierEnCache(const String& AChemin);

  IConteneurProjetsHttp* FConteneur;
  std::mutex FVerrouCache;
  std::unordered_map<String, std::shared_ptr<TFichierEnCache>> FCache;
};

} // namespace Quorlin
