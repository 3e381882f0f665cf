// The journals of an HTTP server's exchanges: dated files whose writing keeps
// a closing text at the end (an XML journal is a well-formed document after
// every line, and after a crash once reopened), the journal of responses as
// empty "E" elements, and the verbatim trace of requests.
#pragma once

#include "http/server/I_JournalHttp.h"
#include "operations/journals/CustomJournal.h"
#include "operations/journals/Journal.h"

#include <memory>
#include <string>

namespace Quorlin {

class TEchangeConnexionHttp;

// A journal file kept open for writing, positioned writes only (no
// O_APPEND): a line and the closing text that follows it go out in one
// pwrite over the previous closing text.  At opening, a file that does not
// end with its closing text is cut back to its last complete element and
// closed again.
class TFichierJournalBalise {
public:
  TFichierJournalBalise(const std::string& AEntete, const std::string& ABaliseFermeture, uint32_t AMode);
  ~TFichierJournalBalise();
  TFichierJournalBalise(const TFichierJournalBalise&) = delete;
  TFichierJournalBalise& operator=(const TFichierJournalBalise&) = delete;

  // Opens ANomFichier unless it is the file already open.  Raises when the
  // file cannot be opened or another writer holds it.
  void Ouvrir(const String& ANomFichier);
  // ALigne + closing text + CRLF, over the closing text already there.
  void EcrireLigne(const std::string& ALigne);
  void Fermer();
  const String& NomFichier() const { return FNomFichier; }
  // Bytes of the open file.
  int64_t Taille() const { return FTaille; }

private:
  void Reparer();
  void Ecrire(const std::string& AOctets, int64_t APosition);

  std::string FEntete;
  std::string FBaliseFermeture;
  uint32_t FMode;
  String FNomFichier;
  int FDescripteur = -1;
  int64_t FTaille = 0;
  // False while the file does not end with the closing text (a file that is
  // not ours): lines are then appended.
  bool FFinConnue = true;
  std::string FTampon;
};

class TJournalHttpCommun : public TCustomJournal {
  QL_CLASSE(TJournalHttpCommun, TCustomJournal)
public:
  // Starts switched off.  AModeleFichier: folder + "/" + extension.
  TJournalHttpCommun(const String& ANom, const String& AModeleFichier, bool AQuotidien, bool ALibererAuRelachement,
                     uint32_t ATailleMaxMo, bool AAdministrable, const String& APrefixe);
  ~TJournalHttpCommun() override;

  void SetEntete(const String& AEntete) override;
  // The closing text kept at the end of each file; none here.
  virtual String GetBaliseFermeture() { return String(); }
  // Folder + prefix + local date + extension, for the day ADeltaJour days
  // before today.
  String GetNomFichierJour(int32_t ADeltaJour);

protected:
  void FaireTracer(const String& AMessage) override;
  String FaireGetTypeContenu() override { return u"text/plain"; }
  String FaireGetNomFichierCourant() override { return GetNomFichierJour(0); }
  void FaireSupprimerFichier(const String& ANom) override;
  // The local time now, from the journal's clock.
  TSystemTime LocalMaintenant();

  String FPrefixe;
  bool FQuotidien;

private:
  int32_t Decalage(int64_t AInstant);

  std::unique_ptr<TFichierJournalBalise> FFichier;
  String FFichierCourant;
  String FEnteteFichiers;
  int64_t FInstantDecalage = INT64_MIN;
  int32_t FDecalage = 0;
  int64_t FJourNomCourant = INT64_MIN;
  String FNomCourant;
};

// An XML journal: a root element named after the journal, which declares
// the stylesheet "Journaux/<name>.xsl".
class TJournalHttp : public TJournalHttpCommun {
  QL_CLASSE(TJournalHttp, TJournalHttpCommun)
public:
  TJournalHttp(const String& ANom, const String& AModeleFichier, const String& AEnteteSupplementaire, bool AQuotidien,
               bool ALibererAuRelachement, uint32_t ATailleMaxMo, bool AAdministrable, const String& APrefixe);

