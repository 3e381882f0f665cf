// The plain text journal used throughout the controller: one file per local
// day or month, lines optionally time-stamped, and its JSON variant.
#pragma once

#include "operations/journals/CustomJournal.h"

namespace Quorlin {

class TJournalHttpPeriodiqueSimple : public TCustomJournal {
  QL_CLASSE(TJournalHttpPeriodiqueSimple, TCustomJournal)
public:
  // Starts switched off; its owner switches it on.
  TJournalHttpPeriodiqueSimple(const String& ANom, const String& AModeleFichier, bool ALibererAuRelachement,
                               bool AQuotidien, TypeHorodatageJournal AHorodatage, bool ATracerActivation,
                               uint32_t ATailleMaxMo, bool AAdministrable, const String& ALibelleActivation);

  String GetHorodatage();
  // Folder + "yyyy-mm-dd" (daily) or "yyyy-mm" + extension.
  String GetNomFichier(const TSystemTime& ADateLocale);

protected:
  void FaireTracer(const String& AMessage) override;
  void FaireSetActif(bool AActif) override;
  String FaireGetTypeContenu() override { return u"text/plain"; }
  String FaireGetNomFichierCourant() override;

  // The local time of the clock's current instant, worked out once per
  // instant and shared by the stamp and the file name.
  const TSystemTime& LocalMaintenant();

  TypeHorodatageJournal FHorodatage;
  bool FTracerActivation;
  bool FQuotidien;
  String FLibelleActivation;

private:
  int64_t FInstant = INT64_MIN;
  TSystemTime FLocal;
  int32_t FDecalage = 0;
  uint32_t FJourNomFichier = 0;  // yyyymmdd of FNomFichier
  String FNomFichier;
};

// Each line is one JSON object whose first member is "date".
class TJournalHttpPeriodiqueSimpleJSON : public TJournalHttpPeriodiqueSimple {
  QL_CLASSE(TJournalHttpPeriodiqueSimpleJSON, TJournalHttpPeriodiqueSimple)
public:
  TJournalHttpPeriodiqueSimpleJSON(const String& ANom, const String& AModeleFichier, bool ALibererAuRelachement,
                                   bool AQuotidien, uint32_t ATailleMaxMo, bool AAdministrable);

protected:
  void FaireTracer(const String& AMessage) override;
  void FaireTracerJSON(const nlohmann::ordered_json& AJson) override;
};

} // namespace Quorlin
