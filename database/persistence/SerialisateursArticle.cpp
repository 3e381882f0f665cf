#include "database/persistence/SerialisateursArticle.h"

#include "database/commands/ResultatOperationTableau.h"
#include "database/persistence/NetXi.h"
#include "serialisation/Formatter.h"

#include <cstring>

namespace Quorlin {

TArticleNetXiSerialise::TArticleNetXiSerialise(TNetXi* ATable, uint32_t ANumero)
    : FTable(ATable), FEnregistrement(ATable->PrendreEnregistrement()) {
  if (ANumero != 0) FTable->ChargerEnregistrement(ANumero, FIdent, FEnregistrement);
}

TArticleNetXiSerialise::~TArticleNetXiSerialise() {
  if (FTable) FTable->RendreEnregistrement(FEnregistrement);
}

void TArticleNetXiSerialise::EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireUInt32(FIdent);
  FTable->EcrireDonneesArticle(AFormateur, AFormat, FEnregistrement);
}

void TArticleNetXiSerialise::LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FIdent = AFormateur->LireUInt32();
  FTable->LireDonneesArticle(AFormateur, AFormat, FEnregistrement);
}

// --- parameters of service calls -----------------------------------------------------------------

namespace {

void EcrireElementTexte(IFormatter* AFormateur, const String& ANom, const String& ATexte) {
  AFormateur->EcrireDebutElement(ANom);
  AFormateur->EcrireString(ATexte);
  AFormateur->EcrireFinElement();
}

uint32_t LireValeur(const TConteneurParametre* AConteneur) {
  uint32_t valeur;
  std::memcpy(&valeur, AConteneur->AdresseValeur(), sizeof valeur);
  return valeur;
}

void EcrireValeur(TConteneurParametre* AConteneur, uint32_t AValeur) {
  std::memcpy(AConteneur->AdresseValeur(), &AValeur, sizeof AValeur);
}

// The Ident of an article on the wire (little-endian, as a raw value).
void EcrireIdent(IFormatter* AFormateur, uint32_t AIdent) {
  uint8_t octets[4];
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<uint8_t>(AIdent >> (8 * i));
  AFormateur->EcrireBloc(octets, 4);
}

uint32_t LireIdent(IFormatter* AFormateur) {
  uint8_t octets[4];
  AFormateur->LireBloc(octets, 4);
  return uint32_t(octets[0]) | uint32_t(octets[1]) << 8 | uint32_t(octets[2]) << 16 | uint32_t(octets[3]) << 24;
}

} // namespace

// --- TSerialisateurArticle -------------------------------------------------------------------------

TSerialisateurArticle::TSerialisateurArticle(bool ALiberationAuto) : TSerialisateurParametre(ALiberationAuto) {}

TSerialisateurArticle::TSerialisateurArticle(TXiClientServeur_* ATable) { DefinirTable(ATable); }

void TSerialisateurArticle::DefinirTable(TXiClientServeur_* ATable) {
  FTable = ATable;
  FSerialisateurTable = ATable ? ATable->GetSerialiseur() : nullptr;
  FTypeValeur = FSerialisateurTable ? FSerialisateurTable->TypeValeur() : nullptr;
}

TNetXi* TSerialisateurArticle::NetXiDe(IFormatter* AFormateur) {
  // Looked up once: the first formatter that carries the base's context.
  if (!FNetXi) FNetXi = NetXiParNomPersistance(AFormateur, NomPersistance(FTable));
  if (!FNetXi) throw EInvalidOperation(Res(RS_TypeValeurInconnu_S), {String(ClassName())});
  return FNetXi;
}

TConteneurParametre* TSerialisateurArticle::CreerConteneur(StringView ANom) {
  // A description read by a program without that table: its calls fail,
  // the program's others go on.
  if (!FSerialisateurTable) throw EInvalidOperation(Res(RS_TypeValeurInconnu_S), {String(ClassName())});
  return FSerialisateurTable->CreerConteneur(ANom);
}

void TSerialisateurArticle::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (FSerialisateurTable) FSerialisateurTable->LibererConteneur(AConteneur, ALiberer);
}

