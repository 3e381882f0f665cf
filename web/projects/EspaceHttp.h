// The spaces of a web project: one page of the browser console, a named and
// numbered set of script and style groups.  TEspaceHttp is what the project
// container talks to; TEspaceHttpProd serves the groups from the program's
// embedded files, usually as one bundle per group whose check value goes into
// the page's URLs.
//
// Identifiers and URLs handed to a space use "\" as separator; the URLs it
// lists for a page use "/" and are lower case.
#pragma once

#include "application/ParametresServiceWebAdmin.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "platform/rtl/Flux.h"
#include "web/projects/FichierVirtuelProjetHttp.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Quorlin {

// One file a page must declare.
struct TypeUrlFichier {
  String Url;            // relative, "/" separators, lower case
  String CRC32;          // check value as published, may be empty
  String CheminComplet;  // full path on disk of a debug file, else empty
  bool EstModule = false;
};

// Minifier settings of a space: the dynamic options', and whether the
// resource requires are removed.
struct TypeParametresOffuscation : TypeOptionsFichiersInternetOffuscateur {
  bool SupprimerRequireRessource = false;
};

// Bytes built once and shared by every response that sends them, with the
// forms a response derives from them (compressed, for instance), each made
// once and kept beside the bytes.
class TContenuPartage {
public:
  explicit TContenuPartage(TBytes AOctets) : FOctets(std::move(AOctets)) {}
  const TBytes& Octets() const { return FOctets; }
  // The form AProducteur derives from the bytes, made by AProduire (which
  // receives a copy of the bytes) the first time it is asked for.  The form
  // stays where it is for as long as the content lives.
  const TBytes& Forme(IInterface* AProducteur, const std::function<void(TBytes&)>& AProduire);

private:
  const TBytes FOctets;
  std::mutex FVerrou;
  // The producers are kept alive with their forms, so that no other one
  // takes their place in memory.
  std::vector<std::pair<TRef<IInterface>, std::unique_ptr<const TBytes>>> FFormes;
};

// Read-only stream over shared bytes: a content built once is handed out to
// every request without a copy.
class TFluxOctetsPartages : public TStream {
  QL_CLASSE(TFluxOctetsPartages, TStream)
public:
  explicit TFluxOctetsPartages(std::shared_ptr<TContenuPartage> AContenu) : FContenu(std::move(AContenu)) {}
  using TStream::Read;
  using TStream::Write;
  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override;
  int64_t GetSize() override { return static_cast<int64_t>(FContenu->Octets().size()); }
  void SetSize(int64_t ANouvelleTaille) override;
  const std::shared_ptr<TContenuPartage>& Contenu() const { return FContenu; }

private:
  std::shared_ptr<TContenuPartage> FContenu;
  int64_t FPosition = 0;
};

class TEspaceHttp : public TObjet {
  QL_CLASSE(TEspaceHttp, TObjet)
public:
  // Takes the bundling and minifier settings from the dynamic options as
  // they are now.
  TEspaceHttp(const String& ANom, uint32_t ANumero, bool AEspaceMobile,
              TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp);
  ~TEspaceHttp() override;
  TEspaceHttp(const TEspaceHttp&) = delete;
  TEspaceHttp& operator=(const TEspaceHttp&) = delete;

  virtual bool ExisteGroupeDeNom(const String& ANom, bool AEstJS) = 0;
  // ACRC32: the file's check value when the space gives one, else ''.
  virtual bool ExisteFichierDIdentifiant(const String& AIdentifiant, String& ACRC32) = 0;
  bool ExisteFichierDIdentifiant(const String& AIdentifiant) {
    String crc;
    return ExisteFichierDIdentifiant(AIdentifiant, crc);
  }
  // A new stream owned by the caller, or nullptr.
  virtual std::unique_ptr<TStream> GetStreamDUrl(const String& AUrl) = 0;
  // Both do nothing when AListe is nil.
  virtual void RemplirListeUrlsJS(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe,
                                  const String& ALangue) = 0;
  virtual void RemplirListeUrlsCss(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe) = 0;

  // Trimmed, '' taken as "default", lower case.
  static String NormaliserNomGroupe(StringView ANom);
  // "\" turned into "/", lower case.
  static String FormeUrl(StringView ANom);
  // The module name of a script file: cut at its first ".js", then down to
  // its last "\"-separated part.
  static String NomModule(StringView ANomFichier);
  // The embedded file's resource, or nullptr.
  static std::unique_ptr<TStream> RessourceWeb(StringView ANomFichier);

