#include "foundation/RefJsonObject.h"

#include "platform/journal/JournalSysteme.h"

#include <nlohmann/json.hpp>

namespace Quorlin {

bool ImbricationJsonAcceptable(const uint8_t* AOctets, size_t ATaille) {
  int niveau = 0;
  bool dansChaine = false;
  bool echappe = false;
  for (size_t i = 0; i < ATaille; ++i) {
    const uint8_t o = AOctets[i];
    if (dansChaine) {
      if (echappe) echappe = false;
      else if (o == '\\') echappe = true;
      else if (o == '"') dansChaine = false;
    } else if (o == '"') {
      dansChaine = true;
    } else if (o == '[' || o == '{') {
      if (++niveau > NiveauMaxImbricationJson) return false;
    } else if (o == ']' || o == '}') {
      --niveau;
    }
  }
  return true;
}

std::string JsonVersTexteCompact(const TObjetJson& AValeur) {
  // Ill-formed UTF-8 in a string member is written as U+FFFD, as every other
  // text conversion of the system does, rather than raising.
  return AValeur.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

namespace {

std::string TexteCompact(const TRef<IRefJsonObject>& ARef) { return JsonVersTexteCompact(*ARef->ObjetJson()); }

} // namespace

TRefJsonObject::TRefJsonObject(TObjetJson* AObjet, bool ALiberer)
    : FObjetJson(AObjet), FLibererObjet(ALiberer) {
  if (!FObjetJson) {
    FObjetJson = new TObjetJson(TObjetJson::object());
    FLibererObjet = true;
  }
}

TRefJsonObject::~TRefJsonObject() {
  if (FLibererObjet) delete FObjetJson;
}

TRef<IRefJsonObject> CreerRefJsonObject(TObjetJson* AObjet, bool ALiberer) {
  return TRef<IRefJsonObject>(Nouveau<TRefJsonObject>(AObjet, ALiberer));
}

TRef<IRefJsonObject> OctetsVersRefJson(const TBytes& AOctets) {
  if (AOctets.empty()) return nullptr;
  TObjetJson valeur;
  if (ImbricationJsonAcceptable(AOctets.data(), AOctets.size()))
    valeur = TObjetJson::parse(AOctets.begin(), AOctets.end(), nullptr, false);
  else
    valeur = TObjetJson(TObjetJson::value_t::discarded);
  if (valeur.is_discarded()) {
    // Callers get an empty object and look for the members they need; say
    // that the text was not JSON (its content may be secret: not shown).
    TypeEvenementSysteme e;
    e.Genre = TypeGenreEvenementSysteme::gesAvertissement;
    e.Message = Format(Res(RS_JsonIllisible_D), {static_cast<int64_t>(AOctets.size())});
    EcrireEvenementSysteme(e);
    return CreerRefJsonObject(nullptr, true);
  }
  if (!valeur.is_object()) throw EInvalidCast(u"Invalid class typecast");
  return CreerRefJsonObject(new TObjetJson(std::move(valeur)), true);
}

TRef<IRefJsonObject> TexteVersRefJson(StringView ATexte) {
  const std::string utf8 = ChaineVersUtf8(ATexte);
  return OctetsVersRefJson(TBytes(utf8.begin(), utf8.end()));
}

TBytes RefJsonVersOctets(const TRef<IRefJsonObject>& ARef) {
  if (!ARef) return TBytes();
  const std::string texte = TexteCompact(ARef);
  return TBytes(texte.begin(), texte.end());
}

String RefJsonVersTexte(const TRef<IRefJsonObject>& ARef) {
  if (!ARef) return String();
  return Utf8VersChaine(TexteCompact(ARef));
}

} // namespace Quorlin