void TSerialisateurArticle::CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) {
  if (!FSerialisateurTable) throw EInvalidOperation(Res(RS_TypeValeurInconnu_S), {String(ClassName())});
  FSerialisateurTable->CopierValeur(ASource, ADestination, ALibererAncienne);
}

void TSerialisateurArticle::ViderValeur(void* AAdresse, bool ALiberer) {
  if (FSerialisateurTable) FSerialisateurTable->ViderValeur(AAdresse, ALiberer);
}

int32_t TSerialisateurArticle::Taille() { return FSerialisateurTable ? FSerialisateurTable->Taille() : 8; }
int32_t TSerialisateurArticle::Alignement() { return FSerialisateurTable ? FSerialisateurTable->Alignement() : 8; }
bool TSerialisateurArticle::EstTypeGere() { return FSerialisateurTable && FSerialisateurTable->EstTypeGere(); }

void TSerialisateurArticle::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                TypeClasseFormatSerialisation AFormat, bool) {
  NetXiDe(AFormateur)->EcrireArticleSerialise(AFormateur, AFormat, AConteneur->AdresseValeur());
}

void TSerialisateurArticle::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                  TypeClasseFormatSerialisation AFormat, bool) {
  NetXiDe(AFormateur)->LireArticleSerialise(AFormateur, AFormat, AConteneur->AdresseValeur());
}

void TSerialisateurArticle::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(NomPersistance(FTable));
}

void TSerialisateurArticle::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  FNetXi = NetXiParNomPersistanceSiConnue(AFormateur, AFormateur->LireString());
  DefinirTable(FNetXi ? FNetXi->Table() : nullptr);
}

void TSerialisateurArticle::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTexte(AFormateur, u"NomNetTable", NomPersistance(FTable));
}

// --- TSerialisateurNumeroArticle -------------------------------------------------------------------

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(bool)
    : TSerialisateurParametreRaw(4, 4, &InfoType<uint32_t>()) {}

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(TXiClientServeur_* ATable)
    : TSerialisateurParametreRaw(4, 4, &InfoType<uint32_t>()), FTable(ATable) {}

TXiClientServeur_* TSerialisateurNumeroArticle::TableDe(IFormatter* AFormateur) const {
  // A description read from a peer names its table; the base that holds it
  // is the one whose context the formatter carries, looked up on each value
  // (the base may be closed and opened again under the same description).
  return TableParNomPersistanceSiConnue(AFormateur, FNomTable);
}

void TSerialisateurNumeroArticle::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                      TypeClasseFormatSerialisation, bool) {
  const uint32_t numero = LireValeur(AConteneur);
  uint32_t ident = numero;
  if (numero != 0 && FTable) ident = FTable->IdentParNumeroObligatoire(numero);
  // A receiver that does not hold the table, or whose copy lacks the
  // article, passes the value on as it came, as the other number
  // serialisers do.
  else if (TXiClientServeur_* table = numero != 0 ? TableDe(AFormateur) : nullptr)
    if (const uint32_t connu = table->IdentParNumero(numero)) ident = connu;
  EcrireIdent(AFormateur, ident);
}

void TSerialisateurNumeroArticle::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                        TypeClasseFormatSerialisation, bool) {
  const uint32_t ident = LireIdent(AFormateur);
  uint32_t numero = ident;
  if (ident != 0 && FTable) numero = FTable->NumeroParIdentObligatoire(ident);
  else if (TXiClientServeur_* table = ident != 0 ? TableDe(AFormateur) : nullptr)
    if (const uint32_t connu = table->NumeroParIdent(ident)) numero = connu;
  EcrireValeur(AConteneur, numero);
}

void TSerialisateurNumeroArticle::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FTable ? NomPersistance(FTable) : FNomTable);
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Deserialiser(AFormateur, AFormat);
  FNomTable = AFormateur->LireString();
  FTable = TableParNomPersistanceSiConnue(AFormateur, FNomTable);
}

void TSerialisateurNumeroArticle::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTexte(AFormateur, u"NomTable", NomPersistance(FTable));
}

// --- TSerialisateurNumeroEtGenreArticle ------------------------------------------------------------