  // The stream's UTF-8 text (a nil stream gives ''); "NamespaceQL.js" learns
  // which kind of space it runs in.
  String LireTexte(TStream* AStream, StringView AIdentifiant) const;
  // The first available virtual file of that identifier (any case).
  TRef<IFichierVirtuelProjetHttp> FichierVirtuel(StringView AIdentifiant) const;
  String CRC32FichierVirtuel(StringView AIdentifiant) const;
  // nullptr when there is no such virtual file; a script is wrapped as a
  // module, and an empty one becomes "// empty".
  std::unique_ptr<TStream> ContenuVirtuel(StringView AIdentifiant, bool AEstJS) const;
  // The URLs of those of the virtual files the project has, with their
  // check values.
  void AjouterUrlsVirtuelles(std::vector<TypeUrlFichier>* AListe, const std::vector<String>& AIdentifiants) const;

  String FNom;
  uint32_t FNumero = 0;
  bool FEspaceMobile = false;
  bool FEstDebug = false;
  String FCheminCssRegroupement;
  TypeEnsemble<String> FListeFichiersJS;
  std::vector<String> FListeGroupesJS;
  std::vector<String> FListeGroupesDeferJs;
  std::vector<String> FListeGroupesCss;
  TFichiersVirtuelsProjetHttp FFichiersVirtuelsProjetHttp;
  bool FAvecRegroupementJS = true;
  bool FAvecRegroupementCss = true;
  TypeParametresOffuscation FParametresOffuscation;
};

// UTF-8 bytes of a text, in a stream of its own.
std::unique_ptr<TStream> FluxTexteUtf8(StringView ATexte);

class TEspaceHttpProd : public TEspaceHttp {
  QL_CLASSE(TEspaceHttpProd, TEspaceHttp)
public:
  TEspaceHttpProd(const String& ANom, uint32_t ANumero, bool AEspaceMobile, bool AAvecRegroupements,
                  TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp);
  ~TEspaceHttpProd() override;

  bool ExisteGroupeDeNom(const String& ANom, bool AEstJS) override;
  using TEspaceHttp::ExisteFichierDIdentifiant;
  bool ExisteFichierDIdentifiant(const String& AIdentifiant, String& ACRC32) override;
  std::unique_ptr<TStream> GetStreamDUrl(const String& AUrl) override;
  void RemplirListeUrlsJS(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe,
                          const String& ALangue) override;
  void RemplirListeUrlsCss(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe) override;

  // The published check value of a script group's bundle, computed once.
  String GetCRC32_JS(const String& ANomGroupe);
  // Appends the file's text, ";" for a script, then CR LF; a missing or empty
  // file adds nothing.
  void AjouterContenuFichier(const String& AIdentifiant, bool AEstJS, String& ARegroupement) const;
  // The concatenated text of a group's files, as its bundle is served.
  String TexteRegroupement(const String& ANomGroupe, bool AEstJS) const;
  // The check value of a text as published for a bundle.
  static String CRC32Regroupement(StringView ATexte);

  bool FAvecRegroupements = true;
  std::map<String, String> FAttachementGroupeEtPreDefer;
  TypeEnsemble<String> FListeGroupesPreDefer;
  std::map<String, std::vector<String>> FContenusJS;
  std::map<String, std::vector<String>> FContenusJSVirtuel;
  std::map<String, std::vector<String>> FContenusCss;
  std::map<String, std::vector<String>> FContenusCssVirtuel;
  // Filled by the project's build.
  std::map<String, String> FContenusCss_CRC32;

private:
  struct TRegroupement {
    String CRC32;
    std::shared_ptr<TContenuPartage> Contenu;
  };
  // The bundle of a group, built the first time it is asked for; the files
  // are embedded in the program and never change.
  const TRegroupement& Regroupement(const String& ANomGroupe, bool AEstJS);
  bool UrlEnGroupe(const String& AUrl, bool AEstCss, String& AGroupe) const;

  std::shared_mutex FVerrouRegroupements;
  std::map<String, TRegroupement> FRegroupementsJS;
  std::map<String, TRegroupement> FRegroupementsCss;
};

} // namespace Quorlin
