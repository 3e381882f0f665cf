// Synchronous line tracer into one file or into memory, with optional line
// numbers, date and indentation: the whole trace of one operation, handed
// back to whoever asked for it.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Format.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

namespace Quorlin {

class TStream;
class TCustomTraceur;

// Called after each line written, with the whole line as written.
using TTraceChangeEvent = std::function<void(TCustomTraceur* ASender, const String& AChaine)>;

// Trace files are private to the account that runs the program.
inline constexpr uint32_t DroitsDossierTraces = 0700;
inline constexpr uint32_t DroitsFichierTraces = 0600;

// Creates the folder and its missing parents (new ones get
// DroitsDossierTraces); true when the folder then exists.
bool CreerDossierTraces(const String& ADossier);

class TCustomTraceur : public TObjet {
  QL_CLASSE(TCustomTraceur, TObjet)
public:
  // With a file name: appends to the file, or creates it; when it can be
  // neither opened nor created, traces into memory instead.  With an empty
  // name: traces into memory.
  explicit TCustomTraceur(const String& ANomFichier);
  ~TCustomTraceur() override;
  TCustomTraceur(const TCustomTraceur&) = delete;
  TCustomTraceur& operator=(const TCustomTraceur&) = delete;

  // Each returns the line written, '' when nothing was.  Write errors
  // propagate.  The base writes a paragraph start as a plain line of its
  // name and nothing at a paragraph end.
  virtual String TracerDebutParagraphe(int32_t ATypeParagraphe, const String& ANomParagraphe);
  virtual String TracerChaine(const String& AChaine);
  virtual String TracerChaine(const String& AChaine, std::initializer_list<TArgFormat> Args);
  virtual String TracerFinParagraphe(int32_t ATypeParagraphe);
  virtual String TracerAttribut(const String& ANomAttribut, const String& AValeur);

  bool Actif() const { return FActif; }
  void SetActif(bool AValeur) { FActif = AValeur; }
  int32_t Indentation() const { return FIndentation; }
  void SetIndentation(int32_t AValeur) { FIndentation = AValeur < 0 ? 0 : AValeur; }
  bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
  void SetAvecNumerosDeLigne(bool AValeur) { FAvecNumerosDeLigne = AValeur; }
  bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
  void SetAvecDateEtHeure(bool AValeur) { FAvecDateEtHeure = AValeur; }
  const TTraceChangeEvent& OnTraceChangeEvent() const { return FOnTraceChangeEvent; }
  void SetOnTraceChangeEvent(TTraceChangeEvent AEvenement) { FOnTraceChangeEvent = std::move(AEvenement); }

  // The output: a file stream, or a byte stream (TBytesStream) whose bytes
  // the caller decodes as UTF-8 to read a memory trace.
  TStream* Stream() const { return FStream.get(); }

protected:
  bool FActif = true;
  int32_t FIndentation = 0;
  int32_t FTailleIndent = 2;
  std::unique_ptr<TStream> FStream;
  int32_t FLigneCourante = 0;
  bool FAvecNumerosDeLigne = false;
  bool FAvecDateEtHeure = false;
  TTraceChangeEvent FOnTraceChangeEvent;
};

// The same operations on a tracer that may be absent (an optional tracer
// handed down to a routine): with none they write nothing and return ''.
String TracerDebutParagraphe(TCustomTraceur* ATraceur, int32_t ATypeParagraphe, const String& ANomParagraphe);
String TracerChaine(TCustomTraceur* ATraceur, const String& AChaine);
String TracerChaine(TCustomTraceur* ATraceur, const String& AChaine, std::initializer_list<TArgFormat> Args);
String TracerFinParagraphe(TCustomTraceur* ATraceur, int32_t ATypeParagraphe);
String TracerAttribut(TCustomTraceur* ATraceur, const String& ANomAttribut, const String& AValeur);

} // namespace Quorlin