TSerialisateurNumeroEtGenreArticle::TSerialisateurNumeroEtGenreArticle(bool)
    : TSerialisateurParametreRaw(4, 4, &InfoType<uint32_t>()) {}

TSerialisateurNumeroEtGenreArticle::TSerialisateurNumeroEtGenreArticle(std::vector<TXiClientServeur_*> ATables)
    : TSerialisateurParametreRaw(4, 4, &InfoType<uint32_t>()), FTables(std::move(ATables)) {}

TXiClientServeur_* TSerialisateurNumeroEtGenreArticle::TableDuGenre(uint8_t AGenre, IFormatter* AFormateur) const {
  if (AGenre < FTables.size() && FTables[AGenre]) return FTables[AGenre];
  // A kind's table named by a peer's description, found in the base whose
  // context the formatter carries (opened after the description was read).
  if (AGenre < FNomsTables.size() && !FNomsTables[AGenre].empty())
    return TableParNomPersistanceSiConnue(AFormateur, FNomsTables[AGenre]);
  return nullptr;
}

void TSerialisateurNumeroEtGenreArticle::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                             TypeClasseFormatSerialisation, bool) {
  if (AConteneur->NombreConteneursCouples() == 0)
    throw EInvalidOperation(Res(RS_CheminParametreInconnu_S), {AConteneur->Nom()});
  uint8_t genre;
  std::memcpy(&genre, AConteneur->ConteneursCouples(0)->AdresseValeur(), 1);
  const uint32_t numero = LireValeur(AConteneur);
  TXiClientServeur_* table = numero == 0 ? nullptr : TableDuGenre(genre, AFormateur);
  AFormateur->EcrireBloc(&genre, 1);
  EcrireIdent(AFormateur, table && numero != 0 ? table->IdentParNumeroObligatoire(numero) : numero);
}

void TSerialisateurNumeroEtGenreArticle::DeserialiserConteneur(TConteneurParametre* AConteneur,
                                                               IFormatter* AFormateur, TypeClasseFormatSerialisation,
                                                               bool) {
  uint8_t genre;
  AFormateur->LireBloc(&genre, 1);
  const uint32_t valeur = LireIdent(AFormateur);
  TXiClientServeur_* table = valeur == 0 ? nullptr : TableDuGenre(genre, AFormateur);
  EcrireValeur(AConteneur, table ? table->NumeroParIdentObligatoire(valeur) : valeur);
}

void TSerialisateurNumeroEtGenreArticle::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(static_cast<int32_t>(FTables.size()));
  for (size_t i = 0; i < FTables.size(); ++i)
    AFormateur->EcrireString(FTables[i] ? NomPersistance(FTables[i])
                                        : (i < FNomsTables.size() ? FNomsTables[i] : String()));
}

void TSerialisateurNumeroEtGenreArticle::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Deserialiser(AFormateur, AFormat);
  const int32_t nombre = AFormateur->LireInteger();
  // A kind is one byte.
  if (nombre < 0 || nombre > 256) throw EReadError(u"Nombre de genres invalide");
  FTables.assign(static_cast<size_t>(nombre), nullptr);
  FNomsTables.assign(static_cast<size_t>(nombre), String());
  for (size_t i = 0; i < FTables.size(); ++i) {
    FNomsTables[i] = AFormateur->LireString();
    FTables[i] = TableParNomPersistanceSiConnue(AFormateur, FNomsTables[i]);
  }
}

void TSerialisateurNumeroEtGenreArticle::SerialiserPourTrace(IFormatter* AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::SerialiserPourTrace(AFormateur, AFormat);
  AFormateur->EcrireDebutElement(u"Tables");
  for (TXiClientServeur_* table : FTables) EcrireElementTexte(AFormateur, u"Table", table ? NomPersistance(table) : u"NIL");
  AFormateur->EcrireFinElement();
}

namespace {
const bool GDeclares = [] {
  TArticleNetXiSerialise::MetaInfoClasse();
  TSerialisateurArticle::MetaInfoClasse();
  TSerialisateurNumeroArticle::MetaInfoClasse();
  TSerialisateurNumeroEtGenreArticle::MetaInfoClasse();
  return true;
}();
} // namespace

} // namespace Quorlin
