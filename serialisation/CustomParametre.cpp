#include "serialisation/CustomParametre.h"

#include "serialisation/Formatter.h"

namespace Quorlin {

// ---------------------------------------------------------------------------
// TFSElements

TypeClasseFormatSerialisation TFSElements::ClasseFormat() {
  static const TFSElements instance;
  return &instance;
}

void TFSElements::Serialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSElements>(AObjet)) fs->SerialiserElements(AFormateur, this);
  else TFSTout::Serialiser(AObjet, AFormateur);
}

void TFSElements::Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSElements>(AObjet)) fs->DeserialiserElements(AFormateur, this);
  else TFSTout::Deserialiser(AObjet, AFormateur);
}

// ---------------------------------------------------------------------------
// Links between a parameter class and its data type

TAvecMetaInfoTypeDonnee::TAvecMetaInfoTypeDonnee(IMetaInfo* AMetaInfoTypeDonnee, IMetaInfoClasse* AMetaInfoClasse)
    : FMetaInfoTypeDonnee(AMetaInfoTypeDonnee), FMetaInfoClasse(AMetaInfoClasse) {}

TAvecMetaInfoTypeDonnee::~TAvecMetaInfoTypeDonnee() {
  if (!FMetaInfoTypeDonnee) return;
  if (auto retour = Supports<IAvecClasseParametre>(FMetaInfoTypeDonnee))
    if (retour->GetMetaInfoClasseParametre() == FMetaInfoClasse) retour->SetMetaInfoClasseParametre(nullptr);
}

void TCustomParametre::LierMetaInfoTypeDonnee(IMetaInfoClasse* AMetaInfoClasse, IMetaInfo* AMetaInfoTypeDonnee) {
  if (!AMetaInfoClasse || !AMetaInfoTypeDonnee) return;
  if (Supports<IAvecMetaInfoTypeDonnee>(AMetaInfoClasse)) return;
  {
    // A refused extension goes with the local reference.
    auto* lien = Nouveau<TAvecMetaInfoTypeDonnee>(AMetaInfoTypeDonnee, AMetaInfoClasse);
    TRef<IInterface> garde(lien->CommeInterface());
    AMetaInfoClasse->AjouterExtension(IAvecMetaInfoTypeDonnee::IID, lien);
  }
  if (Supports<IAvecClasseParametre>(AMetaInfoTypeDonnee)) return;
  auto* retour = Nouveau<TAvecClasseParametre>(AMetaInfoClasse);
  TRef<IInterface> garde(retour->CommeInterface());
  AMetaInfoTypeDonnee->AjouterExtension(IAvecClasseParametre::IID, retour);
}

// ---------------------------------------------------------------------------
// TCustomParametre

void TCustomParametre::Affecter(ICustomParametre* ASource) {
  if (!ASource) throw EIntfCastError(Res(RS_CustomParametre_InterfaceNonSupportee));
  FNom = ASource->GetNom();
  FLibererValeur = ASource->GetLibererValeur();
  AffecterValeur(ASource);
}

void TCustomParametre::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireString(FNom);
  AFormateur->EcrireBoolean(FLibererValeur);
  SerialiserValeur(AFormateur, AFormat);
}

void TCustomParametre::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FNom = AFormateur->LireString();
  FLibererValeur = AFormateur->LireBoolean();
  DeserialiserValeur(AFormateur, AFormat);
}

void TCustomParametre::SerialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  SerialiserValeur(AFormateur, AFormat);
}

void TCustomParametre::DeserialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  DeserialiserValeur(AFormateur, AFormat);
}

void TCustomParametre::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireDebutElement(u"Nom");
  AFormateur->EcrireString(FNom);
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"LibererValeur");
  AFormateur->EcrireBoolean(FLibererValeur);
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"Valeur");
  SerialiserValeur(AFormateur, AFormat);
  AFormateur->EcrireFinElement();
}

// ---------------------------------------------------------------------------
// Start-up: the classes' entries with their links, and the interfaces' names

namespace {

template <class I> void DeclarerInterfaceParametre() { TSingletonMetaInfo::GetMetaInfo(I::IID, I::NomInterface); }

template <class C> void DeclarerParametre() {
  C::MetaInfoClasse();
  DeclarerInterfaceParametre<typename C::TInterfaceParametre>();
}

[[maybe_unused]] const bool GParametresDeclares = [] {
  DeclarerInterfaceParametre<IFSElements>();
  DeclarerInterfaceParametre<IAvecMetaInfoTypeDonnee>();
  DeclarerInterfaceParametre<IAvecClasseParametre>();
  DeclarerParametre<TParametreBooleen>();
  DeclarerParametre<TParametreByte>();
  DeclarerParametre<TParametreBytes>();
  DeclarerParametre<TParametreCardinal>();
  DeclarerParametre<TParametreDateTime>();
  DeclarerParametre<TParametreDouble>();
  DeclarerParametre<TParametreInt64>();
  DeclarerParametre<TParametreInteger>();
  DeclarerParametre<TParametreIntegerDynArray>();
  DeclarerParametre<TParametreString>();
  return true;
}();

} // namespace

} // namespace Quorlin
