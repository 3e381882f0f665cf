// A web project: one browser application the server publishes, with its
// spaces, the files served outside them (fonts, images, libraries), the
// images taken from the program's own resources and its generated files.
// TProjetHttpProd builds one from the program's embedded files and their
// compiled JSON declaration.
#pragma once

#include "web/projects/DeclarationProjetHttp.h"
#include "web/projects/EspaceHttp.h"

#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ProjetHttp, RS_ProdFichierSourceNonTrouve_S, u"PROD : Fichier source %s non trouvé")
QL_RESSOURCE(ProjetHttp, RS_ErreurPreCompilation, u"Erreur pré-compilation : ")
QL_RESSOURCE(ProjetHttp, RS_FichierCorrompu, u"Fichier corrompus : ")
QL_RESSOURCE(ProjetHttp, RS_FichierJsOrdreNonTrouve_SD, u"%s fichier js d'ordre %d non trouvé")
QL_RESSOURCE(ProjetHttp, RS_FichierCssOrdreNonTrouve_SD, u"%s fichier css d'ordre %d non trouvé")

// Images of the program are asked for under this folder.
inline constexpr const char16_t* DossierFichiersRessource = u"FichiersRessource\\";

class TProjetHttp : public TObjet {
  QL_CLASSE(TProjetHttp, TObjet)
public:
  explicit TProjetHttp(TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp);
  ~TProjetHttp() override;
  TProjetHttp(const TProjetHttp&) = delete;
  TProjetHttp& operator=(const TProjetHttp&) = delete;

  // One line per problem goes to AErreurs when it is given.
  virtual void Construire(std::vector<String>* AErreurs) = 0;
  // Rebuilds one space; nothing here.
  virtual void ActualiserEspace(const String& ANomEspace, std::vector<String>* AErreurs);
  virtual bool ExisteRessourceDUrl(const String& AUrl, String& ACRC32) = 0;
  // A new stream owned by the caller, or nullptr.
  virtual std::unique_ptr<TStream> GetRessourceDUrl(const String& AUrl) = 0;
  virtual bool ProjetValide() = 0;

  // Not owned by the caller.
  std::vector<TEspaceHttp*> Espaces() const;
  TEspaceHttp* EspaceDeNom(StringView ANom) const;
  TEspaceHttp* EspaceDeNumero(uint32_t ANumero) const;
  // Replaces (and frees) a space of the same name.
  void AjouterEspace(std::unique_ptr<TEspaceHttp> AEspace);
  bool ExisteRessourceDll(StringView ANom) const;
  // The image of a path "FichiersRessource\<name>.<ext>" when the name is one
  // the project may take from the program: PNG and JPEG files as embedded,
  // cursors as their ".cur" bytes; nullptr otherwise.
  std::unique_ptr<TStream> ImageDll(StringView AChemin) const;

  bool FActif = true;
  std::map<String, std::unique_ptr<TEspaceHttp>> FRequiresParEspace;
  std::map<uint32_t, String> FNomParNumero;
  std::map<String, TypeDecriptionFichier> FRessources;
  bool FEstProjetProd = true;
  bool FAvecFichiersProd = true;
  // False until a debug project's first whole build; a production project
  // is built once at start and never asks for it.
  bool FInitialise = true;
  TypeEnsemble<String> FListeRessourcesDll;
  TFichiersVirtuelsProjetHttp FFichiersVirtuelsProjetHttp;
};

class TProjetHttpProd : public TProjetHttp {
  QL_CLASSE(TProjetHttpProd, TProjetHttp)
public:
  // The declaration is the embedded "declarationProjets_<ANomInstance>.json".
  TProjetHttpProd(const String& ANomInstance, bool AAvecRegroupements,
                  TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp);
  ~TProjetHttpProd() override;

  // Reads the declaration once; a malformed one leaves what was built so far.
  void Construire(std::vector<String>* AErreurs) override;
  bool ExisteRessourceDUrl(const String& AUrl, String& ACRC32) override;
  std::unique_ptr<TStream> GetRessourceDUrl(const String& AUrl) override;
  bool ProjetValide() override { return FEstProjetValide; }

  String FNomInstance;
  bool FAvecRegroupements = true;
  bool FEstProjetValide = false;
  std::map<String, String> FRessourcesExistantes;

private:
  void ConstruireDeclaration(std::vector<String>* AErreurs);
};

} // namespace Quorlin
