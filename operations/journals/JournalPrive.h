// Journals whose lines name accounts, devices or mails: readable by the
// service's own account only.  Their folders (and the missing ones above,
// "Journaux" included) are made 0700 and each file is made 0600 before the
// journal first opens it for appending.
#pragma once

#include "operations/journals/JournalCommun.h"

namespace Quorlin {

class TJournalHttpPeriodiquePrive : public TJournalHttpPeriodiqueSimple {
  QL_CLASSE(TJournalHttpPeriodiquePrive, TJournalHttpPeriodiqueSimple)
public:
  using TJournalHttpPeriodiqueSimple::TJournalHttpPeriodiqueSimple;

protected:
  void FaireTracer(const String& AMessage) override;
  // A file started after one set aside is private too.
  uint32_t ModeFichiers() override { return 0600; }
};

// "<data folder>/Journaux/<ANom>/": where the journal ANom keeps its files.
String DossierJournalDonnees(const String& ADossierDonnees, StringView ANom);

// A text inserted into a one-line journal entry: "\" becomes "\\", CR, LF and
// TAB become "\r", "\n" and "\t", every other control character (C0, DEL,
// C1) and the Unicode line and paragraph separators become "\xNN" or
// "\uNNNN".  Whatever a login or a label holds, one entry stays one line and
// the text can be read back exactly.
String EchapperTexteLigneJournal(StringView ATexte);

} // namespace Quorlin
