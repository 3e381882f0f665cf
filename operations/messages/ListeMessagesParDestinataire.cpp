#include "operations/messages/ListeMessagesParDestinataire.h"

#include "operations/messages/MessageAEnvoyer.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Flux.h"
#include "serialisation/CustomParametre.h"

namespace Quorlin {

namespace DetailListeMessages {

constexpr char16_t KSeparateurMessages = u'|';
constexpr char16_t KPreambuleMessages[] = u"\uFEFF";
// Inside a value, "|" is written as this noncharacter and "p", and the
// noncharacter itself doubled: texts without either read as they always did.
constexpr char16_t KEchappementMessages = u'\uFDD0';

String EchapperValeurMessages(const String& ATexte) {
  if (ATexte.find_first_of(u"|\uFDD0") == String::npos) return ATexte;
  String r;
  for (char16_t c : ATexte) {
    if (c == KSeparateurMessages)
      (r += KEchappementMessages) += u'p';
    else if (c == KEchappementMessages)
      r.append(2, KEchappementMessages);
    else
      r += c;
  }
  return r;
}

String DesechapperValeurMessages(StringView ATexte) {
  String r;
  r.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] != KEchappementMessages) {
      r += ATexte[i];
    } else if (i + 1 < ATexte.size() && ATexte[i + 1] == KEchappementMessages) {
      r += KEchappementMessages;
      ++i;
    } else if (i + 1 < ATexte.size() && ATexte[i + 1] == u'p') {
      r += KSeparateurMessages;
      ++i;
    } else {
      r += KEchappementMessages;
    }
  }
  return r;
}

template <class F> String EcrireEnTexteMessages(F AEcrire) {
  TMemoryStream flux;
  auto* formateur = Nouveau<TFormateurTexteMessages>(&flux, false);
  try {
    AEcrire(*formateur);
  } catch (...) {
    formateur->Liberer();
    throw;
  }
  formateur->Liberer();
  return TEncoding::UTF8()->GetString(flux.Memory(), static_cast<size_t>(flux.Size()));
}

} // namespace DetailListeMessages

using namespace DetailListeMessages;

// --- formatter -----------------------------------------------------------------------

TFormateurTexteMessages::TFormateurTexteMessages(TStream* AFlux, bool ALibererFlux)
    : TCustomFormateurTexte(TEncoding::UTF8(), AFlux, ALibererFlux, KPreambuleMessages) {}

void TFormateurTexteMessages::EcrireTexte(const String& ATexte) {
  String texte = EchapperValeurMessages(ATexte);
  if (FFlux->Position() == 0) texte.insert(0, FPreambule);
  texte += KSeparateurMessages;
  const TBytes octets = FEncodage->GetBytes(texte);
  if (FFlux->Write(octets.data(), static_cast<int64_t>(octets.size())) != static_cast<int64_t>(octets.size()))
    ErreurEcriture();
}

String TFormateurTexteMessages::LireTexte() {
  if (!FDecode) {
    FDecode = true;
    const int64_t reste = FFlux->Size() - FFlux->Position();
    TBytes octets(static_cast<size_t>(reste > 0 ? reste : 0));
    if (!octets.empty() && FFlux->Read(octets.data(), reste) != reste) ErreurLecture();
    FContenu = FEncodage->GetString(octets);
    if (!FContenu.empty() && FContenu[0] == KPreambuleMessages[0]) FPosition = 1;
  }
  const size_t fin = FContenu.find(KSeparateurMessages, FPosition);
  if (fin == String::npos) throw EReadError(Res(RS_ErreurLectureDuFlux));
  String valeur = DesechapperValeurMessages(StringView(FContenu).substr(FPosition, fin - FPosition));
  FPosition = fin + 1;
  return valeur;
}

// --- list --------------------------------------------------------------------------

int32_t TListeMessagesParDestinataire::Ajouter(IResultat* AMessage) {
  FMessages.emplace_back(AMessage);
  return static_cast<int32_t>(FMessages.size() - 1);
}

void TListeMessagesParDestinataire::AjouterListe(const TListeMessagesParDestinataire& AListe) {
  FMessages.insert(FMessages.end(), AListe.FMessages.begin(), AListe.FMessages.end());
}

TRef<TListeMessagesParDestinataire> TListeMessagesParDestinataire::Cloner() const {
  TRef<TListeMessagesParDestinataire> copie = Nouveau<TListeMessagesParDestinataire>();
  copie->FMessages = FMessages;
  return copie;
}

void TListeMessagesParDestinataire::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireInteger(static_cast<int32_t>(FMessages.size()));
  for (const TRef<IResultat>& m : FMessages) AFormateur->EcrireObjet(m.Get(), AFormat);
}

void TListeMessagesParDestinataire::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  const int32_t n = AFormateur->LireInteger();
  TTableauResultats lus;
  for (int32_t i = 0; i < n; ++i) {
    TRef<IResultat> message = Supports<IResultat>(AFormateur->LireInterface(AFormat));
    if (!message) throw EReadError(Res(RS_ErreurLectureDuFlux));
    lus.push_back(std::move(message));
  }
  FMessages = std::move(lus);
}

String TListeMessagesParDestinataire::EnTexte() {
  return EcrireEnTexteMessages([&](TFormateurTexteMessages& f) {
    TFSElements::ClasseFormat()->Serialiser(InterfaceDeObjet(this), &f);
  });
}

void TListeMessagesParDestinataire::DepuisTexte(const String& AContenu) {
  DeclarerClassesMessages();
  const TBytes octets = TEncoding::UTF8()->GetBytes(AContenu);
  TBytesStream flux(octets);
  flux.Seek(0, TSeekOrigin::soBeginning);
  auto* formateur = Nouveau<TFormateurTexteMessages>(&flux, false);
  TTableauResultats avant = FMessages;
  try {
    TFSElements::ClasseFormat()->Deserialiser(InterfaceDeObjet(this), formateur);
  } catch (...) {
    FMessages = std::move(avant);
    formateur->Liberer();
    throw;
  }
  formateur->Liberer();
}

void TListeMessagesParDestinataire::DeclarerClassesMessages() {
  static const bool declare = [] {
    TListeMessagesParDestinataire::MetaInfoClasse();
    TMessageEchecArchivage::MetaInfoClasse();
    TMessageEchecSauvegarde::MetaInfoClasse();
    TMessageEchecImportExportAuto::MetaInfoClasse();
    TMessageCorrectionDroitsProfils::MetaInfoClasse();
    TMessageAugmentationSecuriteDeFacto::MetaInfoClasse();
    TMessageMiseAJourClientSurDisqueDistant::MetaInfoClasse();
    TMessageMiseAJourClientSpecifique::MetaInfoClasse();
    TMessageClientIncompatible::MetaInfoClasse();
    TMessageReinitialisationProfils::MetaInfoClasse();
    TMessageEspaceDisqueInsuffisant::MetaInfoClasse();
    return true;
  }();
  (void)declare;
}

String MessageEnTexte(IResultat* AMessage) {
  return EcrireEnTexteMessages([&](TFormateurTexteMessages& f) { f.EcrireObjet(AMessage, TFSElements::ClasseFormat()); });
}

} // namespace Quorlin
