// The messages waiting for one recipient, and their text form: every value
// followed by "|", in UTF-8 behind a byte-order mark.
#pragma once

#include "serialisation/FormateurTexte.h"
#include "serialisation/Resultat.h"

namespace Quorlin {

class TFormateurTexteMessages : public TCustomFormateurTexte {
  QL_CLASSE(TFormateurTexteMessages, TCustomFormateurTexte)
public:
  TFormateurTexteMessages(TStream* AFlux, bool ALibererFlux);

  // The text and "|", even for an empty text.
  void EcrireTexte(const String& ATexte) override;
  // The characters up to the next "|"; EReadError "Erreur de lecture du
  // flux" when none follows.
  String LireTexte() override;

  // Elements leave no trace in this form.
  void EcrireDebutElement(const String&) override {}
  void LireDebutElement(const String&) override {}
  void EcrireFinElement() override {}
  void LireFinElement() override {}

private:
  String FContenu;  // the whole stream, decoded at the first read
  size_t FPosition = 0;
  bool FDecode = false;
};

class TListeMessagesParDestinataire : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TListeMessagesParDestinataire, TObjetSerialisable)
public:
  // Freed on its last release unless asked otherwise.
  explicit TListeMessagesParDestinataire(bool ALiberationAuto = true) : TObjetSerialisable(ALiberationAuto) {}

  int32_t Ajouter(IResultat* AMessage);
  void AffecterMessages(TTableauResultats AMessages) { FMessages = std::move(AMessages); }
  const TTableauResultats& GetMessages() const { return FMessages; }
  void AjouterListe(const TListeMessagesParDestinataire& AListe);
  TRef<TListeMessagesParDestinataire> Cloner() const;

  String EnTexte();
  // Replaces the content; on an error the content is left as it was.
  void DepuisTexte(const String& AContenu);

  // The count, then each message as an object.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Every object read must be a result.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Makes this class and the message classes readable by their names.
  static void DeclarerClassesMessages();

private:
  TTableauResultats FMessages;
};

// The text form of one message alone, as a list of one writes it: two
// messages are the same when these texts are.
String MessageEnTexte(IResultat* AMessage);

} // namespace Quorlin
