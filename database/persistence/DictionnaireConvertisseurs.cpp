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
  if (FDictionnaire.count(ANom) != 0) {
    // Registered once: a second converter of the name would otherwise run
    // the first one twice.
    LibererObjet(AConvertisseur);
    return;
  }
  FDictionnaire[ANom] = AConvertisseur;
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
  for (const TRef<IConvertisseurPostTable>& c : it->second)
    if (TRef<IErreur> erreur = c->Traiter(AXiClass)) erreur->ChainerDans(resultat, u"Erreurs");
  return resultat;
}

uint32_t ConvertirIdentEnNumero(TXiClientServeur_* ACible, uint32_t AIdent, bool AZeroEstErreur,
                                const TCustomXi* ATableCourante, TRef<IErreur>& AErreur, bool AAvecDefaut,
                                uint32_t ADefaut) {
  if (AIdent == 0 && !AZeroEstErreur) return 0;
  const uint32_t numero = AIdent != 0 && ACible ? ACible->NumeroParIdent(AIdent) : 0;
  if (numero != 0) return numero;
  if (AAvecDefaut) return ADefaut;
  const String article = Format(Res(RS_ArticleInexistant_S), {ACible ? NomClasseTable(ACible) : String(u"NIL")});
  const String titre = Format(Res(RS_ErreurConversionDeserialisation_S),
                              {ATableCourante ? NomClasseTable(ATableCourante) : Res(RS_TableObsoleteSupprimee)});
  CreerErreur(Format(u"%s - IDENT = %d", {article, static_cast<int32_t>(AIdent)}))->ChainerDans(AErreur, titre);
  return 0;
}

uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ACible, uint32_t ANumero, bool AZeroEstErreur,
                                const TCustomXi* ATableCourante, TRef<IErreur>& AErreur, bool AAvecDefaut,
                                uint32_t ADefaut) {
  if (ANumero == 0 && !AZeroEstErreur) return 0;
  const uint32_t ident = ANumero != 0 && ACible ? ACible->IdentParNumero(ANumero) : 0;
  if (ident != 0) return ident;
  if (AAvecDefaut) return ADefaut;
  const String article =
      ACible ? Format(Res(RS_ArticleInexistant_S), {NomClasseTable(ACible)}) : Res(RS_TableInexistante);
  const String titre = Format(Res(RS_ErreurConversionSerialisation_S),
                              {ATableCourante ? NomClasseTable(ATableCourante) : String(u"NIL")});
  CreerErreur(Format(u"%s - Numero = %d", {article, static_cast<int32_t>(ANumero)}))->ChainerDans(AErreur, titre);
  return 0;
}

} // namespace Quorlin
