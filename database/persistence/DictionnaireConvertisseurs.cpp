/*
 * Runs the registered converters after a read and translates article references between Ident and
 * number. Converters are kept by name in FDictionnaire, which owns them, while a separate list of
 * names keeps the order in which the post-read ones run. Both reference conversions go through
 * ConvertirReference and differ in the lookup and in the texts of the error.
 */
#include "database/persistence/DictionnaireConvertisseurs.h"

#include "serialisation/Erreur.h"

namespace Quorlin {

namespace {

const char16_t* const TitrePostLecture = u"---------------------------------------\r\nCONVERTISSEURS TraiterPostLecture";

String NomClasseTable(const TCustomXi* ATable) { return String(ATable->ClassName()); }

} // namespace

TDictionnaireConvertisseurs::TDictionnaireConvertisseurs() = default;

TDictionnaireConvertisseurs::~TDictionnaireConvertisseurs() {
  for (auto& [nom, objet] : FDictionnaire) LibererObjet(objet);
}

void TDictionnaireConvertisseurs::AjouterConvertisseur(const String& ANom, TObjetInterfacable* AConvertisseur) {
  // Ownership passes even when the name is refused, so the caller must not use the object after
  // this call unless it knows the name was new.
  if (FDictionnaire.count(ANom) != 0) {
    // Registered once: a second converter of the name would otherwise run
    // the first one twice.
    LibererObjet(AConvertisseur);
    return;
  }
  FDictionnaire[ANom] = AConvertisseur;
  // An object without this interface stays in the dictionary and is freed with it, but
  // TraiterPostLecture does not run it.
  if (Supports<IConvertisseurPostLecture>(AConvertisseur->CommeInterface())) FListeConvertisseursPostLecture.push_back(ANom);
}

TRef<IErreur> TDictionnaireConvertisseurs::TraiterPostLecture() {
  TRef<IErreur> resultat;
  for (const String& nom : FListeConvertisseursPostLecture) {
    auto it = FDictionnaire.find(nom);
    if (it == FDictionnaire.end()) continue;
    TRef<IConvertisseurPostLecture> c = Supports<IConvertisseurPostLecture>(it->second->CommeInterface());
    if (!c) continue;
    TRef<IErreur> erreur;
    try {
      erreur = c->Traiter();
    } catch (const std::exception& e) {
      // The exception is turned into an error here so that the loop reaches the converters that
      // follow.
      erreur = CreerErreur(MessageException(e));
    }
    if (erreur) erreur->ChainerDans(resultat, TitrePostLecture);
  }
  return resultat;
}

TRef<IErreur> TDictionnaireConvertisseurs::TraiterPostTable(TClassXiCS AXiClass) {
  TRef<IErreur> resultat;
  auto it = FConvertisseursPostTable.find(AXiClass);
  if (it == FConvertisseursPostTable.end()) return resultat;
  // Errors returned are chained and the loop goes on; an exception is not caught here and ends it,
  // unlike in TraiterPostLecture.
  for (const TRef<IConvertisseurPostTable>& c : it->second)
    if (TRef<IErreur> erreur = c->Traiter(AXiClass)) erreur->ChainerDans(resultat, u"Erreurs");
  return resultat;
}

namespace {

// The value looked up (AChercher gives 0 when it is not found), the default,
// or 0 with "<article> - <libelle> = <value as a signed 32-bit integer>"
// added under the title (ATextes gives the article's text and the title,
// made only then: conversions run for every reference of every article).
template <class TChercher, class TTextes>
uint32_t ConvertirReference(uint32_t AValeur, bool AZeroEstErreur, bool AAvecDefaut, uint32_t ADefaut,
                            TChercher AChercher, TRef<IErreur>& AErreur, const char16_t* ALibelle, TTextes ATextes) {
  // A zero accepted as "no reference" returns before the default is considered, so ADefaut does
  // not replace it.
  if (AValeur == 0 && !AZeroEstErreur) return 0;
  // A zero that counts as an error skips the lookup and takes the same path as a missing article:
  // the default if there is one, else an error.
  const uint32_t trouve = AValeur != 0 ? AChercher() : 0;
  if (trouve != 0) return trouve;
  if (AAvecDefaut) return ADefaut;
  const auto [article, titre] = ATextes();
  // Ident 42 with no article and no default adds "... - IDENT = 42" and returns 0; 4294967295
  // would be shown as -1.
  CreerErreur(Format(u"%s - %s = %d", {article, String(ALibelle), static_cast<int32_t>(AValeur)}))
      ->ChainerDans(AErreur, titre);
  return 0;
}

} // namespace

uint32_t ConvertirIdentEnNumero(TXiClientServeur_* ACible, uint32_t AIdent, bool AZeroEstErreur,
                                const TCustomXi* ATableCourante, TRef<IErreur>& AErreur, bool AAvecDefaut,
                                uint32_t ADefaut) {
  return ConvertirReference(
      AIdent, AZeroEstErreur, AAvecDefaut, ADefaut, [&] { return ACible ? ACible->NumeroParIdent(AIdent) : 0; },
      AErreur, u"IDENT", [&] {
        // Either table may be null here, so the texts fall back to fixed words instead of asking
        // for a class name.
        return std::pair(Format(Res(RS_ArticleInexistant_S), {ACible ? NomClasseTable(ACible) : String(u"NIL")}),
                         Format(Res(RS_ErreurConversionDeserialisation_S),
                                {ATableCourante ? NomClasseTable(ATableCourante) : Res(RS_TableObsoleteSupprimee)}));
      });
}

uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ACible, uint32_t ANumero, bool AZeroEstErreur,
                                const TCustomXi* ATableCourante, TRef<IErreur>& AErreur, bool AAvecDefaut,
                                uint32_t ADefaut) {
  return ConvertirReference(
      ANumero, AZeroEstErreur, AAvecDefaut, ADefaut, [&] { return ACible ? ACible->IdentParNumero(ANumero) : 0; },
      AErreur, u"Numero", [&] {
        return std::pair(
            ACible ? Format(Res(RS_ArticleInexistant_S), {NomClasseTable(ACible)}) : Res(RS_TableInexistante),
            Format(Res(RS_ErreurConversionSerialisation_S),
                   {ATableCourante ? NomClasseTable(ATableCourante) : String(u"NIL")}));
      });
}

} // namespace Quorlin