  String GetBaliseFermeture() override { return u"\r\n" + FBaliseFermeture; }

protected:
  String FaireGetTypeContenu() override { return u"application/xml"; }

  String FBaliseFermeture;
};

// The journal's own operations, for a class whose interface list brings a
// second copy of ICustomJournal (through IJournalHttp).
#define QL_RELAIS_ICUSTOMJOURNAL                                                                          \
  void Tracer(const String& AMessage) override { TCustomJournal::Tracer(AMessage); }                      \
  void TracerJSON(const nlohmann::ordered_json& AJson) override { TCustomJournal::TracerJSON(AJson); }    \
  void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override {        \
    TCustomJournal::FormatterEtTracer(AFormat, AArgs);                                                    \
  }                                                                                                       \
  void Indenter() override { TCustomJournal::Indenter(); }                                                \
  void Desindenter() override { TCustomJournal::Desindenter(); }                                          \
  bool GetActif() override { return TCustomJournal::GetActif(); }                                         \
  void SetActif(bool AActif) override { TCustomJournal::SetActif(AActif); }                               \
  void SetEntete(const String& AEntete) override { TJournalHttpCommun::SetEntete(AEntete); }

// One empty element "E" per response, its attributes filtered so that the
// request's data can neither break the document nor reach a page unescaped.
class TJournalHttpEvenements : public TImplemente<TJournalHttp, IJournalHttp> {
  QL_CLASSE(TJournalHttpEvenements, TJournalHttp)
public:
  using TImplemente::TImplemente;
  QL_RELAIS_ICUSTOMJOURNAL

  bool EstInteresse(TEvenementHttp* AEvenement) override;
  void Traiter(TEvenementHttp* AEvenement) override;

  // The element of a response, as written.
  String ElementReponse(TEchangeConnexionHttp* AEchange);
};

// The same journal as a provider of the daily log statistics.
class TJournalHttpEvenementsStats : public TImplemente<TJournalHttpEvenements, IFournisseurLogStatistiques> {
  QL_CLASSE(TJournalHttpEvenementsStats, TJournalHttpEvenements)
public:
  TJournalHttpEvenementsStats(const String& ANom, const String& AModeleFichier, const String& AEnteteSupplementaire,
                              const String& ANomFournisseur, bool AQuotidien, bool ALibererAuRelachement,
                              uint32_t ATailleMaxMo, bool AAdministrable, const String& APrefixe);

  // The day's file and those set aside from it.
  std::vector<String> GetFichiersJour(int32_t ADeltaJour) override {
    return FichiersPeriodeJournal(GetNomFichierJour(ADeltaJour));
  }
  String GetNomFournisseur() override { return FNomFournisseur; }

protected:
  String FNomFournisseur;
};

// The requests as they came: request line, headers of posts, bodies.  Its
// files may hold what users send: they are readable by their owner only,
// and the values of credentials are written "***".
class TTraceHttpCommun : public TImplemente<TJournalHttpCommun, IJournalHttp> {
  QL_CLASSE(TTraceHttpCommun, TJournalHttpCommun)
public:
  using TImplemente::TImplemente;
  QL_RELAIS_ICUSTOMJOURNAL

  bool EstInteresse(TEvenementHttp* AEvenement) override;
  void Traiter(TEvenementHttp* AEvenement) override;

protected:
  uint32_t ModeFichiers() override { return 0600; }
};

// What the trace writes of secrets.
class TMasqueSecretsTraceHttp : public TClasseNonInstanciable {
public:
  // Header whose value is never written.
  static bool EstEnteteSecret(StringView ANom);
  // A field or element name that names a secret (password, token, PIN,
  // session id...).
  static bool EstNomSecret(StringView ANom);
  // "a=1&motdepasse=x" → "a=1&motdepasse=***".
  static String MasquerChampsFormulaire(StringView ATexte);
  // The contents of elements with a secret name become "***".
  static String MasquerElementsXml(StringView ATexte);
  // The values of multipart parts with a secret name become "***".
  static String MasquerPartiesMultipart(StringView ATexte);
};

} // namespace Quorlin
