// A data file, local or on a share, opened in a sharing mode and read and
// written through a binary formatter.
#pragma once

#include "foundation/FluxFichierPartage.h"
#include "foundation/ObjetInterfacable.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

class TBinaryFormatter;

QL_RESSOURCE(FichierReseau, RS_CreationFichierImpossible_S, u"Impossible de créer le fichier %s")

// Passes every formatter operation to its binary formatter (UTF-8), which
// owns the file stream.  Not freed on its last release: its owner frees it
// (Liberer).
class TFichierReseau : public TImplemente<TObjetInterfacable, IFormatter> {
  QL_CLASSE(TFichierReseau, TObjetInterfacable)
public:
  // Openings that fail while AReessayer is set are tried again this many
  // times in all, the pause doubling from the first up to the last value.
  static constexpr int32_t NbMaxEssais = 8;
  static constexpr int32_t PauseInitialeMs = 25;
  static constexpr int32_t PauseMaxMs = 1000;

  // Over an existing stream, freed with the network file when APossedeFlux.
  TFichierReseau(TStream* AFlux, bool APossedeFlux);
  // Opens ANomFichier in AMode.  A missing file is created empty, with its
  // folders, when ACreerSiAbsent (else EFCreateError).  AReinitialiser
  // starts from an empty file, the previous one being kept aside until the
  // new one is open and put back under its name when anything fails.
  TFichierReseau(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                 bool AReinitialiser, bool AReessayer);
  // The same, then the whole of ASource's stream is copied into the file.
  TFichierReseau(TFichierReseau* ASource, const String& ANomFichier, TypeModeOuvertureFichier AMode,
                 bool ACreerSiAbsent, bool AReinitialiser, bool AReessayer);
  ~TFichierReseau() override;

  // The file can still be reached (false once its share went away, and for
  // a stream that is not a file).
  bool FichierToujoursAccessible();
  TBinaryFormatter* Formateur() const { return FFormateur; }

  // IFormatter, passed on to the binary formatter.
  TStream* Flux() override;
  TMethodesParametreesFormateur* MethodesParametrees() override;
  TEncoding* Encodage() override;
  void SetEncodage(TEncoding* AEncodage) override;
  TRef<IContexteSerialisation> Contexte() override;
  void SetContexte(IContexteSerialisation* AContexte) override;
  void EcrireBoolean(bool AValeur) override;
  bool LireBoolean() override;
  void EcrireShortInt(int8_t AValeur) override;
  int8_t LireShortInt() override;
  void EcrireSmallInt(int16_t AValeur) override;
  int16_t LireSmallInt() override;
  void EcrireInt32(int32_t AValeur) override;
  int32_t LireInt32() override;
  void EcrireInt64(int64_t AValeur) override;
  int64_t LireInt64() override;
  void EcrireInteger(int32_t AValeur) override;
  int32_t LireInteger() override;
  void EcrireByte(uint8_t AValeur) override;
  uint8_t LireByte() override;
  void EcrireWord(uint16_t AValeur) override;
  uint16_t LireWord() override;
  void EcrireUInt32(uint32_t AValeur) override;
  uint32_t LireUInt32() override;
  void EcrireUInt64(uint64_t AValeur) override;
  uint64_t LireUInt64() override;
  void EcrireCardinal(uint32_t AValeur) override;
  uint32_t LireCardinal() override;
  void EcrireSingle(float AValeur) override;
  float LireSingle() override;
  void EcrireDouble(double AValeur) override;
  double LireDouble() override;
  void EcrireDateTime(TDateTime AValeur, bool AUTC) override;
  TDateTime LireDateTime(bool AUTC) override;
  void EcrireChar(char16_t AValeur) override;
  char16_t LireChar() override;
  void EcrireString(const String& AValeur) override;
  String LireString() override;
  void EcrireClasse(const TClasse* AClasse) override;
  const TClasse* LireClasse() override;
  void EcrireGUID(const TGUID& AValeur) override;
  TGUID LireGUID() override;
  void EcrireBytes(const TBytes& AValeur) override;
  TBytes LireBytes() override;
  void EcrireTableauEntiers(const std::vector<int32_t>& AValeur) override;
  std::vector<int32_t> LireTableauEntiers() override;
  void EcrireTableauCardinaux(const std::vector<uint32_t>& AValeur) override;
  std::vector<uint32_t> LireTableauCardinaux() override;
  void EcrireBloc(const void* ABuffer, uint32_t ATaille) override;
  void LireBloc(void* ABuffer, uint32_t ATaille) override;
  void EcrireDebutElement(const String& ANom) override;
  void LireDebutElement(const String& ANom) override;
  void EcrireFinElement() override;
  void LireFinElement() override;
  void EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat) override;
  TRef<IInterface> LireInterface(TypeClasseFormatSerialisation AFormat) override;
  void EcrireException(TObjet* AException, TypeClasseFormatSerialisation AFormat) override;
  TObjet* LireObjet(TypeClasseFormatSerialisation AFormat) override;
  void Reserver(int64_t ATaille) override;

private:
  void Ouvrir(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent, bool AReinitialiser,
              bool AReessayer);
  void AttacherFormateur(TStream* AFlux, bool APossedeFlux);
  void LibererFormateur();

  TBinaryFormatter* FFormateur = nullptr;  // owned
};

} // namespace Quorlin
