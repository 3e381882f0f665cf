#include "operations/journals/JournalException.h"

#include "platform/rtl/Chaine.h"
#include "serialisation/Resultat.h"

#include <cerrno>

namespace Quorlin {

TJournalException::TJournalException(const String& ADossierJournaux, THorlogeJournal AHorloge) : TImplemente(true) {
  String dossier = ADossierJournaux;
  if (dossier.empty() || dossier.back() != u'/') dossier += u'/';
  auto* journal = Nouveau<TJournalHttpPeriodiqueSimple>(u"JournalExceptions", dossier + u"JournalExceptions/.log",
                                                        true, false, TypeHorodatageJournal::hjDateHeure, false, 5,
                                                        true, String());
  journal->DefinirHorloge(std::move(AHorloge));
  FJournal = journal;
  FJournal->SetActif(true);
}

namespace DetailJournalException {
// The message of an exception that carries a result: the result's message,
// then its sub-results' messages.
String MessageAvecResultat(const std::exception& AException) {
  auto* objet = dynamic_cast<const Exception*>(&AException);
  if (!objet) return MessageException(AException);
  if (auto* porteur = dynamic_cast<const IExceptionAvecResultat*>(objet)) {
    if (TRef<IResultat> r = const_cast<IExceptionAvecResultat*>(porteur)->GetResultat()) {
      String texte = r->GetMessage();
      const auto sous = r->SousResultats();
      if (!sous.empty()) {
        texte += u" (Détail :";
        for (size_t i = 0; i < sous.size(); ++i) texte += (i == 0 ? u" " : u" - ") + sous[i]->GetMessage();
        texte += u")";
      }
      return texte;
    }
  }
  return objet->Message();
}
} // namespace DetailJournalException

String TJournalException::LigneException(const std::exception& AException, const String& AContexte) {
  auto* objet = dynamic_cast<const Exception*>(&AException);
  if (objet && objet->InheritsFrom(EAbort::Classe())) return String();
  const String classe = objet ? String(objet->ClassName()) : Utf8VersChaine(typeid(AException).name());
  // The raise address is not known after the fact in C++: the program's
  // name stands for the module.
  return Format(u"[%s][%s][%s] %s", {AContexte, classe, Utf8VersChaine(program_invocation_short_name),
                                     DetailJournalException::MessageAvecResultat(AException)});
}

void TJournalException::JournaliserException(const std::exception& AException, const String& AContexte) {
  try {
    const String ligne = LigneException(AException, AContexte);
    if (!ligne.empty()) FJournal->Tracer(ligne);
  } catch (...) {
  }
}

void TJournalException::JournaliserMessage(const String& AContexte, const String& AMessage) {
  try {
    FJournal->Tracer(Format(u"[%s] %s", {AContexte, AMessage}));
  } catch (...) {
  }
}

} // namespace Quorlin
